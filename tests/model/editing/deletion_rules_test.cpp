// What deleting a range does to fields, bookmarks, range permissions, list paragraphs and section
// breaks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/core/rich_edit_options.h"
#include "model/document/delete_content.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/document/model_dump.h"
#include "model/document/numbering_test_support.h"
#include "model/document/piece_table.h"
#include "model/document/section_collection.h"
#include "model/formatting/range_permission_properties.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/field.h"
#include "model/story/text_runs.h"

namespace qw {
namespace {

// The story's text with field marks shown as { } | and paragraph marks as ¶.
std::u16string Shown(const PieceTable& story) {
  std::u16string out;
  for (int32_t i = 0; i < story.Runs().Count(); ++i) {
    const TextRunBase* run = story.Run(i);
    if (dynamic_cast<const FieldCodeStartRun*>(run))
      out += u'{';
    else if (dynamic_cast<const FieldCodeEndRun*>(run))
      out += u'}';
    else if (dynamic_cast<const FieldResultEndRun*>(run))
      out += u'|';
    else if (dynamic_cast<const SectionRun*>(run))
      out += u'\u00A7';
    else if (dynamic_cast<const ParagraphRun*>(run))
      out += u'\u00B6';
    else
      out += run->GetRawText(story.TextBuffer());
  }
  return out;
}

class DeletionRulesTest : public ::testing::Test {
 protected:
  PieceTable& Main() { return *model_->MainPieceTable(); }

  // "ab{CODE}res|cd¶": the field's code is "CODE", its result "res" (positions 8 to 10).
  Field* BuildField() {
    Main().InsertText(0, u"abCODErescd");
    Field* field = Main().CreateFieldWithResult(2, 6, 3);
    model_->History().Clear();
    return field;
  }

  // The deletion is one undo step that gives back the story exactly.
  void ExpectOneUndoStepRestores(const std::u16string& before) {
    model_->Undo();
    EXPECT_EQ(testing_dump::DumpWithStructure(*model_), before);
    EXPECT_FALSE(model_->History().CanUndo());
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

TEST_F(DeletionRulesTest, FieldsGoWholeOnlyWhenTheirVisibleResultOrAllOfThemIsDeleted) {
  struct Case {
    const char* what;
    int32_t start, length;
    DeleteContentOptions options;
    bool code_view;
    const char16_t* shown;
    int32_t fields;
  } const cases[] = {
      {"the whole visible result takes the field", 8, 3, {}, false, u"abcd\u00B6", 0},
      {"unless the field is to stay",
       8,
       3,
       {.leave_field_if_result_is_removed = true},
       false,
       u"ab{CODE}|cd\u00B6",
       1},
      {"or fields are not looked at",
       8,
       3,
       {.suppress_field_delete = true},
       false,
       u"ab{CODE}|cd\u00B6",
       1},
      {"part of the result", 9, 2, {}, false, u"ab{CODE}r|cd\u00B6", 1},
      {"a range ending inside the result keeps the marks and the hidden code",
       0,
       10,
       {},
       false,
       u"{CODE}s|cd\u00B6",
       1},
      {"a range starting inside the result keeps the end mark",
       9,
       4,
       {},
       false,
       u"ab{CODE}r|d\u00B6",
       1},
      {"the hidden code alone deletes nothing", 3, 2, {}, false, u"ab{CODE}res|cd\u00B6", 1},
      {"shown, the code can be edited", 3, 2, {}, true, u"ab{DE}res|cd\u00B6", 1},
      {"the whole field", 2, 10, {}, false, u"abcd\u00B6", 0},
      {"a field inside the range", 1, 12, {}, false, u"ad\u00B6", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model_ = DocumentModel::Create();
    Field* field = BuildField();
    ASSERT_EQ(Shown(Main()), u"ab{CODE}res|cd\u00B6");
    field->SetIsCodeView(c.code_view);
    const std::u16string before = testing_dump::DumpWithStructure(*model_);
    Main().DeleteContent(c.start, c.length, c.options);
    EXPECT_EQ(Shown(Main()), c.shown);
    EXPECT_EQ(Main().Fields().Count(), c.fields);
    if (Shown(Main()) != u"ab{CODE}res|cd\u00B6") ExpectOneUndoStepRestores(before);
  }
}

TEST_F(DeletionRulesTest, AFieldInsideTheHiddenCodeOfAnotherStaysUnlessForced) {
  // "{A{B}x|C}res|": an inner field in the outer field's code, which the outer field hides.
  for (bool force : {false, true}) {
    model_ = DocumentModel::Create();
    Main().InsertText(0, u"ABxCres");
    Field* outer = Main().CreateFieldWithResult(0, 4, 3);
    Main().CreateFieldWithResult(2, 3, 1);
    ASSERT_EQ(Shown(Main()), u"{A{B}x|C}res|\u00B6");
    outer->SetIsCodeView(false);
    const std::u16string before = Shown(Main());
    // From the outer field's separator to the inner field's end, all inside the hidden code.
    Main().DeleteContent(2, 5, {.force_remove_inner_fields = force});
    EXPECT_EQ(Main().Fields().Count(), force ? 1 : 2) << force;
    EXPECT_EQ(Shown(Main()).size(), before.size()) << "hidden runs never go";
  }
}

// Exactly the result of a field that lies in the result its parent hides: the field stays, and so
// does the field in its code, marks and all.
TEST_F(DeletionRulesTest, AFieldInsideTheHiddenResultOfAnotherKeepsTheFieldsInItsCode) {
  // "{A}{B{C}c|x}r||": a field in the code of a field in the outer field's result.
  Main().InsertText(0, u"ABCcxr");
  Main().CreateFieldWithResult(2, 3, 1);
  Field* middle = Main().CreateFieldWithResult(1, 8, 1);
  Field* outer = Main().CreateFieldWithResult(0, 1, 11);
  ASSERT_EQ(Shown(Main()), u"{A}{B{C}c|x}r||\u00B6");
  outer->SetIsCodeView(true);
  middle->SetIsCodeView(false);
  const std::u16string before = Shown(Main());
  Main().DeleteContent(12, 1);
  EXPECT_EQ(Main().Fields().Count(), 3);
  EXPECT_EQ(Shown(Main()), before);
  Main().CheckInvariants();
}

TEST_F(DeletionRulesTest, BookmarksAndPermissionsInsideTheRangeGo) {
  // "abcdef": deleting 1..3 ("bcd") gives Start 1 and End 4.
  struct Case {
    int32_t start, end;
    bool can_expand;
    bool bookmark_goes;
    bool permission_goes;
  } const cases[] = {
      {1, 3, false, false, false},  // begins at the first deleted character
      {1, 3, true, true, false},    // ... and may expand
      {2, 2, false, true, true},    // collapsed, strictly inside
      {2, 3, false, true, true},    // strictly inside
      {2, 4, false, false, false},  // ends at End
      {2, 4, true, true, false},   {0, 2, true, false, false},  // begins before the range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << "-" << c.end << " " << c.can_expand);
    EXPECT_EQ(DeleteContentOperation::ShouldDeleteBookmark(
                  [&]() -> const BookmarkBase& {
                    model_ = DocumentModel::Create();
                    Main().InsertText(0, u"abcdef");
                    Bookmark* bookmark =
                        Main().Marks().CreateBookmark(c.start, c.end - c.start, u"b");
                    bookmark->SetCanExpand(c.can_expand);
                    return *bookmark;
                  }(),
                  1, 4),
              c.bookmark_goes);
    Main().Marks().ApplyDocumentPermission(c.start, c.end, RangePermissionInfo());
    Main().DeleteContent(1, 3);
    EXPECT_EQ(Main().Marks().Bookmarks().Count(), c.bookmark_goes ? 0 : 1);
    EXPECT_EQ(Main().Marks().RangePermissions().Count(), c.permission_goes ? 0 : 1);
    model_->Undo();
    EXPECT_EQ(Main().Marks().Bookmarks().Count(), 1);
    EXPECT_EQ(Main().Marks().RangePermissions().Count(), 1);
  }
}

// A section break the field-aware deletion removes is reported like any other.
TEST_F(DeletionRulesTest, ASectionBreakRemovedAroundAFieldIsReported) {
  // "ab§{C}r|¶" with the section break in front of the field: the range from "b" into the
  // field's result cuts the field, so the field-aware deletion does the work.
  Main().InsertText(0, u"abCr");
  Main().CreateFieldWithResult(2, 3, 1)->SetIsCodeView(false);
  Main().InsertSectionParagraph(2);
  ASSERT_EQ(Shown(Main()), u"ab\u00A7{C}r|\u00B6");
  ASSERT_EQ(model_->Sections().Count(), 2);
  EXPECT_TRUE(Main().DeleteContent(1, 6));
  EXPECT_EQ(Shown(Main()), u"a{C}|\u00B6");
  EXPECT_EQ(model_->Sections().Count(), 1);
}

class ListParagraphDeletionTest : public testing_numbering::NumberingTest {
 protected:
  PieceTable& Main() { return *model_->MainPieceTable(); }
};

TEST_F(ListParagraphDeletionTest, DeletingAParagraphMarkFollowsTheListRules) {
  struct Case {
    const char* what;
    std::vector<std::u16string> paragraphs;
    std::vector<bool> in_list;
    int32_t mark_of;  // the paragraph whose mark is deleted
    bool use_first;
    const char16_t* text;
    std::vector<bool> in_list_after;
  } const cases[] = {
      {"an empty list paragraph goes",
       {u"ab", u"", u"cd"},
       {false, true, false},
       1,
       true,
       u"ab\u00B6cd\u00B6",
       {false, false}},
      {"a list item joins the next, keeping its number",
       {u"ab", u"cd"},
       {true, false},
       0,
       true,
       u"abcd\u00B6",
       {true}},
      {"the first number wins with the first style",
       {u"ab", u"cd"},
       {false, true},
       0,
       true,
       u"abcd\u00B6",
       {false}},
      {"the second number wins otherwise",
       {u"ab", u"cd"},
       {false, true},
       0,
       false,
       u"abcd\u00B6",
       {true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model_ = DocumentModel::Create();
    const int32_t list = AddList();
    int32_t position = 0;
    std::vector<int32_t> marks;
    for (size_t i = 0; i < c.paragraphs.size(); ++i) {
      Main().InsertText(position, c.paragraphs[i]);
      position += static_cast<int32_t>(c.paragraphs[i].size());
      marks.push_back(position);
      if (i + 1 < c.paragraphs.size()) Main().InsertParagraph(position++);
    }
    for (size_t i = 0; i < c.in_list.size(); ++i)
      if (c.in_list[i]) Main().Numbering().AddParagraphToList(static_cast<int32_t>(i), list, 0);
    model_->Options().EditingOptions().SetMergeUseFirstParagraphStyle(c.use_first);
    model_->History().Clear();
    const std::u16string before = testing_dump::DumpWithStructure(*model_);
    Main().DeleteContent(marks[static_cast<size_t>(c.mark_of)], 1);
    EXPECT_EQ(Shown(Main()), c.text);
    ASSERT_EQ(Main().Paragraphs().Count(), static_cast<int32_t>(c.in_list_after.size()));
    for (size_t i = 0; i < c.in_list_after.size(); ++i)
      EXPECT_EQ(Main().Paragraphs()[static_cast<int32_t>(i)]->IsInList(), c.in_list_after[i]) << i;
    model_->Undo();
    EXPECT_EQ(testing_dump::DumpWithStructure(*model_), before);
  }
}

TEST(SectionDeletion, ARangeCoveringASectionRemovesItAndOneEndingAfterABreakMergesSections) {
  // "ab§cd§ef¶": three sections of one paragraph each.
  struct Case {
    int32_t start, length;
    bool reported;
    const char16_t* shown;
    int32_t sections;
  } const cases[] = {
      {3, 3, true, u"ab\u00A7ef\u00B6", 2},          // all of the middle section
      {2, 1, true, u"abcd\u00A7ef\u00B6", 2},        // the first break only
      {1, 3, true, u"ad\u00A7ef\u00B6", 2},          // across the first break
      {0, 6, true, u"ef\u00B6", 1},                  // the first two sections
      {3, 1, false, u"ab\u00A7d\u00A7ef\u00B6", 3},  // inside a section
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << "+" << c.length);
    auto model = DocumentModel::Create();
    PieceTable& main = *model->MainPieceTable();
    main.InsertText(0, u"abcdef");
    main.InsertSectionParagraph(4);
    main.InsertSectionParagraph(2);
    ASSERT_EQ(Shown(main), u"ab\u00A7cd\u00A7ef\u00B6");
    const std::u16string before = testing_dump::DumpWithStructure(*model);
    EXPECT_EQ(main.DeleteContent(c.start, c.length), c.reported);
    EXPECT_EQ(Shown(main), c.shown);
    EXPECT_EQ(model->Sections().Count(), c.sections);
    model->Undo();
    EXPECT_EQ(testing_dump::DumpWithStructure(*model), before);
  }
}

}  // namespace
}  // namespace qw
