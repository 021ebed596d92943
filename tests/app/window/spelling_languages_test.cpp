// Spelling and languages as a user meets them in the assembled window: a first start has no
// language and no dictionary and marks nothing; a chosen language's dictionary marks what the user
// types, up to the word before Enter, but no number in a table's cell; the chosen language speaks
// in the ribbon and in the messages of a document that cannot be opened.
#include <gtest/gtest.h>

#include <QAction>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/ribbon.h"
#include "model/document/piece_table.h"
#include "model/document/spell_check_state.h"
#include "window_driver.h"

namespace qw::testing {
namespace {

constexpr const char* kEnglish = "[Settings]\nUsageReport=0\nSelectedRadio=en\n";
constexpr const char* kGerman = "[Settings]\nUsageReport=0\nSelectedRadio=de\n";

std::vector<std::u16string> Misspelled(WindowTest& test) {
  std::vector<std::u16string> words;
  PieceTable& story = test.MainStory();
  MisspelledIntervalCollection& intervals = story.SpellCheckerManager().MisspelledIntervals();
  for (int32_t i = 0; i < intervals.Count(); ++i) {
    const MisspelledInterval& interval = *intervals.GetItem(i);
    words.push_back(story.GetPlainText(interval.Start(), interval.End() - interval.Start()));
  }
  return words;
}

// Waits until the checker has been through the text, then answers what it marked.
std::vector<std::u16string> MarkedOnceChecked(WindowTest& test) {
  test.PumpUntil(
      [&] { return test.MainStory().SpellCheckerManager().UncheckedIntervals().Count() == 0; });
  test.Settle(300);
  return Misspelled(test);
}

// Waits for the words to be marked (the checker runs on the layout's thread).
void ExpectMarked(WindowTest& test, const std::vector<std::u16string>& words) {
  test.PumpUntil([&] { return Misspelled(test) == words; });
  std::string text = QString::fromStdU16String(test.MainText()).toStdString();
  EXPECT_EQ(MarkedOnceChecked(test), words) << text;
}

QString ItemText(WindowTest& test, const char* item) {
  QAction* action = test.Window().RibbonBar().Item(QString::fromLatin1(item));
  return action != nullptr ? action->text() : QString();
}

class SpellingLanguages : public WindowScenarioTest {};

TEST_P(SpellingLanguages, ShowsWhatItShould) { Run(GetParam()); }

const Scenario kSpellingLanguages[] = {
    {"AFirstStartMarksNoWordAndTheCheckSaysNoDictionaryIsThere",
     "",
     {ClickPage({400, 200}), Type("Dobry den, this is a tset of wrold words."), Keys("Return"),
      Wait(300), Ribbon("bRevizePravopis")},
     [](WindowTest& test) {
       EXPECT_EQ(MarkedOnceChecked(test), std::vector<std::u16string>{});
       EXPECT_EQ(test.Prompts().shown,
                 std::vector<std::u16string>{u"Dictionaries are not available"});
     }},
    {"TheWordTypedLastBeforeEnterIsMarked",
     "",
     {ClickPage({400, 200}), Type("Hello tset"), Keys("Return"), Type("Next wrold"),
      Keys("Return")},
     [](WindowTest& test) {
       ExpectMarked(test, {u"tset", u"wrold"});
     },
     kEnglish},
    {"TheFirstWordOfANewDocumentIsMarked",
     "",
     {ClickPage({400, 200}), Type("tset is here ")},
     // Typed as a sentence's first word, it is capitalised.
     [](WindowTest& test) { ExpectMarked(test, {u"Tset"}); },
     kEnglish},
    {"NumbersInATablesCellsAreNotMarked",
     "docx/pandoc-golden-tables.docx",
     {ClickPage({400, 200}), Keys("ctrl+End"), Type(" 42 2024 7,5")},
     [](WindowTest& test) {
       const std::vector<std::u16string> marked = MarkedOnceChecked(test);
       EXPECT_FALSE(marked.empty()) << "the document has unknown words";
       for (const std::u16string& word : marked) {
         EXPECT_FALSE(std::any_of(word.begin(), word.end(), [](char16_t c) {
           return c >= u'0' && c <= u'9';
         })) << QString::fromStdU16String(word).toStdString();
       }
     },
     kEnglish},
    {"TheChosenLanguageSpeaksInTheRibbon",
     "",
     {Wait(200)},
     [](WindowTest& test) {
       EXPECT_EQ(ItemText(test, "bVlozit"), QStringLiteral("Einfügen"));
       EXPECT_EQ(ItemText(test, "bSouborNastaveniTisku"), QStringLiteral("Seite einrichten"));
       EXPECT_EQ(ItemText(test, "bDomuStylyDialog"), QStringLiteral("Formatvorlage ändern..."));
       EXPECT_EQ(ItemText(test, "bDomuUpravyHledatDalsi"), QStringLiteral("Weitersuchen"));
       EXPECT_EQ(ItemText(test, "bDomuViceUrovni"), QStringLiteral("Liste mit mehreren Ebenen"));
       RibbonGallery* styles =
           test.Window().RibbonBar().Gallery(QStringLiteral("gDomuRychleStyly"));
       ASSERT_NE(styles, nullptr);
       EXPECT_EQ(styles->text(), QStringLiteral("Schnellformatvorlagen"));
     },
     kGerman},
};

INSTANTIATE_TEST_SUITE_P(Window, SpellingLanguages, ::testing::ValuesIn(kSpellingLanguages),
                         ScenarioName);

// A document the command line names that cannot be opened is reported in the saved language, and
// the program ends.
TEST_F(WindowTest, ACommandLineDocumentThatCannotBeOpenedIsReportedInTheSavedLanguage) {
  const std::filesystem::path file = TempFile("notes.odt");
  std::ofstream(file) << "x";
  EXPECT_FALSE(Start(file, kGerman));
  EXPECT_EQ(Prompts().shown, std::vector<std::u16string>{u"Nicht unterstütztes Dateiformat: .odt"});
}

}  // namespace
}  // namespace qw::testing
