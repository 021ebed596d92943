// Our RTF read by another reader: every RTF file of the corpus is loaded, written as RTF and given
// to `unrtf --html`; the words of unrtf's page are those of our own plain text of the document.
#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/stream.h"
#include "base/text_encoding.h"
#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/core/internal_api.h"
#include "formats/core/plain_text_format.h"
#include "formats/rtf/export/rtf_export_format.h"
#include "formats/rtf/import/rtf_format.h"
#include "model/document/document_model.h"
#include "support/run_tool.h"

namespace qw::rtf {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty vector, not
// an error.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void AppendCodePoint(std::u16string& out, uint32_t c) {
  // Zero and values above the Unicode range add nothing, so a bad reference vanishes from the
  // text.
  if (c == 0 || c > 0x10FFFF) return;
  if (c >= 0x10000) {
    // U+1F600 leaves 0xF600 after the subtraction: the upper ten bits 0x3D give D83D, the lower
    // ten 0x200 give DE00.
    out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
  } else {
    // Surrogate values pass through unchanged. That is how two references, one for each half, end
    // up side by side as a valid pair.
    out += static_cast<char16_t>(c);
  }
}

// The named character references unrtf writes (those of HTML 4).
const std::map<std::string, uint32_t>& NamedReferences() {
  // Built once, on first use. Lookup is case-sensitive and has to be: "Dagger" and "dagger" are
  // different characters.
  static const std::map<std::string, uint32_t> kNamed = {
      {"AElig", 0xC6},     {"Aacute", 0xC1},    {"Acirc", 0xC2},    {"Agrave", 0xC0},
      {"Alpha", 0x391},    {"Aring", 0xC5},     {"Atilde", 0xC3},   {"Auml", 0xC4},
      {"Beta", 0x392},     {"Ccedil", 0xC7},    {"Chi", 0x3A7},     {"Dagger", 0x2021},
      {"Delta", 0x394},    {"ETH", 0xD0},       {"Eacute", 0xC9},   {"Ecirc", 0xCA},
      {"Egrave", 0xC8},    {"Epsilon", 0x395},  {"Eta", 0x397},     {"Euml", 0xCB},
      {"Gamma", 0x393},    {"Iacute", 0xCD},    {"Icirc", 0xCE},    {"Igrave", 0xCC},
      {"Iota", 0x399},     {"Iuml", 0xCF},      {"Kappa", 0x39A},   {"Lambda", 0x39B},
      {"Mu", 0x39C},       {"Ntilde", 0xD1},    {"Nu", 0x39D},      {"OElig", 0x152},
      {"Oacute", 0xD3},    {"Ocirc", 0xD4},     {"Ograve", 0xD2},   {"Omega", 0x3A9},
      {"Omicron", 0x39F},  {"Oslash", 0xD8},    {"Otilde", 0xD5},   {"Ouml", 0xD6},
      {"Phi", 0x3A6},      {"Pi", 0x3A0},       {"Prime", 0x2033},  {"Psi", 0x3A8},
      {"Rho", 0x3A1},      {"Scaron", 0x160},   {"Sigma", 0x3A3},   {"THORN", 0xDE},
      {"Tau", 0x3A4},      {"Theta", 0x398},    {"Uacute", 0xDA},   {"Ucirc", 0xDB},
      {"Ugrave", 0xD9},    {"Upsilon", 0x3A5},  {"Uuml", 0xDC},     {"Xi", 0x39E},
      {"Yacute", 0xDD},    {"Yuml", 0x178},     {"Zeta", 0x396},    {"aacute", 0xE1},
      {"acirc", 0xE2},     {"acute", 0xB4},     {"aelig", 0xE6},    {"agrave", 0xE0},
      {"alefsym", 0x2135}, {"alpha", 0x3B1},    {"amp", 0x26},      {"and", 0x2227},
      {"ang", 0x2220},     {"aring", 0xE5},     {"asymp", 0x2248},  {"atilde", 0xE3},
      {"auml", 0xE4},      {"bdquo", 0x201E},   {"beta", 0x3B2},    {"brvbar", 0xA6},
      {"bull", 0x2022},    {"cap", 0x2229},     {"ccedil", 0xE7},   {"cedil", 0xB8},
      {"cent", 0xA2},      {"chi", 0x3C7},      {"circ", 0x2C6},    {"clubs", 0x2663},
      {"cong", 0x2245},    {"copy", 0xA9},      {"crarr", 0x21B5},  {"cup", 0x222A},
      {"curren", 0xA4},    {"dArr", 0x21D3},    {"dagger", 0x2020}, {"darr", 0x2193},
      {"deg", 0xB0},       {"delta", 0x3B4},    {"diams", 0x2666},  {"divide", 0xF7},
      {"eacute", 0xE9},    {"ecirc", 0xEA},     {"egrave", 0xE8},   {"empty", 0x2205},
      {"emsp", 0x2003},    {"ensp", 0x2002},    {"epsilon", 0x3B5}, {"equiv", 0x2261},
      {"eta", 0x3B7},      {"eth", 0xF0},       {"euml", 0xEB},     {"euro", 0x20AC},
      {"exist", 0x2203},   {"fnof", 0x192},     {"forall", 0x2200}, {"frasl", 0x2044},
      {"gamma", 0x3B3},    {"ge", 0x2265},      {"gt", 0x3E},       {"hArr", 0x21D4},
      {"harr", 0x2194},    {"hearts", 0x2665},  {"hellip", 0x2026}, {"iacute", 0xED},
      {"icirc", 0xEE},     {"iexcl", 0xA1},     {"igrave", 0xEC},   {"image", 0x2111},
      {"infin", 0x221E},   {"int", 0x222B},     {"iota", 0x3B9},    {"iquest", 0xBF},
      {"isin", 0x2208},    {"iuml", 0xEF},      {"kappa", 0x3BA},   {"lArr", 0x21D0},
      {"lambda", 0x3BB},   {"lang", 0x2329},    {"laquo", 0xAB},    {"larr", 0x2190},
      {"lceil", 0x2308},   {"ldquo", 0x201C},   {"le", 0x2264},     {"lfloor", 0x230A},
      {"lowast", 0x2217},  {"loz", 0x25CA},     {"lrm", 0x200E},    {"lsaquo", 0x2039},
      {"lsquo", 0x2018},   {"lt", 0x3C},        {"macr", 0xAF},     {"mdash", 0x2014},
      {"micro", 0xB5},     {"middot", 0xB7},    {"minus", 0x2212},  {"mu", 0x3BC},
      {"nabla", 0x2207},   {"nbsp", 0xA0},      {"ndash", 0x2013},  {"ne", 0x2260},
      {"ni", 0x220B},      {"not", 0xAC},       {"notin", 0x2209},  {"nsub", 0x2284},
      {"ntilde", 0xF1},    {"nu", 0x3BD},       {"oacute", 0xF3},   {"ocirc", 0xF4},
      {"oelig", 0x153},    {"ograve", 0xF2},    {"oline", 0x203E},  {"omega", 0x3C9},
      {"omicron", 0x3BF},  {"oplus", 0x2295},   {"or", 0x2228},     {"ordf", 0xAA},
      {"ordm", 0xBA},      {"oslash", 0xF8},    {"otilde", 0xF5},   {"otimes", 0x2297},
      {"ouml", 0xF6},      {"para", 0xB6},      {"part", 0x2202},   {"permil", 0x2030},
      {"perp", 0x22A5},    {"phi", 0x3C6},      {"pi", 0x3C0},      {"piv", 0x3D6},
      {"plusmn", 0xB1},    {"pound", 0xA3},     {"prime", 0x2032},  {"prod", 0x220F},
      {"prop", 0x221D},    {"psi", 0x3C8},      {"quot", 0x22},     {"rArr", 0x21D2},
      {"radic", 0x221A},   {"rang", 0x232A},    {"raquo", 0xBB},    {"rarr", 0x2192},
      {"rceil", 0x2309},   {"rdquo", 0x201D},   {"real", 0x211C},   {"reg", 0xAE},
      {"rfloor", 0x230B},  {"rho", 0x3C1},      {"rlm", 0x200F},    {"rsaquo", 0x203A},
      {"rsquo", 0x2019},   {"scaron", 0x161},   {"sdot", 0x22C5},   {"sect", 0xA7},
      {"shy", 0xAD},       {"sigma", 0x3C3},    {"sigmaf", 0x3C2},  {"sim", 0x223C},
      {"spades", 0x2660},  {"sub", 0x2282},     {"sube", 0x2286},   {"sum", 0x2211},
      {"sup", 0x2283},     {"supe", 0x2287},    {"szlig", 0xDF},    {"tau", 0x3C4},
      {"theta", 0x3B8},    {"thetasym", 0x3D1}, {"thinsp", 0x2009}, {"thorn", 0xFE},
      {"tilde", 0x2DC},    {"times", 0xD7},     {"trade", 0x2122},  {"uArr", 0x21D1},
      {"uacute", 0xFA},    {"uarr", 0x2191},    {"ucirc", 0xFB},    {"ugrave", 0xF9},
      {"uml", 0xA8},       {"upsih", 0x3D2},    {"upsilon", 0x3C5}, {"uuml", 0xFC},
      {"weierp", 0x2118},  {"xi", 0x3BE},       {"yacute", 0xFD},   {"yen", 0xA5},
      {"yuml", 0xFF},      {"zeta", 0x3B6},     {"zwj", 0x200D},    {"zwnj", 0x200C},
      {"phiv", 0x3D5}};
  return kNamed;
}

// The text of unrtf's page: the head and comments go, tags go (a line break or paragraph tag
// becomes a space), character references are decoded, and the halves of a surrogate pair that
// unrtf writes as two references are joined.
std::u16string HtmlText(const std::string& html) {
  std::string body = html;
  const size_t head_end = body.find("</head>");
  // 7 is the length of "</head>". A page without that tag is kept whole.
  if (head_end != std::string::npos) body.erase(0, head_end + 7);
  std::u16string text;
  // The scan runs over UTF-16 units, so all positions below count those units and not the bytes of
  // the page.
  const std::u16string utf16 = Utf8ToUtf16(body);
  for (size_t i = 0; i < utf16.size();) {
    // Comments are tested before tags because a comment may hold a ">" that would end a tag too
    // early. A comment leaves no space behind, and one without an end swallows the rest of the
    // page.
    if (utf16.compare(i, 4, u"<!--") == 0) {
      const size_t end = utf16.find(u"-->", i + 4);
      i = end == std::u16string::npos ? utf16.size() : end + 3;
      continue;
    }
    if (utf16[i] == u'<') {
      const size_t end = utf16.find(u'>', i);
      i = end == std::u16string::npos ? utf16.size() : end + 1;
      // The space keeps the text on both sides of a tag from running together into one word.
      text += u' ';
      continue;
    }
    if (utf16[i] == u'&') {
      const size_t end = utf16.find(u';', i);
      // The distance counts the "&", so a name has at most nine characters; the longest in the
      // table, "thetasym", has eight. An ampersand with no semicolon that near is taken as
      // ordinary text.
      if (end != std::u16string::npos && end - i <= 10) {
        const std::string name = Utf16ToUtf8(utf16.substr(i + 1, end - i - 1));
        uint32_t code = 0;
        bool known = false;
        if (!name.empty() && name[0] == '#') {
          // For "#xE9" the digits start at 2 in base 16, for "#233" at 1 in base 10; both give é.
          const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
          // std::stoul throws when there are no digits or the number is too large. The reference
          // then stays unknown and is copied as it stands.
          try {
            code =
                static_cast<uint32_t>(std::stoul(name.substr(hex ? 2 : 1), nullptr, hex ? 16 : 10));
            known = true;
          } catch (const std::exception&) {
          }
        } else if (const auto found = NamedReferences().find(name);
                   found != NamedReferences().end()) {
          code = found->second;
          known = true;
        }
        if (known) {
          AppendCodePoint(text, code);
          i = end + 1;
          continue;
        }
      }
    }
    // Ordinary characters land here, and so does the "&" of an unknown reference, whose remaining
    // characters follow one by one.
    text += utf16[i++];
  }
  return text;
}

// Letters and digits in runs, as the corpus tools count words.
std::vector<std::u16string> WordsOf(const std::u16string& text) {
  std::vector<std::u16string> words;
  std::u16string word;
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    UChar32 c;
    // U16_NEXT moves i past one unit or a whole surrogate pair, so start to i is the full
    // character and letters outside the basic plane stay intact.
    U16_NEXT(text.data(), i, text.size(), c);
    if (u_isalnum(c)) {
      word.append(text, start, i - start);
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      // A moved-from string has an unspecified value; clearing it makes the next word start empty.
      word.clear();
    }
  }
  // Text that ends in a letter or digit has no separator to store its last word.
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// Twice the shared words over the words of both, order left aside.
double WordSimilarity(const std::vector<std::u16string>& a, const std::vector<std::u16string>& b) {
  // Two empty texts count as equal, which also avoids dividing zero by zero. If just one is empty
  // the result is 0.
  if (a.empty() && b.empty()) return 1.0;
  std::unordered_map<std::u16string, int64_t> counts;
  for (const auto& word : a) ++counts[word];
  size_t shared = 0;
  for (const auto& word : b) {
    auto it = counts.find(word);
    // Each word of a can be matched once, so repeats count only as often as both sides have them.
    // For {x, x, y} and {x, y, y} two words are shared, giving 2 * 2 / 6 = 0.667.
    if (it != counts.end() && it->second > 0) {
      --it->second;
      ++shared;
    }
  }
  return 2.0 * static_cast<double>(shared) / static_cast<double>(a.size() + b.size());
}

// The words of our plain text, which holds what unrtf shows of the document beside the body: the
// list labels (it reads the labels the writer leaves for readers without lists) and the text of
// the notes (it shows a note's text where the note is, our plain text after the body).
std::vector<std::u16string> OurWords(const std::u16string& plain_text) {
  // Nothing is filtered here: the plain-text options set in the test already fit our text to what
  // unrtf shows.
  return WordsOf(plain_text);
}

// The test needs the unrtf program and the corpus directory. Both texts compared come from the
// same loaded model, one through our RTF and unrtf, the other through the plain-text writer, so
// what the import itself loses does not lower the score.
TEST(RtfUnrtf, AnotherReaderFindsOurWords) {
  RegisterPlainTextFileFormats();
  RegisterRtfImportFileFormat();
  RegisterRtfExportFormat();
  // The process id keeps test processes that run at the same time from overwriting each other's
  // file. Within one run the same path is reused for every document.
  const fs::path written =
      fs::temp_directory_path() / ("qw_unrtf_" + std::to_string(getpid()) + ".rtf");
  int compared = 0;
  // Directory order is unspecified, so messages carry the file name and not an index.
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(QW_CORPUS_DIR) / "rtf")) {
    const std::string name = "rtf/" + entry.path().filename().string();
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    MemoryStream in(ReadBytes(entry.path()));
    LoadDocument(*model, in, RichEditDocumentFormat::Undefined, u"");
    MemoryStream rtf;
    SaveDocument(*model, rtf, RichEditDocumentFormat::Rtf, u"");
    {
      // The inner block closes the stream, which flushes the file before unrtf opens it.
      std::ofstream out(written, std::ios::binary);
      out.write(reinterpret_cast<const char*>(rtf.Data().data()),
                static_cast<std::streamsize>(rtf.Data().size()));
    }
    const qw::testing::ToolResult unrtf =
        qw::testing::RunTool({"unrtf", "--html", "--nopict", written.string()});
    // Without a page there is nothing to compare, so a failing tool ends the test at once. A low
    // similarity below is only recorded, and the remaining files are still compared.
    ASSERT_EQ(unrtf.exit_code, 0) << name << ": " << unrtf.output.substr(0, 200);
    PlainTextDocumentExporterOptions options;
    // Must agree with the decoding below, which takes the saved bytes as UTF-8.
    options.SetEncoding(kCodePageUtf8);
    options.SetWriteEncodingPreamble(false);
    // unrtf shows a note's text where its reference is, without a number: ours are left out.
    options.SetFootNoteNumberStringFormat(u" ");
    options.SetEndNoteNumberStringFormat(u" ");
    MemoryStream plain;
    InternalAPIOf(*model).SaveDocumentPlainTextContent(plain, options);
    // The length is passed along because the saved bytes are not a null-terminated string.
    const std::u16string ours = Utf8ToUtf16(
        std::string_view(reinterpret_cast<const char*>(plain.Data().data()), plain.Data().size()));
    const double similarity = WordSimilarity(OurWords(ours), WordsOf(HtmlText(unrtf.output)));
    // Printed for passing files too, which shows how close each one is to the limit.
    std::printf("%s unrtf_similarity=%.3f\n", name.c_str(), similarity);
    // With 1000 words on each side, at least 950 must be shared. Word order does not count, so
    // notes may stand in different places.
    EXPECT_GE(similarity, 0.95) << name;
    ++compared;
  }
  fs::remove(written);
  // Guards against a missing or thinned-out corpus, with which the loop would pass after comparing
  // little or nothing; at least 41 files are needed.
  EXPECT_GT(compared, 40);
  UnregisterRtfExportFormat();
  UnregisterRtfImportFileFormat();
  UnregisterPlainTextFileFormats();
}

}  // namespace
}  // namespace qw::rtf
