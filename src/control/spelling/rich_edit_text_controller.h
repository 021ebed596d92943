// The document's text as the spell checker reads it: words, their text and bounds, and replacing
// or deleting a word through the model. Positions in and out are DocumentPositions; a missing
// position stands for the start of the story read.
//
// Subclasses differ in the story they read and in how long they keep their word iterator: the
// check-as-you-type controller of the document's spell-checking controller reads the story it is
// given and keeps its iterator until that story's text changes.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "control/spelling/document_position.h"
#include "model/story/piece_table_iterators.h"
#include "spelling/core/spell_checker_core.h"

namespace qw {

class InnerRichEditControl;
class PieceTable;

// One character per step over the runs the story's visible text filter shows.
class VisibleCharactersIterator final : public PieceTableIterator {
 public:
  explicit VisibleCharactersIterator(SimplePieceTable& piece_table);
  // Asks the story's filter; the answer for the last run asked is kept.
  bool IsRunVisible(int32_t run_index);

 protected:
  void MoveBackCore(DocumentModelPosition& position) override;
  void MoveForwardCore(DocumentModelPosition& position) override;

 private:
  int32_t cached_run_index_ = -1;
  bool is_cached_run_visible_ = false;
};

class RichEditTextController : public ISpellCheckTextController {
 public:
  explicit RichEditTextController(InnerRichEditControl& control) : control_(control) {}
  ~RichEditTextController() override = default;
  RichEditTextController(const RichEditTextController&) = delete;
  RichEditTextController& operator=(const RichEditTextController&) = delete;

  InnerRichEditControl& Control() const { return control_; }
  virtual bool CanCheck() { return true; }
  // The document model's active story.
  virtual PieceTable& GetPieceTable();
  // The base has none and raises.
  virtual SpellCheckerWordIterator& GetWordIterator(PieceTable& piece_table);

  // ---- ISpellCheckTextController
  SpellCheckerPositionPtr CreatePosition(int32_t log_position) override;
  bool GetNextWord(SpellCheckerPositionPtr& start, SpellCheckerPositionPtr& finish) override;
  SpellCheckerPositionPtr GetSentenceFinishPosition(const SpellCheckerPositionPtr& pos) override;
  SpellCheckerPositionPtr GetSentenceStartPosition(const SpellCheckerPositionPtr& pos) override;
  SpellCheckerPositionPtr GetWordFinishPosition(const SpellCheckerPositionPtr& pos) override;
  SpellCheckerPositionPtr GetWordStartPosition(const SpellCheckerPositionPtr& pos) override;
  // The visible text between the two; empty unless both are valid and start is before finish.
  std::u16string GetWord(const SpellCheckerPositionPtr& start,
                         const SpellCheckerPositionPtr& finish) override;
  bool IsRangeEditable(const SpellCheckerPositionPtr& start,
                       const SpellCheckerPositionPtr& finish) override;
  void SetSpellingArea(const SpellCheckerPositionPtr& start,
                       const SpellCheckerPositionPtr& finish) override;

  SpellCheckerPositionPtr GetNextPosition(const SpellCheckerPositionPtr& pos);
  SpellCheckerPositionPtr GetPrevPosition(const SpellCheckerPositionPtr& pos);
  std::u16string GetPreviousWord(const SpellCheckerPositionPtr& pos);
  bool HasLetters(const SpellCheckerPositionPtr& start, const SpellCheckerPositionPtr& finish);
  bool CanDoNextStep(const SpellCheckerPositionPtr& pos);
  // False for the word already there, a read-only control or a protected range; true after the
  // replacement, both positions then marked invalid.
  bool ReplaceWord(const SpellCheckerPositionPtr& start, const SpellCheckerPositionPtr& finish,
                   const std::u16string& word);
  // Deletes the word with one neighbouring space, the one before it first.
  bool DeleteWord(SpellCheckerPositionPtr& start, SpellCheckerPositionPtr& finish);
  void PreparePositionsForDelete(SpellCheckerPositionPtr& start, SpellCheckerPositionPtr& finish);
  bool ShouldCheckWord(const SpellCheckerPositionPtr& /*start*/,
                       const SpellCheckerPositionPtr& /*end*/) {
    return true;
  }

  // A key the checker asks for the text's end with; writing it makes a new one.
  const std::u16string& Text() const { return text_; }
  void SetText(const std::u16string& value);
  bool IsFinishPositionRequest(const std::u16string& text) const { return text == text_; }
  // For the controller's own Text the start of the story's last run, else the text's length.
  SpellCheckerPositionPtr GetTextLength(const std::u16string& text);

  // Given to every position the controller makes; none by default.
  const StoryReadGuardPtr& StoryReadGuard() const { return story_read_guard_; }
  void SetStoryReadGuard(StoryReadGuardPtr value) { story_read_guard_ = std::move(value); }

 protected:
  SpellCheckerPositionPtr MakePosition(const DocumentModelPosition& position) const;
  // The model position of a position; the start of `GetPieceTable` for none.
  DocumentModelPosition ModelPosition(const SpellCheckerPositionPtr& pos);
  SpellCheckerWordIterator& IteratorFor(const SpellCheckerPositionPtr& pos);
  bool CanModifyRange(int32_t start, int32_t end);

 private:
  InnerRichEditControl& control_;
  std::u16string text_;
  SpellCheckerPositionPtr spelling_start_;
  SpellCheckerPositionPtr spelling_finish_;
  StoryReadGuardPtr story_read_guard_;
};

// Keeps one word iterator over a story until the story changes or is reset.
class CachedWordIteratorTextController : public RichEditTextController {
 public:
  explicit CachedWordIteratorTextController(InnerRichEditControl& control);
  ~CachedWordIteratorTextController() override;
  SpellCheckerWordIterator& GetWordIterator(PieceTable& piece_table) override;
  void Reset();

 private:
  std::unique_ptr<SpellCheckerWordIterator> word_iterator_;
};

// The document spell-checking controller's: reads the story it is given.
class CheckAsYouTypeTextController final : public CachedWordIteratorTextController {
 public:
  explicit CheckAsYouTypeTextController(InnerRichEditControl& control);
  // Control editable, a process-wide checker whose check-as-you-type options are active.
  bool CanCheck() override;
  PieceTable& GetPieceTable() override { return *piece_table_; }
  void SetPieceTable(PieceTable& value) {
    piece_table_ = &value;
    Reset();
  }
  void ResetSpellCheck(int32_t /*start_run_index*/, int32_t /*end_run_index*/) { Reset(); }

 private:
  PieceTable* piece_table_;
};

// One autocorrect calculation's: reads the active story.
class AutoCorrectRichEditTextController final : public CachedWordIteratorTextController {
 public:
  using CachedWordIteratorTextController::CachedWordIteratorTextController;
};

}  // namespace qw
