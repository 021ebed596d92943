// The settings of what the user may do in the editor and of how editing, pasting, fields, search,
// printing, spelling and autocorrect behave. The document owns one object of each; commands and
// services read them when they act.
#pragma once

#include <cstdint>
#include <string>

#include "base/secret_text.h"
#include "model/core/control_options.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/number_parser.h"
#include "model/core/rich_edit_notification_options.h"

namespace qw {

// Default and Enabled allow; Disabled and Hidden deny (Hidden also hides the command).
inline bool IsCapabilityAllowed(DocumentCapability value) {
  return value == DocumentCapability::Default || value == DocumentCapability::Enabled;
}

class RichEditBehaviorOptions : public RichEditNotificationOptions {
 public:
  static constexpr float kMinZoomFactorLimit = 0.1f;
  static constexpr float kMaxZoomFactorLimit = 5.0f;

  DocumentCapability Copy() const { return copy_; }
  void SetCopy(DocumentCapability value) { Store(copy_, value, RichEditOptionsAction::AllowCopy); }
  DocumentCapability Paste() const { return paste_; }
  void SetPaste(DocumentCapability value) {
    Store(paste_, value, RichEditOptionsAction::AllowPaste);
  }
  DocumentCapability Drag() const { return drag_; }
  void SetDrag(DocumentCapability value) { Store(drag_, value, RichEditOptionsAction::AllowDrag); }
  DocumentCapability Drop() const { return drop_; }
  void SetDrop(DocumentCapability value) { Store(drop_, value, RichEditOptionsAction::AllowDrop); }
  DocumentCapability Cut() const { return cut_; }
  void SetCut(DocumentCapability value) { Store(cut_, value, RichEditOptionsAction::AllowCut); }
  DocumentCapability Printing() const { return printing_; }
  void SetPrinting(DocumentCapability value) {
    Store(printing_, value, RichEditOptionsAction::AllowPrinting);
  }
  DocumentCapability Zooming() const { return zooming_; }
  void SetZooming(DocumentCapability value) {
    Store(zooming_, value, RichEditOptionsAction::AllowZooming);
  }
  DocumentCapability SaveAs() const { return save_as_; }
  void SetSaveAs(DocumentCapability value) {
    Store(save_as_, value, RichEditOptionsAction::AllowSaveAs);
  }
  DocumentCapability Save() const { return save_; }
  void SetSave(DocumentCapability value) { Store(save_, value, RichEditOptionsAction::AllowSave); }
  DocumentCapability CreateNew() const { return create_new_; }
  void SetCreateNew(DocumentCapability value) {
    Store(create_new_, value, RichEditOptionsAction::AllowCreateNew);
  }
  DocumentCapability Open() const { return open_; }
  void SetOpen(DocumentCapability value) { Store(open_, value, RichEditOptionsAction::AllowOpen); }
  DocumentCapability ShowPopupMenu() const { return show_popup_menu_; }
  void SetShowPopupMenu(DocumentCapability value) {
    Store(show_popup_menu_, value, RichEditOptionsAction::AllowShowPopupMenu);
  }
  // Kept for callers; neither reset nor copied.
  DocumentCapability OfficeScrolling() const { return office_scrolling_; }
  void SetOfficeScrolling(DocumentCapability value) {
    Store(office_scrolling_, value, RichEditOptionsAction::AllowOfficeScrolling);
  }
  DocumentCapability Touch() const { return touch_; }
  void SetTouch(DocumentCapability value) {
    Store(touch_, value, RichEditOptionsAction::AllowTouch);
  }
  bool PasteSingleCellAsText() const { return paste_single_cell_as_text_; }
  void SetPasteSingleCellAsText(bool value) {
    Store(paste_single_cell_as_text_, value, RichEditOptionsAction::PasteSingleCellAsText);
  }
  // Neither reset nor copied.
  LineBreakSubstitute PasteLineBreakSubstitution() const { return paste_line_break_substitution_; }
  void SetPasteLineBreakSubstitution(LineBreakSubstitute value) {
    Store(paste_line_break_substitution_, value, RichEditOptionsAction::PasteLineBreakSubstitution);
  }
  // The zoom limits stay ordered and within 0.1 to 5 (1 is 100 %).
  float MinZoomFactor() const { return min_zoom_factor_; }
  void SetMinZoomFactor(float value);
  float MaxZoomFactor() const { return max_zoom_factor_; }
  void SetMaxZoomFactor(float value);
  RichEditBaseValueSource FontSource() const { return font_source_; }
  void SetFontSource(RichEditBaseValueSource value) {
    Store(font_source_, value, RichEditOptionsAction::FontSource);
  }
  RichEditBaseValueSource ForeColorSource() const { return fore_color_source_; }
  void SetForeColorSource(RichEditBaseValueSource value) {
    Store(fore_color_source_, value, RichEditOptionsAction::ForeColorSource);
  }
  // What the insert-tab command types.
  const std::u16string& TabMarker() const { return tab_marker_; }
  void SetTabMarker(const std::u16string& value) {
    Store(tab_marker_, value, RichEditOptionsAction::TabMarker);
  }
  // Lets typed text take a font that covers it.
  bool UseFontSubstitution() const { return use_font_substitution_; }
  void SetUseFontSubstitution(bool value) {
    Store(use_font_substitution_, value, RichEditOptionsAction::UseFontSubstitution);
  }
  bool OvertypeAllowed() const { return overtype_allowed_; }
  void SetOvertypeAllowed(bool value) {
    Store(overtype_allowed_, value, RichEditOptionsAction::OvertypeAllowed);
  }
  qw::PageBreakInsertMode PageBreakInsertMode() const { return page_break_insert_mode_; }
  void SetPageBreakInsertMode(qw::PageBreakInsertMode value) {
    Store(page_break_insert_mode_, value, RichEditOptionsAction::PageBreakInsertMode);
  }

  bool DragAllowed() const { return IsCapabilityAllowed(drag_); }
  bool DropAllowed() const { return IsCapabilityAllowed(drop_); }
  bool CopyAllowed() const { return IsCapabilityAllowed(copy_); }
  bool PasteAllowed() const { return IsCapabilityAllowed(paste_); }
  bool CutAllowed() const { return IsCapabilityAllowed(cut_); }
  bool PrintingAllowed() const { return IsCapabilityAllowed(printing_); }
  bool SaveAllowed() const { return IsCapabilityAllowed(save_); }
  bool SaveAsAllowed() const { return IsCapabilityAllowed(save_as_); }
  bool CreateNewAllowed() const { return IsCapabilityAllowed(create_new_); }
  bool OpenAllowed() const { return IsCapabilityAllowed(open_); }
  bool ZoomingAllowed() const { return IsCapabilityAllowed(zooming_); }
  bool ShowPopupMenuAllowed() const { return IsCapabilityAllowed(show_popup_menu_); }
  bool OfficeScrollingAllowed() const { return IsCapabilityAllowed(office_scrolling_); }
  bool TouchAllowed() const { return IsCapabilityAllowed(touch_); }

  // Copies everything but OfficeScrolling, Touch and PasteLineBreakSubstitution.
  void Assign(const RichEditBehaviorOptions& source);

 protected:
  void DoReset() override;

 private:
  DocumentCapability copy_ = DocumentCapability::Default;
  DocumentCapability paste_ = DocumentCapability::Default;
  DocumentCapability drag_ = DocumentCapability::Default;
  DocumentCapability drop_ = DocumentCapability::Default;
  DocumentCapability cut_ = DocumentCapability::Default;
  DocumentCapability printing_ = DocumentCapability::Default;
  DocumentCapability zooming_ = DocumentCapability::Default;
  DocumentCapability save_as_ = DocumentCapability::Default;
  DocumentCapability save_ = DocumentCapability::Default;
  DocumentCapability create_new_ = DocumentCapability::Default;
  DocumentCapability open_ = DocumentCapability::Default;
  DocumentCapability show_popup_menu_ = DocumentCapability::Default;
  DocumentCapability office_scrolling_ = DocumentCapability::Default;
  DocumentCapability touch_ = DocumentCapability::Default;
  bool paste_single_cell_as_text_ = false;
  LineBreakSubstitute paste_line_break_substitution_ = LineBreakSubstitute::None;
  float min_zoom_factor_ = kMinZoomFactorLimit;
  float max_zoom_factor_ = kMaxZoomFactorLimit;
  RichEditBaseValueSource font_source_ = RichEditBaseValueSource::Auto;
  RichEditBaseValueSource fore_color_source_ = RichEditBaseValueSource::Auto;
  std::u16string tab_marker_ = u"\t";
  bool use_font_substitution_ = true;
  bool overtype_allowed_ = true;
  qw::PageBreakInsertMode page_break_insert_mode_ = PageBreakInsertMode::NewLine;
};

class RichEditEditingOptions : public RichEditNotificationOptions {
 public:
  // Deleting across a paragraph end merges the paragraphs' content.
  bool MergeParagraphsContent() const { return merge_paragraphs_content_; }
  void SetMergeParagraphsContent(bool value) {
    Store(merge_paragraphs_content_, value, RichEditOptionsAction::MergeParagraphsContent);
  }
  // The merged paragraph keeps the first paragraph's style.
  bool MergeUseFirstParagraphStyle() const { return merge_use_first_paragraph_style_; }
  void SetMergeUseFirstParagraphStyle(bool value) {
    Store(merge_use_first_paragraph_style_, value,
          RichEditOptionsAction::MergeUseFirstParagraphStyle);
  }
  void Assign(const RichEditEditingOptions& source);

 protected:
  // Straight into the fields: a reset of the editing options is not reported.
  void DoReset() override;

 private:
  bool merge_paragraphs_content_ = true;
  bool merge_use_first_paragraph_style_ = true;
};

enum class RichEditInsertOptions : uint8_t { KeepSourceFormatting, MatchDestinationFormatting };

class CopyPasteOptions : public RichEditNotificationOptions {
 public:
  RichEditInsertOptions InsertOptions() const { return insert_options_; }
  void SetInsertOptions(RichEditInsertOptions value) {
    Store(insert_options_, value, RichEditOptionsAction::InsertOptions);
  }
  bool MaintainDocumentSectionSettings() const { return maintain_document_section_settings_; }
  void SetMaintainDocumentSectionSettings(bool value) {
    Store(maintain_document_section_settings_, value,
          RichEditOptionsAction::MaintainDocumentSectionSettings);
  }
  void Assign(const CopyPasteOptions& source);

 protected:
  void DoReset() override;

 private:
  RichEditInsertOptions insert_options_ = RichEditInsertOptions::MatchDestinationFormatting;
  bool maintain_document_section_settings_ = false;
};

// The clipboard formats offered.
class DataFormatOptions : public RichEditNotificationOptions {
 public:
  bool AllowHtml() const { return allow_html_; }
  void SetAllowHtml(bool value) { Store(allow_html_, value, RichEditOptionsAction::AllowHtml); }
  bool AllowPlainText() const { return allow_plain_text_; }
  void SetAllowPlainText(bool value) {
    Store(allow_plain_text_, value, RichEditOptionsAction::AllowPlainText);
  }
  bool AllowRtf() const { return allow_rtf_; }
  void SetAllowRtf(bool value) { Store(allow_rtf_, value, RichEditOptionsAction::AllowRtf); }
  void Assign(const DataFormatOptions& source);

 protected:
  void DoReset() override;

 private:
  bool allow_html_ = false;
  bool allow_plain_text_ = true;
  bool allow_rtf_ = true;
};

class FieldOptions : public RichEditNotificationOptions {
 public:
  static constexpr AlphaColor kDefaultHighlightColor = 0xFFC0C0C0;

  FieldsHighlightMode HighlightMode() const { return highlight_mode_; }
  void SetHighlightMode(FieldsHighlightMode value) {
    Store(highlight_mode_, value, RichEditOptionsAction::HighlightMode);
  }
  AlphaColor HighlightColor() const { return highlight_color_; }
  void SetHighlightColor(AlphaColor value) {
    Store(highlight_color_, value, RichEditOptionsAction::HighlightColor);
  }
  bool UseCurrentCultureDateTimeFormat() const { return use_current_culture_date_time_format_; }
  void SetUseCurrentCultureDateTimeFormat(bool value) {
    Store(use_current_culture_date_time_format_, value,
          RichEditOptionsAction::UseCurrentCultureForDateTimeFormatting);
  }
  bool UpdateDocVariablesBeforePrint() const { return update_doc_variables_before_print_; }
  void SetUpdateDocVariablesBeforePrint(bool value) {
    Store(update_doc_variables_before_print_, value,
          RichEditOptionsAction::UpdateDocVariablesBeforePrint);
  }
  bool UpdateDocVariablesBeforeCopy() const { return update_doc_variables_before_copy_; }
  void SetUpdateDocVariablesBeforeCopy(bool value) {
    Store(update_doc_variables_before_copy_, value,
          RichEditOptionsAction::UpdateDocVariablesBeforeCopy);
  }
  bool UpdateFieldsOnPaste() const { return update_fields_on_paste_; }
  void SetUpdateFieldsOnPaste(bool value) {
    Store(update_fields_on_paste_, value, RichEditOptionsAction::UpdateFieldsOnPaste);
  }
  bool ThrowExceptionOnInvalidFormatSwitch() const {
    return throw_exception_on_invalid_format_switch_;
  }
  void SetThrowExceptionOnInvalidFormatSwitch(bool value) {
    Store(throw_exception_on_invalid_format_switch_, value,
          RichEditOptionsAction::ThrowExceptionOnInvalidFormatSwitch);
  }
  // Takes over another model's display settings (highlighting and the culture switch), silently.
  void CopyFrom(const FieldOptions& options);
  // The same as CopyFrom: the update switches stay this document's own.
  void Assign(const FieldOptions& source) { CopyFrom(source); }

 protected:
  void DoReset() override;

 private:
  FieldsHighlightMode highlight_mode_ = FieldsHighlightMode::Auto;
  AlphaColor highlight_color_ = kDefaultHighlightColor;
  bool use_current_culture_date_time_format_ = false;
  bool update_doc_variables_before_print_ = true;
  bool update_doc_variables_before_copy_ = true;
  bool update_fields_on_paste_ = true;
  bool throw_exception_on_invalid_format_switch_ = true;
};

class DocumentSearchOptions : public RichEditNotificationOptions {
 public:
  static constexpr int32_t kDefaultRegExResultMaxGuaranteedLength = 128;
  // A regular-expression match up to this length is guaranteed to be found whole.
  int32_t RegExResultMaxGuaranteedLength() const { return reg_ex_result_max_guaranteed_length_; }
  void SetRegExResultMaxGuaranteedLength(int32_t value) {
    Store(reg_ex_result_max_guaranteed_length_, value,
          RichEditOptionsAction::RegExResultMaxGuaranteedLength);
  }
  void Assign(const DocumentSearchOptions& source) {
    SetRegExResultMaxGuaranteedLength(source.reg_ex_result_max_guaranteed_length_);
  }

 protected:
  void DoReset() override {
    SetRegExResultMaxGuaranteedLength(kDefaultRegExResultMaxGuaranteedLength);
  }

 private:
  int32_t reg_ex_result_max_guaranteed_length_ = kDefaultRegExResultMaxGuaranteedLength;
};

class PrintingOptions : public RichEditNotificationOptions {
 public:
  bool EnablePageBackgroundOnPrint() const { return enable_page_background_on_print_; }
  void SetEnablePageBackgroundOnPrint(bool value) {
    Store(enable_page_background_on_print_, value,
          RichEditOptionsAction::EnablePageBackgroundOnPrint);
  }
  bool UpdateDocVariablesBeforePrint() const { return update_doc_variables_before_print_; }
  void SetUpdateDocVariablesBeforePrint(bool value) {
    Store(update_doc_variables_before_print_, value,
          RichEditOptionsAction::UpdateDocVariablesBeforePrint);
  }
  void Assign(const PrintingOptions& source);

 protected:
  void DoReset() override {
    SetEnablePageBackgroundOnPrint(false);
    SetUpdateDocVariablesBeforePrint(true);
  }

 private:
  bool enable_page_background_on_print_ = false;
  bool update_doc_variables_before_print_ = true;
};

class SpellCheckerOptions : public RichEditNotificationOptions {
 public:
  bool AutoDetectDocumentCulture() const { return auto_detect_document_culture_; }
  void SetAutoDetectDocumentCulture(bool value) {
    Store(auto_detect_document_culture_, value, RichEditOptionsAction::AutoDetectDocumentCulture);
  }
  bool IgnoreNoProof() const { return ignore_no_proof_; }
  void SetIgnoreNoProof(bool value) {
    Store(ignore_no_proof_, value, RichEditOptionsAction::IgnoreNoProof);
  }
  void Assign(const SpellCheckerOptions& source);

 protected:
  void DoReset() override {
    SetAutoDetectDocumentCulture(true);
    SetIgnoreNoProof(false);
  }

 private:
  bool auto_detect_document_culture_ = true;
  bool ignore_no_proof_ = false;
};

class AutoCorrectOptions : public RichEditNotificationOptions {
 public:
  // Typed web addresses become hyperlinks.
  bool DetectUrls() const { return detect_urls_; }
  void SetDetectUrls(bool value) { Store(detect_urls_, value, RichEditOptionsAction::DetectUrls); }
  void Assign(const AutoCorrectOptions& source);

 protected:
  void DoReset() override { SetDetectUrls(true); }

 private:
  bool detect_urls_ = true;
};

// Who the current user is, for the editable ranges of a protected document.
class AuthenticationOptions : public RichEditNotificationOptions {
 public:
  const std::u16string& UserName() const { return user_name_; }
  void SetUserName(const std::u16string& value) {
    Store(user_name_, value, RichEditOptionsAction::AuthenticationUserName);
  }
  const std::u16string& Group() const { return group_; }
  void SetGroup(const std::u16string& value) {
    Store(group_, value, RichEditOptionsAction::AuthenticationGroup);
  }
  const std::u16string& EMail() const { return e_mail_; }
  void SetEMail(const std::u16string& value) {
    Store(e_mail_, value, RichEditOptionsAction::AuthenticationEMail);
  }
  // Kept wiped when replaced; never streamed.
  const SecretText& Password() const { return password_; }
  void SetPassword(const SecretText& value) {
    Store(password_, value, RichEditOptionsAction::AuthenticationPassword);
  }
  // Whether an editable range of this user name and group is the current user's: the name
  // matches UserName or EMail, or the group is "Everyone" or Group; case is ignored and an empty
  // value of these options matches nothing.
  bool GrantsRange(std::u16string_view range_user_name, std::u16string_view range_group) const;
  void Assign(const AuthenticationOptions& source);

 protected:
  void DoReset() override;

 private:
  std::u16string user_name_;
  std::u16string group_;
  std::u16string e_mail_;
  SecretText password_;
};

}  // namespace qw
