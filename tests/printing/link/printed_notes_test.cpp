// The text of footnotes and endnotes reaches the printed pages and the PDF.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace
}  // namespace qw
