/*
 * Connects Hunspell content to the spell checker's dictionary interface. A load takes its bytes
 * from a pair of streams held in memory or else from the two paths, parses them into a new content
 * object, and installs that object under the content lock only after it succeeded. Word checks
 * then go to the installed content, and answer false while there is none. Changing either path
 * unloads first, so the content does not outlive the paths it was set up with.
 */
#include "spelling/hunspell/hunspell_dictionary.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "base/utf.h"
#include "spelling/dictionaries/word_list_dictionary.h"
#include "spelling/hunspell/suggestion_builder.h"

namespace qw::hunspell {
namespace {

// Failing to open or read throws, unlike damaged content, which DoLoad reports through last_error_
// and a false result. An empty file is no error here and gives an empty vector.
std::vector<uint8_t> ReadFileBytes(const std::u16string& path) {
  const std::string utf8 = Utf16ToUtf8(path);
  std::ifstream in(std::filesystem::path(utf8), std::ios::binary);
  if (!in) {
    throw DictionaryFileError("Cannot open file \"" + utf8 + "\"");
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  if (in.bad()) {
    throw DictionaryFileError("Cannot read file \"" + utf8 + "\"");
  }
  return bytes;
}

}  // namespace

HunspellDictionary::HunspellDictionary(ISpellCheckerDictionaryHost* spell_checker)
    : CustomSpellCheckerDictionary(spell_checker) {}

HunspellDictionary::~HunspellDictionary() = default;

void HunspellDictionary::Assign(const CustomSpellCheckerDictionary& source) {
  CustomSpellCheckerDictionary::Assign(source);
  // A source of another dictionary type passes on only what the base class copies. The paths go
  // through their setters, so a different path unloads this dictionary, while an equal one keeps
  // what is loaded.
  if (const auto* hunspell = dynamic_cast<const HunspellDictionary*>(&source)) {
    SetDictionaryPath(hunspell->DictionaryPath());
    SetGrammarPath(hunspell->GrammarPath());
    ngram_distance_ = hunspell->ngram_distance_;
    suggestions_lite_mode_ = hunspell->suggestions_lite_mode_;
  }
}

void HunspellDictionary::SetDictionaryPath(std::u16string path) {
  if (path == dictionary_path_) return;
  Unload();
  dictionary_path_ = std::move(path);
}

void HunspellDictionary::SetGrammarPath(std::u16string path) {
  if (path == grammar_path_) return;
  Unload();
  grammar_path_ = std::move(path);
}

void HunspellDictionary::LoadFromStreams(std::optional<std::vector<uint8_t>> grammar,
                                         std::optional<std::vector<uint8_t>> dictionary,
                                         SpellCheckerDictionaryLoadMode mode) {
  // A stream pair serves one load: kept only when a load starts, and dropped by its EndLoad
  // (on the load thread for a threaded load).
  if (!grammar || !dictionary || !CanLoad()) return;
  grammar_stream_ = std::move(grammar);
  dictionary_stream_ = std::move(dictionary);
  Load(mode);
}

void HunspellDictionary::BeginLoad() {
  // Remembers whether this load has streams, so that EndLoad drops them only after the load that
  // used them.
  loading_from_streams_ = grammar_stream_ && dictionary_stream_;
}

void HunspellDictionary::EndLoad() {
  if (loading_from_streams_) {
    grammar_stream_.reset();
    dictionary_stream_.reset();
  }
  loading_from_streams_ = false;
}

// Returns a copy, so the stream itself stays in place until EndLoad.
std::vector<uint8_t> HunspellDictionary::OpenGrammarStream() const {
  return grammar_stream_ ? *grammar_stream_ : ReadFileBytes(grammar_path_);
}

std::vector<uint8_t> HunspellDictionary::OpenDictionaryStream() const {
  return dictionary_stream_ ? *dictionary_stream_ : ReadFileBytes(dictionary_path_);
}

// Everything is parsed into a local object. If that fails, the previous content, code page,
// language and alphabet stay as they were.
bool HunspellDictionary::DoLoad() {
  last_error_.reset();
  auto content = std::make_unique<HunspellContent>(static_cast<int32_t>(Language()));
  const std::vector<uint8_t> grammar = OpenGrammarStream();
  const std::vector<uint8_t> dictionary = OpenDictionaryStream();
  if (ReadResult result = content->Load(grammar, dictionary); !result) {
    // Gives the caller the reader's error after a failed load; it was reset at the start, so it
    // never describes an earlier attempt.
    last_error_ = result.Error();
    return false;
  }
  // These values are read before the content is moved into content_ below, as the local pointer is
  // null afterwards. The language passed in at construction is replaced by the one the content
  // reports. The alphabet and the prefix flag are copies, so they can be read without touching the
  // content, and FreeContent leaves them set.
  SetCodePage(content->Words().CodePage());
  SetLanguage(static_cast<uint32_t>(content->Words().Language()));
  grammar_alphabet_ = content->Affixes().TryChars();
  complex_prefixes_ = content->Affixes().ComplexPrefixes();
  // Readers look at the content only once Loaded() is set; the lock keeps the hand-over clean
  // even for a reader that does not.
  std::unique_lock lock(ContentMutex());
  content_ = std::move(content);
  return true;
}

bool HunspellDictionary::DoUnload() {
  FreeContent();
  return true;
}

void HunspellDictionary::FreeContent() { content_.reset(); }

// False also means that nothing is loaded, so a caller that must tell this from a misspelt word
// has to test Loaded() itself.
bool HunspellDictionary::HasWordLocked(std::u16string_view word) {
  if (!Loaded() || !content_) return false;
  return content_->HasWord(word);
}

std::unique_ptr<SpellCheckerSuggestionBuilder> HunspellDictionary::CreateSuggestionBuilder() {
  return std::make_unique<HunspellSuggestionBuilder>(*this);
}

std::u16string HunspellDictionary::GetDisplayName() const {
  return DisplayNameWithFile(CustomSpellCheckerDictionary::GetDisplayName(), dictionary_path_);
}

void HunspellDictionary::AppendMeaningfulCharacters(std::u16string& chars) const {
  if (!Loaded() || !content_ || !content_->Affixes().HasWordChars()) return;
  for (char16_t c : content_->Affixes().WordChars()) {
    // The search covers characters added by this loop, so repeats are dropped too: "ab" with word
    // characters "b--" becomes "ab-".
    if (chars.find(c) == std::u16string::npos) chars.push_back(c);
  }
}

void RegisterHunspellDictionaryType() {
  // The registry receives a factory function together with the class name, so each dictionary is
  // made for the host passed to that call.
  RegisterSpellCheckerDictionaryType(SpellCheckerDictionaryType{
      HunspellDictionary::kClassName, SpellCheckerStringId::SpellCheckerHunspellDictionary,
      [](ISpellCheckerDictionaryHost* host) -> std::unique_ptr<CustomSpellCheckerDictionary> {
        return MakeDictionary<HunspellDictionary>(host);
      }});
}

}  // namespace qw::hunspell
