#include "app/program_spell_checker.h"

#include "control/dialogs/spelling/spell_checker_application.h"
#include "control/dialogs/spelling/spell_checker_edit_adapters.h"
#include "control/spelling/spell_checker_controller.h"
#include "control/window/qt_ui_dispatcher.h"
#include "spelling/core/spell_checker_registries.h"
#include "spelling/editors/spell_checker.h"
#include "spelling/hunspell/hunspell_dictionary.h"

namespace qw {

ProgramSpellChecker::ProgramSpellChecker() : dispatcher_(std::make_unique<QtUiDispatcher>()) {
  hunspell::RegisterHunspellDictionaryType();
  RegisterSpellCheckerControllers();
  qt::RegisterEditAdapters();
  checker_ = std::make_unique<SpellChecker>(*dispatcher_);
  // Messages, the busy cursor and the spelling dialogs as Qt's; the edit boxes of the window
  // follow the focus and autocorrect as the user types.
  qt::InstallSpellCheckerUi(*checker_);
  hook_ = std::make_unique<qt::SpellCheckerApplicationHook>();
  // A right click on an underlined word of a box shows the checker's spelling menu.
  InstallSpellCheckerContextPopupHook();
  checker_->CheckAsYouTypeOptions().SetActive(true);
}

ProgramSpellChecker::~ProgramSpellChecker() {
  // The hook calls the registered checker: it goes first.
  SetContextPopupHook(nullptr);
  hook_.reset();
  checker_.reset();
  qt::UnregisterEditAdapters();
}

}  // namespace qw
