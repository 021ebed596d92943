#include "layout/boxes/box_measurer.h"

#include <algorithm>

#include "layout/boxes/box.h"
#include "layout/fonts/font_info.h"
#include "model/core/custom_document_model.h"
#include "model/core/custom_piece_table.h"
#include "model/core/run_base.h"
#include "model/core/unit_converters.h"
#include "model/core/utils_types.h"

namespace qw {

BoxMeasurer::BoxMeasurer(CustomDocumentModel* document_model)
    : document_model_(document_model),
      piece_table_(document_model ? document_model->MainPieceTable() : nullptr) {}

const FontInfo& BoxMeasurer::GetFontInfo(const FormatterPosition& pos) const {
  return GetRunFontInfo(*piece_table_->Runs()[pos.run_index]);
}

Size BoxMeasurer::MeasureSingleSpace(const BoxInfo& box_info) const {
  const FontInfo& font = GetFontInfo(box_info.start_pos);
  return {font.SpaceWidth(), font.LineSpacing()};
}

Size BoxMeasurer::MeasureSpaces(const BoxInfo& box_info) const {
  const FontInfo& font = GetFontInfo(box_info.start_pos);
  const int32_t count = box_info.end_pos.offset - box_info.start_pos.offset + 1;
  return {count * font.SpaceWidth(), font.LineSpacing()};
}

Size BoxMeasurer::MeasureTab(const BoxInfo& box_info) const {
  return {0, GetFontInfo(box_info.start_pos).LineSpacing()};
}

Size BoxMeasurer::MeasurePageBreakMark(const BoxInfo& box_info) const {
  return {1, GetFontInfo(box_info.start_pos).LineSpacing()};
}

Size BoxMeasurer::MarkSize(const BoxInfo& box_info) const {
  const FontInfo& font = GetFontInfo(box_info.start_pos);
  return {font.PilcrowSignWidth(), font.LineSpacing()};
}

Size BoxMeasurer::MeasureHyphen(const FormatterPosition& prev_character_pos) const {
  return CreateTextViewInfo(u"-", GetFontInfo(prev_character_pos))->GetSize();
}

void BoxMeasurer::MeasureText(BoxInfo& box_info, std::u16string_view text,
                              const FontInfo& font_info) {
  box_info.size = CustomBoxMeasurer::MeasureText(text, font_info);
}

Size BoxMeasurer::MeasureRectangularObject(const IRectangularObject& object) {
  const DocumentModelUnitToLayoutUnitConverter& converter =
      document_model_->ToDocumentLayoutUnitConverter();
  const Size size = object.ActualSize();
  return {std::max(1, converter.ToLayoutUnits(size.cx)),
          std::max(1, converter.ToLayoutUnits(size.cy))};
}

bool BoxMeasurer::TryAdjustEndPositionToFit(BoxInfo& box_info, std::u16string_view text,
                                            const FontInfo& font_info, int32_t max_width) {
  return AdjustEndPosition(box_info, FindLengthToFit(text, font_info, max_width));
}

bool BoxMeasurer::AdjustEndPosition(BoxInfo& box_info, int32_t fit) {
  if (fit <= 0) return false;
  const int32_t end_offset = box_info.start_pos.offset + fit - 1;
  if (box_info.end_pos.offset < end_offset) return false;
  box_info.end_pos =
      FormatterPosition(box_info.end_pos.run_index, end_offset, box_info.end_pos.box_index);
  return true;
}

namespace {

// Gives a lent context back however the measurement ends.
class HdcLease {
 public:
  explicit HdcLease(const GdiBoxMeasurer& measurer) : measurer_(measurer), dc_(measurer.GetHdc()) {}
  ~HdcLease() { measurer_.ReleaseHdc(dc_); }
  HdcLease(const HdcLease&) = delete;
  HdcLease& operator=(const HdcLease&) = delete;
  DeviceContext& Dc() const { return dc_; }

 private:
  const GdiBoxMeasurer& measurer_;
  DeviceContext& dc_;
};

}  // namespace

GdiBoxMeasurer::GdiBoxMeasurer(CustomDocumentModel* document_model, Graphics& graphics)
    : BoxMeasurer(document_model), graphics_(graphics) {}

DeviceContext& GdiBoxMeasurer::GetHdc() const { return graphics_.LendContext(); }

void GdiBoxMeasurer::ReleaseHdc(DeviceContext& dc) const { graphics_.TakeBackContext(dc); }

// The font stays selected afterwards, as the next text is usually in the same font.
std::unique_ptr<TextViewInfo> GdiBoxMeasurer::CreateTextViewInfo(std::u16string_view text,
                                                                 const FontInfo& font_info) const {
  const HdcLease lease(*this);
  lease.Dc().SelectFont(font_info.GdiFontHandle());
  return CreateTextViewInfoCore(lease.Dc(), text, font_info);
}

std::vector<Rect> GdiBoxMeasurer::MeasureCharactersBounds(std::u16string_view text,
                                                          const FontInfo& font_info,
                                                          const Rect& bounds) const {
  const std::lock_guard lock(graphics_.Monitor());
  DeviceContext& dc = graphics_.LendContext();
  struct Release {
    Graphics& graphics;
    DeviceContext& dc;
    ~Release() { graphics.TakeBackContext(dc); }
  } release{graphics_, dc};
  return CustomBoxMeasurer::MeasureCharactersBounds(dc, text, font_info, bounds);
}

bool GdiBoxMeasurer::TryAdjustEndPositionToFit(BoxInfo& box_info, std::u16string_view text,
                                               const FontInfo& font_info, int32_t max_width) {
  const HdcLease lease(*this);
  const int32_t fit = FindLengthToFit(lease.Dc(), text, font_info, max_width, false);
  return AdjustEndPosition(box_info, fit);
}

int32_t GdiBoxMeasurer::SnapToPixels(int32_t value, float dpi) const {
  return DocumentModel()->LayoutUnitConverter().SnapToPixels(value, dpi);
}

GdiBoxMeasurerLockHdc::GdiBoxMeasurerLockHdc(CustomDocumentModel* document_model,
                                             Graphics& graphics, Graphics& hdc_graphics)
    : GdiBoxMeasurer(document_model, graphics), hdc_graphics_(hdc_graphics) {
  ObtainCachedHdc();
}

GdiBoxMeasurerLockHdc::~GdiBoxMeasurerLockHdc() { ReleaseCachedHdc(); }

void GdiBoxMeasurerLockHdc::ObtainCachedHdc() { hdc_ = &hdc_graphics_.LendContext(); }

void GdiBoxMeasurerLockHdc::ReleaseCachedHdc() {
  if (!hdc_) return;
  hdc_graphics_.TakeBackContext(*hdc_);
  hdc_ = nullptr;
}

DeviceContext& GdiBoxMeasurerLockHdc::GetHdc() const {
  return hdc_ ? *hdc_ : GdiBoxMeasurer::GetHdc();
}

void GdiBoxMeasurerLockHdc::ReleaseHdc(DeviceContext& dc) const {
  if (!hdc_) GdiBoxMeasurer::ReleaseHdc(dc);
}

}  // namespace qw
