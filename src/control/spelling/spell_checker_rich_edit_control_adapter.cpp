#include "control/spelling/spell_checker_rich_edit_control_adapter.h"

#include <algorithm>

#include "base/finally.h"
#include "control/server/inner_rich_edit_control.h"
#include "control/spelling/document_position.h"
#include "control/spelling/spell_checker_controller.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "model/story/story_tables_base.h"
#include "spelling/core/spell_checker_registries.h"
#include "view/core/background_formatter.h"

namespace qw {

SpellCheckerPositionPtr SpellCheckerRichEditControlTextController::GetSentenceFinishPosition(
    const SpellCheckerPositionPtr& pos) {
  SpellCheckerPositionPtr result = CachedWordIteratorTextController::GetSentenceFinishPosition(pos);
  Reset();
  return result;
}

SpellCheckerPositionPtr SpellCheckerRichEditControlTextController::GetSentenceStartPosition(
    const SpellCheckerPositionPtr& pos) {
  SpellCheckerPositionPtr result = CachedWordIteratorTextController::GetSentenceStartPosition(pos);
  Reset();
  return result;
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
  return static_cast<PieceTable&>(*inner.GetDocumentModel().ActivePieceTable());
}

SpellCheckerPositionPtr At(PieceTable& story, int32_t log_position) {
  const int32_t clamped = std::clamp(log_position, 0, story.DocumentEndLogPosition());
  return DocumentPosition::Make(DocumentModelPosition::FromLogPosition(&story, clamped));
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
  const Selection& selection = *inner_.GetDocumentModel().FullSelection();
  start = At(story, selection.Start());
  finish = At(story, selection.End());
}

void SpellCheckerRichEditControlAdapter::GetSpellingBounds(SpellCheckerPositionPtr& start,
                                                           SpellCheckerPositionPtr& finish) {
  const FormatterToken token(inner_);
  PieceTable& story = ActiveStory(inner_);
  start = DocumentPosition::Make(DocumentModelPosition::FromLogPosition(&story, 0));
  finish = DocumentPosition::Make(DocumentModelPosition::FromDocumentEnd(&story));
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
  spelling_start = At(story, a < b ? b + n + a - d : b);
  spelling_finish = At(story, a < c ? c + n + a - d : c);
  finish = At(story, a + n);
  start = At(story, a);
  controller_->Reset();
}

void SpellCheckerRichEditControlAdapter::SetSelection(const SpellCheckerPositionPtr& start,
                                                      const SpellCheckerPositionPtr& finish) {
  DocumentModel& model = inner_.GetDocumentModel();
  {
    const FormatterToken token(inner_);
    model.BeginUpdate();
    Finally end_model([&model] { model.EndUpdate(); });
    Selection& selection = *model.FullSelection();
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
