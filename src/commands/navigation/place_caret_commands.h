// A click puts the caret at the character under the pointer (mouse states make these commands
// with the point in control coordinates); derived mouse commands extend the selection instead.
#pragma once

#include <memory>

#include "commands/core/command_texts.h"
#include "commands/navigation/selection_command.h"
#include "model/core/geometry.h"

namespace qw {

class Row;

class PlaceCaretToPhysicalPointCommand
    : public CommandWithTexts<
          RichEditCaretBasedCommand,
          CommandStringId::RichEditCommandPlaceCaretToPhysicalPointDescription,
          CommandStringId::RichEditCommandPlaceCaretToPhysicalPointMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;

  const Point& PhysicalPoint() const { return physical_point_; }
  void SetPhysicalPoint(const Point& value) { physical_point_ = value; }
  bool SuppressClearOutdatedSelectionItems() const { return suppress_clear_outdated_items_; }
  void SetSuppressClearOutdatedSelectionItems(bool value) {
    suppress_clear_outdated_items_ = value;
  }
  // True: the caret's remembered X, page and table anchor follow the point.
  bool UpdateCaretX() const { return update_caret_x_; }
  void SetUpdateCaretX(bool value) { update_caret_x_ = value; }

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& state) override;
  virtual void ChangeSelectionAtPoint(Selection& selection, int32_t log_position,
                                      const BoxHitTestResult& result);
  // True when the caret is to be drawn after the previous box.
  virtual bool ChangeSelectionEndAtPoint(Selection& selection, int32_t log_position,
                                         const BoxHitTestResult& result);
  virtual void ChangeSelectionStartAtPoint(Selection& selection, int32_t log_position,
                                           const BoxHitTestResult& result, int32_t items_before);
  virtual bool ExtendsSelectionAtPoint() const { return false; }
  virtual bool UseStrictPageHitTest() const { return true; }
  virtual void ValidateSelection();
  // Past the row's last character: before a line break, and nothing for a row ending in a mark
  // (both only when not extending); true when the selection changed.
  bool SelectToTheEndOfRow(Selection& selection, const Row& row, bool extend);
  // The main story's page under the result, 0 when there is none.
  int32_t PageIndexOf(const BoxHitTestResult& result);

 private:
  Point physical_point_;
  bool suppress_clear_outdated_items_ = false;
  bool update_caret_x_ = true;
};

// A click in the selection bar selects the row; elsewhere as the base.
class PlaceCaretToPhysicalPointCommand2 final : public PlaceCaretToPhysicalPointCommand {
 public:
  using PlaceCaretToPhysicalPointCommand::PlaceCaretToPhysicalPointCommand;

 protected:
  bool ChangeSelectionEndAtPoint(Selection& selection, int32_t log_position,
                                 const BoxHitTestResult& result) override;
};

// Shift+click and drags: the selection's end goes to the point.
class ExtendSelectionToPhysicalPointCommand final : public PlaceCaretToPhysicalPointCommand {
 public:
  using PlaceCaretToPhysicalPointCommand::PlaceCaretToPhysicalPointCommand;

 protected:
  bool ExtendsSelectionAtPoint() const override { return true; }
};

class Box;
class PieceTableIterator;

// A drag that began at a box: the selection grows from that box to the pointer.
class ExtendSelectionByRangesCommandBase : public PlaceCaretToPhysicalPointCommand {
 public:
  using PlaceCaretToPhysicalPointCommand::PlaceCaretToPhysicalPointCommand;
  const Box* InitialBox() const { return initial_box_; }
  // Also keeps the box's first log position in the active story.
  void SetInitialBox(const Box* value);
  int32_t InitialLogPosition() const { return initial_log_position_; }

 protected:
  bool ExtendsSelectionAtPoint() const override { return true; }
  bool UseStrictPageHitTest() const override { return false; }

 private:
  const Box* initial_box_ = nullptr;  // not owned; a box of the view's layout
  int32_t initial_log_position_ = 0;
};

class ExtendSelectionByCharactersCommand final : public ExtendSelectionByRangesCommandBase {
 public:
  using ExtendSelectionByRangesCommandBase::ExtendSelectionByRangesCommandBase;
};

// Whole words (after a double click) or whole paragraphs (after a triple click) from the one
// first clicked to the one under the pointer, in either direction.
class ExtendSelectionByRangesCommand : public ExtendSelectionByRangesCommandBase {
 public:
  using ExtendSelectionByRangesCommandBase::ExtendSelectionByRangesCommandBase;

 protected:
  virtual std::unique_ptr<PieceTableIterator> CreateRangeIterator() const = 0;
  bool ChangeSelectionEndAtPoint(Selection& selection, int32_t log_position,
                                 const BoxHitTestResult& result) override;
  void ChangeSelectionStartAtPoint(Selection& selection, int32_t log_position,
                                   const BoxHitTestResult& result, int32_t items_before) override;
  // The first position of the hit character.
  static int32_t HitPosition(const BoxHitTestResult& result);
};

class ExtendSelectionByWordsCommand final : public ExtendSelectionByRangesCommand {
 public:
  using ExtendSelectionByRangesCommand::ExtendSelectionByRangesCommand;

 protected:
  std::unique_ptr<PieceTableIterator> CreateRangeIterator() const override;
};

class ExtendSelectionByParagraphsCommand final : public ExtendSelectionByRangesCommand {
 public:
  using ExtendSelectionByRangesCommand::ExtendSelectionByRangesCommand;

 protected:
  std::unique_ptr<PieceTableIterator> CreateRangeIterator() const override;
};

class Table;
class TableCell;

// A drag from the left margin: whole rows from the one first clicked to the one under the pointer.
class ExtendSelectionByLinesCommand final : public ExtendSelectionByRangesCommandBase {
 public:
  using ExtendSelectionByRangesCommandBase::ExtendSelectionByRangesCommandBase;

 protected:
  bool ChangeSelectionEndAtPoint(Selection& selection, int32_t log_position,
                                 const BoxHitTestResult& result) override;
  void ChangeSelectionStartAtPoint(Selection& selection, int32_t log_position,
                                   const BoxHitTestResult& result, int32_t items_before) override;
};

// A click in the left margin selects the row, fields it cuts whole.
class SelectLineCommand final : public PlaceCaretToPhysicalPointCommand {
 public:
  using PlaceCaretToPhysicalPointCommand::PlaceCaretToPhysicalPointCommand;

 protected:
  bool UseStrictPageHitTest() const override { return false; }
  void ChangeSelectionAtPoint(Selection& selection, int32_t log_position,
                              const BoxHitTestResult& result) override;
};

// A drag over table rows at one nesting level: whole rows from the row of the start position.
class ExtendSelectionByTableRowsCommand : public ExtendSelectionByRangesCommandBase {
 public:
  ExtendSelectionByTableRowsCommand(IRichEditControl& control, int32_t nesting_level)
      : ExtendSelectionByRangesCommandBase(control), nesting_level_(nesting_level) {}
  int32_t NestingLevel() const { return nesting_level_; }
  int32_t StartLogPosition() const { return start_log_position_; }
  void SetStartLogPosition(int32_t value) { start_log_position_ = value; }
  int32_t EndLogPosition() const { return end_log_position_; }
  void SetEndLogPosition(int32_t value) { end_log_position_ = value; }

 protected:
  bool ChangeSelectionEndAtPoint(Selection& selection, int32_t log_position,
                                 const BoxHitTestResult& result) override;
  // The cell at the command's nesting level that holds the position's paragraph.
  TableCell* CellAt(int32_t log_position) const;

 private:
  int32_t nesting_level_;
  int32_t start_log_position_ = 0;
  int32_t end_log_position_ = 0;
};

// A drag that began on a row's selection bar: the rows from the start row to the row under the
// pointer, in the start row's table only, keeping the anchor.
class ExtendSelectionByStartTableRowsCommand final : public ExtendSelectionByTableRowsCommand {
 public:
  using ExtendSelectionByTableRowsCommand::ExtendSelectionByTableRowsCommand;
  int32_t StartRowIndex() const { return start_row_index_; }
  void SetStartRowIndex(int32_t value) { start_row_index_ = value; }
  // The table whose row the drag began on; the drag selects only in it.
  void SetStartTable(const Table* value) { start_table_ = value; }

 protected:
  void ChangeSelectionAtPoint(Selection& selection, int32_t log_position,
                              const BoxHitTestResult& result) override;

 private:
  int32_t start_row_index_ = -1;
  const Table* start_table_ = nullptr;
};

// A drag over table columns: whole grid columns between the start column and the pointer's.
class ExtendSelectionByTableColumnsCommand final : public ExtendSelectionByRangesCommandBase {
 public:
  ExtendSelectionByTableColumnsCommand(IRichEditControl& control, int32_t start_column_index,
                                       int32_t nested_level)
      : ExtendSelectionByRangesCommandBase(control),
        nested_level_(nested_level),
        start_column_index_(start_column_index) {}

 protected:
  void ChangeSelectionAtPoint(Selection& selection, int32_t log_position,
                              const BoxHitTestResult& result) override;

 private:
  int32_t nested_level_;
  int32_t start_column_index_;
};

// A drag over cells: the rectangle of cells from the start cell to the pointer's, in the tables
// both lie in at one level (a drag from a nested cell into its outer table selects outer cells).
class ExtendSelectionByCellsCommand final : public ExtendSelectionByRangesCommandBase {
 public:
  ExtendSelectionByCellsCommand(IRichEditControl& control, TableCell* start_cell)
      : ExtendSelectionByRangesCommandBase(control), start_cell_(start_cell) {}

 protected:
  void ChangeSelectionAtPoint(Selection& selection, int32_t log_position,
                              const BoxHitTestResult& result) override;

 private:
  TableCell* start_cell_;  // not owned
};

}  // namespace qw
