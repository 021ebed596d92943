// A seeded random walk of mouse gestures on a loaded document with a table and a floating object:
// clicks, double clicks, drag selections, object drags, resizes and turns, table border drags and
// selections from a table's column and row bars. After every
// gesture that changed the document, undo must give back the document before it exactly and redo
// the one after it, and no gesture may leave more than one undo step.
#include <gtest/gtest.h>
#include <memory>

#include <QApplication>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include "model/formatting/shape_properties.h"

#include "base/utf.h"
#include "control/input/object_hot_zones.h"
#include "control/input/rich_edit_mouse_controller.h"
#include "control/server/inner_rich_edit_control.h"
#include "control/window/rich_edit_control.h"
#include "formats/startup/document_engine_startup.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/boxes/selection_layout_items.h"
#include "layout/hittest/box_hit_test_calculator.h"
#include "layout/tables/table_cell_vertical_anchor.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/floating_object_properties.h"
#include "model/story/selection.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "qt_application_environment.h"
#include "shown_control.h"
#include "support/walk_environment.h"
#include "view/core/background_formatter.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/rich_edit_view.h"
#include "view/selection/selection_layout.h"

namespace qw {
namespace {

const std::filesystem::path kTables =
    std::filesystem::path(QW_CORPUS_DIR) / "docx" / "pandoc-golden-tables.docx";

using testing::Pump;
using testing::PumpUntil;

class ControlMouseWalkTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeDocumentEngine(); }

  void SetUp() override { Open(); }

  // The corpus document with the object added, as a walk starts on it.
  void Open() {
    control_.resize(900, 700);
    control_.DocumentServer().LoadDocument(Utf8ToUtf16(kTables.string()));
    ASSERT_TRUE(testing::ShowUntilAPageShows(control_, false));
    // A series of clicks runs from a press until the walk ends it, however long the layout
    // between two presses takes, so that a double click on a loaded machine is one as on an idle
    // one and a seed walks the same wherever it runs.
    Mouse().ReplaceClickTimer(
        [](int32_t, std::function<void()>) { return std::make_unique<IdleInputTimer>(); });
    // A picture-sized object in front of the first paragraph's text, put in as the control's
    // own edits are: inside one update of the model.
    DocumentModelUpdateScope update(Model());
    anchor_ = InsertFloatingObjectAnchor(Story(), 1);
    FloatingObjectProperties& properties = anchor_->FloatingObjectProperties();
    properties.SetActualSize({1800, 1000});
    properties.SetHorizontalPositionType(RichEditShapeRelativeHorizontalPosition::Column);
    properties.SetVerticalPositionType(RichEditShapeRelativeVerticalPosition::Paragraph);
    properties.SetOffset({1000, 200});
    properties.SetTextWrapType(DrawingObjectTextWrapType::None);
  }

  DocumentModel& Model() { return *control_.DocumentServer().GetDocumentModelOrNull(); }
  PieceTable& Story() { return *Model().MainPieceTable(); }
  RichEditView& View() { return *control_.ViewHost().ActiveView(); }
  RichEditMouseController& Mouse() {
    return static_cast<RichEditMouseController&>(control_.GetInnerControl()->MouseController());
  }
  void Settle() {
    Pump();
    ASSERT_TRUE(PumpUntil([this] { return View().Formatter()->PrimaryLayoutComplete(); }));
    Pump();
  }
  std::u16string Document() { return control_.GetInnerControl()->RtfText(); }
  void Scroll(int32_t log_position) {
    Selection& selection = *Model().Selections().Full();
    selection.BeginUpdate();
    selection.SetStart(log_position);
    selection.SetEnd(log_position);
    selection.EndUpdate();
    Pump();
    View().EnsureCaretVisible(true);
    Settle();
  }

  // ---- The gestures, in window pixels. Each press starts a new series of clicks.
  void Press(QPoint p, ShiftState shift = {}) {
    Mouse().ClickTimer().Stop();
    Mouse().MouseDown(MouseButton::Left, shift, p.x(), p.y());
  }
  void Move(QPoint p, ShiftState shift = {}) {
    shift.Include(ShiftStateItem::Left);
    Mouse().MouseMove(shift, p.x(), p.y());
  }
  void Release(QPoint p, ShiftState shift = {}) {
    Mouse().MouseUp(MouseButton::Left, shift, p.x(), p.y());
    Settle();
  }
  void Drag(QPoint from, QPoint to, ShiftState shift = {}) {
    Press(from);
    Move(from + QPoint(to.x() > from.x() ? 8 : -8, to.y() > from.y() ? 8 : -8), shift);
    Move(to, shift);
    Release(to, shift);
  }
  QPoint Pixel(const PageViewInfo& page, Point logical) {
    const Rect pixels = control_.GetPixelPhysicalBounds(
        &page, {logical.x, logical.y, logical.x + 1, logical.y + 1});
    return {pixels.left, pixels.top};
  }

  // The object's box and its page, scrolled into view; nothing when it is not laid out.
  std::optional<std::pair<FloatingObjectBox*, const PageViewInfo*>> Object() {
    Scroll(Story().GetRunLogPosition(anchor_));
    return ShownObject();
  }
  // The layout is read while the formatter holds still.
  struct Still {
    explicit Still(RichEditView& view) : view(view) { view.SuspendFormatting(); }
    ~Still() { view.ResumeFormatting(); }
    RichEditView& view;
  };
  std::optional<std::pair<FloatingObjectBox*, const PageViewInfo*>> ShownObject() {
    const Still still(View());
    for (int32_t i = 0; i < View().PageViewInfos().Count(); ++i) {
      const PageViewInfo& page = *View().PageViewInfos().GetItem(i);
      std::unique_ptr<FloatingObjectBoxList> list =
          page.GetPage()->GetSortedNonBackgroundFloatingObjects();
      for (int32_t k = 0; list != nullptr && k < list->Count(); ++k) {
        FloatingObjectBox* box = list->GetItem(k);
        if (box->GetRun(Story()) == anchor_) return std::make_pair(box, &page);
      }
    }
    return std::nullopt;
  }
  // Selects the object by a click on it; its handles' centres by kind.
  bool SelectObject(const PageViewInfo*& page, Rect& bounds) {
    auto object = Object();
    if (!object) return false;
    page = object->second;
    bounds = object->first->ActualSizeBounds();
    const Rect b = object->first->Bounds();
    const QPoint centre = Pixel(*page, {(b.left + b.right) / 2, (b.top + b.bottom) / 2});
    Press(centre);
    Release(centre);
    // The click may have laid the pages out anew (a small object's handles cover its middle).
    object = ShownObject();
    if (!object) return false;
    page = object->second;
    bounds = object->first->ActualSizeBounds();
    const Selection& selection = *Model().Selections().Full();
    return selection.NormalizedStart() == Story().GetRunLogPosition(anchor_) &&
           selection.Length() == 1;
  }
  // The handle's centre where it shows: turned with the object about the object's centre.
  std::optional<Point> HandleCentre(RectangularObjectHotZoneKind kind, const Rect& bounds) {
    const std::optional<Point> p = HandleCentreUnturned(kind);
    if (!p) return std::nullopt;
    const double radians = anchor_->Shape().Rotation() / 60000.0 * std::numbers::pi / 180.0;
    const double cx = bounds.left + bounds.Width() / 2.0;
    const double cy = bounds.top + bounds.Height() / 2.0;
    const double dx = p->x - cx;
    const double dy = p->y - cy;
    return Point{
        static_cast<int32_t>(std::lround(cx + dx * std::cos(radians) - dy * std::sin(radians))),
        static_cast<int32_t>(std::lround(cy + dx * std::sin(radians) + dy * std::cos(radians)))};
  }
  std::optional<Point> HandleCentreUnturned(RectangularObjectHotZoneKind kind) {
    const Still still(View());
    auto* layout = dynamic_cast<SelectionLayout*>(&View().SelectionLayout());
    if (layout == nullptr) return std::nullopt;
    layout->Update();
    if (layout->LastDocumentSelectionLayout() == nullptr) return std::nullopt;
    for (const auto& zone : layout->LastDocumentSelectionLayout()->HotZones()) {
      if (HotZoneKindOf(*zone) != kind) continue;
      const Rect& r = zone->Bounds();
      return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    return std::nullopt;
  }

  // The first table row's bottom border and its first cell's right border, at the row's middle;
  // the first column's selection bar just inside the row's top, the row's left of the table.
  struct Borders {
    const PageViewInfo* page = nullptr;
    Point row;
    Point column;
    Point column_bar;
    Point row_bar;
  };
  std::optional<Borders> TableBorders() {
    const Table& table = *FindStoryTables(Story())->Tables().First();
    Scroll(
        Story().Paragraphs()[table.FirstRow()->FirstCell()->StartParagraphIndex()]->LogPosition());
    const Rect caret = control_.Carets().Main().Bounds();
    const Point physical = Mouse().ConvertPoint({caret.left + 1, (caret.top + caret.bottom) / 2});
    std::unique_ptr<BoxHitTestResult> hit =
        View().CalculateHitTest(physical, DocumentLayoutDetailsLevel::Character);
    const Still still(View());
    if (hit == nullptr || hit->TableRow() == nullptr) return std::nullopt;
    TableRowViewInfoBase& row = *hit->TableRow();
    TableViewInfo& info = row.GetTableViewInfo();
    if (row.TopAnchor() == nullptr || row.BottomAnchor() == nullptr) return std::nullopt;
    Borders borders;
    borders.page = View().LookupPageViewInfoByPage(*hit->GetPageValue());
    const int32_t top = row.TopAnchor()->VerticalPosition();
    const int32_t bottom = row.BottomAnchor()->VerticalPosition();
    const int32_t left = info.GetAlignedPosition(0);
    const int32_t right = info.GetAlignedPosition(1);
    borders.row = {(left + right) / 2, bottom + 1};
    borders.column = {right - 1, (top + bottom) / 2};
    borders.column_bar = {(left + right) / 2, top + 1};
    borders.row_bar = {left - 10, (top + bottom) / 2};
    if (borders.page == nullptr) return std::nullopt;
    return borders;
  }

  // `gestures` gestures from the seed, each undone and redone; with `trace` each is printed.
  void Walk(uint32_t seed, uint32_t gestures, bool trace = false);

  std::unique_ptr<RichEditControl> owned_control_ = RichEditControl::Create();
  RichEditControl& control_ = *owned_control_;
  FloatingObjectAnchorRun* anchor_ = nullptr;
};

TEST_F(ControlMouseWalkTest, EveryGestureIsUndoneAndRedoneExactly) {
  // QW_RANDOM_FIRST_SEED (or WALK_SEED), QW_RANDOM_SEEDS and QW_RANDOM_STEPS walk others or longer;
  // QW_RANDOM_TRACE=1 prints every gesture.
  const testing::WalkRange range =
      testing::WalkFromEnvironment(testing::WalkSetting("WALK_SEED", 4242), 1, 40);
  for (const uint32_t seed : range.Seeds()) {
    if (seed != range.first) {
      ASSERT_NO_FATAL_FAILURE(Open());
    }
    ASSERT_NO_FATAL_FAILURE(Walk(seed, range.steps, range.trace != 0));
  }
}

// A double click is two presses in place within one series of clicks; under load the layout
// after the first release took longer than the platform's double-click time, and the second
// press began a new series, a single click that changes nothing, so that a walk on a loaded
// machine changed the document less often than the same seed on an idle one.
TEST_F(ControlMouseWalkTest, ADoubleClickIsOneHoweverLongTheLayoutAfterItsFirstPressTakes) {
  const auto& paragraph = *Story().Paragraphs()[2];
  ASSERT_GT(paragraph.Length(), 4);
  Scroll(paragraph.LogPosition() + 2);
  const Rect caret = control_.Carets().Main().Bounds();
  const QPoint word{caret.left + 1, (caret.top + caret.bottom) / 2};
  Press(word);
  Release(word);
  // Longer than the platform's double-click time, with the event loop running meanwhile.
  QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 200);
  Mouse().MouseDown(MouseButton::Left, {}, word.x(), word.y());
  Release(word);
  const Selection& selection = *Model().Selections().Full();
  EXPECT_GT(selection.Length(), 1) << "the double click selects the word";
  EXPECT_LE(selection.NormalizedStart(), paragraph.LogPosition() + 2);
}

// Seeds past the default one that once found faults: 5, 21, 27 and 35 undid a handle, table
// border or row-bar drag after the layout had first read the table style's cell formatting, which
// made it, and the style was then written with nil cell borders it does not set.
TEST_F(ControlMouseWalkTest, SeedsThatFoundFaultsPass) {
  bool first = true;
  for (const uint32_t seed : {5u, 21u, 27u, 35u}) {
    if (!first) {
      ASSERT_NO_FATAL_FAILURE(Open());
    }
    first = false;
    ASSERT_NO_FATAL_FAILURE(Walk(seed, 40));
  }
}

// Seed 830012 stretched the object, aspect kept, to 38,852 pixels by 22 and then dragged it: the
// drag's shadow picture was asked at the object's size, past the largest picture there may be.
TEST_F(ControlMouseWalkTest, AnObjectWiderThanAPictureMayBeStillDrags) {
  Settle();
  const PageViewInfo* page = nullptr;
  Rect bounds;
  ASSERT_TRUE(SelectObject(page, bounds));
  {
    DocumentModelUpdateScope update(Model());
    anchor_->FloatingObjectProperties().SetActualSize({600000, 400});
  }
  Settle();
  const auto object = ShownObject();
  ASSERT_TRUE(object);
  const Rect shown = object->first->ActualSizeBounds();
  const QPoint from =
      Pixel(*object->second, {shown.left + shown.Height(), (shown.top + shown.bottom) / 2});
  const std::u16string before = Document();
  Drag(from, from + QPoint(40, 30));
  EXPECT_NE(before, Document());
}

void ControlMouseWalkTest::Walk(uint32_t seed, uint32_t gestures, bool trace) {
  Settle();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  auto between = [&random](int32_t low, int32_t high) {
    return std::uniform_int_distribution<int32_t>(low, high)(random);
  };
  using Kind = RectangularObjectHotZoneKind;
  int32_t changes = 0;
  // Gestures that found what they drag (the object selected, its handle, a border or a bar).
  int32_t aimed = 0;
  for (uint32_t step = 0; step < gestures; ++step) {
    const int32_t gesture = between(0, 7);
    SCOPED_TRACE("step " + std::to_string(step) + " gesture " + std::to_string(gesture));
    const std::u16string before = Document();
    const int32_t history = Model().History().CurrentIndex();
    const QPoint anywhere{between(20, 880), between(20, 680)};
    const PageViewInfo* page = nullptr;
    Rect bounds;
    bool found = false;
    switch (gesture) {
      case 0:  // a click
        Press(anywhere);
        Release(anywhere);
        break;
      case 1:  // a drag selection
        Drag(anywhere, {between(20, 880), between(20, 680)});
        break;
      case 2: {  // the object dragged
        if (!SelectObject(page, bounds)) break;
        const QPoint from =
            Pixel(*page, {bounds.left + bounds.Width() / 3, bounds.top + bounds.Height() / 3});
        found = true;
        Drag(from, from + QPoint(between(-120, 120), between(-80, 80)));
        break;
      }
      case 3: {  // a handle dragged, with Shift now and then
        if (!SelectObject(page, bounds)) break;
        const auto kind = static_cast<Kind>(between(0, 7));
        const std::optional<Point> handle = HandleCentre(kind, bounds);
        if (!handle) break;
        ShiftState shift;
        if (between(0, 3) == 0) shift.Include(ShiftStateItem::Shift);
        const QPoint from = Pixel(*page, *handle);
        found = true;
        Drag(from, from + QPoint(between(-40, 40), between(-40, 40)), shift);
        break;
      }
      case 4: {  // the object turned
        if (!SelectObject(page, bounds)) break;
        const std::optional<Point> handle = HandleCentre(Kind::Rotation, bounds);
        if (!handle) break;
        const double radians = between(0, 359) * std::numbers::pi / 180.0;
        const Point centre{bounds.left + bounds.Width() / 2, bounds.top + bounds.Height() / 2};
        const Point to{centre.x + static_cast<int32_t>(std::lround(600 * std::sin(radians))),
                       centre.y - static_cast<int32_t>(std::lround(600 * std::cos(radians)))};
        found = true;
        Drag(Pixel(*page, *handle), Pixel(*page, to));
        break;
      }
      case 6: {  // a drag from a column's or a row's selection bar
        const std::optional<Borders> borders = TableBorders();
        if (!borders) break;
        const QPoint from =
            Pixel(*borders->page, between(0, 1) == 0 ? borders->column_bar : borders->row_bar);
        found = true;
        Drag(from, from + QPoint(between(-60, 200), between(-20, 120)));
        break;
      }
      case 7:  // a double click, the second press in place
        Press(anywhere);
        Release(anywhere);
        Mouse().MouseDown(MouseButton::Left, {}, anywhere.x(), anywhere.y());
        Release(anywhere);
        break;
      default: {  // a table border dragged
        const std::optional<Borders> borders = TableBorders();
        if (!borders) break;
        const bool row = between(0, 1) == 0;
        const QPoint from = Pixel(*borders->page, row ? borders->row : borders->column);
        const int32_t delta = between(-40, 40);
        found = true;
        Drag(from, from + (row ? QPoint(0, delta) : QPoint(delta, 0)));
        break;
      }
    }
    ASSERT_EQ(Mouse().State(), Mouse().StatePointer().get());
    const std::u16string after = Document();
    const int32_t steps = Model().History().CurrentIndex() - history;
    ASSERT_LE(steps, 1);
    if (trace) {
      std::printf("seed %u step %u gesture %d at %d,%d%s: %s\n", seed, step, gesture, anywhere.x(),
                  anywhere.y(), found ? ", found its target" : "",
                  steps == 0 ? "no change" : "changed");
    }
    if (found) ++aimed;
    if (steps == 0) {
      EXPECT_EQ(after, before) << "a change outside the undo history";
      continue;
    }
    ++changes;
    control_.DocumentServer().Undo();
    Settle();
    ASSERT_EQ(Document(), before) << "undo";
    control_.DocumentServer().Redo();
    Settle();
    ASSERT_EQ(Document(), after) << "redo";
  }
  // The walk reached what it drags now and then, and changed the document. What it reached, not
  // how many drags changed the document, is what the seed decides: a drag selection moves text
  // only when it starts in a word a double click selected before, and a small border drag may
  // leave the border where it was.
  EXPECT_GT(aimed, static_cast<int32_t>(gestures / 10));
  EXPECT_GT(changes, 0);
}

}  // namespace
}  // namespace qw
