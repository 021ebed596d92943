#include "formats/docx/import/table_destinations.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

#include "base/utf.h"
#include "formats/docx/import/body_destinations.h"
#include "formats/docx/import/importer.h"
#include "formats/docx/import/section_destinations.h"
#include "formats/docx/import/value_maps.h"
#include "formats/import/import_records.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/number_parser.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/formatting/border_properties.h"
#include "model/formatting/table_borders.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_general_settings.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/table_row_properties.h"
#include "model/formatting/unit_properties.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_cells_manager.h"
#include "platform/xml/xml_reader.h"

namespace qw::docx {

namespace {

// Grid columns and cells a row may hold: far beyond any real table, small enough for a file
// never to make the reader allocate without bound.
constexpr size_t kMaxColumns = 4096;

template <typename T>
DestinationPtr Make(Importer& importer, XmlReader&) {
  return std::make_shared<T>(importer);
}

DestinationPtr MakeStructuredDocument(Importer& importer, XmlReader&) {
  return std::make_shared<StructuredDocumentDestination>(importer);
}

DestinationPtr MakeCustomXml(Importer& importer, XmlReader&) {
  return std::make_shared<CustomXmlDestination>(importer);
}

int32_t Twips(Importer& importer, int32_t value) {
  return importer.UnitConverter().TwipsToModelUnits(value);
}

constexpr int32_t kNone = INT32_MIN;

// A width as tblW, tcW, tblInd, margins and spacings give it: twips ("dxa"), fiftieths of a
// percent ("pct", also written "50%"), auto or nil. A value the width cannot take sets only the
// type Auto and keeps the value it had.
void ReadWidth(Importer& importer, XmlReader& reader, WidthUnit& width, bool non_negative) {
  const std::optional<std::string> type_text = importer.ReadAttribute(reader, "type");
  const WidthUnitType type =
      type_text ? WidthUnitTypeTable().GetKeyByStringDef(*type_text, WidthUnitType::Auto)
                : WidthUnitType::Auto;
  std::optional<std::string> text = importer.ReadAttribute(reader, "w");
  int64_t factor = 1;
  if (type == WidthUnitType::FiftiethsOfPercent && text && !text->empty() && text->back() == '%') {
    text->pop_back();
    factor = 50;
  }
  int32_t value = kNone;
  if (text) {
    const std::optional<int32_t> number = Importer::ParseWpSTInteger(*text);
    if (number) {
      value = static_cast<int32_t>(std::clamp<int64_t>(*number * factor, INT32_MIN + 1, INT32_MAX));
    } else if (!importer.ShouldIgnoreParseErrors()) {
      importer.ThrowInvalidFile();
    }
  }
  if (value == kNone || (non_negative && value < 0)) {
    width.SetType(WidthUnitType::Auto);
    return;
  }
  width.SetType(type);
  width.SetValue(type == WidthUnitType::ModelUnits ? Twips(importer, value) : value);
}

// The parts of a border as its attributes give them; none for an attribute that is absent.
struct BorderAttributes {
  std::optional<BorderLineStyle> style;
  std::optional<uint32_t> color;
  std::optional<bool> frame;
  std::optional<bool> shadow;
  std::optional<int32_t> offset;
  std::optional<int32_t> width;
};

BorderAttributes ReadBorderAttributes(Importer& importer, XmlReader& reader) {
  BorderAttributes border;
  if (const std::optional<std::string> value = importer.ReadAttribute(reader, "val")) {
    if (const std::optional<BorderLineStyle> style =
            BorderLineStyleTable().TryGetKeyByOpenXmlString(*value)) {
      // Nil is kept as None.
      border.style = *style == BorderLineStyle::Nil ? BorderLineStyle::None : *style;
    }
  }
  if (importer.ReadAttribute(reader, "color"))
    border.color = importer.GetWpSTColorValue(reader, "color", 0);
  if (importer.ReadAttribute(reader, "frame"))
    border.frame = importer.GetOnOffValue(reader, "frame", false);
  if (importer.ReadAttribute(reader, "shadow"))
    border.shadow = importer.GetOnOffValue(reader, "shadow", false);
  const auto& units = importer.UnitConverter();
  // Negative offsets and widths are no border the model can hold: they are left out.
  const int32_t space = importer.GetWpSTIntegerValue(reader, "space", kNone);
  if (space != kNone && space >= 0) border.offset = units.PointsToModelUnits(space);
  const int32_t size = importer.GetWpSTIntegerValue(reader, "sz", kNone);
  if (size != kNone && size >= 0) {
    border.width =
        static_cast<int32_t>(units.PointsToModelUnitsF(static_cast<float>(size) * 0.125F));
  }
  return border;
}

// A table's border takes what its attributes give; a cell's takes all six parts, with their
// defaults, unless all six are the defaults.
void ReadBorder(Importer& importer, XmlReader& reader, BorderBase& border, bool cell) {
  const BorderAttributes read = ReadBorderAttributes(importer, reader);
  if (!cell) {
    if (read.style) border.SetStyle(*read.style);
    if (read.color) border.SetColor(*read.color);
    if (read.frame) border.SetFrame(*read.frame);
    if (read.shadow) border.SetShadow(*read.shadow);
    if (read.offset) border.SetOffset(*read.offset);
    if (read.width) border.SetWidth(*read.width);
    return;
  }
  const BorderLineStyle style = read.style.value_or(BorderLineStyle::None);
  const uint32_t color = read.color.value_or(0);
  const bool frame = read.frame.value_or(false);
  const bool shadow = read.shadow.value_or(false);
  const int32_t offset = read.offset.value_or(0);
  const int32_t width = read.width.value_or(0);
  const bool any_set =
      style != BorderLineStyle::None || color != 0 || frame || shadow || offset != 0 || width != 0;
  // A "nil" border says so even with nothing else set.
  if (!any_set && importer.ReadAttribute(reader, "val") != "nil") return;
  border.SetStyle(style);
  border.SetColor(color);
  border.SetFrame(frame);
  border.SetShadow(shadow);
  border.SetOffset(offset);
  border.SetWidth(width);
}

// The colour a shd element gives a table or cell, 0 for none.
uint32_t ReadShading(Importer& importer, XmlReader& reader) {
  const std::optional<std::string> value = importer.ReadAttribute(reader, "val");
  const ShadingPattern pattern =
      value ? ShadingPatternTable().GetKeyByStringDef(*value, ShadingPattern::Clear)
            : ShadingPattern::Clear;
  return CalculateShadingBackColor(importer.GetWpSTColorValue(reader, "fill", 0),
                                   importer.GetWpSTColorValue(reader, "color", 0), pattern);
}

TableState* CurrentTable(Importer& importer) { return importer.CurrentTableState(); }

Table* CurrentTableObject(Importer& importer) {
  TableState* state = CurrentTable(importer);
  return state == nullptr ? nullptr : state->table;
}

TableRow* CurrentRow(Importer& importer) {
  TableState* state = CurrentTable(importer);
  return state == nullptr || state->table == nullptr ? nullptr : state->row;
}

TableCell* CurrentCell(Importer& importer) {
  TableState* state = CurrentTable(importer);
  return state == nullptr ? nullptr : state->cell;
}

enum class Side : uint8_t {
  Top,
  Left,
  Bottom,
  Right,
  InsideHorizontal,
  InsideVertical,
  TopLeftDiagonal,
  TopRightDiagonal
};

BorderBase& BorderOf(BordersBase& borders, Side side) {
  switch (side) {
    case Side::Top:
      return borders.TopBorder();
    case Side::Left:
      return borders.LeftBorder();
    case Side::Bottom:
      return borders.BottomBorder();
    case Side::Right:
      return borders.RightBorder();
    case Side::InsideHorizontal:
      return borders.InsideHorizontalBorder();
    default:
      break;
  }
  return borders.InsideVerticalBorder();
}

// Border elements read into the borders of the table or cell being read.
template <bool kCell>
class BordersDestination final : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override {
    static const ElementHandlerTable table = [] {
      ElementHandlerTable sides({
          {"top", OnBorder<Side::Top>},
          {"left", OnBorder<Side::Left>},
          {"start", OnBorder<Side::Left>},
          {"bottom", OnBorder<Side::Bottom>},
          {"right", OnBorder<Side::Right>},
          {"end", OnBorder<Side::Right>},
          {"insideH", OnBorder<Side::InsideHorizontal>},
          {"insideV", OnBorder<Side::InsideVertical>},
      });
      if (!kCell) return sides;
      return sides.With({{"tl2br", OnBorder<Side::TopLeftDiagonal>},
                         {"tr2bl", OnBorder<Side::TopRightDiagonal>}});
    }();
    return table;
  }

 private:
  template <Side kSide>
  static DestinationPtr OnBorder(Importer& importer, XmlReader& reader) {
    if constexpr (kCell) {
      TableCell* cell = CurrentCell(importer);
      if (cell == nullptr) return nullptr;
      TableCellBorders& borders = cell->Properties().Borders();
      if constexpr (kSide == Side::TopLeftDiagonal) {
        ReadBorder(importer, reader, borders.TopLeftDiagonalBorder(), true);
      } else if constexpr (kSide == Side::TopRightDiagonal) {
        ReadBorder(importer, reader, borders.TopRightDiagonalBorder(), true);
      } else {
        ReadBorder(importer, reader, BorderOf(borders, kSide), true);
      }
    } else if (Table* table = CurrentTableObject(importer)) {
      ReadBorder(importer, reader, BorderOf(table->TableProperties().Borders(), kSide), false);
    }
    return nullptr;
  }
};

// tblCellMar and tcMar.
template <bool kCell>
class CellMarginsDestination final : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override {
    static const ElementHandlerTable table({
        {"top", OnMargin<static_cast<TopMarginUnit& (CellMargins::*)()>(&CellMargins::Top)>},
        {"left", OnMargin<static_cast<LeftMarginUnit& (CellMargins::*)()>(&CellMargins::Left)>},
        {"bottom",
         OnMargin<static_cast<BottomMarginUnit& (CellMargins::*)()>(&CellMargins::Bottom)>},
        {"right", OnMargin<static_cast<RightMarginUnit& (CellMargins::*)()>(&CellMargins::Right)>},
    });
    return table;
  }

 private:
  static CellMargins* Margins(Importer& importer) {
    if constexpr (kCell) {
      TableCell* cell = CurrentCell(importer);
      return cell == nullptr ? nullptr : &cell->Properties().CellMargins();
    } else {
      Table* table = CurrentTableObject(importer);
      return table == nullptr ? nullptr : &table->TableProperties().CellMargins();
    }
  }
  template <auto kSide>
  static DestinationPtr OnMargin(Importer& importer, XmlReader& reader) {
    if (CellMargins* margins = Margins(importer))
      ReadWidth(importer, reader, (margins->*kSide)(), false);
    return nullptr;
  }
};

// Table properties (tblPr).
template <auto kUnit, bool kNonNegative>
DestinationPtr OnTableWidthUnit(Importer& importer, XmlReader& reader) {
  if (Table* table = CurrentTableObject(importer))
    ReadWidth(importer, reader, (table->TableProperties().*kUnit)(), kNonNegative);
  return nullptr;
}

DestinationPtr OnTableLook(Importer& importer, XmlReader& reader) {
  Table* table = CurrentTableObject(importer);
  const std::optional<std::string> text = importer.ReadAttribute(reader, "val");
  if (table == nullptr || !text) return nullptr;
  NumberStyles styles;
  styles.Include(NumberStyle::AllowHexSpecifier);
  styles.Include(NumberStyle::AllowLeadingWhite);
  styles.Include(NumberStyle::AllowTrailingWhite);
  const std::optional<int32_t> value = TryParseIntegerWithStyles(Utf8ToUtf16(*text), styles);
  if (!value) return nullptr;
  const uint32_t bits = (static_cast<uint32_t>(*value) >> 5) & 0xFF;
  RichEditTableLookTypes look;
  for (uint32_t bit = 0; bit < 6; ++bit) {
    if ((bits >> bit) & 1) look.Include(static_cast<RichEditTableLookType>(bit));
  }
  table->TableProperties().SetTableLook(look);
  return nullptr;
}

DestinationPtr OnTableLayout(Importer& importer, XmlReader& reader) {
  if (Table* table = CurrentTableObject(importer)) {
    const std::optional<std::string> type = importer.ReadAttribute(reader, "type");
    table->TableProperties().SetTableLayout(
        type ? TableLayoutTypeTable().GetKeyByStringDef(*type, RichEditTableLayoutType::Autofit)
             : RichEditTableLayoutType::Autofit);
  }
  return nullptr;
}

DestinationPtr OnTableOverlap(Importer& importer, XmlReader& reader) {
  if (Table* table = CurrentTableObject(importer))
    table->TableProperties().SetIsTableOverlap(importer.ReadAttribute(reader, "val") != "never");
  return nullptr;
}

template <void (TableProperties::*Set)(int32_t)>
DestinationPtr OnTableBandSize(Importer& importer, XmlReader& reader) {
  Table* table = CurrentTableObject(importer);
  const int32_t value = importer.GetWpSTIntegerValue(reader, "val", kNone);
  if (table != nullptr && value != kNone) (table->TableProperties().*Set)(value);
  return nullptr;
}

DestinationPtr OnTableShading(Importer& importer, XmlReader& reader) {
  Table* table = CurrentTableObject(importer);
  if (table == nullptr) return nullptr;
  if (const uint32_t color = ReadShading(importer, reader); color != 0)
    table->TableProperties().SetBackgroundColor(color);
  return nullptr;
}

RichEditTableRowAlignment ReadRowAlignment(Importer& importer, XmlReader& reader) {
  const std::optional<std::string> value = importer.ReadAttribute(reader, "val");
  return value ? TableRowAlignmentTable().GetKeyByStringDef(*value, RichEditTableRowAlignment::Left)
               : RichEditTableRowAlignment::Left;
}

DestinationPtr OnTableAlignment(Importer& importer, XmlReader& reader) {
  if (Table* table = CurrentTableObject(importer))
    table->TableProperties().SetTableAlignment(ReadRowAlignment(importer, reader));
  return nullptr;
}

DestinationPtr OnAvoidDoubleBorders(Importer& importer, XmlReader& reader) {
  if (Table* table = CurrentTableObject(importer))
    table->TableProperties().SetAvoidDoubleBorders(importer.GetOnOffValue(reader, "val", false));
  return nullptr;
}

DestinationPtr OnFloatingPosition(Importer& importer, XmlReader& reader) {
  Table* table = CurrentTableObject(importer);
  if (table == nullptr) return nullptr;
  TableFloatingPosition& position = table->TableProperties().FloatingPosition();
  auto length = [&](std::string_view name, void (TableFloatingPosition::*set)(int32_t)) {
    const int32_t value = importer.GetWpSTIntegerValue(reader, name, kNone);
    if (value != kNone) (position.*set)(Twips(importer, value));
    return value;
  };
  length("bottomFromText", &TableFloatingPosition::SetBottomFromText);
  length("leftFromText", &TableFloatingPosition::SetLeftFromText);
  length("rightFromText", &TableFloatingPosition::SetRightFromText);
  length("topFromText", &TableFloatingPosition::SetTopFromText);
  const int32_t x = length("tblpX", &TableFloatingPosition::SetTableHorizontalPosition);
  if (x != kNone && x != 0) position.SetTextWrapping(TextWrapping::Around);
  const int32_t y = length("tblpY", &TableFloatingPosition::SetTableVerticalPosition);
  if (y != kNone && y != 0) position.SetTextWrapping(TextWrapping::Around);
  const std::optional<std::string> horizontal = importer.ReadAttribute(reader, "horzAnchor");
  const HorizontalAnchorTypes horizontal_anchor =
      horizontal ? HorizontalAnchorTypeTable().GetKeyByStringDef(*horizontal,
                                                                 HorizontalAnchorTypes::Column)
                 : HorizontalAnchorTypes::Column;
  position.SetHorizontalAnchor(horizontal_anchor);
  if (horizontal_anchor != HorizontalAnchorTypes::Column)
    position.SetTextWrapping(TextWrapping::Around);
  const std::optional<std::string> vertical = importer.ReadAttribute(reader, "vertAnchor");
  const VerticalAnchorTypes vertical_anchor =
      vertical ? VerticalAnchorTypeTable().GetKeyByStringDef(*vertical, VerticalAnchorTypes::Margin)
               : VerticalAnchorTypes::Margin;
  position.SetVerticalAnchor(vertical_anchor);
  if (vertical_anchor != VerticalAnchorTypes::Margin)
    position.SetTextWrapping(TextWrapping::Around);
  const std::optional<std::string> x_spec = importer.ReadAttribute(reader, "tblpXSpec");
  position.SetHorizontalAlign(
      x_spec ? HorizontalAlignModeTable().GetKeyByStringDef(*x_spec, HorizontalAlignMode::None)
             : HorizontalAlignMode::None);
  const std::optional<std::string> y_spec = importer.ReadAttribute(reader, "tblpYSpec");
  position.SetVerticalAlign(
      y_spec ? VerticalAlignModeTable().GetKeyByStringDef(*y_spec, VerticalAlignMode::None)
             : VerticalAlignMode::None);
  return nullptr;
}

class TablePropertiesDestination final : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override {
    using P = TableProperties;
    static const ElementHandlerTable table({
        {"tblW", OnTableWidthUnit<static_cast<PreferredWidth& (P::*)()>(&P::PreferredWidth), true>},
        {"tblInd", OnTableWidthUnit<static_cast<TableIndent& (P::*)()>(&P::TableIndent), false>},
        {"tblLook", OnTableLook},
        {"tblBorders", Make<BordersDestination<false>>},
        {"tblCellMar", Make<CellMarginsDestination<false>>},
        {"tblCellSpacing",
         OnTableWidthUnit<static_cast<CellSpacing& (P::*)()>(&P::CellSpacing), false>},
        {"tblLayout", OnTableLayout},
        {"tblOverlap", OnTableOverlap},
        {"tblpPr", OnFloatingPosition},
        {"tblStyleColBandSize", OnTableBandSize<&P::SetTableStyleColBandSize>},
        {"tblStyleRowBandSize", OnTableBandSize<&P::SetTableStyleRowBandSize>},
        {"shd", OnTableShading},
        {"jc", OnTableAlignment},
        {"adb", OnAvoidDoubleBorders},
    });
    return table;
  }
};

DestinationPtr OnGridColumn(Importer& importer, XmlReader& reader) {
  TableState* state = CurrentTable(importer);
  if (state == nullptr || state->grid.size() >= kMaxColumns) return nullptr;
  // A column without a width counts nothing.
  state->grid.push_back(std::max(0, importer.GetWpSTIntegerValue(reader, "w", 0)));
  return nullptr;
}

class TableGridDestination final : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override {
    static const ElementHandlerTable table({{"gridCol", OnGridColumn}});
    return table;
  }
};

// Row properties (trPr).
template <void (TableRowProperties::*Set)(bool)>
DestinationPtr OnRowFlag(Importer& importer, XmlReader& reader) {
  if (TableRow* row = CurrentRow(importer))
    (row->Properties().*Set)(importer.GetOnOffValue(reader, "val", true));
  return nullptr;
}

template <void (TableRowProperties::*Set)(int32_t)>
DestinationPtr OnRowGrid(Importer& importer, XmlReader& reader) {
  TableRow* row = CurrentRow(importer);
  const int32_t value = importer.GetWpSTIntegerValue(reader, "val", kNone);
  if (row != nullptr && value != kNone)
    (row->Properties().*Set)(std::clamp<int32_t>(value, 0, kMaxColumns));
  return nullptr;
}

DestinationPtr OnRowAlignment(Importer& importer, XmlReader& reader) {
  if (TableRow* row = CurrentRow(importer))
    row->Properties().SetTableRowAlignment(ReadRowAlignment(importer, reader));
  return nullptr;
}

template <auto kUnit>
DestinationPtr OnRowWidthUnit(Importer& importer, XmlReader& reader) {
  if (TableRow* row = CurrentRow(importer))
    ReadWidth(importer, reader, (row->Properties().*kUnit)(), false);
  return nullptr;
}

DestinationPtr OnRowHeight(Importer& importer, XmlReader& reader) {
  TableRow* row = CurrentRow(importer);
  if (row == nullptr) return nullptr;
  const std::optional<std::string> rule = importer.ReadAttribute(reader, "hRule");
  RowHeight& height = row->Properties().Height();
  height.SetType(rule ? HeightUnitTypeTable().GetKeyByStringDef(*rule, HeightUnitType::Minimum)
                      : HeightUnitType::Minimum);
  // A negative height is none the model can hold.
  const int32_t value = importer.GetWpSTIntegerValue(reader, "val", kNone);
  if (value != kNone && value >= 0) height.SetValue(Twips(importer, value));
  return nullptr;
}

class TableRowPropertiesDestination final : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override {
    using P = TableRowProperties;
    static const ElementHandlerTable table({
        {"cantSplit", OnRowFlag<&P::SetCantSplit>},
        {"gridAfter", OnRowGrid<&P::SetGridAfter>},
        {"gridBefore", OnRowGrid<&P::SetGridBefore>},
        {"hidden", OnRowFlag<&P::SetHideCellMark>},
        {"jc", OnRowAlignment},
        {"tblCellSpacing", OnRowWidthUnit<static_cast<CellSpacing& (P::*)()>(&P::CellSpacing)>},
        {"tblHeader", OnRowFlag<&P::SetHeader>},
        {"trHeight", OnRowHeight},
        {"wAfter", OnRowWidthUnit<static_cast<WidthAfter& (P::*)()>(&P::WidthAfter)>},
        {"wBefore", OnRowWidthUnit<static_cast<WidthBefore& (P::*)()>(&P::WidthBefore)>},
    });
    return table;
  }
};

// Cell properties (tcPr).
DestinationPtr OnCellWidth(Importer& importer, XmlReader& reader) {
  if (TableCell* cell = CurrentCell(importer)) {
    ReadWidth(importer, reader, cell->Properties().PreferredWidth(), true);
    CurrentTable(importer)->cell_has_width = true;
  }
  return nullptr;
}

DestinationPtr OnGridSpan(Importer& importer, XmlReader& reader) {
  if (TableCell* cell = CurrentCell(importer)) {
    const int32_t span = importer.GetWpSTIntegerValue(reader, "val", 1);
    // 0 and less say nothing.
    if (span >= 1) cell->SetColumnSpan(std::min<int32_t>(span, kMaxColumns));
  }
  return nullptr;
}

DestinationPtr OnVerticalMerge(Importer& importer, XmlReader& reader) {
  if (TableCell* cell = CurrentCell(importer)) {
    const std::optional<std::string> value = importer.ReadAttribute(reader, "val");
    MergingState state = MergingState::Continue;
    if (value == "none") {
      state = MergingState::None;
    } else if (value) {
      state = MergingStateTable().GetKeyByStringDef(*value, MergingState::Continue);
    }
    cell->SetVerticalMerging(state);
  }
  return nullptr;
}

DestinationPtr OnCellShading(Importer& importer, XmlReader& reader) {
  TableCell* cell = CurrentCell(importer);
  if (cell == nullptr) return nullptr;
  // A cell's first shading with a colour stands.
  const uint32_t current = cell->Properties().BackgroundColor();
  if (current != 0 && current != 0x00FFFFFF) return nullptr;
  if (const uint32_t color = ReadShading(importer, reader); color != 0)
    cell->Properties().SetBackgroundColor(color);
  return nullptr;
}

template <void (TableCellProperties::*Set)(bool)>
DestinationPtr OnCellFlag(Importer& importer, XmlReader& reader) {
  if (TableCell* cell = CurrentCell(importer))
    (cell->Properties().*Set)(importer.GetOnOffValue(reader, "val", true));
  return nullptr;
}

DestinationPtr OnCellTextDirection(Importer& importer, XmlReader& reader) {
  if (TableCell* cell = CurrentCell(importer)) {
    const std::optional<std::string> value = importer.ReadAttribute(reader, "val");
    cell->Properties().SetTextDirection(value ? TextDirectionTable().GetKeyByStringDef(
                                                    *value, TextDirection::LeftToRightTopToBottom)
                                              : TextDirection::LeftToRightTopToBottom);
  }
  return nullptr;
}

DestinationPtr OnCellVerticalAlignment(Importer& importer, XmlReader& reader) {
  if (TableCell* cell = CurrentCell(importer)) {
    const std::optional<std::string> value = importer.ReadAttribute(reader, "val");
    cell->Properties().SetVerticalAlignment(
        value ? VerticalAlignmentTable().GetKeyByStringDef(*value, VerticalAlignment::Top)
              : VerticalAlignment::Top);
  }
  return nullptr;
}

DestinationPtr OnCellConditionalFormatting(Importer& importer, XmlReader& reader) {
  TableCell* cell = CurrentCell(importer);
  const std::optional<std::string> value = importer.ReadAttribute(reader, "val");
  if (cell == nullptr || !value) return nullptr;
  // Binary digits, the last one bit 0; the model keeps the first 16 members.
  RichEditConditionalTableStyleFormattingTypes types;
  const size_t count = value->size();
  for (size_t i = 0; i < count; ++i) {
    const char digit = (*value)[count - 1 - i];
    if (digit != '0' && digit != '1') importer.ThrowInvalidFile();
    if (digit == '1' && i < 13)
      types.Include(static_cast<RichEditConditionalTableStyleFormattingType>(i));
  }
  cell->Properties().SetCellConditionalFormatting(types);
  return nullptr;
}

class TableCellPropertiesDestination final : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override {
    using P = TableCellProperties;
    static const ElementHandlerTable table({
        {"tcW", OnCellWidth},
        {"tcBorders", Make<BordersDestination<true>>},
        {"vMerge", OnVerticalMerge},
        {"gridSpan", OnGridSpan},
        {"shd", OnCellShading},
        {"tcMar", Make<CellMarginsDestination<true>>},
        {"tcFitText", OnCellFlag<&P::SetFitText>},
        {"noWrap", OnCellFlag<&P::SetNoWrap>},
        {"hideMark", OnCellFlag<&P::SetHideCellMark>},
        {"textDirection", OnCellTextDirection},
        {"vAlign", OnCellVerticalAlignment},
        {"cnfStyle", OnCellConditionalFormatting},
    });
    return table;
  }
};

}  // namespace

const ElementHandlerTable& TableDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable table({
      {"tblPr", Make<TablePropertiesDestination>},
      {"tblGrid", Make<TableGridDestination>},
      {"tr", Make<TableRowDestination>},
      {"sdt", MakeStructuredDocument},
      {"customXml", MakeCustomXml},
  });
  return table;
}

void TableDestination::ProcessElementOpen(XmlReader&) {
  Importer& importer = GetImporter();
  TableState state;
  const auto& capabilities = importer.Model().DocumentCapabilities();
  if (capabilities.TablesAllowed() && capabilities.ParagraphsAllowed() &&
      importer.TableDepth() < Importer::kMaxTableDepth) {
    PieceTable& story = importer.CurrentPieceTable();
    const TableState* parent = importer.CurrentTableState();
    TableCell* parent_cell = parent != nullptr ? parent->cell : nullptr;
    auto table = std::make_unique<Table>(&story, parent_cell, 0, 0);
    state.table = table.get();
    TableCellsManagerOf(story).InsertTable(std::move(table));
  }
  importer.EnterTable(std::move(state));
}

void TableDestination::ProcessElementClose(XmlReader&) { GetImporter().LeaveTable(); }

const ElementHandlerTable& TableRowDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable table({
      {"trPr", Make<TableRowPropertiesDestination>},
      {"tc", Make<TableCellDestination>},
      {"sdt", MakeStructuredDocument},
      {"customXml", MakeCustomXml},
  });
  return table;
}

void TableRowDestination::ProcessElementOpen(XmlReader&) {
  TableState* state = CurrentTable(GetImporter());
  if (state == nullptr || state->table == nullptr) return;
  state->row = state->table->Rows().AddInternal(std::make_unique<TableRow>(state->table, 0));
  state->cell = nullptr;
  state->column_index = 0;
}

const ElementHandlerTable& TableCellDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable table({
      {"tcPr", Make<TableCellPropertiesDestination>},
      {"p", Make<ParagraphDestination>},
      {"tbl", Make<TableDestination>},
      {"sdt", MakeStructuredDocument},
      {"customXml", MakeCustomXml},
      {"sectPr",
       [](Importer& importer, XmlReader&) -> DestinationPtr {
         return std::make_shared<SectionDestination>(importer, false);
       }},
  });
  return table;
}

void TableCellDestination::ProcessElementOpen(XmlReader&) {
  Importer& importer = GetImporter();
  TableState* state = CurrentTable(importer);
  if (state == nullptr || state->table == nullptr) return;
  // A cell without a row (a tc straight in a tbl is not read here) or past the column limit
  // is read as paragraphs.
  if (state->row == nullptr || state->row->CellCount() >= static_cast<int32_t>(kMaxColumns)) {
    state->cell = nullptr;
    return;
  }
  importer.BeginCellContent();
  state->cell = state->row->AddCell(std::make_unique<TableCell>(state->row));
  state->cell_start_paragraph = importer.CurrentParagraphIndex();
  state->paragraphs_at_cell_start = importer.EndedParagraphCount();
  state->cell_has_width = false;
}

void TableCellDestination::ProcessElementClose(XmlReader&) {
  Importer& importer = GetImporter();
  TableState* state = CurrentTable(importer);
  if (state == nullptr || state->table == nullptr || state->cell == nullptr) return;
  // A cell holds at least one paragraph of its own, also after a nested table.
  if (importer.EndedParagraphCount() == state->paragraphs_at_cell_start ||
      importer.NeedsParagraphAfterTable()) {
    importer.EndEmptyParagraph();
  }
  // The cell's last mark is written before the cell takes its paragraphs: a mark written later
  // would split a paragraph the cell already holds.
  importer.BeginCellContent();
  TableCell& cell = *state->cell;
  TableCellsManagerOf(importer.CurrentPieceTable())
      .InitializeTableCell(
          cell, state->cell_start_paragraph,
          std::max(state->cell_start_paragraph, importer.CurrentParagraphIndex() - 1));
  // Without a width of its own the cell takes the grid columns it spans.
  const int32_t span = std::max(1, cell.ColumnSpan());
  if (!state->cell_has_width && !state->grid.empty()) {
    int64_t width = 0;
    for (int32_t i = 0; i < span; ++i) {
      const size_t column = static_cast<size_t>(state->column_index) + static_cast<size_t>(i);
      if (column < state->grid.size()) width += state->grid[column];
    }
    if (width > 0) {
      cell.Properties().PreferredWidth().SetType(WidthUnitType::ModelUnits);
      cell.Properties().PreferredWidth().SetValue(
          Twips(importer, static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX / 2))));
    }
  }
  state->column_index =
      static_cast<int32_t>(std::min<int64_t>(int64_t{state->column_index} + span, kMaxColumns));
  state->cell = nullptr;
}

}  // namespace qw::docx
