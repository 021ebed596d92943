/*
 * Turns a laid-out document into bricks on the pages of a report link. Export or ExportPageAt
 * stores the link, the measurer and the page background, then sends pages through ExportTo;
 * ExportPage opens a page brick and the other methods add to it. They share container_cell_, the
 * brick that currently receives items, and page_origin_, which GetDrawingBounds subtracts to make
 * layout coordinates relative to the page. Table borders take a detour through border painters,
 * which call back into AddRectBrick and AddLineBrick. State that is swapped for a nested part is
 * put back when that part ends.
 */
#include "printing/link/printing_document_exporter.h"

#include <algorithm>
#include <cmath>

#include "base/exception.h"
#include "base/finally.h"
#include "base/rounding.h"
#include "layout/boxes/box.h"
#include "layout/boxes/box_measurer.h"
#include "layout/boxes/row.h"
#include "layout/fonts/font_info.h"
#include "layout/formatter/tabs_controller.h"
#include "layout/tables/table_border_view_infos.h"
#include "layout/tables/table_cell_vertical_anchor.h"
#include "layout/tables/table_corner_view_infos.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/custom_document_model.h"
#include "model/core/layout_unit_converters.h"
#include "model/core/text_colors.h"
#include "model/core/unit_converters.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/shape_properties.h"
#include "model/images/office_image.h"
#include "model/story/simple_piece_table.h"
#include "model/tables/table.h"
#include "model/tables/table_border_calculator.h"
#include "view/painting/table_border_painter.h"

namespace qw {

namespace {

painting::Rect ToBrickRect(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

// Rounds the edges, not the size: x = 10.4 with width 5.4 gives 10 to 16, six units wide. A
// neighbour starting at 15.8 also rounds to 16, so no gap opens between them.
Rect RoundRect(const RectF& r) {
  const auto left = static_cast<int32_t>(std::lround(r.x));
  const auto top = static_cast<int32_t>(std::lround(r.y));
  return {left, top, static_cast<int32_t>(std::lround(r.x + r.width)),
          static_cast<int32_t>(std::lround(r.y + r.height))};
}

Rect RoundRect(const LineRectF& r) {
  return {static_cast<int32_t>(std::lround(r.left)), static_cast<int32_t>(std::lround(r.top)),
          static_cast<int32_t>(std::lround(r.right)), static_cast<int32_t>(std::lround(r.bottom))};
}

LineRect ToLineRect(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

// Built on the first call and shared by all later ones.
const UnderlineRepository& Underlines() {
  static const UnderlineRepository kRepository;
  return kRepository;
}

const StrikeoutRepository& Strikeouts() {
  static const StrikeoutRepository kRepository;
  return kRepository;
}

// Gives null when the box has no piece table, and the caller then draws nothing for the shape.
FloatingObjectAnchorRun* AnchorRunOf(FloatingObjectBox& box) {
  CustomPieceTable* story = box.PieceTable();
  return story ? RunAs<FloatingObjectAnchorRun>(box.GetRun(*story)) : nullptr;
}

// The borders and corners of tables draw through this: fills become rectangle bricks, pattern
// lines line bricks.
class PrinterPainterWrapper final : public IPainterWrapper {
 public:
  // Keeps references, so a wrapper must not outlive the exporter or its line painters. It is
  // created on the stack for a single border or corner.
  PrinterPainterWrapper(PrintingDocumentExporter& exporter, UnderlinePainter& horizontal,
                        UnderlinePainter& vertical)
      : exporter_(exporter), horizontal_(horizontal), vertical_(vertical) {}
  void FillRectangle(uint32_t color, const RectF& bounds) override {
    // The bounds arrive relative to the page already, because ExportTableBorder and
    // ExportTableBorderCorner subtract the page origin before painting. Subtracting it here again
    // would shift every border.
    exporter_.AddRectBrick(color, RoundRect(bounds));
  }
  // Widths and heights pass through unchanged; fractions are rounded later, when a fill becomes a
  // brick.
  void SnapWidths(std::span<float>) override {}
  void SnapHeights(std::span<float>) override {}
  PointF GetSnappedPoint(PointF point) override {
    // Cuts the fraction off towards zero: 10.7 becomes 10 and -0.5 becomes 0.
    return {std::trunc(point.x), std::trunc(point.y)};
  }
  UnderlinePainter& HorizontalLinePainter() override { return horizontal_; }
  UnderlinePainter& VerticalLinePainter() override { return vertical_; }

 private:
  PrintingDocumentExporter& exporter_;
  UnderlinePainter& horizontal_;
  UnderlinePainter& vertical_;
};

}  // namespace

void HorizontalPrinterCharacterLinePainter::DrawPatternLine(const Underline& line,
                                                            const LineRectF& bounds,
                                                            AlphaColor color) {
  // The line's id doubles as the underline kind, so its values have to agree with the case numbers
  // in LineBrick::CreateUnderlineBrick. An id without a case gives a brick that draws nothing.
  LineBrick& brick = exporter_.AddLineBrick(static_cast<int32_t>(line.Id()), IsHorizontal(), false);
  brick.SetBoundsRect(ToBrickRect(RoundRect(bounds)));
  brick.SetColor(PrintingDocumentExporter::ConvertColor(color));
}

PrintingDocumentExporter::PrintingDocumentExporter(CustomDocumentModel& document_model,
                                                   const DocumentSettings* document_settings,
                                                   const TextColors& text_colors)
    : BoundedDocumentLayoutExporter(document_model, Rect{}, text_colors),
      document_settings_(document_settings),
      horizontal_printer_line_painter_(*this),
      vertical_printer_line_painter_(*this) {
  // Marks for spaces, tabs and the like belong to the editor's view, not to paper.
  SetShowWhitespace(false);
}

PrintingDocumentExporter::~PrintingDocumentExporter() = default;

Painter& PrintingDocumentExporter::GetPainter() {
  // There is no painter behind this exporter, since its output is bricks. Base code that asks for
  // one fails loudly instead of drawing nowhere.
  throw NotImplemented(std::u16string(u"Painter"));
}

painting::CanvasColor PrintingDocumentExporter::ConvertColor(uint32_t color) {
  // Full transparency becomes "no colour"; any other alpha is dropped and the colour prints
  // opaque.
  if ((color >> 24) == 0) return painting::kCanvasColorNone;
  // Swaps red and blue, from 0xAARRGGBB to 0x00BBGGRR: 0xFFFF8000 becomes 0x000080FF.
  return ((color >> 16) & 0xFF) | (color & 0xFF00) | ((color & 0xFF) << 16);
}

// The smallest step for underline offsets and heights, in layout units. At least 1, so that a
// coarse unit cannot reduce a minimum height to 0.
int32_t PrintingDocumentExporter::ScreenPixel() const {
  const DocumentLayoutUnitConverter& converter = DocumentModel().LayoutUnitConverter();
  return std::max(1, converter.PixelsToLayoutUnits(1, converter.ScreenDpiY()));
}

// Nested text box pages keep the origin of the outer page, so their items land in the same
// coordinates as the rest. A box at 2300 on a page that starts at 2000 gives 300.
Rect PrintingDocumentExporter::GetDrawingBounds(const Rect& bounds) const {
  // Layout coordinates of the page: the page's own top-left is the brick's origin.
  return {bounds.left - page_origin_.x, bounds.top - page_origin_.y, bounds.right - page_origin_.x,
          bounds.bottom - page_origin_.y};
}

// Fails just when both width and height are 0; a line with one zero side still counts as valid.
bool PrintingDocumentExporter::IsValidBounds(const Rect& box_bounds) {
  return box_bounds.right != box_bounds.left || box_bounds.bottom != box_bounds.top;
}

void PrintingDocumentExporter::Export(DocumentLayout& layout, RichEditControlReportLink& link) {
  link_ = &link;
  // A measurer that is already set is kept; the layout's own is the fallback.
  if (!measurer_) measurer_ = layout.Measurer();
  ApplyPageBackground(link);
  PageCollection& pages = layout.Pages();
  const int32_t count = pages.Count();
  for (int32_t i = 0; i < count; ++i) {
    pages.GetItem(i)->ExportTo(*this);
    // Percent done after each page, so 3 pages report 33, 66 and 100. The product is taken in 64
    // bits, as a large page count times 100 could overflow 32.
    link.ReportProgress(static_cast<int32_t>(static_cast<int64_t>(i + 1) * 100 / count));
  }
  link_ = nullptr;
}

void PrintingDocumentExporter::ExportPageAt(DocumentLayout& layout, RichEditControlReportLink& link,
                                            int32_t page_index) {
  PageCollection& pages = layout.Pages();
  // An index outside the layout does nothing and leaves the link and its background untouched.
  if (page_index < 0 || page_index >= pages.Count()) return;
  link_ = &link;
  // Clears the borrowed pointer on an exception as well, so no later call can reach a link that
  // may be gone.
  Finally clear([this] { link_ = nullptr; });
  if (!measurer_) measurer_ = layout.Measurer();
  ApplyPageBackground(link);
  pages.GetItem(page_index)->ExportTo(*this);
}

void PrintingDocumentExporter::ExportPage(Page& page) {
  // The page of a text box's own layout is exported into the container it belongs to.
  if (!link_ || page_cell_) {
    BoundedDocumentLayoutExporter::ExportPage(page);
    return;
  }
  PrintLayoutPage info;
  const Rect& bounds = page.Bounds();
  const Rect& client = page.ClientBounds();
  // The page starts at (0, 0) for the report, wherever the layout placed it. The client area is
  // moved by the same amount: a client left of 2190 on a page at 2000 becomes 190.
  info.bounds = {0, 0, bounds.Width(), bounds.Height()};
  info.client_bounds = {client.left - bounds.left, client.top - bounds.top,
                        client.right - bounds.left, client.bottom - bounds.top};
  // A first answer from the shape of the page. The section of the first area, when there is one,
  // overrides it below, because its own setting may differ from what width and height suggest.
  info.landscape = bounds.Width() > bounds.Height();
  if (!page.Areas().IsEmpty()) {
    if (auto* section = dynamic_cast<Section*>(page.Areas().First()->Section()))
      info.landscape = section->Page().Landscape();
  }
  OfficeBrick& brick = link_->AddPage(info);
  // A set page_cell_ marks that a page is open, and so makes any page exported meanwhile count as
  // nested.
  page_cell_ = &brick;
  container_cell_ = &brick;
  page_origin_ = {bounds.left, bounds.top};
  const auto dpi = static_cast<int32_t>(std::lround(DocumentModel().LayoutUnitConverter().Dpi()));
  offset_ = {MulDiv(-client.left, dpi, 1440), MulDiv(-client.top, dpi, 1440)};
  // Must run even when the content throws: a page_cell_ left behind would make the next page pass
  // for a nested one, and it would get no page brick.
  Finally clear([this] {
    page_cell_ = nullptr;
    container_cell_ = nullptr;
    page_origin_ = {};
  });
  ExportPageContent(page);
}

void PrintingDocumentExporter::ExportRow(Row& row) {
  // Rows outside tables go straight into the current container. A row in a cell gets a container
  // of its own, so that its content can be clipped to the cell.
  TableCellViewInfo* cell = row.IsTableCellRow() ? row.GetCellViewInfo() : nullptr;
  if (!cell || !container_cell_) {
    BoundedDocumentLayoutExporter::ExportRow(row);
    return;
  }
  OfficeBrick* previous = container_cell_;
  OfficeBrick& container = previous->Add<OfficeBrick>();
  // Provisional bounds: while the row is exported its items still carry page coordinates, and the
  // final bounds are set after they have been moved.
  container.SetBoundsRect(previous->BoundsRect());
  container.SetColor(painting::kCanvasColorNone);
  container_cell_ = &container;
  // Rows after this one must go to the outer container again, also when this one throws.
  Finally restore([&] { container_cell_ = previous; });
  BoundedDocumentLayoutExporter::ExportRow(row);
  if (container.ItemCount() == 0) {
    // Nothing printable in the cell: the container stays empty and transparent.
    container.SetBoundsRect({});
    return;
  }
  // Items relative to the cell, which clips them.
  const Rect cell_bounds = GetDrawingBounds(cell->GetBounds());
  // Drawing adds the container's corner to each item, so it is taken off here first. An item at
  // 350 in a cell at 300 is stored as 50 and drawn at 300 + 50. Moving the items without setting
  // the container's bounds, or the reverse, would misplace the whole row.
  for (const auto& item : container.Items()) {
    painting::Rect r = item->BoundsRect();
    r.left -= cell_bounds.left;
    r.right -= cell_bounds.left;
    r.top -= cell_bounds.top;
    r.bottom -= cell_bounds.top;
    item->SetBoundsRect(r);
  }
  container.SetBoundsRect(ToBrickRect(cell_bounds));
  container.SetClipsItems(true);
}

uint32_t PrintingDocumentExporter::BackColorUnder(const Rect& bounds) const {
  return GetActualBackColor(bounds);
}

// Shares ExportText with the tab leaders, so both get the same glyphs, font and vertical shift.
void PrintingDocumentExporter::ExportBoxText(Box& box) { ExportText(box, GetBoxText(box)); }

void PrintingDocumentExporter::ExportText(Box& box, const std::u16string& text) {
  CustomPieceTable* story = PieceTable();
  // Both are needed: the piece table to resolve the box's font and colours, the container to hold
  // the brick.
  if (!story || !container_cell_) return;
  const FontInfo& font_info = box.GetFontInfo(*story);
  auto& brick = container_cell_->Add<OfficeTextBrick>();
  if (!text.empty()) {
    // The layout has usually measured the same text in the same font, so the cache is asked first.
    // Without a measurer info stays null, the glyph lists stay empty and the brick draws nothing.
    const TextViewInfo* info =
        measurer_ ? measurer_->GetTextViewInfoCache().TryGetTextViewInfo(text, font_info) : nullptr;
    // A text the layout did not measure (a leader, a number) is measured now.
    if (!info && measurer_) info = &measurer_->GetTextViewInfo(text, font_info);
    std::vector<uint16_t> glyphs;
    std::vector<int32_t> widths;
    if (info) {
      glyphs.reserve(info->Glyphs().size());
      // Narrowed to the 16-bit glyphs a text brick stores.
      for (uint32_t g : info->Glyphs()) glyphs.push_back(static_cast<uint16_t>(g));
      widths = info->CharacterWidths();
    }
    brick.SetText(text, std::move(glyphs), std::move(widths));
  } else {
    // An empty text still leaves a brick with bounds and font, which DrawContent skips.
    brick.SetText(text);
  }
  // The shift comes before the colour lookup, so the background is examined where the text will
  // really be drawn.
  const Rect bounds = CorrectTextDrawingBounds(font_info, GetDrawingBounds(box.Bounds()));
  brick.SetBoundsRect(ToBrickRect(bounds));
  const painting::CanvasColor color =
      ConvertColor(box.GetActualForeColor(*story, GetTextColors(), BackColorUnder(bounds)));
  brick.SetColor(color);
  painting::CanvasFont font;
  font.family = font_info.FamilyName().empty() ? font_info.Name() : font_info.FamilyName();
  // A symbol font keeps its own name: the PDF maps its codes to the stand-in face's glyphs.
  if (font_info.SymbolSubstitution() != SymbolFontEncoding::None) font.family = font_info.Name();
  // The em height in layout units, fractional sizes kept: 10.5 points print at 10.5.
  font.em_height =
      font_info.EmHeight() * DocumentModel().LayoutUnitConverter().FontSizeScaleForPrinting();
  font.bold = font_info.Bold();
  font.italic = font_info.Italic();
  font.color = color;
  brick.SetFont(font);
  // Without a link there is no font pool, and the index keeps the meaning "outside a report".
  brick.SetFontIndex(link_ ? link_->AddFontToPool(font) : -1);
}

Rect PrintingDocumentExporter::CorrectTextDrawingBounds(const FontInfo& font_info,
                                                        const Rect& bounds) {
  // Moves top and bottom alike, so the height stays: with Free() 5 and DrawingOffset() 2 the text
  // goes down by 3.
  const int32_t shift = font_info.Free() - font_info.DrawingOffset();
  return {bounds.left, bounds.top + shift, bounds.right, bounds.bottom + shift};
}

Rect PrintingDocumentExporter::GetDrawingBoundsInLayoutUnits(const Rect& bounds) const {
  const Rect r = GetDrawingBounds(bounds);
  return {r.left + offset_.x, r.top + offset_.y, r.right + offset_.x, r.bottom + offset_.y};
}

void PrintingDocumentExporter::ApplyPageBackground(RichEditControlReportLink& link) {
  PrinterPageBackground& background = link.PrinterPage().background;
  if (link.IsApplyBackgroundToEntirePage() && document_settings_ != nullptr) {
    background.mode = PrinterPageBackground::Mode::Brush;
    background.color = ConvertColor(document_settings_->PageBackColor());
  } else {
    // Written out in full, so that a brush left on the link by an earlier export does not survive.
    background.mode = PrinterPageBackground::Mode::None;
    background.color = painting::kCanvasColorWhite;
  }
}

void PrintingDocumentExporter::ExportTabSpaceBox(Box& box) {
  auto* tab = dynamic_cast<TabSpaceBox*>(&box);
  // The positive count matters for the cast below: a negative one would turn into a huge size_t.
  if (!tab || tab->LeaderCount() <= 0) return;
  // No leader, or a value no leader has, prints nothing.
  const TabLeaderType leader = tab->GetTabInfo().leader;
  // The comparison relies on the order of the enum, with EqualSign as its highest leader.
  if (leader == TabLeaderType::None || leader > TabLeaderType::EqualSign) return;
  // The leader is printed as ordinary text, one character repeated. The cap of 10000 bounds the
  // string if the count is extreme.
  ExportText(box, std::u16string(static_cast<size_t>(std::min(tab->LeaderCount(), 10000)),
                                 TabsController::GetTabLeaderCharacter(leader)));
}

void PrintingDocumentExporter::AddImageBrick(const OfficeImage& image, const Rect& bounds) {
  std::vector<uint8_t> metafile;
  const OfficeImageFormat format = image.RawFormat();
  // Metafiles are replayed as drawing, not embedded as pictures.
  if (format == OfficeImageFormat::Emf || format == OfficeImageFormat::Wmf) {
    const std::span<const uint8_t> data = image.Data();
    // The bytes are copied, since data is just a view into the image while the brick may be drawn
    // long after.
    metafile.assign(data.begin(), data.end());
  }
  AddImageBrick(image.NativeImage(), std::move(metafile), bounds);
}

void PrintingDocumentExporter::AddImageBrick(std::shared_ptr<const Picture> picture,
                                             std::vector<uint8_t> metafile, const Rect& bounds) {
  // Outside a page there is nowhere to put the picture, and it is skipped.
  if (!container_cell_) return;
  auto& brick = container_cell_->Add<OfficeImageBrick>(std::move(picture), std::move(metafile));
  brick.SetBoundsRect(ToBrickRect(bounds));
  brick.SetColor(painting::kCanvasColorWhite);
}

// Returns null for a box that is no inline picture, for a missing piece table and for a picture
// without an image. The pointer is borrowed, so the caller must not delete it.
const OfficeImage* PrintingDocumentExporter::GetNativeImage(Box& box) const {
  auto* picture_box = dynamic_cast<InlinePictureBox*>(&box);
  CustomPieceTable* story = PieceTable();
  if (!picture_box || !story) return nullptr;
  OfficeImageReference* image = picture_box->GetImage(*story);
  return image ? &image->Image() : nullptr;
}

void PrintingDocumentExporter::ExportInlinePictureBox(Box& box) {
  if (const OfficeImage* image = GetNativeImage(box))
    AddImageBrick(*image, GetDrawingBounds(box.Bounds()));
}

// Needs an open container and does not test for it; callers check container_cell_ first. The
// bounds must already be relative to the page, as nothing is subtracted here.
ReportItem& PrintingDocumentExporter::AddRectBrick(uint32_t color, const Rect& bounds) {
  auto& brick = container_cell_->Add<OfficeRectBrick>();
  brick.SetBoundsRect(ToBrickRect(bounds));
  brick.SetColor(ConvertColor(color));
  return brick;
}

// Needs an open container too. The brick comes back without bounds, which the caller has to set.
// Strike-outs ignore `horizontal`.
LineBrick& PrintingDocumentExporter::AddLineBrick(int32_t kind, bool horizontal, bool strikeout) {
  return strikeout ? LineBrick::CreateStrikeoutBrick(*container_cell_, kind)
                   : LineBrick::CreateUnderlineBrick(*container_cell_, kind, horizontal);
}

void PrintingDocumentExporter::ExportLineBox(SimpleRow& row, UnderlineBox& line_box,
                                             bool strikeout) {
  // The box where the line starts decides kind and colour for its whole length.
  Box* box = GetRowBox(row, line_box.StartAnchorIndex());
  CustomPieceTable* story = PieceTable();
  if (!box || !story || !container_cell_) return;
  const PatternLine* line = nullptr;
  int32_t kind = 0;
  if (strikeout) {
    const StrikeoutType type = box->GetFontStrikeoutType(*story);
    // The enum's number is the kind itself, so reordering the enumerators would change which brick
    // is made.
    kind = static_cast<int32_t>(type);
    line = &Strikeouts().GetPatternLineByType(type);
  } else {
    const UnderlineType type = box->GetFontUnderlineType(*story);
    kind = static_cast<int32_t>(type);
    line = &Underlines().GetPatternLineByType(type);
  }
  LineBrick& brick = AddLineBrick(kind, true, strikeout);
  const Rect drawing = GetDrawingBounds(box->Bounds());
  // The colour behind the box is passed on, because the colour of the line may depend on it.
  const uint32_t back = GetBackgroundLayersColor(drawing);
  if (strikeout) {
    SetStrikeoutBrickBounds(brick, *line, line_box,
                            box->GetActualStrikeoutColor(*story, GetTextColors(), back));
  } else {
    SetUnderlineBrickBounds(brick, *line, line_box,
                            box->GetActualUnderlineColor(*story, GetTextColors(), back));
  }
}

void PrintingDocumentExporter::SetUnderlineBrickBounds(LineBrick& brick, const PatternLine& line,
                                                       UnderlineBox& line_box, uint32_t color) {
  brick.SetColor(ConvertColor(color));
  LineRect r =
      line.CalcLineBounds(ToLineRect(line_box.UnderlineBounds()), line_box.UnderlineThickness());
  // The pattern supplies top and bottom, while the clip bounds supply where the line begins and
  // ends.
  r.left = line_box.ClipBounds().left;
  r.right = line_box.ClipBounds().right;
  const int32_t pixel = ScreenPixel();
  // A pen offset that truncates to 0 leaves the line; another moves it a screen pixel at least.
  auto offset = static_cast<int32_t>(line.CalcLinePenVerticalOffset(
      LineRectF{static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right),
                static_cast<float>(r.bottom)}));
  // With a pixel of 8 units an offset of 3 becomes 8 and one of -3 becomes -8, while 12 stays 12.
  if (offset != 0) offset = offset > 0 ? std::max(offset, pixel) : std::min(offset, -pixel);
  r.top += offset;
  r.bottom += offset;
  // Leaves each stripe of the brick at least a screen pixel. A double underline has a pattern size
  // of 3, so with a pixel of 8 it gets at least 24 units, which SolidLineBrick splits into line,
  // gap and line of 8 each.
  const int32_t height = std::max(r.bottom - r.top, pixel * brick.PatternSize());
  r.bottom = r.top + height;
  // Converted last, as all the steps above work in layout coordinates.
  brick.SetBoundsRect(ToBrickRect(GetDrawingBounds(Rect{r.left, r.top, r.right, r.bottom})));
}

void PrintingDocumentExporter::ExportUnderlineBox(SimpleRow& row, UnderlineBox& underline_box) {
  ExportLineBox(row, underline_box, false);
}

void PrintingDocumentExporter::ExportStrikeoutBox(SimpleRow& row, UnderlineBox& strikeout_box) {
  ExportLineBox(row, strikeout_box, true);
}

// Looks at the same collection that ExportCurrentRowHighlightAreas draws; the two have to stay in
// step.
bool PrintingDocumentExporter::HasHighlightAreas(Row& row) const {
  const auto non_empty = [](const HighlightAreaCollection* areas) {
    return areas && areas->Count() > 0;
  };
  return non_empty(row.InnerHighlightAreas());
}

void PrintingDocumentExporter::ExportCurrentRowHighlightAreas() {
  Row* row = CurrentRow();
  if (!row || !row->InnerHighlightAreas()) return;
  const HighlightAreaCollection& areas = *row->InnerHighlightAreas();
  // Bricks are painted in the order they are added, so where areas overlap the later one covers
  // the earlier.
  for (int32_t i = 0; i < areas.Count(); ++i) ExportHighlightArea(areas[i]);
}

void PrintingDocumentExporter::ExportHighlightArea(const HighlightArea& area) {
  if (area.IsNull() || !container_cell_) return;
  AddRectBrick(area.Color(), GetDrawingBounds(area.GetBounds()));
}

void PrintingDocumentExporter::ExportColumnTablesBackground(Column& column) {
  TableViewInfoCollection* tables = InnerTables(column);
  if (!tables) return;
  for (int32_t i = 0; i < tables->Count(); ++i) {
    TableViewInfo& table = *tables->GetItem(i);
    // Deeper tables are skipped here because ExportTableCell reaches them through their cell.
    // Taking them in both places would add their backgrounds twice.
    if (table.GetTable().NestedLevel() == 0) table.ExportBackground(*this);
  }
}

void PrintingDocumentExporter::ExportTableRow(TableRowViewInfoBase& row) {
  if (!container_cell_) return;
  // The fill of a row is the background of its table, not a colour of the row itself.
  const uint32_t color = row.GetTableViewInfo().GetTable().BackgroundColor();
  if (IsNoColor(color)) return;
  AddRectBrick(color, GetDrawingBounds(row.GetBounds()));
}

void PrintingDocumentExporter::ExportTableCell(TableCellViewInfo& cell) {
  const uint32_t color = cell.Cell().GetActualBackgroundColor();
  // The cell's own fill goes in before the nested tables, which would otherwise be covered by it.
  // They are visited even when the cell has no colour.
  if (!IsNoColor(color) && container_cell_)
    AddRectBrick(color, GetDrawingBounds(cell.GetBackgroundBounds()));
  ExportTableCellInnerTablesBackground(cell);
}

void PrintingDocumentExporter::ExportTableCellInnerTablesBackground(TableCellViewInfo& cell) {
  // Nested tables take their backgrounds from their cell.
  TableCellViewInfo* previous = CurrentCell();
  SetCurrentCell(&cell);
  Finally restore([&] { SetCurrentCell(previous); });
  cell.InnerTables().ExportInnerTablesBackground(*this);
}

// Returns null when there is nothing to draw: no border, or a style that stands for none. The
// painter is handed the wrapper, so the wrapper has to live until drawing is done.
std::unique_ptr<TableBorderPainter> PrintingDocumentExporter::CreateBorderPainter(
    TableBorderViewInfoBase& border, IPainterWrapper& wrapper) {
  const BorderInfo* info = border.Border();
  if (!info) return nullptr;
  const BorderLineStyle style = info->style;
  if (style == BorderLineStyle::Nil || style == BorderLineStyle::None ||
      style == BorderLineStyle::Disabled) {
    return nullptr;
  }
  const TableBorderCalculator calculator;
  const auto width =
      static_cast<float>(border.Converter().ToLayoutUnits(calculator.GetActualWidth(*info)));
  const std::vector<float> compound = calculator.GetDrawingCompoundArray(*info);
  // The length of the compound array picks the painter: 4 entries make a double border, 6 a triple
  // one, and any other length a single line in the border's style.
  if (compound.size() == 4) return std::make_unique<DoubleBorderPainter>(wrapper, compound, width);
  if (compound.size() == 6) return std::make_unique<TripleBorderPainter>(wrapper, compound, width);
  return std::make_unique<SingleBorderPainter>(wrapper, width, GetTableBorderLine(style));
}

std::unique_ptr<TableCornerPainter> PrintingDocumentExporter::CreateCornerPainter(
    CornerViewInfoBase& corner) {
  // No painter for a corner without a line; the caller takes null as nothing to draw.
  if (corner.IsNoneLine()) return nullptr;
  return std::make_unique<TableCornerPainter>();
}

void PrintingDocumentExporter::ExportTableBorder(TableBorderViewInfoBase& border,
                                                 const Rect& cell_bounds) {
  if (!container_cell_) return;
  const bool old_suppress = suppress_put_into_table_cell_brick_;
  suppress_put_into_table_cell_brick_ = true;
  // Puts back the earlier value rather than false, so a call made while the flag was already set
  // leaves it set.
  Finally restore([&] { suppress_put_into_table_cell_brick_ = old_suppress; });
  PrinterPainterWrapper wrapper(*this, horizontal_printer_line_painter_,
                                vertical_printer_line_painter_);
  std::unique_ptr<TableBorderPainter> painter = CreateBorderPainter(border, wrapper);
  if (!painter) return;
  // The drawing below points into these two, so they must stay in scope until DrawBorder returns.
  // A missing corner is passed as null.
  std::optional<BorderCorner> start;
  std::optional<BorderCorner> end;
  if (border.HasStartCorner()) start = ToBorderCorner(*border.StartCorner());
  if (border.HasEndCorner()) end = ToBorderCorner(*border.EndCorner());
  // Border() can be dereferenced here because CreateBorderPainter returned a painter, which it
  // does not do for a null border.
  const BorderDrawing drawing{border.BorderType(), start ? &*start : nullptr, end ? &*end : nullptr,
                              border.Border()->color};
  painter->DrawBorder(drawing, GetDrawingBounds(cell_bounds));
}

void PrintingDocumentExporter::ExportTableBorderCorner(CornerViewInfoBase& corner, int32_t x,
                                                       int32_t y) {
  if (!container_cell_) return;
  std::unique_ptr<TableCornerPainter> painter = CreateCornerPainter(corner);
  if (!painter) return;
  const bool old_suppress = suppress_put_into_table_cell_brick_;
  suppress_put_into_table_cell_brick_ = true;
  Finally restore([&] { suppress_put_into_table_cell_brick_ = old_suppress; });
  PrinterPainterWrapper wrapper(*this, horizontal_printer_line_painter_,
                                vertical_printer_line_painter_);
  // Only the page origin is taken off; the wrapper rounds to whole units when a fill becomes a
  // brick.
  painter->DrawCorner(wrapper, static_cast<float>(x - page_origin_.x),
                      static_cast<float>(y - page_origin_.y), ToBorderCorner(corner));
}

void PrintingDocumentExporter::ExportFloatingObjectShape(FloatingObjectBox& box) {
  FloatingObjectAnchorRun* run = AnchorRunOf(box);
  if (!run || !container_cell_) return;
  const Shape& shape = run->Shape();
  const Rect c = GetDrawingBounds(box.ContentBounds());
  const Rect b = GetDrawingBounds(box.Bounds());
  // The fill covers the content bounds and goes in first, so the outline lies over it.
  if (shape.UseFillColor() && !IsNoColor(shape.FillColor())) PrintRectangle(shape.FillColor(), c);
  // A negative pen width means the shape has no outline.
  if (GetShapeOutlinePenWidth(box) < 0 || !shape.UseOutlineColor()) return;
  const uint32_t outline = shape.OutlineColor();
  const auto side = [&](int32_t left, int32_t top, int32_t width, int32_t height) {
    // A side of no thickness is still one unit.
    PrintRectangle(outline, Rect{left, top, left + std::max(width, 1), top + std::max(height, 1)});
  };
  // The outline is four filled strips between the outer and the content bounds. Left and right
  // take the full height, top and bottom just the content width, so no corner is painted twice:
  // with 0 to 100 outside and 5 to 95 inside, the left strip is 0 to 5 and the top one runs from 5
  // to 95.
  side(b.left, b.top, c.left - b.left, b.Height());
  side(c.left, b.top, c.Width(), c.top - b.top);
  side(c.right, b.top, b.right - c.right, b.Height());
  side(c.left, c.bottom, c.Width(), b.bottom - c.bottom);
}

void PrintingDocumentExporter::ExportFloatingObjectBox(FloatingObjectBox& box) {
  // Without a rasterizer, or when the box has no transform, it is exported as separate bricks.
  // Bricks have no rotation, so a turned object becomes a single picture.
  if (!rotated_object_rasterizer_ || !box.CreateBackwardTransformUnsafe()) {
    BoundedDocumentLayoutExporter::ExportFloatingObjectBox(box);
    return;
  }
  ExportRotatedFloatingObjectBox(box);
}

void PrintingDocumentExporter::ExportParagraphFrameBox(ParagraphFrameBox& box) {
  BoundedDocumentLayoutExporter::ExportParagraphFrameBox(box);
}

namespace {

// The bounding rectangle of a rectangle turned by `degrees` about its centre.
Rect RotatedBounds(const Rect& r, float degrees) {
  // The signs of sine and cosine do not matter for the extent, hence the absolute values. A 100 x
  // 40 rectangle at (0, 0) turned by 45 degrees has half extents of about 49.5 round the centre
  // (50, 20), which gives (0, -30, 100, 70). Rounding outwards keeps the turned corners inside.
  const double a = degrees * 3.14159265358979323846 / 180;
  const double c = std::abs(std::cos(a));
  const double s = std::abs(std::sin(a));
  const double w = r.Width();
  const double h = r.Height();
  const double cx = (static_cast<double>(r.left) + r.right) / 2;
  const double cy = (static_cast<double>(r.top) + r.bottom) / 2;
  const double half_w = (w * c + h * s) / 2;
  const double half_h = (w * s + h * c) / 2;
  return {
      static_cast<int32_t>(std::floor(cx - half_w)), static_cast<int32_t>(std::floor(cy - half_h)),
      static_cast<int32_t>(std::ceil(cx + half_w)), static_cast<int32_t>(std::ceil(cy + half_h))};
}

}  // namespace

void PrintingDocumentExporter::ExportRotatedFloatingObjectBox(FloatingObjectBox& box) {
  RotatedObjectImageRequest request;
  request.floating_object = &box;
  // The picture has to hold the turned object, so the enlarged rectangle serves both for rendering
  // and for placing the brick.
  request.bounds = RotatedBounds(box.Bounds(), box.GetBoxEffectiveRotationAngleInDegrees());
  const Rect drawing = GetDrawingBounds(request.bounds);
  std::shared_ptr<const Picture> image = CreateRotatedFloatingObjectBoxImage(request);
  // The empty metafile makes the brick draw the picture.
  AddImageBrick(std::move(image), {}, drawing);
}

void PrintingDocumentExporter::ExportRotatedParagraphFrameBox(ParagraphFrameBox& box) {
  RotatedObjectImageRequest request;
  request.paragraph_frame = &box;
  request.bounds = box.Bounds();
  const Rect drawing = GetDrawingBounds(request.bounds);
  AddImageBrick(CreateRotatedFloatingObjectBoxImage(request), {}, drawing);
}

std::shared_ptr<const Picture> PrintingDocumentExporter::CreateRotatedFloatingObjectBoxImage(
    RotatedObjectImageRequest request) {
  // The picture gets one pixel per document unit of the bounds, whatever the layout unit is.
  const Rect documents =
      DocumentModel().LayoutUnitConverter().LayoutUnitsToDocuments(request.bounds);
  // Even an object of no size gives a picture of 1 x 1.
  request.pixels = {std::max(documents.Width(), 1), std::max(documents.Height(), 1)};
  request.model = &DocumentModel();
  // The current piece table, so an object inside a text box is rendered against that text box's
  // story.
  request.piece_table = PieceTable();
  request.text_colors = &GetTextColors();
  return rotated_object_rasterizer_ ? rotated_object_rasterizer_(request) : nullptr;
}

void PrintingDocumentExporter::ExportFloatingObjectPicture(FloatingObjectBox& box,
                                                           const OfficeImage& image) {
  // Content bounds, so the picture stays inside the outline strips drawn by
  // ExportFloatingObjectShape.
  AddImageBrick(image, GetDrawingBounds(box.ContentBounds()));
}

void PrintingDocumentExporter::ExportFloatingObjectTextBox(FloatingObjectBox&,
                                                           FloatingObjectContent& content,
                                                           DocumentLayout& layout) {
  TextBoxContentType* text_box = content.TextBox();
  if (!text_box || layout.Pages().IsEmpty()) return;
  CustomPieceTable* old = PieceTable();
  // Boxes look up their runs in the current piece table, so it has to be the text box's own while
  // its page is exported. The guard below brings the outer one back on every way out.
  SetPieceTable(&text_box->PieceTable());
  Finally restore([&] { SetPieceTable(old); });
  // Since a page is already open, ExportPage adds no new one and the text goes into the current
  // container. Pages after the first are not exported.
  layout.Pages().First()->ExportTo(*this);
}

void PrintingDocumentExporter::ExportParagraphFrameShape(ParagraphFrameBox& frame) {
  if (!container_cell_) return;
  const ParagraphFrameShape shape = CalculateParagraphFrameShape(frame);
  // Background, then fills, then borders: each later layer covers the one before.
  if (!IsNoColor(shape.content_back_color))
    SetBackColor(shape.content_back_color, GetDrawingBounds(shape.content_bounds));
  for (const ParagraphFrameShapePart& part : shape.fills)
    PrintRectangle(part.color, GetDrawingBounds(part.bounds));
  ExportParagraphFrameBorders(shape);
}

void PrintingDocumentExporter::ExportParagraphFrameTextBox(ParagraphFrameBox& frame,
                                                           DocumentLayout& layout) {
  if (layout.Pages().IsEmpty()) return;
  CustomPieceTable* old = PieceTable();
  // A frame without a piece table of its own is exported against the current one.
  if (frame.PieceTable()) SetPieceTable(frame.PieceTable());
  Finally restore([&] { SetPieceTable(old); });
  layout.Pages().First()->ExportTo(*this);
}

}  // namespace qw
