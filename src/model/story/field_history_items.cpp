/*
 * Carries out, reverses and repeats changes to a story's field collection and to the hyperlink
 * infos keyed by field index. The field items set parent links as a field enters or leaves the
 * collection, then notify the piece table. Ownership of a field passes between item and
 * collection, while child fields and stored hyperlink infos are only borrowed. Items remember
 * positions rather than searching again, so undos have to run in the reverse order of the redos
 * for those positions to fit.
 */
#include "model/story/field_history_items.h"

#include "base/exception.h"
#include "model/story/field_hyperlink_info.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_piece_table.h"

namespace qw {

namespace {

// Sent after the insert, so field_index already names the new field.
void NotifyFieldInserted(SimplePieceTable& piece_table, int32_t field_index) {
  piece_table.OnFieldInserted({.piece_table = &piece_table, .field_index = field_index});
}

// Sent after the extraction: field_index is where the field was, and may now name its successor or
// lie one past the end.
void NotifyFieldRemoved(SimplePieceTable& piece_table, int32_t field_index) {
  piece_table.OnFieldRemoved({.piece_table = &piece_table, .field_index = field_index});
}

// With three fields, index 2 passes and 3 throws.
void CheckFieldIndex(const SimplePieceTable& piece_table, int32_t field_index) {
  if (field_index < 0 || field_index >= piece_table.Fields().Count()) ThrowInternalException();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// RichEditFieldHistoryItem

void RichEditFieldHistoryItem::AdoptChildren(Field& field) {
  // The list is rebuilt on each call and holds positions as they are while `field` is outside the
  // collection.
  child_field_indices_ = PieceTable()->GetChildFieldIndexes(field);
  FieldCollection& fields = PieceTable()->Fields();
  for (int32_t index : child_field_indices_) {
    Field* child = fields.GetItem(index);
    // Only the outermost inner fields change parent. If B lies in `field` and C lies in B, B moves
    // to `field` and C stays with B.
    if (child->Parent() == field.Parent()) child->SetParent(&field);
  }
}

// Call this with `field` already extracted, so that the recorded positions fit, and with its
// parent still set, as that is what the children receive.
void RichEditFieldHistoryItem::ReleaseChildren(const Field& field) const {
  FieldCollection& fields = PieceTable()->Fields();
  for (int32_t index : child_field_indices_) {
    Field* child = fields.GetItem(index);
    if (child->Parent() == &field) child->SetParent(field.Parent());
  }
}

// ---------------------------------------------------------------------------------------------
// AddFieldHistoryItem

void AddFieldHistoryItem::RedoCore() {
  SimplePieceTable& piece_table = *PieceTable();
  // The marks come from the caller (a reader among them): they must be runs of this story in
  // the order code start < code end < result end.
  if (code_start_run_index_ < 0 || code_end_run_index_ <= code_start_run_index_ ||
      result_end_run_index_ <= code_end_run_index_ ||
      result_end_run_index_ >= piece_table.Runs().Count())
    ThrowInternalException();
  // Each redo makes a new Field because undo destroys the previous one, so a Field pointer must
  // not be kept across an undo.
  auto field = std::make_unique<Field>(&piece_table);
  field->SetIsCodeView(true);
  // With marks at runs 4, 7 and 9, the code covers runs 4 to 7 and the result runs 8 to 9.
  field->Code().SetInterval(code_start_run_index_, code_end_run_index_);
  field->Result().SetInterval(code_end_run_index_ + 1, result_end_run_index_);

  FieldCollection& fields = piece_table.Fields();
  // A result of zero or more is the index of the field that becomes the parent. A negative one is
  // the complement of an insert position: -4 stands for position 3.
  int32_t insert_index = piece_table.GetInsertIndex(*field);
  if (insert_index >= 0) {
    field->SetParent(fields.GetItem(insert_index));
    inserted_field_index_ = insert_index;
  } else {
    inserted_field_index_ = ~insert_index;
    // Starts from the field now at that position and climbs until a field contains the new one.
    // Null means the new field is at top level.
    Field* parent =
        inserted_field_index_ < fields.Count() ? fields.GetItem(inserted_field_index_) : nullptr;
    while (parent && !parent->ContainsField(*field)) parent = parent->Parent();
    field->SetParent(parent);
  }
  // Needs the parent set above, since AdoptChildren picks the fields that share it.
  AdoptChildren(*field);
  // A field is stored after the fields inside it: with inner fields at 2 and 3, it goes to 4.
  if (!ChildFieldIndices().empty()) inserted_field_index_ = ChildFieldIndices().back() + 1;

  field->SetIndex(inserted_field_index_);
  // The run range is read now because the move into the collection leaves `field` null.
  const int32_t first = field->FirstRunIndex();
  const int32_t last = field->LastRunIndex();
  fields.Insert(inserted_field_index_, std::move(field));
  piece_table.ApplyChanges(DocumentModelChangeType::Fields, first, last);
  NotifyFieldInserted(piece_table, inserted_field_index_);
}

void AddFieldHistoryItem::UndoCore() {
  SimplePieceTable& piece_table = *PieceTable();
  // The local owner destroys the field when this method returns, so the children must be released
  // before then or they would keep a dangling parent.
  std::unique_ptr<Field> field = piece_table.Fields().ExtractAt(inserted_field_index_);
  ReleaseChildren(*field);
  piece_table.ApplyChanges(DocumentModelChangeType::Fields, 0, 0);
  NotifyFieldRemoved(piece_table, inserted_field_index_);
}

// ---------------------------------------------------------------------------------------------
// InsertFieldHistoryItem

InsertFieldHistoryItem::~InsertFieldHistoryItem() = default;

void InsertFieldHistoryItem::SetInsertedField(std::unique_ptr<Field> value) {
  // The raw pointer stays good when ownership moves to the collection, so InsertedField() works
  // whether the field is in or out.
  inserted_field_ = value.get();
  owned_field_ = std::move(value);
}

void InsertFieldHistoryItem::Execute() {
  SimplePieceTable& piece_table = *PieceTable();
  // Ownership leaves with the insert below, so a second call without an undo in between throws.
  if (!owned_field_) ThrowInternalException();
  owned_field_->SetIndex(inserted_field_index_);
  piece_table.Fields().Insert(inserted_field_index_, std::move(owned_field_));
  NotifyFieldInserted(piece_table, inserted_field_index_);
}

void InsertFieldHistoryItem::UndoCore() {
  SimplePieceTable& piece_table = *PieceTable();
  // Saved so that a redo can bring back the state the flag had just before the undo.
  disable_update_ = inserted_field_->DisableUpdate();
  owned_field_ = piece_table.Fields().ExtractAt(inserted_field_index_);
  // Has to come before the parent is cleared, or the children would be left without one.
  ReleaseChildren(*owned_field_);
  owned_field_->SetParent(nullptr);
  owned_field_->SetIndex(-1);
  NotifyFieldRemoved(piece_table, inserted_field_index_);
}

void InsertFieldHistoryItem::RedoCore() {
  if (!owned_field_) ThrowInternalException();
  // The parent is searched for again, since a surrounding field may have been rebuilt as a new
  // object in the meantime. The field itself is still out and cannot be found as its own parent.
  owned_field_->SetParent(PieceTable()->FindFieldByRunIndex(owned_field_->FirstRunIndex()));
  AdoptChildren(*owned_field_);
  Execute();
  // The flag is changed by a toggle, so it is compared first; an unconditional toggle would flip a
  // correct value.
  if (inserted_field_->DisableUpdate() != disable_update_) inserted_field_->ToggleDisableUpdate();
}

// ---------------------------------------------------------------------------------------------
// RemoveFieldHistoryItem

RemoveFieldHistoryItem::~RemoveFieldHistoryItem() = default;

void RemoveFieldHistoryItem::RedoCore() {
  SimplePieceTable& piece_table = *PieceTable();
  FieldCollection& fields = piece_table.Fields();
  // Extraction leaves lower positions unchanged, so the scan can start right below the removed
  // index.
  deleted_field_ = fields.ExtractAt(removed_field_index_);
  // The field's descendants lie just before it: they end after it starts.
  for (int32_t i = removed_field_index_ - 1; i >= 0; --i) {
    Field* field = fields.GetItem(i);
    // If the deleted field starts at run 10, a field ending at run 8 stops the scan.
    if (field->LastRunIndex() < deleted_field_->FirstRunIndex()) break;
    // Deeper descendants keep their own parent and are not recorded.
    if (field->Parent() != deleted_field_.get()) continue;
    child_fields_.push_back(field);
    field->SetParent(deleted_field_->Parent());
  }
  piece_table.ApplyChanges(DocumentModelChangeType::Fields, 0, 0);
  NotifyFieldRemoved(piece_table, removed_field_index_);
}

void RemoveFieldHistoryItem::UndoCore() {
  SimplePieceTable& piece_table = *PieceTable();
  // Moving the owner does not move the object, so this pointer is still valid after the insert and
  // the children can point back to it.
  Field* field = deleted_field_.get();
  if (!field) ThrowInternalException();
  field->SetIndex(removed_field_index_);
  piece_table.Fields().Insert(removed_field_index_, std::move(deleted_field_));
  for (Field* child : child_fields_) child->SetParent(field);
  // The next redo appends to this list, so leftovers would be recorded twice.
  child_fields_.clear();
  piece_table.ApplyChanges(DocumentModelChangeType::Fields, field->FirstRunIndex(),
                           field->LastRunIndex());
  NotifyFieldInserted(piece_table, removed_field_index_);
}

// ---------------------------------------------------------------------------------------------
// Items on one field

Field& FieldIndexHistoryItem::TargetField() const {
  // Looked up on each run instead of held as a pointer, because redoing an AddFieldHistoryItem
  // puts a different Field object at the index.
  return *PieceTable()->Fields().GetItem(field_index_);
}

template <bool (Field::*Get)() const, void (Field::*Set)(bool), DocumentModelChangeType kChange>
void FieldFlagToggleHistoryItem<Get, Set, kChange>::RedoCore() {
  // No earlier value is stored: the result depends on the current flag, so redo and undo have to
  // alternate.
  Field& field = TargetField();
  (field.*Set)(!(field.*Get)());
  PieceTable()->ApplyChanges(kChange, field.FirstRunIndex(), field.LastRunIndex());
}

// RedoCore is defined in this source file only, so a new flag item needs an instantiation here as
// well as the extern declaration in the header, or linking fails.
template class FieldFlagToggleHistoryItem<&Field::IsCodeView, &Field::SetIsCodeView,
                                          DocumentModelChangeType::ToggleFieldCodes>;
template class FieldFlagToggleHistoryItem<&Field::Locked, &Field::SetLocked,
                                          DocumentModelChangeType::ToggleFieldLocked>;

// ---------------------------------------------------------------------------------------------
// Hyperlink infos

InsertHyperlinkInfoHistoryItem::InsertHyperlinkInfoHistoryItem(SimplePieceTable* piece_table,
                                                               int32_t field_index,
                                                               const HyperlinkInfo& info)
    : RichEditHistoryItem(piece_table), field_index_(field_index), new_info_(info.Clone()) {}

void InsertHyperlinkInfoHistoryItem::RedoCore() {
  SimplePieceTable& piece_table = *PieceTable();
  // Checked first, so a bad index leaves both the collection and new_info_ untouched.
  CheckFieldIndex(piece_table, field_index_);
  HyperlinkInfoCollection& infos = piece_table.HyperlinkInfos();
  // The first redo hands the clone over and notes its address. Later redos pass that same object
  // by reference, and the collection recognises the address instead of cloning it.
  if (new_info_)
    stored_info_ = &infos.SetItem(field_index_, std::move(new_info_));
  else
    infos.SetItem(field_index_, *stored_info_);
  DocumentModel()->RaiseHyperlinkInfoInserted(&piece_table, field_index_);
}

void InsertHyperlinkInfoHistoryItem::UndoCore() {
  SimplePieceTable& piece_table = *PieceTable();
  // Only the key is dropped here; stored_info_ relies on the collection keeping the info itself
  // for a later redo.
  piece_table.HyperlinkInfos().RemoveKey(field_index_);
  DocumentModel()->RaiseHyperlinkInfoDeleted(&piece_table, field_index_);
}

void DeleteHyperlinkInfoHistoryItem::RedoCore() {
  SimplePieceTable& piece_table = *PieceTable();
  // GetItem throws if the field has no info, before any event goes out.
  deleted_info_ = &piece_table.HyperlinkInfos().GetItem(field_index_);
  // Raised while the key is still present, so a handler can look the info up.
  DocumentModel()->RaiseHyperlinkInfoDeleted(&piece_table, field_index_);
  piece_table.HyperlinkInfos().RemoveKey(field_index_);
}

void DeleteHyperlinkInfoHistoryItem::UndoCore() {
  SimplePieceTable& piece_table = *PieceTable();
  if (!deleted_info_) ThrowInternalException();
  // Points the key back at the kept object, found by its address, so undo makes no copy.
  piece_table.HyperlinkInfos().SetItem(field_index_, *deleted_info_);
  DocumentModel()->RaiseHyperlinkInfoInserted(&piece_table, field_index_);
}

ReplaceHyperlinkInfoHistoryItem::ReplaceHyperlinkInfoHistoryItem(SimplePieceTable* piece_table,
                                                                 int32_t field_index,
                                                                 const HyperlinkInfo& new_info)
    : RichEditHistoryItem(piece_table),
      field_index_(field_index),
      pending_info_(new_info.Clone()) {}

const HyperlinkInfo& ReplaceHyperlinkInfoHistoryItem::NewInfo() const {
  // Until the first redo the item owns the info; afterwards pending_info_ is null and new_info_
  // points into the collection.
  if (pending_info_) return *pending_info_;
  return *new_info_;
}

void ReplaceHyperlinkInfoHistoryItem::RedoCore() {
  HyperlinkInfoCollection& infos = PieceTable()->HyperlinkInfos();
  // Taken before SetItem redirects the key. The collection holds on to the replaced info, so the
  // address stays usable for undo.
  old_info_ = &infos.GetItem(field_index_);
  if (pending_info_)
    new_info_ = &infos.SetItem(field_index_, std::move(pending_info_));
  else
    infos.SetItem(field_index_, *new_info_);
}

void ReplaceHyperlinkInfoHistoryItem::UndoCore() {
  // Null until a redo has run, so an undo without one throws.
  if (!old_info_) ThrowInternalException();
  PieceTable()->HyperlinkInfos().SetItem(field_index_, *old_info_);
}

}  // namespace qw
