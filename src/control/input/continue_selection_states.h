// The states that extend the selection while the left button is held after a press: by
// characters (plain press), words (double click), paragraphs (triple click or a double click in
// the margin), lines (press in the margin) and, once the pointer crosses into a table, by table
// rows or cells. Each move runs one extend-selection command from the box the press hit; the
// states hand over to one another as the pointer crosses table boundaries.
#pragma once

#include <cstdint>
#include <memory>

#include "base/multicast_event.h"
#include "control/input/rich_edit_mouse_controller.h"
#include "model/document/document_events.h"

namespace qw {

class Box;
class BoxHitTestResult;
class ExtendSelectionByRangesCommandBase;
class Table;
class TableCell;

// Which box of the press's hit the selection extends from.
enum class BoxAccessorKind : uint8_t { Box, Row, Character };

class ContinueSelectionByRangesMouseHandlerState : public RichEditMouseCustomState {
 public:
  ContinueSelectionByRangesMouseHandlerState(RichEditMouseController& controller,
                                             BoxAccessorKind initial_box_accessor,
                                             const BoxHitTestResult& initial_hit_test_result);
  ~ContinueSelectionByRangesMouseHandlerState() override;

  const BoxHitTestResult& InitialHitTestResult() const { return *initial_hit_test_result_; }
  BoxAccessorKind InitialBoxAccessor() const { return initial_box_accessor_; }
  bool IsInvalidInitialHitTestResult() const { return is_invalid_initial_hit_test_result_; }
  TableCell* StartCell() const { return start_cell_; }
  void SetStartCell(TableCell* value) { start_cell_ = value; }
  const Box* InitialBox() const;

  void Start() override;
  void Finish() override;
  bool CanShowToolTip() const override { return true; }
  void HandleMouseMove(const MouseEventArgs& args) override;
  void HandleMouseUp(const MouseEventArgs& args) override;
  void HandleMouseWheel(const MouseEventArgs& args) override;
  void ContinueSelection(const MouseEventArgs& args) override;

  // The press's hit, hit-tested afresh at its point when the layout was reset meanwhile.
  const BoxHitTestResult& RefreshedInitialHitTestResult();

 protected:
  virtual RichEditCursor CalculateMouseCursor(const MouseEventArgs& args);
  virtual std::unique_ptr<ExtendSelectionByRangesCommandBase> CreateExtendSelectionCommand() = 0;
  void ExtendSelection(const MouseEventArgs& args);
  // Makes `next` current, keeping this state alive meanwhile.
  void HandOver(const std::shared_ptr<RichEditMouseCustomState>& next, const MouseEventArgs& args,
                bool continue_selection);

  // The cell of the paragraph under the point, null outside tables or off the text.
  TableCell* CellAtPoint(Point point);
  // The pointer is in another cell of the start cell's table.
  bool IsInAnotherCellOfStartTable(Point point);
  // The hit at the point, for its table row.
  std::unique_ptr<BoxHitTestResult> TableHitTest(Point point);

 private:
  void SubscribeEndDocumentUpdate();
  void OnEndDocumentUpdate(const DocumentUpdateCompleteEventArgs& args);

  std::unique_ptr<BoxHitTestResult> initial_hit_test_result_;
  BoxAccessorKind initial_box_accessor_;
  bool is_invalid_initial_hit_test_result_ = false;
  TableCell* start_cell_ = nullptr;  // a cell of the model, not owned
  EventToken end_update_token_ = kNoEventToken;
};

class ContinueSelectionByCharactersMouseHandlerState final
    : public ContinueSelectionByRangesMouseHandlerState {
 public:
  using ContinueSelectionByRangesMouseHandlerState::ContinueSelectionByRangesMouseHandlerState;
  void ContinueSelection(const MouseEventArgs& args) override;

 protected:
  std::unique_ptr<ExtendSelectionByRangesCommandBase> CreateExtendSelectionCommand() override;
};

class ContinueSelectionByWordsAndParagraphsMouseHandlerStateBase
    : public ContinueSelectionByRangesMouseHandlerState {
 public:
  using ContinueSelectionByRangesMouseHandlerState::ContinueSelectionByRangesMouseHandlerState;
  void ContinueSelection(const MouseEventArgs& args) override;

 protected:
  virtual std::shared_ptr<RichEditMouseCustomState> CreateTableRowsState(int32_t nesting_level) = 0;
};

class ContinueSelectionByWordsMouseHandlerState final
    : public ContinueSelectionByWordsAndParagraphsMouseHandlerStateBase {
 public:
  using ContinueSelectionByWordsAndParagraphsMouseHandlerStateBase::
      ContinueSelectionByWordsAndParagraphsMouseHandlerStateBase;

 protected:
  std::unique_ptr<ExtendSelectionByRangesCommandBase> CreateExtendSelectionCommand() override;
  std::shared_ptr<RichEditMouseCustomState> CreateTableRowsState(int32_t nesting_level) override;
};

class ContinueSelectionByParagraphsMouseHandlerState final
    : public ContinueSelectionByWordsAndParagraphsMouseHandlerStateBase {
 public:
  using ContinueSelectionByWordsAndParagraphsMouseHandlerStateBase::
      ContinueSelectionByWordsAndParagraphsMouseHandlerStateBase;

 protected:
  std::unique_ptr<ExtendSelectionByRangesCommandBase> CreateExtendSelectionCommand() override;
  std::shared_ptr<RichEditMouseCustomState> CreateTableRowsState(int32_t nesting_level) override;
};

class ContinueSelectionByLinesMouseHandlerState final
    : public ContinueSelectionByRangesMouseHandlerState {
 public:
  using ContinueSelectionByRangesMouseHandlerState::ContinueSelectionByRangesMouseHandlerState;
  void ContinueSelection(const MouseEventArgs& args) override;

 protected:
  RichEditCursor CalculateMouseCursor(const MouseEventArgs& /*args*/) override {
    return RichEditCursor::SelectRow;
  }
  std::unique_ptr<ExtendSelectionByRangesCommandBase> CreateExtendSelectionCommand() override;
};

// Whole table rows at one nesting level; back to the range selection it came from once the
// pointer leaves the tables or returns into the start cell's table.
class ContinueSelectionByTableRowsMouseHandlerStateBase
    : public ContinueSelectionByRangesMouseHandlerState {
 public:
  ContinueSelectionByTableRowsMouseHandlerStateBase(RichEditMouseController& controller,
                                                    BoxAccessorKind initial_box_accessor,
                                                    const BoxHitTestResult& initial_hit_test_result,
                                                    int32_t nesting_level)
      : ContinueSelectionByRangesMouseHandlerState(controller, initial_box_accessor,
                                                   initial_hit_test_result),
        nesting_level_(nesting_level) {}
  int32_t NestingLevel() const { return nesting_level_; }
  void ContinueSelection(const MouseEventArgs& args) override;

 protected:
  RichEditCursor CalculateMouseCursor(const MouseEventArgs& /*args*/) override {
    return RichEditCursor::SelectRow;
  }
  std::unique_ptr<ExtendSelectionByRangesCommandBase> CreateExtendSelectionCommand() override;
  virtual bool ShouldReturnToRangeSelection(Point point);
  virtual std::shared_ptr<RichEditMouseCustomState> CreateRangeSelectionState() = 0;

 private:
  int32_t nesting_level_;
};

class ContinueSelectionByTableRowsAfterCharactersMouseHandlerState final
    : public ContinueSelectionByTableRowsMouseHandlerStateBase {
 public:
  using ContinueSelectionByTableRowsMouseHandlerStateBase::
      ContinueSelectionByTableRowsMouseHandlerStateBase;

 protected:
  std::shared_ptr<RichEditMouseCustomState> CreateRangeSelectionState() override;
};

class ContinueSelectionByTableRowsAfterWordsMouseHandlerState final
    : public ContinueSelectionByTableRowsMouseHandlerStateBase {
 public:
  using ContinueSelectionByTableRowsMouseHandlerStateBase::
      ContinueSelectionByTableRowsMouseHandlerStateBase;

 protected:
  RichEditCursor CalculateMouseCursor(const MouseEventArgs& /*args*/) override {
    return RichEditCursor::IBeam;
  }
  std::shared_ptr<RichEditMouseCustomState> CreateRangeSelectionState() override;
};

class ContinueSelectionByTableRowsAfterParagraphsMouseHandlerState final
    : public ContinueSelectionByTableRowsMouseHandlerStateBase {
 public:
  using ContinueSelectionByTableRowsMouseHandlerStateBase::
      ContinueSelectionByTableRowsMouseHandlerStateBase;

 protected:
  std::shared_ptr<RichEditMouseCustomState> CreateRangeSelectionState() override;
};

class ContinueSelectionByTableRowsAfterRowMouseHandlerState final
    : public ContinueSelectionByTableRowsMouseHandlerStateBase {
 public:
  using ContinueSelectionByTableRowsMouseHandlerStateBase::
      ContinueSelectionByTableRowsMouseHandlerStateBase;

 protected:
  std::shared_ptr<RichEditMouseCustomState> CreateRangeSelectionState() override;
};

// A drag that began on a row's selection bar: whole rows from the start row, in the start row's
// table only; back to characters once the pointer leaves that table.
class ContinueSelectionByStartTableRowsMouseHandlerState final
    : public ContinueSelectionByTableRowsMouseHandlerStateBase {
 public:
  ContinueSelectionByStartTableRowsMouseHandlerState(
      RichEditMouseController& controller, BoxAccessorKind initial_box_accessor,
      const BoxHitTestResult& initial_hit_test_result, int32_t start_row_index);
  int32_t StartRowIndex() const { return start_row_index_; }

 protected:
  std::unique_ptr<ExtendSelectionByRangesCommandBase> CreateExtendSelectionCommand() override;
  bool ShouldReturnToRangeSelection(Point point) override;
  std::shared_ptr<RichEditMouseCustomState> CreateRangeSelectionState() override;

 private:
  int32_t start_row_index_;
  const Table* start_table_ = nullptr;  // the press's table, not owned
};

// A drag that began on a column's selection bar: whole grid columns from the start column;
// characters again once the pointer is off the tables.
class ContinueSelectionByTableColumnsMouseHandlerState final
    : public ContinueSelectionByRangesMouseHandlerState {
 public:
  ContinueSelectionByTableColumnsMouseHandlerState(RichEditMouseController& controller,
                                                   BoxAccessorKind initial_box_accessor,
                                                   const BoxHitTestResult& initial_hit_test_result,
                                                   int32_t start_column_index, int32_t nested_level)
      : ContinueSelectionByRangesMouseHandlerState(controller, initial_box_accessor,
                                                   initial_hit_test_result),
        start_column_index_(start_column_index),
        nested_level_(nested_level) {}
  int32_t StartColumnIndex() const { return start_column_index_; }
  int32_t NestedLevel() const { return nested_level_; }
  void ContinueSelection(const MouseEventArgs& args) override;

 protected:
  RichEditCursor CalculateMouseCursor(const MouseEventArgs& /*args*/) override {
    return RichEditCursor::SelectTableColumn;
  }
  std::unique_ptr<ExtendSelectionByRangesCommandBase> CreateExtendSelectionCommand() override;

 private:
  int32_t start_column_index_;
  int32_t nested_level_;
};

// Rectangles of cells from the start cell; back to characters when the pointer leaves the
// table.
class ContinueSelectionByTableCellsMouseHandlerStateBase
    : public ContinueSelectionByRangesMouseHandlerState {
 public:
  using ContinueSelectionByRangesMouseHandlerState::ContinueSelectionByRangesMouseHandlerState;
  void ContinueSelection(const MouseEventArgs& args) override;

 protected:
  std::unique_ptr<ExtendSelectionByRangesCommandBase> CreateExtendSelectionCommand() override;
  virtual bool ShouldLeaveCellSelection(Point point);
  virtual void ResetTableSelection() = 0;
};

// A drag that began on a cell's selection bar; the cell stays selected while the pointer is in
// it.
class ContinueSelectionByStartTableCellsMouseHandlerState final
    : public ContinueSelectionByTableCellsMouseHandlerStateBase {
 public:
  using ContinueSelectionByTableCellsMouseHandlerStateBase::
      ContinueSelectionByTableCellsMouseHandlerStateBase;

 protected:
  RichEditCursor CalculateMouseCursor(const MouseEventArgs& /*args*/) override {
    return RichEditCursor::SelectTableCell;
  }
  void ResetTableSelection() override {}
};

// A character selection that reached another cell: characters again also when the pointer
// returns into the start cell.
class ContinueSelectionByTableCellsMouseHandlerState final
    : public ContinueSelectionByTableCellsMouseHandlerStateBase {
 public:
  using ContinueSelectionByTableCellsMouseHandlerStateBase::
      ContinueSelectionByTableCellsMouseHandlerStateBase;

 protected:
  bool ShouldLeaveCellSelection(Point point) override;
  void ResetTableSelection() override;
};

}  // namespace qw
