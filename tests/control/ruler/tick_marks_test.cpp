// The scale of both rulers: numbered, half and quarter marks per unit, labels counted both ways
// from the active area's start, thinning at small zoom, and the conversions between ruler
// coordinates and model units.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "control/ruler/ruler_tickmarks.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "ruler_fixture.h"

namespace qw::testing {
namespace {

// The marks between two numbered marks, and the labels, as text: "H" half, "q" quarter, numbers
// as they read.
std::string Marks(const RulerViewInfoBase& view_info) {
  std::string text;
  for (const auto& mark : view_info.RulerTickmarks()) {
    switch (mark->RulerTickmarkType()) {
      case RulerTickmarkType::Tick: {
        const auto& number = static_cast<const RulerTickmarkNumber&>(*mark).Number();
        text += " " + std::string(number.begin(), number.end()) + " ";
        break;
      }
      case RulerTickmarkType::HalfTick:
        text += "H";
        break;
      case RulerTickmarkType::QuarterTick:
        text += "q";
        break;
    }
  }
  return text;
}

std::vector<std::string> Labels(const RulerViewInfoBase& view_info) {
  std::vector<std::string> labels;
  for (const auto& mark : view_info.RulerTickmarks()) {
    if (mark->RulerTickmarkType() != RulerTickmarkType::Tick) continue;
    const auto& number = static_cast<const RulerTickmarkNumber&>(*mark).Number();
    labels.emplace_back(number.begin(), number.end());
  }
  return labels;
}

struct UnitCase {
  const char* name;
  RichEditDocumentUnit unit;
  int32_t model_step;       // twips between numbered marks
  const char* subdivision;  // the marks between two numbered ones
  const char* second_label;
  const char* third_label;
};

class TickUnitTest : public RulerTest, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(TickUnitTest, StepSubdivisionsAndLabels) {
  const UnitCase& c = GetParam();
  Open(u"text");
  horizontal_->unit = c.unit;
  const HorizontalRulerViewInfo& view_info = Horizontal();
  // The document unit counts in inches.
  const UnitConverter converter(Model().UnitConverter(), c.unit == RichEditDocumentUnit::Document
                                                             ? RichEditDocumentUnit::Inch
                                                             : c.unit);
  EXPECT_FLOAT_EQ(
      view_info.CalculateTickStep(converter),
      Model().ToDocumentLayoutUnitConverter().ToLayoutUnits(static_cast<float>(c.model_step)));

  const std::string marks = Marks(view_info);
  // The text starts inside the band: "0" at its start, then up.
  const std::string zero_to_next = std::string(" 0 ") + c.subdivision + " " + c.second_label + " ";
  EXPECT_NE(marks.find(zero_to_next), std::string::npos) << marks;
  // Counted away from the origin both ways.
  const std::vector<std::string> labels = Labels(view_info);
  const auto zero = std::find(labels.begin(), labels.end(), "0");
  ASSERT_NE(zero, labels.end()) << marks;
  ASSERT_GT(zero - labels.begin(), 0) << marks;
  ASSERT_GT(labels.end() - zero, 2) << marks;
  EXPECT_EQ(zero[-1], c.second_label) << marks;
  EXPECT_EQ(zero[1], c.second_label) << marks;
  EXPECT_EQ(zero[2], c.third_label) << marks;
}

INSTANTIATE_TEST_SUITE_P(
    Units, TickUnitTest,
    ::testing::Values(
        UnitCase{"Inch", RichEditDocumentUnit::Inch, 1440, "qqqHqqq", "1", "2"},
        UnitCase{"Document", RichEditDocumentUnit::Document, 1440, "qqqHqqq", "1", "2"},
        UnitCase{"Centimeter", RichEditDocumentUnit::Centimeter, 566, "qHq", "1", "2"},
        UnitCase{"Millimeter", RichEditDocumentUnit::Millimeter, 1133, "qqqHqqq", "20", "40"},
        UnitCase{"Point", RichEditDocumentUnit::Point, 1440, "qqqHqqq", "72", "144"}),
    [](const ::testing::TestParamInfo<UnitCase>& info) { return std::string(info.param.name); });

TEST_F(RulerTest, SubdivisionsLieStrictlyInsideTheBand) {
  Open(u"text");
  for (TestRulerControl* control : {horizontal_.get(), vertical_.get()}) {
    control->Rebuild();
    const RulerViewInfoBase& view_info = *control->ViewInfo();
    const Orientation& orientation = control->GetOrientation();
    const float near =
        static_cast<float>(orientation.GetNearPrimaryCoordinate(view_info.ClientBounds()));
    const float far =
        static_cast<float>(orientation.GetFarPrimaryCoordinate(view_info.ClientBounds()));
    ASSERT_FALSE(view_info.RulerTickmarks().empty());
    float previous = -1e9F;
    for (const auto& mark : view_info.RulerTickmarks()) {
      const float at = orientation.GetNearPrimaryCoordinate(mark->Bounds());
      EXPECT_GT(at, previous);  // increasing, as snapping needs
      previous = at;
      if (mark->RulerTickmarkType() == RulerTickmarkType::Tick) continue;
      EXPECT_GT(at, near);
      EXPECT_LT(at, far);
    }
  }
}

// At a small zoom labels are halved, the last going first, until the band holds 1.65 times their
// extent; quarter marks go before half marks.
TEST_F(RulerTest, SmallZoomHalvesLabelsAndDropsQuartersFirst) {
  Open(u"text");
  struct Case {
    float zoom;
    bool quarters;
    bool halves;
  };
  for (const Case& c : {Case{1, true, true}, Case{0.1F, false, true}, Case{0.02F, false, false}}) {
    horizontal_->zoom = c.zoom;
    const HorizontalRulerViewInfo& view_info = Horizontal();
    const std::string marks = Marks(view_info);
    EXPECT_EQ(marks.find('q') != std::string::npos, c.quarters) << c.zoom << ": " << marks;
    EXPECT_EQ(marks.find('H') != std::string::npos, c.halves) << c.zoom << ": " << marks;
    float sum = 0;
    for (const auto& mark : view_info.RulerTickmarks()) {
      if (mark->RulerTickmarkType() == RulerTickmarkType::Tick) sum += mark->Bounds().width;
    }
    EXPECT_GE(static_cast<float>(view_info.ClientBounds().Width()) / sum, 1.65F) << c.zoom;
    EXPECT_FALSE(view_info.AreNumbersCrowded());
  }
}

TEST_F(RulerTest, HalvingDropsTheLastLabelFirst) {
  Open(u"text");
  horizontal_->zoom = 0.05F;  // an inch is 15 units, a label 10: every other label goes
  const std::vector<std::string> labels = Labels(Horizontal());
  // Of "1 0 1 2 3 4 5 6 7" (8.5 inches of page, the text 1.25 inches in) the last goes, then every
  // other one back.
  EXPECT_EQ(labels, (std::vector<std::string>{"0", "2", "4", "6"}));
}

// At the view's smallest zoom the band keeps its width while the step becomes tiny; the marks
// that survive thinning are made directly.
TEST_F(RulerTest, SmallestZoomMakesOnlyTheSurvivingLabels) {
  Open(u"text", RichEditViewType::Simple);
  horizontal_->zoom = 0.0001F;
  const HorizontalRulerViewInfo& view_info = Horizontal();
  ASSERT_TRUE(view_info.IsReady());
  const std::string marks = Marks(view_info);
  EXPECT_EQ(marks.find('q'), std::string::npos) << marks;
  EXPECT_EQ(marks.find('H'), std::string::npos) << marks;
  EXPECT_LT(view_info.RulerTickmarks().size(), 100U);
  EXPECT_FALSE(view_info.AreNumbersCrowded());
  EXPECT_FALSE(view_info.HasOverlappingTickmarks());
}

TEST_F(RulerTest, CaretWithoutPageGivesTheDefaultBandAndNotReady) {
  Open(u"text");
  for (TestRulerControl* control : {horizontal_.get(), vertical_.get()}) {
    control->caret_resolves = false;
    control->Rebuild();
    const RulerViewInfoBase& view_info = *control->ViewInfo();
    EXPECT_FALSE(view_info.IsReady());
    EXPECT_EQ(view_info.ClientBounds(), (Rect{0, 0, 100, 100}));
  }
}

TEST_F(RulerTest, EmptyMarkListIsNeitherCrowdedNorOverlapping) {
  Open(u"text");
  RulerViewInfoBase& view_info = Horizontal();
  view_info.RemoveTickmarks(RulerTickmarkType::Tick);
  view_info.RemoveTickmarks(RulerTickmarkType::HalfTick);
  view_info.RemoveTickmarks(RulerTickmarkType::QuarterTick);
  EXPECT_FALSE(view_info.AreNumbersCrowded());
  EXPECT_FALSE(view_info.HasOverlappingTickmarks());
}

// Ruler to model truncates on both rulers; model to ruler rounds on the horizontal ruler and
// truncates on the vertical one. At zoom 0.3 one layout unit is 0.3 ruler units.
TEST_F(RulerTest, ConversionsTruncateAndRound) {
  Open(u"text");
  horizontal_->zoom = 0.3F;
  vertical_->zoom = 0.3F;
  const HorizontalRulerViewInfo& horizontal = Horizontal();
  const VerticalRulerViewInfo& vertical = Vertical();
  const float h0 = horizontal.CurrentActiveArea().x;
  const float v0 = vertical.CurrentActiveArea().y;
  // 5 twips are 1.04 layout units, 0.31 ruler units; 17 twips 3.54 and 1.06.
  for (const int32_t model : {5, 17, 1440, 100}) {
    const float exact = static_cast<float>(ToLayout(model)) * 0.3F;
    EXPECT_EQ(horizontal.GetRulerLayoutPosition(model),
              static_cast<int32_t>(std::nearbyint(exact + h0)))
        << model;
    EXPECT_EQ(vertical.GetRulerLayoutPosition(model), static_cast<int32_t>(exact + v0)) << model;
  }
  // 10 ruler units past the area's start are 33.3 layout units: 33 of them, 158 twips.
  const int32_t x = static_cast<int32_t>(h0) + 10;
  EXPECT_EQ(horizontal.GetRulerModelPosition(x),
            Model().ToDocumentLayoutUnitConverter().ToModelUnits(
                static_cast<int32_t>((static_cast<float>(x) - h0) / 0.3F)));
}

}  // namespace
}  // namespace qw::testing

namespace qw::testing {
namespace {

// Snapping goes to the centre of the mark the position lies on or is nearest to; ties go back;
// outside the marks nothing snaps.
TEST_F(RulerTest, SnapsToTickCentresAndTiesGoBack) {
  Open(u"text");
  const HorizontalRulerViewInfo& view_info = Horizontal();
  const auto& marks = view_info.RulerTickmarks();
  ASSERT_GE(marks.size(), 3U);
  auto centre = [&](size_t i) {
    return static_cast<int32_t>(marks[i]->Bounds().x + marks[i]->Bounds().width / 2);
  };
  // Two neighbouring quarter marks (width 1): a gap between them.
  size_t i = 0;
  while (i + 1 < marks.size() &&
         !(marks[i]->RulerTickmarkType() == RulerTickmarkType::QuarterTick &&
           marks[i + 1]->RulerTickmarkType() == RulerTickmarkType::QuarterTick)) {
    ++i;
  }
  ASSERT_LT(i + 1, marks.size());
  const float far = marks[i]->Bounds().x + marks[i]->Bounds().width;
  const float next = marks[i + 1]->Bounds().x;
  const float halfway = far + (next - far) / 2;
  struct Case {
    int32_t position;
    int32_t snapped;
  };
  const float first_near = marks.front()->Bounds().x;
  const float last_far = marks.back()->Bounds().x + marks.back()->Bounds().width;
  for (const Case& c :
       {Case{static_cast<int32_t>(marks[i]->Bounds().x), centre(i)},
        Case{static_cast<int32_t>(std::floor(halfway)), centre(i)},
        Case{static_cast<int32_t>(std::ceil(next)), centre(i + 1)},
        Case{static_cast<int32_t>(first_near) - 3, static_cast<int32_t>(first_near) - 3},
        Case{static_cast<int32_t>(last_far) + 3, static_cast<int32_t>(last_far) + 3}}) {
    EXPECT_EQ(view_info.GetSnappedPositionCore(c.position), c.snapped) << c.position;
  }
}

}  // namespace
}  // namespace qw::testing
