/*
 * Copies import settings down the class chain: each CopyFrom lets its base copy first, then takes
 * over its own values.
 */
#include "formats/docx/import/importer_options.h"

#include "base/exception.h"

namespace qw {

void XmlBasedDocumentImporterOptions::CopyFrom(const IImporterOptions& source) {
  DocumentImporterOptions::CopyFrom(source);
  if (const auto* other = dynamic_cast<const XmlBasedDocumentImporterOptions*>(&source))
    SetIgnoreParseErrors(other->IgnoreParseErrors());
}

void OpenXmlDocumentImporterOptions::CopyFrom(const IImporterOptions& source) {
  XmlBasedDocumentImporterOptions::CopyFrom(source);
  // Another XML-based source, such as the WordML options, fails this cast, so both switches keep
  // their present values.
  if (const auto* other = dynamic_cast<const OpenXmlDocumentImporterOptions*>(&source)) {
    SetIgnoreDeletedText(other->IgnoreDeletedText());
    SetIgnoreInsertedText(other->IgnoreInsertedText());
  }
}

RichEditDocumentFormat WordMLDocumentImporterOptions::Format() const {
  ThrowNotImplementedException();
}

}  // namespace qw
