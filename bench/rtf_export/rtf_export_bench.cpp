// Writes RTF at N and 2N: paragraphs that use many colours, fonts and styles (found through maps,
// so the cost per paragraph stays flat), a large table, and hexadecimal PNG pictures (bytes per
// second of output). The documents are read from generated RTF first; only the write is timed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "base/code_page.h"
#include "base/stream.h"
#include "formats/core/importer_options.h"
#include "formats/rtf/export/exporter.h"
#include "formats/rtf/import/importer.h"
#include "model/document/document_model.h"
#include "platform/images/picture.h"

namespace {

// `count` paragraphs cycling through 500 colours, 200 fonts and 1,000 paragraph styles.
std::string StyledParagraphs(int64_t count) {
  std::string rtf = "{\\rtf1{\\fonttbl";
  for (int f = 0; f < 200; ++f)
    rtf += "{\\f" + std::to_string(f) + " Font" + std::to_string(f) + ";}";
  // The lone semicolon is entry 0, the automatic colour, so the 500 colours that follow have the
  // numbers 1 to 500. Number 301, for example, has red 44 and green 1.
  rtf += "}{\\colortbl;";
  for (int c = 0; c < 500; ++c)
    rtf += "\\red" + std::to_string(c % 256) + "\\green" + std::to_string(c / 256) + "\\blue7;";
  rtf += "}{\\stylesheet{Normal;}";
  for (int s = 1; s <= 1000; ++s)
    rtf += "{\\s" + std::to_string(s) + "\\sbasedon0 Style" + std::to_string(s) + ";}";
  rtf += "}";
  for (int64_t i = 0; i < count; ++i) {
    // Styles and colours count from 1 here, fonts from 0. Paragraph 1234 gets \s235, \f34 and
    // \cf235; as 200 and 500 both divide 1000, the combinations repeat after 1,000 paragraphs.
    rtf += "\\pard\\s" + std::to_string(1 + i % 1000) + "{\\f" + std::to_string(i % 200) + "\\cf" +
           std::to_string(1 + i % 500) + " text of a paragraph}\\par ";
  }
  rtf += "}";
  return rtf;
}

std::string Table(int64_t rows) {
  std::string row = "\\trowd";
  // \cellx gives the position of a cell's right edge, not its width, so the values must rise: 900,
  // 1800 and on to 9000.
  for (int c = 1; c <= 10; ++c) row += "\\cellx" + std::to_string(c * 900);
  row += "\\pard\\intbl";
  // The leading space only ends the control word before it and is not part of the cell's text. The
  // ten \cell marks match the ten \cellx edges.
  for (int c = 0; c < 10; ++c) row += " cell\\cell";
  row += "\\row ";
  std::string rtf = "{\\rtf1 ";
  for (int64_t r = 0; r < rows; ++r) rtf += row;
  rtf += "\\pard\\par}";
  return rtf;
}

std::string Pictures(int64_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string rtf = "{\\rtf1 ";
  for (int64_t i = 0; i < count; ++i) {
    // The pattern depends on i modulo 256, so picture 256 repeats picture 0, and both 500 and
    // 1,000 pictures hold 256 distinct ones.
    qw::Bitmap bitmap = qw::Bitmap::Create(64, 64, qw::PixelFormat::Rgb24);
    for (size_t p = 0; p < bitmap.pixels.size(); ++p)
      bitmap.pixels[p] = static_cast<uint8_t>((p * 7 + static_cast<size_t>(i)) & 0xFF);
    const std::vector<uint8_t> png = qw::EncodePng(bitmap);
    // The space at the end closes \pich64; without it, leading digits of the picture data would be
    // read as part of the height.
    rtf.append("{\\pict\\pngblip\\picw64\\pich64 ");
    for (const uint8_t b : png) {
      rtf.push_back(kDigits[b >> 4]);
      rtf.push_back(kDigits[b & 15]);
    }
    rtf.append("}\\par ");
  }
  rtf.push_back('}');
  return rtf;
}

std::unique_ptr<qw::DocumentModel> Load(const std::string& bytes) {
  auto model = qw::DocumentModel::Create();
  qw::MemoryStream stream(bytes);
  qw::rtf::Importer importer(*model, std::make_shared<qw::RtfDocumentImporterOptions>());
  importer.Import(&stream);
  return model;
}

void Write(benchmark::State& state, const std::string& rtf) {
  // Set before the read, so that the loaded text does not depend on the machine's own ANSI code
  // page.
  qw::SetSystemAnsiCodePageOverride(1252);
  const std::unique_ptr<qw::DocumentModel> model = Load(rtf);
  int64_t written = 0;
  for (auto _ : state) {
    // Each pass makes its own exporter, whose construction is timed, while all passes share the
    // one loaded model.
    qw::rtf::Exporter exporter(*model, std::make_shared<qw::RtfDocumentExporterOptions>());
    written = static_cast<int64_t>(exporter.ExportToText().size());
  }
  // The size from the last pass stands for all of them, which holds as long as each pass writes
  // the same output.
  state.SetBytesProcessed(state.iterations() * written);
  state.counters["output_bytes"] = static_cast<double>(written);
}

void BM_StyledParagraphs(benchmark::State& state) {
  Write(state, StyledParagraphs(state.range(0)));
}
BENCHMARK(BM_StyledParagraphs)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

void BM_Table(benchmark::State& state) { Write(state, Table(state.range(0))); }
BENCHMARK(BM_Table)->Arg(2'000)->Arg(4'000)->Unit(benchmark::kMillisecond);

void BM_Pictures(benchmark::State& state) { Write(state, Pictures(state.range(0))); }
BENCHMARK(BM_Pictures)->Arg(500)->Arg(1'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
