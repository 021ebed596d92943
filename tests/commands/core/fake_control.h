// A stand-in for the editing control in command and view tests: an inner control over a real
// document model with the control's options, whose read-only and enabled flags the test sets.
// View tests hand it the active view, the background formatter and the interface-thread queue,
// and read what the views asked of the control from its log. It plays every role of the control
// (inner control, view host with the model's drop host, user prompts); the services a test sets
// (clipboard, spell checker, AI assistant, file dialogs) go into the model's services, not owned.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "model/core/service_manager.h"
#include "model/document/document_model.h"
#include "view/core/rich_edit_control.h"
#include "view/core/rich_edit_view.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {
class IAITextControl;
class IClipboard;
class IFileDialogs;
class ISpellChecker3;
}  // namespace qw

namespace qw::testing {

class FakeControl : public IRichEditControl,
                    public IInnerControl,
                    public IRichEditViewHost,
                    public IFloatingObjectDropHost,
                    public IUserPrompts {
 public:
  explicit FakeControl(std::unique_ptr<DocumentModel> model) : model_(std::move(model)) {}

  // IRichEditControl
  IInnerControl* InnerControl() const override {
    return has_inner_control_ ? const_cast<FakeControl*>(this) : nullptr;
  }
  IRichEditViewHost& ViewHost() const override { return const_cast<FakeControl&>(*this); }
  IUserPrompts* UserPrompts() const override { return const_cast<FakeControl*>(this); }
  DialogRequestHandlers* DialogRequests() const override { return dialog_requests_; }
  void BeginUpdate() override { ++update_depth_; }
  void EndUpdate() override { --update_depth_; }
  void EnsureCaretVisible(bool) override { ++caret_scrolls_; }
  uint32_t SystemWindowColor() const override { return 0xFFFFFFFF; }
  int32_t PageGapPixels() const override { return 19; }
  void UpdateControlAutoSize() override {}
  bool IsDestroying() const override { return false; }

  // What the editing commands ask; the messages, questions and links shown go to EditLog().
  bool Overtype() const override { return overtype_; }
  void SetOvertype(bool value) override { overtype_ = value; }
  void ShowErrorMessage(std::u16string_view message) override {
    edit_log_ += u"error: " + std::u16string(message) + u"\n";
  }
  bool ShowQuestion(std::u16string_view question) override {
    edit_log_ += u"question: " + std::u16string(question) + u"\n";
    return question_answer_;
  }
  bool RaiseHyperlinkClick(const Field& /*field*/) override {
    edit_log_ += u"click\n";
    return hyperlink_click_handled_;
  }
  bool OpenExternalTarget(std::u16string_view target) override {
    edit_log_ += u"open: " + std::u16string(target) + u"\n";
    return open_succeeds_;
  }
  void SetFileDialogs(IFileDialogs* value) { SetService(value); }
  // The dialogs the commands ask for (a RecordingDialogRequests), not owned; none by default.
  void SetDialogRequests(DialogRequestHandlers* value) { dialog_requests_ = value; }
  const std::u16string& EditLog() const { return edit_log_; }
  void SetQuestionAnswer(bool value) { question_answer_ = value; }
  // Whether opening an outside target succeeds; it does by default.
  void SetOpenSucceeds(bool value) { open_succeeds_ = value; }
  void SetHyperlinkClickHandled(bool value) { hyperlink_click_handled_ = value; }

  // IInnerControl, and IRichEditViewHost with IFloatingObjectDropHost's view for the model
  RichEditView* ActiveView() const override { return active_view_; }
  RichEditViewType ActiveViewType() const override { return view_type_; }
  void SetActiveViewType(RichEditViewType value) override { view_type_ = value; }
  DocumentModel& GetDocumentModel() const override { return *model_; }
  RichEditControlOptionsBase& Options() const override { return *options_; }
  bool ReadOnly() const override { return read_only_; }
  bool IsEditable() const override { return !read_only_ && enabled_; }
  bool Modified() const override { return model_->Modified(); }
  void SetModified(bool value) override { model_->SetModified(value); }
  bool CanCloseExistingDocument() override {
    if (!Modified()) return true;
    log_ += "close? ";
    return may_close_;
  }
  void LoadDocument() override { log_ += "open dialog "; }
  void LoadDocumentFromFile(std::u16string_view file_name, RichEditDocumentFormat) override {
    log_ += "load " + std::string(file_name.begin(), file_name.end()) + " ";
    if (!load_error_.empty()) ThrowInvalidOperationException(load_error_);
  }
  bool SaveDocument() override {
    log_ += "save ";
    return save_answer_;
  }
  bool SaveDocumentAs() override {
    log_ += "save as ";
    return save_answer_;
  }

  // What the views ask.
  float DpiScaleFactor() const override { return dpi_scale_factor_; }
  void Refresh(RefreshAction action) override {
    static constexpr const char* kNames[] = {"all", "zoom", "transforms", "selection"};
    view_log_ += std::string("refresh ") + kNames[static_cast<int>(action)] + " ";
  }
  void RequestResize() override { view_log_ += "resize "; }
  IUiDispatcher* BackgroundThreadUIUpdater() const override { return ui_updater_; }
  BackgroundFormatter* Formatter() const override { return formatter_; }
  std::shared_ptr<IBoxMeasurerProvider> MeasurerProvider() const override {
    return measurer_provider_;
  }
  void BeginDocumentRendering() override {
    if (on_begin_rendering_) on_begin_rendering_();
  }
  void EndDocumentRendering() override {
    if (on_end_rendering_) on_end_rendering_();
  }
  void RaiseVisiblePagesChanged() override { view_log_ += "visible pages "; }
  void RaiseUpdateUI() override { view_log_ += "update ui "; }
  IOfficeScrollbar* HorizontalScrollBar() const override { return horizontal_bar_; }
  IOfficeScrollbar* VerticalScrollBar() const override { return vertical_bar_; }
  int32_t VerticalRulerWidth() const override { return 0; }
  int32_t HorizontalRulerHeight() const override { return 0; }
  void ShowCaret() override {}
  void HideCaret() override {}

  void SetActiveView(RichEditView* value) { active_view_ = value; }
  void SetDpiScaleFactor(float value) { dpi_scale_factor_ = value; }
  // The window scroll bars views made afterwards drive.
  void SetScrollBars(IOfficeScrollbar* vertical, IOfficeScrollbar* horizontal) {
    vertical_bar_ = vertical;
    horizontal_bar_ = horizontal;
  }
  void SetUiUpdater(IUiDispatcher* value) { ui_updater_ = value; }
  void SetFormatter(BackgroundFormatter* value) { formatter_ = value; }
  void SetMeasurerProvider(std::shared_ptr<IBoxMeasurerProvider> value) {
    measurer_provider_ = std::move(value);
  }
  // The inner control's rendering bracket; the test binds it to the active view's.
  void SetRendering(std::function<void()> begin, std::function<void()> end) {
    on_begin_rendering_ = std::move(begin);
    on_end_rendering_ = std::move(end);
  }
  // What the views asked of the control, in order.
  const std::string& ViewLog() const { return view_log_; }
  void ClearViewLog() { view_log_.clear(); }

  void SetReadOnly(bool value) { read_only_ = value; }
  void SetEnabled(bool value) { enabled_ = value; }
  void SetHasInnerControl(bool value) { has_inner_control_ = value; }
  int UpdateDepth() const { return update_depth_; }
  int CaretScrolls() const { return caret_scrolls_; }
  // What the file operations were asked, in order.
  const std::string& Log() const { return log_; }
  void SetMayClose(bool value) { may_close_ = value; }
  void SetSaveAnswer(bool value) { save_answer_ = value; }
  void SetAITextControl(IAITextControl* value) { SetService(value); }
  void SetClipboard(IClipboard* value) { SetService(value); }
  void SetSpellChecker(ISpellChecker3* value) { SetService(value); }
  // A load of a dropped file then raises with this message.
  void SetLoadError(std::u16string value) { load_error_ = std::move(value); }

 protected:
  // Registers the service under T in the model's services, not owned; null takes it away.
  template <typename T>
  void SetService(T* value) {
    ServiceManager& services = *model_->Services();
    // The first registration of a type wins: the one set before goes first.
    services.RemoveService<T>();
    if (value == nullptr) return;
    services.AddService<T>(std::shared_ptr<T>(std::shared_ptr<void>(), value));
  }

 private:
  std::unique_ptr<DocumentModel> model_;
  std::unique_ptr<RichEditControlOptionsBase> options_ =
      std::make_unique<RichEditControlOptionsBase>(this);
  RichEditViewType view_type_ = RichEditViewType::PrintLayout;
  bool read_only_ = false;
  bool enabled_ = true;
  bool has_inner_control_ = true;
  int update_depth_ = 0;
  int caret_scrolls_ = 0;
  std::string log_;
  bool may_close_ = true;
  bool save_answer_ = true;
  bool overtype_ = false;
  bool question_answer_ = false;
  bool open_succeeds_ = true;
  bool hyperlink_click_handled_ = false;
  std::u16string edit_log_;
  std::u16string load_error_;
  RichEditView* active_view_ = nullptr;
  float dpi_scale_factor_ = 1.0F;
  IUiDispatcher* ui_updater_ = nullptr;
  BackgroundFormatter* formatter_ = nullptr;
  std::shared_ptr<IBoxMeasurerProvider> measurer_provider_;
  IOfficeScrollbar* vertical_bar_ = nullptr;
  IOfficeScrollbar* horizontal_bar_ = nullptr;
  DialogRequestHandlers* dialog_requests_ = nullptr;
  std::function<void()> on_begin_rendering_;
  std::function<void()> on_end_rendering_;
  std::string view_log_;
};

}  // namespace qw::testing
