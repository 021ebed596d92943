// The rows controller's share for tables: it owns the tables controller (which the rows
// controller's factory makes, so that a view can put its own in), raises the event of a table
// started, keeps whether table indents match the text edge, and answers for the row being built
// what a table asks of it: how far down the row must move for a table to fit beside the page's
// objects, the text area a table is laid into, and whether a paragraph is the empty one after a
// nested table that takes no height.
#pragma once

#include <memory>

#include "base/multicast_event.h"
#include "layout/floating/text_areas.h"
#include "layout/formatter/tables_controller.h"

namespace qw {

class Paragraph;
class RowsController;

class RowsTablesController final {
 public:
  RowsTablesController(RowsController& rows_controller,
                       bool match_horizontal_table_indents_to_text_edge);
  RowsTablesController(const RowsTablesController&) = delete;
  RowsTablesController& operator=(const RowsTablesController&) = delete;
  ~RowsTablesController();

  // Makes the tables controller with the rows controller's factory, once that is complete.
  void Initialize();
  RowsController& GetRowsController() const { return rows_controller_; }
  TablesController& GetTablesController() const { return *tables_controller_; }
  // Null before Initialize.
  TablesController* TablesControllerOrNull() const { return tables_controller_.get(); }

  bool MatchHorizontalTableIndentsToTextEdge() const {
    return match_horizontal_table_indents_to_text_edge_;
  }
  void SetMatchHorizontalTableIndentsToTextEdge(bool value) {
    match_horizontal_table_indents_to_text_edge_ = value;
  }
  MulticastEvent<RowsController*>& TableStarted() { return on_table_started_; }
  void RaiseTableStarted();
  void NewTableStarted() { RaiseTableStarted(); }

  int32_t MoveCurrentRowDownToFitTable(int32_t table_width, int32_t table_top);
  TextArea GetTextAreaForTable();
  // The empty paragraph that closes a cell after a nested table takes no height, unless the
  // caret stands in it.
  bool ShouldIgnoreParagraphHeight(const Paragraph& paragraph) const;
  // Whether the paragraph being laid out is such a paragraph: it gets no spacing after.
  bool InvisibleEmptyParagraphInCellAfterNestedTable() const {
    return invisible_empty_paragraph_in_cell_after_nested_table_;
  }
  void SetInvisibleEmptyParagraphInCellAfterNestedTable(bool value) {
    invisible_empty_paragraph_in_cell_after_nested_table_ = value;
  }

 private:
  RowsController& rows_controller_;
  std::unique_ptr<TablesController> tables_controller_;
  bool match_horizontal_table_indents_to_text_edge_;
  bool invisible_empty_paragraph_in_cell_after_nested_table_ = false;
  MulticastEvent<RowsController*> on_table_started_;
};

}  // namespace qw
