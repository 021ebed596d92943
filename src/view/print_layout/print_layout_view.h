// The print layout view: whole pages as they print, with their headers and footers, several side
// by side when they fit, each page a sheet with a one-pixel frame on the backdrop. Its pages come
// from the print layout's formatting controller (pages as the sections say, headers and footers
// laid out into their bands); while a header or footer is edited, the selection and hit tests
// work on the page that showed it, and the header and footer bands get their marks.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "layout/hittest/box_hit_test_calculator.h"
#include "view/core/rich_edit_view.h"
#include "view/painters/view_painter.h"

namespace qw {

class HeaderFooterPageAreaBase;
class PrintLayoutView;

enum class PageAlignment : uint8_t { LeftJustify, RightJustify, Center };

// Where a row of pages starts, and whether another page may join it.
struct PageRowRules {
  PageAlignment page_horizontal_alignment = PageAlignment::Center;
  // 0 or less: as many as fit.
  int32_t max_horizontal_page_count = 0;
  int32_t FirstPageLeft(int32_t view_port_width, int32_t row_width) const;
  bool RowHasRoom(const PageViewInfoRow& row) const;
};

class PrintLayoutViewPageViewInfoGenerator final : public PageViewInfoGenerator {
 public:
  using PageViewInfoGenerator::PageViewInfoGenerator;
  PageAlignment PageHorizontalAlignment() const { return rules_.page_horizontal_alignment; }
  void SetPageHorizontalAlignment(PageAlignment value) { rules_.page_horizontal_alignment = value; }
  int32_t MaxHorizontalPageCount() const { return rules_.max_horizontal_page_count; }
  void SetMaxHorizontalPageCount(int32_t value) { rules_.max_horizontal_page_count = value; }

  std::unique_ptr<PageGeneratorLayoutManager> CreateEmptyClone() const override;
  int32_t CalculateFirstPageLeft(int32_t row_width) const override;
  bool CanFitPageToPageRow(const Page& page, const PageViewInfoRow& row) const override;

 private:
  PageRowRules rules_;
};

// Headers and footers: a request for one story never reaches another.
class PrintLayoutViewBoxHitTestCalculator final : public BoxHitTestCalculator {
 public:
  using BoxHitTestCalculator::BoxHitTestCalculator;
  void ProcessPageAreaCollection(PageAreaCollection& areas) override;

 private:
  bool HitTestHeaderFooterArea(PageAreaCollection& areas, HeaderFooterPageAreaBase* area,
                               PageAreaKind kind);
};

// What the header and footer marks take from their painter.
class IHeaderFooterDecoratorPainterOwner {
 public:
  virtual int32_t LeftHeaderFooterLineOffset() const = 0;
  virtual int32_t RightHeaderFooterLineOffset() const = 0;
  virtual uint32_t HeaderFooterLineColor() const = 0;
  virtual uint32_t HeaderFooterMarkBackColor() const = 0;
  virtual uint32_t HeaderFooterMarkTextColor() const = 0;

 protected:
  ~IHeaderFooterDecoratorPainterOwner() = default;
};

// While a header or footer is edited: a dashed line at the band's edge on each page and a
// labelled tab on it ("Header", "Odd Page Footer -Section 2-", "Same as Previous").
class HeaderFooterDecoratorPainter final : public IDecoratorPainter {
 public:
  static constexpr int32_t kRoundedRectangleRadius = 6;
  static constexpr float kMarkFontSizeInPoints = 10;

  HeaderFooterDecoratorPainter(PrintLayoutView& view, RichEditViewPainter& view_painter,
                               const IHeaderFooterDecoratorPainterOwner& owner);
  void DrawDecorators(Painter& painter, const std::vector<PageViewInfo*>& view_infos) override;

  // The caption of the area's header or footer on its page.
  std::u16string Caption(const HeaderFooterPageAreaBase& area) const;
  // The outline of a tab around the label, arcs as short polylines.
  static std::vector<PointF> TabOutline(const RectF& label, float radius, bool header);

 private:
  void DrawHeaderFooterDecorator(Painter& painter, const PageViewInfo& info,
                                 const HeaderFooterPageAreaBase& area, bool header);
  void DrawTab(Painter& painter, const std::u16string& text, float left, float line_y, bool header);

  PrintLayoutView& view_;
  RichEditViewPainter& view_painter_;
  const IHeaderFooterDecoratorPainterOwner& owner_;
  painting::Pen line_pen_;
  painting::Font mark_font_;
};

class PrintLayoutViewPainter : public RichEditViewPainter,
                               public IHeaderFooterDecoratorPainterOwner {
 public:
  PrintLayoutViewPainter(PrintLayoutView& view, const ViewTheme& theme);

  int32_t LeftHeaderFooterLineOffset() const override { return 2; }
  int32_t RightHeaderFooterLineOffset() const override { return 2; }
  uint32_t HeaderFooterLineColor() const override;
  uint32_t HeaderFooterMarkBackColor() const override;
  uint32_t HeaderFooterMarkTextColor() const override;
  // The page colour when the document shows its background shape and sets one (0 and
  // 0x00FFFFFF set none); otherwise the view's back colour.
  virtual uint32_t GetPageBackColor() const;
  // The view's pages have no hooks beyond the sheet: these raise "Not implemented".
  void DrawPageComments(const PageViewInfo& page_view_info);
  void DrawPageLayoutOverlays(const PageViewInfo& page_view_info);

 protected:
  void DrawPageBackground(painting::ICanvas& canvas, const PageViewInfo& page_view_info) override;
  std::unique_ptr<DocumentLayoutExporter> CreateDocumentLayoutExporter(
      Painter& painter, const PageViewInfo& page_view_info, const Rect& bounds) override;

 private:
  PrintLayoutView& print_view_;
};

// The skin's page border around each sheet.
class PrintLayoutViewSkinPainter final : public PrintLayoutViewPainter {
 public:
  using PrintLayoutViewPainter::PrintLayoutViewPainter;
  int32_t LeftHeaderFooterLineOffset() const override;
  int32_t RightHeaderFooterLineOffset() const override;

 protected:
  void DrawPageBackground(painting::ICanvas& canvas, const PageViewInfo& page_view_info) override;
};

class PrintLayoutViewBackgroundPainter final : public RichEditViewBackgroundPainter {
 public:
  using RichEditViewBackgroundPainter::RichEditViewBackgroundPainter;
};

class PrintLayoutViewSkinBackgroundPainter final : public RichEditViewSkinBackgroundPainter {
 public:
  using RichEditViewSkinBackgroundPainter::RichEditViewSkinBackgroundPainter;
};

// A view that paints itself: the control asks it for its painters.
class IPaintedView {
 public:
  virtual std::unique_ptr<RichEditViewPainter> CreatePainter(const ViewTheme& theme) = 0;
  virtual std::unique_ptr<RichEditViewBackgroundPainter> CreateBackgroundPainter(
      const ViewTheme& theme) = 0;

 protected:
  ~IPaintedView() = default;
};

class PrintLayoutView final : public PageBasedRichEditView, public IPaintedView {
 public:
  RichEditViewType Type() const override { return RichEditViewType::PrintLayout; }
  bool ShowHorizontalRulerByDefault() const override { return true; }
  bool ShowVerticalRulerByDefault() const override { return true; }
  bool MatchHorizontalTableIndentsToTextEdge() const override;

  PrintLayoutViewPageViewInfoGenerator& Generator() const {
    return static_cast<PrintLayoutViewPageViewInfoGenerator&>(PageViewInfoGenerator());
  }
  PageAlignment PageHorizontalAlignment() const { return Generator().PageHorizontalAlignment(); }
  // A changed value regenerates the page rows; an unchanged one nothing.
  void SetPageHorizontalAlignment(PageAlignment value);
  int32_t MaxHorizontalPageCount() const { return Generator().MaxHorizontalPageCount(); }
  void SetMaxHorizontalPageCount(int32_t value);
  int32_t TextBoxPageIndex() const { return text_box_page_index_; }
  // The page of the header or footer being edited.
  int32_t PreferredPageIndex() const { return preferred_page_index_; }

  void OnActivePieceTableChanged() override;
  Rect InflatePageContentClipBounds(const Rect& rect) const override { return rect; }
  int32_t GetHorizontalOffsetCorrection() const override;
  void HitTestPage(Page& page, const BoxHitTestRequest& request, BoxHitTestResult& result) override;

  std::unique_ptr<DocumentLayoutExporter> CreateDocumentLayoutExporter(Painter& painter,
                                                                       const Rect& bounds);
  std::unique_ptr<RichEditViewPainter> CreatePainter(const ViewTheme& theme) override;
  std::unique_ptr<RichEditViewBackgroundPainter> CreateBackgroundPainter(
      const ViewTheme& theme) override;
  // Regenerates the rows after a change of the row rules.
  void RegeneratePageRows() { PerformZoomFactorChanged(); }

 protected:
  friend class RichEditView;
  explicit PrintLayoutView(IRichEditControl& control) : PageBasedRichEditView(control) {}
  bool GetDefaultAllowDisplayLineNumbers() const override { return true; }
  std::unique_ptr<DocumentFormattingController> CreateDocumentFormattingController() override;
  std::unique_ptr<qw::PageViewInfoGenerator> CreatePageViewInfoGenerator() override;
  std::unique_ptr<ViewSelectionLayout> CreateSelectionLayout() override;

 private:
  int32_t text_box_page_index_ = -1;
  int32_t preferred_page_index_ = -1;
};

}  // namespace qw
