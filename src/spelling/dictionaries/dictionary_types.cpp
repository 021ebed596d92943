#include <map>
#include <string>

#include "spelling/dictionaries/word_list_dictionary.h"

namespace qw {

void RegisterBuiltInSpellCheckerDictionaryTypes(
    std::map<std::string, SpellCheckerDictionaryType>& types) {
  types.emplace("userspellcheckerdictionary",
                SpellCheckerDictionaryType{
                    "UserSpellCheckerDictionary", SpellCheckerStringId::SpellCheckerUserDictionary,
                    [](ISpellCheckerDictionaryHost* host) {
                      return MakeDictionary<UserSpellCheckerDictionary>(host);
                    }});
}

}  // namespace qw
