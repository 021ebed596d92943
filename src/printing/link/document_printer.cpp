/*
 * Lays out a document for printing. The printer builds a measurer, a layout and a formatting
 * controller, in that order because each works on the one before. A primary pass then places the
 * rows, and a final pass goes over the result. Format runs both in one go; PrepareFormat stops
 * after the set-up so that PagedPrintLayout can advance row by row, finish pages singly and
 * release them early. The controller classes decide where content lands: on real pages with
 * columns, or on one page whose columns stack downwards, as text boxes need.
 */
#include "printing/link/document_printer.h"

#include <algorithm>
#include <climits>
#include <mutex>

#include "base/exception.h"
#include "base/finally.h"
#include "layout/boxes/row.h"
#include "layout/final_pass/paragraph_final_formatter.h"
#include "layout/floating/text_box_content_formatter.h"
#include "layout/fonts/font_cache.h"
#include "layout/formatter/document_formatter.h"
#include "layout/formatter/paragraph_box_formatter.h"
#include "layout/formatter/rows_controller.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/story/field.h"
#include "model/story/simple_paragraph.h"
#include "view/core/print_layout.h"

namespace qw {

namespace {

// The smallest rectangle that covers both. An empty one still counts by its position: (0,0,0,0)
// with (10,10,20,20) gives (0,0,20,20).
Rect Union(const Rect& a, const Rect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

Rect FromLocationAndSize(Point location, qw::Size size) {
  return {location.x, location.y, location.x + size.cx, location.y + size.cy};
}

}  // namespace

// --- controllers of the measuring surface ---

std::shared_ptr<Graphics> PlatformDocumentPrinterController::BeginFormat(DocumentModel&) {
  graphics_ = std::make_shared<Graphics>();
  return graphics_;
}

// --- the printer ---

DocumentPrinter::~DocumentPrinter() { Destroy(); }

// A derived destructor calls this while its own part still exists, and the base destructor calls
// it again; the flag turns the second call into nothing. The measuring surface is ended last,
// after the controller that worked with it is gone.
void DocumentPrinter::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  FinalizePrinter();
  controller_.reset();
  if (prepared_surface_) prepared_surface_->EndFormat();
}

// Null until the printer has been prepared, and again once it is destroyed.
PageCollection* DocumentPrinter::Pages() const {
  return controller_ ? &controller_->PageController().Pages() : nullptr;
}

PieceTable& DocumentPrinter::GetPieceTable() const { return *document_model_.MainPieceTable(); }

std::unique_ptr<DocumentLayout> DocumentPrinter::CreateDocumentLayout(BoxMeasurer& measurer) {
  return std::make_unique<DocumentLayout>(&document_model_,
                                          std::make_shared<ExplicitBoxMeasurerProvider>(measurer));
}

void DocumentPrinter::Format() {
  RegisterTextBoxContentPrinter();
  std::unique_ptr<DocumentPrinterController> controller = CreatePrinterController();
  std::shared_ptr<Graphics> graphics;
  if (controller) graphics = controller->BeginFormat(document_model_);
  // Ends the surface on every way out, also when formatting throws. It is declared after the
  // controller, so it runs while the controller still exists.
  Finally end_format([&controller] {
    if (controller) controller->EndFormat();
  });
  // INT32_MAX stands for no height limit; the primary pass then skips its height test.
  FormatCore(graphics, INT32_MAX);
}

// Unlike Format, this leaves the surface open on return, because the pages are measured
// afterwards. The next PrepareFormat or Destroy ends it.
void DocumentPrinter::PrepareFormat() {
  RegisterTextBoxContentPrinter();
  if (prepared_surface_) prepared_surface_->EndFormat();
  prepared_surface_ = CreatePrinterController();
  std::shared_ptr<Graphics> graphics;
  if (prepared_surface_) graphics = prepared_surface_->BeginFormat(document_model_);
  PrepareCore(std::move(graphics));
}

int32_t DocumentPrinter::FormatCore(std::shared_ptr<Graphics> graphics, int32_t max_height) {
  PrepareCore(std::move(graphics));
  const int32_t reached = PerformPrimaryFormatting(max_height);
  PerformFinalFormatting();
  // The height test comes after a row is placed, so the last row may reach past the limit. With a
  // limit of 500 and a row ending at 512 the answer is 500.
  return std::min(reached, max_height);
}

void DocumentPrinter::PrepareCore(std::shared_ptr<Graphics> graphics) {
  // A later format starts afresh: the controller goes before the layout it works on.
  controller_.reset();
  document_layout_.reset();
  // Replaced only now that the old layout, which was built on the old measurer, is gone.
  owned_measurer_ = CreateMeasurer(std::move(graphics));
  // When the subclass creates no measurer, one is borrowed from outside and stays in its owner's
  // hands.
  measurer_ = owned_measurer_ ? owned_measurer_.get() : ExternalMeasurer();
  if (!measurer_) throw Exception(u"The document printer has no measurer");
  // Fonts measure in the layout unit: a model whose unit changed needs that unit's cache.
  document_model_.UseFontCache(CurrentFontCache(*document_model_.MainPieceTable()));
  RegisterParagraphBoxCollections();
  document_layout_ = CreateDocumentLayout(*measurer_);
  controller_ = CreateDocumentFormattingController(*document_layout_);
  BeforeFormat();
}

namespace {

// The bottom of the row being formatted, or its top when it has no boxes yet.
int32_t CurrentRowBottom(DocumentFormattingController& controller) {
  Row* row = controller.GetRowsController().CurrentRow();
  if (!row) return 0;
  return row->Boxes().Count() > 0 ? row->Bounds().bottom : row->Bounds().top;
}

}  // namespace

int32_t DocumentPrinter::PerformPrimaryFormatting(int32_t max_height) {
  DocumentFormattingController& controller = *controller_;
  RowsController& rows = controller.GetRowsController();
  // An index of -1 means that no frame is being laid out. Any other value is the paragraph the
  // frame starts at.
  if (frame_paragraph_index_ != -1)
    rows.GetFloatingObjectsController().SetFrameParagraphIndex(frame_paragraph_index_);
  DocumentFormatter formatter(controller);
  if (rows.GetFloatingObjectsController().FrameParagraphIndex() != -1) {
    // A frame at paragraph 5 puts the formatter at 4, in the state that begins a paragraph, so the
    // pass starts at the frame and not at the top of the story.
    formatter.SetParagraphIndex(rows.GetFloatingObjectsController().FrameParagraphIndex() - 1);
    formatter.ChangeState(DocumentFormatterStateType::BeginParagraphFormatting);
  }
  // A text box's page fields show the page it stands on (a header's box, the page the header
  // is laid out for).
  formatter.ParagraphFormatter().SetPageNumberSource(GetPageNumberSource());
  // Each call lays out at most one row; a story that never finishes is a fault of the layout,
  // and the bound keeps a hostile document from hanging printing.
  const int64_t max_calls = int64_t{64} << 20;
  // The loop ends when the story is finished, when the current row reaches the height limit, or
  // after 67,108,864 calls.
  for (int64_t calls = 0; calls < max_calls; ++calls) {
    if (formatter.FormatNextRow().formatting_process == FormattingProcess::Finish) break;
    if (max_height != INT32_MAX && CurrentRowBottom(controller) >= max_height) break;
  }
  // A frame's paragraphs end the pass: the index tells the caller where the frame ended.
  if (rows.GetFloatingObjectsController().FrameParagraphIndex() != -1) {
    // The end index is kept between the frame's first paragraph and the story's last. With a start
    // of 3 and a last index of 7, a formatter at 9 gives 7. The inner max keeps the upper bound
    // from falling below the lower one, which std::clamp requires.
    const int32_t last = GetPieceTable().Paragraphs().Count() - 1;
    frame_paragraph_index_ = std::clamp(
        formatter.ParagraphIndex(), rows.GetFloatingObjectsController().FrameParagraphIndex(),
        std::max(rows.GetFloatingObjectsController().FrameParagraphIndex(), last));
  }
  // Pages the pass leaves open are complete now.
  for (int32_t i = 0; i < controller.PageController().Pages().Count(); ++i)
    controller.PageController().Pages().GetItem(i)->SetPrimaryFormattingComplete(true);
  return CurrentRowBottom(controller);
}

// Comes after the primary pass, since it works on the rows and pages that pass has placed.
void DocumentPrinter::PerformFinalFormatting() {
  ParagraphFinalFormatter formatter(*document_layout_);
  formatter.SetPieceTable(GetPieceTable());
  formatter.SetShadeEditableRanges(false);  // a screen aid, not printed
  ApplyFinalFormatter(formatter);
}

// Works through whole pages, so the controller must exist. SimpleDocumentPrinter goes through its
// columns instead.
void DocumentPrinter::ApplyFinalFormatter(ParagraphFinalFormatter& formatter) {
  PageCollection& pages = *Pages();
  formatter.FormatPages(pages);
  for (int32_t i = 0; i < pages.Count(); ++i)
    pages.GetItem(i)->SetSecondaryFormattingComplete(true);
}

// --- page by page ---

namespace {

// Pages begun after a page, outside a table, before layout no longer goes back to it.
constexpr int32_t kPagesToSettle = 2;
// As PerformPrimaryFormatting: each call lays out at most one row.
constexpr int64_t kMaxFormatCalls = int64_t{64} << 20;

}  // namespace

// Needs a printer on which PrepareFormat has run. The record of pages laid out again is cleared,
// so that it covers only what happens from here on.
PagedPrintLayout::PagedPrintLayout(DocumentPrinter& printer) : printer_(printer) {
  DocumentFormattingController* controller = printer_.Controller();
  if (!controller) throw Exception(u"The document printer was not prepared");
  controller->PageController().ResetLowestPageLaidOutAgain();
  formatter_ = std::make_unique<DocumentFormatter>(*controller);
}

PagedPrintLayout::~PagedPrintLayout() = default;

int32_t PagedPrintLayout::PageCount() const { return printer_.Pages()->Count(); }

// True once layout has touched a page that was already released. With page 4 the highest released,
// a new layout of page 3 counts and one of page 5 does not. The flag keeps an earlier yes, because
// ReleasePage clears the record this is compared with.
bool PagedPrintLayout::WentBack() const {
  return went_back_ ||
         printer_.Controller()->PageController().LowestPageLaidOutAgain() <= highest_released_;
}

void PagedPrintLayout::Step() {
  DocumentFormattingController& controller = *printer_.Controller();
  // Running out of calls is treated like the end of the story, so the loops that wait for
  // finished_ come to an end.
  if (formatter_->FormatNextRow().formatting_process == FormattingProcess::Finish ||
      ++calls_ >= kMaxFormatCalls) {
    finished_ = true;
    // Pages the pass leaves open are complete now.
    PageCollection& pages = *printer_.Pages();
    for (int32_t i = 0; i < pages.Count(); ++i)
      pages.GetItem(i)->SetPrimaryFormattingComplete(true);
    // Nothing can move any more, so the last pages settle too, including the two that were held
    // back.
    settled_ = pages.Count();
    return;
  }
  DocumentPageController& pages = controller.PageController();
  // Within a table the settled count stands still, however many pages the table has begun.
  if (pages.TableStarted()) return;
  // With six pages begun, three are settled: 0, 1 and 2. With one page the sum is -2, and the max
  // keeps the count from falling.
  settled_ = std::max(settled_, pages.Pages().Count() - 1 - kPagesToSettle);
}

// Steps until the page has settled or the document ends. settled_ is a count, so page 2 needs a
// value of 3. False means that the index is negative or the document has no such page.
bool PagedPrintLayout::FormatThrough(int32_t page_index) {
  while (!finished_ && settled_ <= page_index) Step();
  return page_index >= 0 && page_index < settled_;
}

void PagedPrintLayout::FormatToEndReleasing() { FormatToEnd(0); }

// Keeps every page while no more than pages_held have settled, then releases all settled ones and
// goes on releasing. With 10 held, a document of 10 pages returns true with its pages intact, and
// one of 11 releases them all and returns false. False also comes back when layout returned to a
// released page; WentBack tells the two apart.
bool PagedPrintLayout::FormatToEnd(int32_t pages_held) {
  int32_t released = 0;
  bool holding = true;
  while (!finished_) {
    Step();
    // Nothing released yet, layout may still go back to any page.
    if (holding && settled_ <= pages_held) continue;
    holding = false;
    // Pages go in order and once each, since the counter carries over from step to step.
    for (; released < settled_; ++released) ReleasePage(released);
    // Stops at once, because the page that layout returned to has already been given up.
    if (WentBack()) return false;
  }
  return holding;
}

// The final pass for a single page, with the totals given by the caller. They are set before the
// formatter runs, because the fields that show them are worked out there. A section count of 0
// leaves the page's own value alone.
void PagedPrintLayout::FinishPage(int32_t page_index, int32_t page_count,
                                  int32_t section_page_count) {
  Page& page = *printer_.Pages()->GetItem(page_index);
  page.SetNumPages(page_count);
  if (section_page_count > 0) page.SetNumSectionPages(section_page_count);
  // The fields that count pages show the whole document's, as after a pass over all of it;
  // layout going on reads the count so far.
  DocumentModel& model = printer_.GetDocumentModel();
  const int32_t pages_so_far = model.ExtendedDocumentProperties().pages;
  // Runs also when the formatter throws, so layout never goes on with the final total in place of
  // its running count.
  Finally restore([&] { model.ExtendedDocumentProperties().pages = pages_so_far; });
  model.ExtendedDocumentProperties().pages = page_count;
  ParagraphFinalFormatter formatter(*printer_.GetDocumentLayout());
  formatter.SetPieceTable(printer_.GetPieceTable());
  formatter.SetShadeEditableRanges(false);  // a screen aid, not printed
  formatter.FormatPage(page);
  page.SetSecondaryFormattingComplete(true);
}

void PagedPrintLayout::ReleasePage(int32_t page_index) {
  // A page that has not settled is left alone, since layout may still return to it.
  if (page_index < 0 || page_index >= settled_) return;
  // Only what layout does to a page after it was released counts: the page watched from now on
  // may have been laid out again before.
  DocumentPageController& pages = printer_.Controller()->PageController();
  // The answer so far is saved before the record is cleared, and the new page is counted as
  // released only after that. If page 5 was laid out again while 4 was the highest released,
  // releasing 5 does not turn that into a going back.
  went_back_ = WentBack();
  pages.ResetLowestPageLaidOutAgain();
  DocumentPageController::ReleaseFinishedPageRows(*printer_.Pages()->GetItem(page_index));
  highest_released_ = std::max(highest_released_, page_index);
}

// --- the print layout's controllers ---

RunVisibility PrintVisibleTextFilter::IsRunVisibleCore(int32_t run_index) const {
  const RunVisibility base = VisibleTextFilter::IsRunVisibleCore(run_index);
  const SimplePieceTable* story = PieceTable();
  // With the run already hidden, or no fields in the story, the search through the fields cannot
  // change the answer.
  if (base == RunVisibility::Hidden || !story || story->Fields().Count() == 0) return base;
  // A field shows either its code or its result, and the run must be on the shown side of each
  // field around it. A run in the result of an inner field is therefore still hidden when that
  // field sits in the code of an outer one that shows its result.
  for (const Field* field = story->FindFieldByRunIndex(run_index); field != nullptr;
       field = field->Parent()) {
    const bool hidden = field->IsCodeView() ? field->Result().Contains(run_index)
                                            : field->Code().Contains(run_index);
    if (hidden) return RunVisibility::Hidden;
  }
  return base;
}

PrintLayoutDocumentFormattingController::PrintLayoutDocumentFormattingController(
    DocumentLayout& layout, PieceTable& piece_table)
    : DocumentFormattingController(layout, piece_table, nullptr, nullptr) {
  SetVisibleTextFilter(std::make_unique<PrintVisibleTextFilter>(piece_table));
}

DocumentPrinterFormattingController::DocumentPrinterFormattingController(DocumentLayout& layout,
                                                                         PieceTable& piece_table)
    : DocumentFormattingController(layout, piece_table, nullptr, nullptr) {
  SetVisibleTextFilter(std::make_unique<PrintVisibleTextFilter>(piece_table));
}

namespace {

// The print layout's pages, each with its header and footer.
class PrintLayoutPageController final : public PrintLayoutViewPageController {
 public:
  using PrintLayoutViewPageController::PrintLayoutViewPageController;
  // On paper the notes the last page cannot hold go on to pages of their own.
  bool AddsPagesForNotesLeft() const override { return true; }
};

class PrintLayoutColumnController final : public ColumnController {
 public:
  using ColumnController::ColumnController;
  Rect CalculateColumnBoundsCore(int32_t column_index) override {
    const RectList& bounds = ColumnsBounds();
    if (bounds.empty()) return PageAreas().CurrentAreaBounds();
    // An index outside the list falls back to the first column: with two columns, both -1 and 2
    // give bounds[0]. With no columns at all, the whole page area serves.
    if (column_index < 0 || column_index >= static_cast<int32_t>(bounds.size())) return bounds[0];
    return bounds[static_cast<size_t>(column_index)];
  }
};

}  // namespace

std::unique_ptr<DocumentPageController>
PrintLayoutDocumentFormattingController::CreatePageController() {
  auto controller = std::make_unique<PrintLayoutPageController>(GetDocumentLayout());
  // Set before Initialize, so that the source is in place for whatever Initialize does.
  controller->SetTextFilterSource(this);
  controller->Initialize();
  return controller;
}

Ref<qw::ColumnController> PrintLayoutDocumentFormattingController::CreateColumnController() {
  // Built on the page area controller, which must exist by now; the row controller in turn is
  // built on this one.
  return MakeRef<PrintLayoutColumnController>(PageAreaController());
}

std::unique_ptr<RowsController> PrintLayoutDocumentFormattingController::CreateRowController() {
  return RowsController::Create(GetPieceTable(), ColumnController());
}

// --- the brick printer ---

BrickDocumentPrinter::BrickDocumentPrinter(DocumentModel& model, ControllerFactory factory)
    : DocumentPrinter(model), factory_(std::move(factory)) {}

// Called here because the base destructor runs after this class's members, the factory among them,
// are gone.
BrickDocumentPrinter::~BrickDocumentPrinter() { Destroy(); }

std::unique_ptr<DocumentFormattingController>
BrickDocumentPrinter::CreateDocumentFormattingController(DocumentLayout& layout) {
  // A factory given by the caller takes the place of the print layout controller.
  if (factory_) return factory_(layout, GetPieceTable());
  return DocumentFormattingController::Create<PrintLayoutDocumentFormattingController>(
      layout, GetPieceTable());
}

std::unique_ptr<DocumentPrinterController> BrickDocumentPrinter::CreatePrinterController() {
  return std::make_unique<PlatformDocumentPrinterController>();
}

std::unique_ptr<BoxMeasurer> BrickDocumentPrinter::CreateMeasurer(
    std::shared_ptr<Graphics> graphics) {
  // Without a surface from the printer controller, the measurer gets one of its own.
  if (!graphics) graphics = std::make_shared<Graphics>();
  return std::make_unique<PrintBoxMeasurer>(&GetDocumentModel(), std::move(graphics));
}

// --- column layouts ---

std::unique_ptr<PageBoundsCalculator> PrintPageController::CreatePageBoundsCalculator() {
  return std::make_unique<PageBoundsCalculator>(GetDocumentModel().ToDocumentLayoutUnitConverter());
}

// Before the first page is begun there is nothing to complete.
CompleteFormattingResult PrintPageController::CompleteCurrentPageFormatting() {
  if (Pages().IsEmpty()) return CompleteFormattingResult::Success;
  return DocumentPageController::CompleteCurrentPageFormatting();
}

// The first request creates the page and later ones return the same page, so the content runs on
// downwards instead of breaking across pages.
Page* PrintPageController::GetNextPage(bool keep_floating_objects) {
  if (Pages().IsEmpty()) return DocumentPageController::GetNextPage(keep_floating_objects);
  return Pages().Last();
}

// As with the page, one area is created and then handed out again. The list of areas may be
// missing as well as empty.
PageArea* PrintPageAreaController::GetNextPageArea(bool keep_floating_objects) {
  PageAreaCollection* areas = Areas();
  if (Pages().Pages().IsEmpty() || !areas || areas->IsEmpty())
    return DocumentPageAreaController::GetNextPageArea(keep_floating_objects);
  return areas->Last();
}

// An existing area is reported as complete without the base class's work, because it goes on being
// used.
CompleteFormattingResult PrintPageAreaController::CompleteCurrentAreaFormatting() {
  PageAreaCollection* areas = Areas();
  if (Pages().Pages().IsEmpty() || !areas || areas->IsEmpty())
    return DocumentPageAreaController::CompleteCurrentAreaFormatting();
  return CompleteFormattingResult::Success;
}

// Columns stack below one another and may leave the page, so the bounds are widened to take in the
// current one. A page ending at 100 with a column ending at 250 gives 250.
Rect PrintColumnController::GetCurrentPageBounds(Page* current_page, Column* current_column) const {
  const Rect page = ColumnController::GetCurrentPageBounds(current_page, current_column);
  if (!current_column) return page;
  return Union(page, current_column->Bounds());
}

Rect PrintColumnController::GetCurrentPageClientBounds(Page* current_page,
                                                       Column* current_column) const {
  const Rect page = ColumnController::GetCurrentPageClientBounds(current_page, current_column);
  if (!current_column) return page;
  return Union(page, current_column->Bounds());
}

// Each new column begins where the last row of the one before ends, with the same left edge and
// size. If that row ends at 300, the new column's top is 300. With no column before, or one
// without rows, it begins at the set location.
Ref<Column> PrintColumnController::GetNextColumnCore(Column* column) {
  int32_t top = column_location_.y;
  if (column && !column->Rows().IsEmpty()) top = column->Rows().Last()->Bounds().bottom;
  auto next = MakeRef<Column>();
  next->SetBounds(FromLocationAndSize({column_location_.x, top}, size_));
  return next;
}

Rect PrintColumnController::CalculateColumnBoundsCore(int32_t column_index) {
  const RectList& bounds = ColumnsBounds();
  // Before any columns are laid out, the set location and size stand in for them.
  if (bounds.empty()) return FromLocationAndSize(column_location_, size_);
  if (column_index < 0 || column_index >= static_cast<int32_t>(bounds.size())) return bounds[0];
  return bounds[static_cast<size_t>(column_index)];
}

std::unique_ptr<DocumentPageController>
DocumentPrinterFormattingController::CreatePageController() {
  auto controller = std::make_unique<PrintPageController>(GetDocumentLayout());
  controller->Initialize();
  return controller;
}

std::unique_ptr<DocumentPageAreaController>
DocumentPrinterFormattingController::CreatePageAreaController() {
  return std::make_unique<PrintPageAreaController>(PageController());
}

Ref<qw::ColumnController> DocumentPrinterFormattingController::CreateColumnController() {
  return MakeRef<PrintColumnController>(PageAreaController());
}

std::unique_ptr<RowsController> DocumentPrinterFormattingController::CreateRowController() {
  return RowsController::Create(GetPieceTable(), ColumnController());
}

PrintColumnController& DocumentPrinterFormattingController::PrintColumns() const {
  // The cast relies on CreateColumnController above; a subclass that creates another kind of
  // column controller would break it.
  return static_cast<PrintColumnController&>(ColumnController());
}

Point DocumentPrinterFormattingController::ColumnLocation() const {
  return PrintColumns().ColumnLocation();
}

void DocumentPrinterFormattingController::SetColumnLocation(Point value) {
  // An equal value costs nothing. A real change resets the controller, since columns made so far
  // were placed at the old location.
  if (PrintColumns().ColumnLocation() == value) return;
  PrintColumns().SetColumnLocation(value);
  Reset(false);
}

qw::Size DocumentPrinterFormattingController::ColumnSize() const {
  return PrintColumns().GetSize();
}

void DocumentPrinterFormattingController::SetColumnSize(qw::Size value) {
  // As for the location: only a different size causes a reset.
  if (PrintColumns().GetSize() == value) return;
  PrintColumns().SetSize(value);
  Reset(false);
}

std::unique_ptr<DocumentPageController>
TextBoxDocumentPrinterFormattingController::CreatePageController() {
  auto controller =
      std::make_unique<TextBoxPrintPageController>(GetDocumentLayout(), GetPieceTable());
  controller->Initialize();
  return controller;
}

// --- simple printers ---

ColumnCollection* SimpleDocumentPrinter::Columns() const {
  // Null until a controller exists.
  return Controller() ? Controller()->ColumnController().Columns() : nullptr;
}

std::unique_ptr<DocumentFormattingController>
SimpleDocumentPrinter::CreateDocumentFormattingController(DocumentLayout& layout) {
  std::unique_ptr<DocumentPrinterFormattingController> controller =
      CreateDocumentPrinterFormattingController(layout, GetPieceTable());
  // Each format makes a new controller, so the printer keeps the location and size itself and
  // passes them on here, before any row is placed.
  controller->SetColumnLocation(column_location_);
  controller->SetColumnSize(column_size_);
  return controller;
}

std::unique_ptr<DocumentPrinterFormattingController>
SimpleDocumentPrinter::CreateDocumentPrinterFormattingController(DocumentLayout& layout,
                                                                 PieceTable& piece_table) {
  return DocumentFormattingController::Create<DocumentPrinterFormattingController>(layout,
                                                                                   piece_table);
}

// The content stands in stacked columns on a single page, so the final pass takes the columns one
// by one. Without a controller there is nothing to do.
void SimpleDocumentPrinter::ApplyFinalFormatter(ParagraphFinalFormatter& formatter) {
  ColumnCollection* columns = Columns();
  if (!columns) return;
  for (int32_t i = 0; i < columns->Count(); ++i) formatter.FormatColumn(*columns->GetItem(i));
}

int32_t SimpleDocumentPrinter::GetEffectiveHeight() const {
  ColumnCollection* columns = Columns();
  if (!columns || columns->IsEmpty()) return 0;
  // A lone paragraph mark is what an empty story lays out to, and it counts as no height at all.
  if (columns->Count() == 1) {
    const RowCollection& rows = columns->First()->Rows();
    if (rows.Count() == 1 && rows.First()->Boxes().Count() == 1 &&
        rows.First()->Boxes().First()->IsParagraphMarkBox())
      return 0;
  }
  // The height is the lowest bottom among the floating objects and the last row: a row ending at
  // 400 and an object ending at 450 give 450.
  int32_t height = 0;
  if (PageCollection* pages = Pages(); pages && !pages->IsEmpty()) {
    Page& page = *pages->First();
    for (FloatingObjectBoxList* list :
         {page.InnerBackgroundFloatingObjects(), page.InnerFloatingObjects(),
          page.InnerForegroundFloatingObjects()}) {
      // Each of the three lists may be absent.
      if (!list) continue;
      for (int32_t i = 0; i < list->Count(); ++i)
        height = std::max(height, list->GetItem(i)->ExtendedBounds().bottom);
    }
  }
  // The columns stack downwards, so the last row of the last column is the lowest text.
  const RowCollection& last_rows = columns->Last()->Rows();
  if (!last_rows.IsEmpty()) height = std::max(height, GetRowBottom(*last_rows.Last()));
  return height;
}

TextBoxFloatingObjectContentPrinter::TextBoxFloatingObjectContentPrinter(
    TextBoxContentType& text_box, Page* page_number_source, BoxMeasurer& measurer)
    : TextBoxFloatingObjectContentPrinter(text_box.PieceTable(), page_number_source, measurer) {}

// The document model is taken from the story itself. Story and measurer are borrowed, so both must
// outlive the printer.
TextBoxFloatingObjectContentPrinter::TextBoxFloatingObjectContentPrinter(PieceTable& piece_table,
                                                                         Page* page_number_source,
                                                                         BoxMeasurer& measurer)
    : SimpleDocumentPrinter(*piece_table.DocumentModel()),
      piece_table_(piece_table),
      page_number_source_(page_number_source),
      box_measurer_(measurer) {}

// As in the brick printer, the clean-up runs while this class's members still exist.
TextBoxFloatingObjectContentPrinter::~TextBoxFloatingObjectContentPrinter() { Destroy(); }

PieceTable& TextBoxFloatingObjectContentPrinter::GetPieceTable() const { return piece_table_; }

std::unique_ptr<DocumentPrinterFormattingController>
TextBoxFloatingObjectContentPrinter::CreateDocumentPrinterFormattingController(
    DocumentLayout& layout, PieceTable& piece_table) {
  return DocumentFormattingController::Create<TextBoxDocumentPrinterFormattingController>(
      layout, piece_table);
}

int32_t TextBoxFloatingObjectContentPrinter::Format(int32_t max_height) {
  // The measurer is shared with the layout around the text box, so it is pointed at the box's
  // story for this format only. The old story is put back on both ways out; otherwise the outer
  // layout would go on measuring with the box's text.
  CustomPieceTable* old_piece_table = box_measurer_.PieceTable();
  box_measurer_.SetPieceTable(&piece_table_);
  try {
    const int32_t result = FormatCore(nullptr, max_height);
    box_measurer_.SetPieceTable(old_piece_table);
    return result;
  } catch (...) {
    box_measurer_.SetPieceTable(old_piece_table);
    throw;
  }
}

namespace {

// Lets the layout code format a text box through an interface, without knowing the printers. It
// owns its printer and forwards each call to it.
class TextBoxContentPrinterAdapter final : public ITextBoxContentFormatter {
 public:
  TextBoxContentPrinterAdapter(PieceTable& piece_table, Page* page_number_source,
                               BoxMeasurer& measurer)
      : printer_(piece_table, page_number_source, measurer) {}
  void SetColumnLocation(Point value) override { printer_.SetColumnLocation(value); }
  void SetColumnSize(qw::Size value) override { printer_.SetColumnSize(value); }
  int32_t FrameParagraphIndex() const override { return printer_.FrameParagraphIndex(); }
  void SetFrameParagraphIndex(int32_t value) override { printer_.SetFrameParagraphIndex(value); }
  int32_t Format(int32_t max_bottom) override { return printer_.Format(max_bottom); }
  // Passes ownership of the finished layout to the caller, so that it can outlast this adapter and
  // its printer.
  std::unique_ptr<DocumentLayout> ReleaseDocumentLayout() override {
    return printer_.ReleaseDocumentLayout();
  }

 private:
  TextBoxFloatingObjectContentPrinter printer_;
};

}  // namespace

void RegisterTextBoxContentPrinter() {
  // Once: a formatting thread may be reading the factory when printing starts.
  static std::once_flag once;
  // Both Format and PrepareFormat come through here. A second thread waits until the first
  // registration is done, so neither goes on without the factory.
  std::call_once(once, [] {
    SetTextBoxContentFormatterFactory(
        [](PieceTable& piece_table, Page* page_number_source, BoxMeasurer& measurer) {
          // Each text box gets a printer of its own, so a box nested in another does not disturb
          // the outer one's columns or layout.
          return std::make_unique<TextBoxContentPrinterAdapter>(piece_table, page_number_source,
                                                                measurer);
        });
  });
}

}  // namespace qw
