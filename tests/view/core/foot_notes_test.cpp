// Footnotes at the foot of the pages of the print layout, endnotes after the text.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "formatter_support.h"
#include "layout/boxes/row.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/document_stories.h"
#include "model/document/layout_dependent_runs.h"
#include "model/document/piece_table.h"
#include "model/document/run_inserters.h"
#include "model/drawing/foot_notes.h"
#include "model/formatting/paragraph_properties.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"
#include "plain_controllers.h"
#include "view/core/print_layout.h"

namespace qw {
namespace {

// Gives every paragraph of the story one exact row height and no spacing, so that a row's height
// does not depend on its font or text and the tests can count rows per page. It touches only the
// paragraphs that exist at the call: text or paragraphs added later need another call, which is
// why AddNote and Format both make one.
void SetExactRows(PieceTable& story, int32_t twips) {
  for (int32_t i = 0; i < story.Paragraphs().Count(); ++i) {
    ParagraphProperties& p = story.Paragraphs()[i]->ParagraphProperties();
    p.SetLineSpacingType(ParagraphLineSpacing::Exactly);
    p.SetLineSpacing(static_cast<float>(twips));
    p.SetSpacingBefore(0);
    p.SetSpacingAfter(0);
  }
}

// "name0\rname1\r…": one paragraph per line.
std::u16string Lines(const std::u16string& name, int32_t count) {
  std::u16string text;
  for (int32_t i = 0; i < count; ++i) {
    if (i > 0) text += u'\r';
    text += name + std::u16string(1, static_cast<char16_t>(u'a' + i % 26));
  }
  return text;
}

// Puts a '|' between the rows of a column and none between columns. Paragraph mark boxes are left
// out, so a note reads as its number and its lines, such as "2seconda|secondb". The area's story
// must be a SimplePieceTable, since the cast is not checked.
std::u16string AreaText(PageArea& area) {
  std::u16string text;
  auto& story = static_cast<SimplePieceTable&>(*area.PieceTable());
  for (int32_t c = 0; c < area.Columns().Count(); ++c) {
    RowCollection& rows = area.Columns().GetItem(c)->Rows();
    for (int32_t r = 0; r < rows.Count(); ++r) {
      Row& row = *rows.GetItem(r);
      if (r > 0) text += u'|';
      for (int32_t b = 0; b < row.Boxes().Count(); ++b)
        if (!row.Boxes().GetItem(b)->IsParagraphMarkBox())
          text += row.Boxes().GetItem(b)->GetText(story);
    }
  }
  return text;
}

std::string Describe(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

// Every page's rows and notes with their bounds.
std::vector<std::string> Dump(PageCollection& pages) {
  std::vector<std::string> lines;
  for (int32_t p = 0; p < pages.Count(); ++p) {
    Page& page = *pages.GetItem(p);
    lines.push_back("page " + Describe(page.Bounds()));
    for (int32_t a = 0; a < page.Areas().Count(); ++a) {
      PageArea& area = *page.Areas().GetItem(a);
      for (int32_t c = 0; c < area.Columns().Count(); ++c) {
        Column& column = *area.Columns().GetItem(c);
        lines.push_back(" column " + Describe(column.Bounds()));
        for (int32_t r = 0; r < column.Rows().Count(); ++r) {
          Row& row = *column.Rows().GetItem(r);
          // The run index tells which text the row starts with. Bounds alone would match even if
          // the same grid of equal rows held text shifted by a paragraph.
          lines.push_back("  row " + Describe(row.Bounds()) + " from " +
                          std::to_string(row.GetFirstFormatterPosition().run_index));
        }
      }
    }
    // The list is null on a page that has no notes.
    if (FootNotePageAreaList* notes = page.InnerFootNotes()) {
      for (int32_t n = 0; n < notes->Count(); ++n) {
        FootNotePageArea& note = *notes->GetItem(n);
        std::string text;
        // Narrowing to char keeps the text intact because the notes of these tests hold ASCII
        // only.
        for (char16_t ch : AreaText(note)) text += static_cast<char>(ch);
        lines.push_back(" note " + Describe(note.Bounds()) + " ref " +
                        std::to_string(note.ReferenceRunIndex()) + " from " +
                        std::to_string(note.FirstRowIndex()) + (note.Continues() ? " more " : " ") +
                        Describe(note.SeparatorBounds()) + " " + text);
      }
    }
  }
  return lines;
}

// Builds a model with notes and lays it out in the print layout. A test sets the main text first,
// then calls AddNote, which looks up paragraphs of that text, then Format; the helpers that read
// pages work on the layout Format made.
class FootNotesTest : public ::testing::Test {
 protected:
  PieceTable& Main() { return *model_->MainPieceTable(); }
  // A note of `lines` lines whose reference follows the text of the main story's paragraph.
  template <typename Note = FootNote>
  PieceTable& AddNote(int32_t paragraph, const std::u16string& text, int32_t lines = 1) {
    // Creating the note needs `if constexpr`, because assigning an EndNote to a FootNote pointer
    // would not compile. The insert calls below take the same arguments for both kinds, so a plain
    // `if` is enough there.
    constexpr bool kEnd = std::is_same_v<Note, EndNote>;
    Note* note = nullptr;
    if constexpr (kEnd) {
      note = model_->Stories().CreateEndNote();
    } else {
      note = model_->Stories().CreateFootNote();
    }
    // The new note is the last of its own collection, and footnotes and endnotes are indexed
    // apart: the first endnote has index 0 even after several footnotes.
    const int32_t index =
        kEnd ? model_->Stories().EndNotes().Count() - 1 : model_->Stories().FootNotes().Count() - 1;
    const Paragraph& target = *Main().Paragraphs()[paragraph];
    // The position of the paragraph mark, so the reference lands between the text and the mark. In
    // "bodya\rbodyb" paragraph 1 starts at 6 with length 6, which gives 11. It is worked out at
    // each call because an earlier reference moves the positions behind it.
    const int32_t at = target.LogPosition() + target.Length() - 1;
    InModelUpdate(*model_, [&] {
      if (kEnd) {
        InsertEndNoteRun(Main(), paragraph, at, index);
      } else {
        InsertFootNoteRun(Main(), paragraph, at, index);
      }
    });
    PieceTable& story = DocumentModel::PieceTableOf(*note);
    SetStoryText(story, Lines(text, lines));
    // The note's own number goes in front of its first line, with -1 in place of a note index. It
    // is what the tests read as the "1" of "1notea".
    InModelUpdate(*model_, [&] {
      if (kEnd) {
        InsertEndNoteRun(story, 0, 0, -1);
      } else {
        InsertFootNoteRun(story, 0, 0, -1);
      }
    });
    // With the same row height as the body, a note of n short lines takes the room of n body rows.
    SetExactRows(story, 240);
    return story;
  }
  // Makes a new layout at each call, so pages and rows fetched from the one before must be fetched
  // again. The main story's rows are fixed here, after the test has finished changing the text. A
  // failed ASSERT ends Format, not the test that called it.
  void Format() {
    SetExactRows(Main(), 240);
    layout_ =
        std::make_unique<PlainLayout>(*model_, [](DocumentLayout& layout, PieceTable& piece_table) {
          return DocumentFormattingController::Create<PrintLayoutViewDocumentFormattingController>(
              layout, piece_table);
        });
    layout_->FormatToEnd(1000000);
    ASSERT_TRUE(layout_->Finished());
  }
  Page& PageAt(int32_t index) { return *layout_->Pages().GetItem(index); }
  int32_t NoteCount(int32_t page) {
    const FootNotePageAreaList* notes = PageAt(page).InnerFootNotes();
    return notes ? notes->Count() : 0;
  }
  // The page must have a note list: tests check NoteCount first, which turns a null list into 0.
  FootNotePageArea& NoteAt(int32_t page, int32_t index) {
    return *PageAt(page).InnerFootNotes()->GetItem(index);
  }
  // The lowest row of the page's text.
  int32_t TextBottom(int32_t page) {
    // Looks at the first area of the page, and each of its columns must hold at least one row,
    // since the last row is read without a check.
    int32_t bottom = 0;
    PageArea& area = *PageAt(page).Areas().First();
    for (int32_t c = 0; c < area.Columns().Count(); ++c)
      bottom = std::max(bottom, area.Columns().GetItem(c)->Rows().Last()->Bounds().bottom);
    return bottom;
  }
  // The run index of the main story's paragraph's last run before its mark.
  int32_t ReferenceRunOf(int32_t paragraph) {
    // The paragraph's last run is its mark, so the reference is the run before it. This holds for
    // a paragraph whose text ends with the reference, as AddNote leaves it.
    return Main().Paragraphs()[paragraph]->LastRunIndex() - 1;
  }
  int32_t LinesPerPage() {
    // Reads page 0, so Format must have run. The division drops a partial row: a client height of
    // 1000 units with rows of 240 gives 4.
    const Rect& client = PageAt(0).ClientBounds();
    return client.Height() / model_->ToDocumentLayoutUnitConverter().ToLayoutUnits(240);
  }

  // The layout is built over the model, so it is declared after it and destroyed before it.
  std::unique_ptr<DocumentModel> model_ = MakeLayoutModel();
  std::unique_ptr<PlainLayout> layout_;
};

TEST_F(FootNotesTest, ANoteStandsAtTheFootOfItsPageWithItsNumberBelowASeparator) {
  SetStoryText(*model_, Lines(u"body", 3));
  AddNote(1, u"note");
  Format();
  ASSERT_EQ(layout_->Pages().Count(), 1);
  ASSERT_EQ(NoteCount(0), 1);
  FootNotePageArea& note = NoteAt(0, 0);
  EXPECT_EQ(AreaText(note), u"1notea");
  EXPECT_EQ(note.ReferenceRunIndex(), ReferenceRunOf(1));
  EXPECT_EQ(note.Bounds().bottom, PageAt(0).ClientBounds().bottom);
  EXPECT_FALSE(note.Continues());
  const Rect& line = note.SeparatorBounds();
  EXPECT_GT(line.Height(), 0);
  EXPECT_LE(line.bottom, note.Bounds().top);
  EXPECT_GT(line.top, TextBottom(0));
  EXPECT_LT(line.Width(), note.Bounds().Width());
  // The reference shows the same number.
  const Row& row = *PageAt(0).Areas().First()->Columns().First()->Rows().GetItem(1);
  std::u16string text;
  // This loop keeps the mark's box, unlike AreaText; taking the first six characters cuts off
  // whatever the mark adds.
  for (int32_t b = 0; b < row.Boxes().Count(); ++b) text += row.Boxes().GetItem(b)->GetText(Main());
  EXPECT_EQ(text.substr(0, 6), u"bodyb1");
}

TEST_F(FootNotesTest, NotesOnTwoPagesAreNumberedAsTheirReferencesAndStackInOrder) {
  SetStoryText(*model_, Lines(u"body", 80));
  AddNote(2, u"first");
  AddNote(4, u"second", 2);
  AddNote(70, u"third");
  Format();
  ASSERT_EQ(layout_->Pages().Count(), 2);
  ASSERT_EQ(NoteCount(0), 2);
  ASSERT_EQ(NoteCount(1), 1);
  EXPECT_EQ(AreaText(NoteAt(0, 0)), u"1firsta");
  EXPECT_EQ(AreaText(NoteAt(0, 1)), u"2seconda|secondb");
  EXPECT_EQ(AreaText(NoteAt(1, 0)), u"3thirda");
  EXPECT_EQ(NoteAt(0, 0).Bounds().bottom, NoteAt(0, 1).Bounds().top);
  EXPECT_EQ(NoteAt(0, 1).Bounds().bottom, PageAt(0).ClientBounds().bottom);
  // The separator belongs to the first note of the page; the note stacked below it has an empty
  // one.
  EXPECT_NE(NoteAt(0, 0).SeparatorBounds(), Rect{});
  EXPECT_EQ(NoteAt(0, 1).SeparatorBounds(), Rect{});
  // The text of the first page ends above the separator: three note rows and the separator's
  // line take four rows of text.
  const int32_t rows = PageAt(0).Areas().First()->Columns().First()->Rows().Count();
  EXPECT_EQ(rows, LinesPerPage() - 4);
  EXPECT_LT(TextBottom(0), NoteAt(0, 0).SeparatorBounds().top);
}

TEST_F(FootNotesTest, AReferenceRowWhoseNoteDoesNotFitMovesToTheNextPageWithIt) {
  SetStoryText(*model_, Lines(u"body", 120));
  SetExactRows(Main(), 240);
  // Lay out once without notes to find the last row of the first page.
  Format();
  const int32_t per_page = PageAt(0).Areas().First()->Columns().First()->Rows().Count();
  // Without notes paragraph i is row i, so this is the last row but one. With 50 rows a page it is
  // paragraph 48: one row remains under it, while the note needs four with its separator. Rows 0
  // to 47 then stay, which are the 48 expected below.
  AddNote(per_page - 2, u"note", 3);
  Format();
  // The reference row would leave one row for the separator and three of note: it goes on.
  const int32_t first_rows = PageAt(0).Areas().First()->Columns().First()->Rows().Count();
  EXPECT_EQ(first_rows, per_page - 2);
  EXPECT_EQ(NoteCount(0), 0);
  ASSERT_EQ(NoteCount(1), 1);
  EXPECT_EQ(AreaText(NoteAt(1, 0)), u"1notea|noteb|notec");
  const Row& first = *PageAt(1).Areas().First()->Columns().First()->Rows().First();
  // The run index is read after AddNote, because the inserted reference adds a run to the story.
  EXPECT_EQ(first.GetFirstFormatterPosition().run_index,
            Main().Paragraphs()[per_page - 2]->FirstRunIndex());
}

TEST_F(FootNotesTest, ANoteLongerThanThePageRoomContinuesOnTheNextPage) {
  SetStoryText(*model_, Lines(u"body", 150));
  // The reference is in the first row of the document. There is no earlier row to leave on the
  // page, so the row stays and the note is split instead of both moving on as in the test above.
  AddNote(0, u"long", 100);
  Format();
  ASSERT_GE(layout_->Pages().Count(), 3);
  ASSERT_EQ(NoteCount(0), 1);
  FootNotePageArea& first = NoteAt(0, 0);
  EXPECT_TRUE(first.Continues());
  EXPECT_EQ(first.FirstRowIndex(), 0);
  EXPECT_EQ(AreaText(first).substr(0, 6), u"1longa");
  // The first row of text stays on the page above the note.
  EXPECT_EQ(PageAt(0).Areas().First()->Columns().First()->Rows().Count(), 1);
  ASSERT_EQ(NoteCount(1), 1);
  FootNotePageArea& second = NoteAt(1, 0);
  EXPECT_EQ(second.FirstRowIndex(), first.RowCount());
  // Every row of the note is shown once, in order, over the pages.
  int32_t shown = 0;
  // The document has a single note, so its pieces can be added up across pages: if page 0 shows 40
  // rows, the next piece must start at row 40. A gap or a repeated row breaks the equality at
  // once.
  for (int32_t p = 0; p < layout_->Pages().Count(); ++p) {
    for (int32_t n = 0; n < NoteCount(p); ++n) {
      EXPECT_EQ(NoteAt(p, n).FirstRowIndex(), shown);
      shown += NoteAt(p, n).RowCount();
    }
  }
  EXPECT_EQ(shown, 100);
}

TEST_F(FootNotesTest, EndnotesFollowTheTextOfTheLastPageInTheirOrder) {
  SetStoryText(*model_, Lines(u"body", 70));
  AddNote<EndNote>(3, u"end", 2);
  AddNote<EndNote>(65, u"last");
  AddNote(66, u"foot");
  Format();
  const int32_t last = layout_->Pages().Count() - 1;
  ASSERT_EQ(last, 1);
  EXPECT_EQ(NoteCount(0), 0);
  // All three stand on the last page, even the endnote whose reference is in paragraph 3 on the
  // first page. The list holds the footnote first, then the endnotes.
  ASSERT_EQ(NoteCount(last), 3);
  std::vector<std::u16string> texts;
  for (int32_t n = 0; n < 3; ++n) texts.push_back(AreaText(NoteAt(last, n)));
  // Endnotes count apart, in lower-case Roman numerals by default.
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"1foota", u"ienda|endb", u"iilasta"}));
  FootNotePageArea& end = NoteAt(last, 1);
  // From here on the order down the page is checked: text, endnote separator, both endnotes
  // without a gap, then the footnote's separator.
  EXPECT_GT(end.SeparatorBounds().top, TextBottom(last));
  EXPECT_LT(end.SeparatorBounds().bottom, end.Bounds().top);
  EXPECT_EQ(NoteAt(last, 2).Bounds().top, end.Bounds().bottom);
  EXPECT_LT(NoteAt(last, 2).Bounds().bottom, NoteAt(last, 0).SeparatorBounds().top);
}

TEST_F(FootNotesTest, AfterEditsBeforeNotesTheLayoutEqualsAFreshOne) {
  SetStoryText(*model_, Lines(u"body", 200));
  // Nine notes of one to four lines: paragraph 5 gets 1 + 5 % 4 = 2, paragraph 51 gets 4. Together
  // with the 70-line note, which cannot fit beside the text of one page, the edits have both whole
  // and split notes behind them.
  for (int32_t p = 5; p < 200; p += 23) AddNote(p, u"note", 1 + p % 4);
  AddNote<EndNote>(150, u"end", 3);
  AddNote(30, u"long", 70);
  Format();
  // The edits pile up on one layout, so each round starts from what the previous incremental pass
  // left.
  for (int32_t edit = 0; edit < 8; ++edit) {
    SCOPED_TRACE(edit);
    const int32_t paragraph = 3 + edit * 24;
    // One character into the paragraph, so an even round splits "body" after its "b" and adds a
    // paragraph, while an odd round makes the row break.
    const int32_t at = Main().Paragraphs()[paragraph]->LogPosition() + 1;
    if (edit % 2 == 0) {
      Main().InsertParagraph(at);
    } else {
      Main().InsertText(at, u"more words for a wider row that breaks into two rows");
    }
    SetExactRows(Main(), 240);
    // Covers the edited paragraph, the one a split adds behind it, and a neighbour on either side.
    // The indices run from 2 to 173, inside the story's 200 or more paragraphs.
    for (int32_t i = paragraph - 1; i <= paragraph + 2; ++i) layout_->InvalidateParagraph(i);
    layout_->ResetFrom(DocumentModelPosition::FromParagraphStart(&Main(), paragraph - 1));
    layout_->FormatToEnd(1000000);
    ASSERT_TRUE(layout_->Finished());
    // Taken before the fresh layout exists, because that one drops the paragraphs' boxes and
    // builds them anew in the same model.
    const std::vector<std::string> incremental = Dump(layout_->Pages());
    PlainLayout fresh(*model_, [](DocumentLayout& layout, PieceTable& piece_table) {
      return DocumentFormattingController::Create<PrintLayoutViewDocumentFormattingController>(
          layout, piece_table);
    });
    // Without this the fresh layout could reuse boxes the incremental one measured, and a stale
    // box would show in both dumps alike.
    for (int32_t i = 0; i < Main().Paragraphs().Count(); ++i) fresh.DropParagraphBoxes(i);
    fresh.FormatToEnd(1000000);
    ASSERT_TRUE(fresh.Finished());
    const std::vector<std::string> want = Dump(fresh.Pages());
    // Finds the first line that differs, for the failure message. Sizes are compared first, so
    // when the second check fails, `line` is a valid index into both dumps.
    size_t line = 0;
    while (line < incremental.size() && line < want.size() && incremental[line] == want[line])
      ++line;
    ASSERT_EQ(incremental.size(), want.size()) << (line < want.size() ? want[line] : "-");
    ASSERT_EQ(line, want.size()) << incremental[line] << "\n" << want[line];
  }
}

}  // namespace
}  // namespace qw
