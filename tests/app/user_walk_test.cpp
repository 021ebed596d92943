// What a new user does with a document in the main window's editing control, over corpus files of
// every format: type at both ends, format a line, delete, undo all of it and redo it, save in every
// format and read each file back, and export a PDF. Nothing raises and no typed letter is lost.
// QW_USER_WALK_ALL=1 walks every docx, rtf, doc, html and txt file of the corpus.
#include <gtest/gtest.h>
#include <memory>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/rich_edit_control_host.h"
#include "base/utf.h"
#include "control/window/rich_edit_control.h"
#include "formats/startup/document_engine_startup.h"
#include "model/core/document_format.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"

namespace qw {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = QW_CORPUS_DIR;
const char* const kFolders[] = {"docx", "rtf", "doc", "html", "txt"};

std::vector<std::string> WalkedFiles() {
  if (const char* all = std::getenv("QW_USER_WALK_ALL"); all != nullptr && *all == '1') {
    std::vector<std::string> files;
    for (const char* folder : kFolders) {
      for (const auto& entry : fs::directory_iterator(kCorpus / folder))
        files.push_back(fs::relative(entry.path(), kCorpus).string());
    }
    std::sort(files.begin(), files.end());
    return files;
  }
  // Tables, lists, notes, fields, pictures and headers, one or two of each format; the page
  // references once made the selection's row walk stand still.
  return {"docx/pandoc-golden-tables.docx",
          "docx/pandoc-golden-lists.docx",
          "docx/pandoc-golden-notes.docx",
          "docx/pandoc-golden-image.docx",
          "docx/pandoc-overlapping_targets.docx",
          "rtf/pandoc-bookmark.rtf",
          "rtf/pandoc-unicode.rtf",
          "doc/poi-hyperlink.doc",
          "doc/poi-pageref.doc",
          "doc/poi-footnote.doc",
          "doc/poi-ThreeColHeadFoot.doc",
          "html/tika-testHTML_metadata.html",
          "txt/tika-testTXT_win-1252.txt"};
}

struct Saved {
  const char* extension;
  RichEditDocumentFormat format;
  bool keeps_hidden_text;
};
const Saved kSaved[] = {{".docx", RichEditDocumentFormat::OpenXml, true},
                        {".rtf", RichEditDocumentFormat::Rtf, true},
                        {".doc", RichEditDocumentFormat::Doc, true},
                        {".html", RichEditDocumentFormat::Html, false},
                        {".txt", RichEditDocumentFormat::PlainText, false}};

// Text formatted in capitals comes back in capitals: letters are compared without their case.
bool Contains(std::u16string text, std::u16string part) {
  const auto lower = [](std::u16string& s) {
    for (char16_t& c : s)
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  };
  lower(text);
  lower(part);
  return text.find(part) != std::u16string::npos;
}

// The main story's text with its hidden text: typing into a paragraph whose style hides its text
// types hidden text (as one corpus file's Normal style does), which the plain text leaves out.
std::u16string StoryText(RichEditControl& control) {
  const PieceTable& story = *control.GetInnerControl()->GetDocumentModel().MainPieceTable();
  return story.GetPlainText(0, story.DocumentEndLogPosition() + 1);
}

class UserWalkTest : public ::testing::TestWithParam<std::string> {
 protected:
  static void SetUpTestSuite() { InitializeDocumentEngine(); }
  static void Pump() {
    for (int i = 0; i < 20; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  RichEditControl& Control() { return host_.Control(); }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&Control(), key, modifiers);
    Pump();
  }
  // Typed text waits for the flush timer; its tick inserts it.
  void Type(const char* text) {
    QTest::keyClicks(&Control(), text);
    now_ += 1000;
    Control().Typing().FlushTimer()->Tick();
    Pump();
  }
  fs::path Temp(const std::string& extension) const {
    return fs::temp_directory_path() / ("qw_user_walk_" + std::to_string(::getpid()) + extension);
  }

  RichEditControlHost host_;
  uint32_t now_ = 5000;
};

// Files the program refuses to open, with the reason it gives.
const std::map<std::string, std::string> kRefused = {
    {"docx/pandoc-command-7691.docx", "Strict Open XML documents are not currently supported"},
};

TEST_P(UserWalkTest, EditsUndoRedoSavesAndExportsWithoutLosingText) {
  const fs::path file = kCorpus / GetParam();
  if (const auto refused = kRefused.find(GetParam()); refused != kRefused.end()) {
    try {
      host_.LoadDocument(Utf8ToUtf16(file.string()), RichEditDocumentFormat::Undefined);
      ADD_FAILURE() << "opened";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), refused->second);
    }
    return;
  }
  host_.LoadDocument(Utf8ToUtf16(file.string()), RichEditDocumentFormat::Undefined);
  Control().Typing().SetTickSource([this] { return now_; });
  host_.Widget()->resize(900, 700);
  host_.Widget()->show();
  Pump();
  const std::u16string original = Control().DocumentServer().Text();
  const std::u16string original_story = StoryText(Control());

  Key(Qt::Key_Home, Qt::ControlModifier);
  Type("Quobrant ");
  // A document protected as read-only takes no typing (two of the corpus are).
  if (Control().GetInnerControl()->GetDocumentModel().IsDocumentProtectionEnabled()) {
    Key(Qt::Key_Return);
    EXPECT_EQ(Control().DocumentServer().Text(), original);
    EXPECT_FALSE(Control().DocumentServer().CanUndo());
    return;
  }
  Key(Qt::Key_End, Qt::ControlModifier);
  Key(Qt::Key_Return);
  Type("walked!!");
  Key(Qt::Key_Home, Qt::ControlModifier);
  Key(Qt::Key_End, Qt::ShiftModifier);
  for (Qt::Key key : {Qt::Key_B, Qt::Key_I, Qt::Key_U}) Key(key, Qt::ControlModifier);
  // Back at the end, the two marks typed last go again; Delete there has nothing to take.
  Key(Qt::Key_End, Qt::ControlModifier);
  Key(Qt::Key_Backspace);
  Key(Qt::Key_Backspace);
  Key(Qt::Key_Delete);
  const std::u16string edited = Control().DocumentServer().Text();
  const std::u16string story = StoryText(Control());
  ASSERT_TRUE(Contains(story, u"walked")) << Utf16ToUtf8(story.substr(0, 300));
  ASSERT_FALSE(Contains(story, u"walked!")) << Utf16ToUtf8(story.substr(0, 300));
  ASSERT_TRUE(Contains(story, u"Quobrant")) << Utf16ToUtf8(story.substr(0, 300));
  // Plain text and HTML leave hidden text out: what the plain text shows here, they keep.
  const bool walked_shown = Contains(edited, u"walked");

  int steps = 0;
  for (; Control().DocumentServer().CanUndo() && steps < 100; ++steps) {
    Control().DocumentServer().Undo();
    Pump();
  }
  EXPECT_GT(steps, 0);
  EXPECT_EQ(Control().DocumentServer().Text(), original);
  EXPECT_EQ(StoryText(Control()), original_story);
  while (Control().DocumentServer().CanRedo() && steps-- > 0) {
    Control().DocumentServer().Redo();
    Pump();
  }
  EXPECT_EQ(Control().DocumentServer().Text(), edited);
  EXPECT_EQ(StoryText(Control()), story);

  for (const Saved& saved : kSaved) {
    const fs::path target = Temp(saved.extension);
    Control().DocumentServer().SaveDocument(Utf8ToUtf16(target.string()), saved.format);
    const std::unique_ptr<RichEditControl> owned_reader = RichEditControl::Create();
    RichEditControl& reader = *owned_reader;
    reader.DocumentServer().LoadDocument(Utf8ToUtf16(target.string()), saved.format);
    if (saved.keeps_hidden_text || walked_shown) {
      EXPECT_TRUE(Contains(StoryText(reader), u"walked")) << saved.extension;
    }
    EXPECT_TRUE(Contains(StoryText(reader), u"Quobrant")) << saved.extension;
    fs::remove(target);
  }

  const fs::path pdf = Temp(".pdf");
  host_.ExportToPdf(pdf);
  std::string head(5, '\0');
  std::ifstream(pdf, std::ios::binary).read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
  fs::remove(pdf);
}

INSTANTIATE_TEST_SUITE_P(Corpus, UserWalkTest, ::testing::ValuesIn(WalkedFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           std::replace_if(
                               name.begin(), name.end(),
                               [](char c) {
                                 return std::isalnum(static_cast<unsigned char>(c)) == 0;
                               },
                               '_');
                           return name;
                         });

}  // namespace
}  // namespace qw

namespace qw {
namespace {

// A table whose vertically merged cell runs over a page: the cells of its next rows began on the
// page before and their text ran over into the next page before the table was split there. When
// the table ended, those cells were taken out of the first page's piece and their text rows on the
// next page kept the freed cells, which the PDF export then read. The three files put the table's
// break at three of the rows that show it (the paragraphs before the table differ).
TEST_F(UserWalkTest, ATableWhoseCellsRanOverIntoTheNextPageExportsToPdf) {
  for (const char* name : {"table_across_pages_after_31.docx", "table_across_pages_after_40.docx",
                           "table_across_pages_after_56.docx"}) {
    const fs::path file = fs::path(QW_SOURCE_DIR) / "tests" / "app" / "data" / name;
    host_.LoadDocument(Utf8ToUtf16(file.string()), RichEditDocumentFormat::OpenXml);
    Pump();
    const fs::path pdf = Temp(".pdf");
    host_.ExportToPdf(pdf);
    std::string head(5, '\0');
    std::ifstream(pdf, std::ios::binary).read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-") << name;
    fs::remove(pdf);
  }
}

}  // namespace
}  // namespace qw
