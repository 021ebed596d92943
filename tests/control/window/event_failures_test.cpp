// Failures that leave an event handler of the control: a save that cannot write, from the keys,
// a timer's tick, a hand-over through the UI dispatcher. Each is reported, the process goes on
// and the document stays as it was.
#include "control/window/event_failures.h"

#include <gtest/gtest.h>
#include <memory>

#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/exception.h"
#include "control/window/control_timer.h"
#include "control/window/qt_ui_dispatcher.h"
#include "control/window/rich_edit_control.h"
#include "formats/core/file_dialogs.h"
#include "formats/startup/document_engine_startup.h"
#include "model/core/display_options.h"
#include "model/core/service_manager.h"
#include "qt_application_environment.h"

namespace qw {
namespace {

namespace fs = std::filesystem;

// The reports while it lives.
struct RecordedFailures {
  std::vector<std::u16string> messages;
  EventFailureSinkScope scope{[this](const std::u16string& text) { messages.push_back(text); }};
};

class AnsweringFileDialogs final : public IFileDialogs {
 public:
  std::optional<FileDialogChoice> ShowOpenFileDialog(const OpenFileDialogSettings&) override {
    return answer;
  }
  std::optional<FileDialogChoice> ShowSaveFileDialog(const SaveFileDialogSettings&) override {
    return answer;
  }
  bool ConfirmWarning(const std::u16string&) override { return true; }
  std::optional<FileDialogChoice> answer;
};

TEST(EventFailuresTest, TheMessageIsTheFailuresOwnTextAndTheNewestSinkHearsIt) {
  struct Case {
    std::exception_ptr failure;
    std::u16string message;
  };
  const Case cases[] = {
      {std::make_exception_ptr(Exception(u"Cannot write file /proc/x.rtf")),
       u"Cannot write file /proc/x.rtf"},
      {std::make_exception_ptr(std::runtime_error("bad_alloc-like")), u"bad_alloc-like"},
      {std::make_exception_ptr(42), u"An internal error occurred."},
      {nullptr, u"An internal error occurred."},
  };
  for (const Case& c : cases) EXPECT_EQ(EventFailureMessage(c.failure), c.message);

  RecordedFailures outer;
  {
    RecordedFailures inner;
    EXPECT_FALSE(RunGuarded([] { throw std::runtime_error("first"); }));
    EXPECT_EQ(inner.messages, std::vector<std::u16string>{u"first"});
  }
  EXPECT_TRUE(RunGuarded([] {}));
  EXPECT_FALSE(RunGuarded([] { throw std::runtime_error("second"); }));
  EXPECT_EQ(outer.messages, std::vector<std::u16string>{u"second"});
}

class KeyFailuresTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeDocumentEngine(); }
  KeyFailuresTest() {
    ServiceManager& services = *control_.GetInnerControl()->Services();
    services.RemoveService<IFileDialogs>();
    services.AddService<IFileDialogs>(dialogs_);
    control_.resize(600, 400);
    control_.show();
    testing::Pump();
  }
  ~KeyFailuresTest() override { fs::remove_all(folder_); }

  const fs::path folder_ =
      fs::temp_directory_path() / ("qw_key_failures_" + std::to_string(::getpid()));
  std::unique_ptr<RichEditControl> owned_control_ = RichEditControl::Create();
  RichEditControl& control_ = *owned_control_;
  std::shared_ptr<AnsweringFileDialogs> dialogs_ = std::make_shared<AnsweringFileDialogs>();
};

// F12 to a folder that does not exist or cannot hold files, Ctrl+S to a file whose folder was
// removed: the save fails, the failure is reported, the text, its file name and its modified
// state stay.
TEST_F(KeyFailuresTest, ASaveThatCannotWriteIsReportedAndTheDocumentStays) {
  struct Case {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    std::u16string current_file;  // the document's file before the key; empty: a new document
    std::u16string chosen;        // what the save dialog answers
  };
  const std::u16string gone = (folder_ / "gone" / "kept.rtf").u16string();
  const Case cases[] = {
      {"F12 into a missing folder", Qt::Key_F12, Qt::NoModifier, u"",
       u"/no/such/folder/report.rtf"},
      {"F12 into /proc", Qt::Key_F12, Qt::NoModifier, u"", u"/proc/x.rtf"},
      {"Ctrl+S to a removed folder", Qt::Key_S, Qt::ControlModifier, gone, u""},
  };
  for (const Case& c : cases) {
    fs::create_directories(folder_ / "gone");
    control_.DocumentServer().SetText(u"Unsaved words");
    DocumentSaveOptions& save = *control_.Options()->DocumentSaveOptions();
    save.SetCurrentFileName(c.current_file);
    save.SetCurrentFormat(c.current_file.empty() ? RichEditDocumentFormat::Undefined
                                                 : RichEditDocumentFormat::Rtf);
    fs::remove_all(folder_ / "gone");
    control_.DocumentServer().SetModified(true);
    dialogs_->answer = FileDialogChoice{.file_name = c.chosen, .filter_index = 1};
    RecordedFailures failures;
    QTest::keyClick(&control_, static_cast<Qt::Key>(c.key), c.modifiers);
    ASSERT_EQ(failures.messages.size(), 1U) << c.name;
    EXPECT_NE(failures.messages[0].find(u"Cannot write"), std::u16string::npos) << c.name;
    EXPECT_EQ(control_.DocumentServer().Text().substr(0, 13), u"Unsaved words") << c.name;
    EXPECT_EQ(save.CurrentFileName(), c.current_file) << c.name;
    EXPECT_TRUE(control_.DocumentServer().Modified()) << c.name;
  }
}

TEST(EventFailuresTest, ATimersTickAndADispatchedHandOverThatRaiseAreReported) {
  RecordedFailures failures;
  ControlTimer timer([] { throw std::runtime_error("tick"); });
  timer.SetInterval(0);
  timer.Start();
  ASSERT_TRUE(testing::PumpUntil([&] { return !failures.messages.empty(); }));
  timer.Stop();
  EXPECT_EQ(failures.messages[0], u"tick");

  // The work behind a failing one still runs.
  failures.messages.clear();
  QtUiDispatcher dispatcher;
  bool second_ran = false;
  dispatcher.Post([] { throw std::runtime_error("hand-over"); });
  dispatcher.Post([&] { second_ran = true; });
  ASSERT_TRUE(testing::PumpUntil([&] { return second_ran; }));
  EXPECT_EQ(failures.messages, std::vector<std::u16string>{u"hand-over"});
}

}  // namespace
}  // namespace qw
