// The story's field operations: finding fields by run, keeping their run indexes in step with
// the runs, and the undoable steps that create, remove and toggle them.
//
// The collection is ordered by last run index and fields nest properly, so every lookup here is
// a binary search plus a walk up the parents, never a scan from the first field.
#include <algorithm>

#include "base/exception.h"
#include "model/core/history.h"
#include "model/story/field.h"
#include "model/story/field_commands.h"
#include "model/story/field_history_items.h"
#include "model/story/field_hyperlink_info.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"
#include "model/story/text_runs.h"

namespace qw {

namespace {

// The first field whose last run index is at least `run_index` (Count when none).
int32_t LowerBoundByLastRun(const FieldCollection& fields, int32_t run_index) {
  int32_t low = 0;
  int32_t high = fields.Count();
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    if (fields.GetItem(middle)->LastRunIndex() < run_index)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

// Runs one history item in the model's update bracket.
void AddAndRedo(SimplePieceTable& piece_table, std::unique_ptr<HistoryItem> item) {
  SimpleDocumentModel& model = *piece_table.DocumentModel();
  DocumentModelUpdateScope update(model);
  model.History().Add(std::move(item))->Execute();
}

}  // namespace

void SimplePieceTable::ShiftFields(int32_t run_index, int32_t delta) {
  // The fields around the run are the first one ending at or after it and its parents. A run
  // that goes into or out of a code changes that field's numbering and that of the fields after
  // it; the innermost such field comes first in the collection.
  auto code_holds_run = [run_index](const Field& field) {
    return field.Code().Start() < run_index && run_index <= field.Code().End();
  };
  const int32_t core = FindFieldIndexByRunIndexCore(run_index);
  int32_t recount_from = -1;
  for (const Field* field = core >= 0 ? fields_->GetItem(core) : nullptr; field;
       field = field->Parent()) {
    if (code_holds_run(*field)) {
      recount_from = field->Index();
      break;
    }
  }
#ifndef NDEBUG
  if (fields_->ChecksByWalking()) {
    int32_t walked = -1;
    for (int32_t i = 0; i < fields_->Count() && walked < 0; ++i)
      if (code_holds_run(*fields_->GetItem(i))) walked = i;
    if (walked != recount_from) ThrowInternalException();
  }
#endif
  if (recount_from >= 0) fields_->ClearCountersFrom(recount_from);
  fields_->ShiftRunIndexes(run_index, delta);
}

void SimplePieceTable::CheckFieldInvariants() const {
  std::vector<const Field*> by_start;
  for (int32_t i = 0; i < fields_->Count(); ++i) {
    const Field& field = *fields_->GetItem(i);
    const bool ordered = i == 0 || fields_->GetItem(i - 1)->LastRunIndex() < field.LastRunIndex();
    if (!ordered || field.Index() != i || field.Code().End() + 1 != field.Result().Start() ||
        field.LastRunIndex() >= Runs().Count() ||
        !RunAs<FieldCodeStartRun>(Run(field.Code().Start())) ||
        !RunAs<FieldCodeEndRun>(Run(field.Code().End())) ||
        !RunAs<FieldResultEndRun>(Run(field.Result().End())))
      ThrowInternalException();
    by_start.push_back(&field);
  }
  std::sort(by_start.begin(), by_start.end(),
            [](const Field* a, const Field* b) { return a->FirstRunIndex() < b->FirstRunIndex(); });
  // Walking by first run, the fields still open are the ones around the next field.
  std::vector<const Field*> open;
  for (const Field* field : by_start) {
    while (!open.empty() && open.back()->LastRunIndex() < field->FirstRunIndex()) open.pop_back();
    const Field* parent = open.empty() ? nullptr : open.back();
    if ((parent && !parent->ContainsField(*field)) || field->Parent() != parent)
      ThrowInternalException();
    open.push_back(field);
  }
  for (int32_t key : hyperlink_infos_->Keys()) {
    if (key < 0 || key >= fields_->Count()) ThrowInternalException();
  }
}

int32_t SimplePieceTable::FindFieldIndexByRunIndexCore(int32_t run_index) const {
  const int32_t index = LowerBoundByLastRun(*fields_, run_index);
  return index < fields_->Count() ? index : ~index;
}

int32_t SimplePieceTable::FindFieldIndexByRunIndex(
    int32_t run_index, const std::function<bool(const Field&)>& predicate) const {
  const int32_t core = FindFieldIndexByRunIndexCore(run_index);
  if (core < 0) return core;
  for (const Field* field = fields_->GetItem(core); field; field = field->Parent()) {
    if (field->FirstRunIndex() <= run_index && predicate(*field)) return field->Index();
  }
  return ~core;
}

int32_t SimplePieceTable::FindFieldIndexByRunIndex(int32_t run_index) const {
  return FindFieldIndexByRunIndex(run_index, [](const Field&) { return true; });
}

Field* SimplePieceTable::FindFieldByRunIndex(int32_t run_index) const {
  // The field itself, not its index: asking a field for its index numbers the fields after a
  // change, which would make each of a run of field inserts (a paste's redo) walk the rest.
  const int32_t core = FindFieldIndexByRunIndexCore(run_index);
  if (core < 0) return nullptr;
  for (Field* field = fields_->GetItem(core); field; field = field->Parent()) {
    if (field->FirstRunIndex() <= run_index) return field;
  }
  return nullptr;
}

std::vector<int32_t> SimplePieceTable::GetChildFieldIndexes(const Field& field) const {
  // Fields inside `field` end between its first and last run; nesting makes them one block.
  std::vector<int32_t> result;
  const int32_t end = LowerBoundByLastRun(*fields_, field.LastRunIndex());
  for (int32_t i = LowerBoundByLastRun(*fields_, field.FirstRunIndex() + 1); i < end; ++i) {
    if (fields_->GetItem(i)->FirstRunIndex() > field.FirstRunIndex()) result.push_back(i);
  }
  return result;
}

int32_t SimplePieceTable::GetInsertIndex(const Field& field) const {
  // Fields ending before the new field starts lie before it; the next one either lies inside or
  // after it (the new field goes before it) or encloses it.
  const int32_t index = LowerBoundByLastRun(*fields_, field.FirstRunIndex() + 1);
  if (index == fields_->Count()) return ~index;
  const Field& next = *fields_->GetItem(index);
  if (field.FirstRunIndex() <= next.FirstRunIndex()) return ~index;
  return field.LastRunIndex() < next.LastRunIndex() ? index : ~index;
}

RunInfo SimplePieceTable::GetFieldRunInfo(const Field& field) const {
  RunInfo result(const_cast<SimplePieceTable*>(this));
  SetPositionToRunStart(result.Start(), field.Code().Start());
  SetPositionToRunStart(result.End(), field.Result().End());
  return result;
}

RunInfo SimplePieceTable::GetFieldResultRunInfo(const Field& field) const {
  RunInfo result(const_cast<SimplePieceTable*>(this));
  SetPositionToRunStart(result.Start(), field.Result().Start());
  // The last character before the result end mark; for an empty result that is the code end
  // mark, before the start.
  const int32_t last = field.Result().End() - 1;
  SetPositionToRunStart(result.End(), last);
  result.End().SetLogPosition(result.End().LogPosition() + Run(last)->Length() - 1);
  return result;
}

int32_t SimplePieceTable::GetRunLogPosition(int32_t run_index) const {
  DocumentModelPosition position(const_cast<SimplePieceTable*>(this));
  SetPositionToRunStart(position, run_index);
  return position.LogPosition();
}

void SimplePieceTable::SetPositionToRunStart(DocumentModelPosition& position,
                                             int32_t run_index) const {
  const SimpleParagraph* paragraph = Run(run_index)->Paragraph();
  const int32_t log_position =
      paragraph->LogPosition() + Runs().LengthBetween(paragraph->FirstRunIndex(), run_index);
  position.SetParagraphIndex(paragraph->Index());
  position.SetRunIndex(run_index);
  position.SetRunStartLogPosition(log_position);
  position.SetLogPosition(log_position);
}

Field* SimplePieceTable::CreateField(int32_t log_position, int32_t length, bool force_visible) {
  PieceTableCreateFieldCommand command(*this, log_position, length, force_visible);
  command.Execute();
  return command.InsertedField();
}

Field* SimplePieceTable::CreateFieldWithResult(int32_t start_code, int32_t end_code,
                                               int32_t result_length, bool force_visible) {
  PieceTableCreateFieldWithResultCommand command(*this, start_code, end_code, result_length,
                                                 force_visible);
  command.Execute();
  return command.InsertedField();
}

void SimplePieceTable::DeleteFieldWithoutResult(Field& field) {
  PieceTableDeleteFieldWithoutResultCommand command(*this, field);
  command.Execute();
}

void SimplePieceTable::RemoveField(Field& field) {
  const int32_t index = fields_->IndexOf(&field);
  if (index < 0) ThrowArgumentException(u"field", u"Field");
  SimpleDocumentModel& model = *DocumentModel();
  DocumentModelUpdateScope update(model);
  HistoryTransaction transaction(&model.History());
  if (IsHyperlinkField(field)) RemoveHyperlinkInfo(index);
  auto item = std::make_unique<RemoveFieldHistoryItem>(this);
  item->SetRemovedFieldIndex(index);
  model.History().Add(std::move(item))->Execute();
}

void SimplePieceTable::ToggleFieldCodes(Field& field) {
  AddAndRedo(*this, std::make_unique<ToggleFieldCodesHistoryItem>(this, field.Index()));
}

void SimplePieceTable::ToggleFieldLocked(Field& field) {
  AddAndRedo(*this, std::make_unique<ToggleFieldLockedHistoryItem>(this, field.Index()));
}

void SimplePieceTable::ToggleAllFieldCodes(bool show_codes) {
  SimpleDocumentModel& model = *DocumentModel();
  DocumentModelUpdateScope update(model);
  for (int32_t i = 0; i < fields_->Count(); ++i) {
    Field& field = *fields_->GetItem(i);
    if (field.IsCodeView() != show_codes) ToggleFieldCodes(field);
  }
}

bool SimplePieceTable::IsHyperlinkField(const Field& field) const {
  return hyperlink_infos_->IsHyperlink(field.Index());
}

const HyperlinkInfo& SimplePieceTable::GetHyperlinkInfo(const Field& field) const {
  const HyperlinkInfo* info = hyperlink_infos_->TryGetHyperlinkInfo(field.Index());
  return info ? *info : HyperlinkInfo::Empty();
}

Field* SimplePieceTable::GetHyperlinkField(int32_t run_index) const {
  Field* field = FindFieldByRunIndex(run_index);
  return field && IsHyperlinkField(*field) ? field : nullptr;
}

std::vector<Field*> SimplePieceTable::GetHyperlinkFields(int32_t start_run_index,
                                                         int32_t end_run_index) const {
  std::vector<Field*> result;
  auto is_hyperlink = [this](const Field& field) { return IsHyperlinkField(field); };
  int32_t first = FindFieldIndexByRunIndex(start_run_index, is_hyperlink);
  if (first < 0) first = ~first;
  if (first >= fields_->Count()) return result;
  int32_t last = FindFieldIndexByRunIndex(end_run_index, is_hyperlink);
  if (last < 0) last = ~last - 1;
  for (int32_t i = first; i <= std::min(last, fields_->Count() - 1); ++i) {
    Field* field = fields_->GetItem(i);
    if (IsHyperlinkField(*field)) result.push_back(field);
  }
  return result;
}

const HyperlinkInfo& SimplePieceTable::InsertHyperlinkInfo(int32_t field_index,
                                                           const HyperlinkInfo& info) {
  AddAndRedo(*this, std::make_unique<InsertHyperlinkInfoHistoryItem>(this, field_index, info));
  return hyperlink_infos_->GetItem(field_index);
}

void SimplePieceTable::RemoveHyperlinkInfo(int32_t field_index) {
  AddAndRedo(*this, std::make_unique<DeleteHyperlinkInfoHistoryItem>(this, field_index));
}

void SimplePieceTable::ReplaceHyperlinkInfo(int32_t field_index, const HyperlinkInfo& new_info) {
  AddAndRedo(*this, std::make_unique<ReplaceHyperlinkInfoHistoryItem>(this, field_index, new_info));
}

}  // namespace qw
