// The fields of one story as the field code needs them: registering one, finding those in a range
// or under a parent, asking the document's calculator for a result, turning the fields a check
// rejects into plain text, and the updater the field layer installs. The story owns one and hands
// it out as FieldOperations(); the collection itself stays with the story's lower tier (Fields()),
// whose run edits keep it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "model/story/field.h"
#include "model/story_fields/field_calculator_service_interface.h"

namespace qw {

class PieceTable;
class SimplePieceTable;

// Owned by its story's piece table, whose lifetime it shares.
class PieceTableFields {
 public:
  using ValidateFieldFunction = std::function<bool(const Field&)>;

  // `story` and `piece_table` are the one story at two tiers: the fields are kept at the lower one,
  // and the calculator is handed the full one.
  PieceTableFields(SimplePieceTable& story, PieceTable& piece_table)
      : story_(story), piece_table_(piece_table) {}
  PieceTableFields(const PieceTableFields&) = delete;
  PieceTableFields& operator=(const PieceTableFields&) = delete;

  // A field is a table of contents when the first token of its code is exactly "TOC".
  static bool IsTocFieldName(std::u16string_view first_token);
  // Puts a field made elsewhere into the collection at `index` as one undo step; its parent is
  // set by the caller.
  void AddFieldToTable(std::unique_ptr<Field> field, int32_t index);
  // The fields lying wholly within the runs, in collection order.
  FieldList GetEntireFieldsFromInterval(int32_t first_run_index, int32_t last_run_index) const;
  // Not supported: raises the not-implemented error.
  FieldList GetFieldsInsideInterval(int32_t first_run_index, int32_t last_run_index) const;
  // Asked of the document's field calculator, null when it leaves the field as it is this time;
  // without a calculator, a value that keeps the old result, for a normal update.
  std::unique_ptr<qw::CalculateFieldResult> CalculateFieldResult(
      Field& field, MailMergeDataMode mail_merge_data_mode, UpdateFieldOperationType update_type);
  // Walks the fields whose parent is `parent` (the top level when null): one the function rejects
  // becomes plain text, keeping its result; an accepted one has its own children walked; one whose
  // update is disabled is left alone with its children. Passes repeat until one unwraps nothing.
  void ProcessFieldsRecursive(Field* parent, const ValidateFieldFunction& validate);
  FieldList GetChildFields(const Field* parent) const;
  // Inside the model's update: the marks and the code go, the result stays as ordinary text. A
  // code holding a paragraph mark is refused as by DeleteFieldWithoutResult.
  void UnwrapField(Field& field);
  // Nothing is to be prepared before the fields are walked.
  void PrepareProcessFields() {}
  void ToggleFieldCodesFromCommandOrApi(Field& field);
  // Updates the story's fields; the field layer supplies it, and a story without one updates
  // nothing.
  IFieldUpdater* FieldUpdater() const { return field_updater_.get(); }
  void SetFieldUpdater(std::unique_ptr<IFieldUpdater> updater);

 private:
  SimplePieceTable& story_;
  PieceTable& piece_table_;
  std::unique_ptr<IFieldUpdater> field_updater_;
};

}  // namespace qw
