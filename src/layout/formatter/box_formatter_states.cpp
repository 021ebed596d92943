/*
 * Lays a paragraph's characters out in rows as a set of states; the current one decides where a
 * box ends, whether it fits, how it joins the row and which state comes next. ContinueFormat takes
 * a box made earlier or walks a new one, and AppendBox measures it, asks the rows controller for
 * room and dispatches to AddSuccess, HorizontalOverfull or ColumnOverfull. These extend the row,
 * end it or roll it back. The states share the formatter's iterators, its word stretch and its
 * last fit length. Measures of long words are kept with the paragraph's boxes, so later rows and
 * layouts can read them.
 */
#include "layout/formatter/box_formatter_states.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "base/exception.h"
#include "layout/boxes/box_measurer.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/boxes/piece_measures.h"
#include "layout/boxes/row.h"
#include "layout/fonts/text_measurer.h"
#include "layout/formatter/rows_controller.h"
#include "layout/formatter/syllable_box_iterator.h"
#include "model/core/chunked_string_builder.h"
#include "model/document/layout_dependent_runs.h"
#include "model/document/model_tiers.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/numbering/numbering_list_level.h"
#include "model/story/inline_picture_run.h"
#include "model/story/text_runs.h"

namespace qw {

using S = ParagraphBoxFormatterState;
using characters::IsDash;
using characters::IsSpace;
using characters::kColumnBreak;
using characters::kHyphenMark;
using characters::kLineBreak;
using characters::kObjectMark;
using characters::kPageBreak;
using characters::kParagraphMark;
using characters::kSectionMark;
using characters::kTab;

namespace {

// A fit search first looks at this many characters from the box's start before the whole box.
constexpr int32_t kFitSearchWindow = 300;
// A cut found in a window of a box's text stands for the whole box's only this far before the
// window's end: shaping may join the window's last characters differently from the box's.
constexpr int32_t kFitWindowMargin = 16;
// The smallest first window: a few characters past the margin.
constexpr int32_t kMinFitWindow = 4 * kFitWindowMargin;

// TextAreasRecreated and RestartDueFloatingObject count as not fitted too, so callers send them
// down the same path as a row too tall for its column.
bool Fitted(CanFitCurrentRowToColumnResult result) {
  return result == CanFitCurrentRowToColumnResult::RowFitted;
}

// Whatever is not Success becomes RestartDueOrphanedObjects here. A restart that a fit check
// itself asks for because of a floating object does not come this way: DispatchAddBoxResult
// returns it directly.
StateContinueFormatResult ToContinueResult(CompleteFormattingResult result) {
  return result == CompleteFormattingResult::Success
             ? StateContinueFormatResult::Success
             : StateContinueFormatResult::RestartDueOrphanedObjects;
}

// What the formatter offers a layout-dependent run while its text is computed.
class LayoutDependentTextFormatter final : public ILayoutDependentTextFormatter {
 public:
  LayoutDependentTextFormatter(RowsController& rows, int32_t log_position,
                               const Page* page_number_source)
      : rows_(rows), log_position_(log_position), page_number_source_(page_number_source) {}
  // The return type is qualified because inside the class the method's name hides the type of the
  // same name.
  qw::PieceTable& PieceTable() const override { return rows_.GetPieceTable(); }
  int32_t CurrentLogPosition() const override { return log_position_; }
  int32_t IncrementCounter(std::u16string_view counter_name, int32_t log_position) override {
    return Pages().IncrementCounter(counter_name, log_position);
  }
  const Section* CurrentSection() const override { return Pages().CurrentSection(); }
  int32_t PageCount() const override { return Pages().PageCount(); }
  // Text of a header or footer counts the section pages of the page it is laid out for; other text
  // uses the last page made so far, and with no page at all the count is 0.
  int32_t SectionPageCount() const override {
    const Page* page = page_number_source_ ? page_number_source_ : Pages().LastPage();
    return page ? page->NumSectionPages() : 0;
  }
  // A header or footer shows the number of the page it is laid out for.
  int32_t PageNumberSourceOrdinal() const override {
    return page_number_source_ ? page_number_source_->PageOrdinal() : -1;
  }

 private:
  PageController& Pages() const {
    return rows_.ColumnController().GetPageAreaController().GetPageController();
  }
  RowsController& rows_;
  int32_t log_position_;
  const Page* page_number_source_;  // not owned
};

// The characters of a piece of one run.
int32_t Length(const BoxInfo& piece) { return piece.end_pos.offset - piece.start_pos.offset + 1; }

// A piece of a long word as the paragraph's boxes keep its measures; no measures when the boxes
// are not kept (they are made again before the next layout anyway).
struct KeptPiece {
  // Owned by the paragraph's box collection. Null tells KeptSize and KeptFit to compute their
  // answer each time and keep nothing.
  PieceMeasures* measures = nullptr;
  PieceMeasures::Piece piece;
  size_t limit = 0;
};

// Builds the key under which a piece's measures are found again: the run counted from the
// paragraph's first run, the two offsets in the run, and the font info by address. Counting runs
// from the paragraph's start keeps the key the same when runs are added or removed before the
// paragraph. An absent or invalid collection gives an empty KeptPiece.
KeptPiece KeptPieceOf(ParagraphBoxFormatter& formatter, const BoxInfo& box_info,
                      const FontInfo& font) {
  Paragraph& paragraph = formatter.GetParagraph();
  SimpleParagraphBoxCollection* boxes = BoxCollectionOf(paragraph);
  if (!boxes || !boxes->IsValid()) return {};
  // A row of a long word keeps about two pieces, for some hundred characters: room for the
  // rows of a few widths.
  const size_t limit = 4096 + static_cast<size_t>(paragraph.Length()) / 16;
  // The limit grows slowly with the paragraph: 160,000 characters give 4096 + 10,000 = 14,096,
  // while a paragraph shorter than 16 characters gets the bare 4096.
  return {&boxes->GetPieceMeasures(),
          {box_info.start_pos.run_index - boxes->ParagraphStartRunIndex(),
           box_info.start_pos.offset, box_info.end_pos.offset, &font},
          limit};
}

// The piece's size as `measure` gives it, measured once for the boxes.
template <typename Measure>
Size KeptSize(const KeptPiece& kept, Measure measure) {
  // A hit skips `measure` altogether, so nothing may depend on its side effects: callers assign
  // the returned size to the box even where `measure` has written it there already. What `measure`
  // reads must be settled by the key, or a later layout would be given a size that no longer
  // holds.
  if (kept.measures)
    if (const std::optional<Size> size = kept.measures->FindSize(kept.piece)) return *size;
  const Size size = measure();
  if (kept.measures) kept.measures->KeepSize(kept.piece, size, kept.limit);
  return size;
}

// How many of the piece's first characters fit `max_width` as `fit` finds it, found once for the
// boxes at each width.
template <typename Fit>
int32_t KeptFit(const KeptPiece& kept, int32_t max_width, Fit fit) {
  // The width belongs to the question, since the same piece is cut elsewhere in a narrower column.
  // A result of 0, nothing fits, is handed to KeepFit like any other count.
  if (kept.measures)
    if (const std::optional<int32_t> found = kept.measures->FindFit(kept.piece, max_width))
      return *found;
  const int32_t result = fit();
  if (kept.measures) kept.measures->KeepFit(kept.piece, max_width, result, kept.limit);
  return result;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The base: adding, fitting and finishing.

StateContinueFormatResult BoxFormatterStateBase::ContinueFormat() {
  // The fork is whether a box made earlier starts exactly at the iterator's position. If so, and
  // the state accepts such boxes, it is added whole. A row that starts inside a box, say at offset
  // 80 of a box that begins at 0, cannot use it, and FormatBox walks the characters from offset 80
  // instead.
  ParagraphBoxIterator& iterator = Iterator();
  BoxInfo box_info;
  box_info.start_pos = iterator.GetCurrentPosition();
  Box* cached = iterator.CurrentBox();
  if (CanUseBox() && cached && cached->StartPos() == box_info.start_pos) {
    const StateContinueFormatResult result = AddExistedBox(box_info, iterator);
    if (result != StateContinueFormatResult::Success) return result;
    // The box just added may have been the paragraph's last, leaving the iterator on the mark. The
    // mark is then finished in this same call, unless a floating object state stands in a
    // paragraph frame or syllables of a hyphenated word are still to be placed.
    if (!iterator.IsEnd()) return StateContinueFormatResult::Success;
    if (iterator.IsParagraphFrame() && Type() == S::FloatingObject)
      return StateContinueFormatResult::Success;
    const SyllableBoxIterator* syllables = formatter_.SyllableIterator();
    if (!syllables || syllables->IsEnd()) return ToContinueResult(FinishParagraphOrSection());
    return StateContinueFormatResult::Success;
  }
  // Only a layout-dependent text box is handed on for reuse; for any other kind FormatBox receives
  // null.
  Box* reused = cached && cached->IsLayoutDependentTextBox() ? cached : nullptr;
  return FormatBox(box_info, reused);
}

StateContinueFormatResult BoxFormatterStateBase::AddExistedBox(BoxInfo& box_info,
                                                               ParagraphBoxIterator& iterator) {
  box_info.box = iterator.CurrentBox();
  iterator.NextBox();
  // The cached box may be the paragraph's last: the iterator then stands on the mark.
  box_info.end_pos = box_info.box->EndPos();
  // The piece lies within one box, so its end carries the start's box index, whatever index the
  // box's own end position holds.
  box_info.end_pos.box_index = box_info.start_pos.box_index;
  // When NextBox has left the iterator where it was, one step moves it off the box. Without that
  // step the next ContinueFormat would find the same box at the same position and add it again.
  if (iterator.GetCurrentPosition() == box_info.start_pos) iterator.Next();
  return AppendBox(box_info);
}

// The size has to come first: the fit checks behind ObtainAddBoxResult read box_info.size.
StateContinueFormatResult BoxFormatterStateBase::AppendBox(BoxInfo& box_info) {
  CalculateBoxSize(box_info);
  return DispatchAddBoxResult(box_info, ObtainAddBoxResult(box_info));
}

// There are three sources for the size. Layout-dependent text is computed and measured anew, since
// a page number or count may differ from the last layout; another ready box already has its size
// in its bounds; and a piece without a box is measured by the state's own MeasureBoxContent.
void BoxFormatterStateBase::CalculateBoxSize(BoxInfo& box_info) {
  if (box_info.box && box_info.box->IsLayoutDependentTextBox()) {
    MeasureLayoutDependentTextBox(static_cast<LayoutDependentTextBox&>(*box_info.box), box_info);
  } else if (box_info.box) {
    box_info.size = {box_info.box->Bounds().Width(), box_info.box->Bounds().Height()};
  } else {
    MeasureBoxContent(box_info);
  }
}

void BoxFormatterStateBase::MeasureBoxContent(BoxInfo& box_info) {
  MeasureBoxInfoText(Measurer(), formatter_.GetPieceTable(), box_info);
}

// For trial pieces, many of which no row ever takes. MeasureBoxContent leaves the last argument at
// its default, while a probe passes false.
void BoxFormatterStateBase::MeasureProbe(BoxInfo& box_info) {
  MeasureBoxInfoText(Measurer(), formatter_.GetPieceTable(), box_info, false);
}

// Measures a trial piece by the cheapest means at hand: first the size kept with the paragraph's
// boxes, then the advances of a stretch already shaped, and only then a measurement of the piece's
// own text.
void BoxFormatterStateBase::MeasureKeptProbe(BoxInfo& box_info) {
  RunBase* run = formatter_.GetPieceTable().Runs()[box_info.start_pos.run_index];
  // An object's size is no text's; a layout-dependent text changes from one layout to the next.
  if (RunIs<InlineObjectRun>(run) || RunIs<LayoutDependentTextRun>(run)) {
    MeasureProbe(box_info);
    return;
  }
  box_info.size = KeptSize(KeptPieceOf(formatter_, box_info, GetRunFontInfo(*run)), [&] {
    int32_t from = 0;
    // With -1 as `last`, a stretch that is already held may be read but none is shaped:
    // HeldStretch refuses because -1 lies before the piece's end.
    if (const ShapedStretch* stretch = StretchFor(box_info, -1, from))
      return Size{stretch->Width(from, from + Length(box_info)), stretch->Height()};
    MeasureProbe(box_info);
    return box_info.size;
  });
}

// Gives a stretch only when the piece measures inside it as it would alone; on null the caller
// measures the piece's own text. `from` receives the piece's start within the stretch. With a
// stretch that begins at offset 100 and a piece 140..159, `from` is 40 and the question is
// Covers(40, 60).
const ShapedStretch* BoxFormatterStateBase::StretchFor(const BoxInfo& piece, int32_t last,
                                                       int32_t& from) {
  const ShapedStretch* stretch = HeldStretch(piece, last, from);
  if (!stretch || !stretch->Covers(from, from + Length(piece))) return nullptr;
  return stretch;
}

// Moves a window's end back to a place where the shaped stretch may be cut, because only a window
// between two cuts can be read from the stretch. The end never moves forward, and it stays put
// when no suitable cut is found.
void BoxFormatterStateBase::EndWindowAtCut(BoxInfo& window, int32_t last) {
  RunBase* run = formatter_.GetPieceTable().Runs()[window.start_pos.run_index];
  // Kept with the boxes, so that a layout over them shapes no stretch to place its windows.
  const KeptPiece kept = KeptPieceOf(formatter_, window, GetRunFontInfo(*run));
  // The key was built before the end moves, so it names the window as it was asked for. The same
  // request in a later layout therefore finds the end that was chosen for it.
  if (kept.measures) {
    if (const std::optional<int32_t> end = kept.measures->FindWindowEnd(kept.piece)) {
      window.end_pos.offset = *end;
      return;
    }
  }
  int32_t from = 0;
  if (const ShapedStretch* stretch = HeldStretch(window, last, from)) {
    const int32_t end = from + Length(window);
    // The lower bound leaves the window at least 33 characters, more than twice the margin of 16
    // that FitByPrefixWidths distrusts at its end. For a window of 300 from 0 with the last cut at
    // 296, the new window holds 296 characters and ends at offset 295.
    const int32_t cut = stretch->CutAtOrBefore(end, from + 2 * kFitWindowMargin + 1);
    // A window the stretch cannot be read for (its start is no cut) is measured alone as it is.
    if (cut >= 0 && cut != end && stretch->Covers(from, cut))
      window.end_pos.offset = window.start_pos.offset + (cut - from) - 1;
  }
  // An end that did not move is kept as well, so the question is settled for the next layout
  // without shaping.
  if (kept.measures) kept.measures->KeepWindowEnd(kept.piece, window.end_pos.offset, kept.limit);
}

// The formatter holds one stretch at a time, normally the rest of a long word, and its rows read
// their pieces from it. The pointer returned is good until a call shapes another stretch in its
// place, so callers use it at once. `from` is set only when a stretch is held for the piece.
const ShapedStretch* BoxFormatterStateBase::HeldStretch(const BoxInfo& piece, int32_t last,
                                                        int32_t& from) {
  PieceTable& piece_table = formatter_.GetPieceTable();
  RunBase* run = piece_table.Runs()[piece.start_pos.run_index];
  const FontInfo& font = GetRunFontInfo(*run);
  const int32_t first = piece.start_pos.offset;
  const int32_t end = piece.end_pos.offset + 1;
  ParagraphBoxFormatter::WordStretch& stretch = formatter_.GetWordStretch();
  // The run's address alone would not do: its start, its length and the font info must also be
  // what they were when the text was shaped, and the piece must lie wholly inside the stretch.
  const bool holds = stretch.run == run && stretch.run_start == run->StartIndex() &&
                     stretch.run_length == run->Length() && stretch.font == &font &&
                     stretch.first <= first && end <= stretch.first + stretch.length;
  if (!holds) {
    // Shaping needs a `last` that reaches at least the piece's end and lies inside the run. A
    // caller that only wants to read passes less and gets null here.
    if (last < piece.end_pos.offset || last >= run->Length()) return nullptr;
    stretch.run = run;
    stretch.run_start = run->StartIndex();
    stretch.run_length = run->Length();
    stretch.font = &font;
    stretch.first = first;
    // The stretch runs from this piece to `last`, so that later rows fall inside it. Shaped at 0
    // with `last` 9999 it has length 10,000, and a row's window 80..379 is then found in it with
    // `from` 80.
    stretch.length = last - first + 1;
    BoxInfo shaped = piece;
    shaped.end_pos.offset = last;
    std::optional<ShapedStretch> measured =
        Measurer().ShapeStretch(BoxInfoText(piece_table, shaped), font);
    // The fields above are filled in even when ShapeStretch gives nothing. Further pieces of a
    // text that cannot be read so then match the held stretch and get null at once, instead of
    // having it shaped in vain again.
    stretch.shaped = measured ? std::make_unique<ShapedStretch>(std::move(*measured)) : nullptr;
  }
  from = first - stretch.first;
  return stretch.shaped.get();
}

void BoxFormatterStateBase::MeasureLayoutDependentTextBox(LayoutDependentTextBox& box,
                                                          BoxInfo& box_info) {
  PieceTable& piece_table = formatter_.GetPieceTable();
  auto* run = RunAs<LayoutDependentTextRun>(piece_table.Runs()[box_info.start_pos.run_index]);
  // The text shown when the run has no field formatting to compute a value with, or when the run
  // at the position is not a layout-dependent one.
  std::u16string text = u"#";
  if (run && run->FieldResultFormatting()) {
    LayoutDependentTextFormatter adapter(Rows(), box.GetFirstPosition(piece_table).LogPosition(),
                                         formatter_.PageNumberSource());
    text = run->FieldResultFormatting()->GetValue(adapter, *piece_table.DocumentModel());
  }
  // The box receives the very text that is measured below, so the text it holds and the size given
  // to the row belong together.
  box.SetCalculatedText(text);
  if (run) {
    run->Measure(Measurer(), box_info, text, GetRunFontInfo(*run));
  } else {
    MeasureBoxContent(box_info);
  }
}

// A hyphen mark ahead means that the row might have to end after this syllable, so the state's
// CanAddBox is asked, which in the hyphenation states counts the hyphen's width. The last syllable
// of a word has no mark after it and needs no such room.
AddBoxResult BoxFormatterStateBase::ObtainAddBoxResult(BoxInfo& box_info) {
  if (GetIterator().CurrentChar() == kHyphenMark) return CanAddBox(box_info);
  return CanAddBoxWithoutHyphen(box_info);
}

StateContinueFormatResult BoxFormatterStateBase::DispatchAddBoxResult(BoxInfo& box_info,
                                                                      AddBoxResult result) {
  switch (result) {
    case AddBoxResult::Success:
      AddSuccess(box_info);
      return StateContinueFormatResult::Success;
    case AddBoxResult::HorizontalIntersect:
      return ToContinueResult(HorizontalOverfull(box_info));
    case AddBoxResult::LeaveColumnPlain:
    case AddBoxResult::LeaveColumnFirstCellRow:
      return ToContinueResult(ColumnOverfull(GetCanFitCurrentRowToColumn(result), box_info));
    case AddBoxResult::IntersectWithFloatObject:
      // The text areas of the row have changed under it, so what it already holds may stand in the
      // wrong place. The row is laid out again from its start instead of going on with this box.
      return ToContinueResult(
          formatter_.RollbackToStartOfRow(CanFitCurrentRowToColumnResult::TextAreasRecreated));
    case AddBoxResult::RestartDueFloatingObject:
      return StateContinueFormatResult::RestartDueFloatingObject;
  }
  ThrowInternalException();
}

// The way back from GetAddBoxResultForColumnOverfull, so that ColumnOverfull learns which kind of
// row did not fit. DispatchAddBoxResult calls it for the two LeaveColumn results only.
CanFitCurrentRowToColumnResult BoxFormatterStateBase::GetCanFitCurrentRowToColumn(
    AddBoxResult result) {
  if (result == AddBoxResult::LeaveColumnPlain)
    return CanFitCurrentRowToColumnResult::PlainRowNotFitted;
  if (result == AddBoxResult::LeaveColumnFirstCellRow)
    return CanFitCurrentRowToColumnResult::FirstCellRowNotFitted;
  return CanFitCurrentRowToColumnResult::RowFitted;
}

// Knows only the two column overflows. Callers must have dealt with the fitted, recreated and
// restart results before, as any other value throws.
AddBoxResult BoxFormatterStateBase::GetAddBoxResultForColumnOverfull(
    CanFitCurrentRowToColumnResult can_fit) {
  if (can_fit == CanFitCurrentRowToColumnResult::PlainRowNotFitted)
    return AddBoxResult::LeaveColumnPlain;
  if (can_fit == CanFitCurrentRowToColumnResult::FirstCellRowNotFitted)
    return AddBoxResult::LeaveColumnFirstCellRow;
  ThrowInternalException();
}

AddBoxResult BoxFormatterStateBase::CanAddBoxCore(BoxInfo& box_info) {
  return GetAddBoxResult(Rows().CanFitCurrentRowToColumn(box_info), box_info);
}

// Height comes before width: whether the box fits the row is asked only once the row is known to
// fit its column. The other results pass through as reasons to leave the column, redo the row or
// restart.
AddBoxResult BoxFormatterStateBase::GetAddBoxResult(CanFitCurrentRowToColumnResult can_fit,
                                                    const BoxInfo& box_info) {
  switch (can_fit) {
    case CanFitCurrentRowToColumnResult::RowFitted:
      return Rows().CanFitBoxToCurrentRow(box_info.size) ? AddBoxResult::Success
                                                         : AddBoxResult::HorizontalIntersect;
    case CanFitCurrentRowToColumnResult::TextAreasRecreated:
      return AddBoxResult::IntersectWithFloatObject;
    case CanFitCurrentRowToColumnResult::RestartDueFloatingObject:
      return AddBoxResult::RestartDueFloatingObject;
    default:
      return GetAddBoxResultForColumnOverfull(can_fit);
  }
}

// Follows the steps of GetAddBoxResult, except that the width tested includes a hyphen.
// box_info.size itself stays without it, so a syllable that is accepted enters the row at its own
// width.
AddBoxResult BoxFormatterStateBase::CanAddBoxWithHyphenCore(BoxInfo& box_info) {
  const CanFitCurrentRowToColumnResult can_fit = Rows().CanFitCurrentRowToColumn(box_info);
  switch (can_fit) {
    case CanFitCurrentRowToColumnResult::RowFitted:
      return Rows().CanFitBoxToCurrentRow(CalcBoxSizeWithHyphen(box_info))
                 ? AddBoxResult::Success
                 : AddBoxResult::HorizontalIntersect;
    case CanFitCurrentRowToColumnResult::TextAreasRecreated:
      return AddBoxResult::IntersectWithFloatObject;
    case CanFitCurrentRowToColumnResult::RestartDueFloatingObject:
      return AddBoxResult::RestartDueFloatingObject;
    default:
      return GetAddBoxResultForColumnOverfull(can_fit);
  }
}

Size BoxFormatterStateBase::CalcBoxSizeWithHyphen(const BoxInfo& box_info) {
  // The sum is made in 64 bits and then clamped, so two large widths cannot overflow. The hyphen
  // is measured for the box's end position. A syllable 480 wide with a hyphen of 40 asks the row
  // for 520.
  const int64_t width = int64_t{box_info.size.cx} + Measurer().MeasureHyphen(box_info.end_pos).cx;
  return {ClampLayoutCoordinate(width), box_info.size.cy};
}

bool BoxFormatterStateBase::IsCurrentRowEmpty() const { return CurrentRow()->Boxes().IsEmpty(); }

bool BoxFormatterStateBase::MaxTextLengthExceeded(const BoxInfo& box_info) const {
  // At exactly kMaxTextBoxLength past the start the answer is still no. SkipInsideWord stops at
  // that same distance, so its leap does not carry a box beyond the limit.
  return GetIterator().Offset() - box_info.start_pos.offset > kMaxTextBoxLength;
}

// Shortens the piece to the longest start the row accepts, leaving its size measured. Plain text
// is first cut by its widths, which costs no more than a window or two in most rows; if the row
// refuses that cut, or the run is an object or layout-dependent text, a binary search asks the row
// itself. On Failure the end stands at the piece's first character.
AdjustEndPositionResult BoxFormatterStateBase::AdjustEndPositionToFit(BoxInfo& box_info) {
  if (box_info.start_pos == box_info.end_pos) return AdjustEndPositionResult::Failure;
  // A box made for the whole piece does not describe a part of it, so the cut piece goes on
  // without one.
  box_info.box = nullptr;
  const int32_t max_width = Rows().GetMaxBoxWidth();
  // Kept because the attempts below overwrite the end. It is put back before each wider search.
  const FormatterPosition end = box_info.end_pos;
  PieceTable& piece_table = formatter_.GetPieceTable();
  RunBase* run = piece_table.Runs()[box_info.start_pos.run_index];
  if (!RunIs<InlineObjectRun>(run) && !RunIs<LayoutDependentTextRun>(run)) {
    if (const std::optional<FormatterPosition> fitted =
            FitByPrefixWidths(box_info, *run, max_width)) {
      box_info.end_pos = *fitted;
      // Most often the piece the row takes: measured into the cache, where drawing finds it.
      box_info.size = KeptSize(KeptPieceOf(formatter_, box_info, GetRunFontInfo(*run)), [&] {
        int32_t from = 0;
        if (const ShapedStretch* stretch = StretchFor(box_info, end.offset, from))
          return Size{stretch->Width(from, from + Length(box_info)), stretch->Height()};
        MeasureBoxInfoText(Measurer(), piece_table, box_info);
        return box_info.size;
      });
      // The cut was found by width alone, so the row is asked as well; it also checks the height
      // against the column. A refusal restores the end and leaves the decision to the binary
      // search.
      if (CanAddBoxWithoutHyphen(box_info) == AddBoxResult::Success)
        return AdjustEndPositionResult::Success;
      box_info.end_pos = end;
    }
  }
  const int32_t start = box_info.start_pos.offset;
  int32_t first_not_fitting = -1;
  // Looks near the start first, as a row seldom takes more. With a box 0..999 the first search
  // covers 0..300: the answer 120 means that 119 is the last character that fits, while 301 means
  // that all of them do, and the search is repeated over the whole box.
  if (end.offset - start >= kFitSearchWindow) {
    first_not_fitting = ~BinarySearchFittedBox(box_info, start, start + kFitSearchWindow);
    if (first_not_fitting > start + kFitSearchWindow) {
      box_info.end_pos = end;
      first_not_fitting = -1;
    }
  }
  if (first_not_fitting < 0) {
    box_info.end_pos = end;
    first_not_fitting = ~BinarySearchFittedBox(box_info);
  }
  const int32_t last_fitting = first_not_fitting - 1;
  if (last_fitting >= start) {
    // The search leaves the end and size of its last trial, which need not be the one that fitted,
    // so both are set again for the chosen cut.
    box_info.end_pos = FormatterPosition(end.run_index, last_fitting, end.box_index);
    MeasureKeptProbe(box_info);
    return AdjustEndPositionResult::Success;
  }
  box_info.end_pos = FormatterPosition(end.run_index, start, end.box_index);
  return AdjustEndPositionResult::Failure;
}

// A row takes only the first characters of an over-long word's box: measuring the whole box for
// every row made a word cost its length for each of its rows. Windows from the box's start grow
// until the cut lies well inside one.
std::optional<FormatterPosition> BoxFormatterStateBase::FitByPrefixWidths(const BoxInfo& box_info,
                                                                          RunBase& run,
                                                                          int32_t max_width) {
  PieceTable& piece_table = formatter_.GetPieceTable();
  const FontInfo& font = GetRunFontInfo(run);
  const int64_t length = int64_t{box_info.end_pos.offset} - box_info.start_pos.offset + 1;
  // A piece's prefix widths do not hang on the text after it (right-to-left runs included, see
  // TextViewInfo::LogicalPrefixWidths), so a cut inside the margin is the same in any window.
  const int32_t start = box_info.start_pos.offset;
  // Each window is four times the one before: 132, 528, 2112 and so on, until the rest of the
  // piece is no longer than the window and is searched whole. The counter has 64 bits, so growing
  // past the length cannot overflow, and inside the loop body below a window is shorter than the
  // piece.
  for (int64_t window = FirstFitWindow();; window *= 4) {
    if (window >= length) {
      const int32_t fit = KeptFit(KeptPieceOf(formatter_, box_info, font), max_width, [&] {
        int32_t from = 0;
        if (const ShapedStretch* stretch = StretchFor(box_info, box_info.end_pos.offset, from))
          return stretch->FindLengthToFit(from, from + Length(box_info), max_width);
        const std::u16string text = BoxInfoText(piece_table, box_info);
        const std::optional<FormatterPosition> end =
            Measurer().TryAdjustEndPositionToFit(box_info, text, font, max_width);
        return end ? end->offset - start + 1 : 0;
      });
      // Not even the first character fits. The caller then tries its binary search, which may end
      // in Failure.
      if (fit <= 0) return std::nullopt;
      return FormatterPosition(box_info.end_pos.run_index, start + fit - 1,
                               box_info.end_pos.box_index);
    }
    BoxInfo piece = box_info;
    piece.end_pos.offset = static_cast<int32_t>(start + window - 1);
    // The window may get shorter here, so the length and the margin test below go by piece.end_pos
    // and not by `window`.
    EndWindowAtCut(piece, box_info.end_pos.offset);
    // The first window is the one MeasureSplitProbe measured the box's start in.
    const int32_t fit = KeptFit(KeptPieceOf(formatter_, piece, font), max_width, [&] {
      int32_t from = 0;
      if (const ShapedStretch* stretch = StretchFor(piece, box_info.end_pos.offset, from))
        return stretch->FindLengthToFit(from, from + Length(piece), max_width);
      const std::u16string text = BoxInfoText(piece_table, piece);
      return CustomBoxMeasurer::FindLengthToFit(Measurer().GetProbeTextViewInfo(text, font),
                                                max_width);
    });
    if (fit <= 0) return std::nullopt;
    const int32_t fitted = box_info.start_pos.offset + fit - 1;
    // A cut close to the window's end is not trusted. In a window 0..131 a fit ending at 110 is
    // taken, since it lies before 131 - 16 = 115, while one ending at 120 sends the loop on to the
    // next window.
    if (fitted < piece.end_pos.offset - kFitWindowMargin) {
      // The next row of the word is likely to take about as many characters, so FirstFitWindow
      // sizes its window by this.
      formatter_.SetLastFitLength(fit);
      return FormatterPosition(box_info.end_pos.run_index, fitted, box_info.end_pos.box_index);
    }
  }
}

// The last fit plus a quarter and twice the margin, held between 64 and 300. A last fit of 80
// gives 80 + 20 + 32 = 132; one of 10 gives 44, raised to 64; one of 400 gives 532, lowered to
// 300. Without an earlier fit the window is 300.
int32_t BoxFormatterStateBase::FirstFitWindow() const {
  const int32_t last = formatter_.LastFitLength();
  if (last <= 0) return kFitSearchWindow;
  return std::clamp(last + last / 4 + 2 * kFitWindowMargin, kMinFitWindow, kFitSearchWindow);
}

// The characters the box walk would take one by one: those after the current one in its run
// that are no terminator and keep the box within its length limit (these states end no word
// before a character that is no terminator). The box index follows as the iterator's does. The
// characters found to be no terminator are kept with the paragraph's boxes: the next row of the
// word starts inside them, and its walk reads only the characters after them.
void BoxFormatterStateBase::SkipInsideWord(const BoxInfo& box_info, TerminatorTest is_terminator) {
  ParagraphBoxIterator& iterator = Iterator();
  const RunBase* run = formatter_.GetPieceTable().Runs()[iterator.RunIndex()];
  const int32_t last = std::min(run->Length() - 1, box_info.start_pos.offset + kMaxTextBoxLength);
  const int32_t from = iterator.Offset();
  // The iterator already stands on the last character the box may take from this run.
  if (from >= last) return;
  SimpleParagraphBoxCollection* boxes = BoxCollectionOf(formatter_.GetParagraph());
  PieceMeasures* kept = boxes && boxes->IsValid() ? &boxes->GetPieceMeasures() : nullptr;
  const int32_t run_in_paragraph =
      kept ? iterator.RunIndex() - boxes->ParagraphStartRunIndex() : -1;
  PieceMeasures::PlainStretch stretch;
  if (kept) stretch = kept->Stretch();
  // The kept stretch is of use only for the same run and the same terminator test, and only when
  // the next character lies inside it or directly behind it. With a gap between, the characters in
  // the gap would pass as read though nobody looked at them.
  const bool continues = stretch.run == run_in_paragraph &&
                         stretch.test == reinterpret_cast<const void*>(is_terminator) &&
                         stretch.first <= from + 1 && from + 1 <= stretch.last + 1;
  // The first character that may be a terminator.
  int32_t scan = continues ? std::min(stretch.last, last) + 1 : from + 1;
  // Stays at the limit when the scan meets no terminator. With 0..500 known and a row starting at
  // 80, scanning resumes at 501, or not at all if the limit lies before that.
  int32_t end = last;  // the last character the walk takes
  const ChunkedStringBuilder& text = formatter_.GetPieceTable().TextBuffer();
  const auto scan_for = [&](auto terminator) {
    // The text buffer is made of chunks, so a span can end before `last`; the loop then asks for
    // the next one from the place reached. `scan` and `end` are the enclosing function's own and
    // carry the result out.
    while (scan <= last) {
      const std::u16string_view chars = text.ChunkSpan(run->StartIndex() + scan, last - scan + 1);
      for (const char16_t ch : chars) {
        if (terminator(ch)) {
          end = scan - 1;
          return;
        }
        ++scan;
      }
    }
  };
  // The text states' own test is read inline.
  if (is_terminator == &characters::IsTextTerminator) {
    scan_for([](char16_t ch) { return characters::IsTextTerminator(ch); });
  } else {
    scan_for(is_terminator);
  }
  if (kept) {
    // The kept stretch grows at either end and does not shrink: when it is continued, the smaller
    // first and the larger last are stored. A stretch that reached beyond this box's limit thus
    // keeps its farther end. Nothing is stored when the very next character is a terminator.
    const int32_t first = continues ? std::min(stretch.first, from + 1) : from + 1;
    if (end >= first)
      kept->SetStretch({run_in_paragraph, reinterpret_cast<const void*>(is_terminator), first,
                        std::max(end, continues ? stretch.last : end)});
  }
  // A step onto the next character passes the current box when it lies past the box's end: one
  // box at most per step, the last box kept. Steps that stay within the box are taken at once.
  SimpleParagraphBoxCollection& paragraph_boxes = iterator.Boxes();
  int32_t box_index = iterator.BoxIndex();
  // An index without a box answers with the largest offset, an end that no step can pass.
  const auto box_end = [&paragraph_boxes](int32_t index) {
    return index >= 0 && index < paragraph_boxes.Count()
               ? paragraph_boxes.GetItem(index)->EndPos().offset
               : std::numeric_limits<int32_t>::max();
  };
  int32_t end_of_box = box_end(box_index);
  int32_t offset = from;
  // With boxes ending at 9 and 19, a walk from 5 to 15 jumps to 9, steps to 10, which passes the
  // first box and moves the index on, and then jumps to 15. The cost follows the number of boxes
  // passed, not the number of characters.
  while (offset < end) {
    if (offset < end_of_box) {
      offset = std::min(end, end_of_box);
      continue;
    }
    if (box_index >= paragraph_boxes.Count() - 1) {
      offset = end;  // past the last box: no step moves the index
      break;
    }
    ++offset;
    if (offset > end_of_box && box_index < paragraph_boxes.Count() - 1)
      end_of_box = box_end(++box_index);
  }
  // The iterator is left on the last character known to belong to the word, not behind it, so the
  // character that ends the box is still met by the walk in FormatBox.
  iterator.SetPosition(FormatterPosition(iterator.RunIndex(), offset, box_index));
}

// Decides whether a long piece overflows without measuring all of it. For 5000 characters after a
// row that took 80, it measures about 132, then about 300, and only if both fit the row does it
// measure the whole piece.
void BoxFormatterStateBase::MeasureSplitProbe(BoxInfo& box_info) {
  RunBase* run = formatter_.GetPieceTable().Runs()[box_info.start_pos.run_index];
  const int32_t length = box_info.end_pos.offset - box_info.start_pos.offset + 1;
  if (!RunIs<InlineObjectRun>(run) && !RunIs<LayoutDependentTextRun>(run)) {
    // A longer piece is no narrower, so an overflowing start settles that the box overflows. The
    // first window is the one the fit search measures first.
    const FontInfo& font = GetRunFontInfo(*run);
    for (int32_t window = FirstFitWindow(); window < length; window = kFitSearchWindow) {
      BoxInfo piece = box_info;
      piece.end_pos.offset = box_info.start_pos.offset + window - 1;
      EndWindowAtCut(piece, box_info.end_pos.offset);
      piece.size = KeptSize(KeptPieceOf(formatter_, piece, font), [&] {
        int32_t from = 0;
        if (const ShapedStretch* stretch = StretchFor(piece, box_info.end_pos.offset, from))
          return Size{stretch->Width(from, from + Length(piece)), stretch->Height()};
        return Measurer()
            .GetProbeTextViewInfo(BoxInfoText(formatter_.GetPieceTable(), piece), font)
            .GetSize();
      });
      if (!Rows().CanFitBoxToCurrentRow(piece.size)) {
        // The size is that of the window, less than the whole piece may need, but enough for the
        // fit check to report the overflow. The end position stays at the full piece, which
        // SplitBoxToFit then cuts.
        box_info.size = piece.size;
        return;
      }
      // The loop's step sets the window to kFitSearchWindow each time, so without this exit it
      // would measure the same window over and over.
      if (window == kFitSearchWindow) break;
    }
  }
  MeasureKeptProbe(box_info);
}

int32_t BoxFormatterStateBase::BinarySearchFittedBox(BoxInfo& box_info) {
  return BinarySearchFittedBox(box_info, box_info.start_pos.offset, box_info.end_pos.offset);
}

// Returns the complement of the first offset that does not fit. Over 0..7 with 4 the last that
// fits, it tries 3, 5 and 4, ends with low at 5 and returns ~5, which is -6. It relies on a longer
// piece being no easier to place, and any answer but Success, a column overflow included, counts
// as not fitting. The box keeps the end and size of the last trial.
int32_t BoxFormatterStateBase::BinarySearchFittedBox(BoxInfo& box_info, int32_t low, int32_t high) {
  while (high >= low) {
    const int32_t middle = low + (high - low) / 2;
    box_info.end_pos.offset = middle;
    MeasureKeptProbe(box_info);
    if (CanAddBoxWithoutHyphen(box_info) != AddBoxResult::Success) {
      high = middle - 1;
    } else {
      low = middle + 1;
    }
  }
  return ~low;
}

// Leaves the iterator on the first character the row does not take. On DoesNotFit that is the
// start of the piece, and box_info is not to be added; on the two other results box_info holds a
// measured piece ready for AddTextBox.
SplitBoxResult BoxFormatterStateBase::SplitBoxToFit(BoxInfo& box_info) {
  const FormatterPosition start = box_info.start_pos;
  ParagraphBoxIterator& iterator = Iterator();
  if (AdjustEndPositionToFit(box_info) == AdjustEndPositionResult::Success) {
    iterator.SetPosition(box_info.end_pos);
    iterator.Next();
    return SplitBoxResult::Fitted;
  }
  iterator.SetPosition(start);
  if (!IsCurrentRowEmpty()) return SplitBoxResult::DoesNotFit;
  // Nothing fits an empty row: its first character stands there alone.
  box_info.end_pos = start;
  MeasureKeptProbe(box_info);
  // This step is what guarantees progress: a column narrower than any character still takes one
  // character per row instead of ending empty rows for ever.
  iterator.Next();
  return SplitBoxResult::SingleCharacter;
}

// Adds the measured piece as the box kind its run calls for and raises the row's height. An inline
// object sets the height by a call of its own, so it returns before the text's height update.
void BoxFormatterStateBase::AddTextBox(BoxInfo& box_info) {
  RunBase* run = formatter_.GetPieceTable().Runs()[box_info.start_pos.run_index];
  if (auto* object = RunAs<InlineObjectRun>(run)) {
    Box& box = Rows().AddBox(NewBox<InlinePictureBox>, box_info);
    Rows().UpdateCurrentRowHeightFromInlineObjectRun(*object, box, Measurer());
    return;
  }
  if (RunIs<LayoutDependentTextRun>(run)) {
    Rows().AddBox(NewBox<LayoutDependentTextBox>, box_info);
    // The flags are changed as a value and written back, so those the row had before are kept.
    // They record on the row that it holds a note's reference.
    RowProcessingFlags flags = CurrentRow()->ProcessingFlags();
    if (RunIs<FootNoteRun>(run)) flags.Include(RowProcessingFlag::ContainsFootNotes);
    if (RunIs<EndNoteRun>(run)) flags.Include(RowProcessingFlag::ContainsEndNotes);
    CurrentRow()->SetProcessingFlags(flags);
  } else {
    Rows().AddBox(NewBox<TextBox>, box_info);
  }
  Rows().UpdateCurrentRowHeight(box_info);
}

void BoxFormatterStateBase::AppendNumberingListBox() {
  Row* row = CurrentRow();
  // A row that already has its number is left alone, so entering a paragraph start again on the
  // same row adds no second one.
  if (row->GetNumberingListBox()) return;
  Paragraph& paragraph = formatter_.GetParagraph();
  auto* boxes = static_cast<ParagraphBoxCollection*>(BoxCollectionOf(paragraph));
  NumberingListBox* box = boxes ? boxes->GetNumberingListBox() : nullptr;
  const AbstractListLevel* level = paragraph.GetListLevel();
  if (!box || !level) return;
  NumberingListBoxInfo box_info;
  box_info.box = box;
  box_info.start_pos = box->StartPos();
  box_info.end_pos = box->EndPos();
  box_info.size = {box->InitialBounds().Width(), box->InitialBounds().Height()};
  // The box belongs to the paragraph and serves one layout after another, so its bounds are put
  // back to the initial ones before the row places it.
  box->SetBounds(box->InitialBounds());
  Rows().UpdateCurrentRowHeight(box_info);
  Rows().AddNumberingListBox(*box, level->ListLevelProperties(), formatter_);
}

bool BoxFormatterStateBase::IsNotPageOrColumnBreak() const {
  const char16_t ch = CurrentChar();
  return ch != kPageBreak && ch != kColumnBreak;
}

namespace {

// The mark's box of the paragraph at the position: the character pass made it last.
Box* MarkBoxAt(ParagraphBoxIterator& iterator, const FormatterPosition& pos) {
  SimpleParagraphBoxCollection& boxes = iterator.Boxes();
  Box* last = boxes.Count() > 0 ? boxes.GetItem(boxes.Count() - 1) : nullptr;
  // Null when the last box does not begin at the position; the mark is then measured without a
  // box.
  return last && last->StartPos() == pos ? last : nullptr;
}

}  // namespace

BoxInfo BoxFormatterStateBase::CreateParagraphMarkBoxInfo() {
  BoxInfo box_info;
  // The position comes from the state's active iterator, which for a hyphenated word is the
  // syllable iterator, while the box is looked up in the paragraph's own boxes.
  box_info.start_pos = box_info.end_pos = GetIterator().GetCurrentPosition();
  box_info.box = MarkBoxAt(formatter_.Iterator(), box_info.start_pos);
  box_info.size = Measurer().MeasureParagraphMark(box_info);
  return box_info;
}

BoxInfo BoxFormatterStateBase::CreateSectionMarkBoxInfo() {
  BoxInfo box_info;
  box_info.start_pos = box_info.end_pos = GetIterator().GetCurrentPosition();
  box_info.box = MarkBoxAt(formatter_.Iterator(), box_info.start_pos);
  box_info.size = Measurer().MeasureSectionMark(box_info);
  return box_info;
}

// Gives a row that has no height yet that of its last box. Tab boxes, for one, enter a row without
// raising its height, so a row wrapped after nothing but tabs would otherwise be checked and ended
// with none. An empty row stays as it is.
void BoxFormatterStateBase::UpdateCurrentRowHeightByLastBox() {
  Row* row = CurrentRow();
  if (row->Boxes().IsEmpty()) return;
  Box* last = row->Boxes().Last();
  BoxInfo box_info;
  box_info.start_pos = last->StartPos();
  box_info.end_pos = last->EndPos();
  box_info.size = {last->Bounds().Width(), last->Bounds().Height()};
  box_info.box = last;
  Rows().UpdateCurrentRowHeight(box_info);
}

void BoxFormatterStateBase::EndCurrentRow() {
  // Floating objects not approved by now are taken back, so the finishing methods call
  // ApproveFloatingObjects before they end the row.
  formatter_.RollbackUnapprovedFloatingObjects();
  Rows().EndRow(formatter_);
  const Paragraph& paragraph = formatter_.GetParagraph();
  // Formatting stops once the bottom of the row reaches the height limit. Rows in table cells and
  // in paragraph frames are exempt, as their bottom does not tell how far the text itself has
  // come.
  const bool height_limit = CurrentRow()->Bounds().bottom >= formatter_.MaxHeight() &&
                            !paragraph.IsInCell() &&
                            !formatter_.HasActualParagraphFrameProperties(paragraph);
  if (height_limit || Rows().ForceFormattingComplete()) SetForceFormattingComplete(true);
}

// The mark goes into the current row, after which no more text follows: the Final state reports
// the paragraph complete. FinishSectionCore differs only in the kind of box.
CompleteFormattingResult BoxFormatterStateBase::FinishParagraphCore(BoxInfo& box_info) {
  Rows().AddBox(NewBox<ParagraphMarkBox>, box_info);
  formatter_.ApproveFloatingObjects();
  return EndRowAndSwitchTo(S::Final);
}

CompleteFormattingResult BoxFormatterStateBase::FinishSectionCore(BoxInfo& box_info) {
  Rows().AddBox(NewBox<SectionMarkBox>, box_info);
  formatter_.ApproveFloatingObjects();
  return EndRowAndSwitchTo(S::Final);
}

CompleteFormattingResult BoxFormatterStateBase::FinishLineCore(BoxInfo& box_info) {
  Rows().AddBox(NewBox<LineBreakBox>, box_info);
  formatter_.ApproveFloatingObjects();
  return EndRowAndSwitchTo(S::RowEmpty);
}

// The row, with the break in it, is ended before the column is completed, and only then does the
// next row move to a new page. If the column cannot be completed, the result goes up unchanged and
// no page is turned. The state that follows is a field, because a break at a paragraph's start
// resumes differently.
CompleteFormattingResult BoxFormatterStateBase::FinishPageCore(BoxInfo& box_info) {
  Rows().AddBox(NewBox<PageBreakBox>, box_info);
  formatter_.ApproveFloatingObjects();
  EndCurrentRow();
  const CompleteFormattingResult result = Rows().CompleteCurrentColumnFormatting();
  if (result != CompleteFormattingResult::Success) return result;
  Rows().MoveRowToNextPage();
  return SwitchTo(state_after_finalize_page_);
}

CompleteFormattingResult BoxFormatterStateBase::FinishColumnCore(BoxInfo& box_info) {
  // In a cell, or where columns cannot be broken, the break acts as a line break. On an empty row
  // it does not even do that: it leaves no box and no row behind.
  if (formatter_.GetParagraph().IsInCell() || !Rows().SupportsColumnAndPageBreaks()) {
    if (!IsCurrentRowEmpty()) return FinishLineCore(box_info);
    return SwitchTo(S::RowEmpty);
  }
  // Unlike a page break, the column is completed before the break's box is added, so a failure
  // here leaves the row without the box.
  const CompleteFormattingResult result = Rows().CompleteCurrentColumnFormatting();
  if (result != CompleteFormattingResult::Success) return result;
  Rows().AddBox(NewBox<ColumnBreakBox>, box_info);
  formatter_.ApproveFloatingObjects();
  EndCurrentRow();
  Rows().MoveRowToNextColumn();
  return SwitchTo(state_after_finalize_column_);
}

// The finishing methods of the base ask no questions; FitCheckedFinishing overrides them for the
// states that must first see whether the row still fits its column.
CompleteFormattingResult BoxFormatterStateBase::FinishLine(BoxInfo& box_info) {
  return FinishLineCore(box_info);
}

CompleteFormattingResult BoxFormatterStateBase::FinishPage(BoxInfo& box_info) {
  return FinishPageCore(box_info);
}

CompleteFormattingResult BoxFormatterStateBase::FinishColumn(BoxInfo& box_info) {
  return FinishColumnCore(box_info);
}

CompleteFormattingResult BoxFormatterStateBase::FinishParagraph() {
  BoxInfo box_info = CreateParagraphMarkBoxInfo();
  // Virtual, and called before the box is added: each state decides whether the mark's height
  // counts for the row.
  ApplyParagraphMarkSize(box_info);
  return FinishParagraphCore(box_info);
}

CompleteFormattingResult BoxFormatterStateBase::FinishSection() {
  BoxInfo box_info = CreateSectionMarkBoxInfo();
  ApplyParagraphMarkSize(box_info);
  return FinishSectionCore(box_info);
}

CompleteFormattingResult BoxFormatterStateBase::FinishParagraphOrSection() {
  return CurrentChar() == kParagraphMark ? FinishParagraph() : FinishSection();
}

void BoxFormatterStateBase::OnRunFinished(ParagraphIteratorBase& iterator) {
  if (!iterator.IsEnd()) return;
  const SyllableBoxIterator* syllables = formatter_.SyllableIterator();
  if (!syllables || syllables->IsEnd()) FinishParagraph();
}

bool BoxFormatterStateBase::InTable() const { return Rows().GetTablesController().IsInsideTable(); }

// In a table the break moves nothing, so the caller names the state that is to pass over it.
// Elsewhere, where pages cannot be broken, the break serves as a line break.
ParagraphBoxFormatterState BoxFormatterStateBase::PageBreakState(
    ParagraphBoxFormatterState in_table) const {
  if (InTable()) return in_table;
  return Rows().SupportsColumnAndPageBreaks() ? S::RowPageBreak : S::RowLineBreak;
}

// Answers for the three break characters and gives nothing for others, so callers can place it in
// the middle of their own tests.
std::optional<ParagraphBoxFormatterState> BoxFormatterStateBase::BreakState(
    char16_t ch, ParagraphBoxFormatterState in_table) const {
  if (ch == kLineBreak) return S::RowLineBreak;
  if (ch == kPageBreak) return PageBreakState(in_table);
  if (ch == kColumnBreak) return ColumnBreakState(in_table);
  return std::nullopt;
}

ParagraphBoxFormatterState BoxFormatterStateBase::ColumnBreakState(
    ParagraphBoxFormatterState in_table) const {
  if (InTable()) return in_table;
  return Rows().SupportsColumnAndPageBreaks() ? S::RowColumnBreak : S::RowLineBreak;
}

namespace {

// ---------------------------------------------------------------------------------------------
// Shared pieces of the states.

// Runs `finish` when the row, with the box, still fits the column; else starts the row again.
CompleteFormattingResult FinishIfRowFits(
    BoxFormatterStateBase& state, BoxInfo& box_info,
    CompleteFormattingResult (BoxFormatterStateBase::*finish)(BoxInfo&)) {
  const CanFitCurrentRowToColumnResult can_fit = state.Rows().CanFitCurrentRowToColumn(box_info);
  // Nothing has been added for the break yet, so after the rollback it is simply met again at the
  // end of the row laid out anew.
  if (!Fitted(can_fit)) return state.Formatter().RollbackToStartOfRow(can_fit);
  return (state.*finish)(box_info);
}

// The decisions of the fit-checked finishing: a break or mark ends the row only when the row,
// with it, still fits the column.
template <typename Base>
class FitCheckedFinishing : public Base {
 public:
  using Base::Base;
  CompleteFormattingResult FinishLine(BoxInfo& box_info) override {
    return FinishIfRowFits(*this, box_info, &BoxFormatterStateBase::FinishLineCore);
  }
  CompleteFormattingResult FinishPage(BoxInfo& box_info) override {
    return FinishIfRowFits(*this, box_info, &BoxFormatterStateBase::FinishPageCore);
  }
  CompleteFormattingResult FinishColumn(BoxInfo& box_info) override {
    return FinishIfRowFits(*this, box_info, &BoxFormatterStateBase::FinishColumnCore);
  }
  CompleteFormattingResult FinishParagraph() override { return FinishRowWithMark(false); }
  CompleteFormattingResult FinishSection() override { return FinishRowWithMark(true); }
  // All four marks count for the height of a row that holds nothing else.
  void ApplyParagraphMarkSize(BoxInfo& box_info) override {
    // A row with this flag keeps the height it has; the mark adds nothing to it.
    if (!this->CurrentRow()->ProcessingFlags().Contains(
            RowProcessingFlag::LastInvisibleEmptyCellRowAfterNestedTable))
      this->Rows().UpdateCurrentRowHeight(box_info);
  }
  void ApplyLineBreakMarkSize(BoxInfo& box_info) override {
    this->Rows().UpdateCurrentRowHeight(box_info);
  }
  void ApplyPageBreakMarkSize(BoxInfo& box_info) override {
    this->Rows().UpdateCurrentRowHeight(box_info);
  }
  void ApplyColumnBreakMarkSize(BoxInfo& box_info) override {
    this->Rows().UpdateCurrentRowHeight(box_info);
  }

 protected:
  // A hook for the marks only: StateParagraphStart overrides it to let one kind of row pass
  // unchecked. Line, page and column breaks ask the rows controller directly.
  virtual CanFitCurrentRowToColumnResult CanFitCurrentRowToColumn(const BoxInfo& box_info) {
    return this->Rows().CanFitCurrentRowToColumn(box_info);
  }

 private:
  CompleteFormattingResult FinishRowWithMark(bool section) {
    BoxInfo box_info =
        section ? this->CreateSectionMarkBoxInfo() : this->CreateParagraphMarkBoxInfo();
    // The mark's size is applied before the check, so the row is judged by the height it will have
    // with the mark.
    ApplyParagraphMarkSize(box_info);
    const CanFitCurrentRowToColumnResult can_fit = CanFitCurrentRowToColumn(box_info);
    if (!Fitted(can_fit)) return this->Formatter().RollbackToStartOfRow(can_fit);
    return section ? this->FinishSectionCore(box_info) : this->FinishParagraphCore(box_info);
  }
};

// ---------------------------------------------------------------------------------------------
// Row starts.

class StateRowEmptyBase : public FitCheckedFinishing<BoxFormatterStateBase> {
 public:
  using FitCheckedFinishing::FitCheckedFinishing;
  bool IsTerminatorChar(char16_t) const override { return false; }
  AddBoxResult CanAddBox(BoxInfo&) override { return AddBoxResult::Success; }
  // Takes no character itself unless it is the paragraph's end: it looks at the next one and
  // changes to the state that will take it. A mark character counts as the end only in the
  // paragraph mark run; elsewhere it is laid out as text.
  StateContinueFormatResult ContinueFormat() override {
    ParagraphBoxIterator& iterator = Iterator();
    const char16_t ch = iterator.CurrentChar();
    if ((ch == kParagraphMark || ch == kSectionMark) && iterator.IsParagraphMarkRun())
      return ToContinueResult(ch == kParagraphMark ? FinishParagraph() : FinishSection());
    ChangeState(RowStartState(ch));
    return StateContinueFormatResult::Success;
  }

 private:
  // The row's first character picks the state. In a table a page or column break goes to the
  // spaces state, and a character that fits none of the tests, an object mark outside an anchor
  // run included, begins a word.
  ParagraphBoxFormatterState RowStartState(char16_t ch) const {
    if (IsSpace(ch)) return S::RowWithSpacesOnly;
    if (IsDash(ch)) return S::RowWithDashOnly;
    if (ch == kTab) return S::RowFirstLeadingTab;
    if (const std::optional<S> state = BreakState(ch, S::RowWithSpacesOnly)) return *state;
    if (ch == kObjectMark && Iterator().IsFloatingObjectAnchorRun()) return S::FloatingObject;
    if (ch == characters::kInlinePicture && RunIs<InlineObjectRun>(Iterator().CurrentRun()))
      return S::RowWithInlineObjectOnly;
    return S::RowWithTextOnly;
  }
};

class StateRowEmpty : public StateRowEmptyBase {
 public:
  using StateRowEmptyBase::StateRowEmptyBase;
};

// Behaves as StateRowEmpty does. The plain state resumes here after a floating object, and this
// one resumes in itself when another object follows.
class StateRowEmptyAfterFloatingObject : public StateRowEmpty {
 public:
  using StateRowEmpty::StateRowEmpty;
};

class StateParagraphStart : public StateRowEmpty {
 public:
  using StateRowEmpty::StateRowEmpty;
  // A break that opens the paragraph gets neither the spacing before nor the list number on its
  // row. The break states used here make formatting resume in ParagraphStartAfterBreak, which runs
  // this method again beyond the break and adds the number there. In a table, or without such
  // breaks, the paragraph starts in the ordinary way.
  StateContinueFormatResult ContinueFormat() override {
    const char16_t ch = CurrentChar();
    if ((ch == kPageBreak || ch == kColumnBreak) && !InTable() &&
        Rows().SupportsColumnAndPageBreaks()) {
      Rows().ResetSpacingBefore();
      ChangeState(ch == kPageBreak ? S::RowPageBreakAtParagraphStart
                                   : S::RowColumnBreakAtParagraphStart);
      return StateContinueFormatResult::Success;
    }
    AddNumberingListBoxIfNeeded();
    return StateRowEmpty::ContinueFormat();
  }

 protected:
  virtual void AddNumberingListBoxIfNeeded() {
    if (Formatter().GetParagraph().IsInList()) AppendNumberingListBox();
  }
  CanFitCurrentRowToColumnResult CanFitCurrentRowToColumn(const BoxInfo& box_info) override {
    // A flagged row is taken as fitting whatever its column holds, so the mark in it cannot send
    // it to the next column.
    if (CurrentRow()->ProcessingFlags().Contains(
            RowProcessingFlag::LastInvisibleEmptyCellRowAfterNestedTable))
      return CanFitCurrentRowToColumnResult::RowFitted;
    return Rows().CanFitCurrentRowToColumn(box_info);
  }
};

// Reached once a break at the paragraph's start has moved the row on. The deferred beginning is
// carried out first, then the paragraph starts as usual, list number included; another break right
// here leads round once more.
class StateParagraphStartAfterBreak : public StateParagraphStart {
 public:
  using StateParagraphStart::StateParagraphStart;
  StateContinueFormatResult ContinueFormat() override {
    Rows().OnDeferredBeginParagraph();
    return StateParagraphStart::ContinueFormat();
  }
};

class StateParagraphStartAfterFloatingObject : public StateParagraphStart {
 public:
  using StateParagraphStart::StateParagraphStart;
};

// The paragraph's first row lies earlier, so this start adds no list number.
class StateParagraphStartFromTheMiddle : public StateParagraphStart {
 public:
  using StateParagraphStart::StateParagraphStart;

 protected:
  void AddNumberingListBoxIfNeeded() override {}
};

class StateParagraphStartFromTheMiddleAfterFloatingObject
    : public StateParagraphStartFromTheMiddle {
 public:
  using StateParagraphStartFromTheMiddle::StateParagraphStartFromTheMiddle;
};

// ---------------------------------------------------------------------------------------------
// Spaces: never overflow the row.

class StateRowSpaces : public BoxFormatterStateBase, public ISupportsChangeStateManually {
 public:
  using BoxFormatterStateBase::BoxFormatterStateBase;
  ISupportsChangeStateManually* AsChangeStateManually() override { return this; }
  bool CanUseBox() const override { return true; }
  bool IsTerminatorChar(char16_t ch) const override { return !IsSpace(ch); }
  AddBoxResult CanAddBox(BoxInfo&) override { return AddBoxResult::Success; }
  void MeasureBoxContent(BoxInfo& box_info) override {
    box_info.size = Measurer().MeasureSpaces(box_info);
  }
  void AddSuccess(BoxInfo& box_info) override {
    Formatter().ApproveFloatingObjects();
    // One character makes a SingleSpaceBox, a longer run of spaces a single box for all of them.
    if (box_info.start_pos == box_info.end_pos) {
      Rows().AddBox(NewBox<SingleSpaceBox>, box_info);
    } else {
      Rows().AddBox(NewBox<SpaceBoxa>, box_info);
    }
    ChangeStateManuallyIfNeeded(box_info.iterator_result);
  }
  void ChangeStateManuallyIfNeeded(ParagraphIteratorResult) override {
    if (Iterator().IsEnd()) return;
    const char16_t ch = CurrentChar();
    // If the box ended while more spaces follow, the character ahead is still a space, the state
    // stays, and the rest becomes another box.
    if (IsTerminatorChar(ch)) ChangeState(CalcNextState(ch));
  }
  // Tables are not asked about here: StateRowPageBreak passes over a page break in a table by
  // itself, and FinishColumnCore turns a column break in a cell into the end of a line.
  virtual ParagraphBoxFormatterState CalcNextState(char16_t ch) {
    if (IsDash(ch)) return S::RowDash;
    const bool breaks = Rows().SupportsColumnAndPageBreaks();
    switch (ch) {
      case kTab:
        return S::RowTab;
      case kLineBreak:
        return S::RowLineBreak;
      case kPageBreak:
        return breaks ? S::RowPageBreak : S::RowLineBreak;
      case kColumnBreak:
        return breaks ? S::RowColumnBreak : S::RowLineBreak;
      default:
        break;
    }
    if (ch == kObjectMark && Iterator().IsFloatingObjectAnchorRun()) return S::FloatingObject;
    return S::RowText;
  }
};

// Finishes fit-checked; every mark counts for the row's height.
class StateRowWithSpacesOnly : public FitCheckedFinishing<StateRowSpaces> {
 public:
  using FitCheckedFinishing::FitCheckedFinishing;
  // After nothing but spaces a tab still counts as leading, so it goes to the state that checks
  // the fit. A page break in a table hands over to the text state rather than a break state.
  ParagraphBoxFormatterState CalcNextState(char16_t ch) override {
    if (ch == kTab) return S::RowLeadingTab;
    if (ch == kPageBreak) return PageBreakState(S::RowText);
    return StateRowSpaces::CalcNextState(ch);
  }
  // Without the exception FitCheckedFinishing makes for a flagged row: here the mark counts in any
  // row.
  void ApplyParagraphMarkSize(BoxInfo& box_info) override {
    Rows().UpdateCurrentRowHeight(box_info);
  }
};

// ---------------------------------------------------------------------------------------------
// Tabs: one box per tab character.

class StateRowTabBase : public BoxFormatterStateBase, public ISupportsChangeStateManually {
 public:
  using BoxFormatterStateBase::BoxFormatterStateBase;
  ISupportsChangeStateManually* AsChangeStateManually() override { return this; }
  bool CanUseBox() const override { return true; }
  // Each character ends the box, the next tab included, and that makes one box per tab.
  bool IsTerminatorChar(char16_t) const override { return true; }
  void MeasureBoxContent(BoxInfo& box_info) override {
    box_info.size = Measurer().MeasureTab(box_info);
  }
  void AddSuccess(BoxInfo& box_info) override {
    Formatter().ApproveFloatingObjects();
    // The box enters with no width of its own; the rows controller receives the tab stop beside
    // it.
    box_info.size.cx = 0;
    Rows().AddTabBox(current_tab_, box_info);
    // The cast relies on AddTabBox having just put the tab's box last in the row.
    auto* tab_box = static_cast<TabSpaceBox*>(CurrentRow()->Boxes().Last());
    TabsController::CacheLeader(*tab_box, Rows().GetPieceTable(), Measurer());
    ChangeStateByCurrentChar();
  }
  void ChangeStateManuallyIfNeeded(ParagraphIteratorResult) override { ChangeStateByCurrentChar(); }

 protected:
  // Decides after each tab box; a tab that follows stays in the state as a new tab.
  virtual void ChangeStateByCurrentChar() {
    // Runs after each tab box. On a further tab the state stays, and StartNewTab notes the place
    // for a later rollback. At the paragraph's end it stays as well, and the mark is finished from
    // this state.
    const char16_t ch = CurrentChar();
    if (ch == kTab) {
      Formatter().StartNewTab();
      return;
    }
    if ((ch == kParagraphMark || ch == kSectionMark) && Iterator().IsParagraphMarkRun()) return;
    ChangeState(NextState(ch));
  }
  virtual ParagraphBoxFormatterState NextState(char16_t ch) const = 0;
  ParagraphBoxFormatterState StateForChar(char16_t ch, ParagraphBoxFormatterState after_space,
                                          ParagraphBoxFormatterState after_dash,
                                          ParagraphBoxFormatterState other) const {
    if (IsSpace(ch)) return after_space;
    if (IsDash(ch)) return after_dash;
    if (const std::optional<S> state = BreakState(ch, after_space)) return *state;
    if (ch == kObjectMark && Iterator().IsFloatingObjectAnchorRun()) return S::FloatingObject;
    return other;
  }
  // The default stop lies beyond the paragraph's right edge.
  bool IsOutsideRightBound() const {
    return Rows().IsPositionOutsideRightParagraphBound(
        Rows().GetTabsController().TabLayoutX(current_tab_));
  }

  // Set by CanAddBox and read by IsOutsideRightBound and AddSuccess for the same box, so the check
  // has to run before the tab is added.
  TabInfo current_tab_;
};

class StateRowTab : public StateRowTabBase {
 public:
  using StateRowTabBase::StateRowTabBase;
  // Only a default stop can overflow the row. A stop that was set explicitly is accepted wherever
  // it lies, and so is any stop while horizontal overflow is suppressed.
  AddBoxResult CanAddBox(BoxInfo&) override {
    current_tab_ = Rows().GetNextTab(Formatter());
    if (!current_tab_.is_default || Rows().SuppressHorizontalOverfull())
      return AddBoxResult::Success;
    return IsOutsideRightBound() ? AddBoxResult::HorizontalIntersect : AddBoxResult::Success;
  }
  CompleteFormattingResult HorizontalOverfull(BoxInfo&) override {
    // Goes back to the last noted word start before the row ends, so that the following row begins
    // from there.
    Formatter().RollbackToStartOfWord();
    return EndRowAndSwitchTo(S::RowEmpty);
  }

 protected:
  ParagraphBoxFormatterState NextState(char16_t ch) const override {
    return StateForChar(ch, S::RowSpaces, S::RowText, S::RowText);
  }
};

// Leading tabs finish fit-checked; a tab after text finishes without a check and its marks take
// no height.
class StateRowLeadingTab : public FitCheckedFinishing<StateRowTabBase> {
 public:
  using FitCheckedFinishing::FitCheckedFinishing;
  AddBoxResult CanAddBox(BoxInfo&) override {
    current_tab_ = Rows().GetNextTab(Formatter());
    // Asks with a box of no size whether the row has room at all. Unlike after text, an explicit
    // stop is refused too when it has not.
    if (!Rows().CanFitBoxToCurrentRow({0, 0})) return AddBoxResult::HorizontalIntersect;
    if (!current_tab_.is_default) return AddBoxResult::Success;
    return IsOutsideRightBound() ? AddBoxResult::HorizontalIntersect : AddBoxResult::Success;
  }
  CompleteFormattingResult HorizontalOverfull(BoxInfo&) override {
    Formatter().RollbackToStartOfWord();
    // The row may hold only tabs, which gave it no height, so it takes the last box's before it is
    // checked against the column.
    UpdateCurrentRowHeightByLastBox();
    const CanFitCurrentRowToColumnResult can_fit = Rows().CanFitCurrentRowToColumn();
    if (!Fitted(can_fit)) return Formatter().RollbackToStartOfRow(can_fit);
    EndCurrentRow();
    // The new row may itself have no room left below the one just ended. The column is then
    // completed and the row moved on before any text goes into it.
    if (!Fitted(Rows().CanFitCurrentRowToColumn())) {
      const CompleteFormattingResult result = Rows().CompleteCurrentColumnFormatting();
      if (result != CompleteFormattingResult::Success) return result;
      Rows().MoveRowToNextColumn();
    }
    return SwitchTo(S::RowEmpty);
  }

 protected:
  ParagraphBoxFormatterState NextState(char16_t ch) const override {
    return StateForChar(ch, S::RowWithSpacesOnly, S::RowText, S::RowText);
  }
};

class StateRowFirstLeadingTab : public StateRowLeadingTab {
 public:
  using StateRowLeadingTab::StateRowLeadingTab;
  // The first tab of a row is accepted wherever its stop lies. Sent on to the next row, it would
  // find an empty row there too and might never be placed.
  AddBoxResult CanAddBox(BoxInfo&) override {
    current_tab_ = Rows().GetNextTab(Formatter());
    return AddBoxResult::Success;
  }
  CompleteFormattingResult HorizontalOverfull(BoxInfo&) override {
    return CompleteFormattingResult::Success;
  }

 protected:
  void ChangeStateByCurrentChar() override {
    const char16_t ch = CurrentChar();
    if ((ch == kParagraphMark || ch == kSectionMark) && Iterator().IsParagraphMarkRun()) return;
    // A second tab goes to RowLeadingTab, which does check the fit, instead of staying here as the
    // tab states otherwise do.
    ChangeState(ch == kTab ? S::RowLeadingTab : NextState(ch));
  }
  ParagraphBoxFormatterState NextState(char16_t ch) const override {
    return StateForChar(ch, S::RowWithSpacesOnly, S::RowWithDashOnly,
                        S::RowWithTextOnlyAfterFirstLeadingTab);
  }
};

// ---------------------------------------------------------------------------------------------
// Floating objects and paragraph frames.

class StateFloatingObject : public BoxFormatterStateBase {
 public:
  using BoxFormatterStateBase::BoxFormatterStateBase;
  bool CanUseBox() const override { return true; }
  bool IsTerminatorChar(char16_t ch) const override { return ch != kObjectMark; }
  void MeasureBoxContent(BoxInfo& box_info) override { box_info.size = {0, 0}; }
  // Stays as long as anchors follow one another, placing one per call, and returns to the state
  // before them at the first character that belongs to no anchor.
  StateContinueFormatResult ContinueFormat() override {
    if (Iterator().IsFloatingObjectAnchorRun()) return BoxFormatterStateBase::ContinueFormat();
    ReturnToPreviousState();
    return StateContinueFormatResult::Success;
  }
  // Places the object without adding a box to the row. An anchor run hands over its floating
  // object unless it is excluded from layout; any other run is taken as the start of a paragraph
  // with frame properties, for which a fresh frame box is made.
  void AddSuccess(BoxInfo& box_info) override {
    RunBase* run = Rows().GetPieceTable().Runs()[box_info.start_pos.run_index];
    if (auto* anchor = RunAs<FloatingObjectAnchorRun>(run)) {
      if (anchor->ExcludeFromLayout()) return;
      if (box_info.box && box_info.box->IsFloatingObjectAnchorBox())
        Rows().GetFloatingObjectsController().AddFloatingObjectToLayout(
            static_cast<FloatingObjectAnchorBox&>(*box_info.box), box_info);
      return;
    }
    auto* paragraph = AsSimpleParagraph(run->Paragraph());
    if (!paragraph->HasFrameProperties() || !box_info.box || !box_info.box->IsParagraphFrameBox())
      return;
    Rows().GetFloatingObjectsController().SetFrameParagraphIndex(paragraph->Index());
    const Ref<ParagraphFrameBox> frame =
        MakeRef<ParagraphFrameBox>(paragraph->PieceTable(), paragraph->Index());
    Rows().GetFloatingObjectsController().AddParagraphFrameToLayout(*frame, box_info);
  }
  CompleteFormattingResult ColumnOverfull(CanFitCurrentRowToColumnResult can_fit,
                                          BoxInfo&) override {
    // The anchor belongs to the row it stands in, so when the row leaves the column the whole row
    // is laid out again.
    return Formatter().RollbackToStartOfRow(can_fit);
  }
  CompleteFormattingResult FinishParagraphOrSection() override {
    return PreviousState()->FinishParagraphOrSection();
  }
  // The resumed state was left before it could see what follows the object, so it is asked at once
  // to look at the current character. After an object between a word and a space, for example, the
  // text state changes straight to the spaces state.
  void ReturnToPreviousState() {
    ChangeState(PreviousState()->StateAfterFloatingObject());
    if (ISupportsChangeStateManually* state = Formatter().State().AsChangeStateManually())
      state->ChangeStateManuallyIfNeeded(ParagraphIteratorResult::RunFinished);
  }
};

// Entered only through a temporary object of the document formatter; as a member of the set it
// is never made current.
// The state places the frame of the paragraph it begins in (and lays its paragraphs out inside
// it); the paragraphs of the frame then leave the text flow.
class StateParagraphFrame : public BoxFormatterStateBase {
 public:
  using BoxFormatterStateBase::BoxFormatterStateBase;
  bool CanUseBox() const override { return true; }
  bool IsTerminatorChar(char16_t ch) const override { return ch != kObjectMark; }
  StateContinueFormatResult ContinueFormat() override {
    // Once the iterator has left the frame's paragraph, the text goes on in the state that follows
    // a floating object for the one before.
    if (Iterator().IsParagraphFrame()) return FormatParagraphFrame();
    ChangeState(PreviousState()->StateAfterFloatingObject());
    return StateContinueFormatResult::Success;
  }
  AddBoxResult CanAddBoxCore(BoxInfo& box_info) override {
    Ref<ParagraphFrameBox> made;
    if (!box_info.box) {
      made = MakeRef<ParagraphFrameBox>(FrameParagraph().PieceTable(), FrameParagraph().Index());
      box_info.box = made.Get();
    }
    const CanFitCurrentRowToColumnResult can_fit =
        Rows().CanFitCurrentRowWithFrameToColumn(box_info);
    // A real frame is placed on its own terms, so a row that does not fit its column does not hold
    // it back; only a restart for a floating object still counts. Anything else goes through the
    // usual fit decision.
    if (box_info.box->IsParagraphFrameBox() &&
        Formatter().HasActualParagraphFrameProperties(FrameParagraph())) {
      return can_fit == CanFitCurrentRowToColumnResult::RestartDueFloatingObject
                 ? AddBoxResult::RestartDueFloatingObject
                 : AddBoxResult::Success;
    }
    if (made) box_info.box = nullptr;
    return GetAddBoxResult(can_fit, box_info);
  }
  void AddSuccess(BoxInfo& box_info) override {
    if (!box_info.box || !box_info.box->IsParagraphFrameBox()) return;
    Paragraph& paragraph = FrameParagraph();
    if (!Formatter().HasActualParagraphFrameProperties(paragraph)) return;
    Rows().GetFloatingObjectsController().SetFrameParagraphIndex(paragraph.Index());
    const Ref<ParagraphFrameBox> frame =
        MakeRef<ParagraphFrameBox>(paragraph.PieceTable(), paragraph.Index());
    Rows().GetFloatingObjectsController().AddParagraphFrameToLayout(*frame, box_info);
  }
  CompleteFormattingResult FinishParagraphOrSection() override {
    return PreviousState()->FinishParagraphOrSection();
  }

 private:
  Paragraph& FrameParagraph() const { return Iterator().GetParagraph(); }
  StateContinueFormatResult FormatParagraphFrame() {
    ParagraphBoxIterator& iterator = Iterator();
    BoxInfo box_info;
    box_info.start_pos = iterator.GetCurrentPosition();
    box_info.end_pos = box_info.start_pos;
    const Ref<ParagraphFrameBox> frame =
        MakeRef<ParagraphFrameBox>(FrameParagraph().PieceTable(), FrameParagraph().Index());
    // With a box set, CalculateBoxSize takes the size from the frame's bounds and measures no
    // text.
    box_info.box = frame.Get();
    Box* first = iterator.CurrentBox();
    // The frame is appended only when a box starts at the position; otherwise the call changes
    // nothing and still answers Success.
    if (first && first->StartPos() == box_info.start_pos) {
      const StateContinueFormatResult result = AppendBox(box_info);
      if (result != StateContinueFormatResult::Success) return result;
      if (iterator.IsEnd() && !iterator.IsParagraphFrame()) {
        const SyllableBoxIterator* syllables = Formatter().SyllableIterator();
        if (!syllables || syllables->IsEnd()) return ToContinueResult(FinishParagraphOrSection());
      }
      return StateContinueFormatResult::Success;
    }
    return StateContinueFormatResult::Success;
  }
};

// ---------------------------------------------------------------------------------------------
// Words.

struct BreakInText {
  bool page = false;                  // else a column break
  bool mark_sizes_empty_row = false;  // the break's mark gives an empty row its height
};

// A page or column break met in a word: the column is completed first, and the row after the
// break starts empty.
CompleteFormattingResult FinishBreakInText(BoxFormatterStateBase& state, BoxInfo& box_info,
                                           BreakInText what) {
  // The column is completed before the row is touched, so a failure returns with no box added.
  // After the break formatting resumes in RowEmpty, not in the state FinishPageCore would read
  // from its field.
  RowsController& rows = state.Rows();
  const CompleteFormattingResult result = rows.CompleteCurrentColumnFormatting();
  if (result != CompleteFormattingResult::Success) return result;
  if (what.mark_sizes_empty_row && state.IsCurrentRowEmpty()) rows.UpdateCurrentRowHeight(box_info);
  rows.AddBox(what.page ? NewBox<PageBreakBox> : NewBox<ColumnBreakBox>, box_info);
  state.Formatter().ApproveFloatingObjects();
  state.EndCurrentRow();
  if (what.page) {
    rows.MoveRowToNextPage();
  } else {
    rows.MoveRowToNextColumn();
  }
  return state.SwitchTo(S::RowEmpty);
}

// The shared behaviour of the states that take a word whole. A word that overflows is rolled back
// and handed to another state, which meets it again from its start; derived states name the one
// for hyphenation and the one for splitting.
class StateRowWithTextOnlyBase : public BoxFormatterStateBase, public ISupportsChangeStateManually {
 public:
  using BoxFormatterStateBase::BoxFormatterStateBase;
  ISupportsChangeStateManually* AsChangeStateManually() override { return this; }
  bool CanUseBox() const override { return true; }
  bool IsTerminatorChar(char16_t ch) const override { return characters::IsTextTerminator(ch); }
  bool EndsWordBefore(const ParagraphIteratorBase& iterator) const override {
    return iterator.IsAtIdeographicBreak();
  }
  // A box longer than a fit window is a long word's, which a row starting inside it (the first
  // of a page) meets from there on: its start settles that it overflows, as in the split states,
  // instead of a measurement of the whole box.
  void MeasureBoxContent(BoxInfo& box_info) override {
    // A difference of 300 means 301 characters, so only a piece longer than the window takes this
    // way.
    if (box_info.end_pos.offset - box_info.start_pos.offset >= kFitSearchWindow) {
      MeasureSplitProbe(box_info);
      return;
    }
    BoxFormatterStateBase::MeasureBoxContent(box_info);
  }
  bool EndsBoxAtLevelChange() const override { return true; }
  CompleteFormattingResult ColumnOverfull(CanFitCurrentRowToColumnResult can_fit,
                                          BoxInfo&) override {
    return Formatter().RollbackToStartOfRow(can_fit);
  }
  void AddSuccess(BoxInfo& box_info) override {
    Formatter().ApproveFloatingObjects();
    AddTextBox(box_info);
    ChangeStateManuallyIfNeeded(box_info.iterator_result);
  }
  // A break inside East Asian text starts the next word of the row.
  void ChangeStateManuallyIfNeeded(ParagraphIteratorResult) override {
    const char16_t ch = CurrentChar();
    if (ShouldChangeStateManually(ch)) {
      ChangeState(CalcNextState(ch));
    } else if (!Iterator().IsEnd() && Iterator().IsAtIdeographicBreak()) {
      ChangeState(S::RowText);
    }
  }
  bool ShouldChangeStateManually(char16_t ch) const {
    return !Iterator().IsEnd() && IsTerminatorChar(ch);
  }
  void ApplyParagraphMarkSize(BoxInfo& box_info) override { ApplyMarkSize(box_info); }
  void ApplyLineBreakMarkSize(BoxInfo& box_info) override { ApplyMarkSize(box_info); }
  void ApplyPageBreakMarkSize(BoxInfo& box_info) override { ApplyMarkSize(box_info); }
  void ApplyColumnBreakMarkSize(BoxInfo& box_info) override { ApplyMarkSize(box_info); }
  CompleteFormattingResult FinishLine(BoxInfo& box_info) override {
    ApplyMarkSize(box_info);
    return FinishLineCore(box_info);
  }
  CompleteFormattingResult FinishPage(BoxInfo& box_info) override {
    return FinishBreakInText(*this, box_info, {.page = true, .mark_sizes_empty_row = true});
  }
  CompleteFormattingResult FinishColumn(BoxInfo& box_info) override {
    return FinishBreakInText(*this, box_info, {.page = false, .mark_sizes_empty_row = true});
  }
  // Nothing of the word stays in the row, so the state that follows measures it afresh.
  CompleteFormattingResult HorizontalOverfull(BoxInfo&) override {
    Formatter().RollbackToStartOfWord();
    return SwitchTo(Formatter().SuppressHyphenation() ? NoHyphenationNextState()
                                                      : HyphenationState());
  }
  virtual ParagraphBoxFormatterState CalcNextState(char16_t ch) const {
    // No state is given for other characters, because this is asked only at a terminator; a
    // character that matches none of the tests throws.
    return NextAfterText(ch, DashAfterTextState(), std::nullopt);
  }
  virtual ParagraphBoxFormatterState HyphenationState() const = 0;
  virtual ParagraphBoxFormatterState NoHyphenationNextState() const = 0;
  virtual ParagraphBoxFormatterState DashAfterTextState() const { return S::RowDashAfterText; }

 protected:
  // The text states' decision at a terminator; `other` empty: the character never asks.
  ParagraphBoxFormatterState NextAfterText(char16_t ch, ParagraphBoxFormatterState after_dash,
                                           std::optional<ParagraphBoxFormatterState> other) const {
    if (IsSpace(ch)) return S::RowSpaces;
    if (IsDash(ch)) return after_dash;
    if (ch == kTab) return S::RowTab;
    if (const std::optional<S> state = BreakState(ch, S::RowSpaces)) return *state;
    // An object mark that is no anchor goes to the spaces state. The anchor test has to come
    // first, since both show the same character.
    if (ch == kObjectMark)
      return Iterator().IsFloatingObjectAnchorRun() ? S::FloatingObject : S::RowSpaces;
    if (!other) ThrowInternalException();
    return *other;
  }
  CompleteFormattingResult WrapLine() {
    Formatter().RollbackToStartOfWord();
    // If the row still has room and its last tab box can be removed, the tab moves to the next row
    // together with the word. The iterator then goes back to the tab, or the tab would be in
    // neither row.
    if (Rows().HaveAvailableSpaceInRow() && Rows().TryToRemoveLastTabBox())
      Formatter().RollbackToLastTab();
    // A row without height takes its last box's and is checked against the column again, as it had
    // been judged too low. If it must start over, the syllables go first, since they belong to a
    // word that will be met anew.
    if (CurrentRow()->Height() <= 0) {
      UpdateCurrentRowHeightByLastBox();
      const CanFitCurrentRowToColumnResult can_fit = Rows().CanFitCurrentRowToColumn();
      if (!Fitted(can_fit)) {
        Formatter().ClearSyllableIterator();
        return Formatter().RollbackToStartOfRow(can_fit);
      }
    }
    return EndRowAndSwitchTo(S::RowEmpty);
  }

 private:
  void ApplyMarkSize(BoxInfo& box_info) {
    // A mark or break behind text leaves the row's height alone; only in an empty row is there
    // nothing else to give it one.
    if (IsCurrentRowEmpty()) Rows().UpdateCurrentRowHeight(box_info);
  }
};

// The row's first word. There is no earlier place to wrap at, so when it overflows it is broken
// inside: at syllables, or between characters when hyphenation is suppressed.
class StateRowWithTextOnly : public StateRowWithTextOnlyBase {
 public:
  using StateRowWithTextOnlyBase::StateRowWithTextOnlyBase;
  ParagraphBoxFormatterState HyphenationState() const override { return S::RowEmptyHyphenation; }
  ParagraphBoxFormatterState NoHyphenationNextState() const override { return S::RowTextSplit; }
  ParagraphBoxFormatterState DashAfterTextState() const override {
    return S::RowWithDashAfterTextOnly;
  }
};

class StateRowWithTextOnlyAfterFirstLeadingTab : public StateRowWithTextOnly {
 public:
  using StateRowWithTextOnly::StateRowWithTextOnly;
  ParagraphBoxFormatterState HyphenationState() const override {
    return S::RowTextHyphenationFirstSyllableAfterFirstLeadingTab;
  }
  ParagraphBoxFormatterState NoHyphenationNextState() const override {
    return S::RowTextSplitAfterFirstLeadingTab;
  }
};

class StateRowWithInlineObjectOnly : public StateRowWithTextOnly {
 public:
  using StateRowWithTextOnly::StateRowWithTextOnly;
  bool IsTerminatorChar(char16_t) const override { return true; }
  ParagraphBoxFormatterState CalcNextState(char16_t ch) const override {
    return NextAfterText(ch, S::RowWithDashAfterTextOnly, S::RowText);
  }
  // An object wider than the empty row stands there alone.
  CompleteFormattingResult HorizontalOverfull(BoxInfo& box_info) override {
    // Moving the object to another empty row would gain nothing, so it is added despite its width.
    // At the paragraph's end the row stays open, so that the mark can still join it.
    AddTextBox(box_info);
    Formatter().ApproveFloatingObjects();
    if (!Iterator().IsEnd()) {
      EndCurrentRow();
      ChangeState(S::RowEmpty);
    }
    return CompleteFormattingResult::Success;
  }
};

// A word after other content. With hyphenation suppressed it wraps whole to the next row;
// otherwise the hyphenation state tries how many of its syllables still go into this row.
class StateRowText : public StateRowWithTextOnly {
 public:
  using StateRowWithTextOnly::StateRowWithTextOnly;
  ParagraphBoxFormatterState HyphenationState() const override {
    return S::RowTextHyphenationFirstSyllable;
  }
  ParagraphBoxFormatterState DashAfterTextState() const override { return S::RowDashAfterText; }
  CompleteFormattingResult HorizontalOverfull(BoxInfo& box_info) override {
    if (Formatter().SuppressHyphenation()) return WrapLine();
    return StateRowWithTextOnlyBase::HorizontalOverfull(box_info);
  }
};

// Takes a single dash, as each character ends its box, and more dashes go on in RowDash. In "a--b"
// after other text, the first dash is taken here, the second in RowDash, and "b" in RowText.
class StateRowDashAfterText : public StateRowText {
 public:
  using StateRowText::StateRowText;
  bool IsTerminatorChar(char16_t) const override { return true; }
  ParagraphBoxFormatterState CalcNextState(char16_t ch) const override {
    return NextAfterText(ch, S::RowDash, S::RowText);
  }
};

// Dashes go on as text; a run of them that overflows the row is split between them.
template <typename Base>
class DashesOf : public Base {
 public:
  using Base::Base;
  ParagraphBoxFormatterState CalcNextState(char16_t ch) const override {
    return this->NextAfterText(ch, S::RowDash, S::RowText);
  }
  // Hyphenation plays no part for dashes: an overflowing run of them goes to RowDashSplit, which
  // cuts it at the row's edge.
  CompleteFormattingResult HorizontalOverfull(BoxInfo&) override {
    this->Formatter().RollbackToStartOfWord();
    return this->SwitchTo(S::RowDashSplit);
  }
};

class StateRowDash : public DashesOf<StateRowText> {
 public:
  using DashesOf::DashesOf;
  bool IsTerminatorChar(char16_t ch) const override { return !IsDash(ch); }
};

// The dash directly behind a row's first word, one character to a box; StateRowWithDashOnly below
// takes a whole run of dashes that opens a row.
class StateRowWithDashAfterTextOnly : public DashesOf<StateRowWithTextOnly> {
 public:
  using DashesOf::DashesOf;
  bool IsTerminatorChar(char16_t) const override { return true; }
};

class StateRowWithDashOnly : public DashesOf<StateRowWithTextOnly> {
 public:
  using DashesOf::DashesOf;
  bool IsTerminatorChar(char16_t ch) const override { return !IsDash(ch); }
};

// ---------------------------------------------------------------------------------------------
// Splitting a word between characters.

class StateRowTextSplit : public BoxFormatterStateBase, public ISupportsChangeStateManually {
 public:
  using BoxFormatterStateBase::BoxFormatterStateBase;
  ISupportsChangeStateManually* AsChangeStateManually() override { return this; }
  // The split states tell their terminators by a test of the character alone, which the walk
  // over a long word reads without a call per character through the state.
  virtual TerminatorTest Terminators() const { return &characters::IsTextTerminator; }
  // Final, so that this answer and the test SkipInsideWord scans with cannot drift apart; a
  // derived state changes Terminators instead.
  bool IsTerminatorChar(char16_t ch) const final { return Terminators()(ch); }
  bool EndsBoxAtLevelChange() const override { return true; }
  // A row of a long word starts inside a box of the character pass, so the box is walked again
  // from there: over the run's text at once instead of a step of the iterator per character. A
  // paragraph whose boxes end where the embedding level changes is walked a character at a time,
  // so that each change is seen.
  StateContinueFormatResult FormatBox(BoxInfo& box_info, Box* box) override {
    if (!Iterator().CutsAtBidiLevels()) SkipInsideWord(box_info, Terminators());
    return BoxFormatterStateBase::FormatBox(box_info, box);
  }
  void MeasureBoxContent(BoxInfo& box_info) override { MeasureSplitProbe(box_info); }
  CompleteFormattingResult ColumnOverfull(CanFitCurrentRowToColumnResult can_fit,
                                          BoxInfo&) override {
    return Formatter().RollbackToStartOfRow(can_fit);
  }
  void AddSuccess(BoxInfo& box_info) override {
    Formatter().ApproveFloatingObjects();
    AddTextBox(box_info);
    ChangeStateManuallyIfNeeded(box_info.iterator_result);
  }
  void ChangeStateManuallyIfNeeded(ParagraphIteratorResult iterator_result) override {
    const char16_t ch = CurrentChar();
    if (iterator_result == ParagraphIteratorResult::Success ||
        (!Iterator().IsEnd() && IsTerminatorChar(ch)))
      ChangeState(CalcNextState(ch));
  }
  CompleteFormattingResult FinishPage(BoxInfo& box_info) override {
    return FinishBreakInText(*this, box_info, {.page = true});
  }
  CompleteFormattingResult FinishColumn(BoxInfo& box_info) override {
    return FinishBreakInText(*this, box_info, {.page = false});
  }
  CompleteFormattingResult HorizontalOverfull(BoxInfo& box_info) override {
    const SplitBoxResult split = SplitBoxToFit(box_info);
    // The row has other content and not even one character fits behind it. CompleteRow ends it,
    // and the split is tried again in an empty row, where at least one character is placed.
    if (split == SplitBoxResult::DoesNotFit) return CompleteRow();
    AddTextBox(box_info);
    Formatter().ApproveFloatingObjects();
    ParagraphBoxIterator& iterator = Iterator();
    // The mark is still to come and joins this row, so the row is not ended here.
    if (iterator.IsEnd()) return CompleteFormattingResult::Success;
    const char16_t ch = CurrentChar();
    // A break right behind the piece is taken into this row. Were the row ended first, the break
    // would stand alone in an empty row and leave a blank line.
    if (ch == kPageBreak && !InTable()) {
      return SwitchTo(Rows().SupportsColumnAndPageBreaks() ? S::RowPageBreak : S::RowLineBreak);
    }
    if (ch == kColumnBreak && !InTable()) {
      return SwitchTo(Rows().SupportsColumnAndPageBreaks() ? S::RowColumnBreak : S::RowLineBreak);
    }
    if (ch == kLineBreak && split != SplitBoxResult::SingleCharacter) {
      return SwitchTo(S::RowLineBreak);
    }
    // An anchor right after the piece keeps the row open for the object.
    if (const Box* box = iterator.CurrentBox();
        box && box->IsFloatingObjectAnchorBox() && box->StartPos() == iterator.GetCurrentPosition())
      return CompleteFormattingResult::Success;
    EndCurrentRow();
    // A terminator ahead means the word is used up and the next row starts like any other;
    // otherwise the next row goes on splitting. A word of 200 characters in rows of 80 gives two
    // full rows here, and the last 40 then fit and go through AddSuccess.
    return SwitchTo(IsTerminatorChar(ch) ? S::RowEmpty : NextSplitState());
  }
  virtual CompleteFormattingResult CompleteRow() { return EndRowAndSwitchTo(S::RowTextSplit); }
  virtual ParagraphBoxFormatterState CalcNextState(char16_t ch) const {
    if (IsSpace(ch)) return S::RowSpaces;
    if (IsDash(ch)) return S::RowDash;
    return NextAfterBreak(ch);
  }
  virtual ParagraphBoxFormatterState NextSplitState() const { return S::RowTextSplit; }

 protected:
  ParagraphBoxFormatterState NextAfterBreak(char16_t ch) const {
    if (ch == kTab) return S::RowTab;
    if (const std::optional<S> state = BreakState(ch, S::RowSpaces)) return *state;
    // Only an object mark may be left at this point. A character of the word itself throws, so
    // this must be asked only once the word has ended.
    if (ch != kObjectMark) ThrowInternalException();
    return Iterator().IsFloatingObjectAnchorRun() ? S::FloatingObject : S::RowWithTextOnly;
  }
  CompleteFormattingResult EndRowAfterHeightCheck() {
    if (CurrentRow()->Height() <= 0) {
      UpdateCurrentRowHeightByLastBox();
      const CanFitCurrentRowToColumnResult can_fit = Rows().CanFitCurrentRowToColumn();
      if (!Fitted(can_fit)) return Formatter().RollbackToStartOfRow(can_fit);
    }
    return EndRowAndSwitchTo(S::RowEmpty);
  }
};

class StateRowTextSplitAfterFloatingObject : public StateRowTextSplit {
 public:
  using StateRowTextSplit::StateRowTextSplit;
};

class StateRowTextSplitAfterFirstLeadingTab : public StateRowTextSplit {
 public:
  using StateRowTextSplit::StateRowTextSplit;
  // The text after the first leading tab moves whole to the next row.
  CompleteFormattingResult CompleteRow() override {
    // The word goes back as a whole and the row keeps only what stood before it. Since that may be
    // just the tab, the height comes from the last box before the column is asked.
    Formatter().RollbackToStartOfWord();
    UpdateCurrentRowHeightByLastBox();
    const CanFitCurrentRowToColumnResult can_fit = Rows().CanFitCurrentRowToColumn();
    if (!Fitted(can_fit)) return Formatter().RollbackToStartOfRow(can_fit);
    return EndRowAndSwitchTo(S::RowEmpty);
  }
};

class StateRowDashSplit : public StateRowTextSplit {
 public:
  using StateRowTextSplit::StateRowTextSplit;
  TerminatorTest Terminators() const override {
    // The lambda captures nothing and so converts to a plain function pointer. SkipInsideWord
    // compares that pointer to keep the stretches of dashes apart from those of text.
    return [](char16_t ch) { return !IsDash(ch); };
  }
  ParagraphBoxFormatterState NextSplitState() const override { return S::RowDashSplit; }
  ParagraphBoxFormatterState CalcNextState(char16_t ch) const override {
    if (IsSpace(ch)) return S::RowSpaces;
    if (ch == kTab || ch == kLineBreak || ch == kPageBreak || ch == kColumnBreak ||
        ch == kObjectMark)
      return NextAfterBreak(ch);
    // A letter directly behind the dashes is ordinary here, where the text split's own decision
    // would throw.
    return S::RowText;
  }
  CompleteFormattingResult CompleteRow() override { return EndRowAfterHeightCheck(); }
};

class StateRowDashSplitAfterFloatingObject : public StateRowDashSplit {
 public:
  using StateRowDashSplit::StateRowDashSplit;
};

// ---------------------------------------------------------------------------------------------
// Hyphenation: the syllable iterator presents the word with hyphen marks at permitted breaks.

class StateRowEmptyHyphenation : public BoxFormatterStateBase {
 public:
  using BoxFormatterStateBase::BoxFormatterStateBase;
  virtual ParagraphBoxFormatterState NextState() const { return S::RowTextHyphenation; }
  // The state object serves one word after another, so the flag must not carry over from a word
  // that ended its row to the next one.
  void OnHyphenationEpisodeEnded() override { switch_to_row_empty_ = false; }

  // While a word is being hyphenated its characters come from the syllable iterator, which has
  // hyphen marks at the permitted breaks; the paragraph's iterator already stands behind the word.
  // Without syllables the paragraph's iterator is used.
  ParagraphIteratorBase& GetIterator() const override {
    if (SyllableBoxIterator* syllables = Formatter().SyllableIterator()) return *syllables;
    return Formatter().Iterator();
  }
  bool IsTerminatorChar(char16_t ch) const override { return ch == kHyphenMark; }
  AddBoxResult CanAddBox(BoxInfo& box_info) override { return CanAddBoxWithHyphenCore(box_info); }
  AddBoxResult CanAddBoxWithoutHyphen(BoxInfo& box_info) override {
    return CanAddBoxCore(box_info);
  }
  void MeasureBoxContent(BoxInfo& box_info) override { MeasureProbe(box_info); }
  void AddSuccess(BoxInfo& box_info) override {
    Formatter().ApproveFloatingObjects();
    AddTextBox(box_info);
    // No hyphen mark ahead means this was the word's last syllable, and the finishing methods
    // below take over at its end.
    if (GetIterator().CurrentChar() != kHyphenMark) return;
    // The mark is only a sign between syllables and is stepped over, so it does not become text of
    // the next box.
    GetIterator().Next();
    ChangeState(NextState());
  }
  CompleteFormattingResult ColumnOverfull(CanFitCurrentRowToColumnResult can_fit,
                                          BoxInfo&) override {
    return Formatter().RollbackToStartOfRowCore(can_fit, S::RowEmptyHyphenation);
  }
  // A syllable too wide for the row is cut between characters, without a hyphen. While syllables
  // remain, the row ends and the rest goes on in the next one; after the last, the character
  // behind the word decides what becomes of the row.
  CompleteFormattingResult HorizontalOverfull(BoxInfo& box_info) override {
    const SplitBoxResult split = SplitBoxToFit(box_info);
    if (split != SplitBoxResult::DoesNotFit) {
      Formatter().ApproveFloatingObjects();
      AddTextBox(box_info);
    }
    if (!GetIterator().IsEnd()) {
      return EndRowAndSwitchTo(S::RowEmptyHyphenation);
    }
    ParagraphBoxIterator& main = Formatter().Iterator();
    const char16_t next = main.CurrentChar();
    if (main.IsEnd() || next == kPageBreak || next == kColumnBreak)
      return CompleteFormattingResult::Success;
    // A line break behind the word is to join this row, so the row stays open for it unless a
    // single character had to be forced in. In the other cases the row ends here, and the flag
    // tells CalcFinalState that a new one has begun.
    if (next != kLineBreak || split == SplitBoxResult::SingleCharacter) {
      EndCurrentRow();
      switch_to_row_empty_ = true;
    }
    return CompleteFormattingResult::Success;
  }
  // The syllable iterator passed the word's end: hand over to the character after the word.
  CompleteFormattingResult FinishParagraph() override { return FinishWord(); }
  CompleteFormattingResult FinishSection() override { return FinishWord(); }
  CompleteFormattingResult FinishParagraphOrSection() override { return FinishWord(); }

 protected:
  bool switch_to_row_empty_ = false;

 private:
  CompleteFormattingResult FinishWord() {
    struct ClearSyllables {
      ParagraphBoxFormatter& formatter;
      // Clears the syllables on each way out of FinishWord, an exception included. As a destructor
      // it runs after the returned call, so the finishing or the change of state still sees them.
      ~ClearSyllables() { formatter.ClearSyllableIterator(); }
    } clear{Formatter()};
    ParagraphBoxIterator& main = Formatter().Iterator();
    if (main.IsEnd()) {
      return main.CurrentChar() == kParagraphMark ? BoxFormatterStateBase::FinishParagraph()
                                                  : BoxFormatterStateBase::FinishSection();
    }
    return SwitchTo(CalcFinalState(main.CurrentChar()));
  }
  ParagraphBoxFormatterState CalcFinalState(char16_t ch) const {
    // Comes first because the row has already been ended: whatever follows the word belongs to an
    // empty row.
    if (switch_to_row_empty_) return S::RowEmpty;
    if (ch == u' ') return S::RowSpaces;
    if (ch == kTab) return S::RowTab;
    if (const std::optional<S> state = BreakState(ch, S::RowSpaces)) return *state;
    if (Formatter().Iterator().IsAtIdeographicBreak()) return S::RowText;
    ThrowInternalException();
  }
};

class StateRowEmptyHyphenationAfterFloatingObject : public StateRowEmptyHyphenation {
 public:
  using StateRowEmptyHyphenation::StateRowEmptyHyphenation;
};

class StateRowTextHyphenationFirstSyllable : public StateRowEmptyHyphenation {
 public:
  using StateRowEmptyHyphenation::StateRowEmptyHyphenation;
  // The word's first syllable does not fit after other content: the word starts the next row.
  CompleteFormattingResult HorizontalOverfull(BoxInfo&) override {
    ParagraphBoxFormatter& formatter = Formatter();
    ParagraphBoxIterator& main = formatter.Iterator();
    // The paragraph's iterator and the syllables' both have to go back, as each keeps its own
    // place. If only one did, the text laid out next would not match the position the other
    // reports.
    ParagraphBoxIterator& active = static_cast<ParagraphBoxIterator&>(GetIterator());
    formatter.RollbackToStartOfWord(main);
    formatter.RollbackToStartOfWord(active);
    formatter.RollbackToLastTab(main);
    formatter.RollbackToLastTab(active);
    if (Rows().TryToRemoveLastTabBox()) {
      formatter.RollbackToLastTab(main);
      formatter.RollbackToLastTab(active);
    }
    if (CurrentRow()->Height() <= 0) {
      UpdateCurrentRowHeightByLastBox();
      const CanFitCurrentRowToColumnResult can_fit = Rows().CanFitCurrentRowToColumn();
      if (!Fitted(can_fit)) {
        formatter.ClearSyllableIterator();
        return formatter.RollbackToStartOfRow(can_fit);
      }
    }
    EndCurrentRow();
    // Cleared only after the row has ended and before the state changes, so the next row meets the
    // word as plain text and splits it into syllables afresh.
    formatter.ClearSyllableIterator();
    return SwitchTo(S::RowEmpty);
  }
};

class StateRowTextHyphenationFirstSyllableAfterFirstLeadingTab
    : public StateRowTextHyphenationFirstSyllable {
 public:
  using StateRowTextHyphenationFirstSyllable::StateRowTextHyphenationFirstSyllable;
  CompleteFormattingResult HorizontalOverfull(BoxInfo& box_info) override {
    // Beside the first leading tab the syllable is cut between characters if at least one fits. If
    // none does, the word moves to the next row; otherwise the remaining characters go on in an
    // empty row.
    if (SplitBoxToFit(box_info) == SplitBoxResult::DoesNotFit) {
      Formatter().ClearSyllableIterator();
      Formatter().RollbackToStartOfWord();
      UpdateCurrentRowHeightByLastBox();
      const CanFitCurrentRowToColumnResult can_fit = Rows().CanFitCurrentRowToColumn();
      if (!Fitted(can_fit)) return Formatter().RollbackToStartOfRow(can_fit);
      return EndRowAndSwitchTo(S::RowEmpty);
    }
    AddTextBox(box_info);
    return EndRowAndSwitchTo(S::RowEmptyHyphenation);
  }
};

// Takes the syllables after the row's first. For "hy-phen-ation", with room for "hyphen-" but not
// for the rest, "hy" is placed by the state before, "phen" here, and "ation" overflows: a hyphen
// is added and "ation" starts the next row.
class StateRowTextHyphenation : public StateRowEmptyHyphenation {
 public:
  using StateRowEmptyHyphenation::StateRowEmptyHyphenation;
  ParagraphBoxFormatterState NextState() const override { return S::RowEmptyHyphenation; }
  // The hyphen after the last syllable that fit, in that syllable's font.
  void AddHyphenBox() {
    BoxInfo hyphen;
    // The hyphen stands for no character of its own; start and end both borrow the position before
    // the current one. No fit check is needed, as a syllable with a hyphen mark behind it was
    // accepted only with room for the hyphen.
    hyphen.start_pos = hyphen.end_pos = GetIterator().GetPreviousPosition();
    hyphen.size = Measurer().MeasureHyphen(hyphen.start_pos);
    Rows().AddBox(NewBox<HyphenBox>, hyphen);
  }
  // Each syllable is a word of its own, for rolling back.
  void AddSuccess(BoxInfo& box_info) override {
    Formatter().ApproveFloatingObjects();
    AddTextBox(box_info);
    if (GetIterator().CurrentChar() != kHyphenMark) return;
    GetIterator().Next();
    Formatter().StartNewWord();
  }
  // The syllable does not fit with its hyphen: the row ends in a hyphen, the syllable moves on.
  CompleteFormattingResult HorizontalOverfull(BoxInfo&) override {
    Formatter().RollbackToStartOfWord();
    AddHyphenBox();
    EndCurrentRow();
    return SwitchTo(NextState());
  }
};

// ---------------------------------------------------------------------------------------------
// Breaks, section break, continue and final: no boxes of their own.

class FormatterStartEndState : public BoxFormatterStateBase {
 public:
  using BoxFormatterStateBase::BoxFormatterStateBase;
  bool IsTerminatorChar(char16_t) const override { return false; }
  // Reports success while adding nothing, so no box can come from these states through the
  // ordinary path.
  StateContinueFormatResult AppendBox(BoxInfo&) override {
    return StateContinueFormatResult::Success;
  }
  AddBoxResult CanAddBox(BoxInfo&) override { return AddBoxResult::Success; }
};

// Breaks, marks and paragraph ends met in such a state finish no row.
template <typename Base>
class FinishesNothing : public Base {
 public:
  using Base::Base;
  // These overrides answer Success without a box or the end of a row.
  CompleteFormattingResult FinishParagraph() override { return CompleteFormattingResult::Success; }
  CompleteFormattingResult FinishSection() override { return CompleteFormattingResult::Success; }
  CompleteFormattingResult FinishLine(BoxInfo&) override {
    return CompleteFormattingResult::Success;
  }
  CompleteFormattingResult FinishPage(BoxInfo&) override {
    return CompleteFormattingResult::Success;
  }
  CompleteFormattingResult FinishColumn(BoxInfo&) override {
    return CompleteFormattingResult::Success;
  }
};

class StateRowBreakBase : public FinishesNothing<FormatterStartEndState> {
 public:
  using FinishesNothing::FinishesNothing;
  bool IsTerminatorChar(char16_t) const override { return true; }
  // Hands the break's box to the state that met it, which ends the row its way.
  StateContinueFormatResult ContinueFormat() override {
    BoxFormatterStateBase& previous = *PreviousState();
    // Runs before the row is finished, because the previous state reads the state to resume in
    // while finishing.
    OnEnter(previous);
    ParagraphBoxIterator& iterator = Iterator();
    // The ignored break is stepped over and the previous state goes on with the character behind
    // it, so the break leaves no box.
    if (IgnoredInTables() && InTable()) {
      iterator.Next();
      ChangeState(previous.Type());
      return StateContinueFormatResult::Success;
    }
    BoxInfo box_info;
    box_info.start_pos = box_info.end_pos = iterator.GetCurrentPosition();
    // A box made earlier brings its size with it; without one the break is measured as a line
    // break mark, whatever its kind.
    if (Box* box = iterator.CurrentBox(); box && box->StartPos() == box_info.start_pos) {
      box_info.box = box;
      box_info.end_pos = box->EndPos();
      box_info.size = {box->Bounds().Width(), box->Bounds().Height()};
    } else {
      box_info.size = Measurer().MeasureLineBreakMark(box_info);
    }
    ApplyMarkSize(previous, box_info);
    // Stepped over before the row ends, so that the row that follows begins behind the break.
    iterator.Next();
    return ToContinueResult(Finish(previous, box_info));
  }

 protected:
  virtual void OnEnter(BoxFormatterStateBase& /*previous*/) {}
  virtual bool IgnoredInTables() const { return false; }
  virtual void ApplyMarkSize(BoxFormatterStateBase& previous, BoxInfo& box_info) = 0;
  virtual CompleteFormattingResult Finish(BoxFormatterStateBase& previous, BoxInfo& box_info) = 0;
};

class StateRowLineBreak : public StateRowBreakBase {
 public:
  using StateRowBreakBase::StateRowBreakBase;

 protected:
  void ApplyMarkSize(BoxFormatterStateBase& previous, BoxInfo& box_info) override {
    previous.ApplyLineBreakMarkSize(box_info);
  }
  CompleteFormattingResult Finish(BoxFormatterStateBase& previous, BoxInfo& box_info) override {
    return previous.FinishLine(box_info);
  }
};

class StateRowPageBreak : public StateRowBreakBase {
 public:
  using StateRowBreakBase::StateRowBreakBase;

 protected:
  // Column breaks have no such exemption: in a cell they reach FinishColumnCore, which ends a line
  // or, on an empty row, nothing.
  bool IgnoredInTables() const override { return true; }
  void ApplyMarkSize(BoxFormatterStateBase& previous, BoxInfo& box_info) override {
    previous.ApplyPageBreakMarkSize(box_info);
  }
  CompleteFormattingResult Finish(BoxFormatterStateBase& previous, BoxInfo& box_info) override {
    return previous.FinishPage(box_info);
  }
};

class StateRowPageBreakAtParagraphStart : public StateRowPageBreak {
 public:
  using StateRowPageBreak::StateRowPageBreak;

 protected:
  void OnEnter(BoxFormatterStateBase& previous) override {
    // Set on the previous state, not on this one: its FinishPageCore does the finishing and reads
    // the field there.
    previous.SetStateAfterFinalizePage(S::ParagraphStartAfterBreak);
  }
};

class StateRowColumnBreak : public StateRowBreakBase {
 public:
  using StateRowBreakBase::StateRowBreakBase;

 protected:
  void ApplyMarkSize(BoxFormatterStateBase& previous, BoxInfo& box_info) override {
    previous.ApplyColumnBreakMarkSize(box_info);
  }
  CompleteFormattingResult Finish(BoxFormatterStateBase& previous, BoxInfo& box_info) override {
    return previous.FinishColumn(box_info);
  }
};

class StateRowColumnBreakAtParagraphStart : public StateRowColumnBreak {
 public:
  using StateRowColumnBreak::StateRowColumnBreak;

 protected:
  void OnEnter(BoxFormatterStateBase& previous) override {
    previous.SetStateAfterFinalizeColumn(S::ParagraphStartAfterBreak);
  }
};

class StateSectionBreakAfterParagraphMark : public FinishesNothing<FormatterStartEndState> {
 public:
  using FinishesNothing::FinishesNothing;
  StateContinueFormatResult ContinueFormat() override { return ToContinueResult(FinishSection()); }
  // The mark joins the previous row when the column has one; it makes no row of its own.
  CompleteFormattingResult FinishSection() override {
    BoxInfo box_info = CreateSectionMarkBoxInfo();
    if (Rows().ColumnHasRows()) {
      Rows().AddSectionBreakBoxToPrevRow(NewBox<SectionMarkBox>, box_info);
      return SwitchTo(S::Final);
    }
    // Only a row without any height takes the mark's, so an existing height is left alone.
    if (CurrentRow()->Height() == 0) Rows().UpdateCurrentRowHeight(box_info);
    FinishSectionCore(box_info);
    return CompleteFormattingResult::Success;
  }
};

// Formats nothing. It only holds the index of the paragraph to go on with, set and read through
// the two functions at the end.
class StateContinueFormattingFromParagraph : public FormatterStartEndState {
 public:
  using FormatterStartEndState::FormatterStartEndState;
  StateContinueFormatResult ContinueFormat() override { return StateContinueFormatResult::Success; }
  int32_t ParagraphIndex() const { return paragraph_index_; }
  void SetParagraphIndex(int32_t value) { paragraph_index_ = value; }

 private:
  int32_t paragraph_index_ = 0;
};

// Reached when the paragraph or section mark is in its row. FormattingComplete tells the caller to
// stop, and further calls have no effect.
class StateFinal : public FinishesNothing<FormatterStartEndState> {
 public:
  using FinishesNothing::FinishesNothing;
  bool FormattingComplete() const override { return true; }
  StateContinueFormatResult ContinueFormat() override { return StateContinueFormatResult::Success; }
};

// Gives the object its own kind and the state to resume in after a floating object, which
// StateAfterFloatingObject reports to StateFloatingObject.
template <typename T>
std::unique_ptr<BoxFormatterStateBase> Make(ParagraphBoxFormatter& formatter, S type,
                                            S after_floating_object) {
  return std::make_unique<T>(formatter, BoxFormatterStateKind{type, after_floating_object});
}

}  // namespace

// Makes the object for one state. The second kind is either a variant for going on after an object
// or the state itself, where an object in between changes nothing: spaces resume as spaces, while
// RowText resumes as RowTextAfterFloatingObject. Some of those variants have no object here and
// give null, so the caller has to map them to their plain variant's object.
std::unique_ptr<BoxFormatterStateBase> CreateBoxFormatterState(ParagraphBoxFormatterState member,
                                                               ParagraphBoxFormatter& formatter) {
  switch (member) {
    case S::ParagraphStart:
      return Make<StateParagraphStart>(formatter, member, S::ParagraphStartAfterFloatingObject);
    case S::ParagraphStartAfterBreak:
      return Make<StateParagraphStartAfterBreak>(formatter, member,
                                                 S::ParagraphStartAfterFloatingObject);
    case S::ParagraphStartFromTheMiddle:
      return Make<StateParagraphStartFromTheMiddle>(formatter, member, member);
    case S::ParagraphStartAfterFloatingObject:
      return Make<StateParagraphStartAfterFloatingObject>(formatter, member,
                                                          S::ParagraphStartAfterFloatingObject);
    case S::ParagraphStartFromTheMiddleAfterFloatingObject:
      return Make<StateParagraphStartFromTheMiddleAfterFloatingObject>(formatter, member, member);
    case S::RowEmpty:
      return Make<StateRowEmpty>(formatter, member, S::RowEmptyAfterFloatingObject);
    case S::RowEmptyAfterFloatingObject:
      return Make<StateRowEmptyAfterFloatingObject>(formatter, member,
                                                    S::RowEmptyAfterFloatingObject);
    case S::RowWithSpacesOnly:
      return Make<StateRowWithSpacesOnly>(formatter, member, member);
    case S::RowWithTextOnly:
      return Make<StateRowWithTextOnly>(formatter, member, S::RowWithTextOnlyAfterFloatingObject);
    case S::RowWithInlineObjectOnly:
      return Make<StateRowWithInlineObjectOnly>(formatter, member,
                                                S::RowWithTextOnlyAfterFloatingObject);
    case S::RowWithDashOnly:
      return Make<StateRowWithDashOnly>(formatter, member, S::RowWithDashOnlyAfterFloatingObject);
    case S::RowWithTextOnlyAfterFirstLeadingTab:
      return Make<StateRowWithTextOnlyAfterFirstLeadingTab>(
          formatter, member, S::RowWithTextOnlyAfterFirstLeadingTabAfterFloatingObject);
    case S::RowSpaces:
      return Make<StateRowSpaces>(formatter, member, member);
    case S::RowText:
      return Make<StateRowText>(formatter, member, S::RowTextAfterFloatingObject);
    case S::RowDashAfterText:  // reports RowText: a dash after text belongs to the word
      return Make<StateRowDashAfterText>(formatter, S::RowText, S::RowTextAfterFloatingObject);
    case S::RowDash:
      return Make<StateRowDash>(formatter, member, S::RowDashAfterFloatingObject);
    case S::RowWithDashAfterTextOnly:
      return Make<StateRowWithDashAfterTextOnly>(formatter, member,
                                                 S::RowWithTextOnlyAfterFloatingObject);
    case S::RowTextSplit:
      return Make<StateRowTextSplit>(formatter, member, S::RowTextSplitAfterFloatingObject);
    case S::RowTextSplitAfterFloatingObject:
      return Make<StateRowTextSplitAfterFloatingObject>(formatter, member,
                                                        S::RowTextSplitAfterFloatingObject);
    case S::RowTextSplitAfterFirstLeadingTab:
      return Make<StateRowTextSplitAfterFirstLeadingTab>(
          formatter, member, S::RowTextSplitAfterFirstLeadingTabAfterFloatingObject);
    case S::RowDashSplit:
      return Make<StateRowDashSplit>(formatter, member, S::RowDashSplitAfterFloatingObject);
    case S::RowDashSplitAfterFloatingObject:
      return Make<StateRowDashSplitAfterFloatingObject>(formatter, member,
                                                        S::RowDashSplitAfterFloatingObject);
    case S::RowEmptyHyphenation:
      return Make<StateRowEmptyHyphenation>(formatter, member,
                                            S::RowEmptyHyphenationAfterFloatingObject);
    case S::RowEmptyHyphenationAfterFloatingObject:
      return Make<StateRowEmptyHyphenationAfterFloatingObject>(
          formatter, member, S::RowEmptyHyphenationAfterFloatingObject);
    case S::RowTextHyphenationFirstSyllable:
      return Make<StateRowTextHyphenationFirstSyllable>(
          formatter, member, S::RowTextHyphenationFirstSyllableAfterFloatingObject);
    case S::RowTextHyphenationFirstSyllableAfterFirstLeadingTab:
      return Make<StateRowTextHyphenationFirstSyllableAfterFirstLeadingTab>(
          formatter, member,
          S::RowTextHyphenationFirstSyllableAfterFirstLeadingTabAfterFloatingObject);
    case S::RowTextHyphenation:
      return Make<StateRowTextHyphenation>(formatter, member,
                                           S::RowTextHyphenationAfterFloatingObject);
    case S::RowFirstLeadingTab:
      return Make<StateRowFirstLeadingTab>(formatter, member, S::RowLeadingTabAfterFloatingObject);
    case S::RowLeadingTab:
      return Make<StateRowLeadingTab>(formatter, member, S::RowLeadingTabAfterFloatingObject);
    case S::RowTab:
      return Make<StateRowTab>(formatter, member, S::RowTabAfterFloatingObject);
    case S::RowLineBreak:
      return Make<StateRowLineBreak>(formatter, member, member);
    case S::RowPageBreak:
      return Make<StateRowPageBreak>(formatter, member, member);
    case S::RowPageBreakAtParagraphStart:
      return Make<StateRowPageBreakAtParagraphStart>(formatter, member, member);
    case S::RowColumnBreak:
      return Make<StateRowColumnBreak>(formatter, member, member);
    case S::RowColumnBreakAtParagraphStart:
      return Make<StateRowColumnBreakAtParagraphStart>(formatter, member, member);
    case S::SectionBreakAfterParagraphMark:
      return Make<StateSectionBreakAfterParagraphMark>(formatter, member, member);
    case S::FloatingObject:
      return Make<StateFloatingObject>(formatter, member, member);
    case S::ParagraphFrame:
      return Make<StateParagraphFrame>(formatter, member, member);
    case S::ContinueFromParagraph:
      return Make<StateContinueFormattingFromParagraph>(formatter, member, member);
    case S::Final:
      return Make<StateFinal>(formatter, member, member);
    default:
      return nullptr;  // the variants that share their plain variant's object
  }
}

// The cast is unchecked, here and in ContinueParagraphIndex: the state passed must be the one made
// for ContinueFromParagraph.
void SetContinueParagraphIndex(BoxFormatterStateBase& state, int32_t paragraph_index) {
  static_cast<StateContinueFormattingFromParagraph&>(state).SetParagraphIndex(paragraph_index);
}

int32_t ContinueParagraphIndex(const BoxFormatterStateBase& state) {
  return static_cast<const StateContinueFormattingFromParagraph&>(state).ParagraphIndex();
}

}  // namespace qw
