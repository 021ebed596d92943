/*
 * Gives single runs another character style, with each modifier deciding how much of the run's
 * earlier look survives as formatting of its own. The plain one can wipe the run's formatting and
 * then sets the style index. The other two collect style values, lay them beneath what the run
 * sets itself, and change the index last. Each works inside a history transaction of the run's own
 * model, so the steps on one run are undone together.
 */
#include "model/story_formatting/run_character_style_modifiers.h"

#include "model/core/history.h"
#include "model/formatting/styles.h"
#include "model/story/input_position.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_piece_table.h"
#include "model/story/text_runs.h"

namespace qw {

namespace {

// Returned by value, so a caller can change the flags of its copy without touching the style. The
// index must be valid in the run's own model.
MergedCharacterProperties StyleProperties(const TextRunBase& run, int32_t style_index) {
  return run.PieceTable()
      ->DocumentModel()
      ->CharacterStyles()
      .GetItem(style_index)
      ->GetMergedCharacterProperties();
}

// The run's own values win; the others come from `below`.
void MergeUnderRun(TextRunBase& run, const MergedCharacterProperties& below) {
  // Merged in a copy and written back once. A run that sets bold, over a look with bold and size,
  // keeps its bold and gains the size.
  MergedCharacterProperties result(run.CharacterProperties());
  result.Merge(below);
  run.CharacterProperties().CopyFrom(result);
}

}  // namespace

std::unique_ptr<RunCharacterStyleModifier>
RunCharacterStyleModifier::CreateReplaceRunCharacterStyleProperties(
    int32_t style_index, const MergedCharacterProperties& source_properties) {
  // The modifier keeps a pointer to source_properties, so the caller must keep that object alive
  // as long as the modifier.
  return std::make_unique<ReplaceRunCharacterStylePropertiesModifier>(style_index,
                                                                      source_properties);
}

std::unique_ptr<RunCharacterStyleModifier>
RunCharacterStyleModifier::CreateRunCharacterStyleKeepOldStyleProperties(
    int32_t style_index, bool apply_default_hyperlink_style,
    CharacterFormattingOptions ignored_options) {
  return std::make_unique<RunCharacterStyleKeepOldStylePropertiesModifier>(
      style_index, apply_default_hyperlink_style, ignored_options);
}

void RunCharacterStyleModifier::ModifyTextRun(RunBase& base, int32_t) {
  TextRunBase& run = AsTextRun(base);
  HistoryTransaction transaction(&run.PieceTable()->DocumentModel()->History());
  if (reset_properties_) run.ResetCharacterProperties();
  run.SetCharacterStyleIndex(NewValue());
}

int32_t RunCharacterStyleModifier::GetRunPropertyValue(const TextRunBase& run) const {
  return run.CharacterStyleIndex();
}

int32_t RunCharacterStyleModifier::GetInputPositionPropertyValue(
    const InputPosition& position) const {
  return position.CharacterStyleIndex();
}

void ReplaceRunCharacterStylePropertiesModifier::ModifyTextRun(RunBase& base, int32_t) {
  TextRunBase& run = AsTextRun(base);
  HistoryTransaction transaction(&run.PieceTable()->DocumentModel()->History());
  // Here NewValue() is the style being taken away, not one to give.
  if (run.CharacterStyleIndex() != NewValue()) return;
  // The style's flags decide which source values count: if the style sets only italic, a size held
  // in the source does not reach the run.
  const MergedCharacterProperties look(source_properties_->Info(),
                                       StyleProperties(run, NewValue()).Options());
  MergeUnderRun(run, look);
  run.SetCharacterStyleIndex(0);
}

void RunCharacterStyleKeepOldStylePropertiesModifier::ModifyTextRun(RunBase& base, int32_t) {
  TextRunBase& run = AsTextRun(base);
  // Without this exit, a run already in the style would get that style's look copied into its own
  // formatting.
  if (run.CharacterStyleIndex() == NewValue()) return;
  HistoryTransaction transaction(&run.PieceTable()->DocumentModel()->History());
  ModifyTextRunCore(run);
}

void RunCharacterStyleKeepOldStylePropertiesModifier::ModifyTextRunCore(TextRunBase& run) {
  // Read before the index changes; afterwards the old style could no longer be found through the
  // run.
  MergedCharacterProperties old_look = StyleProperties(run, run.CharacterStyleIndex());
  if (apply_default_hyperlink_style_) {
    CharacterFormattingOptions defined = StyleProperties(run, NewValue()).Options();
    // If the new style defines colour and underline and colour is ignored, only underline stays in
    // `defined`, so the old colour is kept.
    defined.ResetUse(ignored_options_.Value());
    CharacterFormattingOptions kept = old_look.Options();
    kept.ResetUse(defined.Value());
    old_look.SetOptions(kept);
    // Own formatting wins over a style, so the run's own values must go too or they would hide the
    // new ones.
    run.CharacterProperties().ResetUse(defined.Value());
  }
  MergeUnderRun(run, old_look);
  run.SetCharacterStyleIndex(NewValue());
}

}  // namespace qw
