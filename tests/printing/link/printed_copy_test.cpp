// The program prints and exports an independent copy of the document: the copy's pages read as
// the document's own (the same page count and the same text on each page).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/core/document_content.h"
#include "formats/startup/document_engine_startup.h"
#include "model/document/document_model.h"
#include "model/fields/field_calculator_service.h"
#include "printing/link/rich_edit_printer.h"
#include "printing/link/rich_edit_report_link.h"
#include "printing/pdf/document.h"
#include "printing/pdf/export/export_flow.h"
#include "printing/pdf/pdf_test_support.h"
#include "printing/pdf/pdf_true_type_font.h"

namespace qw {
namespace {

// The document printed to a PDF, read back with pdftotext (one string per page, runs of white
// space as one space); `copy` prints the export copy as the editing control does.
std::vector<std::string> PrintedPages(const std::filesystem::path& file, bool copy,
                                      const pdf::testing::TempDir& dir) {
  InitializeDocumentEngine();
  std::unique_ptr<DocumentModel> model = DocumentModel::Create();
  AddDocumentFormatServices(*model);
  AddFieldServices(*model);
  LoadDocument(*model, file, RichEditDocumentFormat::Undefined);
  DocumentModelPrintingControl control(*model, copy);
  RichEditControlReportLink link(control);
  const auto pdf = dir.File(file.stem().string() + (copy ? "-copy.pdf" : ".pdf"));
  pdf::ExportEnvironment env;
  env.configure_file = [](pdf::File& f) { f.SetFontFactory(pdf::PDFFontFactory()); };
  EXPECT_TRUE(pdf::ExportToPDF(link, pdf, false, nullptr, env));
  const std::string text = pdf::testing::RunTool({"pdftotext", pdf.string(), "-"}).output;
  std::vector<std::string> pages(1);
  for (char c : text) {
    if (c == '\f') {
      pages.emplace_back();
    } else if (c != ' ' && c != '\n') {
      pages.back() += c;
    } else if (!pages.back().empty() && pages.back().back() != ' ') {
      pages.back() += ' ';
    }
  }
  if (pages.size() > 1 && pages.back().empty()) pages.pop_back();
  return pages;
}

// Page fields of a footer: the copy's footer had the field's code and its marks as plain text.
TEST(PrintedCopy, FooterPageNumbersOfTheCopyAreTheirResults) {
  pdf::testing::TempDir dir;
  const auto file = dir.File("numbers.rtf");
  std::ofstream(file) << R"({\rtf1\ansi\deff0{\fonttbl{\f0\froman Times New Roman;}})"
                      << R"({\footer \pard Page {\field{\*\fldinst PAGE}{\fldrslt 9}} of )"
                      << R"({\field{\*\fldinst NUMPAGES \\* MERGEFORMAT}{\fldrslt 9}}\par})"
                      << R"(\pard one\page two\page three\par})";
  const std::vector<std::string> pages = PrintedPages(file, true, dir);
  ASSERT_EQ(pages.size(), 3u);
  for (size_t i = 0; i < pages.size(); ++i)
    EXPECT_NE(pages[i].find("Page " + std::to_string(i + 1) + " of 3"), std::string::npos)
        << pages[i];
}

// The copy takes the document's default formatting (a plain-text file's paragraphs have no
// spacing, a new document's have), its settings (different odd and even headers), its headers
// and footers with their fields, and the lists of the styles it brings (numbered headings).
TEST(PrintedCopy, CorpusFilesPrintAsTheDocumentItself) {
  pdf::testing::TempDir dir;
  for (const char* name :
       {"txt/pandoc-writer-plain.txt", "docx/poi-Bug60341.docx",
        "docx/python-docx-doc-odd-even-hdrs.docx", "docx/poi-PageSpecificHeadFoot.docx",
        "docx/pandoc-enumerated_headings.docx"}) {
    SCOPED_TRACE(name);
    const std::filesystem::path file = std::filesystem::path(QW_CORPUS_DIR) / name;
    const std::vector<std::string> own = PrintedPages(file, false, dir);
    const std::vector<std::string> copied = PrintedPages(file, true, dir);
    EXPECT_EQ(copied.size(), own.size());
    for (size_t i = 0; i < std::min(own.size(), copied.size()); ++i)
      EXPECT_EQ(copied[i], own[i]) << "page " << i + 1;
  }
}

}  // namespace
}  // namespace qw
