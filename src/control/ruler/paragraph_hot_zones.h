// The current paragraph's markers on the horizontal ruler: its tab stops, its indents (the
// first-line marker, the left triangle standing on the left-bottom box, the right marker), and
// the tab type toggle in the ruler's corner that chooses what a click on an empty part of the
// ruler makes. Positions are model units from the current column's start (inside a table from
// the cell's text start); the right indent is measured from the column's or cell's right.
#pragma once

#include <cstdint>
#include <vector>

#include "control/ruler/ruler_hot_zones.h"
#include "model/formatting/tab_formatting_info.h"

namespace qw {

class TabHotZone : public HorizontalRulerHotZone {
 public:
  TabHotZone(RulerControlBase& control, const qw::TabInfo& tab_info);
  const qw::TabInfo& OldTabInfo() const { return old_tab_info_; }
  const qw::TabInfo& TabInfo() const { return tab_info_; }
  int32_t Weight() const override { return 1; }
  // A right click drops the tab where it is.
  bool CanActivate(MouseButtons buttons) const override;
  // No limits: off the ruler the tab hides, and a drop there deletes it.
  void OnMove(Point mouse_position) override;
  void SetNewValue(int32_t value) override;
  // Delete the old stop and insert the new one as one undo step.
  void Commit(Point mouse_position) override;
  void OnMouseDoubleClick() override;
  bool IsPointInRulerArea(Point p) const;

 protected:
  // Constructors of the kinds finish with this once their CalculateBounds is in place.
  void PlaceAt(const Rect& anchor) { SetBounds(CalculateBounds(anchor)); }

 private:
  qw::TabInfo old_tab_info_;
  qw::TabInfo tab_info_;
};

// Left at the anchor.
class LeftTabHotZone final : public TabHotZone {
 public:
  LeftTabHotZone(RulerControlBase& control, const Rect& bounds, const qw::TabInfo& tab_info);
  Rect CalculateBounds(const Rect& anchor) const override;
  Ref<RulerHotZone> CreateEmptyClone() const override;
};

// Right edge at the anchor.
class RightTabHotZone final : public TabHotZone {
 public:
  RightTabHotZone(RulerControlBase& control, const Rect& bounds, const qw::TabInfo& tab_info);
  Rect CalculateBounds(const Rect& anchor) const override;
  Ref<RulerHotZone> CreateEmptyClone() const override;
};

// Centred on the anchor.
class CenterTabHotZone final : public TabHotZone {
 public:
  CenterTabHotZone(RulerControlBase& control, const Rect& bounds, const qw::TabInfo& tab_info);
  Rect CalculateBounds(const Rect& anchor) const override;
  Ref<RulerHotZone> CreateEmptyClone() const override;
};

class DecimalTabHotZone final : public TabHotZone {
 public:
  DecimalTabHotZone(RulerControlBase& control, const Rect& bounds, const qw::TabInfo& tab_info);
  Rect CalculateBounds(const Rect& anchor) const override;
  Ref<RulerHotZone> CreateEmptyClone() const override;
};

class IndentHotZone : public HorizontalRulerHotZone {
 public:
  IndentHotZone(RulerControlBase& control, int32_t indent);
  int32_t Indent() const { return indent_; }
  int32_t NewIndent() const { return new_indent_; }
  int32_t LeftBorder() const { return left_border_; }
  void SetLeftBorder(int32_t value) { left_border_ = value; }
  int32_t RightBorder() const { return right_border_; }
  void SetRightBorder(int32_t value) { right_border_ = value; }
  int32_t Weight() const override { return 2; }
  // Follows the mouse only between the limits; beyond them it stays at its last place inside.
  void OnMove(Point mouse_position) override;
  void SetNewValue(int32_t value) override;
  void OnMouseDoubleClick() override;

 protected:
  void SetNewIndentValue(int32_t value) { new_indent_ = value; }

 private:
  int32_t indent_;
  int32_t right_border_;
  int32_t left_border_;
  int32_t new_indent_;
};

class FirstLineIndentHotZone final : public IndentHotZone {
 public:
  FirstLineIndentHotZone(RulerControlBase& control, const Rect& bounds, int32_t indent,
                         int32_t left_indent);
  int32_t LeftIndent() const { return left_indent_; }
  Rect CalculateBounds(const Rect& anchor) const override;
  // Stored relative to the left indent.
  void Commit(Point mouse_position) override;
  Ref<RulerHotZone> CreateEmptyClone() const override;

 private:
  int32_t left_indent_;
};

class LeftBottomHotZone;

class LeftIndentHotZone final : public IndentHotZone {
 public:
  LeftIndentHotZone(RulerControlBase& control, const Rect& bounds, int32_t indent,
                    LeftBottomHotZone* left_bottom, int32_t first_line_indent);
  int32_t FirstLineIndent() const { return first_line_indent_; }
  Rect CalculateBounds(const Rect& anchor) const override;
  // The box moves along; the first line stays where it is on the page.
  void OnMove(Point mouse_position) override;
  void Commit(Point mouse_position) override;
  Ref<RulerHotZone> CreateEmptyClone() const override;
  // Leaves ghosts of all three left-side markers.
  void LeaveGhosts();

 private:
  LeftBottomHotZone* left_bottom_;  // the partner, kept alive by the view info
  int32_t first_line_indent_;
};

class LeftBottomHotZone final : public IndentHotZone {
 public:
  LeftBottomHotZone(RulerControlBase& control, const Rect& bounds, int32_t indent,
                    int32_t right_border, FirstLineIndentHotZone* first_line);
  Rect CalculateBounds(const Rect& anchor) const override;
  // Makes the triangle standing on the box and adds it to the view info's zones.
  void CreateLeftIndentHotZone(const Rect& bounds, std::vector<Ref<RulerHotZone>>& zones);
  LeftIndentHotZone* GetLeftIndentHotZone() const { return left_indent_; }
  FirstLineIndentHotZone* GetFirstLineHotZone() const { return first_line_; }
  void AddFakeHotZone() override;
  // All three left markers move together and stop when the first-line one would leave its limits.
  void OnMove(Point mouse_position) override;
  void Commit(Point mouse_position) override;
  Ref<RulerHotZone> CreateEmptyClone() const override;

 private:
  FirstLineIndentHotZone* first_line_;  // partners, kept alive by the view info
  LeftIndentHotZone* left_indent_ = nullptr;
};

class RightIndentHotZone final : public IndentHotZone {
 public:
  RightIndentHotZone(RulerControlBase& control, const Rect& bounds, int32_t indent);
  Rect CalculateBounds(const Rect& anchor) const override;
  void OnMove(Point mouse_position) override;
  void SetNewValue(int32_t value) override;
  void Commit(Point mouse_position) override;
  Ref<RulerHotZone> CreateEmptyClone() const override;
};

// The corner square that cycles through the kinds a click on the ruler makes.
class TabTypeToggleHotZone final : public HorizontalRulerHotZone {
 public:
  // `bounds` in pixels.
  TabTypeToggleHotZone(RulerControlBase& control, const Rect& bounds);
  const std::vector<Ref<RulerHotZone>>& HotZones() const { return hot_zones_; }
  // The kind shown now: the control's index, the first kind past the list's end.
  RulerHotZone& HotZone() const;
  const Rect& HotZoneBounds() const { return hot_zone_bounds_; }
  int32_t Weight() const override { return 0; }
  Rect CalculateBounds(const Rect& anchor) const override { return anchor; }
  int32_t GetVisualFeedbackValue(Point, const PageViewInfo*) const override { return 0; }
  void OnMouseDoubleClick() override {}
  void OnMove(Point) override {}
  void SetNewValue(int32_t) override {}
  // A click advances the cycle.
  void Commit(Point mouse_position) override;
  Ref<RulerHotZone> CreateEmptyClone() const override;

 private:
  std::vector<Ref<RulerHotZone>> CreateToggleHotZones() const;
  Rect CalculateHotZoneBounds() const;

  std::vector<Ref<RulerHotZone>> hot_zones_;
  Rect hot_zone_bounds_;
};

}  // namespace qw
