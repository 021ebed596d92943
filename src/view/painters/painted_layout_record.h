// What the window last painted of the visible pages, kept so that after an edit of the text only
// the part of the window that changed is painted again.
//
// The record holds the bounds of every row of the main story's text on the visible pages (keyed
// by its paragraph and the stretch of it the row shows), of the table rows and cells and of the
// paragraph frames, and what would make a partial paint wrong if it changed: the pages shown and
// where, the floating objects, the paragraph count, whether text was selected. After an edit of
// the paragraphs [first, last] the rows of those paragraphs, and everything else whose bounds
// changed, make the changed area; everything whose bounds and text stayed paints as before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/core/geometry.h"

namespace qw {

class Page;
class RichEditView;

// The paragraphs of the main story an edit changed, numbered as after the edit.
struct EditedParagraphs {
  int32_t first = 0;
  int32_t last = 0;
};

class PaintedLayoutRecord {
 public:
  // Keeps what the view's visible pages show now; the caller holds the layout (a paint does).
  void Record(RichEditView& view);
  void Clear() { recorded_ = false; }
  bool IsRecorded() const { return recorded_; }

  // The bounds (view coordinates, layout units) around everything that differs between the
  // recorded layout and the view's layout now, after the edit. An empty rectangle when nothing
  // differs, std::nullopt when the whole view is to be painted (other pages shown, a floating
  // object moved, text selected before or after, no record).
  std::optional<Rect> FindChangedBounds(RichEditView& view, const EditedParagraphs& edit) const;

 private:
  // A row of text: its paragraph and the run and offset of its first and last box.
  struct RowKey {
    int32_t paragraph = -1;
    int32_t start_run = 0;
    int32_t start_offset = 0;
    int32_t end_run = 0;
    int32_t end_offset = 0;
    friend bool operator==(const RowKey&, const RowKey&) = default;
  };
  struct RowItem {
    RowKey key;
    Rect bounds;
    // What the row draws, for the rows of the paragraphs next to the selection (those an edit
    // most likely changes) and the rows with a page number or the like; 0 elsewhere.
    size_t content = 0;
    // Its spelling errors, underlines and highlighted areas, for every row.
    size_t decorations = 0;
  };
  // A table row or cell, a paragraph frame, a floating object, a header's or footer's row:
  // known by the page and its place in the page's list.
  struct PieceItem {
    int32_t page = 0;
    int32_t sequence = 0;
    Rect bounds;
    // What a header's or footer's row draws; 0 for the others.
    size_t content = 0;
  };
  struct PageItem {
    int32_t index = 0;
    Rect bounds;
    Rect client_bounds;
    friend bool operator==(const PageItem&, const PageItem&) = default;
  };
  struct Snapshot {
    std::vector<PageItem> pages;
    std::vector<RowItem> rows;
    std::vector<PieceItem> pieces;
    int32_t paragraph_count = 0;
    // The lowest page edge shown.
    int32_t bottom = 0;
    bool text_selected = false;
  };

  // `hashed` = the paragraphs whose rows get their content hashed.
  static Snapshot Take(RichEditView& view, int32_t hashed_first, int32_t hashed_last);

  Snapshot recorded_snapshot_;
  bool recorded_ = false;
};

}  // namespace qw
