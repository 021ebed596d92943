/*
 * Turns a pointer or reference to a lower-tier document, or a reference to a lower-tier section
 * collection, back into the full type through detail::AtTier. The overloads keep the form and
 * constness they were given.
 */
#include "model/document/model_tiers.h"

#include "model/document/document_model.h"
#include "model/document/section_collection.h"

namespace qw {

DocumentModel* AsDocumentModel(CustomDocumentModel* model) {
  return detail::AtTier<DocumentModel>(model);
}
const DocumentModel* AsDocumentModel(const CustomDocumentModel* model) {
  return detail::AtTier<DocumentModel>(model);
}
DocumentModel& AsDocumentModel(CustomDocumentModel& model) {
  return detail::AtTier<DocumentModel>(model);
}
const DocumentModel& AsDocumentModel(const CustomDocumentModel& model) {
  return detail::AtTier<DocumentModel>(model);
}
DocumentModel* AsDocumentModel(SimpleDocumentModel* model) {
  return detail::AtTier<DocumentModel>(model);
}
const DocumentModel* AsDocumentModel(const SimpleDocumentModel* model) {
  return detail::AtTier<DocumentModel>(model);
}
DocumentModel& AsDocumentModel(SimpleDocumentModel& model) {
  return detail::AtTier<DocumentModel>(model);
}
const DocumentModel& AsDocumentModel(const SimpleDocumentModel& model) {
  return detail::AtTier<DocumentModel>(model);
}

// Offered only for a mutable reference, unlike the document overloads above, so a const collection
// or a pointer is not accepted.
SectionCollection& AsSectionCollection(CustomSectionCollection& sections) {
  return detail::AtTier<SectionCollection>(sections);
}

}  // namespace qw
