/*
 * Loads the affix rules and word list of a Hunspell dictionary and decides whether a word is spelt
 * correctly. A check cleans the word, lets numbers through, and then tries the case forms that its
 * capitalization allows. Each form goes through CheckEntry, which looks for a direct entry, then
 * an affixed form, then a compound. When no form is found and no forbidden entry was met, the word
 * is split at the break patterns and its parts go through the whole check again. The info byte
 * carries the flags of one check between steps, while the depth and the budget bound the recursion
 * over parts.
 */
#include "spelling/hunspell/hunspell_content.h"

#include <algorithm>

#include "spelling/text/text_utils.h"

namespace qw::hunspell {
namespace {

// A word split at BREAK patterns is checked part by part, and each part may be split again. The
// depth limit keeps a word like "-x-x-x-..." from costing an exponential number of checks.
constexpr int32_t kMaxBreakDepth = 10;
// And all the splits of one word together get at most this many part checks.
constexpr int32_t kBreakCheckBudget = 200;
// Sharp-s variants consider at most this many occurrences of "ss".
constexpr int32_t kMaxSharpSDepth = 5;

bool IsCheckBlank(char16_t c) { return c == u' ' || (c >= 9 && c <= 13); }

}  // namespace

// words_ is declared before affixes_ in the class, so it is already constructed when it is passed
// here; keep that order.
HunspellContent::HunspellContent(int32_t language) : words_(language), affixes_(words_) {}

ReadResult HunspellContent::Load(std::span<const uint8_t> affix_file,
                                 std::span<const uint8_t> dictionary_file) {
  if (ReadResult affixes = affixes_.Load(affix_file); !affixes) return affixes;
  if (ReadResult words = words_.Load(dictionary_file); !words) return words;
  // From here on both files are read. The filter is built last because it goes through the
  // finished word list under the language settled by the load.
  affixes_.UpdateWordStemOptions();
  affixes_.SetLanguage(words_.Language());
  root_filter_.Build(words_, words_.Language());
  return {};
}

// Blanks go first, so that dots before trailing blanks are still seen: "etc.. " gives "etc" with a
// count of 2. The result is a view into the caller's text, and it is empty for a word made only of
// blanks or of dots.
std::u16string_view HunspellContent::CleanWord(std::u16string_view word, int32_t& dot_count) {
  while (!word.empty() && IsCheckBlank(word.front())) word.remove_prefix(1);
  while (!word.empty() && IsCheckBlank(word.back())) word.remove_suffix(1);
  dot_count = 0;
  while (!word.empty() && word.back() == u'.') {
    word.remove_suffix(1);
    ++dot_count;
  }
  return word;
}

// A separator needs a digit right before it and the last character must be a digit: "1,234.5"
// passes, while "-5", "1,,2" and "5-" do not.
bool HunspellContent::IsNumber(std::u16string_view word) {
  if (word.empty()) return false;
  bool previous_digit = false;
  for (char16_t c : word) {
    if (c >= u'0' && c <= u'9') {
      previous_digit = true;
    } else if ((c == u',' || c == u'.' || c == u'-') && previous_digit) {
      previous_digit = false;
    } else {
      return false;
    }
  }
  return previous_digit;
}

// Returns null both for an unknown word and for a forbidden one; only the Forbidden bit in info
// tells them apart.
const WordStem* HunspellContent::CheckEntry(std::u16string_view word, uint8_t& info) const {
  std::u16string buffer;
  if (!words_.IgnoredChars().empty() || words_.ComplexPrefixes()) {
    buffer.assign(word);
    RemoveChars(buffer, words_.IgnoredChars());
    if (words_.ComplexPrefixes()) ReverseInPlace(buffer);
    // The view now points into buffer, which is why buffer is declared outside this block.
    word = buffer;
  }
  const WordStem* he = words_.Lookup(word);
  if (he && he->Forbidden()) {
    info |= CheckInfo::Forbidden;
    if (affixes_.IsHungarian() && he->Compound()) info |= CheckInfo::Compound;
    return nullptr;
  }
  // Skips homonyms that cannot stand alone in this form. If none is left, the word may still be
  // found by the affix or compound check below.
  while (he && (he->NeedAffix() || he->InCompoundOnly() ||
                (he->UpcaseOnly() && (info & CheckInfo::InitialCapital) != 0)))
    he = words_.NextHomonym(*he);
  if (he) return he;

  CheckState state;
  he = affixes_.AffixCheck(word, state, 0, CompoundWordPart::None);
  if (he && (he->InCompoundOnly() || (he->UpcaseOnly() && (info & CheckInfo::InitialCapital) != 0)))
    he = nullptr;
  if (he && he->Forbidden()) {
    info |= CheckInfo::Forbidden;
    return nullptr;
  }
  if (he) return he;

  if (affixes_.IsCompoundWordsAvailable()) {
    he = affixes_.CompoundCheck(word, 0, 0, 100, 0, nullptr, {});
    // In Hungarian a word with a trailing hyphen gets a second compound check without the hyphen,
    // under the move rule. The size test keeps a lone "-" from becoming an empty word.
    if (!he && affixes_.IsHungarian() && word.size() > 1 && word.back() == u'-') {
      he = affixes_.CompoundCheck(word.substr(0, word.size() - 1), -5, 0, 100, 0, nullptr,
                                  {.hungarian_move_rule = true});
    }
    if (he) info |= CheckInfo::Compound;
  }
  return he;
}

bool HunspellContent::CheckWord(std::u16string_view word, uint8_t& info) const {
  int32_t budget = kBreakCheckBudget;
  return CheckWordAtDepth(word, info, 0, budget);
}

// Tries both readings of each "ss", first as a sharp s and then unchanged. For "strasse" it checks
// "straße"; the branch with nothing replaced ends without a lookup, since replaced is 0. With the
// depth limit of 5 there are at most 31 lookups. On failure the buffer is back to its original
// text.
bool HunspellContent::CheckSharpS(std::u16string& buffer, size_t from, int32_t replaced,
                                  int32_t depth, uint8_t& info) const {
  size_t at = depth < kMaxSharpSDepth ? buffer.find(u"ss", from) : std::u16string::npos;
  if (at == std::u16string::npos) return replaced > 0 && CheckEntry(buffer, info) != nullptr;
  buffer.replace(at, 2, u"\u00DF");
  if (CheckSharpS(buffer, at + 1, replaced + 1, depth + 1, info)) return true;
  buffer.replace(at, 1, u"ss");
  return CheckSharpS(buffer, at + 2, replaced, depth + 1, info);
}

bool HunspellContent::CheckWordAtDepth(std::u16string_view given, uint8_t& info, int32_t depth,
                                       int32_t& budget) const {
  if (given.size() > kMaxWordLength) return false;
  std::u16string converted;
  // given may now view converted, so that string has to live until the end of the function.
  if (affixes_.InputConvertTable().Convert(given, converted)) given = converted;
  int32_t dots = 0;
  std::u16string_view cleaned = CleanWord(given, dots);
  // Blanks or dots alone count as correct, and this also holds for a part made by a break.
  if (cleaned.empty()) return true;
  if (IsNumber(cleaned)) return true;
  const bool abbreviation = dots > 0;
  const int32_t language = words_.Language();
  const CapitalizationType type = GetCapitalizationType(cleaned, language);

  std::u16string word(cleaned);  // the word's own buffer, as the break check sees it
  // Adds a single dot however many were removed, so "etc..." is looked up as "etc.".
  auto with_dot = [](std::u16string_view text) { return std::u16string(text) + u'.'; };
  const WordStem* found = nullptr;

  switch (type) {
    case CapitalizationType::Lower:
    case CapitalizationType::MixedCapitalized:
    case CapitalizationType::Mixed:
      found = CheckEntry(word, info);
      if (!found && abbreviation) found = CheckEntry(with_dot(word), info);
      break;
    case CapitalizationType::Upper:
    case CapitalizationType::Capitalized: {
      if (type == CapitalizationType::Upper) {
        found = CheckEntry(word, info);
        if (!found && abbreviation) found = CheckEntry(with_dot(word), info);
        if (found) return true;
        // Handles a capital after an apostrophe: "L'AQUILA" is tried as "l'Aquila" and then as
        // "L'Aquila".
        size_t apostrophe = word.find(u'\'');
        if (apostrophe != std::u16string::npos) {
          LowerCaseInPlace(word, language);
          if (apostrophe + 1 < word.size())
            word[apostrophe + 1] = ToUpperChar(word[apostrophe + 1], language);
          if (CheckEntry(word, info)) return true;
          UpperCaseFirstInPlace(word, language);
          if (CheckEntry(word, info)) return true;
        }
        // "SS" in capitals may stand for a sharp s, so the lower-case and initial-capital forms
        // are searched for such spellings, and again with a dot if the word had one.
        if (affixes_.CheckSharps() && word.find(u"SS") != std::u16string::npos) {
          std::u16string variant = ToLower(word, language);
          if (CheckSharpS(variant, 0, 0, 0, info)) return true;
          variant = ToLower(word, language);
          UpperCaseFirstInPlace(variant, language);
          if (CheckSharpS(variant, 0, 0, 0, info)) return true;
          if (abbreviation) {
            variant = with_dot(ToLower(word, language));
            if (CheckSharpS(variant, 0, 0, 0, info)) return true;
            variant = with_dot(ToLower(word, language));
            UpperCaseFirstInPlace(variant, language);
            if (CheckSharpS(variant, 0, 0, 0, info)) return true;
          }
        }
      }
      const bool upper = type == CapitalizationType::Upper;
      // The bit is set only for a word written with an initial capital. For an all-capital word it
      // is 0, so upcase-only entries are accepted there.
      const uint8_t initial_bit = upper ? 0 : CheckInfo::InitialCapital;
      std::u16string lower = ToLower(word, language);
      std::u16string initial = lower;
      UpperCaseFirstInPlace(initial, language);
      // If all forms fail, the break check gets this form: "FOO-BAR" is split as "Foo-bar", into
      // "bar" and "Foo".
      word = initial;
      info |= initial_bit;
      found = CheckEntry(initial, info);
      info &= static_cast<uint8_t>(~initial_bit);
      // Stops before the lower-case form could accept the word. The bit is not cleared between
      // forms, so one set by an earlier lookup counts here too.
      if ((info & CheckInfo::Forbidden) != 0) {
        found = nullptr;
        break;
      }
      if (found && found->KeepCase() && upper) found = nullptr;
      if (found) break;
      found = CheckEntry(lower, info);
      if (!found && abbreviation) found = CheckEntry(with_dot(lower), info);
      if (found) {
        // A keep-case entry found through its lower-case form does not accept a capitalized word.
        // The exception is a word with an initial capital whose lower form contains a sharp s,
        // when the affix file turns sharp-s checking on.
        if (found->KeepCase() &&
            (upper || !affixes_.CheckSharps() || lower.find(u'\u00DF') == std::u16string::npos))
          found = nullptr;
        break;
      }
      // An entry with a dot is an abbreviation: the checked word must have had its dot.
      if (!abbreviation) break;
      info |= initial_bit;
      found = CheckEntry(with_dot(initial), info);
      info &= static_cast<uint8_t>(~initial_bit);
      if (found && found->KeepCase() && upper) found = nullptr;
      break;
    }
  }
  if (found) return true;
  // A word the dictionary lists as forbidden stays misspelt, whatever its parts are.
  if ((info & CheckInfo::Forbidden) != 0) return false;
  return BreakCheck(word, depth, budget);
}

bool HunspellContent::BreakCheck(std::u16string_view word, int32_t depth, int32_t& budget) const {
  const std::vector<std::u16string>& patterns = affixes_.BreakPatterns();
  if (patterns.empty() || depth >= kMaxBreakDepth) return false;
  // Each part starts with an empty info, so a forbidden part fails by itself without marking the
  // whole word. The budget is shared by reference across all levels; once it reaches 0, every
  // further part counts as misspelt.
  auto check = [&](std::u16string_view part) {
    if (budget <= 0) return false;
    --budget;
    uint8_t info = 0;
    return CheckWordAtDepth(part, info, depth + 1, budget);
  };
  // Anchored patterns come first and strip one end: "^-" turns "-foo" into "foo", and "-$" turns
  // "foo-" into "foo". The size tests guarantee that something is stripped and that the part is
  // not empty.
  for (const std::u16string& pattern : patterns) {
    if (pattern.size() < 2 || pattern.size() > word.size()) continue;
    std::u16string_view rest(pattern);
    if (pattern.front() == u'^') {
      rest.remove_prefix(1);
      if (word.starts_with(rest) && check(word.substr(rest.size()))) return true;
    } else if (pattern.back() == u'$') {
      rest.remove_suffix(1);
      if (word.ends_with(rest) && check(word.substr(0, word.size() - rest.size()))) return true;
    }
  }
  for (const std::u16string& pattern : patterns) {
    if (pattern.empty()) continue;
    // Splits at the first occurrence only, with text needed on both sides. "foo-bar-baz" checks
    // "bar-baz" first, which is split again one level deeper, and then "foo".
    size_t at = word.find(pattern);
    if (at == std::u16string_view::npos || at == 0 || at + pattern.size() >= word.size()) continue;
    if (!check(word.substr(at + pattern.size()))) continue;
    if (check(word.substr(0, at))) return true;
    // Hungarian also accepts a left part that is correct only with its hyphen, such as "foo-" from
    // "foo-bar".
    if (affixes_.IsHungarian() && pattern == u"-" && check(word.substr(0, at + 1))) return true;
  }
  return false;
}

}  // namespace qw::hunspell
