/*
 * Covers integer positions in a text, the error record that carries a word with its two positions,
 * and the simple text controller that cuts words out of a string by position. Positions are
 * shared, immutable values: arithmetic returns new objects, comparison goes by value, and a null
 * pointer counts as a position before the others. The controller tests feed it inverted, negative
 * and too large positions, which must be clipped or give an empty word.
 */
#include "spelling/core/spell_checker_position.h"

#include <gtest/gtest.h>

namespace qw {
namespace {

using Base = SpellCheckerPositionBase;

SpellCheckerPositionPtr P(int32_t value) { return SpellCheckerIntegerPosition::Make(value); }

// Reaches the methods that the interface pointer does not offer; the reference cast throws
// std::bad_cast if the object is of another kind.
const Base& AsBase(const SpellCheckerPositionPtr& p) { return dynamic_cast<const Base&>(*p); }

TEST(SpellCheckerPosition, NoneIsBeforeEveryPosition) {
  EXPECT_EQ(Base::Compare(nullptr, nullptr), 0);
  EXPECT_TRUE(Base::IsLess(nullptr, P(3).get()));
  // None sorts below negative positions too, so it is not the same as zero.
  EXPECT_TRUE(Base::IsGreater(P(-5).get(), nullptr));
  EXPECT_TRUE(Base::IsLessOrEqual(nullptr, nullptr));
  EXPECT_TRUE(Base::IsGreaterOrEqual(P(2).get(), P(2).get()));
  EXPECT_FALSE(Base::IsGreater(P(2).get(), P(2).get()));
}

TEST(SpellCheckerPosition, ArithmeticMakesNewPositions) {
  SpellCheckerPositionPtr five = P(5);
  EXPECT_TRUE(AsBase(five->Subtract(*P(5))).IsZero());
  EXPECT_TRUE(AsBase(P(-1)).IsNegative());
  EXPECT_TRUE(AsBase(P(1)).IsPositive());
  EXPECT_EQ(five->Add(*P(3))->ToInteger(), 8);
  EXPECT_EQ(five->MoveForward()->ToInteger(), 6);
  EXPECT_EQ(five->MoveBackward()->ToInteger(), 4);
  EXPECT_EQ(five->ToInteger(), 5);  // unchanged by the operations above
  EXPECT_EQ(AsBase(five).Clone()->ToInteger(), 5);
}

TEST(SpellCheckerPosition, ExtremeValuesNeitherOverflowNorFlipTheOrder) {
  // Comparing by 32-bit subtraction would fail here: INT32_MIN - INT32_MAX wraps to 1, which would
  // put the smallest value last.
  EXPECT_LT(P(INT32_MIN)->Compare(P(INT32_MAX).get()), 0);
  EXPECT_GT(P(INT32_MAX)->Compare(P(INT32_MIN).get()), 0);
  // Moving past the largest value wraps round to the smallest.
  EXPECT_EQ(P(INT32_MAX)->MoveForward()->ToInteger(), INT32_MIN);
}

TEST(SpellCheckerPosition, EqualityByValueNotIdentity) {
  SpellCheckerPositionPtr a = P(7);
  SpellCheckerPositionPtr b = P(7);
  EXPECT_TRUE(a->Equals(b.get()));
  EXPECT_TRUE(a->Equals(a.get()));
  EXPECT_FALSE(a->Equals(P(8).get()));
  // An object of an unrelated type compares unequal instead of failing.
  struct Plain final : ISpellCheckerObject {};
  Plain plain;
  EXPECT_FALSE(a->Equals(&plain));
  EXPECT_FALSE(a->Equals(nullptr));
  EXPECT_EQ(AsBase(a).GetHashCode(), 7);
}

TEST(SpellingErrorInfo, AnswersWhatItWasGiven) {
  SpellingErrorInfo info(u"teh", P(4), P(7), SpellingError::Misspelling);
  EXPECT_EQ(info.GetError(), SpellingError::Misspelling);
  EXPECT_EQ(info.GetWord(), u"teh");
  EXPECT_EQ(info.GetWordStartPosition()->ToInteger(), 4);
  EXPECT_EQ(info.GetWordEndPosition()->ToInteger(), 7);
}

// The bounds methods hand back the position they get, because the tests below use only ranges they
// pass in themselves.
class StringController final : public SpellCheckCustomSimpleTextController {
 public:
  using SpellCheckCustomSimpleTextController::SpellCheckCustomSimpleTextController;
  bool GetNextWord(SpellCheckerPositionPtr&, SpellCheckerPositionPtr&) override { return false; }
  SpellCheckerPositionPtr GetSentenceFinishPosition(const SpellCheckerPositionPtr& p) override {
    return p;
  }
  SpellCheckerPositionPtr GetSentenceStartPosition(const SpellCheckerPositionPtr& p) override {
    return p;
  }
  SpellCheckerPositionPtr GetWordFinishPosition(const SpellCheckerPositionPtr& p) override {
    return p;
  }
  SpellCheckerPositionPtr GetWordStartPosition(const SpellCheckerPositionPtr& p) override {
    return p;
  }
};

TEST(SpellCheckCustomSimpleTextController, GetWordTakesAHalfOpenRange) {
  StringController controller(u"abc def");
  struct Case {
    SpellCheckerPositionPtr start;
    SpellCheckerPositionPtr finish;
    std::u16string word;
  };
  // The finish is exclusive: 4 to 7 takes the characters at 4, 5 and 6, "def".
  const Case cases[] = {
      {P(4), P(7), u"def"}, {P(4), P(3), u""},        // inverted
      {P(0), P(3), u"abc"}, {nullptr, P(3), u"abc"},  // none starts at the text's start
      {P(-2), P(3), u""},                             // before the text
      {P(5), P(50), u"ef"},                           // clipped at the end
      {P(50), P(60), u""},                            // past the end
  };
  for (const Case& c : cases) {
    // -999 marks a null start in the failure message.
    EXPECT_EQ(controller.GetWord(c.start, c.finish), c.word)
        << (c.start ? c.start->ToInteger() : -999) << ".." << c.finish->ToInteger();
  }
  EXPECT_TRUE(controller.IsRangeEditable(P(0), P(1)));
  EXPECT_EQ(controller.CreatePosition(9)->ToInteger(), 9);
}

TEST(SpellCheckCustomSimpleTextController, SpellingAreaIsClampedToTheText) {
  StringController controller(u"abc def");
  // The start is stored one above the position given, so 2 becomes 3; the finish of 100 is cut to
  // the text's length, 7.
  controller.SetSpellingArea(P(2), P(100));
  EXPECT_EQ(controller.SpellingAreaStart(), 3);
  EXPECT_EQ(controller.SpellingAreaFinish(), 7);
  // Both ends lie before the text and are raised to 0.
  controller.SetSpellingArea(P(-9), P(-20));
  EXPECT_EQ(controller.SpellingAreaStart(), 0);
  EXPECT_EQ(controller.SpellingAreaFinish(), 0);
}

}  // namespace
}  // namespace qw
