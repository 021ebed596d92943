// What a run asks of the layout's measurer when it measures itself: the model declares it, the
// layout implements it, so the model never links against the layout.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "model/core/document_model_position.h"
#include "model/core/size.h"

namespace qw {

class BoxInfo;  // the layout's description of the box being formed
class FontInfo;
class IRectangularObject;

class IObjectMeasurer {
 public:
  // Sets the box info's size to the size of `text` in the font.
  virtual void MeasureText(BoxInfo& box_info, std::u16string_view text,
                           const FontInfo& font_info) = 0;
  virtual Size MeasureRectangularObject(const IRectangularObject& object) = 0;
  // Bracket a batch of text measurements.
  virtual void BeginTextMeasure() = 0;
  virtual void EndTextMeasure() = 0;
  // The box info's end moved back to the last character that fits into `max_width`; nothing
  // when nothing fits.
  [[nodiscard]] virtual std::optional<FormatterPosition> TryAdjustEndPositionToFit(
      const BoxInfo& box_info, std::u16string_view text, const FontInfo& font_info,
      int32_t max_width) = 0;

 protected:
  ~IObjectMeasurer() = default;
};

}  // namespace qw
