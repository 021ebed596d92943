/*
 * Sizes centred, right and decimal tabs once the text after them has been placed, finds the next
 * stop for a position, and works out tab leaders. BeginParagraph has to come first: it loads the
 * sorted stops and the document pointers that later calls read. Callers push the box indexes of
 * tabs on a stack; CalcLastTabWidth pops the newest, measures how far the text after it must move
 * to meet the stop, and writes the result into the tab box or, for a negative index, into the
 * row's text offset. Stops are kept in model units and converted to layout units at each use.
 */
#include "layout/formatter/tabs_controller.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "layout/boxes/box.h"
#include "layout/boxes/box_lists.h"
#include "layout/boxes/box_measurer.h"
#include "layout/boxes/row.h"
#include "layout/fonts/font_info.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/document_model_flags.h"
#include "model/document/model_tiers.h"
#include "model/formatting/document_settings.h"

namespace qw {

int32_t SafeTabLayoutPosition(const DocumentModelUnitToLayoutUnitConverter& converter,
                              const TabInfo& tab) {
  return ClampLayoutCoordinate(tab.GetLayoutPosition(converter));
}

// Usable only after BeginParagraph, which sets the model. GetNextTab, by contrast, copes without
// one.
const DocumentModelUnitToLayoutUnitConverter& TabsController::Converter() const {
  return document_model_->ToDocumentLayoutUnitConverter();
}

int32_t TabsController::GetTabLayoutPosition(const TabInfo& tab) const {
  return SafeTabLayoutPosition(Converter(), tab);
}

int32_t TabsController::TabLayoutX(const TabInfo& tab) const {
  return ClampLayoutCoordinate(int64_t{column_left_} + GetTabLayoutPosition(tab));
}

void TabsController::BeginParagraph(Paragraph& paragraph) {
  // The pointers come before ObtainTabs, which reads paragraph_. The stack is emptied because its
  // entries are indexes into the boxes of an earlier row and would pick unrelated boxes in the
  // next one.
  paragraph_ = &paragraph;
  piece_table_ = AsPieceTable(paragraph.PieceTable());
  document_model_ = piece_table_->DocumentModel();
  ClearLastTabPosition();
  ObtainTabs();
}

void TabsController::ObtainTabs() {
  tabs_.clear();
  std::unique_ptr<TabFormattingInfo> own = paragraph_->GetTabs();
  // Without a hanging indent, or in a list, the paragraph's own stops are taken as they are. A
  // paragraph with none leaves the list empty, and GetNextTab then works from the default
  // interval.
  if (paragraph_->FirstLineIndentType() != ParagraphFirstLineIndent::Hanging ||
      paragraph_->IsInList()) {
    if (own) tabs_ = own->List();
  } else {
    // A hanging first line always has a stop at the left indent.
    TabFormattingInfo indent_stop;
    indent_stop.Add(TabInfo::CreateDefault(paragraph_->LeftIndent()));
    tabs_ = indent_stop.Merge(own ? *own : TabFormattingInfo())->List();
  }
  // GetNextTab's binary search depends on this order, and CalcLastTabWidth takes tabs_[0] as the
  // leftmost stop. Stops at equal positions keep their relative order.
  std::stable_sort(tabs_.begin(), tabs_.end(),
                   [](const TabInfo& a, const TabInfo& b) { return a.position < b.position; });
  // Counted after the merge above, so a stop added for a hanging indent counts too. The flag is
  // worked out anew for each paragraph and replaces whatever the setter stored before.
  single_decimal_tab_in_table_ = tabs_.size() == 1 &&
                                 tabs_[0].alignment == TabAlignmentType::Decimal &&
                                 paragraph_->IsInCell();
}

TabInfo TabsController::GetNextTab(int32_t pos) const {
  // A stop exactly at `pos` is passed over, so a tab that starts on a stop goes on to the one
  // after it.
  const auto next =
      std::upper_bound(tabs_.begin(), tabs_.end(), pos,
                       [](int32_t p, const TabInfo& tab) { return p < tab.position; });
  if (next != tabs_.end()) return *next;
  const int64_t width = document_model_ ? document_model_->DocumentSettings().DefaultTabWidth() : 0;
  // With no usable default interval the answer is `pos` itself, the one case where the returned
  // stop does not lie beyond the position asked for. It also keeps the division below from
  // dividing by zero.
  if (width <= 0) return TabInfo::CreateDefault(pos);
  // Default stops are multiples of the interval, counted from the column's left edge. With a width
  // of 720, position 1500 gives 720 * (2 + 1) = 2160, and position 1440, itself a multiple, gives
  // 2160 as well. The 64-bit product is clamped before it is narrowed.
  const int64_t stop = width * (pos / width + 1);
  return TabInfo::CreateDefault(
      static_cast<int32_t>(std::clamp<int64_t>(stop, INT32_MIN, INT32_MAX)));
}

void TabsController::UpdateLastTabPosition(int32_t boxes_count) {
  // Drops the newest pending tab when its box is no longer among the first `boxes_count` boxes.
  // One call removes at most one entry, and the -1 marker stays for any count from zero up.
  if (!tab_stack_.empty() && tab_stack_.back() >= boxes_count) tab_stack_.pop_back();
}

// The entry is popped before anything is checked, so a tab gets a single attempt even when the
// result is 0. boxes_ is set here for the helpers below, which read the row through it.
int32_t TabsController::CalcLastTabWidth(Row& row, BoxMeasurer& measurer) {
  if (tab_stack_.empty()) return 0;
  boxes_ = &row.Boxes();
  const int32_t tab_index = tab_stack_.back();
  tab_stack_.pop_back();
  TabSpaceBox* box = tab_index >= 0 && tab_index < boxes_->Count()
                         ? static_cast<TabSpaceBox*>(boxes_->GetItem(tab_index))
                         : nullptr;
  // An index past the end of the row has nothing to size. A negative index goes on without a box
  // and uses the paragraph's first stop.
  if (tab_index >= 0 && !box) return 0;
  TabInfo tab;
  if (box) {
    tab = box->GetTabInfo();
  } else if (!tabs_.empty()) {
    tab = tabs_[0];
  }
  int32_t width = 0;
  switch (tab.alignment) {
    case TabAlignmentType::Center:
      width = CalcLastCenterTabWidth(tab, tab_index);
      break;
    case TabAlignmentType::Right:
      width = CalcLastRightTabWidth(tab, tab_index);
      break;
    case TabAlignmentType::Decimal:
      width = CalcLastDecimalTabWidth(tab, tab_index, measurer, row.Bounds().left);
      break;
    // Other alignments do not depend on the text after the tab, so the box and its leader are left
    // as they are.
    default:
      return 0;
  }
  if (box) {
    // The order matters: the leader count is derived from the new bounds, and CacheLeader reads
    // the count stored in the box.
    const Rect bounds = box->Bounds();
    box->SetBounds({bounds.left, bounds.top, ClampLayoutCoordinate(int64_t{bounds.left} + width),
                    bounds.bottom});
    box->SetLeaderCount(CalculateLeaderCount(*box, *piece_table_));
    CacheLeader(*box, *piece_table_, measurer);
  } else {
    // There is no tab box to widen here, so the row's text offset takes up the distance instead.
    row.SetTextOffset(ClampLayoutCoordinate(int64_t{row.TextOffset()} + width));
  }
  return width;
}

int32_t TabsController::CalcLastRightTabWidth(const TabInfo& tab, int32_t tab_index) const {
  // Trailing spaces are left out, so the visible text ends at the stop. With the stop at 3000 and
  // the text ending at 2200 the tab becomes 800 wide; text already past the stop gives 0.
  const int32_t last = SimpleRow::FindLastNonSpaceBoxIndex(*boxes_, tab_index);
  if (last < 0) return 0;
  return ClampLayoutCoordinate(
      std::max<int64_t>(0, int64_t{TabLayoutX(tab)} - boxes_->GetItem(last)->Bounds().right));
}

int32_t TabsController::CalcLastCenterTabWidth(const TabInfo& tab, int32_t tab_index) const {
  const int32_t last = SimpleRow::FindLastNonSpaceBoxIndex(*boxes_, tab_index);
  // The left edge is read from the tab box itself, so the negative index that stands for no box
  // cannot be centred.
  if (last < 0 || tab_index < 0) return 0;
  const double a = boxes_->GetItem(last)->Bounds().right;
  const double b = boxes_->GetItem(tab_index)->Bounds().left;
  // Moves the middle of b..a onto the stop. For b = 1000, a = 1600 and a stop at 2000 the width is
  // 300 + 2000 - 1600 = 700, and the text then runs from 1700 to 2300. Doubles keep the sums from
  // overflowing 32 bits.
  const double w = std::trunc((a - b) / 2 + TabLayoutX(tab) - a);
  const int32_t width = ClampLayoutCoordinate(static_cast<int64_t>(w));
  return std::max(0, AdjustAlignedTabWidth(tab, width, static_cast<int32_t>(a)));
}

int32_t TabsController::CalcLastDecimalTabWidth(const TabInfo& tab, int32_t tab_index,
                                                BoxMeasurer& measurer, int32_t row_left) const {
  // For index -1 the search covers the row from its first box. If no text is found, both the point
  // and the right end fall back to the row's left edge.
  const int32_t last = SimpleRow::FindLastNonSpaceBoxIndex(*boxes_, std::max(tab_index, 0));
  const int32_t point = FindDecimalPointPosition(tab_index + 1, last, measurer, row_left);
  const int32_t right = last < 0 ? row_left : boxes_->GetItem(last)->Bounds().right;
  const int32_t width = ClampLayoutCoordinate(int64_t{TabLayoutX(tab)} - point);
  return std::max(0, AdjustAlignedTabWidth(tab, width, right));
}

int32_t TabsController::AdjustAlignedTabWidth(const TabInfo& tab, int32_t width,
                                              int32_t right) const {
  // The width is cut only when the stop itself lies within the paragraph; a stop beyond the right
  // edge may push text past it. With text ending at 1600, a width of 700 and a paragraph edge at
  // 2200, 2300 would overshoot, so the width becomes 600. The result can be negative, which the
  // callers turn into 0.
  if (IsTabPositionBehindParagraphRight(tab) && paragraph_right_ < int64_t{width} + right)
    return ClampLayoutCoordinate(int64_t{paragraph_right_} - right);
  return width;
}

bool TabsController::IsTabPositionBehindParagraphRight(const TabInfo& tab) const {
  // True when the stop is at or left of the paragraph's right edge.
  return paragraph_right_ >= TabLayoutX(tab);
}

bool TabsController::IsSeparatorAt(const std::u16string& text, size_t at,
                                   const std::u16string& separator) {
  // An empty separator has to be refused here, since the loop below would otherwise match it at
  // every position.
  if (separator.empty() || at + separator.size() > text.size()) return false;
  for (size_t i = 0; i < separator.size(); ++i)
    if (u_foldCase(text[at + i], U_FOLD_CASE_DEFAULT) !=
        u_foldCase(separator[i], U_FOLD_CASE_DEFAULT))
      return false;
  return true;
}

bool TabsController::IsDecimalSeparator(const std::u16string& text, size_t at) const {
  return IsSeparatorAt(text, at, document_model_->Flags().NumberDecimalSeparator());
}

bool TabsController::IsGroupSeparator(const std::u16string& text, size_t at) const {
  return IsSeparatorAt(text, at, document_model_->Flags().NumberGroupSeparator());
}

std::pair<int32_t, size_t> TabsController::FindDecimalSeparator(int32_t from, int32_t to) const {
  // The flag lives outside the loop over boxes because one number can be split across several. In
  // "1,234.56", with a comma for groups and a point for decimals, the comma is skipped and the
  // point is found at 5; in "12kg" the answer is the "k" at 2. The decimal separator is tested
  // first, so it counts even before any digit.
  bool digits_seen = false;
  for (int32_t i = std::max(from, 0); i <= to && i < boxes_->Count(); ++i) {
    const std::u16string text = boxes_->GetItem(i)->GetText(*piece_table_);
    for (size_t c = 0; c < text.size(); ++c) {
      if (IsDecimalSeparator(text, c)) return {i, c};
      if (u_isdigit(text[c])) {
        digits_seen = true;
        continue;
      }
      // The first character after the number that is not a group separator.
      if (digits_seen && !IsGroupSeparator(text, c)) return {i, c};
    }
  }
  return {-1, 0};
}

int32_t TabsController::FindDecimalPointPosition(int32_t from, int32_t to, BoxMeasurer& measurer,
                                                 int32_t row_left) const {
  const auto [index, at] = FindDecimalSeparator(from, to);
  if (index >= 0) {
    Box* box = boxes_->GetItem(index);
    // The point lies on the box's left edge, so no text needs measuring. For mirroring, the number
    // is the run of boxes that ends just before this one, if there is such a run.
    if (at == 0) {
      // The number ends in the box before, unless the point opens it.
      const int32_t before = index - 1;
      const bool ends_before = before >= std::max(from, 0) &&
                               !boxes_->GetItem(before)->IsSpaceBox() &&
                               !boxes_->GetItem(before)->IsTabSpaceBox();
      return MirrorInRightToLeftNumber(box->Bounds().left, ends_before ? before : index, from, to);
    }
    // The point lies inside the box: its offset is the width of the text in front of it, as with
    // "12" in "12.5".
    const std::u16string text = box->GetText(*piece_table_);
    const FontInfo& font = box->GetFontInfo(*piece_table_);
    const int32_t prefix =
        measurer.CreateTextViewInfo(std::u16string_view(text).substr(0, at), font)->GetSize().cx;
    return MirrorInRightToLeftNumber(ClampLayoutCoordinate(int64_t{box->Bounds().left} + prefix),
                                     index, from, to);
  }
  // There is no text at all, so the point is taken to stand at the start of the row.
  if (to < 0) return row_left;
  const int32_t last = std::min(to, boxes_->Count() - 1);
  // A number without a decimal point: the point would follow its last digit.
  if (IsRightToLeft())
    for (int32_t i = last; i >= std::max(from, 0); --i)
      if (HasDigit(*boxes_->GetItem(i)))
        return MirrorInRightToLeftNumber(boxes_->GetItem(i)->Bounds().right, i, from, to);
  return boxes_->GetItem(last)->Bounds().right;
}

bool TabsController::IsRightToLeft() const { return paragraph_ && paragraph_->RightToLeft(); }

bool TabsController::HasDigit(const Box& box) const {
  // Spaces and tabs are ruled out before their text is fetched.
  if (box.IsSpaceBox() || box.IsTabSpaceBox()) return false;
  const std::u16string text = box.GetText(*piece_table_);
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return u_isdigit(c) != 0; });
}

int32_t TabsController::MirrorInRightToLeftNumber(int32_t position, int32_t index, int32_t from,
                                                  int32_t to) const {
  // The row lays a right-to-left paragraph out in the order of its text and mirrors it when it
  // is finished, but a number reads left to right within its piece of the row: the point of a
  // number spanning first..last must lie as far from the piece's left edge as it now lies from
  // its right edge, so that it comes to stand at the stop.
  if (!IsRightToLeft()) return position;
  const int32_t first_box = std::max(from, 0);
  const int32_t last_box = std::min(to, boxes_->Count() - 1);
  if (index < first_box || index > last_box) return position;
  const auto in_number = [&](int32_t i) {
    const Box& box = *boxes_->GetItem(i);
    return !box.IsSpaceBox() && !box.IsTabSpaceBox();
  };
  if (!in_number(index)) return position;
  // The piece is the unbroken run of boxes around `index` without spaces or tabs, kept within
  // from..to. For a run from 1000 to 1600 with the point at 1400 the result is 1000 + 1600 - 1400
  // = 1200: 200 from the left edge, as it was 200 from the right.
  int32_t first = index;
  while (first > first_box && in_number(first - 1)) --first;
  int32_t last = index;
  while (last < last_box && in_number(last + 1)) ++last;
  return ClampLayoutCoordinate(int64_t{boxes_->GetItem(first)->Bounds().left} +
                               boxes_->GetItem(last)->Bounds().right - position);
}

int32_t TabsController::CalculateLeaderCount(const TabSpaceBox& box,
                                             PieceTable& piece_table) const {
  if (box.GetTabInfo().leader == TabLeaderType::None) return -1;
  // A stop far beyond the edge would ask for millions of characters nobody sees.
  const int64_t visible = std::min<int64_t>(
      box.Bounds().Width(), std::max<int64_t>(0, int64_t{paragraph_right_} - box.Bounds().left));
  return static_cast<int32_t>(std::max<int64_t>(0, visible) /
                              std::max(1, GetTabLeaderCharacterWidth(box, piece_table)));
}

int32_t TabsController::GetTabLeaderCharacterWidth(const TabSpaceBox& box,
                                                   PieceTable& piece_table) {
  const FontInfo& font = box.GetFontInfo(piece_table);
  // The cases must stay in step with GetTabLeaderCharacter, or the count would be worked out for a
  // different character than the one drawn.
  switch (box.GetTabInfo().leader) {
    case TabLeaderType::MiddleDots:
      return font.MiddleDotWidth();
    case TabLeaderType::Hyphens:
      return font.DashWidth();
    case TabLeaderType::Underline:
    case TabLeaderType::ThickLine:
      return font.UnderscoreWidth();
    case TabLeaderType::EqualSign:
      return font.EqualSignWidth();
    default:
      return font.DotWidth();
  }
}

char16_t TabsController::GetTabLeaderCharacter(TabLeaderType leader_type) {
  switch (leader_type) {
    case TabLeaderType::MiddleDots:
      return u'\u00B7';
    case TabLeaderType::Hyphens:
      return u'-';
    case TabLeaderType::Underline:
    case TabLeaderType::ThickLine:
      return u'_';
    case TabLeaderType::EqualSign:
      return u'=';
    default:
      return u'.';
  }
}

void TabsController::CacheLeader(const TabSpaceBox& box, PieceTable& piece_table,
                                 BoxMeasurer& measurer) {
  // Besides skipping empty leaders, this keeps the -1 for no leader from becoming a huge string
  // length in the cast below.
  if (box.LeaderCount() <= 0) return;
  const std::u16string leader(static_cast<size_t>(box.LeaderCount()),
                              GetTabLeaderCharacter(box.GetTabInfo().leader));
  measurer.GetTextViewInfo(leader, box.GetFontInfo(piece_table));
}

}  // namespace qw
