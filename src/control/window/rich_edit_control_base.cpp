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
#include "commands/editing/insert_commands.h"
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
#include "control/window/shortcut_command_classes.h"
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
  if (inner == nullptr || inner->GetDocumentModelOrNull() == nullptr) return nullptr;
  return &inner->GetSimpleDocumentModel();
}

// The inner control's options; null without one (while the control is made or destroyed).
RichEditControlOptionsBase* OptionsOf(const InnerRichEditControl* inner) {
  return inner != nullptr ? &inner->Options() : nullptr;
}

// The resolution the control measures in: the inner control's, else the models' default.
float DpiXOf(const InnerRichEditControl* inner) {
  return inner != nullptr ? inner->DpiX() : CustomDocumentModel::DefaultDpiX();
}
float DpiYOf(const InnerRichEditControl* inner) {
  return inner != nullptr ? inner->DpiY() : CustomDocumentModel::DefaultDpiY();
}

constexpr int32_t kVerticalScrollBarUpdateInterval = 3000;
constexpr int32_t kSteadyCaretCheckInterval = 1000;
constexpr int32_t kMaxLayoutPasses = 3;
constexpr int32_t kMiddleButtonScrollInterval = 20;
constexpr float kZoomDeltaPerUnit = 400.0F;

Rect Shrink(const Rect& r, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return {r.left + left, r.top + top, r.right - right, r.bottom - bottom};
}

bool ContainsPoint(const Rect& r, Point p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

QRect ToQRect(const Rect& r) { return {r.left, r.top, r.Width(), r.Height()}; }

Qt::CursorShape ToQtCursor(ControlCursor cursor) {
  switch (cursor) {
    case ControlCursor::Default:
      return Qt::ArrowCursor;
    case ControlCursor::IBeam:
      return Qt::IBeamCursor;
    case ControlCursor::Hand:
      return Qt::PointingHandCursor;
    case ControlCursor::Wait:
      return Qt::WaitCursor;
    case ControlCursor::SizeAll:
      return Qt::SizeAllCursor;
    case ControlCursor::DragCopy:
      return Qt::DragCopyCursor;
    case ControlCursor::DragMove:
      return Qt::DragMoveCursor;
  }
  return Qt::ArrowCursor;
}

ControlCursor FromQtCursor(Qt::CursorShape shape) {
  switch (shape) {
    case Qt::IBeamCursor:
      return ControlCursor::IBeam;
    case Qt::PointingHandCursor:
      return ControlCursor::Hand;
    case Qt::WaitCursor:
      return ControlCursor::Wait;
    case Qt::SizeAllCursor:
      return ControlCursor::SizeAll;
    case Qt::DragCopyCursor:
      return ControlCursor::DragCopy;
    case Qt::DragMoveCursor:
      return ControlCursor::DragMove;
    default:
      return ControlCursor::Default;
  }
}

RichEditControlCustomOptions* ControlOptions(const RichEditControlOptionsBase* options) {
  return dynamic_cast<RichEditControlCustomOptions*>(
      const_cast<RichEditControlOptionsBase*>(options));
}

}  // namespace

// What the keyboard controller asks of the control: commands through the inner control, the
// overtype mode, the cursor and the tick count of the window.
class RichEditControlBase::KeyboardOwner final : public IKeyboardControllerOwner {
 public:
  KeyboardOwner(RichEditControlBase& control, InnerRichEditControl& inner)
      : control_(control), inner_(inner) {}

  std::unique_ptr<Command> CreateCommand(RichEditCommandId id) override {
    return inner_.CreateCommand(id);
  }
  void RegisterShortCutCommand(RichEditCommandId id) override {
    if (inner_.CommandTable().ContainsKey(id)) return;
    inner_.RegisterCommand(ShortCutCommandClass(id));
  }
  std::unique_ptr<Command> CreateTypedTextCommand(std::u16string text, bool overtype) override {
    if (overtype)
      return std::make_unique<OvertypeTextCommand>(inner_.RichEditControl(), std::move(text));
    return std::make_unique<InsertTextCommand>(inner_.RichEditControl(), std::move(text));
  }
  void DoShortCut(RichEditShortCutEventArgs& args) override { control_.DoShortCut(args); }
  bool Overtype() const override { return inner_.Overtype(); }
  ControlCursor Cursor() const override { return FromQtCursor(control_.cursor().shape()); }
  void SetCursor(ControlCursor value) override { control_.setCursor(ToQtCursor(value)); }
  bool IsHyperlinkActive() const override {
    // The mouse controller knows the field under the pointer.
    const auto* mouse = dynamic_cast<const RichEditMouseController*>(&inner_.MouseController());
    const Field* field = mouse != nullptr ? mouse->ActiveObject() : nullptr;
    const auto* story = static_cast<const PieceTable*>(inner_.Selections().ActivePieceTable());
    return field != nullptr && story != nullptr && story->IsHyperlinkField(*field) &&
           inner_.IsHyperlinkModifierKeysPress();
  }
  bool IsAltGrDown() const override { return control_.alt_gr_down_; }
  uint32_t TickCount() const override { return control_.TickCount(); }

 private:
  RichEditControlBase& control_;
  InnerRichEditControl& inner_;
};

// What the mouse controller asks of the control: the view and its bounds, the platform's drag
// distance, double-click time, wheel lines and key state, the pointer and its shape, and the
// inner control's hyperlink handling; and where the drags draw their reversible lines and frames.
class RichEditControlBase::MouseOwner final : public IMouseControllerOwner,
                                              public IFeedbackControl {
 public:
  MouseOwner(RichEditControlBase& control, InnerRichEditControl& inner)
      : control_(control), inner_(inner) {}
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
  std::unique_ptr<IMouseTimer> CreateTimer(int32_t interval,
                                           std::function<void()> on_tick) override {
    return std::make_unique<MouseControlTimer>(interval, std::move(on_tick));
  }
  Size DragSize() const override {
    const int32_t distance = QGuiApplication::styleHints()->startDragDistance();
    return {distance, distance};
  }
  int32_t DoubleClickTime() const override {
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
  }
  int32_t WheelScrollLines() const override {
    return std::max(1, QGuiApplication::styleHints()->wheelScrollLines());
  }
  ShiftState KeyboardModifiers() const override {
    return qt::ShiftStateFromQt(QGuiApplication::queryKeyboardModifiers());
  }
  Point CursorPosition() const override {
    const QPoint p = control_.mapFromGlobal(QCursor::pos());
    return {p.x(), p.y()};
  }
  Point ScreenToClient(Point screen) const override {
    const QPoint p = control_.mapFromGlobal(QPoint(screen.x, screen.y));
    return {p.x(), p.y()};
  }
  RichEditCursor Cursor() const override { return cursor_; }
  void SetCursor(RichEditCursor value) override {
    if (value == cursor_ && control_.testAttribute(Qt::WA_SetCursor)) return;
    cursor_ = value;
    control_.setCursor(ToQCursor(value));
  }
  void UpdateCaret() override {
    if (control_.inner_control_ != nullptr) control_.UpdateCaret();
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
    RichEditView* view = ActiveView();
    if (view == nullptr) return;
    if (control_.drag_caret_ == nullptr) control_.drag_caret_ = std::make_unique<DragCaret>(*view);
    control_.Painter().DrawDragCaret();
    control_.drag_caret_->SetLogPosition(log_position);
    control_.drag_caret_->SetIsHidden(false);
    control_.update();
  }
  // The caret lives while a drag shows it: it belongs to the view it was made for.
  void HideDragCaret() override {
    if (control_.drag_caret_ == nullptr) return;
    control_.drag_caret_->SetIsHidden(true);
    control_.Painter().DrawDragCaret();
    control_.drag_caret_.reset();
  }

  // ---- IFeedbackControl
  void DrawReversibleHorizontalLine(int32_t y, const PageViewInfo& page) override {
    control_.Painter().DrawReversibleHorizontalLine(y, page);
  }
  void DrawReversibleVerticalLine(int32_t x, const PageViewInfo& page) override {
    control_.Painter().DrawReversibleVerticalLine(x, page);
  }
  // No drag draws shadows on this control yet: a paint is asked for.
  void DeferredDraw(const PageViewInfo& /*page*/,
                    std::function<void(qw::Painter&)> /*draw*/) override {
    control_.update();
  }
  void DeferredDrawReversibleFrame(const Rect& bounds, const PageViewInfo& page) override {
    control_.Painter().DeferredDrawReversibleFrame(bounds, page);
    control_.update();
  }
  void Refresh() override { control_.repaint(); }
  void Invalidate() override { control_.update(); }

 private:
  RichEditControlBase& control_;
  InnerRichEditControl& inner_;
  RichEditCursor cursor_ = RichEditCursor::Default;
};

RichEditControlBase::RichEditControlBase(QWidget* parent)
    : ControlWidget(parent),
      menus_(std::make_unique<ControlMenus>(*this)),
      dispatcher_(std::make_unique<QtUiDispatcher>()),
      sync_service_(std::make_unique<UIThreadSyncService>(*dispatcher_)),
      caret_(std::make_unique<Caret>()) {
  // The layout keeps its boxes in the paragraphs of every model the control makes.
  RegisterParagraphBoxCollections();
  resize(300, 200);
  SetWantedKeys(static_cast<uint32_t>(ControlKey::All) | static_cast<uint32_t>(ControlKey::Arrows) |
                static_cast<uint32_t>(ControlKey::Chars) | static_cast<uint32_t>(ControlKey::Tab));
  SetBorderStyle(ControlBorderStyle::Default);
  setAttribute(Qt::WA_InputMethodEnabled);
  // Text, rich text and document files dragged from other programs.
  setAcceptDrops(true);
  // Moves without a button pressed reach the mouse controller too: the pointer's shape and the
  // hint over hyperlinks follow what lies under it.
  setMouseTracking(true);
  setCursor(Qt::IBeamCursor);
  vertical_bar_widget_ = new QScrollBar(Qt::Vertical, this);
  horizontal_bar_widget_ = new QScrollBar(Qt::Horizontal, this);
  vertical_bar_widget_->hide();
  horizontal_bar_widget_->hide();
  vertical_bar_widget_->setFocusPolicy(Qt::NoFocus);
  horizontal_bar_widget_->setFocusPolicy(Qt::NoFocus);
}

RichEditControlBase::~RichEditControlBase() {
  destroying_ = true;
  if (menus_) menus_->Stop();
  caret_timer_.reset();
  DestroyFlushPendingTextInputTimer();
  DestroyVerticalScrollBarUpdateTimer();
  middle_button_scroll_timer_.reset();
  DestroyInnerControl();
}

void RichEditControlBase::Initialize() {
  inner_control_ = CreateInnerControl();
  inner_control_->BeginInitialize();
  inner_control_->SetLayoutUnit(DocumentLayoutUnit::Pixel);
  caret_timer_ = std::make_unique<ControlTimer>([this] { OnCaretTimer(); });
  painter_ = CreatePainter();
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
}

void RichEditControlBase::DestroyInnerControl() {
  if (inner_control_ == nullptr) return;
  DocumentEvents& events = inner_control_->Events();
  if (begin_update_token_) events.BeginDocumentUpdate().Remove(*begin_update_token_);
  if (end_update_token_) events.EndDocumentUpdate().Remove(*end_update_token_);
  while (!held_views_.empty()) {
    if (RichEditView* view = held_views_.back()) view->ResumeFormatting();
    held_views_.pop_back();
  }
  // While a header, footer or text box is edited, leaving the view returns to the main story,
  // and the view asks this control for the inner control: it must still be there.
  inner_control_->ReleaseActiveView();
  inner_control_->StopFormatting();
  sync_service_->Unsubscribe(inner_control_.get());
  UnsubscribeInnerControlEvents();
  drag_caret_.reset();
  view_painter_.reset();
  background_painter_.reset();
  menus_->Stop();
  if (ServiceManager* services = inner_control_->Services(); services != nullptr)
    services->RemoveService(ServiceTypeOf<IToolTipService>());
  if (hint_helper_ != nullptr) hint_helper_->CancelHint();
  inner_control_.reset();
  keyboard_owner_.reset();
  mouse_owner_.reset();
  vertical_bar_.reset();
  horizontal_bar_.reset();
}

std::unique_ptr<RichEditControlPainter> RichEditControlBase::CreatePainter() {
  return std::make_unique<RichEditControlPainter>(*this);
}

template <typename EventType, typename Handler>
void RichEditControlBase::Subscribe(EventType& event, Handler handler) {
  const EventToken token = event.Add(std::move(handler));
  inner_event_removers_.push_back([&event, token] { event.Remove(token); });
}

void RichEditControlBase::UnsubscribeInnerControlEvents() {
  for (const std::function<void()>& remove : inner_event_removers_) remove();
  inner_event_removers_.clear();
}

void RichEditControlBase::SubscribeInnerControlEvents() {
  // The application's events, raised with this control as the sender.
  InnerRichEditControl& inner = *inner_control_;
  using Handlers = RichEditControlEvents;
  const auto notify = [this](const Handlers::NotifyHandler& (Handlers::*handler)() const) {
    return [this, handler](IRichEditControl*, const EventArgs&) {
      if (const Handlers::NotifyHandler& raise = (handlers_.*handler)()) raise(*this);
    };
  };
  Subscribe(inner.AfterExport(), notify(&Handlers::OnAfterExport));
  Subscribe(inner.PlainTextChanged(), notify(&Handlers::OnPlainTextChanged));
  Subscribe(inner.DocumentClosing(), [this](IRichEditControl*, bool& can_close) {
    if (handlers_.OnDocumentClosing()) handlers_.OnDocumentClosing()(*this, can_close);
  });
  Subscribe(inner.ContentChanged(), notify(&Handlers::OnContentChanged));
  Subscribe(inner.ModifiedChanged(), notify(&Handlers::OnModifiedChanged));
  Subscribe(inner.HyperlinkClick(),
            [this](IRichEditControl*, RichEditHyperlinkClickEventArgs& args) {
              if (handlers_.OnHyperlinkClick()) handlers_.OnHyperlinkClick()(*this, args);
            });
  Subscribe(inner.ReadOnlyChanged(), [this](IRichEditControl*) {
    if (handlers_.OnReadOnlyChanged()) handlers_.OnReadOnlyChanged()(*this);
    UpdateCaret();
  });
  Subscribe(inner.ActiveViewChanged(), notify(&Handlers::OnActiveViewChanged));
  Subscribe(inner.PageBackgroundChanged(), notify(&Handlers::OnPageBackgroundChanged));
  Subscribe(inner.EmptyDocumentCreated(), notify(&Handlers::OnEmptyDocumentCreated));
  Subscribe(inner.DocumentLoaded(), notify(&Handlers::OnDocumentLoaded));
  Subscribe(inner.DocumentProtectionChanged(), notify(&Handlers::OnDocumentProtectionChanged));
  Subscribe(inner.SelectionChanged(), notify(&Handlers::OnSelectionChanged));
  Subscribe(inner.ZoomChanged(), [this](IRichEditControl*) {
    if (handlers_.OnZoomChanged()) handlers_.OnZoomChanged()(*this);
  });
  inner_control_->BeforeExport().Add([this](IRichEditControl*, const BeforeExportEventArgs& args) {
    std::u16string target = args.Options().TargetUri();
    RaiseBeforeExport(args.Format(), target);
    if (target != args.Options().TargetUri()) args.Options().SetTargetUri(std::move(target));
  });
  // The merge's steps and the document variables, as the model raises them.
  const auto forward = [this]<class Args>(const Handlers::ArgsHandler<Args>& (Handlers::*handler)()
                                              const) {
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
  begin_update_token_ = events.BeginDocumentUpdate().Add([this](DocumentModel*, const EventArgs&) {
    RichEditView* view = ActiveView();
    if (view != nullptr) view->SuspendFormatting();
    held_views_.push_back(view);
  });
  end_update_token_ = events.EndDocumentUpdate().Add(
      [this](DocumentModel*, const DocumentUpdateCompleteEventArgs& args) {
        if (held_views_.empty()) return;
        RichEditView* view = held_views_.back();
        held_views_.pop_back();
        if (view == nullptr) return;
        view->ResumeFormatting();
        const auto* changes =
            static_cast<const DocumentModelDeferredChanges*>(args.DeferredChanges());
        if (changes != nullptr && LayoutFollows(changes->ChangeActions())) WaitForCaretLayout();
        if (resize_after_model_change_) {
          resize_after_model_change_ = false;
          OnResize();
        }
      });
}

bool RichEditControlBase::LayoutFollows(DocumentModelChangeActions actions) {
  using A = DocumentModelChangeAction;
  return actions.Contains(A::RaiseDocumentLoaded) ||
         actions.Contains(A::RaiseEmptyDocumentCreated) ||
         CalculateDocumentLayoutResetType(actions) != DocumentLayoutResetType::None;
}

void RichEditControlBase::WaitForCaretLayout() {
  // The rows up to the caret before anything reads them.
  if (BackgroundFormatter* formatter = Formatter()) {
    formatter->WaitForPrimaryLayoutReachesLogPosition(
        inner_control_->GetSimpleDocumentModel().Selection().End());
  }
}

// ---- Facade

std::shared_ptr<IRichEditDocumentServer> RichEditControlBase::CreateDocumentServer() {
  return CreateInternalDocumentServer();
}

std::shared_ptr<InternalRichEditDocumentServer>
RichEditControlBase::CreateInternalDocumentServer() {
  return InternalRichEditDocumentServer::Create();
}

bool RichEditControlBase::ShouldStoreActiveViewType() const {
  if (inner_control_ == nullptr) return false;
  const RichEditCustomViewRepository* views = inner_control_->Views();
  if (views == nullptr || views->ViewCount() == 0) return false;
  return ActiveViewType() != views->Views(0)->Type();
}

bool RichEditControlBase::IsSelectionInTable() const {
  const Selection* selection = inner_control_ && inner_control_->GetDocumentModelOrNull()
                                   ? inner_control_->Selections().Full()
                                   : nullptr;
  return selection != nullptr && IsWholeSelectionInOneTable(*selection);
}

namespace {

// The kind of the story the selection is in; null without a model.
const ContentTypeBase* SelectionStoryKind(SimpleDocumentModel* model) {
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
  SetControlBounds(x(), y(), width(), height());
}

void RichEditControlBase::SetWantTabs(bool value) {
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
  UpdateCaret();
}

RichEditKeyboardDefaultHandler* RichEditControlBase::ActiveDefaultKeyboardHandler() const {
  if (inner_control_ == nullptr) return nullptr;
  auto* controller =
      dynamic_cast<RichEditKeyboardController*>(&inner_control_->KeyboardController());
  return controller != nullptr ? controller->ActiveDefaultHandler() : nullptr;
}

uint32_t RichEditControlBase::TickCount() const {
  if (tick_source_) return tick_source_();
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// ---- IRichEditControl

void RichEditControlBase::BeginUpdate() {
  if (inner_control_) inner_control_->BeginUpdate();
}

void RichEditControlBase::EndUpdate() {
  if (inner_control_) inner_control_->EndUpdate();
}

void RichEditControlBase::EnsureCaretVisible(bool /*check_caret_visibility*/) {
  if (inner_control_ == nullptr || ActiveView() == nullptr) return;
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

bool RichEditControlBase::Overtype() const { return inner_control_ && inner_control_->Overtype(); }

void RichEditControlBase::SetOvertype(bool value) {
  if (inner_control_) inner_control_->SetOvertype(value);
}

bool RichEditControlBase::RaiseHyperlinkClick(const Field& field) {
  return inner_control_ && inner_control_->OnHyperlinkClick(field, true);
}

uint32_t RichEditControlBase::SystemWindowColor() const {
  return static_cast<uint32_t>(palette().color(QPalette::Base).rgba()) | 0xFF000000U;
}

IUiDispatcher* RichEditControlBase::BackgroundThreadUIUpdater() const { return dispatcher_.get(); }

// ---- IRichEditViewHost

RichEditViewType RichEditControlBase::ActiveViewType() const {
  return inner_control_ ? inner_control_->ActiveViewType() : RichEditViewType::PrintLayout;
}

void RichEditControlBase::SetActiveViewType(RichEditViewType value) {
  if (inner_control_) inner_control_->SetActiveViewType(value);
}

RichEditView* RichEditControlBase::ActiveView() const {
  return inner_control_ ? inner_control_->ActiveView() : nullptr;
}

BackgroundFormatter* RichEditControlBase::Formatter() const {
  return inner_control_ ? inner_control_->Formatter() : nullptr;
}

std::shared_ptr<IBoxMeasurerProvider> RichEditControlBase::MeasurerProvider() const {
  return inner_control_ ? inner_control_->MeasurerProvider() : nullptr;
}

void RichEditControlBase::BeginDocumentRendering() {
  if (RichEditView* view = ActiveView()) view->BeginDocumentRendering();
}

void RichEditControlBase::EndDocumentRendering() {
  if (RichEditView* view = ActiveView()) view->EndDocumentRendering();
}

void RichEditControlBase::RaiseVisiblePagesChanged() {
  if (inner_control_) inner_control_->RaiseVisiblePagesChanged();
}

void RichEditControlBase::RaiseUpdateUI() {
  if (inner_control_) inner_control_->RaiseUpdateUI();
}

IOfficeScrollbar* RichEditControlBase::HorizontalScrollBar() const { return horizontal_bar_.get(); }
IOfficeScrollbar* RichEditControlBase::VerticalScrollBar() const { return vertical_bar_.get(); }

// ---- Encrypted documents

bool RichEditControlBase::RaiseDocumentEncryptionQueryPassword(std::u16string& password) {
  bool handled = false;
  if (on_document_encryption_query_password_)
    on_document_encryption_query_password_(*this, password, handled);
  return handled;
}

bool RichEditControlBase::QueryEncryptionPassword(std::u16string& password) {
  if (RaiseDocumentEncryptionQueryPassword(password)) return true;
  return QueryDocumentPassword(password_dialog_, password);
}

// ---- IUserPrompts

void RichEditControlBase::ShowErrorMessage(std::u16string_view message) {
  QMessageBox::critical(this, QGuiApplication::applicationDisplayName(),
                        QString::fromStdU16String(std::u16string(message)));
}

bool RichEditControlBase::ShowQuestion(std::u16string_view question) {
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
  if (change_actions.Contains(A::RaiseEmptyDocumentCreated) ||
      change_actions.Contains(A::RaiseDocumentLoaded)) {
    Invalidate({});
  }
  if (inner_control_ == nullptr || destroying_) return;
  InnerRichEditControl* inner = inner_control_.get();
  sync_service_->EnqueueInvokeInUIThread(
      inner, [inner, change_actions] { inner->RaiseDeferredEventsCore(change_actions); });
}

std::unique_ptr<CustomTableColumnWidthCalculator>
RichEditControlBase::CreateTableColumnWidthCalculator(Table& /*table*/) {
  return nullptr;
}

IOfficeScrollbar* RichEditControlBase::CreateVerticalScrollBar() {
  vertical_bar_ = std::make_unique<qt::OfficeScrollbar>(*vertical_bar_widget_);
  InitializeScrollBar(*vertical_bar_);
  return vertical_bar_.get();
}

IOfficeScrollbar* RichEditControlBase::CreateHorizontalScrollBar() {
  horizontal_bar_ = std::make_unique<qt::OfficeScrollbar>(*horizontal_bar_widget_);
  InitializeScrollBar(*horizontal_bar_);
  return horizontal_bar_.get();
}

void RichEditControlBase::InitializeScrollBar(IOfficeScrollbar& scroll_bar) {
  // Enabled once its view can scroll.
  scroll_bar.SetEnabled(false);
}

std::unique_ptr<RichEditKeyboardController> RichEditControlBase::NewKeyboardController(
    IKeyboardControllerOwner& owner) {
  return std::make_unique<RichEditKeyboardController>(owner);
}

std::unique_ptr<CustomKeyboardController> RichEditControlBase::CreateKeyboardController(
    InnerRichEditControl& inner_control) {
  keyboard_owner_ = std::make_unique<KeyboardOwner>(*this, inner_control);
  std::unique_ptr<RichEditKeyboardController> controller = NewKeyboardController(*keyboard_owner_);
  controller->Initialize();
  return controller;
}

std::unique_ptr<CustomMouseController> RichEditControlBase::CreateMouseController(
    InnerRichEditControl& inner_control) {
  mouse_owner_ = std::make_unique<MouseOwner>(*this, inner_control);
  return std::make_unique<RichEditMouseController>(*mouse_owner_);
}

void RichEditControlBase::UpdateViewPainters(RichEditView& view) {
  view_painter_.reset();
  background_painter_.reset();
  auto* painted = dynamic_cast<IPaintedView*>(&view);
  if (painted == nullptr) return;
  background_painter_ = CreateViewBackgroundPainter(*painted);
  view_painter_ = CreateViewPainter(*painted);
  view_painter_->SetBackgroundPainter(background_painter_.get());
  if (inner_control_ != nullptr) view_painter_->SetBeforePagePaint(&inner_control_->PagePainting());
}

std::unique_ptr<RichEditViewPainter> RichEditControlBase::CreateViewPainter(IPaintedView& view) {
  return view.CreatePainter(LookAndFeel());
}

std::unique_ptr<RichEditViewBackgroundPainter> RichEditControlBase::CreateViewBackgroundPainter(
    IPaintedView& view) {
  return view.CreateBackgroundPainter(LookAndFeel());
}

bool RichEditControlBase::IsUpdateLocked() const {
  return handle_created_ && inner_control_ != nullptr && inner_control_->IsUpdateLocked();
}

void RichEditControlBase::MarkDeferredRedraw() {
  // The inner control applies it at its last EndUpdate.
  if (RichEditControlDeferredChanges* changes = inner_control_->ControlDeferredChanges()) {
    changes->redraw = true;
    deferred_whole_redraw_ = true;
  }
}

void RichEditControlBase::Redraw(bool after_end_update) {
  if (IsUpdateLocked()) {
    MarkDeferredRedraw();
    return;
  }
  if (!after_end_update) {
    // The whole window: what an edit left to paint is in it.
    deferred_edit_.reset();
    deferred_whole_redraw_ = false;
    is_inside_refresh_ = true;
    Finally done([this] { is_inside_refresh_ = false; });
    UpdateAutoSize();
    if (isVisible()) {
      repaint();
    } else {
      update();
    }
    return;
  }
  if (!handle_created_ || is_inside_refresh_ || refresh_posted_) return;
  refresh_posted_ = true;
  sync_service_->EnqueueInvokeInUIThread(this, [this] {
    refresh_posted_ = false;
    // Edits of the text alone paint the band they changed.
    if (deferred_edit_ && !deferred_whole_redraw_ && !IsUpdateLocked()) {
      PaintEditedBand();
      return;
    }
    Redraw(false);
  });
}

// An edit of the text alone paints the band it changed; anything else the window. While
// updating, the layout goes on now and the paint comes after the last EndUpdate.
void RichEditControlBase::Invalidate(const InvalidateRequest& request) {
  if (!request.ensure_layout) {
    Redraw(!request.immediate);
    return;
  }
  const bool band = request.range == InvalidateRange::EditedRows && NoteEdit();
  if (!IsUpdateLocked()) {
    if (band)
      PaintEditedBand();
    else
      Redraw(false);
    return;
  }
  BeginDocumentRendering();
  EndDocumentRendering();
  if (!band) {
    MarkDeferredRedraw();
  } else if (RichEditControlDeferredChanges* changes = inner_control_->ControlDeferredChanges()) {
    changes->redraw = true;
  } else {
    deferred_edit_.reset();
  }
}

void RichEditControlBase::RecordPaintedLayout() {
  RichEditView* view = ActiveView();
  // A paint before the edit's own shows part of the edit: the record stays what was painted
  // before it, and the edit's paint draws all that differs from it.
  if (view == nullptr || deferred_edit_) return;
  if (painted_layout_ == nullptr) painted_layout_ = std::make_unique<PaintedLayoutRecord>();
  painted_layout_->Record(*view);
}

bool RichEditControlBase::NoteEdit() {
  RichEditView* view = ActiveView();
  SimpleDocumentModel* model = SimpleModelOf(inner_control_.get());
  // A second edit before the first is painted: their paragraphs are numbered differently.
  if (view == nullptr || model == nullptr || painted_layout_ == nullptr ||
      !painted_layout_->IsRecorded() || deferred_edit_ || !isVisible() ||
      auto_size_mode_ != RichEditAutoSizeMode::None) {
    return false;
  }
  const auto* changes = static_cast<const DocumentModelDeferredChanges*>(model->DeferredChanges());
  if (changes == nullptr || !changes->AdditionalChangedPieceTables().empty() ||
      model->ActivePieceTable() != model->MainPieceTable()) {
    return false;
  }
  const int32_t first = changes->ChangeStart().ParagraphIndex();
  const int32_t last = changes->ChangeEnd().ParagraphIndex();
  if (first < 0 || last < first) return false;
  deferred_edit_ = EditedParagraphs{first, last};
  return true;
}

void RichEditControlBase::PaintEditedBand() {
  RichEditView* view = ActiveView();
  SimpleDocumentModel* model = SimpleModelOf(inner_control_.get());
  const std::optional<EditedParagraphs> edit = std::exchange(deferred_edit_, std::nullopt);
  if (!edit || view == nullptr || model == nullptr || painted_layout_ == nullptr) {
    Redraw(false);
    return;
  }
  // The layout is held from the comparison to the end of the paint: the worker cannot change
  // between them what the band was found from.
  BeginDocumentRendering();
  Finally end_rendering([this] { EndDocumentRendering(); });
  const std::optional<Rect> changed = painted_layout_->FindChangedBounds(*view, *edit);
  if (!changed) {
    Redraw(false);
    return;
  }
  if (*changed == Rect{}) {
    // Nothing shown changed (the edit was out of view): the window shows the layout as it is
    // now, which the next edit compares with.
    painted_layout_->Record(*view);
    return;
  }
  const Rect window{changed->left + view_bounds_.left, changed->top + view_bounds_.top,
                    changed->right + view_bounds_.left, changed->bottom + view_bounds_.top};
  const Rect pixels = model->LayoutUnitConverter().LayoutUnitsToPixels(
      window, DpiXOf(inner_control_.get()), DpiYOf(inner_control_.get()));
  // Whole lines of the window, a sixth of an inch more than the rows, as the painter draws what
  // lies that close to its clip: the rounding to pixels, and a row's glyphs and borders that reach
  // past its bounds (a large font on exact line spacing).
  const int32_t margin =
      std::max(4, static_cast<int32_t>(std::lround(DpiYOf(inner_control_.get()) / 6)));
  const int32_t top = std::max(client_bounds_.top, pixels.top - margin);
  const int32_t bottom = std::min(client_bounds_.bottom, pixels.bottom + margin);
  if (bottom <= top) return;
  RepaintBand({client_bounds_.left, top, client_bounds_.right, bottom});
}

void RichEditControlBase::RepaintBand(const Rect& band) {
  is_inside_refresh_ = true;
  Finally done([this] { is_inside_refresh_ = false; });
  repaint(band.left, band.top, band.Width(), band.Height());
}

void RichEditControlBase::OnResize() {
  if (IsUpdateLocked()) {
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
  Rect pixels = client_bounds_.Width() > 0 ? client_bounds_ : BaseRectangle();
  if (RichEditView* view = ActiveView()) {
    const Rect padding = view->ActualPadding();
    pixels = Shrink(pixels, padding.left, padding.top, padding.right, padding.bottom);
  }
  SimpleDocumentModel* model = SimpleModelOf(inner_control_.get());
  if (model == nullptr) return pixels;
  return model->LayoutUnitConverter().PixelsToLayoutUnits(pixels, DpiXOf(inner_control_.get()),
                                                          DpiYOf(inner_control_.get()));
}

Rect RichEditControlBase::GetPixelPhysicalBounds(const PageViewInfo* page,
                                                 const Rect& logical) const {
  RichEditView* view = ActiveView();
  SimpleDocumentModel* model = SimpleModelOf(inner_control_.get());
  if (page == nullptr || view == nullptr || model == nullptr) return {};
  Rect physical = view->CreatePhysicalRectangle(*page, logical);
  physical = {physical.left + view_bounds_.left, physical.top + view_bounds_.top,
              physical.right + view_bounds_.left, physical.bottom + view_bounds_.top};
  return model->LayoutUnitConverter().LayoutUnitsToPixels(physical, DpiXOf(inner_control_.get()),
                                                          DpiYOf(inner_control_.get()));
}

Point RichEditControlBase::ViewPixelOrigin() const {
  RichEditView* view = ActiveView();
  const Rect padding = view != nullptr ? view->ActualPadding() : Rect{};
  return {client_bounds_.left + padding.left, client_bounds_.top + padding.top};
}

// ---- Layout

int32_t RichEditControlBase::ScrollBarExtent() const {
  return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

bool RichEditControlBase::IsVerticalScrollBarVisible() const {
  const RichEditControlCustomOptions* options = ControlOptions(OptionsOf(inner_control_.get()));
  return options == nullptr ||
         options->VerticalScrollbar().Visibility() != RichEditScrollbarVisibility::Hidden;
}

bool RichEditControlBase::IsHorizontalScrollBarVisible() const {
  const RichEditControlCustomOptions* options = ControlOptions(OptionsOf(inner_control_.get()));
  const RichEditScrollbarVisibility visibility = options != nullptr
                                                     ? options->HorizontalScrollbar().Visibility()
                                                     : RichEditScrollbarVisibility::Auto;
  if (visibility != RichEditScrollbarVisibility::Auto)
    return visibility == RichEditScrollbarVisibility::Visible;
  RichEditView* view = ActiveView();
  if (view == nullptr) return false;
  if (view->HorizontalScrollController().IsScrollPossible()) return true;
  PageViewInfoGenerator& generator = view->PageViewInfoGenerator();
  {
    // The widest page of any section, laid out or not; the page bounds the worker's controller
    // gives are read with the worker held.
    view->SuspendFormatting();
    Finally resume([view] { view->ResumeFormatting(); });
    const DocumentPageController& pages = view->FormattingController().PageController();
    generator.CalculateMaxPageWidth(
        AsSectionCollection(view->DocumentLayout().DocumentModel()->Sections()),
        [&pages](const Section& section) { return pages.CalculatePageBounds(section); });
  }
  const double page_width =
      static_cast<double>(generator.MaxPageWidth()) * static_cast<double>(generator.ScaleFactor());
  return page_width > static_cast<double>(generator.ViewPortBounds().Width()) + 1.0;
}

void RichEditControlBase::UpdateScrollBarsVisibility() {
  const bool vertical = IsVerticalScrollBarVisible();
  const bool horizontal = IsHorizontalScrollBarVisible();
  vertical_bar_widget_->setVisible(vertical && handle_created_);
  horizontal_bar_widget_->setVisible(horizontal && handle_created_);
  if (RichEditView* view = ActiveView()) {
    if (vertical_bar_)
      vertical_bar_->SetEnabled(vertical && view->VerticalScrollController().IsScrollPossible());
    if (horizontal_bar_)
      horizontal_bar_->SetEnabled(horizontal &&
                                  view->HorizontalScrollController().IsScrollPossible());
  }
}

Rect RichEditControlBase::BaseRectangle() {
  const QWidget* top = window();
  // A minimized window keeps the layout of before.
  if (top == nullptr || !top->isMinimized())
    last_valid_client_rectangle_ = {0, 0, width(), height()};
  const int32_t border = BorderSize();
  return Shrink(last_valid_client_rectangle_, border, border, border, border);
}

Rect RichEditControlBase::CalculateVerticalScrollBarBounds(const Rect& r, int32_t width,
                                                           int32_t horizontal_height) const {
  return {r.right - width, r.top, r.right, r.bottom - horizontal_height};
}

bool RichEditControlBase::PerformLayout(const Rect& r, bool ensure_caret_visible_on_resize) {
  client_bounds_ = r;
  const int32_t extent = ScrollBarExtent();
  laid_out_bar_extent_ = extent;
  const int32_t w = IsVerticalScrollBarVisible() ? extent : 0;
  const int32_t h = IsHorizontalScrollBarVisible() ? extent : 0;
  const bool overlap = style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this) != 0;
  const Rect vertical = CalculateVerticalScrollBarBounds(r, w, overlap ? 0 : h);
  vertical_bar_widget_->setGeometry(vertical.left, vertical.top, vertical.Width(),
                                    vertical.Height());
  horizontal_bar_widget_->setGeometry(r.left, r.bottom - h, r.Width() - w, h);
  if (overlap) {
    size_grip_bounds_ = {};
  } else {
    client_bounds_ = {r.left, r.top, r.right - w, r.bottom - h};
    size_grip_bounds_ = (w > 0 && h > 0) ? Rect{client_bounds_.right, client_bounds_.bottom,
                                                client_bounds_.right + w, client_bounds_.bottom + h}
                                         : Rect{};
  }
  LayoutRulers();
  UpdateViewBounds(ensure_caret_visible_on_resize, true);
  const int32_t h_now = IsHorizontalScrollBarVisible() ? extent : 0;
  return h_now != h;
}

Rect RichEditControlBase::GetViewPixelBounds() const {
  RichEditView* view = ActiveView();
  const Rect padding = view != nullptr ? view->ActualPadding() : Rect{};
  return Shrink(client_bounds_, padding.left, padding.top, padding.right, padding.bottom);
}

void RichEditControlBase::UpdateViewBounds(bool ensure_caret_visible_on_resize,
                                           bool ensure_optimal_horizontal) {
  RichEditView* view = ActiveView();
  SimpleDocumentModel* model = SimpleModelOf(inner_control_.get());
  if (view == nullptr || model == nullptr) return;
  view_bounds_ = model->LayoutUnitConverter().PixelsToLayoutUnits(
      GetViewPixelBounds(), DpiXOf(inner_control_.get()), DpiYOf(inner_control_.get()));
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
    UpdateScrollBarsVisibility();
    if (!PerformLayout(r, ensure_caret_visible_on_resize)) break;
    if (this->size() != size) {
      size = this->size();
      r = BaseRectangle();
    }
  }
  UpdateRulersVisibility();
  UpdateVerticalScrollBar(false);
}

Size RichEditControlBase::CalculateBestContentSize(bool fixed_width) {
  RichEditView* view = ActiveView();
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
  const int32_t w = (IsVerticalScrollBarVisible() ? ScrollBarExtent() : 0) + 2 * border + best.cx;
  const int32_t h = (IsHorizontalScrollBarVisible() ? ScrollBarExtent() : 0) + 2 * border + best.cy;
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

void RichEditControlBase::UpdateVerticalScrollBar(bool avoid_jump) {
  RichEditView* view = ActiveView();
  if (view == nullptr) return;
  (void)avoid_jump;
  view->VerticalScrollController().UpdateScrollBar();
}

void RichEditControlBase::UpdateAutoSize() {
  if (auto_size_mode_ == RichEditAutoSizeMode::None || is_update_auto_size_mode_ || inside_resize_)
    return;
  is_update_auto_size_mode_ = true;
  Finally done([this] { is_update_auto_size_mode_ = false; });
  const bool fixed_width =
      auto_size_mode_ != RichEditAutoSizeMode::Horizontal ||
      (maximumWidth() != QWIDGETSIZE_MAX && maximumWidth() != 0 && width() == maximumWidth());
  const Size s = CalculateAutoSize(width(), height(), fixed_width);
  content_size_ = s;
  if (s.cx != last_size_.cx || s.cy != last_size_.cy) {
    SetControlBounds(x(), y(), s.cx, s.cy);
    last_size_ = s;
  }
}

void RichEditControlBase::SetControlBounds(int32_t left, int32_t top, int32_t width,
                                           int32_t height) {
  if (auto_size_mode_ != RichEditAutoSizeMode::None && !is_update_auto_size_mode_ &&
      !inside_resize_) {
    const Size s = CalculateAutoSize(width, height, false);
    width = s.cx;
    height = s.cy;
  }
  setGeometry(left, top, width, height);
}

void RichEditControlBase::BoundsChanged() {
  if (!handle_created_ || inner_control_ == nullptr) return;
  const bool nested = inside_resize_;
  inside_resize_ = true;
  inner_control_->BeginUpdate();
  std::unique_ptr<RichEditControlPainter> real = std::move(painter_);
  painter_ = std::make_unique<EmptyRichEditControlPainter>(*this);
  {
    Finally restore([this, &real, nested] {
      painter_ = std::move(real);
      inner_control_->EndUpdate();
      inside_resize_ = nested;
    });
    RecalculateLayout(false);
    if (!nested && (auto_size_mode_ == RichEditAutoSizeMode::Vertical ||
                    auto_size_mode_ == RichEditAutoSizeMode::Both)) {
      const Size s = CalculateAutoSize(width(), height(), true);
      setGeometry(x(), y(), s.cx, s.cy);
    }
  }
}

// ---- Window

void RichEditControlBase::HandleCreated() {
  handle_created_ = true;
  if (inner_control_ == nullptr) return;
  inner_control_->BeginUpdate();
  Finally end([this] { inner_control_->EndUpdate(); });
  inner_control_->ApplyFontAndForeColor();
  CreateFlushPendingTextInputTimer();
  CreateVerticalScrollBarUpdateTimer();
  // What was asked for before the window existed runs now, in the order asked.
  std::vector<OwnedProcedure> queued;
  if (auto* deferred = dynamic_cast<DeferredBackgroundThreadUIUpdater*>(
          &inner_control_->GetBackgroundThreadUIUpdater())) {
    queued = deferred->Updates();
  }
  inner_control_->SetBackgroundThreadUIUpdater(
      std::make_unique<BeginInvokeBackgroundThreadUIUpdater>(*sync_service_));
  ReplayUIUpdates(queued);
  inner_control_->SetUpdateUIOnIdle(true);
  RecalculateLayout(true);
  inner_control_->SetUpdateUIOnIdle(false);
  inner_control_->OnUpdateUI();
  UpdateAutoSize();
}

void RichEditControlBase::ReplayUIUpdates(const std::vector<OwnedProcedure>& updates) {
  for (const OwnedProcedure& update : updates)
    inner_control_->GetBackgroundThreadUIUpdater().UpdateUI(update);
}

void RichEditControlBase::CreateFlushPendingTextInputTimer() {
  flush_timer_ = std::make_unique<ControlTimer>([this] { OnFlushPendingTextInputTimer(); });
  flush_timer_->SetInterval(RichEditKeyboardDefaultHandler::kFlushInterval);
}

void RichEditControlBase::DestroyFlushPendingTextInputTimer() { flush_timer_.reset(); }

void RichEditControlBase::StartFlushPendingTextInputTimer() {
  if (flush_timer_) flush_timer_->Start();
}

void RichEditControlBase::StopFlushPendingTextInputTimer() {
  if (flush_timer_) flush_timer_->Stop();
}

void RichEditControlBase::CreateVerticalScrollBarUpdateTimer() {
  vertical_scroll_bar_timer_ =
      std::make_unique<ControlTimer>([this] { OnVerticalScrollBarUpdateTimer(); });
  vertical_scroll_bar_timer_->SetInterval(kVerticalScrollBarUpdateInterval);
  vertical_scroll_bar_timer_->Start();
}

void RichEditControlBase::DestroyVerticalScrollBarUpdateTimer() {
  vertical_scroll_bar_timer_.reset();
}

void RichEditControlBase::DrawBackground(painting::ICanvas& canvas) {
  if (background_painter_) background_painter_->Draw(canvas, client_bounds_);
}

void RichEditControlBase::paintEvent(QPaintEvent* event) {
  ++paint_count_;
  ControlWidget::paintEvent(event);
}

void RichEditControlBase::PaintContent(painting::ICanvas& canvas, QPainter& painter) {
  if (size_grip_bounds_.Width() > 0) {
    painter.fillRect(ToQRect(size_grip_bounds_), palette().color(QPalette::Window));
  }
  DrawBackground(canvas);
  if (IsUpdateLocked()) {
    MarkDeferredRedraw();
    return;
  }
  QtInvertingSurface surface(painter);
  if (painter_) painter_->Draw(canvas, surface);
}

// ---- Caret

bool RichEditControlBase::CanShowCaret() const {
  return isEnabled() && hasFocus() && (show_caret_in_read_only_ || !IsReadOnly());
}

void RichEditControlBase::ShowCaretNow() {
  if (IsUpdateLocked() || caret_timer_ == nullptr) return;
  caret_timer_->Stop();
  if (caret_->IsHidden()) {
    caret_->SetIsHidden(false);
    if (painter_) painter_->DrawCaret();
  }
  caret_timer_->Start();
}

void RichEditControlBase::HideCaretNow() {
  if (IsUpdateLocked() || caret_timer_ == nullptr) return;
  if (!caret_->IsHidden()) {
    caret_->SetIsHidden(true);
    if (painter_) painter_->DrawCaret();
  }
  // A steady caret comes back at the next tick.
  if (CanShowCaret() && !caret_->IsBlinking()) caret_timer_->SetInterval(1);
}

void RichEditControlBase::ActivateCaret() {
  if (caret_timer_ == nullptr) return;
  caret_timer_->Stop();
  // The flash time is a whole cycle: on for half of it, off for the other half. 0 means steady.
  const int32_t flash = QGuiApplication::styleHints()->cursorFlashTime();
  caret_->SetIsBlinking(flash > 0);
  caret_timer_->SetInterval(flash > 0 ? std::max(1, flash / 2) : 1);
  caret_timer_->Start();
  ShowCaretNow();
}

void RichEditControlBase::DeactivateCaret() {
  if (caret_timer_) caret_timer_->Stop();
  HideCaretNow();
}

void RichEditControlBase::UpdateCaret() {
  if (CanShowCaret()) {
    ActivateCaret();
  } else {
    DeactivateCaret();
  }
}

void RichEditControlBase::OnCaretTimer() {
  if (IsUpdateLocked()) return;
  if (caret_->IsBlinking()) {
    caret_->SetIsHidden(!caret_->IsHidden());
    if (painter_) painter_->DrawCaret();
    return;
  }
  caret_timer_->SetInterval(kSteadyCaretCheckInterval);
  if (caret_->IsHidden()) {
    caret_->SetIsHidden(false);
    if (painter_) painter_->DrawCaret();
  }
}

void RichEditControlBase::SetCaretHiddenForTest(bool hidden) {
  if (caret_timer_) caret_timer_->Stop();
  caret_->SetIsHidden(hidden);
  repaint();
}

void RichEditControlBase::ShowCaret() {
  if (CanShowCaret()) ShowCaretNow();
}

void RichEditControlBase::HideCaret() {
  if (hasFocus()) HideCaretNow();
}

// ---- Focus and enabling

void RichEditControlBase::FocusReceived() {
  if (CanShowCaret()) ActivateCaret();
  StartFlushPendingTextInputTimer();
  if (inner_control_) inner_control_->OnUpdateUI();
}

void RichEditControlBase::FocusLost() {
  if (destroying_) return;
  if (!CanShowCaret()) DeactivateCaret();
  StopFlushPendingTextInputTimer();
  if (inner_control_) inner_control_->OnUpdateUI();
}

void RichEditControlBase::EnabledChanged() {
  if (inner_control_) inner_control_->ResetSpellChecker();
  if (isEnabled() && hasFocus()) {
    if (CanShowCaret()) ActivateCaret();
    StartFlushPendingTextInputTimer();
  } else {
    if (!CanShowCaret()) DeactivateCaret();
    StopFlushPendingTextInputTimer();
  }
  vertical_bar_widget_->setEnabled(isEnabled());
  horizontal_bar_widget_->setEnabled(isEnabled());
  if (inner_control_) inner_control_->OnUpdateUI();
}

void RichEditControlBase::LookAndFeelChanged() {
  if (RichEditView* view = ActiveView()) UpdateViewPainters(*view);
  Invalidate({.ensure_layout = true});
}

void RichEditControlBase::OnFlushPendingTextInputTimer() {
  if (IsUpdateLocked()) return;
  if (RichEditKeyboardDefaultHandler* handler = ActiveDefaultKeyboardHandler())
    handler->FlushPendingTextInput();
}

void RichEditControlBase::OnVerticalScrollBarUpdateTimer() {
  if (IsUpdateLocked() || inner_control_ == nullptr) return;
  UpdateVerticalScrollBar(true);
}

// ---- Keys

void RichEditControlBase::DoShortCut(RichEditShortCutEventArgs& args) {
  if (!handlers_.OnShortCut().IsEmpty()) handlers_.OnShortCut().Invoke(this, args);
}

bool RichEditControlBase::event(QEvent* event) {
  // Every key, mouse, wheel, drop, paint and timer event of the control enters here: a command
  // that raises is reported and the document stays as the failed step left it.
  bool handled = true;
  RunGuarded([&] { handled = GuardedEvent(event); });
  return handled;
}

bool RichEditControlBase::GuardedEvent(QEvent* event) {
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
      ScrollBarExtent() != laid_out_bar_extent_)
    BoundsChanged();
  return ControlWidget::event(event);
}

void RichEditControlBase::keyPressEvent(QKeyEvent* event) {
  event->accept();
  if (inner_control_ == nullptr) return;
  uint16_t key = qt::VirtualKeyFromQt(event->key(), event->modifiers());
  const ShiftState shift = qt::ShiftStateFromQt(event->modifiers());
  if (handlers_.OnKeyDown()) handlers_.OnKeyDown()(key, shift);
  // Escape cancels a drag of the mouse before it reaches the keyboard's commands.
  if (event->key() == Qt::Key_Escape) {
    auto* mouse = dynamic_cast<RichEditMouseController*>(&inner_control_->MouseController());
    if (mouse != nullptr && mouse->HandleEscapeKey()) return;
  }
  if (key == kVkTab && !want_tabs_) key = 0;
  if (key == kVkReturn && !want_returns_) key = 0;
  const bool cleared = key == 0 && event->key() != 0 && !event->text().isEmpty() &&
                       (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Return ||
                        event->key() == Qt::Key_Enter);
  if (event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier) {
    menus_->ShowAt(std::nullopt);
    return;
  }
  alt_gr_down_ = qt::IsAltGr(*event);
  Finally reset([this] { alt_gr_down_ = false; });
  CustomKeyboardController& controller = inner_control_->KeyboardController();
  if (key != 0) controller.KeyDown(key, shift);
  if (cleared) return;
  const bool control_held = (event->modifiers() & Qt::ControlModifier) != 0 && !alt_gr_down_ &&
                            (event->modifiers() & Qt::AltModifier) == 0;
  TypeText(event->text(), control_held);
}

void RichEditControlBase::keyReleaseEvent(QKeyEvent* event) {
  event->accept();
  if (inner_control_ == nullptr) return;
  uint16_t key = qt::VirtualKeyFromQt(event->key(), event->modifiers());
  const ShiftState shift = qt::ShiftStateFromQt(event->modifiers());
  if (handlers_.OnKeyUp()) handlers_.OnKeyUp()(key, shift);
  inner_control_->KeyboardController().KeyUp(key, shift);
}

void RichEditControlBase::TypeText(const QString& text, bool control_held) {
  if (text.isEmpty() || inner_control_ == nullptr) return;
  const std::u16string characters = text.toStdU16String();
  RichEditKeyboardDefaultHandler* batch =
      characters.size() > 1 ? ActiveDefaultKeyboardHandler() : nullptr;
  if (batch != nullptr) batch->BeginProcessMultipleKeyPress();
  Finally end([batch] {
    if (batch != nullptr) batch->EndProcessMultipleKeyPress();
  });
  CustomKeyboardController& controller = inner_control_->KeyboardController();
  for (char16_t c : characters) {
    // With Ctrl a letter types its control character, as the keyboard's character messages do;
    // other characters with Ctrl type nothing.
    if (control_held) {
      if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
        c = static_cast<char16_t>(c & 0x1F);
      } else if (c >= 0x20) {
        continue;
      }
    }
    controller.KeyPress(c);
  }
}

void RichEditControlBase::inputMethodEvent(QInputMethodEvent* event) {
  // The platform composes; only the committed text arrives, as typed characters.
  TypeText(event->commitString(), false);
  event->accept();
}

QVariant RichEditControlBase::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled:
      return true;
    case Qt::ImCursorRectangle:
      return ToQRect(caret_->Bounds());
    default:
      return ControlWidget::inputMethodQuery(query);
  }
}

// ---- Mouse

void RichEditControlBase::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                    int32_t x, int32_t y, bool double_click) {
  ControlWidget::MouseDown(button, modifiers, x, y, double_click);
  if (inner_control_ == nullptr) return;
  if (button == Qt::MiddleButton) {
    StartMiddleButtonScrolling({x, y});
    return;
  }
  const MouseButton engine_button =
      button == Qt::RightButton ? MouseButton::Right : MouseButton::Left;
  // The controller counts clicks itself: a double click arrives as a plain press.
  inner_control_->MouseController().MouseDown(engine_button,
                                              qt::ShiftStateFromQt(modifiers, button), x, y);
}

void RichEditControlBase::mouseMoveEvent(QMouseEvent* event) {
  if (inner_control_ == nullptr) return;
  const QPoint p = event->position().toPoint();
  if (middle_button_scroll_anchor_) {
    middle_button_scroll_pointer_ = {p.x(), p.y()};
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
    StopMiddleButtonScrolling();
    return;
  }
  if (inner_control_ == nullptr) return;
  const QPoint p = event->position().toPoint();
  const MouseButton button =
      event->button() == Qt::RightButton ? MouseButton::Right : MouseButton::Left;
  inner_control_->MouseController().MouseUp(
      button, qt::ShiftStateFromQt(event->modifiers(), event->buttons()), p.x(), p.y());
}

void RichEditControlBase::StartMiddleButtonScrolling(Point at) {
  if (middle_button_scroll_timer_ == nullptr) {
    middle_button_scroll_timer_ =
        std::make_unique<ControlTimer>([this] { OnMiddleButtonScrollStep(); });
    middle_button_scroll_timer_->SetInterval(kMiddleButtonScrollInterval);
  }
  middle_button_scroll_anchor_ = at;
  middle_button_scroll_pointer_ = at;
  middle_button_scroll_timer_->Start();
}

void RichEditControlBase::StopMiddleButtonScrolling() {
  middle_button_scroll_anchor_.reset();
  if (middle_button_scroll_timer_ != nullptr) middle_button_scroll_timer_->Stop();
}

void RichEditControlBase::OnMiddleButtonScrollStep() {
  RichEditView* view = ActiveView();
  if (view == nullptr || !middle_button_scroll_anchor_) return;
  // Only the vertical distance from where the button went down counts: one line a step, up or
  // down, outside a small dead zone.
  const int32_t dy = middle_button_scroll_pointer_.y - middle_button_scroll_anchor_->y;
  const int32_t dead_zone = std::max(1, QGuiApplication::styleHints()->startDragDistance());
  if (std::abs(dy) < dead_zone) return;
  if (dy > 0)
    view->VerticalScrollController().ScrollLineDown();
  else
    view->VerticalScrollController().ScrollLineUp();
  view->OnVerticalScroll();
}

void RichEditControlBase::wheelEvent(QWheelEvent* event) {
  event->accept();
  if (inner_control_ == nullptr) return;
  // The mouse controller zooms with Ctrl and scrolls otherwise.
  const qt::WheelTurn turn = qt::WheelTurnFromQt(*event);
  ShiftState shift = qt::ShiftStateFromQt(event->modifiers(), event->buttons());
  if (turn.horizontal) shift.Include(ShiftStateItem::Horizontal);
  const QPoint p = event->position().toPoint();
  inner_control_->MouseController().MouseWheel(shift, turn.delta, {p.x(), p.y()});
}

void RichEditControlBase::dragEnterEvent(QDragEnterEvent* event) {
  if (inner_control_ == nullptr || !isEnabled()) return event->ignore();
  SendDragEnter(inner_control_->MouseController(), *this, *event);
}

void RichEditControlBase::dragMoveEvent(QDragMoveEvent* event) {
  if (inner_control_ == nullptr) return event->ignore();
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

void RichEditControlBase::ZoomBy(int32_t delta) {
  RichEditView* view = ActiveView();
  const RichEditControlOptionsBase* options = OptionsOf(inner_control_.get());
  if (view == nullptr || options == nullptr || options->Behavior() == nullptr) return;
  const RichEditBehaviorOptions& behavior = *options->Behavior();
  const float zoom = view->ZoomFactor() + static_cast<float>(delta) / kZoomDeltaPerUnit;
  view->SetZoomFactor(std::clamp(zoom, behavior.MinZoomFactor(), behavior.MaxZoomFactor()));
}

void RichEditControlBase::GestureZoom(int32_t delta, bool& handled) {
  ZoomBy(delta);
  handled = true;
}

void RichEditControlBase::GesturePan(int32_t /*delta_x*/, int32_t delta_y) {
  RichEditView* view = ActiveView();
  if (view == nullptr || delta_y == 0 || vertical_bar_ == nullptr) return;
  const float scale = view->ZoomFactor();
  vertical_bar_->SetValue(vertical_bar_->Value() -
                          static_cast<int32_t>(static_cast<float>(delta_y) / scale));
}

bool RichEditControlBase::IsPointOverSizeGrip(Point point) const {
  return size_grip_bounds_.Width() > 0 && ContainsPoint(size_grip_bounds_, point);
}

bool RichEditControlBase::IsPointOverChildControls(Point point) const {
  const auto over = [&point](const QScrollBar* bar) {
    return bar != nullptr && bar->isVisible() && bar->geometry().contains(point.x, point.y);
  };
  return over(vertical_bar_widget_) || over(horizontal_bar_widget_) || IsPointOverSizeGrip(point);
}

void RichEditControlBase::ShowContextMenu(const QPoint& global) {
  menus_->ShowAt(mapFromGlobal(global));
}

void RichEditControlBase::contextMenuEvent(QContextMenuEvent* event) {
  if (event->reason() != QContextMenuEvent::Keyboard) {
    ControlWidget::contextMenuEvent(event);
    return;
  }
  event->accept();
  menus_->ShowAt(std::nullopt);
}

}  // namespace qw
