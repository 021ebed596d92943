// Content copied from one document and pasted into another the way the clipboard carries it: the
// range copied into a model of its own, written as RTF, read back and inserted at the target.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/stream.h"
#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/core/plain_text_format.h"
#include "formats/docx/import/open_xml_format.h"
#include "formats/rtf/export/rtf_export_format.h"
#include "formats/rtf/import/rtf_format.h"
#include "model/copy/document_model_copy_command.h"
#include "model/copy/insert_converted_content.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/editing/copy_fields_operation.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"

namespace qw {
namespace {

namespace fs = std::filesystem;

class PasteBetweenDocumentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPlainTextFileFormats();
    RegisterOpenXmlImportFormat();
    RegisterRtfImportFileFormat();
    RegisterRtfExportFormat();
  }
  void TearDown() override {
    UnregisterRtfExportFormat();
    UnregisterRtfImportFileFormat();
    UnregisterOpenXmlImportFormat();
    UnregisterPlainTextFileFormats();
  }
  static std::unique_ptr<DocumentModel> NewModel() {
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    return model;
  }
  static std::unique_ptr<DocumentModel> Load(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    MemoryStream in(std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {}));
    auto model = NewModel();
    LoadDocument(*model, in, RichEditDocumentFormat::Undefined, u"");
    return model;
  }
  // The whole main story of `source` pasted at the start of a new document.
  static std::unique_ptr<DocumentModel> Paste(DocumentModel& source) {
    PieceTable& story = *source.MainPieceTable();
    auto copy = NewModel();
    DocumentModelCopyOptions options(0, story.DocumentEndLogPosition());
    options.SetDefaultPropertiesCopyOptions(DefaultPropertiesCopyOptions::Always);
    DocumentModelCopyCommand(story, *copy, options).Execute();
    MemoryStream rtf;
    SaveDocument(*copy, rtf, RichEditDocumentFormat::Rtf, u"");
    auto read = NewModel();
    MemoryStream in(rtf.TakeData());
    LoadDocument(*read, in, RichEditDocumentFormat::Rtf, u"");
    auto target = NewModel();
    PieceTableInsertContentConvertedToDocumentModelCommand(
        *target->MainPieceTable(), *read, 0, RichEditInsertOptions::MatchDestinationFormatting,
        false)
        .Execute();
    return target;
  }
  // Per cell of every table, the font of the first run of each of its paragraphs.
  static std::string CellFonts(DocumentModel& model) {
    PieceTable& story = *model.MainPieceTable();
    std::string out;
    if (!FindStoryTables(story)) return out;
    TablesOf(story).ForEach([&](Table& table) {
      out += "T:";
      table.ForEachCell([&](TableCell& cell) {
        out += " [";
        for (int32_t p = cell.StartParagraphIndex(); p <= cell.EndParagraphIndex(); ++p) {
          const Paragraph& paragraph = *story.Paragraphs().GetItem(p);
          const auto* run = dynamic_cast<const TextRunBase*>(story.Run(paragraph.FirstRunIndex()));
          out += (p > cell.StartParagraphIndex() ? "/" : "") +
                 (run ? Utf16ToUtf8(run->FontName()) : std::string("-"));
        }
        out += "]";
      });
      out += "\n";
    });
    return out;
  }
};

// Every cell keeps its own font. The runs in the default font are written without a font keyword
// and the table style's bands give another font: the reader must keep the run's font as its own,
// counting the bands of the style the table was read with.
TEST_F(PasteBetweenDocumentsTest, CellsOfATableWithAStyleKeepTheirFonts) {
  const auto source = Load(fs::path(QW_CORPUS_DIR) / "docx" / "pandoc-table_header_rowspan.docx");
  const std::string fonts = CellFonts(*source);
  ASSERT_NE(fonts, "");
  const auto pasted = Paste(*source);
  EXPECT_EQ(CellFonts(*pasted), fonts);
}

}  // namespace
}  // namespace qw
