/*
 * Turns a number into text under a numeric picture in three steps: parse, round, lay out. The
 * parser hands the picture characters one by one to a current state object, which records typed
 * position ranges in one of three sections and selects the next state. FormatNumberCore then picks
 * a section by the value, rounds to its placeholders and writes into one shared output string: the
 * integer part inserts at the front, the fraction appends at the end. In both passes a digit state
 * works until the digits run out and a final state handles the placeholders left over. Ranges
 * store positions only, so the picture's text must outlive the format info.
 */
#include "model/fields/numeric_field_formatter.h"

#include <algorithm>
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
using ParserState = NumberFormatParserState;

// Culture gives no digit group sizes; every culture we format under groups by three.
constexpr int32_t kGroupSize = 3;
// Beyond this a double has no fractional digits left to round away.
constexpr double kTwoToThe53 = 9007199254740992.0;

// ---- parser states ----

// The states that read a section of the picture.
class NumberPatternStateBase : public NumberFormatParserStateBase {
 public:
  using NumberFormatParserStateBase::NumberFormatParserStateBase;

  // The state's own reading goes first, and only what it declines gets the shared meaning. That is
  // how a second "." in the fraction ends up in the default branch below as text.
  void ProcessChar(int32_t position, NumberFieldFormatInfo& format_info) override {
    if (!ProcessPatternChar(position, format_info)) ProcessCommonChar(position, format_info);
  }

 protected:
  // True when the state handled the character itself.
  virtual bool ProcessPatternChar(int32_t position, NumberFieldFormatInfo& format_info) = 0;
  char16_t CharAt(int32_t position) const {
    return Calculator().Picture()[static_cast<size_t>(position)];
  }

 private:
  void ProcessCommonChar(int32_t position, NumberFieldFormatInfo& format_info) {
    const char16_t c = CharAt(position);
    switch (c) {
      case u',':
        return format_info.AddToRange(position, RangeType::GroupSeparator);
      case u'"':
        // A double quote is literal only right after a backslash; the test for position 0 also
        // keeps CharAt from reading before the picture.
        if (position == 0 || CharAt(position - 1) != u'\\') FieldFormatter::ThrowSyntaxError(c);
        format_info.ResetRangeMerging();
        return format_info.AddToRange(position, RangeType::Text);
      case u'\'':
        return EnterEmbedText(format_info);
      case u'+':
      case u'-':
        // The reset gives each sign a range of its own, even when two stand side by side.
        format_info.ResetRangeMerging();
        return format_info.AddToRange(position, RangeType::Sign);
      case u'\\':
        return ProcessBackslash(position, format_info);
      default:
        return format_info.AddToRange(position, RangeType::Text);
    }
  }

  void EnterEmbedText(NumberFieldFormatInfo& format_info);

  // A backslash escapes the next one; an escaping backslash shows nothing.
  void ProcessBackslash(int32_t position, NumberFieldFormatInfo& format_info) {
    // Counts the backslashes that end at this position. In a run of three, the first and third
    // have odd counts and show nothing, while the second has an even count and becomes text. The
    // reset on an odd count also keeps the hidden backslash out of the text range before it.
    int32_t run = 0;
    for (int32_t i = position; i >= 0 && CharAt(i) == u'\\'; --i) ++run;
    if (run % 2 == 1) return format_info.ResetRangeMerging();
    format_info.AddToRange(position, RangeType::Text);
  }
};

// Reads a section up to its first placeholder or decimal separator. Text, signs and commas met
// before that leave the state unchanged.
class StartPatternState final : public NumberPatternStateBase {
 public:
  using NumberPatternStateBase::NumberPatternStateBase;
  NumberFormatParserState Type() const override { return ParserState::Start; }

 protected:
  bool ProcessPatternChar(int32_t position, NumberFieldFormatInfo& format_info) override {
    switch (CharAt(position)) {
      case u'.':
        format_info.AddToRange(position, RangeType::DecimalSeparator);
        Calculator().ChangeState(ParserState::FractionPart);
        return true;
      case u'#':
      case u'0':
        // Marks the leftmost placeholder of the integer part. The backward walk reaches it after
        // the other integer placeholders, so it is where the digits still unwritten and the
        // automatic minus sign go.
        format_info.AddToRange(position, RangeType::StartNumberMask);
        Calculator().ChangeState(ParserState::IntegerPart);
        return true;
      // Only an "x" ahead of the section's other placeholders and its "." becomes a Terminator. A
      // later one, as in "0.0x", is read by NumberMaskStateBase as a NumberMask.
      case u'x':
        format_info.AddToRange(position, RangeType::Terminator);
        Calculator().ChangeState(ParserState::IntegerPart);
        return true;
      case u';':
        // A section may be left empty: in "0;;0" the second ";" arrives here and the negative
        // section gets no ranges, so ChoosePattern falls back to the positive one. A ";" after the
        // zero section ends the parse.
        if (!format_info.ChangeCurrentPatternToNext())
          Calculator().ChangeState(ParserState::Finish);
        return true;
      default:
        return false;
    }
  }
};

// The placeholders of a section after its first one.
class NumberMaskStateBase : public NumberPatternStateBase {
 public:
  using NumberPatternStateBase::NumberPatternStateBase;

 protected:
  bool ProcessPatternChar(int32_t position, NumberFieldFormatInfo& format_info) override {
    switch (CharAt(position)) {
      case u'#':
      case u'0':
      case u'x':
        format_info.AddToRange(position, RangeType::NumberMask);
        return true;
      case u';':
        // The new section begins in Start again, so that its own first placeholder is marked as
        // StartNumberMask or Terminator.
        Calculator().ChangeState(format_info.ChangeCurrentPatternToNext() ? ParserState::Start
                                                                          : ParserState::Finish);
        return true;
      default:
        return false;
    }
  }
};

class IntegerPartState final : public NumberMaskStateBase {
 public:
  using NumberMaskStateBase::NumberMaskStateBase;
  NumberFormatParserState Type() const override { return ParserState::IntegerPart; }

 protected:
  bool ProcessPatternChar(int32_t position, NumberFieldFormatInfo& format_info) override {
    if (CharAt(position) != u'.')
      return NumberMaskStateBase::ProcessPatternChar(position, format_info);
    format_info.AddToRange(position, RangeType::DecimalSeparator);
    Calculator().ChangeState(ParserState::FractionPart);
    return true;
  }
};

// A second "." is text here.
class FractionPartState final : public NumberMaskStateBase {
 public:
  using NumberMaskStateBase::NumberMaskStateBase;
  NumberFormatParserState Type() const override { return ParserState::FractionPart; }
};

// Quoted text, until the closing apostrophe returns to the state the quote was opened in.
class EmbedTextState final : public NumberFormatParserStateBase {
 public:
  EmbedTextState(NumberFormatParser& calculator, INumberFormatParserStateBase& previous_state)
      : NumberFormatParserStateBase(calculator), previous_state_(previous_state) {}
  NumberFormatParserState Type() const override { return ParserState::EmbedText; }

  void ProcessChar(int32_t position, NumberFieldFormatInfo& format_info) override {
    const std::u16string_view picture = Calculator().Picture();
    if (picture[static_cast<size_t>(position)] == u'\'') {
      // Without this reset, text right after the quote would extend the quoted range across the
      // apostrophe. In 'ab'c the ranges are 1 to 2 and 4 to 4, and the apostrophes at 0 and 3
      // belong to neither.
      format_info.ResetRangeMerging();
      return Calculator().ChangeState(previous_state_);
    }
    // The last picture character is still inside the quote and is not an apostrophe, so no closing
    // one can follow.
    if (static_cast<size_t>(position) + 1 == picture.size())
      FieldFormatter::ThrowUnmatchedQuotesError();
    format_info.AddToRange(position, RangeType::Text);
  }

 private:
  // Refers to a state owned by the parser's states_ array, which keeps it alive for as long as the
  // parser. Going back to the same object means "0'a'0" reads its second zero as a NumberMask, not
  // as a new first placeholder.
  INumberFormatParserStateBase& previous_state_;
};

void NumberPatternStateBase::EnterEmbedText(NumberFieldFormatInfo& format_info) {
  format_info.ResetRangeMerging();
  Calculator().EnterEmbedText(*this);
}

class FinishState final : public NumberFormatParserStateBase {
 public:
  using NumberFormatParserStateBase::NumberFormatParserStateBase;
  NumberFormatParserState Type() const override { return ParserState::Finish; }
  // The parser stops before a finished picture's next character.
  void ProcessChar(int32_t, NumberFieldFormatInfo&) override {}
};

// Tests the unrounded value, so -0.001 under "0.00;(0.00)" takes the negative section and shows
// "(0.00)". An empty section falls back to the positive one, which may itself be empty; the caller
// checks for that.
const NumberPattern& ChoosePattern(const NumberFieldFormatInfo& info, double value) {
  if (value < 0 && !info.NegativePattern().IsEmpty()) return info.NegativePattern();
  if (value == 0 && !info.ZeroPattern().IsEmpty()) return info.ZeroPattern();
  return info.PositivePattern();
}

}  // namespace

// ---- patterns and the format info ----

bool NumberPattern::HasRange(NumberFormatRangeType type) const {
  for (const NumberFormatRange& range : ranges)
    if (range.type == type) return true;
  return false;
}

// Adds up mask lengths from the end back to the separator: "#,##0.00" gives 2. An "x" after the
// separator counts too, so "0.0x" also gives 2. Without a separator the masks summed so far belong
// to the integer part, hence the final 0.
int32_t NumberPattern::GetFractionLength() const {
  int32_t length = 0;
  for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
    if (it->type == RangeType::DecimalSeparator) return length;
    if (it->type == RangeType::NumberMask) length += it->Length();
  }
  return 0;
}

// The result is an index into ranges, not a picture position; -1 means that the section has no
// fraction.
int32_t NumberPattern::GetSeparatorIndex() const {
  for (size_t i = 0; i < ranges.size(); ++i)
    if (ranges[i].type == RangeType::DecimalSeparator) return static_cast<int32_t>(i);
  return -1;
}

NumberFieldFormatInfo::NumberFieldFormatInfo(std::u16string_view format_string,
                                             std::shared_ptr<const Culture> culture,
                                             MailMergeCustomSeparators custom_separators)
    : format_string_(format_string),
      culture_(std::move(culture)),
      custom_separators_(std::move(custom_separators)) {
  for (size_t i = 0; i < patterns_.size(); ++i)
    patterns_[i].type = static_cast<NumberPatternType>(i);
}

// The pointer goes into the section's vector, so a later AddToRange that adds a range can
// invalidate it.
const NumberFormatRange* NumberFieldFormatInfo::CurrentRange() const {
  if (current_range_ < 0) return nullptr;
  return &CurrentPattern().ranges[static_cast<size_t>(current_range_)];
}

char16_t NumberFieldFormatInfo::DecimalSeparator() const {
  const std::u16string& mask = custom_separators_.MaskDecimalSeparator();
  // A digit cannot separate digits: the fraction would be cut at the wrong place.
  if (mask.empty() || (mask[0] >= u'0' && mask[0] <= u'9')) return culture_->DecimalSeparator();
  return mask[0];
}

int32_t NumberFieldFormatInfo::GroupSize() const { return kGroupSize; }

// Used only for what is written out. DecimalSeparator, by contrast, is the character
// NumberToDigits inserts and FormatFractionPart searches for, so the two may differ without moving
// the cut.
char16_t NumberFieldFormatInfo::ResultDecimalSeparator() const {
  const std::u16string& result = custom_separators_.FieldResultDecimalSeparator();
  return result.empty() ? culture_->DecimalSeparator() : result[0];
}

std::u16string NumberFieldFormatInfo::ResultGroupSeparator() const {
  const std::u16string& result = custom_separators_.FieldResultGroupSeparator();
  return result.empty() ? std::u16string(1, culture_->GroupSeparator()) : result;
}

// A range has to cover consecutive picture positions, because Length and the iterators count every
// position between its ends. A character that is left out of the ranges must therefore call
// ResetRangeMerging, as the apostrophes and escaping backslashes do.
void NumberFieldFormatInfo::AddToRange(int32_t position, NumberFormatRangeType type) {
  std::vector<NumberFormatRange>& ranges = patterns_[current_pattern_].ranges;
  if (current_range_ >= 0) {
    NumberFormatRange& range = ranges[static_cast<size_t>(current_range_)];
    if (range.type == type) {
      if (range.end_index < range.start_index) ThrowInternalException();
      range.end_index = position;
      return;
    }
  }
  ranges.push_back({.start_index = position, .end_index = position, .type = type});
  current_range_ = static_cast<int32_t>(ranges.size()) - 1;
}

bool NumberFieldFormatInfo::ChangeCurrentPatternToNext() {
  // current_range_ is an index into the current section's vector, so it must be cleared before
  // another section becomes current.
  ResetRangeMerging();
  if (current_pattern_ == 2) return false;
  ++current_pattern_;
  return true;
}

// ---- the parser ----

NumberFormatParser::NumberFormatParser(std::u16string_view picture) : picture_(picture) {}

NumberFormatParser::~NumberFormatParser() = default;

void NumberFormatParser::Parse(NumberFieldFormatInfo& format_info) {
  ChangeState(ParserState::Start);
  for (size_t index = 0; index < picture_.size(); ++index) {
    // Whatever follows the ";" that closes the zero section is not read, so it can raise no syntax
    // error either.
    if (state_->Type() == ParserState::Finish) break;
    state_->ProcessChar(static_cast<int32_t>(index), format_info);
  }
}

// Creates a state on first use and keeps it, so switching never destroys the state whose
// ProcessChar is still running. EmbedText is refused here because it needs a state to return to;
// EnterEmbedText supplies one.
void NumberFormatParser::ChangeState(NumberFormatParserState type) {
  std::unique_ptr<INumberFormatParserStateBase>& state = states_[static_cast<size_t>(type)];
  if (!state) {
    switch (type) {
      case ParserState::Start:
        state = std::make_unique<StartPatternState>(*this);
        break;
      case ParserState::IntegerPart:
        state = std::make_unique<IntegerPartState>(*this);
        break;
      case ParserState::FractionPart:
        state = std::make_unique<FractionPartState>(*this);
        break;
      case ParserState::Finish:
        state = std::make_unique<FinishState>(*this);
        break;
      default:
        ThrowInternalException();
    }
  }
  state_ = state.get();
}

void NumberFormatParser::EnterEmbedText(INumberFormatParserStateBase& previous_state) {
  // Only a pattern state opens quoted text, so the quoted text state replaced here is not running.
  embed_text_state_ = std::make_unique<EmbedTextState>(*this, previous_state);
  state_ = embed_text_state_.get();
}

// ---- the range iterators ----

FormatRangeIterator::FormatRangeIterator(const NumberPattern& pattern,
                                         std::u16string_view format_string, int32_t range_index)
    : pattern_(pattern), format_string_(format_string), current_range_index_(range_index) {}

const NumberFormatRange* FormatRangeIterator::CurrentRange() const {
  if (current_range_index_ < 0 ||
      current_range_index_ >= static_cast<int32_t>(pattern_.ranges.size()))
    return nullptr;
  return &pattern_.ranges[static_cast<size_t>(current_range_index_)];
}

// Valid only after MoveNext has returned true, since the current range is used without a null
// test.
char16_t FormatRangeIterator::CurrentCharacter() const {
  return format_string_[static_cast<size_t>(GetCharPosition(*CurrentRange()))];
}

// Must be called once before the first character is read. The character index runs on across
// ranges, and previous_ranges_length_ is the total of the ranges already passed, so their
// difference is the offset within the current range. With ranges of 3 and 1 characters, index 3 is
// the first character of the second range.
bool FormatRangeIterator::MoveNext() {
  const NumberFormatRange* range = CurrentRange();
  if (!range) return false;
  if (current_character_index_ == -1 || range->type != RangeType::Text) {
    ++current_character_index_;
    if (current_character_index_ >= previous_ranges_length_ + range->Length())
      return MoveToNextRange();
    return true;
  }
  // A text range is written whole on its first visit.
  current_character_index_ += range->Length();
  return MoveToNextRange();
}

bool FormatRangeIterator::MoveToNextRange() {
  previous_ranges_length_ += CurrentRange()->Length();
  current_range_index_ = ChangeRangeIndex(current_range_index_);
  return CurrentRange() != nullptr;
}

// ---- the digit states ----

DigitProcessResult NumberFormatterStateBase::FormatNextDigit(const FormatRangeIterator& iterator,
                                                             size_t i, std::u16string_view digits,
                                                             std::u16string& output) const {
  switch (iterator.CurrentRange()->type) {
    case RangeType::Text:
      // The whole range goes to AddString in one piece, so text keeps its reading order even on
      // the right-to-left walk.
      AddTextRange(iterator, output);
      return DigitProcessResult::Skip;
    case RangeType::Sign:
      AddChar(GetSignChar(iterator.CurrentCharacter()), output);
      return DigitProcessResult::Skip;
    case RangeType::StartNumberMask:
      return FormatStartNumberMask(iterator.CurrentCharacter(), i, digits, output);
    case RangeType::NumberMask:
      return FormatNumberMask(iterator.CurrentCharacter(), i, digits, output);
    case RangeType::Terminator:
      return FormatTerminator(i, digits, output);
    case RangeType::DecimalSeparator:
      return FormatDecimalSeparator(output);
    // A GroupSeparator range lands here and writes nothing. Its presence anywhere in the section
    // turns grouping on, and the digit count decides where separators go.
    default:
      return DigitProcessResult::Skip;
  }
}

void NumberFormatterStateBase::AddTextRange(const FormatRangeIterator& iterator,
                                            std::u16string& output) const {
  AddString(iterator.CurrentRange()->GetText(iterator.FormatString()), output);
}

// Zero shows a space for either sign character. A positive number shows "+" only where the picture
// has "+", and a space where it has "-".
char16_t NumberFormatterStateBase::GetSignChar(char16_t c) const {
  const double number = formatter_.number;
  if (number == 0) return u' ';
  if (number < 0) return u'-';
  return c == u'+' ? u'+' : u' ';
}

void IntegerFormatterStateBase::AddString(std::u16string_view text, std::u16string& output) const {
  output.insert(0, text);
}

// The negative section is expected to show the sign in its own way, so "(0)" gets no minus there.
// Callers add it right after the first placeholder, before any text further left: -5 under "$0"
// gives "$-5".
void IntegerFormatterStateBase::AddMinusSign(std::u16string& output) const {
  const NumberPattern& pattern = Formatter().pattern;
  if (pattern.type == NumberPatternType::Positive && !pattern.HasSign() && Formatter().number < 0)
    AddChar(u'-', output);
}

void IntegerFormatterStateBase::AddGroupSeparator(size_t p, std::u16string& output) const {
  const auto group_size = static_cast<size_t>(Formatter().format_info.GroupSize());
  // p - 1 digits are already written to the right. The test for p == 1 is needed because 0 % 3 is
  // also 0 and would put a separator at the right end; the size test prevents a modulo by zero.
  if (group_size == 0 || p == 1 || (p - 1) % group_size != 0) return;
  AddString(Formatter().format_info.ResultGroupSeparator(), output);
}

DigitProcessResult IntegerFormatterStateBase::FormatDecimalSeparator(std::u16string&) const {
  // Never reached on the backward walk, which starts left of the section's only DecimalSeparator
  // range or in a section without one.
  ThrowInternalException();
}

std::unique_ptr<INumberFormatterStateBase> IntegerFormatterState::GetNextState() const {
  return std::make_unique<FinalIntegerFormatterState>(Formatter());
}

DigitProcessResult IntegerFormatterState::FormatStartNumberMask(char16_t, size_t i,
                                                                std::u16string_view digits,
                                                                std::u16string& output) const {
  // Writes this digit and all digits to its left: 12345 under "0" has i = 1, so k = 5 and the
  // whole number appears.
  FormatRemainingDigits(digits.size() - i + 1, digits, output);
  AddMinusSign(output);
  return DigitProcessResult::End;
}

DigitProcessResult IntegerFormatterState::FormatNumberMask(char16_t, size_t i,
                                                           std::u16string_view digits,
                                                           std::u16string& output) const {
  // i counts from the right and FormatDigit from the left: with digits "1234", i = 1 gives j = 4,
  // the "4".
  FormatDigit(digits.size() - i + 1, digits, output);
  return DigitProcessResult::Success;
}

DigitProcessResult IntegerFormatterState::FormatTerminator(size_t i, std::u16string_view digits,
                                                           std::u16string& output) const {
  // The terminator cuts the digits to its left: no group separator, no minus sign.
  AddChar(digits[digits.size() - i], output);
  return DigitProcessResult::End;
}

void IntegerFormatterState::FormatRemainingDigits(size_t k, std::u16string_view digits,
                                                  std::u16string& output) const {
  for (size_t j = k; j >= 1; --j) FormatDigit(j, digits, output);
}

void IntegerFormatterState::FormatDigit(size_t j, std::u16string_view digits,
                                        std::u16string& output) const {
  AddChar(digits[j - 1], output);
  // The separator goes in after digit j, ahead of the next one to the left. For "1234", j = 2
  // gives p = 4 and a comma, hence "1,234". The leading digit, j = 1, is excluded so that "123"
  // does not become ",123".
  if (Formatter().pattern.HasGroupSeparator() && j != 1)
    AddGroupSeparator(digits.size() - j + 2, output);
}

DigitProcessResult FinalIntegerFormatterState::FormatStartNumberMask(char16_t c, size_t,
                                                                     std::u16string_view,
                                                                     std::u16string& output) const {
  AddChar(GetPlaceholderChar(c), output);
  // The minus goes outside the filling: -5 gives "-005" under "000" and "-  5" under "###".
  AddMinusSign(output);
  return DigitProcessResult::Skip;
}

DigitProcessResult FinalIntegerFormatterState::FormatNumberMask(char16_t c, size_t i,
                                                                std::u16string_view,
                                                                std::u16string& output) const {
  // Only a zero placeholder continues the grouping, and the separator goes in before it: 123 under
  // "00,000" gives "00,123". A "#" shows a space, which gets no comma.
  if (c == u'0' && Formatter().pattern.HasGroupSeparator()) AddGroupSeparator(i, output);
  AddChar(GetPlaceholderChar(c), output);
  return DigitProcessResult::Success;
}

DigitProcessResult FinalIntegerFormatterState::FormatTerminator(size_t, std::u16string_view,
                                                                std::u16string& output) const {
  AddChar(u' ', output);
  return DigitProcessResult::Skip;
}

void FractionFormatterStateBase::AddString(std::u16string_view text, std::u16string& output) const {
  output.append(text);
}

DigitProcessResult FractionFormatterStateBase::FormatStartNumberMask(char16_t, size_t,
                                                                     std::u16string_view,
                                                                     std::u16string&) const {
  // StartNumberMask ranges are made only before the decimal separator, so the forward walk cannot
  // meet one.
  ThrowInternalException();
}

DigitProcessResult FractionFormatterStateBase::FormatDecimalSeparator(
    std::u16string& output) const {
  // Shared by both fraction states, so the separator is written even when there are no fraction
  // digits: 5 under "0." gives "5.".
  AddChar(Formatter().format_info.ResultDecimalSeparator(), output);
  return DigitProcessResult::Skip;
}

std::unique_ptr<INumberFormatterStateBase> FractionalFormatterState::GetNextState() const {
  return std::make_unique<FinalFractionalFormatterState>(Formatter());
}

DigitProcessResult FractionalFormatterState::FormatNumberMask(char16_t, size_t i,
                                                              std::u16string_view digits,
                                                              std::u16string& output) const {
  AddChar(digits[i - 1], output);
  return DigitProcessResult::Success;
}

DigitProcessResult FractionalFormatterState::FormatTerminator(size_t i, std::u16string_view digits,
                                                              std::u16string& output) const {
  AddChar(digits[i - 1], output);
  return DigitProcessResult::Success;
}

DigitProcessResult FinalFractionalFormatterState::FormatNumberMask(char16_t c, size_t,
                                                                   std::u16string_view,
                                                                   std::u16string& output) const {
  // An "x" without a digit leaves nothing, "0" leaves a zero and "#" a space: 1.5 under "0.0x"
  // stays "1.5".
  if (c != u'x') AddChar(GetPlaceholderChar(c), output);
  return DigitProcessResult::Skip;
}

DigitProcessResult FinalFractionalFormatterState::FormatTerminator(size_t, std::u16string_view,
                                                                   std::u16string&) const {
  return DigitProcessResult::Skip;
}

// ---- the formatter ----

NumericFieldFormatter::NumericFieldFormatter(std::shared_ptr<const Culture> culture)
    : culture_(std::move(culture)) {}

std::u16string NumericFieldFormatter::FormatByDefault(double value, std::u16string_view) const {
  // At 15 significant digits the longest finite result has 22 characters, sign and three-digit
  // exponent included, so the conversion always fits.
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
  const NumberFieldFormatInfo format_info = PrepareFormatInfo(format);
  // The trailing spaces of unused "#" places are cut next: 1.5 under "0.##" is laid out as "1.5 "
  // and returned as "1.5". Leading spaces stay.
  std::u16string text = FormatNumberCore(value, format_info);
  while (!text.empty() && text.back() == u' ') text.pop_back();
  return text;
}

NumberFieldFormatInfo NumericFieldFormatter::PrepareFormatInfo(std::u16string_view format) const {
  // The format info keeps a view of the caller's text, not a copy. Quoted text that is cut off by
  // the length limit can raise the unmatched-quote error.
  NumberFieldFormatInfo format_info(format.substr(0, kMaxPictureLength), culture_,
                                    custom_separators_);
  ParsePicture(format_info);
  return format_info;
}

void NumericFieldFormatter::ParsePicture(NumberFieldFormatInfo& format_info) {
  NumberFormatParser(format_info.FormatString()).Parse(format_info);
}

std::u16string NumericFieldFormatter::FormatNumberCore(
    double value, const NumberFieldFormatInfo& format_info) const {
  const NumberPattern& pattern = ChoosePattern(format_info, value);
  // An empty picture, or a positive value under ";0", has nothing to write and gives empty text.
  if (pattern.IsEmpty()) return {};
  const NumberFormatting formatting{
      .format_info = format_info, .pattern = pattern, .number = value};
  // Rounding comes before the split into two parts so that a carry reaches the integer digits:
  // 9.996 under "0.00" becomes 10 and shows "10.00".
  const double rounded = RoundNumber(value, pattern);
  std::u16string output;
  FormatIntegerPart(formatting, rounded, output);
  FormatFractionPart(formatting, rounded, output);
  return output;
}

double NumericFieldFormatter::RoundNumber(double value, const NumberPattern& pattern) {
  const int32_t decimals = std::min(10, pattern.GetFractionLength());
  const double factor = std::pow(10.0, -decimals);
  const double scaled = value / factor;
  if (std::fabs(scaled) >= kTwoToThe53) return value;
  // The nudge stays just under one half: with no decimals, 2.5 becomes 2.999999999999 and
  // truncates to 2, while -2.51 becomes about -3.01 and truncates to -3. It takes the value's sign
  // because trunc cuts toward zero.
  const double nudge = value < 0 ? -0.499999999999 : 0.499999999999;
  return std::trunc(scaled + nudge) * factor;
}

// Works from the scientific form: 1234.5 prints as "1.23450000000000e+03", leaving the digits
// "12345" and exponent 3, so the point goes after four digits. 1200 has the digits "12" and is
// padded with two zeros; 0.05 has exponent -2 and gets one zero after "0.". Digits past the
// fifteenth are rounded off, so 1234567890123456 gives "1234567890123460".
std::u16string NumericFieldFormatter::NumberToDigits(double value, char16_t decimal_separator) {
  value = std::fabs(value);
  if (value == 0) return u"0";
  char buffer[40];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
  const std::string text(buffer, result.ptr);
  const size_t e = text.find('e');
  std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int32_t exponent = std::stoi(text.substr(e + 1));
  std::string plain;
  if (exponent < 0) {
    plain = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else if (const auto integer_length = static_cast<size_t>(exponent) + 1;
             digits.size() <= integer_length) {
    plain = digits + std::string(integer_length - digits.size(), '0');
  } else {
    plain = digits.substr(0, integer_length) + "." + digits.substr(integer_length);
  }
  std::u16string digits_text(plain.begin(), plain.end());
  std::replace(digits_text.begin(), digits_text.end(), u'.', decimal_separator);
  return digits_text;
}

void NumericFieldFormatter::FormatIntegerPart(const NumberFormatting& formatting, double rounded,
                                              std::u16string& output) const {
  const NumberPattern& pattern = formatting.pattern;
  const int32_t separator = pattern.GetSeparatorIndex();
  // For ".00" this is -1, the iterator has no range, and nothing is written before the separator.
  const int32_t first =
      separator >= 0 ? separator - 1 : static_cast<int32_t>(pattern.ranges.size()) - 1;
  FormatRangeIteratorBackward iterator(pattern, formatting.format_info.FormatString(), first);
  const double integer_part = std::trunc(std::fabs(rounded));
  // A zero integer part has no digits at all, which leaves the choice to the placeholders: 0.5
  // shows "0.5" under "0.0" but " .5" under "#.0".
  const std::u16string digits =
      integer_part == 0 ? std::u16string()
                        : NumberToDigits(integer_part, formatting.format_info.DecimalSeparator());
  FormatDigits(iterator, digits, std::make_unique<IntegerFormatterState>(formatting), output);
}

void NumericFieldFormatter::FormatFractionPart(const NumberFormatting& formatting, double rounded,
                                               std::u16string& output) const {
  const int32_t separator = formatting.pattern.GetSeparatorIndex();
  if (separator < 0) return;
  // The walk begins at the separator's own range, so the decimal separator is written before any
  // digit.
  FormatRangeIteratorForward iterator(formatting.pattern, formatting.format_info.FormatString(),
                                      separator);
  const char16_t decimal_separator = formatting.format_info.DecimalSeparator();
  const std::u16string text = NumberToDigits(rounded, decimal_separator);
  const size_t point = text.find(decimal_separator);
  // Without a fraction the digits are empty and the final state takes over at once: 5 under "0.00"
  // gives "5.00".
  const std::u16string digits = point == std::u16string::npos ? u"" : text.substr(point + 1);
  FormatDigits(iterator, digits, std::make_unique<FractionalFormatterState>(formatting), output);
}

// Ranges drive the loop, not digits: fraction digits beyond the last placeholder are dropped,
// while extra integer digits are written by the first placeholder. i advances only on Success, so
// text, signs and separators use up no digit.
void NumericFieldFormatter::FormatDigits(FormatRangeIterator& iterator, std::u16string_view digits,
                                         std::unique_ptr<INumberFormatterStateBase> state,
                                         std::u16string& output) {
  size_t i = 1;
  const auto next_state = [&state] {
    // A final state returns null and is kept, so state is never empty.
    if (std::unique_ptr<INumberFormatterStateBase> next = state->GetNextState())
      state = std::move(next);
  };
  while (iterator.MoveNext()) {
    // Checked before the character is handled, because the digit states index digits by i without
    // a test. For 7 under "00", i is 2 at the left zero, and the final state writes it.
    if (digits.size() < i && state->CanChangeState()) next_state();
    const DigitProcessResult result = state->FormatNextDigit(iterator, i, digits, output);
    if (result == DigitProcessResult::End) next_state();
    if (result == DigitProcessResult::Success) ++i;
  }
}

}  // namespace qw
