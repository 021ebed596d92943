// What the marks of a story ask of the document that holds the story. The document root
// implements it; the marks library is below the root and reaches it only through this.
#pragma once

#include "model/core/document_format.h"

namespace qw {

class AuthenticationOptions;
class BookmarkOptions;
class CustomPieceTable;
class DocumentProtection;
class PieceTableMarks;
class RangePermissionOptions;

class IMarksDocument {
 public:
  virtual ~IMarksDocument() = default;
  // The marks of one of the document's stories.
  virtual PieceTableMarks& StoryMarks(const CustomPieceTable& story) const = 0;
  virtual qw::BookmarkOptions& BookmarkOptions() const = 0;
  virtual qw::RangePermissionOptions& RangePermissionOptions() const = 0;
  // Who the current user is, for the permissions granted to them.
  virtual qw::AuthenticationOptions& AuthenticationOptions() const = 0;
  virtual qw::DocumentProtection& Protection() const = 0;
  // The format the document was loaded from or last saved in.
  virtual RichEditDocumentFormat DocumentFormat() const = 0;
};

// The document of a story with marks, and the story's marks; a story of a model that keeps no
// marks raises std::bad_cast.
IMarksDocument& MarksDocumentOf(const CustomPieceTable& story);
PieceTableMarks& MarksOf(const CustomPieceTable& story);

}  // namespace qw
