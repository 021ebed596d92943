/*
 * Fills a spell checker's dictionary list from a fixed table and later loads the dictionaries that
 * are wanted. SetUpDesignItems comes first: it registers the Hunspell type and creates the items
 * at the positions the table's indexes name. LoadLanguage then enables and loads one of them,
 * while LoadCustom disables the Hunspell ones and appends another item. Which items are enabled is
 * kept in the checker; this class holds only a reference to it and the paths.
 */
#include "app/window_dictionaries.h"

#include <array>
#include <stdexcept>

#include "app/settings_file.h"
#include "spelling/dictionaries/word_list_dictionary.h"
#include "spelling/editors/spell_checker.h"
#include "spelling/hunspell/hunspell_dictionary.h"

namespace qw {
namespace {

// Turkish and Portuguese are named with a hyphen, as they ship; the Portuguese affix file is
// its own (its design item named the word file twice).
constexpr std::array<LanguageDictionaryRow, 13> kRows = {{
    {"cs", "NactiCZslovnik", 0, "cs_CZ.aff", "cs_CZ.dic", 1029},
    {"en", "NactiENslovnik", 2, "en_US.aff", "en_US.dic", 1033},
    {"de", "NactiDEslovnik", 3, "de_DE.aff", "de_DE.dic", 1031},
    {"fr", "NactiFRslovnik", 4, "fr_FR.aff", "fr_FR.dic", 1036},
    {"it", "NactiITslovnik", 5, "it_IT.aff", "it_IT.dic", 1040},
    {"pl", "NactiPLslovnik", 6, "pl_PL.aff", "pl_PL.dic", 1045},
    {"es", "NactiESslovnik", 7, "es_ES.aff", "es_ES.dic", 3082},
    {"sk", "NactiSKslovnik", 8, "sk_SK.aff", "sk_SK.dic", 1051},
    {"ru", "NactiRUSlovnik", 9, "ru_RU.aff", "ru_RU.dic", 1049},
    {"hu", "NactiHUSlovnik", 10, "hu_HU.aff", "hu_HU.dic", 1038},
    {"ro", "NactiROSlovnik", 11, "ro_RO.aff", "ro_RO.dic", 1048},
    {"tr", "NactiTRSlovnik", 12, "tr-TR.aff", "tr-TR.dic", 1055},
    {"pt", "NactiPTSlovnik", 13, "pt-BR.aff", "pt-BR.dic", 1046},
}};

// Gives the item's dictionary as a Hunspell one. A null pointer and a dictionary of another type
// both end in the exception, so callers can use the reference without a test.
hunspell::HunspellDictionary& HunspellAt(SpellChecker& checker, int32_t index) {
  auto* dictionary = dynamic_cast<hunspell::HunspellDictionary*>(
      checker.DictionaryItems().GetItem(index).DictionaryType());
  if (dictionary == nullptr) throw std::logic_error("The dictionary item is not a Hunspell one.");
  return *dictionary;
}

}  // namespace

std::span<const LanguageDictionaryRow> LanguageDictionaries() { return kRows; }

// The code must match exactly, including its case: "cs" is found, "CS" is not. The pointer leads
// into the constant table, so it stays valid for the whole run and must not be deleted.
const LanguageDictionaryRow* FindLanguageDictionary(std::string_view code) {
  for (const LanguageDictionaryRow& row : kRows) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

std::filesystem::path DefaultUserWordList() {
  return SettingsFolder() / "Dictionaries" / "Custom.txt";
}

// Only stores its arguments; the list stays as it is until SetUpDesignItems. The checker is held
// by reference and must outlive this object.
WindowDictionaries::WindowDictionaries(SpellChecker& checker,
                                       std::filesystem::path dictionary_folder,
                                       std::filesystem::path user_word_list)
    : checker_(checker),
      folder_(std::move(dictionary_folder)),
      user_word_list_(std::move(user_word_list)) {}

// Expects an empty list: each item is appended, yet is looked up and matched to the table by the
// loop's index, so items already present would shift the positions.
void WindowDictionaries::SetUpDesignItems() {
  // The type is registered before any item is given the Hunspell class name. LoadCustom uses the
  // same name and does not register it again.
  hunspell::RegisterHunspellDictionaryType();
  SpellCheckerDictionaries& items = checker_.DictionaryItems();
  for (int32_t index = 0; index < kDesignDictionaryCount; ++index) {
    SpellCheckerDictionaryItem& item = items.Add();
    if (index == kUserWordListIndex) {
      item.SetDictionaryTypeClassName("UserSpellCheckerDictionary");
      // The cast to a reference throws std::bad_cast if the item holds a dictionary of another
      // type.
      auto& words = dynamic_cast<UserSpellCheckerDictionary&>(*item.DictionaryType());
      words.SetDictionaryPath(user_word_list_.u16string());
      words.SetCodePage(kUserWordListCodePage);
      words.SetEnabled(true);
      continue;
    }
    item.SetDictionaryTypeClassName(hunspell::HunspellDictionary::kClassName);
    auto& dictionary = HunspellAt(checker_, index);
    for (const LanguageDictionaryRow& row : kRows) {
      // The row is searched for by its index because table position and item index differ once the
      // user word list's place is passed: English is the second row, at position 1, but belongs to
      // item 2.
      if (row.index != index) continue;
      dictionary.SetGrammarPath((folder_ / row.affix_file).u16string());
      dictionary.SetDictionaryPath((folder_ / row.word_file).u16string());
      dictionary.SetLanguage(row.locale);
    }
    dictionary.SetEnabled(false);
  }
  checker_.CheckAsYouTypeOptions().SetActive(true);
  checker_.AutoCorrectOptions().SetActive(true);
  checker_.AutoCorrectOptions().SetAutomaticallyUseSuggestions(false);
  checker_.AutoCorrectOptions().SetReplaceTextAsYouType(false);
  checker_.SetSpellingFormType(SpellCheckerSpellingFormType::Word);
}

bool WindowDictionaries::LoadLanguage(std::string_view code) {
  const LanguageDictionaryRow* row = FindLanguageDictionary(code);
  // The count test covers a call made before SetUpDesignItems, when the item would not exist: "pt"
  // has index 13 and needs all fourteen. The method then reports false, as for an unknown code.
  if (row == nullptr || checker_.DictionaryItems().Count() < kDesignDictionaryCount) return false;
  hunspell::HunspellDictionary& dictionary = HunspellAt(checker_, row->index);
  // The setters unload a dictionary whose path changes.
  dictionary.SetGrammarPath((folder_ / row->affix_file).u16string());
  dictionary.SetDictionaryPath((folder_ / row->word_file).u16string());
  // Only this language's item is touched; the method disables no other item, so a language enabled
  // by an earlier call is left as it was.
  dictionary.SetEnabled(true);
  dictionary.Load();
  if (CustomSpellCheckerDictionary* words = checker_.GetDictionary(kUserWordListIndex)) {
    PrepareUserWordListFolder();
    words->Load();
  }
  return true;
}

void WindowDictionaries::PrepareUserWordListFolder() const {
  // The list is written back when it is unloaded: a first start has no folder for it yet.
  std::error_code error;
  // The overload with an error code reports a failure there instead of throwing. The code is not
  // looked at, so loading goes on even when the folder could not be made.
  if (!user_word_list_.empty())
    std::filesystem::create_directories(user_word_list_.parent_path(), error);
}

void WindowDictionaries::LoadCustom(const std::u16string& affix_path,
                                    const std::u16string& word_path,
                                    std::optional<uint32_t> locale) {
  SpellCheckerDictionaries& items = checker_.DictionaryItems();
  // The second bound keeps the index inside a list that holds fewer items than the design set.
  for (int32_t index = 0; index < kDesignDictionaryCount && index < items.Count(); ++index) {
    if (index == kUserWordListIndex) continue;
    if (CustomSpellCheckerDictionary* dictionary = checker_.GetDictionary(index)) {
      dictionary->SetEnabled(false);
    }
  }
  SpellCheckerDictionaryItem& item = items.Add();
  item.SetDictionaryTypeClassName(hunspell::HunspellDictionary::kClassName);
  // The new item is the last one: after the fourteen design items the first custom dictionary gets
  // index 14. The paths are used as passed, without the dictionary folder in front.
  auto& dictionary = HunspellAt(checker_, items.Count() - 1);
  dictionary.SetGrammarPath(affix_path);
  dictionary.SetDictionaryPath(word_path);
  if (locale) dictionary.SetLanguage(*locale);
  dictionary.SetEnabled(true);
  dictionary.Load(SpellCheckerDictionaryLoadMode::DirectLoad);
}

// The switch lives in the checker's options and is not copied here, so CheckAsYouType also sees a
// change made there directly.
void WindowDictionaries::SetCheckAsYouType(bool active) {
  checker_.CheckAsYouTypeOptions().SetActive(active);
}

bool WindowDictionaries::CheckAsYouType() const {
  return checker_.CheckAsYouTypeOptions().Active();
}

}  // namespace qw
