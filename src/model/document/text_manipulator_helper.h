// Replacing the whole content of a document with plain text, and the bracket that every reader
// fills a document in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/core/document_model_change_actions.h"

namespace qw {

class DocumentModel;
class SimplePieceTable;

// Starts replacing the whole content: the model is cleared inside an update, with an empty history
// so that nothing of the new content is undoable. Setting content does not nest.
void BeginSetContent(DocumentModel& document_model);
// Ends it: the loaded content becomes the undo baseline and the change is reported once.
void EndSetContent(DocumentModel& document_model, DocumentModelChangeType change_type);

class TextManipulatorHelper {
 public:
  // Inserts the lines at the start of the story, each but the last followed by a paragraph.
  static void SetTextLinesCore(SimplePieceTable& piece_table,
                               const std::vector<std::u16string>& lines);
  // U+001D becomes a paragraph break, then the text is split into lines and inserted.
  static void SetTextCore(SimplePieceTable& piece_table, std::u16string_view text);
};

// Replaces the document with the text (inside BeginSetContent and EndSetContent with the change
// type); line breaks become paragraph breaks, or spaces when paragraphs are not allowed.
void SetDocumentPlainText(DocumentModel& document_model, std::u16string_view text,
                          DocumentModelChangeType change_type);

}  // namespace qw
