#include "pdf_test_support.h"

#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "printing/pdf/pdf_text.h"

namespace qw::pdf::testing {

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

std::string QpdfNormalForm(const std::filesystem::path& pdf, const TempDir& scratch) {
  const std::filesystem::path out = scratch.File(pdf.filename().string() + ".qdf");
  const ToolResult result = RunTool(
      {"qpdf", "--qdf", "--static-id", "--object-streams=disable", pdf.string(), out.string()});
  if (result.exit_code != 0) return {};
  std::string normal;
  std::istringstream lines(ReadFileBytes(out));
  for (std::string line; std::getline(lines, line);) {
    // The cross-reference table gives offsets, which those comments move.
    if (line == "xref") break;
    if (line.rfind("%% Original object ID:", 0) != 0) normal += line + "\n";
  }
  return normal;
}

std::string FirstDifference(const std::string& a, const std::string& b) {
  std::istringstream left(a);
  std::istringstream right(b);
  std::string l;
  std::string r;
  for (int line = 1;; ++line) {
    const bool has_left = static_cast<bool>(std::getline(left, l));
    const bool has_right = static_cast<bool>(std::getline(right, r));
    if (!has_left && !has_right) return {};
    if (has_left != has_right || l != r) {
      return "line " + std::to_string(line) + ": \"" + (has_left ? l.substr(0, 200) : "<end>") +
             "\" against \"" + (has_right ? r.substr(0, 200) : "<end>") + "\"";
    }
  }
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
