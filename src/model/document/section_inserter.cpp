#include "model/document/section_inserter.h"

#include "model/core/chunked_string_builder.h"
#include "model/core/custom_section.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/section_collection.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"

namespace qw {

std::unique_ptr<TextRunBase> SectionRunInsertedHistoryItem::CreateRun(
    SimpleParagraph* paragraph) const {
  return std::make_unique<SectionRun>(paragraph, StartIndex());
}

// ---------------------------------------------------------------------------------------------
// Sections

SectionHistoryItem::SectionHistoryItem(qw::DocumentModel& document_model, int32_t paragraph_index)
    : ParagraphBaseHistoryItem(document_model.MainPieceTable(), paragraph_index),
      document_model_(&document_model) {}

SectionInsertedHistoryItem::SectionInsertedHistoryItem(qw::DocumentModel& document_model,
                                                       int32_t paragraph_index)
    : SectionHistoryItem(document_model, paragraph_index) {}

SectionInsertedHistoryItem::~SectionInsertedHistoryItem() = default;

void SectionInsertedHistoryItem::Execute() {
  qw::DocumentModel& model = Model();
  const int32_t section_index = model.LookupSectionIndexByParagraphIndex(ParagraphIndex());
  if (section_index < 0) ThrowInternalException();
  new_section_ = model.CreateSection();
  new_section_->CopyFrom(*model.Sections().GetItem(section_index));
  RedoCore();
}

void SectionInsertedHistoryItem::RedoCore() {
  SectionCollection& sections = Model().Sections();
  const int32_t section_index = Model().LookupSectionIndexByParagraphIndex(ParagraphIndex());
  CustomSection* section = sections.GetItem(section_index);
  // The last paragraph of a section cannot end it once more: the new section would be empty.
  if (!new_section_ || section->LastParagraphIndex() <= ParagraphIndex()) ThrowInternalException();
  new_section_->SetFirstParagraphIndex(ParagraphIndex() + 1);
  new_section_->SetLastParagraphIndex(section->LastParagraphIndex());
  // Shortened first, so that the model hears of the new section with every paragraph in one.
  section->SetLastParagraphIndex(ParagraphIndex());
  CustomSection* inserted = sections.Insert(section_index + 1, std::move(new_section_));
  inserted->SubscribeInnerObjectsEvents();
  inserted->SubscribeHeadersFootersEvents();
}

void SectionInsertedHistoryItem::UndoCore() {
  SectionCollection& sections = Model().Sections();
  const int32_t section_index = Model().LookupSectionIndexByParagraphIndex(ParagraphIndex());
  CustomSection* next = sections.GetItem(section_index + 1);
  sections.GetItem(section_index)->SetLastParagraphIndex(next->LastParagraphIndex());
  new_section_ = sections.Extract(section_index + 1);
  new_section_->UnsubscribeHeadersFootersEvents();
  new_section_->UnsubscribeInnerObjectsEvents();
}

// ---------------------------------------------------------------------------------------------
// Inserter

SectionInserter::SectionInserter(qw::PieceTable& piece_table)
    : SimplePieceTableObjectInserter(piece_table), piece_table_(&piece_table) {}

void SectionInserter::PerformInsert(SimpleParagraph& paragraph, int32_t run_index,
                                    int32_t log_position, bool force_visible) {
  SimplePieceTable& piece_table = PieceTable();
  DocumentHistory& history = piece_table.DocumentModel()->History();
  // One step, and the items stay alive while they run: a history that keeps nothing (while
  // content is set) frees its items when a batch ends at its outermost level, and the section
  // item's own updates would otherwise end one under it.
  HistoryTransaction transaction(&history);
  const int32_t paragraph_index = paragraph.Index();
  ExecuteRunInsertion<SectionRunInsertedHistoryItem>(
      piece_table, PlaceAtBufferEnd(piece_table, paragraph, run_index, 1, force_visible));
  AddAndExecute(piece_table, std::make_unique<ParagraphInsertedBaseHistoryItem>(
                                 &piece_table, paragraph_index, log_position, run_index));
  if (!piece_table.IsMain()) return;
  AddAndExecute(piece_table, std::make_unique<SectionInsertedHistoryItem>(
                                 *piece_table_->DocumentModel(), paragraph_index));
}

}  // namespace qw
