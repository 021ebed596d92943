/*
 * Keeps a dictionary's words in a word list and, for user dictionaries, carries them to and from a
 * text file. A lookup fetches the stored spelling first and only then, if capitalization is
 * checked, compares the capitalization of the two. Loading decodes the file's bytes by their
 * byte-order mark and splits the text into lines; saving picks an encoding that the same reader
 * can recognize. Edits to a user dictionary change the list, notify the host side through
 * DictionaryChanged and then save, in that order.
 */
#include "spelling/dictionaries/word_list_dictionary.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "base/code_page.h"
#include "base/data_folder.h"
#include "base/format.h"
#include "base/stream.h"
#include "base/utf.h"
#include "spelling/dictionaries/suggestions.h"
#include "spelling/text/text_utils.h"

namespace qw {

// --- word-list dictionary ------------------------------------------------------------------------

SpellCheckerDictionary::SpellCheckerDictionary(ISpellCheckerDictionaryHost* spell_checker)
    : CustomSpellCheckerDictionary(spell_checker),
      word_list_(std::make_unique<SpellCheckerWordList>(
          Language(), SpellCheckerWordList::kDictionaryTableSize)) {
  // The qualified name makes plain that no override in a derived class runs here, as virtual
  // dispatch in a constructor stops at this class. It needs word_list_, which the initializer list
  // has already made.
  SpellCheckerDictionary::LanguageChanged();
}

SpellCheckerDictionary::~SpellCheckerDictionary() = default;

void SpellCheckerDictionary::Assign(const CustomSpellCheckerDictionary& source) {
  CustomSpellCheckerDictionary::Assign(source);
  // Only the setting is copied at this level, not the words; a source of another class leaves it
  // as it was.
  if (const auto* other = dynamic_cast<const SpellCheckerDictionary*>(&source)) {
    check_capitalization_ = other->check_capitalization_;
    word_list_->SetFindMostValidCapitalizationInDuplicates(check_capitalization_);
  }
}

void SpellCheckerDictionary::SetCheckCapitalization(bool value) {
  if (value == check_capitalization_) return;
  check_capitalization_ = value;
  word_list_->SetFindMostValidCapitalizationInDuplicates(value);
  // The words are loaded afresh under the new duplicate rule; the early return spares that work
  // when the value stays the same.
  Reload();
}

bool SpellCheckerDictionary::HasWordLocked(std::u16string_view word) {
  std::optional<std::u16string> stored = word_list_->FindWord(word);
  if (!stored) return false;
  if (!check_capitalization_) return true;
  return IsValidCapitalization(word, *stored);
}

bool SpellCheckerDictionary::IsValidCapitalization(std::u16string_view word,
                                                   std::u16string_view stored_word) {
  using Type = CapitalizationType;
  auto language = static_cast<int32_t>(Language());
  Type given = GetCapitalizationType(word, language);
  // The stored spelling sets the least capitalization a word must have; more is accepted. A stored
  // "table" allows "table", "Table" and "TABLE" but not "tAble"; a stored "Paris" allows "Paris"
  // and "PARIS" but not "paris".
  switch (GetCapitalizationType(stored_word, language)) {
    case Type::Lower:
      return given == Type::Lower || given == Type::Capitalized || given == Type::Upper;
    case Type::Capitalized:
      return given == Type::Capitalized || given == Type::Upper;
    case Type::Upper:
      return given == Type::Upper;
    case Type::Mixed:
      // A stored "iPod" passes as "iPod" or "IPOD", while "ipod" and "Ipod" fail.
      return word == stored_word || given == Type::Upper;
    case Type::MixedCapitalized:
      return true;
  }
  return false;
}

void SpellCheckerDictionary::AddCapitalizationSuggestion(SpellCheckerSuggestionBuilder& builder,
                                                         std::u16string_view word) {
  // Without the check a word that differs only in case is already accepted by HasWordLocked, so
  // there is no correction to offer.
  if (!check_capitalization_) return;
  if (std::optional<std::u16string> stored = word_list_->FindWord(word)) {
    builder.Suggestions().Add(std::move(*stored), this, 1);
  }
}

void SpellCheckerDictionary::SuggestByMetaphone(SpellCheckerSuggestionBuilder& builder,
                                                std::u16string_view word) {
  word_list_->PopulateMetaphoneSuggestions(builder, word);
}

void SpellCheckerDictionary::UpdateUseDoubleMetaphone() {
  // A dictionary may have no host, in which case the default distance decides.
  int32_t distance =
      SpellChecker() != nullptr ? SpellChecker()->MetaphoneDistance() : kDefaultMetaphoneDistance;
  word_list_->SetUseDoubleMetaphone(IsEnglish() && distance > 1);
}

bool SpellCheckerDictionary::DoUnload() {
  word_list_->Clear();
  return true;
}

void SpellCheckerDictionary::LanguageChanged() {
  word_list_->SetLangID(Language());
  // Must follow the language change, because the answer depends on IsEnglish.
  UpdateUseDoubleMetaphone();
}

// --- user word file ------------------------------------------------------------------------------

namespace {

std::vector<std::u16string> SplitLines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  // The loop runs one step past the last character so that a final line without a line end is
  // kept. For "ab\r\ncd" it adds "ab" at index 2, steps over the LF, and adds "cd" at index 6, the
  // end of the text.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != u'\r' && text[i] != u'\n') continue;
    if (i > start) lines.emplace_back(text.substr(start, i - start));
    if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  return lines;
}

std::u16string DecodeUtf16(std::span<const uint8_t> bytes, bool big_endian) {
  std::u16string text;
  text.reserve(bytes.size() / 2);
  // An odd byte at the end is dropped: five bytes give two characters. In little-endian order the
  // bytes 41 00 give 0x0041, "A".
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    uint8_t hi = big_endian ? bytes[i] : bytes[i + 1];
    uint8_t lo = big_endian ? bytes[i + 1] : bytes[i];
    text.push_back(static_cast<char16_t>((hi << 8) | lo));
  }
  return text;
}

bool HasUnpairedSurrogate(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    // A high surrogate followed by a low one is stepped over as a pair, so a surrogate that
    // reaches the next branch stands alone. D83D DE00 passes; DE00 D83D fails at its first unit.
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      ++i;
    } else if (IsSurrogate(text[i])) {
      return true;
    }
  }
  return false;
}

std::string Describe(const std::filesystem::path& path, const char* what, int error) {
  std::string message = std::string(what) + " " + path.string();
  if (error != 0) message += ": " + std::string(std::strerror(error));
  return message;
}

std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DictionaryFileError(Describe(path, "Cannot open the user word file", errno));
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  if (in.bad()) throw DictionaryFileError(Describe(path, "Cannot read the user word file", errno));
  return bytes;
}

// True when the bytes begin as a UTF-8 or UTF-16 byte-order mark does: the reader would take them
// for one.
bool StartsLikeByteOrderMark(std::span<const uint8_t> bytes) {
  const auto starts = [bytes](std::initializer_list<uint8_t> mark) {
    return bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
  };
  return starts({0xEF, 0xBB, 0xBF}) || starts({0xFF, 0xFE}) || starts({0xFE, 0xFF});
}

}  // namespace

std::vector<std::u16string> ReadUserWordFile(std::span<const uint8_t> bytes) {
  std::u16string text;
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    // The mark is cut off before decoding, or it would become part of the first word.
    std::span<const uint8_t> rest = bytes.subspan(3);
    text = Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()));
  } else if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    text = DecodeUtf16(bytes.subspan(2), false);
  } else if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
    text = DecodeUtf16(bytes.subspan(2), true);
  } else {
    text = DecodeCodePage(SystemAnsiCodePage(), bytes).text;
  }
  return SplitLines(text);
}

std::vector<uint8_t> WriteUserWordFile(const std::vector<std::u16string>& words) {
  std::u16string text;
  // Words must be free of CR and LF, since the reader would split such a word in two.
  for (const std::u16string& word : words) {
    text += word;
    text += u"\r\n";
  }
  int32_t code_page = SystemAnsiCodePage();
  if (CanEncodeInCodePage(code_page, text)) {
    EncodedBytes encoded = EncodeCodePage(code_page, text);
    // Words whose first bytes in the code page look like a byte-order mark ("ÿþx" in 1252) would
    // read back in another encoding: UTF-8 with its mark says what they are.
    if (encoded.supported && encoded.complete && !StartsLikeByteOrderMark(encoded.bytes))
      return std::move(encoded.bytes);
  }
  // Testing the joined text is as good as testing each word: the CR LF between them keeps a high
  // surrogate that ends one word from pairing with a low one that starts the next.
  if (!HasUnpairedSurrogate(text)) {
    std::string utf8 = Utf16ToUtf8(text);
    std::vector<uint8_t> bytes = {0xEF, 0xBB, 0xBF};
    bytes.insert(bytes.end(), utf8.begin(), utf8.end());
    return bytes;
  }
  // UTF-8 cannot hold a lone surrogate (a word read from a damaged UTF-16 file); UTF-16 can.
  std::vector<uint8_t> bytes = {0xFF, 0xFE};
  bytes.reserve(2 + 2 * text.size());
  for (char16_t c : text) {
    // Low byte first, to match the FF FE mark: 0x0416 is written as 16 04.
    bytes.push_back(static_cast<uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  return bytes;
}

// --- user dictionary -----------------------------------------------------------------------------

UserSpellCheckerDictionary::UserSpellCheckerDictionary(ISpellCheckerDictionaryHost* spell_checker)
    : SpellCheckerDictionary(spell_checker) {}

UserSpellCheckerDictionary::~UserSpellCheckerDictionary() = default;

void UserSpellCheckerDictionary::Assign(const CustomSpellCheckerDictionary& source) {
  SpellCheckerDictionary::Assign(source);
  if (const auto* other = dynamic_cast<const UserSpellCheckerDictionary*>(&source)) {
    dictionary_path_ = other->dictionary_path_;
    options_ = other->options_;
  }
}

std::u16string UserSpellCheckerDictionary::GetDisplayName() const {
  std::u16string name = SpellCheckerDictionary::GetDisplayName();
  // Either kind of slash ends the folder part: "lists\my.txt" shows as "my.txt". A path without a
  // slash is shown whole, and one that ends in a slash leaves only the plain name.
  size_t slash = dictionary_path_.find_last_of(u"/\\");
  std::u16string file_name =
      slash == std::u16string::npos ? dictionary_path_ : dictionary_path_.substr(slash + 1);
  if (file_name.empty()) return name;
  return Format(u"%s (%s)", name, file_name);
}

std::filesystem::path UserSpellCheckerDictionary::FilePath() const {
  return ResolveDataPath(dictionary_path_);
}

void UserSpellCheckerDictionary::AddWord(std::u16string_view word) {
  // The list changes first, so that the save inside WordsChanged already includes the word.
  WordList().Add(word);
  WordsChanged();
}

void UserSpellCheckerDictionary::RemoveWord(std::u16string_view word) {
  WordList().Remove(word);
  WordsChanged();
}

void UserSpellCheckerDictionary::LoadFromStrings(const std::vector<std::u16string>& words) {
  WordList().LoadFromStrings(words);
  WordsChanged();
}

std::vector<std::u16string> UserSpellCheckerDictionary::SaveToStrings() const {
  std::vector<std::u16string> words = WordList().SaveToStrings();
  // The stable sort keeps words that differ only in case in the order the list gave them.
  std::stable_sort(words.begin(), words.end(),
                   [](const auto& a, const auto& b) { return CompareIgnoringCase(a, b) < 0; });
  return words;
}

void UserSpellCheckerDictionary::WordsChanged() {
  // Notifying comes before saving, so a save that throws does not keep the change from being
  // announced.
  DictionaryChanged();
  // Saved when they change, not only at unload, so that a crash or a failed shutdown loses
  // nothing. Only a loaded dictionary holds the file's words; before that, saving would drop them.
  if (Loaded() && options_.Contains(UserSpellCheckerDictionaryOption::SaveOnUnload)) SaveToFile();
}

void UserSpellCheckerDictionary::SaveToFile() const {
  if (dictionary_path_.empty()) return;  // no file configured
  std::vector<uint8_t> bytes = WriteUserWordFile(WordList().SaveToStrings());
  try {
    SaveFileAtomically(FilePath(), [&](Stream& stream) { stream.Write(bytes); });
  } catch (const StreamException& error) {
    // Write failures take the same exception type as read failures, so callers have one type to
    // catch.
    throw DictionaryFileError(error.what());
  }
}

bool UserSpellCheckerDictionary::DoLoad() {
  std::filesystem::path path = FilePath();
  std::error_code error;
  // The overload with an error code does not throw; a path that cannot be examined counts as
  // missing.
  bool exists = !dictionary_path_.empty() && std::filesystem::exists(path, error);
  bool must_exist = options_.Contains(UserSpellCheckerDictionaryOption::FileMustExist);
  // A missing file is a normal start with no words unless FileMustExist is set; then the read
  // below is tried and its failure to open is what gets reported.
  if (!exists && !must_exist) return true;
  // Fills the list directly instead of through this class's own LoadFromStrings, whose
  // WordsChanged could write the file just read.
  WordList().LoadFromStrings(ReadUserWordFile(ReadWholeFile(path)));
  return true;
}

bool UserSpellCheckerDictionary::DoUnload() {
  // Has to come before the base class clears the list, or an empty file would replace the words.
  // If the save throws, the words stay in memory.
  if (options_.Contains(UserSpellCheckerDictionaryOption::SaveOnUnload)) SaveToFile();
  return SpellCheckerDictionary::DoUnload();
}

}  // namespace qw
