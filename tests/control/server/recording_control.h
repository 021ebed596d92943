// The visible control an inner control is tested with: it owns the inner control, plays every
// role the views and commands ask of the control by forwarding to it, and records what the inner
// control asked of it, in order, in `log`. The posted deferred sets wait in a queue the test
// pumps (the interface thread's); the views are real print layout, draft and simple views.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../view/core/fake_scroll_bar.h"
#include "base/ui_dispatcher.h"
#include "control/controllers/keyboard_controller.h"
#include "control/controllers/mouse_controller.h"
#include "control/server/inner_rich_edit_control.h"
#include "control/server/measurement_and_drawing_strategy.h"
#include "control/server/server_control_options.h"
#include "model/tables/table_column_width_calculators.h"
#include "view/core/rich_edit_view.h"
#include "view/draft/draft_view.h"
#include "view/print_layout/print_layout_view.h"
#include "view/simple/simple_view.h"

namespace qw::testing {

// A scroll bar that writes its update brackets into the control's log.
class RecordingScrollbar final : public FakeScrollbar {
 public:
  RecordingScrollbar(std::string& log, std::string name) : log_(log), name_(std::move(name)) {}
  void BeginUpdate() override {
    log_ += "begin " + name_ + " ";
    FakeScrollbar::BeginUpdate();
  }
  void EndUpdate() override {
    log_ += "end " + name_ + " ";
    FakeScrollbar::EndUpdate();
  }

 private:
  std::string& log_;
  std::string name_;
};

class NullRuler final : public IRulerControl {
 public:
  bool IsVisible() const override { return false; }
};

class ThreeViewsRepository final : public RichEditCustomViewRepository {
 public:
  explicit ThreeViewsRepository(IRichEditControl& control) : RichEditCustomViewRepository(control) {
    Initialize();
  }

 protected:
  void CreateViews() override {
    AddView(RichEditView::Create<SimpleView>(RichEditControl()));
    AddView(RichEditView::Create<DraftView>(RichEditControl()));
    AddView(RichEditView::Create<PrintLayoutView>(RichEditControl()));
  }
};

// The inner control with the held modifier keys set by the test and the link following recorded.
class TestInnerControl final : public InnerRichEditControl {
 public:
  explicit TestInnerControl(IInnerRichEditControlOwner& owner) : InnerRichEditControl(owner) {}
  using InnerRichEditControl::OnOptionsChanged;
  ShortCut pressed = 0;
  int followed = 0;
  int spell_controllers = 0;
  const SpellCheckerControllerBase* last_spell_controller = nullptr;

 protected:
  ShortCut PressedModifierKeys() const override { return pressed; }
  void FollowHyperlink(const Field&) override { ++followed; }
  std::unique_ptr<SpellCheckerControllerBase> CreateSpellCheckerController() override {
    ++spell_controllers;
    auto controller = InnerRichEditControl::CreateSpellCheckerController();
    last_spell_controller = controller.get();
    return controller;
  }
};

class RecordingControl : public IInnerRichEditControlOwner,
                         public IRichEditControl,
                         public IRichEditViewHost {
 public:
  using KeyboardFactory =
      std::function<std::unique_ptr<CustomKeyboardController>(InnerRichEditControl&)>;
  // `before_initialize` runs between the creation and the initialization of the inner control.
  explicit RecordingControl(
      KeyboardFactory keyboard = {},
      const std::function<void(InnerRichEditControl&)>& before_initialize = {})
      : keyboard_factory(std::move(keyboard)) {
    inner = std::make_unique<TestInnerControl>(*this);
    if (before_initialize) before_initialize(*inner);
    inner->BeginInitialize();
    inner->EndInitialize();
  }
  ~RecordingControl() override {
    log += "destroy ";
    // The worker stops before the test control's own members go: it calls the control's
    // overrides while it checks pages.
    inner->ReleaseActiveView();
    inner.reset();
  }

  // The sets posted so far, run on the inner control as the interface thread would.
  void Pump() {
    std::vector<DocumentModelChangeActions> sets;
    sets.swap(posted);
    for (DocumentModelChangeActions set : sets) inner->RaiseDeferredEventsCore(set);
    queue.RunPending();
  }

  // IInnerRichEditDocumentServerOwner
  IRichEditControl* GetControl() override { return this; }
  std::unique_ptr<MeasurementAndDrawingStrategy> CreateMeasurementAndDrawingStrategy(
      DocumentModel& document_model) override {
    log += "strategy ";
    return std::make_unique<ServerGdiMeasurementAndDrawingStrategy>(document_model);
  }
  std::unique_ptr<RichEditControlOptionsBase> CreateOptions(
      IRichEditDocumentServer& document_server) override {
    log += "options ";
    return std::make_unique<RichEditControlCustomOptions>(&document_server);
  }
  void RaiseDeferredEvents(DocumentModelChangeActions change_actions) override {
    posted.push_back(change_actions);
  }
  std::unique_ptr<CustomTableColumnWidthCalculator> CreateTableColumnWidthCalculator(
      Table&) override {
    return nullptr;
  }

  // IInnerRichEditControlOwner
  bool GetEnabled() const override { return enabled; }
  IRichEditControl& GetRichEditControl() override { return *this; }
  CommentPadding GetCommentPadding() const override { return comment_padding; }
  IOfficeScrollbar* CreateVerticalScrollBar() override {
    log += "vertical bar ";
    return &vertical_bar;
  }
  IOfficeScrollbar* CreateHorizontalScrollBar() override {
    log += "horizontal bar ";
    return &horizontal_bar;
  }
  IRulerControl* CreateVerticalRuler() override {
    log += "vertical ruler ";
    return &vertical_ruler;
  }
  IRulerControl* CreateHorizontalRuler() override {
    log += "horizontal ruler ";
    return &horizontal_ruler;
  }
  std::unique_ptr<RichEditCustomViewRepository> CreateViewRepository() override {
    log += "views ";
    return std::make_unique<ThreeViewsRepository>(*this);
  }
  std::unique_ptr<CustomKeyboardController> CreateKeyboardController(
      InnerRichEditControl& inner_control) override {
    log += "keyboard ";
    if (keyboard_factory) return keyboard_factory(inner_control);
    return IInnerRichEditControlOwner::CreateKeyboardController(inner_control);
  }
  std::unique_ptr<CustomMouseController> CreateMouseController(
      InnerRichEditControl& inner_control) override {
    log += "mouse ";
    return IInnerRichEditControlOwner::CreateMouseController(inner_control);
  }
  void UpdateViewPainters(RichEditView&) override { log += "painters "; }
  // The repaints by what they ask: the window laid out, the edited rows, a posted repaint, one
  // at once.
  void Invalidate(const InvalidateRequest& request) override {
    if (request.ensure_layout)
      log += request.range == InvalidateRange::EditedRows ? "redraw on change " : "redraw ";
    else
      log += request.immediate ? "refresh now " : "redraw after update ";
  }
  void RecalculateLayout() override { log += "recalculate "; }
  Rect GetViewBoundsInLayoutUnits() override { return {30, 40, 9000, 12000}; }
  void OnResize() override { log += "resize "; }
  bool IsHandleCreated() const override { return false; }
  bool IsForeColorFromControl() const override { return fore_color_from_control; }
  bool IsFontFromControl() const override { return font_from_control; }
  AlphaColor FontColor() const override { return 0xFF112233; }
  ControlFont GetFont() const override { return control_font; }
  void ApplyFont(CharacterProperties& target, const ControlFont& font) override {
    log += "apply font ";
    ApplyControlFont(font, target);
  }
  void UpdateRulers() override { log += "rulers "; }
  void UpdateHorizontalRuler() override { log += "horizontal ruler update "; }
  void UpdateVerticalRuler() override { log += "vertical ruler update "; }
  void PerformResize() override { log += "perform resize "; }
  void OnZoomChanging() override { log += "zoom changing "; }
  void OnViewBoundsChanged(bool) override { log += "view bounds "; }
  void ShowCaret() override { log += "show caret "; }
  void HideCaret() override { log += "hide caret "; }
  bool QueryEncryptionPassword(std::u16string& password) override {
    log += "password ";
    password = encryption_password;
    return !password.empty();
  }
  std::u16string encryption_password;

  // IRichEditControl
  IInnerControl* InnerControl() const override { return inner.get(); }
  IRichEditViewHost& ViewHost() const override { return const_cast<RecordingControl&>(*this); }
  IUserPrompts* UserPrompts() const override { return nullptr; }
  void BeginUpdate() override { inner->BeginUpdate(); }
  void EndUpdate() override { inner->EndUpdate(); }
  // Counted only: the view hands its own request to the control, so passing it back would
  // never end.
  void EnsureCaretVisible(bool /*check*/) override { ++caret_visible_requests; }
  int caret_visible_requests = 0;
  bool Overtype() const override { return inner->Overtype(); }
  void SetOvertype(bool value) override { inner->SetOvertype(value); }
  bool RaiseHyperlinkClick(const Field& field) override {
    return inner->OnHyperlinkClick(field, false);
  }
  float DpiScaleFactor() const override { return 1.0F; }
  uint32_t SystemWindowColor() const override { return 0xFFFFFFFF; }
  int32_t PageGapPixels() const override { return 19; }
  void Refresh(RefreshAction) override {}
  void RequestResize() override {}
  void UpdateControlAutoSize() override {}
  bool IsDestroying() const override { return false; }
  IUiDispatcher* BackgroundThreadUIUpdater() const override {
    return const_cast<QueueUiDispatcher*>(&queue);
  }

  // IRichEditViewHost
  RichEditView* ActiveView() const override { return inner ? inner->ActiveView() : nullptr; }
  RichEditViewType ActiveViewType() const override { return inner->ActiveViewType(); }
  void SetActiveViewType(RichEditViewType value) override { inner->SetActiveViewType(value); }
  BackgroundFormatter* Formatter() const override { return inner ? inner->Formatter() : nullptr; }
  std::shared_ptr<IBoxMeasurerProvider> MeasurerProvider() const override {
    return inner->MeasurerProvider();
  }
  void BeginDocumentRendering() override {
    if (RichEditView* view = ActiveView()) view->BeginDocumentRendering();
  }
  void EndDocumentRendering() override {
    if (RichEditView* view = ActiveView()) view->EndDocumentRendering();
  }
  void RaiseVisiblePagesChanged() override { inner->RaiseVisiblePagesChanged(); }
  void RaiseUpdateUI() override { inner->RaiseUpdateUI(); }
  IOfficeScrollbar* HorizontalScrollBar() const override { return inner->HorizontalScrollbar(); }
  IOfficeScrollbar* VerticalScrollBar() const override { return inner->VerticalScrollbar(); }
  int32_t VerticalRulerWidth() const override { return 0; }
  int32_t HorizontalRulerHeight() const override { return 0; }

  std::string log;
  std::vector<DocumentModelChangeActions> posted;
  QueueUiDispatcher queue;
  RecordingScrollbar vertical_bar{log, "vertical"};
  RecordingScrollbar horizontal_bar{log, "horizontal"};
  NullRuler vertical_ruler, horizontal_ruler;
  bool enabled = true;
  // Set apart from the zero record, so that the formatter is seen to take the owner's.
  CommentPadding comment_padding{.comment_left = 7, .distance_between_comments = 3};
  bool fore_color_from_control = false;
  bool font_from_control = false;
  ControlFont control_font{.name = u"Carlito", .double_size = 21, .bold = true};
  KeyboardFactory keyboard_factory;
  std::unique_ptr<TestInnerControl> inner;
};

}  // namespace qw::testing
