/*
 * Runs the real program on an X display, drives it with xdotool and xclip, and turns what goes
 * wrong into GoogleTest failures. The environment starts the display, then the one QApplication.
 * WindowTest::Start builds the program and a polling timer; Run then takes the steps in order,
 * lets events run after each and calls CheckNothingEscaped, which drains three lists: exceptions
 * caught in notify, failures the program reported, and dialogs without a queued answer. The window
 * lives in this process, so waits turn the event loop while a tool runs. A dialog's answer must be
 * queued before the step that opens it.
 */
#include "window_driver.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>

#include "app/editing_control_host.h"
#include "app/ribbon.h"
#include "app/rich_edit_control_host.h"
#include "base/culture.h"
#include "base/utf.h"
#include "control/window/control_timer.h"
#include "control/window/event_failures.h"
#include "control/window/rich_edit_control.h"
#include "formats/core/document_content.h"
#include "model/core/document_format.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "view/core/rich_edit_view.h"

// The session bus library of the X platform keeps one buffer until the process ends.
// NOLINTNEXTLINE(readability-identifier-naming): the sanitizer's hook has this name.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace qw::testing {
namespace {

namespace fs = std::filesystem;

// The application of the window tests: every event goes through its door, where an exception
// that a handler let out is caught and kept instead of ending the process.
class GuardedApplication final : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
      // The text is copied into the list, because the exception object ends with this handler.
      EscapedExceptions().push_back(error.what());
    } catch (...) {
      EscapedExceptions().push_back("an exception of an unknown type");
    }
    // Tells Qt that the receiver did not handle the event; the event loop then goes on with the
    // next one.
    return false;
  }
};

// A virtual X server of this process (Xvfb chooses a free display and says which), so that test
// processes run side by side and never type into a developer's desktop. QW_WINDOW_TEST_DISPLAY
// names a display to use instead (to watch a run).
class VirtualDisplay {
 public:
  void Start() {
    if (const char* display = std::getenv("QW_WINDOW_TEST_DISPLAY"); display != nullptr) {
      // pid_ stays -1 on this path, so Stop leaves a display alone that this process did not
      // start.
      setenv("DISPLAY", display, 1);
      return;
    }
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // The child keeps only the write end. A descriptor from pipe() stays open across exec, so
      // Xvfb can write to it by the number passed after -displayfd.
      close(pipe_ends[0]);
      const std::string fd = std::to_string(pipe_ends[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1400x900x24", "-nolisten",
             "tcp", "-noreset", static_cast<char*>(nullptr));
      // Reached only when exec failed. _exit skips the exit handlers and stream buffers copied
      // from the parent, which would otherwise run or be written twice.
      _exit(127);
    }
    // The parent must give up its copy of the write end: read reports the end of the pipe only
    // when no writer is left, so a child that dies early would otherwise block the loop below for
    // ever.
    close(pipe_ends[1]);
    std::string number;
    char c = 0;
    while (read(pipe_ends[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipe_ends[0]);
    // Xvfb writes the number and a newline once it has its display: "99\n" is read as "99" and
    // becomes ":99".
    if (!number.empty()) setenv("DISPLAY", (":" + number).c_str(), 1);
  }
  void Stop() {
    // -1 means that no server was started, or that fork failed. The guard matters, since kill with
    // -1 signals every process this user may signal.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // Waits until the server has really ended and collects its status, so that no zombie process
    // stays behind.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

// Keeps the order between server and application: the xcb platform connects to DISPLAY while
// QApplication is constructed, so the display comes up first and goes down last.
class WindowEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    display_.Start();
    // Read by Qt when the application is constructed; set any later it would have no effect.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    application_ = std::make_unique<GuardedApplication>(argc_, argv_);
    QApplication::setApplicationName(QStringLiteral("Quobrant Writer"));
  }
  void TearDown() override {
    application_.reset();
    display_.Stop();
  }

 private:
  VirtualDisplay display_;
  // QApplication holds a reference to argc and uses argv for its whole life, so both are members,
  // declared before application_ and therefore destroyed after it.
  int argc_ = 1;
  char name_[24] = "qw_app_window_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> application_;
};

// Registered during static initialization, so before RUN_ALL_TESTS. GoogleTest owns the object
// from then on and deletes it.
const ::testing::Environment* const kWindowEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

// Links and mail go nowhere in a test.
class NoDesktop final : public IDesktopOpener {
 public:
  bool Start(const std::string&, const std::vector<std::string>&) override { return false; }
};
NoDesktop no_desktop;

// Runs a program to its end with the event loop turning, so that the window can answer it (the
// clipboard's owner must answer xclip); its standard output.
std::optional<QByteArray> RunTool(const QString& program, const QStringList& arguments,
                                  const QByteArray& input = {}, int milliseconds = 10000) {
  // No value means that the tool did not start, ran out of time, crashed or returned a non-zero
  // code. A tool that succeeds without output gives an empty array instead, which callers can tell
  // apart with has_value().
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForStarted(5000)) return std::nullopt;
  if (!input.isEmpty()) process.write(input);
  // Gives the tool the end of its input; one that reads standard input to the end, as xclip -i
  // does, would otherwise wait until the time is over.
  process.closeWriteChannel();
  QElapsedTimer timer;
  timer.start();
  while (process.state() != QProcess::NotRunning && timer.elapsed() < milliseconds) {
    // Both calls are needed in turn: this one lets the window answer requests from the tool, the
    // next gives the process up to 5 ms to finish, which also keeps the loop from spinning.
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    process.waitForFinished(5);
  }
  if (process.state() != QProcess::NotRunning) {
    process.kill();
    process.waitForFinished(1000);
    return std::nullopt;
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return std::nullopt;
  return process.readAllStandardOutput();
}

// For example a message box titled "Save" with the text "Disk full" gives: QMessageBox "Save":
// Disk full. Other dialogs give only the class name and the title.
std::string DescribeDialog(QWidget& dialog) {
  std::string text = dialog.metaObject()->className();
  text += " \"" + dialog.windowTitle().toStdString() + "\"";
  if (auto* box = qobject_cast<QMessageBox*>(&dialog)) text += ": " + box->text().toStdString();
  return text;
}

}  // namespace

// One list for the whole process, since the application outlives the single tests; the WindowTest
// constructor empties it so that a test does not inherit messages.
std::vector<std::string>& EscapedExceptions() {
  static std::vector<std::string> escaped;
  return escaped;
}

// ---- Prompts

void ScriptedPrompts::ShowMessage(const std::u16string& text) { shown.push_back(text); }

SaveQuestionAnswer ScriptedPrompts::AskYesNoCancel(const std::u16string& text) {
  // Recorded before the queue is looked at, so a question nobody scripted an answer for still
  // appears in shown.
  shown.push_back(text);
  if (save_answers.empty()) return SaveQuestionAnswer::No;
  const SaveQuestionAnswer answer = save_answers.front();
  save_answers.pop_front();
  return answer;
}

bool ScriptedPrompts::AskYesNo(const std::u16string& text) {
  shown.push_back(text);
  if (yes_no_answers.empty()) return false;
  const bool answer = yes_no_answers.front();
  yes_no_answers.pop_front();
  return answer;
}

std::optional<std::u16string> ScriptedPrompts::AskText(const std::u16string& prompt,
                                                       const std::u16string&) {
  shown.push_back(prompt);
  // The queue holds optionals, so a script can refuse one question with a queued nullopt and still
  // answer the next; an empty queue refuses as well.
  if (text_answers.empty()) return std::nullopt;
  std::optional<std::u16string> answer = text_answers.front();
  text_answers.pop_front();
  return answer;
}

// Blocks in a nested event loop until the dialog closes. The fixture's timer keeps firing inside
// that loop, and WatchModalWidgets closes or answers the dialog from there.
int ScriptedPrompts::ExecDialog(QDialog& dialog) { return dialog.exec(); }

// ---- Steps

Step Type(std::string text) {
  // The step owns its text: scenario tables are built long before their steps run, when the
  // caller's string may be gone.
  return [text = std::move(text)](WindowTest& test) { test.TypeText(text); };
}
Step Keys(std::string chord) {
  return [chord = std::move(chord)](WindowTest& test) { test.PressKeys(chord); };
}
Step Ribbon(std::string item) {
  return [item = std::move(item)](WindowTest& test) { test.ClickRibbon(item); };
}
Step RibbonMenuEntry(std::string entry) {
  return [entry = std::move(entry)](WindowTest& test) {
    QAction* action = test.Window().RibbonBar().Item(QString::fromStdString(entry));
    // A failed ASSERT leaves only this lambda; Run notices it through HasFatalFailure and stops
    // the scenario.
    ASSERT_NE(action, nullptr) << "no ribbon menu entry " << entry;
    action->trigger();
  };
}
Step ClickPage(QPoint point, int clicks) {
  return [point, clicks](WindowTest& test) {
    test.Click(*test.Window().EditingControl()->Widget(), point, clicks);
  };
}
Step OnDialog(std::function<void(QWidget& dialog, WindowTest&)> answer) {
  // Only queues the function and returns at once. It therefore stands before the step that opens
  // the dialog, for example OnDialog(...) and then Ribbon(...).
  return [answer = std::move(answer)](WindowTest& test) { test.AnswerNextDialog(answer); };
}
Step Failing(Step step) {
  return [step = std::move(step)](WindowTest& test) {
    step(test);
    // Moves the reports out of the list that CheckNothingEscaped turns into failures, and must do
    // so before Run makes that check. The wait ends at the first report or after 5 seconds; its
    // result is not used, so a scenario that depends on a report has to look at
    // ExpectedFailureReports.
    test.PumpUntil([&test] { return test.TakeFailureReports(); }, 5000);
    test.Settle();
  };
}

Step Wait(int milliseconds) {
  return [milliseconds](WindowTest& test) { test.Settle(milliseconds); };
}

Step AnswerFileDialog(std::function<fs::path(WindowTest&)> path) {
  // The path is a function, called only when the dialog is up, because a path in the test's folder
  // is not known while the scenario table is being built.
  return OnDialog([path = std::move(path)](QWidget& dialog, WindowTest& test) {
    auto* files = qobject_cast<QFileDialog*>(&dialog);
    ASSERT_NE(files, nullptr) << "not a file dialog";
    // Typed into the name field: a folder the dialog went to would be where the next one opens,
    // and /proc's files block the reads of its listing.
    auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QString::fromStdString(path(test).string()));
    // Done, not accept(): the widget dialog would refuse a folder that does not exist, and the
    // program must meet that name.
    static_cast<QDialog*>(files)->done(QDialog::Accepted);
  });
}

Step PrintToFileNamed(std::string name) {
  return OnDialog([name = std::move(name)](QWidget& dialog, WindowTest& test) {
    // The loops do not stop at a match, so with several entries containing "PDF" the last one
    // stays selected.
    for (QComboBox* printers : dialog.findChildren<QComboBox*>(QStringLiteral("printers"))) {
      for (int i = 0; i < printers->count(); ++i) {
        if (printers->itemText(i).contains(QStringLiteral("PDF"))) printers->setCurrentIndex(i);
      }
    }
    auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_NE(file, nullptr) << "the print dialog has no file name field";
    file->setText(QString::fromStdString(test.TempFile(name).string()));
    static_cast<QDialog&>(dialog).accept();
  });
}

// Each paragraph adds one '\n', an empty one too, so paragraphs "a", "" and "b" give "a\n\nb\n"
// and paragraph boundaries stay visible in comparisons.
std::u16string StoryText(PieceTable& story) {
  std::u16string text;
  for (int32_t p = 0; p < story.Paragraphs().Count(); ++p) {
    const Paragraph& paragraph = *story.Paragraphs().GetItem(p);
    const int32_t start = paragraph.LogPosition();
    // The second argument is a length: a paragraph from 10 with its end at 15 asks for 5
    // positions.
    text += story.GetPlainText(start, paragraph.EndLogPosition() - start);
    text += u'\n';
  }
  return text;
}

std::string ToolOutput(const QString& program, const QStringList& arguments) {
  // Unlike RunTool this blocks without turning the event loop, so it suits tools that only read
  // files; one that needs a reply from the window, such as xclip reading its clipboard, must go
  // through RunTool. A tool that cannot start gives an empty string.
  QProcess process;
  process.start(program, arguments);
  process.waitForFinished(60000);
  return process.readAllStandardOutput().toStdString();
}

std::string ScenarioName(const ::testing::TestParamInfo<Scenario>& info) {
  std::string name;
  // GoogleTest accepts only letters, digits and underscores here, so "save as: x" becomes
  // "save_as__x". It also wants unique names: "a-b" and "a b" in one table would collide as "a_b".
  // The cast is needed because isalnum is undefined for negative char values.
  for (const char c : std::string(info.param.name))
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// ---- The fixture

void WindowTest::SetUpTestSuite() {
  static std::once_flag once;
  // GoogleTest calls SetUpTestSuite for every suite derived from this fixture; the flag keeps the
  // engine's initialization to once per process.
  std::call_once(once, [] { Program::InitializeEngine(); });
}

WindowTest::WindowTest() {
  static std::atomic<int> count{0};
  // The process id separates test processes that run side by side and the counter separates tests
  // within one, as in run-4711-0 and run-4711-1.
  folder_ = fs::path(QW_BINARY_DIR) / "tests" / "app" / "window" / "output" /
            ("run-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
  // A process id can come round again, so a folder left by an earlier process is emptied first.
  fs::remove_all(folder_);
  fs::create_directories(folder_ / "config" / "Quobrant Writer");
  // Points the settings lookup at this test's folder, where Start writes settings.ini; it has to
  // be set before a Program is made.
  setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
  EscapedExceptions().clear();
  // The callback uses this and reported_failures_. The scope is declared after that list, so it is
  // destroyed first and cannot call into a list that is gone.
  failure_watch_ = std::make_unique<EventFailureWatchScope>(
      [this](const std::u16string& message) { reported_failures_.push_back(message); });
}

bool WindowTest::TakeFailureReports() {
  // Failing uses this as its wait condition, so it is called again and again and must do no harm
  // when nothing has been reported.
  const bool any = !reported_failures_.empty();
  expected_reports_.insert(expected_reports_.end(), reported_failures_.begin(),
                           reported_failures_.end());
  reported_failures_.clear();
  return any;
}

WindowTest::~WindowTest() {
  // The program ends before its folder is removed from under it.
  Restart();
  // Chooses the overload of remove_all that reports errors instead of throwing; an exception
  // leaving a destructor would end the process.
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

void WindowTest::Restart() {
  // Start calls this too, so dialog answers queued before Start are dropped: queue them after it.
  // The answers and records in prompts_ are kept, which lets a test script a question asked during
  // the start.
  program_.reset();
  delete modal_watch_;
  modal_watch_ = nullptr;
  dialog_answers_.clear();
  answered_dialog_ = nullptr;
  QApplication::processEvents();
}

// Catches what happened after the last step's check, for instance while the expectations ran.
void WindowTest::TearDown() { CheckNothingEscaped("the end of the test"); }

bool WindowTest::Start(const fs::path& document, const std::string& settings) {
  // The stream is a temporary, so the file is written and closed at the end of this statement,
  // before the program exists. A given text replaces the default entirely, including its
  // UsageReport line.
  std::ofstream(folder_ / "config" / "Quobrant Writer" / "settings.ini")
      << (settings.empty() ? std::string("[Settings]\nUsageReport=0\n") : settings);
  MainWindowOptions options;
  options.culture = CurrentCulture();
  options.data_folder = fs::path(QW_SOURCE_DIR) / "data";
  // The program holds a pointer to this member, which is declared before program_ and so outlives
  // it.
  options.prompts = &prompts_;
  options.opener = &no_desktop;
  // Every request gets no answer, so scenarios do not depend on a network.
  options.http = [](const HttpRequest&) -> std::optional<HttpAnswer> { return std::nullopt; };
  std::optional<std::u16string> path;
  if (!document.empty()) path = document.u16string();
  Restart();
  modal_watch_ = new QTimer(QApplication::instance());
  modal_watch_->setInterval(30);
  // The connection has no receiver object to end it; it ends when Restart deletes the timer, which
  // the destructor makes sure of before this is gone.
  QObject::connect(modal_watch_, &QTimer::timeout, [this] { WatchModalWidgets(); });
  // Started before the program is built, so that a modal dialog opened during construction is
  // already watched and cannot block the test.
  modal_watch_->start();
  program_ = std::make_unique<Program>(path, std::move(options));
  if (!program_->Started()) return false;
  program_->Show();
  MainWindow& window = Window();
  // Being visible is not enough: the X server must have exposed the window, and the view must have
  // laid out at least one page, before clicks and page queries make sense.
  const bool shown = PumpUntil([&] {
    if (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) return false;
    RichEditView* view = Control().ViewHost().ActiveView();
    return view != nullptr && view->PageViewInfos().Count() > 0;
  });
  EXPECT_TRUE(shown) << "the window did not show its first page";
  // No window manager runs here to give the new window the keyboard: the program takes it itself
  // once it is on screen, so that a key pressed before any click reaches the page.
  EXPECT_TRUE(PumpUntil([&] { return window.isActiveWindow(); }, 5000))
      << "the window did not take the keyboard";
  Settle(200);
  CheckNothingEscaped("the start");
  return shown;
}

void WindowTest::Run(const Scenario& scenario) {
  const fs::path document =
      scenario.document.empty() ? fs::path() : fs::path(QW_CORPUS_DIR) / scenario.document;
  ASSERT_TRUE(Start(document, scenario.settings)) << scenario.name;
  for (size_t i = 0; i < scenario.steps.size(); ++i) {
    scenario.steps[i](*this);
    // Events the step left in the queue run now, so that their failures are reported under this
    // step's number and not the next one's.
    Settle();
    CheckNothingEscaped("step " + std::to_string(i + 1));
    // Only fatal failures stop the scenario; after an EXPECT or ADD_FAILURE the remaining steps
    // still run and can report more.
    if (HasFatalFailure()) return;
  }
  // The expectations read the document, so late keys and text still held back by the typing timer
  // must have arrived first.
  SettleInput();
  if (scenario.expect) scenario.expect(*this);
}

RichEditControl& WindowTest::Control() {
  // The cast to a reference throws std::bad_cast if the window's control is of another kind,
  // instead of giving a null to follow.
  return dynamic_cast<RichEditControlHost&>(*Window().EditingControl()).Control();
}
DocumentModel& WindowTest::Model() { return *Control().DocumentServer().GetDocumentModelOrNull(); }
PieceTable& WindowTest::MainStory() { return *Model().MainPieceTable(); }

std::u16string WindowTest::MainText() { return StoryText(MainStory()); }

std::u16string WindowTest::Title() { return Window().windowTitle().toStdU16String(); }

QWidget* WindowTest::FocusWidget() { return QApplication::focusWidget(); }

bool WindowTest::FocusInPage() {
  return FocusWidget() != nullptr && FocusWidget() == Window().EditingControl()->Widget();
}

bool WindowTest::Xdotool(const QStringList& arguments) {
  // The failure is recorded without stopping the caller, and the typing and clicking methods
  // ignore the result.
  const bool done = RunTool(QStringLiteral("xdotool"), arguments).has_value();
  EXPECT_TRUE(done) << "xdotool " << arguments.join(' ').toStdString();
  return done;
}

void WindowTest::TypeText(const std::string& text) {
  // The "--" ends xdotool's options, so that text such as "-5" is typed and not read as an option.
  Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"),
           QStringLiteral("--"), QString::fromStdString(text)});
}

void WindowTest::PressKeys(const std::string& chord) {
  QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30"),
                        QStringLiteral("--")};
  // Spaces separate chords that are pressed one after another: "ctrl+b Return" becomes two
  // arguments. Repeated spaces add no empty argument.
  arguments << QString::fromStdString(chord).split(' ', Qt::SkipEmptyParts);
  Xdotool(arguments);
}

void WindowTest::Click(QWidget& widget, QPoint point, int clicks, int button) {
  const QPoint global = widget.mapToGlobal(point);
  // One xdotool call does the whole chain. The short sleep lets the window see the pointer arrive
  // before the button goes down, and 80 ms between clicks is well inside Qt's usual double-click
  // interval, so 2 clicks count as a double click.
  Xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
           QStringLiteral("sleep"), QStringLiteral("0.05"), QStringLiteral("click"),
           QStringLiteral("--repeat"), QString::number(clicks), QStringLiteral("--delay"),
           QStringLiteral("80"), QString::number(button)});
}

void WindowTest::ClickRibbon(const std::string& item) {
  qw::Ribbon& ribbon = Window().RibbonBar();
  QWidget* widget = ribbon.ItemWidget(QString::fromStdString(item));
  ASSERT_NE(widget, nullptr) << "no ribbon item " << item;
  // An item on another tab is hidden. The tab whose page contains it is clicked as a user would
  // do, and the wait gives the ribbon up to 3 seconds to show the page.
  if (!widget->isVisible()) {
    for (int i = 0; i < ribbon.TabCount(); ++i) {
      QWidget* page = ribbon.TabPage(ribbon.TabName(i));
      if (page == nullptr || !page->isAncestorOf(widget)) continue;
      // The tab bar holds the tabs in the ribbon's order.
      QTabBar& tabs = *ribbon.TabBar();
      Click(tabs, tabs.tabRect(i).center());
      break;
    }
    PumpUntil([&] { return widget->isVisible(); }, 3000);
  }
  ASSERT_TRUE(widget->isVisible()) << "ribbon item " << item << " is not shown";
  Click(*widget, widget->rect().center());
}

bool WindowTest::PumpUntil(const std::function<bool()>& condition, int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  // The condition is tested before the time, so one that already holds succeeds at once. The time
  // is looked at only between rounds: an event that opens a modal dialog holds processEvents until
  // that dialog is closed, whatever the limit.
  while (!condition()) {
    if (timer.elapsed() > milliseconds) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

void WindowTest::Settle(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

namespace {

// Counts the native events the application receives.
class NativeEventCounter final : public QAbstractNativeEventFilter {
 public:
  NativeEventCounter() { QCoreApplication::instance()->installNativeEventFilter(this); }
  // Qt keeps only a pointer to the filter, so it must be taken out before this local object of
  // SettleInput ends.
  ~NativeEventCounter() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
  bool nativeEventFilter(const QByteArray& /*type*/, void* /*message*/,
                         qintptr* /*result*/) override {
    ++count;
    // False passes the event on to Qt; true would swallow the input being waited for.
    return false;
  }
  int64_t count = 0;
};

}  // namespace

void WindowTest::SettleInput(int milliseconds) {
  constexpr int kQuietMilliseconds = 250;
  NativeEventCounter events;
  const ControlTimer* flush = Control().Typing().FlushTimer();
  QElapsedTimer total;
  total.start();
  QElapsedTimer quiet;
  quiet.start();
  int64_t seen = events.count;
  while (total.elapsed() < milliseconds) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    // A new event starts the quiet time again. With events at 100 ms and 300 ms, the 250 ms of
    // quiet are complete at about 550 ms.
    if (events.count != seen) {
      seen = events.count;
      quiet.restart();
    }
    const bool typing = flush != nullptr && flush->IsActive();
    // Both conditions are needed: the keys may have stopped while typed text still waits for the
    // flush timer. Reaching the total time simply returns, without a failure.
    if (!typing && quiet.elapsed() >= kQuietMilliseconds) return;
  }
}

void WindowTest::AnswerNextDialog(std::function<void(QWidget&, WindowTest&)> answer) {
  dialog_answers_.push_back(std::move(answer));
}

void WindowTest::WatchModalWidgets() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr) {
    // Forgetting the dialog once none is open matters because a later one can be created at the
    // same address and would be taken for already answered.
    answered_dialog_ = nullptr;
    return;
  }
  // The timer finds the same dialog on each tick until it closes; remembering it gives a dialog
  // one answer and keeps it from using up the next one's.
  if (modal == answered_dialog_ || !modal->isVisible()) return;
  answered_dialog_ = modal;
  if (!dialog_answers_.empty()) {
    // Taken out of the queue before it runs, so the function may itself queue further answers
    // without disturbing the one being executed.
    auto answer = std::move(dialog_answers_.front());
    dialog_answers_.pop_front();
    answer(*modal, *this);
    return;
  }
  // Described before it is closed, as closing may destroy it.
  unexpected_dialogs_.push_back(DescribeDialog(*modal));
  if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    // Ends a running exec() with the rejected result, so the code that opened the dialog continues
    // as if the user had cancelled.
    dialog->reject();
  } else {
    modal->close();
  }
}

// The failures are non-fatal, so all three lists are reported in one pass. Each is emptied
// afterwards, which ties a message to the step where it was first seen.
void WindowTest::CheckNothingEscaped(const std::string& where) {
  for (const std::string& message : EscapedExceptions())
    ADD_FAILURE() << "an exception left an event handler at " << where << ": " << message;
  EscapedExceptions().clear();
  for (const std::u16string& message : reported_failures_)
    ADD_FAILURE() << "a failure was caught at an event handler at " << where << ": "
                  << Utf16ToUtf8(message);
  reported_failures_.clear();
  for (const std::string& dialog : unexpected_dialogs_)
    ADD_FAILURE() << "a dialog nobody expected at " << where << ": " << dialog;
  unexpected_dialogs_.clear();
}

QStringList WindowTest::ClipboardTargets() {
  const std::optional<QByteArray> out =
      RunTool(QStringLiteral("xclip"),
              {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o"),
               QStringLiteral("-t"), QStringLiteral("TARGETS")});
  // No clipboard owner makes xclip fail, which shows here as an empty list.
  if (!out) return {};
  return QString::fromUtf8(*out).split('\n', Qt::SkipEmptyParts);
}

QByteArray WindowTest::ClipboardData(const QString& target) {
  // A failed request and an empty answer both come back as an empty array; ClipboardTargets helps
  // to tell whether the format is offered.
  return RunTool(QStringLiteral("xclip"),
                 {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o"),
                  QStringLiteral("-t"), target})
      .value_or(QByteArray());
}

void WindowTest::OfferOnClipboard(const QByteArray& data, const QString& target) {
  // xclip keeps serving the selection from a process of its own after this one returns.
  EXPECT_TRUE(RunTool(QStringLiteral("xclip"),
                      {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                       QStringLiteral("-t"), target, QStringLiteral("-i")},
                      data)
                  .has_value());
  // Gives the window time to learn that the clipboard has a new owner before a step pastes from
  // it.
  Settle(100);
}

// Only builds the path; nothing is created, so a test can check whether the program wrote the
// file.
fs::path WindowTest::TempFile(const std::string& name) { return folder_ / name; }

std::unique_ptr<DocumentModel> WindowTest::ReadBack(const fs::path& file) {
  // A model apart from the window's shows what the file really contains, not what the window still
  // holds in memory.
  std::unique_ptr<DocumentModel> model = DocumentModel::Create();
  AddDocumentFormatServices(*model);
  LoadDocument(*model, file, RichEditDocumentFormat::Undefined);
  return model;
}

QImage WindowTest::Screenshot(const std::string& name) {
  // Lets pending paints run first, since the picture is taken from what the X server shows.
  QApplication::processEvents();
  QImage picture = Window().screen()->grabWindow(Window().winId()).toImage();
  // Outside the test's own folder, so pictures stay after the test; one of the same name is
  // overwritten.
  const fs::path output = fs::path(QW_BINARY_DIR) / "tests" / "app" / "window" / "screenshots";
  fs::create_directories(output);
  picture.save(QString::fromStdString((output / (name + ".png")).string()));
  return picture;
}

}  // namespace qw::testing
