// The editing control as the spelling dialog checks it: its text through a text controller, its
// selection and spelling bounds as document positions, and word replacement that keeps the
// checker's spelling area in step with the change of length.
#pragma once

#include <memory>

#include "control/spelling/rich_edit_text_controller.h"
#include "spelling/core/spell_checker_core.h"

namespace qw {

class InnerRichEditControl;
class SpellingControlKey;

// Drops its word iterator after each sentence request: the dialog edits between requests.
//
// The dialog checks on the interface thread while the formatter's worker may be laying out the
// story after the dialog's last change. Each request, and each read of the story by a position
// the controller or the adapter made, holds the formatter's token, so that the two never read
// (and fill the caches of) the story at once.
class SpellCheckerRichEditControlTextController final : public CachedWordIteratorTextController {
 public:
  explicit SpellCheckerRichEditControlTextController(InnerRichEditControl& control);

  SpellCheckerPositionPtr CreatePosition(int32_t log_position) override;
  bool GetNextWord(SpellCheckerPositionPtr& start, SpellCheckerPositionPtr& finish) override;
  SpellCheckerPositionPtr GetSentenceFinishPosition(const SpellCheckerPositionPtr& pos) override;
  SpellCheckerPositionPtr GetSentenceStartPosition(const SpellCheckerPositionPtr& pos) override;
  SpellCheckerPositionPtr GetWordFinishPosition(const SpellCheckerPositionPtr& pos) override;
  SpellCheckerPositionPtr GetWordStartPosition(const SpellCheckerPositionPtr& pos) override;
  std::u16string GetWord(const SpellCheckerPositionPtr& start,
                         const SpellCheckerPositionPtr& finish) override;
  bool IsRangeEditable(const SpellCheckerPositionPtr& start,
                       const SpellCheckerPositionPtr& finish) override;
};

class SpellCheckerRichEditControlAdapter final : public ISpellCheckerAdapter {
 public:
  explicit SpellCheckerRichEditControlAdapter(SpellingControlKey& edit);

  SpellCheckTextControllerPtr GetController() override { return controller_; }
  Control* GetEdit() override;
  uintptr_t GetEditorHandle() override;
  bool GetHideSelection() override { return false; }
  bool GetReadOnly() override;
  // Both clamped to the story.
  void GetSelection(SpellCheckerPositionPtr& start, SpellCheckerPositionPtr& finish) override;
  void GetSpellingBounds(SpellCheckerPositionPtr& start, SpellCheckerPositionPtr& finish) override;
  void Post(bool /*update_value*/) override {}
  void Replace(SpellCheckerPositionPtr& start, SpellCheckerPositionPtr& finish,
               const std::u16string& word, SpellCheckerPositionPtr& spelling_start,
               SpellCheckerPositionPtr& spelling_finish) override;
  void SetHideSelection(bool /*value*/) override {}
  void SetSelection(const SpellCheckerPositionPtr& start,
                    const SpellCheckerPositionPtr& finish) override;
  void UpdateController(const SpellCheckTextControllerPtr& /*controller*/) override {}

 private:
  SpellingControlKey& edit_;
  InnerRichEditControl& inner_;
  std::shared_ptr<SpellCheckerRichEditControlTextController> controller_;
};

// Lets the spell checker's registry make the adapter for the editing control; once.
void RegisterSpellCheckerRichEditControlAdapter();

}  // namespace qw
