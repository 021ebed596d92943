// The text of footnotes and endnotes reaches the printed pages and the PDF.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "printed_pages.h"

namespace qw {
namespace {

using testing::PrintedPages;

TEST(PrintedNotes, AFootnoteOfAnRtfFileStandsAtTheFootOfItsPageWithItsNumber) {
  pdf::testing::TempDir dir;
  const auto file = dir.File("note.rtf");
  std::ofstream(file)
      << R"({\rtf1\ansi\deff0{\fonttbl{\f0 Liberation Serif;}}\pard Body{\super\chftn}{\footnote\pard\plain{\super\chftn} NOTETEXT is the note body.} after.\par})";
  const std::vector<std::string> pages = PrintedPages(file, false, dir);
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
    for (const std::string& page :
         PrintedPages(std::string(QW_CORPUS_DIR) + "/" + c.file, false, dir))
      all += page + "\f";
    for (const char* note : c.notes)
      EXPECT_NE(all.find(note), std::string::npos)
          << note << " in …" << all.substr(all.size() - std::min<size_t>(all.size(), 400));
  }
}

// Notes the last page cannot hold go on to pages of their own after it, with their page's header
// (they were cut at the foot of the last page): thirty long endnotes after a page of text, and
// one footnote of several pages. Every word of every note is printed once, in order.
TEST(PrintedNotes, NotesTheLastPageCannotHoldGoOnToPagesOfTheirOwn) {
  pdf::testing::TempDir dir;
  std::string words;
  for (int i = 0; i < 80; ++i) words += " w" + std::to_string(i);
  const std::string head =
      R"({\rtf1\ansi\deff0{\fonttbl{\f0 Liberation Serif;}}{\header\pard HEADER\par})";
  std::string end_notes = head + R"(\fet1)";
  for (int n = 0; n < 30; ++n)
    end_notes += R"(\pard Paragraph)" + words + R"({\super\chftn}{\footnote\ftnalt\pard\plain)" +
                 R"({\super\chftn} E)" + std::to_string(n) + words + "}\\par\n";
  std::string long_words;
  for (int i = 0; i < 1500; ++i) long_words += " f" + std::to_string(i);
  const std::string foot_note = head + R"(\pard Body{\super\chftn}{\footnote\pard\plain)" +
                                R"({\super\chftn} NOTE)" + long_words + " LAST}\\par";
  struct Case {
    const char* name;
    const std::string& rtf;
    std::vector<std::string> expected;  // in the order printed
  };
  std::vector<std::string> end_expected;
  for (int n = 0; n < 30; ++n) {
    end_expected.push_back(" E" + std::to_string(n) + " w0 ");
    end_expected.push_back(" w79");
  }
  const Case cases[] = {
      {"endnotes.rtf", end_notes, end_expected},
      {"footnote.rtf", foot_note, {"NOTE f0 f1 ", " f749 ", " f1499 LAST"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = dir.File(c.name);
    std::ofstream(file) << c.rtf << "}";
    const std::vector<std::string> pages = PrintedPages(file, true, dir);
    ASSERT_GT(pages.size(), 1u);
    std::string all;
    for (const std::string& page : pages) {
      EXPECT_EQ(page.rfind("HEADER ", 0), 0u) << page.substr(0, 80);
      all += page + " ";
    }
    size_t at = 0;
    for (const std::string& text : c.expected) {
      const size_t found = all.find(text, at);
      ASSERT_NE(found, std::string::npos) << text << " after " << at;
      // Once: a note's rows go on where they stopped, none shown twice.
      if (text.rfind(" w", 0) != 0) {
        EXPECT_EQ(all.find(text, found + 1), std::string::npos) << text;
      }
      at = found + text.size() - 1;
    }
  }
}

}  // namespace
}  // namespace qw
