// What the page shows after rich text or HTML is pasted: the keys after a paste work on the text
// the paste left, as they do after typed text (Home, Shift+End and a letter over what they
// selected), whether the paste went at a paragraph's end, into a table cell or over a selection
// across paragraphs.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <string>

#include "window_driver.h"

namespace qw::testing {
namespace {

const QPoint kPage{400, 200};

const QByteArray kRichText = "{\\rtf1\\ansi {\\b Strong} plain}";
const QByteArray kHtml = "<html><body><b>Web</b> page</body></html>";
// A table of one row of two cells and a paragraph after it.
const QByteArray kRichTable =
    "{\\rtf1\\ansi \\trowd\\cellx3000\\cellx6000 one\\cell two\\cell\\row after\\par}";

Step Offer(QByteArray data, QString target) {
  return [data = std::move(data), target = std::move(target)](WindowTest& test) {
    test.OfferOnClipboard(data, target);
  };
}

// The keys of the report: the line the paste left selected from its start to its end, and a
// letter typed over it.
const Step kRetypeLine = Keys("Home shift+End");

class PasteLayout : public WindowScenarioTest {};

TEST_P(PasteLayout, ShowsWhatItShould) { Run(GetParam()); }

const Scenario kPasteLayout[] = {
    {"OwnCopyPastedAtTheEndThenTheWholeLineRetyped",
     "",
     {ClickPage(kPage), Type("abc"), Keys("Home shift+End"), Keys("ctrl+c"), Keys("End"),
      Keys("ctrl+v"), [](WindowTest& test) { EXPECT_EQ(test.MainText(), u"abcabc\n"); },
      kRetypeLine, Type("X")},
     [](WindowTest& test) { EXPECT_EQ(test.MainText(), u"X\n"); }},
    {"AnotherProgramsRichTextPastedAtTheEndThenTheWholeLineRetyped",
     "",
     {ClickPage(kPage), Type("abc"), Offer(kRichText, QStringLiteral("text/rtf")), Keys("End"),
      Keys("ctrl+v"), [](WindowTest& test) { EXPECT_EQ(test.MainText(), u"abcStrong plain\n"); },
      kRetypeLine, Type("X")},
     [](WindowTest& test) { EXPECT_EQ(test.MainText(), u"X\n"); }},
    {"AnotherProgramsHtmlPastedAtTheEndThenTheWholeLineRetyped",
     "",
     {ClickPage(kPage), Type("abc"), Offer(kHtml, QStringLiteral("text/html")), Keys("End"),
      Keys("ctrl+v"), [](WindowTest& test) { EXPECT_EQ(test.MainText(), u"abcWeb page\n"); },
      kRetypeLine, Type("X")},
     [](WindowTest& test) { EXPECT_EQ(test.MainText(), u"X\n"); }},
    // The second click stands in the page after the paste: the caret goes where the pasted
    // text is laid out.
    {"AfterAPasteAndAClickEndGoesToTheEndOfThePastedText",
     "",
     {ClickPage(kPage), Type("abc"), Offer(kHtml, QStringLiteral("text/html")), Keys("ctrl+v"),
      Wait(300), ClickPage(kPage), Keys("ctrl+Home End"), Type("!")},
     [](WindowTest& test) { EXPECT_EQ(test.MainText(), u"abcWeb page!\n"); }},
    {"RichTextPastedIntoATableCellThenTheCellRetyped",
     "",
     {ClickPage(kPage), Offer(kRichTable, QStringLiteral("text/rtf")), Keys("ctrl+v"),
      Keys("ctrl+Home End"), Offer(kRichText, QStringLiteral("text/rtf")), Keys("ctrl+v"),
      [](WindowTest& test) { EXPECT_EQ(test.MainText().rfind(u"oneStrong plain\ntwo\n", 0), 0U); },
      kRetypeLine, Type("X")},
     [](WindowTest& test) { EXPECT_EQ(test.MainText().rfind(u"X\ntwo\n", 0), 0U); }},
    {"HtmlPastedIntoATableCellThenTheCellRetyped",
     "",
     {ClickPage(kPage), Offer(kRichTable, QStringLiteral("text/rtf")), Keys("ctrl+v"),
      Keys("ctrl+Home End"), Offer(kHtml, QStringLiteral("text/html")), Keys("ctrl+v"),
      [](WindowTest& test) { EXPECT_EQ(test.MainText().rfind(u"oneWeb page\ntwo\n", 0), 0U); },
      kRetypeLine, Type("X")},
     [](WindowTest& test) { EXPECT_EQ(test.MainText().rfind(u"X\ntwo\n", 0), 0U); }},
    // From after the first letter of "One" to after the second of "Two" (the first letters
    // made capitals as sentence starts): the paste joins the two paragraphs around it.
    {"RichTextPastedOverASelectionAcrossParagraphsThenTheLineRetyped",
     "",
     {ClickPage(kPage), Type("one"), Keys("Return"), Type("two"), Keys("Return"), Type("three"),
      Keys("ctrl+Home Right"), Keys("shift+Down shift+Home shift+Right shift+Right"),
      Offer(kRichText, QStringLiteral("text/rtf")), Keys("ctrl+v"),
      [](WindowTest& test) { EXPECT_EQ(test.MainText(), u"OStrong plaino\nthree\n"); }, kRetypeLine,
      Type("X")},
     [](WindowTest& test) { EXPECT_EQ(test.MainText(), u"X\nthree\n"); }},
    {"HtmlPastedOverASelectionAcrossParagraphsThenTheLineRetyped",
     "",
     {ClickPage(kPage), Type("one"), Keys("Return"), Type("two"), Keys("Return"), Type("three"),
      Keys("ctrl+Home Right"), Keys("shift+Down shift+Home shift+Right shift+Right"),
      Offer(kHtml, QStringLiteral("text/html")), Keys("ctrl+v"),
      [](WindowTest& test) { EXPECT_EQ(test.MainText(), u"OWeb pageo\nthree\n"); }, kRetypeLine,
      Type("X")},
     [](WindowTest& test) { EXPECT_EQ(test.MainText(), u"X\nthree\n"); }},
};

INSTANTIATE_TEST_SUITE_P(Window, PasteLayout, ::testing::ValuesIn(kPasteLayout), ScenarioName);

}  // namespace
}  // namespace qw::testing
