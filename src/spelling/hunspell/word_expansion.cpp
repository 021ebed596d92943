// Forms of a dictionary entry made with its affixes, for the n-gram suggestions.
#include <algorithm>

#include "spelling/hunspell/affix_manager.h"

namespace qw::hunspell {

// Builds the word with the affix's strip removed and its append put in the same place, or returns
// nothing when the affix doesn't fit. A suffix with strip "y" and append "ies" turns "berry" into
// "berr" + "ies" = "berries".
std::optional<std::u16string> AffixManager::GetWordWithAffix(const Affix& affix,
                                                             std::u16string_view word) const {
  const size_t n = word.size();
  const size_t strip = affix.strip.size();
  if (n <= strip && !(n == 0 && full_strip_)) return std::nullopt;
  if (n < static_cast<size_t>(affix.condition_length)) return std::nullopt;
  if (!IsWordSuitableForCondition(affix, word)) return std::nullopt;
  // The strip has to be found in the word before the length sum and the substrings below, because
  // their unsigned subtraction of strip would wrap for a shorter word.
  if (affix.is_prefix ? !word.starts_with(affix.strip) : !word.ends_with(affix.strip))
    return std::nullopt;
  if (n + affix.append.size() - strip >= 100) return std::nullopt;
  std::u16string form;
  if (affix.is_prefix) {
    form = affix.append;
    form += word.substr(strip);
  } else {
    form.assign(word.substr(0, n - strip));
    form += affix.append;
  }
  return form;
}

// Fills out in a fixed order: the root, root with suffix, prefix on those suffixed forms, then
// prefix on the bare root. Once max_count entries are in, add drops the rest silently, so later
// stages lose out first. An affix with a non-empty append is tried only if the rejected word bad
// is longer than it and carries it: for "walkking", "ing" is tried and "ed" is skipped.
void AffixManager::ExpandWordStem(std::vector<GuessWord>& out, size_t max_count,
                                  std::u16string_view root, FlagSpan flags, std::u16string_view bad,
                                  std::u16string_view phonetic) const {
  out.clear();
  auto add = [&](std::u16string word, bool allow, std::u16string orig = {}, bool has_orig = false) {
    if (out.size() >= max_count) return;
    out.push_back(GuessWord{std::move(word), std::move(orig), has_orig, allow});
  };
  auto usable = [](const Affix& affix) {
    return !affix.NeedAffix() && !affix.Circumfix() && !affix.InCompoundOnly();
  };
  const bool root_needs_affix = (need_affix_ != 0 && ContainsFlag(flags, need_affix_)) ||
                                (in_compound_only_ != 0 && ContainsFlag(flags, in_compound_only_));
  if (!root_needs_affix) {
    add(std::u16string(root), false);
    if (!phonetic.empty()) add(std::u16string(phonetic), false, std::u16string(root), true);
  }
  for (Flag flag : flags) {
    // Affixes sharing a flag form a chain of indices that a negative index ends.
    for (int32_t i = suffix_by_flag_[flag]; i >= 0;
         i = suffixes_[static_cast<size_t>(i)].next_by_flag) {
      const Affix& suffix = suffixes_[static_cast<size_t>(i)];
      if (!suffix.append.empty() &&
          (bad.size() <= suffix.append.size() || !bad.ends_with(suffix.append)))
        continue;
      if (!usable(suffix)) continue;
      std::optional<std::u16string> form = GetWordWithAffix(suffix, root);
      if (!form) continue;
      if (!phonetic.empty()) {
        // The form goes into two entries, so it is copied before the first add moves it away.
        std::u16string copy = *form;
        add(std::move(*form), suffix.PrefixSuffixUnion());
        // The phonetic spelling gets the append without any strip removed. Its allow is false, so
        // the next stage puts no prefix on it.
        add(std::u16string(phonetic) + suffix.append, false, std::move(copy), true);
      } else {
        add(std::move(*form), suffix.PrefixSuffixUnion());
      }
    }
  }
  // The count is taken before the loop grows out, so a form that gets a prefix here isn't given a
  // second one.
  const size_t existing = out.size();
  for (size_t j = 1; j < existing; ++j) {
    if (!out[j].allow) continue;
    for (Flag flag : flags) {
      for (int32_t i = prefix_by_flag_[flag]; i >= 0;
           i = prefixes_[static_cast<size_t>(i)].next_by_flag) {
        const Affix& prefix = prefixes_[static_cast<size_t>(i)];
        if (!prefix.PrefixSuffixUnion()) continue;
        if (!prefix.append.empty() &&
            (bad.size() <= prefix.append.size() || !bad.starts_with(prefix.append)))
          continue;
        // The form is a string of its own, so add may reallocate out without harming it.
        std::optional<std::u16string> form = GetWordWithAffix(prefix, out[j].word);
        if (form) add(std::move(*form), prefix.PrefixSuffixUnion());
      }
    }
  }
  for (Flag flag : flags) {
    for (int32_t i = prefix_by_flag_[flag]; i >= 0;
         i = prefixes_[static_cast<size_t>(i)].next_by_flag) {
      const Affix& prefix = prefixes_[static_cast<size_t>(i)];
      if (!prefix.append.empty() &&
          (bad.size() <= prefix.append.size() || !bad.starts_with(prefix.append)))
        continue;
      if (!usable(prefix)) continue;
      std::optional<std::u16string> form = GetWordWithAffix(prefix, root);
      if (form) add(std::move(*form), prefix.PrefixSuffixUnion());
    }
  }
}

}  // namespace qw::hunspell
