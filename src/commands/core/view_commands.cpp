/*
 * Carries out the commands that change how the document is shown: hidden text, rulers, zoom,
 * active view, page colour and scrolling, together with the choice behind the indent buttons. Most
 * read the active view or the control's options, and change them in ExecuteCore after the menu
 * state has been offered. Commands that take a value, such as a zoom or a colour, receive it
 * through a value-based UI state, keep it in a field in ForceExecute and use it when ExecuteCore
 * runs. The scroll commands judge their success by whether the scroll bar moved.
 */
#include "commands/core/view_commands.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "base/rounding.h"
#include "model/core/batch_update_helper.h"
#include "model/core/custom_document_model.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/layout_unit_converters.h"
#include "model/core/rich_edit_options.h"
#include "model/core/ruler_options.h"
#include "model/core/unit_converters.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/formatting/document_settings.h"
#include "model/story/selection.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "model/story/visible_text_filter.h"
#include "view/core/rich_edit_control.h"
#include "view/core/rich_edit_view.h"
#include "view/core/scroll_bar_adapter.h"
#include "view/core/view_scroll_controllers.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {

// Show/Hide ¶ -----------------------------------------------------------------------------------

void ToggleShowWhitespaceCommand::ExecuteCore() {
  // Spans both the option change and the selection move, so the two belong to one model update.
  DocumentModelUpdateScope update(GetSimpleDocumentModel());
  RichEditControlOptionsBase& options = Options();
  // The model lays its stories out again and swaps their navigation filters as the option changes.
  options.SetShowHiddenText(!options.ShowHiddenText());
  // Has to follow the option change: the navigation filter it asks is the one now in force, and
  // the old one would judge positions by the former setting.
  KeepSelectionVisible();
}

void ToggleShowWhitespaceCommand::KeepSelectionVisible() {
  Selection* selection = GetSelections().Full();
  if (selection == nullptr) return;
  const VisibleTextFilterBase& filter = GetActivePieceTable().NavigationVisibleTextFilter();
  // A position in a visible run stays as it is; one in a hidden run goes to the visible position
  // the filter offers.
  auto visible = [&filter](const DocumentModelPosition& position) {
    if (filter.IsRunVisible(position.RunIndex())) return position.LogPosition();
    return filter.GetVisibleLogPosition(position);
  };
  // Both ends are worked out before either is set, so the second is not read from a half-moved
  // interval. The ends are taken unnormalized, which keeps the direction of a backward selection.
  const int32_t start = visible(selection->Interval().Start());
  const int32_t end = visible(selection->Interval().End());
  selection->SetStart(start);
  selection->SetEnd(end);
}

void ToggleShowWhitespaceCommand::UpdateUIStateCore(ICommandUIState& state) {
  state.SetEnabled(true);
  state.SetVisible(true);
  state.SetChecked(Options().ShowHiddenText());
}

// Indent buttons --------------------------------------------------------------------------------

int32_t ChangeIndentCommand::StartParagraphIndex() const {
  // Needs a full selection, as do the other selection helpers of this class: Full() is
  // dereferenced directly.
  const Selection& selection = *GetSelections().Full();
  return selection.Interval().NormalizedStart().ParagraphIndex();
}

int32_t ChangeIndentCommand::EndParagraphIndex() const {
  const Selection& selection = *GetSelections().Full();
  // With paragraphs at 0 to 9 and 10 to 19, a selection from 0 to 10 looks up position 9 and ends
  // in paragraph 0. A caret at 10 has length 0 and stays in paragraph 1.
  const DocumentModelPosition& end = selection.Interval().NormalizedEnd();
  // A selection that ends right after a paragraph mark does not reach into the next paragraph.
  if (selection.Length() != 0 && end.LogPosition() > 0)
    return GetActivePieceTable().FindParagraphIndex(end.LogPosition() - 1);
  return end.ParagraphIndex();
}

bool ChangeIndentCommand::AllSelectedParagraphsInList() const {
  const ParagraphCollection& paragraphs = GetActivePieceTable().Paragraphs();
  const int32_t last = EndParagraphIndex();
  // A single paragraph outside a list is enough to send the whole selection down the plain indent
  // path.
  for (int32_t i = StartParagraphIndex(); i <= last; ++i)
    if (!paragraphs[i]->IsInList()) return false;
  return true;
}

// Searches backwards for an earlier paragraph with the same numbering list index, stepping over
// plain paragraphs and other lists. For paragraphs in list 1, no list, list 1, the third is not
// first, because the walk reaches the first one. The answer means something only when the start
// paragraph is itself in a list, which ExecuteCore makes sure of beforehand.
bool ChangeIndentCommand::IsFirstParagraphInList() const {
  const int32_t start = StartParagraphIndex();
  if (start == 0) return true;
  const ParagraphCollection& paragraphs = GetActivePieceTable().Paragraphs();
  const int32_t list_index = paragraphs[start]->GetNumberingListIndex();
  for (int32_t i = start - 1; i >= 0; --i) {
    const Paragraph* paragraph = paragraphs[i];
    if (paragraph->IsInList() && paragraph->GetNumberingListIndex() == list_index) return false;
  }
  return true;
}

// True only for a caret, not a selection, standing exactly at the start of its paragraph.
bool ChangeIndentCommand::SelectionBeginFirstRowStartPos() const {
  const Selection& selection = *GetSelections().Full();
  return selection.Length() == 0 &&
         selection.Start() ==
             GetActivePieceTable().Paragraphs()[StartParagraphIndex()]->LogPosition();
}

void ChangeIndentCommand::ExecuteCore() {
  if (AllSelectedParagraphsInList())
    ChangeListIndent();
  else
    ApplyParagraphLeftIndentChange();
}

// Only the start of the selection decides here: the first paragraph of its list leads to the
// indent change, a later one to the level change.
void ChangeIndentCommand::ChangeListIndent() {
  if (IsFirstParagraphInList())
    ApplyNumerationParagraphIndentChange();
  else
    ApplyNumerationLevelChange();
}

void ChangeIndentCommand::UpdateUIStateCore(ICommandUIState& state) {
  ApplyEditableCapabilityToUIState(state,
                                   Capability(DocumentCapabilityOption::ParagraphFormatting));
  // Comes second, so document protection acts on the state that the capability has already set.
  ApplyDocumentProtectionToUIState(state);
}

namespace {

void ExecuteAsked(std::unique_ptr<Command> command) {
  if (command) command->Execute();
}

// Skips Command::Execute and hands ForceExecute a fresh default state.
// RichEditMenuItemSimpleCommand::ForceExecute does not consult UpdateUIState, so such a command
// runs whatever its menu state would say. A null command means there is nothing to run.
void ExecuteUnasked(std::unique_ptr<Command> command) {
  if (!command) return;
  DefaultCommandUIState state;
  command->ForceExecute(state);
}

}  // namespace

void IncrementIndentCommand::ApplyNumerationParagraphIndentChange() {
  ExecuteAsked(CreateNumerationParagraphIndentCommand());
}
void IncrementIndentCommand::ApplyNumerationLevelChange() {
  ExecuteAsked(CreateNumerationLevelCommand());
}
void IncrementIndentCommand::ApplyParagraphLeftIndentChange() {
  ExecuteAsked(CreateParagraphLeftIndentCommand());
}

// The decrement side uses ExecuteUnasked in all three branches, where the increment side uses
// ExecuteAsked. The choice between the branches is the same for both and lies in
// ChangeIndentCommand.
void DecrementIndentCommand::ApplyNumerationParagraphIndentChange() {
  ExecuteUnasked(CreateNumerationParagraphIndentCommand());
}
void DecrementIndentCommand::ApplyNumerationLevelChange() {
  ExecuteUnasked(CreateNumerationLevelCommand());
}
void DecrementIndentCommand::ApplyParagraphLeftIndentChange() {
  ExecuteUnasked(CreateParagraphLeftIndentCommand());
}

// Rulers ----------------------------------------------------------------------------------------

namespace {

// By RulerSide.
constexpr CommandInfo kRulers[] = {
    {RichEditCommandId::ToggleShowHorizontalRuler,
     CommandStringId::RichEditCommandToggleShowHorizontalRulerDescription,
     CommandStringId::RichEditCommandToggleShowHorizontalRulerMenuCaption,
     u"RichEdit\\RulerHorizontal.png"},
    {RichEditCommandId::ToggleShowVerticalRuler,
     CommandStringId::RichEditCommandToggleShowVerticalRulerDescription,
     CommandStringId::RichEditCommandToggleShowVerticalRulerMenuCaption,
     u"RichEdit\\RulerVertical.png"},
};
// Info() indexes the table with the enum value, so the entries must follow the order of RulerSide.
// The assertion catches a missing or extra entry but not two that are swapped.
static_assert(std::size(kRulers) == static_cast<std::size_t>(RulerSide::Vertical) + 1);

}  // namespace

const CommandInfo& ToggleShowRulersCommandBase::Info() const {
  return kRulers[static_cast<std::size_t>(side_)];
}

// Auto defers to the active view, so the same option value can mean shown in one view and not
// shown in another.
bool ToggleShowRulersCommandBase::IsRulerVisible(RichEditRulerVisibility visibility) const {
  return visibility == RichEditRulerVisibility::Visible ||
         (visibility == RichEditRulerVisibility::Auto && ShowRulerByDefault());
}

void ToggleShowRulersCommandBase::ExecuteCore() {
  RulerOptions& ruler = GetRulerOptions();
  // Showing a ruler again sets Auto and not Visible, which leaves the decision with the view.
  // Visible therefore goes to Hidden and then to Auto; the toggle does not restore an explicit
  // Visible.
  ruler.SetVisibility(IsRulerVisible(ruler.Visibility()) ? RichEditRulerVisibility::Hidden
                                                         : RichEditRulerVisibility::Auto);
}

void ToggleShowRulersCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  state.SetVisible(true);
  // Available only where the view shows this ruler by default, because elsewhere the Auto set by
  // ExecuteCore would still show nothing. The check mark is independent of this: an explicit
  // Visible is checked even while the command is disabled.
  state.SetEnabled(ShowRulerByDefault());
  state.SetChecked(IsRulerVisible(GetRulerOptions().Visibility()));
}

bool ToggleShowRulersCommandBase::ShowRulerByDefault() const {
  const RichEditView* view = GetActiveView();
  // Without an active view an Auto ruler counts as not shown and the command is disabled.
  if (view == nullptr) return false;
  return side_ == RulerSide::Horizontal ? view->ShowHorizontalRulerByDefault()
                                        : view->ShowVerticalRulerByDefault();
}
RulerOptions& ToggleShowRulersCommandBase::GetRulerOptions() const {
  if (side_ == RulerSide::Horizontal) return Options().HorizontalRuler();
  return Options().VerticalRuler();
}

// Zoom ------------------------------------------------------------------------------------------

float ZoomCommandBase::ZoomFactor() const {
  // Without a view the factor reads as 1, so callers always get a usable number; SetZoomFactor
  // then drops whatever is computed from it.
  const RichEditView* view = GetActiveView();
  return view != nullptr ? view->ZoomFactor() : 1.0F;
}

void ZoomCommandBase::SetZoomFactor(float value) {
  if (RichEditView* view = GetActiveView()) view->SetZoomFactor(value);
}

void ZoomCommandBase::ExecuteCore() {
  CheckExecutedAtUIThread();
  // Derived commands supply only the calculation. Zooming in or out builds on the current factor,
  // while the commands given a value ignore it.
  SetZoomFactor(CalculateNewZoomFactor(ZoomFactor()));
}

void ZoomCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  const RichEditBehaviorOptions* behavior = Options().Behavior();
  ApplyDocumentCapabilityToUIState(
      state, behavior != nullptr ? behavior->Zooming() : DocumentCapability::Default, true);
}

namespace {

// The defaults for options without a document server.
const RichEditBehaviorOptions& BehaviorOf(const RichEditControlOptionsBase& options) {
  // Built once on first use and kept for the life of the program, so the returned reference stays
  // valid. It is const, because every command without behavior options shares it.
  static const RichEditBehaviorOptions kDefaultBehavior;
  const RichEditBehaviorOptions* behavior = options.Behavior();
  return behavior != nullptr ? *behavior : kDefaultBehavior;
}

}  // namespace

float ZoomInCommand::CalculateNewZoomFactor(float current_factor) const {
  const RichEditBehaviorOptions& behavior = BehaviorOf(Options());
  const double zoomed = static_cast<double>(current_factor) + ActualDelta();
  // A maximum equal to kMaxZoomFactorLimit switches the cap off. With any other maximum the result
  // stops there: at a maximum of 2, a factor of 1.95 and a delta of 0.1, the sum 2.05 becomes 2.
  if (behavior.MaxZoomFactor() == RichEditBehaviorOptions::kMaxZoomFactorLimit)
    return static_cast<float>(zoomed);
  return static_cast<float>(std::min<double>(behavior.MaxZoomFactor(), zoomed));
}

float ZoomOutCommand::CalculateNewZoomFactor(float current_factor) const {
  const double zoomed = static_cast<double>(current_factor) - ActualDelta();
  // The minimum holds in every case; unlike zooming in, there is no value that lifts it. At a
  // minimum of 0.5, a factor of 0.55 and a delta of 0.1, the result is 0.5 and not 0.45.
  return static_cast<float>(std::max<double>(BehaviorOf(Options()).MinZoomFactor(), zoomed));
}

std::unique_ptr<ICommandUIState> ZoomCommand::CreateDefaultCommandUIState() {
  return std::make_unique<ValueBasedCommandUIState<float>>(ZoomFactor());
}
void ZoomCommand::UpdateUIStateCore(ICommandUIState& state) {
  ZoomCommandBase::UpdateUIStateCore(state);
  // A state of another kind still gets its enabled flag from the base; it just has no place for
  // the value.
  if (auto* value_state = AsValueBasedState<float>(state)) value_state->SetValue(ZoomFactor());
}
void ZoomCommand::ForceExecute(ICommandUIState& state) {
  // Stored before the base runs, since ExecuteCore takes no argument. A state without a float
  // leaves zoom_factor_ as it was, and the command runs with that.
  if (auto* value_state = AsValueBasedState<float>(state)) zoom_factor_ = value_state->Value();
  ZoomCommandBase::ForceExecute(state);
}
// The requested factor replaces the current one and is not clamped here to the behavior's minimum
// or maximum.
float ZoomCommand::CalculateNewZoomFactor(float /*current_factor*/) const { return zoom_factor_; }

std::unique_ptr<ICommandUIState> ZoomPercentCommand::CreateDefaultCommandUIState() {
  // The percent command speaks percent outside and factor inside: 1.5 is offered as 150 here and
  // in UpdateUIStateCore, and CalculateNewZoomFactor turns 150 back into 1.5.
  return std::make_unique<ValueBasedCommandUIState<float>>(ZoomFactor() * 100);
}
void ZoomPercentCommand::UpdateUIStateCore(ICommandUIState& state) {
  ZoomCommandBase::UpdateUIStateCore(state);
  if (auto* value_state = AsValueBasedState<float>(state))
    value_state->SetValue(ZoomFactor() * 100);
}
void ZoomPercentCommand::ForceExecute(ICommandUIState& state) {
  if (auto* value_state = AsValueBasedState<float>(state)) zoom_percent_ = value_state->Value();
  ZoomCommandBase::ForceExecute(state);
}
float ZoomPercentCommand::CalculateNewZoomFactor(float /*current_factor*/) const {
  return static_cast<float>(static_cast<double>(zoom_percent_) * 0.01);
}
// The percent command shares the zoom command's texts.

// Views -----------------------------------------------------------------------------------------

namespace {

// By RichEditViewType.
constexpr CommandInfo kViews[] = {
    {RichEditCommandId::SwitchToSimpleView,
     CommandStringId::RichEditCommandSwitchToSimpleViewDescription,
     CommandStringId::RichEditCommandSwitchToSimpleViewMenuCaption, u"RichEdit\\SimpleView.png"},
    {RichEditCommandId::SwitchToDraftView,
     CommandStringId::RichEditCommandSwitchToDraftViewDescription,
     CommandStringId::RichEditCommandSwitchToDraftViewMenuCaption, u"RichEdit\\DraftView.png"},
    {RichEditCommandId::SwitchToPrintLayoutView,
     CommandStringId::RichEditCommandSwitchToPrintLayoutViewDescription,
     CommandStringId::RichEditCommandSwitchToPrintLayoutViewMenuCaption,
     u"RichEdit\\PrintLayoutView.png"},
};
// As with the rulers, the entries are picked by enum value and must keep the order of
// RichEditViewType; the assertion checks only how many there are.
static_assert(std::size(kViews) == static_cast<std::size_t>(RichEditViewType::PrintLayout) + 1);

}  // namespace

const CommandInfo& SwitchActiveViewCommand::Info() const {
  return kViews[static_cast<std::size_t>(view_)];
}

void SwitchActiveViewCommand::ExecuteCore() {
  RichEditControl().ViewHost().SetActiveViewType(GetViewType());
}

void SwitchActiveViewCommand::UpdateUIStateCore(ICommandUIState& state) {
  state.SetChecked(GetActiveViewType() == GetViewType());
  state.SetEnabled(true);
  state.SetVisible(true);
}

// Page colour -----------------------------------------------------------------------------------

std::unique_ptr<ICommandUIState> ChangePageColorCommand::CreateDefaultCommandUIState() {
  return std::make_unique<ValueBasedCommandUIState<AlphaColor>>();
}

void ChangePageColorCommand::ForceExecute(ICommandUIState& state) {
  auto* value_state = AsValueBasedState<AlphaColor>(state);
  // With no colour to apply, the command ends before the base is called, so no execution
  // notifications are sent either. The zoom commands differ: they run with the value they already
  // hold.
  if (value_state == nullptr) return;
  color_ = value_state->Value();
  RichEditMenuItemSimpleCommand::ForceExecute(state);
}

void ChangePageColorCommand::ExecuteCore() {
  DocumentSettings& settings = GetDocumentSettings();
  // Holds both settings in one update, which closes only after the colour is set. The background
  // is switched on whatever colour was chosen.
  UpdateScope update(settings);
  settings.SetDisplayBackgroundShape(true);
  settings.SetPageBackColor(color_);
}

void ChangePageColorCommand::UpdateUIStateCore(ICommandUIState& state) {
  // Visibility is left as the state brought it; only the enabled flag and, for a colour state, the
  // current page colour are written.
  state.SetEnabled(IsControlEditable());
  if (auto* value_state = AsValueBasedState<AlphaColor>(state))
    value_state->SetValue(GetDocumentSettings().PageBackColor());
}

// Scrolling ------------------------------------------------------------------------------------

namespace {

void EnableAlways(ICommandUIState& state) {
  state.SetEnabled(true);
  state.SetVisible(true);
}

// Gives -1, 0 or 1, which puts the direction back on a distance that was computed without one.
int64_t Sign(int64_t value) { return (value > 0) - (value < 0); }

}  // namespace

ScrollVerticallyByPhysicalOffsetCommandBase::ScrollVerticallyByPhysicalOffsetCommandBase(
    IRichEditControl& control)
    : CommandWithTexts(control) {}

ScrollVerticallyByPhysicalOffsetCommandBase::~ScrollVerticallyByPhysicalOffsetCommandBase() =
    default;

// Never shown.

void ScrollVerticallyByPhysicalOffsetCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  EnableAlways(state);
}

std::unique_ptr<ScrollByPhysicalHeightCalculator>
ScrollVerticallyByPhysicalOffsetCommandBase::CreateScrollCalculator(bool up) {
  // Relies on the caller having checked for an active view, as ExecuteCore does before it asks for
  // a calculator.
  RichEditView& view = *GetActiveView();
  if (up) return std::make_unique<ScrollUpByPhysicalHeightCalculator>(view);
  return std::make_unique<ScrollDownByPhysicalHeightCalculator>(view);
}

void ScrollVerticallyByPhysicalOffsetCommandBase::ExecuteCore() {
  RichEditView* view = GetActiveView();
  if (view == nullptr) return;
  // The adapter's value is the starting point of the sums below, so a caller can ask for the bar
  // to be brought up to date first.
  if (update_scroll_bar_before_execution_) view->UpdateVerticalScrollBar();
  const int32_t offset = AbsolutePhysicalVerticalOffset();
  std::unique_ptr<ScrollByPhysicalHeightCalculator> calculator = CreateScrollCalculator(offset < 0);
  // |INT32_MIN| does not fit 32 bits: the calculator takes at most INT32_MAX pixels.
  const int64_t magnitude = std::min<int64_t>(std::abs(int64_t{offset}), INT32_MAX);
  // The calculator gets the size of the offset without its sign, as the direction was already
  // settled by choosing the calculator. A distance of zero means there is nowhere to go, and the
  // command ends with executed_successfully_ untouched.
  const int64_t distance = calculator->CalculateScrollDelta(static_cast<int32_t>(magnitude));
  if (distance == 0) return;
  RichEditViewVerticalScrollController& controller = view->VerticalScrollController();
  // Read before PrepareScroll, which may move the bar itself. From 1000 with a delta of 300, an
  // untouched bar is scrolled by 300; if PrepareScroll has already brought it to 1300, the
  // remaining delta is 1000 + 300 - 1300 = 0.
  const int64_t before = controller.ScrollBarAdapter().Value();
  const int64_t delta = Sign(offset) * distance;
  PrepareScroll(delta);
  // Pages placed again from the new top already moved the bar there: the delta counts from where
  // the view stood before, not twice.
  controller.ScrollByTopInvisibleHeightDelta(before + delta -
                                             controller.ScrollBarAdapter().Value());
  view->OnVerticalScroll();
  // Compares with the position before PrepareScroll, so a move made there counts as success too. A
  // bar that ends where it began reports failure.
  executed_successfully_ = controller.ScrollBarAdapter().Value() != before;
}

ScrollVerticallyByPhysicalOffsetCommand::ScrollVerticallyByPhysicalOffsetCommand(
    IRichEditControl& control)
    : ScrollVerticallyByPhysicalOffsetCommandBase(control),
      physical_offset_(GetSimpleDocumentModel().LayoutUnitConverter().DocumentsToLayoutUnits(50)) {}

ScrollVerticallyByLogicalOffsetCommand::ScrollVerticallyByLogicalOffsetCommand(
    IRichEditControl& control)
    : ScrollVerticallyByPhysicalOffsetCommandBase(control),
      logical_offset_(GetSimpleDocumentModel().UnitConverter().DocumentsToModelUnits(150)) {}

int32_t ScrollVerticallyByLogicalOffsetCommand::AbsolutePhysicalVerticalOffset() const {
  const RichEditView* view = GetActiveView();
  const double scale = view != nullptr ? view->ScaleFactor() : 1.0;
  // Halves go to the even neighbour: an offset of 5 at a scale of 0.5 gives 2.5 and scrolls by 2,
  // while 7 gives 3.5 and scrolls by 4.
  return RoundHalfEvenToInt32(static_cast<double>(logical_offset_) * scale);
}

// Makes sure that pages exist as far down as the scroll will reach, before the controller is asked
// to move there. The base has already returned if there is no active view.
void ScrollVerticallyByPhysicalOffsetEnsurePageGenerationCommand::PrepareScroll(int64_t delta) {
  RichEditView& view = *GetActiveView();
  PageViewInfoGenerator& generator = view.PageViewInfoGenerator();
  const int64_t top = delta + generator.TopInvisibleHeight();
  // The pages at hand suffice while the new top still leaves about one visible height below it.
  // With a total of 5000 and a visible height of 800, tops up to 4201 return here and 4202
  // generates pages again.
  if (top <= generator.TotalHeight() - generator.VisibleHeight() + 1) return;
  view.ResetPages(PageGenerationStrategyType::RunningHeight);
  // Belongs between the reset and the generation, because the pages are placed from this new top.
  generator.SetTopInvisibleHeight(top);
  view.GeneratePages();
}

ScrollHorizontallyByPhysicalOffsetCommand::ScrollHorizontallyByPhysicalOffsetCommand(
    IRichEditControl& control)
    : CommandWithTexts(control),
      physical_offset_(GetSimpleDocumentModel().LayoutUnitConverter().DocumentsToLayoutUnits(50)) {}

void ScrollHorizontallyByPhysicalOffsetCommand::UpdateUIStateCore(ICommandUIState& state) {
  EnableAlways(state);
}

void ScrollHorizontallyByPhysicalOffsetCommand::ExecuteCore() {
  RichEditView* view = GetActiveView();
  if (view == nullptr) return;
  RichEditViewHorizontalScrollController& controller = view->HorizontalScrollController();
  const int64_t before = controller.ScrollBarAdapter().Value();
  // The signed offset goes straight to the controller, with no calculator and no preparation of
  // pages as in the vertical commands.
  controller.ScrollByLeftInvisibleWidthDelta(physical_offset_);
  // Judged before OnHorizontalScroll, so only the controller's own move counts; the vertical
  // command compares after its notification.
  executed_successfully_ = controller.ScrollBarAdapter().Value() != before;
  view->OnHorizontalScroll();
}

}  // namespace qw
