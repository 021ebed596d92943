/*
 * Gives API access to the table and cell formatting held in model property objects. A read returns
 * an empty optional when the option's use flag is off, and writing an empty optional resets that
 * option instead of storing a value. Lengths are converted between the document's unit and model
 * units, and border thickness between points and model units. Border objects hold a callable
 * rather than a model border, so a call on one goes from the border through the border set to the
 * properties and finds the current model object. The default properties refuse both forms of
 * reset.
 */
#include "api/table_properties.h"

#include "api/native_sub_document.h"
#include "base/exception.h"
#include "base/rounding.h"
#include "model/formatting/border_properties.h"
#include "model/formatting/table_borders.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_options.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/unit_properties.h"

namespace qw {
namespace {

constexpr std::u16string_view kCannotResetDefaults = u"Can not reset default style settings.";

// Every table option the API may set: all but overlap, floating position and double borders.
constexpr uint32_t kApiTableOptions = 0x1FFFFF & ~(0x800U | 0x1000U);
// The cell options the API names.
constexpr uint32_t kApiCellOptions = 0x1FF2F5;

// An option not in use reads as nullopt, while one in use with value 0 reads as 0, so callers can
// tell the two apart. The unit arrives by reference and is left unread when the flag is off. Its
// value is passed to the conversion as model units.
std::optional<float> Length(const NativeSubDocument& document, bool used, const WidthUnit& unit) {
  if (!used) return std::nullopt;
  return document.ModelUnitsToUnits(unit.Value());
}

// A padding's value in model units, then its type: the order the model reports them in.
void WritePadding(const NativeSubDocument& document, WidthUnit& unit, float value) {
  unit.SetValue(document.UnitsToModelUnits(value));
  unit.SetType(WidthUnitType::ModelUnits);
}

}  // namespace

// Both has no counterpart here and is reported as Top. The mapping therefore loses information: a
// Both that is read and then written back through ModelVerticalAlignment becomes Top, while
// Center, Bottom and Top survive the round trip.
RichEditTableCellVerticalAlignment ApiVerticalAlignment(VerticalAlignment value) {
  switch (value) {
    case VerticalAlignment::Center:
      return RichEditTableCellVerticalAlignment::Center;
    case VerticalAlignment::Bottom:
      return RichEditTableCellVerticalAlignment::Bottom;
    case VerticalAlignment::Top:
    case VerticalAlignment::Both:
      break;
  }
  return RichEditTableCellVerticalAlignment::Top;
}

// Top shares the return below the switch, so the function also has a result for a value outside
// the named cases.
VerticalAlignment ModelVerticalAlignment(RichEditTableCellVerticalAlignment value) {
  switch (value) {
    case RichEditTableCellVerticalAlignment::Center:
      return VerticalAlignment::Center;
    case RichEditTableCellVerticalAlignment::Bottom:
      return VerticalAlignment::Bottom;
    case RichEditTableCellVerticalAlignment::Top:
      break;
  }
  return VerticalAlignment::Top;
}

// Drops the bits the API may not touch instead of raising an error. The allowed set works out as
// 0x1FE7FF, so a mask of 0xFFFFFFFF becomes 0x1FE7FF and a mask of 0x1800 becomes 0. The top bit
// cannot survive the filter, so the cast to a signed type keeps the value.
int32_t ApiMaskToModelMask(uint32_t mask) { return static_cast<int32_t>(mask & kApiTableOptions); }

// --- borders ---

template <typename Interface>
AlphaColor NativeStyleBorder<Interface>::LineColor() const {
  // The callable runs on each access, so the border is looked up afresh and no reference to it is
  // kept between calls.
  return border_().Color();
}
template <typename Interface>
BorderLineStyle NativeStyleBorder<Interface>::LineStyle() const {
  return border_().Style();
}
template <typename Interface>
float NativeStyleBorder<Interface>::LineThickness() const {
  return document_.ModelUnitsToPointsF(static_cast<float>(border_().Width()));
}
template <typename Interface>
void NativeStyleBorder<Interface>::SetLineColor(AlphaColor value) {
  // Changes this one value in place. Unlike the borders of a table in the document, nothing is
  // copied in first from a displayed border, and no undo step is opened here.
  border_().SetColor(value);
}
template <typename Interface>
void NativeStyleBorder<Interface>::SetLineStyle(BorderLineStyle value) {
  border_().SetStyle(value);
}
template <typename Interface>
void NativeStyleBorder<Interface>::SetLineThickness(float value) {
  BorderBase& border = border_();
  // Points are converted first and rounded after, with halves going to the even neighbour: 4.5
  // model units become 4 and 5.5 become 6.
  border.SetWidth(RoundHalfEvenToInt32(document_.PointsToModelUnitsF(value)));
}

// Both interfaces are instantiated here because the member definitions are not visible to other
// sources.
template class NativeStyleBorder<IRichEditTableBorder>;
template class NativeStyleBorder<IRichEditTableCellBorder>;

// Builds the border object on the first request and returns the same one afterwards. pick is a
// plain function pointer that selects the side; it is used only when the slot is still empty.
std::shared_ptr<IRichEditTableBorder> NativeStyleTableBorders::Cached(
    std::shared_ptr<IRichEditTableBorder>& slot, BorderBase& (*pick)(TableBorders&)) {
  if (!slot) {
    // The lambda captures copies of the callable and of pick, not this, so the lookup does not
    // depend on the border set staying alive. Calling borders() inside the lambda, not before it,
    // is what keeps the border current; a captured BorderBase reference would stay tied to one
    // model object.
    slot = std::make_shared<NativeStyleBorder<IRichEditTableBorder>>(
        document_, [borders = borders_, pick]() -> BorderBase& { return pick(borders()); });
  }
  return slot;
}

std::shared_ptr<IRichEditTableBorder> NativeStyleTableBorders::Bottom() {
  // The explicit return type is needed: a deduced one would drop the reference, and the lambda
  // would no longer convert to the function pointer Cached takes. It must also capture nothing for
  // that conversion to work.
  return Cached(bottom_, [](TableBorders& b) -> BorderBase& { return b.BottomBorder(); });
}
std::shared_ptr<IRichEditTableBorder> NativeStyleTableBorders::InsideHorizontalBorder() {
  return Cached(inside_horizontal_,
                [](TableBorders& b) -> BorderBase& { return b.InsideHorizontalBorder(); });
}
std::shared_ptr<IRichEditTableBorder> NativeStyleTableBorders::InsideVerticalBorder() {
  return Cached(inside_vertical_,
                [](TableBorders& b) -> BorderBase& { return b.InsideVerticalBorder(); });
}
std::shared_ptr<IRichEditTableBorder> NativeStyleTableBorders::Left() {
  return Cached(left_, [](TableBorders& b) -> BorderBase& { return b.LeftBorder(); });
}
std::shared_ptr<IRichEditTableBorder> NativeStyleTableBorders::Right() {
  return Cached(right_, [](TableBorders& b) -> BorderBase& { return b.RightBorder(); });
}
std::shared_ptr<IRichEditTableBorder> NativeStyleTableBorders::Top() {
  return Cached(top_, [](TableBorders& b) -> BorderBase& { return b.TopBorder(); });
}

std::shared_ptr<IRichEditTableCellBorder> NativeStyleTableCellBorders::Cached(
    std::shared_ptr<IRichEditTableCellBorder>& slot, BorderBase& (*pick)(TableCellBorders&)) {
  if (!slot) {
    // Same scheme as for table borders, with the side picked from a cell's border set.
    slot = std::make_shared<NativeStyleBorder<IRichEditTableCellBorder>>(
        document_, [borders = borders_, pick]() -> BorderBase& { return pick(borders()); });
  }
  return slot;
}

std::shared_ptr<IRichEditTableCellBorder> NativeStyleTableCellBorders::Bottom() {
  return Cached(bottom_, [](TableCellBorders& b) -> BorderBase& { return b.BottomBorder(); });
}
std::shared_ptr<IRichEditTableCellBorder> NativeStyleTableCellBorders::Left() {
  return Cached(left_, [](TableCellBorders& b) -> BorderBase& { return b.LeftBorder(); });
}
std::shared_ptr<IRichEditTableCellBorder> NativeStyleTableCellBorders::Right() {
  return Cached(right_, [](TableCellBorders& b) -> BorderBase& { return b.RightBorder(); });
}
std::shared_ptr<IRichEditTableCellBorder> NativeStyleTableCellBorders::Top() {
  return Cached(top_, [](TableCellBorders& b) -> BorderBase& { return b.TopBorder(); });
}

// --- table properties ---

std::optional<float> NativeStyleTableProperties::BottomPadding() const {
  const TableProperties& p = GetModelTableProperties();
  // Each side has its own use flag, so with only the left margin in use, LeftPadding gives a
  // number and the other three sides give nullopt.
  return Length(document_, p.UseBottomMargin(), p.CellMargins().Bottom());
}
std::optional<float> NativeStyleTableProperties::LeftPadding() const {
  const TableProperties& p = GetModelTableProperties();
  return Length(document_, p.UseLeftMargin(), p.CellMargins().Left());
}
std::optional<float> NativeStyleTableProperties::RightPadding() const {
  const TableProperties& p = GetModelTableProperties();
  return Length(document_, p.UseRightMargin(), p.CellMargins().Right());
}
std::optional<float> NativeStyleTableProperties::TopPadding() const {
  const TableProperties& p = GetModelTableProperties();
  return Length(document_, p.UseTopMargin(), p.CellMargins().Top());
}
std::optional<float> NativeStyleTableProperties::TableCellSpacing() const {
  const TableProperties& p = GetModelTableProperties();
  return Length(document_, p.UseCellSpacing(), p.CellSpacing());
}
std::optional<RichEditTableRowAlignment> NativeStyleTableProperties::TableAlignment() const {
  const TableProperties& p = GetModelTableProperties();
  // The flag is tested first because the stored alignment alone does not show whether it was set.
  if (!p.UseTableAlignment()) return std::nullopt;
  return p.TableAlignment();
}
std::optional<AlphaColor> NativeStyleTableProperties::TableBackgroundColor() const {
  const TableProperties& p = GetModelTableProperties();
  if (!p.UseBackgroundColor()) return std::nullopt;
  return p.BackgroundColor();
}
std::optional<RichEditTableLayoutType> NativeStyleTableProperties::TableLayout() const {
  const TableProperties& p = GetModelTableProperties();
  if (!p.UseTableLayout()) return std::nullopt;
  return p.TableLayout();
}
std::shared_ptr<IRichEditTableBorders> NativeStyleTableProperties::TableBorders() {
  // The result is dropped; the call makes the lookup happen even when the border set is already
  // cached, so a lookup that throws does so here and not at the first use of a border.
  GetModelTableProperties();
  if (!borders_) {
    // The set receives a copy of the properties callable and resolves Borders() on each use. The
    // return type is written with qw:: because inside this class the plain name TableBorders means
    // the method.
    borders_ = std::make_shared<NativeStyleTableBorders>(
        document_,
        [properties = properties_]() -> qw::TableBorders& { return properties().Borders(); });
  }
  return borders_;
}

void NativeStyleTableProperties::SetBottomPadding(std::optional<float> value) {
  // Tests whether a value is present, not whether it is zero: nullopt resets the option, while 0
  // is written as a real padding of 0. The reset goes through the masked overload, so the bit must
  // be among those ApiMaskToModelMask lets through.
  if (!value) return Reset(table_mask::kUseBottomPadding);
  WritePadding(document_, GetModelTableProperties().CellMargins().Bottom(), *value);
}
void NativeStyleTableProperties::SetLeftPadding(std::optional<float> value) {
  if (!value) return Reset(table_mask::kUseLeftPadding);
  WritePadding(document_, GetModelTableProperties().CellMargins().Left(), *value);
}
void NativeStyleTableProperties::SetRightPadding(std::optional<float> value) {
  if (!value) return Reset(table_mask::kUseRightPadding);
  WritePadding(document_, GetModelTableProperties().CellMargins().Right(), *value);
}
void NativeStyleTableProperties::SetTopPadding(std::optional<float> value) {
  if (!value) return Reset(table_mask::kUseTopPadding);
  WritePadding(document_, GetModelTableProperties().CellMargins().Top(), *value);
}
void NativeStyleTableProperties::SetTableCellSpacing(std::optional<float> value) {
  if (!value) return Reset(table_mask::kUseCellSpacing);
  // Spacing is a single length with its own use flag, separate from the four cell margins.
  GetModelTableProperties().CellSpacing().SetValue(document_.UnitsToModelUnits(*value));
}
void NativeStyleTableProperties::SetTableAlignment(std::optional<RichEditTableRowAlignment> value) {
  if (!value) return Reset(table_mask::kUseTableAlignment);
  GetModelTableProperties().SetTableAlignment(*value);
}
void NativeStyleTableProperties::SetTableBackgroundColor(std::optional<AlphaColor> value) {
  if (!value) return Reset(table_mask::kUseBackgroundColor);
  GetModelTableProperties().SetBackgroundColor(*value);
}
void NativeStyleTableProperties::SetTableLayout(std::optional<RichEditTableLayoutType> value) {
  if (!value) return Reset(table_mask::kUseTableLayout);
  GetModelTableProperties().SetTableLayout(*value);
}

// Takes no mask, so the filter in ApiMaskToModelMask does not apply here and the model's full
// reset is called.
void NativeStyleTableProperties::Reset() { GetModelTableProperties().ResetAllUse(); }

void NativeStyleTableProperties::Reset(uint32_t mask) {
  GetModelTableProperties().ResetUse(ApiMaskToModelMask(mask));
}

// Both overloads throw before reaching the model, so the default settings stay as they were
// whatever mask is passed.
void NativeDefaultTableProperties::Reset() { ThrowInvalidOperationException(kCannotResetDefaults); }

void NativeDefaultTableProperties::Reset(uint32_t) {
  ThrowInvalidOperationException(kCannotResetDefaults);
}

// --- cell properties ---

std::optional<AlphaColor> NativeStyleTableCellProperties::CellBackgroundColor() const {
  const TableCellProperties& p = GetModelTableCellProperties();
  // Options without a named use method are tested by their bit in the model's own options. These
  // masks belong to the model, while the setters pass the API's table_cell_mask values to Reset.
  if (!p.GetUse(TableCellPropertiesOptions::kMaskUseBackgroundColor)) return std::nullopt;
  return p.BackgroundColor();
}
std::optional<float> NativeStyleTableCellProperties::CellBottomPadding() const {
  const TableCellProperties& p = GetModelTableCellProperties();
  return Length(document_, p.UseBottomMargin(), p.CellMargins().Bottom());
}
std::optional<float> NativeStyleTableCellProperties::CellLeftPadding() const {
  const TableCellProperties& p = GetModelTableCellProperties();
  return Length(document_, p.UseLeftMargin(), p.CellMargins().Left());
}
std::optional<float> NativeStyleTableCellProperties::CellRightPadding() const {
  const TableCellProperties& p = GetModelTableCellProperties();
  return Length(document_, p.UseRightMargin(), p.CellMargins().Right());
}
std::optional<float> NativeStyleTableCellProperties::CellTopPadding() const {
  const TableCellProperties& p = GetModelTableCellProperties();
  return Length(document_, p.UseTopMargin(), p.CellMargins().Top());
}
std::optional<bool> NativeStyleTableCellProperties::NoWrap() const {
  const TableCellProperties& p = GetModelTableCellProperties();
  // Gives three states: nullopt when not set, otherwise an explicit true or false.
  if (!p.GetUse(TableCellPropertiesOptions::kMaskUseNoWrap)) return std::nullopt;
  return p.NoWrap();
}
std::optional<RichEditTableCellVerticalAlignment>
NativeStyleTableCellProperties::VerticalAlignment() const {
  const TableCellProperties& p = GetModelTableCellProperties();
  if (!p.GetUse(TableCellPropertiesOptions::kMaskUseVerticalAlignment)) return std::nullopt;
  // Converted because the API has its own alignment type; a model value of Both comes out as Top.
  return ApiVerticalAlignment(p.VerticalAlignment());
}
std::shared_ptr<IRichEditTableCellBorders> NativeStyleTableCellProperties::TableCellBorders() {
  // Looks up the properties on cached calls too, as TableBorders does for a table.
  GetModelTableCellProperties();
  if (!borders_) {
    borders_ = std::make_shared<NativeStyleTableCellBorders>(
        document_,
        [properties = properties_]() -> qw::TableCellBorders& { return properties().Borders(); });
  }
  return borders_;
}

void NativeStyleTableCellProperties::SetCellBackgroundColor(std::optional<AlphaColor> value) {
  if (!value) return Reset(table_cell_mask::kUseBackgroundColor);
  GetModelTableCellProperties().SetBackgroundColor(*value);
}
void NativeStyleTableCellProperties::SetCellBottomPadding(std::optional<float> value) {
  if (!value) return Reset(table_cell_mask::kUseBottomPadding);
  WritePadding(document_, GetModelTableCellProperties().CellMargins().Bottom(), *value);
}
void NativeStyleTableCellProperties::SetCellLeftPadding(std::optional<float> value) {
  if (!value) return Reset(table_cell_mask::kUseLeftPadding);
  WritePadding(document_, GetModelTableCellProperties().CellMargins().Left(), *value);
}
void NativeStyleTableCellProperties::SetCellRightPadding(std::optional<float> value) {
  if (!value) return Reset(table_cell_mask::kUseRightPadding);
  WritePadding(document_, GetModelTableCellProperties().CellMargins().Right(), *value);
}
void NativeStyleTableCellProperties::SetCellTopPadding(std::optional<float> value) {
  if (!value) return Reset(table_cell_mask::kUseTopPadding);
  WritePadding(document_, GetModelTableCellProperties().CellMargins().Top(), *value);
}
void NativeStyleTableCellProperties::SetNoWrap(std::optional<bool> value) {
  // This asks whether the optional holds a value, not what the bool is. SetNoWrap(false) therefore
  // skips the reset and stores an explicit false, and only nullopt resets the option.
  if (!value) return Reset(table_cell_mask::kUseNoWrap);
  GetModelTableCellProperties().SetNoWrap(*value);
}
void NativeStyleTableCellProperties::SetVerticalAlignment(
    std::optional<RichEditTableCellVerticalAlignment> value) {
  if (!value) return Reset(table_cell_mask::kUseVerticalAlignment);
  // Writes Center, Bottom or Top; Both cannot be set from here.
  GetModelTableCellProperties().SetVerticalAlignment(ModelVerticalAlignment(*value));
}

void NativeStyleTableCellProperties::Reset() { GetModelTableCellProperties().ResetAllUse(); }

void NativeStyleTableCellProperties::Reset(uint32_t mask) {
  // Cells have their own filter, so table masks and cell masks are not interchangeable. Bits
  // outside it are dropped silently: 0xF becomes 0x5, and 0xFFFFFFFF becomes 0x1FF2F5. A new cell
  // option needs its bit in kApiCellOptions before a reset by mask, or a setter given nullopt, can
  // reach it.
  GetModelTableCellProperties().ResetUse(static_cast<int32_t>(mask & kApiCellOptions));
}

}  // namespace qw
