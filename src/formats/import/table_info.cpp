/*
 * Works out what readers and writers need to know about a model table: its depth, its vertical
 * merges, its grid and the width open to it. The constructor computes depth and merges once, so
 * later changes to the table do not show in them, while grids and widths are computed anew on each
 * call. ImportedTableInfo adds a list of row spans per column, which the reader's cells fill as
 * they arrive.
 */
#include "formats/import/table_info.h"

#include <algorithm>
#include <limits>

#include "formats/import/table_builder.h"
#include "model/document/piece_table.h"
#include "model/document/property_modifiers.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/story/simple_document_model.h"
#include "model/tables/table.h"
#include "model/tables/table_grid_calculator.h"
#include "model/tables/table_widths_calculator.h"

namespace qw {

// Entries are keyed by the cell's address, so they mean something only while the table's cells
// live. A missing entry gives 1, unlike the stored 0 of a continuing cell.
int32_t VerticalMergeCellsCollection::GetRowSpan(const TableCell* cell) const {
  auto it = items_.find(cell);
  return it == items_.end() ? 1 : it->second.row_span;
}

VerticalMergeCellProperties VerticalMergeCellsCollection::GetMergedCellProperties(
    const TableCell* cell) const {
  auto it = items_.find(cell);
  return it == items_.end() ? VerticalMergeCellProperties{} : it->second;
}

TableInfo::TableInfo(qw::Table* table) : table_(table), nested_level_(GetNestingLevel(*table)) {
  BuildVerticalMergeCells();
}

TableInfo::~TableInfo() = default;

qw::DocumentModel* TableInfo::DocumentModel() const { return table_->DocumentModel(); }

void TableInfo::BuildVerticalMergeCells() {
  // Cells outside any merge get no entry and read as 1 through the lookups' default. A merge over
  // three rows stores 3 for its top cell and 0 for each of the two below.
  table_->ForEachCell([this](TableCell& cell) {
    if (cell.VerticalMerging() == MergingState::Continue) {
      vertical_merge_cells_.Add(&cell, {.row_span = 0, .actual_bottom_border = nullptr});
    } else if (cell.VerticalMerging() == MergingState::Restart) {
      // The last cell of the group supplies the closing border, so the group must not be empty.
      // Only the border's address is kept.
      const std::vector<TableCell*> group = cell.GetVerticalSpanCells();
      vertical_merge_cells_.Add(
          &cell, {.row_span = static_cast<int32_t>(group.size()),
                  .actual_bottom_border = &group.back()->GetActualBottomCellBorder()});
    }
  });
}

namespace {

// The table's model at its story's tier, which has the unit converters and the sections.
const SimpleDocumentModel& StoryModel(const SimplePieceTable& story) {
  return *story.DocumentModel();
}

}  // namespace

TableGridIntervalList TableInfo::CalculateTableGridIntervals() {
  // The calculator below holds the address of `widths`, so `widths` has to be declared first and
  // outlive it.
  RtfTableWidthsCalculator widths(
      StoryModel(*table_->PieceTable()).ToDocumentLayoutUnitConverter());
  TableGridCalculator calculator(&widths, std::numeric_limits<int32_t>::max(), {});
  // Percent widths are resolved against the calculator's own base here; CalculateTableGrid lets
  // its caller choose the base.
  return calculator.CalculateGridIntervals(*table_, widths.GetPercentBaseWidth());
}

std::shared_ptr<const TableGrid> TableInfo::CalculateTableGrid(int32_t percent_base_width) {
  RtfTableWidthsCalculator widths(
      StoryModel(*table_->PieceTable()).ToDocumentLayoutUnitConverter());
  TableGridCalculator calculator(&widths, std::numeric_limits<int32_t>::max(), {});
  return calculator.CalculateTableGrid(*table_, percent_base_width);
}

int32_t TableInfo::CalculateAvailableWidth() {
  const SimpleDocumentModel& model = StoryModel(*table_->PieceTable());
  const TableRow* first_row = table_->FirstRow();
  const TableCell* first_cell = first_row ? first_row->FirstCell() : nullptr;
  // Section 0 also serves a table without cells and one whose first cell has no paragraphs yet.
  int32_t section_index = 0;
  if (first_cell && first_cell->StartParagraphIndex() >= 0) {
    section_index =
        table_->PieceTable()->LookupSectionIndexByParagraphIndex(first_cell->StartParagraphIndex());
  }
  // Stories outside the main text (headers, text boxes) answer no section: take the first.
  if (section_index < 0 || section_index >= model.Sections().Count()) section_index = 0;
  const Section& section = SectionAt(*DocumentModel(), section_index);
  return section.Page().Width() - section.Margins().Left() - section.Margins().Right();
}

int32_t TableInfo::GetNestingLevel(const qw::Table& table) {
  int32_t level = 0;
  // Each step goes from a cell to its table and on to the cell around that; a table two cells deep
  // counts 2.
  for (const TableCell* cell = table.ParentCell(); cell; cell = cell->Table()->ParentCell()) {
    ++level;
  }
  return level;
}

qw::Table* TableInfo::GetParentTable(int32_t nesting_level) const {
  qw::Table* table = table_;
  // From level 2, asking for 0 climbs twice. A level at or below this table's own depth gives this
  // table, and a negative one stops at the root, which has no parent cell.
  for (int32_t level = nested_level_; level > nesting_level && table->ParentCell(); --level) {
    table = table->ParentCell()->Table();
  }
  return table;
}

void ImportedTableInfo::AddCellToSpanCollection(int32_t row_span, int32_t column_span) {
  AddCellToSpanCollectionCore(static_cast<int32_t>(cells_row_span_collection_.size()),
                              TableBuilder::ClampRowSpan(row_span),
                              TableBuilder::ClampColumnSpan(column_span));
}

void ImportedTableInfo::ExpandSpanCollection(int32_t row_span, int32_t column_span) {
  auto& spans = cells_row_span_collection_;
  // With the column index at 2 and spans {1, 1}, a cell of row span 1 and column span 3 gives {1,
  // 1, 1, 0, 0}. A cell starting inside the collection leaves the existing entries alone and at
  // most adds zeros at the end.
  if (column_index_ >= static_cast<int32_t>(spans.size()))
    spans.push_back(TableBuilder::ClampRowSpan(row_span));
  const auto wanted =
      static_cast<size_t>(column_index_) + TableBuilder::ClampColumnSpan(column_span);
  if (spans.size() < wanted) spans.resize(wanted, 0);
}

int32_t ImportedTableInfo::AddCellToSpanCollectionCore(int32_t column_index, int32_t row_span,
                                                       int32_t column_span) {
  cells_row_span_collection_.push_back(row_span);
  // Needs a column span of at least 1, or the entry just pushed would be cut off again. Spans of 2
  // rows and 3 columns on an empty collection give {2, 0, 0} and, from column 0, the answer 2.
  cells_row_span_collection_.resize(cells_row_span_collection_.size() + column_span - 1, 0);
  return column_index + column_span - 1;
}

}  // namespace qw
