// Reads arbitrary bytes as DOCX; whatever loads is written as DOCX and read again, and that second
// read must never fail: the writer cleans what XML cannot carry instead of failing or writing a
// package our reader refuses.
#include <cstddef>
#include <cstdint>

#include "../round_trip_fuzzing.h"
#include "formats/docx/export/open_xml_export_format.h"
#include "formats/docx/import/open_xml_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool kRegistered = [] {
    qw::RegisterOpenXmlImportFormat();
    qw::RegisterOpenXmlExportFormat();
    return true;
  }();
  (void)kRegistered;
  return qw::fuzzing::RoundTripOneInput(data, size, qw::RichEditDocumentFormat::OpenXml);
}
