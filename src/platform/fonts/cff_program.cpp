#include "platform/fonts/cff_program.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/fonts/font_face.h"

namespace qw {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr int32_t kUnitsPerEm = 1000;
// The first string id after the standard strings.
constexpr int32_t kFirstCustomString = 391;

void AppendBigEndian(Bytes& out, uint32_t value, int bytes) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
    out.push_back(static_cast<uint8_t>(value >> shift));
  }
}

void AppendDictInteger(Bytes& out, int32_t v) {
  if (v >= -107 && v <= 107) {
    out.push_back(static_cast<uint8_t>(v + 139));
  } else if (v >= 108 && v <= 1131) {
    v -= 108;
    out.push_back(static_cast<uint8_t>(247 + (v >> 8)));
    out.push_back(static_cast<uint8_t>(v & 0xFF));
  } else if (v >= -1131 && v <= -108) {
    v = -v - 108;
    out.push_back(static_cast<uint8_t>(251 + (v >> 8)));
    out.push_back(static_cast<uint8_t>(v & 0xFF));
  } else if (v >= -32768 && v <= 32767) {
    out.push_back(28);
    AppendBigEndian(out, static_cast<uint32_t>(v), 2);
  } else {
    out.push_back(29);
    AppendBigEndian(out, static_cast<uint32_t>(v), 4);
  }
}

// A charstring number (integers only: the outlines are rounded to whole units): the dictionary's
// encodings up to 16 bits, which is all a charstring's operand 28 holds.
void AppendCharStringNumber(Bytes& out, int32_t v) {
  AppendDictInteger(out, std::clamp(v, -32768, 32767));
}

// An offset always takes five bytes, so that a dictionary's size does not depend on it.
void AppendDictOffset(Bytes& out, size_t offset) {
  out.push_back(29);
  AppendBigEndian(out, static_cast<uint32_t>(offset), 4);
}

void AppendDictOperator(Bytes& out, int escaped_or_plain) {
  if (escaped_or_plain >= 1200) {
    out.push_back(12);
    out.push_back(static_cast<uint8_t>(escaped_or_plain - 1200));
  } else {
    out.push_back(static_cast<uint8_t>(escaped_or_plain));
  }
}

void AppendIndex(Bytes& out, const std::vector<Bytes>& items) {
  AppendBigEndian(out, static_cast<uint32_t>(items.size()), 2);
  if (items.empty()) return;
  size_t total = 1;
  for (const Bytes& item : items) total += item.size();
  const int offset_size = total <= 0xFF ? 1 : total <= 0xFFFF ? 2 : total <= 0xFFFFFF ? 3 : 4;
  out.push_back(static_cast<uint8_t>(offset_size));
  size_t offset = 1;
  AppendBigEndian(out, static_cast<uint32_t>(offset), offset_size);
  for (const Bytes& item : items) {
    offset += item.size();
    AppendBigEndian(out, static_cast<uint32_t>(offset), offset_size);
  }
  for (const Bytes& item : items) out.insert(out.end(), item.begin(), item.end());
}

// A Type 2 charstring: the advance, then each step relative to the previous point, in whole
// units; rounding the absolute points keeps the rounding from adding up along a contour.
Bytes CharString(const std::vector<OutlineStep>& steps, double scale, int32_t advance) {
  Bytes out;
  AppendCharStringNumber(out, advance);
  int32_t x = 0, y = 0;
  auto to = [&](double px, double py) {
    const auto rx = static_cast<int32_t>(std::lround(px * scale));
    const auto ry = static_cast<int32_t>(std::lround(py * scale));
    AppendCharStringNumber(out, rx - x);
    AppendCharStringNumber(out, ry - y);
    x = rx;
    y = ry;
  };
  for (const OutlineStep& step : steps) {
    switch (step.kind) {
      case OutlineStep::Kind::Move:
        to(step.x[0], step.y[0]);
        out.push_back(21);  // rmoveto
        break;
      case OutlineStep::Kind::Line:
        to(step.x[0], step.y[0]);
        out.push_back(5);  // rlineto
        break;
      case OutlineStep::Kind::Cubic:
        for (size_t i = 0; i < 3; ++i) to(step.x[i], step.y[i]);
        out.push_back(8);  // rrcurveto
        break;
    }
  }
  out.push_back(14);  // endchar
  return out;
}

// A PostScript name of printable characters without delimiters.
Bytes FontName(const FontFace& face) {
  std::string name;
  for (char c : face.PostScriptName()) {
    if (c > ' ' && c < 127 && std::string_view("[](){}<>/%").find(c) == std::string_view::npos) {
      name += c;
    }
  }
  if (name.empty()) name = "Font";
  name.resize(std::min<size_t>(name.size(), 127));
  return Bytes(name.begin(), name.end());
}

}  // namespace

std::vector<uint8_t> BuildCidCffProgram(const FontFace& face, std::span<const uint32_t> glyphs) {
  const auto count = static_cast<uint32_t>(std::max(face.GlyphCount(), 1));
  std::vector<uint32_t> cids{0};
  for (uint32_t glyph : glyphs) {
    if (glyph > 0 && glyph < count && glyph <= 0xFFFF) cids.push_back(glyph);
  }
  std::sort(cids.begin(), cids.end());
  cids.erase(std::unique(cids.begin(), cids.end()), cids.end());

  const int32_t units_per_em = face.Metrics().units_per_em;
  const double scale = units_per_em > 0 ? double(kUnitsPerEm) / units_per_em : 1.0;
  auto scaled = [&](int32_t v) { return static_cast<int32_t>(std::lround(v * scale)); };

  std::vector<Bytes> char_strings;
  char_strings.reserve(cids.size());
  for (uint32_t cid : cids) {
    char_strings.push_back(
        CharString(face.GlyphOutline(cid), scale, scaled(face.GlyphAdvance(cid))));
  }

  // GID to CID for every glyph after the first.
  Bytes charset{0};
  for (size_t i = 1; i < cids.size(); ++i) AppendBigEndian(charset, cids[i], 2);
  // One range: every glyph takes the one font dictionary.
  Bytes fd_select{3};
  AppendBigEndian(fd_select, 1, 2);
  AppendBigEndian(fd_select, 0, 2);
  fd_select.push_back(0);
  AppendBigEndian(fd_select, static_cast<uint32_t>(cids.size()), 2);
  // The widths are each charstring's own number: the nominal width is 0.
  Bytes private_dict;
  AppendDictInteger(private_dict, 0);
  AppendDictOperator(private_dict, 20);  // defaultWidthX
  AppendDictInteger(private_dict, 0);
  AppendDictOperator(private_dict, 21);  // nominalWidthX

  const FontMetrics& m = face.Metrics();
  auto top_dict = [&](size_t charset_at, size_t char_strings_at, size_t fd_array_at,
                      size_t fd_select_at) {
    Bytes dict;
    AppendDictInteger(dict, kFirstCustomString);
    AppendDictInteger(dict, kFirstCustomString + 1);
    AppendDictInteger(dict, 0);
    AppendDictOperator(dict, 1230);  // ROS
    AppendDictInteger(dict, static_cast<int32_t>(cids.back() + 1));
    AppendDictOperator(dict, 1234);  // CIDCount
    for (int32_t v : {m.bbox_left, m.bbox_bottom, m.bbox_right, m.bbox_top}) {
      AppendDictInteger(dict, scaled(v));
    }
    AppendDictOperator(dict, 5);  // FontBBox
    AppendDictOffset(dict, charset_at);
    AppendDictOperator(dict, 15);  // charset
    AppendDictOffset(dict, char_strings_at);
    AppendDictOperator(dict, 17);  // CharStrings
    AppendDictOffset(dict, fd_array_at);
    AppendDictOperator(dict, 1236);  // FDArray
    AppendDictOffset(dict, fd_select_at);
    AppendDictOperator(dict, 1237);  // FDSelect
    return dict;
  };
  auto font_dict = [&](size_t private_at) {
    Bytes dict;
    AppendDictOffset(dict, private_dict.size());
    AppendDictOffset(dict, private_at);
    AppendDictOperator(dict, 18);  // Private
    return dict;
  };

  Bytes head{1, 0, 4, 4};
  AppendIndex(head, {FontName(face)});
  Bytes strings;
  AppendIndex(strings,
              {Bytes{'A', 'd', 'o', 'b', 'e'}, Bytes{'I', 'd', 'e', 'n', 't', 'i', 't', 'y'}});
  strings.push_back(0);  // no global subroutines
  strings.push_back(0);
  Bytes char_strings_index;
  AppendIndex(char_strings_index, char_strings);

  // Every dictionary has the same size whatever its offsets: measure, then place.
  Bytes top_index;
  AppendIndex(top_index, {top_dict(0, 0, 0, 0)});
  Bytes fd_array;
  AppendIndex(fd_array, {font_dict(0)});
  const size_t charset_at = head.size() + top_index.size() + strings.size();
  const size_t fd_select_at = charset_at + charset.size();
  const size_t char_strings_at = fd_select_at + fd_select.size();
  const size_t fd_array_at = char_strings_at + char_strings_index.size();
  const size_t private_at = fd_array_at + fd_array.size();
  top_index.clear();
  AppendIndex(top_index, {top_dict(charset_at, char_strings_at, fd_array_at, fd_select_at)});
  fd_array.clear();
  AppendIndex(fd_array, {font_dict(private_at)});

  Bytes out = std::move(head);
  for (const Bytes* part : {&top_index, &strings, &charset, &fd_select, &char_strings_index,
                            &fd_array, &private_dict}) {
    out.insert(out.end(), part->begin(), part->end());
  }
  return out;
}

}  // namespace qw
