// The open and save dialogs and the one question the save flow asks, as the load and save flows
// need them. The control implements them over the desktop's dialogs, owned by its window; tests
// answer them directly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qw {

struct OpenFileDialogSettings {
  std::u16string filter;     // the entries joined with "|"
  int32_t filter_index = 1;  // the preselected entry, from 1
  // The path and the file must exist; one file only.
};

struct SaveFileDialogSettings {
  std::u16string filter;
  int32_t filter_index = 1;
  std::u16string default_extension;  // without the dot; empty for none
  std::u16string file_name;          // proposed, without directory and extension
  std::u16string initial_directory;  // empty for the dialog's own choice
  // Asks before overwriting; the path must exist.
};

struct FileDialogChoice {
  std::u16string file_name;
  int32_t filter_index = 1;  // the entry chosen, from 1
};

class IFileDialogs {
 public:
  virtual ~IFileDialogs() = default;
  // Nothing when cancelled.
  [[nodiscard]] virtual std::optional<FileDialogChoice> ShowOpenFileDialog(
      const OpenFileDialogSettings& settings) = 0;
  [[nodiscard]] virtual std::optional<FileDialogChoice> ShowSaveFileDialog(
      const SaveFileDialogSettings& settings) = 0;
  // A warning with Yes and No; true only for Yes.
  virtual bool ConfirmWarning(const std::u16string& text) = 0;
};

}  // namespace qw
