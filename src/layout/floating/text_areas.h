// Horizontal intervals of a row in which text may stand, and the paragraph frames of the page
// that cut pieces out of them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "layout/boxes/floating_object_boxes.h"
#include "model/core/geometry.h"

namespace qw {

class SimpleParagraph;

// An interval [start, end] of a row, layout units; the empty area is (0, 0).
struct TextArea {
  int32_t start = 0;
  int32_t end = 0;

  static TextArea GetEmpty() { return {}; }
  int64_t GetWidth() const { return int64_t{end} - start; }
  // The closed intervals share a point.
  bool IntersectsWith(const TextArea& a) const { return !(a.end < start || end < a.start); }
  // The open intervals overlap.
  bool IntersectsWithExcludingBounds(const TextArea& a) const {
    return start < a.end && a.start < end;
  }
  TextArea Union(const TextArea& a) const;
  bool Contains(const TextArea& a) const { return a.start >= start && a.end <= end; }
  // What is left of this area without `a`, in order.
  std::vector<TextArea> Subtract(const TextArea& a) const;
  std::u16string ToString() const;
  friend bool operator==(const TextArea&, const TextArea&) = default;
};

// A set of text areas that never overlap or touch after Add.
class TextAreaCollectionEx {
 public:
  int32_t Count() const { return static_cast<int32_t>(inner_list_.size()); }
  const TextArea& GetItem(int32_t index) const { return inner_list_[static_cast<size_t>(index)]; }
  // Merges the interval with every area it touches; an empty result adds nothing.
  void Add(const TextArea& interval);
  // Cuts the interval out of the areas it overlaps; always true.
  bool Remove(const TextArea& interval);
  bool Contains(const TextArea& interval) const;
  void Sort();
  // Hands the areas out; the collection is empty afterwards.
  std::vector<TextArea> DetachInnerList() { return std::move(inner_list_); }

 private:
  void AddRange(const std::vector<TextArea>& areas);
  void RemoveRange(const std::vector<size_t>& indexes);

  std::vector<TextArea> inner_list_;
};

// The paragraph frames placed on the page being laid out.
class ParagraphFramesLayout {
 public:
  ParagraphFramesLayout() = default;
  ParagraphFramesLayout(const ParagraphFramesLayout&) = delete;
  ParagraphFramesLayout& operator=(const ParagraphFramesLayout&) = delete;

  const ParagraphFrameBoxList& Items() const { return items_; }
  bool ContainsParagraph(const SimpleParagraph& paragraph) const;
  ParagraphFrameBox* GetFloatingObject(const SimpleParagraph& paragraph) const;
  void AddParagraphFrameBox(ParagraphFrameBox* paragraph_frame);
  // The frames whose extended bounds touch the bounds (at least 1 high), ordered by X.
  std::unique_ptr<ParagraphFrameBoxList> GetObjectsInRectangle(const Rect& bounds) const;
  // Cuts the frame's interval (and for NotBeside the whole width between its processed
  // neighbours) out of `result`.
  void ProcessParagraphFrame(ParagraphFrameBox& paragraph_frame,
                             std::vector<ParagraphFrameBox*>& processed_objects,
                             TextAreaCollectionEx& result, const Rect& initial_bounds) const;
  static int32_t FindLeftMostX(const std::vector<ParagraphFrameBox*>& processed_objects,
                               int32_t initial_x, const Rect& bounds);
  static int32_t FindRightMostX(const std::vector<ParagraphFrameBox*>& processed_objects,
                                int32_t initial_x, const Rect& bounds);
  // Removes and unlocks the frames that start at or after the run.
  void ClearParagraphFrames(int32_t run_index);
  void Clear() { items_.Clear(); }

 private:
  ParagraphFrameBoxList items_;
};

}  // namespace qw
