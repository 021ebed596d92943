/*
 * Runs the table of contents, caption, heading level and TOC dialog commands on small documents
 * and compares the story, written out as text, with the expected result. Open gives each document
 * the field services, since these commands insert or update calculated fields. RunOneStep wraps
 * most executions: it checks how far the history index moved, then undoes and redoes the step. In
 * the expected strings a field reads as "{code|result}" and a paragraph end as a pilcrow.
 */
#include "commands/structure/toc_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/utf.h"
#include "commands/structure/header_footer_commands.h"
#include "commands/structure/style_dialog_commands.h"
#include "editing_fixture.h"
#include "model/fields/field_calculator_service.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/styles.h"
#include "model/story/field.h"
#include "model/story/simple_paragraph.h"
#include "recording_dialog_requests.h"
#include "structure_fixture.h"

namespace qw {
namespace {

using testing::Describe;

// Shares the document setup, the text form of the story and the one-step check among the tests
// below.
class TocCommandsTest : public testing::StructureTest {
 protected:
  void Open(std::u16string_view text) {
    OpenWithHeaders(text);
    AddFieldServices(Model());
  }
  std::string Text() const { return Utf16ToUtf8(Describe(Story())); }
  int32_t HistoryIndex() const { return Model().History().CurrentIndex(); }
  // Runs the command and checks it is one undo step that gives back the text.
  void RunOneStep(Command& command, int32_t steps = 1) {
    const std::string before = Text();
    const int32_t index = HistoryIndex();
    command.Execute();
    // The index is compared with its value before the command, so steps already in the history do
    // not matter.
    ASSERT_EQ(HistoryIndex(), index + steps);
    // With no step made there is nothing of the command's to undo, and an Undo here could take
    // back an earlier change.
    if (steps == 0) return;
    const std::string after = Text();
    Model().History().Undo();
    EXPECT_EQ(Text(), before) << "undo";
    Model().History().Redo();
    EXPECT_EQ(Text(), after) << "redo";
  }
  Paragraph& ParagraphAt(int32_t index) const { return *Story().Paragraphs()[index]; }
  // The paragraph holds an index into the model's style table; the name is read there, so the
  // cases can compare readable text.
  std::string StyleName(int32_t paragraph) const {
    return Utf16ToUtf8(Model()
                           .ParagraphStyles()
                           .GetItem(ParagraphAt(paragraph).ParagraphStyleIndex())
                           ->StyleName());
  }
};

TEST_F(TocCommandsTest, EachTableInsertsItsTocCodeInTheMainTextOnly) {
  struct Case {
    std::function<std::unique_ptr<Command>(IRichEditControl&)> make;
    std::string code;
  };
  const Case kCases[] = {
      {[](IRichEditControl& c) { return std::make_unique<InsertTableOfContentsCommand>(c); },
       " TOC \\h "},
      {[](IRichEditControl& c) { return std::make_unique<InsertTableOfFiguresCommand>(c); },
       " TOC \\h \\c \"Figure\" "},
      {[](IRichEditControl& c) { return std::make_unique<InsertTableOfTablesCommand>(c); },
       " TOC \\h \\c \"Table\" "},
      {[](IRichEditControl& c) { return std::make_unique<InsertTableOfEquationsCommand>(c); },
       " TOC \\h \\c \"Equation\" "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code);
    // Reopening per case drops the previous table and the header focus that the end of the loop
    // body leaves behind.
    Open(u"ab");
    Select(1, 1);
    std::unique_ptr<Command> command = c.make(Control());
    EXPECT_EQ(UiState(*command), "enabled visible -");
    RunOneStep(*command);
    // The 2 stands for "a{". For " TOC \h ", 8 characters long, the first 10 characters are
    // compared; the field's result after them is left open.
    EXPECT_EQ(Text().substr(0, 2 + c.code.size()), "a{" + c.code);
    // Inside a header there is no table of contents.
    Select(0, 0);
    EditPageHeaderCommand(Control()).Execute();
    Relayout();
    ASSERT_TRUE(Model().ActivePieceTable()->ContentType()->IsHeaderFooter());
    EXPECT_EQ(UiState(*c.make(Control())), "- visible -");
  }
}

// The new caption at the start is numbered 1, and the existing one after it also keeps its 1 until
// the fields are updated. The update then renumbers in document order, giving 1 and 2.
TEST_F(TocCommandsTest, ACaptionIsTheLabelAndTheNextNumberInOneUndoStep) {
  Open(u"ab");
  Select(2, 2);
  InsertFigureCaptionCommand first(Control());
  EXPECT_EQ(UiState(first), "enabled visible -");
  EXPECT_EQ(Utf16ToUtf8(first.GetMenuCaption()), "Figures Caption");
  RunOneStep(first);
  EXPECT_EQ(Text(), "abFigure { SEQ Figure \\* ARABIC |1}\u00B6");
  // A selection is replaced; the sequence goes on.
  Story().InsertText(0, u"xy");
  Select(0, 2);
  InsertFigureCaptionCommand second(Control());
  RunOneStep(second);
  EXPECT_EQ(Text(), "Figure { SEQ Figure \\* ARABIC |1}abFigure { SEQ Figure \\* ARABIC |1}\u00B6");
  UpdateFieldsCommand update(Control());
  // The whole story is selected so that the update reaches both captions.
  Select(0, Story().DocumentEndLogPosition());
  update.Execute();
  EXPECT_EQ(Text(), "Figure { SEQ Figure \\* ARABIC |1}abFigure { SEQ Figure \\* ARABIC |2}\u00B6");
}

TEST_F(TocCommandsTest, HeadingLevelsApplyHeadingStylesOrStepTheOwnOutlineLevel) {
  enum class Start { Body, Heading, DirectLevel };
  struct Case {
    Start start;
    int32_t level;  // of the heading style, or the direct outline level
    RichEditCommandId command;
    std::string style;
    int32_t own_level;
    int32_t steps = 1;  // none where nothing changes
  };
  using Id = RichEditCommandId;
  // Paragraphs in a heading style move between styles: Heading 3 goes to 4 or 2, while Heading 9
  // cannot go up nor Heading 1 down, so those make no step. Plain body text becomes Heading 1 in
  // either direction. A paragraph with its own outline level keeps the Normal style and changes
  // that number instead, from 1 to 0 or 2.
  const Case kCases[] = {
      {Start::Body, 0, Id::SetParagraphHeading2Level, "Heading 2", 0},
      {Start::Heading, 2, Id::SetParagraphBodyTextLevel, "Normal", 0},
      {Start::Heading, 9, Id::IncrementParagraphOutlineLevel, "Heading 9", 0, 0},
      {Start::Heading, 1, Id::DecrementParagraphOutlineLevel, "Heading 1", 0, 0},
      {Start::Heading, 3, Id::IncrementParagraphOutlineLevel, "Heading 4", 0},
      {Start::Heading, 3, Id::DecrementParagraphOutlineLevel, "Heading 2", 0},
      {Start::Body, 0, Id::IncrementParagraphOutlineLevel, "Heading 1", 0},
      {Start::Body, 0, Id::DecrementParagraphOutlineLevel, "Heading 1", 0},
      {Start::DirectLevel, 1, Id::DecrementParagraphOutlineLevel, "Normal", 0},
      {Start::DirectLevel, 1, Id::IncrementParagraphOutlineLevel, "Normal", 2},
  };
  // The heading level is a template argument, fixed at compile time, so each id needs its own
  // branch. An id without a case falls to the decrement command, so a new kind of row needs a case
  // here too.
  auto make = [](IRichEditControl& control, Id id) -> std::unique_ptr<Command> {
    switch (id) {
      case Id::SetParagraphHeading2Level:
        return std::make_unique<SetParagraphHeadingLevelCommand<2>>(control);
      case Id::SetParagraphBodyTextLevel:
        return std::make_unique<SetParagraphBodyTextLevelCommand>(control);
      case Id::IncrementParagraphOutlineLevel:
        return std::make_unique<IncrementParagraphOutlineLevelCommand>(control);
      default:
        return std::make_unique<DecrementParagraphOutlineLevelCommand>(control);
    }
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.start)) + "/" + std::to_string(c.level) + "/" +
                 std::to_string(static_cast<int>(c.command)));
    Open(u"one\rtwo");
    Paragraph& paragraph = ParagraphAt(0);
    if (c.start == Start::Heading)
      paragraph.SetParagraphStyleIndex(Model().ParagraphStyles().GetHeadingParagraphStyle(c.level));
    if (c.start == Start::DirectLevel) paragraph.ParagraphProperties().SetOutlineLevel(c.level);
    // Drops the style and level set up above, leaving the command's step as the sole one in the
    // history.
    Model().History().Clear();
    // A bare caret inside "one" is enough: the commands act on the whole paragraph that holds it.
    Select(1, 1);
    std::unique_ptr<Command> command = make(Control(), c.command);
    // Holds for the rows with no step as well: at the ends of the range the command stays enabled
    // and does nothing.
    EXPECT_EQ(UiState(*command), "enabled visible -");
    RunOneStep(*command, c.steps);
    EXPECT_EQ(StyleName(0), c.style);
    // This is the level set on the paragraph itself, so it stays 0 when the level comes from a
    // heading style.
    EXPECT_EQ(paragraph.ParagraphProperties().OutlineLevel(), c.own_level);
    EXPECT_EQ(StyleName(1), "Normal") << "the next paragraph is not touched";
  }
  EXPECT_EQ(Utf16ToUtf8(SetParagraphHeadingLevelCommand<7>(Control()).GetMenuCaption()), "Level 7");
}

TEST_F(TocCommandsTest, UpdateTableUpdatesEveryTocFieldWhereverTheCaretIs) {
  Open(u"first\rsecond\rbody");
  const int32_t heading = Model().ParagraphStyles().GetHeadingParagraphStyle(1);
  ParagraphAt(0).SetParagraphStyleIndex(heading);
  const int32_t end = Story().DocumentEndLogPosition();
  Select(end, end);
  InsertTableOfContentsCommand(Control()).Execute();
  // The value of end predates the first insertion, so the second table goes in at the same
  // position as the first.
  Select(end, end);
  InsertTableOfContentsCommand(Control()).Execute();
  Relayout();
  auto entries = [this](const std::string& word) {
    const std::string text = Text();
    int32_t count = 0;
    // Counting starts at the first brace, which skips the body paragraphs ahead of the tables;
    // "first" therefore counts 2, not 3. Stepping one past each match keeps the loop from finding
    // it again.
    for (size_t at = text.find('{'); (at = text.find(word, at)) != std::string::npos; ++at) ++count;
    return count;
  };
  EXPECT_EQ(entries("first"), 2) << Text();
  EXPECT_EQ(entries("second"), 0) << Text();
  // The style change alone does not refresh the tables; "second" appears in them once the update
  // command has run.
  ParagraphAt(1).SetParagraphStyleIndex(heading);
  Relayout();
  // The caret stands in the first paragraph, outside both tables, so the command has to find them
  // by itself.
  Select(0, 0);
  UpdateTableOfContentsCommand update(Control());
  EXPECT_EQ(UiState(update), "enabled visible -");
  update.Execute();
  EXPECT_EQ(entries("second"), 2) << "both tables list the new heading: " << Text();
}

TEST_F(TocCommandsTest, TheTocDialogFindsTheTableThroughTheParentsOfTheFieldAtTheCaret) {
  Open(u"first\rbody");
  ParagraphAt(0).SetParagraphStyleIndex(Model().ParagraphStyles().GetHeadingParagraphStyle(1));
  const int32_t end = Story().DocumentEndLogPosition();
  Select(end, end);
  InsertTableOfContentsCommand(Control()).Execute();
  Relayout();
  testing::RecordingDialogRequests dialogs;
  Control().SetDialogRequests(&dialogs);
  const Field* nested = nullptr;
  // Stops at the first field that has a parent, that is, one lying inside the table's field.
  for (int32_t i = 0; i < Story().Fields().Count() && nested == nullptr; ++i) {
    if (Story().Fields()[i]->Parent() != nullptr) nested = Story().Fields()[i];
  }
  ASSERT_NE(nested, nullptr) << Text();
  // The field's result is given in runs, while Select takes log positions, so the start run is
  // converted.
  const int32_t inside =
      DocumentModelPosition::FromRunStart(&Story(), nested->Result().Start()).LogPosition();
  Select(inside, inside);
  ShowTOCFormCommand show(Control());
  EXPECT_EQ(UiState(show), "enabled visible -");
  show.Execute();
  EXPECT_EQ(dialogs.Requests(), (std::vector<std::string>{"ShowTOCForm"}));
  Select(0, 0);
  // Outside any field the command is hidden as well as disabled. The command is made on the heap
  // because UiState takes a non-const reference, which a plain temporary cannot bind to.
  EXPECT_EQ(UiState(*std::make_unique<ShowTOCFormCommand>(Control())), "- - -");
}

}  // namespace
}  // namespace qw
