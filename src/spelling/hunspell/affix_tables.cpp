#include "spelling/hunspell/affix_tables.h"

#include <algorithm>
#include <array>

#include "spelling/text/text_utils.h"

namespace qw::hunspell {

void ConvertTable::Add(ReplaceEntry entry) {
  // Sorted insertion that keeps equal texts in file order.
  auto at = std::upper_bound(
      entries_.begin(), entries_.end(), entry.text,
      [](const std::u16string& text, const ReplaceEntry& e) { return text < e.text; });
  entries_.insert(at, std::move(entry));
}

bool ConvertTable::Convert(std::u16string_view word, std::u16string& out) const {
  if (entries_.empty()) return false;
  std::u16string result;
  bool changed = false;
  for (size_t i = 0; i < word.size();) {
    std::u16string_view rest = word.substr(i);
    // Every entry whose text begins `rest` sorts at or before `rest` and shares its first
    // character, so walking back from the last entry <= rest finds them all; the longest wins.
    auto it = std::upper_bound(entries_.begin(), entries_.end(), rest,
                               [](std::u16string_view r, const ReplaceEntry& e) {
                                 return r < std::u16string_view(e.text);
                               });
    const ReplaceEntry* best = nullptr;
    while (it != entries_.begin()) {
      --it;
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

void PhoneTable::Add(std::u16string rule, std::u16string replacement) {
  rules_.emplace_back(std::move(rule), std::move(replacement));
}

void PhoneTable::Clear() {
  rules_.clear();
  first_rule_.clear();
}

void PhoneTable::Finish() {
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

int32_t PhoneTable::Phonetic(std::u16string_view given, std::u16string& out) const {
  const size_t length = given.size();
  if (length > kMaxWordLength) return 0;
  auto is_letter = [](char16_t c) { return c != 0 && IsLetterChar(c); };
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
  bool z = false;
  size_t k = 0;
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
      while (rc(pos) != 0 && rc(pos) == at(i + k) && !is_digit(rc(pos)) && !is_special(rc(pos))) {
        ++k;
        ++pos;
      }
      if (rc(pos) == u'(' && is_letter(at(i + k)) &&
          rule.find(at(i + k), pos + 1) != std::u16string::npos) {
        ++k;
        size_t close = rule.find(u')', pos + 1);
        pos = close == std::u16string::npos ? rule.size() : close + 1;
      }
      m = rc(pos);
      const size_t k0 = k;
      while (rc(pos) == u'-' && k > 1) {
        --k;
        ++pos;
      }
      if (rc(pos) == u'<') ++pos;
      if (is_digit(rc(pos))) {
        p = rc(pos) - u'0';
        ++pos;
      }
      if (rc(pos) == u'^' && rc(pos + 1) == u'^') ++pos;
      const char16_t c = rc(pos);
      const bool fits = c == 0 ||
                        (c == u'^' && (i == 0 || !is_letter(at(i - 1))) &&
                         (rc(pos + 1) != u'$' || !is_letter(at(i + k0)))) ||
                        (c == u'$' && i > 0 && is_letter(at(i - 1)) && !is_letter(at(i + k0)));
      if (!fits) {
        ++n;
        continue;
      }
      if (k > 1 && m != u'-' && at(i + k) != 0) {
        const char16_t c0 = at(i + k - 1);
        bool give_up = false;
        for (int32_t n0 = FirstRule(c0); n0 >= 0 && static_cast<size_t>(n0) < rules_.size() &&
                                         !rules_[static_cast<size_t>(n0)].first.empty() &&
                                         rules_[static_cast<size_t>(n0)].first[0] == c0;
             ++n0) {
          const std::u16string& follow = rules_[static_cast<size_t>(n0)].first;
          auto fc = [&](size_t q) -> char16_t { return q < follow.size() ? follow[q] : 0; };
          size_t k2 = k;
          size_t q = 1;
          while (fc(q) != 0 && fc(q) == at(i + k2) && !is_digit(fc(q)) && !is_special(fc(q))) {
            ++k2;
            ++q;
          }
          if (fc(q) == u'(' && is_letter(at(i + k2)) &&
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
          const bool follow_fits = fc(q) == 0 || (fc(q) == u'$' && !is_letter(at(i + k2)));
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
        if (!target.empty() && !replacement.empty() &&
            (target.back() == ch || target.back() == replacement[0]))
          target.pop_back();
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
        i = i + k - 1;
        z = false;
        for (size_t r = 0; r + 1 < replacement.size(); ++r) {
          if (target.size() < length && (target.empty() || target.back() != replacement[r]))
            target.push_back(replacement[r]);
        }
        ch = replacement.empty() ? 0 : replacement.back();
        if (rule.find(u"^^", 1) != std::u16string::npos) {
          if (ch != 0 && target.size() < length) target.push_back(ch);
          // The rest of the word is processed again from its start.
          size_t from = i + 1;
          size_t to = 0;
          while (from < word.size() && word[from] != 0) word[to++] = word[from++];
          while (to < word.size()) word[to++] = 0;
          i = 0;
          z0 = true;
        }
      }
      break;
    }
    if (!z0) {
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
