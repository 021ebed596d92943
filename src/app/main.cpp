// quobrant-writer [FILE]: the main window with the document named on the command line, or a new
// one.
#include <QApplication>
#include <optional>
#include <string>

#include "app/editing_control_factory.h"
#include "app/languages.h"
#include "app/main_window.h"
#include "base/culture.h"
#include "base/utf.h"
#include "formats/startup/document_engine_startup.h"
#include "printing/link/document_printer.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quobrant Writer"));
  QApplication::setApplicationDisplayName(QStringLiteral("Quobrant Writer"));
  // The formats, the story copier and the content of text boxes on printed pages.
  qw::InitializeDocumentEngine();
  qw::RegisterTextBoxContentPrinter();

  qw::MainWindowOptions options;
  options.culture = qw::CurrentCulture();
  options.data_folder = qw::ProgramDataFolder();
  qw::MainWindow window(std::move(options));
  window.InstallEditingControl(qw::CreateEditingControlHost());
  std::optional<std::u16string> document;
  if (argc > 1) document = qw::Utf8ToUtf16(argv[1]);
  // A refused document ends the program before the window is shown.
  if (!window.FormCreate(document)) return 0;
  window.ShowAsPlaced();
  return QApplication::exec();
}
