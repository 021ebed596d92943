// Fields in a story: creating, nesting, shifting with edits, removing, toggling, and undo/redo
// of each, checked through the collection a caller sees.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/exception.h"
#include "field_story.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/editing/field_hyperlink_operations.h"
#include "model/story/field.h"
#include "model/story/field_history_items.h"
#include "model/story/field_hyperlink_info.h"
#include "model/story/text_runs.h"

namespace qw {
namespace {

// Drives a twenty-character story through its public calls and compares it with text in which the
// field marks show. A field adds three marks, for code start, code end and result end, and each
// takes one log position, so positions passed to a later call count the marks of earlier ones. The
// collection keeps children before the field that holds them; Describe writes that order with
// parent indexes. Many tests keep such a string, edit, then return to it through Undo and Redo.
// Others work on intervals, loose fields and history items directly.
class FieldCollectionTest : public ::testing::Test {
 protected:
  void SetUp() override { Story().InsertText(0, u"0123456789abcdefghij"); }

  PieceTable& Story() { return *model_->MainPieceTable(); }
  FieldCollection& Fields() { return Story().Fields(); }
  // The story in the notation of field_story.h: '{' code start, '|' code end, '}' result end.
  std::u16string Text() { return RunsText(0, Story().Runs().Count() - 2); }
  // Both run indexes are inclusive, so Text, which stops at Count() - 2, leaves out the story's
  // last run.
  std::u16string RunsText(int32_t first, int32_t last) {
    return testing_support::MarkedText(Story(), first, last);
  }
  // Each field as "code text|parent index", in collection order; checks the invariants first.
  std::string Describe() {
    Story().CheckInvariants();
    std::string result;
    for (int32_t i = 0; i < Fields().Count(); ++i) {
      const Field& field = *Fields().GetItem(i);
      // The code interval starts and ends on the runs of its own two marks; one step inward on
      // both sides leaves the code text. Marks of nested fields stay, as in 23{45|}.
      std::u16string code = RunsText(field.Code().Start() + 1, field.Code().End() - 1);
      // A top-level field gets -1 after the sign. Copying char16_t into char is enough here
      // because the test text is plain ASCII.
      result += std::string(code.begin(), code.end()) + "^" +
                std::to_string(field.Parent() ? field.Parent()->Index() : -1) + " ";
    }
    return result;
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

TEST_F(FieldCollectionTest, CreatedFieldHoldsItsCodeAndAnEmptyResult) {
  Field* field = Story().CreateField(2, 3);
  EXPECT_EQ(Text(), u"01{234|}56789abcdefghij");
  EXPECT_EQ(field->Index(), 0);
  EXPECT_TRUE(field->IsCodeView());
  // An empty result still has an interval: start and end name the same run, that of the result end
  // mark, which the length does not count.
  EXPECT_EQ(field->Result().Start(), field->Result().End());
  EXPECT_EQ(field->GetResultLength(Story()), 0);
  EXPECT_EQ(RunsText(field->Code().Start(), field->Code().End()), u"{234|");
  EXPECT_EQ(Describe(), "234^-1 ");
}

// Length 7 covers 2 and 3 plus the five positions of {45|}. The new field holds the first one and
// so comes after it, at index 1. The field made at position 0 then goes in front, and the parent
// index of 45 moves from 1 to 2.
TEST_F(FieldCollectionTest, FieldAroundATopLevelFieldBecomesItsParentAndFollowsIt) {
  Story().CreateField(4, 2);  // 0123{45}>6789...
  Story().CreateField(2, 7);  // 01{23{45}>6}>...
  EXPECT_EQ(Describe(), "45^1 23{45|}^-1 ");
  Story().CreateField(0, 1);  // a sibling before both
  EXPECT_EQ(Describe(), "0^-1 45^2 23{45|}^-1 ");
}

TEST_F(FieldCollectionTest, FieldInsideAFieldAfterItsChildrenGoesBeforeIt) {
  Story().CreateField(2, 10);  // 01{23456789ab}>
  Story().CreateField(4, 1);   // 01{23{4}>56789ab}>: child of the first
  // Position 10 now holds the 6, because the outer start mark and the three marks of the first
  // child lie before it. The new child takes index 1, after its sibling and ahead of their parent.
  Story().CreateField(10, 2);  // after that child, still inside the outer field
  EXPECT_EQ(Describe(), "3^2 67^2 2{3|}45{67|}89ab^-1 ");
  const Field& outer = *Fields().Last();
  EXPECT_EQ(Fields().GetItem(0)->Parent(), &outer);
  EXPECT_EQ(Fields().GetItem(1)->Parent(), &outer);
  EXPECT_EQ(Fields().LookupParentFieldIndex(0), 2);
  // A field without a parent gets its own index back, where Describe would print -1.
  EXPECT_EQ(Fields().LookupParentFieldIndex(2), 2);
}

TEST_F(FieldCollectionTest, UndoAndRedoOfAddingKeepOrderParentsAndIndexes) {
  Story().CreateField(4, 2);
  Story().CreateField(10, 1);
  const std::string before = Describe();
  Story().CreateField(2, 12);  // around both
  const std::string with_outer = Describe();
  model_->Undo();
  EXPECT_EQ(Describe(), before);
  // The outer field has left the collection, so a child it had adopted must not go on pointing to
  // it.
  EXPECT_EQ(Fields().GetItem(0)->Parent(), nullptr);
  model_->Redo();
  EXPECT_EQ(Describe(), with_outer);
}

TEST_F(FieldCollectionTest, RemovingAndRestoringAFieldKeepsItsPlaceAndItsChildren) {
  Story().CreateField(4, 1);
  Story().CreateField(8, 1);
  // Length 10 is 2 and 3 plus the four positions each of {4|} and {5|}. After the next call the
  // collection reads 4, 5, outer, 78, which puts the outer field at index 2.
  Story().CreateField(2, 10);
  Story().CreateField(16, 2);
  const std::string all = Describe();
  Field& outer = *Fields().GetItem(2);
  Story().RemoveField(outer);
  EXPECT_EQ(Fields().Count(), 3);
  EXPECT_EQ(Fields().GetItem(0)->Parent(), nullptr);
  EXPECT_EQ(Fields().GetItem(2)->Index(), 2);
  model_->Undo();
  EXPECT_EQ(Describe(), all);
  // Undo puts back the same object, not an equal one, so the reference taken before the removal
  // names it again.
  EXPECT_EQ(Fields().GetItem(2), &outer);
  model_->Redo();
  EXPECT_EQ(Fields().Count(), 3);
  Story().CheckInvariants();
}

// Fields made from the end back go in before all the others, each time moving every field after
// it; a field asked for its index answers its place whatever was added or taken out before it.
TEST_F(FieldCollectionTest, FieldsAddedFromTheEndBackEachKnowTheirPlace) {
  std::vector<Field*> made;
  for (int32_t position = 16; position >= 0; position -= 4) {
    made.insert(made.begin(), Story().CreateField(position, 1));
    // Asking in every round would expose an index remembered from an earlier one: the field made
    // first answers 0, then 1, and finally 4.
    for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(made[i]->Index(), static_cast<int32_t>(i));
  }
  const std::string all = Describe();
  Story().RemoveField(*made[1]);
  EXPECT_EQ(made[4]->Index(), 3);
  EXPECT_EQ(made[0]->Index(), 0);
  model_->Undo();
  EXPECT_EQ(made[1]->Index(), 1);
  EXPECT_EQ(made[4]->Index(), 4);
  EXPECT_EQ(Describe(), all);
}

TEST_F(FieldCollectionTest, RunsInsertedAndRemovedMoveTheFieldsThatFollow) {
  Field* field = Story().CreateField(4, 2);  // 0123{45}>...
  const std::u16string text = Text();
  Story().InsertText(6, u"x");  // into the code
  EXPECT_EQ(RunsText(field->Code().Start(), field->Code().End()), u"{4x5|");
  // With the x in, the code end mark is at 8 and the result end mark at 9, so text inserted at 9
  // lands between the two.
  Story().InsertText(9, u"yy");  // into the (empty) result, before its end mark
  EXPECT_EQ(field->GetResultLength(Story()), 2);
  Story().InsertText(0, u"z");  // before the field
  EXPECT_EQ(RunsText(field->Code().Start(), field->Code().End()), u"{4x5|");
  EXPECT_EQ(field->GetResultLength(Story()), 2);
  model_->Undo();
  model_->Undo();
  model_->Undo();
  EXPECT_EQ(Text(), text);
  EXPECT_EQ(RunsText(field->Code().Start(), field->Code().End()), u"{45|");
  EXPECT_EQ(field->GetResultLength(Story()), 0);
  Story().CheckInvariants();
}

TEST_F(FieldCollectionTest, FindsTheInnermostFieldOfARun) {
  Story().CreateField(2, 10);
  Story().CreateField(6, 1);
  const Field& outer = *Fields().GetItem(1);
  const Field& inner = *Fields().GetItem(0);
  EXPECT_EQ(Story().FindFieldByRunIndex(inner.Code().Start() + 1), &inner);
  EXPECT_EQ(Story().FindFieldByRunIndex(inner.Code().Start() - 1), &outer);
  EXPECT_EQ(Story().FindFieldByRunIndex(outer.LastRunIndex() + 1), nullptr);
  // The index search reports a miss as some negative number, so the check does not rely on a
  // particular one.
  EXPECT_LT(Story().FindFieldIndexByRunIndex(outer.LastRunIndex() + 1), 0);
}

// Builds {23{45{6|}|}7|} from the inside out. The outermost field lists both 0 and 1, so a
// grandchild counts among the child indexes, while Parent of the innermost names the field
// directly around it.
TEST_F(FieldCollectionTest, ChildIndexesReachEveryDepth) {
  Story().CreateField(6, 1);
  Story().CreateField(4, 6);
  Story().CreateField(2, 12);
  EXPECT_EQ(Story().GetChildFieldIndexes(*Fields().GetItem(2)), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(Fields().GetItem(0)->Parent(), Fields().GetItem(1));
}

TEST_F(FieldCollectionTest, ARangeThatCutsAFieldPartlyIsRefusedAndChangesNothing) {
  Story().CreateField(4, 4);  // 0123{4567}>89
  const std::u16string text = Text();
  const int32_t history_count = model_->History().Count();
  // An empty string means that nothing was thrown, and the comparison with the message then fails.
  const auto message_of = [](auto&& create) {
    try {
      create();
    } catch (const RichEditException& e) {
      return e.Message();
    }
    return std::u16string();
  };
  // start outside, end in code
  EXPECT_EQ(message_of([&] { Story().CreateField(2, 4); }), u"Fields cannot overlap.");
  // result outside
  EXPECT_EQ(message_of([&] { Story().CreateFieldWithResult(6, 8, 3); }), u"Fields cannot overlap.");
  // The first call would take 2, 3, the start mark and 4, leaving the rest of the field outside.
  // The second has its code, 56, within the field, but its three result positions are 7 and both
  // closing marks. Both are refused before any text or history changes.
  EXPECT_EQ(Text(), text);
  EXPECT_EQ(model_->History().Count(), history_count);
  // Position 1 and length 10 take 1, 2, 3 and all seven positions of {4567|}.
  Story().CreateField(1, 10);  // wholly around it
  Story().CheckInvariants();
}

TEST_F(FieldCollectionTest, DeletingAFieldWithoutResultKeepsTheResultText) {
  // The arguments are code start, code end and result length. The code runs from 2 up to but not
  // including 5, and the three characters after it become the result.
  Field* field = Story().CreateFieldWithResult(2, 5, 3);  // 01{234}>567<89
  EXPECT_EQ(Text(), u"01{234|567}89abcdefghij");
  EXPECT_EQ(field->GetResultLength(Story()), 3);
  Story().DeleteFieldWithoutResult(*field);
  EXPECT_EQ(Text(),
            u"01567"
            u"89abcdefghij");
  EXPECT_EQ(Fields().Count(), 0);
  model_->Undo();
  EXPECT_EQ(Text(), u"01{234|567}89abcdefghij");
  EXPECT_EQ(Fields().Count(), 1);
  Story().CheckInvariants();
}

TEST_F(FieldCollectionTest, TogglingCodesIsUndoableAndDoesNotModifyTheDocument) {
  Field* field = Story().CreateField(2, 2);
  model_->SetModified(false);
  Story().ToggleFieldCodes(*field);
  EXPECT_FALSE(field->IsCodeView());
  EXPECT_FALSE(model_->Modified());
  const int32_t history_count = model_->History().Count();
  Story().ToggleAllFieldCodes(false);  // already showing results: nothing recorded
  EXPECT_EQ(model_->History().Count(), history_count);
  // This reaches the toggle itself. Had the call that found nothing to change recorded a step,
  // Undo would spend itself on that and the field would go on showing its result.
  model_->Undo();
  EXPECT_TRUE(field->IsCodeView());
}

TEST_F(FieldCollectionTest, DisableUpdateIsUndoableOnlyInACollection) {
  Field* field = Story().CreateField(2, 2);
  field->SetDisableUpdate(true);
  model_->Undo();
  EXPECT_FALSE(field->DisableUpdate());

  // Made for the story but not put into its collection. The history item for this flag finds its
  // field by index, which a loose field lacks, so the flag changes at once and nothing is
  // recorded.
  Field loose(&Story());
  const int32_t history_count = model_->History().Count();
  loose.SetDisableUpdate(true);
  EXPECT_TRUE(loose.DisableUpdate());
  EXPECT_EQ(model_->History().Count(), history_count);
}

TEST_F(FieldCollectionTest, HyperlinkInfoDeletionIsUndoneWithTheSameInfo) {
  Story().CreateField(0, 1);
  Field* link = Story().CreateField(4, 2);
  HyperlinkInfo info;
  info.navigate_uri = u"http://example.com";
  // The tests below compare addresses, so an undo that brought back an equal copy of the info
  // would fail.
  const HyperlinkInfo& stored = Story().InsertHyperlinkInfo(link->Index(), info);
  Story().RemoveHyperlinkInfo(link->Index());
  EXPECT_FALSE(Story().IsHyperlinkField(*link));
  model_->Undo();
  EXPECT_EQ(&Story().GetHyperlinkInfo(*link), &stored);
  // Removing the link leaves the plain field before it without hyperlink data.
  Story().RemoveField(*link);
  EXPECT_FALSE(Story().IsHyperlinkField(*Fields().GetItem(0)));
  model_->Undo();
  EXPECT_EQ(&Story().GetHyperlinkInfo(*Fields().GetItem(1)), &stored);
}

TEST(FieldRunIntervalTest, RefusesIntervalsThatEndBeforeTheyStart) {
  struct Case {
    int32_t start, end;
  };
  for (Case c : {Case{-1, 0}, Case{3, 2}, Case{0, -1}}) {
    FieldRunInterval interval(1, 2);
    EXPECT_THROW(interval.SetInterval(c.start, c.end), RichEditException)
        << c.start << "," << c.end;
    EXPECT_EQ(interval, FieldRunInterval(1, 2));
  }
  FieldRunInterval interval(1, 2);
  // Moving both ends by -2 would give -1 to 0, and moving the end alone would give 1 to 0. Both
  // are refused with the old values kept.
  EXPECT_THROW(interval.ShiftRunIndex(-2), RichEditException);
  EXPECT_THROW(interval.ShiftEndRunIndex(-2), RichEditException);
  EXPECT_EQ(interval, FieldRunInterval(1, 2));
}

// The outer field spans runs 0 to 9, from code start to result end. A field over 0 to 4 shares its
// first run and so does not count as contained; one over 4 to 7 has room on both sides.
TEST(FieldTest, ContainsOnlyStrictly) {
  Field outer(nullptr);
  outer.Code().SetInterval(0, 2);
  outer.Result().SetInterval(3, 9);
  Field same_start(nullptr);
  same_start.Code().SetInterval(0, 1);
  same_start.Result().SetInterval(2, 4);
  Field inner(nullptr);
  inner.Code().SetInterval(4, 5);
  inner.Result().SetInterval(6, 7);
  EXPECT_FALSE(outer.ContainsField(outer));
  EXPECT_FALSE(outer.ContainsField(same_start));
  EXPECT_TRUE(outer.ContainsField(inner));
  EXPECT_TRUE(inner.Inside(outer));
}

// Indexes given to the collection and to the items come from files: outside the collection they
// raise the internal error before anything changes.
// A code or result holding other fields is replaced whole: the nested fields leave with their
// text, in one undo step, and undo brings each back in its place.
TEST_F(FieldCollectionTest, ReplacingTextThatHoldsFieldsTakesThemOutInOneStep) {
  // Code ends are exclusive. The inner field is created first, so the outer numbers count its
  // marks: in the first case result length 13 is the four of 2345, the seven of {67|89} and the
  // two of ab.
  struct Case {
    const char* name;
    int32_t inner_code_start, inner_code_end, inner_result_length;
    int32_t outer_code_start, outer_code_end, outer_result_length;
    bool modify_outer, modify_code;
    std::u16string before, after;
    int32_t fields_after;
  };
  const Case cases[] = {
      {"outer result", 6, 8, 2, 0, 2, 13, true, false, u"{01|2345{67|89}ab}cdefghij",
       u"{01|xy}cdefghij", 1},
      {"outer code", 2, 4, 2, 0, 10, 2, true, true, u"{01{23|45}6|78}9abcdefghij",
       u"{xy|78}9abcdefghij", 1},
      {"inner result", 6, 8, 2, 0, 2, 13, false, false, u"{01|2345{67|89}ab}cdefghij",
       u"{01|2345{67|xy}ab}cdefghij", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // gtest calls SetUp once per test, so the new model of each case has to be filled by hand.
    model_ = DocumentModel::Create();
    SetUp();
    Field* inner =
        Story().CreateFieldWithResult(c.inner_code_start, c.inner_code_end, c.inner_result_length);
    Field* outer =
        Story().CreateFieldWithResult(c.outer_code_start, c.outer_code_end, c.outer_result_length);
    ASSERT_EQ(Text(), c.before);
    const std::string fields_before = Describe();
    const int32_t history_count = model_->History().Count();
    Field& target = c.modify_outer ? *outer : *inner;
    if (c.modify_code)
      FieldHyperlinkOperations(Story()).ModifyFieldCode(target, u"xy");
    else
      FieldHyperlinkOperations(Story()).ModifyFieldResult(target, u"xy");
    EXPECT_EQ(Text(), c.after);
    EXPECT_EQ(Fields().Count(), c.fields_after);
    const std::string fields_after = Describe();
    // Taking out nested fields and text and putting in xy must add a single history entry, or the
    // one Undo below would stop halfway.
    EXPECT_EQ(model_->History().Count(), history_count + 1);
    model_->Undo();
    EXPECT_EQ(Text(), c.before);
    EXPECT_EQ(Describe(), fields_before);
    model_->Redo();
    EXPECT_EQ(Text(), c.after);
    EXPECT_EQ(Describe(), fields_after);
  }
}

TEST_F(FieldCollectionTest, IndexesOutsideTheCollectionRaiseTheInternalError) {
  Story().CreateField(2, 2);
  EXPECT_THROW(Fields().GetItem(1), Exception);
  EXPECT_THROW(Fields().ExtractAt(-1), Exception);
  EXPECT_THROW(Fields().Insert(3, std::make_unique<Field>(&Story())), Exception);
  EXPECT_THROW(Fields().LookupParentFieldIndex(5), Exception);
  SimplePieceTable* story = &Story();
  std::vector<std::unique_ptr<HistoryItem>> items;
  items.push_back(std::make_unique<ToggleFieldCodesHistoryItem>(story, 1));
  items.push_back(std::make_unique<ToggleFieldLockedHistoryItem>(story, -1));
  items.push_back(std::make_unique<DisableUpdateChangedHistoryItem>(story, 7));
  // Index 0 is a real field here, but it has no hyperlink info to delete, and that raises the
  // error too.
  items.push_back(std::make_unique<DeleteHyperlinkInfoHistoryItem>(story, 0));
  items.push_back(std::make_unique<InsertHyperlinkInfoHistoryItem>(story, 4, HyperlinkInfo()));
  auto remove = std::make_unique<RemoveFieldHistoryItem>(story);
  remove->SetRemovedFieldIndex(3);
  items.push_back(std::move(remove));
  auto add = std::make_unique<AddFieldHistoryItem>(story);
  add->SetCodeStartRunIndex(1);
  add->SetCodeEndRunIndex(0);
  add->SetResultEndRunIndex(400);
  items.push_back(std::move(add));
  // The items run directly, not through the history. One that changed the story before throwing
  // would show in the count or the invariants below.
  for (auto& item : items) EXPECT_THROW(item->Execute(), Exception);
  EXPECT_EQ(Fields().Count(), 1);
  Story().CheckInvariants();
}

}  // namespace
}  // namespace qw
