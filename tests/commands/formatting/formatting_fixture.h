// Formatting commands over a laid-out document: dumps of the runs' and paragraphs' formatting,
// the UI state a command reports, and execution that checks one undo step gives back the
// document exactly (and redo the changed one).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

#include "commands/core/command.h"
#include "editing_fixture.h"

namespace qw::testing {

template <class T>
std::unique_ptr<Command> Make(IRichEditControl& control) {
  return std::make_unique<T>(control);
}
using Factory = std::unique_ptr<Command> (*)(IRichEditControl&);

// A command class with the identifier, caption, description and picture it reports.
struct CommandTexts {
  Factory make;
  RichEditCommandId id;
  const char16_t* caption;
  const char16_t* description;
  const char16_t* image;
};
// Makes each command over a control without a view and compares what it reports.
void ExpectCommandTexts(std::span<const CommandTexts> cases);

// Runs separated by "|", each as its text and, in braces, what differs from plain text: "b",
// "i", "u<underline ordinal>", "s<strikeout ordinal>", "^" superscript, "_" subscript, "A" all
// caps, the size in points, the font name and "c" and "h" for the fore and back colour where
// they differ from a new document's. Paragraph marks read "¶".
std::u16string Runs(const PieceTable& story);
// Paragraphs separated by "|": alignment letter (L R C J), left indent, first-line indent as
// "+n" (indented) or "-n" (hanging), line spacing letter (1 15 2 m e a), "#list.level" in a list.
std::string Paragraphs(const PieceTable& story);

// "enabled visible checked" with "-" for each flag that is off.
std::string StateText(const ICommandUIState& state);

class FormattingTest : public EditingViewTest {
 protected:
  // As the editing control does, what each update changed reaches the active view (so a change
  // of the text around the caret resets its input formatting).
  void Open(std::u16string_view text);
  // The command's own state after UpdateUIState.
  std::unique_ptr<ICommandUIState> StateOf(Command& command);
  std::string UiState(Command& command) { return StateText(*StateOf(command)); }
  // Runs the command with `state` (or through Execute when null); checks the number of undo
  // steps it made and that undoing them gives back the document, redoing them the changed one.
  void RunChecked(Command& command, int32_t steps = 1, ICommandUIState* state = nullptr);
  std::u16string Snapshot() const;
  std::u16string OwnRuns() const { return Runs(Story()); }
  std::string OwnParagraphs() const { return Paragraphs(Story()); }
};

}  // namespace qw::testing
