// What the numbering asks of the document that keeps it.
#pragma once

#include <cstdint>

namespace qw {

class DocumentNumbering;
class SimplePieceTable;

// A model that keeps numbering lists: the document root. Copying a list style asks it of the
// target; a story's numbering (piece_table_numbering.h) asks the rest.
class INumberingDocument {
 public:
  virtual ~INumberingDocument() = default;
  virtual DocumentNumbering& Numbering() const = 0;
  // The whole document is laid out and drawn again.
  virtual void InvalidateDocumentLayout() = 0;
  // The mark of the target paragraph takes the character style and formatting of the source's
  // mark (both paragraphs of `piece_table`, by index): a list item split by a paragraph break
  // keeps its look. Formatting applied to ranges is the root's.
  virtual void CopyCharacterPropertiesToParagraphMark(SimplePieceTable& piece_table,
                                                      int32_t source_paragraph_index,
                                                      int32_t target_paragraph_index) = 0;
};

}  // namespace qw
