#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/editing/insert_commands.h"
#include "control/spelling/document_position.h"
#include "layout/boxes/row_decorations.h"
#include "spelling_fixture.h"

namespace qw {
namespace {

using testing::SpellingControlTest;
using Words = std::vector<std::u16string>;

using ControllerTest = SpellingControlTest;

TEST_F(ControllerTest, TheControlGetsTheSpellCheckingControllerOnlyWhileEditable) {
  EXPECT_NE(Controller(), nullptr);
  Inner().SetReadOnly(true);
  EXPECT_EQ(Controller(), nullptr);
  EXPECT_NE(dynamic_cast<EmptySpellCheckerController*>(&Formatter().SpellCheckerController()),
            nullptr);
  Inner().SetReadOnly(false);
  EXPECT_NE(Controller(), nullptr);
}

TEST_F(ControllerTest, OnlyShownPagesAreCheckedAndEachMisspellingIsUnderlinedOnItsRow) {
  Load(u"This is a tset of Sinple text.");
  // Laid out but never shown: nothing checked.
  ShowAndCheck(-1, -1);
  EXPECT_TRUE(Misspelled().empty());
  ShowAndCheck(0, 0);
  EXPECT_EQ(Misspelled(), (Words{u"tset", u"Sinple"}));
  const std::vector<ErrorBox*> boxes = ErrorBoxes(0);
  ASSERT_EQ(boxes.size(), 2U);
  for (const ErrorBox* box : boxes) {
    EXPECT_EQ(box->ErrorType(), SpellingError::Misspelling);
    EXPECT_LT(box->ClipBounds().left, box->ClipBounds().right);
    EXPECT_LE(box->ClipBounds().bottom, box->UnderlineBounds().bottom);
  }
  // The underline covers only its word: the second starts right of the first.
  EXPECT_LT(boxes[0]->ClipBounds().right, boxes[1]->ClipBounds().left);
}

TEST_F(ControllerTest, IgnoringOnceAndEverywhere) {
  Load(u"tset one tset two");
  ShowAndCheck(0, 0);
  ASSERT_EQ(Misspelled(), (Words{u"tset", u"tset"}));
  SpellCheckerIgnoreListPtr list = checker_->IgnoreOnceLists().Get(&Controller()->ControlKey());
  ASSERT_NE(list, nullptr);
  auto at = [&](int32_t log) {
    return DocumentPosition::Make(DocumentModelPosition::FromLogPosition(&Main(), log));
  };
  list->Add(at(9), at(13), u"tset");
  EXPECT_EQ(Misspelled(), (Words{u"tset"}));
  EXPECT_EQ(Main().SpellCheckerManager().IgnoredList().Count(), 1);
  list->Remove(at(9), at(13), u"tset");
  EXPECT_EQ(Misspelled(), (Words{u"tset", u"tset"}));

  list->Add(u"tset");
  EXPECT_GT(Main().SpellCheckerManager().UncheckedIntervals().Count(), 0);
  Layout().Pages().GetItem(0)->SetCheckSpellingComplete(false);
  ShowAndCheck(0, 0);
  EXPECT_TRUE(Misspelled().empty());
}

TEST_F(ControllerTest, AStoryHoldingMoreThanAThousandMisspellingsGetsNoNewChecking) {
  std::u16string text;
  for (int i = 0; i < 3000; ++i) text += u"qzx ";
  Load(text);
  const int32_t last_page = Layout().Pages().Count() - 1;
  ASSERT_GE(last_page, 2);
  ShowAndCheck(0, last_page);
  RichEditSpellCheckerManager& manager = Main().SpellCheckerManager();
  EXPECT_GT(manager.MisspelledIntervals().Count(), SpellCheckerController::kMaxMisspelledIntervals);
  EXPECT_LE(manager.MisspelledIntervals().Count(),
            SpellCheckerController::kStopMisspelledIntervals + 1);
  EXPECT_GT(manager.UncheckedIntervals().Count(), 0);
  EXPECT_TRUE(ErrorBoxes(last_page).empty());
}

TEST_F(ControllerTest, AControlTornDownWithATypedWordPendingLeavesNoListenerBehind) {
  Load(u"");
  for (char16_t c : std::u16string(u"wor")) {
    InsertTextCommand command(*control_, std::u16string(1, c));
    command.SetCommandSourceType(CommandSourceType::Keyboard);
    command.Execute();
  }
  EXPECT_GE(Main().SpellCheckerManager().ModifiedWordEnd(), 0);
  control_.reset();  // the sanitizers catch a listener taken off a half-destroyed model
}

}  // namespace
}  // namespace qw
