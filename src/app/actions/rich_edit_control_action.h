// The actions that tie one ribbon item to one editing command. An action finds the editing
// control it works on when the action list offers it one, makes a fresh command of its command
// class for every question and every click and frees it at once, shows the command's state
// (enabled, checked, visible and, for value actions, a value) and runs the command on a click.
// Value actions carry a typed value both ways: from the item to the command and from the
// command's state back to the items. The two printing actions open the print dialog and the
// preview instead of running a command.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/actions/action.h"
#include "app/actions/action_control.h"
#include "model/core/utils_types.h"

namespace qw {

class Command;
class ICommandUIState;
struct ActionClass;

class RichEditControlAction : public BasicAction {
 public:
  explicit RichEditControlAction(const ActionClass& action_class);

  const ActionClass& Class() const { return action_class_; }
  // The picture of the command class in the icon library, known once a control is bound.
  const std::u16string& DefaultImageNameInIconLibrary() const { return default_image_name_; }

  // In this order the steps of an update and of an execution.
  virtual void ApplyCommandUIState(ICommandUIState& state);
  virtual void InitializeCommandUIState(ICommandUIState& state);
  // A command of the class for the control; null for a null control or an unknown class.
  virtual std::unique_ptr<Command> CreateCommand(ActionTarget* control);
  virtual void ExecuteCommand(Command& command);
  virtual std::string_view GetCommandClass() const;

  bool HandlesTarget(ActionTarget* target) override;
  void ExecuteTarget(ActionTarget* target) override;
  // "LargeImageIndex", the picture index old windows stored, is read and dropped.
  bool ReadStoredProperty(std::string_view name, int32_t value) override;

  // As the action's shortcut key runs it: only a focused control takes it.
  bool ExecuteShortCut();

 protected:
  void UpdateControl(ActionTarget* target) override;
  std::u16string GetDefaultCaption() override;
  std::u16string GetDefaultHint() override;
  void DoResetState() override;
  void DoUpdateState() override;
  // CreateCommand on the bound control, with the command marked as run from a menu.
  std::unique_ptr<Command> MakeCommand();
  IActionControl* BoundRichEditControl() const;

 private:
  const ActionClass& action_class_;
  bool need_control_focus_ = false;
  std::u16string default_image_name_;
};

// The value get and set of an item's action.
class IActionValue {
 public:
  virtual ~IActionValue() = default;
  virtual ActionValue GetValueAsVariant() const = 0;
  virtual void SetValueFromVariant(const ActionValue& value) = 0;
};
// Markers by which the font-name combo, the font-size combo and the colour pickers accept an
// action.
class IActionColorValue {
 public:
  virtual ~IActionColorValue() = default;
};
class IActionFontNameValue {
 public:
  virtual ~IActionFontNameValue() = default;
};
class IActionFontSizeValue {
 public:
  virtual ~IActionFontSizeValue() = default;
};

template <class T>
class RichEditControlValueAction : public RichEditControlAction, public IActionValue {
 public:
  using RichEditControlAction::RichEditControlAction;

  const T& Value() const { return value_; }
  // An equal value does nothing; otherwise the action runs as on a click, with the value.
  void SetValue(const T& value);

  virtual bool IsValueEqual(const T& a, const T& b) const = 0;
  void ExecuteCommand(Command& command) override;
  void InitializeCommandUIState(ICommandUIState& state) override;
  void ApplyCommandUIState(ICommandUIState& state) override;

 private:
  T value_{};
};

class RichEditControlSingleValueAction : public RichEditControlValueAction<float> {
 public:
  using RichEditControlValueAction::RichEditControlValueAction;
  // Null for a value of 0 or below (no size, a mixed selection); Null from an item gives -1.
  ActionValue GetValueAsVariant() const override;
  void SetValueFromVariant(const ActionValue& value) override;
  bool IsValueEqual(const float& a, const float& b) const override;
};

class RichEditControlStringValueAction : public RichEditControlValueAction<std::u16string> {
 public:
  using RichEditControlValueAction::RichEditControlValueAction;
  ActionValue GetValueAsVariant() const override;
  void SetValueFromVariant(const ActionValue& value) override;
  bool IsValueEqual(const std::u16string& a, const std::u16string& b) const override;
};

class RichEditControlIntegerValueAction : public RichEditControlValueAction<int32_t> {
 public:
  using RichEditControlValueAction::RichEditControlValueAction;
  // Null for a value below 0; Null from an item gives -1.
  ActionValue GetValueAsVariant() const override;
  void SetValueFromVariant(const ActionValue& value) override;
  bool IsValueEqual(const int32_t& a, const int32_t& b) const override;
};

class RichEditControlAlphaColorValueAction : public RichEditControlValueAction<AlphaColor>,
                                             public IActionColorValue {
 public:
  using RichEditControlValueAction::RichEditControlValueAction;
  // The item's colour (0x00BBGGRR, see AlphaColorToRibbonColor) as an integer.
  ActionValue GetValueAsVariant() const override;
  void SetValueFromVariant(const ActionValue& value) override;
  bool IsValueEqual(const AlphaColor& a, const AlphaColor& b) const override;
};

// The colour pickers' colours: 0x00BBGGRR, with their own values for the automatic choice and
// for no colour.
inline constexpr uint32_t kRibbonDefaultColor = 0x20000000;
inline constexpr uint32_t kRibbonNoColor = 0x1FFFFFFF;
// The alpha colour that stands for the model's default colour.
inline constexpr AlphaColor kModelDefaultAlphaColor = 0x00010203;
// Empty and default colours become the automatic choice; others lose their alpha.
uint32_t AlphaColorToRibbonColor(AlphaColor color);
// The automatic choice and no colour become the empty colour; others become opaque.
AlphaColor RibbonColorToAlphaColor(uint32_t color);

class RichEditControlStringValueActionFontName final : public RichEditControlStringValueAction,
                                                       public IActionFontNameValue {
 public:
  using RichEditControlStringValueAction::RichEditControlStringValueAction;
};

class RichEditControlSingleValueActionFontSize final : public RichEditControlSingleValueAction,
                                                       public IActionFontSizeValue {
 public:
  using RichEditControlSingleValueAction::RichEditControlSingleValueAction;
};

// The outline width in model units, also readable and settable in points (a bound control
// converts; without one the points read 0 and a set does nothing).
class RichEditControlChangeFloatingObjectOutlineWidth final
    : public RichEditControlIntegerValueAction {
 public:
  using RichEditControlIntegerValueAction::RichEditControlIntegerValueAction;
  double ValueAsPoints() const;
  void SetValueAsPoints(double points);
};

// The print dialog and the preview: no command, the control's printing.
class CustomRichEditControlPrintingAction : public BasicAction {
 public:
  // The texts are asked again on every update, so a language change reaches them.
  CustomRichEditControlPrintingAction(std::function<std::u16string()> default_caption,
                                      std::function<std::u16string()> default_hint,
                                      std::u16string image_name);

  const std::u16string& DefaultImageNameInIconLibrary() const { return image_name_; }
  bool HandlesTarget(ActionTarget* target) override;
  void ExecuteTarget(ActionTarget* target) override;
  bool ReadStoredProperty(std::string_view name, int32_t value) override;

 protected:
  void UpdateControl(ActionTarget* target) override;
  std::u16string GetDefaultCaption() override { return default_caption_(); }
  std::u16string GetDefaultHint() override { return default_hint_(); }
  void DoResetState() override;
  void DoUpdateState() override;
  virtual void Run(IActionControl& control) = 0;
  IActionControl* BoundRichEditControl() const;

 private:
  std::function<std::u16string()> default_caption_;
  std::function<std::u16string()> default_hint_;
  std::u16string image_name_;
};

class RichEditControlShowPrintForm final : public CustomRichEditControlPrintingAction {
 public:
  RichEditControlShowPrintForm();

 protected:
  void Run(IActionControl& control) override { control.Print(); }
};

class RichEditControlShowPrintPreviewForm final : public CustomRichEditControlPrintingAction {
 public:
  RichEditControlShowPrintPreviewForm();

 protected:
  void Run(IActionControl& control) override { control.PrintPreview(); }
};

}  // namespace qw
