/*
 * Carries the current paragraph's tab and indent markers through a drag and turns the drop into
 * commands on the editing control. While the mouse moves, OnMove converts the ruler x to model
 * units and SetNewValue stores the result and moves the marker; Commit then builds its command
 * from the new value. The value from the start of the drag stays beside the new one, since the
 * commits and the linked markers work from the difference. The three left-side markers reach each
 * other through raw pointers, so the zone list has to keep them alive together. The corner toggle
 * holds one sample zone per kind and shows the one chosen by the control's tab type index.
 */
#include "control/ruler/paragraph_hot_zones.h"

#include "base/rounding.h"
#include "commands/core/multi_command.h"
#include "commands/editing/delete_commands.h"
#include "commands/editing/insert_commands.h"
#include "commands/formatting/paragraph_commands.h"
#include "control/ruler/horizontal_ruler_view_info.h"
#include "model/core/custom_document_model.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/ruler_options.h"
#include "model/core/unit_converters.h"

namespace qw {

namespace {

// Runs a command made on the editing control; nothing without one (a ruler being torn down).
template <class C, class... Args>
void RunCommand(RulerControlBase& control, Args&&... args) {
  IRichEditControl* rich_edit = control.GetRichEditControl();
  if (!rich_edit) return;
  C command(*rich_edit, std::forward<Args>(args)...);
  command.Execute();
}

}  // namespace

// ---- Tabs

TabHotZone::TabHotZone(RulerControlBase& control, const qw::TabInfo& tab_info)
    : HorizontalRulerHotZone(control), old_tab_info_(tab_info), tab_info_(tab_info) {}

// The whole button set is compared, so left and right held together do not activate the tab.
bool TabHotZone::CanActivate(MouseButtons buttons) const {
  return buttons == MouseButtons{MouseButton::Left} || buttons == MouseButtons{MouseButton::Right};
}

// Builds a fresh stop at the new position and keeps its alignment, leader and deleted flag. The
// default flag is cleared, so a dragged stop is an explicit one. The old info is left alone
// because Commit needs it to name the stop to delete.
void TabHotZone::SetNewValue(int32_t value) {
  tab_info_ = qw::TabInfo(value, tab_info_.alignment, tab_info_.leader,
                          {.deleted = tab_info_.deleted, .is_default = false});
  MoveToValue(value);
}

// Takes the horizontal limits from the client band but the vertical ones from the full bounds, so
// a pointer above or below the band, yet still on the ruler, counts as inside. Without a view info
// the answer is false, and Commit then deletes without inserting.
bool TabHotZone::IsPointInRulerArea(Point p) const {
  const RulerViewInfoBase* view_info = ViewInfo();
  if (!view_info) return false;
  const Rect area{view_info->ClientBounds().left, view_info->Bounds().top,
                  view_info->ClientBounds().right, view_info->Bounds().bottom};
  return Contains(area, p);
}

void TabHotZone::OnMove(Point mouse_position) {
  const HorizontalRulerViewInfo* view_info = HorizontalViewInfo();
  if (!view_info) return;
  // The value follows the mouse even off the ruler, where the tab is merely hidden; coming back
  // shows it again at the current position.
  SetNewValue(view_info->GetModelPositionInCell(mouse_position.x));
  SetVisible(IsPointInRulerArea(mouse_position));
}

void TabHotZone::Commit(Point mouse_position) {
  IRichEditControl* rich_edit = RulerControl().GetRichEditControl();
  if (rich_edit) {
    CommandCollection commands;
    // The delete comes first: for a tab dropped where it started, both commands name the same
    // position, and a delete run last would be aimed at the stop just inserted.
    commands.push_back(std::make_unique<DeleteTabAtParagraphCommand>(*rich_edit, old_tab_info_));
    if (IsPointInRulerArea(mouse_position)) {
      commands.push_back(std::make_unique<InsertTabToParagraphCommand>(*rich_edit, tab_info_));
    }
    CustomTransactedMultiCommand command(*rich_edit, std::move(commands),
                                         MultiCommandExecutionMode::ExecuteAllAvailable,
                                         MultiCommandUpdateUIStateMode::EnableIfAllAvailable);
    command.Execute();
  }
  // Runs with or without an editing control.
  RulerControl().Reset();
}

void TabHotZone::OnMouseDoubleClick() { RulerControl().ShowDialog(RulerDialog::Tabs); }

LeftTabHotZone::LeftTabHotZone(RulerControlBase& control, const Rect& bounds,
                               const qw::TabInfo& tab_info)
    : TabHotZone(control, tab_info) {
  PlaceAt(bounds);
}

Rect LeftTabHotZone::CalculateBounds(const Rect& anchor) const {
  const Size size = OwnSize();
  const int32_t bottom = ViewInfo() ? ViewInfo()->ClientBounds().bottom : anchor.bottom;
  return RectFromSize(anchor.left, bottom - size.cy, size.cx, size.cy);
}

Ref<RulerHotZone> LeftTabHotZone::CreateEmptyClone() const {
  return MakeRef<LeftTabHotZone>(RulerControl(), Bounds(), TabInfo());
}

RightTabHotZone::RightTabHotZone(RulerControlBase& control, const Rect& bounds,
                                 const qw::TabInfo& tab_info)
    : TabHotZone(control, tab_info) {
  PlaceAt(bounds);
}

// Uses just the anchor's left as the tab position and ends the glyph there. With the anchor at
// 100, a size of 20 by 10 and a client bottom of 50, the glyph spans x 80 to 100 and y 40 to 50.
Rect RightTabHotZone::CalculateBounds(const Rect& anchor) const {
  const Size size = OwnSize();
  const int32_t bottom = ViewInfo() ? ViewInfo()->ClientBounds().bottom : anchor.bottom;
  return RectFromSize(anchor.left - size.cx, bottom - size.cy, size.cx, size.cy);
}

Ref<RulerHotZone> RightTabHotZone::CreateEmptyClone() const {
  return MakeRef<RightTabHotZone>(RulerControl(), Bounds(), TabInfo());
}

namespace {

// Shared by the centre and decimal kinds. The halving is integer division: a width of 15 puts 7
// units left of the position and 8 right of it.
Rect CenteredTabBounds(const RulerViewInfoBase* view_info, Size size, const Rect& anchor) {
  const int32_t bottom = view_info ? view_info->ClientBounds().bottom : anchor.bottom;
  return RectFromSize(anchor.left - size.cx / 2, bottom - size.cy, size.cx, size.cy);
}

}  // namespace

CenterTabHotZone::CenterTabHotZone(RulerControlBase& control, const Rect& bounds,
                                   const qw::TabInfo& tab_info)
    : TabHotZone(control, tab_info) {
  PlaceAt(bounds);
}

Rect CenterTabHotZone::CalculateBounds(const Rect& anchor) const {
  return CenteredTabBounds(ViewInfo(), OwnSize(), anchor);
}

Ref<RulerHotZone> CenterTabHotZone::CreateEmptyClone() const {
  return MakeRef<CenterTabHotZone>(RulerControl(), Bounds(), TabInfo());
}

DecimalTabHotZone::DecimalTabHotZone(RulerControlBase& control, const Rect& bounds,
                                     const qw::TabInfo& tab_info)
    : TabHotZone(control, tab_info) {
  PlaceAt(bounds);
}

Rect DecimalTabHotZone::CalculateBounds(const Rect& anchor) const {
  return CenteredTabBounds(ViewInfo(), OwnSize(), anchor);
}

Ref<RulerHotZone> DecimalTabHotZone::CreateEmptyClone() const {
  return MakeRef<DecimalTabHotZone>(RulerControl(), Bounds(), TabInfo());
}

// ---- Indents

IndentHotZone::IndentHotZone(RulerControlBase& control, int32_t indent)
    : HorizontalRulerHotZone(control), indent_(indent), new_indent_(indent) {
  // The limits are ruler x coordinates, unlike the indents, which are model units. They start as
  // the whole client band and can be narrowed through the border setters.
  const RulerViewInfoBase* view_info = ViewInfo();
  right_border_ = view_info ? view_info->ClientBounds().right : 0;
  left_border_ = view_info ? view_info->ClientBounds().left : 0;
}

// Leaves the starting indent untouched: the linked markers and the left indent's Commit measure
// the shift against it.
void IndentHotZone::SetNewValue(int32_t value) {
  new_indent_ = value;
  MoveToValue(value);
}

void IndentHotZone::OnMove(Point mouse_position) {
  // Both limits are inclusive. The test is on the raw mouse x, before the conversion to model
  // units.
  if (mouse_position.x < left_border_ || mouse_position.x > right_border_) return;
  const HorizontalRulerViewInfo* view_info = HorizontalViewInfo();
  if (view_info) SetNewValue(view_info->GetModelPositionInCell(mouse_position.x));
}

void IndentHotZone::OnMouseDoubleClick() { RulerControl().ShowDialog(RulerDialog::Paragraph); }

FirstLineIndentHotZone::FirstLineIndentHotZone(RulerControlBase& control, const Rect& bounds,
                                               int32_t indent, int32_t left_indent)
    : IndentHotZone(control, indent), left_indent_(left_indent) {
  SetBounds(bounds);
  SetNewValue(indent);
}

Rect FirstLineIndentHotZone::CalculateBounds(const Rect& anchor) const {
  const Size size = OwnSize();
  const int32_t top = ViewInfo() ? ViewInfo()->ClientBounds().top : anchor.top;
  // Hangs from the ruler's top edge.
  return RectFromSize(anchor.left - size.cx / 2,
                      top - RulerControl().Painter().GetRulerNearMargin(), size.cx, size.cy);
}

// The marker's value counts from the column or cell start, the command's from the left indent.
// With a left indent of 720, a drop at 1080 sends 360 and a drop at 360 sends -360, a hanging
// first line.
void FirstLineIndentHotZone::Commit(Point /*mouse_position*/) {
  RunCommand<ChangeParagraphFirstLineIndentCommand>(RulerControl(), NewIndent() - left_indent_);
}

Ref<RulerHotZone> FirstLineIndentHotZone::CreateEmptyClone() const {
  return MakeRef<FirstLineIndentHotZone>(RulerControl(), Bounds(), NewIndent(), left_indent_);
}

LeftIndentHotZone::LeftIndentHotZone(RulerControlBase& control, const Rect& bounds, int32_t indent,
                                     LeftBottomHotZone* left_bottom, int32_t first_line_indent)
    : IndentHotZone(control, indent),
      left_bottom_(left_bottom),
      first_line_indent_(first_line_indent) {
  SetBounds(bounds);
  SetNewValue(indent);
}

// The box height is read from the partner's current bounds, and is zero without a partner. With a
// client bottom of 40, a far margin of 5, a box of 6 and an own height of 11, the top is 40 + 5 -
// 6 - 11 = 28.
Rect LeftIndentHotZone::CalculateBounds(const Rect& anchor) const {
  const Size size = OwnSize();
  const int32_t bottom = ViewInfo() ? ViewInfo()->ClientBounds().bottom : anchor.bottom;
  const int32_t box = left_bottom_ ? left_bottom_->Bounds().Height() : 0;
  // Stands on the box.
  return RectFromSize(anchor.left - size.cx / 2,
                      bottom + RulerControl().Painter().GetRulerFarMargin() - box - size.cy,
                      size.cx, size.cy);
}

// Goes through the box because it holds the pointers to both other markers; its AddFakeHotZone
// covers all three. A new zone has no earlier place to mark.
void LeftIndentHotZone::LeaveGhosts() {
  if (!IsNew() && left_bottom_) left_bottom_->AddFakeHotZone();
}

void LeftIndentHotZone::OnMove(Point mouse_position) {
  IndentHotZone::OnMove(mouse_position);
  // Calls the box's SetNewValue rather than its OnMove, which would drag the first-line marker
  // along too. If the move was refused at a limit, NewIndent is still the last accepted value and
  // the box stays put.
  if (left_bottom_) left_bottom_->SetNewValue(NewIndent());
}

void LeftIndentHotZone::Commit(Point /*mouse_position*/) {
  IRichEditControl* rich_edit = RulerControl().GetRichEditControl();
  if (!rich_edit) return;
  // The first line keeps its place on the page while the left indent moves: both in one update.
  CustomDocumentModel& model = RulerControl().GetCustomDocumentModel();
  model.BeginUpdate();
  RunCommand<ChangeParagraphFirstLineIndentCommand>(RulerControl(),
                                                    first_line_indent_ + Indent() - NewIndent());
  RunCommand<ChangeParagraphLeftIndentCommand>(RulerControl(), NewIndent());
  model.EndUpdate();
}

Ref<RulerHotZone> LeftIndentHotZone::CreateEmptyClone() const {
  return MakeRef<LeftIndentHotZone>(RulerControl(), Bounds(), NewIndent(), left_bottom_,
                                    first_line_indent_);
}

LeftBottomHotZone::LeftBottomHotZone(RulerControlBase& control, const Rect& bounds, int32_t indent,
                                     int32_t right_border, FirstLineIndentHotZone* first_line)
    : IndentHotZone(control, indent), first_line_(first_line) {
  SetBounds(bounds);
  SetNewValue(indent);
  // Replaces the client's right edge set by the base constructor. The limit is later handed on to
  // the triangle.
  SetRightBorder(right_border);
}

Rect LeftBottomHotZone::CalculateBounds(const Rect& anchor) const {
  const Size size = OwnSize();
  const int32_t bottom = ViewInfo() ? ViewInfo()->ClientBounds().bottom : anchor.bottom;
  return RectFromSize(anchor.left - size.cx / 2,
                      bottom + RulerControl().Painter().GetRulerFarMargin() - size.cy, size.cx,
                      size.cy);
}

// The first-line marker holds an absolute position while the triangle wants an offset: a first
// line at 1080 over a box at 720 gives 360. Without a first-line marker the offset is 0. Box and
// triangle then point at each other without owning, and the reference put into `zones` keeps the
// triangle alive.
void LeftBottomHotZone::CreateLeftIndentHotZone(const Rect& bounds,
                                                std::vector<Ref<RulerHotZone>>& zones) {
  const int32_t first_line = first_line_ ? first_line_->Indent() : Indent();
  auto zone =
      MakeRef<LeftIndentHotZone>(RulerControl(), bounds, Indent(), this, first_line - Indent());
  zone->SetRightBorder(RightBorder());
  left_indent_ = zone.Get();
  zones.push_back(std::move(zone));
}

void LeftBottomHotZone::AddFakeHotZone() {
  if (first_line_) first_line_->AddFakeHotZone();
  if (left_indent_) left_indent_->AddFakeHotZone();
  // The base version is named explicitly, as a plain call would enter this override again.
  IndentHotZone::AddFakeHotZone();
}

void LeftBottomHotZone::OnMove(Point mouse_position) {
  if (first_line_) {
    // Where the first-line marker would land if the box followed the mouse, taken from the present
    // distance between the two. With the box at 100, the first line at 140 and a right limit of
    // 500, a mouse at 470 gives 510 and the move is refused. The base OnMove still checks the
    // mouse itself, so both points must lie within the limits.
    const int32_t x = mouse_position.x + (first_line_->Bounds().left - Bounds().left);
    if (LeftBorder() <= x && x <= RightBorder()) IndentHotZone::OnMove(mouse_position);
  } else {
    IndentHotZone::OnMove(mouse_position);
  }
  if (left_indent_) left_indent_->SetNewValue(NewIndent());
  // Keeps the original distance: with the first line at 1080 and the box at 720, a new indent of
  // 1080 puts the first line at 1440. Working from the starting values means no error builds up
  // over many moves.
  if (first_line_) first_line_->SetNewValue(NewIndent() + first_line_->Indent() - Indent());
}

// The left indent alone is enough, because the first-line indent is relative to it and moves
// along.
void LeftBottomHotZone::Commit(Point /*mouse_position*/) {
  RunCommand<ChangeParagraphLeftIndentCommand>(RulerControl(), NewIndent());
}

Ref<RulerHotZone> LeftBottomHotZone::CreateEmptyClone() const {
  // The clone has no left indent partner.
  return MakeRef<LeftBottomHotZone>(RulerControl(), Bounds(), NewIndent(), RightBorder(),
                                    first_line_);
}

RightIndentHotZone::RightIndentHotZone(RulerControlBase& control, const Rect& bounds,
                                       int32_t indent)
    : IndentHotZone(control, indent) {
  // The incoming rectangle is an anchor whose left is the marker's centre, so it is converted
  // before being stored.
  SetBounds(CalculateBounds(bounds));
}

Rect RightIndentHotZone::CalculateBounds(const Rect& anchor) const {
  const Size size = OwnSize();
  const int32_t bottom = ViewInfo() ? ViewInfo()->ClientBounds().bottom : anchor.bottom;
  return RectFromSize(anchor.left - size.cx / 2, bottom - size.cy, size.cx, size.cy);
}

// Replaces the base version because the value grows from the right edge towards the left, so the
// view info's right-indent conversion has to find the x. The value is stored even when there is no
// view info to place the marker with.
void RightIndentHotZone::SetNewValue(int32_t value) {
  SetNewIndentValue(value);
  const HorizontalRulerViewInfo* view_info = HorizontalViewInfo();
  if (!view_info) return;
  const int32_t x = view_info->GetRightIndentRulerPosition(value);
  const Rect& old = Bounds();
  SetBounds(CalculateBounds(RectFromSize(x, old.top, old.Width(), old.Height())));
}

// Same limits as the base version, but the x becomes a distance from the right edge, not a
// position from the left.
void RightIndentHotZone::OnMove(Point mouse_position) {
  if (mouse_position.x < LeftBorder() || mouse_position.x > RightBorder()) return;
  const HorizontalRulerViewInfo* view_info = HorizontalViewInfo();
  if (view_info) SetNewValue(view_info->GetRightIndentModelPosition(mouse_position.x));
}

void RightIndentHotZone::Commit(Point /*mouse_position*/) {
  RunCommand<ChangeParagraphRightIndentCommand>(RulerControl(), NewIndent());
}

Ref<RulerHotZone> RightIndentHotZone::CreateEmptyClone() const {
  return MakeRef<RightIndentHotZone>(RulerControl(), Bounds(), NewIndent());
}

// ---- The tab type toggle

TabTypeToggleHotZone::TabTypeToggleHotZone(RulerControlBase& control, const Rect& bounds)
    : HorizontalRulerHotZone(control) {
  // The order matters: the sample zones are built from the bounds set here, and the glyph
  // rectangle needs the samples.
  SetBounds(control.PixelsToLayoutUnits(bounds));
  hot_zones_ = CreateToggleHotZones();
  hot_zone_bounds_ = CalculateHotZoneBounds();
}

// The order of the list gives the tab type index its meaning. With everything allowed, 0 to 3 are
// the left, right, centre and decimal tabs and 4 is the first-line indent; with tabs switched off
// the first-line indent becomes 0.
std::vector<Ref<RulerHotZone>> TabTypeToggleHotZone::CreateToggleHotZones() const {
  std::vector<Ref<RulerHotZone>> result;
  RulerControlBase& control = RulerControl();
  const auto& capabilities = control.GetCustomDocumentModel().DocumentCapabilities();
  const HorizontalRulerOptions& options = control.HorizontalRuler();
  if (capabilities.ParagraphTabsAllowed() && options.ShowTabs()) {
    result.push_back(
        MakeRef<LeftTabHotZone>(control, Bounds(), qw::TabInfo(-1, TabAlignmentType::Left)));
    result.push_back(
        MakeRef<RightTabHotZone>(control, Bounds(), qw::TabInfo(-1, TabAlignmentType::Right)));
    result.push_back(
        MakeRef<CenterTabHotZone>(control, Bounds(), qw::TabInfo(-1, TabAlignmentType::Center)));
    result.push_back(
        MakeRef<DecimalTabHotZone>(control, Bounds(), qw::TabInfo(-1, TabAlignmentType::Decimal)));
  }
  if (capabilities.ParagraphFormattingAllowed() && options.ShowLeftIndent()) {
    result.push_back(MakeRef<FirstLineIndentHotZone>(control, Bounds(), 0, 0));
  }
  // Keeps the list from ever being empty, which HotZone relies on when it falls back to the first
  // entry.
  if (result.empty()) result.push_back(MakeRef<EmptyHorizontalRulerHotZone>(control, Bounds()));
  return result;
}

// The index lives in the control and may outlast the list it was chosen from: an index of 4 finds
// nothing after tabs are disallowed and one entry is left, so the first kind is used. A negative
// index ends there too.
RulerHotZone& TabTypeToggleHotZone::HotZone() const {
  const int32_t index = RulerControl().TabTypeIndex();
  if (index >= 0 && static_cast<size_t>(index) < hot_zones_.size()) {
    return *hot_zones_[static_cast<size_t>(index)];
  }
  return *hot_zones_.front();
}

// Centres the shown kind in the square, then converts to pixels; the toggle's own bounds stay in
// layout units. A width of 16 in a square of 24 leaves 4 on each side.
Rect TabTypeToggleHotZone::CalculateHotZoneBounds() const {
  const Size size = RulerControl().CalculateHotZoneSize(HotZone());
  const Rect& own = Bounds();
  return RulerControl().LayoutUnitsToPixels(RectFromSize(own.left + (own.Width() - size.cx) / 2,
                                                         own.top + (own.Height() - size.cy) / 2,
                                                         size.cx, size.cy));
}

void TabTypeToggleHotZone::Commit(Point /*mouse_position*/) {
  int32_t index = RulerControl().TabTypeIndex() + 1;
  // With five kinds, a click on index 4 wraps to 0; with one kind the index stays 0.
  if (index >= static_cast<int32_t>(hot_zones_.size())) index = 0;
  RulerControl().SetTabTypeIndex(index);
  // The kinds differ in size, so the rectangle is worked out again after the index has changed.
  hot_zone_bounds_ = CalculateHotZoneBounds();
}

Ref<RulerHotZone> TabTypeToggleHotZone::CreateEmptyClone() const {
  // The constructor expects pixels and converts them itself, hence the display bounds here and not
  // the layout ones.
  return MakeRef<TabTypeToggleHotZone>(RulerControl(), DisplayBounds());
}

}  // namespace qw
