// The DOC format in the registries: detection by the compound-file signature, the filter, one
// registration however often it is asked for, and nothing taken from the DOCX reader.
#include "formats/doc/import/doc_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/stream.h"
#include "formats/core/document_content.h"
#include "formats/core/import_manager_service.h"
#include "formats/docx/import/open_xml_format.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"

namespace qw {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
const fs::path kCorpus = QW_CORPUS_DIR;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string kSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"s;

TEST(DocFormat, DetectionByTheCompoundFileSignature) {
  struct Case {
    const char* name;
    std::string bytes;
    int32_t rate;
  };
  const Case cases[] = {
      {"signature", kSignature, 32767},
      {"signature and more", kSignature + "rest", 32767},
      {"7 bytes", kSignature.substr(0, 7), 0},
      {"empty", "", 0},
      {"Excel compound file", ReadFile(kCorpus / "hostile/poi-hpsf-TestRobert_Flaherty.doc"),
       32767},
      {"Word 2", ReadFile(kCorpus / "hostile/poi-word2.doc"), 0},
      {"WordPerfect", ReadFile(kCorpus / "hostile/tika-testWordPerfect_42.doc"), 0},
      {"Word 97", ReadFile(kCorpus / "doc/poi-simple.doc"), 32767},
  };
  DocDocumentImporter importer;
  for (const Case& c : cases) {
    MemoryStream stream(c.bytes);
    EXPECT_EQ(importer.Calculate(stream), c.rate) << c.name;
    EXPECT_EQ(stream.Position(), 0) << c.name;
  }
  // The bytes at the stream's position count, and the position stays.
  for (const auto& [prefix, rate] : {std::pair{std::string(100, 'x') + kSignature, 32767},
                                     std::pair{kSignature + std::string(100, 'x'), 0}}) {
    MemoryStream stream(prefix);
    stream.SetPosition(100);
    EXPECT_EQ(importer.Calculate(stream), rate);
    EXPECT_EQ(stream.Position(), 100);
  }
}

TEST(DocFormat, RegistersOnceWithItsFilter) {
  EXPECT_EQ(static_cast<int>(RichEditDocumentFormat::Doc), 5);
  RegisterDocImportFormat();
  RegisterDocImportFormat();
  auto manager = DocumentImportManagerService::Create();
  // Other tests of this process may have registered other formats.
  const auto importers = manager->GetImporters();
  ASSERT_EQ(std::count_if(importers.begin(), importers.end(),
                          [](const auto& i) { return i->Format() == RichEditDocumentFormat::Doc; }),
            1);
  const auto importer = manager->GetImporter(RichEditDocumentFormat::Doc);
  ASSERT_NE(importer, nullptr);
  EXPECT_EQ(importer->Filter().Description(), u"Word 97-2003 Document");
  EXPECT_EQ(importer->Filter().Extensions(), std::vector<std::u16string>{u"doc"});
  EXPECT_NE(importer->SetupLoading(), nullptr);
  UnregisterDocImportFormat();
  EXPECT_EQ(DocumentImportManagerService::Create()->GetImporter(RichEditDocumentFormat::Doc),
            nullptr);
}

// An encrypted .docx is a compound file, which the DOC rating claims; opened by name it still
// reaches the DOCX reader and its password.
TEST(DocFormat, EncryptedDocxByNameReachesTheDocxReader) {
  RegisterOpenXmlImportFormat();
  RegisterDocImportFormat();
  const auto model = DocumentModel::Create();
  AddDocumentFormatServices(*model);
  model->EncryptionProperties().SetPassword(u"pass");
  EXPECT_NO_THROW(LoadDocument(*model, kCorpus / "encrypted/poi-bug53475-password-is-pass.docx",
                               RichEditDocumentFormat::Undefined));
  EXPECT_GT(model->MainPieceTable()->DocumentEndLogPosition(), 0);
  UnregisterDocImportFormat();
  UnregisterOpenXmlImportFormat();
}

}  // namespace
}  // namespace qw
