// The program's one spell checker: the system's en_US Hunspell dictionary, checking as the user
// types. Made before the main window, so that its editing control finds the checker when it
// chooses its spell-checking controller, and destroyed after it.
#pragma once

#include <filesystem>
#include <memory>

namespace qw {

class QtUiDispatcher;
class SpellChecker;

class ProgramSpellChecker {
 public:
  // `dictionary_folder` holds en_US.aff and en_US.dic; without them words are checked against
  // nothing and the checker stays quiet.
  explicit ProgramSpellChecker(
      const std::filesystem::path& dictionary_folder = "/usr/share/hunspell");
  ~ProgramSpellChecker();
  ProgramSpellChecker(const ProgramSpellChecker&) = delete;
  ProgramSpellChecker& operator=(const ProgramSpellChecker&) = delete;

  SpellChecker& Checker() const { return *checker_; }

 private:
  std::unique_ptr<QtUiDispatcher> dispatcher_;
  std::unique_ptr<SpellChecker> checker_;
};

}  // namespace qw
