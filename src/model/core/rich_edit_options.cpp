#include "model/core/rich_edit_options.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>

namespace qw {
namespace {

// Zoom factors closer than this (relative to the smaller one, and at least this absolutely)
// count as equal, so that float noise is never reported as a change.
constexpr float kZoomTolerance = 1e-4f;

bool SameZoom(float a, float b) {
  return std::fabs(a - b) <=
         std::max(kZoomTolerance * std::min(std::fabs(a), std::fabs(b)), kZoomTolerance);
}

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
  const icu::UnicodeString ua(false, a.data(), static_cast<int32_t>(a.size()));
  const icu::UnicodeString ub(false, b.data(), static_cast<int32_t>(b.size()));
  return ua.caseCompare(ub, U_FOLD_CASE_DEFAULT) == 0;
}

bool NonEmptyMatch(std::u16string_view option_value, std::u16string_view range_value) {
  return !option_value.empty() && EqualIgnoringCase(option_value, range_value);
}

}  // namespace

void RichEditBehaviorOptions::SetMinZoomFactor(float value) {
  const float stored = std::max(std::min(max_zoom_factor_, value), kMinZoomFactorLimit);
  if (SameZoom(min_zoom_factor_, stored)) return;
  min_zoom_factor_ = stored;
  DoChanged(RichEditOptionsAction::MinZoomFactor);
}

void RichEditBehaviorOptions::SetMaxZoomFactor(float value) {
  const float stored = std::min(std::max(min_zoom_factor_, value), kMaxZoomFactorLimit);
  if (SameZoom(max_zoom_factor_, stored)) return;
  max_zoom_factor_ = stored;
  DoChanged(RichEditOptionsAction::MaxZoomFactor);
}

void RichEditBehaviorOptions::DoReset() {
  Locked([this] {
    SetDrag(DocumentCapability::Default);
    SetDrop(DocumentCapability::Default);
    SetCopy(DocumentCapability::Default);
    SetPaste(DocumentCapability::Default);
    SetCut(DocumentCapability::Default);
    SetShowPopupMenu(DocumentCapability::Default);
    SetPageBreakInsertMode(PageBreakInsertMode::NewLine);
    // The maximum first, so that a fresh object ends at the full range.
    SetMaxZoomFactor(kMaxZoomFactorLimit);
    SetMinZoomFactor(kMinZoomFactorLimit);
    SetFontSource(RichEditBaseValueSource::Auto);
    SetForeColorSource(RichEditBaseValueSource::Auto);
    SetTabMarker(u"\t");
    SetPasteSingleCellAsText(false);
    SetUseFontSubstitution(true);
    SetOvertypeAllowed(true);
    SetPrinting(DocumentCapability::Default);
    SetZooming(DocumentCapability::Default);
    SetSaveAs(DocumentCapability::Default);
    SetSave(DocumentCapability::Default);
    SetCreateNew(DocumentCapability::Default);
    SetOpen(DocumentCapability::Default);
  });
}

void RichEditBehaviorOptions::Assign(const RichEditBehaviorOptions& source) {
  Locked([this, &source] {
    SetCopy(source.copy_);
    SetPaste(source.paste_);
    SetDrag(source.drag_);
    SetDrop(source.drop_);
    SetCut(source.cut_);
    SetPrinting(source.printing_);
    SetZooming(source.zooming_);
    SetSaveAs(source.save_as_);
    SetSave(source.save_);
    SetCreateNew(source.create_new_);
    SetOpen(source.open_);
    SetShowPopupMenu(source.show_popup_menu_);
    SetPasteSingleCellAsText(source.paste_single_cell_as_text_);
    // Widen first so that the copied limits are not clamped by the old ones.
    SetMaxZoomFactor(kMaxZoomFactorLimit);
    SetMinZoomFactor(source.min_zoom_factor_);
    SetMaxZoomFactor(source.max_zoom_factor_);
    SetFontSource(source.font_source_);
    SetForeColorSource(source.fore_color_source_);
    SetTabMarker(source.tab_marker_);
    SetUseFontSubstitution(source.use_font_substitution_);
    SetOvertypeAllowed(source.overtype_allowed_);
    SetPageBreakInsertMode(source.page_break_insert_mode_);
  });
}

void RichEditEditingOptions::DoReset() {
  merge_paragraphs_content_ = true;
  merge_use_first_paragraph_style_ = true;
}

void RichEditEditingOptions::Assign(const RichEditEditingOptions& source) {
  Locked([this, &source] {
    SetMergeParagraphsContent(source.merge_paragraphs_content_);
    SetMergeUseFirstParagraphStyle(source.merge_use_first_paragraph_style_);
  });
}

void CopyPasteOptions::DoReset() {
  SetInsertOptions(RichEditInsertOptions::MatchDestinationFormatting);
  SetMaintainDocumentSectionSettings(false);
}

void CopyPasteOptions::Assign(const CopyPasteOptions& source) {
  Locked([this, &source] {
    SetInsertOptions(source.insert_options_);
    SetMaintainDocumentSectionSettings(source.maintain_document_section_settings_);
  });
}

void PrintingOptions::Assign(const PrintingOptions& source) {
  Locked([this, &source] {
    SetEnablePageBackgroundOnPrint(source.enable_page_background_on_print_);
    SetUpdateDocVariablesBeforePrint(source.update_doc_variables_before_print_);
  });
}

void DataFormatOptions::DoReset() {
  SetAllowHtml(false);
  SetAllowPlainText(true);
  SetAllowRtf(true);
}

void DataFormatOptions::Assign(const DataFormatOptions& source) {
  Locked([this, &source] {
    SetAllowHtml(source.allow_html_);
    SetAllowPlainText(source.allow_plain_text_);
    SetAllowRtf(source.allow_rtf_);
  });
}

void FieldOptions::DoReset() {
  SetHighlightMode(FieldsHighlightMode::Auto);
  SetHighlightColor(kDefaultHighlightColor);
  SetUseCurrentCultureDateTimeFormat(false);
  SetUpdateDocVariablesBeforePrint(true);
  SetUpdateDocVariablesBeforeCopy(true);
  SetUpdateFieldsOnPaste(true);
  SetThrowExceptionOnInvalidFormatSwitch(true);
}

void FieldOptions::CopyFrom(const FieldOptions& options) {
  highlight_color_ = options.highlight_color_;
  highlight_mode_ = options.highlight_mode_;
  use_current_culture_date_time_format_ = options.use_current_culture_date_time_format_;
}

void SpellCheckerOptions::Assign(const SpellCheckerOptions& source) {
  Locked([this, &source] {
    SetAutoDetectDocumentCulture(source.auto_detect_document_culture_);
    SetIgnoreNoProof(source.ignore_no_proof_);
  });
}

void AutoCorrectOptions::Assign(const AutoCorrectOptions& source) {
  Locked([this, &source] { SetDetectUrls(source.detect_urls_); });
}

bool AuthenticationOptions::GrantsRange(std::u16string_view range_user_name,
                                        std::u16string_view range_group) const {
  if (NonEmptyMatch(user_name_, range_user_name) || NonEmptyMatch(e_mail_, range_user_name))
    return true;
  return EqualIgnoringCase(range_group, u"Everyone") || NonEmptyMatch(group_, range_group);
}

void AuthenticationOptions::DoReset() {
  SetUserName({});
  SetGroup({});
  SetEMail({});
  SetPassword({});
}

void AuthenticationOptions::Assign(const AuthenticationOptions& source) {
  Locked([this, &source] {
    SetUserName(source.user_name_);
    SetGroup(source.group_);
    SetEMail(source.e_mail_);
    SetPassword(source.password_);
  });
}

}  // namespace qw
