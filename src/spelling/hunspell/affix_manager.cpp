/*
 * Finds the dictionary stem behind an inflected word by taking affixes off, putting back the text
 * they had replaced and looking the result up. AddAffix collects the entries, and BuildLookup must
 * run after the last of them, since it links the entries into the chains that FirstStem walks.
 * AffixCheck then tries one prefix with or without a suffix, one suffix, two suffixes, and a
 * prefix with two suffixes. Links are indexes into the affix vectors with -1 as the end.
 * CheckState carries the affixes of the match back to the caller.
 */
#include "spelling/hunspell/affix_manager.h"

#include <algorithm>
#include <numeric>

namespace qw::hunspell {
namespace {

// Stems are built in fixed buffers of this many units; an affix whose strip text would not fit
// (only a hostile file has such strips) is not applied.
constexpr size_t kStemBufferSize = 512;

// Every character of `subset` equals the one at the same place in `set`, or is ".".
bool IsLeadingSubset(std::u16string_view subset, std::u16string_view set) {
  if (subset.size() > set.size()) return false;
  for (size_t i = 0; i < subset.size(); ++i) {
    if (subset[i] != set[i] && subset[i] != u'.') return false;
  }
  return true;
}

// The reversed key compared with the word from its last character backwards.
bool IsTrailingReversedSubset(std::u16string_view reversed_key, std::u16string_view word) {
  if (reversed_key.size() > word.size()) return false;
  for (size_t i = 0; i < reversed_key.size(); ++i) {
    char16_t c = reversed_key[i];
    if (c != word[word.size() - 1 - i] && c != u'.') return false;
  }
  return true;
}

// The first stem `attempt(affix, keyed)` finds: over the affixes without a key, then down the
// chain of the word's first letter (prefixes) or last letter (suffixes), through the affixes
// whose key the word holds at that end.
template <class Attempt>
const WordStem* FirstStem(const std::vector<Affix>& affixes, const std::vector<int32_t>& by_key,
                          std::u16string_view word, bool prefixes, Attempt attempt) {
  // Affixes that append nothing have an empty key and sit in chain 0. They are tried first, for
  // any word, and linked by `next` alone.
  for (int32_t i = by_key[0]; i >= 0; i = affixes[static_cast<size_t>(i)].next) {
    if (const WordStem* found = attempt(affixes[static_cast<size_t>(i)], false)) return found;
  }
  // The key chains need a first or last letter, so an empty word stops after the keyless affixes.
  if (word.empty()) return nullptr;
  for (int32_t i = by_key[prefixes ? word[0] : word.back()]; i >= 0;) {
    const Affix& affix = affixes[static_cast<size_t>(i)];
    // A match whose attempt fails moves on to longer keys that begin with this one. A mismatch
    // skips all of those at once, because none of them could match either.
    if (prefixes ? IsLeadingSubset(affix.key, word) : IsTrailingReversedSubset(affix.key, word)) {
      if (const WordStem* found = attempt(affix, true)) return found;
      i = affix.next_similar;
    } else {
      i = affix.next_different;
    }
  }
  return nullptr;
}

// A stem built in a fixed buffer.
class StemBuffer {
 public:
  bool Assign(std::u16string_view first, std::u16string_view second) {
    // Refusing before the copy keeps both parts within the array. The stem of the previous call
    // stays in place in that case.
    if (first.size() + second.size() > kStemBufferSize) return false;
    std::copy(first.begin(), first.end(), data_);
    std::copy(second.begin(), second.end(), data_ + first.size());
    length_ = first.size() + second.size();
    return true;
  }
  // The view points into this object, so it must not outlive the buffer or be used after another
  // Assign.
  std::u16string_view View() const { return {data_, length_}; }

 private:
  char16_t data_[kStemBufferSize];
  size_t length_ = 0;
};

}  // namespace

// The key tables are indexed directly by a char16_t, and 65536 entries cover each value it can
// have. -1 marks an empty chain.
AffixManager::AffixManager(WordStemManager& words)
    : words_(words),
      check_compound_pattern_table_(*this),
      compatible_flags_(65536, false),
      compound_rule_table_(*this),
      prefix_by_flag_(65536, -1),
      suffix_by_flag_(65536, -1),
      prefix_by_key_(65536, -1),
      suffix_by_key_(65536, -1) {}

AffixManager::~AffixManager() = default;

void AffixManager::SetLanguage(int32_t language) {
  words_.SetLanguage(language);
  is_hungarian_ = language == 1038;
}

void AffixManager::AddAffix(Affix affix) {
  const bool prefix = affix.is_prefix;
  // Suffix keys are stored backwards so that both kinds can be sorted and compared from their
  // first character: "ing" becomes "gni" and lands in the chain of words ending in "g".
  affix.key = prefix ? affix.append : ReverseCopy(affix.append);
  std::vector<Affix>& list = prefix ? prefixes_ : suffixes_;
  std::vector<int32_t>& by_flag = prefix ? prefix_by_flag_ : suffix_by_flag_;
  int32_t index = static_cast<int32_t>(list.size());
  // The new entry becomes the head of its flag's chain, so that chain runs from the newest to the
  // oldest. The index is taken before push_back, and the flag is read before the entry is moved
  // away.
  affix.next_by_flag = by_flag[affix.flag];
  by_flag[affix.flag] = index;
  list.push_back(std::move(affix));
}

void AffixManager::BuildLookupList(std::vector<Affix>& affixes, std::vector<int32_t>& heads) {
  // Entries grouped by their key's first character (0 for an empty key), each group sorted by
  // key; equal keys keep the entry read last first, as the lists always have.
  std::vector<int32_t> order(affixes.size());
  std::iota(order.begin(), order.end(), 0);
  // Reversing first and then sorting stably is what puts the later of two equal keys in front.
  std::reverse(order.begin(), order.end());
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    const std::u16string& ka = affixes[static_cast<size_t>(a)].key;
    const std::u16string& kb = affixes[static_cast<size_t>(b)].key;
    char16_t fa = ka.empty() ? 0 : ka[0];
    char16_t fb = kb.empty() ? 0 : kb[0];
    if (fa != fb) return fa < fb;
    // Keyless entries all compare equal and so keep the reversed order.
    if (fa == 0) return false;
    return ka < kb;
  });
  std::fill(heads.begin(), heads.end(), -1);
  for (size_t i = 0; i < order.size();) {
    // One pass handles one group with the same first character, from i up to but not including
    // `end`, and sets its head.
    const std::u16string& first_key = affixes[static_cast<size_t>(order[i])].key;
    char16_t c = first_key.empty() ? 0 : first_key[0];
    size_t end = i;
    while (end < order.size()) {
      const std::u16string& key = affixes[static_cast<size_t>(order[end])].key;
      if ((key.empty() ? 0 : key[0]) != c) break;
      ++end;
    }
    heads[c] = order[i];
    for (size_t j = i; j < end; ++j) {
      Affix& entry = affixes[static_cast<size_t>(order[j])];
      entry.next = j + 1 < end ? order[j + 1] : -1;
      entry.next_similar = -1;
      entry.next_different = -1;
    }
    if (c != 0) {
      // next_different: the first later entry the key is not a leading subset of; next_similar:
      // the next entry when the key is a leading subset of its key.
      for (size_t j = i; j < end; ++j) {
        Affix& entry = affixes[static_cast<size_t>(order[j])];
        size_t k = j + 1;
        while (k < end && IsLeadingSubset(entry.key, affixes[static_cast<size_t>(order[k])].key))
          ++k;
        entry.next_different = k < end ? order[k] : -1;
        if (j + 1 < end &&
            IsLeadingSubset(entry.key, affixes[static_cast<size_t>(order[j + 1])].key))
          entry.next_similar = order[j + 1];
      }
      // The last entry of a run that shares a leading key gets no next_different. It is reached
      // only after the shared key matched, and the entries behind the run do not start with that
      // key. With "im", "imm" and "in", a word starting "imx" matches "im", fails "imm" and stops
      // without testing "in".
      for (size_t j = i; j < end; ++j) {
        const Affix& entry = affixes[static_cast<size_t>(order[j])];
        size_t k = j + 1;
        int32_t last = -1;
        while (k < end && IsLeadingSubset(entry.key, affixes[static_cast<size_t>(order[k])].key)) {
          last = order[k];
          ++k;
        }
        if (last >= 0) affixes[static_cast<size_t>(last)].next_different = -1;
      }
    }
    i = end;
  }
}

void AffixManager::BuildLookup() {
  // Flags are looked up in the continuation lists once here and kept as option bits, so the checks
  // need no search per word. The special flags must therefore be known before BuildLookup runs.
  auto mark = [this](Affix& affix) {
    auto has = [&](Flag flag) { return affix.HasCompatibleFlag(flag); };
    if (has(compound_middle_)) affix.options |= AffixOption::CompoundMiddle;
    if (has(compound_end_)) affix.options |= AffixOption::CompoundEnd;
    if (has(in_compound_only_)) affix.options |= AffixOption::InCompoundOnly;
    if (has(need_affix_)) affix.options |= AffixOption::NeedAffix;
    if (has(compound_forbid_)) affix.options |= AffixOption::CompoundForbid;
    if (has(compound_permit_)) affix.options |= AffixOption::CompoundPermit;
    if (has(circumfix_)) affix.options |= AffixOption::Circumfix;
  };
  for (Affix& affix : prefixes_) mark(affix);
  for (Affix& affix : suffixes_) mark(affix);
  BuildLookupList(prefixes_, prefix_by_key_);
  BuildLookupList(suffixes_, suffix_by_key_);
}

void AffixManager::UpdateWordStemOptions() {
  struct Mark {
    Flag flag;
    WordStemOptions option;
  };
  const Mark marks[] = {{need_affix_, WordStemOption::NeedAffix},
                        {no_suggest_, WordStemOption::NoSuggest},
                        {compound_flag_, WordStemOption::Compound},
                        {compound_begin_, WordStemOption::CompoundBegin},
                        {compound_middle_, WordStemOption::CompoundMiddle},
                        {compound_end_, WordStemOption::CompoundEnd},
                        {compound_root_, WordStemOption::CompoundRoot},
                        {in_compound_only_, WordStemOption::InCompoundOnly},
                        {keep_case_, WordStemOption::KeepCase}};
  // Needs both the stems and the special flags to be loaded, since it copies flag membership into
  // each stem's options.
  for (WordStem& stem : words_.MutableStems()) {
    FlagSpan flags = words_.AffixFlags(stem);
    if (flags.empty()) continue;
    for (const Mark& mark : marks) {
      // A zero flag means that the dictionary does not define this feature, so it marks no stem.
      if (mark.flag != 0 && ContainsFlag(flags, mark.flag)) stem.UpdateOptions(mark.option);
    }
  }
}

namespace {

// Whether a stem of `size` characters meets an affix condition; `at(k)` is the stem's k-th
// character counted from the side the affix is on.
template <typename CharAt>
bool MeetsCondition(std::u16string_view condition, size_t size, CharAt at) {
  size_t consumed = 0;
  for (size_t pos = 0; pos < condition.size(); ++consumed) {
    // The condition asks for more characters than the stem has. An empty condition never gets here
    // and is met by any stem.
    if (consumed >= size) return false;
    const char16_t c = at(consumed);
    const char16_t element = condition[pos];
    if (element == u'[') {
      size_t close = condition.find(u']', pos + 1);
      // A set without a closing bracket extends to the end of the condition; `pos` then ends up
      // past the end and the loop stops.
      if (close == std::u16string_view::npos) close = condition.size();
      size_t start = pos + 1;
      const bool negated = start < close && condition[start] == u'^';
      if (negated) ++start;
      const bool found =
          condition.substr(start, close - start).find(c) != std::u16string_view::npos;
      // Fails when a listed character is missing, or when an excluded one is present. For a suffix
      // with the condition "y[^aeiou]", read from the stem's end, "try" passes because "r" is not
      // in the set, while "play" fails on "a".
      if (found == negated) return false;
      pos = close + 1;
    } else {
      if (element != u'.' && element != c) return false;
      ++pos;
    }
  }
  return true;
}

bool MeetsAffixCondition(const Affix& affix, std::u16string_view stem) {
  return MeetsCondition(affix.condition, stem.size(), [&](size_t k) {
    return affix.is_prefix ? stem[k] : stem[stem.size() - 1 - k];
  });
}

}  // namespace

bool AffixManager::IsWordSuitableForCondition(const Affix& affix, std::u16string_view stem) const {
  return MeetsAffixCondition(affix, stem);
}

namespace {

// The word length test of an entry: the stem keeps at least one character of the word (none
// with FULLSTRIP) and is long enough for the condition.
bool LengthFits(const Affix& affix, size_t word_length, bool full_strip) {
  // Comes first because the sizes are unsigned and the subtraction below would wrap around.
  if (word_length < affix.append.size()) return false;
  size_t rest = word_length - affix.append.size();
  if (rest == 0 && !full_strip) return false;
  // The condition applies to the restored stem, so the strip text counts. For "tries" with "ies"
  // replaced by "y", 2 characters remain and 1 comes back, which makes 3.
  return rest + affix.strip.size() >= static_cast<size_t>(affix.condition_length);
}

// Makes in `buffer` the stem that a prefix entry leaves of `word`: false when the word is too
// short for the entry, the stem too long for the buffer, or the stem fails the entry's condition.
bool StripPrefix(const Affix& prefix, std::u16string_view word, bool full_strip,
                 StemBuffer& buffer) {
  // The order is needed: the length test protects the substr, and the condition can read the
  // buffer only after Assign has filled it.
  return LengthFits(prefix, word.size(), full_strip) &&
         buffer.Assign(prefix.strip, word.substr(prefix.append.size())) &&
         MeetsAffixCondition(prefix, buffer.View());
}

}  // namespace

const WordStem* AffixManager::PrefixCheckWord(const Affix& prefix, std::u16string_view word,
                                              CheckState& state, CompoundWordPart part,
                                              Flag compound_flag) const {
  StemBuffer buffer;
  if (!StripPrefix(prefix, word, full_strip_, buffer)) return nullptr;
  const std::u16string_view stem = buffer.View();
  for (const WordStem* he = words_.Lookup(stem); he; he = words_.NextHomonym(*he)) {
    // A prefix that needs another affix is not accepted on its own here, but may still succeed
    // with a suffix below. The compound flag, when given, can come from the stem or from the
    // prefix's continuation.
    if (words_.IsCompatibleWithFlag(*he, prefix.flag) && !prefix.NeedAffix() &&
        (compound_flag == 0 || words_.IsCompatibleWithFlag(*he, compound_flag) ||
         prefix.HasCompatibleFlag(compound_flag)))
      return he;
  }
  // Only when no homonym fits is the rest tried with a suffix as well, and only if the prefix
  // permits the combination.
  if (prefix.PrefixSuffixUnion()) {
    return ProcessSuffixCheck(stem, AffixOption::PrefixSuffixUnion, &prefix, state, 0,
                              compound_flag, part);
  }
  return nullptr;
}

const WordStem* AffixManager::ProcessPrefixCheck(std::u16string_view word, CheckState& state,
                                                 CompoundWordPart part, Flag compound_flag) const {
  // Cleared first, so that a failed search does not leave the prefix or suffix text of an earlier
  // word in the state.
  state.prefix = nullptr;
  state.saved_suffix_info.append_string = {};
  auto attempt = [&](const Affix& prefix, bool /*keyed*/) -> const WordStem* {
    if (!prefix.CanUseInSimpleWordsOrIsFogemorpheme(part) ||
        !prefix.CanUseInTheMiddleOfCompoundWords(part))
      return nullptr;
    const WordStem* found = PrefixCheckWord(prefix, word, state, part, compound_flag);
    if (found) state.prefix = &prefix;
    return found;
  };
  return FirstStem(prefixes_, prefix_by_key_, word, true, attempt);
}

const WordStem* AffixManager::SuffixCheckWord(const Affix& suffix, std::u16string_view word,
                                              AffixOptions options, const Affix* prefix,
                                              Flag compatible_flag, Flag compound_flag,
                                              Flag incompatible_flag) const {
  const bool cross = (options & AffixOption::PrefixSuffixUnion) != 0;
  // Also guarantees that `prefix` can be dereferenced in the combined case further down.
  if (cross && (!suffix.PrefixSuffixUnion() || prefix == nullptr)) return nullptr;
  // The inner suffix of two must name the outer one; most suffixes do not, and need no lookup.
  if (compatible_flag != 0 && !suffix.HasCompatibleFlag(compatible_flag)) return nullptr;
  if (!LengthFits(suffix, word.size(), full_strip_)) return nullptr;
  // The stem is the kept part of the word and the strip string after it. Most suffixes fail the
  // condition, which reads the stem from its end: it is tested before the stem is made.
  const std::u16string_view kept = word.substr(0, word.size() - suffix.append.size());
  const std::u16string_view strip = suffix.strip;
  // Position 0 is the last character of the stem, so the strip text is read backwards first and
  // the kept part after it. With "tr" kept and "y" as strip, the positions 0, 1 and 2 give "y",
  // "r" and "t".
  if (!MeetsCondition(suffix.condition, kept.size() + strip.size(), [&](size_t k) {
        return k < strip.size() ? strip[strip.size() - 1 - k]
                                : kept[kept.size() - 1 - (k - strip.size())];
      }))
    return nullptr;
  StemBuffer buffer;
  if (!buffer.Assign(kept, strip)) return nullptr;
  std::u16string_view stem = buffer.View();
  for (const WordStem* he = words_.Lookup(stem); he; he = words_.NextHomonym(*he)) {
    // The suffix has to be allowed either by the stem's own flags or by the continuation of the
    // prefix already removed.
    if (!(words_.IsCompatibleWithFlag(*he, suffix.flag) ||
          (prefix && prefix->HasCompatibleFlag(suffix.flag))))
      continue;
    // In a combination the prefix must be permitted too, by the stem or by the suffix. Homonyms
    // are tested one by one, so a stem that fails here does not hide a later one.
    if (cross &&
        !(words_.IsCompatibleWithFlag(*he, prefix->flag) || suffix.HasCompatibleFlag(prefix->flag)))
      continue;
    if (incompatible_flag != 0 && words_.IsCompatibleWithFlag(*he, incompatible_flag)) continue;
    if (compound_flag != 0 && !words_.IsCompatibleWithFlag(*he, compound_flag) &&
        !suffix.HasCompatibleFlag(compound_flag))
      continue;
    return he;
  }
  return nullptr;
}

const WordStem* AffixManager::ProcessSuffixCheck(std::u16string_view word, AffixOptions options,
                                                 const Affix* prefix, CheckState& state,
                                                 Flag compatible_flag, Flag compound_flag,
                                                 CompoundWordPart part) const {
  // Outside compounds, stems marked for use only inside them are passed over; within a compound
  // nothing is excluded.
  const Flag excluded = part == CompoundWordPart::None ? in_compound_only_ : 0;
  auto attempt = [&](const Affix& suffix, bool from_tree) -> const WordStem* {
    if (compatible_flag != 0 && suffix.continuation.empty()) return nullptr;
    if (!suffix.CanUseInTheMiddleOfCompoundWords(part)) return nullptr;
    // The two halves of a circumfix belong together: either both the prefix and the suffix carry
    // the mark or neither does. Without a prefix, a marked suffix is refused.
    if (circumfix_ != 0 && suffix.Circumfix() != (prefix != nullptr && prefix->Circumfix()))
      return nullptr;
    if (!suffix.CanUseInSimpleWordsOrIsFogemorpheme(part)) return nullptr;
    // A suffix that needs another affix passes only if an outer suffix was already removed, or if
    // the prefix does not itself need one.
    if (!(compatible_flag != 0 || !suffix.NeedAffix() ||
          (prefix != nullptr && !prefix->NeedAffix())))
      return nullptr;
    const WordStem* found =
        SuffixCheckWord(suffix, word, options, prefix, compatible_flag, compound_flag, excluded);
    if (!found) return nullptr;
    state.suffix = &suffix;
    // Keyless suffixes are recorded in state.suffix alone. The saved text is the key, so it is the
    // appended text in reverse.
    if (from_tree) {
      state.saved_suffix_info.flag = suffix.flag;
      if (suffix.continuation.empty()) state.saved_suffix_info.append_string = suffix.key;
    }
    return found;
  };
  return FirstStem(suffixes_, suffix_by_key_, word, false, attempt);
}

// Takes off the outer suffix and leaves the inner one to ProcessSuffixCheck, which accepts only
// suffixes that name the outer flag. For "carefulness", removing "ness" leaves "careful"; "ful"
// must then name the flag of "ness", and "care" must allow "ful".
const WordStem* AffixManager::MakeInitialWordFormAndProcessSuffixCheck(
    const Affix& suffix, std::u16string_view word, AffixOptions options, const Affix* prefix,
    CheckState& state, Flag compound_flag) const {
  if ((options & AffixOption::PrefixSuffixUnion) != 0 && !suffix.PrefixSuffixUnion())
    return nullptr;
  if (!LengthFits(suffix, word.size(), full_strip_)) return nullptr;
  StemBuffer buffer;
  if (!buffer.Assign(word.substr(0, word.size() - suffix.append.size()), suffix.strip))
    return nullptr;
  std::u16string_view stem = buffer.View();
  if (!IsWordSuitableForCondition(suffix, stem)) return nullptr;
  // The prefix goes on to the check of the stem unless the suffix names it.
  const bool with_prefix = prefix != nullptr && !suffix.HasCompatibleFlag(prefix->flag);
  return ProcessSuffixCheck(stem, with_prefix ? options : 0, with_prefix ? prefix : nullptr, state,
                            suffix.flag, compound_flag, CompoundWordPart::None);
}

const WordStem* AffixManager::ProcessTwoSuffixCheck(std::u16string_view word, AffixOptions options,
                                                    const Affix* prefix, CheckState& state,
                                                    Flag compound_flag) const {
  auto attempt = [&](const Affix& suffix, bool keyed) -> const WordStem* {
    // A cheap test by flag that drops a suffix before any stem is built for it.
    if (!compatible_flags_[suffix.flag]) return nullptr;
    const WordStem* found = MakeInitialWordFormAndProcessSuffixCheck(suffix, word, options, prefix,
                                                                     state, compound_flag);
    // Runs after the inner check has written its own values, so for a keyed match the saved flag
    // is that of the outer suffix.
    if (found && keyed) {
      state.saved_suffix_info.flag = suffix.flag;
      if (suffix.continuation.empty()) state.saved_suffix_info.append_string = suffix.key;
    }
    return found;
  };
  return FirstStem(suffixes_, suffix_by_key_, word, false, attempt);
}

const WordStem* AffixManager::MakeInitialWordFormAndProcessTwoSuffixCheck(
    const Affix& prefix, std::u16string_view word, CheckState& state, CompoundWordPart part,
    Flag compound_flag) const {
  StemBuffer buffer;
  if (!StripPrefix(prefix, word, full_strip_, buffer)) return nullptr;
  const std::u16string_view stem = buffer.View();
  // Two suffixes under a prefix are tried only if the prefix may combine with suffixes, and not in
  // the first part of a compound.
  if (!prefix.PrefixSuffixUnion() || part == CompoundWordPart::First) return nullptr;
  return ProcessTwoSuffixCheck(stem, AffixOption::PrefixSuffixUnion, &prefix, state, compound_flag);
}

const WordStem* AffixManager::ProcessPrefixWithSuffixesCheck(std::u16string_view word,
                                                             CheckState& state,
                                                             CompoundWordPart part,
                                                             Flag compound_flag) const {
  state.prefix = nullptr;
  state.saved_suffix_info.append_string = {};
  auto attempt = [&](const Affix& prefix, bool keyed) -> const WordStem* {
    const WordStem* found =
        MakeInitialWordFormAndProcessTwoSuffixCheck(prefix, word, state, part, compound_flag);
    // Only a prefix found through its key is recorded; after a match with a keyless one
    // state.prefix stays null.
    if (found && keyed) state.prefix = &prefix;
    return found;
  };
  return FirstStem(prefixes_, prefix_by_key_, word, true, attempt);
}

// Goes from the cheapest analysis to the deepest and returns the first stem found. The two-suffix
// steps run only when the dictionary has affixes with continuation flags.
const WordStem* AffixManager::AffixCheck(std::u16string_view word, CheckState& state,
                                         Flag compound_flag, CompoundWordPart part) const {
  if (const WordStem* found = ProcessPrefixCheck(word, state, part, compound_flag)) return found;
  const WordStem* found = ProcessSuffixCheck(word, 0, nullptr, state, 0, compound_flag, part);
  if (!compatible_flags_exist_) return found;
  // In dictionaries with continuation flags, a stem found by a single suffix is returned with both
  // affix pointers cleared, so only saved_suffix_info still describes the suffix. The clearing
  // also gives the deeper searches a fresh start.
  state.suffix = nullptr;
  state.prefix = nullptr;
  if (found) return found;
  if ((found = ProcessTwoSuffixCheck(word, 0, nullptr, state, compound_flag))) return found;
  return ProcessPrefixWithSuffixesCheck(word, state, CompoundWordPart::None, compound_flag);
}

}  // namespace qw::hunspell
