#include "layout/boxes/character_box_exporter.h"

#include <string>
#include <vector>

#include "layout/boxes/box.h"
#include "layout/boxes/box_lists.h"
#include "layout/boxes/box_measurer.h"
#include "layout/boxes/row.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"

namespace qw {

CharacterBoxLevelDocumentLayoutExporter::CharacterBoxLevelDocumentLayoutExporter(
    CharacterBoxCollection& characters, BoxMeasurer& measurer)
    : characters_(characters), measurer_(measurer) {}

void CharacterBoxLevelDocumentLayoutExporter::ExportRow(Row& row) {
  BoxCollection& boxes = row.Boxes();
  for (int32_t i = 0; i < boxes.Count(); ++i) ExportRowBox(row, *boxes.GetItem(i));
}

void CharacterBoxLevelDocumentLayoutExporter::ExportRowBox(Row& row, Box& box) {
  const FormatterPosition start = box.StartPos();
  const FormatterPosition end = box.EndPos();
  const bool splits = !box.IsLineBreak() && !box.IsTabSpaceBox() && !box.IsInlinePicture() &&
                      !box.IsLayoutDependentTextBox() && start.run_index == end.run_index &&
                      end.offset > start.offset;
  if (!splits) {
    AddCharacter(box, box.Bounds(), start.offset);
    return;
  }
  // Rows of a story hold the story's own paragraphs.
  SimplePieceTable& story = *static_cast<SimpleParagraph*>(row.Paragraph())->PieceTable();
  const std::u16string text = box.GetText(story);
  const std::vector<Rect> bounds =
      measurer_.MeasureCharactersBounds(text, box.GetFontInfo(story), box.Bounds());
  for (size_t i = 0; i < bounds.size(); ++i)
    AddCharacter(box, bounds[i], start.offset + static_cast<int32_t>(i));
}

void CharacterBoxLevelDocumentLayoutExporter::AddCharacter(const Box& box, const Rect& bounds,
                                                           int32_t offset) {
  Ref<CharacterBox> character = MakeRef<CharacterBox>();
  const FormatterPosition position(box.StartPos().run_index, offset, 0);
  character->SetStartPos(position);
  character->SetEndPos(position);
  character->SetBounds(bounds);
  character->SetTightBounds(bounds);
  characters_.Add(character.Get());
}

}  // namespace qw
