/*
 * Inserts sections through the model's safe editor and checks sections and text together, both
 * after a valid insertion with its undo and after refused ones.
 */
#include "model/document/safe_document_model_editor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/exception.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/section_collection.h"
#include "model_dump.h"

namespace qw {
namespace {

using testing_dump::Dump;

TEST(SafeDocumentModelEditor, InsertsASectionAsOneUndoStep) {
  auto model = DocumentModel::Create();
  model->MainPieceTable()->InsertText(0, u"abcd");
  const std::u16string before = Dump(*model);
  model->SafeEditor().InsertSectionCore(0, 2);
  EXPECT_EQ(model->Sections().Count(), 2);
  // The section mark ends the first paragraph, so splitting "abcd" at 2 gives two paragraphs.
  EXPECT_EQ(Dump(*model), u"ab|\u00A7|cd|\u00B6 paragraphs=2");
  model->History().Undo();
  EXPECT_EQ(model->Sections().Count(), 1);
  EXPECT_EQ(Dump(*model), before);
}

TEST(SafeDocumentModelEditor, RefusesAPlaceOutsideTheParagraphWithNothingChanged) {
  auto model = DocumentModel::Create();
  PieceTable& main = *model->MainPieceTable();
  main.InsertText(0, u"ab");
  main.InsertParagraph(2);
  main.InsertText(3, u"cd");
  const std::u16string before = Dump(*model);
  const struct {
    int32_t paragraph_index;
    // Paragraph 0 spans 0 to 2 and paragraph 1 spans 3 to 5, marks included. So 3 is one too far
    // for the first, 2 one too early for the second, and 6 lies behind the final mark; -1 and 2
    // name no paragraph.
    int32_t log_position;
  } cases[] = {{-1, 0}, {2, 0}, {0, 3}, {1, 2}, {1, 6}};
  for (const auto& c : cases) {
    EXPECT_THROW(model->SafeEditor().InsertSectionCore(c.paragraph_index, c.log_position),
                 Exception);
    EXPECT_EQ(Dump(*model), before);
    EXPECT_EQ(model->Sections().Count(), 1);
  }
}

}  // namespace
}  // namespace qw
