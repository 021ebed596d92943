// Reads arbitrary bytes as an RTF file with every destination built so far, then checks that the
// stories it filled are sound. The format's own errors are expected. One model serves every input
// (see reused_model.h).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "../reused_model.h"
#include "base/code_page.h"
#include "base/exception.h"
#include "base/stream.h"
#include "formats/core/importer_options.h"
#include "formats/rtf/import/importer.h"
#include "formats/rtf/import/table_reader.h"
#include "model/document/document_model.h"
#include "model/story/simple_piece_table.h"

namespace {

std::unique_ptr<qw::DocumentModel> MakeModel() {
  qw::SetSystemAnsiCodePageOverride(1252);
  return qw::DocumentModel::Create();
}

// The fuzzer reads 4 KB of an input at most, and makes none longer (see reused_model.h).
constexpr size_t kBytesRead = 4096;

// A paragraph at the deepest nesting level opens that many one-cell tables, so the bytes read
// can hold thousands of cells, each dearer than the rest of such an input: the fuzzer lowers the
// cell budget to one such nest, so that every path of a nest up to the cap stays reachable and an
// input's work stays what one nest costs (a second nest doubled it, and a ten-minute run's inputs
// came to hold many). Its refusal ends the read like the format's own errors. The replay reads
// every saved input whole.
#ifndef QW_FUZZ_REPLAY
constexpr int64_t kTableCellBudget = qw::rtf::TableReader::kMaxNestingLevel;
#endif

void ReadRtf(qw::DocumentModel& model, const uint8_t* data, size_t size) {
  {
    qw::rtf::Importer importer(model, std::make_shared<qw::RtfDocumentImporterOptions>());
#ifndef QW_FUZZ_REPLAY
    importer.SetMaxTableCellCount(kTableCellBudget);
#endif
    qw::MemoryStream stream(std::string_view(reinterpret_cast<const char*>(data), size));
    try {
      importer.Import(&stream);
    } catch (const qw::RichEditException&) {
      // "Invalid RTF file", "Unexpected end of file", the budgets: the reader's answers to bad
      // input.
    }
  }
  for (qw::CustomPieceTable* story : model.GetPieceTables(true))
    static_cast<qw::SimplePieceTable*>(story)->CheckInvariants();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qw::fuzzing::BoundMadeInputs(argc, argv, kBytesRead);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // 4 KB hold a few groups of every kind.
  return qw::fuzzing::ReadIntoReusedModel(data, size, MakeModel, ReadRtf,
                                          {.bytes_read = kBytesRead, .empty_after = true});
}
