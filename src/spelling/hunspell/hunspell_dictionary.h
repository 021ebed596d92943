// The dictionary type the spell checker configures for each language: a Hunspell affix file
// (GrammarPath) and word file (DictionaryPath). Loading builds a HunspellContent; checks and
// suggestion searches read it under the base class's content lock.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "spelling/dictionaries/custom_dictionary.h"
#include "spelling/hunspell/hunspell_content.h"

namespace qw::hunspell {

class HunspellDictionary : public CustomSpellCheckerDictionary {
 public:
  static constexpr const char* kClassName = "Hunspell";

  explicit HunspellDictionary(ISpellCheckerDictionaryHost* spell_checker);

  std::string ClassName() const override { return kClassName; }
  void Assign(const CustomSpellCheckerDictionary& source) override;

  const std::u16string& DictionaryPath() const { return dictionary_path_; }
  // A different path (exact comparison) unloads first; setting a path never loads.
  void SetDictionaryPath(std::u16string path);
  const std::u16string& GrammarPath() const { return grammar_path_; }
  void SetGrammarPath(std::u16string path);
  int32_t NgramDistance() const { return ngram_distance_; }
  void SetNgramDistance(int32_t distance) { ngram_distance_ = distance; }
  bool SuggestionsLiteMode() const { return suggestions_lite_mode_; }
  void SetSuggestionsLiteMode(bool on) { suggestions_lite_mode_ = on; }

  // Loads once from the given file contents instead of the paths; a later Load reads the paths.
  // Nothing happens when either is missing.
  void LoadFromStreams(
      std::optional<std::vector<uint8_t>> grammar, std::optional<std::vector<uint8_t>> dictionary,
      SpellCheckerDictionaryLoadMode mode = SpellCheckerDictionaryLoadMode::Default);

  std::unique_ptr<SpellCheckerSuggestionBuilder> CreateSuggestionBuilder() override;
  std::u16string GetActiveAlphabet() const override { return grammar_alphabet_; }
  std::u16string GetDisplayName() const override;
  void AppendMeaningfulCharacters(std::u16string& chars) const override;
  bool HasWordLocked(std::u16string_view word) override;

  // The loaded content (only while Loaded(), under ContentMutex()).
  const HunspellContent* Content() const { return content_.get(); }
  bool ComplexPrefixes() const { return complex_prefixes_; }
  // The reader's error of the last failed load (which line, and what was wrong), for diagnostics.
  const std::optional<ReadError>& LastError() const { return last_error_; }

 protected:
  // Made as CompleteDictionary<HunspellDictionary>, which shuts it down first.
  ~HunspellDictionary() override;
  void BeginLoad() override;
  void EndLoad() override;
  bool DoLoad() override;
  bool DoUnload() override;
  void FreeContent() override;
  void ClearContent() override { FreeContent(); }

  std::vector<uint8_t> OpenGrammarStream() const;
  std::vector<uint8_t> OpenDictionaryStream() const;

 private:
  std::unique_ptr<HunspellContent> content_;
  bool complex_prefixes_ = false;
  std::u16string dictionary_path_;
  std::u16string grammar_path_;
  std::optional<std::vector<uint8_t>> grammar_stream_;
  std::optional<std::vector<uint8_t>> dictionary_stream_;
  bool loading_from_streams_ = false;
  std::u16string grammar_alphabet_;
  int32_t ngram_distance_ = 0;
  bool suggestions_lite_mode_ = true;
  std::optional<ReadError> last_error_;
};

// Enters the class in the dictionary type registry under "Hunspell"; the application calls it
// once at start-up.
void RegisterHunspellDictionaryType();

}  // namespace qw::hunspell
