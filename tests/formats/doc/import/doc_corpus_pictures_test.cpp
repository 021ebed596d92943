// The pictures of the corpus's Word 97-2003 documents, checked against outside readers: the
// bytes we keep of each raster picture have the pixel size python3-pil reads from them, and the
// pictures of a DOC file LibreOffice saved from a DOCX file are, in order, the pictures our DOCX
// reader reads from the source.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/doc/import/doc_format.h"
#include "formats/docx/import/open_xml_format.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/images/office_image.h"
#include "model/story/field.h"
#include "model/story/inline_picture_run.h"
#include "support/run_tool.h"

namespace qw {
namespace {

namespace fs = std::filesystem;
const fs::path kCorpus = QW_CORPUS_DIR;
constexpr const char* kPython = "/usr/bin/python3";

class DocCorpusPictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterDocImportFormat();
    RegisterOpenXmlImportFormat();
  }
};

std::unique_ptr<DocumentModel> Load(const fs::path& file, RichEditDocumentFormat format) {
  auto model = DocumentModel::Create();
  AddDocumentFormatServices(*model);
  LoadDocument(*model, file, format);
  return model;
}

// A picture of the document: its image, the story it lies in and, for an inline picture, its run.
struct StoryPicture {
  const PieceTable* story;
  const OfficeImage* image;
  const InlinePictureRun* inline_run = nullptr;
};

// Every picture of the document, inline and floating, story by story in the order of their runs;
// a text box's story follows the story its anchor lies in, after that story's own pictures.
std::vector<StoryPicture> Pictures(DocumentModel& model) {
  std::vector<const PieceTable*> stories;
  for (CustomPieceTable* story : model.GetPieceTables(false))
    stories.push_back(static_cast<const PieceTable*>(story));
  std::vector<StoryPicture> pictures;
  for (size_t s = 0; s < stories.size(); ++s) {
    const RunCollection& runs = stories[s]->Runs();
    for (int32_t i = 0; i < runs.Count(); ++i) {
      if (const auto* picture = dynamic_cast<const InlinePictureRun*>(runs[i])) {
        pictures.push_back({stories[s], &picture->Image().Image(), picture});
        continue;
      }
      const auto* anchor = dynamic_cast<const FloatingObjectAnchorRun*>(runs[i]);
      if (anchor == nullptr) continue;
      if (anchor->PictureContent() != nullptr)
        pictures.push_back({stories[s], &anchor->PictureContent()->Image().Image()});
      if (anchor->Content().TextBox() != nullptr)
        stories.push_back(&anchor->Content().TextBox()->PieceTable());
    }
  }
  return pictures;
}

// A folder of its own under the system's temporary folder, removed with the object.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(const std::string& name)
      : path_(fs::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// For each file named, one line "name<TAB>width<TAB>height", or "name<TAB>unreadable<TAB>why".
constexpr const char* kPixelSizesScript = R"(
import os, sys
from PIL import Image
for path in sys.argv[1:]:
    name = os.path.basename(path)
    try:
        with Image.open(path) as image:
            print('%s\t%d\t%d' % (name, image.size[0], image.size[1]))
    except Exception as error:
        print('%s\tunreadable\t%s' % (name, str(error).replace('\n', ' ')))
)";

bool PythonHas(const std::string& module) {
  return qw::testing::RunTool({kPython, "-c", "import " + module}).exit_code == 0;
}

TEST_F(DocCorpusPictures, RasterPicturesHaveThePixelSizesPilReads) {
  if (!PythonHas("PIL")) GTEST_SKIP() << "python3-pil is not installed";
  // The corpus's files hold PNG, JPEG and one BMP picture besides their metafiles.
  const std::set<OfficeImageFormat> kRasterFormats = {
      OfficeImageFormat::Png, OfficeImageFormat::Jpeg, OfficeImageFormat::Bmp,
      OfficeImageFormat::Gif, OfficeImageFormat::Tiff};
  // Differences between our size and PIL's, with why; none are known.
  const std::set<std::string> kDifferences = {};
  TemporaryFolder folder("qw-doc-corpus-pictures");
  std::map<std::string, Size> ours;  // by the name of the file the bytes were written to
  std::vector<std::string> arguments = {kPython, "-c", kPixelSizesScript};
  int32_t files_with_pictures = 0;
  for (const auto& entry : fs::directory_iterator(kCorpus / "doc")) {
    const std::string name = entry.path().filename().string();
    std::unique_ptr<DocumentModel> model;
    ASSERT_NO_THROW(model = Load(entry.path(), RichEditDocumentFormat::Doc)) << name;
    std::set<const OfficeImage*> written;
    for (const StoryPicture& picture : Pictures(*model)) {
      const OfficeImage* image = picture.image;
      if (!kRasterFormats.contains(image->RawFormat())) continue;
      if (!written.insert(image).second) continue;
      const std::string file = name + "." + std::to_string(written.size()) + "." +
                               Utf16ToUtf8(OfficeImage::GetExtension(image->RawFormat()));
      const std::span<const uint8_t> bytes = image->Data();
      EXPECT_FALSE(bytes.empty()) << file;
      std::ofstream(folder.Path() / file, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
      ours[file] = image->SizeInPixels();
      arguments.push_back((folder.Path() / file).string());
    }
    if (!written.empty()) ++files_with_pictures;
  }
  const qw::testing::ToolResult pil = qw::testing::RunTool(arguments);
  ASSERT_EQ(pil.exit_code, 0) << pil.output;
  std::istringstream lines(pil.output);
  size_t compared = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string file, width, height;
    std::getline(fields, file, '\t');
    std::getline(fields, width, '\t');
    std::getline(fields, height);
    const auto found = ours.find(file);
    ASSERT_NE(found, ours.end()) << line;
    ++compared;
    if (kDifferences.contains(file)) continue;
    ASSERT_NE(width, "unreadable") << file << ": " << height;
    EXPECT_EQ(found->second, (Size{std::stoi(width), std::stoi(height)})) << file;
  }
  EXPECT_EQ(compared, ours.size());
  std::printf("raster pictures compared: %zu in %d files\n", compared, files_with_pictures);
  EXPECT_GE(files_with_pictures, 10);
}

// The kind of story a picture lies in.
std::string StoryKind(const PieceTable& story) {
  const ContentTypeBase& kind = *story.ContentType();
  if (kind.IsHeader()) return "header";
  if (kind.IsFooter()) return "footer";
  if (kind.IsFootNote()) return "footnote";
  if (kind.IsEndNote()) return "endnote";
  if (kind.IsComment()) return "comment";
  if (kind.IsTextBox()) return "text box";
  return kind.IsMain() ? "main" : "other";
}

// One line per picture: its story's kind, format, pixel size and the CRC-32 of the bytes we keep.
std::vector<std::string> PictureLines(DocumentModel& model) {
  std::vector<std::string> lines;
  for (const auto& [story, image, inline_run] : Pictures(model)) {
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08x", image->CalculateCrc32());
    const Size pixels = image->SizeInPixels();
    lines.push_back(StoryKind(*story) + " " +
                    Utf16ToUtf8(OfficeImage::GetExtension(image->RawFormat())) + " " +
                    std::to_string(pixels.cx) + "x" + std::to_string(pixels.cy) + " crc=" + crc);
  }
  return lines;
}

// A picture line of one side only, at its index among that side's lines, and why.
struct OneSided {
  size_t index;
  const char* line;
  const char* reason;
};

// The lines without the one-sided ones, each of which must still be where the table says.
std::vector<std::string> WithoutOneSided(std::vector<std::string> lines,
                                         std::span<const OneSided> one_sided, const char* side) {
  for (auto it = one_sided.rbegin(); it != one_sided.rend(); ++it) {
    if (it->index >= lines.size() || lines[it->index] != it->line) {
      ADD_FAILURE() << side << " line " << it->index << " is no longer \"" << it->line << "\" ("
                    << it->reason << ")";
      continue;
    }
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(it->index));
  }
  return lines;
}

TEST_F(DocCorpusPictures, EmbeddedPicsHaveThePicturesOfTheirDocxSource) {
  // LibreOffice saved the DOC file from the DOCX file. It re-encoded no picture: each one keeps
  // the JPEG bytes of the source. The pictures of the header and footer stories, and the one in
  // the nested table, are shapes anchored in SHAPE fields in the DOC file (see
  // APictureInAShapeFieldShowsOnceInLine). The picture of a deleted revision is left out by both
  // readers. The differences in what LibreOffice wrote, with why:
  const std::string jpeg = "jpg 100x75 crc=1afdf31d";
  const std::string main = "main " + jpeg;
  const OneSided kOnlyInDoc[] = {
      {0, main.c_str(),
       "LibreOffice put a picture in a SHAPE field at the start of the main story, where the "
       "source's first paragraph is empty; it seems to be the comment's, which the DOC file's "
       "comment (a mark and two paragraph marks) no longer holds"}};
  const std::string footnote = "footnote " + jpeg;
  const std::string endnote = "endnote " + jpeg;
  const OneSided kOnlyInDocx[] = {
      {10, footnote.c_str(), "LibreOffice left the footnote's SHAPE field without a result"},
      {11, endnote.c_str(), "LibreOffice left the endnote's SHAPE field without a result"}};
  const std::vector<std::string> doc = PictureLines(
      *Load(kCorpus / "doc/lo-tika-testWORD_embedded_pics.doc", RichEditDocumentFormat::Doc));
  const std::vector<std::string> docx = PictureLines(
      *Load(kCorpus / "docx/tika-testWORD_embedded_pics.docx", RichEditDocumentFormat::OpenXml));
  const std::vector<std::string> compared = WithoutOneSided(docx, kOnlyInDocx, "DOCX");
  EXPECT_EQ(WithoutOneSided(doc, kOnlyInDoc, "DOC"), compared);
  // Four in the main story and one in each of the six header and footer stories.
  EXPECT_EQ(compared.size(), 10u);
}

// The fields of every story whose code starts with SHAPE.
size_t ShapeFields(DocumentModel& model) {
  size_t count = 0;
  for (CustomPieceTable* custom : model.GetPieceTables(false)) {
    const auto& story = *static_cast<const PieceTable*>(custom);
    const FieldCollection& fields = story.Fields();
    for (int32_t i = 0; i < fields.Count(); ++i) {
      const Field& field = *fields.GetItem(i);
      std::u16string code;
      for (int32_t r = field.Code().Start(); r < field.Code().End() && r < story.Runs().Count();
           ++r)
        code += story.Run(r)->GetPlainText(story.TextBuffer());
      // The code's runs start with the field's begin mark.
      const size_t first = code.find_first_not_of(u"\u0013 ");
      if (first != std::u16string::npos && code.compare(first, 5, u"SHAPE") == 0) ++count;
    }
  }
  return count;
}

TEST_F(DocCorpusPictures, APictureInAShapeFieldShowsOnceInLine) {
  // A SHAPE field's result holds a drawn shape (0x08) and, for programs that do not read
  // drawings, an inline stand-in (0x01). In these files every stand-in is a picture descriptor
  // with a shape but no image: where the drawn shape is a picture, the field shows it in line,
  // once; where it is a text box or a shape the model does not keep, the stand-in adds nothing.
  // A SHAPE field whose picture stands in line has nothing left to do and gives way to it, so
  // that a writer does not put the picture back into a SHAPE field, where a reader looks for the
  // drawn shape only.
  struct Case {
    const char* file;
    size_t inline_pictures;
    size_t floating_pictures;
    size_t shape_fields;
  };
  const Case kCases[] = {
      // Eight SHAPE fields with pictures (one at the start of the main story, one in the nested
      // table, one in each of the six headers and footers) and three plain inline pictures.
      // The footnote's and the endnote's SHAPE fields have no result.
      {"lo-tika-testWORD_embedded_pics.doc", 11, 0, 2},
      // Word's SHAPE fields (SHAPE \* MERGEFORMAT) give way to their result in any case. This
      // one holds a text box, which stays floating.
      {"poi-Bug41898.doc", 0, 0, 0},
      // The SHAPE fields hold shapes without a picture (WordArt, rules).
      {"poi-testPictures.doc", 6, 0, 0},
      {"lo-poi-bug57031.doc", 2, 0, 3},
  };
  for (const Case& row : kCases) {
    std::unique_ptr<DocumentModel> model =
        Load(kCorpus / "doc" / row.file, RichEditDocumentFormat::Doc);
    size_t inline_pictures = 0;
    size_t floating_pictures = 0;
    for (const StoryPicture& picture : Pictures(*model)) {
      ++(picture.inline_run ? inline_pictures : floating_pictures);
      // The headers' and footers' pictures are all SHAPE fields: the stand-in's goal size is the
      // drawn shape's, so each keeps the size it was drawn at (within the twip the goal size is
      // rounded to).
      const ContentTypeBase& kind = *picture.story->ContentType();
      if (picture.inline_run && (kind.IsHeader() || kind.IsFooter())) {
        EXPECT_NEAR(picture.inline_run->ScaleX(), 100, 0.1) << row.file;
        EXPECT_NEAR(picture.inline_run->ScaleY(), 100, 0.1) << row.file;
      }
    }
    EXPECT_EQ(inline_pictures, row.inline_pictures) << row.file;
    EXPECT_EQ(floating_pictures, row.floating_pictures) << row.file;
    EXPECT_EQ(ShapeFields(*model), row.shape_fields) << row.file;
  }
}

}  // namespace
}  // namespace qw
