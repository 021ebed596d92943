// Inserting single cells beside a cell (in every row of its vertical merge), inserting a cell
// that pushes a column's content down, and splitting a cell into columns. The grid of the other
// rows is kept by the grid normalisation helpers, which widen the cells covering a column the
// change splits.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/tables/table_merge_commands.h"

namespace qw {

class NormalizeTableGridAfterInsertCellHelper;

class PieceTableInsertTableCellsBase : public PieceTableTableDocumentServerOwnerCommand {
 public:
  PieceTableInsertTableCellsBase(qw::PieceTable& piece_table, TableCell& pattern_cell,
                                 bool force_visible, IInnerRichEditDocumentServerOwner* server)
      : PieceTableTableDocumentServerOwnerCommand(piece_table, server),
        pattern_cell_(&pattern_cell),
        force_visible_(force_visible) {}
  TableCell* PatternCell() const { return pattern_cell_; }
  void SetCanCopyProperties(bool value) { can_copy_properties_ = value; }
  void SetCanNormalizeTable(bool value) { can_normalize_table_ = value; }
  void SetCanNormalizeVerticalMerging(bool value) { can_normalize_vertical_merging_ = value; }
  // The change itself, without the command's update and transaction, for commands that insert
  // cells as one of their steps.
  void PerformChangeStep() { PerformChange(); }

 protected:
  void PerformChange() override;
  virtual TableCell* InsertCell(TableCell& pattern_cell) = 0;
  virtual void EqualizeGridAfter(Table& table) { qw::EqualizeGridAfter(table); }

  TableCell* pattern_cell_;
  bool can_copy_properties_ = true;
  bool can_normalize_table_ = true;
  bool force_visible_;
  bool can_normalize_vertical_merging_ = true;
};

class PieceTableInsertTableCellToTheLeft : public PieceTableInsertTableCellsBase {
 public:
  using PieceTableInsertTableCellsBase::PieceTableInsertTableCellsBase;

 protected:
  TableCell* InsertCell(TableCell& pattern_cell) override {
    return InsertEmptyCellBefore(pattern_cell, force_visible_);
  }
};

class PieceTableInsertTableCellToTheRight : public PieceTableInsertTableCellsBase {
 public:
  using PieceTableInsertTableCellsBase::PieceTableInsertTableCellsBase;

 protected:
  TableCell* InsertCell(TableCell& pattern_cell) override {
    return InsertEmptyCellAfter(pattern_cell, force_visible_);
  }
};

// A cell's content takes the place of the content of the cell below it, which it replaces; the
// cell keeps the borders, background and vertical alignment of the cell above.
class PieceTableInsertTableCellWithShiftToTheDownCoreCommand
    : public PieceTableMergeTableCellsCommandBase {
 public:
  using PieceTableMergeTableCellsCommandBase::PieceTableMergeTableCellsCommandBase;

 protected:
  TableCell* GetOtherCell() override;
  void UpdateMergedCells(TableCell& other) override;
  void DeleteOtherContent(TableCell& other, const TableCellParagraphRange& range) override;
  void RemoveEmptyParagraph(bool first_empty, bool other_empty) override;
};

// Pushes the content of the pattern cell's column down by one row from the pattern cell on; the
// table grows by a row first, so that the last row's content moves instead of being lost.
class PieceTableInsertTableCellWithShiftToTheDownCommand
    : public PieceTableTableDocumentServerOwnerCommand {
 public:
  PieceTableInsertTableCellWithShiftToTheDownCommand(qw::PieceTable& piece_table,
                                                     TableCell& pattern_cell, bool force_visible,
                                                     IInnerRichEditDocumentServerOwner* server)
      : PieceTableTableDocumentServerOwnerCommand(piece_table, server),
        pattern_cell_(&pattern_cell),
        force_visible_(force_visible) {}

 protected:
  void PerformChange() override;
  // `count` cells after the last cell of a row, each of the preferred width given.
  void AppendCells(TableCell& last_cell, int32_t count, const WidthUnitInfo& preferred_width);
  void ClearPatternCell();

 private:
  TableCell* pattern_cell_;
  bool force_visible_;
};

// Splits a cell (in every row of its vertical merge) into columns; the widths add up to the
// cell's width.
class PieceTableSplitTableCellsHorizontally : public PieceTableTableDocumentServerOwnerCommand {
 public:
  PieceTableSplitTableCellsHorizontally(qw::PieceTable& piece_table, TableCell& pattern_cell,
                                        int32_t parts_count, bool force_visible,
                                        IInnerRichEditDocumentServerOwner* server)
      : PieceTableTableDocumentServerOwnerCommand(piece_table, server),
        pattern_cell_(&pattern_cell),
        parts_count_(std::min(parts_count, kMaxTableColumnCount)),
        force_visible_(force_visible) {}

 protected:
  void PerformChange() override;

 private:
  TableCell* pattern_cell_;
  // At most the column limit: a count from outside would otherwise insert cells without end.
  int32_t parts_count_;
  bool force_visible_;
};

}  // namespace qw
