// Replacing the whole content of a document with plain text, and the bracket that every reader
// fills a document in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/finally.h"
#include "model/core/document_model_change_actions.h"
#include "model/core/plain_text_lines.h"
#include "model/formatting/character_formatting_info.h"

namespace qw {

class DocumentModel;
struct FieldUpdateOnLoadOptions;
class InputPosition;
class PieceTable;
class SimplePieceTable;

// Starts replacing the whole content: the model is cleared inside an update, with an empty history
// so that nothing of the new content is undoable, and the content interface forgets its anchors.
// Setting content does not nest.
void BeginSetContent(DocumentModel& document_model);
// Ends it: the loaded content becomes the undo baseline and the change is reported once. A reader
// asks for the update that follows loading (update_fields): the fields that allow it are
// calculated again, so that page numbers and counts become the layout's instead of the numbers
// stored in the file; options say whether DATE and TIME are among them.
void EndSetContent(DocumentModel& document_model, DocumentModelChangeType change_type,
                   bool update_fields = false, const FieldUpdateOnLoadOptions* options = nullptr);
// Fills the document between the two; setting content ends also when filling fails.
template <typename Fill>
void SetContent(DocumentModel& document_model, DocumentModelChangeType change_type, Fill&& fill) {
  BeginSetContent(document_model);
  Finally end([&] { EndSetContent(document_model, change_type); });
  fill();
}
// The same for a reader: with update options the fields are updated as loading ends (see
// EndSetContent); without them they keep their results.
template <typename Fill>
void SetContent(DocumentModel& document_model, DocumentModelChangeType change_type,
                const FieldUpdateOnLoadOptions* update_options, Fill&& fill) {
  BeginSetContent(document_model);
  Finally end([&] {
    EndSetContent(document_model, change_type, update_options != nullptr, update_options);
  });
  fill();
}
// Sets empty content, and lets the next BeginSetContent skip its clear of the document when no
// update of the model began in between: for a model that is emptied after each load and filled
// again (a reused model), which would otherwise be cleared twice per load.
void EmptyContent(DocumentModel& document_model, DocumentModelChangeType change_type);
// The same for the copy of a document made for printing and export, which is marked as such.
void BeginSetContentForExport(DocumentModel& document_model);
void EndSetContentForExport(DocumentModel& document_model, DocumentModelChangeType change_type);
// Fields updated at the end of setting content change the document outside set-content mode, but
// their changes are not reported to the content interface.
void BeginFieldsUpdate(DocumentModel& document_model);
void EndFieldsUpdate(DocumentModel& document_model);

// The default character formatting a plain text gets; an empty name or a size of 0 keeps the
// document's.
struct PlainTextFontOptions {
  std::u16string font_name;
  int32_t double_font_size = 0;
};

class TextManipulatorHelper {
 public:
  // Replaces the document with the text (U+001D and line breaks start paragraphs) as newly
  // loaded content: nothing of it is undoable.
  static void SetText(PieceTable& piece_table, std::u16string_view text,
                      const PlainTextFontOptions& font = {});
  static void SetTextLines(PieceTable& piece_table, const std::vector<std::u16string>& lines,
                           const PlainTextFontOptions& font = {});
  // Colours every run of the story as one undoable step. Clearing the history instead, as a
  // bulk change could, would throw away the user's earlier steps.
  static void SetTextForeColor(SimplePieceTable& piece_table, AlphaColor color);
  // CR, LF, CR LF and LF CR each end a line; a no-break space becomes a space.
  static std::vector<std::u16string> GetPlainTextLines(std::u16string_view text);
  // Types the line at the position, which moves past it; an empty line inserts nothing.
  static void InsertTextLine(PieceTable& piece_table, InputPosition& position,
                             std::u16string_view text);
  // Plain text is loaded with the plain paragraph defaults; these switch them and back.
  static void SetPlainTextParagraphSettings();
  static void RestoreDefaultParagraphSettings();

  // Inserts the lines at the start of the story, each but the last followed by a paragraph; the
  // text takes the formatting of the story's first run.
  static void SetTextLinesCore(PieceTable& piece_table, const std::vector<std::u16string>& lines);
  // U+001D becomes a paragraph break, then the text is split into lines and inserted.
  static void SetTextCore(PieceTable& piece_table, std::u16string_view text,
                          NoBreakSpaces no_break_spaces = NoBreakSpaces::ToSpaces);
};

// Replaces the document with the text (inside BeginSetContent and EndSetContent with the change
// type); line breaks become paragraph breaks, or spaces when paragraphs are not allowed. Loading
// a new document uses the plain-text paragraph defaults while the text is inserted.
void SetDocumentPlainText(DocumentModel& document_model, std::u16string_view text,
                          DocumentModelChangeType change_type,
                          NoBreakSpaces no_break_spaces = NoBreakSpaces::ToSpaces);

}  // namespace qw
