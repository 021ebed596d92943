// The owner of borders and width units inside a table, row or cell property set: borders and
// units report every change to it, naming themselves by a property id.
#pragma once
#include <cstdint>

#include "model/core/document_model_change_actions.h"
#include "model/formatting/index_based_object.h"

namespace qw {

struct ObtainAffectedRangeEventArgs;

// Properties a table, row or cell property set can mark as used (ordinals are stored).
enum class Properties : uint8_t {
  TopMargin,
  LeftMargin,
  RightMargin,
  BottomMargin,
  CellSpacing,
  PreferredWidth,
  TableIndent,
  TableLayout,
  TableLook,
  TableStyleColumnBandSize,
  TableStyleRowBandSize,
  IsTableOverlap,
  AvoidDoubleBorders,
  LeftBorder,
  RightBorder,
  TopBorder,
  BottomBorder,
  InsideHorizontalBorder,
  InsideVerticalBorder,
  TopLeftDiagonalBorder,
  TopRightDiagonalBorder,
  HideCellMark,
  NoWrap,
  FitText,
  TextDirection,
  VerticalAlignment,
  ColumnSpan,
  VerticalMerging,
  CellConditionalFormatting,
  RowHeight,
  WidthBefore,
  WidthAfter,
  Header,
  TableRowAlignment,
  TableRowConditionalFormatting,
  GridAfter,
  GridBefore,
  CantSplit,
  TableFloatingPosition,
  BackgroundColor,
  ForegroundColor,
  Shading,
  CellGeneralSettings,
  Borders,
  TableAlignment
};
inline constexpr int kPropertiesCount = 45;

class IPropertiesContainer {
 public:
  // Marks the property used and opens an undo transaction, unless inside a batch of its own.
  virtual void BeginChanging(Properties property) = 0;
  virtual void EndChanging() = 0;
  // Nestable; change actions that arrive inside are applied once at the outermost end.
  virtual void BeginPropertiesUpdate() = 0;
  virtual void EndPropertiesUpdate() = 0;
  virtual void RaiseObtainAffectedRange(ObtainAffectedRangeEventArgs& args) = 0;
  virtual void ResetPropertyUse(Properties property) = 0;
  virtual void ApplyChanges(DocumentModelChangeActions actions) = 0;
  // Whether the owner's options mark used a flag of `mask`, in the owner's own masks: the border
  // collections ask with theirs, which differ between tables and cells.
  virtual bool GetUse(int32_t mask) const = 0;
  // Whether `property` is used; false for a property the owner does not map (the cell margins
  // ask for their sides).
  virtual bool IsPropertyUsed(Properties property) const = 0;

 protected:
  ~IPropertiesContainer() = default;
};

// Holds an owner's properties update open for a scope and closes it on every path out of it.
class PropertiesUpdateScope {
 public:
  explicit PropertiesUpdateScope(IPropertiesContainer& owner) : owner_(owner) {
    owner_.BeginPropertiesUpdate();
  }
  ~PropertiesUpdateScope() { owner_.EndPropertiesUpdate(); }
  PropertiesUpdateScope(const PropertiesUpdateScope&) = delete;
  PropertiesUpdateScope& operator=(const PropertiesUpdateScope&) = delete;

 private:
  IPropertiesContainer& owner_;
};

// One property change reported to the owner: BeginChanging now, EndChanging on every path out.
class PropertyChangeScope {
 public:
  PropertyChangeScope(IPropertiesContainer& owner, Properties property) : owner_(owner) {
    owner_.BeginChanging(property);
  }
  ~PropertyChangeScope() { owner_.EndChanging(); }
  PropertyChangeScope(const PropertyChangeScope&) = delete;
  PropertyChangeScope& operator=(const PropertyChangeScope&) = delete;

 private:
  IPropertiesContainer& owner_;
};

// A part of a properties set (a border or a width unit) that reports its changes to its owner, or
// applies them itself where it has none.
template <typename Info>
class OwnedIndexBasedObject : public RichEditIndexBasedObject<Info> {
 public:
  OwnedIndexBasedObject(CustomPieceTable* piece_table, IPropertiesContainer* owner)
      : RichEditIndexBasedObject<Info>(piece_table), owner_(owner) {}

 protected:
  IPropertiesContainer* Owner() const { return owner_; }
  void ApplyChangeActions(DocumentModelChangeActions actions) override {
    if (owner_)
      owner_->ApplyChanges(actions);
    else
      RichEditIndexBasedObject<Info>::ApplyChangeActions(actions);
  }
  void OnEndChangeIndex() override {
    if (owner_) owner_->EndChanging();
    RichEditIndexBasedObject<Info>::OnEndChangeIndex();
  }
  void RaiseObtainAffectedRange(ObtainAffectedRangeEventArgs& args) override {
    if (owner_) owner_->RaiseObtainAffectedRange(args);
  }

 private:
  IPropertiesContainer* owner_;  // not owned
};

}  // namespace qw
