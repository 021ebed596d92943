// Tables: "tblPr", "trPr" and "tcPr" with widths, borders, shading, margins, spans and merging.
#include <cstdio>

#include "formats/docx/export/exporter.h"
#include "formats/docx/export/value_forms.h"
#include "model/formatting/border_properties.h"
#include "model/formatting/table_borders.h"
#include "model/formatting/table_cell_properties.h"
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

void WordProcessingMLBaseExporter::ExportWidthUnit(std::string_view name, WidthUnitType type,
                                                   int32_t value) {
  if (type == WidthUnitType::Nil && value == 0) return;
  WriteWpStartElement(name);
  WriteWpIntAttribute("w", type == WidthUnitType::ModelUnits ? Twips(value) : value);
  WriteWpStringAttribute("type", WidthUnitTypeTable().ToOpenXml(type, WidthUnitType::ModelUnits));
  WriteWpEndElement();
}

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

int32_t WordProcessingMLBaseExporter::ExportTable(const TableExportInfo& table_info) {
  const qw::Table& table = table_info.Table();
  const TableProperties& properties = table.TableProperties();
  WriteWpStartElement("tbl");
  WriteWpStartElement("tblPr");
  if (table.StyleIndex() > 0) WriteWpStringValue("tblStyle", StyleId("T", table.StyleIndex()));
  ExportTablePropertiesCore(properties, true);
  WriteWpEndElement();
  WriteWpEmptyElement("tblGrid");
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
void WordProcessingMLBaseExporter::ExportTablePropertiesCore(const TableProperties& properties,
                                                             bool table_mode) {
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
  if (properties.BackgroundColor() != 0) ExportShading(properties.BackgroundColor());
  if (table_mode && properties.UseTableLayout()) {
    WriteWpStartElement("tblLayout");
    WriteWpStringAttribute("type", TableLayoutTypeTable().ToOpenXml(
                                       properties.TableLayout(), RichEditTableLayoutType::Autofit));
    WriteWpEndElement();
  }
  ExportCellMargins("tblCellMar", properties.CellMargins());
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
  if (properties.CantSplit()) WriteWpEmptyElement("cantSplit");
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
  if (properties.TableRowAlignment() != RichEditTableRowAlignment::Left)
    WriteWpStringValue("jc", RowAlignmentForm(properties.TableRowAlignment()));
  if (properties.HideCellMark()) WriteWpBoolValue("hidden", true);
}

void WordProcessingMLBaseExporter::ExportTableCellPropertiesCore(
    const TableCellProperties& properties, bool borders, int32_t column_span,
    MergingState merging) {
  if (properties.UsePreferredWidth())
    ExportWidthUnit("tcW", properties.PreferredWidth().Type(), properties.PreferredWidth().Value());
  if (column_span > 1) WriteWpIntValue("gridSpan", column_span);
  if (merging != MergingState::None)
    WriteWpStringValue("vMerge", merging == MergingState::Continue ? "continue" : "restart");
  if (borders) ExportBorders("tcBorders", properties.Borders(), true);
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
