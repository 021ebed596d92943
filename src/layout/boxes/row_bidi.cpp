#include "layout/boxes/row_bidi.h"

#include <unicode/ubidi.h>
#include <unicode/utf16.h>
#include <algorithm>
#include <vector>

#include "layout/boxes/box.h"
#include "layout/boxes/row.h"
#include "model/core/chunked_string_builder.h"
#include "model/core/run_base.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"
#include "model/story/text_runs.h"
#include "platform/fonts/bidi_levels.h"

namespace qw {

namespace {

constexpr char16_t kObjectReplacement = u'\uFFFC';

void PlaceAt(Box& box, int32_t x) {
  Rect bounds = box.Bounds();
  const int32_t width = bounds.Width();
  bounds.left = x;
  bounds.right = x + width;
  box.SetBounds(bounds);
}

// GetBidiBoxText's text, added to `text`; `is_text_box`: the box is a TextBox.
void AppendBidiBoxText(const Box& box, bool is_text_box, SimplePieceTable& story,
                       std::u16string& text) {
  if (box.IsTabSpaceBox()) {
    text += u'\t';
  } else if (box.IsSpaceBox() || is_text_box) {
    text += box.GetText(story);
  } else {
    text += kObjectReplacement;
  }
}

// Lays the boxes from..to out from the left edge of the first in their visual order.
void ReorderStretch(BoxCollection& boxes, const std::vector<uint8_t>& box_levels, int32_t from,
                    int32_t to, int32_t first_index) {
  if (to <= from) return;
  const auto begin = box_levels.begin() + (from - first_index);
  const std::vector<uint8_t> levels(begin, begin + (to - from + 1));
  const std::vector<int32_t> order = VisualOrderOfLevels(levels);
  bool moved = false;
  for (size_t v = 0; v < order.size() && !moved; ++v) moved = order[v] != static_cast<int32_t>(v);
  if (!moved) return;
  int32_t x = boxes.GetItem(from)->Bounds().left;
  for (int32_t box_index : order) {
    Box& box = *boxes.GetItem(from + box_index);
    PlaceAt(box, x);
    x = box.Bounds().right;
  }
}

void ReorderRange(BoxCollection& boxes, SimplePieceTable& story,
                  const std::function<uint8_t()>& paragraph_level, int32_t from, int32_t to,
                  bool tabs_follow_level) {
  // Trailing spaces and marks keep their places.
  int32_t last = to;
  while (last >= from && !boxes.GetItem(last)->IsVisible()) --last;
  if (last <= from) return;
  std::u16string text;
  std::vector<size_t> starts;
  starts.reserve(static_cast<size_t>(last - from + 2));
  // The text boxes, found once: the directions are set on them below.
  std::vector<TextBox*> text_boxes;
  text_boxes.reserve(static_cast<size_t>(last - from + 1));
  for (int32_t i = from; i <= last; ++i) {
    starts.push_back(text.size());
    Box& box = *boxes.GetItem(i);
    TextBox* text_box = box.AsTextBox();
    text_boxes.push_back(text_box);
    const size_t before = text.size();
    AppendBidiBoxText(box, text_box != nullptr, story, text);
    if (text.size() == before) text += kObjectReplacement;
  }
  starts.push_back(text.size());
  // A right-to-left paragraph orders Latin text too: its tabs and neutrals read from the right.
  if (!tabs_follow_level && !HasRightToLeftCharacters(text)) return;
  const std::vector<uint8_t> levels = ResolveBidiLevels(text, paragraph_level());
  // A box of mixed directions shapes its own text in order; among the row's pieces it takes its
  // lowest level.
  std::vector<uint8_t> box_levels(starts.size() - 1);
  for (size_t k = 0; k + 1 < starts.size(); ++k)
    box_levels[k] = *std::min_element(levels.begin() + static_cast<std::ptrdiff_t>(starts[k]),
                                      levels.begin() + static_cast<std::ptrdiff_t>(starts[k + 1]));
  for (int32_t i = from; i <= last; ++i) {
    const size_t k = static_cast<size_t>(i - from);
    TextBox* text_box = text_boxes[k];
    if (!text_box) continue;
    const std::u16string_view piece =
        std::u16string_view(text).substr(starts[k], starts[k + 1] - starts[k]);
    text_box->SetDrawsRightToLeft((box_levels[k] & 1) != 0 &&
                                  VisualTextAtLevel(piece, kRightToLeftLevel) != piece);
  }
  if (tabs_follow_level) {
    ReorderStretch(boxes, box_levels, from, last, from);
    return;
  }
  int32_t stretch_start = from;
  for (int32_t i = from; i <= last + 1; ++i) {
    if (i <= last && !boxes.GetItem(i)->IsTabSpaceBox()) continue;
    ReorderStretch(boxes, box_levels, stretch_start, i - 1, from);
    stretch_start = i + 1;
  }
}

}  // namespace

namespace {

bool ScanForRightToLeftText(const SimpleParagraph& paragraph) {
  SimplePieceTable& story = *paragraph.PieceTable();
  const ChunkedStringBuilder& buffer = story.TextBuffer();
  const int32_t last = std::min(paragraph.LastRunIndex(), story.Runs().Count() - 1);
  for (int32_t i = std::max(0, paragraph.FirstRunIndex()); i <= last; ++i) {
    const RunBase* run = story.Runs()[i];
    if (!RunAs<TextRunBase>(run)) continue;
    // Read in place, chunk by chunk: a long paragraph is asked once a layout of it, and copying
    // its text cost more than the test.
    int32_t start = run->StartIndex();
    int32_t left = run->Length();
    while (left > 0) {
      std::u16string_view chars = buffer.ChunkSpan(start, left);
      // A pair of surrogates cut by a chunk's end is read whole with the next chunk.
      if (chars.size() > 1 && static_cast<int32_t>(chars.size()) < left &&
          U16_IS_LEAD(chars.back()))
        chars.remove_suffix(1);
      if (HasRightToLeftCharacters(chars)) return true;
      start += static_cast<int32_t>(chars.size());
      left -= static_cast<int32_t>(chars.size());
    }
  }
  return false;
}

}  // namespace

bool ParagraphHasRightToLeftText(const SimpleParagraph& paragraph) {
  // Each page of a paragraph asks again, so a paragraph of many pages was read once per page; its
  // boxes keep the answer while they stand for its text.
  SimpleParagraphBoxCollection* boxes = BoxCollectionOf(paragraph);
  const bool kept = boxes && boxes->IsValid();
  if (kept)
    if (const std::optional<bool> known = boxes->KnownRightToLeftText()) return *known;
  const bool found = ScanForRightToLeftText(paragraph);
  if (kept) boxes->SetKnownRightToLeftText(found);
  return found;
}

uint8_t GetParagraphBidiLevel(const SimpleParagraph& paragraph) {
  SimplePieceTable& story = *paragraph.PieceTable();
  const int32_t last = std::min(paragraph.LastRunIndex(), story.Runs().Count() - 1);
  for (int32_t i = std::max(0, paragraph.FirstRunIndex()); i <= last; ++i) {
    if (!RunAs<TextRunBase>(story.Runs()[i])) continue;
    const std::u16string text = story.GetRunText(i);
    const UBiDiDirection direction =
        ubidi_getBaseDirection(text.data(), static_cast<int32_t>(text.size()));
    if (direction == UBIDI_RTL) return kRightToLeftLevel;
    if (direction == UBIDI_LTR) return kLeftToRightLevel;
  }
  return kLeftToRightLevel;
}

std::u16string GetBidiBoxText(const Box& box, SimplePieceTable& story) {
  std::u16string text;
  AppendBidiBoxText(box, box.AsTextBox() != nullptr, story, text);
  return text;
}

void ReorderRowBoxesVisually(SimpleRow& row, SimplePieceTable& story,
                             const std::function<uint8_t()>& paragraph_level,
                             bool tabs_follow_level) {
  BoxCollection& boxes = row.Boxes();
  if (boxes.Count() < 2) return;
  if (const RowBoxRangeCollection* ranges = row.InnerBoxRanges()) {
    for (const RowBoxRange& range : *ranges)
      ReorderRange(boxes, story, paragraph_level, range.first_box_index,
                   std::min(range.last_box_index, boxes.Count() - 1), tabs_follow_level);
  } else {
    ReorderRange(boxes, story, paragraph_level, 0, boxes.Count() - 1, tabs_follow_level);
  }
}

bool AreBoxesArrangedLeftToRight(const BoxCollection& boxes, int32_t from, int32_t to) {
  for (int32_t i = from + 1; i <= to; ++i)
    if (boxes.GetItem(i)->Bounds().left < boxes.GetItem(i - 1)->Bounds().left) return false;
  return true;
}

}  // namespace qw
