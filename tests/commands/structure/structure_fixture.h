// Structure commands over a laid-out document whose pages show their headers and footers: the UI
// state a command reports, and execution that checks the command is one undo step that gives back
// the text, the sections' headers and footers and their settings exactly (and redo the changed
// ones).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "commands/core/command.h"
#include "editing_fixture.h"

namespace qw::testing {

// "enabled visible checked" with "-" for each flag that is off.
std::string StateText(const ICommandUIState& state);

class StructureTest : public EditingViewTest {
 protected:
  void OpenWithHeaders(std::u16string_view text,
                       RichEditViewType type = RichEditViewType::PrintLayout);
  // The corpus file docx/`name` read into a new control, its history empty, laid out in `type`
  // with the pages' headers and footers.
  void OpenCorpusDocx(const std::string& name,
                      RichEditViewType type = RichEditViewType::PrintLayout);
  std::string UiState(Command& command);
  // The main text, then per section the header and footer indexes of First, Odd and Even ("-"
  // for none) and "f" with a different first page, then "oe" with different odd and even pages.
  std::string HeadersSnapshot() const;
  // Runs the command through Execute; checks it made `steps` undo steps and that undoing them
  // gives back HeadersSnapshot, redoing them the changed one; then the story the command made
  // active is active again.
  void RunHeadersChecked(Command& command, int32_t steps = 1);

 private:
  void FollowActiveStoryChanges();
};

}  // namespace qw::testing
