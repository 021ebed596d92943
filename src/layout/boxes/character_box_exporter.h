// Splits rows into character boxes for caret movement and hit testing at the character level.
#pragma once

#include "layout/boxes/document_layout.h"

namespace qw {

class BoxMeasurer;
class CharacterBoxCollection;

// One character box per character of a row, or of one box of it, the row's list number first.
// Text is split at the measurer's character bounds (the characters of a ligature share it), spaces
// evenly; a box that stands for one character or for no text (a tab, a picture, a mark, a break,
// a page number) gives one box. A character box spans the row's height; its tight bounds are its
// own. This exporter only measures: it has no painter, so no drawing can reach it.
class CharacterBoxLevelDocumentLayoutExporter final : public IDetailRowExporter {
 public:
  CharacterBoxLevelDocumentLayoutExporter(CharacterBoxCollection& characters,
                                          BoxMeasurer& measurer);

  void ExportRow(Row& row) override;
  void ExportRowBox(Row& row, Box& box) override;

 private:
  void AddCharacter(const Box& box, const Rect& row_bounds, const Rect& bounds, int32_t offset);

  CharacterBoxCollection& characters_;
  BoxMeasurer& measurer_;
};

}  // namespace qw
