/*
 * Works out box sizes in layout units and how much of a text fits a given width. BoxMeasurer takes
 * the font from the run a box starts in and reads most sizes straight from its metrics.
 * SurfaceBoxMeasurer measures text on a device context lent by a Graphics, which has to go back
 * after each use. ReservedContextBoxMeasurer holds one context across measurements, so its take
 * and give-back steps normally do nothing but hand out that context.
 */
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

// A null model is accepted, but piece_table_ is then null too, and the methods that look up a
// run's font or convert units can't be used.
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
  // The end offset is inclusive: offsets 3 to 5 are three spaces. Both offsets must belong to the
  // same run for the difference to be a count.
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
  // The hyphen is measured in the font of the character before it. The view info is a temporary,
  // gone once its size has been returned.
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
  // Keeps each side at 1 or more, so a small object whose size converts to 0 still takes up space.
  return {std::max(1, converter.ToLayoutUnits(size.cx)),
          std::max(1, converter.ToLayoutUnits(size.cy))};
}

std::optional<FormatterPosition> BoxMeasurer::TryAdjustEndPositionToFit(const BoxInfo& box_info,
                                                                        std::u16string_view text,
                                                                        const FontInfo& font_info,
                                                                        int32_t max_width) {
  return AdjustEndPosition(box_info, FindLengthToFit(text, font_info, max_width));
}

// Turns a count of fitting characters into an inclusive end position. From start offset 10 a fit
// of 4 ends at 13. The result is empty when nothing fits, and also when the box ends before that
// offset, such as at 12. Only the offset changes; run and box index come from the old end.
std::optional<FormatterPosition> BoxMeasurer::AdjustEndPosition(const BoxInfo& box_info,
                                                                int32_t fit) {
  if (fit <= 0) return std::nullopt;
  const int32_t end_offset = box_info.start_pos.offset + fit - 1;
  if (box_info.end_pos.offset < end_offset) return std::nullopt;
  return FormatterPosition(box_info.end_pos.run_index, end_offset, box_info.end_pos.box_index);
}

namespace {

// Gives a lent context back however the measurement ends.
class ContextLease {
 public:
  explicit ContextLease(const SurfaceBoxMeasurer& measurer)
      : measurer_(measurer), dc_(measurer.TakeContext()) {}
  ~ContextLease() { measurer_.GiveBackContext(dc_); }
  // A copy would give the same context back twice.
  ContextLease(const ContextLease&) = delete;
  ContextLease& operator=(const ContextLease&) = delete;
  DeviceContext& Dc() const { return dc_; }

 private:
  const SurfaceBoxMeasurer& measurer_;
  DeviceContext& dc_;
};

}  // namespace

SurfaceBoxMeasurer::SurfaceBoxMeasurer(CustomDocumentModel* document_model, Graphics& graphics)
    : BoxMeasurer(document_model), graphics_(graphics) {}

DeviceContext& SurfaceBoxMeasurer::TakeContext() const { return graphics_.LendContext(); }

void SurfaceBoxMeasurer::GiveBackContext(DeviceContext& dc) const { graphics_.TakeBackContext(dc); }

// The font stays selected afterwards, as the next text is usually in the same font.
std::unique_ptr<TextViewInfo> SurfaceBoxMeasurer::CreateTextViewInfo(
    std::u16string_view text, const FontInfo& font_info) const {
  // The lease lasts until the result has been built, so the context is still held while the text
  // is measured.
  const ContextLease lease(*this);
  lease.Dc().SelectFont(font_info.MeasuringFontHandle());
  return CreateTextViewInfoCore(lease.Dc(), text, font_info);
}

std::vector<Rect> SurfaceBoxMeasurer::MeasureCharactersBounds(std::u16string_view text,
                                                              const FontInfo& font_info,
                                                              const Rect& bounds) const {
  // Declared before `release`, so it is destroyed after it: the context goes back while the
  // monitor is still locked. This method borrows from graphics_ directly, not through TakeContext,
  // so a reserved context isn't used here.
  const std::lock_guard lock(graphics_.Monitor());
  DeviceContext& dc = graphics_.LendContext();
  struct Release {
    Graphics& graphics;
    DeviceContext& dc;
    ~Release() { graphics.TakeBackContext(dc); }
  } release{graphics_, dc};
  return CustomBoxMeasurer::MeasureCharactersBounds(dc, text, font_info, bounds);
}

std::optional<FormatterPosition> SurfaceBoxMeasurer::TryAdjustEndPositionToFit(
    const BoxInfo& box_info, std::u16string_view text, const FontInfo& font_info,
    int32_t max_width) {
  const ContextLease lease(*this);
  const int32_t fit = FindLengthToFit(lease.Dc(), text, font_info, max_width, false);
  return AdjustEndPosition(box_info, fit);
}

int32_t SurfaceBoxMeasurer::SnapToPixels(int32_t value, float dpi) const {
  return DocumentModel()->LayoutUnitConverter().SnapToPixels(value, dpi);
}

ReservedContextBoxMeasurer::ReservedContextBoxMeasurer(CustomDocumentModel* document_model,
                                                       Graphics& graphics,
                                                       Graphics& reserved_graphics)
    : SurfaceBoxMeasurer(document_model, graphics), reserved_graphics_(reserved_graphics) {
  ReserveContext();
}

ReservedContextBoxMeasurer::~ReservedContextBoxMeasurer() { ReleaseReservedContext(); }

// To be called only while no context is held, as the pointer is overwritten without giving an
// earlier context back.
void ReservedContextBoxMeasurer::ReserveContext() {
  reserved_context_ = &reserved_graphics_.LendContext();
}

void ReservedContextBoxMeasurer::ReleaseReservedContext() {
  if (!reserved_context_) return;
  reserved_graphics_.TakeBackContext(*reserved_context_);
  // Clearing the pointer makes a second release harmless, including the destructor's after an
  // explicit one, and sends later measurements to the ordinary lending.
  reserved_context_ = nullptr;
}

DeviceContext& ReservedContextBoxMeasurer::TakeContext() const {
  return reserved_context_ ? *reserved_context_ : SurfaceBoxMeasurer::TakeContext();
}

// A reserved context stays out for the next measurement. The choice goes by the state at this
// moment, so the reservation must not change while a lease is open, or the context would be
// returned to the wrong Graphics or not at all.
void ReservedContextBoxMeasurer::GiveBackContext(DeviceContext& dc) const {
  if (!reserved_context_) SurfaceBoxMeasurer::GiveBackContext(dc);
}

}  // namespace qw
