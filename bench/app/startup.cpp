// startup [FILE]: the program's start, as quobrant-writer runs it, up to the first painted window
// (with the document when one is given); prints startup_ms and peak_rss_kb on standard error and
// ends. Needs a display (xvfb-run -a).
#include <sys/resource.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <optional>

#include "app/languages.h"
#include "app/program.h"
#include "base/culture.h"
#include "base/program_heap.h"
#include "base/utf.h"
#include "formats/startup/document_engine_startup.h"
#include "printing/link/document_printer.h"

int main(int argc, char** argv) {
  const auto start = std::chrono::steady_clock::now();
  qw::ConfigureProgramHeap();
  QApplication application(argc, argv);
  qw::InitializeDocumentEngine();
  qw::RegisterTextBoxContentPrinter();
  qw::MainWindowOptions options;
  options.culture = qw::CurrentCulture();
  options.data_folder = qw::ProgramDataFolder();
  std::optional<std::u16string> document;
  if (argc > 1) document = qw::Utf8ToUtf16(argv[1]);
  return qw::RunMainWindow(document, std::move(options), [start](qw::MainWindow& window) {
    const auto ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr, "startup_ms=%.1f\npeak_rss_kb=%ld\n", ms, usage.ru_maxrss);
    window.hide();
    QApplication::quit();
  });
}
