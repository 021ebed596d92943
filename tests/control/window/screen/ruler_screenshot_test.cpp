// The published control with both rulers on a real X display (run under xvfb-run): the horizontal
// ruler stands along the top of the client area and the vertical one along its left, each drawn
// (band, tick marks, numbers) and the view beside them. The grab goes to the test's output folder.
#include <gtest/gtest.h>
#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

#include "base/utf.h"
#include "control/ruler/column_hot_zones.h"
#include "control/ruler/horizontal_ruler_view_info.h"
#include "control/ruler/paragraph_hot_zones.h"
#include "control/ruler/ruler_mouse_controller.h"
#include "control/ruler/ruler_view_info.h"
#include "control/window/rich_edit_control.h"
#include "control/window/ruler_controls.h"
#include "control/window/screen/screen_support.h"
#include "formats/startup/document_engine_startup.h"
#include "layout/boxes/document_layout.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/formatting/section_properties.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "view/core/caret_position.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/rich_edit_view.h"

namespace qw {
namespace {

using testing::Grab;
using testing::OutputFolder;
using testing::PumpUntilShown;
using testing::Settle;

// InkIn fills this for one ruler strip. Colours are counted by exact pixel value, so each blended
// shade at the edge of a digit counts as a colour of its own.
struct StripInk {
  int dark = 0;     // pixels of the numbers and tick marks
  int colours = 0;  // distinct colours: background, band, active area, ink
};

// QRect's right() and bottom() are the last pixels inside, so both loops include them: a strip at
// left 0 and 20 wide visits x 0 to 19. The strip has to lie within the image, since QImage::pixel
// gives no meaningful value outside it. An empty strip returns zeros.
StripInk InkIn(const QImage& image, const QRect& strip) {
  StripInk ink;
  std::set<QRgb> colours;
  for (int y = strip.top(); y <= strip.bottom(); ++y) {
    for (int x = strip.left(); x <= strip.right(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      colours.insert(pixel);
      // qGray runs from 0 for black to 255 for white, so a mid grey of 128 is not counted as ink.
      if (qGray(pixel) < 100) ++ink.dark;
    }
  }
  ink.colours = static_cast<int>(colours.size());
  return ink;
}

TEST(RulersOnScreen, BothRulersAreDrawnBesideTheView) {
  InitializeDocumentEngine();
  const std::unique_ptr<RichEditControl> owned_control = RichEditControl::Create();
  RichEditControl& control = *owned_control;
  control.resize(900, 700);
  control.DocumentServer().LoadDocument(Utf8ToUtf16(
      (std::filesystem::path(QW_CORPUS_DIR) / "docx" / "python-docx-tab-stops.docx").string()));
  control.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
  // An exposed window says nothing about the layout, which goes on in the event loop: the active
  // view may still be null or have no pages.
  ASSERT_TRUE(PumpUntilShown([&control] {
    RichEditView* view = control.ViewHost().ActiveView();
    return view != nullptr && view->PageViewInfos().Count() > 0;
  }));
  HorizontalRulerControl* horizontal = control.GetHorizontalRuler();
  VerticalRulerControl* vertical = control.GetVerticalRuler();
  ASSERT_NE(horizontal, nullptr);
  ASSERT_NE(vertical, nullptr);
  ASSERT_TRUE(PumpUntilShown([&] {
    return horizontal->ViewInfo() != nullptr && horizontal->ViewInfo()->IsReady() &&
           vertical->ViewInfo() != nullptr && vertical->ViewInfo()->IsReady();
  })) << "the rulers get a view info once the caret has a place";
  // The view infos are ready before the rulers have necessarily been painted from them, so the
  // pending paints get their time before the grab.
  Settle();

  // The rulers' geometry is used below directly as coordinates in this picture, so one widget
  // pixel has to be one picture pixel.
  const QImage shot = Grab(control);
  shot.save(QString::fromStdString((OutputFolder() / "control_rulers.png").string()));
  ASSERT_TRUE(horizontal->isVisible());
  ASSERT_TRUE(vertical->isVisible());

  // The horizontal ruler spans the top, the vertical one the left, from the same corner.
  const QRect top = horizontal->geometry();
  const QRect left = vertical->geometry();
  EXPECT_EQ(top.topLeft(), left.topLeft());
  EXPECT_GT(top.width(), 800);
  EXPECT_GT(left.height(), 600);
  // Numbers in 7 pt with 14 pixels around them.
  EXPECT_GE(top.height(), 20);
  EXPECT_LE(top.height(), 40);
  // Both rulers start at the same corner, so equal thickness makes their overlap a square. The
  // strips cut out below rely on it and skip top.height() pixels in both directions.
  EXPECT_EQ(left.width(), top.height());
  // The view lies below and right of the rulers.
  const Rect view = control.GetViewBoundsInLayoutUnits();
  const Rect view_pixels =
      control.DocumentServer().GetDocumentModelOrNull()->LayoutUnitConverter().LayoutUnitsToPixels(
          view, control.DocumentServer().DpiX(), control.DocumentServer().DpiY());
  // QRect::bottom() is the last row inside the ruler: with top 0 and height 25 it is 24, and a
  // view that starts at 25 passes.
  EXPECT_GE(view_pixels.top, top.bottom());
  EXPECT_GE(view_pixels.left, left.right());

  // Past the corner square, each strip shows the band, the active area and ink.
  const QRect top_strip(top.left() + top.height(), top.top(), top.width() - top.height(),
                        top.height());
  // With a thickness of 25 and a height of 700, this strip starts at 25 and is 675 high, so
  // nothing drawn in the corner counts for either ruler.
  const QRect left_strip(left.left(), left.top() + top.height(), left.width(),
                         left.height() - top.height());
  const StripInk top_ink = InkIn(shot, top_strip);
  const StripInk left_ink = InkIn(shot, left_strip);
  EXPECT_GT(top_ink.dark, 100) << "numbers and ticks on the horizontal ruler";
  // A strip filled with one flat colour would give 1, and a band with ink but no separate active
  // area could give 2.
  EXPECT_GE(top_ink.colours, 3);
  EXPECT_GT(left_ink.dark, 100) << "numbers and ticks on the vertical ruler";
  EXPECT_GE(left_ink.colours, 3);
}

TEST(RulersOnScreen, RightClickOpensNoMenuAndClickKeepsTheFocus) {
  InitializeDocumentEngine();
  const std::unique_ptr<RichEditControl> owned_control = RichEditControl::Create();
  RichEditControl& control = *owned_control;
  control.resize(900, 700);
  control.show();
  control.activateWindow();
  control.setFocus();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
  Settle();
  HorizontalRulerControl* horizontal = control.GetHorizontalRuler();
  ASSERT_NE(horizontal, nullptr);
  // Focus arrives through the event loop. Without this wait, the last check could not tell a focus
  // taken by the click from one that had never come.
  ASSERT_TRUE(PumpUntilShown([&control] { return control.hasFocus(); }));
  // QTest hands the event to the ruler widget itself, in the ruler's own coordinates, and leaves
  // the display's pointer where it is.
  QTest::mouseClick(horizontal, Qt::LeftButton, {}, QPoint(200, 10));
  QTest::mouseClick(horizontal, Qt::RightButton, {}, QPoint(200, 10));
  Settle();
  EXPECT_TRUE(control.hasFocus());
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// ---- Where the markers stand on a real display

// A control with both rulers over a corpus document, shown and laid out.
class RulerMarkersOnScreen : public ::testing::Test {
 protected:
  // GoogleTest runs this once before it constructs the first fixture, so the engine is up when the
  // member initialiser below creates the control.
  static void SetUpTestSuite() { InitializeDocumentEngine(); }
  void Load(const char* name) {
    // The height matters to the drag test, which reads rows 400 to 699 of the control's picture.
    control_.resize(1000, 760);
    control_.DocumentServer().LoadDocument(
        Utf8ToUtf16((std::filesystem::path(QW_CORPUS_DIR) / "docx" / name).string()));
    control_.show();
    control_.activateWindow();
    control_.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control_));
    ASSERT_TRUE(PumpUntilShown([this] { return Ready(); }));
    Settle();
  }
  bool Ready() {
    const RulerViewInfoBase* info = Horizontal().ViewInfo();
    // The null checks come first because PumpUntilShown calls this repeatedly while the view infos
    // may not exist yet.
    return info != nullptr && info->IsReady() && Vertical().ViewInfo() != nullptr &&
           Vertical().ViewInfo()->IsReady();
  }
  // The caret at a paragraph's start; the rulers follow at the control's next update.
  void CaretAt(int32_t paragraph_index) {
    DocumentModel& model = *control_.DocumentServer().GetDocumentModelOrNull();
    const int32_t position = model.MainPieceTable()->Paragraphs()[paragraph_index]->LogPosition();
    Selection& selection = *model.Selections().Full();
    // Between SetStart and SetEnd the selection would reach from the new start to the old end; the
    // update bracket makes the two one change. Equal ends leave an empty selection, which is the
    // caret.
    selection.BeginUpdate();
    selection.SetStart(position);
    selection.SetEnd(position);
    selection.EndUpdate();
    Settle();
    // Ready() alone would already hold with the view info of the previous caret place, so the wait
    // also asks for the new paragraph's index.
    ASSERT_TRUE(PumpUntilShown(
        [&] { return Ready() && Horizontal().GetParagraphIndex() == paragraph_index; }));
    Settle();
  }
  HorizontalRulerControl& Horizontal() { return *control_.GetHorizontalRuler(); }
  VerticalRulerControl& Vertical() { return *control_.GetVerticalRuler(); }
  HorizontalRulerViewInfo& Info() {
    // The cast and the dereference are unchecked, so this may be called only once Ready() has
    // held.
    return static_cast<HorizontalRulerViewInfo&>(*Horizontal().ViewInfo());
  }
  // The control's pixel x of a ruler x: the ruler's own pixels whose ruler point reaches it.
  int ControlPixelX(int32_t ruler_x) {
    HorizontalRulerControl& ruler = Horizontal();
    // Inverts ToRulerPoint by searching from the left, which needs ruler points that grow with the
    // pixel. If pixels 0, 1 and 2 map to 0, 15 and 30, a ruler x of 20 gives pixel 2. Adding
    // ruler.x() turns it into the control's coordinate.
    for (int i = 0; i < ruler.width(); ++i) {
      if (ruler.ToRulerPoint({i, 0}).x >= ruler_x) return ruler.x() + i;
    }
    // The x lies beyond the ruler's last pixel.
    return -1;
  }
  int ZonePixelX(const RulerHotZone& zone) {
    return ControlPixelX((zone.Bounds().left + zone.Bounds().right) / 2);
  }
  // The control's pixel x of a layout x on the caret's page.
  int LayoutPixelX(int32_t layout_x) {
    RichEditView& view = *control_.ViewHost().ActiveView();
    const PageViewInfo& page = *view.CaretPosition().GetPageViewInfo();
    // Only the x of the result is used; the page's top merely completes the point.
    const Point physical = view.CreatePhysicalPoint(page, {layout_x, page.ClientBounds().top});
    const Rect bounds = control_.GetViewBoundsInLayoutUnits();
    // The physical x counts from the view's left edge, so the view's own offset is added before
    // the conversion. This path goes through the page and not through the ruler's points, which is
    // what makes comparing it with ControlPixelX a real check.
    return Horizontal().LayoutUnitsToPixelsX(bounds.left + physical.x);
  }
  void Save(const char* name) {
    Grab(control_).save(QString::fromStdString((OutputFolder() / name).string()));
  }
  const ColumnCollection& CaretColumns() {
    const PageViewInfo& page = *control_.ViewHost().ActiveView()->CaretPosition().GetPageViewInfo();
    // Takes the first area of the caret's page, whichever area the caret itself is in.
    return page.GetPage()->Areas().GetItem(0)->Columns();
  }
  Rect FirstColumnBounds() { return CaretColumns().GetItem(0)->Bounds(); }
  template <class T>
  std::vector<T*> Zones() {
    // The collected pointers are borrowed from the ruler's view info and are good only as long as
    // its hot zones live.
    std::vector<T*> zones;
    for (const Ref<RulerHotZone>& zone : Info().HotZones()) {
      const RulerHotZone& item = *zone;
      // Comparing typeid matches the exact class, where dynamic_cast would also accept derived
      // zones. Disabled zones are left out.
      if (typeid(item) == typeid(T) && zone->Enabled())
        zones.push_back(static_cast<T*>(zone.Get()));
    }
    return zones;
  }

  // Declared before the reference below, because members are initialised in declaration order and
  // the reference is bound to this object.
  std::unique_ptr<RichEditControl> owned_control_ = RichEditControl::Create();
  RichEditControl& control_ = *owned_control_;
};

TEST_F(RulerMarkersOnScreen, TableBorderMarkersStandAtTheCellBorders) {
  Load("pandoc-golden-tables.docx");
  DocumentModel& model = *control_.DocumentServer().GetDocumentModelOrNull();
  const Table& table = *TablesOf(*model.MainPieceTable()).GetTable(0);
  CaretAt(table.Rows().GetItem(0)->GetCell(0)->StartParagraphIndex());
  // The position has to be brought up to date down to the cell level before TableCell() is read
  // from it.
  ASSERT_TRUE(control_.ViewHost().ActiveView()->CaretPosition().Update(
      DocumentLayoutDetailsLevel::TableCell));
  const TableCellViewInfo* cell =
      control_.ViewHost().ActiveView()->CaretPosition().LayoutPosition().TableCell();
  ASSERT_NE(cell, nullptr);
  std::vector<int> borders;
  for (const Ref<TableCellViewInfo>& each : cell->GetTableViewInfo().Rows().GetItem(0)->Cells()) {
    // Neighbouring cells may add the same border twice, which does no harm to a search for the
    // nearest one.
    borders.push_back(LayoutPixelX(each->Left()));
    borders.push_back(LayoutPixelX(each->Left() + each->Width()));
  }
  std::vector<int> markers;
  for (auto* zone : Zones<TableLeftBorderHotZone>()) markers.push_back(ZonePixelX(*zone));
  for (auto* zone : Zones<TableHotZone>()) markers.push_back(ZonePixelX(*zone));
  Save("ruler_table_borders.png");
  // The loop below would pass with no markers at all, so their number is checked first.
  ASSERT_GE(markers.size(), 2U);
  for (const int marker : markers) {
    // The start value, 1048576, exceeds any distance on the screen. With borders at 100 and 250, a
    // marker at 251 gets 151, then 1, and passes.
    int nearest = 1 << 20;
    for (const int border : borders) nearest = std::min(nearest, std::abs(border - marker));
    EXPECT_LE(nearest, 1) << "marker at " << marker;
  }
}

TEST_F(RulerMarkersOnScreen, TwoColumnsShowTwoActiveAreasOverTheColumns) {
  Load("pandoc-lists_restarting.docx");
  Save("ruler_two_columns.png");
  const RectFList& areas = Info().ActiveAreaCollection();
  ASSERT_EQ(areas.size(), 2U);
  RichEditView& view = *control_.ViewHost().ActiveView();
  ASSERT_TRUE(view.CaretPosition().Update(DocumentLayoutDetailsLevel::Column));
  // The short text fills only the first column's box: the second lies one gap to its right.
  const Rect first = FirstColumnBounds();
  const DocumentModel& model = *control_.DocumentServer().GetDocumentModelOrNull();
  const SectionColumns& section_columns = model.Sections().GetItem(0)->Columns();
  // The second column is computed from the first one's width, which holds only for columns of
  // equal width.
  ASSERT_TRUE(section_columns.EqualWidthColumns());
  const int32_t space =
      model.ToDocumentLayoutUnitConverter().ToLayoutUnits(section_columns.Space());
  // With a first column from 100 to 400 and a gap of 50, the second runs from 450 to 750.
  const Rect second{first.right + space, first.top, first.right + space + first.Width(),
                    first.bottom};
  int i = 0;
  for (const Rect& column : {first, second}) {
    EXPECT_NEAR(ControlPixelX(static_cast<int32_t>(areas[i].x)), LayoutPixelX(column.left), 1) << i;
    EXPECT_NEAR(ControlPixelX(static_cast<int32_t>(areas[i].x + areas[i].width)),
                LayoutPixelX(column.right), 1)
        << i;
    ++i;
  }
}

TEST_F(RulerMarkersOnScreen, TabStopsStandAtTheirPlacesAndDefaultMarksFollowTheLast) {
  Load("python-docx-tab-stops.docx");
  CaretAt(1);
  const std::vector<TabHotZone*> tabs = [&] {
    std::vector<TabHotZone*> all;
    // The dynamic_cast takes in classes derived from TabHotZone too, which Zones would leave out
    // by its exact match.
    for (const Ref<RulerHotZone>& zone : Info().HotZones())
      if (auto* tab = dynamic_cast<TabHotZone*>(zone.Get())) all.push_back(tab);
    return all;
  }();
  Save("ruler_tab_stops.png");
  ASSERT_EQ(tabs.size(), 3U);
  const auto& converter =
      control_.DocumentServer().GetDocumentModelOrNull()->ToDocumentLayoutUnitConverter();
  const int32_t column_left = FirstColumnBounds().left;
  std::vector<int> at;
  for (const TabHotZone* tab : tabs) {
    at.push_back(ControlPixelX(Info().GetRulerLayoutPosition(tab->TabInfo().position)));
  }
  // Sorted, so that the comparison does not depend on the order of the hot zones.
  std::sort(at.begin(), at.end());
  for (size_t i = 0; i < 3; ++i) {
    // The stops are expected at 1440, 2880 and 4320 document units from the column's left edge.
    const int32_t stop = converter.ToLayoutUnits(1440 * static_cast<int32_t>(i + 1));
    EXPECT_NEAR(at[i], LayoutPixelX(column_left + stop), 1) << i;
  }
  const int last = at.back();
  for (const Rect& mark : Info().DefaultTabsCollection()) {
    EXPECT_GT(ControlPixelX(mark.left), last) << "default marks only after the last stop";
  }
}

TEST_F(RulerMarkersOnScreen, TabStopDraggedOnScreenLeavesAGhostAndALineThenMoves) {
  Load("python-docx-tab-stops.docx");
  CaretAt(1);
  TabHotZone* first = nullptr;
  for (const Ref<RulerHotZone>& zone : Info().HotZones())
    if (auto* tab = dynamic_cast<TabHotZone*>(zone.Get());
        tab && (!first || tab->Bounds().left < first->Bounds().left))
      first = tab;
  ASSERT_NE(first, nullptr);
  HorizontalRulerControl& ruler = Horizontal();
  // Mouse events take the ruler's own coordinates, so its offset in the control is taken off
  // again.
  const int from_x = ZonePixelX(*first) - ruler.x();
  const QPoint from(from_x,
                    ruler.LayoutUnitsToPixelsY((first->Bounds().top + first->Bounds().bottom) / 2));
  const QPoint to = from + QPoint(48, 0);
  QTest::mousePress(&ruler, Qt::LeftButton, {}, from);
  // Six moves of 8 pixels each, the last one ending at `to`, with the button still held.
  for (int i = 1; i <= 6; ++i) QTest::mouseMove(&ruler, from + (to - from) * i / 6);
  Settle();
  // Grabbed before the release, while the drag state is still the current one.
  const QImage shot = Grab(control_);
  shot.save(QString::fromStdString((OutputFolder() / "ruler_tab_drag.png").string()));
  auto* drag = dynamic_cast<DragAndDropMouseHandlerState*>(ruler.MouseController().State());
  ASSERT_NE(drag, nullptr);
  // The line across the page stands where the marker is: the one column of dark pixels all the
  // way down an empty stretch of the page.
  const int marker = ControlPixelX(drag->CurrentPoint().x);
  std::vector<int> line;
  const Rect column = FirstColumnBounds();
  for (int x = LayoutPixelX(column.left); x < LayoutPixelX(column.right); ++x) {
    bool dark = true;
    // A column counts only if all 300 rows are dark, and the scan stops at its first light pixel.
    // A letter's stem covers a few rows and drops out.
    for (int y = 400; y < 700 && dark; ++y) dark = qGray(shot.pixel(x, y)) < 128;
    if (dark) line.push_back(x);
  }
  ASSERT_FALSE(line.empty()) << "a line across the page";
  EXPECT_LE(std::abs(line.front() - marker), 1) << line.front() << " " << marker;
  int ghosts = 0;
  // The ghost is the zone that is not enabled, so exactly one such zone may exist during the drag.
  for (const Ref<RulerHotZone>& zone : Info().HotZones()) ghosts += zone->Enabled() ? 0 : 1;
  EXPECT_EQ(ghosts, 1);
  // The release ends the drag state, so `drag` is not used from here on.
  QTest::mouseRelease(&ruler, Qt::LeftButton, {}, to);
  Settle();
  Save("ruler_tab_dropped.png");
  EXPECT_NE(dynamic_cast<DefaultRulerMouseHandlerState*>(ruler.MouseController().State()), nullptr);
}

}  // namespace
}  // namespace qw
