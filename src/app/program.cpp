#include "app/program.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>

#include "app/editing_control_factory.h"
#include "app/program_spell_checker.h"

namespace qw {

int RunMainWindow(const std::optional<std::u16string>& document, MainWindowOptions options,
                  const std::function<void(MainWindow&)>& shown) {
  // Before the window: its editing control looks for the checker when it is made.
  ProgramSpellChecker spell_checker;
  if (options.spell_checker == nullptr) options.spell_checker = &spell_checker.Checker();
  MainWindow window(std::move(options));
  window.InstallEditingControl(CreateEditingControlHost());
  if (!window.FormCreate(document)) return 0;
  window.ShowAsPlaced();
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
