// Reads the code of one field into tokens. The scanner never fails: whatever the code holds it
// yields tokens and then end-of-code tokens; malformed input shows up as Invalid tokens or text.
//
// The characters come from an IFieldIterator, which hands out the code of the field with every
// nested field replaced by its current result. How the next characters are grouped depends on a
// state (a simple first word, a formula, instructions, or the two parts of an EQ field), which
// changes when a token is read, not when it is consumed.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/core/field_tokens.h"

namespace qw {

class IFieldIterator {
 public:
  virtual ~IFieldIterator() = default;
  virtual int32_t GetPosition() const = 0;
  // The next character, then a step past it with nested fields skipped.
  virtual char16_t ReadNextChar() = 0;
  virtual bool IsEnd() const = 0;
  // 0 at the end.
  virtual char16_t PeekNextChar() const = 0;
  virtual void AdvanceNextChar(bool skip_nested_fields) = 0;
  virtual bool IsFieldCodeStart() const = 0;
  virtual bool IsFieldEnd() const = 0;
  virtual bool IsFieldCodeEnd() const = 0;
};

enum class ScannerStateType : uint8_t {
  Simple,
  Expression,
  Instructions,
  EqSwitches,
  EqInstructions
};

class FieldScanner;

// How one state groups characters into the next token.
class ScannerStateBase {
 public:
  explicit ScannerStateBase(FieldScanner& scanner) : scanner_(scanner) {}
  virtual ~ScannerStateBase() = default;
  ScannerStateBase(const ScannerStateBase&) = delete;
  ScannerStateBase& operator=(const ScannerStateBase&) = delete;

  virtual ScannerStateType StateType() const = 0;
  virtual TokenPtr ReadNextToken() = 0;
  virtual ScannerStateType GetNextState(const Token& token) const = 0;

 protected:
  FieldScanner& Scanner() const { return scanner_; }
  IFieldIterator& Iterator() const;

 private:
  FieldScanner& scanner_;
};

class FieldScanner {
 public:
  struct Settings {
    // The longest field-specific switch, backslash not counted.
    int32_t max_field_switch_length = 2;
    // Bracketed names ("[a b]") as one operand of a formula.
    bool enable_field_names = false;
    // "\$" as a switch of its own rather than a field-specific one.
    bool support_field_common_string_format = false;
  };
  // The separators come from the current culture: the list separator is ';' where the decimal
  // separator is ',', else ','. The iterator outlives the scanner.
  explicit FieldScanner(IFieldIterator& iterator) : FieldScanner(iterator, Settings{}) {}
  FieldScanner(IFieldIterator& iterator, const Settings& settings);
  ~FieldScanner();
  FieldScanner(const FieldScanner&) = delete;
  FieldScanner& operator=(const FieldScanner&) = delete;

  IFieldIterator& Iterator() const { return iterator_; }
  const ScannerStateBase& State() const { return *state_; }
  char16_t SeparatorChar() const { return separator_char_; }
  char16_t DecimalSeparator() const { return decimal_separator_; }
  int32_t MaxFieldSwitchLength() const { return settings_.max_field_switch_length; }
  bool EnableFieldNames() const { return settings_.enable_field_names; }
  bool SupportFieldCommonStringFormat() const {
    return settings_.support_field_common_string_format;
  }

  // The next token, consumed.
  TokenPtr Scan();
  // The token after the last one peeked, not consumed: repeated calls look further ahead.
  TokenPtr Peek();
  // Moves the look-ahead back to the last scanned token.
  void ResetPeek() { current_peek_token_ = current_scan_token_; }

  // Skips white space (not nested fields) and answers whether a nested field's code starts here.
  bool IsFieldStart();
  // The nested field the iterator stands on, as one NestedField token.
  TokenPtr ScanEntireFieldToken();
  void SkipWhitespaces(bool skip_nested_fields);
  static bool IsWhiteSpace(char16_t ch);
  static bool IsSwitchToken(TokenKind kind) { return IsSwitchTokenKind(kind); }
  // The kind of an upper-case field, property or information name; Invalid when unknown.
  static TokenKind GetTokenKindByVal(std::u16string_view value);
  static bool IsValidFirstToken(const Token& token) {
    return GetTokenKindByVal(token.Value()) != TokenKind::Invalid;
  }
  void SwitchState(ScannerStateType state_type);
  TokenPtr CreateToken(TokenKind kind, int32_t position, std::u16string value, int32_t length);

 private:
  // Core reads the next token in the current state; Peek chains it and moves to the next state.
  TokenPtr PeekCore();
  TokenPtr ReadQuotedText();

  IFieldIterator& iterator_;
  Settings settings_;
  std::unique_ptr<ScannerStateBase> state_;
  TokenList tokens_;
  TokenPtr chain_head_;  // the first token read into the look-ahead chain
  TokenPtr current_scan_token_;
  TokenPtr current_peek_token_;
  char16_t decimal_separator_;
  char16_t separator_char_;
};

}  // namespace qw
