// The editing control on a form: a widget that owns the inner control (the document server with
// the views, the command table and the keyboard and mouse controllers) and around it the painter,
// the caret, the two scroll bars, the timers (caret blink, typed-text flush, scroll-bar refresh)
// and the tool tips. It is every role the inner control, the views and the commands reach the
// window through. The application reaches the document server (load and save, mail merge, undo
// and the clipboard, the text, units, options and views) through DocumentServer(), and the inner
// control's events as the control's own (raised with this control as sender).
//
// The concrete classes (inner control, options, view repository, rulers) come from virtual
// factories, so a derived control's constructor calls Initialize() once it is complete.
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
#include "control/window/control_menus.h"
#include "control/window/control_timer.h"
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
                            public IRichEditViewHost,
                            public IFloatingObjectDropHost,
                            public IUserPrompts,
                            public IInnerRichEditControlOwner {
 public:
  using KeyHandler = RichEditControlEvents::KeyHandler;
  using TickSource = std::function<uint32_t()>;
  // The application's answer when an encrypted document is opened: it sets the password and
  // `handled`; left unhandled, the password dialog asks the user.
  using EncryptionPasswordHandler =
      std::function<void(RichEditControlBase& sender, std::u16string& password, bool& handled)>;
  // The password dialog in query mode: the password given, nothing when cancelled.
  using PasswordDialog = std::function<std::optional<std::u16string>()>;
  using PopupMenuAdapterFactory = ControlMenus::PopupMenuAdapterFactory;
  using GetAICommandsHandler = ControlMenus::GetAICommandsHandler;

  explicit RichEditControlBase(QWidget* parent = nullptr);
  ~RichEditControlBase() override;

  // ---- The document server: load and save, mail merge, undo and the clipboard, the text, the
  // units, the options and the views are the inner control's, handed out here by reference
  // (`control.DocumentServer().LoadDocument(name)`; its Document() is the document API's
  // object). There is one from Initialize on.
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
  Caret& GetCaret() const { return *caret_; }
  DragCaret* GetDragCaret() const { return drag_caret_.get(); }
  RichEditControlPainter& Painter() const { return *painter_; }
  RichEditViewPainter* ViewPainter() const { return view_painter_.get(); }
  // Called by a paint, with the layout held, once the view's pages are drawn: an edit that
  // follows paints again only what differs from what they show now.
  void RecordPaintedLayout();
  RichEditViewBackgroundPainter* BackgroundPainter() const { return background_painter_.get(); }
  QScrollBar& VerticalScrollBarWidget() const { return *vertical_bar_widget_; }
  QScrollBar& HorizontalScrollBarWidget() const { return *horizontal_bar_widget_; }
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

  // The keyboard controller's default handler while it is the top handler, else null.
  RichEditKeyboardDefaultHandler* ActiveDefaultKeyboardHandler() const;
  // Milliseconds of the monotonic clock typing is batched by; tests inject their own.
  uint32_t TickCount() const;
  void SetTickSource(TickSource value) { tick_source_ = std::move(value); }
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

  ControlTimer* CaretTimer() const { return caret_timer_.get(); }
  ControlTimer* FlushPendingTextInputTimer() const { return flush_timer_.get(); }
  ControlTimer* VerticalScrollBarUpdateTimer() const { return vertical_scroll_bar_timer_.get(); }
  // Runs while the middle button is held: each step scrolls a line towards the pointer. Null
  // before the first middle-button press.
  ControlTimer* MiddleButtonScrollTimer() const { return middle_button_scroll_timer_.get(); }
  // Whether the caret can be shown now: enabled, focused, and editable or showing a read-only
  // caret.
  bool CanShowCaret() const;
  // Inside a model update, or after it before the view learnt what it changed: the layout still
  // stands on the text before the change and must not be laid out further or read.
  bool ModelChangePending() const { return !held_views_.empty(); }
  // Paints the caret immediately, drawn or not: the screenshot test compares the two.
  void SetCaretHiddenForTest(bool hidden);
  int32_t PaintCount() const { return paint_count_; }

  // ---- IRichEditControl
  IInnerControl* InnerControl() const override { return inner_control_.get(); }
  IRichEditViewHost& ViewHost() const override { return const_cast<RichEditControlBase&>(*this); }
  IUserPrompts* UserPrompts() const override { return const_cast<RichEditControlBase*>(this); }
  void BeginUpdate() override;
  void EndUpdate() override;
  void EnsureCaretVisible(bool check_caret_visibility) override;
  bool Overtype() const override;
  void SetOvertype(bool value) override;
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

  // ---- IRichEditViewHost and IFloatingObjectDropHost
  RichEditView* ActiveView() const override;
  // Without an inner control: print layout, and nothing to switch.
  RichEditViewType ActiveViewType() const override;
  void SetActiveViewType(RichEditViewType value) override;
  BackgroundFormatter* Formatter() const override;
  std::shared_ptr<IBoxMeasurerProvider> MeasurerProvider() const override;
  void BeginDocumentRendering() override;
  void EndDocumentRendering() override;
  void RaiseVisiblePagesChanged() override;
  void RaiseUpdateUI() override;
  IOfficeScrollbar* HorizontalScrollBar() const override;
  IOfficeScrollbar* VerticalScrollBar() const override;
  int32_t VerticalRulerWidth() const override { return GetVerticalRulerWidth(); }
  int32_t HorizontalRulerHeight() const override { return GetHorizontalRulerHeight(); }
  void ShowCaret() override;
  void HideCaret() override;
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
  IOfficeScrollbar* CreateVerticalScrollBar() override;
  IOfficeScrollbar* CreateHorizontalScrollBar() override;
  // No rulers here; the published control makes them.
  IRulerControl* CreateVerticalRuler() override { return nullptr; }
  IRulerControl* CreateHorizontalRuler() override { return nullptr; }
  std::unique_ptr<CustomKeyboardController> CreateKeyboardController(
      InnerRichEditControl& inner_control) override;
  std::unique_ptr<CustomMouseController> CreateMouseController(
      InnerRichEditControl& inner_control) override;
  void UpdateViewPainters(RichEditView& view) override;
  void Invalidate(const InvalidateRequest& request) override;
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

  // ---- Layout
  void RecalculateLayout(bool ensure_caret_visible_on_resize);
  void UpdateAutoSize();
  // The content's best size at the current width (fixed) or free.
  Size CalculateBestContentSize(bool fixed_width);
  // Requested bounds pass the auto-size rule first.
  void SetControlBounds(int32_t left, int32_t top, int32_t width, int32_t height);
  // The scroll-bar thickness of the style, pixels.
  int32_t ScrollBarExtent() const;
  bool IsVerticalScrollBarVisible() const;
  bool IsHorizontalScrollBarVisible() const;

  // The page borders and gaps, pixels.
  virtual int32_t GetPageBorderLeft() const { return 19; }
  virtual int32_t GetPageBorderRight() const { return 19; }
  virtual int32_t GetPageBorderTop() const { return 19; }
  virtual int32_t GetPageBorderBottom() const { return 19; }

 protected:
  // Makes the inner control and everything that stands on it; a derived control's constructor
  // calls it once.
  void Initialize();
  virtual std::unique_ptr<InnerRichEditControl> CreateInnerControl() = 0;
  // The document server CreateDocumentServer gives: a plain internal server here.
  virtual std::shared_ptr<InternalRichEditDocumentServer> CreateInternalDocumentServer();
  std::unique_ptr<RichEditControlOptionsBase> CreateOptions(
      IRichEditDocumentServer& document_server) override = 0;
  std::unique_ptr<RichEditCustomViewRepository> CreateViewRepository() override = 0;
  virtual std::unique_ptr<RichEditKeyboardController> NewKeyboardController(
      IKeyboardControllerOwner& owner);
  virtual std::unique_ptr<RichEditControlPainter> CreatePainter();
  virtual void DestroyInnerControl();
  virtual void RaiseBeforeExport(RichEditDocumentFormat /*format*/, std::u16string& /*target*/) {}
  virtual int32_t GetVerticalRulerWidth() const { return 0; }
  virtual int32_t GetHorizontalRulerHeight() const { return 0; }
  // Places the rulers and takes their room from the client bounds.
  virtual void LayoutRulers() {}
  virtual void UpdateRulersVisibility() {}
  // The client bounds the layout is placing things in; the rulers take their room from them.
  Rect& LayoutClientBounds() { return client_bounds_; }
  // The OnShortCut handlers with the shortcut's arguments.
  virtual void DoShortCut(RichEditShortCutEventArgs& args);

  void Redraw(bool after_end_update);
  // Notes the paragraphs of the main story an edit changed, when the band of the window they
  // changed can be told from what the last paint showed; false when the whole window is to be
  // drawn.
  bool NoteEdit();
  // Paints the band of the window the noted edit changed (the whole window when that cannot be
  // told after all).
  void PaintEditedBand();
  void RepaintBand(const Rect& band);
  bool IsUpdateLocked() const;
  void MarkDeferredRedraw();
  void UpdateCaret();
  void ActivateCaret();
  void DeactivateCaret();
  void ShowCaretNow();
  void HideCaretNow();
  void OnCaretTimer();
  // The typed-text flush timer (100 ms, runs while focused) and the vertical bar's refresh
  // timer (3000 ms, from the window's creation on).
  void CreateFlushPendingTextInputTimer();
  void DestroyFlushPendingTextInputTimer();
  void StartFlushPendingTextInputTimer();
  void StopFlushPendingTextInputTimer();
  void CreateVerticalScrollBarUpdateTimer();
  void DestroyVerticalScrollBarUpdateTimer();
  // Hands the updates asked for before the window existed to the window's updater, in order.
  virtual void ReplayUIUpdates(const std::vector<OwnedProcedure>& updates);
  void OnFlushPendingTextInputTimer();
  void OnVerticalScrollBarUpdateTimer();
  void UpdateScrollBarsVisibility();
  void UpdateVerticalScrollBar(bool avoid_jump);
  // Places the bars, the size grip and the rulers in R; true when the horizontal bar's thickness
  // changed meanwhile.
  bool PerformLayout(const Rect& r, bool ensure_caret_visible_on_resize);
  // The vertical bar `width` wide along the right of `r`, above a horizontal bar of that height.
  virtual Rect CalculateVerticalScrollBarBounds(const Rect& r, int32_t width,
                                                int32_t horizontal_height) const;
  // The client bounds less the active view's padding, window pixels.
  virtual Rect GetViewPixelBounds() const;
  // A new bar starts disabled.
  virtual void InitializeScrollBar(IOfficeScrollbar& scroll_bar);
  // The active view's painters, in the control's look.
  virtual std::unique_ptr<RichEditViewPainter> CreateViewPainter(IPaintedView& view);
  virtual std::unique_ptr<RichEditViewBackgroundPainter> CreateViewBackgroundPainter(
      IPaintedView& view);
  void UpdateViewBounds(bool ensure_caret_visible_on_resize, bool ensure_optimal_horizontal);
  Rect BaseRectangle();
  Size CalculateAutoSize(int32_t width, int32_t height, bool fixed_width);
  void DrawBackground(painting::ICanvas& canvas);
  void ZoomBy(int32_t delta);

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
  class KeyboardOwner;
  class MouseOwner;

  void SubscribeInnerControlEvents();
  // Removes every handler SubscribeInnerControlEvents added to the inner control's events.
  void UnsubscribeInnerControlEvents();
  template <typename EventType, typename Handler>
  void Subscribe(EventType& event, Handler handler);
  // True when an update's changes make the view lay its story out again (the inner control has
  // reset it from the first changed paragraph by then).
  static bool LayoutFollows(DocumentModelChangeActions actions);
  void WaitForCaretLayout();
  // Typed characters (key text, input-method commits) as key presses, as one batch.
  void TypeText(const QString& text, bool control_held);
  void StartMiddleButtonScrolling(Point at);
  void StopMiddleButtonScrolling();
  void OnMiddleButtonScrollStep();

  std::unique_ptr<InnerRichEditControl> inner_control_;
  std::unique_ptr<KeyboardOwner> keyboard_owner_;
  std::unique_ptr<MouseOwner> mouse_owner_;
  std::unique_ptr<ControlMenus> menus_;
  std::unique_ptr<RichEditHintHelper> hint_helper_;
  std::unique_ptr<QtUiDispatcher> dispatcher_;
  std::unique_ptr<UIThreadSyncService> sync_service_;
  std::unique_ptr<Caret> caret_;
  std::unique_ptr<DragCaret> drag_caret_;
  std::unique_ptr<RichEditControlPainter> painter_;
  std::unique_ptr<RichEditViewPainter> view_painter_;
  std::unique_ptr<PaintedLayoutRecord> painted_layout_;
  // What the paint asked for at the last EndUpdate draws: the band the edit changed, unless
  // something asked for the whole window.
  std::optional<EditedParagraphs> deferred_edit_;
  bool deferred_whole_redraw_ = false;
  std::unique_ptr<RichEditViewBackgroundPainter> background_painter_;
  QPointer<QScrollBar> vertical_bar_widget_;
  QPointer<QScrollBar> horizontal_bar_widget_;
  std::unique_ptr<qt::OfficeScrollbar> vertical_bar_;
  std::unique_ptr<qt::OfficeScrollbar> horizontal_bar_;
  std::unique_ptr<ControlTimer> caret_timer_;
  std::unique_ptr<ControlTimer> flush_timer_;
  std::unique_ptr<ControlTimer> vertical_scroll_bar_timer_;
  std::unique_ptr<ControlTimer> middle_button_scroll_timer_;
  // Where the middle button went down while it scrolls, and where the pointer is now.
  std::optional<Point> middle_button_scroll_anchor_;
  Point middle_button_scroll_pointer_;
  TickSource tick_source_;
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
  bool is_inside_refresh_ = false;
  bool refresh_posted_ = false;
  bool alt_gr_down_ = false;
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
  int32_t paint_count_ = 0;
  // The scroll-bar thickness of the last layout.
  int32_t laid_out_bar_extent_ = 0;
};

}  // namespace qw
