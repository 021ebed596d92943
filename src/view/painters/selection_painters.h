// How selection items are drawn: text rows as filled rectangles, a selected picture or shape as a
// frame with eight resize handles and a rotation handle (rotated with the object), a floating
// object's anchor as an icon left of its anchor. The painter registry chooses a painter by the
// item's exact kind; the view painter fills it for each paint.
//
// Coordinates are layout units of the page: the painter given is the page's.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "layout/boxes/selection_layout_items.h"
#include "model/core/geometry.h"
#include "view/painting/not_printable_marks.h"

namespace qw {

class CustomMark;
class Painter;

// Colours of the handles and frames, ARGB.
struct SelectionPainterColors {
  // The fill of the eight resize handles runs from white to this at their middle.
  static constexpr uint32_t kHotZoneGradientColor = 0xFFCAEAED;
  static constexpr uint32_t kRotationHotZoneGradientColor = 0xFF88E43A;
  static constexpr uint32_t kHotZoneBorderColor = 0xFF808080;
  static constexpr uint32_t kRectangularObjectBorderColor = 0xFF5A93D3;
  static constexpr int32_t kRectangularObjectBorderWidth = 1;
  // The fill of selected text, half transparent.
  static constexpr uint32_t kSelectionColor = 0x7F5097E3;
};

// One band of a handle's gradient fill: the canvas has solid fills only, so the vertical
// gradient with its bell shape is laid down in bands, white at the edges, the colour at the
// middle.
struct GradientBand {
  Rect bounds;
  uint32_t color = 0;
};

class OfficeSelectionPainter {
 public:
  explicit OfficeSelectionPainter(Painter& graphics) : graphics_(graphics) {}
  virtual ~OfficeSelectionPainter();
  OfficeSelectionPainter(const OfficeSelectionPainter&) = delete;
  OfficeSelectionPainter& operator=(const OfficeSelectionPainter&) = delete;

  Painter& Graphics() const { return graphics_; }

  virtual void DrawRectangularHotZone(const Rect& bounds, uint32_t color);
  virtual void DrawEllipticHotZone(const Rect& bounds, uint32_t color);
  // The bands of a vertical gradient from white to `color` at the middle and back.
  virtual std::vector<GradientBand> CreateFillBrush(const Rect& bounds, uint32_t color) const;
  virtual void FillRectangle(const Rect& bounds) = 0;
  virtual void DrawRectangle(const Rect& bounds) = 0;
  virtual void DrawLine(Point from, Point to) = 0;

  // Nothing is pushed (false) for a whole number of turns.
  [[nodiscard]] bool TryPushRotationTransform(Point center, float angle_in_degrees);
  void PushRotationTransform(Point center, float angle_in_degrees);
  void PopTransform();
  // High-quality smoothing around the call; restored also when it throws.
  void DrawInHighQuality(const std::function<void(Painter&)>& draw);
  // High-quality smoothing and pixel offset around the call; restored also when it throws.
  void FillInHighQuality(const std::function<void(Painter&)>& fill);

 private:
  Painter& graphics_;
  int32_t transforms_stack_ = 0;  // rotations pushed and not yet popped
};

// Dispatches by item and by handle.
class RichEditSelectionPainter : public OfficeSelectionPainter,
                                 public ISelectionPainter,
                                 public IHotZoneVisitor {
 public:
  using OfficeSelectionPainter::OfficeSelectionPainter;

  virtual void DrawHotZone(const HotZone& hot_zone) { hot_zone.Accept(*this); }
  // ISelectionPainter
  void DrawRow(const RowSelectionLayoutBase& item) override;
  void DrawRectangularObject(const RectangularObjectSelectionLayoutBase& item) override;
  void DrawFloatingObjectAnchor(const FloatingObjectAnchorSelectionLayout& item) override;
  // Where the anchor icon goes: its right edge on the anchor's left edge, at a whole pixel.
  static Rect AnchorIconBounds(const FloatingObjectAnchorSelectionLayout& item);

  // IHotZoneVisitor: corners round, sides square, the rotation handle on its line.
  void Visit(const RectangularObjectTopLeftHotZone& zone) override;
  void Visit(const RectangularObjectTopMiddleHotZone& zone) override;
  void Visit(const RectangularObjectTopRightHotZone& zone) override;
  void Visit(const RectangularObjectMiddleLeftHotZone& zone) override;
  void Visit(const RectangularObjectMiddleRightHotZone& zone) override;
  void Visit(const RectangularObjectBottomLeftHotZone& zone) override;
  void Visit(const RectangularObjectBottomMiddleHotZone& zone) override;
  void Visit(const RectangularObjectBottomRightHotZone& zone) override;
  void Visit(const RectangularObjectRotationHotZone& zone) override;

 private:
  void DrawAnchorIcon(const Rect& bounds);
};

// Text selections: the half-transparent selection colour everywhere.
class SemitransparentSelectionPainter final : public RichEditSelectionPainter {
 public:
  using RichEditSelectionPainter::RichEditSelectionPainter;
  void FillRectangle(const Rect& bounds) override;
  void DrawRectangle(const Rect& bounds) override;
  void DrawLine(Point from, Point to) override;
};

// Objects: filled in the selection colour, framed and lined in the object frame colour.
class RectangularObjectSelectionPainter final : public RichEditSelectionPainter {
 public:
  using RichEditSelectionPainter::RichEditSelectionPainter;
  void FillRectangle(const Rect& bounds) override;
  void DrawRectangle(const Rect& bounds) override;
  void DrawLine(Point from, Point to) override;
};

// Painters by item kind, owning them; the lookup is by exact kind, else the default.
class RichEditPaintersBase {
 public:
  RichEditPaintersBase() = default;
  virtual ~RichEditPaintersBase();
  RichEditPaintersBase(const RichEditPaintersBase&) = delete;
  RichEditPaintersBase& operator=(const RichEditPaintersBase&) = delete;

  // Replaces (and frees) a painter registered before for the kind.
  void Add(SelectionLayoutItemKind item_class, std::unique_ptr<RichEditSelectionPainter> painter);
  void AddDefault(std::unique_ptr<RichEditSelectionPainter> painter);
  // The default stays: it is only ever replaced.
  void RemoveDefault() {}
  RichEditSelectionPainter* Get(SelectionLayoutItemKind item_class) const;
  // Empties the kinds; the default painter stays.
  void Clear();

 private:
  std::unique_ptr<RichEditSelectionPainter> default_painter_;
  std::map<SelectionLayoutItemKind, std::unique_ptr<RichEditSelectionPainter>> painters_;
};

class RichEditSelectionPainters final : public RichEditPaintersBase {
 public:
  void AddRectangularObjectSelectionPainter(std::unique_ptr<RichEditSelectionPainter> painter) {
    Add(SelectionLayoutItemKind::RectangularObject, std::move(painter));
  }
};

// The view never holds a hover item: nothing to paint.
class RichEditHoverPainters {};

// A custom mark the paint found, with its bounds on the device.
class CustomMarkVisualInfo {
 public:
  CustomMarkVisualInfo(const CustomMark* custom_mark, const Rect& bounds)
      : custom_mark_(custom_mark), bounds_(bounds) {}
  const CustomMark* Mark() const { return custom_mark_; }
  const Rect& Bounds() const { return bounds_; }
  void SetBounds(const Rect& value) { bounds_ = value; }

 private:
  const CustomMark* custom_mark_;  // not owned
  Rect bounds_;
};

using CustomMarkVisualInfoCollection = std::vector<CustomMarkVisualInfo>;

// Collects the custom marks of one paint of the control.
class CustomMarkExporter final : public ICustomMarkExporter {
 public:
  CustomMarkVisualInfoCollection& CustomMarkVisualInfos() { return visual_infos_; }
  const CustomMarkVisualInfoCollection& CustomMarkVisualInfos() const { return visual_infos_; }
  void ExportCustomMarkBox(const CustomMark* custom_mark, const Rect& bounds) {
    visual_infos_.emplace_back(custom_mark, bounds);
  }

 private:
  CustomMarkVisualInfoCollection visual_infos_;
};

}  // namespace qw
