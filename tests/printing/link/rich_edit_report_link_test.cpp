/*
 * Drives a report link from a fake control, with no real document or layout behind it. Tests set
 * the control's fields; building or exporting then makes the link ask the control for a printer,
 * which adds one page and one text brick for each entry of its list. The printer counts its
 * release in the control, where it can still be read once the printer is gone. The export tests
 * read the PDF back with pdfinfo, pdftotext and pdffonts.
 */
#include "printing/link/rich_edit_report_link.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "base/exception.h"
#include "printing/pdf/pdf_test_support.h"
#include "support/recording_canvas.h"

namespace qw {
namespace {

using painting::Rect;

// A printer whose layout is a list of pages, each getting one text brick with its number.
class FakePrinter : public IRichEditPrinter {
 public:
  // The counter is borrowed and must outlive the printer: FakeControl passes its own, and each
  // test declares the control before the link.
  FakePrinter(std::vector<PrintLayoutPage> pages, bool fail, int32_t* finalized,
              std::u16string family = u"Liberation Serif")
      : pages_(std::move(pages)), fail_(fail), finalized_(finalized), family_(std::move(family)) {}
  void Initialize(RichEditControlReportLink&) override { initialized_ = true; }
  void CreateArea(RichEditControlReportLink& link) override {
    int32_t n = 0;
    for (const PrintLayoutPage& p : pages_) {
      OfficeBrick& page = link.AddPage(p);
      auto& text = page.Add<OfficeTextBrick>();
      text.SetBoundsRect({p.client_bounds.left, p.client_bounds.top, p.client_bounds.left + 600,
                          p.client_bounds.top + 60});
      painting::CanvasFont font;
      font.family = family_;
      font.em_height = 50;
      text.SetFont(font);
      text.SetText(u"Page " + std::u16string(1, char16_t(u'1' + n++)), {1}, {1});
      // Thrown once the first page has its brick, so a failed build still leaves one page in the
      // link.
      if (fail_) throw Exception(u"the layout failed");
    }
  }
  // Answers 1 until Initialize has run, so a count of three can come only from a printer that was
  // initialized.
  int32_t PageCount() const override {
    return initialized_ ? static_cast<int32_t>(pages_.size()) : 1;
  }
  int32_t DocumentDPI() const override { return 300; }
  void Finalize(RichEditControlReportLink&) override { ++*finalized_; }

 private:
  std::vector<PrintLayoutPage> pages_;
  bool fail_;
  int32_t* finalized_;
  std::u16string family_;
  bool initialized_ = false;
};

class FakeControl : public IPrintingControl {
 public:
  // The page list, failure flag and font family are copied into the printer, so a test must set
  // them before it builds; only the counter stays shared.
  std::unique_ptr<IRichEditPrinter> CreatePrinter() override {
    return std::make_unique<FakePrinter>(pages, fail, &finalized, family);
  }
  bool IsPageBasedView() const override { return page_based; }
  int32_t ViewPageCount() const override { return view_pages; }
  int32_t ViewCurrentPageIndex() const override { return view_current; }

  std::vector<PrintLayoutPage> pages;
  std::u16string family = u"Liberation Serif";
  bool fail = false;
  int32_t finalized = 0;
  bool page_based = true;
  // What the view shows, apart from `pages`, which gets printed: the dialog test sets these and
  // leaves that list empty.
  int32_t view_pages = 0;
  int32_t view_current = 0;
};

// A4 at 300 units per inch, one inch margins; landscape turns it.
PrintLayoutPage A4(bool landscape) {
  const int32_t w = landscape ? 3508 : 2480, h = landscape ? 2480 : 3508;
  return {{0, 0, w, h}, {300, 300, w - 300, h - 300}, landscape, 0, 0};
}

TEST(RichEditControlReportLink, PagesStackAndKeepTheirPaper) {
  FakeControl control;
  control.pages = {A4(false), A4(true), A4(false)};
  RichEditControlReportLink link(control);
  link.BuildReport();
  ASSERT_EQ(link.PageCount(), 3);
  EXPECT_EQ(link.DocumentPageCount(), 3);
  EXPECT_EQ(control.finalized, 1);
  EXPECT_EQ(link.Printable(), nullptr);
  // Top and bottom of each page, stacked in one column: the turned page is 2480 high, so it ends
  // at 3508 + 2480 = 5988, and the last at 5988 + 3508 = 9496.
  EXPECT_EQ(link.VerticalDelimiters(), (std::vector<int32_t>{0, 3508, 3508, 5988, 5988, 9496}));
  const auto& landscape = link.Pages()[1];
  EXPECT_TRUE(landscape.landscape);
  // The paper is reported upright, with the turn only in the flag; PageSize below gives the turned
  // sides.
  EXPECT_EQ(landscape.width, 2480);
  EXPECT_EQ(landscape.height, 3508);
  EXPECT_EQ(landscape.margins, (Rect{300, 300, 300, 300}));
  EXPECT_EQ(RichEditControlReportLink::GetCellsBounds(link.RootCell()), (Rect{0, 0, 3508, 9496}));

  link.ConvertReportCoordinates(600);
  EXPECT_EQ(link.PageSize(1), (painting::Size{7016, 4960}));
  EXPECT_EQ(link.VerticalDelimiters().back(), 18992);

  // Each page draws at its own origin.
  testing::RecordingCanvas canvas;
  // In the new units the third page starts at 2 * 5988 = 11976, yet its brick, 300,300,900,360
  // before the conversion, is drawn at 600,600: the page's own top is taken off. The window origin
  // has to be back at zero afterwards, or later drawing on the canvas would be shifted.
  link.RenderPage(canvas, 2, {});
  EXPECT_EQ(canvas.log,
            (std::vector<std::string>{"DrawMeasuredText 600,600,1800,720 Page 3 1 100.000000"}));
  EXPECT_EQ(canvas.WindowOrg(), (painting::Point{}));
}

TEST(RichEditControlReportLink, FailedBuildStillReleasesThePrinter) {
  FakeControl control;
  control.pages = {A4(false)};
  control.fail = true;
  RichEditControlReportLink link(control);
  EXPECT_THROW(link.BuildReport(), Exception);
  EXPECT_EQ(control.finalized, 1);
  EXPECT_EQ(link.Printable(), nullptr);
  EXPECT_EQ(link.PageCount(), 1);
}

TEST(RichEditControlReportLink, PrintDialogChoices) {
  struct Case {
    bool page_based;
    int32_t pages;
    int32_t current;
    PrintDialogData expected;
    int32_t current_page;
  };
  // A view that reports page 7 of 5 is held to page 5. With no pages the range is the empty 0 to
  // -1, and the current page is still 1. A view that is not page based offers no choices, even
  // though it reports five pages here.
  const Case cases[] = {
      {true, 5, 7, {1, 5, 5, u"1-5", true, true, true}, 5},
      {true, 0, 0, {0, -1, 0, u"", true, true, true}, 1},
      {false, 5, 3, {0, 0, 0, u"", false, false, false}, 1},
  };
  for (const Case& c : cases) {
    FakeControl control;
    control.page_based = c.page_based;
    control.view_pages = c.pages;
    control.view_current = c.current;
    RichEditControlReportLink link(control);
    PrintDialogData data;
    // An old value shows that the link overwrites the field even when its answer is empty.
    data.pages = u"stale";
    link.PreparePrintDialog(data);
    EXPECT_EQ(data.min_range, c.expected.min_range);
    EXPECT_EQ(data.max_range, c.expected.max_range);
    EXPECT_EQ(data.page_count, c.expected.page_count);
    EXPECT_EQ(data.pages, c.expected.pages);
    EXPECT_EQ(data.allow_page_range, c.expected.allow_page_range);
    EXPECT_EQ(data.allow_current_page, c.expected.allow_current_page);
    EXPECT_EQ(data.allow_selection, c.expected.allow_selection);
    EXPECT_EQ(link.CurrentPage(), c.current_page);
  }
}

TEST(RichEditControlReportLink, ExportsEachPageInItsOwnSize) {
  FakeControl control;
  control.pages = {A4(false), A4(true)};
  RichEditControlReportLink link(control);
  pdf::testing::TempDir dir;
  const auto file = dir.File("mixed.pdf");
  ASSERT_TRUE(pdf::ExportToPDF(link, file, false, nullptr, {}));
  const std::string info =
      pdf::testing::RunTool({"pdfinfo", "-f", "1", "-l", "2", file.string()}).output;
  // 2480 / 300 * 72 is 595.2 and 3508 gives 841.92, so the sizes are expected rounded to whole
  // points.
  EXPECT_NE(info.find("Page    1 size:  595 x 842 pts"), std::string::npos) << info;
  EXPECT_NE(info.find("Page    2 size:  842 x 595 pts"), std::string::npos) << info;
  const std::string text = pdf::testing::RunTool({"pdftotext", file.string(), "-"}).output;
  EXPECT_NE(text.find("Page 2"), std::string::npos) << text;
}

// A document's export compresses its streams (the options class itself leaves them raw), and a
// font asked for under one name but embedded from another face is named after that face.
TEST(RichEditControlReportLink, ExportCompressesItsStreamsAndNamesTheEmbeddedFace) {
  FakeControl control;
  control.pages = {A4(false)};
  // The font checks below count on this name being replaced by a Liberation face on the machine
  // that runs them.
  control.family = u"Arial";
  RichEditControlReportLink link(control);
  EXPECT_FALSE(pdf::ReportExportOptions().CompressStreams());
  EXPECT_TRUE(link.PDFExportOptions().CompressStreams());
  pdf::testing::TempDir dir;
  const auto file = dir.File("compressed.pdf");
  ASSERT_TRUE(pdf::ExportToPDF(link, file, false, nullptr, {}));
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(bytes.find("/FlateDecode"), std::string::npos);
  // The page's text operators are inside a compressed stream, not in the file as they are.
  EXPECT_EQ(bytes.find(" Tf"), std::string::npos);
  const std::string text = pdf::testing::RunTool({"pdftotext", file.string(), "-"}).output;
  EXPECT_NE(text.find("Page 1"), std::string::npos) << text;
  const std::string fonts = pdf::testing::RunTool({"pdffonts", file.string()}).output;
  EXPECT_NE(fonts.find("Liberation"), std::string::npos) << fonts;
  EXPECT_EQ(fonts.find("Arial"), std::string::npos) << fonts;
}

}  // namespace
}  // namespace qw
