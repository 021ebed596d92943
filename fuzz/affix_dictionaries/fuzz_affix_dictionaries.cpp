// Fuzzes the ISpell and OpenOffice affix readers and the expansion of word definitions. The first
// byte picks the kind (even ISpell, odd OpenOffice); then the affix file, a NUL byte, and the word
// file, whose lines are expanded into a word list and a few looked up.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "spelling/dictionaries/affix_dictionaries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool open_office = (data[0] & 1) != 0;
  std::span<const uint8_t> input(data + 1, size - 1);
  size_t split = 0;
  while (split < input.size() && input[split] != 0) ++split;
  const std::span<const uint8_t> affix = input.subspan(0, split);
  const std::span<const uint8_t> words =
      split < input.size() ? input.subspan(split + 1) : std::span<const uint8_t>();
  qw::CompleteDictionary<qw::OpenOfficeDictionary> office(nullptr);
  qw::CompleteDictionary<qw::ISpellDictionary> ispell(nullptr);
  std::unique_ptr<qw::CustomAffixDecompressor> decompressor;
  if (open_office) {
    decompressor = std::make_unique<qw::HunspellDecompressor>(office);
  } else {
    decompressor = std::make_unique<qw::ISpellDecompressor>(ispell);
  }
  // Small inputs can still multiply: a small budget keeps each run cheap.
  decompressor->SetMaxWordForms(20000);
  decompressor->LoadFromStream(affix);
  qw::SpellCheckerStrings lines(decompressor->CodePage());
  lines.LoadFromBytes(words);
  qw::SpellCheckerWordList list(1033, 256);
  try {
    for (int32_t i = 0; i < lines.Count() && i < 2000; ++i) {
      decompressor->PopulateWordForms(lines.GetItem(i), list);
    }
  } catch (const qw::AffixDictionaryTooLargeError&) {
    return 0;
  }
  for (int32_t i = 0; i < lines.Count() && i < 16; ++i) {
    const std::u16string word(lines.GetItem(i));
    list.Find(word.substr(0, word.find(u'/')));
  }
  return 0;
}
