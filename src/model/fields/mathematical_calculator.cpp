/*
 * Works out an arithmetic formula in two passes. Parse feeds the text one character at a time to
 * the current state object; operands go straight to the token list, while operators wait on a
 * stack until a weaker one, a closing bracket or the end releases them. The finished postfix list
 * then runs on a stack of doubles, each operation replacing its operands with its result. The
 * states share no data of their own: they talk through the parser, which holds the tokens, the
 * stacks and the current state. Bad characters and brackets fail in the first pass, missing
 * operands only in the second.
 */
#include "model/fields/mathematical_calculator.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string_view>
#include <utility>

#include "base/culture.h"
#include "base/exception.h"
#include "base/format.h"
#include "model/core/value.h"
#include "model/fields/field_formatter.h"

namespace qw {
namespace {

// Asked of every character of a formula: a switch, not a search of a string.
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

// Takes the decimal digits of any script, not just 0 to 9.
bool IsDigit(char16_t c) { return u_charType(c) == U_DECIMAL_DIGIT_NUMBER; }

// Deliberately wider than the six real operators: "=" or "(" after an operand passes here and is
// refused later by the operator state. The soft hyphen needs its own test because Unicode files it
// under format characters, outside the mask.
bool IsOperatorChar(char16_t c) {
  if (c == u'\u00AD') return true;
  constexpr uint32_t kSymbols =
      U_MASK(U_CURRENCY_SYMBOL) | U_MASK(U_MODIFIER_SYMBOL) | U_MASK(U_MATH_SYMBOL) |
      U_MASK(U_OTHER_SYMBOL) | U_MASK(U_CONNECTOR_PUNCTUATION) | U_MASK(U_DASH_PUNCTUATION) |
      U_MASK(U_START_PUNCTUATION) | U_MASK(U_END_PUNCTUATION) | U_MASK(U_INITIAL_PUNCTUATION) |
      U_MASK(U_FINAL_PUNCTUATION) | U_MASK(U_OTHER_PUNCTUATION);
  return (U_GET_GC_MASK(c) & kSymbols) != 0;
}

// An empty stack means an operator lacks an operand: "2+" becomes the tokens 2, +, and the second
// Pop of the addition raises the error.
double Pop(std::vector<double>& stack) {
  if (stack.empty()) FieldFormatter::ThrowUnexpectedEndOfFormulaError();
  const double value = stack.back();
  stack.pop_back();
  return value;
}

// The finiteness test matters because trunc(infinity) equals infinity, which would otherwise count
// as integral.
bool IsIntegral(double value) { return std::isfinite(value) && std::trunc(value) == value; }

// std::pow works in constant time for any exponent, so "2^2000000000" ends at once (as infinity)
// instead of multiplying two thousand million times. A negative base has a real power only for
// an integral exponent.
double Power(double base, double exponent) {
  // The order of the tests decides the zero cases: 0^0 is 1, 0^2 is 0, and 0^-1 is a division by
  // zero.
  if (exponent == 0) return 1;
  if (base == 0 && exponent > 0) return 0;
  if (base == 0) FieldFormatter::ThrowZeroDivideError();
  if (base < 0 && !IsIntegral(exponent))
    ThrowInvalidOperationException(u"Invalid floating point operation");
  return std::pow(base, exponent);
}

// The left operand comes first, so 6/3 arrives as b = 6, a = 3. The test keeps a zero divisor from
// quietly giving infinity or NaN.
double Divide(double b, double a) {
  if (a == 0) FieldFormatter::ThrowZeroDivideError();
  return b / a;
}

// ---- the states ----

using StateKind = InfixNotationParser::StateKind;

template <StateKind kKind>
class ParserState : public InfixNotationParserStateBase {
 public:
  using InfixNotationParserStateBase::InfixNotationParserStateBase;
  StateKind Kind() const final { return kKind; }
};

// The beginning of the formula or of a bracket. A minus is left unconsumed for the operand state,
// which turns it into a negation.
class StartInfixNotationParserState final : public ParserState<StateKind::Start> {
 public:
  using ParserState::ParserState;
  bool ProcessChar(std::u16string_view notation, size_t index) override {
    const char16_t c = notation[index];
    if (IsWhiteSpace(c)) return true;
    if (c != u'-') return EnterOperand(c);
    Parser().ChangeState(StateKind::Operand);
    return false;
  }
};

// Collects the characters of one number. In "12+3" the "+" ends the 12 and is then offered to the
// next state.
class ConstantInfixNotationParserState final : public ParserState<StateKind::Constant> {
 public:
  using ParserState::ParserState;
  void Enter() override { number_.clear(); }
  bool ProcessChar(std::u16string_view notation, size_t index) override {
    const char16_t c = notation[index];
    if (!IsDigit(c) && !IsSeparator(c)) {
      FinishConstant();
      Parser().ChangeState(StateKind::AfterOperand);
      return false;
    }
    number_.push_back(c);
    // No further character will come to end a number that closes the formula, so it is emitted
    // here; without this "2+3" would lose its 3.
    if (index + 1 == notation.size()) FinishConstant();
    return true;
  }

 private:
  void FinishConstant() {
    Parser().AddToken(std::make_shared<Constant>(ValueToDouble(Value(number_), Culture())));
  }

  std::u16string number_;
};

// Derives from the plain base, not from ParserState, whose final Kind would stop the percentage
// state below from overriding it. A digit here means two numbers in a row, so "2 3" is a missing
// operator.
class AfterOperandInfixNotationParserState : public InfixNotationParserStateBase {
 public:
  using InfixNotationParserStateBase::InfixNotationParserStateBase;
  StateKind Kind() const override { return StateKind::AfterOperand; }
  bool ProcessChar(std::u16string_view notation, size_t index) override {
    const char16_t c = notation[index];
    if (IsWhiteSpace(c)) return true;
    if (IsDigit(c)) FieldFormatter::ThrowMissingOperatorError();
    Parser().ChangeState(c == u')' ? StateKind::CloseBracket : StateKind::WaitOperator);
    return false;
  }
};

// After "%" a second "%" is refused.
class AfterPercentageInfixNotationParserState final : public AfterOperandInfixNotationParserState {
 public:
  using AfterOperandInfixNotationParserState::AfterOperandInfixNotationParserState;
  StateKind Kind() const override { return StateKind::AfterPercentage; }
  bool ProcessChar(std::u16string_view notation, size_t index) override {
    // White space leaves this state in place, so "5% %" is refused just like "5%%".
    if (notation[index] == u'%') FieldFormatter::ThrowSyntaxError(u'%');
    return AfterOperandInfixNotationParserState::ProcessChar(notation, index);
  }
};

class WaitOperatorInfixNotationParserState final : public ParserState<StateKind::WaitOperator> {
 public:
  using ParserState::ParserState;
  bool ProcessChar(std::u16string_view notation, size_t index) override {
    const char16_t c = notation[index];
    if (IsWhiteSpace(c)) {
      Parser().ChangeState(StateKind::Operand);
      return true;
    }
    // Letters and the like stop here: "2x" is a syntax error at x. A closing bracket never
    // arrives, since the state before takes it.
    if (!IsOperatorChar(c)) FieldFormatter::ThrowSyntaxError(c);
    Parser().ChangeState(StateKind::Operator);
    return false;
  }
};

class OperatorInfixNotationParserState final : public ParserState<StateKind::Operator> {
 public:
  using ParserState::ParserState;
  void Enter() override { operator_.clear(); }
  bool ProcessChar(std::u16string_view notation, size_t index) override {
    const char16_t c = notation[index];
    // front() is valid because the waiting state enters this one only on an operator character,
    // which is stored before another can fail the test. The error names the start of the run:
    // "2=3" reports "=", and "2(3)" reports "(".
    if (!IsOperatorChar(c)) FieldFormatter::ThrowSyntaxError(operator_.front());
    operator_.push_back(c);
    std::shared_ptr<const IOperationBase> operation = CreateOperation(operator_);
    if (!operation) return true;
    // Read before the move below, which leaves the pointer empty.
    const bool percentage = operation->OperationType() == OperationType::Percentage;
    Parser().PushOperation(std::move(operation));
    // A percent sign completes the operand before it, so an operator must follow; the other
    // operations still need a right operand.
    Parser().ChangeState(percentage ? StateKind::AfterPercentage : StateKind::Operand);
    return true;
  }

 private:
  // Only single characters name an operation; "<" and "=" never do.
  // The operations hold no state, so one of each serves every formula.
  static std::shared_ptr<const IOperationBase> CreateOperation(std::u16string_view text) {
    static const std::pair<char16_t, std::shared_ptr<const IOperationBase>> kOperations[] = {
        {u'+', std::make_shared<AdditionOperation>()},
        {u'-', std::make_shared<SubtractionOperation>()},
        {u'*', std::make_shared<MultiplicationOperation>()},
        {u'/', std::make_shared<DivisionOperation>()},
        {u'^', std::make_shared<PowerOperation>()},
        {u'%', std::make_shared<PercentageOperation>()}};
    if (text.size() != 1) return nullptr;
    for (const auto& [c, operation] : kOperations)
      if (c == text[0]) return operation;
    return nullptr;
  }

  std::u16string operator_;
};

class OperandInfixNotationParserState final : public ParserState<StateKind::Operand> {
 public:
  using ParserState::ParserState;
  bool ProcessChar(std::u16string_view notation, size_t index) override {
    const char16_t c = notation[index];
    if (IsWhiteSpace(c)) return true;
    // Every minus met where an operand is due is a negation, and the state stays, so signs can
    // pile up: "2--3" is 2-(-3) = 5.
    if (c == u'-') {
      static const std::shared_ptr<const IOperationBase> kNegation =
          std::make_shared<NegationOperation>();
      Parser().PushOperation(kNegation);
      return true;
    }
    return EnterOperand(c);
  }
};

class OpenBracketInfixNotationParserState final : public ParserState<StateKind::OpenBracket> {
 public:
  using ParserState::ParserState;
  // The character needs no test, as only an opening bracket leads here. Going back to Start lets
  // the bracket begin with its own minus, while "()" fails there as a syntax error.
  bool ProcessChar(std::u16string_view, size_t) override {
    Parser().BeginSubexpression();
    Parser().ChangeState(StateKind::Start);
    return true;
  }
};

class CloseBracketInfixNotationParserState final : public ParserState<StateKind::CloseBracket> {
 public:
  using ParserState::ParserState;
  bool ProcessChar(std::u16string_view, size_t) override {
    Parser().EndSubexpression();
    // The whole bracket now counts as one finished operand, so "(2)3" lacks an operator just as "2
    // 3" does.
    Parser().ChangeState(StateKind::AfterOperand);
    return true;
  }
};

std::unique_ptr<InfixNotationParserStateBase> CreateState(StateKind kind,
                                                          InfixNotationParser& parser) {
  switch (kind) {
    case StateKind::Start:
      return std::make_unique<StartInfixNotationParserState>(parser);
    case StateKind::Constant:
      return std::make_unique<ConstantInfixNotationParserState>(parser);
    case StateKind::AfterOperand:
      return std::make_unique<AfterOperandInfixNotationParserState>(parser);
    case StateKind::AfterPercentage:
      return std::make_unique<AfterPercentageInfixNotationParserState>(parser);
    case StateKind::WaitOperator:
      return std::make_unique<WaitOperatorInfixNotationParserState>(parser);
    case StateKind::Operator:
      return std::make_unique<OperatorInfixNotationParserState>(parser);
    case StateKind::Operand:
      return std::make_unique<OperandInfixNotationParserState>(parser);
    case StateKind::OpenBracket:
      return std::make_unique<OpenBracketInfixNotationParserState>(parser);
    case StateKind::CloseBracket:
      return std::make_unique<CloseBracketInfixNotationParserState>(parser);
  }
  // Reached only by a value outside the enumeration; a new kind needs a case above and a larger
  // states_ array.
  ThrowInternalException();
}

// ---- evaluation, one routine per operation type in the enumeration's order ----

using Evaluation = void (*)(std::vector<double>& stack);

double Add(double x, double y) { return x + y; }
double Subtract(double x, double y) { return x - y; }
double Multiply(double x, double y) { return x * y; }

// The right operand is on top of the stack.
template <double (*Operation)(double, double)>
void EvaluateBinary(std::vector<double>& s) {
  // Popped in a statement of its own because C++ leaves the order of evaluating arguments open,
  // and subtraction, division and power depend on it.
  const double a = Pop(s);
  s.push_back(Operation(Pop(s), a));
}

// Indexed by OperationType without a bounds check, so a new type needs its routine at the same
// position; the last two entries are percentage and negation.
constexpr Evaluation kEvaluations[] = {
    EvaluateBinary<Add>,
    EvaluateBinary<Subtract>,
    EvaluateBinary<Multiply>,
    EvaluateBinary<Divide>,
    EvaluateBinary<Power>,
    [](std::vector<double>& s) { s.push_back(Pop(s) / 100); },
    [](std::vector<double>& s) { s.push_back(-Pop(s)); },
};

}  // namespace

std::u16string Constant::ToString() const { return Format(u"Constant: %g", value_); }

// The names too are looked up by the enumeration's value and must keep its order.
std::u16string OperationBase::ToString() const {
  static constexpr std::u16string_view kNames[] = {u"Addition", u"Subtraction", u"Multiplication",
                                                   u"Division", u"Power",       u"Percentage",
                                                   u"Negation"};
  return std::u16string(kNames[static_cast<size_t>(OperationType())]);
}

// The stack must not be empty; the callers test IsEmpty first.
std::shared_ptr<const IOperationBase> OperationStack::Pop() {
  std::shared_ptr<const IOperationBase> top = std::move(operations_.back());
  operations_.pop_back();
  return top;
}

bool InfixNotationParserStateBase::IsSeparator(char16_t c) const {
  return c == Culture().DecimalSeparator();
}

bool InfixNotationParserStateBase::EnterOperand(char16_t c) {
  if (IsDigit(c) || IsSeparator(c)) {
    parser_.ChangeState(StateKind::Constant);
  } else if (c == u'(') {
    parser_.ChangeState(StateKind::OpenBracket);
  } else {
    FieldFormatter::ThrowSyntaxError(c);
  }
  // The caller passes this false on, so the same character is offered to the state just chosen.
  return false;
}

InfixNotationParser::InfixNotationParser(std::shared_ptr<const qw::Culture> culture)
    : culture_(std::move(culture)) {
  ChangeState(StateKind::Start);
}

// Defined here because the parser class in the header sees the state type only as a forward
// declaration, and unique_ptr needs the complete type to delete it.
InfixNotationParser::~InfixNotationParser() = default;

MathTokens InfixNotationParser::Parse(std::u16string_view notation) {
  BeginParse();
  try {
    ProcessNotation(notation);
  } catch (const Exception&) {
    parsing_error_ = true;
    // A formula whose brackets all close but nest beyond the cap gets its own message; one left
    // open says so, as an open bracket outranks whatever stopped the parse.
    if (too_deep_ && std::ranges::count(notation, u'(') <= std::ranges::count(notation, u')')) {
      // Thrown directly rather than through EndParse, which would find the levels still open and
      // report an unexpected end instead.
      BeginParse();
      FieldFormatter::ThrowFormulaNestedTooDeeplyError();
    }
    // Raises its own error if a bracket is open, so "(2+x" reports an unexpected end; otherwise it
    // returns and the original error goes on, as for "2+x".
    EndParse();
    throw;
  }
  return EndParse();
}

void InfixNotationParser::BeginParse() {
  parsing_error_ = false;
  too_deep_ = false;
  ChangeState(StateKind::Start);
  tokens_.clear();
  current_expression_ = {};
  outer_expressions_.clear();
}

// A state that does not consume its character must change the state or throw, or this loop would
// never advance.
void InfixNotationParser::ProcessNotation(std::u16string_view notation) {
  size_t index = 0;
  while (index < notation.size()) {
    if (state_->ProcessChar(notation, index)) ++index;
  }
}

// The open-bracket check is taken before the stacks are cleared, and the clearing comes before the
// throw, so the parser is left empty either way.
MathTokens InfixNotationParser::EndParse() {
  FlushOperations();
  const bool unclosed = !outer_expressions_.empty();
  current_expression_ = {};
  outer_expressions_.clear();
  MathTokens result = std::exchange(tokens_, {});
  if (unclosed) FieldFormatter::ThrowUnexpectedEndOfFormulaError();
  if (parsing_error_) return {};
  return result;
}

void InfixNotationParser::ChangeState(StateKind kind) {
  std::unique_ptr<InfixNotationParserStateBase>& state = states_[static_cast<size_t>(kind)];
  if (!state) state = CreateState(kind, *this);
  state->Enter();
  state_ = state.get();
}

// Releases the waiting operations that must run first. In "2*3+4" the "+" sends out "*", giving 2
// 3 * 4 +; in "2+3*4" the "+" stays, giving 2 3 4 * +.
void InfixNotationParser::PushOperation(std::shared_ptr<const IOperationBase> operation) {
  while (!current_expression_.IsEmpty() && ShouldPopOperation(*operation))
    AddToken(current_expression_.Pop());
  current_expression_.Push(std::move(operation));
}

bool InfixNotationParser::ShouldPopOperation(const IOperationBase& operation) const {
  const OperationPriority top = PeekOperation().Priority();
  // Equal priority runs left to right for left association, so 10-4-3 is 3, and right to left
  // otherwise, so 2^3^2 is 2^9 = 512. It also keeps a negation from releasing anything: in "2^-2"
  // the power waits for the negated 2.
  if (operation.Association() == Association::Right) return top > operation.Priority();
  return top >= operation.Priority();
}

void InfixNotationParser::FlushOperations() {
  while (!current_expression_.IsEmpty()) AddToken(current_expression_.Pop());
}

void InfixNotationParser::BeginSubexpression() {
  // The 256th open bracket finds 255 levels and passes; the 257th is refused.
  if (std::cmp_greater_equal(outer_expressions_.size(), kMaxBracketDepth)) {
    too_deep_ = true;
    FieldFormatter::ThrowFormulaNestedTooDeeplyError();
  }
  // Setting the outer operations aside shields them from the inner ones: in "2*(3+4)" the "+"
  // would otherwise release the "*" and give 10, not 14.
  outer_expressions_.push_back(std::exchange(current_expression_, {}));
}

void InfixNotationParser::EndSubexpression() {
  // The inner operations must go out before the outer stack replaces them. A bracket that was
  // never opened, as in "2)", finds no outer level and raises.
  FlushOperations();
  if (outer_expressions_.empty()) FieldFormatter::ThrowUnexpectedEndOfFormulaError();
  current_expression_ = std::move(outer_expressions_.back());
  outer_expressions_.pop_back();
}

double MathematicalCalculator::Calculate(std::u16string_view notation,
                                         const std::shared_ptr<const qw::Culture>& culture) {
  const std::vector<double> numbers = ProcessTokens(ParseInfixNotation(notation, culture));
  // The start value is 0.0 because accumulate sums in its type; a plain 0 would cut each step to
  // an integer.
  return std::accumulate(numbers.begin(), numbers.end(), 0.0);
}

MathTokens MathematicalCalculator::ParseInfixNotation(
    std::u16string_view notation, const std::shared_ptr<const qw::Culture>& culture) {
  InfixNotationParser parser(culture);
  return parser.Parse(notation);
}

std::vector<double> MathematicalCalculator::ProcessTokens(const MathTokens& tokens) {
  std::vector<double> stack;
  for (const std::shared_ptr<const IMathToken>& token : tokens) ProcessToken(*token, stack);
  return stack;
}

void MathematicalCalculator::ProcessToken(const IMathToken& token, std::vector<double>& stack) {
  // The kind is what makes the unchecked casts below valid.
  if (token.GetTokenKind() == MathTokenKind::Constant) {
    stack.push_back(static_cast<const Constant&>(token).Value());
    return;
  }
  const auto type = static_cast<const IOperationBase&>(token).OperationType();
  kEvaluations[static_cast<size_t>(type)](stack);
}

}  // namespace qw
