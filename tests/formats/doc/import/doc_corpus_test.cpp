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
#include "model/drawing/floating_object_anchor_run.h"
#include "model/images/office_image.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/field.h"
#include "model/story/inline_picture_run.h"
#include "model/story/text_runs.h"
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

// The distinct pictures of the file (equal pictures share one image, as LibreOffice saves one
// file for them): inline pictures and floating pictures of every story.
int CountPictures(DocumentModel& model) {
  std::set<const OfficeImage*> images;
  for (CustomPieceTable* story : model.GetPieceTables(false)) {
    const RunCollection& runs = story->Runs();
    for (int32_t i = 0; i < runs.Count(); ++i) {
      if (const auto* picture = dynamic_cast<const InlinePictureRun*>(runs[i]))
        images.insert(&picture->Image().Image());
      if (const auto* anchor = dynamic_cast<const FloatingObjectAnchorRun*>(runs[i]);
          anchor && anchor->PictureContent())
        images.insert(&anchor->PictureContent()->Image().Image());
    }
  }
  return static_cast<int>(images.size());
}

TEST_F(DocCorpus, PicturesAsLibreOfficeCountsThem) {
  // Known differences, with why. An embedded object shows the picture its character carries,
  // as LibreOffice does; the two equations of poi-poifs-20 whose pictures lie only in the object
  // pool show none. The inline picture of poi-two_images.doc carries two blips (a JPEG and a
  // PNG), and every blip of a picture becomes a picture. The one picture LibreOffice finds in
  // poi-hpsf-TestSectionDictionary.doc belongs to a header shape that is neither a picture nor a
  // text box.
  const std::map<std::string, int> kDifferences = {
      {"poi-poifs-20-Force-on-a-current-S00.doc", 3},
      {"poi-two_images.doc", 2},
      {"poi-hpsf-TestSectionDictionary.doc", 0},
  };
  std::istringstream manifest(ReadText(kCorpus / "MANIFEST.md"));
  const std::regex row(R"(^\| doc/([^ |]+\.doc) \|)");
  const std::regex images(R"(LO sees:[^|]*\bimages\((\d+):)");
  int files = 0;
  int with_pictures = 0;
  for (std::string line; std::getline(manifest, line);) {
    std::smatch name;
    if (!std::regex_search(line, name, row) || line.find("LO sees:") == std::string::npos) continue;
    std::smatch count;
    const int lo = std::regex_search(line, count, images) ? std::stoi(count[1]) : 0;
    const std::string file = name[1];
    if (!fs::exists(kCorpus / "doc" / file)) continue;
    std::unique_ptr<DocumentModel> model;
    ASSERT_NO_THROW(model = Load(kCorpus / "doc" / file)) << file;
    ++files;
    const int ours = CountPictures(*model);
    if (ours > 0) ++with_pictures;
    std::printf("pictures %s %d (LibreOffice %d)\n", file.c_str(), ours, lo);
    const auto difference = kDifferences.find(file);
    EXPECT_EQ(ours, difference == kDifferences.end() ? lo : difference->second)
        << file << " (LibreOffice: " << lo << ")";
  }
  std::printf("files with pictures: %d of %d\n", with_pictures, files);
  EXPECT_GE(files, 60);
}

// The text of a story's runs.
std::u16string StoryText(const PieceTable& story) {
  std::u16string text;
  for (int32_t i = 0; i < story.Runs().Count(); ++i)
    if (const auto* run = dynamic_cast<const TextRunBase*>(story.Runs()[i]))
      text += run->GetPlainText(story.TextBuffer());
  return text;
}

TEST_F(DocCorpus, TextBoxesHoldTheirTextOnceInTheirOwnStory) {
  // The text boxes of a file with their text, which the story they are anchored in does not
  // repeat. Known gaps: the text boxes of poi-Bug41898.doc, poi-Bug50075.doc, poi-o_kurs.doc,
  // poi-saved-by-table.doc and the header one of poi-hpsf-TestSectionDictionary.doc do not open
  // yet (grouped shapes, whose text lies in a child, and anchors the reader does not reach).
  const std::pair<std::string, int> kFiles[] = {{"tika-testWORD_2006ml.doc", 7},
                                                {"poi-saved-by-table.doc", 0}};
  for (const auto& [name, expected] : kFiles) {
    std::unique_ptr<DocumentModel> model;
    ASSERT_NO_THROW(model = Load(kCorpus / "doc" / name)) << name;
    int boxes = 0;
    for (CustomPieceTable* story : model->GetPieceTables(false)) {
      const auto* anchor_story = static_cast<PieceTable*>(story);
      const std::u16string story_text = StoryText(*anchor_story);
      const RunCollection& runs = story->Runs();
      for (int32_t i = 0; i < runs.Count(); ++i) {
        const auto* anchor = dynamic_cast<const FloatingObjectAnchorRun*>(runs[i]);
        if (!anchor || !anchor->Content().TextBox()) continue;
        ++boxes;
        const PieceTable& box = anchor->Content().TextBox()->PieceTable();
        std::u16string text = StoryText(box);
        while (!text.empty() && (text.back() == u'\r' || text.back() == u' ')) text.pop_back();
        if (text.size() >= 8) {
          EXPECT_EQ(story_text.find(text), std::u16string::npos) << name;
        }
      }
    }
    EXPECT_EQ(boxes, expected) << name;
  }
  // Shapes that are neither pictures nor text boxes leave nothing, and the files open.
  for (const char* name : {"poi-watermark.doc", "poi-WithArtShapes.doc"})
    EXPECT_NO_THROW((void)Load(kCorpus / "doc" / name)) << name;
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

// The first words of the fields of every story, in capitals, and how many are HYPERLINK.
struct FieldWords {
  std::set<std::string> words;
  int hyperlinks = 0;
};

FieldWords CountFields(DocumentModel& model) {
  FieldWords found;
  for (CustomPieceTable* story : model.GetPieceTables(false)) {
    auto& piece_table = *static_cast<PieceTable*>(story);
    const FieldCollection& fields = piece_table.Fields();
    for (int32_t i = 0; i < fields.Count(); ++i) {
      const Field& field = *fields.GetItem(i);
      std::u16string code;
      for (int32_t run = field.Code().Start() + 1; run < field.Code().End(); ++run)
        if (const auto* text = dynamic_cast<const TextRun*>(piece_table.Runs()[run]))
          code += text->GetPlainText(piece_table.TextBuffer());
      std::string word;
      for (const char16_t c : code) {
        if (c == u' ' || c == u'\\' || c == u'"') {
          if (!word.empty()) break;
          continue;
        }
        word.push_back(static_cast<char>(c >= u'a' && c <= u'z' ? c - 32 : c));
      }
      if (word.empty()) continue;
      if (word == "HYPERLINK") ++found.hyperlinks;
      found.words.insert(word);
    }
  }
  return found;
}

// The field names the MANIFEST lists ("fields(A,B)") and its hyperlink count.
std::map<std::string, std::string> ManifestFieldNames() {
  std::map<std::string, std::string> names;
  std::istringstream manifest(ReadText(kCorpus / "MANIFEST.md"));
  const std::regex row(R"(^\| doc/([^ |]+\.doc) \|)");
  const std::regex fields(R"(LO sees:[^|]*\bfields\(([^)]*)\))");
  for (std::string line; std::getline(manifest, line);) {
    std::smatch name;
    if (!std::regex_search(line, name, row) || line.find("LO sees:") == std::string::npos) continue;
    std::smatch list;
    names[name[1]] = std::regex_search(line, list, fields) ? std::string(list[1]) : "";
  }
  return names;
}

TEST_F(DocCorpus, FieldsAndHyperlinksAsLibreOfficeCountsThem) {
  // LibreOffice turns EMBED fields into objects and INCLUDEPICTURE fields into pictures, and
  // counts HYPERLINK fields as hyperlinks: those are left out of the field names here. Known
  // differences, with why: the page references inside a table of contents (and TA entries inside
  // a table of authorities) are fields here, LibreOffice makes them part of its index and, in
  // poi-o_kurs.doc, hyperlinks; poi-watermark.doc's table of contents is a field here and an
  // index there; poi-Bug44431.doc has a TITOLODOCUMENTO field and a table of contents where
  // LibreOffice names FILLIN (not explained yet); poi-hpsf-TestChineseProperties.doc has one
  // HYPERLINK field more than LibreOffice's hyperlinks (not explained yet).
  const std::map<std::string, std::string> kFieldDifferences = {
      {"poi-Bug44431.doc", "FILENAME,NUMPAGES,PAGE,TITOLODOCUMENTO,TOC"},
      {"poi-o_kurs.doc", "FILENAME,PAGE,PAGEREF,TOC"},
      {"poi-watermark.doc", "TOC"},
      {"tika-testWORD_2006ml.doc", "INDEX,PAGEREF,SEQ,TA,TOA,TOC,XE"},
  };
  const std::map<std::string, int> kHyperlinkDifferences = {
      {"poi-hpsf-TestChineseProperties.doc", 25},
      {"poi-o_kurs.doc", 0},
  };
  const std::map<std::string, std::string> names = ManifestFieldNames();
  ASSERT_GE(names.size(), 60u);
  const std::map<std::string, int> hyperlinks = ManifestCounts("hyperlinks");
  for (const auto& [name, list] : names) {
    if (!fs::exists(kCorpus / "doc" / name)) continue;
    std::unique_ptr<DocumentModel> model;
    ASSERT_NO_THROW(model = Load(kCorpus / "doc" / name)) << name;
    const FieldWords found = CountFields(*model);
    std::string ours;
    for (const std::string& word : found.words) {
      if (word == "HYPERLINK" || word == "EMBED" || word == "INCLUDEPICTURE") continue;
      ours += (ours.empty() ? "" : ",") + word;
    }
    const auto field_difference = kFieldDifferences.find(name);
    EXPECT_EQ(ours, field_difference == kFieldDifferences.end() ? list : field_difference->second)
        << name << " (LibreOffice: " << list << ")";
    const int links = hyperlinks.count(name) ? hyperlinks.at(name) : 0;
    const auto link_difference = kHyperlinkDifferences.find(name);
    EXPECT_EQ(found.hyperlinks,
              link_difference == kHyperlinkDifferences.end() ? links : link_difference->second)
        << name << " (LibreOffice: " << links << ")";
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
      {"hostile/poi-cn.orthodox.www_divenbog_APRIL_30-APRIL.DOC", old_word},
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
    // An encrypted Word 97-2003 file is refused before anyone is asked for a password.
    int password_queries = 0;
    model->SetOnEncryptionPasswordQuery([&](auto&&...) {
      ++password_queries;
      return false;
    });
    std::u16string message;
    try {
      LoadDocument(*model, kCorpus / c.file, RichEditDocumentFormat::Doc);
    } catch (const Exception& e) {
      message = e.Message();
    }
    EXPECT_EQ(message, c.error) << c.file;
    EXPECT_EQ(password_queries, 0) << c.file;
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
