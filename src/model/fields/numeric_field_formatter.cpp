#include "model/fields/numeric_field_formatter.h"

#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "base/culture.h"
#include "base/exception.h"
#include "model/fields/field_formatter.h"

namespace qw {
namespace {

using RangeType = NumberFormatRangeType;

// Culture gives no digit group sizes; every culture we format under groups by three.
constexpr int32_t kGroupSize = 3;
// Beyond this a double has no fractional digits left to round away.
constexpr double kTwoToThe53 = 9007199254740992.0;

class NumberFormatParser {
 public:
  explicit NumberFormatParser(std::u16string_view picture) : picture_(picture) {
    for (size_t i = 0; i < patterns_.size(); ++i)
      patterns_[i].type = static_cast<NumberPatternType>(i);
  }

  std::array<NumberPattern, 3> Parse() {
    for (size_t index = 0; index < picture_.size() && state_ != State::Finish; ++index)
      ProcessChar(index);
    return std::move(patterns_);
  }

 private:
  enum class State : uint8_t { Start, IntegerPart, FractionPart, EmbedText, Finish };

  void ProcessChar(size_t index) {
    if (state_ == State::EmbedText) return ProcessEmbedText(index);
    if (!ProcessPatternChar(index)) ProcessCommonChar(index);
  }

  void ProcessEmbedText(size_t index) {
    if (picture_[index] == u'\'') {
      current_range_ = nullptr;
      state_ = embedding_state_;
      return;
    }
    if (index + 1 == picture_.size()) FieldFormatter::ThrowUnmatchedQuotesError();
    AddToRange(index, RangeType::Text);
  }

  // What depends on the state; true when handled.
  bool ProcessPatternChar(size_t index) {
    const char16_t c = picture_[index];
    if (c == u';') {
      state_ = ChangeCurrentPatternToNext() ? State::Start : State::Finish;
      return true;
    }
    if (state_ == State::Start) return ProcessStartChar(index, c);
    if (c == u'.' && state_ == State::IntegerPart) {
      AddToRange(index, RangeType::DecimalSeparator);
      state_ = State::FractionPart;
      return true;
    }
    if (c != u'#' && c != u'0' && c != u'x') return false;
    AddToRange(index, RangeType::NumberMask);
    return true;
  }

  bool ProcessStartChar(size_t index, char16_t c) {
    if (c == u'.') {
      AddToRange(index, RangeType::DecimalSeparator);
      state_ = State::FractionPart;
    } else if (c == u'#' || c == u'0') {
      AddToRange(index, RangeType::StartNumberMask);
      state_ = State::IntegerPart;
    } else if (c == u'x') {
      AddToRange(index, RangeType::Terminator);
      state_ = State::IntegerPart;
    } else {
      return false;
    }
    return true;
  }

  void ProcessCommonChar(size_t index) {
    const char16_t c = picture_[index];
    switch (c) {
      case u',':
        return AddToRange(index, RangeType::GroupSeparator);
      case u'"':
        if (index == 0 || picture_[index - 1] != u'\\') FieldFormatter::ThrowSyntaxError(c);
        current_range_ = nullptr;
        return AddToRange(index, RangeType::Text);
      case u'\'':
        current_range_ = nullptr;
        embedding_state_ = state_;
        state_ = State::EmbedText;
        return;
      case u'+':
      case u'-':
        current_range_ = nullptr;
        return AddToRange(index, RangeType::Sign);
      case u'\\':
        return ProcessBackslash(index);
      default:
        return AddToRange(index, RangeType::Text);
    }
  }

  // A backslash escapes the next one; an escaping backslash shows nothing.
  void ProcessBackslash(size_t index) {
    size_t run = 0;
    for (size_t i = index + 1; i > 0 && picture_[i - 1] == u'\\'; --i) ++run;
    if (run % 2 == 1) {
      current_range_ = nullptr;
      return;
    }
    AddToRange(index, RangeType::Text);
  }

  bool ChangeCurrentPatternToNext() {
    current_range_ = nullptr;
    if (current_pattern_ == 2) return false;
    ++current_pattern_;
    return true;
  }

  void AddToRange(size_t index, RangeType type) {
    const auto position = static_cast<int32_t>(index);
    if (current_range_ && current_range_->type == type) {
      if (current_range_->end_index < current_range_->start_index) ThrowInternalException();
      current_range_->end_index = position;
      return;
    }
    std::vector<NumberFormatRange>& ranges = patterns_[current_pattern_].ranges;
    ranges.push_back({.start_index = position, .end_index = position, .type = type});
    current_range_ = &ranges.back();
  }

  std::u16string_view picture_;
  std::array<NumberPattern, 3> patterns_;
  size_t current_pattern_ = 0;
  NumberFormatRange* current_range_ = nullptr;
  State state_ = State::Start;
  State embedding_state_ = State::Start;
};

// The magnitude in plain decimal digits with at most 15 significant ones, never in exponent form,
// with "." before the fraction.
std::string NumberToDigits(double value) {
  value = std::fabs(value);
  if (value == 0) return "0";
  char buffer[40];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
  const std::string text(buffer, result.ptr);
  const size_t e = text.find('e');
  std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int32_t exponent = std::stoi(text.substr(e + 1));
  if (exponent < 0) return "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  const auto integer_length = static_cast<size_t>(exponent) + 1;
  if (digits.size() <= integer_length)
    return digits + std::string(integer_length - digits.size(), '0');
  return digits.substr(0, integer_length) + "." + digits.substr(integer_length);
}

// Rounds to the placeholders after the decimal separator (at most ten); an exact half goes toward
// zero.
double RoundNumber(double value, const NumberPattern& pattern) {
  const int32_t decimals = std::min(10, pattern.GetFractionLength());
  const double factor = std::pow(10.0, -decimals);
  const double scaled = value / factor;
  if (std::fabs(scaled) >= kTwoToThe53) return value;
  const double nudge = value < 0 ? -0.499999999999 : 0.499999999999;
  return std::trunc(scaled + nudge) * factor;
}

enum class DigitProcessResult : uint8_t { Success, Skip, End };

// One picture character (or one whole text range) to visit, in writing order.
struct Visit {
  const NumberFormatRange* range;
  char16_t character;
};

std::vector<Visit> Visits(const NumberPattern& pattern, std::u16string_view picture, int32_t first,
                          bool forward) {
  std::vector<Visit> visits;
  const auto count = static_cast<int32_t>(pattern.ranges.size());
  for (int32_t r = first; r >= 0 && r < count; r += forward ? 1 : -1) {
    const NumberFormatRange& range = pattern.ranges[static_cast<size_t>(r)];
    if (range.type == RangeType::Text) {
      visits.push_back({&range, 0});
      continue;
    }
    for (int32_t k = 0; k < range.Length(); ++k) {
      const int32_t position = forward ? range.start_index + k : range.end_index - k;
      visits.push_back({&range, picture[static_cast<size_t>(position)]});
    }
  }
  return visits;
}

class DigitWriter {
 public:
  DigitWriter(const NumericFieldFormatter::Separators& separators, std::u16string_view picture,
              const NumberPattern& pattern, double number)
      : separators_(separators), picture_(picture), pattern_(pattern), number_(number) {}

  std::u16string Write(double rounded) {
    FormatIntegerPart(rounded);
    FormatFractionPart(rounded);
    return std::move(before_) + std::move(after_);
  }

 private:
  void FormatIntegerPart(double rounded) {
    const int32_t separator = pattern_.GetSeparatorIndex();
    const int32_t first =
        separator >= 0 ? separator - 1 : static_cast<int32_t>(pattern_.ranges.size()) - 1;
    const double integer_part = std::trunc(std::fabs(rounded));
    std::string digits = integer_part == 0 ? std::string() : NumberToDigits(integer_part);
    integer_ = true;
    final_ = false;
    FormatDigits(Visits(pattern_, picture_, first, false), digits);
  }

  void FormatFractionPart(double rounded) {
    const int32_t separator = pattern_.GetSeparatorIndex();
    if (separator < 0) return;
    const std::string text = NumberToDigits(rounded);
    const size_t point = text.find('.');
    integer_ = false;
    final_ = false;
    FormatDigits(Visits(pattern_, picture_, separator, true),
                 point == std::string::npos ? std::string() : text.substr(point + 1));
  }

  void FormatDigits(const std::vector<Visit>& visits, const std::string& digits) {
    size_t i = 1;
    for (const Visit& visit : visits) {
      if (digits.size() < i && !final_) final_ = true;
      const DigitProcessResult result = FormatNextDigit(visit, digits, i);
      if (result == DigitProcessResult::End) final_ = true;
      if (result == DigitProcessResult::Success) ++i;
    }
  }

  DigitProcessResult FormatNextDigit(const Visit& visit, const std::string& digits, size_t i) {
    const char16_t c = visit.character;
    switch (visit.range->type) {
      case RangeType::Text:
        Add(picture_.substr(static_cast<size_t>(visit.range->start_index),
                            static_cast<size_t>(visit.range->Length())));
        return DigitProcessResult::Skip;
      case RangeType::Sign:
        Add(std::u16string(1, GetSignChar(c)));
        return DigitProcessResult::Skip;
      case RangeType::DecimalSeparator:
        if (integer_) ThrowInternalException();
        Add(DecimalSeparator());
        return DigitProcessResult::Skip;
      case RangeType::StartNumberMask:
        if (!integer_) ThrowInternalException();
        return StartNumberMask(c, digits, i);
      case RangeType::NumberMask:
        return integer_ ? IntegerNumberMask(c, digits, i) : FractionNumberMask(c, digits, i);
      case RangeType::Terminator:
        return Terminator(digits, i);
      default:
        return DigitProcessResult::Skip;
    }
  }

  DigitProcessResult StartNumberMask(char16_t c, const std::string& digits, size_t i) {
    if (final_) {
      Add(std::u16string(1, GetPlaceholderChar(c)));
      AddMinusSign();
      return DigitProcessResult::Skip;
    }
    // Every digit not yet written, so a number wider than its placeholders is never cut.
    for (size_t j = digits.size() - i + 1; j >= 1; --j) FormatDigit(digits, j);
    AddMinusSign();
    return DigitProcessResult::End;
  }

  DigitProcessResult IntegerNumberMask(char16_t c, const std::string& digits, size_t i) {
    if (!final_) {
      FormatDigit(digits, digits.size() - i + 1);
      return DigitProcessResult::Success;
    }
    if (c == u'0' && pattern_.HasGroupSeparator()) AddGroupSeparator(i);
    Add(std::u16string(1, GetPlaceholderChar(c)));
    return DigitProcessResult::Success;
  }

  DigitProcessResult FractionNumberMask(char16_t c, const std::string& digits, size_t i) {
    if (!final_) {
      Add(std::u16string(1, static_cast<char16_t>(digits[i - 1])));
      return DigitProcessResult::Success;
    }
    if (c != u'x') Add(std::u16string(1, GetPlaceholderChar(c)));
    return DigitProcessResult::Skip;
  }

  DigitProcessResult Terminator(const std::string& digits, size_t i) {
    if (final_) {
      if (integer_) Add(u" ");
      return DigitProcessResult::Skip;
    }
    const size_t index = integer_ ? digits.size() - i : i - 1;
    Add(std::u16string(1, static_cast<char16_t>(digits[index])));
    return integer_ ? DigitProcessResult::End : DigitProcessResult::Success;
  }

  void FormatDigit(const std::string& digits, size_t j) {
    Add(std::u16string(1, static_cast<char16_t>(digits[j - 1])));
    if (pattern_.HasGroupSeparator() && j != 1) AddGroupSeparator(digits.size() - j + 2);
  }

  void AddGroupSeparator(size_t p) {
    if (p == 1 || (p - 1) % kGroupSize != 0) return;
    Add(separators_.result_group.empty() ? std::u16string(1, separators_.culture_group)
                                         : separators_.result_group);
  }

  void AddMinusSign() {
    if (pattern_.type == NumberPatternType::Positive && !pattern_.HasSign() && number_ < 0)
      Add(u"-");
  }

  char16_t GetSignChar(char16_t c) const {
    if (number_ == 0) return u' ';
    if (number_ < 0) return u'-';
    return c == u'+' ? u'+' : u' ';
  }

  static char16_t GetPlaceholderChar(char16_t c) { return c == u'0' ? u'0' : u' '; }

  std::u16string DecimalSeparator() const {
    return std::u16string(1, separators_.result_decimal.empty() ? separators_.culture_decimal
                                                                : separators_.result_decimal[0]);
  }

  // The integer part grows to the left, the fraction to the right.
  void Add(std::u16string_view text) {
    if (integer_) {
      before_.insert(0, text);
    } else {
      after_.append(text);
    }
  }

  const NumericFieldFormatter::Separators& separators_;
  std::u16string_view picture_;
  const NumberPattern& pattern_;
  double number_;
  bool integer_ = true;
  bool final_ = false;
  std::u16string before_;
  std::u16string after_;
};

const NumberPattern& ChoosePattern(const std::array<NumberPattern, 3>& patterns, double value) {
  if (value < 0 && !patterns[1].IsEmpty()) return patterns[1];
  if (value == 0 && !patterns[2].IsEmpty()) return patterns[2];
  return patterns[0];
}

}  // namespace

bool NumberPattern::HasRange(NumberFormatRangeType type) const {
  for (const NumberFormatRange& range : ranges)
    if (range.type == type) return true;
  return false;
}

int32_t NumberPattern::GetFractionLength() const {
  int32_t length = 0;
  for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
    if (it->type == RangeType::DecimalSeparator) return length;
    if (it->type == RangeType::NumberMask) length += it->Length();
  }
  return 0;
}

int32_t NumberPattern::GetSeparatorIndex() const {
  for (size_t i = 0; i < ranges.size(); ++i)
    if (ranges[i].type == RangeType::DecimalSeparator) return static_cast<int32_t>(i);
  return -1;
}

NumericFieldFormatter::NumericFieldFormatter(std::shared_ptr<const Culture> culture)
    : culture_(std::move(culture)) {}

std::u16string NumericFieldFormatter::FormatByDefault(double value, std::u16string_view) const {
  char buffer[40];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  std::u16string text(buffer, result.ptr);
  for (char16_t& c : text)
    if (c == u'.') c = culture_->DecimalSeparator();
  return text;
}

std::u16string NumericFieldFormatter::FormatCore(double value, std::u16string_view format) const {
  // Infinity and NaN have no digits to place.
  if (!std::isfinite(value)) FieldFormatter::ThrowIncorrectNumericFieldFormatError();
  const std::u16string_view picture = format.substr(0, kMaxPictureLength);
  const std::array<NumberPattern, 3> patterns = ParsePicture(picture);
  const NumberPattern& pattern = ChoosePattern(patterns, value);
  if (pattern.IsEmpty()) return {};
  const Separators separators{.culture_decimal = culture_->DecimalSeparator(),
                              .culture_group = culture_->GroupSeparator(),
                              .result_decimal = custom_separators_.field_result_decimal_separator,
                              .result_group = custom_separators_.field_result_group_separator};
  DigitWriter writer(separators, picture, pattern, value);
  std::u16string text = writer.Write(RoundNumber(value, pattern));
  while (!text.empty() && text.back() == u' ') text.pop_back();
  return text;
}

std::array<NumberPattern, 3> NumericFieldFormatter::ParsePicture(std::u16string_view picture) {
  return NumberFormatParser(picture.substr(0, kMaxPictureLength)).Parse();
}

}  // namespace qw
