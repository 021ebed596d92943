// quobrant-writer [FILE]: the main window with the document named on the command line, or a new
// one.
#include <QApplication>
#include <optional>
#include <string>

#include "app/languages.h"
#include "app/program.h"
#include "base/culture.h"
#include "base/utf.h"
#include "formats/startup/document_engine_startup.h"
#include "printing/link/document_printer.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quobrant Writer"));
  // The formats, the story copier and the content of text boxes on printed pages.
  qw::InitializeDocumentEngine();
  qw::RegisterTextBoxContentPrinter();

  qw::MainWindowOptions options;
  options.culture = qw::CurrentCulture();
  options.data_folder = qw::ProgramDataFolder();
  std::optional<std::u16string> document;
  if (argc > 1) document = qw::Utf8ToUtf16(argv[1]);
  return qw::RunMainWindow(document, std::move(options));
}
