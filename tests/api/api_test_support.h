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
#include "view/options/rich_edit_document_server.h"

namespace qw::testing {

class BareServer final : public IRichEditDocumentServer {
 public:
  explicit BareServer(DocumentModel& model) : model_(model) {}
  DocumentModel& GetDocumentModel() const override { return model_; }

 private:
  DocumentModel& model_;
};

// A document model, the server over it and the server's document object.
class ApiDocument {
 public:
  explicit ApiDocument(std::unique_ptr<DocumentModel> model = nullptr)
      : model_(model ? std::move(model) : Empty()), server_(*model_) {
    InitializeDocumentEngine();
    AddDocumentFormatServices(*model_);
    document_ = NativeDocument::Create(server_);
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
  BareServer& Server() { return server_; }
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
  BareServer server_;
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
