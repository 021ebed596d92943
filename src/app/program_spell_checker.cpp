#include "app/program_spell_checker.h"

#include "control/spelling/spell_checker_controller.h"
#include "control/window/qt_ui_dispatcher.h"
#include "spelling/editors/spell_checker.h"
#include "spelling/hunspell/hunspell_dictionary.h"

namespace qw {

ProgramSpellChecker::ProgramSpellChecker() : dispatcher_(std::make_unique<QtUiDispatcher>()) {
  hunspell::RegisterHunspellDictionaryType();
  RegisterSpellCheckerControllers();
  checker_ = std::make_unique<SpellChecker>(*dispatcher_);
  checker_->CheckAsYouTypeOptions().SetActive(true);
}

ProgramSpellChecker::~ProgramSpellChecker() = default;

}  // namespace qw
