// Draws the content of one laid-out page (header, footer, body with their objects, frames and
// rows) through a document layout exporter, after offering the painter to the BeforePagePaint
// event: an embedding program may put in a painter of its own, or none to leave the page blank.
// The page's background, frame, selection and caret are the view's, around this.
#pragma once

#include <cstdint>
#include <memory>

#include "base/multicast_event.h"
#include "layout/boxes/document_layout.h"

namespace qw {

class DocumentLayoutExporter;
class RichEditLayoutPage;

// What an embedding program draws on instead; nothing in the engine offers one.
class IRichEditPageCanvas {
 public:
  virtual ~IRichEditPageCanvas() = default;
};

class RichEditPagePainter {
 public:
  RichEditPagePainter() = default;
  virtual ~RichEditPagePainter() = default;
  RichEditPagePainter(const RichEditPagePainter&) = delete;
  RichEditPagePainter& operator=(const RichEditPagePainter&) = delete;

  // The page as the layout API shows it (none until the view sets it); not owned.
  RichEditLayoutPage* GetPage() const { return page_; }
  void SetPage(RichEditLayoutPage* value) { page_ = value; }
  DocumentLayoutExporter* Exporter() const { return exporter_; }
  void SetExporter(DocumentLayoutExporter* value) { exporter_ = value; }
  Page* ModelPage() const { return model_page_; }
  void SetModelPage(Page* value) { model_page_ = value; }
  IRichEditPageCanvas* Canvas() const { return canvas_; }
  void SetCanvas(IRichEditPageCanvas* value) { canvas_ = value; }

  // Header, footer, then the main areas, each with the objects and frames of its story. Nothing
  // without an exporter or a page.
  virtual void Draw();
  // The page's own rectangle moved by the page's top-left corner.
  Rect GetDrawingBounds(const Rect& bounds) const;
  // Text lower than the exporter's readable height is drawn as a bar (equal height is not).
  bool ShouldOptimizeBox(const Box& box) const;

 private:
  RichEditLayoutPage* page_ = nullptr;          // not owned
  DocumentLayoutExporter* exporter_ = nullptr;  // not owned
  Page* model_page_ = nullptr;                  // not owned
  IRichEditPageCanvas* canvas_ = nullptr;       // not owned
};

class RichEditBeforePagePaintEventArgs {
 public:
  RichEditBeforePagePaintEventArgs(RichEditPagePainter* painter, int32_t page_index)
      : painter_(painter), page_index_(page_index) {}
  // A handler may put in another painter (it stays the handler's) or none.
  RichEditPagePainter* Painter() const { return painter_; }
  void SetPainter(RichEditPagePainter* value) { painter_ = value; }
  int32_t PageIndex() const { return page_index_; }
  IRichEditPageCanvas* Canvas() const { return painter_ ? painter_->Canvas() : nullptr; }
  RichEditLayoutPage* GetPage() const { return painter_ ? painter_->GetPage() : nullptr; }

 private:
  RichEditPagePainter* painter_;  // not owned
  int32_t page_index_;
};

using BeforePagePaintEvent = MulticastEvent<RichEditBeforePagePaintEventArgs&>;

// The view's side for one visible page: a painter is made and offered to the event; whichever
// painter remains draws the page with the exporter. The painter made here is freed here, also
// when drawing fails.
void PaintPageContent(const BeforePagePaintEvent& before_page_paint,
                      DocumentLayoutExporter& exporter, Page& page, int32_t page_index,
                      RichEditLayoutPage* api_page = nullptr);

}  // namespace qw
