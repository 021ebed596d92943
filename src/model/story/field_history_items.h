// The undo steps that add, insert, remove and toggle the fields of a story, and that take out or
// replace a hyperlink's info.
//
// Every index given to these items is checked against the story's field collection before
// anything changes (readers build them from file data). A field out of the collection is owned
// by the item that took it out, exactly while it is out.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/core/document_model_change_actions.h"
#include "model/story/field.h"
#include "model/story/run_history_items.h"

namespace qw {

class HyperlinkInfo;

// Remembers which fields a new field took in, to give them back their parent when it goes.
class RichEditFieldHistoryItem : public RichEditHistoryItem {
 public:
  using RichEditHistoryItem::RichEditHistoryItem;
  const std::vector<int32_t>& ChildFieldIndices() const { return child_field_indices_; }

 protected:
  // The fields inside `field` become its children where they were children of its parent.
  void AdoptChildren(Field& field);
  // The children of `field` get its parent back.
  void ReleaseChildren(const Field& field) const;

 private:
  std::vector<int32_t> child_field_indices_;
};

// Makes a field of three mark runs already in the story.
class AddFieldHistoryItem : public RichEditFieldHistoryItem {
 public:
  using RichEditFieldHistoryItem::RichEditFieldHistoryItem;
  int32_t CodeStartRunIndex() const { return code_start_run_index_; }
  void SetCodeStartRunIndex(int32_t value) { code_start_run_index_ = value; }
  int32_t CodeEndRunIndex() const { return code_end_run_index_; }
  void SetCodeEndRunIndex(int32_t value) { code_end_run_index_ = value; }
  int32_t ResultEndRunIndex() const { return result_end_run_index_; }
  void SetResultEndRunIndex(int32_t value) { result_end_run_index_ = value; }
  int32_t InsertedFieldIndex() const { return inserted_field_index_; }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  int32_t code_start_run_index_ = -1;
  int32_t code_end_run_index_ = -1;
  int32_t result_end_run_index_ = -1;
  int32_t inserted_field_index_ = -1;
};

// Puts a field made elsewhere (a copy, a loaded field) into the collection; the caller has set
// its parent for the first Execute.
class InsertFieldHistoryItem : public RichEditFieldHistoryItem {
 public:
  using RichEditFieldHistoryItem::RichEditFieldHistoryItem;
  ~InsertFieldHistoryItem() override;
  Field* InsertedField() const { return inserted_field_; }
  void SetInsertedField(std::unique_ptr<Field> value);
  int32_t InsertedFieldIndex() const { return inserted_field_index_; }
  void SetInsertedFieldIndex(int32_t value) { inserted_field_index_ = value; }
  void Execute() override;

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  Field* inserted_field_ = nullptr;  // in the collection, or owned_field_ while out
  std::unique_ptr<Field> owned_field_;
  int32_t inserted_field_index_ = -1;
  bool disable_update_ = false;
};

class RemoveFieldHistoryItem : public RichEditHistoryItem {
 public:
  using RichEditHistoryItem::RichEditHistoryItem;
  ~RemoveFieldHistoryItem() override;
  int32_t RemovedFieldIndex() const { return removed_field_index_; }
  void SetRemovedFieldIndex(int32_t value) { removed_field_index_ = value; }
  const FieldList& ChildFields() const { return child_fields_; }
  Field* DeletedField() const { return deleted_field_.get(); }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  int32_t removed_field_index_ = -1;
  std::unique_ptr<Field> deleted_field_;  // held while the removal is in effect
  FieldList child_fields_;
};

// The items that change one field in place; the index is checked when they run.
class FieldIndexHistoryItem : public RichEditHistoryItem {
 public:
  FieldIndexHistoryItem(SimplePieceTable* piece_table, int32_t field_index)
      : RichEditHistoryItem(piece_table), field_index_(field_index) {}
  int32_t FieldIndex() const { return field_index_; }

 protected:
  Field& TargetField() const;

 private:
  const int32_t field_index_;
};

// Flips a flag of the field and lays the field's runs out again as a `kChange`; undoing flips it
// back. Neither flag makes the document modified.
template <bool (Field::*Get)() const, void (Field::*Set)(bool), DocumentModelChangeType kChange>
class FieldFlagToggleHistoryItem final : public FieldIndexHistoryItem {
 public:
  using FieldIndexHistoryItem::FieldIndexHistoryItem;
  bool ChangeModified() const override { return false; }

 protected:
  void RedoCore() override;
  void UndoCore() override { RedoCore(); }
};

// Showing codes or results is a view state.
using ToggleFieldCodesHistoryItem =
    FieldFlagToggleHistoryItem<&Field::IsCodeView, &Field::SetIsCodeView,
                               DocumentModelChangeType::ToggleFieldCodes>;
using ToggleFieldLockedHistoryItem =
    FieldFlagToggleHistoryItem<&Field::Locked, &Field::SetLocked,
                               DocumentModelChangeType::ToggleFieldLocked>;
extern template class FieldFlagToggleHistoryItem<&Field::IsCodeView, &Field::SetIsCodeView,
                                                 DocumentModelChangeType::ToggleFieldCodes>;
extern template class FieldFlagToggleHistoryItem<&Field::Locked, &Field::SetLocked,
                                                 DocumentModelChangeType::ToggleFieldLocked>;

class DisableUpdateChangedHistoryItem : public FieldIndexHistoryItem {
 public:
  using FieldIndexHistoryItem::FieldIndexHistoryItem;

 protected:
  void RedoCore() override { TargetField().ToggleDisableUpdate(); }
  void UndoCore() override { RedoCore(); }
};

// Gives a field a hyperlink info; the info is the collection's from the first redo on.
class InsertHyperlinkInfoHistoryItem : public RichEditHistoryItem {
 public:
  InsertHyperlinkInfoHistoryItem(SimplePieceTable* piece_table, int32_t field_index,
                                 const HyperlinkInfo& info);
  int32_t FieldIndex() const { return field_index_; }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  const int32_t field_index_;
  std::unique_ptr<HyperlinkInfo> new_info_;  // until the collection takes it
  const HyperlinkInfo* stored_info_ = nullptr;
};

class DeleteHyperlinkInfoHistoryItem : public RichEditHistoryItem {
 public:
  DeleteHyperlinkInfoHistoryItem(SimplePieceTable* piece_table, int32_t field_index)
      : RichEditHistoryItem(piece_table), field_index_(field_index) {}
  int32_t FieldIndex() const { return field_index_; }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  const int32_t field_index_;
  const HyperlinkInfo* deleted_info_ = nullptr;  // the collection still owns it
};

class ReplaceHyperlinkInfoHistoryItem : public RichEditHistoryItem {
 public:
  ReplaceHyperlinkInfoHistoryItem(SimplePieceTable* piece_table, int32_t field_index,
                                  const HyperlinkInfo& new_info);
  int32_t FieldIndex() const { return field_index_; }
  // The info the field gets; the collection's own from the first redo on.
  const HyperlinkInfo& NewInfo() const;

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  const int32_t field_index_;
  std::unique_ptr<HyperlinkInfo> pending_info_;  // until the collection takes it
  const HyperlinkInfo* new_info_ = nullptr;
  const HyperlinkInfo* old_info_ = nullptr;  // both owned by the collection
};

}  // namespace qw
