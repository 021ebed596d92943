// A print layout view over a real model, driven through the recording fake control and laid out
// by a background formatter whose worker runs only when a test starts it; a recording canvas
// shows what the view's painter draws.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../commands/core/fake_control.h"
#include "base/ui_dispatcher.h"
#include "formatter_support.h"
#include "layout/boxes/document_layout.h"
#include "layout/formatter/document_formatter.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "plain_controllers.h"
#include "platform/painting/recording_canvas.h"
#include "view/core/background_formatter.h"
#include "view/core/formatter_layout_engine.h"
#include "view/print_layout/print_layout_view.h"

namespace qw::testing {

inline std::u16string NumberedParagraphs(int32_t count) {
  std::u16string text;
  for (int32_t i = 0; i < count; ++i) {
    if (i > 0) text += u'\r';
    text += u"paragraph " + std::u16string(static_cast<size_t>(i % 7 + 1), u'x') + u" of text";
  }
  return text;
}

class PrintLayoutFixture : public ::testing::Test {
 protected:
  explicit PrintLayoutFixture(int32_t paragraphs = 40)
      : PrintLayoutFixture(NumberedParagraphs(paragraphs)) {}
  explicit PrintLayoutFixture(std::u16string_view text, const ViewTheme& theme = {})
      : theme_(theme) {
    std::unique_ptr<DocumentModel> model = MakeLayoutModel();
    SetStoryText(*model, text);
    UseModel(std::move(model));
  }
  PrintLayoutFixture(std::unique_ptr<DocumentModel> model, const ViewTheme& theme) : theme_(theme) {
    UseModel(std::move(model));
  }
  // A model read from a file or made otherwise, before the view is made.
  void UseModel(std::unique_ptr<DocumentModel> model) {
    control_ = std::make_unique<FakeControl>(std::move(model));
    plain_ = std::make_unique<PlainLayout>(Model());
    control_->SetMeasurerProvider(std::make_shared<FixedMeasurerProvider>(plain_->Measurer()));
  }
  ~PrintLayoutFixture() override { DropView(); }
  void DropView() {
    if (!view_) return;
    view_->StopFormatting();
    formatter_.reset();
    control_->SetFormatter(nullptr);
    engine_.reset();
    document_formatter_.reset();
    painter_.reset();
    background_.reset();
    view_.reset();
  }

  // Makes the view (after the test shaped the model) and its formatter.
  void MakeView() {
    view_ = RichEditView::Create<PrintLayoutView>(*control_);
    document_formatter_ = std::make_unique<DocumentFormatter>(view_->FormattingController());
    engine_ = std::make_unique<DocumentFormatterLayoutEngine>(*document_formatter_,
                                                              view_->DocumentLayout());
    formatter_ = std::make_unique<BackgroundFormatter>(*engine_);
    control_->SetFormatter(formatter_.get());
    control_->SetActiveView(view_.get());
    control_->SetUiUpdater(&queue_);
    control_->SetRendering([this] { view_->BeginDocumentRendering(); },
                           [this] { view_->EndDocumentRendering(); });
    painter_ = view_->CreatePainter(theme_);
    background_ = view_->CreateBackgroundPainter(theme_);
    painter_->SetBackgroundPainter(background_.get());
    painter_->SetBeforePagePaint(&before_page_paint_);
  }

  DocumentModel& Model() const { return control_->GetDocumentModel(); }
  PieceTable& Story() const { return *Model().MainPieceTable(); }
  // Activated at the size and laid out to the end, the pending interface work run.
  void ActivateAndLayOut(Rect bounds = {0, 0, 4000, 3000}) {
    if (!view_) MakeView();
    view_->CorrectZoomFactor();
    view_->Activate(bounds);
    formatter_->WaitForPrimaryLayoutComplete();
    Render();
  }
  void Render() {
    view_->BeginDocumentRendering();
    view_->EndDocumentRendering();
    queue_.RunPending();
  }
  void Select(int32_t start, int32_t end) {
    SimpleSelection& selection = Model().Selection();
    selection.SetStart(start);
    selection.SetEnd(end);
    view_->SelectionLayout().Invalidate();
  }
  // One paint of the view onto a fresh recording canvas.
  painting::RecordingCanvas& Paint() {
    canvas_ = std::make_unique<painting::RecordingCanvas>();
    view_->BeginDocumentRendering();
    painter_->Draw(*canvas_, nullptr);
    painter_->DrawDecorators(*canvas_);
    view_->EndDocumentRendering();
    return *canvas_;
  }
  PageCollection& Pages() const { return view_->DocumentLayout().Pages(); }

  ViewTheme theme_;
  std::unique_ptr<FakeControl> control_;
  std::unique_ptr<PlainLayout> plain_;
  std::unique_ptr<PrintLayoutView> view_;
  std::unique_ptr<DocumentFormatter> document_formatter_;
  std::unique_ptr<DocumentFormatterLayoutEngine> engine_;
  std::unique_ptr<BackgroundFormatter> formatter_;
  std::unique_ptr<RichEditViewPainter> painter_;
  std::unique_ptr<RichEditViewBackgroundPainter> background_;
  BeforePagePaintEvent before_page_paint_;
  QueueUiDispatcher queue_;
  std::unique_ptr<painting::RecordingCanvas> canvas_;
};

}  // namespace qw::testing
