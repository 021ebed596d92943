// Undoable frame properties of a paragraph or a paragraph style, and their merged view.
#pragma once
#include <cstdint>
#include <memory>

#include "model/formatting/formatting_record.h"
#include "model/formatting/frame_formatting_info.h"
#include "model/formatting/index_based_object.h"
#include "model/formatting/paragraph_properties.h"

namespace qw {

#define QW_FRAME_VALUES(V)                                                                  \
  V(HorizontalPosition, int32_t, horizontal_position)                                       \
  V(VerticalPosition, int32_t, vertical_position)                                           \
  V(HorizontalPadding, int32_t, horizontal_padding)                                         \
  V(VerticalPadding, int32_t, vertical_padding)                                             \
  V(HorizontalRule, ParagraphFrameHorizontalRule, horizontal_rule)                          \
  V(TextWrapType, ParagraphFrameTextWrapType, text_wrap_type)                               \
  V(X, int32_t, x)                                                                          \
  V(Y, int32_t, y)                                                                          \
  V(Width, int32_t, width)                                                                  \
  V(Height, int32_t, height)                                                                \
  V(HorizontalPositionAlignment, ParagraphFrameHorizontalPositionAlignment,                 \
    horizontal_position_alignment)                                                          \
  V(VerticalPositionAlignment, ParagraphFrameVerticalPositionAlignment,                     \
    vertical_position_alignment)                                                            \
  V(HorizontalPositionType, ParagraphFrameHorizontalPositionType, horizontal_position_type) \
  V(VerticalPositionType, ParagraphFrameVerticalPositionType, vertical_position_type)       \
  V(DropCap, DropCapLocation, drop_cap)                                                     \
  V(DropCapVerticalHeightInLines, int32_t, drop_cap_vertical_height_in_lines)               \
  V(LockFrameAnchorToParagraph, bool, lock_frame_anchor_to_paragraph)

// Every frame change re-lays-out the paragraph and its ruler.
DocumentModelChangeActions FrameChangeActions();

class ParagraphFrameFormattingBase
    : public FormattingRecord<ParagraphFrameFormattingInfo, ParagraphFrameFormattingOptions> {
 public:
  using FormattingRecord::CopyFrom;
  using FormattingRecord::FormattingRecord;

#define QW_DECLARE(Name, Type, field)        \
  Type Name() const { return Info().field; } \
  void Set##Name(Type value);
  QW_FRAME_VALUES(QW_DECLARE)
#undef QW_DECLARE

  bool IsChangeAllowed() const override;
  void ResetUse(uint32_t mask) {
    SetOptions(ParagraphFrameFormattingOptions(Options().Value() & ~mask));
  }
};

class MergedFrameProperties;

class FrameProperties : public RichEditIndexBasedObject<ParagraphFrameFormattingBase> {
 public:
  // Index 0: no flag; index 2: every flag with the default values, which means "no frame".
  static constexpr int32_t kResetIndex = 0;
  static constexpr int32_t kDefaultIndex = 2;

  explicit FrameProperties(IParagraphPropertiesContainer* owner);

#define QW_DECLARE(Name, Type, field)               \
  Type Name() const { return Info().Info().field; } \
  void Set##Name(Type value);                       \
  bool Use##Name() const { return Info().Options().GetValue(ParagraphFrameOption::Use##Name); }
  QW_FRAME_VALUES(QW_DECLARE)
#undef QW_DECLARE

  void Reset();
  void ResetUse(uint32_t mask);
  void ResetAllUse();
  void MakeDefault();
  void CopyFrom(const MergedFrameProperties& merged);
  using RichEditIndexBasedObject::CopyFrom;
  bool CanMerge(const FrameProperties& other) const;
  void Merge(const FrameProperties& other);
  // Same model: same index; across models: equal records.
  bool Equals(const FrameProperties& other) const;
  static void ApplyPropertiesDiff(FrameProperties& target,
                                  const ParagraphFrameFormattingInfo& target_merged,
                                  const ParagraphFrameFormattingInfo& source_merged);

 protected:
  Cache& GetCache() const override;
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override;
  std::unique_ptr<IndexChangedHistoryItemCore> CreateIndexChangedHistoryItem(
      const IndexChange& change) override;
  void OnIndexChanged() override;
  IObtainAffectedRangeListener* GetObtainAffectedRangeListener() const override;

 private:
  IParagraphPropertiesContainer* owner_;  // not owned
};

class MergedFrameProperties {
 public:
  explicit MergedFrameProperties(const FrameProperties& properties);
  MergedFrameProperties(const MergedFrameProperties& other);

  const ParagraphFrameFormattingInfo& Info() const { return info_; }
  ParagraphFrameFormattingOptions Options() const { return options_; }
  void Merge(const FrameProperties* properties);
  void Merge(const MergedFrameProperties* other);
  bool CanMerge(const MergedFrameProperties& other) const {
    return CanMergeFrames(info_, options_, other.info_, other.options_);
  }
  bool IsParagraphFrame() const { return qw::IsParagraphFrame(info_, options_); }
  // The options are not compared.
  bool Equals(const MergedFrameProperties& other) const { return info_ == other.info_; }

 private:
  ParagraphFrameFormattingInfo info_;
  ParagraphFrameFormattingOptions options_;
};

// Three records on the default value: 0 no flag, 1 and 2 every flag (2 is what MakeDefault picks,
// and what a look-up of the full default finds, as the newest equal record wins).
class ParagraphFrameFormattingCache : public UniqueItemsCache<ParagraphFrameFormattingBase> {
 public:
  ParagraphFrameFormattingCache(CustomDocumentModel* document_model,
                                CustomPieceTable* main_piece_table);
};

}  // namespace qw
