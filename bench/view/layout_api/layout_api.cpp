// The layout API's cost per page: a document of plain paragraphs laid out by the printer, then
// every page built as API elements down to the row boxes (getpage_ms) and turned into text
// (gettext_ms). The figures per page should not grow with the page count; peak_rss_kb is the
// process's peak memory after both.
//
//   layout_api [PAGES...]   (default 100 500); key=value lines on standard error
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/code_page.h"
#include "base/stream.h"
#include "formats/core/importer_options.h"
#include "formats/rtf/import/importer.h"
#include "layout/boxes/document_layout.h"
#include "model/document/document_model.h"
#include "printing/link/document_printer.h"
#include "view/layout_api/rich_edit_document_layout.h"

namespace {

// About 24 paragraphs of two rows make a page of Letter paper.
std::string Document(int32_t pages) {
  std::string rtf = "{\\rtf1\\ansi\\paperw12240\\paperh15840 ";
  const std::string words =
      "The layout API hands out pages of elements made on demand and kept until the layout "
      "changes from that page on. ";
  for (int32_t i = 0; i < pages * 24; ++i) rtf += words + std::to_string(i) + "\\par ";
  return rtf + "}";
}

// Reads every box of the element tree, as a painter that draws the whole page does.
struct TouchAll final : qw::RichEditLayoutVisitor {
  void VisitPlainTextBox(qw::RichEditPlainTextBox& box) override { bounds += box.Bounds().left; }
  void VisitSpaceBox(qw::RichEditPlainTextBox& box) override { bounds += box.Bounds().left; }
  long long bounds = 0;
};

double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int32_t> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::max(1, std::atoi(argv[i])));
  if (sizes.empty()) sizes = {100, 500};
  qw::SetSystemAnsiCodePageOverride(1252);
  for (const int32_t pages : sizes) {
    auto model = qw::DocumentModel::Create();
    qw::rtf::Importer importer(*model, std::make_shared<qw::RtfDocumentImporterOptions>());
    const std::string rtf = Document(pages);
    qw::MemoryStream stream(rtf);
    importer.Import(&stream);
    qw::BrickDocumentPrinter printer(*model);
    printer.Format();
    qw::StaticDocumentLayoutProvider provider(printer.GetDocumentLayout());
    qw::RichEditDocumentLayout api(provider);
    const int32_t count = printer.GetDocumentLayout()->Pages().Count();

    TouchAll touch;
    const auto start = std::chrono::steady_clock::now();
    for (int32_t p = 0; p < count; ++p) touch.Visit(*api.GetPage(p));
    const auto built = std::chrono::steady_clock::now();
    size_t characters = 0;
    for (int32_t p = 0; p < count; ++p) characters += api.GetText(*api.GetPage(p)).size();
    const auto texts = std::chrono::steady_clock::now();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr,
                 "pages=%d getpage_ms=%.4f gettext_ms=%.4f characters=%zu peak_rss_kb=%ld "
                 "checksum=%lld\n",
                 count, Milliseconds(built - start) / count, Milliseconds(texts - built) / count,
                 characters, usage.ru_maxrss, touch.bounds);
  }
  return 0;
}
