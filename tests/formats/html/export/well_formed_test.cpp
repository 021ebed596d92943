// What the writer makes of hostile document text must stay well-formed XML: checked with
// xmllint as an independent parser.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "base/utf.h"
#include "formats/html/export/css_style_collection.h"
#include "formats/html/export/html_text_writer.h"
#include "formats/html/export/test_element.h"
#include "formats/html/export/web_controls.h"

namespace qw::html {
namespace {

using Tag = HtmlTextWriterTag;

using testing::Element;

TEST(WellFormedOutput, HostileTextStaysInsideItsElementsAndAttributes) {
  // The shell's `command -v` returns non-zero when the tool is absent, and the test is then
  // skipped rather than failed.
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xmllint";
  const std::u16string hostile[] = {
      u"</p><script>x</script>",
      u"a\"b'c&d<e>f",
      std::u16string(u"ctl\u0001\u0008\u000B\u000C\u001F", 7) + char16_t(0xDC00),
      u"x\"><b",
      u"]]>&#0;&lt",
      u"\U0001F600 \u00E9",
  };
  Element html(Tag::Html);
  html.SetAttribute(u"xmlns", u"http://www.w3.org/1999/xhtml");
  auto& body = static_cast<Element&>(html.Controls().Add(std::make_unique<Element>(Tag::Body)));
  for (const std::u16string& text : hostile) {
    auto& p = static_cast<Element&>(body.Controls().Add(std::make_unique<Element>(Tag::P)));
    p.SetAttribute(u"title", text);
    p.SetAttribute(u"id", text);
    // Two layers apply here: the text is quoted as a CSS string first, then escaped by the writer
    // as part of the attribute value.
    p.Style().Add(u"font-family", QuoteFontFamily(text));
    auto& link = static_cast<Element&>(p.Controls().Add(std::make_unique<Element>(Tag::A)));
    link.SetAttribute(u"href", u"file:///" + text);
    link.text = text;
    auto& img = static_cast<Element&>(p.Controls().Add(std::make_unique<Element>(Tag::Img)));
    img.SetAttribute(u"src", text);
  }
  TextOutput out;
  HtmlTextWriter writer(out);
  html.RenderControl(writer);

  std::string path = std::string(QW_BINARY_DIR) + "/html_export_well_formed.xhtml";
  {
    // Binary mode keeps the bytes exactly as the writer made them.
    std::ofstream file(path, std::ios::binary);
    file << Utf16ToUtf8(out.Text());
  }
  // --noout leaves only the verdict in the exit status, and --nonet keeps the parser from fetching
  // anything.
  std::string command = "xmllint --noout --nonet '" + path + "'";
  // EXPECT rather than ASSERT, so the file is removed on failure too; the message carries the full
  // markup instead.
  EXPECT_EQ(std::system(command.c_str()), 0) << Utf16ToUtf8(out.Text());
  std::remove(path.c_str());
}

}  // namespace
}  // namespace qw::html
