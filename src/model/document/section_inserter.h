// Section marks: a section mark ends its paragraph as a paragraph mark does, and in the main story
// it also ends the section that holds the paragraph, so that the paragraphs after it form a new
// section with the same settings.
#pragma once

#include <cstdint>
#include <memory>

#include "model/story/run_history_items.h"
#include "model/story/text_runs.h"

namespace qw {

class CustomSection;
class DocumentModel;
class PieceTable;

// The mark run of a new paragraph.
class ParagraphRunInsertedHistoryItem : public MarkRunInsertedHistoryItem<ParagraphRun> {
 public:
  using MarkRunInsertedHistoryItem<ParagraphRun>::MarkRunInsertedHistoryItem;
  HistoryLayoutChange LayoutChange() const override { return HistoryLayoutChange::ToStoryEnd; }
};

// A section mark changes the sections, which no structure notification tells.
class SectionRunInsertedHistoryItem : public ParagraphRunInsertedHistoryItem {
 public:
  using ParagraphRunInsertedHistoryItem::ParagraphRunInsertedHistoryItem;
  HistoryLayoutChange LayoutChange() const override { return HistoryLayoutChange::WholeDocument; }

 protected:
  std::unique_ptr<TextRunBase> CreateRun(SimpleParagraph* paragraph) const override;
};

// A change of the sections of a model; it works on the model's main story.
class SectionHistoryItem : public ParagraphBaseHistoryItem {
 public:
  SectionHistoryItem(qw::DocumentModel& document_model, int32_t paragraph_index);

 protected:
  qw::DocumentModel& Model() const { return *document_model_; }

 private:
  qw::DocumentModel* document_model_;  // not owned
};

// The section that holds ParagraphIndex ends there; a copy of it takes the paragraphs after it.
// The new section is owned here while it is out of the model.
class SectionInsertedHistoryItem : public SectionHistoryItem {
 public:
  SectionInsertedHistoryItem(qw::DocumentModel& document_model, int32_t paragraph_index);
  ~SectionInsertedHistoryItem() override;
  void Execute() override;

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  std::unique_ptr<CustomSection> new_section_;
};

// Inserts a section mark: its run, the paragraph it ends and, in the main story, the section it
// ends. Never lengthens an earlier insertion.
// Sections belong to the full model, so only its stories insert section marks.
class SectionInserter : public SimplePieceTableObjectInserter {
 public:
  explicit SectionInserter(qw::PieceTable& piece_table);
  void PerformInsert(SimpleParagraph& paragraph, int32_t run_index, int32_t log_position,
                     bool force_visible) override;

 private:
  qw::PieceTable* piece_table_;  // not owned
};

}  // namespace qw
