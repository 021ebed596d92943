// The base of the editing control's views: the pages of the document as one view lays them out,
// placed on screen in rows at a zoom, with the conversions between window pixels and page layout
// units and the hit tests over them.
//
// A view owns its document layout, the formatting controller that fills it, the page view info
// generator that places formatted pages into rows, and the caret position, selection layout and
// scroll controllers. All of it belongs to the interface thread, except the handlers of the
// formatting controller's page events: they run on the thread that formats (the background
// formatter's worker, or the interface thread while it waits for layout), touch only the page
// rows and the formatter, and post every scroll-bar and event update to the interface thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/multicast_event.h"
#include "layout/boxes/selection_layout_items.h"
#include "layout/hittest/box_hit_test_calculator.h"
#include "layout/position/document_layout_position.h"
#include "model/core/control_options.h"
#include "model/core/document_model_change_actions.h"
#include "model/core/geometry.h"
#include "model/core/rich_edit_notification_options.h"
#include "model/core/utils_types.h"
#include "model/drawing/rich_edit_view_interface.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/rich_edit_control.h"

namespace qw {

class BackgroundFormatter;
class CaretPosition;
class CustomPieceTable;
class DocumentFormattingController;
class DocumentLayoutUnitConverter;
class DocumentModel;
class DocumentSelections;
class DocumentSettings;
class FloatingObjectBox;
class FloatingObjectBoxList;
class FormattingMarkVisibilityOptions;
class IBoxMeasurerProvider;
class Page;
class PieceTable;
class RichEditViewHorizontalScrollController;
class RichEditViewVerticalScrollController;
class SimpleSelection;
struct PageFormattingCompleteEventArgs;
struct ResetSecondaryFormattingForPageArgs;

// What the view asks of its selection layout.
class ViewSelectionLayout {
 public:
  virtual ~ViewSelectionLayout() = default;
  virtual void Invalidate() {}
  // Builds the layout when it is invalid or its last build did not finish.
  virtual void Update() {}
  // The page's items, a new list; null when none.
  virtual std::unique_ptr<SelectionLayoutItemList> GetPageSelection(const Page& /*page*/) {
    return nullptr;
  }
  // The page of the header, footer or text box being edited; -1 none.
  virtual void SetPreferredPageIndex(int32_t /*value*/) {}
};

// Space between the view's edge and its pages, pixels; a change raises OnChange.
class RichEditControlPadding {
 public:
  const Rect& Value() const { return value_; }
  void SetValue(const Rect& value);
  bool IsDefault() const { return value_ == default_value_; }
  void SetDefault(const Rect& value) { default_value_ = value; }
  void Reset() { SetValue(default_value_); }
  MulticastEvent<RichEditControlPadding&>& OnChange() { return on_change_; }

 private:
  Rect value_;
  Rect default_value_;
  MulticastEvent<RichEditControlPadding&> on_change_;
};

// The pages shown now.
class RichEditViewInfo {
 public:
  explicit RichEditViewInfo(DocumentLayout* document_layout) : page_view_infos_(document_layout) {}
  RichEditViewPageViewInfoCollection& PageViewInfos() { return page_view_infos_; }
  void Clear() { page_view_infos_.Clear(); }

 private:
  RichEditViewPageViewInfoCollection page_view_infos_;
};

// A logical-to-physical mapping of one page: physical = logical x scale + offset.
struct ViewTransform {
  float scale = 1.0F;
  float offset_x = 0;
  float offset_y = 0;
  Point ToPhysical(Point logical) const;
  Point ToLogical(Point physical) const;
  Rect ToPhysical(const Rect& logical) const;
  Rect ToLogical(const Rect& physical) const;
};

class RichEditView : public IPageGeneratorView, public IRichEditView {
 public:
  static constexpr int32_t kMinSize = 5;
  static constexpr float kMinZoomFactor = 0.0001F;
  static constexpr float kMaxZoomFactor = 10000.0F;

  // Makes a view of the derived class, with its parts made by the virtual factories.
  template <class T, class... Args>
  static std::unique_ptr<T> Create(IRichEditControl& control, Args&&... args) {
    // The constructors are protected: only Create makes views.
    std::unique_ptr<T> view(new T(control, std::forward<Args>(args)...));
    view->Initialize();
    return view;
  }
  ~RichEditView() override;
  RichEditView(const RichEditView&) = delete;
  RichEditView& operator=(const RichEditView&) = delete;

  IRichEditControl& Control() const { return control_; }
  // The control's; asked each time through its inner control.
  qw::DocumentModel& DocumentModel() const;
  // The model's concerns that the views, their painters and their caret read, each asked
  // through DocumentModel().
  const DocumentLayoutUnitConverter& LayoutUnitConverter() const;
  qw::PieceTable& MainPieceTable() const;
  // The story being edited and the selection over it.
  DocumentSelections& Selections() const;
  SimpleSelection& Selection() const;
  qw::DocumentSettings& DocumentSettings() const;
  qw::FormattingMarkVisibilityOptions& FormattingMarkVisibilityOptions() const;
  BackgroundFormatter* Formatter() const;

  uint32_t BackColor() const { return back_color_; }
  void SetBackColor(uint32_t value);
  virtual uint32_t ActualBackColor() const { return back_color_; }
  void ResetBackColor() { SetBackColor(control_.SystemWindowColor()); }
  Rect Bounds() const override { return bounds_; }
  // Raised to at least the minimum size; an unchanged value is ignored.
  void SetBounds(const Rect& value);
  float ZoomFactor() const { return zoom_factor_; }
  // Clamped to 0.0001 .. 10000; an unchanged value raises nothing.
  void SetZoomFactor(float value);
  float ScaleFactor() const override { return zoom_factor_ * control_.DpiScaleFactor(); }
  bool AllowDisplayLineNumbers() const { return allow_display_line_numbers_; }
  void SetAllowDisplayLineNumbers(bool value) { allow_display_line_numbers_ = value; }
  qw::DocumentLayout& DocumentLayout() const { return *document_layout_; }
  DocumentFormattingController& FormattingController() const { return *formatting_controller_; }
  RichEditViewVerticalScrollController& VerticalScrollController() const {
    return *vertical_scroll_controller_;
  }
  RichEditViewHorizontalScrollController& HorizontalScrollController() const {
    return *horizontal_scroll_controller_;
  }
  qw::PageViewInfoGenerator& PageViewInfoGenerator() const { return *page_view_info_generator_; }
  ViewSelectionLayout& SelectionLayout() const { return *selection_layout_; }
  qw::CaretPosition& CaretPosition() const { return *caret_position_; }
  RichEditViewPageViewInfoCollection& PageViewInfos() const { return view_info_->PageViewInfos(); }
  RichEditControlPadding& Padding() const { return *padding_; }
  void SetPadding(const Rect& value) { padding_->SetValue(value); }
  bool PageViewInfoGenerationComplete() const { return page_view_info_generation_complete_; }
  int32_t SuspendFormattingCount() const { return suspend_formatting_count_; }

  // The padding scaled by the control's DPI scale factor.
  virtual Rect ActualPadding() const;
  virtual int32_t DefaultHitTestPageAccuracy() const { return 1; }
  virtual RichEditViewType Type() const = 0;
  virtual bool ShowHorizontalRulerByDefault() const = 0;
  virtual bool ShowVerticalRulerByDefault() const = 0;
  virtual bool MatchHorizontalTableIndentsToTextEdge() const = 0;
  virtual bool CanDrawSelection() const { return true; }
  virtual int32_t GetMinWidth() const { return kMinSize; }
  virtual int32_t GetMinHeight() const { return kMinSize; }

  MulticastEvent<RichEditView&>& BackColorChanged() { return back_color_changed_; }
  MulticastEvent<RichEditView&>& ZoomChanging() { return zoom_changing_; }
  MulticastEvent<RichEditView&>& ZoomChanged() { return zoom_changed_; }

  // Life: activation, deactivation, and the stop before the view is freed.
  virtual void Activate(const Rect& view_bounds);
  virtual void Deactivate();
  // Suspends formatting for good and drops the work still queued for the interface thread.
  virtual void StopFormatting();
  // The zoom the options allow: max(1, MinZoomFactor), at most MaxZoomFactor; raises nothing.
  virtual void CorrectZoomFactor();

  // Layout on the worker waits while suspended; nested.
  virtual void SuspendFormatting();
  virtual void ResumeFormatting();
  virtual void OnBeginDocumentUpdate() { SuspendFormatting(); }
  virtual void OnEndDocumentUpdate() { ResumeFormatting(); }

  // Brackets every paint: the shown pages are laid out before it draws.
  virtual void BeginDocumentRendering();
  virtual void EndDocumentRendering();
  // Lays out the visible pages now, unless the model is being updated.
  void EnforceFormattingCompleteForVisibleArea();

  virtual void ResetPages(PageGenerationStrategyType strategy);
  virtual void GeneratePages();

  virtual void OnResize(const Rect& bounds, bool ensure_caret_visible_on_resize,
                        bool ensure_optimal_horizontal_scroll_position);
  void OnResize(const Rect& bounds, bool ensure_caret_visible_on_resize) {
    OnResize(bounds, ensure_caret_visible_on_resize, true);
  }
  virtual void PerformResize(const Rect& bounds);
  // PerformResize calls this with formatting suspended, between resetting and making the pages.
  virtual void OnResizeCore() {}
  virtual void EnsureCaretVisibleOnResize() {}
  virtual void OnAutoSizeModeChanged() = 0;
  virtual void RequestControlResize();

  // Scrolling.
  virtual void OnVerticalScroll();
  virtual void OnHorizontalScroll();
  virtual void ScrollToPage(int32_t page_index);
  virtual void UpdateVerticalScrollBar();
  virtual void UpdateHorizontalScrollBar();
  virtual void EnsureVerticalScrollBarSynchronized();
  virtual void EnsureOptimalHorizontalScrollPosition();
  virtual void UpdateHorizontalScrollPosition();
  virtual int64_t GetOptimalLeftInvisibleWidth(const PageViewInfo& page_view_info) const;
  virtual PageViewInfo* GetWidestPageViewInfo() const;
  virtual int32_t GetHorizontalOffsetCorrection() const { return 0; }
  virtual int32_t GetPhysicalLeftInvisibleWidth() const;
  virtual void ActivateScrollBars();
  virtual void DeactivateScrollBars();

  // Coordinates.
  virtual ViewTransform CreateTransformMatrix(const Rect& page_client_bounds) const;
  virtual Point CreatePhysicalPoint(const PageViewInfo& page_view_info, Point logical) const;
  virtual Point CreateLogicalPoint(const Rect& page_client_bounds, Point physical) const;
  virtual Rect CreatePhysicalRectangle(const PageViewInfo& page_view_info,
                                       const Rect& bounds) const;
  virtual Rect CreatePhysicalRectangle(const Rect& page_client_bounds, const Rect& bounds) const;
  virtual Rect CreateLogicalRectangle(const PageViewInfo& page_view_info, const Rect& bounds) const;
  virtual Rect CreatePhysicalRectangleFast(const PageViewInfo& page_view_info,
                                           const Rect& bounds) const;
  virtual Rect GetPixelPhysicalBounds(const PageViewInfo& page_view_info,
                                      const Rect& logical_bounds) const;
  virtual Rect CalculatePageContentClipBounds(const PageViewInfo& page_view_info) const;
  virtual Rect InflatePageContentClipBounds(const Rect& rect) const;
  virtual Rect MapVisibleFragment(const Rect& source, const PageViewInfo& page_view_info) const;

  // Page lookup.
  virtual PageViewInfoRow* GetPageViewInfoRowFromPoint(Point point, bool strict) const;
  virtual PageViewInfo* GetPageViewInfoFromPoint(Point physical, bool strict);
  virtual PageViewInfo* LookupPageViewInfoByPage(const Page& page) const;
  virtual int32_t CalculateFirstInvisiblePageIndexBackward() const;
  virtual int32_t CalculateFirstInvisiblePageIndexForward() const;

  // Hit tests; a result is the caller's, null when nothing was hit at the level.
  virtual std::unique_ptr<BoxHitTestResult> HitTestCore(const BoxHitTestRequest& request,
                                                        bool strict_hit_into_page_bounds);
  virtual void HitTestPage(Page& page, const BoxHitTestRequest& request, BoxHitTestResult& result);
  virtual bool PerformStrictPageViewInfoHitTest(const PageViewInfo& page_view_info,
                                                Point point) const;
  virtual std::unique_ptr<BoxHitTestResult> CalculateHitTest(Point physical,
                                                             DocumentLayoutDetailsLevel level);
  virtual std::unique_ptr<BoxHitTestResult> CalculateNearestCharacterHitTest(
      Point physical, CustomPieceTable* piece_table);
  virtual std::unique_ptr<BoxHitTestResult> CalculateNearestPageHitTest(Point physical,
                                                                        bool strict);
  virtual Rect GetHitElementPixelBounds(Point physical, DocumentLayoutDetailsLevel level);
  using FloatingObjectPredicate = std::function<bool(FloatingObjectBox&)>;
  // The topmost floating object of the page at the logical point that the predicate accepts:
  // first among the objects in front of the text, then among those behind it.
  virtual FloatingObjectBox* CalculateFloatingObjectHitTest(Page& page, Point logical,
                                                            const FloatingObjectPredicate& accept);
  virtual FloatingObjectBox* CalculateFloatingObjectHitTestCore(
      const FloatingObjectBoxList& list, Point logical, const FloatingObjectPredicate& accept);

  // The model's view of the layout (the drop of a dragged object), in layout units over the real
  // hit test and layout positions, with the formatter's token held while they read the pages.
  int32_t GetPageIndexFromPoint(Point physical_point, bool strict_search) override;
  std::unique_ptr<RichEditHitTestResultCore> HitTestCore(const RichEditHitTestRequest& request,
                                                         bool strict_hit_into_page_bounds) override;
  // The formatting controller's pages.
  int32_t PageCount() const override;
  int32_t PageFirstLogPosition(int32_t page_index,
                               const CustomPieceTable& piece_table) const override;
  int32_t PageLastLogPosition(int32_t page_index,
                              const CustomPieceTable& piece_table) const override;
  [[nodiscard]] std::optional<LayoutRowPosition> CreateLayoutPosition(
      const CustomPieceTable& piece_table, int32_t log_position, int32_t page_index) override;
  int32_t CalculateHorizontalOffset(RichEditShapeRelativeHorizontalPosition type, int32_t logical_x,
                                    const FloatingObjectTargetPlacementInfo& placement) override;
  int32_t CalculateVerticalOffset(RichEditShapeRelativeVerticalPosition type, int32_t logical_y,
                                  const FloatingObjectTargetPlacementInfo& placement) override;

  // Caret, selection and formatting.
  virtual void EnsureCaretVisible(bool check_caret_visibility);
  // The secondary range of the whole main story, then the formatter told from its start; the
  // editing control calls it at the end of a model update, before formatting resumes.
  void NotifyWholeDocumentChanged(DocumentLayoutResetType reset_type);
  virtual void UpdateCaretPosition();
  virtual Rect GetCursorBounds();
  virtual void ShowCaret();
  virtual void HideCaret();
  virtual void OnSelectionChanged();
  void ProcessSelectionChanges(DocumentModelChangeActions change_actions);
  virtual void ValidateSelectionToVisibleText();
  virtual int32_t GetVisibleCaretLogPosition() const;
  virtual void EnsureFormattingCompleteForLogPosition(int32_t log_position);
  virtual void EnsureFormattingCompleteForSelection();
  virtual void EnsureFormattingCompleteForPreferredPage(int32_t page_index);
  virtual void EnsurePageSecondaryFormattingComplete(Page& page);
  virtual void ResetPieceTableLayout(CustomPieceTable& piece_table);
  // The start of the block that holds the position's paragraph: the outermost table's first
  // paragraph, or the first of the frame paragraphs right before it.
  virtual DocumentModelPosition GetBlockStartPosition(const DocumentModelPosition& position) const;
  // Moves back over the preceding paragraphs that end in hidden text, to the start of the first.
  static DocumentModelPosition EnsurePositionVisibleWhenHiddenTextNotShown(
      qw::DocumentModel& document_model, const DocumentModelPosition& position);
  virtual void OnActivePieceTableChanged();
  virtual void OnLayoutUnitChanging();
  virtual void OnLayoutUnitChanged();
  virtual void OnLayoutOptionsChanged(RichEditNotificationOptions& options,
                                      const RichEditNotificationOptionsChangedArgs& args);

  // The formatting controller's page events, on the thread that formats.
  virtual void OnResetSecondaryFormattingForPage(const ResetSecondaryFormattingForPageArgs& args);
  virtual void OnPageFormattingStarted(const PageFormattingCompleteEventArgs& args);
  virtual void OnPageFormattingComplete(const PageFormattingCompleteEventArgs& args);

 protected:
  explicit RichEditView(IRichEditControl& control);
  // Runs the factories; called by Create once the object is complete.
  virtual void Initialize();

  virtual std::unique_ptr<RichEditControlPadding> CreatePadding() const;
  virtual void ResetPadding() { padding_->Reset(); }
  virtual bool GetDefaultAllowDisplayLineNumbers() const { return false; }
  virtual std::unique_ptr<qw::DocumentLayout> CreateDocumentLayout(
      qw::DocumentModel& document_model, std::shared_ptr<IBoxMeasurerProvider> provider);
  virtual std::unique_ptr<DocumentFormattingController> CreateDocumentFormattingController() = 0;
  virtual std::unique_ptr<qw::PageViewInfoGenerator> CreatePageViewInfoGenerator();
  // The controllers of the control's window scroll bars.
  virtual std::unique_ptr<RichEditViewVerticalScrollController> CreateVerticalScrollController();
  virtual std::unique_ptr<RichEditViewHorizontalScrollController>
  CreateHorizontalScrollController();
  virtual std::unique_ptr<ViewSelectionLayout> CreateSelectionLayout();
  virtual std::unique_ptr<qw::CaretPosition> CreateCaretPosition();

  virtual void OnZoomFactorChanging();
  virtual void OnZoomFactorChanged(float old_value, float new_value);
  virtual void PerformZoomFactorChanged();
  // PerformZoomFactorChanged calls this with formatting suspended, between resetting and making
  // the pages.
  virtual void OnZoomFactorChangedCore() {}
  virtual void SubscribeDocumentLayoutEvents();
  virtual void UnsubscribeDocumentLayoutEvents();
  virtual void SubscribePageFormattingComplete();
  virtual void UnsubscribePageFormattingComplete();
  void RaiseZoomChanging() { zoom_changing_.Invoke(*this); }
  void RaiseZoomChanged() { zoom_changed_.Invoke(*this); }
  // Where a member must run; nothing checks it.
  void CheckExecutedAtUIThread() const {}
  void CheckExecutedAtBackgroundThread() const {}
  void RaiseBackColorChanged() { back_color_changed_.Invoke(*this); }
  // Work for the interface thread from the thread that formats: through the control's
  // background-thread updater, dropped once formatting stopped.
  // With `with_token` the work runs with the formatter's token held.
  void QueueOnUiThread(std::function<void()> work, bool with_token = false);
  // A padding of pixels scaled by the control's DPI scale factor.
  Rect ScaleByDpi(const Rect& value) const;

 private:
  // The page's secondary pass, where its primary one is done and it has none yet.
  void FinishPage(Page& page);
  // The first or last position of the story that the page shows, read with the token held.
  int32_t PageLogPosition(int32_t page_index, const CustomPieceTable& piece_table, bool last) const;
  int32_t LayoutUnitsOfPixels(int32_t pixels) const;
  // The page gaps for the current scale.
  void UpdatePageGaps();
  // Expires when formatting stops: work queued for the interface thread checks it first.
  std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);

  uint32_t back_color_;
  IRichEditControl& control_;
  Rect bounds_;
  float zoom_factor_ = 1.0F;
  bool allow_display_line_numbers_ = false;
  std::unique_ptr<qw::DocumentLayout> document_layout_;
  std::unique_ptr<DocumentFormattingController> formatting_controller_;
  std::unique_ptr<RichEditViewVerticalScrollController> vertical_scroll_controller_;
  std::unique_ptr<RichEditViewHorizontalScrollController> horizontal_scroll_controller_;
  std::unique_ptr<qw::PageViewInfoGenerator> page_view_info_generator_;
  std::unique_ptr<ViewSelectionLayout> selection_layout_;
  int32_t suspend_formatting_count_ = 0;
  std::unique_ptr<qw::CaretPosition> caret_position_;
  int32_t old_first_page_index_ = -1;
  int32_t old_last_page_index_ = -1;
  std::unique_ptr<RichEditViewInfo> view_info_;
  std::unique_ptr<RichEditControlPadding> padding_;
  bool page_view_info_generation_complete_ = false;
  bool page_view_info_generation_is_about_to_complete_ = false;
  // The pages, from the first, that the page view info generator has placed or counted since it
  // was last reset: the pages of its last generation and those finished after it. Read and
  // written with the token held.
  int32_t generated_page_count_ = 0;
  // An update of the vertical scroll bar is queued for the interface thread and has not begun:
  // the pages finished before it begins need no update of their own. Read and written with the
  // token held.
  bool vertical_scroll_bar_update_queued_ = false;
  bool formatting_stopped_ = false;
  MulticastEvent<RichEditView&> back_color_changed_;
  MulticastEvent<RichEditView&> zoom_changing_;
  MulticastEvent<RichEditView&> zoom_changed_;
  EventToken reset_secondary_token_ = kNoEventToken;
  EventToken page_started_token_ = kNoEventToken;
  EventToken page_complete_token_ = kNoEventToken;
  EventToken before_detail_row_token_ = kNoEventToken;
  EventToken after_detail_row_token_ = kNoEventToken;
  EventToken padding_token_ = kNoEventToken;
  std::vector<std::pair<RichEditNotificationOptions*, EventToken>> layout_options_tokens_;
};

// The views that lay the document out into pages (print layout).
class PageBasedRichEditView : public RichEditView {
 public:
  ~PageBasedRichEditView() override;
  MulticastEvent<RichEditView&>& PageCountChanged() { return page_count_changed_; }
  // The caret's page; -1 without one (0 for a document of one page).
  virtual int32_t CurrentPageIndex() const;
  void Activate(const Rect& view_bounds) override;
  void Deactivate() override;
  void OnAutoSizeModeChanged() override {}

 protected:
  using RichEditView::RichEditView;
  virtual void OnPageCountChanged();

 private:
  MulticastEvent<RichEditView&> page_count_changed_;
  EventToken page_count_token_ = kNoEventToken;
};

// The views of one control; the control's repository class makes and adds them.
class RichEditCustomViewRepository {
 public:
  explicit RichEditCustomViewRepository(IRichEditControl& control) : rich_edit_control_(control) {}
  virtual ~RichEditCustomViewRepository() = default;
  RichEditCustomViewRepository(const RichEditCustomViewRepository&) = delete;
  RichEditCustomViewRepository& operator=(const RichEditCustomViewRepository&) = delete;

  IRichEditControl& RichEditControl() const { return rich_edit_control_; }
  int32_t ViewCount() const { return static_cast<int32_t>(views_.size()); }
  RichEditView* Views(int32_t index) const { return views_.at(static_cast<size_t>(index)).get(); }
  int32_t AddView(std::unique_ptr<RichEditView> view);
  // The view of that type added last, or null.
  RichEditView* GetViewByType(RichEditViewType type) const;

 protected:
  virtual void CreateViews() = 0;
  // Call from the derived constructor: the views come from the virtual CreateViews.
  void Initialize() { CreateViews(); }

 private:
  IRichEditControl& rich_edit_control_;
  std::vector<std::unique_ptr<RichEditView>> views_;
};

}  // namespace qw
