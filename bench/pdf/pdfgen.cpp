// pdfgen OUTDIR: writes sample PDF files with the PDF writer and prints, for each, the time it
// took, the process's peak resident memory after it, and the file size as key=value lines on
// standard error. The fonts are the system's; FONTCONFIG_FILE names another fontconfig file to
// write the same samples with another set of fonts (for example only OpenType fonts with CFF
// outlines as fallbacks).
#include "pdfgen.h"
#include "peak_rss.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>

namespace {

using qw::pdf::pdfgen::Context;

struct Output {
  const char* file_name;
  void (*write)(const Context&, const std::filesystem::path&);
};

// Add an output here: a file name and the function that writes it.
constexpr Output kOutputs[] = {
    {"text.pdf", qw::pdf::pdfgen::WriteTextPdf},
    {"images.pdf", qw::pdf::pdfgen::WriteImagesPdf},
    {"encrypted.pdf", qw::pdf::pdfgen::WriteEncryptedPdf},
    {"signed.pdf", qw::pdf::pdfgen::WriteSignedPdf},
    {"big.pdf", qw::pdf::pdfgen::WriteBigPdf},
};

using qw::bench::PeakRssKb;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pdfgen OUTDIR\n");
    return 2;
  }
  Context context;
  context.out_dir = argv[1];
  std::filesystem::create_directories(context.out_dir);
  int failures = 0;
  for (const Output& output : kOutputs) {
    const std::filesystem::path path = context.out_dir / output.file_name;
    const std::string key = std::filesystem::path(output.file_name).stem().string();
    const auto start = std::chrono::steady_clock::now();
    try {
      output.write(context, path);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s.error=%s\n", key.c_str(), e.what());
      ++failures;
      continue;
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "%s.time_ms=%.2f\n", key.c_str(), ms);
    std::fprintf(stderr, "%s.peak_rss_kb=%ld\n", key.c_str(), PeakRssKb());
    std::fprintf(stderr, "%s.size_bytes=%llu\n", key.c_str(),
                 static_cast<unsigned long long>(std::filesystem::file_size(path)));
  }
  return failures == 0 ? 0 : 1;
}
