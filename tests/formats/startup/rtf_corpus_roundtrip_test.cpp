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
#include "support/round_trip_support.h"

namespace qw::rtf {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the reader brings back of a story: paragraphs with their formatting, runs with their text
// and character formatting.
void DumpStory(const PieceTable& main, std::ostringstream& out) {
  const ChunkedStringBuilder& buffer = main.TextBuffer();
  for (int32_t p = 0; p < main.Paragraphs().Count(); ++p) {
    const Paragraph& paragraph = *main.Paragraphs().GetItem(p);
    const ParagraphFormattingInfo& pf = paragraph.MergedParagraphFormatting();
    out << "P align=" << int{static_cast<uint8_t>(pf.alignment)} << " left=" << pf.left_indent
        << " right=" << pf.right_indent
        << " first=" << int{static_cast<uint8_t>(pf.first_line_indent_type)} << "/"
        << pf.first_line_indent << " before=" << pf.spacing_before << " after=" << pf.spacing_after
        << " line=" << int{static_cast<uint8_t>(pf.line_spacing_type)}
        << "/"
        // Single, one and a half and double lines ignore the stored value.
        << (pf.line_spacing_type >= ParagraphLineSpacing::Multiple ? pf.line_spacing : 0.0f)
        << " keep=" << pf.keep_with_next << pf.keep_lines_together << pf.page_break_before
        << " outline=" << pf.outline_level;
    if (paragraph.IsInList()) {
      out << " list=" << paragraph.GetListLevelIndex() << " number='"
          << Utf16ToUtf8(paragraph.GetNumberingListText()) << "'";
    }
    out << "\n";
    // Neighbouring runs of equal formatting are one stretch: readers split and join runs freely.
    std::string text;
    std::string format;
    auto flush = [&] {
      if (!text.empty() || !format.empty()) out << "  R '" << text << "'" << format << "\n";
      text.clear();
    };
    for (int32_t r = paragraph.FirstRunIndex(); r < paragraph.LastRunIndex(); ++r) {
      const TextRunBase& run = *main.Run(r);
      const std::string run_format =
          testing::DescribeRunFormatting(run.MergedCharacterFormatting());
      if (run_format != format) {
        flush();
        format = run_format;
      }
      text += Utf16ToUtf8(run.GetPlainText(buffer));
    }
    flush();
  }
  const TableCollection& tables = TablesOf(const_cast<PieceTable&>(main));
  for (int32_t t = 0; t < tables.Count(); ++t) {
    const Table& table = *tables.GetTable(t);
    out << "T level=" << table.NestedLevel() << " rows=" << table.Rows().Count() << " cells=";
    for (int32_t r = 0; r < table.Rows().Count(); ++r)
      out << table.Rows().GetItem(r)->Cells().Count() << ",";
    out << "\n";
  }
  int32_t pictures = 0;
  for (int32_t r = 0; r < main.Runs().Count(); ++r)
    pictures += dynamic_cast<const InlinePictureRun*>(main.Run(r)) != nullptr ? 1 : 0;
  out << "pictures=" << pictures << " fields=" << main.Fields().Count() << "\n";
}

// The text of the main story, paragraph by paragraph.
std::string TextDump(DocumentModel& model) {
  std::ostringstream out;
  const PieceTable& main = *model.MainPieceTable();
  for (int32_t p = 0; p < main.Paragraphs().Count(); ++p) {
    const Paragraph& paragraph = *main.Paragraphs().GetItem(p);
    for (int32_t r = paragraph.FirstRunIndex(); r < paragraph.LastRunIndex(); ++r)
      out << Utf16ToUtf8(main.Run(r)->GetPlainText(main.TextBuffer()));
    out << "\n";
  }
  return out.str();
}

std::string Dump(DocumentModel& model) {
  std::ostringstream out;
  DumpStory(*model.MainPieceTable(), out);
  out << "sections=" << model.Sections().Count() << "\n";
  for (const Bookmark* bookmark : model.GetBookmarks(true))
    out << "B " << Utf16ToUtf8(bookmark->Name()) << "\n";
  return out.str();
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
          const std::string dump = Dump(*first);
          for (size_t at = dump.find(" list="); at != std::string::npos;
               at = dump.find(" list=", at + 1))
            ++list_paragraphs;
          EXPECT_EQ(testing::FirstDifference(Dump(*second), dump), "") << name;
        } else {
          EXPECT_EQ(testing::FirstDifference(TextDump(*second), TextDump(*first)), "") << name;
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
