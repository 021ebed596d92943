/*
 * Edits text on behalf of the spell checker and keeps the checker's positions in step with each
 * edit. Positions travel as integer offsets wrapped in position objects, and a null one counts as
 * 0 when a selection is set. Replace selects the range, writes through the virtual selection
 * methods, which derived boxes may override, and then shifts the bounds of the spelling range. The
 * base versions of those methods work on the private copy of the text, which Post hands to the
 * control's container.
 */
#include "spelling/editors/spell_checker_adapters.h"

#include <algorithm>

#include "spelling/core/spell_checker_position.h"
#include "spelling/core/spell_checker_text_controller.h"

namespace qw {
namespace {

int32_t NumberOf(const SpellCheckerPositionPtr& position) {
  return position ? position->ToInteger() : 0;
}

}  // namespace

SpellCheckTextControllerPtr SpellCheckerCustomEditAdapter::GetController() {
  return std::make_shared<SpellCheckerTextController>(text_);
}

void SpellCheckerCustomEditAdapter::UpdateController(
    const SpellCheckTextControllerPtr& controller) {
  // With a window the box holds the live text, so the copy is refreshed before the controller
  // receives it.
  if (HasWindow()) text_ = GetText();
  if (auto* text_controller = dynamic_cast<SpellCheckerTextController*>(controller.get())) {
    text_controller->SetText(text_);
  }
}

void SpellCheckerCustomEditAdapter::GetSelection(SpellCheckerPositionPtr& start,
                                                 SpellCheckerPositionPtr& finish) {
  if (!HasWindow()) {
    start = SpellCheckerIntegerPosition::Make(0);
    finish = SpellCheckerIntegerPosition::Make(0);
    return;
  }
  start = SpellCheckerIntegerPosition::Make(SelStart());
  finish = SpellCheckerIntegerPosition::Make(SelStart() + SelLength());
}

void SpellCheckerCustomEditAdapter::GetSpellingBounds(SpellCheckerPositionPtr& start,
                                                      SpellCheckerPositionPtr& finish) {
  start = SpellCheckerIntegerPosition::Make(0);
  finish = SpellCheckerIntegerPosition::Make(HasWindow() ? GetTextLength()
                                                         : static_cast<int32_t>(text_.size()) - 1);
}

void SpellCheckerCustomEditAdapter::SetSelection(const SpellCheckerPositionPtr& start,
                                                 const SpellCheckerPositionPtr& finish) {
  SetSelStart(NumberOf(start));
  // The length is measured from SelStart() as it reads now, so the start has to be set first.
  SetSelLength(NumberOf(finish) - SelStart());
}

std::u16string SpellCheckerCustomEditAdapter::SelText() {
  const int32_t size = static_cast<int32_t>(text_.size());
  // Both ends are clamped so that substr cannot throw: with 5 characters, start 3 and length 10
  // give 3 and 5, two characters; a start past the end gives an empty string.
  const int32_t first = std::clamp(sel_start_, 0, size);
  const int32_t last = std::clamp(sel_start_ + sel_length_, first, size);
  return text_.substr(static_cast<size_t>(first), static_cast<size_t>(last - first));
}

void SpellCheckerCustomEditAdapter::SetSelText(const std::u16string& value) {
  const int32_t size = static_cast<int32_t>(text_.size());
  const int32_t first = std::clamp(sel_start_, 0, size);
  const int32_t last = std::clamp(sel_start_ + sel_length_, first, size);
  text_.replace(static_cast<size_t>(first), static_cast<size_t>(last - first), value);
}

void SpellCheckerCustomEditAdapter::Replace(SpellCheckerPositionPtr& start,
                                            SpellCheckerPositionPtr& finish,
                                            const std::u16string& word,
                                            SpellCheckerPositionPtr& spelling_start,
                                            SpellCheckerPositionPtr& spelling_finish) {
  SetSelection(start, finish);
  const int32_t sel_start = SelStart();
  const int32_t old_length = SelLength();
  SetSelText(word);
  const int32_t new_length = static_cast<int32_t>(word.size());
  finish = SpellCheckerIntegerPosition::Make(sel_start + new_length);
  if (new_length == old_length || !spelling_start || !spelling_finish) return;
  const int32_t delta = new_length - old_length;
  const int32_t from = NumberOf(start);
  // Bounds after the replaced word move by the change in length, those at or before its start
  // stay. When "abt" at 4 becomes "about", delta is 2: a finish of 20 becomes 22, and a start of 4
  // is kept.
  if (spelling_start->ToInteger() > from) {
    spelling_start = SpellCheckerIntegerPosition::Make(spelling_start->ToInteger() + delta);
  }
  if (spelling_finish->ToInteger() > from) {
    spelling_finish = SpellCheckerIntegerPosition::Make(spelling_finish->ToInteger() + delta);
  }
}

void SpellCheckerCustomEditAdapter::Post(bool update_value) {
  // With a window nothing is written here; without one the container gets the copy as its value.
  if (!update_value || HasWindow()) return;
  if (auto* control = QueryControl<ISpellCheckerControl>(ContainerOf(edit_))) {
    control->SetValue(text_);
  }
}

}  // namespace qw
