/*
 * Reads RTF text into a new document model, first setting the ANSI code page to 1252, which the
 * function does not undo.
 */
#include "rtf_document.h"

#include "base/code_page.h"
#include "base/stream.h"
#include "formats/core/importer_options.h"
#include "formats/rtf/import/importer.h"

namespace qw {

std::unique_ptr<DocumentModel> ReadRtfDocument(std::string_view rtf) {
  SetSystemAnsiCodePageOverride(1252);
  auto model = DocumentModel::Create();
  rtf::Importer importer(*model, std::make_shared<RtfDocumentImporterOptions>());
  MemoryStream stream(rtf);
  importer.Import(&stream);
  return model;
}

}  // namespace qw
