/*
 * Implements a story's tables as objects: building rows and cells, finding cells by grid column,
 * resolving formatting and working out which style region a row or cell falls in. A formatting
 * read tries the object's own properties, then the table style, then the document's defaults. The
 * style step needs a region, which is cached on rows and cells until ResetConditionalTypes clears
 * it. Property changes raise an event whose handlers answer with the runs to format again.
 * SetStyleIndex goes through an undo item, while the setters ending in Core store the index
 * directly and reformat. The table collection renumbers its tables on insertion and removal and
 * tells its handlers.
 */
#include "model/tables/table.h"

#include <algorithm>
#include <array>

#include "base/exception.h"
#include "model/core/custom_document_model.h"
#include "model/document/piece_table.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/story_tables.h"
#include "model/tables/table_cells_manager.h"
#include "model/tables/table_grid.h"
#include "model/tables/table_history_items.h"

namespace qw {

namespace {

// A band size from a file may be 0 or negative; banding divides by it.
int32_t SafeBandSize(int32_t value) { return std::max(value, 1); }

// Compares addresses, not contents, so two tables with equal content stay distinct. The answer is
// -1 when the pointer is not in the list.
template <typename Items, typename T>
int32_t IndexOfPointer(const Items& items, const T* item) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].get() == item) return static_cast<int32_t>(i);
  return -1;
}

// The paragraphs from `start` to `end` (clamped to the story) forget their cached formatting,
// and the story applies the style change over their runs.
void ReformatParagraphs(PieceTable& piece_table, int32_t start, int32_t end) {
  // With 10 paragraphs, a range of 7 to 12 is cut to 7 to 9. A start below 0 or past the last
  // paragraph, as with an empty story, leaves nothing to do.
  const int32_t last = std::min(end, piece_table.Paragraphs().Count() - 1);
  if (start < 0 || start > last) return;
  // The caches go first, so that work set off by the applied change does not read formatting
  // indices from before it.
  for (int32_t i = start; i <= last; ++i)
    piece_table.Paragraphs().GetItem(i)->ResetCachedIndices(ResetFormattingCacheType::All);
  piece_table.ApplyChangesCore(GetTableChangeActions(TableChangeType::TableStyle),
                               piece_table.Paragraphs().GetItem(start)->FirstRunIndex(),
                               piece_table.Paragraphs().GetItem(last)->LastRunIndex());
}

// The item goes into the history and runs, inside the model's update.
void ExecuteInUpdate(CustomDocumentModel& model, std::unique_ptr<HistoryItem> item) {
  // The scope lives until the function returns, so the item has finished executing before the
  // update closes.
  DocumentModelUpdateScope update(model);
  model.AddHistoryItem(std::move(item))->Execute();
}

// Only the lower bound is checked here. An index past the styles the document holds gets through,
// and the style provider answers it with null.
void CheckStyleIndex(int32_t value) {
  if (value < 0) ThrowArgumentExceptionForIntegerValue(u"TableStyleIndex", value);
}

}  // namespace

// The None type yields an empty set; any other type asks for a redraw and for both layouts and the
// ruler to be reset, since a style can change sizes as well as colours.
DocumentModelChangeActions GetTableChangeActions(TableChangeType type) {
  if (type == TableChangeType::None) return {};
  return {DocumentModelChangeAction::Redraw, DocumentModelChangeAction::ResetPrimaryLayout,
          DocumentModelChangeAction::ResetSecondaryLayout, DocumentModelChangeAction::ResetRuler};
}

namespace {}  // namespace

// ---------------------------------------------------------------------------------------------
// Cells

TableCell::TableCell(TableRow* row)
    : row_(row), properties_(std::make_unique<TableCellProperties>(row->PieceTable(), this)) {
  SubscribeCellPropertiesEvents();
}

// The token doubles as a flag: a second call while subscribed returns at once, so a change never
// runs the handler twice. Unsubscribing sets the token back, which lets the cell subscribe again.
void TableCell::SubscribeCellPropertiesEvents() {
  if (properties_subscription_ != kNoEventToken) return;
  properties_subscription_ = properties_->OnObtainAffectedRange().Add(
      [this](UndoableIndexBasedObject& sender, ObtainAffectedRangeEventArgs& args) {
        OnCellPropertiesObtainAffectedRange(sender, args);
      });
}

void TableCell::UnsubscribeCellPropertiesEvents() {
  properties_->OnObtainAffectedRange().Remove(properties_subscription_);
  properties_subscription_ = kNoEventToken;
}

// Leaves the arguments as they came when either end of the cell lies outside the story, for
// instance the -1 a new cell starts with. Otherwise the range runs from the first run of the first
// paragraph to the last run of the last one.
void TableCell::OnCellPropertiesObtainAffectedRange(UndoableIndexBasedObject&,
                                                    ObtainAffectedRangeEventArgs& args) const {
  const ParagraphCollection& paragraphs = PieceTable()->Paragraphs();
  const auto inside = [&](int32_t index) { return index >= 0 && index < paragraphs.Count(); };
  const int32_t start = StartParagraphIndex();
  const int32_t end = EndParagraphIndex();
  if (!inside(start) || !inside(end)) return;
  args.start = paragraphs.GetItem(start)->FirstRunIndex();
  args.end = paragraphs.GetItem(end)->LastRunIndex();
}

// Chooses how the undo item will name this cell. Paragraph and nesting level are used only if the
// story's lookup with that pair gives back this very cell; otherwise the item would describe some
// other cell, so the properties' handle is used instead.
std::unique_ptr<IndexChangedHistoryItemCore> TableCell::CreateCellPropertiesChangedHistoryItem(
    TableCellProperties& properties, const IndexChange& change) {
  qw::PieceTable* piece_table = PieceTable();
  const int32_t level = Table()->NestedLevel();
  const StoryTables* tables = FindStoryTables(*piece_table);
  const int32_t start = StartParagraphIndex();
  if (start >= 0 && tables &&
      tables->TableCellsManager().GetCellByNestingLevel(start, level) == this)
    return std::make_unique<TableCellPropertiesChangedHistoryItem>(piece_table, start, level,
                                                                   change, &Properties());
  return std::make_unique<IndexChangedHistoryItem>(piece_table, properties.Handle(), change);
}

TableCell::~TableCell() = default;

// Outside a cell tree nothing is owed. With 3 owed, setting a start paragraph of 10 stores 7, and
// reading adds the 3 back to give 10.
int64_t TableCell::OwedShift() const { return tree_node_ ? tree_node_->OwedShift() : 0; }

qw::Table* TableCell::Table() const { return row_->Table(); }

CustomTableRow* TableCell::GetRowCore() const { return row_; }

CustomTable* TableCell::GetTableCore() const { return row_->Table(); }

qw::PieceTable* TableCell::PieceTable() const { return row_->PieceTable(); }

// Layout walks a row's cells in order and asks each for its index and its neighbours: looking
// next to this thread's last answer first keeps a walk over a row of n cells from costing n*n
// (a row of 10,000 cells took seconds). Two rows are remembered: a walk over a row whose cells
// continue merges asks for the cells of the row above in turn. The answer is checked, so a stale
// guess costs nothing.
int32_t TableCell::IndexInRow() const {
  struct Guess {
    const TableRow* row = nullptr;
    int32_t index = -1;
  };
  // Being per thread, the guesses need no lock. The row pointer is only compared, never followed,
  // so it may outlive its row; a new row at the same address is caught by the check of the cell
  // itself.
  thread_local std::array<Guess, 2> last;  // the row asked for last first
  for (size_t slot = 0; slot < last.size(); ++slot) {
    Guess& guess = last[slot];
    if (guess.row != row_) continue;
    const int32_t count = row_->CellCount();
    // The next index comes first because walks mostly go forward: after an answer of 4, asking for
    // cell 5 hits on the first try. The same index serves repeated questions, and the one before
    // serves walks backwards.
    for (const int32_t index : {guess.index + 1, guess.index, guess.index - 1}) {
      if (index >= 0 && index < count && row_->GetCell(index) == this) {
        guess.index = index;
        if (slot > 0) std::swap(last[0], last[slot]);
        return index;
      }
    }
  }
  const int32_t index = row_->IndexOf(this);
  // The front guess moves to the second slot only when it belongs to another row. If this row was
  // in the second slot, its failed guess is overwritten, so a row never fills both slots.
  if (last[0].row != row_) last[1] = last[0];
  // A cell not found stores -1. That is harmless, as the range check above discards the negative
  // candidates made from it.
  last[0] = {row_, index};
  return index;
}

int32_t TableCell::RowIndex() const { return row_->IndexInTable(); }

bool TableCell::IsFirstCellInRow() const { return row_->FirstCell() == this; }

bool TableCell::IsLastCellInRow() const { return row_->LastCell() == this; }

bool TableCell::IsFirstRow() const { return row_->Table()->FirstRow() == row_; }

bool TableCell::IsLastRow() const { return row_->Table()->LastRow() == row_; }

TableCell* TableCell::NextCellInRow() const {
  const int32_t index = IndexInRow();
  return index + 1 < row_->CellCount() ? row_->GetCell(index + 1) : nullptr;
}

// Rows without cells are skipped, so the walk goes on past them instead of ending there. Previous
// does the same in the other direction.
TableCell* TableCell::Next() const {
  if (TableCell* next = NextCellInRow()) return next;
  for (TableRow* row = row_->Next(); row; row = row->Next())
    if (row->FirstCell()) return row->FirstCell();
  return nullptr;
}

TableCell* TableCell::Previous() const {
  const int32_t index = IndexInRow();
  if (index > 0) return row_->GetCell(index - 1);
  for (TableRow* row = row_->Previous(); row; row = row->Previous())
    if (row->LastCell()) return row->LastCell();
  return nullptr;
}

// In a row with grid before 1 and spans 2, 3 and 1, the third cell starts at column 1 + 2 + 3 = 6.
// The sum is kept in 64 bits and clamped at the end, because spans read from a file can be large
// enough to overflow 32 bits.
int32_t TableCell::GetStartColumnIndexConsiderRowGrid() const {
  int64_t result = row_->GridBefore();
  for (int32_t i = 0; i < row_->CellCount(); ++i) {
    const TableCell* cell = row_->GetCell(i);
    if (cell == this) break;
    result += cell->ColumnSpan();
  }
  return static_cast<int32_t>(std::clamp<int64_t>(result, INT32_MIN, INT32_MAX));
}

// A cell that does not restart a merge gets a list of itself alone, including a Continue cell: its
// group is not searched upwards here. GetFirstCellInVerticalMergingGroup finds the top cell.
std::vector<TableCell*> TableCell::GetVerticalSpanCells() const {
  std::vector<TableCell*> result{const_cast<TableCell*>(this)};
  if (VerticalMerging() != MergingState::Restart) return result;
  const int32_t column = GetStartColumnIndexConsiderRowGrid();
  for (TableRow* row = row_->Next(); row; row = row->Next()) {
    TableCell* below = nullptr;
    // Only an exact match of start columns counts. Below a Restart cell at column 2, a row with no
    // grid before and spans 2 and 1 matches with its second cell, while a row with spans 3 and 1
    // has starts 0 and 3 and ends the group.
    for (int32_t i = 0; i < row->CellCount() && !below; ++i)
      if (row->GetCell(i)->GetStartColumnIndexConsiderRowGrid() == column) below = row->GetCell(i);
    if (!below || !below->IsContinueVerticalMerging()) break;
    result.push_back(below);
  }
  return result;
}

// ---------------------------------------------------------------------------------------------
// Rows

TableRow::TableRow(qw::Table* table, int32_t cell_count)
    : table_(table),
      properties_(std::make_unique<TableRowProperties>(table->PieceTable())),
      table_properties_exception_(std::make_unique<qw::TableProperties>(table->PieceTable())) {
  // Each new cell reaches the story through this row's table, so the table pointer must be set
  // before cells are made; the initializer list has done that by now.
  for (int32_t i = 0; i < cell_count; ++i) cells_.AddInternal(std::make_unique<TableCell>(this));
  SubscribeRowPropertiesEvents();
}

void TableRow::SubscribeRowPropertiesEvents() {
  if (properties_subscription_ != kNoEventToken) return;
  // The row's table at the time of the change: a moved row reports to its new table.
  properties_subscription_ = properties_->OnObtainAffectedRange().Add(
      [this](UndoableIndexBasedObject&, ObtainAffectedRangeEventArgs& args) {
        // A row that is not in its table's list has index -1, which is raised to 0 so that the
        // regions of the whole table are reset.
        table_->OnPropertiesObtainAffectedRangeCore(args, std::max(IndexInTable(), 0));
      });
}

void TableRow::UnsubscribeRowPropertiesEvents() {
  properties_->OnObtainAffectedRange().Remove(properties_subscription_);
  properties_subscription_ = kNoEventToken;
}

TableRow::~TableRow() = default;

qw::PieceTable* TableRow::PieceTable() const { return table_->PieceTable(); }

// The hint is tested against the current row count before use, since rows may have been removed
// since it was stored. Relaxed ordering is enough because the hint publishes no other data and is
// believed only if the row at that position is this one.
int32_t TableRow::IndexInTable() const {
  const TableRowCollection& rows = table_->Rows();
  const int32_t hint = index_hint_.load(std::memory_order_relaxed);
  if (hint >= 0 && hint < rows.Count() && rows.GetItem(hint) == this) return hint;
  const int32_t index = rows.IndexOf(this);
  index_hint_.store(index, std::memory_order_relaxed);
  return index;
}

bool TableRow::IsLastRowInTable() const { return table_->LastRow() == this; }

// A row that is not in the table has no neighbours: index -1 must be ruled out here, or index + 1
// would give row 0 as the next row.
TableRow* TableRow::Next() const {
  const int32_t index = IndexInTable();
  return index >= 0 && index + 1 < table_->Rows().Count() ? table_->Rows().GetItem(index + 1)
                                                          : nullptr;
}

TableRow* TableRow::Previous() const {
  const int32_t index = IndexInTable();
  return index > 0 ? table_->Rows().GetItem(index - 1) : nullptr;
}

// An empty row reports -1. Callers take that as no paragraphs and skip the formatting work.
int32_t TableRow::StartParagraphIndex() const {
  return cells_.Count() == 0 ? -1 : FirstCell()->StartParagraphIndex();
}

int32_t TableRow::EndParagraphIndex() const {
  return cells_.Count() == 0 ? -1 : LastCell()->EndParagraphIndex();
}

// Decides value by value, not record by record: each mask is looked up on its own, so a row can
// set its height itself and take its grid before from the style. The returned reference points
// into whichever object supplied the value.
const TableRowProperties& TableRow::GetRowPropertiesSource(int32_t mask) const {
  if (properties_->GetUse(mask)) return *properties_;
  if (const ITableStyle* style = table_->TableStyle()) {
    // A cached region spares finding the row's index.
    ConditionalRowType type = conditional_type_;
    // The type computed here also lands in the row's cache through GetRowTypeByIndex. A row
    // outside its table's list counts as Normal, since no index exists to compute a region from.
    if (type == ConditionalRowType::Unknown) {
      const int32_t index = IndexInTable();
      type = index >= 0 ? table_->GetRowTypeByIndex(index) : ConditionalRowType::Normal;
    }
    if (const TableRowProperties* source = style->GetTableRowProperties(mask, type)) return *source;
  }
  return TableDefaultsOf(*PieceTable()).DefaultTableRowProperties();
}

// Unlike a cell's span, this value can come from the table style or the defaults, so a style
// change can move the grid columns of a row that sets no grid before of its own.
int32_t TableRow::GridBefore() const {
  return GetRowPropertiesSource(TableRowPropertiesOptions::kMaskUseGridBefore).GridBefore();
}

int32_t TableRow::GridAfter() const {
  return GetRowPropertiesSource(TableRowPropertiesOptions::kMaskUseGridAfter).GridAfter();
}

const qw::WidthBefore& TableRow::WidthBefore() const {
  return GetRowPropertiesSource(TableRowPropertiesOptions::kMaskUseWidthBefore).WidthBefore();
}

const qw::WidthAfter& TableRow::WidthAfter() const {
  return GetRowPropertiesSource(TableRowPropertiesOptions::kMaskUseWidthAfter).WidthAfter();
}

const RowHeight& TableRow::Height() const {
  return GetRowPropertiesSource(TableRowPropertiesOptions::kMaskUseHeight).Height();
}

// ---------------------------------------------------------------------------------------------
// Row collection

int32_t TableRowCollection::IndexOf(const TableRow* row) const {
  if (Count() < kBinarySearchThreshold) return IndexOfLinear(row);
  return IndexOfBinarySearch(row);
}

// Relies on rows being in paragraph order, so that the starts of their first cells rise from top
// to bottom. With starts 0, 4, 9 and 15, a search for the row starting at 9 tries the row at 4 and
// then the one at 9. A row whose start falls between two others gives -1.
int32_t TableRowCollection::IndexOfBinarySearch(const TableRow* row) const {
  if (!row || !row->FirstCell()) return IndexOfLinear(row);
  const int32_t wanted = row->FirstCell()->StartParagraphIndex();
  int32_t low = 0;
  int32_t high = Count() - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const TableRow* candidate = GetItem(middle);
    if (candidate == row) return middle;
    // A row without cells cannot be ordered: the scan answers for it.
    if (!candidate->FirstCell()) return IndexOfLinear(row);
    const int32_t start = candidate->FirstCell()->StartParagraphIndex();
    if (start < wanted)
      low = middle + 1;
    else if (start > wanted)
      high = middle - 1;
    else
      return IndexOfLinear(row);  // equal starts (paragraphs not assigned yet)
  }
  return -1;
}

// Scans for the pointer instead of searching by paragraph, so a row is found even while the
// paragraph ranges are out of order. DeleteRowCore then frees it.
void TableRowCollection::RemoveInternal(const TableRow* row) {
  const int32_t index = IndexOfLinear(row);
  if (index >= 0) DeleteRowCore(index);
}

qw::DocumentModel* TableRowCollection::DocumentModel() const { return Table()->DocumentModel(); }

// ---------------------------------------------------------------------------------------------
// Cell collection

TableCell* TableCellCollection::AddCellCore(int32_t index, std::unique_ptr<TableCell> cell) {
  cell->SetRow(Row());
  return InsertCore(index, std::move(cell));
}

// The extracted cell still points to this row until AddCellCore gives it a new one, so it must not
// outlive the row without being added elsewhere first.
std::unique_ptr<TableCell> TableCellCollection::ExtractInternal(TableCell* cell) {
  const int32_t index = IndexOf(cell);
  if (index < 0) return nullptr;
  return ExtractItem(index);
}

// ---------------------------------------------------------------------------------------------
// Tables

Table::Table(qw::PieceTable* piece_table, TableCell* parent_cell, int32_t row_count,
             int32_t cell_count)
    : parent_cell_(parent_cell),
      piece_table_(piece_table),
      properties_(std::make_unique<qw::TableProperties>(piece_table)) {
  // The level is read from the parent's table, so that table's own level must already be right.
  // The rows come next, made with the piece table pointer set in the initializer list.
  RecalcNestedLevel();
  for (int32_t i = 0; i < row_count; ++i)
    rows_.AddInternal(std::make_unique<TableRow>(this, cell_count));
  SubscribeTablePropertiesEvents();
}

void Table::SubscribeTablePropertiesEvents() {
  // The properties live and die with the table: the subscription never outlives it.
  (void)properties_->OnObtainAffectedRange().Add(
      [this](UndoableIndexBasedObject& sender, ObtainAffectedRangeEventArgs& args) {
        OnTablePropertiesObtainAffectedRange(sender, args);
      });
}

void Table::OnTablePropertiesObtainAffectedRange(UndoableIndexBasedObject&,
                                                 ObtainAffectedRangeEventArgs& args) {
  OnPropertiesObtainAffectedRangeCore(args);
}

void Table::OnPropertiesObtainAffectedRangeCore(ObtainAffectedRangeEventArgs& args,
                                                int32_t first_row_index) {
  // The reset comes before the early returns, so that cached regions are dropped even when the
  // table has no usable paragraph range. The range itself spans the whole table, whatever row the
  // change began in.
  TableConditionalStyleResetter(*this).ResetFromRow(first_row_index);
  const TableRow* first = FirstRow();
  const TableRow* last = LastRow();
  if (!first || !last || !first->FirstCell() || !last->LastCell()) return;
  const ParagraphCollection& paragraphs = piece_table_->Paragraphs();
  const int32_t start = StartParagraphIndex();
  const int32_t end = EndParagraphIndex();
  if (start < 0 || end < 0 || start >= paragraphs.Count() || end >= paragraphs.Count()) return;
  args.start = paragraphs.GetItem(start)->FirstRunIndex();
  args.end = paragraphs.GetItem(end)->LastRunIndex();
}

Table::~Table() = default;

qw::DocumentModel* Table::DocumentModel() const { return piece_table_->DocumentModel(); }

// Counts cells by position in the row, not by grid column, and answers null when out of range. The
// GetCell overloads take a grid column and fall back on earlier rows.
CustomTableCell* Table::GetCellCore(int32_t row_index, int32_t column_index) const {
  if (row_index < 0 || column_index < 0 || row_index >= rows_.Count()) return nullptr;
  const TableRow* row = rows_.GetItem(row_index);
  return column_index < row->CellCount() ? row->GetCell(column_index) : nullptr;
}

Table::CellConditionalFormattingMasks Table::GetTableCellConditionalTypes(
    const TableCell& cell) const {
  const ITableStyle* style = TableStyle();
  if (!style) return {};
  const int32_t row_index = cell.RowIndex();
  return style->GetConditionalPropertiesMask(GetRowTypeByIndex(row_index),
                                             GetColumnTypeByIndex(row_index, cell.IndexInRow()));
}

// Looks only at the table's own properties, never at the style. A position that is set but does
// not wrap text around the table does not count as floating.
bool Table::UseFloatingPosition() const {
  return properties_->UseFloatingPosition() &&
         properties_->FloatingPosition().TextWrapping() == TextWrapping::Around;
}

void Table::SetIndex(int32_t value) {
  if (value < 0) ThrowArgumentExceptionForIntegerValue(u"Index", value);
  index_ = value;
}

void Table::SetParentCell(TableCell* cell) {
  parent_cell_ = cell;
  RecalcNestedLevel();
}

// Sets this table's level only. Tables nested in its cells keep their stored levels, so after a
// move they need the same call, outer tables before inner ones.
void Table::RecalcNestedLevel() {
  nested_level_ = parent_cell_ ? parent_cell_->Table()->NestedLevel() + 1 : 0;
}

void Table::SetTableStyleIndexCore(int32_t value) {
  style_index_ = value;
  // The cached regions depend on which regions the old style defines, so they are dropped before
  // the paragraphs are formatted with the new one.
  ResetConditionalTypes(0);
  if (StartParagraphIndex() >= 0)
    ReformatParagraphs(*piece_table_, StartParagraphIndex(), EndParagraphIndex());
}

// Stores nothing itself: the history item receives the old and the new value. The item names the
// table by its index, which therefore has to match the table's place in the story.
void Table::SetStyleIndex(int32_t value) {
  CheckStyleIndex(value);
  if (value == style_index_) return;
  ExecuteInUpdate(piece_table_->SimpleModel(),
                  std::make_unique<ChangeTableStyleIndexHistoryItem>(
                      piece_table_, TablesOf(*piece_table_), index_, style_index_, value));
}

void TableCell::SetTableCellStyleIndexCore(int32_t value) {
  style_index_ = value;
  // The regions of the whole table are dropped, while only this cell's paragraphs are formatted
  // again.
  Table()->ResetConditionalTypes(0);
  if (StartParagraphIndex() >= 0)
    ReformatParagraphs(*PieceTable(), StartParagraphIndex(), EndParagraphIndex());
}

void TableCell::SetStyleIndex(int32_t value) {
  CheckStyleIndex(value);
  if (value == style_index_) return;
  ExecuteInUpdate(
      PieceTable()->SimpleModel(),
      std::make_unique<ChangeTableCellStyleIndexHistoryItem>(
          PieceTable(), Table()->Index(), RowIndex(), IndexInRow(), style_index_, value));
}

// Null until a style provider is set, which TableCollection::Add does. A table still being built
// therefore resolves its values from its own properties and the defaults.
const ITableStyle* Table::TableStyle() const {
  return style_provider_ ? style_provider_->GetTableStyle(style_index_) : nullptr;
}

int32_t Table::StartParagraphIndex() const {
  return FirstRow() ? FirstRow()->StartParagraphIndex() : -1;
}

int32_t Table::EndParagraphIndex() const { return LastRow() ? LastRow()->EndParagraphIndex() : -1; }

// With grid before 1 and spans 2 and 3, column 2 leaves 1, the first span takes it to -1, and the
// index stays 0. Column 3 leaves 2, which the first span takes to 0, so the index becomes 1.
// Columns before the first cell also give 0, and column 6 gives 2, the cell count, meaning that
// the row is too short.
int32_t Table::GetAbsoluteCellIndexInRow(const TableRow& row, int32_t column_index,
                                         bool layout_index) {
  if (row.CellCount() == 0) ThrowInternalException();
  int64_t remainder = static_cast<int64_t>(column_index) -
                      (layout_index ? row.LayoutProperties().grid_before : row.GridBefore());
  int32_t index = 0;
  while (remainder > 0 && index < row.CellCount()) {
    const TableCell& cell = *row.GetCell(index);
    remainder -= layout_index ? cell.LayoutProperties().column_span : cell.ColumnSpan();
    // A column inside a spanned cell resolves to that cell.
    if (remainder >= 0) ++index;
  }
  return index;
}

TableCell* Table::GetCell(const TableRow* row, int32_t column_index) const {
  // Walks up while the row is too short; each row above is one step, so this ends.
  for (; row; row = row->Previous()) {
    // Empty rows are passed over here because GetAbsoluteCellIndexInRow raises an error for them.
    if (row->CellCount() == 0) continue;
    const int32_t index = GetAbsoluteCellIndexInRow(*row, column_index, false);
    if (index < row->CellCount()) return row->GetCell(index);
  }
  return nullptr;
}

TableCell* Table::GetCell(int32_t row_index, int32_t column_index) const {
  if (row_index < 0 || row_index >= rows_.Count()) ThrowInternalException();
  return GetCell(rows_.GetItem(row_index), column_index);
}

// The result is the column just after the last cell: grid before 1 with spans 2 and 3 gives 6,
// though the last column covered is 5. GetEndColumnIndexConsiderRowGrid on a cell counts the
// covered column instead.
int32_t Table::GetLastCellColumnIndexConsiderRowGrid(const TableRow& row, bool layout_index) {
  int64_t result = layout_index ? row.LayoutProperties().grid_before : row.GridBefore();
  for (int32_t i = 0; i < row.CellCount(); ++i)
    result += layout_index ? row.GetCell(i)->LayoutProperties().column_span
                           : row.GetCell(i)->ColumnSpan();
  return static_cast<int32_t>(std::clamp<int64_t>(result, INT32_MIN, INT32_MAX));
}

// Each cell covers its start but not its end. With grid before 1 and spans 2 and 3, column 2 gives
// the first cell and column 3 the second, while columns 0 and 6 give null.
TableCell* Table::GetCellByColumnIndex(const TableRow& row, int32_t column_index) {
  int64_t start = row.GridBefore();
  for (int32_t i = 0; i < row.CellCount(); ++i) {
    TableCell* cell = row.GetCell(i);
    const int64_t end = start + cell->ColumnSpan();
    if (column_index >= start && column_index < end) return cell;
    start = end;
  }
  return nullptr;
}

// Does not ask for the cell that covers the column. With starts at 1 and 3, column 2 gives the
// cell at 3, column 0 the one at 1, and column 4 gives null even if the second cell reaches over
// it.
TableCell* Table::GetCellByStartColumnIndex(const TableRow& row, int32_t column_index,
                                            bool layout_index) {
  int64_t start = layout_index ? row.LayoutProperties().grid_before : row.GridBefore();
  for (int32_t i = 0; i < row.CellCount(); ++i) {
    TableCell* cell = row.GetCell(i);
    if (start >= column_index) return cell;
    start += layout_index ? cell->LayoutProperties().column_span : cell->ColumnSpan();
  }
  return nullptr;
}

// The result stays in 64 bits so that callers can compare totals of rows with very large spans
// before narrowing them.
int64_t Table::GetTotalCellsInRowConsiderGrid(const TableRow& row) {
  int64_t result = static_cast<int64_t>(row.GridBefore()) + row.GridAfter();
  for (int32_t i = 0; i < row.CellCount(); ++i) result += row.GetCell(i)->ColumnSpan();
  return result;
}

int32_t Table::FindTotalColumnsCountInTable() const {
  int64_t result = 0;
  rows_.ForEach(
      [&](TableRow& row) { result = std::max(result, GetTotalCellsInRowConsiderGrid(row)); });
  return static_cast<int32_t>(std::min<int64_t>(result, INT32_MAX));
}

std::vector<int32_t> Table::GetExistingValidColumnsPositions() const {
  std::vector<int32_t> result{0};
  int64_t largest = 0;
  rows_.ForEach([&](TableRow& row) {
    int64_t sum = 0;
    for (int32_t i = 0; i < row.CellCount(); ++i) {
      sum += row.GetCell(i)->ColumnSpan();
      // The end of the last cell is left out, as the largest row total is added once after the
      // loop. Two rows with spans 2, 3 and 1, 4 and no grid before or after give 2, 1 and the
      // total 5, so the sorted result is 0, 1, 2, 5.
      if (i + 1 < row.CellCount())
        result.push_back(static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)));
    }
    largest = std::max(largest, GetTotalCellsInRowConsiderGrid(row));
  });
  result.push_back(static_cast<int32_t>(std::min<int64_t>(largest, INT32_MAX)));
  std::sort(result.begin(), result.end());
  // Removing duplicates works only on neighbours, so the sort has to come first.
  result.erase(std::unique(result.begin(), result.end()), result.end());
  return result;
}

// A table does not contain itself, since its level is not above its own. The walk climbs through
// parent cells to this table's level and then compares pointers, so a table equally deep inside
// another table gives false.
bool Table::ContainsTable(const Table& table) const {
  if (table.NestedLevel() <= nested_level_) return false;
  const Table* current = &table;
  // Each step lowers the level by one, so the walk ends.
  while (current && current->NestedLevel() > nested_level_) {
    const TableCell* parent = current->ParentCell();
    current = parent ? parent->Table() : nullptr;
  }
  return current == this;
}

// A cell that continues no merge is its own answer. Otherwise the rows above are searched until
// one has a cell at the column that is not a Continue cell; a Continue cell in the first row is
// accepted too, as nothing lies above it. A Continue cell that is itself in the first row gives
// null.
TableCell* Table::GetFirstCellInVerticalMergingGroup(TableCell* cell) const {
  if (!cell->IsContinueVerticalMerging()) return cell;
  const int32_t column = cell->GetStartColumnIndexConsiderRowGrid();
  for (TableRow* row = cell->Row()->Previous(); row; row = row->Previous()) {
    int64_t start = row->GridBefore();
    TableCell* found = nullptr;
    for (int32_t i = 0; i < row->CellCount() && !found; ++i) {
      // Takes the first cell starting at or after the column, so the match need not be exact. A
      // row with no such cell is skipped and the search goes on above it.
      if (start >= column) found = row->GetCell(i);
      start += row->GetCell(i)->ColumnSpan();
    }
    if (!found) continue;
    if (found->IsContinueVerticalMerging() && !row->IsFirstRowInTable()) continue;
    return found;
  }
  return nullptr;
}

void Table::ForEachCell(const TableCellProcessorDelegate& action) const {
  rows_.ForEach([&](TableRow& row) { row.ForEachCell(action); });
}

void Table::ForEachRow(const TableRowProcessorDelegate& action) const { rows_.ForEach(action); }

// ---------------------------------------------------------------------------------------------
// Conditional regions

bool Table::HasRowStyle(ConditionalRowType type) const {
  const ITableStyle* style = TableStyle();
  return style && style->HasRowStyle(type);
}

bool Table::HasColumnStyle(ConditionalColumnType type) const {
  const ITableStyle* style = TableStyle();
  return style && style->HasColumnStyle(type);
}

// ComputeRowType never answers Unknown, so each row is computed once and then read from its cache
// until a reset. The row is written to although the method is const, because the collection hands
// out pointers to changeable rows.
ConditionalRowType Table::GetRowTypeByIndex(int32_t row_index) const {
  TableRow* row = rows_.GetItem(row_index);
  if (row->ConditionalType() == ConditionalRowType::Unknown)
    row->SetConditionalType(ComputeRowType(row_index));
  return row->ConditionalType();
}

ConditionalRowType Table::ComputeRowType(int32_t row_index) const {
  const RichEditTableLookTypes look = TableLook();
  bool first_row_special = false;
  if (look.Contains(RichEditTableLookType::ApplyFirstRow) &&
      HasRowStyle(ConditionalRowType::FirstRow)) {
    // The first row is tested before the last, so the only row of a table takes the first row's
    // region when both apply.
    if (row_index == 0) return ConditionalRowType::FirstRow;
    first_row_special = true;
  }
  if (look.Contains(RichEditTableLookType::ApplyLastRow) && row_index == rows_.Count() - 1 &&
      HasRowStyle(ConditionalRowType::LastRow))
    return ConditionalRowType::LastRow;
  if (look.Contains(RichEditTableLookType::DoNotApplyRowBanding)) return ConditionalRowType::Normal;
  // A special first row is left out of the banding. With band size 2, rows 1 and 2 then give 0 and
  // are odd, and rows 3 and 4 give 1 and are even. Without it, rows 0 and 1 form the first band.
  const int32_t band =
      (first_row_special ? row_index - 1 : row_index) / SafeBandSize(TableStyleRowBandSize());
  // Bands are counted from one in the names: band 0 is the first, odd, band.
  return band % 2 == 0 ? ConditionalRowType::OddRowBand : ConditionalRowType::EvenRowBand;
}

ConditionalColumnType Table::GetColumnTypeByIndex(int32_t row_index, int32_t column_index) const {
  TableCell* cell = rows_.GetItem(row_index)->GetCell(column_index);
  if (cell->ConditionalType() == ConditionalColumnType::Unknown)
    cell->SetConditionalType(ComputeColumnType(row_index, column_index));
  return cell->ConditionalType();
}

// Works with the cell's position in its row, not its grid column, so a wide cell counts as one
// column in the banding. The last column is likewise the last cell of this row, whatever the
// lengths of the other rows.
ConditionalColumnType Table::ComputeColumnType(int32_t row_index, int32_t column_index) const {
  const RichEditTableLookTypes look = TableLook();
  bool first_column_special = false;
  if (look.Contains(RichEditTableLookType::ApplyFirstColumn) &&
      HasColumnStyle(ConditionalColumnType::FirstColumn)) {
    if (column_index == 0) return ConditionalColumnType::FirstColumn;
    first_column_special = true;
  }
  const int32_t last = rows_.GetItem(row_index)->CellCount() - 1;
  if (look.Contains(RichEditTableLookType::ApplyLastColumn) && column_index == last &&
      HasColumnStyle(ConditionalColumnType::LastColumn))
    return ConditionalColumnType::LastColumn;
  if (look.Contains(RichEditTableLookType::DoNotApplyColumnBanding))
    return ConditionalColumnType::Normal;
  const int32_t band = (first_column_special ? column_index - 1 : column_index) /
                       SafeBandSize(TableStyleColBandSize());
  return band % 2 == 0 ? ConditionalColumnType::OddColumnBand
                       : ConditionalColumnType::EvenColumnBand;
}

// Clears the cells along with the rows. It must run when a style, the table look, a band size or
// the number of rows or cells changes, since the cached types depend on all of these.
void Table::ResetConditionalTypes(int32_t first_row_index) {
  for (int32_t i = std::max(first_row_index, 0); i < rows_.Count(); ++i) {
    TableRow& row = *rows_.GetItem(i);
    row.ResetConditionalType();
    row.ForEachCell([](TableCell& cell) { cell.ResetConditionalType(); });
  }
}

// ---------------------------------------------------------------------------------------------
// Table-level values

const qw::TableProperties& Table::GetTablePropertiesSource(int32_t mask,
                                                           ConditionalRowType row_type,
                                                           ConditionalColumnType column_type,
                                                           bool is_border_cell,
                                                           bool& inside_border) const {
  // The outer and the inside border have separate use flags, and is_border_cell picks which one is
  // asked. A cell that is not on the edge is thus answered by the inside border, and inside_border
  // tells the caller which border to read from the result.
  if (properties_->GetUse(TablePropertiesOptions::OuterOrInside(mask, is_border_cell))) {
    inside_border = !is_border_cell;
    return *properties_;
  }
  if (const ITableStyle* style = TableStyle()) {
    if (const qw::TableProperties* source =
            style->GetTableProperties(mask, row_type, column_type, is_border_cell, inside_border))
      return *source;
  }
  // Set again because the style lookup above received the flag by reference and may have changed
  // it before answering null.
  inside_border = !is_border_cell;
  return TableDefaultsOf(*piece_table_).DefaultTableProperties();
}

// For values that belong to the table as a whole. The fixed Normal regions also prevent endless
// recursion: computing a region reads the table look and band sizes through here, so this lookup
// must not ask for a region itself.
const qw::TableProperties& Table::GetTablePropertiesSource(int32_t mask) const {
  bool inside_border = false;
  return GetTablePropertiesSource(mask, ConditionalRowType::Normal, ConditionalColumnType::Normal,
                                  true, inside_border);
}

RichEditTableLookTypes Table::TableLook() const {
  return GetTablePropertiesSource(TablePropertiesOptions::kMaskUseTableLook).TableLook();
}

RichEditTableLayoutType Table::TableLayout() const {
  return GetTablePropertiesSource(TablePropertiesOptions::kMaskUseTableLayout).TableLayout();
}

RichEditTableRowAlignment Table::TableAlignment() const {
  return GetTablePropertiesSource(TablePropertiesOptions::kMaskUseTableAlignment).TableAlignment();
}

// The value is returned as read and can be 0 or negative; the banding passes it through
// SafeBandSize before dividing.
int32_t Table::TableStyleRowBandSize() const {
  return GetTablePropertiesSource(TablePropertiesOptions::kMaskUseTableStyleRowBandSize)
      .TableStyleRowBandSize();
}

int32_t Table::TableStyleColBandSize() const {
  return GetTablePropertiesSource(TablePropertiesOptions::kMaskUseTableStyleColBandSize)
      .TableStyleColBandSize();
}

void Table::SetCachedTableLayoutInfo(std::unique_ptr<TableLayoutInfo> info) {
  cached_layout_info_ = std::move(info);
}

void Table::ResetCachedLayoutInfo() { cached_layout_info_.reset(); }

// ---------------------------------------------------------------------------------------------
// Table collection

int32_t TableCollection::IndexOf(const Table* table) const {
  return IndexOfPointer(tables_, table);
}

void TableCollection::ForEach(const std::function<void(Table&)>& action) const {
  for (const auto& table : tables_) action(*table);
}

Table* TableCollection::Add(std::unique_ptr<Table> table) {
  // The provider is set before the handlers are told, so that they can already resolve the table's
  // style.
  table->SetStyleProvider(style_provider_);
  // A table without an index goes last.
  const int32_t index = table->Index() < 0 ? Count() : std::min(table->Index(), Count());
  table->SetIndexUnchecked(index);
  // Later tables are renumbered before the insertion, while their positions still match the loop.
  // Adding a table with index 1 to three tables turns the old 1 and 2 into 2 and 3.
  for (size_t i = static_cast<size_t>(index); i < tables_.size(); ++i)
    tables_[i]->SetIndexUnchecked(tables_[i]->Index() + 1);
  Table* added = tables_.insert(tables_.begin() + index, std::move(table))->get();
  RaiseCollectionChanged(*added, TableCollectionChangedAction::Added);
  return added;
}

std::unique_ptr<Table> TableCollection::Remove(int32_t index) {
  CheckListIndex(index, tables_.size());
  for (size_t i = static_cast<size_t>(index) + 1; i < tables_.size(); ++i)
    tables_[i]->SetIndexUnchecked(tables_[i]->Index() - 1);
  std::unique_ptr<Table> result = std::move(tables_[static_cast<size_t>(index)]);
  tables_.erase(tables_.begin() + index);
  // Raised when the table has left the list but is still alive. It keeps its old index, so passing
  // it to Add again puts it back in the same place.
  RaiseCollectionChanged(*result, TableCollectionChangedAction::Extracted);
  return result;
}

// No renumbering is needed, since no table follows the last one. An empty collection gives null
// and raises nothing.
std::unique_ptr<Table> TableCollection::RemoveLast() {
  if (tables_.empty()) return nullptr;
  std::unique_ptr<Table> result = std::move(tables_.back());
  tables_.pop_back();
  RaiseCollectionChanged(*result, TableCollectionChangedAction::Extracted);
  return result;
}

void TableCollection::Clear() {
  while (!tables_.empty()) {
    // Here the handlers run before the table leaves the list, because popping it frees it. They
    // must not keep the pointer.
    RaiseCollectionChanged(*tables_.back(), TableCollectionChangedAction::Deleted);
    tables_.pop_back();
  }
}

}  // namespace qw
