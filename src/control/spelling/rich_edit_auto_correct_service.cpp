#include "control/spelling/rich_edit_auto_correct_service.h"

#include <algorithm>

#include <unicode/uchar.h>

#include "base/exception.h"
#include "base/finally.h"
#include "base/regex.h"
#include "base/ui_dispatcher.h"
#include "control/server/inner_rich_edit_control.h"
#include "control/spelling/document_position.h"
#include "control/spelling/rich_edit_text_controller.h"
#include "control/spelling/spell_checker_controller.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_options.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/editing/field_hyperlink_operations.h"
#include "model/story/piece_table_iterators.h"
#include "model/story/selection.h"
#include "model/story/simple_document_model.h"
#include "spelling/core/spell_checker_auto_correct_options.h"
#include "spelling/core/spell_checker_registries.h"
#include "view/core/rich_edit_control.h"

namespace qw {

namespace {

// The story's characters as the walk back over a word reads them: a mark reads as its own
// character (a paragraph mark as U+000D), so that it ends the word, and each run's text is read
// once while the walk stays in the run, not once for every character.
class StoryCharacters {
 public:
  explicit StoryCharacters(PieceTable& story) : story_(story) {}

  char16_t At(const DocumentModelPosition& position) {
    if (position.RunIndex() != run_index_) {
      text_ = story_.GetRunNonEmptyText(position.RunIndex());
      run_index_ = position.RunIndex();
    }
    const int32_t offset = position.GetRunOffset();
    return offset >= 0 && offset < static_cast<int32_t>(text_.size())
               ? text_[static_cast<size_t>(offset)]
               : u'\0';
  }

 private:
  PieceTable& story_;
  int32_t run_index_ = -1;
  std::u16string text_;
};

// One visible character back or forward, never across a field's marks; false when it could not.
bool Step(PieceTable& story, DocumentModelPosition& position, bool back) {
  VisibleCharactersStopAtFieldsDocumentModelIterator characters(&story,
                                                                story.GetVisibleTextFilter());
  const DocumentModelPosition moved =
      back ? characters.MoveBack(position) : characters.MoveForward(position);
  if (moved.LogPosition() == position.LogPosition()) return false;
  position = moved;
  return true;
}

// Held apart so that a bad pattern fails once, where it is made.
const Regex& WebRegex() {
  static const Regex kRegex(UrlAutoCorrectProvider::WebAddressPattern(),
                            RegexOptions{.ignore_case = true});
  return kRegex;
}

const Regex& EmailRegex() {
  static const Regex kRegex(UrlAutoCorrectProvider::EmailAddressPattern(),
                            RegexOptions{.ignore_case = true});
  return kRegex;
}

bool MatchesWhole(const Regex& regex, const std::u16string& text) {
  try {
    const RegexMatch match = regex.Match(text);
    return match.Success() && match.Index() == 0 &&
           match.Length() == static_cast<int32_t>(text.size());
  } catch (const RegexError&) {
    // A text that makes the expression work too hard is no address.
    return false;
  }
}

}  // namespace

// ---- The conditional provider

bool ConditionalWordReplaceAutoCorrectProvider::IsTriggerChar(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r' || c == u'\u000E' ||
         c == u'\u000B' || c == u'\u00A0' || u_isWhitespace(c);
}

bool ConditionalWordReplaceAutoCorrectProvider::IsSeparator(char16_t c) const {
  if (c == u'\u00AD' || IsTriggerChar(c)) return true;
  const int8_t type = u_charType(c);
  return u_ispunct(c) || type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR ||
         type == U_PARAGRAPH_SEPARATOR;
}

std::unique_ptr<RichEditAutoCorrectInfo>
ConditionalWordReplaceAutoCorrectProvider::CalculateAutoCorrectInfo() {
  auto* story = static_cast<PieceTable*>(control_.GetSimpleDocumentModel().ActivePieceTable());
  if (story == nullptr) return nullptr;
  auto info = std::make_unique<RichEditAutoCorrectInfo>();
  info->story = story;
  DocumentModelPosition end =
      DocumentModelPosition::FromLogPosition(story, control_.Selections().Full()->NormalizedEnd());
  DocumentModelPosition start = end;
  StoryCharacters characters(*story);
  // The character just typed.
  if (!Step(*story, start, true)) return nullptr;
  info->start = start.LogPosition();
  info->end = end.LogPosition();
  if (!CanCalculate(*info)) return nullptr;
  if (!IsTriggerChar(characters.At(start))) return nullptr;
  // The word is what lies between the white space before it and the trigger, less the separators
  // that enclose it: "teh," "(teh)" and "\"teh\"." are the word "teh", which is closed where its
  // punctuation begins. Marks inside it stay ("e.g", "www.example.com"), so that the rules never
  // see a fragment after an inner full stop as a word of its own.
  end = start;
  DocumentModelPosition last = end;
  if (!Step(*story, last, true)) return nullptr;
  if (IsTriggerChar(characters.At(last))) return nullptr;  // two triggers in a row
  start = last;
  for (int32_t walked = 0;; ++walked) {
    if (walked >= kMaxWordLength) return nullptr;
    if (start.LogPosition() == 0) break;
    DocumentModelPosition before = start;
    if (!Step(*story, before, true)) return nullptr;
    if (IsTriggerChar(characters.At(before))) break;
    start = before;
  }
  // The separators at either end.
  while (start.LogPosition() < end.LogPosition() && IsSeparator(characters.At(start)))
    if (!Step(*story, start, false)) return nullptr;
  while (start.LogPosition() < end.LogPosition()) {
    DocumentModelPosition closing = end;
    if (!Step(*story, closing, true) || !IsSeparator(characters.At(closing))) break;
    end = closing;
  }
  if (start.LogPosition() >= end.LogPosition()) return nullptr;  // punctuation alone
  info->start = start.LogPosition();
  info->end = end.LogPosition();
  info->text = VisibleText(*story, start, end);
  if (!CalculateReplacement(*info)) return nullptr;
  return info;
}

// ---- Addresses

const std::u16string& UrlAutoCorrectProvider::WebAddressPattern() {
  static const std::u16string kPattern =
      std::u16string(
          u"(?:[a-z][\\w-]+:(?:/{1,3}([^./]*:[^./]*@){0,1})|www\\d{0,3}[.]|ftp[.]|"
          u"[a-z0-9.\\-]+[.][a-z]{2,4}/)(?:[^\\s()<>]+|\\([^\\s<>]*\\))+(?:\\([^\\s<>]*\\)|[^\\s") +
      u'\u0060' + u"!()\\[\\]{};:'\".,<>?\u00AB\u00BB\u201C\u201D\u2018\u2019])";
  return kPattern;
}

const std::u16string& UrlAutoCorrectProvider::EmailAddressPattern() {
  static const std::u16string kPattern = std::u16string(u"(mailto:)?[-\\w!#$%&'*+/=?^_") +
                                         u'\u0060' + u"{|}~]+(?:\\.[-\\w!#$%&'*+/=?^_" + u'\u0060' +
                                         u"{|}~]+)*@(?:\\w+([-\\w]*\\w)?\\.)*[\\w]+";
  return kPattern;
}

bool UrlAutoCorrectProvider::IsValidUrl(const std::u16string& text) {
  return MatchesWhole(EmailRegex(), text) || MatchesWhole(WebRegex(), text);
}

bool UrlAutoCorrectProvider::CanCalculate(const RichEditAutoCorrectInfo& info) {
  if (!Control().GetSimpleDocumentModel().DocumentCapabilities().HyperlinksAllowed()) return false;
  const DocumentModelPosition end = DocumentModelPosition::FromLogPosition(info.story, info.end);
  return info.story->FindFieldIndexByRunIndex(end.RunIndex()) < 0;
}

std::unique_ptr<RichEditAutoCorrectInfo> UrlAutoCorrectProvider::CalculateAutoCorrectInfo() {
  if (!Control().DocumentOptions().AutoCorrectOptions().DetectUrls()) return nullptr;
  return ConditionalWordReplaceAutoCorrectProvider::CalculateAutoCorrectInfo();
}

bool UrlAutoCorrectProvider::CalculateReplacement(RichEditAutoCorrectInfo& info) {
  if (!IsValidUrl(info.text)) return false;
  HyperlinkInfo link;
  link.navigate_uri = info.text;
  if (info.text.find(u'@') != std::u16string::npos && info.text.find(u':') == std::u16string::npos)
    link.navigate_uri = u"mailto:" + info.text;
  info.replace_with = std::move(link);
  return true;
}

// ---- The spell checker's rules

namespace {

SpellCheckerAutoCorrectOptions* ActiveAutoCorrectOptions(ISpellChecker3* checker) {
  if (checker == nullptr) return nullptr;
  SpellCheckerAutoCorrectOptions* options = checker->GetAutoCorrectOptions();
  return options != nullptr && options->Active() ? options : nullptr;
}

}  // namespace

std::unique_ptr<RichEditAutoCorrectInfo>
SpellCheckerAutoCorrectProvider::CalculateAutoCorrectInfo() {
  if (ActiveAutoCorrectOptions(SpellCheckerInstance::SpellChecker3()) == nullptr) return nullptr;
  rule_.reset();
  std::unique_ptr<RichEditAutoCorrectInfo> info =
      ConditionalWordReplaceAutoCorrectProvider::CalculateAutoCorrectInfo();
  if (info) info->rule = rule_;
  return info;
}

bool SpellCheckerAutoCorrectProvider::CalculateReplacement(RichEditAutoCorrectInfo& info) {
  ISpellChecker3* checker = SpellCheckerInstance::SpellChecker3();
  if (ActiveAutoCorrectOptions(checker) == nullptr) return false;
  auto controller = std::make_shared<AutoCorrectRichEditTextController>(Control());
  SpellCheckerAutoCorrectWordInfo word_info;
  PieceTable& story = *info.story;
  word_info.spelling_area_start =
      DocumentPosition::Make(DocumentModelPosition::FromLogPosition(&story, 0));
  word_info.spelling_area_finish =
      DocumentPosition::Make(DocumentModelPosition::FromDocumentEnd(&story));
  word_info.word = info.text;
  word_info.word_position_start =
      DocumentPosition::Make(DocumentModelPosition::FromLogPosition(&story, info.start));
  word_info.word_position_finish =
      DocumentPosition::Make(DocumentModelPosition::FromLogPosition(&story, info.end));
  if (!checker->AutoCorrect(&key_, controller, word_info)) return false;
  rule_ = word_info.rule;
  if (word_info.word == info.text) return false;
  info.replace_with = word_info.word;
  return true;
}

// ---- The service

AutoCorrectService::AutoCorrectService(InnerRichEditControl& control, SpellingControlKey& key)
    : control_(control) {
  providers_.push_back(std::make_shared<UrlAutoCorrectProvider>(control));
  providers_.push_back(std::make_shared<SpellCheckerAutoCorrectProvider>(control, key));
}

AutoCorrectService::~AutoCorrectService() = default;

void AutoCorrectService::RegisterProvider(std::shared_ptr<IAutoCorrectProvider> provider) {
  if (provider) providers_.insert(providers_.begin(), std::move(provider));
}

void AutoCorrectService::UnregisterProvider(const std::shared_ptr<IAutoCorrectProvider>& provider) {
  const auto found = std::find(providers_.begin(), providers_.end(), provider);
  if (found != providers_.end()) providers_.erase(found);
}

std::unique_ptr<AutoCorrectInfo> AutoCorrectService::CalculateAutoCorrectInfo() {
  for (const std::shared_ptr<IAutoCorrectProvider>& provider : providers_) {
    try {
      if (std::unique_ptr<RichEditAutoCorrectInfo> info = provider->CalculateAutoCorrectInfo())
        return info;
    } catch (const std::exception&) {
      // A provider's failure never reaches the typing user: the next one is asked.
    }
  }
  return nullptr;
}

void AutoCorrectService::ApplyAutoCorrectInfo(const AutoCorrectInfo& info) {
  const auto* found = dynamic_cast<const RichEditAutoCorrectInfo*>(&info);
  if (found == nullptr || found->end <= found->start) return;
  if (std::holds_alternative<std::monostate>(found->replace_with)) return;
  IUiDispatcher* dispatcher = control_.RichEditControl().BackgroundThreadUIUpdater();
  // After the update that asked: the typing's own history ends first.
  std::weak_ptr<AutoCorrectService> self = weak_from_this();
  auto work = [self, copy = *found] {
    if (std::shared_ptr<AutoCorrectService> service = self.lock()) service->Replace(copy);
  };
  if (dispatcher != nullptr)
    dispatcher->Post(std::move(work));
  else
    work();
}

void AutoCorrectService::Replace(const RichEditAutoCorrectInfo& info) {
  SimpleDocumentModel& model = control_.GetSimpleDocumentModel();
  // Typing in between may have moved or removed the word: then nothing is replaced.
  const std::vector<CustomPieceTable*> stories = model.GetPieceTables(false);
  if (std::find(stories.begin(), stories.end(), info.story) == stories.end()) return;
  PieceTable& story = *info.story;
  if (info.end > story.DocumentEndLogPosition()) return;
  if (VisibleText(story, DocumentModelPosition::FromLogPosition(&story, info.start),
                  DocumentModelPosition::FromLogPosition(&story, info.end)) != info.text)
    return;
  model.BeginUpdate();
  Finally end([&model] { model.EndUpdate(); });
  const int32_t length = info.end - info.start;
  if (const auto* text = std::get_if<std::u16string>(&info.replace_with))
    story.ApplyAutoCorrect(info.start, length, *text, info.rule);
  else if (const auto* link = std::get_if<HyperlinkInfo>(&info.replace_with))
    FieldHyperlinkOperations(story).CreateHyperlink(info.start, length, *link, false);
}

}  // namespace qw
