// Undoable paragraph formatting of a paragraph or a style, its cached records and the merge that
// resolves a paragraph's look over its styles and the document defaults.
#pragma once
#include <cstdint>
#include <memory>

#include "model/formatting/formatting_record.h"
#include "model/formatting/index_based_object.h"
#include "model/formatting/paragraph_formatting_info.h"
#include "model/formatting/unique_items_cache.h"

namespace qw {

// The values: name, value type, parameter type, use flag, change kind.
#define QW_PARAGRAPH_VALUES(X)                                                                    \
  X(AfterAutoSpacing, bool, bool, UseAfterAutoSpacing, AfterAutoSpacing, after_auto_spacing)      \
  X(Alignment, ParagraphAlignment, ParagraphAlignment, UseAlignment, Alignment, alignment)        \
  X(BackColor, AlphaColor, AlphaColor, UseBackColor, BackColor, back_color)                       \
  X(BeforeAutoSpacing, bool, bool, UseBeforeAutoSpacing, BeforeAutoSpacing, before_auto_spacing)  \
  X(ContextualSpacing, bool, bool, UseContextualSpacing, ContextualSpacing, contextual_spacing)   \
  X(FirstLineIndent, int32_t, int32_t, UseFirstLineIndent, FirstLineIndent, first_line_indent)    \
  X(FirstLineIndentType, ParagraphFirstLineIndent, ParagraphFirstLineIndent, UseFirstLineIndent,  \
    FirstLineIndentType, first_line_indent_type)                                                  \
  X(KeepLinesTogether, bool, bool, UseKeepLinesTogether, KeepLinesTogether, keep_lines_together)  \
  X(KeepWithNext, bool, bool, UseKeepWithNext, KeepWithNext, keep_with_next)                      \
  X(LeftIndent, int32_t, int32_t, UseLeftIndent, LeftIndent, left_indent)                         \
  X(LineSpacing, float, float, UseLineSpacing, LineSpacing, line_spacing)                         \
  X(LineSpacingType, ParagraphLineSpacing, ParagraphLineSpacing, UseLineSpacing, LineSpacingType, \
    line_spacing_type)                                                                            \
  X(OutlineLevel, int32_t, int32_t, UseOutlineLevel, OutlineLevel, outline_level)                 \
  X(PageBreakBefore, bool, bool, UsePageBreakBefore, PageBreakBefore, page_break_before)          \
  X(RightIndent, int32_t, int32_t, UseRightIndent, RightIndent, right_indent)                     \
  X(SpacingAfter, int32_t, int32_t, UseSpacingAfter, SpacingAfter, spacing_after)                 \
  X(SpacingBefore, int32_t, int32_t, UseSpacingBefore, SpacingBefore, spacing_before)             \
  X(SuppressHyphenation, bool, bool, UseSuppressHyphenation, SuppressHyphenation,                 \
    suppress_hyphenation)                                                                         \
  X(SuppressLineNumbers, bool, bool, UseSuppressLineNumbers, SuppressLineNumbers,                 \
    suppress_line_numbers)                                                                        \
  X(WidowOrphanControl, bool, bool, UseWidowOrphanControl, WidowOrphanControl,                    \
    widow_orphan_control)                                                                         \
  X(LeftBorder, const BorderInfo&, const BorderInfo&, UseLeftBorder, LeftBorder, left_border)     \
  X(RightBorder, const BorderInfo&, const BorderInfo&, UseRightBorder, RightBorder, right_border) \
  X(TopBorder, const BorderInfo&, const BorderInfo&, UseTopBorder, TopBorder, top_border)         \
  X(BottomBorder, const BorderInfo&, const BorderInfo&, UseBottomBorder, BottomBorder,            \
    bottom_border)

enum class ParagraphChangeKind : uint8_t {
  None,
  Alignment,
  LeftIndent,
  RightIndent,
  SpacingBefore,
  SpacingAfter,
  LineSpacingType,
  LineSpacing,
  FirstLineIndentType,
  FirstLineIndent,
  SuppressHyphenation,
  SuppressLineNumbers,
  ContextualSpacing,
  PageBreakBefore,
  BeforeAutoSpacing,
  AfterAutoSpacing,
  KeepWithNext,
  KeepLinesTogether,
  WidowOrphanControl,
  OutlineLevel,
  BackColor,
  ParagraphStyle,
  BatchUpdate,
  NumberingList,
  LeftBorder,
  RightBorder,
  TopBorder,
  BottomBorder
};
DocumentModelChangeActions ParagraphChangeActions(ParagraphChangeKind kind);

// Importers and commands write a record or an undoable properties object through one face.
class IParagraphProperties {
 public:
#define QW_DECLARE(Name, Type, Param, Flag, Kind, field) \
  virtual Type Name() const = 0;                         \
  virtual void Set##Name(Param value) = 0;
  QW_PARAGRAPH_VALUES(QW_DECLARE)
#undef QW_DECLARE

 protected:
  ~IParagraphProperties() = default;
};

class ParagraphFormattingBase
    : public FormattingRecord<ParagraphFormattingInfo, ParagraphFormattingOptions>,
      public IParagraphProperties {
 public:
  using FormattingRecord::CopyFrom;
  using FormattingRecord::FormattingRecord;

#define QW_DECLARE(Name, Type, Param, Flag, Kind, field) \
  Type Name() const override { return Info().field; }    \
  void Set##Name(Param value) override;
  QW_PARAGRAPH_VALUES(QW_DECLARE)
#undef QW_DECLARE

  bool IsChangeAllowed() const override;
  void ResetUse(uint32_t mask) { MutableOptions().ResetUse(mask); }
  // Turns a line-height factor (from an importer) into the line-spacing type it names.
  void SetMultipleLineSpacing(float line_spacing);
};

// Paragraphs and paragraph styles own paragraph properties; tab and frame properties use the
// same container.
class IParagraphPropertiesContainer {
 public:
  virtual CustomPieceTable* GetPieceTable() = 0;
  // Paragraph objects may be rebuilt: the item should address the paragraph by its index.
  virtual std::unique_ptr<IndexChangedHistoryItemCore> CreateParagraphPropertiesChangedHistoryItem(
      const IndexChange& change) = 0;
  virtual void OnParagraphPropertiesChanged() = 0;
  // The listener that tells which runs a change affects, when the owner has one.
  virtual IObtainAffectedRangeListener* ObtainAffectedRangeListener() { return nullptr; }

 protected:
  ~IParagraphPropertiesContainer() = default;
};

class MergedParagraphProperties;

class ParagraphProperties : public RichEditIndexBasedObject<ParagraphFormattingBase>,
                            public IParagraphProperties {
 public:
  explicit ParagraphProperties(IParagraphPropertiesContainer* owner);

#define QW_DECLARE(Name, Type, Param, Flag, Kind, field)     \
  Type Name() const override { return Info().Info().field; } \
  void Set##Name(Param value) override;                      \
  bool Use##Name() const { return Info().Options().GetValue(UsedParagraphFormattingOption::Flag); }
  QW_PARAGRAPH_VALUES(QW_DECLARE)
#undef QW_DECLARE

  bool UseVal(UsedParagraphFormattingOption option) const {
    return Info().Options().GetValue(option);
  }
  void Reset();
  void ResetAllUse();
  void ResetUse(uint32_t mask);
  void CopyFrom(const MergedParagraphProperties& merged);
  using RichEditIndexBasedObject::CopyFrom;
  void Merge(const ParagraphProperties& properties);
  static void ApplyPropertiesDiff(ParagraphProperties& target,
                                  const ParagraphFormattingInfo& target_merged,
                                  const ParagraphFormattingInfo& source_merged);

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

class MergedParagraphProperties {
 public:
  MergedParagraphProperties() = default;
  explicit MergedParagraphProperties(const ParagraphProperties& properties);
  MergedParagraphProperties(const ParagraphFormattingInfo& info,
                            ParagraphFormattingOptions options);
  MergedParagraphProperties(const MergedParagraphProperties& other);

  const ParagraphFormattingInfo& Info() const { return info_; }
  ParagraphFormattingOptions Options() const { return options_; }
  void SetOptions(ParagraphFormattingOptions options) { options_ = options; }

  void Merge(const ParagraphFormattingInfo& info, ParagraphFormattingOptions options);
  void Merge(const ParagraphProperties& properties) {
    Merge(properties.Info().Info(), properties.Info().Options());
  }
  void Merge(const MergedParagraphProperties& other) { Merge(other.info_, other.options_); }

 private:
  ParagraphFormattingInfo info_;
  ParagraphFormattingOptions options_;
};

class ParagraphFormattingInfoCache : public UniqueItemsCache<ParagraphFormattingInfo> {
 public:
  explicit ParagraphFormattingInfoCache(int32_t ten_points_in_model_units);
};

class ParagraphFormattingCache : public UniqueItemsCache<ParagraphFormattingBase> {
 public:
  ParagraphFormattingCache(CustomDocumentModel* document_model, CustomPieceTable* main_piece_table,
                           const ParagraphFormattingInfo& default_info);
  const ParagraphFormattingInfo& DefaultInfo() const { return GetItem(0).Info(); }
};

}  // namespace qw
