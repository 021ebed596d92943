/*
 * Lays out the stories that surround a page's body text: headers, footers and foot notes, each in
 * a single area of unbounded height that is cut to its content afterwards. The print page
 * controller starts a header or footer formatter for a page. That formatter runs the story through
 * FormatStoryIntoArea, which builds a private one-page layout around the given area and returns
 * the content's bottom. The formatter then fits the area, shifts the boxes laid out with it and
 * narrows the page's client bounds. Page, measurer, floating objects and paragraph frames are
 * shared with the main layout, so the order of steps matters, and a page's header is expected
 * before its footer.
 */
#include "view/core/print_layout.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "layout/boxes/box_measurer.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/boxes/row.h"
#include "layout/floating/floating_objects_layout.h"
#include "layout/floating/text_areas.h"
#include "layout/formatter/document_formatter.h"
#include "layout/formatter/paragraph_box_formatter.h"
#include "model/core/custom_document_model.h"
#include "model/core/display_options.h"
#include "model/core/unit_converters.h"
#include "model/document/document_options.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/drawing/foot_notes.h"
#include "model/story/visible_text_filter.h"

namespace qw {

namespace {

// The area that rows are laid into while the content is formatted: as tall as any content.
constexpr int32_t kUnboundedHeight = 0x1FFFFFFF;

// The measurer of the real layout, also for the layout of one header or footer.
class SharedMeasurerProvider final : public IBoxMeasurerProvider {
 public:
  explicit SharedMeasurerProvider(DocumentLayout& layout) : layout_(layout) {}
  BoxMeasurer* GetMeasurer() override { return layout_.Measurer(); }

 private:
  // Held by reference: the layout lent here must outlive every layout that measures through this
  // provider.
  DocumentLayout& layout_;
};

// Null when the object has no story or its run there is not an anchor run; callers treat such an
// object as one that stays where it is.
const FloatingObjectAnchorRun* AnchorRunOf(const FloatingObjectBox& object) {
  CustomPieceTable* story = object.PieceTable();
  if (!story) return nullptr;
  return RunAs<FloatingObjectAnchorRun>(object.GetRun(*story));
}

// Where an object's anchor places it vertically: what its offset counts from, and how it is
// aligned there.
struct VerticalPlacement {
  RichEditShapeRelativeVerticalPosition type;
  RichEditShapeVerticalAlignment alignment;
};

// None for an object without an anchor run.
std::optional<VerticalPlacement> VerticalPlacementOf(const FloatingObjectBox& object) {
  const FloatingObjectAnchorRun* run = AnchorRunOf(object);
  if (!run) return std::nullopt;
  return VerticalPlacement{run->FloatingObjectProperties().VerticalPositionType(),
                           run->FloatingObjectProperties().VerticalPositionAlignment()};
}

// The top stays and the bottom follows. The sum is taken in 64 bits, so adding kUnboundedHeight to
// a large top cannot overflow before the clamp.
Rect WithHeight(Rect bounds, int32_t height) {
  bounds.bottom = ClampLayoutCoordinate(int64_t{bounds.top} + height);
  return bounds;
}

// Keeps the height: 100..150 moved to 20 becomes 20..70.
Rect MovedToTop(Rect bounds, int32_t top) {
  // Taken before the top is overwritten, since the new bottom depends on the old height.
  const int64_t height = int64_t{bounds.bottom} - bounds.top;
  bounds.top = top;
  bounds.bottom = ClampLayoutCoordinate(top + height);
  return bounds;
}

// The bottom of the row that holds `y` among the column's rows (cell rows included), or -1.
int32_t FindRowBottomAt(const Column& column, int32_t y) {
  const RowCollection& rows = column.Rows();
  int32_t bottom = -1;
  for (int32_t i = 0; i < rows.Count(); ++i) {
    // A row owns its top but not its bottom: with rows 0..20 and 20..40, a y of 20 gives 40. Cells
    // standing side by side can give several rows that hold y, and the lowest bottom wins so that
    // none of them is cut.
    const Rect& row = rows.GetItem(i)->Bounds();
    if (row.top <= y && y < row.bottom) bottom = std::max(bottom, row.bottom);
  }
  return bottom;
}

}  // namespace

// --- the one-area controllers ---

HeaderFooterPageController::HeaderFooterPageController(DocumentLayout& layout,
                                                       FloatingObjectsLayout* floating_objects,
                                                       ParagraphFramesLayout* paragraph_frames,
                                                       PieceTable& piece_table)
    : DocumentPageController(layout, floating_objects, paragraph_frames),
      piece_table_(piece_table) {}

std::unique_ptr<PageBoundsCalculator> HeaderFooterPageController::CreatePageBoundsCalculator() {
  return std::make_unique<PageBoundsCalculator>(
      GetDocumentLayout().DocumentModel()->ToDocumentLayoutUnitConverter());
}

// Ignores the requested section and formats with the one fixed by the creator, so the story takes
// its settings from the section it is laid out for.
void HeaderFooterPageController::BeginNextSectionFormatting(int32_t /*section_index*/) {
  SectionCollection& sections =
      AsSectionCollection(GetDocumentLayout().DocumentModel()->Sections());
  // With no sections the clamp below would get the range 0..-1, which std::clamp does not allow.
  if (sections.Count() == 0) return;
  // An index past the end falls back to the last section: 5 among three sections becomes 2.
  const int32_t index = std::clamp(fixed_section_index_, 0, sections.Count() - 1);
  Section& section = *sections.GetItem(index);
  ApplySectionStart(section);
  RestartFormattingFromTheMiddleOfSectionCore(section);
}

// Sets up the single page that the whole story is laid out on. It repeats the real page's bounds
// and numbering, so anything that asks this page for its index, ordinal or page totals gets the
// real page's answer. Without a source page it keeps its defaults.
void HeaderFooterPageController::Reset(bool keep_floating_objects) {
  DocumentPageController::Reset(keep_floating_objects);
  auto page = MakeRef<Page>(page_number_source_);
  if (page_number_source_) {
    page->SetBounds(page_number_source_->Bounds());
    page->SetClientBounds(page_number_source_->ClientBounds());
    page->SetPageIndex(page_number_source_->PageIndex());
    page->SetPageOrdinal(page_number_source_->PageOrdinal());
    page->SetNumPages(page_number_source_->NumPages());
    page->SetSectionIndex(page_number_source_->SectionIndex());
    page->SetNumSectionPages(page_number_source_->NumSectionPages());
  }
  Pages().Add(page.Get());
  // Everything in the story belongs on this one page.
  SetPageLastRunIndex(0x7FFFFFFE);
}

// With a counters source the count goes on in that layout's counters, so numbers carry over from
// one story to the next instead of restarting with each private layout. Foot notes are laid out
// this way. Without a source the base class counts.
int32_t HeaderFooterPageController::IncrementCounter(std::u16string_view counter_name,
                                                     int32_t log_position) {
  if (!counters_source_)
    return DocumentPageController::IncrementCounter(counter_name, log_position);
  Counters& counters = counters_source_->GetCounters();
  Counter* counter = counters.GetCounter(counter_name);
  // The first use of a name registers it in the source, where later stories then find it.
  if (!counter) counter = &counters.RegisterCounter(counter_name);
  return counter->Increment(log_position);
}

// Hands back the page made by Reset each time, so a story that asks for another page goes on where
// it is.
Page* HeaderFooterPageController::GetNextPage(bool /*keep_floating_objects*/) {
  return Pages().First();
}

// Counts up to the real page rather than the private one: a source page with index 4 gives 5.
int32_t HeaderFooterPageController::PageCount() const {
  return page_number_source_ ? page_number_source_->PageIndex() + 1 : Pages().Count();
}

PageAreaCollection* HeaderFooterPageAreaController::Areas() const {
  PageCollection& pages = Pages().Pages();
  return pages.IsEmpty() ? nullptr : &pages.First()->Areas();
}

// An empty rectangle until SetArea has been called.
Rect HeaderFooterPageAreaController::CurrentAreaBounds() const {
  return area_ ? area_->Bounds() : Rect{};
}

// Does not advance: each request yields the same area, which is put on the private page at the
// first one.
PageArea* HeaderFooterPageAreaController::GetNextPageArea(bool keep_floating_objects) {
  Page* page = Pages().GetNextPage(keep_floating_objects);
  // The index check keeps repeated requests from listing the area twice. ReleaseArea undoes this
  // step.
  if (area_ && page && page->Areas().IndexOf(area_.Get()) < 0) page->Areas().Add(area_.Get());
  return area_.Get();
}

// A column spans the whole area whatever its index, so the area's bounds have to be set before
// formatting starts.
Rect HeaderFooterColumnController::CalculateColumnBoundsCore(int32_t /*column_index*/) {
  return PageAreas().CurrentAreaBounds();
}

namespace {

class HeaderFooterColumnsBoundsCalculator final : public ColumnsBoundsCalculator {
 public:
  using ColumnsBoundsCalculator::ColumnsBoundsCalculator;
  // The section's own column settings are left out on purpose of the result: in a section with
  // three text columns the story still gets one column as wide as its area.
  RectList Calculate(const Section& /*section*/, const Rect& bounds) const override {
    return RectList{bounds};
  }
};

}  // namespace

std::unique_ptr<ColumnsBoundsCalculator>
HeaderFooterColumnController::CreateColumnBoundsCalculator() {
  return std::make_unique<HeaderFooterColumnsBoundsCalculator>(
      PageAreas().Pages().GetDocumentLayout().DocumentModel()->ToDocumentLayoutUnitConverter());
}

HeaderFooterDocumentFormattingController::HeaderFooterDocumentFormattingController(
    DocumentLayout& layout, FloatingObjectsLayout* floating_objects,
    ParagraphFramesLayout* paragraph_frames, PieceTable& piece_table, PageArea& area,
    int32_t section_index, Page* page_number_source, const VisibleTextFilterBase* text_filter,
    DocumentLayout* counters_source)
    : DocumentFormattingController(layout, piece_table, floating_objects, paragraph_frames),
      floating_objects_(floating_objects),
      paragraph_frames_(paragraph_frames),
      area_(area),
      section_index_(section_index),
      page_number_source_(page_number_source),
      counters_source_(counters_source) {
  // The filter is cloned onto this story's piece table, because the one passed in may be bound to
  // another story. A null filter leaves the base class's own in place.
  if (text_filter) SetVisibleTextFilter(text_filter->Clone(&piece_table));
}

std::unique_ptr<DocumentPageController>
HeaderFooterDocumentFormattingController::CreatePageController() {
  auto controller = std::make_unique<HeaderFooterPageController>(
      GetDocumentLayout(), floating_objects_, paragraph_frames_, GetPieceTable());
  // Reset, BeginNextSectionFormatting and IncrementCounter read these three settings, so they are
  // set before Initialize and none of those methods can run on the defaults.
  controller->SetPageNumberSource(page_number_source_);
  controller->SetFixedSectionIndex(section_index_);
  controller->SetCountersSource(counters_source_);
  controller->Initialize();
  return controller;
}

std::unique_ptr<DocumentPageAreaController>
HeaderFooterDocumentFormattingController::CreatePageAreaController() {
  auto controller = std::make_unique<HeaderFooterPageAreaController>(PageController());
  // The controller works on the caller's area directly, which is how the finished rows end up
  // there without being copied.
  controller->SetArea(&area_);
  return controller;
}

Ref<qw::ColumnController> HeaderFooterDocumentFormattingController::CreateColumnController() {
  return MakeRef<HeaderFooterColumnController>(PageAreaController());
}

std::unique_ptr<RowsController> HeaderFooterDocumentFormattingController::CreateRowController() {
  const bool match = LayoutOptions().PrintLayoutView().MatchHorizontalTableIndentsToTextEdge();
  return RowsController::Create<HeaderFooterRowsController>(GetPieceTable(), ColumnController(),
                                                            match);
}

// Takes the area off the private pages so that the real page can hold it alone.
// FormatStoryIntoArea calls it through a guard while the controller is still alive. With no area
// set the loop does not run.
void HeaderFooterDocumentFormattingController::ReleaseArea() {
  PageArea* area = HeaderFooterAreas().Area();
  PageCollection& pages = PageController().Pages();
  for (int32_t i = 0; area && i < pages.Count(); ++i) {
    PageAreaCollection& areas = pages.GetItem(i)->Areas();
    const int32_t index = areas.IndexOf(area);
    if (index >= 0) areas.Delete(index);
  }
}

// --- the generic formatter ---

PageHeaderFooterFormatterBase::PageHeaderFooterFormatterBase(
    DocumentLayout& document_layout, FloatingObjectsLayout* floating_objects_layout,
    ParagraphFramesLayout* paragraph_frames_layout, Page& page, int32_t section_index,
    const VisibleTextFilterBase* text_filter)
    : document_layout_(document_layout),
      floating_objects_layout_(floating_objects_layout),
      paragraph_frames_layout_(paragraph_frames_layout),
      page_(page),
      section_index_(section_index),
      section_(
          *AsSectionCollection(document_layout.DocumentModel()->Sections()).GetItem(section_index)),
      text_filter_(text_filter) {}

int32_t PageHeaderFooterFormatterBase::ToLayoutUnits(int32_t model_value) const {
  return document_layout_.DocumentModel()->ToDocumentLayoutUnitConverter().ToLayoutUnits(
      model_value);
}

// The template for header and footer; the virtual calls supply what differs. The order is fixed:
// measure in unbounded height, restore the starting bounds, compute the final ones, move what was
// laid out, then narrow the page's client bounds and shift objects tied to the margins. A section
// without a matching header or footer story leaves the page untouched.
void PageHeaderFooterFormatterBase::Format(bool first_page_of_section) {
  SectionHeaderFooterBase* model_object = GetActualModelObject(first_page_of_section);
  if (!model_object || !model_object->PieceTable()) return;
  const CustomPieceTable& piece_table = *model_object->PieceTable();
  Ref<HeaderFooterPageAreaBase> area = CreateArea(*model_object);
  SetPageArea(*area);
  const Rect initial = CalculateInitialBounds();
  // The half-page limit is lifted while formatting, so that the rows are laid out in full and the
  // cut can later be made at a row's edge.
  area->SetBounds(WithHeight(initial, kUnboundedHeight));
  const int32_t bottom = FormatContent(*model_object, *area, area->Bounds());
  // The final bounds are worked out from the starting ones: their bottom is the limit for the
  // content and, for a footer, the line it rests on. With the unbounded height still set, neither
  // would hold.
  area->SetBounds(initial);
  const Rect final_bounds = CalculateFinalBounds(*area, bottom);
  // Zero for a header, whose top stays in place. A footer is laid out from the top of its half
  // page and then lowered, so its rows, frames and objects have to follow by the same distance.
  const int32_t delta_y = final_bounds.top - area->Bounds().top;
  if (delta_y != 0) {
    area->MoveVertically(delta_y);
    MoveParagraphFrames(delta_y);
    MoveFloatingObjects(piece_table, delta_y);
  }
  // Keeps the extent of the text itself, before the bounds are widened for floating objects.
  area->SetContentBounds(final_bounds);
  const Rect adjusted = AdjustContentBounds(piece_table, final_bounds);
  area->SetBounds(adjusted);
  if (!area->Columns().IsEmpty()) area->Columns().First()->SetBounds(adjusted);
  // Copied before the client bounds change, since the footer's offset is the difference between
  // old and new.
  const Rect old_client = page_.ClientBounds();
  // Reads the area's bounds, so it has to come after the adjusted bounds are set above.
  page_.SetClientBounds(CalculatePageClientBounds(*area));
  const Rect column_bounds =
      area->Columns().IsEmpty() ? adjusted : area->Columns().First()->Bounds();
  const int32_t delta =
      CalculateMarginObjectsOffset(old_client, page_.ClientBounds(), column_bounds);
  if (delta != 0) MoveMarginObjects(piece_table, delta);
}

// Narrows the client bounds from an area that is already on the page, without formatting the story
// again. Nothing happens when the page has no such area.
void PageHeaderFooterFormatterBase::ApplyExistingAreaBounds() {
  if (HeaderFooterPageAreaBase* area = GetExistingArea(page_))
    page_.SetClientBounds(CalculatePageClientBounds(*area));
}

void PageHeaderFooterFormatterBase::MoveParagraphFrames(int32_t delta_y) {
  if (!paragraph_frames_layout_) return;
  const ParagraphFrameBoxList& frames = paragraph_frames_layout_->Items();
  for (int32_t i = 0; i < frames.Count(); ++i) {
    ParagraphFrameBox& frame = *frames.GetItem(i);
    // The footer's frames alone: the header's, laid out where they stay, would go with them.
    const SimplePieceTable* story = frame.PieceTable();
    // Frames without a story or content type stay where they are.
    if (story && story->ContentType() && story->ContentType()->IsFooter())
      frame.MoveVertically(delta_y);
  }
}

// Virtual, so that the footer can shorten the move before it is applied.
void PageHeaderFooterFormatterBase::MoveFloatingObjects(const CustomPieceTable& piece_table,
                                                        int32_t delta_y) {
  if (!floating_objects_layout_) return;
  const std::unique_ptr<FloatingObjectBoxList> objects =
      floating_objects_layout_->GetFloatingObjects(piece_table);
  for (int32_t i = 0; i < objects->Count(); ++i) {
    FloatingObjectBox& object = *objects->GetItem(i);
    if (ShouldMoveWithArea(object)) object.MoveVertically(delta_y);
  }
}

// True for objects positioned against a line, a paragraph or the margin, whose reference moves
// along with the area. Others, such as those set against the top or bottom margin, keep their
// place, as do objects without an anchor run.
bool PageHeaderFooterFormatterBase::ShouldMoveWithArea(const FloatingObjectBox& object) {
  const FloatingObjectAnchorRun* run = AnchorRunOf(object);
  if (!run) return false;
  const RichEditShapeRelativeVerticalPosition type =
      run->FloatingObjectProperties().VerticalPositionType();
  return type == RichEditShapeRelativeVerticalPosition::Line ||
         type == RichEditShapeRelativeVerticalPosition::Paragraph ||
         type == RichEditShapeRelativeVerticalPosition::Margin;
}

// No counters source is passed, so counters in a header or footer run in the private layout and
// leave the main layout's counts alone.
int32_t PageHeaderFooterFormatterBase::FormatContent(SectionHeaderFooterBase& model_object,
                                                     PageArea& area, const Rect& bounds) {
  return FormatStoryIntoArea({.document_layout = document_layout_,
                              .floating_objects_layout = floating_objects_layout_,
                              .paragraph_frames_layout = paragraph_frames_layout_,
                              .section_index = section_index_,
                              .page_number_source = &page_,
                              .text_filter = text_filter_},
                             AsPieceTable(*model_object.PieceTable()), area, bounds);
}

// Formats one story into the area and returns the bottom coordinate of its content. The area must
// already have its bounds, and the caller fits them to the result afterwards. The formatting runs
// on a separate layout that borrows the main measurer. The result equals bounds.top for a story
// that takes no height.
int32_t FormatStoryIntoArea(const OneAreaStoryLayout& layout, PieceTable& piece_table,
                            PageArea& area, const Rect& bounds) {
  DocumentLayout& document_layout = layout.document_layout;
  BoxMeasurer* measurer = document_layout.Measurer();
  // Without a measurer nothing can be laid out, and returning the top makes the content zero high
  // for the caller.
  if (!measurer) return bounds.top;
  // The main layout uses the same measurer and may be in the middle of its own story. The
  // destructor gives back its piece table on every way out, exceptions included.
  struct RestoreMeasurer {
    BoxMeasurer& measurer;
    CustomPieceTable* piece_table;
    ~RestoreMeasurer() { measurer.SetPieceTable(piece_table); }
  } restore{*measurer, measurer->PieceTable()};
  measurer->SetPieceTable(&piece_table);

  // The story's pages go to a layout of their own; the area is handed to the real page after.
  DocumentLayout own_layout(document_layout.DocumentModel(),
                            std::make_shared<SharedMeasurerProvider>(document_layout));
  std::unique_ptr<HeaderFooterDocumentFormattingController> controller =
      DocumentFormattingController::Create<HeaderFooterDocumentFormattingController>(
          own_layout, layout.floating_objects_layout, layout.paragraph_frames_layout, piece_table,
          area, layout.section_index, layout.page_number_source, layout.text_filter,
          layout.counters_source);
  // Declared after the controller and so destroyed before it, which ReleaseArea needs. The
  // formatter lives in the inner block and is gone by then.
  struct ReleaseArea {
    HeaderFooterDocumentFormattingController& controller;
    ~ReleaseArea() { controller.ReleaseArea(); }
  } release{*controller};
  RowsController& rows = controller->GetRowsController();
  int32_t bottom = bounds.top;
  {
    DocumentFormatter formatter(*controller);
    // Here -1 means that no frame paragraph is noted. Otherwise formatting begins at that
    // paragraph: for 7 the formatter is set to 6 and then put in the state that begins a
    // paragraph.
    if (rows.GetFloatingObjectsController().FrameParagraphIndex() != -1) {
      formatter.SetParagraphIndex(rows.GetFloatingObjectsController().FrameParagraphIndex() - 1);
      formatter.ChangeState(DocumentFormatterStateType::BeginParagraphFormatting);
    }
    formatter.ParagraphFormatter().SetPageNumberSource(layout.page_number_source);
    // The callers pass an area of kUnboundedHeight, so this limit lies far below any real content.
    formatter.ParagraphFormatter().SetMaxHeight(bounds.bottom);
    // A story that never finishes is a fault of the layout: the bound keeps a hostile header
    // from hanging the page.
    const int64_t max_calls = int64_t{16} << 20;
    for (int64_t calls = 0; calls < max_calls; ++calls) {
      if (formatter.FormatNextRow().formatting_process == FormattingProcess::Finish) break;
      if (rows.ForceFormattingComplete()) break;
    }
    // Written back so that the controller knows how far the frame's formatting has come.
    if (rows.GetFloatingObjectsController().FrameParagraphIndex() != -1)
      rows.GetFloatingObjectsController().SetFrameParagraphIndex(formatter.ParagraphIndex());
    ColumnCollection& columns = area.Columns();
    // An empty last column would hide the last real row from the measurement below. The first
    // column stays even when empty, since Format gives its bounds to it.
    if (columns.Count() > 1 && columns.Last()->Rows().IsEmpty())
      columns.Delete(columns.Count() - 1);
    // The row in progress adds its height if it has boxes; an empty one counts up to its top. A
    // row at 40..52 gives 52 with boxes and 40 without, so no blank line is added at the end.
    if (Row* row = rows.CurrentRow())
      bottom = row->Boxes().Count() > 0 ? row->Bounds().bottom : row->Bounds().top;
    // The last finished row may reach lower than the current one, so the larger bottom wins.
    if (!columns.IsEmpty() && !columns.Last()->Rows().IsEmpty())
      bottom = std::max(bottom, columns.Last()->Rows().Last()->Bounds().bottom);
  }
  return bottom;
}

// Where the content may end. With an area of 50..550, content down to 300 ends at 300. Content
// down to 800 is cut, but at the end of the row that crosses the limit: a row at 540..560 gives
// 560, and with no row there the result is 550.
int32_t PageHeaderFooterFormatterBase::CalculateContentLimit(PageArea& area,
                                                             int32_t content_bottom) const {
  const int32_t area_bottom = area.Bounds().bottom;
  if (area_bottom >= content_bottom) return content_bottom;
  if (area.Columns().IsEmpty()) return area_bottom;
  const int32_t row_bottom = FindRowBottomAt(*area.Columns().First(), area_bottom);
  return row_bottom < 0 ? area_bottom : row_bottom;
}

void PageHeaderFooterFormatterBase::MoveMarginObjects(const CustomPieceTable& piece_table,
                                                      int32_t delta) {
  MoveMarginObjectsWhere(piece_table, delta, [this](const FloatingObjectBox& object) {
    return IsMarginAnchored(object);
  });
}

// Moves the story's objects that the predicate accepts. It is passed in because the footer also
// applies its own test to the header's story.
void PageHeaderFooterFormatterBase::MoveMarginObjectsWhere(
    const CustomPieceTable& piece_table, int32_t delta,
    const std::function<bool(const FloatingObjectBox&)>& anchored) {
  if (!floating_objects_layout_) return;
  const std::unique_ptr<FloatingObjectBoxList> objects =
      floating_objects_layout_->GetFloatingObjects(piece_table);
  for (int32_t i = 0; i < objects->Count(); ++i) {
    FloatingObjectBox& object = *objects->GetItem(i);
    if (!anchored(object)) continue;
    const FloatingObjectAnchorRun* run = AnchorRunOf(object);
    // When one edge of an extent moves by delta, its centre moves by half of that, so a centred
    // object goes 15 for a delta of 30. The division drops the remainder toward zero: -5 gives -2.
    const bool centred = run && run->FloatingObjectProperties().VerticalPositionAlignment() ==
                                    RichEditShapeVerticalAlignment::Center;
    object.MoveVerticallyCore(centred ? delta / 2 : delta);
  }
}

// --- the header ---

int32_t PageHeaderFormatter::CalculateMarginObjectsOffset(const Rect& /*old_client_bounds*/,
                                                          const Rect& new_client_bounds,
                                                          const Rect& column_bounds) const {
  // Margin objects were laid out against the top of the header's column, while their margin is the
  // top of the body text. With a column top of 36 and a client top of 96 they move down by 60.
  return new_client_bounds.top - column_bounds.top;
}

HeaderFooterPageAreaBase* PageHeaderFormatter::GetExistingArea(Page& page) const {
  return page.Header();
}

bool PageHeaderFormatter::IsMarginAnchored(const FloatingObjectBox& object) const {
  return IsHeaderMarginAnchored(object);
}

// Picks the objects whose place depends on the top edge of the body text. A margin object aligned
// to the centre passes both this test and the footer's, and so takes half of each move: with
// offsets of 60 at the top and -40 at the bottom it goes 30 down and 20 up, 10 in all, just as the
// centre does.
bool PageHeaderFormatter::IsHeaderMarginAnchored(const FloatingObjectBox& object) {
  const std::optional<VerticalPlacement> placement = VerticalPlacementOf(object);
  if (!placement) return false;
  using T = RichEditShapeRelativeVerticalPosition;
  using A = RichEditShapeVerticalAlignment;
  const auto [type, alignment] = *placement;
  return (type == T::Margin && alignment != A::Bottom && alignment != A::Outside) ||
         (type == T::TopMargin && alignment != A::Bottom && alignment != A::Inside) ||
         (type == T::InsideMargin && alignment != A::Bottom && alignment != A::Inside);
}

// The section's collection decides which header applies, from whether the page opens the section
// and whether it is even.
SectionHeaderFooterBase* PageHeaderFormatter::GetActualModelObject(
    bool first_page_of_section) const {
  return GetSection().Headers().CalculateActualObject(
      {.first_page_of_section = first_page_of_section, .is_even_page = GetPage().IsEven()});
}

Ref<HeaderFooterPageAreaBase> PageHeaderFormatter::CreateArea(
    SectionHeaderFooterBase& model_object) const {
  return MakeRef<HeaderPageArea>(&model_object, &GetSection());
}

void PageHeaderFormatter::SetPageArea(HeaderFooterPageAreaBase& area) {
  // The cast holds because CreateArea of this same class made the area.
  GetPage().SetHeader(static_cast<HeaderPageArea*>(&area));
}

// Takes its width from the client bounds, starts at the header offset and is half the page high.
// On a page 1000 high with an offset of 36 this gives 36..536.
Rect PageHeaderFormatter::CalculateInitialBounds() const {
  const Rect& client = GetPage().ClientBounds();
  const int32_t half = GetPage().Bounds().Height() / 2;
  Rect bounds = MovedToTop(client, ToLayoutUnits(GetSection().Margins().HeaderOffset()));
  return WithHeight(bounds, half);
}

// Keeps the top, so Format finds nothing to move for a header. The height is held at zero or more
// in case the limit lies above the top.
Rect PageHeaderFormatter::CalculateFinalBounds(PageArea& area, int32_t content_bottom) const {
  const int32_t limit = CalculateContentLimit(area, content_bottom);
  const Rect& bounds = area.Bounds();
  return WithHeight(bounds,
                    std::max<int32_t>(0, ClampLayoutCoordinate(int64_t{limit} - bounds.top)));
}

Rect PageHeaderFormatter::CalculatePageClientBounds(PageArea& area) const {
  Rect client = GetPage().ClientBounds();
  // A negative top margin fixes where the body starts, and a tall header then overlaps it instead
  // of pushing it down.
  if (GetSection().Margins().Top() < 0) return client;
  // Moves the top down but not up: with a client top of 72, a header ending at 90 gives 90 and one
  // ending at 60 leaves 72.
  client.top = std::max(client.top, area.Bounds().bottom);
  return client;
}

// --- the footer ---

int32_t PageFooterFormatter::CalculateMarginObjectsOffset(const Rect& old_client_bounds,
                                                          const Rect& new_client_bounds,
                                                          const Rect& /*column_bounds*/) const {
  // Negative when the footer pushes the body's end up: from 928 to 900 gives -28, which moves the
  // objects up by 28.
  return new_client_bounds.bottom - old_client_bounds.bottom;
}

HeaderFooterPageAreaBase* PageFooterFormatter::GetExistingArea(Page& page) const {
  return page.Footer();
}

// Shortens the move when it would carry an object past the bottom of the page. All objects get the
// same shortened distance, so they keep their places relative to each other, though no longer to
// the footer's text.
void PageFooterFormatter::MoveFloatingObjects(const CustomPieceTable& piece_table,
                                              int32_t delta_y) {
  if (FloatingObjectsLayout* layout = FloatingObjects()) {
    const std::unique_ptr<FloatingObjectBoxList> objects = layout->GetFloatingObjects(piece_table);
    bool any = false;
    int64_t lowest = INT64_MIN;
    for (int32_t i = 0; i < objects->Count(); ++i) {
      const FloatingObjectBox& object = *objects->GetItem(i);
      // Objects that stay put must not shorten the move of the others.
      if (!ShouldMoveWithArea(object)) continue;
      any = true;
      lowest = std::max(lowest, int64_t{object.ExtendedBounds().bottom} + delta_y);
    }
    const int32_t page_bottom = GetPage().Bounds().bottom;
    // With a page bottom of 1000, a move of 470 and an object ending at 560, the object would end
    // at 1030, so the move becomes 470 + 1000 - 1030 = 440.
    if (any && page_bottom < lowest)
      delta_y = ClampLayoutCoordinate(int64_t{delta_y} + page_bottom - lowest);
  }
  PageHeaderFooterFormatterBase::MoveFloatingObjects(piece_table, delta_y);
}

bool PageFooterFormatter::IsMarginAnchored(const FloatingObjectBox& object) const {
  return IsFooterMarginAnchored(object);
}

// Picks the objects whose place depends on the bottom edge of the body text. It is static because
// MoveMarginObjects applies it to the header's objects as well.
bool PageFooterFormatter::IsFooterMarginAnchored(const FloatingObjectBox& object) {
  const std::optional<VerticalPlacement> placement = VerticalPlacementOf(object);
  if (!placement) return false;
  using T = RichEditShapeRelativeVerticalPosition;
  using A = RichEditShapeVerticalAlignment;
  const auto [type, alignment] = *placement;
  return (type == T::Margin &&
          (alignment == A::Bottom || alignment == A::Center || alignment == A::Outside)) ||
         (type == T::BottomMargin && alignment != A::Bottom && alignment != A::Outside) ||
         (type == T::OutsideMargin && alignment != A::Bottom && alignment != A::Outside);
}

SectionHeaderFooterBase* PageFooterFormatter::GetActualModelObject(
    bool first_page_of_section) const {
  return GetSection().Footers().CalculateActualObject(
      {.first_page_of_section = first_page_of_section, .is_even_page = GetPage().IsEven()});
}

Ref<HeaderFooterPageAreaBase> PageFooterFormatter::CreateArea(
    SectionHeaderFooterBase& model_object) const {
  return MakeRef<FooterPageArea>(&model_object, &GetSection());
}

void PageFooterFormatter::SetPageArea(HeaderFooterPageAreaBase& area) {
  GetPage().SetFooter(static_cast<FooterPageArea*>(&area));
}

Rect PageFooterFormatter::CalculateInitialBounds() const {
  const int32_t page_height = GetPage().Bounds().Height();
  const int32_t half = page_height / 2;
  Rect bounds = GetPage().ClientBounds();
  // Places the half page so that it ends at the footer offset: with a height of 1000 and an offset
  // of 50, the top is 1000 - 500 - 50 = 450 and the bottom 950.
  bounds.top = ClampLayoutCoordinate(int64_t{page_height} - half -
                                     ToLayoutUnits(GetSection().Margins().FooterOffset()));
  return WithHeight(bounds, half);
}

// Fits the height to the content and then lowers the area so that it ends where the starting
// bounds did; a footer grows upward from a fixed bottom.
Rect PageFooterFormatter::CalculateFinalBounds(PageArea& area, int32_t content_bottom) const {
  const int32_t initial_bottom = area.Bounds().bottom;
  const int32_t limit = CalculateContentLimit(area, content_bottom);
  const Rect bounds =
      WithHeight(area.Bounds(), ClampLayoutCoordinate(int64_t{limit} - area.Bounds().top));
  // Continuing with 450..950: content ending at 480 is 30 high, so the footer becomes 920..950 and
  // Format moves its rows down by 470.
  return MovedToTop(bounds, ClampLayoutCoordinate(int64_t{initial_bottom} - bounds.Height()));
}

Rect PageFooterFormatter::CalculatePageClientBounds(PageArea& area) const {
  Rect client = GetPage().ClientBounds();
  // As with the header, a negative margin fixes the edge of the body, whatever the footer's
  // height.
  if (GetSection().Margins().Bottom() < 0) return client;
  // Moves the bottom up but not down, so a short footer leaves the section's bottom margin as it
  // was.
  client.bottom = std::min(area.Bounds().top, client.bottom);
  return client;
}

// Extends the footer downward to take in the floating objects that moved with it, at most to the
// bottom of the page. For 920..950 an object ending at 980 gives 980, and one ending at 1020 on a
// page ending at 1000 gives 1000. Format calls it after the objects have moved, so their positions
// are final. The top is unchanged, so the body text loses no room to this.
Rect PageFooterFormatter::AdjustContentBounds(const CustomPieceTable& piece_table,
                                              const Rect& bounds) const {
  int32_t lowest = bounds.top;
  if (FloatingObjectsLayout* layout = FloatingObjects()) {
    const std::unique_ptr<FloatingObjectBoxList> objects = layout->GetFloatingObjects(piece_table);
    for (int32_t i = 0; i < objects->Count(); ++i) {
      const FloatingObjectBox& object = *objects->GetItem(i);
      if (ShouldMoveWithArea(object)) lowest = std::max(lowest, object.ExtendedBounds().bottom);
    }
  }
  Rect result = bounds;
  result.bottom = std::min(GetPage().Bounds().bottom, std::max(bounds.bottom, lowest));
  return result;
}

void PageFooterFormatter::MoveMarginObjects(const CustomPieceTable& piece_table, int32_t delta) {
  MoveMarginObjectsWhere(piece_table, delta, &IsFooterMarginAnchored);
  // The header's objects can depend on the bottom margin too, and that margin is known once the
  // footer is fitted. This works for a header already on the page; one set later would miss the
  // shift.
  if (HeaderPageArea* header = GetPage().Header(); header && header->PieceTable())
    MoveMarginObjectsWhere(*header->PieceTable(), delta, &IsFooterMarginAnchored);
}

// --- the print layout's page controller ---

std::unique_ptr<PageBoundsCalculator> PrintLayoutViewPageController::CreatePageBoundsCalculator() {
  return std::make_unique<PageBoundsCalculator>(
      GetDocumentLayout().DocumentModel()->ToDocumentLayoutUnitConverter());
}

// A formatter is made for one page and dropped after the call; its results stay on the page and in
// the shared layouts.
void PrintLayoutViewPageController::FormatHeader(Page& page, bool first_page_of_section) {
  PageHeaderFormatter(GetDocumentLayout(), GetFloatingObjectsLayout(), GetParagraphFramesLayout(),
                      page, CurrentSectionIndex(), TextFilter())
      .Format(first_page_of_section);
}

void PrintLayoutViewPageController::FormatFooter(Page& page, bool first_page_of_section) {
  PageFooterFormatter(GetDocumentLayout(), GetFloatingObjectsLayout(), GetParagraphFramesLayout(),
                      page, CurrentSectionIndex(), TextFilter())
      .Format(first_page_of_section);
}

// Lays out one note at the given position and returns its area without adding it to the page,
// which is left to the caller. The result is null for a note without a story. The main layout
// serves as counters source, so counters used in the notes go on from one to the next.
Ref<FootNotePageArea> PrintLayoutViewPageController::LayOutNote(FootNoteBase& note,
                                                                int32_t reference_run_index,
                                                                const Rect& bounds) {
  CustomPieceTable* story = note.PieceTable();
  if (!story) return {};
  auto area = MakeRef<FootNotePageArea>(&note, CurrentSection(), reference_run_index);
  // Unbounded while formatting, so that the note's full height can be measured first.
  area->SetBounds(WithHeight(bounds, kUnboundedHeight));
  // The note's floating objects are not placed: they stay out of the page's layouts.
  const int32_t bottom = FormatStoryIntoArea({.document_layout = GetDocumentLayout(),
                                              .section_index = CurrentSectionIndex(),
                                              .page_number_source = LastPage(),
                                              .text_filter = TextFilter(),
                                              .counters_source = &GetDocumentLayout()},
                                             AsPieceTable(*story), *area, area->Bounds());
  // Cut to the content: a note starting at 200 whose content ends at 260 is 60 high. A bottom
  // equal to the top gives an empty area.
  const Rect content = WithHeight(bounds, std::max(0, bottom - bounds.top));
  area->SetBounds(content);
  // The columns were created with the unbounded height, so each is cut to the same bounds as the
  // area.
  for (int32_t i = 0; i < area->Columns().Count(); ++i)
    area->Columns().GetItem(i)->SetBounds(content);
  return area;
}

void PrintLayoutViewPageController::ApplyExistingHeaderAreaBounds(Page& page) {
  PageHeaderFormatter(GetDocumentLayout(), GetFloatingObjectsLayout(), GetParagraphFramesLayout(),
                      page, CurrentSectionIndex(), TextFilter())
      .ApplyExistingAreaBounds();
}

void PrintLayoutViewPageController::ApplyExistingFooterAreaBounds(Page& page) {
  PageFooterFormatter(GetDocumentLayout(), GetFloatingObjectsLayout(), GetParagraphFramesLayout(),
                      page, CurrentSectionIndex(), TextFilter())
      .ApplyExistingAreaBounds();
}

// Uses the section's column bounds. Without any, the column fills the area; an index outside the
// list falls back to the first column, so index 2 of two columns gets the bounds of index 0.
Rect PrintLayoutViewColumnController::CalculateColumnBoundsCore(int32_t column_index) {
  const RectList& bounds = ColumnsBounds();
  if (bounds.empty()) return PageAreas().CurrentAreaBounds();
  if (column_index < 0 || column_index >= static_cast<int32_t>(bounds.size())) return bounds[0];
  return bounds[static_cast<size_t>(column_index)];
}

// Null without a source, which the header and footer formatters accept as no filter. It is asked
// for at each use, so a filter changed in between takes effect on the next page.
const VisibleTextFilterBase* PrintLayoutViewPageController::TextFilter() const {
  return text_filter_source_ ? &text_filter_source_->VisibleTextFilter() : nullptr;
}

std::unique_ptr<DocumentPageController>
PrintLayoutViewDocumentFormattingController::CreatePageController() {
  auto controller = std::make_unique<PrintLayoutViewPageController>(GetDocumentLayout());
  // The page controller keeps a pointer back to this object, which therefore has to outlive it.
  controller->SetTextFilterSource(this);
  controller->Initialize();
  return controller;
}

Ref<qw::ColumnController> PrintLayoutViewDocumentFormattingController::CreateColumnController() {
  // Built on the area controller, as the row controller is on this one, so they have to be created
  // in that order.
  return MakeRef<PrintLayoutViewColumnController>(PageAreaController());
}

std::unique_ptr<RowsController> PrintLayoutViewDocumentFormattingController::CreateRowController() {
  const bool match = LayoutOptions().PrintLayoutView().MatchHorizontalTableIndentsToTextEdge();
  return RowsController::Create(GetPieceTable(), ColumnController(), match);
}

}  // namespace qw
