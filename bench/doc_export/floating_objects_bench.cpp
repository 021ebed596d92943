// Floating pictures and text boxes saved as DOC and opened again at N and 2N (linear): at N 1,000
// floating pictures (100 different images, so that the blip store holds each once) and 200 text
// boxes of one paragraph each, anchored in 1,200 paragraphs. The document is read from generated
// RTF first; the save and the open are timed apart.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/code_page.h"
#include "base/stream.h"
#include "formats/core/document_content.h"
#include "formats/core/importer_options.h"
#include "formats/doc/export/doc_export_format.h"
#include "formats/doc/export/exporter.h"
#include "formats/doc/import/doc_format.h"
#include "formats/rtf/import/importer.h"
#include "model/document/document_model.h"
#include "platform/images/picture.h"

namespace {

// Two lowercase digits are written per byte, high half first, because picture data in RTF is hex
// text: the byte 0xA7 becomes "a7".
std::string HexPng(int32_t width, int32_t height) {
  const std::vector<uint8_t> png =
      qw::EncodePng(qw::Bitmap::Create(width, height, qw::PixelFormat::Rgba32));
  std::string hex;
  for (const uint8_t b : png) {
    constexpr char kDigits[] = "0123456789abcdef";
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

std::string SyntheticDocument(int64_t scale) {
  std::vector<std::string> images;
  // Only the width, 8 to 107, sets the images apart, as nothing is drawn into them. With equal
  // sizes they would no longer count as 100 different images.
  for (int32_t i = 0; i < 100; ++i) images.push_back(HexPng(8 + i, 8));
  std::string rtf = "{\\rtf1 ";
  const int64_t pictures = 1000 * scale;
  const int64_t text_boxes = 200 * scale;
  for (int64_t i = 0; i < pictures; ++i) {
    // The left edge steps through 50 positions and starts over: picture 53 gets 53 % 50 * 100 =
    // 300, and its right edge below is 300 + 1440 = 1740.
    const std::string left = std::to_string(i % 50 * 100);
    // The shape group closes before \par, so each picture is anchored in a paragraph of its own.
    // Images are reused by i % 100: ten times each at scale 1 and twenty times at scale 2, so a
    // larger scale adds shapes but no new images.
    rtf += "Picture " + std::to_string(i) + "{\\shp{\\*\\shpinst\\shpleft" + left +
           "\\shptop0\\shpright" + std::to_string(i % 50 * 100 + 1440) +
           "\\shpbottom720\\shpwr2{\\sp{\\sn pib}{\\sv {\\pict\\pngblip " +
           images[static_cast<size_t>(i % 100)] + "}}}}}\\par ";
  }
  for (int64_t i = 0; i < text_boxes; ++i) {
    // The \par inside \shptxt ends the paragraph of the box; the one after the closing braces ends
    // the paragraph that anchors it.
    rtf += "Box " + std::to_string(i) +
           "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright2000\\shpbottom1000\\shpwr2"
           "{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt Text of box " +
           std::to_string(i) + "\\par}}}\\par ";
  }
  return rtf + "}";
}

std::unique_ptr<qw::DocumentModel> Read(const std::string& rtf) {
  // A fixed code page keeps the reading of the RTF independent of the machine's own setting.
  qw::SetSystemAnsiCodePageOverride(1252);
  auto model = qw::DocumentModel::Create();
  qw::rtf::Importer importer(*model, std::make_shared<qw::RtfDocumentImporterOptions>());
  qw::MemoryStream stream(rtf);
  importer.Import(&stream);
  return model;
}

std::vector<uint8_t> Save(qw::DocumentModel& model) {
  qw::MemoryStream stream;
  qw::doc::Exporter(model, std::make_shared<qw::DocDocumentExporterOptions>()).Export(stream);
  return stream.TakeData();
}

void BM_SaveFloatingObjects(benchmark::State& state) {
  // The model is built once, outside the timed loop, and every iteration saves that same model.
  const auto model = Read(SyntheticDocument(state.range(0)));
  size_t bytes = 0;
  for (auto _ : state) bytes = Save(*model).size();
  // N is the scale, 1 or 2, not the number of objects.
  state.SetComplexityN(state.range(0));
  state.counters["output_mb"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_SaveFloatingObjects)
    ->Arg(1)
    ->Arg(2)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_OpenFloatingObjects(benchmark::State& state) {
  qw::RegisterDocImportFormat();
  // The temporary model lives until the end of this full expression, so it outlasts the save that
  // uses it.
  const std::vector<uint8_t> bytes = Save(*Read(SyntheticDocument(state.range(0))));
  for (auto _ : state) {
    // A new model and stream are made per iteration, so each load starts from an empty document
    // and the first byte. Creating and destroying the model is therefore part of the measured
    // time.
    auto model = qw::DocumentModel::Create();
    qw::AddDocumentFormatServices(*model);
    qw::MemoryStream saved(bytes);
    qw::LoadDocument(*model, saved, qw::RichEditDocumentFormat::Doc, u"");
    benchmark::DoNotOptimize(model.get());
  }
  state.SetComplexityN(state.range(0));
  state.counters["input_mb"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_OpenFloatingObjects)
    ->Arg(1)
    ->Arg(2)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
