/*
 * Passes a table's requests for room and for a text area to the rows controller's horizontal
 * position controller, and holds the tables controller that the rows controller makes. Initialize
 * has to run before GetTablesController or ShouldIgnoreParagraphHeight, since both dereference the
 * pointer it sets.
 */
#include "layout/formatter/rows_tables_controller.h"

#include "layout/formatter/current_horizontal_position_controller.h"
#include "layout/formatter/rows_controller.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/story/simple_paragraph.h"

namespace qw {

RowsTablesController::RowsTablesController(RowsController& rows_controller,
                                           bool match_horizontal_table_indents_to_text_edge)
    : rows_controller_(rows_controller),
      match_horizontal_table_indents_to_text_edge_(match_horizontal_table_indents_to_text_edge) {}

RowsTablesController::~RowsTablesController() = default;

void RowsTablesController::Initialize() {
  // Calling this again ends the life of the tables controller made before, so no reference to that
  // one may be kept.
  tables_controller_ = rows_controller_.CreateTablesController();
}

void RowsTablesController::RaiseTableStarted() { on_table_started_.Invoke(&rows_controller_); }

int32_t RowsTablesController::MoveCurrentRowDownToFitTable(int32_t table_width, int32_t table_top) {
  return rows_controller_.HorizontalPositionController().MoveCurrentRowDownToFitTable(table_width,
                                                                                      table_top);
}

TextArea RowsTablesController::GetTextAreaForTable() {
  return rows_controller_.HorizontalPositionController().GetTextAreaForTable();
}

bool RowsTablesController::ShouldIgnoreParagraphHeight(const Paragraph& paragraph) const {
  // The selections are asked only when the paragraph already qualifies by its place after a nested
  // table.
  return DocumentSelections::IsSpecialEmptyParagraphAfterInnerTable(
             paragraph, tables_controller_->CurrentCell()) &&
         !rows_controller_.Selections().IsCursorInParagraph(paragraph);
}

}  // namespace qw
