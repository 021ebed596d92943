/*
 * Loads dictionaries stored as base words with affix flags, and writes out the word forms those
 * flags stand for. The grammar file is read first, since it settles the code page and fills the
 * list of affix elements; each line of the word file is then expanded through the elements its
 * flags name and the forms go to the dictionary's word list. The ISpell and Hunspell decompressors
 * share that path and differ in how they read the grammar. Hunspell grammars also supply
 * substitutions, which the suggestion builder tries before the general near-miss search.
 */
#include "spelling/dictionaries/affix_dictionaries.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/code_page.h"
#include "base/utf.h"

namespace qw {
namespace {

// Control characters count as blank along with the space; a no-break space does not.
constexpr bool IsBlank(char16_t c) { return c <= u' '; }

std::u16string_view TrimBlanks(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// What stands before the first "#", trimmed.
std::u16string BeforeComment(std::u16string_view text) {
  // Without a "#" find answers npos and substr then takes the whole line.
  return std::u16string(TrimBlanks(text.substr(0, text.find(u'#'))));
}

// The blank-separated words of a line.
std::vector<std::u16string_view> SplitWords(std::u16string_view line) {
  // The words are views into the line, so the line must outlive them.
  std::vector<std::u16string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// The text after the first `count` words, trimmed.
std::u16string_view AfterWords(std::u16string_view line, int32_t count) {
  // For "SFX D y ies [^aeiou]y" and a count of 2 the rest is "y ies [^aeiou]y". A line with fewer
  // words gives an empty rest.
  size_t i = 0;
  for (int32_t n = 0; n < count; ++n) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
  }
  return TrimBlanks(line.substr(std::min(i, line.size())));
}

bool SameKeyword(std::u16string_view word, std::u16string_view keyword) {
  return CompareIgnoringCase(word, keyword) == 0;
}

// The shift by 20 turns the limit from bytes into whole megabytes for the message.
AffixDictionaryTooLargeError TooLarge(const std::string& file) {
  return AffixDictionaryTooLargeError("The file \"" + file + "\" is larger than " +
                                      std::to_string(CustomAffixDecompressor::kMaxFileSize >> 20) +
                                      " MB, more than a dictionary may be");
}

// Reads the whole file into memory or throws; it does not return a partial result. A directory or
// a missing file is refused before opening.
std::vector<uint8_t> ReadDictionaryFile(const std::u16string& path) {
  const std::string utf8 = Utf16ToUtf8(path);
  const std::filesystem::path file(utf8);
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error))
    throw DictionaryFileError("Cannot open file \"" + utf8 + "\"");
  const uintmax_t size = std::filesystem::file_size(file, error);
  if (!error && size > CustomAffixDecompressor::kMaxFileSize) {
    throw TooLarge(utf8);
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DictionaryFileError("Cannot open file \"" + utf8 + "\"");
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(size));
  char buffer[1 << 16];
  // The last block is usually short and puts the stream into a failed state, so the count has to
  // be tested too or the tail would be lost. A file of 100000 bytes comes as 65536, then 34464,
  // then nothing.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    // Tested again while reading, because the size query may have failed or the file may have
    // grown since.
    if (bytes.size() > CustomAffixDecompressor::kMaxFileSize) {
      throw TooLarge(utf8);
    }
  }
  // Reaching the end also stops the loop; bad() tells a real read error from that.
  if (in.bad()) throw DictionaryFileError("Cannot read file \"" + utf8 + "\"");
  return bytes;
}

uint32_t AnsiCodePage() { return static_cast<uint32_t>(SystemAnsiCodePage()); }

}  // namespace

// --- conditions and rules ------------------------------------------------------------------------

bool CharValidator::Accepts(char16_t c) const {
  if (any_char_) return true;
  // The set lists either the accepted or the refused characters. With "ey" and valid_ false, "t"
  // passes and "e" does not.
  return (chars_.find(c) != std::u16string::npos) == valid_;
}

bool RuleValidator::Accepts(std::u16string_view word, bool prefix) const {
  // A word shorter than the condition cannot match. The test also keeps the unsigned subtraction
  // below from wrapping round.
  if (word.size() < validators_.size()) return false;
  // Prefix conditions line up with the start of the word and suffix conditions with its end: two
  // validators on "carry" give offset 3 and look at "r" and "y".
  const size_t offset = prefix ? 0 : word.size() - validators_.size();
  for (size_t i = 0; i < validators_.size(); ++i) {
    if (!validators_[i].Accepts(word[offset + i])) return false;
  }
  return true;
}

std::u16string AffixRule::CleanRule(std::u16string_view text) { return BeforeComment(text); }

// Accepts a rule only if it has a condition and changes something. The cleaned text is a temporary
// that ends with the ParseRule call, so an implementation must copy whatever it keeps.
bool AffixRule::Parse(std::u16string_view text) {
  if (!ParseRule(CleanRule(text))) return false;
  const bool has_condition = force_valid_ || !validator_.Empty();
  return has_condition && (!strip_string_.empty() || !append_string_.empty());
}

// The word must already be in lower case, as AddRule lowers the rule's text before parsing it.
bool AffixRule::Matches(std::u16string_view lower_word) const {
  return force_valid_ || validator_.Accepts(lower_word, affix_->IsPrefix());
}

// Compares in lower case but edits the word as written, which keeps its capitals: "Carry" with
// strip "y" and append "ies" becomes "Carries". If the strip string is not there, nothing is cut
// and the affix is still added.
std::u16string AffixRule::MakeForm(std::u16string_view word, std::u16string_view lower_word) const {
  std::u16string form(word);
  const bool prefix = affix_->IsPrefix();
  if (!strip_string_.empty() && (prefix ? StartsWithText(strip_string_, lower_word)
                                        : EndsWithText(strip_string_, lower_word))) {
    if (prefix) {
      form.erase(0, std::min(form.size(), strip_string_.size()));
    } else {
      form.resize(form.size() - std::min(form.size(), strip_string_.size()));
    }
  }
  if (prefix) {
    form.insert(0, append_string_);
  } else {
    form += append_string_;
  }
  return form;
}

// The conditions stand before the arrow and the change after it, as in "[^aeiou] y > -y,ies".
bool ISpellAffixRule::ParseRule(std::u16string_view text) {
  const size_t arrow = text.find(u'>');
  if (arrow == std::u16string_view::npos) return false;
  return ParseConditions(text.substr(0, arrow)) && ParseChange(text.substr(arrow + 1));
}

// Blanks and brackets separate the groups, and each group tests one character of the word.
// "[^aeiou] y" gives two validators: not a vowel, then "y". Letters written together without a
// separator form one group, so any one of them matches.
bool ISpellAffixRule::ParseConditions(std::u16string_view text) {
  text = TrimBlanks(text);
  if (text == u".") {
    force_valid_ = true;
    return true;
  }
  std::u16string group;
  bool negated = false;
  const auto end_group = [&] {
    // Neighbouring separators, such as a bracket and the space after it, would otherwise add empty
    // validators.
    if (group.empty()) return;
    validator_.Add(CharValidator(false, std::move(group), !negated));
    // A moved-from string has unspecified content, so it is cleared before the next group collects
    // into it.
    group.clear();
    negated = false;
  };
  for (char16_t c : text) {
    if (c == u'\t' || c == u' ' || c == u'[' || c == u']') {
      end_group();
    } else if (c == u'^') {
      negated = true;
    } else {
      group.push_back(c);
    }
  }
  end_group();
  return !validator_.Empty();
}

// For "-y,ies" the comma is at 2, so "y" is stripped and "ies" appended; a plain "s" is just
// appended. A minus without a comma makes the rule invalid.
bool ISpellAffixRule::ParseChange(std::u16string_view text) {
  std::u16string change;
  for (char16_t c : text) {
    if (!IsBlank(c)) change.push_back(c);
  }
  if (!change.empty() && change.front() == u'-') {
    const size_t comma = change.find(u',');
    if (comma == std::u16string::npos) return false;
    strip_string_ = change.substr(1, comma - 1);
    append_string_ = change.substr(comma + 1);
  } else {
    append_string_ = std::move(change);
  }
  return true;
}

// Takes the text after the flag: strip string, append string, condition. A strip string of "0"
// means there is nothing to strip.
bool HunspellAffixRule::ParseRule(std::u16string_view text) {
  const std::vector<std::u16string_view> words = SplitWords(text);
  if (words.size() < 3) return false;
  strip_string_ = words[0] == u"0" ? std::u16string() : std::u16string(words[0]);
  append_string_ = std::u16string(words[1]);
  const std::u16string_view condition = words[2];
  if (condition == u".") {
    force_valid_ = true;
    return true;
  }
  // Each pass adds one validator for one character of the word. "[^aeiou]y" closes its bracket at
  // 7, giving a negated "aeiou", and goes on at 8 with "y".
  for (size_t i = 0; i < condition.size(); ++i) {
    const char16_t c = condition[i];
    if (c == u'.') {
      validator_.Add(CharValidator(true, {}, true));
    } else if (c == u'[') {
      const size_t close = condition.find(u']', i + 1);
      if (close == std::u16string_view::npos) return false;
      std::u16string_view set = condition.substr(i + 1, close - i - 1);
      const bool negated = !set.empty() && set.front() == u'^';
      if (negated) set.remove_prefix(1);
      validator_.Add(CharValidator(false, std::u16string(set), !negated));
      // Continues on the closing bracket; the loop's own increment then steps past it.
      i = close;
    } else {
      validator_.Add(CharValidator(false, std::u16string(1, c), true));
    }
  }
  return !validator_.Empty();
}

// --- affix elements ------------------------------------------------------------------------------

bool CustomAffixElement::AddRule(std::u16string_view definition) {
  std::unique_ptr<AffixRule> rule = CreateRule();
  if (!rule->Parse(ToLower(definition, static_cast<int32_t>(lang_id_)))) return false;
  rules_.push_back(std::move(rule));
  return true;
}

// Adds one form for each rule that matches, so a word that fits no rule adds nothing. The rules
// are tested on the lowered word, while the forms are built from the word as given.
void CustomAffixElement::AddWordforms(std::u16string_view word, SpellCheckerStrings& forms) const {
  const std::u16string lower = ToLower(word, static_cast<int32_t>(lang_id_));
  for (const auto& rule : rules_) {
    if (rule->Matches(lower)) forms.Add(rule->MakeForm(word, lower));
  }
}

// The rule is given its element because it later asks that element whether it is a prefix. The
// element must therefore outlive its rules and stay at its address.
std::unique_ptr<AffixRule> ISpellPrefix::CreateRule() {
  return std::make_unique<ISpellAffixRule>(*this);
}
std::unique_ptr<AffixRule> ISpellSuffix::CreateRule() {
  return std::make_unique<ISpellAffixRule>(*this);
}
std::unique_ptr<AffixRule> HunspellPrefix::CreateRule() {
  return std::make_unique<HunspellAffixRule>(*this);
}
std::unique_ptr<AffixRule> HunspellSuffix::CreateRule() {
  return std::make_unique<HunspellAffixRule>(*this);
}

CustomAffixElement& AffixList::Add(std::unique_ptr<CustomAffixElement> element) {
  elements_.push_back(std::move(element));
  return *elements_.back();
}

// The key alone is not enough, since one letter can name both a prefix and a suffix.
CustomAffixElement* AffixList::Find(char16_t key, bool prefix) const {
  for (const auto& element : elements_) {
    if (element->Key() == key && element->IsPrefix() == prefix) return element.get();
  }
  return nullptr;
}

// --- decompressors -------------------------------------------------------------------------------

CustomAffixDecompressor::CustomAffixDecompressor(AffixCompressionDictionary& dictionary)
    : dictionary_(&dictionary) {}

void CustomAffixDecompressor::LoadFromFile(const std::u16string& path) {
  LoadFromStream(ReadDictionaryFile(path));
}

// The order matters: the header yields the code page, and the lines can be decoded only with it.
// The state is reset just before parsing so that nothing from an earlier grammar carries over into
// it.
void CustomAffixDecompressor::LoadFromStream(std::span<const uint8_t> bytes) {
  alphabet_.clear();
  ReadGrammarHeader(bytes);
  wordforms_.SetCodePage(code_page_);
  SpellCheckerStrings lines(code_page_);
  lines.LoadFromBytes(bytes);
  ResetGrammarState();
  ParseGrammarLines(lines);
}

std::u16string CustomAffixDecompressor::CleanLine(std::u16string_view line) {
  return BeforeComment(line);
}

void CustomAffixDecompressor::ParseGrammarLines(const SpellCheckerStrings& lines) {
  for (int32_t i = 0; i < lines.Count(); ++i) {
    const std::u16string line = CleanLine(lines.GetItem(i));
    if (!line.empty()) ParseGrammarLine(line);
  }
}

// A flag that appears again adds its rules to the existing element. The factory then does not run,
// so the first definition's combine setting stands.
template <typename Make>
CustomAffixElement& CustomAffixDecompressor::FindOrAdd(char16_t key, bool prefix, Make&& make) {
  if (CustomAffixElement* found = affixes_.Find(key, prefix)) return *found;
  return affixes_.Add(make());
}

// Leaves the forms of one line in wordforms_, the bare word first. "carry/DS" is the word "carry"
// with the flags D and S; a line without a slash has no flags and yields the word alone.
void CustomAffixDecompressor::ExpandWordDefinition(std::u16string_view definition) {
  const std::u16string line = CleanLine(definition);
  const size_t slash = line.find(u'/');
  const std::u16string_view word = std::u16string_view(line).substr(0, slash);
  const std::u16string_view flags = slash == std::u16string::npos
                                        ? std::u16string_view()
                                        : std::u16string_view(line).substr(slash + 1);
  // Cleared before the empty-word exit, so that such a line does not repeat the previous word's
  // forms.
  wordforms_.Clear();
  if (word.empty()) return;
  prefixes_.clear();
  suffixes_.clear();
  wordforms_.Add(word);
  for (char16_t flag : flags) {
    // Searches the whole list instead of stopping at the first hit, because one flag can stand for
    // a prefix and a suffix.
    for (int32_t i = 0; i < affixes_.Count(); ++i) {
      const CustomAffixElement& element = affixes_[i];
      if (element.Key() != flag) continue;
      (element.IsPrefix() ? prefixes_ : suffixes_).push_back(&element);
    }
  }
  // A few flags with many rules that combine multiply: one word's forms stop at their cap, and
  // the load's budget is checked as they grow.
  const auto full = [this] {
    // total_forms_ covers the earlier words; PopulateWordForms adds this word's count after the
    // expansion, so it is not counted twice here.
    if (total_forms_ + wordforms_.Count() > max_word_forms_) {
      throw AffixDictionaryTooLargeError("The dictionary expands into more than " +
                                         std::to_string(max_word_forms_) +
                                         " word forms, more than it may hold");
    }
    // Tested after an element has added all its forms, so a word can end somewhat above the cap.
    return wordforms_.Count() >= kMaxFormsPerWord;
  };
  for (const CustomAffixElement* prefix : prefixes_) {
    const int32_t first = wordforms_.Count();
    prefix->AddWordforms(word, wordforms_);
    if (full()) return;
    if (!prefix->CanCombine()) continue;
    // Fixes the range of forms this prefix made before suffixes are appended behind it. With one
    // prefix rule first is 1 and last is 2, so only that form takes suffixes, and the results are
    // not expanded again.
    const int32_t last = wordforms_.Count();
    for (int32_t f = first; f < last; ++f) {
      // Copied first, since the suffixes append to the very list this form is read from.
      const std::u16string form(wordforms_.GetItem(f));
      for (const CustomAffixElement* suffix : suffixes_) {
        if (!suffix->CanCombine()) continue;
        suffix->AddWordforms(form, wordforms_);
        if (full()) return;
      }
    }
  }
  // Every suffix is applied to the bare word, whether or not it may combine with a prefix.
  for (const CustomAffixElement* suffix : suffixes_) {
    suffix->AddWordforms(word, wordforms_);
    if (full()) return;
  }
}

// Answers false when the load was cancelled; some of the word's forms may already be in the list
// by then.
bool CustomAffixDecompressor::PopulateWordForms(std::u16string_view definition,
                                                SpellCheckerWordList& word_list) {
  ExpandWordDefinition(definition);
  total_forms_ += wordforms_.Count();
  for (int32_t i = 0; i < wordforms_.Count(); ++i) {
    if (dictionary_->LoadCanceled()) return false;
    word_list.Add(wordforms_.GetItem(i));
  }
  return true;
}

// The bytes are not consulted: the code page comes from the dictionary, or from the system when
// the dictionary has 0, and the alphabet follows from it.
void ISpellDecompressor::ReadGrammarHeader(std::span<const uint8_t> /*bytes*/) {
  code_page_ = Dictionary().CodePage() != 0 ? Dictionary().CodePage() : AnsiCodePage();
  alphabet_ = GetAlphabet(code_page_, false);
}

void ISpellDecompressor::ResetGrammarState() {
  current_affix_ = nullptr;
  current_state_ = AffixElementState::None;
}

bool ISpellDecompressor::IsIgnoredKeyword(std::u16string_view keyword) {
  static constexpr std::u16string_view kKeywords[] = {
      u"allaffixes",    u"altstringtype", u"altstringchar", u"boundarychars",
      u"defstringtype", u"stringchar",    u"wordchars"};
  return std::any_of(std::begin(kKeywords), std::end(kKeywords),
                     [&](std::u16string_view k) { return SameKeyword(keyword, k); });
}

// Reads up to the colon: "*D:" gives the key D and can_combine true. If several other characters
// stand there the last one is the key; with none the answer is false.
bool ISpellDecompressor::ParseFlagSpec(std::u16string_view text, char16_t& key, bool& can_combine) {
  key = 0;
  can_combine = false;
  for (char16_t c : text) {
    if (c == u':') break;
    if (IsBlank(c)) continue;
    if (c == u'*') {
      can_combine = true;
    } else {
      key = c;
    }
  }
  return key != 0;
}

// Anything but the prefix state makes a suffix, so the caller has to rule out the state None
// first.
CustomAffixElement& ISpellDecompressor::CreateAffixElement(char16_t key, bool can_combine) {
  const bool prefix = current_state_ == AffixElementState::Prefix;
  const uint32_t language = Dictionary().Language();
  return FindOrAdd(key, prefix, [&]() -> std::unique_ptr<CustomAffixElement> {
    if (prefix) return std::make_unique<ISpellPrefix>(key, can_combine, language);
    return std::make_unique<ISpellSuffix>(key, can_combine, language);
  });
}

void ISpellDecompressor::ParseGrammarLine(std::u16string_view line) {
  const std::vector<std::u16string_view> words = SplitWords(line);
  if (words.empty()) return;
  const std::u16string_view keyword = words.front();
  if (IsIgnoredKeyword(keyword)) {
    // Such a keyword also closes the current section: later flag lines are ignored until
    // "prefixes" or "suffixes" comes again.
    ResetGrammarState();
  } else if (SameKeyword(keyword, u"prefixes")) {
    current_state_ = AffixElementState::Prefix;
    current_affix_ = nullptr;
  } else if (SameKeyword(keyword, u"suffixes")) {
    current_state_ = AffixElementState::Suffix;
    current_affix_ = nullptr;
  } else if (SameKeyword(keyword, u"flag")) {
    char16_t key = 0;
    bool can_combine = false;
    // Cleared before the flag is parsed, so that after an unusable flag line the rules below it
    // are dropped instead of joining the previous flag.
    current_affix_ = nullptr;
    if (current_state_ != AffixElementState::None &&
        ParseFlagSpec(AfterWords(line, 1), key, can_combine))
      current_affix_ = &CreateAffixElement(key, can_combine);
  } else if (current_affix_ != nullptr) {
    // Any other line under a flag is tried as a rule; one that does not parse is passed over
    // without an error.
    current_affix_->AddRule(line);
  }
}

HunspellDecompressor::HunspellDecompressor(OpenOfficeDictionary& dictionary)
    : CustomAffixDecompressor(dictionary), office_dictionary_(&dictionary) {}

// Scans the raw bytes because the code page needed to decode them is itself named in the file. The
// first TRY and the first SET count, in either order, and the scan stops once both are found.
void HunspellDecompressor::ReadGrammarHeader(std::span<const uint8_t> bytes) {
  // The header words are ASCII; the try characters are decoded once the code page is known.
  std::string try_bytes;
  bool have_try = false;
  bool have_set = false;
  uint32_t code_page = 0;
  size_t i = 0;
  while (i < bytes.size() && !(have_try && have_set)) {
    size_t end = i;
    while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
    std::string_view line(reinterpret_cast<const char*>(bytes.data()) + i, end - i);
    line = line.substr(0, line.find('#'));
    std::vector<std::string_view> words;
    for (size_t p = 0; p < line.size();) {
      while (p < line.size() && static_cast<uint8_t>(line[p]) <= ' ') ++p;
      const size_t start = p;
      while (p < line.size() && static_cast<uint8_t>(line[p]) > ' ') ++p;
      if (p > start) words.push_back(line.substr(start, p - start));
    }
    if (words.size() >= 2) {
      std::string first(words[0]);
      // The cast to unsigned comes first because std::tolower is undefined for negative values,
      // which bytes above 127 can be in a signed char.
      std::transform(first.begin(), first.end(), first.begin(), [](char c) {
        return static_cast<char>(std::tolower(static_cast<uint8_t>(c)));
      });
      if (first == "try" && !have_try) {
        try_bytes = words[1];
        have_try = true;
      } else if (first == "set" && !have_set) {
        code_page = CodePageOfCharsetName(words[1]);
        have_set = true;
      }
    }
    // Steps over one line-end byte. After a carriage return the line feed then gives an empty
    // line, which has no words and is ignored.
    i = end + 1;
  }
  code_page_ = code_page != 0 ? code_page : AnsiCodePage();
  if (!have_try) {
    alphabet_ = GetAlphabet(code_page_, false);
    return;
  }
  // The raw characters could not be decoded in the loop, as SET may follow TRY.
  const std::u16string decoded = ToUpper(DecodeText(
      std::span(reinterpret_cast<const uint8_t*>(try_bytes.data()), try_bytes.size()), code_page_));
  alphabet_.clear();
  // Keeps letters once each, in the file's order: "esE'" is raised to "ESE'" and leaves "ES".
  for (char16_t c : decoded) {
    if (IsLetterChar(c) && alphabet_.find(c) == std::u16string::npos) alphabet_.push_back(c);
  }
}

// The substitutions belong to the dictionary, which outlives this object, so they are cleared here
// to keep a second grammar from adding to the first.
void HunspellDecompressor::ResetGrammarState() {
  current_key_ = 0;
  current_key_can_combine_ = false;
  rep_count_ = 0;
  office_dictionary_->Substitutions().Clear();
}

CustomAffixElement& HunspellDecompressor::CreateAffixElement(char16_t key, bool prefix) {
  const uint32_t language = Dictionary().Language();
  const bool can_combine = current_key_can_combine_;
  return FindOrAdd(key, prefix, [&]() -> std::unique_ptr<CustomAffixElement> {
    if (prefix) return std::make_unique<HunspellPrefix>(key, can_combine, language);
    return std::make_unique<HunspellSuffix>(key, can_combine, language);
  });
}

void HunspellDecompressor::ParseGrammarLine(std::u16string_view line) {
  const std::vector<std::u16string_view> words = SplitWords(line);
  if (words.empty()) return;
  const std::u16string_view keyword = words.front();
  const bool prefix = SameKeyword(keyword, u"PFX");
  if (prefix || SameKeyword(keyword, u"SFX")) {
    // A flag is exactly one character; lines with longer flags are ignored.
    if (words.size() < 2 || words[1].size() != 1) return;
    const char16_t flag = words[1].front();
    // A flag different from the last one marks a header such as "SFX D Y 4", from which only the
    // combine setting is taken. The following lines with the same flag are its rules.
    if (flag != current_key_) {
      current_key_ = flag;
      current_key_can_combine_ = words.size() > 2 && SameKeyword(words[2], u"Y");
      return;
    }
    CreateAffixElement(flag, prefix).AddRule(AfterWords(line, 2));
  } else if (SameKeyword(keyword, u"REP")) {
    // The first REP line carries the number of pairs: after "REP 2" the next two REP lines are
    // read as pairs, and the one after that as a new count.
    if (rep_count_ == 0) {
      int32_t count = 0;
      if (words.size() > 1) {
        const std::string number = Utf16ToUtf8(words[1]);
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), count);
        // The whole word must be a non-negative number; "12x" counts as 0, and the next REP line
        // is then read as a count again.
        if (error != std::errc() || end != number.data() + number.size() || count < 0) count = 0;
      }
      rep_count_ = count;
      return;
    }
    const std::u16string lower = ToLower(line, static_cast<int32_t>(Dictionary().Language()));
    const std::vector<std::u16string_view> pair = SplitWords(lower);
    // The first word is the keyword itself, so "REP f ph" maps "f" to "ph". A line with too few
    // words adds nothing but still uses up one of the count.
    if (pair.size() >= 3) office_dictionary_->Substitutions().Add(pair[1], pair[2]);
    --rep_count_;
  } else if (SameKeyword(keyword, u"TRY")) {
    Dictionary().SetAlphabet(std::u16string(AfterWords(line, 1)));
  }
}

// --- dictionaries --------------------------------------------------------------------------------

AffixCompressionDictionary::AffixCompressionDictionary(ISpellCheckerDictionaryHost* spell_checker)
    : SpellCheckerDictionary(spell_checker) {}

AffixCompressionDictionary::~AffixCompressionDictionary() = default;

// The paths are copied only from another affix dictionary. The setters unload this dictionary if a
// path differs, so its words do not remain from the old files.
void AffixCompressionDictionary::Assign(const CustomSpellCheckerDictionary& source) {
  SpellCheckerDictionary::Assign(source);
  if (const auto* affix = dynamic_cast<const AffixCompressionDictionary*>(&source)) {
    SetDictionaryPath(affix->DictionaryPath());
    SetGrammarPath(affix->GrammarPath());
  }
}

std::u16string AffixCompressionDictionary::GetDisplayName() const {
  return DisplayNameWithFile(SpellCheckerDictionary::GetDisplayName(), dictionary_path_);
}

void AffixCompressionDictionary::SetDictionaryPath(std::u16string path) {
  if (path == dictionary_path_) return;
  // The loaded words came from the old file and must go before the path changes. Setting the same
  // path again returns earlier and keeps them.
  Unload();
  dictionary_path_ = std::move(path);
}

void AffixCompressionDictionary::SetGrammarPath(std::u16string path) {
  if (path == grammar_path_) return;
  Unload();
  grammar_path_ = std::move(path);
}

// The follow-up step runs only for a grammar whose load was not cancelled.
void AffixCompressionDictionary::LoadGrammar(CustomAffixDecompressor& decompressor) {
  decompressor.LoadFromFile(grammar_path_);
  if (!LoadCanceled()) AfterGrammarLoaded(decompressor);
}

// Needs the grammar to be loaded already: its code page is the one used to decode the word file.
SpellCheckerStrings AffixCompressionDictionary::LoadWordLines(
    const CustomAffixDecompressor& decompressor) {
  SpellCheckerStrings lines(decompressor.CodePage());
  lines.LoadFromBytes(ReadDictionaryFile(dictionary_path_));
  return lines;
}

// Cancelling ends with false, while a file that cannot be read or is too large leaves as an
// exception. The decompressor exists only during the load; the expanded words stay in the word
// list.
bool AffixCompressionDictionary::DoLoad() {
  std::unique_ptr<CustomAffixDecompressor> decompressor = CreateDecompressor();
  LoadGrammar(*decompressor);
  if (LoadCanceled()) return false;
  const SpellCheckerStrings lines = LoadWordLines(*decompressor);
  // Every line is a word definition, a first line holding the count included. A cancelled load
  // ends without a message: it is not loaded.
  for (int32_t i = 0; i < lines.Count(); ++i) {
    if (LoadCanceled()) return false;
    if (!decompressor->PopulateWordForms(lines.GetItem(i), WordList())) return false;
  }
  return true;
}

std::unique_ptr<CustomAffixDecompressor> ISpellDictionary::CreateDecompressor() {
  return std::make_unique<ISpellDecompressor>(*this);
}

OpenOfficeDictionary::OpenOfficeDictionary(ISpellCheckerDictionaryHost* spell_checker)
    : AffixCompressionDictionary(spell_checker),
      substitutions_(std::make_unique<SpellCheckerReplacementList>(true)) {}

OpenOfficeDictionary::~OpenOfficeDictionary() = default;

std::unique_ptr<CustomAffixDecompressor> OpenOfficeDictionary::CreateDecompressor() {
  return std::make_unique<HunspellDecompressor>(*this);
}

// Runs between the grammar and the word file: the dictionary takes over the code page found in the
// grammar, and the pairs, so far in file order, are sorted.
void OpenOfficeDictionary::AfterGrammarLoaded(CustomAffixDecompressor& decompressor) {
  SetCodePage(decompressor.CodePage());
  substitutions_->SortByText();
}

bool OpenOfficeDictionary::DoUnload() {
  substitutions_->Clear();
  return AffixCompressionDictionary::DoUnload();
}

std::unique_ptr<SpellCheckerSuggestionBuilder> OpenOfficeDictionary::CreateSuggestionBuilder() {
  return std::make_unique<OpenOfficeSuggestionBuilder>(*this);
}

// Tries each substitution at every place where its text occurs in the word, one place at a time,
// and keeps the results the dictionary knows. With "f" to "ph", "fone" gives "phone". The general
// near-miss search follows.
void OpenOfficeSuggestionBuilder::BuildSuggestions() {
  const SpellCheckerReplacementList& substitutions = dictionary_->Substitutions();
  const std::u16string& word = Word();
  for (int32_t i = 0; i < substitutions.Count(); ++i) {
    const SpellCheckerReplacement& substitution = substitutions.GetItem(i);
    const std::u16string& text = substitution.Text();
    // An empty text would be found at every position of the word.
    if (text.empty()) continue;
    // Resumes one character further on, so overlapping occurrences are tried as well.
    for (size_t at = word.find(text); at != std::u16string::npos; at = word.find(text, at + 1)) {
      // Starts again from the original word, so that two replacements do not pile up in one
      // candidate.
      std::u16string candidate = word;
      candidate.replace(at, text.size(), substitution.Replacement());
      if (dictionary_->HasWordLocked(candidate)) Suggestions().Add(candidate, dictionary_, 1);
      if (TimedOut()) AbortSearch();
    }
  }
  NearMissStrategy::BuildSuggestions();
}

}  // namespace qw
