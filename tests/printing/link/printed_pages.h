// What a printed document reads as: the pages of its PDF as pdftotext gives them.
#pragma once

#include <filesystem>
#include <memory>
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

namespace qw::testing {

// The file loaded as the program loads a document it prints: with the format and field services.
inline std::unique_ptr<DocumentModel> LoadedForPrinting(const std::filesystem::path& file) {
  InitializeDocumentEngine();
  std::unique_ptr<DocumentModel> model = DocumentModel::Create();
  AddDocumentFormatServices(*model);
  AddFieldServices(*model);
  LoadDocument(*model, file, RichEditDocumentFormat::Undefined);
  return model;
}

// The document printed to a PDF in `dir`; `copy` prints the export copy as the editing control
// does.
inline std::filesystem::path PrintedPdf(const std::filesystem::path& file, bool copy,
                                        const pdf::testing::TempDir& dir) {
  std::unique_ptr<DocumentModel> model = LoadedForPrinting(file);
  DocumentModelPrintingControl control(*model, copy);
  RichEditControlReportLink link(control);
  const auto pdf = dir.File(file.stem().string() + (copy ? "-copy.pdf" : ".pdf"));
  pdf::ExportEnvironment env;
  env.configure_file = [](pdf::File& f) { f.SetFontFactory(pdf::PDFFontFactory()); };
  EXPECT_TRUE(pdf::ExportToPDF(link, pdf, false, nullptr, env));
  return pdf;
}

// The printed document's words with their boxes (pdftotext -bbox), one line a word: where the
// words stand and how large they print.
inline std::string PrintedWordBoxes(const std::filesystem::path& file, bool copy,
                                    const pdf::testing::TempDir& dir) {
  const std::filesystem::path pdf = PrintedPdf(file, copy, dir);
  const std::string html = pdf::testing::RunTool({"pdftotext", "-bbox", pdf.string(), "-"}).output;
  std::string words;
  for (size_t at = html.find("<word "); at != std::string::npos; at = html.find("<word ", at + 1))
    words += html.substr(at, html.find('\n', at) - at) + '\n';
  return words;
}

// The document printed to a PDF, read back with pdftotext (one string per page, runs of white
// space as one space); `copy` prints the export copy as the editing control does.
inline std::vector<std::string> PrintedPages(const std::filesystem::path& file, bool copy,
                                             const pdf::testing::TempDir& dir) {
  const std::filesystem::path pdf = PrintedPdf(file, copy, dir);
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

}  // namespace qw::testing
