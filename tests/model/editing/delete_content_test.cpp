#include "model/document/delete_content.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/exception.h"
#include "model/core/chunked_string_builder.h"
#include "model/document/delete_text_command.h"
#include "model/document/document_model.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/model_dump.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"

namespace qw {
namespace {

using testing_dump::Dump;
using testing_dump::DumpWithStructure;

// Hears what the main story tells its listeners (bookmarks, permissions and the spell-check state
// listen the same way): the removed and re-inserted runs.
class RunListener : public IDocumentModelStructureChangedListener {
 public:
  void OnRunInserted(const RunInserted& n) override {
    events.push_back("+" + std::to_string(n.paragraph_index) + "," +
                     std::to_string(n.new_run_index) + "," + std::to_string(n.length));
  }
  void OnRunRemoved(const RunRemoved& n) override {
    events.push_back("-" + std::to_string(n.paragraph_index) + "," + std::to_string(n.run_index) +
                     "," + std::to_string(n.length));
  }

  std::vector<std::string> events;
};

class DeleteContentTest : public ::testing::Test {
 protected:
  PieceTable& Main() { return *model_->MainPieceTable(); }

  // Paragraphs of the given texts; a section ends after each paragraph index in `sectionEnds`
  // (its mark becomes a section mark); the last section runs to the end.
  void Build(const std::vector<std::u16string>& paragraphs,
             const std::vector<int32_t>& section_ends) {
    int32_t position = 0;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
      Main().InsertText(position, paragraphs[i]);
      position += static_cast<int32_t>(paragraphs[i].size());
      if (i + 1 < paragraphs.size()) Main().InsertParagraph(position++);
    }
    int32_t first = 0;
    SectionCollection& sections = model_->Sections();
    for (int32_t end : section_ends) {
      Section* section = sections.Last();
      section->SetFirstParagraphIndex(first);
      section->SetLastParagraphIndex(end);
      auto next = std::make_unique<Section>(model_.get());
      next->SetFirstParagraphIndex(end + 1);
      next->SetLastParagraphIndex(static_cast<int32_t>(paragraphs.size()) - 1);
      sections.Add(std::move(next));
      SimpleParagraph* paragraph = Main().Paragraphs()[end];
      model_->UnsafeEditor().ReplaceParagraphRunWithSectionRun(
          Main(), std::make_unique<SectionRun>(paragraph, 0), paragraph->LastRunIndex());
      first = end + 1;
    }
    model_->History().Clear();
  }

  // One undo step; undo and redo restore the structure dumps from before and after exactly.
  void ExpectOneUndoStepRestores(const std::u16string& before) {
    const std::u16string after = DumpWithStructure(*model_);
    ASSERT_TRUE(model_->History().CanUndo());
    model_->Undo();
    EXPECT_EQ(DumpWithStructure(*model_), before);
    EXPECT_FALSE(model_->History().CanUndo());
    model_->Redo();
    EXPECT_EQ(DumpWithStructure(*model_), after);
    model_->Undo();
    EXPECT_EQ(DumpWithStructure(*model_), before);
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

// "ab¶cd§ef¶gh¶": a b ¶ c d § e f ¶ g h ¶ at positions 0 to 11; sections 0-1 and 2-3.
TEST_F(DeleteContentTest, DeletingAcrossParagraphsAndSectionsUndoesAndRedoesExactly) {
  struct Case {
    int32_t start, length;
    const char16_t* runs;
    const char16_t* sections;
  } const cases[] = {
      {0, 1, u"b|\u00B6|cd|\u00A7|ef|\u00B6|gh|\u00B6 paragraphs=4", u"0-1 2-3"},
      {2, 1, u"ab|cd|\u00A7|ef|\u00B6|gh|\u00B6 paragraphs=3", u"0-0 1-2"},
      {1, 3, u"a|d|\u00A7|ef|\u00B6|gh|\u00B6 paragraphs=3", u"0-0 1-2"},
      // The section mark goes: its section goes with it.
      {4, 3, u"ab|\u00B6|c|f|\u00B6|gh|\u00B6 paragraphs=3", u"0-2"},
      {5, 1, u"ab|\u00B6|cd|ef|\u00B6|gh|\u00B6 paragraphs=3", u"0-2"},
      {3, 6, u"ab|\u00B6|gh|\u00B6 paragraphs=2", u"0-1"},
      // The final mark stays, whatever the range and the flag say.
      {9, 3, u"ab|\u00B6|cd|\u00A7|ef|\u00B6|\u00B6 paragraphs=4", u"0-1 2-3"},
      {0, 12, u"\u00B6 paragraphs=1", u"0-0"},
      {0, 50, u"\u00B6 paragraphs=1", u"0-0"},
      {11, 1, u"ab|\u00B6|cd|\u00A7|ef|\u00B6|gh|\u00B6 paragraphs=4", u"0-1 2-3"},
  };
  for (bool last_paragraph_selected : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << c.start << "+" << c.length << " " << last_paragraph_selected);
      model_ = DocumentModel::Create();
      Build({u"ab", u"cd", u"ef", u"gh"}, {1});
      const std::u16string before = DumpWithStructure(*model_);
      Main().DeleteContent(c.start, c.length,
                           {.document_last_paragraph_selected = last_paragraph_selected});
      const std::u16string after = DumpWithStructure(*model_);
      EXPECT_EQ(Dump(*model_), c.runs);
      EXPECT_EQ(after.substr(after.find(u" sections ") + 10), c.sections);
      if (after != before) ExpectOneUndoStepRestores(before);
    }
  }
}

// The command reports the change from the paragraph the range starts in, or, when a section break
// went, from the first paragraph of the section that paragraph now belongs to.
TEST_F(DeleteContentTest, TheDeleteCommandReportsFromTheSectionStartWhenASectionBreakGoes) {
  struct Case {
    int32_t start, length;
    bool section_break_deleted;
    int32_t paragraph_index;
  } const cases[] = {
      {1, 1, false, 0}, {9, 1, false, 3}, {6, 1, false, 2},
      {4, 3, true, 0},  {5, 1, true, 0},  {7, 4, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << "+" << c.length);
    model_ = DocumentModel::Create();
    Build({u"ab", u"cd", u"ef", u"gh"}, {1});
    PieceTableDeleteTextCommand command(Main(), c.start, c.length);
    EXPECT_FALSE(command.DocumentLastParagraphSelected());
    command.Execute();
    EXPECT_EQ(command.SectionBreakDeleted(), c.section_break_deleted);
    EXPECT_EQ(command.ParagraphIndex(), c.paragraph_index);
  }
  // The story's entry point answers what its command found.
  model_ = DocumentModel::Create();
  Build({u"ab", u"cd", u"ef", u"gh"}, {1});
  EXPECT_TRUE(Main().DeleteContent(5, 1));
}

// Text taken from inside one paragraph is reported as a change of that paragraph, up to the start
// of the next one, as typed text is; a range over a paragraph or section mark, to the story's
// end.
TEST_F(DeleteContentTest, TheDeleteCommandReportsTheChangeToItsParagraphsEndUnlessMarksGo) {
  struct Case {
    int32_t start, length;
    int32_t paragraph_index;  // -1: to the story's end
  } const cases[] = {
      {1, 1, 0}, {0, 2, 0}, {6, 1, 2}, {9, 2, 3}, {2, 1, -1}, {5, 1, -1}, {7, 4, -1}, {1, 2, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << "+" << c.length);
    model_ = DocumentModel::Create();
    Build({u"ab", u"cd", u"ef", u"gh"}, {1});
    model_->BeginUpdate();
    PieceTableDeleteTextCommand(Main(), c.start, c.length).Execute();
    const DocumentModelPosition end = model_->DeferredChanges()->ChangeEnd();
    const int32_t want = c.paragraph_index < 0
                             ? Main().Runs().Count()
                             : Main().Paragraphs()[c.paragraph_index]->LastRunIndex() + 1;
    EXPECT_EQ(end.RunIndex(), want);
    model_->EndUpdate();
  }
}

TEST_F(DeleteContentTest, DeleteBackContentDeletesTheSameRange) {
  Build({u"ab", u"cd"}, {});
  const std::u16string before = DumpWithStructure(*model_);
  Main().DeleteBackContent(1, 2, false);
  EXPECT_EQ(Dump(*model_), u"a|cd|\u00B6 paragraphs=1");
  ExpectOneUndoStepRestores(before);
}

TEST_F(DeleteContentTest, PositionsOutsideTheStoryAreRefusedBeforeAnythingChanges) {
  Build({u"ab", u"cd"}, {});
  const std::u16string before = DumpWithStructure(*model_);
  for (int32_t position : {-1, 6, 1000}) {
    try {
      Main().DeleteContent(position, 1);
      ADD_FAILURE() << position;
    } catch (const RichEditException& e) {
      EXPECT_NE(e.Message().find(u"logPosition"), std::u16string::npos);
    }
  }
  EXPECT_EQ(DumpWithStructure(*model_), before);
  EXPECT_FALSE(model_->History().CanUndo());
}

// A negative length is refused with the "length" error by every entry point that deletes or
// replaces a range, before anything changes.
TEST_F(DeleteContentTest, NegativeLengthsAreRefusedBeforeAnythingChanges) {
  Build({u"ab", u"cd"}, {});
  const std::u16string before = DumpWithStructure(*model_);
  struct Case {
    const char* what;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"delete", [&] { Main().DeleteContent(2, -1); }},
      {"backspace", [&] { Main().DeleteBackContent(2, -1, false); }},
      {"replace", [&] { Main().ReplaceText(2, -1, u"z"); }},
      {"replace with lines", [&] { Main().ReplaceTextWithMultilineText(2, -1, u"z\r\ny"); }},
  };
  for (const Case& c : cases) {
    try {
      c.run();
      ADD_FAILURE() << c.what;
    } catch (const RichEditException& e) {
      EXPECT_EQ(e.Message(), u"'-1' is not a valid value for 'length'") << c.what;
    }
  }
  EXPECT_EQ(DumpWithStructure(*model_), before);
  EXPECT_FALSE(model_->History().CanUndo());
}

TEST_F(DeleteContentTest, FixLastParagraphRemovesOnlyAnEmptyLastParagraph) {
  Build({u"ab", u""}, {});
  SimpleParagraph* removed = Main().Paragraphs()[1];
  const TextRunBase* mark = Main().Run(Main().Runs().Count() - 1);
  const std::u16string before = DumpWithStructure(*model_);
  Main().FixLastParagraph();
  EXPECT_EQ(Dump(*model_), u"ab|\u00B6 paragraphs=1");
  ExpectOneUndoStepRestores(before);
  // The same objects come back.
  EXPECT_EQ(Main().Paragraphs()[1], removed);
  EXPECT_EQ(Main().Run(Main().Runs().Count() - 1), mark);

  for (const std::vector<std::u16string>& kept :
       {std::vector<std::u16string>{u""}, {u"ab"}, {u"ab", u"c"}}) {
    model_ = DocumentModel::Create();
    Build(kept, {});
    const std::u16string unchanged = DumpWithStructure(*model_);
    Main().FixLastParagraph();
    EXPECT_EQ(DumpWithStructure(*model_), unchanged);
  }
}

TEST_F(DeleteContentTest, FixingTheLastParagraphRepairsTheLastSection) {
  // The removed paragraph was a whole section: the section goes, and the section mark that now
  // ends the story becomes a paragraph mark.
  Build({u"ab", u""}, {0});
  Section* last_section = model_->Sections().Last();
  std::u16string before = DumpWithStructure(*model_);
  Main().FixLastParagraph();
  EXPECT_EQ(DumpWithStructure(*model_), u"ab|\u00B6 paragraphs=1 [0-1@0+3] sections 0-0");
  EXPECT_EQ(Main().TextBuffer().Chars(Main().Run(1)->StartIndex()), u'\r');
  ExpectOneUndoStepRestores(before);
  EXPECT_EQ(model_->Sections().Last(), last_section);
  EXPECT_EQ(Main().TextBuffer().Chars(Main().Run(1)->StartIndex()), u'\x1D');

  // Otherwise the last section shrinks by one paragraph.
  model_ = DocumentModel::Create();
  Build({u"ab", u"c", u""}, {0});
  before = DumpWithStructure(*model_);
  Main().FixLastParagraph();
  EXPECT_EQ(DumpWithStructure(*model_),
            u"ab|\u00A7|c|\u00B6 paragraphs=2 [0-1@0+3] [2-3@3+2] sections 0-0 1-1");
  ExpectOneUndoStepRestores(before);
}

TEST_F(DeleteContentTest, RemovingTheLastParagraphTellsTheStorysListeners) {
  Build({u"ab", u""}, {});
  RunListener listener;
  {
    StructureChangedSubscription subscription = Main().AddStructureListener(listener);
    Main().FixLastParagraph();
    model_->Undo();
  }
  EXPECT_EQ(listener.events, (std::vector<std::string>{"-1,2,1", "+1,2,1"}));
}

// Only a trailing space goes, and always as an undoable deletion.
TEST_F(DeleteContentTest, UnsafeRemoveLastSpaceSymbolRunRemovesOnlyASpace) {
  struct Case {
    std::vector<std::u16string> pieces;  // typed separately: one run each
    const char16_t* after;
  } const cases[] = {
      {{u"ab "}, u"ab|\u00B6 paragraphs=1"},  {{u"ab", u" "}, u"ab|\u00B6 paragraphs=1"},
      {{u"abc"}, u"abc|\u00B6 paragraphs=1"}, {{u"ab", u"c"}, u"ab|c|\u00B6 paragraphs=1"},
      {{}, u"\u00B6 paragraphs=1"},
  };
  for (const Case& c : cases) {
    model_ = DocumentModel::Create();
    int32_t position = 0;
    for (const std::u16string& piece : c.pieces) {
      Main().InsertText(position, piece);
      position += static_cast<int32_t>(piece.size());
      model_->ResetMerging();
    }
    model_->History().Clear();
    const std::u16string before = DumpWithStructure(*model_);
    Main().UnsafeRemoveLastSpaceSymbolRun();
    EXPECT_EQ(Dump(*model_), c.after);
    if (DumpWithStructure(*model_) != before) ExpectOneUndoStepRestores(before);
  }
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

TEST(StoryRanges, LengthsReachingPastTheLargestPositionStopAtTheStoryEnd) {
  auto model = DocumentModel::Create();
  PieceTable& main = *model->MainPieceTable();
  main.InsertText(0, u"abcd");
  const int32_t huge = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(main.GetPlainText(2, huge), u"cd\r\n");
  main.DeleteContent(2, huge);
  EXPECT_EQ(testing_dump::Dump(*model), u"ab|\u00B6 paragraphs=1");
}

}  // namespace
}  // namespace qw
