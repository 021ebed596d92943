// The owner of borders and width units inside a table, row or cell property set: borders and
// units report every change to it, naming themselves by a property id.
#pragma once
#include <cstdint>

#include "model/core/document_model_change_actions.h"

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
  virtual void BeginPropertyChange(Properties property) = 0;
  virtual void EndPropertyChange() = 0;
  // Nestable; change actions that arrive inside are applied once at the outermost end.
  virtual void BeginPropertiesBatch() = 0;
  virtual void EndPropertiesBatch() = 0;
  virtual void CollectAffectedRange(ObtainAffectedRangeEventArgs& args) = 0;
  virtual void ClearPropertyUse(Properties property) = 0;
  virtual void ApplyContainerChanges(DocumentModelChangeActions actions) = 0;

 protected:
  ~IPropertiesContainer() = default;
};

// The owner of cell margins: which margins its options mark as used.
class ICellMarginsContainer : public IPropertiesContainer {
 public:
  virtual bool UseLeftMargin() const = 0;
  virtual bool UseRightMargin() const = 0;
  virtual bool UseTopMargin() const = 0;
  virtual bool UseBottomMargin() const = 0;

 protected:
  ~ICellMarginsContainer() = default;
};

}  // namespace qw
