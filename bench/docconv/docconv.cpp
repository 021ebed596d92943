// docconv [--password PASSWORD] IN [OUT]: loads IN through the model's load entry point (format
// detected), saves OUT when given (format from its extension), and prints load_ms, load_cpu_ms,
// save_ms, paragraphs, characters and peak_rss_kb as key=value lines on standard error. The
// processor time of the load tells its cost when other programs share the machine and stretch the
// clock time. An encrypted DOCX opens with the password given (never printed); without the right
// one the load ends with one error line.
#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "base/exception.h"
#include "base/secret_text.h"
#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/core/plain_text_format.h"
#include "formats/docx/import/open_xml_format.h"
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

void RegisterFormats() {
  qw::RegisterPlainTextFileFormats();
  qw::RegisterOpenXmlImportFormat();
}

}  // namespace

int main(int argc, char** argv) {
  std::u16string password;
  if (argc >= 3 && std::strcmp(argv[1], "--password") == 0) {
    password = qw::Utf8ToUtf16(argv[2]);
    // Keep the password out of the process's argument list once read.
    std::memset(argv[2], 0, std::strlen(argv[2]));
    argv += 2;
    argc -= 2;
  }
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: docconv [--password PASSWORD] IN [OUT]\n");
    return 2;
  }
  RegisterFormats();
  try {
    auto model = qw::DocumentModel::Create();
    qw::AddDocumentFormatServices(*model);
    model->EncryptionProperties().SetPassword(password);
    qw::WipeMemory(password.data(), password.size() * sizeof(char16_t));
    auto start = std::chrono::steady_clock::now();
    const double cpu_start = CpuMilliseconds();
    qw::LoadDocument(*model, std::filesystem::path(argv[1]), qw::RichEditDocumentFormat::Undefined);
    const double load_ms = MillisecondsSince(start);
    const double load_cpu_ms = CpuMilliseconds() - cpu_start;

    double save_ms = 0;
    if (argc == 3) {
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
