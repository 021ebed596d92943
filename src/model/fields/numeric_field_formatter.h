// The numeric picture of a field result ("\# #,##0.00"): digit placeholders, group and decimal
// separators, signs, sections for positive, negative and zero values, and literal text.
//
// The picture is parsed into typed ranges; the rounded number is then written digit by digit,
// right to left over the ranges before the decimal separator and left to right after it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/core/mail_merge.h"
#include "model/fields/field_formatter.h"

namespace qw {

class Culture;

enum class NumberFormatRangeType : uint8_t {
  None,
  Text,
  Sign,
  StartNumberMask,
  NumberMask,
  DecimalSeparator,
  GroupSeparator,
  Terminator
};

struct NumberFormatRange {
  int32_t start_index = 0;  // first and last picture position, 0-based
  int32_t end_index = 0;
  NumberFormatRangeType type = NumberFormatRangeType::None;

  int32_t Length() const { return end_index - start_index + 1; }
  std::u16string_view GetText(std::u16string_view picture) const {
    return picture.substr(static_cast<size_t>(start_index), static_cast<size_t>(Length()));
  }
};

enum class NumberPatternType : uint8_t { Positive, Negative, Zero };

struct NumberPattern {
  std::vector<NumberFormatRange> ranges;
  NumberPatternType type = NumberPatternType::Positive;

  bool IsEmpty() const { return ranges.empty(); }
  bool HasSign() const { return HasRange(NumberFormatRangeType::Sign); }
  bool HasGroupSeparator() const { return HasRange(NumberFormatRangeType::GroupSeparator); }
  // The placeholders after the decimal separator.
  int32_t GetFractionLength() const;
  int32_t GetSeparatorIndex() const;

 private:
  bool HasRange(NumberFormatRangeType type) const;
};

// A picture parsed into its positive, negative and zero sections, with the separators it is
// written with.
class NumberFieldFormatInfo {
 public:
  NumberFieldFormatInfo(std::u16string_view format_string, std::shared_ptr<const Culture> culture,
                        MailMergeCustomSeparators custom_separators);

  std::u16string_view FormatString() const { return format_string_; }
  const MailMergeCustomSeparators& CustomSeparators() const { return custom_separators_; }
  const NumberPattern& PositivePattern() const { return patterns_[0]; }
  const NumberPattern& NegativePattern() const { return patterns_[1]; }
  const NumberPattern& ZeroPattern() const { return patterns_[2]; }
  const NumberPattern& CurrentPattern() const { return patterns_[current_pattern_]; }
  // The range the next picture character may extend; none after a reset.
  const NumberFormatRange* CurrentRange() const;

  // The separator of the number text the digits are taken from: the mask's when set, else the
  // culture's.
  char16_t DecimalSeparator() const;
  // Digits between group separators.
  int32_t GroupSize() const;
  // What the result shows: the field result separators when set, else the culture's.
  char16_t ResultDecimalSeparator() const;
  std::u16string ResultGroupSeparator() const;

  // Extends the current range when it has the type, else starts a new one at `position`.
  void AddToRange(int32_t position, NumberFormatRangeType type);
  void ResetRangeMerging() { current_range_ = -1; }
  // Positive to negative to zero; false after the zero section.
  bool ChangeCurrentPatternToNext();

 private:
  std::u16string_view format_string_;
  std::shared_ptr<const Culture> culture_;
  MailMergeCustomSeparators custom_separators_;
  std::array<NumberPattern, 3> patterns_;
  size_t current_pattern_ = 0;
  int32_t current_range_ = -1;  // index in the current pattern
};

enum class NumberFormatParserState : uint8_t {
  Start,
  IntegerPart,
  FractionPart,
  EmbedText,
  Finish
};

class NumberFormatParser;

// A place in a picture: what its next character means.
class INumberFormatParserStateBase {
 public:
  virtual ~INumberFormatParserStateBase() = default;
  virtual NumberFormatParserState Type() const = 0;
  virtual void ProcessChar(int32_t position, NumberFieldFormatInfo& format_info) = 0;
};

class NumberFormatParserStateBase : public INumberFormatParserStateBase {
 public:
  explicit NumberFormatParserStateBase(NumberFormatParser& calculator) : calculator_(calculator) {}
  NumberFormatParser& Calculator() const { return calculator_; }

 private:
  NumberFormatParser& calculator_;
};

// Reads a picture into the sections of a format info. Each kind of state is made once per parser,
// so a state that asks for a change stays alive while it finishes its character.
class NumberFormatParser {
 public:
  explicit NumberFormatParser(std::u16string_view picture);
  ~NumberFormatParser();
  NumberFormatParser(const NumberFormatParser&) = delete;
  NumberFormatParser& operator=(const NumberFormatParser&) = delete;

  // Raises the field formatter's syntax and unmatched-quote errors.
  void Parse(NumberFieldFormatInfo& format_info);
  std::u16string_view Picture() const { return picture_; }
  // Enters the state of a kind (Start, IntegerPart, FractionPart or Finish).
  void ChangeState(NumberFormatParserState type);
  // Enters a state again: the one quoted text was opened in.
  void ChangeState(INumberFormatParserStateBase& state) { state_ = &state; }
  // Enters quoted text, which returns to `previous_state` at its closing apostrophe.
  void EnterEmbedText(INumberFormatParserStateBase& previous_state);

 private:
  std::u16string_view picture_;
  std::array<std::unique_ptr<INumberFormatParserStateBase>, 5> states_;  // by type
  std::unique_ptr<INumberFormatParserStateBase> embed_text_state_;
  INumberFormatParserStateBase* state_ = nullptr;
};

enum class DigitProcessResult : uint8_t { Success, Skip, End };

// Walks the characters of a pattern's ranges from one range on, a text range as one step.
class FormatRangeIterator {
 public:
  FormatRangeIterator(const NumberPattern& pattern, std::u16string_view format_string,
                      int32_t range_index);
  virtual ~FormatRangeIterator() = default;

  bool MoveNext();
  const NumberPattern& Pattern() const { return pattern_; }
  std::u16string_view FormatString() const { return format_string_; }
  const NumberFormatRange* CurrentRange() const;
  char16_t CurrentCharacter() const;

 protected:
  bool MoveToNextRange();
  // The 1-based offset of the current character from the start of its range.
  int32_t GetCharIndexInRange() const {
    return current_character_index_ - previous_ranges_length_ + 1;
  }
  virtual int32_t ChangeRangeIndex(int32_t index) const = 0;
  // The current character's picture position.
  virtual int32_t GetCharPosition(const NumberFormatRange& range) const = 0;

 private:
  const NumberPattern& pattern_;
  std::u16string_view format_string_;
  int32_t current_range_index_;
  int32_t current_character_index_ = -1;
  int32_t previous_ranges_length_ = 0;
};

// Left to right, for the fraction.
class FormatRangeIteratorForward final : public FormatRangeIterator {
 public:
  using FormatRangeIterator::FormatRangeIterator;

 protected:
  int32_t ChangeRangeIndex(int32_t index) const override { return index + 1; }
  int32_t GetCharPosition(const NumberFormatRange& range) const override {
    return range.start_index + GetCharIndexInRange() - 1;
  }
};

// Right to left, for the integer part.
class FormatRangeIteratorBackward final : public FormatRangeIterator {
 public:
  using FormatRangeIterator::FormatRangeIterator;

 protected:
  int32_t ChangeRangeIndex(int32_t index) const override { return index - 1; }
  int32_t GetCharPosition(const NumberFormatRange& range) const override {
    return range.end_index - GetCharIndexInRange() + 1;
  }
};

// What one number is written with: its section of the picture and its unrounded value.
struct NumberFormatting {
  const NumberFieldFormatInfo& format_info;
  const NumberPattern& pattern;
  double number;
};

// Writes digits while the digit text lasts, or placeholders after it.
class INumberFormatterStateBase {
 public:
  virtual ~INumberFormatterStateBase() = default;
  virtual bool CanChangeState() const = 0;
  // `digits` is the digit text, `i` counts the digits written so far plus one.
  virtual DigitProcessResult FormatNextDigit(const FormatRangeIterator& iterator, size_t i,
                                             std::u16string_view digits,
                                             std::u16string& output) const = 0;
  // None for a final state.
  virtual std::unique_ptr<INumberFormatterStateBase> GetNextState() const = 0;
};

class NumberFormatterStateBase : public INumberFormatterStateBase {
 public:
  explicit NumberFormatterStateBase(const NumberFormatting& formatter) : formatter_(formatter) {}
  DigitProcessResult FormatNextDigit(const FormatRangeIterator& iterator, size_t i,
                                     std::u16string_view digits,
                                     std::u16string& output) const override;

 protected:
  virtual void AddString(std::u16string_view text, std::u16string& output) const = 0;
  void AddChar(char16_t c, std::u16string& output) const { AddString({&c, 1}, output); }
  void AddTextRange(const FormatRangeIterator& iterator, std::u16string& output) const;
  // What a sign character shows for the unrounded number.
  char16_t GetSignChar(char16_t c) const;
  static char16_t GetPlaceholderChar(char16_t c) { return c == u'0' ? u'0' : u' '; }
  virtual DigitProcessResult FormatStartNumberMask(char16_t c, size_t i, std::u16string_view digits,
                                                   std::u16string& output) const = 0;
  virtual DigitProcessResult FormatNumberMask(char16_t c, size_t i, std::u16string_view digits,
                                              std::u16string& output) const = 0;
  virtual DigitProcessResult FormatTerminator(size_t i, std::u16string_view digits,
                                              std::u16string& output) const = 0;
  virtual DigitProcessResult FormatDecimalSeparator(std::u16string& output) const = 0;
  const NumberFormatting& Formatter() const { return formatter_; }

 private:
  const NumberFormatting& formatter_;
};

// The integer part grows to the left.
class IntegerFormatterStateBase : public NumberFormatterStateBase {
 public:
  using NumberFormatterStateBase::NumberFormatterStateBase;

 protected:
  void AddString(std::u16string_view text, std::u16string& output) const override;
  // "-" for a negative number under the positive section when it writes no sign of its own.
  void AddMinusSign(std::u16string& output) const;
  // The result group separator before the digit at `p` from the right, every group size digits.
  void AddGroupSeparator(size_t p, std::u16string& output) const;
  DigitProcessResult FormatDecimalSeparator(std::u16string& output) const override;
};

class IntegerFormatterState final : public IntegerFormatterStateBase {
 public:
  using IntegerFormatterStateBase::IntegerFormatterStateBase;
  bool CanChangeState() const override { return true; }
  std::unique_ptr<INumberFormatterStateBase> GetNextState() const override;

 protected:
  DigitProcessResult FormatStartNumberMask(char16_t c, size_t i, std::u16string_view digits,
                                           std::u16string& output) const override;
  DigitProcessResult FormatNumberMask(char16_t c, size_t i, std::u16string_view digits,
                                      std::u16string& output) const override;
  DigitProcessResult FormatTerminator(size_t i, std::u16string_view digits,
                                      std::u16string& output) const override;

 private:
  // Every digit from the `k`-th down to the first, so a number wider than its placeholders is
  // never cut.
  void FormatRemainingDigits(size_t k, std::u16string_view digits, std::u16string& output) const;
  void FormatDigit(size_t j, std::u16string_view digits, std::u16string& output) const;
};

// Placeholders once the integer digits are written.
class FinalIntegerFormatterState final : public IntegerFormatterStateBase {
 public:
  using IntegerFormatterStateBase::IntegerFormatterStateBase;
  bool CanChangeState() const override { return false; }
  std::unique_ptr<INumberFormatterStateBase> GetNextState() const override { return nullptr; }

 protected:
  DigitProcessResult FormatStartNumberMask(char16_t c, size_t i, std::u16string_view digits,
                                           std::u16string& output) const override;
  DigitProcessResult FormatNumberMask(char16_t c, size_t i, std::u16string_view digits,
                                      std::u16string& output) const override;
  DigitProcessResult FormatTerminator(size_t i, std::u16string_view digits,
                                      std::u16string& output) const override;
};

// The fraction grows to the right.
class FractionFormatterStateBase : public NumberFormatterStateBase {
 public:
  using NumberFormatterStateBase::NumberFormatterStateBase;

 protected:
  void AddString(std::u16string_view text, std::u16string& output) const override;
  DigitProcessResult FormatStartNumberMask(char16_t c, size_t i, std::u16string_view digits,
                                           std::u16string& output) const override;
  DigitProcessResult FormatDecimalSeparator(std::u16string& output) const override;
};

class FractionalFormatterState final : public FractionFormatterStateBase {
 public:
  using FractionFormatterStateBase::FractionFormatterStateBase;
  bool CanChangeState() const override { return true; }
  std::unique_ptr<INumberFormatterStateBase> GetNextState() const override;

 protected:
  DigitProcessResult FormatNumberMask(char16_t c, size_t i, std::u16string_view digits,
                                      std::u16string& output) const override;
  DigitProcessResult FormatTerminator(size_t i, std::u16string_view digits,
                                      std::u16string& output) const override;
};

// Placeholders once the fraction digits are written.
class FinalFractionalFormatterState final : public FractionFormatterStateBase {
 public:
  using FractionFormatterStateBase::FractionFormatterStateBase;
  bool CanChangeState() const override { return false; }
  std::unique_ptr<INumberFormatterStateBase> GetNextState() const override { return nullptr; }

 protected:
  DigitProcessResult FormatNumberMask(char16_t c, size_t i, std::u16string_view digits,
                                      std::u16string& output) const override;
  DigitProcessResult FormatTerminator(size_t i, std::u16string_view digits,
                                      std::u16string& output) const override;
};

class NumericFieldFormatter final : public SpecificFieldFormatter<double> {
 public:
  // Pictures are read to this many characters.
  static constexpr size_t kMaxPictureLength = 64;

  explicit NumericFieldFormatter(std::shared_ptr<const Culture> culture);

  MailMergeCustomSeparators& CustomSeparators() { return custom_separators_; }

  // The general number text: fifteen significant digits, the culture's decimal separator.
  std::u16string FormatByDefault(double value, std::u16string_view format) const override;
  // Raises the field formatter's syntax and unmatched-quote errors for a bad picture.
  std::u16string FormatCore(double value, std::u16string_view format) const override;

  // The picture (cut to its first 64 characters) parsed with this formatter's separators.
  NumberFieldFormatInfo PrepareFormatInfo(std::u16string_view format) const;
  static void ParsePicture(NumberFieldFormatInfo& format_info);
  // Rounds to the pattern's placeholders after the decimal separator (at most ten); an exact half
  // goes toward zero.
  static double RoundNumber(double value, const NumberPattern& pattern);
  // The magnitude in plain digits with at most 15 significant ones, never in exponent form, with
  // `decimal_separator` before the fraction.
  static std::u16string NumberToDigits(double value, char16_t decimal_separator);

 private:
  // Core lays the digits out by the parsed format; the public member checks the value and parses.
  std::u16string FormatNumberCore(double value, const NumberFieldFormatInfo& format_info) const;
  void FormatIntegerPart(const NumberFormatting& formatting, double rounded,
                         std::u16string& output) const;
  void FormatFractionPart(const NumberFormatting& formatting, double rounded,
                          std::u16string& output) const;
  // Runs the states over the iterator's characters with the digit text.
  static void FormatDigits(FormatRangeIterator& iterator, std::u16string_view digits,
                           std::unique_ptr<INumberFormatterStateBase> state,
                           std::u16string& output);

  std::shared_ptr<const Culture> culture_;
  MailMergeCustomSeparators custom_separators_;
};

}  // namespace qw
