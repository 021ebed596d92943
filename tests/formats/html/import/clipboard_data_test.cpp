#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/utf.h"
#include "formats/html/import/html_clipboard_data.h"
#include "formats/html/import/html_read.h"

namespace qw::html {
namespace {

HtmlClipboardData Data(std::string_view bytes) {
  return HtmlClipboardData(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// A header line with a ten-digit value.
std::string Header(const char* key, int value) {
  char line[64];
  std::snprintf(line, sizeof line, "%s:%010d\r\n", key, value);
  return line;
}

// The header counts bytes, the offsets it gives count characters.
TEST(HtmlClipboardData, HeaderOffsetsBecomeCharacterOffsets) {
  const std::string header =
      "Version:0.9\r\nStartHTML:0000000105\r\nStartFragment:0000000141\r\n"
      "EndFragment:0000000160\r\nSourceURL:file:///\r\n";
  ASSERT_EQ(header.size(), 105u);
  const std::string page = header +
                           "<html><body>abcd<!--StartFragment--><b>caf\xC3\xA9 na\xC3\xAFve</b>"
                           "<!--EndFragment-->efgh</body></html>";
  ASSERT_EQ(page.find("<b>"), 141u);
  ASSERT_EQ(page.find("<!--End"), 160u);
  const HtmlClipboardData data = Data(page);
  EXPECT_EQ(data.HtmlContent().substr(0, 6), u"<html>");
  EXPECT_EQ(data.StartFragment(), 36);
  EXPECT_EQ(data.EndFragment(), 53);
  EXPECT_EQ(data.SourceUri(), u"file:///");

  // Only the fragment lies between the marks the reader leaves.
  auto model = DocumentModel::Create();
  HtmlImporter importer(*model, std::make_shared<HtmlDocumentImporterOptions>());
  importer.RegisterCommentMarksToCollectPositions({u"StartFragment", u"EndFragment"});
  const std::string utf8 = "\xEF\xBB\xBF" + Utf16ToUtf8(data.HtmlWithFragmentMarks());
  MemoryStream stream(std::string_view(utf8.data(), utf8.size()));
  importer.Import(&stream);
  const std::u16string text = StoryText(*model);
  const int32_t start = importer.GetMarkPosition(u"StartFragment");
  const int32_t end = importer.GetMarkPosition(u"EndFragment");
  ASSERT_GE(start, 0);
  EXPECT_EQ(text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)),
            u"caf\u00E9 na\u00EFve");
}

TEST(HtmlClipboardData, FragmentsAsTheHeaderOrItsAbsenceGivesThem) {
  struct Case {
    std::string bytes;
    std::u16string marked;  // the HTML with its one pair of marks
  };
  const std::string s = "<!--StartFragment-->";
  const std::string e = "<!--EndFragment-->";
  const std::vector<Case> cases = {
      // No StartHTML: the HTML starts at the fragment (the header is 50 bytes).
      {Header("StartFragment", 53) + Header("EndFragment", 54) + "<p>x</p>",
       Utf8ToUtf16(s + "x" + e + "</p>")},
      // Offsets beyond the data are clamped; an end before the start is an empty fragment.
      {Header("StartHTML", 48) + Header("StartFragment", 9999) + "<p>x</p>",
       Utf8ToUtf16("<p>x</p>" + s + e)},
      {Header("StartHTML", 72) + Header("StartFragment", 75) + Header("EndFragment", 73) + "<p>xy",
       Utf8ToUtf16("<p>" + s + e + "xy")},
      // Data without a header is one fragment, the whole page; comments elsewhere leave one pair.
      {"<p>a" + s + "b" + e + "c" + s, Utf8ToUtf16(s + "<p>abc" + e)},
      {"\xEF\xBB\xBF<p>\xC3\xA9", Utf8ToUtf16(s + "<p>\xC3\xA9" + e)},
      {std::string("\xFF\xFE<\0p\0>\0x\0", 10), Utf8ToUtf16(s + "<p>x" + e)},
  };
  for (const Case& c : cases) EXPECT_EQ(Data(c.bytes).HtmlWithFragmentMarks(), c.marked) << c.bytes;
}

}  // namespace
}  // namespace qw::html
