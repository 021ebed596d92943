// The DOCX writer: package layout, the markup of text and properties, and round trips through
// our reader.
#include "formats/docx/export/exporter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/clock_random.h"
#include "base/stream.h"
#include "formats/core/document_content.h"
#include "formats/core/importer_options.h"
#include "formats/core/plain_text_format.h"
#include "formats/docx/export/open_xml_export_format.h"
#include "formats/docx/import/open_xml_format.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_headers_footers.h"
#include "model/document/text_manipulator_helper.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/story/text_runs.h"
#include "platform/zip/zip_reader.h"

namespace qw::docx {
namespace {

class DocxExport : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPlainTextFileFormats();
    RegisterOpenXmlImportFormat();
    RegisterOpenXmlExportFormat();
    SetCurrentClock(std::make_shared<FixedClock>(std::chrono::system_clock::time_point{}));
  }
  void TearDown() override {
    SetCurrentClock(nullptr);
    UnregisterOpenXmlExportFormat();
    UnregisterOpenXmlImportFormat();
    UnregisterPlainTextFileFormats();
  }

  void Load(std::u16string_view text) {
    SetDocumentPlainText(*model_, text, DocumentModelChangeType::LoadNewDocument);
  }
  PieceTable& Main() { return *model_->MainPieceTable(); }
  std::vector<uint8_t> Save() {
    Exporter exporter(*model_, std::make_shared<OpenXmlDocumentExporterOptions>());
    MemoryStream stream;
    exporter.Export(stream);
    return stream.TakeData();
  }
  static std::vector<std::string> EntryNames(const std::vector<uint8_t>& package) {
    ZipReader zip(package);
    std::vector<std::string> names;
    for (const ZipEntryInfo& entry : zip.Entries()) names.push_back(entry.name);
    return names;
  }
  static std::string Part(const std::vector<uint8_t>& package, std::string_view name) {
    ZipReader zip(package);
    const std::optional<int32_t> index = zip.FindEntry(name);
    if (!index) return {};
    const std::vector<uint8_t> bytes = zip.ReadEntry(*index);
    return std::string(bytes.begin(), bytes.end());
  }
  // The body's markup without the section properties at its end.
  static std::string Body(const std::vector<uint8_t>& package) {
    const std::string document = Part(package, "word/document.xml");
    const size_t start = document.find("<w:body>") + 8;
    const size_t end = document.rfind("<w:sectPr>");
    return document.substr(start, end - start);
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

TEST_F(DocxExport, APlainDocumentHasThePartsInTheirOrder) {
  Load(u"Hello");
  const std::vector<uint8_t> package = Save();
  EXPECT_EQ(EntryNames(package),
            (std::vector<std::string>{"word/document.xml", "word/styles.xml",
                                      "word/numbering.xml", "word/settings.xml", "_rels/.rels",
                                      "[Content_Types].xml", "word/_rels/document.xml.rels"}));
  const std::string relations = Part(package, "word/_rels/document.xml.rels");
  for (const char* id : {"RelStyle1", "RelNum1", "RelSettings1"})
    EXPECT_NE(relations.find(id), std::string::npos) << id;
  EXPECT_EQ(Body(package), "<w:p><w:r><w:t>Hello</w:t></w:r></w:p>");
}

}  // namespace
}  // namespace qw::docx
