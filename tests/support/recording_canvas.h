// A render canvas that records the calls bricks make, one line each, for tests of what a page's
// items draw and in which order.
#pragma once
#include <string>
#include <vector>

#include "base/exception.h"
#include "base/utf.h"
#include "platform/painting/render_canvas.h"

namespace qw::testing {

// Overrides the render canvas with stubs that append a text line to a shared log, so a test
// compares strings in call order instead of pixels. Calls that carry points or pictures also store
// them in side vectors, since the log holds just a count or a rectangle. Saved state shows up as a
// depth counter, and the selected font is held until a text line is drawn. Several overrides do
// nothing, so a missing log line does not prove that a call was not made.
class RecordingCanvas : public painting::RenderCanvas {
 public:
  using Rect = painting::Rect;
  std::vector<std::string> log;
  // One entry per Polyline call, in the order of the matching log lines, so the nth "Polyline"
  // line belongs to polylines[n].
  std::vector<std::vector<painting::Point>> polylines;
  std::vector<std::vector<painting::CanvasPathPoint>> paths;
  std::vector<std::shared_ptr<const Picture>> pictures;
  // SaveState calls not yet restored. A test can expect 0 at the end to prove that the saves were
  // balanced; clip saves are logged and do not count here.
  int32_t depth = 0;

  // Edges in the order left, top, right, bottom, not a width and height: left 10, top 20, right
  // 110, bottom 50 gives "10,20,110,50".
  static std::string R(const Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
  }

  void SetCanvasExts(painting::Size s, int32_t, int32_t, Rect) override { size_ = s; }
  painting::Size PageSize() const override { return size_; }
  // The origin and the transform read back as default values whatever was set, so logged
  // coordinates are the ones the caller passed.
  painting::Point WindowOrg() const override { return {}; }
  void SetWindowOrg(painting::Point) override {}
  painting::Matrix WorldTransform() const override { return {}; }
  void SetWorldTransform(const painting::Matrix&) override {}
  void SaveState() override { ++depth; }
  void RestoreState() override {
    // An unmatched restore fails at once rather than letting the depth go negative.
    if (depth == 0) throw Exception(u"nothing saved");
    --depth;
  }
  void SaveClipRgn() override { log.push_back("SaveClipRgn"); }
  void RestoreClipRgn() override { log.push_back("RestoreClipRgn"); }
  int32_t IntersectClipRgn(const Rect& r) override {
    log.push_back("IntersectClipRgn " + R(r));
    return 3;
  }
  int32_t ExcludeClipRect(const Rect&) override { return 3; }
  // Everything counts as visible, so code that asks before it draws goes on to draw and is logged.
  bool IsRectVisible(const Rect&) const override { return true; }
  void IntersectClipRects(std::span<const Rect> rects) override {
    log.push_back("IntersectClipRects " + std::to_string(rects.size()));
  }
  std::unique_ptr<painting::CanvasClip> GetClip() const override {
    return std::make_unique<painting::CanvasClip>();
  }
  void SetClip(const painting::CanvasClip&) override { log.push_back("SetClip"); }
  void FillRect(const Rect& r, painting::CanvasColor c) override {
    log.push_back("FillRect " + R(r) + " " + std::to_string(c));
  }
  void FillRectEx(const Rect& r, painting::CanvasColor c, const painting::CanvasBrush*) override {
    // Logged as a plain "FillRect" line; the brush is dropped, so the log cannot tell the two
    // calls apart.
    FillRect(r, c);
  }
  void FillEllipse(const Rect& r, painting::CanvasColor c, const painting::CanvasBrush*) override {
    log.push_back("FillEllipse " + R(r) + " " + std::to_string(c));
  }
  void FillRoundRect(const Rect&, int32_t, int32_t, painting::CanvasColor,
                     const painting::CanvasBrush*) override {}
  void FillEdgeRegion(const Rect&, painting::CanvasColor, bool,
                      const painting::EdgePatternBits&) override {}
  void DrawFrame(const Rect& r, painting::CanvasColor c, painting::CanvasColor, int32_t w,
                 int32_t) override {
    // Holds the first colour and the first width; the second of each is left out.
    log.push_back("DrawFrame " + R(r) + " " + std::to_string(c) + " " + std::to_string(w));
  }
  void DrawEllipseFrame(const Rect& r, painting::CanvasColor c, int32_t w) override {
    log.push_back("DrawEllipseFrame " + R(r) + " " + std::to_string(c) + " " + std::to_string(w));
  }
  void DrawRoundFrame(const Rect&, int32_t, int32_t, painting::CanvasColor, int32_t) override {}
  void Pie(const Rect&, painting::Point, painting::Point, painting::CanvasColor) override {}
  void Polyline(std::span<const painting::Point> p, painting::CanvasColor c, int32_t w) override {
    // The span does not own its points, so they are copied for checks after the call.
    polylines.emplace_back(p.begin(), p.end());
    log.push_back("Polyline " + std::to_string(p.size()) + " " + std::to_string(c) + " " +
                  std::to_string(w));
  }
  void Polygon(std::span<const painting::Point>, painting::CanvasColor, painting::CanvasColor,
               int32_t, int32_t) override {}
  void PolyBezier(std::span<const painting::Point> p, painting::CanvasColor c, double,
                  painting::CanvasColor back) override {
    // The double argument is not logged; the last number is the back colour.
    log.push_back("PolyBezier " + std::to_string(p.size()) + " " + std::to_string(c) + " " +
                  std::to_string(back));
  }
  void DrawPath(std::span<const painting::CanvasPathPoint> p, const Rect&, painting::CanvasColor c,
                double, painting::CanvasColor back) override {
    paths.emplace_back(p.begin(), p.end());
    log.push_back("DrawPath " + std::to_string(p.size()) + " " + std::to_string(c) + " " +
                  std::to_string(back));
  }
  void StretchDrawGraphic(const std::shared_ptr<const Picture>& p, const Rect& r) override {
    // Sharing ownership keeps the picture alive after the page's items are gone and lets a test
    // compare pointers.
    pictures.push_back(p);
    log.push_back("StretchDrawGraphic " + R(r));
  }
  void DrawMetafile(std::span<const uint8_t> m, const Rect& r) override {
    // Logs the byte count alone, so two metafiles of equal size look the same here.
    log.push_back("DrawMetafile " + std::to_string(m.size()) + " " + R(r));
  }
  void TileGraphic(const std::shared_ptr<const Picture>&, const Rect&, int32_t, int32_t) override {}
  void DrawMeasuredText(const Rect& r, const painting::CanvasFont& f, std::u16string_view text,
                        std::span<const uint16_t> glyphs, std::span<const int32_t>) override {
    log.push_back("DrawMeasuredText " + R(r) + " " + Utf16ToUtf8(text) + " " +
                  std::to_string(glyphs.size()) + " " + std::to_string(f.em_height));
  }
  void DrawText(const Rect&, std::u16string_view, const painting::CanvasFont&, uint32_t,
                painting::CanvasColor, int32_t, float) override {}
  int32_t CalculateTextRect(std::u16string_view, Rect&, uint32_t, const painting::CanvasFont&,
                            int32_t, painting::CanvasColor, float) override {
    // Leaves the rectangle as the caller passed it.
    return 0;
  }
  void DrawTextLine(std::u16string_view text, painting::PointF at, const Rect&, float w,
                    painting::CanvasColor, float, float, bool) override {
    // Casting to int drops fractions toward zero: x 12.9 is logged as 12 and -0.5 as 0. The em
    // height comes from the last SelectTextFont, whereas DrawMeasuredText logs that of its own
    // font argument.
    log.push_back("DrawTextLine " + Utf16ToUtf8(text) + " " + std::to_string(int(at.x)) + "," +
                  std::to_string(int(at.y)) + " " + std::to_string(int(w)) + " " +
                  std::to_string(font_.em_height));
  }
  // Not logged itself; the choice shows in later DrawTextLine lines.
  void SelectTextFont(const painting::CanvasFont& f, painting::CanvasColor) override { font_ = f; }
  const painting::CanvasFont& TextFont() const override { return font_; }

 private:
  painting::Size size_;
  painting::CanvasFont font_;
};

}  // namespace qw::testing
