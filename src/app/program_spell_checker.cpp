#include "app/program_spell_checker.h"

#include <string>
#include <system_error>

#include "control/spelling/spell_checker_controller.h"
#include "control/window/qt_ui_dispatcher.h"
#include "spelling/editors/spell_checker.h"
#include "spelling/hunspell/hunspell_dictionary.h"

namespace qw {

namespace {

std::u16string ToU16(const std::filesystem::path& path) { return path.u16string(); }

}  // namespace

ProgramSpellChecker::ProgramSpellChecker(const std::filesystem::path& dictionary_folder)
    : dispatcher_(std::make_unique<QtUiDispatcher>()) {
  hunspell::RegisterHunspellDictionaryType();
  RegisterSpellCheckerControllers();
  checker_ = std::make_unique<SpellChecker>(*dispatcher_);
  const std::filesystem::path grammar = dictionary_folder / "en_US.aff";
  const std::filesystem::path words = dictionary_folder / "en_US.dic";
  std::error_code error;
  if (std::filesystem::exists(grammar, error) && std::filesystem::exists(words, error)) {
    SpellCheckerDictionaryItem& item = checker_->DictionaryItems().Add();
    item.SetDictionaryTypeClassName(hunspell::HunspellDictionary::kClassName);
    auto& dictionary = dynamic_cast<hunspell::HunspellDictionary&>(*item.DictionaryType());
    dictionary.SetGrammarPath(ToU16(grammar));
    dictionary.SetDictionaryPath(ToU16(words));
    dictionary.Load(SpellCheckerDictionaryLoadMode::DirectLoad);
  }
  checker_->CheckAsYouTypeOptions().SetActive(true);
}

ProgramSpellChecker::~ProgramSpellChecker() = default;

}  // namespace qw
