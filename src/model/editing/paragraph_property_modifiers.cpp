#include "model/editing/paragraph_property_modifiers.h"

#include <algorithm>
#include <cstdlib>

#include "model/document/document_model.h"

namespace qw {

std::unique_ptr<ParagraphAlignmentModifier> CreateParagraphAlignmentModifier(
    ParagraphAlignment value) {
  return std::make_unique<ParagraphAlignmentModifier>(value);
}
std::unique_ptr<ParagraphLeftIndentModifier> CreateParagraphLeftIndentModifier(int32_t value) {
  return std::make_unique<ParagraphLeftIndentModifier>(value);
}
std::unique_ptr<ParagraphRightIndentModifier> CreateParagraphRightIndentModifier(int32_t value) {
  return std::make_unique<ParagraphRightIndentModifier>(value);
}
std::unique_ptr<ParagraphSpacingModifier> CreateParagraphSpacingModifier(
    ParagraphLineSpacing value) {
  return std::make_unique<ParagraphSpacingModifier>(value);
}

// ---------------------------------------------------------------------------------------------
// Indents

void AssignParagraphLeftIndentModifier::ModifyParagraph(Paragraph& paragraph, int32_t) {
  // In 64 bits: a large change must not wrap into an indent that looks valid.
  int64_t left = int64_t{paragraph.LeftIndent()} + NewValue();
  if (left < 0) return;
  const int32_t first_line = paragraph.FirstLineIndent();
  if (paragraph.FirstLineIndentType() == ParagraphFirstLineIndent::Hanging && left < first_line)
    left = first_line;
  ParagraphProperties& properties = paragraph.ParagraphProperties();
  properties.SetLeftIndent(static_cast<int32_t>(std::min<int64_t>(left, max_value_)));
  if (paragraph.FirstLineIndentType() == ParagraphFirstLineIndent::Indented &&
      int64_t{paragraph.LeftIndent()} + first_line > max_value_)
    properties.SetFirstLineIndent(max_value_ - paragraph.LeftIndent());
}

std::unique_ptr<AssignParagraphLeftIndentModifier> CreateAssignParagraphLeftIndentModifier(
    int32_t change, int32_t max_value) {
  return std::make_unique<AssignParagraphLeftIndentModifier>(change, max_value);
}

void ParagraphFirstLineIndentModifier::ModifyParagraph(Paragraph& paragraph, int32_t) {
  ParagraphProperties& properties = paragraph.ParagraphProperties();
  const int32_t value = NewValue();
  if (value <= 0) {
    properties.SetFirstLineIndentType(ParagraphFirstLineIndent::Hanging);
    properties.SetFirstLineIndent(static_cast<int32_t>(std::llabs(int64_t{value})));
    return;
  }
  properties.SetFirstLineIndentType(ParagraphFirstLineIndent::Indented);
  const int32_t left = paragraph.LeftIndent();
  properties.SetFirstLineIndent(int64_t{left} + value > max_indent_ ? max_indent_ - left : value);
}

std::unique_ptr<ParagraphFirstLineIndentModifier> CreateParagraphFirstLineIndentModifier(
    int32_t value) {
  return std::make_unique<ParagraphFirstLineIndentModifier>(value);
}

std::unique_ptr<ParagraphFirstLineIndentModifier> CreateParagraphFirstLineIndentModifierWithLimit(
    int32_t value, int32_t max_indent) {
  return std::make_unique<ParagraphFirstLineIndentModifier>(value, max_indent);
}

// ---------------------------------------------------------------------------------------------
// Paragraph properties

namespace {

using Option = UsedParagraphFormattingOption;

}  // namespace

void ParagraphPropertiesModifier::ModifyParagraph(Paragraph& paragraph, int32_t) {
  const ParagraphFormattingInfo& info = NewValue().Info();
  const ParagraphFormattingOptions use = NewValue().Options();
  ParagraphProperties& target = paragraph.ParagraphProperties();
  if (use.GetValue(Option::UseRightIndent)) target.SetRightIndent(info.RightIndent());
  if (use.GetValue(Option::UseLeftIndent)) target.SetLeftIndent(info.LeftIndent());
  if (use.GetValue(Option::UseFirstLineIndent)) {
    target.SetFirstLineIndentType(info.FirstLineIndentType());
    target.SetFirstLineIndent(info.FirstLineIndent());
  }
  if (use.GetValue(Option::UseAlignment)) target.SetAlignment(info.Alignment());
  if (use.GetValue(Option::UseSpacingAfter)) target.SetSpacingAfter(info.SpacingAfter());
  if (use.GetValue(Option::UseSpacingBefore)) target.SetSpacingBefore(info.SpacingBefore());
  if (use.GetValue(Option::UseLineSpacing)) {
    target.SetLineSpacingType(info.LineSpacingType());
    target.SetLineSpacing(info.LineSpacing());
  }
  if (use.GetValue(Option::UseSuppressHyphenation))
    target.SetSuppressHyphenation(info.SuppressHyphenation());
  if (use.GetValue(Option::UseSuppressLineNumbers))
    target.SetSuppressLineNumbers(info.SuppressLineNumbers());
  if (use.GetValue(Option::UseContextualSpacing))
    target.SetContextualSpacing(info.ContextualSpacing());
  if (use.GetValue(Option::UsePageBreakBefore)) target.SetPageBreakBefore(info.PageBreakBefore());
  if (use.GetValue(Option::UseBeforeAutoSpacing))
    target.SetBeforeAutoSpacing(info.BeforeAutoSpacing());
  if (use.GetValue(Option::UseAfterAutoSpacing))
    target.SetAfterAutoSpacing(info.AfterAutoSpacing());
  if (use.GetValue(Option::UseKeepWithNext)) target.SetKeepWithNext(info.KeepWithNext());
  if (use.GetValue(Option::UseKeepLinesTogether))
    target.SetKeepLinesTogether(info.KeepLinesTogether());
  if (use.GetValue(Option::UseWidowOrphanControl))
    target.SetWidowOrphanControl(info.WidowOrphanControl());
  if (use.GetValue(Option::UseOutlineLevel)) target.SetOutlineLevel(info.OutlineLevel());
  if (use.GetValue(Option::UseBackColor)) target.SetBackColor(info.BackColor());
}

MergedParagraphProperties ParagraphPropertiesModifier::GetParagraphPropertyValue(
    const Paragraph& paragraph) const {
  return paragraph.GetMergedParagraphProperties();
}

void ParagraphPropertiesModifier::Merge(MergedParagraphProperties& left,
                                        const MergedParagraphProperties& right) const {
  const ParagraphFormattingInfo& a = left.Info();
  const ParagraphFormattingInfo& b = right.Info();
  ParagraphFormattingOptions options = left.Options();
  auto keep_if = [&options](Option option, bool equal) {
    if (!equal) options.SetValue(option, false);
  };
  keep_if(Option::UseLeftIndent, a.LeftIndent() == b.LeftIndent());
  keep_if(Option::UseRightIndent, a.RightIndent() == b.RightIndent());
  keep_if(Option::UseFirstLineIndent, a.FirstLineIndent() == b.FirstLineIndent() &&
                                          a.FirstLineIndentType() == b.FirstLineIndentType());
  keep_if(Option::UseAlignment, a.Alignment() == b.Alignment());
  keep_if(Option::UseSpacingBefore, a.SpacingBefore() == b.SpacingBefore());
  keep_if(Option::UseSpacingAfter, a.SpacingAfter() == b.SpacingAfter());
  keep_if(Option::UseLineSpacing,
          a.LineSpacing() == b.LineSpacing() && a.LineSpacingType() == b.LineSpacingType());
  keep_if(Option::UseSuppressHyphenation, a.SuppressHyphenation() == b.SuppressHyphenation());
  keep_if(Option::UseSuppressLineNumbers, a.SuppressLineNumbers() == b.SuppressLineNumbers());
  keep_if(Option::UseContextualSpacing, a.ContextualSpacing() == b.ContextualSpacing());
  keep_if(Option::UsePageBreakBefore, a.PageBreakBefore() == b.PageBreakBefore());
  keep_if(Option::UseBeforeAutoSpacing, a.BeforeAutoSpacing() == b.BeforeAutoSpacing());
  keep_if(Option::UseAfterAutoSpacing, a.AfterAutoSpacing() == b.AfterAutoSpacing());
  keep_if(Option::UseKeepWithNext, a.KeepWithNext() == b.KeepWithNext());
  keep_if(Option::UseKeepLinesTogether, a.KeepLinesTogether() == b.KeepLinesTogether());
  keep_if(Option::UseWidowOrphanControl, a.WidowOrphanControl() == b.WidowOrphanControl());
  keep_if(Option::UseOutlineLevel, a.OutlineLevel() == b.OutlineLevel());
  keep_if(Option::UseBackColor, a.BackColor() == b.BackColor());
  left.SetOptions(options);
}

// ---------------------------------------------------------------------------------------------
// Tabs

void TabFormattingInfoModifier::ModifyParagraph(Paragraph& paragraph, int32_t) {
  const std::unique_ptr<TabFormattingInfo> own_tabs = paragraph.GetOwnTabs();
  const std::unique_ptr<TabFormattingInfo> style_tabs = paragraph.GetParentTabs();
  paragraph.SetOwnTabs(BuildOwnTabs(*own_tabs, *style_tabs));
  // A full paragraph lives in a full story, whose model has the document settings.
  auto& model = static_cast<qw::DocumentModel&>(*paragraph.PieceTable()->DocumentModel());
  model.DocumentSettings().SetDefaultTabWidth(new_default_tab_width_);
}

TabFormattingInfo TabFormattingInfoModifier::BuildOwnTabs(const TabFormattingInfo& own_tabs,
                                                          const TabFormattingInfo& style_tabs) {
  TabFormattingInfo& new_tabs = MutableNewValue();
  const std::unique_ptr<TabFormattingInfoWithoutSort> merged = new_tabs.Merge(style_tabs);
  for (const TabInfo& tab : merged->List()) {
    if (new_tabs.Contains(tab) || own_tabs.Contains(tab)) continue;
    new_tabs.Add(TabInfo(tab.position, tab.alignment, tab.leader, {.deleted = true}));
  }
  return new_tabs;
}

TabFormattingInfo TabFormattingInfoModifier::GetParagraphPropertyValue(
    const Paragraph& paragraph) const {
  return *paragraph.GetTabs();
}

void TabFormattingInfoModifier::Merge(TabFormattingInfo& left,
                                      const TabFormattingInfo& right) const {
  if (!(left == right)) left.Clear();
}

TabFormattingInfo OwnTabFormattingInfoModifier::GetParagraphPropertyValue(
    const Paragraph& paragraph) const {
  return *paragraph.GetOwnTabs();
}

std::unique_ptr<TabFormattingInfoModifier> CreateTabFormattingInfoModifier(
    TabFormattingInfo tabs, int32_t default_tab_width) {
  return std::make_unique<TabFormattingInfoModifier>(std::move(tabs), default_tab_width);
}

std::unique_ptr<OwnTabFormattingInfoModifier> CreateOwnTabFormattingInfoModifier(
    TabFormattingInfo tabs, int32_t default_tab_width) {
  return std::make_unique<OwnTabFormattingInfoModifier>(std::move(tabs), default_tab_width);
}

}  // namespace qw
