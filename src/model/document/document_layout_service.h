// The layout kept for a document outside any view (for page numbers and printing), as the
// layout layer supplies it through the document's services.
#pragma once

#include <cstdint>

namespace qw {

class DocumentModel;
class PieceTable;

class IDocumentLayoutService {
 public:
  virtual ~IDocumentLayoutService() = default;
  // A layout service for another model (a copy of this one), and its removal.
  virtual void CreateService(DocumentModel& document_model) = 0;
  virtual void RemoveService(DocumentModel& document_model) = 0;
  // Forgets the layout; the next question lays the document out again.
  virtual void ResetLayout() = 0;
  // The 1-based ordinal of the page that shows the story's position; -1 when the layout does not
  // place it on a page.
  virtual int32_t GetPageOrdinal(const PieceTable& piece_table, int32_t log_position) = 0;
};

}  // namespace qw
