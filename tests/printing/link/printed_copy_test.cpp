// The program prints and exports an independent copy of the document: the copy's pages read as
// the document's own (the same page count and the same text on each page).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "layout/formatter/page_controllers.h"
#include "printed_pages.h"
#include "printing/link/document_printer.h"
#include "printing/link/office_bricks.h"
#include "printing/link/rich_edit_report_link.h"

namespace qw {
namespace {

using testing::PrintedPages;
using testing::PrintedWordBoxes;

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

// Page fields in a text box of a footer count as the footer's own do, page by page: the box's
// story was not among the document's stories, so its fields kept the values stored in the file.
TEST(PrintedCopy, PageFieldsInFooterTextBoxesCountEachPage) {
  pdf::testing::TempDir dir;
  const auto file = dir.File("box-numbers.rtf");
  const std::string footer =
      R"({\footer \pard {\shp{\*\shpinst\shpleft0\shptop0\shpright6000\shpbottom600)"
      R"(\shpbxcolumn\shpbypara\shpwr3{\sp{\sn shapeType}{\sv 202}}{\shptxt \pard Box page )"
      R"({\field{\*\fldinst PAGE}{\fldrslt 7}} of {\field{\*\fldinst NUMPAGES}{\fldrslt 7}} )"
      R"(in {\field{\*\fldinst SECTIONPAGES}{\fldrslt 7}}\par}}}\par})";
  std::ofstream(file) << R"({\rtf1\ansi\deff0{\fonttbl{\f0\froman Times New Roman;}})" << footer
                      << R"(\pard one\page two\page three\sect\sectd)" << footer
                      << R"(\pard four\page five\par})";
  const char* words[] = {"one", "two", "three", "four", "five"};
  const int section_pages[] = {3, 3, 3, 2, 2};
  for (bool copy : {false, true}) {
    SCOPED_TRACE(copy ? "copy" : "document");
    const std::vector<std::string> pages = PrintedPages(file, copy, dir);
    ASSERT_EQ(pages.size(), 5u);
    for (size_t i = 0; i < pages.size(); ++i) {
      const std::string box =
          "Box page " + std::to_string(i + 1) + " of 5 in " + std::to_string(section_pages[i]);
      EXPECT_NE(pages[i].find(box), std::string::npos) << pages[i];
      EXPECT_NE(pages[i].find(words[i]), std::string::npos) << pages[i];
    }
  }
}

// A story's last paragraph in the copy is the copy's own: it printed in the copy's default style,
// so a one-paragraph footer lost its style's tab stops and font, and notes and text boxes their
// text's size and spacing (the 118 pages of a file with 182 notes printed as 123). The copy's
// words stand where the document's own do, as large.
TEST(PrintedCopy, LastParagraphsOfFootersNotesAndTextBoxesKeepTheirStyles) {
  pdf::testing::TempDir dir;
  const auto footer = dir.File("footer-style.rtf");
  std::ofstream(footer) << R"({\rtf1\ansi\deff0{\fonttbl{\f0\froman Times New Roman;}})"
                        << R"({\stylesheet{\s0 Normal;}{\s15\tqc\tx4680\tqr\tx9360 footer;}})"
                        << R"({\footer\pard\plain\s15 left\tab centre\tab right\par})"
                        << R"(\pard\plain\s0 Body.\par})";
  const std::filesystem::path corpus(QW_CORPUS_DIR);
  for (const std::filesystem::path& file :
       {footer, corpus / "docx/mammoth-footnotes.docx", corpus / "docx/poi-endnotes.docx",
        corpus / "docx/poi-DiffFirstPageHeadFoot.docx",
        corpus / "docx/pandoc-text_in_shape_format.docx"}) {
    SCOPED_TRACE(file.filename().string());
    const std::string own = PrintedWordBoxes(file, false, dir);
    EXPECT_NE(own.find("<word "), std::string::npos);
    EXPECT_EQ(PrintedWordBoxes(file, true, dir), own);
  }
}

// The copy's words stand where the document's own do: tables in a file's default table style of
// a name of its own (pandoc's "Table", with cell margins and a first-row condition) took the
// copy's default style, their text at the cell's edge; a bold section mark after a right tab's
// page number lost its bold, the number a device unit off.
TEST(PrintedCopy, CorpusFilesPrintTheirWordsWhereTheDocumentDoes) {
  pdf::testing::TempDir dir;
  const std::filesystem::path corpus(QW_CORPUS_DIR);
  for (const char* name : {"docx/pandoc-golden-tables.docx", "docx/pandoc-table_gridbefore.docx",
                           "doc/poi-watermark.doc"}) {
    SCOPED_TRACE(name);
    const std::string own = PrintedWordBoxes(corpus / name, false, dir);
    EXPECT_NE(own.find("<word "), std::string::npos);
    EXPECT_EQ(PrintedWordBoxes(corpus / name, true, dir), own);
  }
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

// The rows of a printed document, page by page: each page's size, then the top and bottom of
// every row of text (its text bricks, at their depth in the page's cells), in order.
std::vector<std::string> PrintedRows(DocumentModel& model, bool copy) {
  DocumentModelPrintingControl control(model, copy);
  RichEditControlReportLink link(control);
  link.RebuildReport();
  std::vector<std::string> pages;
  for (const auto& page : link.RootCell().Items()) {
    std::vector<std::tuple<int, int32_t, int32_t>> rows;
    const auto walk = [&rows](const auto& self, const OfficeBrick& cell, int depth) -> void {
      for (const auto& item : cell.Items()) {
        if (dynamic_cast<const OfficeTextBrick*>(item.get()))
          rows.emplace_back(depth, item->BoundsRect().top, item->BoundsRect().bottom);
        if (const auto* inner = dynamic_cast<const OfficeBrick*>(item.get()))
          self(self, *inner, depth + 1);
      }
    };
    walk(walk, static_cast<const OfficeBrick&>(*page), 0);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    const auto& bounds = page->BoundsRect();
    std::string text = std::to_string(bounds.Width()) + "x" + std::to_string(bounds.Height());
    for (const auto& [depth, top, bottom] : rows) {
      text +=
          " " + std::to_string(depth) + ":" + std::to_string(top) + "-" + std::to_string(bottom);
    }
    pages.push_back(std::move(text));
  }
  return pages;
}

// Every `shards`-th file of a corpus folder from the `shard`-th prints its rows through the
// export copy where the document itself prints them.
void ExpectCopiedRowsAsTheDocuments(const char* folder, int shard = 0, int shards = 1) {
  InitializeDocumentEngine();
  std::vector<std::filesystem::path> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(QW_CORPUS_DIR) / folder))
    files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  int compared = 0;
  for (size_t i = static_cast<size_t>(shard); i < files.size(); i += static_cast<size_t>(shards)) {
    SCOPED_TRACE(files[i].filename().string());
    std::unique_ptr<DocumentModel> model, copied_model;
    try {
      model = testing::LoadedForPrinting(files[i]);
      copied_model = testing::LoadedForPrinting(files[i]);
    } catch (const Exception&) {
      continue;  // a file the program refuses to open (strict DOCX) prints nothing either way
    }
    const std::vector<std::string> own = PrintedRows(*model, false);
    const std::vector<std::string> copied = PrintedRows(*copied_model, true);
    ASSERT_EQ(copied.size(), own.size());
    for (size_t page = 0; page < own.size(); ++page)
      EXPECT_EQ(copied[page], own[page]) << "page " << page + 1;
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

TEST(CopiedCorpusRtf, EveryRowPrintsWhereTheDocumentPrintsIt) {
  ExpectCopiedRowsAsTheDocuments("rtf");
}
TEST(CopiedCorpusDocxFirstHalf, EveryRowPrintsWhereTheDocumentPrintsIt) {
  ExpectCopiedRowsAsTheDocuments("docx", 0, 2);
}
TEST(CopiedCorpusDocxSecondHalf, EveryRowPrintsWhereTheDocumentPrintsIt) {
  ExpectCopiedRowsAsTheDocuments("docx", 1, 2);
}
TEST(CopiedCorpusDoc, EveryRowPrintsWhereTheDocumentPrintsIt) {
  ExpectCopiedRowsAsTheDocuments("doc");
}
TEST(CopiedCorpusTextAndHtml, EveryRowPrintsWhereTheDocumentPrintsIt) {
  ExpectCopiedRowsAsTheDocuments("txt");
  ExpectCopiedRowsAsTheDocuments("html");
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

// The pass that counts pages goes on without laying any page out whole again: a page layout
// cleared and laid out again before it was released (a drop cap's frame, a checkbox's row, a
// table's page) was taken for layout going back to a released page, and the file was laid out
// whole.
TEST(PagedPrintLayout, CorpusFilesAreCountedWithoutGoingBackToAReleasedPage) {
  InitializeDocumentEngine();
  for (const char* name : {"docx/pandoc-drop_cap.docx", "docx/poi-checkboxes.docx",
                           "docx/poi-bug59058.docx", "docx/poi-integration-stress005.docx"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<DocumentModel> model =
        testing::LoadedForPrinting(std::filesystem::path(QW_CORPUS_DIR) / name);
    model->SetLayoutUnit(DocumentLayoutUnit::Document);
    BrickDocumentPrinter printer(*model);
    printer.PrepareFormat();
    PagedPrintLayout pass(printer);
    pass.FormatToEndReleasing();
    EXPECT_TRUE(pass.Finished());
    EXPECT_FALSE(pass.WentBack());
    EXPECT_GE(pass.PageCount(), 1);
  }
}

}  // namespace
}  // namespace qw
