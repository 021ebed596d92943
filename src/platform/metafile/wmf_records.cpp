// WMF pictures go through the same replay as EMF: each record the replay knows is rewritten as
// the EMF record of the same meaning (16-bit values widened, the WMF's y-before-x order put
// right), and records it does not know are skipped.
#include <algorithm>
#include <vector>

#include "base/byte_reader.h"
#include "platform/metafile/metafile_player.h"

namespace qw {

namespace {

// The parameters of a record count in 16-bit words; a word past the record reads as 0.
int32_t P16(ByteReader& d, size_t i) { return d.I16At(i * 2); }
uint32_t U16(ByteReader& d, size_t i) { return d.U16At(i * 2); }
uint32_t Color(ByteReader& d, size_t i) { return U16(d, i) | (U16(d, i + 1) << 16); }

void Put(std::vector<uint8_t>& out, int64_t v) {
  for (int s = 0; s < 32; s += 8) out.push_back(static_cast<uint8_t>(v >> s));
}

std::vector<uint8_t> Ints(std::initializer_list<int64_t> values) {
  std::vector<uint8_t> out;
  for (int64_t v : values) Put(out, v);
  return out;
}

}  // namespace

void MetaFileExportProvider::PlayWmfRecord(uint32_t function, std::span<const uint8_t> data) {
  ByteReader d(data);
  const size_t words = data.size() / 2;
  auto need = [&](size_t n) { return words >= n; };
  // WMF objects take the lowest free slot of the table.
  auto new_slot = [&]() -> uint32_t {
    const auto it = std::find(wmf_slots_.begin(), wmf_slots_.end(), false);
    if (it != wmf_slots_.end()) {
      *it = true;
      return static_cast<uint32_t>(it - wmf_slots_.begin());
    }
    if (wmf_slots_.size() >= kMaxObjects) return UINT32_MAX;
    wmf_slots_.push_back(true);
    return static_cast<uint32_t>(wmf_slots_.size() - 1);
  };
  switch (function) {
    case 0x0103:  // SETMAPMODE
    case 0x0102:  // SETBKMODE
    case 0x0106:  // SETPOLYFILLMODE
    case 0x012E:  // SETTEXTALIGN
      if (!need(1)) return;
      PlayRecord(function == 0x0103   ? 17
                 : function == 0x0102 ? 18
                 : function == 0x0106 ? 19
                                      : 22,
                 Ints({P16(d, 0)}));
      return;
    case 0x020B:  // SETWINDOWORG (y, x)
    case 0x020C:  // SETWINDOWEXT
    case 0x020D:  // SETVIEWPORTORG
    case 0x020E:  // SETVIEWPORTEXT
    case 0x0214:  // MOVETO
    case 0x0213:  // LINETO
    {
      if (!need(2)) return;
      static constexpr std::pair<uint32_t, uint32_t> kMap[] = {
          {0x020B, 10}, {0x020C, 9}, {0x020D, 12}, {0x020E, 11}, {0x0214, 27}, {0x0213, 54}};
      for (const auto& [wmf, emf] : kMap) {
        if (wmf == function) PlayRecord(emf, Ints({P16(d, 1), P16(d, 0)}));
      }
      return;
    }
    case 0x0201:  // SETBKCOLOR
    case 0x0209:  // SETTEXTCOLOR
      if (need(2)) PlayRecord(function == 0x0201 ? 25 : 24, Ints({Color(d, 0)}));
      return;
    case 0x001E:  // SAVEDC
      PlayRecord(33, {});
      return;
    case 0x0127:  // RESTOREDC
      PlayRecord(34, Ints({-1}));
      return;
    case 0x041B:  // RECTANGLE (bottom, right, top, left)
    case 0x0418:  // ELLIPSE
    case 0x0416:  // INTERSECTCLIPRECT
    case 0x0415:  // EXCLUDECLIPRECT
    {
      if (!need(4)) return;
      const uint32_t emf = function == 0x041B   ? 43
                           : function == 0x0418 ? 42
                           : function == 0x0416 ? 30
                                                : 29;
      PlayRecord(emf, Ints({P16(d, 3), P16(d, 2), P16(d, 1), P16(d, 0)}));
      return;
    }
    case 0x061C:  // ROUNDRECT (height, width, bottom, right, top, left)
      if (need(6)) {
        PlayRecord(44, Ints({P16(d, 5), P16(d, 4), P16(d, 3), P16(d, 2), P16(d, 1), P16(d, 0)}));
      }
      return;
    case 0x0325:  // POLYLINE
    case 0x0324:  // POLYGON
    {
      if (!need(1)) return;
      const uint32_t n = U16(d, 0);
      if (!need(1 + size_t{n} * 2)) return;
      std::vector<uint8_t> r = Ints({0, 0, 0, 0, n});
      const std::span<const uint8_t> points = d.BytesAt(2, size_t{n} * 4);
      r.insert(r.end(), points.begin(), points.end());
      PlayRecord(function == 0x0325 ? 87 : 86, r);
      return;
    }
    case 0x0538: {  // POLYPOLYGON
      if (!need(1)) return;
      const uint32_t polys = U16(d, 0);
      if (!need(1 + size_t{polys})) return;
      uint64_t total = 0;
      for (uint32_t i = 0; i < polys; ++i) total += U16(d, 1 + i);
      if (!need(1 + size_t{polys} + total * 2)) return;
      std::vector<uint8_t> r = Ints({0, 0, 0, 0, polys, static_cast<int64_t>(total)});
      for (uint32_t i = 0; i < polys; ++i) Put(r, U16(d, 1 + i));
      const std::span<const uint8_t> points =
          d.BytesAt((1 + size_t{polys}) * 2, static_cast<size_t>(total) * 4);
      r.insert(r.end(), points.begin(), points.end());
      PlayRecord(91, r);
      return;
    }
    case 0x02FA:  // CREATEPENINDIRECT (style, width x, width y, colour)
      if (need(5)) {
        const uint32_t slot = new_slot();
        if (slot != UINT32_MAX) {
          PlayRecord(38, Ints({slot, U16(d, 0), P16(d, 1), 0, Color(d, 3)}));
        }
      }
      return;
    case 0x02FC:  // CREATEBRUSHINDIRECT (style, colour, hatch)
      if (need(4)) {
        const uint32_t slot = new_slot();
        if (slot != UINT32_MAX) PlayRecord(39, Ints({slot, U16(d, 0), Color(d, 1), U16(d, 3)}));
      }
      return;
    case 0x02FB: {  // CREATEFONTINDIRECT
      if (!need(9)) return;
      const uint32_t slot = new_slot();
      if (slot == UINT32_MAX) return;
      std::vector<uint8_t> r = Ints({slot, P16(d, 0), P16(d, 1), P16(d, 2), P16(d, 3), P16(d, 4)});
      // Italic, underline, strike-out, character set, then the other four bytes.
      const std::span<const uint8_t> styles = d.BytesAt(10, 8);
      r.insert(r.end(), styles.begin(), styles.end());
      // The face name is ANSI here and UTF-16 in EMF.
      for (size_t i = 18; i < data.size() && i < 18 + 32; ++i) {
        const uint8_t c = d.U8At(i);
        if (c == 0) break;
        r.push_back(c);
        r.push_back(0);
      }
      r.resize(4 + 92, 0);
      PlayRecord(82, r);
      return;
    }
    case 0x012D:  // SELECTOBJECT
      if (need(1)) PlayRecord(37, Ints({U16(d, 0)}));
      return;
    case 0x01F0:  // DELETEOBJECT
      if (need(1)) {
        const uint32_t slot = U16(d, 0);
        PlayRecord(40, Ints({slot}));
        if (slot < wmf_slots_.size()) wmf_slots_[slot] = false;
      }
      return;
    case 0x0521:  // TEXTOUT (count, string, y, x)
    case 0x0A32:  // EXTTEXTOUT (y, x, count, options, [rectangle], string, [advances])
    {
      int32_t x = 0, y = 0;
      uint32_t count = 0, options = 0;
      size_t text_at = 0;
      if (function == 0x0521) {
        if (!need(1)) return;
        count = U16(d, 0);
        text_at = 2;
        const size_t after = 2 + ((count + 1) & ~1u);
        if (!d.Contains(after, 4)) return;
        y = d.I16At(after);
        x = d.I16At(after + 2);
      } else {
        if (!need(4)) return;
        y = P16(d, 0);
        x = P16(d, 1);
        count = U16(d, 2);
        options = U16(d, 3);
        text_at = 8 + ((options & 0x0006) != 0 ? 8 : 0);
      }
      if (count == 0 || !d.Contains(text_at, count)) return;
      // EXTTEXTOUTA: bounds not recorded, the text at 76, no advances.
      std::vector<uint8_t> r =
          Ints({0, 0, -1, -1, 1, 0, 0, x, y, count, 76, options & 0x0004 ? 4 : 0, 0, 0, 0, 0, 0});
      const std::span<const uint8_t> text = d.BytesAt(text_at, count);
      r.insert(r.end(), text.begin(), text.end());
      while (r.size() % 4 != 0) r.push_back(0);
      PlayRecord(83, r);
      return;
    }
    case 0x0F43:  // STRETCHDIB (rop, usage, source h, w, y, x, destination h, w, y, x, DIB)
    case 0x0B41:  // DIBSTRETCHBLT (rop, source h, w, y, x, destination h, w, y, x, DIB)
    {
      const bool stretch_dib = function == 0x0F43;
      const size_t fixed = stretch_dib ? 11 : 10;
      if (!need(fixed)) return;
      const size_t o = stretch_dib ? 3 : 2;
      const uint32_t rop = Color(d, 0);
      const size_t dib_at = fixed * 2;
      const std::span<const uint8_t> dib = data.subspan(dib_at);
      if (dib.size() < 40) return;
      // The header, its colour table and the bits after it; the bits' size is what remains.
      ByteReader info(dib);
      const uint32_t header = info.U32At(0);
      const int32_t bits_per_pixel = info.I16At(14);
      uint32_t colors = info.U32At(32);
      if (colors == 0 && bits_per_pixel > 0 && bits_per_pixel <= 8) colors = 1u << bits_per_pixel;
      const uint64_t bmi = uint64_t{header} + uint64_t{std::min(colors, 256u)} * 4;
      if (header < 40 || bmi > dib.size()) return;
      const auto bits = static_cast<uint32_t>(dib.size() - bmi);
      std::vector<uint8_t> r =
          Ints({0, 0, 0, 0, P16(d, o + 7), P16(d, o + 6), P16(d, o + 3), P16(d, o + 2),
                P16(d, o + 1), P16(d, o + 0), 8 + 72, static_cast<int64_t>(bmi),
                8 + 72 + static_cast<int64_t>(bmi), bits, 0, rop, P16(d, o + 5), P16(d, o + 4)});
      r.insert(r.end(), dib.begin(), dib.end());
      while (r.size() % 4 != 0) r.push_back(0);
      PlayRecord(81, r);
      return;
    }
    default:
      return;
  }
}

}  // namespace qw
