/*
 * Turns a word into two phonetic keys of at most four characters, a primary and an alternate, so
 * that words that sound alike can share a key. Compute pads a copy of the word and walks it from
 * left to right; at each position a handler adds codes to the keys and returns how many characters
 * it used up. The handlers look around through bounds-tolerant readers of that copy, so Compute
 * has to set it up first. Letters are compared with capitals, so a lower-case letter adds no code.
 * KeyNumber packs a key into 16 bits for storage or comparison as a number.
 */
#include "spelling/text/double_metaphone.h"

#include <algorithm>

namespace qw {
namespace {

constexpr char16_t kCCedilla = 0x00C7;
constexpr char16_t kNTilde = 0x00D1;

}  // namespace

// Gives each character four bits, the first one lowest: "NT" is 9 + (7 << 4) = 121. No character
// has code 0, so keys of different lengths get different numbers. An empty key gives 0, and so
// does a key with a character outside this alphabet.
uint16_t DoubleMetaphone::KeyNumber(std::u16string_view key) {
  uint32_t number = 0;
  int shift = 0;
  for (char16_t c : key) {
    uint32_t code = 0;
    switch (c) {
      case u' ':
        code = 12;
        break;
      case u'0':
        code = 15;
        break;
      case u'A':
        code = 2;
        break;
      case u'F':
        code = 8;
        break;
      case u'H':
        code = 11;
        break;
      case u'J':
        code = 6;
        break;
      case u'K':
        code = 4;
        break;
      case u'L':
        code = 10;
        break;
      case u'M':
        code = 13;
        break;
      case u'N':
        code = 9;
        break;
      case u'P':
        code = 3;
        break;
      case u'R':
        code = 14;
        break;
      case u'S':
        code = 1;
        break;
      case u'T':
        code = 7;
        break;
      case u'X':
        code = 5;
        break;
      default:
        return 0;
    }
    // Four characters, the most that Add stores, fill the 16 bits of the result exactly.
    number |= code << shift;
    shift += 4;
  }
  return static_cast<uint16_t>(number);
}

// Returns 0 outside the padded copy, so rules can look back or ahead without testing bounds. Just
// after the word it returns a padding space.
char16_t DoubleMetaphone::At(std::ptrdiff_t pos) const {
  if (pos < 0 || pos >= static_cast<std::ptrdiff_t>(value_.size())) return 0;
  return value_[static_cast<size_t>(pos)];
}

bool DoubleMetaphone::IsVowelAt(std::ptrdiff_t pos) const {
  if (pos < 0 || pos >= length_) return false;
  char16_t c = value_[static_cast<size_t>(pos)];
  return c == u'A' || c == u'E' || c == u'I' || c == u'O' || c == u'U' || c == u'Y';
}

// Tells whether one of the options, which may differ in length, begins at start. A negative start
// gives false, so a look-back past the beginning fails and its negation holds. A start beyond the
// end leaves an empty rest, which matches no option that has characters.
bool DoubleMetaphone::StringAt(std::ptrdiff_t start,
                               std::initializer_list<std::u16string_view> options) const {
  if (start < 0) return false;
  std::u16string_view rest =
      std::u16string_view(value_).substr(std::min(static_cast<size_t>(start), value_.size()));
  for (std::u16string_view option : options) {
    if (rest.starts_with(option)) return true;
  }
  return false;
}

// The answer holds for the whole word and is worked out once, on first use; Compute clears the
// ready flag for the next word.
bool DoubleMetaphone::IsSlavoGermanic() {
  if (!slavo_germanic_ready_) {
    std::u16string_view word = std::u16string_view(value_).substr(0, static_cast<size_t>(length_));
    slavo_germanic_ = word.find(u'W') != std::u16string_view::npos ||
                      word.find(u'K') != std::u16string_view::npos ||
                      word.find(u"CZ") != std::u16string_view::npos;
    slavo_germanic_ready_ = true;
  }
  return slavo_germanic_;
}

void DoubleMetaphone::Add(std::u16string_view main) { Add(main, main); }

// The keys grow independently and are cut at four characters each. An empty main adds to the
// alternate alone, which is how sounds that may be silent are recorded, and a two-letter code can
// lose its second letter at the limit.
void DoubleMetaphone::Add(std::u16string_view main, std::u16string_view alternate) {
  for (char16_t c : main) {
    if (primary_length_ < 4) primary_[primary_length_++] = c;
  }
  for (char16_t c : alternate) {
    if (alternate_length_ < 4) alternate_[alternate_length_++] = c;
  }
}

void DoubleMetaphone::Compute(std::u16string_view word) {
  if (word.empty()) return;
  if (word.size() > kMaxWordLength) word = word.substr(0, kMaxWordLength);
  value_.assign(word);
  // The spaces also mark the end of the word: an option such as "IER " matches only before a
  // space, be it padding or one inside the word.
  value_.append(u"     ");
  length_ = static_cast<std::ptrdiff_t>(word.size());
  last_ = length_ - 1;
  primary_length_ = 0;
  alternate_length_ = 0;
  slavo_germanic_ready_ = false;

  std::ptrdiff_t current = 0;
  if (StringAt(0, {u"GN", u"KN", u"PN", u"WR", u"PS"})) {
    current = 1;
  } else if (At(0) == u'W' && IsVowelAt(1)) {
    Add(u"A", u"F");
    current = 1;
  } else if (StringAt(0, {u"WH"}) || IsVowelAt(0)) {
    // A vowel at the start is coded A whichever it is, while later vowels add nothing. The H of an
    // initial WH adds nothing either, as it doesn't follow a vowel.
    Add(u"A");
    current = 1;
  } else if (At(0) == u'X') {
    Add(u"S");
    current = 1;
  }

  // Goes on until both keys are full, since one can fill before the other. Each handler has to
  // return at least 1, or the loop would not end.
  while ((primary_length_ < 4 || alternate_length_ < 4) && current <= last_) {
    char16_t c = At(current);
    size_t consumed;
    switch (c) {
      case u'C':
        consumed = HandleC(current);
        break;
      case u'G':
        consumed = HandleG(current);
        break;
      case u'S':
        consumed = HandleS(current);
        break;
      default:
        consumed = HandleOther(c, current);
        break;
    }
    current += static_cast<std::ptrdiff_t>(consumed);
  }
}

// The order of the tests matters: special spellings come before the general ones they begin with,
// such as "CHIA" and "CHAE" before the other CH rules, and a plain K is what remains.
size_t DoubleMetaphone::HandleC(std::ptrdiff_t current) {
  // Germanic "ACH" as in "bacher", "macher"
  if (current > 1 && !IsVowelAt(current - 2) && StringAt(current - 1, {u"ACH"}) &&
      At(current + 2) != u'I' &&
      (At(current + 2) != u'E' || StringAt(current - 2, {u"BACHER", u"MACHER"}))) {
    Add(u"K");
    return 2;
  }
  if (current == 0 && StringAt(current, {u"CAESAR"})) {
    Add(u"S");
    return 2;
  }
  if (StringAt(current, {u"CHIA"})) {
    Add(u"K");
    return 2;
  }
  if (StringAt(current, {u"CH"})) {
    if (current > 0 && StringAt(current, {u"CHAE"})) {
      Add(u"K", u"X");
      return 2;
    }
    // Greek roots: "chemistry", "chorus"
    if (current == 0 &&
        (StringAt(current + 1, {u"HARAC", u"HARIS"}) ||
         StringAt(current + 1, {u"HOR", u"HYM", u"HIA", u"HEM"})) &&
        !StringAt(0, {u"CHORE"})) {
      Add(u"K");
      return 2;
    }
    // CH is hard in Germanic names, in the listed roots and before certain consonants. The space
    // in the last list matches the end of the word, so "TECH" ends in K.
    if (StringAt(0, {u"VAN ", u"VON ", u"SCH"}) ||
        StringAt(current - 2, {u"ORCHES", u"ARCHIT", u"ORCHID"}) ||
        StringAt(current + 2, {u"T", u"S"}) ||
        ((StringAt(current - 1, {u"A", u"O", u"U", u"E"}) || current == 0) &&
         StringAt(current + 2, {u"L", u"R", u"N", u"M", u"B", u"H", u"F", u"V", u"W", u" "}))) {
      Add(u"K");
    } else if (current > 0) {
      if (StringAt(0, {u"MC"})) {
        Add(u"K");
      } else {
        // CH inside a word is taken as in "church" first and as K second.
        Add(u"X", u"K");
      }
    } else {
      Add(u"X");
    }
    return 2;
  }
  if (StringAt(current, {u"CZ"}) && !StringAt(current - 2, {u"WICZ"})) {
    Add(u"S", u"X");
    return 2;
  }
  if (StringAt(current + 1, {u"CIA"})) {
    Add(u"X");
    return 3;
  }
  if (StringAt(current, {u"CC"}) && !(current == 1 && At(0) == u'M')) {
    // CC before I, E or H is not simply K, except before HU: "BACCHUS" gets a K.
    if (StringAt(current + 2, {u"I", u"E", u"H"}) && !StringAt(current + 2, {u"HU"})) {
      // Separates the two sounds of a soft CC: "ACCIDENT" and "SUCCESS" get KS, "BACCI" gets X.
      if ((current == 1 && At(current - 1) == u'A') ||
          StringAt(current - 1, {u"UCCEE", u"UCCES"})) {
        Add(u"KS");
      } else {
        Add(u"X");
      }
      return 3;
    }
    Add(u"K");
    return 2;
  }
  if (StringAt(current, {u"CK", u"CG", u"CQ"})) {
    Add(u"K");
    return 2;
  }
  if (StringAt(current, {u"CI", u"CE", u"CY"})) {
    if (StringAt(current, {u"CIO", u"CIE", u"CIA"})) {
      Add(u"S", u"X");
    } else {
      Add(u"S");
    }
    return 2;
  }
  Add(u"K");
  // Covers names written with a gap. In "MAC CAFFERY" the C, the space and the next C are used up
  // together, so only one K is added.
  if (StringAt(current + 1, {u" C", u" Q", u" G"})) return 3;
  if (StringAt(current + 1, {u"C", u"K", u"Q"}) && !StringAt(current + 1, {u"CE", u"CI"})) return 2;
  return 1;
}

// GH is settled first, then GN and GLI, then the G that may be soft, and what is left is K.
// Several rules depend on IsSlavoGermanic, which looks at the whole word.
size_t DoubleMetaphone::HandleG(std::ptrdiff_t current) {
  if (At(current + 1) == u'H') {
    if (current > 0 && !IsVowelAt(current - 1)) {
      Add(u"K");
      return 2;
    }
    if (current == 0) {
      Add(At(current + 2) == u'I' ? u"J" : u"K");
      return 2;
    }
    // Parker's rule: "hugh", "bough", "broughton"
    if ((current > 1 && StringAt(current - 2, {u"B", u"H", u"D"})) ||
        (current > 2 && StringAt(current - 3, {u"B", u"H", u"D"})) ||
        (current > 3 && StringAt(current - 4, {u"B", u"H"}))) {
      // Both letters are used up without a code. In "BOUGH" the B stands three places before the
      // G.
      return 2;
    }
    // This is the GH of "LAUGH" and "TOUGH", coded F. Otherwise GH is K, except after I, where it
    // is silent as in "NIGHT".
    if (current > 2 && At(current - 1) == u'U' &&
        StringAt(current - 3, {u"C", u"G", u"L", u"R", u"T"})) {
      Add(u"F");
    } else if (current > 0 && At(current - 1) != u'I') {
      Add(u"K");
    }
    return 2;
  }
  if (At(current + 1) == u'N') {
    // The G of GN may be heard or not. "AGNES" gets KN with N as alternate, other words mostly the
    // reverse, and a word such as "WAGNER", Slavo-Germanic by its W, gets KN in both keys.
    if (current == 1 && IsVowelAt(0) && !IsSlavoGermanic()) {
      Add(u"KN", u"N");
    } else if (!StringAt(current + 2, {u"EY"}) && At(current + 1) != u'Y' && !IsSlavoGermanic()) {
      Add(u"N", u"KN");
    } else {
      Add(u"KN");
    }
    return 2;
  }
  if (StringAt(current + 1, {u"LI"}) && !IsSlavoGermanic()) {
    Add(u"KL", u"L");
    return 2;
  }
  if (current == 0 &&
      (At(current + 1) == u'Y' || StringAt(current + 1, {u"ES", u"EP", u"EB", u"EL", u"EY", u"IB",
                                                         u"IL", u"IN", u"IE", u"EI", u"ER"}))) {
    Add(u"K", u"J");
    return 2;
  }
  // Hard G comes first here and soft G second, as in "SINGER". "DANGER" and the other exceptions
  // fall through to the next test, which gives J first and K second.
  if ((StringAt(current + 1, {u"ER"}) || At(current + 1) == u'Y') &&
      !StringAt(0, {u"DANGER", u"RANGER", u"MANGER"}) && !StringAt(current - 1, {u"E", u"I"}) &&
      !StringAt(current - 1, {u"RGY", u"OGY"})) {
    Add(u"K", u"J");
    return 2;
  }
  if (StringAt(current + 1, {u"E", u"I", u"Y"}) || StringAt(current - 1, {u"AGGI", u"OGGI"})) {
    if (StringAt(0, {u"VAN ", u"VON ", u"SCH"}) || StringAt(current + 1, {u"ET"})) {
      Add(u"K");
    } else if (StringAt(current + 1, {u"IER "})) {
      Add(u"J");
    } else {
      Add(u"J", u"K");
    }
    return 2;
  }
  Add(u"K");
  return At(current + 1) == u'G' ? 2 : 1;
}

// Most branches handle an S whose sound depends on the letters after it; the general case at the
// end adds a plain S.
size_t DoubleMetaphone::HandleS(std::ptrdiff_t current) {
  // A silent S, as in "ISLAND", uses up one character and adds nothing.
  if (StringAt(current - 1, {u"ISL", u"YSL"})) return 1;
  if (current == 0 && StringAt(current, {u"SUGAR"})) {
    Add(u"X", u"S");
    return 1;
  }
  if (StringAt(current, {u"SH"})) {
    // The options start at the H of SH, so "SHEIM" is matched as S followed by "HEIM".
    Add(StringAt(current + 1, {u"HEIM", u"HOEK", u"HOLM", u"HOLZ"}) ? u"S" : u"X");
    return 2;
  }
  if (StringAt(current, {u"SIO", u"SIA"})) {
    if (IsSlavoGermanic()) {
      Add(u"S");
    } else {
      Add(u"S", u"X");
    }
    return 3;
  }
  // The alternate X lets related names meet: "SMITH" gives "SM0" and "XMT", and "SCHMIDT" has
  // "XMT" as its primary key.
  if ((current == 0 && StringAt(current + 1, {u"M", u"N", u"L", u"W"})) ||
      StringAt(current + 1, {u"Z"})) {
    Add(u"S", u"X");
    return StringAt(current + 1, {u"Z"}) ? 2 : 1;
  }
  if (StringAt(current, {u"SC"})) {
    if (At(current + 2) == u'H') {
      // Before these letters SCH may be SK: "SCHOOL" gets SK in both keys, while SCHER and SCHEN
      // get X with SK as alternate.
      if (StringAt(current + 3, {u"OO", u"ER", u"EN", u"UY", u"ED", u"EM"})) {
        if (StringAt(current + 3, {u"ER", u"EN"})) {
          Add(u"X", u"SK");
        } else {
          Add(u"SK");
        }
        return 3;
      }
      if (current == 0 && !IsVowelAt(3) && At(3) != u'W') {
        Add(u"X", u"S");
      } else {
        Add(u"X");
      }
      return 3;
    }
    Add(StringAt(current + 2, {u"I", u"E", u"Y"}) ? u"S" : u"SK");
    return 3;
  }
  // A final S as in "ARTOIS" may be silent, so only the alternate key gets it.
  if (current == last_ && StringAt(current - 2, {u"AI", u"OI"})) {
    Add(u"", u"S");
  } else {
    Add(u"S");
  }
  return StringAt(current + 1, {u"S", u"Z"}) ? 2 : 1;
}

size_t DoubleMetaphone::HandleOther(char16_t c, std::ptrdiff_t current) {
  // Using up both letters of a pair codes them once.
  auto doubled = [&](char16_t letter) -> size_t { return At(current + 1) == letter ? 2 : 1; };
  switch (c) {
    case u'B':
      Add(u"P");
      return doubled(u'B');
    case kCCedilla:
      Add(u"S");
      return 1;
    case u'D':
      // DG is J before I, E or Y, as in "EDGE", and TK otherwise, as in "EDGAR".
      if (StringAt(current, {u"DG"})) {
        if (StringAt(current + 2, {u"I", u"E", u"Y"})) {
          Add(u"J");
          return 3;
        }
        Add(u"TK");
        return 2;
      }
      Add(u"T");
      return StringAt(current, {u"DT", u"DD"}) ? 2 : 1;
    case u'F':
      Add(u"F");
      return doubled(u'F');
    case u'H':
      // H counts only before a vowel and at the start or after another vowel. The vowel after it
      // can be skipped too, since it would add nothing.
      if ((current == 0 || IsVowelAt(current - 1)) && IsVowelAt(current + 1)) {
        Add(u"H");
        return 2;
      }
      return 1;
    case u'J':
      if (StringAt(current, {u"JOSE"}) || StringAt(0, {u"SAN "})) {
        // "JOSE" as a full word, where position 4 is a space, is H only; "JOSEPH" gets J with H as
        // alternate.
        if ((current == 0 && At(current + 4) == u' ') || StringAt(0, {u"SAN "})) {
          Add(u"H");
        } else {
          Add(u"J", u"H");
        }
        return 1;
      }
      if (current == 0) {
        Add(u"J", u"A");
      } else if (IsVowelAt(current - 1) && !IsSlavoGermanic() &&
                 (At(current + 1) == u'A' || At(current + 1) == u'O')) {
        Add(u"J", u"H");
      } else if (current == last_) {
        // The space is a key character here, not padding, and KeyNumber has a code for it. The
        // Spanish LL below uses it in the same way.
        Add(u"J", u" ");
      } else if (!StringAt(current + 1, {u"L", u"T", u"K", u"S", u"N", u"M", u"B", u"Z"}) &&
                 !StringAt(current - 1, {u"S", u"K", u"L"})) {
        Add(u"J");
      }
      return doubled(u'J');
    case u'K':
      Add(u"K");
      return doubled(u'K');
    case u'L':
      if (At(current + 1) == u'L') {
        // Spanish: "cabrillo", "gallegos"
        if ((current == length_ - 3 && StringAt(current - 1, {u"ILLO", u"ILLA", u"ALLE"})) ||
            ((StringAt(last_ - 1, {u"AS", u"OS"}) || StringAt(last_, {u"A", u"O"})) &&
             StringAt(current - 1, {u"ALLE"}))) {
          Add(u"L", u" ");
          return 2;
        }
        Add(u"L");
        return 2;
      }
      Add(u"L");
      return 1;
    case u'M':
      Add(u"M");
      // Uses up the silent B of "DUMB" and "PLUMBER" along with the M.
      if ((StringAt(current - 1, {u"UMB"}) &&
           (current + 1 == last_ || StringAt(current + 2, {u"ER"}))) ||
          At(current + 1) == u'M')
        return 2;
      return 1;
    case u'N':
      Add(u"N");
      return doubled(u'N');
    case kNTilde:
      Add(u"N");
      return 1;
    case u'P':
      if (At(current + 1) == u'H') {
        Add(u"F");
        return 2;
      }
      Add(u"P");
      // Skips the B after P, as in "CAMPBELL".
      return StringAt(current + 1, {u"P", u"B"}) ? 2 : 1;
    case u'Q':
      Add(u"K");
      return doubled(u'Q');
    case u'R':
      // A final R after IE, as in "ROGIER", may be silent and goes to the alternate key only.
      // "MEIER" is excepted by the "ME" four places back and keeps its R in both.
      if (current == last_ && !IsSlavoGermanic() && StringAt(current - 2, {u"IE"}) &&
          !StringAt(current - 4, {u"ME", u"MA"})) {
        Add(u"", u"R");
      } else {
        Add(u"R");
      }
      return doubled(u'R');
    case u'T':
      if (StringAt(current, {u"TION", u"TIA", u"TCH"})) {
        Add(u"X");
        return 3;
      }
      if (StringAt(current, {u"TH", u"TTH"})) {
        if (StringAt(current + 2, {u"OM", u"AM"}) || StringAt(0, {u"VAN ", u"VON ", u"SCH"})) {
          Add(u"T");
        } else {
          // The character 0 stands for the TH sound in a key, with T as the alternate. "THOMAS" is
          // caught by the test above and gets T alone.
          Add(u"0", u"T");
        }
        return 2;
      }
      Add(u"T");
      return StringAt(current + 1, {u"T", u"D"}) ? 2 : 1;
    case u'V':
      Add(u"F");
      return doubled(u'V');
    case u'W':
      if (StringAt(current, {u"WR"})) {
        Add(u"R");
        return 2;
      }
      // A W that may be silent or sound as F, as at the end of "ARNOW", reaches only the alternate
      // key. A W that matches no rule here adds nothing.
      if ((current == last_ && IsVowelAt(current - 1)) ||
          StringAt(current - 1, {u"EWSKI", u"EWSKY", u"OWSKI", u"OWSKY"}) ||
          StringAt(0, {u"SCH"})) {
        Add(u"", u"F");
        return 1;
      }
      if (StringAt(current, {u"WICZ", u"WITZ"})) {
        Add(u"TS", u"FX");
        return 4;
      }
      return 1;
    case u'X':
      // A final X after these vowel groups is silent, as in "BREAUX"; otherwise X is KS.
      if (!(current == last_ &&
            (StringAt(current - 3, {u"IAU", u"EAU"}) || StringAt(current - 2, {u"AU", u"OU"}))))
        Add(u"KS");
      return StringAt(current + 1, {u"C", u"X"}) ? 2 : 1;
    case u'Z':
      if (At(current + 1) == u'H') {
        Add(u"J");
        return 2;
      }
      // Z may also sound as TS in these spellings and inside Slavo-Germanic words. After a T the
      // alternate is left out, since the T has been coded already.
      if (StringAt(current + 1, {u"ZO", u"ZI", u"ZA"}) ||
          (IsSlavoGermanic() && current > 0 && At(current - 1) != u'T')) {
        Add(u"S", u"TS");
      } else {
        Add(u"S");
      }
      return doubled(u'Z');
    default:
      return 1;  // vowels and every other character add nothing here
  }
}

}  // namespace qw
