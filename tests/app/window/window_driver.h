// The assembled program driven as a user drives it: the real main window with its editing control
// and services, started as `quobrant-writer` starts them (Program), on a virtual X server of the
// test's own, and keys and mouse events sent through the X server (xdotool), so that focus,
// shortcuts and the clipboard take the paths they take for a user.
//
// Every scenario is a row of a table: the document it opens, its steps, and what the window must
// show after them. After every step the fixture checks that no exception crossed an event handler
// into the event loop and that no message box came up that the scenario did not expect.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPoint>
#include <QString>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/program.h"

class QWidget;

namespace qw {

class DocumentModel;
class EventFailureWatchScope;
class PieceTable;
class RichEditControl;

namespace testing {

// The exceptions that left an event handler: the test application catches them at the event
// loop's door and keeps their messages, so that a test names them instead of ending.
std::vector<std::string>& EscapedExceptions();

// The window's message boxes and questions: recorded, and answered from a queue (No, no text and
// No again when it is empty). Dialogs run for real: the fixture's dialog handlers act on them.
class ScriptedPrompts final : public IWindowPrompts {
 public:
  void ShowMessage(const std::u16string& text) override;
  SaveQuestionAnswer AskYesNoCancel(const std::u16string& text) override;
  bool AskYesNo(const std::u16string& text) override;
  std::optional<std::u16string> AskText(const std::u16string& prompt,
                                        const std::u16string& proposed) override;
  int ExecDialog(QDialog& dialog) override;

  std::deque<SaveQuestionAnswer> save_answers;
  std::deque<bool> yes_no_answers;
  std::deque<std::optional<std::u16string>> text_answers;
  // Every message and question shown, in order.
  std::vector<std::u16string> shown;
};

class WindowTest;
// One step of a scenario.
using Step = std::function<void(WindowTest&)>;
// Types the text as keys (ASCII and what the keyboard map can reach).
Step Type(std::string text);
// Presses a key or chord in xdotool's names: "ctrl+b", "Return", "shift+Page_Down".
Step Keys(std::string chord);
// Clicks the ribbon item of the name (its tab made current by a click on it first).
Step Ribbon(std::string item);
// Chooses an entry of a ribbon drop-down menu (its action triggered as the menu's click does).
Step RibbonMenuEntry(std::string entry);
// Clicks the page at a point of the editing control (pixels from its top left).
Step ClickPage(QPoint point, int clicks = 1);
// Answers the next modal dialog with the function, run while the dialog is shown.
Step OnDialog(std::function<void(QWidget& dialog, WindowTest&)> answer);
// Lets the event loop run for the time (the layout, the spell checker's threads).
Step Wait(int milliseconds);
// Answers the next file dialog with the path, typed into its name field as a user types it and
// then Save or Open; the dialog's folder stays where it is.
Step AnswerFileDialog(std::function<std::filesystem::path(WindowTest&)> path);
// Answers the next print dialog as a user prints to a file: the PDF entry of the printers and a
// file of the test's folder.
Step PrintToFileNamed(std::string name);

// A story's text, paragraphs ended by '\n'.
std::u16string StoryText(PieceTable& story);

// A tool's standard output (pdftotext, pdfinfo, pdftoppm), waited for up to a minute.
std::string ToolOutput(const QString& program, const QStringList& arguments);
// Runs the step, whose failures the program catches and reports (a save that cannot write):
// they are kept for the expectations (ExpectedFailureReports) instead of failing the step.
Step Failing(Step step);

struct Scenario {
  const char* name;
  // Relative to the corpus (tests/corpus), or empty for a new document.
  std::string document;
  std::vector<Step> steps;
  // What the window, the document, the clipboard or a saved file must show afterwards.
  std::function<void(WindowTest&)> expect;
  // The settings file the program starts with; empty: only the usage-report answer.
  std::string settings;
};

// Names a scenario for GoogleTest's parameter list.
std::string ScenarioName(const ::testing::TestParamInfo<Scenario>& info);

class WindowTest : public ::testing::Test {
 public:
  static void SetUpTestSuite();

  // Starts the program on the document (empty: a new one) with the settings file's text; false
  // when the program ended at start (its message is in Prompts().shown).
  bool Start(const std::filesystem::path& document = {}, const std::string& settings = {});
  // Ends the program (without its close questions), so that Start can start it again.
  void Restart();
  // Runs the scenario's steps and its expectations.
  void Run(const Scenario& scenario);

  MainWindow& Window() { return program_->Window(); }
  RichEditControl& Control();
  DocumentModel& Model();
  PieceTable& MainStory();
  ScriptedPrompts& Prompts() { return prompts_; }
  // The main story's text, paragraphs ended by '\n'.
  std::u16string MainText();
  std::u16string Title();
  // The widget that has the keyboard focus, or null.
  QWidget* FocusWidget();
  bool FocusInPage();

  // Input through the X server.
  void TypeText(const std::string& text);
  void PressKeys(const std::string& chord);
  void Click(QWidget& widget, QPoint point, int clicks = 1, int button = 1);
  void ClickRibbon(const std::string& item);
  // Runs xdotool with the arguments, the event loop turning meanwhile; false when it failed.
  bool Xdotool(const QStringList& arguments);

  // Runs the event loop until the condition holds; false after the time.
  bool PumpUntil(const std::function<bool()>& condition, int milliseconds = 15000);
  // Runs the event loop for the time, then until the layout has caught up.
  void Settle(int milliseconds = 150);
  // Runs the event loop until no X event has come for a quarter of a second and typed text has
  // reached the document (at most the time): on a loaded machine the keys xdotool sent can reach
  // the window well after it returned.
  void SettleInput(int milliseconds = 10000);

  // Modal dialogs: answered in order by the queued functions; one without a function is closed
  // (Escape) and counted as unexpected.
  void AnswerNextDialog(std::function<void(QWidget& dialog, WindowTest&)> answer);
  // The class names and titles of the dialogs nobody answered.
  const std::vector<std::string>& UnexpectedDialogs() const { return unexpected_dialogs_; }
  // The failures the program reported (caught at an event handler) during Failing steps.
  const std::vector<std::u16string>& ExpectedFailureReports() const { return expected_reports_; }
  // Moves what was reported since into ExpectedFailureReports; true when there was any.
  bool TakeFailureReports();

  // The X clipboard as another program sees it (xclip).
  QStringList ClipboardTargets();
  QByteArray ClipboardData(const QString& target);
  // Another program (xclip) owns the clipboard with the data.
  void OfferOnClipboard(const QByteArray& data, const QString& target = "UTF8_STRING");

  // A file of the test's own folder, removed with it.
  std::filesystem::path TempFile(const std::string& name);
  // A saved file read into a model of its own (the format detected).
  std::unique_ptr<DocumentModel> ReadBack(const std::filesystem::path& file);
  // The window's pixels, also written as OUTPUT/<name>.png for a look.
  QImage Screenshot(const std::string& name);

 protected:
  WindowTest();
  ~WindowTest() override;
  void TearDown() override;
  // Fails the test when an exception escaped or an unanswered dialog came up since the last
  // check; `where` names the step.
  void CheckNothingEscaped(const std::string& where);

 private:
  void WatchModalWidgets();

  std::filesystem::path folder_;
  ScriptedPrompts prompts_;
  std::unique_ptr<Program> program_;
  std::deque<std::function<void(QWidget&, WindowTest&)>> dialog_answers_;
  std::vector<std::string> unexpected_dialogs_;
  // Every failure the program caught at an event handler and reported; one outside a Failing
  // step fails the test, as an escaped exception does.
  std::vector<std::u16string> reported_failures_;
  std::vector<std::u16string> expected_reports_;
  std::unique_ptr<EventFailureWatchScope> failure_watch_;
  QWidget* answered_dialog_ = nullptr;
  class QTimer* modal_watch_ = nullptr;
};

// A test of a scenario table: TEST_P(MyScenarios, Runs) { Run(GetParam()); }.
class WindowScenarioTest : public WindowTest, public ::testing::WithParamInterface<Scenario> {};

}  // namespace testing
}  // namespace qw
