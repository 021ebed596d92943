// Real Word 97-2003 documents of the corpus, read into the model: every doc/ file loads with the
// text of its reference, and the refusals and damaged files end with their errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "base/exception.h"
#include "base/messages.h"
#include "base/stream.h"
#include "base/text_encoding.h"
#include "base/utf.h"
#include "corpus/corpus_text.h"
#include "formats/core/document_content.h"
#include "formats/core/internal_api.h"
#include "formats/core/plain_text_format.h"
#include "formats/doc/import/doc_format.h"
#include "model/document/document_model.h"
#include "model/document/section.h"
#include "model/marks/piece_table_marks.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"

namespace qw {
namespace {

namespace fs = std::filesystem;
const fs::path kCorpus = QW_CORPUS_DIR;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DocCorpus : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterPlainTextFileFormats();
    RegisterDocImportFormat();
  }
};

std::unique_ptr<DocumentModel> Load(const fs::path& file) {
  auto model = DocumentModel::Create();
  AddDocumentFormatServices(*model);
  LoadDocument(*model, file, RichEditDocumentFormat::Doc);
  return model;
}

std::u16string PlainText(DocumentModel& model) {
  PlainTextDocumentExporterOptions options;
  options.SetEncoding(kCodePageUtf8);
  options.SetWriteEncodingPreamble(false);
  MemoryStream stream;
  InternalAPIOf(model).SaveDocumentPlainTextContent(stream, options);
  const auto& bytes = stream.Data();
  return Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

TEST_F(DocCorpus, EveryDocumentLoadsWithItsReferenceText) {
  // Known exceptions, with why their text differs from the reference. The plain text writes a note
  // reference as its mark and the notes after the text, where the reference shows only the number.
  // Embedded objects are not read yet. Runs in capitals are written in capitals; the reference
  // keeps the typed letters. Deleted revisions are left out; the reference shows them.
  const std::set<std::string> kExceptions = {
      "poi-footnote.doc",         "poi-endingnote.doc",  "lo-poi-Bug54849.doc",
      "tika-testWORD_2006ml.doc", "poi-capitalized.doc", "lo-tika-testWORD_embedded_pics.doc"};
  int files = 0;
  for (const auto& entry : fs::directory_iterator(kCorpus / "doc")) {
    const std::string name = entry.path().filename().string();
    std::unique_ptr<DocumentModel> model;
    ASSERT_NO_THROW(model = Load(entry.path())) << name;
    ++files;
    const std::u16string reference =
        Utf8ToUtf16(ReadText(kCorpus / "reference/txt" / (name + ".txt")));
    const std::u16string text = PlainText(*model);
    // A cell mark outside the tables the file describes is no character of the text (the plain
    // text reader refuses a file full of them).
    EXPECT_EQ(text.find(u'\a'), std::u16string::npos) << name;
    const double similarity = corpus::TextSimilarity(text, reference);
    std::printf("%s %.3f\n", name.c_str(), similarity);
    if (!kExceptions.contains(name)) {
      EXPECT_GE(similarity, 0.9) << name;
    }
  }
  EXPECT_EQ(files, 87);
}

// The tables LibreOffice sees in each doc/ file that the MANIFEST gives its view of ("LO sees",
// counted after saving as DOCX; none when it names no tables).
std::map<std::string, int> ManifestCounts(const std::string& what) {
  std::map<std::string, int> counts;
  std::istringstream manifest(ReadText(kCorpus / "MANIFEST.md"));
  const std::regex row(R"(^\| doc/([^ |]+\.doc) \|)");
  const std::regex tables("LO sees:[^|]*\\b" + what + "\\((\\d+)\\)");
  for (std::string line; std::getline(manifest, line);) {
    std::smatch name;
    if (!std::regex_search(line, name, row)) continue;
    if (line.find("LO sees:") == std::string::npos) continue;
    std::smatch count;
    counts[name[1]] = std::regex_search(line, count, tables) ? std::stoi(count[1]) : 0;
  }
  return counts;
}

int CountTables(DocumentModel& model) {
  int count = 0;
  for (CustomPieceTable* story : model.GetPieceTables(false))
    count += TablesOf(*static_cast<PieceTable*>(story)).Count();
  return count;
}

TEST_F(DocCorpus, TablesAsLibreOfficeCountsThem) {
  // Known differences, with why. Text boxes are not read yet: the tables in them are missing.
  // The header and footer stories of poi-PageSpecificHeadFoot.doc hold one table each, which
  // LibreOffice's count does not name.
  const std::map<std::string, int> kDifferences = {
      {"poi-hpsf-TestBug52372.doc", 4},
      {"tika-testWORD_2006ml.doc", 3},
      {"poi-PageSpecificHeadFoot.doc", 3},
  };
  const std::map<std::string, int> expected = ManifestCounts("tables");
  ASSERT_GE(expected.size(), 60u);
  for (const auto& [name, count] : expected) {
    if (!fs::exists(kCorpus / "doc" / name)) continue;
    std::unique_ptr<DocumentModel> model;
    ASSERT_NO_THROW(model = Load(kCorpus / "doc" / name)) << name;
    const auto difference = kDifferences.find(name);
    const int want = difference == kDifferences.end() ? count : difference->second;
    EXPECT_EQ(CountTables(*model), want) << name << " (LibreOffice: " << count << ")";
  }
  // One table of one row of seven cells.
  std::unique_ptr<DocumentModel> seven = Load(kCorpus / "doc/poi-57603-seven_columns.doc");
  const TableCollection& tables = TablesOf(*seven->MainPieceTable());
  ASSERT_EQ(tables.Count(), 1);
  ASSERT_EQ(tables.First()->Rows().Count(), 1);
  EXPECT_EQ(tables.First()->FirstRow()->CellCount(), 7);
}

TEST_F(DocCorpus, BookmarksAsLibreOfficeCountsThem) {
  // Known differences, with why. Every bookmark is counted here, hidden ones (names beginning
  // with an underscore, which Word makes for references, tables of contents and the last edit)
  // included; LibreOffice's count leaves many of them out. Bookmarks in text boxes are missing
  // (text boxes are not read yet). poi-Bug45877.doc lacks two that are not yet explained.
  const std::map<std::string, int> kDifferences = {
      {"poi-59322.doc", 1},
      {"poi-Bug45877.doc", 7},
      {"poi-Bug47286.doc", 12},
      {"poi-Bug50936_1.doc", 4},
      {"poi-ca.kwsymphony.www_education_School_Concert_Seat_Booking_Form_2011-12.doc", 6},
      {"poi-o_kurs.doc", 8},
      {"poi-watermark.doc", 9},
      {"tika-testMSEquation-govdocs-863534.doc", 2},
  };
  for (const auto& [name, count] : ManifestCounts("bookmarks")) {
    if (!fs::exists(kCorpus / "doc" / name)) continue;
    std::unique_ptr<DocumentModel> model;
    ASSERT_NO_THROW(model = Load(kCorpus / "doc" / name)) << name;
    int bookmarks = 0;
    for (CustomPieceTable* story : model->GetPieceTables(false))
      bookmarks +=
          static_cast<int>(static_cast<PieceTable*>(story)->Marks().GetBookmarks(true).size());
    const auto difference = kDifferences.find(name);
    const int want = difference == kDifferences.end() ? count : difference->second;
    EXPECT_EQ(bookmarks, want) << name << " (LibreOffice: " << count << ")";
  }
}

// Each refusal reaches the caller through the invalid-format path and leaves an empty document.
TEST_F(DocCorpus, RefusedFilesEndWithTheirErrors) {
  const std::u16string old_word = Str(StringId::RichEditExceptionUnsupportedDocVersion);
  const std::u16string encrypted = Str(StringId::RichEditExceptionEncryptedFile);
  const std::u16string invalid = Str(StringId::RichEditExceptionInvalidDocFile);
  const std::u16string not_ole = Str(StringId::RichEditExceptionInvalidOleDocument);
  struct Case {
    const char* file;
    std::u16string error;
  };
  const Case cases[] = {
      {"hostile/poi-Word6.doc", old_word},
      {"hostile/poi-Word95.doc", old_word},
      {"hostile/poi-Bug51944.doc", old_word},
      {"encrypted/poi-password_password_cryptoapi.doc", encrypted},
      {"encrypted/poi-PasswordProtected.doc", encrypted},
      {"hostile/poi-hpsf-TestRobert_Flaherty.doc", invalid},
      {"hostile/poi-clusterfuzz-testcase-minimized-POIHWPFFuzzer-5418937293340672.doc", invalid},
      {"hostile/poi-word2.doc", not_ole},
      {"hostile/tika-testWordPerfect_42.doc", not_ole},
  };
  for (const Case& c : cases) {
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    std::u16string message;
    try {
      LoadDocument(*model, kCorpus / c.file, RichEditDocumentFormat::Doc);
    } catch (const Exception& e) {
      message = e.Message();
    }
    EXPECT_EQ(message, c.error) << c.file;
    EXPECT_EQ(model->MainPieceTable()->DocumentEndLogPosition(), 0) << c.file;
  }
}

// Every hostile document ends in a document or one of the reader's errors.
TEST_F(DocCorpus, HostileDocumentsEndCleanly) {
  for (const auto& entry : fs::directory_iterator(kCorpus / "hostile")) {
    if (entry.path().extension() != ".doc") continue;
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    try {
      LoadDocument(*model, entry.path(), RichEditDocumentFormat::Doc);
      model->MainPieceTable()->CheckInvariants();
    } catch (const Exception&) {
    }
  }
}

}  // namespace
}  // namespace qw
