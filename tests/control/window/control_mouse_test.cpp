// The control's mouse under the offscreen platform, driven by synthetic Qt mouse and wheel
// events on a loaded corpus document: clicks place the caret, drags and double clicks select, the
// wheel with Ctrl zooms, and the pointer takes the states' shapes.
#include <gtest/gtest.h>
#include <memory>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QStyleHints>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>
#include <filesystem>
#include <functional>
#include <vector>

#include "base/utf.h"
#include "control/input/mouse_default_state.h"
#include "control/input/rich_edit_mouse_controller.h"
#include "control/server/inner_rich_edit_control.h"
#include "control/window/rich_edit_control.h"
#include "control/window/rich_edit_hint_helper.h"
#include "formats/startup/document_engine_startup.h"
#include "layout/boxes/document_layout.h"
#include "model/core/control_event_args.h"
#include "model/core/document_model_position.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/story/field.h"
#include "model/story/field_hyperlink.h"
#include "model/story/selection.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "qt_application_environment.h"
#include "shown_control.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/rich_edit_view.h"

namespace qw {
namespace {

// Drives a whole control with Qt mouse, wheel, hover and drop events and checks the selection,
// zoom, cursor, hint or text that results. The fixture loads a document, turns log positions into
// window pixels through the caret's bounds, sends events to the widget at those pixels and reads
// the outcome back from the document model. Pixels hold only for the scroll position they were
// measured at, and measuring one moves the caret, so tests take their points before they begin a
// gesture. Layout and queued work run in the event loop, which is why steps that depend on them
// are followed by a pump.
const std::filesystem::path kTables =
    std::filesystem::path(QW_CORPUS_DIR) / "docx" / "pandoc-golden-tables.docx";
const std::filesystem::path kHeaders =
    std::filesystem::path(QW_CORPUS_DIR) / "docx" / "poi-headerFooter.docx";
const std::filesystem::path kLinks =
    std::filesystem::path(QW_CORPUS_DIR) / "docx" / "pandoc-golden-links.docx";

using testing::Pump;
using testing::PumpUntil;

class ControlMouseTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeDocumentEngine(); }

  // The virtual call picks the derived fixture's document, since SetUp runs after the whole object
  // is built. From a constructor it would give the base class's file.
  void SetUp() override { Load(Document()); }
  virtual std::filesystem::path Document() const { return kTables; }
  // Leaves the document shown, the caret at its first character and start_ measured. The page must
  // be up before the caret's bounds are read, because they come from the layout. When the page
  // fails to show during SetUp, the fatal failure makes gtest skip the test body.
  void Load(const std::filesystem::path& file) {
    control_.resize(900, 700);
    control_.DocumentServer().LoadDocument(Utf8ToUtf16(file.string()));
    ASSERT_TRUE(testing::ShowUntilAPageShows(control_));
    Pump();
    // The document's first character, where the caret stands at the start.
    QTest::keyClick(&control_, Qt::Key_Home, Qt::ControlModifier);
    Pump();
    const Rect caret = control_.Carets().Main().Bounds();
    // Two pixels right of the caret and halfway down it, so the point falls in the character and
    // not on its edge: a caret at left 100, top 40, bottom 60 gives (102, 50).
    start_ = QPoint(caret.left + 2, (caret.top + caret.bottom) / 2);
  }
  // The window point inside the character at the log position of the main story.
  QPoint PointAt(int32_t log_position) {
    // Both ends go to the same position within one update, which leaves an empty selection. The
    // former selection is lost, so a test that needs it must restore it after asking for a point.
    GetSelection().BeginUpdate();
    GetSelection().SetStart(log_position);
    GetSelection().SetEnd(log_position);
    GetSelection().EndUpdate();
    Pump();
    // Scrolls the position into the window if need be. A point returned earlier, start_ included,
    // is off by the scrolled distance from then on.
    control_.ViewHost().ActiveView()->EnsureCaretVisible(true);
    Pump();
    const Rect caret = control_.Carets().Main().Bounds();
    return {caret.left + 2, (caret.top + caret.bottom) / 2};
  }
  // Double-clicks the first page's header, found in the print layout, in the view of the type;
  // true when the header became the edited story.
  bool DoubleClickOnTheHeaderIn(RichEditViewType type) {
    RichEditView& print = *control_.ViewHost().ActiveView();
    const PageViewInfo* info = print.PageViewInfos().GetItem(0);
    const HeaderPageArea* header = info->GetPage()->Header();
    EXPECT_NE(header, nullptr);
    // ASSERT_NE can't be used in a function that returns a value, so the null header is reported
    // by EXPECT_NE and then left by hand.
    if (header == nullptr) return false;
    const Rect pixels = control_.GetPixelPhysicalBounds(info, header->Bounds());
    const QPoint at((pixels.left + pixels.right) / 2, (pixels.top + pixels.bottom) / 2);
    // The pixel was computed above, while the print layout was still active. Another view is
    // therefore clicked where the header used to be, whatever it shows there now.
    if (type != RichEditViewType::PrintLayout) {
      control_.ViewHost().SetActiveViewType(type);
      EXPECT_TRUE(PumpUntil(
          [this] { return control_.ViewHost().ActiveView()->PageViewInfos().Count() > 0; }));
      Pump();
    }
    // Waits past the double-click time so that the next press begins a new series. With an
    // interval of 400 ms the wait is 450 ms.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    QTest::mousePress(&control_, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(&control_, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mousePress(&control_, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(&control_, Qt::LeftButton, Qt::NoModifier, at);
    Pump();
    DocumentModel& model = *control_.DocumentServer().GetDocumentModelOrNull();
    // Editing a header makes its piece table the active one, so a difference from the main piece
    // table shows that the edited story changed.
    return model.ActivePieceTable() != model.MainPieceTable();
  }
  // Looked up through the model at each call instead of being kept, so it follows the control's
  // current model. It needs a loaded document, as the model pointer is not checked.
  Selection& GetSelection() {
    return *control_.DocumentServer().GetDocumentModelOrNull()->Selections().Full();
  }
  // Presses far enough apart in time that none makes a double click with the last.
  void Click(QPoint p) {
    QTest::mouseClick(&control_, Qt::LeftButton, Qt::NoModifier, p);
    Pump();
  }

  // Must stay declared before control_, which binds to the object it owns: members are initialised
  // in the order of their declaration.
  std::unique_ptr<RichEditControl> owned_control_ = RichEditControl::Create();
  RichEditControl& control_ = *owned_control_;
  QPoint start_;
};

TEST_F(ControlMouseTest, AClickPlacesTheCaretAndADragSelects) {
  // The caret is first sent to the end, so that finding it at 0 afterwards proves the click moved
  // it.
  QTest::keyClick(&control_, Qt::Key_End, Qt::ControlModifier);
  Pump();
  ASSERT_GT(GetSelection().Start(), 0);
  Click(start_);
  EXPECT_EQ(GetSelection().Start(), 0);
  EXPECT_EQ(GetSelection().Length(), 0);
  // The press below lands where the click did. Without the pause it could count as the second
  // press of a double click and select a word instead of starting a drag.
  QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
  QTest::mousePress(&control_, Qt::LeftButton, Qt::NoModifier, start_);
  // A move changes no button, hence NoButton first; the LeftButton after it says the button is
  // held, which makes this a drag and not a hover.
  QMouseEvent move(QEvent::MouseMove, start_ + QPoint(120, 0), control_.mapToGlobal(start_),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&control_, &move);
  QTest::mouseRelease(&control_, Qt::LeftButton, Qt::NoModifier, start_ + QPoint(120, 0));
  Pump();
  EXPECT_EQ(GetSelection().NormalizedStart(), 0);
  EXPECT_GT(GetSelection().Length(), 3);
}

TEST_F(ControlMouseTest, ADoubleClickSelectsAWord) {
  const QPoint in_word = start_ + QPoint(4, 0);
  QTest::mousePress(&control_, Qt::LeftButton, Qt::NoModifier, in_word);
  QTest::mouseRelease(&control_, Qt::LeftButton, Qt::NoModifier, in_word);
  // Qt reports the second press as a double click; the controller counts it by itself.
  QTest::mouseDClick(&control_, Qt::LeftButton, Qt::NoModifier, in_word);
  Pump();
  // The press was a few pixels into the word, so a start of 0 shows that the selection reached
  // back to the word's beginning.
  EXPECT_EQ(GetSelection().NormalizedStart(), 0);
  EXPECT_GT(GetSelection().Length(), 1);
}

TEST_F(ControlMouseTest, CtrlAndTheWheelZoomWithoutScrolling) {
  const float zoom = control_.ViewHost().ActiveView()->ZoomFactor();
  const int before = control_.ScrollBars().VerticalWidget().value();
  const QPointF at(400, 300);
  // An angle delta of 120 is one notch of an ordinary wheel. The empty pixel delta leaves that as
  // the only amount to act on.
  QWheelEvent wheel(at, control_.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&control_, &wheel);
  Pump();
  // One notch adds a tenth, so 1.0 becomes 1.1; the tolerance only covers float rounding.
  EXPECT_NEAR(control_.ViewHost().ActiveView()->ZoomFactor(), zoom + 0.1F, 1e-4);
  EXPECT_EQ(control_.ScrollBars().VerticalWidget().value(), before);
}

TEST_F(ControlMouseTest, AClickOnAHyperlinkRaisesTheClickEvent) {
  Load(kLinks);
  PieceTable& story = *control_.DocumentServer().GetDocumentModelOrNull()->MainPieceTable();
  const Field* link = nullptr;
  for (int32_t i = 0; i < story.Fields().Count() && link == nullptr; ++i)
    if (story.IsHyperlinkField(*story.Fields()[i])) link = story.Fields()[i];
  ASSERT_NE(link, nullptr);
  // The result is the part of the field that shows as text, unlike its code. One position past its
  // start lies within the link: a result starting at 20 gives 21.
  const int32_t at =
      DocumentModelPosition::FromRunStart(&story, link->Result().Start()).LogPosition() + 1;
  const QPoint p = PointAt(at);
  int32_t clicks = 0;
  // The handler holds a reference to a local of this test, so it must not be called once the body
  // has ended.
  control_.GetInnerControl()->HyperlinkClick().Add(
      [&clicks](IRichEditControl*, RichEditHyperlinkClickEventArgs& args) {
        ++clicks;
        // Taken here: nothing is opened.
        args.SetHandled(true);
      });
  QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
  Click(p);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(GetSelection().Length(), 0);
}

// Resting on a link shows its hint with the keys to hold (the default option names the Ctrl
// key by its code); moving off the link or out of the control takes the hint away.
TEST_F(ControlMouseTest, AHintShowsOverAHyperlinkAndGoesWhenThePointerLeavesIt) {
  Load(kLinks);
  PieceTable& story = *control_.DocumentServer().GetDocumentModelOrNull()->MainPieceTable();
  const Field* link = nullptr;
  for (int32_t i = 0; i < story.Fields().Count() && link == nullptr; ++i)
    if (story.IsHyperlinkField(*story.Fields()[i])) link = story.Fields()[i];
  ASSERT_NE(link, nullptr);
  // The character before the link's code: no link there.
  const int32_t before =
      DocumentModelPosition::FromRunStart(&story, link->Code().Start()).LogPosition() - 1;
  // A link at the very start of the story would give -1 here, with no character before it to rest
  // on.
  ASSERT_GE(before, 0);
  ASSERT_EQ(
      story.GetHyperlinkField(DocumentModelPosition::FromLogPosition(&story, before).RunIndex()),
      nullptr);
  // Both points are taken before the recorder is installed, so nothing that happens while
  // measuring gets into the list. They are neighbours in the text, and the second call must not
  // scroll the first out of place.
  const QPoint off_link = PointAt(before);
  const QPoint on_link = PointAt(
      DocumentModelPosition::FromRunStart(&story, link->Result().Start()).LogPosition() + 1);
  std::vector<QString> shown;
  RichEditHintHelper& hints = *control_.HintHelper();
  // Records each request in place of showing a window; an empty text stands for taking the hint
  // away. The list grows to 1 on the link, stays at 1 within it, then goes to 2 off it, 3 back on
  // it and 4 on leaving.
  hints.SetHintWindow([&shown](const QPoint&, const QString& text) { shown.push_back(text); });
  auto move_to = [this](QPoint p) {
    QMouseEvent move(QEvent::MouseMove, p, control_.mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&control_, &move);
    Pump();
  };
  // Only the beginning is compared, up to the key's name, so the wording that follows it is left
  // open.
  const QString expected =
      QString::fromStdU16String(GetHyperlinkToolTipText(story.GetHyperlinkInfo(*link))) +
      QStringLiteral("\nCtrl + ");
  move_to(on_link);
  ASSERT_EQ(shown.size(), 1U);
  EXPECT_TRUE(shown[0].startsWith(expected)) << shown[0].toStdString();
  move_to(on_link + QPoint(1, 0));
  EXPECT_EQ(shown.size(), 1U) << "the same link keeps its hint";
  move_to(off_link);
  ASSERT_EQ(shown.size(), 2U);
  EXPECT_TRUE(shown[1].isEmpty());
  move_to(on_link);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&control_, &leave);
  ASSERT_EQ(shown.size(), 4U);
  EXPECT_TRUE(shown[3].isEmpty());
  EXPECT_EQ(hints.HintTarget(), nullptr);
}

TEST_F(ControlMouseTest, ACharacterSelectionDraggedIntoATableSelectsWholeRows) {
  PieceTable& story = *control_.DocumentServer().GetDocumentModelOrNull()->MainPieceTable();
  const Table& table = *FindStoryTables(story)->Tables().First();
  const int32_t first = table.FirstRow()->FirstCell()->StartParagraphIndex();
  // The drag has to start in text outside the table, which a table in paragraph 0 would not allow.
  ASSERT_GT(first, 0) << "the document begins with text before its first table";
  const auto& paragraphs = story.Paragraphs();
  const QPoint in_first_row = PointAt(paragraphs[first]->LogPosition() + 1);
  // The end is exclusive, one past the end position of the last cell's last paragraph: an end at
  // 57 makes the row's end 58.
  const int32_t row_end =
      paragraphs[table.FirstRow()->LastCell()->EndParagraphIndex()]->EndLogPosition() + 1;
  // Measuring the point in the row moved the caret and may have scrolled; going back to the start
  // makes start_ valid again.
  QTest::keyClick(&control_, Qt::Key_Home, Qt::ControlModifier);
  Pump();
  QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
  QTest::mousePress(&control_, Qt::LeftButton, Qt::NoModifier, start_);
  // The first move stays in the text and begins a character selection; only the second crosses
  // into the row. The selection can be checked straight after, as sendEvent returns once the event
  // has been handled.
  for (const QPoint& p : {start_ + QPoint(30, 0), in_first_row}) {
    QMouseEvent move(QEvent::MouseMove, p, control_.mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&control_, &move);
  }
  // The row as a whole, from the original start.
  EXPECT_EQ(GetSelection().NormalizedStart(), 0);
  EXPECT_EQ(GetSelection().NormalizedEnd(), row_end);
  // Back out of the table: characters again, from the same start.
  const QPoint back = start_ + QPoint(30, 0);
  QMouseEvent out(QEvent::MouseMove, back, control_.mapToGlobal(back), Qt::NoButton, Qt::LeftButton,
                  Qt::NoModifier);
  QApplication::sendEvent(&control_, &out);
  EXPECT_EQ(GetSelection().NormalizedStart(), 0);
  // Ending before the table's first paragraph means that nothing of the row stayed selected.
  EXPECT_LT(GetSelection().NormalizedEnd(), paragraphs[first]->LogPosition());
  QTest::mouseRelease(&control_, Qt::LeftButton, Qt::NoModifier, back);
}

TEST_F(ControlMouseTest, AWordSelectionEnteringATableSelectsRowsWithTheIBeam) {
  PieceTable& story = *control_.DocumentServer().GetDocumentModelOrNull()->MainPieceTable();
  const Table& table = *FindStoryTables(story)->Tables().First();
  const auto& paragraphs = story.Paragraphs();
  // start_ is used below without going back to the top, so the first row has to be visible without
  // scrolling.
  const QPoint in_first_row =
      PointAt(paragraphs[table.FirstRow()->FirstCell()->StartParagraphIndex()]->LogPosition() + 1);
  const int32_t row_end =
      paragraphs[table.FirstRow()->LastCell()->EndParagraphIndex()]->EndLogPosition() + 1;
  QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
  // A double click held down: the controller counts the second press in place.
  QTest::mousePress(&control_, Qt::LeftButton, Qt::NoModifier, start_);
  QTest::mouseRelease(&control_, Qt::LeftButton, Qt::NoModifier, start_);
  QTest::mousePress(&control_, Qt::LeftButton, Qt::NoModifier, start_);
  QMouseEvent move(QEvent::MouseMove, in_first_row, control_.mapToGlobal(in_first_row),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&control_, &move);
  EXPECT_EQ(GetSelection().NormalizedStart(), 0);
  EXPECT_EQ(GetSelection().NormalizedEnd(), row_end);
  // Read while the button is still down, since it is the cursor during the drag that matters here.
  EXPECT_EQ(control_.cursor().shape(), Qt::IBeamCursor);
  QTest::mouseRelease(&control_, Qt::LeftButton, Qt::NoModifier, in_first_row);
}

// Opened in a fresh control: reloading a control whose pages are laid out reads the old pages.
class ControlMouseHeaderTest : public ControlMouseTest {
 protected:
  // Choosing the file here lets SetUp load it as the control's first document, with no second
  // load.
  std::filesystem::path Document() const override { return kHeaders; }
};

TEST_F(ControlMouseHeaderTest, ADoubleClickOnTheHeaderEditsItInThePrintLayout) {
  EXPECT_TRUE(DoubleClickOnTheHeaderIn(RichEditViewType::PrintLayout));
}

TEST_F(ControlMouseHeaderTest, ADoubleClickWhereTheHeaderWasKeepsTheMainStoryInTheDraft) {
  EXPECT_FALSE(DoubleClickOnTheHeaderIn(RichEditViewType::Draft));
}

TEST_F(ControlMouseTest, ThePointerIsAnIBeamOverTheText) {
  QTest::mouseMove(&control_, start_);
  Pump();
  QMouseEvent move(QEvent::MouseMove, start_ + QPoint(3, 0), control_.mapToGlobal(start_),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  // Sent directly, so the cursor is already set when the next line reads it.
  QApplication::sendEvent(&control_, &move);
  EXPECT_EQ(control_.cursor().shape(), Qt::IBeamCursor);
}

// Data dragged in from another program: the enter, one move and the drop at one point; true when
// the control accepted the drop.
bool DropFromOutside(RichEditControl& control, const QMimeData& mime, QPoint at) {
  // The events only point to the mime data, which the caller must keep alive through the call.
  // Copy and move are both offered, leaving the choice to the control.
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&control, &enter);
  // A refused enter or move ends the sequence, as a real drag would send no drop after it.
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&control, &move);
  if (!move.isAccepted()) return false;
  // No button is held any more: letting go of it is what causes the drop.
  QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &mime, Qt::NoButton,
                  Qt::NoModifier);
  QApplication::sendEvent(&control, &drop);
  Pump();
  return drop.isAccepted();
}

std::u16string MainText(RichEditControl& control) {
  const PieceTable& story = *control.DocumentServer().GetDocumentModelOrNull()->MainPieceTable();
  // Starting from 0, the count takes in everything before the last paragraph's end position. It
  // reads the main story whichever story is being edited.
  return story.GetPlainText(0, story.Paragraphs().Last()->EndLogPosition());
}

TEST_F(ControlMouseTest, TextDroppedFromAnotherProgramIsCopiedInAndSelected) {
  const QPoint at = PointAt(3);
  // Taken after the point was measured and before the drop, so the size compared below differs by
  // the dropped text alone.
  const std::u16string before = MainText(control_);
  QMimeData mime;
  mime.setText(QStringLiteral("dropped words"));
  ASSERT_TRUE(DropFromOutside(control_, mime, at));
  const PieceTable& story = *control_.DocumentServer().GetDocumentModelOrNull()->MainPieceTable();
  EXPECT_EQ(GetSelection().NormalizedStart(), 3);
  EXPECT_EQ(story.GetPlainText(3, GetSelection().Length()), u"dropped words");
  // "dropped words" has 13 characters, and a larger growth would mean that something else came in
  // with them.
  EXPECT_EQ(MainText(control_).size(), before.size() + 13);
  auto& mouse =
      static_cast<RichEditMouseController&>(control_.GetInnerControl()->MouseController());
  // The controller must be back in its default state after the drop, or the next press would still
  // be handled as part of the drag.
  EXPECT_NE(dynamic_cast<RichEditMouseDefaultState*>(mouse.State()), nullptr);
}

TEST_F(ControlMouseTest, ADroppedLocalDocumentFileLoads) {
  const std::u16string before = MainText(control_);
  QMimeData local;
  local.setUrls({QUrl::fromLocalFile(QString::fromStdString(kLinks.string()))});
  EXPECT_TRUE(DropFromOutside(control_, local, start_));
  // MainText dereferences the model, so the test waits until there is one to read.
  ASSERT_TRUE(
      PumpUntil([this] { return control_.DocumentServer().GetDocumentModelOrNull() != nullptr; }));
  // The old text must be nowhere in the new, which tells a replaced document from one inserted
  // beside it. This relies on the old text not being empty, since an empty string is found in any
  // text.
  EXPECT_EQ(MainText(control_).find(before), std::u16string::npos);
}

TEST_F(ControlMouseTest, ARemoteAddressDropsAsTextAndLoadsNothing) {
  const std::u16string before = MainText(control_);
  QMimeData remote;
  remote.setUrls({QUrl(QStringLiteral("http://example.com/pandoc-golden-links.docx"))});
  // The return value is not checked: what counts is the text afterwards, whether or not the drop
  // was accepted.
  DropFromOutside(control_, remote, start_);
  const std::u16string after = MainText(control_);
  // The drop point is at the document's first character, so added text can only stand in front and
  // the former text must remain whole as the ending.
  EXPECT_TRUE(after.ends_with(before));
  EXPECT_LT(after.size(), before.size() + 100);  // the address, not a document
}

}  // namespace
}  // namespace qw
