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
  static const auto table = BuildParagraphActions();
  return table[static_cast<size_t>(kind)];
}

// ---- the record ----

#define QW_DEFINE(Name, Type, Param, Use, Kind)                                \
  void ParagraphFormattingBase::Set##Name(Param value) {                       \
    if (!IsChangeAllowed()) return;                                            \
    constexpr auto option = UsedParagraphFormattingOption::Use;                \
    if (SameValue(Info().Name(), value) && Options().GetValue(option)) return; \
    SetValueCore##Name(value);                                                 \
    MutableOptions().SetValue(option, true);                                   \
  }
// Writing FirstLineIndentType or LineSpacingType also resets its twin value.
#define SetValueCoreFirstLineIndentType(v) \
  (MutableInfo().SetFirstLineIndentType(v), MutableInfo().SetFirstLineIndent(0))
#define SetValueCoreLineSpacingType(v) \
  (MutableInfo().SetLineSpacingType(v), MutableInfo().SetLineSpacing(0.0f))
#define SetValueCoreAfterAutoSpacing(v) MutableInfo().SetAfterAutoSpacing(v)
#define SetValueCoreAlignment(v) MutableInfo().SetAlignment(v)
#define SetValueCoreBackColor(v) MutableInfo().SetBackColor(v)
#define SetValueCoreBeforeAutoSpacing(v) MutableInfo().SetBeforeAutoSpacing(v)
#define SetValueCoreContextualSpacing(v) MutableInfo().SetContextualSpacing(v)
#define SetValueCoreFirstLineIndent(v) MutableInfo().SetFirstLineIndent(v)
#define SetValueCoreKeepLinesTogether(v) MutableInfo().SetKeepLinesTogether(v)
#define SetValueCoreKeepWithNext(v) MutableInfo().SetKeepWithNext(v)
#define SetValueCoreLeftIndent(v) MutableInfo().SetLeftIndent(v)
#define SetValueCoreLineSpacing(v) MutableInfo().SetLineSpacing(v)
#define SetValueCoreOutlineLevel(v) MutableInfo().SetOutlineLevel(v)
#define SetValueCorePageBreakBefore(v) MutableInfo().SetPageBreakBefore(v)
#define SetValueCoreRightIndent(v) MutableInfo().SetRightIndent(v)
#define SetValueCoreSpacingAfter(v) MutableInfo().SetSpacingAfter(v)
#define SetValueCoreSpacingBefore(v) MutableInfo().SetSpacingBefore(v)
#define SetValueCoreSuppressHyphenation(v) MutableInfo().SetSuppressHyphenation(v)
#define SetValueCoreSuppressLineNumbers(v) MutableInfo().SetSuppressLineNumbers(v)
#define SetValueCoreWidowOrphanControl(v) MutableInfo().SetWidowOrphanControl(v)
#define SetValueCoreLeftBorder(v) MutableInfo().SetLeftBorder(v)
#define SetValueCoreRightBorder(v) MutableInfo().SetRightBorder(v)
#define SetValueCoreTopBorder(v) MutableInfo().SetTopBorder(v)
#define SetValueCoreBottomBorder(v) MutableInfo().SetBottomBorder(v)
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

#define QW_DEFINE(Name, Type, Param, Use, Kind)                        \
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
#define QW_DIFF(Name) \
  if (target_merged.Name() != source_merged.Name()) target.Set##Name(source_merged.Name());
  QW_DIFF(Alignment)
  QW_DIFF(FirstLineIndent)
  QW_DIFF(FirstLineIndentType)
  QW_DIFF(LeftIndent)
  QW_DIFF(LineSpacingType)
  QW_DIFF(LineSpacing)
  QW_DIFF(RightIndent)
  QW_DIFF(SpacingAfter)
  QW_DIFF(SpacingBefore)
  QW_DIFF(SuppressHyphenation)
  QW_DIFF(SuppressLineNumbers)
  QW_DIFF(ContextualSpacing)
  QW_DIFF(PageBreakBefore)
  QW_DIFF(OutlineLevel)
  QW_DIFF(BackColor)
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
  if (take(O::UseAlignment)) info_.SetAlignment(info.Alignment());
  if (take(O::UseFirstLineIndent)) {
    info_.SetFirstLineIndentType(info.FirstLineIndentType());
    info_.SetFirstLineIndent(info.FirstLineIndent());
  }
  if (take(O::UseLeftIndent)) info_.SetLeftIndent(info.LeftIndent());
  if (take(O::UseLineSpacing)) {
    info_.SetLineSpacing(info.LineSpacing());
    info_.SetLineSpacingType(info.LineSpacingType());
  }
  if (take(O::UseRightIndent)) info_.SetRightIndent(info.RightIndent());
  if (take(O::UseSpacingAfter)) info_.SetSpacingAfter(info.SpacingAfter());
  if (take(O::UseSpacingBefore)) info_.SetSpacingBefore(info.SpacingBefore());
  if (take(O::UseSuppressHyphenation)) info_.SetSuppressHyphenation(info.SuppressHyphenation());
  if (take(O::UseSuppressLineNumbers)) info_.SetSuppressLineNumbers(info.SuppressLineNumbers());
  if (take(O::UseContextualSpacing)) info_.SetContextualSpacing(info.ContextualSpacing());
  if (take(O::UsePageBreakBefore)) info_.SetPageBreakBefore(info.PageBreakBefore());
  if (take(O::UseBeforeAutoSpacing)) info_.SetBeforeAutoSpacing(info.BeforeAutoSpacing());
  if (take(O::UseAfterAutoSpacing)) info_.SetAfterAutoSpacing(info.AfterAutoSpacing());
  if (take(O::UseKeepWithNext)) info_.SetKeepWithNext(info.KeepWithNext());
  if (take(O::UseKeepLinesTogether)) info_.SetKeepLinesTogether(info.KeepLinesTogether());
  if (take(O::UseWidowOrphanControl)) info_.SetWidowOrphanControl(info.WidowOrphanControl());
  if (take(O::UseOutlineLevel)) info_.SetOutlineLevel(info.OutlineLevel());
  if (take(O::UseBackColor)) info_.SetBackColor(info.BackColor());
  if (take(O::UseTopBorder)) info_.SetTopBorder(info.TopBorder());
  if (take(O::UseBottomBorder)) info_.SetBottomBorder(info.BottomBorder());
  if (take(O::UseLeftBorder)) info_.SetLeftBorder(info.LeftBorder());
  if (take(O::UseRightBorder)) info_.SetRightBorder(info.RightBorder());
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
