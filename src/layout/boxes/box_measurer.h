// Gives boxes their size. Text goes through the shaping measurer (and its cache); marks, spaces,
// tabs and breaks take the widths the run's font info keeps and the font's line spacing; objects
// take their own size in layout units.
#pragma once

#include <cstdint>
#include <string_view>

#include "layout/fonts/text_measurer.h"
#include "model/core/document_model_position.h"
#include "model/core/object_measurer.h"
#include "model/core/size.h"

namespace qw {

class BoxInfo;
class CustomDocumentModel;
class CustomPieceTable;
class FontInfo;

class BoxMeasurer : public CustomBoxMeasurer, public IObjectMeasurer {
 public:
  // Measures the model's main story until told otherwise.
  explicit BoxMeasurer(CustomDocumentModel* document_model);

  CustomDocumentModel* DocumentModel() const { return document_model_; }
  CustomPieceTable* PieceTable() const { return piece_table_; }
  void SetPieceTable(CustomPieceTable* value) { piece_table_ = value; }

  // The font of the run at the position in the story being measured.
  virtual const FontInfo& GetFontInfo(const FormatterPosition& pos) const;

  Size MeasureSingleSpace(const BoxInfo& box_info) const;
  Size MeasureSpaces(const BoxInfo& box_info) const;
  // Tabs take their width from the tabs controller.
  Size MeasureTab(const BoxInfo& box_info) const;
  Size MeasureParagraphMark(const BoxInfo& box_info) const { return MarkSize(box_info); }
  Size MeasureSectionMark(const BoxInfo& box_info) const { return MarkSize(box_info); }
  Size MeasureLineBreakMark(const BoxInfo& box_info) const { return MarkSize(box_info); }
  Size MeasurePageBreakMark(const BoxInfo& box_info) const;
  Size MeasureColumnBreakMark(const BoxInfo& box_info) const {
    return MeasurePageBreakMark(box_info);
  }
  // The hyphen in the font of the character before it; not kept in the cache.
  Size MeasureHyphen(const FormatterPosition& prev_character_pos) const;

  void MeasureText(BoxInfo& box_info, std::u16string_view text, const FontInfo& font_info) override;
  // The object's size in layout units, at least 1 by 1.
  Size MeasureRectangularObject(const IRectangularObject& object) override;
  void BeginTextMeasure() override {}
  void EndTextMeasure() override {}
  bool TryAdjustEndPositionToFit(BoxInfo& box_info, std::u16string_view text,
                                 const FontInfo& font_info, int32_t max_width) override;

 private:
  Size MarkSize(const BoxInfo& box_info) const;

  CustomDocumentModel* document_model_;  // not owned
  CustomPieceTable* piece_table_;        // not owned
};

}  // namespace qw
