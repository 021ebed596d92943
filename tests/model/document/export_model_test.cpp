#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/exception.h"
#include "model/core/chunked_string_builder.h"
#include "model/core/control_event_args.h"
#include "model/core/control_options.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_events.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/document/piece_table.h"
#include "model/document/section_collection.h"
#include "model/document/text_manipulator_helper.h"
#include "model/story/text_runs.h"
#include "model_dump.h"

namespace qw {
namespace {

using testing_dump::Dump;

std::unique_ptr<DocumentModel> SourceWithTwoSections() {
  auto model = DocumentModel::Create();
  PieceTable& main = *model->MainPieceTable();
  main.InsertText(0, u"one two");
  main.InsertSectionParagraph(3);
  main.InsertParagraph(8);
  main.InsertText(9, u"three");
  main.Run(0)->CharacterProperties().SetFontBold(true);
  model->Options().FieldOptions().SetHighlightMode(FieldsHighlightMode::Never);
  model->Options().PrintingOptions().SetEnablePageBackgroundOnPrint(true);
  return model;
}

TEST(ExportModel, IsAnIndependentCopyOfTheTextSectionsAndSettings) {
  const std::unique_ptr<DocumentModel> source = SourceWithTwoSections();
  DocumentModel* seen_by_initializer = nullptr;
  const std::unique_ptr<DocumentModel> copy =
      source->CreateDocumentModelForExport([&](DocumentModel& m) { seen_by_initializer = &m; });
  EXPECT_EQ(seen_by_initializer, copy.get());
  EXPECT_EQ(Dump(*copy), Dump(*source));
  EXPECT_EQ(copy->Sections().Count(), 2);
  EXPECT_TRUE(copy->MainPieceTable()->Run(0)->FontBold());
  EXPECT_TRUE(copy->ModelForExport());
  EXPECT_EQ(copy->LayoutUnit(), DocumentLayoutUnit::Document);
  EXPECT_EQ(copy->Options().FieldOptions().HighlightMode(), FieldsHighlightMode::Never);
  EXPECT_TRUE(copy->Options().PrintingOptions().EnablePageBackgroundOnPrint());
  EXPECT_FALSE(copy->History().CanUndo());
  EXPECT_FALSE(copy->Modified());

  // Editing the copy leaves the document alone.
  copy->MainPieceTable()->InsertText(0, u"X");
  EXPECT_EQ(Dump(*copy).substr(0, 1), u"X");
  EXPECT_NE(Dump(*copy), Dump(*source));
}

// Fields of the copy are updated while it is written; the program's answers to their variable
// questions are attached to the document, not to the copy.
TEST(ExportModel, TheCopysVariableQuestionsReachTheDocumentsHandlers) {
  const std::unique_ptr<DocumentModel> source = SourceWithTwoSections();
  std::u16string asked;
  source->Events().CalculateDocumentVariable().Add(
      [&](DocumentModel*, CalculateDocumentVariableEventArgs& args) {
        asked = args.VariableName();
        args.SetHandled(true);
      });
  const std::unique_ptr<DocumentModel> copy = source->CreateDocumentModelForExport();
  CalculateDocumentVariableEventArgs args(u"client", {});
  copy->Events().RaiseCalculateDocumentVariable(args);
  EXPECT_EQ(asked, u"client");
  EXPECT_TRUE(args.Handled());
}

// A run of a kind the copy cannot take, put straight into a story the way its undo item would.
class UncopyableRun final : public TextRun {
 public:
  using TextRun::TextRun;
  TextRunBase* Copy(SimpleDocumentModelCopyManager&) const override {
    ThrowNotImplementedException();
  }
};

void InsertUncopyableRun(PieceTable& story) {
  story.TextBuffer().Append(u'#');
  story.Runs().Insert(0, std::make_unique<UncopyableRun>(story.Paragraphs()[0],
                                                         story.TextBuffer().Length() - 1, 1));
  story.OnRunInserted({.piece_table = &story,
                       .paragraph_index = 0,
                       .new_run_index = 0,
                       .length = 1,
                       .history_notification_id = 0});
}

TEST(ExportModel, AFailedCopyIsFreedAndLeavesTheDocumentAlone) {
  const std::unique_ptr<DocumentModel> source = SourceWithTwoSections();
  source->BeginUpdate();
  InsertUncopyableRun(*source->MainPieceTable());
  source->EndUpdate();
  const std::u16string before = Dump(*source);
  // The half-made copy is ended and freed: the leak checker would report it otherwise.
  EXPECT_THROW(source->CreateDocumentModelForExport(), NotImplemented);
  EXPECT_EQ(Dump(*source), before);
  EXPECT_FALSE(source->ModelForExport());
}

// The copy a document is printed or exported from keeps its separators where they stand.
TEST(ExportModel, TheCopyKeepsTheSeparators) {
  const std::unique_ptr<DocumentModel> source = SourceWithTwoSections();
  PieceTable& main = *source->MainPieceTable();
  source->BeginUpdate();
  for (const int32_t position : {1, 10})  // in both sections
    main.InsertSeparatorTextRunCore(main.FindParagraphIndex(position), position);
  source->EndUpdate();
  const std::unique_ptr<DocumentModel> copy = source->CreateDocumentModelForExport();
  EXPECT_EQ(Dump(*copy), Dump(*source));
  const PieceTable& story = *copy->MainPieceTable();
  int32_t separators = 0;
  for (int32_t i = 0; i < story.Runs().Count(); ++i)
    separators += RunIs<SeparatorTextRun>(story.Run(i)) ? 1 : 0;
  EXPECT_EQ(separators, 2);
  story.CheckInvariants();
}

// Setting content keeps no history items beyond the current batch; the item that inserts the
// section was freed while it still ran when a nested update ended that batch.
TEST(SettingContent, ASectionMarkIsInsertedWhileTheHistoryKeepsNothing) {
  auto model = DocumentModel::Create();
  BeginSetContent(*model);
  model->MainPieceTable()->InsertText(0, u"ab");
  model->MainPieceTable()->InsertSectionParagraphCore(0, 1, false);
  EndSetContent(*model, DocumentModelChangeType::LoadNewDocument);
  EXPECT_EQ(model->Sections().Count(), 2);
  EXPECT_EQ(Dump(*model), u"a|\u00A7|b|\u00B6 paragraphs=2");
}

}  // namespace
}  // namespace qw
