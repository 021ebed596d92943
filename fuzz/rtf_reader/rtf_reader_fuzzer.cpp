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
#include "model/document/document_model.h"
#include "model/story/simple_piece_table.h"

namespace {

std::unique_ptr<qw::DocumentModel> MakeModel() {
  qw::SetSystemAnsiCodePageOverride(1252);
  return qw::DocumentModel::Create();
}

// A paragraph at nesting level 64 opens 64 tables, so the 4 KB read below can hold thousands of
// cells, each dearer than the rest of such an input: a lower cell budget keeps an input's work
// to what one nest of the deepest level costs. Its refusal ends the read like the format's own
// errors.
constexpr int64_t kTableCellBudget = 128;

void ReadRtf(qw::DocumentModel& model, const uint8_t* data, size_t size) {
  {
    qw::rtf::Importer importer(model, std::make_shared<qw::RtfDocumentImporterOptions>());
    importer.SetMaxTableCellCount(kTableCellBudget);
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // 4 KB, the fuzzer's own bound for inputs it makes up, hold a few groups of every kind.
  return qw::fuzzing::ReadIntoReusedModel(data, size, MakeModel, ReadRtf,
                                          {.bytes_read = 4096, .empty_after = true});
}
