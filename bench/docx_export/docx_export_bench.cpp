// Saves synthetic documents as DOCX at N and 2N: paragraphs, bookmarks, pictures and styles each
// grow alone, so a cost that is not linear in its own item shows as a ratio above 2. Peak memory
// is reported beside the time. A second benchmark encrypts a package of about 10 MB (MB/s).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <string>
#include <vector>

#include "base/secret_text.h"
#include "base/stream.h"
#include "base/utf.h"
#include "formats/core/importer_options.h"
#include "formats/docx/crypto/ole_crypto_container.h"
#include "formats/docx/export/exporter.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"
#include "model/formatting/styles.h"
#include "model/images/office_image.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/inline_picture_run.h"
#include "peak_rss.h"
#include "platform/images/picture.h"

namespace {

using qw::bench::PeakRssKb;

// Names the one item whose number follows the benchmark's argument. The body has 1,000 paragraphs
// unless paragraphs are what grows.
enum class Grow { Paragraphs, Bookmarks, Pictures, Styles };

// Fills the body first, because bookmarks and pictures are placed at positions in its text. The
// returned model is owned by the caller and is then only exported.
std::unique_ptr<qw::DocumentModel> BuildDocument(Grow grow, int64_t count) {
  auto model = qw::DocumentModel::Create();
  const int64_t paragraphs = grow == Grow::Paragraphs ? count : 1000;
  std::u16string text;
  // One paragraph is 36 characters and its mark, so the fixed body of 1,000 paragraphs has 37,000
  // positions.
  for (int64_t i = 0; i < paragraphs; ++i) text += u"Paragraph text of the synthetic body\r";
  qw::SetDocumentPlainText(*model, text, qw::DocumentModelChangeType::LoadNewDocument);
  qw::PieceTable& main = *model->MainPieceTable();
  if (grow == Grow::Bookmarks) {
    // The remainder keeps starts at 29,999 or below, inside the 37,000 positions of the body. With
    // the counts registered below it changes nothing: bookmark 9,999 starts at 9,999. A shorter
    // body would need a smaller limit.
    for (int64_t i = 0; i < count; ++i)
      main.Marks().CreateBookmark(static_cast<int32_t>(i % 30000), 1,
                                  u"mark" + qw::AsciiToUtf16(std::to_string(i)));
  }
  if (grow == Grow::Pictures) {
    // Widths run from 2 to 51 pixels and then repeat, so picture 50 is as wide as picture 0. Each
    // picture is still encoded and created anew, not shared.
    for (int64_t i = 0; i < count; ++i) {
      const auto image = qw::OfficeImage::CreateImage(qw::EncodePng(
          qw::Bitmap::Create(2 + static_cast<int32_t>(i % 50), 2, qw::PixelFormat::Rgb24)));
      qw::InsertInlinePicture(main, static_cast<int32_t>(i), image);
    }
  }
  if (grow == Grow::Styles) {
    qw::ParagraphStyleCollection& styles = model->ParagraphStyles();
    for (int64_t i = 0; i < count; ++i) {
      auto style = std::make_unique<qw::ParagraphStyle>(
          model.get(), nullptr, u"Style " + qw::AsciiToUtf16(std::to_string(i)));
      styles.Add(std::move(style));
    }
  }
  // Clears the history after the edits above, so the steps of building the document are not
  // carried into the measured export.
  model->History().Clear();
  return model;
}

// The model is built once and exported in each pass by a new exporter with new options, so
// building it stays out of the time.
void BM_DocxExport(benchmark::State& state, Grow grow) {
  const auto model = BuildDocument(grow, state.range(0));
  int64_t bytes = 0;
  for (auto _ : state) {
    qw::docx::Exporter exporter(*model, std::make_shared<qw::OpenXmlDocumentExporterOptions>());
    const std::vector<uint8_t> package = exporter.ExportPackage();
    bytes = static_cast<int64_t>(package.size());
    benchmark::DoNotOptimize(package.data());
  }
  state.counters["package_bytes"] = static_cast<double>(bytes);
  // Read after the loop, so the memory used to build the model can count in it as well as that of
  // the export.
  state.counters["peak_rss_kb"] = static_cast<double>(PeakRssKb());
}

void BM_StandardEncryption(benchmark::State& state) {
  std::vector<uint8_t> package(10 << 20);
  // Multiplication binds before the shift, and the cast keeps bits 24 to 31 of the product. Index
  // 1 gives 158 and index 2 gives 60, so neighbouring bytes differ widely.
  for (size_t i = 0; i < package.size(); ++i)
    package[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
  const qw::SecretText password(u"password");
  for (auto _ : state) {
    const std::vector<uint8_t> encrypted = qw::docx::OLECryptoContainer::Encrypt(package, password);
    benchmark::DoNotOptimize(encrypted.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(package.size()));
}

}  // namespace

BENCHMARK_CAPTURE(BM_DocxExport, paragraphs, Grow::Paragraphs)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
// The 1,000 paragraphs cost the same at both sizes here and in the two cases below, so a linear
// cost gives a ratio somewhat under 2.
BENCHMARK_CAPTURE(BM_DocxExport, bookmarks, Grow::Bookmarks)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DocxExport, pictures, Grow::Pictures)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DocxExport, styles, Grow::Styles)
    ->Arg(250)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StandardEncryption)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
