#include "spelling/core/spell_checker_options.h"

namespace qw {

void SpellCheckerCustomCheckAsYouTypeOptions::SetActive(bool value) {
  if (active_ == value) return;
  active_ = value;
  ActiveChanged();
  Changed();
}

void SpellCheckerCustomCheckAsYouTypeOptions::DoAssign(
    const SpellCheckerCustomCheckAsYouTypeOptions& source) {
  if (&source == this) return;
  suggestion_count_ = source.suggestion_count_;
  underline_color_ = source.underline_color_;
  underline_style_ = source.underline_style_;
  popup_menu_items_ = source.popup_menu_items_;
  Changed();
}

void SpellCheckerCheckAsYouTypeOptions::Assign(const SpellCheckerCheckAsYouTypeOptions& source) {
  if (&source == this) return;
  SetPopupMenu(source.popup_menu_);
  modify_control_popup_menu_ = source.modify_control_popup_menu_;
  DoAssign(source);
}

void SpellCheckerCheckAsYouTypeOptions::DoChanged() {
  SpellCheckerCustomCheckAsYouTypeOptions::DoChanged();
  if (on_changed_) on_changed_(*this);
}

void SpellCheckerCheckAsYouTypeOptions::ActiveChanged() {
  if (owner_ != nullptr) owner_->CheckAsYouTypeActiveChanged();
}

}  // namespace qw
