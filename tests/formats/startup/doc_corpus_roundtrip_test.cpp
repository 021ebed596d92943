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
#include "support/model_dump.h"
#include "support/round_trip_support.h"

namespace qw::doc {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DocRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPlainTextFileFormats();
    RegisterOpenXmlImportFormat();
    RegisterRtfImportFileFormat();
    RegisterDocImportFormat();
    RegisterDocExportFormat();
    SetCurrentClock(std::make_shared<FixedClock>(std::chrono::system_clock::time_point{}));
  }
  void TearDown() override {
    SetCurrentClock(nullptr);
    UnregisterDocExportFormat();
    UnregisterRtfImportFileFormat();
    UnregisterOpenXmlImportFormat();
    UnregisterPlainTextFileFormats();
  }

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
    const std::map<std::string, std::string> exceptions = testing::ReadRoundTripExceptions(
        fs::path(QW_SOURCE_DIR) / "tests/formats/doc/export/roundtrip_exceptions.tsv");
    int compared = 0;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(QW_CORPUS_DIR) / folder)) {
      const std::string name = folder + "/" + entry.path().filename().string();
      const auto first = NewModel();
      try {
        MemoryStream in(ReadBytes(entry.path()));
        LoadDocument(*first, in, RichEditDocumentFormat::Undefined, u"");
      } catch (const Exception&) {
        continue;  // what does not load is the readers' business
      }
      std::vector<uint8_t> package;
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
    EXPECT_GT(compared, 0);
  }
};

TEST_F(DocRoundTrip, EveryDocOfTheCorpusComesBackAsItWasRead) { RoundTripFolder("doc"); }
TEST_F(DocRoundTrip, EveryRtfOfTheCorpusComesBackThroughDoc) { RoundTripFolder("rtf"); }
TEST_F(DocRoundTrip, EveryDocxOfTheCorpusComesBackThroughDoc) { RoundTripFolder("docx"); }

}  // namespace
}  // namespace qw::doc
