// Numbers, colours and lengths from file text, on any input (read as UTF-16LE): parsers report
// failure by their result, unit objects throw only the engine's exception, and a VML length that
// was read prints as text that reads back as the same length.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/exception.h"
#include "model/core/number_parser.h"
#include "model/ui_values/ui_length.h"

namespace {

template <typename F>
void ExpectOnlyEngineErrors(F&& f) {
  try {
    f();
  } catch (const qw::RichEditException&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2)
    text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

  using S = qw::NumberStyle;
  const qw::NumberStyles all{S::AllowLeadingWhite, S::AllowTrailingWhite, S::AllowHexSpecifier};
  (void)qw::TryParseIntegerWithStyles(text, all);
  (void)qw::TryParseInt64WithStyles(text, {});
  (void)qw::TryParseDouble(text, {});
  qw::ParseColorValue(text);
  qw::StringValueParser::ParseValueInfo(text);

  ExpectOnlyEngineErrors([&] { qw::StringUnitValueParser::GetUnit(text); });
  ExpectOnlyEngineErrors([&] { qw::RotationUnit{text}; });
  ExpectOnlyEngineErrors([&] {
    const qw::VmlUnit unit(text);
    const qw::VmlUnit again(unit.ToString());
    // Reading goes through double, so allow the one step that double rounding can take.
    const float v = unit.Value();
    const bool same = again.Value() == v || again.Value() == std::nextafter(v, 2 * v) ||
                      again.Value() == std::nextafter(v, -2 * v);
    if (again.Type() != unit.Type() || !same) std::abort();
  });

  qw::UIUnit unit = qw::UIUnit::Create(text, qw::RichEditDocumentUnit::Point);
  unit.ToString();
  (void)qw::UIUnit::TryParse(text, qw::RichEditDocumentUnit::Inch, true);
  return 0;
}
