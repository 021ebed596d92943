/*
 * Reads WordprocessingML tables (tbl, tr, tc and their property elements) into the document model,
 * and offers the property readers for table styles too. The open handlers for table, row and cell
 * create the model objects through TableBuilder and record them in the importer's current
 * TableState, from which later handlers fetch their targets. Element handlers are static functions
 * kept in shared tables, so each finds its parent with PeekDestination and writes into the pointer
 * that parent holds. A null pointer means there is nothing to fill, and the elements are then read
 * without effect. Cell widths depend on order: tblGrid fills the grid, tcPr may flag an own width,
 * and closing the cell settles the paragraphs and any width still missing.
 */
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
#include "formats/import/table_builder.h"
#include "model/core/custom_document_model.h"
#include "model/core/number_parser.h"
#include "model/core/unit_converters.h"
#include "model/formatting/border_properties.h"
#include "model/formatting/table_borders.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_general_settings.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/table_row_properties.h"
#include "model/formatting/unit_properties.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "platform/xml/xml_reader.h"

namespace qw::docx {

namespace {

// Grid columns and cells a row may hold: far beyond any real table, small enough for a file
// never to make the reader allocate without bound.
constexpr size_t kMaxColumns = 4096;

int32_t Twips(Importer& importer, int32_t value) {
  return importer.UnitConverter().TwipsToModelUnits(value);
}

// Stands for "no value given" wherever an integer attribute is read. ReadWidth clamps its results
// to INT32_MIN + 1 and above, so no number it computes can be mistaken for this one.
constexpr int32_t kNone = INT32_MIN;

// A width as tblW, tcW, tblInd, margins and spacings give it: twips ("dxa"), fiftieths of a
// percent ("pct", also written "50%"), auto or nil. A value the width cannot take sets only the
// type Auto and keeps the value it had.
void ReadWidth(Importer& importer, XmlReader& reader, WidthUnit& width, bool non_negative) {
  // A type that is absent or unknown reads as Auto. The type has to be known before the number,
  // because it decides whether a trailing percent sign is taken off.
  const std::optional<std::string> type_text = importer.ReadAttribute(reader, "type");
  const WidthUnitType type =
      type_text ? WidthUnitTypeTable().GetKeyByStringDef(*type_text, WidthUnitType::Auto)
                : WidthUnitType::Auto;
  std::optional<std::string> text = importer.ReadAttribute(reader, "w");
  int64_t factor = 1;
  // A percent sign means whole percents, which become fiftieths: "50%" loses its sign, parses as
  // 50 and is stored as 50 * 50 = 2500, the same as a plain "2500" of this type.
  if (type == WidthUnitType::FiftiethsOfPercent && text && !text->empty() && text->back() == '%') {
    text->pop_back();
    factor = 50;
  }
  int32_t value = kNone;
  if (text) {
    const std::optional<int32_t> number = Importer::ParseWpSTInteger(*text);
    if (number) {
      // The product is formed in 64 bits and then clamped, so a huge percentage ends at the limit
      // of int32_t instead of overflowing.
      value = static_cast<int32_t>(std::clamp<int64_t>(*number * factor, INT32_MIN + 1, INT32_MAX));
    } else if (!importer.ShouldIgnoreParseErrors()) {
      importer.ThrowInvalidFile();
    }
  }
  // A missing w lands here as well as a negative one the caller does not accept. The caller's
  // width may therefore hold type Auto beside an old number, so anyone who reads it must look at
  // the type before the value.
  if (value == kNone || (non_negative && value < 0)) {
    width.SetType(WidthUnitType::Auto);
    return;
  }
  // Only twips are converted to model units. Fiftieths of a percent are a ratio and are stored as
  // they were read.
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

// Each part is set only if its attribute is there, so an unknown val leaves style empty just as a
// missing one does. Colour and the two flags test for the attribute first, since the value getters
// return a plain fallback that could not be told from a real one.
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
  // Eighths of a point. A line without a width is drawn at the thinnest width a line has, a
  // quarter point, as Word draws it (pandoc's table header rule is one).
  constexpr int32_t kThinnestLine = 2;
  int32_t size = importer.GetWpSTIntegerValue(reader, "sz", kNone);
  // Only a missing size is replaced, and only if the border has a style other than None: an
  // explicit "0" stays 0, and a border without a known style gets no width.
  if (size == kNone && border.style && *border.style != BorderLineStyle::None) size = kThinnestLine;
  if (size != kNone && size >= 0) {
    // A size of 4 gives 4 * 0.125 = 0.5 point, and kThinnestLine gives 2 * 0.125 = 0.25. The
    // conversion is done in floating point because these are fractions of a point; the cast then
    // drops any fraction of a model unit.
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
  // With nothing but defaults the cell's border is not written at all, so it does not count as set
  // by this element. An attribute set of val="single" alone passes, and the missing size has by
  // then become a quarter point.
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

// Null outside a table. Handlers ask for it afresh each time instead of holding the pointer,
// because a nested table makes a state of its own current in between.
TableState* CurrentTable(Importer& importer) { return importer.CurrentTableState(); }

// Null outside a table, and also inside one that was read but not created, for which
// TableDestination enters a state whose table is null.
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

// Used as a template argument, so that each element name gets a handler of its own without
// carrying data in the handler table.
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

// InsideVertical is reached through the default branch. The diagonals have no place in BordersBase
// as used here: OnBorder deals with them for cells before it calls this.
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

// Border elements read into the borders of a table, a cell or a style.
template <bool kCell>
class BordersDestination final : public ElementDestination {
 public:
  using Borders = std::conditional_t<kCell, TableCellBorders, BordersBase>;
  BordersDestination(Importer& importer, Borders* borders)
      : ElementDestination(importer), borders_(borders) {}
  Borders* Target() const { return borders_; }

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override {
    // Built once for each of the two instantiations and shared by all their objects, so nothing in
    // it may depend on a particular destination. "start" and "end" are read as left and right.
    static const ElementHandlerTable kTable = [] {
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
      // Diagonals are known only to cells; in table borders these element names have no handler.
      if (!kCell) return sides;
      return sides.With({{"tl2br", OnBorder<Side::TopLeftDiagonal>},
                         {"tr2bl", OnBorder<Side::TopRightDiagonal>}});
    }();
    return kTable;
  }

 private:
  template <Side kSide>
  static DestinationPtr OnBorder(Importer& importer, XmlReader& reader) {
    // The element's parent is still the importer's current destination while its handler runs, and
    // that is how a static function gets at the borders. The cast yields null if some other
    // destination is current.
    auto* parent = dynamic_cast<BordersDestination*>(importer.PeekDestination());
    if (parent == nullptr || parent->borders_ == nullptr) return nullptr;
    Borders& borders = *parent->borders_;
    // The choice is made at compile time, so the calls for the diagonals are compiled only for
    // TableCellBorders and BordersBase need not offer them.
    if constexpr (kCell && kSide == Side::TopLeftDiagonal) {
      ReadBorder(importer, reader, borders.TopLeftDiagonalBorder(), true);
    } else if constexpr (kCell && kSide == Side::TopRightDiagonal) {
      ReadBorder(importer, reader, borders.TopRightDiagonalBorder(), true);
    } else {
      ReadBorder(importer, reader, BorderOf(borders, kSide), kCell);
    }
    return nullptr;
  }

  Borders* borders_;  // not owned; null when there is nothing to fill
};

// tblCellMar and tcMar.
class CellMarginsDestination final : public ElementDestination {
 public:
  CellMarginsDestination(Importer& importer, CellMargins* margins)
      : ElementDestination(importer), margins_(margins) {}

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override {
    // The casts pick the signature that returns a writable reference. The chosen member function
    // is then a template argument, which lets one OnMargin serve all four sides although each has
    // its own type.
    static const ElementHandlerTable kTable({
        {"top", OnMargin<static_cast<TopMarginUnit& (CellMargins::*)()>(&CellMargins::Top)>},
        {"left", OnMargin<static_cast<LeftMarginUnit& (CellMargins::*)()>(&CellMargins::Left)>},
        {"bottom",
         OnMargin<static_cast<BottomMarginUnit& (CellMargins::*)()>(&CellMargins::Bottom)>},
        {"right", OnMargin<static_cast<RightMarginUnit& (CellMargins::*)()>(&CellMargins::Right)>},
    });
    return kTable;
  }

 private:
  template <auto kSide>
  static DestinationPtr OnMargin(Importer& importer, XmlReader& reader) {
    auto* parent = dynamic_cast<CellMarginsDestination*>(importer.PeekDestination());
    if (parent != nullptr && parent->margins_ != nullptr)
      ReadWidth(importer, reader, (parent->margins_->*kSide)(), false);
    return nullptr;
  }

  CellMargins* margins_;  // not owned
};

// Table properties (tblPr), of a table or a table style.
class TablePropertiesDestination final : public ElementDestination {
 public:
  // The target may belong to a table, to a row's exceptions or to a style. It must outlive this
  // destination, which does not own it.
  TablePropertiesDestination(Importer& importer, TableProperties* target)
      : ElementDestination(importer), target_(target) {}
  TableProperties* Target() const { return target_; }

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;

 private:
  TableProperties* target_;  // not owned; null when there is nothing to fill
};

// Gives a handler the properties its parent element fills. Null covers both a parent of another
// kind and a parent without a target, so handlers need a single check.
TableProperties* TablePropertiesOf(Importer& importer) {
  auto* parent = dynamic_cast<TablePropertiesDestination*>(importer.PeekDestination());
  return parent == nullptr ? nullptr : parent->Target();
}

// Shared by the widths of tblPr. Only the preferred width is registered with kNonNegative set: a
// negative tblW becomes Auto, while a negative indent or cell spacing is kept.
template <auto kUnit, bool kNonNegative>
DestinationPtr OnTableWidthUnit(Importer& importer, XmlReader& reader) {
  if (TableProperties* properties = TablePropertiesOf(importer))
    ReadWidth(importer, reader, (properties->*kUnit)(), kNonNegative);
  return nullptr;
}

// The val attribute is a hexadecimal bit mask. Without a readable one the look stays as it was;
// with one, the whole set is replaced, so a mask of zero clears it.
DestinationPtr OnTableLook(Importer& importer, XmlReader& reader) {
  TableProperties* properties = TablePropertiesOf(importer);
  const std::optional<std::string> text = importer.ReadAttribute(reader, "val");
  if (properties == nullptr || !text) return nullptr;
  NumberStyles styles;
  styles.Include(NumberStyle::AllowHexSpecifier);
  styles.Include(NumberStyle::AllowLeadingWhite);
  styles.Include(NumberStyle::AllowTrailingWhite);
  const std::optional<int32_t> value = TryParseIntegerWithStyles(Utf8ToUtf16(*text), styles);
  if (!value) return nullptr;
  // The flags start at bit 5, and after the shift bit n stands for enum member n. "04A0" shifted
  // by 5 gives 0x25, binary 100101, so members 0, 2 and 5 are included. The order of
  // RichEditTableLookType must therefore not change.
  const uint32_t bits = (static_cast<uint32_t>(*value) >> 5) & 0xFF;
  RichEditTableLookTypes look;
  for (uint32_t bit = 0; bit < 6; ++bit) {
    if ((bits >> bit) & 1) look.Include(static_cast<RichEditTableLookType>(bit));
  }
  properties->SetTableLook(look);
  return nullptr;
}

DestinationPtr OnTableLayout(Importer& importer, XmlReader& reader) {
  if (TableProperties* properties = TablePropertiesOf(importer)) {
    const std::optional<std::string> type = importer.ReadAttribute(reader, "type");
    properties->SetTableLayout(
        type ? TableLayoutTypeTable().GetKeyByStringDef(*type, RichEditTableLayoutType::Autofit)
             : RichEditTableLayoutType::Autofit);
  }
  return nullptr;
}

DestinationPtr OnTableOverlap(Importer& importer, XmlReader& reader) {
  // Comparing the optional itself makes a missing val count as overlap allowed; only the exact
  // word "never" turns it off.
  if (TableProperties* properties = TablePropertiesOf(importer))
    properties->SetIsTableOverlap(importer.ReadAttribute(reader, "val") != "never");
  return nullptr;
}

template <void (TableProperties::*Set)(int32_t)>
DestinationPtr OnTableBandSize(Importer& importer, XmlReader& reader) {
  TableProperties* properties = TablePropertiesOf(importer);
  // Sets the band size only if the attribute is there, so a missing value does not overwrite what
  // the properties already hold.
  const int32_t value = importer.GetWpSTIntegerValue(reader, "val", kNone);
  if (properties != nullptr && value != kNone) (properties->*Set)(value);
  return nullptr;
}

DestinationPtr OnTableShading(Importer& importer, XmlReader& reader) {
  TableProperties* properties = TablePropertiesOf(importer);
  if (properties == nullptr) return nullptr;
  if (const uint32_t color = ReadShading(importer, reader); color != 0)
    properties->SetBackgroundColor(color);
  return nullptr;
}

RichEditTableRowAlignment ReadRowAlignment(Importer& importer, XmlReader& reader) {
  const std::optional<std::string> value = importer.ReadAttribute(reader, "val");
  return value ? TableRowAlignmentTable().GetKeyByStringDef(*value, RichEditTableRowAlignment::Left)
               : RichEditTableRowAlignment::Left;
}

DestinationPtr OnTableAlignment(Importer& importer, XmlReader& reader) {
  if (TableProperties* properties = TablePropertiesOf(importer))
    properties->SetTableAlignment(ReadRowAlignment(importer, reader));
  return nullptr;
}

DestinationPtr OnAvoidDoubleBorders(Importer& importer, XmlReader& reader) {
  if (TableProperties* properties = TablePropertiesOf(importer))
    properties->SetAvoidDoubleBorders(importer.GetOnOffValue(reader, "val", false));
  return nullptr;
}

// Besides copying the attributes, this decides whether text flows around the table. There is no
// such attribute, so wrapping is switched on by a nonzero x or y, or by an anchor other than the
// default Column or Margin. Nothing here switches it off again.
DestinationPtr OnFloatingPosition(Importer& importer, XmlReader& reader) {
  TableProperties* properties = TablePropertiesOf(importer);
  if (properties == nullptr) return nullptr;
  TableFloatingPosition& position = properties->FloatingPosition();
  // Stores the distance in model units but returns it as read, in twips, so that the caller can
  // test for "missing" and "zero" without the rounding of a conversion. A missing attribute leaves
  // the position's value alone.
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
  // tblpX="180" turns wrapping on; tblpX="0" is stored but says nothing about wrapping.
  if (x != kNone && x != 0) position.SetTextWrapping(TextWrapping::Around);
  const int32_t y = length("tblpY", &TableFloatingPosition::SetTableVerticalPosition);
  if (y != kNone && y != 0) position.SetTextWrapping(TextWrapping::Around);
  const std::optional<std::string> horizontal = importer.ReadAttribute(reader, "horzAnchor");
  const HorizontalAnchorTypes horizontal_anchor =
      horizontal ? HorizontalAnchorTypeTable().GetKeyByStringDef(*horizontal,
                                                                 HorizontalAnchorTypes::Column)
                 : HorizontalAnchorTypes::Column;
  // Unlike the distances, the anchors and alignments are written in any case: a missing or unknown
  // value resets them to their defaults.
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

// Only a table's own tblPr names its style.
DestinationPtr OnTableStyle(Importer& importer, XmlReader& reader) {
  Table* table = CurrentTableObject(importer);
  const std::optional<std::string> id = importer.ReadAttribute(reader, "val");
  // The address tells whose properties are being read: those of a row's exceptions or of a style
  // are other objects than the current table's, and their tblStyle is passed over. An id that the
  // lookup does not find gives a negative index and leaves the table's style unchanged.
  if (table == nullptr || !id || TablePropertiesOf(importer) != &table->TableProperties())
    return nullptr;
  if (const int32_t index = importer.LookupTableStyleIndex(*id); index >= 0)
    table->SetTableStyleIndexCore(index);
  return nullptr;
}

DestinationPtr OnTableBorders(Importer& importer, XmlReader&) {
  TableProperties* properties = TablePropertiesOf(importer);
  // A destination is made even without properties, so that the border elements inside have a
  // parent that recognises and drops them.
  return std::make_shared<BordersDestination<false>>(
      importer, properties == nullptr ? nullptr : &properties->Borders());
}

DestinationPtr OnTableCellMargins(Importer& importer, XmlReader&) {
  TableProperties* properties = TablePropertiesOf(importer);
  return std::make_shared<CellMarginsDestination>(
      importer, properties == nullptr ? nullptr : &properties->CellMargins());
}

const ElementHandlerTable& TablePropertiesDestination::GetElementHandlerTable() const {
  using P = TableProperties;
  static const ElementHandlerTable kTable({
      {"tblStyle", OnTableStyle},
      {"tblW", OnTableWidthUnit<static_cast<PreferredWidth& (P::*)()>(&P::PreferredWidth), true>},
      {"tblInd", OnTableWidthUnit<static_cast<TableIndent& (P::*)()>(&P::TableIndent), false>},
      {"tblLook", OnTableLook},
      {"tblBorders", OnTableBorders},
      {"tblCellMar", OnTableCellMargins},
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
  return kTable;
}

DestinationPtr OnGridColumn(Importer& importer, XmlReader& reader) {
  TableState* state = CurrentTable(importer);
  // Columns beyond the limit are dropped; a cell that lies there finds no grid width when it
  // closes.
  if (state == nullptr || state->grid.size() >= kMaxColumns) return nullptr;
  // A column without a width counts nothing.
  state->grid.push_back(std::max(0, importer.GetWpSTIntegerValue(reader, "w", 0)));
  return nullptr;
}

// A named array, since a string literal cannot itself be a template argument.
constexpr char kGridColumnElement[] = "gridCol";
using TableGridDestination = ListElementDestination<kGridColumnElement, OnGridColumn>;

// Row properties (trPr), of a row or a table style.
class TableRowPropertiesDestination final : public ElementDestination {
 public:
  TableRowPropertiesDestination(Importer& importer, TableRowProperties* target)
      : ElementDestination(importer), target_(target) {}
  TableRowProperties* Target() const { return target_; }

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;

 private:
  TableRowProperties* target_;  // not owned; null when there is nothing to fill
};

TableRowProperties* RowPropertiesOf(Importer& importer) {
  auto* parent = dynamic_cast<TableRowPropertiesDestination*>(importer.PeekDestination());
  return parent == nullptr ? nullptr : parent->Target();
}

template <void (TableRowProperties::*Set)(bool)>
DestinationPtr OnRowFlag(Importer& importer, XmlReader& reader) {
  // The element alone, without val, switches the flag on.
  if (TableRowProperties* row = RowPropertiesOf(importer))
    (row->*Set)(importer.GetOnOffValue(reader, "val", true));
  return nullptr;
}

template <void (TableRowProperties::*Set)(int32_t)>
DestinationPtr OnRowGrid(Importer& importer, XmlReader& reader) {
  TableRowProperties* row = RowPropertiesOf(importer);
  const int32_t value = importer.GetWpSTIntegerValue(reader, "val", kNone);
  // Limits the number of grid columns skipped beside a row to 0 through kMaxColumns: "-3" becomes
  // 0 and "9999" becomes 4096.
  if (row != nullptr && value != kNone) (row->*Set)(std::clamp<int32_t>(value, 0, kMaxColumns));
  return nullptr;
}

DestinationPtr OnRowAlignment(Importer& importer, XmlReader& reader) {
  if (TableRowProperties* row = RowPropertiesOf(importer))
    row->SetTableRowAlignment(ReadRowAlignment(importer, reader));
  return nullptr;
}

template <auto kUnit>
DestinationPtr OnRowWidthUnit(Importer& importer, XmlReader& reader) {
  if (TableRowProperties* row = RowPropertiesOf(importer))
    ReadWidth(importer, reader, (row->*kUnit)(), false);
  return nullptr;
}

DestinationPtr OnRowHeight(Importer& importer, XmlReader& reader) {
  TableRowProperties* row = RowPropertiesOf(importer);
  if (row == nullptr) return nullptr;
  const std::optional<std::string> rule = importer.ReadAttribute(reader, "hRule");
  RowHeight& height = row->Height();
  // The rule is written even if the value is missing or negative, in which case the height keeps
  // its earlier number under the new type.
  height.SetType(rule ? HeightUnitTypeTable().GetKeyByStringDef(*rule, HeightUnitType::Minimum)
                      : HeightUnitType::Minimum);
  // A negative height is none the model can hold.
  const int32_t value = importer.GetWpSTIntegerValue(reader, "val", kNone);
  if (value != kNone && value >= 0) height.SetValue(Twips(importer, value));
  return nullptr;
}

const ElementHandlerTable& TableRowPropertiesDestination::GetElementHandlerTable() const {
  using P = TableRowProperties;
  static const ElementHandlerTable kTable({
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
  return kTable;
}

// Cell properties (tcPr), of a cell or a table or table-cell style; spans, merges and widths
// also tell the cell being read.
class TableCellPropertiesDestination final : public ElementDestination {
 public:
  // Target and cell are passed separately because a style has properties but no cell. Handlers for
  // spans, merges and cell styles work on the cell and so do nothing in a style.
  TableCellPropertiesDestination(Importer& importer, TableCellProperties* target, TableCell* cell)
      : ElementDestination(importer), target_(target), cell_(cell) {}
  TableCellProperties* Target() const { return target_; }
  TableCell* Cell() const { return cell_; }

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;

 private:
  TableCellProperties* target_;  // not owned; null when there is nothing to fill
  TableCell* cell_;              // not owned; null in styles
};

TableCellPropertiesDestination* CellPropertiesDestinationOf(Importer& importer) {
  return dynamic_cast<TableCellPropertiesDestination*>(importer.PeekDestination());
}

TableCellProperties* CellPropertiesOf(Importer& importer) {
  TableCellPropertiesDestination* parent = CellPropertiesDestinationOf(importer);
  return parent == nullptr ? nullptr : parent->Target();
}

TableCell* CellOf(Importer& importer) {
  TableCellPropertiesDestination* parent = CellPropertiesDestinationOf(importer);
  return parent == nullptr ? nullptr : parent->Cell();
}

DestinationPtr OnCellWidth(Importer& importer, XmlReader& reader) {
  if (TableCellProperties* properties = CellPropertiesOf(importer)) {
    ReadWidth(importer, reader, properties->PreferredWidth(), true);
    // An automatic, nil or zero width says nothing: Word keeps the widths its autofit found in
    // the grid, and the cell takes those as other programs do.
    const WidthUnitInfo& width = properties->PreferredWidth().Info();
    // The type is tested along with the value because ReadWidth leaves the old number in place
    // when it falls back to Auto. A width of 2400 twips counts, while a value of 0 or type Auto
    // does not.
    const bool says_width = width.value > 0 && (width.type == WidthUnitType::ModelUnits ||
                                                width.type == WidthUnitType::FiftiethsOfPercent);
    // The flag tells ProcessElementClose not to replace this width with the grid's. CurrentTable
    // needs no check: a cell that is not null was taken from the current table state when tcPr was
    // opened. Styles have no cell and leave the flag alone.
    if (says_width && CellOf(importer) != nullptr) CurrentTable(importer)->cell_has_width = true;
  }
  return nullptr;
}

DestinationPtr OnGridSpan(Importer& importer, XmlReader& reader) {
  if (TableCell* cell = CellOf(importer)) {
    const int32_t span = importer.GetWpSTIntegerValue(reader, "val", 1);
    // 0 and less say nothing.
    if (span >= 1) cell->SetColumnSpan(std::min<int32_t>(span, kMaxColumns));
  }
  return nullptr;
}

DestinationPtr OnVerticalMerge(Importer& importer, XmlReader& reader) {
  if (TableCell* cell = CellOf(importer)) {
    const std::optional<std::string> value = importer.ReadAttribute(reader, "val");
    // A vMerge without val continues the merge from above, and so does an unknown value. "none" is
    // handled apart from the table of names.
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
  TableCellProperties* properties = CellPropertiesOf(importer);
  if (properties == nullptr) return nullptr;
  // A cell's first shading with a colour stands.
  const uint32_t current = properties->BackgroundColor();
  // Both 0 and 0x00FFFFFF count as not coloured yet, so a later shd may still replace white, but
  // not any other colour.
  if (current != 0 && current != 0x00FFFFFF) return nullptr;
  if (const uint32_t color = ReadShading(importer, reader); color != 0)
    properties->SetBackgroundColor(color);
  return nullptr;
}

template <void (TableCellProperties::*Set)(bool)>
DestinationPtr OnCellFlag(Importer& importer, XmlReader& reader) {
  if (TableCellProperties* properties = CellPropertiesOf(importer))
    (properties->*Set)(importer.GetOnOffValue(reader, "val", true));
  return nullptr;
}

DestinationPtr OnCellTextDirection(Importer& importer, XmlReader& reader) {
  if (TableCellProperties* properties = CellPropertiesOf(importer)) {
    const std::optional<std::string> value = importer.ReadAttribute(reader, "val");
    properties->SetTextDirection(value ? TextDirectionTable().GetKeyByStringDef(
                                             *value, TextDirection::LeftToRightTopToBottom)
                                       : TextDirection::LeftToRightTopToBottom);
  }
  return nullptr;
}

DestinationPtr OnCellVerticalAlignment(Importer& importer, XmlReader& reader) {
  if (TableCellProperties* properties = CellPropertiesOf(importer)) {
    const std::optional<std::string> value = importer.ReadAttribute(reader, "val");
    properties->SetVerticalAlignment(
        value ? VerticalAlignmentTable().GetKeyByStringDef(*value, VerticalAlignment::Top)
              : VerticalAlignment::Top);
  }
  return nullptr;
}

DestinationPtr OnCellConditionalFormatting(Importer& importer, XmlReader& reader) {
  TableCellProperties* properties = CellPropertiesOf(importer);
  const std::optional<std::string> value = importer.ReadAttribute(reader, "val");
  if (properties == nullptr || !value) return nullptr;
  // Binary digits, the last one bit 0; the model keeps the first 16 members.
  RichEditConditionalTableStyleFormattingTypes types;
  const size_t count = value->size();
  for (size_t i = 0; i < count; ++i) {
    // Reads from the right: in "100" the 1 is met at i = 2 and includes member 2. Every character
    // is checked, even those too far left to be kept, and the properties are written only after
    // the whole string has passed.
    const char digit = (*value)[count - 1 - i];
    if (digit != '0' && digit != '1') importer.ThrowInvalidFile();
    if (digit == '1' && i < 13)
      types.Include(static_cast<RichEditConditionalTableStyleFormattingType>(i));
  }
  properties->SetCellConditionalFormatting(types);
  return nullptr;
}

DestinationPtr OnCellBorders(Importer& importer, XmlReader&) {
  TableCellProperties* properties = CellPropertiesOf(importer);
  return std::make_shared<BordersDestination<true>>(
      importer, properties == nullptr ? nullptr : &properties->Borders());
}

DestinationPtr OnCellMargins(Importer& importer, XmlReader&) {
  TableCellProperties* properties = CellPropertiesOf(importer);
  return std::make_shared<CellMarginsDestination>(
      importer, properties == nullptr ? nullptr : &properties->CellMargins());
}

DestinationPtr OnTableCellStyle(Importer& importer, XmlReader& reader) {
  // Works on the cell and not on the properties, so it has no effect in a style. An unknown id
  // leaves the cell's style index as it is.
  TableCell* cell = CellOf(importer);
  const std::optional<std::string> id = importer.ReadAttribute(reader, "val");
  if (cell == nullptr || !id) return nullptr;
  if (const int32_t index = importer.LookupTableCellStyleIndex(*id); index >= 0)
    cell->SetTableCellStyleIndexCore(index);
  return nullptr;
}

const ElementHandlerTable& TableCellPropertiesDestination::GetElementHandlerTable() const {
  using P = TableCellProperties;
  static const ElementHandlerTable kTable({
      {"tcW", OnCellWidth},
      {"tcBorders", OnCellBorders},
      {"vMerge", OnVerticalMerge},
      {"gridSpan", OnGridSpan},
      {"shd", OnCellShading},
      {"tcMar", OnCellMargins},
      {"tcFitText", OnCellFlag<&P::SetFitText>},
      {"noWrap", OnCellFlag<&P::SetNoWrap>},
      {"hideMark", OnCellFlag<&P::SetHideCellMark>},
      {"textDirection", OnCellTextDirection},
      {"vAlign", OnCellVerticalAlignment},
      {"cnfStyle", OnCellConditionalFormatting},
      {"tblCStyle", OnTableCellStyle},
  });
  return kTable;
}

}  // namespace

DestinationPtr MakeTablePropertiesDestination(Importer& importer, TableProperties* target) {
  return std::make_shared<TablePropertiesDestination>(importer, target);
}

DestinationPtr MakeTableRowPropertiesDestination(Importer& importer, TableRowProperties* target) {
  return std::make_shared<TableRowPropertiesDestination>(importer, target);
}

// Passes no cell, so gridSpan, vMerge and tblCStyle are ignored, and a width is stored without
// touching the state of any table being read.
DestinationPtr MakeTableCellPropertiesDestination(Importer& importer, TableCellProperties* target) {
  return std::make_shared<TableCellPropertiesDestination>(importer, target, nullptr);
}

const ElementHandlerTable& TableDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable kTable({
      {"tblPr",
       [](Importer& importer, XmlReader&) -> DestinationPtr {
         Table* table = CurrentTableObject(importer);
         return std::make_shared<TablePropertiesDestination>(
             importer, table == nullptr ? nullptr : &table->TableProperties());
       }},
      {"tblGrid", Make<TableGridDestination>},
      {"tr", Make<TableRowDestination>},
      {"sdt", Make<StructuredDocumentDestination>},
      {"customXml", Make<CustomXmlDestination>},
  });
  return kTable;
}

// Enters a table state in every case, so that the LeaveTable at the closing tag always has its
// partner. If the piece table allows no tables or the nesting is too deep, the state's table stays
// null; row and cell handlers then create nothing, and the paragraphs inside are still read.
void TableDestination::ProcessElementOpen(XmlReader&) {
  Importer& importer = GetImporter();
  TableState state;
  const TableBuilder builder(importer.CurrentPieceTable());
  if (builder.TablesAllowed() &&
      TableBuilder::MayNest(importer.TableDepth(), Importer::kMaxTableDepth)) {
    // The enclosing state has to be asked for before EnterTable makes the new one current. Its
    // cell becomes the parent of a nested table; without an enclosing cell the parent is null.
    const TableState* parent = importer.CurrentTableState();
    state.table = &builder.AddTable(parent != nullptr ? parent->cell : nullptr);
  }
  importer.EnterTable(std::move(state));
}

void TableDestination::ProcessElementClose(XmlReader&) { GetImporter().LeaveTable(); }

const ElementHandlerTable& TableRowDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable kTable({
      // The row's exceptions to its table's properties; a table style there is left alone.
      {"tblPrEx",
       [](Importer& importer, XmlReader&) -> DestinationPtr {
         // The row's exceptions are filled by the same destination as a table's tblPr, only with
         // another target.
         TableRow* row = CurrentRow(importer);
         return std::make_shared<TablePropertiesDestination>(
             importer, row == nullptr ? nullptr : &row->TablePropertiesException());
       }},
      {"trPr",
       [](Importer& importer, XmlReader&) -> DestinationPtr {
         TableRow* row = CurrentRow(importer);
         return std::make_shared<TableRowPropertiesDestination>(
             importer, row == nullptr ? nullptr : &row->Properties());
       }},
      {"tc", Make<TableCellDestination>},
      {"sdt", Make<StructuredDocumentDestination>},
      {"customXml", Make<CustomXmlDestination>},
  });
  return kTable;
}

void TableRowDestination::ProcessElementOpen(XmlReader&) {
  TableState* state = CurrentTable(GetImporter());
  if (state == nullptr || state->table == nullptr) return;
  state->row = &TableBuilder::AddRow(*state->table);
  // Cell and column belong to the row before. Without the reset, the first cell of this row would
  // take its width from the grid columns that follow the last row's end.
  state->cell = nullptr;
  state->column_index = 0;
}

const ElementHandlerTable& TableCellDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable kTable({
      {"tcPr",
       [](Importer& importer, XmlReader&) -> DestinationPtr {
         TableCell* cell = CurrentCell(importer);
         // Both pointers come from the same cell, or both are null, when the table was not created
         // or the cell was over the limit.
         return std::make_shared<TableCellPropertiesDestination>(
             importer, cell == nullptr ? nullptr : &cell->Properties(), cell);
       }},
      {"p", Make<ParagraphDestination>},
      {"tbl", Make<TableDestination>},
      {"sdt", Make<StructuredDocumentDestination>},
      {"customXml", Make<CustomXmlDestination>},
      {"sectPr",
       [](Importer& importer, XmlReader&) -> DestinationPtr {
         return std::make_shared<SectionDestination>(importer, false);
       }},
  });
  return kTable;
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
  importer.CountTableCell();
  // Comes before the cell is added and before the positions below are noted, so whatever this call
  // still writes is not counted as part of the new cell.
  importer.BeginCellContent();
  state->cell = &TableBuilder::AddCell(*state->row);
  // These values are the cell's starting point. Closing the cell compares them with the importer's
  // position to find which paragraphs are its own and whether it has any.
  state->cell_start_paragraph = importer.CurrentParagraphIndex();
  state->paragraphs_at_cell_start = importer.EndedParagraphCount();
  state->cell_has_width = false;
}

// Finishes the cell in a fixed order: make sure it has a paragraph, write the pending mark, hand
// over the paragraph range, then settle width and column. By now any nested table has left its
// state, so the current one is again that of this cell. A cell that was never created returns
// early and does not move the column.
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
  TableBuilder(importer.CurrentPieceTable())
      .SetCellParagraphs(
          cell, state->cell_start_paragraph,
          std::max(state->cell_start_paragraph, importer.CurrentParagraphIndex() - 1));
  // Without a width of its own the cell takes the grid columns it spans.
  const int32_t span = std::max(1, cell.ColumnSpan());
  if (!state->cell_has_width && !state->grid.empty()) {
    // Summed in 64 bits, as many wide columns would overflow 32. With a grid of 2000, 3000 and
    // 1500, a cell at column 1 with span 2 gets 3000 + 1500 = 4500 twips. Columns past the end of
    // the grid add nothing, and a sum of 0 leaves the cell's width alone.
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
  // Moves on by the span even if the cell had a width of its own, since the next cell's place in
  // the grid depends on it. In the example above the next cell starts at column 3.
  state->column_index =
      static_cast<int32_t>(std::min<int64_t>(int64_t{state->column_index} + span, kMaxColumns));
  // Until the next tc opens there is no current cell, so nothing between two cells can be written
  // into the one just finished.
  state->cell = nullptr;
}

}  // namespace qw::docx
