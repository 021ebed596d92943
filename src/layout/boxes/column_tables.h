// The tables a column holds, as the column sees them. The table layout keeps its pieces in a list
// of its own kind (layout/tables); the column only owns it, moves it and asks how many there are,
// so the box levels need not know what a table piece is.
#pragma once

#include <cstdint>

namespace qw {

class ColumnTables {
 public:
  virtual ~ColumnTables() = default;
  virtual int32_t Count() const = 0;
  virtual void MoveVertically(int32_t delta_y) = 0;
  // The final pass: each cell's content moves down by its vertical alignment (centre, bottom),
  // measured from the content's first top so that repeated passes agree. The table layout fills
  // it in; until then a cell's content stays at its top.
  virtual void ApplyTableCellsVerticalContentAlignment() {}

 protected:
  ColumnTables() = default;
  ColumnTables(const ColumnTables&) = default;
  ColumnTables& operator=(const ColumnTables&) = default;
};

}  // namespace qw
