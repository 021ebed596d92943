#include "formats/core/plain_text_content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "base/code_page.h"
#include "base/exception.h"
#include "base/stream.h"
#include "base/text_encoding.h"
#include "base/utf.h"
#include "support/claimed_size_stream.h"

namespace qw {
namespace {

using namespace std::string_literals;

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

TEST_F(PlainTextContent, BytesThatAreNoTextInTheEncodingAreRefusedAndUnknownEncodingsNotTaken) {
  PlainTextDocumentImporterOptions options;
  options.SetEncoding(kCodePageUtf8);
  MemoryStream invalid(std::string_view("ok \xC3( broken"));
  EXPECT_THROW((void)ReadPlainTextContent(invalid, options), RichEditException);

  // A code page nobody knows never reaches the decoder: the default stands and the text loads.
  PlainTextDocumentImporterOptions unsupported;
  unsupported.SetEncoding(99999);
  EXPECT_EQ(unsupported.Encoding(), 0);
  MemoryStream stream(std::string_view("abc"));
  EXPECT_NO_THROW((void)ReadPlainTextContent(stream, unsupported));
}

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
    testing_support::ClaimedSizeStream stream(c.size);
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

// A stream of a pattern repeated up to a size that could not be held in memory, which counts
// what is read from it. Reading more than a few pieces fails, as holding such a file would.
class PatternStream final : public Stream {
 public:
  PatternStream(std::string pattern, int64_t size) : pattern_(std::move(pattern)), size_(size) {}
  size_t Read(std::span<uint8_t> buffer) override {
    if (read_ > kMostRead) throw std::runtime_error("read whole");
    const auto count = static_cast<size_t>(std::min<int64_t>(
        static_cast<int64_t>(buffer.size()), std::max<int64_t>(size_ - position_, 0)));
    for (size_t i = 0; i < count; ++i)
      buffer[i] = static_cast<uint8_t>(pattern_[static_cast<size_t>(
          (position_ + static_cast<int64_t>(i)) % static_cast<int64_t>(pattern_.size()))]);
    position_ += static_cast<int64_t>(count);
    read_ += static_cast<int64_t>(count);
    return count;
  }
  void Write(std::span<const uint8_t>) override {}
  int64_t Position() const override { return position_; }
  void SetPosition(int64_t position) override { position_ = position; }
  int64_t Size() const override { return size_; }
  int64_t BytesRead() const { return read_; }

 private:
  static constexpr int64_t kMostRead = int64_t{64} << 20;
  std::string pattern_;
  int64_t size_;
  int64_t position_ = 0;
  int64_t read_ = 0;
};

// UTF-8 spends one to three bytes on a code unit, so a file of a few gigabytes may or may not fit:
// its units are counted, and it is refused once the rest cannot make up for them, long before
// its end and without holding it.
TEST_F(PlainTextContent, Utf8BeyondThePositionsIsRefusedWhileCounted) {
  struct Case {
    const char* name;
    std::string pattern;
    int64_t size;
    int32_t encoding;  // 0: detected
  };
  const Case cases[] = {
      // Just within three bytes a unit (four when detected): the first piece decides.
      {"ASCII in UTF-8", "text\n", 6'442'450'000, kCodePageUtf8},
      {"two bytes a character", "\xC3\xA9", 6'442'450'000, kCodePageUtf8},
      {"detected as ASCII", "text\n", 8'589'934'000, 0},
      // The encoding is guessed from the first piece: a single-byte code page cannot fit.
      {"detected as a code page",
       "caf\xE9 cr\xE8me br\xFBl\xE9"
       "e\n",
       3'000'000'000, 0},
      {"detected as UTF-8", "caf\xC3\xA9\n", 6'500'000'000, 0},
  };
  for (const Case& c : cases) {
    PatternStream stream(c.pattern, c.size);
    PlainTextDocumentImporterOptions options;
    if (c.encoding) options.SetEncoding(c.encoding);
    try {
      (void)ReadPlainTextContent(stream, options);
      ADD_FAILURE() << c.name << ": loaded";
    } catch (const RichEditException& e) {
      EXPECT_NE(e.Message().find(u"more text than a document can"), std::u16string::npos) << c.name;
    }
    EXPECT_LE(stream.BytesRead(), int64_t{2} << 20) << c.name;
  }
}

// Text is decoded a piece at a time: a character cut by a piece's end, or one the encoding lacks
// after it, reads as when the bytes are decoded whole.
TEST_F(PlainTextContent, TextDecodedInPiecesIsTheWholeText) {
  const std::string run(size_t{1} << 20, 'a');
  struct Case {
    const char* name;
    std::string bytes;
    int32_t encoding;
    bool refused;
  };
  const Case cases[] = {
      {"two bytes across the end", run.substr(1) + "\xC3\xA9z", kCodePageUtf8, false},
      {"four bytes across the end", run.substr(2) + "\xF0\x9F\x98\x80z", kCodePageUtf8, false},
      {"a single-byte code page", run + "\xE9\x80", 1252, false},
      {"broken after the first piece", run + "\xC3(", kCodePageUtf8, true},
  };
  for (const Case& c : cases) {
    MemoryStream stream(c.bytes);
    PlainTextDocumentImporterOptions options;
    options.SetEncoding(c.encoding);
    if (c.refused) {
      EXPECT_THROW((void)ReadPlainTextContent(stream, options), RichEditException) << c.name;
      continue;
    }
    const std::u16string text = ReadPlainTextContent(stream, options).text;
    EXPECT_TRUE(text == DecodeCodePage(c.encoding, c.bytes).text) << c.name;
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

// Files that were once read in the wrong code page: each must read as the text it holds and, saved
// in the form it was read in, give back its bytes.
TEST_F(PlainTextContent, FilesReadAsAPersonReadsThemAndSaveBack) {
  const std::u16string russian =
      u"\u041C\u043E\u0440\u043E\u0437 \u0438 \u0441\u043E\u043B\u043D\u0446\u0435; "
      u"\u0434\u0435\u043D\u044C \u0447\u0443\u0434\u0435\u0441\u043D\u044B\u0439! "
      u"\u0412\u0447\u0435\u0440\u0430 \u043C\u044B \u043F\u043E\u043B\u0443\u0447\u0438"
      u"\u043B\u0438 \u043F\u0438\u0441\u044C\u043C\u043E \u043E\u0442 \u0431\u0430\u0431"
      u"\u0443\u0448\u043A\u0438, \u043A\u043E\u0442\u043E\u0440\u0430\u044F \u0436\u0438"
      u"\u0432\u0451\u0442 \u0432 \u0434\u0435\u0440\u0435\u0432\u043D\u0435.";
  const std::u16string czech =
      u"P\u0159\u00EDli\u0161 \u017Elu\u0165ou\u010Dk\u00FD k\u016F\u0148 "
      u"\u00FAp\u011Bl \u010F\u00E1belsk\u00E9 \u00F3dy";
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string text;
  };
  const Case cases[] = {
      {"DOS Cyrillic", AsString(EncodeCodePage(866, russian).bytes), russian},
      {"Latin-1", "caf\xE9 na\xEFve", u"caf\u00E9 na\u00EFve"},
      {"UTF-8 with one bad byte", AsString(EncodeCodePage(kCodePageUtf8, czech).bytes) + "\xFF!",
       czech + std::u16string(1, kKeptByteBase + 0xFF) + u"!"},
  };
  for (const Case& c : cases) {
    MemoryStream in(c.bytes);
    PlainTextDocumentImporterOptions import_options;
    const PlainTextFile file = ReadPlainTextContent(in, import_options);
    EXPECT_TRUE(file.text == c.text) << c.name << " read as " << import_options.ActualEncoding();
    PlainTextDocumentExporterOptions export_options;
    MemoryStream out;
    WritePlainTextFile(out, file.text, file.form, export_options);
    EXPECT_EQ(AsString(out.Data()), c.bytes) << c.name;
  }
}

// Text or some other format's data is decided by the share of control characters, by one rule
// for short and long files: one stray control never decides, many do.
TEST_F(PlainTextContent, ControlCharactersDecideByTheirShareAtEveryLength) {
  const std::string letters(100, 'a');
  const std::string long_text(1 << 16, 'a');
  std::string long_binary = long_text;
  for (size_t i = 0; i < long_binary.size(); i += 32) long_binary[i] = '\x1D';
  std::string short_binary;
  for (char c = 1; c < 8; ++c) short_binary += std::string(3, c) + "x";
  struct Case {
    const char* name;
    std::string bytes;
    bool text;
  };
  const Case cases[] = {
      {"one control in a short file",
       "a\x1D"
       "b\n",
       true},
      {"one control after 100 letters",
       letters + "\x1D"
                 "b\n",
       true},
      {"one control in a long file", long_text + "\x1D", true},
      {"many controls in a short file", short_binary + std::string(20, '\x02'), false},
      {"one control in 32 characters of a long file", long_binary, false},
      {"a null character", "a\0b"s, false},
  };
  for (const Case& c : cases) {
    MemoryStream stream(c.bytes);
    PlainTextDocumentImporterOptions options;
    if (c.text) {
      EXPECT_NO_THROW((void)ReadPlainTextContent(stream, options)) << c.name;
    } else {
      EXPECT_THROW((void)ReadPlainTextContent(stream, options), RichEditException) << c.name;
    }
  }
}

// Every line costs the document a paragraph: a file of more lines than its memory budget allows
// is refused with one clear message, before the document is touched.
TEST_F(PlainTextContent, TextOfTooManyLinesIsRefusedBeforeItIsOpened) {
  constexpr size_t kMostLines = (size_t{4} << 30) / 160;
  const std::string too_many(kMostLines, '\r');
  MemoryStream stream(too_many);
  PlainTextDocumentImporterOptions options;
  try {
    (void)ReadPlainTextContent(stream, options);
    ADD_FAILURE() << "loaded";
  } catch (const RichEditException& e) {
    EXPECT_TRUE(e.Message() ==
                u"The file holds 26843546 lines, more than a document can open: at most 26843545.");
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
