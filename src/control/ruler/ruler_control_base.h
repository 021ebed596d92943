// What the ruler's view infos and hot zones need of the ruler control they belong to: the zoom,
// the pixel conversions, the painter's margins, text measurement, the caret's page and the
// layout's page bounds, the ruler options, and the requests a drop makes (commands whose home is
// the formatting commands, the dialogs). The window that shows a ruler implements it; tests
// implement it over a fixed page.
//
// The control keeps the view info it shows. A column or margin drag installs a preview view info
// on every move; the one the dragged zone was made in stays pinned (its section properties are
// the copy each move changes), the one just replaced stays while the running handler may still
// use it, and older previews go at the next replacement, so a long drag does not pile them up.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "control/ruler/ruler_orientation.h"
#include "layout/position/document_layout_position.h"
#include "model/core/api_enums.h"
#include "model/core/control_options.h"
#include "model/core/geometry.h"
#include "model/core/size.h"
#include "platform/input/keys.h"

namespace qw {

enum class RichEditCursor : int16_t;

class CustomDocumentModel;
class DocumentModel;
class DocumentSettings;
class HorizontalRulerOptions;
class IKeyboardHandlerService;
class IInputTimer;
class IRichEditControl;
class PageArea;
class PageViewInfo;
class RulerHotZone;
class RulerMouseController;
class RulerMouseOwner;
class RulerViewInfoBase;
class Section;
class SectionProperties;
class VirtualTableColumn;

// The section commands a column or margin zone runs, by the class the formatting commands give
// them; each computes the changed section into the given properties (preview) or executes.
enum class RulerSectionCommand : uint8_t {
  MoveColumn,
  ChangeWidthEqualWidthColumnsByLeft,
  ChangeColumnSizeByLeft,
  ChangeWidthEqualWidthColumnsByRight,
  ChangeColumnWidth,
  ChangeSectionHeightByTop,
  ChangeSectionHeightByBottom,
};

enum class RulerDialog : uint8_t { Tabs, Paragraph, PageSetup };

// The painter's margins and paddings, in layout units at the control's scale: the band sits
// NearMargin from the ruler's near edge and is the numbers' height plus the paddings thick.
class RulerPainterBase {
 public:
  explicit RulerPainterBase(const class RulerControlBase& ruler) : ruler_(ruler) {}
  virtual ~RulerPainterBase() = default;
  RulerPainterBase(const RulerPainterBase&) = delete;
  RulerPainterBase& operator=(const RulerPainterBase&) = delete;

  virtual int32_t GetActiveAreaFarPadding() const { return ScaledPixels(2); }
  virtual int32_t GetActiveAreaNearPadding() const { return ScaledPixels(2); }
  virtual int32_t GetRulerNearMargin() const { return ScaledPixels(5); }
  virtual int32_t GetRulerFarMargin() const { return ScaledPixels(5); }
  // The ruler's thickness for numbers `text_size` high (layout units).
  virtual int32_t CalculateTotalRulerSize(int32_t text_size) const {
    return text_size + GetRulerNearMargin() + GetRulerFarMargin() + GetActiveAreaFarPadding() +
           GetActiveAreaNearPadding();
  }

 protected:
  // Pixels scaled by the ruler's scale factor, in layout units at the vertical resolution.
  int32_t ScaledPixels(int32_t pixels) const;
  const RulerControlBase& Ruler() const { return ruler_; }

 private:
  const RulerControlBase& ruler_;
};

class RulerControlBase {
 public:
  explicit RulerControlBase(DocumentModel& document_model);
  virtual ~RulerControlBase();
  RulerControlBase(const RulerControlBase&) = delete;
  RulerControlBase& operator=(const RulerControlBase&) = delete;

  DocumentModel& GetDocumentModel() const { return document_model_; }
  // The same model at its lower tier (units, capabilities, the update bracket, the active
  // story), and the settings of its document.
  CustomDocumentModel& GetCustomDocumentModel() const;
  qw::DocumentSettings& DocumentSettings() const;
  // The editing control behind the ruler; the commands of a drop are made on it.
  virtual IRichEditControl* GetRichEditControl() const = 0;
  virtual const qw::Orientation& GetOrientation() const = 0;
  virtual const RulerPainterBase& Painter() const = 0;
  // The active view's zoom times the control's scale factor.
  virtual float ZoomFactor() const = 0;
  virtual float ScaleFactor() const { return 1.0F; }
  virtual float DpiX() const = 0;
  virtual float DpiY() const = 0;
  // The ruler window's client rectangle, pixels.
  virtual Rect ClientRectangle() const = 0;
  // The text's extent in the tick-mark font, layout units, each side rounded up.
  virtual Size MeasureText(std::u16string_view text) const = 0;
  // A hot zone's own size, layout units: the size of its marker image, or 16 x 16 scaled pixels
  // for zones without one (column resizers).
  virtual Size CalculateHotZoneSize(const RulerHotZone& hot_zone) const;
  // The marker image's size, pixels at the control's scale; empty for zones drawn without one.
  virtual Size GetElementImageSize(const RulerHotZone& hot_zone) const;
  // The ruler's corner square (control height on each side) and the toggle inside it, pixels.
  virtual Rect CalculateTabTypeToggleBackgroundBounds() const;
  virtual Size GetTabTypeToggleActiveAreaSize() const;
  virtual const HorizontalRulerOptions& HorizontalRuler() const = 0;
  // The unit the ruler counts in; the document unit reads as inches.
  virtual RichEditDocumentUnit UIUnit() const = 0;
  virtual int32_t TabTypeIndex() const { return tab_type_index_; }
  virtual void SetTabTypeIndex(int32_t value) { tab_type_index_ = value; }

  // ---- The caret and the layout
  // Brings the active view's caret position down to `level`; false when it does not resolve.
  virtual bool UpdateCaretPosition(DocumentLayoutDetailsLevel level) = 0;
  // The caret's page after a successful update; null without one.
  virtual PageViewInfo* CaretPageViewInfo() const = 0;
  virtual RichEditViewType ViewType() const = 0;
  // The page client bounds the layout's own page controller gives the section.
  virtual Rect LayoutPageClientBounds(const SectionProperties& section) const = 0;
  // The active view's first page's client bounds (the simple view has one endless page).
  virtual Rect FirstPageClientBounds() const = 0;
  // Outside the main text: the page-area bounds of the caret page's header or footer that holds
  // the selection; none elsewhere.
  virtual std::optional<Rect> CaretHeaderFooterBounds() const { return std::nullopt; }
  // The caret's column among its page area's columns after an update down to the column.
  virtual int32_t CaretColumnIndex() const { return 0; }
  // The caret's page area after an update down to the page area; null without one.
  virtual PageArea* CaretPageArea() const { return nullptr; }
  // The horizontal ruler follows the caret's page, column and paragraph; the vertical one its page.
  virtual bool IsHorizontal() const = 0;
  // Whether the caret reached another page, column or (horizontal) paragraph since the last call,
  // or a rebuild was asked for; false while the caret has no place.
  bool IsCaretLayoutChanged();
  // The next IsCaretLayoutChanged answers true: the document changed under the ruler while its
  // layout was not ready to be read.
  void RequestRebuild() { rebuild_requested_ = true; }
  // The paragraph of the active story the selection ends in; a selection ending at a paragraph's
  // start counts the paragraph before it.
  int32_t GetSelectionParagraphIndex() const;
  // The same for the selection's virtual end: the paragraph whose indents and tabs are shown.
  int32_t GetParagraphIndex() const;
  // Whether the document accepts edits now.
  virtual bool IsEditable() const { return true; }
  // The section whose page and margins the ruler follows: in the main text the shown paragraph's;
  // in a text box anchored in the main text the anchor paragraph's, in one anchored elsewhere the
  // section of the caret's page area; in a header, footer or note the active section. The first
  // section where none of these gives one.
  Section* GetSection();
  // A copy of GetSection's properties for a new view info; null for a model without sections.
  std::unique_ptr<SectionProperties> CreateSectionProperties();

  // ---- What a drop asks for
  // Computes the section the command would make into `section` (preview) or executes it, on the
  // editing control; nothing without one.
  virtual void RunSectionCommand(RulerSectionCommand command, SectionProperties& section,
                                 int32_t column_index, int32_t value, bool preview);
  virtual void ShowDialog(RulerDialog dialog) = 0;
  // Moves the right border of the cells of a virtual table column to `value` (layout units), as
  // one undo step.
  virtual bool CanChangeVirtualColumnRight(const VirtualTableColumn& column) const;
  virtual void ChangeVirtualColumnRight(const VirtualTableColumn& column, int32_t value);

  // ---- The mouse
  // The ruler's controller, made on first use; the window passes its mouse events to it.
  RulerMouseController& MouseController();
  // Whether a controller was made yet.
  RulerMouseController* MouseControllerOrNull() const { return mouse_controller_.get(); }
  // The ruler window's pixels to ruler coordinates: the inverse of where the painter draws.
  virtual Point ToRulerPoint(Point pixels) const { return pixels; }
  // The click timer of the controller; the default is active from Start to Stop and never fires.
  virtual std::unique_ptr<IInputTimer> CreateMouseTimer(int32_t interval_milliseconds,
                                                        std::function<void()> on_tick);
  // Pixels the pressed pointer may move before a drag starts.
  virtual Size MouseDragSize() const { return {4, 4}; }
  virtual int32_t DoubleClickTime() const { return 500; }
  // The modifier keys held now; Alt suspends snapping.
  virtual ShiftState KeyboardModifiers() const { return {}; }
  virtual void SetMouseCursor(RichEditCursor /*cursor*/) {}
  // The keys of the editing control reach a running drag first.
  virtual void AddKeyboardService(const std::shared_ptr<IKeyboardHandlerService>& /*service*/) {}
  virtual void RemoveKeyboardService(const std::shared_ptr<IKeyboardHandlerService>& /*service*/) {}
  // A reversible line across the editing control's page: vertical at x, or horizontal at y
  // (page layout coordinates); drawing it again erases it.
  virtual void DrawReversibleLine(bool /*vertical*/, int32_t /*position*/,
                                  const PageViewInfo& /*page_view_info*/) {}
  virtual void InvalidateRichEditControl() {}

  // ---- Pixels and layout units, through the model's layout unit converter at DpiX/DpiY
  Rect LayoutUnitsToPixels(const Rect& value) const;
  Rect PixelsToLayoutUnits(const Rect& value) const;
  Point PixelsToLayoutUnits(Point value) const;
  int32_t LayoutUnitsToPixelsX(int32_t value) const;
  int32_t LayoutUnitsToPixelsY(int32_t value) const;
  int32_t PixelsToLayoutUnitsX(int32_t value) const;
  int32_t PixelsToLayoutUnitsY(int32_t value) const;
  RectF LayoutUnitsToPixels(const RectF& value) const;

  // ---- The view info
  RulerViewInfoBase* ViewInfo() const { return view_info_.get(); }
  // Installs the view info; the old one waits among the dirty ones (see the header comment).
  void ReplaceViewInfo(std::unique_ptr<RulerViewInfoBase> view_info);
  // ReplaceViewInfo, then the new one's Calculate.
  void SetViewInfo(std::unique_ptr<RulerViewInfoBase> view_info);
  // Keeps `view_info` (a replaced one) alive until unpinned; null unpins.
  void PinViewInfo(const RulerViewInfoBase* view_info) { pinned_ = view_info; }
  void ClearDirtyViewInfos();
  int32_t LiveViewInfoCount() const;
  // Rebuilds the view info from the document and repaints.
  virtual void Reset() = 0;
  virtual void Repaint() {}
  // The window's height (horizontal) or width (vertical) follows the band.
  virtual void SetRulerThickness(int32_t /*pixels*/) {}

 protected:
  // Ends a running drag without a drop and frees the controller; the windows call it first in
  // their destructors, while the ruler is still whole.
  void ShutDownMouse();

 private:
  DocumentModel& document_model_;
  std::unique_ptr<RulerMouseOwner> mouse_owner_;
  std::unique_ptr<RulerMouseController> mouse_controller_;
  std::unique_ptr<RulerViewInfoBase> view_info_;
  std::vector<std::unique_ptr<RulerViewInfoBase>> dirty_view_infos_;
  const RulerViewInfoBase* pinned_ = nullptr;
  int32_t page_index_ = -1;
  int32_t column_index_ = -1;
  int32_t paragraph_index_ = -1;
  int32_t tab_type_index_ = 0;
  bool rebuild_requested_ = false;
};

}  // namespace qw
