// The hot zones the view infos make from a laid-out paragraph and section, and how they follow
// the mouse and what they write when dropped.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>

#include <optional>
#include "base/rounding.h"
#include "control/ruler/column_hot_zones.h"
#include "control/ruler/paragraph_hot_zones.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/history.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/section_properties.h"
#include "model/formatting/table_row_properties.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/table.h"
#include "ruler_fixture.h"
#include "view/core/caret_position.h"

namespace qw::testing {
namespace {

template <class T>
std::vector<T*> ZonesOf(const RulerViewInfoBase& view_info) {
  std::vector<T*> zones;
  for (const auto& zone : view_info.HotZones()) {
    const RulerHotZone& item = *zone;
    if (typeid(item) == typeid(T)) zones.push_back(static_cast<T*>(zone.Get()));
  }
  return zones;
}

template <class T>
T& OnlyZone(const RulerViewInfoBase& view_info) {
  auto zones = ZonesOf<T>(view_info);
  EXPECT_EQ(zones.size(), 1U) << typeid(T).name();
  return *zones.front();
}

const std::type_info& KindOf(const RulerHotZone& zone) { return typeid(zone); }

Point CentreOf(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

class HotZoneTest : public RulerTest {
 protected:
  Paragraph& FirstParagraph() {
    return static_cast<Paragraph&>(*Model().MainPieceTable()->Paragraphs()[0]);
  }
  void SetTabs(std::initializer_list<TabInfo> tabs) {
    TabFormattingInfo info;
    for (const TabInfo& tab : tabs) info.Add(tab);
    FirstParagraph().SetOwnTabs(info);
  }
  void SetTabsOf(int32_t paragraph, std::initializer_list<TabInfo> tabs) {
    TabFormattingInfo info;
    for (const TabInfo& tab : tabs) info.Add(tab);
    static_cast<Paragraph&>(*Model().MainPieceTable()->Paragraphs()[paragraph]).SetOwnTabs(info);
  }
};

TEST_F(HotZoneTest, ZonesSortByWeightAndTheLightestIsFound) {
  Open(u"text");
  SetTabs({TabInfo(0, TabAlignmentType::Left)});  // a tab right on the left indent
  const HorizontalRulerViewInfo& view_info = Horizontal();
  const RulerHotZoneList& zones = view_info.HotZones();
  ASSERT_FALSE(zones.empty());
  EXPECT_TRUE(std::is_sorted(zones.begin(), zones.end(), [](const auto& a, const auto& b) {
    return a->Weight() > b->Weight();
  }));
  // The tab (1) lies over the left indent markers (2) and the left column edge (4).
  LeftTabHotZone& tab = OnlyZone<LeftTabHotZone>(view_info);
  EXPECT_EQ(view_info.GetHotZoneAtPoint(CentreOf(tab.Bounds())), &tab);
  struct Case {
    const RulerHotZone* zone;
    int32_t weight;
  };
  for (const Case& c :
       {Case{&tab, 1}, Case{&OnlyZone<LeftIndentHotZone>(view_info), 2},
        Case{view_info.TabTypeToggleHotZone(), 0}, Case{view_info.TabTypeToggleBackground(), 5}}) {
    EXPECT_EQ(c.zone->Weight(), c.weight) << typeid(*c.zone).name();
  }
  for (const auto* resizer : ZonesOf<LeftColumnResizerHotZone>(view_info)) {
    EXPECT_EQ(resizer->Weight(), 4);
  }
}

TEST_F(HotZoneTest, RightIndentLeftOfLeftIndentStandsTenPixelsRight) {
  Open(u"text");
  // A left indent of 6 inches and a right one of 1 inch on a 6.5-inch column cross over.
  FirstParagraph().ParagraphProperties().SetLeftIndent(6 * 1440);
  FirstParagraph().ParagraphProperties().SetRightIndent(1440);
  const HorizontalRulerViewInfo& view_info = Horizontal();
  const int32_t left = view_info.GetRulerLayoutPosition(6 * 1440);
  const RightIndentHotZone& right = OnlyZone<RightIndentHotZone>(view_info);
  const int32_t ten_pixels = Model().LayoutUnitConverter().PixelsToLayoutUnits(10);
  EXPECT_EQ(CentreOf(right.Bounds()).x, left + ten_pixels);
}

// Outside a table there are no table zones, and the right indent is measured back from the
// right of the caret's area, at every zoom.
TEST_F(HotZoneTest, WithoutACellNoTableZonesAndTheRightIndentFromTheAreasRight) {
  for (const float zoom : {1.0F, 2.0F}) {
    SCOPED_TRACE(zoom);
    Open(u"text");
    FirstParagraph().ParagraphProperties().SetRightIndent(1440);
    horizontal_->zoom = zoom;
    const HorizontalRulerViewInfo& view_info = Horizontal();
    ASSERT_EQ(view_info.GetTableCellViewInfo(), nullptr);
    EXPECT_TRUE(ZonesOf<TableHotZone>(view_info).empty());
    EXPECT_TRUE(ZonesOf<TableLeftBorderHotZone>(view_info).empty());
    const RectF& area = view_info.CurrentActiveArea();
    const int32_t expected =
        TruncToInt32(area.x + area.width - static_cast<float>(ToLayout(1440)) * zoom);
    EXPECT_EQ(view_info.GetRightIndentRulerPosition(1440), expected);
    EXPECT_EQ(CentreOf(OnlyZone<RightIndentHotZone>(view_info).Bounds()).x, expected);
  }
}

TEST_F(HotZoneTest, IndentLimitsFollowTheRightMarkerAndTheDefaultTabWidth) {
  Open(u"text");
  Model().DocumentSettings().SetDefaultTabWidth(720);
  FirstParagraph().ParagraphProperties().SetLeftIndent(720);
  const HorizontalRulerViewInfo& view_info = Horizontal();
  const int32_t gap = ToLayout(view_info.DefaultTabWidth());
  const int32_t left = view_info.GetRulerLayoutPosition(720);
  const int32_t right = view_info.GetRightIndentRulerPosition(0);
  EXPECT_EQ(OnlyZone<FirstLineIndentHotZone>(view_info).RightBorder(), right - gap);
  EXPECT_EQ(OnlyZone<LeftBottomHotZone>(view_info).RightBorder(), right - gap);
  EXPECT_EQ(OnlyZone<LeftIndentHotZone>(view_info).RightBorder(), right - gap);
  EXPECT_EQ(OnlyZone<RightIndentHotZone>(view_info).LeftBorder(), std::min(left + gap, right));
}

TEST_F(HotZoneTest, DefaultTabMarksFollowTheLastExplicitStopInsideTheColumn) {
  Open(u"text");
  Model().DocumentSettings().SetDefaultTabWidth(720);
  SetTabs({TabInfo(1440, TabAlignmentType::Left), TabInfo(2880, TabAlignmentType::Center),
           TabInfo(4320, TabAlignmentType::Right)});
  const HorizontalRulerViewInfo& view_info = Horizontal();
  EXPECT_EQ(ZonesOf<LeftTabHotZone>(view_info).size(), 1U);
  EXPECT_EQ(ZonesOf<CenterTabHotZone>(view_info).size(), 1U);
  EXPECT_EQ(ZonesOf<RightTabHotZone>(view_info).size(), 1U);
  const int32_t last = view_info.GetRulerLayoutPosition(4320);
  const RectF& column = view_info.CurrentActiveArea();
  ASSERT_FALSE(view_info.DefaultTabsCollection().empty());
  for (const Rect& mark : view_info.DefaultTabsCollection()) {
    EXPECT_GT(mark.left, last);
    EXPECT_GT(static_cast<float>(mark.left), column.x);
    EXPECT_LT(static_cast<float>(mark.left), column.x + column.width);
  }
}

TEST_F(HotZoneTest, NonPositiveDefaultTabWidthEndsTheTabWalk) {
  Open(u"text");
  for (const int32_t width : {0, -720}) {
    Model().DocumentSettings().SetDefaultTabWidth(width);
    SetTabs({TabInfo(1440, TabAlignmentType::Left)});
    const HorizontalRulerViewInfo& view_info = Horizontal();  // returns: the walk ended
    EXPECT_EQ(ZonesOf<LeftTabHotZone>(view_info).size(), 1U) << width;
    EXPECT_LE(view_info.DefaultTabsCollection().size(), 1U) << width;
  }
}

TEST_F(HotZoneTest, TabDraggedOffTheRulerHidesAndDropsAsDeletion) {
  Open(u"text");
  SetTabs({TabInfo(1440, TabAlignmentType::Left)});
  const HorizontalRulerViewInfo& view_info = Horizontal();
  Ref<LeftTabHotZone> tab(&OnlyZone<LeftTabHotZone>(view_info));
  const Point on = CentreOf(tab->Bounds());
  const Point below{on.x, view_info.Bounds().bottom + 50};
  tab->OnMove(below);
  EXPECT_FALSE(tab->Visible());
  tab->OnMove(on);
  EXPECT_TRUE(tab->Visible());
  tab->OnMove(below);
  const int32_t steps = Model().History().Count();
  tab->Commit(below);
  EXPECT_EQ(Model().History().Count(), steps + 1);
  EXPECT_EQ(FirstParagraph().GetTabs()->Count(), 0);
  EXPECT_EQ(horizontal_->resets, 1);
}

TEST_F(HotZoneTest, TabDroppedOnTheRulerMovesInOneStep) {
  Open(u"text");
  SetTabs({TabInfo(1440, TabAlignmentType::Left)});
  const HorizontalRulerViewInfo& view_info = Horizontal();
  Ref<LeftTabHotZone> tab(&OnlyZone<LeftTabHotZone>(view_info));
  const int32_t target = view_info.GetRulerLayoutPosition(2880);
  const Point drop{target, CentreOf(tab->Bounds()).y};
  tab->OnMove(drop);
  const int32_t expected = view_info.GetModelPositionInCell(target);
  const int32_t steps = Model().History().Count();
  tab->Commit(drop);  // resets the ruler: the view info is gone
  EXPECT_EQ(Model().History().Count(), steps + 1);
  ASSERT_EQ(FirstParagraph().GetTabs()->Count(), 1);
  EXPECT_EQ(FirstParagraph().GetTabs()->GetItem(0).position, expected);
}

TEST_F(HotZoneTest, LeftTriangleMovesTheBoxButNotTheFirstLine) {
  Open(u"text");
  const HorizontalRulerViewInfo& view_info = Horizontal();
  LeftIndentHotZone& triangle = OnlyZone<LeftIndentHotZone>(view_info);
  LeftBottomHotZone& box = OnlyZone<LeftBottomHotZone>(view_info);
  FirstLineIndentHotZone& first = OnlyZone<FirstLineIndentHotZone>(view_info);
  const Rect first_before = first.Bounds();
  const int32_t x = view_info.GetRulerLayoutPosition(1440);
  triangle.OnMove({x, CentreOf(triangle.Bounds()).y});
  EXPECT_EQ(triangle.NewIndent(), 1440);
  EXPECT_EQ(box.NewIndent(), 1440);
  EXPECT_EQ(first.Bounds(), first_before);
  const int32_t steps = Model().History().Count();
  triangle.Commit({x, 0});
  EXPECT_EQ(Model().History().Count(), steps + 1);
  const ParagraphFormattingInfo& values = FirstParagraph().ParagraphValues();
  EXPECT_EQ(values.left_indent, 1440);
  // The first line stays at 0 on the page: hanging by the inch.
  EXPECT_EQ(HorizontalRulerViewInfo::GetFirstLineIndentPosition(FirstParagraph()), 0);
}

TEST_F(HotZoneTest, BoxMovesAllThreeAndStopsAtTheFirstLineLimit) {
  Open(u"text");
  const HorizontalRulerViewInfo& view_info = Horizontal();
  LeftBottomHotZone& box = OnlyZone<LeftBottomHotZone>(view_info);
  LeftIndentHotZone& triangle = OnlyZone<LeftIndentHotZone>(view_info);
  FirstLineIndentHotZone& first = OnlyZone<FirstLineIndentHotZone>(view_info);
  const int32_t x = view_info.GetRulerLayoutPosition(720);
  box.OnMove({x, 0});
  EXPECT_EQ(box.NewIndent(), 720);
  EXPECT_EQ(triangle.NewIndent(), 720);
  EXPECT_EQ(first.NewIndent(), 720);
  // Past the limit the markers stay at their last place inside.
  box.OnMove({box.RightBorder() + 100, 0});
  EXPECT_EQ(box.NewIndent(), 720);
  box.OnMove({view_info.ClientBounds().left - 100, 0});
  EXPECT_EQ(box.NewIndent(), 720);
}

TEST_F(HotZoneTest, SecondDragOfAMarkerLeavesOneGhost) {
  Open(u"text");
  HorizontalRulerViewInfo& view_info = Horizontal();
  RightIndentHotZone& right = OnlyZone<RightIndentHotZone>(view_info);
  right.AddFakeHotZone();
  right.AddFakeHotZone();
  const auto zones = ZonesOf<RightIndentHotZone>(view_info);
  ASSERT_EQ(zones.size(), 2U);
  EXPECT_EQ(std::count_if(zones.begin(), zones.end(), [](auto* z) { return !z->Enabled(); }), 1);
  EXPECT_EQ(view_info.HotZones().front()->Enabled(), false);  // drawn first, hit last
}

TEST_F(HotZoneTest, ToggleOffersOnlyWhatIsAllowed) {
  Open(u"text");
  horizontal_->options.SetShowLeftIndent(false);
  static_cast<DocumentCapabilitiesOptions&>(Model().DocumentCapabilities())
      .SetParagraphTabs(DocumentCapability::Disabled);
  const HorizontalRulerViewInfo& view_info = Horizontal();
  const TabTypeToggleHotZone& toggle = *view_info.TabTypeToggleHotZone();
  ASSERT_EQ(toggle.HotZones().size(), 1U);
  EXPECT_EQ(KindOf(toggle.HotZone()), typeid(EmptyHorizontalRulerHotZone));
}

TEST_F(HotZoneTest, ToggleCyclesAndFallsBackToTheFirstKind) {
  Open(u"text");
  HorizontalRulerViewInfo& view_info = Horizontal();
  TabTypeToggleHotZone& toggle = *view_info.TabTypeToggleHotZone();
  ASSERT_EQ(toggle.HotZones().size(), 5U);
  const std::vector<const std::type_info*> cycle = {
      &typeid(RightTabHotZone), &typeid(CenterTabHotZone), &typeid(DecimalTabHotZone),
      &typeid(FirstLineIndentHotZone), &typeid(LeftTabHotZone)};
  for (const std::type_info* kind : cycle) {
    toggle.Commit({});
    EXPECT_EQ(KindOf(toggle.HotZone()), *kind);
  }
  horizontal_->SetTabTypeIndex(17);
  EXPECT_EQ(KindOf(toggle.HotZone()), typeid(LeftTabHotZone));
}

// ---- Columns

TEST_F(HotZoneTest, ColumnResizersByViewAndColumnWidths) {
  struct Case {
    RichEditViewType view;
    bool equal;
    size_t lefts, rights, middles;
  };
  for (const Case& c : {Case{RichEditViewType::PrintLayout, true, 3, 3, 0},
                        Case{RichEditViewType::Draft, true, 2, 2, 0}}) {
    Open(u"text", c.view);
    Section& section = *Model().Sections().First();
    section.Columns().SetEqualWidthColumns(c.equal);
    section.Columns().SetColumnCount(3);
    const HorizontalRulerViewInfo& view_info = Horizontal();
    ASSERT_EQ(view_info.ActiveAreaCollection().size(), 3U);
    EXPECT_EQ(view_info.SpaceAreaCollection().size(), 2U);
    const auto lefts = ZonesOf<LeftColumnResizerHotZone>(view_info);
    const auto rights = ZonesOf<RightColumnResizerHotZone>(view_info);
    EXPECT_EQ(lefts.size(), c.lefts);
    EXPECT_EQ(rights.size(), c.rights);
    EXPECT_EQ(ZonesOf<MiddleColumnResizerHotZone>(view_info).size(), c.middles);
    if (c.view == RichEditViewType::PrintLayout) {
      // The outer edges exist but are not drawn.
      const auto outer_left =
          std::find_if(lefts.begin(), lefts.end(), [](auto* z) { return z->ColumnIndex() == 0; });
      ASSERT_NE(outer_left, lefts.end());
      EXPECT_FALSE((*outer_left)->Visible());
    }
  }
}

TEST_F(HotZoneTest, ColumnDragPreviewsWithoutPilingUpViewInfosAndResetRestores) {
  Open(u"text");
  const HorizontalRulerViewInfo& view_info = Horizontal();
  const int32_t margin = Model().Sections().First()->Margins().Left();
  auto lefts = ZonesOf<LeftColumnResizerHotZone>(view_info);
  ASSERT_EQ(lefts.size(), 1U);
  Ref<LeftColumnResizerHotZone> edge(lefts.front());
  const int32_t start = CentreOf(edge->Bounds()).x;
  const float area_before = view_info.ActiveAreaCollection().front().x;
  for (int32_t i = 1; i <= 200; ++i) {
    edge->OnMove({start - i % 40, 0});
    EXPECT_LE(horizontal_->LiveViewInfoCount(), 3) << i;
  }
  // The last move left the column 39 units further left (stand-in: margin follows the value).
  const auto& preview = *horizontal_->ViewInfo();
  EXPECT_LT(preview.ActiveAreaCollection().front().x, area_before);
  horizontal_->Reset();
  EXPECT_FLOAT_EQ(horizontal_->ViewInfo()->ActiveAreaCollection().front().x, area_before);
  EXPECT_EQ(Model().Sections().First()->Margins().Left(), margin);
}

TEST_F(HotZoneTest, OnlyTheFirstColumnsLeftEdgeOpensPageSetup) {
  Open(u"text");
  Section& section = *Model().Sections().First();
  section.Columns().SetEqualWidthColumns(true);
  section.Columns().SetColumnCount(2);
  const HorizontalRulerViewInfo& view_info = Horizontal();
  for (auto* zone : ZonesOf<LeftColumnResizerHotZone>(view_info)) zone->OnMouseDoubleClick();
  for (auto* zone : ZonesOf<RightColumnResizerHotZone>(view_info)) zone->OnMouseDoubleClick();
  EXPECT_EQ(horizontal_->log, "dialog page setup\n");
}

// ---- Vertical ruler

TEST_F(HotZoneTest, VerticalRulerHasMarginResizersAndNoTableZonesOutsideTables) {
  Open(u"text");
  const VerticalRulerViewInfo& view_info = Vertical();
  EXPECT_EQ(ZonesOf<SectionTopResizerHotZone>(view_info).size(), 1U);
  EXPECT_EQ(ZonesOf<SectionBottomResizerHotZone>(view_info).size(), 1U);
  EXPECT_TRUE(ZonesOf<VerticalTableHotZone>(view_info).empty());
  EXPECT_TRUE(view_info.SpaceAreaCollection().empty());
}

TEST_F(HotZoneTest, TopMarginDroppedBelowTheAreaPassesItsNegativeValue) {
  Open(u"text");
  const VerticalRulerViewInfo& view_info = Vertical();
  SectionTopResizerHotZone& top = OnlyZone<SectionTopResizerHotZone>(view_info);
  const int32_t area_top = static_cast<int32_t>(view_info.ActiveAreaCollection().front().y);
  const Point below{0, area_top + 30};
  EXPECT_LT(top.CalculateCommandValue(below), 0);
  top.Commit(below);
  EXPECT_EQ(vertical_->log,
            "execute HeightByTop 0 " + std::to_string(top.CalculateCommandValue(below)) + "\n");
}

}  // namespace
}  // namespace qw::testing

namespace qw::testing {
namespace {

// A malformed table can name borders past the positions the layout aligned: they have no place.
TEST_F(RulerTest, TableBordersPastTheAlignedPositionsHaveNoPlace) {
  Open(u"text");
  horizontal_->Rebuild();
  auto section = std::make_unique<SectionProperties>(*Model().Sections().First());
  HorizontalRulerViewInfo view_info(*horizontal_, std::move(section), nullptr, 0, true, nullptr,
                                    {300, 0, 600});
  view_info.Calculate();
  const float left = view_info.CurrentActiveArea().x;
  struct Case {
    int32_t border;
    std::optional<int32_t> x;
  };
  for (const Case& c :
       {Case{0, static_cast<int32_t>(left)}, Case{2, static_cast<int32_t>(600 + left)},
        Case{3, std::nullopt}, Case{-1, std::nullopt}}) {
    EXPECT_EQ(view_info.GetTableBorderPosition(c.border), c.x) << c.border;
  }
}

}  // namespace
}  // namespace qw::testing

namespace qw::testing {
namespace {

// A 2 x 2 table after "top", the caret in its first cell.
class TableRulerTest : public HotZoneTest {
 protected:
  void SetUp() override {
    Open(u"top\rx",
         [](PieceTable& story) { InsertTable(story, story.Paragraphs()[1]->LogPosition(), 2, 2); });
    const int32_t cell = Model().MainPieceTable()->Paragraphs()[1]->LogPosition();
    Model().Selections().Full()->SetStart(cell);
    Model().Selections().Full()->SetEnd(cell);
  }
};

TEST_F(TableRulerTest, OneRowZoneNinePixelsHighPerAnchorAfterTheFirst) {
  const VerticalRulerViewInfo& view_info = Vertical();
  ASSERT_NE(view_info.GetTableCellViewInfo(), nullptr);
  const auto rows = ZonesOf<VerticalTableHotZone>(view_info);
  ASSERT_EQ(rows.size(), 2U);
  for (const VerticalTableHotZone* row : rows) {
    EXPECT_EQ(row->Bounds().Height(), Model().LayoutUnitConverter().PixelsToLayoutUnits(9));
  }
}

TEST_F(TableRulerTest, RowBorderAboveItsAnchorGivesOnePointInOneUndoStep) {
  const VerticalRulerViewInfo& view_info = Vertical();
  const auto rows = ZonesOf<VerticalTableHotZone>(view_info);
  ASSERT_FALSE(rows.empty());
  VerticalTableHotZone& first = *rows.front();
  ASSERT_TRUE(first.CanEdit());
  const int32_t steps = Model().History().Count();
  first.Commit({0, 0});  // far above the row's top
  EXPECT_EQ(Model().History().Count(), steps + 1);
  const TableRow& row = *first.GetTableViewInfo()->GetTable().Rows().GetItem(0);
  EXPECT_EQ(row.Properties().Height().Type(), HeightUnitType::Minimum);
  EXPECT_EQ(row.Properties().Height().Value(),
            Model().ToDocumentLayoutUnitConverter().ToModelUnits(
                Model().LayoutUnitConverter().PointsToFontUnits(1)));
  Model().History().Undo();
  EXPECT_NE(row.Properties().Height().Type(), HeightUnitType::Minimum);
}

TEST_F(TableRulerTest, RowBeforeTheTableIsNeitherEditedNorCommitted) {
  const VerticalRulerViewInfo& view_info = Vertical();
  TableViewInfo* table = view_info.GetTableCellViewInfo()
                             ? &view_info.GetTableCellViewInfo()->GetTableViewInfo()
                             : nullptr;
  ASSERT_NE(table, nullptr);
  auto zone = MakeRef<VerticalTableHotZone>(*vertical_, Rect{}, table, -1 - table->TopRowIndex());
  EXPECT_FALSE(zone->CanEdit());
  const int32_t steps = Model().History().Count();
  zone->Commit({0, 0});
  EXPECT_EQ(Model().History().Count(), steps);
}

TEST_F(TableRulerTest, HorizontalRulerShowsTheRowsBorders) {
  const HorizontalRulerViewInfo& view_info = Horizontal();
  ASSERT_NE(view_info.GetTableCellViewInfo(), nullptr);
  EXPECT_EQ(ZonesOf<TableLeftBorderHotZone>(view_info).size(), 1U);
  EXPECT_EQ(ZonesOf<TableHotZone>(view_info).size(), 2U);
  for (const auto* border : ZonesOf<TableHotZone>(view_info)) EXPECT_EQ(border->Weight(), 3);
}

TEST_F(TableRulerTest, LeftBorderDropChangesTheIndentInOneUndoStep) {
  const HorizontalRulerViewInfo& view_info = Horizontal();
  TableLeftBorderHotZone& left = OnlyZone<TableLeftBorderHotZone>(view_info);
  const int32_t x = left.NewValue() + 30;
  left.OnMove({x, 0});
  const int32_t steps = Model().History().Count();
  left.Commit({x, 0});
  EXPECT_EQ(Model().History().Count(), steps + 1);
  Table& table = *left.GetTableCell()->Table();
  EXPECT_EQ(table.TableProperties().TableIndent().Type(), WidthUnitType::ModelUnits);
}

}  // namespace
}  // namespace qw::testing

namespace qw::testing {
namespace {

// The control rebuilds its horizontal ruler when the caret reaches another page, column or
// paragraph, and shows the paragraph before a selection that ends at a paragraph's start.
TEST_F(HotZoneTest, CaretChangesThatRebuildTheHorizontalRuler) {
  Open(u"first\rsecond");
  Selection& selection = *Model().Selections().Full();
  selection.SetStart(0);
  selection.SetEnd(0);
  struct Step {
    int32_t start, end;
    bool changed;
  };
  // The first looks see page, column and paragraph new, one per look: a look stops at its first
  // change.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(horizontal_->IsCaretLayoutChanged()) << i;
  for (const Step& step : {Step{2, 2, false}, Step{4, 4, false}, Step{7, 7, true},
                           Step{8, 8, false}, Step{0, 6, true}}) {
    selection.SetStart(step.start);
    selection.SetEnd(step.end);
    EXPECT_EQ(horizontal_->IsCaretLayoutChanged(), step.changed) << step.start << "-" << step.end;
  }
  // From the start of "first" to the start of "second": the first paragraph's indents.
  EXPECT_EQ(horizontal_->GetParagraphIndex(), 0);
  EXPECT_EQ(horizontal_->GetSelectionParagraphIndex(), 0);
  horizontal_->caret_resolves = false;
  EXPECT_FALSE(horizontal_->IsCaretLayoutChanged());
}

}  // namespace
}  // namespace qw::testing

namespace qw::testing {
namespace {

// A click on an empty part of the ruler makes a new zone of the toggle's kind at the snapped
// position; outside the current column nothing is made.
TEST_F(HotZoneTest, ClickOnAnEmptySpotMakesTheTogglesKind) {
  Open(u"text");
  HorizontalRulerViewInfo& view_info = Horizontal();
  const RectF& column = view_info.CurrentActiveArea();
  const int32_t y = view_info.ClientBounds().top + 1;
  const int32_t x = static_cast<int32_t>(column.x) + 200;
  const size_t count = view_info.HotZones().size();
  RulerHotZone* made = view_info.CreateHotZoneAtPoint({x, y}, true);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(KindOf(*made), typeid(LeftTabHotZone));
  EXPECT_TRUE(made->IsNew());
  EXPECT_EQ(view_info.HotZones().size(), count + 1);
  EXPECT_EQ(static_cast<LeftTabHotZone*>(made)->TabInfo().position,
            view_info.GetRulerModelPosition(view_info.GetSnappedPositionCore(x)));
  EXPECT_EQ(view_info.CreateHotZoneAtPoint({static_cast<int32_t>(column.x) - 5, y}, true), nullptr);
  horizontal_->SetTabTypeIndex(4);
  EXPECT_EQ(KindOf(*view_info.CreateHotZoneAtPoint({x, y}, false)), typeid(FirstLineIndentHotZone));
}

}  // namespace
}  // namespace qw::testing

namespace qw::testing {
namespace {

// Three columns an inch wide each, two rows, the caret in the first cell: every border has room
// to move, so its limits can be read against its neighbours' places on the ruler.
class WideTableRulerTest : public HotZoneTest {
 protected:
  void SetUp() override {
    Open(u"top\rx", [](PieceTable& story) {
      Table* table = InsertTable(story, story.Paragraphs()[1]->LogPosition(), 2, 3);
      for (int32_t r = 0; r < table->Rows().Count(); ++r) {
        TableRow& row = *table->Rows().GetItem(r);
        for (int32_t c = 0; c < row.Cells().Count(); ++c) {
          auto& width = row.Cells().GetItem(c)->Properties().PreferredWidth();
          width.SetType(WidthUnitType::ModelUnits);
          width.SetValue(1440);
        }
      }
    });
    const int32_t cell = Model().MainPieceTable()->Paragraphs()[1]->LogPosition();
    Model().Selections().Full()->SetStart(cell);
    Model().Selections().Full()->SetEnd(cell);
  }
  // The left border and the three cell borders, by border index.
  std::vector<TableLeftBorderHotZone*> Borders(const HorizontalRulerViewInfo& view_info) {
    std::vector<TableLeftBorderHotZone*> borders(4, nullptr);
    for (auto* zone : ZonesOf<TableLeftBorderHotZone>(view_info)) borders[0] = zone;
    for (auto* zone : ZonesOf<TableHotZone>(view_info)) {
      if (zone->BorderIndex() > 0 && zone->BorderIndex() < 4) borders[zone->BorderIndex()] = zone;
    }
    return borders;
  }
};

TEST_F(WideTableRulerTest, BorderLimitsStandOneMinimumCellWidthFromTheNeighbours) {
  for (const float zoom : {1.0F, 2.0F}) {
    horizontal_->zoom = zoom;
    const HorizontalRulerViewInfo& view_info = Horizontal();
    ASSERT_NE(view_info.GetTableCellViewInfo(), nullptr);
    const auto borders = Borders(view_info);
    std::vector<int32_t> x;
    for (int32_t i = 0; i < 4; ++i) {
      ASSERT_NE(borders[i], nullptr) << i;
      x.push_back(*view_info.GetTableBorderPosition(i));
    }
    // The cells are an inch wide on the ruler.
    EXPECT_NEAR(x[2] - x[1], ToLayout(1440) * zoom, 1) << zoom;
    // One minimum cell width, plus the 14-twip clearance the table commands keep from a border.
    const int32_t min_width = ToLayout(borders[1]->GetTableCell()->GetMinCellWidth()) +
                              Model().LayoutUnitConverter().TwipsToLayoutUnits(14);
    const auto gap = static_cast<int32_t>(static_cast<float>(min_width) * zoom);
    for (int32_t i = 1; i < 4; ++i) {
      EXPECT_EQ(borders[i]->LeftBorder(), x[i - 1] + gap) << "border " << i << " zoom " << zoom;
    }
    for (int32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(TruncToInt32(borders[i]->RightBorder()), x[i + 1] - gap)
          << "border " << i << " zoom " << zoom;
    }
  }
}

TEST_F(WideTableRulerTest, BorderFollowsTheMouseStrictlyBetweenItsLimits) {
  const HorizontalRulerViewInfo& view_info = Horizontal();
  TableLeftBorderHotZone& middle = *Borders(view_info)[1];
  const int32_t start = middle.NewValue();
  const int32_t left = middle.LeftBorder();
  const auto right = TruncToInt32(middle.RightBorder());
  ASSERT_LT(left + 1, right);
  struct Step {
    int32_t x;
    int32_t expected;
  };
  // Exactly at a limit or past it the border stays where it was last.
  for (const Step& step :
       {Step{left, start}, Step{left + 1, left + 1}, Step{left - 40, left + 1},
        Step{right, left + 1}, Step{right - 1, right - 1}, Step{right + 40, right - 1}}) {
    middle.OnMove({step.x, 0});
    EXPECT_EQ(middle.NewValue(), step.expected) << step.x;
  }
}

}  // namespace
}  // namespace qw::testing

namespace qw::testing {
namespace {

// In a header, footer or text box the horizontal ruler shows the page's text area as one area,
// with no gaps between columns and no column edges to drag; the main text shows the columns.
TEST_F(HotZoneTest, OutsideTheMainTextOneActiveAreaAndNoColumnResizers) {
  struct Case {
    bool main_story;
    size_t areas, spaces, resizers;
  };
  for (const Case& c : {Case{true, 2, 1, 4}, Case{false, 1, 0, 0}}) {
    Open(u"text");
    Section& section = *Model().Sections().First();
    section.Columns().SetEqualWidthColumns(true);
    section.Columns().SetColumnCount(2);
    horizontal_->main_story = c.main_story;
    const HorizontalRulerViewInfo& view_info = Horizontal();
    EXPECT_EQ(view_info.ActiveAreaCollection().size(), c.areas) << c.main_story;
    EXPECT_EQ(view_info.SpaceAreaCollection().size(), c.spaces) << c.main_story;
    EXPECT_EQ(ZonesOf<LeftColumnResizerHotZone>(view_info).size() +
                  ZonesOf<RightColumnResizerHotZone>(view_info).size() +
                  ZonesOf<MiddleColumnResizerHotZone>(view_info).size(),
              c.resizers)
        << c.main_story;
    if (!c.main_story) {
      // The one area spans the page's text, both columns and the gap between them.
      const Rect text = horizontal_->LayoutPageClientBounds(SectionProperties(section));
      EXPECT_FLOAT_EQ(view_info.ActiveAreaCollection().front().width,
                      static_cast<float>(text.Width()));
    }
  }
}

// The vertical ruler's active area: in a header the header's area on the caret page, in the main
// text (or when the header's area is unknown) the page's text area.
TEST_F(HotZoneTest, VerticalActiveAreaIsTheHeadersAreaInAHeader) {
  Open(u"text");
  vertical_->zoom = 2;
  const RectF text_area = Vertical().ActiveAreaCollection().front();
  const Rect header{0, 90, 2000, 240};
  struct Case {
    bool main_story;
    std::optional<Rect> header;
    bool shows_header;
  };
  for (const Case& c :
       {Case{false, header, true}, Case{true, header, false}, Case{false, std::nullopt, false}}) {
    vertical_->main_story = c.main_story;
    vertical_->header_bounds = c.header;
    const VerticalRulerViewInfo& view_info = Vertical();
    ASSERT_EQ(view_info.ActiveAreaCollection().size(), 1U);
    const RectF& area = view_info.ActiveAreaCollection().front();
    if (c.shows_header) {
      // Zoomed along the ruler and moved down by the band's left, as the text area is.
      EXPECT_FLOAT_EQ(area.y, 180.0F + static_cast<float>(view_info.ClientBounds().left));
      EXPECT_FLOAT_EQ(area.height, 300.0F);
    } else {
      EXPECT_EQ(area, text_area) << c.main_story;
    }
  }
}

// The marks of a paragraph in a cell stand where its text starts on the page: shifted by the
// text offsets of the cell and of every cell around it.
TEST_F(HotZoneTest, MarksInACellShiftByTheTextOffsetsOfAllEnclosingCells) {
  // Depth 0 is the paragraph outside any table: the tab mark's place against the text's start
  // there is the one every cell keeps.
  std::optional<int32_t> tab_from_text;
  for (const int32_t depth : {0, 1, 2}) {
    Open(u"top\rx", [depth](PieceTable& story) {
      for (int32_t i = 0; i < depth; ++i) {
        // Each table goes into the first cell of the one before.
        InsertTable(story, story.Paragraphs()[1]->LogPosition(), 1, 2);
      }
    });
    const int32_t start = Model().MainPieceTable()->Paragraphs()[1]->LogPosition();
    Model().Selections().Full()->SetStart(start);
    Model().Selections().Full()->SetEnd(start);
    SetTabsOf(1, {TabInfo(1440, TabAlignmentType::Left)});
    const HorizontalRulerViewInfo& view_info = Horizontal();
    const TableCellViewInfo* cell = view_info.GetTableCellViewInfo();
    ASSERT_EQ(cell != nullptr, depth > 0) << depth;
    CaretPosition& caret = fixture_->View().CaretPosition();
    ASSERT_TRUE(caret.Update(DocumentLayoutDetailsLevel::Row)) << depth;
    // Page positions stand on the ruler at the band's left (zoom 1).
    const int32_t origin = view_info.ClientBounds().left;
    const int32_t text_start = origin + caret.LayoutPosition().GetRow()->Bounds().left;
    EXPECT_NEAR(CentreOf(OnlyZone<LeftIndentHotZone>(view_info).Bounds()).x, text_start, 1)
        << depth;
    const int32_t tab = OnlyZone<LeftTabHotZone>(view_info).Bounds().left - text_start;
    if (!tab_from_text) tab_from_text = tab;
    EXPECT_NEAR(tab, *tab_from_text, 1) << depth;
    if (cell == nullptr) continue;
    // The borders are the innermost table's: its left border stands at the caret cell's left.
    const auto left = view_info.GetTableBorderPosition(0);
    ASSERT_TRUE(left.has_value());
    EXPECT_NEAR(*left, origin + cell->Left(), 1) << depth;
    // The right indent stands at the cell text's right.
    EXPECT_NEAR(CentreOf(OnlyZone<RightIndentHotZone>(view_info).Bounds()).x,
                origin + cell->TextLeft() + cell->TextWidth(), 1)
        << depth;
  }
}

}  // namespace
}  // namespace qw::testing

namespace qw::testing {
namespace {

// A cell border dropped where it stands leaves the widths as they were; dropped half an inch
// further right (zoom 2), the cell before it grows by that and the one after shrinks by it.
TEST_F(WideTableRulerTest, CellBorderDropMovesItByTheDistanceDragged) {
  struct Case {
    int32_t half_inches;
    std::vector<int32_t> widths;
  };
  for (const Case& c : {Case{0, {1440, 1440, 1440}}, Case{1, {2160, 720, 1440}}}) {
    SetUp();
    horizontal_->real_commands = true;
    horizontal_->zoom = 2;
    const HorizontalRulerViewInfo& view_info = Horizontal();
    TableLeftBorderHotZone& middle = *Borders(view_info)[1];
    Table& table = *middle.GetTableCell()->Table();
    middle.OnMove({middle.NewValue() + c.half_inches * ToLayout(720) * 2, 0});
    middle.Commit({middle.NewValue(), 0});
    const TableRow& row = *table.Rows().GetItem(0);
    for (int32_t i = 0; i < row.Cells().Count(); ++i) {
      EXPECT_NEAR(row.Cells().GetItem(i)->Properties().PreferredWidth().Value(), c.widths[i], 10)
          << "cell " << i << ", half inches " << c.half_inches;
    }
  }
}

}  // namespace
}  // namespace qw::testing
