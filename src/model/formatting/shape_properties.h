// The shape of a floating object: fill, outline and rotation, and the undoable object that the
// floating object owns next to its placement properties.
#pragma once
#include <cstdint>
#include <memory>

#include "base/hash.h"
#include "model/core/drawing_options.h"
#include "model/core/utils_types.h"
#include "model/formatting/formatting_properties.h"
#include "model/formatting/formatting_record.h"

namespace qw {

// All zero by default: no fill, no outline, no rotation. Rotation is in 1/60000 degree.
struct ShapeInfo {
  AlphaColor fill_color = 0;
  AlphaColor outline_color = 0;
  int32_t outline_width = 0;
  int32_t rotation = 0;

  void CopyFrom(const ShapeInfo& source) { *this = source; }
  bool operator==(const ShapeInfo&) const = default;
  size_t Hash() const { return HashFields(fill_color, outline_color, outline_width, rotation); }
};

enum class UsedShapeOption : uint8_t {
  UseFillColor,
  UseOutlineColor,
  UseOutlineWidth,
  UseRotation
};
using ShapeOptions = DrawingOptions<UsedShapeOption, uint8_t>;

class ShapeFormatting : public FormattingRecord<ShapeInfo, ShapeOptions> {
 public:
  using FormattingRecord::FormattingRecord;

  bool IsChangeAllowed() const override;
};

class ShapeInfoCache : public UniqueItemsCache<ShapeInfo> {
 public:
  ShapeInfoCache() { AppendDefaultItem(ShapeInfo()); }
};

// Item 0: the default shape with no flag set, where every floating object starts.
class ShapeFormattingCache : public UniqueItemsCache<ShapeFormatting> {
 public:
  ShapeFormattingCache(CustomDocumentModel* document_model, CustomPieceTable* main_piece_table);
};

class Shape;
struct ShapeTraits {
  using Properties = Shape;
  using Record = ShapeFormatting;
  using Option = UsedShapeOption;
  using Mask = ShapeOptions;
  static UniqueItemsCache<ShapeFormatting>& GetCache(CustomDocumentModel& document_model);
  static DocumentModelChangeActions BatchUpdateChangeActions() {
    return DrawingObjectLayoutActions();
  }
};

class Shape : public FormattingProperties<ShapeTraits> {
 public:
  using FormattingProperties::FormattingProperties;

  AlphaColor FillColor() const { return Info().Info().fill_color; }
  void SetFillColor(AlphaColor value) { Set(&ShapeInfo::fill_color, value, Option::UseFillColor); }
  bool UseFillColor() const { return GetUse(Option::UseFillColor); }
  AlphaColor OutlineColor() const { return Info().Info().outline_color; }
  void SetOutlineColor(AlphaColor value) {
    Set(&ShapeInfo::outline_color, value, Option::UseOutlineColor);
  }
  bool UseOutlineColor() const { return GetUse(Option::UseOutlineColor); }
  int32_t OutlineWidth() const { return Info().Info().outline_width; }
  void SetOutlineWidth(int32_t value) {
    Set(&ShapeInfo::outline_width, value, Option::UseOutlineWidth);
  }
  bool UseOutlineWidth() const { return GetUse(Option::UseOutlineWidth); }
  int32_t Rotation() const { return Info().Info().rotation; }
  void SetRotation(int32_t value) { Set(&ShapeInfo::rotation, value, Option::UseRotation); }
  bool UseRotation() const { return GetUse(Option::UseRotation); }

 private:
  template <typename V>
  void Set(V ShapeInfo::*field, V value, Option option) {
    SetFlaggedValue(field, value, option, DrawingObjectLayoutActions());
  }
};

extern template class FormattingProperties<ShapeTraits>;

}  // namespace qw
