// Commands that change how the document is shown, or apply one simple setting: hidden formatting
// shown or not, the two rulers, zooming, the choice of view, the page colour, and the indent
// buttons that choose between changing a list and changing the paragraphs' indent.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "commands/core/command_texts.h"
#include "commands/core/simple_command.h"
#include "model/core/utils_types.h"

namespace qw {

class RulerOptions;
class ScrollByPhysicalHeightCalculator;

// A UI state that also carries the command's value (a zoom factor, a colour). A command that
// makes one reads the value into it, and takes the value from a state that has one.
template <class T>
class ValueBasedCommandUIState : public DefaultCommandUIState {
 public:
  explicit ValueBasedCommandUIState(T value = {}) : value_(value) {}
  const T& Value() const { return value_; }
  void SetValue(const T& value) { value_ = value; }

 private:
  T value_;
};

// The state as one that carries a value of type T, or null for a plain state.
template <class T>
ValueBasedCommandUIState<T>* AsValueBasedState(ICommandUIState& state) {
  return dynamic_cast<ValueBasedCommandUIState<T>*>(&state);
}

// Show/Hide ¶: hidden text shown or not; a selection end that would fall into text that just
// became hidden moves to the nearest visible position. Open to every control, read-only or not.
class ToggleShowWhitespaceCommand final
    : public CommandWithTexts<RichEditMenuItemSimpleCommand,
                              CommandStringId::RichEditCommandToggleWhitespaceDescription,
                              CommandStringId::RichEditCommandToggleWhitespaceMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ToggleShowWhitespace; }
  std::u16string GetImageName() const override { return u"Format\\ShowHidden.png"; }

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& state) override;
  virtual void KeepSelectionVisible();
};

// The indent buttons. A selection wholly in lists changes the list: its indent when the
// selection starts in the list's first paragraph, else the paragraphs' level. Any other selection
// changes the paragraphs' left indent. Each change is one formatting command of its own, made by
// the factory of that change; a factory that makes none leaves the document as it is.
class ChangeIndentCommand
    : public CommandWithTexts<RichEditMenuItemSimpleCommand,
                              CommandStringId::RichEditCommandChangeIndentDescription,
                              CommandStringId::RichEditCommandChangeIndentMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;

  // Every paragraph from the selection's first to its last is in a list.
  virtual bool AllSelectedParagraphsInList() const;
  // No earlier paragraph of the story is in the start paragraph's list.
  virtual bool IsFirstParagraphInList() const;
  // A caret at the very start of its paragraph.
  virtual bool SelectionBeginFirstRowStartPos() const;

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& state) override;
  virtual void ChangeListIndent();
  virtual void ApplyNumerationParagraphIndentChange() = 0;
  virtual void ApplyNumerationLevelChange() = 0;
  virtual void ApplyParagraphLeftIndentChange() = 0;

  // The formatting commands of the three changes, made for one run.
  virtual std::unique_ptr<Command> CreateNumerationParagraphIndentCommand() { return nullptr; }
  virtual std::unique_ptr<Command> CreateNumerationLevelCommand() { return nullptr; }
  virtual std::unique_ptr<Command> CreateParagraphLeftIndentCommand() { return nullptr; }

  int32_t StartParagraphIndex() const;
  int32_t EndParagraphIndex() const;
};

// Runs each change through Execute: the change's own state decides whether it runs.
class IncrementIndentCommand
    : public CommandWithTexts<ChangeIndentCommand,
                              CommandStringId::RichEditCommandIncrementIndentDescription,
                              CommandStringId::RichEditCommandIncrementIndentMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::IncreaseIndent; }
  std::u16string GetImageName() const override { return u"Format\\IndentIncrease.png"; }

 protected:
  void ApplyNumerationParagraphIndentChange() override;
  void ApplyNumerationLevelChange() override;
  void ApplyParagraphLeftIndentChange() override;
};

// Runs each change with a default state of its own, without asking the change's state.
class DecrementIndentCommand
    : public CommandWithTexts<ChangeIndentCommand,
                              CommandStringId::RichEditCommandDecrementIndentDescription,
                              CommandStringId::RichEditCommandDecrementIndentMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::DecreaseIndent; }
  std::u16string GetImageName() const override { return u"Format\\IndentDecrease.png"; }

 protected:
  void ApplyNumerationParagraphIndentChange() override;
  void ApplyNumerationLevelChange() override;
  void ApplyParagraphLeftIndentChange() override;
};

// A ruler is toggled between Hidden and Auto; only a ruler the active view shows by default can
// be toggled. Its identifier, texts and image are the ruler's row of one table.
enum class RulerSide : uint8_t { Horizontal, Vertical };

class ToggleShowRulersCommandBase : public CommandWithInfo<RichEditMenuItemSimpleCommand> {
 public:
  ToggleShowRulersCommandBase(IRichEditControl& control, RulerSide side)
      : CommandWithInfo(control), side_(side) {}

  // The active view's default; false without one.
  bool ShowRulerByDefault() const;
  bool IsRulerVisible(RichEditRulerVisibility visibility) const;
  RulerOptions& GetRulerOptions() const;

 protected:
  const CommandInfo& Info() const override;
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& state) override;

 private:
  RulerSide side_;
};

class ToggleShowHorizontalRulerCommand final : public ToggleShowRulersCommandBase {
 public:
  explicit ToggleShowHorizontalRulerCommand(IRichEditControl& control)
      : ToggleShowRulersCommandBase(control, RulerSide::Horizontal) {}
};
class ToggleShowVerticalRulerCommand final : public ToggleShowRulersCommandBase {
 public:
  explicit ToggleShowVerticalRulerCommand(IRichEditControl& control)
      : ToggleShowRulersCommandBase(control, RulerSide::Vertical) {}
};

// The zoom commands set the active view's zoom factor (the view clamps what it is given); they
// stay enabled on a read-only control. Without an active view they change nothing.
class ZoomCommandBase : public RichEditMenuItemSimpleCommand {
 public:
  static constexpr float kDefaultDelta = 0.1F;
  using RichEditMenuItemSimpleCommand::RichEditMenuItemSimpleCommand;

  const std::optional<float>& Delta() const { return delta_; }
  void SetDelta(float value) { delta_ = value; }
  float ActualDelta() const { return delta_.value_or(kDefaultDelta); }
  // The active view's; 1 without one.
  float ZoomFactor() const;
  void SetZoomFactor(float value);

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& state) override;
  virtual float CalculateNewZoomFactor(float current_factor) const = 0;

 private:
  std::optional<float> delta_;
};

class ZoomInCommand final
    : public CommandWithTexts<ZoomCommandBase, CommandStringId::RichEditCommandZoomInDescription,
                              CommandStringId::RichEditCommandZoomInMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ZoomIn; }
  std::u16string GetImageName() const override { return u"Zoom\\ZoomIn.png"; }

 protected:
  // Limited by the maximum zoom only when that was lowered below its default.
  float CalculateNewZoomFactor(float current_factor) const override;
};

class ZoomOutCommand final
    : public CommandWithTexts<ZoomCommandBase, CommandStringId::RichEditCommandZoomOutDescription,
                              CommandStringId::RichEditCommandZoomOutMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ZoomOut; }
  std::u16string GetImageName() const override { return u"Zoom\\ZoomOut.png"; }

 protected:
  float CalculateNewZoomFactor(float current_factor) const override;
};

// Sets the zoom factor its state carries; the state shows the current factor.
class ZoomCommand final
    : public CommandWithTexts<ZoomCommandBase, CommandStringId::RichEditCommandZoomDescription,
                              CommandStringId::RichEditCommandZoomMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::Zoom; }
  std::unique_ptr<ICommandUIState> CreateDefaultCommandUIState() override;
  void ForceExecute(ICommandUIState& state) override;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  float CalculateNewZoomFactor(float current_factor) const override;

 private:
  float zoom_factor_ = 1.0F;
};

// The same in percent: 150 is a zoom factor of 1.5.
class ZoomPercentCommand final
    : public CommandWithTexts<ZoomCommandBase, CommandStringId::RichEditCommandZoomDescription,
                              CommandStringId::RichEditCommandZoomMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ZoomPercent; }
  std::unique_ptr<ICommandUIState> CreateDefaultCommandUIState() override;
  void ForceExecute(ICommandUIState& state) override;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  float CalculateNewZoomFactor(float current_factor) const override;

 private:
  float zoom_percent_ = 100.0F;
};

// Makes the control show the document in the command's view; checked while that view is active.
// Its identifier, texts and image are the view's row of one table.
class SwitchActiveViewCommand : public CommandWithInfo<RichEditMenuItemSimpleCommand> {
 public:
  SwitchActiveViewCommand(IRichEditControl& control, RichEditViewType view)
      : CommandWithInfo(control), view_(view) {}
  RichEditViewType GetViewType() const { return view_; }

 protected:
  const CommandInfo& Info() const override;
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& state) override;

 private:
  RichEditViewType view_;
};

class SwitchToSimpleViewCommand final : public SwitchActiveViewCommand {
 public:
  explicit SwitchToSimpleViewCommand(IRichEditControl& control)
      : SwitchActiveViewCommand(control, RichEditViewType::Simple) {}
};
class SwitchToDraftViewCommand final : public SwitchActiveViewCommand {
 public:
  explicit SwitchToDraftViewCommand(IRichEditControl& control)
      : SwitchActiveViewCommand(control, RichEditViewType::Draft) {}
};
class SwitchToPrintLayoutViewCommand final : public SwitchActiveViewCommand {
 public:
  explicit SwitchToPrintLayoutViewCommand(IRichEditControl& control)
      : SwitchActiveViewCommand(control, RichEditViewType::PrintLayout) {}
};

// Sets the page colour its state carries and turns the background display on; a plain state
// changes nothing.
class ChangePageColorCommand final
    : public CommandWithTexts<RichEditMenuItemSimpleCommand,
                              CommandStringId::RichEditCommandChangePageColorDescription,
                              CommandStringId::RichEditCommandChangePageColorMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ChangePageColor; }
  std::u16string GetImageName() const override { return u"Format\\FillBackground.png"; }
  std::unique_ptr<ICommandUIState> CreateDefaultCommandUIState() override;
  void ForceExecute(ICommandUIState& state) override;
  AlphaColor Color() const { return color_; }

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& state) override;

 private:
  AlphaColor color_ = 0;  // no colour
};

// The scroll commands of the mouse wheel, the auto-scroll zones, the scroll bars' line steps and
// the caret visibility commands. Never shown, always open. ExecutedSuccessfully tells whether the
// scroll position changed, which auto-scrolling reads to stop.
class ScrollVerticallyByPhysicalOffsetCommandBase
    : public CommandWithTexts<RichEditMenuItemSimpleCommand,
                              StringId::RichEditExceptionThrowInternalException,
                              StringId::RichEditExceptionThrowInternalException> {
 public:
  explicit ScrollVerticallyByPhysicalOffsetCommandBase(IRichEditControl& control);
  ~ScrollVerticallyByPhysicalOffsetCommandBase() override;

  bool UpdateScrollBarBeforeExecution() const { return update_scroll_bar_before_execution_; }
  void SetUpdateScrollBarBeforeExecution(bool value) {
    update_scroll_bar_before_execution_ = value;
  }
  bool ExecutedSuccessfully() const { return executed_successfully_; }

  // Pixels, negative upwards.
  virtual int32_t AbsolutePhysicalVerticalOffset() const = 0;

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& state) override;
  // Runs just before the view moves by `delta` layout units (signed).
  virtual void PrepareScroll(int64_t /*delta*/) {}
  virtual std::unique_ptr<ScrollByPhysicalHeightCalculator> CreateScrollCalculator(bool up);

 private:
  bool update_scroll_bar_before_execution_ = true;
  bool executed_successfully_ = false;
};

class ScrollVerticallyByPhysicalOffsetCommand : public ScrollVerticallyByPhysicalOffsetCommandBase {
 public:
  // Fifty documents (a sixth of an inch) in layout units.
  explicit ScrollVerticallyByPhysicalOffsetCommand(IRichEditControl& control);
  int32_t PhysicalOffset() const { return physical_offset_; }
  void SetPhysicalOffset(int32_t value) { physical_offset_ = value; }
  int32_t AbsolutePhysicalVerticalOffset() const override { return physical_offset_; }

 private:
  int32_t physical_offset_;
};

// The offset in model units, scaled by the view into pixels.
class ScrollVerticallyByLogicalOffsetCommand final
    : public ScrollVerticallyByPhysicalOffsetCommandBase {
 public:
  // 150 documents in model units; the mouse wheel sets its own.
  explicit ScrollVerticallyByLogicalOffsetCommand(IRichEditControl& control);
  int32_t LogicalOffset() const { return logical_offset_; }
  void SetLogicalOffset(int32_t value) { logical_offset_ = value; }
  int32_t AbsolutePhysicalVerticalOffset() const override;

 private:
  int32_t logical_offset_;
};

// A scroll whose new top lies past the pages placed on screen first places the pages from there.
class ScrollVerticallyByPhysicalOffsetEnsurePageGenerationCommand final
    : public ScrollVerticallyByPhysicalOffsetCommand {
 public:
  using ScrollVerticallyByPhysicalOffsetCommand::ScrollVerticallyByPhysicalOffsetCommand;

 protected:
  void PrepareScroll(int64_t delta) override;
};

class ScrollHorizontallyByPhysicalOffsetCommand final
    : public CommandWithTexts<RichEditMenuItemSimpleCommand,
                              StringId::RichEditExceptionThrowInternalException,
                              StringId::RichEditExceptionThrowInternalException> {
 public:
  // Fifty documents in layout units.
  explicit ScrollHorizontallyByPhysicalOffsetCommand(IRichEditControl& control);
  int32_t PhysicalOffset() const { return physical_offset_; }
  void SetPhysicalOffset(int32_t value) { physical_offset_ = value; }
  bool ExecutedSuccessfully() const { return executed_successfully_; }

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& state) override;

 private:
  int32_t physical_offset_;
  bool executed_successfully_ = false;
};

}  // namespace qw
