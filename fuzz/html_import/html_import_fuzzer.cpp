// Reads arbitrary bytes as an HTML page into a fresh document, then checks that the stories it
// filled are sound. The reader never rejects a page.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "base/stream.h"
#include "formats/html/import/html_importer.h"
#include "model/document/document_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto model = qw::DocumentModel::Create();
  {
    qw::html::HtmlImporter importer(*model, std::make_shared<qw::HtmlDocumentImporterOptions>());
    qw::MemoryStream stream(std::string_view(reinterpret_cast<const char*>(data), size));
    importer.Import(&stream);
  }
  for (qw::CustomPieceTable* story : model->GetPieceTables(true))
    static_cast<qw::SimplePieceTable*>(story)->CheckInvariants();
  return 0;
}
