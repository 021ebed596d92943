/*
 * Turns a stream of RTF table events (row defaults, cell edges, ends of paragraphs, cells and
 * rows) into linked tables, rows and cells that record paragraph index ranges, and finally hands
 * them to a converter. The reader forwards events to its current state object: outside a table,
 * the first in-table paragraph or cell end switches to the table state, which drives a chain of
 * table, row and cell controllers holding the current position. Formatting is gathered in pending
 * property objects and applied to a row when that row ends. Entering a nested table saves the
 * pending objects on a stack, and leaving it restores them. The reader owns the records, while the
 * links between them are raw pointers.
 */
#include "formats/rtf/import/table_reader.h"

#include <algorithm>

#include "formats/rtf/import/importer.h"
#include "formats/rtf/import/paragraph_formatting_info.h"
#include "model/document/piece_table.h"
#include "model/formatting/document_cache.h"
#include "model/story/simple_document_model.h"

namespace qw::rtf {
namespace {

// RTF writers place boundaries on a 120-twip raster; halves go to the even multiple.
int32_t RoundTo120(int32_t value) {
  // Division truncates toward zero and the remainder takes the sign of the value, so negative
  // values need their own branch below. For example, 180 gives quotient 1 and remainder 60 and
  // goes to 240, 300 gives quotient 2 and remainder 60 and stays at 240, and -180 goes to -240.
  const int32_t quotient = value / 120;
  const int32_t remainder = value % 120;
  int32_t rounded = quotient;
  if (remainder > 60 || (remainder == 60 && quotient % 2 != 0))
    rounded = quotient + 1;
  else if (remainder < -60 || (remainder == -60 && quotient % 2 != 0))
    rounded = quotient - 1;
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{rounded} * 120, INT32_MIN, INT32_MAX));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Records

TableCellProperties::TableCellProperties(qw::PieceTable& piece_table)
    : qw::TableCellProperties(&piece_table, nullptr) {}

TableRowProperties::TableRowProperties(qw::PieceTable& piece_table)
    : qw::TableRowProperties(&piece_table) {
  const SimplePieceTable& story = piece_table;
  // The floating position starts from entry 0 of the document cache, with its horizontal anchor
  // then set to the column.
  floating_position_ = story.DocumentModel()->Cache().TableFloatingPositionInfoCache()[0];
  floating_position_.horizontal_anchor = HorizontalAnchorTypes::Column;
}

TableProperties::TableProperties(qw::PieceTable& piece_table) : qw::TableProperties(&piece_table) {
  // Fixed is the starting layout here, which is why IsChanged can count Autofit as an explicit
  // change.
  SetTableLayout(RichEditTableLayoutType::Fixed);
}

void TableProperties::CopyFrom(const TableProperties& source) {
  qw::TableProperties::CopyFrom(source);
  // The half space is taken over only if the source uses one, so otherwise the target keeps its
  // own. The style index below is copied unconditionally.
  if (source.UseHalfSpace()) SetHalfSpace(source.HalfSpace());
  rtf_table_style_index_ = source.RtfTableStyleIndex();
}

// Tells whether anything was set explicitly. AssignRowProperties relies on it: a table that
// already reports a change no longer takes the pending table properties of later rows.
bool TableProperties::IsChanged() const {
  using O = TablePropertiesOptions;
  for (const int32_t mask :
       {O::kMaskUseLeftMargin, O::kMaskUseRightMargin, O::kMaskUseTopMargin,
        O::kMaskUseBottomMargin, O::kMaskUseCellSpacing, O::kMaskUseIsTableOverlap,
        O::kMaskUsePreferredWidth, O::kMaskUseTableIndent, O::kMaskUseTableLook,
        O::kMaskUseTableStyleColBandSize, O::kMaskUseTableStyleRowBandSize, O::kMaskUseBottomBorder,
        O::kMaskUseInsideHorizontalBorder, O::kMaskUseInsideVerticalBorder, O::kMaskUseLeftBorder,
        O::kMaskUseRightBorder, O::kMaskUseTopBorder})
    if (GetUse(mask)) return true;
  return use_half_space_ || TableLayout() == RichEditTableLayoutType::Autofit;
}

TableCell::TableCell(TableRow& row, std::shared_ptr<const TableCellProperties> properties)
    : row_(&row) {
  SetProperties(std::move(properties));
}

// Replaces the shared definition, takes over its column span and drops a width set through
// SetPreferredWidth. A width override must therefore be set after this call, or it is lost.
void TableCell::SetProperties(std::shared_ptr<const TableCellProperties> properties) {
  properties_ = std::move(properties);
  column_span_ = properties_->ColumnSpan();
  preferred_width_.reset();
}

// The cell's own width wins over the one in the shared definition. The reference points into one
// of the two, so it should not be kept across a call to SetProperties.
const qw::WidthUnitInfo& TableCell::PreferredWidth() const {
  return preferred_width_ ? *preferred_width_ : properties_->PreferredWidth().Info();
}

// The override lives in the cell because the definition is const and may be shared with cells of
// other rows.
void TableCell::SetPreferredWidth(int32_t value) {
  preferred_width_ = qw::WidthUnitInfo{.type = WidthUnitType::ModelUnits, .value = value};
}

int32_t TableCell::ActualRight() const { return RoundTo120(right_); }

TableRow::TableRow(rtf::Table& table, qw::PieceTable& piece_table)
    : properties_(piece_table), table_(&table) {}

int32_t TableRow::ActualLeft() const { return RoundTo120(left_); }

// The level is fixed at construction: 1 for an outermost table, otherwise one more than the level
// of the table that holds the parent cell.
Table::Table(qw::PieceTable& piece_table, TableCell* parent_cell)
    : properties_(piece_table),
      parent_cell_(parent_cell),
      nesting_level_(parent_cell ? parent_cell->Row().Table().NestingLevel() + 1 : 1) {}

// Rows without cells at the end are skipped. The result is -1 if no row has a cell.
int32_t Table::LastParagraphIndex() const {
  for (auto row = rows_.rbegin(); row != rows_.rend(); ++row)
    if (!(*row)->Cells().empty()) return (*row)->Cells().back()->EndParagraphIndex();
  return -1;
}

// ---------------------------------------------------------------------------------------------
// Controllers

void TableCellController::StartNewCell() {
  TableReader& reader = row_controller_->GetTableController().Reader();
  current_cell_ = &reader.NewCell(*row_controller_->CurrentRow());
}

// Appends the current cell to its row and counts it. If it is already the row's last cell nothing
// happens, so the cell can be finished on entering a nested table and again at its own cell end
// without being added or counted twice.
void TableCellController::FinishCell() {
  std::vector<TableCell*>& cells = current_cell_->Row().Cells();
  if (!cells.empty() && cells.back() == current_cell_) return;
  row_controller_->GetTableController().Reader().Importer().CountTableCell();
  current_cell_->SetIndex(static_cast<int32_t>(cells.size()));
  cells.push_back(current_cell_);
}

// Extends the current cell and the cells around it in outer tables, so an outer cell also spans
// the paragraphs of its nested tables. If the outer cell got paragraph 4 and the nested cell now
// gets 5, the outer range becomes 4 to 5 and the inner one 5 to 5.
void TableCellController::SetParagraphIndex(int32_t paragraph_index) {
  // Nesting is bounded, so this walk is too.
  for (TableCell* cell = current_cell_; cell; cell = cell->Row().Table().ParentCell()) {
    // A negative start means that no paragraph was assigned yet. The start is set once, while the
    // end follows each later paragraph.
    if (cell->StartParagraphIndex() < 0) cell->SetStartParagraphIndex(paragraph_index);
    cell->SetEndParagraphIndex(paragraph_index);
  }
}

// True for a cell that has content but has not been added to its row yet.
bool TableCellController::IsCurrentCellNotComplete() const {
  const std::vector<TableCell*>& cells = current_cell_->Row().Cells();
  if (std::find(cells.begin(), cells.end(), current_cell_) != cells.end()) return false;
  return !current_cell_->IsEmpty();
}

void TableCellController::AssignLastCellAsCurrent() {
  const std::vector<TableCell*>& cells = row_controller_->CurrentRow()->Cells();
  current_cell_ = cells.empty() ? nullptr : cells.back();
  // A row that got no cell yet goes on with a fresh one.
  if (!current_cell_) StartNewCell();
}

TableRowController::TableRowController(TableController& table_controller)
    : table_controller_(&table_controller), cell_controller_(*this) {}

void TableRowController::StartNewRow() {
  TableReader& reader = table_controller_->Reader();
  current_row_ = &reader.NewRow(*table_controller_->CurrentTable());
  // The cell started after a row's last \cell is left unused when the row ends: the new row takes
  // it, so that a long table does not keep one dead cell record a row.
  TableCell* left = cell_controller_.CurrentCell();
  // The table check matters when a nested table starts: the current cell is then the parent cell
  // in the outer table and must stay there.
  if (left && left->IsEmpty() && &left->Row().Table() == &current_row_->Table()) {
    const std::vector<TableCell*>& cells = left->Row().Cells();
    // A cell that is already in its row, or that holds a nested table, cannot be moved to another
    // row.
    if (std::find(cells.begin(), cells.end(), left) == cells.end() &&
        !reader.ParentCellMap().contains(left)) {
      left->SetRow(*current_row_);
      return;
    }
  }
  cell_controller_.StartNewCell();
}

// Like FinishCell, this does nothing if the row is already the last one. A row that was added when
// a nested table began thus reaches FinishRow again and still gets its properties, without a
// second entry.
void TableRowController::AddCurrentRowToTable() {
  std::vector<TableRow*>& rows = current_row_->Table().Rows();
  if (!rows.empty() && rows.back() == current_row_) return;
  current_row_->SetIndex(static_cast<int32_t>(rows.size()));
  rows.push_back(current_row_);
}

void TableRowController::FinishRow() {
  AddCurrentRowToTable();
  AssignRowProperties();
}

void TableRowController::AssignRowProperties() {
  TableReader& reader = table_controller_->Reader();
  rtf::Table& table = current_row_->Table();
  TableProperties& pending = reader.GetTableProperties();
  // Until the table has explicit settings of its own, each finished row may supply them. After
  // that, only the style index below keeps changing.
  if (!table.Properties().IsChanged()) table.Properties().CopyFrom(pending);
  // The last finished row decides the style.
  table.Properties().SetTableStyleIndex(pending.TableStyleIndex());
  TableRowProperties& row_properties = reader.RowProperties();
  current_row_->Properties().CopyFrom(row_properties);
  current_row_->Properties().FloatingPosition() = row_properties.FloatingPosition();
  current_row_->SetLeft(row_properties.Left());
  AssignCellProperties();
}

// Pairs cells and definitions from left to right after evening out a surplus of cells. Definitions
// beyond the last cell stay unused, and a row end without a single definition is rejected as
// invalid input.
void TableRowController::AssignCellProperties() {
  const CellDefinitions& definitions = table_controller_->Reader().CellPropertiesCollection();
  if (definitions.empty()) Importer::ThrowInvalidRtfFile();
  std::vector<TableCell*>& cells = current_row_->Cells();
  // More cells than definitions: the leading cells are merged until the counts match.
  if (cells.size() > definitions.size()) {
    // With 5 cells and 3 definitions the surplus is 2: cells[2] is kept, takes its start paragraph
    // from cells[0] and keeps its own end, and the first two cells leave the row. Three cells
    // remain for three definitions.
    const size_t surplus = cells.size() - definitions.size();
    TableCell& kept = *cells[surplus];
    kept.SetStartParagraphIndex(cells.front()->StartParagraphIndex());
    // Tables nested in the joined cells now sit in the kept cell, before its own ones.
    std::map<const TableCell*, TableCollection>& nested =
        table_controller_->Reader().ParentCellMap();
    TableCollection moved;
    // The range includes the kept cell itself. Its own nested tables are thereby collected last,
    // which preserves the order, and its map entry is rebuilt from the joined list.
    for (size_t i = 0; i <= surplus; ++i) {
      const auto found = nested.find(cells[i]);
      if (found == nested.end()) continue;
      for (Table* table : found->second) table->SetParentCell(&kept);
      moved.insert(moved.end(), found->second.begin(), found->second.end());
      nested.erase(found);
    }
    if (!moved.empty()) nested[&kept] = std::move(moved);
    cells.erase(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(surplus));
  }
  TableReader& reader = table_controller_->Reader();
  for (size_t i = 0; i < cells.size(); ++i) {
    TableCell& cell = *cells[i];
    // Indexes are assigned again because the removal above may have shifted the cells.
    cell.SetIndex(static_cast<int32_t>(i));
    const TableCellProperties& definition = *definitions[i];
    cell.SetRight(definition.Right());
    // The cell gets a frozen copy and not the pending definition, which can still be changed by
    // later input.
    cell.SetProperties(reader.FreezeCellDefinition(i, definition));
  }
}

// True if the row is not in its table yet but has a finished cell or a current cell with content.
bool TableRowController::IsCurrentRowNotComplete() const {
  const std::vector<TableRow*>& rows = current_row_->Table().Rows();
  if (std::find(rows.begin(), rows.end(), current_row_) != rows.end()) return false;
  return !(current_row_->Cells().empty() && !cell_controller_.IsCurrentCellNotComplete());
}

bool TableRowController::IsCurrentRowValid() const {
  const std::vector<TableRow*>& rows = current_row_->Table().Rows();
  return std::find(rows.begin(), rows.end(), current_row_) != rows.end() &&
         !current_row_->Cells().empty();
}

// Resumes the last row of the current table, which is how an outer row continues after its nested
// table. An empty table gets a new row instead.
void TableRowController::AssignLastRowAsCurrent() {
  std::vector<TableRow*>& rows = table_controller_->CurrentTable()->Rows();
  if (rows.empty()) {
    StartNewRow();
    return;
  }
  current_row_ = rows.back();
  cell_controller_.AssignLastCellAsCurrent();
}

void TableRowController::Reset() {
  current_row_ = nullptr;
  cell_controller_.Reset();
}

TableController::TableController(TableReader& reader) : reader_(&reader), row_controller_(*this) {}

void TableController::StartNewTable() {
  // The parent must be read before StartNewRow below replaces the current cell. Without a current
  // table the new one is outermost, whatever cell the controller still holds.
  TableCell* parent = row_controller_.CellController().CurrentCell();
  if (!current_table_) parent = nullptr;
  current_table_ = &reader_->NewTable(parent);
  if (parent) reader_->ParentCellMap()[parent].push_back(current_table_);
  reader_->Tables().push_back(current_table_);
  row_controller_.StartNewRow();
}

void TableController::ChangeTable(int32_t nesting_level) {
  const int32_t delta = nesting_level - current_table_->NestingLevel();
  if (delta > 0) {
    PushNestedTables(delta);
  } else if (delta < 0) {
    PopParentTable(delta);
  } else {
    FinishTable();
    StartNewTable();
  }
}

// Adds the cell to its row, then the row to its table. PushNestedTables needs this because
// AssignLastRowAsCurrent later finds the interrupted row and cell as the last entries of those
// lists.
void TableController::FinishTable() {
  row_controller_.CellController().FinishCell();
  row_controller_.AddCurrentRowToTable();
}

// Opens one table per level, each inside the current cell of the one before. Going from level 1 to
// 3 runs twice: a level 2 table in the outer cell, then a level 3 table in the first cell of that
// one.
void TableController::PushNestedTables(int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    FinishTable();
    auto state = std::make_unique<TableState>(reader_->SavePending());
    state->table = current_table_;
    reader_->TableStack().push_back(std::move(state));
    StartNewTable();
  }
}

// Takes a negative delta and restores just the last state popped. From level 3 to 1 the delta is
// -2: the level 2 state is popped and dropped, and the level 1 state becomes current again.
void TableController::PopParentTable(int32_t delta) {
  std::vector<std::unique_ptr<TableState>>& stack = reader_->TableStack();
  std::unique_ptr<TableState> last;
  // A paragraph with level 0 can ask for more levels than were saved: from level 2 the delta is
  // -2, but the stack holds one state. The empty check then stops at the outermost table.
  for (int32_t i = 0; i < -delta && !stack.empty(); ++i) {
    last = std::move(stack.back());
    stack.pop_back();
  }
  // Nothing was saved, as when level 0 is asked for at level 1, so the current table simply goes
  // on.
  if (!last) return;
  current_table_ = last->table;
  reader_->RestorePending(*last);
  // This reads the rows of the current table, so it has to follow the assignment above.
  row_controller_.AssignLastRowAsCurrent();
}

void TableController::Reset() {
  current_table_ = nullptr;
  row_controller_.Reset();
}

// ---------------------------------------------------------------------------------------------
// States

rtf::Importer& TableReaderStateBase::Importer() const { return reader_->Importer(); }

TableController& TableReaderStateBase::GetTableController() const {
  return reader_->GetTableController();
}

namespace {

// Building the new state already starts a table, so the caller can pass its event straight on to
// the returned state.
TableManagerTableReaderState& SwitchToTable(TableReader& reader) {
  auto state = std::make_unique<TableManagerTableReaderState>(reader);
  TableManagerTableReaderState& result = *state;
  reader.ChangeState(std::move(state));
  return result;
}

}  // namespace

void NoTableTableReaderState::OnStartNestedTableProperties() { Importer::ThrowInvalidRtfFile(); }
void NoTableTableReaderState::OnEndRow() { Importer::ThrowInvalidRtfFile(); }
void NoTableTableReaderState::OnEndNestedRow() { Importer::ThrowInvalidRtfFile(); }

void NoTableTableReaderState::OnEndParagraph(const ParagraphFormattingInfo& info) {
  if (info.InTableParagraph()) SwitchToTable(Reader()).OnEndParagraph(info);
}

void NoTableTableReaderState::OnEndCell() { SwitchToTable(Reader()).OnEndCell(); }
void NoTableTableReaderState::OnEndNestedCell() { SwitchToTable(Reader()).OnEndNestedCell(); }

TableManagerTableReaderState::TableManagerTableReaderState(TableReader& reader)
    : TableReaderStateBase(reader) {
  reader.GetTableController().StartNewTable();
}

void TableManagerTableReaderState::OnEndParagraph(const ParagraphFormattingInfo& info) {
  TableRowController& rows = GetTableController().RowController();
  // A paragraph not marked as in a table still belongs to it while the row is open. That includes
  // a row already listed in the table that has fewer cells than definitions, for instance 2 of 3.
  const bool incomplete =
      rows.IsCurrentRowNotComplete() ||
      (rows.IsCurrentRowValid() &&
       rows.CurrentRow()->Cells().size() < Reader().CellPropertiesCollection().size());
  if (info.InTableParagraph() || info.NestingLevel() > 0 || incomplete) {
    ProcessParagraph(info.NestingLevel());
    return;
  }
  // The clean-up needs the current table, which ResetState clears.
  RemoveEmptyTrailingRows();
  Reader().ResetState();
}

void TableManagerTableReaderState::ProcessParagraph(int32_t nesting_level) {
  TableController& controller = GetTableController();
  // The level is adjusted first, so that the paragraph index goes to a cell of the right table.
  if (nesting_level != controller.CurrentTable()->NestingLevel())
    controller.ChangeTable(nesting_level);
  controller.RowController().CellController().SetParagraphIndex(
      Importer().Position().ParagraphIndex());
}

// A plain cell end belongs to level 1, so nested tables that are still open are left first.
void TableManagerTableReaderState::OnEndCell() { EndCell(1); }

void TableManagerTableReaderState::OnEndNestedCell() {
  EndCell(Importer().Position().ParagraphFormattingInfo().NestingLevel());
}

// The paragraph that ends the cell is recorded before the cell joins its row. A fresh cell is
// started at once, and StartNewRow may reuse it if the row ends here.
void TableManagerTableReaderState::EndCell(int32_t nesting_level) {
  ProcessParagraph(nesting_level);
  TableCellController& cells = GetTableController().RowController().CellController();
  cells.FinishCell();
  cells.StartNewCell();
}

void TableManagerTableReaderState::OnEndRow() {
  if (GetTableController().CurrentTable()->NestingLevel() > 1) Importer::ThrowInvalidRtfFile();
  EndRow();
}

void TableManagerTableReaderState::OnEndNestedRow() {
  if (GetTableController().CurrentTable()->NestingLevel() == 1) Importer::ThrowInvalidRtfFile();
  EndRow();
}

void TableManagerTableReaderState::EndRow() {
  TableRowController& rows = GetTableController().RowController();
  rows.FinishRow();
  rows.StartNewRow();
}

// Row defaults outside a nested property group describe an outermost row, so open nested tables
// are left.
void TableManagerTableReaderState::OnTableRowDefaults() {
  if (Reader().IsNestedTablePropertiesReading()) return;
  TableController& controller = GetTableController();
  if (controller.CurrentTable() && controller.CurrentTable()->NestingLevel() > 1)
    controller.ChangeTable(1);
}

void TableManagerTableReaderState::RemoveEmptyTrailingRows() {
  rtf::Table& table = *GetTableController().CurrentTable();
  while (!table.Rows().empty() && table.Rows().back()->Cells().empty()) table.Rows().pop_back();
  // A table that lost all its rows is taken off the list for conversion. The record itself stays
  // owned by the reader.
  if (!table.Rows().empty()) return;
  TableCollection& tables = Reader().Tables();
  tables.erase(std::remove(tables.begin(), tables.end(), &table), tables.end());
}

// ---------------------------------------------------------------------------------------------
// The reader

TableReader::TableReader(rtf::Importer& importer, qw::PieceTable& piece_table)
    : importer_(&importer),
      piece_table_(&piece_table),
      state_(std::make_unique<NoTableTableReaderState>(*this)),
      table_controller_(*this) {
  // This creates the definition collection, which OnCellxProperty dereferences without a check.
  ResetPendingProperties();
}

TableReader::~TableReader() = default;

// Records are held through unique_ptr, so their addresses stay valid while the owning vectors
// grow. The raw pointers between tables, rows and cells depend on that.
Table& TableReader::NewTable(TableCell* parent_cell) {
  owned_tables_.push_back(std::make_unique<rtf::Table>(*piece_table_, parent_cell));
  return *owned_tables_.back();
}

TableRow& TableReader::NewRow(rtf::Table& table) {
  owned_rows_.push_back(std::make_unique<TableRow>(table, *piece_table_));
  return *owned_rows_.back();
}

TableCell& TableReader::NewCell(TableRow& row) {
  // New cells share one placeholder definition until AssignCellProperties gives them a real one.
  if (!no_definition_) no_definition_ = std::make_shared<TableCellProperties>(*piece_table_);
  owned_cells_.push_back(std::make_unique<TableCell>(row, no_definition_));
  return *owned_cells_.back();
}

namespace {

// Whether two definitions give a cell the same properties: equal values share a cache index.
bool AreSameDefinitions(const TableCellProperties& a, const TableCellProperties& b) {
  const TableCellBorders& x = a.Borders();
  const TableCellBorders& y = b.Borders();
  return a.Right() == b.Right() && a.HorizontalMerging() == b.HorizontalMerging() &&
         a.Index() == b.Index() && a.PreferredWidth().Index() == b.PreferredWidth().Index() &&
         a.CellMargins().AreSame(b.CellMargins()) &&
         a.GeneralSettings().Index() == b.GeneralSettings().Index() &&
         x.TopBorder().Index() == y.TopBorder().Index() &&
         x.LeftBorder().Index() == y.LeftBorder().Index() &&
         x.RightBorder().Index() == y.RightBorder().Index() &&
         x.BottomBorder().Index() == y.BottomBorder().Index() &&
         x.InsideHorizontalBorder().Index() == y.InsideHorizontalBorder().Index() &&
         x.InsideVerticalBorder().Index() == y.InsideVerticalBorder().Index() &&
         x.TopLeftDiagonalBorder().Index() == y.TopLeftDiagonalBorder().Index() &&
         x.TopRightDiagonalBorder().Index() == y.TopRightDiagonalBorder().Index();
}

}  // namespace

// Keeps the latest frozen copy for each column, so that consecutive rows with equal definitions
// share it. For rows defined A, A, B, A in one column, three copies are made: one for the first
// two rows, then one each for B and the last A. Replacing a slot leaves earlier cells untouched,
// since they hold their own shared pointer.
std::shared_ptr<const TableCellProperties> TableReader::FreezeCellDefinition(
    size_t column, const TableCellProperties& definition) {
  if (frozen_definitions_.size() <= column) frozen_definitions_.resize(column + 1);
  std::shared_ptr<const TableCellProperties>& frozen = frozen_definitions_[column];
  if (frozen && AreSameDefinitions(*frozen, definition)) return frozen;
  auto copy = std::make_shared<TableCellProperties>(*piece_table_);
  copy->CopyFrom(definition);
  copy->SetRight(definition.Right());
  copy->SetHorizontalMerging(definition.HorizontalMerging());
  frozen = std::move(copy);
  return frozen;
}

void TableReader::CreateCellProperties() {
  cell_properties_ = std::make_shared<TableCellProperties>(*piece_table_);
}

TableProperties& TableReader::GetTableProperties() {
  if (!table_properties_) table_properties_ = std::make_shared<TableProperties>(*piece_table_);
  return *table_properties_;
}

TableRowProperties& TableReader::RowProperties() {
  if (!row_properties_) row_properties_ = std::make_shared<TableRowProperties>(*piece_table_);
  return *row_properties_;
}

// The border is a raw pointer, so the pending objects current at this moment are held along with
// it. They stay alive even if the pending set is replaced while the border is in use.
void TableReader::SetProcessedBorder(BorderBase* border) {
  processed_border_ = border;
  processed_border_owners_.table = border ? table_properties_ : nullptr;
  processed_border_owners_.row = border ? row_properties_ : nullptr;
  processed_border_owners_.cell = border ? cell_properties_ : nullptr;
}

TableCellProperties& TableReader::CellProperties() {
  if (!cell_properties_) CreateCellProperties();
  return *cell_properties_;
}

// Shares the pending objects instead of copying them. The two calls below create missing ones, so
// the saved table and row properties are not null. The table pointer is left to the caller.
TableState TableReader::SavePending() {
  GetTableProperties();
  RowProperties();
  TableState state;
  state.table_properties = table_properties_;
  state.row_properties = row_properties_;
  state.cell_properties_collection = cell_properties_collection_;
  return state;
}

void TableReader::RestorePending(const TableState& state) {
  table_properties_ = state.table_properties;
  row_properties_ = state.row_properties;
  cell_properties_collection_ = state.cell_properties_collection;
  if (cell_properties_collection_->empty())
    CreateCellProperties();
  else
    cell_properties_ = cell_properties_collection_->back();
}

// Replaces the pending objects instead of clearing them, so sets saved on the stack keep their
// contents.
void TableReader::ResetPendingProperties() {
  table_properties_ = nullptr;
  row_properties_ = nullptr;
  cell_properties_collection_ = std::make_shared<CellDefinitions>();
  cell_properties_ = nullptr;
  SetProcessedBorder(nullptr);
}

void TableReader::ChangeState(std::unique_ptr<TableReaderStateBase> state) {
  // The old state may be the caller: it is kept until the reader goes.
  retired_states_.push_back(std::move(state_));
  state_ = std::move(state);
}

void TableReader::ResetState() {
  ChangeState(std::make_unique<NoTableTableReaderState>(*this));
  table_controller_.Reset();
}

void TableReader::OnEndParagraph() {
  state_->OnEndParagraph(importer_->Position().ParagraphFormattingInfo());
}

void TableReader::OnEndNestedRow() {
  is_nested_table_properties_reading_ = false;
  // The nested properties were read while the current table was still at level 1, so there is no
  // nested row to end. The outer pending set is put back, and the state is not told because it
  // would reject the event at that level.
  if (stray_nested_definition_) {
    std::shared_ptr<TableCellProperties> pending_cell = std::move(stray_cell_properties_);
    RestorePending(*stray_nested_definition_);
    // RestorePending picks the last listed definition or a new one, so the definition that was in
    // progress has to be put back afterwards.
    cell_properties_ = std::move(pending_cell);
    stray_nested_definition_.reset();
    return;
  }
  state_->OnEndNestedRow();
}

void TableReader::OnStartNestedTableProperties() {
  is_nested_table_properties_reading_ = true;
  state_->OnStartNestedTableProperties();
  const rtf::Table* table = table_controller_.CurrentTable();
  // The first saved set is kept if another such group starts before the nested row end.
  if (table && table->NestingLevel() == 1 && !stray_nested_definition_) {
    stray_nested_definition_ = SavePending();
    stray_cell_properties_ = cell_properties_;
  }
}

void TableReader::OnTableRowDefaults() {
  // The state goes first because leaving a nested table restores the outer pending set. Resetting
  // before that would let the old definitions come back.
  state_->OnTableRowDefaults();
  ResetPendingProperties();
}

void TableReader::OnCellxProperty(int32_t value) {
  CellProperties().SetRight(value);
  CellDefinitions& definitions = *cell_properties_collection_;
  // After RestorePending the current definition may already be the last entry. Its right edge is
  // then updated in place, without a second entry.
  if (definitions.empty() || definitions.back() != cell_properties_)
    definitions.push_back(cell_properties_);
  // The next cell needs an object of its own, because the collection now shares this one.
  CreateCellProperties();
  SetProcessedBorder(nullptr);
}

// Closes the gap left by a block of paragraphs. With first 3 and count 2, last is 4, so a cell
// spanning 5 to 7 becomes 3 to 5, while indexes up to 4 stay as they are.
void TableReader::ShiftParagraphIndexes(int32_t first, int32_t count) {
  const int32_t last = first + count - 1;
  for (const auto& cell : owned_cells_) {
    if (cell->IsEmpty()) continue;
    if (cell->StartParagraphIndex() > last)
      cell->SetStartParagraphIndex(cell->StartParagraphIndex() - count);
    if (cell->EndParagraphIndex() > last)
      cell->SetEndParagraphIndex(cell->EndParagraphIndex() - count);
  }
}

void TableReader::InsertTables() {
  if (!tables_.empty() && importer_->SimpleModel().DocumentCapabilities().TablesAllowed()) {
    TableConverter converter(*this);
    converter.ConvertTables(tables_, importer_->Options().CopySingleCellAsText());
  }
  // The list is emptied even if nothing was converted, so a second call does not insert the same
  // tables again.
  tables_.clear();
}

}  // namespace qw::rtf
