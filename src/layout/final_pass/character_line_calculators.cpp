/*
 * Walks a row's boxes in index order, groups neighbours with the same line style into segments and
 * turns each segment into a drawable line box. The walk is shared by both kinds of line; the
 * derived calculators decide where a segment breaks and what is built when it closes. Strikeouts
 * go straight into the row, while underlines are first collected, then split by colour and only
 * then given their final bounds. The current row, the box numbering and the open segment are kept
 * in the calculator between calls, so the boxes must be prepared for a row before anything else
 * reads them.
 */
#include "layout/final_pass/character_line_calculators.h"

#include <algorithm>
#include <limits>

#include "base/rounding.h"
#include "layout/boxes/box.h"
#include "layout/boxes/row.h"
#include "layout/fonts/font_info.h"
#include "model/core/text_colors.h"
#include "model/document/piece_table.h"
#include "model/story/text_runs.h"

namespace qw {

namespace {

// Null when the box's run is not a text run; callers then use no line and the Normal script.
const CharacterFormattingInfo* RunFormatting(PieceTable& piece_table, Box& box) {
  const auto* run = RunAs<TextRunBase>(box.GetRun(piece_table));
  return run ? &run->MergedCharacterFormatting() : nullptr;
}

// Saturates at the int32_t limits, so a sum made in 64 bits cannot wrap when it is narrowed.
int32_t ClampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

// The result is added to a y coordinate. Values other than the two scripts, kNoScript included,
// take the default branch.
int32_t GetFontScriptOffset(const FontInfo& font_info, CharacterFormattingScript script) {
  switch (script) {
    case CharacterFormattingScript::Subscript:
      return font_info.SubscriptOffset().y;
    case CharacterFormattingScript::Superscript:
      return font_info.SuperscriptOffset().y;
    default:
      return 0;
  }
}

// --- the segment walk ---

template <typename T>
void CharacterLineCalculator<T>::PrepareBoxes(Row& row) {
  // A numbering list box takes index 0 and shifts the row's own boxes by one. With a list box and
  // 5 row boxes there are 6 indexes, and index 3 means row box 2.
  row_ = &row;
  numbering_list_box_ = row.GetNumberingListBox();
  numbering_list_boxes_count_ = numbering_list_box_ ? 1 : 0;
  box_count_ = row.Boxes().Count() + numbering_list_boxes_count_;
}

// Takes an index of the combined numbering, so it must be below BoxCount() and PrepareBoxes must
// have run.
template <typename T>
Box& CharacterLineCalculator<T>::BoxAt(int32_t index) const {
  if (index < numbering_list_boxes_count_) return *numbering_list_box_;
  return *row_->Boxes().GetItem(index - numbering_list_boxes_count_);
}

// Searches the row's own boxes first and converts the result back to the combined numbering. If
// they hold nothing but spaces, a search from 0 still finds the list box at index 0; without a
// list box the result is -1.
template <typename T>
int32_t CharacterLineCalculator<T>::FindLastNonSpaceBoxIndex(int32_t start_index) const {
  const int32_t in_row = SimpleRow::FindLastNonSpaceBoxIndex(
      row_->Boxes(), std::max(0, start_index - numbering_list_boxes_count_));
  if (in_row >= 0) return in_row + numbering_list_boxes_count_;
  return numbering_list_boxes_count_ > 0 && start_index == 0 ? 0 : -1;
}

template <typename T>
void CharacterLineCalculator<T>::Calculate(Row& row) {
  // Runs before the early returns, so a row that is empty or holds only spaces still loses the
  // lines of an earlier calculation.
  BeginCalculation(row);
  if (box_count_ == 0) return;
  const int32_t last = FindLastNonSpaceBoxIndex(0);
  if (last < 0) return;
  CalculateCharacterLines(last);
  CompleteCalculation();
}

// Reloads the cached style only when the box belongs to another run than the one before, and tells
// the caller whether it did. A run without text formatting resets both cached values, so the
// previous run's style does not leak into it.
template <typename T>
bool CharacterLineCalculator<T>::UpdateRunCharacterLineType(Box& box, int32_t previous_run_index) {
  if (box.StartPos().run_index == previous_run_index) return false;
  if (const CharacterFormattingInfo* run = RunFormatting(*piece_table_, box)) {
    current_run_character_line_type_ = GetRunCharacterLineType(*run);
    use_for_words_only_ = GetRunUseForWordsOnly(*run);
  } else {
    current_run_character_line_type_ = GetNoneCharacterLineType();
    use_for_words_only_ = false;
  }
  return true;
}

// With a words-only style a space box reports no line. That closes the open segment, and the next
// word opens another one, so "one two" gets two lines.
template <typename T>
T CharacterLineCalculator<T>::GetBoxCharacterLineType(Box& box) const {
  if (use_for_words_only_ && box.HasSpaceBox()) return GetNoneCharacterLineType();
  return current_run_character_line_type_;
}

// The list box has no script of its own here and counts as Normal, as do boxes whose run is not a
// text run.
template <typename T>
CharacterFormattingScript CharacterLineCalculator<T>::GetBoxScript(int32_t index) const {
  if (index < numbering_list_boxes_count_) return CharacterFormattingScript::Normal;
  const CharacterFormattingInfo* run = RunFormatting(*piece_table_, BoxAt(index));
  return run ? run->script : CharacterFormattingScript::Normal;
}

template <typename T>
const FontInfo& CharacterLineCalculator<T>::GetBoxFontInfo(int32_t index) const {
  return BoxAt(index).GetFontInfo(*piece_table_);
}

// Keeps one segment open at a time. A box whose style, run or script calls for a break closes the
// segment before it and may open a new one, so segments come out in box order and do not overlap.
template <typename T>
void CharacterLineCalculator<T>::CalculateCharacterLines(int32_t last_box_index) {
  current_run_character_line_type_ = GetNoneCharacterLineType();
  current_script_ = kNoScript;
  T open = GetNoneCharacterLineType();
  const FontInfo* font = nullptr;
  CharacterFormattingScript script = CharacterFormattingScript::Normal;
  // Left at -1 past the list box, so the first row box reads its style from its own run.
  int32_t previous_run = -1;
  for (int32_t i = 0; i <= last_box_index; ++i) {
    Box& box = BoxAt(i);
    bool run_changed = true;
    if (i < numbering_list_boxes_count_) {
      current_run_character_line_type_ = GetNumberingListBoxCharacterLineType(box);
      use_for_words_only_ = false;
    } else {
      run_changed = UpdateRunCharacterLineType(box, previous_run);
      previous_run = box.StartPos().run_index;
    }
    const T type = GetBoxCharacterLineType(box);
    if (run_changed) script = GetBoxScript(i);
    // Worked out while CurrentScript() still describes the preceding box; the underline rule
    // depends on that earlier value.
    const CharacterFormattingScript actual = GetActualScript(script);
    if (ShouldStartNewCharacterLine(type != open, run_changed, script)) {
      // The old segment must close before StartCharacterLine overwrites its start index. The end
      // index is exclusive: box i belongs to the next segment.
      if (open != GetNoneCharacterLineType()) EndCharacterLine(i, font);
      // Set before StartCharacterLine, which reads it through CurrentScript().
      current_script_ = actual;
      if (type == GetNoneCharacterLineType()) {
        current_script_ = kNoScript;
      } else {
        StartCharacterLine(i);
      }
      open = type;
    }
    if (open != GetNoneCharacterLineType()) {
      if (run_changed) font = &GetBoxFontInfo(i);
      current_script_ = actual;
      OnBoxWithCharacterLine(box);
    }
  }
  // No later box closes the last segment, so it ends here, just after the last box that is not a
  // space.
  if (open != GetNoneCharacterLineType()) EndCharacterLine(last_box_index + 1, font);
}

// The member templates are defined in this source file, so a calculator over another line type
// needs its own instantiation here to link.
template class CharacterLineCalculator<UnderlineType>;
template class CharacterLineCalculator<StrikeoutType>;

// --- underlines ---

UnderlineCalculator::UnderlineCalculator(PieceTable& piece_table)
    : CharacterLineCalculator(piece_table) {}

UnderlineCalculator::~UnderlineCalculator() = default;

int32_t UnderlineCalculator::CalculateUnderlinePosition(int64_t weighted_position_sum,
                                                        int64_t total_width) {
  if (total_width == 0) return 0;
  return ClampToInt32(
      RoundHalfEven(static_cast<double>(weighted_position_sum) / static_cast<double>(total_width)));
}

// The minimum of 1 keeps a line visible when the average rounds to 0.
int32_t UnderlineCalculator::CalculateUnderlineThickness(int64_t weighted_thickness_sum,
                                                         int64_t total_width) {
  if (total_width == 0) return 1;
  return std::max(1, ClampToInt32(RoundHalfEven(static_cast<double>(weighted_thickness_sum) /
                                                static_cast<double>(total_width))));
}

// The collected segments are cleared along with the row's underlines; otherwise
// CompleteCalculation would add the previous row's segments to this one.
void UnderlineCalculator::BeginCalculation(Row& row) {
  PrepareBoxes(row);
  row.ClearUnderlines();
  underline_boxes_by_type_.clear();
}

UnderlineType UnderlineCalculator::GetNumberingListBoxCharacterLineType(Box& box) {
  return box.GetFontUnderlineType(GetPieceTable());
}

// Only moving into or out of subscript counts: Normal and Superscript are treated alike. With no
// open line the answer is true.
bool UnderlineCalculator::IsSubscriptChange(CharacterFormattingScript script) const {
  if (CurrentScript() == kNoScript) return true;
  return (script == CharacterFormattingScript::Subscript) !=
         (CurrentScript() == CharacterFormattingScript::Subscript);
}

// Underlined runs of normal text and superscript can share one line, but every new run after a
// subscript starts its own, even if it is a subscript too.
bool UnderlineCalculator::ShouldStartNewCharacterLine(bool line_type_changed, bool run_changed,
                                                      CharacterFormattingScript script) {
  return line_type_changed || IsSubscriptChange(script) ||
         (run_changed && CurrentScript() == CharacterFormattingScript::Subscript);
}

// A superscript keeps its own level only at the start or after another superscript. Once the line
// is at the Normal level, a superscript joining it stays at that level.
CharacterFormattingScript UnderlineCalculator::GetActualScript(CharacterFormattingScript script) {
  if (script != CharacterFormattingScript::Superscript) return script;
  if (CurrentScript() == CharacterFormattingScript::Superscript || CurrentScript() == kNoScript)
    return script;
  return CharacterFormattingScript::Normal;
}

void UnderlineCalculator::StartCharacterLine(int32_t start_anchor_index) {
  actual_script_ = CurrentScript();
  start_anchor_index_ = start_anchor_index;
}

void UnderlineCalculator::OnBoxWithCharacterLine(Box& /*box*/) { actual_script_ = CurrentScript(); }

// Builds one underline for the whole segment from width-weighted font metrics, so a wide box
// counts for more than a narrow one. Colours and final coordinates come later, in
// CompleteCalculation.
void UnderlineCalculator::EndCharacterLine(int32_t end_anchor_index,
                                           const FontInfo* /*font_info*/) {
  int64_t width = 0;
  int64_t position_sum = 0;
  int64_t thickness_sum = 0;
  int32_t max_offset = std::numeric_limits<int32_t>::min();
  int32_t last_a = 0;
  int32_t max_font_position = 0;
  bool any = false;
  for (int32_t i = start_anchor_index_; i < end_anchor_index; ++i) {
    // In a line at the Normal level the smaller superscript boxes do not affect position or
    // thickness, though the line still runs beneath them.
    if (actual_script_ == CharacterFormattingScript::Normal &&
        GetBoxScript(i) == CharacterFormattingScript::Superscript)
      continue;
    Box& box = BoxAt(i);
    const FontInfo& font = GetBoxFontInfo(i);
    const int64_t w = box.Bounds().Width();
    width += w;
    position_sum += w * font.UnderlinePosition();
    thickness_sum += w * font.UnderlineThickness();
    const int32_t offset = GetFontScriptOffset(font, actual_script_);
    last_a = std::min(max_offset, offset);
    // y grows downward, so the largest offset is the lowest level in the segment.
    if (offset > max_offset) {
      max_offset = offset;
      max_font_position = font.UnderlinePosition();
    }
    any = true;
  }
  const int32_t script_offset = any ? max_offset : 0;
  // Multiplying by the width lets the division in CalculateUnderlinePosition give this font's
  // position back unchanged.
  if (any && last_a != max_offset) position_sum = int64_t{max_font_position} * width;
  auto underline =
      MakeRef<UnderlineBox>(start_anchor_index_, end_anchor_index - start_anchor_index_);
  underline->SetUnderlinePosition(CalculateUnderlinePosition(position_sum, width));
  underline->SetUnderlineThickness(CalculateUnderlineThickness(thickness_sum, width));
  // The bounds only carry the script offset for now; CalculateUnderlineBounds reads it from top
  // and replaces it with real coordinates.
  underline->SetUnderlineBounds({0, script_offset, 0, script_offset});
  underline_boxes_by_type_.push_back(underline);
}

// Bounds are computed after the split because each coloured piece has its own left and right edge.
// Each piece must pass through only once, since the step overwrites the offset and position it
// starts from.
void UnderlineCalculator::CompleteCalculation() {
  for (const Ref<UnderlineBox>& underline : underline_boxes_by_type_)
    SplitUnderlineBoxByColor(*underline);
  UnderlineBoxCollection& underlines = CurrentRow().Underlines();
  for (int32_t i = 0; i < underlines.Count(); ++i) CalculateUnderlineBounds(*underlines.GetItem(i));
}

// Cuts a segment where the colour changes and gives every piece the metrics of the whole, so the
// line does not jump in height. Boxes 2 to 6 with a new colour at 4 give the pieces 2 to 3 and 4
// to 6.
void UnderlineCalculator::SplitUnderlineBoxByColor(const UnderlineBox& underline) {
  UnderlineBoxCollection& underlines = CurrentRow().Underlines();
  auto add = [&](int32_t start, int32_t end) {
    auto piece = MakeRef<UnderlineBox>(start, end - start);
    piece->SetUnderlinePosition(underline.UnderlinePosition());
    piece->SetUnderlineThickness(underline.UnderlineThickness());
    piece->SetUnderlineBounds(underline.UnderlineBounds());
    underlines.Add(piece.Get());
  };
  int32_t piece_start = underline.StartAnchorIndex();
  AlphaColor color = 0;
  int32_t previous_run = -2;
  for (int32_t i = underline.StartAnchorIndex(); i < underline.EndAnchorIndex(); ++i) {
    Box& box = BoxAt(i);
    const int32_t run = box.StartPos().run_index;
    if (run == previous_run) continue;
    const AlphaColor box_color =
        box.GetActualUnderlineColor(GetPieceTable(), DefaultTextColors(), 0);
    // The first box only records its colour; cutting there would add a piece without boxes.
    if (i > underline.StartAnchorIndex() && box_color != color) {
      add(piece_start, i);
      piece_start = i;
    }
    color = box_color;
    previous_run = run;
  }
  add(piece_start, underline.EndAnchorIndex());
}

// Example: row top 100, baseline offset 40, no script offset, position 7 and thickness 2 give y
// 140, top 143 and bottom 149.
void UnderlineCalculator::CalculateUnderlineBounds(UnderlineBox& underline) {
  Row& row = CurrentRow();
  int32_t left = BoxAt(underline.StartAnchorIndex()).Bounds().left;
  // Reaching to the next box's left edge closes any gap between the two boxes; the last box has no
  // successor, so its right edge is used.
  int32_t right = underline.EndAnchorIndex() < BoxCount()
                      ? BoxAt(underline.EndAnchorIndex()).Bounds().left
                      : BoxAt(BoxCount() - 1).Bounds().right;
  WidenToReorderedBoxes(underline.StartAnchorIndex(), underline.EndAnchorIndex(), left, right);
  const int64_t y =
      int64_t{row.Bounds().top} + row.BaseLineOffset() + underline.UnderlineBounds().top;
  const int32_t position = underline.UnderlinePosition();
  const int64_t c = y + position + underline.UnderlineThickness();
  int64_t top = y + position / 2;
  int64_t bottom = c;
  // A line that would leave the row moves up by the excess. With row bottom 147 the example shifts
  // by 2, to 141 and 147.
  if (c > row.Bounds().bottom) {
    top -= c - row.Bounds().bottom;
    bottom = row.Bounds().bottom;
  }
  const int32_t t = ClampToInt32(top);
  const int32_t b = ClampToInt32(bottom);
  underline.SetUnderlineBounds({row.Bounds().left, t, row.Bounds().right, b});
  underline.SetClipBounds({left, t, right, b});
  // The position becomes relative to the new top: 7 - 3 = 4, and 143 + 4 is again 147, the same as
  // y plus the old position.
  underline.SetUnderlinePosition(position - position / 2);
}

// Returns the line without adding it to the row, and makes the given row the calculator's current
// one. With the baseline at 140 and thickness 3 it spans 137 to 141.
Ref<UnderlineBox> UnderlineCalculator::CreateTabLeaderUnderlineBox(Box& box, const Rect& bounds,
                                                                   Row& row) {
  PrepareBoxes(row);
  const FontInfo& font = box.GetFontInfo(GetPieceTable());
  const int64_t w = bounds.Width();
  const int32_t thickness = CalculateUnderlineThickness(w * font.UnderlineThickness(), w);
  const int32_t y = ClampToInt32(int64_t{row.Bounds().top} + row.BaseLineOffset());
  auto underline = MakeRef<UnderlineBox>();
  underline->SetUnderlineThickness(thickness);
  underline->SetUnderlineBounds(
      {row.Bounds().left, y - thickness, row.Bounds().right, y + thickness / 2});
  underline->SetClipBounds({bounds.left, y - thickness, bounds.right, y + thickness / 2});
  underline->SetUnderlinePosition(0);
  return underline;
}

// With the line's top at 137, the bounds' top at 100 and thickness 3, the shift is 18 - 3 = 15 and
// the line is moved by -15.
void UnderlineCalculator::CenterTabLeaderUnderlineBoxVertically(UnderlineBox& underline,
                                                                const Rect& bounds) {
  const int32_t shift =
      (underline.UnderlineBounds().top - bounds.top) / 2 - underline.UnderlineThickness();
  underline.MoveVertically(-shift);
}

// --- strikeouts ---

void StrikeoutCalculator::BeginCalculation(Row& row) {
  PrepareBoxes(row);
  row.ClearStrikeouts();
}

StrikeoutType StrikeoutCalculator::GetNumberingListBoxCharacterLineType(Box& box) {
  return box.GetFontStrikeoutType(GetPieceTable());
}

// The font's position is subtracted, so a positive one puts the line above the baseline, which is
// itself moved by the script offset.
int32_t StrikeoutCalculator::CalculateStrikeoutTop(const FontInfo& font_info,
                                                   CharacterFormattingScript script) const {
  const Row& row = CurrentRow();
  return ClampToInt32(int64_t{row.Bounds().top} + row.BaseLineOffset() +
                      GetFontScriptOffset(font_info, script) - font_info.StrikeoutPosition());
}

void StrikeoutCalculator::EndCharacterLine(int32_t end_anchor_index, const FontInfo* font_info) {
  if (!font_info) return;
  Row& row = CurrentRow();
  // Every run change breaks a strikeout, so the start box's script holds for the whole segment.
  const int32_t y = CalculateStrikeoutTop(*font_info, GetBoxScript(start_anchor_index_));
  int32_t left = BoxAt(start_anchor_index_).Bounds().left;
  int32_t right = end_anchor_index < BoxCount() ? BoxAt(end_anchor_index).Bounds().left
                                                : BoxAt(BoxCount() - 1).Bounds().right;
  WidenToReorderedBoxes(start_anchor_index_, end_anchor_index, left, right);
  auto strikeout =
      MakeRef<UnderlineBox>(start_anchor_index_, end_anchor_index - start_anchor_index_);
  // Top and bottom are equal: the bounds give only the line's height in the row, and the thickness
  // is stored separately.
  strikeout->SetUnderlineBounds({row.Bounds().left, y, row.Bounds().right, y});
  strikeout->SetClipBounds({left, y, right, y});
  strikeout->SetUnderlinePosition(font_info->StrikeoutPosition());
  strikeout->SetUnderlineThickness(font_info->StrikeoutThickness());
  row.Strikeouts().Add(strikeout.Get());
}

}  // namespace qw
