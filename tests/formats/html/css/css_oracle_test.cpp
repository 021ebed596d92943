// Our selectors' specificities, named colours and style-sheet declarations against the
// distribution's python3-cssselect, python3-webcolors and python3-tinycss2, as independent
// oracles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/utf.h"
#include "formats/html/css/css_parser.h"
#include "formats/html/css/css_property_table.h"
#include "formats/html/css/css_selectors.h"
#include "formats/html/css/units_only_model.h"
#include "model/fields/outside_tool.h"

namespace qw {
namespace {

using testing_support::kPython;
using testing_support::Lines;
using testing_support::RunTool;

// Runs the script with the lines on its standard input; nothing when the module is missing.
std::optional<std::vector<std::string>> Oracle(const char* script,
                                               const std::vector<std::string>& lines) {
  // Script and input go through two files in the test's temporary folder, and the tool's output
  // comes back split into lines. A file that cannot be opened gives the same empty result as a
  // tool run without output, and the callers turn that into a skipped test. Both file names are
  // fixed, so calls have to run one after another.
  const std::string folder = ::testing::TempDir();
  const std::string script_file = folder + "/qw-css-oracle.py";
  const std::string input_file = folder + "/qw-css-oracle-input";
  FILE* file = std::fopen(script_file.c_str(), "wb");
  if (!file) return std::nullopt;
  std::fputs(script, file);
  // Closing flushes the buffered text, which must be on disk before the interpreter opens the
  // file.
  std::fclose(file);
  file = std::fopen(input_file.c_str(), "wb");
  if (!file) return std::nullopt;
  // One item per line, so an item must not contain a line break itself. An empty list leaves an
  // empty input file.
  for (const std::string& line : lines) std::fprintf(file, "%s\n", line.c_str());
  std::fclose(file);
  std::optional<std::string> output =
      RunTool(std::string(kPython) + " " + script_file + " < " + input_file);
  // Both files are removed before the result is examined, so a failed run leaves nothing behind
  // either.
  std::remove(script_file.c_str());
  std::remove(input_file.c_str());
  if (!output) return std::nullopt;
  return Lines(*output);
}

// Without "*", which we count as a name and CSS does not; each part stays below 255.
TEST(CssOracle, SpecificityAgreesWithCssselect) {
  const std::vector<std::string> selectors = {"p",
                                              "div p",
                                              "div > p",
                                              "h1 + p",
                                              ".a",
                                              "p.a",
                                              ".a.b",
                                              ".a.b.c",
                                              "#x",
                                              "p#x",
                                              "#x.a",
                                              "div#x.a.b",
                                              "[title]",
                                              "a[href$='x.pdf']",
                                              "[lang|=en]",
                                              "p[title].a",
                                              "a:hover",
                                              "a:hover:focus",
                                              "li:first-child",
                                              "ul li",
                                              "ul ol li",
                                              "ul > li.a",
                                              "table tr td",
                                              "td.a.b#c",
                                              "div div div div",
                                              "#a #b",
                                              "#a #b #c",
                                              ".a .b .c .d",
                                              "body p span",
                                              "p span.x",
                                              "span[class~=b]",
                                              "div.a > p.b + span.c",
                                              "h1.title",
                                              "a[href][title]",
                                              "a:link",
                                              "a:visited.x",
                                              "#main > .box p",
                                              "ol#x > li.y",
                                              "html body div#c p.d span.e",
                                              "div.a.b.c.d.e",
                                              "#x[title]",
                                              "p:hover span",
                                              "form input[type=text]",
                                              "td[nowrap]",
                                              "a.b[c]:hover",
                                              "div p.a.b",
                                              "h1 h2 h3 h4 h5",
                                              "span#s.t.u[v]",
                                              "p.mso",
                                              "table.MsoTable td"};
  ASSERT_EQ(selectors.size(), 50u);
  // Packs the three counts into one number, base 256: ids, then classes, attributes and
  // pseudo-classes, then element names. For "div#x.a.b" they are 1, 2 and 1, giving 65536 + 512 +
  // 1 = 66049. Counts this small cannot carry into the next part, so equal numbers mean equal
  // triples.
  constexpr const char* kScript = R"(
import sys, cssselect
for line in sys.stdin.read().splitlines():
    a, b, c = cssselect.parse(line)[0].specificity()
    print(a * 65536 + b * 256 + c)
)";
  const std::optional<std::vector<std::string>> expected = Oracle(kScript, selectors);
  if (!expected) GTEST_SKIP() << "python3-cssselect is not installed";
  // Rows are matched to selectors by index alone, so a missing or extra row has to stop the test
  // before the loop.
  ASSERT_EQ(expected->size(), selectors.size());
  for (size_t i = 0; i < selectors.size(); ++i) {
    const SelectorList parsed = SelectorParser(Utf8ToUtf16(selectors[i])).Parse();
    // None of the selectors has a comma, so each must parse to a list of one; front() relies on
    // that.
    ASSERT_EQ(parsed.size(), 1u) << selectors[i];
    EXPECT_EQ(std::to_string(parsed.front()->Specificity()), (*expected)[i]) << selectors[i];
  }
}

// Every CSS3 name but DarkSeaGreen, whose value here is the one this reader has always used.
TEST(CssOracle, NamedColoursAgreeWithWebcolors) {
  // Prints one "name HEX" row per colour; value[1:] drops the leading "#".
  constexpr const char* kScript = R"(
import webcolors
for name, value in sorted(webcolors.CSS3_NAMES_TO_HEX.items()):
    print(name, value[1:].upper())
)";
  // The script reads nothing from its standard input, hence the empty list.
  const std::optional<std::vector<std::string>> rows = Oracle(kScript, {});
  if (!rows) GTEST_SKIP() << "python3-webcolors is not installed";
  ASSERT_GE(rows->size(), 147u);
  for (const std::string& row : *rows) {
    const size_t space = row.find(' ');
    const std::string name = row.substr(0, space);
    // The oracle's value has no alpha, so full opacity is added: "red FF0000" becomes 0xFFFF0000.
    const auto value =
        static_cast<AlphaColor>(0xFF000000u | std::stoul(row.substr(space + 1), nullptr, 16));
    // The CSS3 value ends in 8F where ours ends in 8B, so this name is checked against our own
    // constant and kept out of the general comparison.
    if (name == "darkseagreen") {
      EXPECT_EQ(CssParser::GetCssColor(u"darkseagreen"), 0xFF8FBC8Bu);
      continue;
    }
    EXPECT_EQ(CssParser::GetCssColor(Utf8ToUtf16(name)), value) << name;
  }
}

// Hands every declaration it reads to a handler that writes down the name and the values.
class RecordingCssParser final : public CustomCssParser {
 public:
  // Registers one handler for each distinct name passed in; a property outside that list has no
  // handler here and leaves no row. The handlers keep a pointer to this object, so it must stay in
  // place while its table is in use.
  RecordingCssParser(const CustomDocumentModel& model, const std::vector<std::u16string>& names)
      : CustomCssParser(model) {
    for (const std::u16string& name : names) {
      // The table is keyed by the upper-case form. The names arrive once per declaration, so
      // repeats are common and are skipped.
      const std::u16string upper = CssKeywordToUpper(name);
      if (table_.Find(upper)) continue;
      // The name is captured by value, because the list it comes from need not outlive the
      // constructor. The row therefore shows the oracle's spelling, not the style sheet's.
      table_.Add(upper, [this, name](CssProperties&, const std::vector<std::u16string>& values) {
        // Must match the script's print format character for character, as rows are compared as
        // plain strings: font-family with Arial and "Times New Roman" gives "font-family: [Arial]
        // [Times New Roman]".
        std::string row = Utf16ToUtf8(name) + ":";
        for (const std::u16string& value : values) row += " [" + Collapse(Utf16ToUtf8(value)) + "]";
        declarations.push_back(row);
      });
    }
  }
  // The counterpart of the script's collapse(): a run of white space becomes one space, with none
  // at either end, so "  a \n b " gives "a b".
  static std::string Collapse(const std::string& text) {
    std::string out;
    for (const char c : text) {
      const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
      // Dropping a space after a space, or at the start, means at most one can be left at the end
      // for the loop below to remove.
      if (space && (out.empty() || out.back() == ' ')) continue;
      out += space ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  }
  // Rows in the order the handlers ran; the test compares them position by position.
  std::vector<std::string> declarations;

 protected:
  // Supplies the recording handlers in place of a regular property table.
  const CssKeywordTranslatorTable& KeywordTable() const override { return table_; }

 private:
  CssKeywordTranslatorTable table_;
};

// The style blocks of the corpus's pages: the names and comma-separated values each declaration
// of a top-level rule hands its handler, quotes and "!important" taken off, at-rules holding
// rules left out.
TEST(CssOracle, CorpusStyleBlocksDeclareAsTinycss2Reads) {
  // Prints a BLOCK row with the path and two byte offsets, then one row per declaration in that
  // block. The offsets run from just after the opening tag's ">" to the start of the closing tag.
  // They are found in a lower-cased copy, which for bytes has the same length, so they fit the
  // original data as well.
  constexpr const char* kScript = R"(
import sys, tinycss2
def collapse(text):
    return ' '.join(text.split())
for path in sys.stdin.read().splitlines():
    data = open(path, 'rb').read()
    lower = data.lower()
    at = 0
    while True:
        start = lower.find(b'<style', at)
        if start < 0: break
        start = lower.find(b'>', start) + 1
        end = lower.find(b'</style', start)
        if end < 0: break
        at = end
        print('BLOCK', path, start, end)
        css = data[start:end].decode('utf-8', errors='replace')
        for rule in tinycss2.parse_stylesheet(css, skip_comments=True, skip_whitespace=True):
            # An at-rule holding declarations (@page) hands them over too, under a selector that
            # matches no tag; one holding rules (@media) is skipped whole.
            if rule.type == 'at-rule' and (rule.content is None or
                    any(token.type == '{} block' for token in rule.content)): continue
            if rule.type not in ('qualified-rule', 'at-rule'): continue
            for decl in tinycss2.parse_declaration_list(rule.content, skip_comments=True, skip_whitespace=True):
                if decl.type != 'declaration': continue
                values, current = [], ''
                for token in decl.value:
                    if token.type == 'literal' and token.value == ',':
                        values.append(current); current = ''
                    elif token.type == 'string':
                        current += token.value
                    elif token.type != 'comment':
                        current += token.serialize()
                values.append(current)
                # A declaration without a value sets nothing and reaches no handler.
                if values == [''] or all(not v.strip() for v in values): continue
                print(decl.lower_name + ':' + ''.join(' [' + collapse(v) + ']' for v in values))
)";
  const std::filesystem::path corpus = std::filesystem::path(QW_CORPUS_DIR) / "html";
  std::vector<std::string> files;
  // The iteration order is unspecified, which does no harm: each BLOCK row names its own file.
  for (const auto& entry : std::filesystem::directory_iterator(corpus))
    files.push_back(entry.path().string());
  const std::optional<std::vector<std::string>> rows = Oracle(kScript, files);
  if (!rows) GTEST_SKIP() << "python3-tinycss2 is not installed";
  // Each block with what the oracle read in it.
  struct Block {
    std::string file;
    size_t start;
    size_t end;
    std::vector<std::string> declarations;
  };
  std::vector<Block> blocks;
  std::vector<std::u16string> names;
  for (const std::string& row : *rows) {
    if (row.starts_with("BLOCK ")) {
      // The width 4095 leaves room for the terminating zero. %s stops at white space, so a path
      // containing a space normally yields fewer than three fields and fails the assertion.
      char path[4096];
      size_t start = 0;
      size_t end = 0;
      ASSERT_EQ(std::sscanf(row.c_str(), "BLOCK %4095s %zu %zu", path, &start, &end), 3) << row;
      blocks.push_back({path, start, end, {}});
      continue;
    }
    // back() needs an element, so a declaration row ahead of the first BLOCK row has to end the
    // test here.
    ASSERT_FALSE(blocks.empty());
    blocks.back().declarations.push_back(row);
    // The name is everything before the first colon: "margin: [1px]" adds "margin".
    names.push_back(Utf8ToUtf16(row.substr(0, row.find(':'))));
  }
  // With no blocks the loop below would check nothing and the test would still pass.
  ASSERT_FALSE(blocks.empty());
  const auto model = UnitsOnlyModel::Create();
  size_t declarations = 0;
  for (const Block& block : blocks) {
    // Binary mode keeps line endings untouched, so the offsets the script took from the raw bytes
    // cut out the same text here.
    std::ifstream in(block.file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A new parser for each block starts with no rows. It gets the names from all blocks, so a
    // declaration that only we read in this block still shows up, provided the oracle met its name
    // somewhere.
    RecordingCssParser parser(*model, names);
    (void)parser.Parse(Utf8ToUtf16(text.substr(block.start, block.end - block.start)));
    declarations += block.declarations.size();
    const std::vector<std::string>& ours = parser.declarations;
    const std::vector<std::string>& theirs = block.declarations;
    // The four-iterator form stops at the end of the shorter list, so both iterators must be at
    // their ends for the lists to be equal. If ours has three rows and theirs the same three plus
    // one, a is at its end but b is not, and the message reports declaration 3 with "(none)" for
    // ours.
    const auto [a, b] = std::mismatch(ours.begin(), ours.end(), theirs.begin(), theirs.end());
    EXPECT_TRUE(a == ours.end() && b == theirs.end())
        << block.file << " at " << block.start << ": declaration " << (a - ours.begin())
        << ", ours \"" << (a == ours.end() ? "(none)" : *a) << "\", tinycss2 \""
        << (b == theirs.end() ? "(none)" : *b) << "\"";
  }
  // Shows how much the corpus really covered, which a bare pass would not tell.
  std::printf("%zu style blocks, %zu declarations\n", blocks.size(), declarations);
}

}  // namespace
}  // namespace qw
