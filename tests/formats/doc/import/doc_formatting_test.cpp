// Formatting of real Word 97-2003 documents: the runs and paragraphs of corpus files carry the
// character and paragraph properties their modifiers give, checked against what the documents
// show (and against the RTF twin LibreOffice wrote from the same source).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/utf.h"
#include "corpus/model_dump.h"
#include "formats/core/document_content.h"
#include "formats/doc/import/doc_format.h"
#include "formats/docx/import/open_xml_format.h"
#include "formats/rtf/import/rtf_format.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/styles.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/numbering/numbering_list_level.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"

namespace qw {
namespace {

namespace fs = std::filesystem;
const fs::path kCorpus = QW_CORPUS_DIR;

class DocFormatting : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterDocImportFormat();
    RegisterRtfImportFileFormat();
  }

  static std::unique_ptr<DocumentModel> Load(const std::string& name,
                                             RichEditDocumentFormat format) {
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    LoadDocument(*model, kCorpus / name, format);
    return model;
  }
  static std::unique_ptr<DocumentModel> LoadDoc(const std::string& name) {
    return Load("doc/" + name, RichEditDocumentFormat::Doc);
  }
};

// The first run of the main text whose text contains `text`; null when none.
const TextRunBase* FindRun(const DocumentModel& model, std::u16string_view text) {
  const PieceTable& main = *model.MainPieceTable();
  for (int32_t i = 0; i < main.Runs().Count(); ++i) {
    const TextRunBase* run = main.Run(i);
    if (run->GetPlainText(main.TextBuffer()).find(text) != std::u16string::npos) return run;
  }
  return nullptr;
}

// The paragraph of the main text whose text contains `text`; -1 when none.
int32_t FindParagraph(const DocumentModel& model, std::u16string_view text) {
  const PieceTable& main = *model.MainPieceTable();
  for (int32_t p = 0; p < main.Paragraphs().Count(); ++p) {
    const Paragraph& paragraph = *main.Paragraphs()[p];
    std::u16string all;
    for (int32_t r = paragraph.FirstRunIndex(); r <= paragraph.LastRunIndex(); ++r)
      all += main.Run(r)->GetPlainText(main.TextBuffer());
    if (all.find(text) != std::u16string::npos) return p;
  }
  return -1;
}

TEST_F(DocFormatting, RunsCarryTheirDirectFormatting) {
  struct Case {
    const char* file;
    const char16_t* text;
    bool bold;
    bool italic;
    UnderlineType underline;
    bool all_caps;
  };
  const Case cases[] = {
      {"poi-test2.doc", u"bold", true, false, UnderlineType::None, false},
      {"poi-test2.doc", u"italic", false, true, UnderlineType::None, false},
      {"poi-test2.doc", u"underlined", false, false, UnderlineType::Single, false},
      {"poi-test2.doc", u" and ", false, false, UnderlineType::None, false},
      // The all-caps run (0x083B); the file has no small capitals.
      {"poi-capitalized.doc", u"capitalized", false, false, UnderlineType::None, true},
      {"poi-capitalized.doc", u"The following", false, false, UnderlineType::None, false},
  };
  for (const Case& c : cases) {
    const auto model = LoadDoc(c.file);
    const TextRunBase* run = FindRun(*model, c.text);
    ASSERT_NE(run, nullptr) << c.file;
    const CharacterFormattingInfo& f = run->MergedCharacterFormatting();
    EXPECT_EQ(f.font_bold, c.bold) << c.file << " " << Utf16ToUtf8(c.text);
    EXPECT_EQ(f.font_italic, c.italic) << c.file << " " << Utf16ToUtf8(c.text);
    EXPECT_EQ(f.font_underline_type, c.underline) << c.file << " " << Utf16ToUtf8(c.text);
    EXPECT_EQ(f.all_caps, c.all_caps) << c.file << " " << Utf16ToUtf8(c.text);
  }
}

TEST_F(DocFormatting, ParagraphsCarryTheirDirectFormatting) {
  const auto model = LoadDoc("poi-page-break-before.doc");
  const PieceTable& main = *model->MainPieceTable();
  const int32_t second = FindParagraph(*model, u"Line 2");
  ASSERT_GE(second, 1);
  EXPECT_TRUE(main.Paragraphs()[second]->MergedParagraphFormatting().page_break_before);
  EXPECT_FALSE(main.Paragraphs()[FindParagraph(*model, u"Line 1")]
                   ->MergedParagraphFormatting()
                   .page_break_before);
}

TEST_F(DocFormatting, StylesReachRunsAndParagraphs) {
  // The run's character style "HTML Cite" is italic; the run's own italic byte 0x81 asks for
  // the opposite of its style's value.
  const auto model = LoadDoc("poi-Bug53182.doc");
  const TextRunBase* run = FindRun(*model, u"This sentence");
  ASSERT_NE(run, nullptr);
  const CharacterStyle* style = model->CharacterStyles().GetItem(run->CharacterStyleIndex());
  EXPECT_EQ(style->StyleName(), u"HTML Cite");
  EXPECT_TRUE(style->CharacterProperties().Info().Info().font_italic);
  EXPECT_FALSE(run->MergedCharacterFormatting().font_italic);
  EXPECT_FALSE(run->MergedCharacterFormatting().font_bold);
  // Headings: their style's bold font and size, outline levels from the heading styles.
  const auto headings = LoadDoc("lo-poi-bug65738.doc");
  const TextRunBase* heading = FindRun(*headings, u"Heading Level 1");
  ASSERT_NE(heading, nullptr);
  EXPECT_TRUE(heading->MergedCharacterFormatting().font_bold);
  EXPECT_EQ(heading->MergedCharacterFormatting().font_name, u"Arial");
  const PieceTable& main = *headings->MainPieceTable();
  const int32_t paragraph = FindParagraph(*headings, u"Heading Level 1");
  ASSERT_GE(paragraph, 0);
  const ParagraphStyle* paragraph_style =
      headings->ParagraphStyles().GetItem(main.Paragraphs()[paragraph]->ParagraphStyleIndex());
  EXPECT_EQ(paragraph_style->StyleName(), u"Heading 1");
  EXPECT_EQ(main.Paragraphs()[paragraph]->MergedParagraphFormatting().outline_level, 1);
}

// LibreOffice wrote each lo-*.doc and its lo-*.rtf from one source: every text run of the DOC
// has the character formatting of the RTF run with the same text (the RTF reader reads the twin).
// Left out: lo-poi-bug57031 and lo-poi-form_footnotes, whose differing runs lie in tables (bold
// from a table style in the one, 10 against 12 points in the form table of the other), which are
// read elsewhere; lo-pandoc-nested_anchors_in_header, whose runs read as Calibri where the RTF
// twin shows Cambria (not resolved yet). The hyperlink texts of
// lo-poi-bug65738 are underlined by their character style in the DOC; the RTF reader gives them no
// underline.
TEST_F(DocFormatting, RunsMatchTheirRtfTwin) {
  const std::set<std::u16string> kHyperlinkTexts = {u"http://tika.apache.org/", u"Tika",
                                                    u"http://poi.apache.org/", u"POI"};
  int32_t compared = 0;
  for (const char* twin : {
           "lo-poi-bug65738",
           "lo-python-docx-hdr-header-footer",
       }) {
    const auto doc = LoadDoc(std::string(twin) + ".doc");
    const auto rtf = Load("rtf/" + std::string(twin) + ".rtf", RichEditDocumentFormat::Rtf);
    const PieceTable& main = *doc->MainPieceTable();
    for (int32_t i = 0; i < main.Runs().Count(); ++i) {
      const TextRunBase* run = main.Run(i);
      const std::u16string text = run->GetPlainText(main.TextBuffer());
      if (text.size() < 3 || text.find_first_not_of(u' ') == std::u16string::npos) continue;
      const TextRunBase* other = FindRun(*rtf, text);
      if (!other) continue;
      const CharacterFormattingInfo& a = run->MergedCharacterFormatting();
      const CharacterFormattingInfo& b = other->MergedCharacterFormatting();
      const std::string where = std::string(twin) + " " + Utf16ToUtf8(text);
      EXPECT_EQ(a.font_bold, b.font_bold) << where;
      EXPECT_EQ(a.font_italic, b.font_italic) << where;
      EXPECT_EQ(a.double_font_size, b.double_font_size) << where;
      EXPECT_EQ(a.font_name, b.font_name) << where;
      if (!kHyperlinkTexts.contains(text)) {
        EXPECT_EQ(a.font_underline_type, b.font_underline_type) << where;
      }
      ++compared;
    }
  }
  EXPECT_GT(compared, 20);
}

std::string Trim(std::string text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The list labels LibreOffice shows: each numbered paragraph of ours is a line of the reference
// text, led by the label we give it and a space. Bullets are compared as bullets: the file's
// bullet is a code of the level's symbol font (Symbol 0xB7, Wingdings 0xA7, Courier New "o"),
// which LibreOffice's text output replaces by a character of its own choice (U+2022, U+25AA,
// U+25E6). (poi-Bug48075.doc numbers its heading, which LibreOffice's text shows without the
// label: DocCorpus checks it.)
TEST_F(DocFormatting, ListLabelsAsInTheReferenceText) {
  const std::pair<std::string, int32_t> kFiles[] = {
      {"poi-Lists.doc", 25}, {"poi-simple-list.doc", 3}, {"tika-testWORD_numbered_list.doc", 10}};
  const std::set<std::string> kBullets = {"\u2022", "\u25AA", "\u25E6"};
  for (const auto& [name, count] : kFiles) {
    SCOPED_TRACE(name);
    const auto model = LoadDoc(name);
    std::ifstream in(kCorpus / "reference/txt" / (name + ".txt"), std::ios::binary);
    const std::string reference{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
    std::multiset<std::string> lines;
    std::multiset<std::string> bulleted;
    std::istringstream split(reference);
    for (std::string line; std::getline(split, line);) {
      if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
      line = Trim(line);
      lines.insert(line);
      const size_t space = line.find(' ');
      if (space != std::string::npos && kBullets.contains(line.substr(0, space)))
        bulleted.insert(Trim(line.substr(space)));
    }
    const PieceTable& main = *model->MainPieceTable();
    NumberingListCollection& lists = model->Numbering().NumberingLists();
    int32_t listed = 0;
    for (int32_t p = 0; p < main.Paragraphs().Count(); ++p) {
      const Paragraph& paragraph = *main.Paragraphs()[p];
      if (!paragraph.IsInList()) continue;
      std::u16string text;
      for (int32_t r = paragraph.FirstRunIndex(); r < paragraph.LastRunIndex(); ++r)
        text += main.Run(r)->GetPlainText(main.TextBuffer());
      const std::string body = Trim(Utf16ToUtf8(text));
      if (body.empty()) continue;
      const bool bullet = lists.GetItem(paragraph.GetNumberingListIndex())
                              ->Levels()
                              .GetItem(paragraph.GetListLevelIndex())
                              .ListLevelProperties()
                              .Format() == NumberingFormat::Bullet;
      const std::string label = Trim(Utf16ToUtf8(paragraph.GetNumberingListText()));
      if (bullet) {
        EXPECT_TRUE(bulleted.contains(body)) << "bullet " << body;
      } else {
        EXPECT_TRUE(lines.contains(label + " " + body)) << "[" << label << "] " << body;
      }
      ++listed;
    }
    EXPECT_GE(listed, count);
  }
}

// Files with a list table that no paragraph or style names, and one whose paragraph names a list
// though the file has no list table: nothing is numbered.
TEST_F(DocFormatting, NothingNumberedWithoutAListReference) {
  for (const char* name : {"poi-Bug53182.doc", "tika-testWORD_specialControlCharacter1415.doc",
                           "poi-ListEntryNoListTable.doc"}) {
    const auto model = LoadDoc(name);
    const PieceTable& main = *model->MainPieceTable();
    for (int32_t p = 0; p < main.Paragraphs().Count(); ++p)
      EXPECT_FALSE(main.Paragraphs()[p]->IsInList()) << name << " paragraph " << p;
    for (int32_t s = 0; s < model->ParagraphStyles().Count(); ++s)
      EXPECT_LT(model->ParagraphStyles().GetItem(s)->GetNumberingListIndex(), 0)
          << name << " style " << Utf16ToUtf8(model->ParagraphStyles().GetItem(s)->StyleName());
  }
}

// poi-SampleDoc.doc and poi-SampleDoc.docx hold one document: their model dumps (paragraphs with
// styles and lists, runs, tables, list levels) are line for line the same.
TEST_F(DocFormatting, SampleDocMatchesItsDocxTwin) {
  RegisterOpenXmlImportFormat();
  const auto doc = LoadDoc("poi-SampleDoc.doc");
  const auto docx = Load("docx/poi-SampleDoc.docx", RichEditDocumentFormat::OpenXml);
  const std::vector<std::string> lines = corpus::ModelDumpLines(*doc);
  EXPECT_GT(lines.size(), 10u);
  for (const std::string& line : corpus::DifferingDumpLines(lines, corpus::ModelDumpLines(*docx)))
    ADD_FAILURE() << line;
}

}  // namespace
}  // namespace qw
