// printdoc FILE... | FOLDER | --synthetic PAGES [--pdf OUT] [--whole] [--print-to-pdf OUT]
//          [--printer QUEUE] [--copy] [--two-passes] [--dump]
//
// Builds the printed report of a document, writes it as PDF through the export flow (--pdf),
// through QPrinter to a file (--print-to-pdf) or to a print queue (--printer), and prints
// pages=, layout_ms=, bricks=, export_ms=, ms_per_page=, bytes=, peak_rss_kb= (and print_ms=
// for QPrinter) on standard error.
//
// --pdf alone exports as the program does: page by page, each page laid out into bricks,
// rendered, written and dropped before the next (layout_ms and bricks are then not measured
// apart: export_ms includes the layout). --whole, or any of --dump, --print-to-pdf and
// --printer, builds the whole report first and exports it after. start_rss_kb= is the memory
// before the report is built, export_peak_rss_kb= the peak from there to the end of the export.
//
// Several files, or a folder (its files, in name order, not its subfolders), are printed one
// after another in this one process, so that a folder's time is not mostly start-up: --pdf OUT
// then names a folder that gets FILE_NAME.pdf for each. Each file's figures follow a file= line;
// the closing lines give files=, failed=, total_ms= and cpu_ms= (user and system time of the
// whole process, start-up included). --print-to-pdf and --printer take one file.
//
// --synthetic PAGES makes a report of PAGES A4 pages of numbered lines of running text, so that
// export speed and memory can be watched from 100 to 500 pages; its text is written beside the
// PDF as OUT.txt for comparing with pdftotext. A document FILE (RTF, DOCX, DOC, plain text) is
// laid out by the document printer: the loaded model itself, or with --copy its export copy as
// the editing control prints it; --dump lists the bricks. Page by page a short document is laid
// out once; --two-passes lays every document out twice, as a long one is. For corpus files the
// reference's pdf_seconds (reference/lo-times.tsv) is printed too.
#include <sys/resource.h>

#include <QApplication>
#include <QPrinter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/exception.h"
#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/core/plain_text_format.h"
#include "formats/startup/document_engine_startup.h"
#include "model/document/document_model.h"
#include "model/fields/field_calculator_service.h"
#include "peak_rss.h"
#include "platform/qt/printing/print_job.h"
#include "printing/link/rich_edit_printer.h"
#include "printing/link/rich_edit_report_link.h"
#include "printing/pdf/document.h"
#include "printing/pdf/pdf_true_type_font.h"
#include "printing/qt/rotated_object_image.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

using qw::bench::PeakRssKb;

// A line "Key:   N kB" of /proc/self/status; -1 when missing.
long StatusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
  }
  return -1;
}

// Starts the peak (VmHWM) again from the memory in use now, so that the peak of a later step
// can be read; false where the kernel does not offer it.
bool ResetPeakRss() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.close();
  return static_cast<bool>(clear);
}

constexpr std::u16string_view kWords[] = {
    u"report",  u"page",    u"layout", u"column", u"paragraph", u"glyph",   u"margin",
    u"section", u"printer", u"export", u"table",  u"border",    u"caption", u"footnote"};

// Lines of words, 48 to an A4 page at 300 units per inch.
class SyntheticPrinter : public qw::IRichEditPrinter {
 public:
  SyntheticPrinter(int32_t pages, std::u16string* text, int64_t* bricks)
      : bricks_(bricks), pages_(pages), text_(text) {}
  void Initialize(qw::RichEditControlReportLink&) override { initialized_ = true; }
  void CreateArea(qw::RichEditControlReportLink& link) override {
    for (int32_t p = 0; p < pages_; ++p) CreatePageArea(link, p);
  }
  int32_t PageCount() const override { return initialized_ ? pages_ : 1; }
  int32_t DocumentDPI() const override { return 300; }
  void Finalize(qw::RichEditControlReportLink&) override {}
  bool CanCreatePageAreas() const override { return true; }
  int32_t PageAreaCount() const override { return pages_; }
  void CreatePageArea(qw::RichEditControlReportLink& link, int32_t p) override {
    qw::painting::CanvasFont font;
    font.family = u"Liberation Serif";
    font.em_height = 50;  // 12 points at 300 units per inch
    qw::OfficeBrick& page = link.AddPage({{0, 0, 2480, 3508}, {300, 300, 2180, 3208}});
    uint32_t word = static_cast<uint32_t>(p) * 48 * 8;
    for (int32_t line = 0; line < 48; ++line) {
      std::u16string s = u"Line " + qw::Utf8ToUtf16(std::to_string(p * 48 + line + 1));
      for (int i = 0; i < 8; ++i) {
        s += u' ';
        s += kWords[word++ % std::size(kWords)];
      }
      auto& brick = page.Add<qw::OfficeTextBrick>();
      brick.SetBoundsRect({300, 300 + line * 60, 2180, 360 + line * 60});
      brick.SetFont(font);
      brick.SetText(s, std::vector<uint16_t>(s.size(), 1), std::vector<int32_t>(s.size(), 20));
      *text_ += s + u"\n";
      ++*bricks_;
    }
    *text_ += u"\f";
  }

 private:
  int64_t* bricks_;
  int32_t pages_;
  std::u16string* text_;
  bool initialized_ = false;
};

class SyntheticControl : public qw::IPrintingControl {
 public:
  SyntheticControl(int32_t pages, std::u16string* text) : pages_(pages), text_(text) {}
  std::unique_ptr<qw::IRichEditPrinter> CreatePrinter() override {
    return std::make_unique<SyntheticPrinter>(pages_, text_, &bricks);
  }
  bool IsPageBasedView() const override { return true; }
  int64_t bricks = 0;

 private:
  int32_t pages_;
  std::u16string* text_;
};

// The link's pages for QPrinter.
class LinkPages : public qw::qt::IPrintablePages {
 public:
  explicit LinkPages(qw::RichEditControlReportLink& link) : link_(link) {}
  int32_t PageCount() const override { return link_.PageCount(); }
  PageSetup GetPageSetup(int32_t i) const override {
    const auto& info = link_.Pages()[static_cast<size_t>(i)];
    return {info.width * 25.4 / info.dpi, info.height * 25.4 / info.dpi, info.landscape};
  }
  qw::painting::Size PageSize(int32_t i) const override { return link_.PageSize(i); }
  void RenderPage(qw::painting::RenderCanvas& canvas, int32_t i) override {
    link_.RenderPage(canvas, i, {});
  }

 private:
  qw::RichEditControlReportLink& link_;
};

int64_t CountBricks(const qw::OfficeBrick& cell) {
  int64_t n = 0;
  for (const auto& item : cell.Items()) {
    ++n;
    if (const auto* inner = dynamic_cast<const qw::OfficeBrick*>(item.get()))
      n += CountBricks(*inner);
  }
  return n;
}

// Every brick of a cell, indented by depth: kind, bounds and, for text, the font and the text.
void DumpBricks(const qw::OfficeBrick& cell, int depth) {
  for (const auto& item : cell.Items()) {
    const qw::ReportItem& brick = *item;
    const auto& b = brick.BoundsRect();
    std::fprintf(stderr, "%*s%s %d,%d,%d,%d", depth * 2, "", typeid(brick).name(), b.left, b.top,
                 b.right, b.bottom);
    if (const auto* text = dynamic_cast<const qw::OfficeTextBrick*>(item.get())) {
      int64_t width = 0;
      for (int32_t w : text->GlyphWidths()) width += w;
      std::fprintf(stderr, " em=%.2f glyphs_width=%lld %s \"%s\"", text->Font().em_height,
                   static_cast<long long>(width), qw::Utf16ToUtf8(text->Font().family).c_str(),
                   qw::Utf16ToUtf8(text->Text()).c_str());
    }
    std::fprintf(stderr, "\n");
    if (const auto* inner = dynamic_cast<const qw::OfficeBrick*>(item.get()))
      DumpBricks(*inner, depth + 1);
  }
}

// The reference's seconds for the file from reference/lo-times.tsv beside the file's folder.
std::string ReferenceSeconds(const std::filesystem::path& file) {
  const std::filesystem::path table =
      file.parent_path().parent_path() / "reference" / "lo-times.tsv";
  std::ifstream in(table);
  std::string line;
  const std::string name = file.filename().string();
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string key;
    std::string seconds;
    if (std::getline(fields, key, '\t') && std::getline(fields, seconds, '\t') &&
        (key == name || key == file.parent_path().filename().string() + "/" + name))
      return seconds;
  }
  return {};
}

int Usage() {
  std::fprintf(stderr,
               "usage: printdoc FILE... | FOLDER | --synthetic PAGES [--pdf OUT] [--whole] "
               "[--print-to-pdf OUT] [--printer QUEUE] [--copy] [--two-passes] [--dump]\n");
  return 2;
}

struct Options {
  int32_t synthetic = 0;
  bool copy = false;
  bool two_passes = false;
  bool dump = false;
  bool whole = false;
  std::string print_out, printer_name;
};

// User and system time of the process so far.
double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The documents to print: each FILE, and the files of each FOLDER in name order.
std::vector<std::string> Documents(const std::vector<std::string>& paths) {
  std::vector<std::string> files;
  for (const std::string& path : paths) {
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) {
      files.push_back(path);
      continue;
    }
    std::vector<std::string> inside;
    for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
      if (entry.is_regular_file(error)) inside.push_back(entry.path().string());
    }
    std::sort(inside.begin(), inside.end());
    files.insert(files.end(), inside.begin(), inside.end());
  }
  return files;
}

int PrintDocument(const Options& options, const std::string& file, const std::string& pdf_out);

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string pdf_out;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--synthetic" && i + 1 < argc) {
      options.synthetic = std::atoi(argv[++i]);
    } else if (a == "--pdf" && i + 1 < argc) {
      pdf_out = argv[++i];
    } else if (a == "--print-to-pdf" && i + 1 < argc) {
      options.print_out = argv[++i];
    } else if (a == "--printer" && i + 1 < argc) {
      options.printer_name = argv[++i];
    } else if (a == "--dump") {
      options.dump = true;
    } else if (a == "--whole") {
      options.whole = true;
    } else if (a == "--copy") {
      options.copy = true;
    } else if (a == "--two-passes") {
      options.two_passes = true;
    } else if (!a.empty() && a[0] != '-') {
      paths.push_back(a);
    } else {
      return Usage();
    }
  }
  if (options.synthetic > 0 && !paths.empty()) return Usage();
  if (options.synthetic <= 0 && paths.empty()) return Usage();
  // A folder, or more than one file: one PDF each in the folder --pdf names.
  const bool several =
      paths.size() > 1 || std::filesystem::is_directory(paths.empty() ? "" : paths[0]);
  if (several && (!options.print_out.empty() || !options.printer_name.empty())) return Usage();
  // Qt first: the fonts and the printer need the application object.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int qt_argc = 1;
  QApplication app(qt_argc, argv);
  if (!several) return PrintDocument(options, paths.empty() ? std::string() : paths[0], pdf_out);
  if (!pdf_out.empty()) {
    std::error_code error;
    std::filesystem::create_directories(pdf_out, error);
    if (!std::filesystem::is_directory(pdf_out)) {
      std::fprintf(stderr, "error=cannot make the folder %s\n", pdf_out.c_str());
      return 1;
    }
  }
  const std::vector<std::string> files = Documents(paths);
  const auto start = Clock::now();
  int failed = 0;
  for (const std::string& file : files) {
    std::fprintf(stderr, "file=%s\n", file.c_str());
    const std::string out =
        pdf_out.empty()
            ? std::string()
            : (std::filesystem::path(pdf_out) / std::filesystem::path(file).filename()).string() +
                  ".pdf";
    try {
      if (PrintDocument(options, file, out) != 0) ++failed;
    } catch (const std::exception& e) {
      // One file's failure does not end the others'.
      std::fprintf(stderr, "error=%s\n", e.what());
      ++failed;
    }
  }
  std::fprintf(stderr, "files=%zu\nfailed=%d\ntotal_ms=%.1f\ncpu_ms=%.1f\n", files.size(), failed,
               Ms(start), CpuMs());
  return failed == 0 ? 0 : 1;
}

namespace {

int PrintDocument(const Options& options, const std::string& file, const std::string& pdf_out) {
  const int32_t synthetic = options.synthetic;
  const bool copy = options.copy;
  const bool dump = options.dump;
  const bool whole = options.whole;
  const std::string& print_out = options.print_out;
  const std::string& printer_name = options.printer_name;
  std::u16string text;
  std::unique_ptr<qw::DocumentModel> model;
  std::unique_ptr<qw::IPrintingControl> control;
  SyntheticControl* synthetic_control = nullptr;
  if (synthetic > 0) {
    auto own = std::make_unique<SyntheticControl>(synthetic, &text);
    synthetic_control = own.get();
    control = std::move(own);
  } else {
    qw::InitializeDocumentEngine();
    try {
      model = qw::DocumentModel::Create();
      qw::AddDocumentFormatServices(*model);
      // As the program opens a file: the fields updated after loading need the field layer.
      qw::AddFieldServices(*model);
      qw::LoadDocument(*model, std::filesystem::path(file), qw::RichEditDocumentFormat::Undefined);
    } catch (const qw::Exception& e) {
      std::fprintf(stderr, "error=%s\n", qw::Utf16ToUtf8(e.Message()).c_str());
      return 1;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "error=%s\n", e.what());
      return 1;
    }
    auto printing = std::make_unique<qw::DocumentModelPrintingControl>(
        *model, copy,
        [](qw::BoxMeasurer* measurer) { return qw::qt::CreateRotatedObjectRasterizer(measurer); });
    if (options.two_passes) printing->SetPagesLaidOutOnce(0);
    control = std::move(printing);
  }
  qw::RichEditControlReportLink link(*control);
  std::fprintf(stderr, "start_rss_kb=%ld\n", StatusKb("VmRSS"));
  const bool peak_reset = ResetPeakRss();
  const bool page_by_page =
      !pdf_out.empty() && !whole && !dump && print_out.empty() && printer_name.empty();
  if (page_by_page) {
    // As the program exports: the provider builds, renders, writes and drops each page in turn.
    const auto start = Clock::now();
    qw::pdf::ReportExportProvider provider(link);
    provider.PDFFile().SetFontFactory(qw::pdf::PDFFontFactory());
    // The link's options, as the program's export takes them (streams compressed).
    provider.SetOptions(link.PDFExportOptions());
    try {
      provider.BuildAndSave(pdf_out);
    } catch (const qw::Exception& e) {
      std::fprintf(stderr, "error=%s\n", qw::Utf16ToUtf8(e.Message()).c_str());
      return 1;
    }
    const double ms = Ms(start);
    const int32_t pages = provider.PDFFile().Catalog().PageList().PageCount();
    std::fprintf(stderr, "pages=%d\nexport_ms=%.1f\nms_per_page=%.3f\nbytes=%llu\n", pages, ms,
                 ms / std::max(1, pages),
                 static_cast<unsigned long long>(std::filesystem::file_size(pdf_out)));
    if (synthetic > 0) std::ofstream(pdf_out + ".txt") << qw::Utf16ToUtf8(text);
  } else {
    const auto layout_start = Clock::now();
    try {
      link.RebuildReport();
    } catch (const qw::Exception& e) {
      std::fprintf(stderr, "error=%s\n", qw::Utf16ToUtf8(e.Message()).c_str());
      return 1;
    }
    const int64_t bricks =
        synthetic_control ? synthetic_control->bricks : CountBricks(link.RootCell());
    if (dump) DumpBricks(link.RootCell(), 0);
    std::fprintf(stderr, "pages=%d\nlayout_ms=%.1f\nbricks=%lld\n", link.PageCount(),
                 Ms(layout_start), static_cast<long long>(bricks));
  }
  if (!pdf_out.empty() && !page_by_page) {
    const auto start = Clock::now();
    // The report is built already: export renders its pages.
    qw::pdf::ReportExportProvider provider(link);
    provider.PDFFile().SetFontFactory(qw::pdf::PDFFontFactory());
    provider.SetOptions(link.PDFExportOptions());
    provider.Options().AssignTo(provider.PDFFile());
    for (int32_t i = 0; i < link.PageCount(); ++i) provider.BuildPage(i);
    try {
      provider.SaveToFile(pdf_out);
    } catch (const qw::Exception& e) {
      std::fprintf(stderr, "error=%s\n", qw::Utf16ToUtf8(e.Message()).c_str());
      return 1;
    }
    const double ms = Ms(start);
    std::fprintf(stderr, "export_ms=%.1f\nms_per_page=%.3f\nbytes=%llu\n", ms,
                 ms / std::max(1, link.PageCount()),
                 static_cast<unsigned long long>(std::filesystem::file_size(pdf_out)));
    if (synthetic > 0) std::ofstream(pdf_out + ".txt") << qw::Utf16ToUtf8(text);
  }
  if (peak_reset) std::fprintf(stderr, "export_peak_rss_kb=%ld\n", StatusKb("VmHWM"));
  if (!print_out.empty()) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(print_out));
    LinkPages pages(link);
    const auto start = Clock::now();
    if (!qw::qt::PrintPages(printer, pages)) {
      std::fprintf(stderr, "error=the printer did not start\n");
      return 1;
    }
    std::fprintf(stderr, "print_ms=%.1f\nprint_bytes=%llu\n", Ms(start),
                 static_cast<unsigned long long>(std::filesystem::file_size(print_out)));
  }
  if (!printer_name.empty()) {
    // A print queue of the system (CUPS_SERVER may name a private server).
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(QString::fromStdString(printer_name));
    if (!printer.isValid()) {
      std::fprintf(stderr, "error=no printer %s\n", printer_name.c_str());
      return 1;
    }
    printer.setDocName(QString::fromStdString(
        file.empty() ? std::string("synthetic") : std::filesystem::path(file).stem().string()));
    LinkPages pages(link);
    const auto start = Clock::now();
    if (!qw::qt::PrintPages(printer, pages)) {
      std::fprintf(stderr, "error=the printer did not start\n");
      return 1;
    }
    std::fprintf(stderr, "queue_ms=%.1f\n", Ms(start));
  }
  std::fprintf(stderr, "peak_rss_kb=%ld\n", PeakRssKb());
  if (!file.empty()) {
    const std::string seconds = ReferenceSeconds(file);
    if (!seconds.empty()) std::fprintf(stderr, "pdf_seconds=%s\n", seconds.c_str());
  }
  return 0;
}

}  // namespace
