#include "model/document/text_manipulator_helper.h"

#include <algorithm>

#include "model/core/exceptions.h"
#include "model/core/plain_text_content.h"
#include "model/core/run_base.h"
#include "model/document/document_model.h"
#include "model/document/simple_piece_table.h"

namespace qw {

void BeginSetContent(DocumentModel& documentModel) {
  if (documentModel.IsUpdateLocked() && documentModel.DeferredChanges() &&
      documentModel.DeferredChanges()->IsSetContentMode())
    ThrowInternalException();
  documentModel.BeginUpdate();
  documentModel.DeferredChanges()->SetIsSetContentMode(true);
  documentModel.SwitchToEmptyHistory(true);
  documentModel.ClearDocument();
  documentModel.SetActivePieceTable(documentModel.GetMainPieceTable());
}

void EndSetContent(DocumentModel& documentModel, DocumentModelChangeType changeType) {
  documentModel.SwitchToNormalHistory(true);
  PieceTable& main = *documentModel.GetMainPieceTable();
  documentModel.ApplyChanges(main, changeType, 0, main.Runs().Count() - 1);
  documentModel.DeferredChanges()->SetIsSetContentMode(false);
  documentModel.EndUpdate();
}

void TextManipulatorHelper::SetTextLinesCore(SimplePieceTable& pieceTable,
                                             const std::vector<std::u16string>& lines) {
  if (lines.empty()) return;
  int32_t paragraphIndex = 0;
  int32_t logPosition = pieceTable.DocumentStartLogPosition();
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    if (!lines[i].empty()) {
      pieceTable.InsertTextCore(paragraphIndex, logPosition, lines[i], false);
      logPosition += static_cast<int32_t>(lines[i].size());
    }
    pieceTable.InsertParagraphCore(paragraphIndex, logPosition, false);
    ++paragraphIndex;
    ++logPosition;
  }
  if (!lines.back().empty())
    pieceTable.InsertTextCore(paragraphIndex, logPosition, lines.back(), false);
}

void TextManipulatorHelper::SetTextCore(SimplePieceTable& pieceTable, std::u16string_view text) {
  std::u16string withBreaks(text);
  std::replace(withBreaks.begin(), withBreaks.end(), u'\u001D', u'\r');
  SetTextLinesCore(pieceTable, GetPlainTextLines(withBreaks));
}

void SetDocumentPlainText(DocumentModel& documentModel, std::u16string_view text,
                          DocumentModelChangeType changeType) {
  BeginSetContent(documentModel);
  try {
    PieceTable& main = *documentModel.GetMainPieceTable();
    if (!documentModel.DocumentCapabilities().ParagraphsAllowed())
      TextManipulatorHelper::SetTextCore(main, ReplaceLineBreaksWithSpaces(text));
    else
      TextManipulatorHelper::SetTextCore(main, text);
  } catch (...) {
    EndSetContent(documentModel, changeType);
    throw;
  }
  EndSetContent(documentModel, changeType);
}

}  // namespace qw
