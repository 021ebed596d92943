// Drags between the control and another program on one X display (run under xvfb-run): the
// second program is qw_drag_peer, and xdotool moves the real pointer, so the drags go through the
// display's drag protocol. Text dragged in from the other program is copied in and selected; the
// selection dragged into it offers rich text and plain text and stays in the document.
#include <gtest/gtest.h>
#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "../qt_application_environment.h"
#include "base/utf.h"
#include "control/input/mouse_default_state.h"
#include "control/input/rich_edit_mouse_controller.h"
#include "control/server/inner_rich_edit_control.h"
#include "control/window/rich_edit_control.h"
#include "control/window/screen/screen_support.h"
#include "formats/startup/document_engine_startup.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "view/core/caret_position.h"
#include "view/core/rich_edit_view.h"

namespace qw {
namespace {

using testing::PumpUntilShown;

constexpr char kText[] = "alpha beta gamma delta";
// The control's window and the other program's, side by side on the 1280 x 1024 screen.
const QRect kControlPlace(0, 0, 700, 500);
const QRect kPeerPlace(800, 100, 300, 300);

// Runs the event loop until `done` holds or ten seconds pass; the display answers slower than
// the offscreen platform.
bool WaitFor(const std::function<bool()>& done) { return PumpUntilShown(done); }

// The other program, its output read line by line.
class Peer {
 public:
  explicit Peer(const QStringList& args) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Qt's own allocations at exit are not this test's concern.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(QW_DRAG_PEER), args);
  }
  // The offering program runs until it is stopped; the taking one ends after its drop.
  ~Peer() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(2000)) {
      process_.kill();
      process_.waitForFinished(2000);
    }
  }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  // The lines written so far.
  const QStringList& Lines() {
    buffer_ += QString::fromUtf8(process_.readAllStandardOutput());
    for (qsizetype end = buffer_.indexOf('\n'); end >= 0; end = buffer_.indexOf('\n')) {
      lines_ << buffer_.left(end);
      buffer_.remove(0, end + 1);
    }
    return lines_;
  }
  bool Wrote(const QString& line) { return Lines().contains(line); }
  bool WaitUntilWritten(const QString& line) {
    return WaitFor([this, &line] { return Wrote(line); });
  }

 private:
  QProcess process_;
  QString buffer_;
  QStringList lines_;
};

QStringList Place(const QRect& r) {
  return {QString::number(r.x()), QString::number(r.y()), QString::number(r.width()),
          QString::number(r.height())};
}

class TwoProgramDragTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeDocumentEngine(); }
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display: run under xvfb-run";
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
      GTEST_SKIP() << "the drag protocol needs the X platform, not "
                   << qPrintable(QGuiApplication::platformName());
    xdotool_ = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool_.isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    control_.setGeometry(kControlPlace);
    control_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control_));
    ASSERT_TRUE(WaitFor([this] {
      RichEditView* view = control_.ViewHost().ActiveView();
      return view != nullptr && view->PageViewInfos().Count() > 0;
    }));
    control_.DocumentServer().SetText(Utf8ToUtf16(kText));
    ASSERT_TRUE(WaitFor([this] { return MainText() == Utf8ToUtf16(kText); }))
        << Utf16ToUtf8(MainText());
    testing::Pump();
  }

  std::u16string MainText() {
    const PieceTable& story = *control_.DocumentServer().GetDocumentModelOrNull()->MainPieceTable();
    return story.GetPlainText(0, story.Paragraphs().Last()->EndLogPosition());
  }
  Selection& GetSelection() {
    return *control_.DocumentServer().GetDocumentModelOrNull()->Selections().Full();
  }
  void Select(int32_t start, int32_t end) {
    GetSelection().BeginUpdate();
    GetSelection().SetStart(start);
    GetSelection().SetEnd(end);
    GetSelection().EndUpdate();
  }
  // The screen point inside the character at the log position, a little right of its left edge.
  QPoint ScreenPointAt(int32_t log_position) {
    RichEditView& view = *control_.ViewHost().ActiveView();
    auto caret = view.CaretPosition().CreateExplicitCaretPosition(log_position);
    EXPECT_TRUE(caret->Update(DocumentLayoutDetailsLevel::Character));
    const Rect pixels = control_.GetPixelPhysicalBounds(
        caret->GetPageViewInfo(), caret->LayoutPosition().Character()->Bounds());
    return control_.mapToGlobal(QPoint(pixels.left + 2, (pixels.top + pixels.bottom) / 2));
  }
  bool IsIdle() {
    auto& mouse =
        static_cast<RichEditMouseController&>(control_.GetInnerControl()->MouseController());
    return dynamic_cast<RichEditMouseDefaultState*>(mouse.State()) != nullptr;
  }
  // Presses the left button at `from`, moves through `path` and releases at its last point, a
  // short pause after each step for the programs to answer; true when xdotool did it all. Our
  // event loop runs meanwhile (inside a drag loop of our own, when the control starts one).
  bool DragWithThePointer(QPoint from, const std::vector<QPoint>& path) {
    QStringList args{QStringLiteral("mousemove"), QString::number(from.x()),
                     QString::number(from.y()),   QStringLiteral("sleep"),
                     QStringLiteral("0.1"),       QStringLiteral("mousedown"),
                     QStringLiteral("1")};
    for (const QPoint& p : path)
      args << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mousemove")
           << QString::number(p.x()) << QString::number(p.y());
    args << QStringLiteral("sleep") << QStringLiteral("0.1") << QStringLiteral("mouseup")
         << QStringLiteral("1");
    QProcess xdotool;
    xdotool.setProcessChannelMode(QProcess::ForwardedChannels);
    xdotool.start(xdotool_, args);
    if (!xdotool.waitForStarted(5000)) return false;
    const bool finished = WaitFor([&xdotool] { return xdotool.state() == QProcess::NotRunning; });
    if (!finished) xdotool.kill();
    return finished && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
  }

  std::unique_ptr<RichEditControl> owned_control_ = RichEditControl::Create();
  RichEditControl& control_ = *owned_control_;
  QString xdotool_;
};

// Points from `a` to `b`, `steps` of them, `b` the last.
std::vector<QPoint> Line(QPoint a, QPoint b, int steps) {
  std::vector<QPoint> points;
  for (int i = 1; i <= steps; ++i) points.push_back(a + (b - a) * i / steps);
  return points;
}

TEST_F(TwoProgramDragTest, TextDraggedInFromAnotherProgramIsCopiedAndSelected) {
  Peer peer(QStringList{QStringLiteral("offer"), QStringLiteral("peer words")} + Place(kPeerPlace));
  ASSERT_TRUE(peer.WaitUntilWritten(QStringLiteral("ready")));
  const QPoint target = ScreenPointAt(6);  // the start of "beta"
  const QPoint from = kPeerPlace.center();
  // Past the drag distance inside the other window, then over to the control.
  std::vector<QPoint> path = Line(from, from + QPoint(30, 0), 3);
  for (const QPoint& p : Line(from + QPoint(30, 0), target + QPoint(0, 1), 6)) path.push_back(p);
  path.push_back(target);
  ASSERT_TRUE(DragWithThePointer(from, path));
  ASSERT_TRUE(peer.WaitUntilWritten(QStringLiteral("done copy")))
      << qPrintable(peer.Lines().join('|'));
  ASSERT_TRUE(WaitFor([this] { return GetSelection().Length() > 0; }));
  EXPECT_EQ(MainText(), u"alpha peer wordsbeta gamma delta");
  EXPECT_EQ(GetSelection().NormalizedStart(), 6);
  EXPECT_EQ(GetSelection().NormalizedEnd(), 16);
  EXPECT_TRUE(IsIdle());
}

TEST_F(TwoProgramDragTest, TheSelectionDraggedOutOffersRichAndPlainTextAndStays) {
  Peer peer(QStringList{QStringLiteral("accept")} + Place(kPeerPlace));
  ASSERT_TRUE(peer.WaitUntilWritten(QStringLiteral("ready")));
  const QPoint from = ScreenPointAt(8);  // inside "beta"
  Select(6, 10);
  testing::Pump();
  // Past the drag size inside the selection, then over to the other window.
  std::vector<QPoint> path = Line(from, from + QPoint(0, 30), 3);
  const QPoint to = kPeerPlace.center();
  for (const QPoint& p : Line(from + QPoint(0, 30), to + QPoint(0, 1), 6)) path.push_back(p);
  path.push_back(to);
  ASSERT_TRUE(DragWithThePointer(from, path));
  ASSERT_TRUE(peer.WaitUntilWritten(QStringLiteral("dropped")))
      << qPrintable(peer.Lines().join('|'));
  const QStringList& lines = peer.Lines();
  EXPECT_TRUE(lines.contains(QStringLiteral("format text/rtf"))) << qPrintable(lines.join('|'));
  EXPECT_TRUE(lines.contains(QStringLiteral("format text/plain"))) << qPrintable(lines.join('|'));
  EXPECT_TRUE(lines.contains(QStringLiteral("text beta"))) << qPrintable(lines.join('|'));
  ASSERT_TRUE(WaitFor([this] { return IsIdle(); }));
  EXPECT_EQ(MainText(), Utf8ToUtf16(kText));
  EXPECT_EQ(GetSelection().NormalizedStart(), 6);
  EXPECT_EQ(GetSelection().NormalizedEnd(), 10);
}

}  // namespace
}  // namespace qw
