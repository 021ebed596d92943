// The program's run: the main window made and created as the start-up order says, shown in the
// placement of the settings file, and the event loop.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/main_window.h"

namespace qw {

// Needs the application object. Returns the exit code; a refused document ends at once, before
// the window shows. `shown` runs once the shown window has been painted (screenshots, timings).
int RunMainWindow(const std::optional<std::u16string>& document, MainWindowOptions options,
                  const std::function<void(MainWindow&)>& shown = {});

}  // namespace qw
