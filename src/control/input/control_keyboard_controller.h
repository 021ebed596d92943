// The keyboard of the published editing control: the default handler's tables plus the file,
// find and dialog shortcuts.
#pragma once

#include <memory>

#include "control/input/rich_edit_keyboard_controller.h"

namespace qw {

class RichEditControlKeyboardDefaultHandler final : public RichEditKeyboardDefaultHandler {
 public:
  using RichEditKeyboardDefaultHandler::RichEditKeyboardDefaultHandler;

 protected:
  // Ctrl+D, Ctrl+S, F12, Ctrl+K, Ctrl+O, Ctrl+N, F3, Shift+F3, Ctrl+F, Ctrl+H.
  void PopulateFileAndDialogShortcuts() override;
};

class RichEditControlKeyboardController final : public RichEditKeyboardController {
 public:
  using RichEditKeyboardController::RichEditKeyboardController;

 protected:
  std::shared_ptr<IKeyboardHandlerService> CreateDefaultHandler() override;
};

}  // namespace qw
