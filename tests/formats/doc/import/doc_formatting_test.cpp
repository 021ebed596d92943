// Formatting of real Word 97-2003 documents: the runs and paragraphs of corpus files carry the
// character and paragraph properties their modifiers give, checked against what the documents
// show (and against the RTF twin LibreOffice wrote from the same source).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/doc/import/doc_format.h"
#include "formats/rtf/import/rtf_format.h"
#include "model/document/document_model.h"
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

}  // namespace
}  // namespace qw
