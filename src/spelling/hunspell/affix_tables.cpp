/*
 * Turns the blocks of an affix file into tables and applies two of them, character conversion and
 * phonetic rules, to words. ReadData drives a block: it reads the header, pulls the announced
 * number of lines and passes their fields one by one to the table's ProcessToken, which fills the
 * entry that field 0 opened. Affix and alias tables hand their results to the manager's side,
 * while the others keep their entries. Entry order matters: conversion needs a sorted table, and
 * phonetic search needs rules with the same first character side by side. In complex-prefix mode
 * affix texts are stored reversed.
 */
#include "spelling/hunspell/affix_tables.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "spelling/hunspell/affix_manager.h"

#include "spelling/text/text_utils.h"

namespace qw::hunspell {

namespace {

// One position of an affix condition. `chars` points into the condition text, which must outlive
// the element.
struct ConditionElement {
  std::u16string_view chars;  // the group's characters, or the one character
  bool group = false;
  bool negated = false;
  bool any = false;

  // The dot is a wildcard outside brackets, while inside a group it is an ordinary member. For
  // "[^aeiou]" the letter x is not found, and false != true gives a match; a is found and gives
  // none.
  bool Matches(char16_t c) const {
    if (any) return true;
    if (!group) return chars[0] == c;
    return (chars.find(c) != std::u16string_view::npos) != negated;
  }
};

// Splits a condition into elements; nothing when a group is not closed.
[[nodiscard]] std::optional<std::vector<ConditionElement>> ParseCondition(
    std::u16string_view condition) {
  std::vector<ConditionElement> elements;
  for (size_t i = 0; i < condition.size();) {
    ConditionElement element;
    if (condition[i] == u'[') {
      size_t close = condition.find(u']', i + 1);
      if (close == std::u16string_view::npos) return std::nullopt;
      element.group = true;
      size_t start = i + 1;
      // A caret negates as the first character of the group and is a plain member elsewhere. The
      // test against `close` matters for "[]", an empty group that matches no character.
      if (start < close && condition[start] == u'^') {
        element.negated = true;
        ++start;
      }
      element.chars = condition.substr(start, close - start);
      i = close + 1;
    } else {
      element.any = condition[i] == u'.';
      element.chars = condition.substr(i, 1);
      ++i;
    }
    elements.push_back(element);
  }
  return elements;
}

// Counts the characters of a word that a condition covers. A group stands for one character, so
// "[^ab]y" gives 2. A group without its closing bracket runs to the end and counts as one.
int32_t CountConditionElements(std::u16string_view condition) {
  int32_t count = 0;
  for (size_t i = 0; i < condition.size(); ++count) {
    if (condition[i] == u'[') {
      size_t close = condition.find(u']', i + 1);
      i = close == std::u16string_view::npos ? condition.size() : close + 1;
    } else {
      ++i;
    }
  }
  return count;
}

// Reverses a condition so that it reads from the other end, keeping each bracket group in
// reading order ("[^ab]y" becomes "y[^ab]").
std::u16string ReverseCondition(std::u16string_view condition) {
  std::u16string out;
  out.reserve(condition.size());
  for (size_t i = condition.size(); i > 0;) {
    --i;
    if (condition[i] != u']') {
      out.push_back(condition[i]);
      continue;
    }
    // Walking backwards meets the closing bracket first, so the group is found from its end and
    // copied forwards in one piece. A closing bracket with no opening one before it is an ordinary
    // character.
    size_t open = condition.rfind(u'[', i);
    if (open == std::u16string_view::npos) {
      out.push_back(condition[i]);
      continue;
    }
    out.append(condition.substr(open, i - open + 1));
    i = open;
  }
  return out;
}

// Letters as the phonetic rules test them; the code's terminator is none.
bool IsLetter(char16_t c) { return c != 0 && IsLetterChar(c); }

// "text/flag": the text and the flag after the slash (0 when none).
std::pair<std::u16string, Flag> SplitPatternFlag(std::u16string_view field, FlagFormat format) {
  size_t slash = field.find(u'/');
  if (slash == std::u16string_view::npos) return {std::u16string(field), 0};
  return {std::u16string(field.substr(0, slash)), DecodeFlag(field.substr(slash + 1), format)};
}

}  // namespace

bool CustomHunspellDataTable::ReadData(std::u16string_view line, HunspellReader& reader) {
  bool result = ReadHeader(line);
  if (result) {
    for (int32_t i = 0; i < header_count_; ++i) {
      std::u16string_view entry_line;
      // The file ended before the announced number of lines was reached.
      if (!reader.GetNextLine(entry_line)) {
        result = false;
        break;
      }
      SplitFields(RemoveLineBreak(entry_line), fields_);
      int32_t processed = 0;
      bool line_result = true;
      // The tokens are views into the current line, so ProcessToken has to copy what it keeps
      // before the next line is pulled.
      for (size_t k = 0; k < fields_.size() && line_result; ++k) {
        line_result = ProcessToken(fields_[k], i, static_cast<int32_t>(k));
        ++processed;
      }
      if (!IsLineComplete(processed)) {
        result = false;
        break;
      }
      // A refused token ends its line but not the block, and the verdict follows the last line
      // read.
      result = line_result;
    }
  }
  // Runs whether or not the block was good. FreeItems has to come after it, so that whatever it
  // derived from a failed block is dropped together with the entries.
  DoAfterRead();
  if (!result) FreeItems();
  return result;
}

bool CustomHunspellDataTable::ProcessToken(std::u16string_view token, int32_t line_index,
                                           int32_t token_index) {
  // Field 0 opens the entry and notes its line; later fields are accepted only while that note
  // fits the line. The derived tables build on this: they come here for field 0 or when no entry
  // is open for the line, and touch Current() otherwise.
  if (token_index != 0) return current_data_index_ == line_index;
  // An entry line repeats the keyword of its header. With "REP 3" followed by two REP lines and a
  // MAP line, the third line is refused here.
  if (!token.starts_with(Identifier())) return false;
  current_data_index_ = line_index;
  InitializeItem(line_index);
  return true;
}

bool CustomHunspellDataTable::ReadHeader(std::u16string_view line) {
  std::optional<int32_t> count = ParseHeader(line);
  if (!count) return false;
  header_count_ = *count;
  AllocateData(*count);
  return true;
}

std::optional<int32_t> CustomHunspellDataTable::ParseHeader(std::u16string_view line) {
  SplitFields(line, fields_);
  if (fields_.size() < 2) return std::nullopt;
  return ParseCardinal(fields_[1]);
}

// The announced size is not used. Entries are added as their lines arrive, so a large number in
// the header reserves no memory here.
void CustomHunspellDataTable::AllocateData(int32_t) { FreeItems(); }

bool ReplaceTable::ProcessToken(std::u16string_view token, int32_t line_index,
                                int32_t token_index) {
  if (token_index == 0 || current_data_index_ != line_index)
    return CustomHunspellDataTable::ProcessToken(token, line_index, token_index);
  if (token_index == 1) {
    Current().text.assign(token);
    // Blanks separate the fields, so a space inside a text is written as an underscore: "a_lot"
    // becomes "a lot".
    ReplaceFirst(Current().text, u"_", u" ");
  } else if (token_index == 2) {
    Current().replacement.assign(token);
    ReplaceFirst(Current().replacement, u"_", u" ");
  }
  return true;
}

bool ConvertTable::ProcessToken(std::u16string_view token, int32_t line_index,
                                int32_t token_index) {
  bool ok = ReplaceTable::ProcessToken(token, line_index, token_index);
  // Convert does a binary search and needs the table sorted by text. The move waits for field 2
  // because by then both texts of the entry are stored. With "b" and "d" in the table, a new "a"
  // is swapped twice and ends up in front.
  if (ok && token_index == 2) {
    // The entry moves towards the front past every entry with a greater text.
    for (size_t i = data_.size() - 1; i > 0 && data_[i].text < data_[i - 1].text; --i)
      std::swap(data_[i], data_[i - 1]);
  }
  return ok;
}

bool MapTable::ProcessToken(std::u16string_view token, int32_t line_index, int32_t token_index) {
  if (token_index == 0 || current_data_index_ != line_index)
    return CustomHunspellDataTable::ProcessToken(token, line_index, token_index);
  if (token_index == 1) Current().character_set.assign(token);
  return true;
}

bool BreakTable::ProcessToken(std::u16string_view token, int32_t line_index, int32_t token_index) {
  if (token_index == 0 || current_data_index_ != line_index)
    return CustomHunspellDataTable::ProcessToken(token, line_index, token_index);
  if (token_index == 1) Current().assign(token);
  return true;
}

bool PhoneTable::ProcessToken(std::u16string_view token, int32_t line_index, int32_t token_index) {
  if (token_index == 0 || current_data_index_ != line_index)
    return CustomHunspellDataTable::ProcessToken(token, line_index, token_index);
  if (token_index == 1 || token_index == 2) {
    std::u16string& text = token_index == 1 ? rules_.back().first : rules_.back().second;
    text.assign(token);
    // Here the underscore is removed and not turned into a space, so a field that is just "_"
    // gives an empty text.
    ReplaceFirst(text, u"_", u"");
  }
  return true;
}

bool AffixFlagAliasesTable::ReadHeader(std::u16string_view line) {
  // The aliases are read once.
  return !Words().HasAffixFlagAliases() && CustomHunspellDataTable::ReadHeader(line);
}

bool MorphologicAliasesTable::ReadHeader(std::u16string_view line) {
  return !Words().HasAffixMorphologicAliases() && CustomHunspellDataTable::ReadHeader(line);
}

WordStemManager& HunspellDataLinkedTable::Words() const { return affix_manager_.words_; }

FlagFormat HunspellDataLinkedTable::Format() const { return affix_manager_.GetFlagFormat(); }

// Returned by reference so that ParseHeader can test and set the bits in place.
uint8_t& HunspellDataLinkedTable::ExistentAffixFlags(Flag flag) const {
  return affix_manager_.existent_affix_flags_[flag];
}

void HunspellDataLinkedTable::SetCompatibleFlags(Flag index, bool value) const {
  affix_manager_.SetCompatibleFlags(index, value);
}

void HunspellDataLinkedTable::AddAffix(Affix affix) const {
  affix_manager_.AddAffix(std::move(affix));
}

bool CheckCompoundPatternTable::ProcessToken(std::u16string_view token, int32_t line_index,
                                             int32_t token_index) {
  if (token_index == 0 || current_data_index_ != line_index)
    return CustomHunspellDataTable::ProcessToken(token, line_index, token_index);
  CompoundForbidPattern& item = Current();
  if (token_index == 1) {
    // "o/X" gives the text "o" and the flag X; without a slash the flag is 0.
    std::tie(item.pattern, item.condition) = SplitPatternFlag(token, Format());
  } else if (token_index == 2) {
    std::tie(item.pattern2, item.condition2) = SplitPatternFlag(token, Format());
  } else if (token_index == 3) {
    item.pattern3.assign(token);
    // One entry with a third pattern marks the whole table, not just itself.
    is_simplified_ = true;
  }
  return true;
}

// The mark describes the entries, so it is reset with them; otherwise it would carry over to the
// next block.
void CheckCompoundPatternTable::FreeItems() {
  HunspellItemTable::FreeItems();
  is_simplified_ = false;
}

bool CompoundRuleTable::ProcessToken(std::u16string_view token, int32_t line_index,
                                     int32_t token_index) {
  if (token_index == 0 || current_data_index_ != line_index)
    return CustomHunspellDataTable::ProcessToken(token, line_index, token_index);
  if (token_index != 1) return true;
  AffixFlagsData& pattern = Current().pattern;
  if (token.find(u'(') == std::u16string_view::npos) {
    // Without parentheses the token is decoded in one go, with '*' and '?' among the flags.
    DecodeFlags(token, Format(), pattern);
  } else {
    // Parentheses set off flags that take more than one character. "(12)*(34)" decodes "12", adds
    // '*' and then decodes "34" into the same pattern. Outside the groups, characters other than
    // '*' and '?' are skipped.
    for (size_t i = 0; i < token.size();) {
      if (token[i] == u'(') {
        size_t close = token.find(u')', i + 1);
        // An unclosed group reaches to the end of the token; i then becomes size() + 1, which ends
        // the loop.
        if (close == std::u16string_view::npos) close = token.size();
        DecodeFlags(token.substr(i + 1, close - i - 1), Format(), pattern);
        i = close + 1;
      } else {
        if (token[i] == u'*' || token[i] == u'?') pattern.push_back(token[i]);
        ++i;
      }
    }
  }
  if (!pattern.empty()) return true;
  // A rule without flags is no rule.
  data_.pop_back();
  // The entry opened by field 0 is gone, and -1 fits no line, so a later field cannot reach
  // Current() by mistake.
  current_data_index_ = -1;
  return false;
}

bool AffixFlagAliasesTable::ProcessToken(std::u16string_view token, int32_t line_index,
                                         int32_t token_index) {
  if (token_index == 0 || current_data_index_ != line_index)
    return CustomHunspellDataTable::ProcessToken(token, line_index, token_index);
  if (token_index == 1) {
    // The buffer is reused from line to line, so the flags of the previous alias must go first.
    flags_.clear();
    DecodeFlags(token, Format(), flags_);
    Words().AddFlagAlias(flags_);
  }
  return true;
}

void MorphologicAliasesTable::AllocateData(int32_t size) {
  // The slots are bounded by the lines that can fill them.
  count_ = static_cast<int32_t>(std::min(static_cast<size_t>(size), reader_.RemainingLineBound()));
  Words().AllocateAffixMorphologicAliases(static_cast<size_t>(count_));
}

bool MorphologicAliasesTable::ProcessToken(std::u16string_view token, int32_t line_index,
                                           int32_t token_index) {
  if (token_index == 0 || current_data_index_ != line_index)
    return CustomHunspellDataTable::ProcessToken(token, line_index, token_index);
  if (token_index == 1) {
    std::u16string text(token);
    if (Words().ComplexPrefixes()) ReverseInPlace(text);
    // The slot is the place of the line within the block, counted from 0.
    Words().SetMorphologyAlias(static_cast<size_t>(line_index), std::move(text));
  }
  return true;
}

AffixItemTable::AffixItemTable(AffixManager& affix_manager)
    : HunspellDataLinkedTable(affix_manager) {}

AffixItemTable::~AffixItemTable() = default;

bool AffixItemTable::ComplexPrefixes() const { return Words().ComplexPrefixes(); }

// IsPrefixTable tells at which end of the stored text the block works, not which keyword opened
// it. In complex-prefix mode the text is reversed, so a PFX block works at the end and an SFX
// block at the beginning.
bool PrefixItemTable::IsPrefixTable() const { return !ComplexPrefixes(); }

bool SuffixItemTable::IsPrefixTable() const { return ComplexPrefixes(); }

std::u16string_view AffixItemTable::GetIdentifier() const {
  // The swap cancels out here. A SuffixItemTable in complex-prefix mode compares true with true
  // and gives SFX, so entry lines are still checked against the keyword that stands in the file.
  return IsPrefixTable() != ComplexPrefixes() ? u"PFX" : u"SFX";
}

std::optional<int32_t> AffixItemTable::ParseHeader(std::u16string_view line) {
  SplitFields(line, fields_);
  // A header such as "SFX A Y 2" holds the flag, the combining mark and the number of entries.
  if (fields_.size() < 4) return std::nullopt;
  flag_.assign(fields_[1]);
  decoded_flag_ = DecodeFlag(fields_[1], Format());
  // Bit 2: the flag names a block of prefixes, bit 1 one of suffixes.
  uint8_t& used = ExistentAffixFlags(decoded_flag_);
  const bool prefix_kind = IsPrefixTable();
  if (prefix_kind ? used == 3 : (used & 1) != 0) return std::nullopt;
  used |= prefix_kind ? 2 : 1;
  // Y allows the affixes of this block to combine with affixes of the other kind. BuildAffixes
  // copies the mark into the options of the entries.
  prefix_suffix_union_ = fields_[2].starts_with(u"Y");
  const int32_t count = ParseCardinal(fields_[3]);
  // A block with a count of 0 is accepted only when its flag decodes to 0.
  if (count == 0 && decoded_flag_ != 0) return std::nullopt;
  return count;
}

bool AffixItemTable::ProcessToken(std::u16string_view token, int32_t line_index,
                                  int32_t token_index) {
  if (token_index == 0 || current_data_index_ != line_index) {
    if (!CustomHunspellDataTable::ProcessToken(token, line_index, token_index)) return false;
    if (token_index == 0) Current().is_prefix = IsPrefixTable();
    return true;
  }
  Affix& entry = Current();
  // In "SFX A y ies [^aeiou]y" the fields after the keyword are the flag, the text to strip, the
  // text to add and the condition; morphology may follow. Field 4 is checked against the strip of
  // field 2, so the order of the fields matters.
  switch (token_index) {
    case 1: {
      Flag flag = DecodeFlag(token, Format());
      // An entry must carry the flag of its header, unless the header's flag decoded to 0.
      if (decoded_flag_ != 0 && flag != decoded_flag_) return false;
      entry.flag = flag;
      return true;
    }
    case 2:
      // A field cannot be empty, so "0" writes the empty text.
      entry.strip = token == u"0" ? std::u16string() : std::u16string(token);
      if (ComplexPrefixes()) ReverseInPlace(entry.strip);
      return true;
    case 3:
      return ReadAppend(entry, token);
    case 4:
      return ReadCondition(entry, token);
    case 5:
      if (Words().HasAffixMorphologicAliases()) {
        // With aliases in place the field is a number to look up; a negative result leaves the
        // morphology empty.
        int32_t alias = Words().GetAffixMorphologyByAlias(ParseCardinal(token));
        if (alias >= 0) entry.morphology.assign(Words().MorphologyText(alias));
      } else {
        entry.morphology.assign(token);
        if (ComplexPrefixes()) ReverseInPlace(entry.morphology);
      }
      return true;
    case 6:
      // A description of two words arrives as two fields and is joined again here. With aliases,
      // field 5 has already given the full text, so this field is dropped.
      if (!Words().HasAffixMorphologicAliases()) {
        entry.morphology += u' ';
        entry.morphology += token;
      }
      return true;
    default:
      return true;
  }
}

// The field is the text to add, with flags after an optional slash: "able/X" gives "able" and the
// continuation flag X. The flags are split off first, so that removing ignored characters and
// reversing the text do not touch them.
bool AffixItemTable::ReadAppend(Affix& entry, std::u16string_view field) const {
  size_t slash = field.find(u'/');
  std::u16string text(field.substr(0, slash));
  RemoveChars(text, Words().IgnoredChars());
  if (ComplexPrefixes()) ReverseInPlace(text);
  // Tested without the flags, so "0/X" gives an empty text that still carries X.
  if (text == u"0") text.clear();
  entry.append = std::move(text);
  if (slash == std::u16string_view::npos) return true;
  std::optional<AffixFlagsData> continuation = Words().DecodeFlagText(field.substr(slash + 1));
  if (!continuation) return false;
  entry.continuation = std::move(*continuation);
  for (Flag flag : entry.continuation) SetCompatibleFlags(flag, true);
  return true;
}

// Compares the stripped text with the condition from the end where the affix sits. The result is
// -1 when they contradict each other or a group is not closed, 1 when the strip alone fulfils the
// condition, and 0 when the condition reaches beyond the strip. For a suffix with the condition
// "[^aeiou]y", the strip "y" gives 0, "ly" gives 1 and "ey" gives -1.
int AffixItemTable::CheckStripCondition(std::u16string_view strip,
                                        std::u16string_view condition) const {
  std::optional<std::vector<ConditionElement>> elements = ParseCondition(condition);
  if (!elements) return -1;
  const bool prefix_kind = IsPrefixTable();
  if (prefix_kind ? strip == condition : strip.ends_with(condition)) return 1;
  size_t matched = 0;
  for (; matched < elements->size() && matched < strip.size(); ++matched) {
    // For a suffix both sides are walked from the back, so the last element meets the last
    // character of the strip.
    const ConditionElement& element =
        prefix_kind ? (*elements)[matched] : (*elements)[elements->size() - 1 - matched];
    char16_t c = prefix_kind ? strip[matched] : strip[strip.size() - 1 - matched];
    if (!element.Matches(c)) return -1;
  }
  // The loop also ends when the strip runs out; elements left over then still have to be tested on
  // the word.
  return matched == elements->size() ? 1 : 0;
}

// The condition is stored to be matched from the end of the word the affix touches.
bool AffixItemTable::ReadCondition(Affix& entry, std::u16string_view field) const {
  // In complex-prefix mode field 2 was stored reversed, so the condition must be turned as well
  // before the two are compared.
  std::u16string condition = ComplexPrefixes() ? ReverseCondition(field) : std::u16string(field);
  if (!entry.strip.empty() && condition != u".") {
    int check = CheckStripCondition(entry.strip, condition);
    // The condition contradicts the text that the same entry strips, so the entry could not apply
    // to a word.
    if (check < 0) return false;
    // The strip already fulfils the condition, so testing it again on a word would add nothing.
    if (check > 0) condition = u".";
  }
  // A suffix condition is turned to run from the last character backwards: "[^aeiou]y" becomes
  // "y[^aeiou]" with a length of 2. This has to follow the check, which expects the order of the
  // strip.
  if (!IsPrefixTable()) condition = ReverseCondition(condition);
  // A lone dot asks for nothing, so no condition and no length are stored.
  if (condition == u".") return true;
  entry.condition_length = CountConditionElements(condition);
  entry.condition = std::move(condition);
  return true;
}

// To be called after a successful ReadData. The options record which alias tables exist at this
// moment, so aliases read later do not change them.
void AffixItemTable::BuildAffixes() {
  for (Affix& entry : data_) {
    if (prefix_suffix_union_) entry.options |= AffixOption::PrefixSuffixUnion;
    if (Words().HasAffixFlagAliases()) entry.options |= AffixOption::AffixFlagAliasTable;
    if (Words().HasAffixMorphologicAliases()) entry.options |= AffixOption::AffixMorphologyTable;
    AddAffix(std::move(entry));
  }
  // The entries have been moved from and must not be read again.
  data_.clear();
}

// Goes from left to right and does not look at replaced text again. With "a" to "x" and "ab" to
// "y", "abc" becomes "yc". When nothing matches, the result is false and `out` is left untouched.
bool ConvertTable::Convert(std::u16string_view word, std::u16string& out) const {
  if (data_.empty()) return false;
  std::u16string result;
  bool changed = false;
  for (size_t i = 0; i < word.size();) {
    std::u16string_view rest = word.substr(i);
    // Every entry whose text begins `rest` sorts at or before `rest` and shares its first
    // character, so walking back from the last entry <= rest finds them all; the longest wins.
    auto it = std::upper_bound(data_.begin(), data_.end(), rest,
                               [](std::u16string_view r, const ReplaceTableItem& e) {
                                 return r < std::u16string_view(e.text);
                               });
    const ReplaceTableItem* best = nullptr;
    while (it != data_.begin()) {
      --it;
      // Entries with the same first character stand together in the sorted table, so the walk can
      // stop at the first different one. An empty text must stop it too: taken as a match, it
      // would leave i where it is and the loop would not end.
      if (it->text.empty() || it->text[0] != rest[0]) break;
      if (rest.starts_with(it->text) && (best == nullptr || it->text.size() > best->text.size()))
        best = &*it;
    }
    if (best != nullptr) {
      result += best->replacement;
      i += best->text.size();
      changed = true;
    } else {
      result += word[i];
      ++i;
    }
  }
  if (changed) out = std::move(result);
  return changed;
}

// The index holds positions in rules_, so the two are emptied together.
void PhoneTable::FreeItems() {
  rules_.clear();
  first_rule_.clear();
}

// Builds a sorted index from a character to the first rule that begins with it. Phonetic steps on
// from there until the first character changes, so the rules for one character have to stand
// together in the file.
void PhoneTable::DoAfterRead() {
  first_rule_.clear();
  for (size_t i = 0; i < rules_.size(); ++i) {
    if (rules_[i].first.empty()) continue;
    char16_t c = rules_[i].first[0];
    auto it = std::lower_bound(
        first_rule_.begin(), first_rule_.end(), c,
        [](const std::pair<char16_t, int32_t>& p, char16_t v) { return p.first < v; });
    if (it == first_rule_.end() || it->first != c)
      first_rule_.insert(it, {c, static_cast<int32_t>(i)});
  }
}

int32_t PhoneTable::FirstRule(char16_t c) const {
  auto it = std::lower_bound(
      first_rule_.begin(), first_rule_.end(), c,
      [](const std::pair<char16_t, int32_t>& p, char16_t v) { return p.first < v; });
  return it != first_rule_.end() && it->first == c ? it->second : -1;
}

// Codes a word by applying, at each position, the first rule that fits. Additions to the target
// are checked against the word's length, so the code is never longer than the word. A word above
// kMaxWordLength gives 0 and leaves `out` untouched.
int32_t PhoneTable::Phonetic(std::u16string_view given, std::u16string& out) const {
  const size_t length = given.size();
  if (length > kMaxWordLength) return 0;
  auto is_digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  auto is_special = [](char16_t c) {
    return c == u'(' || c == u'-' || c == u'<' || c == u'^' || c == u'$';
  };
  // The working word, with room for the terminator and the look-ahead of the rules.
  std::array<char16_t, kMaxWordLength + 8> word{};
  std::copy(given.begin(), given.end(), word.begin());
  auto at = [&](size_t index) -> char16_t { return index < word.size() ? word[index] : 0; };
  std::u16string target;
  size_t i = 0;
  // True while position i holds text that a '<' rule has just written. It keeps such rules from
  // rewriting the same place without end.
  bool z = false;
  // The number of characters the current rule takes from the word.
  size_t k = 0;
  // Serves three uses in turn: the rule character after the matched part, the priority of a
  // following rule, and at last 1 for a rule with '<' or 0 for one without.
  int32_t m = -333;
  while (at(i) != 0) {
    char16_t ch = at(i);
    bool z0 = false;
    int32_t n = FirstRule(ch);
    while (n >= 0 && static_cast<size_t>(n) < rules_.size() &&
           !rules_[static_cast<size_t>(n)].first.empty() &&
           rules_[static_cast<size_t>(n)].first[0] == ch) {
      const std::u16string& rule = rules_[static_cast<size_t>(n)].first;
      auto rc = [&](size_t pos) -> char16_t { return pos < rule.size() ? rule[pos] : 0; };
      k = 1;
      int32_t p = 5;
      size_t pos = 1;
      // The literal part of the rule: k runs in the word and pos in the rule, until they differ or
      // a digit or special character comes.
      while (rc(pos) != 0 && rc(pos) == at(i + k) && !is_digit(rc(pos)) && !is_special(rc(pos))) {
        ++k;
        ++pos;
      }
      // A group takes one character: "(AEI)" accepts A, E or I, and pos then moves past the
      // closing parenthesis.
      if (rc(pos) == u'(' && IsLetter(at(i + k)) &&
          rule.find(at(i + k), pos + 1) != std::u16string::npos) {
        ++k;
        size_t close = rule.find(u')', pos + 1);
        pos = close == std::u16string::npos ? rule.size() : close + 1;
      }
      m = rc(pos);
      // k0 keeps the full match for the end-of-word tests, while a '-' hands one character back as
      // mere context. "SCH--" matches three characters and takes one; k does not fall below 1.
      const size_t k0 = k;
      while (rc(pos) == u'-' && k > 1) {
        --k;
        ++pos;
      }
      if (rc(pos) == u'<') ++pos;
      // A digit sets the priority of the rule; without one it stays at 5.
      if (is_digit(rc(pos))) {
        p = rc(pos) - u'0';
        ++pos;
      }
      // Steps onto the second '^' so that the test below sees a single one. The doubled sign is
      // looked for again once the rule is applied.
      if (rc(pos) == u'^' && rc(pos + 1) == u'^') ++pos;
      const char16_t c = rc(pos);
      // A rule fits when its text is used up, at the start of a word with '^', or at the end with
      // '$'. A '$' alone also wants a letter before the match, and "^$" asks for the whole word. A
      // letter left over here means that the rule did not match.
      const bool fits = c == 0 ||
                        (c == u'^' && (i == 0 || !IsLetter(at(i - 1))) &&
                         (rc(pos + 1) != u'$' || !IsLetter(at(i + k0)))) ||
                        (c == u'$' && i > 0 && IsLetter(at(i - 1)) && !IsLetter(at(i + k0)));
      if (!fits) {
        ++n;
        continue;
      }
      // Looks whether a rule beginning with the last matched character reaches further. With the
      // rules "AB" and "BC" and the word "ABC", "AB" is given up and the last two letters are left
      // to "BC". A '-' after the match switches this off.
      if (k > 1 && m != u'-' && at(i + k) != 0) {
        const char16_t c0 = at(i + k - 1);
        bool give_up = false;
        for (int32_t n0 = FirstRule(c0); n0 >= 0 && static_cast<size_t>(n0) < rules_.size() &&
                                         !rules_[static_cast<size_t>(n0)].first.empty() &&
                                         rules_[static_cast<size_t>(n0)].first[0] == c0;
             ++n0) {
          const std::u16string& follow = rules_[static_cast<size_t>(n0)].first;
          auto fc = [&](size_t q) -> char16_t { return q < follow.size() ? follow[q] : 0; };
          // Starts at k because c0, the first character of the following rule, is already part of
          // the match.
          size_t k2 = k;
          size_t q = 1;
          while (fc(q) != 0 && fc(q) == at(i + k2) && !is_digit(fc(q)) && !is_special(fc(q))) {
            ++k2;
            ++q;
          }
          if (fc(q) == u'(' && IsLetter(at(i + k2)) &&
              follow.find(at(i + k2), q + 1) != std::u16string::npos) {
            ++k2;
            size_t close = follow.find(u')', q + 1);
            q = close == std::u16string::npos ? follow.size() : close + 1;
          }
          while (fc(q) == u'-') ++q;
          if (fc(q) == u'<') ++q;
          int32_t priority = 5;
          if (is_digit(fc(q))) {
            priority = fc(q) - u'0';
            ++q;
          }
          m = priority;
          const bool follow_fits = fc(q) == 0 || (fc(q) == u'$' && !IsLetter(at(i + k2)));
          // The following rule wins only if it fits, covers at least one character beyond this
          // match and has a priority not below p.
          if (!follow_fits || k2 == k || priority < p) continue;
          give_up = true;
          break;
        }
        if (give_up) {
          ++n;
          continue;
        }
      }
      const std::u16string& replacement = rules_[static_cast<size_t>(n)].second;
      m = rule.find(u'<', 1) != std::u16string::npos ? 1 : 0;
      if (m == 1 && !z) {
        // The new text will be coded in its turn, so an equal character at the end of the target
        // is taken back to avoid doubling it.
        if (!target.empty() && !replacement.empty() &&
            (target.back() == ch || target.back() == replacement[0]))
          target.pop_back();
        // With "PH<" to "F", the word "PHONE" becomes "FONE", and the main loop goes on at the
        // same i with the F.
        size_t written = 0;
        for (; written < replacement.size() && at(i + written) != 0; ++written)
          word[i + written] = replacement[written];
        if (k > written) {
          // Close the gap: the rest of the word moves back to just after what was written.
          size_t from = i + k;
          size_t to = i + written;
          while (from < word.size() && word[from] != 0) word[to++] = word[from++];
          while (to < word.size()) word[to++] = 0;
        }
        ch = at(i);
        z = true;
        z0 = true;
      } else {
        // Stops on the last character taken; the ++i at the end of the main loop steps past it.
        i = i + k - 1;
        z = false;
        // The last character of the replacement is left to ch: of "KS", the K is added here and
        // the S below. Writing r + 1 keeps an empty replacement from wrapping around in size() -
        // 1.
        for (size_t r = 0; r + 1 < replacement.size(); ++r) {
          if (target.size() < length && (target.empty() || target.back() != replacement[r]))
            target.push_back(replacement[r]);
        }
        ch = replacement.empty() ? 0 : replacement.back();
        if (rule.find(u"^^", 1) != std::u16string::npos) {
          // Added here because z0 makes the main loop skip its own addition.
          if (ch != 0 && target.size() < length) target.push_back(ch);
          // The rest of the word is processed again from its start.
          size_t from = i + 1;
          size_t to = 0;
          while (from < word.size() && word[from] != 0) word[to++] = word[from++];
          while (to < word.size()) word[to++] = 0;
          // Position 0 counts as the start of a word, so '^' rules can fit again. At least one
          // character was dropped, so the restarts come to an end.
          i = 0;
          z0 = true;
        }
      }
      break;
    }
    if (!z0) {
      // Adds the last character of a replacement. Nothing is added while k is 0 or after a rule
      // with '<', where m is 1.
      if (k > 0 && m == 0 && target.size() < length && ch != 0) target.push_back(ch);
      ++i;
      z = false;
      k = 0;
    }
  }
  out = std::move(target);
  return static_cast<int32_t>(out.size());
}

}  // namespace qw::hunspell
