// A story's fields as the field code uses them: registering fields, finding them in a range,
// their first tokens and tables of contents, results without a calculator, and fields a check
// rejects turned into plain text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "field_story.h"
#include "model/document/piece_table.h"
#include "model/fields/piece_table_field_tokens.h"
#include "model/story_fields/field_calculator_service_interface.h"
#include "model/story_fields/piece_table_fields.h"

namespace qw {
namespace {

using testing_support::FieldStory;

// Registers the fields whose marks the story holds, as a reader does: each with AddFieldToTable
// when its result end is met (so in order of last run), then every field gets its innermost
// holder as parent.
std::vector<Field*> RegisterFields(PieceTable& story) {
  std::vector<std::pair<int32_t, int32_t>> open;  // code start and code end runs
  std::vector<Field*> made;
  for (int32_t i = 0; i < story.Runs().Count(); ++i) {
    const TextRunBase* run = story.Run(i);
    if (dynamic_cast<const FieldCodeStartRun*>(run)) open.push_back({i, -1});
    if (dynamic_cast<const FieldCodeEndRun*>(run)) open.back().second = i;
    if (!dynamic_cast<const FieldResultEndRun*>(run)) continue;
    auto field = std::make_unique<Field>(&story);
    field->Code().SetInterval(open.back().first, open.back().second);
    field->Result().SetInterval(open.back().second + 1, i);
    open.pop_back();
    made.push_back(field.get());
    story.FieldOperations().AddFieldToTable(std::move(field), story.Fields().Count());
  }
  for (Field* field : made)
    for (Field* holder : made)
      if (holder->ContainsField(*field) &&
          (!field->Parent() || field->Parent()->ContainsField(*holder)))
        field->SetParent(holder);
  story.CheckInvariants();
  return made;
}

// The story in FieldStory's notation.
std::u16string Text(const PieceTable& story) {
  return testing_support::MarkedText(story, 0, story.Runs().Count() - 2);
}

TEST(PieceTableFieldsTest, FirstTokensNameTheFieldsAndFindTheTablesOfContents) {
  FieldStory story(u"{TOC \\o|a}{toc|b}{ PAGE \\* Arabic|c}");
  const std::vector<Field*> fields = RegisterFields(story.Story());
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(GetFieldToken(story.Story(), *fields[0])->Value(), u"TOC");
  EXPECT_EQ(GetFieldToken(story.Story(), *fields[2])->Value(), u"PAGE");
  // The scanner reads field names without regard to case, so "toc" is a table of contents too;
  // the name itself is compared exactly.
  EXPECT_EQ(GetFieldToken(story.Story(), *fields[1])->Value(), u"TOC");
  EXPECT_FALSE(IsTocField(story.Story(), *fields[2]));
  EXPECT_EQ(GetTocFields(story.Story()), (FieldList{fields[0], fields[1]}));
  EXPECT_FALSE(PieceTableFields::IsTocFieldName(u"toc"));
}

TEST(PieceTableFieldsTest, FieldsWhollyInsideARunRangeAreFound) {
  FieldStory story(u"{A|x{B|y}}z{C|w}");
  const std::vector<Field*> fields = RegisterFields(story.Story());  // B, A, C
  PieceTable& s = story.Story();
  const Field& a = *fields[1];
  EXPECT_EQ(s.FieldOperations().GetEntireFieldsFromInterval(a.FirstRunIndex(), a.LastRunIndex()),
            (FieldList{fields[0], fields[1]}));
  // Starting inside A leaves A out; ending before C's last run leaves C out.
  EXPECT_EQ(s.FieldOperations().GetEntireFieldsFromInterval(a.FirstRunIndex() + 1,
                                                            fields[2]->LastRunIndex() - 1),
            FieldList{fields[0]});
  EXPECT_EQ(s.FieldOperations().GetEntireFieldsFromInterval(0, s.Runs().Count() - 1),
            FieldList(fields.begin(), fields.end()));
  EXPECT_EQ(s.FieldOperations().GetChildFields(nullptr), (FieldList{fields[1], fields[2]}));
  EXPECT_EQ(s.FieldOperations().GetChildFields(&a), FieldList{fields[0]});
  EXPECT_THROW(s.FieldOperations().GetFieldsInsideInterval(0, 1), NotImplemented);
}

TEST(PieceTableFieldsTest, RejectedFieldsBecomeTextAndDisabledOnesAreLeftAlone) {
  FieldStory story(u"{KEEP|r1{BAD|in}r2}{DIS|{BAD|q}}{BAD|{KEEP|k}}z");
  PieceTable& s = story.Story();
  std::vector<Field*> fields = RegisterFields(s);
  Field& disabled = *fields[3];
  ASSERT_EQ(GetFieldToken(s, disabled)->Value(), u"DIS");
  disabled.SetDisableUpdate(true);
  std::vector<std::u16string> checked;
  s.FieldOperations().ProcessFieldsRecursive(nullptr, [&](const Field& field) {
    checked.push_back(GetFieldToken(s, field)->Value());
    return checked.back() != u"BAD";
  });
  // The inner BAD of KEEP goes, keeping "in"; the BAD inside the disabled field stays; the top
  // BAD goes and its result's KEEP field comes up to the top level, where the next pass checks
  // it.
  EXPECT_EQ(Text(s), u"{KEEP|r1inr2}{DIS|{BAD|q}}{KEEP|k}z");
  ASSERT_EQ(s.Fields().Count(), 4);
  EXPECT_EQ(s.FieldOperations().GetChildFields(nullptr).size(), 3u);
  EXPECT_EQ(checked, (std::vector<std::u16string>{u"KEEP", u"BAD", u"BAD", u"KEEP", u"KEEP"}));
  s.CheckInvariants();
  story.Model().Undo();  // the last unwrap, one step
  EXPECT_EQ(Text(s), u"{KEEP|r1inr2}{DIS|{BAD|q}}{BAD|{KEEP|k}}z");
}

TEST(PieceTableFieldsTest, WithoutACalculatorAResultKeepsTheOldResultForNormalUpdates) {
  FieldStory story(u"{PAGE|1}");
  Field& field = *RegisterFields(story.Story()).front();
  const std::unique_ptr<CalculateFieldResult> result =
      story.Story().FieldOperations().CalculateFieldResult(field, MailMergeDataMode::None,
                                                           UpdateFieldOperationType::Load);
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->KeepOldResult());
  EXPECT_EQ(result->UpdateType(), UpdateFieldOperationTypes{UpdateFieldOperationType::Normal});
}

TEST(PieceTableFieldsTest, AFieldAddedToTheTableLeavesWithUndo) {
  FieldStory story(u"{PAGE|1}");
  RegisterFields(story.Story());
  ASSERT_EQ(story.Story().Fields().Count(), 1);
  story.Model().Undo();
  EXPECT_EQ(story.Story().Fields().Count(), 0);
  EXPECT_THROW(
      story.Story().FieldOperations().AddFieldToTable(std::make_unique<Field>(&story.Story()), 1),
      RichEditException);
}

}  // namespace
}  // namespace qw
