// The find and replace commands over a view laid out into pages: the selection they set reaches
// the caret and the view, and the document stays laid out.
#include <gtest/gtest.h>

#include "commands/search/find_replace_commands.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "search_test_control.h"
#include "view_fixture.h"

namespace qw {
namespace {

TEST(FindInView, FindSelectsAndReplaceAllEditsUnderAView) {
  testing::ViewFixture fixture(u"one cat\rtwo cat\rthree");
  DocumentModel& model = fixture.Model();
  testing::SelectRange(model, 0, 0);
  model.SearchParameters().SetSearchString(u"cat");
  model.SearchParameters().SetReplaceString(u"dog");
  FindAndSelectForwardCommand(fixture.Control()).Execute();
  EXPECT_EQ(model.Selection().NormalizedStart(), 4);
  EXPECT_EQ(model.Selection().NormalizedEnd(), 7);
  FindAndSelectForwardCommand(fixture.Control()).Execute();
  EXPECT_EQ(model.Selection().NormalizedStart(), 12);
  // Without the dialog's handler a replace all covers the text after the caret only.
  ReplaceAllForwardCommand(fixture.Control()).Execute();
  EXPECT_EQ(fixture.Story().GetPlainText(0, 7), u"one cat");
  testing::SelectRange(model, 0, 0);
  ReplaceAllForwardCommand(fixture.Control()).Execute();
  fixture.Render();
  EXPECT_EQ(fixture.Story().GetPlainText(0, fixture.Story().DocumentEndLogPosition()),
            u"one dog\r\ntwo dog\r\nthree");
  model.Undo();
  fixture.Render();
  EXPECT_EQ(fixture.Story().GetPlainText(0, 7), u"one cat");
}

}  // namespace
}  // namespace qw
