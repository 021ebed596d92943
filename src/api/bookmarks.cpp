/*
 * Hands out shared API objects for a story's bookmarks, each built on first request and kept in a
 * slot at the model's index. Creating and deleting go to the model's marks, and the slots follow
 * through the Inserted and Removed events, so the two index spaces stay aligned. Calls on the
 * story's collection first pass Doc(), which raises once it is detached or its document is no
 * longer valid. Both Get methods return snapshots that share the bookmark objects but do not
 * follow later insertions or removals.
 */
#include "api/bookmarks.h"

#include <algorithm>
#include <utility>

#include "api/api_errors.h"
#include "api/native_document.h"
#include "base/exception.h"
#include "model/document/piece_table.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/simple_document_model.h"

namespace qw {
namespace {

constexpr std::u16string_view kDeletedBookmark = u"Error: using deleted bookmark";
constexpr std::u16string_view kDuplicateName =
    u"Bookmark with that name already exists in the document";
constexpr std::u16string_view kInactiveStory = u"Cannot select a bookmark of inactive SubDocument.";

// Folds only a to z, independent of any locale, so é and É remain different letters.
char16_t FoldAscii(char16_t c) { return c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c; }

// Both names are compared to their full length, so a name never matches one it merely begins.
bool SameName(std::u16string_view a, std::u16string_view b) {
  return std::ranges::equal(a, b,
                            [](char16_t x, char16_t y) { return FoldAscii(x) == FoldAscii(y); });
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Returns a view into the caller's text, which must outlive it. A name made only of blanks comes
// out empty.
std::u16string_view Trimmed(std::u16string_view name) {
  while (!name.empty() && IsBlank(name.front())) name.remove_prefix(1);
  while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
  return name;
}

}  // namespace

// --- the bookmark ---

NativeSubDocument& NativeBookmark::Document() const {
  // The weak pointer lets a bookmark object outlive its sub-document and raise instead of reaching
  // freed memory. The lock ends with this call, so the returned reference does not keep the
  // sub-document alive.
  const std::shared_ptr<NativeSubDocument> document = document_.lock();
  if (!document || !document->IsValid()) ThrowInvalidOperationException(kDeletedBookmark);
  return *document;
}

Bookmark& NativeBookmark::InnerBookmark() const {
  // Both tests must pass before the raw model pointer may be followed: Invalidate clears it when
  // the bookmark goes, and Document() covers a sub-document that is gone or invalid.
  if (bookmark_ == nullptr) ThrowInvalidOperationException(kDeletedBookmark);
  Document();
  return *bookmark_;
}

std::u16string NativeBookmark::Name() const { return InnerBookmark().Name(); }

DocumentRangePtr NativeBookmark::Range() const {
  const Bookmark& bookmark = InnerBookmark();
  NativeSubDocument& document = Document();
  return std::make_shared<NativeDocumentRange>(document.CreatePositionCore(bookmark.Start()),
                                               document.CreatePositionCore(bookmark.End()));
}

// --- snapshots ---

BookmarkPtr NativeReadOnlyBookmarkCollection::GetItem(int32_t index) const {
  if (index < 0 || index >= Count()) ThrowArgumentOutOfRange();
  return items_[static_cast<size_t>(index)];
}

std::shared_ptr<IRichEditReadOnlyBookmarkCollection> NativeReadOnlyBookmarkCollection::Get(
    const DocumentRangePtr& range) {
  // A null range gives an empty snapshot here, whereas the story's collection raises for it.
  std::vector<BookmarkPtr> found;
  if (range) {
    // Only the start counts: a bookmark starting inside the range and ending beyond it is found,
    // one starting before it is not. Range() raises if an item has been deleted since the snapshot
    // was taken.
    for (const BookmarkPtr& bookmark : items_)
      if (range->Contains(*bookmark->Range()->Start())) found.push_back(bookmark);
  }
  return std::make_shared<NativeReadOnlyBookmarkCollection>(std::move(found));
}

// --- the story's collection ---

NativeBookmarkCollection::NativeBookmarkCollection(NativeSubDocument& document)
    : document_(&document) {
  BookmarkCollection& bookmarks = document.PieceTable().Marks().Bookmarks();
  // The events report only later changes, so bookmarks already in the story get their slots here.
  items_.Reset(bookmarks.Count());
  // Both handlers capture this, so their tokens are kept and Detach has to remove them before the
  // collection is destroyed.
  inserted_ = bookmarks.Inserted().Add(
      [this](DocumentIntervalCollection*, const DocumentIntervalEventArgs& args) {
        items_.OnInserted(args.Index());
      });
  removed_ = bookmarks.Removed().Add(
      [this](DocumentIntervalCollection*, const DocumentIntervalEventArgs& args) {
        items_.OnRemoved(args.Index());
      });
}

NativeBookmarkCollection::~NativeBookmarkCollection() { Detach(); }

void NativeBookmarkCollection::Detach() {
  // A second call does nothing, which lets the destructor run after an explicit Detach.
  if (document_ == nullptr) return;
  // A freed story took its handlers with it.
  if (!document_->IsStoryFreed()) {
    BookmarkCollection& bookmarks = document_->PieceTable().Marks().Bookmarks();
    bookmarks.Inserted().Remove(inserted_);
    bookmarks.Removed().Remove(removed_);
  }
  // Callers may still hold these objects through shared pointers, so they are invalidated and not
  // merely released.
  items_.InvalidateAll();
  document_ = nullptr;
}

NativeSubDocument& NativeBookmarkCollection::Doc() const {
  if (document_ == nullptr) ThrowInvalidOperationException(kNotValidMessage);
  document_->CheckValid();
  return *document_;
}

int32_t NativeBookmarkCollection::Count() const {
  Doc();
  return items_.Count();
}

BookmarkPtr NativeBookmarkCollection::GetItem(int32_t index) const {
  NativeSubDocument& document = Doc();
  if (!items_.Contains(index)) ThrowArgumentOutOfRange();
  // The slot is taken by reference, so filling it below stores the object for later calls. Using
  // the same index for the model is right only while the event handlers keep slots and bookmarks
  // in step.
  auto& slot = items_[index];
  if (!slot) {
    Bookmark& bookmark = *document.PieceTable().Marks().Bookmarks().GetItem(index);
    slot = std::make_shared<NativeBookmark>(document.shared_from_this(), bookmark);
  }
  return slot;
}

std::shared_ptr<IRichEditReadOnlyBookmarkCollection> NativeBookmarkCollection::Get(
    const DocumentRangePtr& range) {
  NativeSubDocument& document = Doc();
  if (!range) ThrowInvalidOperationException(kOtherDocumentMessage);
  document.CheckDocumentRange(*range);
  std::vector<BookmarkPtr> found;
  for (int32_t i = 0; i < Count(); ++i) {
    // Going through GetItem fills empty slots on the way and puts the collection's own objects
    // into the snapshot, not copies.
    BookmarkPtr bookmark = GetItem(i);
    if (range->Contains(*bookmark->Range()->Start())) found.push_back(std::move(bookmark));
  }
  return std::make_shared<NativeReadOnlyBookmarkCollection>(std::move(found));
}

BookmarkPtr NativeBookmarkCollection::GetByName(std::u16string_view name) {
  const BookmarkCollection& bookmarks = Doc().PieceTable().Marks().Bookmarks();
  // The scan runs over the model's bookmarks, and only the match goes through GetItem, so no API
  // objects are built for the others.
  for (int32_t i = 0; i < bookmarks.Count(); ++i)
    if (SameName(bookmarks.GetItem(i)->Name(), name)) return GetItem(i);
  return nullptr;
}

BookmarkPtr NativeBookmarkCollection::CreateBookmark(const DocumentRangePtr& range,
                                                     std::u16string_view name) {
  NativeSubDocument& document = Doc();
  if (!range) ThrowInvalidOperationException(kOtherDocumentMessage);
  document.CheckDocumentRange(*range);
  // From the smaller end, so that a range made backward marks the same text.
  const auto& native = NativeSubDocument::AsNativeRange(*range);
  return CreateBookmarkCore(native.NormalizedStart()->ToInt(), range->Length(), name);
}

BookmarkPtr NativeBookmarkCollection::CreateBookmark(const DocumentPositionPtr& start,
                                                     int32_t length, std::u16string_view name) {
  NativeSubDocument& document = Doc();
  if (!start) ThrowInvalidOperationException(kOtherDocumentMessage);
  document.CheckDocumentPosition(*start);
  // A negative length counts back from start: start 10 with length -4 becomes start 6 with length
  // 4.
  if (length < 0) return CreateBookmarkCore(start->ToInt() + length, -length, name);
  return CreateBookmarkCore(start->ToInt(), length, name);
}

BookmarkPtr NativeBookmarkCollection::CreateBookmarkCore(int32_t start, int32_t length,
                                                         std::u16string_view name) {
  NativeSubDocument& document = Doc();
  // The name the bookmark gets is the one tested, in the story it goes to.
  const std::u16string_view trimmed = Trimmed(name);
  PieceTableMarks& marks = document.PieceTable().Marks();
  // Tested before anything is changed, so a refused name leaves the story as it was.
  if (marks.Bookmarks().FindByName(trimmed) != nullptr)
    ThrowInvalidOperationException(kDuplicateName);
  const int32_t from = document.NormalizeLogPosition(start);
  // Each end is normalized separately and the length is taken again from their difference, so it
  // fits the positions really used. The max treats a negative length as an empty bookmark.
  const int32_t end = document.NormalizeLogPosition(start + std::max(length, 0));
  Bookmark* bookmark = marks.CreateBookmark(from, end - from, trimmed);
  if (bookmark == nullptr) return nullptr;
  const int32_t index = marks.Bookmarks().IndexOf(bookmark);
  // GetItem relies on the Inserted handler having added a slot for this index.
  return index < 0 ? nullptr : GetItem(index);
}

const NativeBookmark& NativeBookmarkCollection::Own(const BookmarkPtr& bookmark) const {
  // The cast yields null both for a null pointer and for another implementation of the interface,
  // so one test refuses both.
  const auto* native = dynamic_cast<const NativeBookmark*>(bookmark.get());
  if (native == nullptr) ThrowInvalidOperationException(kOtherDocumentMessage);
  // Called only for its check: a deleted bookmark raises its own error before the sub-documents
  // are compared.
  native->InnerBookmark();
  // Compared by address, so a bookmark from another story of the same document is refused too.
  if (&native->Document() != document_) ThrowInvalidOperationException(kOtherDocumentMessage);
  return *native;
}

void NativeBookmarkCollection::SelectBookmark(const BookmarkPtr& bookmark) {
  NativeSubDocument& document = Doc();
  if (document.SimpleModel().ActivePieceTable() != &document.PieceTable())
    ThrowInvalidOperationException(kInactiveStory);
  const Bookmark& inner = Own(bookmark).InnerBookmark();
  // The selection is set through the main document, even when the bookmark lies in another story.
  NativeDocument* main = document.MainDocument();
  if (main == nullptr) ThrowInvalidOperationException(kNotValidMessage);
  main->SetSelectionCore(inner.Start(), inner.End());
}

void NativeBookmarkCollection::RemoveBookmark(const BookmarkPtr& bookmark) {
  NativeSubDocument& document = Doc();
  const Bookmark& inner = Own(bookmark).InnerBookmark();
  PieceTableMarks& marks = document.PieceTable().Marks();
  // Looked up afresh at each call, because insertions and removals may have shifted the index
  // since the object was handed out.
  const int32_t index = marks.Bookmarks().IndexOf(&inner);
  if (index < 0) ThrowInvalidOperationException(kDeletedBookmark);
  // The slot is not touched here; the Removed handler drops it and invalidates the object.
  marks.DeleteBookmark(index);
}

}  // namespace qw
