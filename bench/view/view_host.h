// A view on a document for the measuring tools: the editing control's stand-in with a print
// layout, draft or simple view, its background formatter and its painters, the pages placed for a
// window of the given size in layout units.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "../../tests/commands/core/fake_control.h"
#include "base/ui_dispatcher.h"
#include "layout/boxes/document_layout.h"
#include "layout/formatter/document_formatter.h"
#include "model/document/document_model.h"
#include "plain_controllers.h"
#include "view/core/background_formatter.h"
#include "view/core/formatter_layout_engine.h"
#include "view/draft/draft_view.h"
#include "view/print_layout/print_layout_view.h"
#include "view/simple/simple_view.h"

namespace qw::bench {

class ViewHost {
 public:
  ViewHost(std::unique_ptr<DocumentModel> model, const std::string& view_kind) {
    if (view_kind != "print" && view_kind != "draft" && view_kind != "simple")
      throw std::runtime_error("the " + view_kind + " view is not available");
    control_ = std::make_unique<testing::FakeControl>(std::move(model));
    plain_ = std::make_unique<PlainLayout>(Model());
    control_->SetMeasurerProvider(std::make_shared<FixedMeasurerProvider>(plain_->Measurer()));
    IPaintedView* painted = nullptr;
    if (view_kind == "draft") {
      auto view = RichEditView::Create<DraftView>(*control_);
      painted = view.get();
      view_ = std::move(view);
    } else if (view_kind == "simple") {
      auto view = RichEditView::Create<SimpleView>(*control_);
      painted = view.get();
      view_ = std::move(view);
    } else {
      auto view = RichEditView::Create<PrintLayoutView>(*control_);
      painted = view.get();
      view_ = std::move(view);
    }
    document_formatter_ = std::make_unique<DocumentFormatter>(view_->FormattingController());
    engine_ = std::make_unique<DocumentFormatterLayoutEngine>(*document_formatter_,
                                                              view_->DocumentLayout());
    formatter_ = std::make_unique<BackgroundFormatter>(*engine_);
    control_->SetFormatter(formatter_.get());
    control_->SetActiveView(view_.get());
    control_->SetUiUpdater(&queue_);
    control_->SetRendering([this] { view_->BeginDocumentRendering(); },
                           [this] { view_->EndDocumentRendering(); });
    painter_ = painted->CreatePainter(theme_);
    background_ = painted->CreateBackgroundPainter(theme_);
    painter_->SetBackgroundPainter(background_.get());
  }
  ~ViewHost() {
    view_->StopFormatting();
    formatter_.reset();
    control_->SetFormatter(nullptr);
    engine_.reset();
    document_formatter_.reset();
    painter_.reset();
    background_.reset();
    view_.reset();
  }
  ViewHost(const ViewHost&) = delete;
  ViewHost& operator=(const ViewHost&) = delete;

  DocumentModel& Model() const { return control_->GetDocumentModel(); }
  RichEditView& View() const { return *view_; }
  BackgroundFormatter& Formatter() const { return *formatter_; }
  RichEditViewPainter& Painter() const { return *painter_; }
  RichEditViewBackgroundPainter& Background() const { return *background_; }
  // Activated at the bounds (layout units of the screen) and zoom, the work queued run.
  void Activate(const Rect& bounds, float zoom) {
    view_->CorrectZoomFactor();
    view_->SetZoomFactor(zoom);
    view_->Activate(bounds);
    Render();
  }
  void Render() {
    view_->BeginDocumentRendering();
    view_->EndDocumentRendering();
    queue_.RunPending();
  }

 private:
  ViewTheme theme_;
  std::unique_ptr<testing::FakeControl> control_;
  std::unique_ptr<PlainLayout> plain_;
  std::unique_ptr<RichEditView> view_;
  std::unique_ptr<DocumentFormatter> document_formatter_;
  std::unique_ptr<DocumentFormatterLayoutEngine> engine_;
  std::unique_ptr<BackgroundFormatter> formatter_;
  std::unique_ptr<RichEditViewPainter> painter_;
  std::unique_ptr<RichEditViewBackgroundPainter> background_;
  QueueUiDispatcher queue_;
};

}  // namespace qw::bench
