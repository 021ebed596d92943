/*
 * Binds a Qt widget to the inner control that owns the document model, the views and the input
 * controllers. The constructor builds just the helpers for carets, painting, scroll bars, typing
 * and menus; Start makes the inner control and wires its events, and DestroyInnerControl undoes
 * that in an order set by who still refers to whom. Qt events enter through event(), run guarded,
 * and go on to the mouse or keyboard controller with keys, buttons and coordinates translated.
 * Size changes flow through RecalculateLayout, PerformLayout and UpdateViewBounds, which turn
 * widget pixels into the layout units the active view works in. Model updates hold that view's
 * formatting from begin to end, so a resize or caret scroll asked for in between is remembered and
 * done afterwards.
 */
#include "control/window/rich_edit_control_base.h"

#include <cmath>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>

#include "api/mail_merge_options.h"
#include "base/exception.h"
#include "base/finally.h"
#include "base/messages.h"
#include "base/utf.h"
#include "commands/core/view_commands.h"
#include "commands/navigation/caret_visibility_commands.h"
#include "control/controllers/mouse_controller.h"
#include "control/controllers/ui_thread_sync_service.h"
#include "control/input/rich_edit_mouse_controller.h"
#include "control/input/rich_edit_popup_menu.h"
#include "control/server/internal_rich_edit_document_server.h"
#include "control/server/measurement_and_drawing_strategy.h"
#include "control/server/server_control_options.h"
#include "control/window/control_document_servers.h"
#include "control/window/control_drag_events.h"
#include "control/window/event_failures.h"
#include "control/window/mouse_cursors.h"
#include "control/window/qt_file_dialogs.h"
#include "control/window/qt_popup_menu_adapter.h"
#include "control/window/qt_ui_dispatcher.h"
#include "control/window/rich_edit_ai_text_control.h"
#include "control/window/rich_edit_hint_helper.h"
#include "formats/core/document_content.h"
#include "formats/core/file_formats.h"
#include "layout/boxes/box.h"
#include "layout/boxes/box_measurer.h"
#include "layout/boxes/row.h"
#include "layout/fonts/font_cache.h"
#include "layout/formatter/document_formatting_controller.h"
#include "layout/formatter/page_controllers.h"
#include "model/core/display_options.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_events.h"
#include "model/document/document_mail_merge.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/document_selections.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/document/section_collection.h"
#include "model/export/custom_document_model_exporter.h"
#include "model/story/selection.h"
#include "model/tables/table_column_width_calculators.h"
#include "model/tables/table_selection.h"
#include "platform/qt/clipboard_data_object.h"
#include "platform/qt/input_events.h"
#include "platform/qt/office_scroll_bar.h"
#include "spelling/core/spell_checker_core.h"
#include "view/core/background_formatter.h"
#include "view/core/caret_position.h"
#include "view/core/rich_edit_view.h"
#include "view/core/scroll_bar_adapter.h"
#include "view/core/view_scroll_controllers.h"
#include "view/feedback/mouse_feedback.h"
#include "view/options/rich_edit_control_options_base.h"
#include "view/painters/painted_layout_record.h"
#include "view/painters/view_painter.h"
#include "view/print_layout/print_layout_view.h"

namespace qw {

namespace {

// The inner control's model at its lower tier; null where GetDocumentModelOrNull is.
SimpleDocumentModel* SimpleModelOf(const InnerRichEditControl* inner) {
  // The lower-tier getter returns a reference, which cannot express absence, so both pointers are
  // tested first. Callers then need a single null test for a missing inner control and a missing
  // model alike.
  if (inner == nullptr || inner->GetDocumentModelOrNull() == nullptr) return nullptr;
  return &inner->GetSimpleDocumentModel();
}

// The inner control's options; null without one (while the control is made or destroyed).
RichEditControlOptionsBase* OptionsOf(const InnerRichEditControl* inner) {
  return inner != nullptr ? &inner->Options() : nullptr;
}

// The resolution the control measures in: the inner control's, else the models' default.
float DpiXOf(const InnerRichEditControl* inner) {
  // A resolution is returned even without an inner control, so a unit conversion has a factor to
  // work with.
  return inner != nullptr ? inner->DpiX() : CustomDocumentModel::DefaultDpiX();
}
float DpiYOf(const InnerRichEditControl* inner) {
  return inner != nullptr ? inner->DpiY() : CustomDocumentModel::DefaultDpiY();
}

// Upper bound for the loop in RecalculateLayout; a pass that leaves the horizontal bar as it was
// ends the loop sooner.
constexpr int32_t kMaxLayoutPasses = 3;

// True when an update's changes make the view lay its story out again (the inner control has
// reset it from the first changed paragraph by then).
bool LayoutFollows(DocumentModelChangeActions actions) {
  using A = DocumentModelChangeAction;
  // A loaded or newly created document counts on its own; for other changes the reset type
  // computed from the actions decides, and None means the present rows stay valid.
  return actions.Contains(A::RaiseDocumentLoaded) ||
         actions.Contains(A::RaiseEmptyDocumentCreated) ||
         CalculateDocumentLayoutResetType(actions) != DocumentLayoutResetType::None;
}

// The rows up to the caret before anything reads them.
void WaitForCaretLayout(InnerRichEditControl& inner) {
  // Blocks the calling thread until the primary layout covers the end of the selection, which
  // stands for the caret here. Without a formatter there is nothing to wait for and the call
  // returns at once.
  if (BackgroundFormatter* formatter = inner.Formatter())
    formatter->WaitForPrimaryLayoutReachesLogPosition(
        inner.GetSimpleDocumentModel().Selection().End());
}
// Gesture delta that changes the zoom factor by 1.0; GestureZoom divides by it.
constexpr float kZoomDeltaPerUnit = 400.0F;

// Moves each edge inwards by its own amount. Nothing is clamped: insets larger than the rectangle
// give a right edge left of the left one, so a caller must not assume a positive width or height.
Rect Shrink(const Rect& r, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return {r.left + left, r.top + top, r.right - right, r.bottom - bottom};
}

// Left and top edges belong to the rectangle, right and bottom do not: {0, 0, 10, 10} contains (9,
// 9) but not (10, 10), and an empty rectangle contains no point. Neighbouring rectangles therefore
// never both claim a point on their shared edge.
bool ContainsPoint(const Rect& r, Point p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Built from position and size because QRect's own right() and bottom() lie one pixel inside the
// exclusive edges used by Rect.
QRect ToQRect(const Rect& r) { return {r.left, r.top, r.Width(), r.Height()}; }

}  // namespace

// What the mouse controller asks of the control: the view and its bounds, the platform's drag
// distance, double-click time, wheel lines and key state, the pointer and its shape, and the
// inner control's hyperlink handling; and where the drags draw their reversible lines and frames.
class RichEditControlBase::MouseOwner final : public IMouseControllerOwner,
                                              public IFeedbackControl {
 public:
  // Keeps references to both objects. The inner control is passed in separately because the
  // widget's inner_control_ is assigned only once CreateInnerControl has returned.
  MouseOwner(RichEditControlBase& control, InnerRichEditControl& inner)
      : control_(control), inner_(inner) {}
  // The getters that test inner_control_ answer null while the widget has no inner control set,
  // even though inner_ is already bound. Callers must expect null during construction and
  // teardown.
  IRichEditControl* Control() override {
    return control_.inner_control_ != nullptr ? &control_ : nullptr;
  }
  RichEditView* ActiveView() const override {
    return control_.inner_control_ != nullptr ? inner_.ActiveView() : nullptr;
  }
  DocumentModel* GetDocumentModel() const override {
    return control_.inner_control_ != nullptr ? &inner_.GetDocumentModel() : nullptr;
  }
  Rect ViewBounds() const override { return control_.ViewBounds(); }
  float DpiX() const override { return control_.DocumentServer().DpiX(); }
  float DpiY() const override { return control_.DocumentServer().DpiY(); }
  std::unique_ptr<IInputTimer> CreateTimer(int32_t interval,
                                           std::function<void()> on_tick) override {
    return std::make_unique<ControlTimer>(interval, std::move(on_tick));
  }
  Size DragSize() const override {
    // Qt gives one distance for both directions, so the area the pointer must leave before a drag
    // starts is square.
    const int32_t distance = QGuiApplication::styleHints()->startDragDistance();
    return {distance, distance};
  }
  int32_t DoubleClickTime() const override {
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
  }
  int32_t WheelScrollLines() const override {
    // At least one line, since a system setting of zero would make the wheel turn without
    // scrolling.
    return std::max(1, QGuiApplication::styleHints()->wheelScrollLines());
  }
  ShiftState KeyboardModifiers() const override {
    // Asks the system for the keys held right now. The state Qt keeps from the last delivered
    // event could be stale when a timer or a drag asks between events.
    return qt::ShiftStateFromQt(QGuiApplication::queryKeyboardModifiers());
  }
  Point CursorPosition() const override {
    // The cursor position is global; controllers work in the widget's own coordinates, with the
    // origin at its top left corner.
    const QPoint p = control_.mapFromGlobal(QCursor::pos());
    return {p.x(), p.y()};
  }
  Point ScreenToClient(Point screen) const override {
    const QPoint p = control_.mapFromGlobal(QPoint(screen.x, screen.y));
    return {p.x(), p.y()};
  }
  RichEditCursor Cursor() const override { return cursor_; }
  void SetCursor(RichEditCursor value) override {
    // Setting an unchanged shape is skipped, as this can be asked for on each mouse move. The
    // attribute test covers a widget whose cursor was unset in the meantime: there the same shape
    // has to be set again.
    if (value == cursor_ && control_.testAttribute(Qt::WA_SetCursor)) return;
    cursor_ = value;
    control_.setCursor(ToQCursor(value));
  }
  void UpdateCaret() override {
    if (control_.inner_control_ != nullptr) control_.Carets().Update();
  }
  bool ReadOnly() const override { return inner_.ReadOnly(); }
  bool IsHyperlinkModifierKeysPress() const override {
    return inner_.IsHyperlinkModifierKeysPress();
  }
  bool OnHyperlinkClick(const Field& field, bool require_modifier_keys) override {
    return inner_.OnHyperlinkClick(field, require_modifier_keys);
  }
  IFeedbackControl* FeedbackControl() override { return this; }
  CustomKeyboardController* KeyboardController() override {
    return control_.inner_control_ != nullptr ? &inner_.KeyboardController() : nullptr;
  }
  bool UsesPlatformDragAndDrop() const override { return true; }
  DragDropEffect DoDragDrop(std::shared_ptr<DragAndDropDataObject> data,
                            DragDropEffects allowed) override {
    return qt::StartDrag(&control_, std::move(data), allowed);
  }
  // The painter places the drag caret at its position in the next paint.
  void ShowDragCaret(int32_t log_position) override {
    // Without an active view there is no layout to place the caret in, so the request is dropped.
    // Hiding needs no view and is passed on as it is.
    if (RichEditView* view = ActiveView()) control_.Carets().ShowDrag(*view, log_position);
  }
  void HideDragCaret() override { control_.Carets().HideDrag(); }

  // ---- IFeedbackControl
  void DrawReversibleHorizontalLine(int32_t y, const PageViewInfo& page) override {
    control_.Painting().Painter().DrawReversibleHorizontalLine(y, page);
  }
  void DrawReversibleVerticalLine(int32_t x, const PageViewInfo& page) override {
    control_.Painting().Painter().DrawReversibleVerticalLine(x, page);
  }
  // No drag draws shadows on this control yet: a paint is asked for.
  void DeferredDraw(const PageViewInfo& /*page*/,
                    std::function<void(qw::Painter&)> /*draw*/) override {
    control_.update();
  }
  void DeferredDrawReversibleFrame(const Rect& bounds, const PageViewInfo& page) override {
    // The painter is told about the frame first and the paint is asked for second, so that the
    // coming paint already knows the bounds.
    control_.Painting().Painter().DeferredDrawReversibleFrame(bounds, page);
    control_.update();
  }
  // repaint() paints before it returns, while update() in Invalidate posts a paint that Qt may
  // merge with others. Feedback that must be on screen before the next step needs this one.
  void Refresh() override { control_.repaint(); }
  void Invalidate() override { control_.update(); }

 private:
  RichEditControlBase& control_;
  InnerRichEditControl& inner_;
  // Last shape asked for through SetCursor, kept in the engine's own terms so Cursor() need not
  // translate back from Qt.
  RichEditCursor cursor_ = RichEditCursor::Default;
};

// Leaves inner_control_ null; until Start has run, handlers that need it return early. The helpers
// depend on each other: sync_service_ is built on dispatcher_ and painting_ on sync_service_, so
// the members have to be initialized in that order, which C++ takes from their declaration in the
// class.
RichEditControlBase::RichEditControlBase(QWidget* parent)
    : ControlWidget(parent),
      menus_(std::make_unique<ControlMenus>(*this)),
      dispatcher_(std::make_unique<QtUiDispatcher>()),
      sync_service_(std::make_unique<UIThreadSyncService>(*dispatcher_)),
      view_host_(std::make_unique<ControlViewHost>(*this)),
      carets_(std::make_unique<ControlCaret>(*this)),
      painting_(std::make_unique<ControlPainting>(*this, *sync_service_)),
      scroll_bars_(std::make_unique<ControlScrollBars>(*this)),
      typing_(std::make_unique<ControlTyping>(*this)) {
  // The layout keeps its boxes in the paragraphs of every model the control makes.
  RegisterParagraphBoxCollections();
  resize(300, 200);
  // The mask says which key groups the widget claims for itself. SetWantTabs later switches just
  // the Tab bit and leaves the others.
  SetWantedKeys(static_cast<uint32_t>(ControlKey::All) | static_cast<uint32_t>(ControlKey::Arrows) |
                static_cast<uint32_t>(ControlKey::Chars) | static_cast<uint32_t>(ControlKey::Tab));
  SetBorderStyle(ControlBorderStyle::Default);
  // Without this attribute Qt sends no input method events, and inputMethodEvent would never
  // receive composed text.
  setAttribute(Qt::WA_InputMethodEnabled);
  // Text, rich text and document files dragged from other programs.
  setAcceptDrops(true);
  // Moves without a button pressed reach the mouse controller too: the pointer's shape and the
  // hint over hyperlinks follow what lies under it.
  setMouseTracking(true);
  setCursor(Qt::IBeamCursor);
}

RichEditControlBase::~RichEditControlBase() {
  // Set before anything is taken down: FocusLost and RaiseDeferredEvents test it, so a late focus
  // change or model event neither touches the carets nor queues new work.
  destroying_ = true;
  if (menus_) menus_->Stop();
  // Timers stop before the inner control goes, so that no tick finds it half destroyed.
  carets_->StopBlinkTimer();
  typing_->DestroyFlushTimer();
  scroll_bars_->StopTimers();
  DestroyInnerControl();
}

void RichEditControlBase::Start() {
  // A second call is a no-op, so the events are not subscribed twice and the existing document is
  // kept.
  if (inner_control_ != nullptr) return;
  inner_control_ = CreateInnerControl();
  // Layout unit, blink timer, painter and event subscriptions are set up between BeginInitialize
  // and EndInitialize. Whatever the end of the initialization raises then finds a painter and
  // listeners in place.
  inner_control_->BeginInitialize();
  inner_control_->SetLayoutUnit(DocumentLayoutUnit::Pixel);
  carets_->StartBlinkTimer();
  painting_->StartPainter();
  SubscribeInnerControlEvents();
  inner_control_->EndInitialize();
  // Open and Save As show Qt's dialogs unless the application registered its own.
  if (ServiceManager* services = inner_control_->Services();
      services != nullptr && !services->GetService<IFileDialogs>())
    services->AddService<IFileDialogs>(std::make_shared<QtFileDialogs>(this));
  menus_->Start(*inner_control_);
  // The hint over hyperlinks asks the tool-tip service, which asks this control.
  hint_helper_ = std::make_unique<RichEditHintHelper>(*this);
  if (ServiceManager* services = inner_control_->Services(); services != nullptr)
    services->AddService<IToolTipService>(std::make_shared<ToolTipService>(*hint_helper_));
  // Called last, when the inner control, menus, services and hint helper all exist, so code run
  // from here may use any of them.
  Started();
}

void RichEditControlBase::DestroyInnerControl() {
  // Returns at once when there is nothing to destroy, so the destructor may call it for a control
  // that was never started.
  if (inner_control_ == nullptr) return;
  DocumentEvents& events = inner_control_->Events();
  // The two update handlers go first. Otherwise a model update during the steps below could
  // suspend a view again after the held ones were released.
  if (begin_update_token_) events.BeginDocumentUpdate().Remove(*begin_update_token_);
  if (end_update_token_) events.EndDocumentUpdate().Remove(*end_update_token_);
  // An update still open leaves its views suspended. Each entry stands for one SuspendFormatting
  // call and gets its one ResumeFormatting; null entries, from updates begun without an active
  // view, are just removed.
  while (!held_views_.empty()) {
    if (RichEditView* view = held_views_.back()) view->ResumeFormatting();
    held_views_.pop_back();
  }
  // While a header, footer or text box is edited, leaving the view returns to the main story,
  // and the view asks this control for the inner control: it must still be there.
  inner_control_->ReleaseActiveView();
  inner_control_->StopFormatting();
  // RaiseDeferredEvents queues closures that hold this raw pointer, with the same pointer as their
  // key. The key is withdrawn while the object still exists, so a queued call is not left to run
  // on a destroyed inner control.
  sync_service_->Unsubscribe(inner_control_.get());
  // The stored removers refer to events living in the inner control and its model, so they have to
  // run before the reset below.
  UnsubscribeInnerControlEvents();
  carets_->DropDrag();
  painting_->DropViewPainters();
  menus_->Stop();
  if (ServiceManager* services = inner_control_->Services(); services != nullptr)
    services->RemoveService(ServiceTypeOf<IToolTipService>());
  if (hint_helper_ != nullptr) hint_helper_->CancelHint();
  // The mouse controller refers to mouse_owner_ for its view, cursor and bounds. The inner control
  // therefore goes first and the owner after it; the other way round the controller would hold a
  // dangling reference while it is destroyed.
  inner_control_.reset();
  mouse_owner_.reset();
  scroll_bars_->DropFaces();
}

// Adds the handler and remembers how to take it off again. The remover captures the event by
// reference, so the event must live until UnsubscribeInnerControlEvents has run; the handler type
// is free because only the token is kept.
template <typename EventType, typename Handler>
void RichEditControlBase::Subscribe(EventType& event, Handler handler) {
  const EventToken token = event.Add(std::move(handler));
  inner_event_removers_.push_back([&event, token] { event.Remove(token); });
}

void RichEditControlBase::UnsubscribeInnerControlEvents() {
  for (const std::function<void()>& remove : inner_event_removers_) remove();
  // Emptied after use, so that a second call removes nothing and a later subscription starts with
  // a clean list.
  inner_event_removers_.clear();
}

void RichEditControlBase::SubscribeInnerControlEvents() {
  // The application's events, raised with this control as the sender.
  InnerRichEditControl& inner = *inner_control_;
  using Handlers = RichEditControlEvents;
  // Takes the getter of an application handler, not the handler itself. The getter is called at
  // each raise, so a handler the application sets or replaces after Start is used without
  // subscribing again, and an empty one is skipped.
  const auto notify = [this](const Handlers::NotifyHandler& (Handlers::*handler)() const) {
    return [this, handler](IRichEditControl*, const EventArgs&) {
      if (const Handlers::NotifyHandler& raise = (handlers_.*handler)()) raise(*this);
    };
  };
  Subscribe(inner.AfterExport(), notify(&Handlers::OnAfterExport));
  Subscribe(inner.PlainTextChanged(), notify(&Handlers::OnPlainTextChanged));
  // can_close is passed on by reference, so the application's answer travels back to whoever
  // raised the event. Without a handler it keeps the value it came with.
  Subscribe(inner.DocumentClosing(), [this](IRichEditControl*, bool& can_close) {
    if (handlers_.OnDocumentClosing()) handlers_.OnDocumentClosing()(*this, can_close);
  });
  Subscribe(inner.ContentChanged(), notify(&Handlers::OnContentChanged));
  Subscribe(inner.ModifiedChanged(), notify(&Handlers::OnModifiedChanged));
  Subscribe(inner.HyperlinkClick(),
            [this](IRichEditControl*, RichEditHyperlinkClickEventArgs& args) {
              if (handlers_.OnHyperlinkClick()) handlers_.OnHyperlinkClick()(*this, args);
            });
  // The caret is updated after the application was told, with or without a handler, because its
  // visibility can depend on the read-only state (see SetShowCaretInReadOnly).
  Subscribe(inner.ReadOnlyChanged(), [this](IRichEditControl*) {
    if (handlers_.OnReadOnlyChanged()) handlers_.OnReadOnlyChanged()(*this);
    carets_->Update();
  });
  Subscribe(inner.ActiveViewChanged(), notify(&Handlers::OnActiveViewChanged));
  Subscribe(inner.PageBackgroundChanged(), notify(&Handlers::OnPageBackgroundChanged));
  Subscribe(inner.EmptyDocumentCreated(), notify(&Handlers::OnEmptyDocumentCreated));
  Subscribe(inner.DocumentLoaded(), notify(&Handlers::OnDocumentLoaded));
  Subscribe(inner.DocumentProtectionChanged(), notify(&Handlers::OnDocumentProtectionChanged));
  Subscribe(inner.SelectionChanged(), notify(&Handlers::OnSelectionChanged));
  Subscribe(inner.ShortCutPressed(), [this](IRichEditControl*, RichEditShortCutEventArgs& args) {
    if (!handlers_.OnShortCut().IsEmpty()) handlers_.OnShortCut().Invoke(this, args);
  });
  Subscribe(inner.ZoomChanged(), [this](IRichEditControl*) {
    if (handlers_.OnZoomChanged()) handlers_.OnZoomChanged()(*this);
  });
  inner_control_->BeforeExport().Add([this](IRichEditControl*, const BeforeExportEventArgs& args) {
    // The application gets a copy of the target to edit. It is written back only when it differs,
    // so an export whose target nobody touched keeps its options unchanged.
    std::u16string target = args.Options().TargetUri();
    RaiseBeforeExport(args.Format(), target);
    if (target != args.Options().TargetUri()) args.Options().SetTargetUri(std::move(target));
  });
  // The merge's steps and the document variables, as the model raises them.
  const auto forward = [this]<class Args>(const Handlers::ArgsHandler<Args>& (Handlers::*handler)()
                                              const) {
    // The argument type is deduced from the getter's handler type, so one lambda serves merge
    // steps and document variables. Arguments pass by reference, which lets a handler's changes,
    // such as a variable's value, reach the model.
    return [this, handler](DocumentModel*, Args& args) {
      if (const Handlers::ArgsHandler<Args>& raise = (handlers_.*handler)()) raise(*this, args);
    };
  };
  DocumentMailMerge& merge = inner.DocumentMailMerge();
  Subscribe(merge.MailMergeStarted(), forward(&Handlers::OnMailMergeStarted));
  Subscribe(merge.MailMergeRecordStarted(), forward(&Handlers::OnMailMergeRecordStarted));
  Subscribe(merge.MailMergeRecordFinished(), forward(&Handlers::OnMailMergeRecordFinished));
  Subscribe(merge.MailMergeFinished(), forward(&Handlers::OnMailMergeFinished));
  Subscribe(merge.MailMergeGetTargetDocument(), forward(&Handlers::OnMailMergeGetTargetDocument));
  Subscribe(inner.Events().CalculateDocumentVariable(),
            forward(&Handlers::OnCalculateDocumentVariable));
  // Each model update holds the active view's formatting until the inner control has reset the
  // layout from what changed, so that the worker never lays out from rows of the text before it.
  DocumentEvents& events = inner_control_->Events();
  // These two tokens are kept apart from inner_event_removers_ because DestroyInnerControl removes
  // them well before the other subscriptions.
  begin_update_token_ = events.BeginDocumentUpdate().Add([this](DocumentModel*, const EventArgs&) {
    RichEditView* view = inner_control_->ActiveView();
    if (view != nullptr) view->SuspendFormatting();
    // Pushed even when null, so that begins and ends stay paired. The view itself is remembered
    // because the active one may change during the update: the end must resume the view that was
    // suspended, not the one active by then.
    held_views_.push_back(view);
  });
  end_update_token_ = events.EndDocumentUpdate().Add(
      [this](DocumentModel*, const DocumentUpdateCompleteEventArgs& args) {
        // An end without a recorded begin can arrive when the handlers were added in the middle of
        // an update; there is no suspension to undo then.
        if (held_views_.empty()) return;
        RichEditView* view = held_views_.back();
        held_views_.pop_back();
        if (view == nullptr) return;
        // Resumed before the wait below: the caret's rows cannot be reached while the formatting
        // is still held.
        view->ResumeFormatting();
        // The arguments carry the changes as a lower-tier type. The cast relies on the full model
        // having created them as DocumentModelDeferredChanges, as EnsureCaretVisible does too.
        const auto* changes =
            static_cast<const DocumentModelDeferredChanges*>(args.DeferredChanges());
        if (changes != nullptr && LayoutFollows(changes->ChangeActions()))
          WaitForCaretLayout(*inner_control_);
        // Carries out the resize that OnResize put off. The flag is cleared first, because
        // OnResize may find another change pending and set it again.
        if (resize_after_model_change_) {
          resize_after_model_change_ = false;
          OnResize();
        }
      });
}

// ---- Facade

std::shared_ptr<IRichEditDocumentServer> RichEditControlBase::CreateDocumentServer() {
  return CreateInternalDocumentServer();
}

std::shared_ptr<InternalRichEditDocumentServer>
RichEditControlBase::CreateInternalDocumentServer() {
  return InternalRichEditDocumentServer::Create();
}

// The first view in the repository counts as the default, so the type is worth storing only when
// another one is active. Without an inner control or any views there is nothing to store.
bool RichEditControlBase::ShouldStoreActiveViewType() const {
  if (inner_control_ == nullptr) return false;
  const RichEditCustomViewRepository* views = inner_control_->Views();
  if (views == nullptr || views->ViewCount() == 0) return false;
  return inner_control_->ActiveViewType() != views->Views(0)->Type();
}

bool RichEditControlBase::IsSelectionInTable() const {
  // The model is tested before the selections are asked for, as an inner control may exist without
  // one; the answer is then false.
  const Selection* selection = inner_control_ && inner_control_->GetDocumentModelOrNull()
                                   ? inner_control_->Selections().Full()
                                   : nullptr;
  return selection != nullptr && IsWholeSelectionInOneTable(*selection);
}

namespace {

// The kind of the story the selection is in; null without a model.
const ContentTypeBase* SelectionStoryKind(SimpleDocumentModel* model) {
  // The active piece table is the story being edited, so the header, footer and text box queries
  // follow the caret's story and not what is visible on the page.
  if (model == nullptr || model->ActivePieceTable() == nullptr) return nullptr;
  return model->ActivePieceTable()->ContentType();
}

}  // namespace

bool RichEditControlBase::IsSelectionInHeader() const {
  const ContentTypeBase* kind = SelectionStoryKind(SimpleModelOf(inner_control_.get()));
  return kind != nullptr && kind->IsHeader();
}

bool RichEditControlBase::IsSelectionInFooter() const {
  const ContentTypeBase* kind = SelectionStoryKind(SimpleModelOf(inner_control_.get()));
  return kind != nullptr && kind->IsFooter();
}

bool RichEditControlBase::IsSelectionInHeaderOrFooter() const {
  const ContentTypeBase* kind = SelectionStoryKind(SimpleModelOf(inner_control_.get()));
  return kind != nullptr && kind->IsHeaderFooter();
}

bool RichEditControlBase::IsSelectionInTextBox() const {
  const ContentTypeBase* kind = SelectionStoryKind(SimpleModelOf(inner_control_.get()));
  return kind != nullptr && kind->IsTextBox();
}

void RichEditControlBase::SetAutoSizeMode(RichEditAutoSizeMode value) {
  if (auto_size_mode_ == value) return;
  auto_size_mode_ = value;
  // Sends the present geometry through SetControlBounds, which works out the size the new mode
  // wants. For None it sets the same bounds again, so the control keeps its last size.
  SetControlBounds(x(), y(), width(), height());
}

void RichEditControlBase::SetWantTabs(bool value) {
  // Two records are kept in step: want_tabs_ is read by GuardedEvent and keyPressEvent, while the
  // Tab bit belongs to the widget's mask of wanted keys. Changing one alone would let the key be
  // claimed in one place and passed on in the other.
  want_tabs_ = value;
  uint32_t keys = WantedKeys();
  if (value) {
    keys |= static_cast<uint32_t>(ControlKey::Tab);
  } else {
    keys &= ~static_cast<uint32_t>(ControlKey::Tab);
  }
  SetWantedKeys(keys);
}

void RichEditControlBase::SetShowCaretInReadOnly(bool value) {
  if (show_caret_in_read_only_ == value) return;
  show_caret_in_read_only_ = value;
  carets_->Update();
}

// ---- IRichEditControl

void RichEditControlBase::EnsureCaretVisible(bool /*check_caret_visibility*/) {
  // The argument is ignored: the scroll is asked for whether or not the caret is already visible.
  if (inner_control_ == nullptr || inner_control_->ActiveView() == nullptr) return;
  // Inside an update the layout is the one before the change: the scroll waits for its end.
  SimpleDocumentModel& model = inner_control_->GetSimpleDocumentModel();
  if (model.IsUpdateLocked()) {
    // The full model makes its deferred changes at its own tier.
    if (auto* changes = static_cast<DocumentModelDeferredChanges*>(model.DeferredChanges()))
      changes->SetEnsureCaretVisible(true);
    return;
  }
  ScrollToCaret(*this, -1.0F);
}

bool RichEditControlBase::RaiseHyperlinkClick(const Field& field) {
  // The true requires the hyperlink modifier keys to be held, so a plain click does not follow the
  // link. The result is false without an inner control.
  return inner_control_ && inner_control_->OnHyperlinkClick(field, true);
}

uint32_t RichEditControlBase::SystemWindowColor() const {
  // The alpha byte is forced to full, since the window colour is a background with nothing behind
  // it: 0x00FFFFFF becomes 0xFFFFFFFF.
  return static_cast<uint32_t>(palette().color(QPalette::Base).rgba()) | 0xFF000000U;
}

IUiDispatcher* RichEditControlBase::BackgroundThreadUIUpdater() const { return dispatcher_.get(); }

// ---- The rendering bracket

void RichEditControlBase::BeginDocumentRendering() {
  // The view is looked up separately at the begin and at the end, so the active view must not
  // change in between, or the end would reach a view that was never begun.
  if (RichEditView* view = view_host_->ActiveView()) view->BeginDocumentRendering();
}

void RichEditControlBase::EndDocumentRendering() {
  if (RichEditView* view = view_host_->ActiveView()) view->EndDocumentRendering();
}

// ---- Encrypted documents

bool RichEditControlBase::RaiseDocumentEncryptionQueryPassword(std::u16string& password) {
  // Stays false when no handler is set, which sends QueryEncryptionPassword on to the dialog.
  bool handled = false;
  if (on_document_encryption_query_password_)
    on_document_encryption_query_password_(*this, password, handled);
  return handled;
}

bool RichEditControlBase::QueryEncryptionPassword(std::u16string& password) {
  // The application is asked first and the dialog appears only if it declines. The string is
  // shared by both steps, so the dialog starts from whatever the handler left in it.
  if (RaiseDocumentEncryptionQueryPassword(password)) return true;
  return QueryDocumentPassword(password_dialog_, password);
}

// ---- IUserPrompts

void RichEditControlBase::ShowErrorMessage(std::u16string_view message) {
  // Modal: the call returns only after the box is closed, and Qt keeps delivering events
  // meanwhile, so callers must not rely on the state staying still across it.
  QMessageBox::critical(this, QGuiApplication::applicationDisplayName(),
                        QString::fromStdU16String(std::u16string(message)));
}

bool RichEditControlBase::ShowQuestion(std::u16string_view question) {
  // Only Yes gives true; closing the box or pressing Escape counts as no.
  return QMessageBox::question(this, QGuiApplication::applicationDisplayName(),
                               QString::fromStdU16String(std::u16string(question))) ==
         QMessageBox::Yes;
}

bool RichEditControlBase::OpenExternalTarget(std::u16string_view target) {
  return QDesktopServices::openUrl(QUrl(QString::fromStdU16String(std::u16string(target))));
}

// ---- IInnerRichEditControlOwner

std::unique_ptr<MeasurementAndDrawingStrategy>
RichEditControlBase::CreateMeasurementAndDrawingStrategy(DocumentModel& document_model) {
  return std::make_unique<GdiMeasurementAndDrawingStrategy>(document_model);
}

void RichEditControlBase::RaiseDeferredEvents(DocumentModelChangeActions change_actions) {
  using A = DocumentModelChangeAction;
  // A new or loaded document replaces all that is on screen, so the repaint is asked for here,
  // ahead of the test for an inner control.
  if (change_actions.Contains(A::RaiseEmptyDocumentCreated) ||
      change_actions.Contains(A::RaiseDocumentLoaded)) {
    Invalidate({});
  }
  if (inner_control_ == nullptr || destroying_) return;
  InnerRichEditControl* inner = inner_control_.get();
  // Runs the core later on the UI thread, so the actions are captured by value. The inner control
  // serves as the key, which is what DestroyInnerControl uses to withdraw calls still waiting.
  sync_service_->EnqueueInvokeInUIThread(
      inner, [inner, change_actions] { inner->RaiseDeferredEventsCore(change_actions); });
}

std::unique_ptr<CustomTableColumnWidthCalculator>
RichEditControlBase::CreateTableColumnWidthCalculator(Table& /*table*/) {
  // Null means that this control supplies no calculator of its own for the table.
  return nullptr;
}

std::unique_ptr<RichEditKeyboardController> RichEditControlBase::NewKeyboardController(
    IKeyboardControllerOwner& owner) {
  return std::make_unique<RichEditKeyboardController>(owner);
}

std::unique_ptr<CustomKeyboardController> RichEditControlBase::CreateKeyboardController(
    InnerRichEditControl& inner_control) {
  // The controller makes its commands through the inner control; the window gives it what is the
  // window's own (the cursor, AltGr, the clock and the flush timer) through the typing.
  std::unique_ptr<RichEditKeyboardController> controller =
      NewKeyboardController(inner_control.KeyboardOwner(*typing_));
  // Runs on the finished object, so whichever controller NewKeyboardController returned is
  // initialized in the same way.
  controller->Initialize();
  return controller;
}

std::unique_ptr<CustomMouseController> RichEditControlBase::CreateMouseController(
    InnerRichEditControl& inner_control) {
  // The owner must exist before the controller that refers to it. A further call replaces the
  // owner, so a controller made earlier must not be used after that.
  mouse_owner_ = std::make_unique<MouseOwner>(*this, inner_control);
  return std::make_unique<RichEditMouseController>(*mouse_owner_);
}

bool RichEditControlBase::IsWindowUpdateLocked() const {
  // Before the window exists the answer is false even inside an update of the inner control.
  return handle_created_ && inner_control_ != nullptr && inner_control_->IsUpdateLocked();
}

void RichEditControlBase::OnResize() {
  // Inside an update the request is only noted in the control's deferred changes. Several resizes
  // in one update thus cost a single layout at its end.
  if (IsWindowUpdateLocked()) {
    if (RichEditControlDeferredChanges* changes = inner_control_->ControlDeferredChanges())
      changes->resize = true;
    return;
  }
  // The end of a model update that has not reached the layout yet (a new document's pages are
  // still the old one's): the layout follows the change first.
  if (ModelChangePending()) {
    resize_after_model_change_ = true;
    return;
  }
  RecalculateLayout(true);
  Invalidate({.ensure_layout = true});
}

bool RichEditControlBase::IsForeColorFromControl() const {
  const RichEditControlOptionsBase* options = OptionsOf(inner_control_.get());
  // False without options, so while the control is made or destroyed the colour is not taken from
  // the widget.
  return options != nullptr && options->Behavior() != nullptr &&
         options->Behavior()->ForeColorSource() == RichEditBaseValueSource::Control;
}

bool RichEditControlBase::IsFontFromControl() const {
  const RichEditControlOptionsBase* options = OptionsOf(inner_control_.get());
  return options != nullptr && options->Behavior() != nullptr &&
         options->Behavior()->FontSource() == RichEditBaseValueSource::Control;
}

AlphaColor RichEditControlBase::FontColor() const {
  return AlphaColor(static_cast<uint32_t>(palette().color(QPalette::Text).rgba()));
}

ControlFont RichEditControlBase::GetFont() const {
  const QFont& own = font();
  ControlFont result;
  result.name = own.family().toStdU16String();
  // A font given in pixels has no point size; the screen's 96 pixels an inch convert it.
  const double points = own.pointSizeF() > 0 ? own.pointSizeF() : own.pixelSize() * 72.0 / 96.0;
  // The size is kept in half points, so halves survive in an integer: 10.5 points give 21, and a
  // font of 14 pixels gives 14 * 72 / 96 = 10.5 points, also 21. Rounding settles sizes that fall
  // between two half points.
  result.double_size = static_cast<int32_t>(std::lround(points * 2));
  result.bold = own.bold();
  result.italic = own.italic();
  result.underline = own.underline();
  result.strikeout = own.strikeOut();
  return result;
}

void RichEditControlBase::ApplyFont(CharacterProperties& target, const ControlFont& font) {
  const RichEditControlOptionsBase* options = OptionsOf(inner_control_.get());
  if (options == nullptr || options->Behavior() == nullptr) return;
  // Auto applies the font passed in; Control ignores that argument and reads the widget's font
  // afresh; Document leaves the target as the document defines it.
  switch (options->Behavior()->FontSource()) {
    case RichEditBaseValueSource::Auto:
      ApplyControlFont(font, target);
      break;
    case RichEditBaseValueSource::Control:
      ApplyControlFont(GetFont(), target);
      break;
    case RichEditBaseValueSource::Document:
      break;
  }
}

void RichEditControlBase::OnViewBoundsChanged(bool ensure_caret_visible_on_resize) {
  UpdateViewBounds(ensure_caret_visible_on_resize, true);
}

Rect RichEditControlBase::GetViewBoundsInLayoutUnits() {
  // client_bounds_ is empty until the first PerformLayout. The widget's area inside the border
  // stands in until then, with no room taken off for scroll bars.
  Rect pixels = client_bounds_.Width() > 0 ? client_bounds_ : BaseRectangle();
  if (RichEditView* view = view_host_->ActiveView()) {
    const Rect padding = view->ActualPadding();
    pixels = Shrink(pixels, padding.left, padding.top, padding.right, padding.bottom);
  }
  SimpleDocumentModel* model = SimpleModelOf(inner_control_.get());
  // Without a model there is no converter, so the result is still in pixels here, not in layout
  // units.
  if (model == nullptr) return pixels;
  return model->LayoutUnitConverter().PixelsToLayoutUnits(pixels, DpiXOf(inner_control_.get()),
                                                          DpiYOf(inner_control_.get()));
}

Rect RichEditControlBase::GetPixelPhysicalBounds(const PageViewInfo* page,
                                                 const Rect& logical) const {
  RichEditView* view = view_host_->ActiveView();
  SimpleDocumentModel* model = SimpleModelOf(inner_control_.get());
  // An empty rectangle is the answer when there is no page, view or model to place it with.
  if (page == nullptr || view == nullptr || model == nullptr) return {};
  Rect physical = view->CreatePhysicalRectangle(*page, logical);
  // The view counts from its own origin, at zero, so the origin of view_bounds_ is added. This
  // happens before the conversion because both values are in layout units.
  physical = {physical.left + view_bounds_.left, physical.top + view_bounds_.top,
              physical.right + view_bounds_.left, physical.bottom + view_bounds_.top};
  return model->LayoutUnitConverter().LayoutUnitsToPixels(physical, DpiXOf(inner_control_.get()),
                                                          DpiYOf(inner_control_.get()));
}

// Top left pixel of the view's area: the client area without the view's padding. It matches the
// origin UpdateViewBounds converts to layout units; without a view the padding counts as zero.
Point RichEditControlBase::ViewPixelOrigin() const {
  RichEditView* view = view_host_->ActiveView();
  const Rect padding = view != nullptr ? view->ActualPadding() : Rect{};
  return {client_bounds_.left + padding.left, client_bounds_.top + padding.top};
}

// ---- Layout

Rect RichEditControlBase::BaseRectangle() {
  // The minimized state belongs to the top-level window, so that one is asked, not this widget.
  const QWidget* top = window();
  // A minimized window keeps the layout of before.
  if (top == nullptr || !top->isMinimized())
    last_valid_client_rectangle_ = {0, 0, width(), height()};
  // The border is taken off a copy, and the stored rectangle keeps the full size. A widget of 300
  // by 200 with a border of 1 gives {1, 1, 299, 199}.
  const int32_t border = BorderSize();
  return Shrink(last_valid_client_rectangle_, border, border, border, border);
}

// One pass: place the scroll bars, give the rest to the client area, lay out the rulers, then
// resize the view. The view may change which bars are needed, and the result is true when the
// horizontal bar appeared or vanished, meaning the room just given out is no longer right.
bool RichEditControlBase::PerformLayout(const Rect& r, bool ensure_caret_visible_on_resize) {
  client_bounds_ = r;
  const int32_t extent = scroll_bars_->Extent();
  const int32_t w = scroll_bars_->IsVerticalVisible() ? extent : 0;
  const int32_t h = scroll_bars_->IsHorizontalVisible() ? extent : 0;
  // Transient bars float over the content and take no room, so the client area stays whole and no
  // size grip is left between them.
  const bool overlap = style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this) != 0;
  scroll_bars_->Place(r, w, h, overlap);
  if (overlap) {
    size_grip_bounds_ = {};
  } else {
    // For {1, 1, 299, 199} and an extent of 17, both bars visible give a client area of {1, 1,
    // 282, 182} and a grip of {282, 182, 299, 199}. With the vertical bar alone the client area is
    // {1, 1, 282, 199} and the grip is empty.
    client_bounds_ = {r.left, r.top, r.right - w, r.bottom - h};
    size_grip_bounds_ = (w > 0 && h > 0) ? Rect{client_bounds_.right, client_bounds_.bottom,
                                                client_bounds_.right + w, client_bounds_.bottom + h}
                                         : Rect{};
  }
  LayoutRulers();
  UpdateViewBounds(ensure_caret_visible_on_resize, true);
  // The visibility is read again because resizing the view can change it; h still holds what this
  // pass assumed.
  const int32_t h_now = scroll_bars_->IsHorizontalVisible() ? extent : 0;
  return h_now != h;
}

void RichEditControlBase::UpdateViewBounds(bool ensure_caret_visible_on_resize,
                                           bool ensure_optimal_horizontal) {
  RichEditView* view = view_host_->ActiveView();
  SimpleDocumentModel* model = SimpleModelOf(inner_control_.get());
  // Nothing is stored without a view and a model, so view_bounds_ keeps its previous value.
  if (view == nullptr || model == nullptr) return;
  // The client bounds less the active view's padding.
  const Rect padding = view->ActualPadding();
  const Rect pixels =
      Shrink(client_bounds_, padding.left, padding.top, padding.right, padding.bottom);
  view_bounds_ = model->LayoutUnitConverter().PixelsToLayoutUnits(
      pixels, DpiXOf(inner_control_.get()), DpiYOf(inner_control_.get()));
  // The view gets only the size, with its origin at zero. The offset inside the widget stays in
  // view_bounds_, and GetPixelPhysicalBounds adds it back.
  view->OnResize({0, 0, view_bounds_.Width(), view_bounds_.Height()},
                 ensure_caret_visible_on_resize, ensure_optimal_horizontal);
}

void RichEditControlBase::RecalculateLayout(bool ensure_caret_visible_on_resize) {
  if (inner_control_ == nullptr) return;
  QSize size = this->size();
  Rect r = BaseRectangle();
  // The horizontal bar's visibility and auto size can keep each other flipping at a threshold
  // width: a few passes, then the last layout stands.
  for (int32_t pass = 0; pass < kMaxLayoutPasses; ++pass) {
    // Decided before each pass, so PerformLayout gives out room for the bars as they are now.
    scroll_bars_->UpdateVisibility();
    if (!PerformLayout(r, ensure_caret_visible_on_resize)) break;
    // Auto size may have changed the widget during the pass, so the next pass has to start from
    // the new rectangle.
    if (this->size() != size) {
      size = this->size();
      r = BaseRectangle();
    }
  }
  // Rulers and the vertical bar are brought up to date after the loop, once the geometry has
  // settled.
  UpdateRulersVisibility();
  scroll_bars_->UpdateVertical();
}

Size RichEditControlBase::CalculateBestContentSize(bool fixed_width) {
  RichEditView* view = view_host_->ActiveView();
  if (view == nullptr) return {};
  // Page-based views have no best size of their own; the content is measured only where a view
  // offers it.
  (void)fixed_width;
  const Size best{};
  const Rect padding = view->ActualPadding();
  return {best.cx + padding.left + padding.right, best.cy + padding.top + padding.bottom};
}

Size RichEditControlBase::CalculateAutoSize(int32_t width, int32_t height, bool fixed_width) {
  const Size best = CalculateBestContentSize(fixed_width);
  const int32_t border = BorderSize();
  const ControlScrollBars& bars = *scroll_bars_;
  // The outer size is content plus both borders plus any visible bar: a vertical bar of 17, a
  // border of 1 and a content width of 20 give 17 + 2 + 20 = 39. The width takes in the vertical
  // bar and the height the horizontal one.
  const int32_t w = (bars.IsVerticalVisible() ? bars.Extent() : 0) + 2 * border + best.cx;
  const int32_t h = (bars.IsHorizontalVisible() ? bars.Extent() : 0) + 2 * border + best.cy;
  // Only the directions the mode controls are replaced; the other keeps the value passed in. None
  // gives {0, 0}, which is no usable size, so callers rule that mode out first.
  switch (auto_size_mode_) {
    case RichEditAutoSizeMode::Horizontal:
      return {w, height};
    case RichEditAutoSizeMode::Vertical:
      return {width, h};
    case RichEditAutoSizeMode::Both:
      return {w, h};
    case RichEditAutoSizeMode::None:
      break;
  }
  return {0, 0};
}

void RichEditControlBase::UpdateAutoSize() {
  // Skipped while it is already running or while BoundsChanged is at work, as setting the geometry
  // here leads back into the layout.
  if (auto_size_mode_ == RichEditAutoSizeMode::None || is_update_auto_size_mode_ || inside_resize_)
    return;
  // While set, SetControlBounds takes the size as given instead of computing it again. The Finally
  // clears it even if a step throws; left set, it would switch auto size off for good.
  is_update_auto_size_mode_ = true;
  Finally done([this] { is_update_auto_size_mode_ = false; });
  // The width counts as fixed in the Vertical and Both modes, and in Horizontal once the widget
  // has reached a maximum width that was set. QWIDGETSIZE_MAX is Qt's value for no maximum.
  const bool fixed_width =
      auto_size_mode_ != RichEditAutoSizeMode::Horizontal ||
      (maximumWidth() != QWIDGETSIZE_MAX && maximumWidth() != 0 && width() == maximumWidth());
  const Size s = CalculateAutoSize(width(), height(), fixed_width);
  content_size_ = s;
  // Compared with the last size applied, so an unchanged result causes no new geometry and no
  // further layout.
  if (s.cx != last_size_.cx || s.cy != last_size_.cy) {
    SetControlBounds(x(), y(), s.cx, s.cy);
    last_size_ = s;
  }
}

void RichEditControlBase::SetControlBounds(int32_t left, int32_t top, int32_t width,
                                           int32_t height) {
  // A size from outside is replaced by the automatic one, except when the call comes from
  // UpdateAutoSize or during a resize, where the size has already been worked out.
  if (auto_size_mode_ != RichEditAutoSizeMode::None && !is_update_auto_size_mode_ &&
      !inside_resize_) {
    const Size s = CalculateAutoSize(width, height, false);
    width = s.cx;
    height = s.cy;
  }
  setGeometry(left, top, width, height);
}

void RichEditControlBase::BoundsChanged() {
  // Before the window exists there is no layout to adapt; HandleCreated does the first one.
  if (!handle_created_ || inner_control_ == nullptr) return;
  // setGeometry below can lead straight back here. The previous value is kept and restored, so
  // only the outermost call clears the flag and only that call applies the auto size.
  const bool nested = inside_resize_;
  inside_resize_ = true;
  inner_control_->BeginUpdate();
  // The real painter is set aside for an empty one, so that nothing is drawn from a layout that is
  // half changed.
  std::unique_ptr<RichEditControlPainter> real =
      painting_->ReplacePainter(std::make_unique<EmptyRichEditControlPainter>(*this));
  {
    Finally restore([this, &real, nested] {
      // The painter returns before EndUpdate, because the end of the update may carry out deferred
      // work that needs the real one. The Finally runs this when the layout throws as well, so the
      // control is never left with the empty painter or a locked update.
      painting_->ReplacePainter(std::move(real));
      inner_control_->EndUpdate();
      inside_resize_ = nested;
    });
    RecalculateLayout(false);
    // The height can be settled only after the new width has been laid out, so the modes that
    // control it compute the size here. A nested call leaves this to the outer one.
    if (!nested && (auto_size_mode_ == RichEditAutoSizeMode::Vertical ||
                    auto_size_mode_ == RichEditAutoSizeMode::Both)) {
      const Size s = CalculateAutoSize(width(), height(), true);
      setGeometry(x(), y(), s.cx, s.cy);
    }
  }
}

// ---- Window

void RichEditControlBase::HandleCreated() {
  // Set even without an inner control, since BoundsChanged and IsWindowUpdateLocked depend on it.
  handle_created_ = true;
  if (inner_control_ == nullptr) return;
  // The lock spans the whole start of the window, so resizes asked for on the way are gathered and
  // done once when it ends.
  inner_control_->BeginUpdate();
  Finally end([this] { inner_control_->EndUpdate(); });
  inner_control_->ApplyFontAndForeColor();
  typing_->CreateFlushTimer();
  scroll_bars_->StartUpdateTimer();
  // What was asked for before the window existed runs now, in the order asked.
  std::vector<OwnedProcedure> queued;
  if (auto* deferred = dynamic_cast<DeferredBackgroundThreadUIUpdater*>(
          &inner_control_->GetBackgroundThreadUIUpdater())) {
    // The queue is copied out before the next statement replaces the updater that holds it. An
    // updater of another type has no queue, and the list stays empty.
    queued = deferred->Updates();
  }
  inner_control_->SetBackgroundThreadUIUpdater(
      std::make_unique<BeginInvokeBackgroundThreadUIUpdater>(*sync_service_));
  for (const OwnedProcedure& update : queued)
    inner_control_->GetBackgroundThreadUIUpdater().UpdateUI(update);
  // The on-idle mode is on for the layout alone and off again before the explicit OnUpdateUI,
  // which brings the UI up to date once with the finished layout.
  inner_control_->SetUpdateUIOnIdle(true);
  RecalculateLayout(true);
  inner_control_->SetUpdateUIOnIdle(false);
  inner_control_->OnUpdateUI();
  // Comes last, since the automatic size counts the scroll bars the layout has just decided on.
  UpdateAutoSize();
}

void RichEditControlBase::paintEvent(QPaintEvent* event) {
  painting_->CountPaint();
  ControlWidget::paintEvent(event);
}

void RichEditControlBase::PaintContent(painting::ICanvas& canvas, QPainter& painter) {
  painting_->Paint(canvas, painter);
}

// ---- Focus and enabling

void RichEditControlBase::FocusReceived() {
  if (carets_->CanShow()) carets_->Activate();
  typing_->StartFlushTimer();
  if (inner_control_) inner_control_->OnUpdateUI();
}

void RichEditControlBase::FocusLost() {
  // Qt can report the loss of focus while the widget is being destroyed, when the timers and the
  // inner control are on their way out.
  if (destroying_) return;
  // The caret goes only if it may no longer show, so losing the focus does not by itself remove
  // it.
  if (!carets_->CanShow()) carets_->Deactivate();
  typing_->StopFlushTimer();
  if (inner_control_) inner_control_->OnUpdateUI();
}

void RichEditControlBase::EnabledChanged() {
  // Done for either direction of the change, before the caret and the typing are adjusted.
  if (inner_control_) inner_control_->ResetSpellChecker();
  // Being enabled with the focus is treated like receiving the focus, anything else like losing
  // it, so caret and flush timer match what FocusReceived and FocusLost would leave.
  if (isEnabled() && hasFocus()) {
    if (carets_->CanShow()) carets_->Activate();
    typing_->StartFlushTimer();
  } else {
    if (!carets_->CanShow()) carets_->Deactivate();
    typing_->StopFlushTimer();
  }
  scroll_bars_->SetEnabled(isEnabled());
  if (inner_control_) inner_control_->OnUpdateUI();
}

void RichEditControlBase::LookAndFeelChanged() {
  // The view's painters are renewed before the repaint is asked for, so that it already draws in
  // the new look.
  if (RichEditView* view = view_host_->ActiveView()) painting_->UpdateViewPainters(*view);
  Invalidate({.ensure_layout = true});
}

// ---- Keys

bool RichEditControlBase::event(QEvent* event) {
  // Every key, mouse, wheel, drop, paint and timer event of the control enters here: a command
  // that raises is reported and the document stays as the failed step left it.
  bool handled = true;
  // An exception must not pass through Qt's event loop, so it is caught here. handled then keeps
  // its initial true, and the failed event is not offered to the parent widget as well.
  RunGuarded([&] { handled = GuardedEvent(event); });
  return handled;
}

bool RichEditControlBase::GuardedEvent(QEvent* event) {
  // Tab is looked at before the base class gets the event, because QWidget uses it to move the
  // focus and then does not call keyPressEvent.
  if (event->type() == QEvent::KeyPress && !want_tabs_) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      // The application still sees the key; the focus moves on.
      uint16_t code = kVkTab;
      if (handlers_.OnKeyDown())
        handlers_.OnKeyDown()(code, qt::ShiftStateFromQt(key->modifiers()));
    }
  }
  // The pointer left the control: no hint stays behind it.
  if (event->type() == QEvent::Leave && hint_helper_ != nullptr) hint_helper_->CancelHint();
  // A new style may draw thicker or thinner scroll bars: they are laid out again.
  if (event->type() == QEvent::StyleChange && handle_created_ && inner_control_ != nullptr &&
      scroll_bars_->Extent() != scroll_bars_->PlacedExtent())
    BoundsChanged();
  return ControlWidget::event(event);
}

void RichEditControlBase::keyPressEvent(QKeyEvent* event) {
  // Accepted before any early return, so that a key is not passed on to the parent when the
  // control does nothing with it.
  event->accept();
  if (inner_control_ == nullptr) return;
  uint16_t key = qt::VirtualKeyFromQt(event->key(), event->modifiers());
  const ShiftState shift = qt::ShiftStateFromQt(event->modifiers());
  if (handlers_.OnKeyDown()) handlers_.OnKeyDown()(key, shift);
  // Escape cancels a drag of the mouse before it reaches the keyboard's commands.
  if (event->key() == Qt::Key_Escape) {
    auto* mouse = dynamic_cast<RichEditMouseController*>(&inner_control_->MouseController());
    // Only an Escape that really cancelled something ends here; otherwise it continues to the
    // keyboard controller as a normal key.
    if (mouse != nullptr && mouse->HandleEscapeKey()) return;
  }
  if (key == kVkTab && !want_tabs_) key = 0;
  if (key == kVkReturn && !want_returns_) key = 0;
  // Tells a Tab or Return that was zeroed above from keys that have no virtual key code at all.
  // The first must not be typed either, although Qt supplies text for it; the second go on, as
  // their text is still wanted.
  const bool cleared = key == 0 && event->key() != 0 && !event->text().isEmpty() &&
                       (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Return ||
                        event->key() == Qt::Key_Enter);
  if (event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier) {
    // Opened from the keyboard there is no pointer position, so none is passed.
    menus_->ShowAt(std::nullopt);
    return;
  }
  // The state holds for this key press only. The Finally takes it back on each way out, including
  // a command that throws, so the next key is not mistaken for an AltGr combination.
  typing_->SetAltGrDown(qt::IsAltGr(*event));
  Finally reset([this] { typing_->SetAltGrDown(false); });
  CustomKeyboardController& controller = inner_control_->KeyboardController();
  // Commands come before text. With want_tabs_ off a Tab has key 0 here, so no command runs, and
  // the return on cleared keeps its tab character out of the document.
  if (key != 0) controller.KeyDown(key, shift);
  if (cleared) return;
  // Windows reports AltGr as Ctrl with Alt, and characters typed that way must still be inserted.
  // Ctrl therefore counts as held only without Alt and without AltGr: Ctrl+B gives true, a euro
  // sign typed with AltGr gives false.
  const bool control_held = (event->modifiers() & Qt::ControlModifier) != 0 &&
                            !typing_->IsAltGrDown() && (event->modifiers() & Qt::AltModifier) == 0;
  typing_->TypeText(event->text(), control_held);
}

void RichEditControlBase::keyReleaseEvent(QKeyEvent* event) {
  event->accept();
  if (inner_control_ == nullptr) return;
  uint16_t key = qt::VirtualKeyFromQt(event->key(), event->modifiers());
  const ShiftState shift = qt::ShiftStateFromQt(event->modifiers());
  if (handlers_.OnKeyUp()) handlers_.OnKeyUp()(key, shift);
  // Releases pass unfiltered, also for a Tab or Return whose press was zeroed.
  inner_control_->KeyboardController().KeyUp(key, shift);
}

void RichEditControlBase::inputMethodEvent(QInputMethodEvent* event) {
  // The platform composes; only the committed text arrives, as typed characters.
  typing_->TypeText(event->commitString(), false);
  event->accept();
}

QVariant RichEditControlBase::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled:
      return true;
    case Qt::ImCursorRectangle:
      // The platform places its composition and candidate windows beside this rectangle, so they
      // follow the main caret.
      return ToQRect(carets_->Main().Bounds());
    default:
      return ControlWidget::inputMethodQuery(query);
  }
}

// ---- Mouse

void RichEditControlBase::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                    int32_t x, int32_t y, bool double_click) {
  ControlWidget::MouseDown(button, modifiers, x, y, double_click);
  if (inner_control_ == nullptr) return;
  // The middle button scrolls and never reaches the mouse controller, so the controller's click
  // count and selection are not affected.
  if (button == Qt::MiddleButton) {
    scroll_bars_->StartMiddleButtonScrolling({x, y});
    return;
  }
  // Typed text lands where it was typed, before the press moves the caret or begins a selection
  // (the flush timer would insert it there, in the middle of the drag).
  Typing().FlushTypedText();
  // With the middle button gone, Right stays Right and any other button is handled as Left.
  const MouseButton engine_button =
      button == Qt::RightButton ? MouseButton::Right : MouseButton::Left;
  // The controller counts clicks itself: a double click arrives as a plain press.
  inner_control_->MouseController().MouseDown(engine_button,
                                              qt::ShiftStateFromQt(modifiers, button), x, y);
}

void RichEditControlBase::mouseMoveEvent(QMouseEvent* event) {
  if (inner_control_ == nullptr) return;
  const QPoint p = event->position().toPoint();
  // While the middle button scrolls, moves go to the scroll bars alone; the controller would
  // otherwise change the cursor or look for hyperlinks under a moving page.
  if (scroll_bars_->IsMiddleButtonScrolling()) {
    scroll_bars_->MoveMiddleButtonPointer({p.x(), p.y()});
    return;
  }
  inner_control_->MouseController().MouseMove(
      qt::ShiftStateFromQt(event->modifiers(), event->buttons()), p.x(), p.y());
  // The controller has found what lies under the mouse by now.
  if (hint_helper_ != nullptr) hint_helper_->MouseMove(p.x(), p.y());
}

void RichEditControlBase::mouseReleaseEvent(QMouseEvent* event) {
  ControlWidget::mouseReleaseEvent(event);
  if (event->button() == Qt::MiddleButton) {
    // The middle button never reached the mouse controller: nothing to release there.
    scroll_bars_->StopMiddleButtonScrolling();
    return;
  }
  if (inner_control_ == nullptr) return;
  const QPoint p = event->position().toPoint();
  const MouseButton button =
      event->button() == Qt::RightButton ? MouseButton::Right : MouseButton::Left;
  // In a release, buttons() holds those still pressed and no longer the one let go, which is why
  // that one is passed separately.
  inner_control_->MouseController().MouseUp(
      button, qt::ShiftStateFromQt(event->modifiers(), event->buttons()), p.x(), p.y());
}

void RichEditControlBase::wheelEvent(QWheelEvent* event) {
  // Accepted at once, so a scrolling parent does not move along with the document.
  event->accept();
  if (inner_control_ == nullptr) return;
  // The mouse controller zooms with Ctrl and scrolls otherwise.
  const qt::WheelTurn turn = qt::WheelTurnFromQt(*event);
  ShiftState shift = qt::ShiftStateFromQt(event->modifiers(), event->buttons());
  // A sideways turn travels as an item of the shift state, since the controller's wheel call takes
  // one delta and has no parameter for the direction.
  if (turn.horizontal) shift.Include(ShiftStateItem::Horizontal);
  const QPoint p = event->position().toPoint();
  inner_control_->MouseController().MouseWheel(shift, turn.delta, {p.x(), p.y()});
}

void RichEditControlBase::dragEnterEvent(QDragEnterEvent* event) {
  // Ignoring the enter tells the drag source that nothing can be dropped here, both before Start
  // and while disabled.
  if (inner_control_ == nullptr || !isEnabled()) return event->ignore();
  SendDragEnter(inner_control_->MouseController(), *this, *event);
}

void RichEditControlBase::dragMoveEvent(QDragMoveEvent* event) {
  if (inner_control_ == nullptr) return event->ignore();
  // The control can be disabled while a drag is already over it. The controller is then told the
  // drag has left, so that it can end the state begun at the enter.
  if (!isEnabled()) {
    event->ignore();
    inner_control_->MouseController().DoDragLeave();
    return;
  }
  SendDragMove(inner_control_->MouseController(), *this, *event);
}

void RichEditControlBase::dragLeaveEvent(QDragLeaveEvent* event) {
  event->accept();
  if (inner_control_ != nullptr) inner_control_->MouseController().DoDragLeave();
}

void RichEditControlBase::dropEvent(QDropEvent* event) {
  if (inner_control_ == nullptr) return event->ignore();
  // A control disabled while the drag was over it takes nothing and lets the drag's data go.
  if (!isEnabled()) {
    event->ignore();
    inner_control_->MouseController().DoDragLeave();
    return;
  }
  SendDrop(inner_control_->MouseController(), *this, *event);
}

void RichEditControlBase::GestureZoom(int32_t delta, bool& handled) {
  // Reported as handled even when there is no view to zoom, so the gesture is not interpreted a
  // second time elsewhere.
  handled = true;
  RichEditView* view = view_host_->ActiveView();
  const RichEditControlOptionsBase* options = OptionsOf(inner_control_.get());
  if (view == nullptr || options == nullptr || options->Behavior() == nullptr) return;
  const RichEditBehaviorOptions& behavior = *options->Behavior();
  // A factor of 1.0 with a delta of -200 gives 1.0 - 0.5 = 0.5. The sum is then clamped to the
  // limits in the behavior options, so a long pinch stops at the limit.
  const float zoom = view->ZoomFactor() + static_cast<float>(delta) / kZoomDeltaPerUnit;
  view->SetZoomFactor(std::clamp(zoom, behavior.MinZoomFactor(), behavior.MaxZoomFactor()));
}

void RichEditControlBase::GesturePan(int32_t /*delta_x*/, int32_t delta_y) {
  RichEditView* view = view_host_->ActiveView();
  IOfficeScrollbar* bar = scroll_bars_->Vertical();
  if (view == nullptr || delta_y == 0 || bar == nullptr) return;
  const float scale = view->ZoomFactor();
  // Subtracted because the content follows the finger: a pan downwards shows earlier text. The
  // distance is divided by the zoom, so 50 at a factor of 2.0 moves the bar by 25; the cast drops
  // fractions, and a delta of 1 at that zoom moves nothing.
  bar->SetValue(bar->Value() - static_cast<int32_t>(static_cast<float>(delta_y) / scale));
}

bool RichEditControlBase::IsPointOverSizeGrip(Point point) const {
  // The grip is empty unless both bars take up room, and the width test settles that case first.
  return size_grip_bounds_.Width() > 0 && ContainsPoint(size_grip_bounds_, point);
}

bool RichEditControlBase::IsPointOverChildControls(Point point) const {
  return scroll_bars_->IsPointOver(point) || IsPointOverSizeGrip(point);
}

void RichEditControlBase::ShowContextMenu(const QPoint& global) {
  // The menu takes widget coordinates, while the request carries a global point.
  menus_->ShowAt(mapFromGlobal(global));
}

void RichEditControlBase::contextMenuEvent(QContextMenuEvent* event) {
  // Only the keyboard's request opens the menu here, without a position; requests from the mouse
  // are left to the base class.
  if (event->reason() != QContextMenuEvent::Keyboard) {
    ControlWidget::contextMenuEvent(event);
    return;
  }
  event->accept();
  menus_->ShowAt(std::nullopt);
}

}  // namespace qw
