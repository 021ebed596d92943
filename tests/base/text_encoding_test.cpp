#include "base/text_encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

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

// Samples of ordinary prose, as files in these languages hold it.
constexpr std::u16string_view kRussian =
    u"Мороз и солнце; день чудесный! Ещё ты дремлешь, друг прелестный. Пора, красавица, проснись: "
    u"открой сомкнуты негой взоры навстречу северной Авроры, звездою севера явись! Вечор, ты "
    u"помнишь, вьюга злилась, на мутном небе мгла носилась; луна, как бледное пятно, сквозь тучи "
    u"мрачные желтела. Вчера мы получили письмо от бабушки, которая живёт в деревне под Москвой и "
    u"пишет, что весна пришла рано.";
constexpr std::u16string_view kFrenchGerman =
    u"Le café est prêt, dit la naïve Françoise à sa mère. Où êtes-vous allés cet été ? Nous sommes "
    u"allés à la plage près de Nîmes, où il faisait très chaud. L'élève a reçu un prix pour son "
    u"travail remarquable ; ses parents étaient fiers de lui. Déjà les feuilles tombent des "
    u"arbres. Über die Brücke gehen die Mädchen schnell nach Hause, weil es draußen kalt ist.";
constexpr std::u16string_view kFrenchTypographic =
    u"Le café est prêt, dit la naïve Françoise à sa sœur. « Où êtes-vous allés cet été ? » – « "
    u"Nous sommes allés à la plage près de Nîmes », répondit l’élève. Il a reçu un prix pour son "
    u"travail…  Über die Brücke gehen die Mädchen schnell nach Hause, weil es draußen kalt ist. "
    u"Das kostet 20 €.";
constexpr std::u16string_view kCzechPolish =
    u"Příliš žluťoučký kůň úpěl ďábelské ódy. Včera jsme byli v Brně na výstavě, kde jsme viděli "
    u"mnoho krásných obrazů českých malířů. Děti si hrály na zahradě a maminka vařila oběd. Zítra "
    u"pojedeme vlakem do Prahy, abychom navštívili babičku, která bydlí blízko Vltavy. Łódź jest "
    u"dużym miastem w Polsce; żółta gęś pływała po jeziorze.";
constexpr std::u16string_view kGreek =
    u"Η Ελλάδα είναι μια χώρα στη νοτιοανατολική Ευρώπη. Η πρωτεύουσα είναι η Αθήνα, μια πόλη με "
    u"μακρά ιστορία. Το καλοκαίρι πολλοί τουρίστες επισκέπτονται τα νησιά του Αιγαίου για να "
    u"απολαύσουν τον ήλιο και τη θάλασσα. Τα παιδιά παίζουν στην παραλία μέχρι το βράδυ.";
constexpr std::u16string_view kJapanese =
    u"吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所"
    u"で ニャーニャー泣いていた事だけは記憶している。吾輩はここで始めて人間というものを見た。 "
    u"しかもあとで聞くとそれは書生という人間中で一番獰悪な種族であったそうだ。";
constexpr std::u16string_view kChinese =
    u"中华人民共和国位于亚洲东部，太平洋西岸。北京是中国的首都，也是全国的政治和文化中心。 "
    u"春天来了，花儿都开了，孩子们在公园里快乐地玩耍。我们明天一起去图书馆看书吧。 "
    u"长江是中国最长的河流，流经许多省份，最后注入东海。";
constexpr std::u16string_view kKorean =
    u"대한민국은 동아시아의 한반도 남부에 위치한 나라이다. 수도는 서울이며, 인구는 약 오천만 "
    u"명이다. 봄이 오면 사람들은 벚꽃을 보러 공원에 간다. 우리는 내일 도서관에 가서 책을 읽을 "
    u"것이다. 한국어는 한글이라는 고유한 문자를 사용하며, 세종대왕이 창제하였다.";

// A file in one of these code pages must come back as the text it holds, whichever of the code
// pages that read it alike is named (EUC-KR is read as its superset, Latin-1 as windows-1252).
TEST(TextEncoding, DetectsCodePagesAsAPersonReadsThem) {
  struct Case {
    const char* name;
    int32_t code_page;
    std::u16string_view text;
  };
  const Case cases[] = {
      {"cp866 Russian", 866, kRussian},
      {"koi8-r Russian", 20866, kRussian},
      {"iso-8859-5 Russian", 28595, kRussian},
      {"windows-1251 Russian", 1251, kRussian},
      {"iso-8859-1 French and German", 28591, kFrenchGerman},
      {"windows-1252 with typographic quotes", 1252, kFrenchTypographic},
      {"iso-8859-2 Czech and Polish", 28592, kCzechPolish},
      {"windows-1250 Czech and Polish", 1250, kCzechPolish},
      {"iso-8859-7 Greek", 28597, kGreek},
      {"shift-jis Japanese", 932, kJapanese},
      {"gb18030 Chinese", 54936, kChinese},
      {"euc-kr Korean", 51949, kKorean},
  };
  for (const Case& c : cases) {
    const EncodedBytes encoded = EncodeCodePage(c.code_page, c.text);
    ASSERT_TRUE(encoded.supported && encoded.complete) << c.name;
    const int32_t detected = DetectTextEncoding(encoded.bytes);
    const DecodedText decoded = DecodeCodePage(detected, encoded.bytes);
    EXPECT_TRUE(decoded.complete && decoded.text == c.text) << c.name << " read as " << detected;
  }
}

// Latin-1 has no typographic quotes: a short French text must not be read as Latin-2, which has
// other letters at the places of Latin-1's accented ones ("na\u00EFve" is not "na\u010Fve").
TEST(TextEncoding, ShortLatin1IsNotReadAsLatin2) {
  const DecodedText decoded =
      DecodeCodePage(DetectTextEncoding(Bytes("caf\xE9 na\xEFve")), Bytes("caf\xE9 na\xEFve"));
  EXPECT_TRUE(decoded.text == u"caf\u00E9 na\u00EFve");
}

// A short text is read in the Latin code page whose characters inside words are letters: one
// line of Polish in Latin-2 is not windows-1252 with symbols in the middle of its words, while
// Western text with typographic quotes inside words stays windows-1252.
TEST(TextEncoding, LettersInsideWordsChooseBetweenLatinCodePages) {
  struct Case {
    int32_t code_page;
    std::u16string_view text;
  };
  const Case cases[] = {
      {28592, u"Za\u017C\u00F3\u0142\u0107 g\u0119\u015Bl\u0105 ja\u017A\u0144\n"},
      {1250, u"Za\u017C\u00F3\u0142\u0107 g\u0119\u015Bl\u0105 ja\u017A\u0144\n"},
      {1252, u"Gr\u00F6\u00DFe\n"},
      {1252, u"don\u2019t stop, it\u2019s na\u00EFve\n"},
  };
  for (const Case& c : cases) {
    const EncodedBytes encoded = EncodeCodePage(c.code_page, c.text);
    ASSERT_TRUE(encoded.complete) << c.code_page;
    const int32_t detected = DetectTextEncoding(encoded.bytes);
    EXPECT_TRUE(DecodeCodePage(detected, encoded.bytes).text == c.text)
        << c.code_page << " read as " << detected;
  }
}

// A detected code page must give the file's bytes back: one whose converter reads two byte pairs
// as the same character (EUC-JP's IBM extensions, for one) would save another file.
TEST(TextEncoding, DetectedCodePagesGiveTheBytesBack) {
  for (const std::string_view bytes : {std::string_view("\xB3\xB4\xFC\xFB\x95")}) {
    const std::span<const uint8_t> span(reinterpret_cast<const uint8_t*>(bytes.data()),
                                        bytes.size());
    const int32_t detected = DetectTextEncoding(span);
    if (detected == 0) continue;
    const DecodedText decoded = DecodeCodePage(detected, span);
    if (!decoded.complete) continue;
    const EncodedBytes encoded = EncodeCodePage(detected, decoded.text);
    EXPECT_TRUE(std::equal(span.begin(), span.end(), encoded.bytes.begin(), encoded.bytes.end()))
        << "read as " << detected;
  }
}

// A UTF-8 file with a few bad bytes stays UTF-8: its good characters read right, and each bad
// byte is kept as U+DC80..U+DCFF, which only the UTF-8 writer turns back into the byte.
TEST(TextEncoding, Utf8WithBadBytesIsKeptByteForByte) {
  const std::string bytes =
      "caf\xC3\xA9 \xE9t\xC3\xA9 \xF0\x9F\x98\x80 \xC3 na\xC3\xAFve \xED\xA0\x80.";
  std::vector<uint8_t> longer = Bytes(bytes);
  const std::vector<uint8_t> czech = EncodeUtf8KeepingBytes(kCzechPolish);
  longer.insert(longer.end(), czech.begin(), czech.end());
  EXPECT_EQ(DetectTextEncoding(longer), kCodePageUtf8);
  const Utf8Decoded decoded = DecodeUtf8KeepingBytes(Bytes(bytes));
  EXPECT_TRUE(decoded.text ==
              u"caf\u00E9 \xDCE9t\u00E9 \U0001F600 \xDCC3 na\u00EFve \xDCED\xDCA0\xDC80.");
  EXPECT_EQ(decoded.kept_bytes, 5);
  bool complete = false;
  EXPECT_EQ(EncodeUtf8KeepingBytes(decoded.text, &complete), Bytes(bytes));
  EXPECT_TRUE(complete);
  // A lone surrogate that stands for no byte has no UTF-8 form.
  EXPECT_EQ(EncodeUtf8KeepingBytes(u"a\xD800"
                                   u"b",
                                   &complete),
            Bytes("a\xEF\xBF\xBD"
                  "b"));
  EXPECT_FALSE(complete);
  // Single-byte text with many letters is not taken for damaged UTF-8.
  EXPECT_EQ(DetectTextEncoding(EncodeCodePage(1251, kRussian).bytes), 1251);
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
    if (std::string_view(file) == "tika-english.cp500.txt") {
      EXPECT_EQ(code_page, 500) << "EBCDIC";
    }
    if (code_page == 0) code_page = 1252;
    const size_t skip = PreambleLength(code_page, bytes);
    EXPECT_TRUE(DecodeCodePage(code_page, std::span(bytes).subspan(skip)).complete)
        << file << " as " << code_page;
  }
}

}  // namespace
}  // namespace qw
