// The settings dialog and the dictionaries of the window's spell checker: the window with the
// fake control and the program's real checker over the system's Hunspell files.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/main_window.h"
#include "app/program_spell_checker.h"
#include "app/ribbon.h"
#include "app/settings_dialog.h"
#include "app/window_dictionaries.h"
#include "base/culture.h"
#include "fake_editing_control.h"
#include "spelling/editors/spell_checker.h"
#include "spelling/hunspell/hunspell_dictionary.h"

namespace qw {
namespace {

using testing::FakeEditingControl;
using testing::RecordingOpener;
using testing::RecordingPrompts;

// The one application of the executable is made by the window tests' environment.

const std::filesystem::path kDictionaries =
    std::filesystem::path(QW_SOURCE_DIR) / "data" / "Dictionaries";

// Each test has its own folder, settings file and window. A test writes its settings first and
// calls Make after, because Make opens the settings file and runs the start and show handlers on
// it.
class SettingsDictionariesTest : public ::testing::Test {
 protected:
  SettingsDictionariesTest() {
    // The process id and the test's name keep tests that run at the same time in separate
    // processes out of each other's folders.
    folder_ = std::filesystem::temp_directory_path() /
              ("qw_app_settings_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier run with the same process id would bring its old settings along.
    // Removing a folder that does not exist is no error.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "config" / "Quobrant Writer");
    // The variable belongs to the whole process and outlives the test; the 1 lets the next test's
    // constructor replace it. SettingsPath() spells out the same folder, so the two must be
    // changed together.
    setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
  }
  ~SettingsDictionariesTest() override {
    // The members would be destroyed in this order anyway, but only after this body. The explicit
    // resets end the window and the checker while the folder is still there, since the user word
    // list is written when they end.
    window_.reset();
    checker_.reset();
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path SettingsPath() const {
    return folder_ / "config" / "Quobrant Writer" / "settings.ini";
  }
  std::string ReadSetting(const std::string& key) const {
    return SettingsFile(SettingsPath()).ReadString("Settings", key, "<none>");
  }
  // The temporary stream closes at the end of the statement, so the whole text is on disk before
  // Make opens the file. Earlier content is replaced.
  void WriteSettings(const std::string& text) { std::ofstream(SettingsPath()) << text; }

  // Builds the window as the program does at its start, and may be called again in one test. After
  // Make(false) there is no checker_, so Checker(), Item() and EnabledItems() must not be called.
  MainWindow& Make(bool with_checker = true) {
    // The old window holds a plain pointer to the checker's object, so it goes first.
    window_.reset();
    checker_.reset();
    if (with_checker) checker_ = std::make_unique<ProgramSpellChecker>();
    MainWindowOptions options;
    options.culture = Culture::Create("cs-CZ");
    options.settings = SettingsFile(SettingsPath());
    options.data_folder = std::filesystem::path(QW_SOURCE_DIR) / "data";
    options.prompts = &prompts_;
    options.opener = &opener_;
    // Each request gets an empty answer at once, so no test depends on a network.
    options.http = [](const HttpRequest&) { return std::optional<HttpAnswer>(); };
    options.spell_checker = checker_ ? &checker_->Checker() : nullptr;
    // The default list lies directly in folder_, which exists already. A test that needs another
    // place sets user_word_list_ before Make.
    options.user_word_list = user_word_list_.empty() ? folder_ / "Custom.txt" : user_word_list_;
    window_ = std::make_unique<MainWindow>(std::move(options));
    auto owner = std::make_unique<FakeEditingControl>();
    // The plain pointer is taken before the move, which leaves owner empty. It is good only while
    // this window lives.
    control_ = owner.get();
    window_->InstallEditingControl(std::move(owner));
    // The control has to be in place before the window's handlers run, as they work on it. Showing
    // the window loads the saved language's dictionary, and the events still queued are handled
    // before the test looks at anything.
    window_->FormCreate(std::nullopt);
    window_->ShowAsPlaced();
    QApplication::processEvents();
    return *window_;
  }
  SpellChecker& Checker() const { return checker_->Checker(); }
  CustomSpellCheckerDictionary& Item(int32_t index) const {
    return *Checker().DictionaryItems().GetItem(index).DictionaryType();
  }
  // The indexes come in ascending order, so a test can compare the whole list at once: {0, 1} also
  // says that items 2 to 13 are off.
  std::vector<int32_t> EnabledItems() const {
    std::vector<int32_t> enabled;
    for (int32_t i = 0; i < Checker().DictionaryItems().Count(); ++i) {
      if (Item(i).Enabled()) enabled.push_back(i);
    }
    return enabled;
  }
  // Runs the settings dialog; `change` sets its controls, `ok` chooses OK or Storno.
  void RunSettings(const std::function<void(SettingsDialog&)>& change, bool ok) {
    // The callback runs inside RunHandler, while the dialog is open, so it sees the controls as
    // the show handler left them. The cast to a reference throws if the handler opens some other
    // dialog.
    prompts_.on_dialog = [&](QDialog& dialog) { change(dynamic_cast<SettingsDialog&>(dialog)); };
    // The answer is set before the handler starts, because the handler returns only after the
    // dialog has been answered.
    prompts_.dialog_result = ok ? QDialog::Accepted : QDialog::Rejected;
    window_->RunHandler("bSouborPredvolbyNastaveniClick");
    // The callback refers to `change`, which ends with the caller's statement; left in place, it
    // would be called by the next dialog.
    prompts_.on_dialog = nullptr;
  }

  std::filesystem::path folder_;
  std::filesystem::path user_word_list_;
  RecordingPrompts prompts_;
  RecordingOpener opener_;
  std::unique_ptr<ProgramSpellChecker> checker_;
  // Declared after checker_ and so destroyed before it, which the window's pointer to the checker
  // needs.
  std::unique_ptr<MainWindow> window_;
  FakeEditingControl* control_ = nullptr;
};

// ---- Dictionaries

TEST_F(SettingsDictionariesTest, TheFourteenItemsAndTheirOptions) {
  // No SelectedRadio is given, so no language is loaded at the show and the user word list, item
  // 1, is the one item enabled.
  WriteSettings("[Settings]\nUsageReport=0\n");
  Make();
  // An assertion that ends the test, because the lines below take items by index.
  ASSERT_EQ(Checker().DictionaryItems().Count(), 14);
  EXPECT_EQ(EnabledItems(), std::vector<int32_t>{1});
  EXPECT_EQ(Checker().DictionaryItems().GetItem(1).DictionaryTypeClassName(),
            "UserSpellCheckerDictionary");
  // 1250 is the Windows code page for Central European languages, Czech among them.
  EXPECT_EQ(Item(1).CodePage(), 1250U);
  for (const LanguageDictionaryRow& row : LanguageDictionaries()) {
    SCOPED_TRACE(std::string(row.code));
    // The cast throws if a row's index names an item that is not a Hunspell dictionary, such as
    // the user word list at 1.
    auto& dictionary = dynamic_cast<hunspell::HunspellDictionary&>(Item(row.index));
    EXPECT_EQ(std::filesystem::path(dictionary.GrammarPath()).filename(), row.affix_file);
    EXPECT_EQ(std::filesystem::path(dictionary.DictionaryPath()).filename(), row.word_file);
    EXPECT_EQ(dictionary.Language(), row.locale);
    // The items know their files from the start but read them only when their language is loaded.
    EXPECT_FALSE(dictionary.Loaded());
    // The links beside the program name the system's files.
    EXPECT_TRUE(std::filesystem::is_symlink(kDictionaries / row.affix_file));
    // is_symlink looks at the link itself, so it holds even where the package with the target is
    // not installed.
    EXPECT_TRUE(std::filesystem::is_symlink(kDictionaries / row.word_file));
  }
  EXPECT_TRUE(Checker().CheckAsYouTypeOptions().Active());
  // The checker's own spelling menu shows: the option stays unset.
  EXPECT_EQ(Checker().CheckAsYouTypeOptions().GetPopupMenu(), nullptr);
  EXPECT_TRUE(Checker().AutoCorrectOptions().Active());
  EXPECT_FALSE(Checker().AutoCorrectOptions().AutomaticallyUseSuggestions());
  EXPECT_FALSE(Checker().AutoCorrectOptions().ReplaceTextAsYouType());
  EXPECT_EQ(Checker().SpellingFormType(), SpellCheckerSpellingFormType::Word);
}

TEST_F(SettingsDictionariesTest, LanguageLoadersAddUpAndReloadTheUserWords) {
  WriteSettings("[Settings]\nUsageReport=0\nSelectedRadio=cs\n");
  Make();
  // The show handler loaded the saved language's dictionary.
  EXPECT_EQ(EnabledItems(), (std::vector<int32_t>{0, 1}));
  EXPECT_TRUE(Item(0).Loaded());
  EXPECT_TRUE(Item(1).Loaded());
  WindowDictionaries& dictionaries = *window_->Dictionaries();
  // German and Portuguese only where their packages are installed; without them the load says
  // which file is missing.
  const auto load = [&](const char* code, const char* file) {
    // exists follows the link: a link to a file that is not installed counts as missing, and the
    // load is then expected to throw.
    if (std::filesystem::exists(kDictionaries / file)) {
      EXPECT_TRUE(dictionaries.LoadLanguage(code));
    } else {
      EXPECT_THROW(dictionaries.LoadLanguage(code), std::exception);
    }
  };
  load("de", "de_DE.aff");
  EXPECT_TRUE(dictionaries.LoadLanguage("en"));
  // Loading a language turns no other one off: Czech from the start stays at 0 beside the user
  // words at 1. The list is the same whether the German files were there or the load threw, so an
  // item is enabled even when its files are missing.
  EXPECT_EQ(EnabledItems(), (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_TRUE(Item(2).Loaded());
  load("pt", "pt-BR.aff");
  EXPECT_EQ(
      std::filesystem::path(dynamic_cast<hunspell::HunspellDictionary&>(Item(13)).GrammarPath())
          .filename(),
      "pt-BR.aff");
  // An unknown code gives false, unlike a known language with a missing file, which throws.
  EXPECT_FALSE(dictionaries.LoadLanguage("xx"));
  // English words count now, Czech ones still do.
  EXPECT_TRUE(Checker().IsValidWord(u"house"));
  EXPECT_TRUE(Checker().IsValidWord(u"dům"));
  // A word in neither dictionary shows that the two checks above do not pass merely because every
  // word is accepted.
  EXPECT_FALSE(Checker().IsValidWord(u"Calibri"));
}

// A first start has no folder for the user word list yet: the language's loader makes it, so the
// words added go to the file when the program ends (its writing used to end the program instead).
TEST_F(SettingsDictionariesTest, TheUserWordListIsWrittenAtTheEndOfAFirstStart) {
  WriteSettings("[Settings]\nUsageReport=0\nSelectedRadio=en\n");
  // Set before Make, which hands the path to the window. The constructor made the "Quobrant
  // Writer" folder but not "Dictionaries" in it.
  user_word_list_ = folder_ / "config" / "Quobrant Writer" / "Dictionaries" / "Custom.txt";
  Make();
  EXPECT_TRUE(std::filesystem::is_directory(user_word_list_.parent_path()));
  ASSERT_TRUE(Checker().AddWordToUserDictionary(u"Quobrantish"));
  // Ending the checker writes the list, so the file is read only after both resets.
  window_.reset();
  checker_.reset();
  std::ifstream in(user_word_list_);
  // The extra parentheses round the first iterator keep the line from being read as the
  // declaration of a function.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Quobrantish"), std::string::npos) << text;
}

TEST_F(SettingsDictionariesTest, CustomDictionaryKeepsTheUserWordList) {
  WriteSettings("[Settings]\nUsageReport=0\n");
  Make();
  SettingsDialog& dialog = window_->Settings();
  // The box comes first: the other controls of a custom dictionary are disabled until it is
  // ticked.
  dialog.CustomDictionaryBox()->setChecked(true);
  dialog.AffPath()->setText(QString::fromStdString((kDictionaries / "en_US.aff").string()));
  dialog.DicPath()->setText(QString::fromStdString((kDictionaries / "en_US.dic").string()));
  const int english = dialog.LanguageList()->findText(QStringLiteral("English (United States)"));
  // findText gives -1 for a missing entry, and setting that index would leave the list without a
  // choice.
  ASSERT_GE(english, 0);
  dialog.LanguageList()->setCurrentIndex(english);
  ASSERT_TRUE(dialog.AddButton()->isEnabled());
  dialog.AddButton()->click();
  // The second click adds the same files again: nothing filters out duplicates, so each click
  // makes its own item and its own message.
  dialog.AddButton()->click();
  EXPECT_EQ(prompts_.messages,
            (std::vector<std::u16string>{u"Slovník byl přidán", u"Slovník byl přidán"}));
  ASSERT_EQ(Checker().DictionaryItems().Count(), 16);
  // The fourteen built-in items take 0 to 13, so the two added ones are 14 and 15. They are
  // enabled at once, without OK in the dialog, and the user word list stays on.
  EXPECT_EQ(EnabledItems(), (std::vector<int32_t>{1, 14, 15}));
  EXPECT_TRUE(Item(14).Loaded());
  // 1033 is 0x0409, the Windows language identifier of English (United States), taken from the
  // list's choice.
  EXPECT_EQ(Item(15).Language(), 1033U);
  EXPECT_TRUE(Checker().IsValidWord(u"house"));
}

TEST_F(SettingsDictionariesTest, TheSpellingSwitch) {
  WriteSettings("[Settings]\nUsageReport=0\n");
  Make();
  QAction* item = window_->RibbonBar().Item(QStringLiteral("bZobrazeniPravopis"));
  // If the item started unchecked, the two triggers would switch the other way round and both
  // checks below would mislead.
  ASSERT_TRUE(item->isChecked());
  item->trigger();
  EXPECT_FALSE(Checker().CheckAsYouTypeOptions().Active());
  item->trigger();
  EXPECT_TRUE(Checker().CheckAsYouTypeOptions().Active());
}

// ---- Settings dialog

TEST_F(SettingsDictionariesTest, FirstStartOkWritesEnglish) {
  // No settings file is written first, which is what makes this a first start.
  Make(false);
  prompts_.yes_no_questions.clear();
  RunSettings(
      [](SettingsDialog& dialog) {
        EXPECT_TRUE(dialog.LanguageButton("en")->isChecked());
        std::vector<QString> order;
        for (QRadioButton* button : dialog.findChildren<QRadioButton*>()) {
          if (button->objectName().startsWith(QLatin1String("rb")))
            order.push_back(button->objectName());
        }
        EXPECT_EQ(order,
                  (std::vector<QString>{"rbAnglictina", "rbCestina", "rbNemcina", "rbFrancouzstina",
                                        "rbSpanelstina", "rbItalstina", "rbPolstina",
                                        "rbSlovenctina", "rbRustina", "rbMadarstina",
                                        "rbRumunctina", "rbPortugalstina", "rbTurectina"}));
      },
      true);
  // The callback only looks and changes nothing, so these are the values OK writes for an
  // untouched dialog.
  EXPECT_EQ(ReadSetting("Language"), "en");
  EXPECT_EQ(ReadSetting("SelectedRadio"), "en");
  EXPECT_EQ(ReadSetting("VlastniSlovnik"), "0");
  // The window's messages follow the confirmed language at once, without a new window.
  EXPECT_EQ(window_->Messages().Text(MessageId::MsgDictionaryAdded), u"The dictionary was added");
}

TEST_F(SettingsDictionariesTest, CustomDictionaryControlsAndTheFillRule) {
  Make(false);
  SettingsDialog& dialog = window_->Settings();
  for (QWidget* control : dialog.CustomDictionaryControls()) EXPECT_FALSE(control->isEnabled());
  // An empty list would let the loops above and below pass without looking at a single control.
  ASSERT_EQ(dialog.CustomDictionaryControls().size(), 9U);
  dialog.CustomDictionaryBox()->setChecked(true);
  for (QWidget* control : dialog.CustomDictionaryControls()) {
    EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
  }
  struct Case {
    const char* dic;
    const char* aff;
    bool enabled;
  };
  // The button needs something other than spaces in both boxes: "   " with "/d/x.aff" leaves it
  // disabled. The files need not exist, as the last case shows.
  for (const Case& c :
       {Case{"/d/x.dic", "", false}, Case{"", "", false}, Case{"   ", "/d/x.aff", false},
        Case{"/d/x.dic", "  ", false}, Case{"/d/x.dic", "/d/x.aff", true}}) {
    dialog.DicPath()->setText(QString::fromLatin1(c.dic));
    dialog.AffPath()->setText(QString::fromLatin1(c.aff));
    EXPECT_EQ(dialog.AddButton()->isEnabled(), c.enabled) << c.dic << "|" << c.aff;
  }
  // The browse buttons ask for their own kind of file.
  std::vector<QString> filters;
  // Stands in for the file picker and records what each button asks for; the path it returns goes
  // into the button's box, so "dic" gives "/chosen.dic".
  dialog.browse = [&](const QString& filter, const QString& extension) {
    filters.push_back(filter + QLatin1Char(' ') + extension);
    return std::optional<QString>(QStringLiteral("/chosen.") + extension);
  };
  dialog.findChild<QPushButton*>(QStringLiteral("bNahratdic"))->click();
  dialog.findChild<QPushButton*>(QStringLiteral("bNahratAff"))->click();
  EXPECT_EQ(filters, (std::vector<QString>{"Files (*.dic)|*.dic dic", "Files (*.aff)|*.aff aff"}));
  EXPECT_EQ(dialog.DicPath()->text(), QStringLiteral("/chosen.dic"));
}

TEST_F(SettingsDictionariesTest, UnitsOnOkAndStorno) {
  Make(false);
  RunSettings([](SettingsDialog& dialog) { dialog.UnitButton(2)->setChecked(true); }, true);
  EXPECT_EQ(control_->unit, RichEditDocumentUnit::Inch);
  // Storno drops the choice of unit 1, so the control keeps the inches set by the OK before.
  RunSettings([](SettingsDialog& dialog) { dialog.UnitButton(1)->setChecked(true); }, false);
  EXPECT_EQ(control_->unit, RichEditDocumentUnit::Inch);
  // Opened once more, the dialog shows the unit in use, not the one ticked before Storno.
  RunSettings([](SettingsDialog& dialog) { EXPECT_TRUE(dialog.UnitButton(2)->isChecked()); },
              false);
}

TEST_F(SettingsDictionariesTest, ANewLanguageWithTheCustomBoxLeavesTheDictionaries) {
  WriteSettings("[Settings]\nUsageReport=0\n");
  Make();
  RunSettings(
      [](SettingsDialog& dialog) {
        dialog.CustomDictionaryBox()->setChecked(true);
        dialog.LanguageButton("de")->setChecked(true);
      },
      true);
  EXPECT_EQ(ReadSetting("SelectedRadio"), "de");
  EXPECT_EQ(ReadSetting("VlastniSlovnik"), "1");
  EXPECT_EQ(window_->Messages().Text(MessageId::MsgDictionaryAdded),
            u"Das Wörterbuch wurde hinzugefügt");
  // With the box ticked, OK saves German and switches the messages but loads no German dictionary.
  // It adds no custom one either, as that is the work of the Add button.
  EXPECT_EQ(EnabledItems(), std::vector<int32_t>{1});
  EXPECT_EQ(Checker().DictionaryItems().Count(), 14);
}

TEST_F(SettingsDictionariesTest, TheShowHandlerFillsTheDialog) {
  WriteSettings(
      "[Settings]\nUsageReport=0\nSelectedRadio=pt\nVlastniSlovnik=0\nCestaDic=/a/b.dic\n"
      "CestaAff=/a/b.aff\nVlastniSlovnikJazyk=Czech (Czechia)\n");
  Make(false);
  SettingsDialog& dialog = window_->Settings();
  EXPECT_TRUE(dialog.LanguageButton("pt")->isChecked());
  // The box is off, yet the saved paths and language below are still filled in.
  EXPECT_FALSE(dialog.CustomDictionaryBox()->isChecked());
  EXPECT_EQ(dialog.DicPath()->text(), QStringLiteral("/a/b.dic"));
  EXPECT_EQ(dialog.AffPath()->text(), QStringLiteral("/a/b.aff"));
  EXPECT_EQ(dialog.LanguageList()->currentText(), QStringLiteral("Czech (Czechia)"));
  // 1029 is 0x0405, the Windows language identifier of Czech; the name is looked up just as it is
  // saved in the settings.
  EXPECT_EQ(DictionaryLanguageLcid(u"Czech (Czechia)"), 1029U);
}

}  // namespace
}  // namespace qw
