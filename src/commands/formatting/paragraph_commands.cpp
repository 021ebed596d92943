/*
 * Applies indents, alignment, line spacing and styles to the selected paragraphs, and works out
 * whether a toggle shows as checked. For formatting, a command builds a modifier for its value and
 * hands it with a character range to the active story; the toggles use the same kind of modifier
 * to read the value back. Styles work on paragraph indexes instead: the start and end positions
 * are first widened to paragraph boundaries, then each paragraph in between is restyled. The
 * template members are defined here and instantiated for a fixed list of value types.
 */
#include "commands/formatting/paragraph_commands.h"

#include "model/formatting/tab_formatting_info.h"

#include <algorithm>
#include <vector>

#include "commands/core/command_captions.h"
#include "model/core/custom_document_model.h"
#include "model/document/piece_table.h"
#include "model/editing/paragraph_property_modifiers.h"
#include "model/story/selection.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/story_formatting/piece_table_formatting.h"

namespace qw {

namespace {

// The paragraph's entry in the document's merged formatting cache, made when it has none yet.
int32_t MergedFormattingEntry(const SimpleParagraph& paragraph) {
  // A negative index means no entry yet; the getter is called only for its side effect of making
  // one, so its result is dropped.
  if (paragraph.MergedParagraphFormattingCacheIndex() < 0) paragraph.MergedParagraphFormatting();
  return paragraph.MergedParagraphFormattingCacheIndex();
}

// A story of the document holds full paragraphs.
const Paragraph& AsParagraph(const SimpleParagraph& paragraph) {
  // The cast is unchecked, so pass only paragraphs taken from a story of the document.
  return static_cast<const Paragraph&>(paragraph);
}

}  // namespace

template <typename T>
void ChangeParagraphFormattingCommandBase<T>::UpdateUIStateCore(ICommandUIState& state) {
  this->ApplyEditableCapabilityToUIState(
      state, this->Capability(DocumentCapabilityOption::ParagraphFormatting));
  this->ApplyDocumentProtectionToUIState(state);
}

template <typename T>
void ChangeParagraphFormattingCommandBase<T>::ApplyToParagraphs(
    int32_t start, int32_t end, ParagraphPropertyModifierBase& modifier) {
  // A caret at 7 gives start 7 and end 7, which becomes the one-character range 7 to 8.
  this->GetActivePieceTable().Formatting().ApplyParagraphFormatting(start, std::max(1, end - start),
                                                                    modifier);
}

// Stops at the first item that is mixed or has another value; with no items the result is true.
// The modifier built from a fresh default state only reads here and changes nothing.
template <typename T>
bool ToggleChangeParagraphFormattingCommandBase<T>::ComputeChecked() {
  for (SelectionItem* item : this->GetSelectionItems()) {
    const int32_t start = this->CalculateStartPosition(*item, false).LogPosition();
    const int32_t end = this->CalculateEndPosition(*item, false).LogPosition();
    const std::unique_ptr<ICommandUIState> state = this->CreateDefaultCommandUIState();
    const std::unique_ptr<ParagraphPropertyModifier<T>> modifier =
        this->CreateParagraphModifier(*state);
    T value{};
    // The same minimum length of 1 as in ApplyToParagraphs, so a caret is checked against the
    // paragraph it would change.
    if (!ReadParagraphsValue(start, std::max(1, end - start), *modifier, value) ||
        !MatchesCheckedValue(value))
      return false;
  }
  return true;
}

// On success `value` is the shared value; on false it holds just the first paragraph's, so callers
// must not use it. `length` must be at least 1.
template <typename T>
bool ToggleChangeParagraphFormattingCommandBase<T>::ReadParagraphsValue(
    int32_t start, int32_t length, const ParagraphPropertyModifier<T>& modifier, T& value) const {
  // The paragraphs one after another through their runs (finding each by its index is a tree
  // walk). The toggles' modifiers read a value from the paragraph's merged formatting, and
  // paragraphs with the same entry of the document's formatting cache have the same merged
  // formatting: only a paragraph with another entry than the last one read needs reading.
  const PieceTable& story = this->GetActivePieceTable();
  const ParagraphCollection& paragraphs = story.Paragraphs();
  const Paragraph& first = *paragraphs[story.FindParagraphIndex(start)];
  // The last character inside the range decides: start 10 and length 5 look up 14, so a paragraph
  // beginning at 15 is not read.
  const Paragraph& last = *paragraphs[story.FindParagraphIndex(start + length - 1)];
  value = modifier.GetParagraphPropertyValue(first);
  int32_t known = MergedFormattingEntry(first);
  const SimpleParagraph* current = &first;
  const int32_t last_run = last.LastRunIndex();
  // Starts behind the first paragraph's runs, so a range within one paragraph skips the loop.
  for (int32_t i = first.LastRunIndex() + 1; i <= last_run; ++i) {
    const SimpleParagraph* paragraph = story.Run(i)->Paragraph();
    // A paragraph can have several runs; only its first one met here counts.
    if (paragraph == current) continue;
    current = paragraph;
    const int32_t entry = MergedFormattingEntry(*paragraph);
    if (entry == known) continue;
    if (!modifier.IsValueEquals(value, modifier.GetParagraphPropertyValue(AsParagraph(*paragraph))))
      return false;
    // Entries 4, 4, 9, 4 cause reads at the 9 and at the final 4, since only the latest entry is
    // remembered.
    known = entry;
  }
  return true;
}

// A value type needs its line here to link from other sources, because the member bodies are not
// in the header.
template class ChangeParagraphFormattingCommandBase<int32_t>;
template class ChangeParagraphFormattingCommandBase<ParagraphAlignment>;
template class ChangeParagraphFormattingCommandBase<ParagraphLineSpacing>;
template class ChangeParagraphFormattingCommandBase<MergedParagraphProperties>;
template class ChangeParagraphFormattingCommandBase<TabFormattingInfo>;
template class ToggleChangeParagraphFormattingCommandBase<ParagraphAlignment>;
template class ToggleChangeParagraphFormattingCommandBase<ParagraphLineSpacing>;

std::unique_ptr<ParagraphPropertyModifier<ParagraphAlignment>>
ToggleParagraphAlignmentCommandBase::CreateParagraphModifier(const ICommandUIState& state) {
  // The checked flag comes from ComputeChecked, so a selection mixing Center and Right counts as
  // unchecked: the Center toggle first centers all of it, and only a second run goes to Left.
  return CreateParagraphAlignmentModifier(state.Checked() ? GetCheckedAlignment() : GetAlignment());
}

std::unique_ptr<ParagraphPropertyModifier<ParagraphLineSpacing>>
SetParagraphSpacingCommandBase::CreateParagraphModifier(const ICommandUIState& /*state*/) {
  return CreateParagraphSpacingModifier(GetLineSpacing());
}

std::unique_ptr<ParagraphPropertyModifier<int32_t>> CreateRulerIndentModifier(RulerIndent indent,
                                                                              int32_t value) {
  switch (indent) {
    case RulerIndent::FirstLine:
      return CreateParagraphFirstLineIndentModifierWithLimit(
          value, ParagraphFirstLineIndentModifier::kNoLimit);
    case RulerIndent::Left:
      return CreateParagraphLeftIndentModifier(value);
    case RulerIndent::Right:
      // Leaves the switch for the return below, which gives the function a result on every path.
      break;
  }
  return CreateParagraphRightIndentModifier(value);
}

void ApplyRulerLeftIndent(IRichEditControl& control, int32_t first_line_indent,
                          int32_t left_indent) {
  ChangeParagraphFirstLineIndentCommand first_line(control, first_line_indent);
  // Opened before the first command runs and closed after the second, so the two nested changes
  // join; `first_line` is built earlier because the scope takes its model from it.
  DocumentModelUpdateScope update(first_line.GetSimpleDocumentModel());
  first_line.Execute();
  ChangeParagraphLeftIndentCommand left(control, left_indent);
  left.Execute();
}

// Paragraph style ---------------------------------------------------------------------------------

DocumentModelPosition ChangeParagraphStyleCommandBase::CalculateStartPosition(
    const SelectionItem& item, bool /*allow_expanding*/) const {
  // Moves back to the paragraph's start: with a paragraph at 20, a selection starting at 26 begins
  // at 20.
  DocumentModelPosition start = item.Interval().NormalizedStart();
  const Paragraph& paragraph = *GetActivePieceTable().Paragraphs()[start.ParagraphIndex()];
  if (start.LogPosition() != paragraph.LogPosition())
    start.SetParagraphStart(start.ParagraphIndex());
  return start;
}

// The resulting paragraph index is exclusive. An end inside paragraph 3 becomes 4, so 3 is
// restyled; an end exactly at the start of 3 stays, so 3 is left alone.
DocumentModelPosition ChangeParagraphStyleCommandBase::CalculateEndPosition(
    const SelectionItem& item, bool /*allow_expanding*/) const {
  DocumentModelPosition end = item.Interval().NormalizedEnd();
  const PieceTable& story = GetActivePieceTable();
  // Past the story's end the index becomes the paragraph count, which keeps the last paragraph in
  // the range.
  if (end.LogPosition() > story.DocumentEndLogPosition()) {
    end.SetParagraphIndex(story.Paragraphs().Count());
    return end;
  }
  const Paragraph& paragraph = *story.Paragraphs()[end.ParagraphIndex()];
  if (end.LogPosition() != paragraph.LogPosition()) {
    const int32_t next = end.ParagraphIndex() + 1;
    // After the last paragraph there is no next start to move to, so only the index is set; it
    // must not be used to look up a paragraph.
    if (next < story.Paragraphs().Count())
      end.SetParagraphStart(next);
    else
      end.SetParagraphIndex(next);
  }
  return end;
}

DocumentModelChangeActions ChangeParagraphStyleCommandBase::ModifyDocumentModel(
    const DocumentModelPosition& start, const DocumentModelPosition& end,
    ICommandUIState& /*state*/) {
  const ParagraphCollection& paragraphs = GetActivePieceTable().Paragraphs();
  const int32_t first = start.ParagraphIndex();
  // A caret at the very start of paragraph 2 gives 2 for both indexes; without the max, last would
  // be 1 and nothing would be restyled.
  const int32_t last = std::max(first, end.ParagraphIndex() - 1);
  for (int32_t i = first; i <= last && i < paragraphs.Count(); ++i)
    ApplyStyleToParagraph(*paragraphs[i]);
  return {};
}

void ChangeParagraphStyleCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  ApplyEditableCapabilityToUIState(state, Capability(DocumentCapabilityOption::ParagraphStyle));
  ApplyDocumentProtectionToUIState(state);
}

void ChangeParagraphStyleCommandBase::ApplyStyleToParagraph(Paragraph& paragraph) {
  // Runs before the style is chosen, so GetTargetStyleIndex sees the paragraph with its direct
  // formatting already reset.
  paragraph.ParagraphProperties().ResetAllUse();
  paragraph.SetParagraphStyleIndex(GetTargetStyleIndex(paragraph));
}

std::u16string QuickStylesGalleryCommand::GetMenuCaption() const {
  return Str(CommandStringId::RichEditCommandQuickStylesGalleryCaption);
}

}  // namespace qw
