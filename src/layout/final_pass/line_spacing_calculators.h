// A paragraph's line spacing rule decides how tall its rows are (asked while a row is filled and
// when it ends) and where the base line lies in a finished row (FormatRow).
//
// Heights are layout units. Values from files can be anything: multipliers of 0, negative, NaN or
// infinite count as 1, and every product or exact height is computed in 64 bits and clamped to
// [1, kMaxLayoutHeight], so no rule can overflow a row.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace qw {

class Box;
class Paragraph;
class Row;

// The largest row height a rule produces: the room of a row that takes any width.
inline constexpr int32_t kMaxLayoutHeight = 0x3FFFFFFF;

// The box metrics the base line is found from; the paragraph final formatter provides them.
class IRowBoxMetrics {
 public:
  virtual int32_t CalcBaseBoxAscentAndFree(Box& box) = 0;
  virtual int32_t CalcBaseBoxDescent(Box& box) = 0;
  virtual int32_t CalcBoxDescent(Box& box) = 0;
  virtual int32_t CalcBoxAscentAndFree(Box& box) = 0;
  // The vertical offset of the box's font for its script (sub- or superscript), else 0.
  virtual int32_t GetScriptOffset(Box& box) = 0;

 protected:
  ~IRowBoxMetrics() = default;
};

class RowSpacingParametersCalculatorBase {
 public:
  RowSpacingParametersCalculatorBase(IRowBoxMetrics& formatter, int32_t parameter_count);
  virtual ~RowSpacingParametersCalculatorBase() = default;

  const std::vector<int32_t>& ParameterValues() const { return parameter_values_; }
  virtual int32_t ProcessParameterValue(Box& box, int32_t value);
  virtual int32_t GetMaxParameterValue() const;
  virtual void ProcessBox(Box& box, int32_t box_index) = 0;
  virtual int32_t CalculateRowBaseLineOffset(const Row& row) = 0;

 protected:
  IRowBoxMetrics& Formatter() const { return formatter_; }
  void SetParameterValue(int32_t index, int32_t value) {
    parameter_values_[static_cast<size_t>(index)] = value;
  }

 private:
  int32_t max_parameter_value_ = 0;
  IRowBoxMetrics& formatter_;
  int32_t max_mark_parameter_value_ = 0;
  int32_t max_space_parameter_value_ = 0;
  std::vector<int32_t> parameter_values_;
};

class RowSpacingParametersCalculator : public RowSpacingParametersCalculatorBase {
 public:
  using RowSpacingParametersCalculatorBase::RowSpacingParametersCalculatorBase;
  void ProcessBox(Box& box, int32_t box_index) override;
  int32_t CalculateRowBaseLineOffset(const Row& row) override;
};

class DescentParametersCalculator : public RowSpacingParametersCalculatorBase {
 public:
  using RowSpacingParametersCalculatorBase::RowSpacingParametersCalculatorBase;
  void ProcessBox(Box& box, int32_t box_index) override;
  // Only its maximum is asked for: raises the invalid-operation error.
  int32_t CalculateRowBaseLineOffset(const Row& row) override;
};

class MultipleSpacingParametersCalculator : public RowSpacingParametersCalculator {
 public:
  MultipleSpacingParametersCalculator(IRowBoxMetrics& formatter, int32_t parameter_count,
                                      float multiplier);
  void ProcessBox(Box& box, int32_t box_index) override;
  int32_t CalculateRowBaseLineOffset(const Row& row) override;

 private:
  std::unique_ptr<DescentParametersCalculator> descent_parameters_calculator_;  // below 1 only
  float multiplier_;
};

class ExactlyRowSpacingParametersCalculator : public RowSpacingParametersCalculatorBase {
 public:
  ExactlyRowSpacingParametersCalculator(IRowBoxMetrics& formatter, int32_t parameter_count,
                                        int32_t base_line_offset)
      : RowSpacingParametersCalculatorBase(formatter, parameter_count),
        base_line_offset_(base_line_offset) {}
  void ProcessBox(Box& box, int32_t box_index) override;
  int32_t CalculateRowBaseLineOffset(const Row& /*row*/) override { return base_line_offset_; }

 private:
  int32_t base_line_offset_;
};

class AtLeastRowSpacingParametersCalculator : public RowSpacingParametersCalculatorBase {
 public:
  using RowSpacingParametersCalculatorBase::RowSpacingParametersCalculatorBase;
  void ProcessBox(Box& box, int32_t box_index) override;
  int32_t CalculateRowBaseLineOffset(const Row& row) override;

 private:
  int32_t max_picture_height_ = 0;
};

class LineSpacingCalculatorBase {
 public:
  virtual ~LineSpacingCalculatorBase() = default;

  // A new calculator for the paragraph's rule.
  static std::unique_ptr<LineSpacingCalculatorBase> GetLineSpacingCalculator(
      const Paragraph& paragraph);

  virtual void AlignBoxesToBaseLine(IRowBoxMetrics& formatter, Row& row,
                                    const std::vector<Box*>& boxes,
                                    const std::vector<int32_t>& parameter_values);
  virtual int32_t CalculateSpacingInlineObjectCase(int32_t row_height, int32_t max_descent,
                                                   int32_t row_text_height,
                                                   int32_t row_text_spacing,
                                                   int32_t max_picture_height) = 0;
  virtual std::unique_ptr<RowSpacingParametersCalculatorBase> CreateRowSpacingParametersCalculator(
      IRowBoxMetrics& formatter, int32_t parameter_count);
  virtual int32_t DefaultRowHeight() const { return 0; }
  virtual int32_t CalculateSpacing(int32_t row_height, int32_t max_ascent_and_free,
                                   int32_t max_descent, int32_t max_picture_height);
  // Core spaces a text height by the rule; CalculateSpacing measures the text and handles pictures.
  virtual int32_t CalculateSpacingCore(int32_t row_height) = 0;
  virtual int32_t CalcRowHeight(int32_t old_row_height, int32_t new_box_height);
  virtual int32_t CalcRowHeightFromInlineObject(int32_t old_row_height, int32_t max_picture_height,
                                                int32_t max_descent);
  // Finds the row's base line and stands every box (and the numbering box) on it.
  virtual void FormatRow(IRowBoxMetrics& formatter, Row& row);
};

class SingleSpacingCalculator : public LineSpacingCalculatorBase {
 public:
  int32_t CalculateSpacingInlineObjectCase(int32_t row_height, int32_t max_descent,
                                           int32_t row_text_height, int32_t row_text_spacing,
                                           int32_t max_picture_height) override;
  int32_t CalculateSpacingCore(int32_t row_height) override { return row_height; }
};

// Rules that add to the text height: a tall inline object gets the extra spacing its text got.
class ScaledSpacingCalculatorBase : public LineSpacingCalculatorBase {
 public:
  int32_t CalculateSpacingInlineObjectCase(int32_t row_height, int32_t max_descent,
                                           int32_t row_text_height, int32_t row_text_spacing,
                                           int32_t max_picture_height) override;
};

class SesquialteralSpacingCalculator : public ScaledSpacingCalculatorBase {
 public:
  int32_t CalculateSpacingCore(int32_t row_height) override;
};

class DoubleSpacingCalculator : public ScaledSpacingCalculatorBase {
 public:
  int32_t CalculateSpacingCore(int32_t row_height) override;
};

class MultipleSpacingCalculator : public ScaledSpacingCalculatorBase {
 public:
  // Raises "'<m>' is not a valid value for 'multiplier'" for a multiplier that is not above 0.
  explicit MultipleSpacingCalculator(float multiplier);
  int32_t CalculateSpacingCore(int32_t row_height) override;
  std::unique_ptr<RowSpacingParametersCalculatorBase> CreateRowSpacingParametersCalculator(
      IRowBoxMetrics& formatter, int32_t parameter_count) override;

 private:
  float multiplier_;
};

class ExactlySpacingCalculator : public LineSpacingCalculatorBase {
 public:
  explicit ExactlySpacingCalculator(int32_t spacing);
  int32_t Spacing() const { return spacing_; }
  int32_t BaseLineOffset() const { return base_line_offset_; }
  int32_t CalculateSpacingInlineObjectCase(int32_t, int32_t, int32_t, int32_t, int32_t) override {
    return 0;
  }
  int32_t CalculateSpacingCore(int32_t /*row_height*/) override { return spacing_; }
  int32_t CalculateSpacing(int32_t, int32_t, int32_t, int32_t) override { return spacing_; }
  int32_t CalcRowHeight(int32_t, int32_t) override { return spacing_; }
  int32_t CalcRowHeightFromInlineObject(int32_t, int32_t, int32_t) override { return spacing_; }
  std::unique_ptr<RowSpacingParametersCalculatorBase> CreateRowSpacingParametersCalculator(
      IRowBoxMetrics& formatter, int32_t parameter_count) override;

 private:
  int32_t spacing_;
  int32_t base_line_offset_;
};

class AtLeastSpacingCalculator : public LineSpacingCalculatorBase {
 public:
  explicit AtLeastSpacingCalculator(int32_t spacing);
  int32_t Spacing() const { return spacing_; }
  int32_t CalculateSpacingInlineObjectCase(int32_t, int32_t, int32_t, int32_t, int32_t) override {
    return 0;
  }
  int32_t CalculateSpacingCore(int32_t row_height) override;
  int32_t CalculateSpacing(int32_t row_height, int32_t, int32_t, int32_t) override;
  int32_t DefaultRowHeight() const override { return spacing_; }
  std::unique_ptr<RowSpacingParametersCalculatorBase> CreateRowSpacingParametersCalculator(
      IRowBoxMetrics& formatter, int32_t parameter_count) override;

 private:
  int32_t spacing_;
};

// A height computed in 64 bits, brought into [0, kMaxLayoutHeight].
int32_t ClampLayoutHeight(int64_t value);
// The multiplier of a Multiple rule as laid out: not above 0, NaN or infinite gives 1.
float SanitizeLineSpacingMultiplier(float multiplier);

}  // namespace qw
