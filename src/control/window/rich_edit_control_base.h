// The editing control on a form: a widget that owns the inner control (the document server with
// the views, the command table and the keyboard and mouse controllers) and around it, each in a
// member of its own that the control hands out, the painting (Painting()), the carets and their
// blink timer (Carets()), the typing and its flush timer (Typing()), the two scroll bars
// (ScrollBars()), the menus (Menus()), the application's event handlers (Handlers()) and what the
// views stand on (ViewHost()). The application reaches the document server (load and save, mail
// merge, undo and the clipboard, the text, units, options and views) through DocumentServer(),
// and the inner control's events as the control's own (raised with this control as sender).
//
// The concrete classes (inner control, options, view repository, rulers) come from virtual
// factories, which a constructor cannot reach in a derived class: a control is made by Make<T>()
// (the published control by RichEditControl::Create()), which starts it once T is complete. A
// control that was not started, or whose inner control is gone, has no document server; it
// answers its defaults and paints nothing.
//
// Geometry: the client bounds are the window less the border, the scroll bars and the rulers; the
// view bounds are the client bounds less the view's padding, in layout units.
#pragma once

#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "commands/core/ai_text_control.h"
#include "control/input/rich_edit_keyboard_controller.h"
#include "control/server/inner_rich_edit_control.h"
#include "control/window/control_caret.h"
#include "control/window/control_menus.h"
#include "control/window/control_painting.h"
#include "control/window/control_scroll_bars.h"
#include "control/window/control_timer.h"
#include "control/window/control_typing.h"
#include "control/window/control_view_host.h"
#include "control/window/rich_edit_control_events.h"
#include "control/window/rich_edit_control_painter.h"
#include "control/window/window_control.h"
#include "model/core/control_options.h"
#include "model/core/document_format.h"
#include "model/drawing/rich_edit_view_interface.h"
#include "view/core/caret.h"
#include "view/core/rich_edit_control.h"
#include "view/core/rich_edit_view.h"
#include "view/options/user_prompts.h"
#include "view/painters/painted_layout_record.h"

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace qw {

namespace qt {
class OfficeScrollbar;
}
class CalculateDocumentVariableEventArgs;
class DocumentModelDeferredChanges;
class IAIAssistant;
class IPaintedView;
class IRichEditDocument;
class IRichEditDocumentServer;
class IRichEditMailMergeOptions;
class InternalRichEditDocumentServer;
class MailMergeFinishedEventArgs;
class MailMergeGetTargetDocumentEventArgs;
class MailMergeRecordFinishedEventArgs;
class MailMergeRecordStartedEventArgs;
class MailMergeStartedEventArgs;
class PopupMenuAdapter;
class RichEditAITextControl;
class RichEditContentPopupMenu;
class RichEditHintHelper;
class QtUiDispatcher;
class RichEditViewBackgroundPainter;
class RichEditViewPainter;
class Stream;
class UIThreadSyncService;

class RichEditControlBase : public ControlWidget,
                            public IRichEditControl,
                            public IUserPrompts,
                            public IInnerRichEditControlOwner {
 public:
  using KeyHandler = RichEditControlEvents::KeyHandler;
  // The application's answer when an encrypted document is opened: it sets the password and
  // `handled`; left unhandled, the password dialog asks the user.
  using EncryptionPasswordHandler =
      std::function<void(RichEditControlBase& sender, std::u16string& password, bool& handled)>;
  // The password dialog in query mode: the password given, nothing when cancelled.
  using PasswordDialog = std::function<std::optional<std::u16string>()>;
  using PopupMenuAdapterFactory = ControlMenus::PopupMenuAdapterFactory;
  using GetAICommandsHandler = ControlMenus::GetAICommandsHandler;

  ~RichEditControlBase() override;

  // Makes a control of type T (this class or one derived from it) and starts it: the inner
  // control with its views and controllers, the painter, the menus and the hint, then T's
  // Started(). A control given a parent is deleted with it: the caller then releases the pointer.
  template <class T, class... Args>
  static std::unique_ptr<T> Make(Args&&... args) {
    std::unique_ptr<T> control(new T(std::forward<Args>(args)...));
    static_cast<RichEditControlBase&>(*control).Start();
    return control;
  }

  // ---- The document server: load and save, mail merge, undo and the clipboard, the text, the
  // units, the options and the views are the inner control's, handed out here by reference
  // (`control.DocumentServer().LoadDocument(name)`; its Document() is the document API's
  // object). There is one from the start (Make) on.
  InnerRichEditControl& DocumentServer() const { return *inner_control_; }
  InnerRichEditControl* GetInnerControl() const { return inner_control_.get(); }
  // Whether a form would store ActiveViewType: only when it differs from the first view's type.
  bool ShouldStoreActiveViewType() const;
  bool IsReadOnly() const { return IRichEditControl::ReadOnly(); }
  // A new document server without a window, of this control's kind (CreateInternalDocumentServer).
  std::shared_ptr<IRichEditDocumentServer> CreateDocumentServer();

  // Where the selection is: in one table; in the story of a header, a footer or a text box.
  bool IsSelectionInTable() const;
  bool IsSelectionInHeader() const;
  bool IsSelectionInFooter() const;
  bool IsSelectionInHeaderOrFooter() const;
  bool IsSelectionInTextBox() const;

  // ---- Properties of the window
  RichEditAutoSizeMode AutoSizeMode() const { return auto_size_mode_; }
  void SetAutoSizeMode(RichEditAutoSizeMode value);
  bool WantTabs() const { return want_tabs_; }
  void SetWantTabs(bool value);
  bool WantReturns() const { return want_returns_; }
  void SetWantReturns(bool value) { want_returns_ = value; }
  bool ShowCaretInReadOnly() const { return show_caret_in_read_only_; }
  void SetShowCaretInReadOnly(bool value);

  // ---- The window's parts by concern
  ControlCaret& Carets() const { return *carets_; }
  ControlPainting& Painting() const { return *painting_; }
  ControlScrollBars& ScrollBars() const { return *scroll_bars_; }
  ControlTyping& Typing() const { return *typing_; }

  // ---- Geometry
  Rect ClientBoundsValue() const { return client_bounds_; }
  Rect ViewBounds() const { return view_bounds_; }
  // Where the view's origin lies in the window, pixels.
  Point ViewPixelOrigin() const;
  Rect SizeGripBounds() const { return size_grip_bounds_; }
  Size ContentSize() const { return content_size_; }
  // The window's pixels of a rectangle in the page's layout units; empty without a page.
  Rect GetPixelPhysicalBounds(const PageViewInfo* page, const Rect& logical) const;

  // The application's handlers of the control's events, each called with this control as the
  // sender.
  RichEditControlEvents& Handlers() { return handlers_; }
  const RichEditControlEvents& Handlers() const { return handlers_; }
  using ControlNotifyHandler = RichEditControlEvents::NotifyHandler;
  using ControlClosingHandler = RichEditControlEvents::ClosingHandler;
  using ControlHyperlinkClickHandler = RichEditControlEvents::HyperlinkClickHandler;
  template <class Args>
  using ControlArgsHandler = RichEditControlEvents::ArgsHandler<Args>;

  void SetOnDocumentEncryptionQueryPassword(EncryptionPasswordHandler value) {
    on_document_encryption_query_password_ = std::move(value);
  }
  // Replaces the Qt password dialog (tests put a double in its place).
  void SetPasswordDialog(PasswordDialog value) { password_dialog_ = std::move(value); }
  // Raises OnDocumentEncryptionQueryPassword; true when the application handled it.
  virtual bool RaiseDocumentEncryptionQueryPassword(std::u16string& password);
  // ---- Context menu and AI assistant
  ControlMenus& Menus() const { return *menus_; }
  // The hint shown over hyperlinks.
  RichEditHintHelper* HintHelper() const { return hint_helper_.get(); }

  // Inside a model update, or after it before the view learnt what it changed: the layout still
  // stands on the text before the change and must not be laid out further or read.
  bool ModelChangePending() const { return !held_views_.empty(); }
  // The window exists and the inner control is inside an update: painting waits for its end.
  bool IsWindowUpdateLocked() const;
  // The control's rendering bracket around the active view's (a paint without the painting).
  virtual void BeginDocumentRendering();
  virtual void EndDocumentRendering();

  // ---- IRichEditControl
  IInnerControl* InnerControl() const override { return inner_control_.get(); }
  IRichEditViewHost& ViewHost() const override { return *view_host_; }
  IUserPrompts* UserPrompts() const override { return const_cast<RichEditControlBase*>(this); }
  void EnsureCaretVisible(bool check_caret_visibility) override;
  bool RaiseHyperlinkClick(const Field& field) override;
  float DpiScaleFactor() const override { return 1.0F / InternalScaleFactor(); }
  uint32_t SystemWindowColor() const override;
  int32_t PageGapPixels() const override { return GetPageBorderLeft(); }
  PageGaps PageGapsInPixels() const override {
    return {GetPageBorderLeft(), GetPageBorderRight(), GetPageBorderTop(), GetPageBorderBottom()};
  }
  void Refresh(RefreshAction /*action*/) override { Invalidate({.ensure_layout = true}); }
  void RequestResize() override { OnResize(); }
  void UpdateControlAutoSize() override { UpdateAutoSize(); }
  bool IsDestroying() const override { return destroying_; }
  IUiDispatcher* BackgroundThreadUIUpdater() const override;

  bool QueryEncryptionPassword(std::u16string& password) override;

  // ---- IUserPrompts
  void ShowErrorMessage(std::u16string_view message) override;
  bool ShowQuestion(std::u16string_view question) override;
  bool OpenExternalTarget(std::u16string_view target) override;

  // ---- IInnerRichEditControlOwner
  IRichEditControl* GetControl() override { return this; }
  std::unique_ptr<MeasurementAndDrawingStrategy> CreateMeasurementAndDrawingStrategy(
      DocumentModel& document_model) override;
  void RaiseDeferredEvents(DocumentModelChangeActions change_actions) override;
  std::unique_ptr<CustomTableColumnWidthCalculator> CreateTableColumnWidthCalculator(
      Table& table) override;
  bool GetEnabled() const override { return isEnabled(); }
  IRichEditControl& GetRichEditControl() override { return *this; }
  IOfficeScrollbar* CreateVerticalScrollBar() override { return scroll_bars_->CreateVertical(); }
  IOfficeScrollbar* CreateHorizontalScrollBar() override {
    return scroll_bars_->CreateHorizontal();
  }
  // No rulers here; the published control makes them.
  IRulerControl* CreateVerticalRuler() override { return nullptr; }
  IRulerControl* CreateHorizontalRuler() override { return nullptr; }
  std::unique_ptr<CustomKeyboardController> CreateKeyboardController(
      InnerRichEditControl& inner_control) override;
  std::unique_ptr<CustomMouseController> CreateMouseController(
      InnerRichEditControl& inner_control) override;
  void UpdateViewPainters(RichEditView& view) override { painting_->UpdateViewPainters(view); }
  void Invalidate(const InvalidateRequest& request) override { painting_->Invalidate(request); }
  void RecalculateLayout() override { RecalculateLayout(true); }
  Rect GetViewBoundsInLayoutUnits() override;
  void OnResize() override;
  bool IsHandleCreated() const override { return handle_created_; }
  bool IsForeColorFromControl() const override;
  bool IsFontFromControl() const override;
  AlphaColor FontColor() const override;
  ControlFont GetFont() const override;
  void ApplyFont(CharacterProperties& target, const ControlFont& font) override;
  void UpdateRulers() override {}
  void UpdateHorizontalRuler() override {}
  void UpdateVerticalRuler() override {}
  void PerformResize() override { BoundsChanged(); }
  void OnZoomChanging() override {}
  void OnViewBoundsChanged(bool ensure_caret_visible_on_resize) override;
  void ShowCaret() override { carets_->Show(); }
  void HideCaret() override { carets_->Hide(); }

  // ---- Layout
  void RecalculateLayout(bool ensure_caret_visible_on_resize);
  void UpdateAutoSize();
  // The content's best size at the current width (fixed) or free.
  Size CalculateBestContentSize(bool fixed_width);
  // Requested bounds pass the auto-size rule first.
  void SetControlBounds(int32_t left, int32_t top, int32_t width, int32_t height);
  // The page borders and gaps, pixels.
  virtual int32_t GetPageBorderLeft() const { return 19; }
  virtual int32_t GetPageBorderRight() const { return 19; }
  virtual int32_t GetPageBorderTop() const { return 19; }
  virtual int32_t GetPageBorderBottom() const { return 19; }
  // The room the rulers take beside the view, pixels; 0 without a visible ruler.
  virtual int32_t GetVerticalRulerWidth() const { return 0; }
  virtual int32_t GetHorizontalRulerHeight() const { return 0; }

 protected:
  explicit RichEditControlBase(QWidget* parent = nullptr);
  // What a derived control adds once it is started (Make calls it last).
  virtual void Started() {}
  virtual std::unique_ptr<InnerRichEditControl> CreateInnerControl() = 0;
  // The document server CreateDocumentServer gives: a plain internal server here.
  virtual std::shared_ptr<InternalRichEditDocumentServer> CreateInternalDocumentServer();
  std::unique_ptr<RichEditControlOptionsBase> CreateOptions(
      IRichEditDocumentServer& document_server) override = 0;
  std::unique_ptr<RichEditCustomViewRepository> CreateViewRepository() override = 0;
  virtual std::unique_ptr<RichEditKeyboardController> NewKeyboardController(
      IKeyboardControllerOwner& owner);
  virtual void DestroyInnerControl();
  virtual void RaiseBeforeExport(RichEditDocumentFormat /*format*/, std::u16string& /*target*/) {}
  // Places the rulers and takes their room from the client bounds.
  virtual void LayoutRulers() {}
  virtual void UpdateRulersVisibility() {}
  // The client bounds the layout is placing things in; the rulers take their room from them.
  Rect& LayoutClientBounds() { return client_bounds_; }

  // Places the bars, the size grip and the rulers in R; true when the horizontal bar's thickness
  // changed meanwhile.
  bool PerformLayout(const Rect& r, bool ensure_caret_visible_on_resize);
  void UpdateViewBounds(bool ensure_caret_visible_on_resize, bool ensure_optimal_horizontal);
  Rect BaseRectangle();
  Size CalculateAutoSize(int32_t width, int32_t height, bool fixed_width);

  // ---- ControlWidget hooks and Qt events
  void HandleCreated() override;
  void BoundsChanged() override;
  void FocusReceived() override;
  void FocusLost() override;
  void EnabledChanged() override;
  void LookAndFeelChanged() override;
  void GestureZoom(int32_t delta, bool& handled) override;
  void GesturePan(int32_t delta_x, int32_t delta_y) override;
  Rect GetSizeGripBounds() const override { return size_grip_bounds_; }
  bool IsPointOverSizeGrip(Point point) const override;
  bool IsPointOverChildControls(Point point) const override;
  void PaintContent(painting::ICanvas& canvas, QPainter& painter) override;
  void ShowContextMenu(const QPoint& global) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int32_t x, int32_t y,
                 bool double_click) override;
  bool event(QEvent* event) override;
  // The control's own handling of an event, inside the guard of event().
  bool GuardedEvent(QEvent* event);
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  class MouseOwner;

  // Makes the inner control and everything that stands on it, once.
  void Start();

  void SubscribeInnerControlEvents();
  // Removes every handler SubscribeInnerControlEvents added to the inner control's events.
  void UnsubscribeInnerControlEvents();
  template <typename EventType, typename Handler>
  void Subscribe(EventType& event, Handler handler);

  std::unique_ptr<InnerRichEditControl> inner_control_;
  std::unique_ptr<MouseOwner> mouse_owner_;
  std::unique_ptr<ControlMenus> menus_;
  std::unique_ptr<RichEditHintHelper> hint_helper_;
  std::unique_ptr<QtUiDispatcher> dispatcher_;
  std::unique_ptr<UIThreadSyncService> sync_service_;
  std::unique_ptr<ControlViewHost> view_host_;
  std::unique_ptr<ControlCaret> carets_;
  std::unique_ptr<ControlPainting> painting_;
  std::unique_ptr<ControlScrollBars> scroll_bars_;
  std::unique_ptr<ControlTyping> typing_;
  EncryptionPasswordHandler on_document_encryption_query_password_;
  PasswordDialog password_dialog_;
  RichEditControlEvents handlers_;
  // Each removes one handler this control added to an event of the inner control.
  std::vector<std::function<void()>> inner_event_removers_;

  RichEditAutoSizeMode auto_size_mode_ = RichEditAutoSizeMode::None;
  bool want_tabs_ = true;
  bool want_returns_ = true;
  bool show_caret_in_read_only_ = true;
  bool handle_created_ = false;
  bool destroying_ = false;
  bool inside_resize_ = false;
  bool is_update_auto_size_mode_ = false;
  // The views whose formatting waits for the model updates in progress, outermost first.
  std::vector<RichEditView*> held_views_;
  // A resize asked for while a model change had not reached the layout: done after it has.
  bool resize_after_model_change_ = false;
  std::optional<EventToken> begin_update_token_;
  std::optional<EventToken> end_update_token_;
  Rect client_bounds_;
  Rect size_grip_bounds_;
  Rect view_bounds_;
  Rect last_valid_client_rectangle_;
  Size content_size_;
  Size last_size_;
};

}  // namespace qw
