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

  DocumentCapability Copy() const { return copy_.Get(); }
  void SetCopy(DocumentCapability value) { copy_.Set(value); }
  DocumentCapability Paste() const { return paste_.Get(); }
  void SetPaste(DocumentCapability value) { paste_.Set(value); }
  DocumentCapability Drag() const { return drag_.Get(); }
  void SetDrag(DocumentCapability value) { drag_.Set(value); }
  DocumentCapability Drop() const { return drop_.Get(); }
  void SetDrop(DocumentCapability value) { drop_.Set(value); }
  DocumentCapability Cut() const { return cut_.Get(); }
  void SetCut(DocumentCapability value) { cut_.Set(value); }
  DocumentCapability Printing() const { return printing_.Get(); }
  void SetPrinting(DocumentCapability value) { printing_.Set(value); }
  DocumentCapability Zooming() const { return zooming_.Get(); }
  void SetZooming(DocumentCapability value) { zooming_.Set(value); }
  DocumentCapability SaveAs() const { return save_as_.Get(); }
  void SetSaveAs(DocumentCapability value) { save_as_.Set(value); }
  DocumentCapability Save() const { return save_.Get(); }
  void SetSave(DocumentCapability value) { save_.Set(value); }
  DocumentCapability CreateNew() const { return create_new_.Get(); }
  void SetCreateNew(DocumentCapability value) { create_new_.Set(value); }
  DocumentCapability Open() const { return open_.Get(); }
  void SetOpen(DocumentCapability value) { open_.Set(value); }
  DocumentCapability ShowPopupMenu() const { return show_popup_menu_.Get(); }
  void SetShowPopupMenu(DocumentCapability value) { show_popup_menu_.Set(value); }
  // Kept for callers; neither reset nor copied.
  DocumentCapability OfficeScrolling() const { return office_scrolling_.Get(); }
  void SetOfficeScrolling(DocumentCapability value) { office_scrolling_.Set(value); }
  DocumentCapability Touch() const { return touch_.Get(); }
  void SetTouch(DocumentCapability value) { touch_.Set(value); }
  bool PasteSingleCellAsText() const { return paste_single_cell_as_text_.Get(); }
  void SetPasteSingleCellAsText(bool value) { paste_single_cell_as_text_.Set(value); }
  // Neither reset nor copied.
  LineBreakSubstitute PasteLineBreakSubstitution() const {
    return paste_line_break_substitution_.Get();
  }
  void SetPasteLineBreakSubstitution(LineBreakSubstitute value) {
    paste_line_break_substitution_.Set(value);
  }
  // The zoom limits stay ordered and within 0.1 to 5 (1 is 100 %).
  float MinZoomFactor() const { return min_zoom_factor_; }
  void SetMinZoomFactor(float value);
  float MaxZoomFactor() const { return max_zoom_factor_; }
  void SetMaxZoomFactor(float value);
  RichEditBaseValueSource FontSource() const { return font_source_.Get(); }
  void SetFontSource(RichEditBaseValueSource value) { font_source_.Set(value); }
  RichEditBaseValueSource ForeColorSource() const { return fore_color_source_.Get(); }
  void SetForeColorSource(RichEditBaseValueSource value) { fore_color_source_.Set(value); }
  // What the insert-tab command types.
  const std::u16string& TabMarker() const { return tab_marker_.Get(); }
  void SetTabMarker(const std::u16string& value) { tab_marker_.Set(value); }
  // Lets typed text take a font that covers it.
  bool UseFontSubstitution() const { return use_font_substitution_.Get(); }
  void SetUseFontSubstitution(bool value) { use_font_substitution_.Set(value); }
  bool OvertypeAllowed() const { return overtype_allowed_.Get(); }
  void SetOvertypeAllowed(bool value) { overtype_allowed_.Set(value); }
  qw::PageBreakInsertMode PageBreakInsertMode() const { return page_break_insert_mode_.Get(); }
  void SetPageBreakInsertMode(qw::PageBreakInsertMode value) { page_break_insert_mode_.Set(value); }

  bool DragAllowed() const { return IsCapabilityAllowed(drag_.Get()); }
  bool DropAllowed() const { return IsCapabilityAllowed(drop_.Get()); }
  bool CopyAllowed() const { return IsCapabilityAllowed(copy_.Get()); }
  bool PasteAllowed() const { return IsCapabilityAllowed(paste_.Get()); }
  bool CutAllowed() const { return IsCapabilityAllowed(cut_.Get()); }
  bool PrintingAllowed() const { return IsCapabilityAllowed(printing_.Get()); }
  bool SaveAllowed() const { return IsCapabilityAllowed(save_.Get()); }
  bool SaveAsAllowed() const { return IsCapabilityAllowed(save_as_.Get()); }
  bool CreateNewAllowed() const { return IsCapabilityAllowed(create_new_.Get()); }
  bool OpenAllowed() const { return IsCapabilityAllowed(open_.Get()); }
  bool ZoomingAllowed() const { return IsCapabilityAllowed(zooming_.Get()); }
  bool ShowPopupMenuAllowed() const { return IsCapabilityAllowed(show_popup_menu_.Get()); }
  bool OfficeScrollingAllowed() const { return IsCapabilityAllowed(office_scrolling_.Get()); }
  bool TouchAllowed() const { return IsCapabilityAllowed(touch_.Get()); }

  // Copies everything but OfficeScrolling, Touch and PasteLineBreakSubstitution.
  void Assign(const RichEditBehaviorOptions& source);

 protected:
  // Also the zoom limits, which clamp each other.
  void DoReset() override;

 private:
  Option<DocumentCapability> copy_{*this, Action::AllowCopy, DocumentCapability::Default};
  Option<DocumentCapability> paste_{*this, Action::AllowPaste, DocumentCapability::Default};
  Option<DocumentCapability> drag_{*this, Action::AllowDrag, DocumentCapability::Default};
  Option<DocumentCapability> drop_{*this, Action::AllowDrop, DocumentCapability::Default};
  Option<DocumentCapability> cut_{*this, Action::AllowCut, DocumentCapability::Default};
  Option<DocumentCapability> printing_{*this, Action::AllowPrinting, DocumentCapability::Default};
  Option<DocumentCapability> zooming_{*this, Action::AllowZooming, DocumentCapability::Default};
  Option<DocumentCapability> save_as_{*this, Action::AllowSaveAs, DocumentCapability::Default};
  Option<DocumentCapability> save_{*this, Action::AllowSave, DocumentCapability::Default};
  Option<DocumentCapability> create_new_{*this, Action::AllowCreateNew,
                                         DocumentCapability::Default};
  Option<DocumentCapability> open_{*this, Action::AllowOpen, DocumentCapability::Default};
  Option<DocumentCapability> show_popup_menu_{*this, Action::AllowShowPopupMenu,
                                              DocumentCapability::Default};
  Option<DocumentCapability> office_scrolling_{*this, Action::AllowOfficeScrolling,
                                               DocumentCapability::Default, OptionUse::Kept};
  Option<DocumentCapability> touch_{*this, Action::AllowTouch, DocumentCapability::Default,
                                    OptionUse::Kept};
  Option<bool> paste_single_cell_as_text_{*this, Action::PasteSingleCellAsText, false};
  Option<LineBreakSubstitute> paste_line_break_substitution_{
      *this, Action::PasteLineBreakSubstitution, LineBreakSubstitute::None, OptionUse::Kept};
  float min_zoom_factor_ = kMinZoomFactorLimit;
  float max_zoom_factor_ = kMaxZoomFactorLimit;
  Option<RichEditBaseValueSource> font_source_{*this, Action::FontSource,
                                               RichEditBaseValueSource::Auto};
  Option<RichEditBaseValueSource> fore_color_source_{*this, Action::ForeColorSource,
                                                     RichEditBaseValueSource::Auto};
  Option<std::u16string> tab_marker_{*this, Action::TabMarker, u"\t"};
  Option<bool> use_font_substitution_{*this, Action::UseFontSubstitution, true};
  Option<bool> overtype_allowed_{*this, Action::OvertypeAllowed, true};
  Option<qw::PageBreakInsertMode> page_break_insert_mode_{*this, Action::PageBreakInsertMode,
                                                          PageBreakInsertMode::NewLine};
};

class RichEditEditingOptions : public RichEditNotificationOptions {
 public:
  // Deleting across a paragraph end merges the paragraphs' content.
  bool MergeParagraphsContent() const { return merge_paragraphs_content_.Get(); }
  void SetMergeParagraphsContent(bool value) { merge_paragraphs_content_.Set(value); }
  // The merged paragraph keeps the first paragraph's style.
  bool MergeUseFirstParagraphStyle() const { return merge_use_first_paragraph_style_.Get(); }
  void SetMergeUseFirstParagraphStyle(bool value) { merge_use_first_paragraph_style_.Set(value); }
  void Assign(const RichEditEditingOptions& source) { AssignOptions(source); }

 private:
  // A reset of the editing options is not reported.
  Option<bool> merge_paragraphs_content_{*this, Action::MergeParagraphsContent, true,
                                         OptionUse::ResetSilently};
  Option<bool> merge_use_first_paragraph_style_{*this, Action::MergeUseFirstParagraphStyle, true,
                                                OptionUse::ResetSilently};
};

enum class RichEditInsertOptions : uint8_t { KeepSourceFormatting, MatchDestinationFormatting };

class CopyPasteOptions : public RichEditNotificationOptions {
 public:
  RichEditInsertOptions InsertOptions() const { return insert_options_.Get(); }
  void SetInsertOptions(RichEditInsertOptions value) { insert_options_.Set(value); }
  bool MaintainDocumentSectionSettings() const { return maintain_document_section_settings_.Get(); }
  void SetMaintainDocumentSectionSettings(bool value) {
    maintain_document_section_settings_.Set(value);
  }
  void Assign(const CopyPasteOptions& source) { AssignOptions(source); }

 private:
  Option<RichEditInsertOptions> insert_options_{*this, Action::InsertOptions,
                                                RichEditInsertOptions::MatchDestinationFormatting};
  Option<bool> maintain_document_section_settings_{*this, Action::MaintainDocumentSectionSettings,
                                                   false};
};

// The clipboard formats offered.
class DataFormatOptions : public RichEditNotificationOptions {
 public:
  bool AllowHtml() const { return allow_html_.Get(); }
  void SetAllowHtml(bool value) { allow_html_.Set(value); }
  bool AllowPlainText() const { return allow_plain_text_.Get(); }
  void SetAllowPlainText(bool value) { allow_plain_text_.Set(value); }
  bool AllowRtf() const { return allow_rtf_.Get(); }
  void SetAllowRtf(bool value) { allow_rtf_.Set(value); }
  void Assign(const DataFormatOptions& source) { AssignOptions(source); }

 private:
  Option<bool> allow_html_{*this, Action::AllowHtml, false};
  Option<bool> allow_plain_text_{*this, Action::AllowPlainText, true};
  Option<bool> allow_rtf_{*this, Action::AllowRtf, true};
};

class FieldOptions : public RichEditNotificationOptions {
 public:
  static constexpr AlphaColor kDefaultHighlightColor = 0xFFC0C0C0;

  FieldsHighlightMode HighlightMode() const { return highlight_mode_.Get(); }
  void SetHighlightMode(FieldsHighlightMode value) { highlight_mode_.Set(value); }
  AlphaColor HighlightColor() const { return highlight_color_.Get(); }
  void SetHighlightColor(AlphaColor value) { highlight_color_.Set(value); }
  bool UseCurrentCultureDateTimeFormat() const {
    return use_current_culture_date_time_format_.Get();
  }
  void SetUseCurrentCultureDateTimeFormat(bool value) {
    use_current_culture_date_time_format_.Set(value);
  }
  bool UpdateDocVariablesBeforePrint() const { return update_doc_variables_before_print_.Get(); }
  void SetUpdateDocVariablesBeforePrint(bool value) {
    update_doc_variables_before_print_.Set(value);
  }
  bool UpdateDocVariablesBeforeCopy() const { return update_doc_variables_before_copy_.Get(); }
  void SetUpdateDocVariablesBeforeCopy(bool value) { update_doc_variables_before_copy_.Set(value); }
  bool UpdateFieldsOnPaste() const { return update_fields_on_paste_.Get(); }
  void SetUpdateFieldsOnPaste(bool value) { update_fields_on_paste_.Set(value); }
  bool ThrowExceptionOnInvalidFormatSwitch() const {
    return throw_exception_on_invalid_format_switch_.Get();
  }
  void SetThrowExceptionOnInvalidFormatSwitch(bool value) {
    throw_exception_on_invalid_format_switch_.Set(value);
  }
  // Takes over another model's display settings (highlighting and the culture switch), silently.
  void CopyFrom(const FieldOptions& options);
  // The same as CopyFrom: the update switches stay this document's own.
  void Assign(const FieldOptions& source) { CopyFrom(source); }

 private:
  Option<FieldsHighlightMode> highlight_mode_{*this, Action::HighlightMode,
                                              FieldsHighlightMode::Auto};
  Option<AlphaColor> highlight_color_{*this, Action::HighlightColor, kDefaultHighlightColor};
  Option<bool> use_current_culture_date_time_format_{
      *this, Action::UseCurrentCultureForDateTimeFormatting, false};
  Option<bool> update_doc_variables_before_print_{*this, Action::UpdateDocVariablesBeforePrint,
                                                  true};
  Option<bool> update_doc_variables_before_copy_{*this, Action::UpdateDocVariablesBeforeCopy, true};
  Option<bool> update_fields_on_paste_{*this, Action::UpdateFieldsOnPaste, true};
  Option<bool> throw_exception_on_invalid_format_switch_{
      *this, Action::ThrowExceptionOnInvalidFormatSwitch, true};
};

class DocumentSearchOptions : public RichEditNotificationOptions {
 public:
  static constexpr int32_t kDefaultRegExResultMaxGuaranteedLength = 128;
  // A regular-expression match up to this length is guaranteed to be found whole.
  int32_t RegExResultMaxGuaranteedLength() const {
    return reg_ex_result_max_guaranteed_length_.Get();
  }
  void SetRegExResultMaxGuaranteedLength(int32_t value) {
    reg_ex_result_max_guaranteed_length_.Set(value);
  }
  void Assign(const DocumentSearchOptions& source) { AssignOptions(source); }

 private:
  Option<int32_t> reg_ex_result_max_guaranteed_length_{
      *this, Action::RegExResultMaxGuaranteedLength, kDefaultRegExResultMaxGuaranteedLength};
};

class PrintingOptions : public RichEditNotificationOptions {
 public:
  bool EnablePageBackgroundOnPrint() const { return enable_page_background_on_print_.Get(); }
  void SetEnablePageBackgroundOnPrint(bool value) { enable_page_background_on_print_.Set(value); }
  bool UpdateDocVariablesBeforePrint() const { return update_doc_variables_before_print_.Get(); }
  void SetUpdateDocVariablesBeforePrint(bool value) {
    update_doc_variables_before_print_.Set(value);
  }
  void Assign(const PrintingOptions& source) { AssignOptions(source); }

 private:
  Option<bool> enable_page_background_on_print_{*this, Action::EnablePageBackgroundOnPrint, false};
  Option<bool> update_doc_variables_before_print_{*this, Action::UpdateDocVariablesBeforePrint,
                                                  true};
};

class SpellCheckerOptions : public RichEditNotificationOptions {
 public:
  bool AutoDetectDocumentCulture() const { return auto_detect_document_culture_.Get(); }
  void SetAutoDetectDocumentCulture(bool value) { auto_detect_document_culture_.Set(value); }
  bool IgnoreNoProof() const { return ignore_no_proof_.Get(); }
  void SetIgnoreNoProof(bool value) { ignore_no_proof_.Set(value); }
  void Assign(const SpellCheckerOptions& source) { AssignOptions(source); }

 private:
  Option<bool> auto_detect_document_culture_{*this, Action::AutoDetectDocumentCulture, true};
  Option<bool> ignore_no_proof_{*this, Action::IgnoreNoProof, false};
};

class AutoCorrectOptions : public RichEditNotificationOptions {
 public:
  // Typed web addresses become hyperlinks.
  bool DetectUrls() const { return detect_urls_.Get(); }
  void SetDetectUrls(bool value) { detect_urls_.Set(value); }
  void Assign(const AutoCorrectOptions& source) { AssignOptions(source); }

 private:
  Option<bool> detect_urls_{*this, Action::DetectUrls, true};
};

// Who the current user is, for the editable ranges of a protected document.
class AuthenticationOptions : public RichEditNotificationOptions {
 public:
  const std::u16string& UserName() const { return user_name_.Get(); }
  void SetUserName(const std::u16string& value) { user_name_.Set(value); }
  const std::u16string& Group() const { return group_.Get(); }
  void SetGroup(const std::u16string& value) { group_.Set(value); }
  const std::u16string& EMail() const { return e_mail_.Get(); }
  void SetEMail(const std::u16string& value) { e_mail_.Set(value); }
  // Kept wiped when replaced; never streamed.
  const SecretText& Password() const { return password_.Get(); }
  void SetPassword(const SecretText& value) { password_.Set(value); }
  // Whether an editable range of this user name and group is the current user's: the name
  // matches UserName or EMail, or the group is "Everyone" or Group; case is ignored and an empty
  // value of these options matches nothing.
  bool GrantsRange(std::u16string_view range_user_name, std::u16string_view range_group) const;
  void Assign(const AuthenticationOptions& source) { AssignOptions(source); }

 private:
  Option<std::u16string> user_name_{*this, Action::AuthenticationUserName, {}};
  Option<std::u16string> group_{*this, Action::AuthenticationGroup, {}};
  Option<std::u16string> e_mail_{*this, Action::AuthenticationEMail, {}};
  Option<SecretText> password_{*this, Action::AuthenticationPassword, {}};
};

}  // namespace qw
