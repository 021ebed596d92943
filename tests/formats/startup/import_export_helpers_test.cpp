/*
 * Tests how a file's format is chosen, and what loading and saving do to the document, its
 * remembered file and the files on disk. Scripted dialogs stand in for the user: a test sets the
 * choice and the answer, calls a helper, then checks both the result and the settings the dialogs
 * were shown. The first fixture works on the import and export helpers and on streams; the second
 * derives from it and runs the load and save functions on real files in a temporary folder.
 * Formats are registered before a model gets its services, because the helpers find importers and
 * exporters through the model's service registry.
 */
#include "formats/core/import_export_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "base/code_page.h"
#include "base/stream.h"
#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/core/document_file_dialogs.h"
#include "formats/core/plain_text_format.h"
#include "formats/docx/export/open_xml_export_format.h"
#include "formats/docx/import/open_xml_format.h"
#include "formats/rtf/export/rtf_export_format.h"
#include "formats/rtf/import/rtf_format.h"
#include "model/core/display_options.h"
#include "model/core/document_capabilities_options.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/document/document_service_registry.h"
#include "model/document/piece_table.h"

namespace qw {
namespace {

// Answers the dialogs as told and keeps what they were shown.
class ScriptedDialogs : public IFileDialogs {
 public:
  // The settings are copied before the choice is returned, so a test can inspect them even when
  // the dialog was cancelled. An empty choice is the cancel.
  std::optional<FileDialogChoice> ShowOpenFileDialog(
      const OpenFileDialogSettings& settings) override {
    opened = settings;
    return choice;
  }
  std::optional<FileDialogChoice> ShowSaveFileDialog(
      const SaveFileDialogSettings& settings) override {
    saved = settings;
    return choice;
  }
  // Questions are appended, not replaced, so their number tells how often the user was asked.
  bool ConfirmWarning(const std::u16string& text) override {
    questions.push_back(text);
    return answer;
  }

  // One choice serves both the open and the save dialog and stays until it is changed; a test that
  // wants a cancel must reset it.
  std::optional<FileDialogChoice> choice;
  // Refusal is the default, so a test that needs a warning accepted has to say so.
  bool answer = false;
  // Empty until a dialog is shown. Resetting these records lets a later check prove that no dialog
  // appeared.
  std::optional<OpenFileDialogSettings> opened;
  std::optional<SaveFileDialogSettings> saved;
  std::vector<std::u16string> questions;
};

// Formats are registered once for the suite, while the model, helpers and dialogs are members and
// so are new for each test.
class ImportExportHelpersTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Pinned so that text conversion in these tests does not depend on the machine's own code
    // page.
    SetSystemAnsiCodePageOverride(1252);
    RegisterPlainTextFileFormats();
    RegisterRtfImportFileFormat();
    RegisterRtfExportFormat();
    RegisterOpenXmlImportFormat();
    RegisterOpenXmlExportFormat();
  }
  // The other suites of this program expect only the formats they register.
  static void TearDownTestSuite() {
    UnregisterOpenXmlExportFormat();
    UnregisterOpenXmlImportFormat();
    UnregisterRtfExportFormat();
    UnregisterRtfImportFileFormat();
  }
  // Importers() and Exporters() dereference what the registry returns, so the services must be in
  // place before a test body runs.
  void SetUp() override { AddDocumentFormatServices(*model_); }

  const IDocumentImportManagerService& Importers() {
    return *model_->ServiceRegistry().GetImportManagerService();
  }
  const IExportManagerService& Exporters() {
    return *model_->ServiceRegistry().GetExportManagerService();
  }

  // Must stay above the two helpers: members are initialised in declaration order, and both
  // helpers are bound to this model. Assigning another model here does not rebind them.
  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
  DocumentImportHelper importing_{*model_};
  DocumentExportHelper exporting_{*model_};
  ScriptedDialogs dialogs_;
};

TEST(FileDialogFilterTest, EntriesListTheirExtensionsAndAFilterWithoutOneListsAllFiles) {
  const FileDialogFilter html(u"HyperText Markup Language Format", {u"htm", u"html"});
  EXPECT_EQ(html.ToString(), u"HyperText Markup Language Format (*.htm; *.html)|*.htm; *.html");
  // Without extensions the description is dropped as well: "Nothing" does not appear in the
  // result.
  EXPECT_EQ(FileDialogFilter(u"Nothing", {}).ToString(), u"All Files (*.*)|*.*");
  // An empty list gives an empty string, not an "All Files" entry; a caller that wants one adds
  // it, as the next check does.
  EXPECT_EQ(CreateFilterString({}), u"");
  EXPECT_EQ(CreateFilterString({html, FileDialogFilter::AllFiles()}),
            u"HyperText Markup Language Format (*.htm; *.html)|*.htm; *.html|All Files (*.*)|*.*");
}

// The last argument asks for the plain text fallback. The name "notes" has no extension, so it
// yields plain text with true and null with false.
TEST_F(ImportExportHelpersTest, ImportersAreFoundByTheLoweredExtensionThenByPositionOrFallback) {
  EXPECT_EQ(importing_.AutodetectImporter(u"Report.RTF", Importers(), false)->Format(),
            RichEditDocumentFormat::Rtf);
  EXPECT_EQ(importing_.AutodetectImporter(u"notes", Importers(), true)->Format(),
            RichEditDocumentFormat::PlainText);
  EXPECT_EQ(importing_.AutodetectImporter(u"notes", Importers(), false), nullptr);
  const auto importers = Importers().GetImporters();
  ASSERT_GE(importers.size(), 2u);
  // The position counts from 0 in the importer list, so 1 is the second importer. The dialog's own
  // index counts from 1 and has two more entries in front.
  EXPECT_EQ(importing_.ChooseImporter(u"x.dat", 1, importers, false), importers[1]);
}

TEST_F(ImportExportHelpersTest, TheOpenDialogOffersAllFilesThenEverySupportedExtension) {
  dialogs_.choice = FileDialogChoice{u"/tmp/letter.docx", 2};
  const auto source = importing_.InvokeImportDialog(dialogs_, &Importers());
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->importer->Format(), RichEditDocumentFormat::OpenXml);
  ASSERT_TRUE(dialogs_.opened);
  // The dialog opens on entry 2, the one that joins the supported extensions, not on the plain *.*
  // entry before it.
  EXPECT_EQ(dialogs_.opened->filter_index, 2);
  // The second entry starts without extensions and the loop below fills it in importer order. Both
  // the order of the entries and that of the extensions matter, since whole strings are compared.
  std::vector<FileDialogFilter> expected{FileDialogFilter::AllFiles(), {u"All Files", {}}};
  for (const auto& importer : Importers().GetImporters()) {
    expected.push_back(importer->Filter());
    for (const auto& extension : importer->Filter().Extensions())
      expected[1].Extensions().push_back(extension);
  }
  EXPECT_EQ(dialogs_.opened->filter, CreateFilterString(expected));

  // Entry 3 is the first importer's; the two "All Files" entries choose by extension and then
  // fall back to plain text.
  const auto importers = Importers().GetImporters();
  // Index 3 less the two leading entries and the base of 1 gives importers[0]. The entry decides
  // here although the name ends in .dat.
  dialogs_.choice = FileDialogChoice{u"/tmp/notes.dat", 3};
  EXPECT_EQ(importing_.InvokeImportDialog(dialogs_, &Importers())->importer, importers[0]);
  for (const int32_t all_files : {1, 2}) {
    dialogs_.choice = FileDialogChoice{u"/tmp/notes.dat", all_files};
    EXPECT_EQ(importing_.InvokeImportDialog(dialogs_, &Importers())->importer->Format(),
              RichEditDocumentFormat::PlainText);
  }

  // A cancel is a normal outcome and returns null, while a missing import manager is a caller's
  // error and throws.
  dialogs_.choice.reset();
  EXPECT_EQ(importing_.InvokeImportDialog(dialogs_, &Importers()), nullptr);
  EXPECT_THROW(importing_.InvokeImportDialog(dialogs_, nullptr), Exception);
}

TEST_F(ImportExportHelpersTest, TheSaveDialogOfANewDocumentProposesTheDefaultFormatAndName) {
  // The path is taken apart for the dialog: the folder becomes initial_directory and the stem
  // becomes file_name, without ".rtf".
  model_->Options().DocumentSaveOptions().SetDefaultFileName(u"/home/user/Document1.rtf");
  dialogs_.choice = FileDialogChoice{u"/tmp/out", 1};
  const auto exporters = Exporters().GetExporters();
  const auto target = exporting_.InvokeExportDialog(dialogs_, &Exporters());
  ASSERT_TRUE(dialogs_.saved);
  // The helper's index counts from 0 and the dialog's from 1, hence the + 1 below.
  const int32_t rtf = exporting_.GetDefaultFilterIndex(exporters);
  EXPECT_EQ(exporters[static_cast<size_t>(rtf)]->Format(), RichEditDocumentFormat::Rtf);
  EXPECT_EQ(dialogs_.saved->filter_index, rtf + 1);
  EXPECT_EQ(dialogs_.saved->default_extension, u"rtf");
  EXPECT_EQ(dialogs_.saved->file_name, u"Document1");
  EXPECT_EQ(dialogs_.saved->initial_directory, u"/home/user");
  // No extension: the entry chosen decides.
  ASSERT_NE(target, nullptr);
  // The save dialog has no "All Files" entries in front, so index 1 maps straight to exporters[0],
  // where the open dialog needs index 3 for its first importer.
  EXPECT_EQ(target->exporter, exporters[0]);
  // The extension is matched without regard to case.
  EXPECT_EQ(exporting_.ChooseExporter(u"a.DOCX", 0, exporters)->Format(),
            RichEditDocumentFormat::OpenXml);
}

TEST_F(ImportExportHelpersTest, SavingAPasswordProtectedDocumentWhereTheFormatCannotKeepItAsks) {
  model_->EncryptionProperties().SetPassword(u"secret");
  MemoryStream rtf;
  EXPECT_FALSE(
      exporting_.Export(rtf, RichEditDocumentFormat::Rtf, u"a.rtf", &Exporters(), &dialogs_));
  // The question comes before any writing: after a refusal the stream is still empty, and Export
  // reports it by returning false, not by throwing.
  EXPECT_EQ(rtf.Size(), 0);
  ASSERT_EQ(dialogs_.questions.size(), 1u);
  // Only the first 39 characters are compared, so the rest of the message may change without
  // breaking the test.
  EXPECT_EQ(dialogs_.questions[0].substr(0, 39), u"This document is password protected. Sa");

  dialogs_.answer = true;
  EXPECT_TRUE(
      exporting_.Export(rtf, RichEditDocumentFormat::Rtf, u"a.rtf", &Exporters(), &dialogs_));
  EXPECT_GT(rtf.Size(), 0);
  MemoryStream docx;
  EXPECT_TRUE(
      exporting_.Export(docx, RichEditDocumentFormat::OpenXml, u"a.docx", &Exporters(), &dialogs_));
  // The two RTF exports asked once each, so an earlier answer is not remembered. The OpenXml
  // export added no question, because that format can keep the password.
  EXPECT_EQ(dialogs_.questions.size(), 2u);
  // A format without a writer is refused. (Not DOC: whether its writer is registered depends on
  // the tests run before in the same program.)
  EXPECT_THROW(exporting_.Export(docx, RichEditDocumentFormat::Undefined, u"a", &Exporters()),
               Exception);
}

// A document whose capabilities disable (or hide) fields saves each field as its result text, in
// every format; one that allows them keeps the field.
TEST_F(ImportExportHelpersTest, FieldsAreSavedAsTheirResultsWhereTheDocumentAllowsNone) {
  struct Case {
    DocumentCapability fields;
    RichEditDocumentFormat format;
    bool kept;
  };
  const Case cases[] = {
      {DocumentCapability::Default, RichEditDocumentFormat::Rtf, true},
      {DocumentCapability::Enabled, RichEditDocumentFormat::OpenXml, true},
      {DocumentCapability::Disabled, RichEditDocumentFormat::Rtf, false},
      {DocumentCapability::Disabled, RichEditDocumentFormat::OpenXml, false},
      {DocumentCapability::Hidden, RichEditDocumentFormat::Rtf, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fields));
    // The fixture's helpers still refer to the model replaced here, so they must not be used from
    // this point; the export goes through a local helper bound to the new model.
    model_ = DocumentModel::Create();
    AddDocumentFormatServices(*model_);
    DocumentExportHelper exporting(*model_);
    PieceTable& story = *model_->MainPieceTable();
    story.InsertText(0, u"abCODErescd");
    // Positions in "abCODErescd": the code runs from 2 up to 6 ("CODE") and the 3 characters after
    // it ("res") are the result. "ab" and "cd" stay outside the field.
    story.CreateFieldWithResult(2, 6, 3);
    // The option is set only once the field exists, so the document does hold a field when the
    // capability changes. The cast is unchecked and relies on the model's capabilities object
    // being of the derived type, which has Set.
    static_cast<DocumentCapabilitiesOptions&>(model_->DocumentCapabilities())
        .Set(DocumentCapabilityOption::Fields, c.fields);
    MemoryStream saved;
    ASSERT_TRUE(exporting.Export(saved, c.format, u"a", &Exporters()));
    // These checks look at the source model, not at the saved bytes: where fields are not allowed,
    // the open document loses its field too and "ab", "res" and "cd" join up.
    EXPECT_EQ(story.Fields().Count(), c.kept ? 1 : 0);
    EXPECT_EQ(story.GetPlainText(0, story.DocumentEndLogPosition()),
              c.kept ? u"ab\u0013CODE\u0015rescd" : u"abrescd");
    // What was saved reads back with the field, or with its result alone.
    auto reread = DocumentModel::Create();
    AddDocumentFormatServices(*reread);
    MemoryStream source(saved.TakeData());
    LoadDocument(*reread, source, c.format, u"a");
    // This model keeps its default capabilities, under which fields are kept on reading, so a
    // count of 0 means the saved file held none.
    EXPECT_EQ(reread->MainPieceTable()->Fields().Count(), c.kept ? 1 : 0);
  }
}

// The same rule holds on opening: a document that allows no fields keeps each field's result.
TEST_F(ImportExportHelpersTest, FieldsAreReadAsTheirResultsWhereTheDocumentAllowsNone) {
  const std::string rtf = "{\\rtf1\\ansi ab{\\field{\\*\\fldinst CODE}{\\fldrslt res}}cd\\par}";
  for (const DocumentCapability fields :
       {DocumentCapability::Default, DocumentCapability::Disabled, DocumentCapability::Hidden}) {
    SCOPED_TRACE(static_cast<int>(fields));
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    static_cast<DocumentCapabilitiesOptions&>(model->DocumentCapabilities())
        .Set(DocumentCapabilityOption::Fields, fields);
    MemoryStream source(std::vector<uint8_t>(rtf.begin(), rtf.end()));
    LoadDocument(*model, source, RichEditDocumentFormat::Rtf, u"a");
    const PieceTable& story = *model->MainPieceTable();
    const bool kept = fields == DocumentCapability::Default;
    EXPECT_EQ(story.Fields().Count(), kept ? 1 : 0);
    EXPECT_EQ(story.GetPlainText(0, story.DocumentEndLogPosition()),
              kept ? u"ab\u0013CODE\u0015rescd" : u"abrescd");
    // Replacing fields by their results belongs to the load, so it must not leave a step the user
    // could undo.
    EXPECT_FALSE(model->History().CanUndo());
  }
}

// Inherits the suite's set-up and tear-down too, so the formats are registered again for these
// tests after the first suite has removed them.
class DocumentFileDialogsTest : public ImportExportHelpersTest {
 protected:
  void SetUp() override {
    // Overriding SetUp hides the base version; without this call the model would have no format
    // services.
    ImportExportHelpersTest::SetUp();
    // The test's name is part of the folder's name, which keeps the files of different tests
    // apart.
    folder_ =
        std::filesystem::temp_directory_path() /
        ("qw_file_dialogs_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // Without content nothing is written and only the path is returned, which suits a save target
  // that must not exist yet. The temporary stream is closed at the end of its statement, so the
  // file is complete on return.
  std::u16string File(const char* name, const std::string& content = {}) {
    const std::filesystem::path path = folder_ / name;
    if (!content.empty()) std::ofstream(path, std::ios::binary) << content;
    return Utf8ToUtf16(path.string());
  }
  std::u16string Text() {
    const PieceTable& main = *model_->MainPieceTable();
    return main.GetPlainText(0, main.DocumentEndLogPosition());
  }

  std::filesystem::path folder_;
};

TEST_F(DocumentFileDialogsTest, ALoadRemembersTheFileAndAFailedOnePutsThePreviousOneBack) {
  const std::u16string letter = File("letter.rtf", "{\\rtf1\\ansi Dear friend}");
  // Entry 1 is "All Files", so the .rtf extension picks the reader.
  dialogs_.choice = FileDialogChoice{letter, 1};
  LoadDocumentFromDialog(*model_, dialogs_);
  EXPECT_EQ(Text(), u"Dear friend");
  EXPECT_EQ(model_->Options().DocumentSaveOptions().CurrentFileName(), letter);
  EXPECT_EQ(model_->Options().DocumentSaveOptions().CurrentFormat(), RichEditDocumentFormat::Rtf);

  // The .docx extension picks the OpenXml reader, which throws on this content. Name and format
  // must then both be those of letter.rtf, or a later save would write to the broken file.
  dialogs_.choice = FileDialogChoice{File("broken.docx", "PK not a package"), 1};
  EXPECT_THROW(LoadDocumentFromDialog(*model_, dialogs_), Exception);
  EXPECT_EQ(model_->Options().DocumentSaveOptions().CurrentFileName(), letter);
  EXPECT_EQ(model_->Options().DocumentSaveOptions().CurrentFormat(), RichEditDocumentFormat::Rtf);

  // A cancelled dialog neither throws nor clears the remembered file.
  dialogs_.choice.reset();
  LoadDocumentFromDialog(*model_, dialogs_);
  EXPECT_EQ(model_->Options().DocumentSaveOptions().CurrentFileName(), letter);
}

TEST_F(DocumentFileDialogsTest, AFileTooLargeToReadIsRefusedBeforeTheDocumentChanges) {
  model_->MainPieceTable()->InsertText(0, u"kept");
  // One byte is written because resize_file needs an existing file; the next line extends it to
  // one byte above the limit.
  const std::u16string huge = File("huge.rtf", "{");
  std::filesystem::resize_file(folder_ / "huge.rtf", kMaxImportFileSize + 1);  // sparse
  dialogs_.choice = FileDialogChoice{huge, 1};
  try {
    LoadDocumentFromDialog(*model_, dialogs_);
    FAIL() << "a file above the limit was read";
  } catch (const RichEditException& e) {
    EXPECT_NE(std::string(e.what()).find("larger than 2 GB"), std::string::npos) << e.what();
  }
  // The size is checked before the old content is cleared, so the text survives and no file name
  // is remembered.
  EXPECT_EQ(Text(), u"kept");
  EXPECT_EQ(model_->Options().DocumentSaveOptions().CurrentFileName(), u"");
}

TEST_F(DocumentFileDialogsTest, SavingGoesToTheCurrentFileOrAsksForOne) {
  model_->MainPieceTable()->InsertText(0, u"Saved text");
  // The model has no current file yet, so the save must show the dialog; the cancel then makes it
  // return false.
  dialogs_.choice.reset();
  EXPECT_FALSE(SaveDocumentToCurrentFile(*model_, dialogs_));
  ASSERT_TRUE(dialogs_.saved);

  const std::u16string target = File("saved.docx");
  dialogs_.choice = FileDialogChoice{target, 1};
  EXPECT_TRUE(SaveDocumentToCurrentFile(*model_, dialogs_));
  // The .docx extension settled the format, and it is remembered along with the name for the next
  // save.
  EXPECT_EQ(model_->Options().DocumentSaveOptions().CurrentFormat(),
            RichEditDocumentFormat::OpenXml);
  EXPECT_TRUE(std::filesystem::exists(folder_ / "saved.docx"));

  // Clearing the record makes a later dialog visible, and with no choice set such a dialog would
  // also cancel the save.
  dialogs_.saved.reset();
  dialogs_.choice.reset();
  model_->MainPieceTable()->InsertText(0, u"More. ");
  EXPECT_TRUE(SaveDocumentToCurrentFile(*model_, dialogs_));
  EXPECT_FALSE(dialogs_.saved);  // no dialog for a known file
  auto reread = DocumentModel::Create();
  AddDocumentFormatServices(*reread);
  // Undefined leaves the format to be found from the file. "More. " was inserted at position 0, so
  // it comes first.
  LoadDocument(*reread, folder_ / "saved.docx", RichEditDocumentFormat::Undefined);
  const PieceTable& main = *reread->MainPieceTable();
  EXPECT_EQ(main.GetPlainText(0, main.DocumentEndLogPosition()), u"More. Saved text");
}

TEST_F(DocumentFileDialogsTest, RefusingToLoseThePasswordLeavesTheOldFileAlone) {
  const std::u16string target = File("kept.rtf", "{\\rtf1 old}");
  model_->EncryptionProperties().SetPassword(u"secret");
  model_->MainPieceTable()->InsertText(0, u"new");
  dialogs_.choice = FileDialogChoice{target, 1};
  // The dialogs refuse by default. The question must come before the target is opened for writing,
  // since opening it would already destroy the old content.
  EXPECT_FALSE(SaveDocumentFromDialog(*model_, dialogs_));
  std::ifstream in(folder_ / "kept.rtf");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\\rtf1 old}");
  // A refused save does not make the chosen file the current one.
  EXPECT_EQ(model_->Options().DocumentSaveOptions().CurrentFileName(), u"");
}

}  // namespace
}  // namespace qw
