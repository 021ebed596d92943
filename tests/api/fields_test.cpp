// The fields of a story: the ranges of a field's parts, range queries that take only whole
// fields, field creation and update as undo steps, code view and lock toggles, parents, and
// objects that check their field on every call.
#include "api/fields.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "api/hyperlinks.h"
#include "api_test_support.h"
#include "base/exception.h"
#include "model/document/document_model.h"
#include "model/fields/field_calculator_service.h"
#include "model/story/field.h"
#include "support/message_of.h"

namespace qw {
namespace {

using testing::ApiDocument;
using testing::Span;
using testing::SpanOf;
using testing_support::MessageOf;

class DocumentApiFields : public ::testing::Test {
 protected:
  // The field calculator a document server supplies.
  DocumentApiFields() { AddFieldServices(doc_.Model()); }
  IRichEditDocument& Api() { return doc_.Api(); }
  std::shared_ptr<IRichEditFieldCollection> Fields() { return Api().Fields(); }
  // Undo steps since the history was last cleared.
  int32_t Steps() const { return doc_.Model().History().CurrentIndex() + 1; }
  std::u16string Code(int32_t index) const {
    return doc_.Story().Fields()[index]->Code().GetText(doc_.Story());
  }
  // "ab", then a field with the code "PAGE" and the result "1", then "cd".
  FieldPtr MakePageField() {
    doc_.Story().CreateFieldWithResult(2, 6, 1);
    doc_.Model().History().Clear();
    return Fields()->GetItem(0);
  }

  ApiDocument doc_{u"abPAGE1cd"};
};

TEST_F(DocumentApiFields, PartsOfAFieldAndWholeFieldQueries) {
  const FieldPtr field = MakePageField();
  ASSERT_EQ(Fields()->Count(), 1);
  EXPECT_EQ(Fields()->GetItem(0), field);
  EXPECT_EQ(SpanOf(field->CodeRange()), (Span{3, 4}));
  EXPECT_EQ(SpanOf(field->ResultRange()), (Span{8, 1}));
  // Code, result and the three marks.
  EXPECT_EQ(SpanOf(field->Range()), (Span{2, 8}));
  EXPECT_EQ(Api().GetText(field->CodeRange()), u"PAGE");

  struct Case {
    int32_t start;
    int32_t length;
    int32_t count;
  };
  // The field spans 2 .. 10; the range must hold both its first and its last mark.
  static const Case kRows[] = {{0, 12, 1}, {2, 8, 1},  {2, 7, 0},  {3, 7, 0},
                               {0, 5, 0},  {10, 2, 0}, {9, -9, 0}, {10, -8, 1}};
  for (const Case& row : kRows) {
    const auto found = Fields()->Get(Api().CreateRange(row.start, row.length));
    EXPECT_EQ(found->Count(), row.count) << row.start << " " << row.length;
    if (found->Count() == 1) {
      EXPECT_NE(found->GetItem(0), field);  // objects of its own
      EXPECT_EQ(SpanOf(found->GetItem(0)->Range()), SpanOf(field->Range()));
    }
  }
  EXPECT_EQ(MessageOf<ArgumentException>([&] { (void)Fields()->GetItem(1); }),
            u"Argument out of range");
}

// Reading a range copies it into a document of its own; the source's first look at its built-in
// table styles on the way is no edit, so no read leaves an undo step.
TEST_F(DocumentApiFields, ReadingAFieldsTextRecordsNoUndoStep) {
  const FieldPtr field = MakePageField();
  for (const DocumentRangePtr& range : {field->CodeRange(), field->ResultRange(), field->Range()}) {
    (void)Api().GetText(range);
    (void)Api().GetRtfText(range);
    (void)Api().GetOpenXmlBytes(range);
    EXPECT_EQ(Steps(), 0) << SpanOf(range).start;
  }
  EXPECT_EQ(Api().GetText(field->CodeRange()), u"PAGE");
}

TEST_F(DocumentApiFields, CreatedFromACodeAsOneUndoStep) {
  const std::u16string before = doc_.Text();
  const FieldPtr field = Fields()->CreateField(Api().CreatePosition(2), u"DATE");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(Fields()->Count(), 1);
  EXPECT_EQ(Fields()->GetItem(0), field);
  EXPECT_EQ(Code(0),
            u"\x13"
            u"DATE\x15");  // with its marks
  EXPECT_EQ(Steps(), 1);
  doc_.Model().History().Undo();
  EXPECT_EQ(Fields()->Count(), 0);
  EXPECT_EQ(doc_.Text(), before);
  EXPECT_EQ(MessageOf<InvalidOperation>([&] { (void)field->Range(); }),
            u"Error: using field paragraph");

  // From existing text: the range's text becomes the code; a backward range as its span.
  const FieldPtr from_text = Fields()->CreateField(Api().CreateRange(6, -4));
  ASSERT_NE(from_text, nullptr);
  EXPECT_EQ(Code(0), u"\x13PAGE\x15");
}

TEST_F(DocumentApiFields, UpdateCalculatesEveryFieldInOneStep) {
  Fields()->CreateField(Api().CreatePosition(0), u"DATE");
  Fields()->CreateField(Api().CreatePosition(static_cast<int32_t>(doc_.Text().size())), u"DATE");
  const int32_t created = Steps();
  Fields()->Update();
  EXPECT_EQ(Steps(), created + 1);
  const auto result = [&](int32_t index) {
    return Api().GetText(Fields()->GetItem(index)->ResultRange());
  };
  EXPECT_FALSE(result(0).empty());
  EXPECT_EQ(result(1), result(0));

  // One field alone: the other keeps its result.
  Api().Replace(Fields()->GetItem(0)->ResultRange(), u"x");
  Api().Replace(Fields()->GetItem(1)->ResultRange(), u"y");
  Fields()->GetItem(1)->Update();
  EXPECT_EQ(result(0), u"x");
  EXPECT_NE(result(1), u"y");
  EXPECT_FALSE(result(1).empty());
}

// A document made by code, without the field services, can calculate nothing: an update leaves
// each result as it is, and its links stay links.
TEST(DocumentApiFieldsWithoutServices, UpdateKeepsEveryResultAndEveryLink) {
  ApiDocument doc(u"see the site on PAGE 7 here");
  IRichEditDocument& api = doc.Api();
  doc.Story().CreateFieldWithResult(16, 21, 1);  // the code "PAGE ", the result "7"
  const HyperlinkPtr link = api.Hyperlinks()->CreateHyperlink(api.CreateRange(4, 8));
  link->SetNavigateUri(u"https://example.com/");
  const std::u16string text = doc.Text();
  api.Fields()->Update();
  EXPECT_EQ(doc.Text(), text);
  ASSERT_EQ(api.Hyperlinks()->Count(), 1);
  EXPECT_EQ(api.Hyperlinks()->GetItem(0)->NavigateUri(), u"https://example.com/");
  EXPECT_EQ(api.GetText(api.Hyperlinks()->GetItem(0)->Range()), u"the site");
  ASSERT_EQ(api.Fields()->Count(), 2);
  EXPECT_EQ(api.GetText(api.Fields()->GetItem(1)->ResultRange()), u"7");
}

TEST_F(DocumentApiFields, CodeViewAndLockToggleOnlyOnAChange) {
  const FieldPtr field = MakePageField();
  const bool shown = field->ShowCodes();
  field->SetShowCodes(shown);
  field->SetLocked(false);
  EXPECT_EQ(Steps(), 0);
  field->SetShowCodes(!shown);
  EXPECT_EQ(field->ShowCodes(), !shown);

  const int32_t before = Steps();
  field->SetLocked(true);
  EXPECT_TRUE(field->Locked());
  EXPECT_EQ(Steps(), before + 1);
  doc_.Model().History().Undo();
  EXPECT_FALSE(field->Locked());
}

TEST_F(DocumentApiFields, ParentIsANewObjectOverTheEnclosingField) {
  // An outer field whose code holds an inner one.
  doc_.Story().CreateFieldWithResult(2, 6, 1);
  doc_.Story().CreateField(0, 11);
  ASSERT_EQ(Fields()->Count(), 2);
  FieldPtr inner;
  FieldPtr outer;
  for (int32_t i = 0; i < 2; ++i) {
    const FieldPtr field = Fields()->GetItem(i);
    (field->Parent() ? inner : outer) = field;
  }
  ASSERT_TRUE(inner && outer);
  EXPECT_EQ(outer->Parent(), nullptr);
  const FieldPtr parent = inner->Parent();
  EXPECT_NE(parent, inner->Parent());
  EXPECT_NE(parent, outer);
  const Span outer_span = SpanOf(parent->Range());
  const Span inner_span = SpanOf(inner->Range());
  EXPECT_EQ(outer_span, SpanOf(outer->Range()));
  EXPECT_LE(outer_span.start, inner_span.start);
  EXPECT_GE(outer_span.start + outer_span.length, inner_span.start + inner_span.length);
}

TEST_F(DocumentApiFields, AGoneFieldRaisesOnEveryObjectOverIt) {
  const FieldPtr field = MakePageField();
  const FieldPtr queried = Fields()->Get(Api().Range())->GetItem(0);
  Api().Delete(field->Range());
  EXPECT_EQ(Fields()->Count(), 0);
  // The collection's own object and one nobody invalidates alike.
  for (const FieldPtr& gone : {field, queried}) {
    for (const auto& call : std::initializer_list<std::function<void()>>{
             [&] { (void)gone->Range(); }, [&] { (void)gone->CodeRange(); },
             [&] { (void)gone->Parent(); }, [&] { gone->SetLocked(true); },
             [&] { gone->Update(); }})
      EXPECT_EQ(MessageOf<InvalidOperation>(call), u"Error: using field paragraph");
  }
  EXPECT_EQ(doc_.Text(), u"abcd");
}

}  // namespace
}  // namespace qw
