#include "control/spelling/spell_checker_rich_edit_control_adapter.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "base/finally.h"
#include "control/server/inner_rich_edit_control.h"
#include "control/spelling/document_position.h"
#include "control/spelling/spell_checker_controller.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "model/story/simple_document_model.h"
#include "model/story/story_tables_base.h"
#include "spelling/core/spell_checker_registries.h"
#include "view/core/background_formatter.h"

namespace qw {

namespace {

// The formatter's token for the thread that made the guard (the interface thread's dialog);
// another thread reading through it is the worker, which holds the token already.
class FormatterReadGuard final : public IStoryReadGuard {
 public:
  explicit FormatterReadGuard(InnerRichEditControl& inner)
      : inner_(inner), thread_(std::this_thread::get_id()) {}

  void Lock() override {
    if (std::this_thread::get_id() != thread_) return;
    BackgroundFormatter* formatter = inner_.Formatter();
    if (formatter != nullptr) formatter->BeginDocumentUpdate();
    held_.push_back(formatter);
  }
  void Unlock() override {
    if (std::this_thread::get_id() != thread_ || held_.empty()) return;
    BackgroundFormatter* formatter = held_.back();
    held_.pop_back();
    if (formatter != nullptr) formatter->EndDocumentUpdate();
  }

 private:
  InnerRichEditControl& inner_;
  std::thread::id thread_;
  // The formatter each open Lock took, innermost last.
  std::vector<BackgroundFormatter*> held_;
};

}  // namespace

SpellCheckerRichEditControlTextController::SpellCheckerRichEditControlTextController(
    InnerRichEditControl& control)
    : CachedWordIteratorTextController(control) {
  SetStoryReadGuard(std::make_shared<FormatterReadGuard>(control));
}

SpellCheckerPositionPtr SpellCheckerRichEditControlTextController::CreatePosition(
    int32_t log_position) {
  const StoryReadScope read(StoryReadGuard().get());
  return CachedWordIteratorTextController::CreatePosition(log_position);
}

bool SpellCheckerRichEditControlTextController::GetNextWord(SpellCheckerPositionPtr& start,
                                                            SpellCheckerPositionPtr& finish) {
  const StoryReadScope read(StoryReadGuard().get());
  return CachedWordIteratorTextController::GetNextWord(start, finish);
}

SpellCheckerPositionPtr SpellCheckerRichEditControlTextController::GetSentenceFinishPosition(
    const SpellCheckerPositionPtr& pos) {
  const StoryReadScope read(StoryReadGuard().get());
  SpellCheckerPositionPtr result = CachedWordIteratorTextController::GetSentenceFinishPosition(pos);
  Reset();
  return result;
}

SpellCheckerPositionPtr SpellCheckerRichEditControlTextController::GetSentenceStartPosition(
    const SpellCheckerPositionPtr& pos) {
  const StoryReadScope read(StoryReadGuard().get());
  SpellCheckerPositionPtr result = CachedWordIteratorTextController::GetSentenceStartPosition(pos);
  Reset();
  return result;
}

SpellCheckerPositionPtr SpellCheckerRichEditControlTextController::GetWordFinishPosition(
    const SpellCheckerPositionPtr& pos) {
  const StoryReadScope read(StoryReadGuard().get());
  return CachedWordIteratorTextController::GetWordFinishPosition(pos);
}

SpellCheckerPositionPtr SpellCheckerRichEditControlTextController::GetWordStartPosition(
    const SpellCheckerPositionPtr& pos) {
  const StoryReadScope read(StoryReadGuard().get());
  return CachedWordIteratorTextController::GetWordStartPosition(pos);
}

std::u16string SpellCheckerRichEditControlTextController::GetWord(
    const SpellCheckerPositionPtr& start, const SpellCheckerPositionPtr& finish) {
  const StoryReadScope read(StoryReadGuard().get());
  return CachedWordIteratorTextController::GetWord(start, finish);
}

bool SpellCheckerRichEditControlTextController::IsRangeEditable(
    const SpellCheckerPositionPtr& start, const SpellCheckerPositionPtr& finish) {
  const StoryReadScope read(StoryReadGuard().get());
  return CachedWordIteratorTextController::IsRangeEditable(start, finish);
}

SpellCheckerRichEditControlAdapter::SpellCheckerRichEditControlAdapter(SpellingControlKey& edit)
    : edit_(edit),
      inner_(edit.InnerControl()),
      controller_(std::make_shared<SpellCheckerRichEditControlTextController>(inner_)) {}

Control* SpellCheckerRichEditControlAdapter::GetEdit() { return &edit_; }

uintptr_t SpellCheckerRichEditControlAdapter::GetEditorHandle() {
  return edit_.HandleAllocated() ? edit_.Handle() : 0;
}

bool SpellCheckerRichEditControlAdapter::GetReadOnly() { return inner_.ReadOnly(); }

namespace {

PieceTable& ActiveStory(InnerRichEditControl& inner) {
  return static_cast<PieceTable&>(*inner.GetSimpleDocumentModel().ActivePieceTable());
}

SpellCheckerPositionPtr At(PieceTable& story, int32_t log_position,
                           const StoryReadGuardPtr& guard) {
  const int32_t clamped = std::clamp(log_position, 0, story.DocumentEndLogPosition());
  return DocumentPosition::Make(DocumentModelPosition::FromLogPosition(&story, clamped), guard);
}

// The worker reads the story as it lays out, and reading positions fills the story's own
// caches: the dialog's reads and edits hold the formatter's token.
class FormatterToken {
 public:
  explicit FormatterToken(InnerRichEditControl& inner) : formatter_(inner.Formatter()) {
    if (formatter_ != nullptr) formatter_->BeginDocumentUpdate();
  }
  ~FormatterToken() {
    if (formatter_ != nullptr) formatter_->EndDocumentUpdate();
  }
  FormatterToken(const FormatterToken&) = delete;
  FormatterToken& operator=(const FormatterToken&) = delete;

 private:
  BackgroundFormatter* formatter_;
};

int32_t LogOf(const SpellCheckerPositionPtr& position) {
  const DocumentPosition* document_position = DocumentPosition::From(position);
  return document_position != nullptr ? document_position->GetLogPosition() : 0;
}

}  // namespace

void SpellCheckerRichEditControlAdapter::GetSelection(SpellCheckerPositionPtr& start,
                                                      SpellCheckerPositionPtr& finish) {
  const FormatterToken token(inner_);
  PieceTable& story = ActiveStory(inner_);
  const Selection& selection = *inner_.Selections().Full();
  const StoryReadGuardPtr& guard = controller_->StoryReadGuard();
  start = At(story, selection.Start(), guard);
  finish = At(story, selection.End(), guard);
}

void SpellCheckerRichEditControlAdapter::GetSpellingBounds(SpellCheckerPositionPtr& start,
                                                           SpellCheckerPositionPtr& finish) {
  const FormatterToken token(inner_);
  PieceTable& story = ActiveStory(inner_);
  const StoryReadGuardPtr& guard = controller_->StoryReadGuard();
  start = DocumentPosition::Make(DocumentModelPosition::FromLogPosition(&story, 0), guard);
  finish = DocumentPosition::Make(DocumentModelPosition::FromDocumentEnd(&story), guard);
}

void SpellCheckerRichEditControlAdapter::Replace(SpellCheckerPositionPtr& start,
                                                 SpellCheckerPositionPtr& finish,
                                                 const std::u16string& word,
                                                 SpellCheckerPositionPtr& spelling_start,
                                                 SpellCheckerPositionPtr& spelling_finish) {
  const int32_t a = LogOf(start);
  const int32_t b = LogOf(spelling_start);
  const int32_t c = LogOf(spelling_finish);
  const int32_t d = LogOf(finish);
  const auto n = static_cast<int32_t>(word.size());
  const FormatterToken token(inner_);
  if (!controller_->ReplaceWord(start, finish, word)) return;
  PieceTable& story = ActiveStory(inner_);
  // The bounds after the word move by its change of length.
  const StoryReadGuardPtr& guard = controller_->StoryReadGuard();
  spelling_start = At(story, a < b ? b + n + a - d : b, guard);
  spelling_finish = At(story, a < c ? c + n + a - d : c, guard);
  finish = At(story, a + n, guard);
  start = At(story, a, guard);
  controller_->Reset();
}

void SpellCheckerRichEditControlAdapter::SetSelection(const SpellCheckerPositionPtr& start,
                                                      const SpellCheckerPositionPtr& finish) {
  SimpleDocumentModel& model = inner_.GetSimpleDocumentModel();
  {
    const FormatterToken token(inner_);
    model.BeginUpdate();
    Finally end_model([&model] { model.EndUpdate(); });
    Selection& selection = *inner_.Selections().Full();
    selection.BeginUpdate();
    Finally end_selection([&selection] { selection.EndUpdate(); });
    selection.ClearMultiSelection();
    const int32_t from = LogOf(start);
    if (StoryTablesBase* tables = ActiveStory(inner_).StoryTables())
      tables->SetStartCell(selection, from);
    selection.SetStart(from);
    selection.SetEnd(LogOf(finish));
  }
  inner_.RichEditControl().EnsureCaretVisible(true);
}

void RegisterSpellCheckerRichEditControlAdapter() {
  static const bool kRegistered = [] {
    SpellCheckerAdapters::Register(
        SpellingControlKey::kClassName, [](Control& control) -> SpellCheckerAdapterPtr {
          auto& key = dynamic_cast<SpellingControlKey&>(control);
          return std::make_shared<SpellCheckerRichEditControlAdapter>(key);
        });
    return true;
  }();
  (void)kRegistered;
}

}  // namespace qw
