/*
 * Checks the drawing layer against a painter that records its calls and state, so results are read
 * from the log or from the painter's current values. The cases cover text measuring, clip saving,
 * and the scoped modifiers that change extents, origin or transform and put them back when they go
 * out of scope. Rectangles come in two forms here: Rect holds four edges, while RectF holds a
 * corner with width and height.
 */
#include "platform/painting/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/painting/recording_painter.h"

namespace qw::painting {
namespace {

class GraphicsTest : public ::testing::Test {
 protected:
  // Matches only at the start of a line, because rfind is told to look at position 0 alone.
  int32_t Count(const std::string& prefix) const {
    return static_cast<int32_t>(
        std::count_if(painter_.Log().begin(), painter_.Log().end(),
                      [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
  }

  // Must stay declared before graphics_, which is constructed from it and destroyed first.
  RecordingPainter painter_;
  Graphics graphics_{painter_};
};

TEST_F(GraphicsTest, TextSizesAreWholePixels) {
  struct Case {
    SizeF measured;
    Size expected;
  };
  // Fractions round up and whole values stay: 10.3 gives 11, while 10 remains 10.
  const Case cases[] = {{{10.3f, 12.6f}, {11, 13}}, {{10, 12.6f}, {10, 13}}, {{0, 0}, {0, 0}}};
  for (const Case& c : cases) {
    painter_.measure = [&](std::u16string_view) { return c.measured; };
    EXPECT_EQ(Graphics::CalcTextSizeInt(graphics_, u"text", Font{}, StringFormat{}, 100),
              c.expected);
  }
  painter_.measure = [](std::u16string_view text) {
    return SizeF{static_cast<float>(text.size()), 1};
  };
  // At one unit per character this text would measure 70000, yet the result stops at 65535. The
  // width limit of 1e9 is far too large to be what holds it there.
  const std::u16string long_text(70000, u'x');
  EXPECT_EQ(Graphics::CalcTextSize(graphics_, long_text, Font{}, StringFormat{}, 1e9f).cx, 65535);
}

TEST_F(GraphicsTest, ClipStateOfAnEmptyRectangleChangesNothing) {
  // Left and right are both 10, so the width is zero although the height is 30.
  Graphics::ClipState state = graphics_.SaveStateAndSetClip({10, 10, 10, 40});
  EXPECT_TRUE(state.Empty());
  graphics_.RestoreClipState(state);
  EXPECT_TRUE(painter_.Log().empty());
}

TEST_F(GraphicsTest, ClipStatePutsBackBothClipsIncludingNoDeviceClip) {
  painter_.SetWindowExtent({100, 100});
  painter_.SetViewportExtent({200, 200});
  Graphics::ClipState state = graphics_.SaveStateAndSetClip({10, 20, 30, 60});
  // The edges 10, 20, 30, 60 turn into the corner 10, 20 with width 20 and height 40.
  EXPECT_EQ(painter_.Clip(), (ClipRegion{false, {RectF{10, 20, 20, 40}}}));
  // Device units follow viewport over window, 200 / 100 = 2, so every edge doubles.
  EXPECT_EQ(painter_.DeviceClip(), (Rect{20, 40, 60, 120}));
  graphics_.RestoreClipState(state);
  EXPECT_TRUE(painter_.Clip().infinite);
  EXPECT_EQ(painter_.DeviceClip(), std::nullopt);
  // Restoring empties the state, the form for which the previous test sees a restore log nothing.
  EXPECT_TRUE(state.Empty());
}

TEST_F(GraphicsTest, ZoomAndOriginModifiersSetAndRestore) {
  painter_.SetWindowExtent({1000, 600});
  {
    HdcZoomModifier zoom(graphics_, 2);
    EXPECT_EQ(painter_.WindowExtent(), (Size{500, 300}));
  }
  EXPECT_EQ(painter_.WindowExtent(), (Size{1000, 600}));

  painter_.SetWindowOrigin({10, 10});
  {
    HdcOriginModifier origin(graphics_, {100, 50}, 2, HdcOriginModifier::Mode::Combine);
    // Combine takes the old origin into account: (10 - 100) / 2 = -45 and (10 - 50) / 2 = -20.
    EXPECT_EQ(painter_.WindowOrigin(), (Point{-45, -20}));
  }
  EXPECT_EQ(painter_.WindowOrigin(), (Point{10, 10}));
  {
    HdcOriginModifier origin(graphics_, {100, 50}, 2, HdcOriginModifier::Mode::Replace);
    // Replace ignores the old origin: -100 / 2 = -50 and -50 / 2 = -25.
    EXPECT_EQ(painter_.WindowOrigin(), (Point{-50, -25}));
  }
}

TEST_F(GraphicsTest, ModifiersRestoreWhenDrawingInsideThrows) {
  painter_.SetTransform(Matrix{2, 0, 0, 2, 5, 5});
  painter_.SetPageUnit(PageUnit::Pixel);
  painter_.SetWindowExtent({800, 600});
  painter_.SetViewportExtent({800, 600});
  painter_.SetWindowOrigin({3, 4});
  const Matrix transform = painter_.Transform();
  // Drops the setup calls so that the push and pop counts below cover only the guarded drawing.
  painter_.ClearLog();
  painter_.throw_on_draw = true;
  const PointF points[] = {{0, 0}, {1, 1}};
  try {
    // Saved before the modifiers exist. When drawing throws, they are destroyed in reverse order
    // before the handler runs, so the Restore there comes after their own clean-up. Either path
    // restores once.
    graphics_.Save();
    GraphicsToLayoutUnitsModifier layout(graphics_, {PageUnit::Document, 1, 300});
    EXPECT_EQ(painter_.GetMapMode(), MapMode::Anisotropic);
    EXPECT_EQ(painter_.WindowExtent(), (Size{12800, 12800}));
    EXPECT_EQ(painter_.Transform(), Matrix{});
    HdcZoomModifier zoom(graphics_, 4);
    HdcOriginModifier origin(graphics_, {8, 8}, 1, HdcOriginModifier::Mode::Replace);
    graphics_.DrawVString(u"turned", Font{}, 0xFF000000, {10, 20, 100, 30}, StringFormat{}, 90);
    graphics_.DrawLines(Pen{}, points);
    graphics_.Restore();
  } catch (const std::runtime_error&) {
    graphics_.Restore();
  }
  EXPECT_EQ(painter_.Transform(), transform);
  EXPECT_EQ(painter_.GetPageUnit(), PageUnit::Pixel);
  EXPECT_EQ(painter_.GetMapMode(), MapMode::Text);
  EXPECT_EQ(painter_.WindowExtent(), (Size{800, 600}));
  EXPECT_EQ(painter_.ViewportExtent(), (Size{800, 600}));
  EXPECT_EQ(painter_.WindowOrigin(), (Point{3, 4}));
  // Equal counts alone don't prove proper nesting, so the depth is checked as well.
  EXPECT_EQ(Count("PushState"), Count("PopState"));
  EXPECT_EQ(painter_.StateDepth(), 0);
  EXPECT_EQ(Count("DrawLines"), 0);  // the turned text threw first
}

TEST_F(GraphicsTest, TurnedTextDrawsIntoTheSwappedRectangle) {
  graphics_.DrawVString(u"up", Font{}, 0xFF000000, {10, 20, 100, 30}, StringFormat{}, 90);
  ASSERT_GE(painter_.Log().size(), 3u);
  // Entry 0 precedes the text, as turning needs setup first. The 100 by 30 box becomes 30 by 100
  // with one unit added to each side, hence 31 and 101, and it starts at -100 in the turned
  // coordinates.
  EXPECT_EQ(painter_.Log()[1], "DrawString up 0 -100 31 101");
  EXPECT_EQ(painter_.Transform(), Matrix{});
  graphics_.DrawVString(u"flat", Font{}, 0xFF000000, {10, 20, 100, 30}, StringFormat{}, 0);
  EXPECT_EQ(painter_.Log().back(), "DrawString flat 10 20 100 30");
  // An empty point list is an error here, not a drawing of nothing.
  EXPECT_THROW(graphics_.DrawLines(Pen{}, {}), GraphicsException);
  EXPECT_THROW(graphics_.FillPolygon(0, {}), GraphicsException);
}

TEST(GPColorPen, EqualPensAreEqualAndHashAlike) {
  Pen a{.color = 0xFF102030, .width = 1.5f, .style = DashStyle::Custom, .dash_pattern = {2, 1}};
  Pen b = a;
  EXPECT_TRUE(GPColorPen(a) == GPColorPen(b));
  EXPECT_EQ(GPColorPen(a).GetHashCode(), GPColorPen(b).GetHashCode());
  // Each change touches one field, so a comparison that leaves out a field fails here. The dash
  // pattern is changed twice, once in value at the same length and once in length.
  for (auto change : std::vector<std::function<void(Pen&)>>{
           [](Pen& p) { p.color = 0xFF102031; }, [](Pen& p) { p.width = 1.6f; },
           [](Pen& p) { p.style = DashStyle::Dash; },
           [](Pen& p) {
             p.dash_pattern = {2, 2};
           },
           [](Pen& p) { p.dash_pattern.clear(); }}) {
    Pen other = a;
    change(other);
    // Hashes aren't compared for unequal pens, since a collision is allowed.
    EXPECT_FALSE(GPColorPen(a) == GPColorPen(other));
  }
  LinearGradientBrush brush({0, 0, 10, 10}, 0xFFFFFFFF, 0xFF000000, LinearGradientMode::Vertical);
  brush.SetSigmaBellShape(0.5f, 1);
  EXPECT_EQ(brush.SigmaBell(), (std::pair<float, float>(0.5f, 1)));
  EXPECT_THROW(brush.SetSigmaBellShape(2, 1), GraphicsException);
}

}  // namespace
}  // namespace qw::painting
