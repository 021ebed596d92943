// What a new user does first in the window: a click in the page and a few words.
#include <gtest/gtest.h>

#include "base/utf.h"
#include "window_driver.h"

namespace qw::testing {
namespace {

class FirstUse : public WindowScenarioTest {};

TEST_P(FirstUse, ShowsWhatItShould) { Run(GetParam()); }

const Scenario kFirstUse[] = {
    {"TypedWordsReachTheNewDocument",
     "",
     {ClickPage({400, 200}), Type("Hello world"), Keys("Return"), Type("again")},
     [](WindowTest& test) { EXPECT_EQ(test.MainText(), u"Hello world\nagain\n"); }},
    {"TypedWordsReachAnOpenedDocument",
     "docx/pandoc-golden-lists.docx",
     {ClickPage({400, 200}), Keys("ctrl+Home"), Type("Start ")},
     [](WindowTest& test) {
       EXPECT_EQ(test.MainText().rfind(u"Start ", 0), 0U) << Utf16ToUtf8(test.MainText());
     }},
    // Nobody clicks first: the opened window has the keyboard, and the caret waits at the start.
    {"KeysBeforeAnyClickReachThePage",
     "docx/pandoc-golden-lists.docx",
     {Type("Start ")},
     [](WindowTest& test) {
       EXPECT_EQ(test.MainText().rfind(u"Start ", 0), 0U) << Utf16ToUtf8(test.MainText());
     }},
};

INSTANTIATE_TEST_SUITE_P(Window, FirstUse, ::testing::ValuesIn(kFirstUse), ScenarioName);

}  // namespace
}  // namespace qw::testing
