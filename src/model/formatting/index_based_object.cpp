/*
 * Moves an object's index from one cached value record to another, at once or when a batch ends.
 * Outside a batch, ChangeIndex filters out equal indices and ChangeIndexCore wraps the move in the
 * begin and end hooks, executing it through a history item or directly. The move itself is
 * SetIndex, which stores the index and then applies the change actions to the affected runs. In a
 * batch, setters write a deferred record instead, and the last end turns that record into an index
 * and feeds it to the same path.
 */
#include "model/formatting/index_based_object.h"

#include "base/exception.h"
#include "model/core/custom_document_model.h"
#include "model/core/custom_piece_table.h"

namespace qw {

void IndexChangedHistoryItemCore::UndoCore() {
  if (IndexBasedObject* object = GetObject())
    object->SetIndex(change_.old_index, change_.change_actions);
}

void IndexChangedHistoryItemCore::RedoCore() {
  if (IndexBasedObject* object = GetObject())
    object->SetIndex(change_.new_index, change_.change_actions);
}

UndoableIndexBasedObject::UndoableIndexBasedObject(CustomPieceTable* document_model_part)
    : document_model_part_(document_model_part) {
  // DocumentModel and ApplyChangeActions use the piece table unchecked, so null must stop here.
  // Derived constructors pass null on for a missing owner and rely on this throw.
  if (!document_model_part_) throw ArgumentException(u"DocumentModelPart");
}

UndoableIndexBasedObject::~UndoableIndexBasedObject() {
  // Undo items hold copies of the shared pointer, so releasing handle_ alone would leave them a
  // dangling address. Writing null into the shared slot reaches all of them.
  if (handle_) *handle_ = nullptr;
}

const IndexBasedObjectHandle& UndoableIndexBasedObject::Handle() const {
  // The slot is made once and then reused, so that the destructor's single write covers each item
  // that was given the handle.
  if (!handle_)
    handle_ = std::make_shared<IndexBasedObject*>(const_cast<UndoableIndexBasedObject*>(this));
  return handle_;
}

CustomDocumentModel* UndoableIndexBasedObject::DocumentModel() const {
  return document_model_part_->DocumentModel();
}

void UndoableIndexBasedObject::SetIndex(int32_t index, DocumentModelChangeActions actions) {
  // An equal index ends here, before hooks and change actions. An item whose old and new index are
  // the same therefore does nothing on undo or redo.
  if (index == index_) return;
  OnIndexChanging();
  // The index is stored before the actions are applied, so code that reads the record while they
  // run sees the new values.
  index_ = index;
  ApplyChangeActions(actions);
  OnIndexChanged();
}

std::unique_ptr<IndexChangedHistoryItemCore>
UndoableIndexBasedObject::CreateIndexChangedHistoryItem(const IndexChange& change) {
  return std::make_unique<IndexChangedHistoryItem>(document_model_part_, Handle(), change);
}

void UndoableIndexBasedObject::ExecuteUnrecordedIndexChange(const IndexChange& change) {
  SetIndex(change.new_index, change.change_actions);
}

void UndoableIndexBasedObject::ApplyChangeActions(DocumentModelChangeActions actions) {
  ObtainAffectedRangeEventArgs args;
  IObtainAffectedRangeListener* listener = GetObtainAffectedRangeListener();
  // The owner is asked directly unless an open batch suppresses that; otherwise the event's
  // handlers may fill in the range.
  if (listener && IsDirectNotificationsAllowed())
    listener->NotifyObtainAffectedRange(args);
  else
    RaiseObtainAffectedRange(args);
  // The range starts as -1, so when nobody fills it in, the index has moved but no actions are
  // applied.
  if (args.start >= 0) document_model_part_->ApplyChangesCore(actions, args.start, args.end);
}

UndoableIndexBasedObject::ObtainAffectedRangeEvent&
UndoableIndexBasedObject::OnObtainAffectedRange() {
  if (!on_obtain_affected_range_)
    on_obtain_affected_range_ = std::make_unique<ObtainAffectedRangeEvent>();
  return *on_obtain_affected_range_;
}

void UndoableIndexBasedObject::RaiseObtainAffectedRange(ObtainAffectedRangeEventArgs& args) {
  // Tests the member instead of calling OnObtainAffectedRange, which would allocate an event for
  // an object without handlers.
  if (on_obtain_affected_range_) on_obtain_affected_range_->Invoke(*this, args);
}

bool UndoableIndexBasedObject::IsDirectNotificationsAllowed() const {
  return !(IsUpdateLocked() && batch_->suppress_direct_notifications > 0);
}

void UndoableIndexBasedObject::NotifyFakeAssign() {
  // In a batch the assignment is only remembered. OnLastEndUpdate replays it if the batch turns
  // out not to move the index.
  if (IsUpdateLocked()) {
    batch_->fake_assign_detected = true;
    return;
  }
  CustomDocumentModel* model = DocumentModel();
  DocumentModelUpdateScope update(*model);
  OnBeginChangeIndex();
  OnEndChangeIndex();
}

bool UndoableIndexBasedObject::ChangeIndex(int32_t new_index, DocumentModelChangeActions actions) {
  // False tells callers that nothing moved; CopyFrom and OnLastEndUpdate use it to decide on
  // NotifyFakeAssign.
  if (new_index == index_) return false;
  ChangeIndexCore(new_index, actions);
  return true;
}

namespace {

// While content is set in bulk (a load), the history keeps nothing for undo: it is replaced as
// loading ends, and until then it only holds each item for the rest of the batch. Of those items
// it answers questions about inserted runs alone, and an index change is executed here and never
// looked at again, so it is applied without being handed to the history.
bool RecordsIndexChanges(const CustomDocumentModel& model) {
  const CustomDocumentModelDeferredChanges* deferred = model.DeferredChanges();
  return model.History().KeepsItems() || !deferred || !deferred->IsSetContentMode();
}

}  // namespace

void UndoableIndexBasedObject::ChangeIndexCore(int32_t new_index,
                                               DocumentModelChangeActions actions) {
  CustomDocumentModel* model = DocumentModel();
  // Declared ahead of the try block so that the scope closes after OnEndChangeIndex, whether the
  // change succeeds or throws.
  DocumentModelUpdateScope update(*model);
  OnBeginChangeIndex();
  try {
    // The old index is captured here because executing the change overwrites index_.
    const IndexChange change{
        .old_index = index_, .new_index = new_index, .change_actions = actions};
    if (RecordsIndexChanges(*model))
      model->AddHistoryItem(CreateIndexChangedHistoryItem(change))->Execute();
    else
      ExecuteUnrecordedIndexChange(change);
  } catch (...) {
    // Keeps the hooks paired: a failed change still gets its end hook before the exception goes on
    // to the caller.
    OnEndChangeIndex();
    throw;
  }
  OnEndChangeIndex();
}

void UndoableIndexBasedObject::CopyFromObject(const UndoableIndexBasedObject& source) {
  // Comparing indices is enough, since a cache holds equal records only once. The same index still
  // counts as an assignment, so the begin and end hooks run.
  if (source.index_ == index_)
    NotifyFakeAssign();
  else
    ChangeIndex(source.index_, GetBatchUpdateChangeActions());
}

void UndoableIndexBasedObject::CopyFromCore(const UndoableIndexBasedObject& source) {
  // Unlike CopyFromObject, an equal index passes silently here, without the begin and end hooks.
  if (source.index_ != index_) SetIndex(source.index_, GetBatchUpdateChangeActions());
}

// ---- batches ----

void UndoableIndexBasedObject::StartBatch(bool init) {
  // Only the outermost begin creates the batch, so a later init argument is ignored. BeginInit
  // followed by BeginUpdate stays an init batch, and the second of the two ends applies it.
  if (!batch_) batch_ = std::make_unique<Batch>(static_cast<IBatchUpdateHandler*>(this), init);
  batch_->helper.BeginUpdate();
}

void UndoableIndexBasedObject::BeginUpdate() { StartBatch(false); }
void UndoableIndexBasedObject::BeginInit() { StartBatch(true); }

void UndoableIndexBasedObject::EndUpdate() {
  if (batch_) batch_->helper.EndUpdate();
}
void UndoableIndexBasedObject::CancelUpdate() {
  if (batch_) batch_->helper.CancelUpdate();
}
// The same call serves both kinds, because the batch itself remembers in is_init how it has to
// finish.
void UndoableIndexBasedObject::EndInit() { EndUpdate(); }
void UndoableIndexBasedObject::CancelInit() { CancelUpdate(); }

void UndoableIndexBasedObject::SuppressDirectNotifications() {
  if (batch_) ++batch_->suppress_direct_notifications;
}
void UndoableIndexBasedObject::ResumeDirectNotifications() {
  // The floor at zero keeps a surplus resume from cancelling a later suppress: resume, then
  // suppress, gives 0 and then 1.
  if (batch_ && batch_->suppress_direct_notifications > 0) --batch_->suppress_direct_notifications;
}
void UndoableIndexBasedObject::SuppressIndexRecalculationOnEndInit() {
  // A count above zero at the last end of an init batch makes it discard the deferred record and
  // keep the old index.
  if (batch_) ++batch_->suppress_index_recalculation;
}
void UndoableIndexBasedObject::ResumeIndexRecalculationOnEndInit() {
  if (batch_ && batch_->suppress_index_recalculation > 0) --batch_->suppress_index_recalculation;
}

void UndoableIndexBasedObject::OnFirstBeginUpdate() { OnBatchStarted(); }

void UndoableIndexBasedObject::OnLastEndUpdate() {
  // With batch_ emptied first, the object is no longer update-locked, so the calls below act at
  // once instead of deferring again. The local keeps the flags readable until the return.
  std::unique_ptr<Batch> batch = std::move(batch_);
  if (batch->is_init) {
    if (batch->suppress_index_recalculation == 0)
      index_ = TakeDeferredItemIndex();
    else
      DropDeferredItem();
    return;
  }
  // If the index was 4 and the deferred record now matches item 9, this makes one change from 4 to
  // 9. If the setters cancelled each other out, the lookup gives 4 again, ChangeIndex returns
  // false, and the hooks run only if a same-value assignment was noted.
  if (!ChangeIndex(TakeDeferredItemIndex(), GetBatchUpdateChangeActions()) &&
      batch->fake_assign_detected)
    NotifyFakeAssign();
}

void UndoableIndexBasedObject::OnLastCancelUpdate() {
  std::unique_ptr<Batch> batch = std::move(batch_);
  // A cancelled init batch applies its values like an ended one; a cancelled update drops them.
  if (batch->is_init && batch->suppress_index_recalculation == 0)
    index_ = TakeDeferredItemIndex();
  else
    DropDeferredItem();
}

}  // namespace qw
