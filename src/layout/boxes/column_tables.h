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
  // The right edge of the widest table row; INT32_MIN without rows.
  virtual int32_t GetMaxRight() const = 0;

 protected:
  ColumnTables() = default;
  ColumnTables(const ColumnTables&) = default;
  ColumnTables& operator=(const ColumnTables&) = default;
};

}  // namespace qw
