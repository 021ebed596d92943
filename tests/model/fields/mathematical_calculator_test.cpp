/*
 * Formulas given as text are evaluated under a culture and compared with a value, an error message
 * or an exception type. Calc covers the whole path, from parsing the infix text into postfix
 * tokens to computing the result, and ErrorOf wraps it to expose the message. Other tests stop
 * halfway, checking the token order or reusing one parser for several formulas. The last test
 * compares results with an external calculator and is skipped if that cannot be run.
 */
#include "model/fields/mathematical_calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/culture.h"
#include "base/exception.h"
#include "base/utf.h"
#include "model/core/value.h"

namespace qw {
namespace {

double Calc(std::u16string_view formula, std::string_view tag = "en-US") {
  MathematicalCalculator calculator;
  return calculator.Calculate(formula, Culture::Create(tag));
}

// Only ArgumentException is turned into text; an exception of an unrelated type passes through and
// fails the test. The fallback text makes a formula that is wrongly accepted show up as a
// mismatch.
std::u16string ErrorOf(std::u16string_view formula, std::string_view tag = "en-US") {
  try {
    Calc(formula, tag);
  } catch (const ArgumentException& e) {
    return e.Message();
  }
  return u"(no error)";
}

struct ValueCase {
  std::u16string formula;
  double expected;
};

class FormulaValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(FormulaValueTest, GivesValue) {
  EXPECT_DOUBLE_EQ(Calc(GetParam().formula), GetParam().expected);
}

// The cases pin down precedence and grouping. Powers group from the right, so 2^3^2 is 2^9 = 512,
// while 8-3-2 groups from the left and gives 3. A sign binds tighter than a power, so -2^2 is
// (-2)^2 = 4. A percent sign applies to the operand before it, so 50%+1 is 1.5. A formula of
// blanks alone gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormulaValueTest,
    ::testing::Values(ValueCase{u"2+3*4", 14}, ValueCase{u"(2+3)*4", 20}, ValueCase{u"2^3^2", 512},
                      ValueCase{u"8-3-2", 3}, ValueCase{u"8/4/2", 1}, ValueCase{u"-2^2", 4},
                      ValueCase{u"2^-1", 0.5}, ValueCase{u"--2", 2}, ValueCase{u"3 - -2", 5},
                      ValueCase{u"-(2+3)", -5}, ValueCase{u"50%", 0.5}, ValueCase{u"200*10%", 20},
                      ValueCase{u"50%+1", 1.5}, ValueCase{u"", 0}, ValueCase{u" \t\u2003", 0},
                      ValueCase{u"((((1))))+.5", 1.5}, ValueCase{u"(-2)^3", -8},
                      ValueCase{u"2^0.5^2", 1.189207115002721}, ValueCase{u"0^0", 1},
                      ValueCase{u"7 ", 7}, ValueCase{u"7/2", 3.5}, ValueCase{u"2*-3", -6},
                      ValueCase{u"10-2^3*2", -6}, ValueCase{u"(1+1)%", 0.02}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

struct ErrorCase {
  std::u16string formula;
  std::u16string message;
};

class FormulaErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(FormulaErrorTest, RaisesMessage) {
  EXPECT_EQ(ErrorOf(GetParam().formula), GetParam().message);
}

// Syntax errors name the character that stopped the parser, and the other messages start with an
// exclamation mark. A closing bracket without a partner gives the same message as a formula that
// breaks off.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormulaErrorTest,
    ::testing::Values(
        ErrorCase{u"5%%", u"Syntax Error, %."}, ErrorCase{u"10/0", u"!Zero divide."},
        ErrorCase{u"0^-1", u"!Zero divide."}, ErrorCase{u"1+", u"!Unexpected end of formula."},
        ErrorCase{u"(1+2", u"!Unexpected end of formula."},
        ErrorCase{u"1+2)", u"!Unexpected end of formula."},
        // The open bracket outranks the missing operator.
        ErrorCase{u"(2 3", u"!Unexpected end of formula."},
        ErrorCase{u"2 3", u"!Missing operator."}, ErrorCase{u"2(3)", u"Syntax Error, (."},
        ErrorCase{u"2<3", u"Syntax Error, <."}, ErrorCase{u"x", u"Syntax Error, x."},
        ErrorCase{u"2+x", u"Syntax Error, x."}, ErrorCase{u"2 x", u"Syntax Error, x."},
        // No exponent form: the letter is no operator.
        ErrorCase{u"1e5", u"Syntax Error, e."}, ErrorCase{u"2 = 2", u"Syntax Error, =."}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(MathematicalCalculator, CommaCultureReadsCommaAsDecimalSeparator) {
  EXPECT_DOUBLE_EQ(Calc(u"1,5*2", "cs-CZ"), 3);
  // The point is not a separator in this culture. The message names it and then adds its own full
  // stop, hence the two dots.
  EXPECT_EQ(ErrorOf(u"1.5", "cs-CZ"), u"Syntax Error, ..");
}

TEST(MathematicalCalculator, NumberWithTwoSeparatorsIsAConversionError) {
  // The digits and both points are read as one number, so the failure comes from converting it and
  // not from the syntax.
  EXPECT_THROW(Calc(u"1.2.3"), ConvertError);
}

TEST(MathematicalCalculator, NegativeBaseWithFractionalExponentFails) {
  // The sign belongs to the base, so this asks for the square root of -8, which has no real value.
  // A whole exponent is fine, as (-2)^3 above shows.
  EXPECT_THROW(Calc(u"-8^0.5"), InvalidOperation);
}

TEST(MathematicalCalculator, HugeIntegralPowerEndsAtOnce) {
  // The result overflows to infinity and the next one underflows to 0; neither is treated as an
  // error.
  EXPECT_EQ(Calc(u"2^2000000000"), HUGE_VAL);
  EXPECT_EQ(Calc(u"0.5^2000000000"), 0);
}

TEST(MathematicalCalculator, DeepNestingIsRefusedWithoutExhaustingTheStack) {
  // The limit itself is still accepted; one bracket more is refused.
  const int32_t depth = InfixNotationParser::kMaxBracketDepth;
  const std::u16string allowed = std::u16string(depth, u'(') + u"1" + std::u16string(depth, u')');
  EXPECT_EQ(Calc(allowed), 1);
  // Well formed but deeper than the parser takes: a message of its own.
  for (const int32_t deeper : {depth + 1, 10000})
    EXPECT_EQ(ErrorOf(std::u16string(deeper, u'(') + u"1" + std::u16string(deeper, u')')),
              u"!Formula nested too deeply.")
        << deeper;
  // An open bracket at the end outranks the refusal of the deeper level.
  EXPECT_EQ(ErrorOf(std::u16string(100000, u'(') + u"1"), u"!Unexpected end of formula.");
  EXPECT_EQ(ErrorOf(std::u16string(100000, u'-') + u"1)"), u"!Unexpected end of formula.");
  // Signs do not count towards the bracket limit. An even number of negations cancels out, which
  // leaves 1.
  EXPECT_EQ(Calc(std::u16string(100000, u'-') + u"1"), 1);
}

TEST(MathematicalCalculator, PostfixOrderFollowsPrecedence) {
  // Read from the left, 3^2 gives 9, then 2^9 gives 512. The second minus becomes a negation of 1,
  // and the subtraction comes last: 512 - (-1).
  const std::vector<std::u16string> expected = {u"Constant: 2", u"Constant: 3", u"Constant: 2",
                                                u"Power",       u"Power",       u"Constant: 1",
                                                u"Negation",    u"Subtraction"};
  std::vector<std::u16string> tokens;
  for (const auto& token :
       MathematicalCalculator::ParseInfixNotation(u"2^3^2 - -1", Culture::Create("en-US")))
    tokens.push_back(token->ToString());
  EXPECT_EQ(tokens, expected);
}

// A parser serves formula after formula: each starts afresh, whatever stopped the one before.
TEST(MathematicalCalculator, ParserStartsEveryFormulaAfresh) {
  InfixNotationParser parser(Culture::Create("en-US"));
  EXPECT_EQ(parser.State().Kind(), InfixNotationParser::StateKind::Start);
  // This formula stops inside an open bracket with an operator waiting, and the next one stops at
  // a missing operator. If anything were left over from either, the last parse would return more
  // than one token.
  EXPECT_THROW(static_cast<void>(parser.Parse(u"12+(3")), ArgumentException);
  EXPECT_THROW(static_cast<void>(parser.Parse(u"4 5")), ArgumentException);
  const MathTokens tokens = parser.Parse(u"5");
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0]->ToString(), u"Constant: 5");
}

// bc is an independent calculator with the same precedence rules for these operators.
TEST(MathematicalCalculator, AgreesWithBc) {
  const std::vector<std::string> formulas = {"2^3^2",   "8-3-2", "2+3*4", "(2+3)*4/8",
                                             "7-2*3^2", "-2^2",  "2^-1"};
  for (const std::string& formula : formulas) {
    // The single quotes keep the shell from interpreting the brackets and the asterisk. The -l
    // option makes bc keep decimals, without which (2+3)*4/8 would give 2 instead of 2.5.
    const std::string command = "echo '" + formula + "' | bc -l 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[64] = {};
    const bool read = fgets(buffer, sizeof buffer, pipe) != nullptr;
    // The pipe is closed first, so that happens even when nothing was read. The status is that of
    // bc, the last command of the pipeline, and is not zero if the shell cannot find it.
    if (pclose(pipe) != 0 || !read) GTEST_SKIP() << "bc is not installed";
    EXPECT_DOUBLE_EQ(Calc(Utf8ToUtf16(formula)), std::stod(buffer)) << formula;
  }
}

}  // namespace
}  // namespace qw
