// What a user can grab on a ruler. A hot zone is a small rectangle in ruler coordinates that
// knows the document property it stands for, how it follows the mouse, where the line it draws
// across the document goes while it moves, and what it writes when it is dropped. View infos make
// and own them (counted: a drag state keeps the dragged one alive across the previews its own
// moves install).
#pragma once

#include <cstdint>

#include "base/ref_counted.h"
#include "control/ruler/ruler_control_base.h"
#include "model/core/geometry.h"
#include "platform/input/keys.h"

namespace qw {

class HorizontalRulerViewInfo;
class PageViewInfo;
class RulerControlBase;
class RulerViewInfoBase;
class SectionProperties;
class TableViewInfo;

// The page's own client bounds, in the page's layout coordinates, where the lines across the
// document are drawn (not the place the view shows the page at); empty without a page.
Rect PageClientBounds(const PageViewInfo& page_view_info);

enum class RulerCursor : uint8_t { Default, ResizeTableColumn, SizeWE, SizeNS, ResizeTableRow };

class RulerHotZone : public RefCounted {
 public:
  explicit RulerHotZone(RulerControlBase& control) : control_(control) {}

  RulerControlBase& RulerControl() const { return control_; }
  // A disabled zone is drawn with the disabled image and never activated: a drag's ghost.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value) { enabled_ = value; }
  bool Visible() const { return visible_; }
  void SetVisible(bool value) { visible_ = value; }
  // Made by a click on an empty part of the ruler: it stands for nothing in the document yet.
  bool IsNew() const { return is_new_; }
  void SetIsNew(bool value) { is_new_ = value; }
  const Rect& Bounds() const { return bounds_; }
  // Keeps the pixel copy in step.
  void SetBounds(const Rect& value);
  const Rect& DisplayBounds() const { return display_bounds_; }

  // Sorting key of the view info: higher first; so among overlapping zones a lower weight is
  // found first and drawn on top.
  virtual int32_t Weight() const = 0;
  virtual RulerCursor Cursor() const { return RulerCursor::Default; }
  // Leaves a disabled copy at the old place while dragging; at most one ghost per class.
  virtual void AddFakeHotZone();
  // Where, in the page's layout coordinates, the line across the document stands.
  virtual int32_t GetVisualFeedbackValue(Point mouse_position,
                                         const PageViewInfo* page_view_info) const = 0;
  virtual void OnMouseDoubleClick() = 0;
  virtual void OnMove(Point mouse_position) = 0;
  virtual bool CanActivate(MouseButtons buttons) const {
    return buttons == MouseButtons{MouseButton::Left};
  }
  virtual bool CanEdit() const { return true; }
  virtual void Commit(Point mouse_position) = 0;
  virtual Ref<RulerHotZone> CreateEmptyClone() const = 0;
  Ref<RulerHotZone> Clone() const;
  virtual void SetNewValue(int32_t value) = 0;

 protected:
  RulerViewInfoBase* ViewInfo() const;

 private:
  RulerControlBase& control_;
  bool enabled_ = true;
  bool visible_ = true;
  bool is_new_ = false;
  Rect bounds_;
  Rect display_bounds_;
};

class HorizontalRulerHotZone : public RulerHotZone {
 public:
  using RulerHotZone::RulerHotZone;
  // The zone's bounds for an anchor rectangle (its left and, for table borders, its top).
  virtual Rect CalculateBounds(const Rect& anchor) const = 0;
  // Layout units from the current active area's start to the ruler x.
  int32_t GetDistanceFromActiveAreaStart(int32_t x) const;
  int32_t GetVisualFeedbackValue(Point mouse_position,
                                 const PageViewInfo* page_view_info) const override;

 protected:
  HorizontalRulerViewInfo* HorizontalViewInfo() const;
  // The zone's own size, layout units.
  Size OwnSize() const;
  // Moves the zone, its size kept, to the ruler x of a model value (nothing without a view).
  void MoveToValue(int32_t value);
};

class VerticalRulerHotZone : public RulerHotZone {
 public:
  using RulerHotZone::RulerHotZone;
  int32_t Weight() const override { return 0; }
  // Vertical drags leave no ghost.
  void SetNewValue(int32_t /*value*/) override {}
  void AddFakeHotZone() override {}
  int32_t GetVisualFeedbackValue(Point mouse_position,
                                 const PageViewInfo* page_view_info) const override;
  // The value a drop hands to its command.
  virtual int32_t CalculateCommandValue(Point mouse_position) const = 0;
};

// Stands in the tab type toggle's cycle when no other kind is allowed; does nothing.
class EmptyHorizontalRulerHotZone final : public HorizontalRulerHotZone {
 public:
  EmptyHorizontalRulerHotZone(RulerControlBase& control, const Rect& bounds);
  int32_t Weight() const override { return 0; }
  Rect CalculateBounds(const Rect& anchor) const override;
  int32_t GetVisualFeedbackValue(Point, const PageViewInfo*) const override { return 0; }
  void OnMouseDoubleClick() override {}
  void OnMove(Point) override {}
  void Commit(Point) override {}
  void SetNewValue(int32_t) override {}
  Ref<RulerHotZone> CreateEmptyClone() const override;
};

// The ruler's corner square behind the toggle: hit last, drawn first.
class TabTypeToggleBackgroundHotZone final : public HorizontalRulerHotZone {
 public:
  TabTypeToggleBackgroundHotZone(RulerControlBase& control, const Rect& bounds);
  int32_t Weight() const override { return 5; }
  Rect CalculateBounds(const Rect& anchor) const override { return anchor; }
  int32_t GetVisualFeedbackValue(Point, const PageViewInfo*) const override { return 0; }
  void OnMouseDoubleClick() override {}
  void OnMove(Point) override {}
  void Commit(Point) override {}
  void SetNewValue(int32_t) override {}
  Ref<RulerHotZone> CreateEmptyClone() const override;
};

// The page margin resizers of the vertical ruler. They apply no limits of their own: the section
// commands do.
class SectionResizerHotZone : public VerticalRulerHotZone {
 public:
  SectionResizerHotZone(RulerControlBase& control, const Rect& bounds, int32_t column_index);
  int32_t ColumnIndex() const { return column_index_; }
  SectionProperties& GetSectionProperties() const;
  RulerCursor Cursor() const override { return RulerCursor::SizeNS; }
  void OnMouseDoubleClick() override;
  void OnMove(Point mouse_position) override;
  void Commit(Point mouse_position) override;
  virtual void ApplyToSectionProperties(Point mouse_position);

 protected:
  virtual RulerSectionCommand CommandKind() const = 0;

 private:
  // The view info the zone was made in, whose section properties each move changes; the control
  // keeps it pinned while the drag's previews replace it.
  RulerViewInfoBase& Origin() const;

  int32_t column_index_;
  mutable RulerViewInfoBase* origin_ = nullptr;
};

class SectionTopResizerHotZone final : public SectionResizerHotZone {
 public:
  using SectionResizerHotZone::SectionResizerHotZone;
  int32_t CalculateCommandValue(Point mouse_position) const override;
  int32_t GetVisualFeedbackValue(Point mouse_position,
                                 const PageViewInfo* page_view_info) const override;
  Ref<RulerHotZone> CreateEmptyClone() const override;

 protected:
  RulerSectionCommand CommandKind() const override {
    return RulerSectionCommand::ChangeSectionHeightByTop;
  }
};

class SectionBottomResizerHotZone final : public SectionResizerHotZone {
 public:
  using SectionResizerHotZone::SectionResizerHotZone;
  int32_t CalculateCommandValue(Point mouse_position) const override;
  Ref<RulerHotZone> CreateEmptyClone() const override;

 protected:
  RulerSectionCommand CommandKind() const override {
    return RulerSectionCommand::ChangeSectionHeightByBottom;
  }
};

// A row border of the caret's table on the vertical ruler.
class VerticalTableHotZone final : public VerticalRulerHotZone {
 public:
  VerticalTableHotZone(RulerControlBase& control, const Rect& bounds,
                       TableViewInfo* table_view_info, int32_t anchor_index);
  ~VerticalTableHotZone() override;
  TableViewInfo* GetTableViewInfo() const { return table_view_info_.Get(); }
  int32_t AnchorIndex() const { return anchor_index_; }
  RulerCursor Cursor() const override { return RulerCursor::ResizeTableRow; }
  Rect CalculateBounds(const Rect& anchor) const { return anchor; }
  // Only rows the table really has (anchor plus the piece's top row not negative).
  bool CanEdit() const override;
  void OnMouseDoubleClick() override {}
  void OnMove(Point mouse_position) override;
  // The row's height becomes a minimum of at least one point, in one undo step.
  void Commit(Point mouse_position) override;
  int32_t CalculateCommandValue(Point mouse_position) const override;
  int32_t GetVisualFeedbackValue(Point mouse_position,
                                 const PageViewInfo* page_view_info) const override;
  Ref<RulerHotZone> CreateEmptyClone() const override;
  // The minimum height a drop at the mouse gives the row, layout units.
  int32_t CalculateRowHeight(Point mouse_position) const;

 private:
  int32_t RowIndex() const;

  Ref<TableViewInfo> table_view_info_;
  int32_t anchor_index_;
};

}  // namespace qw
