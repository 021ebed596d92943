/*
 * Converts between the numbers RTF gives art borders and the values of BorderLineStyle. Both
 * functions check the range first, then search the one table of exceptions, and only then fall
 * back on the distance from the first art style.
 */
#include "formats/rtf/import/art_borders.h"

#include <array>
#include <utility>

namespace qw::rtf {
namespace {

constexpr int32_t kFirstArt = static_cast<int32_t>(BorderLineStyle::Apples);
constexpr int32_t kLastArt = static_cast<int32_t>(BorderLineStyle::ZigZagStitch);

constexpr std::array<std::pair<int32_t, BorderLineStyle>, 11> kMoved = {{
    {90, BorderLineStyle::MapPins},
    {91, BorderLineStyle::MapleLeaf},
    {92, BorderLineStyle::MapleMuffins},
    {109, BorderLineStyle::PeopleWaving},
    {110, BorderLineStyle::PeopleHats},
    {114, BorderLineStyle::PushPinNote2},
    {115, BorderLineStyle::PushPinNote1},
    {134, BorderLineStyle::StarsTop},
    {135, BorderLineStyle::Stars3d},
    {136, BorderLineStyle::StarsBlack},
    {137, BorderLineStyle::StarsShadowed},
}};

}  // namespace

BorderLineStyle ArtBorderStyleFromNumber(int32_t number) {
  if (number < 1 || number > kLastArt - kFirstArt + 1) return BorderLineStyle::None;
  for (const auto& [moved, style] : kMoved) {
    if (moved == number) return style;
  }
  // Number 1 gives Apples, the first art style, and the highest number let through gives
  // ZigZagStitch.
  return static_cast<BorderLineStyle>(kFirstArt + number - 1);
}

int32_t ArtBorderNumberFromStyle(BorderLineStyle style) {
  const auto value = static_cast<int32_t>(style);
  if (value < kFirstArt || value > kLastArt) return 0;
  // The first match wins, so a style listed twice would be written with its first number only.
  for (const auto& [number, moved] : kMoved) {
    if (moved == style) return number;
  }
  return value - kFirstArt + 1;
}

}  // namespace qw::rtf
