#include "layout/fonts/text_measurer.h"

#include <algorithm>
#include <cmath>

#include "layout/fonts/font_info.h"
#include "platform/fonts/device_context.h"
#include "platform/fonts/font_face.h"

namespace qw {

namespace {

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

namespace {

// The 32-bit MurmurHash2 of the text's UTF-16 units taken as little-endian bytes.
uint32_t MurmurHash2(std::u16string_view text, uint32_t seed) {
  constexpr uint32_t m = 0x5BD1E995;
  constexpr int r = 24;
  const size_t length = text.size() * 2;
  uint32_t h = seed ^ static_cast<uint32_t>(length);
  const auto byte = [&text](size_t i) -> uint32_t {
    const char16_t unit = text[i / 2];
    return i % 2 == 0 ? unit & 0xFFu : unit >> 8;
  };
  size_t i = 0;
  for (; i + 4 <= length; i += 4) {
    uint32_t k = byte(i) | (byte(i + 1) << 8) | (byte(i + 2) << 16) | (byte(i + 3) << 24);
    k *= m;
    k ^= k >> r;
    k *= m;
    h *= m;
    h ^= k;
  }
  // The text is whole UTF-16 units, so 0 or 2 bytes remain.
  if (length - i == 2) {
    h ^= byte(i + 1) << 8;
    h ^= byte(i);
    h *= m;
  }
  h ^= h >> 13;
  h *= m;
  h ^= h >> 15;
  return h;
}

}  // namespace

uint32_t TextViewInfoCache::CalcHash(std::u16string_view text, const FontInfo* font_info) {
  const auto address = reinterpret_cast<uintptr_t>(font_info);
  const uint32_t text_hash = MurmurHash2(text, static_cast<uint32_t>(text.size()));
  return static_cast<uint32_t>((address >> 3) * 33) ^ text_hash;
}

size_t TextViewInfoCache::KeyHash::operator()(const KeyView& key) const {
  return CalcHash(key.text, key.font_info);
}

size_t TextViewInfoCache::EntryBytes(const Key& key, const TextViewInfo& info) {
  // A list node and a map node with its bucket, each with two pointers of bookkeeping beside
  // what they hold, and the heap blocks of the text and the three arrays.
  constexpr size_t kNodes = sizeof(Entry) + sizeof(Key) + 2 * sizeof(void*) + 6 * sizeof(void*);
  constexpr size_t kBlock = 2 * sizeof(void*);  // what the allocator keeps beside a block
  return kNodes + sizeof(TextViewInfo) + kBlock + key.text.capacity() * sizeof(char16_t) +
         3 * kBlock + info.CharacterWidths().capacity() * sizeof(int32_t) +
         info.Glyphs().capacity() * sizeof(uint32_t) +
         info.CaretPositions().capacity() * sizeof(int32_t) +
         (info.LogicalPrefixWidths().empty()
              ? 0
              : kBlock + info.LogicalPrefixWidths().capacity() * sizeof(int32_t)) +
         (info.FallbackRuns().empty()
              ? 0
              : kBlock + info.FallbackRuns().capacity() * sizeof(FallbackGlyphRun));
}

void TextViewInfoCache::Drop(Recency::iterator entry) {
  bytes_ -= entry->bytes;
  const auto item = items_.find(KeyView{entry->key->text, entry->key->font_info});
  recency_.erase(entry);
  items_.erase(item);
}

const TextViewInfo& TextViewInfoCache::AddTextViewInfo(std::u16string_view text,
                                                       const FontInfo& font_info,
                                                       std::unique_ptr<TextViewInfo> text_info) {
  if (const auto found = items_.find(KeyView{text, &font_info}); found != items_.end())
    Drop(found->second);
  auto [slot, added] = items_.try_emplace(Key{std::u16string(text), &font_info}, recency_.end());
  const size_t bytes = EntryBytes(slot->first, *text_info);
  recency_.push_front(Entry{&slot->first, std::move(text_info), bytes});
  slot->second = recency_.begin();
  bytes_ += bytes;
  // The oldest go until the budget holds again; the new entry itself stays until the next one.
  while (bytes_ > max_bytes_ && recency_.size() > 1) Drop(std::prev(recency_.end()));
  return *recency_.front().info;
}

const TextViewInfo* TextViewInfoCache::TryGetTextViewInfo(std::u16string_view text,
                                                          const FontInfo& font_info) const {
  const auto it = items_.find(KeyView{text, &font_info});
  if (it == items_.end()) return nullptr;
  recency_.splice(recency_.begin(), recency_, it->second);
  return it->second->info.get();
}

Size CustomBoxMeasurer::MeasureText(std::u16string_view text, const FontInfo& font_info) {
  return GetTextViewInfo(text, font_info).GetSize();
}

const TextViewInfo& CustomBoxMeasurer::GetTextViewInfo(std::u16string_view text,
                                                       const FontInfo& font_info) {
  if (text.size() > kLongestCachedText) return GetProbeTextViewInfo(text, font_info);
  if (const TextViewInfo* cached = text_view_info_cache_.TryGetTextViewInfo(text, font_info))
    return *cached;
  return text_view_info_cache_.AddTextViewInfo(text, font_info,
                                               CreateTextViewInfo(text, font_info));
}

const TextViewInfo& CustomBoxMeasurer::GetProbeTextViewInfo(std::u16string_view text,
                                                            const FontInfo& font_info) {
  if (!probe_.info || probe_.font_info != &font_info || probe_.text != text) {
    probe_.info = CreateTextViewInfo(text, font_info);
    probe_.text.assign(text);
    probe_.font_info = &font_info;
  }
  return *probe_.info;
}

std::optional<ShapedText> CustomBoxMeasurer::Shape(std::u16string_view text,
                                                   const FontInfo& font_info) const {
  DeviceContext dc;
  dc.SelectFont(font_info.MeasuringFontHandle());
  ShapedText result;
  if (!ShapeText(dc, text, kShapeWithLigatures | kShapeWithKerning | kShapeWithFallback, result))
    return std::nullopt;
  return result;
}

std::unique_ptr<TextViewInfo> CustomBoxMeasurer::CreateTextViewInfo(
    std::u16string_view text, const FontInfo& font_info) const {
  DeviceContext dc;
  dc.SelectFont(font_info.MeasuringFontHandle());
  return CreateTextViewInfoCore(dc, text, font_info);
}

std::unique_ptr<TextViewInfo> CustomBoxMeasurer::CreateTextViewInfoCore(
    const DeviceContext& dc, std::u16string_view text, const FontInfo& font_info) const {
  // A symbol font's codes are measured as the characters its stand-in face shows for them.
  std::u16string shown;
  if (font_info.SymbolSubstitution() != SymbolFontEncoding::None) {
    shown = font_info.DisplayText(text);
    text = shown;
  }
  const std::optional<ShapedText> shaped = Shape(text, font_info);
  if (!shaped) return FromCharacterAdvances(dc, text, font_info);
  // A face whose program the shaper cannot read (Type 1) shapes everything to the missing
  // glyph; the face's own character map still finds the glyphs, one character at a time.
  if (!shaped->glyphs.empty() && std::all_of(shaped->glyphs.begin(), shaped->glyphs.end(),
                                             [](uint32_t g) { return g == 0; })) {
    const std::vector<uint32_t> glyphs = GetGlyphIndices(dc, text);
    if (std::any_of(glyphs.begin(), glyphs.end(), [](uint32_t g) { return g != 0; }))
      return FromCharacterAdvances(dc, text, font_info);
  }
  return FromShapedText(text, font_info, *shaped);
}

std::unique_ptr<TextViewInfo> CustomBoxMeasurer::FromShapedText(std::u16string_view text,
                                                                const FontInfo& font_info,
                                                                const ShapedText& shaped) const {
  auto info = std::make_unique<TextViewInfo>();
  const double scale = font_info.EmHeight() / shaped.units_per_em;
  const int32_t n = static_cast<int32_t>(text.size());
  // The caret of each cluster, at its first unit: where its first glyph (in visual order) starts.
  info->caret_positions_.assign(static_cast<size_t>(n), 0);
  std::vector<uint8_t> starts_cluster(static_cast<size_t>(n), 0);
  info->glyphs_.reserve(shaped.glyphs.size());
  info->character_widths_.reserve(shaped.glyphs.size());
  int64_t x = 0;
  int32_t previous_x = 0;
  for (size_t g = 0; g < shaped.glyphs.size(); ++g) {
    const int32_t start = ToLayoutUnits(x, scale);
    const auto cluster = static_cast<size_t>(shaped.clusters[g]);
    if (cluster < starts_cluster.size() && !starts_cluster[cluster]) {
      starts_cluster[cluster] = 1;
      info->caret_positions_[cluster] = start;
    }
    x += shaped.advances[g];
    const int32_t end = ToLayoutUnits(x, scale);
    info->glyphs_.push_back(shaped.glyphs[g]);
    info->character_widths_.push_back(end - start);
    previous_x = end;
  }
  // The other units belong to the cluster that starts before them (the units before the first
  // cluster stand at 0).
  int32_t caret = 0;
  for (size_t i = 0; i < starts_cluster.size(); ++i) {
    if (starts_cluster[i]) {
      caret = info->caret_positions_[i];
    } else {
      info->caret_positions_[i] = caret;
    }
  }
  if (!std::is_sorted(info->caret_positions_.begin(), info->caret_positions_.end())) {
    // The advances of each cluster's glyphs, summed at the cluster's first unit, then added up
    // in the text's order and rounded once, as the start measured alone is.
    std::vector<int64_t> advances(static_cast<size_t>(n), 0);
    for (size_t g = 0; g < shaped.glyphs.size(); ++g) {
      const int32_t cluster = std::clamp(shaped.clusters[g], 0, n - 1);
      advances[static_cast<size_t>(cluster)] += shaped.advances[g];
    }
    info->logical_prefix_widths_.resize(static_cast<size_t>(n));
    int64_t sum = 0;
    for (int32_t i = 0; i < n; ++i) {
      sum += advances[static_cast<size_t>(i)];
      info->logical_prefix_widths_[static_cast<size_t>(i)] = ToLayoutUnits(sum, scale);
    }
  }
  info->fallback_runs_ = shaped.fallback_runs;
  info->size_ = Size{previous_x, font_info.Ascent() + font_info.Descent()};
  return info;
}

std::unique_ptr<TextViewInfo> CustomBoxMeasurer::FromCharacterAdvances(
    const DeviceContext& dc, std::u16string_view text, const FontInfo& font_info) const {
  const FontFace* face = dc.Font() ? dc.Font()->Face() : nullptr;
  std::unique_ptr<TextViewInfo> info;
  if (face && face->Metrics().units_per_em > 0) {
    ShapedText plain;
    plain.units_per_em = face->Metrics().units_per_em;
    const std::vector<uint32_t> glyphs = GetGlyphIndices(dc, text);
    for (size_t i = 0; i < text.size(); ++i) {
      const uint32_t glyph = glyphs[i];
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

namespace {

// The characters of a text holding right-to-left runs: their carets do not grow with the text.
// Each cluster reaches from its caret to the next caret to its right (or the end); the units of
// one cluster share it evenly, from its right edge when the cluster lies in a right-to-left run.
std::vector<Rect> MeasureReorderedCharactersBounds(const std::vector<int32_t>& carets,
                                                   const Rect& bounds) {
  std::vector<int32_t> edges = carets;
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  const auto n = static_cast<int32_t>(carets.size());
  std::vector<Rect> result(static_cast<size_t>(n));
  for (int32_t i = 0; i < n;) {
    int32_t j = i + 1;
    while (j < n && carets[j] == carets[i]) ++j;
    const auto next = std::upper_bound(edges.begin(), edges.end(), carets[i]);
    const int32_t right = next != edges.end() ? *next : bounds.Width();
    const Rect cluster{bounds.left + carets[i], bounds.top, bounds.left + right, bounds.bottom};
    std::vector<Rect> parts = SplitRectHorizontally(cluster, j - i);
    const bool right_to_left =
        (j < n && carets[j] < carets[i]) || (i > 0 && carets[i - 1] > carets[i]);
    if (right_to_left) std::reverse(parts.begin(), parts.end());
    std::copy(parts.begin(), parts.end(), result.begin() + i);
    i = j;
  }
  return result;
}

}  // namespace

std::vector<Rect> CustomBoxMeasurer::MeasureCharactersBounds(std::u16string_view text,
                                                             const FontInfo& font_info,
                                                             const Rect& bounds) const {
  DeviceContext dc;
  return MeasureCharactersBounds(dc, text, font_info, bounds);
}

std::vector<Rect> CustomBoxMeasurer::MeasureCharactersBounds(DeviceContext& dc,
                                                             std::u16string_view text,
                                                             const FontInfo& font_info,
                                                             const Rect& bounds) const {
  const FontHandle previous = dc.SelectFont(font_info.MeasuringFontHandle());
  const std::unique_ptr<TextViewInfo> info = CreateTextViewInfoCore(dc, text, font_info);
  dc.SelectFont(previous);
  const std::vector<int32_t>& carets = info->CaretPositions();
  const int32_t n = static_cast<int32_t>(carets.size());
  if (!std::is_sorted(carets.begin(), carets.end()))
    return MeasureReorderedCharactersBounds(carets, bounds);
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
  DeviceContext dc;
  return FindLengthToFit(dc, text, font_info, max_width, false);
}

int32_t CustomBoxMeasurer::FindLengthToFit(DeviceContext& dc, std::u16string_view text,
                                           const FontInfo& font_info, int32_t max_width,
                                           bool restore_font) const {
  const FontHandle previous = dc.SelectFont(font_info.MeasuringFontHandle());
  const std::unique_ptr<TextViewInfo> info = CreateTextViewInfoCore(dc, text, font_info);
  if (restore_font) dc.SelectFont(previous);
  return FindLengthToFit(*info, max_width);
}

int32_t CustomBoxMeasurer::FindLengthToFit(const TextViewInfo& info, int32_t max_width) {
  const int32_t n = static_cast<int32_t>(info.CaretPositions().size());
  int32_t fit = 0;
  if (const std::vector<int32_t>& widths = info.LogicalPrefixWidths(); !widths.empty()) {
    // Right-to-left runs: the start's own width, which does not hang on the text after the fit.
    for (int32_t i = 0; i < n;) {
      int32_t next = i + 1;
      while (next < n && widths[static_cast<size_t>(next)] == widths[static_cast<size_t>(i)])
        ++next;
      if (widths[static_cast<size_t>(i)] > max_width) break;
      fit = next;
      i = next;
    }
    return fit;
  }
  for (int32_t i = 0; i < n;) {
    int32_t next = 0;
    if (ClusterEnd(info, i, next) > max_width) break;
    fit = next;
    i = next;
  }
  return fit;
}

bool ShapedStretch::Covers(int32_t from, int32_t to) const {
  if (from < 0 || to > Length() || from >= to) return false;
  if (!cuttable_[static_cast<size_t>(from)] || !cuttable_[static_cast<size_t>(to)]) return false;
  // A piece of no letters alone would be shaped in no script.
  return !has_letters_ || next_letter_[static_cast<size_t>(from)] < to;
}

int32_t ShapedStretch::CutAtOrBefore(int32_t i, int32_t lowest) const {
  lowest = std::max(lowest, 0);
  for (i = std::min(i, Length()); i >= lowest; --i)
    if (cuttable_[static_cast<size_t>(i)]) return i;
  return -1;
}

int32_t ShapedStretch::Caret(int32_t from, int32_t i) const {
  return ToLayoutUnits(x_[static_cast<size_t>(i)] - x_[static_cast<size_t>(from)], scale_);
}

int32_t ShapedStretch::Width(int32_t from, int32_t to) const { return Caret(from, to); }

// The scan of FindLengthToFit over the piece's carets, the carets rounded from the piece's start.
int32_t ShapedStretch::FindLengthToFit(int32_t from, int32_t to, int32_t max_width) const {
  const int32_t width = Width(from, to);
  int32_t fit = 0;
  for (int32_t i = from; i < to;) {
    const int32_t caret = Caret(from, i);
    int32_t next = i + 1;
    int32_t next_caret = next < to ? Caret(from, next) : width;
    while (next < to && next_caret == caret) {
      ++next;
      next_caret = next < to ? Caret(from, next) : width;
    }
    if (next_caret > max_width) break;
    fit = next - from;
    i = next;
  }
  return fit;
}

std::optional<ShapedStretch> CustomBoxMeasurer::ShapeStretch(std::u16string_view text,
                                                             const FontInfo& font_info) const {
  if (text.empty() || font_info.SymbolSubstitution() != SymbolFontEncoding::None)
    return std::nullopt;
  // Below the Hebrew block no text is right to left and no pair of surrogates is cut.
  if (std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= 0x0590; }))
    return std::nullopt;
  DeviceContext dc;
  dc.SelectFont(font_info.MeasuringFontHandle());
  ShapedText shaped;
  if (!ShapeText(dc, text,
                 kShapeWithLigatures | kShapeWithKerning | kShapeWithFallback | kShapeWithCutSafety,
                 shaped) ||
      !shaped.fallback_runs.empty() || shaped.glyphs.empty() || shaped.units_per_em <= 0)
    return std::nullopt;
  const auto n = static_cast<int32_t>(text.size());
  ShapedStretch stretch;
  stretch.x_.assign(static_cast<size_t>(n) + 1, 0);
  stretch.cuttable_.assign(static_cast<size_t>(n) + 1, 0);
  // Each unit's cluster: the glyphs in the text's order, each cluster starting at its first.
  int64_t x = 0;
  int32_t unit = 0;  // the next unit to give a caret
  for (size_t g = 0; g < shaped.glyphs.size(); ++g) {
    const int32_t cluster = shaped.clusters[g];
    if (shaped.glyphs[g] == 0 || cluster < unit - 1 || cluster >= n) return std::nullopt;
    if (g == 0 && cluster != 0) return std::nullopt;
    if (cluster >= unit) {
      for (; unit < cluster; ++unit)
        stretch.x_[static_cast<size_t>(unit)] = stretch.x_[static_cast<size_t>(unit) - 1];
      stretch.x_[static_cast<size_t>(cluster)] = x;
      stretch.cuttable_[static_cast<size_t>(cluster)] = shaped.unsafe_to_break[g] ? 0 : 1;
      unit = cluster + 1;
    } else if (shaped.unsafe_to_break[g]) {
      stretch.cuttable_[static_cast<size_t>(cluster)] = 0;
    }
    x += shaped.advances[g];
  }
  for (; unit < n; ++unit)
    stretch.x_[static_cast<size_t>(unit)] = stretch.x_[static_cast<size_t>(unit) - 1];
  stretch.x_[static_cast<size_t>(n)] = x;
  stretch.cuttable_[0] = 1;
  stretch.cuttable_[static_cast<size_t>(n)] = 1;
  stretch.next_letter_.assign(static_cast<size_t>(n) + 1, n);
  for (int32_t i = n - 1; i >= 0; --i) {
    stretch.next_letter_[static_cast<size_t>(i)] =
        shaped.has_script[static_cast<size_t>(i)]
            ? i
            : stretch.next_letter_[static_cast<size_t>(i) + 1];
  }
  stretch.has_letters_ = stretch.next_letter_[0] < n;
  stretch.scale_ = font_info.EmHeight() / shaped.units_per_em;
  stretch.height_ = font_info.Ascent() + font_info.Descent();
  return stretch;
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
