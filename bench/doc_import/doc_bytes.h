// What the DOC reading benchmarks share: a document made from RTF and saved as DOC in memory, and
// the reading of such bytes into a new model.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/code_page.h"
#include "base/stream.h"
#include "formats/core/document_content.h"
#include "formats/core/importer_options.h"
#include "formats/doc/export/doc_export_format.h"
#include "formats/doc/export/exporter.h"
#include "formats/rtf/import/importer.h"
#include "model/document/document_model.h"

namespace qw::bench {

inline std::vector<uint8_t> SavedAsDoc(const std::string& rtf) {
  SetSystemAnsiCodePageOverride(1252);
  auto model = DocumentModel::Create();
  rtf::Importer importer(*model, std::make_shared<RtfDocumentImporterOptions>());
  MemoryStream source(rtf);
  importer.Import(&source);
  MemoryStream stream;
  doc::Exporter(*model, std::make_shared<DocDocumentExporterOptions>()).Export(stream);
  return stream.TakeData();
}

inline std::unique_ptr<DocumentModel> ReadDoc(const std::vector<uint8_t>& bytes) {
  auto model = DocumentModel::Create();
  AddDocumentFormatServices(*model);
  MemoryStream stream(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  LoadDocument(*model, stream, RichEditDocumentFormat::Doc, u"");
  return model;
}

}  // namespace qw::bench
