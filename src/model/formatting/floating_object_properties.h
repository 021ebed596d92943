// The placement and wrapping of a floating object (picture, shape or text box): how text flows
// around it, where it sits, its size, distances to the text and stacking order, and the undoable
// object that the floating object owns.
#pragma once
#include <cstdint>
#include <memory>

#include "base/hash.h"
#include "model/core/geometry.h"
#include "model/core/size.h"
#include "model/core/utils_types.h"
#include "model/formatting/drawing_options.h"
#include "model/formatting/formatting_record.h"
#include "model/formatting/index_based_object.h"

namespace qw {

enum class DrawingObjectTextWrapType : uint8_t {
  None,
  TopAndBottom,
  Tight,
  Through,
  Square,
  Inline
};
enum class DrawingObjectTextWrapSide : uint8_t { Both, Left, Right, Largest };
enum class DrawingObjectRelativeFromHorizontal : uint8_t {
  Margin,
  Page,
  LeftMargin,
  RightMargin,
  InsideMargin,
  OutsideMargin
};
enum class DrawingObjectRelativeFromVertical : uint8_t {
  Margin,
  Page,
  TopMargin,
  BottomMargin,
  InsideMargin,
  OutsideMargin
};
enum class RichEditShapeRelativeHorizontalPosition : uint8_t {
  Page,
  Character,
  Column,
  Margin,
  LeftMargin,
  RightMargin,
  InsideMargin,
  OutsideMargin
};
enum class RichEditShapeHorizontalAlignment : uint8_t {
  None,
  Left,
  Center,
  Right,
  Inside,
  Outside
};
enum class RichEditShapeRelativeVerticalPosition : uint8_t {
  Page,
  Line,
  Paragraph,
  Margin,
  TopMargin,
  BottomMargin,
  InsideMargin,
  OutsideMargin
};
enum class RichEditShapeVerticalAlignment : uint8_t { None, Top, Center, Bottom, Inside, Outside };

// Width in thousandths of a percent of the reference area (100000 is 100 %).
struct DrawingObjectRelativeHorizontalSize {
  int32_t width = 0;
  DrawingObjectRelativeFromHorizontal from = DrawingObjectRelativeFromHorizontal::Margin;
  bool operator==(const DrawingObjectRelativeHorizontalSize&) const = default;
};
struct DrawingObjectRelativeVerticalSize {
  int32_t height = 0;
  DrawingObjectRelativeFromVertical from = DrawingObjectRelativeFromVertical::Margin;
  bool operator==(const DrawingObjectRelativeVerticalSize&) const = default;
};

// Name, type, use flag; every value here is written through the generic setter.
#define QW_FLOATING_VALUES(V)                                                                   \
  V(AllowOverlap, bool, AllowOverlap)                                                           \
  V(Hidden, bool, Hidden)                                                                       \
  V(LayoutInTableCell, bool, LayoutInTableCell)                                                 \
  V(Locked, bool, Locked)                                                                       \
  V(LockAspectRatio, bool, LockAspectRatio)                                                     \
  V(LeftDistance, int32_t, LeftDistance)                                                        \
  V(RightDistance, int32_t, RightDistance)                                                      \
  V(TopDistance, int32_t, TopDistance)                                                          \
  V(BottomDistance, int32_t, BottomDistance)                                                    \
  V(ZOrder, int32_t, ZOrder)                                                                    \
  V(ActualSize, Size, ActualSize)                                                               \
  V(RelativeHorizontalSize, DrawingObjectRelativeHorizontalSize, RelativeWidth)                 \
  V(RelativeVerticalSize, DrawingObjectRelativeVerticalSize, RelativeHeight)                    \
  V(TextWrapType, DrawingObjectTextWrapType, TextWrapType)                                      \
  V(TextWrapSide, DrawingObjectTextWrapSide, TextWrapSide)                                      \
  V(HorizontalPositionType, RichEditShapeRelativeHorizontalPosition, HorizontalPositionType)    \
  V(HorizontalPositionAlignment, RichEditShapeHorizontalAlignment, HorizontalPositionAlignment) \
  V(VerticalPositionType, RichEditShapeRelativeVerticalPosition, VerticalPositionType)          \
  V(VerticalPositionAlignment, RichEditShapeVerticalAlignment, VerticalPositionAlignment)       \
  V(Offset, Point, Offset)                                                                      \
  V(PercentOffset, Point, PercentOffset)                                                        \
  V(IsBehindDoc, bool, IsBehindDoc)                                                             \
  V(PseudoInline, bool, PseudoInline)

// Every field zero, false or the first enumeration member: what a new floating object reads.
struct FloatingObjectInfo {
#define QW_FIELD(Name, Type, Flag)      \
  Type Name##_{};                       \
  Type Name() const { return Name##_; } \
  void Set##Name(const Type& v) { Name##_ = v; }
  QW_FLOATING_VALUES(QW_FIELD)
#undef QW_FIELD

  void CopyFrom(const FloatingObjectInfo& source) { *this = source; }
  bool operator==(const FloatingObjectInfo&) const = default;
  size_t Hash() const;
};

// Bit numbers of the use flags.
enum class UseFloatingObjectOption : uint8_t {
  UseAllowOverlap,
  UseHidden,
  UseLayoutInTableCell,
  UseLocked,
  UseLeftDistance,
  UseRightDistance,
  UseTopDistance,
  UseBottomDistance,
  UseZOrder,
  UseActualSize,
  UseTextWrapType,
  UseTextWrapSide,
  UseHorizontalPositionType,
  UseHorizontalPositionAlignment,
  UseVerticalPositionType,
  UseVerticalPositionAlignment,
  UseOffset,
  UseLockAspectRatio,
  UseIsBehindDoc,
  UsePseudoInline,
  UseRelativeWidth,
  UseRelativeHeight,
  UsePercentOffset
};
using FloatingObjectOptions = DrawingOptions<UseFloatingObjectOption, uint32_t>;

class FloatingObjectFormatting
    : public FormattingRecord<FloatingObjectInfo, FloatingObjectOptions> {
 public:
  using FormattingRecord::FormattingRecord;

#define QW_DECLARE(Name, Type, Flag)          \
  Type Name() const { return Info().Name(); } \
  void Set##Name(const Type& value);
  QW_FLOATING_VALUES(QW_DECLARE)
#undef QW_DECLARE

  bool IsChangeAllowed() const override;
};

class FloatingObjectInfoCache : public UniqueItemsCache<FloatingObjectInfo> {
 public:
  FloatingObjectInfoCache() { AppendDefaultItem(FloatingObjectInfo()); }
};

// Item 0: the default values with no flag set, where every floating object starts.
class FloatingObjectFormattingCache : public UniqueItemsCache<FloatingObjectFormatting> {
 public:
  FloatingObjectFormattingCache(CustomDocumentModel* document_model,
                                CustomPieceTable* main_piece_table);
};

class IFloatingObjectPropertiesContainer {
 public:
  virtual CustomPieceTable* GetPieceTable() const = 0;
  // The undo item of an index change of `object`.
  virtual std::unique_ptr<IndexChangedHistoryItemCore>
  CreateFloatingObjectPropertiesChangedHistoryItem(const IndexBasedObjectHandle& object,
                                                   const IndexChange& change) = 0;
  virtual void OnFloatingObjectChanged() = 0;

 protected:
  ~IFloatingObjectPropertiesContainer() = default;
};

// The placement that the size and position calculations of a floating object read.
class IFloatingDrawingObjectPlacement {
 public:
  virtual int32_t ActualHeight() const = 0;
  virtual int32_t ActualWidth() const = 0;
  virtual int32_t HorizontalOffset() const = 0;
  virtual RichEditShapeHorizontalAlignment HorizontalPositionAlignment() const = 0;
  virtual RichEditShapeRelativeHorizontalPosition HorizontalPositionType() const = 0;
  virtual bool LayoutInTableCell() const = 0;
  virtual int32_t PercentHorizontalOffset() const = 0;
  virtual int32_t PercentVerticalOffset() const = 0;
  virtual DrawingObjectRelativeHorizontalSize RelativeHorizontalSize() const = 0;
  virtual DrawingObjectRelativeVerticalSize RelativeVerticalSize() const = 0;
  virtual DrawingObjectTextWrapType TextWrapType() const = 0;
  virtual bool UseRelativeHorizontalSize() const = 0;
  virtual bool UseRelativeVerticalSize() const = 0;
  virtual int32_t VerticalOffset() const = 0;
  virtual RichEditShapeVerticalAlignment VerticalPositionAlignment() const = 0;
  virtual RichEditShapeRelativeVerticalPosition VerticalPositionType() const = 0;

 protected:
  ~IFloatingDrawingObjectPlacement() = default;
};

class FloatingObjectProperties : public RichEditIndexBasedObject<FloatingObjectFormatting> {
 public:
  // Throws ArgumentException("DocumentModelPart") without an owner or its piece table.
  explicit FloatingObjectProperties(IFloatingObjectPropertiesContainer* owner);

#define QW_DECLARE(Name, Type, Flag)                 \
  Type Name() const { return Info().Info().Name(); } \
  void Set##Name(Type value);                        \
  bool Use##Name() const { return Info().Options().GetValue(UseFloatingObjectOption::Use##Flag); }
  QW_FLOATING_VALUES(QW_DECLARE)
#undef QW_DECLARE

  int32_t ActualWidth() const { return ActualSize().cx; }
  int32_t ActualHeight() const { return ActualSize().cy; }
  void SetActualWidth(int32_t value);
  void SetActualHeight(int32_t value);
  int32_t HorizontalOffset() const { return Offset().x; }
  int32_t VerticalOffset() const { return Offset().y; }
  void SetHorizontalOffset(int32_t value);
  void SetVerticalOffset(int32_t value);
  int32_t PercentHorizontalOffset() const { return PercentOffset().x; }
  int32_t PercentVerticalOffset() const { return PercentOffset().y; }
  void SetPercentHorizontalOffset(int32_t value);
  void SetPercentVerticalOffset(int32_t value);

  bool CanPutTextAtLeft() const;
  bool CanPutTextAtRight() const;
  bool PutTextAtLargestSide() const;

  // While set, index changes are stored without undo item, change actions or notification.
  bool DisableHistory() const { return disable_history_; }
  void SetDisableHistory(bool value) { disable_history_ = value; }
  IFloatingObjectPropertiesContainer* Owner() const { return owner_; }
  void Reset();
  // Same model: same index; across models: equal records.
  bool Equals(const FloatingObjectProperties& other) const;
  size_t Hash() const { return static_cast<size_t>(Index()); }

  // The object as the size and position calculations read it.
  const IFloatingDrawingObjectPlacement& Placement() const { return view_; }
  // Its place in the stacking order, which the z-order manager rearranges by undoable writes.
  IZOrderedObject& ZOrdered() { return view_; }

 protected:
  Cache& GetCache() const override;
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override;
  std::unique_ptr<IndexChangedHistoryItemCore> CreateIndexChangedHistoryItem(
      const IndexChange& change) override;
  void OnIndexChanged() override;

 private:
  template <typename Modifier>
  void Write(Modifier&& modifier);
  bool WrapsAtSides() const;

  class View final : public IFloatingDrawingObjectPlacement, public IZOrderedObject {
   public:
    explicit View(FloatingObjectProperties& properties) : properties_(properties) {}
    int32_t ActualHeight() const override { return properties_.ActualHeight(); }
    int32_t ActualWidth() const override { return properties_.ActualWidth(); }
    int32_t HorizontalOffset() const override { return properties_.HorizontalOffset(); }
    RichEditShapeHorizontalAlignment HorizontalPositionAlignment() const override {
      return properties_.HorizontalPositionAlignment();
    }
    RichEditShapeRelativeHorizontalPosition HorizontalPositionType() const override {
      return properties_.HorizontalPositionType();
    }
    bool LayoutInTableCell() const override { return properties_.LayoutInTableCell(); }
    int32_t PercentHorizontalOffset() const override {
      return properties_.PercentHorizontalOffset();
    }
    int32_t PercentVerticalOffset() const override { return properties_.PercentVerticalOffset(); }
    DrawingObjectRelativeHorizontalSize RelativeHorizontalSize() const override {
      return properties_.RelativeHorizontalSize();
    }
    DrawingObjectRelativeVerticalSize RelativeVerticalSize() const override {
      return properties_.RelativeVerticalSize();
    }
    DrawingObjectTextWrapType TextWrapType() const override { return properties_.TextWrapType(); }
    bool UseRelativeHorizontalSize() const override {
      return properties_.UseRelativeHorizontalSize();
    }
    bool UseRelativeVerticalSize() const override { return properties_.UseRelativeVerticalSize(); }
    int32_t VerticalOffset() const override { return properties_.VerticalOffset(); }
    RichEditShapeVerticalAlignment VerticalPositionAlignment() const override {
      return properties_.VerticalPositionAlignment();
    }
    RichEditShapeRelativeVerticalPosition VerticalPositionType() const override {
      return properties_.VerticalPositionType();
    }
    bool IsBehindDoc() const override { return properties_.IsBehindDoc(); }
    void SetIsBehindDoc(bool value) override { properties_.SetIsBehindDoc(value); }
    int32_t ZOrder() const override { return properties_.ZOrder(); }
    void SetZOrder(int32_t value) override { properties_.SetZOrder(value); }

   private:
    FloatingObjectProperties& properties_;
  };

  IFloatingObjectPropertiesContainer* owner_;  // not owned
  bool disable_history_ = false;
  View view_{*this};
};

}  // namespace qw
