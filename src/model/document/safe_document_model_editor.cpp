/*
 * Inserts a section mark into the main story as an undoable change, once the paragraph is known to
 * exist and the position to lie within it.
 */
#include "model/document/safe_document_model_editor.h"

#include "base/exception.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/simple_paragraph.h"

namespace qw {

void SafeDocumentModelEditor::InsertSectionCore(int32_t paragraph_index, int32_t log_position,
                                                bool force_visible) {
  PieceTable& main = *document_model_->MainPieceTable();
  // The insertion itself trusts its arguments: a paragraph or position it was not meant for
  // would split the wrong runs.
  if (paragraph_index < 0 || paragraph_index >= main.Paragraphs().Count())
    ThrowArgumentExceptionForIntegerValue(u"paragraphIndex", paragraph_index);
  const Paragraph& paragraph = *main.Paragraphs()[paragraph_index];
  // Both ends are allowed: a paragraph from 10 to 14 accepts 10 and 14 and refuses 9 and 15.
  if (log_position < paragraph.LogPosition() || log_position > paragraph.EndLogPosition())
    ThrowArgumentExceptionForIntegerValue(u"logPosition", log_position);
  // Opened after the checks, so a refused argument starts neither an update nor a transaction.
  // Being destroyed in reverse order, the transaction closes before the update ends.
  DocumentModelUpdateScope update(*document_model_);
  HistoryTransaction transaction(&document_model_->History());
  main.InsertSectionParagraphCore(paragraph_index, log_position, force_visible);
}

UnsafeDocumentModelEditor& SafeDocumentModelEditor::GetUnsafeEditor() const {
  return document_model_->UnsafeEditor();
}

}  // namespace qw
