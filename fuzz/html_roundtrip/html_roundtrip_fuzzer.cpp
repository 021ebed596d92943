// Reads arbitrary bytes as an HTML page, writes the document as HTML, reads that page and writes
// it again: neither write fails, reading our page gives the text it was written from, and the
// second page is the first byte for byte. Nested list items do not read back at the indents they
// were written with yet, and the reader does not read the "tab-stops" the writer gives a paragraph
// with tab stops of its own (a preformatted block, say), and a paragraph's shading (the paragraphs
// of a shaded cell have it) is written as a background colour, which the reader gives to
// characters, cells and tables only: a page with any of these is held to its text only (a written
// background colour other than "transparent" stands for the shading, whatever element it is on).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "base/stream.h"
#include "formats/html/export/html_exporter.h"
#include "formats/html/import/html_importer.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/text_runs.h"

namespace {

std::unique_ptr<qw::DocumentModel> Read(std::string_view bytes) {
  auto model = qw::DocumentModel::Create();
  qw::html::HtmlImporter importer(*model, std::make_shared<qw::HtmlDocumentImporterOptions>());
  qw::MemoryStream stream(bytes);
  importer.Import(&stream);
  return model;
}

std::string Write(qw::DocumentModel& model) {
  qw::html::HtmlExporter exporter(model, std::make_shared<qw::HtmlDocumentExporterOptions>());
  qw::MemoryStream stream;
  exporter.Export(stream);
  const std::vector<uint8_t> data = stream.TakeData();
  return {data.begin(), data.end()};
}

std::u16string Text(const qw::DocumentModel& model) {
  std::u16string text;
  const qw::PieceTable& main = *model.MainPieceTable();
  for (int32_t r = 0; r < main.Runs().Count(); ++r)
    text += main.Run(r)->GetPlainText(main.TextBuffer());
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto first = Read(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string page = Write(*first);
  auto second = Read(page);
  const std::string again = Write(*second);
  const bool alike_expected = page.find("<li") == std::string::npos &&
                              page.find("tab-stops:") == std::string::npos &&
                              page.find("background-color:#") == std::string::npos;
  if (alike_expected && again != page) std::abort();
  if (Text(*Read(again)) != Text(*second)) std::abort();
  return 0;
}
