// The document as Print, Print to File and the preview draw it (a PDF file printed through Qt):
// list bullets in symbol fonts, and text-box outlines where the exported PDF has them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <string>

#include "app/rich_edit_control_host.h"
#include "base/utf.h"
#include "commands/core/command.h"
#include "control/window/rich_edit_control.h"
#include "formats/startup/document_engine_startup.h"
#include "support/printed_list_marks.h"

namespace qw {
namespace {

const std::string kCorpus = QW_CORPUS_DIR;

std::string Tool(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  process.waitForFinished(60000);
  return process.readAllStandardOutput().toStdString();
}

class PrintedOutputTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeDocumentEngine(); }
  void SetUp() override {
    host_.Control().DocumentServer().CreateNewDocument(false);
    host_.Widget()->resize(900, 700);
    host_.Widget()->show();
    Pump();
  }
  static void Pump() {
    for (int i = 0; i < 20; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  void Run(std::string_view command_class) {
    std::unique_ptr<Command> command = host_.CreateCommand(command_class);
    ASSERT_NE(command, nullptr) << command_class;
    command->Execute();
    Pump();
  }
  // The first page as grey pixels at 72 dpi.
  struct Raster {
    int32_t width = 0, height = 0;
    QByteArray pixels;
    int32_t DarkIn(int32_t y) const {
      int32_t n = 0;
      for (int32_t x = 0; x < width; ++x) n += static_cast<uint8_t>(pixels[y * width + x]) < 128;
      return n;
    }
  };
  Raster Rasterize(const QString& pdf) {
    const QString base = pdf + "-page";
    Tool("pdftoppm", {"-r", "72", "-gray", "-singlefile", "-f", "1", "-l", "1", pdf, base});
    const QImage image(base + ".pgm");
    Raster raster;
    if (image.isNull()) return raster;
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    raster.width = grey.width();
    raster.height = grey.height();
    for (int32_t y = 0; y < grey.height(); ++y)
      raster.pixels.append(reinterpret_cast<const char*>(grey.constScanLine(y)), grey.width());
    return raster;
  }
  // The document printed to a PDF file, as Print to File does it.
  QString PrintToFile(const QString& name) {
    const QString file = dir_.filePath(name);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    EXPECT_TRUE(host_.PrintTo(printer));
    return file;
  }
  QString Export(const QString& name) {
    const QString file = dir_.filePath(name);
    host_.ExportToPdf(file.toStdString());
    return file;
  }

  QTemporaryDir dir_;
  RichEditControlHost host_;
};

TEST_F(PrintedOutputTest, PrintedListItemsShowTheirSymbolAndWingdingsBullets) {
  // Bullets in Symbol (U+F0B7) and a square in Wingdings (U+F0A7) at the fourth level.
  host_.LoadDocument(Utf8ToUtf16(kCorpus + "/docx/pandoc-golden-lists.docx"),
                     RichEditDocumentFormat::Undefined);
  Pump();
  const QString printed =
      QString::fromStdString(Tool("pdftotext", {"-layout", PrintToFile("printed.pdf"), "-"}));
  const testing::PrintedListMarks marks = testing::CountPrintedListMarks(printed);
  EXPECT_EQ(marks.bullets, 4) << printed.toStdString();
  EXPECT_EQ(marks.squares, 1) << printed.toStdString();
}

// The outline of a text box the ribbon inserts: each long line of dark pixels on the exported page
// is on the printed page too.
TEST_F(PrintedOutputTest, PrintedTextBoxKeepsTheOutlineTheExportDraws) {
  host_.InsertTextAtCaret(u"Before the box");
  Run("InsertTextBoxCommand");
  const Raster exported = Rasterize(Export("exported.pdf"));
  const Raster printed = Rasterize(PrintToFile("printed.pdf"));
  ASSERT_EQ(exported.width, printed.width);
  ASSERT_EQ(exported.height, printed.height);
  int32_t lines = 0;
  for (int32_t y = 0; y < exported.height; ++y) {
    const int32_t dark = exported.DarkIn(y);
    if (dark < 100) continue;
    ++lines;
    EXPECT_GE(printed.DarkIn(y), dark * 9 / 10) << "row " << y;
  }
  // The top and the bottom of the outline.
  EXPECT_EQ(lines, 2);
}

}  // namespace
}  // namespace qw
