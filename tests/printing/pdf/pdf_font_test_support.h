// A PDF file with the real font classes, written to a temporary folder so that the black-box
// tools (qpdf, pdffonts, pdftotext) can read it.
#pragma once

#include <string>

#include "printing/pdf/document.h"
#include "printing/pdf/page_content.h"
#include "printing/pdf/pdf_test_support.h"
#include "printing/pdf/pdf_text_output.h"
#include "printing/pdf/pdf_true_type_font.h"

namespace qw::pdf::testing {

struct FontTestFile {
  PSPDFFile file;
  TempDir dir;

  FontTestFile(bool use_cid_fonts, bool embed_fonts, bool compress = false) {
    file.SetFontFactory(PDFFontFactory());
    file.SetUseCIDFonts(use_cid_fonts);
    file.SetEmbedFonts(embed_fonts);
    file.SetCompressStreams(compress);
  }

  PSPDFCustomFont* Font(std::u16string name, FontStyles style = {},
                        int32_t charset = kDefaultCharset) {
    return file.AddFont({std::move(name), charset, style});
  }

  // Writes lines of text top-down on a new page, each in the given font.
  PSPDFPageContent& Lines(PSPDFCustomFont* font, std::initializer_list<std::u16string_view> lines) {
    PSPDFPageContent& content = file.AddPage().Content();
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
