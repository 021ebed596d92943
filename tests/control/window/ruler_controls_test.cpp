// The rulers of the published control under the offscreen platform: their thickness from the
// tick-mark font, the marker images and their cache, the tick images, when a caret move
// rebuilds the horizontal ruler, and that after each key both show what rebuilt rulers would.
#include "control/window/ruler_controls.h"

#include <gtest/gtest.h>
#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "base/utf.h"
#include "control/ruler/column_hot_zones.h"
#include "control/ruler/horizontal_ruler_view_info.h"
#include "control/ruler/paragraph_hot_zones.h"
#include "control/ruler/ruler_hot_zones.h"
#include "control/ruler/ruler_mouse_controller.h"
#include "control/window/rich_edit_control.h"
#include "control/window/ruler_painters.h"
#include "formats/startup/document_engine_startup.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/story/simple_paragraph.h"
#include "view/core/caret_position.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/rich_edit_view.h"

namespace qw {
namespace {

// The condition is tested before any event is handled, so one that already holds returns at once.
// The five seconds are looked at only after it has come out false, and each pass handles events
// for at most 20 ms, so the wait can run slightly past the limit but never hangs.
bool PumpUntil(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > 5000) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Handling one event may post another, so a single pass could stop halfway through a chain of
// deferred updates. Twenty passes let such chains run out, but nothing is waited for: work that
// finishes on another thread needs PumpUntil with a condition.
void Pump() {
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
}

// Every test gets a control of its own, with the tab-stop document loaded and both rulers ready.
// The helpers find zones, turn them into ruler pixels and send the mouse events there; keys go to
// the editing control.
class RulerControlsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeDocumentEngine(); }

  void SetUp() override {
    control_.resize(900, 700);
    control_.DocumentServer().LoadDocument(Utf8ToUtf16(
        (std::filesystem::path(QW_CORPUS_DIR) / "docx" / "python-docx-tab-stops.docx").string()));
    control_.show();
    control_.activateWindow();
    control_.setFocus();
    // The tests read both view infos without a null check, so the set-up waits until each exists
    // and is ready. When the wait runs out, the fatal assertion keeps the test body from running.
    ASSERT_TRUE(PumpUntil([this] {
      const RulerViewInfoBase* info = Horizontal().ViewInfo();
      return info != nullptr && info->IsReady() && Vertical().ViewInfo() != nullptr &&
             Vertical().ViewInfo()->IsReady();
    }));
    Pump();
  }

  HorizontalRulerControl& Horizontal() { return *control_.GetHorizontalRuler(); }
  VerticalRulerControl& Vertical() { return *control_.GetVerticalRuler(); }
  // Neither the null check nor the cast is guarded, so a view info must exist. The reference
  // belongs to the present build of the ruler: ask again after anything that may rebuild it, such
  // as a key followed by Pump.
  HorizontalRulerViewInfo& HorizontalInfo() {
    return static_cast<HorizontalRulerViewInfo&>(*Horizontal().ViewInfo());
  }
  // The ruler pixel over the middle of a zone: the pixels whose ruler point falls in its bounds.
  QPoint PixelOf(CustomRichEditRulerControl& ruler, const RulerHotZone& zone) {
    const Rect& bounds = zone.Bounds();
    const int y = ruler.height() / 2;
    const int x = ruler.width() / 2;
    int first = -1;
    int last = -1;
    const bool horizontal = ruler.IsHorizontal();
    const int extent = horizontal ? ruler.width() : ruler.height();
    // Each pixel is sent through the ruler's own mapping instead of inverting it here, so the
    // result agrees with the point the ruler works out for a mouse event, whatever the zoom or
    // scrolling.
    for (int i = 0; i < extent; ++i) {
      const Point p = ruler.ToRulerPoint(horizontal ? Point{i, y} : Point{x, i});
      if (horizontal ? (p.x >= bounds.left && p.x < bounds.right)
                     : (p.y >= bounds.top && p.y < bounds.bottom)) {
        if (first < 0) first = i;
        last = i;
      }
    }
    // The middle of the run: pixels 120 to 127 give 123. If no pixel falls in the zone, both ends
    // are still -1 and so is the result, a point outside the ruler.
    const int along = (first + last) / 2;
    const int across = horizontal ? ruler.LayoutUnitsToPixelsY((bounds.top + bounds.bottom) / 2)
                                  : ruler.LayoutUnitsToPixelsX((bounds.left + bounds.right) / 2);
    return horizontal ? QPoint(along, across) : QPoint(across, along);
  }
  // The caret in the paragraph with the three stops.
  void CaretInTheStopsParagraph() {
    // The search starts from the top so that it doesn't depend on where the caret was. It gives up
    // silently after ten paragraphs, which is why callers check that TabZones() is not empty
    // before using the first one.
    QTest::keyClick(&control_, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 10; ++i) {
      // The ruler follows the caret through pumped events, so without this the zones read next
      // would still be those of the paragraph before.
      Pump();
      if (!TabZones().empty()) return;
      QTest::keyClick(&control_, Qt::Key_Down, Qt::ControlModifier);
    }
  }
  // Disabled tab zones are left out. The pointers are plain ones into the view info's list and
  // hold nothing alive, so use them before the ruler is rebuilt and call this again afterwards.
  std::vector<TabHotZone*> TabZones() {
    std::vector<TabHotZone*> tabs;
    for (const Ref<RulerHotZone>& zone : HorizontalInfo().HotZones())
      if (auto* tab = dynamic_cast<TabHotZone*>(zone.Get()); tab && tab->Enabled())
        tabs.push_back(tab);
    return tabs;
  }
  // The index comes from the horizontal ruler, not from the selection, so the answer is only as
  // fresh as the ruler's last look at the caret. It is applied to the main text, so the caret must
  // not be in another story.
  Paragraph& CaretParagraph() {
    DocumentModel& model = *control_.DocumentServer().GetDocumentModelOrNull();
    return static_cast<Paragraph&>(
        *model.MainPieceTable()->Paragraphs()[Horizontal().GetParagraphIndex()]);
  }
  // The event is delivered before this returns, straight to the given widget without looking for
  // what lies under the point. As Qt has it, `button` is the one that changed and `buttons` those
  // down afterwards: left and left for a press, left and none for a release, none and left for a
  // move.
  static void Send(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
                   Qt::MouseButtons buttons, Qt::KeyboardModifiers keys = {}) {
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, buttons, keys);
    QApplication::sendEvent(&widget, &event);
  }
  // Press, move in steps with the left button, and leave the button down.
  static void PressAndDrag(QWidget& widget, QPoint from, QPoint to) {
    Send(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // The product is taken before the division, so the last step lands exactly on `to`: a drag of
    // 30 pixels passes 6, 12, 18, 24 and 30. The caller must send the release or end the drag in
    // another way.
    for (int i = 1; i <= 5; ++i) {
      Send(widget, QEvent::MouseMove, from + (to - from) * i / 5, Qt::NoButton, Qt::LeftButton);
    }
  }

  // Members are initialised in the order they are declared, so the owner has to stay above the
  // reference that is bound to what it holds.
  std::unique_ptr<RichEditControl> owned_control_ = RichEditControl::Create();
  RichEditControl& control_ = *owned_control_;
};

TEST_F(RulerControlsTest, BothRulersAreAsThickAsTheNumbersWithFourteenPixelsAround) {
  const QFontMetricsF metrics(Horizontal().TickMarkFont());
  EXPECT_EQ(Horizontal().TickMarkFont().pointSizeF(), 7.0);
  // The height is rounded up before the padding is added: a font 10.2 pixels high would give 11 +
  // 14 = 25. Both rulers must come to the same figure, and the widgets must really have that size.
  const int expected = static_cast<int>(std::ceil(metrics.height())) + 14;
  EXPECT_EQ(Horizontal().GetRulerSizeInPixels(), expected);
  EXPECT_EQ(Vertical().GetRulerSizeInPixels(), expected);
  EXPECT_EQ(Horizontal().height(), expected);
  EXPECT_EQ(Vertical().width(), expected);
}

TEST_F(RulerControlsTest, AScaleChangeRemakesTheTickFontAndTheThickness) {
  HorizontalRulerControl& ruler = Horizontal();
  ruler.SetControlScale(2.0F);
  EXPECT_EQ(ruler.ScaleFactor(), 2.0F);
  EXPECT_EQ(ruler.TickMarkFont().pointSizeF(), 14.0);
  const QFontMetricsF metrics(ruler.TickMarkFont());
  // Font and padding both double: 7 points become 14 and 14 pixels become 28. The text height is
  // measured again with the new font, as it need not be exactly twice the old one.
  EXPECT_EQ(ruler.GetRulerSizeInPixels(), static_cast<int>(std::ceil(metrics.height())) + 28);
  // A scale of nought is no scale.
  ruler.SetControlScale(0.0F);
  // The earlier factor of 2 stays in force; the ruler does not drop back to 1.
  EXPECT_EQ(ruler.ScaleFactor(), 2.0F);
}

TEST_F(RulerControlsTest, TheRulersTakeNoFocus) {
  EXPECT_EQ(Horizontal().focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(Vertical().focusPolicy(), Qt::NoFocus);
  QTest::mouseClick(&Horizontal(), Qt::LeftButton, {}, QPoint(300, 8));
  QTest::mouseClick(&Vertical(), Qt::RightButton, {}, QPoint(8, 300));
  Pump();
  EXPECT_FALSE(Horizontal().hasFocus());
  EXPECT_FALSE(Vertical().hasFocus());
  // The right click on the vertical ruler must not have opened a context menu either.
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(RulerControlsTest, DisabledMarkersAreLightenedChannelByChannel) {
  // Worked for the middle row: 100 gives 255 - 0.33 * 155 = 203.85, cut to 203, where rounding
  // would give 204. Its three channels differ, so a mix-up between them would show, and white
  // stays white.
  struct Case {
    QColor in;
    QColor out;
  };
  // Trunc(255 - 0.33 * (255 - c)) for each of red, green and blue.
  static const Case kRows[] = {
      {QColor(0, 0, 0), QColor(170, 170, 170)},
      {QColor(100, 200, 255), QColor(203, 236, 255)},
      {QColor(255, 255, 255), QColor(255, 255, 255)},
  };
  for (const Case& row : kRows) {
    EXPECT_EQ(ColorBasedRulerElementPainter::DisabledColor(row.in), row.out)
        << row.in.name().toStdString();
  }
}

TEST_F(RulerControlsTest, EmptyTickBoundsStillGiveOnePixelImages) {
  // A QImage with no width or height is a null image that can't be painted on, so empty bounds
  // have to be raised to one pixel each way.
  const QImage image = RulerPainter::GenerateImage(Rect{}, Qt::black);
  EXPECT_EQ(image.size(), QSize(1, 1));
  EXPECT_FALSE(Horizontal().CurrentPainter().HalfTickImage().isNull());
  EXPECT_FALSE(Vertical().CurrentPainter().QuarterTickImage().isNull());
}

TEST_F(RulerControlsTest, EachMarkerImageIsMadeOncePerClassAndEnabledState) {
  // The test has a painter of its own, so the count read further down covers the images asked for
  // here and not those made when the ruler drew itself.
  ColorBasedRulerElementPainter painter(Horizontal(), Qt::black);
  std::set<std::type_index> with_image;
  int column_resizers = 0;
  for (const Ref<RulerHotZone>& zone : HorizontalInfo().HotZones()) {
    const QImage* first = painter.GetImage(*zone);
    EXPECT_EQ(first, painter.GetImage(*zone)) << "taken from the cache";
    if (dynamic_cast<const ColumnResizerHotZone*>(zone.Get()) != nullptr) {
      ++column_resizers;
      EXPECT_EQ(first, nullptr) << "column resizers have no image";
      // With no image to measure, a column resizer takes a fixed 16 by 16 pixels, turned into
      // layout units, so that it still has a size to be grabbed by.
      EXPECT_EQ(
          Horizontal().CalculateHotZoneSize(*zone),
          (Size{Horizontal().PixelsToLayoutUnitsX(16), Horizontal().PixelsToLayoutUnitsY(16)}));
    }
    // typeid of a reference to a polymorphic object gives the class of the object itself, so
    // several tab stops of one class add a single entry to the set.
    const RulerHotZone& kind = *zone;
    if (first != nullptr) with_image.insert(typeid(kind));
  }
  EXPECT_FALSE(with_image.empty()) << "the tab stops and indents of the paragraph";
  // Three stops of one class count once. The set knows classes but not states, so the two figures
  // agree only while no class with an image appears in the list both enabled and disabled.
  EXPECT_EQ(painter.CreatedImageCount(), static_cast<int>(with_image.size()));

  // A ghost (a disabled copy) takes the lighter image; a hidden zone draws nothing.
  RulerHotZone* marker = nullptr;
  for (const Ref<RulerHotZone>& zone : HorizontalInfo().HotZones())
    if (dynamic_cast<const IndentHotZone*>(zone.Get()) != nullptr) marker = zone.Get();
  ASSERT_NE(marker, nullptr);
  // The clone is not in the ruler's list, so switching it off or hiding it leaves the real marker
  // as it was.
  Ref<RulerHotZone> ghost = marker->CreateEmptyClone();
  ghost->SetEnabled(false);
  const QImage* enabled_image = painter.GetImage(*marker);
  const QImage* disabled_image = painter.GetImage(*ghost);
  ASSERT_NE(enabled_image, nullptr);
  ASSERT_NE(disabled_image, nullptr);
  EXPECT_NE(enabled_image, disabled_image);
  EXPECT_EQ(enabled_image->size(), disabled_image->size());
  // Gives the lowest grey among the pixels that show at all, or 255 when none do. Fully
  // transparent ones are passed over, since their stored colour may read as black and would hide
  // the difference between the two images.
  auto darkest = [](const QImage& image) {
    int result = 255;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) > 0) result = std::min(result, qGray(image.pixel(x, y)));
    return result;
  };
  EXPECT_GT(darkest(*disabled_image), darkest(*enabled_image));
  ghost->SetVisible(false);
  EXPECT_EQ(painter.TryGetImage(*ghost), nullptr);
  // Hidden, it keeps the size of its image.
  EXPECT_EQ(Horizontal().CalculateHotZoneSize(*ghost),
            (Size{Horizontal().PixelsToLayoutUnitsX(enabled_image->width()),
                  Horizontal().PixelsToLayoutUnitsY(enabled_image->height())}));
}

TEST_F(RulerControlsTest, OnlyACaretInAnotherParagraphRebuildsTheHorizontalRuler) {
  QTest::keyClick(&control_, Qt::Key_Home, Qt::ControlModifier);
  Pump();
  // Only the address is kept, for comparing and not for reading: a rebuild puts a new object in
  // its place and this one may be gone.
  const RulerViewInfoBase* at_start = Horizontal().ViewInfo();
  QTest::keyClick(&control_, Qt::Key_Right);
  Pump();
  EXPECT_EQ(Horizontal().ViewInfo(), at_start) << "the same paragraph, column and page";
  const int32_t paragraph = Horizontal().GetParagraphIndex();
  QTest::keyClick(&control_, Qt::Key_Down, Qt::ControlModifier);
  Pump();
  // Checked first, so that the comparison below is known to be about a caret that did change
  // paragraph.
  ASSERT_EQ(Horizontal().GetParagraphIndex(), paragraph + 1);
  EXPECT_NE(Horizontal().ViewInfo(), at_start) << "the next paragraph";
  EXPECT_NE(HorizontalInfo().GetParagraph(), nullptr);
}

// What a ruler shows, as far as its view info gives it: ready or not, the band, the paragraph (the
// horizontal one) and every zone with its kind, place and state.
std::string RulerContent(const RulerViewInfoBase& info) {
  // The text holds the paragraph's address and the compiler's type names, so it can be compared
  // only within one run. The zones are written in list order, so a different order counts as a
  // difference too.
  std::string text = info.IsReady() ? "ready" : "not ready";
  const auto rect = [](const Rect& r) {
    return " " + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right) + "," + std::to_string(r.bottom);
  };
  text += rect(info.ClientBounds()) + rect(info.DisplayClientBounds());
  if (const auto* horizontal = dynamic_cast<const HorizontalRulerViewInfo*>(&info))
    text += " paragraph " + std::to_string(reinterpret_cast<uintptr_t>(horizontal->GetParagraph()));
  for (const Ref<RulerHotZone>& zone : info.HotZones()) {
    const RulerHotZone& z = *zone;
    text += std::string("\n") + typeid(z).name() + rect(z.Bounds()) + (z.Enabled() ? "" : " off");
  }
  return text;
}

// After every kind of key the rulers show what rulers built afresh would: the caret's paragraph,
// its stops and indents, and the caret's page, found once for both rulers and shared by them.
TEST_F(RulerControlsTest, AfterEachKeyTheRulersShowWhatRulersBuiltAfreshWould) {
  CaretInTheStopsParagraph();
  ASSERT_FALSE(TabZones().empty());
  struct Step {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  // The steps build on one another: Return splits the paragraph, the letter goes into the new one,
  // and the two Backspaces take back first the letter and then the paragraph mark. Moving one
  // changes what the later ones act on.
  const Step steps[] = {
      {"a letter", Qt::Key_W, Qt::NoModifier},
      {"the next paragraph", Qt::Key_Down, Qt::ControlModifier},
      {"the paragraph before", Qt::Key_Up, Qt::ControlModifier},
      {"the paragraph's end", Qt::Key_End, Qt::NoModifier},
      {"a new paragraph", Qt::Key_Return, Qt::NoModifier},
      {"a letter in it", Qt::Key_W, Qt::NoModifier},
      {"back over the letter", Qt::Key_Backspace, Qt::NoModifier},
      {"back over the paragraph mark", Qt::Key_Backspace, Qt::NoModifier},
      {"the document's end", Qt::Key_End, Qt::ControlModifier},
      {"the document's start", Qt::Key_Home, Qt::ControlModifier},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    QTest::keyClick(&control_, step.key, step.modifiers);
    Pump();
    ASSERT_NE(Horizontal().ViewInfo(), nullptr);
    ASSERT_NE(Vertical().ViewInfo(), nullptr);
    // Kept as text because the UpdateRuler calls below may replace the view infos. It must be
    // taken before them, or the rebuilt rulers would be compared with themselves.
    const std::string horizontal = RulerContent(*Horizontal().ViewInfo());
    const std::string vertical = RulerContent(*Vertical().ViewInfo());
    EXPECT_TRUE(Horizontal().ViewInfo()->IsReady());
    EXPECT_EQ(HorizontalInfo().GetParagraph(), &CaretParagraph());
    // Forces a rebuild whether or not the key caused one. If an update after the key was missed,
    // the text taken above still describes the old state and the comparison shows it.
    Horizontal().UpdateRuler();
    Vertical().UpdateRuler();
    EXPECT_EQ(horizontal, RulerContent(*Horizontal().ViewInfo()));
    EXPECT_EQ(vertical, RulerContent(*Vertical().ViewInfo()));
  }
}

TEST_F(RulerControlsTest, TabStopDraggedWithTheMouseMovesInOneUndoStep) {
  CaretInTheStopsParagraph();
  const std::vector<TabHotZone*> tabs = TabZones();
  ASSERT_EQ(tabs.size(), 3U);
  // The stops as they stand before the drag, held by the test itself, to compare with after both
  // the drag and the undo.
  const std::unique_ptr<TabFormattingInfo> before = CaretParagraph().GetTabs();
  const QPoint from = PixelOf(Horizontal(), *tabs.front());
  DocumentHistory& history = control_.DocumentServer().GetDocumentModelOrNull()->History();
  const int32_t index = history.CurrentIndex();
  PressAndDrag(Horizontal(), from, from + QPoint(30, 0));
  Send(Horizontal(), QEvent::MouseButtonRelease, from + QPoint(30, 0), Qt::LeftButton,
       Qt::NoButton);
  Pump();
  // The drag made five moves but adds one entry, so a single undo takes all of it back.
  EXPECT_EQ(history.CurrentIndex(), index + 1);
  const std::unique_ptr<TabFormattingInfo> after = CaretParagraph().GetTabs();
  // Still three stops, with the second where it was: the drag moved the first one and neither left
  // a copy behind nor removed any.
  ASSERT_EQ(after->Count(), 3);
  EXPECT_GT(after->GetItem(0).position, before->GetItem(0).position);
  EXPECT_EQ(after->GetItem(1).position, before->GetItem(1).position);
  history.Undo();
  Pump();
  EXPECT_EQ(CaretParagraph().GetTabs()->GetItem(0).position, before->GetItem(0).position);
}

TEST_F(RulerControlsTest, EscapeInTheEditingControlEndsTheDragAndLeavesThePixels) {
  CaretInTheStopsParagraph();
  RulerHotZone* right = nullptr;
  for (const Ref<RulerHotZone>& zone : HorizontalInfo().HotZones())
    if (dynamic_cast<RightIndentHotZone*>(zone.Get()) != nullptr) right = zone.Get();
  ASSERT_NE(right, nullptr);
  const int32_t right_indent = CaretParagraph().RightIndent();
  const QPoint from = PixelOf(Horizontal(), *right);
  // The picture is of the whole control, not just the ruler, because the drag also draws a line
  // across the page that has to disappear again.
  const QImage before = control_.grab().toImage();
  const int32_t index =
      control_.DocumentServer().GetDocumentModelOrNull()->History().CurrentIndex();
  PressAndDrag(Horizontal(), from, from - QPoint(80, 0));
  Pump();
  // Without a drag under way Escape would have nothing to end, and the checks after it would hold
  // for no reason.
  ASSERT_NE(dynamic_cast<DragAndDropMouseHandlerState*>(Horizontal().MouseController().State()),
            nullptr);
  const QImage dragging = control_.grab().toImage();
  EXPECT_NE(dragging, before) << "the marker and the line across the page moved";
  // The key goes to the editing control while the ruler holds the drag, as it does for a user,
  // since the rulers never take the focus.
  QTest::keyClick(&control_, Qt::Key_Escape);
  Pump();
  EXPECT_NE(dynamic_cast<DefaultRulerMouseHandlerState*>(Horizontal().MouseController().State()),
            nullptr);
  // The user still has to let the button go after Escape. This late release must not carry out the
  // cancelled move, so the history index and the indent are read only after it.
  Send(Horizontal(), QEvent::MouseButtonRelease, from - QPoint(80, 0), Qt::LeftButton,
       Qt::NoButton);
  Pump();
  EXPECT_EQ(control_.DocumentServer().GetDocumentModelOrNull()->History().CurrentIndex(), index);
  EXPECT_EQ(CaretParagraph().RightIndent(), right_indent);
  EXPECT_EQ(control_.grab().toImage(), before);
}

TEST_F(RulerControlsTest, TheMiddleButtonAndTheWheelDoNotReachTheRuler) {
  CaretInTheStopsParagraph();
  const std::vector<TabHotZone*> tabs = TabZones();
  ASSERT_FALSE(tabs.empty());
  const QPoint at = PixelOf(Horizontal(), *tabs.front());
  Send(Horizontal(), QEvent::MouseButtonPress, at, Qt::MiddleButton, Qt::MiddleButton);
  EXPECT_NE(dynamic_cast<DefaultRulerMouseHandlerState*>(Horizontal().MouseController().State()),
            nullptr);
  Send(Horizontal(), QEvent::MouseButtonRelease, at, Qt::MiddleButton, Qt::NoButton);
  RichEditView& view = *control_.ViewHost().ActiveView();
  const int64_t top = view.PageViewInfoGenerator().TopInvisibleHeight();
  const float zoom = view.ZoomFactor();
  // Turned over the editing control, a plain wheel would scroll and one with Ctrl would zoom, so
  // both are tried. Qt offers a wheel event that a widget ignores to its parent, so this also
  // shows that nothing gets through that way.
  for (const Qt::KeyboardModifiers keys :
       {Qt::KeyboardModifiers{}, Qt::KeyboardModifiers{Qt::ControlModifier}}) {
    QWheelEvent wheel(QPointF(at), Horizontal().mapToGlobal(QPointF(at)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, keys, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&Vertical(), &wheel);
    QApplication::sendEvent(&Horizontal(), &wheel);
    Pump();
  }
  EXPECT_EQ(view.PageViewInfoGenerator().TopInvisibleHeight(), top);
  EXPECT_EQ(view.ZoomFactor(), zoom);
}

TEST_F(RulerControlsTest, WithoutALayoutTheRulerIsNotRebuiltAndTheMouseDoesNotReachIt) {
  CaretInTheStopsParagraph();
  const std::vector<TabHotZone*> tabs = TabZones();
  ASSERT_FALSE(tabs.empty());
  // Worked out now, while the zones of this document are there. After the load only the point is
  // used, not the zone pointers.
  const QPoint at = PixelOf(Horizontal(), *tabs.front());
  // A new document: until the control has laid it out and placed its pages, the caret has no
  // place and the ruler still holds the zones of the old one. Whether the pages are placed when
  // the load returns depends on the layout worker's pace; a load that has them shows nothing
  // here, so the document is loaded again until one is caught before.
  bool without_layout = false;
  // Each load may win or lose the race against the layout. The loop stops at the first one that
  // leaves the caret without a place, and after ten without luck the test is skipped, not failed.
  for (int attempt = 0; attempt < 10 && !without_layout; ++attempt) {
    control_.DocumentServer().LoadDocument(Utf8ToUtf16(
        (std::filesystem::path(QW_CORPUS_DIR) / "docx" / "python-docx-tab-stops.docx").string()));
    without_layout = !Horizontal().UpdateCaretPosition(DocumentLayoutDetailsLevel::Column);
  }
  if (!without_layout) GTEST_SKIP() << "every load was laid out before it returned";
  const RulerViewInfoBase* old_info = Horizontal().ViewInfo();
  // Asked to rebuild with no layout, the ruler must keep the view info it has. If a new one
  // appears and the caret has a place by now, the layout came in between and the case can no
  // longer be tested.
  Horizontal().UpdateRuler();
  if (Horizontal().ViewInfo() != old_info &&
      Horizontal().UpdateCaretPosition(DocumentLayoutDetailsLevel::Column))
    GTEST_SKIP() << "the layout arrived before the ruler was updated";
  EXPECT_EQ(Horizontal().ViewInfo(), old_info) << "no view info made without a layout";
  // Fetched after the loads, so that the index belongs to the history of the document now in the
  // control.
  DocumentModel& model = *control_.DocumentServer().GetDocumentModelOrNull();
  const int32_t index = model.History().CurrentIndex();
  PressAndDrag(Horizontal(), at, at + QPoint(30, 0));
  const bool dragging = dynamic_cast<DefaultRulerMouseHandlerState*>(
                            Horizontal().MouseController().State()) == nullptr;
  // The press pumps events: a layout that arrived meanwhile lets the drag begin rightly.
  if (dragging && Horizontal().UpdateCaretPosition(DocumentLayoutDetailsLevel::Column)) {
    // Ends the drag before skipping, so the control is not destroyed with the button still down.
    Send(Horizontal(), QEvent::MouseButtonRelease, at + QPoint(30, 0), Qt::LeftButton,
         Qt::NoButton);
    GTEST_SKIP() << "the layout arrived while the press was handled";
  }
  EXPECT_FALSE(dragging) << "no drag began on a zone of the old document";
  Send(Horizontal(), QEvent::MouseButtonRelease, at + QPoint(30, 0), Qt::LeftButton, Qt::NoButton);
  Pump();
  EXPECT_EQ(model.History().CurrentIndex(), index);
  // Once laid out, the same press begins a drag.
  ASSERT_TRUE(PumpUntil(
      [this] { return Horizontal().ViewInfo() != nullptr && Horizontal().ViewInfo()->IsReady(); }));
  // The load gave the control another document, so the caret has to be taken to the stops again
  // and the zones read anew.
  CaretInTheStopsParagraph();
  ASSERT_FALSE(TabZones().empty());
  Send(Horizontal(), QEvent::MouseButtonPress, PixelOf(Horizontal(), *TabZones().front()),
       Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(dynamic_cast<DefaultRulerMouseHandlerState*>(Horizontal().MouseController().State()),
            nullptr);
  Send(Horizontal(), QEvent::MouseButtonRelease, PixelOf(Horizontal(), *TabZones().front()),
       Qt::LeftButton, Qt::NoButton);
}

TEST_F(RulerControlsTest, ScrollingSidewaysMovesTheMarksButNotTheToggleOrItsBackground) {
  // Narrow enough for the page not to fit, which is what gives the horizontal scroll bar a range.
  control_.resize(360, 700);
  Pump();
  CaretInTheStopsParagraph();
  QScrollBar& bar = control_.ScrollBars().HorizontalWidget();
  ASSERT_TRUE(PumpUntil([&bar] { return bar.maximum() > 0; })) << "the page is wider than the view";
  // Begins from the left end, so that going to the maximum is sure to move the page whatever the
  // position was after the resize.
  bar.triggerAction(QAbstractSlider::SliderToMinimum);
  Pump();
  ASSERT_FALSE(TabZones().empty());
  const int tab_before = PixelOf(Horizontal(), *TabZones().front()).x();
  const QImage before = Horizontal().grab().toImage();
  bar.triggerAction(QAbstractSlider::SliderToMaximum);
  Pump();
  ASSERT_FALSE(TabZones().empty());
  const int tab_after = PixelOf(Horizontal(), *TabZones().front()).x();
  const QImage after = Horizontal().grab().toImage();
  EXPECT_LT(tab_after, tab_before) << "the marks move with the page";
  EXPECT_NE(after, before);
  const TabTypeToggleBackgroundHotZone* background = HorizontalInfo().TabTypeToggleBackground();
  ASSERT_NE(background, nullptr);
  const Rect& corner = background->Bounds();
  ASSERT_GT(corner.right, corner.left);
  int compared = 0;
  // The corner is cut to the image, so a bound outside it is never read. The right and bottom
  // edges are not part of it.
  for (int y = std::max(0, corner.top); y < std::min(corner.bottom, before.height()); ++y) {
    for (int x = std::max(0, corner.left); x < std::min(corner.right, before.width()); ++x) {
      // Being fatal, this stops at the first pixel that differs instead of reporting each one.
      ASSERT_EQ(after.pixel(x, y), before.pixel(x, y)) << x << "," << y;
      ++compared;
    }
  }
  // Without a minimum the loops could pass by comparing nothing, for instance if the corner lay
  // outside the image.
  EXPECT_GT(compared, 100) << "the corner lies on the ruler";
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

// While the caret's page has no page view info (scrolled away, say) a ruler shows its background
// only, and the horizontal one its tab type toggle in the corner.
TEST_F(RulerControlsTest, WithoutAPageViewInfoOnlyTheBackgroundAndTheToggleAreDrawn) {
  CaretInTheStopsParagraph();
  ASSERT_FALSE(TabZones().empty());
  CaretPosition& caret = control_.ViewHost().ActiveView()->CaretPosition();
  // Holds a reference of its own, so the page view info outlives its removal from the caret and
  // can be put back.
  const Ref<PageViewInfo> page(caret.GetPageViewInfo());
  ASSERT_NE(page.Get(), nullptr);
  const QImage horizontal_before = Horizontal().grab().toImage();
  // From here until it is put back no events are pumped, as an update of the caret could find the
  // page again. grab() paints at once and needs none.
  caret.SetPageViewInfo(nullptr);
  const QImage horizontal = Horizontal().grab().toImage();
  const QImage vertical = Vertical().grab().toImage();
  // Put back before the checks, because a fatal one leaves the test at once and would skip it.
  caret.SetPageViewInfo(page.Get());
  EXPECT_NE(horizontal, horizontal_before) << "the marks and areas are gone";
  const QRgb background = Horizontal().palette().color(QPalette::Window).rgb();
  const TabTypeToggleBackgroundHotZone* corner_zone = HorizontalInfo().TabTypeToggleBackground();
  ASSERT_NE(corner_zone, nullptr);
  const Rect& corner = corner_zone->Bounds();
  int in_corner = 0;
  for (int y = 0; y < horizontal.height(); ++y) {
    for (int x = 0; x < horizontal.width(); ++x) {
      const bool inside =
          x >= corner.left && x < corner.right && y >= corner.top && y < corner.bottom;
      if (!inside) {
        // Outside the corner every pixel must have the palette's window colour; inside it,
        // differing pixels are counted to show that the toggle is there.
        ASSERT_EQ(horizontal.pixel(x, y), background) << x << "," << y;
      } else if (horizontal.pixel(x, y) != background) {
        ++in_corner;
      }
    }
  }
  EXPECT_GT(in_corner, 0) << "the toggle is drawn";
  for (int y = 0; y < vertical.height(); ++y) {
    for (int x = 0; x < vertical.width(); ++x) {
      ASSERT_EQ(vertical.pixel(x, y), background) << x << "," << y;
    }
  }
}

// The vertical ruler paints its table-row zones; the page margin zones are grab areas it does
// not paint.
TEST_F(RulerControlsTest, TheVerticalRulerPaintsOnlyItsTableRowZones) {
  control_.DocumentServer().LoadDocument(Utf8ToUtf16(
      (std::filesystem::path(QW_CORPUS_DIR) / "docx" / "pandoc-golden-tables.docx").string()));
  ASSERT_TRUE(PumpUntil(
      [this] { return Vertical().ViewInfo() != nullptr && Vertical().ViewInfo()->IsReady(); }));
  // Reads the view info anew on each call, because moving the caret may replace it.
  auto row_zones = [this] {
    size_t count = 0;
    for (const Ref<RulerHotZone>& zone : Vertical().ViewInfo()->HotZones())
      if (dynamic_cast<VerticalTableHotZone*>(zone.Get()) != nullptr) ++count;
    return count;
  };
  QTest::keyClick(&control_, Qt::Key_Home, Qt::ControlModifier);
  // Goes down line by line, twenty at most, and pumps after each key so that the count is that of
  // the new caret position.
  for (int i = 0; i < 20 && row_zones() == 0; ++i) {
    QTest::keyClick(&control_, Qt::Key_Down);
    Pump();
  }
  ASSERT_GT(row_zones(), 0U) << "the caret reached a table with more than one row";
  // This is the ruler's live list, not a copy: what is removed here is missing from the next
  // painting, with no rebuild needed.
  RulerHotZoneList& zones = Vertical().ViewInfo()->HotZones();
  const bool has_margins = std::any_of(zones.begin(), zones.end(), [](const auto& zone) {
    return dynamic_cast<SectionTopResizerHotZone*>(zone.Get()) != nullptr;
  });
  // If there were no margin zones, removing them would change nothing and the first comparison
  // would prove nothing.
  ASSERT_TRUE(has_margins);
  const QImage all = Vertical().grab().toImage();
  // Without the margin zones the ruler looks the same...
  std::erase_if(zones, [](const Ref<RulerHotZone>& zone) {
    // Everything but the row zones goes, the margin zones among it, so the picture stays equal
    // only if none of these was painted.
    return dynamic_cast<VerticalTableHotZone*>(zone.Get()) == nullptr;
  });
  EXPECT_EQ(Vertical().grab().toImage(), all);
  // ...and without the row zones it does not.
  zones.clear();
  // The counterpart to the check above: it shows that the row zones are painted and that grab()
  // does follow the list. No events are pumped since the first picture, as a rebuild would fill
  // the list again.
  EXPECT_NE(Vertical().grab().toImage(), all);
}

}  // namespace
}  // namespace qw
