// Undo steps for bookmarks and range permissions of a story. An item owns what it took out of
// the story exactly while it is out.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/marks/bookmark.h"
#include "model/story/run_history_items.h"

namespace qw {

class PieceTableMarks;

// The runs a mark's interval spans, first and last.
PermissionRunRange RunsOf(const CustomDocumentInterval& interval);

class BookmarkBaseHistoryItem : public RichEditHistoryItem {
 public:
  // Over the story of `marks`.
  explicit BookmarkBaseHistoryItem(PieceTableMarks& marks);
  PieceTableMarks& Marks() const { return *marks_; }

 protected:
  // The change actions of a permission edit over the runs it covered, or none (-1).
  void ApplyChanges(std::optional<PermissionRunRange> runs) const;

 private:
  PieceTableMarks* marks_;  // not owned; the story's, as the base's story is
};

class DeleteBookmarkBaseHistoryItem : public BookmarkBaseHistoryItem {
 public:
  using BookmarkBaseHistoryItem::BookmarkBaseHistoryItem;
  int32_t DeletedBookmarkIndex() const { return deleted_bookmark_index_; }
  void SetDeletedBookmarkIndex(int32_t value) { deleted_bookmark_index_ = value; }

 protected:
  void RedoCore() override;
  void UndoCore() override;
  virtual BookmarkBaseCollection& GetBookmarkCollection() const = 0;

 private:
  int32_t deleted_bookmark_index_ = -1;
  std::unique_ptr<CustomDocumentInterval> deleted_bookmark_;  // while the deletion is in effect
};

class DeleteBookmarkHistoryItem : public DeleteBookmarkBaseHistoryItem {
 public:
  using DeleteBookmarkBaseHistoryItem::DeleteBookmarkBaseHistoryItem;

 protected:
  BookmarkBaseCollection& GetBookmarkCollection() const override;
};

class InsertDocumentIntervalHistoryItem : public BookmarkBaseHistoryItem {
 public:
  using BookmarkBaseHistoryItem::BookmarkBaseHistoryItem;
  int32_t Length() const { return length_; }
  void SetLength(int32_t value) { length_ = value; }
  int32_t Position() const { return position_; }
  void SetPosition(int32_t value) { position_ = value; }
  int32_t IndexToInsert() const { return index_to_insert_; }
  void SetIndexToInsert(int32_t value) { index_to_insert_ = value; }

 protected:
  // Position and Position + Length, both held inside the story: they may come from a file.
  int32_t ClampedStart() const;
  int32_t ClampedEnd() const;

 private:
  int32_t length_ = 0;
  int32_t position_ = 0;
  int32_t index_to_insert_ = -1;
};

class InsertBookmarkBaseHistoryItem : public InsertDocumentIntervalHistoryItem {
 public:
  using InsertDocumentIntervalHistoryItem::InsertDocumentIntervalHistoryItem;
  BookmarkBase* Bookmark() const { return bookmark_; }
  // Makes the bookmark over the clamped range (an empty one cannot expand), then inserts it.
  void Execute() override;

 protected:
  void RedoCore() override;
  void UndoCore() override;
  virtual std::unique_ptr<BookmarkBase> CreateBookmarkCore(int32_t start, int32_t end) = 0;
  virtual BookmarkBaseCollection& GetBookmarkCollection() const = 0;

 private:
  BookmarkBase* bookmark_ = nullptr;
  std::unique_ptr<CustomDocumentInterval> owned_;  // while the bookmark is out of the story
};

class InsertBookmarkHistoryItem : public InsertBookmarkBaseHistoryItem {
 public:
  using InsertBookmarkBaseHistoryItem::InsertBookmarkBaseHistoryItem;
  const std::u16string& BookmarkName() const { return bookmark_name_; }
  void SetBookmarkName(std::u16string value) { bookmark_name_ = std::move(value); }
  bool ForceUpdateInterval() const { return force_update_interval_; }
  void SetForceUpdateInterval(bool value) { force_update_interval_ = value; }

 protected:
  std::unique_ptr<BookmarkBase> CreateBookmarkCore(int32_t start, int32_t end) override;
  BookmarkBaseCollection& GetBookmarkCollection() const override;

 private:
  std::u16string bookmark_name_;
  bool force_update_interval_ = false;
};

// Applies or removes one info's permission over a range; IndexToInsert is the index of the info
// in the document's cache. Uniting and cutting cannot be undone by the opposite operation (undoing
// 15-30 applied over 10-20 would leave 10-15), so the item keeps the permissions the change took
// out and puts them back on undo, in the places they had.
class RangePermissionChangeHistoryItem : public InsertDocumentIntervalHistoryItem {
 public:
  using InsertDocumentIntervalHistoryItem::InsertDocumentIntervalHistoryItem;
  ~RangePermissionChangeHistoryItem() override;

 protected:
  void RedoCore() override;
  void UndoCore() override;
  virtual RangePermissionEdit Edit() = 0;

 private:
  // While the change is in effect: what it took out (with each one's index before it) and the
  // ends of what it put in, found again by value on undo.
  RangePermissionEdit edit_;
};

class InsertRangePermissionHistoryItem : public RangePermissionChangeHistoryItem {
 public:
  using RangePermissionChangeHistoryItem::RangePermissionChangeHistoryItem;

 protected:
  RangePermissionEdit Edit() override;
};

class RemoveRangePermissionHistoryItem : public RangePermissionChangeHistoryItem {
 public:
  using RangePermissionChangeHistoryItem::RangePermissionChangeHistoryItem;

 protected:
  RangePermissionEdit Edit() override;
};

// Takes the very permission out of the story and puts the very same object back on undo: the
// records of earlier edits (the ends a run deletion saved) name the permission by its object.
class DeleteRangePermissionHistoryItem : public BookmarkBaseHistoryItem {
 public:
  // `permission` is in the story's collection.
  DeleteRangePermissionHistoryItem(PieceTableMarks& marks, RangePermission& permission);
  ~DeleteRangePermissionHistoryItem() override;
  const RangePermission& DeletedRangePermission() const { return *permission_; }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  [[nodiscard]] std::optional<PermissionRunRange> Runs() const;
  int32_t IndexInStory() const;

  RangePermission* permission_;  // owned by the story's collection, or by taken_ while out
  std::unique_ptr<RangePermission> taken_;
  // Where the redo found it in the story's collection; -1 until then.
  int32_t deleted_index_ = -1;
};

}  // namespace qw
