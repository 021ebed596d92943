/*
 * Runs the commands that change a document and checks that each leaves one undo step when it
 * succeeds and no trace when it fails or is refused. Insertion of sections, auto-correction,
 * symbol results and floating object anchors are covered. Small subclasses of the real commands
 * step into the preparation or the change, either to read a computed value or to throw part way.
 * Most tests clear the history after their setup, so that CanUndo speaks only of the command under
 * test.
 */
#include "model/document/model_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "base/exception.h"
#include "model/core/document_capabilities_options.h"
#include "model/document/document_model.h"
#include "model/document/model_dump.h"
#include "model/document/numbering_test_support.h"
#include "model/document/section_collection.h"
#include "model/document/spell_check_state.h"
#include "model/numbering/piece_table_numbering.h"

namespace qw {
namespace {

// Stops before the final paragraph mark. A paragraph break inside the text comes out as "\r\n",
// even where a single "\r" was inserted.
std::u16string Text(const PieceTable& story) {
  return story.GetPlainText(0, story.DocumentEndLogPosition());
}

// Reports from where the section command computed its change, before the change.
class ProbedInsertSection : public DocumentModelInsertSectionAtLogPositionCommand {
 public:
  using DocumentModelInsertSectionAtLogPositionCommand::
      DocumentModelInsertSectionAtLogPositionCommand;
  // Stays -1 if the notification is never prepared, which no expected value matches.
  int32_t reported_from = -1;

 protected:
  void PrepareChangeNotification() override {
    // The base class works out the paragraph index in this call, so it has to run before the index
    // is read.
    DocumentModelInsertSectionAtLogPositionCommand::PrepareChangeNotification();
    reported_from = ApplyChangesParagraphIndex();
  }
};

// A break in a section's last paragraph is reported from one paragraph earlier, but never from
// below 0. In "ab\rcd" the positions are a0 b1 \r2 c3 d4 and the final mark at 5: position 4 lies
// in paragraph 1, the last one, and gives 0. In "ab" paragraph 0 is the last and has none before
// it, so it stays 0.
TEST(InsertSectionCommand, ReportsFromTheParagraphBeforeASectionsLastParagraph) {
  struct Case {
    const char16_t* text;  // "\r" ends a paragraph; one section over all of them
    int32_t position;
    int32_t paragraph, reported_from;
  } const cases[] = {
      {u"ab\rcd", 4, 1, 0},  // in the section's last paragraph
      {u"ab\rcd", 1, 0, 0},  // in an earlier paragraph
      {u"ab", 1, 0, 0},      // the last paragraph is paragraph 0
      {u"ab\rcd", 5, 1, 0},  // before the final mark
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.position);
    auto model = DocumentModel::Create();
    model->MainPieceTable()->InsertPlainText(0, c.text);
    ProbedInsertSection command(*model, c.position, false);
    command.Execute();
    EXPECT_EQ(command.ParagraphIndex(), c.paragraph);
    EXPECT_EQ(command.reported_from, c.reported_from);
    EXPECT_EQ(model->Sections().Count(), 2);
  }
}

TEST(InsertSectionCommand, PositionsOutsideTheStoryAreRefusedBeforeAnythingChanges) {
  auto model = DocumentModel::Create();
  model->MainPieceTable()->InsertText(0, u"ab");
  model->History().Clear();
  // In "ab" the final mark is at 2, so 4 and 100 lie past the story and -1 in front of it.
  for (int32_t position : {-1, 4, 100}) {
    EXPECT_THROW(model->InsertSection(position), RichEditException) << position;
    EXPECT_EQ(model->Sections().Count(), 1);
    EXPECT_FALSE(model->History().CanUndo());
  }
}

// The numbering fixture supplies the model and AddList.
class ForbiddenSections : public testing_numbering::NumberingTest {};

TEST_F(ForbiddenSections, InsertANumberedParagraphInstead) {
  PieceTable& main = *model_->MainPieceTable();
  main.InsertText(0, u"abcd");
  main.Numbering().AddParagraphToList(0, AddList(), 0);
  static_cast<DocumentCapabilitiesOptions&>(model_->DocumentCapabilities())
      .Set(DocumentCapabilityOption::Sections, DocumentCapability::Disabled);
  // With sections disabled the call falls back to a paragraph break at 2. The section count stays
  // at 1, and the new paragraph takes over the list membership of the one it was split from.
  model_->InsertSection(2);
  EXPECT_EQ(model_->Sections().Count(), 1);
  ASSERT_EQ(main.Paragraphs().Count(), 2);
  EXPECT_EQ(Text(main), u"ab\r\ncd");
  EXPECT_TRUE(main.Paragraphs()[1]->IsInList());
  model_->Undo();
  EXPECT_EQ(main.Paragraphs().Count(), 1);
}

// Counts how often undoing a correction reaches the rule. The test shares ownership, so it can
// read the count after the history has used the rule.
class CountingRule final : public ISpellCheckerAutoCorrectCustomRule {
 public:
  void AfterCorrect() override {}
  void Undo() override { ++undone; }
  int undone = 0;
};

TEST(ApplyAutoCorrect, OneUndoRestoresTheWordAndUndoesTheRule) {
  auto model = DocumentModel::Create();
  PieceTable& main = *model->MainPieceTable();
  main.InsertText(0, u"teh cat");
  model->History().Clear();
  auto rule = std::make_shared<CountingRule>();
  main.ApplyAutoCorrect(0, 3, u"the", rule);
  EXPECT_EQ(Text(main), u"the cat");
  EXPECT_EQ(rule->undone, 0);
  model->Undo();
  EXPECT_EQ(Text(main), u"teh cat");
  EXPECT_EQ(rule->undone, 1);
  // Taking out "teh" and putting in "the" must count as one step; a second step left here would
  // let the user stop half way.
  EXPECT_FALSE(model->History().CanUndo());
  // A spell checker switched in since: the rule is not asked again.
  model->Redo();
  // The checker is replaced between the redo and the undo, so the undo runs under a different one
  // than the correction did. The count stays at 1, which also shows that the redo did not call the
  // rule's Undo.
  main.SetSpellCheckerManager(main.SpellCheckerManager().CreateInstance(main));
  model->Undo();
  EXPECT_EQ(rule->undone, 1);
}

TEST(ApplyAutoCorrect, AnEmptyTextIsRefusedBeforeAnythingIsDeleted) {
  auto model = DocumentModel::Create();
  PieceTable& main = *model->MainPieceTable();
  main.InsertText(0, u"teh cat");
  model->History().Clear();
  EXPECT_THROW(main.ApplyAutoCorrect(0, 3, u"", nullptr), RichEditException);
  EXPECT_EQ(Text(main), u"teh cat");
  EXPECT_FALSE(model->History().CanUndo());
}

// A command whose change inserts text and then fails.
class FailingStoryCommand : public PieceTableCommand {
 public:
  using PieceTableCommand::PieceTableCommand;

 protected:
  // The insertion comes before the throw so that there is something to roll back; throwing at once
  // would leave the document unchanged even without a rollback.
  void PerformChange() override {
    PieceTable()->InsertText(0, u"half");
    throw std::runtime_error("failed");
  }
};

class FailingDocumentCommand : public DocumentModelInsertSectionAtLogPositionCommand {
 public:
  using DocumentModelInsertSectionAtLogPositionCommand::
      DocumentModelInsertSectionAtLogPositionCommand;

 protected:
  void PerformChange() override {
    // The real section break is made first, so the failure strikes when the structure of the
    // document has already changed.
    DocumentModelInsertSectionAtLogPositionCommand::PerformChange();
    throw std::runtime_error("failed");
  }
};

// Both command families, those for a story and those for the whole document, must leave the same
// dump, no undo step and no open update. An update left open by the exception would keep the model
// locked for later changes.
TEST(ModelCommands, AFailingCommandUndoesItsOwnItemsBeforeRethrowing) {
  for (bool story_command : {true, false}) {
    auto model = DocumentModel::Create();
    PieceTable& main = *model->MainPieceTable();
    main.InsertText(0, u"ab");
    model->History().Clear();
    const std::u16string before = testing_dump::DumpWithStructure(*model);
    if (story_command)
      EXPECT_THROW(FailingStoryCommand(main).Execute(), std::runtime_error);
    else
      EXPECT_THROW(FailingDocumentCommand(*model, 1, false).Execute(), std::runtime_error);
    EXPECT_EQ(testing_dump::DumpWithStructure(*model), before) << story_command;
    EXPECT_FALSE(model->History().CanUndo()) << story_command;
    EXPECT_FALSE(model->IsUpdateLocked()) << story_command;
  }
}

TEST(ModelCommands, SymbolResultsAndAnchorsAreOneUndoStepEach) {
  auto model = DocumentModel::Create();
  PieceTable& main = *model->MainPieceTable();
  main.InsertText(0, u"ab");
  model->History().Clear();
  main.InsertFieldSymbolResult(1, u'\u2022');
  EXPECT_EQ(Text(main), u"a\u2022b");
  PieceTableInsertFloatingObjectAnchorAtLogPositionCommand(main, 0, false).Execute();
  // The plain text leaves the anchor out, so the end position is what shows it: a, the bullet, b
  // and the anchor make 4.
  EXPECT_EQ(main.DocumentEndLogPosition(), 4);
  model->Undo();
  model->Undo();
  EXPECT_EQ(Text(main), u"ab");
  EXPECT_FALSE(model->History().CanUndo());
}

}  // namespace
}  // namespace qw
