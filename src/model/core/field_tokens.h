// Tokens of a field code (words, quoted texts, switches, operators) and the arguments through
// which a field's calculation reads them. Tokens are shared: a list, an argument and another
// token's Next link may all hold the same one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qw {

// Ordinals are stored; Invalid is 255.
enum class TokenKind : uint32_t {
  Eof = 0,
  Equal,
  NotEqual,
  Less,
  LessOrEqual,
  Greater,
  GreaterOrEqual,
  Plus,
  Minus,
  Multiply,
  Divide,
  Power,
  OpeningParenthesis,
  ClosingParenthesis,
  FieldTypeName,
  SummaryFieldName,
  DocumentPropertyName,
  DocPropertyFieldName,
  DocumentInfoFieldName,
  EqFieldName,
  DateTimeSwitch,
  GeneralFormatSwitch,
  NumericFormatSwitch,
  StringFormatSwitch,
  Text,
  QuotedText,
  OtherSwitch,
  Constant,
  Percent,
  ListSeparator,
  FunctionName,
  NestedField,
  Invalid = 255,
};

class Token {
 public:
  // Position: 0-based index of the first character in the field code; length: characters
  // covered there.
  Token(TokenKind kind, int32_t position, std::u16string value, int32_t length)
      : kind_(kind), position_(position), length_(length), value_(std::move(value)) {}

  uint8_t GetKindOrdinal() const { return static_cast<uint8_t>(kind_); }
  TokenKind Kind() const { return kind_; }
  int32_t Position() const { return position_; }
  int32_t Length() const { return length_; }
  void SetLength(int32_t length) { length_ = length; }
  const std::u16string& Value() const { return value_; }
  void SetValue(std::u16string value) { value_ = std::move(value); }
  const std::shared_ptr<Token>& Next() const { return next_; }
  void SetNext(std::shared_ptr<Token> next) { next_ = std::move(next); }

 private:
  TokenKind kind_;
  int32_t position_;
  int32_t length_;
  std::u16string value_;
  std::shared_ptr<Token> next_;
};

// The tokens of one field code in scanning order.
class TokenList {
 public:
  void Add(std::shared_ptr<Token> token) { items_.push_back(std::move(token)); }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // Out of range, and First/Last of an empty list, give no token.
  std::shared_ptr<Token> GetItem(int32_t index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return items_[static_cast<size_t>(index)];
  }
  std::shared_ptr<Token> First() const { return GetItem(0); }
  std::shared_ptr<Token> Last() const { return GetItem(Count() - 1); }
  void Clear() { items_.clear(); }

 private:
  std::vector<std::shared_ptr<Token>> items_;
};

// One argument of a field instruction. It reads through to its token every time, so later
// changes of the token's value or length show.
class Argument {
 public:
  explicit Argument(std::shared_ptr<Token> token) : token_(std::move(token)) {}
  const std::u16string& Value() const { return token_->Value(); }
  int32_t StartPosition() const { return token_->Position(); }
  int32_t Length() const { return token_->Length(); }

 private:
  std::shared_ptr<Token> token_;  // never null
};

using ArgumentList = std::vector<std::shared_ptr<Argument>>;

}  // namespace qw
