// The page and text-column rectangles of a section, in layout units. The layout's page and column
// controllers lay pages out with them; edits without a layout (the percent base of a table's
// widths) ask them for the first column's width. Views subclass both.
#pragma once

#include <cstdint>
#include <vector>

#include "model/core/geometry.h"
#include "model/formatting/section_infos.h"

namespace qw {

class DocumentModelUnitToLayoutUnitConverter;
class Section;

using RectList = std::vector<Rect>;

class PageBoundsCalculator {
 public:
  explicit PageBoundsCalculator(const DocumentModelUnitToLayoutUnitConverter& unit_converter)
      : unit_converter_(unit_converter) {}
  virtual ~PageBoundsCalculator() = default;

  const DocumentModelUnitToLayoutUnitConverter& UnitConverter() const { return unit_converter_; }

  // The page from (0, 0).
  virtual Rect CalculatePageBounds(const Section& section) const;
  // The page less its margins; a negative top or bottom margin counts by its size.
  virtual Rect CalculatePageClientBounds(const Section& section) const;
  // Each value is converted before the margins are taken off; the result is not normalised.
  virtual Rect CalculatePageClientBoundsCore(int32_t page_width, int32_t page_height,
                                             int32_t margin_left, int32_t margin_top,
                                             int32_t margin_right, int32_t margin_bottom) const;

 private:
  const DocumentModelUnitToLayoutUnitConverter& unit_converter_;  // not owned
};

class ColumnsBoundsCalculator {
 public:
  explicit ColumnsBoundsCalculator(const DocumentModelUnitToLayoutUnitConverter& unit_converter)
      : unit_converter_(unit_converter) {}
  virtual ~ColumnsBoundsCalculator() = default;

  const DocumentModelUnitToLayoutUnitConverter& UnitConverter() const { return unit_converter_; }

  // Adds the first rectangle as it is and rectangle i moved right by i spaces.
  virtual void PopulateEqualWidthColumnsBoundsCore(RectList& result, const RectList& column_rects,
                                                   int32_t space_between_columns) const;
  // The section's text columns within `bounds`, left to right.
  virtual RectList Calculate(const Section& section, const Rect& bounds) const;
  // Columns of their own widths from the left of `bounds`, not clipped to it; the bounds alone
  // when there are no columns.
  virtual void PopulateColumnsBounds(RectList& rects, const Rect& bounds,
                                     const ColumnInfoCollection& column_infos) const;
  // `bounds` less the spaces between the columns, shared out as evenly as whole units go (the
  // first columns take the remainder); a count of 0 or less gives one rectangle, and no more
  // columns are made than there are units of width.
  virtual void PopulateEqualWidthColumnsBounds(RectList& column_bounds, const Rect& bounds,
                                               int32_t column_count,
                                               int32_t space_between_columns) const;

 private:
  const DocumentModelUnitToLayoutUnitConverter& unit_converter_;  // not owned
};

}  // namespace qw
