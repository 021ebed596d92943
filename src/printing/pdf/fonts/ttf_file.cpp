/*
 * Reads the tables of a TrueType font into section objects, cuts the outlines down to the glyphs
 * in use and writes a font file again. TTFFile owns a table directory that owns the sections;
 * sections look one another up through their owner, so the order in which they are registered is
 * the order in which they load. A subset is made by a load, Rebuild() with the cached characters
 * and SaveToStream(); Rebuild() drops glyphs for good, so a caller that still needs the full font
 * works on a Clone(). Glyph indexes never change, which keeps metrics and composite references
 * valid.
 */
#include "printing/pdf/fonts/ttf_file.h"

#include "printing/pdf/fonts/ttf_sections.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "base/rounding.h"
#include "platform/fonts/font_face.h"

namespace qw::pdf {
namespace {

// Work budget of the character map: a sane map visits each BMP code once; overlapping segments
// of a hostile font may not make us walk billions of codes.
constexpr int64_t kCMapCodeBudget = 4 * 65536;
// Composites nest a few levels in real fonts; deeper chains are refused.
constexpr int kMaxComponentDepth = 32;

// Packs the name as the font file stores it, first character in the highest byte: "head" becomes
// 0x68656164. This value is what the directory compares and sorts by, unlike the one from
// MakeTableTag().
uint32_t BigEndianTag(std::string_view name) {
  uint32_t tag = 0;
  for (char c : name) tag = (tag << 8) | static_cast<uint8_t>(c);
  return tag;
}

[[noreturn]] void Fail(const char* message) { throw TTFFileException(message); }
[[noreturn]] void CutShort() { Fail("Unexpected end of the font data"); }

}  // namespace

// Puts the first character in the lowest byte, so "head" becomes 0x64616568. GetFontTableData()
// unpacks it in the same order; mixing it with BigEndianTag() would find no table.
int32_t MakeTableTag(std::string_view name) {
  uint32_t tag = 0;
  for (size_t i = 0; i < name.size() && i < 4; ++i) {
    tag |= uint32_t{static_cast<uint8_t>(name[i])} << (8 * i);
  }
  return static_cast<int32_t>(tag);
}

std::optional<std::vector<uint8_t>> GetFontTableData(const FontFace& face, int32_t table) {
  // Tag 0 asks for the whole font program instead of one table; an empty program counts as absent.
  if (table == 0) {
    std::span<const uint8_t> program = face.FontProgram();
    if (program.empty()) return std::nullopt;
    return std::vector<uint8_t>(program.begin(), program.end());
  }
  std::string name(4, ' ');
  for (size_t i = 0; i < 4; ++i) name[i] = static_cast<char>((uint32_t(table) >> (8 * i)) & 0xFF);
  return face.Table(name);
}

// --- TTFStream ---------------------------------------------------------------------------------

void TTFStream::WriteByte(uint8_t v) {
  // Overwrites inside the buffer and appends at its end. After a Seek() past the end, the gap is
  // filled with zeros first, which lets SaveObject() leave room for the directory and fill it in
  // later.
  if (position_ < bytes_.size()) {
    bytes_[position_] = v;
  } else {
    bytes_.resize(position_, 0);
    bytes_.push_back(v);
  }
  ++position_;
}

void TTFStream::WriteWord(uint16_t v) {
  WriteByte(static_cast<uint8_t>(v >> 8));
  WriteByte(static_cast<uint8_t>(v));
}

void TTFStream::WriteLong(uint32_t v) {
  WriteWord(static_cast<uint16_t>(v >> 16));
  WriteWord(static_cast<uint16_t>(v));
}

void TTFStream::WriteDate(uint64_t v) {
  WriteLong(static_cast<uint32_t>(v >> 32));
  WriteLong(static_cast<uint32_t>(v));
}

void TTFStream::WriteRaw(std::span<const uint8_t> data) {
  // Whole blocks at once: a subset writes its tables through here two or three times over.
  if (position_ > bytes_.size()) bytes_.resize(position_, 0);
  // Splits the block where the buffer ends: with 10 bytes held and the position at 8, a block of 5
  // overwrites 2 bytes and appends 3.
  const size_t overwritten = std::min(data.size(), bytes_.size() - position_);
  std::copy_n(data.begin(), overwritten, bytes_.begin() + static_cast<std::ptrdiff_t>(position_));
  bytes_.insert(bytes_.end(), data.begin() + static_cast<std::ptrdiff_t>(overwritten), data.end());
  position_ += data.size();
}

void TTFStream::WritePadding() {
  // Adds one to four bytes, never none: position 10 moves to 12, and position 8 also moves to 12.
  // Callers must take an offset after this call, not before.
  const size_t count = 4 - position_ % 4;
  for (size_t i = 0; i < count; ++i) WriteByte(0);
}

// A read past the end calls CutShort(), which throws, so the section readers need no length check
// before each field.
ByteReader ReadFontBytes(std::span<const uint8_t> bytes) {
  return ByteReader(bytes, ByteOrder::BigEndian, &CutShort);
}

// --- Sections ------------------------------------------------------------------------------------

void TTFAbstractSection::LoadObject(ByteReader& font) {
  const TTFTableEntryData& entry = table_entry_data_;
  if (!font.Contains(entry.offset, entry.length)) Fail("A table lies outside the font data");
  const std::span<const uint8_t> bytes = font.BytesAt(entry.offset, entry.length);
  // The section gets its own copy, because ReadContent() may move the vector into the section, and
  // the section outlives the caller's font bytes.
  std::vector<uint8_t> data(bytes.begin(), bytes.end());
  ReadContent(data);
}

void TTFAbstractSection::SaveObject(TTFStream& stream) const {
  stream.WritePadding();
  WriteContent(stream);
}

// Clears only what the sections have in common. An override must call this and also empty its own
// fields, or data of the previous font would show after a failed load.
void TTFAbstractSection::ResetEntry() {
  exists_ = false;
  table_entry_data_ = {};
}

void TTFBinarySection::ResetEntry() {
  TTFAbstractSection::ResetEntry();
  data_.clear();
}

void TTFHeadSection::ReadContent(std::vector<uint8_t>& data) {
  ByteReader s = ReadFontBytes(data);
  version_ = s.U32();
  font_revision_ = s.U32();
  check_sum_ = s.U32();
  margin_number_ = s.U32();
  flags_ = s.U16();
  units_per_em_ = s.U16();
  created_ = s.U64();
  modified_ = s.U64();
  for (uint16_t& v : min_size_) v = s.U16();
  for (uint16_t& v : max_size_) v = s.U16();
  mac_style_ = s.U16();
  lowest_rec_ppem_ = s.U16();
  font_direction_hint_ = s.U16();
  index_to_loc_format_ = s.U16();
  glyph_data_format_ = s.U16();
}

void TTFHeadSection::ResetEntry() {
  TTFAbstractSection::ResetEntry();
  version_ = 0;
  font_revision_ = check_sum_ = margin_number_ = 0;
  flags_ = units_per_em_ = 0;
  created_ = modified_ = 0;
  min_size_ = {};
  max_size_ = {};
  mac_style_ = lowest_rec_ppem_ = font_direction_hint_ = 0;
  index_to_loc_format_ = glyph_data_format_ = 0;
}

void TTFHeadSection::WriteContent(TTFStream& s) const {
  s.WriteLong(version_);
  s.WriteLong(font_revision_);
  // The file's checksum adjustment is written as zero, since both the table sum and the file sum
  // are taken with this field at zero. TTFTableDirectory::SaveObject() fills it in at the end.
  s.WriteLong(0);
  s.WriteLong(margin_number_);
  s.WriteWord(flags_);
  s.WriteWord(units_per_em_);
  s.WriteDate(created_);
  s.WriteDate(modified_);
  for (uint16_t v : min_size_) s.WriteWord(v);
  for (uint16_t v : max_size_) s.WriteWord(v);
  for (uint16_t v : {mac_style_, lowest_rec_ppem_, font_direction_hint_, index_to_loc_format_,
                     glyph_data_format_})
    s.WriteWord(v);
}

void TTFHheaSection::ReadContent(std::vector<uint8_t>& data) {
  ByteReader s = ReadFontBytes(data);
  version_ = s.U32();
  for (uint16_t& v : values_) v = s.U16();
  reserved_ = s.ReadVector(10);
  metric_data_format_ = s.U16();
  // This count tells the hmtx section how many full entries to read, so this table has to load
  // before that one.
  number_of_h_metrics_ = s.U16();
}

void TTFHheaSection::ResetEntry() {
  TTFAbstractSection::ResetEntry();
  version_ = 0;
  values_ = {};
  reserved_.clear();
  metric_data_format_ = number_of_h_metrics_ = 0;
}

void TTFHheaSection::WriteContent(TTFStream& s) const {
  s.WriteLong(version_);
  for (uint16_t v : values_) s.WriteWord(v);
  s.WriteRaw(reserved_);
  s.WriteWord(metric_data_format_);
  s.WriteWord(number_of_h_metrics_);
}

void TTFMaxPSection::ReadContent(std::vector<uint8_t>& data) {
  ByteReader s = ReadFontBytes(data);
  version_ = s.U32();
  for (uint32_t i = 0; i < ValueCount(); ++i) values_[i] = s.U16();
}

void TTFMaxPSection::ResetEntry() {
  TTFAbstractSection::ResetEntry();
  version_ = 0;
  values_ = {};
}

void TTFMaxPSection::WriteContent(TTFStream& s) const {
  s.WriteLong(version_);
  for (uint32_t i = 0; i < ValueCount(); ++i) s.WriteWord(values_[i]);
}

void TTFHmtxSection::ReadContent(std::vector<uint8_t>& data) {
  ByteReader s = ReadFontBytes(data);
  // A full metric takes four bytes, an advance and a bearing. The counts come from the hhea and
  // maxp sections, which must have been read by now.
  const size_t metrics = owner_.HheaSection().NumberOfHMetrics();
  if (metrics * 4 > data.size()) Fail("The horizontal metrics are shorter than the font says");
  entries_.resize(metrics);
  for (auto& entry : entries_) {
    entry.advance_width = s.U16();
    entry.left_side_bearing = s.I16();
  }
  // The bearings of the glyphs after the last full metric: as many as the table holds.
  const size_t glyphs = owner_.MaxPSection().NumGlyphs();
  // The comparison keeps the unsigned subtraction from wrapping when there are more metrics than
  // glyphs. With 10 glyphs, 4 metrics and a table of 24 bytes, 6 bearings are expected but only
  // (24 - 16) / 2 = 4 are read.
  const size_t rest = glyphs > metrics ? glyphs - metrics : 0;
  trailing_bearings_.resize(std::min(rest, (data.size() - metrics * 4) / 2));
  for (auto& bearing : trailing_bearings_) bearing = s.I16();
}

void TTFHmtxSection::ResetEntry() {
  TTFAbstractSection::ResetEntry();
  entries_.clear();
  trailing_bearings_.clear();
}

void TTFHmtxSection::WriteContent(TTFStream& s) const {
  for (const auto& e : entries_) {
    s.WriteWord(e.advance_width);
    s.WriteWord(static_cast<uint16_t>(e.left_side_bearing));
  }
  for (int16_t b : trailing_bearings_) s.WriteWord(static_cast<uint16_t>(b));
}

uint16_t TTFLocaSection::IndexToLocFormat() const {
  return owner_.HeadSection().IndexToLocFormat();
}

const TTFGlyfSection& TTFLocaSection::GlyfSection() const { return owner_.GlyfSection(); }

void TTFLocaSection::Clear() {
  TTFAbstractSection::ResetEntry();
  offsets_.clear();
}

void TTFLocaSection::ReadContent(std::vector<uint8_t>& data) {
  ByteReader s = ReadFontBytes(data);
  // One offset more than there are glyphs, so that glyph i always spans offsets i to i + 1, the
  // last glyph included.
  offsets_.resize(size_t{owner_.MaxPSection().NumGlyphs()} + 1);
  const bool long_offsets = IndexToLocFormat() == 1;
  // The short format stores half the offset: a stored 50 means byte 100.
  for (auto& offset : offsets_) offset = long_offsets ? s.U32() : s.U16() * 2u;
  for (size_t i = 0; i + 1 < offsets_.size(); ++i) {
    // Ascending order lets the glyf section subtract neighbours without wrapping. Equal neighbours
    // are allowed and mean a glyph without an outline.
    if (offsets_[i + 1] < offsets_[i]) Fail("The glyph locations are not in order");
  }
}

void TTFLocaSection::WriteContent(TTFStream& s) const {
  const bool long_offsets = IndexToLocFormat() == 1;
  for (uint32_t offset : offsets_) {
    if (long_offsets) {
      s.WriteLong(offset);
    } else {
      // Halving loses nothing here: offsets read in the short format are even, so glyph sizes, and
      // the sums that RebuildOffsets() makes of them, are even too.
      s.WriteWord(static_cast<uint16_t>(offset / 2));
    }
  }
}

// Lays the glyphs left in the glyf section end to end, so RemoveUnusedGlyphs() has to run first.
// With 5 glyphs, of which glyph 0 (20 bytes) and glyph 3 (12 bytes) remain, the offsets become 0,
// 20, 20, 20, 32, 32. The loops take nothing from char_list; sorting it is an effect the caller
// sees in its cache.
void TTFLocaSection::RebuildOffsets(pdf::TTFCharCacheList& char_list) {
  // Glyph indexes stay those of the full font: dropped glyphs get zero length.
  char_list.SortByGlyphIndex();
  const TTFGlyfSection& glyf = GlyfSection();
  uint32_t offset = 0;
  size_t next = 0;
  for (int32_t i = 0; i < glyf.GlyphInfoCount(); ++i) {
    const TTFGlyphInfo& g = glyf.GetGlyphInfo(i);
    for (; next <= g.Index(); ++next) offsets_[next] = offset;
    offset += g.DataSize();
  }
  // The glyphs after the last kept one, and the closing offset, all point to the end of the data.
  for (; next < offsets_.size(); ++next) offsets_[next] = offset;
}

const TTFLocaSection& TTFGlyfSection::LocaSection() const { return owner_.LocaSection(); }

uint32_t TTFGlyfSection::GetTableSize() const {
  uint32_t size = 0;
  for (const TTFGlyphInfo& g : glyph_list_) size += g.DataSize();
  return size;
}

void TTFGlyfSection::ReadContent(std::vector<uint8_t>& data) {
  // The bytes are kept whole, and each glyph entry refers to its range in them. Those ranges stay
  // those of the loaded table even after a subset changes the loca offsets.
  data_ = std::move(data);
  glyph_list_.clear();
  const uint32_t count = owner_.MaxPSection().NumGlyphs();
  glyph_list_.reserve(count);
  const std::vector<uint32_t>& loca = LocaSection().Offsets();
  if (loca.size() < size_t{count} + 1) Fail("The glyph table comes without its locations");
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t size = loca[i + 1] - loca[i];
    // Glyphs without an outline get no entry. The list is therefore shorter than the glyph count
    // but ascending by index, which the binary search in FindGlyphInfo() relies on.
    if (size == 0) continue;
    if (loca[i + 1] > data_.size()) Fail("A glyph lies outside the glyph table");
    glyph_list_.emplace_back(i, loca[i], size, ReadData(i, loca[i], size, count));
  }
  // Runs once the list is complete, because a composite may refer to a glyph with a higher index
  // than its own.
  CheckComposites(count);
}

// Returns the glyph indexes a composite is built from, and an empty list for a simple glyph. The
// caller has checked that offset and size lie within data_.
std::vector<uint16_t> TTFGlyfSection::ReadData(uint32_t index, uint32_t offset, uint32_t size,
                                               uint32_t glyph_count) const {
  std::vector<uint16_t> components;
  // Most glyphs are simple: their contour count, the first two bytes, is not -1.
  if (size < 2) CutShort();
  if (data_[offset] != 0xFF || data_[offset + 1] != 0xFF) return components;
  ByteReader g = ReadFontBytes(std::span(data_).subspan(offset, size));
  // Skips the glyph header, the contour count and four bounds of two bytes each, to reach the
  // first component record.
  g.Seek(10);
  for (;;) {
    const uint16_t flags = g.U16();
    const uint16_t component = g.U16();
    // Later code uses component numbers as positions in arrays of glyph_count entries, so they are
    // bounded here once for all.
    if (component >= glyph_count || component == index) {
      Fail("A composite glyph refers to a bad glyph");
    }
    components.push_back(component);
    if ((flags & 32) == 0) break;
    // Flag 1 marks two-byte placement arguments; 8, 64 and 128 announce one, two or four scale
    // values of two bytes. Flags 41 (32 + 8 + 1) thus skip 4 + 2 = 6 bytes, and another component
    // follows because of the 32.
    size_t skip = (flags & 1) ? 4 : 2;
    if (flags & 8) {
      skip += 2;
    } else if (flags & 64) {
      skip += 4;
    } else if (flags & 128) {
      skip += 8;
    }
    g.Skip(skip);
  }
  return components;
}

// Walks the component references depth first and throws on a cycle. Open marks the glyphs on the
// current path, Done those fully checked, so a component shared by many composites is walked only
// once. The explicit stack keeps the font's nesting off the call stack.
void TTFGlyfSection::CheckComposites(uint32_t glyph_count) const {
  enum : uint8_t { New, Open, Done };
  std::vector<uint8_t> state(glyph_count, New);
  // Explicit stack of (glyph, next component to visit).
  std::vector<std::pair<const TTFGlyphInfo*, size_t>> stack;
  for (const TTFGlyphInfo& root : glyph_list_) {
    if (root.ComponentCount() == 0 || state[root.Index()] == Done) continue;
    stack.assign(1, {&root, 0});
    state[root.Index()] = Open;
    while (!stack.empty()) {
      auto& [glyph, next] = stack.back();
      if (next == glyph->ComponentGlyphs().size()) {
        state[glyph->Index()] = Done;
        stack.pop_back();
        continue;
      }
      // The counter advances before anything is pushed: emplace_back below may move the stack's
      // storage, after which glyph and next no longer refer to valid entries.
      const uint16_t component = glyph->ComponentGlyphs()[next++];
      // Reaching a glyph that is still on the path closes a loop. If 4 uses 7 and 7 uses 4, the
      // walk from 4 finds it open again on the second step.
      if (state[component] == Open) Fail("A composite glyph refers to itself");
      if (state[component] == Done) continue;
      const TTFGlyphInfo* info = FindGlyphInfo(component);
      if (!info || info->ComponentCount() == 0) {
        state[component] = Done;
        continue;
      }
      // The path may hold 32 composites; pushing one more is refused.
      if (stack.size() >= kMaxComponentDepth) Fail("Composite glyphs nest too deep");
      state[component] = Open;
      stack.emplace_back(info, 0);
    }
  }
}

void TTFGlyfSection::ResetEntry() {
  TTFAbstractSection::ResetEntry();
  data_.clear();
  glyph_list_.clear();
}

void TTFGlyfSection::WriteData(TTFStream& s, const TTFGlyphInfo& info) const {
  s.WriteRaw(std::span<const uint8_t>(data_).subspan(info.Offset(), info.DataSize()));
}

void TTFGlyfSection::WriteContent(TTFStream& s) const {
  for (const TTFGlyphInfo& g : glyph_list_) WriteData(s, g);
}

// Null for a glyph without an outline, for one removed by RemoveUnusedGlyphs() and for an index
// past the end. The pointer lasts only until the list changes.
const TTFGlyphInfo* TTFGlyfSection::FindGlyphInfo(uint32_t glyph_index) const {
  auto it = std::lower_bound(glyph_list_.begin(), glyph_list_.end(), glyph_index,
                             [](const TTFGlyphInfo& g, uint32_t i) { return g.Index() < i; });
  return it != glyph_list_.end() && it->Index() == glyph_index ? &*it : nullptr;
}

void TTFGlyfSection::RemoveUnusedGlyphs(const pdf::TTFCharCacheList& char_list) {
  const uint32_t glyph_count = owner_.MaxPSection().NumGlyphs();
  std::vector<bool> kept(glyph_count, false);
  std::vector<uint32_t> pending;
  // Marks a glyph and queues it for its components. Testing the mark first queues each glyph at
  // most once, and testing for an entry lets the loop below use FindGlyphInfo() without a null
  // check.
  auto keep = [&](uint32_t glyph) {
    if (glyph < kept.size() && !kept[glyph] && FindGlyphInfo(glyph)) {
      kept[glyph] = true;
      pending.push_back(glyph);
    }
  };
  // Glyph 0 is the one shown for missing characters, so it stays whatever the cache holds.
  keep(0);
  for (int32_t i = 0; i < char_list.Count(); ++i) keep(char_list.GetCacheItem(i).GlyphIndex());
  while (!pending.empty()) {
    const uint32_t glyph = pending.back();
    pending.pop_back();
    // Components must be kept with the composite that draws them: a cached glyph 7 made of 3 and 9
    // keeps 0, 3, 7 and 9, and components of those in turn.
    for (uint16_t component : FindGlyphInfo(glyph)->ComponentGlyphs()) keep(component);
  }
  std::erase_if(glyph_list_, [&](const TTFGlyphInfo& g) { return !kept[g.Index()]; });
}

void TTFCMapSection::ResetEntry() {
  TTFBinarySection::ResetEntry();
  entry_info_list_.clear();
  id_ = 0;
  map_.clear();
  groups_.clear();
  symbol_ = false;
}

// Picks the character maps to use from the table's records. The first Windows record with encoding
// 0, 1 or 3 is preferred, a format 4 map of the Unicode platform comes next, and a full format 12
// map serves alone or adds to a format 4 map. The record's encoding 0 makes the font a symbol
// font, which changes how GlyphOf() looks codes up.
void TTFCMapSection::ReadContent(std::vector<uint8_t>& data) {
  data_ = std::move(data);
  ByteReader s = ReadFontBytes(data_);
  s.U16();  // version
  const uint16_t count = s.U16();
  std::optional<size_t> chosen, full_map, unicode_bmp;
  for (uint16_t k = 0; k < count; ++k) {
    const uint16_t platform = s.U16();
    const uint16_t encoding = s.U16();
    const uint32_t offset = s.U32();
    // A record that points outside the table is passed over, so another one can still serve.
    if (!s.Contains(offset, 2)) continue;
    const uint16_t format = s.U16At(offset);
    if (!chosen && platform == 3 && (encoding == 0 || encoding == 1 || encoding == 3)) {
      chosen = offset;
      id_ = encoding;
    }
    const bool full = (platform == 3 && encoding == 10) || (platform == 0 && encoding >= 4);
    if (!full_map && full && format == 12) full_map = offset;
    if (!unicode_bmp && platform == 0 && encoding <= 3 && format == 4) unicode_bmp = offset;
  }
  auto format_at = [&](size_t at) { return s.U16At(at); };
  symbol_ = chosen && id_ == 0;
  if (chosen && format_at(*chosen) == 4) {
    ReadFormat4(data_, *chosen);
  } else if (chosen && format_at(*chosen) == 12) {
    ReadFormat12(data_, *chosen);
    return;
  } else if (unicode_bmp) {
    // A font with only Unicode-platform maps is still a Unicode font.
    symbol_ = false;
    ReadFormat4(data_, *unicode_bmp);
  } else if (full_map) {
    symbol_ = false;
    ReadFormat12(data_, *full_map);
    return;
  } else if (chosen) {
    Fail("Invalid table format in the CMap font section");
  } else {
    Fail("The unicode CMap doesn't exist in the font file");
  }
  // Characters beyond the BMP live only in a format 12 map.
  if (!symbol_ && full_map) ReadFormat12(data_, *full_map);
}

void TTFCMapSection::ReadFormat4(const std::vector<uint8_t>& data, size_t at) {
  ByteReader s = ReadFontBytes(data);
  s.Seek(at + 6);  // format, length, language
  const size_t seg_count = s.U16() / 2;
  s.Skip(6);  // searchRange, entrySelector, rangeShift
  entry_info_list_.assign(seg_count, {});
  for (auto& seg : entry_info_list_) seg.entry_end = s.U16();
  s.U16();  // reservedPad
  for (auto& seg : entry_info_list_) seg.entry_starts = s.U16();
  for (auto& seg : entry_info_list_) seg.delta = s.U16();
  const size_t range_offsets_at = s.Position();
  for (auto& seg : entry_info_list_) seg.range_offsets = s.U16();
  // A glyph index outside the table reads as 0, no glyph.
  ByteReader glyph_indices(data, ByteOrder::BigEndian);
  map_.assign(65536, 0);
  // Each segment is charged for all its codes before it is expanded, so overlapping segments run
  // out of budget instead of time.
  int64_t budget = kCMapCodeBudget;
  for (size_t i = 0; i < seg_count; ++i) {
    const TTFMapEntryInfo& seg = entry_info_list_[i];
    if (seg.entry_starts > seg.entry_end) continue;
    budget -= seg.entry_end - seg.entry_starts + 1;
    if (budget < 0) Fail("Invalid table format in the CMap font section");
    // The counter is wider than 16 bits because a segment may end at 0xFFFF, where a 16-bit
    // counter would wrap to 0 and never leave the loop.
    for (uint32_t c = seg.entry_starts; c <= seg.entry_end; ++c) {
      uint32_t glyph = c;
      if (seg.range_offsets != 0 && c != 0xFFFF) {
        // The glyph index array is addressed from this segment's own range offset field.
        const size_t address =
            range_offsets_at + 2 * i + seg.range_offsets + 2 * (c - seg.entry_starts);
        glyph = glyph_indices.U16At(address);
      }
      // The delta is added modulo 65536, which is how negative shifts are stored: code 65 with
      // delta 65475 gives glyph 4. A zero from the glyph array means no glyph and must not be
      // shifted into one.
      if (glyph != 0) map_[c] = static_cast<uint16_t>(glyph + seg.delta);
    }
  }
}

void TTFCMapSection::ReadFormat12(const std::vector<uint8_t>& data, size_t at) {
  ByteReader s = ReadFontBytes(data);
  s.Seek(at + 12);  // format, reserved, length, language
  const uint32_t count = s.U32();
  // Each group takes 12 bytes, so a count the remaining data cannot hold is refused before memory
  // is reserved for it.
  if (count > s.Remaining() / 12) Fail("Invalid table format in the CMap font section");
  groups_.clear();
  groups_.reserve(count);
  for (uint32_t k = 0; k < count; ++k) {
    // The braces matter: they fix the three reads to run left to right, as the fields lie in the
    // file.
    Group g{s.U32(), s.U32(), s.U32()};
    if (g.start <= g.end && g.end <= 0x10FFFF) groups_.push_back(g);
  }
  std::stable_sort(groups_.begin(), groups_.end(),
                   [](const Group& a, const Group& b) { return a.start < b.start; });
}

uint32_t TTFCMapSection::GlyphOf(char32_t char_code) const {
  uint32_t glyph = 0;
  // Symbol fonts keep their characters from 0xF000 up, so code 0x41 is looked up as 0xF041.
  if (char_code <= 0xFFFF && !map_.empty())
    glyph = map_[symbol_ ? (char_code | 0xF000) : char_code];
  if (glyph == 0 && !symbol_ && !groups_.empty()) {
    auto it = std::upper_bound(groups_.begin(), groups_.end(), char_code,
                               [](char32_t c, const Group& g) { return c < g.start; });
    // upper_bound finds the first group that starts after the code, so the one before it is the
    // only candidate. With a group from 0x1F600 to 0x1F64F starting at glyph 500, code 0x1F603
    // gives glyph 503.
    if (it != groups_.begin() && char_code <= (--it)->end) {
      glyph = it->start_glyph + (char_code - it->start);
    }
  }
  return glyph;
}

// --- Table directory
// -------------------------------------------------------------------------------

void TTFTableDirectory::AssignFrom(const TTFTableDirectory& other) {
  // Sections are matched by position, which works because every TTFFile constructor registers the
  // same sections in the same order.
  for (size_t i = 0; i < sections_.size(); ++i) assigners_[i](*sections_[i], *other.sections_[i]);
}

void TTFTableDirectory::Reset() {
  for (const auto& section : sections_) section->ResetEntry();
}

int32_t TTFTableDirectory::ExistsSectionsCount() const {
  return static_cast<int32_t>(
      std::count_if(sections_.begin(), sections_.end(), [](const auto& s) { return s->Exists(); }));
}

void TTFTableDirectory::LoadObject(ByteReader& stream) {
  stream.Seek(0);
  stream.U32();  // version
  const uint16_t count = stream.U16();
  if (!stream.Contains(12, size_t{count} * 16)) Fail("The table directory is cut short");
  // The outer loop goes over the sections, not the file's records, since a section may need others
  // that were registered before it; the file's own order is sorted by tag. Tables without a
  // section are ignored and so do not reach a saved file.
  for (const auto& section : sections_) {
    section->ResetEntry();
    const uint32_t tag = BigEndianTag(section->Name());
    for (uint16_t k = 0; k < count; ++k) {
      // Seeks anew for each record, because reading the previous one moved the position.
      stream.Seek(12 + 16 * size_t{k});
      if (stream.U32() != tag) continue;
      TTFTableEntryData& entry = section->TableEntryData();
      entry.tag = section->Tag();
      entry.check_sum = stream.U32();
      entry.offset = stream.U32();
      entry.length = stream.U32();
      section->SetExists(true);
      section->LoadObject(stream);
      break;
    }
  }
}

void TTFTableDirectory::SaveObject(TTFStream& s) const {
  std::vector<const TTFAbstractSection*> present;
  size_t total = 0;
  for (const auto& section : sections_) {
    if (!section->Exists()) continue;
    present.push_back(section.get());
    total += section->GetTableSize() + 4;
  }
  const auto count = static_cast<uint16_t>(present.size());
  // Search fields for the directory, built on the largest power of two not above the count. Nine
  // tables give selector 3, search range 128 and a remaining shift of 144 - 128 = 16.
  uint16_t selector = 0;
  while (count > 0 && (2u << selector) <= count) ++selector;
  const auto search_range = static_cast<uint16_t>(16u << selector);
  const size_t directory_end = 12 + 16 * size_t{count};
  std::vector<uint8_t> out;
  out.reserve(directory_end + total);
  TTFStream file(out);
  file.WriteLong(0x00010000);
  file.WriteWord(count);
  file.WriteWord(search_range);
  file.WriteWord(selector);
  file.WriteWord(static_cast<uint16_t>(16 * count - search_range));
  // Leaves the directory's place empty for now: the offsets, lengths and checksums are known only
  // after the tables are written.
  file.Seek(directory_end);

  struct Record {
    uint32_t tag, check_sum, offset, length;
  };
  std::vector<Record> records;
  size_t head_offset = 0;
  bool has_head = false;
  for (const TTFAbstractSection* section : present) {
    // The table goes to a buffer of its own first, so that its exact length and checksum can be
    // taken without the padding.
    std::vector<uint8_t> data;
    TTFStream table(data);
    section->WriteContent(table);
    file.WritePadding();
    if (section->Name() == "head") {
      head_offset = file.Position();
      has_head = true;
    }
    records.push_back({BigEndianTag(section->Name()), TrueTypeChecksum(data),
                       static_cast<uint32_t>(file.Position()), static_cast<uint32_t>(data.size())});
    file.WriteRaw(data);
  }
  // The file checksum adds up words of four bytes, so the end is filled up too: 101 bytes become
  // 104.
  out.resize((out.size() + 3) & ~size_t{3}, 0);
  // Readers binary-search the directory, so it is sorted by tag, whatever the data order.
  std::sort(records.begin(), records.end(),
            [](const Record& a, const Record& b) { return a.tag < b.tag; });
  file.Seek(12);
  for (const Record& r : records) {
    file.WriteLong(r.tag);
    file.WriteLong(r.check_sum);
    file.WriteLong(r.offset);
    file.WriteLong(r.length);
  }
  if (has_head) {
    // The adjustment follows two four-byte fields in the head table. It is computed last, over the
    // finished file with the field still zero, so the complete file then sums to the constant; a
    // write after this would spoil it.
    file.Seek(head_offset + 8);
    file.WriteLong(0xB1B0AFBA - TrueTypeChecksum(out));
  }
  s.WriteRaw(out);
}

// --- TTFFile ---------------------------------------------------------------------------------

TTFFile::TTFFile() : table_directory_(std::make_unique<TTFTableDirectory>(*this)) {
  TTFTableDirectory& d = *table_directory_;
  head_section_ = &d.Register<TTFHeadSection>();
  cmap_section_ = &d.Register<TTFCMapSection>();
  hhea_section_ = &d.Register<TTFHheaSection>();
  maxp_section_ = &d.Register<TTFMaxPSection>();
  hmtx_section_ = &d.Register<TTFHmtxSection>();
  loca_section_ = &d.Register<TTFLocaSection>();
  glyf_section_ = &d.Register<TTFGlyfSection>();
  d.Register<TTFPrepSection>();
  d.Register<TTFCvtSection>();
  d.Register<TTFFpgmSection>();
  os2_section_ = &d.Register<TTFOS2Section>();
}

pdf::TTFFile::~TTFFile() = default;

// Lists what later calls rely on: a sane em size for scaling, a character map, and the tables that
// describe outlines. Horizontal metrics are not demanded; without them widths come out as 0.
void pdf::TTFFile::CheckLoaded() const {
  const uint16_t units = head_section_->UnitsPerEm();
  if (!head_section_->Exists() || units < 16 || units > 16384) {
    Fail("The font has no usable header");
  }
  if (!cmap_section_->Exists()) Fail("The unicode CMap doesn't exist in the font file");
  if (!hhea_section_->Exists() || !maxp_section_->Exists() || !loca_section_->Exists() ||
      !glyf_section_->Exists()) {
    Fail("The font has no TrueType outlines");
  }
}

void pdf::TTFFile::LoadFromStream(std::span<const uint8_t> program) {
  ByteReader s = ReadFontBytes(program);
  try {
    table_directory_->LoadObject(s);
    CheckLoaded();
  } catch (...) {
    // A table that fails halfway must not leave the earlier ones looking loaded, so everything is
    // emptied before the exception goes on.
    table_directory_->Reset();
    throw;
  }
}

void pdf::TTFFile::LoadFromFont(const FontFace& face) {
  try {
    // Read in place: the face keeps its program for as long as it lives.
    LoadFromStream(face.FontProgram());
    return;
  } catch (const TTFFileException&) {
    // The program does not read as one file (a collection member, say): ask for each table.
  }
  try {
    table_directory_->Reset();
    for (int32_t i = 0; i < table_directory_->SectionCount(); ++i) {
      TTFAbstractSection& section = table_directory_->GetSection(i);
      std::optional<std::vector<uint8_t>> data = GetFontTableData(face, section.Tag());
      if (!data) continue;
      section.SetExists(true);
      // Called directly rather than through LoadObject(), since each table arrives as its own
      // block and has no offset in a file. The sections are still visited in registration order,
      // which their readers depend on.
      section.ReadContent(*data);
    }
    CheckLoaded();
  } catch (...) {
    table_directory_->Reset();
    throw;
  }
}

std::unique_ptr<pdf::TTFFile> pdf::TTFFile::Clone() const {
  auto copy = std::make_unique<pdf::TTFFile>();
  copy->table_directory_->AssignFrom(*table_directory_);
  return copy;
}

std::vector<uint8_t> pdf::TTFFile::SaveToStream() const {
  std::vector<uint8_t> out;
  TTFStream s(out);
  table_directory_->SaveObject(s);
  return out;
}

// Turns this object into the subset for the cached characters. The glyphs go first, because the
// new offsets are summed from the sizes of those that remain. The cmap and OS/2 sections are only
// marked absent so that SaveToStream() leaves them out; the map read earlier still answers
// GetGlyphIndex().
void pdf::TTFFile::Rebuild(pdf::TTFCharCacheList& cache) {
  cmap_section_->SetExists(false);
  os2_section_->SetExists(false);
  glyf_section_->RemoveUnusedGlyphs(cache);
  loca_section_->RebuildOffsets(cache);
}

uint16_t pdf::TTFFile::GetGlyphIndex(char32_t char_code) const {
  const uint32_t glyph = cmap_section_->GlyphOf(char_code);
  // A character map may name glyphs the font does not have; they turn into glyph 0 here, so
  // callers get an index below the glyph count.
  return glyph < static_cast<uint32_t>(NumGlyphs()) ? static_cast<uint16_t>(glyph) : 0;
}

// Tries the codes upwards and returns the lowest match, or 0 when there is none, at a cost of up
// to 65536 lookups a call. In a symbol font the glyph at 0xF041 is reported as 0x0041, the first
// code that leads to it.
char16_t pdf::TTFFile::GetCharCodeByGlyphIndex(uint16_t glyph_index) const {
  for (uint32_t c = 0; c <= 0xFFFF; ++c) {
    if (GetGlyphIndex(c) == glyph_index) return static_cast<char16_t>(c);
  }
  return 0;
}

// PDF glyph widths count 1000 units to the em, whatever the font uses. The zero covers a file with
// nothing loaded, where the division would have no divisor.
float pdf::TTFFile::ScaleFactor() const {
  const uint16_t units = head_section_->UnitsPerEm();
  return units ? 1000.0f / units : 0.0f;
}

int32_t pdf::TTFFile::GetCharWidthByGlyphIndex(uint32_t glyph_index) const {
  const auto& hmtx = hmtx_section_->Entries();
  if (hmtx.empty()) return 0;  // no metrics at all: no advance
  // Glyphs after the last full metric share its advance, which is how fixed-width fonts shorten
  // the table. With 2048 units per em, an advance of 1229 gives 600.1, rounded to 600.
  const TTFHmtxEntry& e = glyph_index < hmtx.size() ? hmtx[glyph_index] : hmtx.back();
  return RoundHalfEvenToInt32(static_cast<double>(ScaleFactor()) * e.advance_width);
}

int32_t pdf::TTFFile::GetCharWidthByCode(char32_t char_code) const {
  return GetCharWidthByGlyphIndex(GetGlyphIndex(char_code));
}

// Follows the mark that SaveObject() goes by, so after Rebuild() it answers false for "cmap". A
// table this class has no section for is false as well.
bool pdf::TTFFile::IsTableWritten(std::string_view name) const {
  for (int32_t i = 0; i < table_directory_->SectionCount(); ++i) {
    const TTFAbstractSection& section = table_directory_->GetSection(i);
    if (section.Name() == name) return section.Exists();
  }
  return false;
}

bool pdf::TTFFile::IsSymbolMap() const { return cmap_section_->IsSymbolMap(); }
int32_t pdf::TTFFile::NumGlyphs() const { return maxp_section_->NumGlyphs(); }
int32_t pdf::TTFFile::UnitsPerEm() const { return head_section_->UnitsPerEm(); }
int32_t pdf::TTFFile::IndexToLocFormat() const { return head_section_->IndexToLocFormat(); }
uint8_t pdf::TTFFile::FamilyClass() const { return os2_section_->FamilyClass(); }

// The span looks into the loca section: Rebuild() changes the values seen through it, and a new
// load may free them.
std::span<const uint32_t> pdf::TTFFile::LocaOffsets() const { return loca_section_->Offsets(); }
const TTFGlyphInfo* pdf::TTFFile::FindGlyphInfo(uint32_t glyph_index) const {
  return glyf_section_->FindGlyphInfo(glyph_index);
}
int32_t pdf::TTFFile::GlyphInfoCount() const { return glyf_section_->GlyphInfoCount(); }

}  // namespace qw::pdf
