/*
 * Locates, reads and builds the 512-byte pages that hold character and paragraph formatting. A
 * BinTable maps a file offset to a page; the page maps it to a run, whose one-byte inner offset,
 * doubled, is where the property group lies in the page. FormattedDiskPageHelper chains these
 * steps, caches parsed pages and applies the groups to property containers. When writing, pages
 * grow from both ends: positions and offset entries from the front, groups from the back, with the
 * run count in the last byte. TryToAddGrpprlAndPosition returns false once the two would meet.
 */
#include "formats/doc/structures/formatted_disk_page.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "formats/doc/structures/property_container.h"
#include "formats/doc/structures/property_modifiers.h"

namespace qw::doc {
namespace {

constexpr uint32_t kPageNumberMask = 0x3FFFFF;
constexpr size_t kCrunOffset = 511;
constexpr size_t kParagraphOffsetEntrySize = 13;
// What a 512-byte page holds at most: crun + 1 positions and crun offset entries before the
// crun byte (1 byte a character run, 13 a paragraph).
constexpr size_t kMaxCharacterRuns = (kCrunOffset - 4) / (4 + 1);
// The limits come to 507 / 5 = 101 character runs and 507 / 17 = 29 paragraphs.
constexpr size_t kMaxParagraphRuns = (kCrunOffset - 4) / (4 + kParagraphOffsetEntrySize);

// The index of the last position not above `value` in ascending `positions`; -1 when all are
// above it.
ptrdiff_t FloorIndex(const std::vector<int32_t>& positions, int32_t value) {
  const auto above = std::upper_bound(positions.begin(), positions.end(), value);
  return (above - positions.begin()) - 1;
}

// Returns one more position than there are runs. The reader is left just after the positions,
// where the inner offsets begin, and ReadPage relies on that.
std::vector<int32_t> ReadFileOffsets(ByteReader& reader, size_t page_offset, size_t max_runs) {
  // The page must lie in the stream in full, count byte included. Otherwise the single position
  // returned stands for a page without runs.
  if (page_offset > reader.Size() || reader.Size() - page_offset <= kCrunOffset) return {0};
  reader.Seek(page_offset + kCrunOffset);
  // The count byte can say up to 255; the limit keeps positions and entries from running past the
  // page.
  const size_t crun = std::min<size_t>(reader.U8(), max_runs);
  reader.Seek(page_offset);
  std::vector<int32_t> positions;
  positions.reserve(crun + 1);
  for (size_t i = 0; i <= crun; ++i) positions.push_back(static_cast<int32_t>(reader.U32()));
  return positions;
}

}  // namespace

// Reads the positions, then the page numbers, and turns the numbers into byte offsets. A place
// that does not lie inside the table stream gives an empty table, for which GetFKPOffset finds
// nothing.
BinTable BinTable::FromStream(ByteReader& table_stream, int32_t offset, int32_t size,
                              size_t main_stream_length) {
  BinTable table;
  if (offset < 0 || size < 4) return table;
  const std::span<const uint8_t> bytes =
      table_stream.Contains(static_cast<uint32_t>(offset), static_cast<uint32_t>(size))
          ? table_stream.Data().subspan(static_cast<uint32_t>(offset), static_cast<uint32_t>(size))
          : std::span<const uint8_t>();
  if (bytes.empty()) return table;
  ByteReader reader(bytes);
  // n pages take 4(n + 1) + 4n = 8n + 4 bytes, so a size of 20 gives 2 pages and 3 positions.
  const size_t count = (bytes.size() - 4) / 8;
  table.positions_.reserve(count + 1);
  for (size_t i = 0; i <= count; ++i)
    table.positions_.push_back(static_cast<int32_t>(reader.U32()));
  table.sectors_offsets_.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    // The product is taken in 64 bits, but the largest masked number times 512 is 2147483136,
    // which still fits the int32_t it is stored in.
    const uint64_t page_offset = uint64_t{reader.U32() & kPageNumberMask} * kFormattedDiskPageSize;
    // A page beyond the main stream is replaced by the one following its predecessor, or by offset
    // 0 for the first, so that the list keeps one entry per position interval.
    if (page_offset < main_stream_length)
      table.sectors_offsets_.push_back(static_cast<int32_t>(page_offset));
    else
      table.sectors_offsets_.push_back(i == 0 ? 0
                                              : table.sectors_offsets_.back() +
                                                    static_cast<int32_t>(kFormattedDiskPageSize));
  }
  return table;
}

// With positions 1024, 2000 and 3000 and two pages, offset 2500 falls on the second page. Offset
// 3000 finds index 2, which is cut back to the last page. An offset below 1024 has no page.
std::optional<int32_t> BinTable::GetFKPOffset(int32_t fc) const {
  if (sectors_offsets_.empty()) return std::nullopt;
  const ptrdiff_t index = FloorIndex(positions_, fc);
  if (index < 0) return std::nullopt;
  const size_t page = std::min(static_cast<size_t>(index), sectors_offsets_.size() - 1);
  return sectors_offsets_[page];
}

// Joins the positions of all pages in table order, without sorting or removing repeats: the end of
// one page is often also the start of the next. Positions lie at the front of both kinds of page,
// so this serves paragraphs and characters. It moves the position of main_stream.
std::vector<int32_t> BinTable::GetBorders(ByteReader& main_stream) const {
  std::vector<int32_t> borders;
  for (int32_t page_offset : sectors_offsets_) {
    const std::vector<int32_t> page =
        ReadFileOffsets(main_stream, static_cast<uint32_t>(page_offset), kMaxCharacterRuns);
    borders.insert(borders.end(), page.begin(), page.end());
  }
  return borders;
}

// Replaces the table's positions with those the pages themselves state: the first of each page,
// then the last of the final page. The new list is swapped in only at the end, so any early return
// leaves the old one whole.
void BinTable::AlignWithPages(ByteReader& main_stream) {
  if (sectors_offsets_.empty()) return;
  std::vector<int32_t> positions;
  positions.reserve(sectors_offsets_.size() + 1);
  int32_t last = 0;
  for (int32_t page_offset : sectors_offsets_) {
    const std::vector<int32_t> page =
        ReadFileOffsets(main_stream, static_cast<uint32_t>(page_offset), kMaxCharacterRuns);
    // A page without runs, or one that does not start after its predecessor, would break the
    // ascending order that FloorIndex's binary search needs.
    if (page.size() < 2 || (!positions.empty() && page.front() <= positions.back())) return;
    positions.push_back(page.front());
    last = page.back();
  }
  if (last <= positions.back()) return;
  positions.push_back(last);
  positions_ = std::move(positions);
}

// Takes the page's byte offset, not its number. Pages must be added in ascending position order,
// and AddLastPosition must follow the last one so that there is one more position than pages.
void BinTable::AddEntry(int32_t first_position, int32_t page_offset) {
  positions_.push_back(first_position);
  sectors_offsets_.push_back(page_offset);
}

// The file offset just after the last character the pages cover.
void BinTable::AddLastPosition(int32_t position) { positions_.push_back(position); }

// Moves every page by a number of pages, for pages whose place in the stream is settled after they
// were added. Call it before Write.
void BinTable::UpdateSectorsOffsets(int32_t page_count) {
  for (int32_t& offset : sectors_offsets_)
    offset += page_count * static_cast<int32_t>(kFormattedDiskPageSize);
}

void BinTable::Write(ByteWriter& writer) const {
  for (int32_t position : positions_) writer.WriteUInt32Le(static_cast<uint32_t>(position));
  // The file holds page numbers, so the byte offset is divided by the page size again: 1536 is
  // written as 3.
  for (int32_t offset : sectors_offsets_)
    writer.WriteUInt32Le(
        static_cast<uint32_t>(offset / static_cast<int32_t>(kFormattedDiskPageSize)));
}

std::vector<int32_t> ReadFkpFileOffsets(ByteReader& reader, size_t page_offset) {
  return ReadFileOffsets(reader, page_offset, kMaxCharacterRuns);
}

// An offset before the first run takes the first run's entry, and one at or past the end takes the
// last. A result of 0 means there is no property group.
uint8_t FormattedDiskPageBase::GetInnerOffset(int32_t fc) const {
  if (inner_offsets_.empty()) return 0;
  const ptrdiff_t index = std::max<ptrdiff_t>(FloorIndex(fc_, fc), 0);
  return inner_offsets_[std::min(static_cast<size_t>(index), inner_offsets_.size() - 1)];
}

// A page with a single position has no runs and keeps inner_offsets_ empty, which GetInnerOffset
// answers with 0.
void FormattedDiskPageBase::ReadPage(ByteReader& reader, size_t page_offset) {
  fc_ = ReadFileOffsets(reader, page_offset, MaxRuns());
  if (fc_.size() > 1) ReadInnerOffsets(reader, fc_.size() - 1);
}

// Expects fc_ to hold the closing position as well, one more than the runs, since the inner
// offsets are written straight after it. The groups come from the TryToAddGrpprlAndPosition calls;
// reading a page does not load them. Writing the count last leaves the writer at the start of the
// next page.
void FormattedDiskPageBase::Write(ByteWriter& writer) const {
  const size_t page_start = writer.Position();
  for (int32_t position : fc_) writer.WriteUInt32Le(static_cast<uint32_t>(position));
  WriteInnerOffsets(writer);
  WriteGrpprls(writer, page_start);
  writer.Seek(page_start + kCrunOffset);
  writer.WriteUInt8(static_cast<uint8_t>(inner_offsets_.size()));
}

CHPXFormattedDiskPage CHPXFormattedDiskPage::FromStream(ByteReader& reader, size_t page_offset) {
  CHPXFormattedDiskPage page;
  page.ReadPage(reader, page_offset);
  return page;
}

size_t CHPXFormattedDiskPage::MaxRuns() const { return kMaxCharacterRuns; }

void CHPXFormattedDiskPage::ReadInnerOffsets(ByteReader& reader, size_t run_count) {
  inner_offsets_.reserve(run_count);
  for (size_t i = 0; i < run_count; ++i) inner_offsets_.push_back(reader.U8());
}

// Returns false and changes nothing when the run does not fit, so the caller can start a new page
// with the same run. An empty group takes no room at the back and gets inner offset 0, but its
// position and offset entry must still fit.
bool CHPXFormattedDiskPage::TryToAddGrpprlAndPosition(int32_t fc, std::span<const uint8_t> grpprl) {
  const auto needed = static_cast<int64_t>(grpprl.empty() ? 0 : grpprl.size() + 1);
  int64_t start = 0;
  int64_t last_active = last_active_inner_offset_;
  if (!grpprl.empty()) {
    // Rounds down to an even address because the stored offset is halved to fit a byte. With the
    // last group at 500, a 6-byte group needs 7 bytes: 493 becomes 492, stored as 246.
    start = (last_active - needed) & ~int64_t{1};
    if (start != 0) last_active = start;
  }
  const auto runs = static_cast<int64_t>(inner_offsets_.size());
  // Each run needs 4 bytes of position and 1 of offset, plus 4 for the closing position, so the
  // groups of a page with one run must start at 9 or later.
  if (start < 0 || last_active < 5 * (runs + 1) + 4) return false;
  last_active_inner_offset_ = static_cast<int32_t>(last_active);
  fc_.push_back(fc);
  inner_offsets_.push_back(static_cast<uint8_t>(start / 2));
  grpchpx_.emplace_back(grpprl.begin(), grpprl.end());
  return true;
}

void CHPXFormattedDiskPage::WriteInnerOffsets(ByteWriter& writer) const {
  writer.WriteBytes(inner_offsets_);
}

void CHPXFormattedDiskPage::WriteGrpprls(ByteWriter& writer, size_t page_start) const {
  for (size_t i = 0; i < inner_offsets_.size(); ++i) {
    if (inner_offsets_[i] == 0) continue;
    writer.Seek(page_start + 2 * size_t{inner_offsets_[i]});
    writer.WriteUInt8(static_cast<uint8_t>(grpchpx_[i].size()));
    writer.WriteBytes(grpchpx_[i]);
  }
}

PAPXFormattedDiskPage PAPXFormattedDiskPage::FromStream(ByteReader& reader, size_t page_offset) {
  PAPXFormattedDiskPage page;
  page.ReadPage(reader, page_offset);
  return page;
}

size_t PAPXFormattedDiskPage::MaxRuns() const { return kMaxParagraphRuns; }

// Only the first byte of each 13-byte entry is kept.
void PAPXFormattedDiskPage::ReadInnerOffsets(ByteReader& reader, size_t run_count) {
  inner_offsets_.reserve(run_count);
  for (size_t i = 0; i < run_count; ++i) {
    inner_offsets_.push_back(reader.U8());
    reader.Skip(kParagraphOffsetEntrySize - 1);
  }
}

// Adds a paragraph or returns false with the page unchanged. Unlike a character run, a paragraph
// always takes room at the back, because its style index is stored even when the group is empty.
bool PAPXFormattedDiskPage::TryToAddGrpprlAndPosition(int32_t fc, int32_t style_index,
                                                      std::span<const uint8_t> grpprl) {
  // The size byte or bytes and the 2-byte style come before the group.
  const auto needed = static_cast<int64_t>(grpprl.size() + 3 + (grpprl.size() % 2 == 0 ? 1 : 0));
  // Groups stack downwards from 510, each ending where the previous one begins. `needed` is always
  // even, so the start halves exactly: a first group of 5 bytes needs 8, starts at 502 and is
  // stored as 251.
  const int64_t start =
      inner_offsets_.empty() ? 510 - needed : 2 * int64_t{inner_offsets_.back()} - needed;
  const auto paragraphs = static_cast<int64_t>(inner_offsets_.size());
  // 17 is the 4-byte position plus the 13-byte entry; the extra 4 hold the closing position.
  if (start < 17 * (paragraphs + 1) + 4) return false;
  fc_.push_back(fc);
  inner_offsets_.push_back(static_cast<uint8_t>(start / 2));
  style_indexes_.push_back(style_index);
  grppapx_.emplace_back(grpprl.begin(), grpprl.end());
  return true;
}

void PAPXFormattedDiskPage::WriteInnerOffsets(ByteWriter& writer) const {
  static constexpr uint8_t kReserved[kParagraphOffsetEntrySize - 1] = {};
  for (uint8_t offset : inner_offsets_) {
    writer.WriteUInt8(offset);
    writer.WriteBytes(kReserved);
  }
}

void PAPXFormattedDiskPage::WriteGrpprls(ByteWriter& writer, size_t page_start) const {
  for (size_t i = 0; i < inner_offsets_.size(); ++i) {
    if (inner_offsets_[i] == 0) continue;
    writer.Seek(page_start + 2 * size_t{inner_offsets_[i]});
    const size_t length = grppapx_[i].size();
    // The size byte counts in 2-byte units, so parity picks the form. A 5-byte group writes 4,
    // read back as 2 * 4 - 3 = 5. A 6-byte group writes 0 and then 4, read back as 2 * 4 - 2 = 6.
    if (length % 2 == 1) {
      writer.WriteUInt8(static_cast<uint8_t>((length + 3) / 2));
    } else {
      writer.WriteUInt8(0);
      writer.WriteUInt8(static_cast<uint8_t>((length + 2) / 2));
    }
    writer.WriteUInt16Le(static_cast<uint16_t>(style_indexes_[i]));
    writer.WriteBytes(grppapx_[i]);
  }
}

FormattedDiskPageHelper::FormattedDiskPageHelper(VirtualStreamBinaryReader& main_stream,
                                                 ByteReader* data_stream,
                                                 BinTable paragraphs_bin_table,
                                                 BinTable characters_bin_table)
    : main_stream_(main_stream),
      data_stream_(data_stream),
      paragraphs_bin_table_(std::move(paragraphs_bin_table)),
      characters_bin_table_(std::move(characters_bin_table)) {
  // Both tables are aligned before any lookup, so GetFKPOffset searches by the positions found in
  // the pages wherever these are consistent.
  paragraphs_bin_table_.AlignWithPages(main_stream_);
  characters_bin_table_.AlignWithPages(main_stream_);
}

FormattedDiskPageHelper::~FormattedDiskPageHelper() = default;

// Parses a page on first use and keeps it by its offset. The separate reader over the same bytes
// leaves the position of main_stream_ alone.
const CHPXFormattedDiskPage& FormattedDiskPageHelper::CharacterPage(int32_t page_offset) {
  auto found = character_fkps_.find(page_offset);
  if (found == character_fkps_.end()) {
    ByteReader reader(main_stream_.Data());
    found = character_fkps_
                .emplace(page_offset, CHPXFormattedDiskPage::FromStream(
                                          reader, static_cast<uint32_t>(page_offset)))
                .first;
  }
  return found->second;
}

const PAPXFormattedDiskPage& FormattedDiskPageHelper::ParagraphPage(int32_t page_offset) {
  auto found = paragraphs_fkps_.find(page_offset);
  if (found == paragraphs_fkps_.end()) {
    ByteReader reader(main_stream_.Data());
    found = paragraphs_fkps_
                .emplace(page_offset, PAPXFormattedDiskPage::FromStream(
                                          reader, static_cast<uint32_t>(page_offset)))
                .first;
  }
  return found->second;
}

// Always yields a container, built from an empty group when the offset has no page or its run has
// no properties. The helper keeps ownership in objects_to_delete_, so the reference must not
// outlive the helper.
PropertyContainer& FormattedDiskPageHelper::UpdateCharacterProperties(
    int32_t fc, const PropertyContainerFactoryBase& factory) {
  std::span<const uint8_t> group;
  if (const std::optional<int32_t> page_offset = characters_bin_table_.GetFKPOffset(fc)) {
    const uint8_t inner = CharacterPage(*page_offset).GetInnerOffset(fc);
    if (inner != 0) {
      ByteReader reader(main_stream_.Data());
      reader.Seek(static_cast<uint32_t>(*page_offset) + 2 * size_t{inner});
      const uint8_t size = reader.U8();
      // A group cut short by the end of the stream keeps the bytes there are.
      group = reader.Bytes(std::min<size_t>(size, reader.Remaining()));
    }
  }
  objects_to_delete_.push_back(ReadPropertyContainer(group, factory, data_stream_));
  return *objects_to_delete_.back();
}

// Updates a container the caller already has, and leaves it untouched when there is no page or no
// group for the offset.
void FormattedDiskPageHelper::UpdateParagraphProperties(int32_t fc, PropertyContainer& container) {
  const std::optional<int32_t> page_offset = paragraphs_bin_table_.GetFKPOffset(fc);
  if (!page_offset) return;
  const uint8_t inner = ParagraphPage(*page_offset).GetInnerOffset(fc);
  if (inner == 0) return;
  ByteReader reader(main_stream_.Data());
  reader.Seek(static_cast<uint32_t>(*page_offset) + 2 * size_t{inner});
  // The size counts the 2-byte style index, which is not part of the group.
  const uint8_t size = reader.U8();
  // A first byte of 0 means that the real size is in the next byte. Sizes too small for the style
  // index make the result negative, which the check below catches before the cast to size_t.
  const int32_t group_length = size != 0 ? 2 * size - 3 : 2 * reader.U8() - 2;
  container.Update({ChangeActionType::Paragraph});
  // Set before the group's length is checked, so a paragraph that has a style and no further
  // properties still gets its style.
  container.paragraph_info->paragraph_style_index = reader.U16();
  if (group_length <= 0 || reader.Failed() ||
      reader.Remaining() < static_cast<size_t>(group_length))
    return;
  UpdatePropertyContainerFromModifiers(reader.Bytes(static_cast<size_t>(group_length)), container,
                                       data_stream_);
}

// Sorting has to come before unique, which drops only neighbouring repeats. Repeats are normal
// here, as adjacent pages share a border.
std::vector<int32_t> FormattedDiskPageHelper::GetParagraphBorders() {
  std::vector<int32_t> borders = paragraphs_bin_table_.GetBorders(main_stream_);
  std::sort(borders.begin(), borders.end());
  borders.erase(std::unique(borders.begin(), borders.end()), borders.end());
  return borders;
}

// The two arrays are parallel: the reason at an index applies to the positions at that index.
std::vector<TextRunBorder> FormattedDiskPageHelper::GetTextRunBorders() {
  const std::vector<int32_t> positions[] = {characters_bin_table_.GetBorders(main_stream_),
                                            paragraphs_bin_table_.GetBorders(main_stream_)};
  const TextRunStartReason reasons[] = {TextRunStartReason::TextRunMark,
                                        TextRunStartReason::ParagraphMark};
  return MergeTextRunBorders(positions, reasons);
}

// Merges the lists into ascending borders with one entry per offset. Text runs at 1024 and 1100
// and paragraphs at 1024 and 1200 give three borders, the first carrying both reasons. A list
// without a matching reason is ignored.
std::vector<TextRunBorder> MergeTextRunBorders(std::span<const std::vector<int32_t>> positions,
                                               std::span<const TextRunStartReason> reasons) {
  std::vector<TextRunBorder> all;
  size_t total = 0;
  for (const auto& list : positions) total += list.size();
  all.reserve(total);
  for (size_t i = 0; i < positions.size() && i < reasons.size(); ++i)
    for (int32_t offset : positions[i]) all.push_back({offset, {reasons[i]}});
  std::sort(all.begin(), all.end(),
            [](const TextRunBorder& a, const TextRunBorder& b) { return a.offset < b.offset; });
  std::vector<TextRunBorder> merged;
  merged.reserve(all.size());
  for (const TextRunBorder& border : all) {
    // Equal offsets are neighbours after the sort, so comparing with the last merged entry is
    // enough. Their order among themselves is unspecified, but combining the reasons gives the
    // same result either way.
    if (!merged.empty() && merged.back().offset == border.offset)
      merged.back().reason |= border.reason;
    else
      merged.push_back(border);
  }
  return merged;
}

}  // namespace qw::doc
