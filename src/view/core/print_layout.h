// The print layout view's pagination: pages as the sections say, each with its header and footer.
//
// Headers and footers: when the page controller starts a page, the page's
// header and then its footer are laid out into bands at the top and bottom of the page, each by
// a one-area formatting machine over the header's or footer's story. A header or footer may push
// the page's body area inwards; its floating objects move with it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "layout/formatter/document_formatting_controller.h"
#include "layout/formatter/page_controllers.h"

namespace qw {

class FloatingObjectBox;
class FooterPageArea;
class HeaderFooterPageAreaBase;
class HeaderPageArea;
class PieceTable;
class Section;
class SectionHeaderFooterBase;
class VisibleTextFilterBase;

// The page controller of one header or footer: a single page of its own that shares the real
// page's bounds, numbering and object layouts; the section stays the one it was given.
class HeaderFooterPageController final : public DocumentPageController {
 public:
  HeaderFooterPageController(DocumentLayout& layout, FloatingObjectsLayout* floating_objects,
                             ParagraphFramesLayout* paragraph_frames, PieceTable& piece_table);

  Page* PageNumberSource() const { return page_number_source_; }
  void SetPageNumberSource(Page* value) { page_number_source_ = value; }
  void SetFixedSectionIndex(int32_t value) { fixed_section_index_ = value; }
  // A note's own reference mark shows the number its reference got in the real layout.
  void SetCountersSource(DocumentLayout* value) { counters_source_ = value; }
  int32_t IncrementCounter(std::u16string_view counter_name, int32_t log_position) override;

  int32_t CurrentSectionIndex() const override { return fixed_section_index_; }
  void SetCurrentSectionIndex(int32_t /*value*/) override {}
  void BeginNextSectionFormatting(int32_t section_index) override;
  void Reset(bool keep_floating_objects) override;
  Page* GetNextPage(bool keep_floating_objects) override;
  // The count up to the real page: page numbers and page sides are the real page's.
  int32_t PageCount() const override;
  // The objects belong to the real page: they stay in its layouts.
  void ClearFloatingObjectsLayout() override {}
  void ClearParagraphFramesLayout() override {}
  CompleteFormattingResult CompleteCurrentPageFormatting() override {
    return CompleteFormattingResult::Success;
  }
  std::unique_ptr<PageBoundsCalculator> CreatePageBoundsCalculator() override;

 private:
  PieceTable& piece_table_;
  Page* page_number_source_ = nullptr;  // the real page; not owned
  int32_t fixed_section_index_ = 0;
  DocumentLayout* counters_source_ = nullptr;  // the real layout; not owned
};

// One area, the header's or footer's, handed out again and again.
class HeaderFooterPageAreaController final : public DocumentPageAreaController {
 public:
  explicit HeaderFooterPageAreaController(DocumentPageController& page_controller)
      : DocumentPageAreaController(page_controller) {}

  void SetArea(PageArea* area) { area_ = Ref<PageArea>(area); }
  PageArea* Area() const { return area_.Get(); }

  PageAreaCollection* Areas() const override;
  Rect CurrentAreaBounds() const override;
  PageArea* GetNextPageArea(bool keep_floating_objects) override;
  void Reset(Section& /*section*/) override {}
  void BeginSectionFormatting(Section& /*section*/, int32_t /*current_columns_count*/) override {}
  void RestartFormattingFromTheStartOfSection(Section& /*section*/,
                                              int32_t /*current_area_index*/) override {}
  void RestartFormattingFromTheMiddleOfSection(Section& /*section*/,
                                               int32_t /*current_area_index*/) override {}
  void ClearInvalidatedContent(const FormatterPosition& /*pos*/) override {}
  CompleteFormattingResult CompleteCurrentAreaFormatting() override {
    return CompleteFormattingResult::Success;
  }

 private:
  Ref<PageArea> area_;
};

// One column over the whole area, whatever the section's columns.
class HeaderFooterColumnController final : public ColumnController {
 public:
  using ColumnController::ColumnController;
  int32_t PageLastRunIndex() const override { return INT32_MAX; }
  Rect CalculateColumnBoundsCore(int32_t column_index) override;
  std::unique_ptr<ColumnsBoundsCalculator> CreateColumnBoundsCalculator() override;
};

// A floating object never restarts the formatting of a header or footer.
class HeaderFooterRowsController final : public RowsController {
 public:
  bool CanRestartDueFloatingObject() const override { return false; }

 private:
  friend class RowsController;
  using RowsController::RowsController;
};

class HeaderFooterDocumentFormattingController final : public DocumentFormattingController {
 public:
  std::unique_ptr<DocumentPageController> CreatePageController() override;
  std::unique_ptr<DocumentPageAreaController> CreatePageAreaController() override;
  Ref<qw::ColumnController> CreateColumnController() override;
  std::unique_ptr<RowsController> CreateRowController() override;
  void NotifyDocumentFormattingComplete() override {}

  HeaderFooterPageAreaController& HeaderFooterAreas() const {
    return static_cast<HeaderFooterPageAreaController&>(PageAreaController());
  }
  // Takes the area back, so that it outlives the controller.
  void ReleaseArea();

 private:
  friend class DocumentFormattingController;
  HeaderFooterDocumentFormattingController(DocumentLayout& layout,
                                           FloatingObjectsLayout* floating_objects,
                                           ParagraphFramesLayout* paragraph_frames,
                                           PieceTable& piece_table, PageArea& area,
                                           int32_t section_index, Page* page_number_source,
                                           const VisibleTextFilterBase* text_filter,
                                           DocumentLayout* counters_source = nullptr);

  FloatingObjectsLayout* floating_objects_;
  ParagraphFramesLayout* paragraph_frames_;
  // What the factories hand the controllers, before the first reset.
  PageArea& area_;
  int32_t section_index_;
  Page* page_number_source_;
  DocumentLayout* counters_source_;
};

// What a story laid out into one area of a page shares with the real layout.
struct OneAreaStoryLayout {
  DocumentLayout& document_layout;
  FloatingObjectsLayout* floating_objects_layout = nullptr;
  ParagraphFramesLayout* paragraph_frames_layout = nullptr;
  int32_t section_index = 0;
  Page* page_number_source = nullptr;
  const VisibleTextFilterBase* text_filter = nullptr;
  // Where note numbers come from; the story's own layout when null.
  DocumentLayout* counters_source = nullptr;
};

// Lays the story out into the area from the top of `bounds`, no lower than its bottom; answers
// the bottom the content reached.
int32_t FormatStoryIntoArea(const OneAreaStoryLayout& layout, PieceTable& piece_table,
                            PageArea& area, const Rect& bounds);

// Formats one page's header or footer. Lives for one call.
class PageHeaderFooterFormatterBase {
 public:
  // `text_filter` is the body's: the header's story shows what the body shows (field results
  // when printing); the story's own filter when null.
  PageHeaderFooterFormatterBase(DocumentLayout& document_layout,
                                FloatingObjectsLayout* floating_objects_layout,
                                ParagraphFramesLayout* paragraph_frames_layout, Page& page,
                                int32_t section_index,
                                const VisibleTextFilterBase* text_filter = nullptr);
  virtual ~PageHeaderFooterFormatterBase() = default;
  PageHeaderFooterFormatterBase(const PageHeaderFooterFormatterBase&) = delete;
  PageHeaderFooterFormatterBase& operator=(const PageHeaderFooterFormatterBase&) = delete;

  DocumentLayout& GetDocumentLayout() const { return document_layout_; }
  Page& GetPage() const { return page_; }
  int32_t SectionIndex() const { return section_index_; }
  Section& GetSection() const { return section_; }

  void Format(bool first_page_of_section);
  void ApplyExistingAreaBounds();

  virtual int32_t CalculateMarginObjectsOffset(const Rect& old_client_bounds,
                                               const Rect& new_client_bounds,
                                               const Rect& column_bounds) const = 0;
  virtual HeaderFooterPageAreaBase* GetExistingArea(Page& page) const = 0;
  virtual void MoveParagraphFrames(int32_t delta_y);
  virtual void MoveFloatingObjects(const CustomPieceTable& piece_table, int32_t delta_y);
  static bool ShouldMoveWithArea(const FloatingObjectBox& object);
  virtual bool IsMarginAnchored(const FloatingObjectBox& object) const = 0;
  // The bottom the content reached.
  int32_t FormatContent(SectionHeaderFooterBase& model_object, PageArea& area, const Rect& bounds);
  virtual SectionHeaderFooterBase* GetActualModelObject(bool first_page_of_section) const = 0;
  virtual Ref<HeaderFooterPageAreaBase> CreateArea(SectionHeaderFooterBase& model_object) const = 0;
  virtual void SetPageArea(HeaderFooterPageAreaBase& area) = 0;
  virtual Rect CalculateInitialBounds() const = 0;
  virtual Rect CalculateFinalBounds(PageArea& area, int32_t content_bottom) const = 0;
  virtual Rect CalculatePageClientBounds(PageArea& area) const = 0;
  virtual Rect AdjustContentBounds(const CustomPieceTable& /*piece_table*/,
                                   const Rect& bounds) const {
    return bounds;
  }
  virtual void MoveMarginObjects(const CustomPieceTable& piece_table, int32_t delta);

 protected:
  // Where the content may end: a content bottom below the area's bottom is cut after the row
  // that crosses the area's bottom (that row stays whole); else the content bottom itself.
  int32_t CalculateContentLimit(PageArea& area, int32_t content_bottom) const;
  // Moves the story's margin-anchored objects as `anchored` decides.
  void MoveMarginObjectsWhere(const CustomPieceTable& piece_table, int32_t delta,
                              const std::function<bool(const FloatingObjectBox&)>& anchored);
  int32_t ToLayoutUnits(int32_t model_value) const;
  FloatingObjectsLayout* FloatingObjects() const { return floating_objects_layout_; }

 private:
  DocumentLayout& document_layout_;
  FloatingObjectsLayout* floating_objects_layout_;  // the page controller's; not owned
  ParagraphFramesLayout* paragraph_frames_layout_;  // the page controller's; not owned
  Page& page_;
  int32_t section_index_;
  Section& section_;
  const VisibleTextFilterBase* text_filter_;  // not owned
};

class PageHeaderFormatter final : public PageHeaderFooterFormatterBase {
 public:
  using PageHeaderFooterFormatterBase::PageHeaderFooterFormatterBase;

  int32_t CalculateMarginObjectsOffset(const Rect& old_client_bounds, const Rect& new_client_bounds,
                                       const Rect& column_bounds) const override;
  HeaderFooterPageAreaBase* GetExistingArea(Page& page) const override;
  bool IsMarginAnchored(const FloatingObjectBox& object) const override;
  static bool IsHeaderMarginAnchored(const FloatingObjectBox& object);
  SectionHeaderFooterBase* GetActualModelObject(bool first_page_of_section) const override;
  Ref<HeaderFooterPageAreaBase> CreateArea(SectionHeaderFooterBase& model_object) const override;
  void SetPageArea(HeaderFooterPageAreaBase& area) override;
  Rect CalculateInitialBounds() const override;
  Rect CalculateFinalBounds(PageArea& area, int32_t content_bottom) const override;
  Rect CalculatePageClientBounds(PageArea& area) const override;
};

class PageFooterFormatter final : public PageHeaderFooterFormatterBase {
 public:
  using PageHeaderFooterFormatterBase::PageHeaderFooterFormatterBase;

  int32_t CalculateMarginObjectsOffset(const Rect& old_client_bounds, const Rect& new_client_bounds,
                                       const Rect& column_bounds) const override;
  HeaderFooterPageAreaBase* GetExistingArea(Page& page) const override;
  void MoveFloatingObjects(const CustomPieceTable& piece_table, int32_t delta_y) override;
  bool IsMarginAnchored(const FloatingObjectBox& object) const override;
  static bool IsFooterMarginAnchored(const FloatingObjectBox& object);
  SectionHeaderFooterBase* GetActualModelObject(bool first_page_of_section) const override;
  Ref<HeaderFooterPageAreaBase> CreateArea(SectionHeaderFooterBase& model_object) const override;
  void SetPageArea(HeaderFooterPageAreaBase& area) override;
  Rect CalculateInitialBounds() const override;
  Rect CalculateFinalBounds(PageArea& area, int32_t content_bottom) const override;
  Rect CalculatePageClientBounds(PageArea& area) const override;
  Rect AdjustContentBounds(const CustomPieceTable& piece_table, const Rect& bounds) const override;
  void MoveMarginObjects(const CustomPieceTable& piece_table, int32_t delta) override;
};

// The print layout's page controller: pages as the sections say, each with its header and footer.
class PrintLayoutViewPageController : public DocumentPageController {
 public:
  PrintLayoutViewPageController(DocumentLayout& layout,
                                FloatingObjectsLayout* floating_objects_layout = nullptr,
                                ParagraphFramesLayout* paragraph_frames_layout = nullptr)
      : DocumentPageController(layout, floating_objects_layout, paragraph_frames_layout) {}

  // The body's formatting controller, whose filter says what headers and footers show too (asked
  // when each is formatted: showing hidden text switches it).
  void SetTextFilterSource(const DocumentFormattingController* value) {
    text_filter_source_ = value;
  }

  std::unique_ptr<PageBoundsCalculator> CreatePageBoundsCalculator() override;
  void FormatHeader(Page& page, bool first_page_of_section) override;
  void FormatFooter(Page& page, bool first_page_of_section) override;
  void ApplyExistingHeaderAreaBounds(Page& page) override;
  void ApplyExistingFooterAreaBounds(Page& page) override;
  Ref<FootNotePageArea> LayOutNote(FootNoteBase& note, int32_t reference_run_index,
                                   const Rect& bounds) override;

 private:
  const VisibleTextFilterBase* TextFilter() const;
  const DocumentFormattingController* text_filter_source_ = nullptr;  // not owned
};

// Column i at the section's column rectangle i.
class PrintLayoutViewColumnController final : public ColumnController {
 public:
  using ColumnController::ColumnController;
  Rect CalculateColumnBoundsCore(int32_t column_index) override;
};

class PrintLayoutViewDocumentFormattingController final : public DocumentFormattingController {
 public:
  std::unique_ptr<DocumentPageController> CreatePageController() override;
  Ref<qw::ColumnController> CreateColumnController() override;
  std::unique_ptr<RowsController> CreateRowController() override;

 private:
  friend class DocumentFormattingController;
  PrintLayoutViewDocumentFormattingController(DocumentLayout& layout, PieceTable& piece_table)
      : DocumentFormattingController(layout, piece_table, nullptr, nullptr) {}
};

}  // namespace qw
