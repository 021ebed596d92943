/*
 * Reads and changes one border side of a table or cell through the model. NativeTableBorderBase
 * holds the shared logic and asks three virtual methods for the border in effect, the own border
 * and the document; the table and cell subclasses answer them for the side they were built with.
 * The border sets hand out these objects through Cached, which checks the owner first and then
 * builds a side once. No border values are stored here, so a read goes back to the model.
 */
#include "api/table_borders.h"

#include "api/model_update.h"
#include "api/native_sub_document.h"
#include "api/tables.h"
#include "base/rounding.h"
#include "model/formatting/border_properties.h"
#include "model/formatting/table_borders.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_properties.h"
#include "model/story/simple_document_model.h"
#include "model/tables/table.h"

namespace qw {
namespace {

// Serves table and cell border sets alike, so both types need all six accessors. InsideVertical
// leaves the switch and is returned below it, which also gives the function a return after the
// switch.
template <typename Borders>
BorderBase& SideOf(Borders& borders, TableBorderSide side) {
  switch (side) {
    case TableBorderSide::Bottom:
      return borders.BottomBorder();
    case TableBorderSide::Left:
      return borders.LeftBorder();
    case TableBorderSide::Right:
      return borders.RightBorder();
    case TableBorderSide::Top:
      return borders.TopBorder();
    case TableBorderSide::InsideHorizontal:
      return borders.InsideHorizontalBorder();
    case TableBorderSide::InsideVertical:
      break;
  }
  return borders.InsideVerticalBorder();
}

}  // namespace

template <typename Interface>
AlphaColor NativeTableBorderBase<Interface>::LineColor() const {
  return GetActualBorder().Color();
}
template <typename Interface>
BorderLineStyle NativeTableBorderBase<Interface>::LineStyle() const {
  return GetActualBorder().Style();
}
template <typename Interface>
float NativeTableBorderBase<Interface>::LineThickness() const {
  return Document().ModelUnitsToPointsF(static_cast<float>(GetActualBorder().Width()));
}

// Looks up both borders before the undo step opens, so a lookup that throws does so before any
// step begins. For example, if a style shows a red border of width 2 and the caller sets the color
// to blue, the own border ends up blue with width 2.
template <typename Interface>
template <typename F>
void NativeTableBorderBase<Interface>::Write(F&& set) {
  BorderBase& own = GetPropertiesBorder();
  // Held by value because the border in effect may be the own border itself, which the step below
  // changes.
  const BorderInfo shown = GetActualBorder().Info();
  InUndoStep(Document(), [&] {
    // The copy has to come before set; in the other order it would overwrite the new value.
    own.CopyFrom(shown);
    set(own);
  });
}

template <typename Interface>
void NativeTableBorderBase<Interface>::SetLineColor(AlphaColor value) {
  Write([&](BorderBase& border) { border.SetColor(value); });
}
template <typename Interface>
void NativeTableBorderBase<Interface>::SetLineStyle(BorderLineStyle value) {
  Write([&](BorderBase& border) { border.SetStyle(value); });
}
template <typename Interface>
void NativeTableBorderBase<Interface>::SetLineThickness(float value) {
  // Widths are whole numbers in the model, and halves go to the even neighbour: 2.5 becomes 2 and
  // 3.5 becomes 4.
  const int32_t width = RoundHalfEvenToInt32(Document().PointsToModelUnitsF(value));
  Write([&](BorderBase& border) { border.SetWidth(width); });
}

// The member templates are defined in this source, so both interfaces are instantiated here for
// other sources to link against.
template class NativeTableBorderBase<IRichEditTableBorder>;
template class NativeTableBorderBase<IRichEditTableCellBorder>;

// --- a table's ---

const BorderBase& NativeTableBorder::GetActualBorder() const {
  const Table& table = table_->ModelTable();
  switch (side_) {
    case TableBorderSide::Bottom:
      return table.GetActualBottomBorder();
    case TableBorderSide::Left:
      return table.GetActualLeftBorder();
    case TableBorderSide::Right:
      return table.GetActualRightBorder();
    case TableBorderSide::Top:
      return table.GetActualTopBorder();
    case TableBorderSide::InsideHorizontal:
      return table.GetActualInsideHorizontalBorder();
    case TableBorderSide::InsideVertical:
      break;
  }
  return table.GetActualInsideVerticalBorder();
}

BorderBase& NativeTableBorder::GetPropertiesBorder() const {
  // Takes the table's own properties, so a write lands on this table and not on the style that may
  // supply the displayed border.
  return SideOf(table_->ModelTable().TableProperties().Borders(), side_);
}

NativeSubDocument& NativeTableBorder::Document() const { return table_->Document(); }

// --- a cell's ---

const BorderBase& NativeTableCellBorder::GetActualBorder() const {
  const TableCell& cell = cell_->ModelCell();
  switch (side_) {
    case TableBorderSide::Bottom:
      return cell.GetActualBottomCellBorder();
    case TableBorderSide::Left:
      return cell.GetActualLeftCellBorder();
    case TableBorderSide::Right:
      return cell.GetActualRightCellBorder();
    // The cell border set builds only the four outer sides, so the inside values share the return
    // for the top side.
    case TableBorderSide::Top:
    case TableBorderSide::InsideHorizontal:
    case TableBorderSide::InsideVertical:
      break;
  }
  return cell.GetActualTopCellBorder();
}

BorderBase& NativeTableCellBorder::GetPropertiesBorder() const {
  return SideOf(cell_->ModelCell().Properties().Borders(), side_);
}

NativeSubDocument& NativeTableCellBorder::Document() const { return cell_->Document(); }

// --- the sets ---

template <typename Border>
std::shared_ptr<IRichEditTableBorder> NativeTableBorders::Cached(
    std::shared_ptr<IRichEditTableBorder>& slot) {
  // Runs even when the slot is filled, so a side made earlier is not handed out without the check.
  table_->Validate();
  // The border shares ownership of the table object, so it stays usable after this set is gone.
  if (!slot) slot = std::make_shared<Border>(table_);
  return slot;
}

std::shared_ptr<IRichEditTableBorder> NativeTableBorders::Bottom() {
  return Cached<NativeTableBottomBorder>(bottom_);
}
std::shared_ptr<IRichEditTableBorder> NativeTableBorders::InsideHorizontalBorder() {
  return Cached<NativeTableInsideHorizontalBorder>(inside_horizontal_);
}
std::shared_ptr<IRichEditTableBorder> NativeTableBorders::InsideVerticalBorder() {
  return Cached<NativeTableInsideVerticalBorder>(inside_vertical_);
}
std::shared_ptr<IRichEditTableBorder> NativeTableBorders::Left() {
  return Cached<NativeTableLeftBorder>(left_);
}
std::shared_ptr<IRichEditTableBorder> NativeTableBorders::Right() {
  return Cached<NativeTableRightBorder>(right_);
}
std::shared_ptr<IRichEditTableBorder> NativeTableBorders::Top() {
  return Cached<NativeTableTopBorder>(top_);
}

template <typename Border>
std::shared_ptr<IRichEditTableCellBorder> NativeTableCellBorders::Cached(
    std::shared_ptr<IRichEditTableCellBorder>& slot) {
  // Called for its check of the cell; the returned reference is not used.
  cell_->ModelCell();
  if (!slot) slot = std::make_shared<Border>(cell_);
  return slot;
}

std::shared_ptr<IRichEditTableCellBorder> NativeTableCellBorders::Bottom() {
  return Cached<NativeTableBottomCellBorder>(bottom_);
}
std::shared_ptr<IRichEditTableCellBorder> NativeTableCellBorders::Left() {
  return Cached<NativeTableLeftCellBorder>(left_);
}
std::shared_ptr<IRichEditTableCellBorder> NativeTableCellBorders::Right() {
  return Cached<NativeTableRightCellBorder>(right_);
}
std::shared_ptr<IRichEditTableCellBorder> NativeTableCellBorders::Top() {
  return Cached<NativeTableTopCellBorder>(top_);
}

}  // namespace qw
