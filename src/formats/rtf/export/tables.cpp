// Tables: each top-level row between its row definitions, "\cell" and "\row"; nested tables in
// the nested form with "\itap", "\nestcell" and a "\*\nesttableprops" group per row.
#include <limits>

#include "base/exception.h"
#include "formats/rtf/export/exporter.h"
#include "formats/rtf/import/destination_piece_table.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/formatting/border_properties.h"
#include "model/formatting/table_borders.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/table_row_properties.h"
#include "model/formatting/table_units.h"
#include "model/formatting/unit_properties.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_grid.h"
#include "model/tables/table_grid_calculator.h"
#include "model/tables/table_styles.h"
#include "model/tables/table_widths_calculator.h"

namespace qw::rtf {
namespace {

constexpr AlphaColor kTransparentWhite = 0x00FFFFFF;

class TableState : public PropertiesExporter {
 public:
  TableState(ContentExporter& content, qw::Table& table, int32_t nesting_level)
      : PropertiesExporter(static_cast<qw::DocumentModel&>(content.DocumentModel()),
                           content.RtfBuilder(), content.Helper()),
        content_(&content),
        table_(&table),
        nesting_level_(nesting_level) {
    const int32_t style = table.StyleIndex();
    if (style > 0 && style < TableStylesOf(DocumentModel()).Count()) {
      const auto& map = Helper().TableStylesCollectionIndex();
      const auto found = map.find(TableStylesOf(DocumentModel()).GetItem(style)->StyleName());
      if (found != map.end()) table_style_index_ = found->second;
    }
    RtfTableWidthsCalculator widths(DocumentModel().ToDocumentLayoutUnitConverter());
    TableGridCalculator calculator(&widths, std::numeric_limits<int32_t>::max(), {});
    grid_ = calculator.CalculateTableGrid(table, widths.GetPercentBaseWidth());
  }

  // Answers the table's last paragraph.
  int32_t Export() {
    for (int32_t r = 0; r < table_->Rows().Count(); ++r) ExportRow(*table_->Rows().GetItem(r), r);
    return table_->EndParagraphIndex();
  }

 private:
  bool IsNested() const { return nesting_level_ > 1; }

  void ExportRow(const TableRow& row, int32_t row_index) {
    for (int32_t c = 0; c < row.Cells().Count(); ++c)
      ExportCell(*row.Cells().GetItem(c), row, row_index);
    if (IsNested()) {
      RtfBuilder().OpenGroup();
      RtfBuilder().WriteCommand("\\*\\nesttableprops");
      WriteRowDefinition(row, row_index);
      RtfBuilder().WriteCommand("\\nestrow");
      RtfBuilder().CloseGroup();
    } else {
      WriteRowDefinition(row, row_index);
      RtfBuilder().WriteCommand("\\row");
    }
  }

  // The table nested directly in `cell` that holds paragraph `index`, if any.
  qw::Table* NestedTableAt(const TableCell& cell, int32_t index) const {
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

  void ExportCell(const TableCell& cell, const TableRow& row, int32_t row_index) {
    const int32_t first = cell.StartParagraphIndex();
    const int32_t last = cell.EndParagraphIndex();
    const qw::PieceTable& story = content_->PieceTable();
    // A row begins with its definition, also when its first cell begins with a nested table.
    if (!IsNested() && cell.IsFirstCellInRow()) WriteRowDefinition(row, row_index);
    for (int32_t p = first; p <= last; ++p) {
      if (qw::Table* nested = NestedTableAt(cell, p)) {
        TableState state(*content_, *nested, nesting_level_ + 1);
        p = state.Export();
        // The nested rows replaced the reader's current row settings.
        if (!IsNested()) WriteRowDefinition(row, row_index);
        continue;
      }
      const Paragraph& paragraph = *story.Paragraphs().GetItem(p);
      content_->ExportParagraphCore(paragraph, nesting_level_, 0, -1);
      if (p != last) {
        RtfBuilder().WriteCommand("\\par");
      } else if (IsNested()) {
        RtfBuilder().WriteCommand("\\nestcell");
        RtfBuilder().OpenGroup();
        RtfBuilder().WriteCommand("\\nonesttables");
        RtfBuilder().WriteCommand("\\par");
        RtfBuilder().CloseGroup();
      } else {
        RtfBuilder().WriteCommand("\\cell");
      }
    }
  }

  int32_t LayoutToTwips(int64_t layout) const {
    const auto clamped = static_cast<int32_t>(std::clamp<int64_t>(
        layout, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    return Twips(DocumentModel().ToDocumentLayoutUnitConverter().ToModelUnits(clamped));
  }

  // The grid columns of a cell, each counting at least 1.
  int64_t GetCellWidth(int32_t first_column, int32_t span) const {
    if (first_column < 0 || span <= 0) ThrowInternalException();
    int64_t width = 0;
    for (int32_t i = first_column; i < first_column + span; ++i) {
      if (i < static_cast<int32_t>(grid_->columns.size()))
        width += std::max(1, grid_->columns[static_cast<size_t>(i)].width);
      else
        width += 1;
    }
    return width;
  }

  void WriteRowDefinition(const TableRow& row, int32_t row_index) {
    Builder& builder = RtfBuilder();
    const qw::TableProperties& table = table_->TableProperties();
    const qw::TableRowProperties& properties = row.Properties();
    builder.WriteCommand("\\trowd");
    builder.WriteCommand("\\irow", row_index);
    const bool first_row_look = table.TableLook().Contains(RichEditTableLookType::ApplyFirstRow);
    builder.WriteCommand("\\irowband", first_row_look ? row_index - 1 : row_index);
    if (row_index == table_->Rows().Count() - 1) builder.WriteCommand("\\lastrow");
    if (table_style_index_ >= 0) builder.WriteCommand("\\ts", table_style_index_);
    const auto margin_twips = [this](const WidthUnitInfo& width) {
      return width.Type() == WidthUnitType::ModelUnits ? Twips(width.Value()) : 0;
    };
    const int32_t gap = (margin_twips(table.CellMargins().Left().Info()) +
                         margin_twips(table.CellMargins().Right().Info())) /
                        2;
    if (gap > 0) builder.WriteCommand("\\trgaph", gap);
    switch (properties.TableRowAlignment()) {
      case RichEditTableRowAlignment::Center:
        builder.WriteCommand("\\trqc");
        break;
      case RichEditTableRowAlignment::Right:
        builder.WriteCommand("\\trqr");
        break;
      default:
        break;
    }
    WriteTableBorders(table.Borders());
    if (table.FloatingPosition().TextWrapping() == TextWrapping::Around)
      WriteFloatingPosition(table.FloatingPosition().Info());

    // Cell edges start at the row's left position, as the reader takes the first width from
    // the first edge minus \trleft.
    const int32_t grid_before = row.GridBefore();
    int64_t before = 0;
    for (int32_t i = 0; i < grid_before && i < static_cast<int32_t>(grid_->columns.size()); ++i)
      before += grid_->columns[static_cast<size_t>(i)].width;
    const WidthUnitInfo& indent = table.TableIndent().Info();
    const int32_t indent_twips =
        indent.Type() == WidthUnitType::ModelUnits ? Twips(indent.Value()) : 0;
    if (row_left_offset_ == kNotComputed) {
      const TableCell* first = row.Cells().Count() > 0 ? row.Cells().GetItem(0) : nullptr;
      row_left_offset_ = 0;
      if (first) {
        row_left_offset_ = std::max(Twips(first->GetActualLeftCellBorder().Info().Width()) / 2,
                                    margin_twips(first->GetActualLeftMargin().Info()));
      }
    }
    const int32_t left = LayoutToTwips(before) + indent_twips - row_left_offset_;
    builder.WriteCommand("\\trleft", left);
    const HeightUnitInfo& height = properties.Height().Info();
    if (height.Type() == HeightUnitType::Minimum)
      builder.WriteCommand("\\trrh", Twips(height.Value()));
    if (height.Type() == HeightUnitType::Exact)
      builder.WriteCommand("\\trrh", -Twips(height.Value()));
    if (properties.Header()) WriteBoolKeyword("\\trhdr", true);
    if (properties.CantSplit()) WriteBoolKeyword("\\trkeep", true);
    WriteWidthUnit(table.PreferredWidth().Info(), "\\trftsWidth", "\\trwWidth");
    WriteWidthUnit(properties.WidthBefore().Info(), "\\trftsWidthB", "\\trwWidthB");
    WriteWidthUnit(properties.WidthAfter().Info(), "\\trftsWidthA", "\\trwWidthA");
    if (table.TableLayout() == RichEditTableLayoutType::Autofit)
      builder.WriteCommand("\\trautofit", 1);
    const WidthUnitInfo& spacing = properties.CellSpacing().Info();
    WriteWidthUnitInTwips(spacing, "\\trspdfl", "\\trspdl");
    WriteWidthUnitInTwips(spacing, "\\trspdfb", "\\trspdb");
    WriteWidthUnitInTwips(spacing, "\\trspdfr", "\\trspdr");
    WriteWidthUnitInTwips(spacing, "\\trspdft", "\\trspdt");
    const std::tuple<const WidthUnitInfo*, std::string_view, std::string_view> margins[] = {
        {&table.CellMargins().Left().Info(), "\\trpaddfl", "\\trpaddl"},
        {&table.CellMargins().Bottom().Info(), "\\trpaddfb", "\\trpaddb"},
        {&table.CellMargins().Right().Info(), "\\trpaddfr", "\\trpaddr"},
        {&table.CellMargins().Top().Info(), "\\trpaddft", "\\trpaddt"}};
    for (const auto& [margin, type_keyword, value_keyword] : margins) {
      if (IsWidthUnitSet(*margin)) WriteWidthUnitInTwips(*margin, type_keyword, value_keyword);
    }
    const RichEditTableLookTypes look = table.TableLook();
    const std::pair<RichEditTableLookType, std::string_view> looks[] = {
        {RichEditTableLookType::ApplyFirstColumn, "\\tbllkhdrcols"},
        {RichEditTableLookType::ApplyFirstRow, "\\tbllkhdrrows"},
        {RichEditTableLookType::ApplyLastColumn, "\\tbllklastcol"},
        {RichEditTableLookType::ApplyLastRow, "\\tbllklastrow"},
        {RichEditTableLookType::DoNotApplyColumnBanding, "\\tbllknocolband"},
        {RichEditTableLookType::DoNotApplyRowBanding, "\\tbllknorowband"}};
    for (const auto& [flag, keyword] : looks) {
      if (look.Contains(flag)) builder.WriteCommand(keyword);
    }
    WriteWidthUnit(indent, "\\tblindtype", "\\tblind", true);
    WriteBandSizes();

    int64_t right = 0;
    int32_t column = grid_before;
    for (int32_t c = 0; c < row.Cells().Count(); ++c) {
      const TableCell& cell = *row.Cells().GetItem(c);
      const int32_t span = std::max(1, cell.ColumnSpan());
      // A width the file gave in twips comes back as it was; the grid answers for the rest.
      const WidthUnitInfo& preferred = cell.PreferredWidth().Info();
      if (preferred.Type() == WidthUnitType::ModelUnits && preferred.Value() > 0) {
        right += Twips(preferred.Value());
      } else {
        right += LayoutToTwips(GetCellWidth(column, span));
      }
      column += span;
      WriteCellProperties(cell);
      builder.WriteCommand("\\cellx", static_cast<int32_t>(std::clamp<int64_t>(
                                          left + right, std::numeric_limits<int32_t>::min(),
                                          std::numeric_limits<int32_t>::max())));
    }
  }

  void WriteBandSizes() {
    const int32_t style_index = table_->StyleIndex();
    const TableStyleCollection& styles = TableStylesOf(DocumentModel());
    const TableStyle* style =
        style_index >= 0 && style_index < styles.Count() ? styles.GetItem(style_index) : nullptr;
    const int32_t rows = table_->TableStyleRowBandSize();
    if (rows != 0 && ((style != nullptr && style->HasRowBandingStyleProperties()) || rows > 1))
      RtfBuilder().WriteCommand("\\tscbandsh", rows);
    const int32_t columns = table_->TableStyleColBandSize();
    if (columns != 0 &&
        ((style != nullptr && style->HasColumnBandingStyleProperties()) || columns > 1))
      RtfBuilder().WriteCommand("\\tscbandsv", columns);
  }

  void WriteCellProperties(const TableCell& cell) {
    Builder& builder = RtfBuilder();
    const qw::TableCellProperties& properties = cell.Properties();
    if (cell.VerticalMerging() == MergingState::Restart) builder.WriteCommand("\\clvmgf");
    if (cell.VerticalMerging() == MergingState::Continue) builder.WriteCommand("\\clvmrg");
    switch (properties.VerticalAlignment()) {
      case VerticalAlignment::Top:
        builder.WriteCommand("\\clvertalt");
        break;
      // Both has no cell form; centred is the nearest.
      case VerticalAlignment::Both:
      case VerticalAlignment::Center:
        builder.WriteCommand("\\clvertalc");
        break;
      case VerticalAlignment::Bottom:
        builder.WriteCommand("\\clvertalb");
        break;
    }
    AlphaColor background = cell.BackgroundColor();
    if (background == 0 || background == kTransparentWhite)
      background = table_->TableProperties().BackgroundColor();
    if (background != 0 && background != kTransparentWhite)
      builder.WriteCommand("\\clcbpat",
                           Helper().GetColorIndex(ExportHelper::BlendWithWhite(background)));
    const AlphaColor foreground = properties.ForegroundColor();
    if (properties.UseForegroundColor() && foreground != 0 && foreground != kTransparentWhite)
      builder.WriteCommand("\\clcfpat",
                           Helper().GetColorIndex(ExportHelper::BlendWithWhite(foreground)));
    if (properties.UseShading()) {
      const int32_t shading = DestinationPieceTable::GetShadingValue(properties.Shading());
      if (shading != 0) builder.WriteCommand("\\clshdng", shading);
    }
    const std::pair<std::string_view, const BorderInfo*> borders[] = {
        {"\\clbrdrt", &cell.GetActualTopCellBorder().Info()},
        {"\\clbrdrl", &cell.GetActualLeftCellBorder().Info()},
        {"\\clbrdrb", &cell.GetActualBottomCellBorder().Info()},
        {"\\clbrdrr", &cell.GetActualRightCellBorder().Info()}};
    for (const auto& [keyword, border] : borders) {
      builder.WriteCommand(keyword);
      if (border->Style() == BorderLineStyle::Nil) {
        WriteBorder(BorderInfo(BorderLineStyle::None, 0xFF000000, 0));
      } else {
        WriteBorder(*border);
      }
    }
    if (properties.UseTextDirection()) {
      switch (properties.TextDirection()) {
        case TextDirection::LeftToRightTopToBottom:
          builder.WriteCommand("\\cltxlrtb");
          break;
        case TextDirection::TopToBottomRightToLeft:
          builder.WriteCommand("\\cltxtbrl");
          break;
        case TextDirection::BottomToTopLeftToRight:
          builder.WriteCommand("\\cltxbtlr");
          break;
        case TextDirection::LeftToRightTopToBottomRotated:
          builder.WriteCommand("\\cltxlrtbv");
          break;
        case TextDirection::TopToBottomRightToLeftRotated:
          builder.WriteCommand("\\cltxtbrlv");
          break;
        case TextDirection::TopToBottomLeftToRightRotated:
          break;
      }
    }
    if (properties.UseFitText() && properties.FitText()) WriteBoolKeyword("\\clFitText", true);
    if (properties.UseNoWrap() && properties.NoWrap()) WriteBoolKeyword("\\clNoWrap", true);
    if (properties.UseHideCellMark() && properties.HideCellMark())
      WriteBoolKeyword("\\clhidemark", true);
    WriteWidthUnit(cell.PreferredWidth().Info(), "\\clftsWidth", "\\clwWidth");
    // The reader swaps top and left: \clpadl holds the top margin, \clpadt the left one.
    const std::tuple<const WidthUnitInfo*, std::string_view, std::string_view> margins[] = {
        {&cell.GetActualBottomMargin().Info(), "\\clpadfb", "\\clpadb"},
        {&cell.GetActualTopMargin().Info(), "\\clpadfl", "\\clpadl"},
        {&cell.GetActualRightMargin().Info(), "\\clpadfr", "\\clpadr"},
        {&cell.GetActualLeftMargin().Info(), "\\clpadft", "\\clpadt"}};
    for (const auto& [margin, type_keyword, value_keyword] : margins) {
      if (IsWidthUnitSet(*margin)) WriteWidthUnitInTwips(*margin, type_keyword, value_keyword);
    }
  }

  static constexpr int32_t kNotComputed = -2147483647;

  ContentExporter* content_;
  qw::Table* table_;
  int32_t nesting_level_;
  int32_t table_style_index_ = -1;
  int32_t row_left_offset_ = kNotComputed;
  std::shared_ptr<const TableGrid> grid_;
};

}  // namespace

int32_t ExportRtfTable(ContentExporter& content, qw::Table& table) {
  return TableState(content, table, 1).Export();
}

}  // namespace qw::rtf
