#include "corpus/model_dump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/core/document_content.h"
#include "formats/rtf/import/rtf_format.h"
#include "model/document/document_model.h"
#include "model/document/document_stories.h"
#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"
#include "model/editing/run_property_modifiers.h"
#include "model/story_formatting/piece_table_formatting.h"

namespace qw::corpus {
namespace {

// The dump shows what a document holds, not how the model stored it: text typed in two steps
// dumps as text set at once, and a change of formatting starts a new piece.
TEST(ModelDump, ShowsTextInPiecesOfOneFormattingWhateverTheRuns) {
  auto set_at_once = DocumentModel::Create();
  SetDocumentPlainText(*set_at_once, u"ab cd", DocumentModelChangeType::LoadNewDocument);
  auto typed = DocumentModel::Create();
  SetDocumentPlainText(*typed, u"cd", DocumentModelChangeType::LoadNewDocument);
  typed->MainPieceTable()->InsertText(0, u"ab ");
  EXPECT_EQ(ModelDumpLines(*typed), ModelDumpLines(*set_at_once));

  RunFontBoldModifier bold(true);
  typed->MainPieceTable()->Formatting().ApplyCharacterFormatting(3, 2, bold);
  const std::vector<std::string> lines = ModelDumpLines(*typed);
  std::vector<std::string> texts;
  for (const std::string& line : lines)
    if (line.rfind("  t ", 0) == 0) texts.push_back(line);
  // The paragraph mark is a piece of its own formatting.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].rfind("  t \"ab \"", 0), 0u);
  EXPECT_NE(texts[0].find("FontBold=0"), std::string::npos);
  EXPECT_EQ(texts[1].rfind("  t \"cd\"", 0), 0u);
  EXPECT_NE(texts[1].find("FontBold=1"), std::string::npos);
}

// The RTF reader gives the reference mark inside a note's own story the note's index, so a dump
// that follows every mark would descend into the note from within it until the stack ends.
TEST(ModelDump, ShowsEachNoteStoryOnce) {
  RegisterRtfImportFileFormat();
  auto model = DocumentModel::Create();
  AddDocumentFormatServices(*model);
  LoadDocument(*model, std::string(QW_CORPUS_DIR) + "/rtf/lo-poi-Bug54849.rtf",
               RichEditDocumentFormat::Rtf);
  const std::vector<std::string> lines = ModelDumpLines(*model);
  const auto notes = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("story note ", 0) == 0;
  });
  EXPECT_GT(notes, 0);
  EXPECT_LE(notes, model->Stories().FootNotes().Count() + model->Stories().EndNotes().Count());
}

// Two readings compared: a line repeated in one more often than in the other is a difference,
// the order of the lines is not.
TEST(ModelDump, DifferingLinesCountRepeatsButNotOrder) {
  struct Case {
    std::vector<std::string> a;
    std::vector<std::string> b;
    std::vector<std::string> differing;
  };
  const Case cases[] = {
      {{"P x", "R a"}, {"R a", "P x"}, {}},
      {{"R a", "R a", "P x"}, {"R a", "P x"}, {"- R a"}},
      {{"P x", "R b"}, {"P x", "R c", "R a"}, {"- R b", "+ R a", "+ R c"}},
  };
  for (const Case& c : cases) EXPECT_EQ(DifferingDumpLines(c.a, c.b), c.differing);
}

// Lines inside a story are led by its name; section and list-level lines stand alone.
TEST(ModelDump, StoryNamedLinesSayWhichStoryTheyAreIn) {
  const std::vector<std::string> lines = {"section 0 page 12240x15840",
                                          "story section 0 header 1",
                                          "p style=Header",
                                          "  t \"a\"",
                                          "section 1 page 12240x15840",
                                          "story main",
                                          "p style=Normal",
                                          "table 1",
                                          "list 0.0 format=\"%1.\""};
  const std::vector<std::string> expected = {"section 0 page 12240x15840",
                                             "story section 0 header 1",
                                             "section 0 header 1: p style=Header",
                                             "section 0 header 1:   t \"a\"",
                                             "section 1 page 12240x15840",
                                             "story main",
                                             "main: p style=Normal",
                                             "main: table 1",
                                             "list 0.0 format=\"%1.\""};
  EXPECT_EQ(StoryNamedDumpLines(lines), expected);
}

}  // namespace
}  // namespace qw::corpus
