/*
 * Keeps the checker's default texts in a constant table and the translations in a parallel array
 * of the same size. A string id, taken as a number, is the index into both, so a lookup needs no
 * search; setting a translation searches the table by identifier to find that index. The
 * translations are shared by the whole process and guarded by one mutex, while the table is
 * constant and read without it. Reading prefers the translation and falls back to the default.
 */
#include "spelling/core/spell_checker_strings.h"

#include <array>
#include <mutex>
#include <optional>

namespace qw {

namespace {

using Id = SpellCheckerStringId;

// Row order must equal the order of the enum, because SpellCheckerStr uses the id's number as the
// row index: SpellCheckerOkButton has the value 7, and its row is at index 7. Insert a new text at
// the same place in both lists and raise the size. Too many rows fail to compile, but too few
// leave empty rows at the end without an error. Ampersands and the %s are part of the texts and
// are handed out as they stand, with nothing filled in here.
constexpr std::array<SpellCheckerStringEntry, 72> kEntries{{
    {Id::SpellCheckerMoreThanOne, "sqwSpellCheckerMoreThanOne",
     u"An application should contain only a single SpellChecker"},
    {Id::SpellCheckerFileFormatMismatch, "sqwSpellCheckerFileFormatMismatch",
     u"File format mismatch"},
    {Id::SpellCheckerISpellDictionary, "sqwSpellCheckerISpellDictionary", u"ISpell"},
    {Id::SpellCheckerOpenOfficeDictionary, "sqwSpellCheckerOpenOfficeDictionary", u"OpenOffice"},
    {Id::SpellCheckerUserDictionary, "sqwSpellCheckerUserDictionary", u"User"},
    {Id::SpellCheckerHunspellDictionary, "sqwSpellCheckerHunspellDictionary", u"Hunspell"},
    {Id::SpellCheckerApplylButton, "sqwSpellCheckerApplylButton", u"&Apply"},
    {Id::SpellCheckerOkButton, "sqwSpellCheckerOkButton", u"OK"},
    {Id::SpellCheckerCancelButton, "sqwSpellCheckerCancelButton", u"Cancel"},
    {Id::SpellCheckerAddButton, "sqwSpellCheckerAddButton", u"&Add"},
    {Id::SpellCheckerChangeButton, "sqwSpellCheckerChangeButton", u"&Change"},
    {Id::SpellCheckerEditButton, "sqwSpellCheckerEditButton", u"&Edit..."},
    {Id::SpellCheckerChangeAllButton, "sqwSpellCheckerChangeAllButton", u"Change A&ll"},
    {Id::SpellCheckerCloseButton, "sqwSpellCheckerCloseButton", u"Close"},
    {Id::SpellCheckerDeleteButton, "sqwSpellCheckerDeleteButton", u"&Delete"},
    {Id::SpellCheckerDeleteAllButton, "sqwSpellCheckerDeleteAllButton", u"Delete A&ll"},
    {Id::SpellCheckerIgnoreButton, "sqwSpellCheckerIgnoreButton", u"&Ignore"},
    {Id::SpellCheckerIgnoreAllButton, "sqwSpellCheckerIgnoreAllButton", u"I&gnore All"},
    {Id::SpellCheckerOptionsButton, "sqwSpellCheckerOptionsButton", u"&Options..."},
    {Id::SpellCheckerSuggestButton, "sqwSpellCheckerSuggestButton", u"&Suggest"},
    {Id::SpellCheckerUndoButton, "sqwSpellCheckerUndoButton", u"&Undo"},
    {Id::SpellCheckerUndoEditButton, "sqwSpellCheckerUndoEditButton", u"&Undo Edit"},
    {Id::SpellCheckerUndoLastButton, "sqwSpellCheckerUndoLastButton", u"&Undo Last"},
    {Id::SpellCheckerChangeTo, "sqwSpellCheckerChangeTo", u"Change &to:"},
    {Id::SpellCheckerRepeatedWord, "sqwSpellCheckerRepeatedWord", u"Repeated word:"},
    {Id::SpellCheckerSuggestions, "sqwSpellCheckerSuggestions", u"Suggestio&ns:"},
    {Id::SpellCheckerNotInDictionary, "sqwSpellCheckerNotInDictionary", u"Not in dictionary:"},
    {Id::SpellCheckerNoSuggestions, "sqwSpellCheckerNoSuggestions", u"(no suggestions)"},
    {Id::SpellCheckerCustomDictionaryFormCaption, "sqwSpellCheckerCustomDictionaryFormCaption",
     u"Custom Dictionary"},
    {Id::SpellCheckerSpellingFormCaption, "sqwSpellCheckerSpellingFormCaption", u"Spelling"},
    {Id::SpellCheckerSpellingComplete, "sqwSpellCheckerSpellingComplete",
     u"The spelling check is complete."},
    {Id::SpellCheckerNoActiveDictionaries, "sqwSpellCheckerNoActiveDictionaries",
     u"Dictionaries are not available"},
    {Id::SpellCheckerNotUseChangeAll, "sqwSpellCheckerNotUseChangeAll",
     u"Change All cannot be used for this change."},
    {Id::SpellCheckerConfirmUseUnknownWord, "sqwSpellCheckerConfirmUseUnknownWord",
     u"This word is not in the dictionary. Do you want to use it anyway?"},
    {Id::SpellCheckerSelectionCheckIsFinished, "sqwSpellCheckerSelectionCheckIsFinished",
     u"Selection check is finished. Do you want to continue checking the remainder of the "
     u"document?"},
    {Id::SpellCheckerSpellingOptionsFormCaption, "sqwSpellCheckerSpellingOptionsFormCaption",
     u"Spelling Options"},
    {Id::SpellCheckerSpellingOptionsMainGroupBox, "sqwSpellCheckerSpellingOptionsMainGroupBox",
     u"General options"},
    {Id::SpellCheckerSpellingLanguage, "sqwSpellCheckerSpellingLanguage", u"&Language:"},
    {Id::SpellCheckerSpellingOptionsInternationalDictionariesGroupBox,
     "sqwSpellCheckerSpellingOptionsInternationalDictionariesGroupBox",
     u"International dictionaries"},
    {Id::SpellCheckerSpellingOptionsInternationalDictionariesText,
     "sqwSpellCheckerSpellingOptionsInternationalDictionariesText",
     u"Choose which dictionaries to use when checking your spelling."},
    {Id::SpellCheckerSpellingOptionsEditCustomDictionaryGroupBox,
     "sqwSpellCheckerSpellingOptionsEditCustomDictionaryGroupBox", u"Edit custom dictionary"},
    {Id::SpellCheckerSpellingOptionsEditCustomDictionaryText,
     "sqwSpellCheckerSpellingOptionsEditCustomDictionaryText",
     u"Add, change or remove words from your custom dictionary."},
    {Id::SpellCheckerSpellingOptionsGeneralOptionsGroupBox,
     "sqwSpellCheckerSpellingOptionsGeneralOptionsGroupBox", u"General options"},
    {Id::SpellCheckerIgnoreUpperCaseWords, "sqwSpellCheckerIgnoreUpperCaseWords",
     u"Ignore words in &UPPERCASE"},
    {Id::SpellCheckerIgnoreMixedCaseWords, "sqwSpellCheckerIgnoreMixedCaseWords",
     u"Ignore words with mi&xed case"},
    {Id::SpellCheckerIgnoreWordsWithNumbers, "sqwSpellCheckerIgnoreWordsWithNumbers",
     u"Ignore words with &numbers"},
    {Id::SpellCheckerIgnoreRepeatedWords, "sqwSpellCheckerIgnoreRepeatedWords",
     u"Ignore &repeated words"},
    {Id::SpellCheckerIgnoreEmails, "sqwSpellCheckerIgnoreEmails", u"Ignore &e-mail addresses"},
    {Id::SpellCheckerIgnoreUrls, "sqwSpellCheckerIgnoreUrls",
     u"Ignore Internet and &file addresses"},
    {Id::SpellCheckerAutoCorrect, "sqwSpellCheckerAutoCorrect", u"AutoCorrect"},
    {Id::SpellCheckerAutoCorrectOptionsFormCaption, "sqwSpellCheckerAutoCorrectOptionsFormCaption",
     u"AutoCorrect Options"},
    {Id::SpellCheckerExceptionsButton, "sqwSpellCheckerExceptionsButton", u"&Exceptions..."},
    {Id::SpellCheckerActive, "sqwSpellCheckerActive", u"Active"},
    {Id::SpellCheckerAutoInclude, "sqwSpellCheckerAutoInclude",
     u"&Automatically add words to list"},
    {Id::SpellCheckerAutoCorrectReplacementExistMessageFormat,
     "sqwSpellCheckerAutoCorrectReplacementExistMessageFormat",
     u"An AutoCorrect entry for %s already exists. Do you want to redefine it?"},
    {Id::SpellCheckerAutoCorrectCapitalize, "sqwSpellCheckerAutoCorrectCapitalize", u"Capitalize"},
    {Id::SpellCheckerAutoCorrectCorrectSentenceCaps,
     "sqwSpellCheckerAutoCorrectCorrectSentenceCaps", u"Capitalize first letter of &sentences"},
    {Id::SpellCheckerAutoCorrectCorrectInitialCaps, "sqwSpellCheckerAutoCorrectCorrectInitialCaps",
     u"Correct TWo INitial CApitals"},
    {Id::SpellCheckerAutoCorrectCorrectCapsLock, "sqwSpellCheckerAutoCorrectCorrectCapsLock",
     u"Correct accidental usage of cAPS &LOCK key"},
    {Id::SpellCheckerAutoCorrectDisableCapsLock, "sqwSpellCheckerAutoCorrectDisableCapsLock",
     u"&Disable Caps Lock key"},
    {Id::SpellCheckerAutoCorrectReplaceTextAsYouType,
     "sqwSpellCheckerAutoCorrectReplaceTextAsYouType", u"Replace &text as you type"},
    {Id::SpellCheckerAutoCorrectAutomaticallyUseSuggestions,
     "sqwSpellCheckerAutoCorrectAutomaticallyUseSuggestions",
     u"Automatically use suggestions from the spelling checker"},
    {Id::SpellCheckerAutoCorrectReplace, "sqwSpellCheckerAutoCorrectReplace", u"&Replace:"},
    {Id::SpellCheckerAutoCorrectWith, "sqwSpellCheckerAutoCorrectWith", u"&With:"},
    {Id::SpellCheckerReplaceButton, "sqwSpellCheckerReplaceButton", u"&Replace"},
    {Id::SpellCheckerAutoCorrectExceptionsFormCaption,
     "sqwSpellCheckerAutoCorrectExceptionsFormCaption", u"AutoCorrect Exceptions"},
    {Id::SpellCheckerFirstLetterExceptions, "sqwSpellCheckerFirstLetterExceptions",
     u"&First Letter"},
    {Id::SpellCheckerInitialCapsExceptions, "sqwSpellCheckerInitialCapsExceptions",
     u"INitial CAps"},
    {Id::SpellCheckerAutoInclude1, "sqwSpellCheckerAutoInclude1",
     u"&Automatically add words to list"},
    {Id::SpellCheckerDeleteButton1, "sqwSpellCheckerDeleteButton1", u"&Delete"},
    {Id::SpellCheckerDeleteButton2, "sqwSpellCheckerDeleteButton2", u"&Delete"},
    {Id::SpellCheckerAddButton1, "sqwSpellCheckerAddButton1", u"&Add"},
}};

// The process-wide translations with the lock that guards them. Hold the mutex for every access to
// the texts, reading included, since a writer may replace a string while another thread copies it.
struct Translations {
  std::mutex mutex;
  // Same index as kEntries. An empty optional means no translation is set and the default applies;
  // a translation that is an empty string still counts as set and is returned as empty.
  std::array<std::optional<std::u16string>, kEntries.size()> texts;
};

// Built on the first call, which the language makes safe when several threads arrive together. It
// also spares callers in other static initialisers from depending on initialisation order.
Translations& TheTranslations() {
  static Translations translations;
  return translations;
}

}  // namespace

// Views the constant table, so it shows the default texts whatever translations are set, and it
// stays valid for the life of the program.
std::span<const SpellCheckerStringEntry> SpellCheckerStringTable() { return kEntries; }

// The id must be one of the enumerators: its number indexes both arrays without a range check. The
// mutex is not recursive, so this must not be called by code that already holds it.
std::u16string SpellCheckerStr(SpellCheckerStringId id) {
  auto index = static_cast<size_t>(id);
  Translations& translations = TheTranslations();
  std::lock_guard lock(translations.mutex);
  // The copy is made before the lock is released; a reference would let another thread change the
  // string under the caller.
  if (translations.texts[index]) return *translations.texts[index];
  return std::u16string(kEntries[index].default_text);
}

// Goes through SpellCheckerStr for each row, so the lock is held for one text at a time and is
// free while the visitor runs. The visitor may therefore set translations itself; a change made
// halfway shows up in the rows still to come. An empty function object throws
// std::bad_function_call at the first row.
void RegisterSpellCheckerStrings(
    const std::function<void(std::string_view identifier, std::u16string_view text)>& visit) {
  for (const SpellCheckerStringEntry& entry : kEntries) {
    std::u16string text = SpellCheckerStr(entry.id);
    // The text view points into this pass's local copy, so a visitor that wants to keep the text
    // has to copy it. The identifier points to a literal and lasts.
    visit(entry.identifier, text);
  }
}

// The comparison is exact and case-sensitive. Texts that read alike can still be separate entries:
// sqwSpellCheckerDeleteButton and sqwSpellCheckerDeleteButton1 both default to "&Delete", yet
// translating one leaves the other alone.
bool SetSpellCheckerTranslation(std::string_view identifier, std::u16string text) {
  for (size_t i = 0; i < kEntries.size(); ++i) {
    if (kEntries[i].identifier != identifier) continue;
    // The lock is taken only once a row matches, since the search reads nothing but constant data.
    Translations& translations = TheTranslations();
    std::lock_guard lock(translations.mutex);
    translations.texts[i] = std::move(text);
    return true;
  }
  return false;
}

// Clears everything under a single lock, so a lookup on another thread waits until all the texts
// are back to their defaults. Copies already handed out keep their old text.
void ResetSpellCheckerTranslations() {
  Translations& translations = TheTranslations();
  std::lock_guard lock(translations.mutex);
  for (auto& text : translations.texts) text.reset();
}

}  // namespace qw
