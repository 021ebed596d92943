// Reading an affix file: a first pass finds FLAG and SET, a second pass, in the code page SET
// names, dispatches every line to the reader of its keyword. Blocks (PFX, SFX, REP, ...) pull
// their entry lines from the line reader themselves.
#include <algorithm>
#include <functional>

#include "base/utf.h"
#include "spelling/hunspell/affix_manager.h"
#include "spelling/text/text_utils.h"

namespace qw::hunspell {
namespace {

// Affix file lines of this many UTF-16 units or more read as empty lines.
constexpr size_t kAffixLineLimit = 4096;

struct LineResult {
  size_t processed = 0;
  bool ok = true;
};

// Runs `token(field, index)` over the fields while it succeeds.
template <typename Token>
LineResult ProcessTokens(const std::vector<std::u16string_view>& fields, Token&& token) {
  LineResult result;
  for (size_t k = 0; k < fields.size() && result.ok; ++k) {
    result.ok = token(fields[k], k);
    ++result.processed;
  }
  return result;
}

void ReplaceFirstUnderscore(std::u16string& text, std::u16string_view by) {
  size_t pos = text.find(u'_');
  if (pos != std::u16string::npos) text.replace(pos, 1, by);
}

struct ConditionElement {
  std::u16string_view chars;  // the group's characters, or the one character
  bool group = false;
  bool negated = false;
  bool any = false;

  bool Matches(char16_t c) const {
    if (any) return true;
    if (!group) return chars[0] == c;
    return (chars.find(c) != std::u16string_view::npos) != negated;
  }
};

// Splits a condition into elements; false when a group is not closed.
bool ParseCondition(std::u16string_view condition, std::vector<ConditionElement>& elements) {
  elements.clear();
  for (size_t i = 0; i < condition.size();) {
    ConditionElement element;
    if (condition[i] == u'[') {
      size_t close = condition.find(u']', i + 1);
      if (close == std::u16string_view::npos) return false;
      element.group = true;
      size_t start = i + 1;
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
  return true;
}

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

}  // namespace

class AffixManager::Reader {
 public:
  explicit Reader(AffixManager& manager) : m_(manager), words_(manager.words_) {}

  void Run(std::span<const uint8_t> bytes) {
    words_.SetCodePage(kCodePageLatin1);
    {
      LineReader reader(ReadText(bytes, kCodePageLatin1), kAffixLineLimit);
      keywords_.clear();
      AddEncodingReaders();
      Dispatch(reader);
    }
    LineReader reader(ReadFileText(bytes, words_.CodePage()), kAffixLineLimit);
    m_.existent_affix_flags_.assign(65536, 0);
    keywords_.clear();
    AddReaders();
    Dispatch(reader);
    m_.BuildLookup();
    if (!m_.has_keyboard_string_) m_.keyboard_string_ = u"qwertyuiop|asdfghjkl|zxcvbnm";
    if (m_.compound_part_min_ == -1) m_.compound_part_min_ = 3;
  }

 private:
  using Handler = std::function<bool(std::u16string_view line, LineReader& reader)>;
  struct Keyword {
    std::u16string_view keyword;
    bool repeatable;
    Handler handler;
    bool active = true;
  };

  void Dispatch(LineReader& reader) {
    std::u16string_view line;
    while (reader.NextLine(line)) {
      line = RemoveLineBreak(line);
      if (line.empty()) continue;
      for (Keyword& keyword : keywords_) {
        if (!keyword.active || !line.starts_with(keyword.keyword)) continue;
        if (!keyword.handler(line, reader)) {
          // The record belongs to this load: the last error wins, reading goes on.
          m_.error_ =
              ReadError{u"Error: attribute " + std::u16string(keyword.keyword) + u" has wrong data",
                        reader.LineIndex()};
        }
        if (!keyword.repeatable) keyword.active = false;
      }
    }
  }

  void Add(std::u16string_view keyword, bool repeatable, Handler handler) {
    keywords_.push_back(Keyword{keyword, repeatable, std::move(handler)});
  }

  AffixFlagMode Mode() const { return words_.FlagMode(); }

  // Forms of the keyword values.
  bool FlagValue(std::u16string_view line, Flag& target) {
    SplitFields(line, fields_);
    if (fields_.size() < 2) return false;
    if (target != 0 && target < kDefaultForbiddenWordFlag) return false;
    target = DecodeFlag(fields_[1], Mode());
    return true;
  }
  bool StringValue(std::u16string_view line, std::u16string& target, bool& set) {
    SplitFields(line, fields_);
    if (set || fields_.size() < 2) return false;
    target.assign(fields_[1]);
    set = true;
    return true;
  }
  bool NumberValue(std::u16string_view line, int32_t& target) {
    if (target != -1) return false;
    SplitFields(line, fields_);
    if (fields_.size() < 2) return false;
    target = ParseCardinal(fields_[1]);
    return true;
  }
  Handler Flagged(Flag AffixManager::*member) {
    return [this, member](std::u16string_view line, LineReader&) {
      return FlagValue(line, m_.*member);
    };
  }
  Handler Switch(bool AffixManager::*member) {
    return [this, member](std::u16string_view, LineReader&) {
      m_.*member = true;
      return true;
    };
  }
  Handler Text(std::u16string AffixManager::*member, bool AffixManager::*set) {
    return [this, member, set](std::u16string_view line, LineReader&) {
      return StringValue(line, m_.*member, m_.*set);
    };
  }

  void AddEncodingReaders() {
    Add(u"FLAG", false, [this](std::u16string_view line, LineReader&) {
      if (line.find(u"long") != std::u16string_view::npos)
        words_.SetFlagMode(AffixFlagMode::TwoCharacters);
      if (line.find(u"num") != std::u16string_view::npos) words_.SetFlagMode(AffixFlagMode::Number);
      if (line.find(u"UTF-8") != std::u16string_view::npos) {
        words_.SetFlagMode(AffixFlagMode::Unicode);
        words_.SetCodePage(kCodePageUtf8);
      }
      return true;
    });
    Add(u"SET", false, [this](std::u16string_view line, LineReader&) {
      SplitFields(line, fields_);
      if (fields_.size() < 2) return false;
      words_.SetCodePage(CodePageOfCharsetName(fields_[1]));
      return true;
    });
  }

  void AddReaders() {
    Add(u"PFX", true,
        [this](std::u16string_view line, LineReader& r) { return ReadAffixBlock(line, r, true); });
    Add(u"SFX", true,
        [this](std::u16string_view line, LineReader& r) { return ReadAffixBlock(line, r, false); });
    Add(u"REP", true, [this](std::u16string_view line, LineReader& r) {
      return ReadReplaceBlock(
          line, r, u"REP", [this](ReplaceEntry e) { m_.replace_table_.push_back(std::move(e)); },
          [this] { m_.replace_table_.clear(); });
    });
    Add(u"TRY", false, Text(&AffixManager::try_chars_, &AffixManager::has_try_chars_));
    Add(u"KEY", false, Text(&AffixManager::keyboard_string_, &AffixManager::has_keyboard_string_));
    Add(u"COMPLEXPREFIXES", false, [this](std::u16string_view, LineReader&) {
      words_.SetComplexPrefixes(true);
      return true;
    });
    Add(u"COMPOUNDFLAG", false, Flagged(&AffixManager::compound_flag_));
    Add(u"COMPOUNDBEGIN", false, [this](std::u16string_view line, LineReader&) {
      return FlagValue(line, words_.ComplexPrefixes() ? m_.compound_end_ : m_.compound_begin_);
    });
    Add(u"COMPOUNDEND", false, [this](std::u16string_view line, LineReader&) {
      return FlagValue(line, words_.ComplexPrefixes() ? m_.compound_begin_ : m_.compound_end_);
    });
    Add(u"COMPOUNDMIDDLE", false, Flagged(&AffixManager::compound_middle_));
    Add(u"COMPOUNDWORDMAX", false, [this](std::u16string_view line, LineReader&) {
      return NumberValue(line, m_.compound_word_max_);
    });
    Add(u"COMPOUNDROOT", false, Flagged(&AffixManager::compound_root_));
    Add(u"COMPOUNDPERMITFLAG", false, Flagged(&AffixManager::compound_permit_));
    Add(u"COMPOUNDFORBIDFLAG", false, Flagged(&AffixManager::compound_forbid_));
    Add(u"CHECKCOMPOUNDDUP", false, Switch(&AffixManager::check_compound_dup_));
    Add(u"CHECKCOMPOUNDREP", false, Switch(&AffixManager::check_compound_rep_));
    Add(u"CHECKCOMPOUNDTRIPLE", false, Switch(&AffixManager::check_compound_triple_));
    Add(u"SIMPLIFIEDTRIPLE", false, Switch(&AffixManager::simplified_triple_));
    Add(u"CHECKCOMPOUNDCASE", false, Switch(&AffixManager::check_compound_case_));
    Add(u"NOSUGGEST", false, Flagged(&AffixManager::no_suggest_));
    Add(u"FORBIDDENWORD", false, [this](std::u16string_view line, LineReader&) {
      Flag flag = words_.ForbiddenWordFlag();
      bool ok = FlagValue(line, flag);
      words_.SetForbiddenWordFlag(flag);
      return ok;
    });
    Add(u"LEMMA_PRESENT", false, Flagged(&AffixManager::lemma_present_));
    Add(u"CIRCUMFIX", false, Flagged(&AffixManager::circumfix_));
    Add(u"ONLYINCOMPOUND", false, Flagged(&AffixManager::in_compound_only_));
    Add(u"PSEUDOROOT", false, Flagged(&AffixManager::need_affix_));
    Add(u"NEEDAFFIX", false, Flagged(&AffixManager::need_affix_));
    Add(u"COMPOUNDMIN", false, [this](std::u16string_view line, LineReader&) {
      if (!NumberValue(line, m_.compound_part_min_)) return false;
      if (m_.compound_part_min_ <= 0) m_.compound_part_min_ = 1;
      return true;
    });
    Add(u"COMPOUNDSYLLABLE", false, [this](std::u16string_view line, LineReader&) {
      SplitFields(line, fields_);
      if (fields_.size() < 2) return false;
      m_.max_compound_syllable_ = ParseCardinal(fields_[1]);
      m_.compound_vowels_ = fields_.size() > 2 ? std::u16string(fields_[2]) : u"aeiouAEIOU";
      m_.has_compound_vowels_ = true;
      return true;
    });
    Add(u"SYLLABLENUM", false,
        Text(&AffixManager::syllable_num_, &AffixManager::has_syllable_num_));
    Add(u"WORDCHARS", false, Text(&AffixManager::word_chars_, &AffixManager::has_word_chars_));
    Add(u"IGNORE", false, [this](std::u16string_view line, LineReader&) {
      SplitFields(line, fields_);
      if (!words_.IgnoredChars().empty() || fields_.size() < 2) return false;
      words_.SetIgnoredChars(std::u16string(fields_[1]));
      return true;
    });
    Add(u"ICONV", false, [this](std::u16string_view line, LineReader& r) {
      return ReadReplaceBlock(
          line, r, u"ICONV", [this](ReplaceEntry e) { m_.input_convert_.Add(std::move(e)); },
          [this] { m_.input_convert_.Clear(); });
    });
    Add(u"OCONV", false, [this](std::u16string_view line, LineReader& r) {
      return ReadReplaceBlock(
          line, r, u"OCONV", [this](ReplaceEntry e) { m_.output_convert_.Add(std::move(e)); },
          [this] { m_.output_convert_.Clear(); });
    });
    Add(u"CHECKCOMPOUNDPATTERN", true, [this](std::u16string_view line, LineReader& r) {
      return ReadCompoundPatternBlock(line, r);
    });
    Add(u"COMPOUNDRULE", true,
        [this](std::u16string_view line, LineReader& r) { return ReadCompoundRuleBlock(line, r); });
    Add(u"MAP", true, [this](std::u16string_view line, LineReader& r) {
      return ReadSimpleBlock(line, r, u"MAP", 2, m_.map_table_);
    });
    Add(u"BREAK", true, [this](std::u16string_view line, LineReader& r) {
      return ReadSimpleBlock(line, r, u"BREAK", 2, m_.break_table_);
    });
    Add(u"LANG", false, [this](std::u16string_view line, LineReader&) {
      SplitFields(line, fields_);
      if (fields_.size() < 2) return false;
      int32_t language = LanguageCodeToId(fields_[1]);
      if (language != 0) m_.SetLanguage(language);
      return true;
    });
    Add(u"VERSION", false, [this](std::u16string_view line, LineReader&) {
      std::u16string_view rest = line.size() > 7 ? line.substr(7) : std::u16string_view();
      while (!rest.empty() && (rest.front() == u' ' || rest.front() == u'\t'))
        rest.remove_prefix(1);
      m_.version_.assign(rest);
      return true;
    });
    Add(u"NOSPLITSUGS", false, Switch(&AffixManager::no_split_suggestions_));
    Add(u"MAXNGRAMSUGS", false, [this](std::u16string_view line, LineReader&) {
      return NumberValue(line, m_.max_ngram_suggestions_);
    });
    Add(u"FULLSTRIP", false, Switch(&AffixManager::full_strip_));
    Add(u"SUGSWITHDOTS", false, Switch(&AffixManager::suggestions_with_dots_));
    Add(u"KEEPCASE", false, Flagged(&AffixManager::keep_case_));
    Add(u"SUBSTANDARD", false, Flagged(&AffixManager::substandard_));
    Add(u"CHECKSHARPS", false, Switch(&AffixManager::check_sharps_));
    Add(u"PHONE", false,
        [this](std::u16string_view line, LineReader& r) { return ReadPhoneBlock(line, r); });
    Add(u"AF", true,
        [this](std::u16string_view line, LineReader& r) { return ReadFlagAliasBlock(line, r); });
    Add(u"AM", true, [this](std::u16string_view line, LineReader& r) {
      return ReadMorphologyAliasBlock(line, r);
    });
  }

  static int32_t LanguageCodeToId(std::u16string_view code) {
    struct Row {
      std::u16string_view code;
      int32_t id;
    };
    static constexpr Row kRows[] = {
        {u"ar", 1025}, {u"az", 1068}, {u"bg", 1026}, {u"ca", 1027}, {u"cs", 1029}, {u"da", 1030},
        {u"de", 1031}, {u"el", 1032}, {u"en", 1033}, {u"es", 1034}, {u"eu", 1069}, {u"gl", 1110},
        {u"fr", 1036}, {u"hr", 1050}, {u"hu", 1038}, {u"it", 1040}, {u"lv", 1062}, {u"nl", 1043},
        {u"pl", 1045}, {u"pt", 2070}, {u"ru", 1049}, {u"sv", 1053}, {u"tr", 1055}, {u"uk", 1058}};
    if (code.size() < 2) return 0;
    for (const Row& row : kRows) {
      if (code.substr(0, 2) == row.code) return row.id;
    }
    return 0;
  }

  // The count of a block header (second field), or nothing.
  std::optional<int32_t> HeaderCount(std::u16string_view line) {
    SplitFields(line, fields_);
    if (fields_.size() < 2) return std::nullopt;
    return ParseCardinal(fields_[1]);
  }

  // Reads `count` entry lines; `line_fn` handles the fields of one line. A block whose line has
  // fewer fields than `min_fields`, or whose last line fails, fails.
  template <typename LineFn>
  bool RunBlock(LineReader& reader, int32_t count, size_t min_fields, LineFn&& line_fn) {
    bool result = true;
    for (int32_t i = 0; i < count; ++i) {
      std::u16string_view line;
      if (!reader.NextLine(line)) return false;
      SplitFields(RemoveLineBreak(line), fields_);
      LineResult line_result = line_fn(fields_, i);
      if (line_result.processed < min_fields) return false;
      result = line_result.ok;
    }
    return result;
  }

  template <typename AddFn, typename ClearFn>
  bool ReadReplaceBlock(std::u16string_view line, LineReader& reader, std::u16string_view keyword,
                        AddFn&& add, ClearFn&& clear) {
    std::optional<int32_t> count = HeaderCount(line);
    if (!count) return false;
    clear();
    bool ok =
        RunBlock(reader, *count, 3, [&](const std::vector<std::u16string_view>& fields, int32_t) {
          ReplaceEntry entry;
          LineResult result = ProcessTokens(fields, [&](std::u16string_view field, size_t k) {
            if (k == 0) return field.starts_with(keyword);
            if (k == 1) {
              entry.text.assign(field);
              ReplaceFirstUnderscore(entry.text, u" ");
            } else if (k == 2) {
              entry.replacement.assign(field);
              ReplaceFirstUnderscore(entry.replacement, u" ");
            }
            return true;
          });
          if (result.processed >= 3 && result.ok) add(std::move(entry));
          return result;
        });
    if (!ok) clear();
    return ok;
  }

  bool ReadSimpleBlock(std::u16string_view line, LineReader& reader, std::u16string_view keyword,
                       size_t min_fields, std::vector<std::u16string>& table) {
    std::optional<int32_t> count = HeaderCount(line);
    if (!count) return false;
    table.clear();
    bool ok = RunBlock(reader, *count, min_fields,
                       [&](const std::vector<std::u16string_view>& fields, int32_t) {
                         return ProcessTokens(fields, [&](std::u16string_view field, size_t k) {
                           if (k == 0) return field.starts_with(keyword);
                           if (k == 1) table.emplace_back(field);
                           return true;
                         });
                       });
    if (!ok) table.clear();
    return ok;
  }

  bool ReadPhoneBlock(std::u16string_view line, LineReader& reader) {
    std::optional<int32_t> count = HeaderCount(line);
    if (!count) return false;
    m_.phone_table_.Clear();
    bool ok =
        RunBlock(reader, *count, 2, [&](const std::vector<std::u16string_view>& fields, int32_t) {
          std::u16string rule;
          std::u16string replacement;
          LineResult result = ProcessTokens(fields, [&](std::u16string_view field, size_t k) {
            if (k == 0) return field.starts_with(u"PHONE");
            if (k == 1) {
              rule.assign(field);
              ReplaceFirstUnderscore(rule, u"");
            } else if (k == 2) {
              replacement.assign(field);
              ReplaceFirstUnderscore(replacement, u"");
            }
            return true;
          });
          if (result.ok && result.processed >= 2)
            m_.phone_table_.Add(std::move(rule), std::move(replacement));
          return result;
        });
    if (!ok) m_.phone_table_.Clear();
    m_.phone_table_.Finish();
    return ok;
  }

  // "text/flag": the text and the flag after the slash (0 when none).
  std::pair<std::u16string, Flag> SplitPatternFlag(std::u16string_view field) {
    size_t slash = field.find(u'/');
    if (slash == std::u16string_view::npos) return {std::u16string(field), 0};
    return {std::u16string(field.substr(0, slash)), DecodeFlag(field.substr(slash + 1), Mode())};
  }

  bool ReadCompoundPatternBlock(std::u16string_view line, LineReader& reader) {
    std::optional<int32_t> count = HeaderCount(line);
    if (!count) return false;
    m_.compound_patterns_.clear();
    m_.compound_patterns_simplified_ = false;
    bool ok =
        RunBlock(reader, *count, 3, [&](const std::vector<std::u16string_view>& fields, int32_t) {
          CompoundPattern pattern;
          LineResult result = ProcessTokens(fields, [&](std::u16string_view field, size_t k) {
            if (k == 0) return field.starts_with(u"CHECKCOMPOUNDPATTERN");
            if (k == 1) {
              std::tie(pattern.pattern, pattern.condition) = SplitPatternFlag(field);
            } else if (k == 2) {
              std::tie(pattern.pattern2, pattern.condition2) = SplitPatternFlag(field);
            } else if (k == 3) {
              pattern.pattern3.assign(field);
              m_.compound_patterns_simplified_ = true;
            }
            return true;
          });
          if (result.ok && result.processed >= 3)
            m_.compound_patterns_.push_back(std::move(pattern));
          return result;
        });
    if (!ok) m_.compound_patterns_.clear();
    return ok;
  }

  bool ReadCompoundRuleBlock(std::u16string_view line, LineReader& reader) {
    std::optional<int32_t> count = HeaderCount(line);
    if (!count) return false;
    m_.compound_rules_.clear();
    bool ok =
        RunBlock(reader, *count, 2, [&](const std::vector<std::u16string_view>& fields, int32_t) {
          return ProcessTokens(fields, [&](std::u16string_view field, size_t k) {
            if (k == 0) return field.starts_with(u"COMPOUNDRULE");
            if (k != 1) return true;
            CompoundRule rule;
            if (field.find(u'(') == std::u16string_view::npos) {
              DecodeFlags(field, Mode(), rule.pattern);
            } else {
              for (size_t i = 0; i < field.size();) {
                if (field[i] == u'(') {
                  size_t close = field.find(u')', i + 1);
                  if (close == std::u16string_view::npos) close = field.size();
                  DecodeFlags(field.substr(i + 1, close - i - 1), Mode(), rule.pattern);
                  i = close + 1;
                } else {
                  if (field[i] == u'*' || field[i] == u'?') rule.pattern.push_back(field[i]);
                  ++i;
                }
              }
            }
            if (rule.pattern.empty()) return false;
            m_.compound_rules_.push_back(std::move(rule));
            return true;
          });
        });
    if (!ok) m_.compound_rules_.clear();
    return ok;
  }

  bool ReadFlagAliasBlock(std::u16string_view line, LineReader& reader) {
    if (words_.HasFlagAliases()) return false;
    std::optional<int32_t> count = HeaderCount(line);
    if (!count) return false;
    std::vector<Flag> flags;
    return RunBlock(reader, *count, 2,
                    [&](const std::vector<std::u16string_view>& fields, int32_t) {
                      return ProcessTokens(fields, [&](std::u16string_view field, size_t k) {
                        if (k == 0) return field.starts_with(u"AF");
                        if (k == 1) {
                          flags.clear();
                          DecodeFlags(field, Mode(), flags);
                          words_.AddFlagAlias(flags);
                        }
                        return true;
                      });
                    });
  }

  bool ReadMorphologyAliasBlock(std::u16string_view line, LineReader& reader) {
    if (words_.HasMorphologyAliases()) return false;
    std::optional<int32_t> count = HeaderCount(line);
    if (!count) return false;
    // The slots are bounded by the lines that can fill them.
    words_.AllocateMorphologyAliases(
        std::min(static_cast<size_t>(*count), reader.RemainingLineBound()));
    return RunBlock(reader, *count, 2,
                    [&](const std::vector<std::u16string_view>& fields, int32_t index) {
                      return ProcessTokens(fields, [&](std::u16string_view field, size_t k) {
                        if (k == 0) return field.starts_with(u"AM");
                        if (k == 1) {
                          std::u16string text(field);
                          if (words_.ComplexPrefixes()) std::reverse(text.begin(), text.end());
                          words_.SetMorphologyAlias(static_cast<size_t>(index), std::move(text));
                        }
                        return true;
                      });
                    });
  }

  // Compares a strip text with a condition: -1 when they disagree (or a group is not closed),
  // 1 when the condition says nothing the strip does not, 0 otherwise.
  int CheckStripCondition(std::u16string_view strip, std::u16string_view condition,
                          bool prefix_kind) {
    if (!ParseCondition(condition, elements_)) return -1;
    if (prefix_kind ? strip == condition : strip.ends_with(condition)) return 1;
    size_t matched = 0;
    for (; matched < elements_.size() && matched < strip.size(); ++matched) {
      const ConditionElement& element =
          prefix_kind ? elements_[matched] : elements_[elements_.size() - 1 - matched];
      char16_t c = prefix_kind ? strip[matched] : strip[strip.size() - 1 - matched];
      if (!element.Matches(c)) return -1;
    }
    return matched == elements_.size() ? 1 : 0;
  }

  bool ReadAffixBlock(std::u16string_view line, LineReader& reader, bool pfx_keyword) {
    const bool complex = words_.ComplexPrefixes();
    const bool prefix_kind = pfx_keyword != complex;
    const std::u16string_view keyword = pfx_keyword ? u"PFX" : u"SFX";
    SplitFields(line, fields_);
    if (fields_.size() < 4) return false;
    const Flag block_flag = DecodeFlag(fields_[1], Mode());
    uint8_t& used = m_.existent_affix_flags_[block_flag];
    if (prefix_kind ? used == 3 : (used & 1) != 0) return false;
    used |= prefix_kind ? 2 : 1;
    const bool cross = fields_[2].starts_with(u"Y");
    const int32_t count = ParseCardinal(fields_[3]);
    if (count == 0 && block_flag != 0) return false;

    std::vector<Affix> entries;
    bool ok =
        RunBlock(reader, count, 0, [&](const std::vector<std::u16string_view>& fields, int32_t) {
          Affix entry;
          entry.is_prefix = prefix_kind;
          bool created = false;
          LineResult result = ProcessTokens(fields, [&](std::u16string_view field, size_t k) {
            switch (k) {
              case 0:
                created = field.starts_with(keyword);
                return created;
              case 1: {
                Flag flag = DecodeFlag(field, Mode());
                if (block_flag != 0 && flag != block_flag) return false;
                entry.flag = flag;
                return true;
              }
              case 2:
                entry.strip = field == u"0" ? std::u16string() : std::u16string(field);
                if (complex) std::reverse(entry.strip.begin(), entry.strip.end());
                return true;
              case 3:
                return ReadAppend(entry, field);
              case 4:
                return ReadCondition(entry, field, complex);
              case 5:
                if (words_.HasMorphologyAliases()) {
                  int32_t alias = words_.MorphologyAlias(ParseCardinal(field));
                  if (alias >= 0) entry.morphology.assign(words_.MorphologyText(alias));
                } else {
                  entry.morphology.assign(field);
                  if (complex) std::reverse(entry.morphology.begin(), entry.morphology.end());
                }
                return true;
              case 6:
                if (!words_.HasMorphologyAliases()) {
                  entry.morphology += u' ';
                  entry.morphology += field;
                }
                return true;
              default:
                return true;
            }
          });
          if (created) entries.push_back(std::move(entry));
          return result;
        });
    if (!ok) return false;
    for (Affix& entry : entries) {
      if (cross) entry.options |= kAoPrefixSuffixUnion;
      if (words_.HasFlagAliases()) entry.options |= kAoAffixFlagAliasTable;
      if (words_.HasMorphologyAliases()) entry.options |= kAoAffixMorphologyTable;
      m_.AddAffix(std::move(entry));
    }
    return true;
  }

  bool ReadAppend(Affix& entry, std::u16string_view field) {
    size_t slash = field.find(u'/');
    std::u16string text(field.substr(0, slash));
    RemoveChars(text, words_.IgnoredChars());
    if (words_.ComplexPrefixes()) std::reverse(text.begin(), text.end());
    if (text == u"0") text.clear();
    entry.append = std::move(text);
    if (slash == std::u16string_view::npos) return true;
    std::optional<std::vector<Flag>> continuation = words_.DecodeFlagText(field.substr(slash + 1));
    if (!continuation) return false;
    entry.continuation = std::move(*continuation);
    for (Flag flag : entry.continuation) {
      m_.compatible_flags_[flag] = true;
      m_.compatible_flags_exist_ = true;
    }
    return true;
  }

  // `entry.is_prefix` tells which end of the word the condition reads from.
  bool ReadCondition(Affix& entry, std::u16string_view field, bool complex) {
    const bool prefix_kind = entry.is_prefix;
    std::u16string condition = complex ? ReverseCondition(field) : std::u16string(field);
    if (!entry.strip.empty() && condition != u".") {
      int check = CheckStripCondition(entry.strip, condition, prefix_kind);
      if (check < 0) return false;
      if (check > 0) condition = u".";
    }
    if (!prefix_kind) condition = ReverseCondition(condition);
    if (condition == u".") return true;
    entry.condition_length = CountConditionElements(condition);
    entry.condition = std::move(condition);
    return true;
  }

  AffixManager& m_;
  WordStemManager& words_;
  std::vector<Keyword> keywords_;
  std::vector<std::u16string_view> fields_;
  std::vector<ConditionElement> elements_;
};

ReadResult AffixManager::Load(std::span<const uint8_t> bytes) {
  error_.reset();
  Reader reader(*this);
  reader.Run(bytes);
  if (error_) return ReadResult(*error_);
  return {};
}

}  // namespace qw::hunspell
