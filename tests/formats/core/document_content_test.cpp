#include "formats/core/document_content.h"
#include "formats/core/internal_api.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/code_page.h"
#include "base/stream.h"
#include "base/utf.h"
#include "formats/core/plain_text_format.h"
#include "model/document/document_model.h"
#include "model/document/text_runs.h"

namespace qw {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The main story's paragraphs, without their marks.
std::vector<std::u16string> Paragraphs(const DocumentModel& model) {
  const PieceTable& main = *model.MainPieceTable();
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

class DocumentContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSystemAnsiCodePageOverride(1252);
    RegisterPlainTextFileFormats();
    AddDocumentFormatServices(*model_);
    folder_ = fs::temp_directory_path() / ("qw_content_test_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    UnregisterPlainTextFileFormats();
    SetSystemAnsiCodePageOverride(0);
    fs::remove_all(folder_);
  }
  fs::path Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
    return folder_ / name;
  }
  void LoadBytes(const std::string& bytes) {
    MemoryStream stream(bytes);
    LoadDocument(*model_, stream, RichEditDocumentFormat::PlainText, u"");
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
  fs::path folder_;
};

TEST_F(DocumentContentTest, EveryBreakEndsAParagraph) {
  struct Case {
    std::string bytes;
    std::vector<std::u16string> paragraphs;
  };
  const Case cases[] = {
      {"", {u""}},
      {"a\r\nb", {u"a", u"b"}},
      {"a\n\rb", {u"a", u"b"}},
      {"a\r\rb", {u"a", u"", u"b"}},
      {"a\nb\n", {u"a", u"b"}},
      {"x\xC2\xA0y", {u"x y"}},
  };
  for (const Case& c : cases) {
    LoadBytes(c.bytes);
    EXPECT_EQ(Paragraphs(*model_), c.paragraphs) << c.bytes;
    EXPECT_FALSE(model_->History().CanUndo()) << "loaded content is the undo baseline";
    EXPECT_FALSE(model_->Modified());
  }
}

TEST_F(DocumentContentTest, CorpusFilesOpenAndSaveBack) {
  for (const char* file : {"pandoc-MANUAL.txt", "pandoc-tables-plain.txt",
                           "pandoc-writer-plain.txt", "poi-Bug47742-text.txt", "poi-SampleDoc.txt",
                           "tika-english.cp500.txt", "tika-multi-language.txt", "tika-testTXT.txt",
                           "tika-testTXTNonASCIIUTF8.txt", "tika-testTXT_win-1252.txt"}) {
    const fs::path path = fs::path(QW_CORPUS_DIR) / "txt" / file;
    ASSERT_TRUE(fs::exists(path)) << "missing fixture " << path;
    LoadDocument(*model_, path, RichEditDocumentFormat::Undefined);
    const std::vector<std::u16string> loaded = Paragraphs(*model_);
    EXPECT_GT(loaded.size(), 0u) << file;

    const fs::path saved = folder_ / "saved.txt";
    SaveDocument(*model_, saved, RichEditDocumentFormat::PlainText);
    auto again = DocumentModel::Create();
    AddDocumentFormatServices(*again);
    LoadDocument(*again, saved, RichEditDocumentFormat::Undefined);
    EXPECT_EQ(Paragraphs(*again), loaded) << file;
  }
}

TEST_F(DocumentContentTest, TextWithoutSpecialCharactersRoundTripsByteForByte) {
  const std::string bytes = "First line\r\nSecond line\r\n\r\nLast line";
  LoadDocument(*model_, Write("in.txt", bytes), RichEditDocumentFormat::Undefined);
  EXPECT_EQ(ExportFormatFromFileName(*model_, folder_ / "OUT.TXT"),
            RichEditDocumentFormat::PlainText);
  SaveDocument(*model_, folder_ / "out.txt", RichEditDocumentFormat::PlainText);
  EXPECT_EQ(ReadBytes(folder_ / "out.txt"), bytes);
}

TEST_F(DocumentContentTest, UndecodableFileLeavesTheDocumentAndReportsTheError) {
  LoadBytes("kept\r\ntext");
  const std::string odd_utf16(
      "\xFF\xFE"
      "a\0b",
      5);  // a byte-order mark, then half a character
  EXPECT_THROW(LoadBytes(odd_utf16), RichEditException);
  EXPECT_EQ(Paragraphs(*model_), (std::vector<std::u16string>{u"kept", u"text"}));

  int reported = 0;
  InternalAPIOf(*model_).InvalidFormatException().Add(
      [&](void*, const RichEditInvalidFormatExceptionEventArgs&) { ++reported; });
  EXPECT_NO_THROW(LoadBytes(odd_utf16));
  EXPECT_EQ(reported, 1);
  EXPECT_EQ(Paragraphs(*model_), (std::vector<std::u16string>{u"kept", u"text"}));

  EXPECT_THROW(LoadDocument(*model_, folder_ / "missing.txt", RichEditDocumentFormat::Undefined),
               StreamException);
}

TEST_F(DocumentContentTest, FailedSaveLeavesTheExistingFile) {
  const fs::path target = Write("doc.txt", "old content");
  LoadBytes("new content");
  InternalAPIOf(*model_).AfterExport().Add(
      [](void*, const EventArgs&) { throw StreamException("disk full"); });
  EXPECT_THROW(SaveDocument(*model_, target, RichEditDocumentFormat::PlainText), StreamException);
  EXPECT_EQ(ReadBytes(target), "old content");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
  EXPECT_THROW(SaveDocument(*model_, folder_ / "doc.rtf", RichEditDocumentFormat::Rtf),
               RichEditException);
  EXPECT_FALSE(fs::exists(folder_ / "doc.rtf"));
}

TEST_F(DocumentContentTest, SavingTextTheDefaultCodePageCannotHoldSwitchesToUtf8) {
  LoadBytes(
      "\xC4\x8C"
      "apek\r\nR.U.R.");  // UTF-8 without a mark
  MemoryStream out;
  SaveDocument(*model_, out, RichEditDocumentFormat::PlainText, u"");
  const std::vector<uint8_t>& bytes = out.Data();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            "\xEF\xBB\xBF\xC4\x8C"
            "apek\r\nR.U.R.");
}

}  // namespace
}  // namespace qw
