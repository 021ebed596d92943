#include "model/document/text_manipulator_helper.h"

#include <algorithm>

#include "base/exception.h"
#include "model/core/plain_text_lines.h"
#include "model/core/run_base.h"
#include "model/document/document_model.h"
#include "model/document/simple_piece_table.h"

namespace qw {

void BeginSetContent(DocumentModel& document_model) {
  if (document_model.IsUpdateLocked() && document_model.DeferredChanges() &&
      document_model.DeferredChanges()->IsSetContentMode())
    ThrowInternalException();
  document_model.BeginUpdate();
  document_model.DeferredChanges()->SetIsSetContentMode(true);
  document_model.SwitchToEmptyHistory(true);
  document_model.ClearDocument();
  document_model.SetActivePieceTable(document_model.MainPieceTable());
}

void EndSetContent(DocumentModel& document_model, DocumentModelChangeType change_type) {
  document_model.SwitchToNormalHistory(true);
  PieceTable& main = *document_model.MainPieceTable();
  document_model.ApplyChanges(main, change_type, 0, main.Runs().Count() - 1);
  document_model.DeferredChanges()->SetIsSetContentMode(false);
  document_model.EndUpdate();
}

void TextManipulatorHelper::SetTextLinesCore(SimplePieceTable& piece_table,
                                             const std::vector<std::u16string>& lines) {
  if (lines.empty()) return;
  int32_t paragraph_index = 0;
  int32_t log_position = piece_table.DocumentStartLogPosition();
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    if (!lines[i].empty()) {
      piece_table.InsertTextCore(paragraph_index, log_position, lines[i], false);
      log_position += static_cast<int32_t>(lines[i].size());
    }
    piece_table.InsertParagraphCore(paragraph_index, log_position, false);
    ++paragraph_index;
    ++log_position;
  }
  if (!lines.back().empty())
    piece_table.InsertTextCore(paragraph_index, log_position, lines.back(), false);
}

void TextManipulatorHelper::SetTextCore(SimplePieceTable& piece_table, std::u16string_view text) {
  std::u16string with_breaks(text);
  std::replace(with_breaks.begin(), with_breaks.end(), u'\u001D', u'\r');
  SetTextLinesCore(piece_table, GetPlainTextLines(with_breaks));
}

void SetDocumentPlainText(DocumentModel& document_model, std::u16string_view text,
                          DocumentModelChangeType change_type) {
  BeginSetContent(document_model);
  try {
    PieceTable& main = *document_model.MainPieceTable();
    if (!document_model.DocumentCapabilities().ParagraphsAllowed())
      TextManipulatorHelper::SetTextCore(main, ReplaceLineBreaksWithSpaces(text));
    else
      TextManipulatorHelper::SetTextCore(main, text);
  } catch (...) {
    EndSetContent(document_model, change_type);
    throw;
  }
  EndSetContent(document_model, change_type);
}

}  // namespace qw
