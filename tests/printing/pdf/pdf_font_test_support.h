// A PDF file with the real font classes, written to a temporary folder so that the black-box
// tools (qpdf, pdffonts, pdftotext, the readers) can read it; and private sets of fonts, so that
// what a test gets does not depend on the fonts of the machine.
#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "platform/fonts/font_catalog.h"
#include "printing/pdf/document.h"
#include "printing/pdf/page_content.h"
#include "printing/pdf/pdf_fallback_fonts.h"
#include "printing/pdf/pdf_test_support.h"
#include "printing/pdf/pdf_text_output.h"
#include "printing/pdf/pdf_true_type_font.h"

namespace qw::pdf::testing {

// Debian's folders of the fonts the tests use.
inline constexpr const char* kUrwFonts = "/usr/share/fonts/opentype/urw-base35";
inline constexpr const char* kLiberationFonts = "/usr/share/fonts/truetype/liberation2";

// The fonts of some folders and nothing else: a fontconfig file of our own (no system rules, no
// aliases: families are asked for by their own names), the catalog over it and a fallback
// manager over that catalog.
struct PrivateFonts {
  TempDir dir;
  std::unique_ptr<FontCatalog> catalog;
  std::unique_ptr<FontsManager> manager;

  explicit PrivateFonts(std::initializer_list<std::string> font_dirs) {
    const auto config = dir.File("fonts.conf");
    std::ofstream out(config);
    out << "<?xml version=\"1.0\"?>\n<fontconfig>\n";
    for (const std::string& font_dir : font_dirs) out << "  <dir>" << font_dir << "</dir>\n";
    out << "  <cachedir>" << dir.File("cache").string() << "</cachedir>\n</fontconfig>\n";
    out.close();
    catalog = std::make_unique<FontCatalog>(config);
    manager = std::make_unique<FontsManager>(*catalog);
  }

  // The file's fonts, and the fallbacks for characters they lack, come from this set only.
  void Use(File& pdf_file) const {
    pdf_file.SetFontFactory(PDFFontFactory(*catalog));
    pdf_file.FontList().SetFontsManager(manager.get());
  }
};

struct FontTestFile {
  File file;
  TempDir dir;

  FontTestFile(bool use_cid_fonts, bool embed_fonts, bool compress = false) {
    file.SetFontFactory(PDFFontFactory());
    file.SetUseCIDFonts(use_cid_fonts);
    file.SetEmbedFonts(embed_fonts);
    file.SetCompressStreams(compress);
  }

  CustomFont* Font(std::u16string name, FontStyles style = {}, int32_t charset = kDefaultCharset) {
    return file.AddFont({std::move(name), charset, style});
  }

  // Writes lines of text top-down on a new page, each in the given font.
  PageContent& Lines(CustomFont* font, std::initializer_list<std::u16string_view> lines) {
    PageContent& content = file.AddPage().Content();
    content.SetFont(font);
    content.SetFontSize(14);
    double y = 40;
    for (std::u16string_view line : lines) {
      TextOut(content, line, 40, y);
      y += 24;
    }
    return content;
  }

  // Saves and returns the path.
  std::filesystem::path Save(const std::string& name = "test.pdf") {
    const auto path = dir.File(name);
    file.SaveToFile(path);
    return path;
  }
};

}  // namespace qw::pdf::testing
