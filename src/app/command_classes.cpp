/*
 * Turns a command class name into a new command object bound to an editing control. Two maps, each
 * built on first use and kept for the program's life, hold the known names: one pairs a name with
 * a function that constructs the class, the other points at entries of the command tables.
 * CreateCommandOfClass asks the first map, then the second, so a name in both is made by the
 * first. A name in neither gives a null pointer, which the caller has to handle.
 */
#include "app/command_classes.h"

#include <string>
#include <unordered_map>

#include "commands/core/file_commands.h"
#include "commands/core/history_commands.h"
#include "commands/formatting/character_commands.h"
#include "commands/formatting/page_setup_commands.h"
#include "commands/formatting/paragraph_commands.h"
#include "commands/search/find_replace_commands.h"
#include "commands/tables/table_autofit_commands.h"
#include "control/server/command_table.h"
#include "control/window/rich_edit_control.h"

namespace qw {

namespace {

using Factory = std::unique_ptr<ControlCommand> (*)(IRichEditControl& control);

// Gives the classes one function signature, so that their addresses fit in one map. A class listed
// there must be constructible from the control alone.
template <class T>
std::unique_ptr<ControlCommand> Make(IRichEditControl& control) {
  return std::make_unique<T>(control);
}

const std::unordered_map<std::string_view, Factory>& OwnClasses() {
  static const std::unordered_map<std::string_view, Factory> kClasses = {
      {"UndoCommand", &Make<UndoCommand>},
      {"RedoCommand", &Make<RedoCommand>},
      {"CreateEmptyDocumentCommand", &Make<CreateEmptyDocumentCommand>},
      {"LoadDocumentCommand", &Make<LoadDocumentCommand>},
      {"SaveDocumentCommand", &Make<SaveDocumentCommand>},
      {"SaveDocumentAsCommand", &Make<SaveDocumentAsCommand>},
      {"FindAndSelectForwardCommand", &Make<FindAndSelectForwardCommand>},
      {"ToggleFontBoldCommand", &Make<ToggleFontBoldCommand>},
      // The ribbon's galleries.
      {"ProcessPaperSizeGalleryCommand", &Make<ProcessPaperSizeGalleryCommand>},
      {"ProcessPageMarginsGalleryCommand", &Make<ProcessPageMarginsGalleryCommand>},
      {"QuickStylesGalleryCommand", &Make<QuickStylesGalleryCommand>},
      {"TableStylesGalleryCommand", &Make<TableStylesGalleryCommand>},
  };
  return kClasses;
}

const std::unordered_map<std::string_view, const RichEditCommandClass*>& TableClasses() {
  // The map keeps the addresses of table entries, so the tables have to stay in place as long as
  // the program looks names up here.
  static const std::unordered_map<std::string_view, const RichEditCommandClass*> kClasses = [] {
    std::unordered_map<std::string_view, const RichEditCommandClass*> map;
    for (const RichEditCommandClass& entry : InnerControlCommandClasses()) {
      map.emplace(entry.name, &entry);
    }
    // The dialog commands of the structure commands, then the published control's own commands:
    // a name two tables hold keeps the class met first.
    for (const RichEditCommandClass& entry : ControlDialogCommandClasses()) {
      map.emplace(entry.name, &entry);
    }
    for (const RichEditCommandClass& entry : RichEditControl::ControlCommandClasses()) {
      map.emplace(entry.name, &entry);
    }
    return map;
  }();
  return kClasses;
}

}  // namespace

std::unique_ptr<ControlCommand> CreateCommandOfClass(std::string_view command_class,
                                                     IRichEditControl& control) {
  if (const auto own = OwnClasses().find(command_class); own != OwnClasses().end()) {
    return own->second(control);
  }
  if (const auto entry = TableClasses().find(command_class); entry != TableClasses().end()) {
    // The creating function is handed the entry's id as well, so entries with different ids can
    // share one function.
    return entry->second->create(control, entry->second->id);
  }
  return nullptr;
}

}  // namespace qw
