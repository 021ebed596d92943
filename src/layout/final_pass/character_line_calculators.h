// Underlines and strikeouts of a finished row: the row's boxes are grouped into segments that
// share one line style, and each segment becomes one underline box with the position, thickness
// and bounds the painter draws. Trailing white space is never underlined or struck out.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "base/ref_counted.h"
#include "layout/boxes/box_lists.h"
#include "model/core/character_formatting_script.h"
#include "model/formatting/character_formatting_info.h"

namespace qw {

class Box;
class FontInfo;
class NumberingListBox;
class PieceTable;
class Row;
class RunBase;
class TabSpaceBox;
class UnderlineBox;

// The segment walk common to both line kinds. Calculate fixes the order of the hooks:
// BeginCalculation, then for each segment StartCharacterLine, OnBoxWithCharacterLine for its boxes
// and EndCharacterLine, and CompleteCalculation last. An instance holds the state of one row at a
// time and can be reused for the next.
template <typename T>
class CharacterLineCalculator {
 public:
  explicit CharacterLineCalculator(PieceTable& piece_table) : piece_table_(&piece_table) {}
  virtual ~CharacterLineCalculator() = default;
  CharacterLineCalculator(const CharacterLineCalculator&) = delete;
  CharacterLineCalculator& operator=(const CharacterLineCalculator&) = delete;

  PieceTable& GetPieceTable() const { return *piece_table_; }
  // Runs, fonts and colours are looked up in this table, so it must be the one the row's boxes
  // belong to before Calculate is called.
  void SetPieceTable(PieceTable& piece_table) { piece_table_ = &piece_table; }

  // Rebuilds the row's lines of this kind.
  void Calculate(Row& row);
  // The index counts a numbering list box as 0, like the other box indexes here; -1 means there is
  // nothing to draw a line under or through.
  int32_t FindLastNonSpaceBoxIndex(int32_t start_index) const;

 protected:
  // The value of CurrentScript() while no line is open.
  static constexpr auto kNoScript = static_cast<CharacterFormattingScript>(255);

  virtual T GetNoneCharacterLineType() const { return T::None; }
  // Called once the segment's script is already current; the override has to remember the index,
  // because EndCharacterLine receives only the end.
  virtual void StartCharacterLine(int32_t start_anchor_index) = 0;
  // The end index is exclusive and may equal BoxCount(), so check it before passing it to BoxAt.
  virtual void EndCharacterLine(int32_t end_anchor_index, const FontInfo* font_info) = 0;
  // Asked for every box up to the last one that is not a space, also when no line is open.
  // Returning true closes the open segment, and a new one opens only if the box has a line style.
  virtual bool ShouldStartNewCharacterLine(bool line_type_changed, bool run_changed,
                                           CharacterFormattingScript script) = 0;
  // Not reached for a row without boxes or with only spaces.
  virtual void CompleteCalculation() {}
  // An override must still call PrepareBoxes, since Calculate reads the box count straight
  // afterwards.
  virtual void BeginCalculation(Row& row) { PrepareBoxes(row); }
  virtual void OnBoxWithCharacterLine(Box& /*box*/) {}
  virtual T GetRunCharacterLineType(const CharacterFormattingInfo& run) const = 0;
  virtual bool GetRunUseForWordsOnly(const CharacterFormattingInfo& run) const = 0;
  virtual T GetNumberingListBoxCharacterLineType(Box& box) = 0;
  // Maps a box's own script to the one its line is placed by; the default makes no difference
  // between them.
  virtual CharacterFormattingScript GetActualScript(CharacterFormattingScript script) {
    return script;
  }

  void PrepareBoxes(Row& row);
  void CalculateCharacterLines(int32_t last_box_index);
  bool UpdateRunCharacterLineType(Box& box, int32_t previous_run_index);
  CharacterFormattingScript GetBoxScript(int32_t index) const;
  const FontInfo& GetBoxFontInfo(int32_t index) const;
  T GetBoxCharacterLineType(Box& box) const;
  Box& BoxAt(int32_t index) const;
  // Counts the numbering list box too, so it can be one more than the row's own box count.
  int32_t BoxCount() const { return box_count_; }
  // A line over boxes start..end - 1 reaches from the start box's left to the end box's left.
  // In a row ordered for right-to-left text the boxes need not follow each other to the right:
  // the line then covers the boxes' whole span.
  void WidenToReorderedBoxes(int32_t start, int32_t end, int32_t& left, int32_t& right) const {
    // The end box is part of the check because the caller took the right edge from its left side.
    const int32_t last = std::min(end, BoxCount() - 1);
    bool reordered = false;
    for (int32_t i = start + 1; i <= last && !reordered; ++i)
      reordered = BoxAt(i).Bounds().left < BoxAt(i - 1).Bounds().left;
    // The caller's edges already fit and stay as they are.
    if (!reordered) return;
    // Starts again from the boxes themselves: for boxes at 300 to 400 and 200 to 300 followed by
    // one at 100, the caller passes 300 and 100, and the result is 200 and 400.
    left = BoxAt(start).Bounds().left;
    right = BoxAt(start).Bounds().right;
    // Here the end box is left out, as it does not belong to the line.
    for (int32_t i = start + 1; i < std::min(end, BoxCount()); ++i) {
      left = std::min(left, BoxAt(i).Bounds().left);
      right = std::max(right, BoxAt(i).Bounds().right);
    }
  }
  // Valid only after PrepareBoxes; before that the row pointer is null.
  Row& CurrentRow() const { return *row_; }
  CharacterFormattingScript CurrentScript() const { return current_script_; }

 private:
  int32_t box_count_ = 0;
  // Style of the run last looked at, kept so that boxes of the same run need no new lookup.
  T current_run_character_line_type_ = T::None;
  CharacterFormattingScript current_script_ = kNoScript;
  NumberingListBox* numbering_list_box_ = nullptr;
  int32_t numbering_list_boxes_count_ = 0;
  // Not owned, like the row and the list box; each must outlive its use here.
  PieceTable* piece_table_;
  Row* row_ = nullptr;
  bool use_for_words_only_ = false;
};

// Lets one line run across several runs, averages their font metrics and places it by script
// level. The style alone decides the segments; colour is applied afterwards by cutting them.
class UnderlineCalculator : public CharacterLineCalculator<UnderlineType> {
 public:
  explicit UnderlineCalculator(PieceTable& piece_table);
  ~UnderlineCalculator() override;

  // Width-weighted averages, rounded half to even; 0 and 1 for a width of 0.
  static int32_t CalculateUnderlinePosition(int64_t weighted_position_sum, int64_t total_width);
  static int32_t CalculateUnderlineThickness(int64_t weighted_thickness_sum, int64_t total_width);
  Ref<UnderlineBox> CreateTabLeaderUnderlineBox(Box& box, const Rect& bounds, Row& row);
  static void CenterTabLeaderUnderlineBoxVertically(UnderlineBox& underline, const Rect& bounds);

 protected:
  void StartCharacterLine(int32_t start_anchor_index) override;
  void EndCharacterLine(int32_t end_anchor_index, const FontInfo* font_info) override;
  bool ShouldStartNewCharacterLine(bool line_type_changed, bool run_changed,
                                   CharacterFormattingScript script) override;
  void CompleteCalculation() override;
  void BeginCalculation(Row& row) override;
  void OnBoxWithCharacterLine(Box& box) override;
  UnderlineType GetRunCharacterLineType(const CharacterFormattingInfo& run) const override {
    return run.font_underline_type;
  }
  bool GetRunUseForWordsOnly(const CharacterFormattingInfo& run) const override {
    return run.underline_words_only;
  }
  UnderlineType GetNumberingListBoxCharacterLineType(Box& box) override;
  CharacterFormattingScript GetActualScript(CharacterFormattingScript script) override;

 private:
  bool IsSubscriptChange(CharacterFormattingScript script) const;
  void SplitUnderlineBoxByColor(const UnderlineBox& underline);
  void CalculateUnderlineBounds(UnderlineBox& underline);

  int32_t start_anchor_index_ = 0;
  // Segments in box order before the colour split; they live only until the next BeginCalculation.
  std::vector<Ref<UnderlineBox>> underline_boxes_by_type_;
  // The script level of the segment being collected, refreshed at each of its boxes. A line that
  // begins with superscript and goes on with normal text ends at the Normal level.
  CharacterFormattingScript actual_script_ = CharacterFormattingScript::Normal;
};

// Needs no second pass: a segment never spans two runs, so one font gives its position and
// thickness, and the finished line is added as soon as it closes.
class StrikeoutCalculator : public CharacterLineCalculator<StrikeoutType> {
 public:
  using CharacterLineCalculator::CharacterLineCalculator;

 protected:
  void StartCharacterLine(int32_t start_anchor_index) override {
    start_anchor_index_ = start_anchor_index;
  }
  void EndCharacterLine(int32_t end_anchor_index, const FontInfo* font_info) override;
  bool ShouldStartNewCharacterLine(bool line_type_changed, bool run_changed,
                                   CharacterFormattingScript /*script*/) override {
    // Fonts can differ in strikeout position, so neighbouring runs get separate lines even when
    // their style is the same.
    return line_type_changed || run_changed;
  }
  void BeginCalculation(Row& row) override;
  StrikeoutType GetRunCharacterLineType(const CharacterFormattingInfo& run) const override {
    return run.font_strikeout_type;
  }
  bool GetRunUseForWordsOnly(const CharacterFormattingInfo& run) const override {
    return run.strikeout_words_only;
  }
  StrikeoutType GetNumberingListBoxCharacterLineType(Box& box) override;
  virtual int32_t CalculateStrikeoutTop(const FontInfo& font_info,
                                        CharacterFormattingScript script) const;

 private:
  int32_t start_anchor_index_ = 0;
};

// The vertical offset of a font's sub- or superscript position; 0 for normal text.
int32_t GetFontScriptOffset(const FontInfo& font_info, CharacterFormattingScript script);

}  // namespace qw
