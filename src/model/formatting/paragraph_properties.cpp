/*
 * Holds the rules for changing, comparing and merging paragraph formatting. A change kind is
 * turned into layout actions by a table built once. Merging works on a record plus its use flags:
 * a value counts only when its flag is set, and the first source to set it wins, so callers merge
 * from the most specific source to the most general. The caches at the end are given the default
 * records that other formatting starts from.
 */
#include "model/formatting/paragraph_properties.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/core/custom_document_model.h"
#include "model/formatting/document_cache.h"

namespace qw {
namespace {

using A = DocumentModelChangeAction;

// Builds the table indexed by ParagraphChangeKind. Entry 0 stays without actions, and the others
// get the common set first, so the exceptions must be written after the loop or they would be
// overwritten.
std::array<DocumentModelChangeActions, 29> BuildParagraphActions() {
  using K = ParagraphChangeKind;
  const DocumentModelChangeActions ruler{A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout,
                                         A::ResetSelectionLayout, A::ResetRuler};
  const DocumentModelChangeActions horizontal{A::Redraw, A::ResetPrimaryLayout,
                                              A::ResetSecondaryLayout, A::ResetSelectionLayout,
                                              A::ForceResetHorizontalRuler};
  std::array<DocumentModelChangeActions, 29> table{};
  for (size_t k = 1; k < table.size(); ++k) table[k] = ruler;
  for (K k : {K::LeftIndent, K::RightIndent, K::FirstLineIndentType, K::FirstLineIndent,
              K::NumberingList})
    table[static_cast<size_t>(k)] = horizontal;
  // Differs from the common set in one action: ResetAllPrimaryLayout takes the place of
  // ResetPrimaryLayout.
  table[static_cast<size_t>(K::PageBreakBefore)] = {A::Redraw, A::ResetAllPrimaryLayout,
                                                    A::ResetSecondaryLayout,
                                                    A::ResetSelectionLayout, A::ResetRuler};
  return table;
}

// Double-precision "same value" with the tolerance the line-height import expects.
bool SameDouble(double a, double b, double epsilon) {
  // The tolerance is absolute while the smaller number is below 1 and grows with it above: for 2.0
  // and 1e-12 it is 2e-12.
  return std::fabs(a - b) <= std::max(epsilon, epsilon * std::min(std::fabs(a), std::fabs(b)));
}

}  // namespace

DocumentModelChangeActions ParagraphChangeActions(ParagraphChangeKind kind) {
  // Built on the first call and reused. The lookup below is unchecked, so a new kind past the last
  // entry needs a larger table.
  static const auto kTable = BuildParagraphActions();
  return kTable[static_cast<size_t>(kind)];
}

// ---- the record ----

bool ParagraphFormattingBase::IsChangeAllowed() const {
  // Asked anew on each call, so a change of the document's capabilities takes effect at once.
  return DocumentModel()->DocumentCapabilities().ParagraphFormattingAllowed();
}

void ParagraphFormattingBase::SetMultipleLineSpacing(float line_spacing) {
  // Written as a negation so that NaN lands here too, along with zero and negative values. The
  // stored line spacing number is left as it is.
  if (!(line_spacing > 0)) {
    SetLineSpacingType(ParagraphLineSpacing::Single);
    return;
  }
  // Multiple is the starting assumption, and a match below replaces it.
  SetLineSpacingType(ParagraphLineSpacing::Multiple);
  if (SameDouble(line_spacing, 2.0, 1e-12)) SetLineSpacingType(ParagraphLineSpacing::Double);
  if (SameDouble(line_spacing, 1.5, 1e-12)) SetLineSpacingType(ParagraphLineSpacing::Sesquialteral);
  // The tolerance is much wider here: 1.00005 still counts as Single, while 1.15 matches none of
  // the three and stays Multiple.
  if (SameDouble(line_spacing, 1.0, 1e-4)) SetLineSpacingType(ParagraphLineSpacing::Single);
  // The number is stored for the named kinds as well, so Double is kept together with its 2.0.
  SetLineSpacing(line_spacing);
}

// ---- the undoable properties ----

UniqueItemsCache<ParagraphFormattingBase>& ParagraphTraits::GetCache(
    CustomDocumentModel& document_model) {
  return document_model.Cache().ParagraphFormattingCache();
}

// Generates the template's members for paragraphs in this source file.
template class FormattingProperties<ParagraphTraits>;

// Fills the gaps in this object from the other one. The merge starts from its own values, so what
// it already sets wins; the result is then written back in one step.
void ParagraphProperties::Merge(const ParagraphProperties& properties) {
  MergedParagraphProperties merged(*this);
  merged.Merge(properties);
  CopyFrom(merged);
}

void ParagraphProperties::ApplyPropertiesDiff(ParagraphProperties& target,
                                              const ParagraphFormattingInfo& target_merged,
                                              const ParagraphFormattingInfo& source_merged) {
  // Automatic spacing, the keep and widow switches and the borders are not carried over.
  namespace v = paragraph_value;
  // The list decides what is carried over: a new paragraph value reaches the target only once its
  // descriptor is added here.
  SetDifferingValues(target, target_merged, source_merged, v::kAlignment, v::kFirstLineIndent,
                     v::kFirstLineIndentType, v::kLeftIndent, v::kLineSpacingType, v::kLineSpacing,
                     v::kRightIndent, v::kSpacingAfter, v::kSpacingBefore, v::kSuppressHyphenation,
                     v::kSuppressLineNumbers, v::kContextualSpacing, v::kPageBreakBefore,
                     v::kOutlineLevel, v::kBackColor, v::kRightToLeft);
}

// ---- merge ----

template <>
void MergedProperties<ParagraphFormattingInfo, ParagraphFormattingOptions,
                      ParagraphProperties>::Merge(const ParagraphFormattingInfo& info,
                                                  ParagraphFormattingOptions options) {
  using O = UsedParagraphFormattingOption;
  // Claims an option if it is still open here and set in the source, and marks it as used. If
  // direct formatting sets the alignment and a style sets alignment and left indent, merging the
  // style brings in the left indent alone. A true answer must be followed by copying the value,
  // since the flag is already set.
  auto take = [&](O option) {
    if (options_.GetValue(option) || !options.GetValue(option)) return false;
    options_.SetValue(option, true);
    return true;
  };
  if (take(O::UseAlignment)) info_.alignment = info.alignment;
  // One flag covers both the kind and the amount, so they travel together; an indent taken without
  // its kind could turn from hanging into indented.
  if (take(O::UseFirstLineIndent)) {
    info_.SetFirstLineIndentType(info.first_line_indent_type);
    info_.SetFirstLineIndent(info.first_line_indent);
  }
  if (take(O::UseLeftIndent)) info_.left_indent = info.left_indent;
  // The number means a factor or a length depending on its type, so both must come from the same
  // source: 1.15 from a Multiple makes no sense under Exactly.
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
  if (take(O::UseRightToLeft)) info_.right_to_left = info.right_to_left;
  if (take(O::UseOutlineLevel)) info_.outline_level = info.outline_level;
  if (take(O::UseBackColor)) info_.back_color = info.back_color;
  if (take(O::UseTopBorder)) info_.top_border = info.top_border;
  if (take(O::UseBottomBorder)) info_.bottom_border = info.bottom_border;
  if (take(O::UseLeftBorder)) info_.left_border = info.left_border;
  if (take(O::UseRightBorder)) info_.right_border = info.right_border;
}

// ---- caches ----

ParagraphFormattingInfoCache::ParagraphFormattingInfoCache(int32_t ten_points_in_model_units) {
  // Places the default record in the cache at construction, before other code can ask for an item.
  AppendDefaultItem(ParagraphFormattingInfo::CreateDefault(ten_points_in_model_units));
}

ParagraphFormattingCache::ParagraphFormattingCache(CustomDocumentModel* document_model,
                                                   CustomPieceTable* main_piece_table,
                                                   const ParagraphFormattingInfo& default_info) {
  // Two items with the same values but different flags. This one has default-constructed options,
  // for formatting that leaves its values to be supplied by a merge.
  AppendDefaultItem(ParagraphFormattingBase(main_piece_table, document_model, &default_info,
                                            ParagraphFormattingOptions()));
  // Here the 23 use flags are set, so a merge that starts from this item takes nothing from later
  // sources. The order of the two calls fixes which item comes first in the cache, so swapping
  // them would exchange their places.
  AppendDefaultItem(
      ParagraphFormattingBase(main_piece_table, document_model, &default_info,
                              ParagraphFormattingOptions(ParagraphFormattingOptions::kAll)));
}

}  // namespace qw
