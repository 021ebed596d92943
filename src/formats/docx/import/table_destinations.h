// Tables into the story's table model: tbl, tr and tc with the grid, column spans, vertical
// merges, widths, borders and shading. Where tables are not allowed their cells' content
// becomes plain paragraphs.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/docx/import/destination.h"

namespace qw {
class Table;
class TableCell;
class TableCellProperties;
class TableProperties;
class TableRow;
class TableRowProperties;
}  // namespace qw

namespace qw::docx {

// tblPr, trPr and tcPr read into the given properties (a table style's, say); a null target
// reads nothing.
DestinationPtr MakeTablePropertiesDestination(Importer& importer, TableProperties* target);
DestinationPtr MakeTableRowPropertiesDestination(Importer& importer, TableRowProperties* target);
DestinationPtr MakeTableCellPropertiesDestination(Importer& importer, TableCellProperties* target);

// One table being read; nested tables stack.
struct TableState {
  Table* table = nullptr;  // null where tables are not allowed
  TableRow* row = nullptr;
  TableCell* cell = nullptr;
  std::vector<int32_t> grid;  // column widths in twips
  int32_t column_index = 0;   // of the current cell in the grid
  int32_t cell_start_paragraph = 0;
  int64_t paragraphs_at_cell_start = 0;
  bool cell_has_width = false;
};

class TableDestination final : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;
  void ProcessElementOpen(XmlReader& reader) override;
  void ProcessElementClose(XmlReader& reader) override;

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;
};

class TableRowDestination final : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;
  void ProcessElementOpen(XmlReader& reader) override;

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;
};

class TableCellDestination final : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;
  void ProcessElementOpen(XmlReader& reader) override;
  void ProcessElementClose(XmlReader& reader) override;

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;
};

}  // namespace qw::docx
