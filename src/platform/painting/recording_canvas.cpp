/*
 * Keeps the drawing settings it is given and writes text lines instead of drawing. Setters store
 * their value and then log it, while drawing calls format their arguments through the small text
 * helpers and log the result. Save and Restore move copies of the settings on and off a stack; the
 * log and the glyph runs are not part of them. Coordinates are logged as passed, without the
 * transform applied.
 */
#include "platform/painting/recording_canvas.h"

#include <cmath>
#include <cstdio>

#include "base/exception.h"
#include "base/utf.h"
#include "platform/images/picture.h"

namespace qw::painting {

namespace {

// Matches by prefix, as a log line starts with the name of its call, glyph runs with "Glyphs". A
// new drawing call must be listed here or Drawn() leaves it out.
bool IsDrawing(const std::string& line) {
  static constexpr std::string_view kDrawing[] = {"FillRect",    "DrawRect",   "FillEllipse",
                                                  "FillPolygon", "DrawLines",  "Glyphs",
                                                  "DrawText",    "DrawPicture"};
  for (std::string_view name : kDrawing) {
    if (line.starts_with(name)) return true;
  }
  return false;
}

std::string Color(uint32_t color) {
  char text[16];
  std::snprintf(text, sizeof text, "#%08x", color);
  return text;
}

std::string RectText(const RectF& r) {
  return RecordingCanvas::Num(r.x) + " " + RecordingCanvas::Num(r.y) + " " +
         RecordingCanvas::Num(r.width) + " " + RecordingCanvas::Num(r.height);
}

// The dash style is not written, so a dashed pen without a pattern reads like a solid one.
std::string PenText(const Pen& pen) {
  std::string text = "pen " + RecordingCanvas::Num(pen.width) + " " + Color(pen.color);
  if (!pen.dash_pattern.empty()) {
    text += " dash";
    for (float d : pen.dash_pattern) text += " " + RecordingCanvas::Num(d);
  }
  return text;
}

std::string BrushText(const Brush& brush) {
  return Color(brush.color) + (brush.style == BrushStyle::Hatch50Percent ? " hatch" : "");
}

// Puts a space before each point, so callers add none after the call name.
std::string PointsText(std::span<const PointF> points) {
  std::string text;
  for (const PointF& p : points) {
    text += " " + RecordingCanvas::Num(p.x) + "," + RecordingCanvas::Num(p.y);
  }
  return text;
}

}  // namespace

std::string RecordingCanvas::Num(double value) {
  // Without this, -0.0004 would print as "-0.000" and end up as "-0".
  if (std::fabs(value) < 0.0005) return "0";
  char text[48];
  std::snprintf(text, sizeof text, "%.3f", value);
  std::string result = text;
  // The decimal point stops the erase: "100.000" becomes "100." and then "100", while "12.500"
  // becomes "12.5".
  result.erase(result.find_last_not_of('0') + 1);
  if (result.back() == '.') result.pop_back();
  return result;
}

std::vector<std::string> RecordingCanvas::Drawn() const {
  std::vector<std::string> drawn;
  for (const std::string& line : log_) {
    if (IsDrawing(line)) drawn.push_back(line);
  }
  return drawn;
}

void RecordingCanvas::SetTransform(const Matrix& m) {
  state_.transform = m;
  Record("SetTransform " + Num(m.m11) + " " + Num(m.m12) + " " + Num(m.m21) + " " + Num(m.m22) +
         " " + Num(m.dx) + " " + Num(m.dy));
}

void RecordingCanvas::SetClipRect(const std::optional<RectF>& rect) {
  state_.clip = rect;
  Record(rect ? "SetClip " + RectText(*rect) : std::string("SetClip none"));
}

// Only logged: ClipRect() goes on answering the rectangle set before.
void RecordingCanvas::ExcludeClipRect(const RectF& rect) {
  Record("ExcludeClip " + RectText(rect));
}

void RecordingCanvas::Save() {
  saved_.push_back(state_);
  Record("Save");
}

// Throws before it changes or logs anything when nothing is saved. The settings come back without
// setter lines, just "Restore".
void RecordingCanvas::Restore() {
  if (saved_.empty()) throw Exception(std::u16string(u"Restore without Save"));
  state_ = saved_.back();
  saved_.pop_back();
  Record("Restore");
}

void RecordingCanvas::SetSmoothing(bool high_quality) {
  state_.smoothing = high_quality;
  Record(high_quality ? "Smoothing on" : "Smoothing off");
}

void RecordingCanvas::SetHighQualityPixelOffset(bool high_quality) {
  state_.pixel_offset = high_quality;
  Record(high_quality ? "PixelOffset high" : "PixelOffset default");
}

void RecordingCanvas::FillRect(const Brush& brush, const RectF& rect) {
  Record("FillRect " + RectText(rect) + " " + BrushText(brush));
}

void RecordingCanvas::DrawRect(const Pen& pen, const RectF& rect) {
  Record("DrawRect " + RectText(rect) + " " + PenText(pen));
}

void RecordingCanvas::FillEllipse(const Brush& brush, const RectF& rect) {
  Record("FillEllipse " + RectText(rect) + " " + BrushText(brush));
}

void RecordingCanvas::FillPolygon(const Brush& brush, std::span<const PointF> points) {
  Record("FillPolygon" + PointsText(points) + " " + BrushText(brush));
}

void RecordingCanvas::DrawLines(const Pen& pen, std::span<const PointF> points) {
  Record("DrawLines" + PointsText(points) + " " + PenText(pen));
}

// The ids and advances are copied into vectors, so they outlast the caller's run; the face stays a
// borrowed pointer. The log line gives only the glyph count, so compare ids through Runs(), which
// ClearLog() does not empty.
void RecordingCanvas::DrawGlyphRun(const GlyphRun& run) {
  RecordedRun recorded{{run.glyphs.begin(), run.glyphs.end()},
                       {run.advances.begin(), run.advances.end()},
                       run.origin,
                       run.pixel_size,
                       run.color,
                       run.face};
  runs_.push_back(std::move(recorded));
  Record("Glyphs " + std::to_string(run.glyphs.size()) + " at " + Num(run.origin.x) + " " +
         Num(run.origin.y) + " size " + Num(run.pixel_size) + " " + Color(run.color));
}

void RecordingCanvas::DrawText(std::u16string_view text, const Font& font, uint32_t color,
                               PointF origin) {
  Record("DrawText " + Utf16ToUtf8(text) + " at " + Num(origin.x) + " " + Num(origin.y) + " " +
         Utf16ToUtf8(font.family) + " " + Num(font.size) + " " + Color(color));
}

// Needs no real font: each UTF-16 unit is half the font size wide, so four units at size 10
// measure 20 by 12. Measuring is not logged.
SizeF RecordingCanvas::MeasureText(std::u16string_view text, const Font& font) {
  return {static_cast<float>(text.size()) * font.size * 0.5F, font.size * 1.2F};
}

void RecordingCanvas::DrawPicture(const Picture& picture, const RectF& target) {
  Record("DrawPicture " + std::to_string(picture.Width()) + "x" + std::to_string(picture.Height()) +
         " into " + RectText(target));
}

}  // namespace qw::painting
