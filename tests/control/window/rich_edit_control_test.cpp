// The published editing control under the offscreen platform, driven by synthetic Qt events: a
// corpus document loaded into the print layout, typed into, scrolled and saved.
#include "control/window/rich_edit_control.h"

#include <gtest/gtest.h>
#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QTest>
#include <QWheelEvent>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/utf.h"
#include "control/window/qt_file_dialogs.h"
#include "formats/core/file_dialogs.h"
#include "formats/startup/document_engine_startup.h"
#include "layout/boxes/document_layout.h"
#include "model/core/display_options.h"
#include "model/core/service_manager.h"
#include "model/document/document_model.h"
#include "model/story/selection.h"
#include "qt_application_environment.h"
#include "shown_control.h"
#include "view/core/background_formatter.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {
namespace {

const std::filesystem::path kTables =
    std::filesystem::path(QW_CORPUS_DIR) / "docx" / "pandoc-golden-tables.docx";

using testing::Pump;
using testing::PumpUntil;

class RichEditControlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeDocumentEngine(); }

  // The control on screen with the document loaded and laid out, focused, its clock standing.
  void ShowLoaded(const std::filesystem::path& file = kTables) {
    control_.resize(900, 700);
    control_.Typing().SetTickSource([this] { return now_; });
    control_.DocumentServer().LoadDocument(Utf8ToUtf16(file.string()));
    ASSERT_TRUE(testing::ShowUntilAPageShows(control_));
    Pump();
  }
  // Typed text waits for the flush timer; its tick inserts it.
  void Flush() {
    now_ += 1000;
    control_.Typing().FlushTimer()->Tick();
    Pump();
  }
  std::u16string Text() const { return control_.DocumentServer().Text(); }
  std::filesystem::path Temp(const std::string& name) const {
    return std::filesystem::temp_directory_path() /
           ("qw_control_" + std::to_string(::getpid()) + "_" + name);
  }

  uint32_t now_ = 5000;
  std::unique_ptr<RichEditControl> owned_control_ = RichEditControl::Create();
  RichEditControl& control_ = *owned_control_;
};

TEST_F(RichEditControlTest, ANewControlHasItsDefaults) {
  const std::unique_ptr<RichEditControl> owned_fresh = RichEditControl::Create();
  RichEditControl& fresh = *owned_fresh;
  EXPECT_EQ(fresh.width(), 300);
  EXPECT_EQ(fresh.height(), 200);
  EXPECT_TRUE(fresh.WantTabs());
  EXPECT_TRUE(fresh.WantReturns());
  EXPECT_TRUE(fresh.ShowCaretInReadOnly());
  EXPECT_EQ(fresh.AutoSizeMode(), RichEditAutoSizeMode::None);
  EXPECT_EQ(fresh.DocumentServer().LayoutUnit(), DocumentLayoutUnit::Pixel);
  EXPECT_EQ(fresh.ViewHost().ActiveViewType(), RichEditViewType::PrintLayout);
  EXPECT_FALSE(fresh.ShouldStoreActiveViewType());
  fresh.ViewHost().SetActiveViewType(RichEditViewType::Draft);
  EXPECT_TRUE(fresh.ShouldStoreActiveViewType());
  const RichEditViewRepository& views = *fresh.ViewRepository();
  ASSERT_EQ(views.ViewCount(), 3);
  EXPECT_EQ(views.Views(0)->Type(), RichEditViewType::PrintLayout);
  EXPECT_EQ(views.Views(1)->Type(), RichEditViewType::Simple);
  EXPECT_EQ(views.Views(2)->Type(), RichEditViewType::Draft);
}

TEST_F(RichEditControlTest, ALoadedDocumentTakesTypedTextAtTheCaret) {
  ShowLoaded();
  const std::u16string before = Text();
  ASSERT_FALSE(before.empty());
  QTest::keyClick(&control_, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClicks(&control_, "Hello world");
  Flush();
  EXPECT_EQ(Text(), u"Hello world" + before);
  // Backspace and Enter run their keys' commands.
  QTest::keyClick(&control_, Qt::Key_Backspace);
  QTest::keyClick(&control_, Qt::Key_Return);
  Pump();
  EXPECT_EQ(Text().substr(0, 11), u"Hello worl\r");
  EXPECT_TRUE(control_.DocumentServer().Modified());
}

TEST_F(RichEditControlTest, ShortcutsRunCommandsAndTypeNothing) {
  ShowLoaded();
  const std::u16string before = Text();
  QTest::keyClick(&control_, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(&control_, Qt::Key_B, Qt::ControlModifier);
  QTest::keyClick(&control_, Qt::Key_Q, Qt::ControlModifier);
  Flush();
  EXPECT_EQ(Text(), before);
  // Ctrl+Shift+End selects to the end; typing replaces it, Ctrl+Z brings it back.
  QTest::keyClick(&control_, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_GT(control_.DocumentServer().GetDocumentModelOrNull()->Selection().Length(), 0);
  QTest::keyClicks(&control_, "x");
  Flush();
  EXPECT_EQ(Text().substr(0, 1), u"x");
  QTest::keyClick(&control_, Qt::Key_Z, Qt::ControlModifier);
  Pump();
  EXPECT_EQ(Text(), before);
}

TEST_F(RichEditControlTest, InputMethodCommitsAreTypedAndTheCaretRectangleAnswered) {
  ShowLoaded();
  const std::u16string before = Text();
  QTest::keyClick(&control_, Qt::Key_Home, Qt::ControlModifier);
  for (const QString& commit : {QString::fromUtf8("é"), QString::fromUtf8("日本")}) {
    QInputMethodEvent event;
    event.setCommitString(commit);
    QApplication::sendEvent(&control_, &event);
  }
  Flush();
  EXPECT_EQ(Text(), u"é日本" + before);
  control_.repaint();
  const QRect caret =
      static_cast<QWidget&>(control_).inputMethodQuery(Qt::ImCursorRectangle).toRect();
  const Rect bounds = control_.Carets().Main().Bounds();
  EXPECT_EQ(caret, QRect(bounds.left, bounds.top, bounds.Width(), bounds.Height()));
  EXPECT_GT(caret.height(), 0);
}

TEST_F(RichEditControlTest, TheWheelScrollsTheDocument) {
  ShowLoaded();
  QScrollBar& bar = control_.ScrollBars().VerticalWidget();
  EXPECT_TRUE(bar.isVisible());
  const int before = bar.value();
  const QPointF at(400, 300);
  QWheelEvent wheel(at, control_.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&control_, &wheel);
  Pump();
  EXPECT_GT(bar.value(), before);
}

// A key in the middle of a long document lays out a few pages again and takes the pages after
// them back as they were once layout settles: the scroll bar still spans the whole document and
// stands where it stood.
TEST_F(RichEditControlTest, AKeyInALongDocumentLeavesTheScrollBarOverTheWholeDocument) {
  const std::filesystem::path file = Temp("long.txt");
  {
    std::ofstream out(file);
    for (int i = 0; i < 1200; ++i)
      out << "Paragraph " << i << " of a long document, typed into in its middle.\n";
  }
  ShowLoaded(file);
  RichEditView& view = *control_.ViewHost().ActiveView();
  // Laying the whole document out takes a while in a sanitized build on a busy machine.
  constexpr int kLayoutWait = 300000;
  const auto laid_out = [&view] { return view.Formatter()->PrimaryLayoutComplete(); };
  ASSERT_TRUE(PumpUntil(laid_out, kLayoutWait));
  ASSERT_GT(view.DocumentLayout().Pages().Count(), 20);
  for (int i = 0; i < 12; ++i) QTest::keyClick(&control_, Qt::Key_PageDown);
  ASSERT_TRUE(PumpUntil(laid_out, kLayoutWait));
  Pump();
  QScrollBar& bar = control_.ScrollBars().VerticalWidget();
  const int maximum = bar.maximum();
  const int value = bar.value();
  ASSERT_GT(value, 0);
  for (const char* key : {"x", "y"}) {
    SCOPED_TRACE(key);
    QTest::keyClicks(&control_, key);
    Flush();
    ASSERT_TRUE(PumpUntil(laid_out, kLayoutWait));
    Pump();
    EXPECT_EQ(bar.maximum(), maximum);
    EXPECT_EQ(bar.value(), value);
  }
  std::filesystem::remove(file);
}

TEST_F(RichEditControlTest, SavingChoosesTheFormatByTheExtension) {
  ShowLoaded();
  QTest::keyClick(&control_, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClicks(&control_, "Saved");
  Flush();
  const std::u16string text = Text();
  struct Case {
    std::string name;
    std::string written;
  };
  // Without an extension the default format (OpenXml here) names the file.
  control_.Options()->DocumentSaveOptions()->SetDefaultFormat(RichEditDocumentFormat::OpenXml);
  for (const Case& c : {Case{"plain", "plain.docx"}, Case{"copy.rtf", "copy.rtf"}}) {
    const std::filesystem::path target = Temp(c.name);
    const std::filesystem::path written = Temp(c.written);
    control_.DocumentServer().SaveDocument(Utf8ToUtf16(target.string()));
    ASSERT_TRUE(std::filesystem::exists(written)) << written;
    const std::unique_ptr<RichEditControl> owned_reader = RichEditControl::Create();
    RichEditControl& reader = *owned_reader;
    reader.DocumentServer().LoadDocument(Utf8ToUtf16(written.string()));
    EXPECT_EQ(reader.DocumentServer().Text().substr(0, 5), u"Saved") << c.name;
    std::filesystem::remove(written);
  }
  // An extension no format claims: refused before anything is written.
  const std::filesystem::path unknown = Temp("notes.xyz");
  EXPECT_THROW(control_.DocumentServer().SaveDocument(Utf8ToUtf16(unknown.string())),
               std::exception);
  EXPECT_FALSE(std::filesystem::exists(unknown));
}

// Focus runs the flush timer of typed text and shows the caret; read-only hides the caret only
// where the control is told not to show it there.
TEST_F(RichEditControlTest, FocusAndReadOnlyDecideTheCaretAndTheFlushTimer) {
  ShowLoaded();
  ASSERT_TRUE(control_.hasFocus());
  EXPECT_TRUE(control_.Typing().FlushTimer()->IsActive());
  struct Case {
    bool read_only;
    bool show_caret_in_read_only;
    bool caret;
  };
  for (const Case c : {Case{false, false, true}, Case{true, true, true}, Case{true, false, false},
                       Case{false, true, true}}) {
    control_.DocumentServer().SetReadOnly(c.read_only);
    control_.SetShowCaretInReadOnly(c.show_caret_in_read_only);
    Pump();
    EXPECT_EQ(control_.Carets().CanShow(), c.caret)
        << c.read_only << " " << c.show_caret_in_read_only;
    if (!c.caret) {
      EXPECT_TRUE(control_.Carets().Main().IsHidden());
    }
  }
  control_.clearFocus();
  Pump();
  EXPECT_FALSE(control_.Typing().FlushTimer()->IsActive());
  EXPECT_FALSE(control_.Carets().CanShow());
}

// However often a redraw is asked for inside one update, the control paints once after it.
TEST_F(RichEditControlTest, RedrawsAskedInsideOneUpdateGiveOnePaintAfterIt) {
  ShowLoaded();
  // No blinking caret painting in between.
  control_.clearFocus();
  Pump();
  const int32_t before = control_.Painting().PaintCount();
  control_.BeginUpdate();
  for (int i = 0; i < 5; ++i) control_.Invalidate({.ensure_layout = true});
  Pump();
  EXPECT_EQ(control_.Painting().PaintCount(), before);
  control_.EndUpdate();
  Pump();
  EXPECT_EQ(control_.Painting().PaintCount(), before + 1);
}

// The application's before-export handler sees the format and the target, and may move the
// file elsewhere: the document is written there and remembered under that name.
TEST_F(RichEditControlTest, ABeforeExportHandlerRedirectsTheSave) {
  ShowLoaded();
  const std::filesystem::path asked = Temp("asked.rtf");
  const std::filesystem::path moved = Temp("moved.rtf");
  std::vector<RichEditDocumentFormat> formats;
  std::u16string seen;
  control_.SetOnBeforeExport(
      [&](RichEditControl& sender, RichEditDocumentFormat format, std::u16string& target) {
        EXPECT_EQ(&sender, &control_);
        formats.push_back(format);
        seen = target;
        target = Utf8ToUtf16(moved.string());
      });
  control_.DocumentServer().SaveDocument(Utf8ToUtf16(asked.string()));
  EXPECT_EQ(formats, std::vector<RichEditDocumentFormat>{RichEditDocumentFormat::Rtf});
  EXPECT_EQ(seen, Utf8ToUtf16(asked.string()));
  EXPECT_FALSE(std::filesystem::exists(asked));
  ASSERT_TRUE(std::filesystem::exists(moved));
  EXPECT_EQ(control_.Options()->DocumentSaveOptions()->CurrentFileName(),
            Utf8ToUtf16(moved.string()));
  const std::unique_ptr<RichEditControl> owned_reader = RichEditControl::Create();
  RichEditControl& reader = *owned_reader;
  reader.DocumentServer().LoadDocument(Utf8ToUtf16(moved.string()));
  EXPECT_EQ(reader.DocumentServer().Text(), Text());
  std::filesystem::remove(moved);
}

TEST_F(RichEditControlTest, WithoutWantTabsTheKeyMovesTheFocusOn) {
  ShowLoaded();
  QWidget parent;
  auto* other = new QWidget(&parent);
  other->setFocusPolicy(Qt::StrongFocus);
  control_.setParent(&parent);
  parent.show();
  control_.setFocus();
  Pump();
  int tabs_seen = 0;
  control_.Handlers().SetOnKeyDown([&tabs_seen](uint16_t& key, ShiftState) {
    if (key == kVkTab) ++tabs_seen;
  });
  const std::u16string before = Text();
  control_.SetWantTabs(false);
  QTest::keyClick(&control_, Qt::Key_Tab);
  Pump();
  EXPECT_EQ(tabs_seen, 1);
  EXPECT_EQ(Text(), before);
  EXPECT_TRUE(other->hasFocus());
  control_.setParent(nullptr);
}

// An encrypted document asks the application first and the password dialog only when the
// application leaves the question; a cancelled dialog gives the load up and keeps the document
// and its file name.
TEST(RichEditControlPasswordTest, TheApplicationAnswersFirstThenTheDialog) {
  InitializeDocumentEngine();
  const std::u16string file = Utf8ToUtf16(
      (std::filesystem::path(QW_CORPUS_DIR) / "encrypted" / "tika-testWORD_protected_passtika.docx")
          .string());
  struct Case {
    const char* name;
    std::optional<std::u16string> application;  // nullopt: leaves the question unhandled
    std::optional<std::u16string> dialog;       // nullopt: cancelled
    bool opens;
    int dialogs;
  };
  for (const Case& c : {Case{"application", u"tika", std::nullopt, true, 0},
                        Case{"dialog", std::nullopt, u"tika", true, 1},
                        Case{"cancelled", std::nullopt, std::nullopt, false, 1}}) {
    const std::unique_ptr<RichEditControl> owned_control = RichEditControl::Create();
    RichEditControl& control = *owned_control;
    int asked = 0;
    int dialogs = 0;
    control.SetOnDocumentEncryptionQueryPassword(
        [&](RichEditControlBase&, std::u16string& password, bool& handled) {
          ++asked;
          if (!c.application) return;
          password = *c.application;
          handled = true;
        });
    control.SetPasswordDialog([&] {
      ++dialogs;
      return c.dialog;
    });
    control.DocumentServer().SetText(u"Kept");
    if (c.opens) {
      control.DocumentServer().LoadDocument(file);
      EXPECT_NE(control.DocumentServer().Text(), u"Kept") << c.name;
      EXPECT_FALSE(control.DocumentServer().Text().empty()) << c.name;
    } else {
      // The user's cancel is no error; the file does not become the one a Save writes.
      EXPECT_NO_THROW(control.DocumentServer().LoadDocument(file)) << c.name;
      EXPECT_EQ(control.DocumentServer().Text(), u"Kept") << c.name;
      EXPECT_EQ(control.Options()->DocumentSaveOptions()->CurrentFileName(), u"") << c.name;
    }
    EXPECT_EQ(asked, 1) << c.name;
    EXPECT_EQ(dialogs, c.dialogs) << c.name;
  }
}

// The dialogs a test answers: the file and the entry of each; the settings they were shown with.
class ScriptedFileDialogs final : public IFileDialogs {
 public:
  std::optional<FileDialogChoice> ShowOpenFileDialog(
      const OpenFileDialogSettings& settings) override {
    open_filter = settings.filter;
    return answer;
  }
  std::optional<FileDialogChoice> ShowSaveFileDialog(
      const SaveFileDialogSettings& settings) override {
    save_filter = settings.filter;
    return answer;
  }
  bool ConfirmWarning(const std::u16string&) override { return true; }
  std::optional<FileDialogChoice> answer;
  std::u16string open_filter;
  std::u16string save_filter;
};

// Save As and Open list the formats the program reads and writes and take the format of the
// file's extension, not the document's current one.
TEST(RichEditControlDialogsTest, SaveAsAndOpenTakeTheFormatOfTheChosenFile) {
  InitializeDocumentEngine();
  const std::unique_ptr<RichEditControl> owned_control = RichEditControl::Create();
  RichEditControl& control = *owned_control;
  ServiceManager& services = *control.GetInnerControl()->Services();
  ASSERT_NE(dynamic_cast<QtFileDialogs*>(services.GetService<IFileDialogs>().get()), nullptr);
  auto dialogs = std::make_shared<ScriptedFileDialogs>();
  services.RemoveService<IFileDialogs>();
  services.AddService<IFileDialogs>(dialogs);
  control.DocumentServer().SetText(u"Kept in HTML");
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("qw_dialogs_" + std::to_string(::getpid()) + ".html");
  dialogs->answer = FileDialogChoice{.file_name = file.u16string(), .filter_index = 1};
  control.Options()->DocumentSaveOptions()->SetCurrentFormat(RichEditDocumentFormat::Rtf);
  ASSERT_TRUE(control.GetInnerControl()->SaveDocumentAs());
  EXPECT_NE(dialogs->save_filter.find(u"*.html"), std::u16string::npos);
  std::ifstream in(file);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(written.find("<html"), std::string::npos);
  EXPECT_EQ(control.Options()->DocumentSaveOptions()->CurrentFormat(),
            RichEditDocumentFormat::Html);

  control.DocumentServer().SetText(u"other");
  control.GetInnerControl()->LoadDocument();
  EXPECT_NE(dialogs->open_filter.find(u"*.docx"), std::u16string::npos);
  EXPECT_EQ(control.DocumentServer().Text().substr(0, 12), u"Kept in HTML");
  dialogs->answer.reset();
  EXPECT_FALSE(control.GetInnerControl()->SaveDocumentAs());
  std::filesystem::remove(file);
}

TEST(QtFileDialogsTest, TheEntriesTakeQtsForm) {
  EXPECT_EQ(QtFileDialogs::NameFilters(u"Rich Text Format (*.rtf)|*.rtf|"
                                       u"HyperText Markup Language Format (*.htm; *.html)|"
                                       u"*.htm; *.html|All Files|*.*"),
            QStringList({"Rich Text Format (*.rtf)",
                         "HyperText Markup Language Format (*.htm *.html)", "All Files (*.*)"}));
  EXPECT_TRUE(QtFileDialogs::NameFilters(u"").isEmpty());
}

}  // namespace
}  // namespace qw
