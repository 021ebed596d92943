// What the document API tests share: a document model with the format layer's services behind a
// bare document server, the document object over it, and API ranges read as plain spans.
#pragma once

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "api/native_document.h"
#include "formats/core/document_content.h"
#include "formats/startup/document_engine_startup.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"

namespace qw::testing {

// A document model and the document object over it, without a control.
class ApiDocument {
 public:
  explicit ApiDocument(std::unique_ptr<DocumentModel> model = nullptr)
      : model_(model ? std::move(model) : Empty()) {
    InitializeDocumentEngine();
    AddDocumentFormatServices(*model_);
    document_ = NativeDocument::Create(*model_);
  }
  // With the text in the main story.
  explicit ApiDocument(std::u16string_view text) : ApiDocument() {
    model_->MainPieceTable()->InsertPlainText(0, text);
    model_->History().Clear();
  }
  ~ApiDocument() { document_->Finalize(); }
  ApiDocument(const ApiDocument&) = delete;
  ApiDocument& operator=(const ApiDocument&) = delete;

  IRichEditDocument& Api() const { return *document_; }
  NativeDocument& Native() const { return *document_; }
  DocumentModel& Model() const { return *model_; }
  PieceTable& Story() const { return *model_->MainPieceTable(); }
  // The main story's text without its final mark, each paragraph mark read as one CR.
  std::u16string Text() const {
    std::u16string text = Story().GetPlainText(0, Story().DocumentEndLogPosition());
    for (size_t at = text.find(u"\r\n"); at != std::u16string::npos; at = text.find(u"\r\n", at))
      text.erase(at + 1, 1);
    return text;
  }

 private:
  static std::unique_ptr<DocumentModel> Empty() { return DocumentModel::Create(); }

  std::unique_ptr<DocumentModel> model_;
  std::shared_ptr<NativeDocument> document_;
};

// An API range as its start and length (from the normalized start).
struct Span {
  int32_t start = 0;
  int32_t length = 0;
  friend bool operator==(const Span&, const Span&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Span& span) {
    return out << "{" << span.start << ", " << span.length << "}";
  }
};

inline Span SpanOf(const DocumentRangePtr& range) {
  if (!range) return {-1, -1};
  return {std::min(range->Start()->ToInt(), range->End()->ToInt()), range->Length()};
}

}  // namespace qw::testing
