// The program's run: the engine's start-up, the spell checker, the main window made and created
// as the start-up order says with its editing control, shown in the placement of the settings
// file, and the event loop. `quobrant-writer` and the tests that drive the whole window start it
// the same way.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/main_window.h"

namespace qw {

class ProgramSpellChecker;

class Program {
 public:
  // Once per process, before the first program: the formats, the story copier and the content of
  // text boxes on printed pages.
  static void InitializeEngine();

  // Needs the application object. Makes the window and runs its create handler with the document
  // of the command line; a refused document ends the program before the window shows.
  Program(const std::optional<std::u16string>& document, MainWindowOptions options);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // False when the create handler asked the program to end (its message was shown).
  bool Started() const { return started_; }
  MainWindow& Window() { return *window_; }
  // Shows the window as placed (once).
  void Show();

 private:
  std::unique_ptr<ProgramSpellChecker> spell_checker_;
  std::unique_ptr<MainWindow> window_;
  bool started_ = false;
  bool shown_ = false;
};

// Runs the program until its window closes; the exit code. `shown` runs once the shown window
// has been painted (screenshots, timings).
int RunMainWindow(const std::optional<std::u16string>& document, MainWindowOptions options,
                  const std::function<void(MainWindow&)>& shown = {});

}  // namespace qw
