// A control with an active view over a real model laid out into pages, for commands that read or
// change the view. The view is laid out on this thread (the background formatter's worker is not
// started); its rulers follow the views of the editor: both shown by default in print layout, the
// horizontal one only in draft, none in the simple view.
#pragma once

#include <memory>
#include <string>

#include "base/ui_dispatcher.h"
#include "fake_control.h"
#include "formatter_support.h"
#include "layout/formatter/document_formatter.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "plain_controllers.h"
#include "view/core/background_formatter.h"
#include "view/core/formatter_layout_engine.h"
#include "view/core/rich_edit_view.h"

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
  CommandTestView(IRichEditControl& control, RichEditViewType type)
      : PageBasedRichEditView(control), type_(type) {}
  std::unique_ptr<DocumentFormattingController> CreateDocumentFormattingController() override {
    return DocumentFormattingController::Create<PlainDocumentFormattingController>(
        DocumentLayout(), *DocumentModel().MainPieceTable());
  }

 private:
  RichEditViewType type_;
};

// The control's view of the given type over `text` (paragraphs split at '\r').
class ViewFixture {
 public:
  // `lay_out` false leaves the view activated with nothing laid out yet, as a freshly loaded
  // document is.
  explicit ViewFixture(std::u16string_view text = u"text",
                       RichEditViewType type = RichEditViewType::PrintLayout, bool lay_out = true)
      : lay_out_(lay_out) {
    std::unique_ptr<DocumentModel> model = MakeLayoutModel();
    SetStoryText(*model, text);
    control_ = std::make_unique<FakeControl>(std::move(model));
    plain_ = std::make_unique<PlainLayout>(Model());
    control_->SetMeasurerProvider(std::make_shared<FixedMeasurerProvider>(plain_->Measurer()));
    SetViewType(type);
  }
  ~ViewFixture() { DropView(); }
  ViewFixture(const ViewFixture&) = delete;
  ViewFixture& operator=(const ViewFixture&) = delete;

  // Replaces the active view by a new one of that type, activated and laid out.
  void SetViewType(RichEditViewType type) {
    DropView();
    control_->SetActiveViewType(type);
    view_ = RichEditView::Create<CommandTestView>(*control_, type);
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
    view_->Activate({0, 0, 800, 600});
    if (!lay_out_) return;
    formatter_->WaitForPrimaryLayoutComplete();
    Render();
  }
  // A paint without the painting: the shown pages get their detail layout.
  void Render() {
    view_->BeginDocumentRendering();
    view_->EndDocumentRendering();
    queue_.RunPending();
  }

  FakeControl& Control() { return *control_; }
  DocumentModel& Model() const { return control_->GetDocumentModel(); }
  PieceTable& Story() const { return *Model().MainPieceTable(); }
  CommandTestView& View() { return *view_; }
  QueueUiDispatcher& Queue() { return queue_; }

 private:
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

  bool lay_out_ = true;
  std::unique_ptr<FakeControl> control_;
  std::unique_ptr<PlainLayout> plain_;
  std::unique_ptr<CommandTestView> view_;
  std::unique_ptr<DocumentFormatter> document_formatter_;
  std::unique_ptr<DocumentFormatterLayoutEngine> engine_;
  std::unique_ptr<BackgroundFormatter> formatter_;
  QueueUiDispatcher queue_;
};

}  // namespace qw::testing
