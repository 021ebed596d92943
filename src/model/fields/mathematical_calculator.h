// Arithmetic formulas of field results ("=2+3*4", or a result text that a number keyword cannot
// read as a number): numbers, + - * / ^ %, unary minus and round brackets.
//
// The parser turns the infix text into postfix tokens with a character-driven state machine (one
// state object per kind of place in the formula) and the shunting-yard method, one operation stack
// per bracket level; the calculator runs the tokens on a number stack. Both work on explicit
// stacks, so no formula can exhaust the call stack.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qw {

class Culture;

enum class OperationType : uint8_t {
  Addition,
  Subtraction,
  Multiplication,
  Division,
  Power,
  Percentage,
  Negation
};
enum class OperationPriority : uint8_t { Lowest, Low, Medium, High, Highest };
enum class Association : uint8_t { Left, Right };

enum class MathTokenKind : uint8_t { Constant, Operation };

// A constant or an operation, in postfix order.
class IMathToken {
 public:
  virtual ~IMathToken() = default;
  virtual MathTokenKind GetTokenKind() const = 0;
  virtual std::u16string ToString() const = 0;
};

using MathTokens = std::vector<std::shared_ptr<const IMathToken>>;

class Constant final : public IMathToken {
 public:
  explicit Constant(double value) : value_(value) {}
  double Value() const { return value_; }
  MathTokenKind GetTokenKind() const override { return MathTokenKind::Constant; }
  // "Constant: 2.5".
  std::u16string ToString() const override;

 private:
  double value_;
};

class IOperationBase : public IMathToken {
 public:
  virtual qw::OperationType OperationType() const = 0;
  virtual OperationPriority Priority() const = 0;
  virtual qw::Association Association() const = 0;
};

class OperationBase : public IOperationBase {
 public:
  MathTokenKind GetTokenKind() const final { return MathTokenKind::Operation; }
  // The name of the operation type: "Addition", "Power".
  std::u16string ToString() const final;
};

template <OperationType kType, OperationPriority kPriority, Association kAssociation>
class OperationOfType : public OperationBase {
 public:
  qw::OperationType OperationType() const final { return kType; }
  OperationPriority Priority() const final { return kPriority; }
  qw::Association Association() const final { return kAssociation; }
};

// "+" between operands.
class AdditionOperation final
    : public OperationOfType<OperationType::Addition, OperationPriority::Low, Association::Left> {};
// "-" between operands.
class SubtractionOperation final
    : public OperationOfType<OperationType::Subtraction, OperationPriority::Low,
                             Association::Left> {};
class MultiplicationOperation final
    : public OperationOfType<OperationType::Multiplication, OperationPriority::Medium,
                             Association::Left> {};
class DivisionOperation final
    : public OperationOfType<OperationType::Division, OperationPriority::Medium,
                             Association::Left> {};
class PowerOperation final
    : public OperationOfType<OperationType::Power, OperationPriority::High, Association::Right> {};
// "%" after an operand: a hundredth of it.
class PercentageOperation final
    : public OperationOfType<OperationType::Percentage, OperationPriority::Highest,
                             Association::Right> {};
// "-" before an operand; binds tighter than "^", so -2^2 is 4.
class NegationOperation final
    : public OperationOfType<OperationType::Negation, OperationPriority::Highest,
                             Association::Right> {};

// The operations waiting at one bracket level.
class OperationStack {
 public:
  bool IsEmpty() const { return operations_.empty(); }
  void Push(std::shared_ptr<const IOperationBase> operation) {
    operations_.push_back(std::move(operation));
  }
  const IOperationBase& Peek() const { return *operations_.back(); }
  std::shared_ptr<const IOperationBase> Pop();

 private:
  std::vector<std::shared_ptr<const IOperationBase>> operations_;
};

class InfixNotationParserStateBase;

class InfixNotationParser {
 public:
  // Bracket levels open at once beyond this are refused, so that a formula from a document cannot
  // make the parser hold a stack per character.
  static constexpr int32_t kMaxBracketDepth = 256;

  enum class StateKind : uint8_t {
    Start,
    Constant,
    AfterOperand,
    AfterPercentage,
    WaitOperator,
    Operator,
    Operand,
    OpenBracket,
    CloseBracket
  };

  // The culture gives the decimal separator.
  explicit InfixNotationParser(std::shared_ptr<const qw::Culture> culture);
  ~InfixNotationParser();
  InfixNotationParser(const InfixNotationParser&) = delete;
  InfixNotationParser& operator=(const InfixNotationParser&) = delete;

  // The postfix tokens; raises the field formatter's errors (and ConvertError for a number with
  // two decimal separators).
  MathTokens Parse(std::u16string_view notation);

  const qw::Culture& Culture() const { return *culture_; }
  const InfixNotationParserStateBase& State() const { return *state_; }

  // What the states do. Each kind of state is made once per parser and entered afresh, so the
  // state that asks for a change stays alive while it finishes its character.
  void ChangeState(StateKind kind);
  void PushOperation(std::shared_ptr<const IOperationBase> operation);
  void AddToken(std::shared_ptr<const IMathToken> token) { tokens_.push_back(std::move(token)); }
  void BeginSubexpression();
  void EndSubexpression();

 private:
  void BeginParse();
  void ProcessNotation(std::u16string_view notation);
  // Raises the unexpected-end error while a bracket is open.
  MathTokens EndParse();
  bool ShouldPopOperation(const IOperationBase& operation) const;
  const IOperationBase& PeekOperation() const { return current_expression_.Peek(); }
  void FlushOperations();

  std::shared_ptr<const qw::Culture> culture_;
  OperationStack current_expression_;
  std::vector<OperationStack> outer_expressions_;
  bool parsing_error_ = false;
  // Set when a bracket level beyond kMaxBracketDepth stopped the parse.
  bool too_deep_ = false;
  std::array<std::unique_ptr<InfixNotationParserStateBase>, 9> states_;  // by kind
  InfixNotationParserStateBase* state_ = nullptr;
  MathTokens tokens_;
};

// One kind of place in a formula: what its next character may be.
class InfixNotationParserStateBase {
 public:
  explicit InfixNotationParserStateBase(InfixNotationParser& parser) : parser_(parser) {}
  virtual ~InfixNotationParserStateBase() = default;

  virtual InfixNotationParser::StateKind Kind() const = 0;
  // Called each time the parser enters the state: what it collected before is dropped.
  virtual void Enter() {}
  // True when the character at `index` was consumed; a state that hands the character on changes
  // the parser's state and answers false.
  virtual bool ProcessChar(std::u16string_view notation, size_t index) = 0;

  InfixNotationParser& Parser() const { return parser_; }
  const qw::Culture& Culture() const { return parser_.Culture(); }

 protected:
  bool IsSeparator(char16_t c) const;
  // Hands a number or an open bracket on to its state, without consuming it; anything else is a
  // syntax error.
  bool EnterOperand(char16_t c);

 private:
  InfixNotationParser& parser_;
};

class MathematicalCalculator {
 public:
  virtual ~MathematicalCalculator() = default;

  // The formula's value under the culture's decimal separator: the sum of what is left once every
  // token has run (0 for an empty formula). Raises the field formatter's errors; a power that has
  // no real value raises InvalidOperation.
  virtual double Calculate(std::u16string_view notation,
                           const std::shared_ptr<const qw::Culture>& culture);

  static MathTokens ParseInfixNotation(std::u16string_view notation,
                                       const std::shared_ptr<const qw::Culture>& culture);
  static std::vector<double> ProcessTokens(const MathTokens& tokens);
  static void ProcessToken(const IMathToken& token, std::vector<double>& stack);
};

}  // namespace qw
