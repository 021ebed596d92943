// The table width calculators' view of a story's paragraphs: the boxes of the character pass,
// formatted on demand, as widths and kinds.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "model/story/visible_text_filter.h"
#include "model/tables/table_widths_calculator.h"

namespace qw {

class BoxMeasurer;
class PieceTable;
class VisibleTextFilterBase;

class ParagraphContentBoxes final : public IParagraphContentBoxes {
 public:
  ParagraphContentBoxes(PieceTable& piece_table, BoxMeasurer& measurer,
                        const VisibleTextFilterBase& visible_text_filter)
      : piece_table_(piece_table), measurer_(measurer), visible_text_filter_(visible_text_filter) {}

  bool IsValid(int32_t paragraph_index) const override;
  void Format(int32_t paragraph_index) override;
  // Valid until the next call. Floating objects keep width 0 until they are sized by the page
  // layout.
  std::span<const ParagraphContentBox> Boxes(int32_t paragraph_index) const override;
  const TableCell* GetCell(int32_t paragraph_index) const override;
  int64_t HorizontalIndents(int32_t paragraph_index) const override;

 private:
  PieceTable& piece_table_;
  BoxMeasurer& measurer_;
  const VisibleTextFilterBase& visible_text_filter_;
  mutable std::vector<ParagraphContentBox> boxes_;
};

// The layout's widths calculator for the tables of a story, with what it measures their cells'
// content by: the boxes of the story's visible runs through `measurer`, none without one.
class MeasuredTableWidths {
 public:
  MeasuredTableWidths(PieceTable& piece_table, BoxMeasurer* measurer, int32_t percent_base_width);

  TableWidthsCalculator& Calculator() { return widths_; }
  // The cells' content is measured: there was a measurer.
  bool MeasuresContent() const { return boxes_ != nullptr; }

 private:
  const VisibleTextFilter filter_;
  std::unique_ptr<ParagraphContentBoxes> boxes_;
  TableWidthsCalculator widths_;
};

}  // namespace qw
