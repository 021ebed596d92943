/*
 * Undoable steps that take paragraphs and sections out of a story and put them back. Each RedoCore
 * moves what it removes into the item, along with what the way back needs, and the matching
 * UndoCore returns it to the model, so ownership passes to and fro. The stored indices fit only
 * the state the step itself left, so steps must be undone in the reverse of the order they ran.
 * The two editor functions at the end create the merge and section items and put them into the
 * model's history.
 */
#include "model/document/deletion_history_items.h"

#include <utility>

#include "base/exception.h"
#include "model/core/chunked_string_builder.h"
#include "model/core/custom_section.h"
#include "model/document/document_model.h"
#include "model/document/model_tiers.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"

namespace qw {

// ---------------------------------------------------------------------------------------------
// Merging paragraphs

MergeParagraphsHistoryItem::MergeParagraphsHistoryItem(SimplePieceTable* piece_table,
                                                       SimpleParagraph* start_paragraph,
                                                       SimpleParagraph* end_paragraph,
                                                       bool use_first_paragraph_style)
    : ParagraphBaseHistoryItem(piece_table, -1),
      start_paragraph_(start_paragraph),
      end_paragraph_(end_paragraph),
      use_first_paragraph_style_(use_first_paragraph_style) {}

MergeParagraphsHistoryItem::~MergeParagraphsHistoryItem() = default;

// The end paragraph must directly follow the start paragraph, because joining just moves the
// start's last run index onward. With runs 3 to 4 in the start and 5 to 7 in the end, three runs
// change paragraph and the start then ends at run 7.
void MergeParagraphsHistoryItem::RedoCore() {
  SimplePieceTable& pt = *PieceTable();
  SimpleParagraph& start = *start_paragraph_;
  SimpleParagraph& end = *end_paragraph_;
  const int32_t end_index = end.Index();
  if (start.Index() + 1 != end_index) ThrowInternalException();
  // Read while the end paragraph is still in the tree; AfterRemove needs these values once it is
  // out.
  const int32_t first = end.FirstRunIndex();
  const int32_t last = end.LastRunIndex();
  const int32_t log_position = end.LogPosition();
  moved_run_count_ = last - first + 1;
  for (int32_t i = first; i <= last; ++i) pt.Run(i)->SetParagraph(&start);
  start.SetLength(start.Length() + end.Length());
  start.SetRelativeLastRunIndexWithoutCheck(last);
  // The start's own style is saved before it is overwritten; undo reads the saved index under the
  // same flag.
  if (!use_first_paragraph_style_) {
    saved_paragraph_style_index_ = start.ParagraphStyleIndex();
    start.SetParagraphStyleIndexCore(end.ParagraphStyleIndex());
  }
  const int32_t section = pt.LookupSectionIndexByParagraphIndex(end_index);
  // Zero means no id yet. The id drawn at the first run is kept, so undo and a later redo report
  // the same one.
  if (notification_id_ == 0) notification_id_ = NextNotificationId();
  start_outside_cells_ = start.GetCellCore() == nullptr;
  // Sent before the end paragraph leaves the tree, so paragraph_index still names it.
  pt.OnParagraphMerged({.piece_table = &pt,
                        .section_index = section,
                        .paragraph_index = end_index,
                        .run_index = first,
                        .history_notification_id = notification_id_});
  end_paragraph_index_ = end_index;
  // The paragraph joined keeps the boxes of both.
  start.JoinBoxes(end, false);
  // Ownership passes from the tree to this item. The same object goes back on undo, so
  // end_paragraph_ can serve the next redo.
  std::unique_ptr<CustomParagraph> removed = pt.Paragraphs().RemoveAt(end_index);
  owned_end_paragraph_.reset(AsSimpleParagraph(removed.release()));
  owned_end_paragraph_->AfterRemove(first, last, log_position);
}

// The paragraph returns to the tree first and then takes back its runs and length. The reference
// to it is bound before the move below empties owned_end_paragraph_.
void MergeParagraphsHistoryItem::UndoCore() {
  SimplePieceTable& pt = *PieceTable();
  SimpleParagraph& start = *start_paragraph_;
  SimpleParagraph& end = *owned_end_paragraph_;
  pt.Paragraphs().Insert(end_paragraph_index_, std::move(owned_end_paragraph_));
  end.AfterUndoRemove();
  const int32_t first = end.FirstRunIndex();
  for (int32_t i = first; i <= end.LastRunIndex(); ++i) pt.Run(i)->SetParagraph(&end);
  // Lengths of 5 and 3 were joined to 8, so 8 - 3 gives 5 again; a last run of 7 less three moved
  // runs gives 4.
  start.SetLength(start.Length() - end.Length());
  start.SetRelativeLastRunIndexWithoutCheck(start.LastRunIndex() - moved_run_count_);
  // Each part keeps the boxes of its text.
  start.HandOverBoxes(start.Length() - 1, end, true);
  // The index before the returned paragraph is that of the start paragraph, whose section is the
  // one reported.
  const int32_t section = pt.LookupSectionIndexByParagraphIndex(end_paragraph_index_ - 1);
  pt.OnParagraphInserted({.piece_table = &pt,
                          .section_index = section,
                          .paragraph_index = end_paragraph_index_,
                          .run_index = first,
                          .is_paragraph_merged = true,
                          .actual_paragraph_index = end_paragraph_index_,
                          .history_notification_id = notification_id_,
                          .outside_cells = start_outside_cells_});
  if (use_first_paragraph_style_) return;
  // The joined paragraph carries the end's style, so it is copied back before the start's saved
  // style replaces it.
  end.SetParagraphStyleIndexCore(start.ParagraphStyleIndex());
  start.SetParagraphStyleIndexCore(saved_paragraph_style_index_);
}

// ---------------------------------------------------------------------------------------------
// Deleting sections

SectionsDeletedHistoryItem::SectionsDeletedHistoryItem(qw::PieceTable* piece_table,
                                                       int32_t section_index,
                                                       int32_t deleted_sections_count)
    : RichEditHistoryItem(piece_table),
      document_model_(piece_table->DocumentModel()),
      section_index_(section_index),
      deleted_sections_count_(deleted_sections_count) {}

// Defined here because the header only forward-declares CustomSection, and a unique_ptr needs the
// complete type to delete it.
SectionsDeletedHistoryItem::~SectionsDeletedHistoryItem() = default;

// With sections starting at paragraphs 0, 4, 7 and 10, deleting two from index 1 first gives the
// last section the start 7, then 4. Starts 0 and 4 remain and no paragraph is left without a
// section.
void SectionsDeletedHistoryItem::RedoCore() {
  SectionCollection& sections = Model().Sections();
  // The section after the deleted ones takes over their paragraphs, so one must exist.
  if (section_index_ < 0 || deleted_sections_count_ < 1 ||
      section_index_ + deleted_sections_count_ >= sections.Count())
    ThrowInternalException();
  deleted_sections_.clear();
  // Going backwards keeps the lower indices valid while sections are extracted.
  for (int32_t i = section_index_ + deleted_sections_count_ - 1; i >= section_index_; --i) {
    const int32_t first_paragraph = sections.GetItem(i)->FirstParagraphIndex();
    sections.GetItem(i)->UnsubscribeHeadersFootersEvents();
    deleted_sections_.push_back(sections.Extract(i));
    // After the extraction, index i names the section that followed, and it takes over the start
    // of the one just removed.
    sections.GetItem(i)->SetFirstParagraphIndex(first_paragraph);
  }
}

// The list holds the last deleted section first, so inserting each at the same index restores the
// order. Before each insertion the section now at that index gets its start back: if the returning
// one ends at paragraph 9, it starts at 10.
void SectionsDeletedHistoryItem::UndoCore() {
  SectionCollection& sections = Model().Sections();
  for (auto& section : deleted_sections_) {
    sections.GetItem(section_index_)->SetFirstParagraphIndex(section->LastParagraphIndex() + 1);
    CustomSection* back = sections.Insert(section_index_, std::move(section));
    back->SubscribeHeadersFootersEvents();
  }
  // The pointers were moved out above, so only empty ones are dropped.
  deleted_sections_.clear();
}

// ---------------------------------------------------------------------------------------------
// The last paragraph

RemoveLastParagraphHistoryItem::RemoveLastParagraphHistoryItem(SimplePieceTable* piece_table,
                                                               int32_t original_paragraph_count)
    : ParagraphBaseHistoryItem(piece_table, -1),
      original_paragraph_count_(original_paragraph_count) {}

RemoveLastParagraphHistoryItem::~RemoveLastParagraphHistoryItem() = default;

// Takes out the mark's run first and the emptied paragraph second. With an original count of 5,
// the paragraph at index 4 must still be the last one, or the step throws before changing
// anything.
void RemoveLastParagraphHistoryItem::RedoCore() {
  SimplePieceTable& pt = *PieceTable();
  const int32_t index = original_paragraph_count_ - 1;
  // Only a paragraph that holds nothing but its mark may go, and never the story's only one.
  if (index < 1 || index != pt.Paragraphs().Count() - 1) ThrowInternalException();
  SimpleParagraph* paragraph = pt.Paragraphs().GetItem(index);
  const int32_t run_index = pt.Runs().Count() - 1;
  // The paragraph must start at the story's last run and be one character long, which means it
  // holds the mark alone.
  if (paragraph->FirstRunIndex() != run_index || paragraph->Length() != 1) ThrowInternalException();
  if (notification_id_ == 0) notification_id_ = NextNotificationId();
  DocumentModel()->ResetMerging();
  // Called while the run is still in the table, before the extraction below.
  pt.Run(run_index)->BeforeRunRemoved();
  // A simple story holds only text runs.
  run_.reset(static_cast<TextRunBase*>(pt.Runs().Extract(run_index).release()));
  // Through the story's chain while the paragraph is still in the tree: the paragraph shrinks
  // to nothing and every listener hears of the removed mark.
  pt.OnRunRemoved({.piece_table = &pt,
                   .paragraph_index = index,
                   .run_index = run_index,
                   .length = 1,
                   .history_notification_id = notification_id_});
  // Read again after the notification, so AfterRemove gets the indices of the emptied paragraph.
  const int32_t first = paragraph->FirstRunIndex();
  const int32_t last = paragraph->LastRunIndex();
  const int32_t log_position = paragraph->LogPosition();
  std::unique_ptr<CustomParagraph> removed = pt.Paragraphs().RemoveAt(index);
  // A simple story holds only simple paragraphs.
  paragraph_.reset(AsSimpleParagraph(removed.release()));
  paragraph_->AfterRemove(first, last, log_position);
}

// The paragraph goes back before its run, because the insertion notification names the paragraph
// by index. Raw pointers are taken ahead of the moves, which leave the members null.
void RemoveLastParagraphHistoryItem::UndoCore() {
  SimplePieceTable& pt = *PieceTable();
  const int32_t index = original_paragraph_count_ - 1;
  SimpleParagraph* paragraph = paragraph_.get();
  pt.Paragraphs().Insert(index, std::move(paragraph_));
  paragraph->AfterUndoRemove();
  DocumentModel()->ResetMerging();
  TextRunBase* run = run_.get();
  pt.Runs().Add(std::move(run_));
  pt.OnRunInserted({.piece_table = &pt,
                    .paragraph_index = index,
                    .new_run_index = pt.Runs().Count() - 1,
                    .length = 1,
                    .history_notification_id = notification_id_});
  run->AfterRunInserted();
}

FixLastParagraphOfLastSectionHistoryItem::FixLastParagraphOfLastSectionHistoryItem(
    qw::PieceTable* piece_table, int32_t original_paragraph_count)
    : ParagraphBaseHistoryItem(piece_table, -1),
      document_model_(piece_table->DocumentModel()),
      original_paragraph_count_(original_paragraph_count) {}

FixLastParagraphOfLastSectionHistoryItem::~FixLastParagraphOfLastSectionHistoryItem() = default;

// Expects the last paragraph and its run to be gone already, while the section table still counts
// them; original_paragraph_count_ is the count before that removal.
void FixLastParagraphOfLastSectionHistoryItem::RedoCore() {
  SectionCollection& sections = Model().Sections();
  Section* last = sections.Last();
  if (!last) ThrowInternalException();
  // With 8 paragraphs originally, a last section starting at index 7 held just the removed one and
  // leaves the model. One starting at 5 stays and now ends at 6 instead of 7.
  if (original_paragraph_count_ == last->FirstParagraphIndex() + 1) {
    last->UnsubscribeHeadersFootersEvents();
    section_ = sections.Extract(sections.Count() - 1);
  } else {
    last->SetLastParagraphIndex(last->LastParagraphIndex() - 1);
  }
  SimplePieceTable& pt = *PieceTable();
  const int32_t run_index = pt.Runs().Count() - 1;
  // The run and its character in the text buffer are changed together, so both say paragraph mark;
  // the section run is kept for undo.
  if (auto* section_run = RunAs<SectionRun>(pt.Run(run_index))) {
    std::unique_ptr<ParagraphRun> mark = section_run->CreateParagraphRun();
    std::unique_ptr<RunBase> old = pt.Runs().Extract(run_index);
    last_run_.reset(static_cast<SectionRun*>(old.release()));
    pt.TextBuffer().SetChar(mark->StartIndex(), u'\r');
    pt.Runs().Insert(run_index, std::move(mark));
  }
}

// Undoes the two parts in reverse, the mark first and the section second. The held pointers tell
// which changes redo made: a null last_run_ means no mark was replaced, a null section_ that the
// last section was only shortened.
void FixLastParagraphOfLastSectionHistoryItem::UndoCore() {
  SimplePieceTable& pt = *PieceTable();
  if (last_run_) {
    const int32_t run_index = pt.Runs().Count() - 1;
    pt.TextBuffer().SetChar(last_run_->StartIndex(), u'\x1D');
    pt.Runs().SetItem(run_index, std::move(last_run_));
  }
  SectionCollection& sections = Model().Sections();
  if (section_) {
    CustomSection* back = sections.Add(std::move(section_));
    back->SubscribeHeadersFootersEvents();
  } else {
    Section* last = sections.Last();
    last->SetLastParagraphIndex(last->LastParagraphIndex() + 1);
  }
}

// The unsafe editor's edits of the main story whose history items live here.

void UnsafeDocumentModelEditor::DeleteSections(qw::PieceTable& main_piece_table,
                                               int32_t start_section_index, int32_t count) {
  // The item runs before the history receives it, so if Execute throws, nothing has been added.
  auto item =
      std::make_unique<SectionsDeletedHistoryItem>(&main_piece_table, start_section_index, count);
  item->Execute();
  document_model_->History().Add(std::move(item));
}

void UnsafeDocumentModelEditor::MergeParagraphs(SimplePieceTable& piece_table,
                                                SimpleParagraph* first_paragraph,
                                                SimpleParagraph* second_paragraph,
                                                bool use_first_paragraph_style) {
  // The history takes ownership first, so Execute is called on what Add returns.
  document_model_->History()
      .Add(std::make_unique<MergeParagraphsHistoryItem>(
          &piece_table, first_paragraph, second_paragraph, use_first_paragraph_style))
      ->Execute();
}

}  // namespace qw
