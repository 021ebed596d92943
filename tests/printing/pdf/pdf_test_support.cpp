#include "pdf_test_support.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>

#include "printing/pdf/pdf_text.h"

extern char** environ;

namespace qw::pdf::testing {

ToolResult RunTool(const std::vector<std::string>& args) {
  ToolResult result;
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {127, "pipe failed"};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  if (rc != 0) {
    close(pipe_fds[0]);
    return {127, "cannot start " + args[0] + " (is it installed?)"};
  }
  char buffer[4096];
  ssize_t n = 0;
  while ((n = read(pipe_fds[0], buffer, sizeof(buffer))) > 0)
    result.output.append(buffer, size_t(n));
  close(pipe_fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  return result;
}

TempDir::TempDir() {
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() /
          ("qw_pdf_test_" + std::to_string(getpid()) + "_" + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string RenderWithReaders(const std::filesystem::path& pdf, const TempDir& scratch) {
  const std::string file = pdf.string();
  // Every reader writes its pages to files (or nowhere), so whatever it prints is a complaint.
  const std::vector<std::vector<std::string>> readers = {
      {"pdftoppm", "-r", "20", "-png", file, scratch.File("poppler").string()},
      {"gs", "-q", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-sDEVICE=nullpage", file},
      {"mutool", "draw", "-q", "-N", "-r", "20", "-o", scratch.File("mupdf%d.png").string(), file},
  };
  std::string complaints;
  for (const std::vector<std::string>& reader : readers) {
    const ToolResult result = RunTool(reader);
    if (result.exit_code != 0 || !result.output.empty()) {
      complaints +=
          reader[0] + " (exit " + std::to_string(result.exit_code) + "): " + result.output + "\n";
    }
  }
  return complaints;
}

std::string AsciiTestFont::EncodeText(std::u16string_view text) {
  std::string bytes(text.begin(), text.end());
  return "(" + PDFEscapeText(bytes) + ")";
}

void AsciiTestFont::WriteParams(Writer& writer) {
  CustomFont::WriteParams(writer);
  writer.WriteString("/Encoding /WinAnsiEncoding");
}

FontFactory AsciiTestFontFactory() {
  return [](FontList& owner, const FontSpec& spec, FontCreationOptions) {
    return std::make_unique<AsciiTestFont>(owner, spec);
  };
}

}  // namespace qw::pdf::testing
