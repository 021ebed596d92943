// Keys and mouse gestures through the real control, with its layout worker, on documents with
// tables: edits over selections that cross tables, undo after typing in a cell, Tab and
// Shift+Tab over selections, and drags and triple clicks in the selection bar beside a table.
// After each of them no exception has left a handler (on the window's thread or the worker's),
// and the layout the change handling brought up to date equals one laid out anew.
#include <gtest/gtest.h>
#include <memory>

#include <QApplication>
#include <QTest>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <iterator>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/utf.h"
#include "commands/tables/table_insert_commands.h"
#include "control/input/rich_edit_keyboard_controller.h"
#include "control/input/rich_edit_mouse_controller.h"
#include "control/server/inner_rich_edit_control.h"
#include "control/window/rich_edit_control.h"
#include "formats/startup/document_engine_startup.h"
#include "layout/boxes/document_layout.h"
#include "layout/hittest/box_hit_test_calculator.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/batch_update_helper.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/document/spell_check_state.h"
#include "model/story/selection.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "qt_application_environment.h"
#include "shown_control.h"
#include "support/layout_dump.h"
#include "support/walk_environment.h"
#include "view/core/background_formatter.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/rich_edit_view.h"

namespace qw {
namespace {

const std::filesystem::path kCorpus = std::filesystem::path(QW_CORPUS_DIR) / "docx";

using testing::Pump;
using testing::PumpUntil;

class ControlTableEditsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeDocumentEngine(); }
  ~ControlTableEditsTest() override { Unsubscribe(); }

  void Open(const std::string& name) {
    control_.resize(1000, 720);
    control_.DocumentServer().LoadDocument(Utf8ToUtf16((kCorpus / name).string()));
    ASSERT_TRUE(testing::ShowUntilAPageShows(control_, false));
    Unsubscribe();
    formatter_ = control_.ViewHost().Formatter();
    error_token_ =
        formatter_->LayoutError().Add([this](BackgroundFormatter&, std::exception_ptr e) {
          const std::lock_guard lock(mutex_);
          try {
            std::rethrow_exception(e);
          } catch (const std::exception& error) {
            worker_errors_.push_back(error.what());
          }
        });
    Settle();
  }
  void Unsubscribe() {
    if (formatter_ != nullptr && error_token_ != kNoEventToken)
      formatter_->LayoutError().Remove(error_token_);
    error_token_ = kNoEventToken;
  }

  // The main story's spelling state as the control keeps it with a checker registered (the
  // program's): edits tell it the words they change.
  void CheckSpellingAsYouType() {
    BackgroundFormatter& formatter = *View().Formatter();
    formatter.BeginDocumentUpdate();
    Story().SetSpellCheckerManager(std::make_unique<RichEditSpellCheckerManager>(Story()));
    Story().SpellCheckerManager().Initialize();
    formatter.EndDocumentUpdate();
  }

  DocumentModel& Model() { return *control_.DocumentServer().GetDocumentModelOrNull(); }
  PieceTable& Story() { return *Model().MainPieceTable(); }
  RichEditView& View() { return *control_.ViewHost().ActiveView(); }
  Selection& Selected() { return *Model().Selections().Full(); }
  RichEditMouseController& Mouse() {
    return static_cast<RichEditMouseController&>(control_.GetInnerControl()->MouseController());
  }
  // The whole document laid out; a minute is room for fifty pages in the sanitized tree on a
  // loaded machine, not a measure of speed.
  void Settle() {
    Pump();
    ASSERT_TRUE(PumpUntil([this] { return View().Formatter()->PrimaryLayoutComplete(); }, 60000));
    Pump();
  }

  // What failed on the worker since the last call.
  std::vector<std::string> TakeWorkerErrors() {
    const std::lock_guard lock(mutex_);
    return std::exchange(worker_errors_, {});
  }

  // Runs a gesture as the event loop would; what escapes it is the failure.
  void Do(const std::string& what, const std::function<void()>& gesture) {
    SCOPED_TRACE(what);
    try {
      gesture();
      Settle();
    } catch (const std::exception& error) {
      FAIL() << what << ": an exception left the handler: " << error.what();
    }
    const std::vector<std::string> errors = TakeWorkerErrors();
    ASSERT_TRUE(errors.empty()) << what << ": layout failed: " << errors.front();
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int times = 1) {
    for (int i = 0; i < times; ++i) {
      QTest::keyClick(&control_, key, modifiers);
      Pump();
    }
  }
  // The keys typed, and the text they left pending put in as the flush timer would.
  void Type(const char* text) {
    QTest::keyClicks(&control_, text);
    if (RichEditKeyboardDefaultHandler* keys = control_.Typing().DefaultKeyboardHandler())
      keys->FlushPendingTextInput();
    Pump();
  }

  // The view's pages as laid out now, read as a paint reads them once each page has been shown:
  // the worker finishes the pages a paint asks for (the boxes' places in their rows), so every
  // page is asked for, as scrolling through the document would.
  std::vector<std::string> LaidOut() {
    BackgroundFormatter& formatter = *View().Formatter();
    formatter.SuspendWorkThread();
    const DocumentModelPosition from = DocumentModelPosition::FromLogPosition(&Story(), 0);
    const DocumentModelPosition to =
        DocumentModelPosition::FromParagraphEnd(&Story(), Story().Paragraphs().Count() - 1);
    formatter.UpdateSecondaryPositions(from, to);
    formatter.NotifyDocumentChanged(from, to, DocumentLayoutResetType::SecondaryLayout);
    formatter.ResumeWorkThread();
    formatter.BeginDocumentRendering(nullptr);
    std::vector<std::string> lines;
    try {
      lines = testing::DumpPages(View());
    } catch (...) {
      formatter.EndDocumentRendering();
      throw;
    }
    formatter.EndDocumentRendering();
    return lines;
  }
  // The layout the change handling left equals the one the whole document laid out anew gives.
  void ExpectLaidOutAsAFreshLayout() {
    Settle();
    const std::vector<std::string> got = LaidOut();
    std::vector<std::string> errors = TakeWorkerErrors();
    ASSERT_TRUE(errors.empty()) << "layout failed: " << errors.front();
    {
      UpdateScope update(Model());
      Model().ApplyChangesCore(Story(), {DocumentModelChangeAction::ResetAllPrimaryLayout}, 0, 0);
    }
    Settle();
    const std::vector<std::string> want = LaidOut();
    errors = TakeWorkerErrors();
    ASSERT_TRUE(errors.empty()) << "the fresh layout failed: " << errors.front();
    size_t line = 0;
    while (line < got.size() && line < want.size() && got[line] == want[line]) ++line;
    ASSERT_TRUE(line == got.size() && line == want.size())
        << "line " << line << " of " << got.size() << "/" << want.size() << ":\n  "
        << (line < got.size() ? got[line] : "-") << "\n  "
        << (line < want.size() ? want[line] : "-");
  }

  // The caret at `log_position`, scrolled into view.
  void PlaceCaret(int32_t log_position) {
    Selected().BeginUpdate();
    Selected().SetStart(log_position);
    Selected().SetEnd(log_position);
    Selected().EndUpdate();
    Pump();
    View().EnsureCaretVisible(true);
    Settle();
  }
  int32_t CellStart(int32_t table_index, int32_t row_index, int32_t cell_index) {
    const Table& table = *FindStoryTables(Story())->Tables().GetTable(table_index);
    const TableCell& cell = *table.Rows().GetItem(row_index)->GetCell(cell_index);
    return Story().Paragraphs()[cell.StartParagraphIndex()]->LogPosition();
  }
  // The window pixel of the caret's middle, `dx` pixels to its right.
  QPoint CaretPixel(int32_t dx = 1) {
    const Rect caret = control_.Carets().Main().Bounds();
    return {caret.left + dx, (caret.top + caret.bottom) / 2};
  }
  // The pixel in the selection bar left of the caret's row: left of its table and of the page's
  // text.
  std::optional<QPoint> SelectionBarBesideCaret() {
    const QPoint caret = CaretPixel();
    const Point physical = Mouse().ConvertPoint({caret.x(), caret.y()});
    std::unique_ptr<BoxHitTestResult> hit =
        View().CalculateHitTest(physical, DocumentLayoutDetailsLevel::Character);
    if (hit == nullptr || hit->TableRow() == nullptr || hit->GetPageValue() == nullptr)
      return std::nullopt;
    BackgroundFormatter& formatter = *View().Formatter();
    formatter.SuspendWorkThread();
    const int32_t left = hit->TableRow()->GetTableViewInfo().GetAlignedPosition(0);
    const PageViewInfo* page = View().LookupPageViewInfoByPage(*hit->GetPageValue());
    formatter.ResumeWorkThread();
    if (page == nullptr) return std::nullopt;
    const Rect top = control_.GetPixelPhysicalBounds(page, {left, 0, left + 1, 1});
    // Well left of the table's own row bar, inside the page's margin.
    return QPoint(top.left - 40, caret.y());
  }

  void Press(QPoint p) { Mouse().MouseDown(MouseButton::Left, {}, p.x(), p.y()); }
  void MoveHeld(QPoint p) {
    ShiftState shift;
    shift.Include(ShiftStateItem::Left);
    Mouse().MouseMove(shift, p.x(), p.y());
  }
  void Release(QPoint p) { Mouse().MouseUp(MouseButton::Left, {}, p.x(), p.y()); }
  void Click(QPoint p) {
    Mouse().ClickTimer().Stop();
    Press(p);
    Release(p);
  }

  // One seeded walk of `steps` keys and gestures (see the walk's test below).
  void Walk(uint32_t seed, uint32_t steps, bool trace);

  std::unique_ptr<RichEditControl> owned_control_ = RichEditControl::Create();
  RichEditControl& control_ = *owned_control_;
  BackgroundFormatter* formatter_ = nullptr;
  EventToken error_token_ = kNoEventToken;
  std::mutex mutex_;
  std::vector<std::string> worker_errors_;
};

// A selection from a cell of the first table over the pages below it, across the tables there,
// typed over: the rows the deletion took out of their tables leave the layout with them.
TEST_F(ControlTableEditsTest, TypingOverASelectionAcrossTablesLaysOutAsAFreshLayout) {
  ASSERT_NO_FATAL_FAILURE(Open("pandoc-golden-tables.docx"));
  ASSERT_GE(FindStoryTables(Story())->Tables().Count(), 2);
  const std::u16string before = control_.DocumentServer().Text();
  PlaceCaret(CellStart(0, 1, 0));
  ASSERT_NO_FATAL_FAILURE(Do("click in a cell", [&] { Click(CaretPixel()); }));
  ASSERT_NO_FATAL_FAILURE(
      Do("Shift+Page Down four times", [&] { Key(Qt::Key_PageDown, Qt::ShiftModifier, 4); }));
  ASSERT_GT(Selected().Length(), 0);
  ASSERT_NO_FATAL_FAILURE(Do("Q typed", [&] { Type("Q"); }));
  ASSERT_NO_FATAL_FAILURE(ExpectLaidOutAsAFreshLayout());
  ASSERT_NO_FATAL_FAILURE(Do("undo", [&] { Key(Qt::Key_Z, Qt::ControlModifier); }));
  ASSERT_NO_FATAL_FAILURE(ExpectLaidOutAsAFreshLayout());
  EXPECT_EQ(control_.DocumentServer().Text(), before);
}

// Text typed over a cell's paragraph selected by a triple click, and over everything (a triple
// click in the selection bar selects it all), undone twice, with and without checking spelling as
// the program does: the undo puts the story back whole, its selection stands on runs of the
// document, and the layout is up to date.
TEST_F(ControlTableEditsTest, UndoAfterTypingOverACellsParagraphOrEverythingGivesTheDocumentBack) {
  for (const bool everything : {false, true}) {
    for (const bool spelling : {false, true}) {
      SCOPED_TRACE(std::string(everything ? "everything" : "a cell's paragraph") +
                   (spelling ? ", checking spelling" : ""));
      ASSERT_NO_FATAL_FAILURE(Open("pandoc-golden-tables.docx"));
      if (spelling) CheckSpellingAsYouType();
      const std::u16string before = control_.DocumentServer().Text();
      // The cell that reads "Paragraphs".
      int32_t found = -1;
      for (int32_t i = 0; i < Story().Paragraphs().Count() && found < 0; ++i) {
        const Paragraph& paragraph = *Story().Paragraphs()[i];
        if (paragraph.IsInCell() && Story()
                                        .GetPlainText(paragraph.LogPosition(), paragraph.Length())
                                        .starts_with(u"Paragraphs"))
          found = paragraph.LogPosition();
      }
      ASSERT_GE(found, 0);
      PlaceCaret(found);
      const QPoint cell = CaretPixel(3);
      ASSERT_NO_FATAL_FAILURE(Do("triple click in a cell", [&] {
        Mouse().ClickTimer().Stop();
        for (int i = 0; i < 3; ++i) {
          Press(cell);
          Release(cell);
        }
        if (everything) Key(Qt::Key_A, Qt::ControlModifier);
      }));
      ASSERT_GT(Selected().Length(), 0);
      ASSERT_NO_FATAL_FAILURE(Do("typed", [&] { Type("sEn8Svh"); }));
      ASSERT_NO_FATAL_FAILURE(ExpectLaidOutAsAFreshLayout());
      for (int i = 0; i < 2; ++i) {
        ASSERT_NO_FATAL_FAILURE(Do("undo", [&] { Key(Qt::Key_Z, Qt::ControlModifier); }));
        ASSERT_LE(Selected().NormalizedEnd(), Story().DocumentEndLogPosition() + 1);
        ASSERT_NO_FATAL_FAILURE(ExpectLaidOutAsAFreshLayout());
      }
      EXPECT_EQ(control_.DocumentServer().Text(), before);
    }
  }
}

// A new document's paragraph with a table after it, everything selected and deleted, then undone
// by the key and through the control's Undo (the ribbon's): each brings the document back whole.
TEST_F(ControlTableEditsTest, UndoOfDeletingEverythingWithATableGivesItAllBack) {
  for (const bool by_key : {true, false}) {
    SCOPED_TRACE(by_key ? "Ctrl+Z" : "Undo");
    ASSERT_NO_FATAL_FAILURE(Open("pandoc-golden-tables.docx"));
    ASSERT_NO_FATAL_FAILURE(
        Do("new document", [&] { control_.DocumentServer().CreateNewDocument(); }));
    ASSERT_NO_FATAL_FAILURE(Do("typed", [&] {
      Type("Para one");
      Key(Qt::Key_Return);
    }));
    ASSERT_NO_FATAL_FAILURE(Do("table", [&] {
      InsertTableCommand(control_.GetInnerControl()->RichEditControl()).InsertTableOfSize(2, 5);
    }));
    ASSERT_EQ(FindStoryTables(Story())->Tables().Count(), 1);
    const std::u16string before = control_.GetInnerControl()->RtfText();
    ASSERT_NO_FATAL_FAILURE(Do("click in the table", [&] {
      PlaceCaret(CellStart(0, 0, 1));
      Click(CaretPixel());
    }));
    ASSERT_NO_FATAL_FAILURE(Do("Ctrl+A, Delete", [&] {
      Key(Qt::Key_A, Qt::ControlModifier);
      Key(Qt::Key_Delete);
    }));
    ASSERT_NO_FATAL_FAILURE(ExpectLaidOutAsAFreshLayout());
    ASSERT_NO_FATAL_FAILURE(Do("undo", [&] {
      if (by_key) {
        Key(Qt::Key_Z, Qt::ControlModifier);
      } else {
        control_.DocumentServer().Undo();
      }
    }));
    EXPECT_EQ(control_.GetInnerControl()->RtfText(), before);
    ASSERT_NO_FATAL_FAILURE(ExpectLaidOutAsAFreshLayout());
  }
}

// A drag in the selection bar from a paragraph before a table down beside the table's rows,
// and a triple click there with a drag: the line and table-row selection states do not hand the
// move over to one another without end.
TEST_F(ControlTableEditsTest, SelectionBarGesturesBesideATableEnd) {
  ASSERT_NO_FATAL_FAILURE(Open("pandoc-golden-tables.docx"));
  PlaceCaret(CellStart(0, 1, 0));
  const std::optional<QPoint> bar = SelectionBarBesideCaret();
  ASSERT_TRUE(bar.has_value());
  const QPoint beside_row = *bar;
  PlaceCaret(CellStart(0, 0, 0) - 1);
  const QPoint before_table(bar->x(), CaretPixel().y());
  ASSERT_NO_FATAL_FAILURE(Do("drag in the selection bar", [&] {
    Mouse().ClickTimer().Stop();
    Press(before_table);
    MoveHeld(before_table + QPoint(0, 4));
    MoveHeld(beside_row);
    MoveHeld(beside_row + QPoint(0, 6));
    Release(beside_row);
  }));
  EXPECT_GT(Selected().Length(), 0);
  // A cell's paragraph indented: a press left of its text but inside the cell selects lines
  // from a start cell; a drag on over the table's rows.
  PlaceCaret(CellStart(0, 1, 1));
  ASSERT_NO_FATAL_FAILURE(Do("indent", [&] {
    const TableCell& cell =
        *FindStoryTables(Story())->Tables().GetTable(0)->Rows().GetItem(1)->GetCell(1);
    DocumentModelUpdateScope update(Model());
    Story().Paragraphs()[cell.StartParagraphIndex()]->ParagraphProperties().SetLeftIndent(720);
  }));
  PlaceCaret(CellStart(0, 1, 1));
  const QPoint left_of_text = CaretPixel(-6);
  PlaceCaret(CellStart(0, 2, 1));
  const QPoint next_row = CaretPixel();
  ASSERT_NO_FATAL_FAILURE(Do("drag from the selection bar of a line in a cell", [&] {
    Mouse().ClickTimer().Stop();
    Press(left_of_text);
    MoveHeld(left_of_text + QPoint(0, 8));
    MoveHeld(next_row);
    MoveHeld(next_row + QPoint(30, 0));
    Release(next_row);
  }));
  EXPECT_GT(Selected().Length(), 0);
  ASSERT_NO_FATAL_FAILURE(Do("triple click in the selection bar and a drag", [&] {
    Mouse().ClickTimer().Stop();
    for (int i = 0; i < 3; ++i) {
      Press(before_table);
      if (i < 2) Release(before_table);
    }
    MoveHeld(beside_row);
    Release(beside_row);
  }));
  EXPECT_EQ(Mouse().State(), Mouse().StatePointer().get());
}

// Shift+Tab in a protected form moves between its fields; Page Up after it reads rows of the
// layout that the change brought up to date.
TEST_F(ControlTableEditsTest, PageUpAfterShiftTabInAProtectedFormReadsAnUpToDateLayout) {
  ASSERT_NO_FATAL_FAILURE(Open("poi-integration-stress005.docx"));
  for (int i = 0; i < 4; ++i) {
    ASSERT_NO_FATAL_FAILURE(Do("Shift+Tab", [&] { Key(Qt::Key_Backtab, Qt::ShiftModifier); }));
    ASSERT_NO_FATAL_FAILURE(Do("Page Up", [&] { Key(Qt::Key_PageUp); }));
    ASSERT_NO_FATAL_FAILURE(Do("Page Down", [&] { Key(Qt::Key_PageDown); }));
    ASSERT_NO_FATAL_FAILURE(ExpectLaidOutAsAFreshLayout());
  }
}

// Shift+Tab over a selection of a long document from its first numbered paragraph over sixteen
// pages with tables, after Ctrl+B: one undo step, laid out as anew.
TEST_F(ControlTableEditsTest, ShiftTabOverASelectionOfALongDocumentLaysOutAsAFreshLayout) {
  ASSERT_NO_FATAL_FAILURE(Open("poi-bug59058.docx"));
  int32_t list = -1;
  for (int32_t i = 0; i < Story().Paragraphs().Count() && list < 0; ++i)
    if (Story().Paragraphs()[i]->IsInList()) list = i;
  ASSERT_GE(list, 0);
  PlaceCaret(Story().Paragraphs()[list]->LogPosition());
  ASSERT_NO_FATAL_FAILURE(Do("Shift+Page Down, Ctrl+B", [&] {
    Key(Qt::Key_PageDown, Qt::ShiftModifier, 16);
    Key(Qt::Key_B, Qt::ControlModifier);
  }));
  const int32_t history = Model().History().CurrentIndex();
  ASSERT_NO_FATAL_FAILURE(Do("Shift+Tab", [&] { Key(Qt::Key_Backtab, Qt::ShiftModifier); }));
  EXPECT_LE(Model().History().CurrentIndex(), history + 1);
  ASSERT_NO_FATAL_FAILURE(ExpectLaidOutAsAFreshLayout());
}

// The empty paragraph that closes a cell after a nested table takes no height unless the caret
// rests in it. The caret comes to rest there by an edit (Backspace over its text, an undo of text
// typed in it), while the paragraph still holds the boxes of its text; leaving it by a selection
// or a click lays it out again at no height.
TEST_F(ControlTableEditsTest, TheEmptyParagraphAfterANestedTableHidesOnceTheCaretLeavesIt) {
  static constexpr struct {
    const char* name;
    bool by_undo;   // of text typed after the Backspace
    bool by_click;  // else Shift+Page Down
  } kCases[] = {{"Backspace, Shift+Page Down", false, false},
                {"Backspace, a click above", false, true},
                {"undo, Shift+Page Down", true, false},
                {"undo, a click above", true, true}};
  for (const auto& leave : kCases) {
    SCOPED_TRACE(leave.name);
    ASSERT_NO_FATAL_FAILURE(Open("python-docx-blk-paras-and-tables.docx"));
    // The paragraph that closes a cell right after the table nested in it.
    int32_t closing = -1;
    for (int32_t i = 1; i < Story().Paragraphs().Count() && closing < 0; ++i) {
      const CustomTableCell* cell = Story().Paragraphs()[i]->GetCellCore();
      const CustomTableCell* before = Story().Paragraphs()[i - 1]->GetCellCore();
      if (cell != nullptr && before != nullptr && cell->GetEndParagraphIndexCore() == i &&
          before->GetTableCore()->GetParentCellCore() == cell)
        closing = i;
    }
    ASSERT_GE(closing, 0);
    const int32_t at = Story().Paragraphs()[closing]->LogPosition();
    const int32_t length = Story().Paragraphs()[closing]->Length() - 1;
    ASSERT_GT(length, 0);
    Selected().BeginUpdate();
    Selected().SetStart(at);
    Selected().SetEnd(at + length);
    Selected().EndUpdate();
    ASSERT_NO_FATAL_FAILURE(Do("Backspace over its text", [&] { Key(Qt::Key_Backspace); }));
    if (leave.by_undo) {
      ASSERT_NO_FATAL_FAILURE(Do("typed", [&] { Type("ab"); }));
      ASSERT_NO_FATAL_FAILURE(Do("undo", [&] { Key(Qt::Key_Z, Qt::ControlModifier); }));
    }
    ASSERT_EQ(Story().Paragraphs()[closing]->Length(), 1);
    ASSERT_EQ(Selected().Start(), at);
    ASSERT_EQ(Selected().Length(), 0);
    ASSERT_NO_FATAL_FAILURE(ExpectLaidOutAsAFreshLayout());
    if (leave.by_click) {
      PlaceCaret(0);
      const QPoint above = CaretPixel();
      PlaceCaret(at);
      ASSERT_NO_FATAL_FAILURE(Do("click above", [&] { Click(above); }));
    } else {
      ASSERT_NO_FATAL_FAILURE(
          Do("Shift+Page Down", [&] { Key(Qt::Key_PageDown, Qt::ShiftModifier); }));
    }
    ASSERT_NE(Selected().Start() == at && Selected().Length() == 0, true);
    ASSERT_NO_FATAL_FAILURE(ExpectLaidOutAsAFreshLayout());
  }
}

// A seeded walk of keys and mouse gestures over documents with tables: clicks and selections
// that cross tables (Shift with Page Down, arrows, drags), typing over them, Tab and Shift+Tab,
// Delete, Backspace and Enter, undo and redo, cut, copy and paste, triple clicks and drags in the
// selection bar. After every step no exception has left a handler and the layout equals a fresh
// one; at the end undoing every step gives back the opening text. CTest runs a few seeds;
// QW_RANDOM_SEEDS, QW_RANDOM_STEPS and QW_RANDOM_FIRST_SEED run more (or replay one seed) without
// a rebuild, and QW_RANDOM_TRACE=1 prints every step.
TEST_F(ControlTableEditsTest, KeysAndGesturesOverTablesLayOutAsAFreshLayout) {
  const testing::WalkRange walk = testing::WalkFromEnvironment(1, 3, 24);
  for (const uint32_t seed : walk.Seeds())
    ASSERT_NO_FATAL_FAILURE(Walk(seed, walk.steps, walk.trace != 0));
}

// Seeds past the default range that once found faults, replayed on every run with the steps they
// needed: 3 took a table's last rows with Backspace where the next table began; 31 typed over a
// selection that emptied a table which the deletion had taken out of the story's tables already;
// 173 typed over cells whose emptied text left the spelling state's unchecked stretches touching,
// and undoing it raised an internal error: a stretch split or merged after the deletion had lost
// what its end recorded of it, and the undo moved that end over the next stretch.
// 77641 left the caret in a cell's closing paragraph after a nested table that a Backspace had
// emptied, and a Shift+Page Down out of it left that paragraph one line high.
// 810055 undid everything while the worker had stopped inside a table nested in a cell: the
// layout cleared from above the tables went up to the body's columns through the enclosing
// table's cell columns, freed with its table state.
TEST_F(ControlTableEditsTest, WalkSeedsThatFoundFaultsPass) {
  static constexpr struct {
    uint32_t seed;
    uint32_t steps;
  } kWalks[] = {{3, 24}, {31, 24}, {173, 40}, {77641, 11}, {810055, 40}};
  for (const auto& walk : kWalks) ASSERT_NO_FATAL_FAILURE(Walk(walk.seed, walk.steps, false));
}

void ControlTableEditsTest::Walk(uint32_t seed, uint32_t steps, bool trace) {
  static const char* const kDocuments[] = {"pandoc-golden-tables.docx",
                                           "python-docx-blk-paras-and-tables.docx",
                                           "pandoc-table_header_rowspan.docx"};
  const char* document = kDocuments[seed % std::size(kDocuments)];
  SCOPED_TRACE("seed " + std::to_string(seed) + " on " + document);
  ASSERT_NO_FATAL_FAILURE(Open(document));
  CheckSpellingAsYouType();
  Model().History().Clear();
  const std::u16string opening = control_.DocumentServer().Text();
  std::mt19937 random(seed);
  const auto between = [&random](int32_t low, int32_t high) {
    return std::uniform_int_distribution<int32_t>(low, high)(random);
  };
  const auto anywhere = [&] { return between(0, Story().DocumentEndLogPosition()); };
  int32_t changes = 0;
  bool typed_any = false;
  for (uint32_t step = 1; step <= steps; ++step) {
    const int32_t gesture = between(0, 11);
    std::string what;
    std::function<void()> act;
    switch (gesture) {
      case 0: {  // a click somewhere in the text
        PlaceCaret(anywhere());
        const QPoint at = CaretPixel(between(0, 4));
        what = "click";
        act = [this, at] { Click(at); };
        break;
      }
      case 1: {  // a selection over the rows and tables below or above
        const bool down = between(0, 1) == 0;
        const bool pages = between(0, 2) == 0;
        const int times = between(1, 4);
        what = std::string("Shift+") + (pages ? "Page " : "") + (down ? "Down" : "Up") + " x" +
               std::to_string(times);
        act = [this, down, pages, times] {
          Key(pages ? (down ? Qt::Key_PageDown : Qt::Key_PageUp)
                    : (down ? Qt::Key_Down : Qt::Key_Up),
              Qt::ShiftModifier, times);
        };
        break;
      }
      case 2: {  // letters, over the selection there is
        static const char* const kTyped[] = {"Q", "ab", "xyz ", "W"};
        const char* typed = kTyped[between(0, 3)];
        what = std::string("type '") + typed + "'";
        typed_any = true;
        act = [this, typed] { Type(typed); };
        break;
      }
      case 3: {
        const bool back = between(0, 1) == 0;
        what = back ? "Shift+Tab" : "Tab";
        act = [this, back] {
          if (back) {
            Key(Qt::Key_Backtab, Qt::ShiftModifier);
          } else {
            Key(Qt::Key_Tab);
          }
        };
        break;
      }
      case 4:
      case 5: {
        const bool redo = gesture == 5 && between(0, 1) == 0;
        what = redo ? "Ctrl+Y" : "Ctrl+Z";
        act = [this, redo] { Key(redo ? Qt::Key_Y : Qt::Key_Z, Qt::ControlModifier); };
        break;
      }
      case 6: {
        static const Qt::Key kClipboard[] = {Qt::Key_X, Qt::Key_C, Qt::Key_V};
        const Qt::Key key = kClipboard[between(0, 2)];
        what = key == Qt::Key_X ? "Ctrl+X" : key == Qt::Key_C ? "Ctrl+C" : "Ctrl+V";
        act = [this, key] { Key(key, Qt::ControlModifier); };
        break;
      }
      case 7: {  // a triple click in the text or in the selection bar left of it
        PlaceCaret(anywhere());
        const bool bar = between(0, 1) == 0;
        const QPoint at = CaretPixel(bar ? -between(8, 60) : 2);
        what = bar ? "triple click in the selection bar" : "triple click";
        act = [this, at] {
          Mouse().ClickTimer().Stop();
          for (int i = 0; i < 3; ++i) {
            Press(at);
            Release(at);
          }
        };
        break;
      }
      case 8: {  // a drag in the selection bar (or from it into the text) over a few lines
        PlaceCaret(anywhere());
        const QPoint from = CaretPixel(-between(8, 60));
        PlaceCaret(anywhere());
        const QPoint to = CaretPixel(between(0, 2) == 0 ? 20 : -between(8, 60));
        what = "drag in the selection bar";
        act = [this, from, to] {
          Mouse().ClickTimer().Stop();
          Press(from);
          MoveHeld(from + QPoint(0, 8));
          MoveHeld((from + to) / 2);
          MoveHeld(to);
          Release(to);
        };
        break;
      }
      case 9: {
        static const Qt::Key kEdits[] = {Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Return};
        const Qt::Key key = kEdits[between(0, 2)];
        what = key == Qt::Key_Delete ? "Delete" : key == Qt::Key_Backspace ? "Backspace" : "Enter";
        act = [this, key] { Key(key); };
        break;
      }
      case 10: {
        static const Qt::Key kMoves[] = {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home,
                                         Qt::Key_End};
        const Qt::Key key = kMoves[between(0, 3)];
        const bool ctrl = key != Qt::Key_PageUp && key != Qt::Key_PageDown && between(0, 1);
        what = std::string(ctrl ? "Ctrl+" : "") + (key == Qt::Key_PageUp     ? "Page Up"
                                                   : key == Qt::Key_PageDown ? "Page Down"
                                                   : key == Qt::Key_Home     ? "Home"
                                                                             : "End");
        act = [this, key, ctrl] { Key(key, ctrl ? Qt::ControlModifier : Qt::NoModifier); };
        break;
      }
      default: {  // a drag selection from one place to another
        PlaceCaret(anywhere());
        const QPoint from = CaretPixel(2);
        PlaceCaret(anywhere());
        const QPoint to = CaretPixel(2);
        what = "drag";
        act = [this, from, to] {
          Mouse().ClickTimer().Stop();
          Press(from);
          MoveHeld(from + QPoint(8, 8));
          MoveHeld(to);
          Release(to);
        };
        break;
      }
    }
    const std::string label = "step " + std::to_string(step) + ": " + what;
    if (trace) std::cout << seed << "." << step << ": " << what << std::endl;
    const int32_t history = Model().History().CurrentIndex();
    ASSERT_NO_FATAL_FAILURE(Do(label, act));
    if (Model().History().CurrentIndex() > history) ++changes;
    SCOPED_TRACE(label);
    ASSERT_NO_FATAL_FAILURE(ExpectLaidOutAsAFreshLayout());
  }
  // Every step undone gives back the opening text.
  ASSERT_NO_FATAL_FAILURE(Do("undo all", [this] {
    for (int32_t i = 0; i < 1000 && Model().History().CanUndo(); ++i)
      control_.DocumentServer().Undo();
  }));
  EXPECT_EQ(control_.DocumentServer().Text(), opening) << "after undoing every step";
  // A walk may be only moves, selections, undos and pastes of nothing (seed 700044's 40 steps
  // were); one that typed letters and changed nothing walked nowhere.
  if (typed_any) {
    EXPECT_GT(changes, 0);
  }
}

}  // namespace
}  // namespace qw
