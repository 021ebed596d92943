#include "model/core/display_options.h"

#include <array>
#include <atomic>

namespace qw {
namespace {

bool IsBlank(char16_t c) { return c <= u' ' || (c >= 0x7F && c <= 0x9F); }

bool IsBlank(std::u16string_view text) {
  for (char16_t c : text)
    if (!IsBlank(c)) return false;
  return true;
}

constexpr std::array<AlphaColor, 8> kRangePermissionColors = {
    0xFFD5D5FF, 0xFFFFD5FF, 0xFFFFE6D5, 0xFFD5FFFE, 0xFFFFFED5, 0xFFE9E9E9, 0xFFFFD5D5, 0xFFD5FFD5,
};

}  // namespace

void BookmarkOptions::DoReset() {
  SetVisibility(RichEditBookmarkVisibility::Auto);
  SetColor(kDefaultBracketsColor);
  SetAllowNameResolution(false);
}

void BookmarkOptions::Assign(const BookmarkOptions& source) {
  Locked([this, &source] {
    SetVisibility(source.visibility_);
    SetColor(source.color_);
    SetAllowNameResolution(source.allow_name_resolution_);
  });
}

void RangePermissionOptions::DoReset() {
  SetVisibility(RichEditRangePermissionVisibility::Auto);
  SetColor(kDefaultBracketsColor);
  SetHighlightColor(kDefaultHighlightColor);
  SetBracketsColor(kDefaultBracketsColor);
  SetHighlightBracketsColor(kDefaultHighlightBracketsColor);
}

void RangePermissionOptions::Assign(const RangePermissionOptions& source) {
  Locked([this, &source] {
    SetBracketsColor(source.brackets_color_);
    SetColor(source.color_);
    SetHighlightBracketsColor(source.highlight_brackets_color_);
    SetHighlightColor(source.highlight_color_);
    SetVisibility(source.visibility_);
  });
}

AlphaColor RangePermissionOptions::GetColor() {
  static std::atomic<uint32_t> next{0};
  return kRangePermissionColors[next.fetch_add(1) % kRangePermissionColors.size()];
}

void ViewLayoutOptionsBase::DoReset() {
  SetAllowTablesToExtendIntoMargins(default_allow_tables_to_extend_into_margins_);
  SetMatchHorizontalTableIndentsToTextEdge(default_match_horizontal_table_indents_to_text_edge_);
}

void ViewLayoutOptionsBase::Assign(const ViewLayoutOptionsBase& source) {
  Locked([this, &source] {
    SetAllowTablesToExtendIntoMargins(source.allow_tables_to_extend_into_margins_);
    SetMatchHorizontalTableIndentsToTextEdge(source.match_horizontal_table_indents_to_text_edge_);
  });
}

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

void DocumentSaveOptions::Assign(const DocumentSaveOptions& source) {
  Locked([this, &source] {
    SetCurrentFileName(source.current_file_name_);
    SetCurrentFormat(source.current_format_);
    SetDefaultFileName(source.default_file_name_);
    SetDefaultFormat(source.default_format_);
  });
}

void DocumentSaveOptions::StoreFileName(std::u16string& field, const std::u16string& value,
                                        RichEditOptionsAction action) {
  Store(field, IsBlank(value) ? std::u16string() : value, action);
}

void DocumentSaveOptions::DoReset() {
  SetDefaultFileName({});
  SetCurrentFileName({});
  SetDefaultFormat(RichEditDocumentFormat::Rtf);
  SetCurrentFormat(RichEditDocumentFormat::Undefined);
}

void RichEditMailMergeOptions::DoReset() {
  SetDataSource(nullptr);
  SetViewMergedData(false);
  keep_last_paragraph_ = false;
}

void RichEditMailMergeOptions::Assign(const RichEditMailMergeOptions& source) {
  Locked([this, &source] {
    SetDataSource(source.data_source_);
    keep_last_paragraph_ = source.keep_last_paragraph_;
    SetViewMergedData(source.view_merged_data_);
  });
}

}  // namespace qw
