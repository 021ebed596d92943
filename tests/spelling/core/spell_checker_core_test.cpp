/*
 * Exercises small value types of the spell checker core: the auto-correct word info and word
 * range, which convert into each other, and the popup menu item set, which is stored as one byte.
 * The conversion from a range needs a text controller, so a minimal one over a plain string is
 * defined first.
 */
#include "spelling/core/spell_checker_core.h"

#include <gtest/gtest.h>

#include "spelling/core/spell_checker_position.h"

namespace qw {
namespace {

// A controller over a plain string; word finding is not needed here.
class IntegerTextController final : public SpellCheckCustomSimpleTextController {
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

TEST(SpellCheckerAutoCorrectWordInfo, RangeRoundTripsThroughWordInfo) {
  IntegerTextController controller(u"teh cat");
  SpellCheckerAutoCorrectWordRange range{u"the", 0, 3, 4};
  // The range's last value, 4, comes out as cursor_log_position; converting back must lose
  // nothing.
  SpellCheckerAutoCorrectWordInfo info(range, controller);
  EXPECT_EQ(info.word, u"the");
  EXPECT_EQ(info.cursor_log_position, 4);
  SpellCheckerAutoCorrectWordRange back;
  info.ToWordRange(back);
  EXPECT_EQ(back, range);
}

TEST(SpellCheckerAutoCorrectWordInfo, ResetKeepsTheRule) {
  struct Rule final : ISpellCheckerAutoCorrectCustomRule {
    void AfterCorrect() override {}
    void Undo() override {}
  };
  SpellCheckerAutoCorrectWordInfo info;
  info.rule = std::make_shared<Rule>();
  info.word = u"x";
  info.last_key = u' ';
  info.word_position_start = SpellCheckerIntegerPosition::Make(2);
  // Clears the word, the last key and the start position, but the rule object stays attached.
  info.Reset();
  EXPECT_TRUE(info.word.empty());
  EXPECT_EQ(info.last_key, 0);
  EXPECT_EQ(info.word_position_start, nullptr);
  EXPECT_NE(info.rule, nullptr);
}

TEST(SpellCheckerAutoCorrectWordRange, ReplacementComparesCaseSensitively) {
  SpellCheckerAutoCorrectWordRange a{u"The", 1, 2, 3};
  SpellCheckerAutoCorrectWordRange b{u"the", 1, 2, 3};
  EXPECT_NE(a, b);
  // With the capital T in both, the ranges are equal, so the letter's case alone made them differ
  // above.
  b.replacement = u"The";
  EXPECT_EQ(a, b);
  b.new_sel_start = 4;
  EXPECT_NE(a, b);
}

TEST(SpellCheckerPopupMenuItems, StoredAsOneByteWithBitPerMember) {
  SpellCheckerPopupMenuItems all = PopupMenuItemsFromByte(kDefaultSpellCheckerPopupMenuItems);
  // Seven members take bits 0 to 6, so the full set is 127; Suggestions is bit 5 (32) and Ignore
  // is bit 6 (64).
  EXPECT_EQ(all.Count(), 7u);
  EXPECT_EQ(PopupMenuItemsToByte({SpellCheckerPopupMenuItem::Suggestions}), 32);
  EXPECT_EQ(PopupMenuItemsToByte({SpellCheckerPopupMenuItem::Ignore}), 64);
  EXPECT_EQ(PopupMenuItemsToByte(all), 127);
  // Bit 7 has no member and is dropped: 0x81 leaves bit 0, AddToDictionary.
  EXPECT_EQ(PopupMenuItemsFromByte(0x80 | 1),
            SpellCheckerPopupMenuItems{SpellCheckerPopupMenuItem::AddToDictionary});
}

}  // namespace
}  // namespace qw
