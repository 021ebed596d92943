// Numbering lists and their levels: identifiers, kinds, copying, reference levels, undo of adding.
#include <climits>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "model/document/piece_table.h"
#include "model/formatting/list_level_properties.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/story/simple_paragraph.h"
#include "numbering_test_support.h"

namespace qw::testing_numbering {
namespace {

using NumberingListsTest = NumberingTest;

// GetId returns the stored identifier, -1 while there is none; Id assigns one if needed. Numbers
// therefore follow the order in which Id is first called, not the order of adding. The next one is
// the largest in use plus one, so after 7 comes 8.
TEST_F(NumberingListsTest, ListIdentifiersIncreaseAboveTheLargestInUse) {
  const int32_t first = AddList();
  const int32_t second = AddList();
  EXPECT_EQ(List(first).GetId(), -1);  // assigned on first read only
  EXPECT_EQ(List(first).Id(), 1);
  EXPECT_EQ(List(second).Id(), 2);
  List(AddList()).SetId(7);
  EXPECT_EQ(List(AddList()).Id(), 8);
}

TEST_F(NumberingListsTest, AfterTheLargestIdentifierTheLowestUnusedOneIsTaken) {
  // A file may carry the largest 32-bit identifier: counting on from it must neither overflow nor
  // search for ever.
  List(AddList()).SetId(1);
  List(AddList()).SetId(INT_MAX);
  List(AddList()).SetId(3);
  // With 1, 3 and INT_MAX in use there is no room above the largest, so the search goes up from
  // the bottom and finds 2. After that 1, 2 and 3 are taken and the next list gets 4.
  EXPECT_EQ(List(AddList()).Id(), 2);
  EXPECT_EQ(List(AddList()).Id(), 4);
}

// Abstract lists draw their identifiers from zero up to just below INT_MAX. Their template code is
// the same for all new lists, so it cannot tell two of them apart; the identifier does that.
TEST_F(NumberingListsTest, AbstractIdentifiersAreUniqueAndNonNegative) {
  std::vector<int32_t> ids;
  for (int i = 0; i < 20; ++i) {
    AddList();
    ids.push_back(Abstract(i).Id());
    EXPECT_GE(ids.back(), 0);
    EXPECT_LT(ids.back(), INT_MAX);
    EXPECT_EQ(Abstract(i).TemplateCode(), 67698717);
  }
  // adjacent_find compares neighbours only, so the identifiers must be sorted for it to find equal
  // ones.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

// With one abstract list the only valid index is 0; -1 and 1 are the nearest values on either
// side. The constructor checks the index itself, so a list over a missing abstract list cannot
// come into being.
TEST_F(NumberingListsTest, AnInstanceNeedsAnExistingAbstractList) {
  AddList();
  for (const int32_t index : {-1, 1}) {
    const std::string message = MessageOf([&] { NumberingList list(model_->Numbering(), index); });
    EXPECT_EQ(message, "'" + std::to_string(index) +
                           "' is not a valid value for 'abstractNumberingListIndex'");
  }
}

// The abstract list takes ownership of the levels and keeps the very objects it is given, in their
// order. It needs exactly nine, since its levels are read by index up to kListLevelCount.
TEST_F(NumberingListsTest, AnAbstractListTakesNineGivenLevelsAndRefusesAnotherNumber) {
  std::vector<std::unique_ptr<ListLevel>> levels;
  // The addresses are noted before the move, because the vector of owners no longer holds the
  // levels afterwards.
  std::vector<const ListLevel*> given;
  for (int32_t i = 0; i < 9; ++i) {
    levels.push_back(std::make_unique<ListLevel>(*model_));
    given.push_back(levels.back().get());
  }
  AbstractNumberingList list(model_->Numbering(), std::move(levels));
  ASSERT_EQ(list.Levels().Count(), 9);
  for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(&list.Level(i), given[static_cast<size_t>(i)]);

  // An empty vector and the counts just below and just above nine are refused, and the message
  // names the count received.
  for (const size_t count : {size_t{0}, size_t{8}, size_t{10}}) {
    std::vector<std::unique_ptr<ListLevel>> wrong;
    for (size_t i = 0; i < count; ++i) wrong.push_back(std::make_unique<ListLevel>(*model_));
    EXPECT_EQ(MessageOf([&] { AbstractNumberingList(model_->Numbering(), std::move(wrong)); }),
              "'" + std::to_string(count) + "' is not a valid value for 'levels'");
  }
}

// The kind is worked out, not stored. A bullet on the first level decides first; otherwise a
// template code other than 0 on some level means a simple list, and no code at all a multilevel
// one.
TEST_F(NumberingListsTest, ListKindFollowsFirstLevelAndTemplateCodes) {
  AbstractNumberingList& list = Abstract(List(AddList()).AbstractNumberingListIndex());
  EXPECT_EQ(NumberingListHelper::GetListType(list), NumberingType::MultiLevel);
  list.Level(3).ListLevelProperties().SetTemplateCode(1234);
  // One code is enough, and it need not be on the first level.
  EXPECT_EQ(NumberingListHelper::GetListType(list), NumberingType::Simple);
  list.Level(0).ListLevelProperties().SetFormat(NumberingFormat::Bullet);
  EXPECT_EQ(NumberingListHelper::GetListType(list), NumberingType::Bullet);

  // A multilevel kind clears every template code and keeps the bullet formats.
  NumberingListHelper::SetListType(list, NumberingType::MultiLevel);
  for (int32_t i = 0; i < kListLevelCount; ++i)
    EXPECT_EQ(list.Level(i).ListLevelProperties().TemplateCode(), 0);
  // Asking for a multilevel list does not ensure that GetListType then says so: the first level's
  // bullet format is still there and is looked at before the codes.
  EXPECT_EQ(NumberingListHelper::GetListType(list), NumberingType::Bullet);

  // Simple on a bullet list: template codes everywhere, and decimal numbers.
  NumberingListHelper::SetListType(list, NumberingType::Simple);
  for (int32_t i = 0; i < kListLevelCount; ++i) {
    EXPECT_GE(list.Level(i).ListLevelProperties().TemplateCode(), 256);
    EXPECT_EQ(list.Level(i).ListLevelProperties().Format(), NumberingFormat::Decimal);
  }
  EXPECT_EQ(NumberingListHelper::GetListType(list), NumberingType::Simple);
}

// Two tests for a bullet differ on patterns without a placeholder. BulletLevel accepts one
// character only, IsBulletLevel also a longer text such as "ab". The bullet format satisfies both,
// whatever the pattern. GetLevelType follows IsBulletLevel.
TEST_F(NumberingListsTest, BulletLevelsByFormatAndPattern) {
  struct Case {
    NumberingFormat format;
    std::u16string pattern;
    bool bullet_level;
    bool is_bullet_level;
  };
  const Case cases[] = {
      {NumberingFormat::Decimal, u"%0:s.", false, false},
      {NumberingFormat::Decimal, u"\u00B7", true, true},
      {NumberingFormat::Decimal, u"ab", false, true},  // no placeholder, but two characters
      {NumberingFormat::Bullet, u"%0:s.", true, true},
      {NumberingFormat::Decimal, u"%d", false, false},  // not ours: never run as printf
      {NumberingFormat::Decimal, u"%9:s", false, false},
  };
  const int32_t list_index = AddList();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern.begin(), c.pattern.end()));
    ListLevel& level = Abstract(0).Level(0);
    // The rounds share one level, so both format and pattern are set anew each time; a bullet
    // format left from an earlier case would decide the next one.
    level.ListLevelProperties().SetFormat(c.format);
    level.ListLevelProperties().SetDisplayFormatString(c.pattern);
    EXPECT_EQ(level.BulletLevel(), c.bullet_level);
    EXPECT_EQ(NumberingListHelper::IsBulletLevel(level), c.is_bullet_level);
    EXPECT_EQ(List(list_index).GetLevelType(0) == NumberingType::Bullet, c.is_bullet_level);
  }
}

// A placeholder "%i:s" is replaced by text i of the vector. Anything else after a percent sign,
// apart from a second one, makes the whole pattern invalid and gives no result instead of a partly
// expanded text.
TEST(DisplayFormat, ExpandsOnlyLevelPlaceholders) {
  const std::vector<std::u16string> texts = {u"1", u"iii"};
  EXPECT_EQ(ExpandDisplayFormat(u"%0:s.%1:s.", texts), u"1.iii.");
  EXPECT_EQ(ExpandDisplayFormat(u"(%1:s)", texts), u"(iii)");
  EXPECT_EQ(ExpandDisplayFormat(u"%0:s%%", texts), u"1%");
  // Read from the left, two pairs give two percent signs, and the fifth sign opens the placeholder
  // for text 1, "iii".
  EXPECT_EQ(ExpandDisplayFormat(u"%%%%%1:s", texts), u"%%iii");
  // With two texts the valid indexes are 0 and 1, so "%2:s" fails. An overlong index fails as
  // well, though its value would be 1.
  for (const char16_t* bad : {u"%s", u"%", u"%0", u"%0:d", u"%2:s", u"%n", u"%00000000001:s"})
    EXPECT_EQ(ExpandDisplayFormat(bad, texts), std::nullopt);
}

// "%%" is a literal percent sign, as list writers double it.
TEST(DisplayFormat, DoubledPercentIsOnePercentSign) {
  const std::vector<std::u16string> texts = {u"1"};
  // The last column is true where the pattern has no placeholder, so a paragraph would show the
  // same text whatever its number; a doubled percent sign does not count as one.
  const std::tuple<const char16_t*, const char16_t*, bool> cases[] = {
      {u"%%", u"%", true},
      {u"a%%%0:s", u"a%1", false},
      {u"%0:s%%", u"1%", false},
      {u"%%%%", u"%%", true},
  };
  for (const auto& [pattern, expanded, no_number] : cases) {
    EXPECT_EQ(ExpandDisplayFormat(pattern, texts), expanded);
    EXPECT_EQ(DisplayFormatShowsNoNumber(pattern), no_number);
  }
  // The pair is used up first, so "0:s" is plain text. The result looks like a placeholder itself
  // and must not be expanded a second time.
  EXPECT_EQ(ExpandDisplayFormat(u"%%0:s", texts), u"%0:s");
}

// A list's level is at first a reference to the abstract list's level: formatting set through it
// lands there and shows in all lists over the same abstract list. Start overrides are the
// exception and belong to the list.
TEST_F(NumberingListsTest, ReferenceLevelsWriteThroughToTheAbstractList) {
  const int32_t a = AddList();
  // This adds a second list over the same abstract list, so a change made through one can be read
  // through the other.
  const int32_t b = AddInstance(List(a).AbstractNumberingListIndex());
  AbstractListLevel& level = List(a).Levels()[2];
  level.SetFontBold(true);
  level.SetLeftIndent(1440);
  EXPECT_TRUE(Abstract(0).Level(2).FontBold());
  EXPECT_TRUE(List(b).Levels()[2].FontBold());
  EXPECT_EQ(List(b).Levels()[2].LeftIndent(), 1440);
  // A plain level has no start override.
  Abstract(0).Level(2).SetNewStart(5);
  // The setter accepts the 5 but stores nothing, and reading gives -1 as before.
  EXPECT_EQ(Abstract(0).Level(2).NewStart(), -1);
  EXPECT_FALSE(Abstract(0).Level(2).OverrideStart());
}

// A change of level properties asks for the affected range. The document's own handler was
// attached when the level was made, so it has filled in the range by the time a handler added
// later runs. A clone has no such handler and leaves the range at -1 to -1.
TEST_F(NumberingListsTest, AListLevelChangeTouchesTheWholeDocumentBeforeOtherHandlersAsk) {
  AddList();
  ListLevelProperties& own = Abstract(0).Level(1).OwnListLevelProperties();
  const std::unique_ptr<ListLevelProperties> clone = own.Clone();
  std::vector<std::pair<int32_t, int32_t>> seen;
  for (ListLevelProperties* properties : {&own, clone.get()}) {
    (void)properties->OnObtainAffectedRange().Add(
        [&seen](UndoableIndexBasedObject&, ObtainAffectedRangeEventArgs& args) {
          seen.emplace_back(args.start, args.end);
        });
    // The start must really differ from the old value, since setting an equal one might raise no
    // event.
    properties->SetStart(properties->Start() + 3);
  }
  // The level's own record marks every run; a clone is a free-standing record.
  EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{0, INT_MAX}, {-1, -1}}));
}

// The copy must keep two sorts of level apart: level 2 becomes an override level with formatting
// of its own, while level 5 stays a reference level that has just a start override.
TEST_F(NumberingListsTest, CopyKeepsOverrideLevelsAndStartOverrides) {
  const int32_t source_index = AddList();
  NumberingList& source = List(source_index);
  auto override_level = std::make_unique<OverrideListLevel>(*model_);
  override_level->SetLeftIndent(999);
  override_level->SetOverrideStart(true);
  override_level->SetNewStart(4);
  // The list takes ownership of the new level here, so the local pointer is empty afterwards and
  // the values are set before.
  source.SetLevel(2, std::move(override_level));
  source.Levels()[5].SetOverrideStart(true);
  source.Levels()[5].SetNewStart(7);

  std::unique_ptr<NumberingList> copy = source.Clone();
  EXPECT_EQ(copy->GetId(), source.GetId());
  const AbstractListLevel& copied = copy->Levels()[2];
  EXPECT_EQ(&copied.FormattingLevel(), &copied);  // an override level of its own
  EXPECT_EQ(copied.LeftIndent(), 999);
  EXPECT_EQ(copied.NewStart(), 4);
  // A reference level names another object as the source of its formatting, where an override
  // level names itself.
  EXPECT_NE(&copy->Levels()[5].FormattingLevel(), &copy->Levels()[5]);
  EXPECT_TRUE(copy->Levels()[5].OverrideStart());
  EXPECT_EQ(copy->Levels()[5].NewStart(), 7);
  EXPECT_TRUE(copy->IsEqual(source));
}

// The levels belong to different documents, so indexes into their records and styles cannot be
// compared; equality goes by the contents of the records and the names of the styles.
TEST_F(NumberingListsTest, LevelEqualityComparesRecordsAndStyleNames) {
  std::unique_ptr<DocumentModel> other = DocumentModel::Create();
  ListLevel here(*model_);
  ListLevel there(*other);
  EXPECT_TRUE(here.Equals(there));
  here.SetSpacingAfter(120);
  EXPECT_FALSE(here.Equals(there));
  there.SetSpacingAfter(120);
  // Having a style is itself a difference: the other level has none yet, though the formatting is
  // equal.
  here.SetParagraphStyleIndex(0);
  EXPECT_FALSE(here.Equals(there));  // one style missing
  there.SetParagraphStyleIndex(0);
  EXPECT_TRUE(here.Equals(there));  // both "Normal"
  EXPECT_EQ(here.SpacingAfter(), 120);
  EXPECT_EQ(here.MergedParagraphFormatting().spacing_after, 120);
}

// Adding takes two steps, first the abstract list and then the list over it. Undo goes backwards,
// so no list is left without its abstract list in between, and redo restores them in the first
// order.
TEST_F(NumberingListsTest, UndoTakesAddedListsOutAndRedoPutsThemBack) {
  AddList();
  AbstractNumberingList* abstract = &Abstract(0);
  model_->Undo();
  EXPECT_EQ(model_->Numbering().NumberingLists().Count(), 0);
  model_->Undo();
  EXPECT_EQ(model_->Numbering().AbstractNumberingLists().Count(), 0);
  EXPECT_TRUE(abstract->Deleted());
  model_->Redo();
  model_->Redo();
  ASSERT_EQ(model_->Numbering().AbstractNumberingLists().Count(), 1);
  // Redo puts back the same object, not a copy, so addresses held from before the undo are good
  // again.
  EXPECT_EQ(&Abstract(0), abstract);
  EXPECT_FALSE(abstract->Deleted());
  EXPECT_EQ(List(0).AbstractNumberingListIndex(), 0);
}

// HasListOfType answers false for a missing kind, while GetIndexOfListOfType treats it as a wrong
// argument, so callers must ask first. The message shows the kind by its number, 2 for Bullet.
TEST_F(NumberingListsTest, ListsOfAKindAreFound) {
  AddList();
  EXPECT_FALSE(model_->Numbering().AbstractNumberingLists().HasListOfType(NumberingType::Bullet));
  EXPECT_EQ(MessageOf([&] {
              (void)model_->Numbering().AbstractNumberingLists().GetIndexOfListOfType(
                  NumberingType::Bullet);
            }),
            "'2' is not a valid value for 'type'");
  AddList();
  Abstract(1).Level(0).ListLevelProperties().SetFormat(NumberingFormat::Bullet);
  EXPECT_EQ(
      model_->Numbering().AbstractNumberingLists().GetIndexOfListOfType(NumberingType::Bullet), 1);
  EXPECT_EQ(model_->Numbering().AbstractNumberingLists().GetListOfType(NumberingType::MultiLevel),
            &Abstract(0));
}

TEST_F(NumberingListsTest, ClearingTheDocumentDropsListsAndRestartsIdentifiers) {
  // Reading the identifier assigns 1. If the clear left the old numbers in account, the first list
  // afterwards would get 2.
  List(AddList()).Id();
  model_->ClearDocument();
  EXPECT_EQ(model_->Numbering().AbstractNumberingLists().Count(), 0);
  EXPECT_EQ(model_->Numbering().NumberingLists().Count(), 0);
  EXPECT_EQ(List(AddList()).Id(), 1);
}

// The template codes in use are those of the document's own records: after a clear the codes of
// the document before are free again, and the records of the new one count from the first.
TEST_F(NumberingListsTest, AClearFreesTheTemplateCodesOfTheDocumentBefore) {
  // The second round gives the same level 4343 in place of 4242. The earlier record remains in the
  // document, so 4242 counts as used although no level has it any more.
  for (int32_t code : {4242, 4343}) {
    AddList();
    Abstract(0).Level(0).ListLevelProperties().SetTemplateCode(code);
  }
  for (int32_t i = 0; i < 2; ++i) AddList();
  EXPECT_FALSE(NumberingListHelper::IsTemplateCodeUnique(model_->Numbering(), 4242));
  model_->ClearDocument();
  EXPECT_TRUE(NumberingListHelper::IsTemplateCodeUnique(model_->Numbering(), 4242));
  AddList();
  Abstract(0).Level(0).ListLevelProperties().SetTemplateCode(777);
  // A code set after the clear is found again, so the check reads the new document's records and
  // does not merely answer that everything is free.
  EXPECT_FALSE(NumberingListHelper::IsTemplateCodeUnique(model_->Numbering(), 777));
  EXPECT_TRUE(NumberingListHelper::IsTemplateCodeUnique(model_->Numbering(), 4343));
}

}  // namespace
}  // namespace qw::testing_numbering

namespace qw::testing_numbering {
namespace {

// A cached merge of a paragraph's parents was made for the paragraph properties of its own list
// level: when those change, the cached merge no longer serves.
TEST_F(NumberingListsTest, ACachedParentMergeFollowsTheOwnListLevelsProperties) {
  // The paragraph needs both a list and a level, since the properties followed here are those of
  // that one level.
  const int32_t list = AddList();
  Paragraph& paragraph = *model_->MainPieceTable()->Paragraphs()[0];
  paragraph.SetNumberingListIndex(list);
  paragraph.SetListLevelIndex(0);
  ParagraphMergedParagraphPropertiesCachedResult cached;
  // A call both tests and updates the cache. The empty cache does not match, so the answer is
  // false, but the current indexes are noted and the same call then answers true.
  EXPECT_FALSE(paragraph.TryUseParentMergedCachedResult(cached, -1));
  EXPECT_TRUE(paragraph.TryUseParentMergedCachedResult(cached, -1));
  Abstract(0).Level(0).ParagraphProperties().SetLeftIndent(1440);
  EXPECT_FALSE(paragraph.TryUseParentMergedCachedResult(cached, -1));
  // The refusal has already noted the level's new index, so the caller must rebuild the merge
  // after a false answer; the next call would accept the cache as current.
  EXPECT_EQ(cached.OwnListLevelParagraphPropertiesIndex(),
            paragraph.GetOwnListLevelParagraphPropertiesIndex());
}

}  // namespace
}  // namespace qw::testing_numbering
