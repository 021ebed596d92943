// Tokens of a field code (words, quoted texts, switches, operators, nested fields) and the
// arguments through which a field's calculation reads them. Tokens are shared: a list, an
// argument and another token's Next link may all hold the same one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qw {

// Ordinals are stored in tokens and compared by the instruction parser and the field-type
// registry; Invalid is 255. The scanner speaks of its operators and switches by what they are
// written as (OpEqual, FieldSwitch), the rest of the model by what they mean (Equal,
// OtherSwitch): both names stand for one kind.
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

  Equal = OpEqual,
  NotEqual = OpNotEqual,
  Less = OpLess,
  LessOrEqual = OpLessOrEqual,
  Greater = OpGreater,
  GreaterOrEqual = OpGreaterOrEqual,
  Plus = OpPlus,
  Minus = OpMinus,
  Multiply = OpMultiply,
  Divide = OpDivide,
  Power = OpPower,
  OpeningParenthesis = OpenParenthesis,
  ClosingParenthesis = CloseParenthesis,
  FieldTypeName = FieldName,
  SummaryFieldName = SummaryInfoName,
  DocPropertyFieldName = DocPropertyName,
  DocumentInfoFieldName = DocumentInfoName,
  DateTimeSwitch = DateAndTimeFormattingSwitch,
  GeneralFormatSwitch = GeneralFormattingSwitch,
  NumericFormatSwitch = NumericFormattingSwitch,
  StringFormatSwitch = CommonStringFormattingSwitch,
  OtherSwitch = FieldSwitch,
};

// "\@", "\*", "\#", "\$" and the field-specific switches.
constexpr bool IsSwitchTokenKind(TokenKind kind) {
  return (kind >= TokenKind::DateAndTimeFormattingSwitch &&
          kind <= TokenKind::CommonStringFormattingSwitch) ||
         kind == TokenKind::FieldSwitch;
}

class Token {
 public:
  // Position: the log position of the token's first character (the backslash of a switch, the
  // first character inside the quotes of a quoted text); length: the log positions covered,
  // nested field codes skipped inside the token included.
  Token(TokenKind kind, int32_t position, std::u16string value, int32_t length)
      : kind_(kind), position_(position), length_(length), value_(std::move(value)) {}

  uint8_t GetKindOrdinal() const { return static_cast<uint8_t>(kind_); }
  TokenKind Kind() const { return kind_; }
  int32_t Position() const { return position_; }
  int32_t Length() const { return length_; }
  void SetLength(int32_t length) { length_ = length; }
  const std::u16string& Value() const { return value_; }
  void SetValue(std::u16string value) { value_ = std::move(value); }
  // The token after this one in its scanner's look-ahead chain. The chain only runs forward, so
  // the links make no cycle.
  const std::shared_ptr<Token>& Next() const { return next_; }
  void SetNext(std::shared_ptr<Token> next) { next_ = std::move(next); }

 private:
  TokenKind kind_;
  int32_t position_;
  int32_t length_;
  std::u16string value_;
  std::shared_ptr<Token> next_;
};

using TokenPtr = std::shared_ptr<Token>;

// The tokens of one field code in scanning order; an entry may be empty (a switch given
// without argument).
class TokenList {
 public:
  void Add(TokenPtr token) { items_.push_back(std::move(token)); }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // Out of range, and First/Last of an empty list, give no token.
  TokenPtr GetItem(int32_t index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return items_[static_cast<size_t>(index)];
  }
  TokenPtr First() const { return GetItem(0); }
  TokenPtr Last() const { return GetItem(Count() - 1); }
  void Clear() { items_.clear(); }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<TokenPtr> items_;
};

// One argument of a field instruction. It reads through to its token every time, so later
// changes of the token's value or length show.
class Argument {
 public:
  explicit Argument(TokenPtr token) : token_(std::move(token)) {}
  const std::u16string& Value() const { return token_->Value(); }
  int32_t StartPosition() const { return token_->Position(); }
  int32_t Length() const { return token_->Length(); }

 private:
  TokenPtr token_;  // never null
};

using ArgumentList = std::vector<std::shared_ptr<Argument>>;

}  // namespace qw
