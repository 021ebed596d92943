// What the numbering asks of the document that keeps it.
#pragma once

namespace qw {

class DocumentNumbering;

// A model that keeps numbering lists: the document root. Copying a list style asks it of the
// target; a story's numbering (piece_table_numbering.h) asks the rest.
class INumberingDocument {
 public:
  virtual ~INumberingDocument() = default;
  virtual DocumentNumbering& Numbering() const = 0;
  // The whole document is laid out and drawn again.
  virtual void InvalidateDocumentLayout() = 0;
};

}  // namespace qw
