/*
 * Checks how character formatting and paragraph styles applied over a range of log positions cut,
 * join and restyle the runs of a story. The fixture loads plain text into a fresh model and hands
 * modifiers to the story's Formatting(); results are read back as run texts, as property values,
 * or after Undo and Redo. Ranges are a start and a length, and the paragraph mark takes one
 * position after its text. The tests of font size factories call the modifiers directly without a
 * document, and the one on hidden field codes builds its own story.
 */
#include "model/editing/run_property_modifiers.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"
#include "model/fields/field_story.h"
#include "model/formatting/styles.h"
#include "model/story/simple_paragraph.h"
#include "model/story_formatting/piece_table_formatting.h"

namespace qw {
namespace {

// Run texts of the story's first paragraph without its mark; a bold run is marked with '*'.
std::string DumpRuns(const PieceTable& story) {
  std::string result;
  const Paragraph& paragraph = *story.Paragraphs()[0];
  // LastRunIndex is inclusive and names the run of the paragraph mark, so the strict comparison is
  // what leaves the mark out.
  for (int32_t i = paragraph.FirstRunIndex(); i < paragraph.LastRunIndex(); ++i) {
    if (!result.empty()) result += '|';
    if (story.Run(i)->FontBold()) result += '*';
    // Narrowing each UTF-16 unit to char reads back correctly for ASCII only, so texts dumped here
    // have to stay ASCII.
    for (char16_t c : story.GetRunText(i)) result += static_cast<char>(c);
  }
  return result;
}

class RangeFormattingTest : public ::testing::Test {
 protected:
  void SetText(std::u16string_view text) {
    SetDocumentPlainText(model_, text, DocumentModelChangeType::LoadNewDocument);
    // Each test starts from an empty history, so a later Count() of 2 can be read as two
    // applications of formatting.
    model_.History().Clear();
  }
  PieceTable& Story() { return *model_.MainPieceTable(); }
  void Bold(int32_t start, int32_t length) {
    RunFontBoldModifier bold(true);
    Story().Formatting().ApplyCharacterFormatting(start, length, bold);
  }

  std::unique_ptr<DocumentModel> owned_model_ = DocumentModel::Create();
  // Bound to the object owned above; members initialize in declaration order, so owned_model_ has
  // to stay declared first.
  DocumentModel& model_ = *owned_model_;
};

TEST_F(RangeFormattingTest, BoldCutsRunsAtTheRangeAndJoinsNeighboursThatMatchAgain) {
  SetText(u"abcde");
  Bold(1, 3);
  EXPECT_EQ(DumpRuns(Story()), "a|*bcd|e");
  // Position 0 turns bold, which makes "a" equal to its neighbour "bcd"; the two become one run,
  // while "e" still differs and stays apart.
  Bold(0, 1);
  EXPECT_EQ(DumpRuns(Story()), "*abcd|e");
  Story().CheckInvariants();
  EXPECT_EQ(model_.History().Count(), 2);  // one undo step per application
  model_.Undo();
  // Undo has to cut the joined run again at position 1, not just clear a flag, or "a" would stay
  // bold with the rest.
  EXPECT_EQ(DumpRuns(Story()), "a|*bcd|e");
  model_.Undo();
  EXPECT_EQ(DumpRuns(Story()), "abcde");
  model_.Redo();
  model_.Redo();
  EXPECT_EQ(DumpRuns(Story()), "*abcd|e");
  Story().CheckInvariants();
}

TEST_F(RangeFormattingTest, InvalidRangesRaiseBeforeAnythingChanges) {
  SetText(u"abcde");
  struct Case {
    int32_t start;
    int32_t length;
    const char* argument;
  };
  // The text fills positions 0 to 4 and its mark position 5, so a start of 7 lies past the end. A
  // length of zero is an error too, not an empty change.
  for (const Case& c : {Case{0, 0, "length"}, Case{1, -2, "length"},
                        Case{-1, 1, "logPositionStart"}, Case{7, 1, "logPositionStart"}}) {
    SCOPED_TRACE(c.argument);
    RunFontBoldModifier bold(true);
    try {
      Story().Formatting().ApplyCharacterFormatting(c.start, c.length, bold);
      ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
      // The message has to contain the argument's name, so renaming the parameter in the error
      // text breaks this test.
      EXPECT_NE(std::string(e.what()).find(c.argument), std::string::npos) << e.what();
    }
    EXPECT_THROW(Story().Formatting().ApplyParagraphStyle(c.start, c.length, 0), std::exception);
  }
  EXPECT_EQ(DumpRuns(Story()), "abcde");
  EXPECT_FALSE(model_.History().CanUndo());
}

// Bolds the runs it is given and fails on the second one.
class FailingBoldModifier : public RunPropertyModifierBase {
 public:
  void ModifyTextRun(RunBase& run, int32_t) override {
    AsTextRun(run).CharacterProperties().SetFontBold(true);
    // The throw comes after the write, so the second run is already bold when the error leaves and
    // has to be restored as well. The counter is not reset: one instance fails once, on its second
    // call.
    if (++calls_ == 2) throw std::runtime_error("modifier failed");
  }

 private:
  int calls_ = 0;
};

TEST_F(RangeFormattingTest, AModifierThatFailsLeavesNothingHalfApplied) {
  SetText(u"abcde\nfgh");
  FailingBoldModifier failing;
  // Positions 1 to 6 take in "bcde", the mark and "f", which is enough runs for the second call to
  // be reached after the text has been split.
  EXPECT_THROW(Story().Formatting().ApplyCharacterFormatting(1, 6, failing), std::runtime_error);
  // The split runs and the first bold run are taken back, and no undo step is left behind.
  EXPECT_EQ(DumpRuns(Story()), "abcde");
  EXPECT_FALSE(model_.History().CanUndo());
  Story().CheckInvariants();
  Bold(0, 1);  // the story still edits normally
  EXPECT_EQ(DumpRuns(Story()), "*a|bcde");
}

TEST_F(RangeFormattingTest, ParagraphStyleGoesToWholeParagraphsOnlyWhenTheRangeCoversThem) {
  SetText(u"abc\ndef");
  CharacterStyleCollection& styles = model_.CharacterStyles();
  const int32_t style = styles.Add(std::make_unique<CharacterStyle>(&model_, nullptr, u"Accent"));
  struct Case {
    int32_t start;
    int32_t length;
    bool whole;
  };
  // "abc" lies at 0 to 2, its mark at 3 and "def" from 4. So 0+3 counts as whole without the mark,
  // 2+3 counts because it runs across the mark into the next paragraph, and the mark alone, 3+1,
  // does not.
  for (const Case& c : {Case{1, 1, false}, Case{0, 2, false}, Case{0, 3, true}, Case{0, 4, true},
                        Case{2, 3, true}, Case{3, 1, false}}) {
    SCOPED_TRACE(testing::Message() << c.start << "+" << c.length);
    EXPECT_EQ(Story().Formatting().ShouldApplyStyleToParagraphs(c.start, c.length), c.whole);
  }
  // Styling position 1 alone cuts the paragraph into the runs "a", "b", "c" and the mark, numbered
  // 0 to 3.
  Story().Formatting().ApplyParagraphStyle(1, 1, style);
  EXPECT_EQ(Story().Run(0)->CharacterStyleIndex(), 0);
  EXPECT_EQ(Story().Run(1)->CharacterStyleIndex(), style);  // "b" alone
  EXPECT_EQ(Story().Run(3)->CharacterStyleIndex(), 0);      // the mark
  model_.Undo();
  Story().Formatting().ApplyParagraphStyle(0, 3, style);
  const Paragraph& first = *Story().Paragraphs()[0];
  // This loop includes LastRunIndex: when the whole paragraph is styled its mark takes the style
  // too, although the range 0+3 ends before it.
  for (int32_t i = first.FirstRunIndex(); i <= first.LastRunIndex(); ++i)
    EXPECT_EQ(Story().Run(i)->CharacterStyleIndex(), style) << i;
  EXPECT_EQ(Story().Run(Story().Paragraphs()[1]->FirstRunIndex())->CharacterStyleIndex(), 0);
}

TEST_F(RangeFormattingTest, ReadBackGivesTheFirstRunsValueAndWhetherAllAgree) {
  SetText(u"abcde");
  Bold(1, 3);
  RunFontBoldModifier bold(true);
  const auto one = bold.ObtainRunsPropertyValue(Story(), 2, 1);
  EXPECT_TRUE(one.is_uniform);
  EXPECT_TRUE(one.value);
  // The range meets the plain "a" before the bold "bc", so the value reported is that of "a".
  const auto mixed = bold.ObtainRunsPropertyValue(Story(), 0, 3);
  EXPECT_FALSE(mixed.is_uniform);
  EXPECT_FALSE(mixed.value);
}

TEST_F(RangeFormattingTest, MergedPropertiesSkipSeparatorsAndClearFlagsWhereRunsDiffer) {
  SetText(u"abcd");
  Bold(0, 4);
  model_.BeginUpdate();
  // Position 2 splits the text into "ab", the separator and "cd". The separator is then run 1 and
  // "cd" run 2, and the story is one position longer, which is why the ranges below have length 5.
  Story().InsertSeparatorTextRunCore(0, 2);
  model_.EndUpdate();
  const int32_t separator = 1;
  ASSERT_NE(dynamic_cast<SeparatorTextRun*>(Story().Run(separator)), nullptr);
  // The separator now disagrees with the bold runs around it; if it took part in the merge,
  // UseFontBold would be cleared.
  Story().Run(separator)->CharacterProperties().SetFontBold(false);
  // The braces matter: with MergedCharacterProperties() this line would declare a function instead
  // of an object.
  FontPropertiesModifier properties(MergedCharacterProperties{});
  const MergedCharacterProperties merged = properties.ObtainMergedRunsPropertyValue(Story(), 0, 5);
  EXPECT_TRUE(merged.Options().GetValue(UsedCharacterFormattingOption::UseFontBold));
  EXPECT_TRUE(merged.Info().font_bold);
  EXPECT_TRUE(merged.Options().GetValue(UsedCharacterFormattingOption::UseFontName));

  // A run that is not bold clears the flag; the values that agree keep theirs.
  Story().Run(2)->CharacterProperties().SetFontBold(false);
  const MergedCharacterProperties mixed = properties.ObtainMergedRunsPropertyValue(Story(), 0, 5);
  EXPECT_FALSE(mixed.Options().GetValue(UsedCharacterFormattingOption::UseFontBold));
  EXPECT_TRUE(mixed.Options().GetValue(UsedCharacterFormattingOption::UseDoubleFontSize));
}

TEST_F(RangeFormattingTest, PropertiesThatOnlySetBackColorChangeNothing) {
  SetText(u"abc");
  CharacterFormattingInfo info;
  info.back_color = 0xFF00FF00;
  info.font_bold = true;
  CharacterFormattingOptions options;
  options.SetValue(UsedCharacterFormattingOption::UseBackColor, true);
  // The options decide which values of info count. Bold is set in info but not in use, and the
  // back colour is in use but is not among what this modifier writes, so neither reaches the run.
  FontPropertiesModifier properties(MergedCharacterProperties(info, options));
  Story().Formatting().ApplyCharacterFormatting(0, 3, properties);
  EXPECT_FALSE(Story().Run(0)->CharacterProperties().Uses(character_value::kBackColor));
  EXPECT_FALSE(Story().Run(0)->FontBold());
  EXPECT_NE(Story().Run(0)->BackColor(), 0xFF00FF00u);
  // With bold in use, bold is written.
  options.SetValue(UsedCharacterFormattingOption::UseFontBold, true);
  FontPropertiesModifier bold(MergedCharacterProperties(info, options));
  Story().Formatting().ApplyCharacterFormatting(0, 3, bold);
  EXPECT_TRUE(Story().Run(0)->FontBold());
}

TEST(RunFontSizeModifierTest, SizesAreKeptInHalfPointsBetweenOneAnd1638) {
  struct Case {
    float requested;
    float stored;
  };
  // Sizes are rounded to half points: 10.3 doubles to 20.6 and becomes 21, so 10.5; 10.25 doubles
  // to 20.5, a tie that goes down to 20, so 10. Zero and negative sizes are raised to 1 instead of
  // being refused.
  for (const Case& c : {Case{0, 1}, Case{-4, 1}, Case{2000, 1638}, Case{10.3f, 10.5f},
                        Case{10.25f, 10}, Case{11, 11}}) {
    EXPECT_EQ(CreateRunFontSizePropertyModifier(c.requested)->NewValue(), c.stored) << c.requested;
  }
}

TEST(RunFontSizeModifierTest, SteppersFollowTheLadderAndItsTens) {
  const PredefinedFontSizeCollection ladder;
  auto increase = CreateRunIncreaseFontSizeModifier(ladder);
  auto decrease = CreateRunDecreaseFontSizeModifier(ladder);
  auto increment = CreateRunIncrementFontSizeModifier();
  auto decrement = CreateRunDecrementFontSizeModifier();
  struct Case {
    const RunFontSizeStepModifier* modifier;
    float from;
    float to;
  };
  // A size between two steps goes to the nearest one in the direction asked: 75 falls to 72 and
  // 10.5 rises to 11. Above 72 the steps are tens, so 85 falls to 80 and 80 falls back to 72.
  // Increment and decrement move by half a point and stay put at 1638 and 1.
  const Case cases[] = {
      {increase.get(), 11, 12},    {increase.get(), 12, 14}, {increase.get(), 28, 36},
      {increase.get(), 72, 80},    {increase.get(), 80, 90}, {increase.get(), 7, 8},
      {increase.get(), 10.5, 11},  {decrease.get(), 14, 12}, {decrease.get(), 8, 7},
      {decrease.get(), 75, 72},    {decrease.get(), 80, 72}, {decrease.get(), 85, 80},
      {decrease.get(), 90, 80},    {decrease.get(), 95, 90}, {increment.get(), 1638, 1638},
      {increment.get(), 10.5, 11}, {decrement.get(), 1, 1},  {decrement.get(), 12, 11.5},
  };
  for (const Case& c : cases) {
    // The step works on whole half points; 10.5 becomes 21 exactly, so the cast loses nothing.
    const auto from = static_cast<int32_t>(c.from * 2);
    EXPECT_EQ(c.modifier->StepDoubleFontSize(from), static_cast<int32_t>(c.to * 2))
        << c.from << " -> " << c.to;
  }
}

TEST_F(RangeFormattingTest, IncreaseStepsEachRunFromItsOwnSize) {
  SetText(u"abcd");
  RunFontSizePropertyModifier size72(72);
  Story().Formatting().ApplyCharacterFormatting(2, 2, size72);
  PredefinedFontSizeCollection ladder;
  RunIncreaseFontSizeModifier increase(ladder);
  // One application spans two runs of different size, and each is stepped from its own value, so
  // they do not end up equal.
  Story().Formatting().ApplyCharacterFormatting(0, 4, increase);
  EXPECT_EQ(Story().Run(0)->DoubleFontSize(), 24);   // 11 -> 12
  EXPECT_EQ(Story().Run(1)->DoubleFontSize(), 160);  // 72 -> 80
  InputPosition position(&Story());
  position.CharacterFormatting().SetDoubleFontSize(144);
  // The same modifier also works on an input position, where 144 half points, or 72, step to 160
  // just as in the run.
  increase.ModifyInputPosition(position);
  EXPECT_EQ(position.MergedCharacterFormatting().double_font_size, 160);
}

TEST(RunChangeCaseModifierTest, HiddenFieldCodesKeepTheirCase) {
  testing_support::FieldStory story(u"ab{page|cd}ef");
  PieceTable& main = story.Story();
  auto upper = CreateRunMakeUpperCaseModifier();
  // The range covers the field's code and its result; "cd" is changed with the text around it
  // while "page" is passed over.
  main.Formatting().ApplyCharacterFormatting(0, main.DocumentEndLogPosition(), *upper);
  EXPECT_EQ(main.GetPlainText(0, main.DocumentEndLogPosition()), u"AB\u0013page\u0015CDEF");
  story.Model().Undo();
  EXPECT_EQ(main.GetPlainText(0, main.DocumentEndLogPosition()), u"ab\u0013page\u0015cdef");
}

TEST_F(RangeFormattingTest, ChangeCaseDropsTheRunsOwnAllCaps) {
  SetText(u"abc");
  Story().Run(0)->CharacterProperties().SetAllCaps(true);
  auto lower = CreateRunMakeLowerCaseModifier();
  // All caps would show capitals whatever letters the text holds, so the new case could not be
  // seen if the run kept it. The modifier drops the run's own use of the value, not merely its
  // setting.
  Story().Formatting().ApplyCharacterFormatting(0, 3, *lower);
  EXPECT_FALSE(Story().Run(0)->CharacterProperties().Uses(character_value::kAllCaps));
  EXPECT_FALSE(Story().Run(0)->AllCaps());
}

}  // namespace
}  // namespace qw
