// A tiny TrueType font made in memory, for cases that no installed font shows: broken composites,
// missing or unusual character maps, truncated tables.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qw::pdf::testing {

inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v >> 16);
  Put16(out, v & 0xFFFF);
}

// One contour of one point.
inline std::vector<uint8_t> SimpleGlyph() {
  std::vector<uint8_t> g;
  Put16(g, 1);
  for (int i = 0; i < 4; ++i) Put16(g, 10);
  Put16(g, 0);                        // end point of contour 0
  Put16(g, 0);                        // no instructions
  g.insert(g.end(), {0x37, 10, 10});  // on curve, short positive x and y
  g.push_back(0);                     // pad to an even size
  return g;
}

inline std::vector<uint8_t> CompositeGlyph(const std::vector<uint16_t>& components) {
  std::vector<uint8_t> g;
  Put16(g, 0xFFFF);
  for (int i = 0; i < 4; ++i) Put16(g, 0);
  for (size_t i = 0; i < components.size(); ++i) {
    const uint16_t more = i + 1 < components.size() ? 32 : 0;
    Put16(g, more | 2);  // ARGS_ARE_XY_VALUES with byte arguments
    Put16(g, components[i]);
    g.insert(g.end(), {0, 0});
  }
  return g;
}

// A format 4 subtable with one segment per mapped code.
inline std::vector<uint8_t> Format4(const std::map<uint16_t, uint16_t>& map) {
  std::vector<std::pair<uint16_t, uint16_t>> segs(map.begin(), map.end());
  segs.emplace_back(0xFFFF, 1);  // the closing segment (maps 0xFFFF to glyph 0)
  const auto n = static_cast<uint16_t>(segs.size());
  std::vector<uint8_t> t;
  Put16(t, 4);
  Put16(t, 16 + 8 * n);
  Put16(t, 0);
  Put16(t, 2 * n);
  Put16(t, 0);
  Put16(t, 0);
  Put16(t, 0);
  for (auto& s : segs) Put16(t, s.first);
  Put16(t, 0);
  for (auto& s : segs) Put16(t, s.first);
  for (auto& s : segs) Put16(t, static_cast<uint16_t>(s.second - s.first));
  for (size_t i = 0; i < segs.size(); ++i) Put16(t, 0);
  return t;
}

inline std::vector<uint8_t> Format12(const std::map<uint32_t, uint16_t>& map) {
  std::vector<uint8_t> t;
  Put16(t, 12);
  Put16(t, 0);
  Put32(t, 16 + 12 * static_cast<uint32_t>(map.size()));
  Put32(t, 0);
  Put32(t, static_cast<uint32_t>(map.size()));
  for (auto& [c, g] : map) {
    Put32(t, c);
    Put32(t, c);
    Put32(t, g);
  }
  return t;
}

struct CMapRecord {
  uint16_t platform;
  uint16_t encoding;
  std::vector<uint8_t> subtable;
};

struct TestFont {
  uint16_t units_per_em = 1000;
  std::vector<std::vector<uint8_t>> glyphs;  // an empty entry is a glyph without outline
  std::vector<uint16_t> advances;            // full metrics for the first advances.size() glyphs
  std::vector<CMapRecord> cmaps;
  bool long_loca = false;

  std::map<std::string, std::vector<uint8_t>> Tables() const {
    std::map<std::string, std::vector<uint8_t>> t;
    const auto num_glyphs = static_cast<uint16_t>(glyphs.size());
    auto& head = t["head"];
    Put32(head, 0x10000);
    Put32(head, 0x10000);
    Put32(head, 0);
    Put32(head, 0x5F0F3CF5);
    Put16(head, 0);
    Put16(head, units_per_em);
    for (int i = 0; i < 4; ++i) Put32(head, 0);
    for (int i = 0; i < 4; ++i) Put16(head, 0);
    Put16(head, 0);
    Put16(head, 3);
    Put16(head, 2);
    Put16(head, long_loca ? 1 : 0);
    Put16(head, 0);
    auto& hhea = t["hhea"];
    Put32(hhea, 0x10000);
    for (int i = 0; i < 9; ++i) Put16(hhea, 0);
    hhea.insert(hhea.end(), 10, 0);
    Put16(hhea, 0);
    Put16(hhea, static_cast<uint16_t>(advances.size()));
    auto& maxp = t["maxp"];
    Put32(maxp, 0x10000);
    Put16(maxp, num_glyphs);
    for (int i = 0; i < 13; ++i) Put16(maxp, 0);
    auto& hmtx = t["hmtx"];
    for (uint16_t a : advances) {
      Put16(hmtx, a);
      Put16(hmtx, 0);
    }
    for (size_t i = advances.size(); i < glyphs.size(); ++i) Put16(hmtx, 7);
    auto& loca = t["loca"];
    auto& glyf = t["glyf"];
    for (const auto& g : glyphs) {
      long_loca ? Put32(loca, static_cast<uint32_t>(glyf.size()))
                : Put16(loca, static_cast<uint32_t>(glyf.size() / 2));
      glyf.insert(glyf.end(), g.begin(), g.end());
    }
    long_loca ? Put32(loca, static_cast<uint32_t>(glyf.size()))
              : Put16(loca, static_cast<uint32_t>(glyf.size() / 2));
    auto& cmap = t["cmap"];
    Put16(cmap, 0);
    Put16(cmap, static_cast<uint16_t>(cmaps.size()));
    uint32_t offset = 4 + 8 * static_cast<uint32_t>(cmaps.size());
    for (const auto& r : cmaps) {
      Put16(cmap, r.platform);
      Put16(cmap, r.encoding);
      Put32(cmap, offset);
      offset += static_cast<uint32_t>(r.subtable.size());
    }
    for (const auto& r : cmaps) cmap.insert(cmap.end(), r.subtable.begin(), r.subtable.end());
    t["prep"] = {0xB0, 0x01};
    return t;
  }

  std::vector<uint8_t> Build() const { return Assemble(Tables()); }

  static std::vector<uint8_t> Assemble(const std::map<std::string, std::vector<uint8_t>>& tables) {
    std::vector<uint8_t> out;
    const auto n = static_cast<uint16_t>(tables.size());
    Put32(out, 0x10000);
    Put16(out, n);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, 0);
    uint32_t offset = 12 + 16 * n;
    for (auto& [tag, data] : tables) {
      out.insert(out.end(), tag.begin(), tag.end());
      Put32(out, 0);
      Put32(out, offset);
      Put32(out, static_cast<uint32_t>(data.size()));
      offset += (static_cast<uint32_t>(data.size()) + 3) & ~3u;
    }
    for (auto& [tag, data] : tables) {
      out.insert(out.end(), data.begin(), data.end());
      out.resize((out.size() + 3) & ~size_t{3}, 0);
    }
    return out;
  }
};

// An OpenType font with PostScript (CFF) outlines: one empty glyph, an empty character map.
inline std::vector<uint8_t> CffTestFont() {
  auto int5 = [](std::vector<uint8_t>& out, uint32_t v) {  // a CFF DICT integer, fixed size
    out.push_back(29);
    Put32(out, v);
  };
  std::vector<uint8_t> cff = {1, 0, 4, 1};                     // header
  cff.insert(cff.end(), {0, 1, 1, 1, 5, 'T', 'e', 's', 't'});  // Name INDEX
  // Top DICT INDEX with CharStrings (op 17) and Private (op 18): offsets fixed below.
  const uint32_t charstrings = 4 + 9 + 22 + 2 + 2;
  const uint32_t private_dict = charstrings + 6;
  std::vector<uint8_t> top;
  int5(top, charstrings);
  top.push_back(17);
  int5(top, 2);
  int5(top, private_dict);
  top.push_back(18);
  cff.insert(cff.end(), {0, 1, 1, 1, static_cast<uint8_t>(1 + top.size())});
  cff.insert(cff.end(), top.begin(), top.end());
  cff.insert(cff.end(), {0, 0});               // String INDEX
  cff.insert(cff.end(), {0, 0});               // Global Subr INDEX
  cff.insert(cff.end(), {0, 1, 1, 1, 2, 14});  // CharStrings: one glyph, endchar
  cff.insert(cff.end(), {139, 20});            // Private: defaultWidthX 0

  std::map<std::string, std::vector<uint8_t>> t = TestFont{}.Tables();
  t.erase("glyf");
  t.erase("loca");
  t.erase("prep");
  t["CFF "] = cff;
  auto& maxp = t["maxp"];
  maxp.clear();
  Put32(maxp, 0x00005000);
  Put16(maxp, 1);
  auto& hhea = t["hhea"];
  hhea[hhea.size() - 1] = 1;  // one horizontal metric
  t["hmtx"] = {0x01, 0xF4, 0, 0};
  t["cmap"] = {0, 0, 0, 1, 0, 3, 0, 1, 0, 0, 0, 12};
  const auto f4 = Format4({});
  t["cmap"].insert(t["cmap"].end(), f4.begin(), f4.end());
  auto& name = t["name"];
  Put16(name, 0);
  Put16(name, 0);
  Put16(name, 6);
  std::vector<uint8_t> font = TestFont::Assemble(t);
  font[0] = 'O', font[1] = 'T', font[2] = 'T', font[3] = 'O';
  return font;
}

// Three glyphs (0 notdef, 1 and 2 simple), "A" -> 1, "B" -> 2, widths 500/600/700.
inline TestFont SmallFont() {
  TestFont f;
  f.glyphs = {SimpleGlyph(), SimpleGlyph(), SimpleGlyph()};
  f.advances = {500, 600, 700};
  f.cmaps = {{3, 1, Format4({{'A', 1}, {'B', 2}})}};
  return f;
}

}  // namespace qw::pdf::testing
