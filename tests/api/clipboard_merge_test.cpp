// The document object's clipboard, mail merge and active-story members, through IRichEditDocument
// of a document server owned by an editing control (the recording control of the command tests)
// and of a document without a control.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "api/mail_merge_options.h"
#include "api/native_document.h"
#include "api/paragraphs.h"
#include "api/sections.h"
#include "api/selections.h"
#include "api_test_support.h"
#include "base/stream.h"
#include "base/utf.h"
#include "control/server/document_api_commands.h"
#include "fake_control.h"
#include "formats/core/document_content.h"
#include "formats/startup/document_engine_startup.h"
#include "model/core/display_options.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/document/piece_table.h"
#include "model/fields/field_calculator_service.h"
#include "model/fields/mail_merge_data_service.h"
#include "platform/input/clipboard.h"
#include "platform/input/clipboard_formats.h"

namespace qw::testing {
namespace {

// A document whose server is owned by an editing control with a clipboard in memory.
class ControlDocument {
 public:
  // The services are added before any text goes in, and the history is cleared after it, so a test
  // starts with its text in place and no undo steps. The document comes last because its commands
  // are bound to the control, which by then has its clipboard.
  explicit ControlDocument(std::u16string_view text = {}) : control_(DocumentModel::Create()) {
    InitializeDocumentEngine();
    AddDocumentFormatServices(Model());
    AddFieldServices(Model());
    control_.SetClipboard(&clipboard_);
    if (!text.empty()) Model().MainPieceTable()->InsertPlainText(0, text);
    Model().History().Clear();
    document_ = NativeDocument::Create(Model(), DocumentApiCommands::For(&control_));
  }
  // Runs before the members are destroyed, so the document is finalized while the control and the
  // model it works on still exist.
  ~ControlDocument() { document_->Finalize(); }
  // Not copyable: the control points at the clipboard of this same object, and a copy would go on
  // using the other one's.
  ControlDocument(const ControlDocument&) = delete;
  ControlDocument& operator=(const ControlDocument&) = delete;

  IRichEditDocument& Api() const { return *document_; }
  // For calls that take a document as an argument, such as a merge target or the story to
  // activate.
  std::shared_ptr<IRichEditDocument> Shared() const { return document_; }
  DocumentModel& Model() const { return control_.GetDocumentModel(); }
  FakeControl& Control() { return control_; }
  // The index of the last undo step: -1 with an empty history, 0 after one step.
  int32_t Steps() const { return Model().History().CurrentIndex(); }
  std::u16string Text() const {
    PieceTable& story = *Model().MainPieceTable();
    return story.GetPlainText(0, story.DocumentEndLogPosition());
  }
  // The clipboard's plain text, without its closing zero.
  std::u16string ClipboardText() const {
    // The bytes are UTF-16 code units with the low byte first, so 0x63 0x00 becomes "c". An empty
    // clipboard gives an empty string, and a lone last byte is ignored.
    const std::vector<uint8_t> bytes = clipboard_.GetData(kClipboardFormatUnicodeText);
    std::u16string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
      text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    while (!text.empty() && text.back() == u'\0') text.pop_back();
    return text;
  }
  int ClipboardChanges() const { return clipboard_.ChangeCount(); }
  MemoryClipboard& Clipboard() { return clipboard_; }

 private:
  // Declared before the control, which keeps a pointer to it. Members are destroyed in reverse
  // order, so the document goes first, then the control, then the clipboard.
  MemoryClipboard clipboard_;
  FakeControl control_;
  std::shared_ptr<NativeDocument> document_;
};

TEST(DocumentApiMailMerge, NewOptionsHaveTheDefaultsOnlyWithAControl) {
  ControlDocument doc;
  const std::shared_ptr<IRichEditMailMergeOptions> options = doc.Api().CreateMailMergeOptions();
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->MergeMode(), RichEditMergeMode::NewParagraph);
  EXPECT_EQ(options->MergeRecords(), RichEditMergeRecords::All);
  EXPECT_TRUE(options->HeaderFooterLinkToPrevious());
  EXPECT_FALSE(options->CopyTemplateStyles());
  EXPECT_EQ(options->DataSource(), nullptr);
  EXPECT_NE(doc.Api().CreateMailMergeOptions(), options) << "a new object per call";

  // What is written reads back and passes to the model's options unchanged.
  const auto source = InMemoryMailMergeDataSource::FromCsv(u"Name\nAnn\n");
  // Each of the five values written here differs from the default checked above, so a property
  // that is not stored or not passed on shows up.
  options->SetMergeMode(RichEditMergeMode::JoinTables);
  options->SetMergeRecords(RichEditMergeRecords::Selected);
  options->SetHeaderFooterLinkToPrevious(false);
  options->SetCopyTemplateStyles(true);
  // The options get a plain pointer; the source stays owned by the test and has to outlive their
  // use.
  options->SetDataSource(source.get());
  const std::unique_ptr<MailMergeOptions> internal = CreateInternalMailMergeOptions(*options);
  EXPECT_EQ(internal->MergeMode(), RichEditMergeMode::JoinTables);
  EXPECT_EQ(internal->MergeRecords(), RichEditMergeRecords::Selected);
  EXPECT_FALSE(internal->HeaderFooterLinkToPrevious());
  EXPECT_TRUE(internal->CopyTemplateStyles());
  EXPECT_EQ(internal->DataSource(), source.get());

  ApiDocument bare;
  // Without a control there is no options object at all, so a caller has to be ready for null.
  EXPECT_EQ(bare.Api().CreateMailMergeOptions(), nullptr);
}

// "Dear " and a merge field of the name column.
void WriteLetter(IRichEditDocument& api) {
  api.AppendText(u"Dear ");
  // The cast to a reference throws if the document is of another type, so a wrong argument fails
  // here and not further on.
  DocumentModel& model = dynamic_cast<NativeDocument&>(api).DocumentModel();
  PieceTable& story = *model.MainPieceTable();
  // Read once before the insertion: the end moves with the new text, while the field has to start
  // where that text starts.
  const int32_t at = story.DocumentEndLogPosition();
  story.InsertText(at, u"MERGEFIELD Name");
  // 15 is the length of "MERGEFIELD Name", so the whole inserted text becomes the field's code.
  // Change the two together.
  story.CreateField(at, 15);
  // Building the template leaves no steps behind, so Steps() is -1 when the merge begins.
  model.History().Clear();
}

TEST(DocumentApiMailMerge, EveryFormMergesTheRecordsAndLeavesTheTemplate) {
  const auto records = InMemoryMailMergeDataSource::FromCsv(u"Name\nAnn\nBob\n");
  // One paragraph per record, as the default NewParagraph mode gives, with a break between the
  // records but none after the last. The plain text of a story in a ControlDocument has "\r\n" for
  // that break.
  const std::u16string merged = u"Dear Ann\r\nDear Bob";
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qw_api_merge_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  enum class Into { Document, Stream, File };
  struct Case {
    const char* name;
    Into into;
    bool with_options;  // else the document's own data source with the default options
  };
  // The stream form is tried with options only; the document and file forms are tried both with
  // options and with the defaults.
  for (const Case& c :
       {Case{"document", Into::Document, true}, Case{"document, defaults", Into::Document, false},
        Case{"stream", Into::Stream, true}, Case{"file", Into::File, true},
        Case{"file, defaults", Into::File, false}}) {
    SCOPED_TRACE(c.name);
    ControlDocument doc;
    WriteLetter(doc.Api());
    std::shared_ptr<IRichEditMailMergeOptions> options;
    if (c.with_options) {
      options = doc.Api().CreateMailMergeOptions();
      options->SetDataSource(records.get());
    } else {
      // The forms without an options argument take the data source from the model's own options,
      // so it is set there.
      doc.Model().Options().MailMergeOptions().SetDataSource(records.get());
    }
    // Text and step index are noted before the merge, to show afterwards that the template was
    // only read.
    const std::u16string template_text = doc.Text();
    const int32_t steps = doc.Steps();
    std::u16string result;
    switch (c.into) {
      case Into::Document: {
        // Starts with text of its own: the result must equal the merged text exactly, so a merge
        // that appended to the target would fail.
        ControlDocument target(u"old text");
        if (options)
          doc.Api().MailMerge(options, target.Shared());
        else
          doc.Api().MailMerge(target.Shared());
        result = target.Text();
        EXPECT_EQ(target.Api().Paragraphs()->Count(), 2) << "the target's objects are rebuilt";
        break;
      }
      case Into::Stream: {
        MemoryStream stream;
        doc.Api().MailMerge(options, stream, RichEditDocumentFormat::Rtf);
        // Writing leaves the position at the end of the stream, so it is set back for the load to
        // read from the first byte.
        stream.SetPosition(0);
        ApiDocument read;
        read.Api().LoadDocument(stream, RichEditDocumentFormat::Rtf);
        result = read.Text();
        // The document read back has a bare "\r" at a break, so "\n" is put after each one to
        // compare with the same expected text. In "Dear Ann\rDear Bob" the "\r" is at 8, "\n" goes
        // in at 9 and the search goes on from 10. The comma keeps both steps in the loop body.
        for (size_t at = result.find(u'\r'); at != std::u16string::npos;
             at = result.find(u'\r', at))
          result.insert(at + 1, u"\n"), at += 2;
        break;
      }
      case Into::File: {
        // Both file cases write to this same name, the second over the first.
        const std::u16string file = Utf8ToUtf16((folder / "merged.rtf").string());
        if (options)
          doc.Api().MailMerge(options, file, RichEditDocumentFormat::Rtf);
        else
          doc.Api().MailMerge(file, RichEditDocumentFormat::Rtf);
        ApiDocument read;
        read.Api().LoadDocument(file, RichEditDocumentFormat::Rtf);
        result = read.Text();
        for (size_t at = result.find(u'\r'); at != std::u16string::npos;
             at = result.find(u'\r', at))
          result.insert(at + 1, u"\n"), at += 2;
        break;
      }
    }
    EXPECT_EQ(result, merged);
    EXPECT_EQ(doc.Text(), template_text);
    EXPECT_EQ(doc.Steps(), steps) << "the template records no undo step";
    // Takes the plain pointer to the records out of the model's options before the document is
    // destroyed; it does nothing for the cases that never set it.
    doc.Model().Options().MailMergeOptions().SetDataSource(nullptr);
  }
  std::filesystem::remove_all(folder);
}

TEST(DocumentApiMailMerge, RefusedTargetsAndFailedExportsChangeNothing) {
  const auto records = InMemoryMailMergeDataSource::FromCsv(u"Name\nAnn\n");
  ControlDocument doc;
  WriteLetter(doc.Api());
  const auto options = doc.Api().CreateMailMergeOptions();
  options->SetDataSource(records.get());
  const std::u16string template_text = doc.Text();

  // Into itself: the merge would clear its own template first.
  EXPECT_THROW(doc.Api().MailMerge(options, doc.Shared()), Exception);
  // A null target is refused by an exception, just as the document itself is.
  EXPECT_THROW(doc.Api().MailMerge(options, nullptr), Exception);
  // An export that fails leaves the file that was there.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("qw_api_merge_keep_" + std::to_string(::getpid()));
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // export is tried.
  std::ofstream(file) << "kept";
  // No exporter belongs to the Undefined format, so the export fails. The old content can only
  // survive if the file is not emptied before that failure.
  EXPECT_THROW(
      doc.Api().MailMerge(options, Utf8ToUtf16(file.string()), RichEditDocumentFormat::Undefined),
      Exception);
  std::string kept;
  std::ifstream(file) >> kept;
  EXPECT_EQ(kept, "kept");
  std::filesystem::remove(file);
  EXPECT_EQ(doc.Text(), template_text);
  // The history was cleared by WriteLetter, and none of the refused calls may add to it.
  EXPECT_EQ(doc.Steps(), -1);
}

TEST(DocumentApiClipboard, RangesAreCopiedAndCutAsOneUndoStep) {
  struct Case {
    const char* name;
    int32_t start, length;
    bool cut;
    const char16_t* clipboard;  // null: the clipboard is not written
    const char16_t* text;
  };
  // The backward range starts at 5 with length -3 and so covers 2 to 5, the same "cde" as the
  // forward one. Both empty cases must leave the clipboard as it was and not overwrite it with
  // nothing.
  for (const Case& c : {Case{"copy", 2, 3, false, u"cde", u"abcdefg"},
                        Case{"copy backward", 5, -3, false, u"cde", u"abcdefg"},
                        Case{"copy empty", 3, 0, false, nullptr, u"abcdefg"},
                        Case{"cut", 2, 3, true, u"cde", u"abfg"},
                        Case{"cut empty", 3, 0, true, nullptr, u"abcdefg"}}) {
    SCOPED_TRACE(c.name);
    ControlDocument doc(u"abcdefg");
    doc.Api().Cut(doc.Api().CreateRange(0, 0));  // nothing: neither copied nor deleted
    ASSERT_EQ(doc.ClipboardChanges(), 0);
    const DocumentRangePtr range = doc.Api().CreateRange(c.start, c.length);
    if (c.cut)
      doc.Api().Cut(range);
    else
      doc.Api().Copy(range);
    // The count of changes tells an untouched clipboard from one that was written with empty text.
    EXPECT_EQ(doc.ClipboardChanges(), c.clipboard ? 1 : 0);
    if (c.clipboard) {
      EXPECT_EQ(doc.ClipboardText(), c.clipboard);
    }
    EXPECT_EQ(doc.Text(), c.text);
    // Only a cut that took text records a step: index 0 for that one step, -1 for a copy or an
    // empty cut.
    EXPECT_EQ(doc.Steps(), c.cut && c.clipboard ? 0 : -1);
    if (doc.Steps() == 0) {
      // A single Undo has to bring back the whole of the cut text.
      doc.Model().History().Undo();
      EXPECT_EQ(doc.Text(), u"abcdefg");
    }
  }
}

TEST(DocumentApiClipboard, TheSelectionFormsRunTheControlsCommandsAndNeedAControl) {
  ControlDocument doc(u"abc def");
  // Selects "def", which the forms without a range argument then work on.
  doc.Api().SetSelection(doc.Api().CreateRange(4, 3));
  doc.Api().Copy();
  EXPECT_EQ(doc.ClipboardText(), u"def");
  doc.Api().Cut();
  EXPECT_EQ(doc.Text(), u"abc ");
  // The cut left the caret at 4, after "abc ", so pasting there restores the text.
  doc.Api().Paste();
  EXPECT_EQ(doc.Text(), u"abc def");
  // The caret stands after the pasted "def", so the second paste adds to it instead of replacing
  // it.
  doc.Api().Paste(RichEditDocumentFormat::PlainText);
  EXPECT_EQ(doc.Text(), u"abc defdef");

  // A range cut without a clipboard would only lose the text.
  ApiDocument bare(u"abc def");
  // Without a control the selection forms do nothing and do not throw, so the text and the history
  // stay as they were.
  bare.Api().SetSelection(bare.Api().CreateRange(0, 3));
  bare.Api().Copy();
  bare.Api().Cut();
  bare.Api().Paste();
  bare.Api().Cut(bare.Api().CreateRange(0, 3));
  EXPECT_EQ(bare.Text(), u"abc def");
  EXPECT_FALSE(bare.Model().History().CanUndo());
  // Another document's range is refused before anything is copied.
  EXPECT_THROW(doc.Api().Cut(bare.Api().CreateRange(0, 3)), Exception);
  EXPECT_EQ(doc.Text(), u"abc defdef");
  // Nor is text cut that the clipboard refused.
  doc.Clipboard().SetRefusesWrites(true);
  // With the clipboard refusing writes, both ways to cut are tried: the range form here, then the
  // selection form through the control's command. Each has to write the clipboard first and delete
  // only if that worked.
  doc.Api().Cut(doc.Api().CreateRange(0, 3));
  doc.Api().SetSelection(doc.Api().CreateRange(0, 3));
  doc.Api().Cut();
  EXPECT_EQ(doc.Text(), u"abc defdef");
}

// The selection's copy reads the story being edited, not the document object's own, and takes
// every range of the selection in document order.
TEST(DocumentApiClipboard, TheSelectionIsCopiedFromTheStoryBeingEditedWithAllItsRanges) {
  struct Case {
    const char* name;
    bool in_header;
    std::vector<Span> ranges;
    const char16_t* clipboard;
  };
  // The two ranges are added last one first, yet "abc" must come before "ghi". The header range 1
  // to 4 gives "ead", while the same positions in the main story hold "bc ", so reading the wrong
  // story would show.
  for (const Case& c : {Case{"main", false, {{4, 3}}, u"def"},
                        Case{"two ranges", false, {{8, 3}, {0, 3}}, u"abcghi"},
                        Case{"header", true, {{1, 3}}, u"ead"}}) {
    SCOPED_TRACE(c.name);
    ControlDocument doc(u"abc def ghi");
    // The header is written in every case, including those for the main story, so the document
    // always has a second story that could be copied by mistake.
    const auto section = doc.Api().Sections()->GetItem(0);
    const auto header = section->BeginUpdateHeader(RichEditHeaderFooterType::Odd);
    header->InsertText(header->CreatePosition(0), u"head");
    // The story is picked up while the header is open for update and is used after EndUpdateHeader
    // to make it the active one.
    PieceTable& header_story = dynamic_cast<NativeSubDocument&>(*header).PieceTable();
    section->EndUpdateHeader();
    if (c.in_header) {
      doc.Model().SetActivePieceTable(&header_story);
    }
    const auto selections = doc.Api().Selections();
    // The ranges come from the active sub-document, so in the header case their positions count
    // within the header and not within the main text.
    for (const Span& range : c.ranges)
      selections->Add(doc.Api().ActiveSubDocument()->CreateRange(range.start, range.length));
    doc.Api().Copy();
    EXPECT_EQ(doc.ClipboardText(), c.clipboard);
    // Puts the main story back as the active one before the document is destroyed.
    doc.Model().SetActivePieceTable(doc.Model().MainPieceTable());
  }
}

TEST(DocumentApiActiveStory, TheControlMovesIntoTheStoryUnlessItIsActiveOrThereIsNoControl) {
  ControlDocument doc(u"abc");
  // A selection away from the start serves as a marker: it must still be there if activating the
  // story that is already active really does nothing.
  doc.Api().SetSelection(doc.Api().CreateRange(1, 1));
  doc.Api().ChangeActiveDocument(doc.Shared());
  EXPECT_EQ(doc.Model().ActivePieceTable(), doc.Model().MainPieceTable());
  EXPECT_EQ(SpanOf(doc.Api().Selection()), (Span{1, 1}));
  // An empty log shows that the control was not asked to do anything to its view.
  EXPECT_EQ(doc.Control().ViewLog(), "");

  // From a header back to the main story, through the control's command.
  const auto header =
      doc.Api().Sections()->GetItem(0)->BeginUpdateHeader(RichEditHeaderFooterType::Odd);
  // Set on the model directly, past the control's commands, so that the call below has a real move
  // to make.
  doc.Model().SetActivePieceTable(&dynamic_cast<NativeSubDocument&>(*header).PieceTable());
  doc.Api().ChangeActiveDocument(doc.Shared());
  EXPECT_EQ(doc.Model().ActivePieceTable(), doc.Model().MainPieceTable());
  doc.Api().Sections()->GetItem(0)->EndUpdateHeader();

  // Another document's sub-document is refused.
  ApiDocument other(u"xyz");
  // The story belongs to a different model than the one this control edits, so it is refused with
  // an exception.
  EXPECT_THROW(doc.Api().ChangeActiveDocument(other.Native().shared_from_this()), Exception);

  // A header made active from outside: a document without a control does not move back.
  const auto other_header =
      other.Api().Sections()->GetItem(0)->BeginUpdateHeader(RichEditHeaderFooterType::Odd);
  PieceTable& header_story = dynamic_cast<NativeSubDocument&>(*other_header).PieceTable();
  other.Model().SetActivePieceTable(&header_story);
  // The move is a command of the control. With none, the call is accepted without an exception and
  // the header stays active.
  other.Api().ChangeActiveDocument(other.Native().shared_from_this());
  EXPECT_EQ(other.Model().ActivePieceTable(), &header_story);
  // Nothing else moves this document back, so the main story is made active by hand before the
  // header update is closed.
  other.Model().SetActivePieceTable(other.Model().MainPieceTable());
  other.Api().Sections()->GetItem(0)->EndUpdateHeader();
}

}  // namespace
}  // namespace qw::testing
