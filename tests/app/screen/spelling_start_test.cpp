// Spelling as the user meets it in the assembled window: the program's checker and dictionaries,
// the real editing control, typed keys. A first start loads no dictionary and marks nothing; with a
// language chosen the dictionary marks what it does not know, also the word typed last before
// Enter and the first word of a new document, and no number in a table's cell.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/main_window.h"
#include "app/program.h"
#include "app/ribbon.h"
#include "app/rich_edit_control_host.h"
#include "app/window_dictionaries.h"
#include "base/culture.h"
#include "base/messages.h"
#include "commands/tables/table_insert_commands.h"
#include "control/window/rich_edit_control.h"
#include "formats/startup/document_engine_startup.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/document/spell_check_state.h"
#include "model/story/selection.h"
#include "qt_application_environment.h"
#include "silent_prompts.h"

namespace qw {
namespace {

// The one application of the executable is made by the environment of on_screen_test.cpp.

using Words = std::vector<std::u16string>;

void Pump(int turns = 10) {
  for (int i = 0; i < turns; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The shown window's control, its text and what its checker marked.
class Typist {
 public:
  explicit Typist(MainWindow& window)
      : window_(window),
        control_(dynamic_cast<RichEditControlHost&>(*window.EditingControl()).Control()) {}
  MainWindow& Window() const { return window_; }
  RichEditControl& Control() const { return control_; }
  PieceTable& Story() const {
    return *control_.DocumentServer().GetDocumentModelOrNull()->MainPieceTable();
  }
  std::u16string Text() const { return Story().GetPlainText(0, Story().DocumentEndLogPosition()); }
  int32_t Caret() const {
    return control_.DocumentServer()
        .GetDocumentModelOrNull()
        ->Selections()
        .Full()
        ->Interval()
        .NormalizedEnd()
        .LogPosition();
  }
  void Focus() {
    window_.activateWindow();
    control_.setFocus();
    Pump();
  }
  // Types the text a key at a time, as a person does: each key reaches the document before the
  // next is pressed.
  bool TypeSlowly(const QString& text) {
    for (const QChar c : text) {
      if (!Type(QString(c))) return false;
    }
    return true;
  }
  // Types the text and waits until the document holds it before the caret.
  bool Type(const QString& text) {
    const std::u16string typed = text.toStdU16String();
    QTest::keyClicks(&control_, text);
    return testing::PumpUntil(
        [&] {
          const int32_t caret = Caret();
          const auto length = static_cast<int32_t>(typed.size());
          return caret >= length && Story().GetPlainText(caret - length, length) == typed;
        },
        30'000);
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(&control_, key, modifiers);
    Pump();
  }
  Words Misspelled() const {
    Words words;
    MisspelledIntervalCollection& intervals = Story().SpellCheckerManager().MisspelledIntervals();
    for (int32_t i = 0; i < intervals.Count(); ++i) {
      const MisspelledInterval& interval = *intervals.GetItem(i);
      words.push_back(Story().GetPlainText(interval.Start(), interval.End() - interval.Start()));
    }
    return words;
  }
  // Waits until the checker has been through everything unchecked, then a little longer.
  void WaitForCheck() {
    testing::PumpUntil(
        [&] { return Story().SpellCheckerManager().UncheckedIntervals().Count() == 0; }, 30'000);
    Pump(20);
  }

 private:
  MainWindow& window_;
  RichEditControl& control_;
};

class SpellingStartTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeDocumentEngine(); }
  SpellingStartTest() {
    folder_ = std::filesystem::temp_directory_path() /
              ("qw_spelling_start_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "config" / "Quobrant Writer");
    setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
  }
  ~SpellingStartTest() override {
    UnregisterTranslation(u"localizer");
    std::filesystem::remove_all(folder_);
  }
  void WriteSettings(const std::string& text) {
    std::ofstream(folder_ / "config" / "Quobrant Writer" / "settings.ini") << text;
  }
  std::filesystem::path WriteFile(const std::string& name, const std::string& text) {
    const auto path = folder_ / name;
    std::ofstream(path) << text;
    return path;
  }
  // Runs the program on the document (none: a new one) and `steps` once it is shown.
  void Run(const std::optional<std::filesystem::path>& document,
           const std::function<void(Typist&)>& steps) {
    MainWindowOptions options;
    options.culture = Culture::Create("cs-CZ");
    options.data_folder = std::filesystem::path(QW_SOURCE_DIR) / "data";
    options.prompts = &prompts_;
    options.user_word_list = folder_ / "Custom.txt";
    const std::optional<std::u16string> path =
        document ? std::optional<std::u16string>(document->u16string()) : std::nullopt;
    const int code = RunMainWindow(path, std::move(options), [&](MainWindow& window) {
      Typist typist(window);
      typist.Focus();
      steps(typist);
      window.close();
    });
    EXPECT_EQ(code, 0);
  }

  std::filesystem::path folder_;
  testing::SilentPrompts prompts_;
};

// A first start applies no language and loads no dictionary: nothing is marked, Czech or English,
// and the spelling check says that no dictionary is there. Choosing English as the settings
// dialog's OK does loads its dictionary, and the text is checked again with it.
TEST_F(SpellingStartTest, AFirstStartMarksNothingAndTheCheckSaysNoDictionaryIsLoaded) {
  const auto document = WriteFile("words.html",
                                  "<p>Dobrý den, toto je český text. This is English tset text "
                                  "with a wrold or two.</p>");
  Words at_start;
  Words after_english;
  std::vector<std::u16string> check_messages;
  Run(document, [&](Typist& typist) {
    typist.WaitForCheck();
    typist.Key(Qt::Key_End, Qt::ControlModifier);
    typist.Type(QStringLiteral(" Quobrantish slovo "));
    typist.WaitForCheck();
    at_start = typist.Misspelled();
    prompts_.messages.clear();
    QAction* check = typist.Window().RibbonBar().Item(QStringLiteral("bRevizePravopis"));
    if (check != nullptr) check->trigger();
    Pump();
    check_messages = prompts_.messages;
    prompts_.messages.clear();
    typist.Window().ApplyLanguage(*FindLanguage("en"));
    typist.Window().Dictionaries()->LoadLanguage("en");
    testing::PumpUntil([&] { return typist.Misspelled().size() >= 3; }, 30'000);
    typist.WaitForCheck();
    after_english = typist.Misspelled();
  });
  EXPECT_EQ(at_start, Words{});
  ASSERT_EQ(check_messages.size(), 1U);
  EXPECT_EQ(check_messages[0], u"Dictionaries are not available");
  // The Czech words are unknown to the English dictionary.
  for (const std::u16string_view word : {u"tset", u"wrold", u"Quobrantish"}) {
    EXPECT_NE(std::find(after_english.begin(), after_english.end(), word), after_english.end())
        << QString::fromStdU16String(std::u16string(word)).toStdString();
  }
  EXPECT_EQ(std::find(after_english.begin(), after_english.end(), u"English"), after_english.end());
}

// With English chosen: the first words of a new document and the word typed last before Enter
// are marked once the caret has left them, typed at once or a key at a time; numbers in a
// table's cells, loaded or typed, are not.
TEST_F(SpellingStartTest, TypedWordsAreMarkedAtEnterAndAtTheStartAndNumbersInCellsAreNot) {
  WriteSettings("[Settings]\nUsageReport=0\nSelectedRadio=en\n");
  struct Case {
    std::string name;
    std::optional<std::string> html;  // the document; none: a new one
    std::function<void(Typist&)> steps;
    Words misspelled;  // the first letter of a sentence is capitalised as it is typed
  };
  const std::vector<Case> cases = {
      {"first words of a new document", std::nullopt,
       [](Typist& t) { t.Type(QStringLiteral("tset is here ")); }, Words{u"Tset"}},
      {"first words of a new document, a key at a time", std::nullopt,
       [](Typist& t) { t.TypeSlowly(QStringLiteral("tset is here ")); }, Words{u"Tset"}},
      {"the only word, then Enter", std::nullopt,
       [](Typist& t) {
         t.TypeSlowly(QStringLiteral("wrold"));
         t.Key(Qt::Key_Return);
       },
       Words{u"Wrold"}},
      {"last word before Enter", std::nullopt,
       [](Typist& t) {
         t.Type(QStringLiteral("Hello tset"));
         t.Key(Qt::Key_Return);
         t.Type(QStringLiteral("Next wrold"));
         t.Key(Qt::Key_Return);
       },
       Words{u"tset", u"wrold"}},
      {"last word before Enter, a key at a time", std::nullopt,
       [](Typist& t) {
         t.TypeSlowly(QStringLiteral("Hello tset"));
         t.Key(Qt::Key_Return);
         t.TypeSlowly(QStringLiteral("Next wrold"));
         t.Key(Qt::Key_Return);
       },
       Words{u"tset", u"wrold"}},
      {"first words after File New", std::nullopt,
       [](Typist& t) {
         t.Window().BSouborNovyClick();
         t.Focus();
         t.TypeSlowly(QStringLiteral("tset is here "));
       },
       Words{u"Tset"}},
      {"numbers of a loaded table",
       "<table border=1><tr><td>123</td><td>45</td><td>tset</td></tr>"
       "<tr><td>2024</td><td>7,5</td><td>house</td></tr></table><p>After 99 tables.</p>",
       [](Typist&) {}, Words{u"tset"}},
      {"numbers typed into the cells of an inserted table", std::nullopt,
       [](Typist& t) {
         InsertTableCommand(t.Control()).InsertTableOfSize(2, 3);
         t.Key(Qt::Key_Home, Qt::ControlModifier);
         for (const char* cell : {"42", "2024", "7,5", "1.", "a wrold 12", "3"}) {
           t.TypeSlowly(QString::fromLatin1(cell));
           t.Key(Qt::Key_Tab);
         }
       },
       Words{u"wrold"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<std::filesystem::path> document;
    if (c.html) document = WriteFile("table.html", *c.html);
    Words marked;
    std::u16string text;
    Run(document, [&](Typist& typist) {
      typist.WaitForCheck();
      c.steps(typist);
      testing::PumpUntil([&] { return typist.Misspelled() == c.misspelled; }, 15'000);
      typist.WaitForCheck();
      marked = typist.Misspelled();
      text = typist.Text();
    });
    EXPECT_EQ(marked, c.misspelled) << QString::fromStdU16String(text).toStdString();
    for (const std::u16string& message : prompts_.messages)
      ADD_FAILURE() << QString::fromStdU16String(message).toStdString();
    prompts_.messages.clear();
  }
}

}  // namespace
}  // namespace qw
