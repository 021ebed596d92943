// The main window's editing control: the published control in the window's centre, with what
// the window asks of it (EditingControlHost) answered over the control, its document model and
// the printing and PDF layers.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/editing_control_host.h"

class QPrinter;

namespace qw {

class IClipboard;
class InnerRichEditControl;
class RichEditControl;
class SimpleDocumentModel;

class RichEditControlHost final : public EditingControlHost {
 public:
  RichEditControlHost();
  ~RichEditControlHost() override;

  RichEditControl& Control() const { return *control_; }
  // The clipboard that copy, cut and paste use, in place of the one registered before; null takes
  // it away (cut is then disabled, copy and paste do nothing).
  void SetClipboard(std::shared_ptr<IClipboard> clipboard);

  // ActionTarget and IActionControl
  bool Focused() const override;
  bool Enabled() const override;
  std::unique_ptr<Command> CreateCommand(std::string_view command_class) override;
  std::u16string CommandImageName(std::string_view command_class) const override;
  bool CanPrint() const override;
  DocumentCapability PrintingCapability() const override;
  void Print() override;
  void PrintPreview() override;
  // The document's pages, as Print and the preview draw them, on a printer that is set up (a
  // file printer as Print to File makes); false when the printer could not start.
  bool PrintTo(QPrinter& printer);
  double ModelUnitsToPoints(int32_t value) const override;
  double PointsToModelUnits(double points) const override;

  // INewDocumentTarget
  int32_t SectionCount() const override;
  void SetMeasurementUnit(RichEditDocumentUnit unit) override;
  void SetPaperKind(RichEditPaperKind kind) override;
  void SetMargins(double left, double right, double top, double bottom) override;
  void BeginUpdate() override;
  void EndUpdate() override;
  bool ParagraphStyleExists(std::u16string_view name) const override;
  void AddParagraphStyle(std::u16string_view name) override;
  std::optional<std::u16string> DefaultFontName() const override;
  void SetParagraphStyle(std::u16string_view name, const std::optional<std::u16string>& font,
                         float size, bool bold) override;
  void SetModified(bool value) override;
  void ClearUndo() override;

  // EditingControlHost
  QWidget* Widget() override;
  void LoadDocument(const std::u16string& file_name, RichEditDocumentFormat format) override;
  std::u16string CurrentFileName() const override;
  bool DocumentModelModified() const override;
  UnkeptContent DocumentUnkeptContent() const override;
  RichEditDocumentUnit MeasurementUnit() const override;
  bool IsSelectionInTable() const override;
  bool IsSelectionInHeaderOrFooter() const override;
  int32_t SelectionLength() const override;
  void SetFocus() override;
  bool ReadOnly() const override;
  bool Overtype() const override;
  void ExportToPdf() override;
  // The PDF of the document as it prints, written to `file`, without asking.
  void ExportToPdf(const std::filesystem::path& file);
  void DeleteSelection() override;
  void InsertTextAtCaret(const std::u16string& text) override;
  void InsertImageAtCaret(const QImage& image) override;
  PainterCharacterProperties SelectionCharacterProperties() const override;
  void ApplyCharacterProperties(const PainterCharacterProperties& properties) override;
  bool IsDocumentProtected() const override;
  bool HasBaseStyles() const override;
  void ClearSelectionFormatting() override;
  std::optional<std::pair<double, double>> FirstPagePixelSize() const override;
  int32_t ControlWidth() const override;
  int32_t ControlClientHeight() const override;
  std::pair<float, float> ZoomLimits() const override;
  void SetActiveViewZoom(float zoom) override;
  void SetPrintLayoutZoom(float zoom, std::optional<int32_t> max_pages_per_row) override;
  std::string SaveDocumentToBytes(RichEditDocumentFormat format) override;

 private:
  // The control's document server; raises while it holds no model.
  InnerRichEditControl& Inner() const;
  // The server's model at its lower tier.
  SimpleDocumentModel& Model() const;
  void SubscribeEvents();

  std::unique_ptr<RichEditControl> control_;
};

}  // namespace qw
