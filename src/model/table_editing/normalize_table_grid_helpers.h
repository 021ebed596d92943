// Keeping every row of a table on one column grid when cells of some rows are inserted, deleted or
// split. A helper is made before the change from the cells to be changed and the table's grid
// columns (layout units); after the change it computes where the changed rows' cell edges now lie,
// splits the grid columns those edges fall into, widens the cells of the other rows that cover a
// split column and gives the changed cells their new spans.
#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "model/tables/table_grid.h"

namespace qw {

class DocumentModel;
class Table;
class TableCell;
class TableRowProperties;
class WidthUnit;

// A pattern cell as it was before the change: its place in its row and its grid columns.
struct TableCellParameters {
  int32_t index_in_row = 0;
  int32_t row_index = 0;
  int32_t start_column_index = 0;
  int32_t end_column_index = 0;
  friend bool operator==(const TableCellParameters&, const TableCellParameters&) = default;
};

// Right edges of a changed row's cells, from the table's left grid edge, after the change.
using DistanceCollection = std::vector<int32_t>;

// Where an edge lies in the grid: the column, and whether it is on that column's right boundary.
struct GridColumnPosition {
  int32_t column_index = -1;
  bool on_boundary = false;
};

class NormalizeTableGridHelperBase {
 public:
  // Within this many layout units of a column boundary an edge counts as lying on it.
  static constexpr int32_t kDeltaBetweenColumnsUpdate = 4;

  virtual ~NormalizeTableGridHelperBase() = default;
  NormalizeTableGridHelperBase(const NormalizeTableGridHelperBase&) = delete;
  NormalizeTableGridHelperBase& operator=(const NormalizeTableGridHelperBase&) = delete;

  qw::Table& Table() const { return *table_; }
  qw::DocumentModel* DocumentModel() const;
  const std::vector<TableCellParameters>& PatternCellsParameters() const { return pattern_; }
  const std::vector<TableGridColumn>& GridColumns() const { return grid_columns_; }

  // Called for each pattern cell before the change: releases the vertical merges of the cells to
  // its right, which the change would cut.
  virtual void ResetVerticalMergingAfterCell(TableCell& cell);
  // Called once after the change.
  void NormalizeGrid();
  // Called after the table's own grid and span repairs: rows that end early get a width after
  // that makes them as wide as the widest row.
  void NormalizeWidthsAfter(qw::Table& table);

  // The column an edge falls in, or -1 past the last column.
  GridColumnPosition FindColumnIndex(int32_t distance) const;

 protected:
  NormalizeTableGridHelperBase(qw::Table& table, std::vector<TableGridColumn> grid_columns,
                               bool use_delta);
  // Makes a helper and its records once it is complete, so that an override takes part.
  template <typename Helper, typename... Args>
  static std::unique_ptr<Helper> Make(const std::vector<TableCell*>& pattern_cells,
                                      Args&&... args) {
    std::unique_ptr<Helper> helper(new Helper(std::forward<Args>(args)...));
    NormalizeTableGridHelperBase& base = *helper;
    base.pattern_ = base.CreatePatternCellsParameters(pattern_cells);
    return helper;
  }

  virtual std::vector<TableCellParameters> CreatePatternCellsParameters(
      const std::vector<TableCell*>& cells) const;
  virtual void AdjustDistances(std::vector<int32_t>& merged,
                               std::vector<DistanceCollection>& distances);
  virtual std::vector<DistanceCollection> CollectDistances() const;
  virtual DistanceCollection CalculateDistances(const TableCellParameters& parameters) const;
  virtual int32_t GetFirstEdgeColumn(int32_t end_column_index, const TableCell& cell) const;
  virtual int64_t ShiftEdge(int64_t edge, int64_t width) const { return edge + width; }
  virtual std::vector<int32_t> GetPatternRowIndexes() const;
  virtual int32_t GetFirstCellIndex(int32_t index_in_row) const { return index_in_row; }
  virtual std::vector<int32_t> CalculateColumnSpans(const DistanceCollection& distances,
                                                    const TableCellParameters& parameters) const;
  virtual int32_t GetWidthValue(const WidthUnit& width) const;
  virtual void ResetWidthAfter(TableRowProperties& properties);

  static std::vector<int32_t> MergeDistances(const std::vector<DistanceCollection>& distances);
  void NormalizeRowGrid(const std::vector<int32_t>& merged, int32_t row_index);
  void SplitGridColumns(const std::vector<int32_t>& merged);
  void ApplyColumnSpans(const std::vector<DistanceCollection>& distances);
  void ApplyCellColumnSpans(const std::vector<int32_t>& spans,
                            const TableCellParameters& parameters);
  int32_t DeltaBetweenColumnsUpdate() const { return delta_between_columns_update_; }
  int32_t ColumnCount() const { return static_cast<int32_t>(grid_columns_.size()); }

 private:
  int32_t delta_between_columns_update_;
  qw::Table* table_;  // not owned
  std::vector<TableCellParameters> pattern_;
  std::vector<TableGridColumn> grid_columns_;
};

class NormalizeTableGridAfterInsertCellHelper final : public NormalizeTableGridHelperBase {
 public:
  static std::unique_ptr<NormalizeTableGridAfterInsertCellHelper> Create(
      qw::Table& table, const std::vector<TableCell*>& pattern_cells,
      std::vector<TableGridColumn> grid_columns, bool use_delta);

 protected:
  // After the insert the first changed edge is the one of the cell after the pattern's index.
  int32_t GetFirstCellIndex(int32_t index_in_row) const override { return index_in_row + 1; }
  std::vector<int32_t> CalculateColumnSpans(const DistanceCollection& distances,
                                            const TableCellParameters& parameters) const override;

 private:
  friend class NormalizeTableGridHelperBase;
  using NormalizeTableGridHelperBase::NormalizeTableGridHelperBase;
};

class NormalizeTableGridAfterDeleteCellHelper final : public NormalizeTableGridHelperBase {
 public:
  static std::unique_ptr<NormalizeTableGridAfterDeleteCellHelper> Create(
      qw::Table& table, const std::vector<TableCell*>& pattern_cells,
      std::vector<TableGridColumn> grid_columns, bool use_delta);

 protected:
  int32_t GetFirstEdgeColumn(int32_t end_column_index, const TableCell& cell) const override;
  int64_t ShiftEdge(int64_t edge, int64_t width) const override { return edge - width; }

 private:
  friend class NormalizeTableGridHelperBase;
  using NormalizeTableGridHelperBase::NormalizeTableGridHelperBase;
};

class NormalizeTableGridAfterSplitCellHelper final : public NormalizeTableGridHelperBase {
 public:
  // A parts count below 1 counts as 1.
  static std::unique_ptr<NormalizeTableGridAfterSplitCellHelper> Create(
      qw::Table& table, const std::vector<TableCell*>& pattern_cells,
      std::vector<TableGridColumn> grid_columns, int32_t parts_count, bool use_delta);

 protected:
  DistanceCollection CalculateDistances(const TableCellParameters& parameters) const override;
  void AdjustDistances(std::vector<int32_t>& merged,
                       std::vector<DistanceCollection>& distances) override;
  // Several pattern cells (a column of cells split alike) share their edges: every collection
  // holding the old value takes the new one, each searched from just after its last replacement.
  void ReplaceDistance(std::vector<DistanceCollection>& distances,
                       std::vector<size_t>& search_starts, int32_t old_value, int32_t new_value);

 private:
  friend class NormalizeTableGridHelperBase;
  NormalizeTableGridAfterSplitCellHelper(qw::Table& table, std::vector<TableGridColumn> columns,
                                         int32_t parts_count, bool use_delta);
  int32_t parts_count_;
};

}  // namespace qw
