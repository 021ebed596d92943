// What the editing control paints and when: the control's painter (the pages, the carets and
// the reversible marks), the active view's page and background painters, and the record of what
// the last paint showed. An edit of the main story's text alone repaints only the band of the
// window it changed (found by comparing the layout with that record); anything else repaints the
// window. While an update holds the window, the layout goes on and the paint waits for the last
// EndUpdate. The control owns one and hands it out (`control.Painting()`).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "control/server/inner_rich_edit_control_owner.h"
#include "view/painters/painted_layout_record.h"

class QPainter;

namespace qw {

namespace painting {
class ICanvas;
}
class RichEditControlBase;
class RichEditControlPainter;
class RichEditView;
class RichEditViewBackgroundPainter;
class RichEditViewPainter;
class UIThreadSyncService;

class ControlPainting final {
 public:
  ControlPainting(RichEditControlBase& control, UIThreadSyncService& sync_service);
  ~ControlPainting();
  ControlPainting(const ControlPainting&) = delete;
  ControlPainting& operator=(const ControlPainting&) = delete;

  // There is one from the inner control's start on.
  RichEditControlPainter& Painter() const { return *painter_; }
  // Puts another painter in place (the control draws nothing while it resizes) and gives back
  // the one that was there.
  std::unique_ptr<RichEditControlPainter> ReplacePainter(
      std::unique_ptr<RichEditControlPainter> painter);
  void StartPainter();
  // Shows or takes away the caret at once; nothing before the painter exists.
  void DrawCaret();

  // The active view's painters, in the control's look; null for a view that paints nothing.
  RichEditViewPainter* ViewPainter() const { return view_painter_.get(); }
  RichEditViewBackgroundPainter* BackgroundPainter() const { return background_painter_.get(); }
  void UpdateViewPainters(RichEditView& view);
  void DropViewPainters();

  // The size grip, the background and the content, unless an update holds the window.
  void Paint(painting::ICanvas& canvas, QPainter& painter);
  // Called by a paint, with the layout held, once the view's pages are drawn: an edit that
  // follows paints again only what differs from what they show now.
  void RecordPaintedLayout();
  int32_t PaintCount() const { return paint_count_; }
  void CountPaint() { ++paint_count_; }

  void Invalidate(const InvalidateRequest& request);
  // The whole window now, or (after an update) once the event loop comes back.
  void Redraw(bool after_end_update);
  // The inner control repaints the whole window at its last EndUpdate.
  void MarkDeferredRedraw();

 private:
  // Notes the paragraphs of the main story an edit changed, when the band of the window they
  // changed can be told from what the last paint showed; false when the whole window is to be
  // drawn.
  bool NoteEdit();
  // Paints the band of the window the noted edit changed (the whole window when that cannot be
  // told after all).
  void PaintEditedBand();
  void RepaintBand(const Rect& band);

  RichEditControlBase& control_;
  UIThreadSyncService& sync_service_;
  std::unique_ptr<RichEditControlPainter> painter_;
  std::unique_ptr<RichEditViewPainter> view_painter_;
  std::unique_ptr<RichEditViewBackgroundPainter> background_painter_;
  std::unique_ptr<PaintedLayoutRecord> painted_layout_;
  // What the paint asked for at the last EndUpdate draws: the band the edit changed, unless
  // something asked for the whole window.
  std::optional<EditedParagraphs> deferred_edit_;
  bool deferred_whole_redraw_ = false;
  bool is_inside_refresh_ = false;
  bool refresh_posted_ = false;
  int32_t paint_count_ = 0;
};

}  // namespace qw
