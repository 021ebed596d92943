/*
 * Supplies the borders a user can pick from and the sample lines that stand for them. One
 * repository holds a preset border for each listed style, with its width in model units, and
 * tracks the current choice; the other holds pattern lines by class. Both the sample underlines
 * and the character lines go through one mapping from border style to underline class, so a change
 * there affects both. The hash and the default values of a single border are here as well.
 */
#include "model/formatting/border_info.h"

#include <utility>

#include "base/exception.h"

namespace qw {

// The fields may overlap: a width of 32 shifted by 15 sets the same bit as a style value of 1
// shifted by 20. Different borders can thus share a hash, and equality has to be tested on the
// fields.
uint32_t BorderInfo::GetHashCode() const {
  // 32-bit shifts with the overflow discarded: computed unsigned.
  const uint32_t mixed =
      (static_cast<uint32_t>(style) << 20) | (static_cast<uint32_t>(width) << 15) |
      (static_cast<uint32_t>(offset) << 10) | (static_cast<uint32_t>(frame ? 1 : 0) << 5) |
      (static_cast<uint32_t>(shadow ? 1 : 0) << 4);
  return mixed ^ color;
}

// Every call returns the same object, so callers may keep the reference; CreateDefaultItem returns
// a new value each time, with the style Nil.
const BorderInfo& BorderInfo::NoneBorderInfo() {
  static const BorderInfo kNone;
  return kNone;
}

BorderInfo BorderInfo::CreateDefaultItem() { return {BorderLineStyle::Nil, 0xFF000000u, 0}; }

namespace {

struct Preset {
  BorderLineStyle style;
  int32_t width_twips;
};

// The position in this table is the item index that the repository hands out and accepts, so
// moving a row changes what a stored index means. A twip is a twentieth of a point: 10 is half a
// point, 15 three quarters and 60 three points. Nil has no row, so looking it up finds nothing.
constexpr std::array<Preset, BorderInfoRepository::kPresetCount> kPresets{{
    {BorderLineStyle::None, 0},
    {BorderLineStyle::Single, 10},
    {BorderLineStyle::Dotted, 10},
    {BorderLineStyle::DashSmallGap, 10},
    {BorderLineStyle::Dashed, 10},
    {BorderLineStyle::DotDash, 10},
    {BorderLineStyle::DotDotDash, 10},
    {BorderLineStyle::Double, 10},
    {BorderLineStyle::Triple, 10},
    {BorderLineStyle::ThickThinSmallGap, 60},
    {BorderLineStyle::ThinThickSmallGap, 60},
    {BorderLineStyle::ThinThickThinSmallGap, 60},
    {BorderLineStyle::ThickThinMediumGap, 60},
    {BorderLineStyle::ThinThickMediumGap, 60},
    {BorderLineStyle::ThinThickThinMediumGap, 60},
    {BorderLineStyle::ThickThinLargeGap, 60},
    {BorderLineStyle::ThinThickLargeGap, 60},
    {BorderLineStyle::ThinThickThinLargeGap, 60},
    {BorderLineStyle::Wave, 15},
    {BorderLineStyle::DoubleWave, 15},
    {BorderLineStyle::DashDotStroked, 60},
    {BorderLineStyle::ThreeDEmboss, 60},
    {BorderLineStyle::ThreeDEngrave, 60},
    {BorderLineStyle::Inset, 15},
    {BorderLineStyle::Outset, 15},
    {BorderLineStyle::Disabled, 0},
}};

// The underline class drawn for a border style that has one; every other style draws single.
constexpr std::pair<BorderLineStyle, PatternLineClass> kSampleLineClasses[] = {
    {BorderLineStyle::Nil, PatternLineClass::NoneUnderline},
    {BorderLineStyle::None, PatternLineClass::NoneUnderline},
    {BorderLineStyle::Double, PatternLineClass::UnderlineDouble},
    {BorderLineStyle::Dotted, PatternLineClass::UnderlineDotted},
    {BorderLineStyle::Dashed, PatternLineClass::UnderlineDashed},
    {BorderLineStyle::DotDash, PatternLineClass::UnderlineDashDotted},
    {BorderLineStyle::DotDotDash, PatternLineClass::UnderlineDashDotDotted},
    {BorderLineStyle::Wave, PatternLineClass::UnderlineWave},
    {BorderLineStyle::DoubleWave, PatternLineClass::UnderlineDoubleWave},
    {BorderLineStyle::DashSmallGap, PatternLineClass::UnderlineDashSmallGap},
};
// Styles missing from the table, such as Triple or Inset, fall through to the single line.
PatternLineClass SampleLineClass(BorderLineStyle style) {
  for (const auto& [from, line_class] : kSampleLineClasses)
    if (from == style) return line_class;
  return PatternLineClass::UnderlineSingle;
}

}  // namespace

BorderInfoRepository::BorderInfoRepository(
    const std::function<int32_t(int32_t)>& twips_to_model_units) {
  items_.reserve(kPresets.size());
  // Widths are converted once, here, so later changes of the conversion do not reach the items.
  // Each item has its own allocation, which keeps the pointers from GetItemByLineStyle valid while
  // the repository holds it.
  for (const Preset& preset : kPresets)
    items_.push_back(std::make_unique<BorderInfo>(
        BorderInfo{preset.style, 0xFF000000u, twips_to_model_units(preset.width_twips)}));
}

// There is no range check here; the index is kept valid by SetCurrentItemIndex.
const BorderInfo& BorderInfoRepository::CurrentItem() const {
  return *items_[static_cast<size_t>(current_item_index_)];
}

void BorderInfoRepository::SetCurrentItemIndex(int32_t value) {
  // Choosing the current item again raises no event. A bad index is refused before anything
  // changes, and the event comes after the store, so handlers already see the new item.
  if (value == current_item_index_) return;
  if (value < 0 || value >= Count())
    ThrowArgumentExceptionForIntegerValue(u"CurrentItemIndex", value);
  current_item_index_ = value;
  on_update_ui_.Invoke(*this);
}

int32_t BorderInfoRepository::GetItemIndexByLineStyle(BorderLineStyle style) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (items_[static_cast<size_t>(i)]->style == style) return i;
  // Nil, for one, ends here, while Single gives 1. GetItemByLineStyle turns the -1 into a null
  // pointer.
  return -1;
}

const BorderInfo* BorderInfoRepository::GetItemByLineStyle(BorderLineStyle style) const {
  const int32_t index = GetItemIndexByLineStyle(style);
  return index < 0 ? nullptr : items_[static_cast<size_t>(index)].get();
}

const Underline& BorderInfoRepository::GetUnderlineByBorderLineStyle(BorderLineStyle style) {
  // One sample line per class, made on first use and kept for the program's life.
  static const auto kSamples = [] {
    // The class value is used as the array index, so NoneUnderline must stay the highest value of
    // the classes used here.
    std::array<std::unique_ptr<Underline>, static_cast<size_t>(PatternLineClass::NoneUnderline) + 1>
        lines;
    for (size_t i = 0; i < lines.size(); ++i)
      lines[i] = Underline::Create(static_cast<PatternLineClass>(i));
    return lines;
  }();
  return *kSamples[static_cast<size_t>(SampleLineClass(style))];
}

BorderLineRepository::BorderLineRepository() {
  // The "none" line is a shared object and is registered as such; the lines below are created for
  // this repository.
  RegisterSharedPatternLine(Underline::SharedNoneUnderline());
  // Every drawn class that SampleLineClass can return is in this list. A new row in
  // kSampleLineClasses needs its class here too, because GetCharacterLineByType looks it up among
  // the registered lines.
  for (PatternLineClass c :
       {PatternLineClass::UnderlineSingle, PatternLineClass::UnderlineDotted,
        PatternLineClass::UnderlineDashed, PatternLineClass::UnderlineDashSmallGap,
        PatternLineClass::UnderlineDashDotted, PatternLineClass::UnderlineDashDotDotted,
        PatternLineClass::UnderlineDouble, PatternLineClass::UnderlineHeavyWave,
        PatternLineClass::UnderlineLongDashed, PatternLineClass::UnderlineThickSingle,
        PatternLineClass::UnderlineThickDotted, PatternLineClass::UnderlineThickDashed,
        PatternLineClass::UnderlineThickDashDotted, PatternLineClass::UnderlineThickDashDotDotted,
        PatternLineClass::UnderlineThickLongDashed, PatternLineClass::UnderlineDoubleWave,
        PatternLineClass::UnderlineWave})
    RegisterPatternLine(Underline::Create(c));
}

const PatternLine* BorderLineRepository::GetCharacterLineByType(BorderLineStyle style) const {
  // A style without a sample line of its own is drawn as a plain solid line.
  const PatternLineClass line_class = SampleLineClass(style);
  // Null stands for both "solid" and "no line": Single, Triple and None all give it, so the caller
  // has to tell them apart by the style.
  if (line_class == PatternLineClass::UnderlineSingle ||
      line_class == PatternLineClass::NoneUnderline)
    return nullptr;
  return GetPatternLineByType(line_class);
}

}  // namespace qw
