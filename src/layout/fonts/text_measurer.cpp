#include "layout/fonts/text_measurer.h"

#include <hb.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "layout/fonts/font_info.h"
#include "platform/fonts/font_face.h"

namespace qw {

namespace {

struct HarfBuzzFontDeleter {
  void operator()(hb_font_t* font) const { hb_font_destroy(font); }
};
using HarfBuzzFontPtr = std::unique_ptr<hb_font_t, HarfBuzzFontDeleter>;

struct HarfBuzzBufferDeleter {
  void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};
using HarfBuzzBufferPtr = std::unique_ptr<hb_buffer_t, HarfBuzzBufferDeleter>;

// A HarfBuzz font over the face's font program, scaled to design units. The program's bytes
// belong to the face, which lives as long as the font infos that use it.
HarfBuzzFontPtr CreateHarfBuzzFont(const FontFace& face) {
  const std::span<const uint8_t> program = face.FontProgram();
  hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(program.data()),
                                   static_cast<unsigned>(program.size()), HB_MEMORY_MODE_READONLY,
                                   nullptr, nullptr);
  hb_face_t* hb_face = hb_face_create(blob, 0);
  hb_blob_destroy(blob);
  HarfBuzzFontPtr font(hb_font_create(hb_face));
  hb_face_destroy(hb_face);
  const int32_t units_per_em = face.Metrics().units_per_em;
  hb_font_set_scale(font.get(), units_per_em, units_per_em);
  return font;
}

int32_t ToLayoutUnits(int64_t design_units, double scale) {
  return static_cast<int32_t>(std::llround(static_cast<double>(design_units) * scale));
}

// The end of the stretch of units that share the caret of unit `i`: the next caret, or the width.
int32_t ClusterEnd(const TextViewInfo& info, int32_t i, int32_t& next) {
  const std::vector<int32_t>& carets = info.CaretPositions();
  const int32_t n = static_cast<int32_t>(carets.size());
  next = i + 1;
  while (next < n && carets[next] == carets[i]) ++next;
  return next < n ? carets[next] : info.GetSize().cx;
}

}  // namespace

size_t TextViewInfoCache::KeyHash::operator()(const KeyView& key) const {
  return std::hash<std::u16string_view>()(key.text) ^
         (std::hash<const FontInfo*>()(key.font_info) * 33);
}

const TextViewInfo& TextViewInfoCache::AddTextViewInfo(std::u16string_view text,
                                                       const FontInfo& font_info,
                                                       std::unique_ptr<TextViewInfo> text_info) {
  if (Count() >= kMaxEntries) Clear();
  auto& slot = items_[Key{std::u16string(text), &font_info}];
  slot = std::move(text_info);
  return *slot;
}

const TextViewInfo* TextViewInfoCache::TryGetTextViewInfo(std::u16string_view text,
                                                          const FontInfo& font_info) const {
  const auto it = items_.find(KeyView{text, &font_info});
  return it == items_.end() ? nullptr : it->second.get();
}

struct CustomBoxMeasurer::HarfBuzzFonts {
  std::mutex mutex;  // the formatter and the painters may measure at once
  std::map<const FontFace*, HarfBuzzFontPtr> fonts;

  hb_font_t* Get(const FontFace& face) {
    const std::lock_guard lock(mutex);
    auto& font = fonts[&face];
    if (!font) font = CreateHarfBuzzFont(face);
    return font.get();
  }
};

CustomBoxMeasurer::CustomBoxMeasurer() : harfbuzz_fonts_(std::make_unique<HarfBuzzFonts>()) {}
CustomBoxMeasurer::~CustomBoxMeasurer() = default;

Size CustomBoxMeasurer::MeasureText(std::u16string_view text, const FontInfo& font_info) {
  return GetTextViewInfo(text, font_info).GetSize();
}

const TextViewInfo& CustomBoxMeasurer::GetTextViewInfo(std::u16string_view text,
                                                       const FontInfo& font_info) {
  if (const TextViewInfo* cached = text_view_info_cache_.TryGetTextViewInfo(text, font_info))
    return *cached;
  return text_view_info_cache_.AddTextViewInfo(text, font_info,
                                               CreateTextViewInfo(text, font_info));
}

std::optional<ShapedText> CustomBoxMeasurer::Shape(std::u16string_view text,
                                                   const FontInfo& font_info) const {
  const FontFace* face = font_info.Face();
  if (!face || face->Metrics().units_per_em <= 0) return std::nullopt;
  hb_font_t* font = harfbuzz_fonts_->Get(*face);
  HarfBuzzBufferPtr buffer(hb_buffer_create());
  const int length = static_cast<int>(text.size());
  hb_buffer_add_utf16(buffer.get(), reinterpret_cast<const uint16_t*>(text.data()), length, 0,
                      length);
  hb_buffer_guess_segment_properties(buffer.get());
  hb_shape(font, buffer.get(), nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
  if (count == 0 && !text.empty()) return std::nullopt;
  ShapedText result;
  result.units_per_em = face->Metrics().units_per_em;
  for (unsigned i = 0; i < count; ++i) {
    result.glyphs.push_back(infos[i].codepoint);
    result.advances.push_back(positions[i].x_advance);
    result.clusters.push_back(static_cast<int32_t>(infos[i].cluster));
  }
  return result;
}

std::unique_ptr<TextViewInfo> CustomBoxMeasurer::CreateTextViewInfo(
    std::u16string_view text, const FontInfo& font_info) const {
  const std::optional<ShapedText> shaped = Shape(text, font_info);
  if (!shaped) return FromCharacterAdvances(text, font_info);
  return FromShapedText(text, font_info, *shaped);
}

std::unique_ptr<TextViewInfo> CustomBoxMeasurer::FromShapedText(std::u16string_view text,
                                                                const FontInfo& font_info,
                                                                const ShapedText& shaped) const {
  auto info = std::make_unique<TextViewInfo>();
  const double scale = font_info.EmHeight() / shaped.units_per_em;
  // The caret of each cluster: where its first glyph (in visual order) starts.
  std::map<int32_t, int32_t> cluster_carets;
  int64_t x = 0;
  int32_t previous_x = 0;
  for (size_t g = 0; g < shaped.glyphs.size(); ++g) {
    const int32_t start = ToLayoutUnits(x, scale);
    cluster_carets.emplace(shaped.clusters[g], start);
    x += shaped.advances[g];
    const int32_t end = ToLayoutUnits(x, scale);
    info->glyphs_.push_back(shaped.glyphs[g]);
    info->character_widths_.push_back(end - start);
    previous_x = end;
  }
  const int32_t n = static_cast<int32_t>(text.size());
  info->caret_positions_.resize(static_cast<size_t>(n), 0);
  for (int32_t i = 0; i < n; ++i) {
    // The unit belongs to the cluster that starts at or before it.
    auto it = cluster_carets.upper_bound(i);
    if (it != cluster_carets.begin()) info->caret_positions_[i] = std::prev(it)->second;
  }
  info->size_ = Size{previous_x, font_info.Ascent() + font_info.Descent()};
  return info;
}

std::unique_ptr<TextViewInfo> CustomBoxMeasurer::FromCharacterAdvances(
    std::u16string_view text, const FontInfo& font_info) const {
  const FontFace* face = font_info.Face();
  std::unique_ptr<TextViewInfo> info;
  if (face && face->Metrics().units_per_em > 0) {
    ShapedText plain;
    plain.units_per_em = face->Metrics().units_per_em;
    for (size_t i = 0; i < text.size(); ++i) {
      const uint32_t glyph = face->GlyphIndex(text[i]);
      plain.glyphs.push_back(glyph);
      plain.advances.push_back(face->GlyphAdvance(glyph));
      plain.clusters.push_back(static_cast<int32_t>(i));
    }
    info = FromShapedText(text, font_info, plain);
  } else {
    info = std::make_unique<TextViewInfo>();
    int32_t x = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      info->glyphs_.push_back(0);
      info->character_widths_.push_back(font_info.SpaceWidth());
      info->caret_positions_.push_back(x);
      x += font_info.SpaceWidth();
    }
    info->size_.cx = x;
  }
  info->size_.cy = font_info.LineSpacing();
  return info;
}

std::vector<Rect> CustomBoxMeasurer::MeasureCharactersBounds(std::u16string_view text,
                                                             const FontInfo& font_info,
                                                             const Rect& bounds) const {
  const std::unique_ptr<TextViewInfo> info = CreateTextViewInfo(text, font_info);
  const std::vector<int32_t>& carets = info->CaretPositions();
  const int32_t n = static_cast<int32_t>(carets.size());
  std::vector<Rect> result(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const int32_t right = i + 1 < n ? carets[i + 1] : bounds.Width();
    result[i] = Rect{bounds.left + carets[i], bounds.top, bounds.left + right, bounds.bottom};
  }
  // Units of one ligature share a caret: the empty ones before the ligature's last unit share its
  // rectangle evenly.
  for (int32_t i = 0; i < n;) {
    int32_t j = i;
    while (j < n && result[j].Width() <= 0) ++j;
    if (j < n && j > i) {
      const std::vector<Rect> parts = SplitRectHorizontally(result[j], j - i + 1);
      std::copy(parts.begin(), parts.end(), result.begin() + i);
    }
    i = j + 1;
  }
  return result;
}

int32_t CustomBoxMeasurer::FindLengthToFit(std::u16string_view text, const FontInfo& font_info,
                                           int32_t max_width) const {
  const std::unique_ptr<TextViewInfo> info = CreateTextViewInfo(text, font_info);
  const int32_t n = static_cast<int32_t>(info->CaretPositions().size());
  int32_t fit = 0;
  for (int32_t i = 0; i < n;) {
    int32_t next = 0;
    if (ClusterEnd(*info, i, next) > max_width) break;
    fit = next;
    i = next;
  }
  return fit;
}

std::vector<Rect> SplitRectHorizontally(const Rect& rect, int32_t parts) {
  std::vector<Rect> result;
  const int32_t width = rect.Width();
  int32_t left = rect.left;
  for (int32_t k = 0; k < parts; ++k) {
    const int32_t part_width = width / parts + (k < width % parts ? 1 : 0);
    result.push_back(Rect{left, rect.top, left + part_width, rect.bottom});
    left += part_width;
  }
  return result;
}

}  // namespace qw
