// What the main window needs of the editing control in its centre: the control's widget, its
// document (load, file name, modified flag, measurement unit, where the selection is), its
// events, the ribbon's commands (IActionControl) and the document API steps of the new-document
// defaults (INewDocumentTarget) and of the window's own helpers. InstallEditingControl of the
// main window takes one; the control's adapter implements it over the control and tests stand in
// with a recording one.
#pragma once

#include <QImage>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/actions/action_control.h"
#include "app/new_document_defaults.h"
#include "model/core/api_enums.h"
#include "model/core/document_format.h"
#include "model/document/document_model_flags.h"

class QWidget;

namespace qw {

// The fourteen character properties the format painter copies; an empty one had no common value
// in the captured range and resets that property where it is applied.
struct PainterCharacterProperties {
  std::optional<bool> all_caps;
  std::optional<uint32_t> back_color;
  std::optional<bool> bold;
  std::optional<std::u16string> font_name;
  std::optional<float> font_size;
  std::optional<uint32_t> fore_color;
  std::optional<bool> hidden;
  std::optional<bool> italic;
  std::optional<int32_t> strikeout;
  std::optional<uint32_t> strikeout_color;
  std::optional<bool> subscript;
  std::optional<bool> superscript;
  std::optional<int32_t> underline;
  std::optional<uint32_t> underline_color;
  bool operator==(const PainterCharacterProperties&) const = default;
};

class EditingControlHost : public IActionControl, public INewDocumentTarget {
 public:
  virtual QWidget* Widget() = 0;

  // Loads the file in the format; raises with the reader's message when that fails.
  virtual void LoadDocument(const std::u16string& file_name, RichEditDocumentFormat format) = 0;
  virtual std::u16string CurrentFileName() const = 0;
  virtual bool DocumentModelModified() const = 0;
  // What the reader of the open document met and the document does not hold.
  virtual UnkeptContent DocumentUnkeptContent() const = 0;
  virtual RichEditDocumentUnit MeasurementUnit() const = 0;
  virtual bool IsSelectionInTable() const = 0;
  virtual bool IsSelectionInHeaderOrFooter() const = 0;
  virtual int32_t SelectionLength() const = 0;
  virtual void SetFocus() = 0;
  virtual bool ReadOnly() const = 0;
  virtual bool Overtype() const = 0;
  // Exports the document to a PDF file chosen by the printing system's dialog.
  virtual void ExportToPdf() = 0;

  // The window's helpers on the document API.
  virtual void DeleteSelection() = 0;
  virtual void InsertTextAtCaret(const std::u16string& text) = 0;
  virtual void InsertImageAtCaret(const QImage& image) = 0;
  // Reads the selection's common character properties without applying anything.
  virtual PainterCharacterProperties SelectionCharacterProperties() const = 0;
  // Sets them on the selection as one undoable step.
  virtual void ApplyCharacterProperties(const PainterCharacterProperties& properties) = 0;
  virtual bool IsDocumentProtected() const = 0;
  // "Normal" and "Default Paragraph Font" exist in the active story's document.
  virtual bool HasBaseStyles() const = 0;
  // The four steps of clear formatting on the selection, in one update of the active story.
  virtual void ClearSelectionFormatting() = 0;

  // The zoom presets. The first section's page in pixels at the control's horizontal (width) and
  // vertical (height) resolution; nullopt without a document model or a section.
  virtual std::optional<std::pair<double, double>> FirstPagePixelSize() const = 0;
  virtual int32_t ControlWidth() const = 0;
  virtual int32_t ControlClientHeight() const = 0;
  // The smallest and largest zoom factor the control's options allow.
  virtual std::pair<float, float> ZoomLimits() const = 0;
  virtual void SetActiveViewZoom(float zoom) = 0;
  // The print layout view's zoom and, when given, its page-per-row limit (0: none); repaints.
  virtual void SetPrintLayoutZoom(float zoom, std::optional<int32_t> max_pages_per_row) = 0;
  // The document written in the format to memory: the save target, the save options and the
  // modified flag stay as they are. Raises what the writer raises.
  virtual std::string SaveDocumentToBytes(RichEditDocumentFormat format) = 0;

  // The control's events; the window sets them.
  std::function<bool()> on_document_closing;
  std::function<void()> on_document_loaded;
  std::function<void()> on_modified_changed;
  // The document's file name or format changed (a save under a new name, a load).
  std::function<void()> on_file_name_changed;
  std::function<void()> on_selection_changed;
  std::function<void()> on_key_down;
  std::function<void()> on_mouse_up;
};

}  // namespace qw
