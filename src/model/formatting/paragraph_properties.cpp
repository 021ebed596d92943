#include "model/formatting/paragraph_properties.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/core/custom_document_model.h"
#include "model/formatting/document_cache.h"

namespace qw {
namespace {

using A = DocumentModelChangeAction;

std::array<DocumentModelChangeActions, 28> BuildParagraphActions() {
  using K = ParagraphChangeKind;
  const DocumentModelChangeActions ruler{A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout,
                                         A::ResetSelectionLayout, A::ResetRuler};
  const DocumentModelChangeActions horizontal{A::Redraw, A::ResetPrimaryLayout,
                                              A::ResetSecondaryLayout, A::ResetSelectionLayout,
                                              A::ForceResetHorizontalRuler};
  std::array<DocumentModelChangeActions, 28> table{};
  for (size_t k = 1; k < table.size(); ++k) table[k] = ruler;
  for (K k : {K::LeftIndent, K::RightIndent, K::FirstLineIndentType, K::FirstLineIndent,
              K::NumberingList})
    table[static_cast<size_t>(k)] = horizontal;
  table[static_cast<size_t>(K::PageBreakBefore)] = {A::Redraw, A::ResetAllPrimaryLayout,
                                                    A::ResetSecondaryLayout,
                                                    A::ResetSelectionLayout, A::ResetRuler};
  return table;
}

// Borders compare by value; everything else with ==.
template <typename T>
bool SameValue(const T& a, const T& b) {
  return a == b;
}
bool SameValue(const BorderInfo& a, const BorderInfo& b) { return a.IsEqual(&b); }

// Double-precision "same value" with the tolerance the line-height import expects.
bool SameDouble(double a, double b, double epsilon) {
  return std::fabs(a - b) <= std::max(epsilon, epsilon * std::min(std::fabs(a), std::fabs(b)));
}

}  // namespace

DocumentModelChangeActions ParagraphChangeActions(ParagraphChangeKind kind) {
  static const auto kTable = BuildParagraphActions();
  return kTable[static_cast<size_t>(kind)];
}

// ---- the record ----

#define QW_DEFINE(Name, Type, Param, Use, Kind, field)                        \
  void ParagraphFormattingBase::Set##Name(Param value) {                      \
    if (!IsChangeAllowed()) return;                                           \
    constexpr auto option = UsedParagraphFormattingOption::Use;               \
    if (SameValue(Info().field, value) && Options().GetValue(option)) return; \
    SetValueCore##Name(value);                                                \
    MutableOptions().SetValue(option, true);                                  \
  }
// Writing FirstLineIndentType or LineSpacingType also resets its twin value.
#define SetValueCoreFirstLineIndentType(v) \
  (MutableInfo().SetFirstLineIndentType(v), MutableInfo().SetFirstLineIndent(0))
#define SetValueCoreLineSpacingType(v) \
  (MutableInfo().SetLineSpacingType(v), MutableInfo().SetLineSpacing(0.0f))
#define SetValueCoreAfterAutoSpacing(v) MutableInfo().after_auto_spacing = (v)
#define SetValueCoreAlignment(v) MutableInfo().alignment = (v)
#define SetValueCoreBackColor(v) MutableInfo().back_color = (v)
#define SetValueCoreBeforeAutoSpacing(v) MutableInfo().before_auto_spacing = (v)
#define SetValueCoreContextualSpacing(v) MutableInfo().contextual_spacing = (v)
#define SetValueCoreFirstLineIndent(v) MutableInfo().SetFirstLineIndent(v)
#define SetValueCoreKeepLinesTogether(v) MutableInfo().keep_lines_together = (v)
#define SetValueCoreKeepWithNext(v) MutableInfo().keep_with_next = (v)
#define SetValueCoreLeftIndent(v) MutableInfo().left_indent = (v)
#define SetValueCoreLineSpacing(v) MutableInfo().SetLineSpacing(v)
#define SetValueCoreOutlineLevel(v) MutableInfo().SetOutlineLevel(v)
#define SetValueCorePageBreakBefore(v) MutableInfo().page_break_before = (v)
#define SetValueCoreRightIndent(v) MutableInfo().right_indent = (v)
#define SetValueCoreSpacingAfter(v) MutableInfo().SetSpacingAfter(v)
#define SetValueCoreSpacingBefore(v) MutableInfo().SetSpacingBefore(v)
#define SetValueCoreSuppressHyphenation(v) MutableInfo().suppress_hyphenation = (v)
#define SetValueCoreSuppressLineNumbers(v) MutableInfo().suppress_line_numbers = (v)
#define SetValueCoreWidowOrphanControl(v) MutableInfo().widow_orphan_control = (v)
#define SetValueCoreLeftBorder(v) MutableInfo().left_border = (v)
#define SetValueCoreRightBorder(v) MutableInfo().right_border = (v)
#define SetValueCoreTopBorder(v) MutableInfo().top_border = (v)
#define SetValueCoreBottomBorder(v) MutableInfo().bottom_border = (v)
QW_PARAGRAPH_VALUES(QW_DEFINE)
#undef QW_DEFINE

bool ParagraphFormattingBase::IsChangeAllowed() const {
  return DocumentModel()->DocumentCapabilities().ParagraphFormattingAllowed();
}

void ParagraphFormattingBase::SetMultipleLineSpacing(float line_spacing) {
  if (!(line_spacing > 0)) {
    SetLineSpacingType(ParagraphLineSpacing::Single);
    return;
  }
  SetLineSpacingType(ParagraphLineSpacing::Multiple);
  if (SameDouble(line_spacing, 2.0, 1e-12)) SetLineSpacingType(ParagraphLineSpacing::Double);
  if (SameDouble(line_spacing, 1.5, 1e-12)) SetLineSpacingType(ParagraphLineSpacing::Sesquialteral);
  if (SameDouble(line_spacing, 1.0, 1e-4)) SetLineSpacingType(ParagraphLineSpacing::Single);
  SetLineSpacing(line_spacing);
}

// ---- the undoable properties ----

ParagraphProperties::ParagraphProperties(IParagraphPropertiesContainer* owner)
    : RichEditIndexBasedObject(owner ? owner->GetPieceTable() : nullptr), owner_(owner) {}

#define QW_DEFINE(Name, Type, Param, Use, Kind, field)                 \
  void ParagraphProperties::Set##Name(Param value) {                   \
    if (SameValue(Info().Name(), value) &&                             \
        Info().Options().GetValue(UsedParagraphFormattingOption::Use)) \
      return;                                                          \
    SetPropertyValue([&](ParagraphFormattingBase& record) {            \
      record.Set##Name(value);                                         \
      return ParagraphChangeActions(ParagraphChangeKind::Kind);        \
    });                                                                \
  }
QW_PARAGRAPH_VALUES(QW_DEFINE)
#undef QW_DEFINE

ParagraphProperties::Cache& ParagraphProperties::GetCache() const {
  return DocumentModel()->Cache().ParagraphFormattingCache();
}

DocumentModelChangeActions ParagraphProperties::GetBatchUpdateChangeActions() const {
  return ParagraphChangeActions(ParagraphChangeKind::BatchUpdate);
}

std::unique_ptr<IndexChangedHistoryItemCore> ParagraphProperties::CreateIndexChangedHistoryItem(
    const IndexChange& change) {
  return owner_->CreateParagraphPropertiesChangedHistoryItem(change);
}

void ParagraphProperties::OnIndexChanged() { owner_->OnParagraphPropertiesChanged(); }

IObtainAffectedRangeListener* ParagraphProperties::GetObtainAffectedRangeListener() const {
  return owner_->ObtainAffectedRangeListener();
}

void ParagraphProperties::Reset() {
  Holder holder;
  ParagraphFormattingBase& record = GetInfoForModification(holder);
  const auto& defaults = GetCache().GetItem(0);
  record.ReplaceInfo(defaults.Info(), defaults.Options());
  ReplaceInfo(record, BatchUpdateChangeActions());
}

void ParagraphProperties::ResetAllUse() { ResetUse(ParagraphFormattingOptions::kAll); }

void ParagraphProperties::ResetUse(uint32_t mask) {
  Holder holder;
  ParagraphFormattingBase& record = GetInfoForModification(holder);
  record.ResetUse(mask);
  ReplaceInfo(record, BatchUpdateChangeActions());
}

void ParagraphProperties::CopyFrom(const MergedParagraphProperties& merged) {
  Holder holder;
  ParagraphFormattingBase& record = GetInfoForModification(holder);
  record.ReplaceInfo(merged.Info(), merged.Options());
  ReplaceInfo(record, BatchUpdateChangeActions());
}

void ParagraphProperties::Merge(const ParagraphProperties& properties) {
  MergedParagraphProperties merged(*this);
  merged.Merge(properties);
  CopyFrom(merged);
}

void ParagraphProperties::ApplyPropertiesDiff(ParagraphProperties& target,
                                              const ParagraphFormattingInfo& target_merged,
                                              const ParagraphFormattingInfo& source_merged) {
  // Automatic spacing, the keep and widow switches and the borders are not carried over.
#define QW_DIFF(Name, field) \
  if (target_merged.field != source_merged.field) target.Set##Name(source_merged.field);
  QW_DIFF(Alignment, alignment)
  QW_DIFF(FirstLineIndent, first_line_indent)
  QW_DIFF(FirstLineIndentType, first_line_indent_type)
  QW_DIFF(LeftIndent, left_indent)
  QW_DIFF(LineSpacingType, line_spacing_type)
  QW_DIFF(LineSpacing, line_spacing)
  QW_DIFF(RightIndent, right_indent)
  QW_DIFF(SpacingAfter, spacing_after)
  QW_DIFF(SpacingBefore, spacing_before)
  QW_DIFF(SuppressHyphenation, suppress_hyphenation)
  QW_DIFF(SuppressLineNumbers, suppress_line_numbers)
  QW_DIFF(ContextualSpacing, contextual_spacing)
  QW_DIFF(PageBreakBefore, page_break_before)
  QW_DIFF(OutlineLevel, outline_level)
  QW_DIFF(BackColor, back_color)
#undef QW_DIFF
}

// ---- merge ----

MergedParagraphProperties::MergedParagraphProperties(const ParagraphProperties& properties)
    : MergedParagraphProperties(properties.Info().Info(), properties.Info().Options()) {}

MergedParagraphProperties::MergedParagraphProperties(const ParagraphFormattingInfo& info,
                                                     ParagraphFormattingOptions options)
    : options_(options) {
  info_.CopyFrom(info);
}

MergedParagraphProperties::MergedParagraphProperties(const MergedParagraphProperties& other)
    : MergedParagraphProperties(other.info_, other.options_) {}

void MergedParagraphProperties::Merge(const ParagraphFormattingInfo& info,
                                      ParagraphFormattingOptions options) {
  using O = UsedParagraphFormattingOption;
  auto take = [&](O option) {
    if (options_.GetValue(option) || !options.GetValue(option)) return false;
    options_.SetValue(option, true);
    return true;
  };
  if (take(O::UseAlignment)) info_.alignment = info.alignment;
  if (take(O::UseFirstLineIndent)) {
    info_.SetFirstLineIndentType(info.first_line_indent_type);
    info_.SetFirstLineIndent(info.first_line_indent);
  }
  if (take(O::UseLeftIndent)) info_.left_indent = info.left_indent;
  if (take(O::UseLineSpacing)) {
    info_.SetLineSpacing(info.line_spacing);
    info_.SetLineSpacingType(info.line_spacing_type);
  }
  if (take(O::UseRightIndent)) info_.right_indent = info.right_indent;
  if (take(O::UseSpacingAfter)) info_.SetSpacingAfter(info.spacing_after);
  if (take(O::UseSpacingBefore)) info_.SetSpacingBefore(info.spacing_before);
  if (take(O::UseSuppressHyphenation)) info_.suppress_hyphenation = info.suppress_hyphenation;
  if (take(O::UseSuppressLineNumbers)) info_.suppress_line_numbers = info.suppress_line_numbers;
  if (take(O::UseContextualSpacing)) info_.contextual_spacing = info.contextual_spacing;
  if (take(O::UsePageBreakBefore)) info_.page_break_before = info.page_break_before;
  if (take(O::UseBeforeAutoSpacing)) info_.before_auto_spacing = info.before_auto_spacing;
  if (take(O::UseAfterAutoSpacing)) info_.after_auto_spacing = info.after_auto_spacing;
  if (take(O::UseKeepWithNext)) info_.keep_with_next = info.keep_with_next;
  if (take(O::UseKeepLinesTogether)) info_.keep_lines_together = info.keep_lines_together;
  if (take(O::UseWidowOrphanControl)) info_.widow_orphan_control = info.widow_orphan_control;
  if (take(O::UseOutlineLevel)) info_.outline_level = info.outline_level;
  if (take(O::UseBackColor)) info_.back_color = info.back_color;
  if (take(O::UseTopBorder)) info_.top_border = info.top_border;
  if (take(O::UseBottomBorder)) info_.bottom_border = info.bottom_border;
  if (take(O::UseLeftBorder)) info_.left_border = info.left_border;
  if (take(O::UseRightBorder)) info_.right_border = info.right_border;
}

// ---- caches ----

ParagraphFormattingInfoCache::ParagraphFormattingInfoCache(int32_t ten_points_in_model_units) {
  AppendDefaultItem(ParagraphFormattingInfo::CreateDefault(ten_points_in_model_units));
}

ParagraphFormattingCache::ParagraphFormattingCache(CustomDocumentModel* document_model,
                                                   CustomPieceTable* main_piece_table,
                                                   const ParagraphFormattingInfo& default_info) {
  AppendDefaultItem(ParagraphFormattingBase(main_piece_table, document_model, &default_info,
                                            ParagraphFormattingOptions()));
  AppendDefaultItem(
      ParagraphFormattingBase(main_piece_table, document_model, &default_info,
                              ParagraphFormattingOptions(ParagraphFormattingOptions::kAll)));
}

}  // namespace qw
