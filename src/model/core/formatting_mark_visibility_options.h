// Which formatting marks the document shows, and whether text formatted as hidden is laid out.
// Writing a different value raises Changed with the option that changed; the document model
// follows the hidden-text options at once.
#pragma once

#include <cstdint>

#include "base/multicast_event.h"
#include "model/core/utils_types.h"

namespace qw {

// Tells a Changed handler which option to read back, since the event carries no value;
// TabCharacter and Separator are raised only by the derived class below.
enum class FormattingMarkVisibilityOption : uint8_t {
  ParagraphMark,
  Space,
  HiddenText,
  ShowHiddenText,
  TabCharacter,
  Separator,
};

class SimpleFormattingMarkVisibilityOptions {
 public:
  virtual ~SimpleFormattingMarkVisibilityOptions() = default;

  RichEditFormattingMarkVisibility ParagraphMark() const { return paragraph_mark_; }
  void SetParagraphMark(RichEditFormattingMarkVisibility value) {
    Store(paragraph_mark_, value, FormattingMarkVisibilityOption::ParagraphMark);
  }
  RichEditFormattingMarkVisibility Space() const { return space_; }
  void SetSpace(RichEditFormattingMarkVisibility value) {
    Store(space_, value, FormattingMarkVisibilityOption::Space);
  }
  // Visible shows hidden text (dotted) even while ShowHiddenText is off.
  RichEditFormattingMarkVisibility HiddenText() const { return hidden_text_; }
  void SetHiddenText(RichEditFormattingMarkVisibility value) {
    Store(hidden_text_, value, FormattingMarkVisibilityOption::HiddenText);
  }
  bool ShowHiddenText() const { return show_hidden_text_; }
  void SetShowHiddenText(bool value) {
    Store(show_hidden_text_, value, FormattingMarkVisibilityOption::ShowHiddenText);
  }

  MulticastEvent<FormattingMarkVisibilityOption>& Changed() { return changed_; }
  // Goes through the setters, so each option that differs raises its own event and equal ones stay
  // silent. If Space and ShowHiddenText differ, two events follow, and during the first
  // ShowHiddenText still has its old value. The handlers of both objects stay where they are.
  void Assign(const SimpleFormattingMarkVisibilityOptions& source) {
    SetParagraphMark(source.paragraph_mark_);
    SetSpace(source.space_);
    SetHiddenText(source.hidden_text_);
    SetShowHiddenText(source.show_hidden_text_);
  }

 protected:
  // The setters of both classes end here, which keeps the rule for raising Changed in one place.
  template <typename T>
  void Store(T& field, T value, FormattingMarkVisibilityOption option) {
    if (field == value) return;
    // Written before the event, so that a handler reading the option gets the new value.
    field = value;
    changed_.Invoke(option);
  }

 private:
  RichEditFormattingMarkVisibility paragraph_mark_ = RichEditFormattingMarkVisibility::Auto;
  RichEditFormattingMarkVisibility space_ = RichEditFormattingMarkVisibility::Auto;
  RichEditFormattingMarkVisibility hidden_text_ = RichEditFormattingMarkVisibility::Auto;
  bool show_hidden_text_ = false;
  MulticastEvent<FormattingMarkVisibilityOption> changed_;
};

// Adds two options that share the base's Store and its single Changed event, so one subscription
// covers all six.
class FormattingMarkVisibilityOptions : public SimpleFormattingMarkVisibilityOptions {
 public:
  RichEditFormattingMarkVisibility TabCharacter() const { return tab_character_; }
  void SetTabCharacter(RichEditFormattingMarkVisibility value) {
    Store(tab_character_, value, FormattingMarkVisibilityOption::TabCharacter);
  }
  RichEditFormattingMarkVisibility Separator() const { return separator_; }
  void SetSeparator(RichEditFormattingMarkVisibility value) {
    Store(separator_, value, FormattingMarkVisibilityOption::Separator);
  }
  // Hides the base Assign rather than overriding it: a call through a base reference copies the
  // four base options and leaves these two alone.
  void Assign(const FormattingMarkVisibilityOptions& source) {
    // The base options go first, so their events arrive before those of the tab character and
    // separator.
    SimpleFormattingMarkVisibilityOptions::Assign(source);
    SetTabCharacter(source.tab_character_);
    SetSeparator(source.separator_);
  }

 private:
  RichEditFormattingMarkVisibility tab_character_ = RichEditFormattingMarkVisibility::Auto;
  RichEditFormattingMarkVisibility separator_ = RichEditFormattingMarkVisibility::Auto;
};

}  // namespace qw
