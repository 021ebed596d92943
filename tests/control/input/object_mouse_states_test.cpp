// Floating objects under the mouse on a real layout: a click selects one, a drag moves it keeping
// the press offset, its handles resize and turn it, and each release is one undo step; Escape,
// the wheel and a read-only control change nothing.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "control/input/mouse_default_state.h"
#include "control/input/object_hot_zones.h"
#include "control/input/object_mouse_states.h"
#include "control/input/rich_edit_mouse_controller.h"
#include "formats/core/document_content.h"
#include "formats/startup/document_engine_startup.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/boxes/selection_layout_items.h"
#include "model/core/unit_converters.h"
#include "model/document/document_selections.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/floating_object_properties.h"
#include "model/formatting/frame_properties.h"
#include "model/formatting/shape_properties.h"
#include "model/formatting/text_box_properties.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "mouse_fixture_owner.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/rich_edit_view.h"
#include "view/selection/selection_layout.h"
#include "view_harness.h"

namespace qw {
namespace {

using testing::FixtureOwnerOf;
using HPos = RichEditShapeRelativeHorizontalPosition;
using VPos = RichEditShapeRelativeVerticalPosition;
using Kind = RectangularObjectHotZoneKind;

constexpr std::u16string_view kText =
    u"first paragraph of text\rsecond paragraph of text\rthird paragraph of text";

// The print layout with the selection layout of the editor's views, which places the handles.
class ObjectTestView final : public PageBasedRichEditView {
 public:
  RichEditViewType Type() const override { return RichEditViewType::PrintLayout; }
  bool ShowHorizontalRulerByDefault() const override { return false; }
  bool ShowVerticalRulerByDefault() const override { return false; }
  bool MatchHorizontalTableIndentsToTextEdge() const override { return false; }

 protected:
  friend class qw::RichEditView;
  explicit ObjectTestView(IRichEditControl& control) : PageBasedRichEditView(control) {}
  std::unique_ptr<DocumentFormattingController> CreateDocumentFormattingController() override {
    return DocumentFormattingController::Create<PlainDocumentFormattingController>(
        DocumentLayout(), *DocumentModel().MainPieceTable());
  }
  std::unique_ptr<ViewSelectionLayout> CreateSelectionLayout() override {
    return CreateSelectionLayoutForActiveStory(*this, -1);
  }
};

// The control over `text` with that view, laid out on this thread. It lays out once: LayOut makes
// a new view for the document as it is now.
class ObjectViewFixture : private testing::ViewHarness<ObjectTestView> {
 public:
  explicit ObjectViewFixture(std::u16string_view text) {
    std::unique_ptr<DocumentModel> model = MakeLayoutModel();
    SetStoryText(*model, text);
    UseModel(std::move(model));
    LayOut();
  }
  // Over a document file read as docx.
  explicit ObjectViewFixture(const std::filesystem::path& file) {
    std::unique_ptr<DocumentModel> model = MakeLayoutModel();
    AddDocumentFormatServices(*model);
    LoadDocument(*model, file, RichEditDocumentFormat::OpenXml);
    model->History().Clear();
    UseModel(std::move(model));
    LayOut();
  }
  void LayOut() {
    DropView();
    AttachView(RichEditView::Create<ObjectTestView>(*control_));
    view_->CorrectZoomFactor();
    view_->Activate({0, 0, 800, 600});
    Settle();
  }
  using ViewHarness::Model;
  using ViewHarness::Render;
  testing::FakeControl& Control() { return *control_; }
  PieceTable& Story() const { return *Model().MainPieceTable(); }
  ObjectTestView& View() { return *view_; }
};

// Counts what the strategies draw.
class RecordingFeedback final : public IFeedbackControl {
 public:
  void DrawReversibleHorizontalLine(int32_t /*y*/, const PageViewInfo& /*page*/) override {}
  void DrawReversibleVerticalLine(int32_t /*x*/, const PageViewInfo& /*page*/) override {}
  void DeferredDraw(const PageViewInfo& /*page*/, std::function<void(Painter&)> /*draw*/) override {
    ++draws;
  }
  void DeferredDrawReversibleFrame(const Rect& /*bounds*/, const PageViewInfo& /*page*/) override {
    ++frames;
  }
  void Refresh() override {}
  void Invalidate() override { ++invalidations; }
  bool ReadOnly() const override { return false; }

  int32_t draws = 0;
  int32_t frames = 0;
  int32_t invalidations = 0;
};

// The keyboard's own handler: takes every key, so that a test sees whether a key got past the
// resize.
class CountingKeyHandler final : public IKeyboardHandlerService {
 public:
  bool CanKeyDownModifyEdit(const KeyEventArgs& /*args*/) override { return true; }
  bool HandleKeyDown(KeyEventArgs& /*args*/) override {
    ++keys;
    return true;
  }
  bool HandleKeyUp(KeyEventArgs& /*args*/) override { return true; }
  bool HandleKeyPress(KeyPressEventArgs& /*args*/) override { return true; }
  int32_t keys = 0;
};

class ObjectMouseStatesTest : public ::testing::Test {
 protected:
  ObjectMouseStatesTest() : ObjectMouseStatesTest(std::make_unique<ObjectViewFixture>(kText)) {}
  explicit ObjectMouseStatesTest(std::unique_ptr<ObjectViewFixture> fixture)
      : fixture_holder_(std::move(fixture)) {
    owner_.feedback = &feedback_;
    owner_.keyboard = &keyboard_;
    keyboard_.AddHandler(key_handler_);
  }

  // An object of `width` x `height` layout units anchored in the first paragraph, its corner at
  // (`x`, `y`) from the column and the paragraph.
  FloatingObjectAnchorRun& AddObject(int32_t width, int32_t height, int32_t x = 600,
                                     int32_t y = 300) {
    FloatingObjectAnchorRun* run = InsertFloatingObjectAnchor(fixture_.Story(), 3);
    FloatingObjectProperties& properties = run->FloatingObjectProperties();
    properties.SetActualSize({ToModel(width), ToModel(height)});
    properties.SetHorizontalPositionType(HPos::Column);
    properties.SetVerticalPositionType(VPos::Paragraph);
    properties.SetOffset({ToModel(x), ToModel(y)});
    properties.SetTextWrapType(DrawingObjectTextWrapType::None);
    properties.SetLockAspectRatio(false);
    run_ = run;
    Relayout();
    return *run;
  }
  void LayOutAgain() { fixture_.LayOut(); }
  void Relayout() {
    LayOutAgain();
    fixture_.Model().History().Clear();
  }
  int32_t ToModel(int32_t layout) const {
    return fixture_.Model().ToDocumentLayoutUnitConverter().ToModelUnits(layout);
  }
  int32_t ToLayout(int32_t model) const {
    return fixture_.Model().ToDocumentLayoutUnitConverter().ToLayoutUnits(model);
  }
  int32_t AnchorPosition() const { return fixture_.Story().GetRunLogPosition(run_); }
  FloatingObjectBox& Box() {
    std::unique_ptr<FloatingObjectBoxList> list = fixture_.View()
                                                      .DocumentLayout()
                                                      .Pages()
                                                      .GetItem(0)
                                                      ->GetSortedNonBackgroundFloatingObjects();
    EXPECT_TRUE(list != nullptr && list->Count() == 1);
    return *list->GetItem(0);
  }
  Point Physical(Point logical) {
    Page& page = *fixture_.View().DocumentLayout().Pages().GetItem(0);
    return fixture_.View().CreatePhysicalPoint(*fixture_.View().LookupPageViewInfoByPage(page),
                                               logical);
  }
  static Point Centre(const Rect& r) { return {r.left + r.Width() / 2, r.top + r.Height() / 2}; }
  Size ActualSize() const { return run_->FloatingObjectProperties().ActualSize(); }

  // The handle's centre, logical, with the object selected.
  Point HandleAt(Kind kind) {
    auto& layout = dynamic_cast<SelectionLayout&>(fixture_.View().SelectionLayout());
    layout.Update();
    for (const auto& zone : layout.LastDocumentSelectionLayout()->HotZones())
      if (HotZoneKindOf(*zone) == kind) return Centre(zone->Bounds());
    ADD_FAILURE() << "no handle of that kind";
    return {};
  }
  // The fixture's control does not tell the view of selection changes: the handles are placed
  // anew for the selection now.
  void SelectionChanged() { fixture_.View().SelectionLayout().Invalidate(); }
  // A point of the unrotated object where it shows when the object is turned clockwise.
  Point Turned(Point p, double degrees) {
    const Rect& b = Box().ActualSizeBounds();
    const double radians = degrees * std::numbers::pi / 180.0;
    const double cx = b.left + b.Width() / 2.0;
    const double cy = b.top + b.Height() / 2.0;
    const double dx = p.x - cx;
    const double dy = p.y - cy;
    return {
        static_cast<int32_t>(std::lround(cx + dx * std::cos(radians) - dy * std::sin(radians))),
        static_cast<int32_t>(std::lround(cy + dx * std::sin(radians) + dy * std::cos(radians)))};
  }
  void SelectObject() {
    Click(Physical(Centre(Box().Bounds())));
    SelectionChanged();
    ASSERT_TRUE(IsIdle());
    ASSERT_EQ(Selected(), std::make_pair(AnchorPosition(), AnchorPosition() + 1));
  }
  std::pair<int32_t, int32_t> Selected() {
    const Selection& selection = *fixture_.Model().Selections().Full();
    return {selection.NormalizedStart(), selection.NormalizedEnd()};
  }
  ShiftState Held(ShiftState extra = {}) {
    extra.Include(ShiftStateItem::Left);
    return extra;
  }
  void Press(Point p) { controller_.MouseDown(MouseButton::Left, {}, p.x, p.y); }
  void Move(Point p, ShiftState extra = {}) { controller_.MouseMove(Held(extra), p.x, p.y); }
  void Release(Point p, ShiftState shift = {}) {
    controller_.MouseUp(MouseButton::Left, shift, p.x, p.y);
  }
  void Click(Point p) {
    Press(p);
    Release(p);
  }
  // A press on the handle, a move to the logical point, a release there.
  void DragHandle(Kind kind, Point to, ShiftState shift = {}) {
    Press(Physical(HandleAt(kind)));
    Move(Physical(to), shift);
    Release(Physical(to), shift);
  }
  bool IsIdle() const {
    return dynamic_cast<RichEditMouseDefaultState*>(controller_.State()) != nullptr;
  }
  int32_t UndoSteps() const { return fixture_.Model().History().Count(); }

  std::unique_ptr<ObjectViewFixture> fixture_holder_;
  ObjectViewFixture& fixture_ = *fixture_holder_;
  FixtureOwnerOf<ObjectViewFixture> owner_{fixture_};
  RecordingFeedback feedback_;
  CustomKeyboardController keyboard_;
  std::shared_ptr<CountingKeyHandler> key_handler_ = std::make_shared<CountingKeyHandler>();
  RichEditMouseController controller_{owner_};
  FloatingObjectAnchorRun* run_ = nullptr;
};

// ---- Selecting and dragging

TEST_F(ObjectMouseStatesTest, AClickOnAFloatingObjectSelectsItsAnchor) {
  AddObject(600, 300);
  SelectObject();
  EXPECT_EQ(UndoSteps(), 0);
  // A right click on it keeps it selected and shows the menu.
  const Point p = Physical(Centre(Box().Bounds()));
  MouseEventArgs args;
  args.buttons.Include(MouseButton::Right);
  args.mouse_pos = p;
  EXPECT_TRUE(controller_.State()->HandlePopupMenu(args));
  EXPECT_EQ(Selected(), std::make_pair(AnchorPosition(), AnchorPosition() + 1));
}

// An object anchored in a framed paragraph selects the frame: its paragraph and the following
// ones that share it, never past the story's last paragraph; such a press starts no drag.
struct FrameCase {
  const char* name;
  // The frame width of each of the three paragraphs, in model units; 0 is no frame.
  std::array<int32_t, 3> widths;
  int32_t last;  // the frame's last paragraph
};

class FramedObjectMouseTest : public ObjectMouseStatesTest,
                              public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FramedObjectMouseTest, AClickOnTheObjectSelectsTheWholeFrameAndDragsNothing) {
  const FrameCase& c = GetParam();
  AddObject(300, 150);
  const Point at = Physical(Centre(Box().Bounds()));
  // The layout keeps the object where it is: the layout here gives a framed paragraph's own
  // objects no place on the page, so the frames are set on the laid-out paragraphs.
  const auto& paragraphs = fixture_.Story().Paragraphs();
  for (size_t i = 0; i < c.widths.size(); ++i) {
    if (c.widths[i] != 0)
      paragraphs[static_cast<int32_t>(i)]->CreateFrameProperties().SetWidth(c.widths[i]);
  }
  const int32_t steps = UndoSteps();
  const int32_t end = paragraphs[c.last]->EndLogPosition() + 1;
  ASSERT_LE(end, fixture_.Story().DocumentEndLogPosition() + 1);
  const std::pair<int32_t, int32_t> frame{paragraphs[0]->LogPosition(), end};
  Click(at);
  EXPECT_TRUE(IsIdle());
  EXPECT_EQ(Selected(), frame);
  // A press on the selected frame and a move past the drag size drags nothing.
  const Point away{at.x + 10, at.y + 10};
  Press(away);
  Move({away.x + 40, away.y + 20});
  EXPECT_TRUE(IsIdle());
  Release({away.x + 40, away.y + 20});
  EXPECT_EQ(Selected(), frame);
  EXPECT_EQ(UndoSteps(), steps);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FramedObjectMouseTest,
    ::testing::Values(FrameCase{"OneFramedParagraph", {2880, 0, 0}, 0},
                      FrameCase{"TwoParagraphsShareTheFrame", {2880, 2880, 0}, 1},
                      FrameCase{"AWiderFrameAfterItIsAnother", {2880, 4320, 4320}, 0},
                      FrameCase{"TheFrameReachesTheStorysEnd", {2880, 2880, 2880}, 2}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

TEST_F(ObjectMouseStatesTest, ADraggedObjectKeepsThePressOffsetInOneUndoStep) {
  AddObject(600, 300);
  SelectObject();
  const Rect before = Box().Bounds();
  const Size size = ActualSize();
  // Near its right edge, then 100 units to the left.
  const Point press{before.right - 5, before.top + 20};
  Press(Physical(press));
  Move(Physical({press.x - 50, press.y}));
  auto* drag = dynamic_cast<DragFloatingObjectManuallyMouseHandlerState*>(controller_.State());
  ASSERT_NE(drag, nullptr);
  EXPECT_GT(feedback_.invalidations, 0);
  Move(Physical({press.x - 100, press.y}));
  ASSERT_TRUE(drag->CurrentTopLeftCorner().has_value());
  EXPECT_EQ(*drag->CurrentTopLeftCorner(), (Point{before.left - 100, before.top}));
  Release(Physical({press.x - 100, press.y}));
  EXPECT_TRUE(IsIdle());
  LayOutAgain();
  EXPECT_NEAR(Box().Bounds().left, before.left - 100, 1);
  EXPECT_NEAR(Box().Bounds().top, before.top, 1);
  EXPECT_EQ(ActualSize(), size);
  EXPECT_EQ(Selected(), std::make_pair(AnchorPosition(), AnchorPosition() + 1));
  EXPECT_EQ(UndoSteps(), 1);
  fixture_.Model().Undo();
  LayOutAgain();
  EXPECT_EQ(Box().Bounds(), before);
}

TEST_F(ObjectMouseStatesTest, EscapeOrAReadOnlyControlLeavesADraggedObjectWhereItWas) {
  AddObject(600, 300);
  SelectObject();
  const Rect before = Box().Bounds();
  // Away from the selecting click, which a press there would make a double click.
  const Point press{Centre(before).x + 10, Centre(before).y + 10};
  Press(Physical(press));
  Move(Physical({press.x + 200, press.y + 50}));
  ASSERT_NE(dynamic_cast<DragFloatingObjectManuallyMouseHandlerState*>(controller_.State()),
            nullptr);
  EXPECT_TRUE(controller_.HandleEscapeKey());
  EXPECT_TRUE(IsIdle());
  Release(Physical({press.x + 200, press.y + 50}));
  LayOutAgain();
  EXPECT_EQ(Box().Bounds(), before);
  EXPECT_EQ(UndoSteps(), 0);

  // Read-only: the drag shows nothing and drops nothing.
  fixture_.Control().SetReadOnly(true);
  const int32_t drawn = feedback_.draws + feedback_.invalidations;
  Press(Physical(press));
  Move(Physical({press.x + 200, press.y + 50}));
  Release(Physical({press.x + 200, press.y + 50}));
  LayOutAgain();
  EXPECT_EQ(feedback_.draws + feedback_.invalidations, drawn);
  EXPECT_EQ(Box().Bounds(), before);
  EXPECT_EQ(UndoSteps(), 0);
}

// The selection changes under a pressed object (another command ran before the move) and no
// longer starts at its anchor: the drag still shows where the object would go, but there is no
// anchor to move, so the drop changes nothing and leaves the selection and the history alone.
TEST_F(ObjectMouseStatesTest, ADragWhoseSelectionIsNotTheAnchorShowsFeedbackAndDropsNothing) {
  AddObject(600, 300);
  const int32_t anchor = AnchorPosition();
  const PieceTable& story = fixture_.Story();
  const auto story_text = [&story] {
    return story.GetPlainText(0,
                              story.Paragraphs()[story.Paragraphs().Count() - 1]->EndLogPosition());
  };
  const std::u16string text = story_text();
  const std::array<std::pair<int32_t, int32_t>, 3> selections{{
      {0, anchor + 1},           // starts before the anchor and holds it
      {anchor + 1, anchor + 5},  // the text after it
      {0, 2},                    // text before it, without it
  }};
  for (const auto& [start, end] : selections) {
    SCOPED_TRACE(::testing::Message() << "selection " << start << ".." << end);
    SelectObject();
    const Rect before = Box().Bounds();
    const Point press{Centre(before).x + 10, Centre(before).y + 10};
    Press(Physical(press));
    Selection& selection = *fixture_.Model().Selections().Full();
    selection.BeginUpdate();
    selection.SetStart(start);
    selection.SetEnd(end);
    selection.EndUpdate();
    const int32_t drawn = feedback_.draws + feedback_.invalidations;
    Move(Physical({press.x - 100, press.y + 40}));
    auto* drag = dynamic_cast<DragFloatingObjectManuallyMouseHandlerState*>(controller_.State());
    ASSERT_NE(drag, nullptr);
    Move(Physical({press.x - 150, press.y + 60}));
    EXPECT_GT(feedback_.draws + feedback_.invalidations, drawn);
    EXPECT_TRUE(drag->CurrentTopLeftCorner().has_value());
    Release(Physical({press.x - 150, press.y + 60}));
    EXPECT_TRUE(IsIdle());
    EXPECT_EQ(Selected(), std::make_pair(start, end));
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_EQ(story_text(), text);
    LayOutAgain();
    EXPECT_EQ(Box().Bounds(), before);
    // Far from this press, which the next selecting click would make a double click.
    controller_.MouseMove({}, 0, 0);
  }
}

TEST_F(ObjectMouseStatesTest, ARotatedObjectsFeedbackTurnsWithIt) {
  FloatingObjectAnchorRun& run = AddObject(600, 300);
  run.Shape().SetRotation(fixture_.Model().UnitConverter().DegreeToModelUnits(30));
  Relayout();
  SelectObject();
  const Point press{Centre(Box().Bounds()).x + 10, Centre(Box().Bounds()).y + 10};
  Press(Physical(press));
  Move(Physical({press.x + 40, press.y}));
  auto* drag = dynamic_cast<DragFloatingObjectManuallyMouseHandlerState*>(controller_.State());
  ASSERT_NE(drag, nullptr);
  const std::optional<FeedbackTransform> transform = drag->CreateVisualFeedbackTransform();
  ASSERT_TRUE(transform.has_value());
  EXPECT_FLOAT_EQ(transform->angle_in_degrees, 30);
  controller_.HandleEscapeKey();
}

// The picture anchored in docx/poi-WithGIF.docx, as read.
class LoadedPictureMouseTest : public ObjectMouseStatesTest {
 protected:
  static void SetUpTestSuite() { InitializeDocumentEngine(); }
  LoadedPictureMouseTest()
      : ObjectMouseStatesTest(std::make_unique<ObjectViewFixture>(
            std::filesystem::path(QW_CORPUS_DIR) / "docx" / "poi-WithGIF.docx")) {
    run_ = dynamic_cast<FloatingObjectAnchorRun*>(Box().GetRun(fixture_.Story()));
  }
};

TEST_F(LoadedPictureMouseTest, ThePictureMovesKeepingThePressOffsetAndEscapeLeavesIt) {
  ASSERT_NE(run_, nullptr);
  SelectObject();
  const Rect before = Box().Bounds();
  const Size size = ActualSize();
  // Escape during a drag: nothing moves.
  const Point centre = Centre(before);
  Press(Physical({centre.x + 10, centre.y + 10}));
  Move(Physical({centre.x + 120, centre.y + 40}));
  ASSERT_NE(dynamic_cast<DragFloatingObjectManuallyMouseHandlerState*>(controller_.State()),
            nullptr);
  EXPECT_TRUE(controller_.HandleEscapeKey());
  Release(Physical({centre.x + 120, centre.y + 40}));
  LayOutAgain();
  EXPECT_EQ(Box().Bounds(), before);
  EXPECT_EQ(UndoSteps(), 0);
  // Near its right edge (above the handle there), then 100 units to the left.
  const Point press{before.right - 5, before.top + before.Height() / 4};
  Press(Physical(press));
  Move(Physical({press.x - 50, press.y}));
  auto* drag = dynamic_cast<DragFloatingObjectManuallyMouseHandlerState*>(controller_.State());
  ASSERT_NE(drag, nullptr);
  Move(Physical({press.x - 100, press.y}));
  ASSERT_TRUE(drag->CurrentTopLeftCorner().has_value());
  EXPECT_EQ(*drag->CurrentTopLeftCorner(), (Point{before.left - 100, before.top}));
  Release(Physical({press.x - 100, press.y}));
  EXPECT_TRUE(IsIdle());
  LayOutAgain();
  EXPECT_NEAR(Box().Bounds().left, before.left - 100, 1);
  EXPECT_NEAR(Box().Bounds().top, before.top, 1);
  EXPECT_EQ(ActualSize(), size);
  EXPECT_EQ(UndoSteps(), 1);
  fixture_.Model().Undo();
  LayOutAgain();
  EXPECT_EQ(Box().Bounds(), before);
}

TEST_F(LoadedPictureMouseTest, AReadOnlyControlShowsNoFeedbackAndMovesNothing) {
  ASSERT_NE(run_, nullptr);
  SelectObject();
  const Rect before = Box().Bounds();
  fixture_.Control().SetReadOnly(true);
  const Point press{Centre(before).x + 10, Centre(before).y + 10};
  Press(Physical(press));
  Move(Physical({press.x + 200, press.y + 50}));
  Release(Physical({press.x + 200, press.y + 50}));
  LayOutAgain();
  // Nothing drawn over the page (the release may repaint the view).
  EXPECT_EQ(feedback_.draws, 0);
  EXPECT_EQ(feedback_.frames, 0);
  EXPECT_EQ(Box().Bounds(), before);
  EXPECT_EQ(UndoSteps(), 0);
}

// A story of two pages or more, the object anchored in its first paragraph.
std::u16string LongText() {
  std::u16string text;
  for (int32_t i = 0; i < 80; ++i) {
    if (i != 0) text += u'\r';
    text += u"a paragraph of the long story with a few more words in it";
  }
  return text;
}

class TwoPageObjectMouseTest : public ObjectMouseStatesTest {
 protected:
  TwoPageObjectMouseTest()
      : ObjectMouseStatesTest(std::make_unique<ObjectViewFixture>(std::u16string_view(kText))) {}
  // Static, as the base makes its fixture from it before this class has members.
  static inline const std::u16string kText = LongText();
  int32_t ObjectsOnPage(int32_t index) {
    Page& page = *fixture_.View().DocumentLayout().Pages().GetItem(index);
    std::unique_ptr<FloatingObjectBoxList> list = page.GetSortedNonBackgroundFloatingObjects();
    return list != nullptr ? list->Count() : 0;
  }
};

TEST_F(TwoPageObjectMouseTest, AnObjectDroppedOnTheNextPageMovesThereInOneUndoStep) {
  ASSERT_GE(fixture_.View().DocumentLayout().Pages().Count(), 2);
  AddObject(600, 300);
  SelectObject();
  const Rect before = Box().Bounds();
  const Point press{Centre(before).x + 10, Centre(before).y + 10};
  Press(Physical(press));
  Move(Physical({press.x, press.y + 40}));
  ASSERT_NE(dynamic_cast<DragFloatingObjectManuallyMouseHandlerState*>(controller_.State()),
            nullptr);
  // The view scrolled to the second page during the drag; the drop is in its text.
  fixture_.View().ScrollToPage(1);
  fixture_.Render();
  Page& second = *fixture_.View().DocumentLayout().Pages().GetItem(1);
  const PageViewInfo* info = fixture_.View().LookupPageViewInfoByPage(second);
  ASSERT_NE(info, nullptr);
  const Point drop =
      fixture_.View().CreatePhysicalPoint(*info, {press.x, second.Bounds().top + 300});
  Move(drop);
  Release(drop);
  EXPECT_TRUE(IsIdle());
  LayOutAgain();
  EXPECT_EQ(ObjectsOnPage(0), 0);
  EXPECT_EQ(ObjectsOnPage(1), 1);
  EXPECT_EQ(UndoSteps(), 1);
  fixture_.Model().Undo();
  LayOutAgain();
  EXPECT_EQ(ObjectsOnPage(0), 1);
  EXPECT_EQ(Box().Bounds(), before);
}

// ---- Handles

TEST_F(ObjectMouseStatesTest, TheTopLeftHandleMovesTheCornerAndKeepsTheOppositeOne) {
  AddObject(600, 300);
  SelectObject();
  const Rect before = Box().ActualSizeBounds();
  DragHandle(Kind::TopLeft, {before.left - 100, before.top - 50});
  EXPECT_TRUE(IsIdle());
  LayOutAgain();
  const Rect after = Box().ActualSizeBounds();
  EXPECT_NEAR(after.left, before.left - 100, 1);
  EXPECT_NEAR(after.top, before.top - 50, 1);
  EXPECT_NEAR(after.right, before.right, 1);
  EXPECT_NEAR(after.bottom, before.bottom, 1);
  EXPECT_EQ(UndoSteps(), 1);
  fixture_.Model().Undo();
  LayOutAgain();
  EXPECT_EQ(Box().ActualSizeBounds(), before);
}

TEST_F(ObjectMouseStatesTest, ACentredObjectChangesSizeButNotItsHorizontalPlace) {
  FloatingObjectAnchorRun& run = AddObject(600, 300);
  run.FloatingObjectProperties().SetHorizontalPositionAlignment(
      RichEditShapeHorizontalAlignment::Center);
  Relayout();
  SelectObject();
  const Rect before = Box().ActualSizeBounds();
  DragHandle(Kind::TopLeft, {before.left - 100, before.top});
  LayOutAgain();
  EXPECT_NEAR(ToLayout(ActualSize().cx), 700, 1);
  EXPECT_EQ(run.FloatingObjectProperties().HorizontalPositionAlignment(),
            RichEditShapeHorizontalAlignment::Center);
  // Still centred on the same line.
  EXPECT_NEAR(Centre(Box().ActualSizeBounds()).x, Centre(before).x, 1);
  EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(ObjectMouseStatesTest, ALockedCornerKeepsTheProportionsAndShiftFreesIt) {
  FloatingObjectAnchorRun& run = AddObject(200, 100);
  run.SetLockAspectRatio(true);
  fixture_.Model().History().Clear();
  SelectObject();
  const Rect before = Box().ActualSizeBounds();
  // To 300 x 120 by the top-left corner: 300 x 150, anchored at the bottom-right corner.
  Press(Physical(HandleAt(Kind::TopLeft)));
  Move(Physical({before.right - 300, before.bottom - 120}));
  auto* resize =
      dynamic_cast<RichEditRectangularObjectResizeMouseHandlerState*>(controller_.State());
  ASSERT_NE(resize, nullptr);
  EXPECT_EQ(resize->ObjectActualBounds(),
            (Rect{before.right - 300, before.bottom - 150, before.right, before.bottom}));
  EXPECT_EQ(owner_.cursor, RichEditCursor::Cross);
  // Shift frees the proportions at once, without a move; its release locks them again.
  keyboard_.KeyDown(16, ShiftState{ShiftStateItem::Shift});
  EXPECT_EQ(resize->ObjectActualBounds(),
            (Rect{before.right - 300, before.bottom - 120, before.right, before.bottom}));
  keyboard_.KeyUp(16, {});
  EXPECT_EQ(resize->ObjectActualBounds().Height(), 150);
  // Other keys do nothing while the handle is held; the keyboard is the control's again after.
  keyboard_.KeyDown('A', {});
  EXPECT_EQ(key_handler_->keys, 0);
  Release(Physical({before.right - 300, before.bottom - 120}));
  EXPECT_EQ(keyboard_.Handler(), key_handler_);
  LayOutAgain();
  EXPECT_NEAR(ToLayout(ActualSize().cx), 300, 1);
  EXPECT_NEAR(ToLayout(ActualSize().cy), 150, 1);
  EXPECT_NEAR(Box().ActualSizeBounds().right, before.right, 1);
  EXPECT_NEAR(Box().ActualSizeBounds().bottom, before.bottom, 1);
  EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(ObjectMouseStatesTest, EscapeAndTheWheelDuringAResizeChangeNothing) {
  AddObject(600, 300);
  SelectObject();
  const Size size = ActualSize();
  const float zoom = fixture_.View().ZoomFactor();
  const Rect before = Box().ActualSizeBounds();
  Press(Physical(HandleAt(Kind::MiddleRight)));
  // Past the left edge: one unit wide.
  Move(Physical({before.left - 200, before.top + 10}));
  auto* resize =
      dynamic_cast<RichEditRectangularObjectResizeMouseHandlerState*>(controller_.State());
  ASSERT_NE(resize, nullptr);
  EXPECT_EQ(resize->ObjectActualBounds().Width(), 1);
  EXPECT_TRUE(controller_.MouseWheel(ShiftState{ShiftStateItem::Ctrl}, 120, {}));
  EXPECT_FLOAT_EQ(fixture_.View().ZoomFactor(), zoom);
  EXPECT_EQ(controller_.State(), resize);
  keyboard_.KeyDown(27, {});
  EXPECT_TRUE(IsIdle());
  Release(Physical({before.left - 200, before.top + 10}));
  EXPECT_EQ(ActualSize(), size);
  EXPECT_EQ(UndoSteps(), 0);
}

// A release where the handle was pressed used to write the unchanged size as an undo step, and
// on a turned object to change the size (the press offset was added in the wrong frame).
TEST_F(ObjectMouseStatesTest, AClickOnAHandleChangesNothing) {
  FloatingObjectAnchorRun& run = AddObject(600, 300);
  run.Shape().SetRotation(fixture_.Model().UnitConverter().DegreeToModelUnits(30));
  TextBoxContentType* story = TextBoxContentType::Create(fixture_.Model());
  auto content = std::make_unique<TextBoxFloatingObjectContent>(run, story);
  TextBoxProperties& properties = content->TextBoxProperties();
  run.SetContent(std::move(content));
  properties.SetResizeShapeToFitText(true);
  Relayout();
  const Rect bounds = Box().Bounds();
  Click(Physical({bounds.left + 2, bounds.top + 2}));
  SelectionChanged();
  for (const Kind kind : {Kind::BottomRight, Kind::Rotation}) {
    const Point handle = Physical(Turned(HandleAt(kind), 30));
    Press(handle);
    ASSERT_FALSE(IsIdle());
    Release(handle);
    EXPECT_TRUE(IsIdle());
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_TRUE(properties.ResizeShapeToFitText());
  }
}

TEST_F(ObjectMouseStatesTest, AReadOnlyControlIgnoresTheHandles) {
  AddObject(600, 300);
  SelectObject();
  fixture_.Control().SetReadOnly(true);
  Press(Physical(HandleAt(Kind::BottomRight)));
  EXPECT_EQ(dynamic_cast<RichEditRectangularObjectResizeMouseHandlerState*>(controller_.State()),
            nullptr);
  Release(Physical(HandleAt(Kind::BottomRight)));
  EXPECT_EQ(UndoSteps(), 0);
}

// The rotation handle turns the object by the pointer's direction from its centre, snapped.
TEST_F(ObjectMouseStatesTest, TheRotationHandleSnapsTheAngle) {
  struct Case {
    float pointer_degrees;
    bool shift;
    float expected;
  };
  const std::vector<Case> cases = {
      {92, false, 90}, {94, false, 94}, {22, true, 15}, {23, true, 30}, {359, false, 0}};
  AddObject(600, 300);
  for (const Case& c : cases) {
    SelectObject();
    const Point centre = Centre(Box().ActualSizeBounds());
    const double radians = c.pointer_degrees * std::numbers::pi / 180.0;
    const Point to{centre.x + static_cast<int32_t>(std::lround(400 * std::sin(radians))),
                   centre.y - static_cast<int32_t>(std::lround(400 * std::cos(radians)))};
    ShiftState shift;
    if (c.shift) shift.Include(ShiftStateItem::Shift);
    Press(Physical(HandleAt(Kind::Rotation)));
    EXPECT_EQ(owner_.cursor, RichEditCursor::Rotate);
    Move(Physical(to), shift);
    Release(Physical(to), shift);
    // The pointer's whole units leave the free angle a little off.
    EXPECT_NEAR(run_->Shape().Rotation(),
                fixture_.Model().UnitConverter().DegreeToModelUnits(c.expected),
                fixture_.Model().UnitConverter().DegreeToModelUnits(0.1F))
        << c.pointer_degrees;
    // Back at the angle it had, the object is unchanged.
    EXPECT_EQ(UndoSteps(), c.expected == 0 ? 0 : 1);
    if (UndoSteps() != 0) fixture_.Model().Undo();
    EXPECT_EQ(run_->Shape().Rotation(), 0);
    LayOutAgain();
    fixture_.Model().History().Clear();
  }
}

TEST_F(ObjectMouseStatesTest, TurningATextBoxStopsItFittingItsText) {
  FloatingObjectAnchorRun& run = AddObject(600, 300);
  TextBoxContentType* story = TextBoxContentType::Create(fixture_.Model());
  story->PieceTable().InsertText(0, u"inside");
  auto content = std::make_unique<TextBoxFloatingObjectContent>(run, story);
  TextBoxProperties& properties = content->TextBoxProperties();
  run.SetContent(std::move(content));
  properties.SetResizeShapeToFitText(true);
  Relayout();
  // Pressed on its rim, a text box is selected as an object.
  const Rect bounds = Box().Bounds();
  Click(Physical({bounds.left + 2, bounds.top + 2}));
  SelectionChanged();
  ASSERT_EQ(Selected(), std::make_pair(AnchorPosition(), AnchorPosition() + 1));
  const Point centre = Centre(Box().ActualSizeBounds());
  Press(Physical(HandleAt(Kind::Rotation)));
  Move(Physical({centre.x + 400, centre.y}));
  Release(Physical({centre.x + 400, centre.y}));
  EXPECT_EQ(run.Shape().Rotation(), fixture_.Model().UnitConverter().DegreeToModelUnits(90));
  EXPECT_FALSE(properties.ResizeShapeToFitText());
  EXPECT_EQ(UndoSteps(), 1);
}

}  // namespace
}  // namespace qw
