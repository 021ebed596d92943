#include "layout/boxes/character_box_exporter.h"

#include <string>
#include <vector>

#include "layout/boxes/box.h"
#include "layout/boxes/box_lists.h"
#include "layout/boxes/box_measurer.h"
#include "layout/boxes/row.h"
#include "model/document/model_tiers.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"

namespace qw {

CharacterBoxLevelDocumentLayoutExporter::CharacterBoxLevelDocumentLayoutExporter(
    CharacterBoxCollection& characters, BoxMeasurer& measurer)
    : characters_(characters), measurer_(measurer) {}

void CharacterBoxLevelDocumentLayoutExporter::ExportRow(Row& row) {
  // The list number is the first thing a caret or a click can reach in its row.
  if (NumberingListBox* numbering = row.GetNumberingListBox()) ExportRowBox(row, *numbering);
  BoxCollection& boxes = row.Boxes();
  for (int32_t i = 0; i < boxes.Count(); ++i) ExportRowBox(row, *boxes.GetItem(i));
}

void CharacterBoxLevelDocumentLayoutExporter::ExportRowBox(Row& row, Box& box) {
  const FormatterPosition start = box.StartPos();
  const FormatterPosition end = box.EndPos();
  const bool splits = !box.IsLineBreak() && !box.IsTabSpaceBox() && !box.IsInlinePicture() &&
                      !box.IsLayoutDependentTextBox() && start.run_index == end.run_index &&
                      end.offset > start.offset;
  const Rect& row_bounds = row.Bounds();
  if (!splits) {
    AddCharacter(box, row_bounds, box.Bounds(), start.offset);
    return;
  }
  if (box.IsSpaceBox()) {
    // Spaces share their box evenly, the remainder going to the last ones: each part takes what
    // is left divided by the parts still to come.
    const int32_t parts = end.offset - start.offset + 1;
    int32_t left = box.Bounds().left;
    const int32_t right = box.Bounds().right;
    for (int32_t i = 0; i < parts; ++i) {
      const int32_t part_right = i == parts - 1 ? right : left + (right - left) / (parts - i);
      AddCharacter(box, row_bounds, {left, box.Bounds().top, part_right, box.Bounds().bottom},
                   start.offset + i);
      left = part_right;
    }
    return;
  }
  // Rows of a story hold the story's own paragraphs.
  SimplePieceTable& story = *AsSimpleParagraph(row.Paragraph())->PieceTable();
  const std::u16string text = box.GetText(story);
  const std::vector<Rect> bounds =
      measurer_.MeasureCharactersBounds(text, box.GetFontInfo(story), box.Bounds());
  for (size_t i = 0; i < bounds.size(); ++i)
    AddCharacter(box, row_bounds, bounds[i], start.offset + static_cast<int32_t>(i));
}

void CharacterBoxLevelDocumentLayoutExporter::AddCharacter(const Box& box, const Rect& row_bounds,
                                                           const Rect& bounds, int32_t offset) {
  Ref<CharacterBox> character = MakeRef<CharacterBox>();
  const FormatterPosition position(box.StartPos().run_index, offset, 0);
  character->SetStartPos(position);
  character->SetEndPos(position);
  // A character reaches over the whole height of its row, so that a click above or below its ink
  // still finds it; its tight bounds are what was measured.
  character->SetBounds({bounds.left, row_bounds.top, bounds.right, row_bounds.bottom});
  character->SetTightBounds(bounds);
  characters_.Add(character.Get());
}

}  // namespace qw
