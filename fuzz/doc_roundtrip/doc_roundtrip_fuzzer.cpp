// Reads arbitrary bytes as DOC; whatever loads is written as DOC and read again, and that second
// read must never fail: names and text the tables cannot carry are cleaned or cut, never written
// so that our reader refuses the file.
#include <cstddef>
#include <cstdint>

#include "../round_trip_fuzzing.h"
#include "formats/doc/export/doc_export_format.h"
#include "formats/doc/import/doc_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool kRegistered = [] {
    qw::RegisterDocImportFormat();
    qw::RegisterDocExportFormat();
    return true;
  }();
  (void)kRegistered;
  return qw::fuzzing::RoundTripOneInput(data, size, qw::RichEditDocumentFormat::Doc);
}
