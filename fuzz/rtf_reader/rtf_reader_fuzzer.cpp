// Reads arbitrary bytes as an RTF file into a fresh document with every destination built so far,
// then checks that the stories it filled are sound. The format's own errors are expected.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "base/code_page.h"
#include "base/exception.h"
#include "base/stream.h"
#include "formats/core/importer_options.h"
#include "formats/rtf/import/importer.h"
#include "model/document/document_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qw::SetSystemAnsiCodePageOverride(1252);
  auto model = qw::DocumentModel::Create();
  {
    qw::rtf::Importer importer(*model, std::make_shared<qw::RtfDocumentImporterOptions>());
    qw::MemoryStream stream(std::string_view(reinterpret_cast<const char*>(data), size));
    try {
      importer.Import(&stream);
    } catch (const qw::RichEditException&) {
      // "Invalid RTF file", "Unexpected end of file": the reader's answers to bad input.
    }
  }
  for (qw::CustomPieceTable* story : model->GetPieceTables(true))
    static_cast<qw::SimplePieceTable*>(story)->CheckInvariants();
  return 0;
}
