/*
 * Does the interval arithmetic for the spans where text may stand, and keeps the paragraph frames
 * that cut into them. A collection merges areas that meet when they are added, and on removal
 * swaps each overlapped area for the pieces Subtract leaves. The frames layout finds the frames
 * touching a strip, from left to right, and ProcessParagraphFrame cuts one frame at a time out of
 * the caller's collection, using the frames processed before it as side limits.
 */
#include "layout/floating/text_areas.h"

#include <algorithm>

#include "base/format.h"
#include "model/formatting/frame_properties.h"
#include "model/story/simple_paragraph.h"

namespace qw {

// Covers any gap as well: [0 - 10] and [20 - 30] give [0 - 30], so unite only areas known to meet.
TextArea TextArea::Union(const TextArea& a) const {
  return {std::min(start, a.start), std::max(end, a.end)};
}

// Gives no piece, one or two: [0 - 100] less [30 - 50] leaves [0 - 30] and [50 - 100]. Once
// separate and nested areas are dealt with, only partial overlaps remain, and comparing the starts
// tells which end is cut: [20 - 80] less [0 - 50] leaves [50 - 80].
std::vector<TextArea> TextArea::Subtract(const TextArea& a) const {
  TextAreaCollectionEx pieces;
  if (!IntersectsWithExcludingBounds(a)) {
    pieces.Add(*this);
  } else if (a.Contains(*this)) {
    // nothing is left
  } else if (Contains(a)) {
    if (start != a.start) pieces.Add({start, a.start});
    if (end != a.end) pieces.Add({a.end, end});
  } else if (start >= a.start) {
    if (end != a.end) pieces.Add({a.end, end});
  } else {
    pieces.Add({start, a.start});
  }
  return pieces.DetachInnerList();
}

std::u16string TextArea::ToString() const { return Format(u"[%d - %d]", start, end); }

void TextAreaCollectionEx::Add(const TextArea& interval) {
  if (Contains(interval)) return;
  TextArea united = interval;
  std::vector<size_t> touched;
  for (size_t i = 0; i < inner_list_.size(); ++i) {
    // Tests against the area grown so far, so one interval can join several: adding [5 - 25] to [0
    // - 10] and [20 - 30] leaves just [0 - 30].
    if (!inner_list_[i].IntersectsWith(united)) continue;
    united = united.Union(inner_list_[i]);
    touched.push_back(i);
  }
  RemoveRange(touched);
  // An area without width is dropped, so it never stands in the list as room for text.
  if (united.GetWidth() > 0) inner_list_.push_back(united);
}

bool TextAreaCollectionEx::Remove(const TextArea& interval) {
  // An exact match goes whole, and no other area is looked at.
  const auto equal = std::find(inner_list_.begin(), inner_list_.end(), interval);
  if (equal != inner_list_.end()) {
    inner_list_.erase(equal);
    return true;
  }
  std::vector<size_t> overlapped;
  // Pieces wait in their own vector because the list is being walked by index. They are then
  // appended at the end, so the areas may no longer run from left to right until Sort is called.
  std::vector<TextArea> pieces;
  for (size_t i = 0; i < inner_list_.size(); ++i) {
    if (!inner_list_[i].IntersectsWithExcludingBounds(interval)) continue;
    overlapped.push_back(i);
    for (const TextArea& piece : inner_list_[i].Subtract(interval)) pieces.push_back(piece);
  }
  RemoveRange(overlapped);
  AddRange(pieces);
  return true;
}

// A single area must hold the whole interval; neighbouring areas are not combined.
bool TextAreaCollectionEx::Contains(const TextArea& interval) const {
  return std::any_of(inner_list_.begin(), inner_list_.end(),
                     [&](const TextArea& area) { return area.Contains(interval); });
}

void TextAreaCollectionEx::Sort() {
  std::stable_sort(inner_list_.begin(), inner_list_.end(),
                   [](const TextArea& a, const TextArea& b) { return a.start < b.start; });
}

// Appends without merging, unlike Add, so the areas given must not meet those already in the list.
void TextAreaCollectionEx::AddRange(const std::vector<TextArea>& areas) {
  inner_list_.insert(inner_list_.end(), areas.begin(), areas.end());
}

// The indexes must ascend. Erasing from the back keeps the smaller ones valid; taking 1 before 3
// would make 3 name the element that was at 4.
void TextAreaCollectionEx::RemoveRange(const std::vector<size_t>& indexes) {
  for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
    inner_list_.erase(inner_list_.begin() + static_cast<std::ptrdiff_t>(*it));
}

namespace {

int32_t IndexOf(const SimpleParagraph& paragraph) { return paragraph.Index(); }

bool RectsTouch(const Rect& a, const Rect& b) {
  return !(a.right < b.left || b.right < a.left || a.bottom < b.top || b.bottom < a.top);
}

}  // namespace

// Accepts every paragraph of a frame's range in the same story: a frame over paragraphs 4 to 6
// contains 5.
bool ParagraphFramesLayout::ContainsParagraph(const SimpleParagraph& paragraph) const {
  const int32_t index = IndexOf(paragraph);
  for (int32_t i = 0; i < items_.Count(); ++i) {
    const ParagraphFrameBox* frame = items_.GetItem(i);
    if (frame->PieceTable() == paragraph.PieceTable() && frame->ParagraphIndex() <= index &&
        index <= frame->LastParagraphIndex())
      return true;
  }
  return false;
}

// Matches a frame by its first paragraph only; one further inside its range, which
// ContainsParagraph accepts, does not find it here.
ParagraphFrameBox* ParagraphFramesLayout::GetFloatingObject(
    const SimpleParagraph& paragraph) const {
  const int32_t index = IndexOf(paragraph);
  for (int32_t i = 0; i < items_.Count(); ++i)
    if (items_.GetItem(i)->ParagraphIndex() == index) return items_.GetItem(i);
  return nullptr;
}

void ParagraphFramesLayout::AddParagraphFrameBox(ParagraphFrameBox* paragraph_frame) {
  if (items_.IndexOf(paragraph_frame) < 0) items_.Add(paragraph_frame);
}

std::unique_ptr<ParagraphFrameBoxList> ParagraphFramesLayout::GetObjectsInRectangle(
    const Rect& bounds) const {
  Rect area = bounds;
  if (area.Height() < 1) area.bottom = area.top + 1;
  auto result = std::make_unique<ParagraphFrameBoxList>();
  std::vector<ParagraphFrameBox*> found;
  for (int32_t i = 0; i < items_.Count(); ++i)
    if (RectsTouch(items_.GetItem(i)->ExtendedBounds(), area)) found.push_back(items_.GetItem(i));
  // Frames with the same left edge keep the order in which they were added.
  std::stable_sort(found.begin(), found.end(), [](ParagraphFrameBox* a, ParagraphFrameBox* b) {
    return a->ExtendedBounds().left < b->ExtendedBounds().left;
  });
  for (ParagraphFrameBox* frame : found) result->Add(frame);
  return result;
}

void ParagraphFramesLayout::ProcessParagraphFrame(
    ParagraphFrameBox& paragraph_frame, std::vector<ParagraphFrameBox*>& processed_objects,
    TextAreaCollectionEx& result, const Rect& initial_bounds) const {
  const Rect& extended = paragraph_frame.ExtendedBounds();
  const int32_t left = FindLeftMostX(processed_objects, extended.left, initial_bounds);
  const int32_t right = FindRightMostX(processed_objects, extended.right, initial_bounds);
  // Recorded before the wrap type is checked, so even a frame that cuts nothing limits the side
  // room of later frames.
  processed_objects.push_back(&paragraph_frame);
  const std::unique_ptr<MergedFrameProperties> properties = paragraph_frame.GetFrameProperties();
  // A frame without properties counts as Auto and still cuts its own span.
  const ParagraphFrameTextWrapType wrap =
      properties ? properties->Info().text_wrap_type : ParagraphFrameTextWrapType::Auto;
  if (wrap == ParagraphFrameTextWrapType::None) return;
  result.Remove({extended.left, extended.right});
  // Clears the room on both sides up to the neighbours: in bounds 0 to 600, with an earlier frame
  // ending at 100, a frame from 200 to 300 cuts 100 to 600.
  if (wrap == ParagraphFrameTextWrapType::NotBeside) result.Remove({left, right});
}

// Takes the largest right edge lying before the given X, or the left bound when there is none:
// edges 100 and 150 before 200 give 150.
int32_t ParagraphFramesLayout::FindLeftMostX(
    const std::vector<ParagraphFrameBox*>& processed_objects, int32_t initial_x,
    const Rect& bounds) {
  int32_t result = bounds.left;
  for (const ParagraphFrameBox* frame : processed_objects) {
    const int32_t right = frame->ExtendedBounds().right;
    if (right < initial_x && right > result) result = right;
  }
  return result;
}

int32_t ParagraphFramesLayout::FindRightMostX(
    const std::vector<ParagraphFrameBox*>& processed_objects, int32_t initial_x,
    const Rect& bounds) {
  int32_t result = bounds.right;
  for (const ParagraphFrameBox* frame : processed_objects) {
    const int32_t left = frame->ExtendedBounds().left;
    if (left > initial_x && left < result) result = left;
  }
  return result;
}

void ParagraphFramesLayout::ClearParagraphFrames(int32_t run_index) {
  // Goes backwards so that deleting a frame leaves the indexes still to come unchanged; each frame
  // is unlocked before it leaves the list.
  for (int32_t i = items_.Count() - 1; i >= 0; --i) {
    ParagraphFrameBox* frame = items_.GetItem(i);
    if (frame->StartPos().run_index < run_index) continue;
    frame->SetLockPosition(false);
    items_.Delete(i);
  }
}

}  // namespace qw
