// Loads one language through the window's loader (the data folder's Dictionaries, the fourteen
// design items, the user word list in a temporary folder) and prints, like `hunspell -l`, the
// words of the word file (one a line, UTF-8) that the window's checker does not accept. The time
// the loader took goes to stderr as "load_ms <n>".
//
//   dictionary_decisions <language code> <word file> [<data folder>]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "app/window_dictionaries.h"
#include "base/ui_dispatcher.h"
#include "base/utf.h"
#include "spelling/editors/spell_checker.h"
#include "spelling/hunspell/hunspell_dictionary.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: dictionary_decisions <language code> <word file> [<data folder>]\n";
    return 2;
  }
  const std::filesystem::path data =
      argc > 3 ? std::filesystem::path(argv[3]) : std::filesystem::path(QW_SOURCE_DIR) / "data";
  const std::filesystem::path user_folder =
      std::filesystem::temp_directory_path() /
      ("qw_dictionary_decisions_" + std::to_string(::getpid()));
  std::filesystem::create_directories(user_folder);
  int status = 0;
  {
    qw::hunspell::RegisterHunspellDictionaryType();
    qw::QueueUiDispatcher dispatcher;
    qw::SpellChecker checker(dispatcher);
    qw::WindowDictionaries dictionaries(checker, data / "Dictionaries", user_folder / "Custom.txt");
    dictionaries.SetUpDesignItems();
    const auto start = std::chrono::steady_clock::now();
    if (!dictionaries.LoadLanguage(argv[1])) {
      std::cerr << "no dictionary for " << argv[1] << "\n";
      status = 1;
    } else {
      const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now() - start);
      std::cerr << "load_ms " << took.count() << "\n";
      std::ifstream words(argv[2]);
      for (std::string line; std::getline(words, line);) {
        if (line.empty()) continue;
        if (!checker.IsValidWord(qw::Utf8ToUtf16(line))) std::cout << line << "\n";
      }
    }
    dispatcher.RunPending();
  }
  std::filesystem::remove_all(user_folder);
  return status;
}
