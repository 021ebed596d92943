// Bookmarks and range permissions: named and permitted stretches of a story that follow its edits.
//
// Both are intervals whose ends differ from plain intervals at an exact insertion point: a run
// inserted exactly at an end stays on the far side of it, so text inserted at a bookmark's start
// goes inside and text inserted at its end goes after it. A removal of the run that ends exactly
// at an end records its notification id for that end, so that the undo (an insertion with the
// same id) puts the restored text back inside.
//
// Range permissions held by a story's collection move their ends on insertion and typing through
// the collection's boundary list instead: where permissions meet, the text goes to the one the
// current user may edit (see RangePermissionCollection).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/formatting/range_permission_properties.h"
#include "model/intervals/document_intervals.h"

namespace qw {

class Bookmark;
class BookmarkBase;
class BookmarkCollection;
class RangePermission;
class SimplePieceTable;

// Names of bookmarks, users and groups compare without regard to case: through ICU's case
// folding, the same for every culture.
std::u16string CaseFolded(std::u16string_view text);
bool SameTextIgnoringCase(std::u16string_view a, std::u16string_view b);

class IDocumentIntervalVisitor {
 public:
  virtual ~IDocumentIntervalVisitor() = default;
  virtual void Visit(Bookmark& bookmark) = 0;
  virtual void Visit(RangePermission& permission) = 0;
};

// The runs an interval covers, for the change actions of an edit of it.
struct PermissionRunRange {
  int32_t start_run_index = -1;
  int32_t end_run_index = -1;
};

enum class BookmarkBoundaryOrder : uint8_t { Start, End };

// Lists of intervals that a collection still holds (not owned).
using BookmarkBaseList = std::vector<BookmarkBase*>;
using RangePermissionList = std::vector<RangePermission*>;

class VisitableDocumentInterval : public DocumentInterval {
 public:
  using DocumentInterval::DocumentInterval;
  virtual void Visit(IDocumentIntervalVisitor& visitor) = 0;
};

// True only for a non-zero id recorded in `ids`.
bool ShouldChangeForNotification(const NotificationIdList& ids, int32_t history_notification_id);

// Sorted notification ids; absent until the first is recorded.
class HistoryNotificationsAccessor {
 public:
  explicit HistoryNotificationsAccessor(NotificationIdList& ids) : ids_(&ids) {}
  const NotificationIdList& ChangeNotificationIds() const { return *ids_; }
  bool ShouldChange(int32_t history_notification_id) const {
    return ShouldChangeForNotification(*ids_, history_notification_id);
  }
  void AddChangeNotificationId(int32_t history_notification_id);

 private:
  NotificationIdList* ids_;
};

class BookmarkBase : public VisitableDocumentInterval {
 public:
  // Without `force_update_interval` the ends find their runs only outside bulk content setting,
  // which calls UpdateInterval once the text is all there.
  BookmarkBase(SimplePieceTable* piece_table, int32_t start, int32_t end,
               bool force_update_interval);

  SimplePieceTable* PieceTable() const;
  bool CanExpand() const { return can_expand_; }
  void SetCanExpand(bool value) { can_expand_ = value; }
  // Finds the runs of both ends from their log positions.
  void UpdateInterval();
  // Removes the interval from its story as an undoable edit; `index` is its place in the
  // collection.
  virtual void Delete(int32_t index) = 0;

  // One end, for the boundaries that move it on their own.
  DocumentModelPosition& BoundaryPosition(BookmarkBoundaryOrder order) {
    return order == BookmarkBoundaryOrder::Start ? MutableInterval().Start()
                                                 : MutableInterval().End();
  }
  const DocumentModelPosition& BoundaryPosition(BookmarkBoundaryOrder order) const {
    return order == BookmarkBoundaryOrder::Start ? Interval().Start() : Interval().End();
  }
  const NotificationIdList& ChangeNotificationIds(BookmarkBoundaryOrder order) const {
    return order == BookmarkBoundaryOrder::Start ? start_change_ids_ : end_change_ids_;
  }
  // The bookmark collection that holds it and indexes its name; null while it is out.
  void SetOwner(BookmarkCollection* owner) { owner_ = owner; }
  BookmarkCollection* Owner() const { return owner_; }
  void OnBoundaryChanged(BookmarkBoundaryOrder order) {
    OnChanged({.start_changed = order == BookmarkBoundaryOrder::Start,
               .end_changed = order == BookmarkBoundaryOrder::End});
  }

 protected:
  void UpdateStartPosition() override;
  void UpdateEndPosition() override;
  void OnChangedCore() override {}
  void OnRunInsertedCore(const RunInserted& n) override;
  void OnRunRemovedCore(const RunRemoved& n) override;

 private:
  bool ShouldUpdatePositions() const;
  static bool MoveOnRunInserted(DocumentModelPosition& pos, NotificationIdList& ids,
                                const RunInserted& n);
  static bool MoveOnRunRemoved(DocumentModelPosition& pos, NotificationIdList& ids,
                               const RunRemoved& n);

  bool can_expand_ = true;
  const bool force_update_interval_;
  BookmarkCollection* owner_ = nullptr;
  NotificationIdList start_change_ids_;
  NotificationIdList end_change_ids_;
};

class Bookmark : public BookmarkBase {
 public:
  Bookmark(SimplePieceTable* piece_table, int32_t start, int32_t end,
           bool force_update_interval = false)
      : BookmarkBase(piece_table, start, end, force_update_interval) {}

  const std::u16string& Name() const { return name_; }
  void SetName(std::u16string value);
  // Empty names and names beginning with "_" are the program's own, not shown to the user.
  bool IsHidden() const { return name_.empty() || name_.front() == u'_'; }
  // After trimming: a letter first, then letters, digits and "_"; blank passes.
  static bool IsNameValid(std::u16string_view name);

  void Visit(IDocumentIntervalVisitor& visitor) override { visitor.Visit(*this); }
  void Delete(int32_t index) override;

 private:
  std::u16string name_;
};

class RangePermissionMergedCollection;

class RangePermission : public BookmarkBase {
 public:
  RangePermission(SimplePieceTable* piece_table, int32_t start, int32_t end);
  RangePermission(SimplePieceTable* piece_table, int32_t start, int32_t end,
                  int32_t properties_index);

  RangePermissionProperties& Properties() { return properties_; }
  const RangePermissionProperties& Properties() const { return properties_; }
  const std::u16string& UserName() const { return properties_.UserName(); }
  void SetUserName(std::u16string value) { properties_.SetUserName(std::move(value)); }
  const std::u16string& Group() const { return properties_.Group(); }
  void SetGroup(std::u16string value) { properties_.SetGroup(std::move(value)); }

  std::unique_ptr<RangePermission> Clone() const;
  // From the lesser start to the greater end, with this permission's properties.
  std::unique_ptr<RangePermission> Union(const RangePermission& other) const;
  // What is left of this permission outside `interval`: itself when they do not overlap
  // (`overlaps` false), else zero, one or two new pieces.
  struct SubtractResult {
    bool overlaps = false;
    std::vector<std::unique_ptr<RangePermission>> pieces;
  };
  SubtractResult Subtract(const RangePermission& interval) const;

  void Visit(IDocumentIntervalVisitor& visitor) override { visitor.Visit(*this); }
  void Delete(int32_t index) override;

 private:
  RangePermissionProperties properties_;
};

// What one change to a user's permissions took out of a story and put in. A user's permissions
// never overlap (every change unites or cuts them, and edits move them in step), so a change
// reaches only the few around it and the others stay as they are.
struct RangePermissionEdit {
  struct Taken {
    int32_t index = 0;  // in the story's collection before the change
    std::unique_ptr<RangePermission> permission;
  };
  std::vector<Taken> taken;                        // lowest index first
  std::vector<std::pair<int32_t, int32_t>> added;  // start and end of each one put in
  std::optional<PermissionRunRange> runs;          // all that changed, when anything did
};

// Sorted interval collections owned by a story; they forward its notifications to their items.
class BookmarkBaseCollection : public DocumentIntervalCollection {
 public:
  using DocumentIntervalCollection::DocumentIntervalCollection;
  BookmarkBase* GetItem(int32_t index) const {
    // Only bookmarks and permissions are ever added (AddBookmark below).
    return static_cast<BookmarkBase*>(DocumentIntervalCollection::GetItem(index));
  }
  int32_t AddBookmark(std::unique_ptr<BookmarkBase> value) { return Add(std::move(value)); }
  void Clear();
  virtual void UpdateIntervals();
  // The items lying wholly inside [start, start + length), an empty one not at the range's end.
  BookmarkBaseList GetEntireBookmarksCore(int32_t start, int32_t length) const;
};

class BookmarkCollection : public BookmarkBaseCollection {
 public:
  explicit BookmarkCollection(CustomPieceTable* piece_table);
  Bookmark* GetItem(int32_t index) const {
    return static_cast<Bookmark*>(BookmarkBaseCollection::GetItem(index));
  }
  int32_t Add(std::unique_ptr<Bookmark> value) { return AddBookmark(std::move(value)); }
  // Case-sensitive; the first such bookmark, or null.
  Bookmark* FindByName(std::u16string_view name) const;
  // Whether a bookmark has this name, compared without case; kept up to date as bookmarks come
  // and go, so that naming many bookmarks never sorts or walks all names per bookmark.
  bool ContainsFoldedName(const std::u16string& folded_name) const;
  // Name resolution tries "name_1", "name_2" ...: every suffix below the one it last found free
  // for a name is taken until a bookmark goes or is renamed, so the next search starts there.
  int32_t NameSuffixHint(const std::u16string& folded_name) const;
  void SetNameSuffixHint(const std::u16string& folded_name, int32_t suffix) const {
    suffix_hints_[folded_name] = suffix;
  }
  void DropNameIndex() {
    folded_names_.reset();
    names_.reset();
    suffix_hints_.clear();
  }

 private:
  mutable std::optional<std::unordered_multiset<std::u16string>> folded_names_;
  // Each name with its bookmark, or null for a name that several bookmarks share: those are
  // looked for in index order. Kept like the folded names, so that finding a bookmark by name
  // does not walk the collection.
  mutable std::optional<std::unordered_map<std::u16string, Bookmark*>> names_;
  mutable std::unordered_map<std::u16string, int32_t> suffix_hints_;
};

class RangePermissionBoundary;
template <typename B>
class BoundaryCollection;

class RangePermissionCollection : public BookmarkBaseCollection {
 public:
  explicit RangePermissionCollection(CustomPieceTable* piece_table);
  ~RangePermissionCollection() override;
  RangePermission* GetItem(int32_t index) const {
    return static_cast<RangePermission*>(BookmarkBaseCollection::GetItem(index));
  }
  int32_t Add(std::unique_ptr<RangePermission> value) { return AddBookmark(std::move(value)); }

 protected:
  void OnRunInsertedCore(const RunInserted& n) override;
  void OnRunMergedCore(const RunMerged& n) override;
  // Text typed where an empty permission and a longer one start goes into the empty one and
  // moves the other's start past it, and a deletion brings starts together whatever their ends:
  // the collection is sorted again after each edit, so that its order follows from the ends
  // alone and an undo, which gives the ends back, gives the order back too.
  void OnIntervalsMoved() override { RestoreOrder(); }

 private:
  // Start and end of every permission with an end at the edit, sorted by log position; the
  // ends past the edit move with the text anyway.
  BoundaryCollection<RangePermissionBoundary> Boundaries() const;
};

// A story's comments: nothing here makes or reads comments, so no story ever holds one.
class CommentCollection : public BookmarkBaseCollection {
 public:
  using BookmarkBaseCollection::BookmarkBaseCollection;
};

// A scratch set of one user's permissions that unites what is added and cuts what is removed, so
// that it never holds two permissions that touch or overlap. Owns what it holds.
class RangePermissionCollectionEx {
 public:
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  RangePermission* GetItem(int32_t index) const { return CheckedItem(items_, index).get(); }
  bool Contains(const RangePermission& interval) const;
  // Dropped when contained; otherwise united with every permission it meets (touching counts).
  void Add(std::unique_ptr<RangePermission> permission);
  // Every permission overlapping `interval` (bounds excluded) is replaced by what remains of it.
  void Remove(const RangePermission& interval);
  // Without uniting or cutting: the permissions as they come from a story, and out again.
  void AddRaw(std::unique_ptr<RangePermission> permission) {
    items_.push_back(std::move(permission));
  }
  void AddRange(std::vector<std::unique_ptr<RangePermission>> to_add);
  // Takes the very objects out and hands them back; those not held are skipped.
  std::vector<std::unique_ptr<RangePermission>> RemoveCore(const RangePermissionList& to_remove);
  std::vector<std::unique_ptr<RangePermission>> TakeAll() { return std::move(items_); }

 private:
  std::vector<std::unique_ptr<RangePermission>> items_;
};

// Every merged collection here owns its permissions, so the owning and the borrowing kinds are
// one class.
class RangePermissionMergedCollection : public RangePermissionCollectionEx {};
using OwnedRangePermissionMergedCollection = RangePermissionMergedCollection;

// A colour per user and group of a permission, from one palette cycle shared by the process.
class RangePermissionColorer {
 public:
  void Reset() { range_colors_.clear(); }
  uint32_t GetColor(const RangePermission& permission);
  // The next colour of the shared cycle of eight.
  static uint32_t NextPaletteColor();

 private:
  std::map<std::u16string, uint32_t> range_colors_;
};

}  // namespace qw
