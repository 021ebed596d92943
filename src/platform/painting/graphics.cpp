/*
 * Wraps a painter it does not own and turns calls on text, lines, clips and transforms into
 * painter calls, keeping nothing but the pointer itself. Matrix supplies the arithmetic for turned
 * text, and RoundToInt is the shared way from fractions to device integers. The scoped modifiers
 * read the painter's current mapping, replace it, and write the old values back in their
 * destructors. Since they act on the same painter, they must end in the reverse order of their
 * creation, and the painter must outlive them.
 */
#include "platform/painting/graphics.h"

#include <bit>
#include <cmath>
#include <limits>

namespace qw::painting {

namespace {

constexpr size_t kMaxMeasuredLength = 65535;

// Whole numbers as the device mapping takes them: halves go to the even neighbour.
int32_t RoundToInt(double value) {
  const double rounded = std::nearbyint(value);
  if (!(rounded > std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (rounded > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(rounded);
}

}  // namespace

// Points are row vectors, so after this call a point goes through `o` first and then through the
// old matrix. `o` must be a different object, because m11 is overwritten before o.m11 is read for
// the last time.
void Matrix::Prepend(const Matrix& o) {
  const Matrix t = *this;
  m11 = o.m11 * t.m11 + o.m12 * t.m21;
  m12 = o.m11 * t.m12 + o.m12 * t.m22;
  m21 = o.m21 * t.m11 + o.m22 * t.m21;
  m22 = o.m21 * t.m12 + o.m22 * t.m22;
  dx = o.dx * t.m11 + o.dy * t.m21 + t.dx;
  dy = o.dx * t.m12 + o.dy * t.m22 + t.dy;
}

// The shift is measured in the matrix's own coordinates: on a matrix that scales by 2,
// Translate(5, 0) adds 10 to dx.
void Matrix::Translate(float x, float y) { Prepend(Matrix{1, 0, 0, 1, x, y}); }

// With y pointing down, positive angles turn clockwise: 90 degrees takes (1, 0) to (0, 1).
void Matrix::Rotate(float degrees) {
  const double radians = degrees * 3.14159265358979323846 / 180.0;
  const auto c = static_cast<float>(std::cos(radians));
  const auto s = static_cast<float>(std::sin(radians));
  Prepend(Matrix{c, s, -s, c, 0, 0});
}

PointF Matrix::Apply(PointF p) const {
  return {m11 * p.x + m21 * p.y + dx, m12 * p.x + m22 * p.y + dy};
}

GraphicsException::GraphicsException(Status status)
    : Exception(std::u16string(u"Invalid drawing parameter")), status_(status) {}

void Graphics::MultiplyTransform(const Matrix& matrix) {
  Matrix transform = painter_->Transform();
  transform.Prepend(matrix);
  painter_->SetTransform(transform);
}

SizeF Graphics::CalcTextSize(Graphics& graphics, std::u16string_view text, const Font& font,
                             const StringFormat& format, float max_width) {
  bool is_cropped = false;
  return CalcTextSize(graphics, text, font, format, max_width, 0, is_cropped);
}

SizeF Graphics::CalcTextSize(Graphics& graphics, std::u16string_view text, const Font& font,
                             const StringFormat& format, float max_width, float, bool& is_cropped) {
  is_cropped = false;
  SizeF size =
      graphics.Painter().MeasureString(text.substr(0, kMaxMeasuredLength), font, format, max_width);
  // A width that is not whole would cut the last glyph when the text is drawn into it.
  if (size.cx != std::trunc(size.cx)) size.cx += 1;
  return size;
}

Size Graphics::CalcTextSizeInt(Graphics& graphics, std::u16string_view text, const Font& font,
                               const StringFormat& format, float max_width) {
  return CalcTextSizeInt(graphics, text, font, format, max_width,
                         static_cast<float>(std::numeric_limits<int32_t>::max()));
}

Size Graphics::CalcTextSizeInt(Graphics& graphics, std::u16string_view text, const Font& font,
                               const StringFormat& format, float max_width, float max_height) {
  bool is_cropped = false;
  const SizeF size = CalcTextSize(graphics, text, font, format, max_width, max_height, is_cropped);
  // The width cannot round below what was measured, as a fraction has already gained 1: 10.2
  // becomes 11.2 and then 11. The height has no such allowance, so 10.4 becomes 10.
  return {RoundToInt(size.cx), RoundToInt(size.cy)};
}

void Graphics::DrawLines(const Pen& pen, std::span<const PointF> points) {
  if (points.empty()) throw GraphicsException(GraphicsException::Status::InvalidParameter);
  painter_->DrawLines(pen, points);
}

void Graphics::FillPolygon(uint32_t color, std::span<const PointF> points, FillMode mode) {
  if (points.empty()) throw GraphicsException(GraphicsException::Status::InvalidParameter);
  painter_->FillPolygon(color, points, mode);
}

void Graphics::DrawVString(std::u16string_view text, const Font& font, uint32_t color,
                           const RectF& rect, const StringFormat& format, int32_t angle) {
  if (angle == 0) {
    painter_->DrawString(text, font, color, rect, format);
    return;
  }
  const Matrix saved = painter_->Transform();
  Matrix turned = saved;
  turned.Translate(saved.dx + rect.x, saved.dy + rect.y);
  turned.Rotate(static_cast<float>(angle));
  RectF target = rect;
  // At 90 degrees local x runs down the page and local y runs to the left, so the box must lie at
  // x from 0 to the height and y from minus the width to 0. A rectangle {10, 20, 30, 100} gets the
  // local corner (0, -30).
  if (angle == 90) {
    target.x -= rect.x;
    target.y -= rect.y + rect.width;
  } else {
    // This is the placement for 270 degrees, where local x runs up the page and local y to the
    // right: the box starts at x = -height, y = 0.
    target.x -= rect.x + rect.height;
    target.y -= rect.y;
  }
  if (angle == 90 || angle == 270) {
    target.width += 1;
    target.height += 1;
  }
  // The line of text runs along the rectangle's height, so the sides change places: 30 by 100,
  // grown to 31 by 101, is laid out as 101 wide and 31 high.
  std::swap(target.width, target.height);
  painter_->SetTransform(turned);
  try {
    painter_->DrawString(text, font, color, target, format);
  } catch (...) {
    painter_->SetTransform(saved);
    throw;
  }
  painter_->SetTransform(saved);
}

// Only the world clip changes here; the device clip keeps its value.
void Graphics::ExcludeClip(const Rect& rect) {
  painter_->SetClipRect({static_cast<float>(rect.left), static_cast<float>(rect.top),
                         static_cast<float>(rect.Width()), static_cast<float>(rect.Height())},
                        CombineMode::Exclude);
}

void Graphics::SetClip(const RectF& rect, bool adjust_device) {
  painter_->SetClipRect(rect, CombineMode::Replace);
  if (adjust_device) {
    // The edges are rounded, not the width, so rectangles that share an edge still share it in
    // pixels. With x 0.4 and width 10.4 the right edge is 10.8, giving 0 to 11.
    SetClipHdc({RoundToInt(rect.x), RoundToInt(rect.y), RoundToInt(rect.x + rect.width),
                RoundToInt(rect.y + rect.height)});
  }
}

void Graphics::SetClip(const Rect& rect, bool adjust_device) {
  painter_->SetClipRect({static_cast<float>(rect.left), static_cast<float>(rect.top),
                         static_cast<float>(rect.Width()), static_cast<float>(rect.Height())},
                        CombineMode::Replace);
  if (adjust_device) SetClipHdc(rect);
}

void Graphics::SetClipHdc(const Rect& bounds) {
  // On this early return the former device clip stays in force, even if SetClip has just replaced
  // the world clip.
  if (bounds.Width() <= 0 || bounds.Height() <= 0) return;
  const Point origin = painter_->ViewportOrigin();
  const Point top_left = painter_->LogicalToDevice({bounds.left, bounds.top});
  const Point bottom_right = painter_->LogicalToDevice({bounds.right, bounds.bottom});
  // LogicalToDevice results are made relative to the viewport origin before they become the device
  // clip.
  painter_->SetDeviceClip(Rect{top_left.x - origin.x, top_left.y - origin.y,
                               bottom_right.x - origin.x, bottom_right.y - origin.y});
}

RectF Graphics::ClipBounds() const {
  const RectF bounds = painter_->ClipBounds();
  // The result's width and height fields hold the right and bottom edges: {10, 20, 30, 40} comes
  // back as {10, 20, 40, 60}. It must not be handed to SetClip as it is, which expects sizes.
  return {bounds.x, bounds.y, bounds.x + bounds.width, bounds.y + bounds.height};
}

Graphics::ClipState Graphics::GetClipState() const {
  // The device clip is saved also when there is none, so that restoring takes away a device
  // clip set in between instead of leaving it behind.
  return {painter_->Clip(), painter_->DeviceClip()};
}

Graphics::ClipState Graphics::SaveStateAndSetClip(const Rect& bounds) {
  // The empty state makes a later RestoreClipState do nothing, so callers can pair the two calls
  // without checking the rectangle.
  if (bounds.Width() <= 0 || bounds.Height() <= 0) return {};
  ClipState state = GetClipState();
  SetClip(bounds, true);
  return state;
}

// Each part is cleared once it is put back, so a second call with the same state has no effect.
void Graphics::RestoreClipState(ClipState& state) {
  if (state.region) {
    painter_->SetClip(*state.region);
    state.region.reset();
  }
  // The outer optional says whether a device clip was recorded at all; the inner one may be empty,
  // and passing that on removes the device clip.
  if (state.device_clip) {
    painter_->SetDeviceClip(*state.device_clip);
    state.device_clip.reset();
  }
}

HdcDpiModifier::HdcDpiModifier(Graphics& graphics, Size view_port, int32_t dpi)
    : graphics_(&graphics), view_port_(view_port), dpi_(dpi) {
  IPainter& painter = graphics.Painter();
  // A painter without a resolution maps one to one.
  const int32_t dpi_x = std::max(1, RoundToInt(painter.DpiX()));
  const int32_t dpi_y = std::max(1, RoundToInt(painter.DpiY()));
  old_map_mode_ = painter.GetMapMode();
  // The mode comes before the extents, since in GDI mapping the extents can be set only in the
  // isotropic and anisotropic modes. The destructor therefore restores the mode last.
  painter.SetMapMode(MapMode::Anisotropic);
  old_window_ext_ = painter.WindowExtent();
  // The product is formed in 64 bits because two 32-bit factors could overflow. For 300 units per
  // inch on a 96 dpi painter, a 4096 viewport gets a window of 300 * 4096 / 96 = 12800 units.
  painter.SetWindowExtent({static_cast<int32_t>(int64_t{dpi_} * view_port_.cx / dpi_x),
                           static_cast<int32_t>(int64_t{dpi_} * view_port_.cy / dpi_y)});
  old_viewport_ext_ = painter.ViewportExtent();
  painter.SetViewportExtent(view_port_);
}

HdcDpiModifier::~HdcDpiModifier() {
  IPainter& painter = graphics_->Painter();
  painter.SetViewportExtent(old_viewport_ext_);
  painter.SetWindowExtent(old_window_ext_);
  painter.SetMapMode(old_map_mode_);
}

GraphicsToLayoutUnitsModifier::GraphicsToLayoutUnitsModifier(
    Graphics& graphics, const LayoutUnitsMapping& unit_converter)
    : graphics_(&graphics) {
  IPainter& painter = graphics.Painter();
  old_unit_ = painter.GetPageUnit();
  old_scale_ = painter.PageScale();
  old_matrix_ = painter.Transform();
  painter.SetPageUnit(unit_converter.page_unit);
  painter.SetPageScale(unit_converter.page_scale);
  graphics.ResetTransform();
  hdc_dpi_modifier_ =
      std::make_unique<HdcDpiModifier>(graphics, Size{4096, 4096}, RoundToInt(unit_converter.dpi));
}

GraphicsToLayoutUnitsModifier::~GraphicsToLayoutUnitsModifier() {
  try {
    // Released by hand, because as a member it would be destroyed only after this body, when the
    // page unit and scale had already changed back. The steps undo the constructor in reverse.
    hdc_dpi_modifier_.reset();
    IPainter& painter = graphics_->Painter();
    painter.SetPageUnit(old_unit_);
    painter.SetPageScale(old_scale_);
    graphics_->ResetTransform();
    painter.SetTransform(old_matrix_);
  } catch (...) {  // NOLINT(bugprone-empty-catch): a destructor must not throw
  }
}

HdcOriginModifier::HdcOriginModifier(Graphics& graphics, PointF new_origin, float zoom_factor,
                                     Mode mode)
    : graphics_(&graphics) {
  HdcOriginModifier::SetHDCOrigin(new_origin, zoom_factor, mode);
}

HdcOriginModifier::~HdcOriginModifier() { graphics_->Painter().SetWindowOrigin(old_origin_); }

// The painter's current origin overwrites old_origin_, so a second call on one modifier would lose
// the value the destructor needs. The zoom factor must not be 0.
void HdcOriginModifier::SetHDCOrigin(PointF new_origin, float zoom_factor, Mode mode) {
  IPainter& painter = graphics_->Painter();
  old_origin_ = painter.WindowOrigin();
  // A window origin is subtracted from logical coordinates, so the negative sign moves drawing
  // towards positive x and y. For a new origin of 100 at zoom 2 this is -50; Combine with an old
  // origin of 30 adds 15 and gives -35.
  Point origin{-RoundToInt(new_origin.x / zoom_factor), -RoundToInt(new_origin.y / zoom_factor)};
  if (mode == Mode::Combine) {
    origin.x += RoundToInt(old_origin_.x / zoom_factor);
    origin.y += RoundToInt(old_origin_.y / zoom_factor);
  }
  painter.SetWindowOrigin(origin);
}

HdcZoomModifier::HdcZoomModifier(Graphics& graphics, float zoom_factor) : graphics_(&graphics) {
  HdcZoomModifier::ZoomHDC(zoom_factor);
}

HdcZoomModifier::~HdcZoomModifier() { HdcZoomModifier::RestoreHDC(); }

void HdcZoomModifier::RestoreHDC() { graphics_->Painter().SetWindowExtent(old_window_extent_); }

// Fewer logical units over the same viewport make everything larger: at zoom 2 an extent of 1000
// becomes 500. The extent saved here is what RestoreHDC writes back, so this runs once per
// modifier.
void HdcZoomModifier::ZoomHDC(float zoom_factor) {
  IPainter& painter = graphics_->Painter();
  old_window_extent_ = painter.WindowExtent();
  painter.SetWindowExtent({RoundToInt(old_window_extent_.cx / zoom_factor),
                           RoundToInt(old_window_extent_.cy / zoom_factor)});
}

void LinearGradientBrush::SetSigmaBellShape(float focus, float scale) {
  // The ranges are tested in negated form so that NaN is refused as well; a refused call leaves
  // the former shape in place.
  if (!(focus >= 0 && focus <= 1) || !(scale >= 0 && scale <= 1)) {
    throw GraphicsException(GraphicsException::Status::InvalidParameter);
  }
  sigma_bell_ = std::pair(focus, scale);
}

bool GPColorPen::Equals(const GPColorPen& other) const {
  const Pen& a = pen_;
  const Pen& b = other.pen_;
  // The tolerance grows with the wider pen. For two pens of width 0 it is 0, and they still match
  // because the comparison includes equality.
  const float tolerance = std::max(std::abs(a.width), std::abs(b.width)) * 1e-7f;
  return a.color == b.color && std::abs(a.width - b.width) <= tolerance && a.style == b.style &&
         a.dash_pattern == b.dash_pattern;
}

int32_t GPColorPen::GetHashCode() const {
  const auto width_bits = std::bit_cast<uint32_t>(pen_.width);
  // Only the presence of a dash pattern counts, and the style not at all, so pens that differ just
  // in those details share a hash and are told apart by Equals.
  const uint32_t dash = pen_.dash_pattern.empty() ? 0 : 1u << 24;
  return static_cast<int32_t>(width_bits ^ pen_.color ^ dash);
}

}  // namespace qw::painting
