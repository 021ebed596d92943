// A stand-in for the editing control in command tests: an inner control over a real document
// model with the control's options, whose read-only and enabled flags the test sets.
#pragma once

#include <memory>
#include <string>

#include "model/document/document_model.h"
#include "view/options/rich_edit_control.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw::testing {

class FakeControl : public IRichEditControl, public IInnerControl, public IRichEditDocumentServer {
 public:
  explicit FakeControl(std::unique_ptr<DocumentModel> model) : model_(std::move(model)) {}

  // IRichEditControl
  IInnerControl* InnerControl() const override {
    return has_inner_control_ ? const_cast<FakeControl*>(this) : nullptr;
  }
  void BeginUpdate() override { ++update_depth_; }
  void EndUpdate() override { --update_depth_; }
  void EnsureCaretVisible(bool) override { ++caret_scrolls_; }
  IAITextControl* AITextControl() override { return ai_text_control_; }

  // IInnerControl
  RichEditView* ActiveView() const override { return nullptr; }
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
  bool SaveDocument() override {
    log_ += "save ";
    return save_answer_;
  }
  bool SaveDocumentAs() override {
    log_ += "save as ";
    return save_answer_;
  }

  void SetReadOnly(bool value) { read_only_ = value; }
  void SetEnabled(bool value) { enabled_ = value; }
  void SetHasInnerControl(bool value) { has_inner_control_ = value; }
  int UpdateDepth() const { return update_depth_; }
  int CaretScrolls() const { return caret_scrolls_; }
  // What the file operations were asked, in order.
  const std::string& Log() const { return log_; }
  void SetMayClose(bool value) { may_close_ = value; }
  void SetSaveAnswer(bool value) { save_answer_ = value; }
  void SetAITextControl(IAITextControl* value) { ai_text_control_ = value; }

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
  IAITextControl* ai_text_control_ = nullptr;
};

}  // namespace qw::testing
