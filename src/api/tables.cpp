/*
 * Turns calls on API tables, rows and cells into reads and undoable changes of the document model.
 * A NativeTable points at a model table, while a row or cell object holds its index and looks the
 * model object up on use through ModelCell, ModelRow and ModelTable, which raise once something
 * has gone. Changes run inside InUndoStep, opened after those checks, so a call on a deleted
 * object leaves no undo step. NativeTableCollection keeps the API objects of a story's tables in
 * step with the model: it hears of removals through a handler and catches up with additions on the
 * next read.
 */
#include "api/tables.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "api/api_errors.h"
#include "api/model_update.h"
#include "api/native_document.h"
#include "api/native_sub_document.h"
#include "api/styles.h"
#include "api/table_borders.h"
#include "base/exception.h"
#include "base/finally.h"
#include "model/core/history.h"
#include "model/document/piece_table.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_options.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/table_row_properties.h"
#include "model/formatting/unit_properties.h"
#include "model/story/simple_document_model.h"
#include "model/table_editing/table_command_operations.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_styles.h"

namespace qw {
namespace {

constexpr std::u16string_view kDeletedTable = u"Error: using deleted table";
constexpr std::u16string_view kDeletedRow = u"Error: using deleted table row";
constexpr std::u16string_view kDeletedCell = u"Error: using deleted table cell";

using Options = TablePropertiesOptions;

// The grid of a table the API changes is laid out on its section's page: no owner of a document
// server lays it out otherwise.
constexpr IInnerRichEditDocumentServerOwner* kNoGridOwner = nullptr;

// A width read as a fixed length: 0 unless it is in model units.
float FixedValue(const NativeSubDocument& document, const WidthUnit& width) {
  return width.Type() == WidthUnitType::ModelUnits ? document.ModelUnitsToUnits(width.Value()) : 0;
}
// The type is written along with the value, so a width of another type becomes a fixed length
// here; left in its old type it would read back as 0 through FixedValue.
void SetFixedValue(const NativeSubDocument& document, WidthUnit& width, float value) {
  width.SetType(WidthUnitType::ModelUnits);
  width.SetValue(document.UnitsToModelUnits(value));
}
// A width read in its own type: converted only when it is in model units.
float TypedValue(const NativeSubDocument& document, const WidthUnit& width) {
  return width.Type() == WidthUnitType::ModelUnits ? document.ModelUnitsToUnits(width.Value())
                                                   : static_cast<float>(width.Value());
}
// Keeps the type and interprets the value by it: a width not in model units takes the bare number,
// rounded by std::lrint, which under the default rounding mode sends 2.5 to 2 and 3.5 to 4. When
// type and value both change, the type must therefore be set first.
void SetTypedValue(const NativeSubDocument& document, WidthUnit& width, float value) {
  width.SetValue(width.Type() == WidthUnitType::ModelUnits
                     ? document.UnitsToModelUnits(value)
                     : static_cast<int32_t>(std::lrint(static_cast<double>(value))));
}

// The side is given as one mask bit, used here merely as a name. A value other than the left,
// right and top bits selects the bottom margin, with no check.
MarginUnitBase& MarginOf(CellMargins& margins, int32_t side) {
  switch (side) {
    case Options::kMaskUseLeftMargin:
      return margins.Left();
    case Options::kMaskUseRightMargin:
      return margins.Right();
    case Options::kMaskUseTopMargin:
      return margins.Top();
    default:
      return margins.Bottom();
  }
}
const MarginUnitBase& MarginOf(const CellMargins& margins, int32_t side) {
  return MarginOf(const_cast<CellMargins&>(margins), side);
}

// From the start of the first paragraph to the end of the last, with or without its mark.
DocumentRangePtr ParagraphSpan(NativeSubDocument& document, int32_t first, int32_t last,
                               bool with_mark) {
  // A single paragraph with LogPosition 10 and EndLogPosition 14 gives 10 to 14 without the mark
  // and 10 to 15 with it. Over several paragraphs only the last one's mark is in question; the
  // marks between them are always taken in.
  qw::PieceTable& story = document.PieceTable();
  const int32_t start = story.Paragraphs()[first]->LogPosition();
  const int32_t end = story.Paragraphs()[last]->EndLogPosition() + (with_mark ? 1 : 0);
  return std::make_shared<NativeDocumentRange>(
      document.shared_from_this(), DocumentModelPosition::FromLogPosition(&story, start),
      DocumentModelPosition::FromLogPosition(&story, end));
}

class NativeTableRowCollection final : public IRichEditTableRowCollection {
 public:
  // Holds nothing but the table, so each call sees the model as it is now, and a collection kept
  // by the caller raises once the table is gone.
  explicit NativeTableRowCollection(std::shared_ptr<NativeTable> table)
      : table_(std::move(table)) {}
  int32_t Count() const override { return table_->ModelTable().Rows().Count(); }
  TableRowPtr GetItem(int32_t index) const override {
    // An index out of range raises here, whereas InsertBefore, InsertAfter and Delete answer it
    // with null or do nothing.
    if (index < 0 || index >= Count()) ThrowArgumentOutOfRange();
    return table_->RowAt(index);
  }
  TableRowPtr First() const override { return Count() == 0 ? nullptr : GetItem(0); }
  TableRowPtr Last() const override { return Count() == 0 ? nullptr : GetItem(Count() - 1); }
  TableRowPtr Append() override {
    if (Count() == 0) return nullptr;
    qw::Table& table = table_->ModelTable();
    InUndoStep(table_->Document(), [&] {
      InsertTableRowBelow(table_->Document().PieceTable(), *table.LastRow(), false);
    });
    return Last();
  }
  TableRowPtr InsertBefore(int32_t index) override {
    if (index < 0 || index >= Count()) return nullptr;
    TableRow& row = *table_->ModelTable().Rows().GetItem(index);
    InUndoStep(table_->Document(),
               [&] { InsertTableRowAbove(table_->Document().PieceTable(), row, false); });
    // The new row now stands at index and the old one at index + 1. Row objects stand for an
    // index, so an object obtained earlier for this index now reaches the new row as well.
    return GetItem(index);
  }
  TableRowPtr InsertAfter(int32_t index) override {
    if (index < 0 || index >= Count()) return nullptr;
    TableRow& row = *table_->ModelTable().Rows().GetItem(index);
    InUndoStep(table_->Document(),
               [&] { InsertTableRowBelow(table_->Document().PieceTable(), row, false); });
    return GetItem(index + 1);
  }
  void Delete(int32_t index) override {
    if (index < 0 || index >= Count()) return;
    qw::Table& table = table_->ModelTable();
    NativeSubDocument& document = table_->Document();
    InUndoStep(document, [&] {
      // Removing the only row removes the whole table, so no table without rows is left behind.
      // The early return matters: after the deletion the table reference must not be used again.
      if (table.Rows().Count() == 1) {
        DeleteTableWithContent(document.PieceTable(), table);
        return;
      }
      DeleteTableRowWithContent(document.PieceTable(), *table.Rows().GetItem(index));
      // Runs after the deletion and inside the same undo step, so that one undo brings back the
      // row and the spans together.
      table.NormalizeCellColumnSpans();
    });
  }

 private:
  std::shared_ptr<NativeTable> table_;
};

class NativeTableCellCollection final : public IRichEditTableCellCollection {
 public:
  explicit NativeTableCellCollection(std::shared_ptr<NativeTableRow> row) : row_(std::move(row)) {}
  int32_t Count() const override { return row_->ModelRow().CellCount(); }
  TableCellPtr GetItem(int32_t index) const override {
    if (index < 0 || index >= Count()) ThrowArgumentOutOfRange();
    return row_->CellAt(index);
  }
  TableCellPtr First() const override { return Count() == 0 ? nullptr : GetItem(0); }
  TableCellPtr Last() const override { return Count() == 0 ? nullptr : GetItem(Count() - 1); }
  TableCellPtr Append() override {
    if (Count() == 0) return nullptr;
    TableCell& pattern = *row_->ModelRow().LastCell();
    NativeSubDocument& document = row_->OwnerTable().Document();
    InUndoStep(document, [&] { InsertColumnToTheRight(document.PieceTable(), pattern, false); });
    return Last();
  }
  TableCellPtr InsertBefore(int32_t index) override {
    if (index < 0 || index >= Count()) return nullptr;
    TableCell& pattern = *row_->ModelRow().GetCell(index);
    NativeSubDocument& document = row_->OwnerTable().Document();
    InUndoStep(document, [&] { InsertColumnToTheLeft(document.PieceTable(), pattern, false); });
    // The index of the pattern cell now belongs to the cell inserted to its left; InsertAfter, in
    // contrast, reads index + 1.
    return GetItem(index);
  }
  TableCellPtr InsertAfter(int32_t index) override {
    if (index < 0 || index >= Count()) return nullptr;
    TableCell& pattern = *row_->ModelRow().GetCell(index);
    NativeSubDocument& document = row_->OwnerTable().Document();
    InUndoStep(document, [&] { InsertColumnToTheRight(document.PieceTable(), pattern, false); });
    return GetItem(index + 1);
  }
  void Delete(int32_t index) override {
    if (index < 0 || index >= Count()) return;
    TableCell& cell = *row_->ModelRow().GetCell(index);
    NativeSubDocument& document = row_->OwnerTable().Document();
    InUndoStep(document,
               [&] { DeleteTableCellWithContent(document.PieceTable(), cell, kNoGridOwner); });
  }

 private:
  std::shared_ptr<NativeTableRow> row_;
};

class NativeReadOnlyTableCollection final : public IRichEditReadOnlyTableCollection {
 public:
  // The items are fixed at construction: tables added later do not show up, and one deleted since
  // still counts but raises when it is used.
  NativeReadOnlyTableCollection(std::shared_ptr<NativeSubDocument> document,
                                std::vector<TablePtr> items)
      : document_(std::move(document)), items_(std::move(items)) {}
  int32_t Count() const override { return static_cast<int32_t>(items_.size()); }
  TablePtr GetItem(int32_t index) const override {
    if (index < 0 || index >= Count()) ThrowArgumentOutOfRange();
    return items_[static_cast<size_t>(index)];
  }
  std::shared_ptr<IRichEditReadOnlyTableCollection> Get(
      const DocumentRangePtr& range) const override;
  TableCellPtr GetTableCell(const DocumentPositionPtr& position) const override;

 private:
  std::shared_ptr<NativeSubDocument> document_;
  std::vector<TablePtr> items_;
};

// New objects over the tables whose paragraphs lie inside the range's paragraphs.
std::shared_ptr<IRichEditReadOnlyTableCollection> TablesInRange(NativeSubDocument& document,
                                                                const DocumentRangePtr& range) {
  document.CheckValid();
  if (!range) ThrowInvalidOperationException(kOtherDocumentMessage);
  document.CheckDocumentRange(*range);
  const auto& native = NativeSubDocument::AsNativeRange(*range);
  qw::PieceTable& story = document.PieceTable();
  const auto paragraph_of = [&](const DocumentPositionPtr& position) {
    return DocumentModelPosition::FromLogPosition(&story, position->ToInt()).ParagraphIndex();
  };
  const int32_t first = paragraph_of(native.NormalizedStart());
  const int32_t last = paragraph_of(native.NormalizedEnd());
  const TableCollection& tables = TablesOf(story);
  std::vector<TablePtr> found;
  for (int32_t i = 0; i < tables.Count(); ++i) {
    qw::Table& table = *tables.GetTable(i);
    // Both ends must lie inside: for a range over paragraphs 3 to 8, a table over 4 to 8 is found
    // and one over 2 to 5 is not. The objects pushed here are distinct from those
    // NativeTableCollection hands out for the same tables.
    if (table.StartParagraphIndex() >= first && table.EndParagraphIndex() <= last)
      found.push_back(std::make_shared<NativeTable>(document.shared_from_this(), table));
  }
  return std::make_shared<NativeReadOnlyTableCollection>(document.shared_from_this(),
                                                         std::move(found));
}

// The cell of the paragraph at the position, through the story's own collection.
TableCellPtr CellAtPosition(NativeSubDocument& document, const DocumentPositionPtr& position) {
  document.CheckValid();
  if (!position) ThrowInvalidOperationException(kOtherDocumentMessage);
  document.CheckDocumentPosition(*position);
  qw::PieceTable& story = document.PieceTable();
  const int32_t at = document.NormalizeLogPosition(position->ToInt());
  const int32_t paragraph = DocumentModelPosition::FromLogPosition(&story, at).ParagraphIndex();
  TableCell* cell = AsTableCell(GetStoryTables(story).GetCell(paragraph));
  // No cell at this position is a normal answer, not an error: for text outside a table the result
  // is null.
  if (cell == nullptr) return nullptr;
  // Takes the table object from the document's own collection, so repeated calls share it, and its
  // row and cell objects too while these are held.
  auto tables = std::dynamic_pointer_cast<NativeTableCollection>(document.Tables());
  return tables->Wrapper(*cell->Table())->Cell(cell->RowIndex(), cell->IndexInRow());
}

std::shared_ptr<IRichEditReadOnlyTableCollection> NativeReadOnlyTableCollection::Get(
    const DocumentRangePtr& range) const {
  return TablesInRange(*document_, range);
}

TableCellPtr NativeReadOnlyTableCollection::GetTableCell(
    const DocumentPositionPtr& position) const {
  return CellAtPosition(*document_, position);
}

}  // namespace

// --- the table ---

NativeTable::~NativeTable() {
  // A batch left open by its caller is closed rather than leaving the model inside an update.
  if (update_count_ > 0) {
    if (const std::shared_ptr<NativeSubDocument> document = document_.lock();
        document && document->IsValid()) {
      // Closes in the reverse order of BeginUpdate, the transaction inside the update. However
      // deep the nesting count is, BeginUpdate opened only one of each, so one close is enough.
      // With the document gone there is nothing left to close.
      document->SimpleModel().History().EndTransaction();
      document->SimpleModel().EndUpdate();
    }
  }
}

NativeSubDocument& NativeTable::Document() const {
  const std::shared_ptr<NativeSubDocument> document = document_.lock();
  // The table holds its document weakly, and the lock taken here ends on return. The reference is
  // meant for the current call only; what keeps the document alive is another owner.
  if (!document || !document->IsValid()) ThrowInvalidOperationException(kDeletedTable);
  return *document;
}

qw::Table& NativeTable::ModelTable() const {
  if (!is_valid_) ThrowInvalidOperationException(kDeletedTable);
  // Invalidate reaches only the objects the story's collection holds; those made by Get are not
  // among them, so the model's own table list is asked as well.
  if (TablesOf(Document().PieceTable()).IndexOf(table_) < 0)
    ThrowInvalidOperationException(kDeletedTable);
  return *table_;
}

void NativeTable::Validate() const { ModelTable(); }

template <typename F>
void NativeTable::Change(F&& change) {
  // Resolved before the undo step opens, so a deleted table raises without leaving an empty step.
  qw::Table& table = ModelTable();
  InUndoStep(Document(), [&] { change(table); });
}

// A wrapper that went invalid stays so; a row that came to its index since gets a new one.
std::shared_ptr<NativeTableRow> NativeTable::RowAt(int32_t index) {
  // The cache holds weak pointers, so repeated reads give the same object only while someone keeps
  // it, and the table does not keep its rows' objects alive.
  std::shared_ptr<NativeTableRow> row = rows_[index].lock();
  if (!row || !row->IsValid()) {
    row = std::make_shared<NativeTableRow>(shared_from_this(), index);
    rows_[index] = row;
  }
  return row;
}

std::shared_ptr<IRichEditTableBorders> NativeTable::Borders() {
  ModelTable();
  // Held weakly, as the borders object is given a shared pointer to this table; two strong
  // pointers could keep each other alive.
  std::shared_ptr<IRichEditTableBorders> borders = borders_.lock();
  if (!borders) {
    borders = std::make_shared<NativeTableBorders>(shared_from_this());
    borders_ = borders;
  }
  return borders;
}

std::shared_ptr<IRichEditTableStyle> NativeTable::Style() const {
  const qw::Table& table = ModelTable();
  NativeSubDocument& document = Document();
  NativeDocument* main = document.MainDocument();
  if (main == nullptr) ThrowInvalidOperationException(kNotValidMessage);
  TableStyleCollection& styles = TableStylesOf(document.DocumentModel());
  const int32_t index = table.StyleIndex();
  if (index < 0 || index >= styles.Count()) return nullptr;
  return GetNativeTableStyle(*main, styles.GetItem(index));
}

void NativeTable::SetStyle(const std::shared_ptr<IRichEditTableStyle>& value) {
  qw::Table& table = ModelTable();
  NativeSubDocument& document = Document();
  // Without a value the table takes the document's default table style: the model keeps every
  // table on a style.
  int32_t index = 0;
  // Finding the style's index, which may raise, comes before the undo step, so that a refused
  // style leaves no step behind.
  if (value) {
    NativeDocument* main = document.MainDocument();
    if (main == nullptr) ThrowInvalidOperationException(kNotValidMessage);
    // A style of another document or one never added is refused here.
    TableStyle& style = GetInnerTableStyle(*main, value);
    index = TableStylesOf(document.DocumentModel()).IndexOf(&style);
  }
  InUndoStep(document, [&] { table.SetStyleIndex(index); });
}

std::shared_ptr<IRichEditTableRowCollection> NativeTable::Rows() {
  // Checks only; the collection made below is new on each call, but its row objects come from the
  // table's cache and so stay the same while held.
  ModelTable();
  return std::make_shared<NativeTableRowCollection>(shared_from_this());
}

TableRowPtr NativeTable::FirstRow() { return Rows()->First(); }
TableRowPtr NativeTable::LastRow() { return Rows()->Last(); }
TableCellPtr NativeTable::GetItem(int32_t row_index, int32_t cell_index) {
  // Raises for a row or cell index out of range, while FirstRow and LastRow give null for a table
  // without rows.
  return Rows()->GetItem(row_index)->GetItem(cell_index);
}
TableCellPtr NativeTable::Cell(int32_t row_index, int32_t cell_index) {
  return GetItem(row_index, cell_index);
}

float NativeTable::Padding(int32_t mask) const {
  const qw::Table& table = ModelTable();
  // The mask is used twice: to find the properties object that supplies this side's value, and to
  // pick the margin in it. The left and right paddings may thus come from different sources.
  return FixedValue(Document(), MarginOf(table.GetTablePropertiesSource(mask).CellMargins(), mask));
}
void NativeTable::SetPadding(int32_t side, float value) {
  Change([&](qw::Table& table) {
    // Writes go to the table's own properties, whatever source the value was read from.
    SetFixedValue(Document(), MarginOf(table.TableProperties().CellMargins(), side), value);
  });
}
float NativeTable::LeftPadding() const { return Padding(Options::kMaskUseLeftMargin); }
float NativeTable::RightPadding() const { return Padding(Options::kMaskUseRightMargin); }
float NativeTable::TopPadding() const { return Padding(Options::kMaskUseTopMargin); }
float NativeTable::BottomPadding() const { return Padding(Options::kMaskUseBottomMargin); }
void NativeTable::SetLeftPadding(float value) { SetPadding(Options::kMaskUseLeftMargin, value); }
void NativeTable::SetRightPadding(float value) { SetPadding(Options::kMaskUseRightMargin, value); }
void NativeTable::SetTopPadding(float value) { SetPadding(Options::kMaskUseTopMargin, value); }
void NativeTable::SetBottomPadding(float value) {
  SetPadding(Options::kMaskUseBottomMargin, value);
}

float NativeTable::Indent() const {
  const qw::Table& table = ModelTable();
  return FixedValue(Document(),
                    table.GetTablePropertiesSource(Options::kMaskUseTableIndent).TableIndent());
}
void NativeTable::SetIndent(float value) {
  Change([&](qw::Table& table) {
    SetFixedValue(Document(), table.TableProperties().TableIndent(), value);
  });
}

float NativeTable::TableCellSpacing() const {
  return FixedValue(Document(), ModelTable().CellSpacing());
}
void NativeTable::SetTableCellSpacing(float value) {
  Change([&](qw::Table& table) {
    SetFixedValue(Document(), table.TableProperties().CellSpacing(), value);
  });
}

float NativeTable::PreferredWidth() const {
  const qw::Table& table = ModelTable();
  return TypedValue(
      Document(), table.GetTablePropertiesSource(Options::kMaskUsePreferredWidth).PreferredWidth());
}
RichEditWidthType NativeTable::PreferredWidthType() const {
  const qw::Table& table = ModelTable();
  return static_cast<RichEditWidthType>(
      table.GetTablePropertiesSource(Options::kMaskUsePreferredWidth).PreferredWidth().Type());
}
void NativeTable::SetPreferredWidth(float value) {
  Change([&](qw::Table& table) {
    SetTypedValue(Document(), table.TableProperties().PreferredWidth(), value);
  });
}
void NativeTable::SetPreferredWidthType(RichEditWidthType value) {
  Change([&](qw::Table& table) {
    table.TableProperties().PreferredWidth().SetType(static_cast<WidthUnitType>(value));
  });
}
void NativeTable::SetPreferredWidth(float value, RichEditWidthType type) {
  ModelTable();
  InUndoStep(Document(), [&] {
    // The type goes first, because SetPreferredWidth converts the value by the type it finds; the
    // reverse order would store the number by the old type's rule. Both setters open an undo step
    // of their own, and the outer one joins them.
    SetPreferredWidthType(type);
    SetPreferredWidth(value);
  });
}

int32_t NativeTable::NestingLevel() const { return ModelTable().NestedLevel(); }

TableCellPtr NativeTable::ParentCell() const {
  const TableCell* parent = ModelTable().ParentCell();
  if (parent == nullptr) return nullptr;
  auto tables = std::dynamic_pointer_cast<NativeTableCollection>(Document().Tables());
  return tables->Wrapper(*parent->Table())->Cell(parent->RowIndex(), parent->IndexInRow());
}

DocumentRangePtr NativeTable::Range() const {
  const qw::Table& table = ModelTable();
  return ParagraphSpan(Document(), table.StartParagraphIndex(), table.EndParagraphIndex(), true);
}

RichEditTableRowAlignment NativeTable::TableAlignment() const {
  const qw::Table& table = ModelTable();
  return table.GetTablePropertiesSource(Options::kMaskUseTableAlignment).TableAlignment();
}
void NativeTable::SetTableAlignment(RichEditTableRowAlignment value) {
  Change([&](qw::Table& table) { table.TableProperties().SetTableAlignment(value); });
}

AlphaColor NativeTable::TableBackgroundColor() const { return ModelTable().BackgroundColor(); }
void NativeTable::SetTableBackgroundColor(AlphaColor value) {
  qw::Table& table = ModelTable();
  InUndoStep(Document(), [&] {
    // Each cell gets the colour too, so a colour a cell had of its own is overwritten. The cells'
    // setters run within this one undo step.
    table.TableProperties().SetBackgroundColor(value);
    ForEachCell(
        [&](const TableCellPtr& cell, int32_t, int32_t) { cell->SetBackgroundColor(value); });
  });
}

RichEditTableLayoutType NativeTable::TableLayout() const { return ModelTable().TableLayout(); }
void NativeTable::SetTableLayout(RichEditTableLayoutType value) {
  Change([&](qw::Table& table) { table.TableProperties().SetTableLayout(value); });
}
RichEditTableLookTypes NativeTable::TableLook() const { return ModelTable().TableLook(); }
void NativeTable::SetTableLook(RichEditTableLookTypes value) {
  Change([&](qw::Table& table) { table.TableProperties().SetTableLook(value); });
}

void NativeTable::Reset() {
  Change([&](qw::Table& table) { table.TableProperties().ResetAllUse(); });
}
void NativeTable::Reset(uint32_t mask) {
  // The API's bit numbers are translated first; the model would read the raw mask with its own
  // numbering.
  Change([&](qw::Table& table) { table.TableProperties().ResetUse(ApiMaskToModelMask(mask)); });
}

// The batch is one model update and one undo step.
void NativeTable::BeginUpdate() {
  NativeSubDocument& document = Document();
  // Only the outermost call opens anything: two BeginUpdate calls followed by one EndUpdate leave
  // the counter at 1 and the batch open, and the second EndUpdate closes it.
  if (update_count_ == 0) {
    document.SimpleModel().BeginUpdate();
    document.SimpleModel().History().BeginTransaction();
  }
  ++update_count_;
}

void NativeTable::EndBatch() {
  if (update_count_ == 0) return;
  // Counted down before the check below can raise, so the destructor does not close the batch a
  // second time.
  if (--update_count_ > 0) return;
  // The model update closes also when the table has gone meanwhile and the check raises.
  const std::shared_ptr<NativeSubDocument> document = document_.lock();
  const Finally end_update([&] {
    if (!document || !document->IsValid()) return;
    document->SimpleModel().History().EndTransaction();
    document->SimpleModel().EndUpdate();
  });
  Validate();
}

void NativeTable::EndUpdate() { EndBatch(); }
// Keeps the changes made so far: it leaves by the same way as EndUpdate, and nothing is rolled
// back.
void NativeTable::CancelUpdate() { EndBatch(); }

void NativeTable::MergeCells(const TableCellPtr& from, const TableCellPtr& to) {
  // A null pointer fails the cast too, so a missing cell raises the same error as one of another
  // implementation.
  auto* first = dynamic_cast<NativeTableCell*>(from.get());
  auto* last = dynamic_cast<NativeTableCell*>(to.get());
  if (first == nullptr || last == nullptr) ThrowInvalidOperationException(kOtherDocumentMessage);
  qw::Table& table = ModelTable();
  TableCell& first_cell = first->ModelCell();
  TableCell& last_cell = last->ModelCell();
  // Cells of a nested or neighbouring table are refused: both must belong to this very table.
  if (first_cell.Table() != &table || last_cell.Table() != &table)
    ThrowInvalidOperationException(kOtherDocumentMessage);
  NativeSubDocument& document = Document();
  const std::shared_ptr<SelectedCellsCollection> cells =
      SelectedTableCellsCalculator(&document.PieceTable())
          .CalculateSelectedCells(&first_cell, &last_cell, false);
  if (!cells || !cells->IsNotEmpty()) return;
  InUndoStep(document, [&] { qw::MergeCells(document.PieceTable(), *cells); });
}

void NativeTable::ForEachRow(const TableRowProcessor& processor) {
  const auto rows = Rows();
  // The count is taken once. A processor that deletes one row of three runs into an error when
  // index 2 is asked for with two rows left; rows it appends are not visited.
  const int32_t count = rows->Count();
  for (int32_t i = 0; i < count; ++i) processor(rows->GetItem(i), i);
}

void NativeTable::ForEachCell(const TableCellProcessor& processor) {
  const auto rows = Rows();
  const int32_t count = rows->Count();
  for (int32_t i = 0; i < count; ++i) {
    const auto cells = rows->GetItem(i)->Cells();
    const int32_t cell_count = cells->Count();
    for (int32_t j = 0; j < cell_count; ++j) processor(cells->GetItem(j), i, j);
  }
}

// --- the row ---

TableRow& NativeTableRow::ModelRow() const {
  qw::Table& table = table_->ModelTable();
  // Validity goes one way: for an object at index 2, a use while the table has two rows clears it,
  // and it stays cleared when a third row comes back. The guard keeps the comparison from setting
  // it to true again.
  if (is_valid_) is_valid_ = index_ < table.Rows().Count();
  if (!is_valid_) ThrowInvalidOperationException(kDeletedRow);
  return *table.Rows().GetItem(index_);
}

std::shared_ptr<NativeTableCell> NativeTableRow::CellAt(int32_t index) {
  // The cell object holds a shared pointer to its row, which Row returns, so the row keeps its
  // cells weakly; strong pointers both ways would never be freed.
  std::shared_ptr<NativeTableCell> cell = cells_[index].lock();
  if (!cell || !cell->IsValid()) {
    cell = std::make_shared<NativeTableCell>(shared_from_this(), index);
    cells_[index] = cell;
  }
  return cell;
}

std::shared_ptr<IRichEditTableCellCollection> NativeTableRow::Cells() {
  ModelRow();
  return std::make_shared<NativeTableCellCollection>(shared_from_this());
}
TableCellPtr NativeTableRow::FirstCell() { return Cells()->First(); }
TableCellPtr NativeTableRow::LastCell() { return Cells()->Last(); }
TableCellPtr NativeTableRow::GetItem(int32_t cell_index) { return Cells()->GetItem(cell_index); }
int32_t NativeTableRow::GridAfter() const { return ModelRow().GridAfter(); }
int32_t NativeTableRow::GridBefore() const { return ModelRow().GridBefore(); }

float NativeTableRow::Height() const {
  return table_->Document().ModelUnitsToUnits(ModelRow().Properties().Height().Value());
}
RichEditHeightType NativeTableRow::HeightType() const {
  return static_cast<RichEditHeightType>(ModelRow().Height().Type());
}
void NativeTableRow::SetHeight(float value) {
  TableRow& row = ModelRow();
  NativeSubDocument& document = table_->Document();
  const int32_t height = document.UnitsToModelUnits(value);
  InUndoStep(document, [&] { row.Properties().Height().SetValue(height); });
}
void NativeTableRow::SetHeightType(RichEditHeightType value) {
  TableRow& row = ModelRow();
  InUndoStep(table_->Document(),
             [&] { row.Properties().Height().SetType(static_cast<HeightUnitType>(value)); });
}

bool NativeTableRow::IsLast() const { return index_ + 1 == table_->ModelTable().Rows().Count(); }

TableRowPtr NativeTableRow::Next() const {
  ModelRow();
  if (index_ + 1 >= table_->ModelTable().Rows().Count()) return nullptr;
  return table_->RowAt(index_ + 1);
}
TableRowPtr NativeTableRow::Previous() const {
  ModelRow();
  if (index_ == 0) return nullptr;
  return table_->RowAt(index_ - 1);
}

DocumentRangePtr NativeTableRow::Range() const {
  const TableRow& row = ModelRow();
  return ParagraphSpan(table_->Document(), row.StartParagraphIndex(), row.EndParagraphIndex(),
                       true);
}

RichEditTableRowAlignment NativeTableRow::TableRowAlignment() const {
  return ModelRow().TableRowAlignment();
}
void NativeTableRow::SetTableRowAlignment(RichEditTableRowAlignment value) {
  TableRow& row = ModelRow();
  InUndoStep(table_->Document(), [&] { row.Properties().SetTableRowAlignment(value); });
}

void NativeTableRow::Delete() {
  // The collection ignores an index out of range and would delete whichever row now stands at
  // index_, so this check is what makes a stale object raise.
  ModelRow();
  table_->Rows()->Delete(index_);
}

// --- the cell ---

TableCell& NativeTableCell::ModelCell() const {
  // Resolving the row first checks table, row and cell in that order, and the message names the
  // outermost one that is gone.
  TableRow& row = row_->ModelRow();
  if (is_valid_) is_valid_ = index_ < row.CellCount();
  if (!is_valid_) ThrowInvalidOperationException(kDeletedCell);
  return *row.GetCell(index_);
}

NativeSubDocument& NativeTableCell::Document() const { return row_->OwnerTable().Document(); }

std::shared_ptr<IRichEditTableCellBorders> NativeTableCell::Borders() {
  ModelCell();
  std::shared_ptr<IRichEditTableCellBorders> borders = borders_.lock();
  if (!borders) {
    borders = std::make_shared<NativeTableCellBorders>(shared_from_this());
    borders_ = borders;
  }
  return borders;
}

std::shared_ptr<IRichEditTableCellStyle> NativeTableCell::Style() const {
  ModelCell();
  return nullptr;
}

void NativeTableCell::SetStyle(const std::shared_ptr<IRichEditTableCellStyle>& value) {
  TableCell& cell = ModelCell();
  // Style never returns an object, so any object given here is refused; only an empty value goes
  // on to the write.
  if (value) ThrowArgumentExceptionForObjectValue(u"Style", nullptr);
  // The document's default cell style: the model keeps every cell on a style.
  InUndoStep(Document(), [&] { cell.SetStyleIndex(0); });
}

RichEditTableCellVerticalAlignment NativeTableCell::VerticalAlignment() const {
  const TableCell& cell = ModelCell();
  // Read from the properties object the model names as the source of this setting, which need not
  // be the cell's own; the setter writes to the cell's own.
  return ApiVerticalAlignment(
      cell.GetCellPropertiesSource(TableCellPropertiesOptions::kMaskUseVerticalAlignment)
          .VerticalAlignment());
}

void NativeTableCell::SetVerticalAlignment(RichEditTableCellVerticalAlignment value) {
  TableCell& cell = ModelCell();
  InUndoStep(Document(),
             [&] { cell.Properties().SetVerticalAlignment(ModelVerticalAlignment(value)); });
}

AlphaColor NativeTableCell::BackgroundColor() const { return ModelCell().BackgroundColor(); }
void NativeTableCell::SetBackgroundColor(AlphaColor value) {
  TableCell& cell = ModelCell();
  InUndoStep(row_->OwnerTable().Document(), [&] { cell.Properties().SetBackgroundColor(value); });
}

float NativeTableCell::Padding(int32_t side) const {
  const TableCell& cell = ModelCell();
  // The table's margin bits serve as names of the sides here, so that table and cell can share
  // MarginOf; as there, any other value means the bottom.
  const auto margin_side = side == Options::kMaskUseLeftMargin    ? CellMarginSide::Left
                           : side == Options::kMaskUseRightMargin ? CellMarginSide::Right
                           : side == Options::kMaskUseTopMargin   ? CellMarginSide::Top
                                                                  : CellMarginSide::Bottom;
  return FixedValue(row_->OwnerTable().Document(), cell.GetActualMargin(margin_side));
}
void NativeTableCell::SetPadding(int32_t side, float value) {
  TableCell& cell = ModelCell();
  NativeSubDocument& document = row_->OwnerTable().Document();
  InUndoStep(document, [&] {
    SetFixedValue(document, MarginOf(cell.Properties().CellMargins(), side), value);
  });
}
float NativeTableCell::LeftPadding() const { return Padding(Options::kMaskUseLeftMargin); }
float NativeTableCell::RightPadding() const { return Padding(Options::kMaskUseRightMargin); }
float NativeTableCell::TopPadding() const { return Padding(Options::kMaskUseTopMargin); }
float NativeTableCell::BottomPadding() const { return Padding(Options::kMaskUseBottomMargin); }
void NativeTableCell::SetLeftPadding(float value) {
  SetPadding(Options::kMaskUseLeftMargin, value);
}
void NativeTableCell::SetRightPadding(float value) {
  SetPadding(Options::kMaskUseRightMargin, value);
}
void NativeTableCell::SetTopPadding(float value) { SetPadding(Options::kMaskUseTopMargin, value); }
void NativeTableCell::SetBottomPadding(float value) {
  SetPadding(Options::kMaskUseBottomMargin, value);
}

int32_t NativeTableCell::ColumnSpan() const { return ModelCell().ColumnSpan(); }

DocumentRangePtr NativeTableCell::Span(bool with_mark) const {
  const TableCell& cell = ModelCell();
  // For a cell with one paragraph whose LogPosition and EndLogPosition are both 7, ContentRange is
  // the empty span 7 to 7 and Range is 7 to 8.
  return ParagraphSpan(row_->OwnerTable().Document(), cell.StartParagraphIndex(),
                       cell.EndParagraphIndex(), with_mark);
}
DocumentRangePtr NativeTableCell::ContentRange() const { return Span(false); }
DocumentRangePtr NativeTableCell::Range() const { return Span(true); }

TableCellPtr NativeTableCell::Next() const {
  const TableRow& row = row_->ModelRow();
  ModelCell();
  // Stays within the row: the last cell has no next one, even when another row follows.
  if (index_ + 1 >= row.CellCount()) return nullptr;
  return row_->CellAt(index_ + 1);
}
TableCellPtr NativeTableCell::Previous() const {
  ModelCell();
  if (index_ == 0) return nullptr;
  return row_->CellAt(index_ - 1);
}

TableRowPtr NativeTableCell::Row() const {
  ModelCell();
  return row_;
}

float NativeTableCell::PreferredWidth() const {
  // To be read together with PreferredWidthType: the number is a length only for a width in model
  // units and otherwise the stored value as it stands.
  return TypedValue(row_->OwnerTable().Document(), ModelCell().PreferredWidth());
}
RichEditWidthType NativeTableCell::PreferredWidthType() const {
  return static_cast<RichEditWidthType>(ModelCell().PreferredWidth().Type());
}
void NativeTableCell::SetPreferredWidth(float value) {
  TableCell& cell = ModelCell();
  NativeSubDocument& document = row_->OwnerTable().Document();
  InUndoStep(document, [&] { SetTypedValue(document, cell.Properties().PreferredWidth(), value); });
}
void NativeTableCell::SetPreferredWidthType(RichEditWidthType value) {
  TableCell& cell = ModelCell();
  InUndoStep(row_->OwnerTable().Document(), [&] {
    cell.Properties().PreferredWidth().SetType(static_cast<WidthUnitType>(value));
  });
}

// The model stores the opposite flag, so both the read and the write negate it.
bool NativeTableCell::WordWrap() const { return !ModelCell().NoWrap(); }
void NativeTableCell::SetWordWrap(bool value) {
  TableCell& cell = ModelCell();
  InUndoStep(row_->OwnerTable().Document(), [&] { cell.Properties().SetNoWrap(!value); });
}

void NativeTableCell::Split(int32_t row_count, int32_t column_count) {
  TableCell& cell = ModelCell();
  // The model's split operations take the counts as given.
  if (row_count < 1 || column_count < 1) ThrowArgumentOutOfRange();
  NativeSubDocument& document = row_->OwnerTable().Document();
  qw::PieceTable& story = document.PieceTable();
  InUndoStep(document, [&] {
    // For 2 rows and 3 columns the cell is first cut into three side by side; the second split is
    // told of those three and cuts each in two, giving six. With 1 by 1 neither branch runs.
    if (column_count > 1)
      SplitTableCellsHorizontally(story, cell, column_count, false, kNoGridOwner);
    // The cell is looked up again by index_, because the first split has changed the row's cells
    // and the reference taken before it may no longer be the right one.
    if (row_count > 1)
      SplitTableCellsVertically(story, *row_->ModelRow().GetCell(index_), row_count, column_count,
                                false);
  });
}

void NativeTableCell::Delete() {
  // Raises for a stale cell, where the collection would silently ignore its index or delete the
  // cell now standing there.
  ModelCell();
  row_->Cells()->Delete(index_);
}

// --- the story's collection ---

NativeTableCollection::NativeTableCollection(NativeSubDocument& document) : document_(&document) {
  // The handler captures this, so it has to be removed before the collection goes; Detach does
  // that.
  changed_ = TablesOf(document.PieceTable())
                 .AddCollectionChangedHandler([this](const TableCollectionChanged& change) {
                   // Additions need no work here: Items notices them on the next read and makes
                   // the objects then.
                   if (change.action == TableCollectionChangedAction::Added) return;
                   // A table leaving the story: its object goes for good.
                   for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
                     if ((*it)->ModelTablePointer() != change.table) continue;
                     (*it)->Invalidate();
                     // A reverse iterator's base points one element further on, so std::next is
                     // needed to erase the entry just found. The erase invalidates the loop's
                     // iterators, hence the return at once.
                     items_.erase(std::next(it).base());
                     return;
                   }
                 });
}

NativeTableCollection::~NativeTableCollection() { Detach(); }

void NativeTableCollection::Detach() {
  if (document_ == nullptr) return;
  // A freed story took its handler with it.
  if (!document_->IsStoryFreed())
    TablesOf(document_->PieceTable()).RemoveCollectionChangedHandler(changed_);
  // Callers may still hold these objects; marking them invalid makes their later use raise.
  for (const auto& table : items_) table->Invalidate();
  items_.clear();
  document_ = nullptr;
}

NativeSubDocument& NativeTableCollection::Doc() const {
  if (document_ == nullptr) ThrowInvalidOperationException(kNotValidMessage);
  document_->CheckValid();
  return *document_;
}

const std::vector<std::shared_ptr<NativeTable>>& NativeTableCollection::Items() const {
  // Brings items_ in line with the model, then returns it. The reference shows items_ itself,
  // which a later call may rebuild, so it should not be kept across a change of tables.
  NativeSubDocument& document = Doc();
  const TableCollection& tables = TablesOf(document.PieceTable());
  // When nothing has changed this costs one comparison per table and no allocation; a difference
  // in count, order or identity leads on to the rebuild.
  bool same = static_cast<int32_t>(items_.size()) == tables.Count();
  for (int32_t i = 0; same && i < tables.Count(); ++i)
    same = items_[static_cast<size_t>(i)]->ModelTablePointer() == tables.GetTable(i);
  if (same) return items_;
  // Matched by model table: the objects of tables still there are kept, in the model's order.
  std::vector<std::shared_ptr<NativeTable>> matched;
  matched.reserve(static_cast<size_t>(tables.Count()));
  for (int32_t i = 0; i < tables.Count(); ++i) {
    qw::Table* table = tables.GetTable(i);
    // With items A and B and a model that now holds B and C, B is moved over, C gets a new object,
    // and A stays behind to be invalidated below. Erasing each match leaves exactly the objects
    // without a table.
    auto it = std::find_if(items_.begin(), items_.end(),
                           [&](const auto& item) { return item->ModelTablePointer() == table; });
    if (it != items_.end()) {
      matched.push_back(*it);
      items_.erase(it);
    } else {
      matched.push_back(std::make_shared<NativeTable>(document.shared_from_this(), *table));
    }
  }
  for (const auto& gone : items_) gone->Invalidate();
  items_ = std::move(matched);
  return items_;
}

std::shared_ptr<NativeTable> NativeTableCollection::Wrapper(const qw::Table& table) const {
  // Finds by model table, after Items has caught up, so a table inserted a moment ago already has
  // its object.
  for (const auto& item : Items())
    if (item->ModelTablePointer() == &table) return item;
  ThrowInvalidOperationException(kDeletedTable);
}

int32_t NativeTableCollection::Count() const { return static_cast<int32_t>(Items().size()); }

TablePtr NativeTableCollection::GetItem(int32_t index) const {
  const auto& items = Items();
  if (index < 0 || index >= static_cast<int32_t>(items.size())) ThrowArgumentOutOfRange();
  return items[static_cast<size_t>(index)];
}

TablePtr NativeTableCollection::First() const {
  const auto& items = Items();
  return items.empty() ? nullptr : items.front();
}
TablePtr NativeTableCollection::Last() const {
  const auto& items = Items();
  return items.empty() ? nullptr : items.back();
}

int32_t NativeTableCollection::IndexOf(const TablePtr& table) const {
  const auto& items = Items();
  // Compares objects, not model tables: an object made by Get is not in this list and gives -1,
  // though Remove accepts it.
  const auto it = std::find(items.begin(), items.end(), table);
  return it == items.end() ? -1 : static_cast<int32_t>(it - items.begin());
}

std::shared_ptr<IRichEditReadOnlyTableCollection> NativeTableCollection::Get(
    const DocumentRangePtr& range) const {
  return TablesInRange(Doc(), range);
}

TableCellPtr NativeTableCollection::GetTableCell(const DocumentPositionPtr& position) const {
  return CellAtPosition(Doc(), position);
}

TablePtr NativeTableCollection::Add(const DocumentPositionPtr& position, int32_t row_count,
                                    int32_t column_count, RichEditAutoFitBehaviorType auto_fit,
                                    int32_t fixed_column_width) {
  NativeSubDocument& document = Doc();
  if (!position) ThrowInvalidOperationException(kOtherDocumentMessage);
  document.CheckDocumentPosition(*position);
  const int32_t at = document.NormalizeLogPosition(position->ToInt());
  qw::PieceTable& story = document.PieceTable();
  qw::DocumentModel& model = document.DocumentModel();
  // Set inside the undo step and read after it: null means InsertTable made no table, so Add
  // returns null.
  const qw::Table* survivor = nullptr;
  InUndoStep(document, [&] {
    InsertTableOptions options;
    options.auto_fit_behavior = auto_fit;
    options.fixed_column_width = document.UnitsToModelUnits(static_cast<float>(fixed_column_width));
    qw::Table* table = InsertTable(story, at, row_count, column_count, options);
    if (table == nullptr) return;
    // A document without this style is no error; the table then keeps the style InsertTable gave
    // it.
    const int32_t style =
        TableStylesOf(model).GetStyleIndexByName(TableStyleCollection::kTableSimpleStyleName);
    if (style >= 0) table->SetStyleIndex(style);
    // The new table may be merged into the one before it, so the result is the table that remains.
    // From here on the pointer table must not be used, and the API object is looked up for the
    // survivor.
    survivor = JoinTableWithPrevious(story, *table);
  });
  if (survivor == nullptr) return nullptr;
  return Wrapper(*survivor);
}

void NativeTableCollection::Delete(int32_t table_index) {
  NativeSubDocument& document = Doc();
  TableCollection& tables = TablesOf(document.PieceTable());
  // An index out of range is ignored, including the -1 of an IndexOf without a match.
  if (table_index < 0 || table_index >= tables.Count()) return;
  qw::Table& table = *tables.GetTable(table_index);
  InUndoStep(document, [&] { DeleteTableWithContent(document.PieceTable(), table); });
}

void NativeTableCollection::Remove(const TablePtr& table) {
  auto* native = dynamic_cast<NativeTable*>(table.get());
  if (native == nullptr) ThrowInvalidOperationException(kOtherDocumentMessage);
  qw::Table& model_table = native->ModelTable();
  // Compared by object, so a table of another sub-document is refused even within one document.
  if (&native->Document() != &Doc()) ThrowInvalidOperationException(kOtherDocumentMessage);
  Delete(TablesOf(Doc().PieceTable()).IndexOf(&model_table));
}

}  // namespace qw
