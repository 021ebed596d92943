// The selection painters on a recording canvas: which painter the registry chooses, how objects
// are framed, rotated and filled, where the anchor icon goes, and the colours.
#include "view/painters/selection_painters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "layout/boxes/floating_object_boxes.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "platform/painting/recording_canvas.h"
#include "view/painting/painter.h"

namespace qw {
namespace {

// The view the items ask: the model's converter at 96 dpi, and the hot zones of the test.
class ItemView final : public ISelectionLayoutView {
 public:
  // Keeps only a reference, so the model must outlive the view; the fixture declares its model
  // first for that reason.
  explicit ItemView(DocumentModel& model) : model_(model) {}
  const DocumentLayoutUnitConverter& UnitConverter() const override {
    return model_.LayoutUnitConverter();
  }
  float DefaultDpi() const override { return 96; }
  // Never yields a text position. The object tests hand their box to the layout item directly and
  // the row test supplies its own positions.
  std::optional<SelectionLayoutPosition> CreateLayoutPosition(const CustomPieceTable&,
                                                              int32_t) override {
    return std::nullopt;
  }
  HotZoneCollection& HotZones() override { return hot_zones; }
  // Public so that tests can count the zones an item's Update adds and empty the collection
  // between items.
  HotZoneCollection hot_zones;

 private:
  DocumentModel& model_;
};

class SelectionPaintersTest : public ::testing::Test {
 protected:
  SelectionPaintersTest() {
    // The object is 600 by 400 layout units, which the painter's scale of one third turns into 200
    // by about 133 pixels.
    box_->SetActualSizeBounds({300, 600, 900, 1000});
    box_->SetBounds({300, 600, 900, 1000});
  }
  // A painter of layout units at a third of a pixel each.
  CanvasPainter& Painter() { return painter_; }
  std::vector<std::string> Drawn() const { return canvas_.Drawn(); }
  // Counts entries that begin with the prefix: rfind with position 0 can match only at the very
  // start of the string.
  int32_t Count(const std::string& prefix) const {
    const std::vector<std::string> drawn = canvas_.Drawn();
    return static_cast<int32_t>(std::count_if(
        drawn.begin(), drawn.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
  }
  // Searches the full log, which holds state entries such as SetTransform and Restore besides the
  // shapes, and matches anywhere in a line, so a colour alone is enough.
  bool Logged(const std::string& part) const {
    for (const std::string& line : canvas_.Log())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
  ItemView view_{*model_};
  Ref<FloatingObjectBox> box_ = MakeRef<FloatingObjectBox>();
  // Declared before painter_, which draws on this very object and therefore must not outlive it.
  painting::RecordingCanvas canvas_;
  CanvasPainter painter_{canvas_, {1.0 / 3, 1.0 / 3, 0, 0}, nullptr};
};

TEST_F(SelectionPaintersTest, TheRegistryLooksUpByExactKindAndClearKeepsTheDefault) {
  RichEditSelectionPainters painters;
  // An empty registry has no default to fall back on and answers null.
  EXPECT_EQ(painters.Get(SelectionLayoutItemKind::Row), nullptr);
  auto text = std::make_unique<SemitransparentSelectionPainter>(Painter());
  auto objects = std::make_unique<RectangularObjectSelectionPainter>(Painter());
  // The raw pointers are taken before the moves, since the registry then owns the painters. They
  // stay usable for comparison only as long as the registry keeps the painter.
  RichEditSelectionPainter* text_painter = text.get();
  RichEditSelectionPainter* object_painter = objects.get();
  painters.AddDefault(std::move(text));
  painters.AddRectangularObjectSelectionPainter(std::move(objects));
  EXPECT_EQ(painters.Get(SelectionLayoutItemKind::RectangularObject), object_painter);
  // The resizable object is a subclass: the default painter draws it.
  EXPECT_EQ(painters.Get(SelectionLayoutItemKind::ResizableRectangularObject), text_painter);
  EXPECT_EQ(painters.Get(SelectionLayoutItemKind::Row), text_painter);
  // Clear drops the painter registered for rectangular objects, so that kind now falls back to the
  // default as Row and TableCell do. The default itself survives, which keeps text_painter valid.
  painters.Clear();
  for (SelectionLayoutItemKind kind :
       {SelectionLayoutItemKind::Row, SelectionLayoutItemKind::RectangularObject,
        SelectionLayoutItemKind::TableCell})
    EXPECT_EQ(painters.Get(kind), text_painter);
}

TEST_F(SelectionPaintersTest, RotationIsPushedOnlyForAnAngleThatIsNoWholeTurn) {
  struct Case {
    float angle;
    bool rotated;
  };
  // Whole turns in either direction, such as 720 or -360, leave the picture unchanged and need no
  // transform; 45.5 covers an angle with a fraction.
  for (const Case& c : {Case{0, false}, Case{360, false}, Case{720, false}, Case{-360, false},
                        Case{90, true}, Case{45.5F, true}}) {
    canvas_.ClearLog();
    box_->SetRotationAngle(c.angle);
    ResizableRectangularObjectSelectionLayout item(view_, *box_, 0, *model_->MainPieceTable());
    // Zones registered for the previous angle are dropped, so each case starts with an empty
    // collection.
    view_.hot_zones.clear();
    ASSERT_TRUE(item.Update());
    RectangularObjectSelectionPainter painter(Painter());
    painter.DrawRectangularObject(item);
    EXPECT_EQ(Logged("SetTransform"), c.rotated) << c.angle;
    // The transform must be popped again after drawing; one left behind would also rotate whatever
    // the painter draws next.
    EXPECT_FALSE(Painter().HasTransform()) << c.angle;
  }
}

TEST_F(SelectionPaintersTest, ARotatedObjectDrawsItsFrameAndNineHandlesUnderTheRotation) {
  box_->SetRotationAngle(90);
  ResizableRectangularObjectSelectionLayout item(view_, *box_, 0, *model_->MainPieceTable());
  ASSERT_TRUE(item.Update());
  // The zones are four corners, four sides and one rotation handle. Update must run before
  // drawing, as it creates them.
  ASSERT_EQ(view_.hot_zones.size(), 9U);
  RectangularObjectSelectionPainter painter(Painter());
  // Everything between the transform set and the one put back is drawn rotated.
  painter.DrawRectangularObject(item);
  const std::vector<std::string>& log = canvas_.Log();
  const auto first = std::find_if(
      log.begin(), log.end(), [](const std::string& s) { return s.rfind("SetTransform", 0) == 0; });
  ASSERT_NE(first, log.end());
  // The search starts at the transform, so a Restore logged earlier cannot be taken for the end of
  // the rotated part.
  const auto last = std::find(first, log.end(), std::string("Restore"));
  ASSERT_NE(last, log.end());
  int32_t rectangles = 0;
  int32_t ellipses = 0;
  // Only DrawRect and FillEllipse entries are counted, so the way the side handles are filled does
  // not affect the totals.
  for (auto it = first; it != last; ++it) {
    if (it->rfind("DrawRect", 0) == 0) ++rectangles;
    if (it->rfind("FillEllipse", 0) == 0) ++ellipses;
  }
  // The frame and four side handles are rectangles; four corners and the rotation handle
  // ellipses (border and fill each).
  EXPECT_EQ(rectangles, 5);
  EXPECT_EQ(ellipses, 10);
  // The frame in the object colour, width 1; the handles end in their gradient colours with the
  // grey border.
  EXPECT_TRUE(Logged("#ff5a93d3")) << "frame";
  EXPECT_TRUE(Logged("#ffcaeaed")) << "handle";
  EXPECT_TRUE(Logged("#ff88e43a")) << "rotation handle";
  EXPECT_TRUE(Logged("#ff808080")) << "handle border";
}

TEST_F(SelectionPaintersTest, AnObjectThatCannotBeResizedIsFilledNotFramed) {
  // Uses the same box as the framed case; only the layout class differs, and that alone decides
  // between filling and framing.
  RectangularObjectSelectionLayout item(view_, *box_, 0, *model_->MainPieceTable());
  RectangularObjectSelectionPainter painter(Painter());
  painter.DrawRectangularObject(item);
  EXPECT_EQ(Count("FillRect"), 1);
  EXPECT_EQ(Count("DrawRect"), 0);
  // In the selection colour, half transparent.
  EXPECT_TRUE(Logged("#7f5097e3"));
}

TEST_F(SelectionPaintersTest, TheAnchorIconEndsOnTheAnchorsLeftEdgeAtAWholePixel) {
  const DocumentLayoutUnitConverter& converter = model_->LayoutUnitConverter();
  const float dpi = converter.ScreenDpi();
  // Consecutive values put the edge at different places within a pixel, so the rounding is tried
  // with more than one remainder.
  for (int32_t left : {1000, 1001, 1002, 37}) {
    FloatingObjectAnchorSelectionLayout anchor(view_, *box_, 0, *model_->MainPieceTable());
    anchor.SetAnchorBounds({left, 500, left + 30, 530});
    const Rect icon = RichEditSelectionPainter::AnchorIconBounds(anchor);
    // Converting the edge to pixels and back snaps it to the pixel grid. The icon's right edge
    // must equal the snapped value, which may lie up to one pixel from the anchor's true edge.
    const int32_t pixel = converter.LayoutUnitsToPixels(left, dpi);
    EXPECT_EQ(icon.right, converter.PixelsToLayoutUnits(pixel, dpi)) << left;
    EXPECT_LE(std::abs(icon.right - left), converter.PixelsToLayoutUnits(1, dpi)) << left;
    // The icon is 16 pixels wide, so its width in layout units follows from the dpi and not from
    // the anchor's own width of 30.
    EXPECT_EQ(icon.Width(), converter.PixelsToLayoutUnits(16, dpi)) << left;
  }
}

TEST_F(SelectionPaintersTest, TextRowsAreFilledInTheSelectionColour) {
  SelectionLayoutPosition start{{100, 0, 140, 50}, {0, 0, 1000, 50}, {}, {}};
  SelectionLayoutPosition end{{400, 0, 460, 50}, {0, 0, 1000, 50}, {}, {}};
  RowSelectionLayout row(start, end, nullptr);
  ASSERT_TRUE(row.Update());
  SemitransparentSelectionPainter painter(Painter());
  row.Draw(painter);
  // The fill runs from the left of the start position to the right of the end position: 100 to 460
  // is 360 units, or 120 pixels, starting at 100 / 3 = 33.333. The row height of 50 gives 16.667.
  EXPECT_EQ(Drawn(), std::vector<std::string>{"FillRect 33.333 0 120 16.667 #7f5097e3"});
}

TEST_F(SelectionPaintersTest, APaintWithoutCustomMarksLeavesTheCollectionEmpty) {
  CustomMarkExporter exporter;
  EXPECT_TRUE(exporter.CustomMarkVisualInfos().empty());
  // Each exported box adds one entry with the bounds it was given. The box pointer may be null
  // here, as only the bounds are examined.
  exporter.ExportCustomMarkBox(nullptr, {1, 2, 3, 4});
  ASSERT_EQ(exporter.CustomMarkVisualInfos().size(), 1U);
  EXPECT_EQ(exporter.CustomMarkVisualInfos()[0].Bounds(), (Rect{1, 2, 3, 4}));
}

}  // namespace
}  // namespace qw
