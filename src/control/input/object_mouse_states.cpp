/*
 * Carries a drag that resizes, turns or moves an object from the press, through a live preview, to
 * the change in the document. Each state keeps the geometry of the press and the current geometry
 * in layout units; mouse moves only update the current one and redraw, and the model is written at
 * the release or drop. The nested Feedback classes let the drawing strategies read the state as it
 * stands, so the state must be up to date before a strategy is called. Rotation reuses the resize
 * state and overrides its cursor, bounds, change test and rotation steps. Before writing, both
 * paths check that the anchor or picture may be edited.
 */
#include "control/input/object_mouse_states.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "base/finally.h"
#include "layout/boxes/box.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/boxes/row.h"
#include "layout/boxes/selection_layout_items.h"
#include "layout/hittest/box_hit_test_calculator.h"
#include "model/core/custom_document_model.h"
#include "model/core/document_model_position.h"
#include "model/core/layout_unit_converters.h"
#include "model/core/unit_converters.h"
#include "model/document/document_selections.h"
#include "model/document/floating_object_layout_modifier.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/floating_object_properties.h"
#include "model/formatting/shape_properties.h"
#include "model/formatting/text_box_properties.h"
#include "model/images/office_image.h"
#include "model/story/inline_picture_run.h"
#include "model/story/selection.h"
#include "model/story/text_runs.h"
#include "platform/input/keys.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/rich_edit_control.h"
#include "view/core/rich_edit_view.h"
#include "view/options/inner_control.h"

namespace qw {

namespace {

// The model's drop asks only for the view the object lands on.
class ViewDropHost final : public IFloatingObjectDropHost {
 public:
  explicit ViewDropHost(RichEditView* view) : view_(view) {}
  IRichEditView* ActiveView() const override { return view_; }

 private:
  // Borrowed, not owned: each host below is a local that serves a single commit.
  RichEditView* view_;
};

// A missing control, or one without its inner control, counts as read-only.
bool IsControlEditable(IRichEditControl* control) {
  return control != nullptr && control->InnerControl() != nullptr &&
         control->InnerControl()->IsEditable();
}

Point TopLeft(const Rect& r) { return {r.left, r.top}; }

// `p` turned clockwise by `degrees` about (cx, cy).
painting::PointF Rotate(painting::PointF p, double cx, double cy, float degrees) {
  const double radians = degrees * std::numbers::pi / 180.0;
  const double dx = p.x - cx;
  const double dy = p.y - cy;
  // With y growing downwards a positive angle turns clockwise. The result stays in floating point,
  // so that several turns can be chained and rounded once at the end.
  return {static_cast<float>(cx + dx * std::cos(radians) - dy * std::sin(radians)),
          static_cast<float>(cy + dx * std::sin(radians) + dy * std::cos(radians))};
}

std::optional<FeedbackTransform> TransformFor(float angle, const Rect& bounds) {
  // An unturned object gets no transform at all; otherwise the turn is about the centre of
  // `bounds`, halves kept.
  if (angle == 0) return std::nullopt;
  return FeedbackTransform{{bounds.left + static_cast<float>(bounds.Width()) / 2.0F,
                            bounds.top + static_cast<float>(bounds.Height()) / 2.0F},
                           angle};
}

// The run index of the first position the page shows of the story; 0 without a page.
int32_t FirstRunIndexOfPage(RichEditView* view, Page* page, CustomPieceTable& story) {
  // 0 is the lowest run index, so it is the fallback whenever the page's first position is not
  // known, including a negative answer from the view.
  if (view == nullptr || page == nullptr) return 0;
  const int32_t first = view->PageFirstLogPosition(page->PageIndex(), story);
  if (first < 0) return 0;
  return DocumentModelPosition::FromLogPosition(&story, first).RunIndex();
}

// Asks about the single character position at the start of the run, which is all that an anchor or
// an inline picture takes. A run that has no position in the story counts as not editable.
bool CanEditRun(CustomPieceTable& story, const RunBase& run) {
  const int32_t position = story.GetRunLogPosition(&run);
  return position >= 0 && story.CanEditRange(position, position + 1);
}

// Null for an object whose content is not a picture, such as a text box.
std::shared_ptr<const OfficeImage> ImageOf(const FloatingObjectAnchorRun& run) {
  FloatingObjectPictureContent* picture = run.PictureContent();
  return picture != nullptr ? picture->Image().SharedImage() : nullptr;
}

// What the feedback strategies read of a state's drawing: the control, its units and page, the
// object's turn and an image stretched over its content.
template <class State>
class StateFeedback : public IMouseHandlerFeedbackState {
 public:
  // Holds the state by reference: the state creates and owns its feedback, so the reference is
  // valid for as long as the feedback is.
  explicit StateFeedback(State& owner) : owner_(owner) {}
  IFeedbackControl& Control() const override { return FeedbackControlOf(owner_.Owner()); }
  const DocumentLayoutUnitConverter& UnitConverter() const override {
    return owner_.GetCustomDocumentModel()->LayoutUnitConverter();
  }
  PageViewInfo* GetPageViewInfo() const override { return owner_.GetPageViewInfo(); }
  // Nothing to do: the preview here is the object itself, not a line.
  void DrawReversibleLineCore() override {}
  [[nodiscard]] std::optional<FeedbackTransform> CreateVisualFeedbackTransform() const override {
    return owner_.CreateVisualFeedbackTransform();
  }
  ImageSizeMode Sizing() const override { return ImageSizeMode::StretchImage; }
  ResizingShadowDisplayMode ShadowDisplayMode() const override {
    return ResizingShadowDisplayMode::Content;
  }

 protected:
  State& owner_;
};

}  // namespace

// ---- What the feedback strategies read of a resize

class RichEditRectangularObjectResizeMouseHandlerState::Feedback final
    : public StateFeedback<RichEditRectangularObjectResizeMouseHandlerState> {
 public:
  using StateFeedback::StateFeedback;
  // Computed from the state on each call, so the strategy draws the latest bounds without being
  // handed them.
  Rect CalculateBoxBounds() const override { return owner_.CalculateBoxBounds(); }
  Rect InitialShapeBounds() const override { return owner_.initial_bounds_; }
  // A floating object's content has its own rectangle inside the shape; other boxes use the
  // starting bounds for both.
  Rect InitialContentBounds() const override {
    const auto* floating = dynamic_cast<const FloatingObjectBox*>(owner_.box_.Get());
    return floating != nullptr ? floating->ContentBounds() : owner_.initial_bounds_;
  }
  Rect ObjectActualBounds() const override { return owner_.object_actual_bounds_; }
  FeedbackBoxKind BoxKind() const override {
    if (dynamic_cast<const FloatingObjectBox*>(owner_.box_.Get()) != nullptr)
      return FeedbackBoxKind::FloatingObject;
    if (dynamic_cast<const InlinePictureBox*>(owner_.box_.Get()) != nullptr)
      return FeedbackBoxKind::InlinePicture;
    return FeedbackBoxKind::Other;
  }
  uint32_t ShapeFillColor() const override {
    // Only an anchored object has a shape; an inline picture reports the colour 0 here and for the
    // outline.
    const FloatingObjectAnchorRun* run = AnchorRun();
    return run != nullptr ? run->Shape().FillColor() : 0;
  }
  uint32_t ShapeOutlineColor() const override {
    const FloatingObjectAnchorRun* run = AnchorRun();
    return run != nullptr ? run->Shape().OutlineColor() : 0;
  }
  std::shared_ptr<const OfficeImage> Image(bool /*read_only*/) const override {
    // An anchored object answers for itself, even with null when it holds no picture; the inline
    // picture is tried only for a box whose run is not an anchor.
    if (const FloatingObjectAnchorRun* run = AnchorRun()) return ImageOf(*run);
    RunBase* run = owner_.box_->GetRun(*owner_.piece_table_);
    if (const auto* picture = RunAs<InlinePictureRun>(run)) return picture->Image().SharedImage();
    return nullptr;
  }

 private:
  // Found again through the box on each call; null when the box's run is not a floating object's
  // anchor.
  const FloatingObjectAnchorRun* AnchorRun() const {
    return RunAs<FloatingObjectAnchorRun>(owner_.box_->GetRun(*owner_.piece_table_));
  }
};

// ---- The keyboard during a resize

bool RichEditRectangularObjectResizeKeyboardHandlerService::HandleKeyDown(KeyEventArgs& args) {
  // Escape drops the resize and is reported as handled. Nothing of this service is read after the
  // call, because the state's Finish unhooks it and lets go of it.
  if (args.key_data == kVkEscape) {
    owner_.HandleEscape();
    return true;
  }
  // A held key repeats its key-down, so only the first one updates the state. The bounds are
  // worked out again at once, so Shift changes the preview without a mouse move.
  if (args.key_data == kVkShift && !shift_pressed_) {
    shift_pressed_ = true;
    owner_.SetShiftPressed(true);
    owner_.Update();
  }
  // Shift is not reported as handled; only Escape is.
  return false;
}

bool RichEditRectangularObjectResizeKeyboardHandlerService::HandleKeyUp(KeyEventArgs& args) {
  if (args.key_data == kVkShift) {
    shift_pressed_ = false;
    owner_.SetShiftPressed(false);
    owner_.Update();
  }
  return false;
}

// ---- Resizing

RichEditRectangularObjectResizeMouseHandlerState::RichEditRectangularObjectResizeMouseHandlerState(
    RichEditMouseController& controller, const HotZone& hot_zone, const BoxHitTestResult& initial)
    : RichEditMouseCustomState(controller),
      box_(hot_zone.Box()),
      piece_table_(hot_zone.PieceTable()),
      hot_zone_(hot_zone, hot_zone.Box()->ActualSizeBounds(),
                [&hot_zone] {
                  // The zone helper needs the angle while the members are still being initialized,
                  // before rotation_angle_ is filled below. Boxes other than floating objects
                  // count as unturned.
                  const auto* floating = dynamic_cast<const FloatingObjectBox*>(hot_zone.Box());
                  return floating != nullptr ? floating->GetBoxEffectiveRotationAngleInDegrees()
                                             : 0.0F;
                }()),
      initial_logical_point_(initial.LogicalPoint()),
      initial_page_(PageOfHit(initial)),
      feedback_(std::make_unique<Feedback>(*this)),
      strategy_(std::make_unique<VCLRectangularObjectResizeMouseHandlerStateStrategy>(*feedback_)),
      initial_bounds_(box_->Bounds()),
      initial_actual_size_bounds_(box_->ActualSizeBounds()) {
  // Kept apart from the angle inside hot_zone_: that one stays at the value of the press, while
  // the rotate state sets a new angle on every move.
  if (const auto* floating = dynamic_cast<const FloatingObjectBox*>(box_.Get()))
    rotation_angle_ = floating->GetBoxEffectiveRotationAngleInDegrees();
  // Taken from the page of the press; ApplyFloatingObjectChanges passes it on as the first run the
  // change may affect.
  if (PieceTable* story = ActivePieceTable())
    min_affected_run_index_ = FirstRunIndexOfPage(ActiveView(), initial_page_.Get(), *story);
  // Equal to the starting bounds, so HasChanges is false until a pointer position has changed
  // them.
  object_actual_bounds_ = initial_actual_size_bounds_;
}

// Defined here, where Feedback is a complete type, as deleting it through a unique_ptr needs.
RichEditRectangularObjectResizeMouseHandlerState::
    ~RichEditRectangularObjectResizeMouseHandlerState() = default;

void RichEditRectangularObjectResizeMouseHandlerState::Start() {
  RichEditMouseCustomState::Start();
  // Read before the first UpdateObjectBounds, which uses it to decide on the proportions.
  shift_pressed_ = Owner().KeyboardModifiers().Contains(ShiftStateItem::Shift);
  SetResizeCursor();
  // The offset must be there before UpdateObjectBounds adds it; with it, the press point gives
  // back the starting bounds.
  initial_offset_ = hot_zone_.CalculateOffset(initial_logical_point_);
  last_logical_point_ = initial_logical_point_;
  UpdateObjectBounds(initial_logical_point_);
  // The page view must be known before the feedback begins, since the strategy asks for it. If
  // there is none, UpdateLogicalPoint leaves the last point alone and the object keeps its bounds.
  if (RichEditView* view = ActiveView(); view != nullptr && initial_page_ != nullptr)
    page_view_info_ = Ref<PageViewInfo>(view->LookupPageViewInfoByPage(*initial_page_));
  strategy_->BeginVisualFeedback();
  InstallKeyboardService();
}

// Undoes Start in reverse order, except that the feedback ends first, while the state it reads is
// still whole.
void RichEditRectangularObjectResizeMouseHandlerState::Finish() {
  strategy_->EndVisualFeedback();
  RestoreKeyboardService();
  RichEditMouseCustomState::Finish();
}

// Puts a service in place of the keyboard handler for the length of the drag, so that Escape and
// Shift reach this state. The replaced handler is kept for RestoreKeyboardService and also given
// to the new service. Without a handler to replace nothing is installed.
void RichEditRectangularObjectResizeMouseHandlerState::InstallKeyboardService() {
  CustomKeyboardController* keyboard = Owner().KeyboardController();
  if (keyboard == nullptr) return;
  kept_service_ = keyboard->Handler();
  if (kept_service_ == nullptr) return;
  keyboard->RemoveHandler(kept_service_);
  service_ =
      std::make_shared<RichEditRectangularObjectResizeKeyboardHandlerService>(kept_service_, *this);
  keyboard->AddHandler(service_);
}

void RichEditRectangularObjectResizeMouseHandlerState::RestoreKeyboardService() {
  // A null kept_service_ means nothing was installed or it has been put back already, so a second
  // call does nothing.
  if (kept_service_ == nullptr) return;
  if (CustomKeyboardController* keyboard = Owner().KeyboardController()) {
    keyboard->RemoveHandler(service_);
    keyboard->AddHandler(kept_service_);
  }
  // Both references are dropped even when the keyboard controller has gone, which leaves the state
  // as it was before the installation.
  service_.reset();
  kept_service_.reset();
}

void RichEditRectangularObjectResizeMouseHandlerState::SetResizeCursor() {
  SetMouseCursor(RichEditCursor::Cross);
}

// Only anchors and inline pictures carry a lock of their own; any other run is treated as locked.
bool RichEditRectangularObjectResizeMouseHandlerState::AspectRatioLocked() const {
  RunBase* run = box_->GetRun(*piece_table_);
  if (const auto* floating = RunAs<FloatingObjectAnchorRun>(run))
    return floating->LockAspectRatio();
  if (const auto* picture = RunAs<InlinePictureRun>(run)) return picture->LockAspectRatio();
  return true;
}

Rect RichEditRectangularObjectResizeMouseHandlerState::KeepAspectRatio(const Rect& bounds) const {
  const Size initial{initial_actual_size_bounds_.Width(), initial_actual_size_bounds_.Height()};
  // An unchanged size returns before the percentage arithmetic, so float rounding cannot make a
  // mere click on a handle look like a change.
  if (bounds.Width() == initial.cx && bounds.Height() == initial.cy) return bounds;
  return hot_zone_.ForceKeepOriginalAspectRatio(bounds, initial, true);
}

void RichEditRectangularObjectResizeMouseHandlerState::UpdateObjectBounds(Point logical) {
  // The press offset was measured in the object's unrotated frame: the pointer is turned into
  // that frame before it is added, so that the pressed point itself gives the bounds unchanged.
  const Point unrotated = hot_zone_.ToUnrotated(logical);
  // With the left edge at 100 and the press at 103 the offset is -3, so the pointer at 113 puts
  // the edge at 110.
  const Point moved{unrotated.x + initial_offset_.x, unrotated.y + initial_offset_.y};
  Rect bounds = hot_zone_.CreateValidBoxBoundsCore(moved);
  // Proportions come last, on bounds already held to at least one unit. Widening a locked 200 by
  // 100 object to 250 by 100 from a corner makes it 250 by 125.
  if (hot_zone_.CanKeepAspectRatio(AspectRatioLocked(), shift_pressed_))
    bounds = KeepAspectRatio(bounds);
  object_actual_bounds_ = bounds;
}

void RichEditRectangularObjectResizeMouseHandlerState::UpdateLogicalPoint(Point physical) {
  RichEditView* view = ActiveView();
  if (view == nullptr || page_view_info_ == nullptr) return;
  PageViewInfo* under = view->GetPageViewInfoFromPoint(physical, false);
  // The page view is replaced only by one with the same index. Over another page, or between
  // pages, the pointer is still measured against the page of the press, so the object can be
  // stretched beyond its edge without a jump in coordinates.
  if (under != nullptr && under->Index() == page_view_info_->Index())
    page_view_info_ = Ref<PageViewInfo>(under);
  last_logical_point_ = view->CreateLogicalPoint(page_view_info_->ClientBounds(), physical);
}

// Called when Shift changes: the pointer has not moved, so the last logical point is used again
// with the new Shift state.
void RichEditRectangularObjectResizeMouseHandlerState::Update() {
  UpdateObjectBounds(last_logical_point_);
  strategy_->ShowVisualFeedback();
}

void RichEditRectangularObjectResizeMouseHandlerState::HandleMouseMove(const MouseEventArgs& args) {
  SetResizeCursor();
  // Taken from the event itself before the bounds are computed, so a Shift press the keyboard
  // service did not see still counts.
  shift_pressed_ = args.shift.Contains(ShiftStateItem::Shift);
  UpdateLogicalPoint(args.mouse_pos);
  UpdateObjectBounds(last_logical_point_);
  strategy_->ShowVisualFeedback();
}

void RichEditRectangularObjectResizeMouseHandlerState::HandleMouseUp(const MouseEventArgs& args) {
  // Keeps the state alive: the switch below may release the controller's reference, and HasChanges
  // and ApplyChanges are still to run.
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  shift_pressed_ = args.shift.Contains(ShiftStateItem::Shift);
  UpdateLogicalPoint(args.mouse_pos);
  UpdateObjectBounds(last_logical_point_);
  // The state is left before the document changes, so the preview and the keyboard service are not
  // in the way when the layout is rebuilt.
  Controller().SwitchToDefaultState();
  // A click on a handle leaves the object as it was, and the undo history too.
  if (HasChanges()) ApplyChanges();
}

// The test for a resize; the rotate state overrides it, because turning leaves these bounds as
// they were.
bool RichEditRectangularObjectResizeMouseHandlerState::HasChanges() const {
  return object_actual_bounds_ != initial_actual_size_bounds_;
}

// The document has not been touched before the release, so leaving the state without ApplyChanges
// is the whole cancellation.
bool RichEditRectangularObjectResizeMouseHandlerState::HandleEscape() {
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  Controller().SwitchToDefaultState();
  return true;
}

std::optional<FeedbackTransform>
RichEditRectangularObjectResizeMouseHandlerState::CreateVisualFeedbackTransform() const {
  // The preview turns about the starting centre even when the new bounds have another one.
  // ApplyFloatingObjectChanges works from the same centre, so the object lands where it was shown.
  return TransformFor(rotation_angle_, initial_bounds_);
}

// Carries the shift and growth of the actual-size bounds over to the box bounds, which may differ
// from them. With actual {10, 10, 110, 60} and box {5, 5, 115, 65}, moving the right edge to 130
// gives the box {5, 5, 135, 65}.
Rect RichEditRectangularObjectResizeMouseHandlerState::CalculateBoxBounds() const {
  const Rect& from = initial_actual_size_bounds_;
  const Rect& to = object_actual_bounds_;
  const int32_t dx = to.left - from.left;
  const int32_t dy = to.top - from.top;
  return {initial_bounds_.left + dx, initial_bounds_.top + dy,
          initial_bounds_.right + dx + to.Width() - from.Width(),
          initial_bounds_.bottom + dy + to.Height() - from.Height()};
}

void RichEditRectangularObjectResizeMouseHandlerState::ApplyChanges() {
  // The change is dropped unless the handle's story is still the active one.
  if (piece_table_ == nullptr || piece_table_ != ActivePieceTable()) return;
  RunBase* run = box_->GetRun(*piece_table_);
  if (run == nullptr || !CanEditRun(*piece_table_, *run)) return;
  if (auto* anchor = RunAs<FloatingObjectAnchorRun>(run)) {
    ApplyFloatingObjectChanges(*anchor);
    return;
  }
  // An inline object has a size but no position or turn to set, so only its size is written. A run
  // that offers no rectangular object is left alone.
  auto* text_run = dynamic_cast<TextRunBase*>(run);
  IRectangularObject* object = text_run != nullptr ? text_run->GetRectangularObject() : nullptr;
  if (object == nullptr) return;
  DocumentModelUpdateScope update(*GetCustomDocumentModel());
  ApplyObjectSize(*object);
}

void RichEditRectangularObjectResizeMouseHandlerState::ApplyFloatingObjectChanges(
    FloatingObjectAnchorRun& run) {
  // The corner's shift in the unrotated frame of the new bounds: the new corner turned with the
  // object about the old centre, then back about the new centre where the object turns now.
  const Rect& initial = initial_actual_size_bounds_;
  // An example: {0, 0, 100, 50} turned by 90 has its centre at (50, 25). Dragging the right edge
  // to 140 moves the drawn corner to (75, -25) and the centre to (50, 45); turned back about that
  // centre the corner is (-20, 20), and this is the shift. Without it the edge opposite the handle
  // would wander as the object grows.
  const double cx = initial.left + initial.Width() / 2.0;
  const double cy = initial.top + initial.Height() / 2.0;
  const Rect& now = object_actual_bounds_;
  const painting::PointF corner =
      Rotate({static_cast<float>(now.left), static_cast<float>(now.top)}, cx, cy, rotation_angle_);
  const painting::PointF centre = Rotate({static_cast<float>(now.left + now.Width() / 2.0),
                                          static_cast<float>(now.top + now.Height() / 2.0)},
                                         cx, cy, rotation_angle_);
  const painting::PointF back = Rotate(corner, centre.x, centre.y, -rotation_angle_);
  // Rounding happens only here, after all three turns, so errors do not add up.
  Point shift{static_cast<int32_t>(std::lround(back.x)) - initial.left,
              static_cast<int32_t>(std::lround(back.y)) - initial.top};
  const FloatingObjectProperties& properties = run.FloatingObjectProperties();
  // An aligned object takes its place on that axis from the alignment, so the shift there is
  // dropped. The other axis keeps its own.
  if (properties.HorizontalPositionAlignment() != RichEditShapeHorizontalAlignment::None)
    shift.x = 0;
  if (properties.VerticalPositionAlignment() != RichEditShapeVerticalAlignment::None) shift.y = 0;

  RichEditView* view = ActiveView();
  // With the corner in place there is nothing to move, and the size and turn are set in a single
  // update. A pure rotation comes this way: its bounds, and so its centre, are the old ones. The
  // same path serves when there is no view or page to place the object on.
  if ((shift.x == 0 && shift.y == 0) || view == nullptr || page_view_info_ == nullptr) {
    DocumentModelUpdateScope update(*GetCustomDocumentModel());
    ApplyFloatingObjectSizeCore(run);
    return;
  }
  IRichEditControl* control = Control();
  if (control == nullptr) return;
  control->BeginUpdate();
  // Pairs the BeginUpdate above on every way out of the function. It is declared before the
  // modifier, so it runs after the modifier is destroyed.
  Finally end([control] { control->EndUpdate(); });
  ViewDropHost host(view);
  // The size change goes in as a callback, so the modifier applies it as part of the move. It
  // refers to `run` and this state, and both outlive the Commit below.
  FloatingObjectResizeLayoutModifier modifier(host, run, piece_table_->CalculateRunIndex(&run, -1),
                                              [this, &run] { ApplyFloatingObjectSizeCore(run); });
  // The corner in layout units of the page, in the object's unrotated frame; Commit takes the same
  // corner as a physical point.
  const Point corner_now{initial.left + shift.x, initial.top + shift.y};
  modifier.SetOldTopLeftCorner(TopLeft(initial));
  modifier.SetCurrentTopLeftCorner(corner_now);
  modifier.SetMinAffectedRunIndex(min_affected_run_index_);
  modifier.Commit(view->CreatePhysicalPoint(*page_view_info_, corner_now));
  // Selects the object again after the move, so that its handles belong to its new place.
  run.Select();
}

void RichEditRectangularObjectResizeMouseHandlerState::ApplyFloatingObjectSizeCore(
    FloatingObjectAnchorRun& run) {
  // A text box that sizes itself to its text would undo a size set by hand, so that option is
  // switched off first.
  if (auto* text_box = dynamic_cast<TextBoxFloatingObjectContent*>(&run.Content()))
    text_box->TextBoxProperties().SetResizeShapeToFitText(false);
  ApplyObjectSize(run);
  // A hook after the size: the rotate state overrides it to store the new angle.
  ApplyRotation(run);
}

// Opens its own update around the size. Callers that already hold one simply nest it.
void RichEditRectangularObjectResizeMouseHandlerState::ApplyObjectSize(IRectangularObject& object) {
  DocumentModelUpdateScope update(*GetCustomDocumentModel());
  ApplyObjectSizeCore(object);
}

void RichEditRectangularObjectResizeMouseHandlerState::ApplyObjectSizeCore(
    IRectangularObject& object) {
  const DocumentModelUnitToLayoutUnitConverter& converter =
      GetCustomDocumentModel()->ToDocumentLayoutUnitConverter();
  // Only width and height are written, converted from layout to model units; the position is dealt
  // with by the caller.
  object.SetActualSize({converter.ToModelUnits(object_actual_bounds_.Width()),
                        converter.ToModelUnits(object_actual_bounds_.Height())});
}

// ---- Rotating

RichEditRectangularObjectRotateMouseHandlerState::RichEditRectangularObjectRotateMouseHandlerState(
    RichEditMouseController& controller, const HotZone& hot_zone, const BoxHitTestResult& initial)
    : RichEditRectangularObjectResizeMouseHandlerState(controller, hot_zone, initial),
      initial_rotation_angle_(RotationAngle()) {}

void RichEditRectangularObjectRotateMouseHandlerState::SetResizeCursor() {
  SetMouseCursor(RichEditCursor::Rotate);
}

void RichEditRectangularObjectRotateMouseHandlerState::UpdateObjectBounds(Point logical) {
  // The base call comes first because the centre is read from the bounds it sets. For the rotation
  // handle they are the starting bounds.
  RichEditRectangularObjectResizeMouseHandlerState::UpdateObjectBounds(logical);
  const Point p = GetHotZone().ToUnrotated(logical);
  const Rect& bounds = ObjectActualBounds();
  const int32_t dx = p.x - (bounds.left + bounds.Width() / 2);
  const int32_t dy = p.y - (bounds.top + bounds.Height() / 2);
  // Each move starts again from the angle at the press, so snapping does not build up. The pointer
  // is in the frame of that angle: for an object turned by 30, straight up gives 30 and straight
  // to the right gives 120.
  SetRotationAngle(CalculateRotationAngle(initial_rotation_angle_, dx, dy, ShiftPressed()));
}

// Turning the object back to where it started counts as no change, and the undo history stays as
// it was.
bool RichEditRectangularObjectRotateMouseHandlerState::HasChanges() const {
  return RotationAngle() != initial_rotation_angle_;
}

void RichEditRectangularObjectRotateMouseHandlerState::ApplyRotation(FloatingObjectAnchorRun& run) {
  // The shape stores its turn in model units, while the states work in degrees.
  run.Shape().SetRotation(
      GetCustomDocumentModel()->UnitConverter().DegreeToModelUnits(RotationAngle()));
}

// ---- Dragging a floating object

class DragFloatingObjectManuallyMouseHandlerState::Feedback final
    : public StateFeedback<DragFloatingObjectManuallyMouseHandlerState> {
 public:
  using StateFeedback::StateFeedback;
  // A move does not change the size, so the box bounds and the actual bounds are the same
  // rectangle here, following the pointer.
  Rect CalculateBoxBounds() const override { return owner_.FeedbackBounds(); }
  Rect InitialShapeBounds() const override { return owner_.initial_shape_bounds_; }
  Rect InitialContentBounds() const override { return owner_.initial_content_bounds_; }
  Rect ObjectActualBounds() const override { return owner_.FeedbackBounds(); }
  FeedbackBoxKind BoxKind() const override { return FeedbackBoxKind::FloatingObject; }
  uint32_t ShapeFillColor() const override {
    // run_ is null until Start has found the anchor, and stays so if the selection is elsewhere;
    // the colours are then 0.
    return owner_.run_ != nullptr ? owner_.run_->Shape().FillColor() : 0;
  }
  uint32_t ShapeOutlineColor() const override {
    return owner_.run_ != nullptr ? owner_.run_->Shape().OutlineColor() : 0;
  }
  std::shared_ptr<const OfficeImage> Image(bool /*read_only*/) const override {
    // Made once in Start, so a mouse move does not build the image again.
    return owner_.feedback_image_;
  }
};

DragFloatingObjectManuallyMouseHandlerState::DragFloatingObjectManuallyMouseHandlerState(
    RichEditMouseController& controller, const BoxHitTestResult& initial)
    : CancellableDragMouseHandlerStateBase(controller),
      box_(initial.GetFloatingObjectBox()),
      initial_logical_click_point_(initial.LogicalPoint()),
      feedback_(std::make_unique<Feedback>(*this)),
      strategy_(std::make_unique<WinFormsDragFloatingObjectManuallyMouseHandlerStateStrategy>(
          *feedback_)) {
  // Without a floating object under the press the state keeps its defaults: Start looks for no
  // anchor, and CommitDrop then refuses the drop.
  if (box_ == nullptr) return;
  old_top_left_corner_ = TopLeft(box_->Bounds());
  // From the press to the corner: a corner at (100, 50) pressed at (130, 70) gives (-30, -20).
  // Adding this to later positions keeps the object under the same spot of the pointer.
  click_point_logical_offset_ = {old_top_left_corner_.x - initial_logical_click_point_.x,
                                 old_top_left_corner_.y - initial_logical_click_point_.y};
  initial_shape_bounds_ = box_->Bounds();
  initial_content_bounds_ = box_->ContentBounds();
  rotation_angle_ = box_->GetBoxEffectiveRotationAngleInDegrees();
  // The first run the move can change: that of the row under the old corner.
  RichEditView* view = ActiveView();
  CustomPieceTable* story = box_->PieceTable();
  Page* page = PageOfHit(initial);
  PageViewInfo* page_view_info =
      view != nullptr && page != nullptr ? view->LookupPageViewInfoByPage(*page) : nullptr;
  // The hit test needs both the story that holds the box and the page view of the press; without
  // them min_affected_run_index_ keeps its initial value.
  if (story == nullptr || page_view_info == nullptr) return;
  BoxHitTestRequest request(story);
  // Hit tests take physical points, so the logical corner is converted through the page it lies
  // on.
  request.physical_point = view->CreatePhysicalPoint(*page_view_info, old_top_left_corner_);
  request.details_level = DocumentLayoutDetailsLevel::Row;
  std::unique_ptr<BoxHitTestResult> row = view->HitTestCore(request, false);
  // A corner that lies on no row, for instance out in a margin, may give no valid row; the index
  // is then left alone.
  if (row != nullptr && row->IsValid(DocumentLayoutDetailsLevel::Row) && row->GetRow() != nullptr)
    min_affected_run_index_ = row->GetRow()->GetFirstPosition(*story).RunIndex();
}

DragFloatingObjectManuallyMouseHandlerState::~DragFloatingObjectManuallyMouseHandlerState() =
    default;

void DragFloatingObjectManuallyMouseHandlerState::Start() {
  // In a read-only control the search is skipped, so run_ stays null and the drop is refused.
  if (IsControlEditable(Control()) && box_ != nullptr) {
    current_top_left_corner_.reset();
    // The selection starts at the object's anchor; one that starts elsewhere has no anchor to
    // move: the drag still shows its feedback and the drop changes nothing.
    const Selection& selection = *Selections()->Full();
    PieceTable* story = ActivePieceTable();
    // A start beyond the end of the active story is not looked up, as it names no run there.
    if (story != nullptr && selection.NormalizedStart() <= story->DocumentEndLogPosition()) {
      const DocumentModelPosition at =
          DocumentModelPosition::FromLogPosition(story, selection.NormalizedStart());
      auto* run = RunAs<FloatingObjectAnchorRun>(story->Runs()[at.RunIndex()]);
      // The anchor at the selection must be the one the pressed box belongs to; otherwise the drag
      // would show one object and move another.
      if (run != nullptr && run == box_->GetRun(*story)) {
        run_ = run;
        floating_object_anchor_run_index_ = at.RunIndex();
      }
    }
    if (run_ != nullptr) {
      std::shared_ptr<const OfficeImage> image = ImageOf(*run_);
      feedback_image_ = strategy_->CreateVisualFeedbackImage(image.get());
    }
  }
  // Called last, so that the run and its image are ready when the base class begins the drag.
  CancellableDragMouseHandlerStateBase::Start();
}

// Empty until the pointer has first been over a page; after that it keeps the last good corner,
// even while the pointer is off the pages.
std::optional<Point> DragFloatingObjectManuallyMouseHandlerState::CurrentTopLeftCorner() const {
  return current_top_left_corner_;
}

// Shared by ContinueDrag and CommitDrop, so that the preview and the drop agree on the corner. It
// returns true only after setting current_top_left_corner_, which CommitDrop relies on when it
// reads the value.
bool DragFloatingObjectManuallyMouseHandlerState::UpdateCurrentHit(Point point) {
  RichEditView* view = ActiveView();
  PieceTable* story = ActivePieceTable();
  if (view == nullptr || story == nullptr) return false;
  BoxHitTestRequest request(story);
  request.physical_point = point;
  request.details_level = DocumentLayoutDetailsLevel::Column;
  SetPageViewInfo(view->GetPageViewInfoFromPoint(point, false));
  current_hit_ = view->HitTestCore(request, false);
  if (current_hit_ == nullptr || !current_hit_->IsValid(DocumentLayoutDetailsLevel::Page)) {
    // Clearing the hit makes CanShowFeedback false off the pages, although the last corner is
    // kept.
    current_hit_.reset();
    return false;
  }
  const Point logical = current_hit_->LogicalPoint();
  // With the offset (-30, -20), the pointer at (230, 170) on the page puts the corner at (200,
  // 150).
  current_top_left_corner_ =
      Point{logical.x + click_point_logical_offset_.x, logical.y + click_point_logical_offset_.y};
  return true;
}

DragDropEffects DragFloatingObjectManuallyMouseHandlerState::ContinueDrag(Point point,
                                                                          DragDropEffects allowed,
                                                                          ShiftState /*shift*/) {
  // A read-only control shows nothing.
  if (!IsControlEditable(Control()) || !UpdateCurrentHit(point)) return {};
  // The old preview goes before the new one is drawn at the moved corner.
  HideVisualFeedback();
  ShowVisualFeedback();
  DragDropEffects effects;
  // Only a move is ever offered, and only if the source allows it; an empty set refuses the drop.
  if (allowed.Contains(DragDropEffect::Move)) effects.Include(DragDropEffect::Move);
  return effects;
}

bool DragFloatingObjectManuallyMouseHandlerState::CanShowFeedback() const {
  // ShowVisualFeedback dereferences the page view, so all three must hold before anything is
  // drawn.
  return current_top_left_corner_.has_value() && GetPageViewInfo() != nullptr &&
         current_hit_ != nullptr;
}

Rect DragFloatingObjectManuallyMouseHandlerState::FeedbackBounds() const {
  // Before the first hit the object is taken to be where it was at the press.
  const Point corner = current_top_left_corner_.value_or(old_top_left_corner_);
  return {corner.x, corner.y, corner.x + initial_shape_bounds_.Width(),
          corner.y + initial_shape_bounds_.Height()};
}

std::optional<FeedbackTransform>
DragFloatingObjectManuallyMouseHandlerState::CreateVisualFeedbackTransform() const {
  if (!CanShowFeedback()) return std::nullopt;
  // The centre is that of the moved bounds, so a turned object keeps turning about itself as it
  // travels.
  return TransformFor(rotation_angle_, FeedbackBounds());
}

void DragFloatingObjectManuallyMouseHandlerState::BeginVisualFeedback() {
  strategy_->BeginVisualFeedback();
}

void DragFloatingObjectManuallyMouseHandlerState::EndVisualFeedback() {
  strategy_->EndVisualFeedback();
  // The image goes with the feedback, since only the preview uses it.
  feedback_image_.reset();
}

void DragFloatingObjectManuallyMouseHandlerState::ShowVisualFeedback() {
  if (!CanShowFeedback()) return;
  strategy_->ShowVisualFeedbackCore(FeedbackBounds(), *GetPageViewInfo(), feedback_image_);
}

void DragFloatingObjectManuallyMouseHandlerState::HideVisualFeedback() {
  strategy_->HideVisualFeedbackCore();
}

// Returns false, with the document unchanged, when there is no anchor, the control or the anchor
// cannot be edited, or the drop is off the pages.
bool DragFloatingObjectManuallyMouseHandlerState::CommitDrop(Point point, ShiftState /*shift*/) {
  IRichEditControl* control = Control();
  RichEditView* view = ActiveView();
  if (run_ == nullptr || view == nullptr || !IsControlEditable(control)) return false;
  SimplePieceTable* story = run_->PieceTable();
  // UpdateCurrentHit is tried last and takes the corner from the drop point itself, not from the
  // last move.
  if (story == nullptr || !CanEditRun(*story, *run_) || !UpdateCurrentHit(point)) return false;
  // The preview is taken away before the document changes and the page is laid out again.
  HideVisualFeedback();
  control->BeginUpdate();
  Finally end([control] { control->EndUpdate(); });
  const float scale = view->ScaleFactor();
  // The drop point is physical and the offset logical, so the offset is scaled by the zoom: at
  // scale 2, (-30, -20) becomes (-60, -40), and a drop at (500, 300) aims at (440, 260).
  const Point target{
      point.x + static_cast<int32_t>(std::lround(click_point_logical_offset_.x * scale)),
      point.y + static_cast<int32_t>(std::lround(click_point_logical_offset_.y * scale))};
  ViewDropHost host(view);
  // Uses the anchor's run index found in Start, which must still be the place of run_ in its
  // story.
  FloatingObjectLayoutModifier modifier(host, *run_, floating_object_anchor_run_index_);
  modifier.SetOldTopLeftCorner(old_top_left_corner_);
  // The corner is certain to have a value here, because UpdateCurrentHit has just succeeded.
  modifier.SetCurrentTopLeftCorner(*current_top_left_corner_);
  modifier.SetMinAffectedRunIndex(min_affected_run_index_);
  modifier.Commit(target);
  // The moved object is selected again, so the user can go on working with it.
  run_->Select();
  return true;
}

}  // namespace qw
