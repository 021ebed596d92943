// The main window's editing control over a corpus document: what the window's actions and
// helpers ask of it reaches the document, each step undoable.
#include "app/rich_edit_control_host.h"

#include <gtest/gtest.h>
#include <memory>

#include <unistd.h>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <cstdio>
#include <filesystem>

#include "app/editing_control_factory.h"
#include "app/new_document_defaults.h"
#include "base/utf.h"
#include "commands/core/command.h"
#include "control/window/rich_edit_control.h"
#include "formats/core/file_dialogs.h"
#include "formats/startup/document_engine_startup.h"
#include "model/core/service_manager.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/formatting/section_properties.h"
#include "model/story/selection.h"

namespace qw {
namespace {

const std::filesystem::path kTables =
    std::filesystem::path(QW_CORPUS_DIR) / "docx" / "pandoc-golden-tables.docx";

class RichEditControlHostTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeDocumentEngine(); }
  void SetUp() override {
    host_.LoadDocument(Utf8ToUtf16(kTables.string()), RichEditDocumentFormat::Undefined);
    // On screen, as the window shows it, so that the view lays the document out.
    host_.Widget()->resize(900, 700);
    host_.Widget()->show();
    Pump();
  }
  static void Pump() {
    for (int i = 0; i < 20; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  DocumentModel& Model() { return *host_.Control().DocumentServer().GetDocumentModelOrNull(); }
  void Select(int32_t start, int32_t end) {
    Model().Selections().Full()->SetStart(start);
    Model().Selections().Full()->SetEnd(end);
  }

  RichEditControlHost host_;
};

TEST_F(RichEditControlHostTest, TheDocumentAndTheSelectionAsTheWindowAsksThem) {
  EXPECT_NE(host_.Widget(), nullptr);
  EXPECT_NE(host_.CurrentFileName().find(u"pandoc-golden-tables.docx"), std::u16string::npos);
  EXPECT_FALSE(host_.DocumentModelModified());
  EXPECT_EQ(host_.SectionCount(), 1);
  Select(0, 0);
  EXPECT_FALSE(host_.IsSelectionInTable());
  EXPECT_FALSE(host_.IsSelectionInHeaderOrFooter());
  Select(42, 42);  // "Name", the first cell
  EXPECT_TRUE(host_.IsSelectionInTable());
  Select(0, 7);
  EXPECT_EQ(host_.SelectionLength(), 7);
  EXPECT_NE(host_.CreateCommand("ToggleFontBoldCommand"), nullptr);
  EXPECT_EQ(host_.CreateCommand("NoSuchCommand"), nullptr);
}

TEST_F(RichEditControlHostTest, TypingAndFormattingReachTheSelection) {
  Select(0, 0);
  host_.InsertTextAtCaret(u"Hello ");
  Pump();
  EXPECT_EQ(host_.Control().DocumentServer().Text().substr(0, 6), u"Hello ");
  EXPECT_TRUE(host_.DocumentModelModified());

  Select(0, 5);
  PainterCharacterProperties bold = host_.SelectionCharacterProperties();
  ASSERT_TRUE(bold.bold.has_value());
  bold.bold = !*bold.bold;
  host_.ApplyCharacterProperties(bold);
  EXPECT_EQ(host_.SelectionCharacterProperties().bold, bold.bold);
  host_.ClearSelectionFormatting();
  EXPECT_EQ(host_.SelectionCharacterProperties().bold, false);
}

bool Enabled(Command& command) {
  const std::unique_ptr<ICommandUIState> state = command.CreateDefaultCommandUIState();
  command.UpdateUIState(*state);
  return state->Enabled();
}

// The program's control cuts to and pastes from the desktop's clipboard, also after another
// document opened; Paste follows what the clipboard holds, another program's text too.
TEST_F(RichEditControlHostTest, TheProgramsControlCutsAndPastesThroughTheDesktopsClipboard) {
  const std::unique_ptr<EditingControlHost> made = CreateEditingControlHost();
  auto& host = static_cast<RichEditControlHost&>(*made);
  host.LoadDocument(Utf8ToUtf16(kTables.string()), RichEditDocumentFormat::Undefined);
  DocumentModel& model = *host.Control().DocumentServer().GetDocumentModelOrNull();
  const auto select = [&model](int32_t start, int32_t end) {
    model.Selections().Full()->SetStart(start);
    model.Selections().Full()->SetEnd(end);
  };
  select(0, 0);
  host.InsertTextAtCaret(u"Bold ");
  select(0, 4);
  PainterCharacterProperties bold = host.SelectionCharacterProperties();
  bold.bold = true;
  host.ApplyCharacterProperties(bold);
  const std::u16string before = host.Control().DocumentServer().Text();

  QGuiApplication::clipboard()->clear();
  const std::unique_ptr<Command> paste = host.CreateCommand("PasteSelectionCommand");
  EXPECT_FALSE(Enabled(*paste));
  const std::unique_ptr<Command> cut = host.CreateCommand("CutSelectionCommand");
  ASSERT_TRUE(Enabled(*cut));
  cut->Execute();
  EXPECT_EQ(host.Control().DocumentServer().Text(), before.substr(4));
  const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(offered, nullptr);
  EXPECT_EQ(offered->text(), QStringLiteral("Bold"));
  EXPECT_TRUE(offered->hasFormat(QStringLiteral("text/rtf")));

  ASSERT_TRUE(Enabled(*paste));
  paste->Execute();
  EXPECT_EQ(host.Control().DocumentServer().Text(), before);
  select(0, 4);
  EXPECT_EQ(host.SelectionCharacterProperties().bold, true);

  QGuiApplication::clipboard()->setText(QStringLiteral("theirs"));
  select(0, 4);
  ASSERT_TRUE(Enabled(*paste));
  paste->Execute();
  EXPECT_EQ(host.Control().DocumentServer().Text(), u"theirs" + before.substr(4));
}

TEST_F(RichEditControlHostTest, TypingPicturesAndDeletionUndoOneStepEach) {
  const std::u16string before = host_.Control().DocumentServer().Text();
  Select(0, 0);
  host_.InsertTextAtCaret(u"Hello ");
  Pump();
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  Select(0, 0);
  host_.InsertImageAtCaret(image);
  Select(0, 5);
  host_.DeleteSelection();

  // Back, one step at a time: delete, picture, typing.
  for (int i = 0; i < 3; ++i) {
    Pump();
    host_.Control().DocumentServer().Undo();
  }
  EXPECT_EQ(host_.Control().DocumentServer().Text(), before);
}

// The undo of a character-formatting change splits runs again: the caret is scrolled to once the
// layout follows, not on the rows before the change.
TEST_F(RichEditControlHostTest, UndoOfAFormattingChangePlacesTheCaretOnTheNewLayout) {
  Select(0, 5);
  PainterCharacterProperties bold = host_.SelectionCharacterProperties();
  bold.bold = !bold.bold.value_or(false);
  host_.ApplyCharacterProperties(bold);
  Pump();
  EXPECT_NO_THROW(host_.Control().DocumentServer().Undo());
}

TEST_F(RichEditControlHostTest, NewDocumentPageSetupReachesTheFirstSection) {
  // As the new-document defaults do it: inside one update of the document.
  host_.BeginUpdate();
  host_.SetMeasurementUnit(RichEditDocumentUnit::Centimeter);
  host_.SetPaperKind(RichEditPaperKind::A4);
  host_.SetMargins(2.5, 2.5, 2.5, 2.5);
  const Section& section = *Model().Sections().GetItem(0);
  EXPECT_EQ(section.Page().PaperKind(), RichEditPaperKind::A4);
  // 2.5 cm is 70.87 points.
  EXPECT_NEAR(host_.ModelUnitsToPoints(section.Margins().Left()), 70.87, 0.1);
  EXPECT_FALSE(host_.ParagraphStyleExists(u"Quote of the day"));
  host_.AddParagraphStyle(u"Quote of the day");
  host_.SetParagraphStyle(u"Quote of the day", u"Liberation Serif", 12, true);
  host_.EndUpdate();
  EXPECT_TRUE(host_.ParagraphStyleExists(u"Quote of the day"));
}

// The defaults are how a new document starts: nothing to undo, and an undo cannot take the
// page margins back.
TEST_F(RichEditControlHostTest, ANewDocumentsDefaultsLeaveNothingToUndo) {
  host_.Control().DocumentServer().CreateNewDocument();
  NastavitVychoziRozlozeniNovehoDokumentu(host_, "CZ");
  const int32_t left = Model().Sections().GetItem(0)->Margins().Left();
  EXPECT_FALSE(host_.Control().DocumentServer().CanUndo());
  host_.Control().DocumentServer().Undo();
  EXPECT_EQ(Model().Sections().GetItem(0)->Margins().Left(), left);
  EXPECT_FALSE(host_.DocumentModelModified());
}

class AnsweringSaveDialog final : public IFileDialogs {
 public:
  std::optional<FileDialogChoice> ShowOpenFileDialog(const OpenFileDialogSettings&) override {
    return std::nullopt;
  }
  std::optional<FileDialogChoice> ShowSaveFileDialog(
      const SaveFileDialogSettings& settings) override {
    shown = settings;
    return std::nullopt;
  }
  bool ConfirmWarning(const std::u16string&) override { return true; }
  SaveFileDialogSettings shown;
};

// A new document of the window is a Word document until it is saved otherwise: Save As offers
// DOCX first; an RTF document keeps offering RTF.
TEST_F(RichEditControlHostTest, SaveAsOffersDocxForANewDocument) {
  ServiceManager& services = *host_.Control().GetInnerControl()->Services();
  auto dialogs = std::make_shared<AnsweringSaveDialog>();
  services.RemoveService<IFileDialogs>();
  services.AddService<IFileDialogs>(dialogs);
  const auto offered = [&] {
    EXPECT_FALSE(host_.Control().GetInnerControl()->SaveDocumentAs());
    const std::u16string& filter = dialogs->shown.filter;
    // The entries are "caption|patterns|" pairs; the offered one is filter_index, from 1.
    size_t start = 0;
    for (int32_t entry = 1; entry < dialogs->shown.filter_index; ++entry) {
      start = filter.find(u'|', filter.find(u'|', start) + 1) + 1;
    }
    return filter.substr(start, filter.find(u'|', start) - start);
  };
  host_.Control().DocumentServer().CreateNewDocument();
  EXPECT_NE(offered().find(u"*.docx"), std::u16string::npos);
  const std::filesystem::path rtf =
      std::filesystem::path(QW_CORPUS_DIR) / "rtf" / "pandoc-unicode.rtf";
  host_.LoadDocument(Utf8ToUtf16(rtf.string()), RichEditDocumentFormat::Undefined);
  EXPECT_NE(offered().find(u"*.rtf"), std::u16string::npos);
}

// The PDF's title names the document, or the PDF itself for a new one.
TEST_F(RichEditControlHostTest, TheExportedPdfIsTitledAfterTheDocument) {
  const auto title = [](const std::filesystem::path& pdf) {
    const std::string command = "pdfinfo '" + pdf.string() + "' 2>/dev/null";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
      char buffer[512];
      while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
      ::pclose(pipe);
    }
    const size_t at = output.find("Title:");
    if (at == std::string::npos) return std::string();
    const size_t start = output.find_first_not_of(' ', at + 6);
    return output.substr(start, output.find('\n', start) - start);
  };
  const std::filesystem::path pdf =
      std::filesystem::temp_directory_path() / ("qw_titled_" + std::to_string(::getpid()) + ".pdf");
  host_.ExportToPdf(pdf);
  EXPECT_EQ(title(pdf), "pandoc-golden-tables");
  host_.Control().DocumentServer().CreateNewDocument();
  host_.ExportToPdf(pdf);
  EXPECT_EQ(title(pdf), "qw_titled_" + std::to_string(::getpid()));
  std::filesystem::remove(pdf);
}

TEST_F(RichEditControlHostTest, AnotherDocumentOpensInTheShowingControl) {
  // Headers and footers of the second document are laid out in the view of the first.
  for (const char* name :
       {"docx/poi-headerFooter.docx", "rtf/pandoc-unicode.rtf", "docx/pandoc-golden-tables.docx"}) {
    const std::filesystem::path file = std::filesystem::path(QW_CORPUS_DIR) / name;
    ASSERT_NO_THROW(
        host_.LoadDocument(Utf8ToUtf16(file.string()), RichEditDocumentFormat::Undefined))
        << name;
    Pump();
    const std::unique_ptr<RichEditControl> owned_fresh = RichEditControl::Create();
    RichEditControl& fresh = *owned_fresh;
    fresh.DocumentServer().LoadDocument(Utf8ToUtf16(file.string()),
                                        RichEditDocumentFormat::Undefined);
    EXPECT_EQ(host_.Control().DocumentServer().Text(), fresh.DocumentServer().Text()) << name;
  }
}

}  // namespace
}  // namespace qw
