/*
 * Shows Qt's file dialogs and a warning box for callers that use UTF-16 strings and filter lists
 * separated by bars. Both file dialogs are set up by their own method, then share Run, which
 * applies the filters, waits for the user and turns the result into a choice. Filter positions
 * count from 1 outside and from 0 in the Qt lists, and Run converts both ways.
 */
#include "control/window/qt_file_dialogs.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>

#include "platform/qt/window_focus.h"

namespace qw {

namespace {

QString ToQString(std::u16string_view text) {
  // The length is passed explicitly because a string view need not end in a null character.
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The chosen file and the entry it was chosen under, from 1; nothing when cancelled.
std::optional<FileDialogChoice> Run(QFileDialog& dialog, const QStringList& filters,
                                    int32_t filter_index) {
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // Brings an index out of range to the nearest entry: with three filters, 0 selects the first
    // and 9 the last. The list must not be empty here, or the upper bound would be below the
    // lower.
    const qsizetype index = std::clamp<qsizetype>(filter_index - 1, 0, filters.size() - 1);
    dialog.selectNameFilter(filters[index]);
  }
  const bool accepted = dialog.exec() == QDialog::Accepted;
  // The keys go back to the page the dialog was opened over.
  qt::ReturnKeyboardFocus(dialog.parentWidget());
  if (!accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  FileDialogChoice choice;
  choice.file_name = dialog.selectedFiles().first().toStdU16String();
  // indexOf gives -1 for an entry not in the list, which becomes 0 here and then 1, so callers get
  // a position from 1 even without filters.
  choice.filter_index = static_cast<int32_t>(filters.indexOf(dialog.selectedNameFilter()) + 1);
  if (choice.filter_index == 0) choice.filter_index = 1;
  return choice;
}

}  // namespace

QStringList QtFileDialogs::NameFilters(std::u16string_view filter) {
  const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
  QStringList entries;
  // Description and patterns alternate; the description already names the patterns.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString entry = parts[i];
    // For example, "Word|*.doc;*.docx" becomes "Word (*.doc *.docx)", while "Text (*.txt)|*.txt"
    // keeps its description alone.
    if (!entry.contains(QLatin1Char('('))) entry += QStringLiteral(" (") + parts[i + 1] + u')';
    // Qt separates the patterns with spaces.
    entries << entry.replace(QLatin1Char(';'), QLatin1Char(' ')).simplified();
  }
  return entries;
}

std::optional<FileDialogChoice> QtFileDialogs::ShowOpenFileDialog(
    const OpenFileDialogSettings& settings) {
  QFileDialog dialog(parent_);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  return Run(dialog, NameFilters(settings.filter), settings.filter_index);
}

std::optional<FileDialogChoice> QtFileDialogs::ShowSaveFileDialog(
    const SaveFileDialogSettings& settings) {
  QFileDialog dialog(parent_);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Qt's save dialog asks before a file is replaced.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  if (!settings.default_extension.empty())
    dialog.setDefaultSuffix(ToQString(settings.default_extension));
  if (!settings.initial_directory.empty())
    dialog.setDirectory(ToQString(settings.initial_directory));
  // The name is selected after the directory is set, so a bare file name belongs to that
  // directory.
  if (!settings.file_name.empty()) dialog.selectFile(ToQString(settings.file_name));
  return Run(dialog, NameFilters(settings.filter), settings.filter_index);
}

bool QtFileDialogs::ConfirmWarning(const std::u16string& text) {
  // No is the default button, so pressing Enter at once does not confirm; only an explicit Yes
  // returns true.
  const bool yes =
      QMessageBox::warning(parent_, QGuiApplication::applicationDisplayName(), ToQString(text),
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
  qt::ReturnKeyboardFocus(parent_);
  return yes;
}

}  // namespace qw
