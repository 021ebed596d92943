// Formatted pages placed on screen: side by side in rows, scaled by the zoom, scrolled vertically.
//
// Page bounds in the layout are layout units; rows and page view infos are screen pixels relative
// to the viewport. A page's logical size is its layout size plus one page gap; its physical size
// is the logical size times the scale factor, rounded up. The generator is fed pages as layout
// finishes them and places each once; the scroll position is kept as an anchor (the logical height
// above the viewport, or a page with an offset into it) so that it survives relayout.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/multicast_event.h"
#include "base/ref_counted.h"
#include "model/core/geometry.h"
#include "model/core/utils_types.h"

namespace qw {

class DocumentLayout;
class Page;
class PageCollection;
class Section;
class SectionCollection;

class PageViewInfo : public RefCounted {
 public:
  explicit PageViewInfo(Page* page);
  ~PageViewInfo() override;
  const Rect& Bounds() const { return bounds_; }
  void SetBounds(const Rect& value) { bounds_ = value; }
  const Rect& ClientBounds() const { return client_bounds_; }
  void SetClientBounds(const Rect& value) { client_bounds_ = value; }
  const Rect& CommentsBounds() const { return comments_bounds_; }
  void SetCommentsBounds(const Rect& value) { comments_bounds_ = value; }
  int32_t Index() const { return index_; }
  void SetIndex(int32_t value) { index_ = value; }
  Page* GetPage() const { return page_.Get(); }

 private:
  Rect bounds_;  // the page's cell on screen, gap included
  Rect client_bounds_;
  Rect comments_bounds_;
  int32_t index_ = 0;  // in the layout's page list
  // Shared: a shown page stays readable after a relayout removed it, until the rows are rebuilt.
  Ref<Page> page_;
};

class PageViewInfoCollection {
 public:
  PageViewInfoCollection() = default;
  virtual ~PageViewInfoCollection() = default;
  PageViewInfoCollection(const PageViewInfoCollection&) = delete;
  PageViewInfoCollection& operator=(const PageViewInfoCollection&) = delete;

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }
  PageViewInfo* GetItem(int32_t index) const { return items_[static_cast<size_t>(index)].Get(); }
  PageViewInfo* First() const { return items_.empty() ? nullptr : items_.front().Get(); }
  PageViewInfo* Last() const { return items_.empty() ? nullptr : items_.back().Get(); }
  int32_t IndexOf(const PageViewInfo* item) const;
  void Add(PageViewInfo* item);
  void Delete(int32_t index);
  virtual void Clear();

 protected:
  virtual void ItemsChanged() {}

 private:
  std::vector<Ref<PageViewInfo>> items_;
};

// The view's visible pages; keeps the layout's first and last visible page index in step.
class RichEditViewPageViewInfoCollection : public PageViewInfoCollection {
 public:
  explicit RichEditViewPageViewInfoCollection(DocumentLayout* document_layout)
      : document_layout_(document_layout) {}
  ~RichEditViewPageViewInfoCollection() override;
  DocumentLayout* GetDocumentLayout() const { return document_layout_; }
  void Clear() override;

 protected:
  void ItemsChanged() override;

 private:
  void SetVisibleIndices(int32_t first, int32_t last);
  DocumentLayout* document_layout_;  // not owned
  bool is_clearing_ = false;
};

class PageViewInfoRow : public RefCounted {
 public:
  const Rect& Bounds() const { return bounds_; }
  void SetBounds(const Rect& value) { bounds_ = value; }
  PageViewInfoCollection& Pages() { return list_; }
  const PageViewInfoCollection& Pages() const { return list_; }
  int32_t Count() const { return list_.Count(); }
  PageViewInfo* GetItem(int32_t index) const { return list_.GetItem(index); }
  PageViewInfo* First() const { return list_.First(); }
  PageViewInfo* Last() const { return list_.Last(); }
  int32_t IndexOf(const PageViewInfo* item) const { return list_.IndexOf(item); }
  void Add(PageViewInfo* item) { list_.Add(item); }
  void AddRange(const PageViewInfoRow& row);
  void Clear() { list_.Clear(); }
  // Top < y <= Bottom.
  bool IntersectsWithHorizontalLine(int32_t line_y) const;
  PageViewInfo* GetPageAtPoint(Point point, bool strict_search) const;

 private:
  PageViewInfoCollection list_;
  Rect bounds_;
};

class PageViewInfoRowCollection {
 public:
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  PageViewInfoRow* GetItem(int32_t index) const { return items_[static_cast<size_t>(index)].Get(); }
  PageViewInfoRow* First() const { return items_.empty() ? nullptr : items_.front().Get(); }
  PageViewInfoRow* Last() const { return items_.empty() ? nullptr : items_.back().Get(); }
  void Add(PageViewInfoRow* row) { items_.emplace_back(row); }
  void DeleteLast() { items_.pop_back(); }
  void Clear() { items_.clear(); }
  PageViewInfoRow* GetRowAtPoint(Point point, bool strict_search) const;

 private:
  std::vector<Ref<PageViewInfoRow>> items_;
};

// The vertical scroll position, kept as the logical height of everything above the viewport.
struct RunningHeightFirstPageAnchor {
  int64_t top_invisible_height = 0;
};

// The vertical scroll position, kept as the first page in the viewport and how far into it
// (logical units) the viewport begins.
struct FirstPageOffsetFirstPageAnchor {
  int32_t page_index = 0;
  int32_t vertical_offset = 0;
};

// Where the generator's geometry comes from: the view's bounds and scale.
class IPageGeneratorView {
 public:
  virtual ~IPageGeneratorView() = default;
  virtual Rect Bounds() const = 0;
  virtual float ScaleFactor() const = 0;
};

// The geometry rules: viewport, scale factor and page gaps (layout units).
class PageGeneratorLayoutManager {
 public:
  explicit PageGeneratorLayoutManager(int32_t page_gap)
      : horizontal_page_gap_(page_gap), vertical_page_gap_(page_gap) {}
  virtual ~PageGeneratorLayoutManager() = default;

  virtual std::unique_ptr<PageGeneratorLayoutManager> CreateEmptyClone() const;
  std::unique_ptr<PageGeneratorLayoutManager> Clone() const;

  float ScaleFactor() const { return scale_factor_; }
  void SetScaleFactor(float value) { scale_factor_ = value; }
  virtual int32_t HorizontalPageGap() const { return horizontal_page_gap_; }
  virtual void SetHorizontalPageGap(int32_t value) { horizontal_page_gap_ = value; }
  virtual int32_t VerticalPageGap() const { return vertical_page_gap_; }
  virtual void SetVerticalPageGap(int32_t value) { vertical_page_gap_ = value; }
  const Rect& ViewPortBounds() const { return view_port_bounds_; }
  void SetViewPortBounds(const Rect& value) { view_port_bounds_ = value; }

  virtual Rect CalculateInitialPageRowBounds(int32_t top) const;
  virtual int32_t CalculateFirstPageLeft(int32_t row_width) const;
  virtual void AlignPageRow(PageViewInfoRow& row) const;
  virtual int32_t CalculatePageLogicalWidth(const Page& page) const;
  virtual int32_t CalculatePageLogicalTotalWidth(const Page& page) const {
    return CalculatePageLogicalWidth(page);
  }
  virtual bool CanFitPageToPageRow(const Page& page, const PageViewInfoRow& row) const;
  virtual void UpdatePageClientBounds(PageViewInfo& page_view_info) const;
  virtual int32_t CalculatePageVisibleLogicalWidth(const PageViewInfo& page_view_info,
                                                   const Rect& view_port) const;

  int32_t CalculatePagePhysicalWidth(const Page& page) const;
  int32_t CalculatePageLogicalHeight(const Page& page) const;
  int32_t CalculatePagePhysicalHeight(const Page& page) const;
  int32_t CalculatePageVisibleLogicalWidth(const PageViewInfo& page_view_info) const {
    return CalculatePageVisibleLogicalWidth(page_view_info, view_port_bounds_);
  }
  int32_t CalculatePageVisibleLogicalHeight(const PageViewInfo& page_view_info) const {
    return CalculatePageVisibleLogicalHeight(page_view_info, view_port_bounds_);
  }
  int32_t CalculatePageVisibleLogicalHeight(const PageViewInfo& page_view_info,
                                            const Rect& view_port) const;
  int64_t CalculatePagesTotalLogicalHeight(const PageViewInfoRow& row) const;
  int64_t CalculatePagesTotalVisibleLogicalHeight(const PageViewInfoRow& row) const {
    return CalculatePagesTotalVisibleLogicalHeight(row, view_port_bounds_);
  }
  int64_t CalculatePagesTotalVisibleLogicalHeight(const PageViewInfoRow& row,
                                                  const Rect& view_port) const;
  int64_t CalculatePagesTotalLogicalHeightAbove(const PageViewInfoRow& row,
                                                int32_t logical_y) const;
  int64_t CalculatePagesTotalLogicalHeightBelow(const PageViewInfoRow& row,
                                                int32_t logical_y) const;
  static Rect OffsetRectangle(const Rect& rect, int32_t delta_x, int32_t delta_y);
  void OffsetPageRow(PageViewInfoRow& row, int32_t delta_y) const;

 private:
  int32_t Physical(int32_t logical) const;

  float scale_factor_ = 1.0F;
  int32_t horizontal_page_gap_;
  int32_t vertical_page_gap_;
  Rect view_port_bounds_;
};

enum class PageViewInfoGeneratorState : uint8_t {
  InvisibleEmptyRow,
  InvisibleRow,
  PartialVisibleEmptyRow,
  PartialVisibleRow,
  VisibleEmptyRow,
  VisibleRow,
  VisiblePagesGenerationComplete
};
enum class StateProcessPageResult : uint8_t { Success, TryAgain };
enum class ProcessPageResult : uint8_t {
  VisiblePagesGenerationComplete,
  VisiblePagesGenerationIncomplete
};

// Places pages one at a time, running the state machine of the rows above, across and below the
// viewport. The two subclasses differ in how they find where the viewport begins.
class PageViewInfoGeneratorBase {
 public:
  PageViewInfoGeneratorBase(const PageGeneratorLayoutManager& layout_manager,
                            PageViewInfoCollection& pages);
  virtual ~PageViewInfoGeneratorBase() = default;
  PageViewInfoGeneratorBase(const PageViewInfoGeneratorBase&) = delete;
  PageViewInfoGeneratorBase& operator=(const PageViewInfoGeneratorBase&) = delete;

  ProcessPageResult ProcessPage(Page& page, int32_t page_index);
  // True while the page may still become visible.
  bool PreProcessPage(Page& page, int32_t page_index) const;
  // Before the first page is processed: counts, without placing them, the whole rows of pages
  // that lie above the anchor, as processing them one by one would, and answers the index of the
  // first page still to be processed (0 when no row is passed over). `all_pages_height` gets the
  // logical height of every page before it, laid out completely or not.
  int32_t SkipRowsAboveAnchor(const PageCollection& pages, int64_t& all_pages_height);
  // Once the visible pages are complete: adds the heights of the pages from `first_index` on, as
  // processing them would.
  void AddHeightsOfPagesBelow(const PageCollection& pages, int32_t first_index);
  PageViewInfoRow* GetPageRowAtPoint(Point point, bool strict_search) const {
    return page_rows_.GetRowAtPoint(point, strict_search);
  }

  PageViewInfoCollection& Pages() const { return pages_; }
  const PageViewInfoRowCollection& PageRows() const { return page_rows_; }
  PageViewInfoRow* CurrentPageRow() const { return current_page_row_.Get(); }
  int64_t TotalHeight() const { return total_height_; }
  int64_t VisibleHeight() const { return visible_height_; }
  PageViewInfoGeneratorState State() const { return state_; }
  const PageGeneratorLayoutManager& LayoutManager() const { return layout_manager_; }
  MulticastEvent<PageViewInfoGeneratorBase&>& OnRowFinished() { return on_row_finished_; }

 protected:
  virtual bool IsAnchorReached() const = 0;
  virtual bool IsPageAboveAnchor(const Page& page, int32_t page_index) const = 0;
  // The same for a page of logical height `page_height` with `height_above` of pages before it.
  virtual bool IsPageAboveAnchorAt(const Page& page, int32_t page_index, int64_t height_above,
                                   int32_t page_height) const = 0;
  // Pages of `height` were passed over above the anchor.
  virtual void RowsAboveAnchorSkipped(int64_t /*height*/) {}
  virtual void RemoveRowFromRunningHeight() = 0;
  virtual void PlaceTransferredRow() = 0;
  virtual int32_t CalculateRowTopOffset() const = 0;
  // A page went into the partly visible row.
  virtual void PartialVisibleRowPageAdded(PageViewInfo& page_view_info) = 0;
  virtual StateProcessPageResult SwitchToPartialVisibleRow(Page& page, int32_t page_index) = 0;
  // After the common height bookkeeping of a page in an invisible row.
  virtual void InvisiblePageHeightsUpdated(const Page& /*page*/) {}

  void AddPage(Page& page, int32_t page_index);
  void AlignCurrentRow();
  void TransferRow();
  void ChangeState(PageViewInfoGeneratorState state) { state_ = state; }
  bool IsInvisibleState() const;
  PageViewInfoRow& CurrentRow() const;
  PageViewInfoRow& OwnRow() const { return *own_row_; }
  void SetVisibleHeight(int64_t value) { visible_height_ = value; }
  const Rect& ViewPortBounds() const { return layout_manager_.ViewPortBounds(); }
  float ScaleFactor() const { return layout_manager_.ScaleFactor(); }

 private:
  enum class Visibility : uint8_t { Full, Partial, None };

  StateProcessPageResult ProcessPageInState(Page& page, int32_t page_index);
  bool CanFitPageToCurrentRow(const Page& page) const;
  Rect CalculatePageBoundsInRow(const Page& page) const;
  Visibility CalculatePageVisibility(const Page& page, int32_t page_index) const;
  void PageAdded(PageViewInfo& page_view_info);
  void UpdateHeights(const Page& page, PageViewInfo& page_view_info);
  void UpdateVisibleHeight(PageViewInfo& page_view_info);
  void StartNewRow();

  const PageGeneratorLayoutManager& layout_manager_;
  PageViewInfoCollection& pages_;  // not owned
  PageViewInfoRowCollection page_rows_;
  Ref<PageViewInfoRow> current_page_row_;
  Ref<PageViewInfoRow> own_row_;  // the invisible states' row, not in page_rows_
  int64_t total_height_ = 0;
  int64_t visible_height_ = 0;
  int64_t initial_visible_height_ = 0;  // the visible row's
  PageViewInfoGeneratorState state_ = PageViewInfoGeneratorState::InvisibleEmptyRow;
  MulticastEvent<PageViewInfoGeneratorBase&> on_row_finished_;
};

class PageViewInfoGeneratorRunningHeight final : public PageViewInfoGeneratorBase {
 public:
  PageViewInfoGeneratorRunningHeight(const PageGeneratorLayoutManager& layout_manager,
                                     PageViewInfoCollection& pages,
                                     const RunningHeightFirstPageAnchor& anchor)
      : PageViewInfoGeneratorBase(layout_manager, pages), anchor_(anchor) {}
  int64_t RunningHeight() const { return running_height_; }

 protected:
  bool IsAnchorReached() const override;
  bool IsPageAboveAnchor(const Page& page, int32_t page_index) const override;
  bool IsPageAboveAnchorAt(const Page& page, int32_t page_index, int64_t height_above,
                           int32_t page_height) const override;
  void RowsAboveAnchorSkipped(int64_t height) override { running_height_ = height; }
  void RemoveRowFromRunningHeight() override;
  void PlaceTransferredRow() override;
  int32_t CalculateRowTopOffset() const override;
  void PartialVisibleRowPageAdded(PageViewInfo& page_view_info) override;
  StateProcessPageResult SwitchToPartialVisibleRow(Page& page, int32_t page_index) override;
  void InvisiblePageHeightsUpdated(const Page& page) override;

 private:
  int32_t FindRowTopOffset() const;
  int32_t CompareRowTopPart(int32_t height, int64_t target) const;

  const RunningHeightFirstPageAnchor& anchor_;
  int64_t running_height_ = 0;
};

class PageViewInfoGeneratorFirstPageOffset final : public PageViewInfoGeneratorBase {
 public:
  PageViewInfoGeneratorFirstPageOffset(const PageGeneratorLayoutManager& layout_manager,
                                       PageViewInfoCollection& pages,
                                       const FirstPageOffsetFirstPageAnchor& anchor)
      : PageViewInfoGeneratorBase(layout_manager, pages), anchor_(anchor) {}

 protected:
  bool IsAnchorReached() const override { return false; }
  bool IsPageAboveAnchor(const Page& page, int32_t page_index) const override;
  bool IsPageAboveAnchorAt(const Page& page, int32_t page_index, int64_t /*height_above*/,
                           int32_t /*page_height*/) const override {
    return IsPageAboveAnchor(page, page_index);
  }
  void RemoveRowFromRunningHeight() override {}
  void PlaceTransferredRow() override;
  int32_t CalculateRowTopOffset() const override;
  void PartialVisibleRowPageAdded(PageViewInfo& /*page_view_info*/) override {}
  StateProcessPageResult SwitchToPartialVisibleRow(Page& page, int32_t page_index) override;

 private:
  const FirstPageOffsetFirstPageAnchor& anchor_;
};

// One view's page placement: the geometry, both anchors and the active generator.
class PageViewInfoGenerator : public PageGeneratorLayoutManager {
 public:
  // `page_gap` in layout units (the views use 60 documents, a fifth of an inch).
  PageViewInfoGenerator(const IPageGeneratorView& view, DocumentLayout& document_layout,
                        PageViewInfoCollection& pages, int32_t page_gap);
  ~PageViewInfoGenerator() override;

  virtual void Reset(PageGenerationStrategyType strategy);
  bool PreProcessPage(Page& page, int32_t page_index);
  virtual ProcessPageResult ProcessPage(Page& page, int32_t page_index);
  // Processes the laid-out pages of `pages` after a reset, as ProcessPage of each in order would,
  // but offers only the pages from the row that holds the anchor until the visible pages are
  // complete: the rows above and the pages below only count their heights. Answers what the last
  // page offered answered; empty when no page is laid out.
  std::optional<ProcessPageResult> ProcessPages(PageCollection& pages);
  virtual void CalculateWidthParameters();
  virtual int64_t GetVerticalScrollBarLargeChange() const { return VisibleHeight(); }
  // Whether every page must be offered to ProcessPage: a generator that gathers something from
  // every page placed (the widest content) answers true.
  virtual bool OffersEveryPage() const { return false; }
  PageViewInfoRow* GetPageRowAtPoint(Point point, bool strict_search = true) const {
    return active_generator_->GetPageRowAtPoint(point, strict_search);
  }
  void ResetAnchors();

  PageViewInfoGeneratorBase& ActiveGenerator() const { return *active_generator_; }
  int64_t VisibleHeight() const { return active_generator_->VisibleHeight(); }
  int64_t TotalHeight() const { return active_generator_->TotalHeight(); }
  int64_t TopInvisibleHeight() const { return running_height_anchor_.top_invisible_height; }
  void SetTopInvisibleHeight(int64_t value) { running_height_anchor_.top_invisible_height = value; }
  FirstPageOffsetFirstPageAnchor& FirstPageOffsetAnchor() { return first_page_offset_anchor_; }
  int64_t TotalWidth() const { return total_width_; }
  int64_t VisibleWidth() const { return visible_width_; }
  int64_t LeftInvisibleWidth() const { return left_invisible_width_; }
  void SetLeftInvisibleWidth(int64_t value) { left_invisible_width_ = value; }
  int64_t MaxPageWidth() const { return max_page_width_; }
  void SetMaxPageWidth(int64_t value) { max_page_width_ = value; }
  // MaxPageWidth := the widest logical page width any section asks for, whether laid out yet or
  // not; INT64_MIN without sections. `page_bounds` gives a section's page bounds.
  void CalculateMaxPageWidth(const SectionCollection& sections,
                             const std::function<Rect(const Section&)>& page_bounds);

 protected:
  void SetTotalWidth(int64_t value) { total_width_ = value; }
  void SetVisibleWidth(int64_t value) { visible_width_ = value; }

 private:
  void ConvertToTopInvisibleHeight();
  void ConvertToFirstPageOffset();

  const IPageGeneratorView& view_;
  DocumentLayout& document_layout_;
  PageViewInfoCollection& pages_;
  int64_t total_width_ = 100;
  int64_t visible_width_ = 100;
  int64_t left_invisible_width_ = 0;
  int64_t max_page_width_ = 0;
  RunningHeightFirstPageAnchor running_height_anchor_;
  FirstPageOffsetFirstPageAnchor first_page_offset_anchor_;
  // The pages passed over since the reset: how many, the last of them and their heights.
  int32_t skipped_page_count_ = 0;
  const Page* last_skipped_page_ = nullptr;
  int64_t skipped_pages_height_ = 0;
  std::unique_ptr<PageViewInfoGeneratorRunningHeight> running_height_generator_;
  std::unique_ptr<PageViewInfoGeneratorFirstPageOffset> first_page_offset_generator_;
  PageViewInfoGeneratorBase* active_generator_ = nullptr;
};

// Rows of pages that are not on screen, for scrolling by height and moving the caret by rows.
class InvisiblePageRowsGenerator {
 public:
  InvisiblePageRowsGenerator(PageCollection& pages,
                             const PageGeneratorLayoutManager& source_layout_manager);
  ~InvisiblePageRowsGenerator();

  int32_t FirstPageIndex() const { return first_page_index_; }
  void SetFirstPageIndex(int32_t value);
  int32_t FirstInvalidPageIndex() const { return first_invalid_page_index_; }
  void SetFirstInvalidPageIndex(int32_t value);
  // The next row, nullptr when there is none; backwards when the first invalid index lies below
  // the first one.
  Ref<PageViewInfoRow> GenerateNextRow();
  const PageGeneratorLayoutManager& LayoutManager() const { return *layout_manager_; }

 private:
  void ResetIteration();

  PageCollection& pages_;  // not owned
  std::unique_ptr<PageGeneratorLayoutManager> layout_manager_;
  RunningHeightFirstPageAnchor anchor_;
  PageViewInfoCollection page_view_infos_;
  std::unique_ptr<PageViewInfoGeneratorRunningHeight> generator_;
  int32_t first_page_index_ = 0;
  int32_t first_invalid_page_index_ = 0;
  int32_t step_ = 1;
  int32_t current_page_index_ = 0;
  int32_t pages_processed_ = 0;
  bool is_finished_ = false;
};

}  // namespace qw
