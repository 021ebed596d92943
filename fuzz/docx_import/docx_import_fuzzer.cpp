// Loads arbitrary bytes as a DOCX document into a fresh model: a package, an encrypted package
// (with a fixed password) or anything else must end in a document or the format's error.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/exception.h"
#include "base/stream.h"
#include "formats/core/document_content.h"
#include "formats/docx/import/open_xml_format.h"
#include "model/document/document_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool kRegistered = [] {
    qw::RegisterOpenXmlImportFormat();
    return true;
  }();
  (void)kRegistered;
  const std::unique_ptr<qw::DocumentModel> model = qw::DocumentModel::Create();
  qw::AddDocumentFormatServices(*model);
  model->EncryptionProperties().SetPassword(u"password");
  qw::MemoryStream stream(std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    qw::LoadDocument(*model, stream, qw::RichEditDocumentFormat::OpenXml, u"");
    model->MainPieceTable()->CheckInvariants();
  } catch (const qw::Exception&) {
    // Refused input ends in the format's error.
  }
  return 0;
}
