/*
 * Tests the joining of two paragraphs at the level of single history items. The fixture loads two
 * paragraphs with different styles; a join then runs one item that deletes the paragraph mark and
 * one that merges the paragraphs. Structure dumps taken before and after are compared with the
 * document after undo and redo.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/core/history.h"
#include "model/document/deletion_history_items.h"
#include "model/document/document_model.h"
#include "model/document/model_dump.h"
#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"
#include "model/formatting/styles.h"
#include "model/story/simple_paragraph.h"

namespace qw {
namespace {

using testing_dump::DumpWithStructure;

// "ab¶cd¶" with the paragraphs in styles "First" and "Second".
class ParagraphHistoryItemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDocumentPlainText(model_, u"ab\r\ncd", DocumentModelChangeType::LoadNewDocument);
    ParagraphStyleCollection& styles = model_.ParagraphStyles();
    first_ = styles.Add(std::make_unique<ParagraphStyle>(&model_, nullptr, u"First"));
    second_ = styles.Add(std::make_unique<ParagraphStyle>(&model_, nullptr, u"Second"));
    Paragraph(0).SetParagraphStyleIndex(first_);
    Paragraph(1).SetParagraphStyleIndex(second_);
    // Drops the steps of the setup, so that an undo in the test can only reach the join.
    model_.History().Clear();
  }
  PieceTable& Main() { return *model_.MainPieceTable(); }
  SimpleParagraph& Paragraph(int32_t index) { return *Main().Paragraphs().GetItem(index); }

  // Deletes the first paragraph's mark and joins the two paragraphs, as one undo step.
  void JoinParagraphs(bool use_first_paragraph_style) {
    model_.BeginUpdate();
    DocumentHistory& history = model_.History();
    const int32_t mark = Paragraph(0).LastRunIndex();
    // The mark has to go before the paragraphs are merged. The item is handed to the history first
    // and executed through the pointer that Add returns.
    history.Add(std::make_unique<SimpleTextRunsDeletedHistoryItem>(&Main(), 0, mark, 1))->Execute();
    auto merge = std::make_unique<MergeParagraphsHistoryItem>(&Main(), &Paragraph(0), &Paragraph(1),
                                                              use_first_paragraph_style);
    // Checked before the move below, which leaves merge empty.
    EXPECT_EQ(merge->StartParagraph(), &Paragraph(0));
    EXPECT_EQ(merge->UseFirstParagraphStyle(), use_first_paragraph_style);
    history.Add(std::move(merge))->Execute();
    model_.EndUpdate();
  }

  std::unique_ptr<DocumentModel> owned_model_ = DocumentModel::Create();
  // Must stay declared after owned_model_: members are initialised in order of declaration, and
  // this reference is bound to the object owned there.
  DocumentModel& model_ = *owned_model_;
  int32_t first_ = -1;
  int32_t second_ = -1;
};

TEST_F(ParagraphHistoryItemsTest, AJoinedParagraphKeepsTheStyleItIsToldToAndUndoGivesBothBack) {
  struct Case {
    bool use_first_paragraph_style;
    bool joined_has_first_style;
  };
  for (const Case& c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.use_first_paragraph_style);
    const std::u16string before = DumpWithStructure(model_);
    JoinParagraphs(c.use_first_paragraph_style);
    ASSERT_EQ(Main().Paragraphs().Count(), 1);
    Main().CheckInvariants();
    EXPECT_EQ(Main().GetPlainText(0, 4), u"abcd");
    EXPECT_EQ(Paragraph(0).ParagraphStyleIndex(), c.joined_has_first_style ? first_ : second_);
    const std::u16string after = DumpWithStructure(model_);
    model_.Undo();
    EXPECT_EQ(DumpWithStructure(model_), before);
    EXPECT_EQ(Paragraph(0).ParagraphStyleIndex(), first_);
    EXPECT_EQ(Paragraph(1).ParagraphStyleIndex(), second_);
    model_.Redo();
    EXPECT_EQ(DumpWithStructure(model_), after);
    EXPECT_EQ(Paragraph(0).ParagraphStyleIndex(), c.joined_has_first_style ? first_ : second_);
    // Puts the two paragraphs back for the next case; clearing the history then removes the redo
    // step this leaves.
    model_.Undo();
    model_.History().Clear();
  }
}

}  // namespace
}  // namespace qw
