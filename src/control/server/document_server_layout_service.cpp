/*
 * Lays the whole document out with a printer when a page number is first asked for, keeps the
 * result, and drops it when a document update ends with a primary or secondary layout reset. Page
 * lookups run a binary search over the kept pages. For another model the service makes a helper
 * server, which it owns until RemoveService is called for that model or the service itself is
 * destroyed. Once detached it answers null or -1.
 */
#include "control/server/document_server_layout_service.h"

#include <algorithm>
#include <utility>

#include "base/finally.h"
#include "control/server/inner_rich_edit_document_server.h"
#include "layout/boxes/box_measurer.h"
#include "layout/boxes/document_layout.h"
#include "model/document/document_events.h"
#include "model/document/document_model.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "printing/link/document_printer.h"
#include "view/core/background_formatter.h"

namespace qw {

// The callback answers 1 for a page that starts after the position, -1 for one that ends before
// it, and 0 for the page that holds it, both ends included. With pages 0-99 and 100-199, position
// 100 gives -1 on the first page and 0 on the second.
BinarySearchResult FindPageOfPosition(PageCollection& pages, PieceTable& piece_table,
                                      int32_t log_position) {
  return BinarySearchIndex(pages.Count(), [&](int32_t index) {
    Page& page = *pages.GetItem(index);
    if (log_position < page.GetFirstPosition(piece_table).LogPosition()) return 1;
    return log_position <= page.GetLastPosition(piece_table).LogPosition() ? 0 : -1;
  });
}

DocumentServerLayoutService::DocumentServerLayoutService(InnerRichEditDocumentServer& server)
    : server_(&server) {
  before_end_update_token_ = server.GetDocumentModel().Events().BeforeEndDocumentUpdate().Add(
      [this](DocumentModel*, const DocumentUpdateCompleteEventArgs& args) {
        const auto* changes =
            static_cast<const DocumentModelDeferredChanges*>(args.DeferredChanges());
        // An update that deferred nothing leaves the kept layout valid.
        if (changes == nullptr) return;
        using A = DocumentModelChangeAction;
        const DocumentModelChangeActions actions = changes->ChangeActions();
        if (actions.Contains(A::ResetPrimaryLayout) || actions.Contains(A::ResetAllPrimaryLayout) ||
            actions.Contains(A::ResetSecondaryLayout))
          ResetLayout();
      });
}

DocumentServerLayoutService::~DocumentServerLayoutService() {
  Detach();
  // A helper server's model may still hold the helper's own layout service.
  while (!helper_servers_.empty()) RemoveService(helper_servers_.back()->GetDocumentModel());
}

// Needs a live server on the first call, because the handler is removed through the server's
// model. A repeated call finds no token and no server and changes nothing.
void DocumentServerLayoutService::Detach() {
  if (server_ != nullptr && before_end_update_token_)
    server_->GetDocumentModel().Events().BeforeEndDocumentUpdate().Remove(
        *before_end_update_token_);
  before_end_update_token_.reset();
  server_ = nullptr;
  cached_layout_.reset();
}

DocumentLayout* DocumentServerLayoutService::CalculateDocumentLayout() {
  if (server_ == nullptr) return nullptr;
  if (cached_layout_) return cached_layout_.get();
  DocumentModel& model = server_->GetDocumentModel();
  // The paragraphs keep the boxes of the last layout that measured them: the printer measures
  // its own, and the view measures again after it.
  auto reset_paragraphs = [&model] {
    for (CustomPieceTable* story : model.GetPieceTables(true)) story->ResetParagraphs();
  };
  BackgroundFormatter* formatter = server_->ModelLayoutFormatter();
  if (formatter != nullptr) formatter->BeginDocumentUpdate();
  // Runs also when formatting throws. The boxes measured by the printer are dropped before the
  // worker goes on, so it does not pick them up.
  Finally done([&] {
    reset_paragraphs();
    if (formatter != nullptr) formatter->EndDocumentUpdate();
  });
  reset_paragraphs();
  BrickDocumentPrinter printer(model);
  printer.Format();
  std::unique_ptr<BoxMeasurer> measurer = printer.ReleaseMeasurer();
  cached_layout_ = printer.ReleaseDocumentLayout();
  // The layout still measures with this object, so it must outlive the printer.
  if (measurer) measurer_ = std::move(measurer);
  return cached_layout_.get();
}

void DocumentServerLayoutService::CreateService(DocumentModel& document_model) {
  if (server_ == nullptr) return;
  auto helper = std::make_unique<InnerRichEditDocumentServer>(server_->Owner(), document_model);
  helper->BeginInitialize();
  helper->EndInitialize();
  // Kept after initialization has succeeded; if that throws, the helper is freed here.
  helper_servers_.push_back(std::move(helper));
}

void DocumentServerLayoutService::RemoveService(DocumentModel& document_model) {
  ServiceManager* services = document_model.Services();
  std::shared_ptr<IDocumentLayoutService> registered =
      services != nullptr ? services->GetService<IDocumentLayoutService>() : nullptr;
  auto* service = dynamic_cast<DocumentServerLayoutService*>(registered.get());
  if (service != nullptr) {
    // Detach reaches the helper's model through the helper, so it comes before the erase below. A
    // service of another class stays registered.
    service->Detach();
    services->RemoveService<IDocumentLayoutService>();
  }
  auto it = std::find_if(helper_servers_.begin(), helper_servers_.end(), [&](const auto& helper) {
    return &helper->GetDocumentModel() == &document_model;
  });
  if (it != helper_servers_.end()) helper_servers_.erase(it);
}

void DocumentServerLayoutService::ResetLayout() { cached_layout_.reset(); }

int32_t DocumentServerLayoutService::GetPageOrdinal(const PieceTable& piece_table,
                                                    int32_t log_position) {
  if (server_ == nullptr) return -1;
  PieceTable* main = server_->GetDocumentModel().MainPieceTable();
  // Tested before the layout is made, so a question about another story costs no layout.
  if (&piece_table != main) return -1;
  DocumentLayout* layout = CalculateDocumentLayout();
  if (layout == nullptr) return -1;
  PageCollection& pages = layout->Pages();
  const BinarySearchResult found = FindPageOfPosition(pages, *main, log_position);
  if (!found.found) return -1;
  return pages.GetItem(found.index)->PageOrdinal();
}

}  // namespace qw
