// The view tests' fixture: a control with one active print-layout view over a real layout of a
// real model, its layout driven by a background formatter whose worker runs only when a test starts
// it (the waits lay out on the calling thread), and the interface-thread queue the test pumps.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../commands/core/view_harness.h"
#include "fake_scroll_bar.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/floating_object_boxes.h"
#include "model/core/custom_document_model.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/paragraph_box_collection.h"
#include "model/story/selection.h"
#include "model/story/text_runs.h"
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
class ViewTest : public ::testing::Test, protected ViewHarness<TestView> {
 protected:
  explicit ViewTest(int32_t paragraphs = 120) : ViewTest(Paragraphs(paragraphs)) {}
  explicit ViewTest(std::u16string_view text) {
    std::unique_ptr<DocumentModel> model = MakeLayoutModel();
    SetStoryText(*model, text);
    UseModel(std::move(model));
    control_->SetScrollBars(&vertical_bar_, &horizontal_bar_);
    AttachView(RichEditView::Create<TestView>(*control_, RichEditViewType::PrintLayout));
  }
  // The view goes while the scroll bars it drives are still there.
  ~ViewTest() override { DropView(); }

  // Activated at 800 x 600 and laid out to the end, the pending interface work run.
  void ActivateAndLayOut() {
    view_->CorrectZoomFactor();
    view_->Activate({0, 0, 800, 600});
    Settle();
  }
  PageCollection& Pages() const { return view_->DocumentLayout().Pages(); }

  // The control's window scroll bars; they outlive the view that drives them.
  FakeScrollbar vertical_bar_;
  FakeScrollbar horizontal_bar_;
};

}  // namespace qw::testing
