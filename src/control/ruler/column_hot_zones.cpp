/*
 * Provides the handles on the horizontal ruler that drag section column edges and table borders. A
 * column handle measures the pointer against the edges now shown, previews the change on the
 * section of the view info the drag began with, and has the ruler redrawn from a copy of it; the
 * release runs the same command as a final change. A table handle only moves itself while dragged,
 * within limits taken from a virtual column found on first need, and changes the document on
 * release. TableHotZone reuses the left border's dragging and replaces the element searched for
 * and the commit.
 */
#include "control/ruler/column_hot_zones.h"

#include "base/rounding.h"
#include "commands/navigation/selection_command.h"
#include "commands/navigation/table_element_accessors.h"
#include "control/ruler/horizontal_ruler_view_info.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/custom_document_model.h"
#include "model/core/unit_converters.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/tables/table.h"
#include "view/core/page_view_info_generator.h"

namespace qw {

namespace {

// Lives as long as the program, so Column can return a reference to it for an index that has no
// column.
constexpr RectF kNoColumn{};

// The cells a border drag resizes are found as the mouse's table resizing finds them.
class BorderCellsFinder final : public EnhancedSelectionManager {
 public:
  using EnhancedSelectionManager::CalculateTableCellsToResizeHorizontallyCore;
  using EnhancedSelectionManager::EnhancedSelectionManager;
};

// A client area from 10 with height 30 and a zone of height 8 give 10 + 15 - 4 = 21. Without a
// view info the top is 0.
int32_t VerticallyCentredTop(const RulerViewInfoBase* view_info, int32_t height) {
  if (!view_info) return 0;
  const Rect& client = view_info->ClientBounds();
  return client.top + client.Height() / 2 - height / 2;
}

}  // namespace

// ---- Column resizers

ColumnResizerHotZone::ColumnResizerHotZone(RulerControlBase& control, int32_t column_index)
    : HorizontalRulerHotZone(control), column_index_(column_index) {}

// Captured on first use and then kept, so it stays the view info the drag began with even after
// OnMove has given the ruler another. The first call needs the ruler to have a view info, since
// the pointer is dereferenced.
RulerViewInfoBase& ColumnResizerHotZone::Origin() const {
  if (!origin_) origin_ = ViewInfo();
  return *origin_;
}

// Taken from the starting view info, so preview changes build up there and not in the copies made
// for display.
SectionProperties& ColumnResizerHotZone::GetSectionProperties() const {
  return Origin().GetSectionProperties();
}

// Reads the ruler's current view info, so during a drag these are the edges as last previewed. An
// index out of range, such as the one after the last column, yields an empty rectangle instead of
// failing.
const RectF& ColumnResizerHotZone::Column(int32_t index) const {
  const RulerViewInfoBase* view_info = ViewInfo();
  if (!view_info || index < 0 ||
      static_cast<size_t>(index) >= view_info->ActiveAreaCollection().size()) {
    return kNoColumn;
  }
  return view_info->ActiveAreaCollection()[static_cast<size_t>(index)];
}

// The last argument is true for this preview run, while Commit passes false.
void ColumnResizerHotZone::ApplyToSectionProperties(Point mouse_position) {
  RulerControl().RunSectionCommand(CommandKind(), GetSectionProperties(), CommandColumnIndex(),
                                   CalculateCommandValue(mouse_position), true);
}

// Each value is a step from the edge last shown, not from the start of the drag. With no zoom, an
// edge at 200 and a pointer at 210 give a step of 10; once the ruler shows 210, a pointer at 215
// adds only 5. The view info therefore has to be rebuilt after every preview.
void ColumnResizerHotZone::OnMove(Point mouse_position) {
  RulerViewInfoBase& origin = Origin();
  ApplyToSectionProperties(mouse_position);
  // Supplies the paragraph, the active area and the table data, which the drag does not change, to
  // the view info that replaces it below.
  auto& current = static_cast<HorizontalRulerViewInfo&>(*ViewInfo());
  RulerControlBase& control = RulerControl();
  // Pinned before SetViewInfo replaces the current one, because later moves and the commit still
  // reach the section through the starting view info.
  control.PinViewInfo(&origin);
  // The whole ruler shows the section as the drop would leave it.
  control.SetViewInfo(std::make_unique<HorizontalRulerViewInfo>(
      control, std::make_unique<SectionProperties>(origin.GetSectionProperties()),
      current.GetParagraph(), current.CurrentActiveAreaIndex(), origin.IsMainPieceTable(),
      current.GetTableCellViewInfo(), current.TableAlignedPositions()));
}

void ColumnResizerHotZone::Commit(Point mouse_position) {
  RulerControl().RunSectionCommand(CommandKind(), GetSectionProperties(), column_index_,
                                   CalculateCommandValue(mouse_position), false);
  // Unpinned only after the command, which takes its section from the pinned view info.
  RulerControl().PinViewInfo(nullptr);
  if (RulerControl().UpdateCaretPosition(DocumentLayoutDetailsLevel::Column)) {
    RulerControl().Reset();
  }
}

// Converts a ruler position to a page position: the distance from the first column's left edge,
// without zoom, is added to the left of the page's client area. An edge at 350, a first column at
// 50, a zoom of 1.5 and a client left of 100 give 300. Without a page the value is 0.
int32_t ColumnResizerHotZone::GetVisualFeedbackValue(Point /*mouse_position*/,
                                                     const PageViewInfo* page_view_info) const {
  if (!page_view_info) return 0;
  return PageClientBounds(*page_view_info).left +
         TruncToInt32((FeedbackX() - Column(0).x) / RulerControl().ZoomFactor());
}

MiddleColumnResizerHotZone::MiddleColumnResizerHotZone(RulerControlBase& control,
                                                       const Rect& bounds, int32_t column_index)
    : ColumnResizerHotZone(control, column_index) {
  PlaceAt(bounds);
}

// Centred on the anchor's left edge, so the handle straddles the position it marks.
Rect MiddleColumnResizerHotZone::CalculateBounds(const Rect& anchor) const {
  const Size size = OwnSize();
  return RectFromSize(anchor.left - size.cx / 2, VerticallyCentredTop(ViewInfo(), size.cy), size.cx,
                      size.cy);
}

// The middle of the gap between this column and the next. A column at 50 with width 100 and a next
// one at 190 leave a gap from 150 to 190, so the result is 170.
float MiddleColumnResizerHotZone::FeedbackX() const {
  const RectF& column = Column(ColumnIndex());
  const RectF& next = Column(ColumnIndex() + 1);
  const float right = column.x + column.width;
  return right + (next.x - right) / 2;
}

// Positive when the pointer is right of the gap's middle. From 170 to 200 at a zoom of 1.5 the
// value is 20; fractions are cut toward zero.
int32_t MiddleColumnResizerHotZone::CalculateCommandValue(Point mouse_position) const {
  return TruncToInt32((static_cast<float>(mouse_position.x) - FeedbackX()) /
                      RulerControl().ZoomFactor());
}

Ref<RulerHotZone> MiddleColumnResizerHotZone::CreateEmptyClone() const {
  return MakeRef<MiddleColumnResizerHotZone>(RulerControl(), Bounds(), ColumnIndex());
}

LeftColumnResizerHotZone::LeftColumnResizerHotZone(RulerControlBase& control, const Rect& bounds,
                                                   int32_t column_index)
    : ColumnResizerHotZone(control, column_index) {
  PlaceAt(bounds);
}

// The handle ends at the anchor's left edge, while the right resizer begins there. For an anchor
// at 100 and a width of 10 this one covers 90 to 100 and the other 100 to 110.
Rect LeftColumnResizerHotZone::CalculateBounds(const Rect& anchor) const {
  const Size size = OwnSize();
  return RectFromSize(anchor.left - size.cx, VerticallyCentredTop(ViewInfo(), size.cy), size.cx,
                      size.cy);
}

// Asked of the section on each call. Columns of equal width have a command of their own, since one
// of them cannot change without the others.
RulerSectionCommand LeftColumnResizerHotZone::CommandKind() const {
  return GetSectionProperties().EqualWidthColumns()
             ? RulerSectionCommand::ChangeWidthEqualWidthColumnsByLeft
             : RulerSectionCommand::ChangeColumnSizeByLeft;
}

float LeftColumnResizerHotZone::FeedbackX() const { return Column(ColumnIndex()).x; }

// Positive when the pointer is left of the edge, which is the direction that widens the column
// from its left side. The zoom is removed before the conversion to model units.
int32_t LeftColumnResizerHotZone::CalculateCommandValue(Point mouse_position) const {
  const int32_t distance =
      TruncToInt32((Column(ColumnIndex()).x - static_cast<float>(mouse_position.x)) /
                   RulerControl().ZoomFactor());
  return RulerControl().GetCustomDocumentModel().ToDocumentLayoutUnitConverter().ToModelUnits(
      distance);
}

// For the first column the general formula would subtract the column's left edge from itself and
// always give the page's client left. The section's left margin is used instead, which follows the
// preview; this branch needs no page.
int32_t LeftColumnResizerHotZone::GetVisualFeedbackValue(Point mouse_position,
                                                         const PageViewInfo* page_view_info) const {
  if (ColumnIndex() == 0) {
    return RulerControl().GetCustomDocumentModel().ToDocumentLayoutUnitConverter().ToLayoutUnits(
        GetSectionProperties().LeftMargin());
  }
  return ColumnResizerHotZone::GetVisualFeedbackValue(mouse_position, page_view_info);
}

// Only the first column's left edge marks the page margin, so only that handle opens the page
// setup dialog.
void LeftColumnResizerHotZone::OnMouseDoubleClick() {
  if (ColumnIndex() == 0) RulerControl().ShowDialog(RulerDialog::PageSetup);
}

Ref<RulerHotZone> LeftColumnResizerHotZone::CreateEmptyClone() const {
  return MakeRef<LeftColumnResizerHotZone>(RulerControl(), Bounds(), ColumnIndex());
}

RightColumnResizerHotZone::RightColumnResizerHotZone(RulerControlBase& control, const Rect& bounds,
                                                     int32_t column_index)
    : ColumnResizerHotZone(control, column_index) {
  PlaceAt(bounds);
}

Rect RightColumnResizerHotZone::CalculateBounds(const Rect& anchor) const {
  const Size size = OwnSize();
  return RectFromSize(anchor.left, VerticallyCentredTop(ViewInfo(), size.cy), size.cx, size.cy);
}

RulerSectionCommand RightColumnResizerHotZone::CommandKind() const {
  return GetSectionProperties().EqualWidthColumns()
             ? RulerSectionCommand::ChangeWidthEqualWidthColumnsByRight
             : RulerSectionCommand::ChangeColumnWidth;
}

float RightColumnResizerHotZone::FeedbackX() const {
  const RectF& column = Column(ColumnIndex());
  return column.x + column.width;
}

// Positive when the pointer is left of the right edge, so narrowing gives positive values and
// widening negative ones: an edge at 300 and a pointer at 330 give -20 at a zoom of 1.5.
int32_t RightColumnResizerHotZone::CalculateCommandValue(Point mouse_position) const {
  return TruncToInt32((FeedbackX() - static_cast<float>(mouse_position.x)) /
                      RulerControl().ZoomFactor());
}

// With three columns, a preview outside the main text, or one without a view info, addresses index
// 2 whatever column this handle belongs to.
void RightColumnResizerHotZone::ApplyToSectionProperties(Point mouse_position) {
  // Outside the main text the preview works on the section's last column.
  const int32_t index = ViewInfo() && ViewInfo()->IsMainPieceTable()
                            ? ColumnIndex()
                            : GetSectionProperties().ColumnCount() - 1;
  RulerControl().RunSectionCommand(CommandKind(), GetSectionProperties(), index,
                                   CalculateCommandValue(mouse_position), true);
}

Ref<RulerHotZone> RightColumnResizerHotZone::CreateEmptyClone() const {
  return MakeRef<RightColumnResizerHotZone>(RulerControl(), Bounds(), ColumnIndex());
}

// ---- Table borders

TableLeftBorderHotZone::TableLeftBorderHotZone(RulerControlBase& control, const Rect& bounds,
                                               int32_t border_index, TableViewInfo* table_view_info,
                                               TableCell* table_cell)
    : TableLeftBorderHotZone(control, border_index, table_view_info, table_cell, Deferred{}) {
  Initialize(bounds);
}

// Stores the members but leaves Initialize to the derived constructor. Virtual calls made while
// this constructor runs would reach only this class's versions, not the overrides of TableHotZone.
TableLeftBorderHotZone::TableLeftBorderHotZone(RulerControlBase& control, int32_t border_index,
                                               TableViewInfo* table_view_info,
                                               TableCell* table_cell, Deferred)
    : HorizontalRulerHotZone(control),
      table_view_info_(table_view_info),
      table_cell_(table_cell),
      border_index_(border_index) {}

TableLeftBorderHotZone::~TableLeftBorderHotZone() = default;

void TableLeftBorderHotZone::Initialize(const Rect& bounds) {
  SetBounds(CalculateBounds(bounds));
  column_found_ = false;
  // The anchor's left is the border itself, while the zone's own bounds start half a width before
  // it. A commit without any accepted move therefore works from the original border.
  new_value_ = bounds.left;
}

void TableLeftBorderHotZone::EnsureColumn() const {
  if (column_found_) return;
  // Set before the search, so a search that finds no column is not repeated on every move.
  column_found_ = true;
  column_ = CreateVirtualColumn();
  CalculateBorders();
}

// Centred on the border horizontally but kept at the anchor's top, unlike the column resizers,
// which are centred on the ruler's height.
Rect TableLeftBorderHotZone::CalculateBounds(const Rect& anchor) const {
  const Size size = OwnSize();
  return RectFromSize(anchor.left - size.cx / 2, anchor.top, size.cx, size.cy);
}

// The left border is searched for from the element before the row's cells; TableHotZone searches
// from its cell instead.
std::unique_ptr<TableElementAccessorBase> TableLeftBorderHotZone::CreateElementAccessor() const {
  return std::make_unique<TableRowBeforeAccessor>(*table_cell_->Row());
}

// Returns null when the cell, the table's view info or the active piece table is missing. The
// limits are then not computed, and CanEdit refuses the zone.
std::unique_ptr<VirtualTableColumn> TableLeftBorderHotZone::CreateVirtualColumn() const {
  if (!table_cell_ || !table_view_info_) return nullptr;
  auto* piece_table =
      static_cast<PieceTable*>(RulerControl().GetCustomDocumentModel().ActivePieceTable());
  if (!piece_table) return nullptr;
  const BorderCellsFinder manager(*piece_table);
  return manager.CalculateTableCellsToResizeHorizontallyCore(*table_view_info_, *table_cell_->Row(),
                                                             CreateElementAccessor(), border_index_,
                                                             border_index_, nullptr);
}

void TableLeftBorderHotZone::CalculateBorders() const {
  const auto* view_info = HorizontalViewInfo();
  if (!view_info || !column_ || !table_cell_ || !table_view_info_) return;
  const float zoom = RulerControl().ZoomFactor();
  const float area_left = view_info->CurrentActiveArea().x;
  // Added to the left limit and taken off the right one, so the border cannot be dragged closer to
  // either neighbour than the smallest cell width.
  const int32_t min_width =
      RulerControl().GetCustomDocumentModel().ToDocumentLayoutUnitConverter().ToLayoutUnits(
          table_cell_->GetMinCellWidth());
  const int32_t parent = view_info->GetAdditionalParentCellIndent(false);
  // The column's limits are layout positions, the aligned borders moved by the left of the layout
  // column the table stands in, while the zones stand at the aligned borders themselves (see
  // GetTableBorderPosition): take that column's left off, not the table's first column's, which
  // lies further left by the table's outdent and would move both limits right by it.
  const int32_t column_left = table_view_info_->GetColumn().Bounds().left;
  // With a minimum width of 10, a left limit of 300, no parent indent, a layout column at 100, a
  // zoom of 2 and an active area at 50, this gives 210 * 2 + 50 = 470. A right limit of 500 gives
  // 390 * 2 + 50 = 830 below.
  left_border_ = TruncToInt32(
      static_cast<float>(min_width + column_->MaxLeftBorder() + parent - column_left) * zoom +
      area_left);
  right_border_ =
      static_cast<float>(column_->MaxRightBorder() + parent - min_width - column_left) * zoom +
      area_left;
}

void TableLeftBorderHotZone::OnMove(Point mouse_position) {
  EnsureColumn();
  // Both limits are excluded. A pointer outside them is ignored, not clamped, so the zone and the
  // value to commit stay at the last accepted position: with limits of 470 and 830, a jump from
  // 600 to 900 leaves 600.
  if (!(static_cast<float>(left_border_) < static_cast<float>(mouse_position.x) &&
        static_cast<float>(mouse_position.x) < right_border_)) {
    return;
  }
  new_value_ = mouse_position.x;
  const Rect& old = Bounds();
  SetBounds(CalculateBounds(RectFromSize(mouse_position.x, old.top, old.Width(), old.Height())));
}

bool TableLeftBorderHotZone::CanEdit() const {
  // The column is tested before it is dereferenced, so a border for which no column was found
  // cannot be edited.
  return HorizontalRulerHotZone::CanEdit() && Column() &&
         RulerControl().CanChangeVirtualColumnRight(*Column());
}

// Changes the table's indent instead of a column width. It works from the last position OnMove
// accepted and ignores where the button was released.
void TableLeftBorderHotZone::Commit(Point /*mouse_position*/) {
  const auto* view_info = HorizontalViewInfo();
  if (!view_info || !table_cell_ || !table_view_info_) return;
  // Removes the parent cell's indent and the table's text area offset, so a distance of 120 with
  // offsets of 0 and 8 leaves 112 layout units. The cell's left margin is added only after the
  // conversion, because it is already in model units.
  const int32_t distance = GetDistanceFromActiveAreaStart(new_value_) -
                           view_info->GetAdditionalParentCellIndent(false) -
                           table_view_info_->TextAreaOffset();
  CustomDocumentModel& model = RulerControl().GetCustomDocumentModel();
  const int32_t indent = model.ToDocumentLayoutUnitConverter().ToModelUnits(distance) +
                         table_cell_->GetActualLeftMargin().Value();
  TableIndent& table_indent = table_cell_->Table()->TableProperties().TableIndent();
  // Type and value together: one model update, so one undo step.
  model.BeginUpdate();
  table_indent.SetType(WidthUnitType::ModelUnits);
  table_indent.SetValue(indent);
  model.EndUpdate();
}

Ref<RulerHotZone> TableLeftBorderHotZone::CreateEmptyClone() const {
  return MakeRef<TableLeftBorderHotZone>(RulerControl(), Bounds(), border_index_,
                                         table_view_info_.Get(), table_cell_);
}

TableHotZone::TableHotZone(RulerControlBase& control, const Rect& bounds, int32_t border_index,
                           TableViewInfo* table_view_info, TableCell* table_cell)
    : TableLeftBorderHotZone(control, border_index, table_view_info, table_cell, Deferred{}) {
  // Called from this constructor's body, where the overrides of this class are already in effect.
  Initialize(bounds);
}

std::unique_ptr<TableElementAccessorBase> TableHotZone::CreateElementAccessor() const {
  return std::make_unique<TableCellAccessor>(*GetTableCell());
}

void TableHotZone::Commit(Point /*mouse_position*/) {
  const auto* view_info = HorizontalViewInfo();
  // The column is null when the search found nothing to resize, and the call below dereferences
  // it.
  if (!Column() || !view_info || !GetTableViewInfo()) return;
  // The command reads a layout position: the aligned border the zone stands at, moved by the
  // left of the layout column the table stands in (as the limits above).
  RulerControl().ChangeVirtualColumnRight(*Column(),
                                          GetDistanceFromActiveAreaStart(NewValue()) +
                                              GetTableViewInfo()->GetColumn().Bounds().left -
                                              view_info->GetAdditionalParentCellIndent(false));
}

Ref<RulerHotZone> TableHotZone::CreateEmptyClone() const {
  return MakeRef<TableHotZone>(RulerControl(), Bounds(), BorderIndex(), GetTableViewInfo(),
                               GetTableCell());
}

}  // namespace qw
