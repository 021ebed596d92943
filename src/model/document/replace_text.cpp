#include <string>
#include <string_view>

#include "base/exception.h"
#include "base/format.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"

namespace qw {

void PieceTable::ReplaceText(int32_t position, int32_t length, std::u16string_view text) {
  ReplaceText(position, length, text, {});
}

void PieceTable::ReplaceText(int32_t position, int32_t length, std::u16string_view text,
                             const DeleteContentOptions& options) {
  if (position < 0) throw Exception(Format(u"position %d", position));
  const int64_t end = int64_t{position} + length;
  const int32_t last_mark = DocumentEndLogPosition();
  // The range may take in the final paragraph mark but nothing beyond the story.
  if (length < 0 || end > int64_t{last_mark} + 1)
    ThrowArgumentExceptionForIntegerValue(u"length", length);
  const bool document_last_paragraph_selected = end > last_mark;
  DeleteContentOptions delete_options = options;
  delete_options.backspace_pressed = true;
  delete_options.document_last_paragraph_selected = document_last_paragraph_selected;
  DocumentModelUpdateScope update(*DocumentModel());
  HistoryTransaction transaction(&DocumentModel()->History());
  if (!document_last_paragraph_selected) {
    // The new text goes in after the range first, so that it never lands inside what is deleted.
    if (!text.empty()) InsertPlainText(static_cast<int32_t>(end), text);
    DeleteContent(position, length, delete_options);
    return;
  }
  // Nothing can be inserted after the final mark: delete first (the story keeps a final
  // paragraph), then put the text where the range began.
  DeleteContent(position, length, delete_options);
  if (!text.empty()) InsertPlainText(position, text);
}

}  // namespace qw
