/*
 * Drives a document model through its InternalAPI: setting and reading content, the events around
 * that, position anchors, and what remains after a failed load. The fixture gives each test a new
 * model with plain text as its one registered format, so RTF, HTML, OpenXml and Doc calls show how
 * missing readers and writers are handled. Tests that need another reader put in a factory or
 * register an importer of their own. Three events append to a shared log, which the tests compare
 * as a whole string, so both order and number count.
 */
#include "formats/core/internal_api.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/code_page.h"
#include "base/stream.h"
#include "formats/core/document_content.h"
#include "formats/core/document_model_importer.h"
#include "formats/core/file_formats.h"
#include "formats/core/plain_text_format.h"
#include "model/document/document_events.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"
#include "model/formatting/character_properties.h"
#include "model/intervals/document_intervals.h"
#include "model/story/input_position.h"
#include "model/story/text_runs.h"

namespace qw {
namespace {

class InternalAPITest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Fixes the default encoding, so the results do not depend on the machine's own code page.
    SetSystemAnsiCodePageOverride(1252);
    // Registered before the services are added, so that plain text is there when the model's
    // managers look for formats.
    RegisterPlainTextFileFormats();
    AddDocumentFormatServices(*model_);
    api_ = &InternalAPIOf(*model_);
    api_->BeforeExport().Add(
        [this](DocumentModel*, const BeforeExportEventArgs&) { log_ += "export;"; });
    api_->AfterExport().Add([this](DocumentModel*, const EventArgs&) { log_ += "after-export;"; });
    api_->BeforeImport().Add(
        [this](InternalAPI*, const BeforeImportEventArgs&) { log_ += "import;"; });
  }
  void TearDown() override {
    UnregisterPlainTextFileFormats();
    SetSystemAnsiCodePageOverride(0);
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
  // Points into model_ and does not own anything.
  InternalAPI* api_ = nullptr;
  std::string log_;
};

TEST_F(InternalAPITest, TextIsExportedOnceUntilTheDocumentChanges) {
  api_->SetText(u"one\r\ntwo");
  // SetText has already logged an import, so the log is emptied to hold just what the reads cause.
  log_.clear();
  EXPECT_EQ(api_->Text(), u"one\r\ntwo");
  EXPECT_EQ(api_->Text(), u"one\r\ntwo");
  EXPECT_EQ(log_, "export;after-export;") << "the second read comes from the cache";

  // Both an edit and its undo count as changes that make the cached text stale: the four reads in
  // this test cost three exports.
  model_->MainPieceTable()->InsertText(3, u"!");
  EXPECT_EQ(api_->Text(), u"one!\r\ntwo");
  model_->Undo();
  EXPECT_EQ(api_->Text(), u"one\r\ntwo");
  EXPECT_EQ(log_, "export;after-export;export;after-export;export;after-export;");
}

TEST_F(InternalAPITest, SettingTheSameTextDoesNothingUnlessItEmptiesTheDocument) {
  api_->SetText(u"same");
  // Reading the text back first lets the next SetText compare its argument with what the document
  // holds.
  EXPECT_EQ(api_->Text(), u"same");
  int replaced = 0;
  api_->DocumentReplaced().Add([&](InternalAPI*, const EventArgs&) { ++replaced; });
  log_.clear();
  api_->SetText(u"same");
  EXPECT_EQ(replaced, 0);
  // The import is not even announced when the text is the same.
  EXPECT_EQ(log_, "");

  api_->SetText(u"");
  EXPECT_EQ(api_->Text(), u"");
  EXPECT_EQ(replaced, 1);
  api_->SetText(u"");
  EXPECT_EQ(replaced, 1) << "an empty document set to empty text stays as it is";
  // Replacing the content leaves nothing to undo, so "same" cannot be brought back.
  EXPECT_FALSE(model_->History().CanUndo());
}

TEST_F(InternalAPITest, AnchorsFollowEditsUntilTheDocumentIsReplaced) {
  api_->SetText(u"abc");
  PieceTable* main = model_->MainPieceTable();
  DocumentModelPosition position = DocumentModelPosition::FromLogPosition(main, 2);
  // The anchor works on `position` itself: two characters inserted at 0 move it from 2 to 4.
  DocumentModelPositionAnchor anchor(position);
  api_->RegisterAnchor(&anchor);
  main->InsertText(0, u"xy");
  EXPECT_EQ(position.LogPosition(), 4);

  api_->UnregisterAnchor(&anchor);
  main->InsertText(0, u"z");
  EXPECT_EQ(position.LogPosition(), 4) << "an unregistered anchor hears nothing";

  api_->RegisterAnchor(&anchor);
  api_->SetText(u"new");
  // Fetched again, so the test does not rely on the old piece table pointer outliving the
  // replacement.
  main = model_->MainPieceTable();
  // An anchor still registered would have moved to 5.
  main->InsertText(0, u"q");
  EXPECT_EQ(position.LogPosition(), 4) << "a replaced document forgets its anchors";
}

// Inside an update, DocumentReplaced waits for EndUpdate, while the old anchors must be dropped
// when the content changes. If they were dropped with the late event, the anchor registered in
// between would be lost as well.
TEST_F(InternalAPITest, AnchorsRegisteredAfterAReplacementInsideAnUpdateOutliveItsEnd) {
  api_->SetText(u"abc");
  DocumentModelPosition old_position =
      DocumentModelPosition::FromLogPosition(model_->MainPieceTable(), 1);
  DocumentModelPositionAnchor old_anchor(old_position);
  api_->RegisterAnchor(&old_anchor);
  int replaced = 0;
  api_->DocumentReplaced().Add([&](InternalAPI*, const EventArgs&) { ++replaced; });
  model_->BeginUpdate();
  api_->SetText(u"new");
  PieceTable* main = model_->MainPieceTable();
  DocumentModelPosition position = DocumentModelPosition::FromLogPosition(main, 2);
  DocumentModelPositionAnchor anchor(position);
  api_->RegisterAnchor(&anchor);
  model_->EndUpdate();
  EXPECT_EQ(replaced, 1) << "the replacement is announced when the update ends";
  // Two characters at 0 take the new position from 2 to 4. The old one would have gone from 1 to 3
  // had it still been listening.
  main->InsertText(0, u"xy");
  EXPECT_EQ(position.LogPosition(), 4) << "an anchor on the new content still follows it";
  EXPECT_EQ(old_position.LogPosition(), 1) << "an anchor on the old content heard nothing";
  // The anchor is a local that dies before the model, so it is taken off the list first.
  api_->UnregisterAnchor(&anchor);
}

TEST_F(InternalAPITest, ParagraphAndSectionEventsFollowTheModelInOrder) {
  api_->SetText(u"ab");
  std::vector<std::string> events;
  api_->ParagraphInserted().Add([&](InternalAPI*, const ParagraphEventArgs& args) {
    events.push_back("inserted " + std::to_string(args.ParagraphIndex()));
  });
  api_->ParagraphMerged().Add([&](InternalAPI*, const ParagraphEventArgs& args) {
    events.push_back("merged " + std::to_string(args.ParagraphIndex()));
  });
  PieceTable* main = model_->MainPieceTable();
  // Splits "ab" after the "a", which reports index 0. Deleting the one paragraph mark at position
  // 1 joins the halves again and reports index 1.
  main->InsertParagraph(1);
  main->DeleteContent(1, 1, {});
  EXPECT_EQ(events, (std::vector<std::string>{"inserted 0", "merged 1"}));

  events.clear();
  api_->SetText(u"x\ry\rz");
  EXPECT_TRUE(events.empty()) << "loading reports the replacement, not each paragraph";
}

TEST_F(InternalAPITest, FormatsWithoutAReaderFailAndLeaveAnEmptyDocument) {
  api_->SetText(u"kept");
  // Nobody listens to InvalidFormatException yet, so the error reaches the caller. The old text is
  // gone by then.
  EXPECT_THROW(api_->SetRtfText(u"{\\rtf1 x}"), RichEditException);
  EXPECT_TRUE(model_->IsEmpty());

  int reported = 0;
  api_->InvalidFormatException().Add(
      [&](InternalAPI*, const RichEditInvalidFormatExceptionEventArgs&) { ++reported; });
  api_->SetText(u"kept");
  log_.clear();
  // With a handler attached, the failure is reported through the event and does not leave the
  // setter.
  EXPECT_NO_THROW(api_->SetOpenXmlBytes({'P', 'K', 3, 4}));
  EXPECT_EQ(reported, 1);
  EXPECT_TRUE(model_->IsEmpty());
  EXPECT_EQ(log_, "import;import;") << "the setter and the loader each announce the import";

  api_->SetText(u"kept");
  // No HTML reader is registered either, yet nothing is reported: an empty value is handled
  // without looking for one.
  api_->SetHtmlText(u"");
  EXPECT_TRUE(model_->IsEmpty()) << "an empty value empties the document";
  EXPECT_EQ(reported, 1);
}

TEST_F(InternalAPITest, FormatsWithoutAWriterGiveNothingOrFail) {
  api_->SetText(u"text");
  log_.clear();
  // OpenXml and HTML come back empty and still raise both export events, whereas RTF throws.
  EXPECT_TRUE(api_->OpenXmlBytes().empty());
  EXPECT_EQ(api_->HtmlText(), u"");
  EXPECT_EQ(log_, "export;after-export;export;after-export;");
  EXPECT_THROW(api_->RtfText(), RichEditException);

  MemoryStream stream;
  EXPECT_THROW(SaveDocument(*model_, stream, RichEditDocumentFormat::Doc, u""), RichEditException);
  // The save fails before a byte is written, so the target stays empty.
  EXPECT_EQ(stream.Size(), 0);
}

TEST_F(InternalAPITest, ModifiedChangedIsRaisedWhenALoadChangesIt) {
  api_->SetText(u"a");
  model_->MainPieceTable()->InsertText(0, u"b");
  ASSERT_TRUE(model_->Modified());
  int changed = 0;
  model_->Events().ModifiedChanged().Add([&](DocumentModel*, const EventArgs&) { ++changed; });
  MemoryStream text(std::string("loaded"));
  LoadDocument(*model_, text, RichEditDocumentFormat::PlainText, u"");
  EXPECT_FALSE(model_->Modified());
  // At least once rather than exactly once: the load may pass through more than one change of the
  // flag.
  EXPECT_GE(changed, 1);
  changed = 0;
  MemoryStream again(std::string("again"));
  LoadDocument(*model_, again, RichEditDocumentFormat::PlainText, u"");
  // The document was unmodified before this load and is so after it, hence no event.
  EXPECT_EQ(changed, 0);
}

TEST_F(InternalAPITest, AutodetectsTheFormatByExtension) {
  struct Case {
    const char* file_name;
    bool use_default_format;
    RichEditDocumentFormat format;
  };
  // Only plain text is registered, so .docx is unknown and gives Undefined unless the default
  // format is allowed to step in. The extension is matched whatever its case, as notes.TXT shows.
  const Case cases[] = {
      {"notes.TXT", false, RichEditDocumentFormat::PlainText},
      {"letter.docx", false, RichEditDocumentFormat::Undefined},
      {"letter.docx", true, RichEditDocumentFormat::PlainText},
      {"README", true, RichEditDocumentFormat::PlainText},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AutodetectDocumentFormat(*model_, c.file_name, c.use_default_format), c.format)
        << c.file_name;
}

TEST_F(InternalAPITest, ForeColorKeepsTheUndoHistory) {
  api_->SetText(u"ab\r\ncd");
  PieceTable* main = model_->MainPieceTable();
  main->InsertText(0, u"x");
  TextManipulatorHelper::SetTextForeColor(*main, 0xFFFF0000u);
  // The loop takes in the run of the paragraph mark too, not just those holding letters.
  for (int32_t i = 0; i < main->Runs().Count(); ++i)
    EXPECT_EQ(main->Run(i)->MergedCharacterFormatting().fore_color, 0xFFFF0000u) << i;
  // The first undo takes back the colour and leaves the typed "x"; the second takes back the "x".
  // If colouring cleared the history, the second would change nothing.
  model_->Undo();
  EXPECT_NE(main->Run(0)->MergedCharacterFormatting().fore_color, 0xFFFF0000u);
  EXPECT_EQ(api_->Text(), u"xab\r\ncd");
  model_->Undo();
  EXPECT_EQ(api_->Text(), u"ab\r\ncd") << "the typing before the colour is still undoable";
}

TEST_F(InternalAPITest, SetTextTakesTheDefaultFontAndIsNotUndoable) {
  PieceTable* main = model_->MainPieceTable();
  // U+001D breaks a line just as "\r\n" does, so this text makes four paragraphs: "a", "b", an
  // empty one and "c".
  TextManipulatorHelper::SetText(*main, u"a\u001Db\r\n\r\nc",
                                 {.font_name = u"Courier New", .double_font_size = 20});
  EXPECT_EQ(api_->Text(), u"a\r\nb\r\n\r\nc");
  EXPECT_EQ(main->Run(0)->MergedCharacterFormatting().font_name, u"Courier New");
  EXPECT_EQ(main->Run(0)->MergedCharacterFormatting().double_font_size, 20);
  EXPECT_FALSE(model_->History().CanUndo());

  // Each element becomes a paragraph, and the empty one a blank line. The content is replaced
  // within the same piece table, so `main` still serves.
  TextManipulatorHelper::SetTextLines(*main, {u"x", u"", u"y"});
  EXPECT_EQ(api_->Text(), u"x\r\n\r\ny");
}

TEST_F(InternalAPITest, TextLinesAreTypedAtThePositionAndSplitAtEveryBreak) {
  // "\r\n" and "\n\r" are one break each, "\r\r" is two with an empty line between them, and the
  // no-break space becomes a plain one.
  EXPECT_EQ(TextManipulatorHelper::GetPlainTextLines(u"a\r\nb\n\rc\r\rd\u00A0"),
            (std::vector<std::u16string>{u"a", u"b", u"c", u"", u"d "}));
  // Empty text is one empty line, not an empty list.
  EXPECT_EQ(TextManipulatorHelper::GetPlainTextLines(u""), (std::vector<std::u16string>{u""}));

  api_->SetText(u"ad");
  PieceTable* main = model_->MainPieceTable();
  InputPosition position(main);
  position.SetLogPosition(1);
  // The position is set up by hand: log position 1 lies between "a" and "d", in paragraph 0.
  position.SetParagraphIndex(0);
  TextManipulatorHelper::InsertTextLine(*main, position, u"bc");
  // An empty line inserts nothing, so the text remains "abcd".
  TextManipulatorHelper::InsertTextLine(*main, position, u"");
  EXPECT_EQ(api_->Text(), u"abcd");
}

// A reader that fails with the given error before reading anything.
class FailingImporter final : public DocumentModelImporter {
 public:
  FailingImporter(CustomDocumentModel& document_model, std::shared_ptr<IImporterOptions> options,
                  std::function<void()> fail)
      : DocumentModelImporter(document_model, std::move(options)), fail_(std::move(fail)) {}
  [[noreturn]] void ThrowInvalidFile() override { throw RichEditArgumentException("Invalid file"); }

 protected:
  void ImportCore(Stream&) override {
    // Expected to throw. Should the function return, the next line still ends the import with an
    // error, so this reader cannot succeed.
    fail_();
    ThrowInvalidFile();
  }

 private:
  std::function<void()> fail_;
};

class FailingImporterFactory final : public IDocumentImporterFactory {
 public:
  explicit FailingImporterFactory(std::function<void()> fail) : fail_(std::move(fail)) {}
  std::unique_ptr<DocumentModelImporter> CreateImporter(
      RichEditDocumentFormat, CustomDocumentModel& document_model,
      std::shared_ptr<IImporterOptions> options) override {
    // The options are moved on, but fail_ is copied, so one factory can serve several loads.
    return std::make_unique<FailingImporter>(document_model, std::move(options), fail_);
  }

 private:
  std::function<void()> fail_;
};

// What happens depends on both the error and the format. Damage is reported and empties the
// document. A password error goes to the caller and leaves the document alone. An abort is
// swallowed for OpenXml, with the content kept, but for Doc it is treated like damage.
TEST_F(InternalAPITest, ReaderFailuresLeaveAnEmptyDocumentExceptPasswordsAndAborts) {
  struct Case {
    const char* name;
    std::function<void()> fail;
    RichEditDocumentFormat format;
    bool reaches_caller;
    bool reported;
    bool document_kept;
  };
  const auto crypto = [] { throw OLECryptoContainerError("wrong password"); };
  const auto abort = [] { throw OperationAborted("cancelled"); };
  const auto damaged = [] { throw RichEditArgumentException("damaged"); };
  const Case cases[] = {
      {"damaged RTF", damaged, RichEditDocumentFormat::Rtf, false, true, false},
      {"damaged DOCX", damaged, RichEditDocumentFormat::OpenXml, false, true, false},
      {"encrypted DOCX", crypto, RichEditDocumentFormat::OpenXml, true, false, true},
      {"encrypted DOC", crypto, RichEditDocumentFormat::Doc, true, false, true},
      {"cancelled DOCX", abort, RichEditDocumentFormat::OpenXml, false, false, true},
      {"cancelled DOC", abort, RichEditDocumentFormat::Doc, false, true, false},
  };
  int reported = 0;
  api_->InvalidFormatException().Add(
      [&](InternalAPI*, const RichEditInvalidFormatExceptionEventArgs&) { ++reported; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // From the second case on, the previous case's failing factory is still set here. SetText
    // succeeds all the same, so it does not read through the factory.
    api_->SetText(u"kept");
    // A marker for the check at the end of the loop: a kept document still says PlainText, one
    // that was emptied says Rtf.
    model_->SetDocumentFormat(RichEditDocumentFormat::PlainText);
    // Reset after SetText, so the count covers the load alone.
    reported = 0;
    api_->SetImporterFactory(std::make_shared<FailingImporterFactory>(c.fail));
    MemoryStream stream(std::string("data"));
    auto options = std::make_unique<PlainTextDocumentImporterOptions>();
    const auto load = [&] {
      if (c.format == RichEditDocumentFormat::Rtf) api_->LoadDocumentRtfContent(stream, *options);
      if (c.format == RichEditDocumentFormat::OpenXml)
        api_->LoadDocumentOpenXmlContent(stream, *options);
      if (c.format == RichEditDocumentFormat::Doc) api_->LoadDocumentDocContent(stream, *options);
    };
    // The expected type is exact for the password cases: the error must arrive as it was thrown,
    // not wrapped in another.
    if (c.reaches_caller)
      EXPECT_THROW(load(), OLECryptoContainerError);
    else
      EXPECT_NO_THROW(load());
    EXPECT_EQ(reported, c.reported ? 1 : 0);
    EXPECT_EQ(api_->Text(), c.document_kept ? u"kept" : u"");
    EXPECT_EQ(model_->DocumentFormat(),
              c.document_kept ? RichEditDocumentFormat::PlainText : RichEditDocumentFormat::Rtf);
  }
  // Null takes the outside factory away again.
  api_->SetImporterFactory(nullptr);
  EXPECT_EQ(&api_->ImporterFactory(), api_) << "without a factory of its own it answers itself";
}

// A reader that writes its name where the document starts.
class NamedImporter final : public DocumentModelImporter {
 public:
  NamedImporter(CustomDocumentModel& document_model, std::shared_ptr<IImporterOptions> options,
                std::u16string name)
      : DocumentModelImporter(document_model, std::move(options)), name_(std::move(name)) {}
  [[noreturn]] void ThrowInvalidFile() override { throw RichEditArgumentException("Invalid file"); }

 protected:
  void ImportCore(Stream&) override {
    // The qualified name is needed, because inside this class DocumentModel means the inherited
    // accessor. The cast is unchecked, so the importer must be given a real DocumentModel.
    static_cast<qw::DocumentModel&>(DocumentModel()).MainPieceTable()->InsertText(0, name_);
  }

 private:
  std::u16string name_;
};

class PickedHtmlImporter final : public FormatDocumentImporter {
 public:
  const FileDialogFilter& Filter() const override {
    static const FileDialogFilter kFilter(u"Test", {u"htm"});
    return kFilter;
  }
  std::unique_ptr<IImporterOptions> SetupLoading() const override {
    return std::make_unique<PlainTextDocumentImporterOptions>();
  }
  RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::Html; }
  // The test names the format itself when loading, so this importer has no need to win a
  // detection.
  int32_t Calculate(Stream&) override { return 0; }
  std::unique_ptr<DocumentModelImporter> CreateParser(
      CustomDocumentModel& document_model,
      std::shared_ptr<IImporterOptions> options) const override {
    return std::make_unique<NamedImporter>(document_model, std::move(options), u"picked");
  }

 protected:
  // Accepts whatever options come, including the plain text ones that SetupLoading hands out.
  bool ReadsOptions(const IImporterOptions&) const override { return true; }
};

// The importer a load picks from the model's manager reads with its own parser: the registry is
// not asked a second time (here the format has left it since the model was made). A factory set
// from outside still takes the parser's place.
TEST_F(InternalAPITest, ALoadReadsWithThePickedImportersOwnParser) {
  using HtmlFormat = FormatImportFileFormat<RichEditDocumentFormat::Html, PickedHtmlImporter>;
  // Registration has to come before the model is made and given its services, and removal after
  // it. The fixture's own model got its services in SetUp, too early to know this format, so the
  // test makes another.
  ImportFileFormats::RegisterFileFormat<HtmlFormat>();
  const std::unique_ptr<DocumentModel> model = DocumentModel::Create();
  AddDocumentFormatServices(*model);
  ImportFileFormats::UnRegisterFileFormat<HtmlFormat>();
  InternalAPI& api = InternalAPIOf(*model);
  int imports = 0;
  api.BeforeImport().Add([&](InternalAPI*, const BeforeImportEventArgs&) { ++imports; });

  MemoryStream stream(std::string("<p>"));
  LoadDocument(*model, stream, RichEditDocumentFormat::Html, u"");
  EXPECT_EQ(api.Text(), u"picked");
  // One announcement here, against two when a setter starts the load: LoadDocument adds none of
  // its own.
  EXPECT_EQ(imports, 1);

  // Had the picked importer's parser been used again, the load would succeed with "picked" instead
  // of throwing. No InvalidFormatException handler is attached to this model, so the error reaches
  // the caller.
  api.SetImporterFactory(std::make_shared<FailingImporterFactory>(
      [] { throw RichEditArgumentException("the factory's reader"); }));
  MemoryStream again(std::string("<p>"));
  EXPECT_THROW(LoadDocument(*model, again, RichEditDocumentFormat::Html, u""),
               RichEditArgumentException);
  EXPECT_EQ(api.Text(), u"") << "a failed load leaves a new empty document";
}

// An inch is 1440 twips, so a point is 20 (12 points give 240) and a document unit, 1/300 inch, is
// 4.8 (300 give 1440). Going back, 1440 twips are 2.54 cm or 25.4 mm. The comparison allows for
// float rounding.
TEST_F(InternalAPITest, ConvertersTakeEachUnitToTwips) {
  EXPECT_FLOAT_EQ(api_->GetConverter(RichEditDocumentUnit::Inch).ToUnits(1), 1440);
  EXPECT_FLOAT_EQ(api_->GetConverter(RichEditDocumentUnit::Point).ToUnits(12), 240);
  EXPECT_FLOAT_EQ(api_->GetConverter(RichEditDocumentUnit::Document).ToUnits(300), 1440);
  EXPECT_FLOAT_EQ(api_->GetConverter(RichEditDocumentUnit::Centimeter).FromUnits(1440), 2.54f);
  EXPECT_FLOAT_EQ(api_->GetConverter(RichEditDocumentUnit::Millimeter).FromUnits(1440), 25.4f);
}

}  // namespace
}  // namespace qw
