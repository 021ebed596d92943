/*
 * Turns a box hit or a selection into the field that holds it. Both selection lookups start from
 * one helper, which clamps the ends to the story, turns them into runs and looks up the field at
 * each end. They differ in what they accept when the two fields are not the same.
 */
#include "model/fields/field_controller.h"

#include <algorithm>

#include "model/core/document_model_position.h"
#include "model/core/selection_ranges.h"
#include "model/document/model_tiers.h"
#include "model/story/field.h"

namespace qw {

Field* FieldController::FindFieldByHitTestResult(const FieldHitTestResult& hit_test_result) {
  if (!hit_test_result.reached_box_detail || !hit_test_result.piece_table) return nullptr;
  return hit_test_result.piece_table->FindFieldByRunIndex(hit_test_result.box_start_run_index);
}

FieldController::SelectionFields FieldController::FieldsAtSelectionEnds(
    const SimpleSelection& selection) {
  // The selection's story is always a full one.
  auto& story = AsPieceTable(*selection.PieceTable());
  const int32_t story_end = story.DocumentEndLogPosition();
  const int32_t start = std::clamp(selection.NormalizedStart(), 0, story_end);
  const int32_t end = std::clamp(selection.NormalizedEnd(), 0, story_end);
  SelectionFields result;
  const DocumentModelPosition start_position =
      DocumentModelPosition::FromLogPosition(&story, start);
  result.start_field = story.FindFieldByRunIndex(start_position.RunIndex());
  // No field at the start settles both lookups, so the end is not looked up and keeps its
  // defaults.
  if (!result.start_field) return result;
  const DocumentModelPosition end_position = DocumentModelPosition::FromLogPosition(&story, end);
  // A selection of exactly one field ends at offset 0 of the run after it: with last run 7, at run
  // 8. The field found there is another one or none, so comparing the two fields alone would miss
  // this case.
  result.ends_right_after_start_field =
      end_position.GetRunOffset() == 0 &&
      end_position.RunIndex() == result.start_field->LastRunIndex() + 1;
  result.end_field = story.FindFieldByRunIndex(end_position.RunIndex());
  return result;
}

Field* FieldController::FindFieldBySelection(const SimpleSelection& selection) {
  const SelectionFields fields = FieldsAtSelectionEnds(selection);
  if (!fields.start_field) return nullptr;
  if (fields.ends_right_after_start_field) return fields.start_field;
  return fields.end_field == fields.start_field ? fields.start_field : nullptr;
}

Field* FieldController::FindTopmostFieldBySelection(const SimpleSelection& selection) {
  const SelectionFields fields = FieldsAtSelectionEnds(selection);
  Field* f = fields.start_field;
  if (!f) return nullptr;
  if (fields.ends_right_after_start_field) return f;
  Field* g = fields.end_field;
  if (!g) return nullptr;
  if (f == g || f->ContainsField(*g)) return f;
  if (g->ContainsField(*f)) return g;
  // Two fields side by side end here, even when a third field holds both.
  return nullptr;
}

}  // namespace qw
