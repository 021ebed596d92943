#include "control/window/control_painting.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "base/finally.h"
#include "control/controllers/ui_thread_sync_service.h"
#include "control/server/document_deferred_changes.h"
#include "control/server/inner_rich_edit_control.h"
#include "control/window/rich_edit_control_base.h"
#include "control/window/rich_edit_control_painter.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/model_tiers.h"
#include "view/core/rich_edit_view.h"
#include "view/painters/view_painter.h"
#include "view/print_layout/print_layout_view.h"

namespace qw {

namespace {

QRect ToQRect(const Rect& r) { return {r.left, r.top, r.Width(), r.Height()}; }

// The inner control's model at its lower tier; null without an inner control or a model.
SimpleDocumentModel* SimpleModelOf(const InnerRichEditControl* inner) {
  if (inner == nullptr || inner->GetDocumentModelOrNull() == nullptr) return nullptr;
  return &inner->GetSimpleDocumentModel();
}

RichEditView* ActiveViewOf(const RichEditControlBase& control) {
  const InnerRichEditControl* inner = control.GetInnerControl();
  return inner != nullptr ? inner->ActiveView() : nullptr;
}

}  // namespace

ControlPainting::ControlPainting(RichEditControlBase& control, UIThreadSyncService& sync_service)
    : control_(control), sync_service_(sync_service) {}

ControlPainting::~ControlPainting() = default;

std::unique_ptr<RichEditControlPainter> ControlPainting::ReplacePainter(
    std::unique_ptr<RichEditControlPainter> painter) {
  return std::exchange(painter_, std::move(painter));
}

void ControlPainting::StartPainter() {
  painter_ = std::make_unique<RichEditControlPainter>(control_);
}

void ControlPainting::DrawCaret() {
  if (painter_) painter_->DrawCaret();
}

void ControlPainting::UpdateViewPainters(RichEditView& view) {
  DropViewPainters();
  auto* painted = dynamic_cast<IPaintedView*>(&view);
  if (painted == nullptr) return;
  background_painter_ = painted->CreateBackgroundPainter(control_.LookAndFeel());
  view_painter_ = painted->CreatePainter(control_.LookAndFeel());
  view_painter_->SetBackgroundPainter(background_painter_.get());
  if (InnerRichEditControl* inner = control_.GetInnerControl())
    view_painter_->SetBeforePagePaint(&inner->PagePainting());
}

void ControlPainting::DropViewPainters() {
  view_painter_.reset();
  background_painter_.reset();
}

void ControlPainting::Paint(painting::ICanvas& canvas, QPainter& painter) {
  const Rect grip = control_.SizeGripBounds();
  if (grip.Width() > 0) painter.fillRect(ToQRect(grip), control_.palette().color(QPalette::Window));
  if (background_painter_) background_painter_->Draw(canvas, control_.ClientBoundsValue());
  if (control_.IsWindowUpdateLocked()) {
    MarkDeferredRedraw();
    return;
  }
  QtInvertingSurface surface(painter);
  if (painter_) painter_->Draw(canvas, surface);
}

void ControlPainting::RecordPaintedLayout() {
  RichEditView* view = ActiveViewOf(control_);
  // A paint before the edit's own shows part of the edit: the record stays what was painted
  // before it, and the edit's paint draws all that differs from it.
  if (view == nullptr || deferred_edit_) return;
  if (painted_layout_ == nullptr) painted_layout_ = std::make_unique<PaintedLayoutRecord>();
  painted_layout_->Record(*view);
}

void ControlPainting::MarkDeferredRedraw() {
  // The inner control applies it at its last EndUpdate.
  InnerRichEditControl* inner = control_.GetInnerControl();
  if (RichEditControlDeferredChanges* changes =
          inner != nullptr ? inner->ControlDeferredChanges() : nullptr) {
    changes->redraw = true;
    deferred_whole_redraw_ = true;
  }
}

void ControlPainting::Redraw(bool after_end_update) {
  if (control_.IsWindowUpdateLocked()) {
    MarkDeferredRedraw();
    return;
  }
  if (!after_end_update) {
    // The whole window: what an edit left to paint is in it.
    deferred_edit_.reset();
    deferred_whole_redraw_ = false;
    is_inside_refresh_ = true;
    Finally done([this] { is_inside_refresh_ = false; });
    control_.UpdateAutoSize();
    if (control_.isVisible()) {
      control_.repaint();
    } else {
      control_.update();
    }
    return;
  }
  if (!control_.IsHandleCreated() || is_inside_refresh_ || refresh_posted_) return;
  refresh_posted_ = true;
  sync_service_.EnqueueInvokeInUIThread(&control_, [this] {
    refresh_posted_ = false;
    // Edits of the text alone paint the band they changed.
    if (deferred_edit_ && !deferred_whole_redraw_ && !control_.IsWindowUpdateLocked()) {
      PaintEditedBand();
      return;
    }
    Redraw(false);
  });
}

// An edit of the text alone paints the band it changed; anything else the window. While
// updating, the layout goes on now and the paint comes after the last EndUpdate.
void ControlPainting::Invalidate(const InvalidateRequest& request) {
  if (!request.ensure_layout) {
    Redraw(!request.immediate);
    return;
  }
  const bool band = request.range == InvalidateRange::EditedRows && NoteEdit();
  if (!control_.IsWindowUpdateLocked()) {
    if (band)
      PaintEditedBand();
    else
      Redraw(false);
    return;
  }
  control_.BeginDocumentRendering();
  control_.EndDocumentRendering();
  if (!band) {
    MarkDeferredRedraw();
  } else if (RichEditControlDeferredChanges* changes =
                 control_.GetInnerControl()->ControlDeferredChanges()) {
    changes->redraw = true;
  } else {
    deferred_edit_.reset();
  }
}

bool ControlPainting::NoteEdit() {
  RichEditView* view = ActiveViewOf(control_);
  SimpleDocumentModel* model = SimpleModelOf(control_.GetInnerControl());
  // A second edit before the first is painted: their paragraphs are numbered differently.
  if (view == nullptr || model == nullptr || painted_layout_ == nullptr ||
      !painted_layout_->IsRecorded() || deferred_edit_ || !control_.isVisible() ||
      control_.AutoSizeMode() != RichEditAutoSizeMode::None) {
    return false;
  }
  const auto* changes = static_cast<const DocumentModelDeferredChanges*>(model->DeferredChanges());
  if (changes == nullptr || !changes->AdditionalChangedPieceTables().empty() ||
      model->ActivePieceTable() != model->MainPieceTable()) {
    return false;
  }
  const int32_t first = changes->ChangeStart().ParagraphIndex();
  const int32_t last = changes->ChangeEnd().ParagraphIndex();
  if (first < 0 || last < first) return false;
  deferred_edit_ = EditedParagraphs{first, last};
  return true;
}

void ControlPainting::PaintEditedBand() {
  RichEditView* view = ActiveViewOf(control_);
  const InnerRichEditControl* inner = control_.GetInnerControl();
  SimpleDocumentModel* model = SimpleModelOf(inner);
  const std::optional<EditedParagraphs> edit = std::exchange(deferred_edit_, std::nullopt);
  if (!edit || view == nullptr || model == nullptr || painted_layout_ == nullptr) {
    Redraw(false);
    return;
  }
  // The layout is held from the comparison to the end of the paint: the worker cannot change
  // between them what the band was found from.
  control_.BeginDocumentRendering();
  Finally end_rendering([this] { control_.EndDocumentRendering(); });
  const std::optional<Rect> changed = painted_layout_->FindChangedBounds(*view, *edit);
  if (!changed) {
    Redraw(false);
    return;
  }
  if (*changed == Rect{}) {
    // Nothing shown changed (the edit was out of view): the window shows the layout as it is
    // now, which the next edit compares with.
    painted_layout_->Record(*view);
    return;
  }
  const Rect view_bounds = control_.ViewBounds();
  const Rect window{changed->left + view_bounds.left, changed->top + view_bounds.top,
                    changed->right + view_bounds.left, changed->bottom + view_bounds.top};
  const Rect pixels =
      model->LayoutUnitConverter().LayoutUnitsToPixels(window, inner->DpiX(), inner->DpiY());
  // Whole lines of the window, a sixth of an inch more than the rows, as the painter draws what
  // lies that close to its clip: the rounding to pixels, and a row's glyphs and borders that reach
  // past its bounds (a large font on exact line spacing).
  const int32_t margin = std::max(4, static_cast<int32_t>(std::lround(inner->DpiY() / 6)));
  const Rect client = control_.ClientBoundsValue();
  const int32_t top = std::max(client.top, pixels.top - margin);
  const int32_t bottom = std::min(client.bottom, pixels.bottom + margin);
  if (bottom <= top) return;
  RepaintBand({client.left, top, client.right, bottom});
}

void ControlPainting::RepaintBand(const Rect& band) {
  is_inside_refresh_ = true;
  Finally done([this] { is_inside_refresh_ = false; });
  control_.repaint(band.left, band.top, band.Width(), band.Height());
}

}  // namespace qw
