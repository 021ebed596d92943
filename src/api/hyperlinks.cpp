/*
 * Presents a story's hyperlinks as objects over the fields that carry them. The model keeps a
 * hyperlink's properties in HyperlinkInfos under the index of its field, and an object stores that
 * index and checks it on each access. Property writes change a copy of the info and have the
 * field's code rewritten from it. The collection translates a position among the hyperlinks into a
 * field index and keeps its objects in slots by field, while range queries build separate objects.
 * Creation orders and limits the span, then finds the new hyperlink by where its field starts.
 */
#include "api/hyperlinks.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "api/api_errors.h"
#include "api/native_sub_document.h"
#include "base/exception.h"
#include "formats/core/internal_api.h"
#include "model/document/piece_table.h"
#include "model/editing/field_hyperlink_operations.h"
#include "model/story/field.h"
#include "model/story/field_hyperlink_info.h"

namespace qw {
namespace {

constexpr std::u16string_view kDeletedHyperlink = u"Error: using deleted hyperlink";

// Holds a fixed list taken when the range was asked; the items still check their field on each
// use.
class NativeReadOnlyHyperlinkCollection final : public IRichEditReadOnlyHyperlinkCollection {
 public:
  explicit NativeReadOnlyHyperlinkCollection(std::vector<HyperlinkPtr> items)
      : items_(std::move(items)) {}
  int32_t Count() const override { return static_cast<int32_t>(items_.size()); }
  HyperlinkPtr GetItem(int32_t index) const override {
    if (index < 0 || index >= Count()) ThrowArgumentOutOfRange();
    return items_[static_cast<size_t>(index)];
  }

 private:
  std::vector<HyperlinkPtr> items_;
};

}  // namespace

// --- the hyperlink ---

NativeSubDocument& NativeHyperlink::Document() const {
  const std::shared_ptr<NativeSubDocument> document = document_.lock();
  if (!document || !document->IsValid()) ThrowInvalidOperationException(kDeletedHyperlink);
  return *document;
}

Field& NativeHyperlink::InnerField() const {
  if (!is_valid_) ThrowInvalidOperationException(kDeletedHyperlink);
  qw::PieceTable& story = Document().PieceTable();
  // The index is bounded before HyperlinkInfos is asked about it. Unlike NativeField there is no
  // search by address: a field at this index without hyperlink info counts as a deleted hyperlink.
  if (field_index_ < 0 || field_index_ >= story.Fields().Count() ||
      !story.HyperlinkInfos().IsHyperlink(field_index_))
    ThrowInvalidOperationException(kDeletedHyperlink);
  return *story.Fields()[field_index_];
}

const HyperlinkInfo& NativeHyperlink::Info() const {
  // Called only for its checks, so that a deleted hyperlink raises its own error before the info
  // is looked up. The getters below return copies of what the info holds, not references into it.
  InnerField();
  return Document().PieceTable().HyperlinkInfos().GetItem(field_index_);
}

std::u16string NativeHyperlink::Anchor() const { return Info().anchor; }
std::u16string NativeHyperlink::NavigateUri() const { return Info().navigate_uri; }
std::u16string NativeHyperlink::Target() const { return Info().target; }
std::u16string NativeHyperlink::ToolTip() const { return Info().tool_tip; }
bool NativeHyperlink::Visited() const { return Info().visited; }

// Covers the whole field, marks included, from the start of its first run to the end of its last.
DocumentRangePtr NativeHyperlink::Range() const {
  const Field& field = InnerField();
  NativeSubDocument& document = Document();
  qw::PieceTable& story = document.PieceTable();
  return std::make_shared<NativeDocumentRange>(
      document.shared_from_this(),
      DocumentModelPosition::FromRunStart(&story, field.FirstRunIndex()),
      DocumentModelPosition::FromRunEnd(&story, field.LastRunIndex()));
}

template <typename F>
void NativeHyperlink::Modify(F&& change) {
  Field& field = InnerField();
  // The change is made on a clone, so the info held by the story stays as it was until
  // ModifyHyperlinkCode receives the new one. The clone also carries the other properties along:
  // SetTarget leaves the anchor, address, tip and visited state as they were.
  std::unique_ptr<HyperlinkInfo> info = Info().Clone();
  change(*info);
  FieldHyperlinkOperations(Document().PieceTable()).ModifyHyperlinkCode(field, *info);
}

void NativeHyperlink::SetAnchor(std::u16string_view value) {
  Modify([&](HyperlinkInfo& info) { info.anchor = value; });
}
void NativeHyperlink::SetNavigateUri(std::u16string_view value) {
  Modify([&](HyperlinkInfo& info) { info.navigate_uri = value; });
}
void NativeHyperlink::SetTarget(std::u16string_view value) {
  Modify([&](HyperlinkInfo& info) { info.target = value; });
}
void NativeHyperlink::SetToolTip(std::u16string_view value) {
  Modify([&](HyperlinkInfo& info) { info.tool_tip = value; });
}
// Like the other setters, goes through the code rewrite even when the value is the current one.
void NativeHyperlink::SetVisited(bool value) {
  Modify([&](HyperlinkInfo& info) { info.visited = value; });
}

// --- the story's collection ---

NativeHyperlinkCollection::NativeHyperlinkCollection(NativeSubDocument& document)
    : fields_(document) {}

NativeHyperlinkCollection::~NativeHyperlinkCollection() = default;

void NativeHyperlinkCollection::Detach() { fields_.Detach(); }

// Slots are counted by field, not by hyperlink: five fields with hyperlinks at 1 and 3 need five
// slots, of which only those two get filled. The index is not checked here, so it must be one of
// the story's fields.
HyperlinkPtr NativeHyperlinkCollection::AtField(int32_t field_index) const {
  NativeSubDocument& document = Doc();
  // The slots follow the notifications; a story that changed without them is read afresh.
  if (fields_.Slots().Count() != document.PieceTable().Fields().Count()) {
    // Objects already handed out are made invalid before the slots are emptied, so they raise
    // instead of reading whatever field now has their index.
    fields_.Slots().InvalidateAll();
    fields_.Slots().Reset(document.PieceTable().Fields().Count());
  }
  auto& slot = fields_.Slots()[field_index];
  if (!slot) slot = std::make_shared<NativeHyperlink>(document.shared_from_this(), field_index);
  return slot;
}

int32_t NativeHyperlinkCollection::Count() const {
  return static_cast<int32_t>(Doc().PieceTable().HyperlinkInfos().Keys().size());
}

HyperlinkPtr NativeHyperlinkCollection::GetItem(int32_t index) const {
  // The index counts hyperlinks and the keys are field indexes: if Keys() gives 1 and 3, item 1 is
  // the hyperlink at field 3.
  const std::vector<int32_t> keys = Doc().PieceTable().HyperlinkInfos().Keys();
  if (index < 0 || index >= static_cast<int32_t>(keys.size())) ThrowArgumentOutOfRange();
  return AtField(keys[static_cast<size_t>(index)]);
}

std::shared_ptr<IRichEditReadOnlyHyperlinkCollection> NativeHyperlinkCollection::Get(
    const DocumentRangePtr& range) const {
  NativeSubDocument& document = Doc();
  if (!range) ThrowInvalidOperationException(kOtherDocumentMessage);
  document.CheckDocumentRange(*range);
  std::vector<HyperlinkPtr> found;
  for (const int32_t key : document.PieceTable().HyperlinkInfos().Keys()) {
    // A key with no field behind it is passed over; Range() below would raise for it and lose the
    // whole result.
    if (key >= document.PieceTable().Fields().Count()) continue;
    auto hyperlink = std::make_shared<NativeHyperlink>(document.shared_from_this(), key);
    // Only the start has to lie in the range, unlike the field query, which needs both ends. A
    // hyperlink over 10 to 30 is found by the range 5 to 15 but not by 15 to 40.
    if (range->Contains(*hyperlink->Range()->Start())) found.push_back(std::move(hyperlink));
  }
  return std::make_shared<NativeReadOnlyHyperlinkCollection>(std::move(found));
}

bool NativeHyperlinkCollection::FindByFieldIndex(int32_t field_index,
                                                 HyperlinkPtr& hyperlink) const {
  // Cleared first, so a false return leaves null and not the caller's earlier object.
  hyperlink = nullptr;
  const qw::PieceTable& story = Doc().PieceTable();
  if (field_index < 0 || field_index >= story.Fields().Count() ||
      !story.HyperlinkInfos().IsHyperlink(field_index))
    return false;
  hyperlink = AtField(field_index);
  return true;
}

HyperlinkPtr NativeHyperlinkCollection::CreateHyperlink(const DocumentPositionPtr& start,
                                                        int32_t length) {
  NativeSubDocument& document = Doc();
  if (!start) ThrowInvalidOperationException(kOtherDocumentMessage);
  document.CheckDocumentPosition(*start);
  // The length may be negative, which makes the span run back from the start; the core puts the
  // ends in order.
  return CreateHyperlinkCore(start->ToInt(), length);
}

HyperlinkPtr NativeHyperlinkCollection::CreateHyperlink(const DocumentRangePtr& range) {
  NativeSubDocument& document = Doc();
  if (!range) ThrowInvalidOperationException(kOtherDocumentMessage);
  document.CheckDocumentRange(*range);
  const auto& native = NativeSubDocument::AsNativeRange(*range);
  return CreateHyperlinkCore(native.NormalizedStart()->ToInt(), range->Length());
}

HyperlinkPtr NativeHyperlinkCollection::CreateHyperlinkCore(int32_t start, int32_t length) {
  NativeSubDocument& document = Doc();
  // Refused as ranges and deletions refuse them: a span whose end no position can name, or one
  // that starts before the story.
  const int64_t end = int64_t{start} + length;
  if (end < INT32_MIN || end > INT32_MAX) ThrowArgumentExceptionForIntegerValue(u"length", length);
  // A start of 20 with length -5 becomes 15 to 20. A start of 3 with length -5 gives a low end of
  // -2, which is refused below.
  const int32_t low = std::min(start, static_cast<int32_t>(end));
  const int32_t high = std::max(start, static_cast<int32_t>(end));
  if (low < 0) ThrowArgumentExceptionForIntegerValue(u"start", low);
  // Inside the story, before its final mark: the model takes the span as given.
  const int32_t last = document.PieceTable().DocumentEndLogPosition();
  // Only the upper bound is needed, as low is not negative here. With last at 50, a span of 60 to
  // 70 becomes an empty one at 50.
  const int32_t from = std::min(low, last);
  const int32_t to = std::min(high, last);
  qw::PieceTable& story = document.PieceTable();
  const std::vector<int32_t> before = story.HyperlinkInfos().Keys();
  // The new hyperlink begins with a default info; its properties are filled in afterwards through
  // the setters of the returned object.
  FieldHyperlinkOperations(story).CreateHyperlink(from, to - from, HyperlinkInfo());
  // The new one is the hyperlink whose field starts where the span did.
  for (const int32_t key : story.HyperlinkInfos().Keys()) {
    if (key >= story.Fields().Count()) continue;
    const Field& field = *story.Fields()[key];
    // Compared with the clamped from, not the caller's start, since that is where the model was
    // told to put the hyperlink. If no field starts there, the result is null.
    if (DocumentModelPosition::FromRunStart(&story, field.FirstRunIndex()).LogPosition() == from)
      return AtField(key);
  }
  return nullptr;
}

void NativeHyperlinkCollection::RemoveHyperlink(const HyperlinkPtr& hyperlink) {
  NativeSubDocument& document = Doc();
  // The cast gives null both for a null pointer and for an object of another implementation, so
  // one test refuses both.
  auto* native = dynamic_cast<NativeHyperlink*>(hyperlink.get());
  if (native == nullptr) ThrowInvalidOperationException(kOtherDocumentMessage);
  // Raises for a hyperlink that is already deleted, before the check that it belongs to this
  // story.
  Field& field = native->InnerField();
  if (&native->Document() != &document) ThrowInvalidOperationException(kOtherDocumentMessage);
  FieldHyperlinkOperations(document.PieceTable()).DeleteHyperlink(field);
  // Done after the deletion, so a deletion that throws leaves the object usable. It also reaches
  // objects made by Get, which are in no slot, and makes a second removal through the same object
  // raise.
  native->Invalidate();
}

}  // namespace qw
