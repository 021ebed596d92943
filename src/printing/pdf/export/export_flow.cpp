/*
 * Turns a report into a PDF file, from the user's choices to the saved result. The ExportToPDF
 * functions gather options and a target path, then hand over to a ReportExportProvider, which owns
 * the PDF file object and draws pages into it through BuildPage. BuildAndSave either streams the
 * pages out one by one or, for a partial export or a file that cannot be streamed, builds the
 * whole document before saving. Options and the font setup must be in place before BuildAndSave is
 * called.
 */
#include "printing/pdf/export/export_flow.h"

#include <algorithm>

#include "base/finally.h"
#include "base/rounding.h"
#include "base/stream.h"
#include "printing/pdf/document.h"
#include "printing/pdf/export/report_render_canvas.h"
#include "printing/pdf/pdf_true_type_font.h"

namespace qw::pdf {

namespace {

constexpr int32_t kPointsPerInch = 72;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// A page number of the range text; nothing past the largest page a report can have.
[[nodiscard]] std::optional<int32_t> ReadNumber(std::u16string_view s, size_t& at) {
  while (at < s.size() && s[at] == u' ') ++at;
  if (at >= s.size() || !IsDigit(s[at])) return std::nullopt;
  int64_t value = 0;
  while (at < s.size() && IsDigit(s[at])) {
    // Sticks at INT32_MAX instead of overflowing; the 64-bit product of that limit and 10 still
    // fits, so any number of digits can be read.
    value = std::min<int64_t>(value * 10 + (s[at] - u'0'), INT32_MAX);
    ++at;
  }
  while (at < s.size() && s[at] == u' ') ++at;
  return static_cast<int32_t>(value);
}

}  // namespace

// The text counts pages from 1 and the result from 0. Order and duplicates are kept: with at least
// three pages, "3-1,2" gives 2, 1, 0, 1.
std::vector<int32_t> ParsePageRanges(std::u16string_view ranges, int32_t page_count) {
  std::vector<int32_t> pages;
  size_t at = 0;
  while (at < ranges.size()) {
    const std::optional<int32_t> first = ReadNumber(ranges, at);
    if (!first) {
      // Skip what is not a number up to the next separator.
      while (at < ranges.size() && ranges[at] != u',' && ranges[at] != u';') ++at;
      // Steps over the separator, without which the loop would stop advancing. At the end of the
      // text this leaves `at` one past the size, which ends the loop too.
      ++at;
      continue;
    }
    int32_t last = *first;
    if (at < ranges.size() && ranges[at] == u'-') {
      ++at;
      // An open range such as "5-" means just page 5.
      last = ReadNumber(ranges, at).value_or(*first);
    }
    // Only pages the report has are listed, so a huge range costs no more than the report.
    const int32_t step = last >= *first ? 1 : -1;
    // The limits lie one page outside the report on both sides, so a range wholly beyond it lists
    // nothing. With 10 pages, "12-15" becomes 11 to 11, which the check below drops; a limit of 10
    // would have listed the last page.
    const int32_t from = std::clamp(*first, 0, page_count + 1);
    const int32_t to = std::clamp(last, 0, page_count + 1);
    for (int32_t p = from;; p += step) {
      if (p >= 1 && p <= page_count) pages.push_back(p - 1);
      if (p == to) break;
    }
    while (at < ranges.size() && ranges[at] != u',' && ranges[at] != u';') ++at;
    ++at;
  }
  return pages;
}

ReportExportProvider::ReportExportProvider(IReportLink& link)
    : link_(link),
      options_(std::make_unique<ReportExportOptions>()),
      pdf_file_(std::make_unique<pdf::File>()) {}

ReportExportProvider::~ReportExportProvider() = default;

// Sets both pointers together so that page_content_ always belongs to page_; null clears both.
void ReportExportProvider::SetPage(pdf::Page* page) {
  page_ = page;
  page_content_ = page != nullptr ? &page->Content() : nullptr;
}

void ReportExportProvider::Build() {
  options_->AssignTo(*pdf_file_);
  pdf_file_->DocumentInfo().producer = std::u16string(kPDFProducerName);
  pdf_file_->DocumentInfo().created = link_.CreationDate();
  // The report is rebuilt before the page count is read for any of the ranges below.
  link_.RebuildReport();
  const PageRangeInfo& range = options_->GetPageRangeInfo();
  switch (range.kind) {
    case PageRangeInfo::Kind::All:
      for (int32_t i = 0; i < link_.PageCount(); ++i) BuildPage(i);
      break;
    case PageRangeInfo::Kind::Current:
      // CurrentPage counts from 1. A value of 0 becomes -1, which BuildPage ignores.
      BuildPage(link_.CurrentPage() - 1);
      break;
    case PageRangeInfo::Kind::Ranges:
      for (int32_t i : ParsePageRanges(range.ranges, link_.PageCount())) BuildPage(i);
      break;
    case PageRangeInfo::Kind::Selection:
      break;
  }
}

void ReportExportProvider::BuildPage(int32_t page_index) {
  if (page_index < 0 || page_index >= link_.PageCount()) return;
  link_.PreparePage(page_index);
  const painting::Size size = link_.PageSize(page_index);
  // Keeps the divisor below at 1 or more. At 100 units per inch, a page of 850 by 1100 becomes 612
  // by 792 points.
  const int32_t units = std::max(1, link_.UnitsPerInch());
  const int32_t width = MulDiv(size.cx, kPointsPerInch, units);
  const int32_t height = MulDiv(size.cy, kPointsPerInch, units);
  pdf::Page& page = pdf_file_->AddPage();
  SetPage(&page);
  page.SetPageWidth(width);
  page.SetPageHeight(height);
  // The canvas lives for this one page and is destroyed before BuildPage returns, so before the
  // page-by-page loop writes the page out.
  ReportRenderCanvas canvas(*pdf_file_, page.Content());
  const painting::Rect bounds{0, 0, width, height};
  canvas.SetCanvasExts(size, 1, 1, bounds);
  link_.RenderPage(canvas, page_index, bounds);
}

void ReportExportProvider::SaveToFile(const std::filesystem::path& path) {
  pdf_file_->SaveToFile(path);
}

void ReportExportProvider::BuildAndSave(const std::filesystem::path& path) {
  // The options are assigned before the file is asked whether it can save page by page, so it
  // answers with them applied.
  options_->AssignTo(*pdf_file_);
  if (options_->GetPageRangeInfo().kind != PageRangeInfo::Kind::All ||
      !pdf_file_->CanSavePageByPage()) {
    Build();
    SaveToFile(path);
    return;
  }
  pdf_file_->DocumentInfo().producer = std::u16string(kPDFProducerName);
  pdf_file_->DocumentInfo().created = link_.CreationDate();
  SaveFileAtomically(path, [this](Stream& stream) {
    link_.BeginPageByPage();
    // Ends the link's page-by-page mode even when drawing or writing throws. It is set up after
    // BeginPageByPage, so a throw from that call does not trigger it.
    Finally end([this] { link_.EndPageByPage(); });
    pdf_file_->BeginPageByPage(stream);
    // The page count is read again on every pass, so a count that changes while pages are drawn is
    // followed.
    for (int32_t i = 0; i < link_.PageCount(); ++i) {
      BuildPage(i);
      pdf_file_->WritePendingPages();
    }
    pdf_file_->FinishPageByPage();
  });
}

bool ExportToPDF(IReportLink& link, const ExportEnvironment& environment) {
  if (environment.dialogs == nullptr) return false;
  ReportExportOptions& options = link.PDFExportOptions();
  if (!environment.dialogs->ShowOptionsDialog(std::u16string(kPDFExportOptionsCaption), options)) {
    return false;
  }
  const std::filesystem::path default_name(options.DefaultFileName());
  IExportDialogs::SaveRequest request;
  request.filter = std::u16string(kPDFFileFilter);
  request.default_extension = u".pdf";
  request.initial_folder = default_name.parent_path();
  std::u16string name = default_name.filename().u16string();
  // The limit counts UTF-16 units and may cut off the extension; ".pdf" is put on the chosen path
  // further down.
  if (name.size() > kMaxProposedFileNameLength) name.resize(kMaxProposedFileNameLength);
  request.file_name = name;
  std::optional<std::filesystem::path> chosen = environment.dialogs->ShowSaveDialog(request);
  if (!chosen) return false;
  chosen->replace_extension(".pdf");
  // The options were already shown above, so false keeps the dialog from appearing a second time.
  return ExportToPDF(link, *chosen, false, &options, environment);
}

// Returns false when the link cannot export, the dialog is declined or before_export refuses, each
// before anything is written. Failures while building or saving are not caught here.
bool ExportToPDF(IReportLink& link, const std::filesystem::path& file_name, bool can_show_dialog,
                 const ReportExportOptions* settings, const ExportEnvironment& environment) {
  ReportExportProvider provider(link);
  if (!link.CanExportToPDF()) return false;
  provider.SetOptions(settings != nullptr ? *settings : link.PDFExportOptions());
  if (can_show_dialog && (environment.dialogs == nullptr ||
                          !environment.dialogs->ShowOptionsDialog(
                              std::u16string(kPDFExportOptionsCaption), provider.Options()))) {
    return false;
  }
  if (environment.before_export && !environment.before_export(file_name, provider.Options())) {
    return false;
  }
  // A configure_file hook replaces the default setup completely: the standard font factory is then
  // not set here.
  if (environment.configure_file) {
    environment.configure_file(provider.PDFFile());
  } else {
    provider.PDFFile().SetFontFactory(PDFFontFactory());
  }
  // Nothing reaches the target before the whole file is written.
  provider.BuildAndSave(file_name);
  if (provider.Options().OpenDocumentAfterExport() && environment.dialogs != nullptr) {
    environment.dialogs->OpenDocument(file_name);
  }
  return true;
}

}  // namespace qw::pdf
