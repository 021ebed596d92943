// The complete, printable layout of a server's document, made on demand for the fields that need
// page numbers (PAGE, PAGEREF, TOC) and kept until an update changes what the layout shows.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/multicast_event.h"
#include "layout/boxes/box_lists.h"
#include "model/document/document_layout_service.h"

namespace qw {

class BoxMeasurer;
class DocumentLayout;
class DocumentModel;
class InnerRichEditDocumentServer;
class PageCollection;

// The page of `pages` that holds the story's position, or where it would stand among them.
BinarySearchResult FindPageOfPosition(PageCollection& pages, PieceTable& piece_table,
                                      int32_t log_position);

class DocumentServerLayoutService final : public IDocumentLayoutService {
 public:
  explicit DocumentServerLayoutService(InnerRichEditDocumentServer& server);
  ~DocumentServerLayoutService() override;
  DocumentServerLayoutService(const DocumentServerLayoutService&) = delete;
  DocumentServerLayoutService& operator=(const DocumentServerLayoutService&) = delete;

  // The kept layout, or a new one of the whole document; null once detached. While the server
  // lays the document out in the background too (an editing control), its worker waits meanwhile.
  DocumentLayout* CalculateDocumentLayout();
  bool HasLayout() const { return cached_layout_ != nullptr; }

  // A server of its own for another model (a copy being laid out for a field), which registers
  // a layout service there; RemoveService takes that one away and frees the server.
  void CreateService(DocumentModel& document_model) override;
  void RemoveService(DocumentModel& document_model) override;
  void ResetLayout() override;
  // The page number shown on the page that holds a main-story position; -1 elsewhere.
  int32_t GetPageOrdinal(const PieceTable& piece_table, int32_t log_position) override;

  // The server goes: the service answers nothing from now on (a field may still hold it).
  void Detach();

 private:
  InnerRichEditDocumentServer* server_;  // not owned; null once detached
  std::optional<EventToken> before_end_update_token_;
  std::unique_ptr<BoxMeasurer> measurer_;
  // Measures with measurer_: declared after it, so freed first.
  std::unique_ptr<DocumentLayout> cached_layout_;
  std::vector<std::unique_ptr<InnerRichEditDocumentServer>> helper_servers_;
};

}  // namespace qw
