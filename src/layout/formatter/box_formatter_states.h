// The row states: each decides what to do with the next box of the paragraph (fit it, wrap the
// word, split or hyphenate it, break the row) and which state comes next. One object per state,
// made once by the formatter; switching states allocates nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "layout/formatter/formatter_state_base.h"
#include "layout/formatter/paragraph_box_formatter.h"
#include "model/formatting/tab_formatting_info.h"

namespace qw {

class RowsController;
class ShapedStretch;

// States that let the character after a box (or after a floating object) choose the next state.
class ISupportsChangeStateManually {
 public:
  virtual void ChangeStateManuallyIfNeeded(ParagraphIteratorResult iterator_result) = 0;

 protected:
  ~ISupportsChangeStateManually() = default;
};

// What a state object reports as its state, and the state it hands back to after a floating
// object met in it. Given when the object is made: reading them asks no virtual member.
struct BoxFormatterStateKind {
  ParagraphBoxFormatterState type;
  ParagraphBoxFormatterState after_floating_object;
};

class BoxFormatterStateBase : public FormatterStateBase {
 public:
  BoxFormatterStateBase(ParagraphBoxFormatter& formatter, BoxFormatterStateKind kind)
      : formatter_(formatter), kind_(kind) {}

  ParagraphBoxFormatter& Formatter() const { return formatter_; }
  BoxFormatterStateBase* PreviousState() const { return previous_state_; }
  void SetPreviousState(BoxFormatterStateBase* value) { previous_state_ = value; }
  ParagraphBoxFormatterState StateAfterFinalizePage() const { return state_after_finalize_page_; }
  void SetStateAfterFinalizePage(ParagraphBoxFormatterState value) {
    state_after_finalize_page_ = value;
  }
  ParagraphBoxFormatterState StateAfterFinalizeColumn() const {
    return state_after_finalize_column_;
  }
  void SetStateAfterFinalizeColumn(ParagraphBoxFormatterState value) {
    state_after_finalize_column_ = value;
  }
  ParagraphBoxIterator& Iterator() const {
    return static_cast<ParagraphBoxIterator&>(GetIterator());
  }
  RowsController& Rows() const { return formatter_.GetRowsController(); }
  Row* CurrentRow() const { return formatter_.CurrentRow(); }
  bool ForceFormattingComplete() const { return formatter_.ForceFormattingComplete(); }
  void SetForceFormattingComplete(bool value) { formatter_.SetForceFormattingComplete(value); }
  virtual ISupportsChangeStateManually* AsChangeStateManually() { return nullptr; }
  // Hyphenation states forget that the last piece of the word ended its row (so that the
  // character after the word starts a new one).
  virtual void OnHyphenationEpisodeEnded() {}

  ParagraphIteratorBase& GetIterator() const override { return formatter_.Iterator(); }
  BoxMeasurer& Measurer() const override { return formatter_.Measurer(); }
  bool FormattingComplete() const override { return formatter_.ForceFormattingComplete(); }
  StateContinueFormatResult AppendBox(BoxInfo& box_info) override;
  void MeasureBoxContent(BoxInfo& box_info) override;
  CompleteFormattingResult FinishParagraph() override;
  CompleteFormattingResult FinishSection() override;
  void OnRunFinished(ParagraphIteratorBase& iterator) override;
  bool MaxTextLengthExceeded(const BoxInfo& box_info) const override;

  virtual bool CanUseBox() const { return false; }
  virtual CompleteFormattingResult FinishParagraphOrSection();
  ParagraphBoxFormatterState StateAfterFloatingObject() const {
    return kind_.after_floating_object;
  }
  ParagraphBoxFormatterState Type() const { return kind_.type; }
  // By default a box added places nothing, an overfull row is left as it is, and a box is
  // checked against the row and the column.
  virtual void AddSuccess(BoxInfo& /*box_info*/) {}
  virtual CompleteFormattingResult HorizontalOverfull(BoxInfo& /*box_info*/) {
    return CompleteFormattingResult::Success;
  }
  virtual CompleteFormattingResult ColumnOverfull(CanFitCurrentRowToColumnResult /*can_fit*/,
                                                  BoxInfo& /*box_info*/) {
    return CompleteFormattingResult::Success;
  }
  virtual AddBoxResult CanAddBox(BoxInfo& box_info) { return CanAddBoxCore(box_info); }
  virtual CompleteFormattingResult FinishLine(BoxInfo& box_info);
  virtual CompleteFormattingResult FinishPage(BoxInfo& box_info);
  virtual CompleteFormattingResult FinishColumn(BoxInfo& box_info);
  virtual AddBoxResult CanAddBoxWithoutHyphen(BoxInfo& box_info) { return CanAddBox(box_info); }
  virtual void ApplyParagraphMarkSize(BoxInfo& /*box_info*/) {}
  virtual void ApplyLineBreakMarkSize(BoxInfo& /*box_info*/) {}
  virtual void ApplyPageBreakMarkSize(BoxInfo& /*box_info*/) {}
  virtual void ApplyColumnBreakMarkSize(BoxInfo& /*box_info*/) {}
  virtual void AppendNumberingListBox();
  virtual bool IsNotPageOrColumnBreak() const;
  virtual BoxInfo CreateSectionMarkBoxInfo();
  int32_t BinarySearchFittedBox(BoxInfo& box_info);
  virtual int32_t BinarySearchFittedBox(BoxInfo& box_info, int32_t low, int32_t high);
  virtual void MeasureLayoutDependentTextBox(LayoutDependentTextBox& box, BoxInfo& box_info);
  virtual void ChangeState(ParagraphBoxFormatterState state_type) {
    formatter_.ChangeState(state_type);
  }
  AddBoxResult GetAddBoxResultForColumnOverfull(CanFitCurrentRowToColumnResult can_fit);
  // What a box meets once its row's fit in the column is known.
  AddBoxResult GetAddBoxResult(CanFitCurrentRowToColumnResult can_fit, const BoxInfo& box_info);
  virtual AddBoxResult CanAddBoxCore(BoxInfo& box_info);
  virtual StateContinueFormatResult ContinueFormat();

  StateContinueFormatResult AddExistedBox(BoxInfo& box_info, ParagraphBoxIterator& iterator);
  AddBoxResult ObtainAddBoxResult(BoxInfo& box_info);
  StateContinueFormatResult DispatchAddBoxResult(BoxInfo& box_info, AddBoxResult result);
  static CanFitCurrentRowToColumnResult GetCanFitCurrentRowToColumn(AddBoxResult result);
  Size CalcBoxSizeWithHyphen(const BoxInfo& box_info);
  bool IsCurrentRowEmpty() const;
  AdjustEndPositionResult AdjustEndPositionToFit(BoxInfo& box_info);
  // The end of the longest piece of a text box from its start that fits `max_width`, found from
  // the prefix widths of one measurement; nullopt when not even the first character fits.
  std::optional<FormatterPosition> FitByPrefixWidths(const BoxInfo& box_info, RunBase& run,
                                                     int32_t max_width);
  // Measures a long box only as far as it takes to see it overflows the row; the whole box
  // otherwise.
  void MeasureSplitProbe(BoxInfo& box_info);
  // The long word's characters shaped once (ParagraphBoxFormatter::WordStretch) when they hold
  // the piece's as it measures alone, with the piece's first character at `from` in them; null
  // when the piece is to be measured alone. When the stretch kept does not reach the piece, the
  // characters from the piece's start to `last` of its run are shaped for the rows after; a
  // `last` before the piece's end shapes none.
  const ShapedStretch* StretchFor(const BoxInfo& piece, int32_t last, int32_t& from);
  // Ends a fit window of a long word at the last place where the word's stretch may be cut, when
  // the window starts at one and ends at none: a little shorter, it is read from the stretch
  // instead of shaped alone. The cut it finds lies well inside it or the search takes the next
  // window, as with any window; a window starting at no cut is measured alone as it is.
  void EndWindowAtCut(BoxInfo& window, int32_t last);
  // The stretch StretchFor reads, whether or not it holds the piece as it measures alone.
  const ShapedStretch* HeldStretch(const BoxInfo& piece, int32_t last, int32_t& from);
  // How many characters from a long box's start the fit search measures first: a little more
  // than the last piece a row cut took, as the rows of a long word take about as many characters
  // each.
  int32_t FirstFitWindow() const;
  // Moves the box iterator over the characters of its run a box walk from `box_info`'s start
  // would step over: up to the first terminator, the run's end or the box's length limit.
  // `is_terminator` must answer as the state's IsTerminatorChar does.
  using TerminatorTest = bool (*)(char16_t);
  void SkipInsideWord(const BoxInfo& box_info, TerminatorTest is_terminator);
  void AddTextBox(BoxInfo& box_info);
  void CalculateBoxSize(BoxInfo& box_info);
  // …Core: the base steps; each state's public member checks the row fits first, or runs one as is.
  AddBoxResult CanAddBoxWithHyphenCore(BoxInfo& box_info);
  BoxInfo CreateParagraphMarkBoxInfo();
  void EndCurrentRow();
  // The common close of a finishing step: on to `next`, successfully (after ending the row).
  CompleteFormattingResult SwitchTo(ParagraphBoxFormatterState next) {
    ChangeState(next);
    return CompleteFormattingResult::Success;
  }
  CompleteFormattingResult EndRowAndSwitchTo(ParagraphBoxFormatterState next) {
    EndCurrentRow();
    return SwitchTo(next);
  }
  CompleteFormattingResult FinishParagraphCore(BoxInfo& box_info);
  CompleteFormattingResult FinishSectionCore(BoxInfo& box_info);
  CompleteFormattingResult FinishLineCore(BoxInfo& box_info);
  CompleteFormattingResult FinishPageCore(BoxInfo& box_info);
  CompleteFormattingResult FinishColumnCore(BoxInfo& box_info);
  void UpdateCurrentRowHeightByLastBox();
  SplitBoxResult SplitBoxToFit(BoxInfo& box_info);
  // Measures the box info's text as a fit probe, outside the measurer's cache.
  void MeasureProbe(BoxInfo& box_info);
  // The same for a piece of a word being cut into rows: measured once for the paragraph's boxes,
  // which keep its size for the layouts after (PieceMeasures).
  void MeasureKeptProbe(BoxInfo& box_info);
  // The current character of the main iterator (not the syllable iterator).
  char16_t CurrentChar() const { return GetIterator().CurrentChar(); }
  bool InTable() const;
  // PB(x) and CB(x): the state for a page or column break at a decision point.
  ParagraphBoxFormatterState PageBreakState(ParagraphBoxFormatterState in_table) const;
  ParagraphBoxFormatterState ColumnBreakState(ParagraphBoxFormatterState in_table) const;
  // The state for a line, page or column break; nothing for any other character.
  std::optional<ParagraphBoxFormatterState> BreakState(char16_t ch,
                                                       ParagraphBoxFormatterState in_table) const;

 private:
  ParagraphBoxFormatter& formatter_;
  const BoxFormatterStateKind kind_;
  BoxFormatterStateBase* previous_state_ = nullptr;
  ParagraphBoxFormatterState state_after_finalize_page_ = ParagraphBoxFormatterState::RowEmpty;
  ParagraphBoxFormatterState state_after_finalize_column_ = ParagraphBoxFormatterState::RowEmpty;
};

// Creates the state object of each member that has one (null for the members that reuse their
// plain variant's object).
std::unique_ptr<BoxFormatterStateBase> CreateBoxFormatterState(ParagraphBoxFormatterState member,
                                                               ParagraphBoxFormatter& formatter);

// The paragraph at which the document formatter continues (the ContinueFromParagraph state).
void SetContinueParagraphIndex(BoxFormatterStateBase& state, int32_t paragraph_index);
int32_t ContinueParagraphIndex(const BoxFormatterStateBase& state);

}  // namespace qw
