// Real Word 97-2003 documents of the corpus, read into the model: every doc/ file loads with the
// text of its reference, and the refusals and damaged files end with their errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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
#include "formats/docx/export/open_xml_export_format.h"
#include "formats/docx/import/open_xml_format.h"
#include "formats/rtf/import/rtf_format.h"
#include "model/document/document_encryption_password.h"
#include "model/document/document_model.h"
#include "model/document/document_model_flags.h"
#include "model/document/layout_dependent_runs.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/table_general_settings.h"
#include "model/formatting/table_properties.h"
#include "model/images/office_image.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"
#include "model/number_formats/number_converters.h"
#include "model/story/field.h"
#include "model/story/inline_picture_run.h"
#include "model/story/simple_paragraph.h"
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

std::u16string PlainText(DocumentModel& model, PlainTextDocumentExporterOptions& options) {
  options.SetEncoding(kCodePageUtf8);
  options.SetWriteEncodingPreamble(false);
  MemoryStream stream;
  InternalAPIOf(model).SaveDocumentPlainTextContent(stream, options);
  const auto& bytes = stream.Data();
  return Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::u16string PlainText(DocumentModel& model) {
  PlainTextDocumentExporterOptions options;
  return PlainText(model, options);
}

TEST_F(DocCorpus, EveryDocumentLoadsWithItsReferenceText) {
  // Known exceptions, with why their text differs from the reference. The plain text writes a note
  // reference as its mark and the notes after the text, where the reference shows only the number
  // (NoteReferencesShowTheirNumbersWhereTheReferenceTextShowsThem writes the two note files' main
  // story the reference's way). Runs in capitals are written in capitals; the reference keeps the
  // typed letters (poi-capitalized). Deleted revisions are left out; the reference shows them
  // (tika-testWORD_2006ml, lo-tika-testWORD_embedded_pics:
  // WithTheirDeletedTextKeptTrackedFilesGiveTheReferenceText). The reference leaves out the
  // chosen entries of drop-down form fields, which the fields' results hold (lo-poi-Bug54849:
  // DropDownFormFieldsShowTheirChosenEntries).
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

// The formatting pages of poi-Bug48075.doc address its two pieces of text as if they lay
// elsewhere in the stream (and its bin tables name positions of a third kind); its paragraphs
// still end at its 48 marks in their order: 6 paragraphs and one table of 12 rows (30 cells), the
// heading numbered as its list says. Every word is the reference's, which leaves that label out.
TEST_F(DocCorpus, FormattingPagesAddressingThePiecesElsewhereStillFormatTheirParagraphs) {
  const std::string name = "poi-Bug48075.doc";
  std::unique_ptr<DocumentModel> model;
  ASSERT_NO_THROW(model = Load(kCorpus / "doc" / name));
  PieceTable& main = *model->MainPieceTable();
  EXPECT_EQ(main.Paragraphs().Count(), 36) << "6 paragraphs and 30 cells";
  const TableCollection& tables = TablesOf(main);
  ASSERT_EQ(tables.Count(), 1);
  EXPECT_EQ(tables.First()->Rows().Count(), 12);
  EXPECT_EQ(tables.First()->FirstRow()->CellCount(), 2);
  const Paragraph& heading = *main.Paragraphs()[4];
  ASSERT_TRUE(heading.IsInList());
  EXPECT_EQ(heading.GetNumberingListText(), u"1.");
  std::vector<std::u16string> ours = corpus::WordsOf(PlainText(*model));
  const std::vector<std::u16string> reference =
      corpus::WordsOf(Utf8ToUtf16(ReadText(kCorpus / "reference/txt" / (name + ".txt"))));
  const auto label = std::find(ours.begin(), ours.end(), u"1");
  ASSERT_NE(label, ours.end());
  ours.erase(label);
  EXPECT_EQ(ours, reference);
}

// The drop-down form fields of lo-poi-Bug54849.doc keep their chosen entries in their data, and
// show them as the DOCX and RTF twins do, each after the paragraph before it.
TEST_F(DocCorpus, DropDownFormFieldsShowTheirChosenEntries) {
  std::unique_ptr<DocumentModel> model;
  ASSERT_NO_THROW(model = Load(kCorpus / "doc/lo-poi-Bug54849.doc"));
  const std::u16string text = PlainText(*model);
  size_t at = 0;
  for (const std::u16string_view word :
       {u"Blahdeblah4", u"Watermelon", u"Blahdeblah5", u"Dirt", u"Blahdeblah"}) {
    const size_t found = text.find(word, at);
    ASSERT_NE(found, std::u16string::npos) << Utf16ToUtf8(word);
    at = found + word.size();
  }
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

// Every story of the document, the stories of the text boxes anchored in each after it.
std::vector<PieceTable*> StoriesWithTextBoxes(DocumentModel& model) {
  std::vector<PieceTable*> stories;
  for (CustomPieceTable* story : model.GetPieceTables(false))
    stories.push_back(static_cast<PieceTable*>(story));
  return stories;
}

int CountTables(DocumentModel& model) {
  int count = 0;
  for (PieceTable* story : StoriesWithTextBoxes(model)) count += TablesOf(*story).Count();
  return count;
}

TEST_F(DocCorpus, TablesAsLibreOfficeCountsThem) {
  // Known differences, with why. The tables of text boxes that do not open yet are missing: two
  // of poi-hpsf-TestBug52372.doc, two of tika-testWORD_2006ml.doc. The header and footer stories of
  // poi-PageSpecificHeadFoot.doc hold one table each, which LibreOffice's count does not name.
  // The cells of poi-Bug48075.doc, which LibreOffice prints one below the other as a table's, are
  // not named in its count either.
  const std::map<std::string, int> kDifferences = {
      {"poi-hpsf-TestBug52372.doc", 4},
      {"tika-testWORD_2006ml.doc", 4},
      {"poi-PageSpecificHeadFoot.doc", 3},
      {"poi-Bug48075.doc", 1},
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

// Word 97 files say a table's cell padding only as half the gap between cells and its alignment
// only with the older modifier; later files mark rows that may not break across pages.
TEST_F(DocCorpus, OlderTablesTakeTheirPaddingAndAlignmentAndRowsTheirFlags) {
  struct Case {
    const char* name;
    int32_t padding;                      // left and right of the first table
    RichEditTableRowAlignment alignment;  // of some table
    int cant_split_rows;
  };
  const Case cases[] = {
      {"poi-HeaderFooterProblematic.doc", 108, RichEditTableRowAlignment::Left, 0},
      {"poi-cap.stanford.edu_profiles_viewbiosketch_facultyid_4009_name_m_maciver.doc", 115,
       RichEditTableRowAlignment::Center, 3},
      {"poi-poifs-20-Force-on-a-current-S00.doc", 80, RichEditTableRowAlignment::Right, 25},
  };
  for (const Case& c : cases) {
    std::unique_ptr<DocumentModel> model;
    ASSERT_NO_THROW(model = Load(kCorpus / "doc" / c.name)) << c.name;
    const TableCollection& tables = TablesOf(*model->MainPieceTable());
    ASSERT_GT(tables.Count(), 0) << c.name;
    const CellMargins& margins = tables.First()->TableProperties().CellMargins();
    EXPECT_EQ(margins.Left().Value(), c.padding) << c.name;
    EXPECT_EQ(margins.Right().Value(), c.padding) << c.name;
    bool aligned = false;
    int cant_split = 0;
    for (int32_t t = 0; t < tables.Count(); ++t) {
      const Table& table = *tables.GetTable(t);
      aligned |= table.TableProperties().TableAlignment() == c.alignment;
      for (int32_t r = 0; r < table.Rows().Count(); ++r)
        cant_split += table.Rows().GetItem(r)->Properties().CantSplit() ? 1 : 0;
    }
    EXPECT_TRUE(aligned) << c.name;
    EXPECT_EQ(cant_split, c.cant_split_rows) << c.name;
  }
}

// Each floating table of the document, story by story, as "story:table position", and whether
// any paragraph of a floating table sits in a frame of its own.
struct FloatingTables {
  std::vector<std::string> positions;
  bool framed_paragraph = false;
};

FloatingTables FloatingTablesOf(DocumentModel& model) {
  FloatingTables found;
  int story_index = 0;
  for (PieceTable* story : StoriesWithTextBoxes(model)) {
    TablesOf(*story).ForEach([&](Table& table) {
      const TableFloatingPosition& position = table.TableProperties().FloatingPosition();
      if (position.TextWrapping() != TextWrapping::Around) return;
      found.positions.push_back(std::to_string(story_index) + ": h" +
                                std::to_string(static_cast<int>(position.HorizontalAnchor())) +
                                "/" + std::to_string(static_cast<int>(position.HorizontalAlign())) +
                                "/" + std::to_string(position.TableHorizontalPosition()) + " v" +
                                std::to_string(static_cast<int>(position.VerticalAnchor())) + "/" +
                                std::to_string(static_cast<int>(position.VerticalAlign())) + "/" +
                                std::to_string(position.TableVerticalPosition()));
      for (int32_t p = table.StartParagraphIndex(); p <= table.EndParagraphIndex(); ++p)
        found.framed_paragraph |= story->Paragraphs()[p]->HasMergedFrameProperties();
    });
    ++story_index;
  }
  return found;
}

// A positioned table is a floating table with the text flowing round it. Its paragraphs repeat the
// position as paragraph frame modifiers for older readers; taken as frames, each table would lie
// over the paragraphs after it. A DOCX saved from the document keeps the tables floating where
// they were.
TEST_F(DocCorpus, PositionedTablesFloatAndADocxSavedFromThemKeepsThem) {
  RegisterOpenXmlImportFormat();
  RegisterOpenXmlExportFormat();
  const std::vector<std::pair<std::string, size_t>> cases = {
      {"poi-PageSpecificHeadFoot.doc", 1},  // a header's, anchored to the paragraph
      {"poi-hpsf-TestBug52372.doc", 2},     // centred, at the top
  };
  for (const auto& [name, count] : cases) {
    std::unique_ptr<DocumentModel> model = Load(kCorpus / "doc" / name);
    const FloatingTables read = FloatingTablesOf(*model);
    EXPECT_EQ(read.positions.size(), count)
        << name << " " << testing::PrintToString(read.positions);
    EXPECT_FALSE(read.framed_paragraph) << name;
    MemoryStream docx;
    SaveDocument(*model, docx, RichEditDocumentFormat::OpenXml, u"");
    auto again = DocumentModel::Create();
    AddDocumentFormatServices(*again);
    MemoryStream in(docx.TakeData());
    LoadDocument(*again, in, RichEditDocumentFormat::OpenXml, u"");
    const FloatingTables saved = FloatingTablesOf(*again);
    EXPECT_EQ(saved.positions, read.positions) << name;
    EXPECT_FALSE(saved.framed_paragraph) << name;
  }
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
  // PNG), and every blip of a picture becomes a picture. A picture inside a group is a floating
  // picture of its own (the one of poi-hpsf-TestSectionDictionary.doc lies in a header group).
  const std::map<std::string, int> kDifferences = {
      {"poi-poifs-20-Force-on-a-current-S00.doc", 3},
      {"poi-two_images.doc", 2},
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
  // repeat. The boxes of a group (the organisation chart of poi-saved-by-table.doc, the two boxes
  // of poi-Bug41898.doc) are boxes of their own; the chart's boxes name bodies the article names
  // too, so their text is not looked for in the story. poi-Bug50075.doc and poi-o_kurs.doc have
  // no text box to show: every entry of their text-box story table is a freed slot (fReusable,
  // one paragraph mark each) and no shape names a text; Bug50075's shape table is empty and
  // o_kurs's one shape is a filled rectangle without text, which leaves nothing. The two header
  // groups of poi-hpsf-TestSectionDictionary.doc each show their box with text; their other box
  // holds only an embedded clip-art object, which gives no picture.
  struct File {
    const char* name;
    int boxes;
    bool text_only_in_the_box;
  };
  const File kFiles[] = {
      {"tika-testWORD_2006ml.doc", 7, true}, {"poi-saved-by-table.doc", 16, false},
      {"poi-Bug41898.doc", 2, true},         {"poi-Bug50075.doc", 0, true},
      {"poi-o_kurs.doc", 0, true},           {"poi-hpsf-TestSectionDictionary.doc", 2, true}};
  for (const auto& [name, expected, text_only_in_the_box] : kFiles) {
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
        if (text_only_in_the_box && text.size() >= 8) {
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
  // included; LibreOffice's count leaves many of them out. Bookmarks in text boxes that do
  // not open yet are missing. The bookmark names of poi-Bug45877.doc are seven,
  // each with its start and end entry: LibreOffice's other two are not in the file's bookmark
  // tables.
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
    for (PieceTable* story : StoriesWithTextBoxes(*model))
      bookmarks += static_cast<int>(story->Marks().GetBookmarks(true).size());
    const auto difference = kDifferences.find(name);
    const int want = difference == kDifferences.end() ? count : difference->second;
    EXPECT_EQ(bookmarks, want) << name << " (LibreOffice: " << count << ")";
  }
}

// The first words of the fields of every story, in capitals, and how many are HYPERLINK.
struct FieldWords {
  std::set<std::string> words;
  std::map<std::string, int> counts;
  int hyperlinks = 0;
};

FieldWords CountFields(DocumentModel& model) {
  FieldWords found;
  for (PieceTable* story : StoriesWithTextBoxes(model)) {
    PieceTable& piece_table = *story;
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
      ++found.counts[word];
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

// A bookmark's name as both of LibreOffice's writers would give it: its DOC writer turns blanks
// into underscores, and it numbers its form-field marks anew at every save.
std::string SavedBookmarkName(std::string name) {
  std::ranges::replace(name, ' ', '_');
  static const std::regex kFieldMark(R"(^(__Fieldmark__\d+)_\d+$)");
  return std::regex_replace(name, kFieldMark, "$1");
}

// The tables (level and cells of each row), fields (by first word) and bookmarks (each name once)
// of every story, one line each, sorted: readers order stories and tables their own way.
std::vector<std::string> TablesFieldsAndBookmarks(DocumentModel& model) {
  std::vector<std::string> lines;
  std::set<std::string> bookmarks;
  for (PieceTable* story : StoriesWithTextBoxes(model)) {
    const TableCollection& tables = TablesOf(*story);
    for (int32_t t = 0; t < tables.Count(); ++t) {
      const Table& table = *tables.GetTable(t);
      std::string line = "T level=" + std::to_string(table.NestedLevel()) + " cells=";
      for (int32_t r = 0; r < table.Rows().Count(); ++r)
        line += std::to_string(table.Rows().GetItem(r)->Cells().Count()) + ",";
      lines.push_back(line);
    }
    for (const Bookmark* bookmark : story->Marks().GetBookmarks(true))
      bookmarks.insert("B " + SavedBookmarkName(Utf16ToUtf8(bookmark->Name())));
  }
  lines.insert(lines.end(), bookmarks.begin(), bookmarks.end());
  for (const auto& [word, count] : CountFields(model).counts)
    lines.push_back("F " + word + " " + std::to_string(count));
  std::ranges::sort(lines);
  return lines;
}

TEST_F(DocCorpus, DocFilesSavedByLibreOfficeHoldWhatTheirRtfTwinsHold) {
  // The lo-*.doc files and the lo-*.rtf files of the same sources, both saved by LibreOffice:
  // our two readers find the same tables, fields and bookmarks in each pair. Known differences
  // (lines only the DOC file gives: +, only the RTF file: -), with why:
  // - lo-poi-Bug54849: the RTF file lacks the two drop-down form fields (LibreOffice's RTF writer
  //   leaves them out).
  // - lo-poi-form_footnotes: the DOC reader unwraps the SHAPE fields that are kept only for
  //   older programs to their results (its check boxes stay fields, as in the RTF file).
  // - lo-python-docx-hdr-header-footer: _GoBack starts in one footer story of the DOC file and ends
  //   in another (file positions 101 and 145): a bookmark lies within one story, so it is left out.
  // - lo-poi-bug57031: the RTF file's second footer with a PAGE field lies only in LibreOffice's
  //   own page-style group, which readers skip; the DOC file holds both footers.
  // - lo-tika-testWORD_embedded_pics: the inner table of five rows (as in the DOCX source) comes
  //   out of the RTF file as two tables; the DOC reader unwraps four SHAPE fields, and eight
  //   more whose pictures it takes in line.
  const std::map<std::string, std::set<std::string>> kDifferences = {
      {"lo-poi-Bug54849.doc", {"+F FORMDROPDOWN 2"}},
      {"lo-poi-form_footnotes.doc", {"-F SHAPE 4"}},
      {"lo-python-docx-hdr-header-footer.doc", {"-B _GoBack"}},
      {"lo-poi-bug57031.doc", {"+F PAGE 2", "-F PAGE 1"}},
      {"lo-tika-testWORD_embedded_pics.doc",
       {"+F SHAPE 2", "-F SHAPE 14", "+T level=1 cells=5,5,5,5,5,", "-T level=1 cells=5,5,",
        "-T level=1 cells=5,5,5,"}},
  };
  RegisterRtfImportFileFormat();
  int pairs = 0;
  for (const auto& entry : fs::directory_iterator(kCorpus / "doc")) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("lo-")) continue;
    const fs::path twin = kCorpus / "rtf" / (entry.path().stem().string() + ".rtf");
    if (!fs::exists(twin)) continue;
    ++pairs;
    std::unique_ptr<DocumentModel> doc;
    ASSERT_NO_THROW(doc = Load(entry.path())) << name;
    auto rtf = DocumentModel::Create();
    AddDocumentFormatServices(*rtf);
    ASSERT_NO_THROW(LoadDocument(*rtf, twin, RichEditDocumentFormat::Rtf)) << twin;
    const std::vector<std::string> ours = TablesFieldsAndBookmarks(*doc);
    const std::vector<std::string> theirs = TablesFieldsAndBookmarks(*rtf);
    std::set<std::string> differences;
    std::vector<std::string> only;
    std::ranges::set_difference(ours, theirs, std::back_inserter(only));
    for (const std::string& line : only) differences.insert("+" + line);
    only.clear();
    std::ranges::set_difference(theirs, ours, std::back_inserter(only));
    for (const std::string& line : only) differences.insert("-" + line);
    const auto known = kDifferences.find(name);
    EXPECT_EQ(differences, known == kDifferences.end() ? std::set<std::string>{} : known->second)
        << name;
  }
  EXPECT_EQ(pairs, 7);
}

// The main story's text, paragraph by paragraph.
std::u16string MainStoryText(DocumentModel& model) {
  const PieceTable& main = *model.MainPieceTable();
  std::u16string text;
  for (int32_t p = 0; p < main.Paragraphs().Count(); ++p) {
    const Paragraph& paragraph = *main.Paragraphs().GetItem(p);
    for (int32_t r = paragraph.FirstRunIndex(); r < paragraph.LastRunIndex(); ++r)
      text += main.Run(r)->GetPlainText(main.TextBuffer());
    text += u'\n';
  }
  return text;
}

TEST_F(DocCorpus, CommentsAreReadKeptOutOfTheTextAndCounted) {
  // The comment tables are read, the comments' text goes nowhere: the main story keeps the text
  // of the reference (which has no comments either) and no story holds a comment; the model
  // counts the comments it did not keep, for the window to tell. The main story of
  // poi-footnote.doc is short enough that its two note marks, which the reference shows as their
  // numbers, weigh: it is compared whole.
  struct Case {
    const char* name;
    std::u16string_view main_story;
    int32_t comments;
  };
  const Case cases[] = {{"tika-testComment.doc", {}, 1},
                        {"poi-footnote.doc", u"Test text##\n", 1},
                        {"tika-testWORD_features.doc", {}, 2}};
  for (const Case& c : cases) {
    std::unique_ptr<DocumentModel> model;
    ASSERT_NO_THROW(model = Load(kCorpus / "doc" / c.name)) << c.name;
    const std::u16string text = MainStoryText(*model);
    if (c.main_story.empty()) {
      const std::u16string reference =
          Utf8ToUtf16(ReadText(kCorpus / "reference/txt" / (std::string(c.name) + ".txt")));
      EXPECT_GE(corpus::TextSimilarity(text, reference), 0.9) << c.name;
    } else {
      EXPECT_EQ(text, c.main_story) << c.name;
    }
    for (PieceTable* story : StoriesWithTextBoxes(*model)) {
      const CommentCollection* comments = story->Marks().Comments();
      EXPECT_TRUE(comments == nullptr || comments->Count() == 0) << c.name;
    }
    EXPECT_EQ(model->Flags().UnkeptContent().comments, c.comments) << c.name;
  }
}

// The plain text writes a note reference as its bracketed mark and the notes after the text;
// LibreOffice's reference text shows each reference as its number in the note's format and no
// note text. Written that way, the main story of the two note files gives the reference text.
TEST_F(DocCorpus, NoteReferencesShowTheirNumbersWhereTheReferenceTextShowsThem) {
  struct Case {
    const char* name;
    std::u16string_view main_story;
  };
  const Case cases[] = {{"poi-footnote.doc", u"Test text1i\n"},
                        {"poi-endingnote.doc", u"Text, texti, text.\n"}};
  for (const Case& c : cases) {
    std::unique_ptr<DocumentModel> model;
    ASSERT_NO_THROW(model = Load(kCorpus / "doc" / c.name)) << c.name;
    const Section& section = *model->Sections().GetItem(0);
    int64_t next[2] = {std::max(1, section.FootNote().Info().starting_number),
                       std::max(1, section.EndNote().Info().starting_number)};
    const PieceTable& main = *model->MainPieceTable();
    std::u16string text;
    for (int32_t p = 0; p < main.Paragraphs().Count(); ++p) {
      const Paragraph& paragraph = *main.Paragraphs().GetItem(p);
      for (int32_t r = paragraph.FirstRunIndex(); r < paragraph.LastRunIndex(); ++r) {
        const TextRunBase& run = *main.Run(r);
        if (!FootNoteRunBase::IsKind(run.Kind())) {
          text += run.GetPlainText(main.TextBuffer());
          continue;
        }
        const bool end_note = run.Kind() == RunKind::EndNote;
        const SectionFootNote& settings = end_note ? section.EndNote() : section.FootNote();
        text += OrdinalBasedNumberConverter::CreateConverter(settings.NumberingFormat())
                    ->ConvertNumber(next[end_note ? 1 : 0]++);
      }
      text += u'\n';
    }
    EXPECT_EQ(text, c.main_story) << c.name;
    const std::u16string reference =
        Utf8ToUtf16(ReadText(kCorpus / "reference/txt" / (std::string(c.name) + ".txt")));
    EXPECT_GE(corpus::TextSimilarity(text, reference), 0.9) << c.name;
  }
}

// LibreOffice's reference text shows the text of deleted revisions, and each note reference as its
// number. Read with their deleted text kept and written that way, the files of tracked changes
// give the reference text but for the notes' own text, which the plain text writes after the main
// story, and hidden text, which the reference shows too (five words of tika-testWORD_features).
// Left out, their deleted text takes them below the mark.
TEST_F(DocCorpus, WithTheirDeletedTextKeptTrackedFilesGiveTheReferenceText) {
  const char* const files[] = {"tika-testWORD_2006ml.doc", "lo-tika-testWORD_embedded_pics.doc",
                               "tika-testWORD_features.doc"};
  for (const char* name : files) {
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    DocDocumentImporter importer;
    const std::unique_ptr<IImporterOptions> options = importer.SetupLoading();
    auto* doc_options = dynamic_cast<DocDocumentImporterOptions*>(options.get());
    ASSERT_NE(doc_options, nullptr);
    doc_options->SetIgnoreDeletedText(false);
    MemoryStream stream(ReadDocumentFile(kCorpus / "doc" / name));
    ASSERT_TRUE(importer.LoadDocument(*model, stream, *options)) << name;
    PlainTextDocumentExporterOptions text_options;
    text_options.SetFootNoteNumberStringFormat(u"%0:s");
    text_options.SetEndNoteNumberStringFormat(u"%0:s");
    const std::u16string text = PlainText(*model, text_options);
    const std::u16string reference =
        Utf8ToUtf16(ReadText(kCorpus / "reference/txt" / (std::string(name) + ".txt")));
    EXPECT_GE(corpus::TextSimilarity(text, reference), 0.95) << name;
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
    model->EncryptionPassword().SetOnEncryptionPasswordQuery([&](auto&&...) {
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
