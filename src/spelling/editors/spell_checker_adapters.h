// Adapters that let the spell checker work on an edit box: the base keeps a copy of the text and
// the selection (used while the control has no window) and does the replacement arithmetic; the
// toolkit's edit boxes derive from it (platform/qt), and the text adapter works on a string with
// no control at all.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "spelling/core/spell_checker_control.h"
#include "spelling/core/spell_checker_core.h"
#include "spelling/editors/spell_checker_check_as_you_type_words.h"

namespace qw {

// An adapter whose edit box takes autocorrections as the user types.
class ISpellCheckerAutoCorrectAdapter : public virtual ISpellCheckerAdapter {
 public:
  virtual SpellCheckerPositionPtr GetCaretPosition() = 0;
  virtual bool IgnoreCaretReturn() = 0;
  // Replaces the word the correction names; false when the box refused.
  virtual bool ApplyCorrection(const SpellCheckerAutoCorrectWordInfo& info) = 0;
};

// An adapter whose edit box can show underlines: where a range of its text is drawn, which part
// of the text is visible, and whether its lines leave room for a wavy line.
class ISpellCheckerCheckAsYouTypeAdapter : public virtual ISpellCheckerAdapter {
 public:
  using RectConsumer = std::function<void(const SpellCheckerRect& rect)>;
  // One rectangle per line of the range start .. finish, in the box's client coordinates.
  virtual void GetWordRects(const SpellCheckerPositionPtr& start,
                            const SpellCheckerPositionPtr& finish,
                            const RectConsumer& consumer) = 0;
  virtual bool IsLineDrawStyleNeeded() = 0;
  virtual bool IsMultiLine() = 0;
  virtual void GetVisibleRange(SpellCheckerPositionPtr& first, SpellCheckerPositionPtr& last) = 0;
  // Measures the box's font again; true when a straight line is needed.
  virtual bool UpdateMetrics() = 0;
};

class SpellCheckerCustomEditAdapter : public virtual ISpellCheckerAdapter {
 public:
  // A control that does not have the focus gets its replacements posted at once.
  explicit SpellCheckerCustomEditAdapter(Control* edit)
      : edit_(edit), need_immediate_post_(edit != nullptr && !edit->Focused()) {}

  SpellCheckTextControllerPtr GetController() override;
  Control* GetEdit() override { return edit_; }
  uintptr_t GetEditorHandle() override { return HasWindow() ? edit_->Handle() : 0; }
  bool GetHideSelection() override { return false; }
  bool GetReadOnly() override { return false; }
  void GetSelection(SpellCheckerPositionPtr& start, SpellCheckerPositionPtr& finish) override;
  void GetSpellingBounds(SpellCheckerPositionPtr& start, SpellCheckerPositionPtr& finish) override;
  void Post(bool update_value) override;
  void Replace(SpellCheckerPositionPtr& start, SpellCheckerPositionPtr& finish,
               const std::u16string& word, SpellCheckerPositionPtr& spelling_start,
               SpellCheckerPositionPtr& spelling_finish) override;
  void SetHideSelection(bool) override {}
  void SetSelection(const SpellCheckerPositionPtr& start,
                    const SpellCheckerPositionPtr& finish) override;
  void UpdateController(const SpellCheckTextControllerPtr& controller) override;

  bool NeedImmediatePost() const { return need_immediate_post_; }
  const std::u16string& Text() const { return text_; }

  virtual int32_t SelStart() { return sel_start_; }
  virtual void SetSelStart(int32_t value) { sel_start_ = value; }
  virtual int32_t SelLength() { return sel_length_; }
  virtual void SetSelLength(int32_t value) { sel_length_ = value; }
  virtual std::u16string SelText();
  // Puts the value in place of the selection in the copy; controls write it to the box too.
  virtual void SetSelText(const std::u16string& value);

 protected:
  bool HasWindow() const { return edit_ != nullptr && edit_->HandleAllocated(); }
  // The control's text; the copy for a control without a window.
  virtual std::u16string GetText() { return text_; }
  // The text length the control reports.
  virtual int32_t GetTextLength() { return static_cast<int32_t>(text_.size()); }
  void SetTextCopy(std::u16string text) { text_ = std::move(text); }

 private:
  Control* edit_;
  bool need_immediate_post_;
  int32_t sel_start_ = 0;
  int32_t sel_length_ = 0;
  std::u16string text_;
};

// A string with no control: every change stays in Text.
class SpellCheckerTextAdapter final : public SpellCheckerCustomEditAdapter {
 public:
  explicit SpellCheckerTextAdapter(std::u16string text) : SpellCheckerCustomEditAdapter(nullptr) {
    SetTextCopy(std::move(text));
  }
};

}  // namespace qw
