/*
 * Walks a laid-out page and paints marks over it, leaving out the text. The view's exporter
 * remembers the page and starts the base class walk, which calls back for rows, tables, text boxes
 * and interval boxes. Two helpers, for bookmarks and for table borders, draw through the exporter
 * that owns them. Rectangles stay in layout units until GetPixelBounds turns them into device
 * pixels just before drawing. Pens that are taken and clips that are changed are given back by
 * scope guards.
 */
#include "view/painting/not_printable_marks.h"

#include <cmath>

#include "base/finally.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/boxes/row.h"
#include "layout/tables/table_border_view_infos.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/display_options.h"
#include "model/core/formatting_mark_visibility_options.h"
#include "model/core/layout_unit_converters.h"
#include "model/core/measurement_units.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/border_info.h"
#include "model/marks/bookmark.h"

namespace qw {
namespace {

constexpr uint32_t kGridLineColor = 0xFF1E90FF;  // ARGB (255, 30, 144, 255)

// A missing border counts as invisible too, so a cell edge without border info still gets its grid
// line.
bool IsInvisibleBorder(const BorderInfo* border) {
  if (!border) return true;
  const BorderLineStyle style = border->style;
  return style == BorderLineStyle::Nil || style == BorderLineStyle::None ||
         style == BorderLineStyle::Disabled;
}

}  // namespace

// --- bookmarks ---

void BookmarkBoxExporter::Export(VisitableDocumentIntervalBox& box, int32_t width) {
  if (!dynamic_cast<const Bookmark*>(box.Interval())) return;  // range permissions draw nothing
  Row* row = exporter_.CurrentRow();
  if (!row) return;
  // The bracket leaves out the row's spacing above and reaches down to the bottom of the first
  // box. A row without boxes uses its own bottom instead.
  const int32_t top = row->Bounds().top + row->SpacingBefore();
  const int32_t bottom =
      row->Boxes().IsEmpty() ? row->Bounds().bottom : row->Boxes().GetItem(0)->Bounds().bottom;
  const int32_t x = box.HorizontalPosition();
  const Rect bounds = exporter_.GetPixelBounds(Rect{x, top, x, bottom});
  const float pen_width = exporter_.PixelsToDrawingUnits(kPenWidth);
  const float bracket = exporter_.PixelsToDrawingUnits(static_cast<float>(width));
  // Half a pen width keeps the stroke inside the top and bottom. With left 100, top 20, height 20
  // and a pen of 2, the stem runs at x 99 from y 21 to 39. A width of +4 takes the arms right to
  // 103 for a start, and -4 takes them left to 95 for an end.
  const float x0 = static_cast<float>(bounds.left) - pen_width / 2;
  const float x1 = x0 + bracket;
  const float y0 = static_cast<float>(bounds.top) + pen_width / 2;
  const float y1 =
      static_cast<float>(bounds.top) + static_cast<float>(bounds.Height()) - pen_width / 2;
  Painter& painter = exporter_.GetPainter();
  Pen pen = painter.GetPen(box.Color(), pen_width);
  Finally release([&] { painter.ReleasePen(pen); });
  const PointF points[] = {{x1, y0}, {x0, y0}, {x0, y1}, {x1, y1}};
  painter.DrawLines(pen, points);
}

// --- table grid lines ---

void TableNotPrintableBorderExporter::ExportTableBorder(TableBorderViewInfoBase& border,
                                                        const Rect& cell_bounds) {
  Painter& painter = exporter_.GetPainter();
  Pen pen = painter.GetPen(kGridLineColor, exporter_.PixelsToDrawingUnits(kPenWidth));
  Finally release([&] { painter.ReleasePen(pen); });
  pen.dash_pattern = {exporter_.PixelsToDrawingUnits(3), exporter_.PixelsToDrawingUnits(1)};
  pen.style = painting::DashStyle::Custom;
  const Rect b = exporter_.GetPixelBounds(cell_bounds);
  const auto l = static_cast<float>(b.left);
  const auto t = static_cast<float>(b.top);
  const auto r = static_cast<float>(b.right);
  const auto d = static_cast<float>(b.bottom);
  const BorderTypes type = border.BorderType();
  PointF line[2];
  // One call draws one edge. The first match wins in the order left, right, top, bottom, so a type
  // with several side bits gets a single line.
  if (type & kLeftBorderType) {
    line[0] = {l, t};
    line[1] = {l, d};
  } else if (type & kRightBorderType) {
    line[0] = {r, t};
    line[1] = {r, d};
  } else if (type & kTopBorderType) {
    line[0] = {l, t};
    line[1] = {r, t};
  } else if (type & kBottomBorderType) {
    line[0] = {l, d};
    line[1] = {r, d};
  } else {
    return;
  }
  painter.DrawLines(pen, line);
}

// --- the pass ---

NotPrintableGraphicsBoxExporter::NotPrintableGraphicsBoxExporter(
    qw::DocumentModel& document_model, Painter& painter, ICustomMarkExporter* custom_mark_exporter)
    : DocumentLayoutExporter(document_model),
      document_model_(document_model),
      painter_(painter),
      custom_mark_exporter_(custom_mark_exporter),
      table_border_exporter_(std::make_unique<TableNotPrintableBorderExporter>(*this)) {}

NotPrintableGraphicsBoxExporter::~NotPrintableGraphicsBoxExporter() = default;

// The factory is virtual, and a call from this class's own constructor would not reach an
// override, so the derived constructor calls this instead. Until then the bookmark exporter is
// null and bookmarks draw nothing.
void NotPrintableGraphicsBoxExporter::Initialize() {
  bookmark_exporter_ = CreateBookmarkExporter();
}

std::unique_ptr<BookmarkBoxExporter> NotPrintableGraphicsBoxExporter::CreateBookmarkExporter() {
  return std::make_unique<BookmarkBoxExporter>(*this);
}

RectF NotPrintableGraphicsBoxExporter::GetClipBounds() { return painter_.RectangularClipBounds(); }

void NotPrintableGraphicsBoxExporter::SetClipBounds(const RectF& bounds) {
  painter_.SetClipBounds(bounds);
}

// The result tells whether a transform was pushed and must go unchanged to EndExportRotatedBox, so
// that push and pop stay paired.
bool NotPrintableGraphicsBoxExporter::BeginExportRotatedBox(FloatingObjectBox& box) {
  return painter_.PushRotatedBox(GetDrawingBounds(box.Bounds()),
                                 box.GetBoxEffectiveRotationAngleInDegrees());
}

void NotPrintableGraphicsBoxExporter::EndExportRotatedBox(bool transform_pushed) {
  painter_.PopRotatedBox(transform_pushed);
}

bool NotPrintableGraphicsBoxExporter::ExportRotatedContent(FloatingObjectBox& box) {
  const bool pushed = BeginExportRotatedBox(box);
  Finally end([&] { EndExportRotatedBox(pushed); });
  return DocumentLayoutExporter::ExportRotatedContent(box);
}

void NotPrintableGraphicsBoxExporter::ExportRowContent() {
  ExportRowBookmarkBoxes();
  ExportRowRangePermissionBoxes();
  ExportRowHiddenTextBoxes();
  ExportRowSpecialTextBoxes();
}

void NotPrintableGraphicsBoxExporter::ExportColumnTables(Column& column) {
  TableViewInfoCollection* tables = InnerTables(column);
  if (!tables) return;
  for (int32_t i = 0; i < tables->RefList::Count(); ++i) {
    // Set for the length of one table's export, so that CurrentTableViewInfo answers during the
    // callbacks. The guard sits inside the loop and clears it after each table.
    table_view_info_ = tables->GetItem(i);
    Finally clear([this] { table_view_info_ = nullptr; });
    table_view_info_->ExportTo(*this);
  }
}

void NotPrintableGraphicsBoxExporter::ExportPageArea(PageArea& area) {
  ColumnCollection& columns = area.Columns();
  for (int32_t i = 0; i < columns.Count(); ++i) columns.GetItem(i)->ExportTo(*this);
}

void NotPrintableGraphicsBoxExporter::ExportFloatingObjectTextBox(
    FloatingObjectBox& box, FloatingObjectContent& /*content*/, DocumentLayout& layout) {
  const Rect bounds = GetDrawingBounds(box.ContentBounds());
  const RectF old_clip = GetClipBounds();
  // The edges are subtracted as doubles because an int32 difference could overflow: from
  // -2000000000 to 2000000000 is 4000000000, above the limit of 2147483647.
  const RectF clip = IntersectClipBounds(
      old_clip, RectF{static_cast<float>(bounds.left), static_cast<float>(bounds.top),
                      static_cast<float>(static_cast<double>(bounds.right) - bounds.left),
                      static_cast<float>(static_cast<double>(bounds.bottom) - bounds.top)});
  if (clip == RectF{} || layout.Pages().IsEmpty()) return;
  SetClipBounds(clip);
  Finally restore([&] { SetClipBounds(old_clip); });
  layout.Pages().First()->ExportTo(*this);
}

void NotPrintableGraphicsBoxExporter::ExportBookmarkStartBox(VisitableDocumentIntervalBox& box) {
  if (bookmark_exporter_) bookmark_exporter_->ExportBookmarkStartBox(box);
}

void NotPrintableGraphicsBoxExporter::ExportBookmarkEndBox(VisitableDocumentIntervalBox& box) {
  if (bookmark_exporter_) bookmark_exporter_->ExportBookmarkEndBox(box);
}

void NotPrintableGraphicsBoxExporter::ExportCustomMarkBox(CustomMarkBox& box) {
  ExportCustomMark(box);
}

void NotPrintableGraphicsBoxExporter::ExportCustomMark(CustomMarkBox& box) {
  // What a custom mark draws is the view painter's, through the custom-mark exporter.
  (void)GetPhysicalBounds(GetDrawingBounds(box.Bounds()));
}

// Both tests must pass: the document shows grid lines, and the border itself has no visible style.
// Otherwise a grid line would lie over a real border.
void NotPrintableGraphicsBoxExporter::ExportTableBorder(TableBorderViewInfoBase& border,
                                                        const Rect& cell_bounds) {
  if (document_model_.Options().TableOptions().GridLines() !=
      RichEditTableGridLinesVisibility::Visible)
    return;
  if (!IsInvisibleBorder(border.Border())) return;
  table_border_exporter_->ExportTableBorder(border, cell_bounds);
}

void NotPrintableGraphicsBoxExporter::ExportRowBookmarkBoxes() {
  if (Row* row = CurrentRow()) ExportIntervalBoxes(row->InnerBookmarkBoxes());
}

void NotPrintableGraphicsBoxExporter::ExportRowRangePermissionBoxes() {
  if (Row* row = CurrentRow()) ExportIntervalBoxes(row->InnerRangePermissionBoxes());
}

// A row may have no collection, so null is accepted and draws nothing.
void NotPrintableGraphicsBoxExporter::ExportIntervalBoxes(
    VisitableDocumentIntervalBoxCollection* boxes) {
  if (!boxes) return;
  for (const std::unique_ptr<VisitableDocumentIntervalBox>& box : *boxes) box->ExportTo(*this);
}

void NotPrintableGraphicsBoxExporter::ExportCustomMarkBoxes(CustomMarkBoxCollection* boxes) {
  for (int32_t i = 0; boxes && i < boxes->Count(); ++i) boxes->GetItem(i)->ExportTo(*this);
}

// With equal y values the line runs along x; otherwise it runs down at x1 and x2 is ignored. The
// start must be the smaller coordinate, or nothing is drawn. With a dash of 0.5 and a step of 3, a
// line from 10 to 17 gets dashes at 10, 13 and 16.
void NotPrintableGraphicsBoxExporter::DrawDottedLine(const Pen& pen, float x1, float y1, float x2,
                                                     float y2) {
  // The step is zero until SetDots is called, and a loop adding zero would never end. Written this
  // way, the test also turns away NaN.
  if (!(dot_step_ > 0)) return;
  const bool horizontal = y1 == y2;
  const float from = horizontal ? x1 : y1;
  const float to = horizontal ? x2 : y2;
  for (float at = from; at < to; at += dot_step_) {
    const float end = std::min(at + line_width_, to);
    if (horizontal)
      painter_.DrawLine(pen, at, y1, end, y1);
    else
      painter_.DrawLine(pen, x1, at, x1, end);
  }
}

void NotPrintableGraphicsBoxExporter::ExportRowHiddenTextBoxes() {
  Row* row = CurrentRow();
  const HiddenTextUnderlineBoxCollection* boxes = row ? row->InnerHiddenTextBoxes() : nullptr;
  if (!boxes || boxes->empty()) return;
  SetDots(PixelsToDrawingUnits(0.5F), PixelsToDrawingUnits(3));
  Pen pen = painter_.GetPen(0xFF000000, 1);
  Finally release([&] { painter_.ReleasePen(pen); });
  for (const HiddenTextUnderlineBox& box : *boxes) {
    // The underline hangs from the baseline, not from the row's bottom: row top 100, baseline
    // offset 30 and box offset 5 put it at 135.
    const int32_t y = row->Bounds().top + row->BaseLineOffset() + box.BottomOffset();
    const Rect line = GetPixelBounds(GetDrawingBounds(Rect{box.Start(), y, box.End(), y}));
    DrawDottedLine(pen, static_cast<float>(line.left), static_cast<float>(line.top),
                   static_cast<float>(line.right), static_cast<float>(line.top));
  }
}

void NotPrintableGraphicsBoxExporter::ExportRowSpecialTextBoxes() {
  if (!document_model_.FormattingMarkVisibilityOptions().ShowHiddenText()) return;
  Row* row = CurrentRow();
  SpecialTextBoxCollection* boxes = row ? row->InnerSpecialTextBoxes() : nullptr;
  if (!boxes || boxes->Count() == 0) return;
  SetDots(PixelsToDrawingUnits(0.5F), PixelsToDrawingUnits(3));
  Pen pen = painter_.GetPen(0xFF000000, 1);
  Finally release([&] { painter_.ReleasePen(pen); });
  for (int32_t i = 0; i < boxes->Count(); ++i)
    DrawDottedFrame(GetPixelBounds(GetDrawingBounds(boxes->GetItem(i)->Bounds())), pen);
}

// The edges run rightwards and downwards because DrawDottedLine only moves towards larger
// coordinates. Each edge starts its dashes anew at its own first corner.
void NotPrintableGraphicsBoxExporter::DrawDottedFrame(const Rect& bounds, const Pen& pen) {
  const auto l = static_cast<float>(bounds.left);
  const auto t = static_cast<float>(bounds.top);
  const auto r = static_cast<float>(bounds.right);
  const auto b = static_cast<float>(bounds.bottom);
  DrawDottedLine(pen, l, t, r, t);
  DrawDottedLine(pen, r, t, r, b);
  DrawDottedLine(pen, l, b, r, b);
  DrawDottedLine(pen, l, t, l, b);
}

// --- the view's pass ---

ViewNotPrintableGraphicsBoxExporter::ViewNotPrintableGraphicsBoxExporter(
    qw::DocumentModel& document_model, Painter& painter, const INotPrintableMarksView& view,
    ICustomMarkExporter* custom_mark_exporter)
    : NotPrintableGraphicsBoxExporter(document_model, painter, custom_mark_exporter),
      view_(view),
      screen_dpi_(DefaultScreenDpiY()) {
  Initialize();
}

void ViewNotPrintableGraphicsBoxExporter::ExportPage(Page& page) {
  // GetPhysicalBounds hands this page to the view; the guard resets it even when the export
  // throws.
  current_page_ = &page;
  Finally clear([this] { current_page_ = nullptr; });
  ExportPageCore(page);
}

// Zooms first, truncating towards zero, then converts to pixels. Width and height are scaled on
// their own, so boxes of equal size keep an equal zoomed size wherever they stand. At a scale of
// 1.5, left 3 and right 6 give 4 and 4 + 4 = 8, while scaling the right edge directly would give
// 9.
Rect ViewNotPrintableGraphicsBoxExporter::GetPixelBounds(const Rect& bounds) {
  const double scale = view_.ScaleFactor();
  const auto scaled = [scale](int32_t v) {
    // A product outside the int32 range is clamped first, since casting such a double is
    // undefined.
    return static_cast<int32_t>(std::clamp<double>(std::trunc(v * scale), INT32_MIN, INT32_MAX));
  };
  const int32_t left = scaled(bounds.left);
  const int32_t top = scaled(bounds.top);
  const Rect rect{left, top, static_cast<int32_t>(int64_t{left} + scaled(bounds.Width())),
                  static_cast<int32_t>(int64_t{top} + scaled(bounds.Height()))};
  const float dpi = static_cast<float>(GetPainter().DpiY());
  return Model().LayoutUnitConverter().LayoutUnitsToPixels(rect, dpi, dpi);
}

// The inverse of SetClipBounds, apart from rounding. Callers save a clip from here and set it
// again later, so both must use the same resolution and scale, and a change to one conversion
// belongs in the other too.
RectF ViewNotPrintableGraphicsBoxExporter::GetClipBounds() {
  const RectF clip = NotPrintableGraphicsBoxExporter::GetClipBounds();
  const DocumentLayoutUnitConverter& converter = Model().LayoutUnitConverter();
  const float scale = view_.ScaleFactor();
  const auto units = [&](float v) {
    return converter.PixelsToLayoutUnitsF(v, screen_dpi_) / scale;
  };
  return {units(clip.x), units(clip.y), units(clip.width), units(clip.height)};
}

void ViewNotPrintableGraphicsBoxExporter::SetClipBounds(const RectF& bounds) {
  const DocumentLayoutUnitConverter& converter = Model().LayoutUnitConverter();
  const float scale = view_.ScaleFactor();
  const auto pixels = [&](float v) {
    return converter.LayoutUnitsToPixelsF(v, screen_dpi_) * scale;
  };
  NotPrintableGraphicsBoxExporter::SetClipBounds(
      {pixels(bounds.x), pixels(bounds.y), pixels(bounds.width), pixels(bounds.height)});
}

// Without a current page the view cannot place the bounds, so they are only converted to pixels.
Rect ViewNotPrintableGraphicsBoxExporter::GetPhysicalBounds(const Rect& bounds) {
  const Rect physical = current_page_ ? view_.GetPhysicalBounds(*current_page_, bounds) : bounds;
  const float dpi = static_cast<float>(GetPainter().DpiY());
  return Model().LayoutUnitConverter().LayoutUnitsToPixels(physical, dpi, dpi);
}

}  // namespace qw
