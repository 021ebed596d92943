/*
 * Checks the arithmetic of document positions, the guard they hold while they read the story, and
 * the text controllers that find, replace and delete words between two positions. A position is a
 * log position in a story, and the difference of two is a kind of its own, PositionOffset. Adding
 * takes an offset, while subtracting takes an offset or another position. Misuse raises an
 * Exception whose message is compared word for word. An edit can leave a position invalid, and it
 * then has to be brought up to date from the story before it is used again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "base/exception.h"
#include "control/spelling/document_position.h"
#include "control/spelling/rich_edit_text_controller.h"
#include "model/formatting/document_protection_properties.h"
#include "model/marks/document_protection.h"
#include "spelling_fixture.h"

namespace qw {
namespace {

using testing::SpellingControlTest;

using PositionTest = SpellingControlTest;

// Decimal digits and the minus sign are ASCII, so each char widens to exactly one UTF-16 unit.
std::u16string U16(int32_t value) {
  const std::string digits = std::to_string(value);
  return {digits.begin(), digits.end()};
}

// Runs the action and hands back the message of the Exception it raises. Other exception types
// pass through and fail the test, and the text for a silent action matches none of the expected
// messages.
std::u16string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.Message();
  }
  return u"(nothing raised)";
}

TEST_F(PositionTest, ArithmeticStaysInsideTheStoryAndChecksTheKindOfTheOtherPosition) {
  Load(u"abc def");
  const int32_t end = Main().DocumentEndLogPosition();
  auto at = [&](int32_t log) {
    return DocumentPosition::Make(DocumentModelPosition::FromLogPosition(&Main(), log));
  };
  // The document's end is itself a permitted position: 2 + (end - 2) lands on it, and the first
  // case below goes one further and is refused.
  EXPECT_EQ(at(2)->Add(*PositionOffset::Make(end - 2))->ToInteger(), end);
  EXPECT_EQ(at(3)->Subtract(*PositionOffset::Make(3))->ToInteger(), 0);

  struct Case {
    const char* what;
    std::function<void()> action;
    std::u16string message;
  };
  // The message quotes the offset as it was passed and not the position it would lead to: 1 + (-2)
  // is -1, yet the text says '-2'. In the same way 1 - (-end) is end + 1, and the text says
  // '-end'. For a foreign kind it quotes the class name instead.
  const Case cases[] = {
      {"one past the end", [&] { (void)at(2)->Add(*PositionOffset::Make(end - 1)); },
       u"'" + U16(end - 1) + u"' is not a valid value for 'position'"},
      {"a negative offset below the start", [&] { (void)at(1)->Add(*PositionOffset::Make(-2)); },
       u"'-2' is not a valid value for 'position'"},
      {"a large offset subtracted", [&] { (void)at(1)->Subtract(*PositionOffset::Make(-end)); },
       u"'-" + U16(end) + u"' is not a valid value for 'position'"},
      {"a foreign kind added", [&] { (void)at(1)->Add(*SpellCheckerIntegerPosition::Make(1)); },
       u"'SpellCheckerIntegerPosition' is not a valid value for 'position'"},
      {"a foreign kind compared",
       [&] { (void)at(1)->Compare(SpellCheckerIntegerPosition::Make(1).get()); },
       u"'SpellCheckerIntegerPosition' is not a valid value for 'position'"},
      {"the null position moved", [&] { (void)EmptyDocumentPosition::Instance()->MoveForward(); },
       u"An internal error occurred"},
      {"an offset added to the null position",
       [&] { (void)EmptyDocumentPosition::Instance()->Add(*PositionOffset::Make(0)); },
       u"An internal error occurred"},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageOf(c.action), c.message) << c.what;
}

TEST_F(PositionTest, DifferencesComparisonsAndAPositionWhoseTextWentAway) {
  Load(u"abcdef ghi");
  auto five = DocumentPosition::Make(DocumentModelPosition::FromLogPosition(&Main(), 5));
  auto two = DocumentPosition::Make(DocumentModelPosition::FromLogPosition(&Main(), 2));
  // The kind of the operand decides the kind of the result: position 5 minus position 2 is an
  // offset of 3, and position 5 minus that offset is the position 2.
  SpellCheckerPositionPtr offset = five->Subtract(*two);
  ASSERT_NE(dynamic_cast<PositionOffset*>(offset.get()), nullptr);
  EXPECT_EQ(offset->ToInteger(), 3);
  SpellCheckerPositionPtr back = five->Subtract(*offset);
  ASSERT_NE(DocumentPosition::From(back), nullptr);
  EXPECT_EQ(back->ToInteger(), 2);
  // Null sorts before a real position, and two nulls are equal.
  EXPECT_EQ(SpellCheckerPositionBase::Compare(nullptr, nullptr), 0);
  EXPECT_EQ(SpellCheckerPositionBase::Compare(five.get(), nullptr), 1);
  EXPECT_LT(SpellCheckerPositionBase::Compare(nullptr, five.get()), 0);

  auto late = DocumentPosition::Make(DocumentModelPosition::FromLogPosition(&Main(), 9));
  // The text left is shorter than 9, so the late position has nothing to point at any more.
  Main().DeleteContent(1, 8);
  late->MarkInvalid();
  // The failure is reported by the return value, and the old log position is kept rather than
  // moved to the new end.
  EXPECT_FALSE(late->UpdatePosition());
  EXPECT_EQ(late->Position().LogPosition(), 9);
}

TEST_F(PositionTest, APositionsGuardIsHeldWhileItReadsTheStoryAndPassesToThePositionsItMakes) {
  Load(u"abcdef ghi");
  // The number of locks only grows and shows that the story was read at all, while depth must come
  // back to zero once each Lock has had its Unlock.
  struct CountingGuard final : IStoryReadGuard {
    int32_t locks = 0;
    int32_t depth = 0;
    void Lock() override {
      ++locks;
      ++depth;
    }
    void Unlock() override { --depth; }
  };
  auto guard = std::make_shared<CountingGuard>();
  auto three = DocumentPosition::Make(DocumentModelPosition::FromLogPosition(&Main(), 3), guard);
  struct Case {
    const char* what;
    std::function<SpellCheckerPositionPtr()> make;
    int32_t log_position;
    // Whether making the position has to look into the story, and so must take the guard.
    bool reads_story;
  };
  const Case cases[] = {
      {"forward", [&] { return three->MoveForward(); }, 4, true},
      {"backward", [&] { return three->MoveBackward(); }, 2, true},
      {"an offset added", [&] { return three->Add(*PositionOffset::Make(2)); }, 5, true},
      {"an offset subtracted", [&] { return three->Subtract(*PositionOffset::Make(3)); }, 0, true},
      {"a copy", [&] { return three->Clone(); }, 3, false},
  };
  for (const Case& c : cases) {
    // One guard serves all cases, so each compares with the count it started from.
    const int32_t before = guard->locks;
    const SpellCheckerPositionPtr made = c.make();
    ASSERT_NE(DocumentPosition::From(made), nullptr) << c.what;
    EXPECT_EQ(DocumentPosition::From(made)->Guard(), guard) << c.what;
    EXPECT_EQ(made->ToInteger(), c.log_position) << c.what;
    // Only whether the guard was taken matters, not how often. A copy repeats what is already
    // known and takes none.
    EXPECT_EQ(guard->locks > before, c.reads_story) << c.what;
  }
  // A position brought up to date after a change reads the story under its guard.
  const int32_t before = guard->locks;
  // An invalid position must look itself up in the story before it can answer, which is what takes
  // the guard here.
  three->MarkInvalid();
  EXPECT_EQ(three->GetLogPosition(), 3);
  EXPECT_GT(guard->locks, before);
  EXPECT_EQ(guard->depth, 0);
}

// ---- Text controllers

using TextControllerTest = SpellingControlTest;

TEST_F(TextControllerTest, WordsTheirTextAndTheEndOfTheText) {
  Load(u"Hello a world");
  CheckAsYouTypeTextController controller(Inner());
  auto at = [&](int32_t log) { return controller.CreatePosition(log); };
  // The finish is exclusive: 0 to 5 covers the characters 0 to 4.
  EXPECT_EQ(controller.GetWord(at(0), at(5)), u"Hello");
  // An empty or reversed range gives empty text and raises nothing.
  EXPECT_EQ(controller.GetWord(at(3), at(3)), u"");
  EXPECT_EQ(controller.GetWord(at(5), at(3)), u"");
  // Position 6 holds the "a" and position 5 the space before it.
  EXPECT_TRUE(controller.HasLetters(at(6), at(7)));
  EXPECT_FALSE(controller.HasLetters(at(5), at(6)));

  SpellCheckerPositionPtr start = at(0);
  SpellCheckerPositionPtr finish = at(13);
  // The two positions go in as the range to search and come out as the bounds of the word found,
  // here 0 and 5.
  ASSERT_TRUE(controller.GetNextWord(start, finish));
  EXPECT_EQ(controller.GetWord(start, finish), u"Hello");
  // The next word ends after the finish: none.
  SpellCheckerPositionPtr from = at(7);
  SpellCheckerPositionPtr to = at(10);
  // The word after 7 is "world", from 8 to 13, and that ends behind 10.
  EXPECT_FALSE(controller.GetNextWord(from, to));

  // Before Text is first written it is empty: the empty text asks for the end.
  const int32_t last_run_start =
      DocumentModelPosition::FromRunStart(&Main(), Main().Runs().Count() - 1).LogPosition();
  EXPECT_EQ(controller.GetTextLength(u"")->ToInteger(), last_run_start);
  controller.SetText(u"ignored");
  // SetText does not keep its argument: "ignored" has seven characters, while Text then has 38.
  EXPECT_EQ(controller.Text().size(), 38U);
  EXPECT_EQ(controller.GetTextLength(controller.Text())->ToInteger(), last_run_start);
  // Only the controller's own text stands for the whole document; another text is measured by its
  // own length.
  EXPECT_EQ(controller.GetTextLength(u"four")->ToInteger(), 4);
  // The base class has no word iterator of its own, so word searches need a derived controller and
  // raise here, even before the null argument matters.
  RichEditTextController base(Inner());
  EXPECT_EQ(MessageOf([&] { (void)base.GetWordFinishPosition(nullptr); }),
            u"WordIterator is unavailable for base class");
}

TEST_F(TextControllerTest, ReplacingAndDeletingWords) {
  struct Case {
    std::u16string text;
    int32_t start, finish;
    std::u16string left;
  };
  // Deleting takes one neighbouring space, the one before the word first.
  const Case deletions[] = {
      {u"one two", 0, 3, u"two"},
      {u"one two three", 4, 7, u"one three"},
  };
  // In the first case no space precedes "one", so the one behind it goes and "two" is left. In the
  // second the space at 3 goes with the word and the one at 7 stays, giving "one three".
  for (const Case& c : deletions) {
    Load(c.text);
    // Built after Load, once for each text, so that its positions belong to the story just loaded.
    CheckAsYouTypeTextController controller(Inner());
    SpellCheckerPositionPtr start = controller.CreatePosition(c.start);
    SpellCheckerPositionPtr finish = controller.CreatePosition(c.finish);
    EXPECT_TRUE(controller.DeleteWord(start, finish));
    EXPECT_EQ(Inner().Text(), c.left) << std::string(c.text.begin(), c.text.end());
  }

  Load(u"one two");
  CheckAsYouTypeTextController controller(Inner());
  SpellCheckerPositionPtr start = controller.CreatePosition(4);
  SpellCheckerPositionPtr finish = controller.CreatePosition(7);
  // Replacing a word with itself reports false and makes no edit, so the positions stay valid.
  EXPECT_FALSE(controller.ReplaceWord(start, finish, u"two"));
  EXPECT_TRUE(DocumentPosition::From(start)->IsValid());
  EXPECT_TRUE(controller.ReplaceWord(start, finish, u"three"));
  EXPECT_EQ(Inner().Text(), u"one three");
  // A real replacement leaves the finish invalid: the word grew from three letters to five, and 7
  // is no longer its end.
  EXPECT_FALSE(DocumentPosition::From(finish)->IsValid());

  Inner().SetReadOnly(true);
  CheckAsYouTypeTextController read_only(Inner());
  SpellCheckerPositionPtr s = read_only.CreatePosition(0);
  SpellCheckerPositionPtr f = read_only.CreatePosition(3);
  // A refused edit is reported by returning false, with the text left as it was.
  EXPECT_FALSE(read_only.ReplaceWord(s, f, u"two"));
  EXPECT_FALSE(read_only.DeleteWord(s, f));
  EXPECT_EQ(Inner().Text(), u"one three");
  // Lifted again so that the refusals below can come only from the document's protection.
  Inner().SetReadOnly(false);

  // An editable control whose document is protected (no range open to editing); the worker
  // reads the protection as it checks pages, so it changes with the formatter's token held.
  Formatter().BeginDocumentUpdate();
  DocumentProtectionProperties& protection = Model().Protection().ProtectionProperties();
  // Both settings change inside one update, so they take effect together.
  protection.BeginUpdate();
  protection.SetEnforceProtection(true);
  protection.SetProtectionType(DocumentProtectionType::ReadOnly);
  protection.EndUpdate();
  Formatter().EndDocumentUpdate();
  CheckAsYouTypeTextController protected_range(Inner());
  s = protected_range.CreatePosition(0);
  f = protected_range.CreatePosition(3);
  EXPECT_FALSE(protected_range.ReplaceWord(s, f, u"two"));
  EXPECT_FALSE(protected_range.DeleteWord(s, f));
  EXPECT_EQ(Inner().Text(), u"one three");
}

}  // namespace
}  // namespace qw
