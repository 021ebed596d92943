/*
 * Changes the formatting of one paragraph at a time and reads it back so that several paragraphs
 * can be summed up in one value. The ModifyParagraph methods read resolved values where they need
 * them and write through the paragraph's own ParagraphProperties or own tab list, so a value that
 * comes from a style is overridden, not edited. GetParagraphPropertyValue supplies the value of
 * one paragraph and Merge folds the next one into it. The tab modifier also extends its own new
 * value while it is applied and writes a setting of the whole document. The Create functions
 * construct a modifier and hand its ownership to the caller.
 */
#include "model/editing/paragraph_property_modifiers.h"

#include <algorithm>
#include <cstdlib>

#include "model/document/document_model.h"
#include "model/formatting/document_settings.h"
#include "model/story/simple_piece_table.h"

namespace qw {

// This and the next three factories serve aliases of ParagraphValueModifier, whose ModifyParagraph
// hands the value straight to the matching setter, with no limit applied on the way. Use the
// limited modifiers further down where an indent has to stay within a range.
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
  // A step that would pass zero is dropped whole, not cut to zero: an indent of 300 with a change
  // of -500 gives -200, so the paragraph keeps its 300.
  if (left < 0) return;
  const int32_t first_line = paragraph.FirstLineIndent();
  // A hanging first line starts at the left indent minus its amount, so the indent may not fall
  // below that amount. With a hang of 400, an indent of 600 and a change of -300, the result 300
  // is raised to 400 and the first line starts at 0.
  if (paragraph.FirstLineIndentType() == ParagraphFirstLineIndent::Hanging && left < first_line)
    left = first_line;
  ParagraphProperties& properties = paragraph.ParagraphProperties();
  // The cap is applied while the value still has 64 bits; after it the narrowing cast cannot lose
  // anything, since the value lies between zero and the maximum for any maximum that is not
  // negative.
  properties.SetLeftIndent(static_cast<int32_t>(std::min<int64_t>(left, max_value_)));
  // LeftIndent is read again here, after the write, so the sum uses the indent just stored. With a
  // maximum of 1000, a new indent of 900 and a first line of 300, the sum 1200 is too large and
  // the first line shrinks to 100.
  if (paragraph.FirstLineIndentType() == ParagraphFirstLineIndent::Indented &&
      int64_t{paragraph.LeftIndent()} + first_line > max_value_)
    properties.SetFirstLineIndent(max_value_ - paragraph.LeftIndent());
}

// The first argument is a difference added to each paragraph's present indent, not a target, so
// paragraphs with different indents keep their distance until one of them meets a limit.
std::unique_ptr<AssignParagraphLeftIndentModifier> CreateAssignParagraphLeftIndentModifier(
    int32_t change, int32_t max_value) {
  return std::make_unique<AssignParagraphLeftIndentModifier>(change, max_value);
}

void ParagraphFirstLineIndentModifier::ModifyParagraph(Paragraph& paragraph, int32_t) {
  ParagraphProperties& properties = paragraph.ParagraphProperties();
  const int32_t value = NewValue();
  // The sign selects the type and the setter receives only the magnitude: -360 is stored as
  // Hanging with 360. The maximum plays no part in this branch, because a hanging line reaches to
  // the left.
  if (value <= 0) {
    properties.SetFirstLineIndentType(ParagraphFirstLineIndent::Hanging);
    properties.SetFirstLineIndent(static_cast<int32_t>(std::llabs(int64_t{value})));
    return;
  }
  properties.SetFirstLineIndentType(ParagraphFirstLineIndent::Indented);
  const int32_t left = paragraph.LeftIndent();
  // The limit applies to the left indent and the first line together, and the sum is formed in 64
  // bits so that it cannot overflow before the comparison. With a left indent of 600, a value of
  // 500 and a maximum of 1000, the first line gets 400.
  properties.SetFirstLineIndent(int64_t{left} + value > max_indent_ ? max_indent_ - left : value);
}

std::unique_ptr<ParagraphFirstLineIndentModifier> CreateParagraphFirstLineIndentModifier(
    int32_t value) {
  return std::make_unique<ParagraphFirstLineIndentModifier>(value);
}

// The variant without a limit relies on the constructor's default of kNoLimit; this one takes the
// maximum for left indent plus first line from the caller.
std::unique_ptr<ParagraphFirstLineIndentModifier> CreateParagraphFirstLineIndentModifierWithLimit(
    int32_t value, int32_t max_indent) {
  return std::make_unique<ParagraphFirstLineIndentModifier>(value, max_indent);
}

// ---------------------------------------------------------------------------------------------
// Paragraph properties

namespace {

using Option = UsedParagraphFormattingOption;

}  // namespace

// Each property is written only if its use flag is set. A property without the flag is not touched
// at all, so the paragraph keeps its own value or goes on inheriting one; writing it
// unconditionally would turn inherited values into own ones.
void ParagraphPropertiesModifier::ModifyParagraph(Paragraph& paragraph, int32_t) {
  const ParagraphFormattingInfo& info = NewValue().Info();
  const ParagraphFormattingOptions use = NewValue().Options();
  ParagraphProperties& target = paragraph.ParagraphProperties();
  if (use.GetValue(Option::UseRightIndent)) target.SetRightIndent(info.right_indent);
  if (use.GetValue(Option::UseLeftIndent)) target.SetLeftIndent(info.left_indent);
  // Type and amount share one flag and are written together, since an amount means nothing without
  // knowing whether it indents or hangs.
  if (use.GetValue(Option::UseFirstLineIndent)) {
    target.SetFirstLineIndentType(info.first_line_indent_type);
    target.SetFirstLineIndent(info.first_line_indent);
  }
  if (use.GetValue(Option::UseAlignment)) target.SetAlignment(info.alignment);
  if (use.GetValue(Option::UseSpacingAfter)) target.SetSpacingAfter(info.spacing_after);
  if (use.GetValue(Option::UseSpacingBefore)) target.SetSpacingBefore(info.spacing_before);
  // Here too one flag covers two fields: the amount is read according to the spacing type, so
  // neither may be copied alone.
  if (use.GetValue(Option::UseLineSpacing)) {
    target.SetLineSpacingType(info.line_spacing_type);
    target.SetLineSpacing(info.line_spacing);
  }
  if (use.GetValue(Option::UseSuppressHyphenation))
    target.SetSuppressHyphenation(info.suppress_hyphenation);
  if (use.GetValue(Option::UseSuppressLineNumbers))
    target.SetSuppressLineNumbers(info.suppress_line_numbers);
  if (use.GetValue(Option::UseContextualSpacing))
    target.SetContextualSpacing(info.contextual_spacing);
  if (use.GetValue(Option::UsePageBreakBefore)) target.SetPageBreakBefore(info.page_break_before);
  if (use.GetValue(Option::UseBeforeAutoSpacing))
    target.SetBeforeAutoSpacing(info.before_auto_spacing);
  if (use.GetValue(Option::UseAfterAutoSpacing))
    target.SetAfterAutoSpacing(info.after_auto_spacing);
  if (use.GetValue(Option::UseKeepWithNext)) target.SetKeepWithNext(info.keep_with_next);
  if (use.GetValue(Option::UseKeepLinesTogether))
    target.SetKeepLinesTogether(info.keep_lines_together);
  if (use.GetValue(Option::UseWidowOrphanControl))
    target.SetWidowOrphanControl(info.widow_orphan_control);
  if (use.GetValue(Option::UseOutlineLevel)) target.SetOutlineLevel(info.outline_level);
  if (use.GetValue(Option::UseBackColor)) target.SetBackColor(info.back_color);
  if (use.GetValue(Option::UseRightToLeft)) target.SetRightToLeft(info.right_to_left);
}

MergedParagraphProperties ParagraphPropertiesModifier::GetParagraphPropertyValue(
    const Paragraph& paragraph) const {
  return paragraph.GetMergedParagraphProperties();
}

// Only the flags of `left` change; its values stay those it came with. When several paragraphs are
// folded in turn, each is therefore compared with the first one, and a value in the result may be
// used only while its flag is set.
void ParagraphPropertiesModifier::Merge(MergedParagraphProperties& left,
                                        const MergedParagraphProperties& right) const {
  const ParagraphFormattingInfo& a = left.Info();
  const ParagraphFormattingInfo& b = right.Info();
  ParagraphFormattingOptions options = left.Options();
  // Flags are cleared and never set again, so one disagreement is final. For left indents of 100,
  // 200 and 100 the second paragraph clears UseLeftIndent, and the third, though equal to the
  // first, does not bring it back.
  auto keep_if = [&options](Option option, bool equal) {
    if (!equal) options.SetValue(option, false);
  };
  keep_if(Option::UseLeftIndent, a.left_indent == b.left_indent);
  keep_if(Option::UseRightIndent, a.right_indent == b.right_indent);
  // Both parts must agree: an indented 200 and a hanging 200 have the same amount but count as
  // different.
  keep_if(Option::UseFirstLineIndent, a.first_line_indent == b.first_line_indent &&
                                          a.first_line_indent_type == b.first_line_indent_type);
  keep_if(Option::UseAlignment, a.alignment == b.alignment);
  keep_if(Option::UseSpacingBefore, a.spacing_before == b.spacing_before);
  keep_if(Option::UseSpacingAfter, a.spacing_after == b.spacing_after);
  keep_if(Option::UseLineSpacing,
          a.line_spacing == b.line_spacing && a.line_spacing_type == b.line_spacing_type);
  keep_if(Option::UseSuppressHyphenation, a.suppress_hyphenation == b.suppress_hyphenation);
  keep_if(Option::UseSuppressLineNumbers, a.suppress_line_numbers == b.suppress_line_numbers);
  keep_if(Option::UseContextualSpacing, a.contextual_spacing == b.contextual_spacing);
  keep_if(Option::UsePageBreakBefore, a.page_break_before == b.page_break_before);
  keep_if(Option::UseBeforeAutoSpacing, a.before_auto_spacing == b.before_auto_spacing);
  keep_if(Option::UseAfterAutoSpacing, a.after_auto_spacing == b.after_auto_spacing);
  keep_if(Option::UseKeepWithNext, a.keep_with_next == b.keep_with_next);
  keep_if(Option::UseRightToLeft, a.right_to_left == b.right_to_left);
  keep_if(Option::UseKeepLinesTogether, a.keep_lines_together == b.keep_lines_together);
  keep_if(Option::UseWidowOrphanControl, a.widow_orphan_control == b.widow_orphan_control);
  keep_if(Option::UseOutlineLevel, a.outline_level == b.outline_level);
  keep_if(Option::UseBackColor, a.back_color == b.back_color);
  // The flags were collected in a local copy, so this store is what makes the comparisons above
  // take effect.
  left.SetOptions(options);
}

// ---------------------------------------------------------------------------------------------
// Tabs

void TabFormattingInfoModifier::ModifyParagraph(Paragraph& paragraph, int32_t) {
  // Both lists are fetched before SetOwnTabs replaces the paragraph's own stops, because
  // BuildOwnTabs compares against the state before the change.
  const std::unique_ptr<TabFormattingInfo> own_tabs = paragraph.GetOwnTabs();
  const std::unique_ptr<TabFormattingInfo> style_tabs = paragraph.GetParentTabs();
  paragraph.SetOwnTabs(BuildOwnTabs(*own_tabs, *style_tabs));
  // A full paragraph lives in a full story, whose model has the document settings.
  auto& model = static_cast<qw::DocumentModel&>(*paragraph.PieceTable()->DocumentModel());
  // The default width belongs to the document, so it changes for all paragraphs even when the
  // modifier is applied to a single one. Applying it to several paragraphs just stores the same
  // width again.
  model.DocumentSettings().SetDefaultTabWidth(new_default_tab_width_);
}

TabFormattingInfo TabFormattingInfoModifier::BuildOwnTabs(const TabFormattingInfo& own_tabs,
                                                          const TabFormattingInfo& style_tabs) {
  TabFormattingInfo& new_tabs = MutableNewValue();
  // The merge yields a separate list, so new_tabs can grow inside the loop without disturbing the
  // iteration. Take a new list with stops at 100 and 300, a style with 100 and 200, and no own
  // stops: 100 and 300 are found in the new list and skipped, while 200 is added as deleted.
  const std::unique_ptr<TabFormattingInfoWithoutSort> merged = new_tabs.Merge(style_tabs);
  for (const TabInfo& tab : merged->List()) {
    if (new_tabs.Contains(tab) || own_tabs.Contains(tab)) continue;
    new_tabs.Add(TabInfo(tab.position, tab.alignment, tab.leader, {.deleted = true}));
  }
  return new_tabs;
}

// Reads the stops in effect, those from the style included, whereas the derived class below reads
// the paragraph's own list.
TabFormattingInfo TabFormattingInfoModifier::GetParagraphPropertyValue(
    const Paragraph& paragraph) const {
  return *paragraph.GetTabs();
}

void TabFormattingInfoModifier::Merge(TabFormattingInfo& left,
                                      const TabFormattingInfo& right) const {
  // An empty result is ambiguous: either no paragraph has stops or their lists differ. Once
  // cleared, the list stays empty whatever follows, since an empty list merged with any other is
  // either equal or cleared again.
  if (!(left == right)) left.Clear();
}

// Only reading differs from the base. ModifyParagraph is inherited, so applying this modifier
// still hides left-out style stops and sets the default tab width.
TabFormattingInfo OwnTabFormattingInfoModifier::GetParagraphPropertyValue(
    const Paragraph& paragraph) const {
  return *paragraph.GetOwnTabs();
}

// The list is taken by value and moved on, which gives the modifier a private copy that it can
// extend without changing the caller's list.
std::unique_ptr<TabFormattingInfoModifier> CreateTabFormattingInfoModifier(
    TabFormattingInfo tabs, int32_t default_tab_width) {
  return std::make_unique<TabFormattingInfoModifier>(std::move(tabs), default_tab_width);
}

std::unique_ptr<OwnTabFormattingInfoModifier> CreateOwnTabFormattingInfoModifier(
    TabFormattingInfo tabs, int32_t default_tab_width) {
  return std::make_unique<OwnTabFormattingInfoModifier>(std::move(tabs), default_tab_width);
}

}  // namespace qw
