// Builds the model's tables of one story for every reader. A reader feeds it what any file gives:
// a table inside a cell or at the top, its rows in order, each row's cells in order with the
// paragraphs they hold; the reader gives each cell the spans and merge its file says, held to the
// builder's bounds. The builder makes the model's tables, rows and cells, bounds nesting and
// spans, tells a table that never got a cell, and repairs the story's tables once it is read: a
// merge that continues from no cell above, rows of unequal length, spans past the grid.
#pragma once

#include <cstdint>
#include <memory>

namespace qw {

class PieceTable;
class Table;
class TableCell;
class TableRow;

// Tables nested deeper than this are read as content of the deepest table allowed, so that the
// structures a reader builds (and its stack) stay bounded. The DOCX reader stops earlier, at its
// own bound: each level there costs several XML elements, and its element depth is bounded too.
inline constexpr int32_t kMaxImportedTableNesting = 64;

class TableBuilder {
 public:
  // Spans from files are held to these, so that a hostile span cannot make a reader's
  // bookkeeping grow beyond what the file holds.
  static constexpr int32_t kMaxColumnSpan = 1000;
  static constexpr int32_t kMaxRowSpan = 65534;

  explicit TableBuilder(qw::PieceTable& story) : story_(&story) {}

  qw::PieceTable& Story() const { return *story_; }
  // The document takes tables and the paragraphs their cells hold; readers read cells as plain
  // paragraphs otherwise.
  bool TablesAllowed() const;
  // A table may open with `depth` tables already open around it (0 for a top-level one).
  static bool MayNest(int32_t depth, int32_t limit = kMaxImportedTableNesting) {
    return depth < limit;
  }
  // A nesting level a file gives, held to 0..the limit.
  static int32_t ClampNesting(int32_t depth);
  static int32_t ClampColumnSpan(int32_t value);
  static int32_t ClampRowSpan(int32_t value);

  // A new table in the story, inside `parent_cell` (null for a top-level table).
  qw::Table& AddTable(TableCell* parent_cell) const;
  // A new row at the table's end.
  static TableRow& AddRow(qw::Table& table);
  // Takes a row made beforehand (one a reader fills before it knows its table) at the end.
  static TableRow& AddRow(qw::Table& table, std::unique_ptr<TableRow> row);
  // A new cell at the row's end.
  static TableCell& AddCell(TableRow& row);
  // Takes a cell made beforehand at the row's end.
  static TableCell& AddCell(TableRow& row, std::unique_ptr<TableCell> cell);
  // The cell holds the paragraphs `start`..`end` of the story.
  void SetCellParagraphs(TableCell& cell, int32_t start, int32_t end) const;
  // The cell no longer holds paragraphs of the story (before it is given others, or goes).
  void ReleaseCellParagraphs(const TableCell& cell) const;
  // A table without rows, or whose first row never got a cell, holds nothing: readers drop it.
  static bool GotCells(const qw::Table& table);
  // The table leaves the story.
  void DropTable(qw::Table& table) const;

  // Once the story is read, every table in it, in table order: spans and the grid before and
  // after held to the column limit, merges that continue from nothing or into nothing ended,
  // rows made only of continuing cells joined to the row above, rows of unequal length ended
  // with empty grid columns, and every cell's span put on the table's grid.
  void RepairTables() const;

 private:
  qw::PieceTable* story_;  // not owned
};

}  // namespace qw
