// What the model knows of spell checking: the kinds of error a checked word can have, and the
// autocorrect rule an editor's undo history keeps. The spell checkers (spelling/) implement the
// interfaces; the model never reaches up to them.
#pragma once

#include <cstdint>
#include <memory>

namespace qw {

// Kind of an error reported to the editor; the checker reports Misspelling and Repeating (and
// Unknown for a word without a code).
enum class SpellingError : uint8_t { Unknown, Misspelling, Repeating, Syntax };

// Common root of the shared interfaces, so that any of them can be asked for another.
class ISpellCheckerObject {
 public:
  virtual ~ISpellCheckerObject() = default;
};

// A rule that corrected a word, kept by the editor's undo history.
class ISpellCheckerAutoCorrectCustomRule : public virtual ISpellCheckerObject {
 public:
  virtual void AfterCorrect() = 0;
  virtual void Undo() = 0;
};

using SpellCheckerAutoCorrectCustomRulePtr = std::shared_ptr<ISpellCheckerAutoCorrectCustomRule>;

}  // namespace qw
