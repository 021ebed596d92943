// Where a floating object or a paragraph frame stands and how large it is.
//
// The size controller sizes an object with its top-left at the origin (editing uses it to size
// objects); the size-and-position controller places it on the page from what the text being laid
// out tells it through IFloatingObjectPlacementSource. The position calculators turn an alignment
// or offset against page, margin, column, character, line or paragraph into layout coordinates, and
// back.
#pragma once

#include <cstdint>

#include "model/core/geometry.h"
#include "model/document/floating_object_layout_modifier.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/floating_object_properties.h"
#include "model/formatting/frame_formatting_info.h"
#include "model/formatting/shape_properties.h"

namespace qw {

class DocumentModelUnitToLayoutUnitConverter;
class FloatingObjectAnchorBox;
class MergedFrameProperties;
class ParagraphFrameBox;
class PieceTable;
class Row;

// Where a paragraph frame asks to stand, model units.
class IParagraphFrameLocation {
 public:
  virtual int32_t X() const = 0;
  virtual int32_t Y() const = 0;
  virtual ParagraphFrameHorizontalPositionAlignment HorizontalPositionAlignment() const = 0;
  virtual ParagraphFrameVerticalPositionAlignment VerticalPositionAlignment() const = 0;
  virtual ParagraphFrameHorizontalPositionType HorizontalPositionType() const = 0;
  virtual ParagraphFrameVerticalPositionType VerticalPositionType() const = 0;
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;

 protected:
  ~IParagraphFrameLocation() = default;
};

// A frame location by values; also what merged frame properties give.
struct ParagraphFrameLocation final : IParagraphFrameLocation {
  ParagraphFrameLocation() = default;
  explicit ParagraphFrameLocation(const MergedFrameProperties& properties);

  int32_t X() const override { return x; }
  int32_t Y() const override { return y; }
  ParagraphFrameHorizontalPositionAlignment HorizontalPositionAlignment() const override {
    return horizontal_alignment;
  }
  ParagraphFrameVerticalPositionAlignment VerticalPositionAlignment() const override {
    return vertical_alignment;
  }
  ParagraphFrameHorizontalPositionType HorizontalPositionType() const override {
    return horizontal_type;
  }
  ParagraphFrameVerticalPositionType VerticalPositionType() const override { return vertical_type; }
  int32_t Width() const override { return width; }
  int32_t Height() const override { return height; }

  int32_t x = 0;
  int32_t y = 0;
  ParagraphFrameHorizontalPositionAlignment horizontal_alignment =
      ParagraphFrameHorizontalPositionAlignment::None;
  ParagraphFrameVerticalPositionAlignment vertical_alignment =
      ParagraphFrameVerticalPositionAlignment::None;
  ParagraphFrameHorizontalPositionType horizontal_type = ParagraphFrameHorizontalPositionType::Page;
  ParagraphFrameVerticalPositionType vertical_type = ParagraphFrameVerticalPositionType::Page;
  int32_t width = 0;
  int32_t height = 0;
};

// Results in layout units, sizes in model units; every sum is taken in 64 bits and clamped, as
// offsets, sizes and percentages come from files.
class PositionCalculatorBase {
 public:
  explicit PositionCalculatorBase(const DocumentModelUnitToLayoutUnitConverter& converter)
      : converter_(converter) {}

 protected:
  const DocumentModelUnitToLayoutUnitConverter& converter_;
};

class FloatingObjectHorizontalPositionCalculator : public PositionCalculatorBase {
 public:
  using PositionCalculatorBase::PositionCalculatorBase;
  int32_t CalculateAbsolutePosition(const IFloatingDrawingObjectPlacement& placement,
                                    const FloatingObjectTargetPlacementInfo& info,
                                    int32_t width) const;
  int32_t CalculateActualWidth(const IFloatingDrawingObjectPlacement& placement,
                               const FloatingObjectTargetPlacementInfo& info) const;
  // The model-unit offset that puts the object at `x`.
  int32_t CalculateOffset(RichEditShapeRelativeHorizontalPosition type, int32_t x,
                          const FloatingObjectTargetPlacementInfo& info) const;

 private:
  int32_t OffsetBase(RichEditShapeRelativeHorizontalPosition type,
                     const FloatingObjectTargetPlacementInfo& info) const;
  static int32_t Reference(RichEditShapeRelativeHorizontalPosition type,
                           const FloatingObjectTargetPlacementInfo& info);
};

class FloatingObjectVerticalPositionCalculator : public PositionCalculatorBase {
 public:
  using PositionCalculatorBase::PositionCalculatorBase;
  int32_t CalculateAbsolutePosition(const IFloatingDrawingObjectPlacement& placement,
                                    const FloatingObjectTargetPlacementInfo& info,
                                    int32_t height) const;
  int32_t CalculateActualHeight(const IFloatingDrawingObjectPlacement& placement,
                                const FloatingObjectTargetPlacementInfo& info) const;
  int32_t CalculateOffset(RichEditShapeRelativeVerticalPosition type, int32_t y,
                          const FloatingObjectTargetPlacementInfo& info) const;

 private:
  int32_t OffsetBase(RichEditShapeRelativeVerticalPosition type,
                     const FloatingObjectTargetPlacementInfo& info) const;
  static int32_t Reference(RichEditShapeRelativeVerticalPosition type,
                           const FloatingObjectTargetPlacementInfo& info);
};

class ParagraphFrameHorizontalPositionCalculator : public PositionCalculatorBase {
 public:
  using PositionCalculatorBase::PositionCalculatorBase;
  int32_t CalculateAbsolutePosition(const IParagraphFrameLocation& location,
                                    const FloatingObjectTargetPlacementInfo& info,
                                    int32_t width) const;
};

class ParagraphFrameVerticalPositionCalculator : public PositionCalculatorBase {
 public:
  using PositionCalculatorBase::PositionCalculatorBase;
  int32_t CalculateAbsolutePosition(const IParagraphFrameLocation& location,
                                    const FloatingObjectTargetPlacementInfo& info,
                                    int32_t height) const;
};

// Sizes with the object at the origin.
class FloatingObjectSizeController {
 public:
  explicit FloatingObjectSizeController(PieceTable& piece_table) : piece_table_(piece_table) {}
  virtual ~FloatingObjectSizeController() = default;
  FloatingObjectSizeController(const FloatingObjectSizeController&) = delete;
  FloatingObjectSizeController& operator=(const FloatingObjectSizeController&) = delete;

  PieceTable& GetPieceTable() const { return piece_table_; }

  // Fills the anchor box's shape, content, actual and actual-size bounds from its run.
  void UpdateFloatingObjectBox(FloatingObjectAnchorBox& anchor_box);
  // Fills the frame box's rectangles from its paragraph's frame properties and borders.
  void UpdateParagraphFrameBox(ParagraphFrameBox& paragraph_frame_box);

  virtual Rect CorrectHorizontalPosition(const Rect& bounds,
                                         const IFloatingDrawingObjectPlacement& /*placement*/) {
    return bounds;
  }
  virtual Rect CorrectVerticalPosition(const Rect& bounds,
                                       const IFloatingDrawingObjectPlacement& /*placement*/) {
    return bounds;
  }
  // The placed object grown by a visible outline; layout units.
  virtual Rect CalculateObjectBounds(const IFloatingDrawingObjectPlacement& placement,
                                     const ShapeInfo& shape, bool is_text_box);
  virtual Rect CalculateFrameBounds(const IParagraphFrameLocation& location);
  virtual Rect CalculateContentBounds(const IFloatingDrawingObjectPlacement& placement,
                                      const ShapeInfo& shape, const Rect& shape_bounds);
  // The bounds grown by the wrap distances (model units).
  virtual Rect CalculateActualBounds(const FloatingObjectInfo& properties, const Rect& bounds);
  // The top-left in layout units, the size in model units.
  virtual Rect CalculateObjectRect(const IFloatingDrawingObjectPlacement& placement,
                                   const ShapeInfo& shape);
  virtual Rect CalculateFrameRect(const IParagraphFrameLocation& location);

  // The object turned by `rotation` (model units) as a placement of its bounding box's size.
  ExplicitFloatingDrawingObjectPlacement CreateRotatedPlacement(
      const IFloatingDrawingObjectPlacement& placement, int32_t rotation, bool resize) const;
  // The placement itself; with `resize` (the shape follows its text) without a relative height.
  static ExplicitFloatingDrawingObjectPlacement GetPlacement(
      const IFloatingDrawingObjectPlacement& placement, bool resize);
  static Rect CenterHorizontally(const Rect& rect, const Rect& on);
  static Rect CenterVertically(const Rect& rect, const Rect& on);

 protected:
  const DocumentModelUnitToLayoutUnitConverter& Converter() const;
  int32_t ToLayoutUnits(int64_t model_value) const;

 private:
  PieceTable& piece_table_;
};

// What placing an object asks of the text being laid out. The formatter answers it (its rows
// controller's floating-objects share), which lies above this library: the story, the rectangles
// an object is placed against, and the row its anchor stands in.
class IFloatingObjectPlacementSource {
 public:
  virtual ~IFloatingObjectPlacementSource() = default;
  virtual PieceTable& GetPieceTable() const = 0;
  // The page, client and column rectangles and the origin the object is placed against; an
  // object laid out in a table cell stands against the cell's column and page bounds.
  virtual FloatingObjectTargetPlacementInfo CreatePlacementInfo(
      bool layout_in_table_cell) const = 0;
  // Null before the first row.
  virtual const Row* CurrentRow() const = 0;

 protected:
  IFloatingObjectPlacementSource() = default;
  IFloatingObjectPlacementSource(const IFloatingObjectPlacementSource&) = default;
  IFloatingObjectPlacementSource& operator=(const IFloatingObjectPlacementSource&) = default;
};

// Places objects on the page being laid out, from the state of the text around their anchors.
class FloatingObjectSizeAndPositionController : public FloatingObjectSizeController {
 public:
  explicit FloatingObjectSizeAndPositionController(IFloatingObjectPlacementSource& source);

  IFloatingObjectPlacementSource& PlacementSource() const { return source_; }

  Rect CorrectHorizontalPosition(const Rect& bounds,
                                 const IFloatingDrawingObjectPlacement& placement) override;
  Rect CorrectVerticalPosition(const Rect& bounds,
                               const IFloatingDrawingObjectPlacement& placement) override;
  Rect CalculateObjectRect(const IFloatingDrawingObjectPlacement& placement,
                           const ShapeInfo& shape) override;
  Rect CalculateFrameRect(const IParagraphFrameLocation& location) override;
  virtual int32_t CalculateObjectX(const IFloatingDrawingObjectPlacement& placement,
                                   const FloatingObjectTargetPlacementInfo& info, int32_t width);
  virtual int32_t CalculateObjectY(const IFloatingDrawingObjectPlacement& placement,
                                   const FloatingObjectTargetPlacementInfo& info, int32_t height);
  virtual int32_t CalculateObjectWidth(const IFloatingDrawingObjectPlacement& placement,
                                       const FloatingObjectTargetPlacementInfo& info);
  virtual int32_t CalculateObjectHeight(const IFloatingDrawingObjectPlacement& placement,
                                        const FloatingObjectTargetPlacementInfo& info);
  virtual int32_t CalculateFrameX(const IParagraphFrameLocation& location,
                                  const FloatingObjectTargetPlacementInfo& info, int32_t width);
  virtual int32_t CalculateFrameY(const IParagraphFrameLocation& location,
                                  const FloatingObjectTargetPlacementInfo& info, int32_t height);
  // The page, client and column rectangles and the origin the object is placed against.
  FloatingObjectTargetPlacementInfo CreatePlacementInfo(
      const IFloatingDrawingObjectPlacement* placement) const;

 private:
  IFloatingObjectPlacementSource& source_;
};

}  // namespace qw
