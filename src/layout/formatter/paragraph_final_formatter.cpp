/*
 * Finishes rows that already hold their boxes: it places them by line spacing and alignment, then
 * derives the lines, highlights and special box lists drawn with them. Control descends from pages
 * through areas and columns to rows, and the current story and the current paragraph's calculators
 * are kept as state on the way. The story must match the area being formatted, because box metrics
 * and run formatting are looked up in it. Paragraph frames come after a column's rows, since their
 * bounds are taken from the placed boxes.
 */
#include "layout/formatter/paragraph_final_formatter.h"

#include <algorithm>
#include <limits>

#include "layout/boxes/document_layout.h"
#include "layout/boxes/paragraph_alignment.h"
#include "layout/boxes/row.h"
#include "layout/fonts/font_info.h"
#include "layout/tables/table_cell_vertical_alignment.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/rich_edit_options.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/text_runs.h"

namespace qw {

namespace {

// Null for a box whose run is not a text run, so callers need a fallback: no colour, not hidden,
// or no script offset.
const CharacterFormattingInfo* RunFormatting(PieceTable& piece_table, const Box& box) {
  const auto* run = RunAs<TextRunBase>(box.GetRun(piece_table));
  return run ? &run->MergedCharacterFormatting() : nullptr;
}

// No highlight for an empty or a white background.
bool IsHighlightColor(AlphaColor color) { return color != 0 && color != 0x00FFFFFF; }

// Paragraph indents are kept in twips while column and box bounds are in layout units; the two
// must not be added without this conversion.
int32_t ToLayoutUnits(const DocumentModel& model, int32_t twips) {
  return model.ToDocumentLayoutUnitConverter().ToLayoutUnits(twips);
}

}  // namespace

int32_t RowParagraphComparer::CompareTo(const Row& row) const {
  const CustomParagraph* paragraph = row.Paragraph();
  // A row without a paragraph counts as index -1 and so sorts before every real paragraph. The
  // subtraction is done in 64 bits so that it cannot overflow: a row of paragraph 3 against index
  // 5 gives -2, returned as -1.
  const int64_t difference = int64_t{paragraph ? paragraph->Index() : -1} - index;
  return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

// Starts on the main story. piece_table_ is declared before the two calculators, which are built
// from it, so that order of the members has to stay.
ParagraphFinalFormatter::ParagraphFinalFormatter(DocumentLayout& document_layout)
    : piece_table_(static_cast<DocumentModel*>(document_layout.DocumentModel())->MainPieceTable()),
      underline_calculator_(std::make_unique<UnderlineCalculator>(*piece_table_)),
      strikeout_calculator_(std::make_unique<StrikeoutCalculator>(*piece_table_)),
      document_layout_(document_layout) {}

ParagraphFinalFormatter::~ParagraphFinalFormatter() = default;

DocumentModel& ParagraphFinalFormatter::GetDocumentModel() const {
  return *static_cast<DocumentModel*>(piece_table_->DocumentModel());
}

// The underline and strikeout calculators hold their own story, so piece_table_ must not be
// assigned on its own; they would go on looking up runs in the previous story.
void ParagraphFinalFormatter::SetPieceTable(PieceTable& piece_table) {
  if (piece_table_ == &piece_table) return;
  piece_table_ = &piece_table;
  underline_calculator_->SetPieceTable(piece_table);
  strikeout_calculator_->SetPieceTable(piece_table);
}

void ParagraphFinalFormatter::FormatPages(PageCollection& pages) {
  for (int32_t i = 0; i < pages.Count(); ++i) FormatPage(*pages.GetItem(i));
}

void ParagraphFinalFormatter::FormatPage(Page& page) {
  PieceTable& saved = *piece_table_;
  // Headers and footers show their own stories; the calculators switch with them and back, on
  // every path.
  struct Restore {
    ParagraphFinalFormatter& formatter;
    PieceTable& piece_table;
    ~Restore() { formatter.SetPieceTable(piece_table); }
  } restore{*this, saved};
  // A page may lack a header or a footer, and an area may have no story; both are passed over.
  for (PageArea* area :
       {static_cast<PageArea*>(page.Header()), static_cast<PageArea*>(page.Footer())}) {
    if (!area || !area->PieceTable()) continue;
    SetPieceTable(*static_cast<PieceTable*>(area->PieceTable()));
    FormatPageArea(*area);
  }
  // The body areas belong to the story that was current on entry, so it has to be back before they
  // are formatted; the guard above acts only when the method is left.
  SetPieceTable(saved);
  for (int32_t i = 0; i < page.Areas().Count(); ++i) FormatPageArea(*page.Areas().GetItem(i));
}

void ParagraphFinalFormatter::FormatPageArea(PageArea& area) {
  for (int32_t i = 0; i < area.Columns().Count(); ++i) FormatColumn(*area.Columns().GetItem(i));
}

void ParagraphFinalFormatter::FormatColumn(Column& column) {
  // Forgetting the paragraph makes the column's first row fetch its calculators anew, even when
  // that row continues a paragraph from the column before.
  current_paragraph_ = nullptr;
  current_column_ = &column;
  Format(column.Rows());
  if (column.ShouldProcessTables()) ApplyTableCellsVerticalContentAlignment(Tables(column), column);
  if (column.ShouldProcessParagraphFrames()) FormatParagraphFrames(column);
  current_column_ = nullptr;
}

void ParagraphFinalFormatter::Format(RowCollection& rows) {
  for (int32_t i = 0; i < rows.Count(); ++i) Format(*rows.GetItem(i));
}

void ParagraphFinalFormatter::Format(Row& row) {
  auto* paragraph = static_cast<SimpleParagraph*>(row.Paragraph());
  // A row without a paragraph has no spacing or alignment to apply and is left untouched, with its
  // highlight and line lists as they were.
  if (!paragraph) return;
  if (paragraph != current_paragraph_) UpdateCurrentParagraph(*paragraph);
  FormatRowCore(row);
}

// Runs once per change of paragraph rather than per row. FormatRowCore uses both calculators
// unchecked, so this has to run before the first row is formatted.
void ParagraphFinalFormatter::UpdateCurrentParagraph(SimpleParagraph& paragraph) {
  current_paragraph_ = &paragraph;
  auto& full = static_cast<Paragraph&>(paragraph);
  line_spacing_calculator_ = LineSpacingCalculatorBase::GetLineSpacingCalculator(full);
  alignment_calculator_ =
      &ParagraphAlignmentCalculatorBase::GetAlignmentCalculator(full.Alignment());
}

void ParagraphFinalFormatter::FormatRowCore(Row& row) {
  // Placement goes first: the steps below read the row's base line and the left and right edges of
  // its boxes, and would describe stale positions otherwise. The formatter passes itself as the
  // source of box metrics, which answer for the current story.
  line_spacing_calculator_->FormatRow(*this, row);
  alignment_calculator_->AlignRow(row);
  if (row.ShouldProcessCharacterLines()) {
    underline_calculator_->Calculate(row);
    strikeout_calculator_->Calculate(row);
  }
  const Rect tight = CalculateTightRowBounds(row);
  if (row.ShouldProcessTextHighlight()) CalculateBackgroundHighlight(row, tight);
  CalculateFieldsHighlight(row, tight);
  if (row.ShouldProcessHiddenText()) CalculateHiddenTextBoxes(row);
  if (row.ShouldProcessSpecialTextBoxes()) CalculateSpecialTextBoxes(row);
}

Rect ParagraphFinalFormatter::CalculateTightRowBounds(Row& row) {
  // Ascent and descent are measured from the base line. With the row top at 100, a base line
  // offset of 20, and a box of ascent 15 and descent 5, the tight bounds run from 105 to 125,
  // however tall the row is.
  const int64_t base_line = int64_t{row.Bounds().top} + row.BaseLineOffset();
  // The reversed limits mean "nothing counted yet": top stays above bottom until the first box
  // that counts, which is what the test after the loop relies on.
  int64_t top = std::numeric_limits<int64_t>::max();
  int64_t bottom = std::numeric_limits<int64_t>::min();
  for (int32_t i = 0; i < row.Boxes().Count(); ++i) {
    Box& box = *row.Boxes().GetItem(i);
    if (!box.IsNotWhiteSpaceBox() || box.IsLineBreak()) continue;
    int32_t ascent = 0;
    int32_t descent = 0;
    if (box.UseAscentAndDescentFromFontInfo()) {
      const FontInfo& font = box.GetFontInfo(*piece_table_);
      ascent = font.AscentAndFree();
      descent = font.Descent();
    } else {
      ascent = box.CalcAscentAndFree(*piece_table_);
      descent = box.CalcDescent(*piece_table_);
    }
    top = std::min(top, base_line - ascent);
    bottom = std::max(bottom, base_line + descent);
  }
  // A row without a counted box (only spaces, or none at all) keeps its own bounds.
  if (top > bottom) return row.Bounds();
  auto clamp = [](int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  return {row.Bounds().left, clamp(top), row.Bounds().right, clamp(bottom)};
}

void ParagraphFinalFormatter::CalculateBackgroundHighlight(Row& row, const Rect& tight) {
  // Clearing comes before the early return, so formatting a row again neither doubles its areas
  // nor leaves old ones on a row that has become empty.
  row.ClearHighlightAreas();
  const BoxCollection& boxes = row.Boxes();
  if (boxes.IsEmpty()) return;
  auto color_of = [&](const Box& box) {
    const CharacterFormattingInfo* run = RunFormatting(*piece_table_, box);
    return run ? run->BackColor() : AlphaColor{0};
  };
  auto add = [&](int32_t first, int32_t last, AlphaColor color) {
    row.HighlightAreas().Add(
        HighlightArea(color, {boxes.GetItem(first)->Bounds().left, tight.top,
                              boxes.GetItem(last)->Bounds().right, tight.bottom}));
  };
  // Groups of boxes of one run; a page break box gets no highlight.
  int32_t group_start = 0;
  int32_t last_end = -1;
  // The loop goes one past the last box so that the final group is closed too. For boxes of runs
  // 4, 4, 5 the group 0..1 closes at i = 2 and the group 2..2 at i = 3.
  for (int32_t i = 1; i <= boxes.Count(); ++i) {
    const bool at_end = i == boxes.Count();
    if (!at_end &&
        boxes.GetItem(i)->StartPos().run_index == boxes.GetItem(group_start)->StartPos().run_index)
      continue;
    // Page break boxes are trimmed from the end of the group only. A group made of nothing else
    // ends up with end below group_start and adds no area.
    int32_t end = i - 1;
    while (end >= group_start && boxes.GetItem(end)->IsPageBreakBox()) --end;
    // All boxes of a group share one run, so the first one's colour holds for the whole group.
    const AlphaColor color = color_of(*boxes.GetItem(group_start));
    if (end >= group_start && IsHighlightColor(color)) {
      add(group_start, end, color);
      last_end = end;
    }
    group_start = i;
  }
  (void)last_end;
}

void ParagraphFinalFormatter::CalculateFieldsHighlight(Row& row, const Rect& /*tight*/) {
  row.ClearFieldHighlightAreas();
  if (GetDocumentModel().FieldOptions().HighlightMode() != FieldsHighlightMode::Always) return;
  // The story's fields are not read into the layout yet: nothing to highlight.
}

void ParagraphFinalFormatter::CalculateHiddenTextBoxes(Row& row) {
  row.ClearHiddenTextBoxes();
  const BoxCollection& boxes = row.Boxes();
  int32_t first_hidden = -1;
  for (int32_t i = 0; i < boxes.Count(); ++i) {
    const CharacterFormattingInfo* run = RunFormatting(*piece_table_, *boxes.GetItem(i));
    // The last box is never treated as hidden, so it closes any group still open and no extra step
    // is needed after the loop. If boxes 1 and 2 of five are hidden, the line runs from the left
    // of box 1 to the left of box 3. A row with a single box gets none.
    const bool hidden = i < boxes.Count() - 1 && run && run->Hidden();
    if (hidden) {
      if (first_hidden < 0) first_hidden = i;
      continue;
    }
    if (first_hidden >= 0) {
      const Box& first = *boxes.GetItem(first_hidden);
      // The underline position comes from the font of the group's first box, even when later
      // hidden boxes use other fonts.
      row.HiddenTextBoxes().emplace_back(first.Bounds().left, boxes.GetItem(i)->Bounds().left,
                                         first.GetFontInfo(*piece_table_).UnderlinePosition());
      first_hidden = -1;
    }
  }
}

void ParagraphFinalFormatter::CalculateSpecialTextBoxes(Row& row) {
  row.ClearSpecialTextBoxes();
  // The list only points at boxes that remain among the row's own boxes, so it has to be rebuilt
  // whenever those change.
  for (int32_t i = 0; i < row.Boxes().Count(); ++i)
    if (auto* special = dynamic_cast<SpecialTextBox*>(row.Boxes().GetItem(i)))
      row.SpecialTextBoxes().Add(special);
}

int32_t ParagraphFinalFormatter::FindRowByParagraphIndex(const RowCollection& rows,
                                                         int32_t paragraph_index) {
  const RowParagraphComparer key{paragraph_index};
  // The comparer orders a row against the key, while the search is given the key against the row,
  // hence the minus sign. The rows must be in ascending paragraph order.
  const SearchResult found =
      BinarySearchIndex(rows.Count(), [&](int32_t i) { return -key.CompareTo(*rows.GetItem(i)); });
  if (!found.found) return -1;
  // A paragraph usually has several rows and the search may hit any of them, so the index is
  // walked back to the first.
  int32_t index = found.index;
  while (index > 0 && key.CompareTo(*rows.GetItem(index - 1)) == 0) --index;
  return index;
}

int32_t ParagraphFinalFormatter::CalculateRowBoxesTop(const Row& row) {
  if (row.Boxes().IsEmpty()) return row.Bounds().top;
  // Starting from the row's bottom lets any box above it lower the value; an empty row has
  // returned its own top already.
  int32_t top = row.Bounds().bottom;
  for (int32_t i = 0; i < row.Boxes().Count(); ++i)
    top = std::min(top, row.Boxes().GetItem(i)->Bounds().top);
  return top;
}

int32_t ParagraphFinalFormatter::CalculateRowBoxesBottom(const Row& row) {
  // With no boxes the result is the row's top, so an empty row adds no height below itself.
  int32_t bottom = row.Bounds().top;
  for (int32_t i = 0; i < row.Boxes().Count(); ++i)
    bottom = std::max(bottom, row.Boxes().GetItem(i)->Bounds().bottom);
  return bottom;
}

void ParagraphFinalFormatter::FormatParagraphFrames(Column& column) {
  ParagraphFrameBoxCollection* frames = column.InnerParagraphFrames();
  if (!frames) return;
  const RowCollection& rows = column.Rows();
  // Backwards, because a merged frame ends at the top of the next frame, whose bounds must have
  // been set by then.
  for (int32_t f = frames->Count() - 1; f >= 0; --f) {
    ParagraphFrameBox& frame = *frames->GetItem(f);
    ParagraphFrameBox* next = f + 1 < frames->Count() ? frames->GetItem(f + 1) : nullptr;
    const int32_t first = FindRowByParagraphIndex(rows, frame.ParagraphIndex());
    // A paragraph with no row in this column leaves its frame's bounds as they are.
    if (first < 0) continue;
    const int32_t top = CalculateRowBoxesTop(*rows.GetItem(first));
    const int32_t next_first = FindRowByParagraphIndex(rows, frame.ParagraphIndex() + 1);
    // The row before the next paragraph's first one is the last of this paragraph. When the next
    // paragraph has no row here, the column's last row is taken.
    const Row& bottom_row = *rows.GetItem(next_first > 0 ? next_first - 1 : rows.Count() - 1);
    auto& paragraph = *static_cast<Paragraph*>(frame.GetParagraph());
    bool merge = false;
    if (next && next->ParagraphIndex() == frame.ParagraphIndex() + 1 && next->GetParagraph()) {
      auto& following = *static_cast<Paragraph*>(next->GetParagraph());
      merge = paragraph.LeftIndent() == following.LeftIndent() &&
              paragraph.RightIndent() == following.RightIndent();
    }
    // Ending at the next frame's top rather than at the last box closes the space between the two
    // paragraphs.
    const int32_t bottom = merge ? next->Bounds().top : CalculateRowBoxesBottom(bottom_row);
    const DocumentModel& model = GetDocumentModel();
    // The frame has to enclose a hanging first line. In layout units, with column edges 100 and
    // 500, left indent 50, hanging 20 and right indent 30, left is 130, width 340 and the right
    // edge 470.
    int64_t left = int64_t{column.Bounds().left} + ToLayoutUnits(model, paragraph.LeftIndent());
    if (paragraph.FirstLineIndentType() == ParagraphFirstLineIndent::Hanging &&
        paragraph.FirstLineIndent() > 0)
      left -= ToLayoutUnits(model, paragraph.FirstLineIndent());
    // Indents wider than the column give a frame of width 0 rather than one with its edges
    // swapped.
    const int64_t width = std::max<int64_t>(
        0, int64_t{column.Bounds().right} - left - ToLayoutUnits(model, paragraph.RightIndent()));
    const auto l = static_cast<int32_t>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
    const Rect bounds{
        l, top, static_cast<int32_t>(std::clamp<int64_t>(l + width, INT32_MIN, INT32_MAX)), bottom};
    frame.SetBounds(bounds);
    // Content bounds that already have a width or a height are kept; only unset ones take the
    // frame's bounds.
    if (frame.ContentBounds().Width() == 0 && frame.ContentBounds().Height() == 0)
      frame.SetContentBounds(bounds);
  }
}

int32_t ParagraphFinalFormatter::CalcBaseBoxAscentAndFree(Box& box) {
  return box.CalcBaseAscentAndFree(*piece_table_);
}

int32_t ParagraphFinalFormatter::CalcBaseBoxDescent(Box& box) {
  return box.CalcBaseDescent(*piece_table_);
}

int32_t ParagraphFinalFormatter::CalcBoxDescent(Box& box) { return box.CalcDescent(*piece_table_); }

int32_t ParagraphFinalFormatter::CalcBoxAscentAndFree(Box& box) {
  return box.CalcAscentAndFree(*piece_table_);
}

int32_t ParagraphFinalFormatter::GetScriptOffset(Box& box) {
  const CharacterFormattingInfo* run = RunFormatting(*piece_table_, box);
  // A box whose run is not a text run has no script setting and stays on the base line.
  if (!run) return 0;
  return GetFontScriptOffset(box.GetFontInfo(*piece_table_), run->Script());
}

}  // namespace qw
