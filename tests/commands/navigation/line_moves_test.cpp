// Home and End, and the caret X the moves keep or reset, over a laid-out document.
#include <gtest/gtest.h>

#include <string>

#include "commands/navigation/caret_navigation_commands.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/row.h"
#include "model/document/document_selections.h"
#include "model/story/selection.h"
#include "support/walk_environment.h"
#include "view/core/caret_position.h"
#include "view/core/view_test_support.h"
#include "view_fixture.h"

namespace qw {
namespace {

using testing::ViewFixture;

// A first paragraph long enough to wrap, then a short one.
std::u16string LongText() {
  // Forty words of six characters fill 0..239, with the paragraph's mark at 240; "end" follows at
  // 241..243, before the final mark at 244.
  std::u16string text;
  for (int i = 0; i < 40; ++i) text += u"word" + std::u16string(1, u'a' + i % 26) + u" ";
  return text + u"\rend";
}

class LineMovesTest : public ::testing::Test {
 protected:
  Selection& GetSelection() { return *fixture_.Model().Selections().Full(); }
  void Select(int32_t start, int32_t end) {
    GetSelection().SetStart(start);
    GetSelection().SetEnd(end);
  }
  // A new command is built for each press, so whatever must last from one key to the next, such as
  // the caret's X, lives in the view or the selection.
  template <class Command>
  void Press() {
    Command(fixture_.Control()).Execute();
  }
  // The log positions where the caret's row starts and ends, for a caret at `position`.
  std::pair<int32_t, int32_t> RowAt(int32_t position) {
    // The caret is laid out from the selection, so the selection has to move first. It stays at
    // `position` afterwards, so a caller that needs another place has to select again.
    Select(position, position);
    CaretPosition& caret = fixture_.View().CaretPosition();
    EXPECT_TRUE(caret.Update(DocumentLayoutDetailsLevel::Row));
    const Row* row = caret.LayoutPosition().GetRow();
    return {row->GetFirstPosition(fixture_.Story()).LogPosition(),
            row->GetLastPosition(fixture_.Story()).LogPosition()};
  }

  ViewFixture fixture_{LongText()};
};

TEST_F(LineMovesTest, EndStaysOnAWrappedRowAndStopsBeforeAMark) {
  const auto [first, last] = RowAt(3);
  ASSERT_EQ(first, 0);
  // The paragraph's own mark stands at 240, so a first row ending below 200 proves that the text
  // went on to another row.
  ASSERT_LT(last, 200) << "the first paragraph does not wrap";
  Select(3, 3);
  Press<EndOfLineCommand>();
  // The position after the row's last character is also the first of the next row. The number
  // alone cannot tell the two places apart; UsePreviousBoxBounds does, and Home then goes back to
  // 0 rather than staying at the second row's start.
  EXPECT_EQ(GetSelection().End(), last + 1);
  EXPECT_TRUE(GetSelection().UsePreviousBoxBounds()) << "drawn at the end of the first row";
  Press<StartOfLineCommand>();
  EXPECT_EQ(GetSelection().Start(), 0);

  // The last row ends in the story's final mark: End stops before it.
  const int32_t end_start = fixture_.Story().DocumentEndLogPosition() - 3;
  Select(end_start + 1, end_start + 1);
  Press<EndOfLineCommand>();
  EXPECT_EQ(GetSelection().End(), fixture_.Story().DocumentEndLogPosition());
  // Shift+Home from there selects back to the row's start; a whole paragraph so selected takes
  // its mark along.
  Press<ExtendStartOfLineCommand>();
  // Start is the fixed side and moves from 244 to 245 to cover the final mark, while End goes to
  // 241. A backward selection is one whose Start is above its End.
  EXPECT_EQ(GetSelection().Start(), fixture_.Story().DocumentEndLogPosition() + 1);
  EXPECT_EQ(GetSelection().End(), end_start);
}

TEST_F(LineMovesTest, AMoveThatKeepsNoCaretXTakesItFromTheCaretsNewPlace) {
  CaretPosition& caret = fixture_.View().CaretPosition();
  Select(2, 2);
  caret.SetX(123456);
  Press<NextCharacterCommand>();
  // The command moved the caret, so its layout has to be brought up to character level before its
  // bounds can be calculated.
  ASSERT_TRUE(caret.Update(DocumentLayoutDetailsLevel::Character));
  EXPECT_EQ(caret.X(), caret.CalculateCaretBounds().left);
  EXPECT_NE(caret.X(), 123456);
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

class UpDownTest : public ::testing::Test {
 protected:
  Selection& GetSelection() { return *fixture_.Model().Selections().Full(); }
  void Select(int32_t start, int32_t end) {
    GetSelection().SetStart(start);
    GetSelection().SetEnd(end);
  }
  template <class Command>
  int32_t Press() {
    Command(fixture_.Control()).Execute();
    return GetSelection().End();
  }

  // Rows of 10, 2 and 10 characters: "abcdefghij" 0..9 and its mark 10, "ab" 11..12 and 13,
  // "abcdefghij" 14..23 and the final mark 24.
  testing::ViewFixture fixture_{u"abcdefghij\rab\rabcdefghij"};
};

TEST_F(UpDownTest, UpAndDownReturnToTheirColumnThroughAShorterRow) {
  Select(6, 6);
  Press<PreviousCharacterCommand>();  // the caret's X is taken where it stands, at 5
  Press<NextCharacterCommand>();
  ASSERT_EQ(GetSelection().End(), 6);
  // Column 6 of the second row would be 17, past its mark at 13, so the caret stops at 13. The
  // remembered X is not replaced by that shorter place, and the next Down lands on 14 + 6 = 20.
  EXPECT_EQ(Press<NextLineCommand>(), 13) << "a shorter row ends at its last position";
  EXPECT_EQ(Press<NextLineCommand>(), 20) << "back in the column";
  EXPECT_EQ(Press<PreviousLineCommand>(), 13);
  EXPECT_EQ(Press<PreviousLineCommand>(), 6);
}

TEST_F(UpDownTest, TheFirstAndLastRowsGoNowhereUnlessTheSelectionIsExtended) {
  Select(3, 3);
  Press<StartOfLineCommand>();
  Press<NextCharacterCommand>();
  EXPECT_EQ(Press<PreviousLineCommand>(), 1);
  EXPECT_EQ(Press<ExtendPreviousLineCommand>(), 0) << "the first paragraph's start";
  Select(16, 16);
  Press<NextCharacterCommand>();
  EXPECT_EQ(Press<NextLineCommand>(), 17);
  // The final mark is at 24, and a selection that includes it ends one past it, at 25. Start keeps
  // the 17 from which the extension began.
  EXPECT_EQ(Press<ExtendNextLineCommand>(), 25) << "the last paragraph's end, its mark included";
  EXPECT_EQ(GetSelection().Start(), 17);
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

class PageMovesTest : public ::testing::Test {
 protected:
  Selection& GetSelection() { return *fixture_.Model().Selections().Full(); }
  template <class Command>
  void Press() {
    Command(fixture_.Control()).Execute();
  }
  int32_t PageStart(int32_t index) {
    return fixture_.View()
        .DocumentLayout()
        .Pages()
        .GetItem(index)
        ->GetFirstPosition(fixture_.Story())
        .LogPosition();
  }

  testing::ViewFixture fixture_{testing::Paragraphs(150)};
};

TEST_F(PageMovesTest, CtrlPageDownGoesFromPageStartToPageStartAndStopsOnTheLastPage) {
  const int32_t pages = fixture_.View().DocumentLayout().Pages().Count();
  ASSERT_GE(pages, 3);
  GetSelection().SetStart(5);
  GetSelection().SetEnd(5);
  for (int32_t i = 1; i < pages; ++i) {
    Press<NextPageCommand>();
    EXPECT_EQ(GetSelection().End(), PageStart(i)) << i;
  }
  Press<NextPageCommand>();
  EXPECT_EQ(GetSelection().End(), PageStart(pages - 1)) << "the last page's start";
  Press<ExtendNextPageCommand>();
  // The extension reaches the final mark but does not take it in, unlike Shift+Down on the last
  // row, which ends one past it.
  EXPECT_EQ(GetSelection().End(), fixture_.Story().DocumentEndLogPosition());
  EXPECT_EQ(GetSelection().Start(), PageStart(pages - 1));
  Press<PreviousPageCommand>();
  EXPECT_EQ(GetSelection().End(), PageStart(pages - 2));
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

// A seeded walk of the layout keys over wrapped text with astral characters and line breaks: no
// key leaves a position inside a surrogate pair or beyond the story.
TEST(LayoutKeysWalk, NoKeySplitsACharacterNorLeavesTheStory) {
  std::u16string text;
  for (int i = 0; i < 30; ++i) text += u"w😀rd " + std::u16string(i % 3 == 0 ? u"\v" : u"");
  text += u"\r";
  for (int i = 0; i < 30; ++i) text += u"ab😀 ";
  testing::ViewFixture fixture(text);
  PieceTable& story = fixture.Story();
  // At most one code unit is kept for a position, so that an index into `plain` is a log position.
  std::u16string plain;
  for (int32_t p = 0; p <= story.DocumentEndLogPosition(); ++p)
    plain += story.GetPlainText(p, 1).substr(0, 1);
  // A position lies before the unit of its number, so it splits a pair when the unit at p - 1 is a
  // high surrogate: in "w😀rd" the pair takes 1 and 2, and only 2 is inside.
  auto inside_pair = [&plain](int32_t p) {
    return p > 0 && p < static_cast<int32_t>(plain.size()) && plain[p - 1] >= 0xD800 &&
           plain[p - 1] <= 0xDBFF;
  };
  using Run = void (*)(IRichEditControl&);
  const std::pair<const char*, Run> keys[] = {
      {"Up", [](IRichEditControl& c) { PreviousLineCommand(c).Execute(); }},
      {"Down", [](IRichEditControl& c) { NextLineCommand(c).Execute(); }},
      {"Shift+Up", [](IRichEditControl& c) { ExtendPreviousLineCommand(c).Execute(); }},
      {"Shift+Down", [](IRichEditControl& c) { ExtendNextLineCommand(c).Execute(); }},
      {"Home", [](IRichEditControl& c) { StartOfLineCommand(c).Execute(); }},
      {"End", [](IRichEditControl& c) { EndOfLineCommand(c).Execute(); }},
      {"Shift+End", [](IRichEditControl& c) { ExtendEndOfLineCommand(c).Execute(); }},
      {"Right", [](IRichEditControl& c) { NextCharacterCommand(c).Execute(); }},
      {"Left", [](IRichEditControl& c) { PreviousCharacterCommand(c).Execute(); }},
      {"Ctrl+PgDn", [](IRichEditControl& c) { NextPageCommand(c).Execute(); }},
      {"Ctrl+PgUp", [](IRichEditControl& c) { PreviousPageCommand(c).Execute(); }},
  };
  Selection& selection = *fixture.Model().Selections().Full();
  // QW_RANDOM_FIRST_SEED, QW_RANDOM_SEEDS and QW_RANDOM_STEPS walk other seeds or longer, each
  // from where the one before left the caret.
  const testing::WalkRange range = testing::WalkFromEnvironment(777, 1, 600);
  for (const uint32_t seed : range.Seeds()) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    uint32_t state = seed;
    for (uint32_t step = 0; step < range.steps; ++step) {
      // The unsigned product wraps at 32 bits, so a seed gives the same keys on every run. The low
      // bits of such a generator repeat after a few steps, which is why the key is picked from the
      // upper 16.
      state = state * 1103515245U + 12345U;
      const auto& [name, run] = keys[(state >> 16) % std::size(keys)];
      run(fixture.Control());
      const int32_t start = selection.Start();
      const int32_t end = selection.End();
      ASSERT_FALSE(inside_pair(start)) << step << " " << name << " start " << start;
      ASSERT_FALSE(inside_pair(end)) << step << " " << name << " end " << end;
      // Start can be above End after Shift+Up, hence the min and max. The upper bound is one past
      // the final mark, as an extending key may include it.
      ASSERT_GE(std::min(start, end), 0) << step << " " << name;
      ASSERT_LE(std::max(start, end), story.DocumentEndLogPosition() + 1) << step << " " << name;
    }
  }
}

}  // namespace
}  // namespace qw
