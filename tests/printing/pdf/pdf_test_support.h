// Shared helpers of the PDF writer tests: running the black-box PDF tools (qpdf, poppler-utils)
// with an argument vector, temporary folders, and small fixtures.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "printing/pdf/custom_font.h"
#include "support/run_tool.h"

namespace qw::pdf::testing {

using qw::testing::RunTool;
using qw::testing::ToolResult;

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path File(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::string ReadFileBytes(const std::filesystem::path& path);

// The file as qpdf rewrites it in its normal form (objects renumbered in the order they are
// reached from the trailer, streams uncompressed), without the comments that name the original
// numbers and without the cross-reference table: two files that differ only in their objects'
// order and numbers give the same text. Empty when qpdf fails.
std::string QpdfNormalForm(const std::filesystem::path& pdf, const TempDir& scratch);
// The first line where two texts differ, with its number and both versions; empty when equal.
std::string FirstDifference(const std::string& a, const std::string& b);

// What the PDF readers say while they render every page of a file (poppler's pdftoppm,
// Ghostscript, MuPDF): each reader that wrote anything or failed, with its words, empty when all
// were silent. A reader that is not installed is a complaint too (install-deps.sh installs them),
// so a machine without one fails the test instead of passing it unchecked.
std::string RenderWithReaders(const std::filesystem::path& pdf, const TempDir& scratch);

// A font that encodes ASCII as a literal string, for structure tests that need a selected font.
class AsciiTestFont final : public CustomFont {
 public:
  AsciiTestFont(FontList& owner, const FontSpec& spec)
      : CustomFont(owner, false, spec, owner.DefaultCharset()) {}
  bool CanEncodeText(char32_t c) const override { return c < 0x80; }
  std::string EncodeText(std::u16string_view text) override;
  int32_t TextWidth(std::u16string_view text) override {
    return static_cast<int32_t>(text.size() * 500);
  }
  std::string GetSubType() const override { return "/Type1"; }
  void WriteParams(Writer& writer) override;
};

FontFactory AsciiTestFontFactory();

}  // namespace qw::pdf::testing
