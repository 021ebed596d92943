// Loads arbitrary bytes as a DOCX document: a package, an encrypted package (with a fixed
// password) or anything else must end in a document or the format's error. One model serves every
// input (see reused_model.h).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "../reused_model.h"
#include "base/exception.h"
#include "base/stream.h"
#include "formats/core/document_content.h"
#include "formats/docx/import/open_xml_format.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"

namespace {

std::unique_ptr<qw::DocumentModel> MakeModel() {
  static const bool kRegistered = [] {
    qw::RegisterOpenXmlImportFormat();
    return true;
  }();
  (void)kRegistered;
  std::unique_ptr<qw::DocumentModel> model = qw::DocumentModel::Create();
  qw::AddDocumentFormatServices(*model);
  return model;
}

void ReadDocx(qw::DocumentModel& model, const uint8_t* data, size_t size) {
  model.EncryptionProperties().SetPassword(u"password");
  qw::MemoryStream stream(std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    qw::LoadDocument(model, stream, qw::RichEditDocumentFormat::OpenXml, u"");
    model.MainPieceTable()->CheckInvariants();
  } catch (const qw::Exception&) {
    // Refused input ends in the format's error.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Read whole: a package cut short loses its central directory at the end and is refused.
  return qw::fuzzing::ReadIntoReusedModel(data, size, MakeModel, ReadDocx, {});
}
