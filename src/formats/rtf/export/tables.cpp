// Tables: each top-level row between its row definitions, "\cell" and "\row"; nested tables in
// the nested form with "\itap", "\nestcell" and a "\*\nesttableprops" group per row.
#include <limits>

#include "base/exception.h"
#include "formats/rtf/export/exporter.h"
#include "formats/rtf/import/destination_piece_table.h"
#include "model/core/custom_document_model.h"
#include "model/core/unit_converters.h"
#include "model/document/piece_table.h"
#include "model/formatting/border_properties.h"
#include "model/formatting/table_borders.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/table_row_properties.h"
#include "model/formatting/table_units.h"
#include "model/formatting/unit_properties.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_grid.h"
#include "model/tables/table_grid_calculator.h"
#include "model/tables/table_styles.h"
#include "model/tables/table_widths_calculator.h"

namespace qw::rtf {

// White with zero alpha. The cell color writers and the background fallback treat it like 0, as
// "no color"; opaque white (0xFFFFFFFF) is a different value and still gets written.
constexpr AlphaColor kTransparentWhite = 0x00FFFFFF;

// ---------------------------------------------------------------------------------------------
// Table, row and cell keywords

const TablePropertiesExporter::Keywords& TablePropertiesExporter::GetKeywords() const {
  // The order inside each list is a contract with the writers that index it: borders run top,
  // left, bottom, right, inside horizontal, inside vertical; margins run left, bottom, right, top,
  // each as a unit-type word followed by its value word.
  static const Keywords kKeywords{
      {"\\trbrdrt", "\\trbrdrl", "\\trbrdrb", "\\trbrdrr", "\\trbrdrh", "\\trbrdrv"},
      {"\\trpaddfl", "\\trpaddl", "\\trpaddfb", "\\trpaddb", "\\trpaddfr", "\\trpaddr",
       "\\trpaddft", "\\trpaddt"}};
  return kKeywords;
}

const TablePropertiesExporter::Keywords& TableStyleTablePropertiesExporter::GetKeywords() const {
  // Same slots as the plain table words, so the same index arithmetic works on either list. The
  // border words are identical; only the padding words change to their table style forms.
  static const Keywords kKeywords{
      {"\\trbrdrt", "\\trbrdrl", "\\trbrdrb", "\\trbrdrr", "\\trbrdrh", "\\trbrdrv"},
      {"\\tscellpaddfl", "\\tscellpaddl", "\\tscellpaddfb", "\\tscellpaddb", "\\tscellpaddfr",
       "\\tscellpaddr", "\\tscellpaddft", "\\tscellpaddt"}};
  return kKeywords;
}

void TablePropertiesExporter::WriteTableBorders(const TableBorders& table_borders) {
  // A default-constructed border stands for "nothing to say": a border equal to it gets no keyword
  // at all.
  const BorderInfo default_border;
  // The sequence must match the borders list of the keywords, because both are read with the same
  // index below.
  const BorderInfo* const borders[] = {&table_borders.TopBorder().Info(),
                                       &table_borders.LeftBorder().Info(),
                                       &table_borders.BottomBorder().Info(),
                                       &table_borders.RightBorder().Info(),
                                       &table_borders.InsideHorizontalBorder().Info(),
                                       &table_borders.InsideVerticalBorder().Info()};
  const Keywords& keywords = GetKeywords();
  for (size_t i = 0; i < std::size(borders); ++i) {
    if (*borders[i] == default_border) continue;
    // The side keyword comes first, since the border description that follows applies to the side
    // named last.
    RtfBuilder().WriteCommand(keywords.borders[i]);
    WriteBorder(*borders[i]);
  }
}

void TablePropertiesExporter::WriteTableLook(RichEditTableLookTypes look) {
  static constexpr std::pair<RichEditTableLookType, std::string_view> kLooks[] = {
      {RichEditTableLookType::ApplyFirstColumn, "\\tbllkhdrcols"},
      {RichEditTableLookType::ApplyFirstRow, "\\tbllkhdrrows"},
      {RichEditTableLookType::ApplyLastColumn, "\\tbllklastcol"},
      {RichEditTableLookType::ApplyLastRow, "\\tbllklastrow"},
      {RichEditTableLookType::DoNotApplyColumnBanding, "\\tbllknocolband"},
      {RichEditTableLookType::DoNotApplyRowBanding, "\\tbllknorowband"}};
  // The flags are independent, so one look can produce several words; an empty look produces none.
  for (const auto& [flag, keyword] : kLooks)
    if (look.Contains(flag)) RtfBuilder().WriteCommand(keyword);
}

// Expects the margins in the order left, bottom, right, top. `used` lets a caller suppress a side
// even when it holds a width; a side is written only when it is both used and set.
void TablePropertiesExporter::WriteTableCellMargins(const WidthUnitInfo* const (&margins)[4],
                                                    const bool (&used)[4]) {
  const Keywords& keywords = GetKeywords();
  for (size_t i = 0; i < 4; ++i) {
    // Margin i owns the words 2i and 2i + 1: for i = 1, the bottom margin, these are entries 2 and
    // 3, "\trpaddfb" and "\trpaddb" in the plain table list.
    if (used[i] && IsWidthUnitSet(*margins[i]))
      WriteWidthUnitInTwips(*margins[i], keywords.margins[2 * i], keywords.margins[2 * i + 1]);
  }
}

// Left is what a reader assumes after "\trowd", so it is written only on request;
// WriteRowDefinition passes false and leaves it out.
void TableRowPropertiesExporter::WriteRowAlignment(RichEditTableRowAlignment alignment,
                                                   bool write_left) {
  using A = RichEditTableRowAlignment;
  if (alignment == A::Center) RtfBuilder().WriteCommand("\\trqc");
  if (alignment == A::Right) RtfBuilder().WriteCommand("\\trqr");
  if (alignment == A::Left && write_left) RtfBuilder().WriteCommand("\\trql");
}

// The sign carries the height rule in RTF: a minimum height is positive and an exact one negative.
// A height of 400 twips gives "\trrh400" as a minimum and "\trrh-400" when exact. Any other type
// writes nothing, which leaves the height to the content.
void TableRowPropertiesExporter::WriteRowHeight(const HeightUnitInfo& height) {
  if (height.type == HeightUnitType::Minimum)
    RtfBuilder().WriteCommand("\\trrh", Twips(height.value));
  if (height.type == HeightUnitType::Exact)
    RtfBuilder().WriteCommand("\\trrh", -Twips(height.value));
}

// A false value needs no word, because "\trowd" has already reset the row to its defaults. The
// same holds for the cannot-split flag below.
void TableRowPropertiesExporter::WriteRowHeader(bool value) {
  if (value) WriteBoolKeyword("\\trhdr", true);
}

void TableRowPropertiesExporter::WriteRowCantSplit(bool value) {
  if (value) WriteBoolKeyword("\\trkeep", true);
}

void TableRowPropertiesExporter::WriteWidthBefore(const WidthUnitInfo& width) {
  WriteWidthUnit(width, "\\trftsWidthB", "\\trwWidthB");
}

void TableRowPropertiesExporter::WriteWidthAfter(const WidthUnitInfo& width) {
  WriteWidthUnit(width, "\\trftsWidthA", "\\trwWidthA");
}

// One spacing value is repeated for the four sides, since RTF has separate words for left, bottom,
// right and top. Each call writes the unit-type word and the value word of one side.
void TableRowPropertiesExporter::WriteCellSpacing(const WidthUnitInfo& spacing) {
  WriteWidthUnitInTwips(spacing, "\\trspdfl", "\\trspdl");
  WriteWidthUnitInTwips(spacing, "\\trspdfb", "\\trspdb");
  WriteWidthUnitInTwips(spacing, "\\trspdfr", "\\trspdr");
  WriteWidthUnitInTwips(spacing, "\\trspdft", "\\trspdt");
}

const TableCellPropertiesExporter::Keywords& TableCellPropertiesExporter::GetKeywords() const {
  // Border words run top, left, bottom, right, the order in which WriteCellBasicBorders collects
  // its arguments.
  static const Keywords kKeywords{
      "\\clcbpat",   "\\clcfpat",
      "\\clshdng",   "\\clNoWrap",
      "\\clvertalt", "\\clvertalc",
      "\\clvertalb", "\\cldglu",
      "\\cldgll",    {"\\clbrdrt", "\\clbrdrl", "\\clbrdrb", "\\clbrdrr"}};
  return kKeywords;
}

const TableCellPropertiesExporter::Keywords& TableStyleTableCellPropertiesExporter::GetKeywords()
    const {
  // Table style counterpart of the cell words, slot for slot. The foreground and shading words are
  // the same as for a plain cell; the others have their own style form.
  static const Keywords kKeywords{
      "\\tscellcbpat", "\\clcfpat",
      "\\clshdng",     "\\tsnowrap",
      "\\tsvertalt",   "\\tsvertalc",
      "\\tsvertalb",   "\\tsbrdrdgl",
      "\\tsbrdrdgr",   {"\\tsbrdrt", "\\tsbrdrl", "\\tsbrdrb", "\\tsbrdrr"}};
  return kKeywords;
}

void TableCellPropertiesExporter::WriteCellVerticalAlignment(VerticalAlignment alignment) {
  const Keywords& keywords = GetKeywords();
  using A = VerticalAlignment;
  // There is no separate word for Both in the keywords, so it shares the centered one. A cell
  // exported with Both therefore reads back as centered.
  const std::pair<A, std::string_view> table[] = {{A::Top, keywords.vertical_top},
                                                  {A::Both, keywords.vertical_center},
                                                  {A::Center, keywords.vertical_center},
                                                  {A::Bottom, keywords.vertical_bottom}};
  RtfBuilder().WriteKeywordOf(table, alignment);
}

void TableCellPropertiesExporter::WriteCellBackgroundColor(AlphaColor color) {
  // Both "no color" forms are dropped here, so callers may pass a cell's color without testing it
  // first.
  if (color == 0 || color == kTransparentWhite) return;
  // The RTF color table holds only red, green and blue, so a translucent color is first blended
  // with white and the index of the resulting opaque color is written.
  RtfBuilder().WriteCommand(GetKeywords().background,
                            Helper().GetColorIndex(ExportHelper::BlendWithWhite(color)));
}

void TableCellPropertiesExporter::WriteCellForegroundColor(AlphaColor color) {
  if (color == 0 || color == kTransparentWhite) return;
  RtfBuilder().WriteCommand(GetKeywords().foreground,
                            Helper().GetColorIndex(ExportHelper::BlendWithWhite(color)));
}

void TableCellPropertiesExporter::WriteCellShading(ShadingPattern shading) {
  // The import side's own mapping supplies the number, which keeps reading and writing in step. A
  // pattern that maps to 0 needs no word.
  const int32_t value = DestinationPieceTable::GetShadingValue(shading);
  if (value != 0) RtfBuilder().WriteCommand(GetKeywords().shading, value);
}

void TableCellPropertiesExporter::WriteCellNoWrap(bool value) {
  if (value) WriteBoolKeyword(GetKeywords().no_wrap, true);
}

void TableCellPropertiesExporter::WriteCellBorder(std::string_view keyword,
                                                  const BorderInfo& border) {
  RtfBuilder().WriteCommand(keyword);
  WriteBorder(border);
}

void TableCellPropertiesExporter::WriteCellBasicBorders(const BorderInfo& top,
                                                        const BorderInfo& left,
                                                        const BorderInfo& bottom,
                                                        const BorderInfo& right) {
  const BorderInfo* const borders[] = {&top, &left, &bottom, &right};
  // Replaces a Nil border below, so that the file says explicitly that the side has no line.
  const BorderInfo none{BorderLineStyle::None, 0xFF000000, 0};
  // The four sides are written whether or not they have a line, unlike the table style version
  // below, which omits default borders.
  for (size_t i = 0; i < 4; ++i) {
    WriteCellBorder(GetKeywords().borders[i],
                    borders[i]->style == BorderLineStyle::Nil ? none : *borders[i]);
  }
}

void TableStyleTableCellPropertiesExporter::WriteCellBasicBorders(const BorderInfo& top,
                                                                  const BorderInfo& left,
                                                                  const BorderInfo& bottom,
                                                                  const BorderInfo& right) {
  const BorderInfo* const borders[] = {&top, &left, &bottom, &right};
  const BorderInfo default_border;
  for (size_t i = 0; i < 4; ++i) {
    // A style states only the borders that differ from the default. Writing the others too would
    // make the style claim sides it does not define.
    if (!(*borders[i] == default_border)) WriteCellBorder(GetKeywords().borders[i], *borders[i]);
  }
}

namespace {

// The table and its column grid.
class TableExportHelper {
 public:
  // Keeps pointers only, so the table and the model must outlive the helper.
  TableExportHelper(qw::Table& table, CustomDocumentModel& model)
      : table_(&table), model_(&model) {}

  qw::Table& Table() const { return *table_; }

  // Computed once, by the grid calculator with the RTF widths.
  const TableGrid& Grid() {
    // The result is kept because every row definition asks for the grid, and a top-level row
    // writes its definition at least twice. The table must not change during the export, or the
    // kept grid would no longer fit it.
    if (!grid_) {
      // The calculator works with the layout unit converter, so the column widths are in layout
      // units and must pass through LayoutToTwips before they are written.
      RtfTableWidthsCalculator widths(model_->ToDocumentLayoutUnitConverter());
      TableGridCalculator calculator(&widths, std::numeric_limits<int32_t>::max(), {});
      grid_ = calculator.CalculateTableGrid(*table_, widths.GetPercentBaseWidth());
    }
    return *grid_;
  }

  // The grid columns of a cell, each counting at least 1.
  int64_t GetCellWidth(int32_t first_column, int32_t span) {
    // A negative column or an empty span means the caller has lost count of its columns; this
    // stops the export instead of producing a wrong edge.
    if (first_column < 0 || span <= 0) ThrowInternalException();
    const TableGrid& grid = Grid();
    // Summed in 64 bits, since many wide columns could exceed 32 bits.
    int64_t width = 0;
    for (int32_t i = first_column; i < first_column + span; ++i) {
      // A span may run past the grid, and a column may have width 0. Each such column adds 1, so a
      // cell has a positive width. With grid columns of 100 and 0, a span of 3 from column 0 gives
      // 100 + 1 + 1 = 102.
      if (i < static_cast<int32_t>(grid.columns.size()))
        width += std::max(1, grid.columns[static_cast<size_t>(i)].width);
      else
        width += 1;
    }
    return width;
  }

  // The index is inclusive: it is the table's own last paragraph, not the one after it.
  int32_t GetLastParagraphIndex() const { return table_->EndParagraphIndex(); }

 private:
  qw::Table* table_;            // not owned
  CustomDocumentModel* model_;  // not owned
  std::shared_ptr<const TableGrid> grid_;
};

// Writes one table: its rows with their row definitions and cells. The top-level form ends cells
// with \cell and rows with the row definition and \row; the nested form marks its paragraphs with
// \itap, ends cells with \nestcell and writes each row definition in \*\nesttableprops.
class TableExporterStateBase : public PropertiesExporter {
 public:
  TableExporterStateBase(ContentExporter& content, qw::Table& table, int32_t nesting_level)
      : PropertiesExporter(content.DocumentModel(), content.RtfBuilder(), content.Helper()),
        content_(&content),
        table_helper_(table, content.CustomModel()),
        nesting_level_(nesting_level),
        table_row_properties_exporter_(DocumentModel(), RtfBuilder(), Helper()),
        table_cell_properties_exporter_(DocumentModel(), RtfBuilder(), Helper()),
        table_properties_exporter_(DocumentModel(), RtfBuilder(), Helper()) {
    // Style 0 and indexes outside the collection get no style reference. For the rest, the number
    // written in the style sheet is looked up by style name; a style absent from that map leaves
    // the index at -1, and "\ts" is then omitted.
    const int32_t style = table.StyleIndex();
    if (style > 0 && style < TableStylesOf(DocumentModel()).Count()) {
      const auto& map = Helper().TableStylesCollectionIndex();
      const auto found = map.find(TableStylesOf(DocumentModel()).GetItem(style)->StyleName());
      if (found != map.end()) table_style_index_ = found->second;
    }
  }
  virtual ~TableExporterStateBase() = default;
  TableExporterStateBase(const TableExporterStateBase&) = delete;
  TableExporterStateBase& operator=(const TableExporterStateBase&) = delete;

  // Answers the table's last paragraph.
  virtual int32_t Export() {
    // The caller resumes after the answered paragraph, so this index is how a whole table is
    // skipped in the paragraph loop that met it.
    ExportRows();
    return table_helper_.GetLastParagraphIndex();
  }

 protected:
  void ExportRows() {
    qw::Table& table = table_helper_.Table();
    // Rows go out in order from 0. The first definition written therefore belongs to row 0, whose
    // left offset is then kept for the other rows.
    for (int32_t r = 0; r < table.Rows().Count(); ++r) ExportRow(*table.Rows().GetItem(r), r);
  }

  // Writes only the cells. The derived classes call this first and then add what ends a row in
  // their form.
  virtual void ExportRow(const TableRow& row, int32_t row_index) {
    for (int32_t c = 0; c < row.Cells().Count(); ++c)
      ExportCell(*row.Cells().GetItem(c), row, row_index);
  }

  // After the last paragraph of a cell.
  virtual void WriteCellEnd() = 0;
  // Before a cell's paragraphs, and again after a table nested in it.
  virtual void WriteRowDefinitionBeforeCell(const TableRow& row, int32_t row_index,
                                            bool first_cell) = 0;

  // Writes "\trowd" and everything up to the last "\cellx", but not the word that ends the row,
  // which differs between the two forms.
  void WriteRowDefinition(const TableRow& row, int32_t row_index);

 private:
  // The table nested directly in `cell` that holds paragraph `index`, if any.
  qw::Table* NestedTableAt(const TableCell& cell, int32_t index) const {
    // The lookup starts at the innermost cell around the paragraph and climbs through parent cells
    // until it meets a table whose parent is `cell`. A paragraph two tables deep thus yields the
    // outer of the two; the inner one is found later, when the outer table exports its own cells.
    // A paragraph directly in `cell` ends the loop at once and yields null.
    TableCell* inner = TableCellsManagerOf(content_->PieceTable()).GetCell(index);
    for (; inner && inner != &cell; inner = inner->Table()->ParentCell()) {
      qw::Table* table = inner->Table();
      if (table->ParentCell() != &cell) continue;
      // Only a table that lies within the cell from here on: a damaged structure must not
      // write the same paragraphs twice.
      if (table->StartParagraphIndex() < index ||
          table->EndParagraphIndex() > cell.EndParagraphIndex())
        return nullptr;
      return table;
    }
    return nullptr;
  }

  void ExportCell(const TableCell& cell, const TableRow& row, int32_t row_index);

  int32_t LayoutToTwips(int64_t layout) const {
    // Clamped before the narrowing, so an oversized sum becomes the largest 32-bit value instead
    // of wrapping to an unrelated one.
    const auto clamped = static_cast<int32_t>(std::clamp<int64_t>(
        layout, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    return Twips(CustomModel().ToDocumentLayoutUnitConverter().ToModelUnits(clamped));
  }

  void WriteBandSizes();
  void WriteCellProperties(const TableCell& cell);

  // Marks the row offset as not yet worked out. Zero cannot serve, because it is a valid offset.
  static constexpr int32_t kNotComputed = -2147483647;

  ContentExporter* content_;  // not owned
  TableExportHelper table_helper_;
  // 1 for a table in the body of the story, one more for each table around it; handed on with each
  // paragraph.
  int32_t nesting_level_;
  // The style's number in the written style sheet, not its index in the model; -1 means that no
  // reference is written.
  int32_t table_style_index_ = -1;
  TableRowPropertiesExporter table_row_properties_exporter_;
  TableCellPropertiesExporter table_cell_properties_exporter_;
  TablePropertiesExporter table_properties_exporter_;
  // How far the rows start to the left of their nominal position, in twips. Worked out once, from
  // the first row defined, and shared by the table's later rows so that their left edges line up.
  int32_t row_left_offset_ = kNotComputed;
};

class TableExporterState final : public TableExporterStateBase {
 public:
  TableExporterState(ContentExporter& content, qw::Table& table)
      : TableExporterStateBase(content, table, 1) {}

 protected:
  void ExportRow(const TableRow& row, int32_t row_index) override {
    // The cells come first, and the call writes a definition before the first of them. The second
    // copy, directly before "\row", gives readers that look at the end of a row the same settings.
    TableExporterStateBase::ExportRow(row, row_index);
    WriteRowDefinition(row, row_index);
    RtfBuilder().WriteCommand("\\row");
  }
  void WriteCellEnd() override { RtfBuilder().WriteCommand("\\cell"); }
  // A row begins with its definition, also when its first cell begins with a nested table; the
  // nested rows replace the reader's current row settings, so it comes again after them.
  void WriteRowDefinitionBeforeCell(const TableRow& row, int32_t row_index,
                                    bool first_cell) override {
    // `first_cell` also arrives as true after a nested table, whichever cell holds it; ExportCell
    // uses it to force the repetition.
    if (first_cell) WriteRowDefinition(row, row_index);
  }
};

class NestedTableExporterState final : public TableExporterStateBase {
 public:
  using TableExporterStateBase::TableExporterStateBase;

 protected:
  void ExportRow(const TableRow& row, int32_t row_index) override {
    // In the nested form the order is reversed: the cell contents go out first, and the row's
    // properties follow in a group of their own.
    TableExporterStateBase::ExportRow(row, row_index);
    RtfBuilder().OpenGroup();
    // The "\*" tells a reader that does not know this destination to skip the whole group, so the
    // row words cannot disturb the surrounding table.
    RtfBuilder().WriteCommand("\\*\\nesttableprops");
    WriteRowDefinition(row, row_index);
    RtfBuilder().WriteCommand("\\nestrow");
    RtfBuilder().CloseGroup();
  }
  void WriteCellEnd() override {
    // "\nestcell" ends the cell for readers that support nested tables. The "\nonesttables" group
    // is for the others: they take the "\par" in it, so the texts of neighboring cells do not run
    // together.
    RtfBuilder().WriteCommand("\\nestcell");
    RtfBuilder().OpenGroup();
    RtfBuilder().WriteCommand("\\nonesttables");
    RtfBuilder().WriteCommand("\\par");
    RtfBuilder().CloseGroup();
  }
  // Empty on purpose: a nested row is described after its cells, and a "\trowd" here would replace
  // the settings of the enclosing row.
  void WriteRowDefinitionBeforeCell(const TableRow&, int32_t, bool) override {}
};

void TableExporterStateBase::ExportCell(const TableCell& cell, const TableRow& row,
                                        int32_t row_index) {
  const int32_t first = cell.StartParagraphIndex();
  const int32_t last = cell.EndParagraphIndex();
  const qw::PieceTable& story = content_->PieceTable();
  WriteRowDefinitionBeforeCell(row, row_index, cell.IsFirstCellInRow());
  for (int32_t p = first; p <= last; ++p) {
    // Checked for each paragraph, so a cell may hold several nested tables, with or without text
    // between them.
    if (qw::Table* nested = NestedTableAt(cell, p)) {
      NestedTableExporterState state(*content_, *nested, nesting_level_ + 1);
      // The nested export answers its last paragraph and the loop's increment steps past it. If a
      // nested table covers paragraphs 5 to 9, p becomes 9 and the cell goes on with 10.
      p = state.Export();
      WriteRowDefinitionBeforeCell(row, row_index, true);
      continue;
    }
    const Paragraph& paragraph = *story.Paragraphs().GetItem(p);
    content_->ExportParagraphCore(paragraph, nesting_level_, 0, -1);
    // The last paragraph gets the cell end instead of "\par"; both would leave an extra empty
    // paragraph in the cell. The end is written only here, so the cell's last paragraph has to be
    // its own and not part of a nested table.
    if (p != last) {
      RtfBuilder().WriteCommand("\\par");
    } else {
      WriteCellEnd();
    }
  }
}

void TableExporterStateBase::WriteRowDefinition(const TableRow& row, int32_t row_index) {
  Builder& builder = RtfBuilder();
  qw::Table& model_table = table_helper_.Table();
  const qw::TableProperties& table = model_table.TableProperties();
  const qw::TableRowProperties& properties = row.Properties();
  // Must come first: it resets the row settings, so anything written before it would be lost.
  builder.WriteCommand("\\trowd");
  builder.WriteCommand("\\irow", row_index);
  const bool first_row_look = table.TableLook().Contains(RichEditTableLookType::ApplyFirstRow);
  // Band numbers leave out a heading row. With the first-row look on, row 0 gets -1 and row 1 gets
  // 0; without it, the band number equals the row index.
  builder.WriteCommand("\\irowband", first_row_look ? row_index - 1 : row_index);
  if (row_index == model_table.Rows().Count() - 1) builder.WriteCommand("\\lastrow");
  if (table_style_index_ >= 0) builder.WriteCommand("\\ts", table_style_index_);
  // Only widths in model units convert to twips; any other type counts as 0 in the sums below.
  const auto margin_twips = [this](const WidthUnitInfo& width) {
    return width.type == WidthUnitType::ModelUnits ? Twips(width.value) : 0;
  };
  // The gap is the mean of the left and right cell margins: margins of 100 and 140 twips give
  // "\trgaph120".
  const int32_t gap = (margin_twips(table.CellMargins().Left().Info()) +
                       margin_twips(table.CellMargins().Right().Info())) /
                      2;
  if (gap > 0) builder.WriteCommand("\\trgaph", gap);
  table_row_properties_exporter_.WriteRowAlignment(properties.TableRowAlignment(), false);
  table_properties_exporter_.WriteTableBorders(table.Borders());
  if (table.FloatingPosition().TextWrapping() == TextWrapping::Around)
    WriteFloatingPosition(table.FloatingPosition().Info());

  // Cell edges start at the row's left position, as the reader takes the first width from
  // the first edge minus \trleft.
  const int32_t grid_before = row.GridBefore();
  // Width of the grid columns that the row leaves empty before its first cell. Columns beyond the
  // grid add nothing.
  int64_t before = 0;
  const TableGrid& grid = table_helper_.Grid();
  for (int32_t i = 0; i < grid_before && i < static_cast<int32_t>(grid.columns.size()); ++i)
    before += grid.columns[static_cast<size_t>(i)].width;
  const WidthUnitInfo& indent = table.TableIndent().Info();
  // An indent of another type does not move the edges, but it is still written with its own type
  // by "\tblind" further down.
  const int32_t indent_twips = indent.type == WidthUnitType::ModelUnits ? Twips(indent.value) : 0;
  if (row_left_offset_ == kNotComputed) {
    const TableCell* first = row.Cells().Count() > 0 ? row.Cells().GetItem(0) : nullptr;
    row_left_offset_ = 0;
    if (first) {
      // The first cell's edge lies outside its text by the left margin, or by half the border if
      // that is larger. A border of 30 twips and a margin of 108 give max(15, 108) = 108.
      row_left_offset_ = std::max(Twips(first->GetActualLeftCellBorder().Info().width) / 2,
                                  margin_twips(first->GetActualLeftMargin().Info()));
    }
  }
  // With no skipped columns and no indent, an offset of 108 gives "\trleft-108", which brings the
  // cell text, not its edge, to the nominal position.
  const int32_t left = LayoutToTwips(before) + indent_twips - row_left_offset_;
  builder.WriteCommand("\\trleft", left);
  table_row_properties_exporter_.WriteRowHeight(properties.Height().Info());
  table_row_properties_exporter_.WriteRowHeader(properties.Header());
  table_row_properties_exporter_.WriteRowCantSplit(properties.CantSplit());
  WriteWidthUnit(table.PreferredWidth().Info(), "\\trftsWidth", "\\trwWidth");
  table_row_properties_exporter_.WriteWidthBefore(properties.WidthBefore().Info());
  table_row_properties_exporter_.WriteWidthAfter(properties.WidthAfter().Info());
  if (table.TableLayout() == RichEditTableLayoutType::Autofit)
    builder.WriteCommand("\\trautofit", 1);
  table_row_properties_exporter_.WriteCellSpacing(properties.CellSpacing().Info());
  // Passed in the order left, bottom, right, top that the margin keywords follow, not in the order
  // of the border words.
  table_properties_exporter_.WriteTableCellMargins(
      {&table.CellMargins().Left().Info(), &table.CellMargins().Bottom().Info(),
       &table.CellMargins().Right().Info(), &table.CellMargins().Top().Info()},
      {true, true, true, true});
  table_properties_exporter_.WriteTableLook(table.TableLook());
  WriteWidthUnit(indent, "\\tblindtype", "\\tblind", true);
  WriteBandSizes();

  // Running distance from the row's left edge to the current cell's right edge. "\cellx" takes
  // positions, not widths, so the sum must carry over from cell to cell.
  int64_t right = 0;
  // Starts after the skipped columns, so that cell and grid column stay matched.
  int32_t column = grid_before;
  for (int32_t c = 0; c < row.Cells().Count(); ++c) {
    const TableCell& cell = *row.Cells().GetItem(c);
    // A span below 1 counts as one column, which also meets the precondition of GetCellWidth.
    const int32_t span = std::max(1, cell.ColumnSpan());
    // A width the file gave in twips comes back as it was; the grid answers for the rest.
    const WidthUnitInfo& preferred = cell.PreferredWidth().Info();
    if (preferred.type == WidthUnitType::ModelUnits && preferred.value > 0) {
      right += Twips(preferred.value);
    } else {
      right += LayoutToTwips(table_helper_.GetCellWidth(column, span));
    }
    // Advances also when the preferred width was used; otherwise the next cell measured by the
    // grid would take the wrong columns.
    column += span;
    // Has to precede "\cellx", which closes the definition of a cell: properties written after it
    // would belong to the next one.
    WriteCellProperties(cell);
    // Row start plus running width: with left at -108 and cells of 2000 and 3000 twips, the edges
    // are 1892 and 4892. The sum is 64-bit and clamped to the range of the keyword's number.
    builder.WriteCommand("\\cellx", static_cast<int32_t>(std::clamp<int64_t>(
                                        left + right, std::numeric_limits<int32_t>::min(),
                                        std::numeric_limits<int32_t>::max())));
  }
}

void TableExporterStateBase::WriteBandSizes() {
  const qw::Table& table = table_helper_.Table();
  const int32_t style_index = table.StyleIndex();
  const TableStyleCollection& styles = TableStylesOf(DocumentModel());
  // Null when the table's index lies outside the collection; the band size then has to justify
  // itself.
  const TableStyle* style =
      style_index >= 0 && style_index < styles.Count() ? styles.GetItem(style_index) : nullptr;
  const int32_t rows = table.TableStyleRowBandSize();
  // A size of 1 matters only if the style really has row banding, so it is omitted otherwise. A
  // size above 1 is written regardless, and 0 not at all. Columns follow the same rule.
  if (rows != 0 && ((style != nullptr && style->HasRowBandingStyleProperties()) || rows > 1))
    RtfBuilder().WriteCommand("\\tscbandsh", rows);
  const int32_t columns = table.TableStyleColBandSize();
  if (columns != 0 &&
      ((style != nullptr && style->HasColumnBandingStyleProperties()) || columns > 1))
    RtfBuilder().WriteCommand("\\tscbandsv", columns);
}

void TableExporterStateBase::WriteCellProperties(const TableCell& cell) {
  Builder& builder = RtfBuilder();
  const qw::TableCellProperties& properties = cell.Properties();
  // Restart opens a vertically merged block and Continue joins the cell to the one above. Cells
  // outside a merge get neither word.
  if (cell.VerticalMerging() == MergingState::Restart) builder.WriteCommand("\\clvmgf");
  if (cell.VerticalMerging() == MergingState::Continue) builder.WriteCommand("\\clvmrg");
  TableCellPropertiesExporter& cell_words = table_cell_properties_exporter_;
  cell_words.WriteCellVerticalAlignment(properties.VerticalAlignment());
  // The cell's own background wins; without one the table's is written on the cell. If that is
  // empty too, the writer drops it.
  AlphaColor background = cell.BackgroundColor();
  if (background == 0 || background == kTransparentWhite)
    background = table_helper_.Table().TableProperties().BackgroundColor();
  cell_words.WriteCellBackgroundColor(background);
  // The use flags separate a value set on this cell from an inherited one; only values set here
  // are written.
  if (properties.UseForegroundColor())
    cell_words.WriteCellForegroundColor(properties.ForegroundColor());
  if (properties.UseShading()) cell_words.WriteCellShading(properties.Shading());
  // These are the resolved borders, not just the cell's own settings, so a border that comes from
  // the table or a style is also spelled out on the cell.
  cell_words.WriteCellBasicBorders(
      cell.GetActualTopCellBorder().Info(), cell.GetActualLeftCellBorder().Info(),
      cell.GetActualBottomCellBorder().Info(), cell.GetActualRightCellBorder().Info());
  if (properties.UseTextDirection()) {
    using E = TextDirection;
    static constexpr std::pair<E, std::string_view> kDirections[] = {
        {E::LeftToRightTopToBottom, "\\cltxlrtb"},
        {E::TopToBottomRightToLeft, "\\cltxtbrl"},
        {E::BottomToTopLeftToRight, "\\cltxbtlr"},
        {E::LeftToRightTopToBottomRotated, "\\cltxlrtbv"},
        {E::TopToBottomRightToLeftRotated, "\\cltxtbrlv"}};
    builder.WriteKeywordOf(kDirections, properties.TextDirection());
  }
  if (properties.UseFitText() && properties.FitText()) WriteBoolKeyword("\\clFitText", true);
  if (properties.UseNoWrap()) cell_words.WriteCellNoWrap(properties.NoWrap());
  if (properties.UseHideCellMark() && properties.HideCellMark())
    WriteBoolKeyword("\\clhidemark", true);
  WriteWidthUnit(cell.PreferredWidth().Info(), "\\clftsWidth", "\\clwWidth");
  // The reader swaps top and left: \clpadl holds the top margin, \clpadt the left one.
  const std::tuple<const WidthUnitInfo*, std::string_view, std::string_view> margins[] = {
      {&cell.GetActualBottomMargin().Info(), "\\clpadfb", "\\clpadb"},
      {&cell.GetActualTopMargin().Info(), "\\clpadfl", "\\clpadl"},
      {&cell.GetActualRightMargin().Info(), "\\clpadfr", "\\clpadr"},
      {&cell.GetActualLeftMargin().Info(), "\\clpadft", "\\clpadt"}};
  // The margins are the resolved ones as well. A side without a set width is left out instead of
  // being written as 0, which would mean no padding.
  for (const auto& [margin, type_keyword, value_keyword] : margins) {
    if (IsWidthUnitSet(*margin)) WriteWidthUnitInTwips(*margin, type_keyword, value_keyword);
  }
}

}  // namespace

// Entry point for a table met in the story, starting at nesting level 1. Answers the last
// paragraph it wrote, so the caller must go on with the one after it; deeper tables are handled
// inside.
int32_t ExportRtfTable(ContentExporter& content, qw::Table& table) {
  return TableExporterState(content, table).Export();
}

}  // namespace qw::rtf
