// The view tests' fixture: a control with one active print-layout view over a real layout of a
// real model, its layout driven by a background formatter whose worker runs only when a test starts
// it (the waits lay out on the calling thread), and the interface-thread queue the test pumps.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../commands/core/fake_control.h"
#include "base/ui_dispatcher.h"
#include "fake_scroll_bar.h"
#include "formatter_support.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/formatter/document_formatter.h"
#include "model/core/custom_document_model.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/paragraph_box_collection.h"
#include "model/story/selection.h"
#include "model/story/text_runs.h"
#include "plain_controllers.h"
#include "view/core/background_formatter.h"
#include "view/core/formatter_layout_engine.h"
#include "view/core/rich_edit_view.h"

namespace qw::testing {

class TestView : public PageBasedRichEditView {
 public:
  RichEditViewType Type() const override { return type_; }
  bool ShowHorizontalRulerByDefault() const override { return true; }
  bool ShowVerticalRulerByDefault() const override { return true; }
  bool MatchHorizontalTableIndentsToTextEdge() const override { return false; }
  // How often the view asked for its scroll bars to be updated.
  int vertical_updates = 0;
  int horizontal_updates = 0;
  void UpdateVerticalScrollBar() override {
    ++vertical_updates;
    PageBasedRichEditView::UpdateVerticalScrollBar();
  }
  void UpdateHorizontalScrollBar() override {
    ++horizontal_updates;
    PageBasedRichEditView::UpdateHorizontalScrollBar();
  }

 protected:
  friend class RichEditView;
  TestView(IRichEditControl& control, RichEditViewType type)
      : PageBasedRichEditView(control), type_(type) {}
  std::unique_ptr<DocumentFormattingController> CreateDocumentFormattingController() override {
    return DocumentFormattingController::Create<PlainDocumentFormattingController>(
        DocumentLayout(), *DocumentModel().MainPieceTable());
  }

 private:
  RichEditViewType type_;
};

inline std::u16string Paragraphs(int32_t count) {
  std::u16string text;
  for (int32_t i = 0; i < count; ++i) {
    if (i > 0) text += u'\r';
    text += u"paragraph " + std::u16string(static_cast<size_t>(i % 7 + 1), u'x') + u" of text";
  }
  return text;
}

// A control with one active view over `paragraphs` paragraphs, its layout driven by a background
// formatter whose worker runs only when a test starts it (the waits lay out on this thread).
class ViewTest : public ::testing::Test {
 protected:
  explicit ViewTest(int32_t paragraphs = 120) : ViewTest(Paragraphs(paragraphs)) {}
  explicit ViewTest(std::u16string_view text) {
    std::unique_ptr<DocumentModel> model = MakeLayoutModel();
    SetStoryText(*model, text);
    control_ = std::make_unique<testing::FakeControl>(std::move(model));
    control_->SetScrollBars(&vertical_bar_, &horizontal_bar_);
    // Registers the box caches and the font cache the view's layout measures with.
    plain_ = std::make_unique<PlainLayout>(Model());
    control_->SetMeasurerProvider(std::make_shared<FixedMeasurerProvider>(plain_->Measurer()));
    view_ = RichEditView::Create<TestView>(*control_, RichEditViewType::PrintLayout);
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
  ~ViewTest() override {
    view_->StopFormatting();
    formatter_.reset();
    control_->SetFormatter(nullptr);
    engine_.reset();
    document_formatter_.reset();
    view_.reset();
  }

  DocumentModel& Model() const { return control_->GetDocumentModel(); }
  // Activated at 800 x 600 and laid out to the end, the pending interface work run.
  void ActivateAndLayOut() {
    view_->CorrectZoomFactor();
    view_->Activate({0, 0, 800, 600});
    formatter_->WaitForPrimaryLayoutComplete();
    Render();
  }
  void Render() {
    view_->BeginDocumentRendering();
    view_->EndDocumentRendering();
    queue_.RunPending();
  }
  PageCollection& Pages() const { return view_->DocumentLayout().Pages(); }

  // The control's window scroll bars; they outlive the view that drives them.
  FakeScrollbar vertical_bar_;
  FakeScrollbar horizontal_bar_;
  std::unique_ptr<testing::FakeControl> control_;
  std::unique_ptr<PlainLayout> plain_;
  std::unique_ptr<TestView> view_;
  std::unique_ptr<DocumentFormatter> document_formatter_;
  std::unique_ptr<DocumentFormatterLayoutEngine> engine_;
  std::unique_ptr<BackgroundFormatter> formatter_;
  QueueUiDispatcher queue_;
};

}  // namespace qw::testing
