// The history items that take paragraphs and sections out of a story: merging two paragraphs
// after the first one's mark was deleted, deleting whole sections, and dropping a superfluous
// empty last paragraph together with the repair of the last section.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/story/run_history_items.h"

namespace qw {

class CustomSection;
class DocumentModel;
class PieceTable;
class SectionRun;
class TextRunBase;

// The runs of the end paragraph (the one right after the start paragraph) join the start
// paragraph; the end paragraph leaves the tree and is kept for undo. Unless told to keep the
// first paragraph's style, the joined paragraph takes the end paragraph's style, as the mark
// that survives is the end paragraph's.
class MergeParagraphsHistoryItem : public ParagraphBaseHistoryItem {
 public:
  MergeParagraphsHistoryItem(SimplePieceTable* piece_table, SimpleParagraph* start_paragraph,
                             SimpleParagraph* end_paragraph, bool use_first_paragraph_style = true);
  ~MergeParagraphsHistoryItem() override;
  SimpleParagraph* StartParagraph() const { return start_paragraph_; }
  SimpleParagraph* EndParagraph() const { return end_paragraph_; }
  bool UseFirstParagraphStyle() const { return use_first_paragraph_style_; }
  HistoryLayoutChange LayoutChange() const override { return HistoryLayoutChange::ToStoryEnd; }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  SimpleParagraph* const start_paragraph_;
  SimpleParagraph* const end_paragraph_;
  const bool use_first_paragraph_style_;
  int32_t saved_paragraph_style_index_ = -1;
  std::unique_ptr<SimpleParagraph> owned_end_paragraph_;  // while it is out of the tree
  int32_t moved_run_count_ = 0;
  int32_t end_paragraph_index_ = -1;
  int32_t notification_id_ = 0;
  // The first paragraph lay in no table cell: a paragraph before a table may join the table's
  // first paragraph, and the undo must not leave it in the cell.
  bool start_outside_cells_ = false;
};

// Sections SectionIndex ... SectionIndex + count - 1 leave the model; the section after them
// takes over their first paragraph, so every paragraph still belongs to one section.
class SectionsDeletedHistoryItem : public RichEditHistoryItem {
 public:
  // Sections exist only in the full model, so the item takes its main story.
  SectionsDeletedHistoryItem(qw::PieceTable* piece_table, int32_t section_index,
                             int32_t deleted_sections_count);
  ~SectionsDeletedHistoryItem() override;
  int32_t SectionIndex() const { return section_index_; }
  int32_t DeletedSectionsCount() const { return deleted_sections_count_; }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  qw::DocumentModel& Model() const { return *document_model_; }

  qw::DocumentModel* const document_model_;  // not owned; the base keeps the same model
  const int32_t section_index_;
  const int32_t deleted_sections_count_;
  std::vector<std::unique_ptr<CustomSection>> deleted_sections_;  // last deleted first
};

// Takes the story's last paragraph and its only run (the mark) out. Both notifications go
// through the story's own chain, so intervals, anchors and the selection follow the removal.
class RemoveLastParagraphHistoryItem : public ParagraphBaseHistoryItem {
 public:
  RemoveLastParagraphHistoryItem(SimplePieceTable* piece_table, int32_t original_paragraph_count);
  ~RemoveLastParagraphHistoryItem() override;

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  int32_t original_paragraph_count_;
  std::unique_ptr<SimpleParagraph> paragraph_;  // held while removed
  std::unique_ptr<TextRunBase> run_;            // held while removed
  int32_t notification_id_ = 0;
};

// Keeps the section table consistent once the last paragraph is gone: the last section shrinks
// by one paragraph, or leaves the model when that paragraph was all of it; a section mark left
// at the story's end becomes a paragraph mark.
class FixLastParagraphOfLastSectionHistoryItem : public ParagraphBaseHistoryItem {
 public:
  FixLastParagraphOfLastSectionHistoryItem(qw::PieceTable* piece_table,
                                           int32_t original_paragraph_count);
  ~FixLastParagraphOfLastSectionHistoryItem() override;

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  qw::DocumentModel& Model() const { return *document_model_; }

  qw::DocumentModel* const document_model_;  // not owned; the base keeps the same model
  int32_t original_paragraph_count_;
  std::unique_ptr<CustomSection> section_;  // held while it is out of the model
  std::unique_ptr<SectionRun> last_run_;    // the replaced section mark, while replaced
};

}  // namespace qw
