/*
 * Implements the parts of the floating object properties that need more than a one-line body: the
 * hash that goes with the values' equality, the setters of a single coordinate, the text-side
 * queries and the reset. Width, height and offsets are stored in pairs under one use flag, so a
 * coordinate setter joins the new number with the stored partner and calls the pair's setter. The
 * cache constructor puts the default record at index 0, and Reset copies its values and flags from
 * there.
 */
#include "model/formatting/floating_object_properties.h"

#include "model/core/custom_document_model.h"
#include "model/formatting/document_cache.h"

namespace qw {
namespace {

template <typename T>
size_t HashPart(const T& value) {
  // Takes the fields that have no overload below, which are the bool, int32_t and enumeration
  // ones. For the four struct types the plain functions win over the template.
  return HashValue(value);
}
size_t HashPart(const Size& value) { return HashFields(value.cx, value.cy); }
size_t HashPart(const Point& value) { return HashFields(value.x, value.y); }
size_t HashPart(const DrawingObjectRelativeHorizontalSize& value) {
  return HashFields(value.width, value.from);
}
size_t HashPart(const DrawingObjectRelativeVerticalSize& value) {
  return HashFields(value.height, value.from);
}

}  // namespace

size_t FloatingObjectInfo::Hash() const {
  size_t seed = 0;
  // Lists the same 23 fields that the defaulted operator== compares, so equal values hash equally.
  // A new field enters the comparison by itself, but the hash only through a line here.
  for (size_t part : {HashPart(allow_overlap),
                      HashPart(hidden),
                      HashPart(layout_in_table_cell),
                      HashPart(locked),
                      HashPart(lock_aspect_ratio),
                      HashPart(left_distance),
                      HashPart(right_distance),
                      HashPart(top_distance),
                      HashPart(bottom_distance),
                      HashPart(z_order),
                      HashPart(actual_size),
                      HashPart(relative_horizontal_size),
                      HashPart(relative_vertical_size),
                      HashPart(text_wrap_type),
                      HashPart(text_wrap_side),
                      HashPart(horizontal_position_type),
                      HashPart(horizontal_position_alignment),
                      HashPart(vertical_position_type),
                      HashPart(vertical_position_alignment),
                      HashPart(offset),
                      HashPart(percent_offset),
                      HashPart(is_behind_doc),
                      HashPart(pseudo_inline)})
    seed = HashCombine(seed, part);
  return seed;
}

bool FloatingObjectFormatting::IsChangeAllowed() const {
  return DocumentModel()->DocumentCapabilities().FloatingObjectsAllowed();
}

FloatingObjectFormattingCache::FloatingObjectFormattingCache(CustomDocumentModel* document_model,
                                                             CustomPieceTable* main_piece_table) {
  const FloatingObjectInfo defaults;
  // The record takes the piece table before the model, the reverse of this constructor's
  // parameters. The empty options leave every use flag clear.
  AppendDefaultItem(FloatingObjectFormatting(main_piece_table, document_model, &defaults,
                                             FloatingObjectOptions()));
}

void FloatingObjectProperties::SetActualWidth(int32_t value) {
  // The flag is tested too, because an equal width that is not yet in use must still be written to
  // set it. With 100 by 50 in use, 200 writes 200 by 50, while 100 returns here.
  if (ActualWidth() == value && UseActualSize()) return;
  SetActualSize(Size{value, ActualHeight()});
}

void FloatingObjectProperties::SetActualHeight(int32_t value) {
  if (ActualHeight() == value && UseActualSize()) return;
  SetActualSize(Size{ActualWidth(), value});
}

void FloatingObjectProperties::SetHorizontalOffset(int32_t value) {
  if (HorizontalOffset() == value && UseOffset()) return;
  SetOffset(Point{value, VerticalOffset()});
}

void FloatingObjectProperties::SetVerticalOffset(int32_t value) {
  if (VerticalOffset() == value && UseOffset()) return;
  SetOffset(Point{HorizontalOffset(), value});
}

void FloatingObjectProperties::SetPercentHorizontalOffset(int32_t value) {
  if (PercentHorizontalOffset() == value && UsePercentOffset()) return;
  SetPercentOffset(Point{value, PercentVerticalOffset()});
}

void FloatingObjectProperties::SetPercentVerticalOffset(int32_t value) {
  if (PercentVerticalOffset() == value && UsePercentOffset()) return;
  SetPercentOffset(Point{PercentHorizontalOffset(), value});
}

bool FloatingObjectProperties::WrapsAtSides() const {
  using W = DrawingObjectTextWrapType;
  const W type = TextWrapType();
  // For None, TopAndBottom and Inline this is false, and so are the three queries below, whatever
  // wrap side is stored.
  return type == W::Square || type == W::Through || type == W::Tight;
}

bool FloatingObjectProperties::CanPutTextAtLeft() const {
  // Both, Left and Largest pass, so Largest answers true here and in CanPutTextAtRight; only
  // PutTextAtLargestSide tells it from Both.
  return WrapsAtSides() && TextWrapSide() != DrawingObjectTextWrapSide::Right;
}

bool FloatingObjectProperties::CanPutTextAtRight() const {
  return WrapsAtSides() && TextWrapSide() != DrawingObjectTextWrapSide::Left;
}

bool FloatingObjectProperties::PutTextAtLargestSide() const {
  return WrapsAtSides() && TextWrapSide() == DrawingObjectTextWrapSide::Largest;
}

UniqueItemsCache<FloatingObjectFormatting>& FloatingObjectTraits::GetCache(
    CustomDocumentModel& document_model) {
  return document_model.Cache().FloatingObjectFormattingCache();
}

// Pairs with the extern template declaration in the header: the base's ordinary members are
// instantiated here once.
template class FormattingProperties<FloatingObjectTraits>;

void FloatingObjectProperties::Reset() {
  Write([this](FloatingObjectFormatting& record) {
    // Both values and flags are taken over, so flags set earlier are cleared as well.
    const auto& reset = GetCache().GetItem(0);
    record.ReplaceInfo(reset.Info(), reset.Options());
    return DrawingObjectLayoutActions();
  });
}

}  // namespace qw
