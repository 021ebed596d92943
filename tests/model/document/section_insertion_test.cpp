#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/core/exceptions.h"
#include "model/core/history.h"
#include "model/document/document_events.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/text_manipulator_helper.h"
#include "model/story/input_position.h"
#include "model/story/text_runs.h"
#include "model_dump.h"

namespace qw {
namespace {

using testing_dump::DumpWithStructure;

class SectionInsertionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDocumentPlainText(*model_, u"ab\r\ncd\r\nef", DocumentModelChangeType::LoadNewDocument);
    model_->Sections().First()->Margins().SetLeft(1000);
    model_->History().Clear();
  }
  PieceTable& Main() { return *model_->MainPieceTable(); }
  int32_t SectionCount() { return model_->Sections().Count(); }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

struct SectionCase {
  const char* name;
  int32_t log_position;
  const char16_t* after;
};

class SectionInsertionCases : public SectionInsertionTest,
                              public ::testing::WithParamInterface<SectionCase> {};

TEST_P(SectionInsertionCases, SplitsTheSectionAndUndoRestoresItExactly) {
  const std::u16string before = DumpWithStructure(*model_);
  std::vector<int32_t> inserted;
  std::vector<int32_t> removed;
  EventToken on_insert =
      model_->Events().SectionInserted().Add([&](DocumentModel*, const SectionEventArgs& args) {
        inserted.push_back(args.SectionIndex());
      });
  EventToken on_remove =
      model_->Events().SectionRemoved().Add([&](DocumentModel*, const SectionEventArgs& args) {
        removed.push_back(args.SectionIndex());
      });
  Main().InsertSectionParagraph(GetParam().log_position);
  const std::u16string after = DumpWithStructure(*model_);
  EXPECT_EQ(after, GetParam().after);
  ASSERT_EQ(SectionCount(), 2);
  // The new section goes on with the settings of the one it was cut from.
  EXPECT_EQ(model_->Sections().GetItem(1)->Margins().Left(), 1000);
  EXPECT_EQ(model_->History().Count(), 1);
  for (int round = 0; round < 2; ++round) {
    model_->Undo();
    EXPECT_EQ(DumpWithStructure(*model_), before);
    EXPECT_EQ(SectionCount(), 1);
    model_->Redo();
    EXPECT_EQ(DumpWithStructure(*model_), after);
  }
  EXPECT_EQ(inserted, (std::vector<int32_t>{1, 1, 1}));
  EXPECT_EQ(removed, (std::vector<int32_t>{1, 1}));
  model_->Events().SectionInserted().Remove(on_insert);
  model_->Events().SectionRemoved().Remove(on_remove);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, SectionInsertionCases,
    ::testing::Values(
        SectionCase{"StoryStart", 0,
                    u"\u00A7|ab|\u00B6|cd|\u00B6|ef|\u00B6 paragraphs=4 [0-0@0+1] [1-2@1+3] "
                    u"[3-4@4+3] [5-6@7+3] sections 0-0 1-3"},
        SectionCase{"InsideTheFirstRun", 1,
                    u"a|\u00A7|b|\u00B6|cd|\u00B6|ef|\u00B6 paragraphs=4 [0-1@0+2] [2-3@2+2] "
                    u"[4-5@4+3] [6-7@7+3] sections 0-0 1-3"},
        SectionCase{"BeforeAParagraphMark", 2,
                    u"ab|\u00A7|\u00B6|cd|\u00B6|ef|\u00B6 paragraphs=4 [0-1@0+3] [2-2@3+1] "
                    u"[3-4@4+3] [5-6@7+3] sections 0-0 1-3"},
        SectionCase{"InTheMiddleParagraph", 4,
                    u"ab|\u00B6|c|\u00A7|d|\u00B6|ef|\u00B6 paragraphs=4 [0-1@0+3] [2-3@3+2] "
                    u"[4-5@5+2] [6-7@7+3] sections 0-1 2-3"},
        SectionCase{"BeforeTheFinalMark", 8,
                    u"ab|\u00B6|cd|\u00B6|ef|\u00A7|\u00B6 paragraphs=4 [0-1@0+3] [2-3@3+3] "
                    u"[4-5@6+3] [6-6@9+1] sections 0-2 3-3"}),
    [](const ::testing::TestParamInfo<SectionCase>& info) { return info.param.name; });

TEST_F(SectionInsertionTest, ALaterSectionSplitsAndUndoGivesBackEachStep) {
  const std::u16string original = DumpWithStructure(*model_);
  Main().InsertSectionParagraph(1);
  const std::u16string two_sections = DumpWithStructure(*model_);
  model_->Sections().GetItem(1)->Margins().SetLeft(2000);
  Main().InsertSectionParagraph(5);
  EXPECT_EQ(DumpWithStructure(*model_),
            u"a|\u00A7|b|\u00B6|c|\u00A7|d|\u00B6|ef|\u00B6 paragraphs=5 [0-1@0+2] [2-3@2+2] "
            u"[4-5@4+2] [6-7@6+2] [8-9@8+3] sections 0-0 1-2 3-4");
  EXPECT_EQ(model_->Sections().GetItem(2)->Margins().Left(), 2000);
  model_->Undo();
  model_->Undo();
  EXPECT_EQ(DumpWithStructure(*model_), two_sections);
  EXPECT_EQ(model_->Sections().GetItem(1)->Margins().Left(), 1000);
  model_->Undo();
  EXPECT_EQ(DumpWithStructure(*model_), original);
}

TEST_F(SectionInsertionTest, UndoOfADeletionAcrossTheSectionMarkRestoresBothSections) {
  Main().InsertSectionParagraph(4);
  const std::u16string two_sections = DumpWithStructure(*model_);
  Main().DeleteContent(4, 3);
  // Every paragraph still belongs to exactly one section.
  const SectionCollection& sections = model_->Sections();
  int32_t next = 0;
  for (int32_t s = 0; s < sections.Count(); ++s) {
    EXPECT_EQ(sections.GetItem(s)->FirstParagraphIndex(), next) << s;
    next = sections.GetItem(s)->LastParagraphIndex() + 1;
  }
  EXPECT_EQ(next, Main().Paragraphs().Count());
  model_->Undo();
  EXPECT_EQ(DumpWithStructure(*model_), two_sections);
}

TEST_F(SectionInsertionTest, AtAnInputPositionTheMarkTakesItsFormattingAndThePositionMovesOn) {
  InputPosition position(&Main());
  position.SetLogPosition(4);
  position.SetParagraphIndex(1);
  position.CharacterFormatting().SetFontBold(true);
  position.CharacterFormatting().SetOptions(CharacterFormattingOptions(
      CharacterFormattingOptions::Mask(UsedCharacterFormattingOption::UseFontBold)));
  model_->BeginUpdate();
  const int32_t run_index = Main().InsertSectionParagraphCore(position);
  model_->EndUpdate();
  ASSERT_NE(dynamic_cast<SectionRun*>(Main().Run(run_index)), nullptr);
  EXPECT_TRUE(Main().Run(run_index)->FontBold());
  EXPECT_EQ(position.LogPosition(), 5);
  EXPECT_EQ(position.ParagraphIndex(), 2);
  EXPECT_EQ(SectionCount(), 2);
}

TEST_F(SectionInsertionTest, PositionsOutsideTheStoryAreRefused) {
  const std::u16string before = DumpWithStructure(*model_);
  for (int32_t position : {-1, Main().DocumentEndLogPosition() + 1})
    EXPECT_THROW(Main().InsertSectionParagraph(position), RichEditException) << position;
  EXPECT_EQ(DumpWithStructure(*model_), before);
  EXPECT_FALSE(model_->History().CanUndo());
}

}  // namespace
}  // namespace qw
