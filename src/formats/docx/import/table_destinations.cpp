#include "formats/docx/import/table_destinations.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

#include "base/utf.h"
#include "formats/docx/import/body_destinations.h"
#include "formats/docx/import/importer.h"
#include "formats/docx/import/section_destinations.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/formatting/border_properties.h"
#include "model/formatting/table_borders.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_properties.h"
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

std::optional<uint32_t> ParseColor(const std::optional<std::string>& text) {
  if (!text || text->size() != 6) return std::nullopt;
  uint32_t rgb = 0;
  for (const char c : *text) {
    const int digit = HexDigit(static_cast<char16_t>(c));
    if (digit < 0) return std::nullopt;
    rgb = rgb * 16 + static_cast<uint32_t>(digit);
  }
  return 0xFF000000U | rgb;
}

int32_t Twips(Importer& importer, int32_t value) {
  return importer.UnitConverter().TwipsToModelUnits(value);
}

// A width as tblW and tcW give it: twips, fiftieths of a percent (or "50%"), auto or nil.
void ReadWidth(Importer& importer, XmlReader& reader, WidthUnit& width) {
  const std::string type = importer.ReadAttribute(reader, "type").value_or("dxa");
  std::string value = importer.ReadAttribute(reader, "w").value_or("0");
  if (type == "auto") {
    width.SetType(WidthUnitType::Auto);
    width.SetValue(0);
    return;
  }
  if (type == "nil") {
    width.SetType(WidthUnitType::Nil);
    width.SetValue(0);
    return;
  }
  if (type == "pct") {
    const bool percent_sign = !value.empty() && value.back() == '%';
    if (percent_sign) value.pop_back();
    const std::optional<int32_t> number = Importer::ParseWpSTInteger(value);
    if (!number) return;
    const int64_t fiftieths = percent_sign ? int64_t{*number} * 50 : *number;
    width.SetType(WidthUnitType::FiftiethsOfPercent);
    width.SetValue(static_cast<int32_t>(std::clamp<int64_t>(fiftieths, 0, 5000 * 50)));
    return;
  }
  const std::optional<int32_t> number = Importer::ParseWpSTInteger(value);
  if (!number) return;
  if (*number < 0) {
    // A negative width asks for automatic width; the number is kept.
    width.SetType(WidthUnitType::Auto);
    width.SetValue(Twips(importer, *number));
    return;
  }
  width.SetType(WidthUnitType::ModelUnits);
  width.SetValue(Twips(importer, *number));
}

BorderLineStyle BorderStyleByName(std::string_view name) {
  if (name == "nil") return BorderLineStyle::Nil;
  if (name == "none") return BorderLineStyle::None;
  if (name == "double") return BorderLineStyle::Double;
  if (name == "dotted") return BorderLineStyle::Dotted;
  if (name == "dashed") return BorderLineStyle::Dashed;
  if (name == "thick") return BorderLineStyle::Thick;
  return BorderLineStyle::Single;
}

void ReadBorder(Importer& importer, XmlReader& reader, BorderBase& border) {
  const BorderLineStyle style =
      BorderStyleByName(importer.ReadAttribute(reader, "val").value_or("single"));
  border.SetStyle(style);
  // Eighths of a point, as twips: sz * 20 / 8.
  const int32_t size = importer.GetWpSTIntegerValue(reader, "sz", 0);
  if (size > 0) border.SetWidth(Twips(importer, std::min(size, 96) * 5 / 2));
  if (const std::optional<uint32_t> color = ParseColor(importer.ReadAttribute(reader, "color"))) {
    border.SetColor(*color);
  }
}

TableState* CurrentTable(Importer& importer) { return importer.CurrentTableState(); }

enum class Side : uint8_t { Top, Left, Bottom, Right, InsideHorizontal, InsideVertical };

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
    case Side::InsideVertical:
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
    static const ElementHandlerTable table({
        {"top", OnBorder<Side::Top>},
        {"left", OnBorder<Side::Left>},
        {"start", OnBorder<Side::Left>},
        {"bottom", OnBorder<Side::Bottom>},
        {"right", OnBorder<Side::Right>},
        {"end", OnBorder<Side::Right>},
        {"insideH", OnBorder<Side::InsideHorizontal>},
        {"insideV", OnBorder<Side::InsideVertical>},
    });
    return table;
  }

 private:
  template <Side kSide>
  static DestinationPtr OnBorder(Importer& importer, XmlReader& reader) {
    TableState* state = CurrentTable(importer);
    if (state == nullptr || state->table == nullptr) return nullptr;
    if constexpr (kCell) {
      if (state->cell == nullptr) return nullptr;
      ReadBorder(importer, reader, BorderOf(state->cell->Properties().Borders(), kSide));
    } else {
      ReadBorder(importer, reader, BorderOf(state->table->TableProperties().Borders(), kSide));
    }
    return nullptr;
  }
};

DestinationPtr OnTableWidth(Importer& importer, XmlReader& reader) {
  TableState* state = CurrentTable(importer);
  if (state != nullptr && state->table != nullptr) {
    ReadWidth(importer, reader, state->table->TableProperties().PreferredWidth());
  }
  return nullptr;
}

DestinationPtr OnTableIndent(Importer& importer, XmlReader& reader) {
  TableState* state = CurrentTable(importer);
  if (state != nullptr && state->table != nullptr) {
    ReadWidth(importer, reader, state->table->TableProperties().TableIndent());
  }
  return nullptr;
}

class TablePropertiesDestination final : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override {
    static const ElementHandlerTable table({
        {"tblW", OnTableWidth},
        {"tblInd", OnTableIndent},
        {"tblBorders", Make<BordersDestination<false>>},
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

TableCell* CurrentCell(Importer& importer) {
  TableState* state = CurrentTable(importer);
  return state == nullptr ? nullptr : state->cell;
}

DestinationPtr OnCellWidth(Importer& importer, XmlReader& reader) {
  if (TableCell* cell = CurrentCell(importer)) {
    ReadWidth(importer, reader, cell->Properties().PreferredWidth());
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
    const std::string value = importer.ReadAttribute(reader, "val").value_or("continue");
    cell->SetVerticalMerging(value == "restart" ? MergingState::Restart : MergingState::Continue);
  }
  return nullptr;
}

DestinationPtr OnCellShading(Importer& importer, XmlReader& reader) {
  if (TableCell* cell = CurrentCell(importer)) {
    if (const std::optional<uint32_t> fill = ParseColor(importer.ReadAttribute(reader, "fill"))) {
      cell->Properties().SetBackgroundColor(*fill);
    }
  }
  return nullptr;
}

DestinationPtr OnCellVerticalAlignment(Importer& importer, XmlReader& reader) {
  if (TableCell* cell = CurrentCell(importer)) {
    const std::string value = importer.ReadAttribute(reader, "val").value_or("top");
    VerticalAlignment alignment = VerticalAlignment::Top;
    if (value == "center") alignment = VerticalAlignment::Center;
    if (value == "bottom") alignment = VerticalAlignment::Bottom;
    if (value == "both") alignment = VerticalAlignment::Both;
    cell->Properties().SetVerticalAlignment(alignment);
  }
  return nullptr;
}

class TableCellPropertiesDestination final : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override {
    static const ElementHandlerTable table({
        {"tcW", OnCellWidth},
        {"gridSpan", OnGridSpan},
        {"vMerge", OnVerticalMerge},
        {"shd", OnCellShading},
        {"vAlign", OnCellVerticalAlignment},
        {"tcBorders", Make<BordersDestination<true>>},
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
