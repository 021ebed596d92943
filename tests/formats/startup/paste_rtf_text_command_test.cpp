// Pasting rich text goes through the registered RTF reader; without one the paste is refused with
// the format's error and the story stays as it was.
#include "formats/core/paste_rtf_text_command.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "base/messages.h"
#include "base/stream.h"
#include "base/utf.h"
#include "formats/core/document_model_importer.h"
#include "formats/core/file_formats.h"
#include "formats/rtf/import/rtf_format.h"
#include "model/core/selection_ranges.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/document/piece_table.h"
#include "model/images/office_image.h"
#include "model/story/inline_picture_run.h"
#include "support/message_of.h"

namespace qw {
namespace {

using testing_support::MessageOf;

// A clipboard reduced to a map from format name to text. Lookup is by exact name, and the flag the
// paste code passes along is ignored, so a test decides what is on offer purely by the keys it
// puts in.
class MapPasteSource final : public IPasteSource {
 public:
  explicit MapPasteSource(std::map<std::u16string, std::u16string> data) : data_(std::move(data)) {}
  bool ContainsData(std::u16string_view format, bool) const override {
    return data_.contains(std::u16string(format));
  }
  // Binary requests come back empty, so content put in the map can reach the command only through
  // GetDataAsText.
  std::vector<uint8_t> GetData(std::u16string_view, bool) const override { return {}; }
  // An absent format gives an empty string rather than an error, the same result as a format
  // stored with empty text; ContainsData is what tells the two apart.
  std::u16string GetDataAsText(std::u16string_view format, bool) const override {
    auto it = data_.find(std::u16string(format));
    return it == data_.end() ? std::u16string() : it->second;
  }

 private:
  std::map<std::u16string, std::u16string> data_;
};

// Stands in for the RTF reader: the stream's bytes become the text, followed by a picture that is
// not stored with the content, so that the stored sizes have something to scale.
class TextAndPictureImporter final : public DocumentModelImporter {
 public:
  using DocumentModelImporter::DocumentModelImporter;
  // Static because the importer is created and dropped inside the paste, where the test cannot
  // reach it. It holds the value seen by the latest import.
  static inline bool update_fields = false;
  [[noreturn]] void ThrowInvalidFile() override { throw RichEditException(u"bad"); }

 protected:
  void ImportCore(Stream& stream) override {
    update_fields = UpdateFields();
    // The buffer gets its full size first, since Read fills the span it is given and does not grow
    // it.
    std::string bytes(static_cast<size_t>(stream.Size()), '\0');
    stream.Read(std::span(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
    // Inside this class the plain name DocumentModel finds the inherited accessor, so the type has
    // to be written with its namespace. The cast is unchecked and relies on the importer being
    // given a full document model.
    auto& model = static_cast<qw::DocumentModel&>(DocumentModel());
    PieceTable& story = *model.MainPieceTable();
    story.InsertText(0, Utf8ToUtf16(bytes));
    auto image = std::make_shared<OfficeImage>();
    image->SetSuppressStore(true);
    // The picture goes right behind the inserted text. The byte count serves as its position,
    // which matches the UTF-16 length for ASCII content such as the 14 characters of the RTF used
    // here.
    InsertInlinePicture(story, static_cast<int32_t>(bytes.size()), *model.CreateImage(image));
  }
};

class StandInRtfFormat final : public ImportFileFormat {
 public:
  static constexpr RichEditDocumentFormat kDocumentFormat = RichEditDocumentFormat::Rtf;
  RichEditDocumentFormat GetDocumentFormat() const override { return kDocumentFormat; }
  std::unique_ptr<DocumentModelImporter> GetImporter(
      CustomDocumentModel& model, std::shared_ptr<IImporterOptions> options) const override {
    return std::make_unique<TextAndPictureImporter>(model, std::move(options));
  }
  std::shared_ptr<IDocumentImporter> GetDocumentImporter() const override { return nullptr; }
};

// With no sizes the entry is left out altogether, so the source reports the size format as not
// present instead of present and empty.
std::shared_ptr<MapPasteSource> RtfSource(std::u16string sizes = u"") {
  std::map<std::u16string, std::u16string> data{{u"Rich Text Format", u"{\\rtf1 pasted}"}};
  if (!sizes.empty()) data.emplace(u"SuppressStoreImageSize", std::move(sizes));
  return std::make_shared<MapPasteSource>(std::move(data));
}

// Availability depends on what the source offers, not on a reader being registered, so the command
// says yes and fails only on Execute. The step count is taken after the setup text went in, so any
// step left by the refused paste would show as a difference.
TEST(PasteRtfText, WithoutAReaderTheFormatsErrorLeavesTheStoryAndHistoryAlone) {
  auto model = DocumentModel::Create();
  PieceTable& story = *model->MainPieceTable();
  story.InsertText(0, u"text");
  const int32_t steps = model->History().Count();
  PieceTablePasteRtfTextCommand command(story);
  command.SetPasteSource(RtfSource());
  EXPECT_TRUE(command.IsDataAvailable());
  EXPECT_EQ(MessageOf([&] { command.Execute(); }),
            Str(StringId::RichEditExceptionUnsupportedFormatException));
  EXPECT_EQ(story.GetPlainText(0, story.DocumentEndLogPosition()), u"text");
  EXPECT_EQ(model->History().Count(), steps);
}

TEST(PasteRtfText, TheReadContentGoesInAsOneStepWithItsPictureSizes) {
  // Registration is global to the process, so it is undone as soon as the paste has run; otherwise
  // later tests would find this reader too.
  ImportFileFormats::RegisterFileFormat<StandInRtfFormat>();
  auto model = DocumentModel::Create();
  model->Options().FieldOptions().SetUpdateFieldsOnPaste(true);
  PieceTable& story = *model->MainPieceTable();
  story.InsertText(0, u"text");
  // With the setup text out of the history, the single Undo at the end can only take back the
  // paste.
  model->History().Clear();
  // The paste goes where the selection ends.
  const int32_t at = model->Selection().End();
  PieceTablePasteRtfTextCommand command(story);
  command.SetPasteSource(RtfSource(u"37.5,50"));
  command.Execute();
  ImportFileFormats::UnRegisterFileFormat<StandInRtfFormat>();

  const std::u16string pasted = u"{\\rtf1 pasted}";
  const auto length = static_cast<int32_t>(pasted.size());
  EXPECT_EQ(story.GetPlainText(at, length), pasted);
  // The end position counts 4 typed characters, 14 pasted ones and 1 for the picture, which makes
  // 19.
  EXPECT_EQ(story.DocumentEndLogPosition(), 4 + length + 1);
  const InlinePictureRun* picture = nullptr;
  for (int32_t i = 0; i < story.Runs().Count() && !picture; ++i)
    picture = RunAs<InlinePictureRun>(story.Run(i));
  ASSERT_NE(picture, nullptr);
  // The size text "37.5,50" is read as horizontal scale, then vertical. Different numbers make a
  // swap of the two visible.
  EXPECT_FLOAT_EQ(picture->ScaleX(), 37.5f);
  EXPECT_FLOAT_EQ(picture->ScaleY(), 50.0f);
  // Proves that the update-on-paste option set on the model travels through the importer options
  // to the reader.
  EXPECT_TRUE(TextAndPictureImporter::update_fields);
  EXPECT_FALSE(command.PasteFromIE());
  model->History().Undo();
  EXPECT_EQ(story.GetPlainText(0, story.DocumentEndLogPosition()), u"text");
}

TEST(PasteRtfText, TheRtfReaderPastesFormattedTextAsOneStep) {
  RegisterRtfImportFileFormat();
  auto model = DocumentModel::Create();
  PieceTable& story = *model->MainPieceTable();
  story.InsertText(0, u"xy");
  model->History().Clear();
  // An empty selection between x and y: the paste has to land there and replace nothing.
  model->Selection().SetStart(1);
  model->Selection().SetEnd(1);
  PieceTablePasteRtfTextCommand command(story);
  command.SetPasteSource(std::make_shared<MapPasteSource>(
      std::map<std::u16string, std::u16string>{{u"Rich Text Format", u"{\\rtf1 a{\\b b}}"}}));
  command.Execute();
  UnregisterRtfImportFileFormat();
  EXPECT_EQ(story.GetPlainText(0, story.DocumentEndLogPosition()), u"xaby");
  // Finds the run whose half-open range holds the position, so a position on a boundary belongs to
  // the run that starts there. In "xaby" position 1 is the plain a and position 2 the bold b.
  const auto bold_at = [&](int32_t position) {
    for (int32_t i = 0; i < story.Runs().Count(); ++i) {
      const int32_t start = story.GetRunLogPosition(i);
      if (position >= start && position < start + story.Run(i)->Length())
        return story.Run(i)->GetMergedCharacterProperties().Info().font_bold;
    }
    return false;
  };
  EXPECT_FALSE(bold_at(1));
  EXPECT_TRUE(bold_at(2));
  model->History().Undo();
  EXPECT_EQ(story.GetPlainText(0, story.DocumentEndLogPosition()), u"xy");
}

// The source does hold data, but under another format name, which must not count as rich text.
TEST(PasteRtfText, NoRichTextMeansNothingToPaste) {
  auto model = DocumentModel::Create();
  PieceTablePasteRtfTextCommand command(*model->MainPieceTable());
  command.SetPasteSource(std::make_shared<MapPasteSource>(
      std::map<std::u16string, std::u16string>{{u"msSourceUrl", u"http://example.org/"}}));
  EXPECT_FALSE(command.IsDataAvailable());
  // An empty content makes no model: nothing is read and nothing fails.
  EXPECT_NO_THROW(command.Execute());
  EXPECT_EQ(model->MainPieceTable()->DocumentEndLogPosition(), 0);
}

}  // namespace
}  // namespace qw
