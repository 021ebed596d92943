// The tier an object of a full document was made at, from a pointer of a lower tier.
//
// A full document model makes its stories as PieceTables, and a story makes its paragraphs at its
// own tier (`CreateParagraph`). Positions, runs, rows and boxes keep the lowest tier's pointer, so
// the code above the model that works on full documents (layout, views, commands, writers) gets the
// full tier back through these functions: they are the one place that knows it. The simple tier's
// accessors (`AsSimplePieceTable`, `AsSimpleParagraph`) are the story's own (story_tiers.h).
//
// The document root is only named here: its cast is made where the root is defined
// (model_tiers.cpp), so that a file casting a pointer does not include the whole root; a file that
// then uses the model includes document_model.h.
#pragma once

#include "model/document/piece_table.h"
#include "model/story/story_tiers.h"

namespace qw {

class CustomDocumentModel;
class CustomSectionCollection;
class DocumentModel;
class SectionCollection;
class SimpleDocumentModel;

DocumentModel* AsDocumentModel(CustomDocumentModel* model);
const DocumentModel* AsDocumentModel(const CustomDocumentModel* model);
DocumentModel& AsDocumentModel(CustomDocumentModel& model);
const DocumentModel& AsDocumentModel(const CustomDocumentModel& model);
DocumentModel* AsDocumentModel(SimpleDocumentModel* model);
const DocumentModel* AsDocumentModel(const SimpleDocumentModel* model);
DocumentModel& AsDocumentModel(SimpleDocumentModel& model);
const DocumentModel& AsDocumentModel(const SimpleDocumentModel& model);
// The sections of a full document (`layout.DocumentModel()->Sections()`).
SectionCollection& AsSectionCollection(CustomSectionCollection& sections);

// Each takes a pointer or a reference and gives the same back at the tier, const as it was.
template <typename T>
decltype(auto) AsPieceTable(T&& story) {
  return detail::AtTier<PieceTable>(story);
}
template <typename T>
decltype(auto) AsParagraph(T&& paragraph) {
  return detail::AtTier<Paragraph>(paragraph);
}

}  // namespace qw
