// The paragraph objects of a story and their collection: writes that change nothing add no undo
// step, line spacing under its rules, objects that outlive their paragraph, insertion with and
// without the list, the two range queries, and the list operations that refuse before they change.
#include "api/paragraphs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/numbering_lists.h"
#include "api/paragraph_properties.h"
#include "api/styles.h"
#include "api_test_support.h"
#include "base/exception.h"
#include "model/document/document_model.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/styles.h"
#include "model/numbering/numbering_default_lists.h"
#include "model/story/simple_paragraph.h"
#include "support/message_of.h"

namespace qw {
namespace {

using testing::ApiDocument;
using testing::SpanOf;
using testing_support::MessageOf;

// The three ready lists of a new document (simple, bullets, multilevel), with no undo history.
void WithReadyLists(ApiDocument& doc) {
  DocumentModel& model = doc.Model();
  DefaultNumberingListHelper::InsertNumberingLists(model.Numbering(), model.UnitConverter(),
                                                   model.DocumentSettings().DefaultTabWidth());
  model.History().Clear();
}

// "one", "two", "three", with the three ready lists of a new document (simple, bullets,
// multilevel) and no undo history.
class DocumentApiParagraphs : public ::testing::Test {
 protected:
  DocumentApiParagraphs() {
    DocumentModel& model = doc_.Model();
    DefaultNumberingListHelper::InsertNumberingLists(model.Numbering(), model.UnitConverter(),
                                                     model.DocumentSettings().DefaultTabWidth());
    model.History().Clear();
  }
  IRichEditDocument& Api() { return doc_.Api(); }
  std::shared_ptr<IRichEditParagraphCollection> Paragraphs() { return Api().Paragraphs(); }
  ParagraphPtr Paragraph(int32_t index) { return Paragraphs()->GetItem(index); }
  int32_t Steps() const { return doc_.Model().History().CurrentIndex(); }
  const SimpleParagraph& Model(int32_t index) const { return *doc_.Story().Paragraphs()[index]; }

  ApiDocument doc_{u"one\rtwo\rthree"};
};

TEST_F(DocumentApiParagraphs, AWriteOfTheValueReadAddsNoUndoStep) {
  Api().SetUnit(RichEditDocumentUnit::Inch);
  // 725 twips is no whole number of the unit's hundredths: the read value must still match.
  auto props = Api().BeginUpdateParagraphs(Paragraph(1)->Range());
  props->SetLeftIndent(725.0f / 1440.0f);
  Api().EndUpdateParagraphs(props);
  ASSERT_EQ(Model(1).LeftIndent(), 725);
  doc_.Model().History().Clear();

  const ParagraphPtr p = Paragraph(1);
  struct Case {
    const char* name;
    std::function<void()> write;
  };
  const std::vector<Case> kRows = {
      {"alignment", [&] { p->SetAlignment(p->Alignment()); }},
      {"left indent", [&] { p->SetLeftIndent(p->LeftIndent()); }},
      {"spacing before", [&] { p->SetSpacingBefore(p->SpacingBefore()); }},
      {"line spacing", [&] { p->SetLineSpacing(p->LineSpacing()); }},
      {"multiplier", [&] { p->SetLineSpacingMultiplier(p->LineSpacingMultiplier()); }},
      {"outline level", [&] { p->SetOutlineLevel(p->OutlineLevel()); }},
      {"reset without own formatting", [&] { Paragraph(0)->Reset(); }},
  };
  for (const Case& c : kRows) {
    c.write();
    EXPECT_EQ(Steps(), -1) << c.name;
  }
  EXPECT_EQ(Model(1).LeftIndent(), 725);

  // A different value is one undo step, and undo gives the old one back.
  p->SetAlignment(ParagraphAlignment::Right);
  p->SetLeftIndent(1.0f);
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(Model(1).LeftIndent(), 1440);
  doc_.Model().History().Undo();
  EXPECT_EQ(Model(1).LeftIndent(), 725);
  EXPECT_EQ(p->Alignment(), ParagraphAlignment::Right);
}

TEST_F(DocumentApiParagraphs, LineSpacingFollowsItsRule) {
  Api().SetUnit(RichEditDocumentUnit::Point);
  const ParagraphPtr p = Paragraph(0);
  p->SetLineSpacingMultiplier(1.5f);
  EXPECT_EQ(p->LineSpacingRule(), ParagraphLineSpacing::Multiple);
  EXPECT_FLOAT_EQ(p->LineSpacing(), 18.0f);
  EXPECT_FLOAT_EQ(p->LineSpacingMultiplier(), 1.5f);
  p->SetLineSpacing(24.0f);
  EXPECT_EQ(p->LineSpacingRule(), ParagraphLineSpacing::Multiple);
  EXPECT_FLOAT_EQ(p->LineSpacingMultiplier(), 2.0f);

  const ParagraphPtr exactly = Paragraph(1);
  exactly->SetLineSpacingRule(ParagraphLineSpacing::Exactly);
  exactly->SetLineSpacing(12.0f);
  EXPECT_FLOAT_EQ(Model(1).LineSpacing(), 240.0f);
  EXPECT_FLOAT_EQ(exactly->LineSpacing(), 12.0f);
  exactly->SetLineSpacingMultiplier(1.0f);
  EXPECT_EQ(exactly->LineSpacingRule(), ParagraphLineSpacing::Multiple);
  EXPECT_FLOAT_EQ(exactly->LineSpacingMultiplier(), 1.0f);
}

TEST_F(DocumentApiParagraphs, AnObjectOutlivesItsParagraphOnTheValuesItHad) {
  const ParagraphPtr second = Paragraph(1);
  const ParagraphPtr third = Paragraph(2);
  // The mark of "one" goes: "two" is merged into it and its object is gone.
  Api().Delete(Api().CreateRange(3, 1));
  EXPECT_EQ(MessageOf<InvalidOperation>([&] { (void)second->LeftIndent(); }),
            u"Error: using deleted paragraph");
  EXPECT_EQ(MessageOf<InvalidOperation>([&] { second->SetAlignment({}); }),
            u"Error: using deleted paragraph");
  EXPECT_EQ(second->Index(), 1);
  EXPECT_EQ(second->Range()->Length(), 4);
  // The paragraph after it moved up and stays bound to "three".
  EXPECT_EQ(third->Index(), 1);
  EXPECT_EQ(SpanOf(third->Range()), (testing::Span{7, 6}));
  EXPECT_EQ(Paragraphs()->GetItem(1), third);

  // Undo brings the paragraph back with a new object; the old one stays invalid.
  doc_.Model().History().Undo();
  EXPECT_EQ(Paragraphs()->Count(), 3);
  EXPECT_NE(Paragraph(1), second);
  EXPECT_EQ(Paragraph(2), third);
  EXPECT_THROW((void)second->IsInList(), InvalidOperation);

  // A new content lets every object go.
  const ParagraphPtr first = Paragraph(0);
  const auto collection = Paragraphs();
  Api().SetText(u"new");
  EXPECT_THROW((void)first->Alignment(), InvalidOperation);
  EXPECT_THROW((void)collection->Count(), InvalidOperation);
  EXPECT_NE(Paragraph(0), first);
  EXPECT_EQ(Paragraph(0), Paragraph(0));
}

TEST_F(DocumentApiParagraphs, ItemsAndEquality) {
  const auto paragraphs = Paragraphs();
  EXPECT_EQ(paragraphs->Count(), 3);
  for (const int32_t index : {-1, 3})
    EXPECT_EQ(MessageOf<ArgumentException>([&] { (void)paragraphs->GetItem(index); }),
              u"Argument out of range");
  const auto snapshot = paragraphs->Get(Api().Range());
  EXPECT_EQ(MessageOf<ArgumentException>([&] { (void)snapshot->GetItem(3); }),
            u"Argument out of range");
  // Another object over the same index (a snapshot's) is equal with one hash.
  ParagraphPtr one = paragraphs->GetItem(1);
  EXPECT_EQ(snapshot->GetItem(1), one);
  EXPECT_TRUE(one->Equals(snapshot->GetItem(1).get()));
  EXPECT_FALSE(one->Equals(paragraphs->GetItem(2).get()));
  EXPECT_FALSE(one->Equals(nullptr));
  EXPECT_EQ(one->GetHashCode(), 1);
  EXPECT_EQ(SpanOf(one->Range()), (testing::Span{4, 4}));
  EXPECT_EQ(paragraphs->Get(Api().CreatePosition(5)), one);
  EXPECT_EQ(paragraphs->Get(Api().CreatePosition(99)), paragraphs->GetItem(2));
}

TEST_F(DocumentApiParagraphs, RangeQueries) {
  // The story's collection takes the paragraphs a range touches; a snapshot's query those whose
  // start lies inside it.
  struct Case {
    int32_t start, length;
    int32_t first, count;                    // the story's collection
    int32_t snapshot_first, snapshot_count;  // the whole story's snapshot
  };
  const Case kRows[] = {
      {0, 4, 0, 1, 0, 1},   // up to the start of "two": not touched
      {0, 5, 0, 2, 0, 2},   // one character of "two"
      {5, 3, 1, 1, 0, 0},   // inside "two", its start left out
      {4, 0, 1, 1, 0, 0},   // empty at the start of "two"
      {8, -5, 0, 2, 1, 1},  // backward
      {2, 100, 0, 3, 1, 2},
  };
  const auto all = Paragraphs()->Get(Api().Range());
  for (const Case& c : kRows) {
    const DocumentRangePtr range = Api().CreateRange(c.start, c.length);
    const auto touched = Paragraphs()->Get(range);
    ASSERT_EQ(touched->Count(), c.count) << c.start << "+" << c.length;
    EXPECT_EQ(touched->GetItem(0)->Index(), c.first) << c.start << "+" << c.length;
    const auto starting = all->Get(range);
    ASSERT_EQ(starting->Count(), c.snapshot_count) << c.start << "+" << c.length;
    if (c.snapshot_count > 0) {
      EXPECT_EQ(starting->GetItem(0)->Index(), c.snapshot_first);
    }
  }
  ApiDocument other(u"x");
  EXPECT_THROW((void)Paragraphs()->Get(other.Api().Range()), InvalidOperation);
}

TEST_F(DocumentApiParagraphs, InsertAndAppendReturnTheParagraphAfterTheNewMark) {
  Paragraphs()->AddParagraphToList(Paragraph(1), 0, 0);
  ASSERT_TRUE(Paragraph(1)->IsInList());
  const ParagraphPtr numbered = Paragraph(1);

  // "t|wo": the second half follows the list unless the source formatting is kept.
  const ParagraphPtr kept = Paragraphs()->Insert(Api().CreatePosition(5));
  EXPECT_EQ(kept, numbered);
  EXPECT_EQ(kept->Index(), 2);
  EXPECT_TRUE(kept->IsInList());
  const int32_t before = Steps();
  const ParagraphPtr dropped =
      Paragraphs()->Insert(Api().CreatePosition(7), RichEditInsertOptions::KeepSourceFormatting);
  EXPECT_EQ(Steps(), before + 1);
  EXPECT_EQ(dropped->Index(), 3);
  EXPECT_FALSE(dropped->IsInList());
  EXPECT_EQ(SpanOf(dropped->Range()), (testing::Span{8, 2}));

  const int32_t end = Api().Range()->End()->ToInt();
  const ParagraphPtr appended = Paragraphs()->Append();
  EXPECT_EQ(appended->Index(), Paragraphs()->Count() - 1);
  EXPECT_EQ(appended->Range()->Start()->ToInt(), end);
}

TEST_F(DocumentApiParagraphs, SplittingANumberedParagraphKeepsTheFirstHalfInTheList) {
  Paragraphs()->AddParagraphToList(Paragraph(1), 0, 1);
  // "t|wo" either way: the first half stays numbered on its level.
  for (const auto options : {RichEditInsertOptions::MatchDestinationFormatting,
                             RichEditInsertOptions::KeepSourceFormatting}) {
    Paragraphs()->Insert(Api().CreatePosition(5), options);
    EXPECT_TRUE(Paragraph(1)->IsInList()) << static_cast<int>(options);
    EXPECT_EQ(Paragraph(1)->ListIndex(), 0);
    EXPECT_EQ(Paragraph(1)->ListLevel(), 1);
    EXPECT_TRUE(Model(1).IsInList());
    doc_.Model().History().Undo();
    EXPECT_TRUE(Paragraph(1)->IsInList());
    EXPECT_EQ(Paragraphs()->Count(), 3);
  }
}

TEST_F(DocumentApiParagraphs, TheStyleOfAParagraph) {
  const ParagraphPtr paragraph = Paragraph(1);
  const auto styles = Api().ParagraphStyles();
  const std::shared_ptr<IRichEditParagraphStyle> normal = paragraph->Style();
  ASSERT_NE(normal, nullptr);
  EXPECT_EQ(&normal->InnerStyle(),
            doc_.Model().ParagraphStyles().GetItem(Model(1).ParagraphStyleIndex()));

  const std::shared_ptr<IRichEditParagraphStyle> quote = styles->CreateNew();
  quote->SetName(u"Quote");
  // Refused and nothing changes: no style, one not added, one of another document.
  ApiDocument other{u"x"};
  const int32_t before = Steps();
  for (const auto& value : {std::shared_ptr<IRichEditParagraphStyle>(), quote,
                            other.Api().ParagraphStyles()->GetItem(0)})
    EXPECT_ANY_THROW(paragraph->SetStyle(value));
  EXPECT_EQ(Steps(), before);
  EXPECT_EQ(&paragraph->Style()->InnerStyle(), &normal->InnerStyle());

  styles->Add(quote);
  const int32_t added = Steps();
  paragraph->SetStyle(quote);
  EXPECT_EQ(Steps(), added + 1);
  EXPECT_EQ(paragraph->Style()->Name(), u"Quote");
  EXPECT_EQ(Paragraph(0)->Style()->Name(), normal->Name());
  // Written unchanged: no step.
  paragraph->SetStyle(paragraph->Style());
  EXPECT_EQ(Steps(), added + 1);
  doc_.Model().History().Undo();
  EXPECT_EQ(&paragraph->Style()->InnerStyle(), &normal->InnerStyle());
}

TEST_F(DocumentApiParagraphs, ListOperationsRefuseBeforeTheyChange) {
  const auto paragraphs = Paragraphs();
  const DocumentRangePtr all = Api().Range();
  struct Case {
    const char* name;
    int32_t list, level;
  };
  const Case kRows[] = {{"no list", -1, 0},
                        {"past the lists", 3, 0},
                        {"negative level", 0, -1},
                        {"tenth level", 0, 9}};
  for (const Case& c : kRows) {
    EXPECT_THROW(paragraphs->AddParagraphsToList(all, c.list, c.level), RichEditException)
        << c.name;
    EXPECT_EQ(Steps(), -1) << c.name;
    EXPECT_FALSE(Paragraph(0)->IsInList()) << c.name;
  }
  ApiDocument other(u"x");
  EXPECT_THROW(paragraphs->AddParagraphsToList(other.Api().Range(), 0, 0), InvalidOperation);
  EXPECT_THROW(paragraphs->AddParagraphToList(other.Api().Paragraphs()->GetItem(0), 0, 0),
               InvalidOperation);
  paragraphs->RemoveNumberingFromParagraphs(all);
  EXPECT_EQ(Steps(), -1);

  // The range's paragraphs go into the list at the level in one step; the write of the list
  // index moves one to another list at its level.
  paragraphs->AddParagraphsToList(Api().CreateRange(0, 5), 2, 3);
  EXPECT_EQ(Steps(), 0);
  for (const int32_t index : {0, 1}) {
    EXPECT_EQ(Paragraph(index)->ListIndex(), 2);
    EXPECT_EQ(Paragraph(index)->ListLevel(), 3);
  }
  EXPECT_FALSE(Paragraph(2)->IsInList());
  Paragraph(1)->SetListIndex(1);
  EXPECT_EQ(Paragraph(1)->ListIndex(), 1);
  EXPECT_EQ(Paragraph(1)->ListLevel(), 3);
  EXPECT_EQ(Steps(), 1);
  EXPECT_THROW(Paragraph(1)->SetListIndex(3), RichEditException);
  EXPECT_EQ(MessageOf<NotImplemented>([&] { Paragraph(1)->SetListLevel(0); }), u"Not implemented");
  EXPECT_EQ(Steps(), 1);
  paragraphs->RemoveNumberingFromParagraph(Paragraph(0));
  EXPECT_FALSE(Paragraph(0)->IsInList());
  EXPECT_TRUE(Paragraph(1)->IsInList());
  doc_.Model().History().Undo();
  EXPECT_TRUE(Paragraph(0)->IsInList());
  EXPECT_FALSE(doc_.Model().IsUpdateLocked());
}

TEST_F(DocumentApiParagraphs, ListObjectsOfThisDocumentOnly) {
  const auto lists = Api().NumberingLists();
  ASSERT_EQ(lists->Count(), 3);
  const NumberingListPtr second = lists->GetItem(1);
  EXPECT_EQ(lists->GetItem(1), second);
  EXPECT_EQ(second->Index(), 1);
  EXPECT_EQ(MessageOf<ArgumentException>([&] { (void)lists->GetItem(3); }),
            u"Argument out of range");

  // The same place in another document with the same lists is still not this document's list.
  ApiDocument other(u"x");
  WithReadyLists(other);
  const NumberingListPtr foreign = other.Api().NumberingLists()->GetItem(1);
  EXPECT_EQ(MessageOf<InvalidOperation>(
                [&] { Paragraphs()->AddParagraphsToList(Api().Range(), foreign, 0); }),
            u"Cannot use a numbering List. The numbering list must be added to "
            u"Document.NumberingLists collection");
  EXPECT_THROW(Paragraphs()->AddParagraphToList(Paragraph(0), nullptr, 0), RichEditException);
  EXPECT_EQ(Steps(), -1);

  Paragraphs()->AddParagraphToList(Paragraph(2), second, 1);
  EXPECT_EQ(Paragraph(2)->ListIndex(), 1);
  EXPECT_EQ(Paragraph(2)->ListLevel(), 1);
  EXPECT_EQ(Steps(), 0);

  // A new content lets the list objects go.
  Api().SetText(u"new");
  EXPECT_THROW((void)lists->Count(), InvalidOperation);
}

}  // namespace
}  // namespace qw
