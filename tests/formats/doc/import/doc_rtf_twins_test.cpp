// The lo-*.doc files of the corpus against their lo-*.rtf twins (LibreOffice saved both from one
// source): read by our two readers, their paragraphs, text pieces, paragraph styles and list
// levels come out the same, except where a difference is listed below with its reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "corpus/model_dump.h"
#include "formats/core/document_content.h"
#include "formats/doc/import/doc_format.h"
#include "formats/rtf/import/rtf_format.h"
#include "model/document/document_model.h"

namespace qw {
namespace {

namespace fs = std::filesystem;
const fs::path kCorpus = QW_CORPUS_DIR;

// The dump lines of stories, paragraphs (style, list and properties), text pieces and list
// levels; tables, fields, marks and pictures are compared elsewhere.
std::vector<std::string> ParagraphsRunsStylesAndLists(const fs::path& file,
                                                      RichEditDocumentFormat format) {
  auto model = DocumentModel::Create();
  AddDocumentFormatServices(*model);
  LoadDocument(*model, file, format);
  std::vector<std::string> kept;
  for (std::string& line : corpus::ModelDumpLines(*model)) {
    if (line.starts_with("story ") || line.starts_with("p ") || line.starts_with("  t ") ||
        line.starts_with("list "))
      kept.push_back(std::move(line));
  }
  return kept;
}

// A known difference: the lines it explains ("- " the DOC file's, "+ " the RTF file's) and why.
struct Difference {
  const char* lines;
  const char* reason;
};

TEST(DocRtfTwins, ParagraphsRunsStylesAndListsAgreeExceptTheListedDifferences) {
  // Not yet sorted into faults of one reader and true differences of the files, line by line:
  // each entry names the kind of line that differs and what is known of it. A new kind of
  // difference fails the test.
  const char* const kHeaderStories =
      "the DOC file keeps header and footer stories that the RTF reader leaves out (LibreOffice "
      "writes some of them only in its own page-style group, which readers skip)";
  const char* const kParagraphs =
      "paragraph properties: the DOC headings carry outline levels 1-3 from their fixed style "
      "indexes (the RTF file has no \\outlinelevel), their indents are 0 where the RTF reader "
      "takes the list level's hanging indents, and the hyphenation flag differs; not sorted";
  const char* const kText =
      "text pieces: character formatting differs between the readers, and the paragraphs split "
      "differently around tables, fields and drawings (other issues); not sorted";
  const char* const kLists =
      "list levels: the DOC file's level formats and number types differ from the RTF file's "
      "(LibreOffice writes its outline list into the DOC as a list of its own); not sorted";
  const Difference kStyleLines = {"^[-+] p style=", kParagraphs};
  const Difference kTextLines = {"^[-+]   t ", kText};
  const Difference kListLines = {"^[-+] list ", kLists};
  const Difference kDocStories = {"^- story section ", kHeaderStories};
  const std::map<std::string, std::vector<Difference>> kDifferences = {
      {"lo-pandoc-nested_anchors_in_header.doc", {kStyleLines, kTextLines}},
      {"lo-poi-Bug54849.doc", {kStyleLines, kTextLines, kDocStories}},
      {"lo-poi-bug57031.doc", {kStyleLines, kTextLines, kDocStories}},
      {"lo-poi-bug65738.doc", {kStyleLines, kTextLines, kListLines, kDocStories}},
      {"lo-poi-form_footnotes.doc", {kStyleLines, kTextLines, kListLines, kDocStories}},
      {"lo-python-docx-hdr-header-footer.doc", {kStyleLines, kTextLines, kDocStories}},
      {"lo-tika-testWORD_embedded_pics.doc",
       {kStyleLines,
        kTextLines,
        kDocStories,
        {"^\\+ story section ",
         "the RTF reader gives header stories the DOC reader does not find; not sorted"}}},
  };
  RegisterDocImportFormat();
  RegisterRtfImportFileFormat();
  int pairs = 0;
  for (const auto& entry : fs::directory_iterator(kCorpus / "doc")) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("lo-")) continue;
    const fs::path twin = kCorpus / "rtf" / (entry.path().stem().string() + ".rtf");
    if (!fs::exists(twin)) continue;
    ++pairs;
    std::vector<std::string> doc;
    std::vector<std::string> rtf;
    ASSERT_NO_THROW(doc = ParagraphsRunsStylesAndLists(entry.path(), RichEditDocumentFormat::Doc))
        << name;
    ASSERT_NO_THROW(rtf = ParagraphsRunsStylesAndLists(twin, RichEditDocumentFormat::Rtf)) << twin;
    const auto known = kDifferences.find(name);
    const std::vector<Difference> none;
    const std::vector<Difference>& listed = known == kDifferences.end() ? none : known->second;
    std::vector<int> used(listed.size(), 0);
    for (const std::string& line : corpus::DifferingDumpLines(doc, rtf)) {
      bool explained = false;
      for (size_t i = 0; i < listed.size() && !explained; ++i) {
        if (std::regex_search(line, std::regex(listed[i].lines))) {
          explained = true;
          ++used[i];
        }
      }
      EXPECT_TRUE(explained) << name << ": " << line;
    }
    // Every listed difference is still there: one that went away is taken off the list.
    for (size_t i = 0; i < listed.size(); ++i)
      EXPECT_GT(used[i], 0) << name << ": " << listed[i].lines << " (" << listed[i].reason << ")";
  }
  EXPECT_EQ(pairs, 7);
}

}  // namespace
}  // namespace qw
