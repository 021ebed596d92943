/*
 * Builds a short document with two links and checks that the hyperlink commands enable, remove,
 * open and follow them as they should. Each test puts the caret in a link, runs a command and
 * reads the result from the story, the link's info, the history or the control's log. The log
 * replaces real opening: clicks, questions and opened targets are lines in it, and the control is
 * told beforehand what to answer and whether opening succeeds. The log only grows within a test,
 * so later checks compare it whole or cut off the earlier part.
 */
#include "commands/structure/hyperlink_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "base/utf.h"
#include "commands/structure/header_footer_commands.h"
#include "editing_fixture.h"
#include "model/core/display_options.h"
#include "model/document/document_options.h"
#include "model/document/model_tiers.h"
#include "model/editing/field_hyperlink_operations.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/field.h"
#include "model/story/field_hyperlink_info.h"
#include "structure_fixture.h"

namespace qw {
namespace {

using testing::Describe;

// "one two three": "one" links to a web address, "three" to a bookmark-less anchor.
class HyperlinkCommandsTest : public testing::StructureTest {
 protected:
  void SetUp() override {
    OpenWithHeaders(u"one two three");
    HyperlinkInfo web;
    web.navigate_uri = u"https://example.org/a";
    // The later link is made first: creating a field adds to the text, so doing "one" first would
    // move "three" away from position 8.
    FieldHyperlinkOperations(Story()).CreateHyperlink(8, 5, HyperlinkInfo{});
    FieldHyperlinkOperations(Story()).CreateHyperlink(0, 3, web);
    Model().History().Clear();
    Relayout();
  }
  std::string Text() const { return Utf16ToUtf8(Describe(Story())); }
  // Goes from the field's place in the collection through its own index to the info, and returns a
  // reference so that tests can change the address in place.
  HyperlinkInfo& InfoOf(int32_t field) const {
    return Story().HyperlinkInfos().GetItem(Story().Fields()[field]->Index());
  }
  std::string Log() { return Utf16ToUtf8(Control().EditLog()); }
};

TEST_F(HyperlinkCommandsTest, RemoveKeepsTheTextAndIsOneUndoStep) {
  const std::string before = Text();
  ASSERT_EQ(Story().Fields().Count(), 2);
  Select(2, 2);  // inside the first link's result
  RemoveHyperlinkFieldCommand remove(Control());
  EXPECT_EQ(UiState(remove), "enabled visible -");
  const int32_t index = Model().History().CurrentIndex();
  remove.Execute();
  EXPECT_EQ(Model().History().CurrentIndex(), index + 1);
  EXPECT_EQ(Story().Fields().Count(), 1);
  // The first eight characters are plain text again, so the field's code went and its result
  // stayed.
  EXPECT_EQ(Text().substr(0, 8), "one two ");
  Model().History().Undo();
  EXPECT_EQ(Text(), before);
}

TEST_F(HyperlinkCommandsTest, ASelectionOverTwoLinksOrNoLinkDisablesRemoveAndOpen) {
  // The first pair spans both links, the second is a caret at the document's end, outside them.
  for (const auto& [start, end] :
       {std::pair{0, Story().DocumentEndLogPosition()},
        std::pair{Story().DocumentEndLogPosition(), Story().DocumentEndLogPosition()}}) {
    Select(start, end);
    // Dereferencing the temporary pointer gives an lvalue that lives until the end of the full
    // expression.
    EXPECT_EQ(UiState(*std::make_unique<RemoveHyperlinkFieldCommand>(Control())), "- visible -");
    EXPECT_EQ(UiState(*std::make_unique<OpenHyperlinkCommand>(Control())), "- visible -");
  }
}

TEST_F(HyperlinkCommandsTest, OpenFollowsAndMarksVisitedOnlyALinkWithATarget) {
  Select(2, 2);
  OpenHyperlinkCommand open(Control());
  EXPECT_EQ(UiState(open), "enabled visible -");
  open.Execute();
  EXPECT_EQ(Log(), "click\nopen: https://example.org/a\n");
  EXPECT_TRUE(InfoOf(0).visited);
  // The second link has neither address nor anchor: nothing happens.
  const int32_t inside = Story().GetRunLogPosition(Story().Fields()[1]->Result().Start()) + 1;
  // The caret comes from the link's result run plus one, so it lies past the result's first
  // character whatever length the field codes before it have.
  Select(inside, inside);
  OpenHyperlinkCommand(Control()).Execute();
  EXPECT_FALSE(InfoOf(1).visited);
  // The second attempt adds its click but no "open" line.
  EXPECT_EQ(Log(), "click\nopen: https://example.org/a\nclick\n");
}

// A link is visited once its target opened: a question answered no or a target that would not
// open leaves it as it was.
TEST_F(HyperlinkCommandsTest, ALinkIsVisitedOnlyWhenItsTargetOpened) {
  // The web address rows answer no, so the first one could not end as visited if a question were
  // asked for it.
  struct Case {
    const char* name;
    const char16_t* address;
    bool answer, opens, visited;
  } const cases[] = {
      {"a web address that opens", u"https://example.org/a", false, true, true},
      {"a web address that does not open", u"https://example.org/a", false, false, false},
      {"a path answered yes", u"/srv/d.txt", true, true, true},
      {"a path answered no", u"/srv/d.txt", false, true, false},
      {"a relative path answered no", u"notes/b.txt", false, true, false},
      {"a relative path that does not open", u"notes/b.txt", true, false, false},
      {"a relative path that opens", u"notes/b.txt", true, true, true},
  };
  Model().Options().DocumentSaveOptions().SetCurrentFileName(u"/home/ann/letters/a.docx");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InfoOf(0).navigate_uri = c.address;
    // The rows share one link, and a row that opened would leave the flag set for the next.
    InfoOf(0).visited = false;
    Control().SetQuestionAnswer(c.answer);
    Control().SetOpenSucceeds(c.opens);
    Select(2, 2);
    OpenHyperlinkCommand(Control()).Execute();
    EXPECT_EQ(InfoOf(0).visited, c.visited);
  }
}

// A relative address opens the file next to the document, normalised and asked about first,
// without the anchor; an absolute path or a web address goes out as it is, the anchor after "#";
// a document without a file name leaves a relative address as it is.
TEST_F(HyperlinkCommandsTest, ARelativeAddressOpensNextToTheDocumentAfterTheQuestion) {
  struct Case {
    const char16_t* document;
    const char16_t* address;
    const char16_t* anchor;
    const char* target;  // what is opened
    bool asked;
  };
  // In the second row the backslash counts as a separator, ".." takes away "letters" and "." drops
  // out, which leaves the "plans" folder beside it; the anchor "top" is gone too.
  const Case kCases[] = {
      {u"/home/ann/letters/a.docx", u"notes/b.txt", u"", "/home/ann/letters/notes/b.txt", true},
      {u"/home/ann/letters/a.docx", u"..\\plans/./c.odt", u"top", "/home/ann/plans/c.odt", true},
      {u"/home/ann/letters/a.docx", u"/srv/d.txt", u"", "/srv/d.txt", true},
      {u"/home/ann/letters/a.docx", u"https://example.org/e", u"top", "https://example.org/e#top",
       false},
      {u"", u"notes/b.txt", u"", "notes/b.txt", true},
  };
  Control().SetQuestionAnswer(true);
  for (const Case& c : kCases) {
    SCOPED_TRACE(Utf16ToUtf8(c.address));
    Model().Options().DocumentSaveOptions().SetCurrentFileName(c.document);
    InfoOf(0).navigate_uri = c.address;
    InfoOf(0).anchor = c.anchor;
    const std::string before = Log();
    Select(2, 2);
    OpenHyperlinkCommand(Control()).Execute();
    const std::string log = Log().substr(before.size());
    EXPECT_EQ(log.find("question: ") != std::string::npos, c.asked) << log;
    if (c.asked) {
      // First and last occurrence differ only if the target is in the log twice, once in the
      // question and once in the "open" line.
      EXPECT_NE(log.find(c.target), log.rfind(c.target)) << "the question shows it";
    }
    // Comparing to the end of the log also shows that opening is the last thing done. Without an
    // "open" line, substr throws and the test fails.
    EXPECT_EQ(log.substr(log.find("open: ")), "open: " + std::string(c.target) + "\n");
  }
}

TEST_F(HyperlinkCommandsTest, AnAnchorInAFooterActivatesTheFooterAndSelectsTheBookmark) {
  Select(4, 4);
  EditPageFooterCommand(Control()).Execute();
  Relayout();
  PieceTable& footer = *AsPieceTable(Model().ActivePieceTable());
  ASSERT_NE(&footer, &Story());
  footer.InsertText(0, u"page foot");
  // In "page foot" the word "foot" starts at 5 and is 4 long, so following the link must select 5
  // to 9.
  footer.Marks().CreateBookmark(5, 4, u"Foot");
  // Back to the main text, so that the footer can only become active again through the link.
  ClosePageHeaderFooterCommand(Control()).Execute();
  Relayout();
  InfoOf(1).anchor = u"foot";  // letter case aside
  const int32_t inside = Story().GetRunLogPosition(Story().Fields()[1]->Result().Start()) + 1;
  Select(inside, inside);
  FollowHyperlinkCommand(Control(), Story().Fields()[1]).Execute();
  EXPECT_EQ(Model().ActivePieceTable(), &footer);
  EXPECT_EQ(GetSelection().NormalizedStart(), 5);
  EXPECT_EQ(GetSelection().NormalizedEnd(), 9);
  EXPECT_TRUE(InfoOf(1).visited);
  // An anchor naming no bookmark goes to the document's start.
  ClosePageHeaderFooterCommand(Control()).Execute();
  Relayout();
  InfoOf(1).anchor = u"nowhere";
  // The position found earlier still holds, as only the footer's text was edited since.
  Select(inside, inside);
  FollowHyperlinkCommand(Control(), Story().Fields()[1]).Execute();
  EXPECT_EQ(GetSelection().NormalizedStart(), 0);
}

}  // namespace
}  // namespace qw
