// Fields of a story and the collection that keeps them.
//
// A field is a stretch of runs: its code runs from the code start mark "{" to the code end mark
// "}", and its result runs from the run after the code end to the result end mark U+203A. In one
// story:
//  - Code.End + 1 == Result.Start, and FirstRunIndex (Code.Start) <= LastRunIndex (Result.End);
//  - two fields never overlap partly: one lies strictly inside the other, or they are disjoint;
//  - the collection is ordered by LastRunIndex, so a nested field comes before the field that
//    holds it and the last field is always a top-level one;
//  - Parent is the innermost field that holds a field strictly, null at the top level;
//  - Index is the field's place in the collection, -1 outside any collection.
// Indexes handed to the collection come from files too: out of range they raise the internal
// error instead of reaching past the list.
#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "base/enum_set.h"
#include "model/story/field_run_shifts.h"

namespace qw {

class Field;
class FieldCollectionBase;
class SimpleDocumentModel;
class SimplePieceTable;

enum class FieldResultOption : uint8_t {
  MergeFormat,
  CharFormat,
  MailMergeField,
  KeepOldResult,
  HyperlinkField,
  DoNotApplyFieldCodeFormatting,
  SuppressUpdateInnerCodeFields,
  SuppressMergeUseFirstParagraphStyle,
};
using FieldResultOptions = EnumSet<FieldResultOption>;

enum class UpdateFieldOperationType : uint8_t {
  Load,
  Copy,
  Normal,
  PasteFromIE,
  CreateModelForExport
};
using UpdateFieldOperationTypes = EnumSet<UpdateFieldOperationType>;

enum class MailMergeDataMode : uint8_t { None, ViewMergedData, FinalMerging };

// A closed range of run indexes; -1/-1 until set.
class FieldRunInterval {
 public:
  FieldRunInterval() = default;
  // A start below 0 raises the argument error for "start", an end below it for "end".
  FieldRunInterval(int32_t start, int32_t end) { SetInterval(start, end); }

  int32_t Start() const { return start_; }
  int32_t End() const { return end_; }
  bool Contains(int32_t run_index) const { return start_ <= run_index && run_index <= end_; }
  bool Contains(const Field& field) const;
  // The plain texts of the runs Start..End, in order.
  std::u16string GetText(const SimplePieceTable& piece_table) const;

  void SetInterval(int32_t start, int32_t end);
  // Moves only the end; an end before the start raises the argument error for "offset".
  void ShiftEndRunIndex(int32_t offset);
  // Moves both ends; a start below 0 raises the argument error for "offset".
  void ShiftRunIndex(int32_t offset);
  void CopyFrom(const FieldRunInterval& source) { *this = source; }

  friend bool operator==(const FieldRunInterval&, const FieldRunInterval&) = default;

 private:
  friend class Field;
  int32_t start_ = -1;
  int32_t end_ = -1;
};

class CustomDocumentModel;

// What calculating a field gives: nothing, a text, a number, a date-time (as the day count of
// the OLE date) or a whole document to insert as the result, which the value owns.
class CalculatedFieldValue {
 public:
  struct DateTimeValue {
    double days = 0;
    friend bool operator==(const DateTimeValue&, const DateTimeValue&) = default;
  };
  using RawValue = std::variant<std::monostate, std::u16string, double, DateTimeValue,
                                std::unique_ptr<CustomDocumentModel>>;

  CalculatedFieldValue();
  explicit CalculatedFieldValue(RawValue raw_value, FieldResultOptions options = {});
  ~CalculatedFieldValue();
  CalculatedFieldValue(CalculatedFieldValue&&) noexcept;
  CalculatedFieldValue& operator=(CalculatedFieldValue&&) noexcept;

  // The two shared values with nothing in them; IsNull and IsInvalid compare identity.
  static const CalculatedFieldValue& Null();
  static const CalculatedFieldValue& Invalid();
  bool IsNull() const { return this == &Null(); }
  bool IsInvalid() const { return this == &Invalid(); }

  const RawValue& GetRawValue() const { return raw_value_; }
  // Text and DocumentModel follow the value; ConvertedToString becomes true once Text is not
  // empty and is never reset here.
  void SetRawValue(RawValue value);
  void SetValueConvertedToString(std::u16string value);
  CalculatedFieldValue& AddOptions(FieldResultOptions options);

  const std::u16string& Text() const { return text_; }
  CustomDocumentModel* DocumentModel() const;
  FieldResultOptions Options() const { return options_; }
  bool ConvertedToString() const { return converted_to_string_; }
  void SetConvertedToString(bool value) { converted_to_string_ = value; }
  bool IsDateTimeValue() const { return std::holds_alternative<DateTimeValue>(raw_value_); }
  bool IsDocumentModelValue() const;

 private:
  bool converted_to_string_ = false;
  FieldResultOptions options_;
  RawValue raw_value_;
  std::u16string text_;
};

// A field kind that can compute its result; the field services implement it.
class CustomCalculatedField {
 public:
  virtual ~CustomCalculatedField() = default;
  virtual CalculatedFieldValue Update(SimplePieceTable& source_piece_table,
                                      MailMergeDataMode mail_merge_data_mode,
                                      Field& document_field) = 0;
  virtual UpdateFieldOperationTypes GetAllowedUpdateFieldTypes() const {
    return {UpdateFieldOperationType::Normal};
  }
};

class Field {
 public:
  explicit Field(SimplePieceTable* piece_table) : piece_table_(piece_table) {}
  ~Field();
  Field(const Field&) = delete;
  Field& operator=(const Field&) = delete;

  SimplePieceTable* PieceTable() const { return piece_table_; }
  SimpleDocumentModel* DocumentModel() const;

  // In a collection the run indexes take the shifts they owe before they are handed out.
  FieldRunInterval& Code() {
    Sync();
    return code_;
  }
  const FieldRunInterval& Code() const {
    Sync();
    return code_;
  }
  FieldRunInterval& Result() {
    Sync();
    return result_;
  }
  const FieldRunInterval& Result() const {
    Sync();
    return result_;
  }
  int32_t FirstRunIndex() const { return Code().Start(); }
  int32_t LastRunIndex() const { return Result().End(); }

  // The code is shown instead of the result.
  bool IsCodeView() const { return is_code_view_; }
  void SetIsCodeView(bool value) { is_code_view_ = value; }
  // A locked field is not updated.
  bool Locked() const { return locked_; }
  void SetLocked(bool value) { locked_ = value; }
  bool HideByParent() const { return hide_by_parent_; }
  void SetHideByParent(bool value) { hide_by_parent_ = value; }

  Field* Parent() const { return parent_; }
  Field* GetParent() const { return parent_; }
  void SetParent(Field* value) { parent_ = value; }
  // In a collection, the place it has now (the collection numbers its fields on demand).
  int32_t Index() const;
  void SetIndex(int32_t value) { index_ = value; }

  bool DisableUpdate() const { return disable_update_; }
  // In a collection the change is one undoable step of the model's history.
  void SetDisableUpdate(bool value);
  void ToggleDisableUpdate() { disable_update_ = !disable_update_; }

  CustomCalculatedField* PreparedCalculatedField() const {
    return prepared_calculated_field_.get();
  }
  void SetPreparedCalculatedField(std::unique_ptr<CustomCalculatedField> value);
  // Hands the prepared object over to its calculation; the field refers to it no more.
  std::unique_ptr<CustomCalculatedField> TakePreparedCalculatedField() {
    return std::move(prepared_calculated_field_);
  }

  // Strictly: a field that shares its first or last run with this one is not inside it.
  bool ContainsField(const Field& field) const;
  bool Inside(const Field& field) const { return field.ContainsField(*this); }
  // The characters of the result without its end mark.
  int32_t GetResultLength(const SimplePieceTable& piece_table) const;
  const Field& GetTopLevelParent() const;

  // A copy outside any collection: intervals, flags, DisableUpdate and HideByParent.
  std::unique_ptr<Field> Clone() const { return CloneToNewPieceTable(piece_table_); }
  std::unique_ptr<Field> CloneToNewPieceTable(SimplePieceTable* piece_table) const;
  void CopyFrom(const Field& source);

 private:
  friend class FieldCollectionBase;
  void Sync() const {
    if (shifts_ && synced_ != shifts_->Sequence()) SettleRunIndexes();
  }
  void SettleRunIndexes() const;
  // The collection's shifts now reach the field; the indexes it holds are current.
  void AttachShifts(FieldRunShifts* shifts);
  // Debug builds walk every field on every shift, as the fields were moved before their shifts
  // were kept, and check what a read settles against it.
  void WalkRunIndexes(int32_t run_index, int32_t delta);

  SimplePieceTable* piece_table_;  // not owned
  // Both sets of run indexes as of `synced_` steps of `shifts_` (the collection's, not owned).
  mutable FieldRunInterval code_;
  mutable FieldRunInterval result_;
  FieldRunShifts* shifts_ = nullptr;
  const FieldCollectionBase* collection_ = nullptr;  // not owned: the one holding the field
  mutable uint64_t synced_ = 0;
  std::array<int32_t, 4> walked_ = {-1, -1, -1, -1};
  bool is_code_view_ = false;
  bool locked_ = false;
  bool disable_update_ = false;
  bool hide_by_parent_ = false;
  Field* parent_ = nullptr;  // not owned; the innermost field around this one
  mutable int32_t index_ = -1;
  std::unique_ptr<CustomCalculatedField> prepared_calculated_field_;
};

// Fields that are referred to, not owned.
using FieldList = std::vector<Field*>;

// The fields of one story, in the order stated at the top of this file; it owns them.
class FieldCollectionBase {
 public:
  FieldCollectionBase() = default;
  virtual ~FieldCollectionBase() = default;
  FieldCollectionBase(const FieldCollectionBase&) = delete;
  FieldCollectionBase& operator=(const FieldCollectionBase&) = delete;

  int32_t Count() const { return static_cast<int32_t>(fields_.size()); }
  Field* First() const { return fields_.empty() ? nullptr : fields_.front().get(); }
  Field* Last() const { return fields_.empty() ? nullptr : fields_.back().get(); }
  // Each index is checked: outside the collection it raises the internal error.
  Field* GetItem(int32_t index) const;
  Field* operator[](int32_t index) const { return GetItem(index); }

  void Add(std::unique_ptr<Field> field);
  void Insert(int32_t index, std::unique_ptr<Field> field);
  void RemoveAt(int32_t index) { ExtractAt(index); }
  std::unique_ptr<Field> ExtractAt(int32_t index);
  // Frees the field it replaces.
  void SetItem(int32_t index, std::unique_ptr<Field> value);
  void Clear();
  bool Remove(const Field* field);
  std::unique_ptr<Field> Extract(const Field* field);
  bool Contains(const Field* field) const { return IndexOf(field) >= 0; }
  int32_t IndexOf(const Field* field) const;
  void ForEach(const std::function<void(Field&)>& action) const;
  // The top-level field that holds the field at `index`, or that field itself.
  int32_t LookupParentFieldIndex(int32_t index) const;

  // Sequence numbering keeps counters per collection; they go whenever the fields change.
  virtual void ClearCounters() {}
  // A change at `index` leaves the numbers counted for the fields before it as they are.
  virtual void ClearCountersFrom(int32_t index) { (void)index; }

  // A run was inserted (1) or removed (-1) at `run_index`: every field run index at or past it
  // moves, except the start of a result that the run joins at its start. Each field takes the
  // shift when it is next read.
  void ShiftRunIndexes(int32_t run_index, int32_t delta);

  // Debug builds check the lazy shifts against a walk over every field at every shift, and the
  // story's field lookups against a scan. Both cost a pass over the fields per edit: past this
  // many fields they would make splitting a long story's runs quadratic, so a collection that
  // grows beyond it checks no more (the small stories of the tests keep checking).
  static constexpr int32_t kMaxCheckedFields = 64;
  bool ChecksByWalking() const { return checks_by_walking_; }

 private:
  friend class Field;
  void CheckIndex(int32_t index, int32_t limit) const;
  void Attach(Field& field) {
    field.AttachShifts(&shifts_);
    field.collection_ = this;
  }
  // A field inserted or taken out at `index` moves every field after it: they are numbered again
  // when one of them is next asked for its index, so that adding fields from the end back costs
  // no walk over the fields after each one.
  void RenumberFrom(int32_t index) { renumber_from_ = std::min(renumber_from_, index); }
  // Every field from `renumber_from_` on holds an index at least that large; the ones before it
  // hold their place.
  void Renumber() const;

  // Before the fields, which refer to it.
  FieldRunShifts shifts_;
  // A deque: a field added before all others (fields added from the end back) goes in without
  // moving the rest.
  std::deque<std::unique_ptr<Field>> fields_;
  mutable int32_t renumber_from_ = INT32_MAX;
  bool checks_by_walking_ = true;
};

inline int32_t Field::Index() const {
  if (collection_ && index_ >= collection_->renumber_from_) collection_->Renumber();
  return index_;
}

// Keeps the numbers of a story's sequence fields; the field types supply it.
class SequentialFieldCustomManager {
 public:
  virtual ~SequentialFieldCustomManager() = default;
  virtual void ClearCounters() = 0;
  // Forgets the numbers of the fields at `index` and after it.
  virtual void ClearCountersFrom(int32_t index) = 0;
};

class FieldCollection : public FieldCollectionBase {
 public:
  SequentialFieldCustomManager* SequentialFieldManager() const { return manager_.get(); }
  void SetSequentialFieldManager(std::unique_ptr<SequentialFieldCustomManager> manager) {
    manager_ = std::move(manager);
  }
  void ClearCounters() override {
    if (manager_) manager_->ClearCounters();
  }
  void ClearCountersFrom(int32_t index) override {
    if (manager_) manager_->ClearCountersFrom(index);
  }

 private:
  std::unique_ptr<SequentialFieldCustomManager> manager_;
};

}  // namespace qw
