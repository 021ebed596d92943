/*
 * Turns each request of the document object into a short-lived command on the stack, which the
 * local ForceExecute template runs before the method returns. ActivateStory chooses its command by
 * the story's content type, and a kind it does not handle changes nothing and raises no error.
 */
#include "control/server/document_api_commands.h"

#include "commands/clipboard/clipboard_commands.h"
#include "commands/navigation/select_commands.h"
#include "commands/structure/header_footer_navigation.h"
#include "model/document/piece_table.h"
#include "model/document/section_headers_footers.h"
#include "view/core/rich_edit_control.h"

namespace qw {
namespace {

template <typename C>
void ForceExecute(C& command) {
  // The command makes its own state, which is kept alive here until the run ends.
  const std::unique_ptr<ICommandUIState> state = command.CreateDefaultCommandUIState();
  command.ForceExecute(*state);
}

}  // namespace

std::unique_ptr<IDocumentApiControl> DocumentApiCommands::For(IRichEditControl* control) {
  if (control == nullptr) return nullptr;
  return std::make_unique<DocumentApiCommands>(*control);
}

void DocumentApiCommands::CutSelection() {
  CutSelectionCommand command(control_);
  ForceExecute(command);
}

void DocumentApiCommands::PasteSelection(RichEditDocumentFormat format) {
  PasteSelectionCommand command(control_);
  // The format has to be set first, because the paste runs inside ForceExecute.
  command.SetFormat(format);
  ForceExecute(command);
}

void DocumentApiCommands::ActivateStory(PieceTable& story) {
  ContentTypeBase& kind = *story.ContentType();
  // These kinds are activated through the story itself; a header or footer goes by its content
  // type object instead. A footer, for example, fails this test and the header cast, then matches
  // the last branch.
  if (kind.IsMain() || kind.IsTextBox() || kind.IsComment()) {
    ChangeActivePieceTableCommand command(control_, &story, nullptr, -1);
    ForceExecute(command);
  } else if (auto* header = dynamic_cast<SectionHeader*>(&kind)) {
    MakeNearestHeaderActiveCommand command(control_, *header);
    ForceExecute(command);
  } else if (auto* footer = dynamic_cast<SectionFooter*>(&kind)) {
    MakeNearestFooterActiveCommand command(control_, *footer);
    ForceExecute(command);
  }
}

}  // namespace qw
