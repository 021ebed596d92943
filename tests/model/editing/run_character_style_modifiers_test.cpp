/*
 * Runs character style modifiers over the text of a small document and checks the three things
 * they touch together: the run's style index, the formatting the run defines itself, and the undo
 * history. Every test starts from the same run, whose own italic contradicts its style. A single
 * undo must bring back both the style and the run's own formatting.
 */
#include "model/story_formatting/run_character_style_modifiers.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"
#include "model/formatting/styles.h"
#include "model/story/text_runs.h"

namespace qw {
namespace {

// "abc" in one run; style "Accent" (bold, italic) and style "Plain" (italic only).
class RunCharacterStyleModifiersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDocumentPlainText(model_, u"abc", DocumentModelChangeType::LoadNewDocument);
    CharacterStyleCollection& styles = model_.CharacterStyles();
    accent_ = styles.Add(std::make_unique<CharacterStyle>(&model_, nullptr, u"Accent"));
    styles.GetItem(accent_)->CharacterProperties().SetFontBold(true);
    styles.GetItem(accent_)->CharacterProperties().SetFontItalic(true);
    plain_ = styles.Add(std::make_unique<CharacterStyle>(&model_, nullptr, u"Plain"));
    // Setting italic to false still makes Plain define it, which is not the same as leaving it
    // unset. The hyperlink test relies on this.
    styles.GetItem(plain_)->CharacterProperties().SetFontItalic(false);
    Run().SetCharacterStyleIndex(accent_);
    Run().CharacterProperties().SetFontItalic(false);  // the run's own value wins
    // Drops the steps recorded while building the document, so the history counts below cover the
    // modifier alone.
    model_.History().Clear();
  }
  TextRunBase& Run() { return *model_.MainPieceTable()->Run(0); }

  std::unique_ptr<DocumentModel> owned_model_ = DocumentModel::Create();
  // Bound to owned_model_, which therefore has to be declared first: members are initialised in
  // declaration order.
  DocumentModel& model_ = *owned_model_;
  int32_t accent_ = -1;
  int32_t plain_ = -1;
};

TEST_F(RunCharacterStyleModifiersTest, ReplacingAStyleTurnsItsLookIntoTheRunsOwnFormatting) {
  // Taken while the style is still in place. It holds bold and italic both on.
  const MergedCharacterProperties look =
      model_.CharacterStyles().GetItem(accent_)->GetMergedCharacterProperties();
  auto modifier = RunCharacterStyleModifier::CreateReplaceRunCharacterStyleProperties(plain_, look);
  modifier->ModifyTextRun(Run(), 0);  // another style's runs stay
  EXPECT_EQ(Run().CharacterStyleIndex(), accent_);
  EXPECT_FALSE(model_.History().CanUndo());
  modifier = RunCharacterStyleModifier::CreateReplaceRunCharacterStyleProperties(accent_, look);
  modifier->ModifyTextRun(Run(), 0);
  // The style reference is gone, so bold can only come from the run now. Italic was on in the
  // look, but the run already defined it as off and keeps that.
  EXPECT_EQ(Run().CharacterStyleIndex(), 0);
  EXPECT_TRUE(Run().FontBold());
  EXPECT_FALSE(Run().FontItalic());
  EXPECT_TRUE(Run().CharacterProperties().Uses(character_value::kFontBold));
  // The new style index and the copied formatting form one step, so the single undo reverts both.
  EXPECT_EQ(model_.History().Count(), 1);
  model_.Undo();
  EXPECT_EQ(Run().CharacterStyleIndex(), accent_);
  EXPECT_FALSE(Run().CharacterProperties().Uses(character_value::kFontBold));
}

TEST_F(RunCharacterStyleModifiersTest, KeepingTheOldStyleLeavesItsLookOnTheRun) {
  RunCharacterStyleKeepOldStylePropertiesModifier(plain_, false, CharacterFormattingOptions())
      .ModifyTextRun(Run(), 0);
  EXPECT_EQ(Run().CharacterStyleIndex(), plain_);
  EXPECT_TRUE(Run().FontBold());
  EXPECT_FALSE(Run().FontItalic());
  EXPECT_EQ(model_.History().Count(), 1);
  model_.Undo();
  EXPECT_EQ(Run().CharacterStyleIndex(), accent_);
  EXPECT_FALSE(Run().CharacterProperties().Uses(character_value::kFontBold));
}

TEST_F(RunCharacterStyleModifiersTest, TheHyperlinkFlagLetsTheNewStylesValuesShow) {
  // Plain defines italic (off); the run's own italic and Accent's italic both give way to it,
  // while Accent's bold stays. An ignored value is kept as before.
  RunCharacterStyleKeepOldStylePropertiesModifier(plain_, true, CharacterFormattingOptions())
      .ModifyTextRun(Run(), 0);
  // The run no longer defines italic itself, so the value comes from Plain.
  EXPECT_FALSE(Run().CharacterProperties().Uses(character_value::kFontItalic));
  EXPECT_TRUE(Run().FontBold());
  // Puts back Accent and the run's own italic, so the second modifier starts from the same state
  // as the first.
  model_.Undo();
  const CharacterFormattingOptions ignore_italic(
      CharacterFormattingOptions::Mask(UsedCharacterFormattingOption::UseFontItalic));
  RunCharacterStyleKeepOldStylePropertiesModifier(plain_, true, ignore_italic)
      .ModifyTextRun(Run(), 0);
  EXPECT_TRUE(Run().CharacterProperties().Uses(character_value::kFontItalic));
}

TEST_F(RunCharacterStyleModifiersTest, ResettingModifierClearsTheRunsOwnFormatting) {
  // The second argument asks for the run's own formatting to be cleared along with the style
  // change.
  RunCharacterStyleModifier modifier(plain_, true);
  modifier.ModifyTextRun(Run(), 0);
  EXPECT_EQ(Run().CharacterStyleIndex(), plain_);
  EXPECT_FALSE(Run().CharacterProperties().Uses(character_value::kFontItalic));
  EXPECT_EQ(model_.History().Count(), 1);
  const RunsPropertyValue value = modifier.ObtainRunsPropertyValue(*model_.MainPieceTable(), 0, 3);
  EXPECT_EQ(value.value, plain_);
  EXPECT_TRUE(value.is_uniform);
}

TEST_F(RunCharacterStyleModifiersTest, ARangeOfRunsChangesAsOneUndoStep) {
  // "a" keeps Accent with its own italic off; "b" and "c" lose their own formatting first.
  PieceTable& main = *model_.MainPieceTable();
  // Leaves "a" as run 0 and "bc" as run 1.
  main.SplitTextRun(0, 0, 1);
  model_.History().Clear();
  // Comparing this index after the undo checks the whole set of own properties, not just italic.
  const int32_t own_index = main.Run(1)->CharacterProperties().Index();
  RunCharacterStyleModifier modifier(plain_, true);
  model_.BeginUpdate();
  main.ModifyRunsInParagraphs(main.FindRunInfo(1, 2), modifier);
  model_.EndUpdate();
  EXPECT_EQ(main.Run(0)->CharacterStyleIndex(), accent_);
  EXPECT_EQ(main.Run(1)->CharacterStyleIndex(), plain_);
  EXPECT_FALSE(main.Run(1)->CharacterProperties().Uses(character_value::kFontItalic));
  // For a mixed range the value is that of the first run, here Accent on "a", and the uniform flag
  // drops.
  const RunsPropertyValue mixed = modifier.ObtainRunsPropertyValue(main, 0, 3);
  EXPECT_EQ(mixed.value, accent_);
  EXPECT_FALSE(mixed.is_uniform);
  EXPECT_EQ(model_.History().Count(), 1);
  model_.Undo();
  EXPECT_EQ(main.Run(1)->CharacterStyleIndex(), accent_);
  EXPECT_EQ(main.Run(1)->CharacterProperties().Index(), own_index);
  // Two runs remain, but both carry Accent again, so uniformity depends on equal values and not on
  // a single run.
  EXPECT_TRUE(modifier.ObtainRunsPropertyValue(main, 0, 3).is_uniform);
}

}  // namespace
}  // namespace qw
