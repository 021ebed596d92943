/*
 * Paints the elements of a laid-out document: text, underlines, pictures, floating objects, frames
 * and tables. An export method typically maps layout bounds to drawing bounds, drops what lies
 * outside the clip, and passes its colour through GetDisplayColor, which pales stories that don't
 * belong with the active one. The current story, the current row, the background layers and the
 * painter's clip are shared state, so code that changes the clip or story for nested content puts
 * it back through a guard at scope exit. Formatting marks go to a replaceable strategy that calls
 * back into the exporter, and table borders go to painter objects built for one call. The screen
 * variant draws text too small to read as hatched bars and adds the error underlines.
 */
#include "view/painting/graphics_exporter.h"

#include <algorithm>
#include <cmath>

#include "base/finally.h"
#include "layout/boxes/box.h"
#include "layout/fonts/font_info.h"
#include "layout/tables/table_border_view_infos.h"
#include "layout/tables/table_cell_vertical_anchor.h"
#include "layout/tables/table_corner_view_infos.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/custom_document_model.h"
#include "model/core/layout_unit_converters.h"
#include "model/core/text_colors.h"
#include "model/core/unit_converters.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/shape_properties.h"
#include "model/images/office_image.h"
#include "model/story/simple_piece_table.h"
#include "model/tables/table.h"
#include "model/tables/table_border_calculator.h"
#include "view/painting/table_border_painter.h"

namespace qw {

namespace {

// The sizes are subtracted in double, which holds any 32-bit integer exactly: edges at
// -2,000,000,000 and 2,000,000,000 would overflow an int32_t difference.
RectF ToRectF(const Rect& r) {
  return {static_cast<float>(r.left), static_cast<float>(r.top),
          static_cast<float>(static_cast<double>(r.right) - r.left),
          static_cast<float>(static_cast<double>(r.bottom) - r.top)};
}

LineRect ToLineRect(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }
Rect FromLineRect(const LineRect& r) { return {r.left, r.top, r.right, r.bottom}; }

// The story a story belongs to for colouring: a text box's is the one holding its anchor.
CustomPieceTable* OwnerStory(CustomPieceTable* piece_table) {
  // A text box without an anchor run counts as its own story. One step is taken: the story that
  // holds the anchor is returned as it is, even if it is a text box too.
  if (!piece_table) return nullptr;
  if (auto* text_box = dynamic_cast<TextBoxContentType*>(piece_table->ContentType())) {
    if (FloatingObjectAnchorRun* anchor = text_box->AnchorRun()) return anchor->PieceTable();
  }
  return piece_table;
}

// Gives null for a box without a story; the callers then paint no shape and set no background from
// it.
FloatingObjectAnchorRun* AnchorRunOf(FloatingObjectBox& box) {
  CustomPieceTable* story = box.PieceTable();
  return story ? RunAs<FloatingObjectAnchorRun>(box.GetRun(*story)) : nullptr;
}

// Built at first use and shared by all exporters until the program ends.
const UnderlineRepository& Underlines() {
  static const UnderlineRepository kRepository;
  return kRepository;
}

const StrikeoutRepository& Strikeouts() {
  static const StrikeoutRepository kRepository;
  return kRepository;
}

}  // namespace

int32_t CalculateMinReadableTextHeight(const DocumentLayoutUnitConverter& converter, float zoom,
                                       float dpi) {
  // Written as a negated comparison so that NaN ends here along with zero and negative zooms. The
  // result 0 is a threshold that no height of zero or more falls below.
  if (!(zoom > 0)) return 0;
  // Six pixels as seen on the screen: at zoom 0.5 that is 12 unzoomed pixels, which are then
  // converted to layout units.
  return static_cast<int32_t>(std::lround(converter.PixelsToLayoutUnitsF(6.0F / zoom, dpi)));
}

// --- graphics exporter ---

GraphicsDocumentLayoutExporter::GraphicsDocumentLayoutExporter(CustomDocumentModel& document_model,
                                                               Painter& painter, const Rect& bounds,
                                                               const TextColors& text_colors,
                                                               bool hide_partially_visible_row)
    : BoundedDocumentLayoutExporter(document_model, bounds, text_colors),
      painter_(painter),
      hide_partially_visible_row_(hide_partially_visible_row) {
  CreateLinePainters(painter);
  // Installs the first strategy. The break and list methods use whitespace_strategy_ without a
  // null test, so one must exist from construction on.
  SetShowWhitespace(false);
}

GraphicsDocumentLayoutExporter::~GraphicsDocumentLayoutExporter() = default;

std::unique_ptr<RichEditPatternLinePainter>
GraphicsDocumentLayoutExporter::CreateHorizontalLinePainter(IPatternLinePaintingSupport& support) {
  return std::make_unique<RichEditHorizontalPatternLinePainter>(
      support, DocumentModel().LayoutUnitConverter());
}

std::unique_ptr<RichEditPatternLinePainter>
GraphicsDocumentLayoutExporter::CreateVerticalLinePainter(IPatternLinePaintingSupport& support) {
  return std::make_unique<RichEditVerticalPatternLinePainter>(
      support, DocumentModel().LayoutUnitConverter());
}

bool GraphicsDocumentLayoutExporter::IsDrawingInactivePieceTable() const {
  if (!draw_inactive_piece_table_with_different_color_) return false;
  CustomPieceTable* story = PieceTable();
  CustomPieceTable* active = DocumentModel().ActivePieceTable();
  // The answer is kept for the last pair of current and active story, since it is asked for nearly
  // every colour. A null story is worked out afresh each time.
  if (story == nullptr || story != inactive_story_ || active != inactive_active_story_) {
    // Comparing owners rather than the stories themselves keeps a text box in normal colours while
    // the story holding its anchor is active, and the reverse.
    inactive_ = OwnerStory(story) != OwnerStory(active);
    inactive_story_ = story;
    inactive_active_story_ = active;
  }
  return inactive_;
}

uint32_t GraphicsDocumentLayoutExporter::GetDisplayColor(uint32_t color) const {
  if (!IsDrawingInactivePieceTable()) return color;
  // Alpha 128 over opaque white.
  const auto blend = [](uint32_t channel) {
    return static_cast<uint32_t>(
        std::lround(channel * (128.0 / 255.0) + 255.0 * (1.0 - 128.0 / 255.0)));
  };
  // The source alpha is dropped and the result is opaque. Each channel is halved towards white: 0
  // becomes 127 and 255 stays 255, so black turns into 0xFF7F7F7F. No channel exceeds 255, so none
  // spills into its neighbour.
  return 0xFF000000U | blend((color >> 16) & 0xFF) << 16 | blend((color >> 8) & 0xFF) << 8 |
         blend(color & 0xFF);
}

// Unlike GetMarkColor, this takes the background from GetActualBackColor. Without a story it falls
// back to black.
uint32_t GraphicsDocumentLayoutExporter::GetActualForeColor(Box& box, const Rect& bounds) {
  CustomPieceTable* story = PieceTable();
  if (!story) return GetDisplayColor(0xFF000000);
  return GetDisplayColor(
      box.GetActualForeColor(*story, GetTextColors(), GetActualBackColor(bounds)));
}

bool GraphicsDocumentLayoutExporter::ShouldExportRow(Row& row) {
  const Rect bounds = GetDrawingBounds(row.Bounds());
  // A row that passes the lower edge is dropped whole, not clipped, and this holds whatever the
  // visible band is.
  if (hide_partially_visible_row_ && bounds.bottom > Bounds().bottom) return false;
  const Rect& band = VisibleBounds();
  // An empty band means that no band is set, so rows aren't limited by it.
  if (band.right <= band.left || band.bottom <= band.top) return true;
  // The band is upright: a rotated text box's rows are where the rotation puts them.
  if (painter_.HasTransform()) return true;
  // Touching counts as visible: with a band starting at 100, a row whose bottom is 100 is still
  // drawn.
  return !(bounds.bottom < band.top || bounds.top > band.bottom);
}

void GraphicsDocumentLayoutExporter::ExportRow(Row& row) {
  if (!ShouldExportRow(row)) {
    // Returning before the base call skips the row with all its content; the two counters record
    // how many rows went each way.
    ++rows_skipped_;
    return;
  }
  ++rows_drawn_;
  BoundedDocumentLayoutExporter::ExportRow(row);
}

bool GraphicsDocumentLayoutExporter::IsValidBounds(const Rect& box_bounds) {
  // Both sides must be zero for a rejection, so a 200 by 0 rectangle passes. Callers that need a
  // real area test for it themselves.
  if (box_bounds.right == box_bounds.left && box_bounds.bottom == box_bounds.top) return false;
  // Under a transform the untransformed bounds can't be compared with the clip, so the box is let
  // through.
  if (painter_.HasTransform()) return true;
  const RectF clip = painter_.RectangularClipBounds();
  if (IsInfiniteClipBounds(clip)) return true;
  const RectF box = ToRectF(box_bounds);
  // The comparisons include the edges, so a box that merely touches the clip is drawn.
  return box.x <= clip.x + clip.width && clip.x <= box.x + box.width &&
         box.y <= clip.y + clip.height && clip.y <= box.y + box.height;
}

bool GraphicsDocumentLayoutExporter::HasHighlightAreas(Row& row) const {
  // A missing collection counts the same as an empty one.
  const auto non_empty = [](const HighlightAreaCollection* areas) {
    return areas && areas->Count() > 0;
  };
  return non_empty(row.InnerHighlightAreas()) || non_empty(row.InnerFieldHighlightAreas()) ||
         non_empty(row.InnerRangePermissionHighlightAreas()) ||
         non_empty(row.InnerCommentHighlightAreas());
}

void GraphicsDocumentLayoutExporter::ExportCurrentRowHighlightAreas() {
  Row* row = CurrentRow();
  if (!row) return;
  const auto fill = [this](const HighlightAreaCollection* areas) {
    if (!areas) return;
    for (int32_t i = 0; i < areas->Count(); ++i) ExportHighlightArea((*areas)[i]);
  };
  // Later fills paint over earlier ones, so the order of these calls is the stacking order.
  fill(row->InnerFieldHighlightAreas());
  fill(row->InnerRangePermissionHighlightAreas());
  fill(row->InnerCommentHighlightAreas());
  fill(row->InnerHighlightAreas());
  fill(row->InnerCommentHighlightAreas());
}

void GraphicsDocumentLayoutExporter::ExportHighlightArea(const HighlightArea& area) {
  if (area.IsNull()) return;
  painter_.FillRectangle(GetDisplayColor(area.Color()), GetDrawingBounds(area.GetBounds()));
}

void GraphicsDocumentLayoutExporter::ExportTextBox(Box& box) {
  const Rect bounds = GetDrawingBounds(box.Bounds());
  // The clip test comes before the text, font and colour are fetched, which keeps boxes outside
  // the clip cheap.
  if (!IsValidBounds(bounds) || !PieceTable()) return;
  const std::u16string text = GetBoxText(box);
  if (text.empty()) return;
  painter_.DrawString(text, box.GetFontInfo(*PieceTable()), GetActualForeColor(box, bounds),
                      bounds);
}

void GraphicsDocumentLayoutExporter::ExportLineNumberBox(Box& box) {
  // The font of a line number comes from the main story, whichever story is being exported.
  CustomPieceTable* main = DocumentModel().MainPieceTable();
  if (!main) return;
  const Rect bounds = GetDrawingBounds(box.Bounds());
  const std::u16string text = GetBoxText(box);
  if (text.empty()) return;
  painter_.DrawString(text, box.GetFontInfo(*main), GetActualForeColor(box, bounds), bounds);
}

void GraphicsDocumentLayoutExporter::DrawWhiteVeil(const Rect& bounds) {
  // Alpha 0x80 is 128, the weight GetDisplayColor uses, so pictures pale as much as colours do.
  painter_.FillRectangle(0x80FFFFFF, bounds);
}

void GraphicsDocumentLayoutExporter::ExportInlinePictureBox(Box& box) {
  auto* picture_box = dynamic_cast<InlinePictureBox*>(&box);
  CustomPieceTable* story = PieceTable();
  if (!picture_box || !story) return;
  OfficeImageReference* image = picture_box->GetImage(*story);
  const Rect bounds = GetDrawingBounds(box.Bounds());
  if (!image || !IsValidBounds(bounds)) return;
  const Size actual = picture_box->GetImageActualSizeInLayoutUnits(*story);
  const ImageSizeMode sizing = picture_box->GetSizing(*story);
  // A picture taller than its row shows only what the row holds.
  Row* row = CurrentRow();
  // Filled only when the clip is narrowed, so the guard below knows whether there is anything to
  // put back.
  std::optional<RectF> old_clip;
  if (row && row->Bounds().Height() < box.Bounds().Height()) {
    old_clip = IntersectAndApplyClipBounds(ToRectF(GetDrawingBounds(row->Bounds())));
  }
  // Runs at scope exit, after the hot zones and the veil, so these are cut to the row as well. A
  // 150 high picture in a 100 high row shows 100 of it.
  Finally restore([&] {
    if (old_clip) painter_.RestoreClipBounds(*old_clip);
  });
  painter_.DrawImage(image->Image(), bounds, actual, sizing);
  ExportHotZones(*picture_box, painter_);
  // The picture's pixels don't pass through GetDisplayColor, so an inactive story's picture is
  // paled by a layer on top.
  if (IsDrawingInactivePieceTable()) DrawWhiteVeil(bounds);
}

void GraphicsDocumentLayoutExporter::DrawUnderlineBox(SimpleRow& row, UnderlineBox& underline_box,
                                                      bool strikeout) {
  // The box at the start index decides type and colour for the whole line, even when the line runs
  // on over further boxes.
  Box* box = GetRowBox(row, underline_box.StartAnchorIndex());
  CustomPieceTable* story = PieceTable();
  if (!box || !story) return;
  const PatternLine* line = nullptr;
  if (strikeout) {
    const StrikeoutType type = box->GetFontStrikeoutType(*story);
    // Other strikeout types draw nothing.
    if (type != StrikeoutType::Single && type != StrikeoutType::Double) return;
    line = &Strikeouts().GetPatternLineByType(type);
  } else {
    const UnderlineType type = box->GetFontUnderlineType(*story);
    if (type == UnderlineType::None) return;
    line = &Underlines().GetPatternLineByType(type);
  }
  const int32_t thickness = underline_box.UnderlineThickness();
  const Rect clip_line = GetDrawingBounds(
      FromLineRect(line->CalcLineBounds(ToLineRect(underline_box.ClipBounds()), thickness)));
  // The background is taken where the line lies, not behind the text box as a whole.
  const uint32_t back = GetBackgroundLayersColor(clip_line);
  const uint32_t color =
      GetDisplayColor(strikeout ? box->GetActualStrikeoutColor(*story, GetTextColors(), back)
                                : box->GetActualUnderlineColor(*story, GetTextColors(), back));
  // Clip to the horizontal band of the line's box: a line never runs past the text it marks.
  const RectF current = painter_.RectangularClipBounds();
  RectF band = ToRectF(clip_line);
  if (!IsInfiniteClipBounds(current)) {
    // Taking over the current clip's vertical extent means that the intersection narrows the clip
    // sideways only, so a thick or wavy line isn't cut above or below.
    band.y = current.y;
    band.height = current.height;
  } else {
    // With an unlimited clip there is no extent to copy, so a band from -1e9 to 1e9 stands in for
    // it.
    band.y = -1.0e9F;
    band.height = 2.0e9F;
  }
  const RectF old_clip = IntersectAndApplyClipBounds(band);
  Finally restore([&] { painter_.RestoreClipBounds(old_clip); });
  LineRect bounds = line->CalcLineBounds(ToLineRect(underline_box.UnderlineBounds()), thickness);
  const LineRectF pen_bounds{static_cast<float>(bounds.left), static_cast<float>(bounds.top),
                             static_cast<float>(bounds.right), static_cast<float>(bounds.bottom)};
  // The cast drops the fraction, so the shift is in whole layout units. Adding it to top and
  // bottom alike keeps the line's height.
  const auto offset = static_cast<int32_t>(line->CalcLinePenVerticalOffset(pen_bounds));
  bounds.top += offset;
  bounds.bottom += offset;
  // The shift is made in layout coordinates, so the mapping to drawing coordinates has to come
  // after it.
  const Rect mapped = GetDrawingBounds(FromLineRect(bounds));
  line->Draw(*this,
             LineRectF{static_cast<float>(mapped.left), static_cast<float>(mapped.top),
                       static_cast<float>(mapped.right), static_cast<float>(mapped.bottom)},
             color);
}

void GraphicsDocumentLayoutExporter::ExportUnderlineBox(SimpleRow& row, UnderlineBox& box) {
  DrawUnderlineBox(row, box, false);
}

void GraphicsDocumentLayoutExporter::ExportStrikeoutBox(SimpleRow& row, UnderlineBox& box) {
  DrawUnderlineBox(row, box, true);
}

void GraphicsDocumentLayoutExporter::ExportPageBreakBox(Box& box) {
  whitespace_strategy_->ExportPageBreakBox(box);
}

void GraphicsDocumentLayoutExporter::ExportColumnBreakBox(Box& box) {
  whitespace_strategy_->ExportColumnBreakBox(box);
}

void GraphicsDocumentLayoutExporter::ExportSectionMarkBox(Box& box) {
  whitespace_strategy_->ExportSectionMarkBox(box);
}

void GraphicsDocumentLayoutExporter::ExportNumberingListBox(Box& box) {
  ExportTextBox(box);
  // The number's text is already drawn; the strategy decides about the tab behind it, and other
  // list boxes end with the text.
  if (dynamic_cast<NumberingListBoxWithSeparator*>(&box)) {
    whitespace_strategy_->ExportNumberingListBoxSeparator(box);
  }
}

void GraphicsDocumentLayoutExporter::SetShowWhitespace(bool value) {
  BoundedDocumentLayoutExporter::SetShowWhitespace(value);
  // Assigning the new strategy destroys the old one, so this must not be called from inside a
  // strategy's own method. A new hiding strategy also looks up the model's options again.
  if (value) {
    whitespace_strategy_ =
        std::make_unique<GraphicsDocumentLayoutExporterShowWhitespaceStrategy>(*this);
  } else {
    whitespace_strategy_ =
        std::make_unique<GraphicsDocumentLayoutExporterHideWhitespaceStrategy>(*this);
  }
}

bool GraphicsDocumentLayoutExporter::BeginExportRotatedBox(FloatingObjectBox& box) {
  // The result tells whether a transform was pushed and has to be handed to EndExportRotatedBox,
  // so that push and pop stay paired.
  return painter_.PushRotatedBox(GetDrawingBounds(box.Bounds()),
                                 box.GetBoxEffectiveRotationAngleInDegrees());
}

void GraphicsDocumentLayoutExporter::EndExportRotatedBox(bool transform_pushed) {
  painter_.PopRotatedBox(transform_pushed);
}

bool GraphicsDocumentLayoutExporter::ExportRotatedContent(FloatingObjectBox& box) {
  const bool pushed = BeginExportRotatedBox(box);
  // The guard pops the transform even if the content's export throws.
  Finally end([&] { EndExportRotatedBox(pushed); });
  return DocumentLayoutExporter::ExportRotatedContent(box);
}

bool GraphicsDocumentLayoutExporter::BeginExportCompositeObject(
    const Rect& bounds, CustomPieceTable* piece_table, RectF& old_clip, RectF& clip,
    CustomPieceTable*& old_piece_table) {
  // On false neither clip nor story has changed, and the caller must not call
  // EndExportCompositeObject. On true it must, with the old clip and story it was given here.
  if (bounds.right <= bounds.left || bounds.bottom <= bounds.top) return false;
  const RectF current = painter_.RectangularClipBounds();
  clip = IntersectClipBounds(current, ToRectF(bounds));
  // An intersection equal to a default RectF is taken as no overlap, so content that can't be seen
  // is not exported.
  if (clip == RectF{}) return false;
  old_clip = painter_.ApplyClipBounds(clip);
  old_piece_table = PieceTable();
  SetPieceTable(piece_table);
  return true;
}

void GraphicsDocumentLayoutExporter::EndExportCompositeObject(const RectF& old_clip,
                                                              CustomPieceTable* old_piece_table) {
  // Undoes both changes of BeginExportCompositeObject; the text after a nested box would otherwise
  // be resolved against the wrong story.
  SetPieceTable(old_piece_table);
  painter_.RestoreClipBounds(old_clip);
}

void GraphicsDocumentLayoutExporter::ExportFloatingObjectShape(FloatingObjectBox& box) {
  FloatingObjectAnchorRun* run = AnchorRunOf(box);
  if (!run) return;
  const Rect bounds = GetDrawingBounds(box.ContentBounds());
  if (!IsValidBounds(bounds)) return;
  const Shape& shape = run->Shape();
  if (shape.UseFillColor() && !IsNoColor(shape.FillColor())) {
    // The fill covers the content bounds, while the outline below follows the outer bounds of the
    // box.
    painter_.FillRectangle(GetDisplayColor(shape.FillColor()), bounds);
  }
  const int32_t width = GetShapeOutlinePenWidth(box);
  // A negative width means no outline; zero still draws one.
  if (width < 0 || !shape.UseOutlineColor() || IsNoColor(shape.OutlineColor())) return;
  Pen pen = painter_.GetPen(GetDisplayColor(shape.OutlineColor()), static_cast<float>(width));
  // Inset: the outline lies inside the object's bounds.
  Rect outer = GetDrawingBounds(box.Bounds());
  // An odd width is split without losing a unit: for width 5, left and top move in by 2, right and
  // bottom by 3.
  const int32_t half = width / 2;
  outer = {outer.left + half, outer.top + half, outer.right - (width - half),
           outer.bottom - (width - half)};
  painter_.DrawRectangle(pen, outer);
  // The pen is borrowed from the painter and given back once the rectangle is drawn.
  painter_.ReleasePen(pen);
}

void GraphicsDocumentLayoutExporter::ExportFloatingObjectPicture(FloatingObjectBox& box,
                                                                 const OfficeImage& image) {
  const Rect bounds = GetDrawingBounds(box.ContentBounds());
  // Stretching needs an area, so a picture with zero width or height is dropped here although
  // IsValidBounds may accept it.
  if (!IsValidBounds(bounds) || bounds.right <= bounds.left || bounds.bottom <= bounds.top) return;
  painter_.DrawImage(image, bounds, ImageSizeMode::StretchImage);
  if (IsDrawingInactivePieceTable()) DrawWhiteVeil(bounds);
}

void GraphicsDocumentLayoutExporter::ExportFloatingObjectTextBox(FloatingObjectBox& box,
                                                                 FloatingObjectContent& content,
                                                                 DocumentLayout& layout) {
  // The box's fill colour goes on a layer of its own, so it affects text colours inside the box
  // and not those after it. The guard pops the layer on the early returns too.
  PushBackgroundLayer();
  Finally pop([this] { PopBackgroundLayer(); });
  FloatingObjectAnchorRun* run = AnchorRunOf(box);
  if (run && run->Shape().UseFillColor()) {
    SetBackColor(run->Shape().FillColor(), GetDrawingBounds(box.ContentBounds()));
  }
  TextBoxContentType* text_box = content.TextBox();
  if (!text_box || layout.Pages().IsEmpty()) return;
  RectF old_clip;
  RectF clip;
  CustomPieceTable* old_piece_table = nullptr;
  // The text box's own story becomes the current one while its page is exported, since runs and
  // fonts are looked up there.
  if (!BeginExportCompositeObject(GetDrawingBounds(box.ContentBounds()), &text_box->PieceTable(),
                                  old_clip, clip, old_piece_table)) {
    return;
  }
  // Guards run in reverse order, so clip and story are put back before the background layer is
  // popped.
  Finally end([&] { EndExportCompositeObject(old_clip, old_piece_table); });
  // Only the first page of the inner layout is painted.
  layout.Pages().First()->ExportTo(*this);
}

void GraphicsDocumentLayoutExporter::ExportParagraphFrameShape(ParagraphFrameBox& frame) {
  const ParagraphFrameShape shape = CalculateParagraphFrameShape(frame);
  // Sets the background that text colours are resolved against, so it has to happen before the
  // frame's text is exported.
  if (!IsNoColor(shape.content_back_color))
    SetBackColor(shape.content_back_color, GetDrawingBounds(shape.content_bounds));
  for (const ParagraphFrameShapePart& part : shape.fills)
    painter_.FillRectangle(GetDisplayColor(part.color), GetDrawingBounds(part.bounds));
  // Comes after the fills, which would otherwise cover the borders.
  ExportParagraphFrameBorders(shape);
}

void GraphicsDocumentLayoutExporter::ExportParagraphFrameTextBox(ParagraphFrameBox& frame,
                                                                 DocumentLayout& layout) {
  if (layout.Pages().IsEmpty()) return;
  RectF old_clip;
  RectF clip;
  CustomPieceTable* old_piece_table = nullptr;
  // The current story is passed in again, as the frame's text belongs to it; the call is needed
  // for the clip.
  if (!BeginExportCompositeObject(GetDrawingBounds(frame.ContentBounds()), PieceTable(), old_clip,
                                  clip, old_piece_table)) {
    return;
  }
  Finally end([&] { EndExportCompositeObject(old_clip, old_piece_table); });
  ExportParagraphFramePage(*layout.Pages().First(), old_clip, clip != RectF{});
}

// --- tables ---

namespace {

// The 64-bit parameters let callers add offsets without overflow. Edges count: a span from 80 to
// 100 meets a band that starts at 100.
bool SpanMeetsBand(int64_t top, int64_t bottom, const Rect& band) {
  return !(bottom < band.top || top > band.bottom);
}

}  // namespace

bool GraphicsDocumentLayoutExporter::IsTableRowVisible(TableRowViewInfoBase& row) {
  const Rect& band = VisibleBounds();
  // With no band set, or under a transform, no table row is skipped.
  if (band.right <= band.left || band.bottom <= band.top || painter_.HasTransform()) return true;
  // A cell that starts a vertical merge reaches further down than its row.
  const TableCellViewInfoCollection& cells = row.Cells();
  for (int32_t i = 0; i < cells.Count(); ++i) {
    if (cells.GetItem(i)->Cell().VerticalMerging() == MergingState::Restart) return true;
  }
  const Rect bounds = GetDrawingBounds(row.GetBounds());
  return SpanMeetsBand(bounds.top, bounds.bottom, band);
}

bool GraphicsDocumentLayoutExporter::IsAnchorVisible(TableCellVerticalAnchor& anchor) {
  const Rect& band = VisibleBounds();
  if (band.right <= band.left || band.bottom <= band.top || painter_.HasTransform()) return true;
  // Widened before the addition, so a position near the 32-bit limit doesn't wrap.
  const int64_t top = static_cast<int64_t>(anchor.VerticalPosition()) + Offset().y;
  // The anchor's span reaches down by its bottom text indent: position 500, offset 20 and indent
  // 10 give 520 to 530.
  return SpanMeetsBand(top, top + anchor.BottomTextIndent(), band);
}

void GraphicsDocumentLayoutExporter::ExportTableRow(TableRowViewInfoBase& row) {
  const Rect row_bounds = GetDrawingBounds(row.GetBounds());
  // Read before the first cell is cut out, because the guard has to put back the uncut clip.
  const RectF old_clip = painter_.RectangularClipBounds();
  Finally restore([&] {
    painter_.RestoreClipBounds(old_clip);
    painter_.ResetCellBoundsClip();
  });
  // The row's colour shows only between its cells (cell spacing). Without a colour nothing is
  // drawn under the cut-out clip, and each cell cut out costs a path operation: only the clip is
  // set again, as after the cut.
  const uint32_t color = row.GetTableViewInfo().GetTable().BackgroundColor();
  if (IsNoColor(color)) return;
  const TableCellViewInfoCollection& cells = row.Cells();
  for (int32_t i = 0; i < cells.Count(); ++i) {
    painter_.ExcludeCellBounds(GetDrawingBounds(cells.GetItem(i)->GetBackgroundBounds()),
                               row_bounds);
  }
  painter_.FillRectangle(GetDisplayColor(color), row_bounds);
}

void GraphicsDocumentLayoutExporter::ExportTableCell(TableCellViewInfo& cell) {
  const uint32_t color = cell.Cell().GetActualBackgroundColor();
  if (!IsNoColor(color)) {
    painter_.FillRectangle(GetDisplayColor(color), GetDrawingBounds(cell.GetBackgroundBounds()));
  }
  // Backgrounds of nested tables come after the cell's own fill, so they lie on top of it.
  cell.InnerTables().ExportInnerTablesBackground(*this);
}

void GraphicsDocumentLayoutExporter::ExportTableBorder(TableBorderViewInfoBase& border,
                                                       const Rect& cell_bounds) {
  const BorderInfo* info = border.Border();
  if (!info) return;
  const BorderLineStyle style = info->style;
  if (style == BorderLineStyle::Nil || style == BorderLineStyle::None ||
      style == BorderLineStyle::Disabled) {
    return;
  }
  const TableBorderCalculator calculator;
  const auto width =
      static_cast<float>(border.Converter().ToLayoutUnits(calculator.GetActualWidth(*info)));
  const std::vector<float> compound = calculator.GetDrawingCompoundArray(*info);
  GraphicsPainterWrapper wrapper(painter_, HorizontalLinePainter(), VerticalLinePainter());
  std::unique_ptr<TableBorderPainter> border_painter;
  // The array lists the start and end of each stripe, so 4 entries make a double line and 6 a
  // triple. Any other size is drawn as a single line with the pattern of its style.
  if (compound.size() == 4) {
    border_painter = std::make_unique<DoubleBorderPainter>(wrapper, compound, width);
  } else if (compound.size() == 6) {
    border_painter = std::make_unique<TripleBorderPainter>(wrapper, compound, width);
  } else {
    border_painter =
        std::make_unique<SingleBorderPainter>(wrapper, width, GetTableBorderLine(style));
  }
  // The drawing takes pointers to the corners, so they are kept in locals that live until
  // DrawBorder returns. A missing corner becomes a null pointer.
  std::optional<BorderCorner> start;
  std::optional<BorderCorner> end;
  if (border.HasStartCorner()) start = ToBorderCorner(*border.StartCorner());
  if (border.HasEndCorner()) end = ToBorderCorner(*border.EndCorner());
  const BorderDrawing drawing{border.BorderType(), start ? &*start : nullptr, end ? &*end : nullptr,
                              GetDisplayColor(info->color)};
  border_painter->DrawBorder(drawing, GetDrawingBounds(cell_bounds));
}

void GraphicsDocumentLayoutExporter::ExportTableBorderCorner(CornerViewInfoBase& corner, int32_t x,
                                                             int32_t y) {
  if (corner.IsNoneLine()) return;
  GraphicsPainterWrapper wrapper(painter_, HorizontalLinePainter(), VerticalLinePainter());
  BorderCorner drawing = ToBorderCorner(corner);
  // Zero is left as it is: in an inactive story GetDisplayColor would turn it into the opaque grey
  // 0xFF7F7F7F.
  if (drawing.color != 0) drawing.color = GetDisplayColor(drawing.color);
  // With the page's offset, as every other element: the corners stay on their borders when the
  // page is not at the origin.
  TableCornerPainter().DrawCorner(wrapper, static_cast<float>(static_cast<int64_t>(x) + Offset().x),
                                  static_cast<float>(static_cast<int64_t>(y) + Offset().y),
                                  drawing);
}

// --- screen-optimised ---

ScreenOptimizedGraphicsDocumentLayoutExporter::ScreenOptimizedGraphicsDocumentLayoutExporter(
    CustomDocumentModel& document_model, Painter& painter, const Rect& bounds,
    const TextColors& text_colors, float scale_factor)
    : GraphicsDocumentLayoutExporter(document_model, painter, bounds, text_colors, false),
      pixel_(
          static_cast<int32_t>(std::ceil(document_model.LayoutUnitConverter().PixelsToLayoutUnitsF(
              2.0F, static_cast<float>(painter.DpiY()))))),
      scale_factor_(scale_factor),
      error_settings_(CurrentSpellingUnderlineSettings()),
      error_wavy_line_pen_(painter.GetPen(error_settings_.color)) {}

ScreenOptimizedGraphicsDocumentLayoutExporter::~ScreenOptimizedGraphicsDocumentLayoutExporter() {
  // The pen was taken from the painter in the constructor, so the painter has to outlive this
  // exporter.
  GetPainter().ReleasePen(error_wavy_line_pen_);
}

bool ScreenOptimizedGraphicsDocumentLayoutExporter::ShouldOptimizeBox(const Box& box) const {
  // A box exactly at the threshold is still drawn as text.
  return box.Bounds().Height() < MinReadableTextHeight();
}

void ScreenOptimizedGraphicsDocumentLayoutExporter::ExportBoxOptimized(Box& box) {
  Rect bounds = GetDrawingBounds(box.Bounds());
  bounds.top += pixel_;
  bounds.bottom -= pixel_;
  // Trimming can use up a low box, so at least one unit is kept. With pixel_ at 2, a box from 100
  // to 110 becomes 102 to 108, and one from 100 to 103 becomes 102 to 103.
  if (bounds.bottom <= bounds.top) bounds.bottom = bounds.top + 1;
  const Brush brush{GetActualForeColor(box, bounds), painting::BrushStyle::Hatch50Percent, 0};
  GetPainter().FillRectangle(brush, bounds);
}

void ScreenOptimizedGraphicsDocumentLayoutExporter::ExportTextBox(Box& box) {
  if (ShouldOptimizeBox(box)) {
    if (IsValidBounds(GetDrawingBounds(box.Bounds()))) ExportBoxOptimized(box);
    // Returns even when the box lies outside the clip, so small text never reaches the normal text
    // drawing.
    return;
  }
  GraphicsDocumentLayoutExporter::ExportTextBox(box);
}

void ScreenOptimizedGraphicsDocumentLayoutExporter::ExportHyphenBox(Box& box) {
  if (ShouldOptimizeBox(box) && IsValidBounds(GetDrawingBounds(box.Bounds()))) {
    ExportBoxOptimized(box);
  }
}

void ScreenOptimizedGraphicsDocumentLayoutExporter::ExportSpaceBox(Box& box) {
  // Below the threshold spaces leave a gap between the bars, and their marks are left out even
  // when formatting marks are shown.
  if (!ShouldOptimizeBox(box)) GraphicsDocumentLayoutExporter::ExportSpaceBox(box);
}

void ScreenOptimizedGraphicsDocumentLayoutExporter::ExportParagraphMarkBox(Box& box) {
  if (!ShouldOptimizeBox(box)) GraphicsDocumentLayoutExporter::ExportParagraphMarkBox(box);
}

void ScreenOptimizedGraphicsDocumentLayoutExporter::ExportErrorBox(ErrorBox& error_box) {
  const Rect bounds = GetDrawingBounds(error_box.ClipBounds());
  if (error_settings_.straight) {
    // One pen width across the middle of the error's band.
    RectF line = ToRectF(bounds);
    const float width = std::max(1.0F, error_wavy_line_pen_.width);
    // For a band at y 100 with height 10 and a pen of width 2, the line starts at 104 and is 2
    // high. Pens thinner than 1 are widened to 1 above.
    line.y += (line.height - width) / 2;
    line.height = width;
    HorizontalLinePainter().DrawSolidLine(line, error_wavy_line_pen_.color);
    return;
  }
  // The wave gets the whole band, as its height needs room that a straight line doesn't.
  HorizontalLinePainter().DrawWaveUnderline(ToRectF(bounds), error_wavy_line_pen_.color,
                                            error_wavy_line_pen_.width);
}

}  // namespace qw
