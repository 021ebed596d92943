#include "app/program.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>

#include "app/editing_control_factory.h"
#include "app/program_spell_checker.h"
#include "formats/startup/document_engine_startup.h"
#include "printing/link/document_printer.h"

namespace qw {

void Program::InitializeEngine() {
  InitializeDocumentEngine();
  RegisterTextBoxContentPrinter();
}

Program::Program(const std::optional<std::u16string>& document, MainWindowOptions options)
    : spell_checker_(std::make_unique<ProgramSpellChecker>()) {
  // Before the window: its editing control looks for the checker when it is made.
  if (options.spell_checker == nullptr) options.spell_checker = &spell_checker_->Checker();
  window_ = std::make_unique<MainWindow>(std::move(options));
  window_->InstallEditingControl(CreateEditingControlHost());
  started_ = window_->FormCreate(document);
}

// The window goes first: its control reads the checker until it is gone.
Program::~Program() { window_.reset(); }

void Program::Show() {
  if (shown_ || !started_) return;
  shown_ = true;
  window_->ShowAsPlaced();
}

int RunMainWindow(const std::optional<std::u16string>& document, MainWindowOptions options,
                  const std::function<void(MainWindow&)>& shown) {
  Program program(document, std::move(options));
  if (!program.Started()) return 0;
  program.Show();
  MainWindow& window = program.Window();
  if (shown) {
    // Polled until the window is on screen and its first paint has gone through the loop.
    auto* poll = new QTimer(&window);
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout, &window, [&window, poll, shown] {
      if (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) return;
      poll->stop();
      QTimer::singleShot(200, &window, [&window, shown] { shown(window); });
    });
    poll->start();
  }
  return QApplication::exec();
}

}  // namespace qw
