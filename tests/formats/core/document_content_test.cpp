/*
 * Loads plain text into a document model, saves it again and compares paragraphs and bytes, so
 * that encoding, byte-order mark and line breaks are seen to survive. The fixture gives each test
 * a new model with the format services and a scratch folder. Bytes go in either through a memory
 * stream as PlainText or through a file whose format is passed as Undefined; Paragraphs and
 * ReadBytes then show what came of them. Further tests cover failed loads and saves, the
 * registration of the services and the export events of a copied model.
 */
#include "formats/core/document_content.h"
#include "formats/core/internal_api.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "base/code_page.h"
#include "base/culture.h"
#include "base/stream.h"
#include "base/utf.h"
#include "formats/core/document_model_importer.h"
#include "formats/core/import_export_services.h"
#include "formats/core/plain_text_format.h"
#include "model/core/chunked_string_builder.h"
#include "model/core/service_manager.h"
#include "model/document/document_events.h"
#include "model/document/document_model.h"
#include "model/document/document_service_registry.h"
#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"
#include "model/story/text_runs.h"

namespace qw {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Binary mode keeps CR and LF as they are in the file. A file that cannot be opened reads as an
// empty string.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The main story's paragraphs, without their marks.
std::vector<std::u16string> Paragraphs(const DocumentModel& model) {
  const PieceTable& main = *model.MainPieceTable();
  // One paragraph is open from the start and each paragraph mark opens the next, so the runs a,
  // mark, b, mark give {a, b, empty} before the last entry is dropped. This counts on the story
  // ending with a mark: text after it would be lost.
  std::vector<std::u16string> paragraphs(1);
  for (int32_t i = 0; i < main.Runs().Count(); ++i) {
    const TextRunBase* run = main.Run(i);
    if (dynamic_cast<const ParagraphRun*>(run))
      paragraphs.emplace_back();
    else
      paragraphs.back() += run->GetRawText(main.TextBuffer());
  }
  paragraphs.pop_back();  // after the last mark
  return paragraphs;
}

// The code page override and the plain text registration take no model, so they outlast a test
// unless TearDown undoes them.
class DocumentContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Pinned so that bytes which are neither marked nor valid UTF-8 decode alike on every machine,
    // such as E9 as é.
    SetSystemAnsiCodePageOverride(1252);
    RegisterPlainTextFileFormats();
    AddDocumentFormatServices(model_);
    // The process id keeps test processes that run at the same time out of each other's folder.
    folder_ = fs::temp_directory_path() / ("qw_content_test_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    UnregisterPlainTextFileFormats();
    SetSystemAnsiCodePageOverride(0);
    fs::remove_all(folder_);
  }
  fs::path Write(const std::string& name, const std::string& bytes) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a caller opens the path.
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
    return folder_ / name;
  }
  void LoadBytes(const std::string& bytes) {
    MemoryStream stream(bytes);
    LoadDocument(model_, stream, RichEditDocumentFormat::PlainText, u"");
  }

  // Must stay declared above model_, which is bound to it: members are initialised in the order of
  // their declaration.
  std::unique_ptr<DocumentModel> owned_model_ = DocumentModel::Create();
  DocumentModel& model_ = *owned_model_;
  fs::path folder_;
};

TEST_F(DocumentContentTest, EveryBreakEndsAParagraph) {
  struct Case {
    std::string bytes;
    std::vector<std::u16string> paragraphs;
  };
  // LF CR is one break, as CR LF is, but CR CR is two with an empty paragraph between them. A
  // final break adds no further paragraph, and empty input still gives one.
  const Case cases[] = {
      {"", {u""}},
      {"a\r\nb", {u"a", u"b"}},
      {"a\n\rb", {u"a", u"b"}},
      {"a\r\rb", {u"a", u"", u"b"}},
      {"a\nb\n", {u"a", u"b"}},
      // A file's no-break space stays one: saved unchanged, the file must come back the same.
      {"x\xC2\xA0y", {u"x\u00A0y"}},
      // So does a group separator, which no line break is (in a line long enough for one stray
      // control to leave it text).
      {"x\x1D" + std::string(64, 'y') + "\nz", {u"x\u001D" + std::u16string(64, u'y'), u"z"}},
  };
  // One model takes the cases in turn, so each load must also replace the text of the one before.
  for (const Case& c : cases) {
    LoadBytes(c.bytes);
    EXPECT_EQ(Paragraphs(model_), c.paragraphs) << c.bytes;
    EXPECT_FALSE(model_.History().CanUndo()) << "loaded content is the undo baseline";
    EXPECT_FALSE(model_.Modified());
  }
}

TEST_F(DocumentContentTest, CorpusFilesOpenAndSaveBackByteForByte) {
  size_t files = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(QW_CORPUS_DIR) / "txt")) {
    const fs::path& path = entry.path();
    const std::string file = path.filename().string();
    ++files;
    LoadDocument(model_, path, RichEditDocumentFormat::Undefined);
    const std::vector<std::u16string> loaded = Paragraphs(model_);
    EXPECT_GT(loaded.size(), 0u) << file;

    const fs::path saved = folder_ / "saved.txt";
    SaveDocument(model_, saved, RichEditDocumentFormat::PlainText);
    EXPECT_EQ(ReadBytes(saved), ReadBytes(path)) << file;
    // The saved file is read into a second model, so nothing remembered in the first can make the
    // paragraphs agree.
    const std::unique_ptr<DocumentModel> owned_again = DocumentModel::Create();
    DocumentModel& again = *owned_again;
    AddDocumentFormatServices(again);
    LoadDocument(again, saved, RichEditDocumentFormat::Undefined);
    EXPECT_EQ(Paragraphs(again), loaded) << file;
  }
  // Without a least count, a folder with few or no files would let the loop pass having checked
  // next to nothing.
  EXPECT_GE(files, 10u) << "missing fixtures in " << QW_CORPUS_DIR;
}

TEST_F(DocumentContentTest, OpenedFilesSaveBackAsTheyWere) {
  // The s suffix on the UTF-16 case keeps its zero bytes, where a plain literal would end at the
  // first. Some literals are split after a hex escape because an escape takes in every hex digit
  // that follows: \xE9 and a letter e would be read as one number.
  const std::string cases[] = {
      "",
      "\n",
      "caf\xC3\xA9",  // UTF-8 whose characters fit the system code page
      "\xEF\xBB\xBF"
      "caf\xC3\xA9\n",   // with a byte-order mark
      "one\ntwo\n\n",    // LF, an empty last line and the final break
      "one\r\ntwo\r\n",  // CR LF
      "one\rtwo\r",      // CR
      "one\ntwo",        // no final break
      "a\xC2\xA0"
      "b\tc\n",                               // a no-break space and a tab
      "a\x1D" + std::string(64, 'b') + "\n",  // a group separator
      "\xFF\xFE"
      "a\0\n\0"s,  // UTF-16 with its mark
      "na\xEFve caf\xE9 cr\xE8me br\xFBl\xE9"
      "e \x96 \x93quoted\x94\r\n",  // windows-1252
      // Each line keeps the break that ended it, and U+000B stays what it was.
      "crlf\r\nlf\nlone cr\rlf\nlf cr\n\rend",
      "one\ntwo\rthree\nfour\n",
      "a\vb\r\nc\v\r\n",
      // Pairs that straddle the reader's eight-character steps.
      "1234567\r\nabcdef\n\r8\r",
  };
  // The names have no extension that could tell the format. No options are passed to the save
  // either, so the encoding, the mark and the breaks must have been kept with the document since
  // the load.
  for (const std::string& bytes : cases) {
    LoadDocument(model_, Write("in", bytes), RichEditDocumentFormat::Undefined);
    SaveDocument(model_, folder_ / "out", RichEditDocumentFormat::PlainText);
    EXPECT_EQ(ReadBytes(folder_ / "out"), bytes);
  }
}

// U+000B is a break within a paragraph, not a paragraph's end; a file that mixed its breaks and
// was edited to have another number of lines takes its first break everywhere.
TEST_F(DocumentContentTest, VerticalTabsStayInTheParagraphAndEditedMixedBreaksTakeTheFirst) {
  LoadBytes("a\vb\r\nc\nd");
  EXPECT_EQ(Paragraphs(model_), (std::vector<std::u16string>{u"a\vb", u"c", u"d"}));
  // The empty paragraph put in at the start makes three paragraphs into four, so the two breaks
  // read from the file, CR LF and LF, no longer match the lines. The LF before d is therefore
  // saved as CR LF.
  PieceTable& main = *model_.MainPieceTable();
  (void)main.InsertParagraph(0);
  SaveDocument(model_, folder_ / "edited", RichEditDocumentFormat::PlainText);
  EXPECT_EQ(ReadBytes(folder_ / "edited"), "\r\na\vb\r\nc\r\nd");
}

TEST_F(DocumentContentTest, NewDocumentsAreSavedAsUtf8WithLineFeeds) {
  // The CR LF in this text is not remembered as a file's would be: it is saved as LF. The second
  // line begins with U+010C, which windows-1252 does not have.
  SetDocumentPlainText(model_, u"caf\u00E9\r\n\u010Capek",
                       DocumentModelChangeType::LoadNewDocument);
  SaveDocument(model_, folder_ / "new.txt", RichEditDocumentFormat::PlainText);
  EXPECT_EQ(ReadBytes(folder_ / "new.txt"),
            "caf\xC3\xA9\n\xC4\x8C"
            "apek");
}

TEST_F(DocumentContentTest, AnEmptyFileOpensAsAnEmptyDocument) {
  // The earlier text shows that loading an empty file replaces what was there.
  LoadBytes("old text");
  LoadDocument(model_, Write("empty", ""), RichEditDocumentFormat::Undefined);
  EXPECT_EQ(Paragraphs(model_), std::vector<std::u16string>{u""});
  SaveDocument(model_, folder_ / "empty.txt", RichEditDocumentFormat::PlainText);
  EXPECT_EQ(ReadBytes(folder_ / "empty.txt"), "");
}

TEST_F(DocumentContentTest, AnEncodingChosenForTheSaveOverridesTheFilesOwn) {
  LoadBytes(
      "\xEF\xBB\xBF"
      "caf\xC3\xA9\r\n");
  // Only the encoding and the mark are overridden: é shrinks from C3 A9 to E9 and the three mark
  // bytes go, while the CR LF still comes from the loaded file.
  PlainTextDocumentExporterOptions options;
  options.SetEncoding(1252);
  options.SetWriteEncodingPreamble(false);
  MemoryStream out;
  InternalAPIOf(model_).SaveDocumentPlainTextContent(out, options);
  EXPECT_EQ(std::string(out.Data().begin(), out.Data().end()), "caf\xE9\r\n");
}

TEST_F(DocumentContentTest, HiddenTextIsLeftOutUnlessAskedAndAllCapsAreWrittenInCapitals) {
  // Casing rules differ between cultures, as with the Turkish i, so the culture is fixed for the
  // capitals.
  ScopedCulture culture("en-US");
  PieceTable& main = *model_.MainPieceTable();
  main.InsertText(0, u"shown secret caps");
  // The later offset is split first. "shown " is 6 characters and "secret " 7, so the cuts are at
  // 13 and 6; cutting at 6 first would leave run 0 too short for an offset of 13.
  main.SplitTextRun(0, 0, 13);
  main.SplitTextRun(0, 0, 6);  // shown |secret |caps
  main.Run(1)->CharacterProperties().SetHidden(true);
  main.Run(2)->CharacterProperties().SetAllCaps(true);
  struct Case {
    bool export_hidden;
    std::string expected;
  };
  // The hidden run holds its own trailing space, so leaving it out still leaves one space between
  // the words.
  for (const Case& c : {Case{false, "shown CAPS"}, Case{true, "shown secret CAPS"}}) {
    PlainTextDocumentExporterOptions options;
    options.SetExportHiddenText(c.export_hidden);
    MemoryStream out;
    InternalAPIOf(model_).SaveDocumentPlainTextContent(out, options);
    EXPECT_EQ(std::string(out.Data().begin(), out.Data().end()), c.expected);
  }
}

TEST_F(DocumentContentTest, PlainTextExportTakesOptionsOfTheCallersOwnClass) {
  // A caller may bring options of its own class, or none: the writer then keeps the format's
  // defaults.
  class CallerOptions final : public DocumentExporterOptions {
   public:
    // The class states a format and nothing else, so the writer finds no plain text settings in it
    // to read.
    RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::PlainText; }
  };
  PieceTable& main = *model_.MainPieceTable();
  main.InsertText(0, u"shown secret");
  main.SplitTextRun(0, 0, 6);
  main.Run(1)->CharacterProperties().SetHidden(true);
  for (std::shared_ptr<IExporterOptions> options :
       {std::shared_ptr<IExporterOptions>(std::make_shared<CallerOptions>()),
        std::shared_ptr<IExporterOptions>()}) {
    auto writer =
        InternalAPIOf(model_).CreateExporter(RichEditDocumentFormat::PlainText, model_, options);
    ASSERT_NE(writer, nullptr);
    // The split at 6 put the space in the visible run, hence the trailing space. Hidden text is
    // left out by default.
    EXPECT_EQ(writer->ExportSaveMemory()->ToString(), u"shown ");
  }
}

TEST_F(DocumentContentTest, TextWithoutSpecialCharactersRoundTripsByteForByte) {
  const std::string bytes = "First line\r\nSecond line\r\n\r\nLast line";
  LoadDocument(model_, Write("in.txt", bytes), RichEditDocumentFormat::Undefined);
  // Only the name is asked about, as no such file has been written; the extension must match in
  // capitals too.
  EXPECT_EQ(ExportFormatFromFileName(model_, folder_ / "OUT.TXT"),
            RichEditDocumentFormat::PlainText);
  SaveDocument(model_, folder_ / "out.txt", RichEditDocumentFormat::PlainText);
  EXPECT_EQ(ReadBytes(folder_ / "out.txt"), bytes);
}

TEST_F(DocumentContentTest, UndecodableFileLeavesTheDocumentAndReportsTheError) {
  LoadBytes("kept\r\ntext");
  // The length is given because the text holds a zero byte. Of the 5 bytes, 2 are the mark and 2
  // the letter a, which leaves b as half a UTF-16 unit.
  const std::string odd_utf16(
      "\xFF\xFE"
      "a\0b",
      5);  // a byte-order mark, then half a character
  // With no handler attached the error is thrown, and the text loaded before it must still be
  // there.
  EXPECT_THROW(LoadBytes(odd_utf16), RichEditException);
  EXPECT_EQ(Paragraphs(model_), (std::vector<std::u16string>{u"kept", u"text"}));

  int reported = 0;
  // Once a handler listens, the same bad bytes are reported to it, once, and the load returns
  // without throwing.
  InternalAPIOf(model_).InvalidFormatException().Add(
      [&](InternalAPI*, const RichEditInvalidFormatExceptionEventArgs&) { ++reported; });
  EXPECT_NO_THROW(LoadBytes(odd_utf16));
  EXPECT_EQ(reported, 1);
  EXPECT_EQ(Paragraphs(model_), (std::vector<std::u16string>{u"kept", u"text"}));

  // A file that cannot be opened is no format error: it throws even though the handler is still
  // attached.
  EXPECT_THROW(LoadDocument(model_, folder_ / "missing.txt", RichEditDocumentFormat::Undefined),
               StreamException);
}

TEST_F(DocumentContentTest, FailedSaveLeavesTheExistingFile) {
  const fs::path target = Write("doc.txt", "old content");
  LoadBytes("new content");
  // The handler throws only after the export has run. A save that wrote straight over the target
  // would have lost the old content by then.
  InternalAPIOf(model_).AfterExport().Add(
      [](DocumentModel*, const EventArgs&) { throw StreamException("disk full"); });
  EXPECT_THROW(SaveDocument(model_, target, RichEditDocumentFormat::PlainText), StreamException);
  EXPECT_EQ(ReadBytes(target), "old content");
  // The target is the only entry in the folder, so the failed save left no temporary file beside
  // it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
  // A format that cannot be saved fails with RichEditException, not with the handler's
  // StreamException, and creates no file.
  EXPECT_THROW(SaveDocument(model_, folder_ / "doc.rtf", RichEditDocumentFormat::Rtf),
               RichEditException);
  EXPECT_FALSE(fs::exists(folder_ / "doc.rtf"));
}

// The model registers the format layer's services through their factories, once however often
// they are offered: the import and export managers, format detection and the content interface.
TEST_F(DocumentContentTest, TheFormatServicesAreRegisteredOnce) {
  // Holding the services also keeps them alive, so a replacement made later could not turn up at
  // the same address and pass for the original.
  const std::shared_ptr<IDocumentImportManagerService> importers =
      model_.ServiceRegistry().GetImportManagerService();
  const std::shared_ptr<IDocumentExportManagerService> exporters =
      model_.ServiceRegistry().GetExportManagerService();
  CustomInternalAPI* content = model_.InternalAPI();
  ASSERT_NE(importers, nullptr);
  ASSERT_NE(exporters, nullptr);
  ASSERT_NE(content, nullptr);
  EXPECT_NE(importers->GetImporter(RichEditDocumentFormat::PlainText), nullptr);
  EXPECT_NE(model_.Services()->GetService<IDocumentFormatRating>(), nullptr);
  // SetUp has already offered the services once; this second offer must leave the same objects in
  // place.
  AddDocumentFormatServices(model_);
  EXPECT_EQ(model_.ServiceRegistry().GetImportManagerService(), importers);
  EXPECT_EQ(model_.ServiceRegistry().GetExportManagerService(), exporters);
  EXPECT_EQ(model_.InternalAPI(), content);
}

TEST_F(DocumentContentTest, WithoutAManagerServiceLoadAndSaveFailAndKeepTheDocument) {
  LoadBytes("kept");
  model_.Services()->RemoveService<IDocumentImportManagerService>();
  model_.Services()->RemoveService<IExportManagerService>();
  // Load and save go through one check because both must fail with the same message. The exception
  // is caught by hand so that its text can be compared.
  for (const auto& [entry, call] : std::vector<std::pair<const char*, std::function<void()>>>{
           {"load", [&] { LoadBytes("text"); }},
           {"save", [&] {
              MemoryStream out;
              SaveDocument(model_, out, RichEditDocumentFormat::PlainText, u"");
            }}}) {
    SCOPED_TRACE(entry);
    try {
      call();
      ADD_FAILURE() << "no failure";
    } catch (const RichEditException& e) {
      EXPECT_EQ(e.Message(), u"File format is not supported");
    }
  }
  // The failed load must not have cleared the text that was there.
  EXPECT_EQ(Paragraphs(model_), std::vector<std::u16string>{u"kept"});
}

// A handler on the document hears the saves of the copy made for printing and export, with the
// copy's options; nothing of the copy stays attached once it is freed.
TEST_F(DocumentContentTest, TheExportCopysSavesAreHeardOnTheDocument) {
  LoadBytes("text");
  // Both handlers append to one string, so a single comparison checks the order of the events, how
  // often they came, and the format and target passed.
  std::string log;
  model_.Events().BeforeExport().Add([&](DocumentModel* sender, const BeforeExportEventArgs& args) {
    // The sender must be the document the handler was added to, even when the copy is the one
    // being saved.
    EXPECT_EQ(sender, &model_);
    log += "before " + std::to_string(static_cast<int>(args.Format())) + " " +
           Utf16ToUtf8(args.Options().TargetUri()) + ";";
  });
  model_.Events().AfterExport().Add([&](DocumentModel* sender, const EventArgs&) {
    EXPECT_EQ(sender, &model_);
    log += "after;";
  });
  // The copy is handed the function that adds the format services, since it is saved through
  // SaveDocument like any other model.
  std::unique_ptr<DocumentModel> copy =
      model_.CreateDocumentModelForExport(AddDocumentFormatServices);
  MemoryStream out;
  SaveDocument(*copy, out, RichEditDocumentFormat::PlainText, u"copy.txt");
  const std::string plain = std::to_string(static_cast<int>(RichEditDocumentFormat::PlainText));
  EXPECT_EQ(log, "before " + plain + " copy.txt;after;");
  EXPECT_EQ(std::string(out.Data().begin(), out.Data().end()), "text");

  // With the copy gone, a save of the document itself must log exactly one pair of events. A link
  // left behind would log more or reach into the freed copy.
  copy.reset();
  log.clear();
  SaveDocument(model_, out, RichEditDocumentFormat::PlainText, u"own.txt");
  EXPECT_EQ(log, "before " + plain + " own.txt;after;");
}

TEST_F(DocumentContentTest, SavingTextTheFilesCodePageCannotHoldSwitchesToUtf8) {
  PlainTextDocumentImporterOptions import_options;
  import_options.SetEncoding(1252);
  MemoryStream in(std::string("caf\xE9\r\n"));
  InternalAPIOf(model_).LoadDocumentPlainTextContent(in, import_options);
  // U+010C is not in windows-1252, the encoding the text was loaded with. Saved without options,
  // the whole text turns to UTF-8: é becomes C3 A9, the CR LF stays and no byte-order mark is
  // added.
  model_.MainPieceTable()->InsertText(0, u"\u010Capek ");
  MemoryStream out;
  SaveDocument(model_, out, RichEditDocumentFormat::PlainText, u"");
  const std::vector<uint8_t>& bytes = out.Data();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            "\xC4\x8C"
            "apek caf\xC3\xA9\r\n");
}

}  // namespace
}  // namespace qw
