// The program's one spell checker, checking as the user types; the main window puts its
// dictionaries in. Made before the main window, so that its editing control finds the checker
// when it chooses its spell-checking controller, and destroyed after it.
#pragma once

#include <memory>

namespace qw {

class QtUiDispatcher;
class SpellChecker;
namespace qt {
class SpellCheckerApplicationHook;
}

class ProgramSpellChecker {
 public:
  ProgramSpellChecker();
  ~ProgramSpellChecker();
  ProgramSpellChecker(const ProgramSpellChecker&) = delete;
  ProgramSpellChecker& operator=(const ProgramSpellChecker&) = delete;

  SpellChecker& Checker() const { return *checker_; }

 private:
  std::unique_ptr<QtUiDispatcher> dispatcher_;
  std::unique_ptr<SpellChecker> checker_;
  std::unique_ptr<qt::SpellCheckerApplicationHook> hook_;
};

}  // namespace qw
