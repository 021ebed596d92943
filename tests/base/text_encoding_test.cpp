#include "base/text_encoding.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "base/code_page.h"

namespace qw {
namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(TextEncoding, DetectsByMarkThenByContent) {
  struct Case {
    const char* name;
    std::string bytes;
    int32_t code_page;
  };
  const Case cases[] = {
      {"empty", "", 0},
      {"ascii keeps the default", "plain words\r\n", 0},
      {"utf-8 mark", "\xEF\xBB\xBFok", kCodePageUtf8},
      {"utf-16le mark", std::string("\xFF\xFEo\0k\0", 6), kCodePageUtf16LE},
      {"utf-16be mark", std::string("\xFE\xFF\0o\0k", 6), kCodePageUtf16BE},
      {"utf-8 without mark", "na\xC3\xAFve caf\xC3\xA9", kCodePageUtf8},
      {"windows-1252 quotes",
       "These are \x93smart quotes\x94 and it\x92s not UTF-8 at all, is it? "
       "The quick brown fox jumps over the lazy dog again and again.",
       1252},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectTextEncoding(Bytes(c.bytes)), c.code_page) << c.name;
}

TEST(TextEncoding, Utf8ValidationRefusesMalformedSequences) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {"abc", true},           {"\xC3\xA9", true},          {"\xF0\x9F\x98\x80", true},
      {"\xC3", false},         {"\xC0\xAF", false},         {"\xE0\x80\xAF", false},
      {"\xED\xA0\x80", false}, {"\xF4\x90\x80\x80", false}, {"\x80", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidUtf8(Bytes(c.bytes)), c.valid) << c.bytes;
}

TEST(TextEncoding, PreamblesAndCharsetNames) {
  EXPECT_EQ(EncodingPreamble(kCodePageUtf8), Bytes("\xEF\xBB\xBF"));
  EXPECT_TRUE(EncodingPreamble(1252).empty());
  EXPECT_EQ(PreambleLength(kCodePageUtf16LE, Bytes("\xFF\xFEx")), 2u);
  EXPECT_EQ(PreambleLength(kCodePageUtf8, Bytes("\xFF\xFEx")), 0u);
  EXPECT_EQ(CodePageFromCharsetName("iso-8859-2"), 28592);
  EXPECT_EQ(CodePageFromCharsetName("Shift_JIS"), 932);
  EXPECT_EQ(CodePageFromCharsetName("x-unknown"), 0);
  // Every name the detector may report decodes.
  for (const char* name : {"ISO-8859-1", "UTF-32LE", "EUC-JP", "KOI8-R", "UTF-16BE"})
    EXPECT_TRUE(IsCodePageSupported(CodePageFromCharsetName(name))) << name;
}

TEST(TextEncoding, EveryCorpusTextFileGetsAnEncodingThatDecodesIt) {
  for (const char* file : {"pandoc-MANUAL.txt", "pandoc-tables-plain.txt",
                           "pandoc-writer-plain.txt", "poi-Bug47742-text.txt", "poi-SampleDoc.txt",
                           "tika-english.cp500.txt", "tika-multi-language.txt", "tika-testTXT.txt",
                           "tika-testTXTNonASCIIUTF8.txt", "tika-testTXT_win-1252.txt"}) {
    const std::string path = std::string(QW_CORPUS_DIR) + "/txt/" + file;
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "missing fixture " << path;
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    int32_t code_page = DetectTextEncoding(bytes);
    if (code_page == 0) code_page = 1252;
    const size_t skip = PreambleLength(code_page, bytes);
    EXPECT_TRUE(DecodeCodePage(code_page, std::span(bytes).subspan(skip)).complete)
        << file << " as " << code_page;
  }
}

}  // namespace
}  // namespace qw
