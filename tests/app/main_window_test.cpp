/*
 * These tests drive the main window through FormCreate, its named handlers, the idle pass and
 * close, with a fake editing control and recorded prompts standing where the editor and the
 * message boxes would be. Make builds the window, hands it the fake and runs FormCreate; Show is
 * added where a test depends on the window being shown. A test then sets fields of the fake, fires
 * its callbacks by hand and checks the caption, the ribbon, the prompts and the settings file.
 * Settings live in a folder of the running test, so a window can be rebuilt over a file the test
 * has just written.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/main_window.h"
#include "app/ribbon.h"
#include "base/culture.h"
#include "base/exception.h"
#include "base/messages.h"
#include "control/window/event_failures.h"
#include "fake_editing_control.h"
#include "qt_application_environment.h"

namespace qw {
namespace {

using testing::FakeEditingControl;
using testing::RecordingPrompts;

// The initializer runs before main, so the environment is registered before the tests start.
// GoogleTest owns the object; the pointer exists only to make the call happen.
const ::testing::Environment* const kQt =
    ::testing::AddGlobalTestEnvironment(new testing::QtApplicationEnvironment);

class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest() {
    // The process id and the test name keep test processes that run side by side out of each
    // other's folders. The removal that follows clears what a crashed run with the same id may
    // have left.
    folder_ = std::filesystem::temp_directory_path() /
              ("qw_app_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "config");
    // This has to be set before a test asks for SettingsFile::Default(), or the window would work
    // on the settings of the user running the tests.
    setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
  }
  ~MainWindowTest() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path SettingsPath() const {
    return folder_ / "config" / "Quobrant Writer" / "settings.ini";
  }
  // Replaces the whole file. The folder is created first because several tests delete it or write
  // settings before any window has existed.
  void WriteSettings(const std::string& text) {
    std::filesystem::create_directories(SettingsPath().parent_path());
    std::ofstream(SettingsPath()) << text;
  }
  // A missing file reads as an empty string, so a search for a key in it fails rather than throws.
  std::string ReadSettings() const {
    std::ifstream in(SettingsPath());
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // The default text is no valid document of any format. That is enough here, since the fake
  // control does not parse it: what counts is that the file exists and which extension it has.
  std::filesystem::path WriteFile(const std::string& name, const std::string& text = "x") {
    const auto path = folder_ / name;
    std::ofstream(path) << text;
    return path;
  }

  // A window with the fake control, created with `argument`; not shown.
  MainWindow& Make(std::optional<std::string> argument = std::nullopt,
                   const std::string& culture = "cs-CZ") {
    MainWindowOptions options;
    options.culture = Culture::Create(culture);
    options.settings = SettingsFile::Default();
    options.data_folder = data_folder_;
    options.prompts = &prompts_;
    // On a second call in one test the new window is built before the assignment destroys the old
    // one.
    window_ = std::make_unique<MainWindow>(std::move(options));
    auto control_owner = std::make_unique<FakeEditingControl>();
    // Ownership goes to the window in the next line, so the raw pointer is taken first. It is good
    // only while this window lives: after window_.reset() or another Make the old value must not
    // be used.
    control_ = control_owner.get();
    window_->InstallEditingControl(std::move(control_owner));
    std::optional<std::u16string> path;
    // Each byte becomes one UTF-16 unit, which is correct for ASCII paths only. A test with other
    // characters in a file name has to convert through QString.
    if (argument) path = std::u16string(argument->begin(), argument->end());
    created_ = window_->FormCreate(path);
    return *window_;
  }
  void Show() {
    // Showing queues events; running the loop once lets the window handle them before the test
    // looks at it.
    window_->ShowAsPlaced();
    QApplication::processEvents();
  }
  QString Title() const { return window_->windowTitle(); }

  std::filesystem::path folder_;
  std::filesystem::path data_folder_ = std::filesystem::path(QW_SOURCE_DIR) / "data";
  RecordingPrompts prompts_;
  std::unique_ptr<MainWindow> window_;
  FakeEditingControl* control_ = nullptr;
  bool created_ = false;
};

// Mixed-case names such as Report.DOCX check that the extension is matched without regard to case.
// A refused file must end the start with one message.
TEST_F(MainWindowTest, CommandLineDocumentsOfEveryReadFormatByExtension) {
  struct Case {
    std::string file;
    std::optional<RichEditDocumentFormat> format;  // nullopt: refused
  };
  for (const Case& c : {Case{"Report.DOCX", RichEditDocumentFormat::OpenXml},
                        Case{"a.rtf", RichEditDocumentFormat::Rtf},
                        Case{"a.Txt", RichEditDocumentFormat::PlainText},
                        Case{"a.doc", RichEditDocumentFormat::Doc}, Case{"a.odt", std::nullopt},
                        Case{"a.html", RichEditDocumentFormat::Html},
                        Case{"b.HTM", RichEditDocumentFormat::Html}, Case{"a.pdf", std::nullopt}}) {
    prompts_.messages.clear();
    // Each case starts without settings, so that the refused ones can show that they leave no file
    // behind.
    std::filesystem::remove_all(SettingsPath().parent_path());
    const auto path = WriteFile(c.file);
    Make(path.string());
    if (c.format) {
      EXPECT_TRUE(created_) << c.file;
      EXPECT_EQ(control_->loaded_format, c.format) << c.file;
      EXPECT_EQ(Title().toStdString(), "Quobrant Writer - (" + c.file + ")");
      EXPECT_TRUE(prompts_.messages.empty());
    } else {
      EXPECT_FALSE(created_) << c.file;
      EXPECT_TRUE(window_->Terminated());
      ASSERT_EQ(prompts_.messages.size(), 1U);
      // The message repeats the extension with its dot, so a.odt gives .odt.
      const std::string extension = c.file.substr(c.file.find('.'));
      EXPECT_EQ(QString::fromStdU16String(prompts_.messages[0]).toStdString(),
                "Nepodporovaný formát souboru: " + extension);
      // The window is destroyed before the check, so a settings file written by its destructor
      // would be noticed too.
      window_.reset();
      EXPECT_FALSE(std::filesystem::exists(SettingsPath())) << c.file;
    }
  }
}

// Unlike an unsupported extension, a missing file is no error: FormCreate returns true, shows
// nothing and leaves the caption without a name.
TEST_F(MainWindowTest, APathNamingNoFileStartsANewDocumentWithTheDefaults) {
  Make((folder_ / "missing.docx").string());
  EXPECT_TRUE(created_);
  EXPECT_EQ(Title(), QStringLiteral("Quobrant Writer"));
  EXPECT_TRUE(prompts_.messages.empty());
  EXPECT_TRUE(window_->CurrentDocumentPath().empty());
  EXPECT_EQ(control_->paper, RichEditPaperKind::A4);
  EXPECT_FALSE(control_->modified);
  // Closing right after start asks nothing.
  window_->close();
  EXPECT_TRUE(prompts_.questions.empty());
}

TEST_F(MainWindowTest, ALoadFailureShowsTheReadersMessageAndEnds) {
  const auto path = WriteFile("broken.docx");
  // Built by hand because Make creates its own fake and runs FormCreate at once, which leaves no
  // moment to set load_error. The file exists and has a readable extension, so the start gets as
  // far as the load.
  MainWindowOptions options;
  options.culture = Culture::Create("cs-CZ");
  options.data_folder = data_folder_;
  options.prompts = &prompts_;
  window_ = std::make_unique<MainWindow>(std::move(options));
  auto fake = std::make_unique<FakeEditingControl>();
  fake->load_error = "Invalid OpenXml file";
  window_->InstallEditingControl(std::move(fake));
  EXPECT_FALSE(window_->FormCreate(QString::fromStdString(path.string()).toStdU16String()));
  ASSERT_EQ(prompts_.messages.size(), 1U);
  EXPECT_EQ(prompts_.messages[0], u"Soubor se nepodařilo načíst: Invalid OpenXml file");
}

// The saved language is applied before the command-line document is read, so a document that
// cannot be opened is reported in it; a first start reports in the designed Czech.
TEST_F(MainWindowTest, CommandLineFailuresAreReportedInTheSavedLanguage) {
  struct Case {
    std::string language;  // empty: no settings file
    std::string file;
    std::optional<std::string> load_error;
    std::u16string message;
  };
  for (const Case& c : {Case{"de", "a.odt", std::nullopt, u"Nicht unterstütztes Dateiformat: .odt"},
                        Case{"de", "broken.docx", "Invalid OpenXml file",
                             u"Die Datei konnte nicht geladen werden: Invalid OpenXml file"},
                        Case{"en", "broken.docx", "Invalid OpenXml file",
                             u"The file could not be loaded: Invalid OpenXml file"},
                        Case{"", "a.odt", std::nullopt, u"Nepodporovaný formát souboru: .odt"}}) {
    SCOPED_TRACE(c.language + " " + c.file);
    std::filesystem::remove_all(SettingsPath().parent_path());
    // With an empty language no file is written, which makes the last case a first start.
    if (!c.language.empty()) WriteSettings("[Settings]\nSelectedRadio=" + c.language + "\n");
    prompts_.messages.clear();
    const auto path = WriteFile(c.file);
    MainWindowOptions options;
    options.culture = Culture::Create("cs-CZ");
    options.settings = SettingsFile::Default();
    options.data_folder = data_folder_;
    options.prompts = &prompts_;
    window_ = std::make_unique<MainWindow>(std::move(options));
    auto fake = std::make_unique<FakeEditingControl>();
    fake->load_error = c.load_error;
    window_->InstallEditingControl(std::move(fake));
    EXPECT_FALSE(window_->FormCreate(QString::fromStdString(path.string()).toStdU16String()));
    ASSERT_EQ(prompts_.messages.size(), 1U);
    EXPECT_EQ(prompts_.messages[0], c.message);
    // The call names no window, so the translation is held outside it. Dropping it keeps the
    // language of one case out of the next case and out of later tests.
    UnregisterTranslation(u"localizer");
  }
}

TEST_F(MainWindowTest, FirstStartOpensNormalAtTheDesignedSizeCentredWithoutALanguage) {
  Make();
  Show();
  EXPECT_FALSE(window_->isMaximized());
  EXPECT_EQ(window_->width(), 1190);
  EXPECT_EQ(window_->height(), 736);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // The designed width is centred on the whole screen: 1920 pixels, for example, give (1920 -
  // 1190) / 2 = 365.
  EXPECT_EQ(window_->frameGeometry().left(), (screen.width() - 1190) / 2);
  EXPECT_FALSE(window_->Localizer().active);
  EXPECT_EQ(window_->RibbonBar().ActiveTab(), QStringLiteral("ZalozkaDomu"));
  for (const char* tab :
       {"ZalozkaZahlaviZapati", "ZalozkaNavrhTabulky", "ZalozkaRozlozeniTabulky"}) {
    EXPECT_FALSE(window_->RibbonBar().IsTabVisible(QString::fromLatin1(tab))) << tab;
  }
  // Starting creates the folder for the settings, even when there was none.
  EXPECT_TRUE(std::filesystem::is_directory(SettingsPath().parent_path()));
}

TEST_F(MainWindowTest, TheShowHandlerFillsTheSettingsDialogAndAppliesTheLanguage) {
  WriteSettings(
      "[Settings]\nSelectedRadio=de\nVlastniSlovnik=7\nCestaDic=/d/x.dic\nCestaAff=/d/x.aff\n"
      "VlastniSlovnikJazyk=Deutsch\n");
  Make();
  Show();
  const SettingsDialogStore& store = window_->SettingsDialog();
  EXPECT_EQ(store.selected_radio, "de");
  // The file holds 7, not 1, and still reads as true.
  EXPECT_TRUE(store.custom_dictionary);
  EXPECT_EQ(store.dic_path, "/d/x.dic");
  EXPECT_EQ(store.aff_path, "/d/x.aff");
  EXPECT_EQ(store.dictionary_language, "Deutsch");
  EXPECT_EQ(window_->Localizer().locale, 1031);
  EXPECT_EQ(window_->RibbonBar().TabCaption(1), QStringLiteral("Start"));
  // Without this the German texts would still be registered when the second window starts.
  UnregisterTranslation(u"localizer");
  // A code that is none of the thirteen applies nothing.
  WriteSettings("[Settings]\nSelectedRadio=DE\n");
  Make();
  Show();
  // DE differs from the accepted code only in case, so the codes are compared exactly.
  EXPECT_FALSE(window_->Localizer().active);
}

// States 2 and 1 both start maximized; 0 and a value that is no number start normal. The state is
// read from StartMaximized(), so no window has to be shown.
TEST_F(MainWindowTest, WindowStateOfTheSettingsFile) {
  struct Case {
    std::string settings;
    bool maximized;
  };
  for (const Case& c :
       {Case{"[Window]\nWindowState=2\nWidth=300\nHeight=200\n", true},
        Case{"[Window]\nWindowState=1\n", true},
        Case{"[Window]\nWindowState=0\nTop=5\nLeft=7\nWidth=400\nHeight=300\n", false},
        Case{"[Window]\nWindowState=banana\n", false}}) {
    WriteSettings(c.settings);
    Make();
    EXPECT_EQ(window_->StartMaximized(), c.maximized) << c.settings;
    // Only the third case gets here. Its size is taken from the file but its Top=5 and Left=7 are
    // not: the window is centred, at (760, 390) on a 1920 by 1080 screen.
    if (!c.maximized && c.settings.find("Width=400") != std::string::npos) {
      const QRect screen = QGuiApplication::primaryScreen()->geometry();
      EXPECT_EQ(window_->geometry().size(), QSize(400, 300));
      EXPECT_EQ(window_->frameGeometry().topLeft(),
                QPoint((screen.width() - 400) / 2, (screen.height() - 300) / 2));
    }
  }
}

TEST_F(MainWindowTest, BadSettingsGiveTheDefaults) {
  // The first text has a negative width, a height too large for 32 bits and an empty unit. The
  // second has a valid Width=400, but its semicolons take it 33 bytes past 1 MiB; the expected
  // width of 1190 shows that nothing of such a file is used.
  for (const std::string& settings :
       {std::string("[Window]\nWidth=-5\nHeight=99999999999\nWindowState=0\n[Settings]\nUnits=\n"),
        "[Window]\nWindowState=0\nWidth=400\n" + std::string(1024 * 1024, ';')}) {
    WriteSettings(settings);
    Make();
    EXPECT_FALSE(window_->StartMaximized());
    EXPECT_EQ(window_->size(), QSize(1190, 736));
    EXPECT_EQ(control_->unit, RichEditDocumentUnit::Centimeter);
  }
}

TEST_F(MainWindowTest, UnitsAreReadExactlyAndWrittenAtClose) {
  WriteSettings("[Settings]\nUnits=MM\n");
  Make();
  // MM in capitals is not accepted as a unit, so the default stays, and closing then replaces the
  // bad value in the file with cm.
  EXPECT_EQ(control_->unit, RichEditDocumentUnit::Centimeter);
  window_->close();
  EXPECT_NE(ReadSettings().find("Units=cm"), std::string::npos) << ReadSettings();
}

TEST_F(MainWindowTest, ClosingMaximizedKeepsThePlacementKeys) {
  WriteSettings("[Window]\nWindowState=2\nWidth=333\nHeight=222\nTop=11\nLeft=12\n");
  Make();
  Show();
  ASSERT_TRUE(window_->isMaximized());
  window_->close();
  const std::string text = ReadSettings();
  // The maximized window is much larger than 333 by 222, so finding the old numbers shows that
  // closing wrote the state without touching the stored placement.
  for (const char* key : {"WindowState=2", "Width=333", "Height=222", "Top=11", "Left=12"}) {
    EXPECT_NE(text.find(key), std::string::npos) << key << "\n" << text;
  }
  // The settings file is plain INI to other programs too.
  const std::string check =
      "python3 -c \"import configparser,sys; c=configparser.ConfigParser(); "
      "c.optionxform=str; c.read(sys.argv[1]); "
      "sys.exit(0 if c['Window']['WindowState']=='2' and "
      "c['Settings']['Units']=='cm' else 1)\" '" +
      SettingsPath().string() + "'";
  // The shell passes on Python's exit code, and 0 means both values were found. Units was not in
  // the text written above, so closing must have added it. The path is quoted because the folder
  // name contains a space.
  EXPECT_EQ(std::system(check.c_str()), 0);
}

TEST_F(MainWindowTest, CloseDoesNotCreateTheSettingsFolder) {
  Make();
  // Start has created the folder, so it is removed afterwards; closing must then cope without it
  // and must not bring it back.
  std::filesystem::remove_all(SettingsPath().parent_path());
  window_->close();
  EXPECT_FALSE(std::filesystem::exists(SettingsPath().parent_path()));
}

// One window goes through the three answers in turn. Yes and Cancel have to leave it open, or the
// following step would have nothing to close.
TEST_F(MainWindowTest, TheSaveQuestionAndACancelledSaveAs) {
  Make();
  Show();
  control_->SetDocumentModified(true);
  prompts_.answer = SaveQuestionAnswer::Yes;
  // Saving a new document asks for a name; the user cancels, the document stays modified.
  control_->on_command["SaveDocumentCommand"] = [] {};
  window_->close();
  ASSERT_EQ(prompts_.questions.size(), 1U);
  EXPECT_EQ(prompts_.questions[0], u"Chcete uložit změny v souboru?\r\n\r\n");
  EXPECT_TRUE(window_->isVisible());
  // Exactly one entry: answering Yes tries the save once and does not repeat it when the document
  // stays modified.
  EXPECT_EQ(control_->executed, std::vector<std::string>{"SaveDocumentCommand"});

  prompts_.answer = SaveQuestionAnswer::Cancel;
  window_->close();
  EXPECT_TRUE(window_->isVisible());
  prompts_.answer = SaveQuestionAnswer::No;
  window_->close();
  EXPECT_FALSE(window_->isVisible());
}

TEST_F(MainWindowTest, TheModifiedMarkFollowsTheFlagAndGoesAfterSave) {
  const auto path = WriteFile("a.rtf");
  Make(path.string());
  control_->SetDocumentModified(true);
  EXPECT_EQ(Title(), QStringLiteral("Quobrant Writer - (a.rtf) *"));
  // Clearing the flag is how the fake plays a save that succeeded.
  control_->on_command["SaveDocumentCommand"] = [this] { control_->SetDocumentModified(false); };
  window_->RunHandler("BSouborUlozitClick");
  EXPECT_EQ(Title(), QStringLiteral("Quobrant Writer - (a.rtf)"));
  // A second change after the save shows that the mark still follows the flag and was not just
  // removed once.
  control_->SetDocumentModified(true);
  EXPECT_EQ(Title(), QStringLiteral("Quobrant Writer - (a.rtf) *"));
}

TEST_F(MainWindowTest, NewAndOpenRestoreTheCloseQuestionAlsoWhenTheyRaise) {
  Make();
  for (const char* handler : {"BSouborNovyClick", "acOtevritExecute"}) {
    control_->on_command["CreateEmptyDocumentCommand"] = [] { throw std::runtime_error("new"); };
    control_->on_command["LoadDocumentCommand"] = [] { throw std::runtime_error("open"); };
    // Starts as true so that a handler which never reaches its command fails the check below.
    bool asked_inside = true;
    control_->on_command["CreateEmptyDocumentCommand"] = [&] {
      asked_inside = window_->AskOnClose();
      throw std::runtime_error("new");
    };
    control_->on_command["LoadDocumentCommand"] = [&] {
      asked_inside = window_->AskOnClose();
      throw std::runtime_error("open");
    };
    window_->RunIdlePass();
    // Cleared after the idle pass, so that only messages from the handler are counted.
    prompts_.messages.clear();
    window_->RunHandler(handler);
    // The close question is off while the command runs and must be on again afterwards, although
    // the command left by an exception. If it stayed off, later changes could be lost without a
    // question when the window closes.
    EXPECT_FALSE(asked_inside) << handler;
    EXPECT_TRUE(window_->AskOnClose()) << handler;
    EXPECT_EQ(prompts_.messages.size(), 1U) << handler;
  }
}

// Open keeps the caption when the user cancels the file dialog or the file does not read; the
// control's loaded event alone names the new file.
TEST_F(MainWindowTest, ACancelledOrFailedOpenKeepsTheCaption) {
  struct Case {
    const char* name;
    bool with_file;
    bool fails;
  };
  for (const Case& c : {Case{"new, cancelled", false, false}, Case{"new, failed", false, true},
                        Case{"file, cancelled", true, false}, Case{"file, failed", true, true}}) {
    prompts_.messages.clear();
    Make(c.with_file ? std::optional<std::string>(WriteFile("kept.docx").string()) : std::nullopt);
    const QString before = Title();
    // A command that returns without firing on_document_loaded plays the cancelled dialog; one
    // that throws plays the unreadable file. The lambda refers to the case of this turn and is
    // replaced along with the window in the next.
    control_->on_command["LoadDocumentCommand"] = [&c] {
      if (c.fails) throw std::runtime_error("Invalid Open XML file");
    };
    window_->RunHandler("acOtevritExecute");
    EXPECT_EQ(Title(), before) << c.name;
    EXPECT_EQ(prompts_.messages.size(), c.fails ? 1U : 0U) << c.name;
  }
  // The window of the last case is still open, and its failed open has left the name of the first
  // document.
  EXPECT_EQ(Title(), QStringLiteral("Quobrant Writer - (kept.docx)"));
  // A load names the file.
  control_->current_file_name = (folder_ / "other.rtf").u16string();
  // The handler takes the name from the control, so current_file_name has to be set before the
  // event is fired.
  control_->on_document_loaded();
  EXPECT_EQ(Title(), QStringLiteral("Quobrant Writer - (other.rtf)"));
}

// Ctrl+S and F12 save through the control's keys, not the window's buttons: the caption follows
// the control's file name.
TEST_F(MainWindowTest, ASaveFromTheKeyboardNamesTheFileInTheCaption) {
  Make();
  control_->SetDocumentModified(true);
  // A document without a file shows no modified mark, unlike a named one, which gets the star.
  EXPECT_EQ(Title(), QStringLiteral("Quobrant Writer"));
  control_->current_file_name = (folder_ / "Report.docx").u16string();
  control_->on_file_name_changed();
  // The name arrives before the flag is cleared, and the caption must come out right after both,
  // with no handler of the window having run.
  control_->SetDocumentModified(false);
  EXPECT_EQ(Title(), QStringLiteral("Quobrant Writer - (Report.docx)"));
  EXPECT_EQ(window_->CurrentDocumentPath(), control_->current_file_name);
}

// A document that held comments or tracked changes, or damaged parts that could not be read, says
// so when it opens, once the window's loop runs; the texts follow the language.
TEST_F(MainWindowTest, AnOpenedDocumentTellsWhatItDoesNotKeep) {
  Make();
  struct Case {
    UnkeptContent unkept;
    std::vector<MessageId> told;
  };
  const Case cases[] = {
      {{}, {}},
      {{.comments = 2}, {MessageId::MsgCommentsNotKept}},
      {{.tracked_changes = 5}, {MessageId::MsgTrackedChangesNotKept}},
      {{.comments = 2, .tracked_changes = 5},
       {MessageId::MsgCommentsNotKept, MessageId::MsgTrackedChangesNotKept}},
      {{.damaged_drawings = true}, {MessageId::MsgDamagedDrawingsDropped}},
      {{.tracked_changes = 1, .damaged_drawings = true, .damaged_paragraph_formatting = true},
       {MessageId::MsgTrackedChangesNotKept, MessageId::MsgDamagedDrawingsDropped,
        MessageId::MsgDamagedParagraphFormatting}},
  };
  for (const Case& c : cases) {
    prompts_.messages.clear();
    control_->unkept = c.unkept;
    control_->current_file_name = (folder_ / "features.docx").u16string();
    control_->on_document_loaded();
    // Nothing is shown from inside the loaded event itself; the message waits until the loop runs
    // in the next line.
    EXPECT_TRUE(prompts_.messages.empty());
    QApplication::processEvents();
    std::u16string expected;
    // Several findings share one box, joined by a blank line in the order comments, tracked
    // changes, drawings, paragraph formatting. Two boxes for one document would fail the
    // comparison.
    for (MessageId id : c.told) {
      if (!expected.empty()) expected += u"\r\n\r\n";
      expected += window_->Messages().Text(id);
    }
    if (expected.empty()) {
      EXPECT_TRUE(prompts_.messages.empty());
    } else {
      EXPECT_EQ(prompts_.messages, std::vector<std::u16string>{expected});
    }
  }
  // The comparisons above take both sides from the same message table and would pass in any
  // language. This one pins the text to Czech, the culture Make uses by default.
  EXPECT_NE(window_->Messages().Text(MessageId::MsgCommentsNotKept).find(u"Komentáře"),
            std::u16string::npos);
}

// What leaves an event handler reaches the window's message path from the loop, once while it
// repeats before its box is shown; without a window it goes to standard error.
TEST_F(MainWindowTest, AFailureThatLeftAnEventHandlerIsShownOnceFromTheLoop) {
  Make();
  const auto fail = [] {
    ReportEventFailure(
        std::make_exception_ptr(Exception(std::u16string(u"Cannot write file /proc/x.rtf"))));
  };
  // Two equal failures before the loop runs give one message. After that box has been shown, the
  // same failure is news again, and the count goes to 2.
  fail();
  fail();
  EXPECT_TRUE(prompts_.messages.empty());
  QApplication::processEvents();
  EXPECT_EQ(prompts_.messages, std::vector<std::u16string>{u"Cannot write file /proc/x.rtf"});
  fail();
  QApplication::processEvents();
  EXPECT_EQ(prompts_.messages.size(), 2U);
  // From here the reporter has no window to turn to. The test only asks that reporting and running
  // the loop get through without touching the destroyed one.
  window_.reset();
  fail();
  QApplication::processEvents();
}

// A failure met while another failure's box is open (the box's loop runs the idle pass, the paint
// and the handlers) opens no box inside the box: it waits until the box is closed.
TEST_F(MainWindowTest, AFailureRepeatingWhileItsBoxIsOpenOpensNoBoxInTheBox) {
  Make();
  control_->on_command["CreateEmptyDocumentCommand"] = [] { throw std::runtime_error("new"); };
  window_->RunIdlePass();
  prompts_.messages.clear();
  // depth counts the boxes open at this moment and deepest keeps its highest value, so a box
  // opened inside another would give 2.
  int depth = 0;
  int deepest = 0;
  int boxes = 0;
  prompts_.while_shown = [&] {
    deepest = std::max(deepest, ++depth);
    // Only the first box reports a further failure; otherwise each box would cause the next. The
    // ten turns of the loop give the report every chance to open a box too early.
    if (++boxes == 1) {
      ReportEventFailure(std::make_exception_ptr(Exception(std::u16string(u"paint"))));
      for (int turn = 0; turn < 10; ++turn) QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    --depth;
  };
  window_->RunHandler("BSouborNovyClick");
  // The waiting failure is shown after the handler has returned, so the loop needs some time to
  // deliver it.
  QTest::qWait(300);
  EXPECT_EQ(deepest, 1);
  EXPECT_EQ(prompts_.messages, (std::vector<std::u16string>{u"new", u"paint"}));
  // The function refers to local variables of this test, while prompts_ belongs to the fixture and
  // outlives them.
  prompts_.while_shown = nullptr;
}

TEST_F(MainWindowTest, ContextualTabsAndClearFormattingFollowTheSelection) {
  Make();
  Show();
  Ribbon& ribbon = window_->RibbonBar();
  control_->in_table = true;
  control_->on_selection_changed();
  EXPECT_TRUE(ribbon.IsTabVisible(QStringLiteral("ZalozkaNavrhTabulky")));
  EXPECT_TRUE(ribbon.IsTabVisible(QStringLiteral("ZalozkaRozlozeniTabulky")));
  // The table tabs appear without taking the focus from the current tab, whereas entering a
  // header, below, switches to its tab.
  EXPECT_EQ(ribbon.ActiveTab(), QStringLiteral("ZalozkaDomu"));
  control_->in_table = false;
  control_->in_header = true;
  control_->on_selection_changed();
  EXPECT_FALSE(ribbon.IsTabVisible(QStringLiteral("ZalozkaNavrhTabulky")));
  EXPECT_EQ(ribbon.ActiveTab(), QStringLiteral("ZalozkaZahlaviZapati"));
  QAction* clear = ribbon.Item(QStringLiteral("bDomuPismoSmazatFormat"));
  // Going from 0 to 3 and back checks that the button is switched off again as well as on.
  for (int length : {0, 3, 0}) {
    control_->selection_length = length;
    control_->on_selection_changed();
    EXPECT_EQ(clear->isEnabled(), length > 0) << length;
  }
}

TEST_F(MainWindowTest, TheWindowHoldsTwoHundredAndSixActionsAndBindsTheControl) {
  Make();
  EXPECT_EQ(window_->Actions().Actions().size(), 206U);
  window_->RunIdlePass();
  // The pass above has to come first, as the bindings are checked in the state it leaves.
  for (const auto& action : window_->Actions().Actions()) {
    EXPECT_EQ(action->Control(), control_) << action->Name();
  }
  // The paste-as entries follow the paste button.
  Ribbon& ribbon = window_->RibbonBar();
  // Disabled comes first: the fake starts with the command enabled, so the second turn shows the
  // buttons coming back.
  for (bool enabled : {false, true}) {
    if (enabled) {
      control_->disabled_commands.erase("PasteSelectionCommand");
    } else {
      control_->disabled_commands["PasteSelectionCommand"] = true;
    }
    // Changing the fake fires no event; the idle pass is what carries the command's state to the
    // buttons.
    window_->RunIdlePass();
    EXPECT_EQ(ribbon.Item(QStringLiteral("bVlozit"))->isEnabled(), enabled);
    EXPECT_EQ(ribbon.Item(QStringLiteral("bDomuSchrankaVlozitJakoObrazek"))->isEnabled(), enabled);
    EXPECT_EQ(ribbon.Item(QStringLiteral("bSouborSchrankaJakoProstyText"))->isEnabled(), enabled);
  }
}

}  // namespace
}  // namespace qw
