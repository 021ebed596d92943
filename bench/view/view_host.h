// A view on a document for the measuring tools: the editing control's stand-in with a print
// layout, draft or simple view, its background formatter and its painters, the pages placed for a
// window of the given size in layout units.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "../../tests/commands/core/view_harness.h"
#include "layout/boxes/document_layout.h"
#include "model/document/document_model.h"
#include "view/draft/draft_view.h"
#include "view/print_layout/print_layout_view.h"
#include "view/simple/simple_view.h"

namespace qw::bench {

class ViewHost : private testing::ViewHarness<RichEditView> {
 public:
  ViewHost(std::unique_ptr<DocumentModel> model, const std::string& view_kind) {
    if (view_kind != "print" && view_kind != "draft" && view_kind != "simple")
      throw std::runtime_error("the " + view_kind + " view is not available");
    UseModel(std::move(model));
    IPaintedView* painted = nullptr;
    if (view_kind == "draft") {
      painted = Attach(RichEditView::Create<DraftView>(*control_));
    } else if (view_kind == "simple") {
      painted = Attach(RichEditView::Create<SimpleView>(*control_));
    } else {
      painted = Attach(RichEditView::Create<PrintLayoutView>(*control_));
    }
    painter_ = painted->CreatePainter(theme_);
    background_ = painted->CreateBackgroundPainter(theme_);
    painter_->SetBackgroundPainter(background_.get());
  }
  // The painters go before the view they paint.
  ~ViewHost() {
    painter_.reset();
    background_.reset();
    DropView();
  }

  using ViewHarness::Model;
  using ViewHarness::Render;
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

 private:
  template <class View>
  IPaintedView* Attach(std::unique_ptr<View> view) {
    IPaintedView* painted = view.get();
    AttachView(std::move(view));
    return painted;
  }

  ViewTheme theme_;
  std::unique_ptr<RichEditViewPainter> painter_;
  std::unique_ptr<RichEditViewBackgroundPainter> background_;
};

}  // namespace qw::bench
