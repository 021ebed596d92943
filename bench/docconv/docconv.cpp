// docconv [--password PASSWORD] IN [OUT [--encoding utf-8]]: loads IN through the model's load
// entry point (format detected), saves OUT when given (format from its extension; with --encoding
// utf-8, the text as it was read, in UTF-8 without a byte-order mark, whatever the file's encoding
// was, so that a person or a script can see what was read), and prints load_ms, load_cpu_ms,
// save_ms, paragraphs, characters and peak_rss_kb as key=value lines on standard error. The
// processor time of the load tells its cost when other programs share the machine and stretch the
// clock time. An encrypted DOCX opens with the password given (never printed); without the right
// one the load ends with one error line.
//
// docconv --dir FOLDER [--isolate]: loads every file of the folder (in name order), prints one
// line per file (its load time, or its error) and the folder's total load time, and exits
// non-zero when a file failed. With --to FORMAT instead, each file that loads is saved in that
// format and read back (SaveFolderAs). With --isolate each file loads in a child process limited to
// 1 GiB of memory and 60 seconds, so that a crash, a hang or a runaway allocation is reported as
// such.
//
// docconv --dump A: loads A (format detected) and prints its model dump lines in document order.
//
// docconv --compare A B: loads both files (formats detected) and prints the lines of their model
// dumps (corpus/model_dump.h: paragraphs with style, list and properties, runs, tables, fields,
// list levels, ...) that the other lacks, "- " for A's and "+ " for B's, each line of a story led
// by the story's name; exits 0 when the dumps are equal, 1 when they differ, 2 when a file does not
// load. Twins of one document written in two formats are checked this way.
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/exception.h"
#include "base/secret_text.h"
#include "base/stream.h"
#include "base/text_encoding.h"
#include "base/utf.h"
#include "corpus/model_dump.h"
#include "formats/core/document_content.h"
#include "formats/core/importer_options.h"
#include "formats/core/internal_api.h"
#include "formats/core/plain_text_format.h"
#include "formats/docx/export/open_xml_export_format.h"
#include "formats/docx/import/open_xml_format.h"
#include "formats/rtf/export/rtf_export_format.h"
#include "formats/rtf/import/rtf_format.h"
#include "formats/startup/document_engine_startup.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/simple_paragraph.h"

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

// Input megabytes read per second of loading.
double MegabytesPerSecond(uintmax_t bytes, double ms) {
  return ms > 0 ? static_cast<double>(bytes) / 1e6 / (ms / 1e3) : 0.0;
}

long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;  // kilobytes on Linux
}

void RegisterFormats() { qw::InitializeDocumentEngine(); }

// Loads one file; the error message on failure, nothing on success.
std::string LoadOne(const std::filesystem::path& file, double& load_ms) {
  try {
    auto model = qw::DocumentModel::Create();
    qw::AddDocumentFormatServices(*model);
    const auto start = std::chrono::steady_clock::now();
    qw::LoadDocument(*model, file, qw::RichEditDocumentFormat::Undefined);
    load_ms = MillisecondsSince(start);
  } catch (const qw::Exception& e) {
    return qw::Utf16ToUtf8(e.Message());
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

// The same in a child process with limits; "crashed (signal N)" and the like when it did not end
// by itself.
std::string LoadIsolated(const std::filesystem::path& file, double& load_ms) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return "cannot create a pipe";
  const pid_t child = fork();
  if (child < 0) return "cannot start a process";
  if (child == 0) {
    close(pipe_fds[0]);
#if !defined(__SANITIZE_ADDRESS__)
    // The sanitizers reserve far more address space than they use: only plain builds are capped.
    const rlimit memory{1ul << 30, 1ul << 30};
    setrlimit(RLIMIT_AS, &memory);
#endif
    alarm(60);
    double ms = 0;
    const std::string error = LoadOne(file, ms);
    const std::string report = error.empty() ? "ok " + std::to_string(ms) : "error " + error;
    if (write(pipe_fds[1], report.data(), report.size()) < 0) _exit(3);
    _exit(0);
  }
  close(pipe_fds[1]);
  std::string report;
  char buffer[512];
  for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, static_cast<size_t>(n));
  close(pipe_fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    return signal == SIGALRM ? "hung (no result in 60 s)"
                             : "crashed (signal " + std::to_string(signal) + ")";
  }
  if (report.rfind("ok ", 0) == 0) {
    load_ms = std::stod(report.substr(3));
    return {};
  }
  if (report.rfind("error ", 0) == 0) return report.substr(6);
  return "ended without a result";
}

int LoadFolder(const std::filesystem::path& folder, bool isolate) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  double total_ms = 0;
  uintmax_t loaded_bytes = 0;
  int failed = 0;
  for (const auto& file : files) {
    double ms = 0;
    const std::string error = isolate ? LoadIsolated(file, ms) : LoadOne(file, ms);
    if (error.empty()) {
      total_ms += ms;
      loaded_bytes += std::filesystem::file_size(file);
      std::fprintf(stderr, "file=%s load_ms=%.3f\n", file.filename().c_str(), ms);
    } else {
      ++failed;
      std::fprintf(stderr, "file=%s error=%s\n", file.filename().c_str(), error.c_str());
    }
  }
  std::fprintf(stderr, "files=%zu\nfailed=%d\ntotal_load_ms=%.3f\nmb_per_s=%.3f\npeak_rss_kb=%ld\n",
               files.size(), failed, total_ms, MegabytesPerSecond(loaded_bytes, total_ms),
               PeakRssKb());
  return failed == 0 ? 0 : 1;
}

// --dir FOLDER --to FORMAT (an extension a writer is registered for: txt, docx, ...): every file
// that loads is saved in that format in memory and read back; one line per file with its load,
// save and reload times, the saved size and whether the reread story has the first one's text
// (or the error), then the totals. Exits non-zero when a file fails to load, save or read back.
int SaveFolderAs(const std::filesystem::path& folder, std::string_view extension) {
  const qw::RichEditDocumentFormat format = [&] {
    auto probe = qw::DocumentModel::Create();
    qw::AddDocumentFormatServices(*probe);
    return qw::ExportFormatFromFileName(*probe, "x." + std::string(extension));
  }();
  if (format == qw::RichEditDocumentFormat::Undefined) {
    std::fprintf(stderr, "error=no writer for .%.*s\n", static_cast<int>(extension.size()),
                 extension.data());
    return 2;
  }
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  auto story_text = [](qw::DocumentModel& model) {
    const qw::PieceTable& main = *model.MainPieceTable();
    return main.GetPlainText(0, main.DocumentEndLogPosition() + 1);
  };
  double total_load_ms = 0;
  double total_save_ms = 0;
  uintmax_t loaded_bytes = 0;
  int failed = 0;
  for (const auto& file : files) {
    const std::string name = file.filename().string();
    double load_ms = 0;
    double save_ms = 0;
    try {
      auto model = qw::DocumentModel::Create();
      qw::AddDocumentFormatServices(*model);
      auto start = std::chrono::steady_clock::now();
      qw::LoadDocument(*model, file, qw::RichEditDocumentFormat::Undefined);
      load_ms = MillisecondsSince(start);
      total_load_ms += load_ms;
      loaded_bytes += std::filesystem::file_size(file);
      qw::MemoryStream stream;
      start = std::chrono::steady_clock::now();
      qw::SaveDocument(*model, stream, format, u"");
      save_ms = MillisecondsSince(start);
      total_save_ms += save_ms;
      auto again = qw::DocumentModel::Create();
      qw::AddDocumentFormatServices(*again);
      qw::MemoryStream saved(stream.TakeData());
      start = std::chrono::steady_clock::now();
      qw::LoadDocument(*again, saved, format, u"");
      const double reload_ms = MillisecondsSince(start);
      const bool same = story_text(*model) == story_text(*again);
      std::fprintf(
          stderr, "file=%s load_ms=%.3f save_ms=%.3f reload_ms=%.3f bytes=%lld same_text=%d\n",
          name.c_str(), load_ms, save_ms, reload_ms, static_cast<long long>(saved.Size()), same);
    } catch (const qw::Exception& e) {
      ++failed;
      std::fprintf(stderr, "file=%s error=%s\n", name.c_str(),
                   qw::Utf16ToUtf8(e.Message()).c_str());
    } catch (const std::exception& e) {
      ++failed;
      std::fprintf(stderr, "file=%s error=%s\n", name.c_str(), e.what());
    }
  }
  std::fprintf(stderr,
               "files=%zu\nfailed=%d\ntotal_load_ms=%.3f\ntotal_save_ms=%.3f\nmb_per_s=%.3f\n"
               "peak_rss_kb=%ld\n",
               files.size(), failed, total_load_ms, total_save_ms,
               MegabytesPerSecond(loaded_bytes, total_load_ms), PeakRssKb());
  return failed == 0 ? 0 : 1;
}

// The model dump of a file, or false (with the error printed) when it does not load.
bool DumpFile(const std::filesystem::path& file, std::vector<std::string>& dump) {
  try {
    auto model = qw::DocumentModel::Create();
    qw::AddDocumentFormatServices(*model);
    qw::LoadDocument(*model, file, qw::RichEditDocumentFormat::Undefined);
    dump = qw::corpus::ModelDumpLines(*model);
    return true;
  } catch (const qw::Exception& e) {
    std::fprintf(stderr, "file=%s error=%s\n", file.c_str(), qw::Utf16ToUtf8(e.Message()).c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "file=%s error=%s\n", file.c_str(), e.what());
  }
  return false;
}

int DumpOne(const std::filesystem::path& file) {
  std::vector<std::string> dump;
  if (!DumpFile(file, dump)) return 2;
  for (const std::string& line : dump) std::printf("%s\n", line.c_str());
  return 0;
}

int CompareFiles(const std::filesystem::path& first, const std::filesystem::path& second) {
  std::vector<std::vector<std::string>> dumps(2);
  if (!DumpFile(first, dumps[0]) || !DumpFile(second, dumps[1])) return 2;
  const size_t lines_a = dumps[0].size();
  const size_t lines_b = dumps[1].size();
  const std::vector<std::string> differing =
      qw::corpus::DifferingDumpLines(qw::corpus::StoryNamedDumpLines(std::move(dumps[0])),
                                     qw::corpus::StoryNamedDumpLines(std::move(dumps[1])));
  for (const std::string& line : differing) std::printf("%s\n", line.c_str());
  std::fprintf(stderr, "lines_a=%zu\nlines_b=%zu\ndiffering=%zu\n", lines_a, lines_b,
               differing.size());
  return differing.empty() ? 0 : 1;
}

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
  std::u16string password;
  if (argc >= 3 && std::strcmp(argv[1], "--password") == 0) {
    password = qw::Utf8ToUtf16(argv[2]);
    // Keep the password out of the process's argument list once read.
    std::memset(argv[2], 0, std::strlen(argv[2]));
    argv += 2;
    argc -= 2;
  }
  if (argc == 3 && std::strcmp(argv[1], "--dump") == 0) {
    RegisterFormats();
    return DumpOne(argv[2]);
  }
  if (argc == 4 && std::strcmp(argv[1], "--compare") == 0) {
    RegisterFormats();
    return CompareFiles(argv[2], argv[3]);
  }
  if (argc == 5 && std::strcmp(argv[1], "--dir") == 0 && std::strcmp(argv[3], "--to") == 0) {
    RegisterFormats();
    return SaveFolderAs(argv[2], argv[4]);
  }
  if (argc >= 3 && std::strcmp(argv[1], "--dir") == 0) {
    const bool isolate = argc == 4 && std::strcmp(argv[3], "--isolate") == 0;
    if (argc > 4 || (argc == 4 && !isolate)) {
      std::fprintf(stderr, "usage: docconv --dir FOLDER [--isolate]\n");
      return 2;
    }
    RegisterFormats();
    return LoadFolder(argv[2], isolate);
  }
  const bool as_utf8 = argc == 5 && std::string_view(argv[3]) == "--encoding" &&
                       std::string_view(argv[4]) == "utf-8";
  if (argc < 2 || (argc > 3 && !as_utf8)) {
    std::fprintf(stderr,
                 "usage: docconv IN [OUT [--encoding utf-8]] | docconv --dir FOLDER [--isolate] | "
                 "docconv --dir FOLDER --to FORMAT | docconv --dump A | docconv --compare A B\n");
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
