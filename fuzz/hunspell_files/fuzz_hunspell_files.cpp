// Fuzzes the affix and word file readers and the checks over what they read. The input is the
// affix file, a NUL byte, then the word file; a few words taken from the word file and their
// case and affix variants are checked afterwards.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "spelling/hunspell/hunspell_content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> input(data, size);
  size_t split = 0;
  while (split < size && data[split] != 0) ++split;
  std::span<const uint8_t> affix = input.subspan(0, split);
  std::span<const uint8_t> words =
      split < size ? input.subspan(split + 1) : std::span<const uint8_t>();
  qw::hunspell::HunspellContent content(1033);
  if (!content.Load(affix, words).Ok()) return 0;
  int checked = 0;
  for (const qw::hunspell::WordStem& stem : content.Words().Stems()) {
    std::u16string word(content.Words().Word(stem));
    content.HasWord(word);
    content.HasWord(word + u"s");
    content.HasWord(u"un" + word + u"-" + word);
    if (++checked == 16) break;
  }
  content.HasWord(u"-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-");
  return 0;
}
