/*
 * Fills the registry's map with the dictionary classes available from the start, each with a
 * function that creates it through MakeDictionary, so that its destructor shuts it down. It runs
 * while the registry is being initialized and must therefore write to the map it is given, not
 * call the registry's functions.
 */
#include <map>
#include <string>

#include "spelling/dictionaries/affix_dictionaries.h"
#include "spelling/dictionaries/word_list_dictionary.h"

namespace qw {

void RegisterBuiltInSpellCheckerDictionaryTypes(
    std::map<std::string, SpellCheckerDictionaryType>& types) {
  // Keys must be lower case, since lookups convert the name first: "OpenOffice" is searched as
  // "openoffice".
  types.emplace("userspellcheckerdictionary",
                SpellCheckerDictionaryType{
                    "UserSpellCheckerDictionary", SpellCheckerStringId::SpellCheckerUserDictionary,
                    [](ISpellCheckerDictionaryHost* host) {
                      return MakeDictionary<UserSpellCheckerDictionary>(host);
                    }});
  types.emplace("ispell",
                SpellCheckerDictionaryType{ISpellDictionary::kClassName,
                                           SpellCheckerStringId::SpellCheckerISpellDictionary,
                                           [](ISpellCheckerDictionaryHost* host) {
                                             return MakeDictionary<ISpellDictionary>(host);
                                           }});
  types.emplace("openoffice",
                SpellCheckerDictionaryType{OpenOfficeDictionary::kClassName,
                                           SpellCheckerStringId::SpellCheckerOpenOfficeDictionary,
                                           [](ISpellCheckerDictionaryHost* host) {
                                             return MakeDictionary<OpenOfficeDictionary>(host);
                                           }});
}

}  // namespace qw
