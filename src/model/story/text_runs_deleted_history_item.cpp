#include "model/story/text_runs_deleted_history_item.h"

#include <algorithm>

#include "model/intervals/document_intervals.h"
#include "model/story/simple_document_model.h"

namespace qw {

TextRunsDeletedHistoryItem::TextRunsDeletedHistoryItem(SimplePieceTable* piece_table,
                                                       int32_t paragraph_index, int32_t run_index,
                                                       int32_t deleted_run_count,
                                                       AffectedIntervalCollections collections)
    : SimpleTextRunsDeletedHistoryItem(piece_table, paragraph_index, run_index, deleted_run_count),
      deleted_run_count_(deleted_run_count),
      collections_(collections) {}

void TextRunsDeletedHistoryItem::BeforeRunsDeleted() {
  // A model built for export is thrown away after writing: nothing will be undone in it.
  if (DocumentModel()->ModelForExport()) return;
  SaveAffectedIntervals();
}

void TextRunsDeletedHistoryItem::AfterRunsRestored() { RestoreAffectedIntervals(); }

void TextRunsDeletedHistoryItem::SaveAffectedIntervals() {
  affected_bookmarks_ = CollectAffected(collections_.bookmarks);
  affected_range_permissions_ = CollectAffected(collections_.range_permissions);
}

void TextRunsDeletedHistoryItem::RestoreAffectedIntervals() {
  Restore(collections_.bookmarks, affected_bookmarks_);
  Restore(collections_.range_permissions, affected_range_permissions_);
}

BookmarkInfoList TextRunsDeletedHistoryItem::CollectAffected(
    DocumentIntervalCollection* collection) const {
  BookmarkInfoList result;
  if (!collection || deleted_run_count_ <= 0) return result;
  // In 64 bits: the count comes from the caller and the sum may pass the 32-bit range.
  const int64_t first = RunIndex();
  const int64_t last = first + deleted_run_count_ - 1;
  auto deleted = [&](const DocumentModelPosition& pos) {
    return pos.RunIndex() >= first && pos.RunIndex() <= last;
  };
  const auto last_run = static_cast<int32_t>(std::min<int64_t>(last, INT32_MAX));
  for (CustomDocumentInterval* interval : collection->WithEndInRuns(RunIndex(), last_run)) {
    const DocumentModelPosition& start = interval->Interval().Start();
    const DocumentModelPosition& end = interval->Interval().End();
    BookmarkInfo info{.interval = interval};
    if (deleted(start)) info.start = start;
    if (deleted(end)) info.end = end;
    result.push_back(info);
  }
  return result;
}

void TextRunsDeletedHistoryItem::Restore(const DocumentIntervalCollection* collection,
                                         const BookmarkInfoList& infos) {
  if (!collection) return;
  for (const BookmarkInfo& info : infos) {
    if (collection->IndexOf(info.interval) < 0) continue;
    if (info.start.LogPosition() != DocumentModelPosition::kNullLogPosition)
      info.interval->RestoreStart(info.start);
    if (info.end.LogPosition() != DocumentModelPosition::kNullLogPosition)
      info.interval->RestoreEnd(info.end);
  }
}

}  // namespace qw
