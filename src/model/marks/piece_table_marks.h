// The marks of one story: its bookmarks, range permissions and custom marks, the undoable edits
// that make and delete them, and what the current user may edit under the document's protection.
// The story owns one and hands it out as Marks().
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/core/structure_changed_listener.h"
#include "model/marks/bookmark.h"
#include "model/marks/custom_mark.h"
#include "model/marks/marks_document.h"

namespace qw {

class RangeEditableChecker;
class SelectionItem;
class SimplePieceTable;
class StructureChangedListenerList;

// Owned by its story's piece table, whose lifetime it shares.
class PieceTableMarks {
 public:
  // Subscribes the collections to the story's text notifications (`story_listeners`), custom
  // marks first.
  PieceTableMarks(SimplePieceTable& piece_table, IMarksDocument& document,
                  StructureChangedListenerList& story_listeners);
  ~PieceTableMarks();
  PieceTableMarks(const PieceTableMarks&) = delete;
  PieceTableMarks& operator=(const PieceTableMarks&) = delete;

  SimplePieceTable& PieceTable() const { return piece_table_; }
  IMarksDocument& Document() const { return document_; }

  // Bookmarks and range permissions. Positions are log positions; the undo items clamp them to
  // the story.
  BookmarkCollection& Bookmarks() const { return *bookmarks_; }
  RangePermissionCollection& RangePermissions() const { return *range_permissions_; }
  qw::RangeEditableChecker& RangeEditableChecker() const { return *range_editable_checker_; }
  // Each inside the model's update as one undo step.
  Bookmark* CreateBookmark(int32_t log_position, int32_t length, std::u16string_view name);
  // …Core adds the bookmark; the public member opens the update and redraws its runs.
  Bookmark* CreateBookmarkCore(int32_t log_position, int32_t length, std::u16string_view name,
                               bool force_update_interval);
  // With name resolution on, a taken name (compared without case) gets the first free "_N".
  std::u16string ValidateBookmarkName(std::u16string_view name) const;
  void DeleteBookmark(int32_t index);
  // Core deletes it; the public member opens the update and redraws its runs.
  void DeleteBookmarkCore(int32_t index);
  std::vector<Bookmark*> GetBookmarks(bool include_hidden_bookmarks) const;
  std::vector<BookmarkBase*> GetEntireBookmarks(int32_t log_position, int32_t length) const;
  // Nothing when `end` is before `start`.
  void ApplyDocumentPermission(int32_t start, int32_t end, const RangePermissionInfo& info);
  void RemoveDocumentPermission(int32_t start, int32_t end, const RangePermissionInfo& info);
  // The …Core forms take the info's index and do the edit; the public members find the info,
  // open the update and redraw. The permissions of one info are united on apply and cut on
  // remove; each answers the runs of the first permission of that info (after applying, before
  // removing), if there is one.
  [[nodiscard]] std::optional<PermissionRunRange> ApplyDocumentPermissionCore(int32_t start,
                                                                              int32_t end,
                                                                              int32_t info_index);
  [[nodiscard]] std::optional<PermissionRunRange> RemoveDocumentPermissionCore(int32_t start,
                                                                               int32_t end,
                                                                               int32_t info_index);
  // Applies (or removes) one info's permission over [start, end], touching only the info's
  // permissions it reaches: applying over a range one of them holds changes nothing; otherwise
  // the range and every one it meets (touching counts) become one. Removing cuts the range out of
  // every one it overlaps. The undo items keep what was taken to put it back.
  RangePermissionEdit ApplyDocumentPermissionEdit(int32_t start, int32_t end, int32_t info_index);
  RangePermissionEdit RemoveDocumentPermissionEdit(int32_t start, int32_t end, int32_t info_index);
  // The index of the info's permission from start to end, or -1.
  int32_t FindRangePermission(int32_t start, int32_t end, int32_t info_index) const;
  // Undoable; `index_hint` is where the permission is thought to be in RangePermissions().
  void DeleteRangePermission(const RangePermission& permission, int32_t index_hint = -1);
  std::unique_ptr<RangePermission> CreateRangePermission(int32_t start, int32_t end,
                                                         int32_t info_index);
  // Takes the story's permissions of one info out, last to first.
  RangePermissionMergedCollection ExtractMergedRanges(int32_t info_index);
  void AppendMergedRanges(RangePermissionMergedCollection& ranges);
  std::vector<BookmarkBase*> GetEntireRangePermissions(int32_t log_position, int32_t length) const;
  // Copies of the permissions that match a selection item exactly, merged per info.
  RangePermissionMergedCollection ObtainRangePermissionsMatchSelection() const;
  void ObtainRangePermissionsMatchSelectionItem(RangePermissionMergedCollection& result,
                                                const SelectionItem& item) const;
  // Copies of the permissions that hold a selection item.
  std::vector<std::unique_ptr<RangePermission>> ObtainRangePermissionsWithSelectionInside() const;
  void ObtainRangePermissionsWithSelectionItemInside(
      std::vector<std::unique_ptr<RangePermission>>& result, const SelectionItem& item) const;
  // By the current user's name, e-mail address or group, or the group "Everyone".
  bool IsPermissionGranted(const RangePermission& permission) const;
  // Unprotected, every range; protected, one a granted permission holds.
  bool CanEditRange(int32_t start, int32_t end);
  bool CanEditRangeLength(int32_t start, int32_t length);
  bool CanEditSelection();
  bool CanEditSelectionItems(const std::vector<SelectionItem*>& items);
  // True until the intervals have found their runs after content was set in bulk.
  bool ShouldForceUpdateIntervals() const { return should_force_update_intervals_; }
  void SetShouldForceUpdateIntervals() { should_force_update_intervals_ = true; }
  void UpdateIntervals();

  // Custom marks are placed by the application through CustomMarks(); these editing forms are
  // not supported: each raises the not-implemented error and changes nothing.
  CustomMarkCollection& CustomMarks() const { return *custom_marks_; }
  CustomMark* CreateCustomMark(int32_t log_position, std::any user_data);
  CustomMark* CreateCustomMarkCore(int32_t log_position, std::any user_data);
  void DeleteCustomMark(int32_t index);
  void DeleteCustomMarkCore(int32_t index);
  void InsertCustomMark(int32_t index, std::unique_ptr<CustomMark> mark);
  // Nothing here makes comments, so a story never has the collection: always null.
  CommentCollection* Comments() const { return comments_.get(); }
  // Comments are never made in a story here: these raise the not-implemented error and change
  // nothing.
  [[noreturn]] void CreateComment(int32_t log_position, int32_t length);
  [[noreturn]] void CreateCommentCore(int32_t log_position, int32_t length);
  [[noreturn]] void DeleteComment(int32_t index);
  [[noreturn]] void DeleteCommentCore(int32_t index);
  [[noreturn]] void GetEntireComments(int32_t log_position, int32_t length) const;

  // Empties every collection (the story's content is gone).
  void Clear();

 private:
  // The info's permissions that a range reaches, lowest index first: a user's permissions are
  // ordered by both ends, so the search stops at the first one ending before the range.
  std::vector<int32_t> FindReachedPermissions(
      int32_t start, int32_t end, int32_t info_index,
      const std::function<bool(const RangePermission&)>& reaches) const;
  // Just past the last permission starting at or before the position.
  int32_t PermissionUpperBound(int32_t log_position) const;
  // Takes the permissions at the indexes out into the edit and puts the new ones in.
  void ReplacePermissions(RangePermissionEdit& edit, const std::vector<int32_t>& indexes,
                          std::vector<std::unique_ptr<RangePermission>> added);

  SimplePieceTable& piece_table_;  // the owner
  IMarksDocument& document_;
  std::unique_ptr<CustomMarkCollection> custom_marks_;
  std::unique_ptr<CommentCollection> comments_;
  bool should_force_update_intervals_ = true;
  std::unique_ptr<BookmarkCollection> bookmarks_;
  std::unique_ptr<RangePermissionCollection> range_permissions_;
  std::unique_ptr<qw::RangeEditableChecker> range_editable_checker_;
  // End before the collections go.
  StructureChangedSubscription custom_marks_subscription_;
  StructureChangedSubscription bookmarks_subscription_;
  StructureChangedSubscription range_permissions_subscription_;
};

}  // namespace qw
