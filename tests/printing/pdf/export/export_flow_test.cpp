/*
 * Runs the PDF export from the report link down to the finished file and checks it in memory, on
 * disk and through command-line PDF tools. A fake link supplies pages that can be told apart by
 * width, and scripted dialogs stand in for the user. Some tests enter through ExportToPDF, where
 * the dialogs and the before_export hook take part; others drive a ReportExportProvider directly,
 * with Build or with BuildAndSave. A provider gets its font factory and options before it builds,
 * because the pages are drawn during the build.
 */
#include "printing/pdf/export/export_flow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/exception.h"
#include "printing/pdf/document.h"
#include "printing/pdf/page_content.h"
#include "printing/pdf/pdf_test_support.h"
#include "printing/pdf/pdf_true_type_font.h"

namespace qw::pdf {
namespace {

using testing::ReadFileBytes;
using testing::RunTool;
using testing::TempDir;

// A report of pages whose width grows with the index (page i is 1 + i inches wide), each
// showing its number.
class FakeLink : public IReportLink {
 public:
  explicit FakeLink(int32_t pages) : pages_(pages) {}
  void RebuildReport() override { ++rebuilds; }
  int32_t PageCount() const override { return pages_; }
  int32_t CurrentPage() const override { return current_page; }
  int32_t UnitsPerInch() const override { return 600; }
  // Page 1 is {1200, 6600} units; at 600 units per inch that is 2 by 11 inches, so its PDF page is
  // 144 points wide.
  painting::Size PageSize(int32_t i) const override { return {600 * (i + 1), 600 * 11}; }
  void RenderPage(painting::RenderCanvas& canvas, int32_t i, const painting::Rect&) override {
    // Throws before anything of the page is drawn. The default of -1 matches no page index, so a
    // link fails only when a test asks for it.
    if (fail_on_page == i) throw Exception(u"The page could not be drawn");
    painting::CanvasFont font;
    font.family = u"Liberation Sans";
    font.em_height = 100;
    // The label is a single character, '1' + i, so it reads as a number for indexes 0 to 8 only.
    const std::u16string text = u"Page " + std::u16string(1, char16_t(u'1' + i));
    canvas.DrawMeasuredText({60, 60, 600, 200}, font, text, {}, {});
  }
  ReportExportOptions& PDFExportOptions() override { return options; }

  ReportExportOptions options;
  // Counted from one, unlike the indexes passed to RenderPage: the range test sets 2 and gets the
  // page of index 1.
  int32_t current_page = 1;
  int32_t rebuilds = 0;
  int32_t fail_on_page = -1;

 private:
  int32_t pages_;
};

// Scripted answers of the dialogs, with what was asked.
class ScriptedDialogs : public IExportDialogs {
 public:
  bool ShowOptionsDialog(const std::u16string& caption, ReportExportOptions& o) override {
    captions.push_back(caption);
    // Leaves a mark in the options it was handed, so a test can see that the dialog edits the
    // link's own options and not a copy.
    if (confirm_options) o.SetAuthor(u"Confirmed");
    return confirm_options;
  }
  std::optional<std::filesystem::path> ShowSaveDialog(const SaveRequest& request) override {
    requests.push_back(request);
    // An empty answer stands for a cancelled dialog.
    return save_answer;
  }
  void OpenDocument(const std::filesystem::path& path) override { opened.push_back(path); }

  bool confirm_options = true;
  std::optional<std::filesystem::path> save_answer;
  std::vector<std::u16string> captions;
  std::vector<SaveRequest> requests;
  std::vector<std::filesystem::path> opened;
};

// Widths in points, in the order of the finished page list. Page i of a FakeLink gives 72 * (i +
// 1), so the result names the chosen pages, their order and their repeats.
std::vector<int32_t> PageWidths(ReportExportProvider& p) {
  std::vector<int32_t> widths;
  PageList& pages = p.PDFFile().Catalog().PageList();
  for (int32_t i = 0; i < pages.PageCount(); ++i) widths.push_back(pages.GetPage(i).PageWidth());
  return widths;
}

TEST(PDFExportFlow, InteractiveExportAsksOptionsThenFileName) {
  TempDir dir;
  FakeLink link(2);
  ScriptedDialogs dialogs;
  ExportEnvironment env{.dialogs = &dialogs};

  // Cancelling the save dialog writes nothing and keeps the confirmed options.
  EXPECT_FALSE(ExportToPDF(link, env));
  EXPECT_EQ(link.options.Author(), u"Confirmed");
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.captions[0], u"PDF Export Options");
  EXPECT_EQ(dialogs.requests[0].filter, u"PDF Document (*.pdf)|*.pdf;");
  EXPECT_EQ(dialogs.requests[0].default_extension, u".pdf");
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));

  // The chosen name's extension becomes .pdf, and a name without one gets it.
  for (const char* typed : {"report.txt", "plain"}) {
    dialogs.save_answer = dir.File(typed);
    EXPECT_TRUE(ExportToPDF(link, env)) << typed;
  }
  EXPECT_TRUE(std::filesystem::exists(dir.File("report.pdf")));
  EXPECT_TRUE(std::filesystem::exists(dir.File("plain.pdf")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("report.txt")));

  // A proposed name is cut to 260 characters.
  link.options.SetDefaultFileName(u"/tmp/" + std::u16string(300, u'n'));
  // With the dialog cancelled again, the call leaves a request to look at and creates no file
  // under the long name.
  dialogs.save_answer.reset();
  ExportToPDF(link, env);
  EXPECT_EQ(dialogs.requests.back().file_name.size(), 260u);
  EXPECT_EQ(dialogs.requests.back().initial_folder, std::filesystem::path("/tmp"));

  // Declining the options ends the export before a file name is asked for, so no save request is
  // recorded.
  ScriptedDialogs refusing;
  refusing.confirm_options = false;
  EXPECT_FALSE(ExportToPDF(link, ExportEnvironment{.dialogs = &refusing}));
  EXPECT_TRUE(refusing.requests.empty());
}

TEST(PDFExportFlow, RefusedExportWritesAndOpensNothing) {
  TempDir dir;
  FakeLink link(1);
  // Opening is switched on so that the empty list below is due to the refusal and not to an option
  // that was off.
  link.options.SetOpenDocumentAfterExport(true);
  ScriptedDialogs dialogs;
  ExportEnvironment env{.dialogs = &dialogs,
                        .before_export = [](const std::filesystem::path&,
                                            const ReportExportOptions&) { return false; }};
  EXPECT_FALSE(ExportToPDF(link, dir.File("a.pdf"), false, nullptr, env));
  EXPECT_FALSE(std::filesystem::exists(dir.File("a.pdf")));
  EXPECT_TRUE(dialogs.opened.empty());
  // The hook is asked before the report is rebuilt, so a refusal costs no rendering work.
  EXPECT_EQ(link.rebuilds, 0);

  // An empty hook means there is nobody to ask, and the same call now goes through.
  env.before_export = nullptr;
  EXPECT_TRUE(ExportToPDF(link, dir.File("a.pdf"), false, nullptr, env));
  ASSERT_EQ(dialogs.opened.size(), 1u);
  EXPECT_EQ(dialogs.opened[0], dir.File("a.pdf"));
}

TEST(PDFExportFlow, PageRangesChooseAndOrderPages) {
  struct Case {
    PageRangeInfo range;
    std::vector<int32_t> widths;
  };
  // Ranges count from one and keep their order and repeats: "3, 1, 3" gives 216, 72, 216. In "2-3,
  // 9, 0, x, 3-2" the numbers outside 1 to 3 and the token that is no number are skipped, and 3-2
  // runs backwards. The huge upper bound is held to the page count, and Selection yields no pages.
  const Case cases[] = {
      {{PageRangeInfo::Kind::All, u""}, {72, 144, 216}},
      {{PageRangeInfo::Kind::Current, u""}, {144}},
      {{PageRangeInfo::Kind::Ranges, u"3, 1, 3"}, {216, 72, 216}},
      {{PageRangeInfo::Kind::Ranges, u"2-3, 9, 0, x, 3-2"}, {144, 216, 216, 144}},
      {{PageRangeInfo::Kind::Ranges, u"1-2000000000"}, {72, 144, 216}},
      {{PageRangeInfo::Kind::Selection, u""}, {}},
  };
  for (const Case& c : cases) {
    FakeLink link(3);
    link.current_page = 2;
    ReportExportProvider provider(link);
    provider.PDFFile().SetFontFactory(testing::AsciiTestFontFactory());
    provider.Options().GetPageRangeInfo() = c.range;
    provider.Build();
    EXPECT_EQ(PageWidths(provider), c.widths)
        << std::string(c.range.ranges.begin(), c.range.ranges.end());
  }
  FakeLink link(3);
  ReportExportProvider provider(link);
  // The indexes just outside 0 to 2 are ignored without an exception: no page is added and there
  // is no current page.
  provider.BuildPage(-1);
  provider.BuildPage(3);
  EXPECT_EQ(provider.PDFFile().Catalog().PageList().PageCount(), 0);
  EXPECT_EQ(provider.Page(), nullptr);
}

TEST(PDFExportFlow, WholeFilesReadBack) {
  TempDir dir;
  FakeLink link(3);
  ScriptedDialogs dialogs;
  ExportEnvironment env{.dialogs = &dialogs};
  ASSERT_TRUE(ExportToPDF(link, dir.File("all.pdf"), false, nullptr, env));
  EXPECT_EQ(RunTool({"qpdf", "--check", dir.File("all.pdf").string()}).exit_code, 0);
  const std::string info = RunTool({"pdfinfo", dir.File("all.pdf").string()}).output;
  EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
  const std::string text = RunTool({"pdftotext", dir.File("all.pdf").string(), "-"}).output;
  EXPECT_NE(text.find("Page 1"), std::string::npos) << text;
  EXPECT_NE(text.find("Page 3"), std::string::npos) << text;
  const std::string fonts = RunTool({"pdffonts", dir.File("all.pdf").string()}).output;
  // The emb, sub and uni columns of pdffonts stand side by side, so two adjacent answers of yes
  // are looked for among them.
  EXPECT_NE(fonts.find("yes yes"), std::string::npos) << fonts;

  // An export that chooses no pages still succeeds and must leave a well-formed file.
  link.options.GetPageRangeInfo().kind = PageRangeInfo::Kind::Selection;
  ASSERT_TRUE(ExportToPDF(link, dir.File("none.pdf"), false, nullptr, env));
  EXPECT_EQ(RunTool({"qpdf", "--check", dir.File("none.pdf").string()}).exit_code, 0);
  // Poppler refuses a file without pages; qpdf reads its empty page tree.
  EXPECT_EQ(RunTool({"qpdf", "--show-npages", dir.File("none.pdf").string()}).output, "0\n");
}

TEST(PDFExportFlow, FailureKeepsTheOlderFile) {
  TempDir dir;
  const auto target = dir.File("old.pdf");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // export starts.
  std::ofstream(target) << "older file";
  FakeLink link(3);
  // Index 1 lets page 0 be rendered first, so the failure comes in the middle of the export.
  link.fail_on_page = 1;
  ScriptedDialogs dialogs;
  EXPECT_THROW(ExportToPDF(link, target, false, nullptr, ExportEnvironment{.dialogs = &dialogs}),
               Exception);
  EXPECT_EQ(ReadFileBytes(target), "older file");
  // One entry means the old file alone; a partial or temporary file left behind would make it two.
  size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++files;
  EXPECT_EQ(files, 1u);
}

// The page-by-page calls a link receives, and how many pages before the one being rendered
// still hold their operators in the file (none, when each page is written before the next).
class PageByPageLink : public FakeLink {
 public:
  using FakeLink::FakeLink;
  void BeginPageByPage() override { calls.push_back("begin"); }
  // Recorded before the page is rendered, so a page that throws in RenderPage still appears in the
  // calls.
  void PreparePage(int32_t i) override { calls.push_back("page " + std::to_string(i)); }
  void EndPageByPage() override { calls.push_back("end"); }
  void RenderPage(painting::RenderCanvas& canvas, int32_t i, const painting::Rect& r) override {
    if (file != nullptr) {
      const PageList& pages = file->Catalog().PageList();
      // k + 1 leaves out the last page of the list, the one being rendered: while the third page
      // is drawn, pages 0 and 1 are examined.
      for (int32_t k = 0; k + 1 < pages.PageCount(); ++k)
        if (!pages.GetPage(static_cast<size_t>(k)).Content().Operators().empty()) ++held;
    }
    FakeLink::RenderPage(canvas, i, r);
  }

  std::vector<std::string> calls;
  // Not owned. It may stay null, which skips the count; otherwise the provider holding the file
  // must live as long as pages are rendered.
  const File* file = nullptr;
  int32_t held = 0;
};

TEST(PDFExportFlow, AllPagesAreBuiltWrittenAndDroppedOneAtATime) {
  TempDir dir;
  PageByPageLink link(3);
  ReportExportProvider provider(link);
  provider.PDFFile().SetFontFactory(testing::AsciiTestFontFactory());
  // The provider needs the link first, so the link learns of the file only here, before
  // BuildAndSave begins rendering.
  link.file = &provider.PDFFile();
  provider.BuildAndSave(dir.File("paged.pdf"));
  EXPECT_EQ(link.calls, (std::vector<std::string>{"begin", "page 0", "page 1", "page 2", "end"}));
  EXPECT_EQ(link.rebuilds, 0);
  EXPECT_EQ(link.held, 0);
  const PageList& pages = provider.PDFFile().Catalog().PageList();
  // Dropping a page empties its operators but keeps the page in the list, so the count is still
  // three.
  ASSERT_EQ(pages.PageCount(), 3);
  for (int32_t k = 0; k < 3; ++k)
    EXPECT_TRUE(pages.GetPage(static_cast<size_t>(k)).Content().Operators().empty()) << k;
  EXPECT_EQ(RunTool({"qpdf", "--check", dir.File("paged.pdf").string()}).exit_code, 0);
  const std::string text = RunTool({"pdftotext", dir.File("paged.pdf").string(), "-"}).output;
  EXPECT_NE(text.find("Page 1"), std::string::npos) << text;
  EXPECT_NE(text.find("Page 3"), std::string::npos) << text;

  // Chosen pages are built with the whole report, as before.
  PageByPageLink ranged(3);
  ReportExportProvider ranged_provider(ranged);
  ranged_provider.PDFFile().SetFontFactory(testing::AsciiTestFontFactory());
  ranged_provider.Options().GetPageRangeInfo() = {PageRangeInfo::Kind::Ranges, u"2"};
  ranged_provider.BuildAndSave(dir.File("ranged.pdf"));
  // Range "2" is index 1. The page is still prepared, but with no begin or end around it, and the
  // report is rebuilt once.
  EXPECT_EQ(ranged.calls, (std::vector<std::string>{"page 1"}));
  EXPECT_EQ(ranged.rebuilds, 1);
  EXPECT_EQ(PageWidths(ranged_provider), (std::vector<int32_t>{144}));

  // A page that fails still ends the page-by-page build, and nothing is written.
  PageByPageLink failing(3);
  failing.fail_on_page = 1;
  ReportExportProvider failing_provider(failing);
  failing_provider.PDFFile().SetFontFactory(testing::AsciiTestFontFactory());
  EXPECT_THROW(failing_provider.BuildAndSave(dir.File("failed.pdf")), Exception);
  // Page 2 is never prepared, yet "end" follows, so a link can rely on EndPageByPage to release
  // what it set up in BeginPageByPage.
  EXPECT_EQ(failing.calls, (std::vector<std::string>{"begin", "page 0", "page 1", "end"}));
  EXPECT_FALSE(std::filesystem::exists(dir.File("failed.pdf")));
}

// Written page by page, the file says what the whole report's file says: only the objects'
// order and numbers differ. Encrypted, it still opens with its password.
TEST(PDFExportFlow, PageByPageWritesWhatTheWholeReportWrites) {
  TempDir dir;
  for (bool compress : {false, true}) {
    const std::string tag = compress ? "compressed" : "raw";
    FakeLink link(3);
    link.options.SetCompressStreams(compress);
    ReportExportProvider whole(link);
    whole.PDFFile().SetFontFactory(PDFFontFactory());
    // Both providers get the same options, which leaves the way of building as the one difference
    // between the two files.
    whole.SetOptions(link.options);
    whole.Build();
    whole.SaveToFile(dir.File("whole-" + tag + ".pdf"));
    ReportExportProvider paged(link);
    paged.PDFFile().SetFontFactory(PDFFontFactory());
    paged.SetOptions(link.options);
    paged.BuildAndSave(dir.File("paged-" + tag + ".pdf"));
    // Equal bytes would mean that both files were built the same way, and the comparison below
    // would then prove nothing.
    EXPECT_NE(ReadFileBytes(dir.File("whole-" + tag + ".pdf")),
              ReadFileBytes(dir.File("paged-" + tag + ".pdf")));
    const std::string normal = testing::QpdfNormalForm(dir.File("whole-" + tag + ".pdf"), dir);
    // Two empty normal forms would compare as equal, so a failed conversion has to be caught here.
    EXPECT_FALSE(normal.empty()) << tag;
    EXPECT_EQ(testing::FirstDifference(
                  normal, testing::QpdfNormalForm(dir.File("paged-" + tag + ".pdf"), dir)),
              "")
        << tag;
  }

  FakeLink link(2);
  link.options.SecurityOptions().SetEnabled(true);
  link.options.SecurityOptions().SetUserPassword(SecretText(u"open"));
  ReportExportProvider paged(link);
  paged.PDFFile().SetFontFactory(PDFFontFactory());
  paged.SetOptions(link.options);
  paged.BuildAndSave(dir.File("locked.pdf"));
  const auto locked = dir.File("locked.pdf").string();
  EXPECT_EQ(RunTool({"qpdf", "--password=open", "--check", locked}).exit_code, 0);
  // The check without the password must fail; otherwise the success above would not show that the
  // file is encrypted.
  EXPECT_NE(RunTool({"qpdf", "--check", locked}).exit_code, 0);
  const std::string text = RunTool({"pdftotext", "-upw", "open", locked, "-"}).output;
  EXPECT_NE(text.find("Page 2"), std::string::npos) << text;
}

}  // namespace
}  // namespace qw::pdf
