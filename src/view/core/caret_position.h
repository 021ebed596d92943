// Where the caret of one view is shown: the layout position of the selection's end (page, row,
// box, character), found on demand down to the level a caller needs, the rectangle the caret
// takes there, and the character formatting that typed text will get.
//
// The layout position that gives the caret its height is the caret's own position, except at a
// run boundary inside a paragraph: there the caret takes its height and baseline from the
// character before it. Everything here belongs to the interface thread; an update holds the
// formatter's token while it reads the layout, and may lay out on this thread until the caret's
// place exists.
#pragma once

#include <cstdint>
#include <memory>

#include "base/ref_counted.h"
#include "layout/position/document_layout_position.h"
#include "model/core/document_model_position.h"
#include "model/core/geometry.h"

namespace qw {

class DocumentModel;
class InputPosition;
class PageViewInfo;
class RichEditView;
class Selection;
class SimpleSelection;

// The anchor record vertical caret movement keeps when it moves through table cells.
struct TableCellTopAnchorIndex {
  int32_t cell_index = -1;
  int32_t row_index = -1;
  friend bool operator==(const TableCellTopAnchorIndex&, const TableCellTopAnchorIndex&) = default;
};

// Caret layout positions: over the view's layout, in the model's active story, waiting for the
// view's layout before they search.
class CaretDocumentLayoutPosition : public DocumentLayoutPosition {
 public:
  explicit CaretDocumentLayoutPosition(RichEditView& view);
  CustomPieceTable* PieceTable() const override;
  void EnsureFormattingComplete() override;
  void EnsurePageFormattingComplete(Page* page) override;

 protected:
  std::unique_ptr<DocumentLayoutPosition> CreateEmptyClone() const override;

 private:
  RichEditView& view_;
};

class HeaderFooterCaretDocumentLayoutPosition : public HeaderFooterDocumentLayoutPosition {
 public:
  HeaderFooterCaretDocumentLayoutPosition(RichEditView& view, int32_t preferred_page_index);
  CustomPieceTable* PieceTable() const override;
  void EnsureFormattingComplete() override;
  void EnsurePageFormattingComplete(Page* page) override;

 protected:
  std::unique_ptr<DocumentLayoutPosition> CreateEmptyClone() const override;

 private:
  RichEditView& view_;
};

// A text box being deleted (no content, or content without an anchor) has no place: its updates
// find nothing.
class TextBoxCaretDocumentLayoutPosition : public TextBoxDocumentLayoutPosition {
 public:
  TextBoxCaretDocumentLayoutPosition(RichEditView& view, TextBoxContentType* content_type,
                                     int32_t preferred_page_index);
  void EnsureFormattingComplete() override;
  void EnsurePageFormattingComplete(Page* page) override;
  TextBoxContentType* ContentType() const { return content_type_; }

 protected:
  std::unique_ptr<DocumentLayoutPosition> CreateEmptyClone() const override;
  DocumentLayoutDetailsLevel UpdateFromPages(PageCollection& pages,
                                             DocumentLayoutDetailsLevel level) override;

 private:
  bool HasAnchor() const;
  RichEditView& view_;
  TextBoxContentType* content_type_;  // not owned
};

class BackgroundFormatter;
class DragCaretPosition;
class ExplicitCaretPosition;

// Holds the view's layout over a command's several looks at the caret's place, so that they cost
// one hand-over of the formatter's token and see one layout. A rendering begun inside still lays
// out the shown pages first, as it would outside (BackgroundFormatter::BeginLayoutLooks).
class CaretLooksScope {
 public:
  explicit CaretLooksScope(RichEditView* view);
  ~CaretLooksScope();
  CaretLooksScope(const CaretLooksScope&) = delete;
  CaretLooksScope& operator=(const CaretLooksScope&) = delete;

 private:
  BackgroundFormatter* formatter_ = nullptr;  // not owned; null without a view or a worker
};

class CaretPosition {
 public:
  // Makes a caret position of the derived class with its layout position.
  template <class T, class... Args>
  static std::unique_ptr<T> Create(RichEditView& view, Args&&... args) {
    std::unique_ptr<T> result(new T(view, std::forward<Args>(args)...));
    result->Initialize();
    return result;
  }
  virtual ~CaretPosition();
  CaretPosition(const CaretPosition&) = delete;
  CaretPosition& operator=(const CaretPosition&) = delete;

  RichEditView& View() const { return view_; }
  qw::DocumentModel& DocumentModel() const;
  DocumentLayoutPosition& LayoutPosition() const { return *position_; }
  PageViewInfo* GetPageViewInfo() const { return page_view_info_.Get(); }
  void SetPageViewInfo(PageViewInfo* value) { page_view_info_ = Ref<PageViewInfo>(value); }
  // The remembered horizontal place of vertical caret movement, layout units.
  int32_t X() const { return x_; }
  void SetX(int32_t value) { x_ = value; }
  const qw::TableCellTopAnchorIndex& TableCellTopAnchorIndex() const {
    return table_cell_top_anchor_index_;
  }
  void SetTableCellTopAnchorIndex(const qw::TableCellTopAnchorIndex& value) {
    table_cell_top_anchor_index_ = value;
  }
  int32_t PreferredPageIndex() const { return preferred_page_index_; }
  // Also handed to the layout positions of headers, footers and text boxes.
  void SetPreferredPageIndex(int32_t value);
  const DocumentModelPosition& ModelPosition() const { return model_position_; }

  virtual int32_t GetCaretLogPosition() const;
  // The selection's end, corrected as the caret's log position is.
  virtual int32_t LogPosition() const;
  virtual bool GetUsePreviousBoxBounds() const;
  virtual std::unique_ptr<DragCaretPosition> CreateDragCaretPosition() const;
  // A forward selection ending at a row's first position shows the caret at the previous row's
  // end; true when that applied and the caret found its place.
  virtual bool UpdateAtRowStartOfSelection(DocumentLayoutDetailsLevel level);
  virtual std::unique_ptr<DocumentLayoutPosition> CreateCaretDocumentLayoutPosition() const;
  // True when the caret's place is found down to `level` and lies on a shown page.
  virtual bool Update(DocumentLayoutDetailsLevel level);
  virtual InputPosition& GetInputPosition();
  virtual InputPosition* TryGetInputPosition() const { return input_position_.get(); }
  // The caret's rectangle on its page, layout units, one pixel wide; empty while the caret has no
  // character to stand at.
  virtual Rect CalculateCaretBounds() const;
  virtual std::unique_ptr<ExplicitCaretPosition> CreateExplicitCaretPosition(
      int32_t log_position) const;
  virtual std::unique_ptr<InputPosition> CreateInputPosition();
  virtual std::unique_ptr<InputPosition> CreateInputPosition(int32_t log_position);
  virtual Rect GetRowBoundsRelativeToPage() const;

  void Invalidate();
  void InvalidateInputPosition();
  void InvalidatePageViewInfo() { SetPageViewInfo(nullptr); }

  // The start of the run holding the character before `log_position` in the selection's story;
  // the run at the caret's own position when that one is not text.
  DocumentModelPosition GetFormattingSourcePosition(int32_t log_position) const;

 protected:
  explicit CaretPosition(RichEditView& view, int32_t preferred_page_index = -1);
  // Makes the layout position; called by Create once the object is complete.
  void Initialize();
  int32_t AdjustLogPositionForSelection(int32_t log_position) const;
  // The selection with its items, or null while the model shows only its simple one.
  Selection* FullSelection() const;
  SimpleSelection& CurrentSelection() const;

 private:
  void UpdateModelPosition(int32_t log_position);
  DocumentLayoutPosition* GetCaretBoundsLayoutPosition(DocumentLayoutDetailsLevel level);
  DocumentLayoutPosition* GetLayoutPositionFor(int32_t log_position);
  void SetCaretBoundsPosition(DocumentLayoutPosition* value);
  void LookupPageViewInfo();

  RichEditView& view_;
  DocumentLayoutPosition* caret_bounds_position_ = nullptr;  // position_ or own_caret_bounds_
  std::unique_ptr<DocumentLayoutPosition> own_caret_bounds_;
  int32_t x_ = 0;
  Ref<PageViewInfo> page_view_info_;
  qw::TableCellTopAnchorIndex table_cell_top_anchor_index_;
  std::unique_ptr<DocumentLayoutPosition> position_;
  std::unique_ptr<InputPosition> input_position_;
  DocumentModelPosition model_position_;
  int32_t preferred_page_index_;
};

// The place a dragged selection would be dropped at.
class DragCaretPosition : public CaretPosition {
 public:
  int32_t GetCaretLogPosition() const override { return log_position_; }
  int32_t LogPosition() const override { return log_position_; }
  bool GetUsePreviousBoxBounds() const override { return false; }
  // A changed value invalidates the place.
  void SetLogPosition(int32_t value);

 protected:
  friend class CaretPosition;
  using CaretPosition::CaretPosition;

 private:
  int32_t log_position_ = 0;
};

// A caret position at a given log position, clamped to the story.
class ExplicitCaretPosition : public CaretPosition {
 public:
  int32_t GetCaretLogPosition() const override { return log_position_; }
  int32_t LogPosition() const override { return log_position_; }
  bool GetUsePreviousBoxBounds() const override { return false; }
  bool UpdateAtRowStartOfSelection(DocumentLayoutDetailsLevel /*level*/) override { return false; }

 protected:
  friend class CaretPosition;
  // Clamped to [0, end of `end_story`]: the main story's, or the active one's for the kinds of
  // headers, footers and text boxes.
  ExplicitCaretPosition(RichEditView& view, int32_t log_position, int32_t preferred_page_index,
                        const CustomPieceTable& end_story);

 private:
  int32_t log_position_;
};

class HeaderFooterCaretPosition : public CaretPosition {
 public:
  std::unique_ptr<DocumentLayoutPosition> CreateCaretDocumentLayoutPosition() const override;
  std::unique_ptr<ExplicitCaretPosition> CreateExplicitCaretPosition(
      int32_t log_position) const override;
  std::unique_ptr<DragCaretPosition> CreateDragCaretPosition() const override;

 protected:
  friend class CaretPosition;
  HeaderFooterCaretPosition(RichEditView& view, int32_t preferred_page_index)
      : CaretPosition(view, preferred_page_index) {}
};

class TextBoxCaretPosition : public CaretPosition {
 public:
  std::unique_ptr<DocumentLayoutPosition> CreateCaretDocumentLayoutPosition() const override;
  std::unique_ptr<ExplicitCaretPosition> CreateExplicitCaretPosition(
      int32_t log_position) const override;
  std::unique_ptr<DragCaretPosition> CreateDragCaretPosition() const override;

 protected:
  friend class CaretPosition;
  TextBoxCaretPosition(RichEditView& view, int32_t preferred_page_index)
      : CaretPosition(view, preferred_page_index) {}
};

class ExplicitHeaderFooterCaretPosition : public ExplicitCaretPosition {
 public:
  std::unique_ptr<DocumentLayoutPosition> CreateCaretDocumentLayoutPosition() const override;

 protected:
  friend class CaretPosition;
  ExplicitHeaderFooterCaretPosition(RichEditView& view, int32_t log_position,
                                    int32_t preferred_page_index);
};

class ExplicitTextBoxCaretPosition : public ExplicitCaretPosition {
 public:
  std::unique_ptr<DocumentLayoutPosition> CreateCaretDocumentLayoutPosition() const override;

 protected:
  friend class CaretPosition;
  ExplicitTextBoxCaretPosition(RichEditView& view, int32_t log_position,
                               int32_t preferred_page_index);
};

class HeaderFooterDragCaretPosition : public DragCaretPosition {
 public:
  std::unique_ptr<DocumentLayoutPosition> CreateCaretDocumentLayoutPosition() const override;
  std::unique_ptr<ExplicitCaretPosition> CreateExplicitCaretPosition(
      int32_t log_position) const override;

 protected:
  friend class CaretPosition;
  using DragCaretPosition::DragCaretPosition;
};

class TextBoxDragCaretPosition : public DragCaretPosition {
 public:
  std::unique_ptr<DocumentLayoutPosition> CreateCaretDocumentLayoutPosition() const override;
  std::unique_ptr<ExplicitCaretPosition> CreateExplicitCaretPosition(
      int32_t log_position) const override;

 protected:
  friend class CaretPosition;
  using DragCaretPosition::DragCaretPosition;
};

}  // namespace qw
