// quobrant-writer [FILE]: the main window with the document named on the command line, or a new
// one.
#include <optional>
#include <string>

#include "app/guarded_application.h"
#include "app/languages.h"
#include "app/program.h"
#include "base/culture.h"
#include "base/program_heap.h"
#include "base/utf.h"

int main(int argc, char** argv) {
  // Before Qt starts a thread of its own.
  qw::ConfigureProgramHeap();
  qw::GuardedApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quobrant Writer"));
  qw::Program::InitializeEngine();

  qw::MainWindowOptions options;
  options.culture = qw::CurrentCulture();
  options.data_folder = qw::ProgramDataFolder();
  std::optional<std::u16string> document;
  if (argc > 1) document = qw::Utf8ToUtf16(argv[1]);
  return qw::RunMainWindow(document, std::move(options));
}
