/*
 * Turns the model's tables, rows and cells into the modifier byte groups a DOC file stores for
 * them. Column widths come first: a grid is calculated in twips from preferred widths alone, since
 * no text is measured, and the row code reads its cell widths and the space beside the row from
 * that grid. Table modifiers come from a row, whose exception is laid over its table, or from a
 * table style. Row modifiers depend on order: the row's cells are defined or inserted before the
 * modifiers that address them by index. Model lengths become twips on the way, and values bound
 * for 16-bit fields are capped to fit.
 */
#include "formats/doc/export/table_actions.h"

#include <algorithm>
#include <limits>

#include "base/byte_writer.h"
#include "formats/doc/structures/frame_modifiers.h"
#include "formats/doc/structures/paragraph_modifiers.h"
#include "formats/doc/structures/table_modifiers.h"
#include "model/core/custom_document_model.h"
#include "model/document/piece_table.h"
#include "model/document/property_modifiers.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/formatting/table_borders.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/table_row_properties.h"
#include "model/formatting/table_units.h"
#include "model/formatting/unit_properties.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/table.h"
#include "model/tables/table_grid.h"
#include "model/tables/table_grid_calculator.h"
#include "model/tables/table_styles.h"

namespace qw::doc {

namespace ta = table_opcodes;
namespace {

// The widest cell or table edge a DOC width holds.
constexpr int32_t kMaxTwips = 31680;
// Cell indexes are one byte in the row modifiers.
constexpr int32_t kMaxIndexedCells = 255;
// Each cell-shading modifier holds 22 cells; cells from the 64th on have none.
constexpr int32_t kShadingGroupSize = 22;
constexpr int32_t kShadedCells = 64;
constexpr uint8_t kAllSides = 15;

using Side = DocTableCellBorder;

uint8_t SideMask(Side side) { return static_cast<uint8_t>(side); }

// One side's value and whether the record uses it.
template <typename TValue>
struct SideOf {
  bool use = false;
  Side side = Side::Top;
  // Borrowed from the properties the entry was built from, so an entry is good for as long as
  // those live; the arrays below are used up within the same block.
  const TValue* value = nullptr;
};

// The model of the table's story, at the tier that holds its units and sections.
const CustomDocumentModel& ModelOf(const Table& table) {
  const CustomPieceTable& story = *table.PieceTable();
  return *story.DocumentModel();
}

const CustomDocumentModel& ModelOf(const StyleBase& style) { return *style.DocumentModel(); }

const IDocumentModelUnitConverter& ConverterOf(const CustomDocumentModel& model) {
  return model.UnitConverter();
}

// Keeps the unit type along with the value, so a percentage or automatic width stays one in the
// file. ModelUnitsInTwips is for sums of lengths, where such a width has no twips to give.
WidthUnitOperand WidthOperand(const WidthUnitInfo& width,
                              const IDocumentModelUnitConverter& converter) {
  WidthUnitOperand operand;
  operand.ConvertFromWidthUnitInfo(width.type, width.value, converter);
  return operand;
}

// Widths in percent or of any other type count as 0, so they drop out of the sums for indents,
// margins and spacing.
int32_t ModelUnitsInTwips(const WidthUnitInfo& width,
                          const IDocumentModelUnitConverter& converter) {
  return width.type == WidthUnitType::ModelUnits ? converter.ModelUnitsToTwips(width.value) : 0;
}

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536 and put
// the table on the other side of the page.
int16_t ToShort(int64_t value) {
  return static_cast<int16_t>(std::clamp<int64_t>(value, std::numeric_limits<int16_t>::min(),
                                                  std::numeric_limits<int16_t>::max()));
}

// Both ends carry the same index. The start is narrowed to one byte, so row code must take its
// indexes from below IndexedCells; table-wide operands pass 0.
CellRange OneCell(int32_t index) {
  return {.start_index = static_cast<uint8_t>(index), .end_index = index};
}

// The highest index this lets through is 254, which fits the byte. Cells past the limit get no
// definition, insertion or per-cell modifier.
int32_t IndexedCells(const TableRow& row) { return std::min(row.CellCount(), kMaxIndexedCells); }

// Page width less the side margins of the section that holds the table's first paragraph; the
// first section for tables of other stories.
int32_t GetParentSectionWidthInModelUnits(const Table& table) {
  const CustomDocumentModel& model = ModelOf(table);
  const int32_t count = model.Sections().Count();
  // Without sections there is no page to measure, and index 0 below would not exist.
  if (count == 0) return 0;
  int32_t index = 0;
  const TableRow* row = table.FirstRow();
  const TableCell* cell = row ? row->FirstCell() : nullptr;
  const qw::PieceTable* story = table.PieceTable();
  if (cell && story && story->IsMain()) {
    const int32_t paragraph = cell->StartParagraphIndex();
    if (paragraph >= 0 && paragraph < story->Paragraphs().Count())
      index = model.FindSectionIndex(story->Paragraphs().GetItem(paragraph)->LogPosition());
  }
  // The clamp covers a lookup that answers with an index outside the collection: a negative one
  // falls to the first section, one too large to the last.
  const Section& section = SectionAt(*table.DocumentModel(), std::clamp(index, 0, count - 1));
  return section.Page().Width() - section.Margins().Left() - section.Margins().Right();
}

// A row's exception names only what differs from its table; the rest is the table's, which the
// row's modifiers repeat: one border modifier gives all six sides, and a side the exception leaves
// to the table would otherwise be written as none.
MergedTableProperties PropertiesOf(const TableRow& row) {
  const TableProperties& exception = row.TablePropertiesException();
  if (exception.UseValue() == 0) return row.Table()->GetMergedWithStyleTableProperties();
  // The exception goes in first and the table's values are merged under it, so the exception keeps
  // its say where both give a value.
  MergedTableProperties merged(exception);
  merged.Merge(row.Table()->GetMergedWithStyleTableProperties());
  return merged;
}

}  // namespace

DocTableWidthsCalculator::DocTableWidthsCalculator(
    const DocumentModelUnitToLayoutUnitConverter& twips_converter)
    : TableWidthsCalculatorBase(twips_converter, twips_converter.ToLayoutUnits(kPercentBaseTwips)) {
}

// Gives the same number as minimum and maximum, so the grid calculator has no range to choose
// from. A cell's own length wins; a percentage, an automatic width or a length of 0 falls back to
// the default column width times the columns spanned, so a cell over three columns asks for three
// default widths.
WidthsContentInfo DocTableWidthsCalculator::CalculateCellContentWidths(TableCell& cell, int32_t,
                                                                       bool) {
  const WidthUnitInfo& preferred = cell.PreferredWidth().Info();
  int64_t width =
      preferred.type == WidthUnitType::ModelUnits ? Converter().ToLayoutUnits(preferred.value) : 0;
  if (width == 0)
    width =
        int64_t{Converter().ToLayoutUnits(kDefaultColumnTwips)} * std::max(1, cell.ColumnSpan());
  // The product is formed in 64 bits and clamped here, so a very large span cannot overflow.
  const int32_t clamped = ClampToInt32(width);
  return {clamped, clamped};
}

namespace {

// A width of 0 counts as not given, whatever its type, as does any type other than a length or a
// percentage.
bool GivesWidth(const WidthUnitInfo& width) {
  return (width.type == WidthUnitType::ModelUnits ||
          width.type == WidthUnitType::FiftiethsOfPercent) &&
         width.value > 0;
}

// Whether the table asks for no width anywhere: none of its own, none for a cell, none for the
// space before or after a row.
bool AsksForNoWidth(const Table& table) {
  // One width anywhere is enough to keep the calculated grid as it is, so the scan stops at the
  // first one found.
  if (GivesWidth(table.GetActualPreferredWidth())) return false;
  for (int32_t r = 0; r < table.Rows().Count(); ++r) {
    const TableRow& row = *table.Rows().GetItem(r);
    if (GivesWidth(row.WidthBefore().Info()) || GivesWidth(row.WidthAfter().Info())) return false;
    for (int32_t c = 0; c < row.CellCount(); ++c)
      if (GivesWidth(row.GetCell(c)->PreferredWidth().Info())) return false;
  }
  return true;
}

// The width a table has room for, in twips: the text width of its section, or inside a cell of
// another table that cell's width in its table's grid less the cell's side margins.
int64_t RoomOf(const Table& table, const IDocumentModelUnitConverter& converter) {
  // Works outwards through nested tables: the parent's grid is calculated by
  // CalculateDocTableGrid, which may come back here for the parent's own room. The recursion ends
  // at a table without a parent cell; the test for a cell belonging to this same table stops it
  // from calling itself forever.
  const TableCell* parent = table.ParentCell();
  if (!parent || !parent->Table() || parent->Table() == &table)
    return converter.ModelUnitsToTwips(GetParentSectionWidthInModelUnits(table));
  // The cast is needed because the grid calculation takes a table that is not const, while this
  // walk starts from a const one.
  const std::shared_ptr<const TableGrid> grid =
      CalculateDocTableGrid(const_cast<Table&>(*parent->Table()));
  int64_t width = 0;
  const auto columns = static_cast<int64_t>(grid->columns.size());
  const int64_t first = parent->GetStartColumnIndexConsiderRowGrid();
  // Sums the grid columns the parent cell spans, cut to those that exist. With columns of 1000,
  // 2000 and 3000, a cell at column 1 spanning 2 gives 5000; side margins of 108 each then leave
  // 4784.
  for (int64_t i = std::max<int64_t>(first, 0);
       i < std::min<int64_t>(first + std::max(1, parent->ColumnSpan()), columns); ++i)
    width += grid->columns[static_cast<size_t>(i)].width;
  // Margins wider than the cell can make the result negative. The caller copes, since it keeps the
  // calculated grid whenever the room is not larger than the grid's total.
  width -= ModelUnitsInTwips(parent->GetActualLeftMargin().Info(), converter);
  width -= ModelUnitsInTwips(parent->GetActualRightMargin().Info(), converter);
  return width;
}

}  // namespace

std::shared_ptr<const TableGrid> CalculateDocTableGrid(Table& table) {
  // This converter makes the layout units twips, which is why RoomOf and the row code below can
  // use the column widths without converting them.
  const DocumentModelTwipsToLayoutTwipsConverter converter;
  DocTableWidthsCalculator widths(converter);
  TableGridCalculator calculator(
      &widths, std::numeric_limits<int32_t>::max(),
      {.allow_tables_to_extend_into_margins = false, .simple_view = false});
  std::shared_ptr<const TableGrid> grid =
      calculator.CalculateTableGrid(table, GetParentSectionWidthInModelUnits(table));
  // Nothing measures text here: a table that asks for no width anywhere would be written 168
  // twips a column, a letter wide in every reader that lays out the widths the file stores. It
  // fills the room it has instead, its columns in the shares the grid gives them.
  if (!grid || grid->columns.empty() || !AsksForNoWidth(table)) return grid;
  const int64_t room = std::min<int64_t>(RoomOf(table, ConverterOf(ModelOf(table))), kMaxTwips);
  int64_t total = 0;
  for (const TableGridColumn& column : grid->columns) total += column.width;
  // The grid is only ever widened, never shrunk. A total of 0 has to leave here as well, as it
  // would be the divisor for the first column's share.
  if (total <= 0 || room <= total) return grid;
  // The calculated grid is shared and const, so the new widths go into a copy.
  auto filled = std::make_shared<TableGrid>(*grid);
  int64_t left = room;
  int64_t shares = total;
  for (TableGridColumn& column : filled->columns) {
    // Shares out what is left among the shares that are left, so rounding does not build up and
    // the columns add up to the room. With 9000 twips for columns of 168 and 336, the first gets
    // 9000 * 168 / 504 = 3000, and the second 6000 * 336 / 336 = 6000. The lower bound of 1 keeps
    // a column from vanishing.
    const int32_t width = std::max(1, SafeMulDiv(left, column.width, shares));
    shares -= column.width;
    left -= width;
    column.width = width;
  }
  return filled;
}

std::vector<uint8_t> TableCellActions::CreateTableCellPropertyModifiers(
    int32_t table_depth, bool last_paragraph_in_cell) {
  ByteWriter writer;
  WriteModifier(writer, paragraph_opcodes::kInTable, int32_t{1});
  WriteModifier(writer, paragraph_opcodes::kTableDepth, table_depth);
  // A nested cell has no cell mark character of its own in a DOC file: its last paragraph carries
  // this flag instead. On an earlier paragraph it would end the cell too soon, and at depth 1 the
  // mark character does the work.
  if (table_depth > 1 && last_paragraph_in_cell)
    WriteModifier(writer, paragraph_opcodes::kInnerTableCell, int32_t{1});
  const MergedTableProperties properties = cell_.Table()->GetMergedWithStyleTableProperties();
  const TableFloatingPositionInfo& position = properties.Info().floating_position;
  // The anchors are left out only when both axes use an absolute position; one such axis alone
  // does not suppress them.
  if (properties.Options().UseFloatingPosition() &&
      !(position.IsHorizontalAbsolutePositionUse() && position.IsVerticalAbsolutePositionUse())) {
    WriteModifier(writer, frame_opcodes::kTablePosition,
                  PositionCode(position.horizontal_anchor, position.vertical_anchor));
  }
  return writer.TakeData();
}

// The position must already be in twips, since an offset is returned without conversion.
// Alignments and offsets share one field, so an alignment other than None hides any stored offset.
int32_t CalcTableHorizontalPositionTypeCode(const TableFloatingPositionInfo& position) {
  switch (position.horizontal_align) {
    case HorizontalAlignMode::Left:
      return 0;
    case HorizontalAlignMode::Center:
      return -4;
    case HorizontalAlignMode::Right:
      return -8;
    case HorizontalAlignMode::Inside:
      return -12;
    case HorizontalAlignMode::Outside:
      return -16;
    case HorizontalAlignMode::None:
      break;
  }
  return ToShort(position.table_horizontal_position);
}

// Not interchangeable with the horizontal codes: Inline takes 0 here, which moves the others
// along, so Center is -8 vertically but -4 horizontally.
int32_t CalcTableVerticalPositionTypeCode(const TableFloatingPositionInfo& position) {
  switch (position.vertical_align) {
    case VerticalAlignMode::Inline:
      return 0;
    case VerticalAlignMode::Top:
      return -4;
    case VerticalAlignMode::Center:
      return -8;
    case VerticalAlignMode::Bottom:
      return -12;
    case VerticalAlignMode::Inside:
      return -16;
    case VerticalAlignMode::Outside:
      return -20;
    case VerticalAlignMode::None:
      break;
  }
  return ToShort(position.table_vertical_position);
}

TableActions::TableActions(const TableRow& row)
    : model_(ModelOf(*row.Table())), properties_(PropertiesOf(row)) {
  const Table& table = *row.Table();
  const TableProperties& exception = row.TablePropertiesException();
  // Layout and cell spacing are picked here, apart from the merged properties. The exception's
  // value is taken only where its own use flag is set; otherwise the table answers.
  const bool from_exception = exception.UseValue() != 0;
  table_layout_ =
      from_exception && exception.UseTableLayout() ? exception.TableLayout() : table.TableLayout();
  cell_spacing_ = from_exception && exception.UseCellSpacing() ? exception.CellSpacing().Info()
                                                               : table.CellSpacing().Info();
}

// A style has no row or table to ask, so the layout and cell spacing members are not assigned here
// and keep their initial values.
TableActions::TableActions(const TableStyle& style)
    : model_(ModelOf(style)), properties_(style.GetMergedTableProperties()) {}

std::vector<uint8_t> TableActions::CreateTablePropertyModifiers() {
  ByteWriter writer;
  const IDocumentModelUnitConverter& converter = ConverterOf(model_);
  const TablePropertiesOptions& used = properties_.Options();
  const CombinedTablePropertiesInfo& info = properties_.Info();
  if (used.UsePreferredWidth())
    WriteModifier(writer, ta::kPreferredWidth, WidthOperand(info.preferred_width, converter));
  // Written whatever the options say, unlike its neighbours, with 0 for every layout other than
  // Autofit.
  WriteModifier(writer, ta::kAutoFit,
                int32_t{table_layout_ == RichEditTableLayoutType::Autofit ? 1 : 0});
  if (used.GetValue(TablePropertiesOptions::kMaskUseBorders)) {
    const CombinedTableBordersInfo& borders = info.borders;
    TableBordersOperand operand;
    // The order is that of the operand's slots: top, left, bottom, right, then the inside borders.
    // The loop runs over the operand's size, so this array must not have fewer entries than that.
    const BorderInfo* const sides[] = {&borders.top_border,
                                       &borders.left_border,
                                       &borders.bottom_border,
                                       &borders.right_border,
                                       &borders.inside_horizontal_border,
                                       &borders.inside_vertical_border};
    for (size_t i = 0; i < operand.borders.size(); ++i)
      operand.borders[i] = BorderDescriptor::ConvertFromBorderInfo(*sides[i], converter);
    WriteModifier(writer, ta::kBorders, operand);
  }
  const SideOf<WidthUnitInfo> margins[] = {
      {used.UseBottomMargin(), Side::Bottom, &info.cell_margins.bottom},
      {used.UseLeftMargin(), Side::Left, &info.cell_margins.left},
      {used.UseRightMargin(), Side::Right, &info.cell_margins.right},
      {used.UseTopMargin(), Side::Top, &info.cell_margins.top}};
  // One modifier for each margin in use, so an unset side is not mentioned and stays open to the
  // table style. Cell index 0 fills the range, as the value is a default for the whole table.
  for (const SideOf<WidthUnitInfo>& entry : margins) {
    if (!entry.use) continue;
    CellSpacingOperand margin;
    margin.range = OneCell(0);
    margin.cell_borders = SideMask(entry.side);
    margin.width_unit = WidthOperand(*entry.value, converter);
    WriteModifier(writer, ta::kCellMarginDefault, margin);
  }
  if (used.UseTableAlignment())
    WriteModifier(writer, ta::kAlignment,
                  TableAlignmentCode(info.general_settings.table_alignment));
  if (used.UseTableIndent())
    WriteModifier(writer, ta::kIndent, WidthOperand(info.table_indent, converter));
  // The value comes from the member set in the constructor, not from the merged properties, so
  // both the option and a held spacing are needed before anything is written.
  if (used.UseCellSpacing() && cell_spacing_) {
    CellSpacingOperand spacing;
    spacing.range = OneCell(0);
    spacing.cell_borders = kAllSides;
    spacing.width_unit = WidthOperand(*cell_spacing_, converter);
    WriteModifier(writer, ta::kCellSpacing, spacing);
  }
  if (used.UseBackgroundColor()) {
    ShadingDescriptor shading;
    shading.SetBackgroundColor(info.general_settings.background_color);
    WriteModifier(writer, ta::kBackgroundColor, shading);
  }
  // The sense is reversed: the modifier forbids overlap, so a table that may overlap writes 0.
  if (used.UseIsTableOverlap())
    WriteModifier(writer, ta::kOverlap, int32_t{info.general_settings.is_table_overlap ? 0 : 1});
  // WriteFloatingPosition writes the band sizes itself, so each branch gives them exactly once.
  if (used.UseFloatingPosition() && info.floating_position.text_wrapping == TextWrapping::Around) {
    WriteFloatingPosition(writer);
  } else {
    // Band sizes are written for every table: left to the floating group alone, a banded
    // table style would lose them on the way back.
    WriteBandSizes(writer);
  }
  return writer.TakeData();
}

void TableActions::WriteFloatingPosition(ByteWriter& writer) const {
  const IDocumentModelUnitConverter& converter = ConverterOf(model_);
  const TableFloatingPositionInfo& position = properties_.Info().floating_position;
  auto twips = [&](int32_t value) { return ToShort(converter.ModelUnitsToTwips(value)); };
  WriteModifier(writer, ta::kBottomFromText, int32_t{twips(position.bottom_from_text)});
  WriteModifier(writer, ta::kLeftFromText, int32_t{twips(position.left_from_text)});
  WriteModifier(writer, ta::kRightFromText, int32_t{twips(position.right_from_text)});
  WriteModifier(writer, ta::kTopFromText, int32_t{twips(position.top_from_text)});
  // The two type-code functions expect twips, so they get a copy with its offsets converted; the
  // alignments in it are unchanged and still take precedence over those offsets.
  TableFloatingPositionInfo in_twips = position;
  in_twips.table_horizontal_position =
      converter.ModelUnitsToTwips(position.table_horizontal_position);
  in_twips.table_vertical_position = converter.ModelUnitsToTwips(position.table_vertical_position);
  // The narrowing loses nothing, as the function returns either a small code or a value already
  // capped to 16 bits.
  WriteModifier(writer, ta::kHorizontalPosition,
                int32_t{static_cast<int16_t>(CalcTableHorizontalPositionTypeCode(in_twips))});
  WriteModifier(writer, ta::kVerticalPosition,
                int32_t{static_cast<int16_t>(CalcTableVerticalPositionTypeCode(in_twips))});
  WriteBandSizes(writer);
  WriteModifier(writer, frame_opcodes::kTablePosition,
                PositionCode(position.horizontal_anchor, position.vertical_anchor));
}

void TableActions::WriteBandSizes(ByteWriter& writer) const {
  const TablePropertiesOptions& used = properties_.Options();
  const TableGeneralSettingsInfo& settings = properties_.Info().general_settings;
  if (used.UseTableStyleRowBandSize())
    WriteModifier(writer, ta::kRowBandSize,
                  int32_t{static_cast<uint8_t>(settings.table_style_row_band_size)});
  if (used.UseTableStyleColBandSize())
    WriteModifier(writer, ta::kColumnBandSize,
                  int32_t{static_cast<uint8_t>(settings.table_style_col_band_size)});
}

int64_t TableRowActions::ColumnsWidth(int64_t first, int64_t count) const {
  const auto columns = static_cast<int64_t>(grid_.columns.size());
  int64_t layout = 0;
  // Ranges reaching outside the grid are cut, not moved. With columns of 1000, 2000 and 3000,
  // first 2 and count 5 give 3000, while first -1 and count 2 cover just column 0 and give 1000.
  for (int64_t i = std::max<int64_t>(first, 0); i < std::min(first + count, columns); ++i)
    layout += grid_.columns[static_cast<size_t>(i)].width;
  // Layout units of twips: the grid's widths are twips already.
  return layout;
}

int32_t TableRowActions::GetWidthBefore() const {
  return ClampToInt32(ColumnsWidth(0, row_.GridBefore()));
}

int32_t TableRowActions::GetWidthAfter() const {
  const auto columns = static_cast<int64_t>(grid_.columns.size());
  // Counted back from the right edge: in a grid of 5 columns, 2 after the row means columns 3 and
  // 4. A count larger than the grid gives the whole grid's width, and a negative one gives 0.
  const int64_t after = std::max(0, row_.GridAfter());
  return ClampToInt32(ColumnsWidth(columns - after, after));
}

// Measured from the grid, not from the cell's preferred width, so neighbouring cells meet at
// column edges. The cap of 31680 lies below 32767, so callers can narrow the result to 16 bits
// without loss.
int32_t TableRowActions::GetCellWidth(int32_t cell_index) const {
  const TableCell& cell = *row_.GetCell(cell_index);
  const int64_t width =
      ColumnsWidth(cell.GetStartColumnIndexConsiderRowGrid(), std::max(1, cell.ColumnSpan()));
  return static_cast<int32_t>(std::min<int64_t>(width, kMaxTwips));
}

// Reads the table's own properties without merging in its style; an indent that is not a length
// counts as 0.
int32_t TableRowActions::GetTableIndent() const {
  return ModelUnitsInTwips(row_.Table()->TableProperties().TableIndent().Info(),
                           ConverterOf(ModelOf(*row_.Table())));
}

int32_t TableRowActions::GetCellSpacing() const {
  return ModelUnitsInTwips(row_.Table()->TableProperties().CellSpacing().Info(),
                           ConverterOf(ModelOf(*row_.Table())));
}

int32_t TableRowActions::GetGapHalf() const {
  const Table& table = *row_.Table();
  const TableProperties& own = table.TableProperties();
  const MergedTableProperties merged = table.GetMergedWithStyleTableProperties();
  const IDocumentModelUnitConverter& converter = ConverterOf(ModelOf(table));
  // The table's own flags decide whether a side counts, while the value is read from the merged
  // properties. A side set only by the style therefore adds nothing.
  const int32_t left =
      own.UseLeftMargin() ? ModelUnitsInTwips(merged.Info().cell_margins.left, converter) : 0;
  const int32_t right =
      own.UseRightMargin() ? ModelUnitsInTwips(merged.Info().cell_margins.right, converter) : 0;
  // Half the sum of both sides: margins of 108 and 108 give 108, and a left margin of 108 alone
  // gives 54. The sum is taken in 64 bits so that it cannot overflow.
  return static_cast<int32_t>((int64_t{left} + right) / 2);
}

void TableRowActions::WriteCellShadings(ByteWriter& writer) const {
  const int32_t cells = row_.CellCount();
  auto colors = [&](int32_t first) {
    std::vector<AlphaColor> result;
    // The limits are the row's end, the group's end and cell 64. A row of 50 cells fills groups 0
    // to 21, 22 to 43 and 44 to 49; a row of 70 ends its third group at cell 63.
    for (int32_t i = first; i < std::min({cells, first + kShadingGroupSize, kShadedCells}); ++i) {
      const TableCellProperties& properties = row_.GetCell(i)->Properties();
      // A cell without a background still takes a place in the list, as colours are matched to
      // cells by position; leaving it out would shift the rest to the left.
      result.push_back(properties.UseBackgroundColor() ? properties.BackgroundColor() : 0);
    }
    return result;
  };
  WriteModifier(writer, ta::kCellShadings, colors(0));
  if (cells >= kShadingGroupSize)
    WriteModifier(writer, ta::kCellShadings2, colors(kShadingGroupSize));
  if (cells >= 2 * kShadingGroupSize)
    WriteModifier(writer, ta::kCellShadings3, colors(2 * kShadingGroupSize));
}

// Returns how many cells the definition holds, so the caller knows where to start inserting the
// others.
int32_t TableRowActions::WriteTableDefinition(ByteWriter& writer, int16_t row_left,
                                              int32_t cells) const {
  // Other readers take a row's cells from its definition alone and read a row without one as no
  // table at all. Its cell boundaries are twips within 31680 of 0, so the cells that would end
  // past that are inserted after the definition instead, each with its own width.
  std::vector<int16_t> positions{
      static_cast<int16_t>(std::clamp<int32_t>(row_left, -kMaxTwips, kMaxTwips))};
  // The list starts with the row's left edge and gains one right edge per cell, so it is one
  // longer than the number of cells. Ten cells of 4000 from 0 reach 28000 after seven; the eighth
  // would end at 32000, so 7 is returned. Stopping at the first misfit keeps the defined cells an
  // unbroken run from cell 0.
  int64_t position = positions.front();
  for (int32_t i = 0; i < cells; ++i) {
    position += GetCellWidth(i);
    if (position > kMaxTwips || position < -kMaxTwips) break;
    positions.push_back(static_cast<int16_t>(position));
  }
  // Taken before the list is moved into the operand, after which its size can no longer be relied
  // on.
  const int32_t defined = static_cast<int32_t>(positions.size()) - 1;
  TableDefinitionOperand definition;
  definition.columns_count = static_cast<uint8_t>(defined);
  definition.positions = std::move(positions);
  WriteModifier(writer, ta::kDefinition, definition);
  return defined;
}

std::vector<uint8_t> TableRowActions::CreateTableRowPropertyModifiers(int32_t table_depth,
                                                                      int32_t table_style_index) {
  ByteWriter writer;
  const Table& table = *row_.Table();
  const TableProperties& own = table.TableProperties();
  const TableRowProperties& row_properties = row_.Properties();
  const IDocumentModelUnitConverter& converter = ConverterOf(ModelOf(table));
  const int32_t cells = IndexedCells(row_);

  WriteModifier(writer, paragraph_opcodes::kInTable, int32_t{1});
  // Marks the paragraph that ends the row. A nested row needs two flags, as its end is an ordinary
  // paragraph that must be known both as a cell end and as a row end.
  if (table_depth < 2) {
    WriteModifier(writer, paragraph_opcodes::kTableTrailer, int32_t{1});
  } else {
    WriteModifier(writer, paragraph_opcodes::kInnerTableCell, int32_t{1});
    WriteModifier(writer, paragraph_opcodes::kInnerTableTrailer, int32_t{1});
  }
  WriteModifier(writer, paragraph_opcodes::kTableDepth, table_depth);
  // The left edge of the first cell: an indent of 100, 1000 of grid space before the row and a
  // spacing of 20 give 1080. The sum is formed in 64 bits and capped once at the end.
  const int16_t row_left = ToShort(int64_t{GetTableIndent()} + GetWidthBefore() - GetCellSpacing());
  const int32_t defined = WriteTableDefinition(writer, row_left, cells);
  if (row_properties.UseWidthBefore() || own.UseTableIndent() || own.UseCellSpacing())
    WriteModifier(writer, ta::kRowLeft, int32_t{row_left});
  // Picks up where the definition stopped, and does nothing if all cells fitted. In the example of
  // ten cells of 4000, cells 7, 8 and 9 are inserted one by one, in ascending order so that each
  // index directly follows the cells already there.
  for (int32_t i = defined; i < cells; ++i)
    WriteModifier(writer, ta::kInsertCells,
                  InsertOperand{.start_index = static_cast<uint8_t>(i),
                                .count = 1,
                                .width_in_twips = static_cast<int16_t>(GetCellWidth(i))});
  WriteModifier(writer, ta::kTableStyle, table_style_index);
  // Written for every indexed cell, set or not. This is the width the model asks for, with its
  // unit, whereas the definition and insertions above hold the widths from the grid.
  for (int32_t i = 0; i < cells; ++i) {
    TableCellWidthOperand width;
    width.range = OneCell(i);
    width.width_unit = WidthOperand(row_.GetCell(i)->PreferredWidth().Info(), converter);
    WriteModifier(writer, ta::kPreferredCellWidth, width);
  }
  // Only borders set on the cell itself are written; writing an unset side would override what the
  // table or its style gives it. The margins below follow the same rule.
  for (int32_t i = 0; i < cells; ++i) {
    const TableCellBorders& borders = row_.GetCell(i)->Properties().Borders();
    const SideOf<BorderInfo> sides[] = {
        {borders.UseBottomBorder(), Side::Bottom, &borders.BottomBorder().Info()},
        {borders.UseLeftBorder(), Side::Left, &borders.LeftBorder().Info()},
        {borders.UseRightBorder(), Side::Right, &borders.RightBorder().Info()},
        {borders.UseTopBorder(), Side::Top, &borders.TopBorder().Info()}};
    for (const SideOf<BorderInfo>& entry : sides) {
      if (!entry.use) continue;
      TableBordersOverrideOperand border;
      border.range = OneCell(i);
      border.cell_borders = SideMask(entry.side);
      border.border = BorderDescriptor::ConvertFromBorderInfo(*entry.value, converter);
      WriteModifier(writer, ta::kCellBorders, border);
    }
  }
  for (int32_t i = 0; i < cells; ++i) {
    const TableCellProperties& properties = row_.GetCell(i)->Properties();
    const CellMargins& margins = properties.CellMargins();
    const SideOf<WidthUnitInfo> sides[] = {
        {properties.UseBottomMargin(), Side::Bottom, &margins.Bottom().Info()},
        {properties.UseLeftMargin(), Side::Left, &margins.Left().Info()},
        {properties.UseRightMargin(), Side::Right, &margins.Right().Info()},
        {properties.UseTopMargin(), Side::Top, &margins.Top().Info()}};
    for (const SideOf<WidthUnitInfo>& entry : sides) {
      if (!entry.use) continue;
      CellSpacingOperand margin;
      margin.range = OneCell(i);
      margin.cell_borders = SideMask(entry.side);
      margin.width_unit = WidthOperand(*entry.value, converter);
      WriteModifier(writer, ta::kCellMargin, margin);
    }
  }
  WriteCellShadings(writer);
  for (int32_t i = 0; i < cells; ++i) {
    const TableCellProperties& properties = row_.GetCell(i)->Properties();
    if (!properties.UseVerticalAlignment()) continue;
    WriteModifier(writer, ta::kCellVerticalAlignment,
                  CellRangeVerticalAlignmentOperand{
                      .range = OneCell(i), .vertical_alignment = properties.VerticalAlignment()});
  }
  for (int32_t i = 0; i < cells; ++i) {
    const MergingState merging = row_.GetCell(i)->VerticalMerging();
    // A cell outside any vertical merge needs no modifier; those that start or continue one are
    // written with their index.
    if (merging == MergingState::None) continue;
    WriteModifier(writer, ta::kVerticalMerge,
                  CellPairOperand{static_cast<uint8_t>(i), VerticalMergingToDoc(merging)});
  }
  for (int32_t i = 0; i < cells; ++i) {
    if (!row_.GetCell(i)->Properties().HideCellMark()) continue;
    WriteModifier(writer, ta::kHideCellMark,
                  CellHideMarkOperand{.range = OneCell(i), .hide_cell_mark = true});
  }
  if (row_properties.UseHeight()) {
    const HeightUnitInfo& height = row_properties.Height().Info();
    // An automatic height has no length, so its stored value is ignored and 0 is passed on. The
    // type goes into the word together with the twips, so both are needed.
    const int32_t twips = height.type == HeightUnitType::Auto
                              ? 0
                              : ToShort(converter.ModelUnitsToTwips(height.value));
    WriteModifier(writer, ta::kRowHeight, RowHeightWord(height.type, twips));
  }
  // Written only when set and true; a flag explicitly set to false writes nothing, and the same
  // goes for the header row.
  if (row_properties.UseCantSplit() && row_properties.CantSplit())
    WriteModifier(writer, ta::kCantSplit, int32_t{1});
  if (row_properties.UseHeader() && row_properties.Header())
    WriteModifier(writer, ta::kHeaderRow, int32_t{1});
  // The row's property only decides whether this is written; the value is the width of the skipped
  // grid columns. It is already in twips, so the operand is filled directly rather than through
  // WidthOperand, which would convert it again.
  if (row_properties.UseWidthBefore())
    WriteModifier(writer, ta::kWidthBefore,
                  WidthUnitOperand{.type = WidthUnitType::ModelUnits,
                                   .value = ToShort(std::min(GetWidthBefore(), kMaxTwips))});
  if (row_properties.UseWidthAfter())
    WriteModifier(writer, ta::kWidthAfter,
                  WidthUnitOperand{.type = WidthUnitType::ModelUnits,
                                   .value = ToShort(std::min(GetWidthAfter(), kMaxTwips))});
  // Tests the same two flags GetGapHalf uses, so a table with neither margin of its own gets no
  // modifier rather than a gap of 0.
  if (own.UseLeftMargin() || own.UseRightMargin())
    WriteModifier(writer, ta::kGapHalf, GetGapHalf());
  return writer.TakeData();
}

}  // namespace qw::doc
