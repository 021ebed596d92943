// Undoable frame properties of a paragraph or a paragraph style, and their merged view.
#pragma once
#include <cstdint>
#include <memory>

#include "model/formatting/formatting_properties.h"
#include "model/formatting/formatting_record.h"
#include "model/formatting/frame_formatting_info.h"
#include "model/formatting/unique_items_cache.h"

namespace qw {

// One frame value: its field in the record and its use flag.
template <typename V>
struct FrameValue {
  using Type = V;
  V ParagraphFrameFormattingInfo::*field;
  ParagraphFrameOption option;
};

namespace frame_value {
using I = ParagraphFrameFormattingInfo;
using O = ParagraphFrameOption;
inline constexpr FrameValue<int32_t> kHorizontalPosition{&I::horizontal_position,
                                                         O::UseHorizontalPosition};
inline constexpr FrameValue<int32_t> kVerticalPosition{&I::vertical_position,
                                                       O::UseVerticalPosition};
inline constexpr FrameValue<int32_t> kHorizontalPadding{&I::horizontal_padding,
                                                        O::UseHorizontalPadding};
inline constexpr FrameValue<int32_t> kVerticalPadding{&I::vertical_padding, O::UseVerticalPadding};
inline constexpr FrameValue<ParagraphFrameHorizontalRule> kHorizontalRule{&I::horizontal_rule,
                                                                          O::UseHorizontalRule};
inline constexpr FrameValue<ParagraphFrameTextWrapType> kTextWrapType{&I::text_wrap_type,
                                                                      O::UseTextWrapType};
inline constexpr FrameValue<int32_t> kX{&I::x, O::UseX};
inline constexpr FrameValue<int32_t> kY{&I::y, O::UseY};
inline constexpr FrameValue<int32_t> kWidth{&I::width, O::UseWidth};
inline constexpr FrameValue<int32_t> kHeight{&I::height, O::UseHeight};
inline constexpr FrameValue<ParagraphFrameHorizontalPositionAlignment> kHorizontalPositionAlignment{
    &I::horizontal_position_alignment, O::UseHorizontalPositionAlignment};
inline constexpr FrameValue<ParagraphFrameVerticalPositionAlignment> kVerticalPositionAlignment{
    &I::vertical_position_alignment, O::UseVerticalPositionAlignment};
inline constexpr FrameValue<ParagraphFrameHorizontalPositionType> kHorizontalPositionType{
    &I::horizontal_position_type, O::UseHorizontalPositionType};
inline constexpr FrameValue<ParagraphFrameVerticalPositionType> kVerticalPositionType{
    &I::vertical_position_type, O::UseVerticalPositionType};
inline constexpr FrameValue<DropCapLocation> kDropCap{&I::drop_cap, O::UseDropCap};
inline constexpr FrameValue<int32_t> kDropCapVerticalHeightInLines{
    &I::drop_cap_vertical_height_in_lines, O::UseDropCapVerticalHeightInLines};
inline constexpr FrameValue<bool> kLockFrameAnchorToParagraph{&I::lock_frame_anchor_to_paragraph,
                                                              O::UseLockFrameAnchorToParagraph};
}  // namespace frame_value

// Calls `visit` with each of the values.
template <typename Visit>
void ForEachFrameValue(Visit&& visit) {
  namespace v = frame_value;
  visit(v::kHorizontalPosition);
  visit(v::kVerticalPosition);
  visit(v::kHorizontalPadding);
  visit(v::kVerticalPadding);
  visit(v::kHorizontalRule);
  visit(v::kTextWrapType);
  visit(v::kX);
  visit(v::kY);
  visit(v::kWidth);
  visit(v::kHeight);
  visit(v::kHorizontalPositionAlignment);
  visit(v::kVerticalPositionAlignment);
  visit(v::kHorizontalPositionType);
  visit(v::kVerticalPositionType);
  visit(v::kDropCap);
  visit(v::kDropCapVerticalHeightInLines);
  visit(v::kLockFrameAnchorToParagraph);
}

// The named reads and writes of the frame values, over the class's `FrameValues()` and its one
// template `Set`.
template <typename Derived>
class FrameValueAccessors {
 public:
  int32_t HorizontalPosition() const { return Values().horizontal_position; }
  void SetHorizontalPosition(int32_t value) { Self().Set(frame_value::kHorizontalPosition, value); }
  int32_t VerticalPosition() const { return Values().vertical_position; }
  void SetVerticalPosition(int32_t value) { Self().Set(frame_value::kVerticalPosition, value); }
  int32_t HorizontalPadding() const { return Values().horizontal_padding; }
  void SetHorizontalPadding(int32_t value) { Self().Set(frame_value::kHorizontalPadding, value); }
  int32_t VerticalPadding() const { return Values().vertical_padding; }
  void SetVerticalPadding(int32_t value) { Self().Set(frame_value::kVerticalPadding, value); }
  ParagraphFrameHorizontalRule HorizontalRule() const { return Values().horizontal_rule; }
  void SetHorizontalRule(ParagraphFrameHorizontalRule value) {
    Self().Set(frame_value::kHorizontalRule, value);
  }
  ParagraphFrameTextWrapType TextWrapType() const { return Values().text_wrap_type; }
  void SetTextWrapType(ParagraphFrameTextWrapType value) {
    Self().Set(frame_value::kTextWrapType, value);
  }
  int32_t X() const { return Values().x; }
  void SetX(int32_t value) { Self().Set(frame_value::kX, value); }
  int32_t Y() const { return Values().y; }
  void SetY(int32_t value) { Self().Set(frame_value::kY, value); }
  int32_t Width() const { return Values().width; }
  void SetWidth(int32_t value) { Self().Set(frame_value::kWidth, value); }
  int32_t Height() const { return Values().height; }
  void SetHeight(int32_t value) { Self().Set(frame_value::kHeight, value); }
  ParagraphFrameHorizontalPositionAlignment HorizontalPositionAlignment() const {
    return Values().horizontal_position_alignment;
  }
  void SetHorizontalPositionAlignment(ParagraphFrameHorizontalPositionAlignment value) {
    Self().Set(frame_value::kHorizontalPositionAlignment, value);
  }
  ParagraphFrameVerticalPositionAlignment VerticalPositionAlignment() const {
    return Values().vertical_position_alignment;
  }
  void SetVerticalPositionAlignment(ParagraphFrameVerticalPositionAlignment value) {
    Self().Set(frame_value::kVerticalPositionAlignment, value);
  }
  ParagraphFrameHorizontalPositionType HorizontalPositionType() const {
    return Values().horizontal_position_type;
  }
  void SetHorizontalPositionType(ParagraphFrameHorizontalPositionType value) {
    Self().Set(frame_value::kHorizontalPositionType, value);
  }
  ParagraphFrameVerticalPositionType VerticalPositionType() const {
    return Values().vertical_position_type;
  }
  void SetVerticalPositionType(ParagraphFrameVerticalPositionType value) {
    Self().Set(frame_value::kVerticalPositionType, value);
  }
  DropCapLocation DropCap() const { return Values().drop_cap; }
  void SetDropCap(DropCapLocation value) { Self().Set(frame_value::kDropCap, value); }
  int32_t DropCapVerticalHeightInLines() const {
    return Values().drop_cap_vertical_height_in_lines;
  }
  void SetDropCapVerticalHeightInLines(int32_t value) {
    Self().Set(frame_value::kDropCapVerticalHeightInLines, value);
  }
  bool LockFrameAnchorToParagraph() const { return Values().lock_frame_anchor_to_paragraph; }
  void SetLockFrameAnchorToParagraph(bool value) {
    Self().Set(frame_value::kLockFrameAnchorToParagraph, value);
  }

 protected:
  ~FrameValueAccessors() = default;

 private:
  const ParagraphFrameFormattingInfo& Values() const {
    return static_cast<const Derived&>(*this).FrameValues();
  }
  Derived& Self() { return static_cast<Derived&>(*this); }
};

// Every frame change re-lays-out the paragraph and its ruler.
DocumentModelChangeActions FrameChangeActions();

class ParagraphFrameFormattingBase
    : public FormattingRecord<ParagraphFrameFormattingInfo, ParagraphFrameFormattingOptions>,
      public FrameValueAccessors<ParagraphFrameFormattingBase> {
 public:
  using FormattingRecord::CopyFrom;
  using FormattingRecord::FormattingRecord;

  const ParagraphFrameFormattingInfo& FrameValues() const { return Info(); }
  // Nothing when the value and its flag are set or the document refuses paragraph formatting.
  template <typename V>
  void Set(const FrameValue<V>& value, const V& new_value) {
    if (Info().*value.field == new_value && Options().GetValue(value.option)) return;
    if (!IsChangeAllowed()) return;
    MutableInfo().*value.field = new_value;
    MutableOptions().SetValue(value.option, true);
  }

  bool IsChangeAllowed() const override;
  void ResetUse(uint32_t mask) { MutableOptions().ResetUse(mask); }
};

class FrameProperties;
struct FrameTraits {
  using Properties = FrameProperties;
  using Record = ParagraphFrameFormattingBase;
  using Option = ParagraphFrameOption;
  using Mask = uint32_t;
  static UniqueItemsCache<ParagraphFrameFormattingBase>& GetCache(
      CustomDocumentModel& document_model);
  static DocumentModelChangeActions BatchUpdateChangeActions() { return FrameChangeActions(); }
};

class FrameProperties : public FormattingProperties<FrameTraits>,
                        public FrameValueAccessors<FrameProperties> {
 public:
  // Index 0: no flag; index 2: every flag with the default values, which means "no frame".
  static constexpr int32_t kResetIndex = 0;
  static constexpr int32_t kDefaultIndex = 2;

  using FormattingProperties::FormattingProperties;

  const ParagraphFrameFormattingInfo& FrameValues() const { return Info().Info(); }
  // One undoable change; nothing when the value and its flag are set.
  template <typename V>
  void Set(const FrameValue<V>& value, const V& new_value) {
    if (Info().Info().*value.field == new_value && GetUse(value.option)) return;
    SetPropertyValue([&](ParagraphFrameFormattingBase& record) {
      record.Set(value, new_value);
      return FrameChangeActions();
    });
  }

  bool UseHorizontalPosition() const { return GetUse(Option::UseHorizontalPosition); }
  bool UseVerticalPosition() const { return GetUse(Option::UseVerticalPosition); }
  bool UseHorizontalPadding() const { return GetUse(Option::UseHorizontalPadding); }
  bool UseVerticalPadding() const { return GetUse(Option::UseVerticalPadding); }
  bool UseHorizontalRule() const { return GetUse(Option::UseHorizontalRule); }
  bool UseTextWrapType() const { return GetUse(Option::UseTextWrapType); }
  bool UseX() const { return GetUse(Option::UseX); }
  bool UseY() const { return GetUse(Option::UseY); }
  bool UseWidth() const { return GetUse(Option::UseWidth); }
  bool UseHeight() const { return GetUse(Option::UseHeight); }
  bool UseHorizontalPositionAlignment() const {
    return GetUse(Option::UseHorizontalPositionAlignment);
  }
  bool UseVerticalPositionAlignment() const { return GetUse(Option::UseVerticalPositionAlignment); }
  bool UseHorizontalPositionType() const { return GetUse(Option::UseHorizontalPositionType); }
  bool UseVerticalPositionType() const { return GetUse(Option::UseVerticalPositionType); }
  bool UseDropCap() const { return GetUse(Option::UseDropCap); }
  bool UseDropCapVerticalHeightInLines() const {
    return GetUse(Option::UseDropCapVerticalHeightInLines);
  }
  bool UseLockFrameAnchorToParagraph() const {
    return GetUse(Option::UseLockFrameAnchorToParagraph);
  }

  void MakeDefault();
  using FormattingProperties::CopyFrom;
  bool CanMerge(const FrameProperties& other) const;
  void Merge(const FrameProperties& other);
  static void ApplyPropertiesDiff(FrameProperties& target,
                                  const ParagraphFrameFormattingInfo& target_merged,
                                  const ParagraphFrameFormattingInfo& source_merged);

 protected:
  // A paragraph frees or replaces its frame properties freely; the item holds the object's
  // handle on the main story, so an undo after that finds no object instead of a dangling one.
  std::unique_ptr<IndexChangedHistoryItemCore> CreateIndexChangedHistoryItem(
      const IndexChange& change) override;
  void ExecuteUnrecordedIndexChange(const IndexChange& change) override { ExecuteOwnItem(change); }
};

extern template class FormattingProperties<FrameTraits>;

class MergedFrameProperties
    : public MergedProperties<ParagraphFrameFormattingInfo, ParagraphFrameFormattingOptions,
                              FrameProperties> {
 public:
  using MergedProperties::MergedProperties;

  void Merge(const FrameProperties* properties);
  void Merge(const MergedFrameProperties* other);
  bool CanMerge(const MergedFrameProperties& other) const {
    return CanMergeFrames(info_, options_, other.info_, other.options_);
  }
  bool IsParagraphFrame() const { return qw::IsParagraphFrame(info_, options_); }
  // The options are not compared.
  bool Equals(const MergedFrameProperties& other) const { return info_ == other.info_; }
};

// Three records on the default value: 0 no flag, 1 and 2 every flag (2 is what MakeDefault picks,
// and what a look-up of the full default finds, as the newest equal record wins).
class ParagraphFrameFormattingCache : public UniqueItemsCache<ParagraphFrameFormattingBase> {
 public:
  ParagraphFrameFormattingCache(CustomDocumentModel* document_model,
                                CustomPieceTable* main_piece_table);
};

}  // namespace qw
