#include "platform/qt/printing/print_job.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <string>

#include "control/window/qt_application_environment.h"
#include "platform/qt/printing/qt_render_canvas.h"

namespace qw::qt {
namespace {

// One application for every test of the program, made before the first and gone after the last:
// a function's static one was destroyed after Qt's own thread storage at exit, and the program
// crashed there in some orders of the tests.
::testing::Environment* const kApplication = testing::AddOffscreenQtApplication();

QApplication& App() { return *qApp; }

// Runs a tool with an argument vector and answers its output.
std::string Tool(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  process.waitForFinished(60000);
  return process.readAllStandardOutput().toStdString();
}

// Pages of 600 units per inch: A4 portrait and landscape by turns, each with its number.
class Pages : public IPrintablePages {
 public:
  explicit Pages(int32_t count) : count_(count) {}
  int32_t PageCount() const override { return count_; }
  PageSetup GetPageSetup(int32_t i) const override { return {210, 297, i % 2 == 1}; }
  painting::Size PageSize(int32_t i) const override {
    return i % 2 == 1 ? painting::Size{7016, 4961} : painting::Size{4961, 7016};
  }
  void RenderPage(painting::RenderCanvas& canvas, int32_t i) override {
    ++rendered;
    canvas.FillRect({600, 600, 1200, 660}, 0x0000FF);
    painting::CanvasFont font;
    font.family = u"Liberation Sans";
    font.em_height = 100;
    const std::u16string text = u"Page " + std::u16string(1, char16_t(u'1' + i));
    canvas.DrawMeasuredText({600, 700, 2000, 820}, font, text, {}, {});
  }
  int32_t rendered = 0;

 private:
  int32_t count_;
};

TEST(QtPrintJob, EachPageInItsOwnSizeAndOrientation) {
  App();
  QTemporaryDir dir;
  const QString file = dir.filePath("printed.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
  Pages pages(3);
  ASSERT_TRUE(PrintPages(printer, pages));
  EXPECT_EQ(pages.rendered, 3);
  const std::string info = Tool("pdfinfo", {"-f", "1", "-l", "3", file});
  EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
  EXPECT_NE(info.find("Page    1 size:  595 x 842 pts"), std::string::npos) << info;
  EXPECT_NE(info.find("Page    2 size:  842 x 595 pts"), std::string::npos) << info;
  const std::string text = Tool("pdftotext", {file, "-"});
  EXPECT_NE(text.find("Page 3"), std::string::npos) << text;

  // A range prints only its pages.
  QPrinter part(QPrinter::HighResolution);
  part.setOutputFormat(QPrinter::PdfFormat);
  part.setOutputFileName(dir.filePath("part.pdf"));
  Pages some(5);
  ASSERT_TRUE(PrintPages(part, some, 1, 2));
  EXPECT_EQ(some.rendered, 2);
}

TEST(QtPrintJob, PreviewShowsEveryPage) {
  App();
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewWidget preview(&printer);
  Pages pages(4);
  QObject::connect(&preview, &QPrintPreviewWidget::paintRequested,
                   [&pages](QPrinter* target) { PrintPages(*target, pages); });
  preview.updatePreview();
  EXPECT_EQ(preview.pageCount(), 4);
}

// List bullets in Symbol and Wingdings carry the fonts' own codes (U+F0B7, U+F0A7); the face
// that stands in for them maps ordinary characters, so the printed page shows what the codes stand
// for, as the PDF export does, and no private-use character that no face has.
class SymbolBullets : public IPrintablePages {
 public:
  int32_t PageCount() const override { return 1; }
  PageSetup GetPageSetup(int32_t) const override { return {}; }
  painting::Size PageSize(int32_t) const override { return {4961, 7016}; }
  void RenderPage(painting::RenderCanvas& canvas, int32_t) override {
    const auto bullet = [&](const char16_t* family, char16_t code, int32_t top) {
      painting::CanvasFont font;
      font.family = family;
      font.em_height = 100;
      const std::u16string text = std::u16string(1, code) + u" item";
      canvas.DrawMeasuredText({600, top, 2000, top + 120}, font, text, {}, {});
    };
    bullet(u"Symbol", 0xF0B7, 600);
    bullet(u"Wingdings", 0xF0A7, 800);
    bullet(u"Liberation Sans", 0x2022, 1000);
  }
};

TEST(QtPrintJob, SymbolFontBulletsPrintAsTheCharactersTheyStandFor) {
  App();
  QTemporaryDir dir;
  const QString file = dir.filePath("bullets.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
  SymbolBullets pages;
  ASSERT_TRUE(PrintPages(printer, pages));
  const QString text = QString::fromStdString(Tool("pdftotext", {"-layout", file, "-"}));
  const QStringList rows = text.split('\n', Qt::SkipEmptyParts);
  ASSERT_GE(rows.size(), 3) << text.toStdString();
  // Symbol's stand-in shows the bullet at its own code (U+00B7) or at U+2022.
  EXPECT_TRUE(rows[0].trimmed().startsWith(QChar(0x2022)) ||
              rows[0].trimmed().startsWith(QChar(0xB7)))
      << rows[0].toStdString();
  EXPECT_TRUE(rows[1].trimmed().startsWith(QChar(0x25AA))) << rows[1].toStdString();
  EXPECT_TRUE(rows[2].trimmed().startsWith(QChar(0x2022))) << rows[2].toStdString();
  for (const QChar c : text) EXPECT_FALSE(c.unicode() >= 0xF000 && c.unicode() <= 0xF0FF);
}

// A text brick's top is its cell's top: the baseline lies the face's Windows ascent below it, as
// the layout placed it. Liberation Serif's is 0.891 em, DejaVu Math TeX Gyre's 2.408 em (against
// a typographic ascent of 0.792, which Qt answers): with both tops at one height, the math word's
// baseline is 1.517 em lower; with Qt's ascent it printed a line and a half above its line.
class TwoFaces : public IPrintablePages {
 public:
  int32_t PageCount() const override { return 1; }
  PageSetup GetPageSetup(int32_t) const override { return {}; }
  painting::Size PageSize(int32_t) const override { return {4961, 7016}; }
  void RenderPage(painting::RenderCanvas& canvas, int32_t) override {
    const auto word = [&](const char16_t* family, const char16_t* text, int32_t left) {
      painting::CanvasFont font;
      font.family = family;
      font.em_height = 100;  // 12 points at 600 units an inch
      canvas.DrawMeasuredText({left, 1200, left + 800, 1500}, font, text, {}, {});
    };
    word(u"Liberation Serif", u"Serif", 600);
    word(u"DejaVu Math TeX Gyre", u"Math", 1600);
  }
};

TEST(QtPrintJob, TextSitsTheFacesCellAscentBelowItsTop) {
  App();
  QTemporaryDir dir;
  const QString file = dir.filePath("faces.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
  TwoFaces pages;
  ASSERT_TRUE(PrintPages(printer, pages));
  const QString boxes = QString::fromStdString(Tool("pdftotext", {"-bbox", file, "-"}));
  // The bottom of each word's box: its baseline and its face's descent (0.21 em in both).
  const auto bottom = [&](const QString& text) {
    const QRegularExpression word(R"re(yMax="([0-9.]+)">)re" + text + "</word>");
    const QRegularExpressionMatch match = word.match(boxes);
    EXPECT_TRUE(match.hasMatch()) << boxes.toStdString();
    return match.captured(1).toDouble();
  };
  EXPECT_NEAR(bottom("Math") - bottom("Serif"), 1.517 * 12, 2.0) << boxes.toStdString();
}

}  // namespace
}  // namespace qw::qt
