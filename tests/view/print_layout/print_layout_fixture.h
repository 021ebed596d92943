// A print layout view over a real model, driven through the recording fake control and laid out
// by a background formatter whose worker runs only when a test starts it; a recording canvas
// shows what the view's painter draws.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../commands/core/view_harness.h"
#include "layout/boxes/document_layout.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "platform/painting/recording_canvas.h"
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

class PrintLayoutFixture : public ::testing::Test, protected ViewHarness<PrintLayoutView> {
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
  ~PrintLayoutFixture() override { DropView(); }
  // The painters go with the view they paint.
  void DropView() {
    painter_.reset();
    background_.reset();
    ViewHarness::DropView();
  }

  // Makes the view (after the test shaped the model), its formatter and its painters.
  void MakeView() {
    AttachView(RichEditView::Create<PrintLayoutView>(*control_));
    painter_ = view_->CreatePainter(theme_);
    background_ = view_->CreateBackgroundPainter(theme_);
    painter_->SetBackgroundPainter(background_.get());
    painter_->SetBeforePagePaint(&before_page_paint_);
  }

  PieceTable& Story() const { return *Model().MainPieceTable(); }
  // Activated at the size and laid out to the end, the pending interface work run.
  void ActivateAndLayOut(Rect bounds = {0, 0, 4000, 3000}) {
    if (!view_) MakeView();
    view_->CorrectZoomFactor();
    view_->Activate(bounds);
    Settle();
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
  std::unique_ptr<RichEditViewPainter> painter_;
  std::unique_ptr<RichEditViewBackgroundPainter> background_;
  BeforePagePaintEvent before_page_paint_;
  std::unique_ptr<painting::RecordingCanvas> canvas_;
};

}  // namespace qw::testing
