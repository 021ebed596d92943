// The commands that make and unmake fields in a story, and the inserters of the field marks.
//
// A new field's marks go where the arguments say; the field is then added in the same undo step.
// Ranges that would cut another field partly (one mark inside it, another outside) are refused
// when the command is made, so the collection's nesting rules always hold.
#pragma once

#include <cstdint>
#include <memory>

#include "model/story/piece_table_commands.h"
#include "model/story/run_history_items.h"
#include "model/story/text_runs.h"

namespace qw {

class Field;

using FieldCodeStartRunInsertedHistoryItem = MarkRunInsertedHistoryItem<FieldCodeStartRun>;
using FieldCodeEndRunInsertedHistoryItem = MarkRunInsertedHistoryItem<FieldCodeEndRun>;
using FieldResultEndRunInsertedHistoryItem = MarkRunInsertedHistoryItem<FieldResultEndRun>;

// The inserters of the three marks: each records its mark run's insertion item and runs it.
using FieldRunInserterBase = SimplePieceTableObjectInserter;
std::unique_ptr<FieldRunInserterBase> CreateFieldCodeStartRunInserter(
    SimplePieceTable& piece_table);
std::unique_ptr<FieldRunInserterBase> CreateFieldCodeEndRunInserter(SimplePieceTable& piece_table);
std::unique_ptr<FieldRunInserterBase> CreateFieldResultEndRunInserter(
    SimplePieceTable& piece_table);

// The characters from `log_position` to `log_position + length` (cut at the story's end) become
// the code of a field with an empty result.
class PieceTableCreateFieldCommand : public SimplePieceTableInsertObjectAtLogPositionCommand {
 public:
  PieceTableCreateFieldCommand(SimplePieceTable& piece_table, int32_t log_position, int32_t length,
                               bool force_visible);
  DocumentModelChangeType ChangeType() const override {
    return DocumentModelChangeType::InsertText;
  }
  Field* InsertedField() const { return inserted_field_; }

 protected:
  void ExecuteCore() override;

 private:
  const int32_t length_;
  Field* inserted_field_ = nullptr;
};

// The code runs from `start_of_code` to before `end_of_code`, the result is the
// `result_length` characters after it.
class PieceTableCreateFieldWithResultCommand
    : public SimplePieceTableInsertObjectAtLogPositionCommand {
 public:
  PieceTableCreateFieldWithResultCommand(SimplePieceTable& piece_table, int32_t start_of_code,
                                         int32_t end_of_code, int32_t result_length,
                                         bool force_visible);
  DocumentModelChangeType ChangeType() const override {
    return DocumentModelChangeType::InsertText;
  }
  Field* InsertedField() const { return inserted_field_; }

 protected:
  void ExecuteCore() override;
  virtual int32_t InsertCodeStartRun();
  virtual int32_t InsertCodeEndRun();
  virtual int32_t InsertResultEndRun();

 private:
  const int32_t end_of_code_;
  const int32_t result_length_;
  int32_t code_end_position_ = 0;
  Field* inserted_field_ = nullptr;
};

// Removes the field, its code (with any field nested in the code) and its marks; the result
// stays as plain content. A code that holds a paragraph mark is refused: deleting it would
// leave runs without their paragraph.
class PieceTableDeleteFieldWithoutResultCommand : public SimplePieceTableCommand {
 public:
  PieceTableDeleteFieldWithoutResultCommand(SimplePieceTable& piece_table, Field& field);

 protected:
  void CalculateExecutionParameters() override {}
  void CalculateApplyChangesParameters() override;
  void ExecuteCore() override;
  void ApplyChanges() override;

 private:
  Field* field_;  // in the story's collection until ExecuteCore removes it
  int32_t run_index_ = 0;
};

}  // namespace qw
