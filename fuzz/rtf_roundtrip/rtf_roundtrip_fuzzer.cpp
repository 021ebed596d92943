// Reads arbitrary bytes as RTF; whatever loads is written as RTF and read again, and that second
// read must never fail: the writer escapes what the document holds (braces, backslashes, control
// characters, unpaired surrogates) instead of writing RTF our reader refuses.
#include <cstddef>
#include <cstdint>

#include "../round_trip_fuzzing.h"
#include "formats/rtf/export/rtf_export_format.h"
#include "formats/rtf/import/rtf_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool kRegistered = [] {
    qw::RegisterRtfImportFileFormat();
    qw::RegisterRtfExportFormat();
    return true;
  }();
  (void)kRegistered;
  return qw::fuzzing::RoundTripOneInput(data, size, qw::RichEditDocumentFormat::Rtf);
}
