// The control's open and save dialogs and its warnings, over Qt's file dialog and message box.
#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <string_view>

#include "formats/core/file_dialogs.h"

namespace qw {

class QtFileDialogs final : public IFileDialogs {
 public:
  explicit QtFileDialogs(QWidget* parent) : parent_(parent) {}

  std::optional<FileDialogChoice> ShowOpenFileDialog(
      const OpenFileDialogSettings& settings) override;
  std::optional<FileDialogChoice> ShowSaveFileDialog(
      const SaveFileDialogSettings& settings) override;
  bool ConfirmWarning(const std::u16string& text) override;

  // The dialog's entries in Qt's form from the "description|patterns|…" pairs: "Rich Text Format
  // (*.rtf)|*.rtf" becomes "Rich Text Format (*.rtf)", and "; " between patterns a space.
  static QStringList NameFilters(std::u16string_view filter);

 private:
  QPointer<QWidget> parent_;
};

}  // namespace qw
