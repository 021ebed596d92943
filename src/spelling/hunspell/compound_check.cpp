// Deciding whether a word is a compound of dictionary words under the compounding options of the
// affix file. Word parts live in fixed local buffers; the recursion is bounded by the part limit
// the caller passes and by a hard depth limit.
#include <array>
#include <string>
#include <unordered_set>
#include <vector>

#include "spelling/hunspell/affix_manager.h"
#include "spelling/text/text_utils.h"

namespace qw::hunspell {

// Word parts for compound rules: entry i is the dictionary entry of part i.
struct AffixManager::CompoundWords {
  // CompoundCheckSplits refuses a part index whose successor reaches this bound, so it can write
  // both its first part and the one after it. Index 99 is the last one accepted, and it uses slots
  // 99 and 100.
  static constexpr size_t kCapacity = 101;
  // Starts as all null. A null entry marks a part that no rule has taken, and rule matching fails
  // on it.
  std::array<const WordStem*, kCapacity> parts{};
};

namespace {

// Hard bound on nested compound checks, whatever the caller's part limit is.
constexpr int32_t kMaxCompoundDepth = 100;
// Calls one compound check may make before it gives up (and reads the word as no compound). The
// remembered failures keep real words far below it; it bounds what compound rules can cost.
constexpr int32_t kMaxCompoundSteps = 20000;
// The working text of a check (the word, or the word with a pattern's replacement) must fit.
constexpr size_t kWorkingBufferSize = 256;

// Fixed-size text of one call. The views that View() hands out point into the buffer, so the next
// Assign changes what they show. Each nested call owns another buffer, which lets a caller pass on
// a view of its own text.
class WorkingText {
 public:
  // Joins up to four pieces. The size is tested before anything is copied, so a refused text
  // leaves the previous one in place.
  bool Assign(std::u16string_view a, std::u16string_view b = {}, std::u16string_view c = {},
              std::u16string_view d = {}) {
    size_t total = a.size() + b.size() + c.size() + d.size();
    if (total > kWorkingBufferSize) return false;
    size_t at = 0;
    for (std::u16string_view part : {a, b, c, d}) {
      std::copy(part.begin(), part.end(), data_ + at);
      at += part.size();
    }
    length_ = total;
    return true;
  }
  std::u16string_view View() const { return {data_, length_}; }

 private:
  // Left uninitialised; length_ starts at 0 and View() shows no more than has been assigned.
  char16_t data_[kWorkingBufferSize];
  size_t length_ = 0;
};

// Whether `set` begins with `subset`, where a "." in `subset` stands for any one character: "a.c"
// matches the start of "abcd". An empty `subset` matches everything.
bool LeadingSubset(std::u16string_view subset, std::u16string_view set) {
  if (subset.size() > set.size()) return false;
  for (size_t i = 0; i < subset.size(); ++i) {
    if (subset[i] != set[i] && subset[i] != u'.') return false;
  }
  return true;
}

}  // namespace

// Counts the characters listed as compound vowels, so two vowels side by side count as two.
// Without a syllable limit the count is 0.
int32_t AffixManager::GetSyllableCount(std::u16string_view word) const {
  if (max_compound_syllable_ == 0) return 0;
  int32_t count = 0;
  for (char16_t c : word) {
    if (compound_vowels_.find(c) != std::u16string::npos) ++count;
  }
  return count;
}

// A limit of -1 means no limit. Callers pass one less than the number of joined parts (more when a
// compound root or a long prefix counted extra), which is why the comparison is strict: with a
// limit of 2, two parts arrive as 1 and pass, three arrive as 2 and need the syllable limit to let
// them through.
bool AffixManager::IsWordCountAllowed(int32_t parts, int32_t syllables) const {
  if (compound_word_max_ == -1 || parts < compound_word_max_) return true;
  return max_compound_syllable_ != 0 && syllables <= max_compound_syllable_;
}

// Whether three equal letters run across the joint at i, two on one side and one on the other.
// "schiff" + "fahrt" has i = 6, and positions 4, 5 and 6 are all "f".
bool AffixManager::IsTripleAt(std::u16string_view word, size_t i) const {
  if (i == 0 || i >= word.size() || word[i - 1] != word[i]) return false;
  return (i > 1 && word[i - 2] == word[i - 1]) ||
         (i + 1 < word.size() && word[i + 1] == word[i - 1]);
}

// Whether a capital touches the joint on either side: "foo" + "Bar" does. A hyphen next to the
// joint lifts the ban, as in "foo-" + "Bar".
bool AffixManager::IsJointUpperCaseExistAndForbid(std::u16string_view word, size_t i) const {
  if (i == 0 || i >= word.size()) return false;
  return (IsUpperChar(word[i - 1]) || IsUpperChar(word[i])) && word[i - 1] != u'-' &&
         word[i] != u'-';
}

// An entry matches when its second text begins at i, its first text ends right before i, and both
// parts carry the flags it asks for. A null part skips the flag test on its side. In "foobar" with
// i = 3, the texts "oo" and "b" match.
bool AffixManager::IsForbiddenByCheckCompoundPattern(std::u16string_view word, size_t i,
                                                     const WordStem* first,
                                                     const WordStem* second) const {
  // substr throws when its start lies past the end of the text.
  if (i > word.size()) return false;
  for (const CompoundForbidPattern& pattern : CompoundPatterns()) {
    if (!LeadingSubset(pattern.pattern2, word.substr(i))) continue;
    if (first && pattern.condition != 0 && !words_.IsCompatibleWithFlag(*first, pattern.condition))
      continue;
    if (second && pattern.condition2 != 0 &&
        !words_.IsCompatibleWithFlag(*second, pattern.condition2))
      continue;
    // The size test also keeps the subtraction below from wrapping under zero.
    if (pattern.pattern.empty() || pattern.pattern.size() >= i) continue;
    if (word.substr(i - pattern.pattern.size(), pattern.pattern.size()) == pattern.pattern)
      return true;
  }
  return false;
}

// The result is half open: min is the first joint to try, max is one past the last. Length 7 with
// a minimum part of 3 gives {3, 5}, so the joints are 3 and 4.
AffixManager::JointRange AffixManager::GetCompoundWordJointRange(size_t word_length) const {
  // A configured minimum below 1 is read as 1, so that neither part can be empty.
  const size_t min_part = static_cast<size_t>(std::max(compound_part_min_, 1));
  // Too short for two parts: equal bounds make an empty range, and the unsigned subtraction below
  // is never reached with a value that would wrap.
  if (word_length < 2 * min_part) return {min_part, min_part};
  return {min_part, word_length - min_part + 1};
}

// Puts each replacement at each place its text occurs, one place at a time, and asks whether the
// result is a dictionary word, plain or affixed. With "ei" replaced by "ie", "feild" is tried as
// "field" and counts as a misspelling if that word is known.
bool AffixManager::IsSimpleWordWithReplacedCharacters(std::u16string_view word) const {
  if (!check_compound_rep_ || replace_table_.Empty() || word.size() <= 1) return false;
  constexpr size_t kMaxCandidate = 8192;
  std::u16string candidate;
  for (const ReplaceTableItem& entry : replace_table_.Data()) {
    // An empty text would be found at every position of the word.
    if (entry.text.empty()) continue;
    // The search resumes one character further on, so overlapping occurrences are tried as well.
    for (size_t at = word.find(entry.text); at != std::u16string_view::npos;
         at = word.find(entry.text, at + 1)) {
      if (word.size() - entry.text.size() + entry.replacement.size() > kMaxCandidate) continue;
      candidate.assign(word.substr(0, at));
      candidate += entry.replacement;
      candidate += word.substr(at + entry.text.size());
      if (Lookup(candidate)) return true;
      // A fresh state for each candidate, so that nothing carries over from an earlier one.
      CheckState state;
      if (AffixCheck(candidate, state, 0, CompoundWordPart::None)) return true;
    }
  }
  return false;
}

bool AffixManager::CompoundWordWithReplacedCharactersExists(std::u16string_view word, size_t joint,
                                                            const WordStem& second) const {
  // A compound of three or more parts is also refused when its first two parts together are a
  // typical misspelling of one simple word, as the hunspell command refuses it.
  if (!check_compound_rep_) return false;
  const std::u16string_view second_word = words_.Word(second);
  // `second` is the dictionary entry, while the text may hold an affixed form of it. When the
  // entry's own spelling does not stand at the joint, the test is skipped.
  if (!word.substr(joint).starts_with(second_word)) return false;
  return IsSimpleWordWithReplacedCharacters(word.substr(0, joint + second_word.size()));
}

// Adds `stem` as part `word_count` and asks whether some rule fits the parts so far. A null
// `words` means no list has begun; a match then points it at `default_words`. On success the stem
// stays in the list. On failure after the stem was stored, its slot is cleared and a list begun
// here is dropped. For a first part a rule may still have flags left to fill; otherwise it must be
// used up, apart from optional groups.
bool AffixManager::IsWordPartsSuitCompoundRule(CompoundWords*& words, int32_t word_count,
                                               const WordStem* stem, CompoundWords* default_words,
                                               bool is_first_part) const {
  if (stem == nullptr || word_count < 0 ||
      static_cast<size_t>(word_count) >= CompoundWords::kCapacity)
    return false;
  FlagSpan flags = words_.AffixFlags(*stem);
  if (flags.empty() || (words == nullptr && default_words == nullptr)) return false;
  // Quick refusal before the list is touched: the stem must carry at least one flag that some rule
  // names.
  bool in_rule = false;
  for (const hunspell::CompoundFlag& rule : CompoundRules()) {
    for (Flag flag : rule.pattern) {
      if (!CompoundRuleTable::IsPartOfCompoundWordFlag(flag) && ContainsFlag(flags, flag))
        in_rule = true;
    }
  }
  if (!in_rule) return false;
  const bool took_default = words == nullptr;
  if (took_default) words = default_words;
  words->parts[static_cast<size_t>(word_count)] = stem;
  const size_t part_count = static_cast<size_t>(word_count) + 1;
  // A slot that holds no part has no flag.
  auto part_has = [&](size_t w, Flag flag) {
    const WordStem* part = words->parts[w];
    return part != nullptr && words_.IsCompatibleWithFlag(*part, flag);
  };
  std::vector<uint8_t> failed;
  for (const hunspell::CompoundFlag& rule : CompoundRules()) {
    const AffixFlagsData& p = rule.pattern;
    const size_t n = p.size();
    // failed[(pos * (parts + 1)) + w] marks states already known not to match, which keeps
    // rules with several repeated groups linear in size instead of exponential.
    failed.assign((n + 1) * (part_count + 1), 0);
    // The "*" or "?" that follows the flag at `pos`, or 0 for a flag that must occur exactly once.
    auto quantifier = [&](size_t pos) -> Flag {
      return pos + 1 < n && CompoundRuleTable::IsPartOfCompoundWordFlag(p[pos + 1]) ? p[pos + 1]
                                                                                    : 0;
    };
    // Whether all that remains from `pos` may be left out. It steps over flag and quantifier in
    // pairs: "B*C?" can be left out, "B*C" cannot because C has no quantifier.
    auto rest_optional = [&](size_t pos) {
      for (; pos < n; pos += 2) {
        if (quantifier(pos) == 0) return false;
      }
      return true;
    };
    // Matches the parts from `w` on against the rule from `pos` on. For rule A*B and parts A, A,
    // B, the star takes parts 0 and 1 while staying at position 0, is then skipped to position 2,
    // where B takes part 2, and both ends are reached together.
    auto match = [&](auto&& self, size_t pos, size_t w) -> bool {
      if (w == part_count) return is_first_part || pos >= n || rest_optional(pos);
      if (pos >= n) return false;
      // The reference stays valid through the recursion because the vector is not resized while a
      // rule is matched.
      uint8_t& mark = failed[pos * (part_count + 1) + w];
      if (mark) return false;
      bool ok = false;
      Flag q = quantifier(pos);
      if (q == CompoundRuleTable::kStar) {
        // Either leave the group, or let it take this part and stay on it for the next one.
        ok = self(self, pos + 2, w) || (part_has(w, p[pos]) && self(self, pos, w + 1));
      } else if (q == CompoundRuleTable::kQuestion) {
        // As with the star, but taking a part also leaves the group, so it takes one at most.
        ok = self(self, pos + 2, w) || (part_has(w, p[pos]) && self(self, pos + 2, w + 1));
      } else if (!CompoundRuleTable::IsPartOfCompoundWordFlag(p[pos])) {
        ok = part_has(w, p[pos]) && self(self, pos + 1, w + 1);
      }
      if (!ok) mark = 1;
      return ok;
    };
    if (match(match, 0, 0)) return true;
  }
  // The caller goes on to other homonyms and reads this slot to learn whether a rule took the
  // part, so a refused stem must not remain in it.
  words->parts[static_cast<size_t>(word_count)] = nullptr;
  if (took_default) words = nullptr;
  return false;
}

// The rest of a word that cannot be split is tried again and again through different first parts
// ("a"+"aa"+rest, "aa"+"a"+rest, "aaa"+rest ...), which makes the plain search exponential in the
// word's length. Without a compound-rule word list the outcome of a call depends only on its text
// and counters, so failures are remembered under those.
struct AffixManager::CompoundSearch {
  // Shared by all nested calls of one search, so the limit holds for the whole tree and not for
  // each branch.
  int32_t steps = 0;
  std::unordered_set<std::u16string> failed;

  // The counters fill exactly four units at the end, which keeps text and counters apart. The part
  // limit and the suggest option are left out because they stay the same throughout a search; the
  // Hungarian moving rule is on at depth 0 at most, and the depth is in the key.
  static std::u16string Key(std::u16string_view word, int32_t word_part_index,
                            int32_t syllable_count, int32_t word_index, int32_t depth) {
    std::u16string key(word);
    for (int32_t value : {word_part_index, syllable_count, word_index, depth}) {
      key.push_back(static_cast<char16_t>(value & 0xFFFF));
    }
    return key;
  }
};

const WordStem* AffixManager::CompoundCheck(std::u16string_view word, int32_t word_part_index,
                                            int32_t syllable_count, int32_t word_part_max_count,
                                            int32_t word_index, CompoundWords* words,
                                            CompoundCheckOptions options) const {
  // The step count and the remembered failures last for this one call.
  CompoundSearch search;
  return CompoundCheckImpl(word, word_part_index, syllable_count, word_part_max_count, word_index,
                           words, options, 0, search);
}

namespace {

// Top of a stack of deadlines linked through outer_, one stack per thread.
thread_local CompoundSearchDeadline* innermost_deadline = nullptr;

}  // namespace

// Becomes the thread's current deadline until destroyed. Deadlines must end in reverse order of
// creation, on the thread that created them, since the destructor puts the outer one back.
CompoundSearchDeadline::CompoundSearchDeadline(std::function<bool()> expired)
    : expired_(std::move(expired)), outer_(innermost_deadline) {
  innermost_deadline = this;
}

CompoundSearchDeadline::~CompoundSearchDeadline() { innermost_deadline = outer_; }

// Asks the innermost deadline alone; an outer one is not consulted while an inner one lives.
// Without a deadline nothing expires.
bool CompoundSearchDeadline::Expired() {
  return innermost_deadline != nullptr && innermost_deadline->expired_();
}

const WordStem* AffixManager::CompoundCheckImpl(std::u16string_view word, int32_t word_part_index,
                                                int32_t syllable_count, int32_t word_part_max_count,
                                                int32_t word_index, CompoundWords* words,
                                                CompoundCheckOptions options, int32_t depth,
                                                CompoundSearch& search) const {
  if (search.steps > kMaxCompoundSteps) return nullptr;
  // Once the deadline has passed the whole search ends: every step after it would fail too.
  if (++search.steps > kMaxCompoundSteps || CompoundSearchDeadline::Expired()) {
    // Keeps the count above the limit, so later calls of this search return at the first test
    // without asking the deadline again.
    search.steps = kMaxCompoundSteps + 1;
    return nullptr;
  }
  // With a rule list the outcome also depends on the parts already in it, which the key does not
  // hold, so these calls bypass the remembered failures.
  if (words != nullptr) {
    return CompoundCheckSplits(word, word_part_index, syllable_count, word_part_max_count,
                               word_index, words, options, depth, search);
  }
  std::u16string key =
      CompoundSearch::Key(word, word_part_index, syllable_count, word_index, depth);
  if (search.failed.contains(key)) return nullptr;
  const WordStem* result =
      CompoundCheckSplits(word, word_part_index, syllable_count, word_part_max_count, word_index,
                          words, options, depth, search);
  if (result == nullptr) search.failed.insert(std::move(key));
  return result;
}

// Tries each joint and returns the entry of the first part, or null. At a joint it finds a first
// part that may stand there, then reads the rest in turn as a dictionary word, as an affixed word
// and, through CompoundCheckImpl, as a compound of its own. Each joint is tried as written (k = 0)
// and then with each pattern entry whose replacement text stands there (k > 0).
const WordStem* AffixManager::CompoundCheckSplits(std::u16string_view word, int32_t word_part_index,
                                                  int32_t syllable_count,
                                                  int32_t word_part_max_count, int32_t word_index,
                                                  CompoundWords* given_words,
                                                  CompoundCheckOptions options, int32_t depth,
                                                  CompoundSearch& search) const {
  const bool move = options.hungarian_move_rule;
  const bool suggest = options.suggest;
  // The size test also guarantees that the plain Assign(word) below succeeds, which is why its
  // result is not looked at.
  if (depth > kMaxCompoundDepth || word.size() > kWorkingBufferSize) return nullptr;
  if (word_index < 0 || static_cast<size_t>(word_index) + 1 >= CompoundWords::kCapacity)
    return nullptr;
  if (IsSimpleWordWithReplacedCharacters(word)) return nullptr;
  const JointRange joints = GetCompoundWordJointRange(word.size());
  if (joints.min >= joints.max) return nullptr;
  CompoundWords local;
  WorkingText working;
  const int32_t wnum = word_index;
  // False for flag 0, so an optional condition has to be compared with 0 before this is asked.
  auto has_flag = [this](const WordStem* stem, Flag flag) {
    return stem && flag != 0 && words_.IsCompatibleWithFlag(*stem, flag);
  };

  for (size_t i = joints.min; i < joints.max; ++i) {
    const int32_t old_wordnum = word_part_index;
    const int32_t old_syl = syllable_count;
    // Two passes over the joint: parts allowed by their compound flags, then parts allowed by
    // the compound rules. A word list already begun by a rule allows only the rules.
    for (bool only_rule = given_words != nullptr;; only_rule = true) {
      // A list begun here by a rule lasts while this joint is tried.
      CompoundWords* words = given_words;
      // k - 1 is the index of the pattern entry in use. A `continue` in this loop moves on to the
      // next entry at the same joint.
      for (size_t k = 0;; ++k) {
        int32_t wordnum = old_wordnum;
        int32_t syl = old_syl;
        size_t s = i;
        const CompoundForbidPattern* pattern = nullptr;
        if (k > 0) {
          if (!check_compound_pattern_table_.IsSimplified()) break;
          while (k <= CompoundPatterns().size() &&
                 (CompoundPatterns()[k - 1].pattern3.empty() ||
                  !word.substr(i).starts_with(CompoundPatterns()[k - 1].pattern3)))
            ++k;
          if (k > CompoundPatterns().size()) break;
          pattern = &CompoundPatterns()[k - 1];
          // Undoes the replacement: the replacement text at the joint gives way to the two texts
          // it stands for. For "abXcd" with i = 2, replacement "X" and texts "p" and "q", the
          // working text is "abpqcd" and the joint moves to s = 3, giving "abp" and "qcd".
          if (!working.Assign(word.substr(0, i), pattern->pattern, pattern->pattern2,
                              word.substr(i + pattern->pattern3.size())))
            continue;
          s = i + pattern->pattern.size();
        } else {
          working.Assign(word);
        }
        const std::u16string_view text = working.View();
        // The second part would be empty.
        if (s >= text.size()) continue;
        const std::u16string_view first = text.substr(0, s);
        const Flag condition = pattern ? pattern->condition : 0;
        const Flag condition2 = pattern ? pattern->condition2 : 0;
        CheckState state;
        bool found = false;

        const WordStem* he = Lookup(first);
        if (!move) {
          // Looks for the first homonym that may stand here. In the rule pass, a list can be begun
          // by the first part of the word alone. In the other pass the general compound flag
          // serves at any place, the begin flag for the first part and the middle flag for later
          // ones.
          while (he) {
            bool allowed = only_rule
                               ? !(words == nullptr && wordnum != 0) &&
                                     IsWordPartsSuitCompoundRule(words, wnum, he, &local, true)
                               : (he->Compound() && words == nullptr) ||
                                     (wordnum == 0 && he->CompoundBegin()) ||
                                     (wordnum > 0 && words == nullptr && he->CompoundMiddle());
            if (!he->NeedAffix() && allowed && !(condition != 0 && !has_flag(he, condition))) break;
            he = words_.NextHomonym(*he);
          }
        }
        // Rules join dictionary words as they stand.
        if (!he && only_rule) break;
        // No dictionary word fits, so the part is read as an affixed form. The general compound
        // flag is tried first, then the begin or the middle flag, depending on whether parts came
        // before.
        if (!he) {
          const CompoundWordPart part = move ? CompoundWordPart::Other : CompoundWordPart::First;
          if (compound_flag_ != 0) {
            he = ProcessPrefixCheck(first, state, part, compound_flag_);
            if (!he) {
              he = ProcessSuffixCheck(first, 0, nullptr, state, 0, compound_flag_, part);
              // A suffix that forbids compounding or belongs at the end of a compound cannot stand
              // before a joint.
              if (he && part == CompoundWordPart::First && state.suffix &&
                  (state.suffix->CompoundForbid() || state.suffix->CompoundEnd()))
                he = nullptr;
            }
          }
          if (!he && wordnum == 0 && compound_begin_ != 0) {
            he = ProcessSuffixCheck(first, 0, nullptr, state, 0, compound_begin_, part);
            if (!he) he = ProcessPrefixCheck(first, state, part, compound_begin_);
          } else if (!he && wordnum > 0 && compound_middle_ != 0) {
            he = ProcessSuffixCheck(first, 0, nullptr, state, 0, compound_middle_, part);
            if (!he) he = ProcessPrefixCheck(first, state, part, compound_middle_);
          }
          // Remembers that the affix checks have already matched the compound flag, so the stem
          // need not carry it itself.
          found = he != nullptr;
        } else if (he->NeedAffix() || he->Forbidden() || (suggest && he->NoSuggest())) {
          continue;
        }

        if (!move && he) {
          auto taken = [&](uint16_t option) {
            return (state.prefix && state.prefix->Has(option)) ||
                   (state.suffix && state.suffix->Has(option));
          };
          if (taken(AffixOption::CompoundForbid)) {
            he = nullptr;
          } else if (!found && ((compound_end_ != 0 && taken(AffixOption::CompoundEnd)) ||
                                (wordnum == 0 && compound_middle_ != 0 &&
                                 taken(AffixOption::CompoundMiddle)))) {
            // An affix that was itself asked for the begin flag (found) may carry the middle flag
            // too, as Dutch linking suffixes do ("tijd" + "s" begins "tijdslimiet").
            he = nullptr;
          }
        }
        // Reached with such an entry when the part is an affixed form; this ends the whole call,
        // while a plain dictionary word above just gives up the current try.
        if (he && (he->Forbidden() || (suggest && he->NoSuggest()))) return nullptr;
        // A compound root counts as one word more. The test below therefore uses old_wordnum to
        // tell a first part from a later one.
        if (he && he->CompoundRoot()) ++wordnum;

        bool accepted = false;
        // The part must be allowed by an affix check, a rule or its own flags, and must meet the
        // pattern's condition. The triple letter and capital tests apply to a plain joint outside
        // the rules.
        if (he &&
            (found || (words && words->parts[static_cast<size_t>(wnum)]) || he->Compound() ||
             (old_wordnum == 0 && he->CompoundBegin()) ||
             (old_wordnum > 0 && he->CompoundMiddle()) ||
             (is_hungarian_ && move &&
              (has_flag(he, u'F') || has_flag(he, u'G') || has_flag(he, u'H')))) &&
            (condition == 0 || has_flag(he, condition)) &&
            (k > 0 || words ||
             !((check_compound_triple_ && IsTripleAt(text, s)) ||
               (check_compound_case_ && IsJointUpperCaseExistAndForbid(text, s))))) {
          accepted = true;
        } else if (is_hungarian_ && move && !he) {
          // Moving rule: the text before the joint may also be an ordinary affixed word, provided
          // its suffix continues with flag "x" or "%".
          CheckState hungarian_state;
          const WordStem* affixed =
              AffixCheck(text.substr(0, i), hungarian_state, 0, CompoundWordPart::None);
          if (affixed && hungarian_state.suffix &&
              (hungarian_state.suffix->HasCompatibleFlag(u'x') ||
               hungarian_state.suffix->HasCompatibleFlag(u'%'))) {
            he = affixed;
            state = hungarian_state;
            accepted = true;
          }
        }
        if (!accepted) continue;

        if (is_hungarian_) {
          syl += GetSyllableCount(first);
          // A prefix of more than one syllable counts as a word of its own.
          if (state.prefix && GetSyllableCount(state.prefix->append) > 1) ++wordnum;
        }
        const WordStem* candidate = he;

        for (int attempt = 0; attempt < 2; ++attempt) {
          size_t s2 = s;
          // The second attempt lets both parts share a letter when a triple was simplified to a
          // double. In "schiffahrt" with s = 6 the first part is "schiff"; s2 = 5 makes the rest
          // "fahrt".
          if (attempt == 1) {
            if (!simplified_triple_ || s < 2 || text[s - 1] != text[s - 2]) break;
            s2 = s - 1;
          }
          const std::u16string_view rest = text.substr(s2);
          const WordStem* he2 = Lookup(rest);
          while (he2) {
            bool allowed =
                (he2->Compound() && words == nullptr) || (he2->CompoundEnd() && words == nullptr) ||
                (words && IsWordPartsSuitCompoundRule(words, wnum + 1, he2, nullptr, false));
            if (!he2->NeedAffix() && allowed && !(condition2 != 0 && !has_flag(he2, condition2)))
              break;
            he2 = words_.NextHomonym(*he2);
          }
          // With a list begun, the entry found has just completed a rule, so the compound stands.
          if (he2 && words && words->parts[static_cast<size_t>(wnum) + 1]) return candidate;
          if (he2 && (he2->Forbidden() || (suggest && he2->NoSuggest()))) return nullptr;
          // The three readings of the rest each start from these counts; without restoring them, a
          // part would be counted twice.
          const int32_t saved_wordnum = wordnum;
          const int32_t saved_syl = syl;
          if (he2) {
            if (is_hungarian_ && has_flag(he2, u'I') && !has_flag(he2, u'J')) --syl;
            if (he2->CompoundRoot()) ++wordnum;
            // The duplicate test compares dictionary entries, not spellings, so two homonyms with
            // the same text count as different.
            if ((he2->Compound() || he2->CompoundEnd()) &&
                IsWordCountAllowed(wordnum + 1, syl + GetSyllableCount(rest)) &&
                (k > 0 || !IsForbiddenByCheckCompoundPattern(text, i, candidate, he2)) &&
                (!check_compound_dup_ || he2 != candidate) &&
                (condition2 == 0 || has_flag(he2, condition2)))
              return candidate;
          }
          wordnum = saved_wordnum;
          syl = saved_syl;

          // An affixed second part, read from the word itself.
          const std::u16string_view rest_of_word = word.substr(std::min(s2, word.size()));
          CheckState state2;
          const WordStem* he3 = nullptr;
          if (compound_flag_ != 0 && !only_rule)
            he3 = AffixCheck(rest_of_word, state2, compound_flag_, CompoundWordPart::Last);
          if (!he3 && compound_end_ != 0 && !only_rule) {
            // Drops the affixes of the failed check, since the tests below read them.
            state2 = CheckState();
            he3 = AffixCheck(rest_of_word, state2, compound_end_, CompoundWordPart::Last);
          }
          if (!he3 && !compound_rule_table_.Empty() && words) {
            // Rules accept an affixed last part whatever compound flag it lacks, so the check asks
            // for none and the rule decides.
            he3 = AffixCheck(rest_of_word, state2, 0, CompoundWordPart::Last);
            if (he3 && IsWordPartsSuitCompoundRule(words, wnum + 1, he3, nullptr, false))
              return candidate;
            // Found without a compound flag, so it must not go on to the flag-based acceptance
            // below.
            he3 = nullptr;
          }
          if (he3 && k > 0 && condition2 != 0 && !has_flag(he3, condition2)) {
            he3 = nullptr;
          } else if (he3 && k == 0 && IsForbiddenByCheckCompoundPattern(word, s2, candidate, he3)) {
            he3 = nullptr;
          } else if (he3 && ((state2.prefix && state2.prefix->CompoundForbid()) ||
                             (state2.suffix && state2.suffix->CompoundForbid()))) {
            he3 = nullptr;
          }
          if (he3 && (he3->Forbidden() || (suggest && he3->NoSuggest()))) return nullptr;
          if (is_hungarian_) {
            // The syllables of the suffix are taken off again; some suffix flags then add a fixed
            // number back.
            syl += GetSyllableCount(rest_of_word) -
                   GetSyllableCount(state2.saved_suffix_info.append_string);
            if (state2.prefix && GetSyllableCount(state2.prefix->append) > 1) ++wordnum;
            if (has_syllable_num_) {
              if (state2.saved_suffix_info.flag == u'c')
                syl += 2;
              else if (state2.saved_suffix_info.flag == u'J')
                syl += 1;
              else if (state2.saved_suffix_info.flag == u'I' && has_flag(he3, u'J'))
                syl += 1;
            }
          }
          if (he3 && he3->CompoundRoot()) ++wordnum;
          if (he3 && IsWordCountAllowed(wordnum + 1, syl) &&
              (!check_compound_dup_ || he3 != candidate))
            return candidate;

          wordnum = saved_wordnum;
          syl = saved_syl;
          // Splits the rest further. The nested call gets the next part index and list slot, and
          // the moving rule is not passed on.
          if (wordnum < word_part_max_count) {
            const WordStem* result =
                CompoundCheckImpl(rest, wordnum + 1, syl, word_part_max_count, wnum + 1, words,
                                  {.suggest = suggest}, depth + 1, search);
            if (result && !CompoundWordWithReplacedCharactersExists(text, s2, *result)) {
              // A joint as written must match no forbidden pattern. A joint rebuilt from a
              // replacement must match one, since the working text now holds the pattern's two
              // texts.
              bool forbidden = IsForbiddenByCheckCompoundPattern(text, s2, candidate, result);
              if ((k == 0 && !forbidden) || (k > 0 && forbidden)) return candidate;
            }
          }
        }
      }
      // The rule pass runs when there are rules and it has not just been made.
      if (only_rule || compound_rule_table_.Empty()) break;
    }
  }
  return nullptr;
}

}  // namespace qw::hunspell
