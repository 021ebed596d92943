/*
 * Carries an outside object towards a place in the text, from the command down to the run. The
 * command calls InsertInlineCustomObjectCore, which puts one placeholder character in the text
 * buffer and hands an inserter to the piece table; the inserter's history item then builds the
 * run. The run's constructor raises, so the chain ends there. Each stage passes on a plain pointer
 * to the same custom object, which must therefore outlive every one of them.
 */
#include "model/story/inline_custom_object_run.h"

#include "base/exception.h"
#include "model/core/chunked_string_builder.h"
#include "model/core/history.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"

namespace qw {

// Both `paragraph` and its piece table are used at once, so neither may be null. When the
// constructor raises, the language destroys the finished base and members, so the properties
// handed to InitProperties are freed although this class's destructor does not run.
InlineCustomObjectRun::InlineCustomObjectRun(SimpleParagraph* paragraph, int32_t start_index,
                                             IInlineCustomObject& custom_object)
    : InlineObjectRunBase(paragraph, start_index), custom_object_(&custom_object) {
  InitProperties(std::make_unique<InlineCustomObjectProperties>(paragraph->PieceTable()));
  // The outside object is asked for its size before the error is raised, so its GetOriginalSize
  // must cope with a call for a run that never comes to exist.
  InitOriginalSize(custom_object.GetOriginalSize(*PieceTable()->DocumentModel()));
  // Drawing and measuring an outside object is not built yet.
  ThrowNotImplementedException();
}

InlineCustomObjectRun::~InlineCustomObjectRun() = default;

TextRunBase* InlineCustomObjectRun::Copy(SimpleDocumentModelCopyManager&) const {
  ThrowNotImplementedException();
}

InlineCustomObjectRunInsertedHistoryItem::InlineCustomObjectRunInsertedHistoryItem(
    SimplePieceTable* piece_table, const InsertedRunPlace& place,
    IInlineCustomObject& custom_object, float scale_x, float scale_y)
    : MarkRunInsertedHistoryItemBase(piece_table, place),
      custom_object_(&custom_object),
      scale_x_(scale_x),
      scale_y_(scale_y) {}

std::unique_ptr<TextRunBase> InlineCustomObjectRunInsertedHistoryItem::CreateRun(
    SimpleParagraph* paragraph) const {
  auto run = std::make_unique<InlineCustomObjectRun>(paragraph, StartIndex(), *custom_object_);
  run->SetScaleX(scale_x_);
  run->SetScaleY(scale_y_);
  return run;
}

InlineCustomObjectInserter::InlineCustomObjectInserter(SimplePieceTable& piece_table,
                                                       IInlineCustomObject& custom_object,
                                                       float scale_x, float scale_y)
    : SimplePieceTableObjectInserter(piece_table),
      custom_object_(&custom_object),
      scale_x_(scale_x),
      scale_y_(scale_y) {}

// The log position goes unused because the run index and paragraph already fix the place. The
// length 1 stands for the one character InsertInlineCustomObjectCore appended.
void InlineCustomObjectInserter::PerformInsert(SimpleParagraph& paragraph, int32_t run_index,
                                               int32_t, bool force_visible) {
  SimplePieceTable& pt = PieceTable();
  // Runs before it joins the history: the object cannot be set up yet, and the failure must
  // leave no undo step behind.
  auto item = std::make_unique<InlineCustomObjectRunInsertedHistoryItem>(
      &pt, PlaceAtBufferEnd(pt, paragraph, run_index, 1, force_visible), *custom_object_, scale_x_,
      scale_y_);
  item->Execute();
  DocumentModel().History().Add(std::move(item));
}

// The character is appended before InsertObjectCore because PerformInsert takes its place from the
// end of the buffer; the text length must match that single character.
int32_t InsertInlineCustomObjectCore(SimplePieceTable& piece_table, int32_t paragraph_index,
                                     int32_t log_position, IInlineCustomObject& custom_object,
                                     float scale_x, float scale_y, bool force_visible) {
  InlineCustomObjectInserter inserter(piece_table, custom_object, scale_x, scale_y);
  piece_table.TextBuffer().Append(InlineObjectRun::kObjectCharacter);
  inserter.SetTextLength(1);
  return piece_table.InsertObjectCore(inserter, paragraph_index, log_position, force_visible);
}

PieceTableInsertInlineCustomObjectAtLogPositionCommand::
    PieceTableInsertInlineCustomObjectAtLogPositionCommand(SimplePieceTable& piece_table,
                                                           int32_t log_position,
                                                           IInlineCustomObject& custom_object,
                                                           float scale_x, float scale_y,
                                                           bool force_visible)
    : SimplePieceTableInsertObjectAtLogPositionCommand(piece_table, log_position, force_visible),
      custom_object_(&custom_object),
      scale_x_(scale_x),
      scale_y_(scale_y) {}

// The returned run index is dropped, as nothing here works on the new run.
void PieceTableInsertInlineCustomObjectAtLogPositionCommand::ExecuteCore() {
  InsertInlineCustomObjectCore(*PieceTable(), ParagraphIndex(), LogPosition(), *custom_object_,
                               scale_x_, scale_y_, ForceVisible());
}

}  // namespace qw
