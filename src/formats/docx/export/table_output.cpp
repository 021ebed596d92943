// Tables: "tblPr", "trPr" and "tcPr" with widths, borders, shading, margins, spans and merging.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <vector>

#include "formats/docx/export/exporter.h"
#include "formats/docx/export/value_forms.h"
#include "model/formatting/border_properties.h"
#include "model/formatting/table_borders.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_general_settings.h"
#include "model/formatting/table_infos.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/table_row_properties.h"
#include "model/formatting/unit_properties.h"
#include "model/tables/table.h"

namespace qw::docx {
namespace {

// Both is written "center", which is how Word reads a centred row.
std::string_view RowAlignmentForm(RichEditTableRowAlignment alignment) {
  if (alignment == RichEditTableRowAlignment::Both) return "center";
  return TableRowAlignmentTable().ToOpenXml(alignment, RichEditTableRowAlignment::Left);
}

}  // namespace

// Writes a width together with its type. A Nil type with value 0 means nothing was given and
// produces no element; ExportCellMargins repeats this same test to foresee it.
void WordProcessingMLBaseExporter::ExportWidthUnit(std::string_view name, WidthUnitType type,
                                                   int32_t value) {
  if (type == WidthUnitType::Nil && value == 0) return;
  WriteWpStartElement(name);
  // Only a length in model units may go through Twips. For the other types the number is not such
  // a length, and converting it would change its meaning, so it is written as held.
  WriteWpIntAttribute("w", type == WidthUnitType::ModelUnits ? Twips(value) : value);
  WriteWpStringAttribute("type", WidthUnitTypeTable().ToOpenXml(type, WidthUnitType::ModelUnits));
  WriteWpEndElement();
}

// Tells two kinds of no border apart. Nil means nothing to say and writes nothing. None is a
// statement: with nil_when_none it becomes an explicit "nil", otherwise it goes through
// ExportParagraphBorder like any other style.
void WordProcessingMLBaseExporter::ExportBorder(std::string_view name, const BorderInfo& border,
                                                bool nil_when_none) {
  if (border.style == BorderLineStyle::Nil) return;
  if (nil_when_none && border.style == BorderLineStyle::None) {
    WriteWpStartElement(name);
    WriteWpStringAttribute("val", "nil");
    WriteWpEndElement();
    return;
  }
  ExportParagraphBorder(name, border);
}

// The cell flag is handed on as nil_when_none, so a cell can switch off a border that its table
// draws. The sides are in the schema's order, the inner ones last.
void WordProcessingMLBaseExporter::ExportBorders(std::string_view name, const BordersBase& borders,
                                                 bool cell) {
  struct Side {
    std::string_view name;
    bool used;
    const BorderInfo& border;
  };
  const Side sides[] = {
      {"top", borders.UseTopBorder(), borders.TopBorder().Info()},
      {"left", borders.UseLeftBorder(), borders.LeftBorder().Info()},
      {"bottom", borders.UseBottomBorder(), borders.BottomBorder().Info()},
      {"right", borders.UseRightBorder(), borders.RightBorder().Info()},
      {"insideH", borders.UseInsideHorizontalBorder(), borders.InsideHorizontalBorder().Info()},
      {"insideV", borders.UseInsideVerticalBorder(), borders.InsideVerticalBorder().Info()}};
  // Mirrors the rule in ExportBorder that Nil writes nothing. If the two differed, the outer
  // element could be opened without children or a border could be lost.
  bool any = false;
  for (const Side& side : sides)
    any = any || (side.used && side.border.style != BorderLineStyle::Nil);
  if (!any) return;
  WriteWpStartElement(name);
  for (const Side& side : sides) {
    if (side.used) ExportBorder(side.name, side.border, cell);
  }
  WriteWpEndElement();
}

void WordProcessingMLBaseExporter::ExportCellMargins(std::string_view name,
                                                     const CellMargins& margins) {
  struct Side {
    std::string_view name;
    bool used;
    const WidthUnit& unit;
  };
  const Side sides[] = {{"top", margins.UseTopMargin(), margins.Top()},
                        {"left", margins.UseLeftMargin(), margins.Left()},
                        {"bottom", margins.UseBottomMargin(), margins.Bottom()},
                        {"right", margins.UseRightMargin(), margins.Right()}};
  // A side counts only if ExportWidthUnit will write it, which takes both the use flag and
  // something other than Nil with 0. This keeps an empty margin element out of the file.
  bool any = false;
  for (const Side& side : sides) {
    any = any || (side.used && !(side.unit.Type() == WidthUnitType::Nil && side.unit.Value() == 0));
  }
  if (!any) return;
  WriteWpStartElement(name);
  for (const Side& side : sides) {
    if (side.used) ExportWidthUnit(side.name, side.unit.Type(), side.unit.Value());
  }
  WriteWpEndElement();
}

void WordProcessingMLBaseExporter::ExportTableGrid(const qw::Table& table) {
  // Other readers take the columns' widths from the grid (an empty one they share out equally).
  // A column takes the width of a one-column cell over it; a spanning cell shares what its
  // known columns leave among the others. Only when every cell gives its width in length units
  // and every column gets one is the grid written: otherwise the widths are left to the reader.
  std::vector<int64_t> widths;
  bool known = table.Rows().Count() > 0;
  // Both passes below use this walk, so they agree on where each cell starts. Counting begins
  // after the skipped columns, and a span below 1 counts as 1. With one column skipped, cells
  // spanning 2 and 1 start at columns 1 and 3.
  const auto for_each_cell = [&](const auto& action) {
    table.ForEachRow([&](TableRow& row) {
      int64_t column = row.GridBefore();
      row.ForEachCell([&](TableCell& cell) {
        const int64_t span = std::max(1, cell.ColumnSpan());
        action(cell, column, span);
        column += span;
      });
    });
  };
  for_each_cell([&](const TableCell& cell, int64_t column, int64_t span) {
    const WidthUnitInfo& width = cell.PreferredWidth().Info();
    // A single cell without a positive length gives up the whole grid. The limit of 1000 columns
    // also keeps a huge span from growing the vector. The walk goes on after a failure, but its
    // result is then no longer used.
    if (width.type != WidthUnitType::ModelUnits || width.value <= 0 || column + span > 1000) {
      known = false;
      return;
    }
    if (widths.size() < static_cast<size_t>(column + span))
      widths.resize(static_cast<size_t>(column + span), 0);
    // The first one-column cell over a column decides its width; cells in later rows do not change
    // it. A 0 marks a column that is still unknown.
    if (span == 1 && widths[static_cast<size_t>(column)] == 0)
      widths[static_cast<size_t>(column)] = width.value;
  });
  // The second pass indexes the vector without a bounds check. It relies on the first having
  // accepted every cell and so made the vector long enough.
  if (known) {
    for_each_cell([&](const TableCell& cell, int64_t column, int64_t span) {
      int64_t left = cell.PreferredWidth().Info().value;
      int64_t open = 0;
      // Finds what the known columns leave of this cell's width. For a cell of 3000 over three
      // columns, one of them known as 1000, left is 2000 and open is 2, so the loop below gives
      // each of the others 1000.
      for (int64_t c = column; c < column + span; ++c) {
        left -= widths[static_cast<size_t>(c)];
        if (widths[static_cast<size_t>(c)] == 0) ++open;
      }
      for (int64_t c = column; c < column + span && open > 0; ++c) {
        if (widths[static_cast<size_t>(c)] != 0) continue;
        // The share is the same for each open column, and the remainder of the division is
        // dropped. At least 1 is stored, even if the known columns are wider than the cell,
        // because 0 would mark the column as unknown again. Later cells treat these widths as
        // known.
        widths[static_cast<size_t>(c)] = std::max<int64_t>(1, left / open);
      }
    });
    // A column may still be 0 when no cell lies over it, for example one that every row skips at
    // its start. The grid is then given up too.
    known = std::none_of(widths.begin(), widths.end(), [](int64_t w) { return w == 0; });
  }
  if (!known || widths.empty()) {
    // The element itself is required by the schema between the properties and the rows, so it is
    // written empty and not left out.
    WriteWpEmptyElement("tblGrid");
    return;
  }
  WriteWpStartElement("tblGrid");
  for (const int64_t width : widths) {
    WriteWpStartElement("gridCol");
    WriteWpIntAttribute("w", Twips(static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX))));
    WriteWpEndElement();
  }
  WriteWpEndElement();
}

// Properties, grid and rows have to come in this order inside "tbl". The grid needs its own walk
// over all cells beforehand, since it precedes the first row.
int32_t WordProcessingMLBaseExporter::ExportTable(const TableExportInfo& table_info) {
  const qw::Table& table = table_info.Table();
  const TableProperties& properties = table.TableProperties();
  WriteWpStartElement("tbl");
  WriteWpStartElement("tblPr");
  if (table.StyleIndex() > 0) WriteWpStringValue("tblStyle", StyleId("T", table.StyleIndex()));
  ExportTablePropertiesCore(properties, true);
  WriteWpEndElement();
  ExportTableGrid(table_info.Table());
  // The qualified call runs the base class's export inside the open element; an unqualified one
  // would call this override again without end. The result is kept until the element is closed.
  const int32_t result = DocumentModelExporter::ExportTable(table_info);
  WriteWpEndElement();
  return result;
}

void WordProcessingMLBaseExporter::ExportTableRow(const TableRow& row,
                                                  const TableExportInfo& table_info) {
  const TableRowProperties& properties = row.Properties();
  WriteWpStartElement("tr");
  // What the row sets apart from its table's own properties.
  if (const TableProperties& exception = row.TablePropertiesException();
      exception.UseValue() != 0) {
    WriteWpStartElement("tblPrEx");
    ExportTablePropertiesCore(exception, true);
    WriteWpEndElement();
  }
  // Written only if the row sets something itself, and after the exceptions to the table's
  // properties, as the schema orders them.
  if (properties.UseValue() != 0) {
    WriteWpStartElement("trPr");
    ExportTableRowPropertiesCore(properties, false);
    WriteWpEndElement();
  }
  DocumentModelExporter::ExportTableRow(row, table_info);
  WriteWpEndElement();
}

void WordProcessingMLBaseExporter::ExportTableCell(const TableCell& cell,
                                                   const TableExportInfo& table_info) {
  const TableCellProperties& properties = cell.Properties();
  WriteWpStartElement("tc");
  // Span and vertical merging belong to the cell and not to its property object, so they are
  // tested separately. A merged cell with no formatting of its own still needs "tcPr", or the
  // merge would be lost.
  if (properties.UseValue() != 0 || cell.ColumnSpan() > 1 ||
      cell.VerticalMerging() != MergingState::None) {
    WriteWpStartElement("tcPr");
    ExportTableCellPropertiesCore(properties, true, cell.ColumnSpan(), cell.VerticalMerging());
    WriteWpEndElement();
  }
  DocumentModelExporter::ExportTableCell(cell, table_info);
  WriteWpEndElement();
}

// "Table mode" is a table's own properties; a table style leaves the layout out.
void WordProcessingMLBaseExporter::ExportTableFloatingPosition(
    const TableFloatingPositionInfo& position) {
  // In the schema's order; anchors always, so that no reader's default moves the table.
  WriteWpStartElement("tblpPr");
  // A distance of 0 is left out in all four cases.
  if (position.left_from_text != 0)
    WriteWpIntAttribute("leftFromText", Twips(position.left_from_text));
  if (position.right_from_text != 0)
    WriteWpIntAttribute("rightFromText", Twips(position.right_from_text));
  if (position.top_from_text != 0)
    WriteWpIntAttribute("topFromText", Twips(position.top_from_text));
  if (position.bottom_from_text != 0)
    WriteWpIntAttribute("bottomFromText", Twips(position.bottom_from_text));
  if (const WordProcessingMLValue* anchor =
          VerticalAnchorTypeTable().TryGetValue(position.vertical_anchor))
    WriteWpStringAttribute("vertAnchor", anchor->open_xml_value);
  if (const WordProcessingMLValue* anchor =
          HorizontalAnchorTypeTable().TryGetValue(position.horizontal_anchor))
    WriteWpStringAttribute("horzAnchor", anchor->open_xml_value);
  // Each axis: its alignment when it has one, else its offset.
  const auto axis = [&](std::string_view spec_name, const WordProcessingMLValue* spec,
                        std::string_view offset_name, int32_t offset) {
    // A null pointer selects the offset. This covers an axis without alignment and also an
    // alignment for which the table has no form. A horizontally centred table gets "tblpXSpec" and
    // no "tblpX".
    if (spec)
      WriteWpStringAttribute(spec_name, spec->open_xml_value);
    else
      WriteWpIntAttribute(offset_name, Twips(offset));
  };
  axis("tblpXSpec",
       position.horizontal_align == HorizontalAlignMode::None
           ? nullptr
           : HorizontalAlignModeTable().TryGetValue(position.horizontal_align),
       "tblpX", position.table_horizontal_position);
  axis("tblpYSpec",
       position.vertical_align == VerticalAlignMode::None
           ? nullptr
           : VerticalAlignModeTable().TryGetValue(position.vertical_align),
       "tblpY", position.table_vertical_position);
  WriteWpEndElement();
}

// Also serves a row's exceptions, which pass table_mode as true. The statements keep the schema's
// order, so a new property has to be inserted at its place.
void WordProcessingMLBaseExporter::ExportTablePropertiesCore(const TableProperties& properties,
                                                             bool table_mode) {
  // A floating table stays floating: its position comes right after the style.
  if (table_mode && properties.UseFloatingPosition() &&
      properties.FloatingPosition().TextWrapping() == TextWrapping::Around)
    ExportTableFloatingPosition(properties.FloatingPosition().Info());
  // A band is at least one row or column, so a held 0 or negative size is written as 1.
  if (properties.UseTableStyleRowBandSize())
    WriteWpIntValue("tblStyleRowBandSize", std::max(1, properties.TableStyleRowBandSize()));
  if (properties.UseTableStyleColBandSize())
    WriteWpIntValue("tblStyleColBandSize", std::max(1, properties.TableStyleColBandSize()));
  if (properties.UsePreferredWidth())
    ExportWidthUnit("tblW", properties.PreferredWidth().Type(),
                    properties.PreferredWidth().Value());
  if (properties.UseTableAlignment())
    WriteWpStringValue("jc", RowAlignmentForm(properties.TableAlignment()));
  if (properties.UseCellSpacing())
    ExportWidthUnit("tblCellSpacing", properties.CellSpacing().Type(),
                    properties.CellSpacing().Value());
  if (properties.UseTableIndent())
    ExportWidthUnit("tblInd", properties.TableIndent().Type(), properties.TableIndent().Value());
  ExportBorders("tblBorders", properties.Borders(), false);
  // Here the value decides and not a use flag: 0 means no background and writes nothing, while the
  // transparent value is passed on and comes out as "nil".
  if (properties.BackgroundColor() != 0) ExportShading(properties.BackgroundColor());
  if (table_mode && properties.UseTableLayout()) {
    WriteWpStartElement("tblLayout");
    WriteWpStringAttribute("type", TableLayoutTypeTable().ToOpenXml(
                                       properties.TableLayout(), RichEditTableLayoutType::Autofit));
    WriteWpEndElement();
  }
  ExportCellMargins("tblCellMar", properties.CellMargins());
  // Gathers the eight look flags into a mask by their enumerator numbers and moves it up to the
  // bits the format uses. Flags 0 and 2 give 5, shifted by five bits 0xA0, written "00A0". All
  // eight give 1FE0, so four digits always suffice and fit the buffer.
  uint32_t look = 0;
  for (int bit = 0; bit < 8; ++bit) {
    if (properties.TableLook().Contains(static_cast<RichEditTableLookType>(bit))) look |= 1u << bit;
  }
  if (look != 0) {
    char text[8];
    std::snprintf(text, sizeof text, "%.4X", look << 5);
    WriteWpStringValue("tblLook", text);
  }
}

// Styles leave out the widths before and after a row.
void WordProcessingMLBaseExporter::ExportTableRowPropertiesCore(
    const TableRowProperties& properties, bool style_mode) {
  if (properties.UseGridBefore()) WriteWpIntValue("gridBefore", properties.GridBefore());
  if (properties.UseGridAfter()) WriteWpIntValue("gridAfter", properties.GridAfter());
  if (!style_mode && properties.UseWidthBefore())
    ExportWidthUnit("wBefore", properties.WidthBefore().Type(), properties.WidthBefore().Value());
  if (!style_mode && properties.UseWidthAfter())
    ExportWidthUnit("wAfter", properties.WidthAfter().Type(), properties.WidthAfter().Value());
  // Looks at the value and not at a use flag, so only a row that may not split says so. The header
  // flag below works the same way.
  if (properties.CantSplit()) WriteWpEmptyElement("cantSplit");
  // A height of 0 means none is set, whatever its type. For an automatic height the rule is left
  // out, since that is what the attribute's absence means.
  if (properties.Height().Value() != 0) {
    WriteWpStartElement("trHeight");
    if (properties.Height().Type() != HeightUnitType::Auto)
      WriteWpStringAttribute("hRule", HeightUnitTypeTable().ToOpenXml(properties.Height().Type(),
                                                                      HeightUnitType::Auto));
    WriteWpIntAttribute("val", Twips(properties.Height().Value()));
    WriteWpEndElement();
  }
  if (properties.Header()) WriteWpEmptyElement("tblHeader");
  if (properties.UseCellSpacing())
    ExportWidthUnit("tblCellSpacing", properties.CellSpacing().Type(),
                    properties.CellSpacing().Value());
  // Left is the ordinary place of a row and is not written.
  if (properties.TableRowAlignment() != RichEditTableRowAlignment::Left)
    WriteWpStringValue("jc", RowAlignmentForm(properties.TableRowAlignment()));
  if (properties.HideCellMark()) WriteWpBoolValue("hidden", true);
}

void WordProcessingMLBaseExporter::ExportTableCellPropertiesCore(
    const TableCellProperties& properties, bool borders, int32_t column_span,
    MergingState merging) {
  if (properties.UsePreferredWidth())
    ExportWidthUnit("tcW", properties.PreferredWidth().Type(), properties.PreferredWidth().Value());
  // Span and merging come in as arguments because the property object does not hold them. A span
  // of 1 is the format's default and is left out.
  if (column_span > 1) WriteWpIntValue("gridSpan", column_span);
  // "restart" marks the top cell of a vertical merge and "continue" the cells below it, which
  // remain in the file as cells of their own.
  if (merging != MergingState::None)
    WriteWpStringValue("vMerge", merging == MergingState::Continue ? "continue" : "restart");
  if (borders) ExportBorders("tcBorders", properties.Borders(), true);
  // Either colour opens the element, and the other is then filled in: with only a background set,
  // "color" is "auto"; with only a foreground set, "fill" is "FFFFFF". A set colour of 0 is
  // treated as unset.
  if (properties.UseBackgroundColor() || properties.UseForegroundColor()) {
    WriteWpStartElement("shd");
    WriteWpStringAttribute("val", "clear");
    const bool foreground = properties.UseForegroundColor() && properties.ForegroundColor() != 0;
    WriteWpStringAttribute(
        "color", foreground ? ConvertColorToString(properties.ForegroundColor()) : "auto");
    const bool background = properties.UseBackgroundColor() && properties.BackgroundColor() != 0;
    WriteWpStringAttribute(
        "fill", background ? ConvertColorToString(properties.BackgroundColor()) : "FFFFFF");
    WriteWpEndElement();
  }
  // The bare element already means on, so "val" is needed only to say off, which lets a cell undo
  // the setting of a style.
  if (properties.UseNoWrap()) {
    WriteWpStartElement("noWrap");
    if (!properties.NoWrap()) WriteWpBoolAttribute("val", false);
    WriteWpEndElement();
  }
  ExportCellMargins("tcMar", properties.CellMargins());
  if (properties.UseTextDirection())
    WriteWpStringValue("textDirection",
                       TextDirectionTable().ToOpenXml(properties.TextDirection(),
                                                      TextDirection::LeftToRightTopToBottom));
  if (properties.UseVerticalAlignment())
    WriteWpStringValue("vAlign", VerticalAlignmentTable().ToOpenXml(properties.VerticalAlignment(),
                                                                    VerticalAlignment::Top));
}

}  // namespace qw::docx
