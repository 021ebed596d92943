#include "control/spelling/rich_edit_text_controller.h"

#include <algorithm>
#include <random>

#include "base/exception.h"
#include "control/server/inner_rich_edit_control.h"
#include "control/spelling/document_position.h"
#include "control/spelling/sentence_position_calculator.h"
#include "model/document/document_selections.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/story/piece_table_iterators.h"
#include "model/story/simple_document_model.h"
#include "spelling/core/spell_checker_options.h"
#include "spelling/core/spell_checker_registries.h"

namespace qw {

namespace {

bool IsWhiteSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\u00A0'; }

// Runs `edit(story, from, to)` over the range between the two positions when the control and the
// range may be edited, then leaves both positions to be placed again; false when nothing ran.
template <typename Edit>
bool EditRange(const InnerRichEditControl& control, const SpellCheckerPositionPtr& start,
               const SpellCheckerPositionPtr& finish, Edit&& edit) {
  DocumentPosition* s = DocumentPosition::From(start);
  DocumentPosition* f = DocumentPosition::From(finish);
  if (s == nullptr || f == nullptr || s->PieceTable() == nullptr) return false;
  const int32_t from = s->GetLogPosition();
  const int32_t to = f->GetLogPosition();
  auto* piece_table = static_cast<PieceTable*>(s->PieceTable());
  if (!control.IsEditable() || !piece_table->CanEditRange(from, to)) return false;
  edit(*piece_table, from, to);
  s->MarkInvalid();
  f->MarkInvalid();
  return true;
}

}  // namespace

VisibleCharactersIterator::VisibleCharactersIterator(SimplePieceTable& piece_table)
    : PieceTableIterator(&piece_table) {}

bool VisibleCharactersIterator::IsRunVisible(int32_t run_index) {
  if (run_index != cached_run_index_) {
    cached_run_index_ = run_index;
    is_cached_run_visible_ = PieceTable()->GetVisibleTextFilter().IsRunVisible(run_index);
  }
  return is_cached_run_visible_;
}

void VisibleCharactersIterator::MoveForwardCore(DocumentModelPosition& position) {
  const int32_t end = PieceTable()->DocumentEndLogPosition();
  do {
    position.MoveForwardCore();
  } while (position.LogPosition() < end && !IsRunVisible(position.RunIndex()));
}

void VisibleCharactersIterator::MoveBackCore(DocumentModelPosition& position) {
  const int32_t start = PieceTable()->DocumentStartLogPosition();
  do {
    position.MoveBackwardCore();
  } while (position.LogPosition() > start && !IsRunVisible(position.RunIndex()));
}

SpellCheckerPositionPtr RichEditTextController::MakePosition(
    const DocumentModelPosition& position) const {
  return DocumentPosition::Make(position, story_read_guard_);
}

PieceTable& RichEditTextController::GetPieceTable() {
  return *AsPieceTable(control_.Selections().ActivePieceTable());
}

SpellCheckerWordIterator& RichEditTextController::GetWordIterator(PieceTable& /*piece_table*/) {
  throw RichEditArgumentException(u"WordIterator is unavailable for base class");
}

DocumentModelPosition RichEditTextController::ModelPosition(const SpellCheckerPositionPtr& pos) {
  if (const DocumentPosition* position = DocumentPosition::From(pos))
    if (position->PieceTable() != nullptr) return position->Position();
  return DocumentModelPosition::FromLogPosition(&GetPieceTable(), 0);
}

SpellCheckerWordIterator& RichEditTextController::IteratorFor(const SpellCheckerPositionPtr& pos) {
  const DocumentPosition* position = DocumentPosition::From(pos);
  if (position != nullptr && position->PieceTable() != nullptr)
    return GetWordIterator(static_cast<PieceTable&>(*position->PieceTable()));
  return GetWordIterator(GetPieceTable());
}

SpellCheckerPositionPtr RichEditTextController::CreatePosition(int32_t log_position) {
  return MakePosition(DocumentModelPosition::FromLogPosition(&GetPieceTable(), log_position));
}

void RichEditTextController::SetSpellingArea(const SpellCheckerPositionPtr& start,
                                             const SpellCheckerPositionPtr& finish) {
  spelling_start_ = start;
  spelling_finish_ = finish;
}

SpellCheckerPositionPtr RichEditTextController::GetWordStartPosition(
    const SpellCheckerPositionPtr& pos) {
  return MakePosition(IteratorFor(pos).MoveToWordStart(ModelPosition(pos), true));
}

SpellCheckerPositionPtr RichEditTextController::GetWordFinishPosition(
    const SpellCheckerPositionPtr& pos) {
  return MakePosition(IteratorFor(pos).MoveToWordEnd(ModelPosition(pos)));
}

SpellCheckerPositionPtr RichEditTextController::GetNextPosition(
    const SpellCheckerPositionPtr& pos) {
  return MakePosition(IteratorFor(pos).MoveForward(ModelPosition(pos)));
}

SpellCheckerPositionPtr RichEditTextController::GetPrevPosition(
    const SpellCheckerPositionPtr& pos) {
  return MakePosition(IteratorFor(pos).MoveBack(ModelPosition(pos)));
}

std::u16string RichEditTextController::GetPreviousWord(const SpellCheckerPositionPtr& pos) {
  SpellCheckerPositionPtr previous = GetPrevPosition(pos);
  return GetWord(GetWordStartPosition(previous), previous);
}

SpellCheckerPositionPtr RichEditTextController::GetSentenceStartPosition(
    const SpellCheckerPositionPtr& pos) {
  SentencePositionCalculator sentences(IteratorFor(pos));
  return MakePosition(sentences.GetSentenceStartPosition(ModelPosition(pos)));
}

SpellCheckerPositionPtr RichEditTextController::GetSentenceFinishPosition(
    const SpellCheckerPositionPtr& pos) {
  SentencePositionCalculator sentences(IteratorFor(pos));
  return MakePosition(sentences.GetSentenceEndPosition(ModelPosition(pos)));
}

bool RichEditTextController::GetNextWord(SpellCheckerPositionPtr& start,
                                         SpellCheckerPositionPtr& finish) {
  if (!CanCheck()) return false;
  SpellCheckerPositionPtr from = start;
  if (spelling_start_ && SpellCheckerPositionBase::IsLess(from.get(), spelling_start_.get()))
    from = spelling_start_;
  SpellCheckerPositionPtr to = finish;
  if (spelling_finish_ && SpellCheckerPositionBase::IsGreater(to.get(), spelling_finish_.get()))
    to = spelling_finish_;
  SpellCheckerPositionPtr next = GetNextPosition(from);
  SpellCheckerPositionPtr word_finish = GetWordFinishPosition(next);
  if (SpellCheckerPositionBase::IsGreater(word_finish.get(), to.get())) return false;
  SpellCheckerPositionPtr word_start = GetWordStartPosition(word_finish);
  if (SpellCheckerPositionBase::IsLess(word_start.get(), from.get())) return false;
  if (!SpellCheckerPositionBase::IsGreater(word_finish.get(), word_start.get())) return false;
  const DocumentModelPosition s = ModelPosition(word_start);
  const DocumentModelPosition f = ModelPosition(word_finish);
  const IVisibleTextFilter& filter =
      static_cast<SimplePieceTable*>(s.PieceTable())->GetVisibleTextFilter();
  if (!filter.IsRunVisible(s.RunIndex()) || !filter.IsRunVisible(f.RunIndex())) return false;
  start = word_start;
  finish = word_finish;
  return true;
}

std::u16string RichEditTextController::GetWord(const SpellCheckerPositionPtr& start,
                                               const SpellCheckerPositionPtr& finish) {
  const DocumentPosition* s = DocumentPosition::From(start);
  const DocumentPosition* f = DocumentPosition::From(finish);
  if (s == nullptr || f == nullptr || s->PieceTable() == nullptr) return {};
  if (!s->UpdatePosition() || !f->UpdatePosition()) return {};
  const DocumentModelPosition& from = s->Position();
  const DocumentModelPosition& to = f->Position();
  if (from.LogPosition() >= to.LogPosition()) return {};
  return VisibleText(*static_cast<SimplePieceTable*>(from.PieceTable()), from, to);
}

bool RichEditTextController::HasLetters(const SpellCheckerPositionPtr& start,
                                        const SpellCheckerPositionPtr& finish) {
  if (!SpellCheckerPositionBase::IsLess(start.get(), finish.get())) return false;
  const std::u16string word = GetWord(start, finish);
  return std::any_of(word.begin(), word.end(), SpellCheckerWordIterator::IsLetterOrDigit);
}

bool RichEditTextController::IsRangeEditable(const SpellCheckerPositionPtr& start,
                                             const SpellCheckerPositionPtr& finish) {
  const DocumentModelPosition s = ModelPosition(start);
  return s.PieceTable()->CanEditRange(s.LogPosition(), ModelPosition(finish).LogPosition());
}

bool RichEditTextController::CanDoNextStep(const SpellCheckerPositionPtr& pos) {
  const DocumentPosition* position = DocumentPosition::From(pos);
  if (position == nullptr || position->PieceTable() == nullptr) return true;
  return position->GetLogPosition() < position->PieceTable()->DocumentEndLogPosition();
}

bool RichEditTextController::CanModifyRange(int32_t start, int32_t end) {
  return control_.IsEditable() && GetPieceTable().CanEditRange(start, end);
}

bool RichEditTextController::ReplaceWord(const SpellCheckerPositionPtr& start,
                                         const SpellCheckerPositionPtr& finish,
                                         const std::u16string& word) {
  if (GetWord(start, finish) == word) return false;
  return EditRange(control_, start, finish, [&word](PieceTable& story, int32_t from, int32_t to) {
    story.ReplaceText(from, to - from, word);
  });
}

void RichEditTextController::PreparePositionsForDelete(SpellCheckerPositionPtr& start,
                                                       SpellCheckerPositionPtr& finish) {
  const DocumentModelPosition s = ModelPosition(start);
  auto* piece_table = static_cast<SimplePieceTable*>(s.PieceTable());
  VisibleCharactersIterator characters(*piece_table);
  SpellCheckerWordIterator& words = IteratorFor(start);
  if (s.LogPosition() > piece_table->DocumentStartLogPosition()) {
    const DocumentModelPosition before = characters.MoveBack(s);
    if (IsWhiteSpace(words.GetCharacter(before))) {
      start = MakePosition(before);
      return;
    }
  }
  const DocumentModelPosition f = ModelPosition(finish);
  if (f.LogPosition() < piece_table->DocumentEndLogPosition() &&
      IsWhiteSpace(words.GetCharacter(f)))
    finish = MakePosition(characters.MoveForward(f));
}

bool RichEditTextController::DeleteWord(SpellCheckerPositionPtr& start,
                                        SpellCheckerPositionPtr& finish) {
  PreparePositionsForDelete(start, finish);
  return EditRange(control_, start, finish, [](PieceTable& story, int32_t from, int32_t to) {
    DeleteContentOptions options;
    options.document_last_paragraph_selected = from >= story.DocumentEndLogPosition();
    story.DeleteContent(from, to - from, options);
  });
}

void RichEditTextController::SetText(const std::u16string& /*value*/) {
  // A fresh braced key: no text the checker is given can equal it by chance.
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  std::u16string key = u"{";
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) key += u'-';
    key += kHex[generator() % 16];
  }
  key += u'}';
  text_ = std::move(key);
}

SpellCheckerPositionPtr RichEditTextController::GetTextLength(const std::u16string& text) {
  if (IsFinishPositionRequest(text)) {
    PieceTable& piece_table = GetPieceTable();
    return MakePosition(
        DocumentModelPosition::FromRunStart(&piece_table, piece_table.Runs().Count() - 1));
  }
  return PositionOffset::Make(static_cast<int32_t>(text.size()));
}

// ---- Controllers with a kept word iterator

CachedWordIteratorTextController::CachedWordIteratorTextController(InnerRichEditControl& control)
    : RichEditTextController(control) {}

CachedWordIteratorTextController::~CachedWordIteratorTextController() = default;

SpellCheckerWordIterator& CachedWordIteratorTextController::GetWordIterator(
    PieceTable& piece_table) {
  if (!word_iterator_ || word_iterator_->PieceTable() != &piece_table)
    word_iterator_ = std::make_unique<SpellCheckerWordIterator>(&piece_table,
                                                                piece_table.GetVisibleTextFilter());
  return *word_iterator_;
}

void CachedWordIteratorTextController::Reset() { word_iterator_.reset(); }

CheckAsYouTypeTextController::CheckAsYouTypeTextController(InnerRichEditControl& control)
    : CachedWordIteratorTextController(control),
      piece_table_(AsPieceTable(control.GetSimpleDocumentModel().MainPieceTable())) {
  if (CustomPieceTable* active = control.Selections().ActivePieceTable())
    piece_table_ = static_cast<PieceTable*>(active);
}

bool CheckAsYouTypeTextController::CanCheck() {
  if (!Control().IsEditable()) return false;
  ISpellChecker3* checker = SpellCheckerInstance::SpellChecker3();
  if (checker == nullptr) return false;
  const SpellCheckerCheckAsYouTypeOptions* options = checker->GetCheckAsYouTypeOptions();
  return options != nullptr && options->Active();
}

}  // namespace qw
