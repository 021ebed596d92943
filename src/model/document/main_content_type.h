// The main story of the full model.
#pragma once

#include <cstdint>

#include "model/story/simple_document_model.h"

namespace qw {

class DocumentModel;

// The main story of the full model.
class MainContentType : public SimpleMainContentType {
 public:
  explicit MainContentType(qw::DocumentModel& document_model);
  void FixLastParagraphOfLastSection(int32_t original_paragraph_count) override;
  // The layout's page count of the main story: what page-count fields show.
  void SetPageCount(int32_t page_count) override;

 private:
  qw::DocumentModel* document_model_;  // not owned; the base keeps the same model
};

}  // namespace qw
