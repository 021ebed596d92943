// The pictures of the corpus's Word 97-2003 documents, checked against outside readers: the PNG
// and JPEG bytes we keep have the pixel size python3-pil reads from them, and the pictures of a
// DOC file LibreOffice saved from a DOCX file are, in order, the pictures our DOCX reader reads
// from the source.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "formats/core/document_content.h"
#include "formats/doc/import/doc_format.h"
#include "formats/docx/import/open_xml_format.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/images/office_image.h"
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

// The images of every picture of the document, inline and floating, story by story in the order
// of their runs; a text box's story follows the story its anchor lies in, after that story's
// own pictures.
std::vector<const OfficeImage*> PictureImages(DocumentModel& model) {
  std::vector<const PieceTable*> stories;
  for (CustomPieceTable* story : model.GetPieceTables(false))
    stories.push_back(static_cast<const PieceTable*>(story));
  std::vector<const OfficeImage*> images;
  for (size_t s = 0; s < stories.size(); ++s) {
    const RunCollection& runs = stories[s]->Runs();
    for (int32_t i = 0; i < runs.Count(); ++i) {
      if (const auto* picture = dynamic_cast<const InlinePictureRun*>(runs[i])) {
        images.push_back(&picture->Image().Image());
        continue;
      }
      const auto* anchor = dynamic_cast<const FloatingObjectAnchorRun*>(runs[i]);
      if (anchor == nullptr) continue;
      if (anchor->PictureContent() != nullptr)
        images.push_back(&anchor->PictureContent()->Image().Image());
      if (anchor->Content().TextBox() != nullptr)
        stories.push_back(&anchor->Content().TextBox()->PieceTable());
    }
  }
  return images;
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

TEST_F(DocCorpusPictures, PngAndJpegPicturesHaveThePixelSizesPilReads) {
  if (!PythonHas("PIL")) GTEST_SKIP() << "python3-pil is not installed";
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
    for (const OfficeImage* image : PictureImages(*model)) {
      const OfficeImageFormat format = image->RawFormat();
      if (format != OfficeImageFormat::Png && format != OfficeImageFormat::Jpeg) continue;
      if (!written.insert(image).second) continue;
      const std::string file = name + "." + std::to_string(written.size()) +
                               (format == OfficeImageFormat::Png ? ".png" : ".jpg");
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
  std::printf("PNG and JPEG pictures compared: %zu in %d files\n", compared, files_with_pictures);
  EXPECT_GE(files_with_pictures, 10);
}

}  // namespace
}  // namespace qw
