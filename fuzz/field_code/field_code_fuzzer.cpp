// Any field code, balanced or not, is read to its end: the scanner yields a bounded number of
// tokens and then end-of-code, and the instruction parser finishes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "field_story.h"
#include "model/fields/document_field_iterator.h"
#include "model/fields/field_scanner.h"
#include "model/fields/instruction_collection.h"

namespace {

// Every switch takes an argument, may go without, and may take a nested field.
class AcceptAll final : public qw::IFieldSwitchDeclarations {
 public:
  bool IsSwitchWithArgument(std::u16string_view) const override { return true; }
  bool CanUseSwitchWithoutArgument(std::u16string_view) const override { return true; }
  bool IsSwitchArgumentField(std::u16string_view) const override { return true; }
};

constexpr size_t kMaxInput = 4096;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2) {
    const auto ch = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    text.push_back(ch < 0x20 ? u' ' : ch);  // line breaks and controls are not story text
  }
  if (text.find(u'{') == std::u16string::npos) return 0;
  qw::testing_support::FieldStory story(text);
  const int32_t start = story.FirstCodeStart();
  const int32_t end = story.FirstCodeEnd();
  // Each token takes at least one character or ends the code; a few more Eofs are allowed.
  const size_t token_limit = text.size() + 4;
  {
    qw::DocumentFieldIterator iterator(story.Story(), start, end);
    qw::FieldScanner scanner(iterator);
    size_t tokens = 0;
    while (scanner.Scan()->Kind() != qw::TokenKind::Eof) {
      if (++tokens > token_limit) std::abort();
    }
  }
  qw::DocumentFieldIterator iterator(story.Story(), start, end);
  qw::FieldScanner scanner(iterator);
  scanner.Scan();
  (void)qw::ParseInstructions(scanner, AcceptAll());
  return 0;
}
