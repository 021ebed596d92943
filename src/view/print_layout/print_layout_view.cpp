/*
 * Arranges, hit-tests and paints pages for the print layout, and marks headers and footers while
 * one of them is being edited. The view creates its helpers: a page generator that places pages in
 * rows by shared rules, a formatting controller, a hit-test calculator that tries headers and
 * footers before the body, and a painter chosen by whether the theme has a skin. That painter adds
 * a decorator for the dashed lines and captioned tabs. The view also remembers the page on which
 * header or footer editing began, which the selection layout needs later.
 */
#include "view/print_layout/print_layout_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/exception.h"
#include "base/format.h"
#include "base/messages.h"
#include "layout/boxes/document_layout.h"
#include "model/core/custom_document_model.h"
#include "model/core/display_options.h"
#include "model/core/layout_unit_converters.h"
#include "model/core/text_colors.h"
#include "model/document/document_selections.h"
#include "model/document/model_tiers.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/formatting/document_settings.h"
#include "platform/images/picture.h"
#include "platform/painting/canvas.h"
#include "view/core/print_layout.h"
#include "view/options/rich_edit_control_options_base.h"
#include "view/painting/graphics_exporter.h"
#include "view/selection/selection_layout.h"

namespace qw {

namespace {

constexpr uint32_t kSheetFrameColor = 0xFF000000;

painting::RectF ToCanvasRect(const RectF& r) { return {r.x, r.y, r.width, r.height}; }

// The arc of the ellipse in the square at (x, y) of side 2r, from `start` sweeping `sweep`
// degrees, as points.
void AppendArc(std::vector<PointF>& points, float x, float y, float r, float start, float sweep) {
  // Both ends are included, so an arc adds seven points, 15 degrees apart for a quarter circle.
  // With y growing downwards, 90 degrees is the bottom of the circle and a negative sweep runs
  // anticlockwise on screen.
  constexpr int kSteps = 6;
  const float cx = x + r;
  const float cy = y + r;
  for (int i = 0; i <= kSteps; ++i) {
    const double angle = (start + sweep * static_cast<float>(i) / kSteps) * std::numbers::pi / 180;
    points.push_back({static_cast<float>(cx + r * std::cos(angle)),
                      static_cast<float>(cy + r * std::sin(angle))});
  }
}

}  // namespace

// Page rows ---------------------------------------------------------------------------------

int32_t PageRowRules::FirstPageLeft(int32_t view_port_width, int32_t row_width) const {
  // A row wider than the view port gets a negative left: with a view port of 800 and a row of
  // 1000, right alignment gives -200 and centring -100. Alignments without a return here end up
  // centred.
  switch (page_horizontal_alignment) {
    case PageAlignment::LeftJustify:
      return 0;
    case PageAlignment::RightJustify:
      return view_port_width - row_width;
    case PageAlignment::Center:
      break;
  }
  return (view_port_width - row_width) / 2;
}

bool PageRowRules::RowHasRoom(const PageViewInfoRow& row) const {
  // The count is taken before the page is added: with a limit of 2, a row of one page has room and
  // a row of two has none. A limit of 0 or less means no limit.
  return max_horizontal_page_count <= 0 || row.Count() < max_horizontal_page_count;
}

namespace {

// The rules of the print layout's rows for the generator's clones.
class PrintLayoutPageRowLayoutManager final : public PageGeneratorLayoutManager {
 public:
  PrintLayoutPageRowLayoutManager(int32_t page_gap, PageRowRules rules)
      : PageGeneratorLayoutManager(page_gap), rules_(rules) {}
  std::unique_ptr<PageGeneratorLayoutManager> CreateEmptyClone() const override {
    // A clone gets the gap and its own copy of the rules, so it places pages as its source does,
    // but rules set on the generator later do not reach it.
    return std::make_unique<PrintLayoutPageRowLayoutManager>(HorizontalPageGap(), rules_);
  }
  int32_t CalculateFirstPageLeft(int32_t row_width) const override {
    return rules_.FirstPageLeft(ViewPortBounds().Width(), row_width);
  }
  bool CanFitPageToPageRow(const Page& page, const PageViewInfoRow& row) const override {
    // The count limit only narrows the base's own test; both must agree before a page joins the
    // row.
    return rules_.RowHasRoom(row) && PageGeneratorLayoutManager::CanFitPageToPageRow(page, row);
  }

 private:
  PageRowRules rules_;
};

}  // namespace

std::unique_ptr<PageGeneratorLayoutManager> PrintLayoutViewPageViewInfoGenerator::CreateEmptyClone()
    const {
  // The clone is a bare layout manager and not another generator, and it takes the rules as they
  // stand at this moment.
  return std::make_unique<PrintLayoutPageRowLayoutManager>(HorizontalPageGap(), rules_);
}

int32_t PrintLayoutViewPageViewInfoGenerator::CalculateFirstPageLeft(int32_t row_width) const {
  return rules_.FirstPageLeft(ViewPortBounds().Width(), row_width);
}

bool PrintLayoutViewPageViewInfoGenerator::CanFitPageToPageRow(const Page& page,
                                                               const PageViewInfoRow& row) const {
  // Has to apply the same test as the clone's override, or the generator and its clones would
  // break rows at different pages.
  return rules_.RowHasRoom(row) && PageViewInfoGenerator::CanFitPageToPageRow(page, row);
}

// Hit testing -------------------------------------------------------------------------------

bool PrintLayoutViewBoxHitTestCalculator::HitTestHeaderFooterArea(PageAreaCollection& areas,
                                                                  HeaderFooterPageAreaBase* area,
                                                                  PageAreaKind kind) {
  // True tells the caller that this area settles the search; a missing area, or a miss when an
  // exact hit was asked for, gives false so that another area can be tried.
  if (area == nullptr) return false;
  {
    PageAreaHitTestManager manager(*this, *area);
    manager.SetAreaKind(kind);
    manager.CalcHitTest(false);
  }
  BoxHitTestResult& result = HitTestResult();
  if ((result.Accuracy() & kExactPageArea) != 0) {
    areas.RegisterSuccessfulItemHitTest(*this, *area);
    return true;
  }
  // The request, not the result, is checked here: the point has already missed the area, and this
  // decides whether a miss is acceptable.
  if ((HitTestRequest().accuracy & kExactPageArea) != 0) {
    areas.RegisterFailedItemHitTest(*this);
    return false;
  }
  // Without the exact flag the area is accepted although the point lies outside it, and the result
  // is raised to page-area detail.
  result.IncreaseDetailsLevel(DocumentLayoutDetailsLevel::PageArea);
  return true;
}

void PrintLayoutViewBoxHitTestCalculator::ProcessPageAreaCollection(PageAreaCollection& areas) {
  Page* page = HitTestResult().GetPageValue();
  const BoxHitTestRequest& request = HitTestRequest();
  // When one piece table is asked for, the page's header and then its footer are compared with it.
  // A match ends the search whether or not the point hit, as no other area is wanted.
  if (page != nullptr && !request.search_any_piece_table) {
    HeaderPageArea* header = page->Header();
    if (header != nullptr && header->PieceTable() == request.piece_table) {
      HitTestHeaderFooterArea(areas, header, PageAreaKind::Header);
      return;
    }
    FooterPageArea* footer = page->Footer();
    if (footer != nullptr && footer->PieceTable() == request.piece_table) {
      HitTestHeaderFooterArea(areas, footer, PageAreaKind::Footer);
      return;
    }
    // A story that is neither this page's header or footer nor the main text fails at once,
    // without searching the body. The main text, or a request naming no piece table, goes on to
    // the base.
    if (request.piece_table != nullptr && !request.piece_table->IsMain()) {
      areas.RegisterFailedItemHitTest(*this);
      return;
    }
  } else if (page != nullptr) {
    // With any piece table allowed, the first area that accepts the point ends the search, so the
    // header takes precedence over the footer and both over the body.
    if (HitTestHeaderFooterArea(areas, page->Header(), PageAreaKind::Header)) return;
    if (HitTestHeaderFooterArea(areas, page->Footer(), PageAreaKind::Footer)) return;
  }
  BoxHitTestCalculator::ProcessPageAreaCollection(areas);
}

// Header and footer marks -------------------------------------------------------------------

HeaderFooterDecoratorPainter::HeaderFooterDecoratorPainter(
    PrintLayoutView& view, RichEditViewPainter& view_painter,
    const IHeaderFooterDecoratorPainterOwner& owner)
    : view_(view), view_painter_(view_painter), owner_(owner) {
  // Only the width and the dash style are fixed here; the colour is filled in on a copy at each
  // drawing, because it comes from the owner's theme.
  line_pen_.width = 2;
  line_pen_.style = painting::DashStyle::Dash;
  mark_font_.family = u"Calibri";
  // Points to the canvas pixels the decorations are drawn in, at the screen resolution.
  const float dpi = view.LayoutUnitConverter().ScreenDpi();
  // There are 72 points to the inch, so at 96 dots per inch each point becomes 4/3 of a pixel.
  mark_font_.size = kMarkFontSizeInPoints * dpi / 72.0F;
}

std::u16string HeaderFooterDecoratorPainter::Caption(const HeaderFooterPageAreaBase& area) const {
  const auto* content = dynamic_cast<const SectionHeaderFooterBase*>(area.ContentType());
  // An area whose content is not a header or footer gets an empty caption instead of an error.
  std::u16string caption = content ? content->Caption() : std::u16string();
  const SectionCollection& sections =
      AsSectionCollection(view_.DocumentLayout().DocumentModel()->Sections());
  // The section is named only when there is more than one. Indexes count from 0 and captions from
  // 1, so index 0 reads "-Section 1-".
  if (sections.Count() > 1) {
    const int32_t index = IndexOfSection(sections, area.Section());
    caption = Format(u"%s -Section %d-", caption, 1 + index);
  }
  return caption;
}

std::vector<PointF> HeaderFooterDecoratorPainter::TabOutline(const RectF& label, float r,
                                                             bool header) {
  // The outline is the label grown by r to the left, to the right and away from the line, with the
  // two far corners rounded. A header label from 10 to 50 across and 0 to 12 down, with r = 4,
  // gives an outline from 6 to 54 and 0 to 16.
  const float l = label.x;
  const float t = label.y;
  const float rr = label.x + label.width;
  const float b = label.y + label.height;
  std::vector<PointF> points;
  if (header) {
    points.push_back({l - r, t});
    points.push_back({l - r, b});
    // The arc's centre is the label's own bottom left corner; it runs from the leftmost point (l -
    // r, b) down to (l, b + r).
    AppendArc(points, l - r, b - r, r, 180, -90);
    points.push_back({rr - r, b + r});
    AppendArc(points, rr - r, b - r, r, 90, -90);
    points.push_back({rr + r, t});
    // Repeats the first point so that the outline is closed when it is drawn as connected lines.
    points.push_back({l - r, t});
  } else {
    // The footer's tab is the header's turned upside down, rounded at the top. Its last arc ends
    // at (l - r, t), where the outline began, so no closing point is added.
    points.push_back({l - r, t});
    points.push_back({l - r, b});
    points.push_back({rr + r, b});
    points.push_back({rr + r, t});
    AppendArc(points, rr - r, t - r, r, 0, -90);
    points.push_back({l + r, t - r});
    AppendArc(points, l - r, t - r, r, -90, -90);
  }
  return points;
}

void HeaderFooterDecoratorPainter::DrawTab(Painter& painter, const std::u16string& text, float left,
                                           float line_y, bool header) {
  const SizeF extent = painter.MeasureString(text, mark_font_);
  const auto r = static_cast<float>(kRoundedRectangleRadius);
  // The label starts r inside `left`, and the outline reaches r beyond the label, so the tab's
  // edge falls exactly on `left`.
  RectF label{left + r, line_y, extent.cx, extent.cy};
  // A header's tab hangs below the line and a footer's stands on it, so the footer's label moves
  // up by its own height.
  if (!header) label.y -= label.height;
  const std::vector<PointF> outline = TabOutline(label, r, header);
  painter.PushSmoothingMode(true);
  try {
    painter.FillPolygon(painter.GetBrush(owner_.HeaderFooterMarkBackColor()), outline);
    painter.DrawLines(painter.GetPen(owner_.HeaderFooterMarkTextColor(), 1), outline);
  } catch (...) {
    // The pushed smoothing mode has to be popped on the failing path too, or it would stay in
    // force for whatever the painter draws next.
    painter.PopSmoothingMode();
    throw;
  }
  painter.PopSmoothingMode();
  // The tab is r taller than the text, so moving the text r / 2 away from the line leaves equal
  // space above and below it.
  const float y = header ? label.y + r / 2 : label.y - r / 2;
  painter.DrawString(text, painter.GetBrush(owner_.HeaderFooterMarkTextColor()), mark_font_,
                     label.x, y);
}

void HeaderFooterDecoratorPainter::DrawHeaderFooterDecorator(Painter& painter,
                                                             const PageViewInfo& info,
                                                             const HeaderFooterPageAreaBase& area,
                                                             bool header) {
  const Rect& page_bounds = info.GetPage()->Bounds();
  // The line runs along the side facing the body: the bottom of a header, the top of a footer.
  const int32_t edge = header ? area.Bounds().bottom : area.Bounds().top;
  const LayoutToDevice mapping = view_painter_.PageMapping(info);
  const auto x0 = static_cast<float>(mapping.offset_x + mapping.scale_x * page_bounds.left);
  const auto x1 = static_cast<float>(mapping.offset_x + mapping.scale_x * page_bounds.right);
  // Dropped to a whole pixel once and then shared by the line and both tabs, so they meet at the
  // same height.
  const auto y = static_cast<float>(std::floor(mapping.offset_y + mapping.scale_y * edge));
  const float left = x0 + static_cast<float>(owner_.LeftHeaderFooterLineOffset());
  const float right = x1 - static_cast<float>(owner_.RightHeaderFooterLineOffset());
  painting::Pen pen = line_pen_;
  pen.color = owner_.HeaderFooterLineColor();
  painter.DrawLine(pen, left, y, right, y);
  DrawTab(painter, Caption(area), left, y, header);
  const auto* content = dynamic_cast<const SectionHeaderFooterBase*>(area.ContentType());
  const auto* section = dynamic_cast<const Section*>(area.Section());
  // Whether the area is linked can only be asked of a section with the content's type; lacking
  // either, the line and the caption tab are all that is drawn.
  if (content == nullptr || section == nullptr) return;
  const bool linked = header ? section->Headers().IsLinkedToPrevious(content->Type())
                             : section->Footers().IsLinkedToPrevious(content->Type());
  if (!linked) return;
  const std::u16string same = Str(StringId::RichEditCaption_SameAsPrevious);
  // With right = 500, a text 80 wide and r = 4, the tab starts at 412, its text runs from 416 to
  // 496 and its outline ends at 500, flush with the line.
  const float width = painter.MeasureString(same, mark_font_).cx;
  const auto r = static_cast<float>(kRoundedRectangleRadius);
  // The label's left is the line's right less the text and the radius; the tab adds the radius.
  DrawTab(painter, same, right - width - r - r, y, header);
}

void HeaderFooterDecoratorPainter::DrawDecorators(Painter& painter,
                                                  const std::vector<PageViewInfo*>& view_infos) {
  CustomPieceTable* active = view_.Selections().ActivePieceTable();
  // The marks appear only while the active story is itself a header or a footer; when the body is
  // being edited, or nothing is active, the pages stay unmarked.
  if (active == nullptr || active->ContentType() == nullptr ||
      !active->ContentType()->IsHeaderFooter())
    return;
  for (const PageViewInfo* info : view_infos) {
    Page& page = *info->GetPage();
    if (page.Header()) DrawHeaderFooterDecorator(painter, *info, *page.Header(), true);
    if (page.Footer()) DrawHeaderFooterDecorator(painter, *info, *page.Footer(), false);
  }
}

// Painters ----------------------------------------------------------------------------------

PrintLayoutViewPainter::PrintLayoutViewPainter(PrintLayoutView& view, const ViewTheme& theme)
    : RichEditViewPainter(view, theme), print_view_(view) {
  // The painter is passed twice, once for its page mapping and once as the owner that supplies
  // colours and line offsets. The decorator's constructor calls neither, which matters because
  // this object is still being constructed.
  AddDecoratorPainter(std::make_unique<HeaderFooterDecoratorPainter>(view, *this, *this));
}

uint32_t PrintLayoutViewPainter::HeaderFooterLineColor() const {
  // The theme's alpha is overridden so that the line is always opaque: 0x00336699 becomes
  // 0xFF336699.
  return LookAndFeel().header_footer_line_color | 0xFF000000;
}

uint32_t PrintLayoutViewPainter::HeaderFooterMarkBackColor() const {
  return LookAndFeel().header_footer_mark_back_color | 0xFF000000;
}

uint32_t PrintLayoutViewPainter::HeaderFooterMarkTextColor() const {
  return LookAndFeel().header_footer_mark_text_color | 0xFF000000;
}

uint32_t PrintLayoutViewPainter::GetPageBackColor() const {
  const DocumentSettings& settings = View().DocumentSettings();
  // A page colour that is stored but not switched on for display is ignored, and so is an unset
  // one; both fall back to the view's own background.
  if (settings.DisplayBackgroundShape() && !IsNoColor(settings.PageBackColor()))
    return settings.PageBackColor();
  return View().ActualBackColor();
}

void PrintLayoutViewPainter::DrawPageComments(const PageViewInfo& /*page_view_info*/) {
  ThrowNotImplementedException();
}

void PrintLayoutViewPainter::DrawPageLayoutOverlays(const PageViewInfo& /*page_view_info*/) {
  ThrowNotImplementedException();
}

void PrintLayoutViewPainter::DrawPageBackground(painting::ICanvas& canvas,
                                                const PageViewInfo& page_view_info) {
  const painting::RectF sheet = ToCanvasRect(PhysicalToPixels(page_view_info.ClientBounds()));
  // The fill comes before the frame, as the other order would paint over part of the outline.
  canvas.FillRect(painting::Brush{GetPageBackColor()}, sheet);
  painting::Pen frame;
  frame.color = kSheetFrameColor;
  frame.width = 1;
  canvas.DrawRect(frame, sheet);
}

std::unique_ptr<DocumentLayoutExporter> PrintLayoutViewPainter::CreateDocumentLayoutExporter(
    Painter& painter, const PageViewInfo& /*page_view_info*/, const Rect& bounds) {
  // Left to the view, so that the choice about line numbers is made in one place.
  return print_view_.CreateDocumentLayoutExporter(painter, bounds);
}

int32_t PrintLayoutViewSkinPainter::LeftHeaderFooterLineOffset() const {
  // A skin with a narrower margin, or none, still leaves a distance of 2 between the page's edge
  // and the line.
  return std::max(2, LookAndFeel().printing_page_border.content_margins.left);
}

int32_t PrintLayoutViewSkinPainter::RightHeaderFooterLineOffset() const {
  return std::max(2, LookAndFeel().printing_page_border.content_margins.right);
}

void PrintLayoutViewSkinPainter::DrawPageBackground(painting::ICanvas& canvas,
                                                    const PageViewInfo& page_view_info) {
  const SkinElement& border = LookAndFeel().printing_page_border;
  // A skin without a border image gets the plain sheet and frame instead.
  if (!border.image) {
    PrintLayoutViewPainter::DrawPageBackground(canvas, page_view_info);
    return;
  }
  const painting::RectF sheet = ToCanvasRect(PhysicalToPixels(page_view_info.ClientBounds()));
  const Rect& m = border.content_margins;
  // The image reaches beyond the sheet by each margin less 2. For a sheet from 100 to 700 with
  // margins of 8, it runs from 94 to 706.
  const painting::RectF frame{sheet.x - static_cast<float>(m.left) + 2,
                              sheet.y - static_cast<float>(m.top) + 2,
                              sheet.width + static_cast<float>(m.left + m.right) - 4,
                              sheet.height + static_cast<float>(m.top + m.bottom) - 4};
  // The image also covers the sheet's area, so the page colour must be filled in after it or it
  // would be hidden.
  canvas.DrawPicture(*border.image, frame);
  canvas.FillRect(painting::Brush{GetPageBackColor()}, sheet);
}

// The view ----------------------------------------------------------------------------------

bool PrintLayoutView::MatchHorizontalTableIndentsToTextEdge() const {
  // Without an inner control or layout options the answer is false.
  IInnerControl* inner = Control().InnerControl();
  RichEditLayoutOptions* layout = inner ? inner->Options().Layout() : nullptr;
  return layout != nullptr && layout->PrintLayoutView().MatchHorizontalTableIndentsToTextEdge();
}

void PrintLayoutView::SetPageHorizontalAlignment(PageAlignment value) {
  // Setting the present value again leaves the rows alone. A new one must reach the generator
  // before the rows are rebuilt, since they are laid out by its rules.
  if (Generator().PageHorizontalAlignment() == value) return;
  Generator().SetPageHorizontalAlignment(value);
  RegeneratePageRows();
}

void PrintLayoutView::SetMaxHorizontalPageCount(int32_t value) {
  if (Generator().MaxHorizontalPageCount() == value) return;
  Generator().SetMaxHorizontalPageCount(value);
  RegeneratePageRows();
}

std::unique_ptr<DocumentFormattingController>
PrintLayoutView::CreateDocumentFormattingController() {
  return DocumentFormattingController::Create<PrintLayoutViewDocumentFormattingController>(
      DocumentLayout(), MainPieceTable());
}

std::unique_ptr<qw::PageViewInfoGenerator> PrintLayoutView::CreatePageViewInfoGenerator() {
  // The gap is stated in document units and converted, so it keeps its size whichever layout unit
  // the document uses.
  const int32_t gap = LayoutUnitConverter().DocumentsToLayoutUnits(60);
  return std::make_unique<PrintLayoutViewPageViewInfoGenerator>(*this, DocumentLayout(),
                                                                PageViewInfos(), gap);
}

std::unique_ptr<ViewSelectionLayout> PrintLayoutView::CreateSelectionLayout() {
  CustomPieceTable* active = Selections().ActivePieceTable();
  const bool header_footer =
      active != nullptr && active->ContentType() && active->ContentType()->IsHeaderFooter();
  // The same header can appear on many pages, so its selection needs the remembered page; for any
  // other story, -1 stands for no preference.
  return CreateSelectionLayoutForActiveStory(*this, header_footer ? preferred_page_index_ : -1);
}

void PrintLayoutView::OnActivePieceTableChanged() {
  CustomPieceTable* active = Selections().ActivePieceTable();
  const ContentTypeBase* content = active ? active->ContentType() : nullptr;
  if (content != nullptr && content->IsHeaderFooter()) {
    // Worked out before the base handles the change, so that a selection layout created from then
    // on finds the new page.
    int32_t index = CurrentPageIndex();
    if (index < 0) {
      // With no current page, the page of the text box just left is used, otherwise the last page.
      // With five pages, a remembered 3 stays 3, while -1 or 0 becomes 4; with no pages at all the
      // result is -1.
      index = text_box_page_index_;
      // A text box on the first page counts as none.
      if (index <= 0) index = DocumentLayout().Pages().Count() - 1;
    }
    preferred_page_index_ = index;
  }
  RichEditView::OnActivePieceTableChanged();
  // Kept only for the change that directly follows a text box: activating any other story resets
  // it to -1.
  text_box_page_index_ = content != nullptr && content->IsTextBox() ? CurrentPageIndex() : -1;
}

int32_t PrintLayoutView::GetHorizontalOffsetCorrection() const {
  // Takes the larger of the two ruler sizes, and never less than 0.
  int32_t c = std::max(0, Control().ViewHost().HorizontalRulerHeight());
  c = std::max(c, Control().ViewHost().VerticalRulerWidth());
  const DocumentLayoutUnitConverter& converter = LayoutUnitConverter();
  const float units = converter.PixelsToLayoutUnitsF(static_cast<float>(c), converter.ScreenDpi());
  // The rulers do not grow with the zoom, so their size is divided by it: at a scale of 2, the
  // same pixels cover half as many layout units.
  return static_cast<int32_t>(std::lround(units / ScaleFactor()));
}

void PrintLayoutView::HitTestPage(Page& page, const BoxHitTestRequest& request,
                                  BoxHitTestResult& result) {
  // This calculator, and not the base one, is what brings headers and footers into the search; it
  // lives for one call and leaves its findings in `result`.
  PrintLayoutViewBoxHitTestCalculator calculator(request, result);
  calculator.HitTest(page);
}

std::unique_ptr<DocumentLayoutExporter> PrintLayoutView::CreateDocumentLayoutExporter(
    Painter& painter, const Rect& bounds) {
  // Read each time an exporter is made, so a changed setting takes effect with the next one.
  if (AllowDisplayLineNumbers())
    return std::make_unique<ScreenOptimizedGraphicsDocumentLayoutExporter>(
        *DocumentLayout().DocumentModel(), painter, bounds, DefaultTextColors(), ScaleFactor());
  return std::make_unique<ScreenOptimizedGraphicsDocumentLayoutExporterNoLineNumbers>(
      *DocumentLayout().DocumentModel(), painter, bounds, DefaultTextColors(), ScaleFactor());
}

std::unique_ptr<RichEditViewPainter> PrintLayoutView::CreatePainter(const ViewTheme& theme) {
  if (theme.skin) return std::make_unique<PrintLayoutViewSkinPainter>(*this, theme);
  return std::make_unique<PrintLayoutViewPainter>(*this, theme);
}

std::unique_ptr<RichEditViewBackgroundPainter> PrintLayoutView::CreateBackgroundPainter(
    const ViewTheme& theme) {
  // Has to make the same test as CreatePainter, or skinned pages would lie on an unskinned
  // background.
  if (theme.skin) return std::make_unique<PrintLayoutViewSkinBackgroundPainter>(*this, theme);
  return std::make_unique<PrintLayoutViewBackgroundPainter>(*this, theme);
}

}  // namespace qw
