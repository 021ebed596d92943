/*
 * Checks formatting rules that need no document model: tab stop lists, underline and strikeout
 * lines, border presets and list level text. The tab tests build on one another: Add and AddRange
 * fix what a sorted list looks like, Merge lays a list over its parent, and NormalizeTabs produces
 * the difference that Merge must turn back into the original. The line and border tests look items
 * up by kind in repositories and check bounds, drawing and what happens when no item fits. Each
 * test builds its own objects, so none depends on the order in which they run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "base/exception.h"
#include "model/formatting/border_info.h"
#include "model/formatting/list_level_info.h"
#include "model/formatting/pattern_lines.h"
#include "model/formatting/tab_formatting_info.h"
#include "support/message_of.h"

namespace qw {
namespace {

using testing_support::MessageOf;

// Keeps the list order and any repeats, so one comparison with a literal vector checks both
// sorting and uniqueness.
std::vector<int32_t> Positions(const TabFormattingInfo& tabs) {
  std::vector<int32_t> out;
  for (const TabInfo& tab : tabs.List()) out.push_back(tab.position);
  return out;
}

// A deleted stop is an instruction to Merge: it removes the parent's stop at the same position and
// does not appear in the result.
TabInfo Deleted(int32_t position) {
  return TabInfo(position, TabAlignmentType::Left, TabLeaderType::None, {.deleted = true});
}

TEST(TabFormattingInfo, AddKeepsOneSortedStopPerPosition) {
  TabFormattingInfo tabs;
  tabs.Add(TabInfo(2000));
  tabs.Add(TabInfo(500));
  tabs.Add(TabInfo(1000));
  EXPECT_EQ(Positions(tabs), (std::vector<int32_t>{500, 1000, 2000}));
  // Add returns the index the stop ends up at. Position 1000 is already at index 1 of {500, 1000,
  // 2000}, so the old stop is replaced and the count stays 3.
  EXPECT_EQ(tabs.Add(TabInfo(1000, TabAlignmentType::Right)), 1);
  EXPECT_EQ(tabs.Count(), 3);
  EXPECT_EQ(tabs.GetItem(1).alignment, TabAlignmentType::Right);
  EXPECT_TRUE(tabs.FindNextTab(1000).HasValue());
  // The search is strictly past the given position: 1000 finds 2000 and not itself, and 2000, the
  // last stop, finds nothing.
  EXPECT_EQ(tabs.FindNextTab(1000).Value().position, 2000);
  EXPECT_TRUE(tabs.FindNextTab(2000).IsNull());
}

TEST(TabFormattingInfo, ExtremePositionsSortWithoutOverflow) {
  // A subtracting comparer would call INT_MIN greater than INT_MAX.
  TabFormattingInfo tabs;
  tabs.Add(TabInfo(INT_MAX));
  tabs.Add(TabInfo(INT_MIN));
  tabs.Add(TabInfo(0));
  EXPECT_EQ(Positions(tabs), (std::vector<int32_t>{INT_MIN, 0, INT_MAX}));
}

TEST(TabFormattingInfo, IndexesOutsideTheListRaiseTheListIndexError) {
  TabFormattingInfo tabs;
  tabs.Add(TabInfo(720));
  tabs.Add(TabInfo(1440));
  const struct {
    // std::function<void()> lets calls on different classes share one table. The lambdas capture
    // the list by reference, so the checks after the loop see whatever a refused call did to it.
    std::function<void()> call;
    std::u16string message;
  } cases[] = {
      {[&] { (void)tabs.GetItem(2); }, u"List index out of bounds (2)"},
      {[&] { (void)tabs.GetItem(-1); }, u"List index out of bounds (-1)"},
      {[&] { tabs.SetItem(2, TabInfo(100)); }, u"List index out of bounds (2)"},
      {[] { (void)UnderlineRepository().Item(18); }, u"List index out of bounds (18)"},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageOf<ListIndexError>(c.call), c.message);
  EXPECT_EQ(tabs.Count(), 2);  // a refused SetItem changes nothing
  EXPECT_EQ(tabs.GetItem(1).position, 1440);
}

TEST(TabFormattingInfo, DefaultFlagIsIgnoredByEqualityButNotByIndexOf) {
  TabFormattingInfo a, b;
  a.Add(TabInfo(720));
  b.Add(TabInfo::CreateDefault(720));
  EXPECT_TRUE(a == b);
  // Equal lists must hash alike, so the hash has to leave out the default flag as well. IndexOf
  // compares whole stops, flag included, and therefore does not find the default stop at 720.
  EXPECT_EQ(a.Hash(), b.Hash());
  EXPECT_EQ(a.IndexOf(TabInfo::CreateDefault(720)), -1);
}

TEST(TabFormattingInfo, MergeAppliesOwnStopsOverTheParent) {
  TabFormattingInfo parent, own;
  parent.Add(TabInfo(720));
  parent.Add(TabInfo(1440));
  own.Add(Deleted(720));
  own.Add(Deleted(3000));  // nothing to delete: dropped too
  own.Add(TabInfo(1440, TabAlignmentType::Center));
  own.Add(TabInfo(100));
  // The parent {720, 1440} loses 720 to the deletion, 1440 is replaced by the centred stop and 100
  // is added. A deletion mark never reaches the result, even when, as at 3000, the parent has no
  // such stop.
  auto merged = own.Merge(parent);
  EXPECT_EQ(Positions(*merged), (std::vector<int32_t>{100, 1440}));
  EXPECT_EQ(merged->GetItem(1).alignment, TabAlignmentType::Center);
}

TEST(TabFormattingInfo, AddRangeAndMergeKeepTheLastStopAtEachPosition) {
  TabFormattingInfo tabs;
  tabs.Add(TabInfo(1440));
  // The range is applied in order: 720 is added and then replaced by its centred twin, while 1440
  // replaces the stop that was there before the call.
  tabs.AddRange(std::vector<TabInfo>{TabInfo(720), TabInfo(1440, TabAlignmentType::Right),
                                     TabInfo(720, TabAlignmentType::Center)});
  EXPECT_EQ(Positions(tabs), (std::vector<int32_t>{720, 1440}));
  EXPECT_EQ(tabs.GetItem(0).alignment, TabAlignmentType::Center);
  EXPECT_EQ(tabs.GetItem(1).alignment, TabAlignmentType::Right);
  // Source and target are the same object here, so AddRange must not depend on its argument
  // staying untouched while it writes.
  tabs.AddRange(tabs);  // adding a list to itself changes nothing
  EXPECT_EQ(Positions(tabs), (std::vector<int32_t>{720, 1440}));

  // A list taken from a file as it stands: unsorted, a position twice.
  const TabFormattingInfo own(
      std::vector<TabInfo>{TabInfo(2000), TabInfo(500), TabInfo(2000, TabAlignmentType::Decimal)});
  // The constructor leaves the list as given, so Merge itself has to sort and resolve repeats. Of
  // the two stops at 2000 the later, decimal one wins, and the parent's 720 and 1440 are kept.
  auto merged = own.Merge(tabs);
  EXPECT_EQ(Positions(*merged), (std::vector<int32_t>{500, 720, 1440, 2000}));
  EXPECT_EQ(merged->GetItem(3).alignment, TabAlignmentType::Decimal);
}

TEST(TabFormattingInfo, NormalizeGivesTheDifferenceThatMergesBack) {
  TabFormattingInfo parent;
  parent.Add(TabInfo(720));
  parent.Add(TabInfo(1440));
  // Three edge cases with different results: an empty parent gives a null pointer, a list equal to
  // its parent gives an empty difference, and an empty list gives one deletion for each parent
  // stop. Callers must test for null before using the result.
  EXPECT_EQ(parent.NormalizeTabs(TabFormattingInfo()), nullptr);
  EXPECT_EQ(parent.NormalizeTabs(parent)->Count(), 0);
  auto from_empty = TabFormattingInfo().NormalizeTabs(parent);
  ASSERT_EQ(from_empty->Count(), 2);
  EXPECT_TRUE(from_empty->GetItem(0).deleted && from_empty->GetItem(1).deleted);

  TabFormattingInfo absolute;
  absolute.Add(TabInfo(500));
  absolute.Add(TabInfo(1440, TabAlignmentType::Decimal));
  absolute.Add(TabInfo(2000));
  // Against {720, 1440} the difference holds 500 and 2000 as new stops, 720 as a deletion and 1440
  // with its changed alignment. Positions lists deletions too, which is why 720 shows up although
  // the absolute list lacks it.
  auto difference = absolute.NormalizeTabs(parent);
  EXPECT_EQ(Positions(*difference), (std::vector<int32_t>{500, 720, 1440, 2000}));
  EXPECT_TRUE(absolute == *difference->Merge(parent));
}

TEST(TabFormattingInfo, RandomListsNormaliseAndMergeBack) {
  // A fixed seed makes a failing round repeatable, and the trace message below names the round.
  const uint32_t seed = 4242;
  std::mt19937 random(seed);
  auto random_list = [&] {
    auto tabs = std::make_unique<TabFormattingInfo>();
    // Up to five stops are drawn from only eight positions, 0 to 2520 in steps of 360. The two
    // lists therefore often share positions, which exercises replacement and deletion. Repeats
    // within a list collapse in Add, so it may end up shorter than count.
    const int count = static_cast<int>(random() % 6);
    for (int i = 0; i < count; ++i)
      tabs->Add(TabInfo(static_cast<int32_t>(random() % 8) * 360,
                        static_cast<TabAlignmentType>(random() % 4)));
    return tabs;
  };
  for (int round = 0; round < 500; ++round) {
    SCOPED_TRACE(testing::Message() << "seed " << seed << " round " << round);
    const auto absolute = random_list();
    const auto parent = random_list();
    auto difference = absolute->NormalizeTabs(*parent);
    if (parent->Count() == 0) {
      EXPECT_EQ(difference, nullptr);
      continue;
    }
    // ASSERT rather than EXPECT, because the next line dereferences the pointer.
    ASSERT_NE(difference, nullptr);
    EXPECT_TRUE(*absolute == *difference->Merge(*parent));
  }
}

TEST(PatternLines, EveryUnderlineKindResolvesToItsOwnLine) {
  UnderlineRepository repository;
  ASSERT_EQ(repository.Count(), 18);
  for (int kind = 0; kind < kUnderlineTypeCount; ++kind) {
    // Line class, id and underline type must keep the same numbering, since the casts compare them
    // as plain integers. Inserting a value into just one of these enumerations breaks this loop.
    const Underline& line = repository.GetPatternLineByType(static_cast<UnderlineType>(kind));
    EXPECT_EQ(static_cast<int>(line.LineClass()), kind);
    EXPECT_EQ(static_cast<int>(line.Id()), kind);
  }
  EXPECT_THROW(repository.GetPatternLineByType(static_cast<UnderlineType>(18)), ArgumentException);
  StrikeoutRepository strikeouts;
  EXPECT_EQ(strikeouts.GetPatternLineByType(StrikeoutType::Double).Id(), StrikeoutType::Double);
  // Written out by hand because the message is checked as well as the type. Without ADD_FAILURE
  // the test would pass if nothing were thrown.
  try {
    strikeouts.GetPatternLineByType(StrikeoutType::None);
    ADD_FAILURE() << "no exception";
  } catch (const ArgumentException& e) {
    EXPECT_STREQ(e.what(), "Error StrikeoutType");
  }
}

TEST(PatternLines, LineBoundsBySizeRule) {
  UnderlineRepository underlines;
  StrikeoutRepository strikeouts;
  const LineRect area{0, 0, 100, 20};
  // The same area and thickness 2 give four results: Single is a strip at the bottom (20 - 2 =
  // 18), ThickSingle gives up one unit at the bottom, Wave keeps the whole area and None gives an
  // empty rectangle.
  EXPECT_EQ(underlines.GetPatternLineByType(UnderlineType::Single).CalcLineBounds(area, 2),
            (LineRect{0, 18, 100, 20}));
  EXPECT_EQ(underlines.GetPatternLineByType(UnderlineType::ThickSingle).CalcLineBounds(area, 2),
            (LineRect{0, 0, 100, 19}));
  EXPECT_EQ(underlines.GetPatternLineByType(UnderlineType::Wave).CalcLineBounds(area, 2), area);
  EXPECT_EQ(underlines.GetPatternLineByType(UnderlineType::None).CalcLineBounds(area, 2),
            LineRect{});
  const LineRect doubled =
      strikeouts.GetPatternLineByType(StrikeoutType::Double).CalcLineBounds({0, 10, 100, 30}, 3);
  // With thickness 3 the double line takes three thicknesses, 3 * 3 = 9. Its top of 6 agrees with
  // centring on the area's top in integer arithmetic: 10 - 9 / 2 = 6.
  EXPECT_EQ(doubled.top, 6);
  EXPECT_EQ(doubled.Height(), 9);
  const LineRectF bounds{0, 0, 10, 4};
  EXPECT_EQ(
      underlines.GetPatternLineByType(UnderlineType::Single).CalcLinePenVerticalOffset(bounds), 2);
  EXPECT_EQ(
      underlines.GetPatternLineByType(UnderlineType::Double).CalcLinePenVerticalOffset(bounds), 0);
}

// Implements the strikeout family alone, so the counter shows whether a line reached a painter
// that can draw it.
struct RecordingStrikeoutPainter : StrikeoutPainter {
  int calls = 0;
  void DrawStrikeout(const Strikeout&, const LineRectF&, AlphaColor) override { ++calls; }
};

TEST(PatternLines, PainterWithoutTheFamilyDrawsNothing) {
  UnderlineRepository underlines;
  StrikeoutRepository strikeouts;
  RecordingStrikeoutPainter painter;
  underlines.GetPatternLineByType(UnderlineType::Single).Draw(painter, {}, 0);
  EXPECT_EQ(painter.calls, 0);
  strikeouts.GetPatternLineByType(StrikeoutType::Single).Draw(painter, {}, 0);
  EXPECT_EQ(painter.calls, 1);
  // A class from the other family is not found: the call returns false and the repository keeps
  // its 18 lines.
  EXPECT_FALSE(underlines.UnregisterPatternLine(PatternLineClass::StrikeoutSingle));
  EXPECT_EQ(underlines.Count(), 18);
}

TEST(BorderRepositories, PresetsAndStyleLookups) {
  int events = 0;
  // Doubling makes a converted width distinguishable from a raw one.
  BorderInfoRepository presets([](int32_t twips) { return twips * 2; });
  presets.OnUpdateUI().Add([&](BorderInfoRepository&) { ++events; });
  EXPECT_EQ(presets.Count(), 26);
  EXPECT_EQ(presets.CurrentItem().style, BorderLineStyle::Single);
  EXPECT_EQ(presets.CurrentItem().width, 20);
  EXPECT_EQ(presets.GetItemIndexByLineStyle(BorderLineStyle::Thick), -1);
  EXPECT_EQ(presets.GetItemIndexByLineStyle(BorderLineStyle::Inset), 23);
  EXPECT_EQ(presets.GetItemByLineStyle(BorderLineStyle::Disabled)->width, 0);
  // Index 1 is already current, so no event is raised; only a real change to index 2 notifies.
  presets.SetCurrentItemIndex(1);
  EXPECT_EQ(events, 0);
  presets.SetCurrentItemIndex(2);
  EXPECT_EQ(events, 1);
  // Valid indexes run from 0 to 25. Both refusals must leave the current index at 2.
  EXPECT_THROW(presets.SetCurrentItemIndex(26), RichEditException);
  EXPECT_THROW(presets.SetCurrentItemIndex(-1), RichEditException);
  EXPECT_EQ(presets.CurrentItemIndex(), 2);

  // The static lookup always has a line to return here, falling back to the single underline for
  // Thick. GetCharacterLineByType below answers null for the same style, so its callers have to
  // check.
  EXPECT_EQ(BorderInfoRepository::GetUnderlineByBorderLineStyle(BorderLineStyle::Thick).LineClass(),
            PatternLineClass::UnderlineSingle);
  EXPECT_EQ(BorderInfoRepository::GetUnderlineByBorderLineStyle(BorderLineStyle::None).LineClass(),
            PatternLineClass::NoneUnderline);

  BorderLineRepository lines;
  EXPECT_EQ(lines.Count(), 18);
  // Compared by address: item 0 is the shared instance itself, not an equal copy.
  EXPECT_EQ(&lines.Item(0), &Underline::SharedNoneUnderline());
  EXPECT_EQ(lines.GetCharacterLineByType(BorderLineStyle::Single), nullptr);
  EXPECT_EQ(lines.GetCharacterLineByType(BorderLineStyle::Thick), nullptr);
  EXPECT_EQ(lines.GetCharacterLineByType(BorderLineStyle::DotDash)->LineClass(),
            PatternLineClass::UnderlineDashDotted);
}

TEST(ListLevelInfo, DefaultsAndRefusals) {
  ListLevelInfo info;
  info.InitializeAsDefault();
  EXPECT_EQ(info.start, 1);
  EXPECT_EQ(info.separator, u'\t');
  EXPECT_EQ(info.display_format_string, u"%0:s.");
  EXPECT_THROW(info.SetStart(-1), RichEditException);
  EXPECT_THROW(info.SetRelativeRestartLevel(-1), RichEditException);
  ListLevelInfo upper;
  // After the copy the two differ in nothing but the letter case of the pattern, so the inequality
  // shows that case counts.
  upper.CopyFrom(info);
  upper.display_format_string = u"%0:S.";
  EXPECT_FALSE(upper == info);
}

TEST(ListLevelInfo, DisplayPatternsFromDocumentsAreNeverPrintfPatterns) {
  const std::vector<std::u16string> levels{u"1", u"2", u"iii"};
  // A placeholder is a percent sign, one digit, a colon and s, and the digit indexes the levels
  // from 0: %2:s gives iii. A missing level gives empty text, and anything that does not fit the
  // form, such as the three digits in %123:s, is copied through unchanged.
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"%0:s.", u"1."},
      {u"%0:s.%1:s.%2:s", u"1.2.iii"},
      {u"%9:s)", u")"},              // a level the list does not have
      {u"%n%s%d%x%", u"%n%s%d%x%"},  // printf directives are plain text
      {u"%0:", u"%0:"},              // truncated placeholder
      {u"100%", u"100%"},
      {u"%123:s", u"%123:s"},
  };
  for (const auto& [pattern, text] : cases) EXPECT_EQ(ListLevelDisplayText(pattern, levels), text);
}

}  // namespace
}  // namespace qw
