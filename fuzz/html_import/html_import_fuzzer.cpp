// Reads arbitrary bytes as an HTML page into a fresh document, then checks that the stories it
// filled are sound. The reader never rejects a page. A page that starts with a digit is read
// with that digit choosing which kinds of numbering lists the document allows, so that lists
// fall back to simpler ones; a page that starts with "8" is read with tables forbidden, so that
// cells become plain paragraphs. The tables read must hold together.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "base/stream.h"
#include "formats/html/import/html_importer.h"
#include "model/core/document_capabilities_options.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_invariants.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto model = qw::DocumentModel::Create();
  if (size > 0 && data[0] >= '0' && data[0] <= '7') {
    const int kinds = data[0] - '0';
    const auto allow = [kinds](int bit) {
      return (kinds & bit) != 0 ? qw::DocumentCapability::Enabled
                                : qw::DocumentCapability::Disabled;
    };
    qw::NumberingOptions& numbering =
        dynamic_cast<qw::DocumentCapabilitiesOptions&>(model->DocumentCapabilities()).Numbering();
    numbering.SetBulleted(allow(1));
    numbering.SetSimple(allow(2));
    numbering.SetMultiLevel(allow(4));
  }
  if (size > 0 && data[0] == '8') {
    dynamic_cast<qw::DocumentCapabilitiesOptions&>(model->DocumentCapabilities())
        .SetTables(qw::DocumentCapability::Disabled);
  }
  {
    qw::html::HtmlImporter importer(*model, std::make_shared<qw::HtmlDocumentImporterOptions>());
    qw::MemoryStream stream(std::string_view(reinterpret_cast<const char*>(data), size));
    importer.Import(&stream);
  }
  for (qw::CustomPieceTable* story : model->GetPieceTables(true))
    static_cast<qw::SimplePieceTable*>(story)->CheckInvariants();
  qw::PieceTable& main = *model->MainPieceTable();
  qw::TableCollection& tables = qw::TablesOf(main);
  const int32_t paragraphs = main.Paragraphs().Count();
  for (int32_t t = 0; t < tables.Count(); ++t) {
    const qw::Table& table = *tables.GetTable(t);
    if (qw::CheckTableInvariants(table)) __builtin_trap();
    table.ForEachCell([&](const qw::TableCell& cell) {
      if (cell.StartParagraphIndex() < 0 || cell.EndParagraphIndex() < cell.StartParagraphIndex() ||
          cell.EndParagraphIndex() >= paragraphs)
        __builtin_trap();
    });
  }
  return 0;
}
