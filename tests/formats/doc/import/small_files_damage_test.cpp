// Small DOC files made in the test whose text does not fit what the file says about it: a stream
// that ends inside the text, and a section mark where no section can end.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/stream.h"
#include "formats/core/document_content.h"
#include "formats/doc/import/doc_format.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "small_doc_file.h"

namespace qw {
namespace {

using doc::testing::Modifier;
using doc::testing::SmallDocFile;

class DocDamagedSmallFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterDocImportFormat(); }

  static std::unique_ptr<DocumentModel> Load(const SmallDocFile& file) {
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    MemoryStream stream(file.Build());
    LoadDocument(*model, stream, RichEditDocumentFormat::Doc, u"");
    model->MainPieceTable()->CheckInvariants();
    return model;
  }
};

// Each paragraph's text, "|" after each.
std::u16string Paragraphs(const PieceTable& story) {
  std::u16string text;
  for (int32_t p = 0; p < story.Paragraphs().Count(); ++p) {
    const Paragraph& paragraph = *story.Paragraphs()[p];
    for (int32_t r = paragraph.FirstRunIndex(); r < paragraph.LastRunIndex(); ++r)
      text += story.Run(r)->GetPlainText(story.TextBuffer());
    text += u'|';
  }
  return text;
}

TEST_F(DocDamagedSmallFiles, AStreamEndingInsideTheTextLosesOnlyWhatIsMissing) {
  // "abc", "def", "ghi" and a header story; the stream ends after "de". The characters past it
  // read as nothing, but each run still counts its own characters: the paragraphs keep their
  // places, the one cut short keeps the characters it has, and nothing of the header story
  // (past the end too) lands in the main text.
  SmallDocFile file;
  file.text = u"abc\rdef\rghi\rhd\r\r";
  file.headers = 4;
  file.header_positions = {0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 3, 3, 3, 4};
  file.sections = {{0, std::nullopt}};
  file.runs = {{0, {}}, {5, Modifier(0x0835, {1})}, {7, {}}};
  file.unwritten = 10;
  auto model = Load(file);
  const PieceTable& main = *model->MainPieceTable();
  EXPECT_EQ(Paragraphs(main), u"abc|de||");
  // The run of "e" starts where the file says, bold.
  ASSERT_EQ(main.Paragraphs().Count(), 3);
  const Paragraph& second = *main.Paragraphs()[1];
  bool bold_e = false;
  for (int32_t r = second.FirstRunIndex(); r < second.LastRunIndex(); ++r)
    if (main.Run(r)->GetPlainText(main.TextBuffer()) == u"e") bold_e = main.Run(r)->FontBold();
  EXPECT_TRUE(bold_e);
}

TEST_F(DocDamagedSmallFiles, ASectionMarkInAHeaderEndsOnlyAParagraph) {
  // The odd header holds "x", a section mark and "y": the mark ends a paragraph of the header,
  // and the document keeps the one section its main text has.
  SmallDocFile file;
  file.text = u"main\rx\x0Cy\r\r";
  file.headers = 5;
  file.header_positions = {0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 4, 4, 4, 5};
  file.sections = {{0, std::nullopt}};
  auto model = Load(file);
  ASSERT_EQ(model->Sections().Count(), 1);
  EXPECT_EQ(Paragraphs(*model->MainPieceTable()), u"main|");
  const SectionHeaderFooterBase* header =
      model->Sections().GetItem(0)->Headers().GetObjectCore(RichEditHeaderFooterType::Odd);
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(Paragraphs(DocumentModel::PieceTableOf(*header)), u"x|y|");
}

}  // namespace
}  // namespace qw
