/*
 * Checks what the background spelling check records for a story and draws on its pages: the
 * misspelled intervals, the unchecked intervals that remain and the error boxes on the rows. The
 * usual path is Load, which lays the text out, then ShowAndCheck with the first and last shown
 * page, then Misspelled and ErrorBoxes. A page whose CheckSpellingComplete flag is set is passed
 * over, so tests clear the flag to have it looked at again. Some tests call
 * SpellCheckerErrorBoxCalculator directly. There an interval ends on its last character, while a
 * misspelled interval in the manager ends one position behind it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/editing/insert_commands.h"
#include "control/spelling/document_position.h"
#include "formats/core/paste_rtf_text_command.h"
#include "layout/boxes/box.h"
#include "layout/boxes/box_measurer.h"
#include "layout/boxes/row_decorations.h"
#include "model/core/api_enums.h"
#include "model/core/selection_ranges.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/formatting/document_protection_properties.h"
#include "model/marks/document_protection.h"
#include "spelling_fixture.h"

namespace qw {
namespace {

using testing::SpellingControlTest;
using Words = std::vector<std::u16string>;

using ControllerTest = SpellingControlTest;

TEST_F(ControllerTest, TheControlGetsTheSpellCheckingControllerOnlyWhileEditable) {
  EXPECT_NE(Controller(), nullptr);
  Inner().SetReadOnly(true);
  EXPECT_EQ(Controller(), nullptr);
  // The formatter still has a controller object to call while the control is read-only, one that
  // checks nothing.
  EXPECT_NE(dynamic_cast<EmptySpellCheckerController*>(&Formatter().SpellCheckerController()),
            nullptr);
  Inner().SetReadOnly(false);
  EXPECT_NE(Controller(), nullptr);
}

TEST_F(ControllerTest, OnlyShownPagesAreCheckedAndEachMisspellingIsUnderlinedOnItsRow) {
  Load(u"This is a tset of Sinple text.");
  // Laid out but never shown: nothing checked.
  ShowAndCheck(-1, -1);
  EXPECT_TRUE(Misspelled().empty());
  ShowAndCheck(0, 0);
  EXPECT_EQ(Misspelled(), (Words{u"tset", u"Sinple"}));
  const std::vector<ErrorBox*> boxes = ErrorBoxes(0);
  ASSERT_EQ(boxes.size(), 2U);
  for (const ErrorBox* box : boxes) {
    EXPECT_EQ(box->ErrorType(), SpellingError::Misspelling);
    // A clip with no width would hide the underline altogether.
    EXPECT_LT(box->ClipBounds().left, box->ClipBounds().right);
    EXPECT_LE(box->ClipBounds().bottom, box->UnderlineBounds().bottom);
  }
  // The underline covers only its word: the second starts right of the first.
  EXPECT_LT(boxes[0]->ClipBounds().right, boxes[1]->ClipBounds().left);
}

// Without a dictionary no word is known: nothing is marked rather than every word, and loading
// one checks the text again.
TEST_F(ControllerTest, WithoutADictionaryNothingIsMarkedUntilOneIsThere) {
  CustomSpellCheckerDictionary* dictionary = checker_->GetDictionary(0);
  ASSERT_NE(dictionary, nullptr);
  dictionary->SetEnabled(false);
  // The disabled dictionary stays in the checker's list and merely stops counting as active.
  ASSERT_EQ(checker_->ActiveDictionaryCount(), 0);
  Load(u"This is a tset of Sinple text.");
  ShowAndCheck(0, 0);
  EXPECT_TRUE(Misspelled().empty());
  EXPECT_TRUE(ErrorBoxes(0).empty());
  // The text counts as checked although no word could be looked up, so enabling the dictionary has
  // to make it unchecked again for the last expectation to hold.
  EXPECT_EQ(Main().SpellCheckerManager().UncheckedIntervals().Count(), 0);
  dictionary->SetEnabled(true);
  LayOutAgain();
  ShowAndCheck(0, 0);
  EXPECT_EQ(Misspelled(), (Words{u"tset", u"Sinple"}));
}

// An abbreviation listed with its dot ("Inc." of cs_CZ) is correct only when written with it.
TEST_F(ControllerTest, AnAbbreviationWithoutItsDotIsMarked) {
  auto* dictionary = dynamic_cast<hunspell::HunspellDictionary*>(checker_->GetDictionary(0));
  ASSERT_NE(dictionary, nullptr);
  // The dictionary in use is dropped before the paths change, so that Load reads the Czech files.
  // The test needs them installed on the system, and the assertion on Loaded stops it otherwise.
  dictionary->Unload();
  dictionary->SetGrammarPath(u"/usr/share/hunspell/cs_CZ.aff");
  dictionary->SetDictionaryPath(u"/usr/share/hunspell/cs_CZ.dic");
  dictionary->Load(SpellCheckerDictionaryLoadMode::DirectLoad);
  ASSERT_TRUE(dictionary->Loaded());
  Load(u"Firma Nov\u00E1k Inc vyr\u00E1b\u00ED, firma Nov\u00E1k Inc. vyr\u00E1b\u00ED.");
  ShowAndCheck(0, 0);
  // A single "Inc" means that the one written with its dot passed, and so did the accented words
  // around both.
  EXPECT_EQ(Misspelled(), (Words{u"Inc"}));
}

TEST_F(ControllerTest, IgnoringOnceAndEverywhere) {
  Load(u"tset one tset two");
  ShowAndCheck(0, 0);
  ASSERT_EQ(Misspelled(), (Words{u"tset", u"tset"}));
  // Words ignored once are kept per control, under the control's key.
  SpellCheckerIgnoreListPtr list = checker_->IgnoreOnceLists().Get(&Controller()->ControlKey());
  ASSERT_NE(list, nullptr);
  auto at = [&](int32_t log) {
    return DocumentPosition::Make(DocumentModelPosition::FromLogPosition(&Main(), log));
  };
  // 9 to 13 is the second "tset". Ignoring it by position leaves the first one marked, and taking
  // the entry back restores the mark without another check.
  list->Add(at(9), at(13), u"tset");
  EXPECT_EQ(Misspelled(), (Words{u"tset"}));
  EXPECT_EQ(Main().SpellCheckerManager().IgnoredList().Count(), 1);
  list->Remove(at(9), at(13), u"tset");
  EXPECT_EQ(Misspelled(), (Words{u"tset", u"tset"}));

  list->Add(u"tset");
  // Ignoring a word everywhere sends text back to be checked, so the marks go only with the next
  // check.
  EXPECT_GT(Main().SpellCheckerManager().UncheckedIntervals().Count(), 0);
  // The page was complete, and without clearing the flag the next check would pass it over.
  Layout().Pages().GetItem(0)->SetCheckSpellingComplete(false);
  ShowAndCheck(0, 0);
  EXPECT_TRUE(Misspelled().empty());
}

TEST_F(ControllerTest, AStoryHoldingMoreThanAThousandMisspellingsGetsNoNewChecking) {
  std::u16string text;
  // Each "qzx" is a misspelling. 3000 of them go well past the limits and fill at least three
  // pages, so the last page is reached only after the checking has stopped.
  for (int i = 0; i < 3000; ++i) text += u"qzx ";
  Load(text);
  const int32_t last_page = Layout().Pages().Count() - 1;
  ASSERT_GE(last_page, 2);
  ShowAndCheck(0, last_page);
  RichEditSpellCheckerManager& manager = Main().SpellCheckerManager();
  // The check may run over the first limit, but it stops at the second; the one interval allowed
  // on top is the one that crosses it.
  EXPECT_GT(manager.MisspelledIntervals().Count(), SpellCheckerController::kMaxMisspelledIntervals);
  EXPECT_LE(manager.MisspelledIntervals().Count(),
            SpellCheckerController::kStopMisspelledIntervals + 1);
  // The rest of the text stays unchecked rather than being taken for correct.
  EXPECT_GT(manager.UncheckedIntervals().Count(), 0);
  EXPECT_TRUE(ErrorBoxes(last_page).empty());
}

TEST_F(ControllerTest, AControlTornDownWithATypedWordPendingLeavesNoListenerBehind) {
  Load(u"");
  for (char16_t c : std::u16string(u"wor")) {
    InsertTextCommand command(*control_, std::u16string(1, c));
    // Only a word that comes from the keyboard is held back as still being typed.
    command.SetCommandSourceType(CommandSourceType::Keyboard);
    command.Execute();
  }
  // A value of zero or more means that a typed word is waiting; without one, the teardown below
  // would test nothing.
  EXPECT_GE(Main().SpellCheckerManager().ModifiedWordEnd(), 0);
  control_.reset();  // the sanitizers catch a listener taken off a half-destroyed model
}

TEST_F(ControllerTest, EveryWordOfSeveralParagraphsInsertedAtOnceIsChecked) {
  Load(u"Start.");
  ShowAndCheck(0, 0);
  ASSERT_TRUE(Misspelled().empty());
  // The formatter's update is opened first and closed last, so the worker cannot read the story
  // while the model's own update is still open.
  Formatter().BeginDocumentUpdate();
  Model().BeginUpdate();
  // Position 6 is right behind the dot of "Start.", and the three marks in the text make four
  // paragraphs of the one.
  Main().InsertPlainText(6, u"\rOne tset here.\rTwo wrold there.\rThree sinple words");
  Model().EndUpdate();
  Formatter().EndDocumentUpdate();
  control_->Pump();
  LayOutAgain();
  ShowAndCheck(0, 0);
  EXPECT_EQ(Misspelled(), (Words{u"tset", u"wrold", u"sinple"}));
}

// The clipboard holding some rich text.
class RtfSource final : public IPasteSource {
 public:
  explicit RtfSource(std::u16string rtf) : rtf_(std::move(rtf)) {}
  bool ContainsData(std::u16string_view format, bool) const override {
    // Only rich text is on offer, so the paste cannot fall back on another format.
    return format == u"Rich Text Format";
  }
  // The command is served through GetDataAsText, so no bytes are given here.
  std::vector<uint8_t> GetData(std::u16string_view, bool) const override { return {}; }
  std::u16string GetDataAsText(std::u16string_view format, bool) const override {
    return format == u"Rich Text Format" ? rtf_ : std::u16string();
  }

 private:
  std::u16string rtf_;
};

TEST_F(ControllerTest, EveryWordOfSeveralParagraphsPastedIsCheckedOnceTheCaretLeaves) {
  Load(u"Start. End.");
  ShowAndCheck(0, 0);
  ASSERT_TRUE(Misspelled().empty());
  // An empty selection at 7, right before "End.".
  Model().Selection().SetStart(7);
  Model().Selection().SetEnd(7);
  {
    Formatter().BeginDocumentUpdate();
    PieceTablePasteRtfTextCommand command(Main());
    command.SetPasteSource(std::make_shared<RtfSource>(
        u"{\\rtf1 One tset here.\\par Two wrold there.\\par Three sinple wordz \\par}"));
    command.Execute();
    Formatter().EndDocumentUpdate();
  }
  control_->Pump();
  // The last \par adds no paragraph of its own: the pasted "wordz " runs straight on into "End.".
  ASSERT_EQ(Inner().Text(),
            u"Start. One tset here.\r\nTwo wrold there.\r\nThree sinple wordz End.");
  // The pasted text's last word waits, as a typed one does, until the caret leaves it.
  Model().BeginUpdate();
  Model().Selection().SetStart(0);
  Model().Selection().SetEnd(0);
  Model().EndUpdate();
  control_->Pump();
  Render();
  Formatter().WaitForPrimaryLayoutComplete();
  Render();
  ShowAndCheck(0, 0);
  EXPECT_EQ(Misspelled(), (Words{u"tset", u"wrold", u"sinple", u"wordz"}));
}

TEST_F(ControllerTest, APageScrolledIntoViewIsCheckedAtTheNextCheckAndOneNeverShownNeverIs) {
  std::u16string text;
  // Each line is 21 characters with its mark, and every one holds a misspelling, so each page has
  // something to find.
  for (int i = 0; i < 120; ++i) text += u"A line of tset text.\r";
  Load(text);
  PageCollection& pages = Layout().Pages();
  ASSERT_GE(pages.Count(), 3);
  // The last misspelling recorded ends within the page given.
  const auto last_misspelling_on = [&](int32_t page_index) {
    // Intervals are kept in text order, so the last one shows how far the checking has come.
    MisspelledIntervalCollection& intervals = Main().SpellCheckerManager().MisspelledIntervals();
    if (intervals.Count() == 0) return false;
    const int32_t end = intervals.GetItem(intervals.Count() - 1)->End();
    Page& page = *pages.GetItem(page_index);
    // An interval's end lies one behind its last character, so a word closing the page may end one
    // past the page's last position.
    return page.GetFirstPosition(Main()).LogPosition() <= end &&
           end <= page.GetLastPosition(Main()).LogPosition() + 1;
  };
  ShowAndCheck(0, 0);
  const size_t first_page = Misspelled().size();
  ASSERT_GT(first_page, 0U);
  EXPECT_TRUE(last_misspelling_on(0));
  // Checking the shown page must not run on into the next one.
  EXPECT_FALSE(pages.GetItem(1)->CheckSpellingComplete());
  // Scrolled to the second page: checked at the next call, the third still not.
  ShowAndCheck(1, 1);
  EXPECT_GT(Misspelled().size(), first_page);
  EXPECT_TRUE(last_misspelling_on(1));
  EXPECT_TRUE(pages.GetItem(1)->CheckSpellingComplete());
  EXPECT_FALSE(pages.GetItem(2)->CheckSpellingComplete());
}

// A cut that leaves less text than the pages checked last held empties the first page, which
// layout then fills again: a layout pass ending before its first row must leave it unchecked
// (it has no positions to give), and the pass after it is filled checks and underlines its text.
TEST_F(ControllerTest, APageACutEmptiedIsCheckedOnlyOnceLaidOutAgain) {
  std::u16string text;
  for (int i = 0; i < 120; ++i) text += u"A line of tset text.\r";
  Load(text);
  PageCollection& pages = Layout().Pages();
  ASSERT_GE(pages.Count(), 3);
  ShowAndCheck(0, 2);
  // Held over the cut, the pump and the check below, so that the worker cannot fill the page again
  // before its empty state has been looked at.
  Formatter().BeginDocumentUpdate();
  Model().BeginUpdate();
  // The start of the last full line: its 20 characters and its mark make 21. The plain text
  // asserted below confirms it.
  const int32_t last_line = Main().DocumentEndLogPosition() - 21;
  Main().DeleteContent(0, last_line);
  Model().EndUpdate();
  control_->Pump();
  ASSERT_EQ(Main().GetPlainText(0, 20), u"A line of tset text.");
  ASSERT_EQ(pages.Count(), 1);
  ASSERT_TRUE(pages.GetItem(0)->IsEmpty());
  // The range still names three pages though only one is left, so the check has to cope with
  // indexes past the last page.
  ShowAndCheck(0, 2);
  EXPECT_FALSE(pages.GetItem(0)->CheckSpellingComplete());
  // Releases the worker, which can now lay out the remaining line.
  Formatter().EndDocumentUpdate();
  Render();
  Formatter().WaitForPrimaryLayoutComplete();
  Render();
  ShowAndCheck(0, 0);
  EXPECT_TRUE(pages.GetItem(0)->CheckSpellingComplete());
  EXPECT_EQ(Misspelled(), (Words{u"tset"}));
  EXPECT_EQ(ErrorBoxes(0).size(), 1U);
}

TEST_F(ControllerTest, EachErrorBoxCarriesItsIntervalsKind) {
  Load(u"We saw the the tset.");
  ShowAndCheck(0, 0);
  MisspelledIntervalCollection& intervals = Main().SpellCheckerManager().MisspelledIntervals();
  ASSERT_EQ(intervals.Count(), 2);
  // The second "the" comes before "tset" in the text, so the repeated word is the first interval.
  EXPECT_EQ(intervals.GetItem(0)->ErrorType(), SpellingError::Repeating);
  EXPECT_EQ(intervals.GetItem(1)->ErrorType(), SpellingError::Misspelling);
  std::vector<SpellingError> kinds;
  for (const ErrorBox* box : ErrorBoxes(0)) kinds.push_back(box->ErrorType());
  EXPECT_EQ(kinds,
            (std::vector<SpellingError>{SpellingError::Repeating, SpellingError::Misspelling}));
}

// A grammar checker standing in for a host's: it marks the range's first two characters.
class FirstTwoCharacters final : public ISyntaxCheckService {
 public:
  std::vector<Interval> Check(const DocumentModelPosition& start,
                              const DocumentModelPosition& end) override {
    // Counted so that the test can tell a checker that was never asked from one whose answer was
    // lost.
    ++calls;
    // A shorter range has no second character for the interval to end on.
    if (end.LogPosition() - start.LogPosition() < 2) return {};
    return {{start,
             DocumentModelPosition::FromLogPosition(start.PieceTable(), start.LogPosition() + 1)}};
  }
  int calls = 0;
};

TEST_F(ControllerTest, ARegisteredSyntaxCheckerGetsTheSyntaxControllerWhichMarksItsIntervals) {
  // Kept by the test as well as registered, so that the call count can still be read.
  auto syntax = std::make_shared<FirstTwoCharacters>();
  Model().Services()->AddService<ISyntaxCheckService>(syntax);
  // The controller is chosen when the control makes one: leaving read-only makes a new one.
  Inner().SetReadOnly(true);
  Inner().SetReadOnly(false);
  ASSERT_NE(dynamic_cast<SyntaxCheckController*>(&Formatter().SpellCheckerController()), nullptr);
  Load(u"Some text here.");
  ShowAndCheck(0, 0);
  EXPECT_GT(syntax->calls, 0);
  const std::vector<ErrorBox*> boxes = ErrorBoxes(0);
  // The words are all spelled correctly, so the single box can only come from the syntax checker's
  // interval.
  ASSERT_EQ(boxes.size(), 1U);
  EXPECT_EQ(boxes[0]->ErrorType(), SpellingError::Syntax);
  EXPECT_EQ(boxes[0]->StartPos().offset, 0);
  Model().Services()->RemoveService<ISyntaxCheckService>();
}

// The rows of page 0 holding text, in order, with the log positions of their first and last
// characters.
struct RowSpan {
  // Borrowed from the layout, so it must not be used once the page has been laid out again.
  Row* row;
  int32_t first;
  int32_t last;
};

TEST_F(ControllerTest, AnIntervalOverTwoRowsGetsABoxOnEachAndTheFirstOnARowReplacesItsOldOnes) {
  std::u16string text;
  // Forty short words need more than one row.
  for (int i = 0; i < 40; ++i) text += u"word ";
  Load(text);
  std::vector<RowSpan> rows;
  for (Row* row : SpellCheckerErrorBoxCalculator::PageRows(*Layout().Pages().GetItem(0))) {
    // A row without boxes has no first or last one to ask for a position.
    if (row->Boxes().IsEmpty()) continue;
    rows.push_back({row, row->Boxes().First()->GetFirstPosition(Main()).LogPosition(),
                    row->Boxes().Last()->GetLastPosition(Main()).LogPosition()});
  }
  ASSERT_GE(rows.size(), 2U);
  const auto at = [&](int32_t log) { return DocumentModelPosition::FromLogPosition(&Main(), log); };
  // From the middle of the first row's last word to the middle of the second row's first.
  const int32_t start = rows[0].last - 2;
  const int32_t end = rows[1].first + 1;
  {
    // One calculator serves both intervals. It clears a row's old boxes the first time it meets
    // the row and adds to them afterwards, so a new calculator for each interval would lose the
    // earlier ones on the same row.
    SpellCheckerErrorBoxCalculator calculator(Layout(), Layout().Measurer(), Main());
    // A small interval at the start of the first row, there to show that the next one is added
    // beside it.
    calculator.Calculate(0, at(0), at(1), SpellingError::Misspelling);
    calculator.Calculate(0, at(start), at(end), SpellingError::Misspelling);
  }
  ASSERT_NE(rows[0].row->InnerErrors(), nullptr);
  ASSERT_NE(rows[1].row->InnerErrors(), nullptr);
  // The first row holds both of this calculation; the second the rest of the interval.
  ASSERT_EQ(rows[0].row->InnerErrors()->Count(), 2);
  ASSERT_EQ(rows[1].row->InnerErrors()->Count(), 1);
  // Item 0 is the small interval from the start of the row, so the long interval's box is item 1.
  const ErrorBox& head = *rows[0].row->InnerErrors()->GetItem(1);
  const ErrorBox& tail = *rows[1].row->InnerErrors()->GetItem(0);
  // Each clipped to its own stretch: the head ends at its row's end, the tail starts at its
  // row's start.
  EXPECT_LT(rows[0].row->Bounds().left, head.ClipBounds().left);
  EXPECT_LE(head.ClipBounds().right, rows[0].row->Bounds().right);
  // The interval reaches back past the row's start, so the clip begins exactly at the first box.
  // It ends inside that box, because the interval stops at the second letter of the word.
  EXPECT_EQ(tail.ClipBounds().left, rows[1].row->Boxes().First()->Bounds().left);
  EXPECT_LT(tail.ClipBounds().right, rows[1].row->Boxes().First()->Bounds().right);
  EXPECT_LE(head.ClipBounds().bottom, rows[0].row->Bounds().bottom);
  EXPECT_GT(tail.ClipBounds().top, rows[0].row->Bounds().bottom);
  {
    // A later calculation starts the row afresh.
    SpellCheckerErrorBoxCalculator calculator(Layout(), Layout().Measurer(), Main());
    calculator.Calculate(0, at(0), at(1), SpellingError::Misspelling);
  }
  // The two boxes of the first calculator are gone and only the new one is left.
  EXPECT_EQ(rows[0].row->InnerErrors()->Count(), 1);
}

TEST_F(ControllerTest, LaterIntervalsOfAPageAreLocatedFromTheOneBefore) {
  std::u16string text;
  for (int i = 0; i < 60; ++i) text += u"Some tset text here.\r";
  Load(text);
  ASSERT_GE(Layout().Pages().Count(), 2);
  const auto at = [&](int32_t log) { return DocumentModelPosition::FromLogPosition(&Main(), log); };
  // Each text line is a paragraph that fits one row, so the second page begins at the start of a
  // line.
  const int32_t second_page = Layout().Pages().GetItem(1)->GetFirstPosition(Main()).LogPosition();
  // What the worker underlined on showing the text goes first.
  for (int32_t page = 0; page < 2; ++page)
    for (Row* row : SpellCheckerErrorBoxCalculator::PageRows(*Layout().Pages().GetItem(page)))
      row->ClearErrors();
  SpellCheckerErrorBoxCalculator calculator(Layout(), Layout().Measurer(), Main());
  // "tset" of the first, second and twentieth line of the first page, then one of the second.
  for (int32_t line : {0, 1, 19})
    calculator.Calculate(0, at(line * 21 + 5), at(line * 21 + 8), SpellingError::Misspelling);
  // The three intervals come in text order on the same page and cost a single lookup: the second
  // and third are reached from the one before. With "tset" at 5 to 8 of each 21-character line,
  // they start at 5, 26 and 404.
  EXPECT_EQ(calculator.PageLookups(), 1);
  calculator.Calculate(1, at(second_page + 5), at(second_page + 8), SpellingError::Misspelling);
  // An interval on another page cannot be reached that way and needs a lookup of its own.
  EXPECT_EQ(calculator.PageLookups(), 2);
  // Each underlined on its own row, only over its word.
  std::vector<ErrorBox*> boxes = ErrorBoxes(0);
  ASSERT_EQ(boxes.size(), 3U);
  for (const ErrorBox* box : boxes) {
    // Lines start at multiples of 21, so 5, 26 and 404 all leave 5.
    EXPECT_EQ(box->StartPos().offset % 21, 5);
    EXPECT_LT(box->ClipBounds().left, box->ClipBounds().right);
  }
  EXPECT_EQ(ErrorBoxes(1).size(), 1U);
}

TEST_F(ControllerTest, ClearingFromTheStartAlsoClearsTheHeaderRowsOfThePagesPassed) {
  Load(u"Body text.");
  Formatter().BeginDocumentUpdate();
  Section& section = *Model().Sections().First();
  // The header has to be added before GetObject has one to return.
  section.Headers().Add(RichEditHeaderFooterType::Odd);
  // A header is a story of its own, with positions that start at 0 apart from the body's.
  auto& header = static_cast<PieceTable&>(
      *section.Headers().GetObject(RichEditHeaderFooterType::Odd)->PieceTable());
  header.InsertPlainText(0, u"Header text");
  Formatter().EndDocumentUpdate();
  control_->Pump();
  LayOutAgain();
  Page& page = *Layout().Pages().GetItem(0);
  ASSERT_NE(page.Header(), nullptr);
  const std::vector<Row*> rows = SpellCheckerErrorBoxCalculator::PageRows(page);
  // Errors() gives a collection to add to, while InnerErrors() may be null for a row that has
  // none, which the loop at the end allows for.
  for (Row* row : rows) row->Errors().Add(MakeRef<ErrorBox>().Get());
  // The range is given in positions of the body, yet the header rows of the pages it passes must
  // be cleared as well.
  SpellCheckerErrorBoxCalculator(Layout(), Layout().Measurer(), Main())
      .ClearErrorBoxes(0, Main().DocumentEndLogPosition());
  for (Row* row : rows)
    EXPECT_TRUE(row->InnerErrors() == nullptr || row->InnerErrors()->Count() == 0);
}

// Counts what the calculator asks to have measured and measures it as the layout's own does.
class CountingMeasurer final : public BoxMeasurer {
 public:
  // Borrows the layout's measurer, which must outlive this one.
  explicit CountingMeasurer(BoxMeasurer& layouts)
      : BoxMeasurer(layouts.DocumentModel()), layouts_(layouts) {}
  std::vector<Rect> MeasureCharactersBounds(std::u16string_view text, const FontInfo& font_info,
                                            const Rect& bounds) const override {
    ++calls;
    // Passing the question on keeps the bounds equal to the layout's own, so counting does not
    // change where a box is drawn.
    return layouts_.MeasureCharactersBounds(text, font_info, bounds);
  }
  // Mutable because measuring is a const operation.
  mutable int calls = 0;

 private:
  BoxMeasurer& layouts_;
};

// The first row of page 0 and the box of its text that reads `word`.
struct WordBox {
  // Both stay null until the word is found, which the test asserts against before using them.
  Row* row = nullptr;
  Box* box = nullptr;
};

TEST_F(ControllerTest, AMisspellingCoveringAWholeBoxMeasuresNothingAndACutOneIsMeasured) {
  Load(u"This is a tset of text.");
  WordBox found;
  for (Row* row : SpellCheckerErrorBoxCalculator::PageRows(*Layout().Pages().GetItem(0))) {
    BoxCollection& boxes = row->Boxes();
    for (int32_t i = 0; i < boxes.Count() && found.box == nullptr; ++i)
      if (boxes.GetItem(i)->GetText(Main()) == u"tset") found = {row, boxes.GetItem(i)};
    if (found.box != nullptr) break;
  }
  ASSERT_NE(found.box, nullptr) << "no box holds the word alone";
  const int32_t first = found.box->GetFirstPosition(Main()).LogPosition();
  const int32_t last = found.box->GetLastPosition(Main()).LogPosition();
  // Positions are inclusive, so a difference of 3 means four letters: the box holds "tset" and no
  // space.
  ASSERT_EQ(last - first, 3);
  const auto at = [&](int32_t log) { return DocumentModelPosition::FromLogPosition(&Main(), log); };
  struct Case {
    int32_t from;
    int32_t to;
    bool measured;
  };
  // The whole box, then the word without its first letter, then without its last.
  for (const Case& c :
       {Case{first, last, false}, Case{first + 1, last, true}, Case{first, last - 1, true}}) {
    SCOPED_TRACE(c.from - first);
    // A new measurer starts counting from zero, and the new calculator below replaces the row's
    // boxes, so each case finds exactly one.
    CountingMeasurer measurer(*Layout().Measurer());
    SpellCheckerErrorBoxCalculator calculator(Layout(), &measurer, Main());
    calculator.Calculate(0, at(c.from), at(c.to), SpellingError::Misspelling);
    EXPECT_EQ(measurer.calls > 0, c.measured);
    ASSERT_NE(found.row->InnerErrors(), nullptr);
    ASSERT_EQ(found.row->InnerErrors()->Count(), 1);
    const Rect& clip = found.row->InnerErrors()->GetItem(0)->ClipBounds();
    if (!c.measured) {
      // An interval covering the box takes the box's own edges, which is why nothing has to be
      // measured.
      EXPECT_EQ(clip.left, found.box->Bounds().left);
      EXPECT_EQ(clip.right, found.box->Bounds().right);
    } else {
      EXPECT_GE(clip.left, found.box->Bounds().left);
      EXPECT_LE(clip.right, found.box->Bounds().right);
      // A cut interval lies inside the box and is narrower than it, by the letter left out.
      EXPECT_LT(clip.right - clip.left, found.box->Bounds().Width());
    }
  }
}

TEST_F(ControllerTest, AnUnderlineReachingBelowItsRowIsMovedUpToEndAtTheRowsBottom) {
  Load(u"This is a tset of text.");
  Row& row = *SpellCheckerErrorBoxCalculator::PageRows(*Layout().Pages().GetItem(0)).front();
  const auto at = [&](int32_t log) { return DocumentModelPosition::FromLogPosition(&Main(), log); };
  // Each call uses a new calculator, which starts the row afresh, so item 0 is the box just made.
  // "tset" is at 10 to 13.
  const auto underline = [&] {
    SpellCheckerErrorBoxCalculator(Layout(), Layout().Measurer(), Main())
        .Calculate(0, at(10), at(13), SpellingError::Misspelling);
    // The lambda returns a copy, so the first result is not touched when the second call replaces
    // the box.
    return row.InnerErrors()->GetItem(0)->UnderlineBounds();
  };
  const Rect room = underline();
  ASSERT_LT(room.top, room.bottom);
  ASSERT_LE(room.bottom, row.Bounds().bottom);
  // The row made to end above where the underline would: the line keeps its height and ends
  // at the new bottom.
  const Rect bounds = row.Bounds();
  // A lift of 3 is used only where more than 4 units lie between the row's top and the underline's
  // bottom; otherwise 1 is enough to show the move and keeps the row from shrinking too far.
  const int32_t lift = room.bottom - bounds.top > 4 ? 3 : 1;
  Rect shorter = bounds;
  shorter.bottom = room.bottom - lift;
  row.SetBounds(shorter);
  const Rect moved = underline();
  // The layout gets its real bounds back before anything is compared.
  row.SetBounds(bounds);
  EXPECT_EQ(moved.bottom, shorter.bottom);
  // With an underline from 20 to 22 and a lift of 3, the row ends at 19 and the underline runs
  // from 17 to 19.
  EXPECT_EQ(moved.top, room.top - lift);
  EXPECT_EQ(moved.bottom - moved.top, room.bottom - room.top);
}

// Protection over the whole document, on or off.
void Protect(DocumentModel& model, bool on) {
  DocumentProtectionProperties& protection = model.Protection().ProtectionProperties();
  protection.BeginUpdate();
  // Only this setting follows `on`; the type is the same both ways. Grouping the two in one update
  // makes them a single change.
  protection.SetEnforceProtection(on);
  protection.SetProtectionType(DocumentProtectionType::ReadOnly);
  protection.EndUpdate();
}

TEST_F(ControllerTest, AMisspellingInAProtectedRangeIsUnderlinedOnlyAfterTheResetOfUnprotecting) {
  Load(u"This is a tset of text.");
  Protect(Model(), true);
  control_->Pump();
  // 10 to 14 is "tset". If it could be edited, the empty results below would say nothing about
  // protection.
  ASSERT_FALSE(Main().CanEditRange(10, 14));
  LayOutAgain();
  ShowAndCheck(0, 0);
  // A misspelling in text that cannot be edited is not recorded at all, rather than recorded and
  // left without a box.
  EXPECT_TRUE(Misspelled().empty());
  EXPECT_TRUE(ErrorBoxes(0).empty());
  // Checked once: showing the page again finds nothing more while nothing resets the story.
  Formatter().BeginDocumentUpdate();
  // The page is looked at again, but its text already counts as checked, so the earlier result
  // stands.
  Layout().Pages().GetItem(0)->SetCheckSpellingComplete(false);
  Formatter().EndDocumentUpdate();
  ShowAndCheck(0, 0);
  EXPECT_TRUE(Misspelled().empty());
  EXPECT_EQ(Main().SpellCheckerManager().UncheckedIntervals().Count(), 0);

  // Lifting the protection resets the controller: the story is unchecked again and underlined
  // at the next check (the worker's own, or the one below).
  Protect(Model(), false);
  control_->Pump();
  LayOutAgain();
  ShowAndCheck(0, 0);
  EXPECT_EQ(Misspelled(), (Words{u"tset"}));
  EXPECT_EQ(ErrorBoxes(0).size(), 1U);
}

TEST_F(ControllerTest, AnIntervalReachingPastThePageIsUnderlinedOnlyWhereItLiesOnEachPage) {
  std::u16string text;
  // Every word is correct, so the interval made by hand below is the only one there is.
  for (int i = 0; i < 60; ++i) text += u"Some fine text here.\r";
  Load(text);
  PageCollection& pages = Layout().Pages();
  ASSERT_GE(pages.Count(), 2);
  // Both pages are checked first, so that the later passes have only to draw the boxes.
  ShowAndCheck(0, 1);
  ASSERT_TRUE(Misspelled().empty());
  const int32_t page_end = pages.GetItem(0)->GetLastPosition(Main()).LogPosition();
  const int32_t next_start = pages.GetItem(1)->GetFirstPosition(Main()).LogPosition();
  ASSERT_LT(page_end, next_start);
  // From the first page's last word to the second page's first one.
  const int32_t start = page_end - 5;
  // Four on from the page's start is just behind "Some", as an interval in the manager ends one
  // past its last character.
  const int32_t end = next_start + 4;
  const auto at = [&](int32_t log) { return DocumentModelPosition::FromLogPosition(&Main(), log); };
  Formatter().BeginDocumentUpdate();
  // Put in by hand, since no single word here reaches over the end of a page.
  Main().SpellCheckerManager().CreateMisspelledInterval(at(start), at(end),
                                                        SpellingError::Misspelling);
  // Both pages are complete from the first check, and with the flags set neither would be given
  // boxes for the new interval.
  for (int32_t page = 0; page < 2; ++page) pages.GetItem(page)->SetCheckSpellingComplete(false);
  Formatter().EndDocumentUpdate();

  ShowAndCheck(0, 0);
  std::vector<ErrorBox*> first = ErrorBoxes(0);
  ASSERT_EQ(first.size(), 1U);
  // The interval reaches the second page, but that page has not been shown yet.
  EXPECT_TRUE(ErrorBoxes(1).empty());
  const auto log_of = [&](const FormatterPosition& position) {
    // A formatter position is a run and an offset into it, so the run's own start is added to get
    // a log position.
    return Main().GetRunLogPosition(position.run_index) + position.offset;
  };
  EXPECT_EQ(log_of(first[0]->StartPos()), start);
  // Cut off at the page's last position, although the interval goes on.
  EXPECT_EQ(log_of(first[0]->EndPos()), page_end);

  ShowAndCheck(1, 1);
  std::vector<ErrorBox*> second = ErrorBoxes(1);
  ASSERT_EQ(second.size(), 1U);
  EXPECT_EQ(log_of(second[0]->StartPos()), next_start);
  // The box ends on the last character and the interval one behind it, so next_start + 4 becomes
  // next_start + 3, the "e" of "Some".
  EXPECT_EQ(log_of(second[0]->EndPos()), end - 1);
  // Drawing the second page's part leaves the first page's box in place and adds none beside it.
  EXPECT_EQ(ErrorBoxes(0).size(), 1U);
}

}  // namespace
}  // namespace qw
