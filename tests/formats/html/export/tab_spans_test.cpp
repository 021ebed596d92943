// Tabs in written pages: a tab character folds into a blank in every HTML reader, so the writer
// writes a row of tabs as Word's pages do, a span of non-breaking spaces marked "mso-tab-count",
// and our reader takes that span back as the tabs; a tab in a foreign page stays white space.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf.h"
#include "formats/html/export/html_export_helper.h"
#include "formats/html/import/html_read.h"
#include "html_page_support.h"
#include "model/document/document_model.h"
#include "model/document/run_inserters.h"
#include "model/editing/field_hyperlink_operations.h"
#include "model/story/field_hyperlink_info.h"
#include "model/story/input_position.h"

namespace qw::html {
namespace {

// One paragraph of three pieces, the middle one bold or a link when the case says so.
enum class Middle { Plain, Bold, Link };

struct TabCase {
  const char* name;
  std::u16string_view before;
  std::u16string_view middle;
  std::u16string_view after;
  Middle middle_kind = Middle::Plain;
  int spans;  // tab spans the page holds: a row of tabs is one
};

std::unique_ptr<DocumentModel> Build(const TabCase& c) {
  std::unique_ptr<DocumentModel> model = DocumentModel::Create();
  PieceTable& main = *model->MainPieceTable();
  InModelUpdate(*model, [&] {
    InputPosition plain(&main);
    main.InsertTextCore(plain, c.before, false);
    InputPosition bold(&main);
    bold.SetLogPosition(plain.LogPosition());
    if (c.middle_kind == Middle::Bold) {
      bold.CharacterFormatting().SetFontBold(true);
      bold.CharacterFormatting().SetOptions(CharacterFormattingOptions(
          CharacterFormattingOptions::Mask(UsedCharacterFormattingOption::UseFontBold)));
    }
    main.InsertTextCore(bold, c.middle, false);
    plain.SetLogPosition(bold.LogPosition());
    main.InsertTextCore(plain, c.after, false);
  });
  if (c.middle_kind == Middle::Link) {
    HyperlinkInfo info;
    info.navigate_uri = u"http://example.com/";
    FieldHyperlinkOperations(main).CreateHyperlink(static_cast<int32_t>(c.before.size()),
                                                   static_cast<int32_t>(c.middle.size()), info);
  }
  return model;
}

// html5lib's text of every p: a tab span as "<tab>" when it holds non-breaking spaces only, any
// other non-breaking space as a blank.
constexpr const char* kScript = R"(
import sys, html5lib
tree = html5lib.parse(open(sys.argv[1], encoding='utf-8').read(), namespaceHTMLElements=False)
def text(element):
    if 'mso-tab-count' in (element.get('style') or ''):
        inner = ''.join(element.itertext())
        return '<tab>' if inner and inner.strip('\u00a0') == '' else '<bad tab>'
    parts = [element.text or '']
    for child in element:
        parts += [text(child), child.tail or '']
    return ''.join(parts).replace('\u00a0', ' ')
for p in tree.iter('p'):
    print(text(p))
)";

int Count(std::string_view text, std::string_view what) {
  int count = 0;
  for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1))
    ++count;
  return count;
}

TEST(HtmlTabs, ATabIsWrittenAsASpanOfSpacesAndReadBackAsATab) {
  const TabCase cases[] = {
      {"at the start", u"\tstart", u"", u""},
      {"in the middle", u"mid\tdle", u"", u""},
      {"at the end", u"end\t", u"", u""},
      {"two in a row", u"two\t\ttabs", u"", u"", Middle::Plain, 1},
      {"two apart", u"a\tb\tc", u"", u"", Middle::Plain, 2},
      {"beside blanks", u"a \t b", u"", u""},
      {"in a link", u"a ", u"li\tnk", u" b", Middle::Link},
      {"in a bold run", u"a ", u"bo\tld", u" b", Middle::Bold},
      {"a link of a tab", u"a", u"\t", u"b", Middle::Link},
  };
  for (const TabCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int spans = c.spans == 0 ? 1 : c.spans;
    const std::unique_ptr<DocumentModel> model = Build(c);
    const std::u16string text =
        std::u16string(c.before) + std::u16string(c.middle) + std::u16string(c.after);
    const std::string page = WritePage(*model);
    // The writer indents its markup with tabs: the paragraph holds none.
    const size_t p = page.find("<p");
    const std::string body = page.substr(p, page.find("</p>") - p);
    EXPECT_EQ(body.find('\t'), std::string::npos) << body;
    EXPECT_EQ(Count(body, "mso-tab-count:"), spans) << body;

    const HtmlRead read = ReadHtml(page);
    EXPECT_EQ(Utf16ToUtf8(read.text), Utf16ToUtf8(text)) << body;
    const PieceTable& story = *read.model->MainPieceTable();
    if (c.middle_kind == Middle::Link) {
      ASSERT_EQ(story.Fields().Count(), 1) << body;
      const Field& field = *story.Fields().GetItem(0);
      std::u16string result;
      for (int32_t r = field.Code().End() + 1; r < field.Result().End(); ++r)
        result += story.Run(r)->GetRawText(story.TextBuffer());
      EXPECT_EQ(Utf16ToUtf8(result), Utf16ToUtf8(c.middle)) << body;
    }
    if (c.middle_kind == Middle::Bold) {
      EXPECT_TRUE(RunFormatting(read, c.middle).font_bold) << body;
      EXPECT_FALSE(RunFormatting(read, c.after).font_bold) << body;
    }
    EXPECT_EQ(WritePage(*read.model), page);

    if (const auto lines = RunScriptOnPage(page, kScript, "qw-html-tabs")) {
      std::string expected = Utf16ToUtf8(text);
      for (size_t at = expected.find('\t'); at != std::string::npos; at = expected.find('\t', at)) {
        const size_t end = expected.find_first_not_of('\t', at);
        expected.replace(at, (end == std::string::npos ? expected.size() : end) - at, "<tab>");
      }
      EXPECT_EQ(*lines, std::vector<std::string>{expected}) << body;
    }
  }
}

// Word's own spans: the count gives the tabs whatever the spaces in the span, the span's
// formatting is theirs, and blanks after the span stay; a tab character elsewhere is white space.
TEST(HtmlTabs, TheReaderTakesTabSpansAsTheirCountAndOtherTabsAsWhiteSpace) {
  const struct {
    std::string_view body;
    std::u16string text;
  } cases[] = {
      {"<p>a<span style='mso-tab-count:1'>&nbsp;&nbsp;&nbsp; </span>b</p>", u"a\tb"},
      {"<p>a<span style='mso-tab-count:3'> </span>b</p>", u"a\t\t\tb"},
      {"<p><span style='mso-tab-count:1'>&nbsp;</span> b</p>", u"\t b"},
      {"<p>a <span style='mso-tab-count:1'>&nbsp;</span> b</p>", u"a \t b"},
      {"<p>a<span style='mso-tab-count:1 dotted'>.....</span>b</p>", u"a\tb"},
      {"<p>a<span style='mso-tab-count:0'>&nbsp;</span>b</p>", u"ab"},
      {"<p>a<span style='mso-tab-count:x'>&nbsp;</span>b</p>", u"ab"},
      {"<p>a<span style='mso-tab-count:99999999999'>&nbsp;</span>b</p>",
       u"a" + std::u16string(255, u'\t') + u"b"},
      {"<p>a\tb</p>", u"a b"},
      {"<p>a<span>\t</span>b</p>", u"a b"},
  };
  for (const auto& c : cases) {
    const HtmlRead read = ReadHtml("<html><body>" + std::string(c.body) + "</body></html>");
    EXPECT_EQ(Utf16ToUtf8(read.text), Utf16ToUtf8(c.text)) << c.body;
  }
  const HtmlRead bold = ReadHtml(
      "<html><body><p>a<b>b<span style='mso-tab-count:1'>&nbsp;</span></b>c</p></body></html>");
  EXPECT_TRUE(RunFormatting(bold, u"b\t").font_bold);
  EXPECT_FALSE(RunFormatting(bold, u"c").font_bold);
}

TEST(HtmlTabs, ASpanHoldsSpacesForTheDefaultTabStop) {
  // 720 twips (36pt) in 11pt text: a space of 2.75pt, 13 of them.
  EXPECT_EQ(SpacesPerTab(720, 22), 13);
  EXPECT_EQ(SpacesPerTab(720, 24), 12);
  EXPECT_EQ(SpacesPerTab(0, 24), 1);
  EXPECT_EQ(SpacesPerTab(720, 0), 1);
  EXPECT_EQ(SpacesPerTab(720, 2), 64);
  EXPECT_EQ(Utf16ToUtf8(PreprocessHtmlContentTextWithTabSpans(u"a\t\t<b", 2)),
            "a<span style='mso-tab-count:2'>\u00A0\u00A0\u00A0\u00A0</span>&lt;b");
}

}  // namespace
}  // namespace qw::html
