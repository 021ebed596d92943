// The layout items of a selection: rectangles over selected rows, and the frame of a selected
// picture or floating object with its resize and rotation handles and its anchor mark. The views
// create them for each layout pass of the selection, update them once and draw them; the mouse
// acts on the handles through their hot zones.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/ref_counted.h"
#include "model/core/geometry.h"

namespace qw {

class BoxBase;
class CustomPieceTable;
class DocumentLayoutUnitConverter;
class FloatingObjectAnchorSelectionLayout;
class Page;
class RectangularObjectSelectionLayoutBase;
class RowSelectionLayoutBase;

// The control's state of a touch gesture, which hot zones consult: while a gesture is in use the
// handles take their enlarged (touch) size.
class IGestureStateIndicator {
 public:
  virtual bool UseEnlargedHotZones() const = 0;

 protected:
  ~IGestureStateIndicator() = default;
};

class ISelectionPainter {
 public:
  virtual void DrawRectangularObject(const RectangularObjectSelectionLayoutBase& item) = 0;
  virtual void DrawRow(const RowSelectionLayoutBase& item) = 0;
  virtual void DrawFloatingObjectAnchor(const FloatingObjectAnchorSelectionLayout& item) = 0;

 protected:
  ~ISelectionPainter() = default;
};

enum class SelectionLayoutItemKind : uint8_t {
  Row,
  EntireRow,
  RectangularObject,
  ResizableRectangularObject,
  FloatingObjectAnchor,
  // The view's own items: a whole table cell, and the layout of one selection item.
  TableCell,
  Document
};

class ISelectionLayoutItem {
 public:
  virtual ~ISelectionLayoutItem() = default;
  virtual void Draw(ISelectionPainter& painter) = 0;
  // Whether the item is valid.
  virtual bool Update() = 0;
  virtual bool HitTest(int32_t log_position, Point point) = 0;
  virtual SelectionLayoutItemKind Kind() const = 0;
};

using SelectionLayoutItemPtr = std::shared_ptr<ISelectionLayoutItem>;

class SelectionLayoutItemList {
 public:
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  ISelectionLayoutItem& GetItem(int32_t index) const;
  void Add(SelectionLayoutItemPtr item) { items_.push_back(std::move(item)); }
  void AddRange(const SelectionLayoutItemList& other);
  ISelectionLayoutItem& First() const { return GetItem(0); }
  ISelectionLayoutItem& Last() const { return GetItem(Count() - 1); }

 private:
  std::vector<SelectionLayoutItemPtr> items_;
};

// A place in the layout, laid out to the row: the character box there and its row.
struct SelectionLayoutPosition {
  Rect character_bounds;
  Rect row_bounds;
  std::optional<Rect> row_first_box_bounds;
  std::optional<Rect> row_last_box_bounds;
};

class RectangularObjectBottomLeftHotZone;
class RectangularObjectBottomMiddleHotZone;
class RectangularObjectBottomRightHotZone;
class RectangularObjectMiddleLeftHotZone;
class RectangularObjectMiddleRightHotZone;
class RectangularObjectRotationHotZone;
class RectangularObjectTopLeftHotZone;
class RectangularObjectTopMiddleHotZone;
class RectangularObjectTopRightHotZone;

// One operation per kind of handle, in the order of the frame: the corners and sides from the top
// left, then the rotation handle.
class IHotZoneVisitor {
 public:
  virtual void Visit(const RectangularObjectTopLeftHotZone& zone) = 0;
  virtual void Visit(const RectangularObjectTopMiddleHotZone& zone) = 0;
  virtual void Visit(const RectangularObjectTopRightHotZone& zone) = 0;
  virtual void Visit(const RectangularObjectMiddleLeftHotZone& zone) = 0;
  virtual void Visit(const RectangularObjectMiddleRightHotZone& zone) = 0;
  virtual void Visit(const RectangularObjectBottomLeftHotZone& zone) = 0;
  virtual void Visit(const RectangularObjectBottomMiddleHotZone& zone) = 0;
  virtual void Visit(const RectangularObjectBottomRightHotZone& zone) = 0;
  virtual void Visit(const RectangularObjectRotationHotZone& zone) = 0;

 protected:
  ~IHotZoneVisitor() = default;
};

// Something the mouse can grab: a square, and a larger square that still catches the mouse.
class HotZone {
 public:
  virtual ~HotZone() = default;
  virtual void Accept(IHotZoneVisitor& visitor) const = 0;
  const Rect& Bounds() const { return bounds_; }
  void SetBounds(const Rect& value) { bounds_ = value; }
  const Rect& ExtendedBounds() const { return extended_bounds_; }
  void SetExtendedBounds(const Rect& value) { extended_bounds_ = value; }
  // The rotation of the object the zone belongs to, in 1/60000 degree; hit tests undo it.
  int32_t HitTestTransform() const { return hit_test_transform_; }
  void SetHitTestTransform(int32_t value) { hit_test_transform_ = value; }
  IGestureStateIndicator* GestureStateIndicator() const { return gesture_state_indicator_; }
  void SetGestureStateIndicator(IGestureStateIndicator* value) { gesture_state_indicator_ = value; }
  // The object the handle belongs to and the story its selection is in; null until placed.
  BoxBase* Box() const { return box_; }
  CustomPieceTable* PieceTable() const { return piece_table_; }
  void SetObject(BoxBase& box, CustomPieceTable& piece_table) {
    box_ = &box;
    piece_table_ = &piece_table;
  }

 private:
  BoxBase* box_ = nullptr;  // not owned: the selection item that placed the zone holds the box
  CustomPieceTable* piece_table_ = nullptr;  // not owned
  Rect bounds_;
  Rect extended_bounds_;
  int32_t hit_test_transform_ = 0;
  IGestureStateIndicator* gesture_state_indicator_ =
      nullptr;  // not owned; the control's, when it has one
};

class RectangularObjectRotationHotZone : public HotZone {
 public:
  void Accept(IHotZoneVisitor& visitor) const override { visitor.Visit(*this); }
  Point LineEnd() const { return line_end_; }
  void SetLineEnd(Point value) { line_end_ = value; }

 private:
  Point line_end_;
};

class RectangularObjectTopLeftHotZone : public HotZone {
 public:
  void Accept(IHotZoneVisitor& visitor) const override { visitor.Visit(*this); }
};
class RectangularObjectTopRightHotZone : public HotZone {
 public:
  void Accept(IHotZoneVisitor& visitor) const override { visitor.Visit(*this); }
};
class RectangularObjectBottomLeftHotZone : public HotZone {
 public:
  void Accept(IHotZoneVisitor& visitor) const override { visitor.Visit(*this); }
};
class RectangularObjectBottomRightHotZone : public HotZone {
 public:
  void Accept(IHotZoneVisitor& visitor) const override { visitor.Visit(*this); }
};
class RectangularObjectTopMiddleHotZone : public HotZone {
 public:
  void Accept(IHotZoneVisitor& visitor) const override { visitor.Visit(*this); }
};
class RectangularObjectBottomMiddleHotZone : public HotZone {
 public:
  void Accept(IHotZoneVisitor& visitor) const override { visitor.Visit(*this); }
};
class RectangularObjectMiddleLeftHotZone : public HotZone {
 public:
  void Accept(IHotZoneVisitor& visitor) const override { visitor.Visit(*this); }
};
class RectangularObjectMiddleRightHotZone : public HotZone {
 public:
  void Accept(IHotZoneVisitor& visitor) const override { visitor.Visit(*this); }
};

using HotZoneCollection = std::vector<std::unique_ptr<HotZone>>;

// What the items ask of the view that made them.
class ISelectionLayoutView {
 public:
  virtual const DocumentLayoutUnitConverter& UnitConverter() const = 0;
  // The document model's default resolution.
  virtual float DefaultDpi() const = 0;
  // The position laid out to the row, or nothing when the layout does not reach it.
  [[nodiscard]] virtual std::optional<SelectionLayoutPosition> CreateLayoutPosition(
      const CustomPieceTable& piece_table, int32_t log_position) = 0;
  // The hot zones of the view's last document selection layout, which owns them.
  virtual HotZoneCollection& HotZones() = 0;
  virtual IGestureStateIndicator* GestureStateIndicator() { return nullptr; }

 protected:
  ~ISelectionLayoutView() = default;
};

class RowSelectionLayoutBase : public ISelectionLayoutItem {
 public:
  explicit RowSelectionLayoutBase(qw::Page* page) : page_(page) {}
  qw::Page* Page() const { return page_; }
  const Rect& Bounds() const { return bounds_; }
  void Draw(ISelectionPainter& painter) override { painter.DrawRow(*this); }
  bool HitTest(int32_t, Point point) override;

 protected:
  void SetBounds(const Rect& value) { bounds_ = value; }

 private:
  qw::Page* page_;  // not owned
  Rect bounds_;
};

// From the start character's left and top to the end character's right and bottom.
class RowSelectionLayout : public RowSelectionLayoutBase {
 public:
  RowSelectionLayout(const SelectionLayoutPosition& start, const SelectionLayoutPosition& end,
                     qw::Page* page)
      : RowSelectionLayoutBase(page), start_(start), end_(end) {}
  bool Update() override;
  SelectionLayoutItemKind Kind() const override { return SelectionLayoutItemKind::Row; }

 private:
  SelectionLayoutPosition start_;
  SelectionLayoutPosition end_;
};

// The whole row of the start position, box to box.
class EntireRowSelectionLayout : public RowSelectionLayoutBase {
 public:
  EntireRowSelectionLayout(const SelectionLayoutPosition& start, const SelectionLayoutPosition& end,
                           qw::Page* page)
      : RowSelectionLayoutBase(page), start_(start), end_(end) {}
  bool Update() override;
  SelectionLayoutItemKind Kind() const override { return SelectionLayoutItemKind::EntireRow; }

 private:
  SelectionLayoutPosition start_;
  SelectionLayoutPosition end_;
};

class RectangularObjectSelectionLayoutBase : public ISelectionLayoutItem {
 public:
  RectangularObjectSelectionLayoutBase(ISelectionLayoutView& view, BoxBase& box, int32_t start,
                                       CustomPieceTable& piece_table);
  ~RectangularObjectSelectionLayoutBase() override;
  ISelectionLayoutView& View() const { return *view_; }
  BoxBase& Box() const { return *box_; }
  int32_t LogStart() const { return log_start_; }
  int32_t LogEnd() const { return log_start_ + 1; }
  CustomPieceTable& PieceTable() const { return *piece_table_; }
  const DocumentLayoutUnitConverter& UnitConverter() const { return view_->UnitConverter(); }

 private:
  ISelectionLayoutView* view_;  // not owned
  Ref<BoxBase> box_;
  int32_t log_start_;
  CustomPieceTable* piece_table_;  // not owned
};

class FloatingObjectAnchorSelectionLayout : public RectangularObjectSelectionLayoutBase {
 public:
  using RectangularObjectSelectionLayoutBase::RectangularObjectSelectionLayoutBase;
  const Rect& AnchorBounds() const { return anchor_bounds_; }
  void SetAnchorBounds(const Rect& value) { anchor_bounds_ = value; }
  void Draw(ISelectionPainter& painter) override { painter.DrawFloatingObjectAnchor(*this); }
  bool Update() override { return true; }
  bool HitTest(int32_t, Point point) override;
  SelectionLayoutItemKind Kind() const override {
    return SelectionLayoutItemKind::FloatingObjectAnchor;
  }

 private:
  Rect anchor_bounds_;
};

class RectangularObjectSelectionLayout : public RectangularObjectSelectionLayoutBase {
 public:
  using RectangularObjectSelectionLayoutBase::RectangularObjectSelectionLayoutBase;
  static std::shared_ptr<RectangularObjectSelectionLayout> CreateResizableLayout(
      ISelectionLayoutView& view, BoxBase& box, int32_t start, CustomPieceTable& piece_table);

  int32_t HitTestTransform() const { return hit_test_transform_; }
  void SetHitTestTransform(int32_t value) { hit_test_transform_ = value; }
  FloatingObjectAnchorSelectionLayout* Anchor() const { return anchor_.get(); }
  virtual bool Resizable() const { return false; }
  // The frame, then the anchor mark when there is one.
  void Draw(ISelectionPainter& painter) override;
  // Drops the anchor mark.
  bool Update() override;
  // Hit testing goes through the hot zones: "Not implemented!".
  bool HitTest(int32_t, Point) override;
  SelectionLayoutItemKind Kind() const override {
    return SelectionLayoutItemKind::RectangularObject;
  }

 protected:
  void SetAnchor(std::unique_ptr<FloatingObjectAnchorSelectionLayout> anchor) {
    anchor_ = std::move(anchor);
  }

 private:
  int32_t hit_test_transform_ = 0;
  std::unique_ptr<FloatingObjectAnchorSelectionLayout> anchor_;
};

class ResizableRectangularObjectSelectionLayout : public RectangularObjectSelectionLayout {
 public:
  ResizableRectangularObjectSelectionLayout(ISelectionLayoutView& view, BoxBase& box, int32_t start,
                                            CustomPieceTable& piece_table);
  int32_t HotZoneSize() const { return hot_zone_size_; }
  bool Resizable() const override { return true; }
  // The handles of the frame, enlarged about its centre when the object is small.
  bool Update() override;
  SelectionLayoutItemKind Kind() const override {
    return SelectionLayoutItemKind::ResizableRectangularObject;
  }
  // A size in layout units made an odd number of pixels at the default resolution.
  int32_t AlignSizeToPixel(int32_t size) const;
  static Rect RectangleFromCenter(int32_t x, int32_t y, int32_t size);

 private:
  bool TryCreateAnchorSelectionItem();
  void AddHotZone(std::unique_ptr<HotZone> zone, const Rect& bounds);

  int32_t hot_zone_size_;
};

}  // namespace qw
