/*
 * Corrects the word before the caret when a key is pressed. The manager's KeyPress collects that
 * word from the text controller and passes it to the engine, which tries its rules in order on a
 * copy of the word info and keeps the copy when the rule corrects and the check handler agrees.
 * The adapter then applies the result, and the rule gets its AfterCorrect call. The manager
 * remembers the last rule that corrected, so that Ctrl+Z can let it learn an exception. Rules
 * reach the options through a weak link and do nothing once these are gone.
 */
#include "spelling/editors/spell_checker_auto_correct.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "spelling/core/spell_checker_text_controller.h"
#include "spelling/editors/spell_checker.h"
#include "spelling/editors/spell_checker_adapters.h"
#include "spelling/editors/spell_checker_check_modes.h"
#include "spelling/text/text_utils.h"

namespace qw {
namespace {

constexpr std::u16string_view kReplaceTextDelimiters = u"\t\r .,<>=!?:;'\"()[]{}+|-/\\+";
constexpr std::u16string_view kSentenceDelimiters = u"\r\n.";
// The most opening marks looked over before a word.
constexpr int32_t kMaxOpeningMarks = 8;

bool IsLowerLetter(char16_t c) { return u_islower(c); }
bool IsUpperLetter(char16_t c) { return u_isupper(c); }

// The one character at `index` of the controller's text; 0 outside it.
char16_t CharAt(ISpellCheckTextController& controller, int32_t index) {
  if (index < 0) return 0;
  // A range that does not yield exactly one character, such as one past the end of the text, also
  // gives 0.
  const std::u16string text =
      controller.GetWord(controller.CreatePosition(index), controller.CreatePosition(index + 1));
  return text.size() == 1 ? text[0] : 0;
}

int32_t NumberOf(const SpellCheckerPositionPtr& position) {
  return position ? position->ToInteger() : 0;
}

}  // namespace

SpellCheckerAutoCorrectCustomRule::SpellCheckerAutoCorrectCustomRule(
    CustomSpellChecker& checker, std::weak_ptr<SpellCheckerAutoCorrectOptions> options)
    : checker_(checker), options_(std::move(options)), word_delimiters_(DefaultWordDelimiters()) {}

std::u16string SpellCheckerAutoCorrectCustomRule::DefaultWordDelimiters() {
  return u"\t\r .,<>=!?:;'\"()[]{}+|-/\\+0123456789";
}

SpellCheckerCorrectReplaceTextAsYouTypeRule::SpellCheckerCorrectReplaceTextAsYouTypeRule(
    CustomSpellChecker& checker, std::weak_ptr<SpellCheckerAutoCorrectOptions> options)
    : SpellCheckerAutoCorrectCustomRule(checker, std::move(options)) {
  SetWordDelimiters(std::u16string(kReplaceTextDelimiters));
}

bool SpellCheckerCorrectReplaceTextAsYouTypeRule::Active() const {
  auto options = Options();
  return options && options->ReplaceTextAsYouType();
}

bool SpellCheckerCorrectReplaceTextAsYouTypeRule::IsCheckWord(
    ISpellCheckTextController& controller, SpellCheckerAutoCorrectWordInfo& info) {
  auto options = Options();
  if (!options) return false;
  // The word alone is looked up first; the lookup with the typed key further down is tried only
  // when this one finds nothing.
  if (std::optional<std::u16string> replacement = options->GetReplacement(info.word)) {
    const CapitalizationType r = GetCapitalizationType(*replacement);
    const CapitalizationType w = GetCapitalizationType(info.word);
    bool copy_case = false;
    // Decides whether the typed word's case is carried over to the replacement. A lower-case
    // replacement takes it, an upper-case one stays as stored, a mixed one takes it unless the
    // word was typed in lower case, and a capitalized one takes it only from a word typed in
    // capitals.
    switch (r) {
      case CapitalizationType::Lower:
        copy_case = true;
        break;
      case CapitalizationType::Upper:
        break;
      case CapitalizationType::Mixed:
        copy_case = w != CapitalizationType::Lower;
        break;
      case CapitalizationType::Capitalized:
      case CapitalizationType::MixedCapitalized:
        copy_case = w == CapitalizationType::Upper;
        break;
    }
    info.word = copy_case ? CopyCase(info.word, *replacement) : *replacement;
    return true;
  }
  // An entry may end in the key just typed: "(c" followed by ")" is looked up as "(c)". Letters
  // and digits are left out because they continue the word.
  if (info.last_key != 0 && !IsLetterOrDigit(info.last_key)) {
    if (std::optional<std::u16string> replacement =
            options->GetReplacement(info.word + info.last_key)) {
      info.word = CopyCase(info.word, *replacement);
      // The range grows by one so that it covers the typed character, which is part of the matched
      // entry.
      info.word_position_finish =
          controller.CreatePosition(NumberOf(info.word_position_finish) + 1);
      return true;
    }
  }
  return false;
}

bool SpellCheckerCorrectCapsLockRule::Active() const {
  auto options = Options();
  return options && options->CorrectCapsLock();
}

bool SpellCheckerCorrectCapsLockRule::IsCheckWord(ISpellCheckTextController&,
                                                  SpellCheckerAutoCorrectWordInfo& info) {
  const auto& caps_lock_on = Checker().Ui().caps_lock_on;
  // The interface may supply no Caps Lock query, in which case the rule never corrects. One-letter
  // words are left alone, as they have no upper-case rest to judge by.
  if (info.word.size() <= 1 || !caps_lock_on || !caps_lock_on()) return false;
  // Matches a lower-case first letter followed by capitals alone, as Shift gives while Caps Lock
  // is on: "tHIS" matches, "THIS" and "tHiS" do not.
  if (!IsLowerLetter(info.word[0]) ||
      !std::all_of(info.word.begin() + 1, info.word.end(), IsUpperLetter)) {
    return false;
  }
  info.word = Capitalize(info.word);
  return true;
}

void SpellCheckerCorrectCapsLockRule::AfterCorrect() {
  auto options = Options();
  const SpellCheckerUi& ui = Checker().Ui();
  // The state is asked again because the call toggles: with Caps Lock already off it would switch
  // it on.
  if (options && options->DisableCapsLock() && ui.caps_lock_on && ui.caps_lock_on() &&
      ui.toggle_caps_lock) {
    ui.toggle_caps_lock();
  }
}

bool SpellCheckerCorrectInitialCapsRule::Active() const {
  auto options = Options();
  return options && options->CorrectInitialCaps();
}

bool SpellCheckerCorrectInitialCapsRule::IsCheckWord(ISpellCheckTextController&,
                                                     SpellCheckerAutoCorrectWordInfo& info) {
  auto options = Options();
  const std::u16string& word = info.word;
  // Two letters are not enough, since the rest must hold a lower-case letter to show the intent:
  // "THe" is a candidate, "TV" is not.
  if (!options || word.size() <= 2) return false;
  if (!IsUpperLetter(word[0]) || !IsUpperLetter(word[1]) ||
      !std::all_of(word.begin() + 2, word.end(), IsLowerLetter)) {
    return false;
  }
  if (options->InitialCapsExceptions().Find(word) >= 0) return false;
  // `word` refers to info.word, so the typed form has to be saved for Undo before the assignment
  // below overwrites it.
  prev_word_ = word;
  info.word = Capitalize(word);
  return true;
}

// Works on the word saved by the last successful IsCheckWord, so it has to run before the rule
// corrects another word.
void SpellCheckerCorrectInitialCapsRule::Undo() {
  auto options = Options();
  if (options && options->InitialCapsExceptions().AutoInclude()) {
    options->InitialCapsExceptions().Add(prev_word_);
  }
}

SpellCheckerCorrectSentenceCapsRule::SpellCheckerCorrectSentenceCapsRule(
    CustomSpellChecker& checker, std::weak_ptr<SpellCheckerAutoCorrectOptions> options)
    : SpellCheckerAutoCorrectCustomRule(checker, std::move(options)),
      sentence_delimiters_(kSentenceDelimiters) {
  // Of the sentence delimiters only the line feed is new to the set; the carriage return and the
  // full stop are among the defaults already.
  SetWordDelimiters(DefaultWordDelimiters() + sentence_delimiters_);
}

bool SpellCheckerCorrectSentenceCapsRule::Active() const {
  auto options = Options();
  return options && options->CorrectSentenceCaps();
}

bool SpellCheckerCorrectSentenceCapsRule::IsCheckWord(ISpellCheckTextController& controller,
                                                      SpellCheckerAutoCorrectWordInfo& info) {
  prev_word_.clear();
  auto options = Options();
  if (!options) return false;
  SpellCheckerAutoCorrectExceptions& exceptions = options->FirstLetterExceptions();
  // The full stop just typed may belong to an abbreviation: "etc" followed by "." is looked up as
  // "etc." and left as it is when listed.
  if (info.last_key == u'.' && exceptions.Find(info.word + u".") >= 0) return false;
  const int32_t area_start = NumberOf(info.spelling_area_start);
  // Moves back over spaces, so that index ends just after the last other character or at the start
  // of the area, which counts as a sentence start by itself.
  int32_t index = NumberOf(info.word_position_start);
  while (index > area_start && CharAt(controller, index - 1) == u' ') --index;
  bool sentence_start = index <= area_start;
  if (!sentence_start) {
    const char16_t before = CharAt(controller, index - 1);
    sentence_start = sentence_delimiters_.find(before) != std::u16string::npos;
    // A full stop ends a sentence unless it closes a listed abbreviation. In "approx. the" the
    // word starts at 8, index falls to 7 and the full stop is at 6; first walks back to 0, and
    // prev_word_ becomes "approx.". It is kept for Undo, which can add it to the exceptions.
    if (before == u'.') {
      int32_t first = index - 1;
      while (first > area_start && !IsSpellingWhiteSpace(CharAt(controller, first - 1))) --first;
      prev_word_ = controller.GetWord(controller.CreatePosition(first),
                                      controller.CreatePosition(index - 1)) +
                   u".";
      sentence_start = exceptions.Find(prev_word_) < 0;
    }
  }
  // Only words entirely in lower case are capitalized, so one with a capital or a digit inside,
  // such as "iPhone", keeps its form.
  if (!sentence_start || info.word.empty() ||
      !std::all_of(info.word.begin(), info.word.end(), IsLowerLetter)) {
    return false;
  }
  info.word = Capitalize(info.word);
  return true;
}

void SpellCheckerCorrectSentenceCapsRule::Undo() {
  auto options = Options();
  if (options && options->FirstLetterExceptions().AutoInclude()) {
    options->FirstLetterExceptions().Add(prev_word_);
  }
}

SpellCheckerAutoCorrectEngine::SpellCheckerAutoCorrectEngine(
    CustomSpellChecker& checker, SpellCheckTextControllerPtr text_controller)
    : checker_(checker), text_controller_(std::move(text_controller)) {
  PopulateRules();
}

void SpellCheckerAutoCorrectEngine::PopulateRules() {
  rules_.clear();
  auto options = checker_.AutoCorrectOptionsLink();
  // The order matters: the replacement rule does not terminate the run, so the case rules after it
  // see the replaced word, while each of those ends the run once it corrects.
  rules_.push_back(
      std::make_shared<SpellCheckerCorrectReplaceTextAsYouTypeRule>(checker_, options));
  rules_.push_back(std::make_shared<SpellCheckerCorrectCapsLockRule>(checker_, options));
  rules_.push_back(std::make_shared<SpellCheckerCorrectInitialCapsRule>(checker_, options));
  rules_.push_back(std::make_shared<SpellCheckerCorrectSentenceCapsRule>(checker_, options));
}

bool SpellCheckerAutoCorrectEngine::DoCheck(SpellCheckerAutoCorrectCustomRule& rule,
                                            SpellCheckerAutoCorrectWordInfo& info) {
  // Without a handler every correction is accepted.
  return on_check_event_ ? on_check_event_(rule, info) : true;
}

bool SpellCheckerAutoCorrectEngine::TryRule(SpellCheckerAutoCorrectCustomRule& rule,
                                            SpellCheckerAutoCorrectWordInfo& info) {
  // A key of 0 means no key is known and skips the delimiter test. Each rule has its own
  // delimiters, so the same key may trigger one rule and not another.
  if (!rule.Active() || (info.last_key != 0 && !rule.IsWordDelimiter(info.last_key))) return false;
  if (!text_controller_) return false;
  // The rule and the handler work on a copy, so a rule that declines or a correction that is
  // turned down leaves the caller's info untouched for the next rule.
  SpellCheckerAutoCorrectWordInfo copy = info;
  if (copy.word.empty()) return false;
  // A word stands after white space, or after opening marks that do ("(teh", "\"teh"); one that
  // follows a letter or an inner mark ("txt" of "readme.txt") is part of a longer text.
  const int32_t area_start = NumberOf(copy.spelling_area_start);
  // A probe for the test below; the word's own start position is not moved by it.
  int32_t start = NumberOf(copy.word_position_start);
  for (int32_t marks = 0; marks < kMaxOpeningMarks && start > area_start &&
                          u_ispunct(CharAt(*text_controller_, start - 1));
       ++marks)
    --start;
  if (start > area_start && !IsSpellingWhiteSpace(CharAt(*text_controller_, start - 1))) {
    return false;
  }
  if (!rule.IsCheckWord(*text_controller_, copy)) return false;
  const std::u16string current =
      text_controller_->GetWord(copy.word_position_start, copy.word_position_finish);
  // The caret shifts by the growth of the word plus one. With the caret at 7, "abt" corrected to
  // "about" gives 5 - 3 + 1 = 3, so 10. The length is taken from the text in the range, which the
  // rule may have widened, and not from the word as collected.
  copy.cursor_log_position +=
      static_cast<int32_t>(copy.word.size()) - static_cast<int32_t>(current.size()) + 1;
  if (copy.last_key == u'\r') copy.cursor_log_position += ignore_caret_return_ ? -1 : 1;
  if (!DoCheck(rule, copy)) return false;
  info = copy;
  return true;
}

void SpellCheckerAutoCorrectEngine::Check(SpellCheckerAutoCorrectWordInfo& info) {
  info.rule.reset();
  for (const auto& rule : rules_) {
    // When a rule that does not terminate is followed by another that corrects, info.rule ends up
    // naming the later one.
    if (!TryRule(*rule, info)) continue;
    info.rule = rule;
    if (rule->IsTerminating()) break;
  }
}

SpellCheckerAutoCorrectEngine* SpellCheckerAutoCorrectManager::Engine() {
  // A null result is not remembered, so a later call tries again once a suitable adapter is
  // connected.
  if (engine_) return engine_.get();
  auto* adapter = dynamic_cast<ISpellCheckerAutoCorrectAdapter*>(Adapter().get());
  if (adapter == nullptr) return nullptr;
  engine_ =
      std::make_unique<SpellCheckerAutoCorrectEngine>(SpellChecker(), adapter->GetController());
  engine_->SetIgnoreCaretReturn(adapter->IgnoreCaretReturn());
  engine_->SetOnCheckEvent(
      [this](SpellCheckerAutoCorrectCustomRule& rule, SpellCheckerAutoCorrectWordInfo& info) {
        return CheckHandler(rule, info);
      });
  return engine_.get();
}

void SpellCheckerAutoCorrectManager::ResetEngine() {
  engine_.reset();
  last_apply_rule_.reset();
  prev_word_.clear();
}

void SpellCheckerAutoCorrectManager::UndoLastCorrection() {
  // The rule is dropped after its Undo, so a second Ctrl+Z does not add the exception again.
  if (!last_apply_rule_) return;
  last_apply_rule_->Undo();
  last_apply_rule_.reset();
}

bool SpellCheckerAutoCorrectManager::CheckHandler(SpellCheckerAutoCorrectCustomRule& rule,
                                                  SpellCheckerAutoCorrectWordInfo& info) {
  SpellCheckerAutoCorrectWordRange given;
  info.ToWordRange(given);
  SpellCheckerAutoCorrectWordRange range = given;
  if (!DoAutoCorrect(rule, range)) return false;
  // The handler sees a plain range and may edit it. The info is rebuilt from it only after a real
  // change, otherwise the positions computed by the engine stand.
  if (!(range == given) && engine_ && engine_->TextController()) {
    info.InitializeWordRange(range, *engine_->TextController());
  }
  return true;
}

// The base class handles the key first, since LastKey() is read from it below.
void SpellCheckerAutoCorrectManager::KeyPress(char16_t key) {
  SpellCheckerCustomAutoCorrectManager::KeyPress(key);
  auto* adapter = dynamic_cast<ISpellCheckerAutoCorrectAdapter*>(Adapter().get());
  if (!Active() || adapter == nullptr) return;
  if (key == 26) {  // Ctrl+Z
    UndoLastCorrection();
    return;
  }
  SpellCheckerAutoCorrectEngine* engine = Engine();
  if (engine == nullptr) return;
  SpellCheckerAutoCorrectWordInfo info;
  info.Reset();
  adapter->GetSpellingBounds(info.spelling_area_start, info.spelling_area_finish);
  ISpellCheckTextController& controller = *engine->TextController();
  // The controller needs the current text before CharAt reads from it, and the area has to be set
  // for that text, hence this order.
  adapter->UpdateController(engine->TextController());
  controller.SetSpellingArea(info.spelling_area_start, info.spelling_area_finish);
  info.last_key = LastKey();
  info.word_position_start = adapter->GetCaretPosition();
  info.cursor_log_position = NumberOf(info.word_position_start);
  const int32_t area_start = NumberOf(info.spelling_area_start);
  int32_t start = NumberOf(info.word_position_start);
  // Where the box ignores the return, the search starts one character before the caret: with the
  // caret at 8, the word's finish becomes 7.
  if (engine->IgnoreCaretReturn() && info.last_key == u'\r' && start > area_start) --start;
  info.word_position_finish = controller.CreatePosition(start);
  // Collects the word backwards up to white space or the start of the area. Punctuation stays in
  // it, so "(teh" is taken as one word and TryRule deals with what precedes.
  while (start > area_start && !IsSpellingWhiteSpace(CharAt(controller, start - 1))) {
    info.word.insert(info.word.begin(), CharAt(controller, start - 1));
    --start;
  }
  info.word_position_start = controller.CreatePosition(start);
  prev_word_ = info.word;
  engine->Check(info);
  // Also stores null when no rule corrected, so Ctrl+Z undoes a correction only if it came with
  // the last key handled here.
  last_apply_rule_ = info.rule;
  if (!info.rule) return;
  try {
    adapter->ApplyCorrection(info);
  } catch (...) {
    // AfterCorrect runs whether or not the box throws, so that Caps Lock, for one, is still
    // switched off; the exception then goes on to the caller.
    info.rule->AfterCorrect();
    throw;
  }
  info.rule->AfterCorrect();
}

}  // namespace qw
