// How wide a table border of a given line style really is, how many parallel lines it draws and
// where they lie across its width, and which of two touching borders wins. The widths calculator
// of the grid and the layout's border painting share it. No operation raises: a style that draws
// nothing has width 0, no lines and an empty compound array.
#pragma once
#include <cstdint>
#include <vector>

#include "model/formatting/border_info.h"

namespace qw {

class BorderBase;
class Table;

// The lines and gaps of one drawable line style, in relative units from 0.
class TableBorderInfo {
 public:
  // The last element of the compound array is the width multiplier; a divider below 1 counts
  // as 1.
  TableBorderInfo(std::vector<int32_t> compound_array, int32_t width_divider);

  const std::vector<int32_t>& CompoundArray() const { return compound_array_; }
  // Each element of the compound array over the last one (0 .. 1).
  const std::vector<float>& DrawingCompoundArray() const { return drawing_compound_array_; }
  int32_t LineCount() const { return static_cast<int32_t>(compound_array_.size() / 2); }
  // width x multiplier / divider in 64 bits, truncated toward zero and clamped to 32 bits.
  int32_t GetActualWidth(int32_t width) const;

 private:
  int32_t width_divider_;
  int32_t width_multiplier_;
  std::vector<int32_t> compound_array_;
  std::vector<float> drawing_compound_array_;
};

// Stateless: callers make one where they need it.
class TableBorderCalculator {
 public:
  // Art borders (Apples .. ZigZagStitch) are measured and drawn as Single; every other style
  // stays itself.
  static BorderLineStyle GetActualBorderLineStyle(BorderLineStyle style);
  // The entry of a style from Single to Inset; null for every other style.
  static const TableBorderInfo* TryGetTableBorderInfo(BorderLineStyle style);
  // Lines x the border's own style ordinal; Disabled outweighs everything, styles that draw
  // nothing weigh 0.
  static int64_t GetBorderWeight(const BorderInfo& border);

  int32_t GetActualWidth(BorderLineStyle style, int32_t width) const;
  int32_t GetActualWidth(const BorderInfo& border) const;
  int32_t GetActualWidth(const BorderBase& border) const;
  int32_t GetLineCount(const BorderInfo& border) const;
  std::vector<float> GetDrawingCompoundArray(BorderLineStyle style) const;
  std::vector<float> GetDrawingCompoundArray(const BorderInfo& border) const;
  std::vector<float> GetDrawingCompoundArray(const BorderBase& border) const;
  // Two borders that meet look continuous: equal actual widths and line counts, and across
  // directions any styles, in the same direction only identical ones. False when either is
  // missing or draws nothing.
  bool IsVisuallyAdjacentBorder(const BorderInfo* border1, const BorderInfo* border2,
                                bool same_direction) const;
  // The border drawn where two borders meet (the left or upper one first): the heavier, then
  // the later style, then the darker colour; a complete tie keeps the first. A missing border
  // yields the other. The table is not consulted.
  const BorderInfo* GetVerticalBorderSource(const Table* table, const BorderInfo* first,
                                            const BorderInfo* second) const;
};

}  // namespace qw
