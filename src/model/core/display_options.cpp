/*
 * Hands out range colours from one shared counter and carries out the option steps that touch more
 * than one object. The layout options pass resets and copies on to three owned view objects and
 * subscribe to their changes, while the mail-merge options follow a data source they do not own.
 * Replacing that source drops the old subscription before the new pointer is stored.
 */
#include "model/core/display_options.h"

#include <array>
#include <atomic>

namespace qw {
namespace {

// Covers 0x00 to 0x20 and 0x7F to 0x9F, so a no-break space (0xA0) does not count as blank.
bool IsBlank(char16_t c) { return c <= u' ' || (c >= 0x7F && c <= 0x9F); }

bool IsBlank(std::u16string_view text) {
  for (char16_t c : text)
    if (!IsBlank(c)) return false;
  return true;
}

constexpr std::array<AlphaColor, 8> kRangePermissionColors = {
    0xFFD5D5FF, 0xFFFFD5FF, 0xFFFFE6D5, 0xFFD5FFFE, 0xFFFFFED5, 0xFFE9E9E9, 0xFFFFD5D5, 0xFFD5FFD5,
};

std::atomic<uint32_t> next_range_permission_color{0};

}  // namespace

// The counter's old value picks the colour: the ninth call gets 8 % 8 = 0 and starts over. The
// atomic add gives concurrent calls different positions.
AlphaColor RangePermissionOptions::GetColor() {
  return kRangePermissionColors[next_range_permission_color.fetch_add(1) %
                                kRangePermissionColors.size()];
}

void RangePermissionOptions::ResetColorPositionForTesting() { next_range_permission_color = 0; }

RichEditLayoutOptions::RichEditLayoutOptions()
    : draft_view_(std::make_unique<DraftViewLayoutOptions>()),
      print_layout_view_(std::make_unique<PrintLayoutViewLayoutOptions>()),
      simple_view_(std::make_unique<SimpleViewLayoutOptions>()) {
  SubscribeInnerOptions(*draft_view_);
  SubscribeInnerOptions(*print_layout_view_);
  SubscribeInnerOptions(*simple_view_);
}

void RichEditLayoutOptions::DoReset() {
  draft_view_->Reset();
  print_layout_view_->Reset();
  simple_view_->Reset();
}

void RichEditLayoutOptions::Assign(const RichEditLayoutOptions& source) {
  Locked([this, &source] {
    draft_view_->Assign(*source.draft_view_);
    print_layout_view_->Assign(*source.print_layout_view_);
    simple_view_->Assign(*source.simple_view_);
  });
}

std::u16string DocumentSaveOptions::StoredFileName(const std::u16string& value) {
  return IsBlank(value) ? std::u16string() : value;
}

void RichEditMailMergeOptions::SetDataSource(IMailMergeDataSource* value) {
  // Setting the same source again keeps its one subscription.
  if (value == DataSource()) return;
  // Must run while the old source is still stored, because Unwatch reaches it through
  // DataSource().
  Unwatch();
  if (value != nullptr)
    destroying_token_ = value->Destroying().Add([this] {
      // The source is going: forget it without asking it for anything.
      destroying_token_ = kNoEventToken;
      data_source_.Set(nullptr);
    });
  data_source_.Set(value);
}

void RichEditMailMergeOptions::Unwatch() {
  if (DataSource() != nullptr && destroying_token_ != kNoEventToken)
    DataSource()->Destroying().Remove(destroying_token_);
  destroying_token_ = kNoEventToken;
}

void RichEditMailMergeOptions::DoReset() {
  RichEditNotificationOptions::DoReset();
  SetDataSource(nullptr);
  custom_separators_.Clear();
}

void RichEditMailMergeOptions::Assign(const RichEditMailMergeOptions& source) {
  Locked([this, &source] {
    custom_separators_.Assign(&source.custom_separators_);
    SetDataSource(source.DataSource());
    AssignOptions(source);
  });
}

}  // namespace qw
