// The table tags of the HTML reader: table, tr, td, th and caption become model tables, rows and
// cells through the tables import helper; thead, tbody and tfoot only carry styles. The element
// list they get is already repaired, so every cell stands in a row, every row in a table, and
// ends come in order; they still guard against tables the document forbids, tables met directly
// inside other tables and tags left open inside a cell.
#include <algorithm>
#include <cmath>

#include "formats/html/css/attribute_values.h"
#include "formats/html/css/css_length.h"
#include "formats/html/import/html_importer.h"
#include "formats/html/import/html_tables_import_helper.h"
#include "formats/html/import/html_tags.h"
#include "formats/import/table_info.h"
#include "model/core/measurement_units.h"
#include "model/core/unit_converters.h"
#include "model/document/piece_table.h"
#include "model/formatting/table_borders.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_properties.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_cells_manager.h"

namespace qw::html {

namespace {

// Caption is not counted, although its tag also derives from TableCellTag; code that means
// captions too has to name them, as FindParentCell does.
bool IsCellId(HtmlTagNameId id) { return id == HtmlTagNameId::TD || id == HtmlTagNameId::TH; }

// Reads a colspan or rowspan: spaces in front, one plus sign, then digits up to the very end. "
// +12" gives 12, while "3x", "-2", "2 " and an empty text give nothing, and the callers then keep
// their default.
std::optional<int32_t> ParseSpan(std::u16string_view value) {
  size_t i = 0;
  while (i < value.size() && value[i] == u' ') ++i;
  if (i < value.size() && value[i] == u'+') ++i;
  if (i == value.size()) return std::nullopt;
  int64_t result = 0;
  for (; i < value.size(); ++i) {
    if (value[i] < u'0' || value[i] > u'9') return std::nullopt;
    // Capped after each digit, so the 64-bit product stays in range however many digits follow.
    // Thirty nines in a row give INT32_MAX, which the callers clamp further.
    result = std::min<int64_t>(result * 10 + (value[i] - u'0'), INT32_MAX);
  }
  return static_cast<int32_t>(result);
}

// A height attribute in points: a bare number counts as pixels, a percentage as that many
// points; nothing for what is no number.
std::optional<float> ReadHeightPoints(std::u16string_view value, bool& relative) {
  std::u16string text(value);
  while (!text.empty() && text.back() == u' ') text.pop_back();
  // The callers treat a percentage differently: on a tr "50%" becomes 50 points, while on a cell
  // this flag makes ApplyHeightToRow ignore the value.
  relative = !text.empty() && text.back() == u'%';
  if (relative) {
    text.pop_back();
    LengthValueParser parser(text + u"pt", DefaultScreenDpi());
    if (!parser.IsValidNumber()) return std::nullopt;
    return parser.PointsValue();
  }
  LengthValueParser parser(text + u"px", DefaultScreenDpi());
  if (!parser.IsValidNumber()) return std::nullopt;
  return parser.PointsValue();
}

// What the table tags share. The derived classes put their attributes on the input position in
// ApplyTagProperties and build model objects from that position in AfterOpenTagProcess, so the two
// have to run in this order. BeforeDeleteTagFromStack then ends what the opening began.
class TableTagBase : public TagBase {
 public:
  using TagBase::TagBase;
  HtmlTablesImportHelper& Helper() const { return Importer().TablesImportHelper(); }
  // Whether the opening of this tag made it the top entry of the stack (a tag past the stack's
  // depth cap is read as if it were not there).
  bool IsTopOfStack() const {
    const auto& stack = Importer().TagsStack();
    return !stack.empty() && stack.back().tag == this;
  }
  void FunctionalTagProcess() override { ParagraphFunctionalProcess(); }
};

// The end of a cell is its last complete paragraph. Text still open ends here; a cell without a
// paragraph of its own, or one that ends with a nested table, gets an empty one, so that the
// reader's current paragraph always stands outside every finished cell.
int32_t EndCellParagraph(HtmlImporter& importer, int32_t start) {
  // The paragraph's emptiness is asked only after this removal. Take a cell with start 5: an empty
  // current paragraph 7 gives 6 as the end; text in paragraph 7 closes it and gives 7; an empty
  // current paragraph 5 is the only one the cell has, so it is closed as well and gives 5.
  importer.RemoveTrailingLineBreak();
  const int32_t current = importer.Position().ParagraphIndex();
  // A paragraph below start belongs to what came before the cell, so it is neither asked about nor
  // given as the end. When paragraph current - 1 lies in a nested table, the empty paragraph after
  // that table is closed and becomes the end.
  const bool ends_with_table =
      current - 1 >= start && TableCellsManagerOf(importer.PieceTable()).IsInCell(current - 1);
  if (importer.IsEmptyParagraph() && current - 1 >= start && !ends_with_table) return current - 1;
  importer.AppendParagraph();
  importer.SetIsEmptyParagraph(true);
  return current;
}

// True only when both borders are set outright, the table's draws a line and the cell's is None or
// Nil. A cell border that was never set has no setting to drop.
bool ShouldResetCellBorder(bool table_uses, bool cell_uses, const BorderBase& table_border,
                           const BorderBase& cell_border) {
  const auto none = [](BorderLineStyle style) {
    return style == BorderLineStyle::None || style == BorderLineStyle::Nil;
  };
  return table_uses && cell_uses && !none(table_border.Style()) && none(cell_border.Style());
}

// Cells that say "none" on an outer side of a table without spacing would hide the table's own
// border there: they drop their setting, so the table's shows.
void RemoveRedundantCellBorders(qw::Table& table) {
  const TableProperties& properties = table.TableProperties();
  // With spacing between the cells, the table's border and the cells' borders are drawn apart, so
  // a cell's "none" hides nothing.
  if (properties.CellSpacing().Value() > 0) return;
  const TableBorders& outer = properties.Borders();
  const int32_t rows = table.Rows().Count();
  for (int32_t r = 0; r < rows; ++r) {
    TableRow& row = *table.Rows().GetItem(r);
    if (row.CellCount() == 0) continue;
    TableCellBorders& first = row.GetCell(0)->Properties().Borders();
    if (ShouldResetCellBorder(outer.UseLeftBorder(), first.UseLeftBorder(), outer.LeftBorder(),
                              first.LeftBorder()))
      first.LeftBorder().ResetBorder();
    TableCellBorders& last = row.LastCell()->Properties().Borders();
    if (ShouldResetCellBorder(outer.UseRightBorder(), last.UseRightBorder(), outer.RightBorder(),
                              last.RightBorder()))
      last.RightBorder().ResetBorder();
    // Left and right were settled above on the row's first and last cell, which may be the same
    // one. Top and bottom concern each cell of the first and last row; a table of a single row
    // goes through both tests.
    for (int32_t c = 0; c < row.CellCount(); ++c) {
      TableCellBorders& borders = row.GetCell(c)->Properties().Borders();
      if (r == 0 && ShouldResetCellBorder(outer.UseTopBorder(), borders.UseTopBorder(),
                                          outer.TopBorder(), borders.TopBorder()))
        borders.TopBorder().ResetBorder();
      if (r == rows - 1 && ShouldResetCellBorder(outer.UseBottomBorder(), borders.UseBottomBorder(),
                                                 outer.BottomBorder(), borders.BottomBorder()))
        borders.BottomBorder().ResetBorder();
    }
  }
}

// Closes the tags left open inside the entry at `index`, innermost first.
void CloseInnerTags(HtmlImporter& importer, int32_t index) {
  // The entry at `index` itself is left to the caller. With index 2 and six entries the calls go
  // to 5, 4 and 3, so an inner cell ends before the row and the table around it.
  auto& stack = importer.TagsStack();
  for (int32_t i = static_cast<int32_t>(stack.size()) - 1; i > index; --i)
    importer.CloseUnClosedTag(*stack[static_cast<size_t>(i)].tag, i);
}

// Collects the attributes in properties_ and creates the model table on opening. created_ stays
// false when tables are not allowed, when the tag is past the depth cap and when it stands
// directly inside another table; the end of such a tag then finalizes nothing. table_ only points
// at the table the helper made.
class TableTag final : public TableTagBase {
 public:
  explicit TableTag(HtmlImporter& importer) : TableTagBase(importer) {
    SetDefaultTableProperties();
  }

  bool Created() const { return created_; }
  qw::Table* ModelTable() const { return table_; }

  void ApplyTagProperties() override {
    HtmlInputPosition& position = Importer().Position();
    position.TableProperties().CopyFrom(properties_);
    // The position's additional indent is added to the table's own, and the sum is held at 0 or
    // above: 300 with -500 gives 0. Only the position's copy changes, not properties_.
    // AfterOpenTagProcess sets the additional indent back to 0, so that the content of the cells
    // does not get it a second time.
    WidthUnitInfo indent = properties_.Indent();
    indent.type = WidthUnitType::ModelUnits;
    indent.value = std::max(0, indent.value + position.AdditionalIndent());
    position.TableProperties().SetIndent(indent);
    if (properties_.UseBackgroundColor())
      properties_.ApplyPropertiesToCharacter(position.CharacterFormatting());
  }
  // A table can start in an empty paragraph as it is; only text before it calls for a new one.
  bool CanInsertParagraph() const override { return !Importer().IsEmptyParagraph(); }
  void FunctionalTagProcess() override {
    // A link left open before a new table ends with the text before it: a field cannot reach
    // into a cell.
    if (Helper().TablesAllowed() && IsTopOfStack() && !StandsDirectlyInTable())
      Importer().ProcessHyperlinkEnd();
    TableTagBase::FunctionalTagProcess();
  }
  void AfterOpenTagProcess() override {
    if (!Helper().TablesAllowed() || !IsTopOfStack()) return;
    // No second model table is made here: the rows that follow go to the table the helper already
    // has open. Only a caption around this tag has to end first.
    if (StandsDirectlyInTable()) {
      EndEnclosingCaption();
      return;
    }
    // The cells start afresh: paragraph formatting, tabs, default alignment and row span of the
    // text outside must not reach into them. The table properties stay, since they are applied to
    // the new table below.
    HtmlInputPosition& position = Importer().Position();
    position.ParagraphFormatting().CopyFrom(
        *Importer().SimpleModel().CreateEmptyParagraphFormatting());
    position.ParagraphTabs() = TabFormattingInfo();
    position.DefaultAlignment() = HtmlParagraphAlignment();
    position.SetTableCellRowSpan(1);
    position.SetAdditionalIndent(0);
    // The order matters. The parent cell is looked up while the helper's current table is still
    // the outer one, then the separating paragraph goes in, and only then is the new table
    // created, which becomes the helper's current table.
    TableCell* parent = FindParentCell();
    SeparateFromTableBefore(parent);
    table_ = Helper().CreateTable(parent);
    position.TableProperties().ApplyPropertiesToTable(table_->TableProperties());
    created_ = true;
  }
  void BeforeDeleteTagFromStack(int32_t index) override {
    // From here on the work goes by the entry at `index` and not by this object, since only the
    // tag that opened the table knows its model table and whether one was created at all.
    TagBase::BeforeDeleteTagFromStack(index);
    auto& stack = Importer().TagsStack();
    const auto* open = dynamic_cast<const TableTag*>(stack[static_cast<size_t>(index)].tag);
    if (!open || !open->Created()) return;
    // Open rows and cells must end before the table is finalized: their own ends do nothing once
    // the helper has left its last table, and would meet the wrong one if an outer table were
    // current.
    CloseInnerTags(Importer(), index);
    RemoveRedundantCellBorders(*open->ModelTable());
    // Tables opened inside this one and never ended end with it.
    HtmlTablesImportHelper& helper = Helper();
    // The helper's current table is the innermost open one. With A, B and C nested and A ending, C
    // and B are finalized first, then A, where the loop stops; tables around A stay open. The
    // comparison comes before the finalizing, which changes the current table.
    while (helper.IsInTable()) {
      const bool own = helper.Table() == open->ModelTable();
      helper.FinalizeTableCreation();
      if (own) break;
    }
  }

 protected:
  bool ProcessAttribute(std::u16string_view name, const std::u16string& value) override {
    const DocumentModelUnitConverter& units = Importer().UnitConverter();
    if (name == u"ALIGN") {
      if (auto alignment = ImportAlignment(value)) properties_.SetTableAlignment(*alignment);
    } else if (name == u"BGCOLOR") {
      // A colour of 0 stands for one that could not be read and leaves the table without a
      // background setting.
      if (const AlphaColor color = ImportColor(value); color != 0)
        properties_.SetBackgroundColor(color);
    } else if (name == u"BORDER") {
      HtmlBordersProperties& borders = properties_.BordersProperties();
      ImportBordersWidths(units, value, borders);
      // The top border is looked at for all four sides. A width above 0 also turns on the borders
      // between the cells, while border="0" leaves them off. Single is only a fallback: a line
      // style that is already set is not replaced.
      if (borders.TopBorder().Width() > 0) {
        properties_.SetSetInnerBorders(true);
        if (!borders.TopBorder().UseLineStyle()) {
          borders.TopBorder().SetLineStyle(BorderLineStyle::Single);
          borders.LeftBorder().SetLineStyle(BorderLineStyle::Single);
          borders.BottomBorder().SetLineStyle(BorderLineStyle::Single);
          borders.RightBorder().SetLineStyle(BorderLineStyle::Single);
        }
      }
    } else if (name == u"BORDERCOLOR") {
      ImportBordersColors(value, properties_.BordersProperties());
    } else if (name == u"CELLPADDING") {
      const WidthUnitInfo width = ConvertPixelsValueToWidthUnitInfo(units, value);
      // A value that cannot be used comes out as Nil, and the default from
      // SetDefaultTableProperties stays. Spacing and width below follow the same rule.
      if (width.type != WidthUnitType::Nil) properties_.SetCellMargin(width);
    } else if (name == u"CELLSPACING") {
      const WidthUnitInfo width = ConvertPixelsValueToWidthUnitInfo(units, value);
      if (width.type != WidthUnitType::Nil) properties_.SetCellSpacing(width);
    } else if (name == u"WIDTH") {
      const WidthUnitInfo width = ConvertPixelsValueToWidthUnitInfo(units, value);
      if (width.type != WidthUnitType::Nil) properties_.SetWidth(width);
    } else if (name != u"BACKGROUND" && name != u"COLS" && name != u"HEIGHT") {
      return TagBase::ProcessAttribute(name, value);
    }
    return true;
  }

 private:
  // Runs in the constructor, so each value set here is only a default that the tag's attributes
  // may replace. The zero widths mean that a table without a border attribute starts without a
  // frame. The alignment is that of the paragraph the input position is in when the tag is made.
  void SetDefaultTableProperties() {
    HtmlBordersProperties& borders = properties_.BordersProperties();
    borders.TopBorder().SetWidth(0);
    borders.LeftBorder().SetWidth(0);
    borders.BottomBorder().SetWidth(0);
    borders.RightBorder().SetWidth(0);
    // A table in a centred or right-aligned paragraph lines up as the paragraph does.
    const ParagraphAlignment alignment = Importer().Position().ParagraphFormatting().Alignment();
    if (alignment == ParagraphAlignment::Right)
      properties_.SetTableAlignment(RichEditTableRowAlignment::Right);
    else if (alignment == ParagraphAlignment::Center)
      properties_.SetTableAlignment(RichEditTableRowAlignment::Center);
    const HtmlDocumentImporterOptions& options = Importer().HtmlOptions();
    const DocumentModelUnitConverter& units = Importer().UnitConverter();
    // The options are in twips, hence the conversion. An option of 0 leaves the property unset
    // instead of storing a zero.
    if (options.DefaultTableCellSpacing() > 0)
      properties_.SetCellSpacing(
          {WidthUnitType::ModelUnits, units.TwipsToModelUnits(options.DefaultTableCellSpacing())});
    if (options.DefaultTableCellMargin() > 0)
      properties_.SetCellMargin(
          {WidthUnitType::ModelUnits, units.TwipsToModelUnits(options.DefaultTableCellMargin())});
  }
  // A table right after another of the same level, with no paragraph between, would read as
  // one table: a hidden empty paragraph stands between them. It goes in before anything of the
  // new table exists, so no cell, bookmark or field after it needs moving.
  void SeparateFromTableBefore(const TableCell* parent) {
    HtmlImporter& importer = Importer();
    const int32_t current = importer.Position().ParagraphIndex();
    // Text in the current paragraph already parts the two tables, and at index 0 nothing stands
    // before the new one.
    if (!importer.IsEmptyParagraph() || current == 0) return;
    const TableCell* before = TableCellsManagerOf(importer.PieceTable()).GetCell(current - 1);
    // Only tables with the same parent cell are neighbours. When the paragraph before lies in a
    // table of another level, nothing needs to be put between.
    if (!before || before->Table()->ParentCell() != parent) return;
    PieceTable& piece_table = importer.PieceTable();
    importer.AppendParagraph();
    importer.SetIsEmptyParagraph(true);
    // The append moved the reader on to the next paragraph, so index `current` now names the
    // finished, empty separator. List membership and direct formatting it took over from the input
    // position are removed, or it could show a number or take up space.
    Paragraph& separator = *piece_table.Paragraphs()[current];
    if (separator.IsInList()) piece_table.Numbering().RemoveParagraphFromList(current);
    separator.ParagraphProperties().ResetUse(UINT32_MAX);
    auto* mark = static_cast<TextRunBase*>(piece_table.Runs()[separator.LastRunIndex()]);
    mark->CharacterProperties().ResetUse(UINT16_MAX);
    // Set after the reset, so that the reset cannot take it away again.
    mark->CharacterProperties().SetHidden(true);
  }
  // The rows of a table inside a caption join the caption's table after the caption row: the
  // caption cell ends where they begin, so that it never covers them.
  void EndEnclosingCaption();
  // A table tag comes before any row or cell tag below this one: its rows join that table.
  bool StandsDirectlyInTable() const {
    // The search starts below the top entry, which is this tag itself. For table, tr, td, table it
    // meets the td first and gives false: a nested table. For table, caption, table it passes over
    // the caption, finds the outer table and gives true.
    const auto& stack = Importer().TagsStack();
    for (int32_t i = static_cast<int32_t>(stack.size()) - 2; i >= 0; --i) {
      const HtmlTagNameId id = stack[static_cast<size_t>(i)].tag->Name();
      if (id == HtmlTagNameId::Table) return true;
      if (id == HtmlTagNameId::TR || IsCellId(id)) return false;
    }
    return false;
  }
  TableCell* FindParentCell() const {
    // Cells are added at the end of the last row, so the cell being filled is the last one there.
    // A tr met before a cell means that the table stands in a row but in no cell, and it gets no
    // parent.
    qw::Table* outer = Helper().Table();
    if (!outer || !outer->LastRow()) return nullptr;
    const auto& stack = Importer().TagsStack();
    for (int32_t i = static_cast<int32_t>(stack.size()) - 2; i >= 0; --i) {
      const HtmlTagNameId id = stack[static_cast<size_t>(i)].tag->Name();
      if (IsCellId(id) || id == HtmlTagNameId::Caption) return outer->LastRow()->LastCell();
      if (id == HtmlTagNameId::TR) return nullptr;
    }
    return nullptr;
  }

  HtmlTableProperties properties_;
  qw::Table* table_ = nullptr;
  bool created_ = false;
};

// row_properties_ keeps the row's settings for as long as the tag is open, because nested tables
// write their own into the input position. opened_ tells that this tag got a row in the model;
// without it, the end of a stray tr would work on the last row of some other table.
class TrTag final : public TableTagBase {
 public:
  using TableTagBase::TableTagBase;
  HtmlTableRowProperties& RowProperties() { return row_properties_; }

  void ApplyTagProperties() override {
    HtmlInputPosition& position = Importer().Position();
    position.RowProperties().CopyFrom(row_properties_);
    // Without a usable align attribute, the alignment already in the position stays in force for
    // the cells.
    if (alignment_.used) {
      position.DefaultAlignment() = alignment_;
      position.ParagraphFormatting().SetAlignment(alignment_.value);
    }
    if (row_properties_.UseBackgroundColor())
      row_properties_.ApplyPropertiesToCharacter(position.CharacterFormatting());
  }
  void AfterOpenTagProcess() override {
    if (!Helper().TablesAllowed() || !Helper().IsInTable() || !IsTopOfStack()) return;
    opened_ = true;
    TableRow* row = Helper().CreateNewRowOrGetLastEmpty();
    Importer().Position().RowProperties().ApplyPropertiesToRow(row->Properties());
  }
  void BeforeDeleteTagFromStack(int32_t index) override {
    TagBase::BeforeDeleteTagFromStack(index);
    auto* open = dynamic_cast<TrTag*>(Importer().TagsStack()[static_cast<size_t>(index)].tag);
    if (!open || !open->opened_ || !Helper().IsInTable() || !Helper().Table()->LastRow()) return;
    CloseInnerTags(Importer(), index);
    HtmlInputPosition& position = Importer().Position();
    // Rows of a nested table may have left their properties in the position; this row's own come
    // back here.
    position.RowProperties().CopyFrom(open->row_properties_);
    TableRow& row = *Helper().Table()->LastRow();
    // Text written straight into a tr that has no cell gets one, or it would lie between the
    // table's rows without belonging to the table. The start is found before EndCellParagraph is
    // called, since that call can append a paragraph and so move the current index.
    if (!Importer().IsEmptyParagraph() && row.CellCount() == 0) {
      TableCell* cell = &TableBuilder::AddCell(row);
      Importer().CountCell(row);
      const int32_t start = Helper().FindStartParagraphIndexForCell(position.ParagraphIndex());
      Helper().InitializeTableCell(cell, start, EndCellParagraph(Importer(), start));
    }
    LimitFontSizes(row);
  }

 protected:
  bool ProcessAttribute(std::u16string_view name, const std::u16string& value) override {
    if (name == u"ALIGN") {
      if (auto alignment = ReadParagraphAlignment(value)) alignment_.Set(*alignment);
    } else if (name == u"BGCOLOR") {
      row_properties_.SetBackgroundColor(ImportColor(value));
    } else if (name == u"VALIGN") {
      row_properties_.SetVerticalAlignment(ReadVerticalAlignment(value));
    } else if (name == u"HEIGHT") {
      bool relative = false;
      const std::optional<float> points = ReadHeightPoints(value, relative);
      if (points && *points > 0) {
        // The cap is applied before rounding, so the result fits into 32 bits. A height already
        // set gives way only to a larger one: 300 stays when 200 comes, and 400 replaces it. As a
        // minimum, the height still lets the row grow with its content.
        const auto height = static_cast<int32_t>(
            std::lround(std::min(Importer().UnitConverter().PointsToModelUnitsF(*points), 1.0e8f)));
        if (!row_properties_.UseHeight() || height > row_properties_.Height().value)
          row_properties_.SetHeight({height, HeightUnitType::Minimum});
      }
    } else if (name != u"BORDERCOLOR") {
      return TagBase::ProcessAttribute(name, value);
    }
    return true;
  }

 private:
  // A row of a fixed least height keeps the single-run text of its one-paragraph cells within
  // it.
  void LimitFontSizes(TableRow& row) {
    if (!row.Properties().UseHeight() ||
        row.Properties().Height().Type() != HeightUnitType::Minimum)
      return;
    const DocumentModelUnitConverter& units = Importer().UnitConverter();
    // Cut to whole points and held at 1 or more, so that a font size never becomes 0. Sizes are
    // compared in half points: a row of 10.8 points gives 10, so text of 12 points (24) exceeds 20
    // and is set to 20.
    const int32_t points = std::max(static_cast<int32_t>(units.ModelUnitsToPointsF(
                                        static_cast<float>(row.Properties().Height().Value()))),
                                    1);
    PieceTable& piece_table = Importer().PieceTable();
    for (int32_t i = 0; i < row.CellCount(); ++i) {
      const TableCell& cell = *row.GetCell(i);
      // Cells of several paragraphs are passed over, and so is a cell whose start is negative,
      // which is no index into the paragraphs.
      if (cell.StartParagraphIndex() != cell.EndParagraphIndex() || cell.StartParagraphIndex() < 0)
        continue;
      const Paragraph& paragraph = *piece_table.Paragraphs()[cell.StartParagraphIndex()];
      // One run of text before the paragraph mark.
      if (paragraph.LastRunIndex() - paragraph.FirstRunIndex() != 1) continue;
      auto* run = dynamic_cast<TextRunBase*>(piece_table.Runs()[paragraph.FirstRunIndex()]);
      if (!run) continue;
      CharacterProperties& properties = run->CharacterProperties();
      if (properties.DoubleFontSize() > points * 2) properties.SetDoubleFontSize(points * 2);
    }
  }

  HtmlTableRowProperties row_properties_;
  HtmlParagraphAlignment alignment_;
  bool opened_ = false;
};

// The life of a cell, common to td, th and caption. Opening the tag creates the model cell through
// CreateModelCell and notes its first paragraph; EndCell finds the last one and hands both to the
// helper; AfterCellEnded leaves room for a derived class's bookkeeping. without_table_ marks a tag
// that got no cell, so its text stays where it is, outside any cell of its own.
class TableCellTag : public TableTagBase {
 public:
  using TableTagBase::TableTagBase;
  bool WithoutTable() const { return without_table_; }
  TableCell* ModelCell() const { return cell_; }
  int32_t StartParagraphIndex() const { return start_paragraph_index_; }

  void AfterOpenTagProcess() override {
    if (!Helper().TablesAllowed() || !Helper().IsInTable() || !IsTopOfStack()) {
      without_table_ = true;
      return;
    }
    // Has to come first: ending the open cell can append a paragraph, and the new cell's start is
    // read from the current paragraph below. Read earlier, it would fall on a paragraph that
    // belongs to the cell before.
    EndEnclosingCell();
    cell_ = CreateModelCell();
    start_paragraph_index_ =
        Helper().FindStartParagraphIndexForCell(Importer().Position().ParagraphIndex());
    cell_->SetStartParagraphIndex(start_paragraph_index_);
    Importer().SetIsEmptyParagraph(true);
  }
  void BeforeDeleteTagFromStack(int32_t index) override {
    TagBase::BeforeDeleteTagFromStack(index);
    auto* open =
        dynamic_cast<TableCellTag*>(Importer().TagsStack()[static_cast<size_t>(index)].tag);
    if (!open || open->WithoutTable() || !open->ModelCell() || !Helper().IsInTable()) return;
    CloseInnerTags(Importer(), index);
    // The cell may have been ended already, by a later cell tag in the same row or by a table
    // inside a caption. A second end would stretch it over the paragraphs that came after it.
    if (open->ended_) return;
    open->EndCell();
    open->AfterCellEnded();
  }
  // The cell's paragraphs are complete from here on.
  void EndCell() {
    if (ended_ || without_table_ || !cell_) return;
    ended_ = true;
    Helper().InitializeTableCell(cell_, start_paragraph_index_,
                                 EndCellParagraph(Importer(), start_paragraph_index_));
  }

 protected:
  virtual TableCell* CreateModelCell() = 0;
  virtual void AfterCellEnded() {}

 private:
  // A cell tag met inside a cell of the same row (a td inside a th left open) starts the next
  // cell: the open one ends here, or it would reach over its siblings' paragraphs.
  void EndEnclosingCell() {
    // The nearest table or tr stops the search, so a cell of a nested table does not end the cell
    // around that table. For table, tr, td, td the first td ends; for td, table, tr, td the inner
    // tr is met first and nothing does. An open caption ends here too, since its tag is a
    // TableCellTag.
    const auto& stack = Importer().TagsStack();
    for (int32_t i = static_cast<int32_t>(stack.size()) - 2; i >= 0; --i) {
      TagBase* tag = stack[static_cast<size_t>(i)].tag;
      if (tag->Name() == HtmlTagNameId::Table || tag->Name() == HtmlTagNameId::TR) return;
      if (auto* cell = dynamic_cast<TableCellTag*>(tag)) {
        cell->EndCell();
        cell->AfterCellEnded();
        return;
      }
    }
  }

  TableCell* cell_ = nullptr;
  int32_t start_paragraph_index_ = 0;
  bool without_table_ = false;
  bool ended_ = false;
};

// Most attributes wait in cell_properties_ until ApplyTagProperties copies them to the position;
// the row span is written to the position at once. row_span_ keeps that number for the end of the
// cell, because a nested table sets the position's row span back to 1.
class TdTag : public TableCellTag {
 public:
  using TableCellTag::TableCellTag;

  void ApplyTagProperties() override {
    HtmlInputPosition& position = Importer().Position();
    position.CellProperties() = cell_properties_;
    if (alignment_.used) {
      position.DefaultAlignment() = alignment_;
      position.ParagraphFormatting().SetAlignment(alignment_.value);
    }
  }
  int32_t GetStartIndexAllowedSearchScope() const override {
    // Gives the index of the nearest tr. With table, tr, td, table, tr, td on the stack that is 4,
    // the inner row, so the scope leaves out the outer cell at 2.
    const auto& stack = Importer().TagsStack();
    for (int32_t i = static_cast<int32_t>(stack.size()) - 1; i >= 0; --i)
      if (stack[static_cast<size_t>(i)].tag->Name() == HtmlTagNameId::TR) return i;
    return 0;
  }

 protected:
  bool ProcessAttribute(std::u16string_view name, const std::u16string& value) override {
    HtmlInputPosition& position = Importer().Position();
    if (name == u"BGCOLOR") {
      // An unreadable colour still blocks the row's and the table's.
      cell_properties_.SetBackgroundColor(ImportColor(value));
    } else if (name == u"BORDERCOLOR") {
      const AlphaColor color = ImportColor(value);
      HtmlBordersProperties& borders = cell_properties_.Borders();
      borders.TopBorder().SetColor(color);
      borders.BottomBorder().SetColor(color);
      borders.RightBorder().SetColor(color);
      borders.LeftBorder().SetColor(color);
    } else if (name == u"VALIGN") {
      cell_properties_.SetVerticalAlignment(ReadVerticalAlignment(value));
    } else if (name == u"ALIGN") {
      if (auto alignment = ReadParagraphAlignment(value)) alignment_.Set(*alignment);
    } else if (name == u"HEIGHT") {
      ApplyHeightToRow(value);
    } else if (name == u"WIDTH") {
      const WidthUnitInfo width =
          ConvertPixelsValueToWidthUnitInfo(Importer().UnitConverter(), value);
      if (width.type != WidthUnitType::Nil) cell_properties_.SetPreferredWidth(width);
    } else if (name == u"NOWRAP") {
      cell_properties_.SetNoWrap(true);
    } else if (name == u"COLSPAN") {
      const std::optional<int32_t> span = ParseSpan(value);
      // A span of 0 or 1 and an unreadable one are not stored, which leaves a plain cell. Larger
      // ones are held within the table builder's limits; the same goes for the row span below.
      if (span && *span > 1) cell_properties_.SetColumnSpan(TableBuilder::ClampColumnSpan(*span));
    } else if (name == u"ROWSPAN") {
      const std::optional<int32_t> span = ParseSpan(value);
      if (span && *span > 1) position.SetTableCellRowSpan(TableBuilder::ClampRowSpan(*span));
    } else if (name != u"AXIS" && name != u"ABBR" && name != u"SCOPE" && name != u"HEADERS" &&
               name != u"BACKGROUND") {
      return TagBase::ProcessAttribute(name, value);
    }
    return true;
  }

  TableCell* CreateModelCell() override {
    HtmlTablesImportHelper& helper = Helper();
    HtmlInputPosition& position = Importer().Position();
    qw::Table& table = *helper.Table();
    // A cell that comes straight after the table tag, with no row yet, gets a row made for it.
    if (!table.LastRow()) helper.CreateNewRow();
    TableRow& row = *table.LastRow();
    TableCell* cell = &TableBuilder::AddCell(row);
    Importer().CountCell(row);
    ApplyPositionToCell(*cell);
    row_span_ = position.TableCellRowSpan();
    // A cell that reaches over several rows does not put the position's row properties, a height
    // among them, on the row it starts in.
    if (FindRowTag() && row_span_ <= 1)
      position.RowProperties().ApplyPropertiesToRow(row.Properties());
    const int32_t span = std::max(1, cell->ColumnSpan());
    HtmlImportedTableInfo& info = *helper.TableInfo();
    // Captions are listed in TableCaption and have rows of their own, so with one caption the
    // first real row makes the count 2, which is 1 + 1. The cells of that row set the column
    // count: spans of 1, 2 and 1 bring the caption's span to 4. In later rows a cell extends the
    // collection only when it sticks out, as with column index 2 and span 2 against a size of 3.
    if (table.Rows().Count() == static_cast<int32_t>(info.TableCaption().size()) + 1) {
      info.AddCellToSpanCollection(row_span_, span);
      info.SetCaptionColSpan(info.CaptionColSpan() + span);
    } else if (static_cast<int64_t>(info.CellsRowSpanCollection().size()) <
               int64_t{info.ColumnIndex()} + span) {
      info.ExpandSpanCollection(row_span_, span);
    }
    return cell;
  }
  void AfterCellEnded() override {
    Helper().UpdateFirstRowSpanCollection(row_span_, std::max(1, ModelCell()->ColumnSpan()));
  }

 private:
  void ApplyPositionToCell(TableCell& cell) {
    HtmlInputPosition& position = Importer().Position();
    // A copy is filled in here, so that what this cell takes from its row and table does not stay
    // in the position as if the cell had set it.
    CssCellProperties properties = position.CellProperties();
    if (!properties.UseBackgroundColor()) {
      // The table's colour goes on first and the row's over it, so the row wins when both are set.
      // A cell with a colour of its own gets neither.
      if (position.TableProperties().UseBackgroundColor())
        position.TableProperties().ApplyBackgroundColorToCell(properties);
      if (position.RowProperties().UseBackgroundColor())
        position.RowProperties().ApplyBackgroundColorToCell(properties);
    }
    if (!properties.UseVerticalAlignment()) {
      // The cell's own setting comes first, then the row's, then the centre, which is where HTML
      // puts the content of a cell by default.
      if (position.RowProperties().UseVerticalAlignment())
        position.RowProperties().ApplyVerticalAlignmentToCell(properties);
      if (!properties.UseVerticalAlignment())
        properties.SetVerticalAlignment(VerticalAlignment::Center);
    }
    if (!properties.UsePreferredWidth()) properties.SetPreferredWidth({WidthUnitType::Auto, 0});
    // 0 means that no span was given and is kept as it is; CreateModelCell counts it as 1.
    properties.SetColumnSpan(
        properties.ColumnSpan() > 0 ? TableBuilder::ClampColumnSpan(properties.ColumnSpan()) : 0);
    properties.ApplyPropertiesToCell(cell.Properties());
    if (position.TableCellRowSpan() > 1) cell.SetVerticalMerging(MergingState::Restart);
  }
  TrTag* FindRowTag() const {
    const auto& stack = Importer().TagsStack();
    for (int32_t i = static_cast<int32_t>(stack.size()) - 2; i >= 1; --i)
      if (auto* row = dynamic_cast<TrTag*>(stack[static_cast<size_t>(i)].tag)) return row;
    return nullptr;
  }
  void ApplyHeightToRow(std::u16string_view value) {
    bool relative = false;
    const std::optional<float> points = ReadHeightPoints(value, relative);
    if (!points || relative) return;
    TrTag* row = FindRowTag();
    if (!row) return;
    const auto height = static_cast<int32_t>(std::lround(
        std::clamp(Importer().UnitConverter().PointsToModelUnitsF(*points), 0.0f, 1.0e8f)));
    // Both copies are needed. The position's is applied to the model row when the cell is created,
    // and the tr tag's own is copied back to the position when the row ends.
    row->RowProperties().SetHeight({height, HeightUnitType::Minimum});
    Importer().Position().RowProperties().SetHeight({height, HeightUnitType::Minimum});
  }

  CssCellProperties cell_properties_;
  HtmlParagraphAlignment alignment_;
  int32_t row_span_ = 1;
};

// Attributes, cell creation and the span bookkeeping are those of a td; only the formatting put on
// the input position is added to.
class ThTag final : public TdTag {
 public:
  using TdTag::TdTag;
  void ApplyTagProperties() override {
    TdTag::ApplyTagProperties();
    HtmlInputPosition& position = Importer().Position();
    position.CharacterFormatting().SetFontBold(true);
    position.ParagraphFormatting().SetAlignment(ParagraphAlignment::Center);
    position.DefaultAlignment().Set(ParagraphAlignment::Center);
  }
};

// A caption becomes a bold, centred cell without borders. It adds nothing to the span collections,
// so it keeps the empty AfterCellEnded.
class CaptionTag final : public TableCellTag {
 public:
  using TableCellTag::TableCellTag;
  void ApplyTagProperties() override {
    HtmlInputPosition& position = Importer().Position();
    position.CharacterFormatting().SetFontBold(true);
    position.ParagraphFormatting().SetAlignment(ParagraphAlignment::Center);
  }

 protected:
  bool ProcessAttribute(std::u16string_view name, const std::u16string& value) override {
    // Taken as known but without effect: the text stays centred whatever the value.
    if (name == u"ALIGN") return true;
    return TagBase::ProcessAttribute(name, value);
  }
  TableCell* CreateModelCell() override {
    HtmlTablesImportHelper& helper = Helper();
    TableRow& row = *helper.CreateNewRowOrGetLastEmpty();
    Importer().Position().RowProperties().ApplyPropertiesToRow(row.Properties());
    TableCell* cell = &TableBuilder::AddCell(row);
    Importer().CountCell(row);
    TableCellBorders& borders = cell->Properties().Borders();
    borders.TopBorder().SetStyle(BorderLineStyle::None);
    borders.LeftBorder().SetStyle(BorderLineStyle::None);
    borders.BottomBorder().SetStyle(BorderLineStyle::None);
    borders.RightBorder().SetStyle(BorderLineStyle::None);
    HtmlImportedTableInfo& info = *helper.TableInfo();
    // When rows were read before the caption, the first of them has already given the column
    // count, and the caption spans all of it. For a caption that comes first the count is still 0,
    // and no span is set here.
    if (info.CaptionColSpan() > 0) cell->SetColumnSpan(info.CaptionColSpan());
    // The td code compares the length of this list with the number of rows to recognise the first
    // real row, so a caption missing from it would throw off the column count.
    info.TableCaption().push_back(cell);
    return cell;
  }
};

void TableTag::EndEnclosingCaption() {
  // The nearest table ends the search, so a caption further out is not touched. EndCell marks the
  // caption as ended, and its own closing later leaves the cell as it is.
  const auto& stack = Importer().TagsStack();
  for (int32_t i = static_cast<int32_t>(stack.size()) - 2; i >= 0; --i) {
    TagBase* tag = stack[static_cast<size_t>(i)].tag;
    if (tag->Name() == HtmlTagNameId::Table) return;
    if (tag->Name() == HtmlTagNameId::Caption) {
      if (auto* caption = dynamic_cast<TableCellTag*>(tag)) caption->EndCell();
      return;
    }
  }
}

}  // namespace

// Gives a new tag owned by the caller. An id other than these five, thead, tbody and tfoot
// included, gives null, so the result has to be tested before use.
std::unique_ptr<TagBase> CreateTableTag(HtmlImporter& importer, HtmlTagNameId id) {
  switch (id) {
    case HtmlTagNameId::Table:
      return std::make_unique<TableTag>(importer);
    case HtmlTagNameId::TR:
      return std::make_unique<TrTag>(importer);
    case HtmlTagNameId::TD:
      return std::make_unique<TdTag>(importer);
    case HtmlTagNameId::TH:
      return std::make_unique<ThTag>(importer);
    case HtmlTagNameId::Caption:
      return std::make_unique<CaptionTag>(importer);
    default:
      return nullptr;
  }
}

}  // namespace qw::html
