// Reads arbitrary bytes as an HTML page, writes the document as HTML, reads that page and writes
// it again: neither write fails, reading our page gives the text it was written from, and the
// second page is the first byte for byte. Nested list items do not read back at the indents they
// were written with yet, and the reader does not read the "tab-stops" the writer gives a paragraph
// with tab stops of its own (a preformatted block, say), and a paragraph's shading (the paragraphs
// of a shaded cell have it) is written as a background colour, which the reader gives to
// characters, cells and tables only: a page with any of these is held to its text only (a written
// background colour other than "transparent" stands for the shading, whatever element it is on).
// No a element of the page opens inside another: HTML parsers end the outer one there.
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

// An a element opens while another is open. Our page escapes "<" in text and attribute values
// and writes its tags in lower case; only the style element holds raw text.
bool NestsAnchors(std::string_view page) {
  int depth = 0;
  for (size_t at = page.find('<'); at != std::string_view::npos; at = page.find('<', at + 1)) {
    if (page.compare(at, 6, "<style") == 0) {
      at = page.find("</style", at);
      if (at == std::string_view::npos) break;
      continue;
    }
    const bool closing = page.compare(at, 2, "</") == 0;
    const size_t name = at + (closing ? 2 : 1);
    if (name + 1 >= page.size() || page[name] != 'a' ||
        (page[name + 1] != ' ' && page[name + 1] != '>'))
      continue;
    if (closing)
      --depth;
    else if (++depth > 1)
      return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto first = Read(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string page = Write(*first);
  if (NestsAnchors(page)) std::abort();
  auto second = Read(page);
  const std::string again = Write(*second);
  const bool alike_expected = page.find("<li") == std::string::npos &&
                              page.find("tab-stops:") == std::string::npos &&
                              page.find("background-color:#") == std::string::npos;
  if (alike_expected && again != page) std::abort();
  if (Text(*Read(again)) != Text(*second)) std::abort();
  return 0;
}
