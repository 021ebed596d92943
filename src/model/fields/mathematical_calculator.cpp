#include "model/fields/mathematical_calculator.h"

#include <unicode/uchar.h>

#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <utility>

#include "base/culture.h"
#include "base/exception.h"
#include "model/core/value.h"
#include "model/fields/field_formatter.h"

namespace qw {
namespace {

bool IsWhiteSpace(char16_t c) {
  switch (c) {
    case u' ':
    case u'\t':
    case u'\n':
    case u'\r':
    case u'\u2002':
    case u'\u2003':
    case u'\u2005':
      return true;
    default:
      return false;
  }
}

bool IsDigit(char16_t c) { return u_charType(c) == U_DECIMAL_DIGIT_NUMBER; }

bool IsOperatorChar(char16_t c) {
  if (c == u'\u00AD') return true;
  constexpr uint32_t kSymbols =
      U_MASK(U_CURRENCY_SYMBOL) | U_MASK(U_MODIFIER_SYMBOL) | U_MASK(U_MATH_SYMBOL) |
      U_MASK(U_OTHER_SYMBOL) | U_MASK(U_CONNECTOR_PUNCTUATION) | U_MASK(U_DASH_PUNCTUATION) |
      U_MASK(U_START_PUNCTUATION) | U_MASK(U_END_PUNCTUATION) | U_MASK(U_INITIAL_PUNCTUATION) |
      U_MASK(U_FINAL_PUNCTUATION) | U_MASK(U_OTHER_PUNCTUATION);
  return (U_GET_GC_MASK(c) & kSymbols) != 0;
}

std::optional<OperationType> OperationOf(std::u16string_view text) {
  if (text == u"+") return OperationType::Addition;
  if (text == u"-") return OperationType::Subtraction;
  if (text == u"*") return OperationType::Multiplication;
  if (text == u"/") return OperationType::Division;
  if (text == u"^") return OperationType::Power;
  if (text == u"%") return OperationType::Percentage;
  return std::nullopt;
}

double Pop(std::vector<double>& stack) {
  if (stack.empty()) FieldFormatter::ThrowUnexpectedEndOfFormulaError();
  const double value = stack.back();
  stack.pop_back();
  return value;
}

bool IsIntegral(double value) { return std::isfinite(value) && std::trunc(value) == value; }

// std::pow works in constant time for any exponent, so "2^2000000000" ends at once (as infinity)
// instead of multiplying two thousand million times. A negative base has a real power only for
// an integral exponent.
double Power(double base, double exponent) {
  if (exponent == 0) return 1;
  if (base == 0 && exponent > 0) return 0;
  if (base == 0) FieldFormatter::ThrowZeroDivideError();
  if (base < 0 && !IsIntegral(exponent))
    ThrowInvalidOperationException(u"Invalid floating point operation");
  return std::pow(base, exponent);
}

double Divide(double b, double a) {
  if (a == 0) FieldFormatter::ThrowZeroDivideError();
  return b / a;
}

}  // namespace

OperationPriority Priority(OperationType type) {
  switch (type) {
    case OperationType::Addition:
    case OperationType::Subtraction:
      return OperationPriority::Low;
    case OperationType::Multiplication:
    case OperationType::Division:
      return OperationPriority::Medium;
    case OperationType::Power:
      return OperationPriority::High;
    case OperationType::Percentage:
    case OperationType::Negation:
      return OperationPriority::Highest;
  }
  return OperationPriority::Lowest;
}

Association GetAssociation(OperationType type) {
  switch (type) {
    case OperationType::Power:
    case OperationType::Percentage:
    case OperationType::Negation:
      return Association::Right;
    default:
      return Association::Left;
  }
}

InfixNotationParser::InfixNotationParser(std::shared_ptr<const Culture> culture)
    : culture_(std::move(culture)) {}

InfixNotationParser::~InfixNotationParser() = default;

std::vector<MathToken> InfixNotationParser::Parse(std::u16string_view notation) {
  BeginParse();
  try {
    ProcessNotation(notation);
  } catch (const Exception&) {
    // An open bracket outranks whatever stopped the parse.
    EndParse();
    throw;
  }
  return EndParse();
}

void InfixNotationParser::BeginParse() {
  state_ = State::Start;
  text_.clear();
  tokens_.clear();
  current_expression_.clear();
  outer_expressions_.clear();
}

void InfixNotationParser::ProcessNotation(std::u16string_view notation) {
  size_t index = 0;
  while (index < notation.size()) {
    if (ProcessChar(notation, index)) ++index;
  }
}

std::vector<MathToken> InfixNotationParser::EndParse() {
  FlushOperations();
  const bool unclosed = !outer_expressions_.empty();
  current_expression_.clear();
  outer_expressions_.clear();
  std::vector<MathToken> result = std::exchange(tokens_, {});
  if (unclosed) FieldFormatter::ThrowUnexpectedEndOfFormulaError();
  return result;
}

bool InfixNotationParser::ProcessChar(std::u16string_view notation, size_t index) {
  const char16_t c = notation[index];
  switch (state_) {
    case State::Start:
      return ProcessStart(c);
    case State::Constant:
      return ProcessConstant(notation, index);
    case State::AfterPercentage:
      if (c == u'%') FieldFormatter::ThrowSyntaxError(c);
      return ProcessAfterOperand(c);
    case State::AfterOperand:
      return ProcessAfterOperand(c);
    case State::WaitOperator:
      return ProcessWaitOperator(c);
    case State::Operator:
      return ProcessOperator(c);
    case State::Operand:
      return ProcessOperand(c);
    case State::OpenBracket:
      BeginSubexpression();
      state_ = State::Start;
      return true;
    case State::CloseBracket:
      EndSubexpression();
      state_ = State::AfterOperand;
      return true;
  }
  return true;
}

bool InfixNotationParser::ProcessStart(char16_t c) {
  if (IsWhiteSpace(c)) return true;
  if (c == u'-') {
    state_ = State::Operand;
  } else if (IsDigit(c) || IsSeparator(c)) {
    state_ = State::Constant;
  } else if (c == u'(') {
    state_ = State::OpenBracket;
  } else {
    FieldFormatter::ThrowSyntaxError(c);
  }
  return false;
}

bool InfixNotationParser::ProcessConstant(std::u16string_view notation, size_t index) {
  const char16_t c = notation[index];
  if (!IsDigit(c) && !IsSeparator(c)) {
    FinishConstant();
    state_ = State::AfterOperand;
    return false;
  }
  text_.push_back(c);
  if (index + 1 == notation.size()) FinishConstant();
  return true;
}

bool InfixNotationParser::ProcessAfterOperand(char16_t c) {
  if (IsWhiteSpace(c)) return true;
  if (IsDigit(c)) FieldFormatter::ThrowMissingOperatorError();
  state_ = c == u')' ? State::CloseBracket : State::WaitOperator;
  return false;
}

bool InfixNotationParser::ProcessWaitOperator(char16_t c) {
  if (IsWhiteSpace(c)) {
    state_ = State::Operand;
    return true;
  }
  if (!IsOperatorChar(c)) FieldFormatter::ThrowSyntaxError(c);
  text_.clear();
  state_ = State::Operator;
  return false;
}

bool InfixNotationParser::ProcessOperator(char16_t c) {
  if (!IsOperatorChar(c)) FieldFormatter::ThrowSyntaxError(text_.front());
  text_.push_back(c);
  const std::optional<OperationType> operation = OperationOf(text_);
  if (!operation) return true;
  PushOperation(*operation);
  text_.clear();
  state_ = *operation == OperationType::Percentage ? State::AfterPercentage : State::Operand;
  return true;
}

bool InfixNotationParser::ProcessOperand(char16_t c) {
  if (IsWhiteSpace(c)) return true;
  if (c == u'-') {
    PushOperation(OperationType::Negation);
    return true;
  }
  if (IsDigit(c) || IsSeparator(c)) {
    state_ = State::Constant;
  } else if (c == u'(') {
    state_ = State::OpenBracket;
  } else {
    FieldFormatter::ThrowSyntaxError(c);
  }
  return false;
}

void InfixNotationParser::FinishConstant() {
  const double value = ValueToDouble(Value(std::exchange(text_, {})), *culture_);
  AddToken({.kind = MathToken::Kind::Constant, .value = value});
}

void InfixNotationParser::PushOperation(OperationType operation) {
  while (!current_expression_.empty() && ShouldPopOperation(operation)) {
    AddToken({.kind = MathToken::Kind::Operation, .operation = current_expression_.back()});
    current_expression_.pop_back();
  }
  current_expression_.push_back(operation);
}

bool InfixNotationParser::ShouldPopOperation(OperationType operation) const {
  const OperationPriority top = Priority(current_expression_.back());
  if (GetAssociation(operation) == Association::Right) return top > Priority(operation);
  return top >= Priority(operation);
}

void InfixNotationParser::FlushOperations() {
  while (!current_expression_.empty()) {
    AddToken({.kind = MathToken::Kind::Operation, .operation = current_expression_.back()});
    current_expression_.pop_back();
  }
}

void InfixNotationParser::BeginSubexpression() {
  if (std::cmp_greater_equal(outer_expressions_.size(), kMaxBracketDepth))
    FieldFormatter::ThrowSyntaxError(u'(');
  outer_expressions_.push_back(std::exchange(current_expression_, {}));
}

void InfixNotationParser::EndSubexpression() {
  FlushOperations();
  if (outer_expressions_.empty()) FieldFormatter::ThrowUnexpectedEndOfFormulaError();
  current_expression_ = std::move(outer_expressions_.back());
  outer_expressions_.pop_back();
}

bool InfixNotationParser::IsSeparator(char16_t c) const {
  return c == culture_->DecimalSeparator();
}

double MathematicalCalculator::Calculate(std::u16string_view notation,
                                         const std::shared_ptr<const Culture>& culture) {
  const std::vector<double> numbers = ProcessTokens(ParseInfixNotation(notation, culture));
  return std::accumulate(numbers.begin(), numbers.end(), 0.0);
}

std::vector<MathToken> MathematicalCalculator::ParseInfixNotation(
    std::u16string_view notation, const std::shared_ptr<const Culture>& culture) {
  InfixNotationParser parser(culture);
  return parser.Parse(notation);
}

std::vector<double> MathematicalCalculator::ProcessTokens(const std::vector<MathToken>& tokens) {
  std::vector<double> stack;
  for (const MathToken& token : tokens) ProcessToken(token, stack);
  return stack;
}

void MathematicalCalculator::ProcessToken(const MathToken& token, std::vector<double>& stack) {
  if (token.kind == MathToken::Kind::Constant) {
    stack.push_back(token.value);
    return;
  }
  const double a = Pop(stack);
  switch (token.operation) {
    case OperationType::Percentage:
      stack.push_back(a / 100);
      return;
    case OperationType::Negation:
      stack.push_back(-a);
      return;
    default:
      break;
  }
  const double b = Pop(stack);
  switch (token.operation) {
    case OperationType::Addition:
      stack.push_back(b + a);
      return;
    case OperationType::Subtraction:
      stack.push_back(b - a);
      return;
    case OperationType::Multiplication:
      stack.push_back(b * a);
      return;
    case OperationType::Division:
      stack.push_back(Divide(b, a));
      return;
    default:
      stack.push_back(Power(b, a));
      return;
  }
}

}  // namespace qw
