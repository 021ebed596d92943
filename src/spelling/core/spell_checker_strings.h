// The texts the spell checker shows, each with a fixed identifier.
//
// The identifiers are an external interface: they are the keys of the checker's entries in the
// translation files, so they are spelt exactly as stored there. A translation replaces a text by
// identifier; SpellCheckerStr answers the current text (a copy, so a translation may change on
// another thread without affecting a text already taken).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace qw {

enum class SpellCheckerStringId : uint8_t {
  SpellCheckerMoreThanOne,
  SpellCheckerFileFormatMismatch,
  SpellCheckerISpellDictionary,
  SpellCheckerOpenOfficeDictionary,
  SpellCheckerUserDictionary,
  SpellCheckerHunspellDictionary,
  SpellCheckerApplylButton,
  SpellCheckerOkButton,
  SpellCheckerCancelButton,
  SpellCheckerAddButton,
  SpellCheckerChangeButton,
  SpellCheckerEditButton,
  SpellCheckerChangeAllButton,
  SpellCheckerCloseButton,
  SpellCheckerDeleteButton,
  SpellCheckerDeleteAllButton,
  SpellCheckerIgnoreButton,
  SpellCheckerIgnoreAllButton,
  SpellCheckerOptionsButton,
  SpellCheckerSuggestButton,
  SpellCheckerUndoButton,
  SpellCheckerUndoEditButton,
  SpellCheckerUndoLastButton,
  SpellCheckerChangeTo,
  SpellCheckerRepeatedWord,
  SpellCheckerSuggestions,
  SpellCheckerNotInDictionary,
  SpellCheckerNoSuggestions,
  SpellCheckerCustomDictionaryFormCaption,
  SpellCheckerSpellingFormCaption,
  SpellCheckerSpellingComplete,
  SpellCheckerNoActiveDictionaries,
  SpellCheckerNotUseChangeAll,
  SpellCheckerConfirmUseUnknownWord,
  SpellCheckerSelectionCheckIsFinished,
  SpellCheckerSpellingOptionsFormCaption,
  SpellCheckerSpellingOptionsMainGroupBox,
  SpellCheckerSpellingLanguage,
  SpellCheckerSpellingOptionsInternationalDictionariesGroupBox,
  SpellCheckerSpellingOptionsInternationalDictionariesText,
  SpellCheckerSpellingOptionsEditCustomDictionaryGroupBox,
  SpellCheckerSpellingOptionsEditCustomDictionaryText,
  SpellCheckerSpellingOptionsGeneralOptionsGroupBox,
  SpellCheckerIgnoreUpperCaseWords,
  SpellCheckerIgnoreMixedCaseWords,
  SpellCheckerIgnoreWordsWithNumbers,
  SpellCheckerIgnoreRepeatedWords,
  SpellCheckerIgnoreEmails,
  SpellCheckerIgnoreUrls,
  SpellCheckerAutoCorrect,
  SpellCheckerAutoCorrectOptionsFormCaption,
  SpellCheckerExceptionsButton,
  SpellCheckerActive,
  SpellCheckerAutoInclude,
  SpellCheckerAutoCorrectReplacementExistMessageFormat,
  SpellCheckerAutoCorrectCapitalize,
  SpellCheckerAutoCorrectCorrectSentenceCaps,
  SpellCheckerAutoCorrectCorrectInitialCaps,
  SpellCheckerAutoCorrectCorrectCapsLock,
  SpellCheckerAutoCorrectDisableCapsLock,
  SpellCheckerAutoCorrectReplaceTextAsYouType,
  SpellCheckerAutoCorrectAutomaticallyUseSuggestions,
  SpellCheckerAutoCorrectReplace,
  SpellCheckerAutoCorrectWith,
  SpellCheckerReplaceButton,
  SpellCheckerAutoCorrectExceptionsFormCaption,
  SpellCheckerFirstLetterExceptions,
  SpellCheckerInitialCapsExceptions,
  SpellCheckerAutoInclude1,
  SpellCheckerDeleteButton1,
  SpellCheckerDeleteButton2,
  SpellCheckerAddButton1,
};

struct SpellCheckerStringEntry {
  SpellCheckerStringId id;
  std::string_view identifier;  // the key in translation files
  std::u16string_view default_text;
};

// All entries, in the order they are registered for translation.
std::span<const SpellCheckerStringEntry> SpellCheckerStringTable();

// The current text: the translation when one is set, else the default text.
std::u16string SpellCheckerStr(SpellCheckerStringId id);

// Hands every identifier with its current text to `visit`, in table order: what a translation
// mechanism needs to learn the checker's texts.
void RegisterSpellCheckerStrings(
    const std::function<void(std::string_view identifier, std::u16string_view text)>& visit);

// Replaces the text of `identifier`; false (and nothing changed) for an unknown identifier.
bool SetSpellCheckerTranslation(std::string_view identifier, std::u16string text);
// Back to the default texts.
void ResetSpellCheckerTranslations();

}  // namespace qw
