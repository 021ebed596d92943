// Gives boxes their size. Text goes through the shaping measurer (and its cache); marks, spaces,
// tabs and breaks take the widths the run's font info keeps and the font's line spacing; objects
// take their own size in layout units.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "layout/fonts/text_measurer.h"
#include "model/core/document_model_position.h"
#include "model/core/object_measurer.h"
#include "model/core/size.h"
#include "platform/fonts/device_context.h"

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
  [[nodiscard]] std::optional<FormatterPosition> TryAdjustEndPositionToFit(
      const BoxInfo& box_info, std::u16string_view text, const FontInfo& font_info,
      int32_t max_width) override;

 protected:
  // The end after the first `fit` characters when that is not beyond the box's end; nothing
  // when nothing fits or more than the box does.
  [[nodiscard]] static std::optional<FormatterPosition> AdjustEndPosition(const BoxInfo& box_info,
                                                                          int32_t fit);

 private:
  Size MarkSize(const BoxInfo& box_info) const;

  CustomDocumentModel* document_model_;  // not owned
  CustomPieceTable* piece_table_;        // not owned
};

// Measures on the device context of a graphics surface (the view's), taken for each text and
// given back, also on failure.
class SurfaceBoxMeasurer : public BoxMeasurer {
 public:
  SurfaceBoxMeasurer(CustomDocumentModel* document_model, Graphics& graphics);

  Graphics& GetGraphics() const { return graphics_; }
  virtual DeviceContext& TakeContext() const;
  virtual void GiveBackContext(DeviceContext& dc) const;

  using CustomBoxMeasurer::MeasureCharactersBounds;
  std::unique_ptr<TextViewInfo> CreateTextViewInfo(std::u16string_view text,
                                                   const FontInfo& font_info) const override;
  // Holds the surface's monitor while it measures on the surface's own context; the context's
  // font is restored afterwards.
  std::vector<Rect> MeasureCharactersBounds(std::u16string_view text, const FontInfo& font_info,
                                            const Rect& bounds) const override;
  [[nodiscard]] std::optional<FormatterPosition> TryAdjustEndPositionToFit(
      const BoxInfo& box_info, std::u16string_view text, const FontInfo& font_info,
      int32_t max_width) override;
  // The painters' rounding of a layout value to whole pixels.
  int32_t SnapToPixels(int32_t value, float dpi) const;

 private:
  Graphics& graphics_;  // not owned
};

// Keeps one device context of a surface reserved for measuring for its whole life, instead of
// taking one for each text.
class ReservedContextBoxMeasurer : public SurfaceBoxMeasurer {
 public:
  ReservedContextBoxMeasurer(CustomDocumentModel* document_model, Graphics& graphics,
                             Graphics& reserved_graphics);
  ~ReservedContextBoxMeasurer() override;

  // Called around a change of the reserved surface's unit, and when the measurer goes.
  void ReserveContext();
  void ReleaseReservedContext();
  DeviceContext& TakeContext() const override;
  void GiveBackContext(DeviceContext& dc) const override;

 private:
  Graphics& reserved_graphics_;                // not owned
  DeviceContext* reserved_context_ = nullptr;  // the kept context, when one is kept
};

}  // namespace qw
