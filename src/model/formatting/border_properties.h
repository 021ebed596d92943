// One undoable border of a table or cell border set.
#pragma once
#include <cstdint>

#include "model/formatting/border_info.h"
#include "model/formatting/index_based_object.h"
#include "model/formatting/properties_container.h"

namespace qw {

// Tells BorderChangeActions how far a change reaches. None yields an empty set of actions, and
// BatchUpdate stands for several edits closed as one.
enum class BorderChangeKind : uint8_t {
  None,
  Style,
  Color,
  Width,
  Offset,
  Frame,
  Shadow,
  BatchUpdate
};
DocumentModelChangeActions BorderChangeActions(BorderChangeKind kind);

// `owner` may be null; ResetBorder needs one.
class BorderBase : public OwnedIndexBasedObject<BorderInfo> {
 public:
  using OwnedIndexBasedObject::OwnedIndexBasedObject;

  // The getters read the current record on each call and return copies, so a value fetched before
  // a setter runs does not follow the change.
  BorderLineStyle Style() const { return Info().style; }
  void SetStyle(BorderLineStyle value);
  AlphaColor Color() const { return Info().color; }
  void SetColor(AlphaColor value);
  int32_t Width() const { return Info().width; }
  void SetWidth(int32_t value);  // refuses negative values
  int32_t Offset() const { return Info().offset; }
  void SetOffset(int32_t value);  // refuses negative values
  bool Frame() const { return Info().frame; }
  void SetFrame(bool value);
  bool Shadow() const { return Info().shadow; }
  void SetShadow(bool value);

  // The id under which the owner hears of changes and resets, so it must match the side that the
  // owner keeps this object for.
  virtual Properties Property() const = 0;
  void ResetBorder();

 protected:
  Cache& GetCache() const override;
  // A batch may contain a width or style edit, so it reports the widest set: redraw plus both
  // layouts.
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override {
    return BorderChangeActions(BorderChangeKind::BatchUpdate);
  }
  void OnBeginChangeIndex() override;

 private:
  // `field` selects the member to write: SetWidth(15) on a width of 10 passes 10, 15 and
  // &BorderInfo::width, and the kind Width resets both layouts. The body is in the .cpp file, so
  // the template can be used only there.
  template <typename T>
  void SetValue(const T& current, const T& value, BorderChangeKind kind, T BorderInfo::*field);
};

// One side of a border set, named to its owner by its property id.
template <Properties Id>
class BorderSide : public BorderBase {
 public:
  using BorderBase::BorderBase;
  // The id comes from the template argument, so a side stores nothing extra for it.
  Properties Property() const override { return Id; }
};
using LeftBorder = BorderSide<Properties::LeftBorder>;
using RightBorder = BorderSide<Properties::RightBorder>;
using TopBorder = BorderSide<Properties::TopBorder>;
using BottomBorder = BorderSide<Properties::BottomBorder>;
using InsideHorizontalBorder = BorderSide<Properties::InsideHorizontalBorder>;
using InsideVerticalBorder = BorderSide<Properties::InsideVerticalBorder>;
using TopLeftDiagonalBorder = BorderSide<Properties::TopLeftDiagonalBorder>;
using TopRightDiagonalBorder = BorderSide<Properties::TopRightDiagonalBorder>;

}  // namespace qw
