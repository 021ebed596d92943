// What the floating objects of a story ask of the document that holds the story. The document
// root implements it; the drawing library is below the root and reaches it only through this.
#pragma once

#include <vector>

namespace qw {

class CustomPieceTable;
class FloatingObjectAnchorRun;
class SimpleDocumentModelCopyManager;
class TextBoxContentType;
class TextRunBase;

class IDrawingDocument {
 public:
  virtual ~IDrawingDocument() = default;
  // The text boxes anchored in one of the document's stories.
  virtual std::vector<TextBoxContentType*>& StoryTextBoxes(CustomPieceTable& story) = 0;
  // A copy of `source`, with its object and content, at the copy's target position; a space
  // where the target document allows no floating objects.
  virtual TextRunBase* CopyFloatingObjectAnchorRun(
      const FloatingObjectAnchorRun& source, SimpleDocumentModelCopyManager& copy_manager) = 0;
};

// The document of a story with floating objects; a story of a model that keeps none raises
// std::bad_cast.
IDrawingDocument& DrawingDocumentOf(const CustomPieceTable& story);

}  // namespace qw
