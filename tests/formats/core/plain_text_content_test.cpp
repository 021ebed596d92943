#include "formats/core/plain_text_content.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "base/code_page.h"
#include "base/exception.h"
#include "base/stream.h"
#include "base/text_encoding.h"
#include "base/utf.h"

namespace qw {
namespace {

std::string AsString(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

class PlainTextContent : public ::testing::Test {
 protected:
  void SetUp() override { SetSystemAnsiCodePageOverride(1252); }
  void TearDown() override { SetSystemAnsiCodePageOverride(0); }
};

TEST_F(PlainTextContent, ReadingDetectsTheEncodingAndSkipsTheMark) {
  struct Case {
    const char* name;
    std::string bytes;
    bool auto_detect;
    int32_t encoding;
    std::u16string text;
    int32_t actual;
  };
  const Case cases[] = {
      {"utf-8 mark",
       "\xEF\xBB\xBF\xC4\x8D"
       "a",
       true, 0, u"\u010Da", kCodePageUtf8},
      {"utf-16le mark", std::string("\xFF\xFE\x0D\x01", 4), true, 0, u"\u010D", kCodePageUtf16LE},
      {"ascii stays in the default", "abc", true, 0, u"abc", 1252},
      {"the chosen encoding wins", "\xE8", true, 1250, u"\u010D", 1250},
      {"no detection", "\xC3\xA9", false, 0, u"\u00C3\u00A9", 1252},
      {"a utf-8 mark before another encoding is still skipped", "\xEF\xBB\xBF\xE8", false, 1250,
       u"\u010D", 1250},
  };
  for (const Case& c : cases) {
    MemoryStream stream(c.bytes);
    stream.SetPosition(1);  // the whole stream is read, wherever it stands
    PlainTextDocumentImporterOptions options;
    options.SetAutoDetectEncoding(c.auto_detect);
    if (c.encoding) options.SetEncoding(c.encoding);
    EXPECT_EQ(ReadPlainTextContent(stream, options).text, c.text) << c.name;
    EXPECT_EQ(options.ActualEncoding(), c.actual) << c.name;
  }
}

TEST_F(PlainTextContent, BytesThatAreNoTextInTheEncodingAreRefused) {
  PlainTextDocumentImporterOptions options;
  options.SetEncoding(kCodePageUtf8);
  MemoryStream invalid(std::string_view("ok \xC3( broken"));
  EXPECT_THROW((void)ReadPlainTextContent(invalid, options), RichEditException);

  PlainTextDocumentImporterOptions unsupported;
  unsupported.SetEncoding(99999);
  MemoryStream stream(std::string_view("abc"));
  EXPECT_THROW((void)ReadPlainTextContent(stream, unsupported), RichEditException);
}

// A stream that claims more bytes than a document can hold as text, and counts what is read.
class HugeStream final : public Stream {
 public:
  explicit HugeStream(int64_t size) : size_(size) {}
  size_t Read(std::span<uint8_t> buffer) override {
    reads_ += buffer.size();
    return 0;
  }
  void Write(std::span<const uint8_t>) override {}
  int64_t Position() const override { return 0; }
  void SetPosition(int64_t) override {}
  int64_t Size() const override { return size_; }
  size_t BytesRead() const { return reads_; }

 private:
  int64_t size_;
  size_t reads_ = 0;
};

TEST_F(PlainTextContent, TextBeyondThePositionsIsRefusedBeforeItIsRead) {
  struct Case {
    const char* name;
    int64_t size;
    int32_t encoding;  // 0: detected
  };
  const Case cases[] = {
      {"detected: even four bytes a character cannot fit", 9LL << 30, 0},
      {"a single-byte code page", 3LL << 30, 1252},
      {"UTF-16", 5LL << 30, kCodePageUtf16LE},
  };
  for (const Case& c : cases) {
    HugeStream stream(c.size);
    PlainTextDocumentImporterOptions options;
    if (c.encoding) options.SetEncoding(c.encoding);
    try {
      (void)ReadPlainTextContent(stream, options);
      ADD_FAILURE() << c.name << ": loaded";
    } catch (const RichEditException& e) {
      EXPECT_NE(e.Message().find(u"more text than a document can"), std::u16string::npos) << c.name;
    }
    EXPECT_EQ(stream.BytesRead(), 0u) << c.name;
  }
}

TEST_F(PlainTextContent, WritingNeverReplacesACharacterSilently) {
  // The default encoding cannot hold the text: UTF-8 with its mark, and the options say so.
  PlainTextDocumentExporterOptions by_default;
  MemoryStream upgraded;
  WritePlainTextContent(upgraded, u"\u010Capek", by_default);
  EXPECT_EQ(AsString(upgraded.Data()),
            "\xEF\xBB\xBF\xC4\x8C"
            "apek");
  EXPECT_EQ(by_default.ActualEncoding(), kCodePageUtf8);

  // An encoding the user chose is kept, and the save fails before writing anything.
  PlainTextDocumentExporterOptions chosen;
  chosen.SetEncoding(1252);
  MemoryStream refused;
  EXPECT_THROW(WritePlainTextContent(refused, u"\u010Capek", chosen), RichEditException);
  EXPECT_EQ(refused.Size(), 0);

  // What fits is written as it is, with a mark only for encodings that have one.
  PlainTextDocumentExporterOptions fits;
  MemoryStream plain;
  WritePlainTextContent(plain, u"caf\u00E9", fits);
  EXPECT_EQ(AsString(plain.Data()), "caf\xE9");

  PlainTextDocumentExporterOptions utf16;
  utf16.SetEncoding(kCodePageUtf16LE);
  MemoryStream wide;
  WritePlainTextContent(wide, u"a", utf16);
  EXPECT_EQ(AsString(wide.Data()), std::string("\xFF\xFE"
                                               "a\0",
                                               4));
  utf16.SetWriteEncodingPreamble(false);
  MemoryStream bare;
  WritePlainTextContent(bare, u"a", utf16);
  EXPECT_EQ(AsString(bare.Data()), std::string("a\0", 2));
}

TEST_F(PlainTextContent, CorpusFilesReadAndWriteBack) {
  for (const char* file : {"pandoc-MANUAL.txt", "pandoc-tables-plain.txt",
                           "pandoc-writer-plain.txt", "poi-Bug47742-text.txt", "poi-SampleDoc.txt",
                           "tika-english.cp500.txt", "tika-multi-language.txt", "tika-testTXT.txt",
                           "tika-testTXTNonASCIIUTF8.txt", "tika-testTXT_win-1252.txt"}) {
    const std::string path = std::string(QW_CORPUS_DIR) + "/txt/" + file;
    ASSERT_TRUE(std::ifstream(path)) << "missing fixture " << path;
    FileStream in(path, FileStream::Mode::Read);
    PlainTextDocumentImporterOptions import_options;
    const std::u16string text = ReadPlainTextContent(in, import_options).text;
    EXPECT_FALSE(text.empty()) << file;

    PlainTextDocumentExporterOptions export_options;
    MemoryStream out;
    WritePlainTextContent(out, text, export_options);
    PlainTextDocumentImporterOptions again_options;
    EXPECT_EQ(ReadPlainTextContent(out, again_options).text, text) << file;
  }
}

TEST_F(PlainTextContent, TextWithoutSpecialCharactersRoundTripsByteForByte) {
  const std::string bytes = "First line\r\nSecond line\r\n\r\nLast line";
  MemoryStream in(bytes);
  PlainTextDocumentImporterOptions import_options;
  const std::u16string text = ReadPlainTextContent(in, import_options).text;
  PlainTextDocumentExporterOptions export_options;
  MemoryStream out;
  WritePlainTextContent(out, text, export_options);
  EXPECT_EQ(AsString(out.Data()), bytes);
}

}  // namespace
}  // namespace qw
