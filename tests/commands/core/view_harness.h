// What every test and measuring tool with a live view wires the same way: the fake control over a
// model, measuring with the plain layout's fixed measurer, and one view laid out by a background
// formatter whose worker runs only when the owner starts it (the waits lay out on the calling
// thread), with the interface-thread queue the owner pumps.
#pragma once

#include <memory>
#include <utility>

#include "base/ui_dispatcher.h"
#include "fake_control.h"
#include "formatter_support.h"
#include "layout/formatter/document_formatter.h"
#include "model/document/document_model.h"
#include "plain_controllers.h"
#include "view/core/background_formatter.h"
#include "view/core/formatter_layout_engine.h"
#include "view/core/rich_edit_view.h"

namespace qw::testing {

// `View` is the type the owner keeps the view as; `Control` a FakeControl or one derived from it.
template <class View, class Control = FakeControl>
class ViewHarness {
 public:
  ViewHarness() = default;
  ~ViewHarness() { DropView(); }
  ViewHarness(const ViewHarness&) = delete;
  ViewHarness& operator=(const ViewHarness&) = delete;

  // A new control over `model` (the view, if any, dropped first).
  void UseModel(std::unique_ptr<DocumentModel> model) {
    DropView();
    control_ = std::make_unique<Control>(std::move(model));
    plain_ = std::make_unique<PlainLayout>(Model());
    control_->SetMeasurerProvider(std::make_shared<FixedMeasurerProvider>(plain_->Measurer()));
  }
  // Makes `view` the control's active view with its own formatter; not activated yet.
  void AttachView(std::unique_ptr<View> view) {
    DropView();
    view_ = std::move(view);
    document_formatter_ = std::make_unique<DocumentFormatter>(view_->FormattingController());
    engine_ = std::make_unique<DocumentFormatterLayoutEngine>(*document_formatter_,
                                                              view_->DocumentLayout());
    formatter_ = std::make_unique<BackgroundFormatter>(*engine_);
    control_->SetFormatter(formatter_.get());
    control_->SetActiveView(view_.get());
    control_->SetUiUpdater(&queue_);
    control_->SetRendering([this] { view_->BeginDocumentRendering(); },
                           [this] { view_->EndDocumentRendering(); });
  }
  // Stops the view's formatting and takes the view and its formatter away from the control.
  void DropView() {
    if (!view_) return;
    view_->StopFormatting();
    control_->SetRendering({}, {});
    formatter_.reset();
    control_->SetFormatter(nullptr);
    control_->SetActiveView(nullptr);
    engine_.reset();
    document_formatter_.reset();
    view_.reset();
  }

  DocumentModel& Model() const { return control_->GetDocumentModel(); }
  // A paint without the painting: the shown pages get their detail layout, the queued interface
  // work runs.
  void Render() {
    view_->BeginDocumentRendering();
    view_->EndDocumentRendering();
    queue_.RunPending();
  }
  // Laid out to the end, then rendered.
  void Settle() {
    formatter_->WaitForPrimaryLayoutComplete();
    Render();
  }

 protected:
  std::unique_ptr<Control> control_;
  std::unique_ptr<PlainLayout> plain_;
  std::unique_ptr<View> view_;
  std::unique_ptr<DocumentFormatter> document_formatter_;
  std::unique_ptr<DocumentFormatterLayoutEngine> engine_;
  std::unique_ptr<BackgroundFormatter> formatter_;
  QueueUiDispatcher queue_;
};

}  // namespace qw::testing
