/*
 * Draws visible marks for spaces, tabs, paragraph ends and breaks through the exporter's painter.
 * A strategy call starts the work: the showing strategy forwards the box to a drawing method of
 * the exporter, and the hiding strategy asks the model's options first and then runs the showing
 * version. Breaks make a round trip, in which the strategy builds a short-lived mark object, the
 * exporter stretches the box to the height of its row, and the mark then draws caption and lines
 * back through the exporter. The drawing relies on the exporter's current story and, for paragraph
 * marks and breaks, its current row.
 */
#include "view/painting/formatting_marks.h"

#include <cmath>

#include "layout/boxes/box.h"
#include "layout/fonts/font_cache.h"
#include "layout/fonts/font_info.h"
#include "model/core/formatting_mark_visibility_options.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "view/painting/graphics_exporter.h"

namespace qw {

namespace {

// The document's mark options; a model without them shows no mark while marks are hidden.
const SimpleFormattingMarkVisibilityOptions* MarkOptions(GraphicsDocumentLayoutExporter& exporter) {
  // The options are handed out by the model by reference, so the pointer is borrowed and depends
  // on the model staying alive.
  auto* model = dynamic_cast<SimpleDocumentModel*>(&exporter.DocumentModel());
  return model ? &model->FormattingMarkVisibilityOptions() : nullptr;
}

bool Visible(RichEditFormattingMarkVisibility visibility) {
  return visibility == RichEditFormattingMarkVisibility::Visible;
}

// Asks two box types in turn for their own character; any other box gets U+00B7, the middle dot.
char16_t MarkCharacterOf(const Box& box) {
  if (const auto* mark = dynamic_cast<const SingleCharacterMarkBox*>(&box)) {
    return mark->MarkCharacter();
  }
  if (const auto* mark = dynamic_cast<const CharacterMarkBox*>(&box)) return mark->MarkCharacter();
  return u'\u00B7';
}

}  // namespace

// --- the exporter's mark drawing ---

uint32_t GraphicsDocumentLayoutExporter::GetMarkColor(Box& box, const Rect& bounds) {
  // Without a current story the box's colour can't be resolved, so opaque black stands in, still
  // passed through GetDisplayColor so that it dims in an inactive story. The bounds must be
  // drawing bounds, because the background is looked up at that place.
  CustomPieceTable* story = PieceTable();
  if (!story) return GetDisplayColor(0xFF000000);
  return GetDisplayColor(
      box.GetActualForeColor(*story, GetTextColors(), GetBackgroundLayersColor(bounds)));
}

void GraphicsDocumentLayoutExporter::ExportSingleCharacterMarkBoxCore(Box& box,
                                                                      char16_t character) {
  const Rect bounds = GetDrawingBounds(box.Bounds());
  CustomPieceTable* story = PieceTable();
  if (!IsValidBounds(bounds) || !story) return;
  const uint32_t color = GetMarkColor(box, bounds);
  const FontInfo& font = box.GetFontInfo(*story);
  const std::u16string text(1, character);
  const Size size = CurrentFontCache(*story).Measurer().MeasureString(text, font);
  // Centres the measured glyph in the box: a 10 wide glyph in a box from 100 to 140 starts at 100
  // + 30 / 2 = 115. A glyph wider than the box gives a negative difference and overhangs on both
  // sides.
  const int32_t left = bounds.left + (bounds.Width() - size.cx) / 2;
  const int32_t top = bounds.top + (bounds.Height() - size.cy) / 2;
  GetPainter().DrawString(text, font, color, Rect{left, top, left + size.cx, top + size.cy});
}

void GraphicsDocumentLayoutExporter::DrawLineBreakArrow(Box& box) {
  const Rect bounds = GetDrawingBounds(box.Bounds());
  const auto side = static_cast<float>(bounds.Width());
  const auto left = static_cast<float>(bounds.left);
  // Both axes scale by the width, so the arrow keeps its shape, and the square is centred
  // vertically. A box 20 wide and 30 high at top 100 gives top 105, and the first point, at 0.6,
  // lands at y 117.
  const auto top = static_cast<float>(bounds.top + (bounds.Height() - bounds.Width()) / 2);
  PointF points[9];
  for (int i = 0; i < 9; ++i) {
    points[i] = {left + kLineBreakArrow[i][0] * side, top + kLineBreakArrow[i][1] * side};
  }
  GetPainter().FillPolygon(Brush{GetMarkColor(box, bounds)}, points);
}

void GraphicsDocumentLayoutExporter::ExportSpaceMarks(Box& box) {
  const Rect bounds = GetDrawingBounds(box.Bounds());
  CustomPieceTable* story = PieceTable();
  if (!IsValidBounds(bounds) || !story) return;
  const std::u16string text = GetBoxText(box);
  if (text.empty()) return;
  // One mark for each character of the text, so a box holding three spaces shows three dots.
  const std::u16string dots(text.size(), MarkCharacterOf(box));
  GetPainter().DrawSpacesString(dots, box.GetFontInfo(*story), GetMarkColor(box, bounds), bounds);
}

void GraphicsDocumentLayoutExporter::ExportParagraphMarks(Box& box) {
  const Rect bounds = GetDrawingBounds(box.Bounds());
  CustomPieceTable* story = PieceTable();
  if (!IsValidBounds(bounds) || !story) return;
  char16_t mark = u'\u00B6';
  Row* row = CurrentRow();
  if (auto* paragraph = row ? dynamic_cast<SimpleParagraph*>(row->Paragraph()) : nullptr) {
    const CustomTableCell* cell = paragraph->GetCellCore();
    // The last paragraph of a table cell gets the end-of-cell mark U+00A4. Without a row, a
    // SimpleParagraph or a cell, the pilcrow set above stays.
    if (cell && cell->GetEndParagraphIndexCore() == paragraph->Index()) mark = u'\u00A4';
  }
  // A box without text still shows one mark.
  const size_t count = std::max<size_t>(1, GetBoxText(box).size());
  GetPainter().DrawString(std::u16string(count, mark), box.GetFontInfo(*story),
                          GetMarkColor(box, bounds), bounds);
}

void GraphicsDocumentLayoutExporter::ExportBreakMark(Box& box, MarkBoxExporterBase& mark) {
  Rect bounds = GetDrawingBounds(box.Bounds());
  Row* row = CurrentRow();
  // The test uses the box's own bounds, before they are stretched to the row; a row is needed
  // because it supplies the height.
  if (!IsValidBounds(bounds) || !row) return;
  // The break's own offset keeps it with the page wherever the page lies.
  const Rect row_bounds = GetDrawingBounds(row->Bounds());
  bounds.top = row_bounds.top;
  bounds.bottom = row_bounds.bottom;
  mark.Export(box, bounds);
}

// --- marks of breaks ---

void MarkBoxExporterBase::Export(Box& box, const Rect& bounds) {
  // The bounds arrive in drawing coordinates, already stretched by ExportBreakMark, and must not
  // be mapped again.
  GraphicsDocumentLayoutExporter& exporter = Exporter();
  CustomPieceTable* story = exporter.PieceTable();
  if (!story) return;
  FontCache& cache = CurrentFontCache(*story);
  // Arial (through font substitution) at 8 points.
  const FontInfo& font =
      cache.GetItem(cache.CalcFontIndex(u"Arial", 16, {}, CharacterFormattingScript::Normal));
  const std::u16string caption = GetText();
  const Size size = cache.Measurer().MeasureString(caption, font);
  const int32_t caption_left = bounds.left + (bounds.Width() - size.cx) / 2;
  const int32_t caption_top = bounds.top + (bounds.Height() - size.cy) / 2;
  const Rect caption_bounds{caption_left, caption_top, caption_left + size.cx,
                            caption_top + size.cy};
  // The colour is resolved against the background behind the caption, and the lines share it.
  const uint32_t color = exporter.GetDisplayColor(box.GetActualForeColor(
      *story, exporter.GetTextColors(), exporter.GetBackgroundLayersColor(caption_bounds)));
  const auto line_top = static_cast<float>(bounds.top + bounds.Height() / 2);
  // A caption as wide as the box leaves no room for side lines, so one line across the whole width
  // replaces both caption and sides.
  if (size.cx >= bounds.Width()) {
    DrawLine({static_cast<float>(bounds.left), line_top, static_cast<float>(bounds.Width()), 1},
             color);
    return;
  }
  exporter.GetPainter().DrawString(caption, font, color, caption_bounds);
  DrawLine({static_cast<float>(bounds.left), line_top,
            static_cast<float>(caption_bounds.left - bounds.left), 1},
           color);
  DrawLine({static_cast<float>(caption_bounds.right), line_top,
            static_cast<float>(bounds.right - caption_bounds.right), 1},
           color);
}

void PageBreakMarkBoxExporter::DrawLine(const RectF& bounds, uint32_t color) {
  Exporter().DrawPatternLine(bounds, color, Exporter().HorizontalLinePainter().PageBreakPattern());
}

void ColumnBreakMarkBoxExporter::DrawLine(const RectF& bounds, uint32_t color) {
  Exporter().DrawPatternLine(bounds, color,
                             Exporter().HorizontalLinePainter().ColumnBreakPattern());
}

void SectionBreakMarkBoxExporter::DrawLine(const RectF& bounds, uint32_t color) {
  const std::vector<float>& pattern = Exporter().HorizontalLinePainter().SectionStartPattern();
  RectF line = bounds;
  line.y -= 3;
  Exporter().DrawPatternLine(line, color, pattern);
  // The step counts from the first line, not from the middle: for a middle at 50 the lines lie at
  // 47 and 53.
  line.y += 6;
  Exporter().DrawPatternLine(line, color, pattern);
}

// --- strategies ---

void GraphicsDocumentLayoutExporterShowWhitespaceStrategy::ExportSpaceBox(Box& box) {
  Exporter().ExportSpaceMarks(box);
}

void GraphicsDocumentLayoutExporterShowWhitespaceStrategy::ExportParagraphMarkBox(Box& box) {
  Exporter().ExportParagraphMarks(box);
}

void GraphicsDocumentLayoutExporterShowWhitespaceStrategy::ExportSectionMarkBox(Box& box) {
  // The mark object is needed for this one call and holds nothing but a reference to the exporter.
  SectionBreakMarkBoxExporter mark(Exporter());
  Exporter().ExportBreakMark(box, mark);
}

void GraphicsDocumentLayoutExporterShowWhitespaceStrategy::ExportColumnBreakBox(Box& box) {
  ColumnBreakMarkBoxExporter mark(Exporter());
  Exporter().ExportBreakMark(box, mark);
}

void GraphicsDocumentLayoutExporterShowWhitespaceStrategy::ExportPageBreakBox(Box& box) {
  PageBreakMarkBoxExporter mark(Exporter());
  Exporter().ExportBreakMark(box, mark);
}

void GraphicsDocumentLayoutExporterShowWhitespaceStrategy::ExportTabSpaceBox(Box& box) {
  // One arrow centred in the tab, however wide the tab is.
  Exporter().ExportSingleCharacterMarkBoxCore(box, u'\u2192');
}

void GraphicsDocumentLayoutExporterShowWhitespaceStrategy::ExportLineBreakBox(Box& box) {
  Exporter().DrawLineBreakArrow(box);
}

void GraphicsDocumentLayoutExporterShowWhitespaceStrategy::ExportSeparatorBox(Box& box) {
  Exporter().ExportSingleCharacterMarkBoxCore(box, u'|');
}

void GraphicsDocumentLayoutExporterShowWhitespaceStrategy::ExportNumberingListBoxSeparator(
    Box& numbering_list_box) {
  auto* numbering = dynamic_cast<NumberingListBoxWithSeparator*>(&numbering_list_box);
  Box* separator = numbering ? numbering->GetSeparatorBox() : nullptr;
  if (!separator || !separator->IsTabSpaceBox()) return;
  const Rect& bounds = separator->Bounds();
  // IsValidBounds turns away a rectangle only when both width and height are zero, so a separator
  // with height but no width has to be stopped here.
  if (bounds.right <= bounds.left || bounds.bottom <= bounds.top) return;
  // This is a virtual call: under the hiding strategy it reaches that class's override, which
  // tests the tab option again.
  ExportTabSpaceBox(*separator);
}

const SimpleFormattingMarkVisibilityOptions*
GraphicsDocumentLayoutExporterHideWhitespaceStrategy::Options() {
  // A separate flag is needed because null is a valid result; testing the pointer would repeat the
  // cast for each box of a model without options. The pointers are kept, but the settings are read
  // through them at each box.
  if (!options_looked_up_) {
    options_ = MarkOptions(Exporter());
    full_options_ = dynamic_cast<const FormattingMarkVisibilityOptions*>(options_);
    options_looked_up_ = true;
  }
  return options_;
}

const FormattingMarkVisibilityOptions*
GraphicsDocumentLayoutExporterHideWhitespaceStrategy::FullOptions() {
  // Called for its side effect: the lookup also fills full_options_.
  Options();
  return full_options_;
}

void GraphicsDocumentLayoutExporterHideWhitespaceStrategy::ExportSpaceBox(Box& box) {
  const auto* options = Options();
  if (options && Visible(options->Space())) {
    // The qualified name bypasses virtual dispatch; a plain call would come back to this override
    // without end.
    GraphicsDocumentLayoutExporterShowWhitespaceStrategy::ExportSpaceBox(box);
  }
}

void GraphicsDocumentLayoutExporterHideWhitespaceStrategy::ExportParagraphMarkBox(Box& box) {
  const auto* options = Options();
  if (options && Visible(options->ParagraphMark())) {
    GraphicsDocumentLayoutExporterShowWhitespaceStrategy::ExportParagraphMarkBox(box);
  }
}

void GraphicsDocumentLayoutExporterHideWhitespaceStrategy::ExportTabSpaceBox(Box& box) {
  // Tabs and separators are settings of the fuller options type, so a model with just the simple
  // options shows neither while marks are hidden.
  const auto* options = FullOptions();
  if (options && Visible(options->TabCharacter())) {
    GraphicsDocumentLayoutExporterShowWhitespaceStrategy::ExportTabSpaceBox(box);
  }
}

void GraphicsDocumentLayoutExporterHideWhitespaceStrategy::ExportSeparatorBox(Box& box) {
  const auto* options = FullOptions();
  if (options && Visible(options->Separator())) {
    GraphicsDocumentLayoutExporterShowWhitespaceStrategy::ExportSeparatorBox(box);
  }
}

void GraphicsDocumentLayoutExporterHideWhitespaceStrategy::ExportNumberingListBoxSeparator(
    Box& numbering_list_box) {
  const auto* options = FullOptions();
  // What would be drawn is a tab arrow, so the tab option decides.
  if (options && Visible(options->TabCharacter())) {
    GraphicsDocumentLayoutExporterShowWhitespaceStrategy::ExportNumberingListBoxSeparator(
        numbering_list_box);
  }
}

}  // namespace qw
