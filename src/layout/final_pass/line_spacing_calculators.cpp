/*
 * Turns a paragraph's line spacing rule into row heights, and stands the boxes of a finished row
 * on their base line. GetLineSpacingCalculator picks the calculator for the rule, and its
 * CalculateSpacing and CalcRowHeight methods give the heights. FormatRow makes a matching
 * parameters calculator, feeds it the row's boxes, asks it for the base line and then moves the
 * boxes. The box list and the parameter values share one index, and the boxes must be processed
 * before the base line is asked for, because it comes from the maxima they leave behind.
 */
#include "layout/final_pass/line_spacing_calculators.h"

#include <algorithm>
#include <cmath>

#include "base/exception.h"
#include "base/float_text.h"
#include "layout/boxes/box.h"
#include "layout/boxes/row.h"
#include "model/core/custom_document_model.h"
#include "model/core/unit_converters.h"
#include "model/document/piece_table.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"

namespace qw {

// Takes 64 bits so that callers can add and subtract first and clamp once at the end. A negative
// result becomes 0, which is how a base line above the row's top is caught.
int32_t ClampLayoutHeight(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, 0, kMaxLayoutHeight));
}

float SanitizeLineSpacingMultiplier(float multiplier) {
  // The finite test is needed besides the comparison, which infinity would pass.
  if (!std::isfinite(multiplier) || multiplier <= 0) return 1;
  return multiplier;
}

namespace {

// An exact or at-least height from a file, in layout units: at least 1, never beyond the range.
int32_t LayoutSpacing(const Paragraph& paragraph) {
  const float value = paragraph.LineSpacing();
  if (!std::isfinite(value)) return 1;
  // The value is bounded before the conversion, so a huge finite number never reaches the
  // converter as it stands.
  const float layout =
      paragraph.PieceTable()->DocumentModel()->ToDocumentLayoutUnitConverter().ToLayoutUnits(
          std::clamp(value, -1e9f, 1e9f));
  // Truncation and the upper bound are done in double because a float cannot hold kMaxLayoutHeight
  // exactly and would round it up. A height of 0.4 units truncates to 0 and is raised to 1, as is
  // a negative one.
  const double truncated = std::trunc(static_cast<double>(layout));
  return std::clamp<int32_t>(
      static_cast<int32_t>(std::clamp<double>(truncated, 1, kMaxLayoutHeight)), 1,
      kMaxLayoutHeight);
}

}  // namespace

// --- parameters ---

RowSpacingParametersCalculatorBase::RowSpacingParametersCalculatorBase(IRowBoxMetrics& formatter,
                                                                       int32_t parameter_count)
    : formatter_(formatter), parameter_values_(static_cast<size_t>(parameter_count), 0) {}

// Keeps a separate maximum for text, for line breaks and for white space, so that a large
// paragraph mark or space cannot move the base line of the text beside it. Returns the new maximum
// of the group the box fell in. The maxima start at 0, so negative values leave no trace.
int32_t RowSpacingParametersCalculatorBase::ProcessParameterValue(Box& box, int32_t value) {
  int32_t* maximum = &max_space_parameter_value_;
  if (box.IsLineBreak()) {
    maximum = &max_mark_parameter_value_;
  } else if (box.IsNotWhiteSpaceBox()) {
    maximum = &max_parameter_value_;
  }
  *maximum = std::max(*maximum, value);
  return *maximum;
}

// The groups are asked in order of weight: text, then marks, then spaces. With text at 12 and a
// mark at 30 the answer is 12; the 30 counts only in a row whose text maximum is 0.
int32_t RowSpacingParametersCalculatorBase::GetMaxParameterValue() const {
  if (max_parameter_value_ > 0) return max_parameter_value_;
  if (max_mark_parameter_value_ > 0) return max_mark_parameter_value_;
  return max_space_parameter_value_;
}

// Two different ascents are used on purpose: the base ascent feeds the row's maximum, while the
// box's own ascent is stored to find the top of that one box in AlignBoxesToBaseLine.
void RowSpacingParametersCalculator::ProcessBox(Box& box, int32_t box_index) {
  ProcessParameterValue(box, Formatter().CalcBaseBoxAscentAndFree(box));
  SetParameterValue(box_index, Formatter().CalcBoxAscentAndFree(box));
}

int32_t RowSpacingParametersCalculator::CalculateRowBaseLineOffset(const Row& /*row*/) {
  return GetMaxParameterValue();
}

void DescentParametersCalculator::ProcessBox(Box& box, int32_t box_index) {
  const int32_t descent = Formatter().CalcBoxDescent(box);
  ProcessParameterValue(box, descent);
  SetParameterValue(box_index, descent);
}

int32_t DescentParametersCalculator::CalculateRowBaseLineOffset(const Row& /*row*/) {
  ThrowInvalidOperationException(u"The descent calculator finds no base line");
}

MultipleSpacingParametersCalculator::MultipleSpacingParametersCalculator(IRowBoxMetrics& formatter,
                                                                         int32_t parameter_count,
                                                                         float multiplier)
    : RowSpacingParametersCalculator(formatter, parameter_count), multiplier_(multiplier) {
  // Below 1 the row may be shorter than its text, so descents are gathered as well; from 1 upwards
  // the ascent alone gives the base line.
  if (multiplier_ < 1)
    descent_parameters_calculator_ =
        std::make_unique<DescentParametersCalculator>(formatter, parameter_count);
}

void MultipleSpacingParametersCalculator::ProcessBox(Box& box, int32_t box_index) {
  RowSpacingParametersCalculator::ProcessBox(box, box_index);
  if (descent_parameters_calculator_) descent_parameters_calculator_->ProcessBox(box, box_index);
}

// Whatever the row lacks to hold ascent and descent is taken from the ascent, so the descent still
// fits at the bottom. Ascent 16, descent 4 and a row height of 15 leave a shortfall of 5 and a
// base line at 11. A row with enough height has no shortfall and keeps the full ascent.
int32_t MultipleSpacingParametersCalculator::CalculateRowBaseLineOffset(const Row& row) {
  const int32_t ascent = GetMaxParameterValue();
  if (!descent_parameters_calculator_) return ascent;
  const int64_t descent = descent_parameters_calculator_->GetMaxParameterValue();
  const int64_t shortfall = std::max<int64_t>(0, int64_t{ascent} + descent - row.Height());
  return ClampLayoutHeight(ascent - shortfall);
}

// No maximum is gathered, since the base line is fixed by the spacing and does not depend on the
// boxes.
void ExactlyRowSpacingParametersCalculator::ProcessBox(Box& box, int32_t box_index) {
  SetParameterValue(box_index, Formatter().CalcBoxAscentAndFree(box));
}

void AtLeastRowSpacingParametersCalculator::ProcessBox(Box& box, int32_t box_index) {
  if (box.IsInlinePicture())
    max_picture_height_ = std::max(max_picture_height_, box.Bounds().Height());
  // The maximum here holds descents, not ascents, because this rule measures the base line up from
  // the row's bottom. The stored value is still the ascent that places the box.
  ProcessParameterValue(box, Formatter().CalcBaseBoxDescent(box));
  SetParameterValue(box_index, Formatter().CalcBoxAscentAndFree(box));
}

// Spacing before is subtracted because FormatRow adds it again. With height 30, descent 4 and
// spacing before 6 this gives 20, and FormatRow makes it 26, which is 4 above the bottom. A
// picture taller than 20 pushes the base line down to its own height. The last row of a paragraph
// is measured by its original height.
int32_t AtLeastRowSpacingParametersCalculator::CalculateRowBaseLineOffset(const Row& row) {
  const int64_t height =
      row.IsLastParagraphRow() ? row.LastParagraphRowOriginalHeight() : row.Height();
  return ClampLayoutHeight(std::max<int64_t>(
      max_picture_height_, height - GetMaxParameterValue() - row.SpacingBefore()));
}

// --- calculators ---

std::unique_ptr<LineSpacingCalculatorBase> LineSpacingCalculatorBase::GetLineSpacingCalculator(
    const Paragraph& paragraph) {
  switch (paragraph.LineSpacingType()) {
    case ParagraphLineSpacing::Sesquialteral:
      return std::make_unique<SesquialteralSpacingCalculator>();
    case ParagraphLineSpacing::Double:
      return std::make_unique<DoubleSpacingCalculator>();
    case ParagraphLineSpacing::Multiple:
      // A file may hold any multiplier: the ones that cannot scale a row count as single.
      return std::make_unique<MultipleSpacingCalculator>(
          SanitizeLineSpacingMultiplier(paragraph.LineSpacing()));
    case ParagraphLineSpacing::Exactly:
      return std::make_unique<ExactlySpacingCalculator>(LayoutSpacing(paragraph));
    case ParagraphLineSpacing::AtLeast:
      return std::make_unique<AtLeastSpacingCalculator>(LayoutSpacing(paragraph));
    // Single spacing also serves any rule value not listed above.
    default:
      return std::make_unique<SingleSpacingCalculator>();
  }
}

void LineSpacingCalculatorBase::AlignBoxesToBaseLine(IRowBoxMetrics& formatter, Row& row,
                                                     const std::vector<Box*>& boxes,
                                                     const std::vector<int32_t>& parameter_values) {
  for (size_t i = 0; i < boxes.size(); ++i) {
    Box& box = *boxes[i];
    const Rect bounds = box.Bounds();
    const int64_t top = int64_t{row.Bounds().top} + row.BaseLineOffset() +
                        formatter.GetScriptOffset(box) - parameter_values[i];
    const int32_t new_top = static_cast<int32_t>(
        std::clamp<int64_t>(top, -int64_t{kMaxLayoutHeight}, kMaxLayoutHeight));
    box.SetBounds({bounds.left, new_top, bounds.right, new_top + bounds.Height()});
  }
}

std::unique_ptr<RowSpacingParametersCalculatorBase>
LineSpacingCalculatorBase::CreateRowSpacingParametersCalculator(IRowBoxMetrics& formatter,
                                                                int32_t parameter_count) {
  return std::make_unique<RowSpacingParametersCalculator>(formatter, parameter_count);
}

// The rule is applied to the text height alone, and a picture is dealt with separately when it is
// taller than the text's ascent. With Double, ascent 16, descent 4, a picture of 50 and a row
// height of 54, the text is 20, its spacing 40, and the row becomes 54 + 40 - 20 = 74.
int32_t LineSpacingCalculatorBase::CalculateSpacing(int32_t row_height, int32_t max_ascent_and_free,
                                                    int32_t max_descent,
                                                    int32_t max_picture_height) {
  // Nothing has been measured yet, so there is no text to scale and the height stays as it was.
  if (max_ascent_and_free == 0 && max_descent == 0) return row_height;
  const int32_t text_height = ClampLayoutHeight(int64_t{max_ascent_and_free} + max_descent);
  const int32_t spacing = CalculateSpacingCore(text_height);
  if (max_ascent_and_free < max_picture_height)
    return CalculateSpacingInlineObjectCase(row_height, max_descent, text_height, spacing,
                                            max_picture_height);
  return spacing;
}

int32_t LineSpacingCalculatorBase::CalcRowHeight(int32_t old_row_height, int32_t new_box_height) {
  return std::max(old_row_height, new_box_height);
}

// A picture stands on the base line, so the text's descent comes below it and is added to its
// height.
int32_t LineSpacingCalculatorBase::CalcRowHeightFromInlineObject(int32_t old_row_height,
                                                                 int32_t max_picture_height,
                                                                 int32_t max_descent) {
  return std::max(old_row_height, ClampLayoutHeight(int64_t{max_picture_height} + max_descent));
}

// The order matters: every box is processed first, then the base line is computed and stored, and
// only then are boxes aligned, since alignment reads the stored offset. A row with no boxes
// returns early and keeps the offset it had.
void LineSpacingCalculatorBase::FormatRow(IRowBoxMetrics& formatter, Row& row) {
  std::vector<Box*> boxes;
  for (int32_t i = 0; i < row.Boxes().Count(); ++i) boxes.push_back(row.Boxes().GetItem(i));
  // The numbering box is not among the row's boxes, so it is appended here to take part in both
  // the maxima and the alignment.
  if (NumberingListBox* number = row.GetNumberingListBox()) boxes.push_back(number);
  if (boxes.empty()) return;
  const int32_t count = static_cast<int32_t>(boxes.size());
  const std::unique_ptr<RowSpacingParametersCalculatorBase> parameters =
      CreateRowSpacingParametersCalculator(formatter, count);
  for (int32_t i = 0; i < count; ++i) parameters->ProcessBox(*boxes[static_cast<size_t>(i)], i);
  row.SetBaseLineOffset(ClampLayoutHeight(int64_t{parameters->CalculateRowBaseLineOffset(row)} +
                                          row.SpacingBefore()));
  AlignBoxesToBaseLine(formatter, row, boxes, parameters->ParameterValues());
}

int32_t SingleSpacingCalculator::CalculateSpacingInlineObjectCase(int32_t /*row_height*/,
                                                                  int32_t max_descent,
                                                                  int32_t /*row_text_height*/,
                                                                  int32_t /*row_text_spacing*/,
                                                                  int32_t max_picture_height) {
  return ClampLayoutHeight(int64_t{max_descent} + max_picture_height);
}

// Adds to the whole row only the extra that the text gained, so a picture is not itself scaled.
int32_t ScaledSpacingCalculatorBase::CalculateSpacingInlineObjectCase(int32_t row_height,
                                                                      int32_t /*max_descent*/,
                                                                      int32_t row_text_height,
                                                                      int32_t row_text_spacing,
                                                                      int32_t /*max_picture*/) {
  return ClampLayoutHeight(int64_t{row_height} + row_text_spacing - row_text_height);
}

int32_t SesquialteralSpacingCalculator::CalculateSpacingCore(int32_t row_height) {
  // The factor 3.0 moves the product to double before it can overflow; a height of 15 gives 22.5
  // and is cut to 22.
  return ClampLayoutHeight(static_cast<int64_t>(std::trunc(3.0 * row_height / 2.0)));
}

int32_t DoubleSpacingCalculator::CalculateSpacingCore(int32_t row_height) {
  return ClampLayoutHeight(2 * int64_t{row_height});
}

MultipleSpacingCalculator::MultipleSpacingCalculator(float multiplier) : multiplier_(multiplier) {
  // Written as a negated test so that NaN is refused too. GetLineSpacingCalculator sanitizes its
  // value first, so a paragraph's own multiplier does not raise this.
  if (!(multiplier > 0))
    ThrowArgumentException(u"multiplier", FloatToText(static_cast<double>(multiplier)));
}

int32_t MultipleSpacingCalculator::CalculateSpacingCore(int32_t row_height) {
  // The single-precision multiplier widened, not rounded: 1.15f on 20 gives 22.
  const double product = std::trunc(static_cast<double>(row_height) * multiplier_);
  // The negated comparison also catches infinity and NaN before the cast to an integer, which
  // would be undefined for them.
  if (!(product < kMaxLayoutHeight)) return kMaxLayoutHeight;
  return ClampLayoutHeight(static_cast<int64_t>(product));
}

std::unique_ptr<RowSpacingParametersCalculatorBase>
MultipleSpacingCalculator::CreateRowSpacingParametersCalculator(IRowBoxMetrics& formatter,
                                                                int32_t parameter_count) {
  return std::make_unique<MultipleSpacingParametersCalculator>(formatter, parameter_count,
                                                               multiplier_);
}

// The base line offset is computed from the clamped spacing_, which must therefore stay declared
// before base_line_offset_. A spacing of 20 gives 16.09, cut to 16.
ExactlySpacingCalculator::ExactlySpacingCalculator(int32_t spacing)
    : spacing_(std::clamp(spacing, 1, kMaxLayoutHeight)),
      base_line_offset_(static_cast<int32_t>(std::trunc(spacing_ * 1825.0 / 2268.0))) {}

std::unique_ptr<RowSpacingParametersCalculatorBase>
ExactlySpacingCalculator::CreateRowSpacingParametersCalculator(IRowBoxMetrics& formatter,
                                                               int32_t parameter_count) {
  return std::make_unique<ExactlyRowSpacingParametersCalculator>(formatter, parameter_count,
                                                                 base_line_offset_);
}

AtLeastSpacingCalculator::AtLeastSpacingCalculator(int32_t spacing)
    : spacing_(std::clamp(spacing, 1, kMaxLayoutHeight)) {}

int32_t AtLeastSpacingCalculator::CalculateSpacingCore(int32_t row_height) {
  return std::max(spacing_, row_height);
}

// Replaces the base method entirely, so ascent, descent and picture height play no part and the
// inline object case is not reached from here. With a spacing of 30, a row of 24 becomes 30 and a
// row of 40 stays 40.
int32_t AtLeastSpacingCalculator::CalculateSpacing(int32_t row_height, int32_t, int32_t, int32_t) {
  return std::max(spacing_, row_height);
}

std::unique_ptr<RowSpacingParametersCalculatorBase>
AtLeastSpacingCalculator::CreateRowSpacingParametersCalculator(IRowBoxMetrics& formatter,
                                                               int32_t parameter_count) {
  return std::make_unique<AtLeastRowSpacingParametersCalculator>(formatter, parameter_count);
}

}  // namespace qw
