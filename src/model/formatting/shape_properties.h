// The shape of a floating object: fill, outline and rotation, and the undoable object that the
// floating object owns next to its placement properties.
#pragma once
#include <cstdint>
#include <memory>

#include "base/hash.h"
#include "model/core/utils_types.h"
#include "model/formatting/drawing_options.h"
#include "model/formatting/formatting_record.h"
#include "model/formatting/index_based_object.h"

namespace qw {

#define QW_SHAPE_VALUES(V)    \
  V(FillColor, AlphaColor)    \
  V(OutlineColor, AlphaColor) \
  V(OutlineWidth, int32_t)    \
  V(Rotation, int32_t)

// All zero by default: no fill, no outline, no rotation. Rotation is in 1/60000 degree.
struct ShapeInfo {
  AlphaColor fill_color = 0;
  AlphaColor outline_color = 0;
  int32_t outline_width = 0;
  int32_t rotation = 0;

  AlphaColor FillColor() const { return fill_color; }
  void SetFillColor(AlphaColor v) { fill_color = v; }
  AlphaColor OutlineColor() const { return outline_color; }
  void SetOutlineColor(AlphaColor v) { outline_color = v; }
  int32_t OutlineWidth() const { return outline_width; }
  void SetOutlineWidth(int32_t v) { outline_width = v; }
  int32_t Rotation() const { return rotation; }
  void SetRotation(int32_t v) { rotation = v; }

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

#define QW_DECLARE(Name, Type)                \
  Type Name() const { return Info().Name(); } \
  void Set##Name(Type value);
  QW_SHAPE_VALUES(QW_DECLARE)
#undef QW_DECLARE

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

class IShapeContainer {
 public:
  virtual CustomPieceTable* GetPieceTable() const = 0;
  virtual void OnShapeChanged() = 0;
  // The undo item of an index change of `object`.
  virtual std::unique_ptr<IndexChangedHistoryItemCore> CreateShapeChangedHistoryItem(
      const IndexBasedObjectHandle& object, const IndexChange& change) = 0;

 protected:
  ~IShapeContainer() = default;
};

class Shape : public RichEditIndexBasedObject<ShapeFormatting> {
 public:
  // Throws ArgumentException("DocumentModelPart") without an owner or its piece table.
  explicit Shape(IShapeContainer* owner);

#define QW_DECLARE(Name, Type)                       \
  Type Name() const { return Info().Info().Name(); } \
  void Set##Name(Type value);                        \
  bool Use##Name() const { return Info().Options().GetValue(UsedShapeOption::Use##Name); }
  QW_SHAPE_VALUES(QW_DECLARE)
#undef QW_DECLARE

  IShapeContainer* Owner() const { return owner_; }
  void Reset();
  // Clears the flags in `options`; the values stay.
  void ResetUse(ShapeOptions options);
  void ResetAllUse();
  // Same model: same index; across models: equal records.
  bool Equals(const Shape& other) const;
  size_t Hash() const { return static_cast<size_t>(Index()); }

 protected:
  Cache& GetCache() const override;
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override;
  std::unique_ptr<IndexChangedHistoryItemCore> CreateIndexChangedHistoryItem(
      const IndexChange& change) override;
  void OnIndexChanged() override;

 private:
  IShapeContainer* owner_;  // not owned
};

}  // namespace qw
