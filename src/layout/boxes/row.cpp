#include "layout/boxes/row.h"

#include <algorithm>
#include <type_traits>

#include "base/exception.h"
#include "base/program_heap.h"

#include "layout/boxes/piece_measures.h"
#include "layout/formatter/formatter_types.h"
#include "model/story/simple_paragraph.h"

namespace qw {

SimpleRow::SimpleRow() = default;
// The decorations go before the boxes they point into.
SimpleRow::~SimpleRow() { extended_boxes_.reset(); }

void SimpleRow::SetParagraph(CustomParagraph* value) {
  if (!value) throw Exception(u"Bad Paragraph");
  paragraph_ = value;
}

void SimpleRow::SetHeight(int32_t value) {
  if (value < 0) throw Exception(u"Height < 0!");
  Rect bounds = Bounds();
  bounds.bottom = bounds.top + value;
  SetBounds(bounds);
}

SimpleRowExtendedBoxes& SimpleRow::ExtendedBoxes() {
  if (!extended_boxes_) extended_boxes_ = CreateExtendedBoxes();
  return *extended_boxes_;
}

std::unique_ptr<SimpleRowExtendedBoxes> SimpleRow::CreateExtendedBoxes() const {
  return std::make_unique<SimpleRowExtendedBoxes>();
}

int32_t SimpleRow::FindLastNonSpaceBoxIndex(const BoxCollection& boxes, int32_t start_index) {
  const int32_t start = std::max(start_index, 0);
  for (int32_t i = boxes.Count() - 1; i >= start; --i)
    if (!boxes.GetItem(i)->IsSpaceBox()) return i;
  return start - 1;
}

bool SimpleRow::IsVisible() const { ThrowNotImplementedException(); }

std::u16string SimpleRow::GetText(SimplePieceTable& /*table*/) const {
  throw Exception(u"Row.GetText");
}

RunBase* SimpleRow::GetRun(CustomPieceTable& /*piece_table*/) const {
  throw Exception(u"Row.GetRun");
}

Ref<Box> SimpleRow::CreateBox() const { ThrowInternalException(); }

FormatterPosition SimpleRow::GetFirstFormatterPosition() const {
  return boxes_.IsEmpty() ? FormatterPosition::MaxValue()
                          : boxes_.First()->GetFirstFormatterPosition();
}

FormatterPosition SimpleRow::GetLastFormatterPosition() const {
  return boxes_.IsEmpty() ? FormatterPosition::MaxValue()
                          : boxes_.Last()->GetLastFormatterPosition();
}

DocumentModelPosition SimpleRow::GetFirstPosition(CustomPieceTable& piece_table) const {
  return boxes_.IsEmpty() ? DocumentModelPosition::MaxValue()
                          : boxes_.First()->GetFirstPosition(piece_table);
}

DocumentModelPosition SimpleRow::GetLastPosition(CustomPieceTable& piece_table) const {
  return boxes_.IsEmpty() ? DocumentModelPosition::MaxValue()
                          : boxes_.Last()->GetLastPosition(piece_table);
}

void SimpleRow::MoveVertically(int32_t delta_y) {
  Box::MoveVertically(delta_y);
  boxes_.MoveVertically(delta_y);
  if (auto* underlines = InnerUnderlines()) underlines->MoveVertically(delta_y);
  if (auto* strikeouts = InnerStrikeouts()) strikeouts->MoveVertically(delta_y);
}

void SimpleRow::MoveHorizontally(int32_t delta_x) {
  Box::MoveHorizontally(delta_x);
  boxes_.MoveHorizontally(delta_x);
  if (auto* underlines = InnerUnderlines()) underlines->MoveHorizontally(delta_x);
  if (auto* strikeouts = InnerStrikeouts()) strikeouts->MoveHorizontally(delta_x);
}

namespace {

// Whether a row's list of extra boxes of one kind holds none (a list not made holds none).
template <typename List>
bool NoneIn(const List& list) {
  if constexpr (requires { list.Inner()->empty(); })
    return !list.Inner() || list.Inner()->empty();
  else
    return !list.Inner() || list.Inner()->Count() == 0;
}

}  // namespace

bool SimpleRow::MovesWholeHorizontally() const {
  const SimpleRowExtendedBoxes* extended = InnerExtendedBoxes();
  if (!extended) return true;
  return NoneIn(extended->errors) && NoneIn(extended->hidden_text_boxes) &&
         NoneIn(extended->special_text_boxes) && NoneIn(extended->box_ranges);
}

Row::~Row() = default;

void Row::SetNumberingListBox(NumberingListBox* value) {
  if (numbering_list_box_.Get() == value) return;
  numbering_list_box_ = Ref<NumberingListBox>(value);
}

std::unique_ptr<SimpleRowExtendedBoxes> Row::CreateExtendedBoxes() const {
  return std::make_unique<RowExtendedBoxes>();
}

void Row::MoveVertically(int32_t delta_y) {
  SimpleRow::MoveVertically(delta_y);
  if (auto* areas = InnerHighlightAreas()) areas->MoveVertically(delta_y);
  if (auto* areas = InnerFieldHighlightAreas()) areas->MoveVertically(delta_y);
  if (auto* areas = InnerRangePermissionHighlightAreas()) areas->MoveVertically(delta_y);
  if (numbering_list_box_) numbering_list_box_->MoveVertically(delta_y);
}

void Row::MoveHorizontally(int32_t delta_x) {
  SimpleRow::MoveHorizontally(delta_x);
  if (auto* areas = InnerHighlightAreas()) areas->MoveHorizontally(delta_x);
  if (auto* areas = InnerFieldHighlightAreas()) areas->MoveHorizontally(delta_x);
  if (auto* areas = InnerRangePermissionHighlightAreas()) areas->MoveHorizontally(delta_x);
  if (numbering_list_box_) numbering_list_box_->MoveHorizontally(delta_x);
}

bool Row::MovesWholeHorizontally() const {
  if (!SimpleRow::MovesWholeHorizontally()) return false;
  const RowExtendedBoxes* extended = InnerRowExtendedBoxes();
  if (!extended) return true;
  return NoneIn(extended->bookmark_boxes) && NoneIn(extended->comment_boxes) &&
         NoneIn(extended->comment_highlight_areas) && NoneIn(extended->custom_mark_boxes) &&
         NoneIn(extended->range_permission_boxes);
}

Box* SimpleParagraphBoxCollection::GetBox(const BoxInfo& box_info) const {
  for (int32_t i = 0; i < Count(); ++i) {
    Box* box = GetItem(i);
    if (box->StartPos() == box_info.start_pos && box->EndPos() == box_info.end_pos) return box;
  }
  return nullptr;
}

SimpleParagraphBoxCollection::SimpleParagraphBoxCollection() = default;

SimpleParagraphBoxCollection::~SimpleParagraphBoxCollection() {
  // Rows may hold the boxes on.
  Unanchor();
}

void SimpleParagraphBoxCollection::SetPositionBase(int32_t first, int32_t last,
                                                   const BoxPositionBase* base) {
  for (int32_t i = first; i < last; ++i) GetItem(i)->SetPositionBase(base);
}

void SimpleParagraphBoxCollection::Unanchor() {
  SetPositionBase(AnchoredFrom(), Count(), nullptr);
  chunks_.clear();
}

size_t SimpleParagraphBoxCollection::ChunkOf(int32_t index) const {
  const auto after =
      std::upper_bound(chunks_.begin(), chunks_.end(), index,
                       [](int32_t i, const Chunk& chunk) { return i < chunk.begin; });
  return static_cast<size_t>(after - chunks_.begin()) - 1;
}

size_t SimpleParagraphBoxCollection::ChunkFrom(int32_t index) {
  CheckListIndex(index, static_cast<size_t>(Count()) + 1);
  if (index == Count()) return chunks_.size();
  const int32_t anchored_from = AnchoredFrom();
  if (index < anchored_from) {
    std::vector<Chunk> made;
    for (int32_t begin = index; begin < anchored_from; begin += kChunkBoxes) {
      made.push_back({begin, std::make_unique<BoxPositionBase>()});
      SetPositionBase(begin, std::min(begin + kChunkBoxes, anchored_from), made.back().base.get());
    }
    chunks_.insert(chunks_.begin(), std::make_move_iterator(made.begin()),
                   std::make_move_iterator(made.end()));
    return 0;
  }
  const size_t chunk = ChunkOf(index);
  const int32_t begin = chunks_[chunk].begin;
  if (begin == index) return chunk;
  // The chunk is cut at the index: its smaller part counts from a copy of its base, so that no
  // box's stored positions change.
  const int32_t end = ChunkEnd(chunk);
  auto copy = std::make_unique<BoxPositionBase>(*chunks_[chunk].base);
  if (index - begin <= end - index) {
    SetPositionBase(begin, index, copy.get());
    chunks_[chunk].begin = index;
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(chunk), {begin, std::move(copy)});
  } else {
    SetPositionBase(index, end, copy.get());
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(chunk) + 1,
                   {index, std::move(copy)});
  }
  return chunk + 1;
}

void SimpleParagraphBoxCollection::Add(Box* box) {
  const int32_t index = Count();
  box_collection_.Add(box);
  if (chunks_.empty() && index < kChunkBoxes) return;
  if (chunks_.empty() || index - chunks_.back().begin >= kChunkBoxes)
    chunks_.push_back({index, std::make_unique<BoxPositionBase>()});
  box->SetPositionBase(chunks_.back().base.get());
}

void SimpleParagraphBoxCollection::ReplaceWithLast(int32_t first, int32_t last, int32_t from) {
  const int32_t count = Count();
  CheckListIndex(from, static_cast<size_t>(count) + 1);
  CheckListIndex(last, static_cast<size_t>(from) + 1);
  CheckListIndex(first, static_cast<size_t>(last) + 1);
  const int32_t anchored_from = AnchoredFrom();
  const int32_t shift = (count - from) - (last - first);
  SetPositionBase(std::max(first, anchored_from), last, nullptr);
  if (anchored_from < first)
    // Anchored boxes before and after them: they join the chunk before them.
    SetPositionBase(from, count, chunks_[ChunkOf(first - 1)].base.get());
  else
    SetPositionBase(std::max(from, anchored_from), count, nullptr);
  // Each chunk keeps the boxes of it that remain: those before `first` stay where they are, those
  // from `last` to `from` move by `shift`.
  size_t kept = 0;
  for (size_t chunk = 0; chunk < chunks_.size(); ++chunk) {
    int32_t begin = chunks_[chunk].begin;
    if (begin >= first) {
      const int32_t lowest = std::max(begin, last);
      if (lowest >= std::min(ChunkEnd(chunk), from)) continue;  // none remain
      begin = lowest + shift;
    }
    chunks_[chunk].begin = begin;
    if (kept != chunk) chunks_[kept] = std::move(chunks_[chunk]);
    ++kept;
  }
  chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(kept), chunks_.end());
  box_collection_.ReplaceWithLast(first, last, from);
}

void SimpleParagraphBoxCollection::OffsetRunIndicesFrom(int32_t first, int32_t delta) {
  for (size_t chunk = ChunkFrom(first); chunk < chunks_.size(); ++chunk)
    chunks_[chunk].base->run_index += delta;
}

void SimpleParagraphBoxCollection::OffsetRunOffsets(int32_t first, int32_t last, int32_t run_index,
                                                    int32_t delta) {
  CheckListIndex(last, static_cast<size_t>(Count()) + 1);
  if (first >= last) return;
  ChunkFrom(first);
  ChunkFrom(last);
  for (size_t chunk = ChunkOf(first); chunk < chunks_.size() && chunks_[chunk].begin < last;
       ++chunk) {
    std::unique_ptr<BoxPositionBase>& base = chunks_[chunk].base;
    const int32_t stored = run_index - base->run_index;
    if (base->offset != 0 && base->shifted_run != stored) {
      // The chunk moves the offsets of another run: its boxes count from a base that moves none.
      auto plain = std::make_unique<BoxPositionBase>(BoxPositionBase{base->run_index, 0, 0});
      SetPositionBase(chunks_[chunk].begin, ChunkEnd(chunk), plain.get());
      base = std::move(plain);
    }
    base->shifted_run = stored;
    base->offset += delta;
  }
}

void SimpleParagraphBoxCollection::SetParagraphStartRunIndex(int32_t value) {
  if (value == paragraph_start_run_index_) return;
  if (IsValid()) OffsetRunIndices(value - paragraph_start_run_index_);
  paragraph_start_run_index_ = value;
}

void SimpleParagraphBoxCollection::Clear() {
  Unanchor();
  box_collection_.Clear();
  paragraph_start_run_index_ = -1;
  source_.reset();
  spare_.reset();
  ForgetPieceMeasures();
  right_to_left_text_.reset();
}

void SimpleParagraphBoxCollection::InvalidateBoxes() {
  paragraph_start_run_index_ = -1;
  source_.reset();
  spare_.reset();
  ForgetPieceMeasures();
  right_to_left_text_.reset();
}

void SimpleParagraphBoxCollection::InvalidateBoxesAfterEdit() {
  paragraph_start_run_index_ = -1;
  right_to_left_text_.reset();
}

PieceMeasures& SimpleParagraphBoxCollection::GetPieceMeasures() {
  if (!piece_measures_) piece_measures_ = std::make_unique<PieceMeasures>();
  return *piece_measures_;
}

void SimpleParagraphBoxCollection::ForgetPieceMeasures() { piece_measures_.reset(); }

std::unique_ptr<PieceMeasures> SimpleParagraphBoxCollection::TakePieceMeasures() {
  return std::move(piece_measures_);
}

void SimpleParagraphBoxCollection::SetPieceMeasures(std::unique_ptr<PieceMeasures> value) {
  piece_measures_ = std::move(value);
}

void SimpleParagraphBoxCollection::OffsetRunIndices(int32_t delta) {
  // Every box counts from a chunk's base from then on: a paragraph after an edit moves again with
  // each edit before it (the kept pages that hold its boxes), by its bases alone.
  ChunkFrom(0);
  for (Chunk& chunk : chunks_) chunk.base->run_index += delta;
  // The source's runs are where the boxes are.
  if (source_) source_->first_run_index += delta;
}

void SimpleParagraphBoxCollection::HandOverHead(int32_t length, IParagraphBoxCollection& head) {
  auto* into = dynamic_cast<SimpleParagraphBoxCollection*>(&head);
  if (!into || into == this || into->Count() != 0 || !source_) return;
  ParagraphBoxSource& source = *source_;
  std::vector<int32_t>& starts = source.box_starts;
  const int32_t count = Count();
  if (static_cast<int32_t>(starts.size()) != count || count == 0 || starts.front() != 0) return;
  // The last box starting at or before the cut. A character pass from a part's start makes the
  // boxes both had, except where a box starts with a dash: its state follows from the box before.
  auto cut = static_cast<int32_t>(std::upper_bound(starts.begin(), starts.end(), length) -
                                  starts.begin()) -
             1;
  while (cut > 0 &&
         characters::IsDash(source.text[static_cast<size_t>(starts[static_cast<size_t>(cut)])]))
    --cut;
  if (cut <= 0) return;
  const int32_t at = starts[static_cast<size_t>(cut)];
  // The run the cut is in, and how far into it.
  size_t run = 0;
  int32_t run_start = 0;
  while (run + 1 < source.runs.size() && run_start + source.runs[run].length <= at)
    run_start += source.runs[run++].length;
  const int32_t into_run = at - run_start;

  auto head_source = std::make_unique<ParagraphBoxSource>();
  // The part that needs blocks of its own takes those a join left where they have the room.
  const std::unique_ptr<SpareBlocks> spare = std::move(spare_);
  const auto block_for = [&spare](auto& block, auto SpareBlocks::*member, size_t need) {
    if (spare && (spare.get()->*member).capacity() >= need) {
      block.swap(spare.get()->*member);
    } else {
      block.reserve(need);
    }
  };
  // The larger part keeps the storage of the text and of the box starts (an Enter near the end
  // of a long paragraph copies only what follows it); the other is made with room for the mark
  // the head's character pass finds at its end and the boxes it makes again at the cut: grown
  // there, a long text would move to a block twice its size.
  const bool head_keeps_storage = at > static_cast<int32_t>(source.text.size()) - at;
  if (head_keeps_storage) {
    std::u16string rest;
    block_for(rest, &SpareBlocks::text, source.text.size() - static_cast<size_t>(at));
    rest.assign(source.text, static_cast<size_t>(at));
    source.text.resize(static_cast<size_t>(at));
    head_source->text = std::move(source.text);
    source.text = std::move(rest);
  } else {
    block_for(head_source->text, &SpareBlocks::text, static_cast<size_t>(at) + kChunkBoxes);
    head_source->text.assign(source.text, 0, static_cast<size_t>(at));
  }
  head_source->runs.assign(source.runs.begin(),
                           source.runs.begin() + static_cast<std::ptrdiff_t>(run));
  if (into_run > 0)
    head_source->runs.push_back({into_run, source.runs[run].formatting, source.runs[run].font});
  head_source->first_run_index = source.first_run_index;
  head_source->in_cell = source.in_cell;
  head_source->measurer = source.measurer;
  head_source->font_cache = source.font_cache;
  head_source->first_run_offset = source.first_run_offset;
  if (head_keeps_storage) {
    std::vector<int32_t> rest;
    block_for(rest, &SpareBlocks::box_starts, starts.size() - static_cast<size_t>(cut));
    rest.assign(starts.begin() + cut, starts.end());
    starts.resize(static_cast<size_t>(cut));
    head_source->box_starts = std::move(starts);
    starts = std::move(rest);
  } else {
    block_for(head_source->box_starts, &SpareBlocks::box_starts,
              static_cast<size_t>(cut) + kChunkBoxes);
    head_source->box_starts.assign(starts.begin(), starts.begin() + cut);
  }

  // The boxes before the cut, with the chunks they count from.
  ChunkFrom(cut);
  size_t moved = 0;
  while (moved < chunks_.size() && chunks_[moved].begin < cut) ++moved;
  into->chunks_.insert(
      into->chunks_.end(), std::make_move_iterator(chunks_.begin()),
      std::make_move_iterator(chunks_.begin() + static_cast<std::ptrdiff_t>(moved)));
  chunks_.erase(chunks_.begin(), chunks_.begin() + static_cast<std::ptrdiff_t>(moved));
  for (Chunk& chunk : chunks_) chunk.begin -= cut;
  // The references move with the boxes, none of which is read; the head keeps room for the few
  // boxes its character pass makes again at the cut.
  box_collection_.MoveFrontTo(cut, into->box_collection_, kChunkBoxes,
                              spare ? &spare->boxes : nullptr);

  // What is left starts at the cut. Its boxes in the run the cut is in keep the offsets they were
  // laid out with, from that run's start, where the paragraph's first part now is.
  source.first_run_offset = (run == 0 ? source.first_run_offset : 0) + into_run;
  if (!head_keeps_storage) {
    source.text.erase(0, static_cast<size_t>(at));
    starts.erase(starts.begin(), starts.begin() + cut);
  }
  source.runs.erase(source.runs.begin(), source.runs.begin() + static_cast<std::ptrdiff_t>(run));
  source.runs.front().length -= into_run;
  source.first_run_index += static_cast<int32_t>(run);
  for (int32_t& start : starts) start -= at;

  if (piece_measures_) {
    auto head_pieces = std::make_unique<PieceMeasures>(*piece_measures_);
    const auto cut_run = static_cast<int32_t>(run);
    head_pieces->Move([&](int32_t& piece_run, int32_t& /*first*/, int32_t& last) {
      return piece_run < cut_run || (piece_run == cut_run && last < into_run);
    });
    piece_measures_->Move([&](int32_t& piece_run, int32_t& first, int32_t& last) {
      if (piece_run < cut_run || (piece_run == cut_run && first < into_run)) return false;
      if (piece_run == cut_run) {
        first -= into_run;
        last -= into_run;
      }
      piece_run -= cut_run;
      return true;
    });
    into->piece_measures_ = std::move(head_pieces);
  }
  into->source_ = std::move(head_source);
  into->paragraph_start_run_index_ = -1;
  into->right_to_left_text_.reset();
  paragraph_start_run_index_ = -1;
  right_to_left_text_.reset();
}

void SimpleParagraphBoxCollection::TakeOverNext(IParagraphBoxCollection& next_cache) {
  auto* next = dynamic_cast<SimpleParagraphBoxCollection*>(&next_cache);
  if (!next || next == this || !source_ || !next->source_) return;
  ParagraphBoxSource& source = *source_;
  ParagraphBoxSource& after = *next->source_;
  const int32_t count = Count();
  const int32_t next_count = next->Count();
  if (static_cast<int32_t>(source.box_starts.size()) != count || count == 0 ||
      static_cast<int32_t>(after.box_starts.size()) != next_count || next_count == 0 ||
      source.measurer != after.measurer || source.font_cache != after.font_cache ||
      source.in_cell != after.in_cell)
    return;
  // The next boxes name their runs after these, and keep the positions they were laid out with
  // (the rows on the pages read them): where they do not follow, they are measured again.
  if (source.first_run_index + static_cast<int32_t>(source.runs.size()) != after.first_run_index ||
      after.first_run_offset != 0)
    return;
  next->ChunkFrom(0);
  // The next boxes were anchored from the first: each stays in its chunk, which follows these.
  for (Chunk& chunk : next->chunks_) {
    chunk.begin += count;
    chunks_.push_back(std::move(chunk));
  }
  next->chunks_.clear();
  // With room for the boxes the character pass makes again at the join.
  std::vector<Ref<Box>> freed_boxes;
  box_collection_.AppendAllFrom(next->box_collection_, kChunkBoxes, &freed_boxes);

  // The text and the box starts go where there is room for both, with some for the characters
  // and boxes the character pass makes again at the join: the next part of a paragraph cut in
  // two kept the storage of the whole, which a new block would have to fault in again.
  const auto length = static_cast<int32_t>(source.text.size());
  const size_t text_length = source.text.size() + after.text.size();
  if (source.text.capacity() < text_length && after.text.capacity() >= text_length) {
    after.text.insert(0, source.text);
    source.text.swap(after.text);
  } else {
    source.text.reserve(text_length + kChunkBoxes);
    source.text += after.text;
  }
  source.runs.insert(source.runs.end(), after.runs.begin(), after.runs.end());
  std::vector<int32_t>& starts = source.box_starts;
  std::vector<int32_t>& later = after.box_starts;
  for (int32_t& start : later) start += length;
  const size_t start_count = starts.size() + later.size();
  if (starts.capacity() < start_count && later.capacity() >= start_count) {
    later.insert(later.begin(), starts.begin(), starts.end());
    starts.swap(later);
  } else {
    starts.reserve(start_count + kChunkBoxes);
    starts.insert(starts.end(), later.begin(), later.end());
  }
  if (!piece_measures_ && next->piece_measures_) {
    piece_measures_ = std::move(next->piece_measures_);
    const auto runs_before = static_cast<int32_t>(source.runs.size() - after.runs.size());
    piece_measures_->Move([&](int32_t& piece_run, int32_t&, int32_t&) {
      piece_run += runs_before;
      return true;
    });
  }
  KeepSpareBlocks(freed_boxes, after.text, later);
  next->Clear();
  paragraph_start_run_index_ = -1;
  right_to_left_text_.reset();
}

void SimpleParagraphBoxCollection::KeepSpareBlocks(std::vector<Ref<Box>>& boxes,
                                                   std::u16string& text,
                                                   std::vector<int32_t>& box_starts) {
  // Only blocks the heap maps on their own: smaller ones it hands out again from memory in use.
  const auto large = [](size_t bytes) { return bytes >= kProgramHeapLargeBlockBytes; };
  const auto keep = [&](auto& block, auto SpareBlocks::*member) {
    using Item = typename std::remove_reference_t<decltype(block)>::value_type;
    if (!large(block.capacity() * sizeof(Item))) return;
    if (!spare_) spare_ = std::make_unique<SpareBlocks>();
    block.clear();
    (spare_.get()->*member).swap(block);
  };
  keep(boxes, &SpareBlocks::boxes);
  keep(text, &SpareBlocks::text);
  keep(box_starts, &SpareBlocks::box_starts);
}

void ParagraphBoxCollection::SetNumberingListBox(NumberingListBox* value) {
  if (numbering_list_box_.Get() == value) return;
  numbering_list_box_ = Ref<NumberingListBox>(value);
}

bool ParagraphBoxCollection::IsValid() const {
  return SimpleParagraphBoxCollection::IsValid() && !contains_layout_dependent_box_;
}

void ParagraphBoxCollection::Add(Box* box) {
  SimpleParagraphBoxCollection::Add(box);
  if (box->IsLayoutDependentTextBox()) contains_layout_dependent_box_ = true;
  if (box->IsFloatingObjectAnchorBox()) contains_floating_object_anchor_box_ = true;
}

void ParagraphBoxCollection::Clear() {
  SimpleParagraphBoxCollection::Clear();
  numbering_list_box_.Reset();
  contains_layout_dependent_box_ = false;
  contains_floating_object_anchor_box_ = false;
}

void ParagraphBoxCollection::InvalidateBoxes() {
  SimpleParagraphBoxCollection::InvalidateBoxes();
  numbering_list_box_.Reset();
}

void ParagraphBoxCollection::InvalidateBoxesAfterEdit() {
  SimpleParagraphBoxCollection::InvalidateBoxesAfterEdit();
  numbering_list_box_.Reset();
}

void ParagraphBoxCollection::OffsetRunIndices(int32_t delta) {
  SimpleParagraphBoxCollection::OffsetRunIndices(delta);
  if (numbering_list_box_) numbering_list_box_->OffsetRunIndices(delta);
}

void RegisterParagraphBoxCollections() {
  RegisterParagraphBoxCollectionFactory(
      [](bool full_tier) -> std::unique_ptr<IParagraphBoxCollection> {
        if (full_tier) return std::make_unique<ParagraphBoxCollection>();
        return std::make_unique<SimpleParagraphBoxCollection>();
      });
}

SimpleParagraphBoxCollection* BoxCollectionOf(const SimpleParagraph& paragraph) {
  // Only the factory above makes the caches paragraphs hold.
  return static_cast<SimpleParagraphBoxCollection*>(paragraph.BoxCollection());
}

}  // namespace qw
