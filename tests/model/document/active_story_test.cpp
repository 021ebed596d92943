// The story and section being edited, what the selection shows, section formatting over ranges,
// and the operations over every referenced story.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/exception.h"
#include "model/core/service_manager.h"
#include "model/document/document_layout_service.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/document_stories.h"
#include "model/document/document_syntax_highlight.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/document/text_manipulator_helper.h"
#include "model/marks/piece_table_marks.h"
#include "model/numbering/numbering_counters.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/story_fields/field_calculator_service_interface.h"
#include "model/story_fields/piece_table_fields.h"
#include "model/story_formatting/piece_table_formatting.h"
#include "numbering_test_support.h"

namespace qw {
namespace {

using testing_numbering::MessageOf;

// Three sections "ab", "cd", "ef", each a paragraph: a0 b1 mark2 c3 d4 mark5 e6 f7 mark8.
class ActiveStoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDocumentPlainText(*model_, u"abcdef", DocumentModelChangeType::LoadNewDocument);
    Main().InsertSectionParagraph(4);
    Main().InsertSectionParagraph(2);
    ASSERT_EQ(model_->Sections().Count(), 3);
  }
  PieceTable& Main() { return *model_->MainPieceTable(); }
  Section& SectionAt(int32_t index) { return *model_->Sections().GetItem(index); }
  PieceTable& HeaderOf(int32_t section_index) {
    Section& section = SectionAt(section_index);
    section.Headers().Add(RichEditHeaderFooterType::Odd);
    return DocumentModel::PieceTableOf(*section.Headers().GetObject(RichEditHeaderFooterType::Odd));
  }
  PieceTable& FooterOf(int32_t section_index) {
    Section& section = SectionAt(section_index);
    section.Footers().Add(RichEditHeaderFooterType::Odd);
    return DocumentModel::PieceTableOf(*section.Footers().GetObject(RichEditHeaderFooterType::Odd));
  }
  qw::Selection& Sel() { return static_cast<qw::Selection&>(model_->Selection()); }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

TEST_F(ActiveStoryTest, AHeaderIsActivatedOnlyWithItsOwnSection) {
  PieceTable& header = HeaderOf(2);
  model_->Selections().SetActivePieceTable(&header, &SectionAt(2));
  EXPECT_EQ(model_->ActivePieceTable(), &header);
  EXPECT_EQ(model_->Selections().ActiveSectionIndex(), 2);
  EXPECT_EQ(model_->Selections().ActiveSection(), &SectionAt(2));
  EXPECT_EQ(Sel().PieceTable(), &header);

  // Refused, and nothing changes.
  EXPECT_EQ(MessageOf([&] { model_->Selections().SetActivePieceTable(&header, &SectionAt(1)); }),
            "'PieceTable' is not a valid value for 'pieceTable'");
  EXPECT_EQ(MessageOf([&] { model_->Selections().SetActivePieceTable(&header, nullptr); }),
            "'PieceTable' is not a valid value for 'pieceTable'");
  EXPECT_EQ(MessageOf([&] { model_->Selections().SetActivePieceTable(&Main(), &SectionAt(0)); }),
            "'Section' is not a valid value for 'section'");
  EXPECT_EQ(model_->ActivePieceTable(), &header);
  EXPECT_EQ(model_->Selections().ActiveSectionIndex(), 2);

  // The main story has no active section; naming only a header finds its section.
  model_->SetActivePieceTable(&Main());
  EXPECT_EQ(model_->Selections().ActiveSectionIndex(), -1);
  EXPECT_EQ(model_->Selections().ActiveSection(), nullptr);
  model_->SetActivePieceTable(&header);
  EXPECT_EQ(model_->Selections().ActiveSectionIndex(), 2);
}

TEST_F(ActiveStoryTest, TheSectionBySelectionEndIsTheActiveOneInAFooter) {
  PieceTable& footer = FooterOf(1);
  model_->Selections().SetActivePieceTable(&footer, &SectionAt(1));
  EXPECT_EQ(model_->Selections().ActiveSectionBySelectionEnd(), &SectionAt(1));
  model_->SetActivePieceTable(&Main());
  Sel().SetStart(7);
  Sel().SetEnd(7);
  EXPECT_EQ(model_->Selections().ActiveSectionBySelectionEnd(), &SectionAt(2));
}

struct HideModifier : RunPropertyModifierBase {
  void ModifyTextRun(RunBase& run, int32_t) override {
    static_cast<TextRunBase&>(run).CharacterProperties().SetHidden(true);
  }
};

TEST_F(ActiveStoryTest, SelectionTextLeavesHiddenRunsOut) {
  EXPECT_EQ(model_->Selections().SelectedText(), u"");
  HideModifier hide;
  Main().Formatting().ApplyCharacterFormatting(4, 1, hide);  // "d"
  Sel().SetStart(3);
  Sel().SetEnd(5);
  EXPECT_EQ(model_->Selections().SelectedText(), u"c");
  EXPECT_TRUE(model_->Selections().IsTextSelectedOnly());  // ends where the section mark starts
  Sel().SetStart(1);
  Sel().SetEnd(4);
  EXPECT_FALSE(model_->Selections().IsTextSelectedOnly());  // the first section's mark is selected
}

TEST_F(ActiveStoryTest, TheCursorIsInAParagraphUpToItsMark) {
  struct Case {
    int32_t caret;
    int32_t paragraph;
    bool inside;
  };
  for (const Case& c : {Case{0, 0, true}, Case{2, 0, true}, Case{3, 0, false}, Case{3, 1, true}}) {
    Sel().SetStart(c.caret);
    Sel().SetEnd(c.caret);
    EXPECT_EQ(model_->Selections().IsCursorInParagraph(*Main().Paragraphs()[c.paragraph]), c.inside)
        << c.caret;
  }
  Sel().SetEnd(3);
  Sel().SetStart(2);
  EXPECT_FALSE(model_->Selections().IsCursorInParagraph(*Main().Paragraphs()[0]));  // not a caret
}

struct RecordingModifier : SectionPropertyModifierBase {
  void ModifySection(CustomSection&, int32_t section_index) override {
    modified.push_back(section_index);
  }
  std::vector<int32_t> modified;
};

TEST_F(ActiveStoryTest, SectionFormattingChecksItsRangeAndModifiesEverySectionInOrder) {
  RecordingModifier modifier;
  EXPECT_EQ(MessageOf([&] { model_->ApplySectionFormatting(0, 0, modifier); }),
            "'0' is not a valid value for 'length'");
  EXPECT_EQ(MessageOf([&] { model_->ApplySectionFormatting(-1, 2, modifier); }),
            "'-1' is not a valid value for 'logPositionStart'");
  EXPECT_TRUE(modifier.modified.empty());
  model_->ApplySectionFormatting(1, 4, modifier);  // from "b" into "cd"
  EXPECT_EQ(modifier.modified, (std::vector<int32_t>{0, 1}));
}

class FakeCalculator : public IFieldCalculatorService {
 public:
  std::unique_ptr<CalculateFieldResult> CalculateField(PieceTable&, Field&, MailMergeDataMode,
                                                       UpdateFieldOperationType) override {
    return nullptr;
  }
  void PrepareField(PieceTable&, Field&, UpdateFieldOperationType) override {}
  void BeginUpdateFieldsOnLoad(const FieldUpdateOnLoadOptions*) override { calls += "begin "; }
  void EndUpdateFieldsOnLoad() override { calls += "end "; }
  std::string calls;
};

class FakeUpdater : public IFieldUpdater {
 public:
  FakeUpdater(std::string name, std::string& calls, bool fails)
      : name_(std::move(name)), calls_(calls), fails_(fails) {}
  void UpdateFields(UpdateFieldOperationType) override {
    calls_ += name_ + " ";
    if (fails_) ThrowInvalidOperationException(u"update failed");
  }
  void UpdateFields(const FieldList&, const Field*, UpdateFieldOperationType type) override {
    UpdateFields(type);
  }

 private:
  std::string name_;
  std::string& calls_;
  bool fails_;
};

TEST_F(ActiveStoryTest, FieldsOfEveryStoryAreUpdatedInsideTheLoadBracket) {
  auto calculator = std::make_shared<FakeCalculator>();
  model_->Services()->RemoveService<IFieldCalculatorService>();
  model_->Services()->AddService<IFieldCalculatorService>(calculator);
  PieceTable& header = HeaderOf(0);
  Main().FieldOperations().SetFieldUpdater(
      std::make_unique<FakeUpdater>("main", calculator->calls, false));
  header.FieldOperations().SetFieldUpdater(
      std::make_unique<FakeUpdater>("header", calculator->calls, false));
  model_->Stories().UpdateFields(UpdateFieldOperationType::Load);
  EXPECT_EQ(calculator->calls, "begin main header end ");
  calculator->calls.clear();
  model_->Stories().UpdateFields(UpdateFieldOperationType::Normal);
  EXPECT_EQ(calculator->calls, "main header ");

  // A failing story still closes the bracket and the update.
  calculator->calls.clear();
  Main().FieldOperations().SetFieldUpdater(
      std::make_unique<FakeUpdater>("main", calculator->calls, true));
  EXPECT_THROW(model_->Stories().UpdateFields(UpdateFieldOperationType::Load), Exception);
  EXPECT_EQ(calculator->calls, "begin main end ");
  EXPECT_FALSE(model_->IsUpdateLocked());
}

TEST_F(ActiveStoryTest, FieldCodesAndBookmarksOfEveryReferencedStory) {
  PieceTable& header = HeaderOf(1);
  header.InsertText(0, u"header");
  Field* in_main = Main().CreateFieldWithResult(0, 1, 1);
  Field* in_header = header.CreateFieldWithResult(0, 2, 2);
  model_->Stories().ToggleAllFieldCodes(true);
  EXPECT_TRUE(in_main->IsCodeView());
  EXPECT_TRUE(in_header->IsCodeView());
  model_->Stories().ToggleAllFieldCodes(false);
  EXPECT_FALSE(in_main->IsCodeView());
  EXPECT_FALSE(in_header->IsCodeView());

  Bookmark* first = Main().Marks().CreateBookmark(0, 1, u"first");
  Bookmark* second = header.Marks().CreateBookmark(1, 2, u"second");
  EXPECT_EQ(model_->Stories().GetBookmarks(false), (BookmarkList{first, second}));
}

class FakeLayoutService : public IDocumentLayoutService {
 public:
  void CreateService(DocumentModel&) override {}
  void RemoveService(DocumentModel&) override {}
  void ResetLayout() override { ++resets; }
  int32_t GetPageOrdinal(const PieceTable&, int32_t) override { return -1; }
  int resets = 0;
};

TEST_F(ActiveStoryTest, SmallDocumentWideQuestions) {
  model_->ResetTemporaryLayout();  // without a layout service: nothing to do
  auto layout = std::make_shared<FakeLayoutService>();
  model_->Services()->AddService<IDocumentLayoutService>(layout);
  model_->ResetTemporaryLayout();
  EXPECT_EQ(layout->resets, 1);

  EXPECT_TRUE(FormatterPosition(3, 4, 0) == FormatterPosition(3, 4, 7));
  EXPECT_FALSE(FormatterPosition(3, 4, 0) == FormatterPosition(3, 5, 0));

  model_->SyntaxHighlight().Resume();
  EXPECT_FALSE(model_->SyntaxHighlight().Suspended());

  model_->InsertSection(1);
  EXPECT_EQ(model_->Sections().Count(), 4);
  model_->Undo();
  EXPECT_EQ(model_->Sections().Count(), 3);
}

}  // namespace
}  // namespace qw
