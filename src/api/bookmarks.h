// The bookmarks of one story as the document API hands them out: one object per model bookmark,
// kept by the story's collection while the bookmark lives, and the collection that creates,
// selects and removes them.
//
// The collection follows the story's bookmark collection: a bookmark inserted gets a slot, one
// removed has its object invalidated and dropped; an invalid object raises on every member and
// never reaches the model again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "api/document_api.h"
#include "api/object_slots.h"
#include "base/multicast_event.h"

namespace qw {

class Bookmark;
class NativeSubDocument;

class IRichEditBookmark {
 public:
  virtual ~IRichEditBookmark() = default;
  virtual std::u16string Name() const = 0;
  // Start and end as the bookmark stores them.
  virtual DocumentRangePtr Range() const = 0;
};

using BookmarkPtr = std::shared_ptr<IRichEditBookmark>;

class IRichEditReadOnlyBookmarkCollection {
 public:
  virtual ~IRichEditReadOnlyBookmarkCollection() = default;
  virtual int32_t Count() const = 0;
  // An index outside 0 .. Count - 1 raises "Argument out of range".
  virtual BookmarkPtr GetItem(int32_t index) const = 0;
  // The very objects of the story's collection whose start lies in the range.
  virtual std::shared_ptr<IRichEditReadOnlyBookmarkCollection> Get(
      const DocumentRangePtr& range) = 0;
};

class IRichEditBookmarkCollection : public virtual IRichEditReadOnlyBookmarkCollection {
 public:
  // The first bookmark of that name, the letters A to Z compared without case; none otherwise.
  virtual BookmarkPtr GetByName(std::u16string_view name) = 0;
  // Named with the name's blanks at either end taken off; a name this story already has raises
  // "Bookmark with that name already exists in the document". One undo step.
  virtual BookmarkPtr CreateBookmark(const DocumentRangePtr& range, std::u16string_view name) = 0;
  virtual BookmarkPtr CreateBookmark(const DocumentPositionPtr& start, int32_t length,
                                     std::u16string_view name) = 0;
  // Only in the story being edited: another raises "Cannot select a bookmark of inactive
  // SubDocument.".
  virtual void SelectBookmark(const BookmarkPtr& bookmark) = 0;
  // That very bookmark, as one undo step.
  virtual void RemoveBookmark(const BookmarkPtr& bookmark) = 0;
};

class NativeBookmark final : public IRichEditBookmark {
 public:
  NativeBookmark(const std::shared_ptr<NativeSubDocument>& document, Bookmark& bookmark)
      : document_(document), bookmark_(&bookmark) {}
  bool IsValid() const { return bookmark_ != nullptr; }
  void Invalidate() { bookmark_ = nullptr; }
  // Found by its model bookmark, not by its place.
  void SetIndex(int32_t) {}
  // Raises "Error: using deleted bookmark" once the bookmark is gone.
  Bookmark& InnerBookmark() const;
  // The sub-document this bookmark belongs to, checked.
  NativeSubDocument& Document() const;

  std::u16string Name() const override;
  DocumentRangePtr Range() const override;

 private:
  std::weak_ptr<NativeSubDocument> document_;
  Bookmark* bookmark_;  // not owned; null once the model has let it go
};

class NativeReadOnlyBookmarkCollection final : public IRichEditReadOnlyBookmarkCollection {
 public:
  explicit NativeReadOnlyBookmarkCollection(std::vector<BookmarkPtr> items)
      : items_(std::move(items)) {}
  int32_t Count() const override { return static_cast<int32_t>(items_.size()); }
  BookmarkPtr GetItem(int32_t index) const override;
  std::shared_ptr<IRichEditReadOnlyBookmarkCollection> Get(const DocumentRangePtr& range) override;

 private:
  std::vector<BookmarkPtr> items_;
};

// The story's own collection, owned by its sub-document and kept in step with the model.
class NativeBookmarkCollection final : public IRichEditBookmarkCollection {
 public:
  explicit NativeBookmarkCollection(NativeSubDocument& document);
  ~NativeBookmarkCollection() override;
  NativeBookmarkCollection(const NativeBookmarkCollection&) = delete;
  NativeBookmarkCollection& operator=(const NativeBookmarkCollection&) = delete;

  // Every object becomes invalid, the model is no longer followed and later calls raise.
  void Detach();

  int32_t Count() const override;
  BookmarkPtr GetItem(int32_t index) const override;
  std::shared_ptr<IRichEditReadOnlyBookmarkCollection> Get(const DocumentRangePtr& range) override;
  BookmarkPtr GetByName(std::u16string_view name) override;
  BookmarkPtr CreateBookmark(const DocumentRangePtr& range, std::u16string_view name) override;
  BookmarkPtr CreateBookmark(const DocumentPositionPtr& start, int32_t length,
                             std::u16string_view name) override;
  void SelectBookmark(const BookmarkPtr& bookmark) override;
  void RemoveBookmark(const BookmarkPtr& bookmark) override;

 private:
  NativeSubDocument& Doc() const;
  // A bookmark object of this story, valid; anything else raises.
  const NativeBookmark& Own(const BookmarkPtr& bookmark) const;
  BookmarkPtr CreateBookmarkCore(int32_t start, int32_t length, std::u16string_view name);

  NativeSubDocument* document_;  // not owned; owns this collection; null once detached
  mutable ObjectSlots<NativeBookmark> items_;
  EventToken inserted_ = kNoEventToken;
  EventToken removed_ = kNoEventToken;
};

}  // namespace qw
