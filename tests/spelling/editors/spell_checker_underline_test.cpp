// The underlines and the spelling menu of checking as you type in an edit box, and the word
// lists behind them.
#include <gtest/gtest.h>

#include "spelling/core/spell_checker_position.h"
#include "spelling/editors/spell_checker_painter.h"

namespace qw {
namespace {

// Keeps the arguments of the drawing calls so a test can compare them afterwards. Entry i of clips
// belongs to entry i of lines, and both calls write the same last_color.
class RecordingCanvas final : public ISpellCheckerUnderlineCanvas {
 public:
  void FillRect(const SpellCheckerRect& rect, uint32_t color) override {
    fills.push_back(rect);
    last_color = color;
  }
  void Polyline(std::span<const ScreenPoint> points, uint32_t color,
                const SpellCheckerRect& clip) override {
    // The points are copied because a span only refers to the caller's storage, which may be gone
    // after the call.
    lines.emplace_back(points.begin(), points.end());
    clips.push_back(clip);
    last_color = color;
  }
  std::vector<SpellCheckerRect> fills;
  std::vector<std::vector<ScreenPoint>> lines;
  std::vector<SpellCheckerRect> clips;
  uint32_t last_color = 0;
};

SpellCheckerPositionPtr At(int32_t value) { return SpellCheckerIntegerPosition::Make(value); }

TEST(SpellCheckerUnderlineTest, WavyAndStraightLines) {
  const SpellCheckerRect band{10, 20, 20, 23};
  const std::vector<ScreenPoint> points = SpellCheckerPainter::WavyLinePoints(band);
  // The wave moves two pixels right per point, so x runs from 10 to 22 and the seventh point
  // passes the band's right edge at 20, while y alternates between 20 and 22.
  ASSERT_EQ(points.size(), 7U);
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(points[i].x, 10 + 2 * static_cast<int32_t>(i));
    EXPECT_EQ(points[i].y, i % 2 == 0 ? 20 : 22);
  }
  EXPECT_TRUE(SpellCheckerPainter::WavyLinePoints({5, 5, 5, 8}).empty());
  EXPECT_EQ(SpellCheckerPainter::StraightLineRow(band), (SpellCheckerRect{10, 21, 20, 22}));

  // A word on two lines: a band under each; the style decides wave or line.
  SpellCheckerMisspelledWord word(u"Teh", At(0), At(3));
  word.AddRect({0, 0, 30, 14});
  word.AddRect({0, 16, 12, 30});
  // Index 1 is the second line. Its rectangle ends at 30 and the underline runs from 28 to 31: two
  // pixels above that edge to one below it, with left and right unchanged.
  EXPECT_EQ(word.GetUnderlineRect(1), (SpellCheckerRect{0, 28, 12, 31}));
  struct Case {
    SpellCheckerUnderlineStyle style;
    bool line_needed;
    bool straight;
  };
  // Auto follows line_needed. Line and WavyLine are paired with the flag that would give the
  // opposite result under Auto, so they must ignore it. The word has two rectangles, hence two
  // fills or two polylines.
  for (const Case& c : {Case{SpellCheckerUnderlineStyle::Auto, true, true},
                        Case{SpellCheckerUnderlineStyle::Auto, false, false},
                        Case{SpellCheckerUnderlineStyle::Line, false, true},
                        Case{SpellCheckerUnderlineStyle::WavyLine, true, false}}) {
    SpellCheckerPainter painter;
    painter.SetLineStyle(c.style);
    RecordingCanvas canvas;
    painter.DrawWord(canvas, c.line_needed, word);
    EXPECT_EQ(canvas.fills.size(), c.straight ? 2U : 0U);
    EXPECT_EQ(canvas.lines.size(), c.straight ? 0U : 2U);
    EXPECT_EQ(canvas.last_color, kSpellCheckerRed);
  }
  word.SetShowSquiggle(false);
  RecordingCanvas canvas;
  SpellCheckerPainter().DrawWord(canvas, false, word);
  EXPECT_TRUE(canvas.lines.empty());
}

TEST(SpellCheckerUnderlineTest, WordListsFindByRangeAndPoint) {
  SpellCheckerMisspelledWordList list;
  list.AddWord(u"Teh", At(0), At(3)).AddRect({0, 0, 20, 10});
  list.AddWord(u"wrod", At(8), At(12)).AddRect({50, 0, 80, 10});
  EXPECT_EQ(list.ItemAtIndex(*At(3)), nullptr);  // the finish is outside
  EXPECT_EQ(list.ItemAtIndex(*At(8))->Word(), u"wrod");
  EXPECT_EQ(list.ItemAtPos({55, 5})->Word(), u"wrod");
  // An x of 30 falls in the gap between the two rectangles, which end at 20 and start at 50.
  EXPECT_EQ(list.ItemAtPos({30, 5}), nullptr);
  // A pass: everything dirty, met words confirmed, the rest removed.
  list.MarkItemsDirty();
  SpellCheckerMisspelledWord* found = list.FindWord(u"wrod", true);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(list.FindWord(u"WROD", false), nullptr);
  // The result tells whether the range changed: moving from 8..12 to 9..13 does, and setting 9..13
  // again does not.
  EXPECT_TRUE(found->UpdatePosition(At(9), At(13)));
  EXPECT_FALSE(found->UpdatePosition(At(9), At(13)));
  // Clearing the mark must come before the removal. "Teh" is still dirty from MarkItemsDirty and
  // goes, which leaves one word.
  found->SetDirty(false);
  list.RemoveDirtyItems();
  ASSERT_EQ(list.Count(), 1);
  const auto copy = list.At(0).Clone();
  EXPECT_EQ(copy->UnderlineRectCount(), 1);
  EXPECT_EQ(copy->Word(), u"wrod");
}

TEST(SpellCheckerUnderlineTest, SpellingMenuEntries) {
  namespace tag = spell_menu_tag;
  const auto tags = [](const std::vector<SpellCheckerMenuEntry>& menu) {
    std::vector<int32_t> out;
    // Separators become 99, so one list of numbers shows both the entries and where the groups
    // end.
    for (const SpellCheckerMenuEntry& entry : menu) out.push_back(entry.separator ? 99 : entry.tag);
    return out;
  };
  SpellCheckerPopupMenuRequest request;
  request.items = PopupMenuItemsFromByte(kDefaultSpellCheckerPopupMenuItems);
  request.suggestions = {u"the", u"ten", u"tea"};
  // The count limits the menu, not the list: three suggestions are given, but only tags 7 and 8
  // appear and "tea" is left out.
  request.suggestion_count = 2;
  request.has_enabled_user_dictionary = true;
  request.auto_correct_active = true;
  std::vector<SpellCheckerMenuEntry> menu = BuildPopupMenuItems(request);
  EXPECT_EQ(tags(menu), (std::vector<int32_t>{7, 8, 99, tag::kIgnore, tag::kIgnoreAll, tag::kAdd,
                                              99, tag::kAutoCorrectMenu, 99, tag::kSpelling, 99}));
  EXPECT_EQ(menu[0].caption, u"the");
  EXPECT_EQ(menu[3].caption, u"&Ignore");
  EXPECT_EQ(menu[4].caption, u"I&gnore All");
  EXPECT_EQ(menu[5].caption, u"&Add");
  // The submenu repeats the suggestions under negative tags. Both series map back to the same
  // index: 8 and -3 each give 1, the second suggestion, and a tag of neither series gives -1.
  EXPECT_EQ(tags(menu[7].entries), (std::vector<int32_t>{-2, -3, 99, tag::kAutoCorrectOptions}));
  EXPECT_EQ(SuggestionIndexOfTag(8), 1);
  EXPECT_EQ(SuggestionIndexOfTag(-3), 1);
  EXPECT_EQ(SuggestionIndexOfTag(tag::kSpelling), -1);

  // No suggestions: no suggestion entries and no separator after them; no user dictionary: no Add.
  request.suggestions.clear();
  request.has_enabled_user_dictionary = false;
  request.auto_correct_active = false;
  EXPECT_EQ(tags(BuildPopupMenuItems(request)),
            (std::vector<int32_t>{tag::kIgnore, tag::kIgnoreAll, 99, tag::kSpelling, 99}));
  // A repeated word offers Delete.
  request.code = SpellCheckerSpellingCode::RepeatedWords;
  // The chosen items are unchanged here; the spelling code alone replaces the two Ignore entries
  // with Delete.
  EXPECT_EQ(tags(BuildPopupMenuItems(request)),
            (std::vector<int32_t>{tag::kDelete, 99, tag::kSpelling, 99}));
  // Nothing chosen: nothing offered.
  request.items = {};
  EXPECT_TRUE(BuildPopupMenuItems(request).empty());
}

}  // namespace
}  // namespace qw
