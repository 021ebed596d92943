// When the document's syntax highlighting runs. A command made of several commands suspends it
// while its parts run and forces one pass at the end; the pass itself runs with the update's
// end. Suspending nests: each Suspend needs its Resume, and resuming stops at zero.
//
// One object per document model, made with it; the count survives a clear.
#pragma once

#include <cstdint>

namespace qw {

class DocumentModel;

class DocumentSyntaxHighlight final {
 public:
  explicit DocumentSyntaxHighlight(DocumentModel& document_model)
      : document_model_(document_model) {}
  DocumentSyntaxHighlight(const DocumentSyntaxHighlight&) = delete;
  DocumentSyntaxHighlight& operator=(const DocumentSyntaxHighlight&) = delete;

  void Suspend() { ++suspend_count_; }
  void Resume() {
    if (suspend_count_ > 0) --suspend_count_;
  }
  bool Suspended() const { return suspend_count_ > 0; }
  // Asks for a pass at the end of the current update, without a content change of its own.
  void Force();
  // This document has no highlighter: raises the not-implemented error.
  void Perform();

 private:
  DocumentModel& document_model_;
  int32_t suspend_count_ = 0;
};

}  // namespace qw
