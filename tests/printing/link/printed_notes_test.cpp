// The text of footnotes and endnotes reaches the printed pages and the PDF.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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

// The document as printed to a PDF, read back with pdftotext (one string per page).
std::vector<std::string> PrintedPages(const std::filesystem::path& file,
                                      const pdf::testing::TempDir& dir) {
  InitializeDocumentEngine();
  std::unique_ptr<DocumentModel> model = DocumentModel::Create();
  AddDocumentFormatServices(*model);
  AddFieldServices(*model);
  LoadDocument(*model, file, RichEditDocumentFormat::Undefined);
  DocumentModelPrintingControl control(*model, false);
  RichEditControlReportLink link(control);
  const auto pdf = dir.File(file.stem().string() + ".pdf");
  pdf::ExportEnvironment env;
  env.configure_file = [](pdf::File& f) { f.SetFontFactory(pdf::PDFFontFactory()); };
  EXPECT_TRUE(pdf::ExportToPDF(link, pdf, false, nullptr, env));
  const std::string text = pdf::testing::RunTool({"pdftotext", pdf.string(), "-"}).output;
  // Pages apart, runs of white space as one space.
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

TEST(PrintedNotes, AFootnoteOfAnRtfFileStandsAtTheFootOfItsPageWithItsNumber) {
  pdf::testing::TempDir dir;
  const auto file = dir.File("note.rtf");
  std::ofstream(file)
      << R"({\rtf1\ansi\deff0{\fonttbl{\f0 Liberation Serif;}}\pard Body{\super\chftn}{\footnote\pard\plain{\super\chftn} NOTETEXT is the note body.} after.\par})";
  const std::vector<std::string> pages = PrintedPages(file, dir);
  ASSERT_EQ(pages.size(), 1u);
  const size_t body = pages[0].find("Body1 after.");
  const size_t note = pages[0].find("1 NOTETEXT is the note body.");
  EXPECT_NE(body, std::string::npos) << pages[0];
  ASSERT_NE(note, std::string::npos) << pages[0];
  EXPECT_LT(body, note);
}

// Corpus files with notes: each note's text is printed.
TEST(PrintedNotes, CorpusNotesArePrinted) {
  struct Case {
    const char* file;
    std::vector<const char*> notes;
  };
  const Case cases[] = {
      {"docx/mammoth-footnotes.docx", {"A tachyon walks into a bar.", "Fin."}},
      {"docx/pandoc-golden-notes.docx", {"My note."}},
      {"docx/tika-testWORD_endnote_table.docx", {"This is endnote text in a table"}},
      {"rtf/pandoc-footnote.rtf",
       {"See Sahlins, Bateson, and Geertz for a complete bibliography.",
        "A complete bibliography will be found at the end of this chapter."}},
  };
  pdf::testing::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string all;
    for (const std::string& page : PrintedPages(std::string(QW_CORPUS_DIR) + "/" + c.file, dir))
      all += page + "\f";
    for (const char* note : c.notes)
      EXPECT_NE(all.find(note), std::string::npos)
          << note << " in …" << all.substr(all.size() - std::min<size_t>(all.size(), 400));
  }
}

}  // namespace
}  // namespace qw
