// A view without sheets (draft or simple) over a real layout: driven through the fake control
// with rulers of the test's thickness and window scroll bars, laid out by a background formatter
// whose worker runs only while a test waits for it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "../../commands/core/fake_control.h"
#include "../core/fake_scroll_bar.h"
#include "base/ui_dispatcher.h"
#include "formatter_support.h"
#include "layout/boxes/document_layout.h"
#include "layout/formatter/document_formatter.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "plain_controllers.h"
#include "view/core/background_formatter.h"
#include "view/core/formatter_layout_engine.h"

namespace qw::testing {

class RulerControl final : public FakeControl {
 public:
  using FakeControl::FakeControl;
  int32_t VerticalRulerWidth() const override { return vertical; }
  int32_t HorizontalRulerHeight() const override { return horizontal; }
  int32_t vertical = 0;
  int32_t horizontal = 0;
};

template <class View>
class NonPrintViewFixture : public ::testing::Test {
 protected:
  NonPrintViewFixture() { UseModel(MakeLayoutModel()); }
  ~NonPrintViewFixture() override { DropView(); }
  // Before the view is made.
  void UseModel(std::unique_ptr<DocumentModel> model) {
    DropView();
    control_ = std::make_unique<RulerControl>(std::move(model));
    plain_ = std::make_unique<PlainLayout>(Model());
    control_->SetMeasurerProvider(std::make_shared<FixedMeasurerProvider>(plain_->Measurer()));
  }
  void DropView() {
    if (!view_) return;
    view_->StopFormatting();
    formatter_.reset();
    control_->SetFormatter(nullptr);
    engine_.reset();
    document_formatter_.reset();
    view_.reset();
  }
  DocumentModel& Model() const { return control_->GetDocumentModel(); }
  // The view made, activated at the bounds and laid out.
  void LayOut(Rect bounds = {0, 0, 4000, 3000}) {
    view_ = RichEditView::Create<View>(*control_);
    document_formatter_ = std::make_unique<DocumentFormatter>(view_->FormattingController());
    engine_ = std::make_unique<DocumentFormatterLayoutEngine>(*document_formatter_,
                                                              view_->DocumentLayout());
    formatter_ = std::make_unique<BackgroundFormatter>(*engine_);
    control_->SetFormatter(formatter_.get());
    control_->SetActiveView(view_.get());
    control_->SetUiUpdater(&queue_);
    control_->SetRendering([this] { view_->BeginDocumentRendering(); },
                           [this] { view_->EndDocumentRendering(); });
    view_->CorrectZoomFactor();
    view_->Activate(bounds);
    Settle();
  }
  // Laid out to the end, the pages placed and the queued interface work run.
  void Settle() {
    formatter_->WaitForPrimaryLayoutComplete();
    view_->BeginDocumentRendering();
    view_->EndDocumentRendering();
    queue_.RunPending();
  }
  Page& FirstPage() const { return *view_->DocumentLayout().Pages().GetItem(0); }
  int32_t LU(int32_t twips) const {
    return Model().ToDocumentLayoutUnitConverter().ToLayoutUnits(twips);
  }

  FakeScrollbar vertical_bar_;
  FakeScrollbar horizontal_bar_;
  std::unique_ptr<RulerControl> control_;
  std::unique_ptr<PlainLayout> plain_;
  std::unique_ptr<View> view_;
  std::unique_ptr<DocumentFormatter> document_formatter_;
  std::unique_ptr<DocumentFormatterLayoutEngine> engine_;
  std::unique_ptr<BackgroundFormatter> formatter_;
  QueueUiDispatcher queue_;
};

}  // namespace qw::testing
