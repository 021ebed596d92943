// Formatting and styles applied to ranges of a story. A range is validated first; then, inside the
// model's update and one history transaction, the runs are cut at its edges (character formatting
// and styles) or left whole (paragraph formatting), every run or paragraph of the range goes to
// the modifier in story order, and neighbouring runs that now match are joined again. Paragraph
// marks are modified like any run but never joined.
#include "model/story_formatting/piece_table_formatting.h"

#include <memory>

#include "base/exception.h"
#include "model/core/history.h"
#include "model/core/history_rollback.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"
#include "model/story/text_runs.h"
#include "model/story_formatting/run_character_style_modifiers.h"

namespace qw {

namespace {

// The story that owns a formatting object is a full one and makes its paragraphs as Paragraphs.
Paragraph& FullParagraph(const SimplePieceTable& piece_table, int32_t paragraph_index) {
  // static_cast checks nothing at run time, so calling this for a story that holds plain
  // SimpleParagraphs would be undefined behaviour.
  return static_cast<Paragraph&>(*piece_table.Paragraphs()[paragraph_index]);
}

// Only the start is measured against the story, and the end position itself still passes: in a
// story ending at 10, a start of 10 is accepted and 11 raises. How far the length reaches is left
// to the run lookup.
void ValidateRange(const SimplePieceTable& piece_table, int32_t log_position_start,
                   int32_t length) {
  if (log_position_start < 0 || log_position_start > piece_table.DocumentEndLogPosition())
    ThrowArgumentExceptionForIntegerValue(u"logPositionStart", log_position_start);
  // Zero is refused along with negative lengths, so the code behind this check can count on at
  // least one position to change.
  if (length <= 0) ThrowArgumentExceptionForIntegerValue(u"length", length);
}

// Changes each paragraph the range touches with `change(paragraph, index)`, in one undo step.
template <typename Change>
void ChangeParagraphsInUndoStep(SimplePieceTable& piece_table, int32_t log_position_start,
                                int32_t length, Change&& change) {
  RunInUndoStep(*piece_table.DocumentModel(), [&] {
    // The lookup cuts no runs, because a paragraph is changed as a whole even when the range
    // covers one character of it.
    const RunInfo info = piece_table.FindRunInfo(log_position_start, length);
    // Both ends are included: a range from paragraph 2 into paragraph 4 changes 2, 3 and 4. The
    // bounds are taken once, before the first change, so `change` must not add or remove
    // paragraphs.
    for (int32_t p = info.Start().ParagraphIndex(); p <= info.End().ParagraphIndex(); ++p)
      change(FullParagraph(piece_table, p), p);
  });
}

}  // namespace

void PieceTableFormatting::ApplyCharacterFormatting(int32_t log_position_start, int32_t length,
                                                    RunPropertyModifierBase& modifier) {
  ValidateRange(piece_table_, log_position_start, length);
  // Formatting and style share one core; the modifier alone decides what is written to a run.
  ApplyCharacterStyleCore(log_position_start, length, modifier);
}

void PieceTableFormatting::ApplyCharacterStyle(int32_t log_position_start, int32_t length,
                                               int32_t style_index, bool reset_properties) {
  ValidateRange(piece_table_, log_position_start, length);
  // The modifier lives on the stack, which is enough because the core uses it only until it
  // returns.
  RunCharacterStyleModifier modifier(style_index, reset_properties);
  ApplyCharacterStyleCore(log_position_start, length, modifier);
}

void PieceTableFormatting::ApplyCharacterStyleCore(int32_t log_position_start, int32_t length,
                                                   RunPropertyModifierBase& modifier) {
  RunInUndoStep(*piece_table_.DocumentModel(), [&] {
    // This lookup, unlike FindRunInfo, cuts the runs at the range's edges, so it has to stay
    // inside the undo step together with the changes it prepares.
    const RunInfo info = piece_table_.ObtainAffectedRunInfo(log_position_start, length);
    // With no run found, or an end before the start, the modifier is never called and no join is
    // tried.
    if (info.Start().RunIndex() < 0 || info.End().RunIndex() < info.Start().RunIndex()) return;
    piece_table_.ModifyRunsInParagraphs(info, modifier);
    // The runs just outside the range are offered too: a run that now looks like its neighbour
    // joins it, instead of leaving the story cut where the range happened to end.
    RunInfo joined = info;
    // For affected runs 4 to 6 the join is given 3 to 7. Only the run indices of the copy move;
    // the paragraph indices stay those of the range. Nothing is clamped here: at the story's first
    // run the start becomes -1, and the join has to cope with that.
    joined.Start().SetRunIndex(info.Start().RunIndex() - 1);
    joined.End().SetRunIndex(info.End().RunIndex() + 1);
    piece_table_.JoinRunsInParagraphs(joined);
  });
}

// Works on one run the caller already has: no range check, no cutting and no joining with
// neighbours. The modifier opens its own history transaction.
void PieceTableFormatting::ResetCharacterStyle(TextRunBase& run, int32_t run_index) {
  RunCharacterStyleModifier modifier(-1, true);
  modifier.ModifyTextRun(run, run_index);
}

void PieceTableFormatting::ApplyParagraphFormatting(int32_t log_position_start, int32_t length,
                                                    ParagraphPropertyModifierBase& modifier) {
  ValidateRange(piece_table_, log_position_start, length);
  ApplyParagraphFormattingCore(log_position_start, length, modifier);
}

void PieceTableFormatting::ApplyParagraphFormattingCore(int32_t log_position_start, int32_t length,
                                                        ParagraphPropertyModifierBase& modifier) {
  // The modifier sees whole paragraphs and no run is cut, so no join follows, unlike in
  // ApplyCharacterStyleCore.
  ChangeParagraphsInUndoStep(
      piece_table_, log_position_start, length,
      [&](Paragraph& paragraph, int32_t index) { modifier.ModifyParagraph(paragraph, index); });
}

void PieceTableFormatting::ApplyParagraphStyle(int32_t log_position_start, int32_t length,
                                               int32_t style_index) {
  ValidateRange(piece_table_, log_position_start, length);
  // Both branches give runs a character style through this one modifier and drop the runs' own
  // formatting; they differ only in which runs they reach.
  RunCharacterStyleModifier modifier(style_index, true);
  // Asked before the undo step opens, while the runs are still uncut, because the answer depends
  // on run indices and offsets.
  if (ShouldApplyStyleToParagraphs(log_position_start, length)) {
    ApplyParagraphStyleCore(log_position_start, length, modifier);
  } else {
    ApplyCharacterStyleCore(log_position_start, length, modifier);
  }
}

void PieceTableFormatting::ApplyParagraphStyleCore(int32_t log_position_start, int32_t length,
                                                   RunPropertyModifierBase& modifier) {
  ChangeParagraphsInUndoStep(
      piece_table_, log_position_start, length,
      [&](Paragraph& paragraph, int32_t) { ChangeParagraphStyle(paragraph, modifier); });
}

void PieceTableFormatting::ChangeParagraphStyle(Paragraph& paragraph,
                                                RunPropertyModifierBase& modifier) {
  // LastRunIndex is the paragraph mark, so the mark takes the style along with the text. The
  // bounds are read again on each pass while `i` just counts on, so the modifier must leave the
  // number of runs alone.
  for (int32_t i = paragraph.FirstRunIndex(); i <= paragraph.LastRunIndex(); ++i)
    modifier.ModifyTextRun(*piece_table_.Run(i), i);
}

bool PieceTableFormatting::ShouldApplyStyleToParagraphs(int32_t log_position_start,
                                                        int32_t length) const {
  const RunInfo info = piece_table_.FindRunInfo(log_position_start, length);
  const DocumentModelPosition& start = info.Start();
  const DocumentModelPosition& end = info.End();
  // Touching a second paragraph is enough: a range from the middle of one to the first character
  // of the next styles both entirely.
  if (start.ParagraphIndex() != end.ParagraphIndex()) return true;
  const SimpleParagraph& paragraph = *piece_table_.Paragraphs()[start.ParagraphIndex()];
  // Within one paragraph the range must begin at its very first character; the first run at offset
  // 2 does not count.
  const bool from_paragraph_start =
      start.RunIndex() == paragraph.FirstRunIndex() && start.GetRunOffset() == 0;
  if (!from_paragraph_start) return false;
  const int32_t mark = paragraph.LastRunIndex();
  // Reaching the mark covers the paragraph. An empty paragraph ends here too, since its mark is
  // its only run.
  if (end.RunIndex() == mark) return true;
  // Selecting all the text without the mark counts as well. The end offset names the last
  // character included: if the run before the mark has length 5, offset 4 gives true and 3 gives
  // false.
  return end.RunIndex() == mark - 1 &&
         end.GetRunOffset() == piece_table_.Run(end.RunIndex())->Length() - 1;
}

void PieceTableFormatting::CopyCharacterPropertiesToParagraphMark(const SimpleParagraph& source,
                                                                  SimpleParagraph& target) {
  // Both marks are looked up in this story, so source and target must both belong to it. No undo
  // step is opened here.
  const TextRunBase& source_mark = *piece_table_.Run(source.LastRunIndex());
  TextRunBase& target_mark = *piece_table_.Run(target.LastRunIndex());
  target_mark.SetCharacterStyleIndex(source_mark.CharacterStyleIndex());
  target_mark.CharacterProperties().CopyFrom(source_mark.CharacterProperties());
}

namespace {

// Reads only, and checks no range: the callers pass theirs on as given.
template <typename T>
T ObtainMergedParagraphsValue(const SimplePieceTable& piece_table, int32_t log_position_start,
                              int32_t length, const MergedParagraphPropertyModifier<T>& modifier) {
  const RunInfo info = piece_table.FindRunInfo(log_position_start, length);
  const int32_t first = info.Start().ParagraphIndex();
  // The first paragraph seeds the result, so a range within one paragraph returns that paragraph's
  // value without any merge; later ones are merged in story order.
  T result = modifier.GetParagraphPropertyValue(FullParagraph(piece_table, first));
  for (int32_t p = first + 1; p <= info.End().ParagraphIndex(); ++p)
    modifier.Merge(result, modifier.GetParagraphPropertyValue(FullParagraph(piece_table, p)));
  return result;
}

}  // namespace

MergedParagraphProperties PieceTableFormatting::ObtainMergedParagraphsProperties(
    int32_t log_position_start, int32_t length,
    const MergedParagraphPropertyModifier<MergedParagraphProperties>& modifier) const {
  // The modifier's type picks T; this member and the tab one below differ in nothing else.
  return ObtainMergedParagraphsValue(piece_table_, log_position_start, length, modifier);
}

TabFormattingInfo PieceTableFormatting::ObtainMergedParagraphsTabFormattingInfo(
    int32_t log_position_start, int32_t length,
    const MergedParagraphPropertyModifier<TabFormattingInfo>& modifier) const {
  return ObtainMergedParagraphsValue(piece_table_, log_position_start, length, modifier);
}

}  // namespace qw
