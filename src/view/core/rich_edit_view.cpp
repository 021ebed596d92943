/*
 * Keeps the laid-out pages of a document placed in a window and translates between window points,
 * page coordinates and document positions. Initialize builds the layout, the formatting controller
 * and the objects that read them; Activate then subscribes to the page events and starts the
 * layout. Pages reach the screen in two ways: GeneratePages places those already laid out after a
 * scroll, zoom or resize, and OnPageFormattingComplete places others as the formatter finishes
 * them. The formatter may run on a worker, so code that touches the page rows or the layout
 * brackets itself with SuspendFormatting and ResumeFormatting, and work for the interface thread
 * goes through QueueOnUiThread. Hit tests, the caret and the selection checks read that shared
 * state and finish a page's secondary pass first where they need its final rows.
 */
#include "view/core/rich_edit_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/finally.h"
#include "base/ui_dispatcher.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/boxes/row.h"
#include "layout/floating/floating_object_size_controller.h"
#include "layout/formatter/document_formatting_controller.h"
#include "layout/formatter/page_controllers.h"
#include "layout/formatter/rows_controller.h"
#include "layout/hittest/model_hit_test.h"
#include "model/core/display_options.h"
#include "model/core/layout_unit_converters.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_model.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/document_options.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "model/story/story_tables_base.h"
#include "model/story/visible_text_filter.h"
#include "model/tables/table.h"
#include "view/core/background_formatter.h"
#include "view/core/caret_position.h"
#include "view/core/scroll_bar_adapter.h"
#include "view/core/view_scroll_controllers.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {

namespace {

// Cuts towards zero: 2.9 gives 2 and -2.9 gives -2. The value must fit an int32_t, as the cast is
// undefined outside that range.
int32_t TruncToInt(float value) { return static_cast<int32_t>(value); }

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int32_t RoundToInt(float value) { return static_cast<int32_t>(std::lround(value)); }

// The same main-story page bounds the formatter reports for a page.
DocumentModelPosition PageFirstPosition(Page& page, PieceTable& piece_table) {
  return page.GetFirstPosition(piece_table);
}

DocumentModelPosition PageLastPosition(Page& page, PieceTable& piece_table) {
  return page.GetLastPosition(piece_table);
}

}  // namespace

// ViewTransform ---------------------------------------------------------------------------------

Point ViewTransform::ToPhysical(Point logical) const {
  // The scale applies before the offset, so the offset is in physical units: with scale 2 and
  // offset 10, logical 5 becomes 20.
  return {RoundToInt(static_cast<float>(logical.x) * scale + offset_x),
          RoundToInt(static_cast<float>(logical.y) * scale + offset_y)};
}

Point ViewTransform::ToLogical(Point physical) const {
  // The offset comes off before the division, the reverse of ToPhysical, and the scale must not be
  // zero. Rounding both ways means a round trip need not return the same point: at scale 0.5
  // without offset, 3 becomes 2 and comes back as 4.
  return {RoundToInt((static_cast<float>(physical.x) - offset_x) / scale),
          RoundToInt((static_cast<float>(physical.y) - offset_y) / scale)};
}

Rect ViewTransform::ToPhysical(const Rect& logical) const {
  // The corners are mapped one by one and the size follows from them, so rectangles that share an
  // edge still share it after rounding. Equal widths may then differ by one: at scale 1.5, 0 to 1
  // becomes 0 to 2, while 1 to 2 becomes 2 to 3.
  const Point top_left = ToPhysical(Point{logical.left, logical.top});
  const Point bottom_right = ToPhysical(Point{logical.right, logical.bottom});
  return {top_left.x, top_left.y, bottom_right.x, bottom_right.y};
}

Rect ViewTransform::ToLogical(const Rect& physical) const {
  const Point top_left = ToLogical(Point{physical.left, physical.top});
  const Point bottom_right = ToLogical(Point{physical.right, physical.bottom});
  return {top_left.x, top_left.y, bottom_right.x, bottom_right.y};
}

// RichEditControlPadding ------------------------------------------------------------------------

void RichEditControlPadding::SetValue(const Rect& value) {
  // An unchanged value raises no event, so the control is not asked to resize for nothing.
  if (value_ == value) return;
  value_ = value;
  on_change_.Invoke(*this);
}

// RichEditView: life ----------------------------------------------------------------------------

RichEditView::RichEditView(IRichEditControl& control)
    : back_color_(control.SystemWindowColor()),
      control_(control),
      bounds_{0, 0, kMinSize, kMinSize} {}

// Must run before any other use of the view: the constructor sets only the colour, the control and
// the smallest bounds. The layout is made first because the view info and the page generator are
// handed it, and the formatting controller before the subscription to its event.
void RichEditView::Initialize() {
  allow_display_line_numbers_ = GetDefaultAllowDisplayLineNumbers();
  IInnerControl* inner = control_.InnerControl();
  document_layout_ = CreateDocumentLayout(DocumentModel(), control_.ViewHost().MeasurerProvider());
  formatting_controller_ = CreateDocumentFormattingController();
  vertical_scroll_controller_ = CreateVerticalScrollController();
  horizontal_scroll_controller_ = CreateHorizontalScrollController();
  view_info_ = std::make_unique<RichEditViewInfo>(document_layout_.get());
  page_view_info_generator_ = CreatePageViewInfoGenerator();
  selection_layout_ = CreateSelectionLayout();
  caret_position_ = CreateCaretPosition();
  // The token is kept because the lambda holds this view: the destructor removes it before the
  // controller goes.
  reset_secondary_token_ = formatting_controller_->ResetSecondaryFormattingForPage().Add(
      [this](DocumentFormattingController*, const ResetSecondaryFormattingForPageArgs& args) {
        OnResetSecondaryFormattingForPage(args);
      });
  padding_ = CreatePadding();
  // Padding takes room from the pages, so a change of it goes back to the control as a resize
  // request rather than being handled here.
  padding_token_ =
      padding_->OnChange().Add([this](RichEditControlPadding&) { RequestControlResize(); });
  if (inner == nullptr) return;
  // The options of the three built-in views are watched whichever view this is. Each token is
  // stored beside the options that issued it, since it can be removed only there.
  if (RichEditLayoutOptions* layout = inner->Options().Layout()) {
    for (RichEditNotificationOptions* options :
         {static_cast<RichEditNotificationOptions*>(&layout->DraftView()),
          static_cast<RichEditNotificationOptions*>(&layout->SimpleView()),
          static_cast<RichEditNotificationOptions*>(&layout->PrintLayoutView())}) {
      EventToken token = options->Changed().Add(
          [this, options](RichEditNotificationOptions*,
                          const RichEditNotificationOptionsChangedArgs& args) {
            OnLayoutOptionsChanged(*options, args);
          });
      layout_options_tokens_.emplace_back(options, token);
    }
  }
}

RichEditView::~RichEditView() {
  // StopFormatting has already dropped these subscriptions when it ran. The options belong to the
  // inner control, so a view that was stopped does not reach for them again here.
  if (!formatting_stopped_) {
    UnsubscribePageFormattingComplete();
    for (auto& [options, token] : layout_options_tokens_) options->Changed().Remove(token);
  }
  // The subscriptions are removed while the objects that raise the events still exist; the resets
  // come after.
  UnsubscribeDocumentLayoutEvents();
  if (formatting_controller_)
    formatting_controller_->ResetSecondaryFormattingForPage().Remove(reset_secondary_token_);
  if (padding_) padding_->OnChange().Remove(padding_token_);
  // The layout goes first; the controller's boxes refer to it only through the pages.
  caret_position_.reset();
  // The releases run in the reverse order of Initialize, except for the padding: what reads the
  // layout or the controller goes before them, and the document layout goes after the formatting
  // controller.
  selection_layout_.reset();
  page_view_info_generator_.reset();
  view_info_.reset();
  horizontal_scroll_controller_.reset();
  vertical_scroll_controller_.reset();
  formatting_controller_.reset();
  document_layout_.reset();
  padding_.reset();
}

qw::DocumentModel& RichEditView::DocumentModel() const {
  // Needs a control that has an inner control: the pointer is followed without a check. The
  // accessors below that start from the model share this condition.
  return control_.InnerControl()->GetDocumentModel();
}

const DocumentLayoutUnitConverter& RichEditView::LayoutUnitConverter() const {
  return DocumentModel().LayoutUnitConverter();
}

PieceTable& RichEditView::MainPieceTable() const { return *DocumentModel().MainPieceTable(); }

DocumentSelections& RichEditView::Selections() const { return DocumentModel().Selections(); }

SimpleSelection& RichEditView::Selection() const { return DocumentModel().Selection(); }

DocumentSettings& RichEditView::DocumentSettings() const {
  return DocumentModel().DocumentSettings();
}

FormattingMarkVisibilityOptions& RichEditView::FormattingMarkVisibilityOptions() const {
  return DocumentModel().FormattingMarkVisibilityOptions();
}

// May be null, for a view driven without a background formatter; the callers in this code check
// before use.
BackgroundFormatter* RichEditView::Formatter() const { return control_.ViewHost().Formatter(); }

std::unique_ptr<RichEditControlPadding> RichEditView::CreatePadding() const {
  return std::make_unique<RichEditControlPadding>();
}

std::unique_ptr<qw::DocumentLayout> RichEditView::CreateDocumentLayout(
    qw::DocumentModel& document_model, std::shared_ptr<IBoxMeasurerProvider> provider) {
  return std::make_unique<qw::DocumentLayout>(&document_model, std::move(provider));
}

std::unique_ptr<qw::PageViewInfoGenerator> RichEditView::CreatePageViewInfoGenerator() {
  // A fifth of an inch between pages before the rendering sets the gaps for the zoom.
  const int32_t gap = DocumentModel().LayoutUnitConverter().DocumentsToLayoutUnits(60);
  return std::make_unique<qw::PageViewInfoGenerator>(*this, *document_layout_, PageViewInfos(),
                                                     gap);
}

std::unique_ptr<RichEditViewVerticalScrollController>
RichEditView::CreateVerticalScrollController() {
  return OfficeScrollControllerBase::Create<PlatformRichEditViewVerticalScrollController>(*this);
}

std::unique_ptr<RichEditViewHorizontalScrollController>
RichEditView::CreateHorizontalScrollController() {
  return OfficeScrollControllerBase::Create<PlatformRichEditViewHorizontalScrollController>(*this);
}

std::unique_ptr<ViewSelectionLayout> RichEditView::CreateSelectionLayout() {
  return std::make_unique<ViewSelectionLayout>();
}

std::unique_ptr<qw::CaretPosition> RichEditView::CreateCaretPosition() {
  // The kind of caret follows the story being edited, so OnActivePieceTableChanged makes a new one
  // whenever that story changes. Without an active story the plain kind is made.
  CustomPieceTable* active = DocumentModel().ActivePieceTable();
  if (active != nullptr && active->ContentType()->IsTextBox())
    return qw::CaretPosition::Create<TextBoxCaretPosition>(*this, -1);
  // A header or footer is shown on many pages: its caret keeps the page it is edited on.
  if (active != nullptr && active->ContentType()->IsHeaderFooter())
    return qw::CaretPosition::Create<HeaderFooterCaretPosition>(*this, -1);
  return qw::CaretPosition::Create<qw::CaretPosition>(*this);
}

// Ends the view's part in formatting ahead of its destruction. A second call returns at once.
void RichEditView::StopFormatting() {
  if (formatting_stopped_) return;
  // No ResumeFormatting in this method matches this call: the count stays at least 1, so balanced
  // pairs that run later cannot bring it to 0 and let the formatter go on.
  SuspendFormatting();
  formatting_stopped_ = true;
  // Work already queued for the interface thread finds the token gone and does nothing.
  alive_.reset();
  UnsubscribePageFormattingComplete();
  for (auto& [options, token] : layout_options_tokens_) options->Changed().Remove(token);
  // Emptied so that no token is kept for options that may be gone before the view is.
  layout_options_tokens_.clear();
}

// Runs work that must happen on the interface thread. With a dispatcher it is posted and runs
// later, with formatting suspended when `with_token` is set; without one it runs before this call
// returns.
void RichEditView::QueueOnUiThread(std::function<void()> work, bool with_token) {
  IUiDispatcher* updater = control_.BackgroundThreadUIUpdater();
  if (updater == nullptr) {
    // Run at once by whoever formats, who holds the token already.
    work();
    return;
  }
  // Only a weak pointer travels with the work: a shared one would keep the token alive by itself,
  // and the check below could not tell that the view has stopped.
  std::weak_ptr<const int> alive = alive_;
  updater->Post([this, alive, with_token, work = std::move(work)] {
    // Checked before any member is touched, as `this` may no longer exist when the work gets its
    // turn.
    if (alive.expired()) return;
    if (!with_token) {
      work();
      return;
    }
    // What the work reads (page view infos, their sizes) the worker writes as it lays out.
    SuspendFormatting();
    // Resumes also when the work throws; otherwise the formatter would stay suspended for good.
    Finally resume([this] { ResumeFormatting(); });
    work();
  });
}

// Properties ------------------------------------------------------------------------------------

void RichEditView::SetBackColor(uint32_t value) {
  // Setting the same colour again raises no event.
  if (back_color_ == value) return;
  back_color_ = value;
  RaiseBackColorChanged();
}

// Stores the bounds after growing them to the smallest size the view allows; left and top stay,
// right and bottom give way. With a minimum width of 5, left 10 and right 12 become 10 and 15.
// Pages are not placed anew here: PerformResize does that around this call.
void RichEditView::SetBounds(const Rect& value) {
  Rect bounds = value;
  bounds.right = bounds.left + std::max(bounds.Width(), GetMinWidth());
  bounds.bottom = bounds.top + std::max(bounds.Height(), GetMinHeight());
  if (bounds == bounds_) return;
  bounds_ = bounds;
}

void RichEditView::SetZoomFactor(float value) {
  // The limits apply before the comparison: at the largest zoom, a request for more changes
  // nothing and raises no event.
  const float zoom = std::clamp(value, kMinZoomFactor, kMaxZoomFactor);
  if (zoom == zoom_factor_) return;
  const float old_value = zoom_factor_;
  // The changing event is raised while the old factor is still in force, the changed event after
  // the new one is stored and the pages are placed.
  OnZoomFactorChanging();
  zoom_factor_ = zoom;
  OnZoomFactorChanged(old_value, zoom);
}

Rect RichEditView::ActualPadding() const {
  // Without a padding object, as before Initialize has made it, the padding counts as zero on each
  // side.
  if (!padding_) return {};
  return ScaleByDpi(padding_->Value());
}

// The rectangle holds four distances, not corners, so each is scaled and rounded by itself: at
// 1.25, a padding of 10 becomes 13.
Rect RichEditView::ScaleByDpi(const Rect& p) const {
  const float scale = control_.DpiScaleFactor();
  return {RoundToInt(static_cast<float>(p.left) * scale),
          RoundToInt(static_cast<float>(p.top) * scale),
          RoundToInt(static_cast<float>(p.right) * scale),
          RoundToInt(static_cast<float>(p.bottom) * scale)};
}

void RichEditView::RequestControlResize() { control_.RequestResize(); }

// Zoom ------------------------------------------------------------------------------------------

void RichEditView::OnZoomFactorChanging() { RaiseZoomChanging(); }

void RichEditView::OnZoomFactorChanged(float /*old_value*/, float /*new_value*/) {
  // The pages are placed for the new zoom before the event and the refresh, so handlers and
  // painting find them in their new places.
  PerformZoomFactorChanged();
  RaiseZoomChanged();
  control_.Refresh(RefreshAction::Zoom);
  control_.ViewHost().RaiseUpdateUI();
}

void RichEditView::PerformZoomFactorChanged() {
  {
    // The inner scope limits the suspension to the placing of the pages: the formatter is released
    // again before the host's rendering bracket below.
    SuspendFormatting();
    Finally resume([this] { ResumeFormatting(); });
    // Placing starts from a page and an offset in it rather than from the height scrolled past,
    // and the reset also recomputes the page gaps, which depend on the scale.
    ResetPages(PageGenerationStrategyType::FirstPageOffset);
    OnZoomFactorChangedCore();
    GeneratePages();
  }
  IRichEditViewHost& host = control_.ViewHost();
  host.BeginDocumentRendering();
  host.EndDocumentRendering();
  EnsureOptimalHorizontalScrollPosition();
}

void RichEditView::CorrectZoomFactor() {
  IInnerControl* inner = control_.InnerControl();
  const RichEditBehaviorOptions* behavior = inner ? inner->Options().Behavior() : nullptr;
  if (behavior == nullptr) return;
  // Starts from 1 whatever the current factor is, raises it to the minimum and then cuts it to the
  // maximum: a minimum of 1.5 gives 1.5, a maximum of 0.8 gives 0.8, and the maximum wins if the
  // two cross. The field is written directly, so no zoom event is raised and no page is placed
  // again.
  zoom_factor_ = std::min(std::max(1.0F, behavior->MinZoomFactor()), behavior->MaxZoomFactor());
}

// Formatting ------------------------------------------------------------------------------------

void RichEditView::SuspendFormatting() {
  if (++suspend_formatting_count_ == 1) {
    if (BackgroundFormatter* formatter = Formatter()) formatter->BeginDocumentUpdate();
  }
}

// Needs one call for each SuspendFormatting, which is why callers leave it to a Finally. The
// formatter goes on only when the count is back at 0.
void RichEditView::ResumeFormatting() {
  if (--suspend_formatting_count_ == 0) {
    if (BackgroundFormatter* formatter = Formatter()) formatter->EndDocumentUpdate();
  }
}

// Marks the main story, from its start to the end of its last paragraph, as changed. A full
// primary reset also drops the model's layout state and the placed pages; a lesser reset leaves
// both. Without a formatter only those two resets happen.
void RichEditView::NotifyWholeDocumentChanged(DocumentLayoutResetType reset_type) {
  // The secondary range and the reset are the worker's state too: changed with the token held.
  SuspendFormatting();
  Finally resume([this] { ResumeFormatting(); });
  PieceTable& main = *DocumentModel().MainPieceTable();
  // The range ends at the last paragraph, so the main story must hold at least one.
  const DocumentModelPosition from = DocumentModelPosition::FromLogPosition(&main, 0);
  const DocumentModelPosition to =
      DocumentModelPosition::FromParagraphEnd(&main, main.Paragraphs().Count() - 1);
  if (BackgroundFormatter* formatter = Formatter()) {
    formatter->UpdateSecondaryPositions(from, to);
    // The model's reset comes before the notice, so that the formatter, once told of the change,
    // starts from a story whose old layout state is gone.
    if (reset_type == DocumentLayoutResetType::AllPrimaryLayout) ResetPieceTableLayout(main);
    formatter->NotifyDocumentChanged(from, to, reset_type);
  } else if (reset_type == DocumentLayoutResetType::AllPrimaryLayout) {
    ResetPieceTableLayout(main);
  }
  // Every page is laid out again and placed as it completes: the rows of the pages placed so far
  // go (the scroll position stays), or a page done before the reset would be placed twice.
  if (reset_type == DocumentLayoutResetType::AllPrimaryLayout)
    ResetPages(PageGenerationStrategyType::RunningHeight);
}

void RichEditView::ResetPieceTableLayout(CustomPieceTable& piece_table) {
  qw::DocumentModel& model = DocumentModel();
  // The changes are applied within a model update of this method's own, so callers need not have
  // opened one.
  DocumentModelUpdateScope update(model);
  // The range from 0 to INT32_MAX covers the whole story without asking for its length.
  model.ApplyChangesCore(piece_table,
                         {DocumentModelChangeAction::ResetAllPrimaryLayout,
                          DocumentModelChangeAction::ResetSecondaryLayout,
                          DocumentModelChangeAction::ResetSelectionLayout,
                          DocumentModelChangeAction::ForceResetHorizontalRuler,
                          DocumentModelChangeAction::ForceResetVerticalRuler},
                         0, INT32_MAX);
}

// Prepares the shown pages for painting; EndDocumentRendering must follow, also when this returns
// early. The formatter is given a test of whether the visible pages are placed and a callback that
// sets the gaps. Then the pages are placed afresh if none is left in view, and those without a
// secondary pass get one.
void RichEditView::BeginDocumentRendering() {
  BackgroundFormatter* formatter = Formatter();
  // Without a formatter nobody else sets the gaps, and there is nothing to wait for.
  if (formatter == nullptr) {
    UpdatePageGaps();
    return;
  }
  // The worker's page handlers read the gaps: they are set with the token the rendering takes,
  // before the worker could lay out a page with the old ones.
  formatter->BeginDocumentRendering(
      [this](const DocumentModelPosition&) { return page_view_info_generation_complete_; },
      [this] { UpdatePageGaps(); });
  // The formatter was suspended before this rendering began, so the pages are taken as they are.
  if (formatter->AlreadySuspended()) return;
  PageCollection& pages = document_layout_->Pages();
  if (PageViewInfos().IsEmpty() && pages.Count() > 0) {
    // Every shown page scrolled away: anchor on the last page at the top of its last row.
    ResetPages(PageGenerationStrategyType::FirstPageOffset);
    Page& last = *pages.Last();
    FirstPageOffsetFirstPageAnchor& anchor = page_view_info_generator_->FirstPageOffsetAnchor();
    anchor.page_index = pages.Count() - 1;
    // Stays 0, the top of the page, when the last page has no area, column or row yet.
    anchor.vertical_offset = 0;
    if (last.Areas().Count() > 0) {
      PageArea& area = *last.Areas().Last();
      if (area.Columns().Count() > 0) {
        Column& column = *area.Columns().Last();
        if (column.Rows().Count() > 0) anchor.vertical_offset = column.Rows().Last()->Bounds().top;
      }
    }
    GeneratePages();
  }
  // A page may be placed after its primary layout alone; its rows get their final positions only
  // in the secondary pass, so that is made up for here before the page is painted.
  for (int32_t i = 0; i < PageViewInfos().Count(); ++i) {
    Page* page = PageViewInfos().GetItem(i)->GetPage();
    if (page != nullptr && !page->SecondaryFormattingComplete())
      formatter->PerformPageSecondaryFormatting(*page);
  }
}

void RichEditView::UpdatePageGaps() {
  // Gaps of at least 38 pixels on screen at any zoom, never under 30 documents.
  const float scale = ScaleFactor();
  // Gaps are kept in layout units and drawn scaled, so dividing by the scale keeps their size on
  // screen. If 38 pixels make 570 layout units, at scale 2 the gap is 285 and is drawn as 570
  // again. Rounding up keeps the drawn gap from falling below the size asked for.
  const int32_t minimum_gap = static_cast<int32_t>(std::ceil(
      static_cast<float>(DocumentModel().LayoutUnitConverter().DocumentsToLayoutUnits(30)) /
      scale));
  const IRichEditControl::PageGaps pixels = control_.PageGapsInPixels();
  // The two facing gaps are added before the conversion, so their sum is rounded once.
  const auto gap = [&](int32_t a, int32_t b) {
    return std::max(
        minimum_gap,
        static_cast<int32_t>(std::ceil(static_cast<float>(LayoutUnitsOfPixels(a + b)) / scale)));
  };
  page_view_info_generator_->SetHorizontalPageGap(gap(pixels.left, pixels.right));
  page_view_info_generator_->SetVerticalPageGap(gap(pixels.top, pixels.bottom));
}

void RichEditView::EndDocumentRendering() {
  if (BackgroundFormatter* formatter = Formatter()) formatter->EndDocumentRendering();
}

// Opens and closes a rendering without painting in between: what remains is its preparation, which
// gets the visible pages laid out and placed. While the model is being updated it does nothing, as
// the layout would be made for a half-changed document.
void RichEditView::EnforceFormattingCompleteForVisibleArea() {
  if (DocumentModel().IsUpdateLocked()) return;
  BeginDocumentRendering();
  EndDocumentRendering();
}

// Waits until the primary layout has got as far as the position; returns at once when there is no
// formatter.
void RichEditView::EnsureFormattingCompleteForLogPosition(int32_t log_position) {
  if (BackgroundFormatter* formatter = Formatter())
    formatter->WaitForPrimaryLayoutReachesLogPosition(log_position);
}

void RichEditView::EnsureFormattingCompleteForSelection() {
  EnsureFormattingCompleteForLogPosition(DocumentModel().Selection().NormalizedEnd());
}

void RichEditView::EnsureFormattingCompleteForPreferredPage(int32_t page_index) {
  if (BackgroundFormatter* formatter = Formatter())
    formatter->WaitForPrimaryLayoutReachesPreferredPage(page_index);
}

// Brings one page to its final state, even if it is not in view. Without a formatter the page
// stays as it is, so callers cannot count on it being complete.
void RichEditView::EnsurePageSecondaryFormattingComplete(Page& page) {
  if (page.PrimaryFormattingComplete() && page.SecondaryFormattingComplete()) return;
  BackgroundFormatter* formatter = Formatter();
  if (formatter == nullptr) return;
  // The primary layout comes first: the last position asked for below is read from the page's
  // rows.
  formatter->WaitForPagePrimaryLayoutComplete(page);
  CustomPieceTable* active = DocumentModel().ActivePieceTable();
  formatter->WaitForSecondaryLayoutReachesPosition(page.GetLastPosition(*active));
  // Inside a rendering or an update already begun the wait lays out nothing: the page's pass is
  // made here.
  if (page.PrimaryFormattingComplete() && !page.SecondaryFormattingComplete()) {
    // The count nests, so this works whether or not a caller has already suspended the formatting.
    SuspendFormatting();
    Finally resume([this] { ResumeFormatting(); });
    FinishPage(page);
  }
}

// Activation ------------------------------------------------------------------------------------

void RichEditView::Activate(const Rect& view_bounds) {
  // Positions computed before the view was last left no longer fit the layout that is about to be
  // made.
  caret_position_->Invalidate();
  caret_position_->InvalidateInputPosition();
  selection_layout_->Invalidate();
  // A running worker waits until the view is set up: pages it finished between the reset and the
  // restart below would be placed, then laid out and placed again.
  SuspendFormatting();
  Finally resume([this] { ResumeFormatting(); });
  ResetPages(PageGenerationStrategyType::RunningHeight);
  // The controller starts over before the handlers are attached and the document is announced as
  // changed, so the pages that reach the handlers come from the new layout.
  formatting_controller_->Reset(false);
  ActivateScrollBars();
  SubscribeDocumentLayoutEvents();
  SubscribePageFormattingComplete();
  // The bounds are set before the restart below. The suspensions inside PerformResize and
  // NotifyWholeDocumentChanged nest in the one above, so the worker waits until this method ends.
  PerformResize(view_bounds);
  NotifyWholeDocumentChanged(DocumentLayoutResetType::AllPrimaryLayout);
}

void RichEditView::Deactivate() {
  // Handlers go before the scroll bars: a page finished from here on no longer queues updates for
  // bars that are switched off.
  UnsubscribePageFormattingComplete();
  UnsubscribeDocumentLayoutEvents();
  DeactivateScrollBars();
}

void RichEditView::SubscribeDocumentLayoutEvents() {
  // A set token means the handlers are already attached; a second pair would suspend twice for one
  // detail row.
  if (before_detail_row_token_ != kNoEventToken) return;
  // The two events act as one bracket: the suspension begun before a detail row is made ends with
  // the event after it, which keeps the count balanced.
  before_detail_row_token_ = document_layout_->OnBeforeCreateDetailRow().Add(
      [this](qw::DocumentLayout&) { SuspendFormatting(); });
  after_detail_row_token_ = document_layout_->OnAfterCreateDetailRow().Add(
      [this](qw::DocumentLayout&) { ResumeFormatting(); });
}

void RichEditView::UnsubscribeDocumentLayoutEvents() {
  // One token stands for both, as they are set and cleared together. The layout may be null when
  // the destructor runs on a view that was not initialized.
  if (before_detail_row_token_ == kNoEventToken || !document_layout_) return;
  document_layout_->OnBeforeCreateDetailRow().Remove(before_detail_row_token_);
  document_layout_->OnAfterCreateDetailRow().Remove(after_detail_row_token_);
  before_detail_row_token_ = kNoEventToken;
  after_detail_row_token_ = kNoEventToken;
}

void RichEditView::SubscribePageFormattingComplete() {
  // Guards against a second subscription, which would handle each finished page twice.
  if (page_started_token_ != kNoEventToken) return;
  page_started_token_ = formatting_controller_->PageFormattingStarted().Add(
      [this](DocumentFormattingController*, const PageFormattingCompleteEventArgs& args) {
        OnPageFormattingStarted(args);
      });
  page_complete_token_ = formatting_controller_->PageFormattingComplete().Add(
      [this](DocumentFormattingController*, const PageFormattingCompleteEventArgs& args) {
        OnPageFormattingComplete(args);
      });
}

void RichEditView::UnsubscribePageFormattingComplete() {
  // Checks one token for the pair, as above; the clearing below lets the next Activate subscribe
  // again and makes a repeated call do nothing.
  if (page_started_token_ == kNoEventToken || !formatting_controller_) return;
  formatting_controller_->PageFormattingStarted().Remove(page_started_token_);
  formatting_controller_->PageFormattingComplete().Remove(page_complete_token_);
  page_started_token_ = kNoEventToken;
  page_complete_token_ = kNoEventToken;
}

void RichEditView::ActivateScrollBars() {
  vertical_scroll_controller_->Activate();
  horizontal_scroll_controller_->Activate();
}

void RichEditView::DeactivateScrollBars() {
  vertical_scroll_controller_->Deactivate();
  horizontal_scroll_controller_->Deactivate();
}

// Pages -----------------------------------------------------------------------------------------

void RichEditView::ResetPages(PageGenerationStrategyType strategy) {
  // Remembered for GeneratePages, which compares them to see whether other pages came into view. A
  // second reset in a row finds no pages and keeps the numbers of the first.
  if (!PageViewInfos().IsEmpty()) {
    old_first_page_index_ = PageViewInfos().First()->Index();
    old_last_page_index_ = PageViewInfos().Last()->Index();
  }
  // The caret lets go of its page view info before the collection below is emptied.
  caret_position_->InvalidatePageViewInfo();
  PageViewInfos().Clear();
  page_view_info_generation_complete_ = false;
  page_view_info_generation_is_about_to_complete_ = false;
  // Back to 0, so that a page finished next makes OnPageFormattingComplete count the ones before
  // it again.
  generated_page_count_ = 0;
  // The gaps follow the scale at once: gaps made for a tiny zoom, scaled by a huge one, would
  // not fit the page rows' pixel coordinates.
  UpdatePageGaps();
  page_view_info_generator_->Reset(strategy);
}

// Places the pages already laid out, updates the scroll bars and asks for the secondary layout of
// exactly the pages shown. Meant to follow ResetPages, with the formatter held; pages still to
// come are added by OnPageFormattingComplete.
void RichEditView::GeneratePages() {
  PageViewInfos().Clear();
  // Only the pages around the viewport are placed: the cost does not grow with the page scrolled
  // to.
  PageCollection& pages = document_layout_->Pages();
  // An empty answer leaves the completeness flag as it was, which after ResetPages is false.
  if (const std::optional<ProcessPageResult> result =
          page_view_info_generator_->ProcessPages(pages))
    page_view_info_generation_complete_ =
        *result == ProcessPageResult::VisiblePagesGenerationComplete;
  // A page still being laid out is counted when it is finished.
  generated_page_count_ = pages.Count();
  while (generated_page_count_ > 0 &&
         !pages.GetItem(generated_page_count_ - 1)->PrimaryFormattingComplete())
    --generated_page_count_;
  // With no page in view there is no range to ask for, and the scroll bars and the event are left
  // alone.
  if (!PageViewInfos().IsEmpty()) {
    page_view_info_generator_->CalculateWidthParameters();
    UpdateVerticalScrollBar();
    UpdateHorizontalScrollBar();
    PieceTable& main = *DocumentModel().MainPieceTable();
    const DocumentModelPosition from = PageFirstPosition(*PageViewInfos().First()->GetPage(), main);
    const DocumentModelPosition to = PageLastPosition(*PageViewInfos().Last()->GetPage(), main);
    if (BackgroundFormatter* formatter = Formatter()) {
      // The range is set before the notice, so the secondary pass is asked for the pages in view
      // and not for those scrolled away.
      formatter->UpdateSecondaryPositions(from, to);
      formatter->NotifyDocumentChanged(from, to, DocumentLayoutResetType::SecondaryLayout);
    }
    // Scrolling within the same pages raises nothing. If ResetPages found no pages earlier, the
    // remembered numbers are -1, which match no page, and the event is raised.
    if (PageViewInfos().First()->Index() != old_first_page_index_ ||
        PageViewInfos().Last()->Index() != old_last_page_index_) {
      control_.ViewHost().RaiseVisiblePagesChanged();
    }
  }
  // Cleared so that numbers from this generation are not compared with a later one.
  old_first_page_index_ = -1;
  old_last_page_index_ = -1;
}

void RichEditView::OnResetSecondaryFormattingForPage(
    const ResetSecondaryFormattingForPageArgs& args) {
  if (BackgroundFormatter* formatter = Formatter())
    formatter->ResetSecondaryFormattingForPage(args.page, args.page_index);
}

void RichEditView::OnPageFormattingStarted(const PageFormattingCompleteEventArgs& args) {
  // Once the generator has said that the view is about to fill, further pages are not asked about
  // until ResetPages clears the flag.
  if (page_view_info_generation_is_about_to_complete_ || args.page == nullptr) return;
  // The page just started is the last in the list, so its index is the count less one.
  const int32_t index = document_layout_->Pages().Count() - 1;
  page_view_info_generation_is_about_to_complete_ =
      !page_view_info_generator_->PreProcessPage(*args.page, index);
}

// Runs on whichever thread formats. It places the finished page, together with pages before it
// that came without an event, and queues the scroll bar updates for the interface thread instead
// of touching the bars here.
void RichEditView::OnPageFormattingComplete(const PageFormattingCompleteEventArgs& args) {
  if (control_.IsDestroying() || args.page == nullptr) return;
  const bool document_complete = args.document_formatting_complete;
  PageViewInfo* last_shown = PageViewInfos().Last();
  // A page that is already the last one shown is not processed again, or it would appear twice;
  // the final scroll bar check below still runs for it.
  if (last_shown == nullptr || last_shown->GetPage() != args.page) {
    const bool was_complete = page_view_info_generation_complete_;
    PageCollection& pages = document_layout_->Pages();
    const int32_t index = pages.Count() - 1;
    // The pages layout kept from before an edit and took back whole once it settled come without
    // an event of their own: the generator counts them before the page finished after them, or
    // the scroll bars would leave them out until the next generation.
    for (; generated_page_count_ < index; ++generated_page_count_) {
      Page& kept = *pages.GetItem(generated_page_count_);
      if (kept.PrimaryFormattingComplete())
        page_view_info_generation_complete_ =
            page_view_info_generator_->ProcessPage(kept, generated_page_count_) ==
            ProcessPageResult::VisiblePagesGenerationComplete;
    }
    page_view_info_generation_complete_ =
        page_view_info_generator_->ProcessPage(*args.page, index) ==
        ProcessPageResult::VisiblePagesGenerationComplete;
    generated_page_count_ = index + 1;
    // A horizontal update keeps a vertical one after it, as each page had before.
    bool vertical_after_horizontal = false;
    // The widths matter once the set of visible pages is settled or has opened again, and at the
    // end of the document; pages in between do not update the horizontal bar.
    if (was_complete != page_view_info_generation_complete_ || document_complete) {
      page_view_info_generator_->CalculateWidthParameters();
      QueueOnUiThread([this] { UpdateHorizontalScrollBar(); }, true);
      vertical_after_horizontal = true;
    }
    if (page_view_info_generation_complete_) {
      // Once the visible pages are placed, the secondary layout may go as far as the end of this
      // page.
      if (BackgroundFormatter* formatter = Formatter()) {
        PieceTable& main = *DocumentModel().MainPieceTable();
        formatter->ExtendSecondaryLayoutEnd(PageLastPosition(*args.page, main));
      }
    }
    // The update reads the pages as they are when it runs, so one queued update serves every
    // page finished before it begins: the worker's run through the document costs the event loop
    // one update (and one hand-over of the token) per turn, not one per page.
    if (!std::exchange(vertical_scroll_bar_update_queued_, true) || vertical_after_horizontal) {
      QueueOnUiThread(
          [this] {
            // Cleared before the bar is updated: a page finished after this queues an update of
            // its own and is not missed.
            vertical_scroll_bar_update_queued_ = false;
            UpdateVerticalScrollBar();
          },
          true);
    }
  }
  // Outside the block above, so the bar is brought into step at the end of the document even when
  // the last page had been placed before.
  if (document_complete) QueueOnUiThread([this] { EnsureVerticalScrollBarSynchronized(); }, true);
}

// Scrolling -------------------------------------------------------------------------------------

void RichEditView::OnVerticalScroll() {
  {
    // The inner scope ends the suspension before the refresh, so the formatter is not held while
    // the control redraws.
    SuspendFormatting();
    Finally resume([this] { ResumeFormatting(); });
    ResetPages(PageGenerationStrategyType::RunningHeight);
    // Must stand between the reset and the generation: the pages are placed from the height
    // scrolled out at the top.
    page_view_info_generator_->SetTopInvisibleHeight(
        vertical_scroll_controller_->GetTopInvisibleHeight());
    GeneratePages();
  }
  control_.Refresh(RefreshAction::Transforms);
}

void RichEditView::OnHorizontalScroll() {
  // No page is placed again: the horizontal position enters only in CreateTransformMatrix, which
  // subtracts it when drawing and hit testing.
  page_view_info_generator_->SetLeftInvisibleWidth(
      horizontal_scroll_controller_->GetLeftInvisibleWidth());
  control_.Refresh(RefreshAction::Transforms);
}

// Brings the top of the page to the top of the view. The index is not checked here, so it must
// name a page the layout has.
void RichEditView::ScrollToPage(int32_t page_index) {
  {
    SuspendFormatting();
    Finally resume([this] { ResumeFormatting(); });
    ResetPages(PageGenerationStrategyType::FirstPageOffset);
    // The first pass places the pages from this anchor, the given page at offset 0.
    FirstPageOffsetFirstPageAnchor& anchor = page_view_info_generator_->FirstPageOffsetAnchor();
    anchor.page_index = page_index;
    anchor.vertical_offset = 0;
    GeneratePages();
    // The second pass places the same position by running height, the strategy OnVerticalScroll
    // works with, so later scrolling starts from where this ends.
    ResetPages(PageGenerationStrategyType::RunningHeight);
    GeneratePages();
  }
  UpdateVerticalScrollBar();
  control_.Refresh(RefreshAction::Transforms);
}

void RichEditView::UpdateVerticalScrollBar() { vertical_scroll_controller_->UpdateScrollBar(); }

void RichEditView::UpdateHorizontalScrollBar() { horizontal_scroll_controller_->UpdateScrollBar(); }

void RichEditView::EnsureVerticalScrollBarSynchronized() {
  vertical_scroll_controller_->EnsureSynchronized();
}

void RichEditView::EnsureOptimalHorizontalScrollPosition() {
  qw::DocumentModel& model = DocumentModel();
  {
    DocumentModelUpdateScope update(model);
    UpdateHorizontalScrollPosition();
  }
  // Still locked after the scope above only if a caller has an update open; the redraw is then
  // noted with that update. Otherwise nothing is requested here.
  if (model.IsUpdateLocked())
    model.ApplyChangesCore(*model.MainPieceTable(), {DocumentModelChangeAction::Redraw}, -1, -1);
}

void RichEditView::UpdateHorizontalScrollPosition() {
  qw::PageViewInfoGenerator& generator = *page_view_info_generator_;
  // Only pages wider than the view need a horizontal offset; when they fit, the offset goes back
  // to 0, so no earlier scroll remains. The generator is set before the bar, which shows the
  // generator's value.
  if (generator.VisibleWidth() < generator.TotalWidth()) {
    const PageViewInfo* widest = GetWidestPageViewInfo();
    // Without a page to judge by the offset is 0, and a correction larger than the offset must not
    // make it negative.
    generator.SetLeftInvisibleWidth(
        widest ? std::max<int64_t>(0, GetOptimalLeftInvisibleWidth(*widest)) : 0);
  } else {
    generator.SetLeftInvisibleWidth(0);
  }
  horizontal_scroll_controller_->UpdateScrollBar();
}

int64_t RichEditView::GetOptimalLeftInvisibleWidth(const PageViewInfo& page_view_info) const {
  const Page& page = *page_view_info.GetPage();
  // The window's width is brought to layout units by dividing out the scale, so that it compares
  // with the page's width and margins below.
  const int64_t v = RoundToInt(static_cast<float>(bounds_.Width()) / ScaleFactor());
  const int64_t w = page.Bounds().Width();
  const int64_t g = page_view_info_generator_->HorizontalPageGap();
  const int64_t h = g / 2;
  const int64_t c = page.ClientBounds().left;
  const int64_t k = GetHorizontalOffsetCorrection();
  // The page and its gap fit as a whole, so nothing is scrolled away. With a page of 1000 and a
  // gap of 100, this holds from 1101 on.
  if (v > w + g) return 0;
  // The page fits but its gap does not: the overhang is shared between both sides. With a page of
  // 1000, a gap of 100, a view of 1040 and no correction, the result is (1100 - 1040) / 2 = 30.
  if (v > w)
    return static_cast<int64_t>(static_cast<double>(w + g - v) / 2.0 - static_cast<double>(k));
  if (v > page.ClientBounds().right - c + h) return w + g - v - k;
  // Not even the text fits: the view starts at the text's left edge, past half the gap and the
  // left margin. A gap of 100 and a margin of 100 give 150 before the correction.
  return h + c - k;
}

// Looks at the first page of each row and takes the one whose text begins farthest right on
// screen; on a tie the upper row stays. Null when there are no rows or the first one is empty.
PageViewInfo* RichEditView::GetWidestPageViewInfo() const {
  const PageViewInfoRowCollection& rows = page_view_info_generator_->ActiveGenerator().PageRows();
  if (rows.Count() == 0 || rows.First()->Count() == 0) return nullptr;
  PageViewInfo* result = nullptr;
  float widest = 0;
  for (int32_t i = 0; i < rows.Count(); ++i) {
    PageViewInfoRow& row = *rows.GetItem(i);
    // Rows without pages are passed over, as they have no first page to measure.
    if (row.Count() == 0) continue;
    PageViewInfo* first = row.First();
    const float right = static_cast<float>(first->GetPage()->ClientBounds().left) * ScaleFactor() +
                        static_cast<float>(first->Bounds().left);
    // The null test lets the first candidate in whatever its value, so a negative edge counts as
    // well.
    if (result == nullptr || right > widest) {
      result = first;
      widest = right;
    }
  }
  return result;
}

int32_t RichEditView::GetPhysicalLeftInvisibleWidth() const {
  return horizontal_scroll_controller_->GetPhysicalLeftInvisibleWidth();
}

// Resize ----------------------------------------------------------------------------------------

void RichEditView::OnResize(const Rect& bounds, bool /*ensure_caret_visible_on_resize*/,
                            bool ensure_optimal_horizontal_scroll_position) {
  PerformResize(bounds);
  IRichEditViewHost& host = control_.ViewHost();
  // A rendering with nothing drawn in it, so the pages for the new size are prepared before the
  // horizontal position is worked out from them.
  host.BeginDocumentRendering();
  host.EndDocumentRendering();
  if (ensure_optimal_horizontal_scroll_position) EnsureOptimalHorizontalScrollPosition();
}

void RichEditView::PerformResize(const Rect& bounds) {
  DocumentModelUpdateScope update(DocumentModel());
  // The page rows are the worker's too: the model update suspends it through the control, and
  // a view driven without one suspends it here.
  SuspendFormatting();
  // Destroyed in reverse order: the formatting resumes while the model update is still open, and
  // that ends last.
  Finally resume([this] { ResumeFormatting(); });
  SetBounds(bounds);
  // The reset follows the new bounds and comes before OnResizeCore, and the pages are placed only
  // when both are done, so none is placed by the old size.
  ResetPages(PageGenerationStrategyType::FirstPageOffset);
  OnResizeCore();
  GeneratePages();
}

// Coordinates -----------------------------------------------------------------------------------

ViewTransform RichEditView::CreateTransformMatrix(const Rect& page_client_bounds) const {
  // Page bounds are laid out with the vertical scroll already in them, while the horizontal scroll
  // is not; so only the left offset takes the scrolled-out width off.
  return {ScaleFactor(),
          static_cast<float>(page_client_bounds.left - GetPhysicalLeftInvisibleWidth()),
          static_cast<float>(page_client_bounds.top)};
}

Point RichEditView::CreatePhysicalPoint(const PageViewInfo& page_view_info, Point logical) const {
  return CreateTransformMatrix(page_view_info.ClientBounds()).ToPhysical(logical);
}

Point RichEditView::CreateLogicalPoint(const Rect& page_client_bounds, Point physical) const {
  return CreateTransformMatrix(page_client_bounds).ToLogical(physical);
}

Rect RichEditView::CreatePhysicalRectangle(const PageViewInfo& page_view_info,
                                           const Rect& bounds) const {
  return CreatePhysicalRectangle(page_view_info.ClientBounds(), bounds);
}

Rect RichEditView::CreatePhysicalRectangle(const Rect& page_client_bounds,
                                           const Rect& bounds) const {
  return CreateTransformMatrix(page_client_bounds).ToPhysical(bounds);
}

Rect RichEditView::CreateLogicalRectangle(const PageViewInfo& page_view_info,
                                          const Rect& bounds) const {
  return CreateTransformMatrix(page_view_info.ClientBounds()).ToLogical(bounds);
}

Rect RichEditView::CreatePhysicalRectangleFast(const PageViewInfo& page_view_info,
                                               const Rect& bounds) const {
  // Truncates where CreatePhysicalRectangle rounds, and adds a scaled size to the corner instead
  // of mapping the far corner. Rectangles of one size thus stay equal wherever they lie, but edges
  // may be off by one from the other method: at scale 1.5 without offset, 1 to 2 gives 1 to 2 here
  // and 2 to 3 there.
  const float scale = ScaleFactor();
  const Rect& client = page_view_info.ClientBounds();
  const int32_t left =
      TruncToInt(scale * static_cast<float>(bounds.left) +
                 static_cast<float>(client.left - GetPhysicalLeftInvisibleWidth()));
  const int32_t top =
      TruncToInt(scale * static_cast<float>(bounds.top) + static_cast<float>(client.top));
  return {left, top, left + TruncToInt(scale * static_cast<float>(bounds.Width())),
          top + TruncToInt(scale * static_cast<float>(bounds.Height()))};
}

int32_t RichEditView::LayoutUnitsOfPixels(int32_t pixels) const {
  const DocumentLayoutUnitConverter& converter = DocumentModel().LayoutUnitConverter();
  return converter.PixelsToLayoutUnits(pixels, converter.ScreenDpi());
}

Rect RichEditView::GetPixelPhysicalBounds(const PageViewInfo& page_view_info,
                                          const Rect& logical_bounds) const {
  const DocumentLayoutUnitConverter& converter = DocumentModel().LayoutUnitConverter();
  const float dpi = converter.ScreenDpi();
  const float scale = ScaleFactor();
  // The view's bounds are taken into the page's coordinates, so subtracting their corner gives a
  // distance from the window's corner with the scroll already accounted for.
  const Rect view = CreateLogicalRectangle(page_view_info, bounds_);
  // The zoom applies in layout units before the change to pixels: an edge 200 units from the
  // view's left at scale 2 is converted as 400.
  const int32_t x = converter.LayoutUnitsToPixels(
      TruncToInt(static_cast<float>(logical_bounds.left - view.left) * scale), dpi);
  const int32_t y = converter.LayoutUnitsToPixels(
      TruncToInt(static_cast<float>(logical_bounds.top - view.top) * scale), dpi);
  const int32_t width = converter.LayoutUnitsToPixels(
      TruncToInt(static_cast<float>(logical_bounds.Width()) * scale), dpi);
  const int32_t height = converter.LayoutUnitsToPixels(
      TruncToInt(static_cast<float>(logical_bounds.Height()) * scale), dpi);
  const Rect padding = ActualPadding();
  // The page area begins inside the padding and the rulers, so both are added to get from the
  // view's corner to the control's. They are pixels already and are not scaled.
  const int32_t dx = padding.left + control_.ViewHost().VerticalRulerWidth();
  const int32_t dy = padding.top + control_.ViewHost().HorizontalRulerHeight();
  return {x + dx, y + dy, x + dx + width, y + dy + height};
}

Rect RichEditView::CalculatePageContentClipBounds(const PageViewInfo& page_view_info) const {
  const float scale = ScaleFactor();
  const Rect& client = page_view_info.ClientBounds();
  // The rectangle starts at the page's own origin. Sizes round up so that a partly covered unit is
  // not clipped, and the height has one unit more: at scale 2, a client area of 1001 by 1001 gives
  // 501 by 502 before the inflation.
  return InflatePageContentClipBounds(
      {0, 0, static_cast<int32_t>(std::ceil(static_cast<float>(client.Width()) / scale)),
       static_cast<int32_t>(std::ceil(static_cast<float>(client.Height()) / scale)) + 1});
}

Rect RichEditView::InflatePageContentClipBounds(const Rect& rect) const {
  const Rect padding = ActualPadding();
  // 3/4 of the padding, rounded half away from zero, over a 64-bit product.
  auto three_quarters = [](int64_t v) {
    const int64_t product = 3 * v;
    // Adding 2 before dividing by 4 rounds to the nearest; the negative case is turned positive
    // first because integer division cuts towards zero. A value of 2 makes 6, then 8 / 4 = 2, and
    // -2 gives -2.
    return static_cast<int32_t>(product >= 0 ? (product + 2) / 4 : -((-product + 2) / 4));
  };
  const int32_t a = three_quarters(LayoutUnitsOfPixels(padding.left));
  const int32_t b = three_quarters(LayoutUnitsOfPixels(padding.top));
  // Only left and top move outwards, which lets content reach into the padding on those sides;
  // right and bottom stay.
  return {rect.left - a, rect.top - b, rect.right, rect.bottom};
}

// Finds which vertical part of `source`, an image of the whole page, matches the part of the page
// in the view port. With a source from 0 to 500, a page from 100 to 1100 and a view port from 300
// to 800, the ratio is 0.5 and the result runs from 100 to 350. Left and right are kept.
Rect RichEditView::MapVisibleFragment(const Rect& source,
                                      const PageViewInfo& page_view_info) const {
  const Rect& page = page_view_info.Bounds();
  // A page without height would make the ratio a division by zero, so the answer is empty.
  if (page.Height() <= 0) return {};
  const Rect& view_port = page_view_info_generator_->ViewPortBounds();
  const int32_t visible_top = std::max(page.top, view_port.top);
  const int32_t visible_bottom = std::min(page.bottom, view_port.bottom);
  // A page wholly outside the view port would give a negative height; it becomes 0.
  const int32_t visible_height = std::max(0, visible_bottom - visible_top);
  const double ratio = static_cast<double>(source.Height()) / page.Height();
  // The top rounds down and the height up, so the fragment does not start late by rounding.
  const int32_t top =
      source.top + static_cast<int32_t>(std::floor(ratio * (visible_top - page.top)));
  const int32_t height = static_cast<int32_t>(std::ceil(ratio * visible_height));
  return {source.left, top, source.right, top + height};
}

// Page lookup -----------------------------------------------------------------------------------

PageViewInfoRow* RichEditView::GetPageViewInfoRowFromPoint(Point point, bool strict) const {
  return page_view_info_generator_->GetPageRowAtPoint(point, strict);
}

// Finds the row first and then the page in it; null when the point meets neither. `strict` goes to
// both searches.
PageViewInfo* RichEditView::GetPageViewInfoFromPoint(Point physical, bool strict) {
  // The worker's page handlers change the rows: read them with the token held.
  BackgroundFormatter* formatter = Formatter();
  if (formatter != nullptr) formatter->SuspendWorkThread();
  PageViewInfo* result = nullptr;
  if (PageViewInfoRow* row = GetPageViewInfoRowFromPoint(physical, strict))
    result = row->GetPageAtPoint(physical, strict);
  if (formatter != nullptr) formatter->ResumeWorkThread();
  return result;
}

// Searches only the pages placed at the moment, so a page that is laid out but scrolled away gives
// null.
PageViewInfo* RichEditView::LookupPageViewInfoByPage(const Page& page) const {
  for (int32_t i = 0; i < PageViewInfos().Count(); ++i) {
    if (PageViewInfos().GetItem(i)->GetPage() == &page) return PageViewInfos().GetItem(i);
  }
  return nullptr;
}

int32_t RichEditView::CalculateFirstInvisiblePageIndexBackward() const {
  const PageViewInfoRowCollection& rows = page_view_info_generator_->ActiveGenerator().PageRows();
  if (rows.Count() == 0 || rows.First()->Count() == 0) return -1;
  // With page 3 first in view the answer is 2. With page 0 in view it is -1, the same as when
  // nothing is shown.
  return rows.First()->First()->Index() - 1;
}

int32_t RichEditView::CalculateFirstInvisiblePageIndexForward() const {
  const PageViewInfoRowCollection& rows = page_view_info_generator_->ActiveGenerator().PageRows();
  if (rows.Count() == 0 || rows.Last()->Count() == 0) return -1;
  // Not compared with the page count: when the last page of the document is in view, the answer is
  // one past the last index.
  return rows.Last()->Last()->Index() + 1;
}

// Hit tests -------------------------------------------------------------------------------------

bool RichEditView::PerformStrictPageViewInfoHitTest(const PageViewInfo& page_view_info,
                                                    Point point) const {
  const Rect& r = page_view_info.ClientBounds();
  // Left and top belong to the page, right and bottom do not, so a point on an edge shared by two
  // rectangles counts for one of them only.
  return point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
}

// The result is not null even for a miss: it then carries no page, and the callers ask IsValid how
// deep the test got.
std::unique_ptr<BoxHitTestResult> RichEditView::HitTestCore(const BoxHitTestRequest& request,
                                                            bool strict_hit_into_page_bounds) {
  auto result = std::make_unique<BoxHitTestResult>(document_layout_.get(), request.piece_table);
  result->SetPhysicalPoint(request.physical_point);
  PageViewInfo* page_view_info =
      GetPageViewInfoFromPoint(request.physical_point, strict_hit_into_page_bounds);
  if (page_view_info == nullptr) return result;
  // The page's client bounds leave the horizontal scroll out, so the scrolled-out width is added
  // to the point's x before the comparison.
  if (strict_hit_into_page_bounds &&
      !PerformStrictPageViewInfoHitTest(
          *page_view_info, Point{request.physical_point.x + GetPhysicalLeftInvisibleWidth(),
                                 request.physical_point.y})) {
    return result;
  }
  Page& page = *page_view_info->GetPage();
  // Held until the return, so the worker cannot move the rows between finishing the page and
  // reading them.
  SuspendFormatting();
  Finally resume([this] { ResumeFormatting(); });
  FinishPage(page);
  result->SetPage(&page);
  result->IncreaseDetailsLevel(DocumentLayoutDetailsLevel::Page);
  const Point logical = CreateLogicalPoint(page_view_info->ClientBounds(), request.physical_point);
  result->SetLogicalPoint(logical);
  CustomPieceTable* active = DocumentModel().ActivePieceTable();
  // Objects of other stories on the page are passed over, so a click while editing the body does
  // not pick an object anchored in the header.
  result->SetFloatingObjectBox(CalculateFloatingObjectHitTest(
      page, logical, [active](FloatingObjectBox& box) { return box.PieceTable() == active; }));
  // A test for the page alone stops here and only notes which page a floating object would be on;
  // finer levels go down into the page's contents.
  if (request.details_level > DocumentLayoutDetailsLevel::Page) {
    // The request is const and lacks the page coordinates, so they are put into a copy.
    BoxHitTestRequest page_request = request;
    page_request.logical_point = logical;
    HitTestPage(page, page_request, *result);
  } else {
    result->SetFloatingObjectBoxPage(&page);
  }
  return result;
}

// A page scrolled into view has its secondary pass when it is painted; a hit test or a caret
// before that (Page Down places the caret at the point it kept, on the page now there) reads the
// rows where that pass puts them. Called with the formatting suspended.
void RichEditView::FinishPage(Page& page) {
  // Does nothing without a formatter, before the primary layout is done, as the rows are not there
  // yet, or once the secondary pass has been made.
  BackgroundFormatter* formatter = Formatter();
  if (formatter != nullptr && page.PrimaryFormattingComplete() &&
      !page.SecondaryFormattingComplete())
    formatter->PerformPageSecondaryFormatting(page);
}

void RichEditView::HitTestPage(Page& page, const BoxHitTestRequest& request,
                               BoxHitTestResult& result) {
  BoxHitTestCalculator calculator(request, result);
  calculator.HitTest(page);
}

// Tests against the active story, and strictly: a point outside the pages finds nothing. Null also
// when something was hit, but not down to the level asked for.
std::unique_ptr<BoxHitTestResult> RichEditView::CalculateHitTest(Point physical,
                                                                 DocumentLayoutDetailsLevel level) {
  BoxHitTestRequest request(DocumentModel().ActivePieceTable());
  request.physical_point = physical;
  request.details_level = level;
  request.accuracy = static_cast<uint32_t>(DefaultHitTestPageAccuracy());
  std::unique_ptr<BoxHitTestResult> result = HitTestCore(request, true);
  if (!result->IsValid(level)) return nullptr;
  return result;
}

std::unique_ptr<BoxHitTestResult> RichEditView::CalculateNearestCharacterHitTest(
    Point physical, CustomPieceTable* piece_table) {
  BoxHitTestRequest request(piece_table);
  request.physical_point = physical;
  request.details_level = DocumentLayoutDetailsLevel::Character;
  request.accuracy = static_cast<uint32_t>(DefaultHitTestPageAccuracy());
  // The lowest bit of the default accuracy decides whether the point must lie on the page or the
  // closest one will do.
  std::unique_ptr<BoxHitTestResult> result =
      HitTestCore(request, (DefaultHitTestPageAccuracy() & 1) != 0);
  if (!result->IsValid(DocumentLayoutDetailsLevel::Character)) return nullptr;
  return result;
}

std::unique_ptr<BoxHitTestResult> RichEditView::CalculateNearestPageHitTest(Point physical,
                                                                            bool strict) {
  BoxHitTestRequest request(DocumentModel().ActivePieceTable());
  request.physical_point = physical;
  request.details_level = DocumentLayoutDetailsLevel::Page;
  // No accuracy flags are needed, as the test goes no deeper than the page; the caller's `strict`
  // alone decides about points beside it.
  request.accuracy = 0;
  std::unique_ptr<BoxHitTestResult> result = HitTestCore(request, strict);
  if (!result->IsValid(DocumentLayoutDetailsLevel::Page)) return nullptr;
  return result;
}

FloatingObjectBox* RichEditView::CalculateFloatingObjectHitTest(
    Page& page, Point logical, const FloatingObjectPredicate& accept) {
  // Objects in front of the text are tried before those behind it, so where the two overlap the
  // visible one is found.
  if (std::unique_ptr<FloatingObjectBoxList> front = page.GetSortedNonBackgroundFloatingObjects()) {
    if (FloatingObjectBox* hit = CalculateFloatingObjectHitTestCore(*front, logical, accept))
      return hit;
  }
  if (const FloatingObjectBoxList* back = page.InnerBackgroundFloatingObjects())
    return CalculateFloatingObjectHitTestCore(*back, logical, accept);
  return nullptr;
}

FloatingObjectBox* RichEditView::CalculateFloatingObjectHitTestCore(
    const FloatingObjectBoxList& list, Point logical, const FloatingObjectPredicate& accept) {
  // The last drawn is on top.
  for (int32_t i = list.Count() - 1; i >= 0; --i) {
    FloatingObjectBox* box = list.GetItem(i);
    // The point is taken back into the box's own coordinates instead of transforming the box, so a
    // turned object can be tested against plain upright bounds.
    const Point point = box->TransformPointBackward(logical);
    const Rect& bounds = box->Bounds();
    const bool inside = point.x >= bounds.left && point.x < bounds.right && point.y >= bounds.top &&
                        point.y < bounds.bottom;
    // A box that is hit but refused does not end the search: the one below it is tried next.
    if (inside && accept(*box)) return box;
  }
  return nullptr;
}

Rect RichEditView::GetHitElementPixelBounds(Point physical, DocumentLayoutDetailsLevel level) {
  std::unique_ptr<BoxHitTestResult> result = CalculateHitTest(physical, level);
  if (!result) return {};
  PageViewInfo* page_view_info = LookupPageViewInfoByPage(*result->GetPageValue());
  if (page_view_info == nullptr) return {};
  const Page& page = *result->GetPageValue();
  return GetPixelPhysicalBounds(*page_view_info, page.Bounds());
}

// The model's view of the layout
// -------------------------------------------------------------------

namespace {

// A layout position that looks for its page from a given page on.
class PageSearchLayoutPosition final : public DocumentLayoutPosition {
 public:
  // A negative first page, as for a caller with no page in mind, means a search from page 0.
  PageSearchLayoutPosition(RichEditView& view, CustomPieceTable* piece_table, int32_t log_position,
                           int32_t first_page_index)
      : DocumentLayoutPosition(&view.DocumentLayout(), piece_table, log_position),
        view_(view),
        first_page_index_(std::max(0, first_page_index)) {}
  void EnsureFormattingComplete() override {
    // The wait is by position in the main story. Other stories have positions of their own, which
    // say nothing of how far the body's layout has come, so for them nothing is waited for.
    if (PieceTable()->IsMain()) view_.EnsureFormattingCompleteForLogPosition(LogPosition());
  }

 protected:
  DocumentLayoutDetailsLevel UpdateFromPages(PageCollection& pages,
                                             DocumentLayoutDetailsLevel level) override {
    if (level < DocumentLayoutDetailsLevel::Page) return DocumentLayoutDetailsLevel::None;
    EnsureFormattingComplete();
    // The wait above may have added pages, so the starting page is limited only afterwards: a
    // start at 7 in a layout of 3 pages begins at 2.
    return UpdatePage(pages, std::min(first_page_index_, pages.Count() - 1), level);
  }

 private:
  RichEditView& view_;
  int32_t first_page_index_;
};

}  // namespace

int32_t RichEditView::GetPageIndexFromPoint(Point physical_point, bool strict_search) {
  PageViewInfo* page_view_info = GetPageViewInfoFromPoint(physical_point, strict_search);
  return page_view_info ? page_view_info->Index() : -1;
}

// Follows the same steps as the box hit test above, but answers null for a miss instead of an
// empty result.
std::unique_ptr<RichEditHitTestResultCore> RichEditView::HitTestCore(
    const RichEditHitTestRequest& request, bool strict_hit_into_page_bounds) {
  PageViewInfo* page_view_info =
      GetPageViewInfoFromPoint(request.physical_point, strict_hit_into_page_bounds);
  if (page_view_info == nullptr) return nullptr;
  if (strict_hit_into_page_bounds &&
      !PerformStrictPageViewInfoHitTest(
          *page_view_info, Point{request.physical_point.x + GetPhysicalLeftInvisibleWidth(),
                                 request.physical_point.y})) {
    return nullptr;
  }
  const Point logical = CreateLogicalPoint(page_view_info->ClientBounds(), request.physical_point);
  SuspendFormatting();
  Finally resume([this] { ResumeFormatting(); });
  if (Page* page = page_view_info->GetPage()) FinishPage(*page);
  // The namespace is needed: without it the name would find the member HitTestPage, which takes
  // other arguments.
  return qw::HitTestPage(*document_layout_, request, page_view_info->Index(), logical);
}

int32_t RichEditView::PageCount() const { return formatting_controller_->PageCount(); }

int32_t RichEditView::PageLogPosition(int32_t page_index, const CustomPieceTable& piece_table,
                                      bool last) const {
  BackgroundFormatter* formatter = Formatter();
  // Holds the formatter through its own bracket and leaves the view's suspension count alone.
  if (formatter != nullptr) formatter->BeginDocumentUpdate();
  Finally resume([formatter] {
    if (formatter != nullptr) formatter->EndDocumentUpdate();
  });
  // The index is not checked, so it must name a page already in the layout.
  Page& page = *document_layout_->Pages().GetItem(page_index);
  auto& story = const_cast<CustomPieceTable&>(piece_table);
  return (last ? page.GetLastPosition(story) : page.GetFirstPosition(story)).LogPosition();
}

int32_t RichEditView::PageFirstLogPosition(int32_t page_index,
                                           const CustomPieceTable& piece_table) const {
  return PageLogPosition(page_index, piece_table, false);
}

int32_t RichEditView::PageLastLogPosition(int32_t page_index,
                                          const CustomPieceTable& piece_table) const {
  return PageLogPosition(page_index, piece_table, true);
}

// Finds the page and the row top of a position. The page index is only where the search begins;
// the page found is the one returned. Empty when no row holds the position.
std::optional<LayoutRowPosition> RichEditView::CreateLayoutPosition(
    const CustomPieceTable& piece_table, int32_t log_position, int32_t page_index) {
  SuspendFormatting();
  Finally resume([this] { ResumeFormatting(); });
  PageSearchLayoutPosition position(*this, const_cast<CustomPieceTable*>(&piece_table),
                                    log_position, page_index);
  if (!position.Update(document_layout_->Pages(), DocumentLayoutDetailsLevel::Row)) return {};
  return LayoutRowPosition{.page_index = position.GetPageValue()->PageIndex(),
                           .row_top = position.GetRow()->Bounds().top};
}

int32_t RichEditView::CalculateHorizontalOffset(
    RichEditShapeRelativeHorizontalPosition type, int32_t logical_x,
    const FloatingObjectTargetPlacementInfo& placement) {
  const FloatingObjectHorizontalPositionCalculator calculator(
      DocumentModel().ToDocumentLayoutUnitConverter());
  return calculator.CalculateOffset(type, logical_x, placement);
}

int32_t RichEditView::CalculateVerticalOffset(RichEditShapeRelativeVerticalPosition type,
                                              int32_t logical_y,
                                              const FloatingObjectTargetPlacementInfo& placement) {
  const FloatingObjectVerticalPositionCalculator calculator(
      DocumentModel().ToDocumentLayoutUnitConverter());
  return calculator.CalculateOffset(type, logical_y, placement);
}

// Caret and selection ---------------------------------------------------------------------------

void RichEditView::EnsureCaretVisible(bool check_caret_visibility) {
  qw::DocumentModel& model = DocumentModel();
  // The caret's place is not known until the update ends, so the wish is recorded with the
  // deferred changes and nothing scrolls now.
  if (model.IsUpdateLocked()) {
    if (DocumentModelDeferredChanges* changes = model.DeferredChanges())
      changes->SetEnsureCaretVisible(true);
    return;
  }
  // A caller that asks for the check wants no scrolling while a range is selected, as there is
  // then no caret to show.
  if (check_caret_visibility && model.Selection().Length() != 0) return;
  // The caret visibility commands are the control's to run.
  control_.EnsureCaretVisible(check_caret_visibility);
}

void RichEditView::UpdateCaretPosition() {
  caret_position_->Update(DocumentLayoutDetailsLevel::Character);
}

// Empty in three cases: a range is selected, the caret's character is not found in the layout, or
// its page is not among those shown.
Rect RichEditView::GetCursorBounds() {
  if (DocumentModel().Selection().Length() != 0) return {};
  if (!caret_position_->Update(DocumentLayoutDetailsLevel::Character)) return {};
  PageViewInfo* page_view_info = caret_position_->GetPageViewInfo();
  if (page_view_info == nullptr) return {};
  return GetPixelPhysicalBounds(*page_view_info, caret_position_->CalculateCaretBounds());
}

void RichEditView::ShowCaret() { control_.ViewHost().ShowCaret(); }

void RichEditView::HideCaret() { control_.ViewHost().HideCaret(); }

void RichEditView::OnSelectionChanged() {
  // The caret is hidden before its position is dropped and shown once everything is invalidated,
  // so it is not left drawn at the old place.
  HideCaret();
  caret_position_->Invalidate();
  caret_position_->InvalidateInputPosition();
  selection_layout_->Invalidate();
  ShowCaret();
}

void RichEditView::ProcessSelectionChanges(DocumentModelChangeActions change_actions) {
  // The position is dropped for any change; the input position, with the formatting typing would
  // use, only when the change says so.
  caret_position_->Invalidate();
  if (change_actions.Contains(DocumentModelChangeAction::ResetCaretInputPositionFormatting))
    caret_position_->InvalidateInputPosition();
  if (change_actions.Contains(DocumentModelChangeAction::ValidateSelectionInterval))
    ValidateSelectionToVisibleText();
}

// Keeps the caret where it is if it touches visible text on either side, and otherwise moves it on
// to the next visible position. With runs \"ab\" shown, \"cd\" hidden and \"e\" shown, a caret at
// 2 stays, because the run before it is visible, while one at 3 moves to 4.
int32_t RichEditView::GetVisibleCaretLogPosition() const {
  qw::DocumentModel& model = DocumentModel();
  PieceTable& piece_table = *AsPieceTable(model.ActivePieceTable());
  const int32_t start = model.Selection().Start();
  const DocumentModelPosition pos = DocumentModelPosition::FromLogPosition(&piece_table, start);
  const VisibleTextFilterBase& filter = piece_table.NavigationVisibleTextFilter();
  if (filter.IsRunVisible(pos.RunIndex())) return start;
  if (pos.GetRunOffset() == 0 && pos.RunIndex() > 0 && filter.IsRunVisible(pos.RunIndex() - 1))
    return start;
  return filter.GetNextVisibleLogPosition(pos, {});
}

// Moves both ends of the selection out of hidden text. The direction is kept, and a selection with
// nothing visible left becomes a caret.
void RichEditView::ValidateSelectionToVisibleText() {
  qw::DocumentModel& model = DocumentModel();
  SimpleSelection& selection = model.Selection();
  // A caret has no inside to look at, so it follows the rule of GetVisibleCaretLogPosition and
  // both ends are set alike.
  if (selection.Length() == 0) {
    const int32_t pos = GetVisibleCaretLogPosition();
    selection.SetStart(pos);
    selection.SetEnd(pos);
    return;
  }
  PieceTable& piece_table = *AsPieceTable(model.ActivePieceTable());
  const VisibleTextFilterBase& filter = piece_table.NavigationVisibleTextFilter();
  // An undo that shortened the story may leave the selection past its new end: no run holds
  // such a position.
  const int32_t last = piece_table.DocumentEndLogPosition();
  // Both ends are limited before the lookups below, which need a run for the position.
  const int32_t start = std::clamp(selection.Start(), 0, last);
  const int32_t end = std::clamp(selection.End(), 0, last);
  const DocumentModelPosition start_pos =
      DocumentModelPosition::FromLogPosition(&piece_table, start);
  const int32_t a = filter.IsRunVisible(start_pos.RunIndex())
                        ? start
                        : filter.GetNextVisibleLogPosition(start_pos, {});
  const DocumentModelPosition end_pos = DocumentModelPosition::FromLogPosition(&piece_table, end);
  // The run that holds the character before the end.
  const int32_t before_run =
      end_pos.GetRunOffset() > 0 ? end_pos.RunIndex() : std::max(0, end_pos.RunIndex() - 1);
  // When that character is hidden, the search starts from it and not from the end itself, one
  // position back but not before 0.
  const int32_t b =
      filter.IsRunVisible(before_run)
          ? end
          : filter.GetNextVisibleLogPosition(
                DocumentModelPosition::FromLogPosition(&piece_table, std::max(end - 1, 0)), {});
  // Holds only if the moved ends still lie in their old order. With positions 2 to 4 hidden and 4
  // the next visible one, both ends come out as 4, and the selection collapses to a caret there.
  if ((start < end && a < b) || (end < start && b < a)) {
    selection.SetStart(a);
    selection.SetEnd(b);
  } else {
    selection.SetStart(a);
    selection.SetEnd(a);
  }
}

// Gives the start of the block that has to be laid out as a whole: the outermost table around the
// position, or the framed paragraphs right before it. With paragraphs 4 and 5 framed, a position
// in 6 goes to the start of 4.
DocumentModelPosition RichEditView::GetBlockStartPosition(
    const DocumentModelPosition& position) const {
  int32_t paragraph_index = position.ParagraphIndex();
  if (paragraph_index <= 0) return position;
  auto* piece_table = AsPieceTable(position.PieceTable());
  StoryTablesBase* tables = piece_table->StoryTables();
  // A story may have no tables object; its paragraphs then count as outside any table.
  if (auto* cell = AsTableCell(tables ? tables->GetCell(paragraph_index) : nullptr)) {
    Table* table = cell->Table();
    while (table->ParentCell() != nullptr) table = table->ParentCell()->Table();
    // The loop above has climbed out of nested tables, so this is the first paragraph of the
    // outermost one.
    paragraph_index = table->FirstRow()->StartParagraphIndex();
  } else {
    const auto& paragraphs = piece_table->Paragraphs();
    while (paragraph_index > 0 && paragraphs[paragraph_index - 1]->HasFrameProperties())
      --paragraph_index;
  }
  // When nothing moved, the position itself is returned, with its place inside the paragraph; only
  // a move goes to a paragraph's start.
  if (paragraph_index == position.ParagraphIndex()) return position;
  return DocumentModelPosition::FromParagraphStart(piece_table, paragraph_index);
}

// Goes back while the paragraph before ends in a hidden run: with its mark hidden, the next
// paragraph runs on from it, so layout has to start at the earlier one. If the mark of paragraph 2
// is hidden and that of 1 is shown, a position in 3 goes to the start of 2.
DocumentModelPosition RichEditView::EnsurePositionVisibleWhenHiddenTextNotShown(
    qw::DocumentModel& /*document_model*/, const DocumentModelPosition& position) {
  auto* piece_table = AsPieceTable(position.PieceTable());
  const IVisibleTextFilter& filter = piece_table->GetVisibleTextFilter();
  const auto& paragraphs = piece_table->Paragraphs();
  int32_t paragraph_index = position.ParagraphIndex();
  while (paragraph_index > 0 &&
         !filter.IsRunVisible(paragraphs[paragraph_index - 1]->LastRunIndex()))
    --paragraph_index;
  // A position that needs no move keeps its place inside the paragraph.
  if (paragraph_index == position.ParagraphIndex()) return position;
  return DocumentModelPosition::FromParagraphStart(piece_table, paragraph_index);
}

void RichEditView::OnActivePieceTableChanged() {
  // The print layout view makes the header and footer kinds of its own. A page asked for while
  // the story changed (the page a header was activated on) stays the caret's page.
  int32_t preferred_page_index = -1;
  // The old caret is read before it is replaced below, since the page it stood on is lost with it.
  if (caret_position_) {
    preferred_page_index = caret_position_->PreferredPageIndex();
    // Else the page the caret stood on before the story changed.
    const DocumentLayoutPosition& before = caret_position_->LayoutPosition();
    if (preferred_page_index < 0 && before.IsValid(DocumentLayoutDetailsLevel::Page) &&
        before.GetPageValue() != nullptr)
      preferred_page_index = before.GetPageValue()->PageIndex();
  }
  // Both depend on the story being edited, so they are made anew rather than invalidated.
  selection_layout_ = CreateSelectionLayout();
  caret_position_ = CreateCaretPosition();
  CustomPieceTable* active = DocumentModel().ActivePieceTable();
  // Only a header or footer repeats from page to page and needs to be told which one is meant; for
  // other stories the page is not set.
  if (active != nullptr && active->ContentType()->IsHeaderFooter())
    caret_position_->SetPreferredPageIndex(preferred_page_index);
}

void RichEditView::OnLayoutUnitChanging() {
  // Done while the old unit still applies: the placed pages are measured in it and must not be
  // read with the new one.
  ResetPages(PageGenerationStrategyType::FirstPageOffset);
}

void RichEditView::OnLayoutUnitChanged() {
  // Everything measured so far is in the old unit, so the caret's places are dropped, the
  // controller starts over, and the whole document is then announced for a new primary layout.
  caret_position_->Invalidate();
  caret_position_->InvalidateInputPosition();
  formatting_controller_->Reset(false);
  NotifyWholeDocumentChanged(DocumentLayoutResetType::AllPrimaryLayout);
}

void RichEditView::OnLayoutOptionsChanged(RichEditNotificationOptions& options,
                                          const RichEditNotificationOptionsChangedArgs& args) {
  // Of the layout options' changes only this one is acted on here.
  if (!args.Actions().Contains(RichEditOptionsAction::MatchHorizontalTableIndentsToTextEdge))
    return;
  qw::DocumentModel& model = DocumentModel();
  // The model's reaction and the new value for the rows controller fall within one update, so
  // layout work waits until both are in place.
  DocumentModelUpdateScope update(model);
  model.Options().OnMatchHorizontalTableIndentsToTextEdgeOptionsChanged();
  // The cast relies on Initialize, which attaches this handler only to the layout options of the
  // three views.
  formatting_controller_->GetRowsController()
      .GetRowsTablesController()
      .SetMatchHorizontalTableIndentsToTextEdge(
          static_cast<ViewLayoutOptionsBase&>(options).MatchHorizontalTableIndentsToTextEdge());
}

// PageBasedRichEditView -------------------------------------------------------------------------

int32_t PageBasedRichEditView::CurrentPageIndex() const {
  // The worker grows the page list: search it with the token held.
  BackgroundFormatter* formatter = Formatter();
  if (formatter != nullptr) formatter->BeginDocumentUpdate();
  Finally resume([formatter] {
    if (formatter != nullptr) formatter->EndDocumentUpdate();
  });
  // A copy is searched, so asking for the page does not alter the caret's own position.
  std::unique_ptr<DocumentLayoutPosition> position = CaretPosition().LayoutPosition().Clone();
  PageCollection& pages = DocumentLayout().Pages();
  if (!position->IsValid(DocumentLayoutDetailsLevel::Page))
    position->Update(pages, DocumentLayoutDetailsLevel::Page);
  if (position->IsValid(DocumentLayoutDetailsLevel::Page) && position->GetPageValue() != nullptr)
    return position->GetPageValue()->PageIndex();
  // A caret that is not found in the layout is still on the only page if there is just one;
  // otherwise -1 says that the page is not known.
  return pages.Count() == 1 ? 0 : -1;
}

PageBasedRichEditView::~PageBasedRichEditView() {
  // Runs before the base destructor, which releases the controller, so the handler can still be
  // removed from it.
  if (page_count_token_ != kNoEventToken)
    FormattingController().PageCountChanged().Remove(page_count_token_);
}

void PageBasedRichEditView::Activate(const Rect& view_bounds) {
  RichEditView::Activate(view_bounds);
  // Activating again without Deactivate in between keeps the one handler; another would report
  // each change twice.
  if (page_count_token_ != kNoEventToken) return;
  page_count_token_ = FormattingController().PageCountChanged().Add(
      [this](DocumentFormattingController*) { OnPageCountChanged(); });
}

void PageBasedRichEditView::Deactivate() {
  if (page_count_token_ != kNoEventToken) {
    FormattingController().PageCountChanged().Remove(page_count_token_);
    // Cleared so that the next Activate subscribes again and the destructor does not remove the
    // handler a second time.
    page_count_token_ = kNoEventToken;
  }
  RichEditView::Deactivate();
}

void PageBasedRichEditView::OnPageCountChanged() {
  // The change may be noticed on the worker, while the event's listeners belong to the interface
  // thread, so it is raised there.
  QueueOnUiThread([this] { page_count_changed_.Invoke(*this); });
}

// RichEditCustomViewRepository ------------------------------------------------------------------

int32_t RichEditCustomViewRepository::AddView(std::unique_ptr<RichEditView> view) {
  // The repository owns the view from here on. Views are only added, so the index returned stays
  // that of this view.
  views_.push_back(std::move(view));
  return ViewCount() - 1;
}

RichEditView* RichEditCustomViewRepository::GetViewByType(RichEditViewType type) const {
  // Searched from the end: of several views of one type the one added last is found. Null when
  // there is none.
  for (auto it = views_.rbegin(); it != views_.rend(); ++it) {
    if ((*it)->Type() == type) return it->get();
  }
  return nullptr;
}

}  // namespace qw
