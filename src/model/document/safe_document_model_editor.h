// Structural edits of the document that keep the undo history whole: each runs inside one update
// and one history transaction, and checks what it is given before anything changes.
#pragma once

#include <cstdint>

namespace qw {

class DocumentModel;
class UnsafeDocumentModelEditor;

class SafeDocumentModelEditor {
 public:
  explicit SafeDocumentModelEditor(DocumentModel& document_model)
      : document_model_(&document_model) {}

  // Ends the paragraph at `log_position` with a section mark in the main story, and with it the
  // section that holds the paragraph, as one undo step. A position outside that paragraph raises
  // the "logPosition" error with nothing changed.
  void InsertSectionCore(int32_t paragraph_index, int32_t log_position, bool force_visible = false);
  UnsafeDocumentModelEditor& GetUnsafeEditor() const;

 private:
  DocumentModel* document_model_;  // not owned: the model owns this editor
};

}  // namespace qw
