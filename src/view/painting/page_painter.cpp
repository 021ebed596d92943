#include "view/painting/page_painter.h"

#include <algorithm>

#include "layout/boxes/box.h"
#include "view/painting/document_layout_exporter.h"

namespace qw {

void RichEditPagePainter::Draw() {
  if (!exporter_ || !model_page_) return;
  exporter_->ExportPage(*model_page_);
}

Rect RichEditPagePainter::GetDrawingBounds(const Rect& bounds) const {
  if (!model_page_) return bounds;
  const Rect& page = model_page_->Bounds();
  const auto clamp = [](int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  return {clamp(static_cast<int64_t>(bounds.left) + page.left),
          clamp(static_cast<int64_t>(bounds.top) + page.top),
          clamp(static_cast<int64_t>(bounds.right) + page.left),
          clamp(static_cast<int64_t>(bounds.bottom) + page.top)};
}

bool RichEditPagePainter::ShouldOptimizeBox(const Box& box) const {
  if (!exporter_) return false;
  return box.Bounds().Height() < exporter_->MinReadableTextHeight();
}

void PaintPageContent(const BeforePagePaintEvent& before_page_paint,
                      DocumentLayoutExporter& exporter, Page& page, int32_t page_index,
                      RichEditLayoutPage* api_page) {
  const auto painter = std::make_unique<RichEditPagePainter>();
  RichEditBeforePagePaintEventArgs args(painter.get(), page_index);
  before_page_paint(args);
  RichEditPagePainter* chosen = args.Painter();
  if (!chosen) return;
  chosen->SetExporter(&exporter);
  chosen->SetModelPage(&page);
  chosen->SetPage(api_page);
  chosen->Draw();
}

}  // namespace qw
