/*
 * Gives finished rows their final look: base line, horizontal alignment, visual order of
 * right-to-left text, character lines, highlights, bookmark boxes and paragraph frames. FormatPage
 * visits headers, footers, notes, the body and floating objects, and each row ends in
 * FormatRowCore. The current story, page and paragraph are shared state: the story must be
 * switched before its rows are formatted, and the paragraph decides which spacing and alignment
 * calculators are in use. Steps that read box positions run after those that set them.
 */
#include "layout/final_pass/paragraph_final_formatter.h"

#include <algorithm>
#include <limits>

#include "base/exception.h"

#include "layout/boxes/box_measurer.h"
#include "layout/boxes/column_tables.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/boxes/layout_coordinates.h"
#include "layout/boxes/paragraph_alignment.h"
#include "layout/boxes/row.h"
#include "layout/boxes/row_bidi.h"
#include "layout/fonts/font_info.h"
#include "layout/tables/table_cell_vertical_alignment.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/display_options.h"
#include "model/core/font_cache_interface.h"
#include "model/core/rich_edit_options.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/document/layout_dependent_runs.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/document_protection_properties.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/field.h"
#include "model/story/text_runs.h"
#include "platform/fonts/bidi_levels.h"

namespace qw {

namespace {

// Gives null for a box whose run is not a text run; the callers take that as no colour, not hidden
// and no script offset.
const CharacterFormattingInfo* RunFormatting(PieceTable& piece_table, const Box& box) {
  const auto* run = RunAs<TextRunBase>(box.GetRun(piece_table));
  return run ? &run->MergedCharacterFormatting() : nullptr;
}

// No highlight for an empty or a white background.
bool IsHighlightColor(AlphaColor color) { return color != 0 && color != 0x00FFFFFF; }

int32_t ToLayoutUnits(const DocumentModel& model, int32_t twips) {
  return model.ToDocumentLayoutUnitConverter().ToLayoutUnits(twips);
}

// What the final pass tells a layout-dependent text: the counts of the page it writes, once the
// layout knows them all. It numbers nothing: note numbers are the first pass's.
class FinalPassTextFormatter final : public ILayoutDependentTextFormatter {
 public:
  FinalPassTextFormatter(qw::PieceTable& piece_table, int32_t log_position, const Page& page)
      : piece_table_(piece_table), log_position_(log_position), page_(page) {}
  qw::PieceTable& PieceTable() const override { return piece_table_; }
  int32_t CurrentLogPosition() const override { return log_position_; }
  // A number asked for here would be counted a second time, so the call raises an error instead of
  // returning a value.
  int32_t IncrementCounter(std::u16string_view, int32_t) override { ThrowInternalException(); }
  const Section* CurrentSection() const override { return nullptr; }
  int32_t PageCount() const override { return page_.NumPages(); }
  int32_t SectionPageCount() const override { return page_.NumSectionPages(); }

 private:
  qw::PieceTable& piece_table_;
  int32_t log_position_;
  // Only a reference is kept, which is enough because the object lives for a single GetValue call
  // in UpdateLayoutDependentBox.
  const Page& page_;
};

}  // namespace

// Gives the sign of the row's paragraph index minus the wanted one, as the binary search in
// FindRowByParagraphIndex needs. A row without a paragraph counts as -1 and so sorts before all
// real paragraphs. The difference is taken in 64 bits so it cannot wrap.
int32_t RowParagraphComparer::CompareTo(const Row& row) const {
  const CustomParagraph* paragraph = row.Paragraph();
  const int64_t difference = int64_t{paragraph ? paragraph->Index() : -1} - index;
  return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

// The formatter and its story-bound calculators start on the main story; SetPieceTable moves them
// together from then on.
ParagraphFinalFormatter::ParagraphFinalFormatter(DocumentLayout& document_layout)
    : piece_table_(AsDocumentModel(document_layout.DocumentModel())->MainPieceTable()),
      underline_calculator_(std::make_unique<UnderlineCalculator>(*piece_table_)),
      strikeout_calculator_(std::make_unique<StrikeoutCalculator>(*piece_table_)),
      bookmark_measurer_(document_layout),
      bookmark_calculator_(
          std::make_unique<qw::BookmarkBoxCalculator>(*piece_table_, bookmark_measurer_)),
      range_permission_calculator_(
          std::make_unique<qw::RangePermissionBoxCalculator>(*piece_table_, bookmark_measurer_)),
      custom_mark_calculator_(std::make_unique<qw::CustomMarkBoxCalculator>(document_layout)),
      range_permission_colorer_(std::make_unique<qw::RangePermissionColorer>()),
      document_layout_(document_layout) {}

ParagraphFinalFormatter::~ParagraphFinalFormatter() = default;

DocumentModel& ParagraphFinalFormatter::GetDocumentModel() const {
  return *piece_table_->DocumentModel();
}

// The calculators listed here must follow the formatter's story, or they would look up a box's
// runs in the wrong one. Asking for the current story does nothing. Calculator progress is not
// reset here; CalculateBookmarkBoxes decides that by position.
void ParagraphFinalFormatter::SetPieceTable(PieceTable& piece_table) {
  if (piece_table_ == &piece_table) return;
  piece_table_ = &piece_table;
  underline_calculator_->SetPieceTable(piece_table);
  strikeout_calculator_->SetPieceTable(piece_table);
  bookmark_calculator_->SetPieceTable(piece_table);
  range_permission_calculator_->SetPieceTable(piece_table);
}

// The remembered positions are dropped for all stories together with the calculators' progress,
// since neither means anything without the other.
void ParagraphFinalFormatter::ResetCalculators() {
  bookmark_calculator_->Reset();
  range_permission_calculator_->Reset();
  bookmark_positions_.clear();
}

void ParagraphFinalFormatter::FormatPages(PageCollection& pages) {
  for (int32_t i = 0; i < pages.Count(); ++i) FormatPage(*pages.GetItem(i));
}

// Headers, footers and notes come first, each under its own story; then the body and the floating
// objects are done under the story the formatter had on entry.
void ParagraphFinalFormatter::FormatPage(Page& page) {
  // A reference to the story itself, not to the member pointer, so it still names the entry story
  // after SetPieceTable has changed the pointer.
  PieceTable& saved = *piece_table_;
  // Headers and footers show their own stories; the calculators switch with them and back, on
  // every path.
  struct Restore {
    ParagraphFinalFormatter& formatter;
    PieceTable& piece_table;
    ~Restore() {
      formatter.SetPieceTable(piece_table);
      formatter.current_page_ = nullptr;
    }
  } restore{*this, saved};
  // Set before any row is formatted, because page count texts in headers and footers read it.
  current_page_ = &page;
  for (PageArea* area :
       {static_cast<PageArea*>(page.Header()), static_cast<PageArea*>(page.Footer())}) {
    if (!area || !area->PieceTable()) continue;
    SetPieceTable(*AsPieceTable(area->PieceTable()));
    FormatPageArea(*area);
  }
  if (FootNotePageAreaList* notes = page.InnerFootNotes()) {
    for (int32_t i = 0; i < notes->Count(); ++i) {
      FootNotePageArea& area = *notes->GetItem(i);
      if (!area.PieceTable()) continue;
      SetPieceTable(*AsPieceTable(area.PieceTable()));
      FormatPageArea(area);
    }
  }
  // The loops above may have left a header's or a note's story in place, and the body's boxes must
  // be resolved against the saved one.
  SetPieceTable(saved);
  for (int32_t i = 0; i < page.Areas().Count(); ++i) FormatPageArea(*page.Areas().GetItem(i));
  FormatFloatingObjects(page.InnerBackgroundFloatingObjects());
  FormatFloatingObjects(page.InnerFloatingObjects());
  FormatFloatingObjects(page.InnerForegroundFloatingObjects());
}

// Skips objects without a laid-out page, area and column. FormatFloatingObjectTextBox follows that
// chain unchecked, so these tests are its precondition.
void ParagraphFinalFormatter::FormatFloatingObjects(FloatingObjectBoxList* floating_objects) {
  if (!floating_objects) return;
  for (int32_t i = 0; i < floating_objects->Count(); ++i) {
    FloatingObjectBox& box = *floating_objects->GetItem(i);
    const DocumentLayout* layout = box.GetDocumentLayout();
    if (!layout || layout->Pages().IsEmpty()) continue;
    const Page& page = *layout->Pages().GetItem(0);
    if (page.Areas().IsEmpty() || page.Areas().GetItem(0)->Columns().IsEmpty()) continue;
    FormatFloatingObjectTextBox(box);
  }
}

// Revisits the rows of a text box that hold layout-dependent text; its other rows are left as they
// are.
void ParagraphFinalFormatter::FormatFloatingObjectTextBox(FloatingObjectBox& floating_object) {
  Column& column = *floating_object.GetDocumentLayout()
                        ->Pages()
                        .GetItem(0)
                        ->Areas()
                        .GetItem(0)
                        ->Columns()
                        .GetItem(0);
  // The object's run belongs to the story it is anchored in, which need not be the one the
  // formatter is on, so the anchor is looked up there.
  CustomPieceTable* anchor_story = floating_object.PieceTable();
  if (!anchor_story) return;
  const auto* anchor = RunAs<FloatingObjectAnchorRun>(floating_object.GetRun(*anchor_story));
  TextBoxContentType* text_box = anchor ? anchor->Content().TextBox() : nullptr;
  // The text box's rows show its own story: every calculator switches to it and back, on every
  // path, as for headers and footers.
  struct Restore {
    ParagraphFinalFormatter& formatter;
    PieceTable& piece_table;
    ~Restore() {
      formatter.SetPieceTable(piece_table);
      formatter.current_paragraph_ = nullptr;
    }
  } restore{*this, *piece_table_};
  if (text_box) SetPieceTable(text_box->PieceTable());
  // Forces the first processed row to load its paragraph's calculators, which may still belong to
  // a paragraph outside the text box.
  current_paragraph_ = nullptr;
  RowCollection& rows = column.Rows();
  for (int32_t i = 0; i < rows.Count(); ++i) {
    Row& row = *rows.GetItem(i);
    if (!row.ShouldProcessLayoutDependentText()) continue;
    auto* paragraph = AsSimpleParagraph(row.Paragraph());
    if (!paragraph) continue;
    if (paragraph != current_paragraph_) UpdateCurrentParagraph(*paragraph);
    // The text is replaced and measured first, so that the row is then aligned with the new width
    // of the box.
    UpdateLayoutDependentBox(row);
    FormatRowCore(row);
  }
}

// Recomputes the texts that depend on the finished layout and resizes their boxes. Without a
// measurer the boxes keep their earlier text and size. The measurer is shared with the document
// layout, so its story is put back when the method leaves, also after an exception.
void ParagraphFinalFormatter::UpdateLayoutDependentBox(Row& row) {
  BoxMeasurer* measurer = document_layout_.Measurer();
  if (!measurer) return;
  DocumentModel& model = GetDocumentModel();
  struct Restore {
    BoxMeasurer& measurer;
    CustomPieceTable* piece_table;
    ~Restore() { measurer.SetPieceTable(piece_table); }
  } restore{*measurer, measurer->PieceTable()};
  measurer->SetPieceTable(piece_table_);
  for (int32_t i = 0; i < row.Boxes().Count(); ++i) {
    Box& box = *row.Boxes().GetItem(i);
    if (!box.IsLayoutDependentTextBox()) continue;
    auto* run = RunAs<LayoutDependentTextRun>(box.GetRun(*piece_table_));
    // Only results that ask for a second calculation are touched; the others keep the text they
    // got earlier.
    if (!run || !run->FieldResultFormatting() ||
        !run->FieldResultFormatting()->RecalculateOnSecondaryFormatting())
      continue;
    auto& dependent = static_cast<LayoutDependentTextBox&>(box);
    // With a current page the result can ask for page counts. Outside FormatPage there is none,
    // and a null formatter is passed instead.
    if (current_page_) {
      FinalPassTextFormatter page_counts(
          *piece_table_, box.GetFirstPosition(*piece_table_).LogPosition(), *current_page_);
      dependent.SetCalculatedText(run->FieldResultFormatting()->GetValue(page_counts, model));
    } else {
      dependent.SetCalculatedText(run->FieldResultFormatting()->GetValue(nullptr, model));
    }
    // Must follow the new text, whose first character decides the font, and precede Measure, which
    // is given the box's font info.
    SubstituteLayoutDependentTextFont(dependent);
    BoxInfo info;
    info.start_pos = box.StartPos();
    info.end_pos = box.EndPos();
    run->Measure(*measurer, info, dependent.CalculatedText(), dependent.GetFontInfo(*piece_table_));
    const Rect& bounds = box.Bounds();
    // The left and top edges stay and the others follow from the measured size: a box at left 100
    // with a new width of 30 ends at 130. Its neighbours are not moved here.
    box.SetBounds({bounds.left, bounds.top,
                   ClampLayoutCoordinate(int64_t{bounds.left} + info.size.cx),
                   ClampLayoutCoordinate(int64_t{bounds.top} + info.size.cy)});
  }
}

void ParagraphFinalFormatter::SubstituteLayoutDependentTextFont(LayoutDependentTextBox& box) {
  // Clears an earlier choice first, because the text may have changed since; the early returns
  // below then leave the run's own font in force.
  box.SetSubstituteFontIndex(-1);
  const std::u16string& text = box.CalculatedText();
  auto* run = RunAs<TextRunBase>(box.GetRun(*piece_table_));
  IFontCache* cache = GetDocumentModel().FontCache();
  if (text.empty() || !run || !cache) return;
  const std::u16string font_name = run->MergedCharacterFormatting().font_name;
  const IFontCharacterSet* characters = &cache->GetFontCharacterSet(font_name);
  // The first character decides for the whole text.
  if (characters->ContainsChar(text[0])) return;
  const std::u16string substitute = cache->FindSubstituteFont(font_name, text[0], characters);
  if (substitute.empty() || substitute == font_name) return;
  // The rest of the run's formatting is passed along, so that only the font name differs from the
  // run's own font.
  box.SetSubstituteFontIndex(
      CalculateFontIndex(GetDocumentModel(), substitute, run->MergedCharacterFormatting()));
}

// Line numbers wait until the columns are done, since they are aligned to base line offsets that
// FormatRow sets.
void ParagraphFinalFormatter::FormatPageArea(PageArea& area) {
  for (int32_t i = 0; i < area.Columns().Count(); ++i) FormatColumn(*area.Columns().GetItem(i));
  LineNumberBoxCollection& numbers = area.LineNumbers();
  for (int32_t i = 0; i < numbers.Count(); ++i) AlignLineNumberToBaseLine(*numbers.GetItem(i));
}

// Puts the number on its row's base line. With the row at 200, a base line offset of 15 and an
// ascent of 11, the top should be 204, so a box now at 198 moves down by 6. A number without a row
// or a run in the current story stays put.
void ParagraphFinalFormatter::AlignLineNumberToBaseLine(LineNumberBox& box) {
  const Row* row = box.GetRow();
  if (!row || !box.GetRun(*piece_table_)) return;
  const int32_t top = ClampLayoutCoordinate(int64_t{row->Bounds().top} + row->BaseLineOffset() -
                                            box.CalcAscentAndFree(*piece_table_));
  box.MoveVertically(top - box.Bounds().top);
}

// Rows come first, then the vertical alignment of table cells, then the paragraph frames. Frames
// are measured from the positions of boxes, so doing them before the cells are aligned would
// outline the old places.
void ParagraphFinalFormatter::FormatColumn(Column& column) {
  // Paragraph state is not carried from one column to the next, so the first row loads it afresh.
  current_paragraph_ = nullptr;
  current_column_ = &column;
  Format(column.Rows());
  if (column.ShouldProcessTables()) ApplyTableCellsVerticalContentAlignment(column);
  if (column.ShouldProcessParagraphFrames()) FormatParagraphFrames(column);
  current_column_ = nullptr;
}

void ParagraphFinalFormatter::ApplyTableCellsVerticalContentAlignment(Column& column) {
  // The qualified name is needed: without it the call would find this member function, which hides
  // the free one.
  qw::ApplyTableCellsVerticalContentAlignment(Tables(column), column);
}

void ParagraphFinalFormatter::Format(RowCollection& rows) {
  for (int32_t i = 0; i < rows.Count(); ++i) Format(*rows.GetItem(i));
}

// A row whose paragraph is not a SimpleParagraph is left entirely as it is. Otherwise the
// paragraph state is refreshed first, because FormatRowCore uses it without checking.
void ParagraphFinalFormatter::Format(Row& row) {
  auto* paragraph = AsSimpleParagraph(row.Paragraph());
  if (!paragraph) return;
  if (paragraph != current_paragraph_) UpdateCurrentParagraph(*paragraph);
  if (row.ShouldProcessLayoutDependentText()) UpdateLayoutDependentBox(row);
  FormatRowCore(row);
}

// Caches what the rows of one paragraph share, so it runs when the paragraph changes and not for
// every row. The spacing calculator is newly made and owned here; the alignment calculator is only
// pointed to.
void ParagraphFinalFormatter::UpdateCurrentParagraph(SimpleParagraph& paragraph) {
  current_paragraph_ = &paragraph;
  auto& full = AsParagraph(paragraph);
  line_spacing_calculator_ = LineSpacingCalculatorBase::GetLineSpacingCalculator(full);
  const bool right_to_left = full.RightToLeft();
  current_paragraph_right_to_left_ = right_to_left;
  alignment_calculator_ =
      &ParagraphAlignmentCalculatorBase::GetAlignmentCalculator(full.Alignment(), right_to_left);
  // A right-to-left paragraph orders its rows from the right whatever its text.
  current_paragraph_right_to_left_text_ = right_to_left || ParagraphHasRightToLeftText(paragraph);
  // The level of a left-to-right paragraph with right-to-left text stays unset until a row asks
  // for it. The reset keeps the previous paragraph's level from being used.
  current_paragraph_bidi_level_.reset();
  if (right_to_left) current_paragraph_bidi_level_ = kRightToLeftLevel;
}

// The order is fixed by what each step reads. FormatRow sets the base line and the vertical
// positions, alignment sets the horizontal ones, and reordering then changes which box stands
// where. Character lines, highlights and brackets are taken from the resulting positions and would
// be misplaced if done earlier. UpdateCurrentParagraph must have run for the row's paragraph.
void ParagraphFinalFormatter::FormatRowCore(Row& row) {
  line_spacing_calculator_->FormatRow(*this, row);
  if (current_paragraph_right_to_left_) {
    alignment_calculator_->AlignRightToLeftRow(row);
  } else {
    alignment_calculator_->AlignRow(row);
  }
  if (current_paragraph_right_to_left_text_) {
    SimpleParagraph& paragraph = *current_paragraph_;
    ReorderRowBoxesVisually(
        row, *paragraph.PieceTable(),
        [this, &paragraph] {
          // Computed at most once per paragraph, by the first row that needs it, and kept for the
          // rows that follow.
          if (!current_paragraph_bidi_level_)
            current_paragraph_bidi_level_ = GetParagraphBidiLevel(paragraph);
          return *current_paragraph_bidi_level_;
        },
        current_paragraph_right_to_left_);
  }
  if (row.ShouldProcessCharacterLines()) {
    underline_calculator_->Calculate(row);
    strikeout_calculator_->Calculate(row);
  }
  // Computed once and shared, so that the background, field and range highlights of a row have the
  // same top and bottom.
  const Rect tight = CalculateTightRowBounds(row);
  if (row.ShouldProcessTextHighlight()) CalculateBackgroundHighlight(row, tight);
  CalculateFieldsHighlight(row, tight);
  if (row.ShouldProcessHiddenText()) CalculateHiddenTextBoxes(row);
  if (row.ShouldProcessSpecialTextBoxes()) CalculateSpecialTextBoxes(row);
  // Must come before the range highlight, which takes its exact ends from the range brackets on
  // the row.
  CalculateBookmarkBoxes(row);
  CalculateRangePermissionHighlight(row, tight);
}

// The calculators work forwards through a story, so the end of the last row is remembered per
// story to notice a step back. Keeping it by story lets headers and body alternate without looking
// like one. Both kinds of boxes are collected in marks and put on the row together by Apply.
void ParagraphFinalFormatter::CalculateBookmarkBoxes(Row& row) {
  // An empty row has no positions to compare, so old boxes are removed and the remembered position
  // is left alone.
  if (row.Boxes().IsEmpty()) {
    row.ClearBookmarkBoxes();
    row.ClearRangePermissionBoxes();
    return;
  }
  RowBookmarkBoxes marks(row);
  const FormatterPosition first = marks.FirstFormatterPosition();
  const FormatterPosition last = marks.LastFormatterPosition();
  if (auto passed = bookmark_positions_.find(piece_table_);
      passed != bookmark_positions_.end() && first <= passed->second)
    ResetCalculators();  // back to a row already passed
  // Has to come after the reset above, which empties the map and would lose this entry.
  bookmark_positions_[piece_table_] = last;
  bookmark_calculator_->Calculate(marks);
  range_permission_calculator_->Calculate(marks);
  marks.Apply();
}

// The old areas are cleared before any test, so that switching the shading off or hiding the
// ranges also removes what was there.
void ParagraphFinalFormatter::CalculateRangePermissionHighlight(Row& row, const Rect& tight) {
  row.ClearRangePermissionHighlightAreas();
  const DocumentModel& model = GetDocumentModel();
  if (!shade_editable_ranges_ ||
      model.RangePermissionOptions().Visibility() == RichEditRangePermissionVisibility::Hidden)
    return;
  const BoxCollection& boxes = row.Boxes();
  const RangePermissionCollection& permissions = piece_table_->Marks().RangePermissions();
  if (boxes.IsEmpty() || permissions.Count() == 0) return;
  const FormatterPosition row_start = boxes.GetItem(0)->StartPos();
  const FormatterPosition row_end = boxes.Last()->EndPos();
  const bool enforced = model.Protection().ProtectionProperties().EnforceProtection();
  for (int32_t i = 0; i < permissions.Count(); ++i) {
    const RangePermission& permission = *permissions.GetItem(i);
    // Under enforced protection only the ranges granted to the user are shaded; without it, all of
    // them are.
    if (enforced && !piece_table_->Marks().IsPermissionGranted(permission)) continue;
    const FormatterPosition start =
        FormatterPosition::FromModelPosition(permission.Interval().NormalizedStart());
    const FormatterPosition end =
        FormatterPosition::FromModelPosition(permission.Interval().NormalizedEnd());
    // The comparisons are strict, so a range that merely touches the row's start or end is still
    // passed on.
    if (end < row_start || row_end < start) continue;
    // The range is cut to the row by run index: a row over runs 5 to 9 and a range over runs 7 to
    // 12 give 7 to 9.
    const HighlightArea area = CreateRangePermissionHighlightAreaCore(
        row, permission, std::max(row_start.run_index, start.run_index),
        std::min(row_end.run_index, end.run_index), tight);
    if (!area.IsNull()) row.RangePermissionHighlightAreas().Add(area);
  }
}

// Takes the left edge of the first box and the right edge of the last box in the run range, then
// narrows them to the range's brackets where the row has them. Returns a null area when no box
// starts within the runs.
HighlightArea ParagraphFinalFormatter::CreateRangePermissionHighlightAreaCore(
    Row& row, const RangePermission& permission, int32_t start_run_index, int32_t end_run_index,
    const Rect& tight) {
  const BoxCollection& boxes = row.Boxes();
  const int32_t first = FindBoxIndex(boxes, 0, start_run_index);
  // The second test catches a range that falls between boxes: the first box found then already
  // starts past its end.
  if (first >= boxes.Count() || end_run_index < boxes.GetItem(first)->StartPos().run_index)
    return {};
  // The search begins after first, so after - 1 is never less than first. For boxes of runs 3, 3,
  // 4 and 6 and a range of 4 to 5, first is 2 and after is 3, which leaves just the box of run 4.
  const int32_t after = FindBoxIndex(boxes, first + 1, end_run_index + 1);
  int32_t left = boxes.GetItem(first)->Bounds().left;
  int32_t right = boxes.GetItem(after - 1)->Bounds().right;
  // The brackets mark the range's very ends within the row.
  if (const VisitableDocumentIntervalBoxCollection* brackets = row.InnerRangePermissionBoxes()) {
    // A row may hold brackets of several ranges, so the others are passed over. A start bracket
    // moves the left edge, any other kind the right one.
    for (const std::unique_ptr<VisitableDocumentIntervalBox>& bracket : *brackets) {
      if (bracket->Interval() != &permission) continue;
      if (dynamic_cast<const BookmarkStartBox*>(bracket.get()))
        left = bracket->HorizontalPosition();
      else
        right = bracket->HorizontalPosition();
    }
  }
  const DocumentModel& model = GetDocumentModel();
  const AlphaColor color = model.Protection().ProtectionProperties().EnforceProtection()
                               ? model.RangePermissionOptions().HighlightColor()
                               : range_permission_colorer_->GetColor(permission);
  // If the right edge lies before the left one, the area gets zero width instead of a negative
  // one.
  return HighlightArea(color, {left, tight.top, std::max(left, right), tight.bottom});
}

void ParagraphFinalFormatter::CalculateCustomMarkBounds() { ThrowNotImplementedException(); }

// Finds the height that the visible boxes really take around the base line, which can be less than
// the row's when there is extra spacing. With the base line at 120, ascents 12 and 9 and descents
// 3 and 5, the result runs from 108 to 125. Left and right stay those of the row.
Rect ParagraphFinalFormatter::CalculateTightRowBounds(Row& row) {
  const int64_t base_line = int64_t{row.Bounds().top} + row.BaseLineOffset();
  // The limits start crossed over, so the first counted box replaces both, and a top still greater
  // than the bottom means that none was counted.
  int64_t top = std::numeric_limits<int64_t>::max();
  int64_t bottom = std::numeric_limits<int64_t>::min();
  for (int32_t i = 0; i < row.Boxes().Count(); ++i) {
    Box& box = *row.Boxes().GetItem(i);
    // Spaces and line breaks are left out, so a large paragraph mark does not make the highlight
    // taller.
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
  // The sums are kept in 64 bits and only narrowed here, to the full range of a coordinate.
  auto clamp = [](int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  return {row.Bounds().left, clamp(top), row.Bounds().right, clamp(bottom)};
}

// Adds one area per run that has a background colour. Neighbouring runs of the same colour give
// separate areas.
void ParagraphFinalFormatter::CalculateBackgroundHighlight(Row& row, const Rect& tight) {
  row.ClearHighlightAreas();
  const BoxCollection& boxes = row.Boxes();
  if (boxes.IsEmpty()) return;
  auto color_of = [&](const Box& box) {
    const CharacterFormattingInfo* run = RunFormatting(*piece_table_, box);
    return run ? run->back_color : AlphaColor{0};
  };
  auto add = [&](int32_t first, int32_t last, AlphaColor color) {
    row.HighlightAreas().Add(
        HighlightArea(color, {boxes.GetItem(first)->Bounds().left, tight.top,
                              boxes.GetItem(last)->Bounds().right, tight.bottom}));
  };
  // Groups of boxes of one run; a page break box gets no highlight.
  int32_t group_start = 0;
  int32_t last_end = -1;
  // Runs one step past the last box so that the last group is closed as well. For runs 4, 4 and 5,
  // index 2 closes boxes 0 to 1 and index 3 closes box 2. The at_end test must come first, as
  // there is no box at that index.
  for (int32_t i = 1; i <= boxes.Count(); ++i) {
    const bool at_end = i == boxes.Count();
    if (!at_end &&
        boxes.GetItem(i)->StartPos().run_index == boxes.GetItem(group_start)->StartPos().run_index)
      continue;
    // Page breaks at the end of the group are dropped; a group of nothing else ends below
    // group_start and is skipped.
    int32_t end = i - 1;
    while (end >= group_start && boxes.GetItem(end)->IsPageBreakBox()) --end;
    const AlphaColor color = color_of(*boxes.GetItem(group_start));
    if (end >= group_start && IsHighlightColor(color)) {
      add(group_start, end, color);
      last_end = end;
    }
    group_start = i;
  }
  (void)last_end;
}

// Shades the parts of fields that lie in the row, and does so only in the Always mode. Clearing
// comes first, so another mode leaves no old areas behind.
void ParagraphFinalFormatter::CalculateFieldsHighlight(Row& row, const Rect& tight) {
  row.ClearFieldHighlightAreas();
  const qw::FieldOptions& options = GetDocumentModel().Options().FieldOptions();
  if (options.HighlightMode() != FieldsHighlightMode::Always) return;
  const BoxCollection& boxes = row.Boxes();
  if (boxes.IsEmpty()) return;
  const int32_t start = boxes.GetItem(0)->StartPos().run_index;
  const int32_t end = boxes.Last()->EndPos().run_index;
  const FieldCollection& fields = piece_table_->Fields();
  int32_t i = LookupFirstFieldIndexByRunIndex(start);
  if (i < 0) return;
  while (i < fields.Count()) {
    // The index is replaced by the one for the field's parent before anything is tested, and the
    // loop goes on from there, so a nested field is covered by the area of its parent.
    i = fields.LookupParentFieldIndex(i);
    const Field& field = *fields[i];
    // Ends the search at the first field that begins after the row.
    if (end < field.FirstRunIndex()) break;
    if (field.LastRunIndex() >= start) {
      // The field is cut to the row: with the row over runs 10 to 20 and a field over 8 to 14, the
      // area covers 10 to 14.
      const HighlightArea area = CreateFieldHighlightAreaCore(
          boxes, std::max(start, field.FirstRunIndex()), std::min(end, field.LastRunIndex()), tight,
          options.HighlightColor());
      if (!area.IsNull()) row.FieldHighlightAreas().Add(area);
    }
    ++i;
  }
}

// Binary search for the first field that ends at or after the run; it relies on the fields being
// ordered by last run index. With last runs 4, 9 and 15, run 10 gives index 2 and run 16 gives -1.
int32_t ParagraphFinalFormatter::LookupFirstFieldIndexByRunIndex(int32_t run_index) const {
  const FieldCollection& fields = piece_table_->Fields();
  int32_t low = 0;
  int32_t high = fields.Count();
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    if (fields[middle]->LastRunIndex() < run_index)
      low = middle + 1;
    else
      high = middle;
  }
  return low < fields.Count() ? low : -1;
}

// Returns the box count when no box qualifies, so callers can use the result as an end index but
// must test it before reading a box.
int32_t ParagraphFinalFormatter::FindBoxIndex(const BoxCollection& boxes, int32_t from,
                                              int32_t run_index) {
  for (int32_t i = std::max(0, from); i < boxes.Count(); ++i)
    if (boxes.GetItem(i)->StartPos().run_index >= run_index) return i;
  return boxes.Count();
}

HighlightArea ParagraphFinalFormatter::CreateFieldHighlightAreaCore(const BoxCollection& boxes,
                                                                    int32_t start_run_index,
                                                                    int32_t end_run_index,
                                                                    const Rect& tight,
                                                                    AlphaColor color) {
  const int32_t first = FindBoxIndex(boxes, 0, start_run_index);
  if (first >= boxes.Count() || end_run_index < boxes.GetItem(first)->StartPos().run_index)
    return {};
  // One past the last box of the range; it is at least first + 1, so the box before it exists.
  const int32_t after = FindBoxIndex(boxes, first + 1, end_run_index + 1);
  return HighlightArea(color, {boxes.GetItem(first)->Bounds().left, tight.top,
                               boxes.GetItem(after - 1)->Bounds().right, tight.bottom});
}

// Joins neighbouring hidden boxes into one span, from the left of the first to the left of the box
// that follows. If boxes 1 and 2 of 0 to 4 are hidden, the span ends where box 3 begins. The
// line's position comes from the font of the first box only.
void ParagraphFinalFormatter::CalculateHiddenTextBoxes(Row& row) {
  row.ClearHiddenTextBoxes();
  const BoxCollection& boxes = row.Boxes();
  int32_t first_hidden = -1;
  for (int32_t i = 0; i < boxes.Count(); ++i) {
    const CharacterFormattingInfo* run = RunFormatting(*piece_table_, *boxes.GetItem(i));
    // The last box never counts as hidden, so an open span is closed at its left edge at the
    // latest and no span is left open after the loop.
    const bool hidden = i < boxes.Count() - 1 && run && run->hidden;
    if (hidden) {
      if (first_hidden < 0) first_hidden = i;
      continue;
    }
    if (first_hidden >= 0) {
      const Box& first = *boxes.GetItem(first_hidden);
      row.HiddenTextBoxes().emplace_back(first.Bounds().left, boxes.GetItem(i)->Bounds().left,
                                         first.GetFontInfo(*piece_table_).UnderlinePosition());
      first_hidden = -1;
    }
  }
}

void ParagraphFinalFormatter::CalculateSpecialTextBoxes(Row& row) {
  // The list points at boxes that are also in the row, so it is rebuilt from empty; a second pass
  // would otherwise add them twice.
  row.ClearSpecialTextBoxes();
  for (int32_t i = 0; i < row.Boxes().Count(); ++i)
    if (auto* special = dynamic_cast<SpecialTextBox*>(row.Boxes().GetItem(i)))
      row.SpecialTextBoxes().Add(special);
}

// The rows must be in order of paragraph index. Returns -1 when the paragraph has no row in the
// collection.
int32_t ParagraphFinalFormatter::FindRowByParagraphIndex(const RowCollection& rows,
                                                         int32_t paragraph_index) {
  const RowParagraphComparer key{paragraph_index};
  const BinarySearchResult found =
      BinarySearchIndex(rows.Count(), [&](int32_t i) { return key.CompareTo(*rows.GetItem(i)); });
  if (!found.found) return -1;
  // The search may land on any row of the paragraph, so it walks back to the first. For paragraphs
  // 3, 4, 4, 4 and 5, a hit at index 2 goes back to 1.
  int32_t index = found.index;
  while (index > 0 && key.CompareTo(*rows.GetItem(index - 1)) == 0) --index;
  return index;
}

// Starts from the row's bottom and takes the highest box, so spacing above the boxes is not
// included. A row without boxes gives its own top.
int32_t ParagraphFinalFormatter::CalculateRowBoxesTop(const Row& row) {
  if (row.Boxes().IsEmpty()) return row.Bounds().top;
  int32_t top = row.Bounds().bottom;
  for (int32_t i = 0; i < row.Boxes().Count(); ++i)
    top = std::min(top, row.Boxes().GetItem(i)->Bounds().top);
  return top;
}

// Starts from the row's top, which is also the answer for a row without boxes.
int32_t ParagraphFinalFormatter::CalculateRowBoxesBottom(const Row& row) {
  int32_t bottom = row.Bounds().top;
  for (int32_t i = 0; i < row.Boxes().Count(); ++i)
    bottom = std::max(bottom, row.Boxes().GetItem(i)->Bounds().bottom);
  return bottom;
}

// Goes from last to first because a frame merged with the next one ends at the top of that one's
// bounds, which must already be final.
void ParagraphFinalFormatter::FormatParagraphFrames(Column& column) {
  ParagraphFrameBoxCollection* frames = column.InnerParagraphFrames();
  if (!frames) return;
  for (int32_t f = frames->Count() - 1; f >= 0; --f)
    FormatParagraphFrame(column, *frames->GetItem(f),
                         f + 1 < frames->Count() ? frames->GetItem(f + 1) : nullptr);
}

// Two frames join only if their paragraphs follow each other directly and have the same left and
// right indents, so that their side lines meet. A missing next frame gives false, which lets
// CalculateBottomPosition use next without a test of its own.
bool ParagraphFinalFormatter::ShouldMergeParagraphFrameBoxes(const ParagraphFrameBox& frame,
                                                             const ParagraphFrameBox* next) {
  if (!next || next->ParagraphIndex() != frame.ParagraphIndex() + 1) return false;
  const auto* paragraph = AsParagraph(frame.GetParagraph());
  const auto* following = AsParagraph(next->GetParagraph());
  if (!paragraph || !following) return false;
  // The last paragraph of a cell closes its frame there.
  if (const CustomTableCell* cell = paragraph->GetCellCore();
      cell && paragraph->Index() == cell->GetEndParagraphIndexCore())
    return false;
  return paragraph->LeftIndent() == following->LeftIndent() &&
         paragraph->RightIndent() == following->RightIndent();
}

// The bottom row is the one just before the first row of the next paragraph. If that paragraph has
// no row here, the last row of the cell is used, or else the last row of the column. The column
// must have rows, which holds because FormatParagraphFrame has already found one.
const Row& ParagraphFinalFormatter::CalculateBottomRow(Column& column, int32_t next_paragraph_index,
                                                       const TableCellViewInfo* cell) {
  const RowCollection& rows = column.Rows();
  const int32_t next_first = FindRowByParagraphIndex(rows, next_paragraph_index);
  // Index 0 is excluded as well as -1, since there is no row before the first.
  if (next_first > 0) return *rows.GetItem(next_first - 1);
  if (cell) {
    if (const Row* last = cell->GetLastRow(column)) return *last;
  }
  return *rows.Last();
}

int32_t ParagraphFinalFormatter::CalculateBottomPosition(const ParagraphFrameBox& frame,
                                                         const ParagraphFrameBox* next,
                                                         const Row& bottom_row) {
  return ShouldMergeParagraphFrameBoxes(frame, next) ? next->Bounds().top
                                                     : CalculateRowBoxesBottom(bottom_row);
}

// Sets the frame's bounds from box positions and paragraph indents. A frame whose paragraph has no
// row in this column keeps its old bounds. The rows must already be formatted, and the next frame
// too if the two merge.
void ParagraphFinalFormatter::FormatParagraphFrame(Column& column, ParagraphFrameBox& frame,
                                                   const ParagraphFrameBox* next) {
  const RowCollection& rows = column.Rows();
  const int32_t first = FindRowByParagraphIndex(rows, frame.ParagraphIndex());
  if (first < 0) return;
  Row& first_row = *rows.GetItem(first);
  frame.SetFirstRow(&first_row);
  const int32_t top = CalculateRowBoxesTop(first_row);
  // A paragraph in a table cell is framed within its cell.
  const TableCellViewInfo* cell =
      first_row.IsTableCellRow() ? first_row.GetCellViewInfo() : nullptr;
  const int32_t bottom = CalculateBottomPosition(
      frame, next, CalculateBottomRow(column, frame.ParagraphIndex() + 1, cell));
  auto& paragraph = *AsParagraph(frame.GetParagraph());
  const DocumentModel& model = GetDocumentModel();
  const Rect extent = cell ? cell->GetBounds() : column.Bounds();
  // A hanging first line starts left of the indent, so the frame is widened to take it in. In
  // layout units, an extent of 100 to 500 with a left indent of 50, a hanging indent of 20 and a
  // right indent of 30 gives a left edge of 130, a width of 340 and a right edge of 470.
  int64_t left = int64_t{extent.left} + ToLayoutUnits(model, paragraph.LeftIndent());
  if (paragraph.FirstLineIndentType() == ParagraphFirstLineIndent::Hanging &&
      paragraph.FirstLineIndent() > 0)
    left -= ToLayoutUnits(model, paragraph.FirstLineIndent());
  // Indents wider than the extent give a width of 0, not a negative one.
  const int64_t width = std::max<int64_t>(
      0, int64_t{extent.right} - left - ToLayoutUnits(model, paragraph.RightIndent()));
  const auto l = static_cast<int32_t>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
  const Rect bounds{
      l, top, static_cast<int32_t>(std::clamp<int64_t>(l + width, INT32_MIN, INT32_MAX)), bottom};
  frame.SetBounds(bounds);
  // Content bounds that already have a size are kept; only empty ones take the frame's bounds.
  if (frame.ContentBounds().Width() == 0 && frame.ContentBounds().Height() == 0)
    frame.SetContentBounds(bounds);
}

// This and the metrics below are called back by the line spacing calculators during FormatRow.
// They measure against the current story, so it must be the one that the row's boxes belong to.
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

// The offset is added to the box's top, so a positive value lowers the box and a negative one
// raises it. Boxes without text formatting stay on the base line.
int32_t ParagraphFinalFormatter::GetScriptOffset(Box& box) {
  const CharacterFormattingInfo* run = RunFormatting(*piece_table_, box);
  if (!run) return 0;
  return GetFontScriptOffset(box.GetFontInfo(*piece_table_), run->script);
}

}  // namespace qw
