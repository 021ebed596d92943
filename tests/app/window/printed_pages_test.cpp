// Pages as the window prints and exports them, and the page setup a user meets: a text box's
// frame on the printed page where the exported page has it, the exported PDF titled by the
// document, and Page Setup in the unit the settings chose.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDoubleSpinBox>
#include <QImage>
#include <string>

#include "app/rich_edit_control_host.h"
#include "window_driver.h"

namespace qw::testing {
namespace {

// The first page's rows of pixels that are mostly dark at 72 dpi: where a frame's top and bottom
// run.
std::vector<int> DarkRows(const std::string& pdf) {
  const std::string base = pdf + "-page";
  ToolOutput("pdftoppm", {"-r", "72", "-gray", "-singlefile", "-f", "1", "-l", "1",
                          QString::fromStdString(pdf), QString::fromStdString(base)});
  const QImage page =
      QImage(QString::fromStdString(base + ".pgm")).convertToFormat(QImage::Format_Grayscale8);
  std::vector<int> rows;
  for (int y = 0; y < page.height(); ++y) {
    int dark = 0;
    for (int x = 0; x < page.width(); ++x) dark += page.constScanLine(y)[x] < 128;
    if (dark >= 100) rows.push_back(y);
  }
  return rows;
}

class PrintedPages : public WindowScenarioTest {};

TEST_P(PrintedPages, ShowWhatTheyShould) { Run(GetParam()); }

const Scenario kPrintedPages[] = {
    {"APrintedTextBoxKeepsTheFrameTheExportDraws",
     "",
     {ClickPage({400, 200}), Type("Before the box"), Ribbon("bVlozitTextovePole"), Wait(300),
      PrintToFileNamed("printed.pdf"), Ribbon("bSouborTisk"), Wait(500)},
     [](WindowTest& test) {
       auto& host = dynamic_cast<RichEditControlHost&>(*test.Window().EditingControl());
       const std::string exported = test.TempFile("exported.pdf").string();
       host.ExportToPdf(std::filesystem::path(exported));
       const std::vector<int> frame = DarkRows(exported);
       // The frame's top and bottom, on the printed page at the same rows.
       EXPECT_EQ(frame.size(), 2U);
       EXPECT_EQ(DarkRows(test.TempFile("printed.pdf").string()), frame);
     }},
    {"TheExportedPdfIsTitledByTheDocument",
     "docx/pandoc-golden-tables.docx",
     {AnswerFileDialog([](WindowTest& test) { return test.TempFile("exported.pdf"); }),
      RibbonMenuEntry("bSouborUlozitjakoPDF"), Wait(500)},
     [](WindowTest& test) {
       const std::string info =
           ToolOutput("pdfinfo", {QString::fromStdString(test.TempFile("exported.pdf").string())});
       EXPECT_NE(info.find("pandoc-golden-tables"), std::string::npos) << info;
       EXPECT_EQ(info.find("NewReport"), std::string::npos) << info;
     }},
    {"PageSetupShowsInchesWhereTheSettingsSayInches",
     "",
     {OnDialog([](QWidget& dialog, WindowTest&) {
        auto* left = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("leftMargin"));
        EXPECT_NE(left, nullptr) << "no left margin field";
        if (left != nullptr) {
          EXPECT_EQ(left->suffix(), QStringLiteral(" in"));
        }
        static_cast<QDialog&>(dialog).reject();
      }),
      Ribbon("bSouborNastaveniTisku"), Wait(300)},
     nullptr,
     "[Settings]\nUsageReport=0\nUnits=inch\n"},
};

INSTANTIATE_TEST_SUITE_P(Window, PrintedPages, ::testing::ValuesIn(kPrintedPages), ScenarioName);

}  // namespace
}  // namespace qw::testing
