// Opening a file that does not read leaves the open document as it was: its text, its file, its
// modified state. The readers empty the document before they read, so a file that failed half-way
// used to leave an empty new document in its place.
#include <gtest/gtest.h>
#include <memory>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/utf.h"
#include "control/window/rich_edit_control.h"
#include "formats/startup/document_engine_startup.h"
#include "model/core/display_options.h"
#include "platform/zip/zip_reader.h"
#include "platform/zip/zip_writer.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A corpus document whose main part stops in the middle: the package opens, the body does not.
std::vector<uint8_t> DocxWithHalfABody() {
  ZipReader reader(ReadBytes(fs::path(QW_CORPUS_DIR) / "docx" / "pandoc-golden-lists.docx"));
  ZipWriter writer;
  for (int32_t i = 0; i < reader.EntryCount(); ++i) {
    const std::string& name = reader.Entry(i).name;
    std::vector<uint8_t> data = reader.ReadEntry(i);
    if (name == "word/document.xml") data.resize(data.size() / 2);
    writer.AddEntry(name, data);
  }
  return writer.Finish();
}

TEST(FailedOpenTest, AFileThatDoesNotReadLeavesTheDocumentAsItWas) {
  InitializeDocumentEngine();
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> half_doc = ReadBytes(fs::path(QW_CORPUS_DIR) / "doc" / "poi-footnote.doc");
  half_doc.resize(half_doc.size() / 2);
  const Case cases[] = {
      {"half.docx", DocxWithHalfABody()},
      {"half.doc", half_doc},
  };
  const fs::path folder =
      fs::temp_directory_path() / ("qw_failed_open_" + std::to_string(getpid()));
  fs::create_directories(folder);
  for (const Case& c : cases) {
    const std::unique_ptr<RichEditControl> owned_control = RichEditControl::Create();
    RichEditControl& control = *owned_control;
    const fs::path kept = fs::path(QW_CORPUS_DIR) / "rtf" / "pandoc-unicode.rtf";
    control.DocumentServer().LoadDocument(Utf8ToUtf16(kept.string()),
                                          RichEditDocumentFormat::Undefined);
    control.DocumentServer().SetText(control.DocumentServer().Text() + u" edited");
    control.DocumentServer().SetModified(true);
    const std::u16string text = control.DocumentServer().Text();
    const DocumentSaveOptions& save = *control.Options()->DocumentSaveOptions();
    const std::u16string file_name = save.CurrentFileName();
    EXPECT_EQ(file_name, Utf8ToUtf16(kept.string())) << c.name;

    const fs::path bad = folder / c.name;
    std::ofstream(bad, std::ios::binary)
        .write(reinterpret_cast<const char*>(c.bytes.data()),
               static_cast<std::streamsize>(c.bytes.size()));
    EXPECT_ANY_THROW(control.DocumentServer().LoadDocument(Utf8ToUtf16(bad.string()),
                                                           RichEditDocumentFormat::Undefined))
        << c.name;
    EXPECT_EQ(control.DocumentServer().Text(), text) << c.name;
    EXPECT_EQ(save.CurrentFileName(), file_name) << c.name;
    EXPECT_EQ(save.CurrentFormat(), RichEditDocumentFormat::Rtf) << c.name;
    EXPECT_TRUE(control.DocumentServer().Modified()) << c.name;
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace qw
