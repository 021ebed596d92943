// What the editing control paints inside its client area: the active view's pages through the
// view's painter, its decorators, the caret and the drag caret, and the jobs registered to run
// at the end of a paint. Every paint is bracketed by the active view's rendering, so that the
// background formatter changes no layout while it is read.
//
// The carets are inverting marks: a caret that is not hidden is drawn by every paint, and
// showing or hiding one only repaints its rectangle, so a caret is never drawn twice over itself.
#pragma once

#include <functional>
#include <vector>

#include "model/core/geometry.h"
#include "view/core/caret.h"

class QPainter;

namespace qw {

class PageViewInfo;
class RichEditControlBase;
class RichEditView;

namespace painting {
class ICanvas;
}

class RichEditControlPainter {
 public:
  using DrawDelegate = std::function<void(painting::ICanvas& canvas)>;

  explicit RichEditControlPainter(RichEditControlBase& control) : control_(control) {}
  virtual ~RichEditControlPainter() = default;
  RichEditControlPainter(const RichEditControlPainter&) = delete;
  RichEditControlPainter& operator=(const RichEditControlPainter&) = delete;

  RichEditControlBase& Control() const { return control_; }
  // The whole content; the surface inverts window pixels for the carets.
  virtual void Draw(painting::ICanvas& canvas, IInvertingSurface& surface);
  // Shows or takes away the caret at once (its rectangle is repainted).
  virtual void DrawCaret();
  virtual void DrawDragCaret();
  // Jobs run at the end of the next paint, in the order registered.
  void RegisterDeferredDraw(DrawDelegate draw) { deferred_draws_.push_back(std::move(draw)); }
  size_t DeferredDrawCount() const { return deferred_draws_.size(); }
  // A frame around the layout bounds on the page, shown by the next paint; the same frame again
  // takes it away.
  void DeferredDrawReversibleFrame(const Rect& bounds, const PageViewInfo& page);
  void DrawReversibleHorizontalLine(int32_t y, const PageViewInfo& page);
  void DrawReversibleVerticalLine(int32_t x, const PageViewInfo& page);

  // Where the caret goes (stored as its bounds) and its drawing; nothing when its rectangle lies
  // outside the visible part of its page.
  void DrawCaretCore(Caret& caret, IInvertingSurface& surface);

 private:
  RichEditControlBase& control_;
  std::vector<DrawDelegate> deferred_draws_;
};

// Installed while the control resizes: nothing is drawn halfway through a relayout, while the
// drag caret and the reversible marks still work.
class EmptyRichEditControlPainter final : public RichEditControlPainter {
 public:
  using RichEditControlPainter::RichEditControlPainter;
  void Draw(painting::ICanvas& /*canvas*/, IInvertingSurface& /*surface*/) override {}
  void DrawCaret() override {}
};

// A caret's inversion on a QPainter: the pixels are xor-ed with white.
class QtInvertingSurface final : public IInvertingSurface {
 public:
  explicit QtInvertingSurface(QPainter& painter) : painter_(painter) {}
  void InvertRect(const Rect& pixels) override;

 private:
  QPainter& painter_;
};

}  // namespace qw
