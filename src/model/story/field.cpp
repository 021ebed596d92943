/*
 * Holds a story's fields as run intervals for code and result, and keeps those intervals right
 * while run indexes shift. The collection does not apply a shift to each field at once: it records
 * it in a shared log, and a field catches up from the step it last saw when it is synced. Place
 * numbers are deferred too, from the first changed place onward. A field must therefore be brought
 * up to date before it leaves the collection. Debug code shifts a second set of indexes eagerly
 * and compares the two.
 */
#include "model/story/field.h"

#include <algorithm>

#include "base/exception.h"
#include "model/core/custom_document_model.h"
#include "model/story/field_history_items.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_piece_table.h"
#include "model/story/text_runs.h"

namespace qw {

// ---------------------------------------------------------------------------------------------
// FieldRunInterval

bool FieldRunInterval::Contains(const Field& field) const {
  // Both ends may coincide, unlike in Field::ContainsField, where a field never contains itself.
  return field.FirstRunIndex() >= start_ && field.LastRunIndex() <= end_;
}

std::u16string FieldRunInterval::GetText(const SimplePieceTable& piece_table) const {
  std::u16string result;
  for (int32_t i = start_; i <= end_; ++i) result += piece_table.GetRunPlainText(i);
  return result;
}

void FieldRunInterval::SetInterval(int32_t start, int32_t end) {
  // Both ends are checked before either is stored, so a rejected call leaves the interval as it
  // was. Equal ends are valid and mean one run.
  if (start < 0) ThrowArgumentExceptionForIntegerValue(u"start", start);
  if (end < 0 || end < start) ThrowArgumentExceptionForIntegerValue(u"end", end);
  start_ = start;
  end_ = end;
}

void FieldRunInterval::ShiftEndRunIndex(int32_t offset) {
  // At least one run must remain: for 4..6 an offset of -2 gives 4..4, and -3 is refused.
  if (end_ + offset < start_) ThrowArgumentExceptionForIntegerValue(u"offset", offset);
  end_ += offset;
}

void FieldRunInterval::ShiftRunIndex(int32_t offset) {
  if (start_ + offset < 0) ThrowArgumentExceptionForIntegerValue(u"offset", offset);
  start_ += offset;
  end_ += offset;
}

// ---------------------------------------------------------------------------------------------
// CalculatedFieldValue

CalculatedFieldValue::CalculatedFieldValue() = default;
CalculatedFieldValue::~CalculatedFieldValue() = default;
CalculatedFieldValue::CalculatedFieldValue(CalculatedFieldValue&&) noexcept = default;
CalculatedFieldValue& CalculatedFieldValue::operator=(CalculatedFieldValue&&) noexcept = default;

CalculatedFieldValue::CalculatedFieldValue(RawValue raw_value, FieldResultOptions options)
    : options_(options) {
  SetRawValue(std::move(raw_value));
}

const CalculatedFieldValue& CalculatedFieldValue::Null() {
  static const CalculatedFieldValue kValue;
  return kValue;
}

const CalculatedFieldValue& CalculatedFieldValue::Invalid() {
  static const CalculatedFieldValue kValue;
  return kValue;
}

void CalculatedFieldValue::SetRawValue(RawValue value) {
  raw_value_ = std::move(value);
  const std::u16string* text = std::get_if<std::u16string>(&raw_value_);
  text_ = text ? *text : std::u16string();
  // Set here but not cleared: a later non-string or empty value leaves the mark as it is.
  if (!text_.empty()) converted_to_string_ = true;
}

void CalculatedFieldValue::SetValueConvertedToString(std::u16string value) {
  SetRawValue(std::move(value));
  // Needed for an empty string, which SetRawValue does not mark.
  converted_to_string_ = true;
}

CalculatedFieldValue& CalculatedFieldValue::AddOptions(FieldResultOptions options) {
  options_ |= options;
  return *this;
}

CustomDocumentModel* CalculatedFieldValue::DocumentModel() const {
  const auto* model = std::get_if<std::unique_ptr<CustomDocumentModel>>(&raw_value_);
  return model ? model->get() : nullptr;
}

bool CalculatedFieldValue::IsDocumentModelValue() const { return DocumentModel() != nullptr; }

// ---------------------------------------------------------------------------------------------
// Field

Field::~Field() = default;

SimpleDocumentModel* Field::DocumentModel() const { return piece_table_->DocumentModel(); }

void Field::SetDisableUpdate(bool value) {
  // The change below is a toggle, so a request for the present value has to stop here or it would
  // flip it.
  if (disable_update_ == value) return;
  // A field without a place cannot be named by index in a history item, so it is switched directly
  // and leaves no history.
  if (index_ < 0) {
    ToggleDisableUpdate();
    return;
  }
  SimpleDocumentModel& model = *DocumentModel();
  DocumentModelUpdateScope update(model);
  HistoryItem* item =
      model.AddHistoryItem(std::make_unique<DisableUpdateChangedHistoryItem>(piece_table_, index_));
  item->Execute();
}

void Field::SetPreparedCalculatedField(std::unique_ptr<CustomCalculatedField> value) {
  prepared_calculated_field_ = std::move(value);
}

bool Field::ContainsField(const Field& field) const {
  return FirstRunIndex() < field.FirstRunIndex() && field.LastRunIndex() < LastRunIndex();
}

int32_t Field::GetResultLength(const SimplePieceTable& piece_table) const {
  int32_t length = 0;
  const FieldRunInterval& result = Result();
  // The result's last run is left out: for a result of runs 8..11 the lengths of 8, 9 and 10 are
  // added.
  for (int32_t i = result.Start(); i <= result.End() - 1; ++i)
    length += piece_table.Run(i)->Length();
  return length;
}

const Field& Field::GetTopLevelParent() const {
  const Field* field = this;
  while (field->parent_) field = field->parent_;
  return *field;
}

std::unique_ptr<Field> Field::CloneToNewPieceTable(SimplePieceTable* piece_table) const {
  auto result = std::make_unique<Field>(piece_table);
  result->CopyFrom(*this);
  return result;
}

void Field::CopyFrom(const Field& source) {
  // The indexes written are current: so must the field's own be, or it would shift them again.
  Sync();
  // Parent, place in a collection and prepared calculated field are not copied; the run indexes
  // are taken over unchanged.
  code_ = source.Code();
  result_ = source.Result();
  is_code_view_ = source.is_code_view_;
  locked_ = source.locked_;
  disable_update_ = source.disable_update_;
  hide_by_parent_ = source.hide_by_parent_;
}

void Field::SettleRunIndexes() const {
  code_.start_ = shifts_->Settle(code_.start_, synced_, 0);
  code_.end_ = shifts_->Settle(code_.end_, synced_, 0);
  // The 1 sets the result start apart: a step at that very run widens the result instead of moving
  // it. With code 3..5 and result 6..8, one run added at 6 gives result 6..9, while one added at 5
  // gives code 3..6 and result 7..9.
  result_.start_ = shifts_->Settle(result_.start_, synced_, 1);
  result_.end_ = shifts_->Settle(result_.end_, synced_, 0);
  // Comes last, because all four indexes must be settled from the same earlier step.
  synced_ = shifts_->Sequence();
#ifndef NDEBUG
  if ((!collection_ || collection_->ChecksByWalking()) &&
      walked_ != std::array{code_.start_, code_.end_, result_.start_, result_.end_})
    ThrowInternalException();
#endif
}

void Field::AttachShifts(FieldRunShifts* shifts) {
  shifts_ = shifts;
  // Starting at the current step keeps shifts recorded before the field joined from being applied
  // to it.
  synced_ = shifts ? shifts->Sequence() : 0;
  walked_ = {code_.start_, code_.end_, result_.start_, result_.end_};
}

void Field::WalkRunIndexes(int32_t run_index, int32_t delta) {
  // A field read since the last shift may have been given new indexes by its owner.
  if (synced_ == shifts_->Sequence())
    walked_ = {code_.start_, code_.end_, result_.start_, result_.end_};
  auto& [code_start, code_end, result_start, result_end] = walked_;
  // The order of the cases matters: a field that ends before the step is untouched, a step inside
  // the code moves the result along, and one inside the result moves just its end. Otherwise the
  // whole field moves, as for a step at its first run.
  if (result_end < run_index) return;
  if (code_start < run_index && run_index <= code_end) {
    code_end += delta;
    result_start += delta;
    result_end += delta;
  } else if (result_start <= run_index && run_index <= result_end) {
    result_end += delta;
  } else {
    code_start += delta;
    code_end += delta;
    result_start += delta;
    result_end += delta;
  }
}

// ---------------------------------------------------------------------------------------------
// FieldCollectionBase

void FieldCollectionBase::CheckIndex(int32_t index, int32_t limit) const {
  if (index < 0 || index >= limit) ThrowInternalException();
}

Field* FieldCollectionBase::GetItem(int32_t index) const {
  CheckIndex(index, Count());
  return fields_[static_cast<size_t>(index)].get();
}

void FieldCollectionBase::Add(std::unique_ptr<Field> field) {
  // Every field counted so far comes before the new last one.
  ClearCountersFrom(Count());
  Attach(*field);
  field->index_ = Count();
  fields_.push_back(std::move(field));
}

void FieldCollectionBase::Insert(int32_t index, std::unique_ptr<Field> field) {
  CheckIndex(index, Count() + 1);
  ClearCountersFrom(index);
  Attach(*field);
  field->index_ = index;
  fields_.insert(fields_.begin() + index, std::move(field));
  RenumberFrom(index);
}

void FieldCollectionBase::Renumber() const {
  // renumber_from_ is the first place whose number may be stale; INT32_MAX means none is, and the
  // loop then does nothing.
  for (size_t i = static_cast<size_t>(std::max(renumber_from_, 0)); i < fields_.size(); ++i)
    fields_[i]->index_ = static_cast<int32_t>(i);
  renumber_from_ = INT32_MAX;
}

std::unique_ptr<Field> FieldCollectionBase::ExtractAt(int32_t index) {
  CheckIndex(index, Count());
  ClearCountersFrom(index);
  std::unique_ptr<Field> field = std::move(fields_[static_cast<size_t>(index)]);
  fields_.erase(fields_.begin() + index);
  RenumberFrom(index);
  // Outside the collection the field keeps the place it had and the run indexes it has now.
  field->index_ = index;
  // Must precede detaching, since settling reads the shared log.
  field->Sync();
  field->AttachShifts(nullptr);
  field->collection_ = nullptr;
  return field;
}

void FieldCollectionBase::SetItem(int32_t index, std::unique_ptr<Field> value) {
  CheckIndex(index, Count());
  ClearCountersFrom(index);
  Attach(*value);
  value->index_ = index;
  fields_[static_cast<size_t>(index)] = std::move(value);
}

void FieldCollectionBase::Clear() {
  ClearCounters();
  fields_.clear();
  renumber_from_ = INT32_MAX;
  shifts_.Clear();
  checks_by_walking_ = true;
}

bool FieldCollectionBase::Remove(const Field* field) {
  int32_t index = IndexOf(field);
  if (index < 0) return false;
  RemoveAt(index);
  return true;
}

std::unique_ptr<Field> FieldCollectionBase::Extract(const Field* field) {
  int32_t index = IndexOf(field);
  if (index < 0) return nullptr;
  return ExtractAt(index);
}

int32_t FieldCollectionBase::IndexOf(const Field* field) const {
  auto it = std::find_if(fields_.begin(), fields_.end(),
                         [field](const std::unique_ptr<Field>& f) { return f.get() == field; });
  return it == fields_.end() ? -1 : static_cast<int32_t>(it - fields_.begin());
}

void FieldCollectionBase::ForEach(const std::function<void(Field&)>& action) const {
  // The action must not add or remove fields, which would invalidate the iteration.
  for (const std::unique_ptr<Field>& field : fields_) action(*field);
}

void FieldCollectionBase::ShiftRunIndexes(int32_t run_index, int32_t delta) {
  if (fields_.empty()) return;
  // The log is emptied only after the fields that owe steps are synced, or those steps would be
  // lost to them.
  if (shifts_.ShouldSettleAll(fields_.size())) {
    // Ordered by last run, the fields that end before every step come first and owe nothing.
    const auto first = std::partition_point(fields_.begin(), fields_.end(),
                                            [lowest = shifts_.LowestRun()](const auto& field) {
                                              return field->LastRunIndex() < lowest;
                                            });
    for (auto it = first; it != fields_.end(); ++it) (*it)->Sync();
    shifts_.Clear();
  }
#ifndef NDEBUG
  // Once off, the check stays off until Clear, as the walked indexes have missed steps by then.
  if (checks_by_walking_ && Count() > kMaxCheckedFields) checks_by_walking_ = false;
  if (checks_by_walking_)
    for (const std::unique_ptr<Field>& field : fields_) field->WalkRunIndexes(run_index, delta);
#endif
  // Comes after the settling above, whose Clear would drop this step, and after the walk, which
  // compares each field's step with the sequence as it stood before.
  shifts_.Record(run_index, delta);
}

int32_t FieldCollectionBase::LookupParentFieldIndex(int32_t index) const {
  CheckIndex(index, Count());
  // Children come before the fields that hold them, so the first field from here on without a
  // parent is the top-level one that holds this field.
  for (int32_t i = index; i < Count(); ++i) {
    // The search starts at the field itself, so a top-level field answers its own index.
    if (!fields_[static_cast<size_t>(i)]->Parent()) return i;
  }
  ThrowInternalException();
}

}  // namespace qw
