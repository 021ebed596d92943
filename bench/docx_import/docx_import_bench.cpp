// Loads a synthetic DOCX body of N and 2N paragraphs (two formatted runs each) through the
// model's load entry point: the pull loop's speed in bytes of document.xml per second, and the
// peak resident memory, which grows with the document, not with the package held twice.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <string>

#include "base/stream.h"
#include "formats/core/document_content.h"
#include "formats/docx/import/docx_test_package.h"
#include "formats/docx/import/open_xml_format.h"
#include "model/document/document_model.h"

namespace {

std::string Body(int64_t paragraphs) {
  std::string body;
  for (int64_t i = 0; i < paragraphs; ++i) {
    body +=
        "<w:p><w:r><w:rPr><w:b/><w:sz w:val=\"24\"/></w:rPr><w:t>Paragraph text of the "
        "synthetic body</w:t></w:r><w:r><w:t xml:space=\"preserve\"> and a second run "
        "</w:t></w:r></w:p>";
  }
  return body;
}

long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void BM_DocxImport(benchmark::State& state) {
  qw::RegisterOpenXmlImportFormat();
  const std::string document = qw::docx::testing::DocumentXml(Body(state.range(0)));
  const std::vector<uint8_t> package = qw::docx::testing::MakeZip(
      {{"_rels/.rels", qw::docx::testing::PackageRels("word/document.xml")},
       {"word/document.xml", document}});
  for (auto _ : state) {
    const auto model = qw::DocumentModel::Create();
    qw::AddDocumentFormatServices(*model);
    qw::MemoryStream stream(package);
    qw::LoadDocument(*model, stream, qw::RichEditDocumentFormat::OpenXml, u"");
    benchmark::DoNotOptimize(model->MainPieceTable());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(document.size()));
  state.counters["peak_rss_kb"] = static_cast<double>(PeakRssKb());
  qw::UnregisterOpenXmlImportFormat();
}
BENCHMARK(BM_DocxImport)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
