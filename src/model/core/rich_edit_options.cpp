#include "model/core/rich_edit_options.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>

namespace qw {
namespace {

// Zoom factors closer than this (relative to the smaller one, and at least this absolutely)
// count as equal, so that float noise is never reported as a change.
constexpr float kZoomTolerance = 1e-4f;

bool SameZoom(float a, float b) {
  return std::fabs(a - b) <=
         std::max(kZoomTolerance * std::min(std::fabs(a), std::fabs(b)), kZoomTolerance);
}

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
  const icu::UnicodeString ua(false, a.data(), static_cast<int32_t>(a.size()));
  const icu::UnicodeString ub(false, b.data(), static_cast<int32_t>(b.size()));
  return ua.caseCompare(ub, U_FOLD_CASE_DEFAULT) == 0;
}

bool NonEmptyMatch(std::u16string_view option_value, std::u16string_view range_value) {
  return !option_value.empty() && EqualIgnoringCase(option_value, range_value);
}

}  // namespace

void RichEditBehaviorOptions::SetMinZoomFactor(float value) {
  const float stored = std::max(std::min(max_zoom_factor_, value), kMinZoomFactorLimit);
  if (SameZoom(min_zoom_factor_, stored)) return;
  min_zoom_factor_ = stored;
  DoChanged(RichEditOptionsAction::MinZoomFactor);
}

void RichEditBehaviorOptions::SetMaxZoomFactor(float value) {
  const float stored = std::min(std::max(min_zoom_factor_, value), kMaxZoomFactorLimit);
  if (SameZoom(max_zoom_factor_, stored)) return;
  max_zoom_factor_ = stored;
  DoChanged(RichEditOptionsAction::MaxZoomFactor);
}

void RichEditBehaviorOptions::DoReset() {
  RichEditNotificationOptions::DoReset();
  // The maximum first, so that a fresh object ends at the full range.
  SetMaxZoomFactor(kMaxZoomFactorLimit);
  SetMinZoomFactor(kMinZoomFactorLimit);
}

void RichEditBehaviorOptions::Assign(const RichEditBehaviorOptions& source) {
  Locked([this, &source] {
    AssignOptions(source);
    // Widen first so that the copied limits are not clamped by the old ones.
    SetMaxZoomFactor(kMaxZoomFactorLimit);
    SetMinZoomFactor(source.min_zoom_factor_);
    SetMaxZoomFactor(source.max_zoom_factor_);
  });
}

void FieldOptions::CopyFrom(const FieldOptions& options) {
  highlight_color_.SetSilently(options.highlight_color_.Get());
  highlight_mode_.SetSilently(options.highlight_mode_.Get());
  use_current_culture_date_time_format_.SetSilently(
      options.use_current_culture_date_time_format_.Get());
}

bool AuthenticationOptions::GrantsRange(std::u16string_view range_user_name,
                                        std::u16string_view range_group) const {
  if (NonEmptyMatch(user_name_.Get(), range_user_name) ||
      NonEmptyMatch(e_mail_.Get(), range_user_name))
    return true;
  return EqualIgnoringCase(range_group, u"Everyone") || NonEmptyMatch(group_.Get(), range_group);
}

}  // namespace qw
