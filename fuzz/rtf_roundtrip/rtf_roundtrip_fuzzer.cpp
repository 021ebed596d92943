// Reads arbitrary bytes as RTF; whatever loads is written as RTF and read again, and that second
// read must never fail: the writer escapes what the document holds (braces, backslashes, control
// characters, unpaired surrogates) instead of writing RTF our reader refuses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/exception.h"
#include "base/stream.h"
#include "formats/core/document_content.h"
#include "formats/rtf/export/rtf_export_format.h"
#include "formats/rtf/import/rtf_format.h"
#include "model/document/document_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = [] {
    qw::RegisterRtfImportFileFormat();
    qw::RegisterRtfExportFormat();
    return true;
  }();
  (void)registered;
  const std::unique_ptr<qw::DocumentModel> model = qw::DocumentModel::Create();
  qw::AddDocumentFormatServices(*model);
  qw::MemoryStream stream(std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    qw::LoadDocument(*model, stream, qw::RichEditDocumentFormat::Rtf, u"");
  } catch (const qw::Exception&) {
    return 0;  // the reader's business
  }
  qw::MemoryStream saved;
  qw::SaveDocument(*model, saved, qw::RichEditDocumentFormat::Rtf, u"");
  const std::unique_ptr<qw::DocumentModel> again = qw::DocumentModel::Create();
  qw::AddDocumentFormatServices(*again);
  qw::MemoryStream package(saved.TakeData());
  // A failure here escapes as an exception and stops the fuzzer: that is a writer fault.
  qw::LoadDocument(*again, package, qw::RichEditDocumentFormat::Rtf, u"");
  again->MainPieceTable()->CheckInvariants();
  return 0;
}
