// The placement and wrapping of a floating object (picture, shape or text box): how text flows
// around it, where it sits, its size, distances to the text and stacking order, and the undoable
// object that the floating object owns.
#pragma once
#include <cstdint>
#include <memory>

#include "base/hash.h"
#include "model/core/drawing_options.h"
#include "model/core/geometry.h"
#include "model/core/size.h"
#include "model/core/utils_types.h"
#include "model/formatting/formatting_properties.h"
#include "model/formatting/formatting_record.h"

namespace qw {

// The order matters: a value-initialised FloatingObjectInfo gets the enumerator numbered zero,
// here None. The wrap side has an effect on the text-side queries only for Tight, Through and
// Square.
enum class DrawingObjectTextWrapType : uint8_t {
  None,
  TopAndBottom,
  Tight,
  Through,
  Square,
  Inline
};
// Both is zero and therefore the default. Left and Right name the side where the text may stand,
// not the side of the object: with Left, CanPutTextAtRight is false.
enum class DrawingObjectTextWrapSide : uint8_t { Both, Left, Right, Largest };
// The area that a relative width refers to. Its numbering differs from
// RichEditShapeRelativeHorizontalPosition, so the two cannot be cast into each other: Margin is 0
// here and 3 there.
enum class DrawingObjectRelativeFromHorizontal : uint8_t {
  Margin,
  Page,
  LeftMargin,
  RightMargin,
  InsideMargin,
  OutsideMargin
};
// The vertical counterpart, with top and bottom margins in place of left and right. Page is 1 here
// but 0 in RichEditShapeRelativeVerticalPosition.
enum class DrawingObjectRelativeFromVertical : uint8_t {
  Margin,
  Page,
  TopMargin,
  BottomMargin,
  InsideMargin,
  OutsideMargin
};
// What the horizontal position refers to. Page comes first and is what a new object reads, unlike
// the relative sizes, which start from Margin.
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
// None is zero, so a new object has no alignment. The alignment is stored beside the offsets under
// its own flag, and setting one leaves the other as it was.
enum class RichEditShapeHorizontalAlignment : uint8_t {
  None,
  Left,
  Center,
  Right,
  Inside,
  Outside
};
// Line and Paragraph take the places that Character and Column have in the horizontal enumeration,
// so equal numbers do not mean equal references on the two axes.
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
  // Half of the reference area is 50000. The default of 0 says nothing about use; that is told by
  // the UseRelativeWidth flag.
  int32_t width = 0;
  DrawingObjectRelativeFromHorizontal from = DrawingObjectRelativeFromHorizontal::Margin;
  // Compares the reference area too, so 50000 of the page and 50000 of the margin are different
  // values and a setter writes the change.
  bool operator==(const DrawingObjectRelativeHorizontalSize&) const = default;
};
struct DrawingObjectRelativeVerticalSize {
  int32_t height = 0;
  DrawingObjectRelativeFromVertical from = DrawingObjectRelativeFromVertical::Margin;
  bool operator==(const DrawingObjectRelativeVerticalSize&) const = default;
};

// Every field zero, false or the first enumeration member: what a new floating object reads.
struct FloatingObjectInfo {
  bool allow_overlap{};
  bool hidden{};
  bool layout_in_table_cell{};
  bool locked{};
  bool lock_aspect_ratio{};
  int32_t left_distance{};
  int32_t right_distance{};
  int32_t top_distance{};
  int32_t bottom_distance{};
  int32_t z_order{};
  // Width in cx and height in cy, under the single flag UseActualSize; neither can be marked as
  // used alone.
  Size actual_size{};
  // The flags of the two relative sizes are named UseRelativeWidth and UseRelativeHeight, not
  // after the fields.
  DrawingObjectRelativeHorizontalSize relative_horizontal_size{};
  DrawingObjectRelativeVerticalSize relative_vertical_size{};
  DrawingObjectTextWrapType text_wrap_type{};
  DrawingObjectTextWrapSide text_wrap_side{};
  RichEditShapeRelativeHorizontalPosition horizontal_position_type{};
  RichEditShapeHorizontalAlignment horizontal_position_alignment{};
  RichEditShapeRelativeVerticalPosition vertical_position_type{};
  RichEditShapeVerticalAlignment vertical_position_alignment{};
  Point offset{};
  // Kept apart from offset with a flag of its own, so both kinds of offset can be stored and in
  // use at once.
  Point percent_offset{};
  bool is_behind_doc{};
  bool pseudo_inline{};

  void CopyFrom(const FloatingObjectInfo& source) { *this = source; }
  bool operator==(const FloatingObjectInfo&) const = default;
  size_t Hash() const;
};

// Bit numbers of the use flags.
enum class UsedFloatingObjectOption : uint8_t {
  // The order is not that of the fields in FloatingObjectInfo: UseLockAspectRatio is bit 17,
  // though its field is the fifth. Each setter names the field and its flag together, and that
  // pairing is the only link between them.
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
  // Bit 22, the highest in use, so the uint32_t has room for nine more. Adding a flag at the end
  // leaves the existing bit numbers alone.
  UsePercentOffset
};
using FloatingObjectOptions = DrawingOptions<UsedFloatingObjectOption, uint32_t>;

// One cached entry: the values together with the flags that say which of them are in use. Two
// objects with equal values but different flags need different records.
class FloatingObjectFormatting
    : public FormattingRecord<FloatingObjectInfo, FloatingObjectOptions> {
 public:
  using FormattingRecord::FormattingRecord;

  // The setter of one value: as every drawing record's, and a new actual size clears the
  // relative-size flags.
  template <typename V>
  void SetValue(V FloatingObjectInfo::*field, const V& value, UsedFloatingObjectOption option) {
    // An equal value already in use ends here, before the relative-size flags are touched. Setting
    // the same actual size again therefore leaves a relative size in use.
    if (Info().*field == value && Options().GetValue(option)) return;
    SetFlaggedValue(field, value, option);
    if (option != UsedFloatingObjectOption::UseActualSize) return;
    // Only the flags go; the stored relative sizes stay. A width of 50000 that was in use still
    // reads 50000 after a new actual size, but UseRelativeHorizontalSize is then false.
    MutableOptions().SetValue(UsedFloatingObjectOption::UseRelativeWidth, false);
    MutableOptions().SetValue(UsedFloatingObjectOption::UseRelativeHeight, false);
  }

  // Answers from the document's capabilities, so it is the same for every floating object of one
  // model.
  bool IsChangeAllowed() const override;
};

// Caches bare values without flags. Its item 0 is the all-default FloatingObjectInfo.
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

// Declared ahead because the traits name the class while the class derives from
// FormattingProperties of these traits. The traits must be complete before that derivation, where
// the base reads their member types.
class FloatingObjectProperties;
struct FloatingObjectTraits {
  using Properties = FloatingObjectProperties;
  using Record = FloatingObjectFormatting;
  using Option = UsedFloatingObjectOption;
  using Mask = FloatingObjectOptions;
  // The cache belongs to one document model, so an index means nothing in another model; that is
  // why the base's Equals compares records across models.
  static UniqueItemsCache<FloatingObjectFormatting>& GetCache(CustomDocumentModel& document_model);
  // Passed on by the base for changes that replace a whole record, such as ResetUse or a copy of
  // merged properties. They cannot name a single option, so they report the layout actions.
  static DocumentModelChangeActions BatchUpdateChangeActions() {
    return DrawingObjectLayoutActions();
  }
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
  // This flag and the vertical one are the only use flags in the interface: a reader needs them to
  // know whether the relative size counts. The other values are read without asking whether they
  // are set.
  virtual bool UseRelativeHorizontalSize() const = 0;
  virtual bool UseRelativeVerticalSize() const = 0;
  virtual int32_t VerticalOffset() const = 0;
  virtual RichEditShapeVerticalAlignment VerticalPositionAlignment() const = 0;
  virtual RichEditShapeRelativeVerticalPosition VerticalPositionType() const = 0;

 protected:
  // Protected and not virtual: the interface only lends access, and nobody can delete the object
  // through it.
  ~IFloatingDrawingObjectPlacement() = default;
};

// Holds an index to a shared record rather than the values themselves. A getter reads the current
// record, a setter goes through Set and Write to move the object to another record, and a separate
// View shows the same state to layout and z-order code.
class FloatingObjectProperties : public FormattingProperties<FloatingObjectTraits> {
 public:
  using FormattingProperties::FormattingProperties;

  // The outer Info() is the record, the inner one its values. Like the other getters it returns
  // the stored value even when the flag is clear; whether it was set is a separate question for
  // the Use method.
  bool AllowOverlap() const { return Info().Info().allow_overlap; }
  void SetAllowOverlap(bool value) {
    Set(&FloatingObjectInfo::allow_overlap, value, Option::UseAllowOverlap);
  }
  bool UseAllowOverlap() const { return GetUse(Option::UseAllowOverlap); }
  bool Hidden() const { return Info().Info().hidden; }
  // Setting false on a new object is still a change: the value stays false, but UseHidden becomes
  // set.
  void SetHidden(bool value) { Set(&FloatingObjectInfo::hidden, value, Option::UseHidden); }
  bool UseHidden() const { return GetUse(Option::UseHidden); }
  bool LayoutInTableCell() const { return Info().Info().layout_in_table_cell; }
  void SetLayoutInTableCell(bool value) {
    Set(&FloatingObjectInfo::layout_in_table_cell, value, Option::UseLayoutInTableCell);
  }
  bool UseLayoutInTableCell() const { return GetUse(Option::UseLayoutInTableCell); }
  bool Locked() const { return Info().Info().locked; }
  // Reports only a content change, not the layout actions, as does SetLockAspectRatio.
  void SetLocked(bool value) { Set(&FloatingObjectInfo::locked, value, Option::UseLocked); }
  bool UseLocked() const { return GetUse(Option::UseLocked); }
  bool LockAspectRatio() const { return Info().Info().lock_aspect_ratio; }
  void SetLockAspectRatio(bool value) {
    Set(&FloatingObjectInfo::lock_aspect_ratio, value, Option::UseLockAspectRatio);
  }
  bool UseLockAspectRatio() const { return GetUse(Option::UseLockAspectRatio); }
  int32_t LeftDistance() const { return Info().Info().left_distance; }
  void SetLeftDistance(int32_t value) {
    Set(&FloatingObjectInfo::left_distance, value, Option::UseLeftDistance);
  }
  bool UseLeftDistance() const { return GetUse(Option::UseLeftDistance); }
  int32_t RightDistance() const { return Info().Info().right_distance; }
  void SetRightDistance(int32_t value) {
    Set(&FloatingObjectInfo::right_distance, value, Option::UseRightDistance);
  }
  bool UseRightDistance() const { return GetUse(Option::UseRightDistance); }
  int32_t TopDistance() const { return Info().Info().top_distance; }
  void SetTopDistance(int32_t value) {
    Set(&FloatingObjectInfo::top_distance, value, Option::UseTopDistance);
  }
  bool UseTopDistance() const { return GetUse(Option::UseTopDistance); }
  int32_t BottomDistance() const { return Info().Info().bottom_distance; }
  void SetBottomDistance(int32_t value) {
    Set(&FloatingObjectInfo::bottom_distance, value, Option::UseBottomDistance);
  }
  bool UseBottomDistance() const { return GetUse(Option::UseBottomDistance); }
  int32_t ZOrder() const { return Info().Info().z_order; }
  // Setting the stored number again does nothing, even with the flag clear: on a new object
  // SetZOrder(0) leaves UseZOrder false, while SetZOrder(5) sets both.
  void SetZOrder(int32_t value) { Set(&FloatingObjectInfo::z_order, value, Option::UseZOrder); }
  bool UseZOrder() const { return GetUse(Option::UseZOrder); }
  Size ActualSize() const { return Info().Info().actual_size; }
  // A size that differs, or one not yet in use, also takes both relative sizes out of use, in the
  // same change.
  void SetActualSize(const Size& value) {
    Set(&FloatingObjectInfo::actual_size, value, Option::UseActualSize);
  }
  bool UseActualSize() const { return GetUse(Option::UseActualSize); }
  DrawingObjectRelativeHorizontalSize RelativeHorizontalSize() const {
    return Info().Info().relative_horizontal_size;
  }
  // Leaves UseActualSize alone, so both kinds of size can be in use. When both are to be set, the
  // actual size must come first, as a new actual size afterwards would clear this flag.
  void SetRelativeHorizontalSize(const DrawingObjectRelativeHorizontalSize& value) {
    Set(&FloatingObjectInfo::relative_horizontal_size, value, Option::UseRelativeWidth);
  }
  bool UseRelativeHorizontalSize() const { return GetUse(Option::UseRelativeWidth); }
  DrawingObjectRelativeVerticalSize RelativeVerticalSize() const {
    return Info().Info().relative_vertical_size;
  }
  // The same order applies as for the horizontal size, and the two flags are set independently: a
  // relative height can be in use without a relative width.
  void SetRelativeVerticalSize(const DrawingObjectRelativeVerticalSize& value) {
    Set(&FloatingObjectInfo::relative_vertical_size, value, Option::UseRelativeHeight);
  }
  bool UseRelativeVerticalSize() const { return GetUse(Option::UseRelativeHeight); }
  DrawingObjectTextWrapType TextWrapType() const { return Info().Info().text_wrap_type; }
  // Leaves the wrap side as stored, so switching from Square to TopAndBottom and back brings the
  // earlier side into effect again.
  void SetTextWrapType(DrawingObjectTextWrapType value) {
    Set(&FloatingObjectInfo::text_wrap_type, value, Option::UseTextWrapType);
  }
  bool UseTextWrapType() const { return GetUse(Option::UseTextWrapType); }
  DrawingObjectTextWrapSide TextWrapSide() const { return Info().Info().text_wrap_side; }
  void SetTextWrapSide(DrawingObjectTextWrapSide value) {
    Set(&FloatingObjectInfo::text_wrap_side, value, Option::UseTextWrapSide);
  }
  bool UseTextWrapSide() const { return GetUse(Option::UseTextWrapSide); }
  RichEditShapeRelativeHorizontalPosition HorizontalPositionType() const {
    return Info().Info().horizontal_position_type;
  }
  void SetHorizontalPositionType(RichEditShapeRelativeHorizontalPosition value) {
    Set(&FloatingObjectInfo::horizontal_position_type, value, Option::UseHorizontalPositionType);
  }
  bool UseHorizontalPositionType() const { return GetUse(Option::UseHorizontalPositionType); }
  RichEditShapeHorizontalAlignment HorizontalPositionAlignment() const {
    return Info().Info().horizontal_position_alignment;
  }
  void SetHorizontalPositionAlignment(RichEditShapeHorizontalAlignment value) {
    Set(&FloatingObjectInfo::horizontal_position_alignment, value,
        Option::UseHorizontalPositionAlignment);
  }
  bool UseHorizontalPositionAlignment() const {
    return GetUse(Option::UseHorizontalPositionAlignment);
  }
  RichEditShapeRelativeVerticalPosition VerticalPositionType() const {
    return Info().Info().vertical_position_type;
  }
  void SetVerticalPositionType(RichEditShapeRelativeVerticalPosition value) {
    Set(&FloatingObjectInfo::vertical_position_type, value, Option::UseVerticalPositionType);
  }
  bool UseVerticalPositionType() const { return GetUse(Option::UseVerticalPositionType); }
  RichEditShapeVerticalAlignment VerticalPositionAlignment() const {
    return Info().Info().vertical_position_alignment;
  }
  void SetVerticalPositionAlignment(RichEditShapeVerticalAlignment value) {
    Set(&FloatingObjectInfo::vertical_position_alignment, value,
        Option::UseVerticalPositionAlignment);
  }
  bool UseVerticalPositionAlignment() const { return GetUse(Option::UseVerticalPositionAlignment); }
  Point Offset() const { return Info().Info().offset; }
  // Writes both coordinates and one flag. To move the object along one axis use
  // SetHorizontalOffset or SetVerticalOffset, which keep the other coordinate.
  void SetOffset(const Point& value) { Set(&FloatingObjectInfo::offset, value, Option::UseOffset); }
  bool UseOffset() const { return GetUse(Option::UseOffset); }
  Point PercentOffset() const { return Info().Info().percent_offset; }
  void SetPercentOffset(const Point& value) {
    Set(&FloatingObjectInfo::percent_offset, value, Option::UsePercentOffset);
  }
  bool UsePercentOffset() const { return GetUse(Option::UsePercentOffset); }
  bool IsBehindDoc() const { return Info().Info().is_behind_doc; }
  // Follows the z-order rule for flags: false on a new object is no change and leaves
  // UseIsBehindDoc clear.
  void SetIsBehindDoc(bool value) {
    Set(&FloatingObjectInfo::is_behind_doc, value, Option::UseIsBehindDoc);
  }
  bool UseIsBehindDoc() const { return GetUse(Option::UseIsBehindDoc); }
  bool PseudoInline() const { return Info().Info().pseudo_inline; }
  void SetPseudoInline(bool value) {
    Set(&FloatingObjectInfo::pseudo_inline, value, Option::UsePseudoInline);
  }
  bool UsePseudoInline() const { return GetUse(Option::UsePseudoInline); }

  // The single coordinates have no flag of their own; UseActualSize answers for width and height,
  // and UseOffset and UsePercentOffset do so for their pairs.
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
  // Takes effect through Write, which the setters and Reset of this class use. It stays on until
  // it is switched off, so a caller must restore it after its silent writes.
  void SetDisableHistory(bool value) { disable_history_ = value; }
  // Outside a batch, also while history is disabled.
  void Reset();

  // The object as the size and position calculations read it.
  const IFloatingDrawingObjectPlacement& Placement() const { return view_; }
  // Its place in the stacking order, which the z-order manager rearranges by undoable writes.
  IZOrderedObject& ZOrdered() { return view_; }

 private:
  // Stacking order and the behind-text layer set their flags only through a real change.
  static constexpr bool FlagOnlyByChange(Option option) {
    // Set asks this before it writes an equal value: for these two options equality alone is
    // enough to stop, for the others the flag must be set as well.
    return option == Option::UseZOrder || option == Option::UseIsBehindDoc;
  }
  // Locks change what the user may do with the object, not where it lies.
  static DocumentModelChangeActions ChangeActionsOf(Option option) {
    // The braces return here leaves out the layout actions, so toggling a lock is reported as a
    // content change alone.
    if (option == Option::UseLocked || option == Option::UseLockAspectRatio)
      return {DocumentModelChangeAction::RaiseContentChanged};
    return DrawingObjectLayoutActions();
  }
  template <typename V>
  void Set(V FloatingObjectInfo::*field, const V& value, Option option) {
    // With hidden false and its flag clear the test fails and the flag gets written; with z_order
    // 0 and its flag clear it succeeds and nothing happens.
    if (Info().Info().*field == value && (FlagOnlyByChange(option) || GetUse(option))) return;
    Write([&](FloatingObjectFormatting& record) {
      // Uses the record's SetValue rather than SetFlaggedValue, because only the former takes the
      // relative sizes out of use on a new actual size.
      record.SetValue(field, value, option);
      return ChangeActionsOf(option);
    });
  }
  // While history is disabled outside a batch, the new index is stored without undo item.
  template <typename Modifier>
  void Write(Modifier&& modifier) {
    // A batch wins over disabled history: while an update is locked the change takes the normal
    // path, so that it joins the batch's other changes. The short path below needs both history
    // disabled and no batch.
    if (!disable_history_ || IsUpdateLocked()) {
      SetPropertyValue(modifier);
      return;
    }
    // A copy, since the record in the cache is shared by all objects with the same index and must
    // not be modified in place.
    FloatingObjectFormatting record = InfoCore();
    // The change actions that the modifier returns are dropped here, as this path raises none.
    modifier(record);
    SetIndexInitial(GetInfoIndex(record));
  }
  bool WrapsAtSides() const;

  // Stores no values: each call is passed to the enclosing object, so a reference from Placement()
  // or ZOrdered() shows later changes too. Such a reference must not outlive the properties
  // object.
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
    // Goes through the ordinary setter, so a z-order change made through the interface follows the
    // same rules on flags, undo and disabled history as a direct one.
    void SetIsBehindDoc(bool value) override { properties_.SetIsBehindDoc(value); }
    int32_t ZOrder() const override { return properties_.ZOrder(); }
    void SetZOrder(int32_t value) override { properties_.SetZOrder(value); }

   private:
    // Bound to the enclosing object for good; a reference member cannot be pointed elsewhere.
    FloatingObjectProperties& properties_;
  };

  bool disable_history_ = false;
  // The inherited constructors also run this initialiser. It only binds the reference and reads
  // nothing through it, so it does not depend on the object's state.
  View view_{*this};
};

// Stops other source files from instantiating the base's members implicitly; the one definition is
// in floating_object_properties.cpp.
extern template class FormattingProperties<FloatingObjectTraits>;

}  // namespace qw
