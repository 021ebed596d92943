// The tags our tokenizer reads from well-formed markup, against html5lib's tokenizer (the
// distribution's python3-html5lib) as an independent oracle.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "base/utf.h"
#include "formats/html/import/html_parser.h"
#include "model/fields/outside_tool.h"

namespace qw::html {
namespace {

using testing_support::kPython;
using testing_support::Lines;
using testing_support::RunTool;

// One line per tag: "O", "/" or "E" (self-closed), the name in upper case and the attribute names.
constexpr const char* kScript = R"(
import sys
from html5lib._tokenizer import HTMLTokenizer
from html5lib.constants import tokenTypes
kinds = {tokenTypes['StartTag']: 'O', tokenTypes['EndTag']: '/', tokenTypes['EmptyTag']: 'E'}
for text in sys.stdin.read().split('\x00'):
    for token in HTMLTokenizer(text):
        kind = kinds.get(token['type'])
        if kind is None:
            continue
        if kind == 'O' and token.get('selfClosing'):
            kind = 'E'
        names = [name.upper() for name in token.get('data', {})] if kind != '/' else []
        print(kind, token['name'].upper(), ' '.join(names))
    print('--')
)";

// Writes each tag in the form the test builds from the script's output: kind, numeric identifier,
// then attribute names, so a td with nowrap becomes "O", its number and "NOWRAP". Attribute values
// are left out, so the comparison doesn't cover them.
std::string OurTags(const std::string& text) {
  HtmlParser parser;
  const std::u16string wide = Utf8ToUtf16(text);
  HtmlCharReader reader(wide);
  std::string out;
  while (HtmlElementPtr element = parser.ParseNext(reader)) {
    const HtmlElementType type = element->ElementType();
    // Text and comments give no row, just as the script drops token types that aren't in its
    // table. A doctype, which our parser returns as a comment, therefore leaves no row on either
    // side.
    if (type != HtmlElementType::OpenTag && type != HtmlElementType::CloseTag &&
        type != HtmlElementType::EmptyTag)
      continue;
    const auto& tag = static_cast<const Tag&>(*element);
    out += type == HtmlElementType::OpenTag    ? "O "
           : type == HtmlElementType::CloseTag ? "/ "
                                               : "E ";
    out += std::to_string(static_cast<int>(tag.NameId()));
    // The space goes before each name, so a tag without attributes ends right after its number.
    // The expected rows follow the same rule.
    for (const Attribute& attribute : tag.Attributes()) out += " " + Utf16ToUtf8(attribute.name);
    out += "\n";
  }
  return out;
}

TEST(HtmlTokenizerOracle, TagsAgreeWithHtml5lib) {
  const std::vector<std::string> inputs = {
      "<b>x</b>",
      "<p align=center class=\"a b\">t</p>",
      "<BR/><br /><hr noshade>",
      "<img src=\"a b.png\" alt=x width='10'>",
      "<a href=/x>root</a><a id=here />",
      "<td nowrap>cell</td>",
      "<p  align = center >spaced</p>",
      "<!DOCTYPE html><html><head><title>T</title></head><body>b</body></html>",
      "<ul><li>one<li>two</ul><ol start=3><li value=5>x</ol>",
      "<table border=1><tr><td colspan=2>a</td></tr></table>",
      "<font size=+2 color=red face='Arial, Helvetica'>f</font>",
      "x &lt; y <!-- a > b --> <i>z</i>",
      "<div><span style='color:red'>s</span></div>",
      "<pre>a  b</pre><blockquote>q</blockquote><center>c</center>",
      "<h1>1</h1><h6>6</h6><sub>s</sub><sup>t</sup><code>c</code>",
  };
  std::string stdin_text;
  // The script splits its input at NUL. The one-character string is needed because appending the
  // literal "\0" would add nothing.
  for (const std::string& input : inputs) stdin_text += input + std::string(1, '\0');
  // A NUL left at the end would make the script read one more, empty input.
  stdin_text.pop_back();
  // The inputs go through a file: they hold quotes a shell would take.
  const std::string folder = ::testing::TempDir();
  const std::string input_file = folder + "/qw-html5lib-input";
  const std::string script_file = folder + "/qw-html5lib.py";
  {
    FILE* file = std::fopen(input_file.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // The length is given explicitly because the text holds NULs, at which fputs would stop.
    std::fwrite(stdin_text.data(), 1, stdin_text.size(), file);
    std::fclose(file);
    file = std::fopen(script_file.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs(kScript, file);
    std::fclose(file);
  }
  const std::optional<std::string> output =
      RunTool(std::string(kPython) + " " + script_file + " < " + input_file);
  // Both files are removed before the result is looked at, so a skipped test leaves none behind.
  std::remove(input_file.c_str());
  std::remove(script_file.c_str());
  if (!output) GTEST_SKIP() << "python3-html5lib is not installed";
  // Each "--" closes one input's group and opens the next, so n inputs give n + 1 groups, the last
  // one empty. That is why the size check below is "at least" and not "equal".
  std::vector<std::string> expected(1);
  for (const std::string& line : Lines(*output)) {
    if (line == "--") {
      expected.emplace_back();
      continue;
    }
    // The oracle's name becomes our identifier, so that names we do not know compare as Unknown.
    const size_t name_end = line.find(' ', 2);
    // For "O P ALIGN CLASS" the name starts at 2 and ends at 3, giving "P", and the rest is "ALIGN
    // CLASS". With no space after the name, the count is larger than the line and substr takes all
    // that is left.
    const std::string name = line.substr(2, name_end - 2);
    std::string row =
        line.substr(0, 2) + std::to_string(static_cast<int>(GetTagNameId(Utf8ToUtf16(name))));
    // The script prints a space after the name even when there are no attributes. The rest is then
    // empty and must not add a space to the row.
    const std::string attributes = name_end == std::string::npos ? "" : line.substr(name_end + 1);
    if (!attributes.empty()) row += " " + attributes;
    expected.back() += row + "\n";
  }
  ASSERT_GE(expected.size(), inputs.size());
  for (size_t i = 0; i < inputs.size(); ++i)
    EXPECT_EQ(OurTags(inputs[i]), expected[i]) << inputs[i];
}

}  // namespace
}  // namespace qw::html
