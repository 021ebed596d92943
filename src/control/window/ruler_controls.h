// The two rulers of the editing control, each a small window of its own: the horizontal one along
// the top of the control's client area, the vertical one along its left. A ruler keeps the view
// info of the caret's page, column and paragraph, rebuilds it when the caret reaches another one
// (UpdateRuler), paints it with its painter, never takes the focus from the editing control and
// shows no context menu.
//
// The editing control creates both, places them (LayoutRulers) and shows each as its options and
// the active view ask.
#pragma once

#include <QFont>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "control/ruler/ruler_control_base.h"
#include "control/ruler/ruler_orientation.h"
#include "control/server/inner_rich_edit_control_owner.h"
#include "control/window/ruler_painters.h"
#include "control/window/window_control.h"

namespace qw {

class RichEditControlBase;
class RichEditView;
class RulerOptions;
enum class RichEditRulerVisibility : uint8_t;

// Whether a ruler of the given visibility shows over the view: Auto as the view's kind shows it
// by default, never without a view.
bool IsRulerShown(RichEditRulerVisibility visibility, const RichEditView* view,
                  const std::function<bool(const RichEditView&)>& shown_by_default);

class CustomRichEditRulerControl : public ControlWidget,
                                   public RulerControlBase,
                                   public IRulerControl {
 public:
  CustomRichEditRulerControl(RichEditControlBase& control, bool horizontal);
  ~CustomRichEditRulerControl() override;

  // ---- IRulerControl: what the ruler's options and the active view ask.
  bool IsVisible() const override;
  // The ruler's thickness, pixels: its height (horizontal) or width (vertical).
  int32_t GetRulerSizeInPixels() const { return thickness_; }

  // Rebuilds the view info when the caret has a place, and repaints.
  void UpdateRuler();
  // A new painter, for a new view, look or scale.
  void RecreatePainter();
  const QFont& TickMarkFont() const { return tick_mark_font_; }
  // The control's scale, which the ruler's sizes and its tick font follow.
  float ScaleFactor() const override { return ControlScale(); }
  RulerPainter& CurrentPainter() const { return *painter_; }

  // ---- RulerControlBase
  IRichEditControl* GetRichEditControl() const override;
  const qw::Orientation& GetOrientation() const override { return *orientation_; }
  const RulerPainterBase& Painter() const override { return *painter_; }
  float ZoomFactor() const override;
  float DpiX() const override;
  float DpiY() const override;
  Rect ClientRectangle() const override { return {0, 0, width(), height()}; }
  Size MeasureText(std::u16string_view text) const override;
  const HorizontalRulerOptions& HorizontalRuler() const override;
  RichEditDocumentUnit UIUnit() const override;
  bool UpdateCaretPosition(DocumentLayoutDetailsLevel level) override;
  PageViewInfo* CaretPageViewInfo() const override;
  RichEditViewType ViewType() const override;
  Rect LayoutPageClientBounds(const SectionProperties& section) const override;
  Rect FirstPageClientBounds() const override;
  // The caret page's header or footer area when it holds the selection, from the layout.
  std::optional<Rect> CaretHeaderFooterBounds() const override;
  // The caret's column among its page area's columns, from the layout.
  int32_t CaretColumnIndex() const override;
  // For a text box anchored in a header or footer, the header or footer area of the caret's page
  // that shows it.
  PageArea* CaretPageArea() const override;
  bool IsHorizontal() const override { return horizontal_; }
  bool IsEditable() const override;
  // The tabs, paragraph and page setup dialogs, through their commands on the editing control.
  void ShowDialog(RulerDialog dialog) override;
  // While the editing control's layout is catching up with a change, the ruler follows at its
  // next update instead.
  void Reset() override;
  void Repaint() override { update(); }
  void SetRulerThickness(int32_t pixels) override { thickness_ = pixels; }

  // ---- The mouse
  Point ToRulerPoint(Point pixels) const override;
  std::unique_ptr<IInputTimer> CreateMouseTimer(int32_t interval_milliseconds,
                                                std::function<void()> on_tick) override;
  Size MouseDragSize() const override;
  int32_t DoubleClickTime() const override;
  // The keys held with the last mouse event.
  ShiftState KeyboardModifiers() const override { return modifiers_; }
  void SetMouseCursor(RichEditCursor cursor) override;
  void AddKeyboardService(const std::shared_ptr<IKeyboardHandlerService>& service) override;
  void RemoveKeyboardService(const std::shared_ptr<IKeyboardHandlerService>& service) override;
  void DrawReversibleLine(bool vertical, int32_t position,
                          const PageViewInfo& page_view_info) override;
  void InvalidateRichEditControl() override;

 protected:
  RichEditControlBase& RichEditControl() const { return control_; }
  RichEditView* ActiveView() const;
  virtual std::unique_ptr<RulerViewInfoBase> CreateViewInfo() = 0;
  virtual std::unique_ptr<RulerPainter> CreatePainter() = 0;
  virtual const RulerOptions& Options() const = 0;
  virtual bool ShowByDefault(const RichEditView& view) const = 0;
  // Where the view shows the ruler's coordinate origin, ruler pixels.
  virtual Point ContentOffset() const = 0;
  virtual void DrawRuler(QPainter& painter);
  RulerColors CreateColors() const;
  TableCellViewInfo* GetTableCellViewInfo();

  // A ruler takes no focus and opens no menu.
  bool CanFocusOnClick() const override { return false; }
  void ShowContextMenu(const QPoint& /*global*/) override {}
  void PaintContent(painting::ICanvas& canvas, QPainter& painter) override;
  // A new scale: the tick font and the thickness at that scale, the view info and the painter.
  void ChangeScale() override;

  // The mouse reaches the ruler's controller once the caret has a place in the layout; the
  // middle button never does.
  bool CanHandleMouse();
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int32_t x, int32_t y,
                 bool double_click) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  RichEditControlBase& control_;
  bool horizontal_;
  std::unique_ptr<qw::Orientation> orientation_;
  // The tick font at the scale, and the thickness its numbers give until a view info sets it.
  void RecreateTickMarkFont();

  QFont tick_mark_font_;
  std::unique_ptr<RulerPainter> painter_;
  int32_t thickness_ = 5;
  bool painter_initialized_ = false;
  ShiftState modifiers_;
  bool left_button_pressed_ = false;
};

class HorizontalRulerControl final : public CustomRichEditRulerControl {
 public:
  explicit HorizontalRulerControl(RichEditControlBase& control);
  int32_t GetHeightInPixels() const { return GetRulerSizeInPixels(); }

 protected:
  std::unique_ptr<RulerViewInfoBase> CreateViewInfo() override;
  std::unique_ptr<RulerPainter> CreatePainter() override;
  const RulerOptions& Options() const override;
  bool ShowByDefault(const RichEditView& view) const override;
  Point ContentOffset() const override;
  void DrawRuler(QPainter& painter) override;
};

class VerticalRulerControl final : public CustomRichEditRulerControl {
 public:
  explicit VerticalRulerControl(RichEditControlBase& control);
  int32_t GetWidthInPixels() const { return GetRulerSizeInPixels(); }

 protected:
  std::unique_ptr<RulerViewInfoBase> CreateViewInfo() override;
  std::unique_ptr<RulerPainter> CreatePainter() override;
  const RulerOptions& Options() const override;
  bool ShowByDefault(const RichEditView& view) const override;
  Point ContentOffset() const override;
};

}  // namespace qw
