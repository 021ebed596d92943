// What the formatting commands change reaches a saved DOCX file as the elements another reader
// knows: the file is read back with the distribution's python-docx (skipped without it).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "commands/formatting/character_commands.h"
#include "commands/formatting/numbering_list_commands.h"
#include "commands/formatting/page_setup_commands.h"
#include "commands/formatting/paragraph_commands.h"
#include "commands/formatting/paragraph_indent_commands.h"
#include "commands/formatting/section_column_commands.h"
#include "commands/formatting/section_commands.h"
#include "formats/core/document_content.h"
#include "formats/core/plain_text_format.h"
#include "formats/docx/export/open_xml_export_format.h"
#include "formatting_fixture.h"
#include "model/formatting/document_settings.h"

namespace qw {
namespace {

std::optional<std::string> RunTool(const std::string& command) {
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string output;
  char buffer[4096];
  while (size_t read = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, read);
  if (pclose(pipe) != 0) return std::nullopt;
  return output;
}

// Per paragraph: jc, the spacing's line rule, the left indent and the list level; per run its b
// and u; then the section's lnNumType, pgSz, pgMar and cols.
constexpr const char* kReader = R"(
import sys, docx
from docx.oxml.ns import qn
d = docx.Document(sys.argv[1])
def val(e, name, attr='val'):
    if e is None: return '-'
    c = e.find(qn('w:' + name))
    if c is None: return '-'
    v = c.get(qn('w:' + attr))
    return 'on' if v is None else v
for p in d.paragraphs:
    pPr = p._p.pPr
    num = pPr.find(qn('w:numPr')) if pPr is not None else None
    runs = ','.join(val(r._r.rPr, 'b') + '/' + val(r._r.rPr, 'u') for r in p.runs)
    print('p', val(pPr, 'jc'), val(pPr, 'spacing', 'line'), val(pPr, 'ind', 'left'),
          val(num, 'ilvl'), runs)
s = d.sections[-1]._sectPr
print('s', val(s, 'lnNumType', 'countBy'), val(s, 'lnNumType', 'restart'),
      val(s, 'pgSz', 'orient'), val(s, 'pgSz', 'w'), val(s, 'pgMar', 'top'),
      val(s, 'pgMar', 'left'), val(s, 'cols', 'num'))
)";

class DocxReadbackTest : public testing::FormattingTest {
 protected:
  void SetUp() override {
    FormattingTest::SetUp();
    RegisterPlainTextFileFormats();
    RegisterOpenXmlExportFormat();
  }
  void TearDown() override {
    UnregisterOpenXmlExportFormat();
    UnregisterPlainTextFileFormats();
    FormattingTest::TearDown();
  }
};

TEST_F(DocxReadbackTest, ChangedFormattingIsReadBackByAnotherReader) {
  if (!RunTool(std::string("/usr/bin/python3 -c 'import docx'")).has_value())
    GTEST_SKIP() << "python-docx is not installed";
  Open(u"bold words\rcentred\rlisted");
  Model().DocumentSettings().SetDefaultTabWidth(720);
  Relayout();
  Select(0, 4);
  ToggleFontBoldCommand(Control()).Execute();
  ToggleFontUnderlineCommand(Control()).Execute();
  Select(12, 12);
  ToggleParagraphAlignmentCenterCommand(Control()).Execute();
  SetDoubleParagraphSpacingCommand(Control()).Execute();
  IncrementParagraphLeftIndentCommand(Control()).Execute();
  Relayout();
  Select(21, 21);
  ToggleBulletedListCommand(Control()).Execute();
  Relayout();
  IncrementNumerationFromParagraphCommand(Control()).Execute();
  SetSectionLineNumberingContinuousCommand(Control()).Execute();
  SetLandscapePageOrientationCommand(Control()).Execute();
  SetSectionTwoColumnsCommand(Control()).Execute();
  ProcessPageMarginsGalleryCommand margins(Control());
  (void)margins.GetCurrentMargins();
  margins.SetMargins({0.5F, 0.5F, 0.75F, 0.75F});

  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const std::filesystem::path file =
      dir / ("format_readback_" + std::to_string(getpid()) + ".docx");
  const std::filesystem::path script =
      dir / ("format_readback_" + std::to_string(getpid()) + ".py");
  AddDocumentFormatServices(Model());
  SaveDocument(Model(), file, RichEditDocumentFormat::OpenXml);
  {
    FILE* out = std::fopen(script.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fputs(kReader, out);
    std::fclose(out);
  }
  const std::optional<std::string> read =
      RunTool("/usr/bin/python3 " + script.string() + " " + file.string());
  std::filesystem::remove(file);
  std::filesystem::remove(script);
  ASSERT_TRUE(read.has_value());
  // Landscape turns the page (15840 wide); the gallery's margins are those the user sees, so the
  // stored top is the preset's right (0.75 inch) and the left its top (0.5 inch). The list
  // paragraph takes its indent from the list level. The gallery needs no dialogs.
  EXPECT_EQ(*read,
            "p - - - - 1/single,-/-\n"
            "p center 480 720 - -/-\n"
            "p - - - 1 -/-\n"
            "s 1 continuous landscape 15840 1080 720 2\n");
}

}  // namespace
}  // namespace qw
