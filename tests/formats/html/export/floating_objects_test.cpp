// Floating pictures and text boxes on the page: a p element holds phrasing content only, and
// HTML parsers end it at a div. A text box is written after the paragraph it is anchored in, a
// floating picture in its line; our reader and html5lib (the distribution's python3-html5lib)
// read the same paragraphs from the page, and our reader takes the floating picture back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/stream.h"
#include "base/utf.h"
#include "formats/html/export/html_exporter.h"
#include "formats/html/import/html_read.h"
#include "model/document/document_model.h"
#include "model/document/run_inserters.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/fields/outside_tool.h"
#include "model/formatting/floating_object_properties.h"

namespace qw::html {
namespace {

using testing_support::kPython;
using testing_support::Lines;
using testing_support::RunTool;

std::string Write(DocumentModel& model) {
  HtmlExporter exporter(model, std::make_shared<HtmlDocumentExporterOptions>());
  MemoryStream stream;
  exporter.Export(stream);
  const std::vector<uint8_t> data = stream.TakeData();
  return {data.begin(), data.end()};
}

// Every p and li element html5lib reads from the page, as its text, in order; then "img in <tag>"
// for every img, with its nearest p, li, td or body around it.
constexpr const char* kScript = R"(
import sys, html5lib
tree = html5lib.parse(open(sys.argv[1], encoding='utf-8').read(), namespaceHTMLElements=False)
parents = {child: parent for parent in tree.iter() for child in parent}
def text(element):
    # Our reader reads a no-break space as a space, and an empty office paragraph as nothing.
    return ''.join(element.itertext()).translate({9: None, 10: None, 13: None, 160: ' '}).strip()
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
  namespace fs = std::filesystem;
  const fs::path folder = ::testing::TempDir();
  const fs::path page_file = folder / "qw-floating-objects.html";
  const fs::path script_file = folder / "qw-floating-objects.py";
  std::ofstream(page_file, std::ios::binary) << page;
  std::ofstream(script_file, std::ios::binary) << kScript;
  const std::optional<std::string> output =
      RunTool(std::string(kPython) + " " + script_file.string() + " " + page_file.string());
  fs::remove(page_file);
  fs::remove(script_file);
  if (!output) return std::nullopt;
  return Lines(*output);
}

// Anchored just after `before` in paragraph 0 of the main story: a box holding `paragraphs`.
void AddTextBox(DocumentModel& model, int32_t before, const std::vector<std::u16string>& lines) {
  InModelUpdate(model, [&] {
    FloatingObjectAnchorRun* run = InsertFloatingObjectAnchor(*model.MainPieceTable(), before);
    run->FloatingObjectProperties().SetHorizontalPositionAlignment(
        RichEditShapeHorizontalAlignment::Left);
    TextBoxContentType* box = TextBoxContentType::Create(model);
    PieceTable& story = box->PieceTable();
    int32_t at = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) story.InsertParagraph(at++);
      story.InsertText(at, lines[i]);
      at += static_cast<int32_t>(lines[i].size());
    }
    run->SetContent(std::make_unique<TextBoxFloatingObjectContent>(*run, box));
  });
}

// A text box's div once stood inside the p of its anchor: html5lib ended the paragraph there,
// read the text after the box as a paragraph of its own and the p's end tag as an empty one,
// and our reader cut the anchor's paragraph in two.
TEST(HtmlFloatingObjects, ATextBoxFollowsItsParagraphAndBothParsersReadTheSame) {
  auto model = DocumentModel::Create();
  PieceTable& main = *model->MainPieceTable();
  main.InsertText(0, u"before after");
  main.InsertParagraph(12);
  main.InsertText(13, u"next");
  AddTextBox(*model, 7, {u"BOX1", u"BOX2"});
  const std::string page = Write(*model);
  EXPECT_EQ(page.find("<div"), page.find("</p>") + 4) << page;
  const HtmlRead read = ReadHtml(page);
  EXPECT_EQ(Utf16ToUtf8(read.text), "before after|BOX1|BOX2|next") << page;
  const std::optional<std::vector<std::string>> html5lib = Html5libBlocks(page);
  if (!html5lib) GTEST_SKIP() << "python3-html5lib is not installed";
  EXPECT_EQ(*html5lib, (std::vector<std::string>{"before after", "BOX1", "BOX2", "next"})) << page;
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
    const std::string page = Write(*first.model);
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
    EXPECT_EQ(Write(*read.model), page);
    const std::optional<std::vector<std::string>> html5lib = Html5libBlocks(page);
    if (!html5lib) GTEST_SKIP() << "python3-html5lib is not installed";
    EXPECT_EQ(*html5lib, (std::vector<std::string>{"ab", "img in p"})) << page;
  }
}

}  // namespace
}  // namespace qw::html
