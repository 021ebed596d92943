// The window's own functions against the fake control: ready-made characters, date and time,
// zoom presets, the Help tab with its update check and usage report, and e-mail. The desktop's
// programs, the HTTP answers and the clock are doubles; the real HTTPS client asks only a server
// on 127.0.0.1 that the test starts.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "app/main_window.h"
#include "app/ribbon_layout.h"
#include "app/settings_dialog.h"
#include "app/window_dialogs.h"
#include "base/culture.h"
#include "base/utf.h"
#include "fake_editing_control.h"
#include "local_https_server.h"

namespace qw {
namespace {

using testing::FakeEditingControl;
using testing::RecordingOpener;
using testing::RecordingPrompts;

// The one application of the executable is made by the window tests' environment.

// Answers every GET with the answer set, and records the requests (the usage report asks from
// its own thread).
class FakeServer {
 public:
  // The returned function keeps a pointer to this object, so the server has to outlive every
  // window and thread that may still call it. The answer is looked up at each request, so a test
  // can change it without making a new window.
  HttpGet Get() {
    return [this](const HttpRequest& request) -> std::optional<HttpAnswer> {
      const std::lock_guard lock(mutex_);
      requests_.push_back(request);
      return answer;
    };
  }
  // Hands out a copy made under the lock, so a test can go through the list while a report thread
  // may still add to it.
  std::vector<HttpRequest> Requests() {
    const std::lock_guard lock(mutex_);
    return requests_;
  }
  // An empty optional means that no answer came at all; an answer with an error status such as 404
  // is a different case, and the tests try both.
  std::optional<HttpAnswer> answer;

 private:
  std::mutex mutex_;
  std::vector<HttpRequest> requests_;
};

// Gives each test its own settings folder and one window wired to the doubles. The records in
// prompts_, opener_ and server_ survive a new Make, so calling Make again within a test acts as a
// restart of the program, and counts run on across it.
class WindowFunctionsTest : public ::testing::Test {
 protected:
  WindowFunctionsTest() {
    // The process id and the test name together keep tests that run at the same time out of each
    // other's folders.
    folder_ = std::filesystem::temp_directory_path() /
              ("qw_app_functions_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier run that was killed may have left a folder of the same name, and its settings
    // would leak into this test.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "config" / "Quobrant Writer");
    // The variable belongs to the whole process, so it is overwritten for each test and has to be
    // set before Make builds a window.
    setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
  }
  ~WindowFunctionsTest() override {
    // The window goes first: it holds pointers to the doubles, and its folder should not vanish
    // while it is still alive.
    window_.reset();
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path SettingsPath() const {
    return folder_ / "config" / "Quobrant Writer" / "settings.ini";
  }
  // Replaces the whole file, including any answer the window stored there. The temporary stream
  // closes at the end of the statement, so the text is on disk before the next Make reads it.
  void WriteSettings(const std::string& text) { std::ofstream(SettingsPath()) << text; }
  // Reads the file anew each time, so it shows what really reached the disk and not what the
  // window holds in memory.
  std::string ReadSetting(const std::string& section, const std::string& key) const {
    return SettingsFile(SettingsPath()).ReadString(section, key, "<none>");
  }

  // Builds a window that is not shown yet; Show is a separate step because the consent question
  // must not come before it. Settings and http_ are taken over here, so a test has to set both
  // before the call. References to the earlier window and its control are invalid afterwards.
  MainWindow& Make(const std::string& culture = "cs-CZ") {
    // The old window ends before the settings are opened again, so the new one starts from what
    // the old one left on disk.
    window_.reset();
    MainWindowOptions options;
    options.culture = Culture::Create(culture);
    options.settings = SettingsFile(SettingsPath());
    options.data_folder = std::filesystem::path(QW_SOURCE_DIR) / "data";
    options.prompts = &prompts_;
    options.opener = &opener_;
    // An empty http_ selects the fake server; only the test with the local HTTPS server fills it.
    options.http = http_ ? http_ : server_.Get();
    // Day, month, minute and second all have one digit, so a missing or unwanted leading zero
    // shows in the texts.
    options.clock = [] { return LocalDateTime{2027, 3, 5, 14, 7, 9}; };
    options.program_folder = folder_;
    window_ = std::make_unique<MainWindow>(std::move(options));
    auto owner = std::make_unique<FakeEditingControl>();
    // The plain pointer has to be taken before the move, which leaves owner empty.
    control_ = owner.get();
    window_->InstallEditingControl(std::move(owner));
    window_->FormCreate(std::nullopt);
    return *window_;
  }
  // Shows the window and lets the question after the showing come.
  void Show() {
    window_->ShowAsPlaced();
    // Handling the first round of events can queue further ones, which the second round then
    // delivers.
    QApplication::processEvents();
    QApplication::processEvents();
  }
  // Needs a window from Make, and gives the text in the language that window has at the moment of
  // the call.
  std::u16string Message(MessageId id) const { return window_->Messages().Text(id); }

  std::filesystem::path folder_;
  RecordingPrompts prompts_;
  RecordingOpener opener_;
  FakeServer server_;
  HttpGet http_;  // the real client when set
  // Declared after the doubles, so that even without the explicit reset it would be destroyed
  // before them.
  std::unique_ptr<MainWindow> window_;
  // Owned by the window; it dangles once window_ is reset and is set again by the next Make.
  FakeEditingControl* control_ = nullptr;
};

// ---- Ready-made characters, date and time

TEST_F(WindowFunctionsTest, EveryReadyMadeButtonInsertsExactlyItsCaption) {
  Make();
  size_t buttons = 0;
  // The buttons come from the ribbon's own table, so a changed caption is compared with what is
  // inserted without editing the test.
  for (const RibbonItemRow& row : RibbonItems()) {
    // Only large buttons of the symbols group that sit under a parent and run a handler insert
    // text; the other rows of the table are passed over.
    if (row.binding != RibbonBinding::Handler || row.kind != RibbonItemKind::LargeButton ||
        row.group != "ZalozkaVlozitSymboly" || row.parent.empty()) {
      continue;
    }
    SCOPED_TRACE(std::string(row.name));
    control_->inserted_text.clear();
    control_->calls.clear();
    ASSERT_TRUE(window_->RunHandler(row.runs));
    ASSERT_EQ(control_->inserted_text.size(), 1U);
    EXPECT_EQ(control_->inserted_text[0], row.caption);
    // Comparing the whole list checks two things: the focus goes back to the document, and no
    // other recorded call is made.
    EXPECT_EQ(control_->calls, std::vector<std::string>{"SetFocus"});
    ++buttons;
  }
  // Without this count the loop would also pass if the filter matched no row at all.
  EXPECT_EQ(buttons, 29U);
  // The captions that are easy to get wrong, inserted as they are.
  struct Case {
    const char* handler;
    std::u16string text;
  };
  // Here the texts are written out, since the loop above would accept a wrong caption as long as
  // the same wrong text were inserted. The escapes keep quotation marks apart that look alike on
  // the screen.
  for (const Case& c : {Case{"BVlozeniHotoveZnakyKulateZavorkyClick", u"( )"},
                        Case{"bVlozeniHotoveZnakyDvouTeckaClick", u" :"},
                        Case{"bVlozeniHotoveZnakyDvojiteUvozovkyClick", u"\u201E \u201C"},
                        Case{"bVlozeniHotoveZnakyDvojiteUvozovky1Click", u"\u201A \u2018"},
                        Case{"bVlozeniHotoveZnankySmajlik3Click", u";-)'"},
                        Case{"bVlozeniHotoveZnakyZpetneLomitkoClick", u"\\"},
                        Case{"bVlozeniHotoveZnakyBackTickClick", u"`"}}) {
    control_->inserted_text.clear();
    ASSERT_TRUE(window_->RunHandler(c.handler)) << c.handler;
    ASSERT_EQ(control_->inserted_text.size(), 1U) << c.handler;
    EXPECT_EQ(control_->inserted_text[0], c.text) << c.handler;
  }
  // A sub-menu of the group inserts nothing.
  control_->inserted_text.clear();
  // Called directly with the name, to reach the lookup itself and not the handler table.
  window_->VlozitHotovyZnak("bVlozeniHotoveZnakyZavorky");
  EXPECT_TRUE(control_->inserted_text.empty());
}

TEST_F(WindowFunctionsTest, DateTimeTextsOfTheFifthOfMarch) {
  const LocalDateTime moment{2027, 3, 5, 14, 7, 9};
  // Entries 5, 8 and 9 have fixed patterns, so both cultures must give the same text; the
  // remaining entries follow the culture.
  for (const char* tag : {"cs-CZ", "en-US"}) {
    SCOPED_TRACE(tag);
    const auto culture = Culture::Create(tag);
    const auto entries = DateTimeEntries(*culture, moment);
    EXPECT_EQ(entries[5], u"2027-03-05");
    EXPECT_EQ(entries[8], u"03-05-2027");
    EXPECT_EQ(entries[9], u"3-5-2027");
    // The combined entries are a date and a time joined by one space: entry 2 is made of 0 and 6,
    // entry 4 of 1 and 7.
    EXPECT_EQ(entries[2], entries[0] + u" " + entries[6]);
    EXPECT_EQ(entries[4], entries[1] + u" " + entries[7]);
    // The long time has the seconds.
    EXPECT_NE(entries[7].find(u"09"), std::u16string::npos) << Utf16ToUtf8(entries[7]);
  }
  EXPECT_EQ(DateTimeEntries(*Culture::Create("en-US"), moment)[0], u"3/5/27");
}

TEST_F(WindowFunctionsTest, DateTimeButtonsAndDialog) {
  Make();
  const auto culture = Culture::Create("cs-CZ");
  const auto entries = DateTimeEntries(*culture, {2027, 3, 5, 14, 7, 9});
  window_->RunHandler("bVlozitDatumClick");
  window_->RunHandler("bVlozitCasClick");
  ASSERT_EQ(control_->inserted_text.size(), 2U);
  // The date button takes entry 0, while the time button takes entry 7, the time with seconds, and
  // not the shorter entry 6.
  EXPECT_EQ(control_->inserted_text[0], entries[0]);
  EXPECT_EQ(control_->inserted_text[1], entries[7]);

  // The dialog: filled at every showing, the first entry selected; OK inserts the selected one.
  control_->inserted_text.clear();
  int showings = 0;
  // Runs while the dialog is up and plays the user. The first showing picks row 5, the later ones
  // row 8.
  prompts_.on_dialog = [&](QDialog& dialog) {
    auto& choice = dynamic_cast<DateTimeDialog&>(dialog);
    // The count is checked at every showing, so a list that was appended to instead of refilled
    // would fail with 20 rows the second time.
    ASSERT_EQ(choice.List()->count(), 10);
    // The second showing must start at row 0 again although the first one left row 5 selected.
    EXPECT_EQ(choice.List()->currentRow(), 0);
    EXPECT_EQ(choice.windowTitle(), QStringLiteral("Datum a čas"));
    choice.List()->setCurrentRow(++showings == 1 ? 5 : 8);
  };
  prompts_.dialog_result = QDialog::Accepted;
  window_->RunHandler("bVlozitDatumCasClick");
  window_->RunHandler("bVlozitDatumCasClick");
  prompts_.dialog_result = QDialog::Rejected;
  window_->RunHandler("bVlozitDatumCasClick");
  // The third showing also picked row 8 but was rejected, so two texts arrive from three dialogs.
  EXPECT_EQ(control_->inserted_text, (std::vector<std::u16string>{u"2027-03-05", u"03-05-2027"}));
  EXPECT_EQ(prompts_.dialogs.size(), 3U);
}

// ---- Zoom presets

TEST_F(WindowFunctionsTest, ZoomPresets) {
  Make();
  struct Case {
    const char* handler;
    int32_t sections;
    int32_t width;
    std::optional<float> zoom;  // nullopt: the print layout is left alone
    // The loop presets -1, so -1 here means that the handler did not touch the value.
    int32_t pages_per_row;
  };
  // An A4 page of 794 x 1123 pixels; client height 800.
  for (const Case& c : {Case{"bZobrazeniNekolikStranekClick", 1, 1180, 1000.0F / 1588.0F, 0},
                        Case{"bZobrazeniJednastrankaClick", 1, 1180, 740.0F / 1123.0F, 1},
                        Case{"bZobrazeniSirkaStrankyClick", 1, 1180, 1080.0F / 794.0F, -1},
                        Case{"bZobrazeniNekolikStranekClick", 0, 1180, std::nullopt, -1},
                        Case{"bZobrazeniJednastrankaClick", 0, 1180, std::nullopt, -1},
                        Case{"bZobrazeniSirkaStrankyClick", 0, 1180, std::nullopt, -1},
                        // A small window asks for no zoom at all: the smallest allowed.
                        Case{"bZobrazeniSirkaStrankyClick", 1, 60, 0.1F, -1},
                        Case{"bZobrazeniNekolikStranekClick", 1, 100, 0.1F, 0}}) {
    SCOPED_TRACE(std::string(c.handler) + " sections " + std::to_string(c.sections) + " width " +
                 std::to_string(c.width));
    control_->sections = c.sections;
    control_->width = c.width;
    // Cleared for each case, since the same control serves them all and an old zoom would hide a
    // handler that sets none.
    control_->print_layout_zoom.reset();
    control_->print_layout_pages_per_row = -1;
    window_->RunHandler(c.handler);
    EXPECT_EQ(control_->print_layout_zoom.has_value(), c.zoom.has_value());
    // The check above does not stop the test, so both values are tested again before they are
    // read.
    if (c.zoom && control_->print_layout_zoom) {
      EXPECT_NEAR(*control_->print_layout_zoom, *c.zoom, 1e-5);
    }
    EXPECT_EQ(control_->print_layout_pages_per_row, c.pages_per_row);
    // The three presets work on the print layout alone; the zoom of the active view stays unset
    // until the last handler below.
    EXPECT_FALSE(control_->active_view_zoom.has_value());
  }
  window_->RunHandler("bZobrazeni1Click");
  EXPECT_EQ(control_->active_view_zoom, 1.0F);
}

// ---- The Help tab

TEST(VersionTextTest, CompareVersions) {
  struct Case {
    std::u16string a, b;
    int32_t result;
  };
  // Parts compare as numbers: 3.26.10 is above 3.26.9, though as text it would sort below. A
  // missing fourth part counts as 0, spaces around the text are ignored, and 2147483647 is the
  // largest part accepted.
  for (const Case& c : {Case{u"3.26.10", u"3.26.9", 1}, Case{u"3.26.2", u"3.26.2.0", 0},
                        Case{u"3.26.2", u"3.27.0", -1}, Case{u" 1.2.3.4 ", u"1.2.3.4", 0},
                        Case{u"2147483647.0.0", u"2147483646.9.9.9", 1}}) {
    EXPECT_EQ(CompareVersions(c.a, c.b), c.result) << Utf16ToUtf8(c.a) << " " << Utf16ToUtf8(c.b);
  }
  // Refused are too few or too many parts, empty parts, signs, spaces inside, digits other than 0
  // to 9, and numbers past 32 bits, the first of which is 2147483648.
  for (std::u16string_view bad :
       {u"3.27", u"3.x.1", u"", u"1.2.3.4.5", u"1..2", u"1.2.3.", u"2147483648.0.0",
        u"99999999999999999999.1.1", u"-1.2.3", u"+1.2.3", u"1.2.3 .4", u"١.٢.٣"}) {
    EXPECT_THROW(ParseVersion(bad), std::runtime_error) << Utf16ToUtf8(bad);
  }
  try {
    ParseVersion(u"3.x.1");
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "Neplatné číslo verze: 3.x.1");
  }
}

TEST(VersionTextTest, TheVersionFile) {
  FakeServer server;
  const std::string url = "https://versions.example/version.txt";
  // A byte order mark before the version and a line end after it must both be ignored. The literal
  // is split because a hex escape takes in every hex digit that follows, so the 3 of the version
  // would become part of the last escape.
  server.answer = HttpAnswer{200,
                             "\xEF\xBB\xBF"
                             "3.27.0\r\n"};
  EXPECT_EQ(CompareVersions(GetLatestVersion(server.Get(), url), u"3.27.0.0"), 0);
  ASSERT_EQ(server.Requests().size(), 1U);
  EXPECT_EQ(server.Requests()[0].max_bytes, 4096);
  EXPECT_EQ(server.Requests()[0].connect_timeout_milliseconds, 5000);
  EXPECT_EQ(server.Requests()[0].response_timeout_milliseconds, 5000);
  // A 404 fails even with a good version in its body. The others are a body of blanks, a body with
  // nothing but the byte order mark, and no answer at all; each must throw and not count as a
  // version.
  for (const std::optional<HttpAnswer>& failing :
       {std::optional<HttpAnswer>(HttpAnswer{404, "3.27.0"}),
        std::optional<HttpAnswer>(HttpAnswer{200, " \r\n"}),
        std::optional<HttpAnswer>(HttpAnswer{200, "\xEF\xBB\xBF"}), std::optional<HttpAnswer>()}) {
    server.answer = failing;
    EXPECT_THROW(GetLatestVersion(server.Get(), url), std::runtime_error);
  }
  // Only https addresses are asked at all.
  const size_t asked = server.Requests().size();
  // The last address has the right scheme but no host. The unchanged request count afterwards
  // shows that all four were refused before the client was called.
  for (const char* address :
       {"", "http://versions.example/version.txt", "file:///etc/passwd", "https://"}) {
    EXPECT_THROW(GetLatestVersion(server.Get(), address), std::runtime_error) << address;
  }
  EXPECT_EQ(server.Requests().size(), asked);
}

TEST_F(WindowFunctionsTest, UpdateCheckAnswers) {
  // UsageReport=0 is a refusal already given, so neither the consent question nor a report can mix
  // with what this test counts.
  WriteSettings(
      "[Settings]\nUsageReport=0\n[Server]\nVersionFile=https://versions.example/version.txt\n"
      "Web=https://www.example/\n");
  Make();
  const std::u16string current = GetAppVersion();
  const std::u16string& failed = Message(MessageId::MsgUpdateCheckFailed);
  struct Case {
    std::optional<HttpAnswer> answer;
    std::u16string shown;  // empty: a Yes/No question instead of a message
  };
  const std::u16string current_line =
      Message(MessageId::UpdateCurrentVersionLabel) + u" " + current;
  // A version that cannot be parsed, an empty body, a 404 and no answer all lead to the same
  // failure message. An equal version and an older one each have their own text, and both name the
  // current version.
  for (const Case& c :
       {Case{HttpAnswer{200, "3.27"}, failed}, Case{HttpAnswer{200, "3.x.1"}, failed},
        Case{HttpAnswer{200, ""}, failed}, Case{HttpAnswer{404, "3.27.0"}, failed},
        Case{std::nullopt, failed},
        Case{HttpAnswer{200, Utf16ToUtf8(current)},
             Message(MessageId::PouzivateNejnovejsiVerzi) + u"\r\n" + current_line},
        Case{HttpAnswer{200, "0.0.1"},
             Message(MessageId::UpdateLocalVersionNewer) + u"\r\n\r\n" + current_line + u"\r\n" +
                 Message(MessageId::UpdateLatestVersionLabel) + u" 0.0.1"}}) {
    prompts_.messages.clear();
    server_.answer = c.answer;
    window_->RunHandler("bNapovedaKontrolaNoveVerzeClick");
    ASSERT_EQ(prompts_.messages.size(), 1U);
    EXPECT_EQ(prompts_.messages[0], c.shown);
  }
  // None of the cases above may ask a question or open a page; only a newer version does.
  EXPECT_TRUE(prompts_.yes_no_questions.empty());
  EXPECT_TRUE(opener_.started.empty());

  // A newer version: No does nothing more, Yes opens the site.
  prompts_.messages.clear();
  server_.answer = HttpAnswer{200, "99.0.0"};
  window_->RunHandler("bNapovedaKontrolaNoveVerzeClick");
  ASSERT_EQ(prompts_.yes_no_questions.size(), 1U);
  EXPECT_EQ(prompts_.yes_no_questions[0],
            Message(MessageId::NovaVerzeBylaNalezena) + u" 99.0.0\r\n\r\n" + current_line +
                u"\r\n" + Message(MessageId::UpdateLatestVersionLabel) + u" 99.0.0\r\n\r\n" +
                Message(MessageId::PrejeteSiStahnout));
  EXPECT_TRUE(opener_.started.empty());
  prompts_.yes = true;
  window_->RunHandler("bNapovedaKontrolaNoveVerzeClick");
  // Two clicks were made, but only the one answered with Yes starts the browser.
  EXPECT_EQ(opener_.started,
            (std::vector<std::vector<std::string>>{{"xdg-open", "https://www.example/"}}));
  EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(WindowFunctionsTest, TheHelpTabAsksALocalHttpsServerWhoseCertificateAloneIsTrusted) {
  testing::LocalHttpsServer server(folder_ / "https");
  ASSERT_TRUE(server.Running());
  server.Put("version.txt",
             "\xEF\xBB\xBF"
             "99.0.0\r\n");
  struct Case {
    std::string path;
    bool trusted;        // the client trusts the server's certificate
    bool newer_version;  // else the failure message
  };
  const Case cases[] = {
      {"/version.txt", true, true},
      {"/version.txt", false, false},          // the system's certificates do not know it
      {"/missing.txt", true, false},           // 404
      {"/redirect/version.txt", true, false},  // to http: no redirect is followed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + (c.trusted ? " trusted" : " untrusted"));
    // The server address goes in through the settings file, so each case writes it and then makes
    // a new window.
    WriteSettings("[Settings]\nUsageReport=0\n[Server]\nVersionFile=" + server.Url(c.path) +
                  "\nWeb=https://www.example/\n");
    http_ = SystemHttpGet(c.trusted ? server.CertificateFile() : std::string());
    Make();
    const std::u16string failed = Message(MessageId::MsgUpdateCheckFailed);
    prompts_.messages.clear();
    prompts_.yes_no_questions.clear();
    window_->RunHandler("bNapovedaKontrolaNoveVerzeClick");
    if (c.newer_version) {
      ASSERT_EQ(prompts_.yes_no_questions.size(), 1U);
      // Searching backwards from position 0 can match only at the start, so this is a test for a
      // prefix; the full question is compared in UpdateCheckAnswers.
      EXPECT_EQ(prompts_.yes_no_questions[0].rfind(
                    Message(MessageId::NovaVerzeBylaNalezena) + u" 99.0.0", 0),
                0U);
      EXPECT_TRUE(prompts_.messages.empty());
    } else {
      EXPECT_EQ(prompts_.messages, std::vector<std::u16string>{failed});
      EXPECT_TRUE(prompts_.yes_no_questions.empty());
    }
  }
  // The untrusted client never got as far as a request.
  EXPECT_EQ(server.Requests(),
            (std::vector<std::string>{"/version.txt", "/missing.txt", "/redirect/version.txt"}));

  // The usage report with consent reaches the server with the version query.
  WriteSettings("[Settings]\nUsageReport=1\n[Server]\nUsageReport=" +
                server.Url("/statistika/statistika.php") + "\n");
  // The client is handed over while the window is made, so it has to be set before Make.
  http_ = SystemHttpGet(server.CertificateFile());
  Make();
  Show();
  // Ending the window lets the report from its thread finish before the requests are read, and
  // while the local server is still running.
  window_.reset();
  EXPECT_EQ(server.Requests().back(),
            "/statistika/statistika.php?app=voku&verze=" + Utf16ToUtf8(GetAppVersion()));
}

TEST_F(WindowFunctionsTest, WithoutServerAddressesNothingIsAsked) {
  // Consent is given and no address is set, so the missing address alone must keep the report from
  // being sent.
  WriteSettings("[Settings]\nUsageReport=1\n");
  Make();
  // The fake would offer a newer version if it were asked, so the failure message proves that the
  // check stopped earlier.
  server_.answer = HttpAnswer{200, "99.0.0"};
  window_->RunHandler("bNapovedaKontrolaNoveVerzeClick");
  EXPECT_EQ(prompts_.messages,
            std::vector<std::u16string>{Message(MessageId::MsgUpdateCheckFailed)});
  window_->RunHandler("bNapovedaPrejitNaWebClick");
  // The count below is final only once the window is gone, as a report would come from another
  // thread.
  window_.reset();
  EXPECT_TRUE(server_.Requests().empty());
  EXPECT_TRUE(opener_.started.empty());
}

TEST_F(WindowFunctionsTest, UsageReportOnlyWithConsent) {
  const std::string servers =
      "[Server]\nUsageReport=https://stats.example/statistika/statistika.php\n";
  // No: stored as 0, nothing sent, then or at the next start, and not asked again.
  WriteSettings(servers);
  Make();
  EXPECT_TRUE(prompts_.yes_no_questions.empty());  // not before the window is shown
  Show();
  ASSERT_EQ(prompts_.yes_no_questions.size(), 1U);
  EXPECT_EQ(prompts_.yes_no_questions[0], Message(MessageId::MsgUsageReportQuestion));
  // Read while the window is still open: the answer is stored at once and not only on closing.
  EXPECT_EQ(ReadSetting("Settings", "UsageReport"), "0");
  Make();
  Show();
  window_.reset();
  // Still the one question from the first start, because the recorder is kept across both windows.
  EXPECT_EQ(prompts_.yes_no_questions.size(), 1U);
  EXPECT_TRUE(server_.Requests().empty());

  // Yes: stored as 1 and sent with the version, then and at every later start; failures quiet.
  std::filesystem::remove(SettingsPath());
  // Writing the file anew drops the stored 0, which would otherwise keep the question from coming
  // again.
  WriteSettings(servers);
  prompts_.yes = true;
  // The server gives no answer, so both reports below fail; the empty message list at the end
  // shows that the user hears nothing of it.
  server_.answer.reset();
  Make();
  Show();
  window_.reset();
  EXPECT_EQ(ReadSetting("Settings", "UsageReport"), "1");
  ASSERT_EQ(server_.Requests().size(), 1U);
  EXPECT_EQ(server_.Requests()[0].url,
            "https://stats.example/statistika/statistika.php?app=voku&verze=" +
                Utf16ToUtf8(GetAppVersion()));
  // The report allows 2 seconds for connecting, less than the 5 seconds of the update check.
  EXPECT_EQ(server_.Requests()[0].connect_timeout_milliseconds, 2000);
  Make();
  Show();
  window_.reset();
  // One request for each of the two starts with consent. The questions also total two, the earlier
  // No and this Yes, as the last start did not ask.
  EXPECT_EQ(server_.Requests().size(), 2U);
  EXPECT_EQ(prompts_.yes_no_questions.size(), 2U);
  EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(WindowFunctionsTest, ReleaseNotesAboutBoxAndItsLinks) {
  WriteSettings(
      "[Settings]\nUsageReport=0\n[Server]\nContactMail=team@example.org\n"
      "Web=https://www.example/\n");
  Make();
  window_->RunHandler("BNapovedaCoJeNovehoClick");
  EXPECT_EQ(prompts_.messages, std::vector<std::u16string>{u"Soubor changelog.txt nebyl nalezen!"});
  // The file appears while the window is running, so it has to be looked for at each click and not
  // once at the start.
  std::ofstream(folder_ / "changelog.txt") << "notes";
  window_->RunHandler("BNapovedaCoJeNovehoClick");
  ASSERT_EQ(opener_.started.size(), 1U);
  EXPECT_EQ(opener_.started[0][1], (folder_ / "changelog.txt").string());

  window_->RunHandler("bNapovedaOAplikaciClick");
  EXPECT_EQ(prompts_.dialogs, std::vector<std::string>{"foaplikaci"});
  AboutBox& about = window_->About();
  EXPECT_EQ(about.windowTitle(), QStringLiteral("O Aplikaci"));
  const QString version = about.Label("lVerzeCislo")->text();
  opener_.started.clear();
  window_->AboutMailClicked(u"team@example.org");
  ASSERT_EQ(opener_.started.size(), 1U);
  // The subject is percent-encoded, so the spaces in it become %20; the version is the one shown
  // in the box.
  EXPECT_EQ(opener_.started[0][1],
            ("mailto:team@example.org?subject=Quobrant%20Writer%20" + version.toStdString()));
  opener_.starts = false;
  window_->AboutWebClicked(u"https://www.example/");
  // The last message is taken because the list still holds the one about the missing changelog.
  EXPECT_EQ(prompts_.messages.back(), u"Nepodarilo se spustit prohlizec");

  // The three translatable labels follow the language.
  window_->ApplyLanguage(*FindLanguage("en"));
  EXPECT_NE(about.Label("lAutor")->text(), QStringLiteral("Autor:"));
  window_->ApplyLanguage(*FindLanguage("cs"));
  EXPECT_EQ(about.Label("lAutor")->text().trimmed(), QStringLiteral("Autor:"));
  // Its one button closes it.
  about.open();
  ASSERT_TRUE(about.isVisible());
  about.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
  EXPECT_FALSE(about.isVisible());
  EXPECT_EQ(about.result(), QDialog::Accepted);
}

// ---- E-mail

TEST(AttachmentNameTest, TypedNames) {
  struct Case {
    std::u16string typed;
    std::optional<std::u16string> name;
  };
  // The extension is recognised in any case and otherwise appended, so x.doc becomes x.doc.docx.
  // Empty names, dots alone and anything with a slash, backslash or NUL are refused, as they could
  // not name a plain file in the folder. The explicit length of 3 keeps the NUL, at which the
  // string would otherwise end.
  for (const Case& c :
       {Case{u"Dopis", u"Dopis.docx"}, Case{u"Zprava.DOCX", u"Zprava.DOCX"},
        Case{u"x.doc", u"x.doc.docx"}, Case{u".docx", u".docx"}, Case{u"a b.Docx", u"a b.Docx"},
        Case{u"", std::nullopt}, Case{u".", std::nullopt}, Case{u"..", std::nullopt},
        Case{u"../x", std::nullopt}, Case{u"/etc/x", std::nullopt}, Case{u"a\\b", std::nullopt},
        Case{std::u16string(u"a\0b", 3), std::nullopt}}) {
    EXPECT_EQ(AttachmentFileName(c.typed), c.name) << Utf16ToUtf8(c.typed);
  }
}

TEST_F(WindowFunctionsTest, SendAsAttachment) {
  Make();
  // An RTF path and a set modified flag, so that sending a DOCX copy would show if it changed
  // either of them.
  control_->current_file_name = u"/home/u/letter.rtf";
  control_->modified = true;
  // Cancelled, empty or refused: no file, nothing started.
  for (const std::optional<std::u16string>& typed :
       {std::optional<std::u16string>(), std::optional<std::u16string>(u""),
        std::optional<std::u16string>(u"../x")}) {
    prompts_.typed = typed;
    window_->RunHandler("bSouborOdeslatJakoPrilohuClick");
  }
  EXPECT_TRUE(opener_.started.empty());
  EXPECT_TRUE(control_->saved_formats.empty());
  // Three attempts give one message: cancelling and an empty name end silently, and only the
  // refused name is reported.
  EXPECT_EQ(prompts_.messages, std::vector<std::u16string>{u"Neplatný název souboru: ../x"});
  EXPECT_EQ(prompts_.text_prompts[0], Message(MessageId::ZadejteNazevSouboru) + u"|Dokument.docx");

  prompts_.messages.clear();
  prompts_.typed = u"Dopis";
  window_->RunHandler("bSouborOdeslatJakoPrilohuClick");
  ASSERT_EQ(opener_.started.size(), 1U);
  ASSERT_EQ(opener_.started[0].size(), 3U);
  EXPECT_EQ(opener_.started[0][0], "xdg-email");
  EXPECT_EQ(opener_.started[0][1], "--attach");
  const std::filesystem::path file = opener_.started[0][2];
  EXPECT_EQ(file.filename(), "Dopis.docx");
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "document bytes");
  struct stat folder {};
  ASSERT_EQ(::stat(file.parent_path().c_str(), &folder), 0);
  // The mask drops the file type bits. What remains must give the owner alone access, since the
  // folder holds a copy of the user's document.
  EXPECT_EQ(folder.st_mode & 0777, 0700U);
  // The file outlives the handler, so the test has to remove it together with its folder.
  std::filesystem::remove_all(file.parent_path());
  // The document's own file, format and modified flag are untouched.
  EXPECT_EQ(control_->saved_formats,
            std::vector<RichEditDocumentFormat>{RichEditDocumentFormat::OpenXml});
  EXPECT_EQ(control_->current_file_name, u"/home/u/letter.rtf");
  EXPECT_TRUE(control_->modified);
  EXPECT_TRUE(prompts_.messages.empty());

  // The mail program does not start: the fixed message; a failing writer: its own message.
  opener_.starts = false;
  window_->RunHandler("bSouborOdeslatJakoPrilohuClick");
  ASSERT_EQ(prompts_.messages.size(), 1U);
  EXPECT_TRUE(prompts_.messages[0].starts_with(u"Nepodařilo se otevřít Outlook: "));
  // The opener records the attempt even when it reports a failed start, so the path of this second
  // file is known and can be removed.
  std::filesystem::remove_all(std::filesystem::path(opener_.started.back()[2]).parent_path());
  control_->save_error = "writer failed";
  window_->RunHandler("bSouborOdeslatJakoPrilohuClick");
  EXPECT_EQ(prompts_.messages.back(), u"writer failed");
  // Still two: a failing writer stops the handler before the mail program is started.
  EXPECT_EQ(opener_.started.size(), 2U);
}

TEST_F(WindowFunctionsTest, SendAsHtmlBody) {
  Make();
  window_->RunHandler("bSouborOdeslatJakoTeloMailuClick");
  ASSERT_EQ(opener_.started.size(), 1U);
  EXPECT_EQ(opener_.started[0][0], "xdg-open");
  const std::filesystem::path file = opener_.started[0][1];
  std::ifstream in(file, std::ios::binary);
  const std::string draft(std::istreambuf_iterator<char>(in), {});
  // This header marks the message as not yet sent, so mail programs that know it open it as a
  // draft.
  EXPECT_TRUE(draft.starts_with("X-Unsent: 1\r\n"));
  EXPECT_NE(draft.find("Content-Type: text/html; charset=UTF-8\r\n"), std::string::npos);
  // The empty line ends the headers, and the exported document follows unchanged up to the end of
  // the file.
  EXPECT_TRUE(draft.ends_with("\r\n\r\ndocument bytes"));
  EXPECT_EQ(control_->saved_formats,
            std::vector<RichEditDocumentFormat>{RichEditDocumentFormat::Html});
  std::filesystem::remove_all(file.parent_path());
  opener_.starts = false;
  window_->RunHandler("bSouborOdeslatJakoTeloMailuClick");
  ASSERT_EQ(prompts_.messages.size(), 1U);
  EXPECT_TRUE(prompts_.messages[0].starts_with(Message(MessageId::MsgOutlookOpenFailed) + u" "));
  std::filesystem::remove_all(std::filesystem::path(opener_.started.back()[1]).parent_path());
}

// The dialogs draw with their controls; with QW_SCREENSHOT_DIR set, their pictures are kept.
TEST_F(WindowFunctionsTest, TheDialogsDraw) {
  Make();
  // Filled by hand because no handler opens the dialog here, and the list would otherwise be drawn
  // empty.
  window_->DateTimeChoice().NaplnitDatumCas(
      DateTimeEntries(*Culture::Create("cs-CZ"), {2027, 3, 5, 14, 7, 9}));
  const char* keep = std::getenv("QW_SCREENSHOT_DIR");
  // The type is spelled out because the three pointers have different classes, from which no
  // common list type could be deduced.
  for (QDialog* dialog : std::initializer_list<QDialog*>{&window_->DateTimeChoice(),
                                                         &window_->About(), &window_->Settings()}) {
    // The dialogs have not been shown, so they get a size that fits their contents before the
    // picture is taken.
    dialog->adjustSize();
    const QPixmap picture = dialog->grab();
    EXPECT_FALSE(picture.isNull()) << dialog->objectName().toStdString();
    EXPECT_GT(picture.width(), 100);
    if (keep != nullptr) {
      // The object name keeps the pictures apart. The folder must already exist, since saving does
      // not create it.
      picture.save(QString::fromLocal8Bit(keep) + QStringLiteral("/window89-") +
                   dialog->objectName() + QStringLiteral(".png"));
    }
  }
}

}  // namespace
}  // namespace qw
