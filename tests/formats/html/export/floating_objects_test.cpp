// Floating pictures and text boxes on the page: a p element holds phrasing content only, and
// HTML parsers end it at a div. A text box is written after the paragraph it is anchored in, a
// floating picture in its line; our reader and html5lib (the distribution's python3-html5lib)
// read the same paragraphs from the page, and our reader takes the floating picture back.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/stream.h"
#include "base/utf.h"
#include "formats/html/export/html_exporter.h"
#include "formats/html/import/html_read.h"
#include "html_page_support.h"
#include "model/document/document_model.h"
#include "model/document/run_inserters.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/fields/outside_tool.h"
#include "model/formatting/floating_object_properties.h"
#include "model/story/simple_paragraph.h"

namespace qw::html {
namespace {

// Every p and li element html5lib reads from the page, as its own text, in order; then
// "img in <tag>" for every img, with its nearest p, li, td or body around it.
constexpr const char* kScript = R"(
import sys, html5lib
tree = html5lib.parse(open(sys.argv[1], encoding='utf-8').read(), namespaceHTMLElements=False)
parents = {child: parent for parent in tree.iter() for child in parent}
blocks = ('p', 'li', 'div', 'ol', 'ul', 'table')
def own_text(element):
    parts = [element.text or '']
    for child in element:
        if child.tag not in blocks:
            parts.append(own_text(child))
        parts.append(child.tail or '')
    return ''.join(parts)
def text(element):
    # The element's own text, without the blocks it holds; our reader reads a no-break space as
    # a space.
    return own_text(element).translate({9: None, 10: None, 13: None, 160: ' '}).strip()
for element in tree.iter():
    if element.tag in ('p', 'li'):
        print(text(element))
for img in tree.iter('img'):
    block = parents.get(img)
    while block is not None and block.tag not in ('p', 'li', 'td', 'body'):
        block = parents.get(block)
    print('img in', block.tag if block is not None else None)
)";

// What html5lib reads, as the script prints it; nothing without python3-html5lib.
std::optional<std::vector<std::string>> Html5libBlocks(const std::string& page) {
  return RunScriptOnPage(page, kScript, "qw-floating-objects");
}

// A box holding `lines` as its paragraphs, anchored in the main story at `at`.
void AddTextBox(DocumentModel& model, int32_t at, const std::vector<std::u16string>& lines) {
  InModelUpdate(model, [&] {
    FloatingObjectAnchorRun* run = InsertFloatingObjectAnchor(*model.MainPieceTable(), at);
    run->FloatingObjectProperties().SetHorizontalPositionAlignment(
        RichEditShapeHorizontalAlignment::Left);
    TextBoxContentType* box = TextBoxContentType::Create(model);
    PieceTable& story = box->PieceTable();
    int32_t end = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) story.InsertParagraph(end++);
      story.InsertText(end, lines[i]);
      end += static_cast<int32_t>(lines[i].size());
    }
    run->SetContent(std::make_unique<TextBoxFloatingObjectContent>(*run, box));
  });
}

// The log position of `text` in the first paragraph that starts with it.
int32_t ParagraphStarting(const PieceTable& story, std::u16string_view text) {
  for (int32_t p = 0; p < story.Paragraphs().Count(); ++p) {
    const Paragraph& paragraph = *story.Paragraphs()[p];
    const TextRunBase& run = *story.Run(paragraph.FirstRunIndex());
    if (run.GetRawText(story.TextBuffer()).starts_with(text)) return paragraph.LogPosition();
  }
  ADD_FAILURE() << "no paragraph starts with " << Utf16ToUtf8(text);
  return 0;
}

// A text box's div once stood inside the p of its anchor: html5lib ended the paragraph there,
// read the text after the box as a paragraph of its own and the p's end tag as an empty one,
// and our reader cut the anchor's paragraph in two. In a list item, which may hold blocks, the
// box ends the item.
TEST(HtmlFloatingObjects, ATextBoxFollowsItsParagraphAndBothParsersReadTheSame) {
  struct Case {
    const char* page;  // read, then given a box inside "before after", after "before "
    const char* text;
    std::vector<std::string> html5lib;
  };
  const Case cases[] = {
      {"<p>before after</p><p>next</p>",
       "before after|BOX1|BOX2|next",
       {"before after", "BOX1", "BOX2", "next"}},
      {"<ol><li>before after</li><li>two</li></ol><p>next</p>",
       "before after|BOX1|BOX2|two|next",
       {"before after", "BOX1", "BOX2", "two", "next"}},
      {"<table><tr><td>before after</td><td>x</td></tr></table><p>next</p>",
       "before after|BOX1|BOX2|x|next",
       {"before after", "BOX1", "BOX2", "x", "next"}},
  };
  bool html5lib_missing = false;
  for (const Case& c : cases) {
    const HtmlRead first = ReadHtml(c.page);
    PieceTable& main = *first.model->MainPieceTable();
    AddTextBox(*first.model, ParagraphStarting(main, u"before after") + 7, {u"BOX1", u"BOX2"});
    const std::string page = WritePage(*first.model);
    const HtmlRead read = ReadHtml(page);
    EXPECT_EQ(Utf16ToUtf8(read.text), c.text) << page;
    const std::optional<std::vector<std::string>> html5lib = Html5libBlocks(page);
    if (html5lib)
      EXPECT_EQ(*html5lib, c.html5lib) << page;
    else
      html5lib_missing = true;
  }
  if (html5lib_missing) GTEST_SKIP() << "python3-html5lib is not installed";
}

// A 2 by 2 PNG.
constexpr const char* kPicture =
    "data:image/png;base64,"
    "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAEElEQVR4nGP4z8AARAwQCgAf7gP9i18U1AAAAABJRU5Erk"
    "Jggg==";

std::vector<const FloatingObjectAnchorRun*> FloatingPictures(const DocumentModel& model) {
  std::vector<const FloatingObjectAnchorRun*> pictures;
  const PieceTable& main = *model.MainPieceTable();
  for (int32_t i = 0; i < main.Runs().Count(); ++i) {
    const auto* run = dynamic_cast<const FloatingObjectAnchorRun*>(main.Run(i));
    if (run != nullptr && run->PictureContent() != nullptr) pictures.push_back(run);
  }
  return pictures;
}

// A floating picture once stood in a div inside the p: html5lib ended the paragraph at it, and
// our reader read the picture back in a line of its own, no longer floating.
TEST(HtmlFloatingObjects, AFloatingPictureStaysInItsLineAndFloatsAgain) {
  for (const char* side : {"left", "right"}) {
    const HtmlRead first = ReadHtml(std::string("<p>a<img align=") + side +
                                    " width=30 height=20 src=\"" + kPicture + "\">b</p>");
    ASSERT_EQ(FloatingPictures(*first.model).size(), 1u) << side;
    const std::string page = WritePage(*first.model);
    const HtmlRead read = ReadHtml(page);
    EXPECT_EQ(Utf16ToUtf8(read.text), "a\bb") << page;  // the anchor between a and b
    const std::vector<const FloatingObjectAnchorRun*> pictures = FloatingPictures(*read.model);
    ASSERT_EQ(pictures.size(), 1u) << page;
    const FloatingObjectProperties& properties = pictures[0]->FloatingObjectProperties();
    EXPECT_EQ(properties.HorizontalPositionAlignment(),
              std::string_view(side) == "left" ? RichEditShapeHorizontalAlignment::Left
                                               : RichEditShapeHorizontalAlignment::Right);
    EXPECT_EQ(properties.ActualSize(),
              FloatingPictures(*first.model)[0]->FloatingObjectProperties().ActualSize());
    EXPECT_EQ(WritePage(*read.model), page);
    const std::optional<std::vector<std::string>> html5lib = Html5libBlocks(page);
    if (!html5lib) GTEST_SKIP() << "python3-html5lib is not installed";
    EXPECT_EQ(*html5lib, (std::vector<std::string>{"ab", "img in p"})) << page;
  }
}

}  // namespace
}  // namespace qw::html
