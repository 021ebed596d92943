/*
 * Works out where underlines and strikeouts lie in a text row, passes them to a painter that can
 * draw them, and fills the repositories they are looked up in. An underline gets its box and pen
 * offset from a size rule chosen by its line class, while a strikeout only tells double from
 * single. The casts between underline types, line classes and loop counters need the underline
 * classes to come first in PatternLineClass, numbered like the types.
 */
#include "model/formatting/pattern_lines.h"

#include "base/exception.h"

namespace qw {
namespace {

// A kind that has no line: a strikeout of None, or any value cast from an unchecked number.
[[noreturn]] void ThrowUnknownUnderlineType() { throw ArgumentException(u"Error UnderlineType"); }
// Being noreturn, these helpers can end a function or switch branch that has no value to return.
[[noreturn]] void ThrowUnknownStrikeoutType() { throw ArgumentException(u"Error StrikeoutType"); }

// How much of the area an underline takes: nothing, a strip at the bottom, all of it, or all but
// half a thickness at the bottom.
enum class SizeRule : uint8_t { None, Thin, Full, Thick };

SizeRule SizeRuleOf(PatternLineClass c) {
  switch (c) {
    case PatternLineClass::UnderlineNone:
    case PatternLineClass::NoneUnderline:
      return SizeRule::None;
    case PatternLineClass::UnderlineDouble:
    case PatternLineClass::UnderlineHeavyWave:
    case PatternLineClass::UnderlineDoubleWave:
    case PatternLineClass::UnderlineWave:
      return SizeRule::Full;
    case PatternLineClass::UnderlineThickSingle:
    case PatternLineClass::UnderlineThickDotted:
    case PatternLineClass::UnderlineThickDashed:
    case PatternLineClass::UnderlineThickDashDotted:
    case PatternLineClass::UnderlineThickDashDotDotted:
    case PatternLineClass::UnderlineThickLongDashed:
      return SizeRule::Thick;
    // A newly added underline class becomes a thin line unless it is listed above.
    default:
      return SizeRule::Thin;
  }
}

// Holds only while NoneUnderline stays the last underline class and the strikeouts follow it.
bool IsUnderlineClass(PatternLineClass c) { return c <= PatternLineClass::NoneUnderline; }

}  // namespace

float PatternLine::CalcLinePenVerticalOffset(const LineRectF& bounds) const {
  return bounds.Height() / 2;
}

UnderlineType Underline::Id() const {
  // NoneUnderline has no type of the same number, so it must be caught before the cast below.
  if (LineClass() == PatternLineClass::NoneUnderline) return UnderlineType::None;
  return static_cast<UnderlineType>(LineClass());
}

LineRect Underline::CalcLineBounds(const LineRect& area, int32_t thickness) const {
  switch (SizeRuleOf(LineClass())) {
    case SizeRule::None:
      return {};
    case SizeRule::Full:
      return area;
    case SizeRule::Thick:
      // Integer halves round down: an area from 100 to 120 with thickness 5 gives a box from 100
      // to 118.
      return {area.left, area.top, area.right, area.top + area.Height() - thickness / 2};
    case SizeRule::Thin:
      break;
  }
  // With a bottom of 120 and thickness 3 the strip runs from 117 to 120. A thickness above the
  // area's height would start above the area.
  return {area.left, area.bottom - thickness, area.right, area.bottom};
}

float Underline::CalcLinePenVerticalOffset(const LineRectF& bounds) const {
  // Full-size lines fill their whole box; the pen starts at its top.
  if (SizeRuleOf(LineClass()) == SizeRule::Full) return 0;
  return PatternLine::CalcLinePenVerticalOffset(bounds);
}

void Underline::Draw(PatternLinePainter& painter, const LineRectF& bounds, AlphaColor color) const {
  if (SizeRuleOf(LineClass()) == SizeRule::None) return;
  // PatternLinePainter is a virtual base, so only dynamic_cast can go down from it. A painter of
  // another family yields null and nothing is drawn.
  if (auto* p = dynamic_cast<UnderlinePainter*>(&painter)) p->DrawUnderline(*this, bounds, color);
}

std::unique_ptr<Underline> Underline::Create(PatternLineClass line_class) {
  if (!IsUnderlineClass(line_class)) ThrowUnknownUnderlineType();
  // The constructor is private, so make_unique could not call it.
  return std::unique_ptr<Underline>(new Underline(line_class));
}

const Underline& Underline::SharedNoneUnderline() {
  static const Underline kShared(PatternLineClass::NoneUnderline);
  return kShared;
}

StrikeoutType Strikeout::Id() const {
  return LineClass() == PatternLineClass::StrikeoutDouble ? StrikeoutType::Double
                                                          : StrikeoutType::Single;
}

LineRect Strikeout::CalcLineBounds(const LineRect& area, int32_t thickness) const {
  if (LineClass() == PatternLineClass::StrikeoutDouble) {
    // Centers a box three thicknesses high on area.top. For top 50 and thickness 3, 9 / 2 gives 4,
    // so it runs from 46 to 55.
    const int32_t top = area.top - 3 * thickness / 2;
    return {area.left, top, area.right, top + 3 * thickness};
  }
  return {area.left, area.top, area.right, area.top + thickness};
}

float Strikeout::CalcLinePenVerticalOffset(const LineRectF& bounds) const {
  if (LineClass() == PatternLineClass::StrikeoutDouble) return 0;
  return PatternLine::CalcLinePenVerticalOffset(bounds);
}

void Strikeout::Draw(PatternLinePainter& painter, const LineRectF& bounds, AlphaColor color) const {
  if (auto* p = dynamic_cast<StrikeoutPainter*>(&painter)) p->DrawStrikeout(*this, bounds, color);
}

std::unique_ptr<Strikeout> Strikeout::Create(StrikeoutType type) {
  switch (type) {
    case StrikeoutType::Single:
      return std::unique_ptr<Strikeout>(new Strikeout(PatternLineClass::StrikeoutSingle));
    case StrikeoutType::Double:
      return std::unique_ptr<Strikeout>(new Strikeout(PatternLineClass::StrikeoutDouble));
    default:
      ThrowUnknownStrikeoutType();
  }
}

bool PatternLineRepository::RegisterPatternLine(std::unique_ptr<PatternLine> line) {
  if (!line || GetPatternLineByType(line->LineClass())) return false;
  // The raw pointer must be taken before the move, which leaves `line` null.
  items_.push_back(line.get());
  owned_.push_back(std::move(line));
  return true;
}

bool PatternLineRepository::RegisterSharedPatternLine(const PatternLine& line) {
  if (GetPatternLineByType(line.LineClass())) return false;
  // Only the address is kept, so the line must outlive the repository.
  items_.push_back(&line);
  return true;
}

bool PatternLineRepository::UnregisterPatternLine(PatternLineClass line_class) {
  for (auto it = items_.begin(); it != items_.end(); ++it) {
    if ((*it)->LineClass() != line_class) continue;
    // Saved because erasing invalidates the iterator. A shared line has no match in owned_, so it
    // is only forgotten, not destroyed.
    const PatternLine* line = *it;
    items_.erase(it);
    std::erase_if(owned_, [line](const auto& owned) { return owned.get() == line; });
    return true;
  }
  return false;
}

const PatternLine* PatternLineRepository::GetPatternLineByType(PatternLineClass line_class) const {
  // Registration refuses duplicates, so the first match is the only one.
  for (const PatternLine* line : items_)
    if (line->LineClass() == line_class) return line;
  return nullptr;
}

const PatternLine* PatternLineRepository::GetPatternLineByTypeInternal(
    PatternLineClass line_class) const {
  if (const PatternLine* line = GetPatternLineByType(line_class)) return line;
  // Registration order decides the fallback; an empty repository gives null.
  return items_.empty() ? nullptr : items_.front();
}

UnderlineRepository::UnderlineRepository() {
  for (int i = 0; i < kUnderlineTypeCount; ++i)
    RegisterPatternLine(Underline::Create(static_cast<PatternLineClass>(i)));
}

const Underline& UnderlineRepository::GetPatternLineByType(UnderlineType type) const {
  // Must come before the cast: a larger number could match NoneUnderline or a strikeout class, and
  // the downcast at the end needs an Underline.
  if (static_cast<int>(type) >= kUnderlineTypeCount) ThrowUnknownUnderlineType();
  const PatternLine* line =
      PatternLineRepository::GetPatternLineByType(static_cast<PatternLineClass>(type));
  // Reached when the line of a valid type has been unregistered.
  if (!line) ThrowUnknownUnderlineType();
  return static_cast<const Underline&>(*line);
}

StrikeoutRepository::StrikeoutRepository() {
  RegisterPatternLine(Strikeout::Create(StrikeoutType::Single));
  RegisterPatternLine(Strikeout::Create(StrikeoutType::Double));
}

const Strikeout& StrikeoutRepository::GetPatternLineByType(StrikeoutType type) const {
  PatternLineClass line_class;
  // Types are mapped by name, since the strikeout classes are numbered after the underlines.
  switch (type) {
    case StrikeoutType::Single:
      line_class = PatternLineClass::StrikeoutSingle;
      break;
    case StrikeoutType::Double:
      line_class = PatternLineClass::StrikeoutDouble;
      break;
    default:
      ThrowUnknownStrikeoutType();
  }
  const PatternLine* line = PatternLineRepository::GetPatternLineByType(line_class);
  if (!line) ThrowUnknownStrikeoutType();
  return static_cast<const Strikeout&>(*line);
}

}  // namespace qw
