// Deleting runs in a full story, with the bookmarks and range permissions whose ends the deleted
// runs held: their exact positions are recorded before the runs go and written back once an undo
// has put the runs back.
#pragma once

#include <cstdint>
#include <vector>

#include "model/core/document_model_position.h"
#include "model/story/run_history_items.h"

namespace qw {

class CustomDocumentInterval;
class DocumentIntervalCollection;

// One interval and the ends it had before a deletion; an end that was not recorded is null
// (log position DocumentModelPosition::kNullLogPosition).
struct BookmarkInfo {
  CustomDocumentInterval* interval = nullptr;  // not owned; the collection keeps it
  DocumentModelPosition start = DocumentModelPosition::Null();
  DocumentModelPosition end = DocumentModelPosition::Null();
};
using BookmarkInfoList = std::vector<BookmarkInfo>;

// The collections whose intervals a run deletion records and restores; either may be absent.
struct AffectedIntervalCollections {
  DocumentIntervalCollection* bookmarks = nullptr;
  DocumentIntervalCollection* range_permissions = nullptr;
};

class TextRunsDeletedHistoryItem : public SimpleTextRunsDeletedHistoryItem {
 public:
  TextRunsDeletedHistoryItem(SimplePieceTable* piece_table, int32_t paragraph_index,
                             int32_t run_index, int32_t deleted_run_count,
                             AffectedIntervalCollections collections);

  const BookmarkInfoList& AffectedBookmarks() const { return affected_bookmarks_; }
  const BookmarkInfoList& AffectedRangePermissions() const { return affected_range_permissions_; }
  // Records every interval with an end in the runs about to be deleted, bookmarks first.
  void SaveAffectedIntervals();
  // Writes the recorded ends back, bookmarks first; intervals gone from their collection are
  // skipped, as nothing of them is left to restore.
  void RestoreAffectedIntervals();

 protected:
  void BeforeRunsDeleted() override;
  void AfterRunsRestored() override;

 private:
  BookmarkInfoList CollectAffected(DocumentIntervalCollection* collection) const;
  static void Restore(const DocumentIntervalCollection* collection, const BookmarkInfoList& infos);

  const int32_t deleted_run_count_;
  const AffectedIntervalCollections collections_;
  BookmarkInfoList affected_bookmarks_;
  BookmarkInfoList affected_range_permissions_;
};

}  // namespace qw
