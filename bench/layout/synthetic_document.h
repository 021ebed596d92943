// The synthetic document of the layout and control measuring tools: about 36 rows a page of
// plain paragraphs, with tables and floating objects the text wraps around.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/table.h"

namespace qw::bench {

// The synthetic document: paragraphs of varied length, about 36 rows a page, with tables and
// floating objects the text wraps around.
inline void FillSynthetic(DocumentModel& model, int32_t pages) {
  const std::u16string sentence =
      u"The quick brown fox jumps over the lazy dog; pack my box with five dozen jugs. ";
  std::u16string text;
  const int32_t paragraphs = pages * 9;
  for (int32_t i = 0; i < paragraphs; ++i) {
    if (i > 0) text += u'\r';
    for (int32_t s = 0; s < 3 + i % 3; ++s) text += sentence;
  }
  PieceTable& story = *model.MainPieceTable();
  int32_t position = 0;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(u'\r', start);
    const std::u16string_view segment = std::u16string_view(text).substr(
        start, end == std::u16string::npos ? std::u16string::npos : end - start);
    story.InsertText(position, segment);
    position += static_cast<int32_t>(segment.size());
    if (end == std::u16string::npos) break;
    story.InsertParagraph(position);
    ++position;
    start = end + 1;
  }
  // A table of 3 rows by 3 cells, the middle column merged down two rows, every 18 paragraphs
  // (about every other page), from the end so that paragraph indexes stay valid.
  for (int32_t first = (paragraphs - 10) / 18 * 18; first >= 0; first -= 18) {
    if (first + 9 >= story.Paragraphs().Count()) continue;
    Table* table = ConvertParagraphsToTable(story, first, 3, 3);
    if (!table) continue;
    table->Rows().GetItem(0)->GetCell(1)->SetVerticalMerging(MergingState::Restart);
    table->Rows().GetItem(1)->GetCell(1)->SetVerticalMerging(MergingState::Continue);
  }
  // A square-wrapped object of 1.5 by 1 inch at the start of every 12th paragraph that is not in
  // a table, alternately at the column's left and right, placed in its paragraph; every other
  // one stands a little above its paragraph, so that text already laid out is laid out again.
  using HPos = RichEditShapeRelativeHorizontalPosition;
  using VPos = RichEditShapeRelativeVerticalPosition;
  int32_t objects = 0;
  for (int32_t p = story.Paragraphs().Count() - 1; p > 0; --p) {
    if (p % 12 != 5 || story.Paragraphs()[p]->GetCellCore()) continue;
    FloatingObjectAnchorRun* run =
        InsertFloatingObjectAnchor(story, story.Paragraphs()[p]->LogPosition());
    if (!run) continue;
    FloatingObjectProperties& properties = run->FloatingObjectProperties();
    properties.SetActualSize({2160, 1440});
    properties.SetTextWrapType(DrawingObjectTextWrapType::Square);
    properties.SetHorizontalPositionType(HPos::Column);
    properties.SetVerticalPositionType(VPos::Paragraph);
    properties.SetOffset({objects % 2 == 0 ? 0 : 7200, objects % 2 == 0 ? 0 : -360});
    ++objects;
  }
}

// A table of `rows` rows of four cells, each cell "cell text", followed by an empty paragraph.
inline void FillTable(DocumentModel& model, int32_t rows) {
  constexpr int32_t kCells = 4;
  PieceTable& story = *model.MainPieceTable();
  int32_t position = 0;
  for (int32_t i = 0; i < rows * kCells; ++i) {
    story.InsertText(position, u"cell text");
    position += 9;
    story.InsertParagraph(position);
    ++position;
  }
  ConvertParagraphsToTable(story, 0, rows, kCells);
}

}  // namespace qw::bench
