// Loads arbitrary bytes as a Word 97-2003 document into a fresh model: every structure the reader
// reads (streams, the information block, pieces, formatting pages, fonts, document properties,
// sections, note and header tables, the table modifiers with the tables they build) must end in
// a document or the format's error, and that error only for input whose text cannot be reached.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

#include "base/exception.h"
#include "base/stream.h"
#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/doc/import/doc_format.h"
#include "formats/doc/structures/document_streams.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool kRegistered = [] {
    qw::RegisterDocImportFormat();
    return true;
  }();
  (void)kRegistered;
  const std::unique_ptr<qw::DocumentModel> model = qw::DocumentModel::Create();
  qw::AddDocumentFormatServices(*model);
  qw::MemoryStream stream(std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    qw::LoadDocument(*model, stream, qw::RichEditDocumentFormat::Doc, u"");
    model->MainPieceTable()->CheckInvariants();
  } catch (const qw::Exception& e) {
    // Refused input ends in the format's error, and only input whose text cannot be reached is
    // refused: a refusal of a readable file is a finding.
    const std::u16string text = qw::doc::ReachableMainText(std::span<const uint8_t>(data, size));
    if (std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= u' '; })) {
      std::fprintf(stderr, "refused a file whose text can be read: %s\n",
                   qw::Utf16ToUtf8(e.Message()).c_str());
      std::abort();
    }
  }
  return 0;
}
