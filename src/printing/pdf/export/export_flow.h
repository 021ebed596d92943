// Exporting a report to a PDF file: the provider renders each chosen page onto a fresh render
// canvas into a new page of the PDF file, and the flow around it asks for options and a file
// name, lets the owner refuse, and writes the file only when everything succeeded.
//
// The file is written to a temporary file beside the target and renamed over it at the end, so a
// refused or failed export leaves an older file of that name as it was.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/painting/render_canvas.h"
#include "printing/pdf/export_options.h"
#include "printing/pdf/pdf_text.h"

namespace qw::pdf {

class File;
class Page;
class PageContent;

// What the export needs of a report: its pages, their sizes and a way to paint one.
class IReportLink {
 public:
  virtual ~IReportLink() = default;
  virtual bool CanExportToPDF() const { return true; }
  // Lays the report out again; page counts and sizes hold from then on.
  virtual void RebuildReport() = 0;
  virtual int32_t PageCount() const = 0;
  // Counted from 1.
  virtual int32_t CurrentPage() const = 0;
  // Report units per inch (the page sizes' unit).
  virtual int32_t UnitsPerInch() const = 0;
  virtual painting::Size PageSize(int32_t page_index) const = 0;
  // Paints the page onto the canvas, which draws into `page_bounds` (points).
  virtual void RenderPage(painting::RenderCanvas& canvas, int32_t page_index,
                          const painting::Rect& page_bounds) = 0;
  // Page by page: the report is laid out, but a page's contents are built only when
  // PreparePage asks for it, and dropped when the next page is asked for, so that an export holds
  // one page at a time; PageCount holds from BeginPageByPage on. A link that cannot build its
  // pages one by one builds them all here. EndPageByPage drops the last page and the layout.
  virtual void BeginPageByPage() { RebuildReport(); }
  virtual void PreparePage(int32_t /*page_index*/) {}
  virtual void EndPageByPage() {}
  virtual DateTime CreationDate() const { return {}; }
  // The options the interactive export starts from and keeps.
  virtual ReportExportOptions& PDFExportOptions() = 0;
};

// The questions the export asks the user, and the desktop's "open" of the written file.
class IExportDialogs {
 public:
  struct SaveRequest {
    std::u16string filter;  // "PDF Document (*.pdf)|*.pdf;"
    std::u16string default_extension;
    std::filesystem::path initial_folder;
    std::u16string file_name;
    bool overwrite_prompt = true;
  };
  virtual ~IExportDialogs() = default;
  // Edits the options in place only when the user confirms; "PDF Export Options".
  virtual bool ShowOptionsDialog(const std::u16string& caption, ReportExportOptions& options) = 0;
  [[nodiscard]] virtual std::optional<std::filesystem::path> ShowSaveDialog(
      const SaveRequest& request) = 0;
  virtual void OpenDocument(const std::filesystem::path& path) = 0;
};

inline constexpr std::u16string_view kPDFExportOptionsCaption = u"PDF Export Options";
inline constexpr std::u16string_view kPDFFileFilter = u"PDF Document (*.pdf)|*.pdf;";
inline constexpr std::u16string_view kPDFProducerName = u"Quobrant Writer";
inline constexpr size_t kMaxProposedFileNameLength = 260;

class ReportExportProvider {
 public:
  explicit ReportExportProvider(IReportLink& link);
  ~ReportExportProvider();

  ReportExportOptions& Options() { return *options_; }
  void SetOptions(const ReportExportOptions& options) { options_->Assign(options); }
  pdf::Page* Page() const { return page_; }
  void SetPage(pdf::Page* page);
  pdf::PageContent* PageContent() const { return page_content_; }
  pdf::File& PDFFile() const { return *pdf_file_; }

  // Rebuilds the report and renders the pages the options choose.
  void Build();
  // Renders one page into a new PDF page; nothing for an index outside the report.
  void BuildPage(int32_t page_index);
  void SaveToFile(const std::filesystem::path& path);
  // Build and SaveToFile in one: when all pages are chosen and the file is not signed, each page
  // is built, rendered, written and dropped before the next, so that memory stays flat however
  // long the report; else the report is built whole and then written. `path` is replaced only
  // when the whole file was written.
  void BuildAndSave(const std::filesystem::path& path);

 private:
  IReportLink& link_;
  std::unique_ptr<ReportExportOptions> options_;
  pdf::Page* page_ = nullptr;
  pdf::PageContent* page_content_ = nullptr;
  std::unique_ptr<pdf::File> pdf_file_;
};

// The page indexes (from 0) of a page range text such as "3, 1, 3" or "2-4", in its order; pages
// past `page_count` are left out, and so is anything that is no page number.
std::vector<int32_t> ParsePageRanges(std::u16string_view ranges, int32_t page_count);

// Called before anything is built; returning false refuses the export.
using BeforeExportToPDF =
    std::function<bool(const std::filesystem::path& file_name, const ReportExportOptions&)>;

struct ExportEnvironment {
  IExportDialogs* dialogs = nullptr;
  BeforeExportToPDF before_export;
  // The font classes of new files (the installed fonts when empty).
  std::function<void(pdf::File&)> configure_file;
};

// Asks for the options and a file name, then exports; true when a file was written.
bool ExportToPDF(IReportLink& link, const ExportEnvironment& environment);
// Exports to `file_name` with `settings` (the link's options when null), showing the options
// dialog first when asked. Failures while building or writing throw after nothing was written.
bool ExportToPDF(IReportLink& link, const std::filesystem::path& file_name, bool can_show_dialog,
                 const ReportExportOptions* settings, const ExportEnvironment& environment);

}  // namespace qw::pdf
