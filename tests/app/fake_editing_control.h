// An editing control for the window tests: a plain widget with a document state the test sets,
// commands that log their runs and do what the test tells them, and a log of the document API
// calls the window makes.
#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/editing_control_host.h"
#include "app/main_window.h"
#include "commands/core/command.h"

namespace qw::testing {

// Replaces the editor and the desktop around the main window, so that window logic runs without a
// real document, modal boxes or started programs. The prompts and the opener record what they were
// asked and return answers the test set beforehand. The control keeps its document state in public
// fields that the test presets and the window's calls change, while calls without a state of their
// own are noted by name in `calls`. Commands made by the control write to its `executed` list and
// may run a callback of the test, so the control must outlive them.
class FakeEditingControl;

// The window's message boxes answered: messages and questions recorded, the answer set.
class RecordingPrompts final : public IWindowPrompts {
 public:
  void ShowMessage(const std::u16string& text) override {
    // Recorded before the callback runs, so the callback already finds the message in the list. A
    // callback that causes another message is entered again for it.
    messages.push_back(text);
    // A box's own event loop, while it is open.
    if (while_shown) while_shown();
  }
  std::function<void()> while_shown;
  SaveQuestionAnswer AskYesNoCancel(const std::u16string& text) override {
    questions.push_back(text);
    return answer;
  }
  // Kept apart from AskYesNoCancel, with its own list and answer, so a test can tell which kind of
  // question was put.
  bool AskYesNo(const std::u16string& text) override {
    yes_no_questions.push_back(text);
    return yes;
  }
  std::optional<std::u16string> AskText(const std::u16string& prompt,
                                        const std::u16string& proposed) override {
    // Prompt and proposal share one string: the prompt "Name" with the proposal "Report" is
    // recorded as "Name|Report".
    text_prompts.push_back(prompt + u"|" + proposed);
    return typed;
  }
  // The dialog as the window prepared it; `on_dialog` may change it before the answer.
  int ExecDialog(QDialog& dialog) override {
    // The object name identifies the dialog, which does not change with the language as its title
    // does.
    dialogs.push_back(dialog.objectName().toStdString());
    if (on_dialog) on_dialog(dialog);
    // Read after the callback, so `on_dialog` can also choose the result for the dialog it was
    // given.
    return dialog_result;
  }
  std::vector<std::u16string> messages;
  std::vector<std::u16string> questions;
  SaveQuestionAnswer answer = SaveQuestionAnswer::No;
  std::vector<std::u16string> yes_no_questions;
  bool yes = false;
  std::vector<std::u16string> text_prompts;
  // Empty by default, which differs from a typed empty string.
  std::optional<std::u16string> typed;
  std::vector<std::string> dialogs;
  std::function<void(QDialog&)> on_dialog;
  // 0 is QDialog::Rejected, so a dialog counts as cancelled unless the test says otherwise.
  int dialog_result = 0;
};

// The desktop's programs: what would have been started, and whether starting works.
class RecordingOpener final : public IDesktopOpener {
 public:
  bool Start(const std::string& program, const std::vector<std::string>& arguments) override {
    // One line per start, the program first: "viewer" with the argument "a.txt" becomes {"viewer",
    // "a.txt"}.
    std::vector<std::string> line{program};
    line.insert(line.end(), arguments.begin(), arguments.end());
    // Recorded before the answer is given, so attempts that report failure are in the list too.
    started.push_back(line);
    return starts;
  }
  std::vector<std::vector<std::string>> started;
  bool starts = true;
};

class FakeCommand final : public Command {
 public:
  FakeCommand(FakeEditingControl& control, std::string command_class)
      : control_(control), command_class_(std::move(command_class)) {}
  void ForceExecute(ICommandUIState& state) override;
  std::u16string GetDescription() const override { return {}; }
  std::u16string GetMenuCaption() const override { return {}; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;

 private:
  FakeEditingControl& control_;
  std::string command_class_;
};

class FakeEditingControl : public EditingControlHost {
 public:
  // Makes a QWidget, so a QApplication has to exist before the control is constructed.
  FakeEditingControl() : widget_(std::make_unique<QWidget>()) {
    widget_->setObjectName(QStringLiteral("FakeEditingControl"));
    widget_->setMinimumSize(200, 200);
  }

  QWidget* Widget() override { return widget_.get(); }
  bool Focused() const override { return true; }
  bool Enabled() const override { return true; }
  std::unique_ptr<Command> CreateCommand(std::string_view command_class) override {
    return std::make_unique<FakeCommand>(*this, std::string(command_class));
  }
  std::u16string CommandImageName(std::string_view) const override { return {}; }
  bool CanPrint() const override { return true; }
  DocumentCapability PrintingCapability() const override { return DocumentCapability::Default; }
  void Print() override { calls.push_back("Print"); }
  void PrintPreview() override { calls.push_back("PrintPreview"); }
  double ModelUnitsToPoints(int32_t value) const override { return value / 20.0; }
  double PointsToModelUnits(double points) const override { return points * 20.0; }

  // INewDocumentTarget
  int32_t SectionCount() const override { return sections; }
  void SetMeasurementUnit(RichEditDocumentUnit value) override { unit = value; }
  void SetPaperKind(RichEditPaperKind kind) override { paper = kind; }
  // Keeps the left margin and drops the other three.
  void SetMargins(double l, double, double, double) override { margin = l; }
  void BeginUpdate() override { calls.push_back("BeginUpdate"); }
  void EndUpdate() override { calls.push_back("EndUpdate"); }
  bool ParagraphStyleExists(std::u16string_view name) const override {
    return styles.contains(std::u16string(name));
  }
  // Indexing alone creates the entry with default values; a style that already exists keeps its
  // font, size and weight.
  void AddParagraphStyle(std::u16string_view name) override { styles[std::u16string(name)]; }
  std::optional<std::u16string> DefaultFontName() const override { return u"Calibri"; }
  void SetParagraphStyle(std::u16string_view name, const std::optional<std::u16string>& font,
                         float size, bool bold) override {
    // Overwrites the whole style, adding it if it is new. A missing font is stored as an empty
    // name.
    styles[std::u16string(name)] = {font.value_or(u""), size, bold};
  }
  // Goes through the notifying setter, so the window hears of the change just as it would of an
  // edit.
  void SetModified(bool value) override { SetDocumentModified(value); }
  void ClearUndo() override { undo_cleared = true; }

  void LoadDocument(const std::u16string& file_name, RichEditDocumentFormat format) override {
    // Thrown before anything is assigned: after a failed load the former file name, format and
    // modified flag still stand.
    if (load_error) throw std::runtime_error(*load_error);
    loaded_format = format;
    current_file_name = file_name;
    // Assigned directly, so loading a file does not raise the modified callback.
    modified = false;
  }
  std::u16string CurrentFileName() const override { return current_file_name; }
  bool DocumentModelModified() const override { return modified; }
  UnkeptContent DocumentUnkeptContent() const override { return unkept; }
  RichEditDocumentUnit MeasurementUnit() const override { return unit; }
  bool IsSelectionInTable() const override { return in_table; }
  bool IsSelectionInHeaderOrFooter() const override { return in_header; }
  int32_t SelectionLength() const override { return selection_length; }
  void SetFocus() override { calls.push_back("SetFocus"); }
  bool ReadOnly() const override { return read_only; }
  bool Overtype() const override { return false; }
  void ExportToPdf() override { calls.push_back("ExportToPdf"); }
  void DeleteSelection() override { calls.push_back("DeleteSelection"); }
  void InsertTextAtCaret(const std::u16string& text) override { inserted_text.push_back(text); }
  void InsertImageAtCaret(const QImage& image) override { inserted_images.push_back(image); }
  PainterCharacterProperties SelectionCharacterProperties() const override {
    return selection_properties;
  }
  void ApplyCharacterProperties(const PainterCharacterProperties& properties) override {
    applied.push_back(properties);
  }
  bool IsDocumentProtected() const override { return is_protected; }
  bool HasBaseStyles() const override { return has_base_styles; }
  void ClearSelectionFormatting() override { calls.push_back("ClearSelectionFormatting"); }

  std::optional<std::pair<double, double>> FirstPagePixelSize() const override {
    // A document without sections has no first page to measure.
    if (sections == 0) return std::nullopt;
    return page_pixels;
  }
  int32_t ControlWidth() const override { return width; }
  int32_t ControlClientHeight() const override { return client_height; }
  std::pair<float, float> ZoomLimits() const override { return {0.1F, 5.0F}; }
  void SetActiveViewZoom(float zoom) override { active_view_zoom = zoom; }
  void SetPrintLayoutZoom(float zoom, std::optional<int32_t> max_pages_per_row) override {
    print_layout_zoom = zoom;
    // A call without a page count leaves the last given one in place; -1 means that none was given
    // so far.
    if (max_pages_per_row) print_layout_pages_per_row = *max_pages_per_row;
  }
  std::string SaveDocumentToBytes(RichEditDocumentFormat format) override {
    // A failing save throws before the format is noted, so `saved_formats` lists the saves that
    // succeeded.
    if (save_error) throw std::runtime_error(*save_error);
    saved_formats.push_back(format);
    // A fixed text, whatever the format, which a test can look for in the written file.
    return "document bytes";
  }

  void SetDocumentModified(bool value) {
    // Setting the same value again is silent. On a real change the field is written first, so the
    // callback reads the new value.
    if (modified == value) return;
    modified = value;
    if (on_modified_changed) on_modified_changed();
  }

  struct Style {
    std::u16string font;
    float size = 0;
    bool bold = false;
  };

  int32_t sections = 1;
  RichEditDocumentUnit unit = RichEditDocumentUnit::Centimeter;
  RichEditPaperKind paper = RichEditPaperKind::Custom;
  double margin = 0;
  std::map<std::u16string, Style> styles;
  std::optional<std::string> load_error;
  std::optional<RichEditDocumentFormat> loaded_format;
  std::u16string current_file_name;
  bool modified = false;
  bool undo_cleared = false;
  UnkeptContent unkept;
  bool in_table = false;
  bool in_header = false;
  int32_t selection_length = 0;
  bool read_only = false;
  bool is_protected = false;
  bool has_base_styles = true;
  PainterCharacterProperties selection_properties;
  std::vector<PainterCharacterProperties> applied;
  std::vector<std::u16string> inserted_text;
  std::vector<QImage> inserted_images;
  std::vector<std::string> calls;
  std::pair<double, double> page_pixels{794, 1123};
  int32_t width = 1180;
  int32_t client_height = 800;
  std::optional<float> active_view_zoom;
  std::optional<float> print_layout_zoom;
  int32_t print_layout_pages_per_row = -1;
  std::optional<std::string> save_error;
  std::vector<RichEditDocumentFormat> saved_formats;
  // What a command does when it runs; commands without an entry only log.
  std::map<std::string, std::function<void()>, std::less<>> on_command;
  // The presence of a class disables it and the bool is not looked at: an entry with false
  // disables as well.
  std::map<std::string, bool, std::less<>> disabled_commands;
  std::vector<std::string> executed;

 private:
  // Widget() lends this pointer out. A Qt parent deletes its children, so the control must be
  // destroyed before a parent the widget was given.
  std::unique_ptr<QWidget> widget_;
};

inline void FakeCommand::ForceExecute(ICommandUIState&) {
  // Logged before the callback runs, so commands that the callback itself runs come later in the
  // list.
  control_.executed.push_back(command_class_);
  // Looked up with find, since indexing would add an empty function, and calling that throws.
  if (auto it = control_.on_command.find(command_class_); it != control_.on_command.end()) {
    it->second();
  }
}

inline void FakeCommand::UpdateUIStateCore(ICommandUIState& state) {
  // Only the enabled flag is set; checked and visible keep what the state came with.
  state.SetEnabled(!control_.disabled_commands.contains(command_class_));
}

}  // namespace qw::testing
