// Every DOCX package of the test corpus opens, and its text, with list labels, note numbers and
// text boxes, is LibreOffice's text of the same file (a peer, not ground truth). Exceptions are
// listed with their reason in corpus_exceptions.tsv.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/exception.h"
#include "base/stream.h"
#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/core/plain_text_format.h"
#include "formats/docx/import/open_xml_format.h"
#include "formats/import/table_uri_streams.h"
#include "model/document/document_model.h"
#include "model/document/layout_dependent_runs.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/story/field.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"

namespace qw::docx {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = QW_CORPUS_DIR;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// Words of a text: split at white space and the characters that stand for breaks.
std::vector<std::u16string> Words(std::u16string_view text) {
  std::vector<std::u16string> words;
  std::u16string word;
  for (const char16_t c : text) {
    if (c <= u' ' || c == 0xFEFF || c == 0xA0) {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// The share of words the two texts have in common (as multisets): 1 for the same words.
double TextSimilarity(std::u16string_view a, std::u16string_view b) {
  const std::vector<std::u16string> left = Words(a);
  const std::vector<std::u16string> right = Words(b);
  if (left.empty() && right.empty()) return 1.0;
  std::map<std::u16string, int> counts;
  for (const std::u16string& word : left) ++counts[word];
  size_t common = 0;
  for (const std::u16string& word : right) {
    auto it = counts.find(word);
    if (it != counts.end() && it->second > 0) {
      --it->second;
      ++common;
    }
  }
  return 2.0 * static_cast<double>(common) / static_cast<double>(left.size() + right.size());
}

// file -> reason, from the exceptions list beside this test.
std::map<std::string, std::string> Exceptions() {
  std::map<std::string, std::string> exceptions;
  std::istringstream in(
      ReadText(fs::path(QW_SOURCE_DIR) / "tests/formats/docx/import/corpus_exceptions.tsv"));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    exceptions[line.substr(0, tab)] = tab == std::string::npos ? "" : line.substr(tab + 1);
  }
  return exceptions;
}

// A list label as LibreOffice's text shows it: the symbol fonts' bullets (private-use code
// points) as the Unicode bullets they draw, and the "o" of the second level as a white bullet.
std::u16string ShownLabel(std::u16string label) {
  if (label == u"o") return u"\u25E6";
  for (char16_t& c : label) {
    if (c == 0xF0B7) c = 0x2022;
    if (c == 0xF0A7) c = 0x25AA;
  }
  return label;
}

std::u16string LowerRoman(int value) {
  static const std::pair<int, const char16_t*> kDigits[] = {
      {1000, u"m"}, {900, u"cm"}, {500, u"d"}, {400, u"cd"}, {100, u"c"}, {90, u"xc"}, {50, u"l"},
      {40, u"xl"},  {10, u"x"},   {9, u"ix"},  {5, u"v"},    {4, u"iv"},  {1, u"i"}};
  std::u16string text;
  for (const auto& [amount, digits] : kDigits) {
    for (; value >= amount; value -= amount) text += digits;
  }
  return text;
}

// A story's text as a reader sees it: of a field only its result, list labels before their
// paragraphs, note references as their numbers (footnotes 1, 2, ..., endnotes i, ii, ...) and
// text boxes at their anchors.
std::u16string StoryText(const PieceTable& main, bool text_boxes, int& footnotes, int& endnotes) {
  std::vector<bool> hidden(static_cast<size_t>(main.Runs().Count()), false);
  const FieldCollection& fields = main.Fields();
  for (int32_t f = 0; f < fields.Count(); ++f) {
    const Field& field = *fields.GetItem(f);
    for (int32_t r = field.Code().Start(); r <= field.Code().End(); ++r) {
      hidden[static_cast<size_t>(r)] = true;
    }
    hidden[static_cast<size_t>(field.Result().End())] = true;
  }
  std::u16string text;
  for (int32_t p = 0; p < main.Paragraphs().Count(); ++p) {
    const Paragraph& paragraph = *main.Paragraphs()[p];
    if (paragraph.IsInList()) text += ShownLabel(paragraph.GetNumberingListText()) + u" ";
    for (int32_t i = paragraph.FirstRunIndex(); i <= paragraph.LastRunIndex(); ++i) {
      if (hidden[static_cast<size_t>(i)]) continue;
      const TextRunBase* run = main.Run(i);
      if (dynamic_cast<const FootNoteRun*>(run) != nullptr) {
        text += Utf8ToUtf16(std::to_string(++footnotes));
      } else if (dynamic_cast<const EndNoteRun*>(run) != nullptr) {
        text += LowerRoman(++endnotes);
      } else if (const auto* anchor = dynamic_cast<const FloatingObjectAnchorRun*>(run)) {
        TextBoxContentType* box = anchor->Content().TextBox();
        if (box != nullptr && text_boxes) {
          text += u"\n" + StoryText(box->PieceTable(), true, footnotes, endnotes) + u"\n";
        }
      } else {
        text += run->GetPlainText(main.TextBuffer());
      }
    }
  }
  for (char16_t& c : text) {
    if (c == u'\r' || c == 0x0B || c == 0x0C || c == 0x0E) c = u'\n';
  }
  return text;
}

std::u16string StoryText(DocumentModel& model, bool text_boxes = true) {
  int footnotes = 0;
  int endnotes = 0;
  return StoryText(*model.MainPieceTable(), text_boxes, footnotes, endnotes);
}

// Every request for an address while a document opens is counted; none is answered.
std::shared_ptr<TableUriStreams> RecordRequests(DocumentModel& model) {
  auto streams = std::make_shared<TableUriStreams>();
  model.Services()->RemoveService<IUriStreamService>();
  model.Services()->RemoveService<IUriStreamService>();
  model.Services()->AddService<IUriStreamService>(streams);
  return streams;
}

class DocxCorpus : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPlainTextFileFormats();
    RegisterOpenXmlImportFormat();
  }
  void TearDown() override {
    UnregisterOpenXmlImportFormat();
    UnregisterPlainTextFileFormats();
  }
};

TEST_F(DocxCorpus, EveryPackageOpensWithLibreOfficesText) {
  const std::map<std::string, std::string> exceptions = Exceptions();
  int compared = 0;
  // Every file with a reference text is scored, the figure printed for the record.
  int scored = 0;
  int similar = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(kCorpus / "docx")) {
    const std::string name = "docx/" + entry.path().filename().string();
    const auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    const std::shared_ptr<TableUriStreams> streams = RecordRequests(*model);
    std::u16string error;
    try {
      LoadDocument(*model, entry.path(), RichEditDocumentFormat::Undefined);
    } catch (const Exception& e) {
      error = e.Message();
    }
    EXPECT_EQ(streams->calls, 0) << name << " asked for an address while opening";
    const auto exception = exceptions.find(name);
    if (exception != exceptions.end() && exception->second.rfind("error:", 0) == 0) {
      EXPECT_FALSE(error.empty()) << name << " was expected to fail: " << exception->second;
      continue;
    }
    EXPECT_EQ(Utf16ToUtf8(error), "") << name;
    const fs::path reference =
        kCorpus / "reference/txt" / (entry.path().filename().string() + ".txt");
    if (!fs::exists(reference) || !error.empty()) continue;
    // LibreOffice's text holds the text of text boxes it makes frames, not that of shapes: the
    // closer of the two readings counts.
    const std::u16string expected = Utf8ToUtf16(ReadText(reference));
    const double similarity = std::max(TextSimilarity(StoryText(*model), expected),
                                       TextSimilarity(StoryText(*model, false), expected));
    ++scored;
    if (similarity >= 0.95) ++similar;
    if (std::getenv("QW_CORPUS_SCORES") != nullptr) {
      std::printf("%.3f\t%s\n", similarity, name.c_str());
      if (name == std::getenv("QW_CORPUS_SCORES")) {
        std::printf("%s\n", Utf16ToUtf8(StoryText(*model)).c_str());
      }
    }
    if (exception != exceptions.end()) continue;
    ++compared;
    EXPECT_GE(similarity, 0.95) << name;
  }
  std::printf("%d of %d files reach 0.95 against the reference text\n", similar, scored);
  RecordProperty("compared", compared);
  RecordProperty("similar", similar);
}

// Hostile packages open what they hold or end in one clear error, never a crash or a hang; the
// one with an external entity in its text is refused as a DTD, and nothing is fetched.
TEST_F(DocxCorpus, HostilePackagesOpenOrFailCleanly) {
  int files = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(kCorpus / "hostile")) {
    if (entry.path().extension() != ".docx") continue;
    ++files;
    const auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    const std::shared_ptr<TableUriStreams> streams = RecordRequests(*model);
    std::u16string error;
    try {
      LoadDocument(*model, entry.path(), RichEditDocumentFormat::OpenXml);
      model->MainPieceTable()->CheckInvariants();
    } catch (const Exception& e) {
      error = e.Message();
      EXPECT_FALSE(error.empty()) << entry.path();
    }
    EXPECT_EQ(streams->calls, 0) << entry.path() << " asked for an address";
    if (entry.path().filename() == "poi-ExternalEntityInText.docx") {
      EXPECT_EQ(error,
                u"The document's part word/document.xml has a DTD: documents with a DTD are not "
                u"read.");
    }
    if (entry.path().filename() == "tika-testExternalRefs.docx") {
      // The fields that name outside resources keep the results stored with them.
      EXPECT_EQ(error, u"");
      EXPECT_EQ(model->MainPieceTable()->Fields().Count(), 4);
      const std::u16string text = StoryText(*model);
      for (const char16_t* result : {u"[Image placeholder]", u"[Text placeholder]",
                                     u"[Import placeholder]", u"[Link placeholder]"})
        EXPECT_NE(text.find(result), std::u16string::npos) << Utf16ToUtf8(result);
    }
  }
  EXPECT_GE(files, 1);
}

TEST(DocxCorpusTools, SimilarityOfWords) {
  EXPECT_DOUBLE_EQ(TextSimilarity(u"a b\nc",
                                  u"\xFEFF"
                                  u"a  b c\n"),
                   1.0);
  EXPECT_DOUBLE_EQ(TextSimilarity(u"a b", u"a c"), 0.5);
  EXPECT_DOUBLE_EQ(TextSimilarity(u"", u""), 1.0);
}

}  // namespace
}  // namespace qw::docx
