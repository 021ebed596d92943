// Pasting HTML: the page is read whole and only its fragment reaches the story, as one undo step.
#include "formats/html/import/html_paste_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/html/import/html_read.h"
#include "model/core/selection_ranges.h"
#include "model/marks/piece_table_marks.h"

namespace qw::html {
namespace {

// Offers "HTML Format" with the bytes it is given.
class HtmlBytesSource final : public IPasteSource {
 public:
  // The bytes may hold zeros, as UTF-16 text does, so they travel as a std::string with its own
  // length, never as a C string.
  explicit HtmlBytesSource(std::string bytes) : bytes_(std::move(bytes)) {}
  bool ContainsData(std::u16string_view format, bool) const override {
    return format == u"HTML Format";
  }
  // Answers for the same single format as ContainsData and gives an empty vector for others; each
  // call returns a fresh copy.
  std::vector<uint8_t> GetData(std::u16string_view format, bool) const override {
    if (format != u"HTML Format") return {};
    return {bytes_.begin(), bytes_.end()};
  }
  std::u16string GetDataAsText(std::u16string_view, bool) const override { return {}; }

 private:
  std::string bytes_;
};

// The "Key:value" lines before the page, their offsets computed from the page's bytes.
std::string WithHeader(const std::string& page, bool with_start_html, const char* source_url) {
  // Ten zero-padded digits give a line the same length for each offset used here, so a line can be
  // measured with 0 before its real value is known.
  const auto line = [](const char* key, size_t value) {
    char text[64];
    std::snprintf(text, sizeof text, "%s:%010zu\r\n", key, value);
    return std::string(text);
  };
  std::string fixed = "Version:0.9\r\n";
  if (source_url) fixed += std::string("SourceURL:") + source_url + "\r\n";
  // Offsets count from the first header byte, so the header's full size is needed before its lines
  // are written. With StartHTML and no source URL it is 13 + 22 + 26 + 24 = 85.
  const size_t start = fixed.size() + (with_start_html ? line("StartHTML", 0).size() : 0) +
                       line("StartFragment", 0).size() + line("EndFragment", 0).size();
  // The page must hold both marks. The start lies just past the 20 bytes of the first start mark,
  // the end on the first end mark: in the "extra marks" page 24 and 25, written as 109 and 110.
  const size_t fragment = page.find("<!--StartFragment-->") + 20;
  const size_t end = page.find("<!--EndFragment-->");
  std::string header = fixed;
  if (with_start_html) header += line("StartHTML", start);
  header += line("StartFragment", start + fragment) + line("EndFragment", start + end);
  return header + page;
}

// Uses EXPECT rather than ASSERT because the function returns a value, which ASSERT does not
// allow.
std::u16string Pasted(const std::string& bytes) {
  auto model = DocumentModel::Create();
  PieceTable& story = *model->MainPieceTable();
  // The paste goes between the brackets, so a stray paragraph or space at either edge of the
  // fragment would show in the result.
  story.InsertText(0, u"[]");
  // Forgets the insertion of the brackets, so that the Undo below can take back only the paste,
  // even when the fragment was empty.
  model->History().Clear();
  model->Selection().SetStart(1);
  model->Selection().SetEnd(1);
  PieceTablePasteHtmlClipboardDataCommand command(story);
  command.SetPasteSource(std::make_shared<HtmlBytesSource>(bytes));
  EXPECT_TRUE(command.IsDataAvailable());
  command.Execute();
  // Read before the Undo, which removes the pasted text again.
  const std::u16string text = StoryText(*model);
  // The paste must leave no bookmark behind in the story.
  for (const Bookmark* bookmark : story.Marks().GetBookmarks(true))
    ADD_FAILURE() << "bookmark " << Utf16ToUtf8(bookmark->Name());
  model->History().Undo();
  EXPECT_EQ(StoryText(*model), u"[]");
  return text;
}

TEST(HtmlPaste, OnlyTheFragmentLands) {
  // The accented letter takes two bytes in UTF-8, so an end offset counted in characters would
  // miss the mark by one.
  const std::string page =
      "<html><body><p>before<!--StartFragment--><b>caf\xC3\xA9</b> x<!--EndFragment-->after"
      "</p></body></html>";
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string text;
  };
  // Handwritten headers state their own size as StartHTML: 98 with the SourceURL line, 85 without.
  // The UTF-16 literal passes its length, 18, because it would otherwise stop at its first zero
  // byte.
  const std::vector<Case> cases = {
      // The desktop's text/html: the whole page is the fragment.
      {"bare page", "<p>a <b>b</b></p>", u"[a b]"},
      {"bare page, UTF-16", std::string("\xFF\xFE<\0b\0>\0\xE9\0<\0/\0b\0>\0", 18), u"[\u00E9]"},
      {"header", WithHeader(page, true, "https://example.com/p.html"), u"[caf\u00E9 x]"},
      {"header without StartHTML", WithHeader(page, false, nullptr), u"[caf\u00E9 x]"},
      // Comments the copied page carries inside the fragment leave one pair.
      {"extra marks",
       WithHeader("<p>a<!--StartFragment-->b<!--EndFragment-->c<!--StartFragment-->d"
                  "<!--EndFragment-->e",
                  true, nullptr),
       u"[b]"},
      // Offsets beyond the data are clamped; an end before the start is an empty fragment.
      {"offsets beyond the data",
       "Version:0.9\r\nStartHTML:0000000098\r\nStartFragment:0000000098\r\n"
       "EndFragment:0000099999\r\nSourceURL:x\r\n<p>all</p>",
       u"[all]"},
      {"end before start",
       "Version:0.9\r\nStartHTML:0000000085\r\nStartFragment:0000000089\r\n"
       "EndFragment:0000000087\r\n<p>none</p>",
       u"[]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Pasted(c.bytes), c.text) << c.name;
}

TEST(HtmlPaste, TheFragmentKeepsItsFormattingAndTheTextHasNoSource) {
  auto model = DocumentModel::Create();
  PieceTable& story = *model->MainPieceTable();
  PieceTablePasteHtmlClipboardDataCommand command(story);
  command.SetPasteSource(std::make_shared<HtmlBytesSource>("<p>a<b>b</b>"));
  command.Execute();
  // RunFormatting works on an HtmlRead, so the model moves into one. The story and the command
  // stay usable since the model itself stays in place, but from here it is reached through
  // read.model.
  HtmlRead read{std::move(model), {}};
  read.text = StoryText(*read.model);
  EXPECT_EQ(read.text, u"ab");
  EXPECT_TRUE(RunFormatting(read, u"b").font_bold);
  EXPECT_FALSE(RunFormatting(read, u"a").font_bold);
  EXPECT_EQ(command.PasteFormat(), RichEditDocumentFormat::Html);

  // SetPasteSource is not called on this command, and asking for data must then answer false.
  PieceTablePasteHtmlTextCommand without_source(*read.model->MainPieceTable());
  EXPECT_FALSE(without_source.IsDataAvailable());
}

}  // namespace
}  // namespace qw::html
