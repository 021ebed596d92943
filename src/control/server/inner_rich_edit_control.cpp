/*
 * Joins a document server to a control on screen: it runs the active view with its background
 * formatter and turns model changes into layout resets, repaints and events. EndInitialize
 * registers the services and then creates the views; activating a view builds the formatter chain,
 * and deactivating it takes the chain down, worker first. A document update suspends the view,
 * resets its layout at the end and then raises the deferred events. The control's own update
 * brackets collect resize, redraw and UI requests and replay them at the last end. Data that the
 * worker reads, such as the spell-check managers, is replaced while the worker is held.
 */
#include "control/server/inner_rich_edit_control.h"

#include <utility>

#include "api/mail_merge_options.h"
#include "base/exception.h"
#include "base/finally.h"
#include "commands/clipboard/clipboard_commands.h"
#include "commands/core/history_commands.h"
#include "commands/core/view_commands.h"
#include "commands/editing/hyperlink_navigation.h"
#include "commands/navigation/caret_visibility_commands.h"
#include "commands/navigation/select_commands.h"
#include "control/controllers/keyboard_controller.h"
#include "control/controllers/mouse_controller.h"
#include "control/server/control_ui_dispatcher.h"
#include "control/server/document_changes_handler.h"
#include "control/server/inner_control_keyboard_owner.h"
#include "control/server/measurement_and_drawing_strategy.h"
#include "formats/core/file_dialogs.h"
#include "formats/core/import_export_helpers.h"
#include "layout/boxes/box.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/row.h"
#include "layout/fonts/font_cache.h"
#include "layout/formatter/document_formatter.h"
#include "model/controllers/background_task_controller.h"
#include "model/core/display_options.h"
#include "model/core/service_manager.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/document_service_registry.h"
#include "model/document/piece_table.h"
#include "model/document/spell_check_state.h"
#include "model/fields/uri_stream_service.h"
#include "model/formatting/character_properties.h"
#include "model/story/field.h"
#include "platform/input/scroll_bar.h"
#include "view/core/background_formatter.h"
#include "view/core/formatter_layout_engine.h"
#include "view/core/rich_edit_view.h"
#include "view/core/scroll_bar_adapter.h"
#include "view/core/view_scroll_controllers.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {

namespace {

// The mouse controller of a control that brings none: every entry point does nothing.
class EmptyMouseController final : public CustomMouseController {
 public:
  void SwitchStateCore(std::shared_ptr<ICustomMouseState>, Point) override {}
  MouseActivateResult MouseActivate(MouseButton, ShiftState, int32_t, int32_t, int32_t) override {
    return {};
  }
  void MouseDown(MouseButton, ShiftState, int32_t, int32_t) override {}
  void MouseMove(ShiftState, int32_t, int32_t) override {}
  void MouseUp(MouseButton, ShiftState, int32_t, int32_t) override {}
  bool MouseWheel(ShiftState, int32_t, Point) override { return false; }
  void DoCancelMode() override {}
  bool DoContextPopup(const MouseEventArgs&) override { return false; }
  void DoDragEnter(DragEventArgs&) override {}
  void DoDragOver(DragEventArgs&) override {}
  void DoDragDrop(DragEventArgs&) override {}
  void DoDragLeave() override {}
  void GiveFeedback(GiveFeedbackEventArgs&) override {}
  void QueryContinueDrag(QueryContinueDragEventArgs&) override {}
};

// The views measure with the strategy's measurer as it is now: a layout-unit change replaces it.
class StrategyMeasurerProvider final : public IBoxMeasurerProvider {
 public:
  explicit StrategyMeasurerProvider(const InnerRichEditDocumentServer& server) : server_(server) {}
  // Null while the server has no strategy.
  BoxMeasurer* GetMeasurer() override {
    MeasurementAndDrawingStrategy* strategy = server_.GetMeasurementAndDrawingStrategy();
    return strategy != nullptr ? strategy->Measurer() : nullptr;
  }

 private:
  const InnerRichEditDocumentServer& server_;
};

// The command lives for this one call, so it starts from the control's present state and nothing
// has to be kept or refreshed between calls.
template <class T>
void ExecuteNew(IRichEditControl& control) {
  T command(control);
  command.Execute();
}

template <class T>
bool CanExecuteNew(IRichEditControl& control) {
  T command(control);
  return command.CanExecute();
}

}  // namespace

// A size of zero or less leaves the target's size as it was. The other attributes are written even
// when they are off, so bold or underline set earlier on the target is cleared.
void ApplyControlFont(const ControlFont& font, CharacterProperties& target) {
  target.SetFontName(font.name);
  if (font.double_size > 0) target.SetDoubleFontSize(font.double_size);
  target.SetFontBold(font.bold);
  target.SetFontItalic(font.italic);
  target.SetFontUnderlineType(font.underline ? UnderlineType::Single : UnderlineType::None);
  target.SetFontStrikeoutType(font.strikeout ? StrikeoutType::Single : StrikeoutType::None);
}

// Called from the constructor of InnerRichEditControl, after the command table is filled and the
// mouse controller is made. An override finds no views, formatter or scroll bars yet and must not
// reach for them.
std::unique_ptr<CustomKeyboardController> IInnerRichEditControlOwner::CreateKeyboardController(
    InnerRichEditControl& /*inner_control*/) {
  return std::make_unique<CustomKeyboardController>();
}

// Called just before CreateKeyboardController, so an override cannot use the keyboard controller
// either.
std::unique_ptr<CustomMouseController> IInnerRichEditControlOwner::CreateMouseController(
    InnerRichEditControl& /*inner_control*/) {
  return std::make_unique<EmptyMouseController>();
}

// The command table is filled before the owner is asked for its controllers, so they can already
// create commands by id. The spell checker hookup comes last, when the members its callback works
// with have been constructed.
InnerRichEditControl::InnerRichEditControl(IInnerRichEditControlOwner& owner, float dpi_x,
                                           float dpi_y)
    : InnerRichEditDocumentServer(owner, dpi_x, dpi_y),
      control_owner_(&owner),
      measurer_provider_(std::make_shared<StrategyMeasurerProvider>(*this)) {
  SetLayoutCalculationMode(CalculationModeType::Automatic);
  PopulateCommandTable();
  mouse_controller_ = owner.CreateMouseController(*this);
  keyboard_controller_ = owner.CreateKeyboardController(*this);
  spell_checker_hookup_ = std::make_unique<SpellCheckerHookup>([this] { ResetSpellChecker(); });
}

InnerRichEditControl::InnerRichEditControl(IInnerRichEditControlOwner& owner)
    : InnerRichEditControl(owner, CustomDocumentModel::DefaultDpiX(),
                           CustomDocumentModel::DefaultDpiY()) {}

// The services go first, so a model that outlives the control no longer offers them. The hookup
// goes before the views, since its callback would otherwise reset spell checking in a control half
// taken down. The scroll bars are just forgotten here, not freed.
InnerRichEditControl::~InnerRichEditControl() {
  RemoveControlServices();
  spell_checker_hookup_.reset();
  if (active_view_ != nullptr) DeactivateView(*active_view_);
  DestroyBackgroundFormatter();
  DestroyViews();
  ui_updater_.reset();
  keyboard_controller_.reset();
  mouse_controller_.reset();
  command_table_.Clear();
  vertical_scrollbar_ = horizontal_scrollbar_ = nullptr;
  horizontal_ruler_ = vertical_ruler_ = nullptr;
}

void InnerRichEditControl::BeginInitialize() {
  InnerRichEditDocumentServer::BeginInitialize();
  // Installed at this point, so an updater given through SetBackgroundThreadUIUpdater before
  // BeginInitialize would be overwritten.
  ui_updater_ = std::make_unique<DeferredBackgroundThreadUIUpdater>();
}

void InnerRichEditControl::EndInitialize() {
  // On the first initialization there is no formatter and nothing to suspend. The result is kept
  // so that a worker which this call did not stop is not resumed either.
  const bool suspended = formatter_ != nullptr && formatter_->SuspendWorkThread();
  {
    // The guard reads formatter_ when it runs. Its block therefore closes before CreateViews,
    // which puts a new formatter there that was never suspended.
    Finally resume([this, suspended] {
      if (suspended) formatter_->ResumeWorkThread();
    });
    InnerRichEditDocumentServer::EndInitialize();
  }
  vertical_scrollbar_ = control_owner_->CreateVerticalScrollBar();
  horizontal_scrollbar_ = control_owner_->CreateHorizontalScrollBar();
  // The services are in place before CreateViews, because activating a view starts the formatter.
  AddControlServices();
  CreateViews();
  horizontal_ruler_ = control_owner_->CreateHorizontalRuler();
  vertical_ruler_ = control_owner_->CreateVerticalRuler();
  InitializeSpellCheckerManagers();
}

// A service member is set just when this control did the registering. RemoveControlServices relies
// on that to tell its own services from those another control put into a shared model.
void InnerRichEditControl::AddControlServices() {
  ServiceManager* services = Services();
  if (services == nullptr) return;
  // Pictures named by address are fetched through the document's address service; web
  // addresses stay unread until the user allows web access.
  if (!services->ServiceExists<IUriStreamService>()) {
    uri_stream_service_ = std::make_shared<UriStreamService>();
    services->AddService<IUriStreamService>(uri_stream_service_);
  }
  // A model shared with another control keeps the services registered first.
  if (!services->ServiceExists<IThreadPoolService>()) {
    thread_pool_service_ = std::make_shared<BackgroundTaskController>();
    services->AddService<IThreadPoolService>(thread_pool_service_);
  }
  IUiDispatcher* queue = RichEditControl().BackgroundThreadUIUpdater();
  if (queue != nullptr && !services->ServiceExists<IUiDispatcher>()) {
    ui_dispatcher_service_ = std::make_shared<ControlUiDispatcher>(*queue);
    services->AddService<IUiDispatcher>(ui_dispatcher_service_);
  }
}

// The model may be gone already; then the members are released and nothing is unregistered.
// Otherwise a service is taken out while the registered object is still the one added here, so a
// replacement made since then stays.
void InnerRichEditControl::RemoveControlServices() {
  ServiceManager* services = GetDocumentModelOrNull() != nullptr ? Services() : nullptr;
  if (thread_pool_service_ && services != nullptr &&
      services->GetService<IThreadPoolService>() == thread_pool_service_)
    services->RemoveService<IThreadPoolService>();
  thread_pool_service_.reset();
  if (uri_stream_service_ && services != nullptr &&
      services->GetService<IUriStreamService>() == uri_stream_service_)
    services->RemoveService<IUriStreamService>();
  uri_stream_service_.reset();
  if (!ui_dispatcher_service_) return;
  if (services != nullptr && services->GetService<IUiDispatcher>() == ui_dispatcher_service_)
    services->RemoveService<IUiDispatcher>();
  // A fetch still running holds the service: what it posts from now on is dropped.
  ui_dispatcher_service_->Detach();
  ui_dispatcher_service_.reset();
}

void InnerRichEditControl::SetBackgroundThreadUIUpdater(
    std::unique_ptr<BackgroundThreadUIUpdater> value) {
  // Takes ownership and destroys the earlier updater at once, so nothing may still point to that
  // one.
  ui_updater_ = std::move(value);
}

// ---- Views

RichEditViewType InnerRichEditControl::ActiveViewType() const {
  // Until a view is active, the answer is the type last asked for, or the default type when none
  // was.
  if (active_view_ != nullptr) return active_view_->Type();
  return active_view_type_before_creation_.value_or(DefaultViewType());
}

void InnerRichEditControl::SetActiveViewType(RichEditViewType value) {
  if (active_view_ == nullptr) {
    // Remembered for CreateViews, which reads it back through ActiveViewType.
    active_view_type_before_creation_ = value;
    return;
  }
  if (active_view_->Type() == value) return;
  // A type the repository has no view of changes nothing.
  RichEditView* view = views_ ? views_->GetViewByType(value) : nullptr;
  if (view == nullptr) return;
  SetActiveView(*view);
  OnUpdateUI();
}

void InnerRichEditControl::CreateViews() {
  // The views lay the model out: its paragraphs need their box caches and the model a font cache.
  RegisterParagraphBoxCollections();
  SimpleDocumentModel& model = GetSimpleDocumentModel();
  // A cache the model already has stays, so a model that arrives with one is not switched to
  // another.
  if (!model.FontCache()) model.SetFontCache(&CurrentFontCache(*model.MainPieceTable()));
  views_ = control_owner_->CreateViewRepository();
  if (!views_) return;
  RichEditView* view = views_->GetViewByType(ActiveViewType());
  // When the repository has no view of the wanted type, the default type is tried. If that is
  // missing too, the control runs without an active view, which is one reason why active_view_ is
  // tested for null throughout.
  if (view == nullptr) view = views_->GetViewByType(DefaultViewType());
  if (view != nullptr) SetActiveViewCore(*view);
}

void InnerRichEditControl::DestroyViews() {
  if (active_view_ != nullptr) ReleaseActiveView();
  views_.reset();
  active_view_ = nullptr;
}

void InnerRichEditControl::SetActiveView(RichEditView& view) {
  // Holds the control in one update over the whole switch: the caret stays hidden and the scroll
  // bars are held until the new view is in place.
  UpdateScope update(*this);
  SetActiveViewCore(view);
}

void InnerRichEditControl::SetActiveViewCore(RichEditView& view) {
  Rect view_bounds{0, 0, 10, 10};
  if (active_view_ != nullptr) view_bounds = DeactivateView(*active_view_);
  active_view_ = &view;
  Rect bounds = control_owner_->GetViewBoundsInLayoutUnits();
  // Keeps the size and moves the origin to zero. An owner rectangle of 800 by 600 at (20, 30)
  // becomes 800 by 600 at (0, 0).
  bounds = Rect{0, 0, bounds.Width(), bounds.Height()};
  ActivateView(view, bounds);
  // Raised after the activation, so handlers find the new view with its formatter started.
  RaiseActiveViewChanged();
  control_owner_->Invalidate({.ensure_layout = true});
  view.CorrectZoomFactor();
}

// Leaves active_view_ as it is; the caller has to replace or clear it. The order matters: the
// story is switched back while the view can still react, then the events are let go, then the
// worker stops, and the view is deactivated last.
Rect InnerRichEditControl::DeactivateView(RichEditView& view) {
  SimpleDocumentModel& model = GetSimpleDocumentModel();
  // A view is left with the main story active. If another story was being edited, the view is told
  // of the switch and the end of header and footer editing is raised.
  if (model.ActivePieceTable() != model.MainPieceTable()) {
    model.SetActivePieceTable(model.MainPieceTable());
    view.OnActivePieceTableChanged();
    RaiseFinishHeaderFooterEditing();
  }
  UnsubscribeActiveViewEvents();
  OnDeactivateView(view);
  // The worker raises the layout's events the view lets go of: it stops first.
  DestroyBackgroundFormatter();
  view.Deactivate();
  return view.Bounds();
}

void InnerRichEditControl::ReleaseActiveView() {
  if (active_view_ == nullptr) return;
  // Saved before the pointer is cleared, so ActiveViewType keeps its answer and views created
  // later open with the same type.
  active_view_type_before_creation_ = active_view_->Type();
  DeactivateView(*active_view_);
  active_view_ = nullptr;
}

// The formatter exists before the view is activated but starts after it, so the worker does not
// lay out for a view that has no bounds yet. Zoom events are subscribed last: a zoom corrected by
// the first line must not open an update of the control.
void InnerRichEditControl::ActivateView(RichEditView& view, const Rect& bounds) {
  view.CorrectZoomFactor();
  control_owner_->UpdateViewPainters(view);
  CreateBackgroundFormatter(view);
  formatter_->SetSpellCheckerController(CreateSpellCheckerController());
  view.Activate(bounds);
  formatter_->Start();
  SubscribeActiveViewEvents();
  // Before the window exists there is no caret to bring into view and no window layout to
  // recalculate.
  if (control_owner_->IsHandleCreated()) {
    view.EnsureCaretVisible(true);
    control_owner_->RecalculateLayout();
  }
}

// Builds the chain from the bottom up, because each object takes the one before it by reference:
// the engine drives the document formatter, and the background formatter drives the engine. An
// earlier chain must be destroyed first; assigning document_formatter_ under a running worker
// would free what that worker uses.
void InnerRichEditControl::CreateBackgroundFormatter(RichEditView& view) {
  document_formatter_ = std::make_unique<DocumentFormatter>(view.FormattingController());
  layout_engine_ =
      std::make_unique<DocumentFormatterLayoutEngine>(*document_formatter_, view.DocumentLayout());
  formatter_ = std::make_unique<BackgroundFormatter>(*layout_engine_,
                                                     RichEditControl().BackgroundThreadUIUpdater(),
                                                     control_owner_->GetCommentPadding());
}

void InnerRichEditControl::DestroyBackgroundFormatter() {
  // The worker stops before the engine and the formatter it drives go.
  formatter_.reset();
  layout_engine_.reset();
  document_formatter_.reset();
}

// Follows the active view, so after a switch of views the answer can be another layout.
DocumentLayout* InnerRichEditControl::ModelDocumentLayout() const {
  return active_view_ != nullptr ? &active_view_->DocumentLayout() : nullptr;
}

DocumentFormattingController* InnerRichEditControl::FormattingController() const {
  return active_view_ != nullptr ? &active_view_->FormattingController() : nullptr;
}

void InnerRichEditControl::StopFormatting() {
  if (!views_) return;
  // Goes through the whole repository, not just the active view.
  for (int32_t i = 0; i < views_->ViewCount(); ++i) views_->Views(i)->StopFormatting();
}

// ---- Scrolling

void InnerRichEditControl::ScrollToCaret(float relative_vertical_position) {
  // One bracket around both moves, so the scroll bars and the caret are released once, after the
  // horizontal one.
  UpdateScope update(*this);
  EnsureCaretVisibleVerticallyCommand vertically(RichEditControl());
  vertically.SetRelativeCaretPosition(relative_vertical_position);
  vertically.Execute();
  EnsureCaretVisibleHorizontallyCommand(RichEditControl()).Execute();
}

int64_t InnerRichEditControl::VerticalScrollValue() const {
  if (active_view_ == nullptr) return 0;
  return active_view_->VerticalScrollController().ScrollBarAdapter().Value();
}

// Moves to the value at once and lets the view react. SetVerticalScrollPosition reaches its target
// through a command and a relative offset instead.
void InnerRichEditControl::SetVerticalScrollValue(int64_t value) {
  if (active_view_ == nullptr) return;
  active_view_->VerticalScrollController().ScrollToAbsolutePosition(value);
  active_view_->OnVerticalScroll();
}

void InnerRichEditControl::SetVerticalScrollPosition(int64_t value) {
  if (active_view_ == nullptr) return;
  ScrollVerticallyByPhysicalOffsetEnsurePageGenerationCommand command(RichEditControl());
  // The command takes a distance, not a target. At value 1200, a target of 1500 gives 300 and a
  // target of 900 gives -300. The difference must fit into 32 bits.
  command.SetPhysicalOffset(static_cast<int32_t>(value - VerticalScrollValue()));
  command.Execute();
}

void InnerRichEditControl::UpdateVerticalScrollBar(bool avoid_jump) {
  if (active_view_ == nullptr) return;
  ScrollBarAdapter& adapter = active_view_->VerticalScrollController().ScrollBarAdapter();
  if (avoid_jump)
    adapter.SynchronizeScrollBarAvoidJump();
  else
    adapter.EnsureSynchronized();
}

void InnerRichEditControl::SubscribeActiveViewEvents() {
  // Needs an active view. The tokens are kept because UnsubscribeActiveViewEvents can remove the
  // handlers through nothing else.
  zoom_changing_token_ =
      active_view_->ZoomChanging().Add([this](RichEditView&) { OnActiveViewZoomChanging(); });
  zoom_changed_token_ =
      active_view_->ZoomChanged().Add([this](RichEditView&) { OnActiveViewZoomChanged(); });
  back_color_changed_token_ = active_view_->BackColorChanged().Add(
      [this](RichEditView&) { OnActiveViewBackColorChanged(); });
}

// A zoom is one update of the control: it opens before the zoom and closes after it.
void InnerRichEditControl::OnActiveViewZoomChanging() {
  // Closed by the EndUpdate in OnActiveViewZoomChanged. A view that raised ZoomChanging without
  // ZoomChanged after it would leave the control locked.
  BeginUpdate();
  control_owner_->OnZoomChanging();
}

void InnerRichEditControl::OnActiveViewZoomChanged() {
  control_owner_->RecalculateLayout();
  if (active_view_ != nullptr) active_view_->UpdateVerticalScrollBar();
  // Ends the bracket before the event, so handlers of the zoom do not run inside the zoom's own
  // update.
  EndUpdate();
  RaiseControlEvent(zoom_changed_);
}

void InnerRichEditControl::OnActiveViewBackColorChanged() { control_owner_->Invalidate({}); }

void InnerRichEditControl::UnsubscribeActiveViewEvents() {
  if (active_view_ == nullptr) return;
  active_view_->ZoomChanging().Remove(zoom_changing_token_);
  active_view_->ZoomChanged().Remove(zoom_changed_token_);
  active_view_->BackColorChanged().Remove(back_color_changed_token_);
  // Cleared so that no token of this view is used later on another one.
  zoom_changing_token_ = zoom_changed_token_ = back_color_changed_token_ = kNoEventToken;
}

// ---- Update brackets

void InnerRichEditControl::OnFirstBeginUpdateCore() {
  // The record lives from the first begin to the last end of the control's update. Requests such
  // as the one in OnUpdateUICore are noted in it meanwhile.
  control_deferred_changes_ = std::make_unique<RichEditControlDeferredChanges>();
  control_owner_->HideCaret();
  BeginScrollbarUpdate(horizontal_scrollbar_);
  BeginScrollbarUpdate(vertical_scrollbar_);
}

void InnerRichEditControl::OnLastEndUpdateCore() {
  // Moved out first: a request that arises while the changes are replayed finds no record and is
  // carried out directly, instead of being written where nobody looks again.
  const std::unique_ptr<RichEditControlDeferredChanges> changes =
      std::move(control_deferred_changes_);
  EndScrollbarUpdate(vertical_scrollbar_);
  EndScrollbarUpdate(horizontal_scrollbar_);
  // The owner lays out again and redraws (its OnResize marked the resize while updating).
  if (changes && changes->resize) control_owner_->OnResize();
  if (changes && changes->redraw) {
    // A selection repaints at once; anything else once, posted.
    control_owner_->Invalidate({.immediate = changes->redraw_action == RefreshAction::Selection});
  }
  // Balances the HideCaret of the first begin, after the resize and the redraw have been asked
  // for.
  control_owner_->ShowCaret();
  // Comes last, so handlers that update buttons or menus see the caret shown and the scroll bars
  // released.
  if (changes && changes->raise_update_ui) RaiseUpdateUI();
}

void InnerRichEditControl::BeginScrollbarUpdate(IOfficeScrollbar* scrollbar) {
  // There is no scroll bar before EndInitialize, and an owner may supply none at all.
  if (scrollbar != nullptr) scrollbar->BeginUpdate();
}

void InnerRichEditControl::EndScrollbarUpdate(IOfficeScrollbar* scrollbar) {
  if (scrollbar != nullptr) scrollbar->EndUpdate();
}

void InnerRichEditControl::OnBeginDocumentUpdateCore() {
  // Remembered apart from active_view_, because the active view can change during the update and
  // the one suspended here must be the one resumed.
  updating_view_ = active_view_;
  if (updating_view_ != nullptr) updating_view_->OnBeginDocumentUpdate();
}

void InnerRichEditControl::OnEndDocumentUpdateCore(const DocumentUpdateCompleteEventArgs& args) {
  using A = DocumentModelChangeAction;
  // The member is cleared before anything below can throw, so a later update does not resume this
  // view a second time.
  RichEditView* const suspended_view = std::exchange(updating_view_, nullptr);
  const DocumentModelChangeActions actions = ProcessEndDocumentUpdateCore(args);
  {
    // The view's formatting resumes also when a reaction fails: its worker would wait forever.
    Finally resume([suspended_view] {
      if (suspended_view != nullptr) suspended_view->OnEndDocumentUpdate();
    });
    // Without an active view there is no layout to reset and nothing to raise the events for.
    if (active_view_ == nullptr) return;
    // A view activated during the update was not suspended with it: the layout is reset with the
    // worker held all the same.
    RichEditView* const view = active_view_ != suspended_view ? active_view_ : nullptr;
    if (view != nullptr) view->SuspendFormatting();
    // Declared after the other guard and so run before it: a newly active view resumes first, then
    // the view suspended at the start.
    Finally resume_view([view] {
      if (view != nullptr) view->ResumeFormatting();
    });
    ResetModelDocumentLayout(args);
    // While the model is still inside an update, the selection layout and the page anchors are
    // left alone.
    if (!GetSimpleDocumentModel().IsUpdateLocked()) {
      if (actions.Contains(A::ResetSelectionLayout)) active_view_->SelectionLayout().Invalidate();
      if (actions.Contains(A::ScrollToBeginOfDocument))
        active_view_->PageViewInfoGenerator().ResetAnchors();
    }
  }
  // Stands outside the block, so the formatting has resumed when handlers run. The early return
  // above skips it when no view is active.
  RaiseDeferredEvents(actions);
}

DocumentModelPosition InnerRichEditControl::NotifyDocumentChangesHandler(
    PieceTable& piece_table, const DocumentModelDeferredChanges& changes,
    DocumentLayoutResetType reset_type) {
  // Without a view or its formatter there is no layout to tell of the change, and the null
  // position is the answer.
  if (active_view_ == nullptr || formatter_ == nullptr) return DocumentModelPosition::Null();
  return ControlDocumentChangesHandler(*active_view_, *formatter_)
      .NotifyDocumentChanged(piece_table, changes, false, reset_type);
}

void InnerRichEditControl::RaiseDeferredEvents(DocumentModelChangeActions change_actions) {
  SimpleDocumentModel& model = GetSimpleDocumentModel();
  // Repainting and scrolling to the caret wait until the model is unlocked. The call of the base
  // class further down is made in either case.
  if (!model.IsUpdateLocked()) {
    if (change_actions.Contains(DocumentModelChangeAction::Redraw)) {
      // An edit of the text repaints the rows it changed; one that lays out everything again,
      // or resizes, or scrolls to the start, repaints the window.
      using A = DocumentModelChangeAction;
      constexpr DocumentModelChangeActions kWholeWindow{A::ResetAllPrimaryLayout, A::ForceResize,
                                                        A::ScrollToBeginOfDocument};
      // Redraw alone repaints the edited rows; Redraw together with ForceResize repaints the
      // window.
      control_owner_->Invalidate({.range = change_actions.ContainsAny(kWholeWindow)
                                               ? InvalidateRange::Window
                                               : InvalidateRange::EditedRows,
                                  .ensure_layout = true});
    }
    // The full model's deferred changes are of the full kind.
    const auto* changes = static_cast<const DocumentModelDeferredChanges*>(model.DeferredChanges());
    if (changes != nullptr && changes->EnsureCaretVisible() && active_view_ != nullptr)
      active_view_->EnsureCaretVisible(true);
  }
  InnerRichEditDocumentServer::RaiseDeferredEvents(change_actions);
  // The caret position is refreshed after the base class has raised its events, so it reflects
  // whatever their handlers did to the text.
  if (change_actions.Contains(DocumentModelChangeAction::ApplyAutoCorrect) &&
      active_view_ != nullptr)
    active_view_->UpdateCaretPosition();
}

// True when a selection change is reported and nothing outside the listed set remains.
// RaiseSelectionChanged with Redraw leaves an empty rest and gives true; adding ResetRuler leaves
// that action over and gives false. Redraw by itself gives false too, as no selection change is
// reported.
bool InnerRichEditControl::IsCaretMoveOnly(DocumentModelChangeActions change_actions) {
  using A = DocumentModelChangeAction;
  constexpr DocumentModelChangeActions kSelectionChange{A::Redraw,
                                                        A::ResetSelectionLayout,
                                                        A::ResetCaretInputPositionFormatting,
                                                        A::RaiseSelectionChanged,
                                                        A::ForceResetHorizontalRuler,
                                                        A::ForceResetVerticalRuler};
  return change_actions.Contains(A::RaiseSelectionChanged) &&
         (change_actions - kSelectionChange).Empty();
}

void InnerRichEditControl::DispatchDeferredEvents(DocumentModelChangeActions change_actions) {
  using A = DocumentModelChangeAction;
  if (change_actions.Contains(A::ForceResize)) {
    // The resize lays the rulers out again itself.
    control_owner_->PerformResize();
  } else if (IsCaretMoveOnly(change_actions)) {
    // Every selection change asks for both rulers to be rebuilt; a caret that only moved needs
    // them only where it reached another paragraph, column or page, which UpdateRulers tests.
    control_owner_->UpdateRulers();
  } else {
    // These tests do not exclude one another: ResetRuler with ForceResetVerticalRuler calls
    // UpdateRulers and then UpdateVerticalRuler.
    if (change_actions.Contains(A::ResetRuler)) control_owner_->UpdateRulers();
    if (change_actions.Contains(A::ForceResetHorizontalRuler))
      control_owner_->UpdateHorizontalRuler();
    if (change_actions.Contains(A::ForceResetVerticalRuler)) control_owner_->UpdateVerticalRuler();
  }
  // Protection affects what may be edited, so the spell checker controller starts over before the
  // base class dispatches its own events.
  if (change_actions.Contains(A::RaiseDocumentProtectionChanged) && formatter_ != nullptr)
    formatter_->SpellCheckerController().Reset();
  InnerRichEditDocumentServer::DispatchDeferredEvents(change_actions);
}

// ---- UI updates

bool InnerRichEditControl::OnEncryptionPasswordQuery(std::u16string& password) {
  return control_owner_->QueryEncryptionPassword(password);
}

// Two delays can apply in turn. With idle updates on, a burst of calls sets one flag, which
// ApplyDeferredChangesOnIdle answers once. OnUpdateUICore may then put the event off again until
// the control's update ends.
void InnerRichEditControl::OnUpdateUI() {
  if (update_ui_on_idle_) {
    force_update_ui_on_idle_ = true;
    return;
  }
  OnUpdateUICore();
}

void InnerRichEditControl::OnUpdateUICore() {
  if (IsUpdateLocked() && control_deferred_changes_) {
    // However often this is asked for during one update, the last end raises the event once.
    control_deferred_changes_->raise_update_ui = true;
    return;
  }
  RaiseUpdateUI();
}

void InnerRichEditControl::ApplyDeferredChangesOnIdle() {
  InnerRichEditDocumentServer::ApplyDeferredChangesOnIdle();
  if (!force_update_ui_on_idle_) return;
  // Cleared before the call, so a request made by a handler of the event is kept for the next idle
  // time rather than lost.
  force_update_ui_on_idle_ = false;
  OnUpdateUICore();
}

void InnerRichEditControl::RaiseControlEvent(const ControlEvent& event) {
  if (!event.IsEmpty()) event.Invoke(GetControlForEvents());
}

IRichEditControl* InnerRichEditControl::GetControlForEvents() const { return Owner().GetControl(); }

// ---- State

void InnerRichEditControl::SetReadOnly(bool value) {
  if (read_only_ == value) return;
  {
    // The worker asks whether the control is editable while it checks pages.
    BackgroundFormatter* formatter = formatter_.get();
    if (formatter != nullptr) formatter->BeginDocumentUpdate();
    Finally end([formatter] {
      if (formatter != nullptr) formatter->EndDocumentUpdate();
    });
    read_only_ = value;
  }
  // Follows after the worker is released; ResetSpellChecker holds it again for its own changes.
  OnReadOnlyChanged();
}

// Spell checking needs an editable control, so the controller and the managers are made anew
// first. Handlers of the event then find them matching the new state.
void InnerRichEditControl::OnReadOnlyChanged() {
  ResetSpellChecker();
  RaiseReadOnlyChanged();
  OnUpdateUI();
}

void InnerRichEditControl::SetOvertype(bool value) {
  // Setting the present mode raises no event and asks for no UI update.
  if (overtype_ == value) return;
  overtype_ = value;
  OnOvertypeChanged();
}

void InnerRichEditControl::OnOvertypeChanged() {
  RaiseOvertypeChanged();
  OnUpdateUI();
}

// ---- Spell checking

bool InnerRichEditControl::IsSpellCheckingAvailable() const {
  return SpellCheckerHookup::CheckerExists() && IsEditable();
}

namespace {

// A static inside the function is created on first use, so a factory can be set during static
// initialization without depending on the order of source files. It is shared by all inner
// controls.
InnerRichEditControl::SpellCheckerControllerFactory& ControllerFactory() {
  static InnerRichEditControl::SpellCheckerControllerFactory factory;
  return factory;
}

}  // namespace

// Affects controllers made from now on. One already in a formatter stays until ResetSpellChecker
// runs or a view is activated.
void InnerRichEditControl::SetSpellCheckerControllerFactory(SpellCheckerControllerFactory factory) {
  ControllerFactory() = std::move(factory);
}

// A factory that is not set and a factory that returns null both lead to the empty controller, so
// the formatter gets an object it can call without a test.
std::unique_ptr<SpellCheckerControllerBase> InnerRichEditControl::CreateSpellCheckerController() {
  if (const SpellCheckerControllerFactory& factory = ControllerFactory())
    if (std::unique_ptr<SpellCheckerControllerBase> controller = factory(*this)) return controller;
  return std::make_unique<EmptySpellCheckerController>();
}

std::unique_ptr<RichEditSpellCheckerManager> InnerRichEditControl::CreateSpellCheckerManager(
    PieceTable& piece_table) {
  // The kind of manager is fixed when it is made. If the control becomes editable or a checker
  // appears later, the managers have to be replaced, which ResetSpellChecker does.
  if (IsSpellCheckingAvailable()) return std::make_unique<RichEditSpellCheckerManager>(piece_table);
  return std::make_unique<EmptySpellCheckerManager>(piece_table);
}

// Replaces the controller and the managers inside one update of the model, then resets the
// secondary layout over the whole main story, leaving the primary layout as it is. Without a model
// it does nothing.
void InnerRichEditControl::ResetSpellChecker() {
  if (GetDocumentModelOrNull() == nullptr) return;
  SimpleDocumentModel* model = &GetSimpleDocumentModel();
  {
    UpdateScope update(*model);
    UpdateSpellCheckerController();
    InitializeSpellCheckerManagers();
    model->ApplyChangesCore(
        *model->MainPieceTable(),
        DocumentModelChangeActions{DocumentModelChangeAction::ResetSecondaryLayout}, 0,
        kWholeStoryEndRunIndex);
  }
  // Asked for after the model's bracket has closed, so the repaint does not come ahead of the
  // reset made inside it.
  control_owner_->Invalidate({.ensure_layout = true});
}

void InnerRichEditControl::UpdateSpellCheckerController() {
  if (formatter_ == nullptr) return;
  // The worker may be using the present controller, so it is held until the new one is in place.
  formatter_->BeginDocumentUpdate();
  Finally end([this] { formatter_->EndDocumentUpdate(); });
  formatter_->SetSpellCheckerController(CreateSpellCheckerController());
}

void InnerRichEditControl::InitializeSpellCheckerManagers() {
  if (GetDocumentModelOrNull() == nullptr) return;
  SimpleDocumentModel* model = &GetSimpleDocumentModel();
  // The formatter's worker reads the managers while it checks pages.
  BackgroundFormatter* formatter = formatter_.get();
  if (formatter != nullptr) formatter->BeginDocumentUpdate();
  Finally end([formatter] {
    if (formatter != nullptr) formatter->EndDocumentUpdate();
  });
  for (CustomPieceTable* custom : model->GetPieceTables(false)) {
    // The cast has no run-time test: the stories listed here must be of the full PieceTable kind.
    auto* piece_table = static_cast<PieceTable*>(custom);
    piece_table->SetSpellCheckerManager(CreateSpellCheckerManager(*piece_table));
    // Initialized once its story holds it, so a lookup through the story already finds the new
    // manager.
    piece_table->SpellCheckerManager().Initialize();
  }
}

void InnerRichEditControl::ResetSpellCheckOfEveryStory() {
  if (GetDocumentModelOrNull() == nullptr) return;
  SimpleDocumentModel* model = &GetSimpleDocumentModel();
  // One bracket around the loop, so the model ends a single update for the stories together
  // instead of one for each story.
  UpdateScope update(*model);
  for (CustomPieceTable* piece_table : model->GetPieceTables(false))
    model->ResetSpellCheck(*piece_table, 0, kWholeStoryEndRunIndex, false);
}

// ---- Options

const std::vector<OptionChangeReaction>& InnerRichEditControl::OptionChangeReactions() {
  using O = RichEditOptionsAction;
  using A = DocumentModelChangeAction;
  using K = OptionChangeReaction::Kind;
  const DocumentModelChangeActions full_layout{A::Redraw, A::ResetAllPrimaryLayout,
                                               A::ResetSelectionLayout,
                                               A::ResetCaretInputPositionFormatting, A::ResetRuler};
  // Built on the first call and then shared. The sets differ in cost: ParagraphMark asks for a
  // redraw alone, BookmarkColor also resets the secondary layout, and HiddenText resets the whole
  // primary layout, because hidden text that appears or goes moves the text after it.
  static const std::vector<OptionChangeReaction> kReactions{
      {{O::HighlightColor, O::HighlightMode}, K::ApplyActions, full_layout},
      {{O::BookmarkColor, O::BookmarkVisibility},
       K::ApplyActions,
       {A::Redraw, A::ResetSecondaryLayout}},
      {{O::RangePermissionsColor, O::RangePermissionsVisibility},
       K::ApplyActions,
       {A::Redraw, A::ResetSecondaryLayout}},
      {{O::ParagraphMark, O::Space, O::TabCharacter}, K::ApplyActions, {A::Redraw}},
      {{O::HiddenText}, K::ApplyActions, full_layout},
      {{O::FontSource, O::ForeColorSource}, K::ApplyFontAndForeColor, {}},
      {{O::ShowLeftIndent, O::ShowRightIndent, O::ShowTabs},
       K::ApplyActions,
       {A::Redraw, A::ResetRuler}},
      {{O::ParagraphFormatting, O::ParagraphTabs, O::Sections, O::Tables},
       K::ApplyActions,
       {A::Redraw, A::ResetRuler}},
      {{O::AuthenticationEMail, O::AuthenticationGroup, O::AuthenticationUserName},
       K::ApplyActions,
       {A::Redraw, A::ResetSecondaryLayout, A::ResetSelectionLayout,
        A::ResetCaretInputPositionFormatting, A::ResetUncheckedIntervals}},
      {{O::AutoDetectDocumentCulture}, K::ResetSpellCheckOfEveryStory, {}},
  };
  return kReactions;
}

void InnerRichEditControl::OnOptionsChanged(RichEditOptionsActions actions) {
  InnerRichEditDocumentServer::OnOptionsChanged(actions);
  // The loop does not stop at the first match. A change that carries both HiddenText and ShowTabs
  // applies two sets of actions, one after the other in table order.
  for (const OptionChangeReaction& reaction : OptionChangeReactions()) {
    if (!actions.ContainsAny(reaction.options)) continue;
    switch (reaction.kind) {
      case OptionChangeReaction::Kind::ApplyActions:
        ApplyChangeActions(reaction.actions);
        break;
      case OptionChangeReaction::Kind::ApplyFontAndForeColor:
        ApplyFontAndForeColor();
        break;
      case OptionChangeReaction::Kind::ResetSpellCheckOfEveryStory:
        ResetSpellCheckOfEveryStory();
        break;
    }
  }
  // The owner hears of the change after the model has taken it in, so its resize works with the
  // new settings.
  NotifyOwnerOptionsChanged(actions);
  OnUpdateUI();
}

void InnerRichEditControl::NotifyOwnerOptionsChanged(RichEditOptionsActions /*actions*/) {
  // The actions are not looked at: the owner is resized whichever option changed.
  control_owner_->OnResize();
}

void InnerRichEditControl::ApplyChangeActions(DocumentModelChangeActions actions) {
  if (GetDocumentModelOrNull() == nullptr) return;
  ApplyChangesToMainStory(actions);
}

void InnerRichEditControl::ApplyFontAndForeColorCore(CharacterProperties& properties) {
  // Color and font are tested separately, since a control may supply one and leave the other to
  // the document.
  if (control_owner_->IsForeColorFromControl())
    properties.SetForeColor(control_owner_->FontColor());
  if (control_owner_->IsFontFromControl())
    control_owner_->ApplyFont(properties, control_owner_->GetFont());
}

// ---- Units and strategy

std::shared_ptr<IRichEditMailMergeOptions> InnerRichEditControl::CreateMailMergeOptions() {
  return std::make_shared<NativeMailMergeOptions>();
}

void InnerRichEditControl::RecreateMeasurementAndDrawingStrategy() {
  InnerRichEditDocumentServer::RecreateMeasurementAndDrawingStrategy();
  // The formatter has to be told of the new strategy. The views' measurer provider needs no such
  // call, as it asks the server for the strategy each time.
  if (formatter_ != nullptr) formatter_->OnNewMeasurementAndDrawingStrategyChanged();
}

void InnerRichEditControl::SetMeasurementUnitCore(RichEditDocumentUnit value) {
  InnerRichEditDocumentServer::SetMeasurementUnitCore(value);
  // Rulers are marked in the measurement unit, so they are updated after the base class has set
  // the new one.
  control_owner_->UpdateHorizontalRuler();
  control_owner_->UpdateVerticalRuler();
}

void InnerRichEditControl::SetLayoutUnitCore(DocumentLayoutUnit value) {
  // The view is told while the old unit still holds and again after the change, as values it keeps
  // in the old unit cannot be read correctly afterwards.
  if (active_view_ != nullptr) active_view_->OnLayoutUnitChanging();
  InnerRichEditDocumentServer::SetLayoutUnitCore(value);
  // Raised even without an active view. With one, handlers run before that view has taken in the
  // new unit.
  RaiseLayoutUnitChanged();
  if (active_view_ == nullptr) return;
  active_view_->OnLayoutUnitChanged();
  // Runs from the inside outwards: the view has adapted, then its bounds are set, then rulers and
  // scroll bars follow from them, and the repaint comes last.
  control_owner_->OnViewBoundsChanged(true);
  control_owner_->UpdateHorizontalRuler();
  control_owner_->UpdateVerticalRuler();
  active_view_->UpdateVerticalScrollBar();
  active_view_->UpdateHorizontalScrollBar();
  control_owner_->Invalidate({});
}

// ---- Hyperlinks

ShortCut InnerRichEditControl::PressedModifierKeys() const { return ModifierKeysShortCut(); }

// Turns the option into plain modifier bits. An option of 17, the Ctrl key's own code with no
// modifier bit, gives kShortCutCtrl, and so does 17 combined with kShortCutCtrl. An option of 0
// gives no modifier, so a plain click is what follows the link.
ShortCut InnerRichEditControl::HyperlinkModifierKeys() const {
  const uint16_t option = Options().Hyperlinks().ModifierKeys();
  ShortCut wanted = option & (kShortCutShift | kShortCutCtrl | kShortCutAlt);
  // The key code sits in the low 13 bits; a modifier key's own code means its modifier.
  switch (option & 0x1FFF) {
    case 16:
      wanted |= kShortCutShift;
      break;
    case 17:
      wanted |= kShortCutCtrl;
      break;
    case 18:
      wanted |= kShortCutAlt;
      break;
    default:
      break;
  }
  return wanted;
}

bool InnerRichEditControl::IsHyperlinkModifierKeysPress() const {
  const ShortCut modifier_bits = kShortCutShift | kShortCutCtrl | kShortCutAlt;
  // The match is exact: with Ctrl wanted, Ctrl and Shift held together do not count. Keys other
  // than the three modifiers are masked out before comparing.
  return HyperlinkModifierKeys() == (PressedModifierKeys() & modifier_bits);
}

// Returns false in one case: modifiers are required, they are not held, and no handler took the
// click. The caller can then treat it as an ordinary click.
bool InnerRichEditControl::OnHyperlinkClick(const Field& field, bool require_modifier_keys) {
  // The document API's hyperlink object of the field is not built yet: the arguments carry none.
  RichEditHyperlinkClickEventArgs args(nullptr, PressedModifierKeys());
  if (!hyperlink_click_.IsEmpty()) hyperlink_click_.Invoke(GetControlForEvents(), args);
  // A handler that marks the click as handled prevents the built-in navigation, whatever modifier
  // keys are down.
  if (args.Handled()) return true;
  if (require_modifier_keys && !IsHyperlinkModifierKeysPress()) return false;
  FollowHyperlink(field);
  return true;
}

void InnerRichEditControl::FollowHyperlink(const Field& field) {
  // The field is followed in the active story, so it must belong to that one.
  auto* story = static_cast<PieceTable*>(GetSimpleDocumentModel().ActivePieceTable());
  if (story == nullptr) return;
  // The qualification is needed: inside the class the plain name finds this member, which hides
  // the free function.
  qw::FollowHyperlink(RichEditControl().UserPrompts(), *story, field);
}

// ---- Commands

void InnerRichEditControl::PopulateCommandTable() {
  for (const RichEditCommandClass& command_class : InnerControlCommandClasses())
    command_table_.Add(command_class.id, command_class);
}

std::unique_ptr<RichEditCommand> InnerRichEditControl::CreateCommand(RichEditCommandId id) {
  const RichEditCommandClass* command_class = command_table_.TryGetValue(id);
  // An unknown id and a class without a create function both give null, which the caller has to
  // test for.
  if (command_class == nullptr || command_class->create == nullptr) return nullptr;
  return command_class->create(RichEditControl(), id);
}

// The first call makes the owner and ties it to that window. Later calls must pass the same
// object, compared by address, because the owner keeps a reference to it and cannot be moved to
// another window.
IKeyboardControllerOwner& InnerRichEditControl::KeyboardOwner(IKeyboardWindow& window) {
  if (keyboard_owner_ == nullptr) {
    keyboard_owner_ = std::make_unique<InnerControlKeyboardOwner>(*this, window);
  } else if (&keyboard_owner_->Window() != &window) {
    throw InvalidOperation(u"The keyboard owner of an inner control is made for one window.");
  }
  return *keyboard_owner_;
}

void InnerRichEditControl::RaiseShortCut(RichEditShortCutEventArgs& args) const {
  // The arguments go out by reference, so what a handler sets in them is seen by the caller.
  if (!short_cut_pressed_.IsEmpty()) short_cut_pressed_.Invoke(GetControlForEvents(), args);
}

void InnerRichEditControl::RegisterCommand(const RichEditCommandClass& command_class) {
  // Replaces a class that already has the id, so a built-in command can be exchanged for another.
  command_table_.AddOrSetValue(command_class.id, command_class);
}

void InnerRichEditControl::UnregisterCommand(const RichEditCommandClass& command_class) {
  // Goes by the id alone: whatever class stands under it is removed, even if it is not the one
  // passed in.
  command_table_.Remove(command_class.id);
}

void InnerRichEditControl::Undo() { ExecuteNew<UndoCommand>(RichEditControl()); }
void InnerRichEditControl::Redo() { ExecuteNew<RedoCommand>(RichEditControl()); }
void InnerRichEditControl::ClearUndo() { ExecuteNew<ClearUndoCommand>(RichEditControl()); }
void InnerRichEditControl::Cut() { ExecuteNew<CutSelectionCommand>(RichEditControl()); }
void InnerRichEditControl::Copy() { ExecuteNew<CopySelectionCommand>(RichEditControl()); }
void InnerRichEditControl::Paste() { ExecuteNew<PasteSelectionCommand>(RichEditControl()); }
void InnerRichEditControl::SelectAll() { ExecuteNew<SelectAllCommand>(RichEditControl()); }
void InnerRichEditControl::DeselectAll() { ExecuteNew<DeselectAllCommand>(RichEditControl()); }
bool InnerRichEditControl::CanUndo() { return CanExecuteNew<UndoCommand>(RichEditControl()); }
bool InnerRichEditControl::CanRedo() { return CanExecuteNew<RedoCommand>(RichEditControl()); }

// ---- Documents

void InnerRichEditControl::LoadDocumentWithDialog() {
  ServiceManager* services = Services();
  std::shared_ptr<IFileDialogs> dialogs = services ? services->GetService<IFileDialogs>() : nullptr;
  if (!dialogs) return;
  // The dialog lists the formats the import manager knows; the entry chosen gives the format.
  DocumentImportHelper helper(GetDocumentModel());
  const auto source =
      helper.InvokeImportDialog(*dialogs, ServiceRegistry().GetImportManagerService().get());
  // The question about closing the present document comes after a file has been chosen, so a
  // cancelled dialog does not ask it. Declining it leaves the document as it was.
  if (!source || !CanCloseExistingDocument()) return;
  LoadDocument(source->file_name, source->importer->Format());
}

void InnerRichEditControl::LoadDocumentFromFile(std::u16string_view file_name,
                                                RichEditDocumentFormat format) {
  LoadDocument(std::u16string(file_name), format);
}

bool InnerRichEditControl::SaveDocument() {
  const qw::DocumentSaveOptions* save_options = Options().DocumentSaveOptions();
  // Saving in place needs both a file name and a known format. A document without either one goes
  // through the dialog, so the result can be false when the user cancels.
  if (save_options != nullptr && !save_options->CurrentFileName().empty() &&
      save_options->CurrentFormat() != RichEditDocumentFormat::Undefined) {
    SaveDocument(save_options->CurrentFileName(), save_options->CurrentFormat());
    return true;
  }
  return SaveDocumentAs();
}

void InnerRichEditControl::SaveDocumentToStream(Stream& stream, RichEditDocumentFormat format,
                                                const std::u16string& target_uri) {
  // The pointer is held locally so that the view suspended here is the one resumed, also when the
  // export throws. The worker does not format the model while it is being written.
  RichEditView* const view = active_view_;
  if (view != nullptr) view->SuspendFormatting();
  Finally resume([view] {
    if (view != nullptr) view->ResumeFormatting();
  });
  InnerRichEditDocumentServer::SaveDocumentToStream(stream, format, target_uri);
}

bool InnerRichEditControl::SaveDocumentAs() {
  ServiceManager* services = Services();
  std::shared_ptr<IFileDialogs> dialogs = services ? services->GetService<IFileDialogs>() : nullptr;
  if (!dialogs) return false;
  // The format is the one of the entry chosen (or of the extension typed), not the current one.
  const auto target =
      DocumentExportHelper(GetDocumentModel())
          .InvokeExportDialog(*dialogs, ServiceRegistry().GetExportManagerService().get());
  // False tells the caller that nothing was saved, here because no target was chosen and above
  // because there is no dialog service.
  if (!target) return false;
  SaveDocument(target->file_name, target->exporter->Format());
  return true;
}

}  // namespace qw
