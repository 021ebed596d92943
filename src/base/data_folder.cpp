#include "base/data_folder.h"

#include <mutex>
#include <string>
#include <system_error>

#include "base/utf.h"

namespace qw {

namespace {

struct DataFolderState {
  std::mutex mutex;
  std::filesystem::path injected;
};

DataFolderState& State() {
  static DataFolderState state;
  return state;
}

std::filesystem::path FindDataFolder() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    std::filesystem::path installed = exe.parent_path() / ".." / "share" / "quobrant-writer";
    if (std::filesystem::is_directory(installed, error)) return installed.lexically_normal();
  }
#ifdef QW_SOURCE_DATA_DIR
  return std::filesystem::path(QW_SOURCE_DATA_DIR);
#else
  return {};
#endif
}

}  // namespace

std::filesystem::path ProgramDataFolder() {
  DataFolderState& state = State();
  std::lock_guard lock(state.mutex);
  if (!state.injected.empty()) return state.injected;
  static const std::filesystem::path kFound = FindDataFolder();
  return kFound;
}

void SetProgramDataFolder(std::filesystem::path folder) {
  DataFolderState& state = State();
  std::lock_guard lock(state.mutex);
  state.injected = std::move(folder);
}

std::filesystem::path ResolveDataPath(std::u16string_view path) {
  std::string utf8 = Utf16ToUtf8(path);
  for (char& c : utf8) {
    if (c == '\\') c = '/';
  }
  std::filesystem::path resolved(utf8);
  if (resolved.is_absolute() || utf8.empty()) return resolved;
  return ProgramDataFolder() / resolved;
}

}  // namespace qw
