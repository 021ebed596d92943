// The numbers of list paragraphs: counting, restarts, overrides, the story's counter cache, and the
// number text.
#include <functional>
#include <string>
#include <vector>

#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"
#include "model/formatting/styles.h"
#include "model/numbering/numbering_counters.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/simple_paragraph.h"
#include "numbering_test_support.h"

namespace qw::testing_numbering {
namespace {

using Counters = std::vector<int32_t>;

// Adds short access to the main story and its paragraphs to the shared numbering fixture. Both
// accessors go through model_ on each call, so they stay right when a test replaces the model.
class NumberingCountersTest : public NumberingTest {
 protected:
  PieceTable& Main() { return *model_->MainPieceTable(); }
  Paragraph& At(int32_t index) { return *Main().Paragraphs()[index]; }
  // One paragraph per entry: {list index, level}; a list index of -1 leaves the paragraph out.
  void MakeParagraphs(const std::vector<std::pair<int32_t, int32_t>>& items) {
    // The new paragraphs go in front of the one an empty story already has. Eight items therefore
    // give nine paragraphs, with the items at 0 to 7 and the closing paragraph at 8.
    Main().InsertParagraphs(0, static_cast<int32_t>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
      At(static_cast<int32_t>(i)).SetNumberingListIndex(items[i].first);
      At(static_cast<int32_t>(i)).SetListLevelIndex(items[i].second);
    }
  }
  // Counts without the cache: a new calculator for each paragraph, so nothing carries over from
  // one answer to the next.
  std::vector<Counters> AllCounters() {
    std::vector<Counters> result;
    for (int32_t i = 0; i < Main().Paragraphs().Count(); ++i) {
      // Paragraphs outside a list add no entry, so positions in the result can differ from
      // paragraph indexes.
      if (At(i).GetAbstractNumberingListIndex() < 0) continue;
      NumberingListCountersCalculator calculator(*At(i).GetAbstractNumberingList());
      result.push_back(calculator.CalculateCounters(At(i)));
    }
    return result;
  }
};

TEST_F(NumberingCountersTest, LevelsCountAndRestart) {
  const int32_t l = AddList();
  MakeParagraphs({{l, 0}, {l, 0}, {l, 1}, {l, 1}, {l, 0}, {l, 1}});
  // An answer holds one number per level down to the paragraph's own. The fifth paragraph advances
  // level 0 to 3, so the sixth starts level 1 again and gives {3, 1}.
  EXPECT_EQ(AllCounters(), (std::vector<Counters>{{1}, {2}, {2, 1}, {2, 2}, {3}, {3, 1}}));
}

TEST_F(NumberingCountersTest, SkippedLevelsCountAsStarted) {
  MakeParagraphs({{AddList(), 2}});
  // No paragraph stands on levels 0 and 1, yet both show 1 rather than 0.
  EXPECT_EQ(AllCounters(), (std::vector<Counters>{{1, 1, 1}}));
}

TEST_F(NumberingCountersTest, SuppressRestartKeepsCounting) {
  const int32_t l = AddList();
  Abstract(0).Level(1).ListLevelProperties().SetSuppressRestart(true);
  MakeParagraphs({{l, 0}, {l, 1}, {l, 0}, {l, 1}});
  // With the usual restart the last answer would be {2, 1}; here level 1 goes on from the 1 it had
  // under the first item.
  EXPECT_EQ(AllCounters(), (std::vector<Counters>{{1}, {1, 1}, {2}, {2, 2}}));
}

TEST_F(NumberingCountersTest, RelativeRestartLevelRestartsOnlyOnTheNamedLevel) {
  const int32_t l = AddList();
  Abstract(0).Level(2).ListLevelProperties().SetRelativeRestartLevel(1);
  MakeParagraphs({{l, 0}, {l, 1}, {l, 2}, {l, 1}, {l, 2}, {l, 0}, {l, 2}});
  // Level 2 restarts after level 0 advanced, not after level 1 did.
  EXPECT_EQ(AllCounters(),
            (std::vector<Counters>{{1}, {1, 1}, {1, 1, 1}, {1, 2}, {1, 2, 2}, {2}, {2, 1, 1}}));
}

// Counting belongs to the abstract list: b goes on with 3 and 4 after a, and the paragraph of the
// other list between them does not disturb it.
TEST_F(NumberingCountersTest, InstancesOfOneAbstractListShareTheSequence) {
  const int32_t a = AddList();
  const int32_t b = AddInstance(0);
  const int32_t other = AddList();
  MakeParagraphs({{a, 0}, {a, 0}, {other, 0}, {b, 0}, {b, 0}});
  EXPECT_EQ(AllCounters(), (std::vector<Counters>{{1}, {2}, {1}, {3}, {4}}));
  // A start override applies to the instance's first paragraph only.
  List(b).Levels()[0].SetOverrideStart(true);
  List(b).Levels()[0].SetNewStart(1);
  // The last answer is 2, not 1: if the override took effect at each paragraph of the instance,
  // both would show 1.
  EXPECT_EQ(AllCounters(), (std::vector<Counters>{{1}, {2}, {1}, {1}, {2}}));
}

TEST_F(NumberingCountersTest, ALevelTheListLacksCountsNothing) {
  const int32_t l = AddList();
  MakeParagraphs({{l, 0}, {l, 9}, {l, 0}});
  // The third paragraph follows the first as 2, as if the one on level 9 were not there.
  EXPECT_EQ(AllCounters().back(), Counters{2});
  EXPECT_FALSE(At(1).IsInList());
}

TEST_F(NumberingCountersTest, CacheAnswersInAnyOrder) {
  const int32_t l = AddList();
  std::vector<std::pair<int32_t, int32_t>> items;
  // Every seventh paragraph from 3 on is outside the list, which wins over the level choice: 10 is
  // a multiple of 5 but leaves remainder 3 on division by 7, so it gets -1.
  for (int32_t i = 0; i < 300; ++i) items.push_back({i % 7 == 3 ? -1 : l, i % 5 == 0 ? 0 : 1});
  MakeParagraphs(items);
  NumberingListCalculatorCache& cache = Main().Numbering().NumberingListCalculatorCache();
  std::vector<Counters> expected;
  for (int32_t i = 0; i < 300; ++i) {
    if (At(i).GetAbstractNumberingListIndex() < 0) continue;
    NumberingListCountersCalculator calculator(*At(i).GetAbstractNumberingList());
    // Asked front to back, the cache must give what a count from scratch gives.
    EXPECT_EQ(cache.GetRangeListCounters(At(i)), calculator.CalculateCounters(At(i))) << i;
  }
  // Backward, as painting upward asks, and a jump back into the middle.
  for (const int32_t i : {299, 250, 200, 129, 128, 127, 64, 63, 5, 7, 3, 0}) {
    // Skips 129 and 3, which both leave remainder 3 on division by 7.
    if (At(i).GetAbstractNumberingListIndex() < 0) continue;
    NumberingListCountersCalculator calculator(*At(i).GetAbstractNumberingList());
    EXPECT_EQ(cache.GetRangeListCounters(At(i)), calculator.CalculateCounters(At(i))) << i;
  }
}

TEST_F(NumberingCountersTest, AnEarlierQuestionRestartsTheWalk) {
  const int32_t l = AddList();
  MakeParagraphs({{l, 0}, {l, 0}, {l, 0}, {l, 0}, {l, 0}, {l, 0}, {l, 0}, {l, 0}});
  NumberingListCalculatorCache& cache = Main().Numbering().NumberingListCalculatorCache();
  EXPECT_EQ(cache.GetRangeListCounters(At(3)), Counters{4});
  EXPECT_EQ(cache.GetRangeListCounters(At(7)), Counters{8});
  EXPECT_EQ(cache.GetRangeListCounters(At(5)), Counters{6});
  // The walk had reached 7, so the question about 5 cannot go forward from there; the index shows
  // that it was made again and stopped at 5.
  EXPECT_EQ(cache.LastProcessedParagraphIndex(), 5);
  EXPECT_TRUE(cache.GetRangeListCounters(At(8)).empty());  // the story's last paragraph
}

TEST_F(NumberingCountersTest, ACachedWalkIsForgottenWhenNumberingChanges) {
  // Four paragraphs of one list; `prepare` sets the case up, then the cache walks to the third,
  // then `change` comes, and the question about the last one must not go on from the walk made
  // before. Bare setters, as readers use them, as well as level and style changes.
  using Step = std::function<void(int32_t list, int32_t other)>;
  // One way of making a walk stale. The steps capture the fixture by reference and read model_
  // when they run, so they act on the model the loop below has just created.
  struct Case {
    const char* name;
    Step prepare;
    Step change;
  };
  const Step nothing = [](int32_t, int32_t) {};
  // Each change alters what a count from scratch would give or what it is based on. Moving
  // paragraph 1 to the other list, for example, turns the last number from 4 into 3.
  const Case cases[] = {
      {"a paragraph's list", nothing,
       [&](int32_t, int32_t other) { At(1).SetNumberingListIndex(other); }},
      {"a paragraph's level", nothing, [&](int32_t, int32_t) { At(1).SetListLevelIndex(1); }},
      {"a level's start", nothing,
       [&](int32_t, int32_t) { Abstract(0).Level(0).ListLevelProperties().SetStart(10); }},
      {"an instance's start override", nothing,
       [&](int32_t list, int32_t) {
         List(list).Levels()[0].SetNewStart(5);
         List(list).Levels()[0].SetOverrideStart(true);
       }},
      {"the style's level",
       [&](int32_t list, int32_t) {
         // Paragraphs 2 and 3 give up their own list and take it from the style, so the later
         // change of the style's level reaches them without any setter being called on a
         // paragraph.
         model_->ParagraphStyles().GetItem(0)->SetNumberingListIndex(list);
         At(3).SetNumberingListIndex(-1);
         At(2).SetNumberingListIndex(-1);
       },
       [&](int32_t, int32_t) {
         model_->ParagraphStyles().GetItem(0)->SetNumberingListLevelIndex(1);
       }},
      {"a paragraph's style", [&](int32_t, int32_t) { At(1).SetNumberingListIndex(-1); },
       [&](int32_t list, int32_t) {
         auto style = std::make_unique<ParagraphStyle>(model_.get(), nullptr, u"Listed");
         style->SetNumberingListIndex(list);
         style->SetNumberingListLevelIndex(0);
         // The collection takes ownership of the style and returns its index. Paragraph 1 was
         // outside the list until now, so the last paragraph goes from 3 to 4.
         At(1).SetParagraphStyleIndex(model_->ParagraphStyles().Add(std::move(style)));
       }},
      {"content set in bulk", nothing,
       [&](int32_t, int32_t) {
         // Setting content starts from an empty document: lists and paragraphs come anew.
         BeginSetContent(*model_);
         // A new index is needed, since the one passed in belongs to the content that was just
         // dropped.
         const int32_t list = AddList();
         // The leading paragraph without a list shifts the rest by one, so the last is 4. Going on
         // from the old count of 3 at paragraph 2 would give 5.
         MakeParagraphs({{-1, 0}, {list, 0}, {list, 0}, {list, 0}, {list, 0}});
         EndSetContent(*model_, DocumentModelChangeType::LoadNewDocument);
       }},
  };
  for (const Case& c : cases) {
    // A new model per case gives an unused cache and keeps one case's lists and style changes out
    // of the next.
    model_ = DocumentModel::Create();
    const int32_t list = AddList();
    const int32_t other = AddList();
    MakeParagraphs({{list, 0}, {list, 0}, {list, 0}, {list, 0}});
    c.prepare(list, other);
    // This question is what fills the cache; without it there would be no earlier walk to forget.
    // It has to come after prepare and before change.
    ASSERT_EQ(Main().Numbering().NumberingListCalculatorCache().GetRangeListCounters(At(2)).size(),
              1u);
    c.change(list, other);
    // Skips the story's closing paragraph, which was not made by the test: 5 - 2 = 3 for four
    // items, 6 - 2 = 4 after the bulk case.
    const int32_t last = Main().Paragraphs().Count() - 2;
    NumberingListCountersCalculator calculator(*At(last).GetAbstractNumberingList());
    const Counters expected = calculator.CalculateCounters(At(last));
    EXPECT_EQ(Main().Numbering().NumberingListCalculatorCache().GetRangeListCounters(At(last)),
              expected)
        << c.name;
  }
}

TEST_F(NumberingCountersTest, NumberTextUsesEachLevelsFormat) {
  const int32_t l = AddList();
  Abstract(0).Level(1).ListLevelProperties().SetFormat(NumberingFormat::LowerRoman);
  Abstract(0).Level(1).ListLevelProperties().SetDisplayFormatString(u"%0:s.%1:s.");
  MakeParagraphs({{l, 0}, {l, 1}, {l, 1}, {l, 1}});
  // The paragraph's counters are {1, 3}: level 0 is written in its own format as 1, level 1 in
  // lower roman as iii.
  EXPECT_EQ(At(3).GetNumberingListText(), u"1.iii.");
  const int32_t counters[] = {1, 3};
  // With true as the last argument the second number comes out as 3, although its level is still
  // set to lower roman.
  EXPECT_EQ(Paragraph::Format(u"%0:s.%1:s.", counters, List(l).Levels(), 1033, true), u"1.3.");
  // A malformed pattern shows the first number.
  EXPECT_EQ(Paragraph::Format(u"%0:s.%d", counters, List(l).Levels(), 1033, false), u"1");
  Abstract(0).Level(1).ListLevelProperties().SetFormat(NumberingFormat::Bullet);
  Abstract(0).Level(1).ListLevelProperties().SetDisplayFormatString(u"\u00B7x");
  // A bullet level shows just the first character of its pattern and no number, so the x is
  // dropped.
  EXPECT_EQ(At(3).GetNumberingListText(), u"\u00B7");
}

TEST_F(NumberingCountersTest, StyleNumberingAppliesUnlessSwitchedOff) {
  // Made first so that index 0 exists for the third paragraph and differs from the style's list.
  AddList();
  const int32_t style_list = AddList();
  ParagraphStyle& style = *model_->ParagraphStyles().GetItem(0);
  style.SetNumberingListIndex(style_list);
  style.SetNumberingListLevelIndex(1);
  // Three cases: -1 takes the style's list, -2 switches numbering off despite the style, and 0 is
  // a list of the paragraph's own.
  MakeParagraphs({{-1, 0}, {-2, 4}, {0, 2}});
  EXPECT_EQ(At(0).GetNumberingListIndex(), style_list);
  EXPECT_EQ(At(0).GetListLevelIndex(), 1);
  // The own variant looks at the paragraph alone and finds no list; the next one also follows the
  // style.
  EXPECT_EQ(At(0).GetOwnListLevelParagraphProperties(), nullptr);
  EXPECT_NE(At(0).GetListLevelParagraphProperties(), nullptr);
  EXPECT_EQ(At(1).GetNumberingListIndex(), -2);
  EXPECT_FALSE(At(1).IsInList());
  // The level still comes from the style even with numbering switched off; the paragraph's own 4
  // is not used.
  EXPECT_EQ(At(1).GetListLevelIndex(), 1);
  EXPECT_EQ(At(2).GetListLevelIndex(), 2);
  EXPECT_TRUE(At(2).IsInList());
  Abstract(0).Level(2).ListLevelProperties().SetFormat(NumberingFormat::None);
  // The paragraph keeps its list index, but a level with the format None takes it out of the list.
  EXPECT_FALSE(At(2).IsInList());
}

TEST_F(NumberingCountersTest, ListIndexCalculatorPrefersThePreviousParagraph) {
  const int32_t simple = AddList();
  Abstract(0).Level(0).ListLevelProperties().SetTemplateCode(777);
  const int32_t bullet = AddList();
  Abstract(1).Level(0).ListLevelProperties().SetFormat(NumberingFormat::Bullet);
  MakeParagraphs({{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {bullet, 0}});
  NumberingListIndexCalculator wants_bullets(model_->Numbering(), NumberingType::Bullet);
  // Nothing stands before paragraph 0, so the answer comes from paragraph 4, just after the range.
  EXPECT_EQ(wants_bullets.GetListIndex(0, 3), bullet);
  EXPECT_TRUE(wants_bullets.ContinueList());
  NumberingListIndexCalculator wants_numbers(model_->Numbering(), NumberingType::Simple);
  // The same neighbour is a bullet paragraph, which is no match when simple numbering is wanted.
  EXPECT_EQ(wants_numbers.GetListIndex(0, 3), -1);
  EXPECT_EQ(wants_numbers.GetListIndex(1, 5), -1);  // nothing before, the end is the last
  At(0).SetNumberingListIndex(simple);
  // Paragraph 0, just before the range, now has a simple list, so its index is the answer.
  EXPECT_EQ(wants_numbers.GetListIndex(1, 2), simple);
  const int32_t made = wants_numbers.CreateNewList(Abstract(0));
  // Indexes 0 and 1 are taken by the two lists above. The new list gets an abstract list with an
  // id of its own but equal content, so its paragraphs are not counted along with those of the
  // source.
  EXPECT_EQ(made, 2);
  EXPECT_NE(List(made).AbstractNumberingList().GetId(), Abstract(0).GetId());
  EXPECT_TRUE(List(made).AbstractNumberingList().IsEqual(Abstract(0)));
}

}  // namespace
}  // namespace qw::testing_numbering
