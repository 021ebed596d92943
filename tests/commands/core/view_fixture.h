// A control with an active view over a real model laid out into pages, for commands that read or
// change the view. The view is laid out on this thread (the background formatter's worker is not
// started); its rulers follow the views of the editor: both shown by default in print layout, the
// horizontal one only in draft, none in the simple view.
#pragma once

#include <memory>
#include <string>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "view/core/print_layout.h"
#include "view/core/rich_edit_view.h"
#include "view_harness.h"

namespace qw::testing {

class CommandTestView final : public PageBasedRichEditView {
 public:
  RichEditViewType Type() const override { return type_; }
  bool ShowHorizontalRulerByDefault() const override { return type_ != RichEditViewType::Simple; }
  bool ShowVerticalRulerByDefault() const override {
    return type_ == RichEditViewType::PrintLayout;
  }
  bool MatchHorizontalTableIndentsToTextEdge() const override { return false; }

 protected:
  friend class qw::RichEditView;
  CommandTestView(IRichEditControl& control, RichEditViewType type, bool headers = false)
      : PageBasedRichEditView(control), type_(type), headers_(headers) {}
  std::unique_ptr<DocumentFormattingController> CreateDocumentFormattingController() override {
    if (headers_) {
      return DocumentFormattingController::Create<PrintLayoutViewDocumentFormattingController>(
          DocumentLayout(), *DocumentModel().MainPieceTable());
    }
    return DocumentFormattingController::Create<PlainDocumentFormattingController>(
        DocumentLayout(), *DocumentModel().MainPieceTable());
  }

 private:
  RichEditViewType type_;
  // Pages lay out their headers and footers as the print layout view does.
  bool headers_;
};

// The control's view of the given type over `text` (paragraphs split at '\r').
class ViewFixture : private ViewHarness<CommandTestView> {
 public:
  // `lay_out` false leaves the view activated with nothing laid out yet, as a freshly loaded
  // document is.
  // `headers` lays out the pages' headers and footers as the print layout view does.
  explicit ViewFixture(std::u16string_view text = u"text",
                       RichEditViewType type = RichEditViewType::PrintLayout, bool lay_out = true,
                       bool headers = false)
      : lay_out_(lay_out), headers_(headers) {
    std::unique_ptr<DocumentModel> model = MakeLayoutModel();
    SetStoryText(*model, text);
    UseModel(std::move(model));
    SetViewType(type);
  }

  // Replaces the active view by a new one of that type, activated and laid out.
  void SetViewType(RichEditViewType type) {
    DropView();
    control_->SetActiveViewType(type);
    AttachView(RichEditView::Create<CommandTestView>(*control_, type, headers_));
    view_->CorrectZoomFactor();
    view_->Activate({0, 0, 800, 600});
    if (lay_out_) Settle();
  }
  using ViewHarness::Model;
  using ViewHarness::Render;

  FakeControl& Control() { return *control_; }
  PieceTable& Story() const { return *Model().MainPieceTable(); }
  CommandTestView& View() { return *view_; }
  QueueUiDispatcher& Queue() { return queue_; }

 private:
  bool lay_out_ = true;
  bool headers_ = false;
};

}  // namespace qw::testing
