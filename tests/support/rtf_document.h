// Documents for tests, read from RTF text with the Western code page.
#pragma once

#include <memory>
#include <string_view>

#include "base/code_page.h"
#include "base/stream.h"
#include "formats/core/importer_options.h"
#include "formats/rtf/import/importer.h"
#include "model/document/document_model.h"

namespace qw {

inline std::unique_ptr<DocumentModel> ReadRtfDocument(std::string_view rtf) {
  SetSystemAnsiCodePageOverride(1252);
  auto model = DocumentModel::Create();
  rtf::Importer importer(*model, std::make_shared<RtfDocumentImporterOptions>());
  MemoryStream stream(rtf);
  importer.Import(&stream);
  return model;
}

}  // namespace qw
