// Formulas from field results, on any input (read as UTF-16LE), under a point and a comma
// culture: the calculator either gives a number or raises one of the engine's errors.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/culture.h"
#include "base/exception.h"
#include "model/fields/mathematical_calculator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::shared_ptr<const qw::Culture> kCultures[] = {qw::Culture::Create("en-US"),
                                                                 qw::Culture::Create("cs-CZ")};
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2)
    text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  for (const auto& culture : kCultures) {
    try {
      qw::MathematicalCalculator calculator;
      calculator.Calculate(text, culture);
    } catch (const qw::Exception&) {
    }
  }
  return 0;
}
