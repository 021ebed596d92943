// docconv IN [OUT [--encoding utf-8]]: loads IN through the model's load entry point (format
// detected), saves OUT when given (format from its extension; with --encoding utf-8, the text
// as it was read, in UTF-8 without a byte-order mark, whatever the file's encoding was, so that a
// person or a script can see what was read), and prints load_ms, load_cpu_ms, save_ms, paragraphs,
// characters and peak_rss_kb as key=value lines on standard error. The processor time of the load
// tells its cost when other programs share the machine and stretch the clock time.
#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string_view>

#include "base/exception.h"
#include "base/stream.h"
#include "base/text_encoding.h"
#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/core/importer_options.h"
#include "formats/core/internal_api.h"
#include "formats/core/plain_text_format.h"
#include "model/document/document_model.h"

namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

double CpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;  // kilobytes on Linux
}

void RegisterFormats() { qw::RegisterPlainTextFileFormats(); }

// The text as it was read, in UTF-8, with the line breaks it was read with.
void SaveAsUtf8Text(qw::DocumentModel& model, const std::filesystem::path& out) {
  qw::PlainTextDocumentExporterOptions options;
  options.SetEncoding(qw::kCodePageUtf8);
  options.SetWriteEncodingPreamble(false);
  qw::FileStream stream(out, qw::FileStream::Mode::Create);
  qw::InternalAPIOf(model).SaveDocumentPlainTextContent(stream, options);
}

}  // namespace

int main(int argc, char** argv) {
  const bool as_utf8 = argc == 5 && std::string_view(argv[3]) == "--encoding" &&
                       std::string_view(argv[4]) == "utf-8";
  if (argc < 2 || (argc > 3 && !as_utf8)) {
    std::fprintf(stderr, "usage: docconv IN [OUT [--encoding utf-8]]\n");
    return 2;
  }
  RegisterFormats();
  try {
    auto model = qw::DocumentModel::Create();
    qw::AddDocumentFormatServices(*model);
    auto start = std::chrono::steady_clock::now();
    const double cpu_start = CpuMilliseconds();
    qw::LoadDocument(*model, std::filesystem::path(argv[1]), qw::RichEditDocumentFormat::Undefined);
    const double load_ms = MillisecondsSince(start);
    const double load_cpu_ms = CpuMilliseconds() - cpu_start;

    double save_ms = 0;
    if (as_utf8) {
      start = std::chrono::steady_clock::now();
      SaveAsUtf8Text(*model, argv[2]);
      save_ms = MillisecondsSince(start);
    } else if (argc == 3) {
      const std::filesystem::path out(argv[2]);
      const qw::RichEditDocumentFormat format = qw::ExportFormatFromFileName(*model, out);
      start = std::chrono::steady_clock::now();
      if (format == qw::RichEditDocumentFormat::Undefined)
        qw::ThrowFileFormatNotSupportedException();
      qw::SaveDocument(*model, out, format);
      save_ms = MillisecondsSince(start);
    }

    const qw::PieceTable& main = *model->MainPieceTable();
    const int32_t paragraphs = main.Paragraphs().Count();
    // Characters without the paragraph marks.
    const int32_t characters = main.DocumentEndLogPosition() + 1 - paragraphs;
    std::fprintf(stderr,
                 "load_ms=%.3f\nload_cpu_ms=%.3f\nsave_ms=%.3f\nparagraphs=%d\ncharacters=%d\n"
                 "peak_rss_kb=%ld\n",
                 load_ms, load_cpu_ms, save_ms, paragraphs, characters, PeakRssKb());
  } catch (const qw::Exception& e) {
    std::fprintf(stderr, "error=%s\n", qw::Utf16ToUtf8(e.Message()).c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error=%s\n", e.what());
    return 1;
  }
  return 0;
}
