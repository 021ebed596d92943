#include "printing/pdf/fonts/ttf_file.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "base/rounding.h"
#include "platform/fonts/font_face.h"

namespace qw::pdf {
namespace {

// The tables handled, in the order they are read and their data written.
enum TableId { kHead, kCmap, kHhea, kMaxp, kHmtx, kLoca, kGlyf, kPrep, kCvt, kFpgm, kOs2, kCount };
constexpr std::string_view kTableNames[kCount] = {"head", "cmap", "hhea", "maxp", "hmtx", "loca",
                                                  "glyf", "prep", "cvt ", "fpgm", "OS/2"};

// Work budget of the character map: a sane map visits each BMP code once; overlapping segments
// of a hostile font may not make us walk billions of codes.
constexpr int64_t kCMapCodeBudget = 4 * 65536;
// Composites nest a few levels in real fonts; deeper chains are refused.
constexpr int kMaxComponentDepth = 32;

uint32_t BigEndianTag(std::string_view name) {
  uint32_t tag = 0;
  for (char c : name) tag = (tag << 8) | static_cast<uint8_t>(c);
  return tag;
}

[[noreturn]] void Fail(const char* message) { throw PSTTFFileException(message); }

struct Group {
  uint32_t start = 0;
  uint32_t end = 0;
  uint32_t start_glyph = 0;
};

}  // namespace

int32_t MakeTableTag(std::string_view name) {
  uint32_t tag = 0;
  for (size_t i = 0; i < name.size() && i < 4; ++i) {
    tag |= uint32_t{static_cast<uint8_t>(name[i])} << (8 * i);
  }
  return static_cast<int32_t>(tag);
}

// --- PSTTFStream ---------------------------------------------------------------------------------

void PSTTFStream::Need(size_t count) const {
  if (position_ > bytes_.size() || bytes_.size() - position_ < count) {
    Fail("Unexpected end of the font data");
  }
}

uint8_t PSTTFStream::ReadByte() {
  Need(1);
  return bytes_[position_++];
}

uint16_t PSTTFStream::ReadWord() {
  Need(2);
  const auto v = static_cast<uint16_t>((bytes_[position_] << 8) | bytes_[position_ + 1]);
  position_ += 2;
  return v;
}

uint32_t PSTTFStream::ReadLong() {
  const uint32_t high = ReadWord();
  return (high << 16) | ReadWord();
}

uint64_t PSTTFStream::ReadDate() {
  const uint64_t high = ReadLong();
  return (high << 32) | ReadLong();
}

std::vector<uint8_t> PSTTFStream::ReadRaw(size_t count) {
  Need(count);
  std::vector<uint8_t> out(bytes_.begin() + static_cast<ptrdiff_t>(position_),
                           bytes_.begin() + static_cast<ptrdiff_t>(position_ + count));
  position_ += count;
  return out;
}

void PSTTFStream::WriteByte(uint8_t v) {
  if (position_ >= bytes_.size()) bytes_.resize(position_ + 1, 0);
  bytes_[position_++] = v;
}

void PSTTFStream::WriteWord(uint16_t v) {
  WriteByte(static_cast<uint8_t>(v >> 8));
  WriteByte(static_cast<uint8_t>(v));
}

void PSTTFStream::WriteLong(uint32_t v) {
  WriteWord(static_cast<uint16_t>(v >> 16));
  WriteWord(static_cast<uint16_t>(v));
}

void PSTTFStream::WriteDate(uint64_t v) {
  WriteLong(static_cast<uint32_t>(v >> 32));
  WriteLong(static_cast<uint32_t>(v));
}

void PSTTFStream::WriteRaw(std::span<const uint8_t> data) {
  for (uint8_t b : data) WriteByte(b);
}

void PSTTFStream::WritePadding() {
  const size_t count = 4 - position_ % 4;
  for (size_t i = 0; i < count; ++i) WriteByte(0);
}

void PSTTFStream::Seek(size_t position) { position_ = position; }

// --- Tables
// ----------------------------------------------------------------------------------------

struct PSTTFFile::Tables {
  bool present[kCount] = {};
  PSTTFTableEntryData entries[kCount];

  struct {
    uint32_t version = 0, font_revision = 0, check_sum = 0, magic_number = 0;
    uint16_t flags = 0, units_per_em = 0;
    uint64_t created = 0, modified = 0;
    uint16_t x_min = 0, y_min = 0, x_max = 0, y_max = 0;
    uint16_t mac_style = 0, lowest_rec_ppem = 0, font_direction_hint = 0;
    uint16_t index_to_loc_format = 0, glyph_data_format = 0;
  } head;
  struct {
    uint32_t version = 0;
    uint16_t values[9] = {};  // ascender .. caretSlopeRun, as stored
    std::vector<uint8_t> reserved;
    uint16_t metric_data_format = 0, number_of_h_metrics = 0;
  } hhea;
  struct {
    uint32_t version = 0;
    uint16_t values[14] = {};  // numGlyphs .. maxComponentDepth
  } maxp;
  std::vector<PSTTFHmtxEntry> hmtx;
  std::vector<int16_t> hmtx_trailing_bearings;  // kept so the subset's hmtx stays whole
  std::vector<uint32_t> loca;
  std::vector<uint8_t> glyf;
  std::vector<PSTTFGlyphInfo> glyphs;  // ascending, only glyphs with data
  std::vector<uint8_t> raw[kCount];    // prep, cvt, fpgm, OS/2 and cmap as read

  // Character map.
  std::vector<PSTTFMapEntryInfo> segments;
  std::vector<uint16_t> bmp;  // 65536 glyphs when a format 4 map was read, else empty
  std::vector<Group> groups;  // format 12, sorted by start
  uint16_t cmap_id = 0;
  bool symbol = false;

  uint16_t NumGlyphs() const { return maxp.values[0]; }

  void Reset() { *this = Tables(); }

  void ReadTable(TableId id, std::vector<uint8_t>& data);
  void ReadHead(PSTTFStream& s);
  void ReadHhea(PSTTFStream& s);
  void ReadMaxp(PSTTFStream& s);
  void ReadHmtx(PSTTFStream& s, size_t length);
  void ReadLoca(PSTTFStream& s);
  void ReadGlyf(std::vector<uint8_t>& data);
  void ReadCMap(std::vector<uint8_t>& data);
  void ReadFormat4(std::vector<uint8_t>& data, size_t at);
  void ReadFormat12(std::vector<uint8_t>& data, size_t at);
  void CheckComposites() const;
  void Load(const std::function<std::optional<std::vector<uint8_t>>(TableId)>& table_data);

  std::vector<uint8_t> WriteTable(TableId id) const;
  const PSTTFGlyphInfo* FindGlyph(uint32_t index) const {
    auto it = std::lower_bound(glyphs.begin(), glyphs.end(), index,
                               [](const PSTTFGlyphInfo& g, uint32_t i) { return g.index < i; });
    return it != glyphs.end() && it->index == index ? &*it : nullptr;
  }
};

void PSTTFFile::Tables::ReadHead(PSTTFStream& s) {
  head.version = s.ReadLong();
  head.font_revision = s.ReadLong();
  head.check_sum = s.ReadLong();
  head.magic_number = s.ReadLong();
  head.flags = s.ReadWord();
  head.units_per_em = s.ReadWord();
  head.created = s.ReadDate();
  head.modified = s.ReadDate();
  head.x_min = s.ReadWord();
  head.y_min = s.ReadWord();
  head.x_max = s.ReadWord();
  head.y_max = s.ReadWord();
  head.mac_style = s.ReadWord();
  head.lowest_rec_ppem = s.ReadWord();
  head.font_direction_hint = s.ReadWord();
  head.index_to_loc_format = s.ReadWord();
  head.glyph_data_format = s.ReadWord();
}

void PSTTFFile::Tables::ReadHhea(PSTTFStream& s) {
  hhea.version = s.ReadLong();
  for (uint16_t& v : hhea.values) v = s.ReadWord();
  hhea.reserved = s.ReadRaw(10);
  hhea.metric_data_format = s.ReadWord();
  hhea.number_of_h_metrics = s.ReadWord();
}

void PSTTFFile::Tables::ReadMaxp(PSTTFStream& s) {
  maxp.version = s.ReadLong();
  // Version 0.5 (fonts with PostScript outlines) holds the glyph count only.
  const int count = maxp.version == 0x00005000 ? 1 : 14;
  for (int i = 0; i < count; ++i) maxp.values[i] = s.ReadWord();
}

void PSTTFFile::Tables::ReadHmtx(PSTTFStream& s, size_t length) {
  const size_t metrics = hhea.number_of_h_metrics;
  if (metrics * 4 > length) Fail("The horizontal metrics are shorter than the font says");
  hmtx.resize(metrics);
  for (auto& entry : hmtx) {
    entry.advance_width = s.ReadWord();
    entry.left_side_bearing = static_cast<int16_t>(s.ReadWord());
  }
  // The bearings of the glyphs after the last full metric: as many as the table holds.
  const size_t rest = NumGlyphs() > metrics ? NumGlyphs() - metrics : 0;
  hmtx_trailing_bearings.resize(std::min(rest, (length - metrics * 4) / 2));
  for (auto& bearing : hmtx_trailing_bearings) bearing = static_cast<int16_t>(s.ReadWord());
}

void PSTTFFile::Tables::ReadLoca(PSTTFStream& s) {
  loca.resize(size_t{NumGlyphs()} + 1);
  for (auto& offset : loca)
    offset = head.index_to_loc_format == 1 ? s.ReadLong() : s.ReadWord() * 2u;
  for (size_t i = 0; i + 1 < loca.size(); ++i) {
    if (loca[i + 1] < loca[i]) Fail("The glyph locations are not in order");
  }
}

void PSTTFFile::Tables::ReadGlyf(std::vector<uint8_t>& data) {
  glyf = data;
  glyphs.clear();
  const uint32_t count = NumGlyphs();
  if (loca.size() < size_t{count} + 1) Fail("The glyph table comes without its locations");
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t size = loca[i + 1] - loca[i];
    if (size == 0) continue;
    if (loca[i + 1] > glyf.size()) Fail("A glyph lies outside the glyph table");
    PSTTFGlyphInfo info{i, loca[i], size, {}};
    std::vector<uint8_t> bytes(glyf.begin() + loca[i], glyf.begin() + loca[i + 1]);
    PSTTFStream g(bytes);
    if (static_cast<int16_t>(g.ReadWord()) == -1) {
      g.Seek(10);
      for (;;) {
        const uint16_t flags = g.ReadWord();
        const uint16_t component = g.ReadWord();
        if (component >= count || component == i) Fail("A composite glyph refers to a bad glyph");
        info.component_glyphs.push_back(component);
        if ((flags & 32) == 0) break;
        size_t skip = (flags & 1) ? 4 : 2;
        if (flags & 8) {
          skip += 2;
        } else if (flags & 64) {
          skip += 4;
        } else if (flags & 128) {
          skip += 8;
        }
        g.Seek(g.Position() + skip);
      }
    }
    glyphs.push_back(std::move(info));
  }
  CheckComposites();
}

// Refuses composites that lead back to themselves through other composites, or nest too deep.
void PSTTFFile::Tables::CheckComposites() const {
  enum : uint8_t { kNew, kOpen, kDone };
  std::vector<uint8_t> state(NumGlyphs(), kNew);
  for (const PSTTFGlyphInfo& root : glyphs) {
    if (root.component_glyphs.empty() || state[root.index] == kDone) continue;
    // Explicit stack of (glyph, next component to visit).
    std::vector<std::pair<const PSTTFGlyphInfo*, size_t>> stack{{&root, 0}};
    state[root.index] = kOpen;
    while (!stack.empty()) {
      auto& [glyph, next] = stack.back();
      if (next == glyph->component_glyphs.size()) {
        state[glyph->index] = kDone;
        stack.pop_back();
        continue;
      }
      const uint16_t component = glyph->component_glyphs[next++];
      if (state[component] == kOpen) Fail("A composite glyph refers to itself");
      if (state[component] == kDone) continue;
      const PSTTFGlyphInfo* info = FindGlyph(component);
      if (!info || info->component_glyphs.empty()) {
        state[component] = kDone;
        continue;
      }
      if (stack.size() >= kMaxComponentDepth) Fail("Composite glyphs nest too deep");
      state[component] = kOpen;
      stack.emplace_back(info, 0);
    }
  }
}

void PSTTFFile::Tables::ReadCMap(std::vector<uint8_t>& data) {
  PSTTFStream s(data);
  s.ReadWord();  // version
  const uint16_t count = s.ReadWord();
  std::optional<size_t> chosen, full_map, unicode_bmp;
  for (uint16_t k = 0; k < count; ++k) {
    const uint16_t platform = s.ReadWord();
    const uint16_t encoding = s.ReadWord();
    const uint32_t offset = s.ReadLong();
    if (offset + 2ull > data.size()) continue;
    const uint16_t format = static_cast<uint16_t>((data[offset] << 8) | data[offset + 1]);
    if (!chosen && platform == 3 && (encoding == 0 || encoding == 1 || encoding == 3)) {
      chosen = offset;
      cmap_id = encoding;
    }
    const bool full = (platform == 3 && encoding == 10) || (platform == 0 && encoding >= 4);
    if (!full_map && full && format == 12) full_map = offset;
    if (!unicode_bmp && platform == 0 && encoding <= 3 && format == 4) unicode_bmp = offset;
  }
  auto format_at = [&](size_t at) { return static_cast<uint16_t>((data[at] << 8) | data[at + 1]); };
  symbol = chosen && cmap_id == 0;
  if (chosen && format_at(*chosen) == 4) {
    ReadFormat4(data, *chosen);
  } else if (chosen && format_at(*chosen) == 12) {
    ReadFormat12(data, *chosen);
    return;
  } else if (unicode_bmp) {
    // A font with only Unicode-platform maps is still a Unicode font.
    symbol = false;
    ReadFormat4(data, *unicode_bmp);
  } else if (full_map) {
    symbol = false;
    ReadFormat12(data, *full_map);
    return;
  } else if (chosen) {
    Fail("Invalid table format in the CMap font section");
  } else {
    Fail("The unicode CMap doesn't exist in the font file");
  }
  // Characters beyond the BMP live only in a format 12 map.
  if (!symbol && full_map) ReadFormat12(data, *full_map);
}

void PSTTFFile::Tables::ReadFormat4(std::vector<uint8_t>& data, size_t at) {
  PSTTFStream s(data);
  s.Seek(at + 6);  // format, length, language
  const size_t seg_count = s.ReadWord() / 2;
  s.Seek(s.Position() + 6);  // searchRange, entrySelector, rangeShift
  segments.assign(seg_count, {});
  for (auto& seg : segments) seg.entry_end = s.ReadWord();
  s.ReadWord();  // reservedPad
  for (auto& seg : segments) seg.entry_start = s.ReadWord();
  for (auto& seg : segments) seg.delta = s.ReadWord();
  const size_t range_offsets = s.Position();
  for (auto& seg : segments) seg.range_offset = s.ReadWord();
  bmp.assign(65536, 0);
  int64_t budget = kCMapCodeBudget;
  for (size_t i = 0; i < seg_count; ++i) {
    const PSTTFMapEntryInfo& seg = segments[i];
    if (seg.entry_start > seg.entry_end) continue;
    budget -= seg.entry_end - seg.entry_start + 1;
    if (budget < 0) Fail("Invalid table format in the CMap font section");
    for (uint32_t c = seg.entry_start; c <= seg.entry_end; ++c) {
      uint32_t glyph = c;
      if (seg.range_offset != 0 && c != 0xFFFF) {
        // The glyph index array is addressed from this segment's own range offset field.
        const size_t address = range_offsets + 2 * i + seg.range_offset + 2 * (c - seg.entry_start);
        glyph = address + 2 <= data.size() ? (data[address] << 8) | data[address + 1] : 0;
      }
      if (glyph != 0) bmp[c] = static_cast<uint16_t>(glyph + seg.delta);
    }
  }
}

void PSTTFFile::Tables::ReadFormat12(std::vector<uint8_t>& data, size_t at) {
  PSTTFStream s(data);
  s.Seek(at + 12);  // format, reserved, length, language
  const uint32_t count = s.ReadLong();
  if (count > (data.size() - s.Position()) / 12)
    Fail("Invalid table format in the CMap font section");
  groups.clear();
  groups.reserve(count);
  for (uint32_t k = 0; k < count; ++k) {
    Group g{s.ReadLong(), s.ReadLong(), s.ReadLong()};
    if (g.start <= g.end && g.end <= 0x10FFFF) groups.push_back(g);
  }
  std::stable_sort(groups.begin(), groups.end(),
                   [](const Group& a, const Group& b) { return a.start < b.start; });
}

void PSTTFFile::Tables::ReadTable(TableId id, std::vector<uint8_t>& data) {
  PSTTFStream s(data);
  switch (id) {
    case kHead:
      ReadHead(s);
      break;
    case kCmap:
      raw[id] = data;
      ReadCMap(data);
      break;
    case kHhea:
      ReadHhea(s);
      break;
    case kMaxp:
      ReadMaxp(s);
      break;
    case kHmtx:
      ReadHmtx(s, data.size());
      break;
    case kLoca:
      ReadLoca(s);
      break;
    case kGlyf:
      ReadGlyf(data);
      break;
    default:
      raw[id] = data;
      break;
  }
}

void PSTTFFile::Tables::Load(
    const std::function<std::optional<std::vector<uint8_t>>(TableId)>& table_data) {
  for (int i = 0; i < kCount; ++i) {
    const auto id = static_cast<TableId>(i);
    auto data = table_data(id);
    if (!data) continue;
    present[i] = true;
    ReadTable(id, *data);
  }
  if (!present[kHead] || head.units_per_em < 16 || head.units_per_em > 16384) {
    Fail("The font has no usable header");
  }
  if (!present[kCmap]) Fail("The unicode CMap doesn't exist in the font file");
  if (!present[kHhea] || !present[kMaxp] || !present[kLoca] || !present[kGlyf]) {
    Fail("The font has no TrueType outlines");
  }
}

// --- Writing -------------------------------------------------------------------------------------

std::vector<uint8_t> PSTTFFile::Tables::WriteTable(TableId id) const {
  std::vector<uint8_t> out;
  PSTTFStream s(out);
  switch (id) {
    case kHead:
      s.WriteLong(head.version);
      s.WriteLong(head.font_revision);
      s.WriteLong(0);  // checkSumAdjustment: set once the whole file is known
      s.WriteLong(head.magic_number);
      s.WriteWord(head.flags);
      s.WriteWord(head.units_per_em);
      s.WriteDate(head.created);
      s.WriteDate(head.modified);
      for (uint16_t v :
           {head.x_min, head.y_min, head.x_max, head.y_max, head.mac_style, head.lowest_rec_ppem,
            head.font_direction_hint, head.index_to_loc_format, head.glyph_data_format}) {
        s.WriteWord(v);
      }
      break;
    case kHhea:
      s.WriteLong(hhea.version);
      for (uint16_t v : hhea.values) s.WriteWord(v);
      s.WriteRaw(hhea.reserved);
      s.WriteWord(hhea.metric_data_format);
      s.WriteWord(hhea.number_of_h_metrics);
      break;
    case kMaxp:
      s.WriteLong(maxp.version);
      for (int i = 0; i < (maxp.version == 0x00005000 ? 1 : 14); ++i) s.WriteWord(maxp.values[i]);
      break;
    case kHmtx:
      for (const auto& e : hmtx) {
        s.WriteWord(e.advance_width);
        s.WriteWord(static_cast<uint16_t>(e.left_side_bearing));
      }
      for (int16_t b : hmtx_trailing_bearings) s.WriteWord(static_cast<uint16_t>(b));
      break;
    case kLoca:
      for (uint32_t offset : loca) {
        if (head.index_to_loc_format == 1) {
          s.WriteLong(offset);
        } else {
          s.WriteWord(static_cast<uint16_t>(offset / 2));
        }
      }
      break;
    case kGlyf:
      for (const auto& g : glyphs) {
        s.WriteRaw(std::span<const uint8_t>(glyf).subspan(g.offset, g.size));
      }
      break;
    default:
      s.WriteRaw(raw[id]);
      break;
  }
  return out;
}

// --- PSTTFFile
// -------------------------------------------------------------------------------------

PSTTFFile::PSTTFFile() : tables_(std::make_unique<Tables>()) {}
PSTTFFile::~PSTTFFile() = default;

void PSTTFFile::LoadFromStream(std::span<const uint8_t> program) {
  tables_->Reset();
  std::vector<uint8_t> bytes(program.begin(), program.end());
  PSTTFStream s(bytes);
  s.ReadLong();  // version
  const uint16_t count = s.ReadWord();
  s.Seek(12);
  if (size_t{count} * 16 > bytes.size() - 12) Fail("The table directory is cut short");
  try {
    tables_->Load([&](TableId id) -> std::optional<std::vector<uint8_t>> {
      const uint32_t tag = BigEndianTag(kTableNames[id]);
      for (uint16_t k = 0; k < count; ++k) {
        s.Seek(12 + 16 * size_t{k});
        if (s.ReadLong() != tag) continue;
        PSTTFTableEntryData& entry = tables_->entries[id];
        entry.tag = MakeTableTag(kTableNames[id]);
        entry.check_sum = s.ReadLong();
        entry.offset = s.ReadLong();
        entry.length = s.ReadLong();
        if (entry.offset > bytes.size() || entry.length > bytes.size() - entry.offset) {
          Fail("A table lies outside the font data");
        }
        return std::vector<uint8_t>(bytes.begin() + entry.offset,
                                    bytes.begin() + entry.offset + entry.length);
      }
      return std::nullopt;
    });
  } catch (...) {
    tables_->Reset();
    throw;
  }
}

void PSTTFFile::LoadFromFont(const FontFace& face) {
  try {
    LoadFromStream(face.FontProgram());
    return;
  } catch (const PSTTFFileException&) {
    // The program does not read as one file (a collection member, say): ask for each table.
  }
  try {
    tables_->Load([&](TableId id) { return face.Table(kTableNames[id]); });
  } catch (...) {
    tables_->Reset();
    throw;
  }
}

std::vector<uint8_t> PSTTFFile::SaveToStream() const {
  std::vector<TableId> ids;
  for (int i = 0; i < kCount; ++i) {
    if (tables_->present[i]) ids.push_back(static_cast<TableId>(i));
  }
  const auto count = static_cast<uint16_t>(ids.size());
  uint16_t selector = 0;
  while (count > 0 && (2u << selector) <= count) ++selector;
  const auto search_range = static_cast<uint16_t>(16u << selector);

  std::vector<uint8_t> out;
  PSTTFStream s(out);
  s.WriteLong(0x00010000);
  s.WriteWord(count);
  s.WriteWord(search_range);
  s.WriteWord(selector);
  s.WriteWord(static_cast<uint16_t>(16 * count - search_range));
  s.Seek(12 + 16 * size_t{count});

  struct Record {
    uint32_t tag, check_sum, offset, length;
  };
  std::vector<Record> records;
  size_t head_offset = 0;
  for (TableId id : ids) {
    const std::vector<uint8_t> data = tables_->WriteTable(id);
    s.WritePadding();
    if (id == kHead) head_offset = s.Position();
    records.push_back({BigEndianTag(kTableNames[id]), TrueTypeChecksum(data),
                       static_cast<uint32_t>(s.Position()), static_cast<uint32_t>(data.size())});
    s.WriteRaw(data);
  }
  out.resize((out.size() + 3) & ~size_t{3}, 0);
  // Readers binary-search the directory, so it is sorted by tag, whatever the data order.
  std::sort(records.begin(), records.end(),
            [](const Record& a, const Record& b) { return a.tag < b.tag; });
  s.Seek(12);
  for (const Record& r : records) {
    s.WriteLong(r.tag);
    s.WriteLong(r.check_sum);
    s.WriteLong(r.offset);
    s.WriteLong(r.length);
  }
  if (tables_->present[kHead]) {
    s.Seek(head_offset + 8);
    s.WriteLong(0xB1B0AFBA - TrueTypeChecksum(out));
  }
  return out;
}

void PSTTFFile::Rebuild(PSTTFCharCacheList& cache) {
  Tables& t = *tables_;
  t.present[kCmap] = false;
  t.present[kOs2] = false;
  // The kept set: glyph 0, every cached glyph and, transitively, their components.
  std::vector<bool> kept(t.NumGlyphs(), false);
  std::vector<uint32_t> pending;
  auto keep = [&](uint32_t glyph) {
    if (glyph < kept.size() && !kept[glyph] && t.FindGlyph(glyph)) {
      kept[glyph] = true;
      pending.push_back(glyph);
    }
  };
  keep(0);
  for (int32_t i = 0; i < cache.Count(); ++i) keep(cache.GetCacheItem(i).glyph_index);
  while (!pending.empty()) {
    const uint32_t glyph = pending.back();
    pending.pop_back();
    for (uint16_t component : t.FindGlyph(glyph)->component_glyphs) keep(component);
  }
  std::erase_if(t.glyphs, [&](const PSTTFGlyphInfo& g) { return !kept[g.index]; });

  // Glyph indexes stay those of the full font: dropped glyphs get zero length.
  cache.SortByGlyphIndex();
  uint32_t offset = 0;
  size_t next = 0;
  for (const PSTTFGlyphInfo& g : t.glyphs) {
    for (; next <= g.index; ++next) t.loca[next] = offset;
    offset += g.size;
  }
  for (; next < t.loca.size(); ++next) t.loca[next] = offset;
}

uint16_t PSTTFFile::GetGlyphIndex(char32_t char_code) const {
  const Tables& t = *tables_;
  uint32_t glyph = 0;
  if (t.symbol) {
    if (char_code <= 0xFFFF && !t.bmp.empty()) glyph = t.bmp[char_code | 0xF000];
  } else if (char_code <= 0xFFFF && !t.bmp.empty()) {
    glyph = t.bmp[char_code];
  }
  if (glyph == 0 && !t.symbol && !t.groups.empty()) {
    auto it = std::upper_bound(t.groups.begin(), t.groups.end(), char_code,
                               [](char32_t c, const Group& g) { return c < g.start; });
    if (it != t.groups.begin() && char_code <= (--it)->end) {
      glyph = it->start_glyph + (char_code - it->start);
    }
  }
  return glyph < t.NumGlyphs() ? static_cast<uint16_t>(glyph) : 0;
}

char16_t PSTTFFile::GetCharCodeByGlyphIndex(uint16_t glyph_index) const {
  for (uint32_t c = 0; c <= 0xFFFF; ++c) {
    if (GetGlyphIndex(c) == glyph_index) return static_cast<char16_t>(c);
  }
  return 0;
}

float PSTTFFile::ScaleFactor() const {
  return tables_->head.units_per_em ? 1000.0f / tables_->head.units_per_em : 0.0f;
}

int32_t PSTTFFile::GetCharWidthByGlyphIndex(uint32_t glyph_index) const {
  const auto& hmtx = tables_->hmtx;
  if (hmtx.empty()) return 0;  // no metrics at all: no advance
  const PSTTFHmtxEntry& e = glyph_index < hmtx.size() ? hmtx[glyph_index] : hmtx.back();
  return RoundHalfEvenToInt32(static_cast<double>(ScaleFactor()) * e.advance_width);
}

int32_t PSTTFFile::GetCharWidthByCode(char32_t char_code) const {
  return GetCharWidthByGlyphIndex(GetGlyphIndex(char_code));
}

bool PSTTFFile::IsTableWritten(std::string_view name) const {
  for (int i = 0; i < kCount; ++i) {
    if (kTableNames[i] == name) return tables_->present[i];
  }
  return false;
}

bool PSTTFFile::IsSymbolMap() const { return tables_->symbol; }
int32_t PSTTFFile::NumGlyphs() const { return tables_->NumGlyphs(); }
int32_t PSTTFFile::UnitsPerEm() const { return tables_->head.units_per_em; }
int32_t PSTTFFile::IndexToLocFormat() const { return tables_->head.index_to_loc_format; }

uint8_t PSTTFFile::FamilyClass() const {
  const auto& os2 = tables_->raw[kOs2];
  return os2.size() >= 32 ? os2[30] : 0;
}

std::span<const uint32_t> PSTTFFile::LocaOffsets() const { return tables_->loca; }
std::span<const PSTTFHmtxEntry> PSTTFFile::HorizontalMetrics() const { return tables_->hmtx; }
const PSTTFGlyphInfo* PSTTFFile::FindGlyphInfo(uint32_t glyph_index) const {
  return tables_->FindGlyph(glyph_index);
}
int32_t PSTTFFile::GlyphInfoCount() const { return static_cast<int32_t>(tables_->glyphs.size()); }

}  // namespace qw::pdf
