// Small types that the whole engine shares: enumerations named in many subsystems (their ordinals
// are stored and compared, so members stay in this order), the border-side set, callback types,
// colours and the interfaces of rectangular and z-ordered objects.
//
// The border line style and the width and height unit types live with the formatting values that
// use them (model/formatting).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "base/enum_set.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/document_model_change_actions.h"
#include "model/core/size.h"

namespace qw {

// The largest index: an end that reaches past whatever the story holds.
inline constexpr int32_t kMaxInt = INT32_MAX;

enum class RichEditFormattingMarkVisibility : uint8_t { Auto, Visible, Hidden };
enum class PageGenerationStrategyType : uint8_t { RunningHeight, FirstPageOffset };
enum class DocumentLayoutResetType : uint8_t {
  None,
  SecondaryLayout,
  AllPrimaryLayout,
  PrimaryLayoutFormPosition
};
enum class CompleteFormattingResult : uint8_t { Success, OrphanedFloatingObjects };
enum class ParagraphNumerationCopyOptions : uint8_t { CopyAlways, CopyIfWholeSelected };
enum class TableAutoFitBehaviorType : uint8_t {
  FixedColumnWidth,
  AutoFitToContents,
  AutoFitToWindow
};
enum class DefaultPropertiesCopyOptions : uint8_t { Always, Never };
enum class FormattingCopyOptions : uint8_t { KeepSourceFormatting, UseDestinationStyles };
enum class FootNotePosition : uint8_t { BottomOfPage, BelowText, EndOfDocument, EndOfSection };
enum class CornerViewInfoType : uint8_t {
  Normal,
  OuterHorizontalStart,
  OuterVerticalStart,
  OuterHorizontalEnd,
  OuterVerticalEnd,
  InnerTopLeft,
  InnerTopMiddle,
  InnerTopRight,
  InnerLeftMiddle,
  InnerRightMiddle,
  InnerBottomLeft,
  InnerBottomMiddle,
  InnerBottomRight,
  InnerNormal
};
enum class RowProcessingFlag : uint8_t {
  ProcessCharacterLines,
  ProcessHiddenText,
  ProcessTextHighlight,
  ProcessSpecialTextBoxes,
  ProcessLayoutDependentText,
  FirstParagraphRow,
  LastParagraphRow,
  ContainsFootNotes,
  ContainsEndNotes,
  LastInvisibleEmptyCellRowAfterNestedTable
};
using RowProcessingFlags = EnumSet<RowProcessingFlag>;
enum class TableGridIntervalType : uint8_t { PercentBased, ModelUnit, NotSet };
enum class CanFitCurrentRowToColumnResult : uint8_t {
  RowFitted,
  PlainRowNotFitted,
  FirstCellRowNotFitted,
  TextAreasRecreated,
  RestartDueFloatingObject
};
enum class SectionPropertiesApplyType : uint8_t {
  WholeDocument,
  CurrentSection,
  SelectedSections,
  ThisPointForward
};
using SectionPropertiesApplyTypes = EnumSet<SectionPropertiesApplyType>;
enum class PageSetupFormInitialTabPage : uint8_t { Margins, Paper, Layout };
enum class ProgressIndicationState : uint8_t { Unknown, Allowed, Forbidden };

// Border sides as bits: 1 left, 2 right, 4 top, 8 bottom (3 both horizontal ends, 12 both
// vertical ends).
struct BorderTypes {
  uint8_t value = 0;

  constexpr BorderTypes() = default;
  // Keeps the low byte, as stored values do.
  constexpr BorderTypes(int32_t bits) : value(static_cast<uint8_t>(bits)) {}  // NOLINT

  // Non-zero when the two sets share a side.
  friend constexpr int32_t operator&(BorderTypes a, BorderTypes b) { return a.value & b.value; }
  friend constexpr bool operator==(BorderTypes, BorderTypes) = default;
};

// 32 bits, alpha in the top byte; 0 is the empty colour.
using AlphaColor = uint32_t;

template <typename T>
using Action = std::function<void(T)>;
template <typename T>
using Predicate = std::function<bool(T)>;

// Sizes in model units.
class IRectangularObject {
 public:
  virtual Size ActualSize() const = 0;
  virtual void SetActualSize(Size value) = 0;

 protected:
  ~IRectangularObject() = default;
};

class IRectangularScalableObject : public IRectangularObject {
 public:
  virtual Size OriginalSize() const = 0;
  virtual float ScaleX() const = 0;
  virtual void SetScaleX(float value) = 0;
  virtual float ScaleY() const = 0;
  virtual void SetScaleY(float value) = 0;

 protected:
  ~IRectangularScalableObject() = default;
};

// Floating objects; lists of them are sorted by z-order.
class IZOrderedObject {
 public:
  virtual bool IsBehindDoc() const = 0;
  virtual void SetIsBehindDoc(bool value) = 0;
  virtual int32_t ZOrder() const = 0;
  virtual void SetZOrder(int32_t value) = 0;

 protected:
  ~IZOrderedObject() = default;
};

class IHighlightableTextRun {
 public:
  virtual AlphaColor BackColor() const = 0;

 protected:
  ~IHighlightableTextRun() = default;
};

// Answers the date and time that date fields show; an embedding application may register one
// with a document to make field results reproducible.
class IDateTimeService {
 public:
  virtual std::chrono::system_clock::time_point Now() const = 0;

 protected:
  ~IDateTimeService() = default;
};

}  // namespace qw
