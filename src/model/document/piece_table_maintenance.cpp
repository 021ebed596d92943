// What a full story answers about itself and the upkeep that is not an edit: custom marks, the
// paragraph at a position, stepping a position and forgetting cached fonts.

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "base/exception.h"
#include "base/utf.h"
#include "model/core/chunked_string_builder.h"
#include "model/core/chunked_string_builder_writer.h"
#include "model/core/z_order_manager.h"
#include "model/document/document_model.h"
#include "model/document/model_tiers.h"
#include "model/document/section.h"
#include "model/document/spell_check_state.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/marks/piece_table_marks.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/simple_paragraph.h"
#include "model/story/story_tables_base.h"
#include "model/story/text_runs.h"
#include "model/story/text_runs_deleted_history_item.h"

namespace qw {

// The cast is unchecked, so the collection the base class holds must really be a
// ParagraphCollection; anything else makes every use of the result undefined.
ParagraphCollection& PieceTable::Paragraphs() const {
  return static_cast<ParagraphCollection&>(SimplePieceTable::Paragraphs());
}

int32_t PieceTable::StyleParagraphCount() const { return Paragraphs().Count(); }

// Walks the runs in story order and collects the ordering part of each floating object anchored
// there. The list holds plain pointers into the anchor runs' properties, so it must not outlive
// those runs.
ZOrderedObjectList PieceTable::GetFloatingObjectList() const {
  ZOrderedObjectList result;
  for (int32_t i = 0; i < Runs().Count(); ++i) {
    if (auto* anchor = RunAs<FloatingObjectAnchorRun>(Run(i)))
      result.push_back(&anchor->FloatingObjectProperties().ZOrdered());
  }
  // The sort is stable, so objects that compare as equal keep the order of their anchors in the
  // story.
  std::stable_sort(result.begin(), result.end(),
                   [](const IZOrderedObject* left, const IZOrderedObject* right) {
                     return FloatingObjectZOrderComparer::Compare(*left, *right) < 0;
                   });
  return result;
}

std::unique_ptr<RichEditSpellCheckerManager> DocumentModel::CreateEmptySpellCheckerManager(
    PieceTable& piece_table) const {
  return std::make_unique<EmptySpellCheckerManager>(piece_table);
}

LastInsertedFloatingObjectAnchorRunInfo& DocumentModel::GetLastInsertedFloatingObjectAnchorRunInfo(
    PieceTable& piece_table) {
  // The model keeps one record for all its stories. Asking on behalf of another story resets it,
  // so what was remembered for the previous story is lost, and a reference obtained earlier then
  // shows the new story's data.
  LastInsertedFloatingObjectAnchorRunInfo& info = last_inserted_floating_object_anchor_run_info_;
  if (info.piece_table != &piece_table) info.Reset(&piece_table);
  return info;
}

LastInsertedFloatingObjectAnchorRunInfo& PieceTable::GetLastInsertedFloatingObjectAnchorRunInfo() {
  return DocumentModel()->GetLastInsertedFloatingObjectAnchorRunInfo(*this);
}

// Writes each run's debug data as UTF-8 to a new temporary file and returns its path. A story
// without runs gives an empty path and creates no file. On success the file stays on disk, and
// removing it is left to the caller.
std::string PieceTable::WriteDebugVisualizerFile() const {
  if (Runs().Count() == 0) return {};
  ChunkedStringBuilder text;
  ChunkedStringBuilderWriter writer(&text);
  for (int32_t i = 0; i < Runs().Count(); ++i) Run(i)->WriteDebugVisualizerData(writer);
  const std::string bytes = Utf16ToUtf8(text.ToString());
  // A fresh name only this user can read: the folder is shared with every other program.
  std::string path = (std::filesystem::temp_directory_path() / "qw-story-XXXXXX").string();
  // The call replaces the six X characters inside the string itself, so from here on the path
  // holds the real file name.
  const int fd = mkstemp(path.data());
  if (fd < 0) ThrowInvalidOperationException(u"The debug file could not be created");
  size_t written = 0;
  while (written < bytes.size()) {
    // A write may take fewer bytes than offered. With 10000 bytes and 4096 taken, the next round
    // starts at offset 4096 and offers 5904. An error or a zero result ends the loop, and the
    // length check below then reports it.
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  // The result is kept rather than acted on at once, so that the descriptor is closed before
  // either failure raises.
  const bool flushed = fsync(fd) == 0;
  close(fd);
  if (written != bytes.size() || !flushed) {
    std::filesystem::remove(path);
    ThrowInvalidOperationException(u"The debug file could not be written");
  }
  return path;
}

void PieceTable::SetSpellCheckerManager(std::unique_ptr<RichEditSpellCheckerManager> manager) {
  if (manager.get() == spell_checker_manager_.get()) return;
  // The subscription belongs to the old manager, which the next assignment destroys, so it is
  // dropped first. The new manager is dereferenced for its own subscription and must not be null.
  spell_checker_subscription_ = {};
  spell_checker_manager_ = std::move(manager);
  spell_checker_subscription_ = AddStructureListener(*spell_checker_manager_);
}

std::unique_ptr<SimpleTextRunsDeletedHistoryItem> PieceTable::CreateTextRunsDeletedHistoryItem(
    int32_t paragraph_index, int32_t run_index, int32_t count) {
  // The item is given the addresses of this story's own bookmark and range permission collections,
  // so it works on the live marks and not on a snapshot.
  return std::make_unique<TextRunsDeletedHistoryItem>(
      this, paragraph_index, run_index, count,
      AffectedIntervalCollections{.bookmarks = &marks_->Bookmarks(),
                                  .range_permissions = &marks_->RangePermissions()});
}

void PieceTable::ResetUncheckedSpellingInterval() {
  spell_checker_manager_->InitializeUncheckedInterval();
}

// Turns the section into a character range of the main story, whichever story is active, and asks
// that story's marks. If the last paragraph starts at 40 and has length 10, the range ends at 50.
bool DocumentModel::CanEditSection(const Section& section) const {
  PieceTable& main = *MainPieceTable();
  const ParagraphBase& first = *main.Paragraphs()[section.FirstParagraphIndex()];
  const ParagraphBase& last = *main.Paragraphs()[section.LastParagraphIndex()];
  return main.Marks().CanEditRange(first.LogPosition(), last.LogPosition() + last.Length());
}

PieceTableMarks& DocumentModel::StoryMarks(const CustomPieceTable& story) const {
  return AsPieceTable(story).Marks();
}

bool PieceTable::CanEditRange(int32_t start, int32_t end) {
  return marks_->CanEditRange(start, end);
}

// Only the tables are optional here. The marks, the spell checker manager and the numbering are
// used without a check, so all three must be set before a story is cleared.
void PieceTable::Clear() {
  SimplePieceTable::Clear();
  // The anchors went with the runs; the model frees the boxes' stories when it clears.
  text_boxes_.clear();
  if (story_tables_) story_tables_->Clear();
  marks_->Clear();
  spell_checker_manager_->Reset();
  numbering_->ResetNumberingListCounters();
}

std::u16string PieceTable::GetPlainText2(int32_t, int32_t) const { ThrowNotImplementedException(); }

std::u16string PieceTable::GetPlainText2(const DocumentModelPosition&,
                                         const DocumentModelPosition&) const {
  ThrowNotImplementedException();
}

void PieceTable::MultipleSplitTextRun(const SortedRunIndexCollection&) {
  ThrowNotImplementedException();
}

bool PieceTable::CanContainCompositeContent() const { return !ContentType()->IsComment(); }

Paragraph* PieceTable::FindParagraph(int32_t log_position) const {
  return Paragraphs()[FindParagraphIndex(log_position)];
}

// With the story's end at 20, a position at 18 and a count of 5, the smaller of 5 and 2 gives two
// steps. A negative count, or a position already at the end, moves nothing.
void PieceTable::MovePositionToNext(DocumentModelPosition& position, int32_t count) const {
  // Past the last mark there is no run to step into: the walk ends there instead of leaving the
  // position half moved.
  const int32_t steps = std::min(count, DocumentEndLogPosition() - position.LogPosition());
  for (int32_t i = 0; i < steps; ++i) position.MoveForwardCore();
}

void PieceTable::ClearFontCacheIndices() {
  for (int32_t i = 0; i < Runs().Count(); ++i) ClearRunFontCacheIndex(i);
}

void PieceTable::ClearRunFontCacheIndex(int32_t run_index) {
  Runs().GetItem(run_index)->ResetFontCacheIndex();
}

// Destroys the tables held before. Null is allowed and means a story without tables, which the
// lookups and notifications below check for.
void PieceTable::SetStoryTables(std::unique_ptr<StoryTablesBase> tables) {
  story_tables_ = std::move(tables);
}

// A negative index means no table and gives null. An index past the last table is not caught here
// but passed on.
CustomTable* PieceTable::GetTableCore(int32_t index) const {
  return index >= 0 && story_tables_ ? story_tables_->GetTable(index) : nullptr;
}

CustomTableCell* PieceTable::GetTableCell(int32_t paragraph_index) const {
  return story_tables_ ? story_tables_->GetCell(paragraph_index) : nullptr;
}

// Without tables the notification is dropped, as are the two below.
void PieceTable::NotifyTablesParagraphInserted(const ParagraphInserted& n) {
  if (story_tables_) story_tables_->OnParagraphInserted(n);
}

void PieceTable::NotifyTablesParagraphRemoved(const ParagraphRemoved& n) {
  if (story_tables_) story_tables_->OnParagraphRemoved(n);
}

void PieceTable::NotifyTablesParagraphMerged(const ParagraphMerged& n) {
  if (story_tables_) story_tables_->OnParagraphMerged(n);
}

// A full paragraph is made only by a full story (PieceTable::CreateParagraph).
const CustomTableCell* Paragraph::GetCellCore() const {
  // The index is read at each call, so the cell found follows the paragraph when others are
  // inserted before it.
  return static_cast<const qw::PieceTable*>(PieceTable())->GetTableCell(Index());
}

}  // namespace qw
