// roundtrip_diff FILE --to FORMAT [--diff]: loads FILE (format detected), saves it in FORMAT (the
// extension a file of that format would have: docx, rtf, html, txt), loads what was saved, and
// prints how many lines of the two models' dumps differ (lines=, reloaded_lines=,
// differing_lines=); with
// --diff also the lines themselves, "-" for the first load's, "+" for the reload's.
//
// roundtrip_diff --dir FOLDER --to FORMAT: the same for every file of FOLDER, one line each, then
// files=, failed=, identical=, total_differing_lines=. A file that does not load or save is a
// failed line with its error; the exit code is non-zero then.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "base/exception.h"
#include "base/stream.h"
#include "base/utf.h"
#include "corpus/corpus_text.h"
#include "corpus/model_dump.h"
#include "formats/core/document_content.h"
#include "formats/core/plain_text_format.h"
#include "formats/docx/export/open_xml_export_format.h"
#include "formats/docx/import/open_xml_format.h"
#include "formats/html/export/html_exporter.h"
#include "formats/html/import/html_format.h"
#include "formats/rtf/export/rtf_export_format.h"
#include "formats/rtf/import/rtf_format.h"
#include "model/document/document_model.h"

namespace {

namespace fs = std::filesystem;

struct Result {
  std::string error;
  std::vector<std::string> first;
  std::vector<std::string> reloaded;
  size_t differing = 0;
};

std::vector<std::u16string> Wide(const std::vector<std::string>& lines) {
  std::vector<std::u16string> wide;
  wide.reserve(lines.size());
  for (const auto& line : lines) wide.push_back(qw::Utf8ToUtf16(line));
  return wide;
}

Result RoundTrip(const fs::path& file, const std::string& format_extension) {
  Result result;
  try {
    auto model = qw::DocumentModel::Create();
    qw::AddDocumentFormatServices(*model);
    qw::LoadDocument(*model, file, qw::RichEditDocumentFormat::Undefined);
    result.first = qw::corpus::ModelDumpLines(*model);
    const qw::RichEditDocumentFormat format =
        qw::ExportFormatFromFileName(*model, fs::path("x." + format_extension));
    if (format == qw::RichEditDocumentFormat::Undefined)
      throw std::runtime_error("no writer for " + format_extension);
    qw::MemoryStream saved;
    qw::SaveDocument(*model, saved, format, u"");
    saved.SetPosition(0);
    auto reloaded = qw::DocumentModel::Create();
    qw::AddDocumentFormatServices(*reloaded);
    qw::LoadDocument(*reloaded, saved, format, u"");
    result.reloaded = qw::corpus::ModelDumpLines(*reloaded);
  } catch (const qw::Exception& e) {
    result.error = qw::Utf16ToUtf8(e.Message());
    return result;
  } catch (const std::exception& e) {
    result.error = e.what();
    return result;
  }
  const size_t matched = qw::corpus::MatchedWords(Wide(result.first), Wide(result.reloaded));
  result.differing = result.first.size() + result.reloaded.size() - 2 * matched;
  return result;
}

// The lines of each dump that the other lacks, counted out of a multiset: enough to see what a
// round trip lost or changed.
void PrintDifferences(const Result& result) {
  for (const auto& line : qw::corpus::DifferingDumpLines(result.first, result.reloaded))
    std::printf("%s\n", line.c_str());
}

void RegisterFormats() {
  qw::RegisterPlainTextFileFormats();
  qw::RegisterOpenXmlImportFormat();
  qw::RegisterOpenXmlExportFormat();
  qw::RegisterRtfImportFileFormat();
  qw::RegisterRtfExportFormat();
  qw::RegisterHtmlImportFileFormat();
  qw::RegisterHtmlExportFormat();
}

int RoundTripFolder(const fs::path& folder, const std::string& format) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  int failed = 0;
  int identical = 0;
  size_t total = 0;
  for (const auto& file : files) {
    const std::string name = file.filename().string();
    const Result result = RoundTrip(file, format);
    if (!result.error.empty()) {
      ++failed;
      std::printf("file=%s error=%s\n", name.c_str(), result.error.c_str());
      continue;
    }
    if (result.differing == 0) ++identical;
    total += result.differing;
    std::printf("file=%s lines=%zu differing_lines=%zu\n", name.c_str(), result.first.size(),
                result.differing);
  }
  std::printf("files=%zu\nfailed=%d\nidentical=%d\ntotal_differing_lines=%zu\n", files.size(),
              failed, identical, total);
  return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool folder = !args.empty() && args[0] == "--dir";
  if (folder) args.erase(args.begin());
  const bool print_diff = std::erase(args, "--diff") > 0;
  if (args.size() != 3 || args[1] != "--to" || (folder && print_diff)) {
    std::fprintf(stderr,
                 "usage: roundtrip_diff FILE --to FORMAT [--diff] | roundtrip_diff --dir FOLDER "
                 "--to FORMAT\n");
    return 2;
  }
  RegisterFormats();
  if (folder) return RoundTripFolder(args[0], args[2]);
  const Result result = RoundTrip(args[0], args[2]);
  if (!result.error.empty()) {
    std::printf("error=%s\n", result.error.c_str());
    return 1;
  }
  std::printf("lines=%zu\nreloaded_lines=%zu\ndiffering_lines=%zu\n", result.first.size(),
              result.reloaded.size(), result.differing);
  if (print_diff) PrintDifferences(result);
  return 0;
}
