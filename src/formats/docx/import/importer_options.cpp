#include "formats/docx/import/importer_options.h"

namespace qw {

void OpenXmlDocumentImporterOptions::CopyFrom(const IImporterOptions& source) {
  if (const auto* other = dynamic_cast<const OpenXmlDocumentImporterOptions*>(&source))
    *this = *other;
  else
    DocumentImporterOptions::CopyFrom(source);
}

// The address and the encoding stay.
void OpenXmlDocumentImporterOptions::Reset() {
  OpenXmlDocumentImporterOptions defaults;
  defaults.DocumentImporterOptions::operator=(*this);
  *this = defaults;
}

}  // namespace qw
