#include <string>
#include <string_view>

#include "base/exception.h"
#include "base/format.h"
#include "model/core/history.h"
#include "model/document/document_model.h"

namespace qw {

namespace {

// Inserts `text` at `logPosition`; "\r\n", "\r" and "\n" each start a new paragraph.
void InsertPlainText(PieceTable& piece_table, int32_t log_position, std::u16string_view text) {
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    const bool end = i == text.size();
    if (!end && text[i] != u'\r' && text[i] != u'\n') continue;
    const std::u16string_view piece = text.substr(start, i - start);
    piece_table.InsertText(log_position, piece);
    log_position += static_cast<int32_t>(piece.size());
    if (end) break;
    piece_table.InsertParagraph(log_position);
    ++log_position;
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
}

}  // namespace

void PieceTable::ReplaceText(int32_t position, int32_t length, std::u16string_view text) {
  if (position < 0) throw Exception(Format(u"position %d", position));
  const int64_t end = int64_t{position} + length;
  const int32_t last_mark = DocumentEndLogPosition();
  // The range may take in the final paragraph mark but nothing beyond the story.
  if (length < 0 || end > int64_t{last_mark} + 1)
    ThrowArgumentExceptionForIntegerValue(u"length", length);
  const bool document_last_paragraph_selected = end > last_mark;
  DocumentModelUpdateScope update(*DocumentModel());
  HistoryTransaction transaction(&DocumentModel()->History());
  if (!document_last_paragraph_selected) {
    // The new text goes in after the range first, so that it never lands inside what is deleted.
    if (!text.empty()) InsertPlainText(*this, static_cast<int32_t>(end), text);
    DeleteContent(position, length, {.backspace_pressed = true});
    return;
  }
  // Nothing can be inserted after the final mark: delete first (the story keeps a final
  // paragraph), then put the text where the range began.
  DeleteContent(position, length,
                {.document_last_paragraph_selected = true, .backspace_pressed = true});
  if (!text.empty()) InsertPlainText(*this, position, text);
}

}  // namespace qw
