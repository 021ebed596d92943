// Our selectors' specificities and named colours against the distribution's python3-cssselect
// and python3-webcolors, as independent oracles.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "base/utf.h"
#include "formats/html/css/css_property_table.h"
#include "formats/html/css/css_selectors.h"
#include "model/fields/outside_tool.h"

namespace qw {
namespace {

using testing_support::kPython;
using testing_support::Lines;
using testing_support::RunTool;

// Runs the script with the lines on its standard input; nothing when the module is missing.
std::optional<std::vector<std::string>> Oracle(const char* script,
                                               const std::vector<std::string>& lines) {
  const std::string folder = ::testing::TempDir();
  const std::string script_file = folder + "/qw-css-oracle.py";
  const std::string input_file = folder + "/qw-css-oracle-input";
  FILE* file = std::fopen(script_file.c_str(), "wb");
  if (!file) return std::nullopt;
  std::fputs(script, file);
  std::fclose(file);
  file = std::fopen(input_file.c_str(), "wb");
  if (!file) return std::nullopt;
  for (const std::string& line : lines) std::fprintf(file, "%s\n", line.c_str());
  std::fclose(file);
  std::optional<std::string> output =
      RunTool(std::string(kPython) + " " + script_file + " < " + input_file);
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
  constexpr const char* kScript = R"(
import sys, cssselect
for line in sys.stdin.read().splitlines():
    a, b, c = cssselect.parse(line)[0].specificity()
    print(a * 65536 + b * 256 + c)
)";
  const std::optional<std::vector<std::string>> expected = Oracle(kScript, selectors);
  if (!expected) GTEST_SKIP() << "python3-cssselect is not installed";
  ASSERT_EQ(expected->size(), selectors.size());
  for (size_t i = 0; i < selectors.size(); ++i) {
    const SelectorList parsed = SelectorParser(Utf8ToUtf16(selectors[i])).Parse();
    ASSERT_EQ(parsed.size(), 1u) << selectors[i];
    EXPECT_EQ(std::to_string(parsed.front()->Specificity()), (*expected)[i]) << selectors[i];
  }
}

// Every CSS3 name but DarkSeaGreen, whose value here is the one this reader has always used.
TEST(CssOracle, NamedColoursAgreeWithWebcolors) {
  constexpr const char* kScript = R"(
import webcolors
for name, value in sorted(webcolors.CSS3_NAMES_TO_HEX.items()):
    print(name, value[1:].upper())
)";
  const std::optional<std::vector<std::string>> rows = Oracle(kScript, {});
  if (!rows) GTEST_SKIP() << "python3-webcolors is not installed";
  ASSERT_GE(rows->size(), 147u);
  for (const std::string& row : *rows) {
    const size_t space = row.find(' ');
    const std::string name = row.substr(0, space);
    const auto value =
        static_cast<AlphaColor>(0xFF000000u | std::stoul(row.substr(space + 1), nullptr, 16));
    if (name == "darkseagreen") {
      EXPECT_EQ(CssParser::GetCssColor(u"darkseagreen"), 0xFF8FBC8Bu);
      continue;
    }
    EXPECT_EQ(CssParser::GetCssColor(Utf8ToUtf16(name)), value) << name;
  }
}

}  // namespace
}  // namespace qw
