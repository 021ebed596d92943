// LibreOffice's HTML export of a DOCX file against the file itself: the runs whose text both
// readers give alike carry the same bold, italic, underline and colour. Font sizes are counted
// and printed, not compared: LibreOffice leaves the document's default size out of its HTML, so
// most text reads at HTML's 12 pt.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/finally.h"
#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/core/plain_text_format.h"
#include "formats/docx/import/open_xml_format.h"
#include "formats/html/import/html_format.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/text_runs.h"

namespace qw {
namespace {

namespace fs = std::filesystem;

struct Look {
  bool bold;
  bool italic;
  bool underline;
  int32_t double_font_size;
  AlphaColor color;
  // Sizes are compared apart: LibreOffice leaves the document's default size out of its HTML.
  bool SameButSize(const Look& other) const {
    return bold == other.bold && italic == other.italic && underline == other.underline &&
           color == other.color;
  }
};

// The look of each run text that occurs once in the story (longer than two characters).
std::map<std::u16string, Look> RunLooks(const fs::path& file) {
  auto model = DocumentModel::Create();
  AddDocumentFormatServices(*model);
  LoadDocument(*model, file, RichEditDocumentFormat::Undefined);
  const PieceTable& story = *model->MainPieceTable();
  std::map<std::u16string, Look> looks;
  std::map<std::u16string, int> seen;
  for (int32_t i = 0; i < story.Runs().Count(); ++i) {
    const TextRunBase* run = story.Run(i);
    std::u16string text = run->GetRawText(story.TextBuffer());
    while (!text.empty() && text.back() == u' ') text.pop_back();
    while (!text.empty() && text.front() == u' ') text.erase(0, 1);
    // Field codes are no shown text.
    if (text.size() < 3 || text.starts_with(u"HYPERLINK ")) continue;
    const CharacterFormattingInfo& info = run->MergedCharacterFormatting();
    // Automatic colour and black look the same.
    const AlphaColor color = info.fore_color == 0 ? 0xFF000000 : info.fore_color;
    looks[text] =
        Look{info.font_bold, info.font_italic, info.font_underline_type != UnderlineType::None,
             info.double_font_size, color};
    ++seen[text];
  }
  for (const auto& [text, count] : seen)
    if (count > 1) looks.erase(text);
  return looks;
}

// Runs that differ, with the reason.
const std::map<std::string, int> kKnownDifferences = {
    // The four links: their navy comes from the body's link attribute, which this reader leaves
    // to the "Hyperlink" style (blue).
    {"poi-bug65738", 4},
    // The file's Heading 2 is neither bold nor large; LibreOffice writes it as h2 without saying
    // so, and h2 is bold 18 pt.
    {"poi-form_footnotes", 3},
};

TEST(HtmlDocxTwins, RunsLookAsInTheDocumentLibreOfficeExported) {
  // The readers this test uses, for this test alone: the engine's start-up registers every format
  // for the rest of the process, where the other tests of this executable register and unregister
  // their own (one found the HTML reader still there, another found no HTML reader at all).
  RegisterPlainTextFileFormats();
  RegisterOpenXmlImportFormat();
  RegisterHtmlImportFileFormat();
  const Finally unregister([] {
    UnregisterHtmlImportFileFormat();
    UnregisterOpenXmlImportFormat();
    UnregisterPlainTextFileFormats();
  });
  const fs::path corpus = QW_CORPUS_DIR;
  const char* const twins[] = {"pandoc-nested_anchors_in_header",
                               "poi-Bug54849",
                               "poi-bug57031",
                               "poi-bug65738",
                               "poi-form_footnotes",
                               "python-docx-hdr-header-footer",
                               "tika-testWORD_embedded_pics"};
  for (const char* twin : twins) {
    const auto html = RunLooks(corpus / "html" / (std::string("lo-") + twin + ".html"));
    const auto docx = RunLooks(corpus / "docx" / (std::string(twin) + ".docx"));
    int compared = 0;
    int differing = 0;
    int sizes = 0;
    for (const auto& [text, look] : html) {
      const auto it = docx.find(text);
      if (it == docx.end()) continue;
      ++compared;
      const Look& d = it->second;
      sizes += look.double_font_size != d.double_font_size;
      if (look.SameButSize(d)) continue;
      ++differing;
      std::printf("%s: \"%s\" html b%d i%d u%d %d %08X docx b%d i%d u%d %d %08X\n", twin,
                  Utf16ToUtf8(text.substr(0, 40)).c_str(), look.bold, look.italic, look.underline,
                  look.double_font_size, look.color, d.bold, d.italic, d.underline,
                  d.double_font_size, d.color);
    }
    std::printf("%s: %d runs compared, %d differ, %d in size\n", twin, compared, differing, sizes);
    const auto known = kKnownDifferences.find(twin);
    EXPECT_EQ(differing, known == kKnownDifferences.end() ? 0 : known->second) << twin;
  }
}

}  // namespace
}  // namespace qw
