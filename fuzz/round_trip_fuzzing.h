// The round trip of the writer fuzz targets: arbitrary bytes are read in a format; whatever loads
// is written in that format and read again, and that second read must never fail (a failure
// escapes as an exception and stops the fuzzer: that is a writer fault).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "base/exception.h"
#include "base/stream.h"
#include "formats/core/document_content.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"

namespace qw::fuzzing {

inline int RoundTripOneInput(const uint8_t* data, size_t size, RichEditDocumentFormat format) {
  const std::unique_ptr<DocumentModel> model = DocumentModel::Create();
  AddDocumentFormatServices(*model);
  MemoryStream stream(std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    LoadDocument(*model, stream, format, u"");
  } catch (const Exception&) {
    return 0;  // the reader's business
  }
  MemoryStream saved;
  SaveDocument(*model, saved, format, u"");
  const std::unique_ptr<DocumentModel> again = DocumentModel::Create();
  AddDocumentFormatServices(*again);
  MemoryStream written(saved.TakeData());
  LoadDocument(*again, written, format, u"");
  again->MainPieceTable()->CheckInvariants();
  return 0;
}

}  // namespace qw::fuzzing
