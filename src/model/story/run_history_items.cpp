/*
 * Carries out, undoes and redoes the edits to a story's runs and paragraphs, and builds the
 * history items that do it. An inserter adds an item to the history and executes it; the item's
 * RedoCore changes the run or paragraph collection and then notifies the piece table, and UndoCore
 * reverses those steps. Items find their runs and paragraphs by index, so they must be undone in
 * exactly the reverse order of their execution. Typing also shares the last-insertion record: an
 * insertion fills it in, CanMerge checks it, and an append item then lengthens the recorded run
 * instead of adding another.
 */
#include "model/story/run_history_items.h"

#include <limits>

#include "base/exception.h"
#include "model/core/chunked_string_builder.h"
#include "model/story/last_inserted_run_info.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"
#include "model/story/story_tiers.h"
#include "model/story/text_runs.h"

namespace qw {

namespace {

// Tell the story that the item's run was split at `split_offset`, or that the run after it was
// joined onto it, and lay the runs out again from the one the positions move to. Both end
// history merging.
void AnnounceRunSplit(const TextRunBaseHistoryItem& item, int32_t split_offset) {
  SimplePieceTable& pt = *item.PieceTable();
  // Both parts must already be in the collection: the head at RunIndex() and the tail right after
  // it. Splitting run 4 reports run 4 here and then lays out from run 5.
  pt.OnRunSplit({.piece_table = &pt,
                 .paragraph_index = item.ParagraphIndex(),
                 .run_index = item.RunIndex(),
                 .split_offset = split_offset});
  // The head keeps its text and the positions in it; the positions move from the tail on.
  pt.ApplyChanges(DocumentModelChangeType::SplitRun, item.RunIndex() + 1, item.RunIndex() + 1);
  item.DocumentModel()->ResetMerging();
}

// The tail has already left the collection, so its length has to come from the caller. Layout
// starts at the joined run itself, because that run now holds the tail's positions too.
void AnnounceRunJoined(const TextRunBaseHistoryItem& item, int32_t split_offset,
                       int32_t tail_run_length) {
  SimplePieceTable& pt = *item.PieceTable();
  pt.OnRunJoined({.piece_table = &pt,
                  .paragraph_index = item.ParagraphIndex(),
                  .joined_run_index = item.RunIndex(),
                  .split_offset = split_offset,
                  .tail_run_length = tail_run_length});
  pt.ApplyChanges(DocumentModelChangeType::JoinRun, item.RunIndex(), item.RunIndex());
  item.DocumentModel()->ResetMerging();
}

}  // namespace

RichEditHistoryItem::RichEditHistoryItem(SimplePieceTable* piece_table)
    : HistoryItem(piece_table), piece_table_(piece_table) {}

SimpleDocumentModel* RichEditHistoryItem::DocumentModel() const {
  return PieceTable()->DocumentModel();
}

// Callers keep the number they draw and pass it again on undo and redo, so the notifications of
// one edit carry one id throughout.
int32_t RichEditHistoryItem::NextNotificationId() const {
  return DocumentModel()->History().GetNotificationId();
}

// Guards an item before it touches the story: the paragraph must exist and the runs must be a
// non-empty range inside it. For a paragraph with runs 3 to 6, (3, 6) passes, while (6, 7) and (5,
// 4) throw.
SimpleParagraph& TextRunBaseHistoryItem::CheckedParagraph(int32_t first_run,
                                                          int32_t last_run) const {
  const SimpleParagraphCollection& paragraphs = PieceTable()->Paragraphs();
  if (ParagraphIndex() < 0 || ParagraphIndex() >= paragraphs.Count()) ThrowInternalException();
  SimpleParagraph& paragraph = *paragraphs.GetItem(ParagraphIndex());
  if (first_run < paragraph.FirstRunIndex() || last_run > paragraph.LastRunIndex() ||
      first_run > last_run)
    ThrowInternalException();
  return paragraph;
}

// ---------------------------------------------------------------------------------------------
// Run insertion

void TextRunInsertedBaseHistoryItem::AnnounceRunInserted(int32_t length) {
  // Zero means that no id has been drawn yet; a redo finds the first one and reuses it.
  if (notification_id_ == 0) notification_id_ = NextNotificationId();
  PieceTable()->OnRunInserted({.piece_table = PieceTable(),
                               .paragraph_index = ParagraphIndex(),
                               .new_run_index = RunIndex(),
                               .length = length,
                               .history_notification_id = notification_id_});
}

// Called once the run is out of the collection, which is why the length is a parameter. The id is
// the one its insertion was announced with.
void TextRunInsertedBaseHistoryItem::AnnounceRunRemoved(int32_t length) {
  DocumentModel()->ResetMerging();
  PieceTable()->OnRunRemoved({.piece_table = PieceTable(),
                              .paragraph_index = ParagraphIndex(),
                              .run_index = RunIndex(),
                              .length = length,
                              .history_notification_id = notification_id_});
}

// Expects the run to stand at RunIndex() already, so its neighbours are one index below and one
// above. Separators are passed over as sources: with text at 0, a separator at 1 and the new run
// at 2, the formatting comes from run 0.
void TextRunInsertedBaseHistoryItem::ApplyNeighbourFormatting(TextRunBase& run) const {
  const RunCollection& runs = PieceTable()->Runs();
  int32_t source = RunIndex() - 1;
  while (source >= 0 && RunAs<SeparatorTextRun>(runs.GetItem(source))) --source;
  // A paragraph mark on the left ends the previous paragraph, so its formatting is not taken. The
  // search turns right instead, as it does at the story's start; in an empty paragraph it finds
  // that paragraph's own mark.
  if (source < 0 || RunAs<ParagraphRun>(runs.GetItem(source))) {
    source = RunIndex() + 1;
    while (source < runs.Count() && RunAs<SeparatorTextRun>(runs.GetItem(source))) ++source;
  }
  // With no source on either side the run keeps the formatting it was created with.
  if (source >= runs.Count()) return;
  // A simple story holds only text runs.
  run.InheritStyleAndFormattingFromCore(*static_cast<const TextRunBase*>(runs.GetItem(source)),
                                        ForceVisible());
}

void TextRunInsertedHistoryItem::RedoCore() {
  SimplePieceTable& pt = *PieceTable();
  // Before the paragraph mark at most, over characters that the buffer holds.
  SimpleParagraph* paragraph = &CheckedParagraph(RunIndex(), RunIndex());
  // The sum is taken in 64 bits, so that a large start index cannot overflow and slip past the
  // check against the buffer's length.
  if (StartIndex() < 0 || new_length_ <= 0 ||
      int64_t{StartIndex()} + new_length_ > pt.TextBuffer().Length())
    ThrowInternalException();
  // The run handed in is a text run: Insert gives back what it took.
  auto* run = static_cast<TextRunBase*>(pt.Runs().Insert(RunIndex(), CreateRun(paragraph)));
  // Formatting comes before the announcement, so listeners already see the run with its inherited
  // formatting.
  ApplyNeighbourFormatting(*run);
  AnnounceRunInserted(new_length_);
  // Lets the next typed text find this run and extend it. The record's log position is not set
  // here but through SetLastInsertedLogPosition.
  LastInsertedRunInfo& info = pt.GetLastInsertedRunInfo();
  info.run = run;
  info.history_item = this;
  info.run_index = RunIndex();
  run->AfterRunInserted();
  pt.ApplyChangesCore({DocumentModelChangeAction::RaiseContentChanged}, -1, -1);
}

std::unique_ptr<TextRunBase> TextRunInsertedHistoryItem::CreateRun(
    SimpleParagraph* paragraph) const {
  // The item stores no text, only a range of the buffer. Append items change new_length_; they are
  // undone before this item is, so a redo starts again from the length without them.
  return std::make_unique<TextRun>(paragraph, StartIndex(), new_length_);
}

void TextRunInsertedHistoryItem::UndoCore() {
  SimplePieceTable& pt = *PieceTable();
  // Both calls need the run still in place; Delete takes it out of the collection, and a redo
  // creates a new one.
  BeforeUndo(*pt.Run(RunIndex()));
  pt.Run(RunIndex())->BeforeRunRemoved();
  pt.Runs().Delete(RunIndex());
  AnnounceRunRemoved(new_length_);
  pt.ApplyChangesCore({DocumentModelChangeAction::RaiseContentChanged}, -1, -1);
}

// Lengthens an existing run instead of inserting one. With a run of 2 characters ending at log
// position 12, appending 1 character at 12 makes the run 3 long and moves the recorded position to
// 13.
void TextRunAppendTextHistoryItem::RedoCore() {
  SimplePieceTable& pt = *PieceTable();
  LastInsertedRunInfo& info = pt.GetLastInsertedRunInfo();
  // Typed, the text extends the run the last insertion made; on a redo that run stands at the
  // item's index again, and the record of the last insertion may have been reset since (by an
  // edit that made no undo step, or by another story's typing).
  if (!extended_item_) extended_item_ = static_cast<TextRunInsertedHistoryItem*>(info.history_item);
  if (!extended_item_) ThrowInternalException();
  TextRunBase* run = pt.Run(RunIndex());
  info.run = run;
  info.run_index = RunIndex();
  info.history_item = extended_item_;
  // This is the position just after the appended text, where CanMerge will expect the next text to
  // be inserted.
  info.log_position = log_position_ + text_length_;
  run->SetLength(run->Length() + text_length_);
  pt.Runs().OnRunLengthChanged(RunIndex());
  // The insertion item must keep step with its run, since its undo reports this length as removed
  // and its redo creates a run of this length.
  extended_item_->SetNewLength(extended_item_->NewLength() + text_length_);
  DocumentModel()->History().RaiseOperationCompleted();
  pt.OnRunMerged({.piece_table = &pt,
                  .paragraph_index = ParagraphIndex(),
                  .run_index = RunIndex(),
                  .delta_run_length = text_length_,
                  .append_log_position = log_position_});
}

// Mirrors RedoCore. It uses the insertion item saved there, not the shared record, which may
// meanwhile describe another insertion.
void TextRunAppendTextHistoryItem::UndoCore() {
  SimplePieceTable& pt = *PieceTable();
  LastInsertedRunInfo& info = pt.GetLastInsertedRunInfo();
  TextRunBase* run = pt.Run(RunIndex());
  info.run_index = RunIndex();
  info.run = run;
  info.history_item = extended_item_;
  // Back to the position before the appended text, matching the shortened run.
  info.log_position = log_position_;
  run->SetLength(run->Length() - text_length_);
  pt.Runs().OnRunLengthChanged(RunIndex());
  extended_item_->SetNewLength(extended_item_->NewLength() - text_length_);
  DocumentModel()->History().RaiseOperationCompleted();
  pt.OnRunUnmerged({.piece_table = &pt,
                    .paragraph_index = ParagraphIndex(),
                    .run_index = RunIndex(),
                    .delta_run_length = -text_length_});
}

void MarkRunInsertedHistoryItemBase::RedoCore() {
  SimplePieceTable& pt = *PieceTable();
  // The paragraph is looked up before the insertion, while RunIndex() still names the run that the
  // mark will push back. Past the last run there is none to ask, so the paragraph index decides.
  SimpleParagraph* paragraph = RunIndex() < pt.Runs().Count()
                                   ? pt.Run(RunIndex())->Paragraph()
                                   : pt.Paragraphs().GetItem(ParagraphIndex());
  // The run handed in is a text run: Insert gives back what it took.
  auto* run = static_cast<TextRunBase*>(pt.Runs().Insert(RunIndex(), CreateRun(paragraph)));
  ApplyNeighbourFormatting(*run);
  DocumentModel()->ResetMerging();
  // A mark takes exactly one character, hence the fixed length here and in UndoCore.
  AnnounceRunInserted(1);
  AfterInsert(*run);
  run->AfterRunInserted();
}

void MarkRunInsertedHistoryItemBase::UndoCore() {
  SimplePieceTable& pt = *PieceTable();
  pt.Run(RunIndex())->BeforeRunRemoved();
  pt.Runs().Delete(RunIndex());
  AnnounceRunRemoved(1);
}

std::unique_ptr<TextRunBase> SeparatorRunInsertedHistoryItem::CreateRun(
    SimpleParagraph* paragraph) const {
  return std::make_unique<SeparatorTextRun>(paragraph, StartIndex());
}

void SeparatorRunInsertedHistoryItem::AfterInsert(TextRunBase& run) {
  // RedoCore calls this after ResetMerging, so that reset cannot wipe out what is recorded here.
  // Separators have a record of their own, apart from the one for typed text.
  LastInsertedSeparatorRunInfo& info = PieceTable()->GetLastInsertedSeparatorRunInfo();
  info.run = &run;
  info.history_item = this;
  info.run_index = RunIndex();
}

// ---------------------------------------------------------------------------------------------
// Split, join and deletion

void TextRunSplitHistoryItem::RedoCore() {
  SimplePieceTable& pt = *PieceTable();
  auto* run = RunAs<TextRun>(pt.Run(RunIndex()));
  // The offset must lie strictly inside the run, so neither part is left empty. A run of 8
  // characters can be split at 1 to 7.
  if (!run || split_offset_ <= 0 || split_offset_ >= run->Length()) ThrowInternalException();
  // The tail is built before the head is shortened, because its length comes from the full run.
  // Splitting a run with start 20 and length 8 at 3 gives a tail with start 23 and length 5, and a
  // head of length 3.
  auto tail = run->CreateRun(run->Paragraph(), run->StartIndex() + split_offset_,
                             run->Length() - split_offset_);
  TextRunBase& second = *tail;
  pt.Runs().Insert(RunIndex() + 1, std::move(tail));
  run->SetLength(split_offset_);
  second.InheritStyleAndFormattingFromCore(*run, false);
  AnnounceRunSplit(*this, split_offset_);
}

void TextRunSplitHistoryItem::UndoCore() {
  SimplePieceTable& pt = *PieceTable();
  TextRunBase* run = pt.Run(RunIndex());
  // The tail's characters directly follow the head's in the buffer, so adding its length brings
  // back the whole run. The tail object is dropped at the end of this method; a redo makes a new
  // one.
  std::unique_ptr<RunBase> removed = pt.Runs().Extract(RunIndex() + 1);
  run->SetLength(run->Length() + removed->Length());
  AnnounceRunJoined(*this, split_offset_, removed->Length());
}

void TextRunsJoinedHistoryItem::RedoCore() {
  SimplePieceTable& pt = *PieceTable();
  // Two runs of one paragraph that one run can stand for: plain text of the same formatting whose
  // characters follow each other in the buffer. The first run grows over the second's characters,
  // so anything else would show other characters or lose some.
  CheckedParagraph(RunIndex(), RunIndex() + 1);
  TextRunBase* run = pt.Run(RunIndex());
  if (!run->CanJoinWith(pt.Run(RunIndex() + 1))) ThrowInternalException();
  // Once the run has grown, nothing in it shows where the border was, so undo depends on this
  // value. Joining 5 and 3 characters gives a run of 8 and an offset of 5.
  split_offset_ = run->Length();
  std::unique_ptr<RunBase> second = pt.Runs().Extract(RunIndex() + 1);
  int32_t tail = second->Length();
  // A simple story holds only text runs.
  joined_run_.reset(static_cast<TextRunBase*>(second.release()));
  run->SetLength(split_offset_ + tail);
  AnnounceRunJoined(*this, split_offset_, tail);
}

void TextRunsJoinedHistoryItem::UndoCore() {
  SimplePieceTable& pt = *PieceTable();
  TextRunBase* run = pt.Run(RunIndex());
  run->SetLength(split_offset_);
  // The second run goes back as the same object, with its own formatting. The item is then
  // empty-handed until the next redo extracts that run again.
  pt.Runs().Insert(RunIndex() + 1, std::move(joined_run_));
  AnnounceRunSplit(*this, split_offset_);
}

SimpleTextRunsDeletedHistoryItem::SimpleTextRunsDeletedHistoryItem(SimplePieceTable* piece_table,
                                                                   int32_t paragraph_index,
                                                                   int32_t run_index,
                                                                   int32_t deleted_run_count)
    : TextRunBaseHistoryItem(piece_table, paragraph_index, run_index),
      deleted_run_count_(deleted_run_count) {}

SimpleTextRunsDeletedHistoryItem::~SimpleTextRunsDeletedHistoryItem() = default;

void SimpleTextRunsDeletedHistoryItem::RedoCore() {
  // In 64 bits: neither the index nor the count is vouched for by the model.
  const int64_t last_run = int64_t{RunIndex()} + deleted_run_count_ - 1;
  if (deleted_run_count_ < 1 || last_run > std::numeric_limits<int32_t>::max())
    ThrowInternalException();
  // All the runs must belong to one paragraph; this runs before any state changes, so a refused
  // deletion leaves the story as it was.
  CheckedParagraph(RunIndex(), static_cast<int32_t>(last_run));
  SimplePieceTable& pt = *PieceTable();
  DocumentModel()->ResetMerging();
  // This hook runs while every run to be deleted is still in place.
  BeforeRunsDeleted();
  deleted_runs_.clear();
  deleted_length_ = 0;
  plain_text_ = true;
  // One id per run, drawn on the first deletion only. Slot 0 belongs to the run at RunIndex(),
  // slot 1 to the next, and so on, whichever order the runs are handled in.
  if (notification_ids_.empty())
    for (int32_t i = 0; i < deleted_run_count_; ++i)
      notification_ids_.push_back(NextNotificationId());
  // Going from last to first keeps the lower indexes valid while runs are taken out. Deleting 3
  // runs from index 4 extracts 6, 5 and 4, which leaves run 4 at the back of deleted_runs_, where
  // undo picks it up first.
  for (int32_t i = RunIndex() + deleted_run_count_ - 1; i >= RunIndex(); --i) {
    int32_t length = pt.Run(i)->Length();
    // Stays true only if each deleted run is of the plain text kind; a single mark or other run
    // clears it for good.
    plain_text_ = plain_text_ && pt.Run(i)->Kind() == RunKind::Text;
    pt.Run(i)->BeforeRunRemoved();
    std::unique_ptr<RunBase> run = pt.Runs().Extract(i);
    // A simple story holds only text runs.
    deleted_runs_.emplace_back(static_cast<TextRunBase*>(run.release()));
    deleted_length_ += length;
    pt.OnRunRemoved(
        {.piece_table = &pt,
         .paragraph_index = ParagraphIndex(),
         .run_index = i,
         .length = length,
         .history_notification_id = notification_ids_[static_cast<size_t>(i - RunIndex())]});
  }
}

void SimpleTextRunsDeletedHistoryItem::UndoCore() {
  SimplePieceTable& pt = *PieceTable();
  int32_t index = RunIndex();
  // Takes the runs from the back, so they return in ascending order, for example at 4, 5 and 6.
  // Each insertion therefore lands right after the run restored before it.
  while (!deleted_runs_.empty()) {
    std::unique_ptr<TextRunBase> run = std::move(deleted_runs_.back());
    deleted_runs_.pop_back();
    // The collection takes over the run below, but the object stays the same, so this pointer
    // remains usable for AfterRunInserted.
    TextRunBase* raw = run.get();
    int32_t length = raw->Length();
    pt.Runs().Insert(index, std::move(run));
    pt.OnRunInserted(
        {.piece_table = &pt,
         .paragraph_index = ParagraphIndex(),
         .new_run_index = index,
         .length = length,
         .history_notification_id = notification_ids_[static_cast<size_t>(index - RunIndex())]});
    raw->AfterRunInserted();
    ++index;
  }
  AfterRunsRestored();
}

// ---------------------------------------------------------------------------------------------
// Paragraph insertion

ParagraphInsertedBaseHistoryItem::ParagraphInsertedBaseHistoryItem(SimplePieceTable* piece_table,
                                                                   int32_t paragraph_index,
                                                                   int32_t log_position,
                                                                   int32_t paragraph_mark_run_index)
    : ParagraphBaseHistoryItem(piece_table, paragraph_index),
      log_position_(log_position),
      paragraph_mark_run_index_(paragraph_mark_run_index) {}

ParagraphInsertedBaseHistoryItem::~ParagraphInsertedBaseHistoryItem() = default;

void ParagraphInsertedBaseHistoryItem::Execute() {
  // Needed only for the first execution. RedoCore gives the paragraph to the collection and
  // UndoCore takes it back, so a later redo uses the same object.
  new_paragraph_ = PieceTable()->CreateParagraph();
  RedoCore();
}

// Splits a paragraph after the mark run, which must already be in the story. The new paragraph
// takes the first part including the mark, and the existing object keeps the rest and moves one
// index up.
void ParagraphInsertedBaseHistoryItem::RedoCore() {
  SimplePieceTable& pt = *PieceTable();
  SimpleParagraphCollection& paragraphs = pt.Paragraphs();
  SimpleParagraph* p = paragraphs.GetItem(ParagraphIndex());
  int32_t section = pt.LookupSectionIndexByParagraphIndex(ParagraphIndex());
  SimpleParagraph* fresh = new_paragraph_.get();
  // The old start is saved before the existing paragraph is moved, as the new paragraph takes it
  // over.
  const int32_t f = p->FirstRunIndex();
  const int32_t g = p->LogPosition();
  // The added 1 counts the mark itself. For a paragraph at 100 with length 20 and a mark at 107,
  // the new paragraph gets 100 and length 8, and the old one moves to 108 with length 12.
  const int32_t length = log_position_ - g + 1;
  fresh->SetLength(length);
  p->SetRelativeFirstRunIndex(paragraph_mark_run_index_ + 1);
  p->SetLength(p->Length() - length);
  p->ShiftLogPosition(length);
  paragraphs.Insert(ParagraphIndex(), std::move(new_paragraph_));
  fresh->SetRelativeFirstRunIndex(f);
  fresh->SetRelativeLastRunIndex(paragraph_mark_run_index_);
  fresh->SetRelativeLogPosition(g);
  // Walks back from the mark and hands over runs until it meets one of another paragraph or the
  // story's start. Runs after the mark keep their owner.
  for (int32_t i = paragraph_mark_run_index_; i >= 0 && pt.Run(i)->Paragraph() == p; --i)
    pt.Run(i)->SetParagraph(fresh);
  if (notification_id_ == 0) notification_id_ = NextNotificationId();
  inserted_ = fresh;
  pt.OnParagraphInserted({.piece_table = &pt,
                          .section_index = section,
                          .paragraph_index = ParagraphIndex(),
                          .run_index = paragraph_mark_run_index_ + 1,
                          .actual_paragraph_index = ParagraphIndex(),
                          .history_notification_id = notification_id_});
  fresh->InheritStyleAndFormattingFromCore(*p);
  // The first part takes the boxes of its text along: neither part is measured again whole.
  p->HandOverBoxes(length - 1, *fresh, false);
}

void ParagraphInsertedBaseHistoryItem::UndoCore() {
  SimplePieceTable& pt = *PieceTable();
  SimpleParagraphCollection& paragraphs = pt.Paragraphs();
  // The split left the original paragraph one index above the inserted one. It survives and
  // absorbs the other, so pointers to it stay good.
  SimpleParagraph* p = paragraphs.GetItem(ParagraphIndex() + 1);
  SimpleParagraph* n = paragraphs.GetItem(ParagraphIndex());
  int32_t section = pt.LookupSectionIndexByParagraphIndex(ParagraphIndex());
  // Saved before it is overwritten: this is the first run after the mark, the same index that the
  // insertion reported.
  int32_t first_run = p->FirstRunIndex();
  p->SetRelativeFirstRunIndex(n->FirstRunIndex());
  p->SetLength(p->Length() + n->Length());
  p->SetRelativeLogPosition(n->LogPosition());
  // The inserted paragraph is still in the collection, so its run range can still be read while
  // its runs return to the survivor.
  for (int32_t i = n->LastRunIndex(); i >= 0 && pt.Run(i)->Paragraph() == n; --i)
    pt.Run(i)->SetParagraph(p);
  // The paragraph joined keeps the boxes of both parts.
  n->JoinBoxes(*p, true);
  pt.OnParagraphRemoved({.piece_table = &pt,
                         .section_index = section,
                         .paragraph_index = ParagraphIndex(),
                         .run_index = first_run,
                         .history_notification_id = notification_id_});
  // Removal comes last, after the runs, boxes and notification that still need the paragraph. The
  // item then owns it again, ready for a redo.
  std::unique_ptr<CustomParagraph> removed = paragraphs.RemoveAt(ParagraphIndex());
  new_paragraph_.reset(AsSimpleParagraph(removed.release()));
}

// ---------------------------------------------------------------------------------------------
// Inserters

void ObjectInserter::Merge(int32_t, int32_t) { ThrowInternalException(); }

SimpleDocumentModel& SimplePieceTableObjectInserter::DocumentModel() const {
  return *piece_table_->DocumentModel();
}

// Merging needs a recorded insertion that ended exactly at this position and belongs to the newest
// undo step, and text that continues the run in the buffer.
bool SimpleTextInserter::CanMerge(int32_t log_position) {
  SimplePieceTable& pt = PieceTable();
  LastInsertedRunInfo& info = pt.GetLastInsertedRunInfo();
  if (!info.run || info.log_position != log_position) return false;
  // Folding into an older step would let undo revert what came after it first.
  if (!pt.DocumentModel()->History().IsInNewestStep(info.history_item)) return false;
  // The run grows over the characters appended to the buffer, so they must follow its own.
  const TextRunBase& run = *info.run;
  // The new text is already in the buffer, so its length is subtracted. A run with start 40 and
  // length 5 ends at 45; with 1 new character the buffer must be 46 long, and any other text added
  // in between makes this fail.
  return int64_t{run.StartIndex()} + run.Length() == pt.TextBuffer().Length() - TextLength();
}

// Call only after CanMerge has agreed, since the recorded run index is used unchecked. The item
// carries just a length and a position, as the characters are already in the buffer.
void SimpleTextInserter::Merge(int32_t log_position, int32_t paragraph_index) {
  SimplePieceTable& pt = PieceTable();
  auto item = std::make_unique<TextRunAppendTextHistoryItem>(
      &pt, paragraph_index, pt.GetLastInsertedRunInfo().run_index, TextLength(), log_position);
  pt.DocumentModel()->History().AddRangeTextAppendedHistoryItem(std::move(item));
}

InsertedRunPlace ObjectInserter::PlaceAtBufferEnd(const SimplePieceTable& piece_table,
                                                  const SimpleParagraph& paragraph,
                                                  int32_t run_index, int32_t length,
                                                  bool force_visible) {
  // Relies on the inserted characters being the last ones in the buffer: at buffer length 46, a
  // single character starts at 45. Nothing else may be appended before this is computed.
  return InsertedRunPlace{.paragraph_index = paragraph.Index(),
                          .run_index = run_index,
                          .start_index = piece_table.TextBuffer().Length() - length,
                          .force_visible = force_visible};
}

void ObjectInserter::AddAndExecute(SimplePieceTable& piece_table,
                                   std::unique_ptr<HistoryItem> item) {
  // The history takes ownership first, and the item is run through the pointer Add returns. Items
  // may record themselves as the last insertion while executing, so they have to outlive this
  // call.
  piece_table.DocumentModel()->History().Add(std::move(item))->Execute();
}

void SimpleTextInserter::PerformInsert(SimpleParagraph& paragraph, int32_t run_index,
                                       int32_t log_position, bool force_visible) {
  InsertTextRun<TextRunInsertedHistoryItem>(paragraph, run_index, log_position, force_visible);
}

void SimpleTextInserter::SetLastInsertedLogPosition(int32_t log_position) {
  // Completes the record that the insertion item began. For further typing to merge, this must be
  // the position right after the inserted text.
  PieceTable().GetLastInsertedRunInfo().log_position = log_position;
}

void ParagraphInserter::PerformInsert(SimpleParagraph& paragraph, int32_t run_index,
                                      int32_t log_position, bool force_visible) {
  SimplePieceTable& pt = PieceTable();
  // The mark run goes in first, because the paragraph item splits right behind the run at
  // run_index. Undo works the other way round: the paragraphs are joined while the mark is still
  // there, and then the mark is removed.
  ExecuteRunInsertion<MarkRunInsertedHistoryItem<ParagraphRun>>(
      pt, PlaceAtBufferEnd(pt, paragraph, run_index, 1, force_visible));
  AddAndExecute(pt, std::make_unique<ParagraphInsertedBaseHistoryItem>(&pt, paragraph.Index(),
                                                                       log_position, run_index));
}

template <typename Item>
void MarkRunInserter<Item>::PerformInsert(SimpleParagraph& paragraph, int32_t run_index, int32_t,
                                          bool force_visible) {
  // These marks do not divide a paragraph, so one run insertion is enough and the log position is
  // not needed.
  SimplePieceTable& pt = PieceTable();
  ExecuteRunInsertion<Item>(pt, PlaceAtBufferEnd(pt, paragraph, run_index, 1, force_visible));
}

// The template's body is in this source file, so each kind of mark used elsewhere has to be
// instantiated here; a new kind without such a line would fail to link.
template class MarkRunInserter<MarkRunInsertedHistoryItem<FieldCodeStartRun>>;
template class MarkRunInserter<MarkRunInsertedHistoryItem<FieldCodeEndRun>>;
template class MarkRunInserter<MarkRunInsertedHistoryItem<FieldResultEndRun>>;
template class MarkRunInserter<SeparatorRunInsertedHistoryItem>;

}  // namespace qw
