// Fields whose results are pictures. INCLUDEPICTURE: where a picture is looked for, that it is
// read only on an explicit update, and that what is not a readable picture leaves the field's
// result as it was. SHAPE: what it tidies after loading.
#include "model/fields/include_picture_field.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/utf.h"
#include "model/core/display_options.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/fields/field_calculator_service.h"
#include "model/fields/field_updater.h"
#include "model/fields/update_field_operation.h"
#include "model/fields/uri_stream_service.h"
#include "model/images/office_image.h"
#include "model/story/inline_picture_run.h"

namespace qw {
namespace {

namespace fs = std::filesystem;

// A one-pixel 24-bit BMP.
std::vector<uint8_t> OnePixelBmp() {
  std::vector<uint8_t> bytes = {
      'B', 'M', 58,  0,    0,    0, 0, 0,    0,    0, 54, 0, 0, 0,  // file header
      40,  0,   0,   0,    1,    0, 0, 0,    1,    0, 0,  0, 1, 0, 24, 0, 0, 0, 0, 0, 4,
      0,   0,   0,   0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,  // info header
      0,   0,   255, 0};                                                            // one pixel
  return bytes;
}

// The parent folders are made first, because opening an ofstream does not create them.
void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Gives each test a document with the field services and a folder holding one real picture and one
// file that is not a picture, whatever its extension says.
class IncludePictureFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddFieldServices(*model_);
    // CTest runs every test of this suite in its own process at once: a folder of each's own.
    folder_ = fs::path(::testing::TempDir()) /
              ("include_picture_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left; a folder that does not
    // exist is no error here.
    fs::remove_all(folder_);
    WriteFile(folder_ / "pics" / "dot.bmp", OnePixelBmp());
    WriteFile(folder_ / "pics" / "not_a_picture.bmp", {'h', 'e', 'l', 'l', 'o'});
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Looks the story up through model_ on each call, so it stays right when a test replaces the
  // model. References taken from the earlier model do not.
  PieceTable& Story() { return *model_->MainPieceTable(); }
  // Adds code and result as one stretch of text and then wraps it in a field. The start is taken
  // before the insertion, because the document end moves with it: a code of 16 characters inserted
  // at 0 has its result at 16.
  Field& Append(std::u16string_view code, std::u16string_view result) {
    const int32_t start = Story().DocumentEndLogPosition();
    Story().InsertText(start, std::u16string(code) + std::u16string(result));
    return *Story().CreateFieldWithResult(start, start + static_cast<int32_t>(code.size()),
                                          static_cast<int32_t>(result.size()));
  }
  std::u16string ResultText(const Field& field) {
    return Story().GetPlainText(Story().GetRunLogPosition(field.Result().Start()),
                                field.GetResultLength(Story()));
  }
  // The end of the result interval is the run of the field's end mark, so a difference of 1 means
  // exactly one run of content, which must then be the picture.
  bool ResultIsPicture(const Field& field) {
    return field.Result().End() - field.Result().Start() == 1 &&
           dynamic_cast<const InlinePictureRun*>(Story().Run(field.Result().Start())) != nullptr;
  }
  // Only names the document's file and writes nothing; the folder part is what relative picture
  // names are resolved against.
  void SaveDocumentIn(const fs::path& folder) {
    model_->Options().DocumentSaveOptions().SetCurrentFileName(
        Utf8ToUtf16((folder / "letter.docx").string()));
  }
  std::u16string Code(const fs::path& path) {
    return u"INCLUDEPICTURE \"" + Utf8ToUtf16(path.string()) + u"\"";
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
  fs::path folder_;
};

TEST_F(IncludePictureFieldTest, ARelativeNameIsLookedForBesideTheDocumentOnly) {
  // After C++ escaping the field code holds two backslashes, which is why both the doubled and the
  // single spelling appear among the candidates.
  Field& field = Append(u"INCLUDEPICTURE \"pics\\\\dot.bmp\"", u"old");
  // The field is parsed once and asked twice: GetCandidates takes the options as an argument, so
  // the same object gives a longer list once the document has a file name.
  std::unique_ptr<CalculatedFieldBase> parsed = FieldCalculatorService::ParseField(Story(), field);
  ASSERT_NE(parsed, nullptr);
  auto& picture = static_cast<IncludePictureField&>(*parsed);
  // Unsaved: nothing beside the program or the working folder is tried.
  EXPECT_EQ(picture.GetCandidates(model_->Options()),
            (std::vector<std::u16string>{u"pics\\\\dot.bmp", u"pics\\dot.bmp"}));
  EXPECT_EQ(UpdateFieldOperation(Story(), MailMergeDataMode::None)
                .Execute(field, UpdateFieldOperationType::Normal)
                .update_field_result,
            UpdateFieldResult::FieldNotUpdated);
  EXPECT_EQ(ResultText(field), u"old");

  SaveDocumentIn(folder_);
  const std::vector<std::u16string> candidates = picture.GetCandidates(model_->Options());
  // Must stop the test on a mismatch, since the next line indexes the fourth entry. That entry
  // also shows the backslash turned into the platform's own separator.
  ASSERT_EQ(candidates.size(), 4u);
  EXPECT_EQ(candidates[3], Utf8ToUtf16((folder_ / "pics" / "dot.bmp").string()));
  UpdateFieldOperation(Story(), MailMergeDataMode::None)
      .Execute(field, UpdateFieldOperationType::Normal);
  EXPECT_TRUE(ResultIsPicture(field));
  Story().CheckInvariants();
}

TEST_F(IncludePictureFieldTest, OnlyAnExplicitUpdateReadsAndWhatIsNoPictureKeepsTheOldResult) {
  struct Case {
    std::u16string code;
    UpdateFieldOperationType update_type;
    bool becomes_picture;
  };
  // The three cases with other update types name a picture that does exist, so it is the update
  // type alone that keeps the old result. /dev/zero never ends, so an attempt to read it whole
  // would not return.
  const std::vector<Case> cases = {
      {Code(folder_ / "pics" / "dot.bmp"), UpdateFieldOperationType::Normal, true},
      {u"INCLUDEPICTURE \"file://" + Utf8ToUtf16((folder_ / "pics" / "dot.bmp").string()) + u"\"",
       UpdateFieldOperationType::Normal, true},
      {Code(folder_ / "pics" / "dot.bmp") + u" \\d", UpdateFieldOperationType::Load, false},
      {Code(folder_ / "pics" / "dot.bmp") + u" \\d", UpdateFieldOperationType::Copy, false},
      {Code(folder_ / "pics" / "dot.bmp"), UpdateFieldOperationType::CreateModelForExport, false},
      {Code(folder_ / "pics" / "not_a_picture.bmp"), UpdateFieldOperationType::Normal, false},
      {Code(folder_ / "pics" / "missing.bmp"), UpdateFieldOperationType::Normal, false},
      {Code(folder_ / "pics"), UpdateFieldOperationType::Normal, false},  // a folder
      {u"INCLUDEPICTURE \"/dev/zero\"", UpdateFieldOperationType::Normal, false},
      {u"INCLUDEPICTURE \"ftp://example.com/dot.bmp\"", UpdateFieldOperationType::Normal, false},
      {u"INCLUDEPICTURE \"http://example.com/dot.bmp\"", UpdateFieldOperationType::Normal, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.code));
    // The fields pile up in one story, each appended behind the earlier ones, so a case also runs
    // with the results of the cases before it in place.
    Field& field = Append(c.code, u"old");
    UpdateFieldOperation(Story(), MailMergeDataMode::None).Execute(field, c.update_type);
    EXPECT_EQ(ResultIsPicture(field), c.becomes_picture);
    if (!c.becomes_picture) {
      EXPECT_EQ(ResultText(field), u"old");
    }
  }
  Story().CheckInvariants();
}

// A picture result the user resized keeps its size when the document is loaded, copied or made
// for export; an explicit update shows the new picture at its own size.
TEST_F(IncludePictureFieldTest, AResizedPictureResultKeepsItsSizeUnlessUpdatedExplicitly) {
  using UT = UpdateFieldOperationType;
  const std::shared_ptr<OfficeImage> image = OfficeImage::CreateImage(OnePixelBmp());
  // Holds each update type tried below, so the result applies to all of them and the cases differ
  // just in which size wins.
  const UpdateFieldOperationTypes all = {UT::Load, UT::Copy, UT::Normal, UT::PasteFromIE,
                                         UT::CreateModelForExport};
  for (const UT update_type : {UT::Load, UT::Copy, UT::CreateModelForExport, UT::Normal}) {
    SCOPED_TRACE(static_cast<int>(update_type));
    const std::u16string code = u"INCLUDEPICTURE x";
    const int32_t start = Story().DocumentEndLogPosition();
    Story().InsertText(start, code);
    const int32_t code_end = start + static_cast<int32_t>(code.size());
    // The picture goes in directly behind the code and takes one position, hence the result length
    // of 1 given to the field. The size is copied now, because the update may replace this run.
    const Size resized = InsertInlinePicture(Story(), code_end, image, 300, 200)->ActualSize();
    Field& field = *Story().CreateFieldWithResult(start, code_end, 1);
    std::unique_ptr<DocumentModel> content = model_->GetFieldResultModel();
    const Size own = InsertInlinePicture(*content->MainPieceTable(), 0, image)->ActualSize();
    // If both sizes were equal, the comparison at the end could not tell which one was kept.
    ASSERT_FALSE(resized == own);
    // The result is built by hand, so no file is read and InsertResult is tested alone. The
    // content model is moved into it, so its picture had to be measured before this.
    CalculateFieldResult result(
        CalculatedFieldValue(std::unique_ptr<CustomDocumentModel>(std::move(content))), all);
    UpdateFieldOperation(Story(), MailMergeDataMode::None)
        .InsertResult(field, &result, update_type);
    ASSERT_TRUE(ResultIsPicture(field));
    const Size shown =
        static_cast<const InlinePictureRun&>(*Story().Run(field.Result().Start())).ActualSize();
    // An explicit update takes the new picture's size; the other three keep the size the old
    // result had.
    const Size expected = update_type == UT::Normal ? own : resized;
    EXPECT_EQ(shown.cx, expected.cx);
    EXPECT_EQ(shown.cy, expected.cy);
  }
  Story().CheckInvariants();
}

TEST_F(IncludePictureFieldTest, TheUriServiceReadsFilesAndLeavesWebAddressesToItsFetcher) {
  UriStreamService service;
  const std::string path = (folder_ / "pics" / "dot.bmp").string();
  EXPECT_EQ(service.GetStream(Utf8ToUtf16(path)), OnePixelBmp());
  EXPECT_EQ(service.GetStream(u"file://localhost" + Utf8ToUtf16(path)), OnePixelBmp());
  // None of these gives a stream at this point: a relative path, a drive path, a file on another
  // host, a foreign scheme, and a web address while web access is still off.
  for (const std::u16string uri : {u"pics/dot.bmp", u"C:\\pics\\dot.bmp", u"file://host/x.bmp",
                                   u"javascript:alert(1)", u"https://example.com/a.png"})
    EXPECT_EQ(service.GetStream(uri), std::nullopt) << Utf16ToUtf8(uri);
  // The fetcher holds a reference to this list, so the list has to exist whenever GetStream may
  // call it.
  std::vector<std::string> fetched;
  service.SetWebAccessAllowed(true);  // off by default: opening a document fetches nothing
  service.SetHttpFetcher([&fetched](const std::string& url, int32_t, const UriCancelStatus&) {
    fetched.push_back(url);
    return std::optional<std::vector<uint8_t>>(OnePixelBmp());
  });
  // The scheme is recognized in capitals, yet the fetcher receives the address exactly as written.
  EXPECT_EQ(service.GetStream(u"HTTPS://example.com/a.png"), OnePixelBmp());
  // Comparing the whole list also proves that the fetcher ran once, and not for the addresses
  // refused earlier.
  EXPECT_EQ(fetched, std::vector<std::string>{"HTTPS://example.com/a.png"});
}

TEST_F(IncludePictureFieldTest, AfterLoadingAShapeKeepsItsShapeAndDropsThePictureBehindIt) {
  // The shape is pseudo-inline in both rounds; only the picture's flag changes, and with it
  // whether the picture is dropped.
  for (bool picture_pseudo_inline : {true, false}) {
    SCOPED_TRACE(picture_pseudo_inline);
    // The fixed positions below need an empty story, and a new model needs its field services
    // added again.
    model_ = DocumentModel::Create();
    AddFieldServices(*model_);
    // The code fills positions 0 to 4, so the anchor goes in at 5 and the picture at 6, which
    // makes a result of two runs.
    Story().InsertText(0, u"SHAPE");
    FloatingObjectAnchorRun& shape = *InsertFloatingObjectAnchor(Story(), 5);
    shape.FloatingObjectProperties().SetPseudoInline(true);
    InlinePictureRun& picture =
        *InsertInlinePicture(Story(), 6, OfficeImage::CreateImage(OnePixelBmp()));
    picture.PictureProperties().SetPseudoInline(picture_pseudo_inline);
    Field& field = *Story().CreateFieldWithResult(0, 5, 2);
    // A normal update must leave both runs in place; otherwise the check after the Load update
    // would prove nothing.
    FieldUpdater(Story()).UpdateFields(UpdateFieldOperationType::Normal);  // only after loading
    EXPECT_EQ(field.Result().End() - field.Result().Start(), 2);
    FieldUpdater(Story()).UpdateFields(UpdateFieldOperationType::Load);
    EXPECT_EQ(field.Result().End() - field.Result().Start(), picture_pseudo_inline ? 1 : 2);
    // The remaining first run has to be the anchor, which shows that it was the picture that went
    // and not the shape.
    EXPECT_EQ(Story().Run(field.Result().Start())->Kind(), RunKind::FloatingObjectAnchor);
    Story().CheckInvariants();
  }
}

}  // namespace
}  // namespace qw
