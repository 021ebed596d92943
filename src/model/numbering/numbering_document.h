// What the numbering asks of the document that keeps it.
#pragma once

namespace qw {

class DocumentNumbering;

// A model that keeps numbering lists: the document root. Copying a list style asks it of the
// target.
class INumberingDocument {
 public:
  virtual ~INumberingDocument() = default;
  virtual DocumentNumbering& Numbering() const = 0;
};

}  // namespace qw
