// The tokens a field code is read into: the field type name, formula operators and constants,
// quoted and plain arguments, switches and nested fields.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qw {

// The values are compared by the instruction parser and the field-type registry.
enum class TokenKind : uint8_t {
  Eof = 0,
  OpEqual = 1,
  OpNotEqual = 2,
  OpLess = 3,
  OpLessOrEqual = 4,
  OpGreater = 5,
  OpGreaterOrEqual = 6,
  OpPlus = 7,
  OpMinus = 8,
  OpMultiply = 9,
  OpDivide = 10,
  OpPower = 11,
  OpenParenthesis = 12,
  CloseParenthesis = 13,
  FieldName = 14,
  SummaryInfoName = 15,
  DocumentPropertyName = 16,
  DocPropertyName = 17,
  DocumentInfoName = 18,
  EqFieldName = 19,
  DateAndTimeFormattingSwitch = 20,
  GeneralFormattingSwitch = 21,
  NumericFormattingSwitch = 22,
  CommonStringFormattingSwitch = 23,
  Text = 24,
  QuotedText = 25,
  FieldSwitch = 26,
  Constant = 27,
  Percent = 28,
  ListSeparator = 29,
  FunctionName = 30,
  NestedField = 31,
  Invalid = 255,
};

// "\@", "\*", "\#", "\$" and the field-specific switches.
constexpr bool IsSwitchTokenKind(TokenKind kind) {
  return (kind >= TokenKind::DateAndTimeFormattingSwitch &&
          kind <= TokenKind::CommonStringFormattingSwitch) ||
         kind == TokenKind::FieldSwitch;
}

class Token {
 public:
  Token(TokenKind kind, int32_t position, std::u16string value, int32_t length)
      : kind_(kind), value_(std::move(value)), position_(position), length_(length) {}

  TokenKind Kind() const { return kind_; }
  const std::u16string& Value() const { return value_; }
  void SetValue(std::u16string value) { value_ = std::move(value); }
  // The log position of the token's first character: the backslash of a switch, the first
  // character inside the quotes of a quoted text.
  int32_t Position() const { return position_; }
  // Log positions covered, nested field codes skipped inside the token included.
  int32_t Length() const { return length_; }
  void SetLength(int32_t length) { length_ = length; }
  // The token after this one in its scanner's look-ahead chain; null once the scanner is gone.
  std::shared_ptr<Token> Next() const { return next_.lock(); }
  void SetNext(const std::shared_ptr<Token>& next) { next_ = next; }

 private:
  TokenKind kind_;
  std::u16string value_;
  int32_t position_;
  int32_t length_;
  std::weak_ptr<Token> next_;  // the scanner owns the chain; tokens handed out outlive it alone
};

using TokenPtr = std::shared_ptr<Token>;
using TokenList = std::vector<TokenPtr>;

}  // namespace qw
