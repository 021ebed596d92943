// The sections of the main story: the sheet as the page shows it in either orientation, page
// numbering's start, columns equal and unequal, the section's own paragraphs, headers opened as
// sub-documents, and parts that outlive their section.
#include "api/sections.h"

#include "api/bookmarks.h"
#include "api/numbering_lists.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "api_test_support.h"
#include "base/exception.h"
#include "model/document/document_model.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "support/message_of.h"

namespace qw {
namespace {

using testing::ApiDocument;
using testing_support::MessageOf;

// Two sections: "one", "two" | "three", "four".
class DocumentApiSections : public ::testing::Test {
 protected:
  // The text lies at "one" 0, "two" 4, the section break 7, "three" 8 and "four" 14; the tests use
  // these positions as plain numbers. The history is cleared so that loading the text is not a
  // step a test could undo.
  DocumentApiSections() {
    Api().SetRtfText(u"{\\rtf1\\ansi one\\par two\\sect three\\par four\\par}");
    doc_.Model().History().Clear();
  }
  IRichEditDocument& Api() { return doc_.Api(); }
  SectionPtr SectionAt(int32_t index) { return Api().Sections()->GetItem(index); }
  // The raw history index, useful here only as a difference between two readings.
  int32_t Steps() const { return doc_.Model().History().CurrentIndex(); }
  // The page as the model stores it: in twentieths of a point and with the sides already turned
  // for landscape, where the API gives the upright sheet's sides in the document's unit.
  const SectionPage& ModelPage(int32_t index) const {
    return doc_.Model().Sections().GetItem(index)->Page();
  }

  ApiDocument doc_;
};

TEST_F(DocumentApiSections, PageKindAndOrientationKeepTheSheet) {
  ASSERT_EQ(Api().Sections()->Count(), 2);
  Api().SetUnit(RichEditDocumentUnit::Centimeter);
  const auto page = SectionAt(0)->Page();
  page->SetPaperKind(RichEditPaperKind::A4);
  EXPECT_NEAR(page->Width(), 21.0f, 0.01f);
  EXPECT_NEAR(page->Height(), 29.7f, 0.01f);
  EXPECT_EQ(page->PaperKind(), RichEditPaperKind::A4);
  const int32_t after_kind = Steps();

  // Writes of what the page already has add nothing.
  page->SetPaperKind(RichEditPaperKind::A4);
  page->SetLandscape(false);
  // The width goes out as a float in centimetres and comes back: it must round to the same model
  // value, or this would count as a change.
  page->SetWidth(page->Width());
  EXPECT_EQ(Steps(), after_kind);

  page->SetLandscape(true);
  EXPECT_EQ(Steps(), after_kind + 1);
  EXPECT_NEAR(page->Width(), 21.0f, 0.01f);
  EXPECT_NEAR(page->Height(), 29.7f, 0.01f);
  EXPECT_GT(ModelPage(0).Width(), ModelPage(0).Height());
  EXPECT_EQ(page->PaperKind(), RichEditPaperKind::A4);

  // Letter is 8.5 by 11 inches, 12240 by 15840 in model units; the page is still landscape, so the
  // model holds 15840 as its width.
  page->SetPaperKind(RichEditPaperKind::Letter);
  EXPECT_EQ(ModelPage(0).Width(), 15840);
  EXPECT_EQ(ModelPage(0).Height(), 12240);
  EXPECT_TRUE(page->Landscape());
  EXPECT_EQ(page->PaperKind(), RichEditPaperKind::Letter);

  page->SetWidth(20.0f);
  EXPECT_EQ(page->PaperKind(), RichEditPaperKind::Custom);
  EXPECT_NEAR(page->Width(), 20.0f, 0.01f);
  // Each write was one undo step: undo gives landscape Letter back.
  doc_.Model().History().Undo();
  EXPECT_EQ(page->PaperKind(), RichEditPaperKind::Letter);
  EXPECT_EQ(ModelPage(0).Width(), 15840);
  // The other section was not touched.
  EXPECT_FALSE(SectionAt(1)->Page()->Landscape());
}

// Start is one value over two settings: in these rows a number above zero turns continuing off and
// becomes the first page, while zero or less turns it on; either way it reads back as written.
TEST_F(DocumentApiSections, PageNumberingStart) {
  const auto numbering = SectionAt(1)->PageNumbering();
  numbering->SetContinueNumbering(true);
  numbering->SetFirstPageNumber(5);
  struct Case {
    int32_t start;
    int32_t first_page;
    bool continues;
    int32_t reads;
  };
  // The rows run in order on one object, so each also switches the flag over from the row before:
  // 3 off, 0 on, 7 off, -1 on.
  const Case kRows[] = {{3, 3, false, 3}, {0, 0, true, 0}, {7, 7, false, 7}, {-1, -1, true, -1}};
  ASSERT_TRUE(numbering->ContinueNumbering());
  // While numbering continues, the stored first page of 5 does not show: Start reads 0.
  EXPECT_EQ(numbering->Start(), 0);
  for (const Case& c : kRows) {
    numbering->SetStart(c.start);
    EXPECT_EQ(numbering->FirstPageNumber(), c.first_page) << c.start;
    EXPECT_EQ(numbering->ContinueNumbering(), c.continues) << c.start;
    EXPECT_EQ(numbering->Start(), c.reads) << c.start;
  }
}

TEST_F(DocumentApiSections, ColumnsEqualOrListed) {
  Api().SetUnit(RichEditDocumentUnit::Point);
  const SectionPtr section = SectionAt(0);
  section->Page()->SetWidth(210.0f);
  const auto columns = section->Columns();
  // Two columns share the full page width less one gap: (210 - 12.5) / 2 = 98.75. The margins are
  // not taken off.
  const SectionColumnCollection uniform = columns->CreateUniformColumns(*section->Page(), 12.5f, 2);
  ASSERT_EQ(uniform.size(), 2u);
  EXPECT_FLOAT_EQ(uniform[0]->Width(), 98.75f);
  EXPECT_FLOAT_EQ(uniform[1]->Spacing(), 12.5f);
  EXPECT_TRUE(columns->CreateUniformColumns(*section->Page(), 12.5f, 0).empty());

  const auto& model = doc_.Model().Sections().GetItem(0)->Columns();
  columns->SetColumns(uniform);
  EXPECT_TRUE(model.EqualWidthColumns());
  EXPECT_EQ(model.ColumnCount(), 2);
  EXPECT_EQ(model.Space(), 250);
  EXPECT_EQ(columns->Count(), 2);

  const int32_t before = Steps();
  // An empty list is ignored and makes no undo step.
  columns->SetColumns({});
  EXPECT_EQ(Steps(), before);

  // This overload takes the column width itself rather than a page. One width changed to 80 is
  // enough to make the model leave equal columns and list all three.
  SectionColumnCollection unequal = columns->CreateUniformColumns(90.0f, 12.5f, 3);
  unequal[2]->SetWidth(80.0f);
  columns->SetColumns(unequal);
  EXPECT_FALSE(model.EqualWidthColumns());
  EXPECT_EQ(columns->Count(), 3);
  const SectionColumnCollection read = columns->GetColumns();
  ASSERT_EQ(read.size(), 3u);
  EXPECT_FLOAT_EQ(read[2]->Width(), 80.0f);
  EXPECT_EQ(Steps(), before + 1);
}

TEST_F(DocumentApiSections, ASectionsParagraphsAreItsOwn) {
  const auto paragraphs = SectionAt(1)->Paragraphs();
  ASSERT_EQ(paragraphs->Count(), 2);
  // The story's paragraphs are "one", "two", "three" and "four", so the section's index 0 is the
  // story's 2; both collections give an equal object.
  EXPECT_EQ(paragraphs->GetItem(0), Api().Paragraphs()->GetItem(2));
  EXPECT_EQ(MessageOf<ArgumentException>([&] { (void)paragraphs->GetItem(2); }),
            u"Argument out of range");
  // Position 1 lies in "one", outside this section, and gives null; 9 lies in "three".
  EXPECT_EQ(paragraphs->Get(Api().CreatePosition(1)), nullptr);
  EXPECT_EQ(paragraphs->Get(Api().CreatePosition(9)), Api().Paragraphs()->GetItem(2));
  // The range query takes every paragraph of the story that the range holds whole.
  const auto held = paragraphs->Get(Api().CreateRange(0, 8));
  // 0 to 8 holds "one" and "two" with their marks, both of the first section, though the second
  // section's collection was asked.
  EXPECT_EQ(held->Count(), 2);
}

TEST_F(DocumentApiSections, AHeaderIsMadeWhenOpened) {
  const SectionPtr section = SectionAt(1);
  EXPECT_FALSE(section->HasHeader());
  // Without a type the header opened is the odd one. Opening locks the model's updates until the
  // matching end.
  const auto header = section->BeginUpdateHeader();
  EXPECT_TRUE(doc_.Model().IsUpdateLocked());
  header->AppendText(u"head");
  section->EndUpdateHeader();
  section->EndUpdateHeader();  // one end too many is ignored
  EXPECT_FALSE(doc_.Model().IsUpdateLocked());
  EXPECT_TRUE(section->HasHeader(RichEditHeaderFooterType::Odd));
  EXPECT_FALSE(section->HasHeader(RichEditHeaderFooterType::First));
  EXPECT_EQ(header->GetSubDocumentType(), RichEditSubDocumentType::Header);
  EXPECT_EQ(header->GetText(header->Range()).substr(0, 4), u"head");
  // The first section has none of its own to link to.
  EXPECT_FALSE(SectionAt(0)->HasHeader());
  const auto footer = SectionAt(0)->BeginUpdateFooter(RichEditHeaderFooterType::First);
  SectionAt(0)->EndUpdateFooter();
  EXPECT_TRUE(SectionAt(0)->HasFooter(RichEditHeaderFooterType::First));

  // A new content lets the opened story go.
  Api().SetText(u"new");
  // Both the header object and the section object stem from the replaced content, so both raise
  // instead of answering.
  EXPECT_THROW(header->AppendText(u"x"), InvalidOperation);
  EXPECT_THROW(section->Margins(), InvalidOperation);
}

TEST_F(DocumentApiSections, PartsOutliveTheirSection) {
  Api().SetUnit(RichEditDocumentUnit::Point);
  const SectionPtr sections[] = {SectionAt(0), SectionAt(1)};
  // Margins are taken from both sections, so whichever one goes leaves a part behind to examine.
  const std::shared_ptr<IRichEditSectionMargins> margins[] = {sections[0]->Margins(),
                                                              sections[1]->Margins()};
  margins[0]->SetLeft(36.0f);
  margins[1]->SetLeft(18.0f);
  EXPECT_EQ(SectionAt(1), sections[1]);
  // Joining "two" with "three" takes the section break away: one of the two sections goes.
  Api().Delete(Api().CreateRange(7, 1));
  ASSERT_EQ(Api().Sections()->Count(), 1);
  const SectionPtr left = SectionAt(0);
  // The surviving object tells which of the two went, so the checks hold in either case.
  const int32_t gone = left == sections[0] ? 1 : 0;
  ASSERT_EQ(left, sections[1 - gone]);
  EXPECT_EQ(MessageOf<InvalidOperation>([&] { (void)sections[gone]->Margins(); }),
            u"Error: using deleted section");
  EXPECT_THROW((void)sections[gone]->StartType(), InvalidOperation);
  // A part of a deleted section still reads the last value set, but refuses a write.
  EXPECT_FLOAT_EQ(margins[gone]->Left(), gone == 0 ? 36.0f : 18.0f);
  EXPECT_THROW(margins[gone]->SetLeft(10.0f), InvalidOperation);
  EXPECT_NO_THROW(left->Margins()->SetLeft(10.0f));
  EXPECT_EQ(MessageOf<ArgumentException>([&] { (void)Api().Sections()->GetItem(1); }),
            u"Argument out of range");
  // Undo of the join brings a section back under a new object.
  doc_.Model().History().Undo();
  // The first undo takes back the margin write on the surviving section, this one the deletion
  // itself.
  doc_.Model().History().Undo();
  ASSERT_EQ(Api().Sections()->Count(), 2);
  EXPECT_NE(SectionAt(gone), sections[gone]);
}

TEST_F(DocumentApiSections, DeletingABreakTakesTheSectionItEnded) {
  Api().SetUnit(RichEditDocumentUnit::Point);
  const SectionPtr first = SectionAt(0);
  const SectionPtr second = SectionAt(1);
  first->Margins()->SetLeft(36.0f);
  second->Margins()->SetLeft(18.0f);
  // The break after "two" ends the first section: the second takes its paragraphs over.
  Api().Delete(Api().CreateRange(7, 1));
  ASSERT_EQ(Api().Sections()->Count(), 1);
  EXPECT_EQ(SectionAt(0), second);
  EXPECT_FLOAT_EQ(second->Margins()->Left(), 18.0f);
  // "two" and "three" have become one paragraph, leaving "one", "twothree" and "four".
  EXPECT_EQ(second->Paragraphs()->Count(), 3);
  EXPECT_EQ(MessageOf<InvalidOperation>([&] { (void)first->Margins(); }),
            u"Error: using deleted section");
}

TEST_F(DocumentApiSections, AHeaderKeptPastItsUndoneCreationAndTrimmedHistoryStillAnswers) {
  const SectionPtr section = SectionAt(1);
  const auto header = section->BeginUpdateHeader();
  header->AppendText(u"head");
  section->EndUpdateHeader();
  ASSERT_TRUE(section->HasHeader());
  // Undone, then the history that could bring it back is dropped and new edits are made: the
  // model keeps its header stories until the content goes, so the object still answers.
  doc_.Model().History().Undo();
  // Two undos are needed: the first takes out the text, the second the header.
  doc_.Model().History().Undo();
  EXPECT_FALSE(section->HasHeader());
  doc_.Model().History().Clear();
  Api().InsertText(Api().CreatePosition(0), u"x");
  header->AppendText(u"more");
  // "head" was undone, so the text begins with what was appended afterwards.
  EXPECT_EQ(header->GetText(header->Range()).substr(0, 4), u"more");
  // Opened again, the section's header works.
  const auto again = section->BeginUpdateHeader();
  again->AppendText(u"new");
  section->EndUpdateHeader();
  EXPECT_TRUE(section->HasHeader());
}

// The objects are declared outside the inner block so that they outlive the document destroyed at
// its end; each use listed below must then raise rather than reach for the model.
TEST(DocumentApiObjects, ObjectsKeptPastTheirDocumentRaise) {
  SectionPtr section;
  std::shared_ptr<IRichEditSectionMargins> margins;
  std::shared_ptr<IRichEditParagraphCollection> paragraphs;
  ParagraphPtr paragraph;
  std::shared_ptr<IRichEditBookmarkCollection> bookmarks;
  BookmarkPtr bookmark;
  std::shared_ptr<IRichEditNumberingListCollection> lists;
  {
    ApiDocument doc(u"one");
    section = doc.Api().Sections()->GetItem(0);
    margins = section->Margins();
    paragraphs = doc.Api().Paragraphs();
    paragraph = paragraphs->GetItem(0);
    bookmarks = doc.Api().Bookmarks();
    bookmark = bookmarks->CreateBookmark(doc.Api().CreateRange(0, 3), u"b");
    lists = doc.Api().NumberingLists();
    section->BeginUpdateHeader();  // left open: the model goes with it
  }
  const std::function<void()> kUses[] = {
      [&] { (void)section->Margins(); },  [&] { (void)margins->Left(); },
      [&] { (void)paragraphs->Count(); }, [&] { (void)paragraph->Alignment(); },
      [&] { (void)paragraph->Range(); },  [&] { (void)bookmarks->Count(); },
      [&] { (void)bookmark->Name(); },    [&] { (void)lists->Count(); },
  };
  for (const auto& use : kUses) EXPECT_THROW(use(), InvalidOperation);
  // Closing the update left open must be harmless even with the model gone, and HasHeader answers
  // false where the other reads raise.
  EXPECT_NO_THROW(section->EndUpdateHeader());
  EXPECT_FALSE(section->HasHeader());
}

}  // namespace
}  // namespace qw
