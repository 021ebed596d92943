/*
 * Drives the export of a laid-out page: ExportPage makes one pass each for the header, footer and
 * main story, then the notes, and every pass descends through areas, columns and rows to boxes by
 * way of their ExportTo calls. The steps share state instead of passing it along: the current
 * story, row and cell, the column clip and the background layers must be set before the operations
 * that read them run, and Finally guards put most of them back. Paragraph frame shapes are first
 * computed as plain rectangles and then drawn as sides and corners. The bounded exporter adds the
 * page offset, a highlight pass ahead of the rows, and line painters that must be created before
 * any line is drawn.
 */
#include "view/painting/document_layout_exporter.h"

#include <algorithm>
#include <cmath>

#include "base/exception.h"
#include "base/finally.h"
#include "layout/tables/table_border_view_infos.h"
#include "layout/tables/table_corner_view_infos.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/custom_document_model.h"
#include "model/core/unit_converters.h"
#include "model/document/model_tiers.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/paragraph_formatting_info.h"
#include "model/formatting/text_box_properties.h"
#include "model/images/office_image.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"
#include "model/tables/table.h"
#include "model/tables/table_border_calculator.h"
#include "platform/fonts/bidi_levels.h"

namespace qw {

namespace {

Rect UnionRect(const Rect& a, const Rect& b) {
  // An empty first rectangle counts as no rectangle, so a new layer's bounds start at its first
  // item. With {100,100,200,120} added to a fresh layer the result is that rectangle; without this
  // test it would stretch to {0,0,200,120}.
  if (a.right <= a.left || a.bottom <= a.top) return b;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

}  // namespace

bool RectanglesMeet(const Rect& a, const Rect& b) {
  // The comparisons include equality: {0,0,10,10} and {10,0,20,10} share only the edge at 10 and
  // still meet.
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// --- background layers ---

void BackgroundLayer::Add(uint32_t color, const Rect& bounds) {
  items_.push_back({color, bounds});
  layer_bounds_ = UnionRect(layer_bounds_, bounds);
}

std::optional<uint32_t> BackgroundLayer::GetColor(const Rect& bounds) const {
  // The layer's bounds are the union of its items, so one comparison can rule out the whole layer
  // before the items are searched.
  if (items_.empty() || !RectanglesMeet(layer_bounds_, bounds)) return std::nullopt;
  // Items are kept in the order they were added, and a later fill covers an earlier one, so the
  // search runs from the end.
  for (auto item = items_.rbegin(); item != items_.rend(); ++item) {
    if (RectanglesMeet(item->bounds, bounds)) return item->color;
  }
  // Meeting the union does not mean meeting an item: with fills at {0,0,10,10} and
  // {90,90,100,100}, the rectangle {40,40,50,50} passes the first test but touches neither.
  return std::nullopt;
}

// --- the walk ---

DocumentLayoutExporter::DocumentLayoutExporter(CustomDocumentModel& document_model)
    : piece_table_(document_model.MainPieceTable()), document_model_(document_model) {
  background_layers_.emplace_back();  // the page layer
}

DocumentLayoutExporter::~DocumentLayoutExporter() = default;

CustomPieceTable* DocumentLayoutExporter::MainPieceTable() const {
  return document_model_.MainPieceTable();
}

void DocumentLayoutExporter::SetBackColor(uint32_t color, const Rect& bounds) {
  // There is a layer to add to at all times: the constructor puts one in and PopBackgroundLayer
  // keeps the last.
  background_layers_.back().Add(color, bounds);
}

void DocumentLayoutExporter::ApplyActivePieceTable(PageArea& area) {
  piece_table_ = area.PieceTable();
}

// Goes back to the main story, not to the one that was active before. Code that may run inside
// another story has to save piece_table_ and put it back itself, as both ExportRotatedContent
// methods do.
void DocumentLayoutExporter::RestorePieceTable() { piece_table_ = MainPieceTable(); }

void DocumentLayoutExporter::PushBackgroundLayer() { background_layers_.emplace_back(); }

void DocumentLayoutExporter::PopBackgroundLayer() {
  // The page layer stays.
  if (background_layers_.size() > 1) background_layers_.pop_back();
}

// Searches from the innermost layer outwards, so a column's own fills win over those of the page.
// The answer is 0, which IsNoColor takes as no colour, when no layer has a fill there.
uint32_t DocumentLayoutExporter::GetBackgroundLayersColor(const Rect& bounds) const {
  for (auto layer = background_layers_.rbegin(); layer != background_layers_.rend(); ++layer) {
    // The condition tests whether a colour was found, not its value: a stored colour of 0 also
    // ends the search.
    if (const auto color = layer->GetColor(bounds)) return *color;
  }
  return 0;
}

uint32_t DocumentLayoutExporter::GetActualBackColor(const Rect& bounds) const {
  if (!IsNoColor(current_cell_back_color_)) return current_cell_back_color_;
  return GetBackgroundLayersColor(bounds);
}

// Reads the box from the current story, so piece_table_ must be the story the box belongs to. The
// text is empty when that story is not a SimplePieceTable, and text drawn right to left is
// answered in visual order instead of logical order.
std::u16string DocumentLayoutExporter::GetBoxText(const Box& box) const {
  auto* table = dynamic_cast<SimplePieceTable*>(piece_table_);
  if (!table) return {};
  std::u16string text = box.GetText(*table);
  if (const TextBox* text_box = box.AsTextBox(); text_box && text_box->DrawsRightToLeft())
    return VisualTextAtLevel(text, kRightToLeftLevel);
  return text;
}

RectF DocumentLayoutExporter::ApplyClipBounds(const RectF& bounds) {
  const RectF old = GetClipBounds();
  SetClipBounds(bounds);
  return old;
}

RectF DocumentLayoutExporter::IntersectClipBounds(const RectF& old_clip_bounds,
                                                  const RectF& bounds) const {
  if (IsInfiniteClipBounds(old_clip_bounds)) return bounds;
  // The meeting is found from edges, then turned back into a size. For {0,0,100,100} and
  // {80,50,60,100} the edges are 80, 50, min(100,140) = 100 and min(100,150) = 100, which gives
  // {80,50,20,50}.
  const float left = std::max(old_clip_bounds.x, bounds.x);
  const float top = std::max(old_clip_bounds.y, bounds.y);
  const float right = std::min(old_clip_bounds.x + old_clip_bounds.width, bounds.x + bounds.width);
  const float bottom =
      std::min(old_clip_bounds.y + old_clip_bounds.height, bounds.y + bounds.height);
  // Rectangles that only touch have no area in common and give the empty rectangle. The negated
  // form also catches a NaN right or bottom edge, for which a plain comparison the other way round
  // would be false.
  if (!(right > left) || !(bottom > top)) return {};
  return {left, top, right - left, bottom - top};
}

RectF DocumentLayoutExporter::IntersectAndApplyClipBounds(const RectF& bounds) {
  const RectF old = GetClipBounds();
  const RectF clip = IsInfiniteClipBounds(old) ? bounds : IntersectClipBounds(old, bounds);
  ApplyClipBounds(clip);
  return old;
}

RectF DocumentLayoutExporter::GetHeaderFooterClipBounds(const Rect& content_bounds) {
  RectF clip = GetClipBounds();
  // The height is replaced, not reduced: a clip from y = 20 with content down to 120 becomes 100
  // high, whatever its height was. ExportPageHeaderFooterBase passes the result to
  // ApplyAreaClipBounds, which by default intersects it with the clip in force. Content that ends
  // above the clip gives height 0.
  clip.height = std::max(0.0F, static_cast<float>(content_bounds.bottom) - clip.y);
  return clip;
}

void DocumentLayoutExporter::ExportFloatingObjects(FloatingObjectBoxList* objects,
                                                   CustomPieceTable* piece_table) {
  if (!objects) return;
  for (int32_t i = 0; i < objects->Count(); ++i) {
    FloatingObjectBox* box = objects->GetItem(i);
    // A page keeps the objects of its header, footer and body in the same lists, so each pass
    // picks out those of its own story; without the test every pass would draw them all.
    if (box->PieceTable() == piece_table) ExportFloatingObjectBox(*box);
  }
}

void DocumentLayoutExporter::ExportParagraphFrames(ParagraphFrameBoxList* frames,
                                                   CustomPieceTable* piece_table) {
  if (!frames) return;
  for (int32_t i = 0; i < frames->Count(); ++i) {
    ParagraphFrameBox* frame = frames->GetItem(i);
    if (frame->PieceTable() == piece_table) ExportParagraphFrameBox(*frame);
  }
}

void DocumentLayoutExporter::ExportPageAreaCore(Page& page, CustomPieceTable* piece_table,
                                                const std::function<void(Page&)>& action) {
  ExportFloatingObjects(page.InnerBackgroundFloatingObjects(), piece_table);
  action(page);
  // The sorted lists are built for this call and owned here, so they have to live until their
  // export is done, while the background list above stays with the page.
  const std::unique_ptr<FloatingObjectBoxList> objects =
      page.GetSortedNonBackgroundFloatingObjects();
  ExportFloatingObjects(objects.get(), piece_table);
  const std::unique_ptr<ParagraphFrameBoxList> frames = page.GetSortedParagraphFrames();
  ExportParagraphFrames(frames.get(), piece_table);
}

void DocumentLayoutExporter::ExportPage(Page& page) {
  if (HeaderPageArea* header = page.Header()) {
    ExportPageAreaCore(page, header->PieceTable(), [this](Page& p) { ExportPageHeader(p); });
  }
  if (FooterPageArea* footer = page.Footer()) {
    ExportPageAreaCore(page, footer->PieceTable(), [this](Page& p) { ExportPageFooter(p); });
  }
  ExportPageAreaCore(page, MainPieceTable(), [this](Page& p) { ExportPageMainAreas(p); });
  ExportPageFootNotes(page);
}

void DocumentLayoutExporter::ExportPageFootNotes(Page& page) {
  FootNotePageAreaList* notes = page.InnerFootNotes();
  if (!notes) return;
  constexpr AlphaColor kSeparatorColor = 0xFF000000;
  for (int32_t i = 0; i < notes->Count(); ++i) {
    FootNotePageArea& area = *notes->GetItem(i);
    // All-zero bounds mean that the area has no separator line. The line is drawn even for an area
    // without a story, whose text is then passed over.
    if (area.SeparatorBounds() != Rect{})
      ExportHighlightArea(HighlightArea(kSeparatorColor, area.SeparatorBounds()));
    if (!area.PieceTable()) continue;
    ApplyActivePieceTable(area);
    // The guard belongs to the loop body, so the main story is current again before the next note
    // and also when the export throws.
    Finally restore([this] { RestorePieceTable(); });
    area.ExportTo(*this);
  }
}

void DocumentLayoutExporter::ExportPageHeaderFooterBase(HeaderFooterPageAreaBase* area) {
  if (!area) return;
  const RectF clip = GetHeaderFooterClipBounds(area->ContentBounds());
  // Comes before the story and the clip are switched, so that this return has nothing to undo.
  if (clip == RectF{}) return;
  ApplyActivePieceTable(*area);
  const RectF old_clip = ApplyAreaClipBounds(clip);
  // The lambda reads old_clip by reference; old_clip is declared before the guard and so is still
  // alive when the guard runs.
  Finally restore([&] {
    RestoreAreaClipBounds(old_clip);
    RestorePieceTable();
  });
  ExportHeaderFooterArea(*area);
}

void DocumentLayoutExporter::ExportPageMainAreas(Page& page) {
  PageAreaCollection& areas = page.Areas();
  for (int32_t i = 0; i < areas.Count(); ++i) areas.GetItem(i)->ExportTo(*this);
}

void DocumentLayoutExporter::ExportPageArea(PageArea& area) {
  ColumnCollection& columns = area.Columns();
  for (int32_t i = 0; i < columns.Count(); ++i) columns.GetItem(i)->ExportTo(*this);
  LineNumberBoxCollection& numbers = area.LineNumbers();
  for (int32_t i = 0; i < numbers.Count(); ++i) ExportLineNumberBox(*numbers.GetItem(i));
  AfterExportPageArea();
}

void DocumentLayoutExporter::ExportColumn(Column& column) {
  // Kept in a member because the rows need it later: ApplyCurrentRowTableCellClipping returns to
  // this clip whenever a row leaves a table cell.
  column_clip_bounds_ = GetClipBounds();
  PushBackgroundLayer();
  Finally pop([this] { PopBackgroundLayer(); });
  // Shading goes from the outside in: frames around the flow, then the tables' backgrounds, then
  // frames inside cells, which the cell shading would otherwise cover. The rows' text follows on
  // top of all three.
  ExportColumnParagraphFrames(column, [](ParagraphFrameBox& frame) { return !frame.IsInCell(); });
  ExportColumnTablesBackground(column);
  ExportColumnParagraphFrames(column, [](ParagraphFrameBox& frame) { return frame.IsInCell(); });
  ExportColumnRows(column);
  // The last row may have been in a table cell and left that cell's clip in force. The tables'
  // borders are drawn next and would be cut to that one cell without this.
  RestoreClipBounds(column_clip_bounds_);
  IntersectAndApplyClipBounds(column_clip_bounds_);
  ExportColumnTables(column);
  RestoreClipBounds(column_clip_bounds_);
}

void DocumentLayoutExporter::ExportColumnRows(Column& column) {
  RowCollection& rows = column.Rows();
  for (int32_t i = 0; i < rows.Count(); ++i) rows.GetItem(i)->ExportTo(*this);
}

void DocumentLayoutExporter::ExportColumnParagraphFrames(
    Column& column, const std::function<bool(ParagraphFrameBox&)>& predicate) {
  ParagraphFrameBoxCollection* frames = column.InnerParagraphFrames();
  if (!frames) return;
  for (int32_t i = 0; i < frames->Count(); ++i) {
    ParagraphFrameBox* frame = frames->GetItem(i);
    if (predicate(*frame)) ExportColumnParagraphFrame(*frame);
  }
}

void DocumentLayoutExporter::ExportColumnParagraphFrame(ParagraphFrameBox& frame) {
  // Only frames in the text flow are drawn with the column. A frame with a layout of its own is
  // passed over here.
  if (!frame.GetDocumentLayout()) ExportRowParagraphFrame(frame);
}

void DocumentLayoutExporter::ExportRowParagraphFrame(ParagraphFrameBox& frame) {
  Row* row = frame.FirstRow();
  if (!row) return;
  // The row is held by a Ref while the frame's row takes its place, and the guard makes it current
  // again, unlike ExportRow, which leaves no current row behind.
  const Ref<Row> previous(current_row_);
  Finally put_back([&] { SetCurrentRow(previous.Get()); });
  SetCurrentRow(row);
  // The cell clip set here is not undone on return. It lasts until a row of another cell or
  // outside any cell comes, or until ExportColumn restores the column clip.
  ApplyCurrentRowTableCellClipping(*row);
  ExportParagraphFrameBox(frame);
}

void DocumentLayoutExporter::SetCurrentRow(Row* row) {
  if (current_row_.Get() == row) return;
  current_row_ = Ref<Row>(row);
}

void DocumentLayoutExporter::ExportSimpleRow(SimpleRow& /*row*/) {
  throw NotImplemented(std::u16string(u"Not implemented"));
}

void DocumentLayoutExporter::ExportComment() {
  throw NotImplemented(std::u16string(u"Not implemented"));
}

void DocumentLayoutExporter::ExportRow(Row& row) {
  // ExportRowContent and the steps it calls take no row as argument but ask CurrentRow(), so the
  // row has to be set first; without it they draw nothing.
  SetCurrentRow(&row);
  Finally clear([this] { SetCurrentRow(nullptr); });
  ApplyCurrentRowTableCellClipping(row);
  ExportRowContent();
}

// Making the cell current also matters for the clip: ApplyCurrentRowTableCellClipping returns at
// once for rows of the current cell, so the narrowed clip set here stays in force while a painter
// exports them.
RectF DocumentLayoutExporter::ApplyTableCellClipping(TableCellViewInfo& cell) {
  const RectF old_clip = GetClipBounds();
  const Rect bounds = GetDrawingBounds(cell.GetBounds());
  // Width and height are taken in double because the edges may lie near the integer limits: from
  // -2000000000 to 2000000000 is 4000000000, more than 32 bits hold.
  ApplyClipBounds(IntersectClipBounds(
      old_clip, RectF{static_cast<float>(bounds.left), static_cast<float>(bounds.top),
                      static_cast<float>(static_cast<double>(bounds.right) - bounds.left),
                      static_cast<float>(static_cast<double>(bounds.bottom) - bounds.top)}));
  SetCurrentCell(&cell);
  current_cell_back_color_ = cell.Cell().GetActualBackgroundColor();
  return old_clip;
}

void DocumentLayoutExporter::RestoreTableCellClipping(const RectF& old_clip) {
  RestoreClipBounds(old_clip);
  // The cell and its colour are cleared, not returned to earlier values, so pairs of
  // ApplyTableCellClipping and this call are not made to nest.
  SetCurrentCell(nullptr);
  current_cell_back_color_ = 0;
}

void DocumentLayoutExporter::ExportColumnTables(Column& column) {
  if (TableViewInfoCollection* tables = InnerTables(column)) tables->ExportTo(*this);
}

void DocumentLayoutExporter::ExportColumnTablesBackground(Column& column) {
  if (TableViewInfoCollection* tables = InnerTables(column)) tables->ExportBackground(*this);
}

void DocumentLayoutExporter::ApplyCurrentRowTableCellClipping(Row& row) {
  // Consecutive rows of one cell set the cell's clip once.
  if (TableCellViewInfo* cell = row.IsTableCellRow() ? row.GetCellViewInfo() : nullptr) {
    // Relies on the clip still being the one set for current_cell_. Code that changes the clip for
    // good in between must also change the current cell, or the remaining rows of the cell are
    // drawn under the wrong clip.
    if (cell == current_cell_) return;
    const Rect bounds = GetDrawingBounds(cell->GetBounds());
    // Drops the previous cell's clip first, so that an override of ApplyCellClipBounds that
    // intersects starts from the column and not from the neighbouring cell.
    RestoreClipBounds(column_clip_bounds_);
    ApplyCellClipBounds(RectF{static_cast<float>(bounds.left), static_cast<float>(bounds.top),
                              static_cast<float>(static_cast<double>(bounds.right) - bounds.left),
                              static_cast<float>(static_cast<double>(bounds.bottom) - bounds.top)});
    SetCurrentCell(cell);
    current_cell_back_color_ = cell->Cell().GetActualBackgroundColor();
    return;
  }
  // The first row after a table takes back the column clip and forgets the cell's colour, which
  // would otherwise decide the back colour of ordinary text. When no cell was current the clip is
  // left alone.
  if (current_cell_) {
    SetClipBounds(column_clip_bounds_);
    SetCurrentCell(nullptr);
    current_cell_back_color_ = 0;
  }
}

void DocumentLayoutExporter::ExportRowContent() {
  ExportRowBoxes();
  ExportRowUnderlineBoxes();
  ExportRowStrikeoutBoxes();
  ExportRowErrorBoxes();
  AfterExportRow();
}

void DocumentLayoutExporter::ExportRowBoxes() {
  Row* row = CurrentRow();
  if (!row) return;
  if (NumberingListBox* numbering = row->GetNumberingListBox()) numbering->ExportTo(*this);
  // The index comes from a virtual method and is capped at the last box. For a row without boxes
  // the cap is -1 and the loop does not run.
  const int32_t last = std::min(GetLastExportBoxInRowIndex(*row), row->Boxes().Count() - 1);
  for (int32_t i = 0; i <= last; ++i) row->Boxes().GetItem(i)->ExportTo(*this);
}

void DocumentLayoutExporter::ExportRowUnderlineBoxes() {
  Row* row = CurrentRow();
  if (!row || !row->InnerUnderlines()) return;
  UnderlineBoxCollection& boxes = *row->InnerUnderlines();
  for (int32_t i = 0; i < boxes.Count(); ++i) ExportUnderlineBox(*row, *boxes.GetItem(i));
}

void DocumentLayoutExporter::ExportRowStrikeoutBoxes() {
  Row* row = CurrentRow();
  if (!row || !row->InnerStrikeouts()) return;
  UnderlineBoxCollection& boxes = *row->InnerStrikeouts();
  for (int32_t i = 0; i < boxes.Count(); ++i) ExportStrikeoutBox(*row, *boxes.GetItem(i));
}

// The spell checker's marks lie over the text; only the screen draws them.
void DocumentLayoutExporter::ExportRowErrorBoxes() {
  Row* row = CurrentRow();
  if (!row || !row->InnerErrors()) return;
  ErrorBoxCollection& boxes = *row->InnerErrors();
  for (int32_t i = 0; i < boxes.Count(); ++i) ExportErrorBox(*boxes.GetItem(i));
}

void DocumentLayoutExporter::ExportFloatingObjectBox(FloatingObjectBox& box) {
  // A false answer means that the text, if there is some, has not been drawn. Upright text is thus
  // drawn outside ExportRotatedContent, and a rotation that an override applies only during that
  // call does not turn it.
  if (!ExportRotatedContent(box)) ExportUprightTextBox(box);
}

bool DocumentLayoutExporter::ExportRotatedContent(FloatingObjectBox& box) {
  CustomPieceTable* const old = piece_table_;
  Finally put_back([&] { piece_table_ = old; });
  CustomPieceTable* story = box.PieceTable();
  auto* run = story ? RunAs<FloatingObjectAnchorRun>(box.GetRun(*story)) : nullptr;
  // Without an anchor run there is nothing to draw, and answering true keeps
  // ExportFloatingObjectBox from trying the upright step.
  if (!run) return true;
  // The shape and the picture are exported with the box's own story current. The text box below is
  // exported with the caller's story again, and the guard covers the returns in between.
  piece_table_ = story;
  ExportFloatingObjectShape(box);
  FloatingObjectContent& content = run->Content();
  if (auto* picture = run->PictureContent()) {
    ExportFloatingObjectPicture(box, picture->Image().Image());
    return true;
  }
  piece_table_ = old;
  DocumentLayout* layout = box.GetDocumentLayout();
  if (!layout || content.ContentKind() != FloatingObjectContent::Kind::TextBox) return false;
  const auto& text_box = static_cast<TextBoxFloatingObjectContent&>(content);
  if (text_box.TextBoxProperties().Upright()) return false;
  ExportFloatingObjectTextBox(box, content, *layout);
  return true;
}

// Repeats the checks of ExportRotatedContent because that method also answers false for a box
// without a layout or with content other than a text box; only upright text may be drawn here, or
// it would appear twice.
void DocumentLayoutExporter::ExportUprightTextBox(FloatingObjectBox& box) {
  DocumentLayout* layout = box.GetDocumentLayout();
  CustomPieceTable* story = box.PieceTable();
  auto* run = story ? RunAs<FloatingObjectAnchorRun>(box.GetRun(*story)) : nullptr;
  if (!layout || !run) return;
  FloatingObjectContent& content = run->Content();
  if (content.ContentKind() != FloatingObjectContent::Kind::TextBox) return;
  if (!static_cast<TextBoxFloatingObjectContent&>(content).TextBoxProperties().Upright()) return;
  ExportFloatingObjectTextBox(box, content, *layout);
}

void DocumentLayoutExporter::ExportParagraphFrameBox(ParagraphFrameBox& box) {
  if (!ExportRotatedContent(box)) ExportParagraphFrameTextBoxContent(box);
}

// Unlike the version for floating objects, the text is exported while the frame's own story is
// still current. The answer is false when the frame has no layout, in which case only its shape
// was exported.
bool DocumentLayoutExporter::ExportRotatedContent(ParagraphFrameBox& frame) {
  CustomPieceTable* const old = piece_table_;
  Finally put_back([&] { piece_table_ = old; });
  piece_table_ = frame.PieceTable();
  ExportParagraphFrameShape(frame);
  return ExportParagraphFrameTextBoxContent(frame);
}

bool DocumentLayoutExporter::ExportParagraphFrameTextBoxContent(ParagraphFrameBox& frame) {
  DocumentLayout* layout = frame.GetDocumentLayout();
  if (!layout) return false;
  ExportParagraphFrameTextBox(frame, *layout);
  return true;
}

void DocumentLayoutExporter::ExportParagraphFramePage(Page& page, const RectF& page_clip_bounds,
                                                      bool export_content) {
  {
    // The inner block ends before the main areas are exported, so page_clip_bounds holds for the
    // background objects only and the content gets the previous clip.
    const RectF old = GetClipBounds();
    SetClipBounds(page_clip_bounds);
    Finally restore([&] { SetClipBounds(old); });
    ExportFloatingObjects(page.InnerBackgroundFloatingObjects(), piece_table_);
  }
  if (!export_content) return;
  ExportPageMainAreas(page);
  const std::unique_ptr<FloatingObjectBoxList> objects =
      page.GetSortedNonBackgroundFloatingObjects();
  ExportFloatingObjects(objects.get(), MainPieceTable());
  const std::unique_ptr<ParagraphFrameBoxList> frames = page.GetSortedParagraphFrames();
  ExportParagraphFrames(frames.get(), MainPieceTable());
}

// --- paragraph frame shapes ---

namespace {

// Answers null when any level is empty: no layout, no pages, no areas on the last page or no
// columns in the last area.
Column* LastContentColumn(DocumentLayout* layout) {
  if (!layout || layout->Pages().IsEmpty()) return nullptr;
  PageAreaCollection& areas = layout->Pages().Last()->Areas();
  if (areas.IsEmpty() || areas.Last()->Columns().IsEmpty()) return nullptr;
  return areas.Last()->Columns().Last();
}

bool IsRowInCell(const Row& row) {
  const auto* paragraph = AsSimpleParagraph(row.Paragraph());
  // A row without a simple paragraph counts as being in a cell. CalculateParagraphFrameShape
  // depends on this: it uses the paragraph of every row that passes the test without checking for
  // null.
  return !paragraph || paragraph->IsInCell();
}

// How much of the frame the row stands for: the first row reaches up to the frame's top, the
// last down to its bottom.
int64_t ActualBoxHeight(const Rect& frame, const RowCollection& rows, int32_t index) {
  // In a frame from 100 to 200 with rows at 110-130, 130-150 and 150-180 the heights are 130 - 100
  // = 30, 20 and 200 - 150 = 50, which add up to the frame's 100. A result can be zero or negative
  // when a row lies outside the frame, so callers test it.
  const Rect& row = rows.GetItem(index)->Bounds();
  const bool first = index == 0;
  const bool last = index + 1 == rows.Count();
  if (first && last) return frame.Height();
  if (first) return int64_t{row.bottom} - frame.top;
  if (last) return int64_t{frame.bottom} - row.top;
  return row.Height();
}

int32_t Clamped(int64_t value) {
  // Half the integer range is the limit so that the difference of two clamped edges still fits:
  // 1073741823 - (-1073741824) is 2147483647, the largest 32-bit value.
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN / 2, INT32_MAX / 2));
}

bool IsVisibleBorder(const BorderInfo& border) {
  const BorderLineStyle style = border.style;
  return style != BorderLineStyle::None && style != BorderLineStyle::Nil &&
         style != BorderLineStyle::Disabled;
}

}  // namespace

ParagraphFrameShape CalculateParagraphFrameShape(const ParagraphFrameBox& frame) {
  ParagraphFrameShape shape;
  const SimplePieceTable* piece_table = frame.PieceTable();
  // A frame without a valid paragraph gives an empty shape with null formatting, which
  // ExportParagraphFrameBorders takes as nothing to draw.
  if (!piece_table || frame.ParagraphIndex() < 0 ||
      frame.ParagraphIndex() >= piece_table->Paragraphs().Count())
    return shape;
  const ParagraphFormattingInfo& formatting = frame.GetParagraph()->MergedParagraphFormatting();
  // The shape keeps a pointer and no copy, so it must be used while the paragraph's formatting is
  // still in place.
  shape.formatting = &formatting;
  Column* column = LastContentColumn(frame.GetDocumentLayout());
  if (!column || !frame.HasFrameProperties()) {
    // The fill covers the frame's full bounds, while the borders and the background reported for
    // text colours keep to the content bounds. The border block is added with or without a colour.
    if (!IsNoColor(formatting.back_color)) {
      shape.fills.push_back({frame.Bounds(), formatting.back_color});
      shape.content_back_color = formatting.back_color;
      shape.content_bounds = frame.ContentBounds();
    }
    shape.border_blocks.push_back(frame.ContentBounds());
    return shape;
  }
  const Rect k = frame.ActualSizeBounds();
  RowCollection& rows = column->Rows();
  for (int32_t i = 0; i < rows.Count(); ++i) {
    const Row& row = *rows.GetItem(i);
    if (IsRowInCell(row)) continue;
    const uint32_t color =
        AsSimpleParagraph(row.Paragraph())->MergedParagraphFormatting().back_color;
    if (IsNoColor(color)) continue;
    // The first band starts at the frame's top, not at its row's, to match ActualBoxHeight. For a
    // frame from 100 and a first row at 110-130 the band is 100 to 130; starting at 110 it would
    // run 10 units too far.
    const int64_t top = i == 0 ? k.top : row.Bounds().top;
    const int64_t bottom = top + ActualBoxHeight(k, rows, i);
    if (bottom > top)
      shape.fills.push_back({Rect{k.left, Clamped(top), k.right, Clamped(bottom)}, color});
  }
  const ColumnTables* tables = column->InnerTables();
  if (!tables || tables->Count() == 0) {
    shape.border_blocks.push_back(k);
    return shape;
  }
  // Each run of rows outside the table is a block of its own.
  for (int32_t i = 0; i < rows.Count();) {
    if (IsRowInCell(*rows.GetItem(i))) {
      ++i;
      continue;
    }
    const int64_t top = i == 0 ? k.top : rows.GetItem(i)->Bounds().top;
    int64_t height = 0;
    // This loop moves the outer loop's index on, and the row tested above guarantees at least one
    // step. In a frame from 0 to 100 with five rows of 20, of which the third and fourth are in
    // cells, the blocks are 0 to 40 and 80 to 100.
    for (; i < rows.Count() && !IsRowInCell(*rows.GetItem(i)); ++i)
      height += ActualBoxHeight(k, rows, i);
    if (height > 0)
      shape.border_blocks.push_back({k.left, Clamped(top), k.right, Clamped(top + height)});
  }
  return shape;
}

void ExportParagraphBordersWithCorners(IDocumentLayoutExporter& exporter,
                                       const ParagraphFormattingInfo& formatting,
                                       const DocumentModelUnitToLayoutUnitConverter& converter,
                                       const Rect& bounds) {
  const auto visible = [](const BorderInfo& border) {
    return IsVisibleBorder(border) ? &border : nullptr;
  };
  // From here on a null pointer stands for a side that is not drawn, and the corners receive it in
  // the same form.
  const BorderInfo* left = visible(formatting.left_border);
  const BorderInfo* right = visible(formatting.right_border);
  const BorderInfo* top = visible(formatting.top_border);
  const BorderInfo* bottom = visible(formatting.bottom_border);
  if (!left && !right && !top && !bottom) return;
  // The corners lie inside the bounds, as the sides do: each at its point of the bounds, of the
  // width of the vertical side and the height of the horizontal one meeting there.
  const auto corner = [&](CornerViewInfoType type, const CornerBorders& borders) {
    return CornerViewInfoBase::CreateCorner(type, converter, borders, 0);
  };
  // The corners are made before the sides because each side takes plain pointers to the two it
  // ends at, and they must outlive it. The names give the direction in which a border leaves the
  // corner: at the top left the top border runs to the right and the left border downwards.
  const std::unique_ptr<CornerViewInfoBase> top_left =
      corner(CornerViewInfoType::InnerTopLeft, {.right = top, .bottom = left});
  const std::unique_ptr<CornerViewInfoBase> top_right =
      corner(CornerViewInfoType::InnerTopRight, {.left = top, .bottom = right});
  const std::unique_ptr<CornerViewInfoBase> bottom_left =
      corner(CornerViewInfoType::InnerBottomLeft, {.top = left, .right = bottom});
  const std::unique_ptr<CornerViewInfoBase> bottom_right =
      corner(CornerViewInfoType::InnerBottomRight, {.left = bottom, .top = right});
  if (right) {
    ParagraphBorderViewInfo side(*right, kRightBorderType, converter, top_right.get(),
                                 bottom_right.get());
    // A side is passed as a rectangle without thickness: both x values are the right edge, and
    // only the vertical extent counts.
    exporter.ExportTableBorder(side, {bounds.right, bounds.top, bounds.right, bounds.bottom});
  }
  if (left) {
    ParagraphBorderViewInfo side(*left, kLeftBorderType, converter, top_left.get(),
                                 bottom_left.get());
    exporter.ExportTableBorder(side, {bounds.left, bounds.top, bounds.left, bounds.bottom});
  }
  if (top) {
    ParagraphHorizontalBorderViewInfo side(*top, converter, top_left.get(), top_right.get());
    exporter.ExportTableBorder(side, {bounds.left, bounds.top, bounds.right, bounds.top});
  }
  if (bottom) {
    ParagraphHorizontalBorderViewInfo side(*bottom, converter, bottom_left.get(),
                                           bottom_right.get());
    exporter.ExportTableBorder(side, {bounds.left, bounds.bottom, bounds.right, bounds.bottom});
  }
  // All four corners are exported even when just one side is visible, so CreateCorner has to
  // answer an object for missing borders too.
  top_left->Export(exporter, bounds.left, bounds.top);
  top_right->Export(exporter, bounds.right, bounds.top);
  bottom_left->Export(exporter, bounds.left, bounds.bottom);
  bottom_right->Export(exporter, bounds.right, bounds.bottom);
}

void DocumentLayoutExporter::ExportParagraphFrameBorders(const ParagraphFrameShape& shape) {
  if (!shape.formatting) return;
  const DocumentModelUnitToLayoutUnitConverter& converter =
      document_model_.ToDocumentLayoutUnitConverter();
  for (const Rect& block : shape.border_blocks)
    ExportParagraphBordersWithCorners(*this, *shape.formatting, converter, block);
}

// --- bounded ---

BoundedDocumentLayoutExporter::BoundedDocumentLayoutExporter(CustomDocumentModel& document_model,
                                                             const Rect& bounds,
                                                             const TextColors& text_colors)
    : DocumentLayoutExporter(document_model),
      bounds_(bounds),
      text_colors_(text_colors),
      border_lines_(std::make_unique<BorderLineRepository>()) {}

BoundedDocumentLayoutExporter::~BoundedDocumentLayoutExporter() {
  // Destroys the line painters before border_lines_, which is declared after them and would
  // otherwise go first.
  vertical_line_painter_.reset();
  horizontal_line_painter_.reset();
}

Box* BoundedDocumentLayoutExporter::GetRowBox(SimpleRow& row, int32_t index) {
  // With a numbering box, index 0 is that box and index 3 is item 2 of the row's boxes; without
  // one, index 3 is item 3. An index outside the row gives null.
  if (Box* numbering = row.GetNumberingListBoxCore()) {
    if (index == 0) return numbering;
    --index;
  }
  if (index < 0 || index >= row.Boxes().Count()) return nullptr;
  return row.Boxes().GetItem(index);
}

// Has to run before the first underline, strikeout or pattern line: the drawing methods and the
// painter accessors use the pointers without a check.
void BoundedDocumentLayoutExporter::CreateLinePainters(IPatternLinePaintingSupport& support) {
  horizontal_line_painter_ = CreateHorizontalLinePainter(support);
  vertical_line_painter_ = CreateVerticalLinePainter(support);
}

Rect BoundedDocumentLayoutExporter::GetDrawingBounds(const Rect& bounds) const {
  // 64-bit sums: boxes from documents may sit at the integer limits.
  const auto clamp = [](int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  // Both horizontal edges move by the left offset and both vertical ones by the top, so the size
  // is kept unless an edge is clamped. With an offset of 50, 40 the rectangle {10,10,30,20}
  // becomes {60,50,80,60}.
  return {clamp(static_cast<int64_t>(bounds.left) + bounds_.left),
          clamp(static_cast<int64_t>(bounds.top) + bounds_.top),
          clamp(static_cast<int64_t>(bounds.right) + bounds_.left),
          clamp(static_cast<int64_t>(bounds.bottom) + bounds_.top)};
}

bool BoundedDocumentLayoutExporter::IsValidBounds(const Rect& box_bounds) {
  if (box_bounds.right <= box_bounds.left || box_bounds.bottom <= box_bounds.top) return false;
  // Under a transform the rectangle's numbers no longer tell where it lands on the output, so it
  // is not ruled out. Otherwise it is compared with the page's bounds and must already include the
  // offset.
  if (GetPainter().HasTransform()) return true;
  return RectanglesMeet(bounds_, box_bounds);
}

void BoundedDocumentLayoutExporter::ExportColumnRows(Column& column) {
  RowCollection& rows = column.Rows();
  // Highlights of all rows come before the text of any row; drawn row by row, the highlight of one
  // line could cover parts of the letters of the line above it.
  for (int32_t i = 0; i < rows.Count(); ++i) ExportRowHighlightAreas(*rows.GetItem(i));
  DocumentLayoutExporter::ExportColumnRows(column);
}

void BoundedDocumentLayoutExporter::ExportRowHighlightAreas(Row& row) {
  // Rows without highlights return before the current row and the clip are touched.
  if (!HasHighlightAreas(row) || !ShouldExportRow(row)) return;
  SetCurrentRow(&row);
  Finally clear([this] { SetCurrentRow(nullptr); });
  ApplyCurrentRowTableCellClipping(row);
  ExportCurrentRowHighlightAreas();
}

bool BoundedDocumentLayoutExporter::HasHighlightAreas(Row& row) const {
  const auto non_empty = [](const HighlightAreaCollection* areas) {
    return areas && areas->Count() > 0;
  };
  return non_empty(row.InnerHighlightAreas()) || non_empty(row.InnerCommentHighlightAreas());
}

void BoundedDocumentLayoutExporter::ExportCurrentRowHighlightAreas() {
  Row* row = CurrentRow();
  if (!row) return;
  if (const HighlightAreaCollection* areas = row->InnerHighlightAreas()) {
    for (int32_t i = 0; i < areas->Count(); ++i) ExportHighlightArea((*areas)[i]);
  }
  // Comment highlights come second and so lie over ordinary ones where both cover the same place.
  if (const HighlightAreaCollection* areas = row->InnerCommentHighlightAreas()) {
    for (int32_t i = 0; i < areas->Count(); ++i) ExportHighlightArea((*areas)[i]);
  }
}

int32_t BoundedDocumentLayoutExporter::GetShapeOutlinePenWidth(FloatingObjectBox& box) {
  CustomPieceTable* story = box.PieceTable();
  auto* run = story ? RunAs<FloatingObjectAnchorRun>(box.GetRun(*story)) : nullptr;
  if (!run) return -1;
  const Shape& shape = run->Shape();
  if (box.Bounds() == box.ContentBounds()) {
    const bool coloured = shape.UseOutlineColor() && !IsNoColor(shape.OutlineColor());
    // The condition spans all three tests. With equal bounds, a coloured outline of set width 0
    // gives 0, and one of width 5 gives -1.
    return coloured && shape.UseOutlineWidth() && shape.OutlineWidth() == 0 ? 0 : -1;
  }
  const int32_t width =
      DocumentModel().ToDocumentLayoutUnitConverter().ToLayoutUnits(shape.OutlineWidth());
  // When the box has room for an outline, a width that converts to 0 layout units is raised to 1.
  return std::max(1, width);
}

bool BoundedDocumentLayoutExporter::IsTabLeaderCentered(TabLeaderType leader) {
  return leader == TabLeaderType::MiddleDots || leader == TabLeaderType::Hyphens ||
         leader == TabLeaderType::EqualSign;
}

UnderlineType BoundedDocumentLayoutExporter::GetTabLeaderUnderlineType(TabLeaderType leader) {
  switch (leader) {
    case TabLeaderType::Hyphens:
      return UnderlineType::Dashed;
    case TabLeaderType::Underline:
    case TabLeaderType::ThickLine:
      return UnderlineType::Single;
    case TabLeaderType::EqualSign:
      return UnderlineType::Double;
    default:
      // MiddleDots ends up here too and is told apart from other dotted leaders only by
      // IsTabLeaderCentered.
      return UnderlineType::Dotted;
  }
}

const Underline* BoundedDocumentLayoutExporter::GetTableBorderLine(BorderLineStyle style) const {
  if (style == BorderLineStyle::Single) return nullptr;
  // The cast gives null when the repository's line for the style is not an Underline, so callers
  // have to expect null for styles other than Single as well.
  return dynamic_cast<const Underline*>(border_lines_->GetCharacterLineByType(style));
}

void BoundedDocumentLayoutExporter::DrawUnderline(const Underline& line, const LineRectF& bounds,
                                                  AlphaColor color) {
  horizontal_line_painter_->DrawUnderline(line, bounds, color);
}

void BoundedDocumentLayoutExporter::DrawStrikeout(const Strikeout& line, const LineRectF& bounds,
                                                  AlphaColor color) {
  horizontal_line_painter_->DrawStrikeout(line, bounds, color);
}

void BoundedDocumentLayoutExporter::DrawPatternLine(const RectF& bounds, uint32_t color,
                                                    const std::vector<float>& pattern) {
  horizontal_line_painter_->DrawPatternLine(bounds, color, pattern);
}

}  // namespace qw
