#include "plain_controllers.h"

#include "layout/fonts/font_cache.h"
#include "layout/formatter/paragraph_character_formatter.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/simple_paragraph.h"

namespace qw {

std::unique_ptr<PageBoundsCalculator> PlainPageController::CreatePageBoundsCalculator() {
  return std::make_unique<PageBoundsCalculator>(GetDocumentModel().ToDocumentLayoutUnitConverter());
}

Rect PlainColumnController::CalculateColumnBoundsCore(int32_t column_index) {
  const RectList& bounds = ColumnsBounds();
  if (bounds.empty()) return PageAreas().CurrentAreaBounds();
  if (column_index < 0 || column_index >= static_cast<int32_t>(bounds.size())) return bounds[0];
  return bounds[static_cast<size_t>(column_index)];
}

std::unique_ptr<DocumentPageController> PlainDocumentFormattingController::CreatePageController() {
  auto controller = std::make_unique<PlainPageController>(GetDocumentLayout());
  controller->Initialize();
  return controller;
}

Ref<qw::ColumnController> PlainDocumentFormattingController::CreateColumnController() {
  return MakeRef<PlainColumnController>(PageAreaController());
}

std::unique_ptr<RowsController> PlainDocumentFormattingController::CreateRowController() {
  return RowsController::Create(GetPieceTable(), ColumnController());
}

PlainLayout::PlainLayout(DocumentModel& model, const ControllerFactory& factory)
    : model_(model), own_measurer_(&model), measurer_(&own_measurer_) {
  Initialize(factory);
}

PlainLayout::PlainLayout(DocumentModel& model, std::unique_ptr<BoxMeasurer> measurer)
    : model_(model),
      own_measurer_(&model),
      given_measurer_(std::move(measurer)),
      measurer_(given_measurer_.get()) {
  Initialize({});
}

void PlainLayout::Initialize(const ControllerFactory& factory) {
  DocumentModel& model = model_;
  RegisterParagraphBoxCollections();
  if (!model.FontCache()) model.SetFontCache(&CurrentFontCache(*model.MainPieceTable()));
  layout_ =
      std::make_unique<DocumentLayout>(&model, std::make_shared<FixedMeasurerProvider>(*measurer_));
  if (factory) {
    controller_ = factory(*layout_, *model.MainPieceTable());
  } else {
    controller_ = DocumentFormattingController::Create<PlainDocumentFormattingController>(
        *layout_, *model.MainPieceTable());
  }
  formatter_ = std::make_unique<DocumentFormatter>(*controller_);
  final_formatter_ = std::make_unique<ParagraphFinalFormatter>(*layout_);
}

PlainLayout::~PlainLayout() {
  final_formatter_.reset();
  formatter_.reset();
  controller_.reset();
}

int64_t PlainLayout::FormatToEnd(int64_t max_calls) {
  int64_t calls = 0;
  while (calls < max_calls) {
    ++calls;
    if (formatter_->FormatNextRow().formatting_process == FormattingProcess::Finish) {
      finished_ = true;
      break;
    }
  }
  return calls;
}

int64_t PlainLayout::FormatUntilPageComplete(int32_t page_index, int64_t max_calls) {
  int64_t calls = 0;
  while (calls < max_calls) {
    if (page_index < Pages().Count() && Pages().GetItem(page_index)->PrimaryFormattingComplete())
      break;
    ++calls;
    if (formatter_->FormatNextRow().formatting_process == FormattingProcess::Finish) {
      finished_ = true;
      break;
    }
  }
  return calls;
}

DocumentModelPosition PlainLayout::ResetFrom(DocumentModelPosition from) {
  const DocumentModelPosition secondary = controller_->ResetFrom(from, false);
  formatter_->SetParagraphIndex(from.ParagraphIndex() - 1);
  formatter_->ChangeState(DocumentFormatterStateType::BeginParagraphFormatting);
  finished_ = false;
  return secondary;
}

DocumentModelPosition PlainLayout::ResetFrom(DocumentModelPosition from,
                                             const DocumentModelPosition& change_end) {
  const DocumentModelPosition secondary = controller_->ResetFrom(from, change_end, false);
  formatter_->SetParagraphIndex(from.ParagraphIndex() - 1);
  formatter_->ChangeState(DocumentFormatterStateType::BeginParagraphFormatting);
  finished_ = false;
  return secondary;
}

DocumentModelPosition PlainLayout::ResetFromChange(const DocumentModelPosition& change_start,
                                                   const DocumentModelPosition& change_end) {
  if (const auto restart =
          controller_->ResetFromTheRowBeforeChange(change_start, change_end, false)) {
    formatter_->BeginAtTheStartOfRow(restart->from);
    finished_ = false;
    return restart->secondary;
  }
  // A paragraph in a table lays out again from the start of its outermost table.
  return ResetFrom(EnsureTopLevelParagraph(DocumentModelPosition::FromParagraphStart(
                       change_start.PieceTable(), change_start.ParagraphIndex())),
                   change_end);
}

void PlainLayout::InvalidateParagraph(int32_t paragraph_index) {
  const auto& paragraphs = model_.MainPieceTable()->Paragraphs();
  if (paragraph_index < 0 || paragraph_index >= paragraphs.Count()) return;
  if (IParagraphBoxCollection* boxes = paragraphs[paragraph_index]->BoxCollection())
    boxes->InvalidateBoxesAfterEdit();
}

void PlainLayout::DropParagraphBoxes(int32_t paragraph_index) {
  const auto& paragraphs = model_.MainPieceTable()->Paragraphs();
  if (paragraph_index < 0 || paragraph_index >= paragraphs.Count()) return;
  if (IParagraphBoxCollection* boxes = paragraphs[paragraph_index]->BoxCollection())
    boxes->InvalidateBoxes();
}

void PlainLayout::FormatFinal() {
  for (int32_t i = 0; i < Pages().Count(); ++i)
    if (Pages().GetItem(i)->PrimaryFormattingComplete() &&
        !Pages().GetItem(i)->SecondaryFormattingComplete())
      FormatFinal(i);
}

void PlainLayout::FormatFinal(int32_t page_index) {
  if (page_index < 0 || page_index >= Pages().Count()) return;
  Page& page = *Pages().GetItem(page_index);
  final_formatter_->FormatPage(page);
  page.SetSecondaryFormattingComplete(page.PrimaryFormattingComplete());
}

int32_t PlainLayout::RowCount() const {
  int32_t count = 0;
  for (int32_t p = 0; p < layout_->Pages().Count(); ++p) {
    Page& page = *layout_->Pages().GetItem(p);
    for (int32_t a = 0; a < page.Areas().Count(); ++a) {
      PageArea& area = *page.Areas().GetItem(a);
      for (int32_t c = 0; c < area.Columns().Count(); ++c)
        count += area.Columns().GetItem(c)->Rows().Count();
    }
  }
  return count;
}

}  // namespace qw
