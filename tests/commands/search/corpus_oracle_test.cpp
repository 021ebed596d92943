// Find-all through the find state machine on the visible text of the corpus documents, against
// outside engines on the same text: pcre2grep and Python's re for regular expressions, grep for
// plain text. The visible text goes to a file with one paragraph a line; the tools' offsets
// (bytes, or code points) become UTF-16 positions of the visible text, as ours do.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/utf.h"
#include "commands/search/search_provider.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/search/text_search.h"
#include "model/story/selection.h"
#include "model/story/text_runs.h"
#include "support/rtf_document.h"
#include "support/run_tool.h"

namespace qw {
namespace {

struct Span {
  int32_t start;
  int32_t end;
  friend bool operator==(const Span&, const Span&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Span& span) {
    return out << "[" << span.start << ", " << span.end << ")";
  }
};

// The story's visible characters, a paragraph mark as CR, with the log position of each.
struct VisibleText {
  std::u16string text;
  std::vector<int32_t> log_positions;
  std::vector<int32_t> visible_index;  // by log position; -1 for hidden characters
};

VisibleText ReadVisibleText(PieceTable& story) {
  VisibleText visible;
  const BufferedDocumentCharacterIteratorForward reader(
      DocumentModelPosition::FromLogPosition(&story, 0));
  visible.visible_index.assign(static_cast<size_t>(story.DocumentEndLogPosition()) + 1, -1);
  int32_t run_start = 0;
  // The final paragraph mark is never searched.
  for (int32_t i = 0; i + 1 < story.Runs().Count(); ++i) {
    const std::u16string text = reader.GetRunText(i);
    if (reader.IsRunVisible(i)) {
      for (size_t k = 0; k < text.size(); ++k) {
        visible.visible_index[static_cast<size_t>(run_start) + k] =
            static_cast<int32_t>(visible.text.size());
        visible.text += text[k];
        visible.log_positions.push_back(run_start + static_cast<int32_t>(k));
      }
    }
    run_start += story.Runs()[i]->Length();
  }
  return visible;
}

// Every match of one search series from the document's start, as visible-text spans.
std::vector<Span> FindAll(DocumentModel& model, const VisibleText& visible,
                          const SearchParameters& parameters) {
  auto& selection = *model.Selections().Full();
  selection.BeginUpdate();
  selection.SetStart(0);
  selection.SetEnd(0);
  selection.EndUpdate();
  SearchContext& context = model.SearchContext();
  context.Clear();
  std::vector<Span> found;
  for (;;) {
    context.BeginSearch(SearchAction::Find, RichEditSearchDirection::Forward);
    auto provider =
        TextSearchProvider::CreateForwardProvider(*model.MainPieceTable(), parameters, context);
    const std::unique_ptr<RunInfo> match = provider->FindNextPosition();
    context.EndSearch();
    if (!match) break;
    const int32_t start = match->Start().LogPosition();
    const int32_t end = match->End().LogPosition();
    found.push_back({visible.visible_index[static_cast<size_t>(start)],
                     visible.visible_index[static_cast<size_t>(end - 1)] + 1});
  }
  context.Clear();
  return found;
}

// UTF-16 positions of the UTF-8 file's bytes.
std::vector<int32_t> Utf16IndexOfBytes(const std::string& utf8) {
  std::vector<int32_t> index(utf8.size() + 1, 0);
  int32_t units = 0;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<uint8_t>(utf8[i]);
    const size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    for (size_t k = 0; k < bytes && i + k <= utf8.size(); ++k) index[i + k] = units;
    units += bytes == 4 ? 2 : 1;
    i += bytes;
  }
  index[utf8.size()] = units;
  return index;
}

class CorpusOracleTest : public ::testing::Test {
 protected:
  struct Document {
    std::string name;
    std::unique_ptr<DocumentModel> model;
    VisibleText visible;
    std::string path;  // the visible text, one paragraph a line, UTF-8
    std::vector<int32_t> byte_index;
  };

  static void SetUpTestSuite() {
    documents_ = new std::vector<Document>();
    const std::filesystem::path corpus = std::filesystem::path(QW_CORPUS_DIR) / "rtf";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(corpus))
      if (entry.path().extension() == ".rtf") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      std::ifstream in(file, std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      Document document;
      document.name = file.filename().string();
      document.model = ReadRtfDocument(bytes.str());
      document.visible = ReadVisibleText(*document.model->MainPieceTable());
      std::u16string lines = document.visible.text;
      std::replace(lines.begin(), lines.end(), u'\r', u'\n');
      const std::string utf8 = Utf16ToUtf8(lines);
      document.byte_index = Utf16IndexOfBytes(utf8);
      // Per process: CTest may run the two tests of this suite at once.
      document.path = ::testing::TempDir() + "search-visible-" + std::to_string(getpid()) + "-" +
                      document.name + ".txt";
      std::ofstream(document.path, std::ios::binary) << utf8;
      documents_->push_back(std::move(document));
    }
  }
  static void TearDownTestSuite() {
    for (const Document& document : *documents_) std::filesystem::remove(document.path);
    delete documents_;
  }

  static std::vector<Span> ParseOffsets(const std::string& output, const Document& document,
                                        char separator, bool length_given) {
    std::vector<Span> spans;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
      const size_t at = line.find(separator);
      if (at == std::string::npos) continue;
      const size_t start = std::stoul(line.substr(0, at));
      const size_t end =
          length_given ? start + std::stoul(line.substr(at + 1)) : start + line.size() - at - 1;
      spans.push_back({document.byte_index.at(start), document.byte_index.at(end)});
    }
    return spans;
  }

  static std::vector<Document>* documents_;
};

std::vector<CorpusOracleTest::Document>* CorpusOracleTest::documents_ = nullptr;

// Python's re over the same text (ASCII classes, as PCRE2 without Unicode properties), every
// pattern in one run: a line "pattern start end" per match, in UTF-16 units.
constexpr const char* kPythonFindAll = R"(
import re, sys
text = open(sys.argv[1], encoding='utf-8').read()
for number, pattern in enumerate(sys.argv[2:]):
    units, at = 0, 0
    for m in re.finditer(pattern, text, re.M | re.A):
        units += len(text[at:m.start()].encode('utf-16-le')) // 2
        at = m.start()
        print(number, units, units + len(m.group(0).encode('utf-16-le')) // 2)
)";

TEST_F(CorpusOracleTest, RegularExpressionsAgreeWithPcre2grepAndPython) {
  ASSERT_GE(documents_->size(), 40U);
  // No pattern crosses a line: pcre2grep reads one line at a time.
  const std::vector<std::string> patterns = {R"(\b[A-Z][a-z]+\b)",
                                             R"([0-9]+)",
                                             R"(\b\w+ing\b)",
                                             R"(^\w+)",
                                             R"(\w+$)",
                                             R"([aeiou]{2,})",
                                             R"((?<=[a-z]) (?=[A-Z]))",
                                             R"(\b(\w)\w*\1\b)",
                                             R"(t\w*?e)",
                                             R"(\(\w[^()\n\r]*\))"};
  SearchParameters parameters;
  parameters.SetUseRegularExpression(true);
  parameters.SetCaseSensitive(true);
  int64_t compared = 0;
  for (const Document& document : *documents_) {
    std::vector<std::string> args = {"/usr/bin/python3", "-c", kPythonFindAll, document.path};
    args.insert(args.end(), patterns.begin(), patterns.end());
    const testing::ToolResult python = testing::RunTool(args);
    ASSERT_EQ(python.exit_code, 0) << python.output;
    std::vector<std::vector<Span>> by_python(patterns.size());
    std::istringstream lines(python.output);
    for (size_t number = 0, start = 0, end = 0; lines >> number >> start >> end;)
      by_python.at(number).push_back({static_cast<int32_t>(start), static_cast<int32_t>(end)});
    for (size_t number = 0; number < patterns.size(); ++number) {
      const std::string& pattern = patterns[number];
      parameters.SetSearchString(Utf8ToUtf16(pattern));
      const std::vector<Span> ours = FindAll(*document.model, document.visible, parameters);
      const testing::ToolResult grep =
          testing::RunTool({"pcre2grep", "-u", "--file-offsets", pattern, document.path});
      ASSERT_LE(grep.exit_code, 1) << grep.output;
      EXPECT_EQ(ours, ParseOffsets(grep.output, document, ',', true))
          << document.name << " / " << pattern << " (pcre2grep)";
      EXPECT_EQ(ours, by_python[number]) << document.name << " / " << pattern << " (python)";
      compared += static_cast<int64_t>(ours.size());
    }
  }
  EXPECT_GT(compared, 1000);
}

TEST_F(CorpusOracleTest, PlainTextAgreesWithGrep) {
  // Words that cannot overlap themselves: our find steps one character on, grep past the match.
  const std::vector<std::string> words = {"the", "and", "The", "tion", "e ", ", ", "RTF"};
  SearchParameters parameters;
  int64_t compared = 0;
  for (const bool case_sensitive : {true, false}) {
    parameters.SetCaseSensitive(case_sensitive);
    for (const Document& document : *documents_) {
      for (const std::string& word : words) {
        parameters.SetSearchString(Utf8ToUtf16(word));
        const std::vector<Span> ours = FindAll(*document.model, document.visible, parameters);
        std::vector<std::string> args = {"env", "LC_ALL=C", "grep", "-boF"};
        if (!case_sensitive) args.push_back("-i");
        args.insert(args.end(), {"--", word, document.path});
        const testing::ToolResult grep = testing::RunTool(args);
        ASSERT_LE(grep.exit_code, 1) << grep.output;
        EXPECT_EQ(ours, ParseOffsets(grep.output, document, ':', false))
            << document.name << " / " << word << (case_sensitive ? "" : " ignoring case");
        compared += static_cast<int64_t>(ours.size());
      }
    }
  }
  EXPECT_GT(compared, 1000);
}

}  // namespace
}  // namespace qw
