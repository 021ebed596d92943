// One border line as a value record, the preset borders of the border galleries and the table
// that turns a border style into a drawable line.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/hash.h"
#include "base/multicast_event.h"
#include "model/core/border_line_style.h"
#include "model/formatting/character_formatting_info.h"
#include "model/formatting/pattern_lines.h"

namespace qw {

struct BorderInfo {
  void CopyFrom(const BorderInfo& source) { *this = source; }
  bool operator==(const BorderInfo&) const = default;
  // False for null.
  bool IsEqual(const BorderInfo* other) const { return other && *this == *other; }
  size_t Hash() const { return HashFields(style, color, width, offset, frame, shadow); }
  // A compact 32-bit code of the value that keeps its historic bit layout, where fields overlap;
  // the caches use Hash().
  uint32_t GetHashCode() const;

  // "No border" as readers, writers and the toggle-border commands use it. Never changed.
  static const BorderInfo& NoneBorderInfo();
  // Index 0 of the border cache: style Nil, opaque black.
  static BorderInfo CreateDefaultItem();

  BorderLineStyle style = BorderLineStyle::None;
  AlphaColor color = 0;
  int32_t width = 0;
  int32_t offset = 0;
  bool frame = false;
  bool shadow = false;
};

// The 26 preset borders offered by the border galleries.
class BorderInfoRepository {
 public:
  static constexpr int32_t kPresetCount = 26;
  // Preset widths are given in twips and converted with `twips_to_model_units`.
  explicit BorderInfoRepository(const std::function<int32_t(int32_t)>& twips_to_model_units);

  const std::vector<std::unique_ptr<BorderInfo>>& Items() const { return items_; }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  const BorderInfo& CurrentItem() const;
  int32_t CurrentItemIndex() const { return current_item_index_; }
  // Refuses an index outside the presets, so that CurrentItem always has an item to answer.
  void SetCurrentItemIndex(int32_t value);
  MulticastEvent<BorderInfoRepository&>& OnUpdateUI() { return on_update_ui_; }

  int32_t GetItemIndexByLineStyle(BorderLineStyle style) const;
  const BorderInfo* GetItemByLineStyle(BorderLineStyle style) const;
  // The sample line of a border style; styles without a sample of their own draw as Single.
  static const Underline& GetUnderlineByBorderLineStyle(BorderLineStyle style);

 private:
  std::vector<std::unique_ptr<BorderInfo>> items_;
  int32_t current_item_index_ = 1;
  MulticastEvent<BorderInfoRepository&> on_update_ui_;
};

// Drawable patterns of border styles. Item 0 is the shared none underline (the fallback).
class BorderLineRepository : public PatternLineRepository {
 public:
  BorderLineRepository();
  // Null for styles drawn as a plain solid line (Single, Thick and every style without a
  // pattern of its own).
  const PatternLine* GetCharacterLineByType(BorderLineStyle style) const;
};

}  // namespace qw
