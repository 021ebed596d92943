#include <map>
#include <string>

#include "spelling/dictionaries/custom_dictionary.h"

namespace qw {

void RegisterBuiltInSpellCheckerDictionaryTypes(
    std::map<std::string, SpellCheckerDictionaryType>&) {}

}  // namespace qw
