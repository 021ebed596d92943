// Every corpus document that loads (RTF and DOCX) is written as RTF and read again: the second
// reading gives the first one's dump of text, formatting, tables and fields, and saving twice
// gives equal bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/clock_random.h"
#include "base/stream.h"
#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/core/plain_text_format.h"
#include "formats/docx/import/open_xml_format.h"
#include "formats/rtf/export/rtf_export_format.h"
#include "formats/rtf/import/rtf_format.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/marks/bookmark.h"
#include "model/story/inline_picture_run.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "support/model_dump.h"
#include "support/round_trip_support.h"

namespace qw::rtf {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// file -> what the RTF writer or reader does not carry yet, from the list beside this test.
std::map<std::string, std::string> Exceptions() {
  return testing::ReadRoundTripExceptions(fs::path(QW_SOURCE_DIR) /
                                          "tests/formats/rtf/export/roundtrip_exceptions.tsv");
}

class RtfRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPlainTextFileFormats();
    RegisterOpenXmlImportFormat();
    RegisterRtfImportFileFormat();
    RegisterRtfExportFormat();
    SetCurrentClock(std::make_shared<FixedClock>(std::chrono::system_clock::time_point{}));
  }
  void TearDown() override {
    SetCurrentClock(nullptr);
    UnregisterRtfExportFormat();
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
    SaveDocument(model, stream, RichEditDocumentFormat::Rtf, u"");
    return stream.TakeData();
  }

  // Reads every loadable file of the folder, writes it, reads it back and compares the dumps.
  void RoundTripFolder(const std::string& folder, bool formatting) {
    const std::map<std::string, std::string> exceptions = Exceptions();
    int compared = 0;
    int list_paragraphs = 0;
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
      const std::vector<uint8_t> package = Save(*first);
      EXPECT_EQ(Save(*first), package) << name << ": a second save differs";
      const auto second = NewModel();
      MemoryStream in(package);
      ASSERT_NO_THROW(LoadDocument(*second, in, RichEditDocumentFormat::Rtf, u"")) << name;
      if (exceptions.count(name) == 0) {
        if (formatting) {
          const std::string dump = testing::Dump(*first);
          for (size_t at = dump.find(" list="); at != std::string::npos;
               at = dump.find(" list=", at + 1))
            ++list_paragraphs;
          EXPECT_EQ(testing::FirstDifference(testing::Dump(*second), dump), "") << name;
        } else {
          EXPECT_EQ(testing::FirstDifference(testing::TextDump(*second), testing::TextDump(*first)),
                    "")
              << name;
        }
      }
      ++compared;
    }
    EXPECT_GT(compared, 0);
    // The corpus holds numbered and bulleted lists: their numbers are compared too.
    if (formatting) {
      EXPECT_GT(list_paragraphs, 0);
    }
  }
};

TEST_F(RtfRoundTrip, EveryRtfOfTheCorpusComesBackAsItWasRead) { RoundTripFolder("rtf", true); }

// The formatting of DOCX documents through RTF is the DOCX reader's to compare; the text must
// come back.
TEST_F(RtfRoundTrip, EveryDocxOfTheCorpusKeepsItsTextThroughRtf) { RoundTripFolder("docx", false); }

}  // namespace
}  // namespace qw::rtf
