#include "model/story/field_commands.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <utility>

#include "base/exception.h"
#include "base/messages.h"
#include "model/core/history.h"
#include "model/story/field.h"
#include "model/story/field_history_items.h"
#include "model/story/simple_paragraph.h"

namespace qw {

namespace {

// Where a mark inserted before the character at `log_position` would land: the innermost field
// around it and whether it falls in that field's code (true) or result (false).
std::pair<const Field*, bool> FieldPartAt(const SimplePieceTable& piece_table,
                                          int32_t log_position) {
  const int32_t run_index = piece_table.FindRunInfo(log_position, 1).Start().RunIndex();
  const int32_t candidate = piece_table.FindFieldIndexByRunIndexCore(run_index);
  if (candidate < 0) return {nullptr, false};
  // A mark before a field's code start lies outside that field.
  const Field* field = piece_table.Fields().GetItem(candidate);
  while (field && field->FirstRunIndex() >= run_index) field = field->Parent();
  if (!field) return {nullptr, false};
  return {field, run_index <= field->Code().End()};
}

// All the marks of a new field must land in the same part of the same field: a field may hold
// whole fields or lie in one part of another, never cut one.
void CheckMarksNestProperly(const SimplePieceTable& piece_table,
                            std::initializer_list<int32_t> positions) {
  const auto first = FieldPartAt(piece_table, *positions.begin());
  for (int32_t position : positions) {
    if (FieldPartAt(piece_table, position) != first)
      throw RichEditException(Str(StringId::RichEditExceptionFieldsCannotOverlap));
  }
}

template <typename Item>
std::unique_ptr<FieldRunInserterBase> CreateMarkInserter(SimplePieceTable& piece_table) {
  return std::make_unique<MarkRunInserter<Item>>(piece_table);
}

Field* AddField(SimplePieceTable& piece_table, int32_t code_start, int32_t code_end,
                int32_t result_end) {
  auto item = std::make_unique<AddFieldHistoryItem>(&piece_table);
  item->SetCodeStartRunIndex(code_start);
  item->SetCodeEndRunIndex(code_end);
  item->SetResultEndRunIndex(result_end);
  HistoryItem* added = piece_table.DocumentModel()->History().Add(std::move(item));
  added->Execute();
  return piece_table.Fields().GetItem(
      static_cast<AddFieldHistoryItem*>(added)->InsertedFieldIndex());
}

}  // namespace

std::unique_ptr<FieldRunInserterBase> CreateFieldCodeStartRunInserter(
    SimplePieceTable& piece_table) {
  return CreateMarkInserter<FieldCodeStartRunInsertedHistoryItem>(piece_table);
}

std::unique_ptr<FieldRunInserterBase> CreateFieldCodeEndRunInserter(SimplePieceTable& piece_table) {
  return CreateMarkInserter<FieldCodeEndRunInsertedHistoryItem>(piece_table);
}

std::unique_ptr<FieldRunInserterBase> CreateFieldResultEndRunInserter(
    SimplePieceTable& piece_table) {
  return CreateMarkInserter<FieldResultEndRunInsertedHistoryItem>(piece_table);
}

// ---------------------------------------------------------------------------------------------
// PieceTableCreateFieldCommand

PieceTableCreateFieldCommand::PieceTableCreateFieldCommand(SimplePieceTable& piece_table,
                                                           int32_t log_position, int32_t length,
                                                           bool force_visible)
    : SimplePieceTableInsertObjectAtLogPositionCommand(piece_table, log_position, force_visible),
      length_(length) {
  if (length < 0) ThrowArgumentExceptionForIntegerValue(u"length", length);
  const int32_t end = static_cast<int32_t>(
      std::min<int64_t>(int64_t{log_position} + length, piece_table.DocumentEndLogPosition()));
  CheckMarksNestProperly(piece_table, {log_position, end});
}

void PieceTableCreateFieldCommand::ExecuteCore() {
  SimplePieceTable& piece_table = *PieceTable();
  const int32_t end = static_cast<int32_t>(
      std::min<int64_t>(int64_t{LogPosition()} + length_, piece_table.DocumentEndLogPosition()));
  const int32_t end_paragraph = piece_table.FindParagraphIndex(end, true);
  HistoryTransaction transaction(&DocumentModel()->History());
  const int32_t code_start =
      piece_table.InsertFieldCodeStartRunCore(ParagraphIndex(), LogPosition(), ForceVisible());
  const int32_t code_end =
      piece_table.InsertFieldCodeEndRunCore(end_paragraph, end + 1, ForceVisible());
  const int32_t result_end =
      piece_table.InsertFieldResultEndRunCore(end_paragraph, end + 2, ForceVisible());
  inserted_field_ = AddField(piece_table, code_start, code_end, result_end);
}

// ---------------------------------------------------------------------------------------------
// PieceTableCreateFieldWithResultCommand

PieceTableCreateFieldWithResultCommand::PieceTableCreateFieldWithResultCommand(
    SimplePieceTable& piece_table, int32_t start_of_code, int32_t end_of_code,
    int32_t result_length, bool force_visible)
    : SimplePieceTableInsertObjectAtLogPositionCommand(piece_table, start_of_code, force_visible),
      end_of_code_(end_of_code),
      result_length_(result_length) {
  if (end_of_code < start_of_code) ThrowArgumentExceptionForIntegerValue(u"end", end_of_code);
  if (result_length < 0) ThrowArgumentExceptionForIntegerValue(u"length", result_length);
  const int64_t story_end = piece_table.DocumentEndLogPosition();
  const auto code_end = static_cast<int32_t>(std::min<int64_t>(end_of_code, story_end));
  const auto result_end =
      static_cast<int32_t>(std::min<int64_t>(int64_t{end_of_code} + result_length, story_end));
  CheckMarksNestProperly(piece_table, {start_of_code, code_end, result_end});
}

void PieceTableCreateFieldWithResultCommand::ExecuteCore() {
  HistoryTransaction transaction(&DocumentModel()->History());
  const int32_t code_start = InsertCodeStartRun();
  const int32_t code_end = InsertCodeEndRun();
  const int32_t result_end = InsertResultEndRun();
  inserted_field_ = AddField(*PieceTable(), code_start, code_end, result_end);
}

int32_t PieceTableCreateFieldWithResultCommand::InsertCodeStartRun() {
  return PieceTable()->InsertFieldCodeStartRunCore(ParagraphIndex(), LogPosition(), ForceVisible());
}

int32_t PieceTableCreateFieldWithResultCommand::InsertCodeEndRun() {
  SimplePieceTable& piece_table = *PieceTable();
  code_end_position_ = static_cast<int32_t>(
      std::min<int64_t>(int64_t{end_of_code_} + 1, piece_table.DocumentEndLogPosition()));
  return piece_table.InsertFieldCodeEndRunCore(piece_table.FindParagraphIndex(code_end_position_),
                                               code_end_position_, ForceVisible());
}

int32_t PieceTableCreateFieldWithResultCommand::InsertResultEndRun() {
  SimplePieceTable& piece_table = *PieceTable();
  const auto position = static_cast<int32_t>(std::min<int64_t>(
      int64_t{code_end_position_} + result_length_ + 1, piece_table.DocumentEndLogPosition()));
  return piece_table.InsertFieldResultEndRunCore(piece_table.FindParagraphIndex(position), position,
                                                 ForceVisible());
}

// ---------------------------------------------------------------------------------------------
// PieceTableDeleteFieldWithoutResultCommand

PieceTableDeleteFieldWithoutResultCommand::PieceTableDeleteFieldWithoutResultCommand(
    SimplePieceTable& piece_table, Field& field)
    : SimplePieceTableCommand(piece_table), field_(&field) {
  if (field.PieceTable() != &piece_table || piece_table.Fields().IndexOf(&field) < 0)
    ThrowArgumentException(u"field", u"Field");
  if (piece_table.Run(field.Code().Start())->Paragraph() !=
      piece_table.Run(field.Code().End())->Paragraph())
    ThrowArgumentException(u"field", u"Field");
}

void PieceTableDeleteFieldWithoutResultCommand::CalculateApplyChangesParameters() {
  run_index_ = field_->Code().Start();
}

void PieceTableDeleteFieldWithoutResultCommand::ExecuteCore() {
  SimplePieceTable& piece_table = *PieceTable();
  const int32_t code_start = field_->Code().Start();
  const int32_t code_length = field_->Code().End() - code_start + 1;
  const int32_t result_end = field_->Result().End();
  // Fields nested in the code go with it; the last first, so that earlier indexes hold.
  std::vector<int32_t> children = piece_table.GetChildFieldIndexes(*field_);
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    Field& child = *piece_table.Fields().GetItem(*it);
    if (child.LastRunIndex() < field_->Code().End()) piece_table.RemoveField(child);
  }
  piece_table.RemoveField(*field_);
  field_ = nullptr;
  UnsafeDocumentModelEditor& editor = DocumentModel()->UnsafeEditor();
  editor.DeleteRuns(piece_table, code_start, code_length);
  editor.DeleteRuns(piece_table, result_end - code_length, 1);
}

void PieceTableDeleteFieldWithoutResultCommand::ApplyChanges() {
  PieceTable()->ApplyChanges(DocumentModelChangeType::DeleteContent, run_index_,
                             std::numeric_limits<int32_t>::max());
}

}  // namespace qw
