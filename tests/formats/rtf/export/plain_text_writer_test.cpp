// The plain-text writer on documents read from RTF: list paragraphs keep their list texts, and
// notes are written after the text behind their references.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "base/stream.h"
#include "formats/core/document_content.h"
#include "formats/core/importer_options.h"
#include "formats/core/internal_api.h"
#include "formats/core/plain_text_format.h"
#include "formats/rtf/import/rtf_format.h"
#include "model/core/chunked_string_builder.h"
#include "model/document/document_model.h"

namespace qw::rtf {
namespace {

// Formats are registered before each test and removed in reverse order after it, so no test
// depends on what another one left registered.
class PlainTextWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPlainTextFileFormats();
    RegisterRtfImportFileFormat();
  }
  void TearDown() override {
    UnregisterRtfImportFileFormat();
    UnregisterPlainTextFileFormats();
  }

  // Loads the RTF into a new model and exports that model as plain text in memory. Without options
  // a null pointer goes to the exporter, so the test sees its default behaviour.
  static std::u16string TextOf(std::string_view rtf,
                               std::shared_ptr<PlainTextDocumentExporterOptions> options = {}) {
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    MemoryStream in(std::vector<uint8_t>(rtf.begin(), rtf.end()));
    LoadDocument(*model, in, RichEditDocumentFormat::Rtf, u"");
    auto writer =
        InternalAPIOf(*model).CreateExporter(RichEditDocumentFormat::PlainText, *model, options);
    return writer->ExportSaveMemory()->ToString();
  }
};

// One list with a lower-case letter level. In the level text, \'02 is the length, \'00 stands for
// the number of level 0 and ")" is literal, which gives "a)"; \levelfollow0 puts a tab behind it.
// \ls1 in a paragraph picks the list through the override table.
constexpr std::string_view kList =
    "{\\*\\listtable{\\list\\listtemplateid5{\\listlevel\\levelnfc4\\levelfollow0{\\leveltext"
    "\\'02\\'00);}{\\levelnumbers\\'01;}}\\listid1}}{\\*\\listoverridetable{\\listoverride"
    "\\listid1\\listoverridecount0\\ls1}}";

TEST_F(PlainTextWriter, ListParagraphsKeepTheirListTexts) {
  const std::string rtf =
      "{\\rtf1" + std::string(kList) + "\\pard\\ls1 one\\par\\pard\\ls1 two\\par\\pard plain\\par}";
  EXPECT_EQ(TextOf(rtf), u"a)\tone\r\nb)\ttwo\r\nplain");
  auto options = std::make_shared<PlainTextDocumentExporterOptions>();
  // Turning the option off removes the tab along with the label.
  options->SetExportBulletsAndNumbering(false);
  EXPECT_EQ(TextOf(rtf, options), u"one\r\ntwo\r\nplain");
}

TEST_F(PlainTextWriter, NotesFollowTheTextBehindTheirReferences) {
  // A row of 60 hyphens parts the body from the notes; the second check shows that a document
  // without notes gets no such row.
  const std::u16string line(60, u'-');
  EXPECT_EQ(TextOf("{\\rtf1 text{\\super\\chftn{\\footnote\\pard{\\super\\chftn} note}} more"
                   "\\par}"),
            u"text[1] more\r\n" + line + u"\r\n[1] note");
  EXPECT_EQ(TextOf("{\\rtf1 no notes\\par}"), u"no notes");
}

}  // namespace
}  // namespace qw::rtf
