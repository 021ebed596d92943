// Measuring text: HarfBuzz shapes a text in a font info's face (kerning and ligatures on), and
// the result is kept per (text, font info) so that a word met again is measured once. Painters and
// printing read the same measured glyphs to draw what was measured.
//
// Units: everything answered is in the font info's layout units. Glyph positions are accumulated
// in design units and rounded once per caret, so the glyph widths of a text add up exactly to its
// width, however long the text.
//
// Memory: the cache holds at most kMaxBytes of texts and their measurements (what each entry
// really takes: its text, its glyph arrays and the bookkeeping beside them), dropping the least
// recently used when a new one would pass the budget; it is emptied when the layout unit changes
// and when a document loads. It never grows with how long the program has run, nor with how long
// its texts are. A reference it gave out stays valid until the entry is dropped: use it before
// the next text is measured.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/core/geometry.h"
#include "model/core/size.h"
#include "platform/fonts/device_context.h"

namespace qw {

class FontInfo;

// One measured text.
class TextViewInfo {
 public:
  // The advance of each glyph, in visual order.
  const std::vector<int32_t>& CharacterWidths() const { return character_widths_; }
  const std::vector<uint32_t>& Glyphs() const { return glyphs_; }
  int32_t GlyphCount() const { return static_cast<int32_t>(glyphs_.size()); }
  // Where each UTF-16 unit of the text starts; the units of one ligature share a caret.
  const std::vector<int32_t>& CaretPositions() const { return caret_positions_; }
  Size GetSize() const { return size_; }
  // The glyphs drawn from another face than the font info's (right-to-left letters the font
  // lacks); empty for most texts.
  const std::vector<FallbackGlyphRun>& FallbackRuns() const { return fallback_runs_; }
  // For a text whose carets do not grow with it (right-to-left runs): the width of the text from
  // its start through each unit's cluster, as that start measured alone would be wide. The carets
  // are rounded from the visual left, which in a right-to-left run is the text's end, so widths
  // read from them change with what follows. Empty for other texts.
  const std::vector<int32_t>& LogicalPrefixWidths() const { return logical_prefix_widths_; }

 private:
  friend class CustomBoxMeasurer;
  std::vector<int32_t> character_widths_;
  std::vector<uint32_t> glyphs_;
  std::vector<int32_t> caret_positions_;
  std::vector<int32_t> logical_prefix_widths_;
  std::vector<FallbackGlyphRun> fallback_runs_;
  Size size_;
};

// A text shaped once in a font info, read for the measures of its pieces. A piece that starts and
// ends where the text may be cut (HarfBuzz found no shaping across the cut) and that holds a letter
// of the text's script, when the text has one, shapes alone into the same glyphs as inside the
// text: its carets, fit and width come from the text's advances, rounded from the piece's start
// as its own measurement rounds them. Only left-to-right text of one script below the Hebrew
// block is read so (other texts are measured piece by piece).
class ShapedStretch {
 public:
  int32_t Length() const { return static_cast<int32_t>(cuttable_.size()) - 1; }
  // Whether the characters from..to - 1 measure here as they measure alone.
  bool Covers(int32_t from, int32_t to) const;
  // For a piece Covers answers for: its width, and how many of its first units fit `max_width`
  // (as CustomBoxMeasurer::FindLengthToFit finds it in the piece's own measurement).
  int32_t Width(int32_t from, int32_t to) const;
  int32_t FindLengthToFit(int32_t from, int32_t to, int32_t max_width) const;
  int32_t Height() const { return height_; }
  // The last place from `lowest` to `i` where the text may be cut; -1 when there is none.
  int32_t CutAtOrBefore(int32_t i, int32_t lowest) const;

 private:
  friend class CustomBoxMeasurer;
  int32_t Caret(int32_t from, int32_t i) const;
  // The design x of the cluster holding each unit, from the text's start; one more at the end
  // for the text's width.
  std::vector<int64_t> x_;
  std::vector<uint8_t> cuttable_;     // the text may be cut before the unit (and at its end)
  std::vector<int32_t> next_letter_;  // the first unit at or after each with a script of its own
  bool has_letters_ = false;
  double scale_ = 0;
  int32_t height_ = 0;
};

class TextViewInfoCache {
 public:
  static constexpr size_t kMaxBytes = size_t{64} << 20;

  explicit TextViewInfoCache(size_t max_bytes = kMaxBytes) : max_bytes_(max_bytes) {}

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // What the entries take, by the measure the budget is kept in.
  size_t Bytes() const { return bytes_; }
  // Takes the info (replacing one kept for the same text and font info); drops the least recently
  // used entries while the new one would pass the budget. An entry larger than the whole budget is
  // still returned, and dropped at the next addition.
  const TextViewInfo& AddTextViewInfo(std::u16string_view text, const FontInfo& font_info,
                                      std::unique_ptr<TextViewInfo> text_info);
  // nullptr when the text was not measured in this very font info. A hit becomes the most
  // recently used entry (the cache is one thread's at a time, as the measurer is).
  const TextViewInfo* TryGetTextViewInfo(std::u16string_view text, const FontInfo& font_info) const;
  void Clear() {
    items_.clear();
    recency_.clear();
    bytes_ = 0;
  }
  // The bucket hash of a text in a font info: the info's address times 33, exclusive-or the 32-bit
  // MurmurHash2 of the text's UTF-16 units seeded with its length.
  static uint32_t CalcHash(std::u16string_view text, const FontInfo* font_info);

 private:
  struct Key {
    std::u16string text;
    const FontInfo* font_info;  // by identity: equal metrics in another font info do not match
  };
  // What a lookup brings: no copy of the text.
  struct KeyView {
    std::u16string_view text;
    const FontInfo* font_info;
  };
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(const KeyView& key) const;
    size_t operator()(const Key& key) const { return (*this)(KeyView{key.text, key.font_info}); }
  };
  struct KeyEqual {
    using is_transparent = void;
    static KeyView View(const Key& key) { return {key.text, key.font_info}; }
    static KeyView View(const KeyView& key) { return key; }
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      return View(a).font_info == View(b).font_info && View(a).text == View(b).text;
    }
  };
  struct Entry;
  using Recency = std::list<Entry>;
  struct Entry {
    const Key* key;  // the map's own key, which does not move
    std::unique_ptr<TextViewInfo> info;
    size_t bytes;
  };
  static size_t EntryBytes(const Key& key, const TextViewInfo& info);
  void Drop(Recency::iterator entry);

  // Most recently used first; the map leads from a key to its place in the list.
  mutable Recency recency_;
  std::unordered_map<Key, Recency::iterator, KeyHash, KeyEqual> items_;
  size_t max_bytes_;
  size_t bytes_ = 0;
};

// The glyphs shaping chose for a text: ids, advances in design units, and for each glyph the
// index of the first UTF-16 unit of its cluster.
using ShapedText = ShapedGlyphs;

class CustomBoxMeasurer {
 public:
  CustomBoxMeasurer() = default;
  virtual ~CustomBoxMeasurer() = default;
  CustomBoxMeasurer(const CustomBoxMeasurer&) = delete;
  CustomBoxMeasurer& operator=(const CustomBoxMeasurer&) = delete;

  TextViewInfoCache& GetTextViewInfoCache() { return text_view_info_cache_; }

  // The longest text the cache keeps. A longer one is measured in the probe's place: a word
  // typed letter by letter is measured again at each length, and its every length kept would
  // fill the cache with texts never asked for again (a 10,000-letter word, 64 MB).
  static constexpr size_t kLongestCachedText = 256;

  // The size of the text, measured once per (text, font info).
  Size MeasureText(std::u16string_view text, const FontInfo& font_info);
  // The measured glyphs of the text, from the cache when it was measured before; a text longer
  // than kLongestCachedText as GetProbeTextViewInfo measures it, valid until the next probe.
  const TextViewInfo& GetTextViewInfo(std::u16string_view text, const FontInfo& font_info);
  // The measured glyphs of a text a fit search probes: kept outside the cache, and only until
  // another text is probed. The pieces of a long word probed row after row are seldom drawn, but
  // a row's probe of its word's start is asked for twice, and a word repeating one text meets the
  // same probe again on the next row. The reference is valid until the next probe.
  const TextViewInfo& GetProbeTextViewInfo(std::u16string_view text, const FontInfo& font_info);
  // The text shaped once for the measures of its pieces; nothing for a text ShapedStretch does
  // not read (right-to-left or mixed scripts, a symbol font, glyphs the font lacks).
  [[nodiscard]] virtual std::optional<ShapedStretch> ShapeStretch(std::u16string_view text,
                                                                  const FontInfo& font_info) const;
  // Measures without the cache, on a context of its own with the font info's font.
  virtual std::unique_ptr<TextViewInfo> CreateTextViewInfo(std::u16string_view text,
                                                           const FontInfo& font_info) const;
  // Measures on `dc`, which has the font info's font selected. Text that cannot be shaped takes
  // each character's own advance (glyphs from the context's font) and the font's line spacing,
  // never an empty size.
  std::unique_ptr<TextViewInfo> CreateTextViewInfoCore(const DeviceContext& dc,
                                                       std::u16string_view text,
                                                       const FontInfo& font_info) const;
  // One rectangle per UTF-16 unit inside `bounds`; the units of a ligature share its width.
  virtual std::vector<Rect> MeasureCharactersBounds(std::u16string_view text,
                                                    const FontInfo& font_info,
                                                    const Rect& bounds) const;
  // The same on `dc`: the font info's font is selected into it and the previous one restored.
  std::vector<Rect> MeasureCharactersBounds(DeviceContext& dc, std::u16string_view text,
                                            const FontInfo& font_info, const Rect& bounds) const;
  // How many leading UTF-16 units fit into `max_width`; a ligature fits whole or not at all.
  int32_t FindLengthToFit(std::u16string_view text, const FontInfo& font_info,
                          int32_t max_width) const;
  // The same on `dc`, selecting the font info's font into it; the previous font comes back only
  // when `restore_font` asks.
  int32_t FindLengthToFit(DeviceContext& dc, std::u16string_view text, const FontInfo& font_info,
                          int32_t max_width, bool restore_font) const;
  // The same from the text's measured glyphs.
  static int32_t FindLengthToFit(const TextViewInfo& info, int32_t max_width);
  // Everything measured in the old unit is stale.
  void OnLayoutUnitChanged() { ForgetMeasuredTexts(); }
  // A loaded document brings new texts: the old ones go.
  void OnDocumentLoaded() { ForgetMeasuredTexts(); }

 protected:
  // nullopt when the text cannot be shaped (no face).
  [[nodiscard]] virtual std::optional<ShapedText> Shape(std::u16string_view text,
                                                        const FontInfo& font_info) const;

 private:
  std::unique_ptr<TextViewInfo> FromShapedText(std::u16string_view text, const FontInfo& font_info,
                                               const ShapedText& shaped) const;
  std::unique_ptr<TextViewInfo> FromCharacterAdvances(const DeviceContext& dc,
                                                      std::u16string_view text,
                                                      const FontInfo& font_info) const;

  void ForgetMeasuredTexts() {
    text_view_info_cache_.Clear();
    probe_ = {};
  }

  TextViewInfoCache text_view_info_cache_;
  // The last probed text, by the same key as the cache's.
  struct Probe {
    std::u16string text;
    const FontInfo* font_info = nullptr;  // by identity, not owned
    std::unique_ptr<TextViewInfo> info;
  };
  Probe probe_;
};

// Splits `rect` into `parts` side by side; the first width % parts of them one unit wider.
std::vector<Rect> SplitRectHorizontally(const Rect& rect, int32_t parts);

}  // namespace qw
