// Every RTF file of the corpus opens through the model's load entry point, as a user opens it,
// and gives the text LibreOffice gives (its text output in reference/txt/); list numbers come with
// the numbers of their lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/code_page.h"
#include "base/exception.h"
#include "base/stream.h"
#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/core/format_ratings.h"
#include "formats/core/plain_text_format.h"
#include "formats/rtf/import/rtf_format.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/images/office_image.h"
#include "model/story/inline_picture_run.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "rtf_test_support.h"

namespace qw::rtf {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = QW_CORPUS_DIR;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool IsSpace(char16_t ch) {
  // Spaces of every kind, breaks and the byte-order mark: LibreOffice and the model lay out
  // paragraphs and cells differently, so only the characters between them are compared. Pictures
  // (U+FFFC) and the anchors of floating objects (below U+0020) are no text in either.
  return ch <= u' ' || ch == u'\u00A0' || ch == u'\uFEFF' || ch == u'\uFFFC' ||
         (ch >= 0x2000 && ch <= 0x200B);
}

// How far two texts have the same characters in the same order: twice the character pairs
// (bigrams, with repetitions) they share over the pairs of both, spaces left out; 1 for two
// texts without characters.
double TextSimilarity(std::u16string_view a, std::u16string_view b) {
  const auto bigrams = [](std::u16string_view text) {
    std::u16string kept;
    for (const char16_t ch : text)
      if (!IsSpace(ch)) kept.push_back(ch);
    std::vector<std::u16string> result;
    if (kept.size() == 1) result.push_back(kept);
    for (size_t i = 0; i + 1 < kept.size(); ++i) result.push_back(kept.substr(i, 2));
    return result;
  };
  const std::vector<std::u16string> first = bigrams(a);
  const std::vector<std::u16string> second = bigrams(b);
  if (first.empty() && second.empty()) return 1.0;
  std::map<std::u16string, int> counts;
  for (const auto& pair : first) ++counts[pair];
  int shared = 0;
  for (const auto& pair : second) {
    auto found = counts.find(pair);
    if (found != counts.end() && found->second > 0) {
      --found->second;
      ++shared;
    }
  }
  return 2.0 * shared / static_cast<double>(first.size() + second.size());
}

class RtfCorpusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSystemAnsiCodePageOverride(1252);
    RegisterPlainTextFileFormats();
    RegisterRtfImportFileFormat();
  }
  void TearDown() override { UnregisterRtfImportFileFormat(); }

  // The text of the main story, one line per paragraph; the error when the load failed.
  static std::u16string LoadText(const fs::path& file, std::u16string* error) {
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    try {
      LoadDocument(*model, file, RichEditDocumentFormat::Undefined);
    } catch (const Exception& e) {
      *error = e.Message();
      return {};
    }
    std::u16string text;
    const PieceTable& main = *model->MainPieceTable();
    const std::vector<std::u16string> paragraphs = StoryParagraphs(main);
    for (size_t i = 0; i < paragraphs.size(); ++i) {
      // A list paragraph shows its number first, as LibreOffice's text does.
      const Paragraph& paragraph = *main.Paragraphs()[static_cast<int32_t>(i)];
      if (paragraph.IsInList()) text += paragraph.GetNumberingListText() + u' ';
      text += paragraphs[i];
      text += u'\n';
    }
    return text;
  }
};

// Files whose text differs from LibreOffice's, with the reason.
const std::map<std::string, const char*> kLaterReaders = {
    // LibreOffice's text shows its own bullet characters; the files' levels give an en dash and
    // U+2043 (the numbers agree: ListLabelsAreTheFilesOwn).
    {"pandoc-list_simple.rtf", "bullet characters"},
    {"tika-testRTFListLibreOffice.rtf", "bullet characters"},
    // Rows with four cell marks and one definition: the cells join into one, which keeps every
    // paragraph; LibreOffice shows only the first of each row.
    {"pandoc-table_simple.rtf", "joined cells keep all their text"},
    // The reader's own rules differ from LibreOffice's on a character or two, in files of a few
    // words: "\\-" (optional hyphen) gives nothing and "\\_" a hyphen-minus, where LibreOffice
    // keeps U+00AD and U+2011; "\\u-3913" gives U+00B7 (the symbol font's bullet moved down),
    // which LibreOffice drops.
    {"tika-testOptionalHyphen.rtf", "\\- gives no character"},
    {"pandoc-unicode.rtf", "\\u-3913 gives U+00B7"},
};

TEST_F(RtfCorpusTest, EveryFileOpensWithLibreOfficesText) {
  int files = 0;
  for (const auto& entry : fs::directory_iterator(kCorpus / "rtf")) {
    const fs::path& file = entry.path();
    const std::string name = file.filename().string();
    ++files;
    std::u16string error;
    const std::u16string text = LoadText(file, &error);
    EXPECT_EQ(Utf16ToUtf8(error), "") << name;
    const fs::path reference = kCorpus / "reference" / "txt" / (name + ".txt");
    if (!fs::exists(reference)) continue;  // LibreOffice cannot open it
    const std::u16string expected = Utf8ToUtf16(ReadFile(reference));
    const double similarity = TextSimilarity(text, expected);
    std::printf("%s similarity=%.3f\n", name.c_str(), similarity);
    if (kLaterReaders.count(name)) continue;
    EXPECT_GE(similarity, 0.95) << name << "\n--- read:\n"
                                << Utf16ToUtf8(text) << "\n--- LibreOffice:\n"
                                << Utf16ToUtf8(expected);
  }
  EXPECT_EQ(files, 46);
}

// The labels the list levels of the files give, before the paragraphs' text.
TEST_F(RtfCorpusTest, ListLabelsAreTheFilesOwn) {
  const std::pair<const char*, std::u16string> files[] = {
      {"tika-testRTFListLibreOffice.rtf",
       u"A short ordered list:\n1. one\n2. two\n3. three\n\nA short unordered list:\n"
       u"\u2013 first\n\u2013 second\n\u2013 third\n"},
      {"pandoc-list_simple.rtf", u"\u2022 one\n\u2022 two\n\u2043 sub\n\u2022 new list\n"},
  };
  for (const auto& [name, expected] : files) {
    std::u16string error;
    const std::u16string text = LoadText(kCorpus / "rtf" / name, &error);
    EXPECT_EQ(text.substr(0, expected.size()), expected) << name << "\n" << Utf16ToUtf8(text);
  }
}

// The tables of a file's main story: how many, with how many rows in all, and how many nested;
// the row counts are those of the corpus list.
struct TableCounts {
  int32_t tables = 0;
  int32_t rows = 0;
  int32_t nested = 0;
  bool operator==(const TableCounts&) const = default;
};

TEST_F(RtfCorpusTest, TablesOfTheManifestAreFound) {
  const std::pair<const char*, TableCounts> files[] = {
      {"pandoc-table_simple.rtf", {1, 2, 0}},
      {"pandoc-table_error_codes.rtf", {1, 27, 0}},
      {"tika-testRTFTableCellSeparation.rtf", {1, 4, 0}},
      // Cells without any row: no table.
      {"tika-testRTFTableCellSeparation2.rtf", {0, 0, 0}},
      {"lo-poi-bug57031.rtf", {21, 230, 0}},
      // Their nested rows end with \nestrow, which the row counts of the list leave out.
      {"lo-poi-bug65738.rtf", {2, 5, 1}},
      // Two tables in a cell of the outer table, one more inside the first of them.
      {"lo-tika-testWORD_embedded_pics.rtf", {4, 13, 3}},
  };
  for (const auto& [name, expected] : files) {
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    LoadDocument(*model, kCorpus / "rtf" / name, RichEditDocumentFormat::Undefined);
    EXPECT_EQ(model->DocumentFormat(), RichEditDocumentFormat::Rtf) << name;
    const qw::TableCollection& tables = TablesOf(*model->MainPieceTable());
    TableCounts counts;
    counts.tables = tables.Count();
    for (int32_t t = 0; t < tables.Count(); ++t) {
      counts.rows += tables.GetTable(t)->Rows().Count();
      if (tables.GetTable(t)->ParentCell()) ++counts.nested;
    }
    EXPECT_EQ(counts.tables, expected.tables) << name;
    EXPECT_EQ(counts.rows, expected.rows) << name;
    EXPECT_EQ(counts.nested, expected.nested) << name;
  }
}

// The pictures of every story: "kind width x height" with the raster pictures' pixel sizes (as the
// PNG and JPEG headers of the file's bytes give them), the metafiles by kind only.
std::multiset<std::string> PicturesOf(DocumentModel& model) {
  std::multiset<std::string> result;
  const auto describe = [&](const OfficeImage& image) {
    switch (image.RawFormat()) {
      case OfficeImageFormat::Emf:
        return std::string("emf");
      case OfficeImageFormat::Wmf:
        return std::string("wmf");
      default: {
        const Size size = image.SizeInPixels();
        const char* kind = image.RawFormat() == OfficeImageFormat::Png    ? "png "
                           : image.RawFormat() == OfficeImageFormat::Jpeg ? "jpeg "
                                                                          : "other ";
        return kind + std::to_string(size.cx) + "x" + std::to_string(size.cy);
      }
    }
  };
  for (CustomPieceTable* story : model.GetPieceTables(true)) {
    const auto& piece_table = static_cast<const PieceTable&>(*story);
    for (int32_t i = 0; i < piece_table.Runs().Count(); ++i) {
      const TextRunBase* run = piece_table.Run(i);
      if (auto* picture = dynamic_cast<const InlinePictureRun*>(run))
        result.insert(describe(picture->Image().Image()));
      else if (auto* anchor = dynamic_cast<const FloatingObjectAnchorRun*>(run))
        if (const FloatingObjectPictureContent* content = anchor->PictureContent())
          result.insert(describe(content->Image().Image()));
    }
  }
  return result;
}

TEST_F(RtfCorpusTest, PicturesOfTheManifestAreFound) {
  // A picture's alternative for readers without pictures in shapes ("\nonshppict") is not read.
  const std::pair<const char*, std::multiset<std::string>> files[] = {
      {"tika-testRTFRegularImages.rtf", {"jpeg 100x68", "jpeg 100x75"}},
      {"tika-testRTFEmbeddedLink.rtf", {"emf"}},
      {"pandoc-image.rtf", {"jpeg 250x250"}},
      // Its metafile is ten bytes of "\\bin" data that no metafile begins with.
      {"tika-testBinControlWord.rtf", {}},
  };
  for (const auto& [name, expected] : files) {
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    LoadDocument(*model, kCorpus / "rtf" / name, RichEditDocumentFormat::Undefined);
    EXPECT_EQ(PicturesOf(*model), expected) << name;
  }
  auto model = DocumentModel::Create();
  AddDocumentFormatServices(*model);
  LoadDocument(*model, kCorpus / "rtf" / "lo-tika-testWORD_embedded_pics.rtf",
               RichEditDocumentFormat::Undefined);
  // Its pictures in shapes and inline, in every story: all 100 x 75 pixels.
  std::multiset<std::string> expected;
  for (int i = 0; i < 4; ++i) expected.insert("jpeg 100x75");
  for (int i = 0; i < 14; ++i) expected.insert("png 100x75");
  EXPECT_EQ(PicturesOf(*model), expected);
}

TEST_F(RtfCorpusTest, BrokenFilesOpen) {
  for (const char* name : {"tika-testRTFInvalidUnicode.rtf", "tika-testRTFTIKA_1713.rtf",
                           "tika-test_list_override.rtf", "tika-testRTFCorruptListOverride.rtf",
                           "pandoc-table_nested_malformed_itap.rtf"}) {
    std::u16string error;
    LoadText(kCorpus / "hostile" / name, &error);
    EXPECT_EQ(Utf16ToUtf8(error), "") << name;
  }
}

TEST_F(RtfCorpusTest, ReadsUpToTheOutermostBrace) {
  // The file closes its outermost group early; what follows is not read.
  std::u16string error;
  const std::u16string text = LoadText(kCorpus / "hostile" / "tika-testRTFTIKA_1713.rtf", &error);
  EXPECT_EQ(error, u"");
  const std::string bytes = ReadFile(kCorpus / "hostile" / "tika-testRTFTIKA_1713.rtf");
  EXPECT_LT(text.size(), bytes.size());
}

TEST_F(RtfCorpusTest, FragmentWithoutHeaderIsNoRtf) {
  const std::string bytes = ReadFile(kCorpus / "hostile" / "pandoc-tables.rtf");
  MemoryStream stream(bytes);
  EXPECT_EQ(CalculateRtfFormatRating(stream), 0);
  EXPECT_EQ(ReadRtf(bytes).error, u"Invalid RTF file");
  // Opened as a file, it fails with that one clear message.
  std::u16string error;
  LoadText(kCorpus / "hostile" / "pandoc-tables.rtf", &error);
  EXPECT_EQ(error, u"Invalid RTF file");
}

TEST(TextSimilarity, CountsSharedCharacterPairs) {
  EXPECT_DOUBLE_EQ(TextSimilarity(u"ab c", u"a  b\nc"), 1.0);
  EXPECT_DOUBLE_EQ(TextSimilarity(u"abc", u"abd"), 0.5);
  EXPECT_DOUBLE_EQ(TextSimilarity(u"abab", u"ab"), 0.5);
  EXPECT_DOUBLE_EQ(TextSimilarity(u"", u" "), 1.0);
}

}  // namespace
}  // namespace qw::rtf
