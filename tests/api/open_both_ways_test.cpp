// A file opened by the window's document server and by the document API reads into the same
// model, or is refused with the same reason: both go through the formats' one open.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "api/native_document.h"
#include "api_test_support.h"
#include "base/exception.h"
#include "base/utf.h"
#include "control/server/inner_rich_edit_document_server.h"
#include "formats/startup/document_engine_startup.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "recording_owner.h"
#include "support/model_dump.h"

namespace qw {
namespace {

namespace fs = std::filesystem;
using testing::ApiDocument;

// What an open left: the model's dump, or the reason it was refused.
struct Outcome {
  bool opened = false;
  std::string what;
};

template <typename Load>
Outcome Open(DocumentModel& model, Load&& load) {
  try {
    load();
  } catch (const Exception& e) {
    return {false, Utf16ToUtf8(e.Message())};
  }
  return {true, testing::Dump(model)};
}

class OpenBothWays : public ::testing::Test {
 public:
  static void SetUpTestSuite() { InitializeDocumentEngine(); }
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("qw_open_both_ways_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The corpus file, or a copy of it under another name.
  fs::path File(const char* corpus, const char* named) const {
    const fs::path source = fs::path(QW_CORPUS_DIR) / corpus;
    if (named == nullptr) return source;
    const fs::path copy = folder_ / named;
    fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
    return copy;
  }

 private:
  fs::path folder_;
};

TEST_F(OpenBothWays, TheServerAndTheApiReadAndRefuseTheSameFiles) {
  struct Case {
    const char* file;
    const char* named;  // copied under this name first; null: opened where it is
    bool opens;
  };
  const Case cases[] = {
      {"docx/pandoc-golden-tables.docx", nullptr, true},
      {"docx/pandoc-golden-tables.docx", "tables.rtf", true},
      {"rtf/lo-poi-Bug54849.rtf", nullptr, true},
      {"rtf/lo-poi-Bug54849.rtf", "bug.doc", true},
      {"doc/lo-poi-Bug54849.doc", nullptr, true},
      {"doc/lo-poi-Bug54849.doc", "bug.docx", true},
      {"html/lo-poi-Bug54849.html", nullptr, true},
      {"txt/tika-testTXT.txt", nullptr, true},
      {"txt/tika-testTXT.txt", "notes.unknown", true},
      {"encrypted/poi-PasswordProtected.doc", nullptr, false},
      {"encrypted/tika-testWORD_protected_drm.doc", nullptr, true},
      {"hostile/poi-Word6.doc", nullptr, false},
      {"hostile/poi-word2.doc", nullptr, false},
      {"hostile/tika-testWordPerfect_42.doc", nullptr, false},
      // Neither a reader nor the content's recognition takes these: never shown as their bytes.
      {"hostile/tika-testWordPerfect_42.doc", "letter.rtf", false},
      {"hostile/poi-word2.doc", "old.rtf", false},
      {"hostile/tika-testWORD_truncated.docx", nullptr, false},
      {"hostile/pandoc-tables.rtf", nullptr, false},
      {"hostile/tika-testRTFInvalidUnicode.rtf", nullptr, true},
      {"hostile/tika-testBrokenHTMLContainingRFC822.html", nullptr, true},
  };
  for (const Case& c : cases) {
    const fs::path file = File(c.file, c.named);
    SCOPED_TRACE(file.filename().string());
    const std::u16string name = Utf8ToUtf16(file.string());

    testing::RecordingOwner owner;
    InnerRichEditDocumentServer server(owner);
    server.BeginInitialize();
    server.EndInitialize();
    const Outcome by_server = Open(server.GetDocumentModel(), [&] { server.LoadDocument(name); });

    ApiDocument document;
    const Outcome by_api = Open(document.Model(), [&] {
      document.Api().LoadDocument(name, RichEditDocumentFormat::Undefined);
    });

    EXPECT_EQ(by_server.opened, c.opens) << by_server.what;
    EXPECT_EQ(by_api.opened, by_server.opened) << by_api.what;
    EXPECT_EQ(by_api.what, by_server.what);
  }
}

}  // namespace
}  // namespace qw
