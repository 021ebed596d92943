// Copying a selection through a temporary model: what reaches the clipboard (and in which order),
// the ranges trimmed around fields, the final paragraph mark of the RTF, the picture scales, and
// the state the manager keeps however a copy ends.
#include "model/copy/copy_selection_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/core/importer_options.h"
#include "formats/core/plain_text_format.h"
#include "formats/rtf/export/rtf_export_format.h"
#include "formats/rtf/import/rtf_format.h"
#include "model/core/selection_ranges.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/images/office_image.h"
#include "model/story/field.h"
#include "model/story/inline_picture_run.h"
#include "platform/images/picture.h"
#include "platform/input/clipboard.h"
#include "platform/input/clipboard_formats.h"
#include "platform/input/data_object.h"

namespace qw {
namespace {

class RecordingDataObject : public IDataObject {
 public:
  using IDataObject::SetData;
  bool ContainsData(std::u16string_view, bool) const override { return false; }
  std::vector<uint8_t> GetData(std::u16string_view, bool) const override { return {}; }
  std::vector<std::u16string> GetFormats(bool) const override { return {}; }
  void Open() override { log.push_back("open"); }
  // Text is kept as UTF-16LE.
  void SetData(std::u16string_view format, bool, const DataObjectValue& data) override {
    // The name goes to the log and the bytes to formats, so a test that clears only the log starts
    // a fresh call order but still holds the data of earlier copies.
    log.push_back(Utf16ToUtf8(format));
    std::string bytes;
    if (const auto* text = std::get_if<std::u16string>(&data)) {
      for (char16_t c : *text) {
        // Low byte first: 'f' (0x0066) becomes the bytes 66 00, whatever the byte order of the
        // machine.
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
      }
    } else {
      // std::get throws if the value is neither text nor bytes, so an unexpected kind of data
      // fails the test instead of being recorded as empty.
      const auto& raw = std::get<std::vector<uint8_t>>(data);
      bytes.assign(raw.begin(), raw.end());
    }
    formats.emplace_back(Utf16ToUtf8(format), bytes);
  }
  void Close() override { log.push_back("close"); }
  // Returns the first entry of that name. After two copies into the same object this is still the
  // first copy's data, and a format never written gives the same empty string as one written
  // empty.
  std::string Data(const std::string& format) const {
    for (const auto& [name, bytes] : formats)
      if (name == format) return bytes;
    return {};
  }
  std::vector<std::string> log;
  std::vector<std::pair<std::string, std::string>> formats;
};

// Records what each temporary model was made with; fails the one it is told to.
class RecordingManager : public CopySelectionManager {
 public:
  using CopySelectionManager::CopySelectionManager;
  struct Made {
    ParagraphNumerationCopyOptions numbering;
    bool suppress_fields_update;
    // Qualified because CopySelectionManager has a member function of the same name, which hides
    // the enum inside this class.
    qw::DefaultPropertiesCopyOptions default_properties;
  };
  std::unique_ptr<DocumentModel> CreateSelectionDocumentModel(
      ParagraphNumerationCopyOptions numbering, FormattingCopyOptions formatting,
      PieceTable& source, const SelectionRangeCollection& ranges, bool suppress_fields_update,
      const RichEditTextFragmentOptions* text_options) override {
    // Here the unqualified name is the inherited getter, so the entry holds the option in force at
    // the moment the model is made, not the one before or after the copy.
    made.push_back({numbering, suppress_fields_update, DefaultPropertiesCopyOptions()});
    // The attempt is recorded before this check, so fail_at counts from 1 and the failing attempt
    // is itself in made. With 0 nothing fails, because the size is at least 1 here.
    if (static_cast<int>(made.size()) == fail_at) throw std::runtime_error("no memory");
    return CopySelectionManager::CreateSelectionDocumentModel(numbering, formatting, source, ranges,
                                                              suppress_fields_update, text_options);
  }
  std::vector<Made> made;
  int fail_at = 0;
};

class CopySelectionTest : public ::testing::Test {
 protected:
  // The formats are registered once for the whole suite, and the teardown removes them in the
  // reverse order.
  static void SetUpTestSuite() {
    RegisterPlainTextFileFormats();
    RegisterRtfImportFileFormat();
    RegisterRtfExportFormat();
  }
  static void TearDownTestSuite() {
    UnregisterRtfExportFormat();
    UnregisterRtfImportFileFormat();
    UnregisterPlainTextFileFormats();
  }
  CopySelectionTest() {
    AddDocumentFormatServices(*model_);
    // Each line break becomes one paragraph mark, so "first" is 0..4 with its mark at 5, "second"
    // is 6..11 with its mark at 12, and "third" starts at 13. The positions in the tests below
    // rest on this.
    Main().InsertPlainText(0, u"first\r\nsecond\r\nthird");
  }
  PieceTable& Main() { return *model_->MainPieceTable(); }
  // Exports the range with SelectedOnly, the setting under which the final paragraph mark depends
  // on where the selection ends.
  std::string Rtf(int32_t from, int32_t length) {
    RtfDocumentExporterOptions options;
    options.SetExportFinalParagraphMark(ExportFinalParagraphMark::SelectedOnly);
    return Utf16ToUtf8(
        manager_.GetRtfText(Main(), SelectionRangeCollection(from, length), &options, true, true));
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    // A plain substring count: "\par" is also found in every "\pard", which is why callers
    // subtract the count of the longer word.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  // The copy's text, field codes included.
  static std::u16string RawText(DocumentModel& model) {
    std::u16string text;
    PieceTable& story = *model.MainPieceTable();
    // Going run by run takes in the field marks and codes too, so a code that slipped into a copy
    // shows up here.
    for (int32_t i = 0; i < story.Runs().Count(); ++i) text += story.GetRunText(i);
    return text;
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
  RecordingManager manager_;
  RecordingDataObject clipboard_;
};

TEST_F(CopySelectionTest, ASelectionWhoseFirstRangeIsEmptyPutsNothingOnTheClipboard) {
  SelectionRangeCollection ranges;
  ranges.Add({2, 0});
  // This range does have content, which shows that the empty first range alone stops the copy.
  ranges.Add({7, 4});
  manager_.CopyDocumentRange(Main(), ranges, clipboard_);
  EXPECT_TRUE(clipboard_.log.empty());
  // The copy stops before a temporary model is made, not merely before the clipboard is opened.
  EXPECT_TRUE(manager_.made.empty());
  manager_.CopyDocumentRange(Main(), SelectionRangeCollection(), clipboard_);
  EXPECT_TRUE(clipboard_.log.empty());
}

TEST_F(CopySelectionTest, FormatsComeInOrderAndPictureScalesArePairsBetweenSemicolons) {
  std::unique_ptr<OfficeImageReference> image =
      model_->CreateImage(EncodePng(Bitmap::Create(2, 2, PixelFormat::Rgb24)));
  // This picture takes position 2 and moves the text after it on by one, so the insertion at 4
  // lands behind the "r". Both pictures lie within the nine positions copied below.
  InlinePictureRun* full = InsertInlinePicture(Main(), 2, *image, 100, 100);
  InlinePictureRun* half = InsertInlinePicture(Main(), 4, *image, 50, 37.5F);
  // Only pictures marked this way make the copy write SuppressStoreImageSize; the end of the test
  // clears the marks and the format goes away.
  full->Image().Image().SetSuppressStore(true);
  half->Image().Image().SetSuppressStore(true);
  manager_.CopyDocumentRange(Main(), SelectionRangeCollection(0, 9), clipboard_);
  EXPECT_EQ(clipboard_.log, (std::vector<std::string>{
                                "open", "Rich Text Format", "Rich Text Format Without Objects",
                                "UnicodeText", "SuppressStoreImageSize", "close"}));
  // Two pictures' pairs do not run together, and a decimal point is a full stop.
  EXPECT_EQ(clipboard_.Data("SuppressStoreImageSize"), "100,100;50,37.5");
  const std::string rtf = clipboard_.Data("Rich Text Format");
  // rfind from position 0 can match only at the very start, so this is a prefix check.
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  EXPECT_EQ(clipboard_.Data("Rich Text Format Without Objects"), rtf);
  // "fi", two pictures, "rs": UTF-16LE.
  const std::string text = clipboard_.Data("UnicodeText");
  // Stops the test here if the text is too short for the four bytes compared next.
  ASSERT_GE(text.size(), 4u);
  // The explicit length is needed because the expected bytes contain zeros, at which a plain
  // string literal would end.
  EXPECT_EQ(text.substr(0, 4), std::string("f\0i\0", 4));
  // The getters each made their own model, with their own numbering and field-update options,
  // all with the default properties copied.
  ASSERT_EQ(manager_.made.size(), 3u);
  // Three models serve four formats: the first gives both RTF formats, the second the plain text,
  // the third the picture sizes.
  EXPECT_EQ(manager_.made[0].numbering, ParagraphNumerationCopyOptions::CopyIfWholeSelected);
  EXPECT_TRUE(manager_.made[0].suppress_fields_update);
  EXPECT_EQ(manager_.made[1].numbering, ParagraphNumerationCopyOptions::CopyAlways);
  EXPECT_TRUE(manager_.made[1].suppress_fields_update);
  EXPECT_EQ(manager_.made[2].numbering, ParagraphNumerationCopyOptions::CopyIfWholeSelected);
  EXPECT_FALSE(manager_.made[2].suppress_fields_update);
  for (const RecordingManager::Made& m : manager_.made)
    EXPECT_EQ(m.default_properties, DefaultPropertiesCopyOptions::Always);
  // The test never sets this option: Never is the manager's initial value, Always holds only while
  // the copy runs, and the old value is back afterwards.
  EXPECT_EQ(manager_.DefaultPropertiesCopyOptions(), DefaultPropertiesCopyOptions::Never);
  // Without such pictures there is no fourth format.
  full->Image().Image().SetSuppressStore(false);
  half->Image().Image().SetSuppressStore(false);
  clipboard_.log.clear();
  manager_.CopyDocumentRange(Main(), SelectionRangeCollection(0, 9), clipboard_);
  // Five entries are open, the two RTF formats, the text and close.
  EXPECT_EQ(clipboard_.log.size(), 5u);
}

TEST_F(CopySelectionTest, TheDefaultPropertiesOptionIsRestoredWhenAnExportFails) {
  manager_.SetDefaultPropertiesCopyOptions(DefaultPropertiesCopyOptions::Never);
  // The third model is the one for the picture sizes, made after the RTF and the text.
  manager_.fail_at = 3;  // the picture sizes, whose failures pass on
  EXPECT_THROW(manager_.CopyDocumentRange(Main(), SelectionRangeCollection(0, 4), clipboard_),
               std::runtime_error);
  EXPECT_EQ(manager_.DefaultPropertiesCopyOptions(), DefaultPropertiesCopyOptions::Never);
  // The clipboard object is closed even though the exception leaves the copy.
  EXPECT_EQ(clipboard_.log.back(), "close");
  // A failing RTF export only leaves its formats out.
  clipboard_.log.clear();
  // fail_at is compared with the size of made, so without this the count would go on from 3 and
  // never be 1 again.
  manager_.made.clear();
  manager_.fail_at = 1;
  // The opposite of the value used above, so a copy that always reset the option to Never would be
  // noticed.
  manager_.SetDefaultPropertiesCopyOptions(DefaultPropertiesCopyOptions::Always);
  manager_.CopyDocumentRange(Main(), SelectionRangeCollection(0, 4), clipboard_);
  // Both RTF formats are missing because they share the failed model, while the text gets a model
  // of its own and still arrives.
  EXPECT_EQ(clipboard_.log, (std::vector<std::string>{"open", "UnicodeText", "close"}));
  EXPECT_EQ(manager_.DefaultPropertiesCopyOptions(), DefaultPropertiesCopyOptions::Always);
}

TEST_F(CopySelectionTest, TheDocumentsClipboardTellsWhetherTheCopyReachedIt) {
  EXPECT_FALSE(manager_.CopyToClipboard(Main(), SelectionRangeCollection(0, 5))) << "no clipboard";
  const auto clipboard = std::make_shared<MemoryClipboard>();
  model_->Services()->AddService<IClipboard>(clipboard);
  EXPECT_TRUE(manager_.CopyToClipboard(Main(), SelectionRangeCollection(0, 5)));
  // A whole copy counts as one change, although it writes several formats.
  EXPECT_EQ(clipboard->ChangeCount(), 1);
  EXPECT_TRUE(clipboard->HasFormat(ClipboardFormatNumber(u"UnicodeText")));
  // Nothing written does not answer with the last write's success.
  EXPECT_FALSE(manager_.CopyToClipboard(Main(), SelectionRangeCollection(3, 0)));
  clipboard->SetRefusesWrites(true);
  EXPECT_FALSE(manager_.CopyToClipboard(Main(), SelectionRangeCollection(0, 5)));
  // The count stays at 1: neither the empty selection nor the refused write changed the clipboard.
  EXPECT_EQ(clipboard->ChangeCount(), 1);
}

TEST_F(CopySelectionTest, TheLastParagraphMarkIsExportedOnlyWhenTheSelectionEndsAfterOne) {
  // "first¶" ends right after a mark; "firs" and "first¶sec" end inside a paragraph.
  const std::string after_mark = Rtf(0, 6);
  const std::string inside = Rtf(0, 4);
  const std::string inside_second = Rtf(0, 9);
  EXPECT_NE(after_mark.find("first"), std::string::npos);
  // Two marks: the selected one after "first" and the final one, exported because the selection
  // ends at a boundary. "firs" has neither, and "first¶sec" has only the mark between its two
  // paragraphs.
  EXPECT_EQ(Count(after_mark, "\\par") - Count(after_mark, "\\pard"), 2) << after_mark;
  EXPECT_EQ(Count(inside, "\\par") - Count(inside, "\\pard"), 0) << inside;
  EXPECT_EQ(Count(inside_second, "\\par") - Count(inside_second, "\\pard"), 1) << inside_second;
  struct Case {
    int32_t from;
    int32_t length;
    bool boundary;
  };
  // The range's higher end decides, also for a negative length: {9, -3} covers 6..9 and ends
  // inside "second", so it is false, though 9 - 3 is a boundary; {6, -3} covers 3..6 and is true.
  // A range past the document's end counts as ending at a boundary, an empty one does not.
  for (const Case& c : {Case{0, 6, true}, Case{0, 4, false}, Case{3, 3, true}, Case{7, 0, false},
                        Case{0, 100, true}, Case{9, -3, false}, Case{6, -3, true}}) {
    EXPECT_EQ(CopySelectionManager::SelectionEndsAtParagraphBoundary(
                  Main(), SelectionRangeCollection(c.from, c.length)),
              c.boundary)
        << c.from << "+" << c.length;
  }
}

TEST_F(CopySelectionTest, WithoutExtendingTheRangeNoFieldCodeReachesTheCopy) {
  // "first¶": code "fir", result "st"; with the marks: { 0, "fir" 1..3, } 4, "st" 5..6, ] 7.
  Field* field = Main().CreateFieldWithResult(0, 3, 2);
  ASSERT_NE(field, nullptr);
  // With the layout above the result starts at 5 and ends at 7, the position of the field's end
  // mark.
  const int32_t result_start = Main().GetRunLogPosition(field->Result().Start());
  const int32_t result_end = Main().GetRunLogPosition(field->Result().End());
  ASSERT_EQ(result_end - result_start, 2);
  RichEditTextFragmentOptions strict;
  strict.allow_extending_document_range = false;
  struct Case {
    const char* name;
    int32_t from;
    int32_t length;
  };
  // In numbers: 6..7 is the "t" alone, 2..11 starts within "fir" and runs into "second", and 0..6
  // takes the whole code but stops inside the result, before the end mark.
  for (const Case& c : {Case{"part of the result", result_start + 1, 1},
                        Case{"from inside the code on", 2, result_end + 4 - 2},
                        Case{"from the field's start into its result", 0, 6}}) {
    std::unique_ptr<DocumentModel> copy = manager_.CreateSelectionDocumentModel(
        ParagraphNumerationCopyOptions::CopyAlways, FormattingCopyOptions::UseDestinationStyles,
        Main(), SelectionRangeCollection(c.from, c.length), true, &strict);
    EXPECT_EQ(RawText(*copy).find(u"fir"), std::u16string::npos) << c.name;
    EXPECT_EQ(copy->MainPieceTable()->Fields().Count(), 0) << c.name;
  }
  // The trimmed ranges themselves.
  const SelectionRangeCollection trimmed = CopySelectionManager::TrimRangesToFields(
      Main(), SelectionRangeCollection(2, result_end + 4 - 2));
  // The range 2..11 falls into two parts: 5..7, the result's text, and the rest from 8 on. The
  // code before 5 and the end mark at 7 belong to neither.
  ASSERT_EQ(trimmed.Count(), 2);
  EXPECT_EQ(trimmed.GetItem(0).from, result_start);
  EXPECT_EQ(trimmed.GetItem(0).length, 2);
  EXPECT_EQ(trimmed.GetItem(1).from, result_end + 1);
  // With extending allowed, a range from the code takes the whole field.
  std::unique_ptr<DocumentModel> whole = manager_.CreateSelectionDocumentModel(
      ParagraphNumerationCopyOptions::CopyAlways, FormattingCopyOptions::UseDestinationStyles,
      Main(), SelectionRangeCollection(2, result_end + 4 - 2), true, nullptr);
  // The same range as in the second case above, so only the missing strict options make the
  // difference.
  EXPECT_NE(RawText(*whole).find(u"fir"), std::u16string::npos);
}

}  // namespace
}  // namespace qw
