#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/metafile/metafile_reader.h"
#include "platform/zip/zip_reader.h"
#include "printing/pdf/document.h"
#include "printing/pdf/export/report_render_canvas.h"
#include "printing/pdf/pdf_test_support.h"
#include "printing/pdf/pdf_true_type_font.h"

namespace qw::pdf {
namespace {

using testing::RunTool;
using testing::TempDir;

std::vector<uint8_t> CorpusEntry(const std::string& package, const std::string& entry) {
  std::ifstream in(std::string(QW_CORPUS_DIR) + "/docx/" + package, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  ZipReader zip(std::move(bytes));
  const auto index = zip.FindEntry(entry);
  if (!index) return {};
  return zip.ReadEntry(*index);
}

// Replays a corpus picture onto a PDF page the size of its frame at 72 dpi.
std::filesystem::path ExportPicture(const TempDir& dir, const std::vector<uint8_t>& emf) {
  File file;
  file.SetFontFactory(PDFFontFactory());
  file.SetUseCIDFonts(true);
  file.SetEmbedFonts(true);
  Page& page = file.AddPage();
  ReportRenderCanvas canvas(file, page.Content());
  canvas.SetCanvasExts({612, 792}, 1, 1, {0, 0, 612, 792});
  canvas.DrawMetafile(emf, {36, 36, 576, 400});
  const auto path = dir.File("picture.pdf");
  file.SaveToFile(path);
  // QW_KEEP_PDF=FOLDER keeps a copy of each file to look at.
  if (const char* keep = std::getenv("QW_KEEP_PDF")) {
    static int n = 0;
    std::filesystem::copy_file(
        path, std::filesystem::path(keep) / ("picture" + std::to_string(++n) + ".pdf"),
        std::filesystem::copy_options::overwrite_existing);
  }
  return path;
}

TEST(PDFMetafileReplay, CorpusPicturesStayVectorsAndText) {
  TempDir dir;
  const auto captions = CorpusEntry("poi-integration-stress008.docx", "word/media/image2.emf");
  ASSERT_FALSE(captions.empty());
  const auto pdf = ExportPicture(dir, captions);
  EXPECT_EQ(RunTool({"qpdf", "--check", pdf.string()}).exit_code, 0);
  const std::string text = RunTool({"pdftotext", pdf.string(), "-"}).output;
  // The two captions are text, the icon one image keeping its alpha as a soft mask.
  EXPECT_NE(text.find("Microsoft"), std::string::npos) << text;
  EXPECT_NE(text.find("Word-Dokument"), std::string::npos) << text;
  const std::string images = RunTool({"pdfimages", "-list", pdf.string()}).output;
  EXPECT_NE(images.find(" image      32    32 "), std::string::npos) << images;
  EXPECT_NE(images.find(" smask      32    32 "), std::string::npos) << images;
  EXPECT_EQ(images.find("   1     2 "), std::string::npos) << images;

  const auto bitmap =
      CorpusEntry("pandoc-image_with_textbox_caption.docx", "word/media/image1.emf");
  ASSERT_FALSE(bitmap.empty());
  const std::string list =
      RunTool({"pdfimages", "-list", ExportPicture(dir, bitmap).string()}).output;
  EXPECT_NE(list.find("   227    91 "), std::string::npos) << list;
}

// How many pixels of a page rendered at 36 dpi are far more blue than red: the chart's bars.
int32_t CountBluePixels(const TempDir& dir, const std::filesystem::path& pdf) {
  const auto render =
      RunTool({"pdftoppm", "-r", "36", "-singlefile", pdf.string(), dir.File("page").string()});
  EXPECT_EQ(render.exit_code, 0) << render.output;
  std::ifstream in(dir.File("page.ppm"), std::ios::binary);
  std::string magic;
  int32_t width = 0;
  int32_t height = 0;
  int32_t depth = 0;
  in >> magic >> width >> height >> depth;
  in.get();
  std::vector<uint8_t> rgb((std::istreambuf_iterator<char>(in)), {});
  int32_t count = 0;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    if (rgb[i + 2] > rgb[i] + 60) ++count;
  }
  return count;
}

TEST(PDFMetafileReplay, ClipRectanglesFollowThePictureDownThePage) {
  // A chart whose bars are drawn inside its own clip rectangles, placed as the print export
  // places pictures: in 600-dpi units on a letter page, once near the top and once lower down.
  TempDir dir;
  const auto chart = CorpusEntry("poi-integration-stress010.docx", "word/media/image2.emf");
  ASSERT_FALSE(chart.empty());
  for (const int32_t top : {300, 3342}) {
    File file;
    file.SetFontFactory(PDFFontFactory());
    file.SetUseCIDFonts(true);
    file.SetEmbedFonts(true);
    Page& page = file.AddPage();
    ReportRenderCanvas canvas(file, page.Content());
    canvas.SetCanvasExts({5100, 6600}, 1, 1, {0, 0, 612, 792});
    canvas.DrawMetafile(chart, {992, top, 4100, top + 1774});
    const auto pdf = dir.File("chart.pdf");
    file.SaveToFile(pdf);
    EXPECT_GT(CountBluePixels(dir, pdf), 500) << top;
  }
}

}  // namespace
}  // namespace qw::pdf
