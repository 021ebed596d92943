// Double Metaphone phonetic keys (Lawrence Philips, 2000): a primary and an alternate key of at
// most four characters, so that words that sound alike get equal keys. The word list indexes its
// words by the primary key packed into 16 bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace qw {

class DoubleMetaphone {
 public:
  // Longest word coded; longer words are coded from their first kMaxWordLength characters.
  static constexpr size_t kMaxWordLength = 250;

  // Computes both keys of an upper-case word; an empty word leaves the previous keys unchanged.
  void Compute(std::u16string_view word);

  std::u16string_view Primary() const { return {primary_, primary_length_}; }
  std::u16string_view Alternate() const { return {alternate_, alternate_length_}; }
  // The key coded 4 bits per character, the first in the lowest bits; 0 when empty or when it
  // holds a character outside the coding table.
  uint16_t PrimaryKey() const { return KeyNumber(Primary()); }
  uint16_t AlternateKey() const { return KeyNumber(Alternate()); }

  static uint16_t KeyNumber(std::u16string_view key);

 private:
  char16_t At(std::ptrdiff_t pos) const;
  bool IsVowelAt(std::ptrdiff_t pos) const;
  bool StringAt(std::ptrdiff_t start, std::initializer_list<std::u16string_view> options) const;
  bool IsSlavoGermanic();
  void Add(std::u16string_view main);
  void Add(std::u16string_view main, std::u16string_view alternate);
  // Handlers return the number of characters consumed.
  size_t HandleC(std::ptrdiff_t current);
  size_t HandleG(std::ptrdiff_t current);
  size_t HandleS(std::ptrdiff_t current);
  size_t HandleOther(char16_t c, std::ptrdiff_t current);

  std::u16string value_;  // the word followed by five spaces
  std::ptrdiff_t length_ = 0;
  std::ptrdiff_t last_ = -1;
  bool slavo_germanic_ = false;
  bool slavo_germanic_ready_ = false;
  char16_t primary_[5] = {};
  size_t primary_length_ = 0;
  char16_t alternate_[5] = {};
  size_t alternate_length_ = 0;
};

}  // namespace qw
