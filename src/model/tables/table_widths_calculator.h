// The narrowest and widest a cell can be laid out, with its horizontal margins, for the grid
// calculator. Content widths come from the paragraphs' layout boxes, which the layout engine
// owns: it answers through IParagraphContentBoxes. Widths are layout units, capped at 32767.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/core/unit_converters.h"
#include "model/core/widths_info.h"
#include "model/formatting/unit_infos.h"
#include "model/tables/table_grid.h"

namespace qw {

class Table;
class TableCell;

// One layout box of a paragraph, as the width calculation sees it.
struct ParagraphContentBox {
  int32_t width = 0;
  bool is_line_break = false;       // the paragraph mark and line breaks
  bool is_not_white_space = false;  // part of a word
  // The width of a wrapped floating object anchored here, brought up to date; 0 for none.
  int32_t floating_object_width = 0;
};

// The layout boxes of a story's paragraphs and the cell each paragraph lies in.
class IParagraphContentBoxes {
 public:
  virtual bool IsValid(int32_t paragraph_index) const = 0;
  // Formats the paragraph's characters into boxes (the layout's character pass).
  virtual void Format(int32_t paragraph_index) = 0;
  virtual std::span<const ParagraphContentBox> Boxes(int32_t paragraph_index) const = 0;
  // The innermost cell of the paragraph; null outside tables.
  virtual const TableCell* GetCell(int32_t paragraph_index) const = 0;
  // The room the paragraph's indents take beside its text, in model units: the larger of its
  // left indent and where its first line starts, and its right indent; an indent below 0 takes
  // none. The layout lays the paragraph's lines out between them.
  virtual int64_t HorizontalIndents(int32_t /*paragraph_index*/) const { return 0; }

 protected:
  ~IParagraphContentBoxes() = default;
};

// The cell that heads the vertical merge each cell of one table continues, for all its cells
// at once: what Table::GetFirstCellInVerticalMergingGroup answers, found in one pass down the
// rows. A merge that goes on down its column reuses the head found for the cell above, so a
// table of many merged cells costs a look-up per cell, not a walk over the rows and cells
// before it. Valid while the table is not edited.
class VerticalMergeHeads {
 public:
  explicit VerticalMergeHeads(const Table& table);
  // The head of the merge `cell` (a cell of the table) continues; the cell itself when it
  // continues none; null when no row above holds a cell at its column.
  TableCell* Find(TableCell& cell) const;

 private:
  struct RowCells {
    // The grid column each cell starts at: rising, as the model holds no span below 1.
    std::vector<int64_t> starts;
    std::vector<TableCell*> cells;
  };
  // The walk up from row `row` for a cell starting at `column`.
  TableCell* WalkUp(const std::vector<RowCells>& rows, int32_t row, int32_t column) const;

  std::unordered_map<const TableCell*, TableCell*> heads_;  // the cells that continue a merge
};

class TableWidthsCalculatorBase {
 public:
  static constexpr int32_t kMaxCellWidth = 32767;
  // Nested tables below this many levels of the measured cell count as empty: nesting comes
  // from files, and each level is a few calls deeper on the stack.
  static constexpr int32_t kMaxMeasuredNestingDepth = 256;

  TableWidthsCalculatorBase(const DocumentModelUnitToLayoutUnitConverter& converter,
                            int32_t percent_base_width, IParagraphContentBoxes* boxes = nullptr)
      : converter_(&converter), percent_base_width_(percent_base_width), boxes_(boxes) {}
  virtual ~TableWidthsCalculatorBase() = default;
  TableWidthsCalculatorBase(const TableWidthsCalculatorBase&) = delete;
  TableWidthsCalculatorBase& operator=(const TableWidthsCalculatorBase&) = delete;

  const DocumentModelUnitToLayoutUnitConverter& Converter() const { return *converter_; }
  virtual int32_t GetPercentBaseWidth() const { return percent_base_width_; }
  // Content plus margins, borders and spacing (model units, converted once as one sum).
  virtual int32_t CalculateMaxWidth(const WidthsContentInfo& content, int32_t margins,
                                    int32_t borders, int32_t spacing) const;
  virtual int32_t CalculateMinWidth(const WidthsContentInfo& content, int32_t margins,
                                    int32_t borders, int32_t spacing) const;
  virtual WidthsContentInfo CalculateCellContentWidths(TableCell& cell, int32_t percent_base,
                                                       bool simple_view);
  virtual WidthsContentInfo CalculateParagraphWidths(int32_t paragraph_index);
  virtual bool CanUseCachedTableLayoutInfo(const TableLayoutInfo& info) const = 0;
  // A record for the table's cache, or null when grids of this calculator are not cached.
  virtual std::unique_ptr<TableLayoutInfo> CreateTableLayoutInfo(
      std::shared_ptr<const TableGrid> grid, int32_t max_table_width, bool allow_into_margins,
      bool simple_view, int32_t percent_base) const = 0;

  WidthsInfo CalculateCellWidths(TableCell& cell, int32_t percent_base, bool simple_view);
  // What CalculateCellWidths answers for a cell of a table of automatic layout (or any table in
  // the simple view) with that content, written on the cell as it writes it.
  WidthsInfo CellWidthsOfContent(TableCell& cell, WidthsContentInfo content, int32_t percent_base);
  // While a scope lives, the heads of vertical merges are looked up in an index built once per
  // table (the tables must not change meanwhile); else each is found by a walk up the rows.
  class MergeHeadsScope {
   public:
    explicit MergeHeadsScope(TableWidthsCalculatorBase& calculator);
    ~MergeHeadsScope();
    MergeHeadsScope(const MergeHeadsScope&) = delete;
    MergeHeadsScope& operator=(const MergeHeadsScope&) = delete;

   private:
    TableWidthsCalculatorBase& calculator_;
  };
  // A width unit in layout units: percentages of `percent_base`, nothing for Nil and Auto.
  int32_t ToLayoutWidth(const WidthUnitInfo& width, int32_t percent_base) const;
  int32_t ToLayoutUnits(int64_t model_units) const;

 protected:
  IParagraphContentBoxes* Boxes() const { return boxes_; }

 private:
  // A cell's preferred width (layout units), and its margins, vertical borders and spacing
  // (model units).
  struct CellEdges {
    int32_t preferred = 0;
    int64_t margins = 0;
    int64_t borders = 0;
    int64_t spacing = 0;
  };
  CellEdges EdgesOf(const TableCell& cell, int32_t percent_base) const;
  WidthsContentInfo CalculateNestedTableWidths(Table& table, int32_t percent_base,
                                               bool simple_view);
  TableCell* FirstCellOfMerge(TableCell& cell);

  const DocumentModelUnitToLayoutUnitConverter* converter_;  // not owned
  int32_t percent_base_width_;
  IParagraphContentBoxes* boxes_;  // not owned; null: no content is known
  int32_t nesting_depth_ = 0;      // nested tables being measured
  int32_t merge_heads_scopes_ = 0;
  std::unordered_map<const Table*, std::unique_ptr<VerticalMergeHeads>> merge_heads_;
};

// Layout's calculator: formats paragraphs whose boxes are not valid; its grids are cached, and
// so are the content widths of the cells it measured (in the table's record, until an edit
// forgets them).
class TableWidthsCalculator : public TableWidthsCalculatorBase {
 public:
  using TableWidthsCalculatorBase::TableWidthsCalculatorBase;
  WidthsContentInfo CalculateCellContentWidths(TableCell& cell, int32_t percent_base,
                                               bool simple_view) override;
  WidthsContentInfo CalculateParagraphWidths(int32_t paragraph_index) override;
  bool CanUseCachedTableLayoutInfo(const TableLayoutInfo&) const override { return true; }
  std::unique_ptr<TableLayoutInfo> CreateTableLayoutInfo(std::shared_ptr<const TableGrid> grid,
                                                         int32_t max_table_width,
                                                         bool allow_into_margins, bool simple_view,
                                                         int32_t percent_base) const override;
};

// Writers' calculator: uses boxes only when valid and falls back on the preferred width, or
// 120 model units per spanned column; never cached.
class RtfTableWidthsCalculator : public TableWidthsCalculatorBase {
 public:
  static constexpr int32_t kDefaultPercentBaseModelUnits = 7200;
  static constexpr int32_t kFallbackColumnWidth = 120;

  explicit RtfTableWidthsCalculator(const DocumentModelUnitToLayoutUnitConverter& converter,
                                    IParagraphContentBoxes* boxes = nullptr)
      : TableWidthsCalculatorBase(converter, converter.ToLayoutUnits(kDefaultPercentBaseModelUnits),
                                  boxes) {}
  RtfTableWidthsCalculator(const DocumentModelUnitToLayoutUnitConverter& converter,
                           int32_t percent_base_width, IParagraphContentBoxes* boxes)
      : TableWidthsCalculatorBase(converter, percent_base_width, boxes) {}
  WidthsContentInfo CalculateCellContentWidths(TableCell& cell, int32_t percent_base,
                                               bool simple_view) override;
  WidthsContentInfo CalculateParagraphWidths(int32_t paragraph_index) override;
  bool CanUseCachedTableLayoutInfo(const TableLayoutInfo&) const override { return false; }
  std::unique_ptr<TableLayoutInfo> CreateTableLayoutInfo(std::shared_ptr<const TableGrid>, int32_t,
                                                         bool, bool, int32_t) const override {
    return nullptr;
  }
};

// The join-tables command's calculator: content alone, no margins, borders or spacing.
class JoinTableWidthsCalculator : public RtfTableWidthsCalculator {
 public:
  JoinTableWidthsCalculator(const DocumentModelUnitToLayoutUnitConverter& converter,
                            int32_t percent_base_width, IParagraphContentBoxes* boxes = nullptr)
      : RtfTableWidthsCalculator(converter, percent_base_width, boxes) {}
  int32_t CalculateMaxWidth(const WidthsContentInfo& content, int32_t, int32_t,
                            int32_t) const override {
    return content.max_width;
  }
  int32_t CalculateMinWidth(const WidthsContentInfo& content, int32_t, int32_t,
                            int32_t) const override {
    return content.min_width;
  }
};

struct CellPosition {
  int32_t first_column_index = 0;
  int32_t column_span = 0;
  int64_t LastColumnIndex() const { return int64_t{first_column_index} + column_span - 1; }
};

// The widths of a nested table's cells by grid position, and the widest path through them.
class ColumnWidthInfoDictionary {
 public:
  void Register(int32_t first_column_index, int32_t column_span, const WidthsInfo& cell_widths);
  // The longest path over the column boundaries. The boundary array is sized by the columns
  // the cells really occupy, never by a span read from a file.
  WidthsContentInfo CalculateTotalContentWidth() const;
  static int32_t CellPositionComparer(const CellPosition& a, const CellPosition& b);

 private:
  struct Less {
    bool operator()(const CellPosition& a, const CellPosition& b) const {
      return CellPositionComparer(a, b) < 0;
    }
  };
  bool contains_cell_with_span_ = false;
  std::map<CellPosition, WidthsContentInfo, Less> inner_dictionary_;
};

}  // namespace qw
