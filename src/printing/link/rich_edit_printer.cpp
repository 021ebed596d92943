#include "printing/link/rich_edit_printer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/exception.h"
#include "base/finally.h"

#include "layout/boxes/box_measurer.h"
#include "layout/boxes/document_layout.h"
#include "layout/formatter/page_controllers.h"
#include "model/copy/document_model_copy_command.h"
#include "model/core/custom_document_model.h"
#include "model/core/display_options.h"
#include "model/core/layout_unit_converters.h"
#include "model/core/text_colors.h"
#include "model/core/utils_types.h"
#include "model/document/arriving_pictures.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/editing/copy_fields_operation.h"
#include "model/formatting/document_settings.h"
#include "model/story/paragraph_box_collection.h"
#include "model/story/story_tables_base.h"
#include "printing/link/document_printer.h"
#include "printing/link/printing_document_exporter.h"

namespace qw {

std::unique_ptr<DocumentModel> RichEditPrinterBase::CreateExportDocumentModel() {
  // The model's own export copy takes the main text, sections and settings; tables, fields,
  // bookmarks and notes come with the copy command.
  std::unique_ptr<DocumentModel> copy = document_model_.CreateNew();
  copy->SetLayoutUnit(DocumentLayoutUnit::Document);
  copy->SetModelForExport(true);
  InitializeExportDocumentModel(*copy);
  // The options the layout and the fields read, as the document has them.
  const DocumentOptions& source_options = document_model_.Options();
  copy->Options().LayoutOptions().PrintLayoutView().SetAllowTablesToExtendIntoMargins(
      source_options.LayoutOptions().PrintLayoutView().AllowTablesToExtendIntoMargins());
  copy->BookmarkOptions().SetAllowNameResolution(
      document_model_.BookmarkOptions().AllowNameResolution());
  copy->Options().FieldOptions().Assign(source_options.FieldOptions());
  copy->Options().PrintingOptions().SetUpdateDocVariablesBeforePrint(
      source_options.PrintingOptions().UpdateDocVariablesBeforePrint());
  {
    DocumentModelUpdateScope update(*copy);
    PieceTable& story = *document_model_.MainPieceTable();
    DocumentModelCopyOptions options(0, story.DocumentEndLogPosition() + 1);
    // The document's own defaults: a new model's are not the loaded file's (a plain-text file's
    // paragraphs have no spacing, a new model's have).
    options.SetDefaultPropertiesCopyOptions(DefaultPropertiesCopyOptions::Always);
    options.SetCopyDocumentVariables(true);
    DocumentModelCopyCommand command(story, *copy, options);
    // The new model's own last paragraph takes the source's last one.
    command.SetFixLastParagraph(true);
    command.SetSuppressFieldsUpdate(true);
    command.Execute();
  }
  // Default tab width, even and odd headers and the other document-wide settings.
  copy->DocumentSettings().CopyFrom(document_model_.DocumentSettings().Info());
  copy->Options().PrintingOptions().SetEnablePageBackgroundOnPrint(
      source_options.PrintingOptions().EnablePageBackgroundOnPrint());
  return copy;
}

RichEditPrinterBase::RichEditPrinterBase(DocumentModel& model) : document_model_(model) {}

RichEditPrinterBase::~RichEditPrinterBase() = default;

void RichEditPrinterBase::Finalize(RichEditControlReportLink&) {
  measurer_.reset();
  export_document_model_.reset();
}

std::unique_ptr<DocumentLayout> RichEditPrinterBase::CalculatePrintDocumentLayout() {
  BeginRendering();
  struct EndGuard {
    RichEditPrinterBase& printer;
    ~EndGuard() { printer.EndRendering(); }
  } end{*this};
  return FormatWhole(PreparePrintModel());
}

DocumentModel& RichEditPrinterBase::PreparePrintModel() {
  DocumentModel* target = &document_model_;
  if (copies_document_) {
    export_document_model_ = CreateExportDocumentModel();
    target = export_document_model_.get();
  } else if (document_model_.LayoutUnit() != DocumentLayoutUnit::Document) {
    document_model_.SetLayoutUnit(DocumentLayoutUnit::Document);
  }
  DocumentModel& model = *target;
  const DocumentLayoutUnitConverter& converter = model.LayoutUnitConverter();
  document_dpi_ = static_cast<int32_t>(std::lround(converter.Dpi()));
  font_scale_factor_ = converter.FontSizeScaleForPrinting();
  return model;
}

std::unique_ptr<DocumentLayout> RichEditPrinterBase::FormatWhole(DocumentModel& model) {
  std::unique_ptr<DocumentPrinter> printer = CreateDocumentPrinter(model);
  printer->Format();
  measurer_ = printer->ReleaseMeasurer();
  return printer->ReleaseDocumentLayout();
}

RichEditPrinter::RichEditPrinter(DocumentModel& model) : RichEditPrinterBase(model) {}

RichEditPrinter::~RichEditPrinter() {
  // The layout measures with the measurer the base owns: it goes first, after the exporter that
  // walks it.
  page_exporter_.reset();
  paged_layout_.reset();
  paged_printer_.reset();
  paged_section_page_counts_.clear();
  document_layout_.reset();
}

int32_t RichEditPrinter::PageCount() const {
  if (paged_layout_) return paged_page_count_;
  return document_layout_ ? document_layout_->Pages().Count() : 1;
}

namespace {

// Every paragraph of the main story drops its cached boxes, as a story not laid out yet.
void ClearMainStoryBoxCaches(DocumentModel& model) {
  PieceTable& story = *model.MainPieceTable();
  for (int32_t i = 0; i < story.Paragraphs().Count(); ++i) {
    if (IParagraphBoxCollection* cache = story.Paragraphs()[i]->BoxCollection()) cache->Clear();
  }
}

// Every table of every story drops the grid and cell measures layout kept in it, as a table not
// laid out yet: a pass that starts from another pass's measures does not lay the tables out as
// the first did.
void ClearTableLayoutCaches(DocumentModel& model) {
  for (CustomPieceTable* story : model.GetPieceTables(true)) {
    PieceTable* piece_table = AsPieceTable(story);
    if (StoryTablesBase* tables = piece_table ? piece_table->StoryTables() : nullptr)
      tables->ResetCachedTableLayoutInfo(0, INT32_MAX);
  }
}

// The heights layout fitted text boxes to, which it writes back into the model: the second pass
// starts from the heights the first found, as a single pass would.
class FittedSizes {
 public:
  explicit FittedSizes(DocumentModel& model) {
    for (CustomPieceTable* story : model.GetPieceTables(false)) {
      for (int32_t i = 0; i < story->Runs().Count(); ++i) {
        if (auto* run = RunAs<FloatingObjectAnchorRun>(story->Runs()[i]))
          sizes_.push_back({run, run->FloatingObjectProperties().ActualSize()});
      }
    }
  }
  void Restore() const {
    for (const auto& [run, size] : sizes_) {
      FloatingObjectProperties& properties = run->FloatingObjectProperties();
      if (properties.ActualSize() == size) continue;
      const bool old = properties.DisableHistory();
      properties.SetDisableHistory(true);
      run->SetActualSize(size);
      properties.SetDisableHistory(old);
    }
  }

 private:
  std::vector<std::pair<FloatingObjectAnchorRun*, Size>> sizes_;
};

}  // namespace

void RichEditPrinter::InitializePageByPage(RichEditControlReportLink& link) {
  RichEditPrinterBase::Initialize(link);
  BeginRendering();
  Finally end([this] { EndRendering(); });
  DocumentModel& model = PreparePrintModel();
  laid_out_once_ = false;
  // Both passes start from the model as it is now: the page count its fields read, and no
  // cached boxes (the first pass drops only some) or table measures.
  const int32_t pages_before = model.ExtendedDocumentProperties().pages;
  const FittedSizes sizes_before(model);
  ClearTableLayoutCaches(model);
  const auto start_afresh = [&] {
    model.ExtendedDocumentProperties().pages = pages_before;
    sizes_before.Restore();
    ClearMainStoryBoxCaches(model);
    ClearTableLayoutCaches(model);
  };
  int32_t page_count = 0;
  bool went_back = false;
  {
    std::unique_ptr<DocumentPrinter> counting = CreateDocumentPrinter(model);
    counting->PrepareFormat();
    auto pass = std::make_unique<PagedPrintLayout>(*counting);
    // A document its own page count (the editor's layout keeps it) already says is longer is
    // not held on the way.
    const int32_t known_pages =
        std::max(pages_before, GetDocumentModel().ExtendedDocumentProperties().pages);
    const bool held =
        pass->FormatToEnd(known_pages > pages_laid_out_once_ ? 0 : pages_laid_out_once_);
    went_back = pass->WentBack();
    page_count = pass->PageCount();
    paged_section_page_counts_ = DocumentPageController::CountSectionPages(*counting->Pages());
    if (held) {
      // A short document: the first pass is the layout the second would make again.
      paged_printer_ = std::move(counting);
      paged_layout_ = std::move(pass);
      paged_page_count_ = page_count;
      laid_out_once_ = true;
      return;
    }
  }
  start_afresh();
  if (went_back) {
    document_layout_ = FormatWhole(model);
    return;
  }
  paged_printer_ = CreateDocumentPrinter(model);
  paged_printer_->PrepareFormat();
  paged_layout_ = std::make_unique<PagedPrintLayout>(*paged_printer_);
  paged_page_count_ = page_count;
}

void RichEditPrinter::Initialize(RichEditControlReportLink& link) {
  RichEditPrinterBase::Initialize(link);
  document_layout_ = CalculatePrintDocumentLayout();
}

std::unique_ptr<PrintingDocumentExporter> RichEditPrinter::CreateLayoutExporter(
    DocumentLayout& layout, BoxMeasurer* measurer) {
  auto* model = AsDocumentModel(layout.DocumentModel());
  std::unique_ptr<PrintingDocumentExporter> exporter = CreateDocumentExporter(*model);
  exporter->SetMeasurer(measurer);
  if (RasterizerFactory()) exporter->SetRotatedObjectRasterizer(RasterizerFactory()(measurer));
  return exporter;
}

void RichEditPrinter::CreateArea(RichEditControlReportLink& link) {
  if (!document_layout_) return;
  CreateLayoutExporter(*document_layout_, Measurer())->Export(*document_layout_, link);
}

int32_t RichEditPrinter::PageAreaCount() const {
  if (paged_layout_) return paged_page_count_;
  return document_layout_ ? document_layout_->Pages().Count() : 0;
}

void RichEditPrinter::CreatePageArea(RichEditControlReportLink& link, int32_t page_index) {
  if (paged_layout_) {
    if (page_index < 0 || page_index >= paged_page_count_) return;
    DocumentLayout& layout = *paged_printer_->GetDocumentLayout();
    // The second pass is the first again: a page it lacks, or a page it went back to after it
    // was printed, is a fault of the layout, and the export fails rather than print it wrong.
    if (!paged_layout_->FormatThrough(page_index) || paged_layout_->WentBack() ||
        (paged_layout_->Finished() && paged_layout_->PageCount() != paged_page_count_))
      throw Exception(u"The document's pages could not be laid out for export");
    const auto index = static_cast<size_t>(page_index);
    paged_layout_->FinishPage(
        page_index, paged_page_count_,
        index < paged_section_page_counts_.size() ? paged_section_page_counts_[index] : 0);
    if (!page_exporter_) page_exporter_ = CreateLayoutExporter(layout, paged_printer_->Measurer());
    page_exporter_->ExportPageAt(layout, link, page_index);
    paged_layout_->ReleasePage(page_index);
    return;
  }
  if (!document_layout_) return;
  if (!page_exporter_) page_exporter_ = CreateLayoutExporter(*document_layout_, Measurer());
  page_exporter_->ExportPageAt(*document_layout_, link, page_index);
}

void RichEditPrinter::Finalize(RichEditControlReportLink& link) {
  page_exporter_.reset();
  paged_layout_.reset();
  paged_printer_.reset();
  document_layout_.reset();
  RichEditPrinterBase::Finalize(link);
}

std::unique_ptr<DocumentPrinter> RichEditPrinter::CreateDocumentPrinter(DocumentModel& model) {
  return std::make_unique<BrickDocumentPrinter>(model);
}

std::unique_ptr<PrintingDocumentExporter> RichEditPrinter::CreateDocumentExporter(
    DocumentModel& model) {
  return std::make_unique<PrintingDocumentExporter>(model, &model.DocumentSettings(),
                                                    DefaultTextColors());
}

void DocumentModelPrintingControl::EnsureImagesLoadComplete() { PlaceArrivingPictures(model_); }

bool DocumentModelPrintingControl::EnablePageBackgroundOnPrint() const {
  return model_.Options().PrintingOptions().EnablePageBackgroundOnPrint();
}

}  // namespace qw
