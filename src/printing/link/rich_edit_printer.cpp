#include "printing/link/rich_edit_printer.h"

#include <cmath>

#include "layout/boxes/box_measurer.h"
#include "layout/boxes/document_layout.h"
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
#include "model/editing/copy_fields_operation.h"
#include "model/formatting/document_settings.h"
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
  std::unique_ptr<DocumentPrinter> printer = CreateDocumentPrinter(model);
  printer->Format();
  measurer_ = printer->ReleaseMeasurer();
  return printer->ReleaseDocumentLayout();
}

RichEditPrinter::~RichEditPrinter() {
  // The layout measures with the measurer the base owns: it goes first, after the exporter that
  // walks it.
  page_exporter_.reset();
  document_layout_.reset();
}

int32_t RichEditPrinter::PageCount() const {
  return document_layout_ ? document_layout_->Pages().Count() : 1;
}

void RichEditPrinter::Initialize(RichEditControlReportLink& link) {
  RichEditPrinterBase::Initialize(link);
  document_layout_ = CalculatePrintDocumentLayout();
}

std::unique_ptr<PrintingDocumentExporter> RichEditPrinter::CreateLayoutExporter() {
  auto* model = AsDocumentModel(document_layout_->DocumentModel());
  std::unique_ptr<PrintingDocumentExporter> exporter = CreateDocumentExporter(*model);
  exporter->SetMeasurer(Measurer());
  if (RasterizerFactory()) exporter->SetRotatedObjectRasterizer(RasterizerFactory()(Measurer()));
  return exporter;
}

void RichEditPrinter::CreateArea(RichEditControlReportLink& link) {
  if (!document_layout_) return;
  CreateLayoutExporter()->Export(*document_layout_, link);
}

int32_t RichEditPrinter::PageAreaCount() const {
  return document_layout_ ? document_layout_->Pages().Count() : 0;
}

void RichEditPrinter::CreatePageArea(RichEditControlReportLink& link, int32_t page_index) {
  if (!document_layout_) return;
  if (!page_exporter_) page_exporter_ = CreateLayoutExporter();
  page_exporter_->ExportPageAt(*document_layout_, link, page_index);
}

void RichEditPrinter::Finalize(RichEditControlReportLink& link) {
  page_exporter_.reset();
  document_layout_.reset();
  RichEditPrinterBase::Finalize(link);
}

std::unique_ptr<DocumentPrinter> RichEditPrinter::CreateDocumentPrinter(DocumentModel& model) {
  return std::make_unique<BrickDocumentPrinter>(model);
}

std::unique_ptr<PrintingDocumentExporter> RichEditPrinter::CreateDocumentExporter(
    DocumentModel& model) {
  return std::make_unique<PrintingDocumentExporter>(model, DefaultTextColors());
}

void DocumentModelPrintingControl::EnsureImagesLoadComplete() { PlaceArrivingPictures(model_); }

}  // namespace qw
