/*
 * Gives API callers live views of a story's fields and turns text into new ones. A field object
 * holds a weak link to its sub-document, the address of the model field and an index hint, and
 * resolves them to the model field on each call before it reads or changes anything. The story's
 * collection fills its slots on demand, so repeated reads give the same object, while range
 * queries and parents build new ones. Creation clamps the span, lets the model make the field and
 * reads the object back through those slots.
 */
#include "api/fields.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "api/api_errors.h"
#include "api/model_update.h"
#include "api/native_sub_document.h"
#include "base/exception.h"
#include "base/finally.h"
#include "formats/core/internal_api.h"
#include "model/core/history.h"
#include "model/document/piece_table.h"
#include "model/fields/field_updater.h"
#include "model/story/field.h"
#include "model/story_fields/piece_table_fields.h"

namespace qw {
namespace {

constexpr std::u16string_view kDeletedField = u"Error: using field paragraph";

// A snapshot of what a range held when it was asked: later edits leave Count as it is, though an
// item whose field has gone raises when used. The shared document_ keeps the sub-document alive
// for Get, while the items refer to it only weakly.
class NativeReadOnlyFieldCollection final : public IRichEditReadOnlyFieldCollection {
 public:
  NativeReadOnlyFieldCollection(std::shared_ptr<NativeSubDocument> document,
                                std::vector<FieldPtr> items)
      : document_(std::move(document)), items_(std::move(items)) {}
  int32_t Count() const override { return static_cast<int32_t>(items_.size()); }
  FieldPtr GetItem(int32_t index) const override {
    if (index < 0 || index >= Count()) ThrowArgumentOutOfRange();
    return items_[static_cast<size_t>(index)];
  }
  std::shared_ptr<IRichEditReadOnlyFieldCollection> Get(
      const DocumentRangePtr& range) const override;

 private:
  std::shared_ptr<NativeSubDocument> document_;
  std::vector<FieldPtr> items_;
};

// New objects over the story's fields that lie wholly inside the range.
std::shared_ptr<IRichEditReadOnlyFieldCollection> FieldsInRange(NativeSubDocument& document,
                                                                const DocumentRangePtr& range) {
  // A result collection can be kept after the document stops being valid and call in here again
  // through its Get, so validity is tested before the story is touched.
  document.CheckValid();
  if (!range) ThrowInvalidOperationException(kOtherDocumentMessage);
  document.CheckDocumentRange(*range);
  const auto& native = NativeSubDocument::AsNativeRange(*range);
  const int32_t from = native.NormalizedStart()->ToInt();
  const int32_t to = native.NormalizedEnd()->ToInt();
  qw::PieceTable& story = document.PieceTable();
  const FieldCollection& fields = story.Fields();
  std::vector<FieldPtr> found;
  for (int32_t i = 0; i < fields.Count(); ++i) {
    const Field& field = *fields[i];
    // Both marks inside: a range that ends on the end mark cuts the field.
    const int32_t start =
        DocumentModelPosition::FromRunStart(&story, field.FirstRunIndex()).LogPosition();
    const int32_t end =
        DocumentModelPosition::FromRunEnd(&story, field.LastRunIndex()).LogPosition();
    // A field over positions 10 to 20, end mark included, is taken by the range 10 to 20 but not
    // by 10 to 19 or 11 to 20. Nested fields are judged on their own, so a range inside an outer
    // field can give just the inner one.
    if (start >= from && end <= to)
      found.push_back(std::make_shared<NativeField>(document.shared_from_this(), field, i));
  }
  return std::make_shared<NativeReadOnlyFieldCollection>(document.shared_from_this(),
                                                         std::move(found));
}

std::shared_ptr<IRichEditReadOnlyFieldCollection> NativeReadOnlyFieldCollection::Get(
    const DocumentRangePtr& range) const {
  // Searches the whole story again, not items_, so the result can hold fields that this collection
  // lacks.
  return FieldsInRange(*document_, range);
}

}  // namespace

// --- the field ---

NativeSubDocument& NativeField::Document() const {
  // The local shared_ptr ends with this call, so the returned reference relies on the sub-document
  // having another owner while the caller uses it.
  const std::shared_ptr<NativeSubDocument> document = document_.lock();
  if (!document || !document->IsValid()) ThrowInvalidOperationException(kDeletedField);
  return *document;
}

Field& NativeField::InnerField() const {
  if (!is_valid_) ThrowInvalidOperationException(kDeletedField);
  const FieldCollection& fields = Document().PieceTable().Fields();
  // The hint is tried first and bounds are tested before indexing, as the story may have lost
  // fields. If a field goes in ahead of field 2, slot 2 holds another address, IndexOf finds 3,
  // and index_ keeps 3 for the next call.
  if (index_ < 0 || index_ >= fields.Count() || fields[index_] != field_) {
    index_ = fields.IndexOf(field_);
    if (index_ < 0) ThrowInvalidOperationException(kDeletedField);
  }
  return *fields[index_];
}

// The end run is exclusive: the range stops where that run starts, so it must be a run of the
// story. With a field's marks at runs 4, 6 and 8, Range asks for 4 to 9, CodeRange for 5 to 6 and
// ResultRange for 7 to 8.
DocumentRangePtr NativeField::RunSpan(int32_t first_run, int32_t end_run) const {
  NativeSubDocument& document = Document();
  qw::PieceTable& story = document.PieceTable();
  return std::make_shared<NativeDocumentRange>(
      document.shared_from_this(), DocumentModelPosition::FromRunStart(&story, first_run),
      DocumentModelPosition::FromRunStart(&story, end_run));
}

DocumentRangePtr NativeField::Range() const {
  const Field& field = InnerField();
  return RunSpan(field.FirstRunIndex(), field.LastRunIndex() + 1);
}

DocumentRangePtr NativeField::CodeRange() const {
  const Field& field = InnerField();
  // Code().Start() is the run of the opening mark, hence the + 1; Code().End() is the run of the
  // mark that closes the code, already left out by the exclusive end.
  return RunSpan(field.Code().Start() + 1, field.Code().End());
}

DocumentRangePtr NativeField::ResultRange() const {
  const Field& field = InnerField();
  return RunSpan(field.Result().Start(), field.Result().End());
}

bool NativeField::ShowCodes() const { return InnerField().IsCodeView(); }
bool NativeField::Locked() const { return InnerField().Locked(); }

void NativeField::SetShowCodes(bool value) {
  Field& field = InnerField();
  // The operation below flips the view and takes no target value, so without this test a write of
  // the current value would reverse it.
  if (field.IsCodeView() == value) return;
  Document().PieceTable().FieldOperations().ToggleFieldCodesFromCommandOrApi(field);
}

void NativeField::SetLocked(bool value) {
  Field& field = InnerField();
  if (field.Locked() == value) return;
  NativeSubDocument& document = Document();
  // Also a flip, guarded by the test above in the same way.
  InUndoStep(document, [&] { document.PieceTable().ToggleFieldLocked(field); });
}

// A field that has gone has no parent to give: its own model object is not read again.
FieldPtr NativeField::Parent() const {
  const Field& field = InnerField();
  const Field* parent = field.Parent();
  if (parent == nullptr) return nullptr;
  NativeSubDocument& document = Document();
  return std::make_shared<NativeField>(document.shared_from_this(), *parent,
                                       document.PieceTable().Fields().IndexOf(parent));
}

void NativeField::Update() {
  Field& field = InnerField();
  FieldUpdater(Document().PieceTable()).UpdateFieldAndNestedFields(field);
}

// --- the story's collection ---

NativeFieldCollection::NativeFieldCollection(NativeSubDocument& document) : fields_(document) {}

NativeFieldCollection::~NativeFieldCollection() = default;

void NativeFieldCollection::Detach() { fields_.Detach(); }

int32_t NativeFieldCollection::Count() const { return Doc().PieceTable().Fields().Count(); }

FieldPtr NativeFieldCollection::GetItem(int32_t index) const {
  NativeSubDocument& document = Doc();
  const FieldCollection& fields = document.PieceTable().Fields();
  if (index < 0 || index >= fields.Count()) ThrowArgumentOutOfRange();
  // The slots follow the notifications; a story that changed without them is read afresh.
  if (fields_.Slots().Count() != fields.Count()) {
    // Old objects are invalidated while the slots still hold them, so that a caller who kept one
    // gets an error; only then are the slots sized anew.
    fields_.Slots().InvalidateAll();
    fields_.Slots().Reset(fields.Count());
  }
  // A reference, so the object made below is stored in the slot and later calls return the same
  // one.
  auto& slot = fields_.Slots()[index];
  if (!slot)
    slot = std::make_shared<NativeField>(document.shared_from_this(), *fields[index], index);
  return slot;
}

std::shared_ptr<IRichEditReadOnlyFieldCollection> NativeFieldCollection::Get(
    const DocumentRangePtr& range) const {
  return FieldsInRange(Doc(), range);
}

FieldPtr NativeFieldCollection::CreateField(const DocumentRangePtr& range) {
  NativeSubDocument& document = Doc();
  if (!range) ThrowInvalidOperationException(kOtherDocumentMessage);
  document.CheckDocumentRange(*range);
  const auto& native = NativeSubDocument::AsNativeRange(*range);
  return CreateFieldCore(native.NormalizedStart()->ToInt(), range->Length());
}

FieldPtr NativeFieldCollection::CreateField(const DocumentPositionPtr& position,
                                            std::u16string_view code) {
  NativeSubDocument& document = Doc();
  if (!position) ThrowInvalidOperationException(kOtherDocumentMessage);
  document.CheckDocumentPosition(*position);
  // The code and its field as one undo step.
  document.BeginUpdate();
  // Declared before the transaction and so destroyed after it: the undo step closes first, then
  // the update ends, also when an exception leaves the function.
  const Finally end_update([&] { document.EndUpdate(); });
  const HistoryTransaction transaction(&document.SimpleModel().History());
  const DocumentRangePtr inserted = document.InsertText(position, code);
  // The inserted range gives the span of the code: four characters put at position 12 lead to
  // CreateFieldCore(12, 4).
  const auto& native = NativeSubDocument::AsNativeRange(*inserted);
  return CreateFieldCore(native.NormalizedStart()->ToInt(), inserted->Length());
}

FieldPtr NativeFieldCollection::CreateFieldCore(int32_t start, int32_t length) {
  qw::PieceTable& story = Doc().PieceTable();
  // Inside the story, before its final mark: the model takes the span as given.
  const int32_t last = story.DocumentEndLogPosition();
  const int32_t from = std::clamp(start, 0, last);
  // With last at 50, a start of 48 and a length of 10 give 48 to 50, two characters. A negative
  // length counts as zero, and from as the lower bound keeps the span from running backwards.
  const int32_t to = std::clamp(start + std::max(length, 0), from, last);
  const Field* field = story.CreateField(from, to - from, false);
  if (field == nullptr) return nullptr;
  // Read back through GetItem, so the caller gets the collection's own object for the new field
  // rather than a second one.
  return GetItem(story.Fields().IndexOf(field));
}

void NativeFieldCollection::Update() {
  NativeSubDocument& document = Doc();
  document.BeginUpdate();
  const Finally end_update([&] { document.EndUpdate(); });
  // The updates of all the fields share one undo step, which closes before end_update ends the
  // model update.
  InUndoStep(document, [&] {
    FieldUpdater(document.PieceTable()).UpdateFields(UpdateFieldOperationType::Normal);
  });
}

}  // namespace qw
