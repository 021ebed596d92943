// Arithmetic formulas of field results ("=2+3*4", or a result text that a number keyword cannot
// read as a number): numbers, + - * / ^ %, unary minus and round brackets.
//
// The parser turns the infix text into postfix tokens with a character-driven state machine and
// the shunting-yard method, one operation stack per bracket level; the calculator runs the tokens
// on a number stack. Both work on explicit stacks, so no formula can exhaust the call stack.
#pragma once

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

OperationPriority Priority(OperationType type);
Association GetAssociation(OperationType type);

// A constant or an operation, in postfix order.
struct MathToken {
  enum class Kind : uint8_t { Constant, Operation };
  Kind kind = Kind::Constant;
  double value = 0;
  OperationType operation = OperationType::Addition;

  bool operator==(const MathToken&) const = default;
};

class InfixNotationParser {
 public:
  // Bracket levels open at once beyond this are refused, so that a formula from a document cannot
  // make the parser hold a stack per character.
  static constexpr int32_t kMaxBracketDepth = 256;

  // The culture gives the decimal separator.
  explicit InfixNotationParser(std::shared_ptr<const Culture> culture);
  ~InfixNotationParser();
  InfixNotationParser(const InfixNotationParser&) = delete;
  InfixNotationParser& operator=(const InfixNotationParser&) = delete;

  // The postfix tokens; raises the field formatter's errors (and ConvertError for a number with
  // two decimal separators).
  std::vector<MathToken> Parse(std::u16string_view notation);

 private:
  enum class State : uint8_t {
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

  void BeginParse();
  void ProcessNotation(std::u16string_view notation);
  // Raises the unexpected-end error while a bracket is open.
  std::vector<MathToken> EndParse();
  // True when the character was consumed.
  bool ProcessChar(std::u16string_view notation, size_t index);
  bool ProcessStart(char16_t c);
  bool ProcessConstant(std::u16string_view notation, size_t index);
  bool ProcessAfterOperand(char16_t c);
  bool ProcessWaitOperator(char16_t c);
  bool ProcessOperator(char16_t c);
  bool ProcessOperand(char16_t c);
  void FinishConstant();
  void PushOperation(OperationType operation);
  bool ShouldPopOperation(OperationType operation) const;
  void AddToken(const MathToken& token) { tokens_.push_back(token); }
  void FlushOperations();
  void BeginSubexpression();
  void EndSubexpression();
  bool IsSeparator(char16_t c) const;

  std::shared_ptr<const Culture> culture_;
  State state_ = State::Start;
  std::u16string text_;  // the number or operator being read
  std::vector<OperationType> current_expression_;
  std::vector<std::vector<OperationType>> outer_expressions_;
  std::vector<MathToken> tokens_;
};

class MathematicalCalculator {
 public:
  virtual ~MathematicalCalculator() = default;

  // The formula's value under the culture's decimal separator: the sum of what is left once every
  // token has run (0 for an empty formula). Raises the field formatter's errors; a power that has
  // no real value raises InvalidOperation.
  virtual double Calculate(std::u16string_view notation,
                           const std::shared_ptr<const Culture>& culture);

  static std::vector<MathToken> ParseInfixNotation(std::u16string_view notation,
                                                   const std::shared_ptr<const Culture>& culture);
  static std::vector<double> ProcessTokens(const std::vector<MathToken>& tokens);
  static void ProcessToken(const MathToken& token, std::vector<double>& stack);
};

}  // namespace qw
