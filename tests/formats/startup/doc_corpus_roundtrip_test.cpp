// Every corpus document that loads (DOC, RTF and DOCX) is written as DOC and read again by our
// DOC reader: the second reading gives the first one's dump, and saving twice gives equal bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/clock_random.h"
#include "base/stream.h"
#include "formats/core/document_content.h"
#include "formats/core/plain_text_format.h"
#include "formats/doc/export/doc_export_format.h"
#include "formats/doc/import/doc_format.h"
#include "formats/docx/import/open_xml_format.h"
#include "formats/rtf/import/rtf_format.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/floating_object_properties.h"
#include "model/images/office_image.h"
#include "model/story/inline_picture_run.h"
#include "support/model_dump.h"
#include "support/round_trip_support.h"

namespace qw::doc {
namespace {

namespace fs = std::filesystem;

// Opens in binary mode so that no byte is translated on the way. A file that cannot be opened
// gives an empty vector and no error, since the iterators then meet the end at once.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Loads a document, saves it as DOC, loads those bytes into a second model and compares the two
// models, so what is expected comes from the first reading and not from a stored result. The
// registered formats and the clock live outside the models, which is why SetUp must run before the
// first load or save.
class DocRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPlainTextFileFormats();
    RegisterOpenXmlImportFormat();
    RegisterRtfImportFileFormat();
    RegisterDocImportFormat();
    RegisterDocExportFormat();
    // Both saves of a document see the same fixed time, so a time written into the file cannot
    // make their bytes differ.
    SetCurrentClock(std::make_shared<FixedClock>(std::chrono::system_clock::time_point{}));
  }
  void TearDown() override {
    SetCurrentClock(nullptr);
    UnregisterDocExportFormat();
    UnregisterRtfImportFileFormat();
    UnregisterOpenXmlImportFormat();
    UnregisterPlainTextFileFormats();
  }

  // Every call makes a separate model: the second reading shares nothing with the first but the
  // saved bytes.
  static std::unique_ptr<DocumentModel> NewModel() {
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    return model;
  }
  static std::vector<uint8_t> Save(DocumentModel& model) {
    MemoryStream stream;
    SaveDocument(model, stream, RichEditDocumentFormat::Doc, u"");
    return stream.TakeData();
  }

  void RoundTripFolder(const std::string& folder) {
    // The keys are "folder/file" and "folder/file text". The first drops the full comparison, the
    // second the text comparison, each without touching the other: with only "doc/a.doc" listed,
    // the text of that document must still match.
    const std::map<std::string, std::string> exceptions = testing::ReadRoundTripExceptions(
        fs::path(QW_SOURCE_DIR) / "tests/formats/doc/export/roundtrip_exceptions.tsv");
    int compared = 0;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(QW_CORPUS_DIR) / folder)) {
      const std::string name = folder + "/" + entry.path().filename().string();
      const auto first = NewModel();
      try {
        MemoryStream in(ReadBytes(entry.path()));
        // No format is named here, while the second load names Doc, the format just written.
        LoadDocument(*first, in, RichEditDocumentFormat::Undefined, u"");
      } catch (const Exception&) {
        continue;  // what does not load is the readers' business
      }
      std::vector<uint8_t> package;
      // A throwing save or second load leaves the whole function, so the rest of the folder is not
      // visited. A mere difference is recorded and the loop goes on.
      ASSERT_NO_THROW(package = Save(*first)) << name;
      EXPECT_EQ(Save(*first), package) << name << ": a second save differs";
      const auto second = NewModel();
      MemoryStream in(package);
      ASSERT_NO_THROW(LoadDocument(*second, in, RichEditDocumentFormat::Doc, u"")) << name;
      if (exceptions.count(name + " text") == 0) {
        EXPECT_EQ(testing::FirstDifference(testing::TextDump(*second), testing::TextDump(*first)),
                  "")
            << name << " (text)";
      }
      if (exceptions.count(name) == 0) {
        EXPECT_EQ(testing::FirstDifference(testing::Dump(*second), testing::Dump(*first)), "")
            << name;
      }
      ++compared;
    }
    // Files that do not load are not counted, so a folder that is empty or holds no readable
    // document fails here instead of passing unnoticed.
    EXPECT_GT(compared, 0);
  }
};

TEST_F(DocRoundTrip, EveryDocOfTheCorpusComesBackAsItWasRead) { RoundTripFolder("doc"); }

// Inline and floating pictures (with their pixel sizes) and text boxes of every story.
std::vector<std::string> Drawings(DocumentModel& model) {
  // Entries follow story order, then run order, so a drawing that changes place shows up as well
  // as one that is lost. An inline picture of 100 by 50 pixels gives "inline 100x50"; a text box
  // gives only its presence.
  std::vector<std::string> out;
  for (CustomPieceTable* story : model.GetPieceTables(false)) {
    const RunCollection& runs = story->Runs();
    for (int32_t i = 0; i < runs.Count(); ++i) {
      if (const auto* picture = dynamic_cast<const InlinePictureRun*>(runs[i])) {
        const Size size = picture->Image().SizeInPixels();
        out.push_back("inline " + std::to_string(size.cx) + "x" + std::to_string(size.cy));
      }
      const auto* anchor = dynamic_cast<const FloatingObjectAnchorRun*>(runs[i]);
      // The picture is asked for first, so one anchor gives at most one entry.
      if (anchor && anchor->PictureContent()) {
        const Size size = anchor->PictureContent()->Image().SizeInPixels();
        const Point offset = anchor->FloatingObjectProperties().Offset();
        out.push_back("floating " + std::to_string(size.cx) + "x" + std::to_string(size.cy) +
                      " at " + std::to_string(offset.x) + "," + std::to_string(offset.y));
      } else if (anchor && anchor->Content().TextBox()) {
        out.push_back("text box");
      }
    }
  }
  return out;
}

TEST_F(DocRoundTrip, PicturesAndTextBoxesOfDocFilesComeBack) {
  // Pictures and text boxes of every story, the headers included.
  const std::string kFiles[] = {"poi-PngPicture.doc",
                                "poi-pictures_escher.doc",
                                "poi-testPictures.doc",
                                "poi-testCroppedPictures.doc",
                                "poi-vector_image.doc",
                                "poi-two_images.doc",
                                "tika-testWORD_2006ml.doc",
                                "poi-ca.kwsymphony.www_education_School_"
                                "Concert_Seat_Booking_Form_2011-12.doc"};
  for (const std::string& name : kFiles) {
    const auto first = NewModel();
    MemoryStream in(ReadBytes(fs::path(QW_CORPUS_DIR) / "doc" / name));
    ASSERT_NO_THROW(LoadDocument(*first, in, RichEditDocumentFormat::Doc, u"")) << name;
    const std::vector<std::string> before = Drawings(*first);
    // Two empty lists would compare equal, so each file must show at least one drawing before the
    // round trip counts.
    EXPECT_FALSE(before.empty()) << name;
    const auto second = NewModel();
    MemoryStream saved(Save(*first));
    ASSERT_NO_THROW(LoadDocument(*second, saved, RichEditDocumentFormat::Doc, u"")) << name;
    EXPECT_EQ(Drawings(*second), before) << name;
  }
}
TEST_F(DocRoundTrip, EveryRtfOfTheCorpusComesBackThroughDoc) { RoundTripFolder("rtf"); }
TEST_F(DocRoundTrip, EveryDocxOfTheCorpusComesBackThroughDoc) { RoundTripFolder("docx"); }

}  // namespace
}  // namespace qw::doc
