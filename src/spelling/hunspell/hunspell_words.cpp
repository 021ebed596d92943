/*
 * Turns the word file of a Hunspell dictionary into a hash table of stems and finds words in it by
 * exact match. Load pulls lines from a HunspellReader, which decodes the bytes block by block;
 * AddLine splits a line into word, flags and description, and AddWord puts these into shared pools
 * and links the entry into its bucket and homonym chain. Flag lists are sorted before they are
 * stored, because ContainsFlag is a binary search. Code page, flag mode, aliases, ignored
 * characters and the forbidden-word flag decide how lines are stored, so they must be set before
 * Load.
 */
#include "spelling/hunspell/hunspell_words.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

#include "base/hash.h"
#include "base/utf.h"
#include "spelling/text/text_utils.h"

namespace qw::hunspell {
namespace {

// Word file lines longer than this read as empty lines.
constexpr size_t kDictionaryLineLimit = 16384;

// ContainsFlag and CreateCapitalized search by halves and give wrong answers on an unsorted list.
void SortFlags(AffixFlagsData& flags) { std::sort(flags.begin(), flags.end()); }

}  // namespace

bool IsBlankChar(char16_t c) { return c == u' ' || (c >= 9 && c <= 13); }
bool IsDigitChar(char16_t c) { return c >= u'0' && c <= u'9'; }

// Stops at the first character that is no digit, so "12/ab" gives 12 and "-5" gives 0.
int32_t ParseCardinal(std::u16string_view text) {
  int64_t value = 0;
  for (char16_t c : text) {
    if (!IsDigitChar(c)) break;
    value = value * 10 + (c - u'0');
    // Testing after each digit keeps the 64-bit value from overflowing, however long the number
    // is.
    if (value > INT32_MAX) return INT32_MAX;
  }
  return static_cast<int32_t>(value);
}

// The fields are views into `line` and live no longer than its text. "a  b " gives "a" and "b".
void SplitFields(std::u16string_view line, std::vector<std::u16string_view>& fields) {
  fields.clear();
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == u' ' || line[i] == u'\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != u' ' && line[i] != u'\t') ++i;
    // Trailing blanks leave start at the end of the line, which would otherwise add an empty
    // field.
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
}

std::u16string_view RemoveLineBreak(std::u16string_view line) {
  if (!line.empty() && (line.back() == u'\n' || line.back() == u'\r')) line.remove_suffix(1);
  if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
  return line;
}

void ReplaceFirst(std::u16string& text, std::u16string_view pattern,
                  std::u16string_view replacement) {
  size_t pos = text.find(pattern);
  // An empty pattern is found at 0, so the replacement is then inserted in front.
  if (pos != std::u16string::npos) text.replace(pos, pattern.size(), replacement);
}

void ReverseInPlace(std::u16string& text) { std::reverse(text.begin(), text.end()); }

std::u16string ReverseCopy(std::u16string_view text) { return {text.rbegin(), text.rend()}; }

// The result borrows from `text`. With the tag "ph:", "po:noun ph:abc st:x" gives "abc".
std::u16string_view CopyMorphologyField(std::u16string_view text, std::u16string_view tag) {
  size_t at = text.find(tag);
  if (at == std::u16string_view::npos) return {};
  std::u16string_view field = text.substr(at + tag.size());
  return field.substr(0, field.find_first_of(u" \t\n"));
}

void RemoveChars(std::u16string& text, std::u16string_view chars) {
  if (chars.empty()) return;
  std::erase_if(text, [chars](char16_t c) { return chars.find(c) != std::u16string_view::npos; });
}

// Expects sorted flags and inserts at the upper bound instead of sorting again: {5, 65512} becomes
// {5, 65511, 65512}.
AffixFlagsData CreateCapitalized(FlagSpan flags) {
  AffixFlagsData capitalized(flags.begin(), flags.end());
  capitalized.insert(
      std::upper_bound(capitalized.begin(), capitalized.end(), kHiddenCapitalizedFlag),
      kHiddenCapitalizedFlag);
  return capitalized;
}

bool ContainsFlag(FlagSpan flags, Flag flag) {
  return !flags.empty() && std::binary_search(flags.begin(), flags.end(), flag);
}

namespace {

// Length of the valid UTF-8 sequence at `i`, or 0 when the byte there starts none.
size_t Utf8SequenceLength(std::span<const uint8_t> bytes, size_t i) {
  const uint8_t b = bytes[i];
  // ASCII always has length 1, so a byte reported as 0 is 0x80 or above; DecodeUtf8KeepingBytes
  // relies on this.
  if (b < 0x80) return 1;
  size_t extra = 0;
  // Bounds for the second byte only; some lead bytes narrow them below. Later bytes may be any
  // continuation byte.
  uint8_t low = 0x80;
  uint8_t high = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    extra = 1;
  } else if (b >= 0xE0 && b <= 0xEF) {
    extra = 2;
    if (b == 0xE0) low = 0xA0;   // overlong
    if (b == 0xED) high = 0x9F;  // surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    extra = 3;
    if (b == 0xF0) low = 0x90;   // overlong
    if (b == 0xF4) high = 0x8F;  // past U+10FFFF
  } else {
    return 0;
  }
  // A sequence cut off by the end of the data counts as invalid, and the reads below stay in
  // range.
  if (i + extra >= bytes.size()) return 0;
  if (bytes[i + 1] < low || bytes[i + 1] > high) return 0;
  for (size_t k = 2; k <= extra; ++k) {
    if ((bytes[i + k] & 0xC0) != 0x80) return 0;
  }
  return extra + 1;
}

// Lines are decoded in blocks of about this many bytes.
constexpr size_t kDecodeBlockBytes = 64 * 1024;

// Valid stretches are converted in one call each, and a byte that fits no sequence becomes one
// unit between them: 61 E9 62 gives "a", U+DCE9, "b".
std::u16string DecodeUtf8KeepingBytes(std::span<const uint8_t> bytes) {
  std::u16string out;
  // UTF-16 needs at most one unit per UTF-8 byte, so this is room enough.
  out.reserve(bytes.size());
  size_t run_start = 0;
  size_t i = 0;
  auto flush_run = [&] {
    out += Utf8ToUtf16(
        std::string_view(reinterpret_cast<const char*>(bytes.data() + run_start), i - run_start));
  };
  while (i < bytes.size()) {
    const size_t length = Utf8SequenceLength(bytes, i);
    if (length != 0) {
      i += length;
      continue;
    }
    flush_run();
    out.push_back(static_cast<char16_t>(0xDC00 | bytes[i]));
    // Skips just the one bad byte, so that a valid character right after it is still recognised.
    run_start = ++i;
  }
  flush_run();
  return out;
}

}  // namespace

namespace {

// The bytes of one-character flags in a UTF-8 file: a character's UTF-8 bytes, and a byte kept as
// U+DC80..U+DCFF as itself.
void AppendUtf8ByteFlags(std::u16string_view text, AffixFlagsData& out) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] >= 0xDC80 && text[i] <= 0xDCFF) {
      out.push_back(static_cast<Flag>(text[i] & 0xFF));
      continue;
    }
    // Both halves of a surrogate pair must be converted together to give the four bytes of their
    // character.
    const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size();
    // The cast to uint8_t comes first because char may be signed: byte 0xC3 would otherwise widen
    // to 0xFFC3. U+00E9 thus adds two flags, 0xC3 and 0xA9.
    for (char byte : Utf16ToUtf8(text.substr(i, pair ? 2 : 1)))
      out.push_back(static_cast<uint8_t>(byte));
    if (pair) ++i;
  }
}

}  // namespace

namespace {

// A flag given as a number; "0" is kNumberZeroFlag, text that is no number no flag.
Flag NumberFlag(std::u16string_view text) {
  // ParseCardinal gives 0 both for "0" and for text without digits, so the latter is sorted out
  // first.
  if (text.empty() || !IsDigitChar(text[0])) return 0;
  const int32_t value = ParseCardinal(text);
  // Values above the 16-bit range are clamped, not wrapped: "70000" gives 65535.
  return value == 0 ? kNumberZeroFlag : static_cast<Flag>(std::min(value, 65535));
}

}  // namespace

Flag DecodeFlag(std::u16string_view text, FlagFormat format) {
  if (text.empty()) return 0;
  // An ASCII character is its own UTF-8 byte, so it can take the ordinary path below.
  if (format.utf8_bytes && text[0] >= 0x80) {
    AffixFlagsData flags;
    // Two units are enough to hold a whole surrogate pair; only the first byte of the character is
    // used.
    AppendUtf8ByteFlags(text.substr(0, 2), flags);
    return flags.front();
  }
  switch (format.mode) {
    case AffixFlagMode::TwoCharacters:
      // The first character goes into the high byte: "AB" gives 0x4142, and a lone "A" gives
      // 0x4100.
      return static_cast<Flag>((text[0] << 8) + (text.size() > 1 ? text[1] : 0));
    case AffixFlagMode::Number:
      return NumberFlag(text);
    case AffixFlagMode::Character:
    case AffixFlagMode::Unicode:
      break;
  }
  return text[0];
}

// The flags are left unsorted; DecodeFlagText and AddFlagAlias sort them before they are stored or
// searched.
void DecodeFlags(std::u16string_view text, FlagFormat format, AffixFlagsData& out) {
  if (format.utf8_bytes) {
    AppendUtf8ByteFlags(text, out);
    return;
  }
  switch (format.mode) {
    case AffixFlagMode::TwoCharacters:
      // An odd last character adds no flag: "ABC" gives 0x4142 alone.
      for (size_t i = 0; i + 1 < text.size(); i += 2) {
        out.push_back(static_cast<Flag>((text[i] << 8) + text[i + 1]));
      }
      return;
    case AffixFlagMode::Number: {
      size_t start = 0;
      // With <= the field after a last comma is read too. Empty fields add flag 0, so "1,,3" gives
      // 1, 0, 3, and empty text gives a single 0.
      while (start <= text.size()) {
        size_t comma = text.find(u',', start);
        if (comma == std::u16string_view::npos) comma = text.size();
        out.push_back(NumberFlag(text.substr(start, comma - start)));
        start = comma + 1;
      }
      return;
    }
    case AffixFlagMode::Character:
    case AffixFlagMode::Unicode:
      out.insert(out.end(), text.begin(), text.end());
      return;
  }
}

HunspellReader::HunspellReader(std::span<const uint8_t> bytes, uint32_t code_page,
                               size_t max_length)
    : bytes_(bytes), code_page_(code_page), max_length_(max_length) {
  if (bytes_.size() > 2 && bytes_[0] == 0xEF && bytes_[1] == 0xBB && bytes_[2] == 0xBF) {
    bytes_ = bytes_.subspan(3);
  }
  // CR and LF count separately, so a CR LF file gets a count that is too high but never too low,
  // as RemainingLineBound needs.
  line_count_ = 1 + static_cast<size_t>(std::count_if(bytes_.begin(), bytes_.end(), [](uint8_t c) {
                  return c == '\n' || c == '\r';
                }));
}

// Replaces text_ with the next block, cut at a line break so that neither a line nor a character
// is split between two blocks. Views handed out earlier by GetNextLine are invalid afterwards.
bool HunspellReader::DecodeNextBlock() {
  if (byte_position_ >= bytes_.size()) return false;
  // A block ends after a line break (a carriage return and line feed stay together); the bytes
  // of a line break are never part of a character in the code pages a dictionary may declare.
  const size_t window_end = std::min(bytes_.size(), byte_position_ + kDecodeBlockBytes);
  size_t end = window_end;
  // When the window reaches the end of the file, the rest is taken as it is, with or without a
  // final line break.
  if (window_end < bytes_.size()) {
    size_t last = window_end;
    while (last > byte_position_ && bytes_[last - 1] != '\n' && bytes_[last - 1] != '\r') --last;
    if (last == byte_position_) {
      // One line longer than the block: the block reaches to its end.
      last = window_end;
      while (last < bytes_.size() && bytes_[last] != '\n' && bytes_[last] != '\r') ++last;
      if (last < bytes_.size()) ++last;
    }
    // If CR ended this block and LF began the next, the reader would see an extra empty line
    // there.
    if (last < bytes_.size() && bytes_[last - 1] == '\r' && bytes_[last] == '\n') ++last;
    end = last;
  }
  const std::span<const uint8_t> block = bytes_.subspan(byte_position_, end - byte_position_);
  text_ =
      code_page_ == kCodePageUtf8 ? DecodeUtf8KeepingBytes(block) : DecodeText(block, code_page_);
  byte_position_ = end;
  position_ = 0;
  return true;
}

// The returned view points into text_, so it holds only until the next call, which may decode
// another block.
bool HunspellReader::GetNextLine(std::u16string_view& line) {
  // A loop, since a block could decode to no text at all.
  while (position_ >= text_.size()) {
    if (!DecodeNextBlock()) return false;
  }
  size_t end = position_;
  while (end < text_.size() && text_[end] != u'\n' && text_[end] != u'\r') ++end;
  size_t length = end - position_;
  // A line that is too long is still stepped over in full, so the line numbers of later lines stay
  // right.
  line = length >= max_length_ ? std::u16string_view()
                               : std::u16string_view(text_).substr(position_, length);
  position_ = end;
  if (position_ < text_.size()) {
    // CR LF is one break: without this step its LF would end an empty line of its own.
    if (text_[position_] == u'\r' && position_ + 1 < text_.size() && text_[position_ + 1] == u'\n')
      ++position_;
    ++position_;
  }
  // The end of the file returns earlier, so this counts just the lines handed out.
  ++line_index_;
  return true;
}

// For "a\r\nb" the bound starts at 3 although there are two lines, and it is still 1 after the
// last one.
size_t HunspellReader::RemainingLineBound() const {
  return line_count_ > static_cast<size_t>(line_index_)
             ? line_count_ - static_cast<size_t>(line_index_)
             : 0;
}

WordStemManager::WordStemManager(int32_t language) : language_(language) {}

// Byte flags apply in Character mode alone; the other modes ignore the setting.
FlagFormat WordStemManager::GetFlagFormat() const {
  return {flag_mode_, flag_mode_ == AffixFlagMode::Character && utf8_byte_flags_};
}

// Empty input counts as valid.
bool IsValidUtf8(std::span<const uint8_t> bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const size_t length = Utf8SequenceLength(bytes, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// Sorted before storing, because entries using the alias take this order unchanged and are
// searched by halves.
void WordStemManager::AddFlagAlias(AffixFlagsData flags) {
  SortFlags(flags);
  uint32_t offset = StoreFlags(flags);
  // The length is capped just as StoreFlags caps what it stores, so the alias never reaches past
  // its own flags.
  flag_aliases_.emplace_back(offset, static_cast<uint16_t>(std::min<size_t>(flags.size(), 65535)));
}

std::optional<FlagSpan> WordStemManager::InitializeByAlias(std::u16string_view text) const {
  const int32_t alias = ParseCardinal(text);
  if (alias < 1 || static_cast<size_t>(alias) > flag_aliases_.size()) return std::nullopt;
  auto [offset, length] = flag_aliases_[static_cast<size_t>(alias - 1)];
  // The span points into flag_pool_ and is invalid once StoreFlags makes the pool grow.
  return FlagSpan(flag_pool_).subspan(offset, length);
}

// `index` counts from 0, while GetAffixMorphologyByAlias takes numbers from 1. The slots must have
// been allocated first; an index beyond them is ignored, and a slot never set stays at -1.
void WordStemManager::SetMorphologyAlias(size_t index, std::u16string text) {
  if (index >= morphology_aliases_.size()) return;
  morphology_aliases_[index] = StoreMorphology(std::move(text));
}

int32_t WordStemManager::GetAffixMorphologyByAlias(int32_t alias) const {
  if (alias < 1 || static_cast<size_t>(alias) > morphology_aliases_.size()) return -1;
  return morphology_aliases_[static_cast<size_t>(alias - 1)];
}

// The view may become invalid when StoreMorphology grows the list, since a short string keeps its
// characters inside the moved object. An index of -1 gives empty text.
std::u16string_view WordStemManager::MorphologyText(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= morphologies_.size()) return {};
  return morphologies_[static_cast<size_t>(index)];
}

std::optional<AffixFlagsData> WordStemManager::DecodeFlagText(std::u16string_view text) const {
  // Once aliases exist, the text is read as an alias number whatever the flag mode is.
  if (HasAffixFlagAliases()) {
    std::optional<FlagSpan> alias = InitializeByAlias(text);
    if (!alias) return std::nullopt;
    // Copied, so that the result survives a later growth of the pool.
    return AffixFlagsData(alias->begin(), alias->end());
  }
  AffixFlagsData flags;
  DecodeFlags(text, GetFlagFormat(), flags);
  SortFlags(flags);
  return flags;
}

// `flags` must not point into flag_pool_, since the insertion below may move the pool. The caller
// keeps the length; only the offset is returned.
uint32_t WordStemManager::StoreFlags(FlagSpan flags) {
  // Stems and aliases hold the flag count in 16 bits.
  flags = flags.first(std::min<size_t>(flags.size(), 65535));
  // Most entries share their flag set with many others (every entry of an alias, every noun of
  // one declension): each distinct set is stored once.
  size_t hash = flags.size();
  for (Flag flag : flags) hash = HashCombine(hash, flag);
  auto [it, added] = stored_flag_sets_.try_emplace(hash, 0);
  if (!added) {
    FlagSpan stored = FlagSpan(flag_pool_).subspan(it->second);
    // Different sets can share a hash, so the flags themselves are compared. It is enough that the
    // pool continues with the same flags from that offset, because the length is kept with the
    // entry.
    if (stored.size() >= flags.size() && std::equal(flags.begin(), flags.end(), stored.begin()))
      return it->second;
  }
  const auto offset = static_cast<uint32_t>(flag_pool_.size());
  flag_pool_.insert(flag_pool_.end(), flags.begin(), flags.end());
  // After a collision the map keeps the first set's offset; the second set is stored but not
  // shared.
  if (added) it->second = offset;
  return offset;
}

int32_t WordStemManager::StoreMorphology(std::u16string text) {
  morphologies_.push_back(std::move(text));
  return static_cast<int32_t>(morphologies_.size() - 1);
}

uint32_t WordStemManager::Hash(std::u16string_view word) {
  // Four UTF-16 units at a time, each block mixed in by a multiplication, and the whole mixed
  // once at the end: lookups of the affix and compound searches hash far more words than they
  // find.
  uint64_t h = static_cast<uint64_t>(word.size()) * 0x9E3779B97F4A7C15ull;
  size_t i = 0;
  for (; i + 4 <= word.size(); i += 4) {
    uint64_t block = 0;
    // memcpy, because a string of 16-bit units need not be aligned for a 64-bit read.
    std::memcpy(&block, word.data() + i, sizeof(block));
    h = (h ^ block) * 0xFF51AFD7ED558CCDull;
    // Multiplication carries differences upward only; the shift brings them back into the low
    // half.
    h ^= h >> 32;
  }
  uint64_t tail = 0;
  // Up to three units remain, packed into 48 bits. A leading zero unit would not show here, but
  // the length in the starting value tells such words apart.
  for (; i < word.size(); ++i) tail = (tail << 16) | word[i];
  return static_cast<uint32_t>(HashMix64(h ^ tail));
}

// Compares with the stored form, so the caller must pass the word without ignored characters, and
// reversed when complex prefixes are on.
const WordStem* WordStemManager::Lookup(std::u16string_view word) const {
  // Before a load, or after a failed one, there are no buckets, and Bucket would divide by zero.
  if (buckets_.empty()) return nullptr;
  const uint32_t hash = Hash(word);
  const size_t bit = PresentBit(hash);
  // A clear bit proves the word is not stored. A set bit may come from another word, so the chain
  // must still be searched.
  if ((present_[bit / 64] & (uint64_t{1} << (bit % 64))) == 0) return nullptr;
  for (int32_t i = buckets_[Bucket(hash)]; i >= 0; i = stems_[static_cast<size_t>(i)].next) {
    const WordStem& stem = stems_[static_cast<size_t>(i)];
    // Entries are appended to their chain, so the first match is the earliest one and heads the
    // homonyms.
    if (Word(stem) == word) return &stem;
  }
  return nullptr;
}

void WordStemManager::ProcessFlags(WordStem& stem) const {
  FlagSpan flags = AffixFlags(stem);
  // Both bits are cleared first because AddWord calls this again when a real entry takes over a
  // hidden one.
  stem.options &= static_cast<uint16_t>(~(WordStemOption::UpcaseOnly | WordStemOption::Forbidden));
  if (ContainsFlag(flags, kHiddenCapitalizedFlag)) stem.options |= WordStemOption::UpcaseOnly;
  // Flag 0 means that no such flag is set, yet number lists can contain a 0 that would match it.
  if (forbidden_word_flag_ != 0 && ContainsFlag(flags, forbidden_word_flag_))
    stem.options |= WordStemOption::Forbidden;
}

ReadResult WordStemManager::Load(std::span<const uint8_t> bytes) {
  // The flag pool and morphology texts are kept, because the aliases from the affix file refer to
  // them.
  stems_.clear();
  buckets_.clear();
  HunspellReader reader(bytes, code_page_, kDictionaryLineLimit);
  std::u16string_view line;
  const int32_t count = reader.GetNextLine(line) ? ParseCardinal(RemoveLineBreak(line)) : 0;
  if (count <= 0) {
    return ReadResult(ReadError{u"Error: the word file does not begin with its word count", 1});
  }
  // The table never needs more buckets than the file has lines, whatever its count line claims.
  const size_t lines = std::min(static_cast<size_t>(count), reader.RemainingLineBound());
  // The added 1005 keeps small tables roomy, and the lowest bit makes the size odd: 3 lines give
  // 1009 buckets.
  buckets_.assign((lines + 1005) | 1, -1);
  // Four to eight bits per line: a word that is not stored passes the test about one time in
  // five to eight.
  present_shift_ = 32 - static_cast<uint32_t>(std::bit_width(4 * lines + 63));
  present_.assign((size_t{1} << (32 - present_shift_)) / 64, 0);
  // Each line adds at most its word and a hidden capitalized form, each no longer than the line.
  // Room for all of them is reserved at once, so that the tables never move (and never exist
  // twice) while they fill; room that is never used is never touched and costs no memory.
  stems_.reserve(2 * reader.RemainingLineBound() + 16);
  words_.reserve(2 * bytes.size());
  while (reader.GetNextLine(line)) AddLine(line);
  // Needed just for sharing flag sets while loading; the offsets in the entries stay valid without
  // it.
  stored_flag_sets_ = {};
  return {};
}

// Splits off the description first, then the flags, so that a slash inside a description is not
// taken for the start of the flags. Depending on capitalization, one line stores one or two
// entries.
void WordStemManager::AddLine(std::u16string_view line) {
  line = RemoveLineBreak(line);
  if (line.empty()) return;
  size_t word_end = line.size();
  size_t description_start = std::u16string_view::npos;
  // A tab anywhere takes precedence over the search for a tag.
  size_t tab = line.find(u'\t');
  if (tab != std::u16string_view::npos) {
    word_end = tab;
    description_start = tab + 1;
  } else {
    for (size_t p = 3; p < line.size(); ++p) {
      // Looks for a blank, two characters and a colon. In "foo/A po:noun" the colon is at 8 and
      // the blank at 5, so the entry is "foo/A" and the description "po:noun". A word with a space
      // but no such tag stays whole.
      if (line[p] == u':' && (line[p - 3] == u' ' || line[p - 3] == u'\t')) {
        size_t q = p - 3;
        while (q > 0 && (line[q - 1] == u' ' || line[q - 1] == u'\t')) --q;
        word_end = q;
        description_start = q + 1;
        break;
      }
    }
  }
  // A copy, because escaped slashes are edited in place.
  std::u16string part(line.substr(0, word_end));
  size_t slash = std::u16string::npos;
  // Starts at 1, so a slash that opens the line belongs to the word.
  for (size_t i = 1; i < part.size(); ++i) {
    if (part[i] != u'/') continue;
    if (part[i - 1] == u'\\') {
      part.erase(i - 1, 1);
      // After the erasure the slash sits at i - 1; stepping back lets the loop go on with the
      // character after it. "km\/h/A" becomes "km/h" with the flag text "A".
      --i;
      continue;
    }
    slash = i;
    break;
  }
  AffixFlagsData flags;
  std::u16string_view word(part);
  if (slash != std::u16string::npos) {
    word = word.substr(0, slash);
    std::optional<AffixFlagsData> decoded =
        DecodeFlagText(std::u16string_view(part).substr(slash + 1));
    // An alias number out of range drops the whole line.
    if (!decoded) return;
    flags = std::move(*decoded);
  }
  // Happens when the line begins with its tab or blank.
  if (word.empty()) return;
  MorphologyRef description;
  if (description_start != std::u16string_view::npos && description_start < line.size()) {
    std::u16string_view text = line.substr(description_start);
    description = HasAffixMorphologicAliases() ? SetMorphologyByAlias(ParseCardinal(text))
                                               : SetMorphology(text);
  }
  const int32_t morphology = description.index;
  const WordStemOptions morphology_options = description.options;
  // Taken before AddWord removes ignored characters, so it can exceed the stored length.
  uint16_t read_length = static_cast<uint16_t>(std::min<size_t>(word.size(), 65535));
  AddWord(word, read_length, flags, morphology, morphology_options, false);

  CapitalizationType type = GetCapitalizationType(word, language_);
  bool forbidden = forbidden_word_flag_ != 0 && ContainsFlag(flags, forbidden_word_flag_);
  // Lets Lookup find the form with just its first letter capitalized, as "Usa" for "USA", marked
  // as UpcaseOnly. A forbidden word gets no such form.
  if ((type == CapitalizationType::Upper || type == CapitalizationType::MixedCapitalized ||
       type == CapitalizationType::Mixed) &&
      !forbidden) {
    std::u16string hidden = ToLower(word, language_);
    UpperCaseFirstInPlace(hidden, language_);
    AddWord(hidden, read_length, CreateCapitalized(flags), morphology, morphology_options, true);
  }
}

WordStemManager::MorphologyRef WordStemManager::SetMorphology(std::u16string_view description) {
  std::u16string text(description);
  if (complex_prefixes_) ReverseInPlace(text);
  const bool phone = text.find(u"ph:") != std::u16string::npos;
  return {StoreMorphology(std::move(text)),
          static_cast<WordStemOptions>(WordStemOption::MorphologyDescription |
                                       (phone ? WordStemOption::MorphologyPhone : 0))};
}

// Entries with the same alias share one text. Unlike a bad flag alias, a bad number here keeps the
// word and just leaves it without a description.
WordStemManager::MorphologyRef WordStemManager::SetMorphologyByAlias(int32_t alias) const {
  const int32_t index = GetAffixMorphologyByAlias(alias);
  if (index < 0) return {};
  const bool phone = MorphologyText(index).find(u"ph:") != std::u16string_view::npos;
  return {index, static_cast<WordStemOptions>(WordStemOption::MorphologyAliases |
                                              (phone ? WordStemOption::MorphologyPhone : 0))};
}

void WordStemManager::AddWord(std::u16string_view word, uint16_t read_length, FlagSpan flags,
                              int32_t morphology, WordStemOptions morphology_options, bool hidden) {
  std::u16string stored(word);
  // Both changes must precede hashing, since Lookup hashes the stored form.
  RemoveChars(stored, ignored_chars_);
  if (complex_prefixes_) ReverseInPlace(stored);
  // The length is held in 16 bits, and a word made up of ignored characters alone has nothing left
  // to store.
  if (stored.empty() || stored.size() > 65535) return;
  const uint32_t hash = Hash(stored);
  const uint32_t bucket = Bucket(hash);
  // A hidden capitalized form never shadows a real entry; a real entry replaces a hidden one.
  for (int32_t i = buckets_[bucket]; i >= 0; i = stems_[static_cast<size_t>(i)].next) {
    WordStem& stem = stems_[static_cast<size_t>(i)];
    if (Word(stem) != stored) continue;
    if (hidden) return;
    if (stem.UpcaseOnly()) {
      // Only the flags and the bits derived from them change; word, links and description stay, so
      // the chains remain intact. The new flags lack the hidden mark, so ProcessFlags clears
      // UpcaseOnly.
      stem.flags_offset = StoreFlags(flags);
      stem.flags_length = static_cast<uint16_t>(std::min<size_t>(flags.size(), 65535));
      ProcessFlags(stem);
      return;
    }
  }
  WordStem stem;
  // Must be read before the word is appended, as it marks where the word begins.
  stem.word_offset = static_cast<uint32_t>(words_.size());
  stem.word_length = static_cast<uint16_t>(stored.size());
  stem.read_length = read_length;
  words_ += stored;
  stem.flags_offset = StoreFlags(flags);
  stem.flags_length = static_cast<uint16_t>(std::min<size_t>(flags.size(), 65535));
  stem.morphology = morphology;
  stem.options = morphology_options;
  if (complex_prefixes_) stem.options |= WordStemOption::Reverse;
  // Reads the flags through the offset and length set above, so it has to come after them.
  ProcessFlags(stem);
  int32_t index = static_cast<int32_t>(stems_.size());
  int32_t previous = -1;
  for (int32_t i = buckets_[bucket]; i >= 0; i = stems_[static_cast<size_t>(i)].next) {
    WordStem& other = stems_[static_cast<size_t>(i)];
    // Of the entries with this word only the last has no successor yet, so it alone is linked.
    // With "foo" at 4 and 9, a new one at 12 is linked from 9.
    if (other.next_homonym < 0 && Word(other) == stored) other.next_homonym = index;
    previous = i;
  }
  if (previous < 0) {
    // The bucket was empty, so the new entry becomes its head; otherwise it goes behind the last
    // entry, which keeps file order.
    buckets_[bucket] = index;
  } else {
    stems_[static_cast<size_t>(previous)].next = index;
  }
  // The entry lands at `index`, to which the links already point.
  stems_.push_back(stem);
  const size_t bit = PresentBit(hash);
  // Without this bit Lookup would refuse the word before looking at its bucket.
  present_[bit / 64] |= uint64_t{1} << (bit % 64);
}

}  // namespace qw::hunspell
