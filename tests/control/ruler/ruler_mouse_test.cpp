// The ruler's mouse over the laid-out fixture: presses, moves and releases in ruler coordinates
// (the test ruler's pixels are its coordinates), keys through the keyboard service a drag
// registers, and what the drops leave in the document and its history.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include "control/ruler/column_hot_zones.h"
#include "control/ruler/paragraph_hot_zones.h"
#include "control/ruler/ruler_mouse_controller.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/formatting/section_properties.h"
#include "model/formatting/table_row_properties.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "ruler_fixture.h"
#include "support/walk_environment.h"

namespace qw::testing {
namespace {

// Drives the ruler's mouse controller with made-up presses, moves and releases, then checks its
// state, the lines drawn, the history index and the document. A test opens a document, rebuilds a
// ruler so that its view info holds current hot zones, takes a zone's centre as the place to
// press, drags, and ends with a release or a key. Zones belong to the view info, so loops look
// them up again after each rebuild. The last test repeats this at random over both rulers and
// compares text snapshots around each drag, its undo and its redo.
constexpr uint16_t kEnter = 13;
constexpr uint16_t kEscape = 27;

const ShiftState kLeftHeld{ShiftStateItem::Left};

// Integer halves: edges 10 and 15 give 12, and a zone one unit wide gives its near edge, which
// still lies on it.
Point CentreOf(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Matches the exact type, so zones of a class derived from T are left out. The result keeps the
// order of HotZones() and may be empty, in which case front() must not be called. The pointers are
// borrowed and last only as long as the view info keeps those zones.
template <class T>
std::vector<T*> ZonesOf(const RulerViewInfoBase& view_info) {
  std::vector<T*> zones;
  for (const auto& zone : view_info.HotZones()) {
    // typeid gives the dynamic type only for a reference to a polymorphic object; for a pointer it
    // would give the pointer's static type.
    const RulerHotZone& item = *zone;
    if (typeid(item) == typeid(T)) zones.push_back(static_cast<T*>(zone.Get()));
  }
  return zones;
}

// Tells whether a drag is showing: one disabled zone, the ghost, is expected during a drag and
// none after it.
int32_t DisabledZones(const RulerViewInfoBase& view_info) {
  int32_t count = 0;
  for (const auto& zone : view_info.HotZones()) count += zone->Enabled() ? 0 : 1;
  return count;
}

class RulerMouseTest : public RulerTest {
 protected:
  // Reads the main story whatever story is active. The index is not checked here, so it must be
  // below the paragraph count.
  Paragraph& ParagraphAt(int32_t index) {
    return static_cast<Paragraph&>(*Model().MainPieceTable()->Paragraphs()[index]);
  }
  // Builds the whole set first and hands it over in one call. Call it before the ruler is rebuilt,
  // or the view info has no zones for these tabs.
  void SetTabs(int32_t paragraph, std::initializer_list<TabInfo> tabs) {
    TabFormattingInfo info;
    for (const TabInfo& tab : tabs) info.Add(tab);
    ParagraphAt(paragraph).SetOwnTabs(info);
  }
  RulerMouseController& Mouse(TestRulerControl& ruler) { return ruler.MouseController(); }
  // Unlike ZonesOf this accepts derived states too, and a null state gives false.
  template <class State>
  bool StateIs(TestRulerControl& ruler) {
    return dynamic_cast<State*>(Mouse(ruler).State()) != nullptr;
  }
  // One seed's walk of `steps` drags over the ruler zones, each undone and redone; adds the kinds
  // of zone dragged to `kinds_seen`.
  void WalkDrags(uint32_t seed, uint32_t steps, std::vector<std::string>& kinds_seen);
  // Press at `from`, then move in steps to `to` with the left button held.
  void PressAndDrag(TestRulerControl& ruler, Point from, Point to, ShiftState keys = {}) {
    // The keys reach the controller through the control, not through the mouse events, which carry
    // only the left button. They stay set after the call, so the default empty value also clears
    // an Alt left by an earlier drag.
    ruler.modifiers = keys;
    RulerMouseController& mouse = Mouse(ruler);
    mouse.MouseDown(MouseButton::Left, kLeftHeld, from.x, from.y);
    // Multiplying before dividing makes the fourth move land exactly on the target: a distance of
    // -203 gives -50, -101, -152 and -203. The button stays down, so the caller must end the drag.
    for (int32_t i = 1; i <= 4; ++i) {
      mouse.MouseMove(kLeftHeld, from.x + (to.x - from.x) * i / 4,
                      from.y + (to.y - from.y) * i / 4);
    }
  }
  // The shift state is empty because the button is already up when the release arrives.
  void Release(TestRulerControl& ruler, Point at) {
    Mouse(ruler).MouseUp(MouseButton::Left, {}, at.x, at.y);
  }
  // The difference between two readings is the number of undo steps added in between.
  int32_t HistoryIndex() { return Model().History().CurrentIndex(); }
  // A place inside the current active area, at a tick centre, with no zone on it.
  Point EmptySpot(const HorizontalRulerViewInfo& view_info) {
    // The search starts a third of the way into the area and goes on in steps of 7 until its far
    // edge.
    const RectF& area = view_info.CurrentActiveArea();
    const int32_t y = CentreOf(view_info.ClientBounds()).y;
    for (int32_t x = static_cast<int32_t>(area.x + area.width / 3);
         x < static_cast<int32_t>(area.x + area.width); x += 7) {
      const int32_t snapped = view_info.GetSnappedPositionCore(x);
      // The snapped point is tested, not x itself, because snapping can move the point onto a
      // zone.
      if (view_info.GetHotZoneAtPoint({snapped, y}) == nullptr) return {snapped, y};
    }
    // FAIL and the ASSERT macros need a function returning void; this one records the failure and
    // the test goes on with a default point.
    ADD_FAILURE() << "no empty spot";
    return {};
  }
};

TEST_F(RulerMouseTest, AltMovesPixelByPixelOtherwiseTheDragSnapsToTickCentres) {
  Open(u"text");
  const HorizontalRulerViewInfo& view_info = Horizontal();
  ASSERT_FALSE(ZonesOf<RightIndentHotZone>(view_info).empty());
  struct Case {
    ShiftState keys;
    int32_t dx;
  };
  // Each distance runs once without and once with Alt. From a centre at 600, -203 leads to 397:
  // Alt must give 397 itself, no key the tick centre that 397 snaps to.
  for (const Case& c : {Case{{}, -203}, Case{ShiftState{ShiftStateItem::Alt}, -203}, Case{{}, -161},
                        Case{ShiftState{ShiftStateItem::Alt}, -161}}) {
    horizontal_->Rebuild();
    const Point start =
        CentreOf(ZonesOf<RightIndentHotZone>(*horizontal_->ViewInfo()).front()->Bounds());
    const Point to{start.x + c.dx, start.y};
    const int32_t expected = c.keys.Contains(ShiftStateItem::Alt)
                                 ? to.x
                                 : horizontal_->ViewInfo()->GetSnappedPositionCore(to.x);
    PressAndDrag(*horizontal_, start, to, c.keys);
    auto* drag = dynamic_cast<DragAndDropMouseHandlerState*>(Mouse(*horizontal_).State());
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->CurrentPoint().x, expected) << c.dx;
    drag->Cancel();
  }
  // Outside the marks nothing snaps.
  const auto& ticks = horizontal_->ViewInfo()->RulerTickmarks();
  ASSERT_FALSE(ticks.empty());
  // 40 units before the first mark there is nothing to snap to, so the position must come back
  // unchanged.
  const int32_t before_first = static_cast<int32_t>(ticks.front()->Bounds().x) - 40;
  EXPECT_EQ(Mouse(*horizontal_).GetSnappedPosition(before_first), before_first);
}

TEST_F(RulerMouseTest, EscapeRestoresTheRulerAndEnterDropsAtTheLastSnappedPosition) {
  Open(u"text");
  const int32_t right_before = ParagraphAt(0).RightIndent();
  // Both keys share one document: Escape leaves the indent alone and the Enter case undoes its
  // drop, so right_before holds for either order.
  for (const uint16_t key : {kEscape, kEnter}) {
    horizontal_->Rebuild();
    // The record of lines grows over the whole test; without clearing it the second key would also
    // be judged on the lines of the first.
    horizontal_->lines.clear();
    const Point start =
        CentreOf(ZonesOf<RightIndentHotZone>(*horizontal_->ViewInfo()).front()->Bounds());
    const int32_t index = HistoryIndex();
    // Moving the right indent marker to the left widens the indent, hence the greater-than check
    // after the drop. The exact value depends on the tick the drag snapped to.
    PressAndDrag(*horizontal_, start, {start.x - 300, start.y});
    ASSERT_TRUE(StateIs<DragAndDropMouseHandlerState>(*horizontal_));
    EXPECT_EQ(DisabledZones(*horizontal_->ViewInfo()), 1) << "the ghost";
    ASSERT_EQ(horizontal_->keyboard.size(), 1U);
    EXPECT_TRUE(horizontal_->PressKey(key));
    EXPECT_TRUE(StateIs<DefaultRulerMouseHandlerState>(*horizontal_));
    EXPECT_TRUE(horizontal_->keyboard.empty());
    EXPECT_EQ(DisabledZones(*horizontal_->ViewInfo()), 0);
    // Every line drawn was taken back.
    EXPECT_FALSE(horizontal_->lines.empty());
    // Drawing a line and taking it back each leave an entry, so an odd count means a line is still
    // showing. Zero is even as well, which is why the record must first be seen not to be empty.
    EXPECT_EQ(horizontal_->lines.size() % 2, 0U);
    if (key == kEscape) {
      EXPECT_EQ(HistoryIndex(), index);
      EXPECT_EQ(ParagraphAt(0).RightIndent(), right_before);
    } else {
      EXPECT_EQ(HistoryIndex(), index + 1);
      EXPECT_GT(ParagraphAt(0).RightIndent(), right_before);
      Model().History().Undo();
      EXPECT_EQ(ParagraphAt(0).RightIndent(), right_before);
    }
  }
}

TEST_F(RulerMouseTest, ClickWithoutMoveChangesNothing) {
  Open(u"text");
  const Point start = CentreOf(ZonesOf<RightIndentHotZone>(Horizontal()).front()->Bounds());
  const int32_t index = HistoryIndex();
  Mouse(*horizontal_).MouseDown(MouseButton::Left, kLeftHeld, start.x, start.y);
  // A press only prepares the drag; it takes a move to reach DragAndDropMouseHandlerState.
  // Releasing from here therefore adds no history step.
  EXPECT_TRUE(StateIs<BeginDragHotZoneMouseDragHelperState>(*horizontal_));
  Release(*horizontal_, start);
  EXPECT_TRUE(StateIs<DefaultRulerMouseHandlerState>(*horizontal_));
  EXPECT_EQ(HistoryIndex(), index);
  EXPECT_TRUE(horizontal_->lines.empty());
}

TEST_F(RulerMouseTest, DoubleClickOnAnEmptySpotDropsATabThenAsksForTheTabsDialog) {
  Open(u"text");
  const Point spot = EmptySpot(Horizontal());
  const int32_t index = HistoryIndex();
  RulerMouseController& mouse = Mouse(*horizontal_);
  mouse.MouseDown(MouseButton::Left, kLeftHeld, spot.x, spot.y);
  Release(*horizontal_, spot);
  EXPECT_EQ(HistoryIndex(), index + 1);
  // A paragraph can have no tab set at all, so the pointer is checked before it is used.
  ASSERT_NE(ParagraphAt(0).GetTabs(), nullptr);
  EXPECT_EQ(ParagraphAt(0).GetTabs()->Count(), 1);
  EXPECT_TRUE(horizontal_->lines.empty()) << "a click draws no line";
  // The log must be free of the word before the second press, or the match below would not prove
  // that this press asked for the dialog.
  EXPECT_EQ(horizontal_->log.find("dialog"), std::string::npos);
  mouse.MouseDown(MouseButton::Left, kLeftHeld, spot.x, spot.y);
  EXPECT_NE(horizontal_->log.find("dialog tabs"), std::string::npos) << horizontal_->log;
  Release(*horizontal_, spot);
  // The second press must not add a tab of its own.
  EXPECT_EQ(ParagraphAt(0).GetTabs()->Count(), 1);
}

TEST_F(RulerMouseTest, AnyButtonOnTheToggleAdvancesItWithoutADrag) {
  Open(u"text");
  const HorizontalRulerViewInfo& view_info = Horizontal();
  const Point toggle = CentreOf(view_info.TabTypeToggleHotZone()->DisplayBounds());
  const size_t zones = view_info.HotZones().size();
  // Holds the previous index, not the one to expect. Comparing both presses with the starting
  // index would let an ignored right button pass, since the left one had already changed it.
  int32_t expected = horizontal_->TabTypeIndex();
  for (const MouseButton button : {MouseButton::Left, MouseButton::Right}) {
    Mouse(*horizontal_).MouseDown(button, {}, toggle.x, toggle.y);
    EXPECT_NE(horizontal_->TabTypeIndex(), expected);
    expected = horizontal_->TabTypeIndex();
    EXPECT_TRUE(StateIs<DefaultRulerMouseHandlerState>(*horizontal_));
    EXPECT_EQ(horizontal_->ViewInfo()->HotZones().size(), zones);
  }
}

TEST_F(RulerMouseTest, WheelDoesNothing) {
  Open(u"text");
  const Point start = CentreOf(ZonesOf<RightIndentHotZone>(Horizontal()).front()->Bounds());
  const float zoom = fixture_->View().ZoomFactor();
  // Ctrl with the wheel is the usual zoom gesture, so it is tried as well. The call reports the
  // wheel as handled while zoom and state stay as they were.
  for (const ShiftState keys : {ShiftState{}, ShiftState{ShiftStateItem::Ctrl}}) {
    EXPECT_TRUE(Mouse(*horizontal_).MouseWheel(keys, 120, start));
    EXPECT_EQ(fixture_->View().ZoomFactor(), zoom);
    EXPECT_TRUE(StateIs<DefaultRulerMouseHandlerState>(*horizontal_));
  }
}

TEST_F(RulerMouseTest, ReadOnlyIgnoresPressesAndKeepsTheDefaultCursor) {
  Open(u"text");
  const HorizontalRulerViewInfo& view_info = Horizontal();
  auto lefts = ZonesOf<LeftColumnResizerHotZone>(view_info);
  ASSERT_FALSE(lefts.empty());
  const Point edge = CentreOf(lefts.front()->Bounds());
  Mouse(*horizontal_).MouseMove({}, edge.x, edge.y);
  // Seen first while editing is allowed: this proves that the point lies on a zone which sets a
  // cursor. Otherwise the default cursor below could simply come from missing the zone.
  EXPECT_EQ(horizontal_->cursor, RichEditCursor::SizeWE);
  horizontal_->editable = false;
  Mouse(*horizontal_).MouseMove({}, edge.x, edge.y);
  EXPECT_EQ(horizontal_->cursor, RichEditCursor::Default);
  const size_t zones = view_info.HotZones().size();
  const Point spot = EmptySpot(view_info);
  const int32_t index = HistoryIndex();
  // The two points cover both things a press can do: on the empty spot it would drop a tab, on the
  // edge it would begin a drag.
  for (const Point p : {spot, edge}) {
    Mouse(*horizontal_).MouseDown(MouseButton::Left, kLeftHeld, p.x, p.y);
    EXPECT_TRUE(StateIs<DefaultRulerMouseHandlerState>(*horizontal_));
    Release(*horizontal_, p);
  }
  EXPECT_EQ(horizontal_->ViewInfo()->HotZones().size(), zones);
  EXPECT_EQ(HistoryIndex(), index);
}

TEST_F(RulerMouseTest, WithoutACaretPageTheZoneMovesAndDropsWithoutALine) {
  Open(u"text");
  const Point start = CentreOf(ZonesOf<RightIndentHotZone>(Horizontal()).front()->Bounds());
  const int32_t right_before = ParagraphAt(0).RightIndent();
  // Switched off only after the ruler was built, because a rebuild without a caret page gives the
  // default band and a view info that is not ready.
  horizontal_->caret_resolves = false;
  PressAndDrag(*horizontal_, start, {start.x - 300, start.y});
  ASSERT_TRUE(StateIs<DragAndDropMouseHandlerState>(*horizontal_));
  // The page is back before the release, yet no line may be recorded: one that was never drawn
  // must not be taken back either.
  horizontal_->caret_resolves = true;
  Release(*horizontal_, {start.x - 300, start.y});
  EXPECT_GT(ParagraphAt(0).RightIndent(), right_before);
  EXPECT_TRUE(horizontal_->lines.empty());
}

TEST_F(RulerMouseTest, RightClickOnATabDropsItInPlaceInOneStep) {
  Open(u"text");
  SetTabs(0, {TabInfo(1440, TabAlignmentType::Left)});
  const Point tab = CentreOf(ZonesOf<LeftTabHotZone>(Horizontal()).front()->Bounds());
  // Read after SetTabs, so that anything the setup put into the history is not counted.
  const int32_t index = HistoryIndex();
  Mouse(*horizontal_).MouseDown(MouseButton::Right, {}, tab.x, tab.y);
  EXPECT_TRUE(StateIs<DefaultRulerMouseHandlerState>(*horizontal_));
  EXPECT_EQ(HistoryIndex(), index + 1);
  ASSERT_EQ(ParagraphAt(0).GetTabs()->Count(), 1);
  // Compared exactly: the tab must keep 1440 and not take a value converted back from ruler
  // coordinates.
  EXPECT_EQ(ParagraphAt(0).GetTabs()->GetItem(0).position, 1440);
}

// The column and margin drags with the formatting commands behind them: previews change only
// the ruler's copy of the section, the drop is one undo step, Escape leaves the document.
TEST_F(RulerMouseTest, MarginDragsPreviewTheCopyAndDropOnceThroughTheSectionCommands) {
  Open(u"text");
  horizontal_->real_commands = true;
  vertical_->real_commands = true;
  Section& section = *Model().Sections().First();
  const int32_t left = section.Margins().Left();
  const int32_t top = section.Margins().Top();
  struct Case {
    TestRulerControl* ruler;
    bool drop;
  };
  // Escape comes before the drop on each ruler, and each drop is undone at the end of its pass, so
  // left and top stay the right reference for all the cases.
  for (const Case& c : {Case{horizontal_.get(), false}, Case{horizontal_.get(), true},
                        Case{vertical_.get(), false}, Case{vertical_.get(), true}}) {
    TestRulerControl& ruler = *c.ruler;
    ruler.Rebuild();
    // The two zone types are different classes, and the conditional operator needs a common type,
    // so one branch is cast to the base pointer and the other converts to it.
    RulerHotZone* zone = ruler.IsHorizontal()
                             ? static_cast<RulerHotZone*>(
                                   ZonesOf<LeftColumnResizerHotZone>(*ruler.ViewInfo()).front())
                             : ZonesOf<SectionTopResizerHotZone>(*ruler.ViewInfo()).front();
    const Point start = CentreOf(zone->Bounds());
    const Point to =
        ruler.IsHorizontal() ? Point{start.x + 150, start.y} : Point{start.x, start.y + 150};
    const int32_t index = HistoryIndex();
    PressAndDrag(ruler, start, to);
    // The drag makes four moves; if each preview left its view info alive, the count would go past
    // this limit.
    EXPECT_LE(ruler.LiveViewInfoCount(), 3);
    EXPECT_EQ(section.Margins().Left(), left);
    EXPECT_EQ(section.Margins().Top(), top);
    if (!c.drop) {
      EXPECT_TRUE(ruler.PressKey(kEscape));
      EXPECT_EQ(HistoryIndex(), index);
      EXPECT_EQ(section.Margins().Left(), left);
      EXPECT_EQ(section.Margins().Top(), top);
      continue;
    }
    Release(ruler, to);
    EXPECT_EQ(HistoryIndex(), index + 1);
    if (ruler.IsHorizontal()) {
      EXPECT_GT(section.Margins().Left(), left);
    } else {
      EXPECT_GT(section.Margins().Top(), top);
    }
    Model().History().Undo();
    EXPECT_EQ(section.Margins().Left(), left);
    EXPECT_EQ(section.Margins().Top(), top);
    // The lines are not cleared in this test, so the front entry is the first this ruler recorded.
    // It must not start with the letter of the ruler's own direction.
    EXPECT_NE(ruler.lines.front().front(), ruler.IsHorizontal() ? 'h' : 'v');
  }
}

// ---- A seeded walk over every kind of zone

std::string SnapshotOf(DocumentModel& model) {
  // One line per paragraph, section and table, so that two states can be compared as strings and a
  // failure shows the difference. A property that a drag can change has to be written here for the
  // walk to notice it.
  std::string out;
  const PieceTable& story = *model.MainPieceTable();
  for (int32_t i = 0; i < story.Paragraphs().Count(); ++i) {
    const auto& paragraph = static_cast<const Paragraph&>(*story.Paragraphs()[i]);
    out += "p" + std::to_string(i) + " " + std::to_string(paragraph.LeftIndent()) + " " +
           std::to_string(paragraph.RightIndent()) + " " +
           std::to_string(paragraph.FirstLineIndent()) + " " +
           std::to_string(static_cast<int>(paragraph.FirstLineIndentType()));
    if (const auto tabs = paragraph.GetTabs()) {
      for (int32_t t = 0; t < tabs->Count(); ++t) {
        out += " t" + std::to_string(tabs->GetItem(t).position) + ":" +
               std::to_string(static_cast<int>(tabs->GetItem(t).alignment));
      }
    }
    out += "\n";
  }
  for (int32_t s = 0; s < model.Sections().Count(); ++s) {
    const Section& section = *model.Sections().GetItem(s);
    const SectionMargins& m = section.Margins();
    out += "s " + std::to_string(m.Left()) + " " + std::to_string(m.Right()) + " " +
           std::to_string(m.Top()) + " " + std::to_string(m.Bottom()) + " " +
           std::to_string(section.Columns().Space()) + " " +
           std::to_string(section.Columns().ColumnCount()) +
           (section.Columns().EqualWidthColumns() ? " equal" : " own");
    // The walk's two columns, for example, start out as "2 own c4000:720 c4640:0" at the end of
    // the section line.
    for (const ColumnInfo* column : section.Columns().GetColumns()) {
      out += " c" + std::to_string(column->width) + ":" + std::to_string(column->space);
    }
    out += "\n";
  }
  const auto* tables = dynamic_cast<const qw::StoryTables*>(story.StoryTables());
  if (tables != nullptr) {
    for (int32_t t = 0; t < tables->Tables().Count(); ++t) {
      const Table& table = *tables->Tables().GetTable(t);
      // Values are written with their type, since the same number means another width under
      // another type.
      out += "table " + std::to_string(table.TableProperties().TableIndent().Value()) + ":" +
             std::to_string(static_cast<int>(table.TableProperties().TableIndent().Type()));
      for (int32_t r = 0; r < table.Rows().Count(); ++r) {
        const TableRow& row = *table.Rows().GetItem(r);
        out += " r" + std::to_string(row.Properties().Height().Value()) + ":" +
               std::to_string(static_cast<int>(row.Properties().Height().Type()));
        for (int32_t c = 0; c < row.Cells().Count(); ++c) {
          const auto& width = row.Cells().GetItem(c)->Properties().PreferredWidth();
          out += " w" + std::to_string(width.Value()) + ":" +
                 std::to_string(static_cast<int>(width.Type()));
        }
      }
      out += "\n";
    }
  }
  return out;
}

bool IsDraggable(const RulerHotZone& zone) {
  // Casting a pointer gives null when the type does not match, where casting a reference would
  // throw. Derived types are excluded along with the named ones; pressing these zones advances the
  // tab type or drops a tab instead of dragging.
  const RulerHotZone* item = &zone;
  // Invisible zones count: the outer column edges of the print layout are grab areas.
  return zone.Enabled() && zone.CanEdit() &&
         dynamic_cast<const TabTypeToggleHotZone*>(item) == nullptr &&
         dynamic_cast<const TabTypeToggleBackgroundHotZone*>(item) == nullptr &&
         dynamic_cast<const EmptyHorizontalRulerHotZone*>(item) == nullptr;
}

// QW_RANDOM_FIRST_SEED, QW_RANDOM_SEEDS and QW_RANDOM_STEPS walk other seeds or longer; each
// seed starts on the document anew.
TEST_F(RulerMouseTest, SeededWalkOfDragsUndoesAndRedoesEachStepExactly) {
  // By default a single seed, 8101, with 80 steps.
  const WalkRange range = WalkFromEnvironment(8101, 1, 80);
  std::vector<std::string> kinds_seen;
  for (const uint32_t seed : range.Seeds()) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // An ASSERT inside WalkDrags only leaves that function; this wrapper stops the test as well,
    // so later seeds do not run on after a fatal failure.
    ASSERT_NO_FATAL_FAILURE(WalkDrags(seed, range.steps, kinds_seen));
  }
  // Tabs, the indent markers, the column edges and gap, table borders, margins and rows.
  if (range.steps >= 80) {
    // The kinds are gathered over all seeds. A walk with fewer steps may not meet them all, so the
    // check is made only from 80 steps up.
    EXPECT_GE(kinds_seen.size(), 13U);
  }
}

void RulerMouseTest::WalkDrags(uint32_t seed, uint32_t steps,
                               std::vector<std::string>& kinds_seen) {
  // The carriage returns make three paragraphs, and the table goes in at the middle one. That
  // leaves text before and after it for the caret and the indents.
  Open(u"top\rx\rlast", [this](PieceTable& story) {
    InsertTable(story, story.Paragraphs()[1]->LogPosition(), 2, 2);
    // Two columns of their own widths: a gap to move and four edges.
    SectionColumns& columns = Model().Sections().First()->Columns();
    std::vector<std::unique_ptr<ColumnInfo>> list;
    // Together 4000 + 720 + 4640 = 9360 units. The last column has no space because no gap follows
    // it.
    list.push_back(std::make_unique<ColumnInfo>(ColumnInfo{4000, 720}));
    list.push_back(std::make_unique<ColumnInfo>(ColumnInfo{4640, 0}));
    columns.SetEqualWidthColumns(false);
    columns.SetColumnCount(2);
    columns.SetColumns(std::move(list));
  });
  SetTabs(0, {TabInfo(720, TabAlignmentType::Left), TabInfo(2160, TabAlignmentType::Right)});
  horizontal_->real_commands = true;
  vertical_->real_commands = true;
  // All choices come from this one generator, drawn in a fixed order, so a seed replays the same
  // walk. An added or removed draw changes every later step. The standard fixes the output of
  // mt19937, and plain remainders keep the choices the same across libraries.
  std::mt19937 random(seed);
  const int32_t cell = Model().MainPieceTable()->Paragraphs()[1]->LogPosition();
  for (uint32_t step = 0; step < steps; ++step) {
    Selection& selection = *Model().Selections().Full();
    // Half the steps put the caret into the first paragraph, half at the table, as the zones on
    // offer depend on where it is. The order matters: selection, then layout, then the ruler
    // rebuilt from both.
    const int32_t caret = random() % 2 == 0 ? 0 : cell;
    selection.SetStart(caret);
    selection.SetEnd(caret);
    fixture_->Render();
    TestRulerControl& ruler = random() % 3 == 0 ? *vertical_ : *horizontal_;
    ruler.Rebuild();
    std::vector<RulerHotZone*> zones;
    for (const auto& zone : ruler.ViewInfo()->HotZones()) {
      if (IsDraggable(*zone)) zones.push_back(zone.Get());
    }
    ASSERT_FALSE(zones.empty());
    RulerHotZone& zone = *zones[random() % zones.size()];
    // Copied as text before the drag, because the messages below need it when the zone itself may
    // be gone.
    const std::string kind = typeid(zone).name();
    if (std::find(kinds_seen.begin(), kinds_seen.end(), kind) == kinds_seen.end())
      kinds_seen.push_back(kind);
    const Point start = CentreOf(zone.Bounds());
    // Gives -200 to 200: a remainder of 150 becomes -50. The cast comes before the subtraction,
    // since an unsigned difference would wrap instead of going below zero. Zero is possible too,
    // and the moves then stay on the starting point.
    const int32_t delta = static_cast<int32_t>(random() % 401) - 200;
    const Point to =
        ruler.IsHorizontal() ? Point{start.x + delta, start.y} : Point{start.x, start.y + delta};
    const std::string before = SnapshotOf(Model());
    const int32_t index = HistoryIndex();
    PressAndDrag(ruler, start, to,
                 random() % 4 == 0 ? ShiftState{ShiftStateItem::Alt} : ShiftState{});
    switch (random() % 3) {
      case 0:
        ruler.PressKey(kEscape);
        break;
      case 1:
        ruler.PressKey(kEnter);
        break;
      default:
        Release(ruler, to);
    }
    // After Escape or Enter the button is still down, so its release arrives with no drag running.
    // After a normal drop this is a second release. In both cases it must leave the default state
    // and add no further step.
    Release(ruler, to);
    ASSERT_TRUE(StateIs<DefaultRulerMouseHandlerState>(ruler)) << step;
    ASSERT_TRUE(ruler.keyboard.empty()) << step;
    Model().MainPieceTable()->CheckInvariants();
    fixture_->Render();
    const std::string after = SnapshotOf(Model());
    // Inside the loop body this hides the parameter of the same name; the loop's own condition
    // still reads the parameter.
    const int32_t steps = HistoryIndex() - index;
    ASSERT_LE(steps, 1) << "step " << step << " " << kind;
    // An escaped drag, or a drop that changed nothing. Undoing here would take back an earlier
    // step, so the pass ends after comparing the snapshots.
    if (steps == 0) {
      EXPECT_EQ(after, before) << "step " << step << " " << kind;
      continue;
    }
    Model().History().Undo();
    EXPECT_EQ(SnapshotOf(Model()), before) << "undo of step " << step << " " << kind;
    // The change stays in after the redo, so the next step starts from the document as all earlier
    // drops left it.
    Model().History().Redo();
    EXPECT_EQ(SnapshotOf(Model()), after) << "redo of step " << step << " " << kind;
    fixture_->Render();
  }
}

}  // namespace
}  // namespace qw::testing
