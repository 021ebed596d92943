/*
 * Ties the main window to a rich edit control: control events go out through the host's on_...
 * callbacks, and the window's queries and edits come in through its methods. Most methods reach
 * the document through Inner() or Model(), which throw when the control has no document model; a
 * few queries test for that themselves and return an empty or fixed answer instead. Printing,
 * preview and PDF export each lay the document out anew in a PrintedDocument and hand its pages
 * on. Direct edits to the story are wrapped in AsOneStep, while text deletion and insertion run as
 * commands.
 */
#include "app/rich_edit_control_host.h"

#include <QBuffer>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/command_classes.h"
#include "base/exception.h"
#include "base/finally.h"
#include "base/stream.h"
#include "base/utf.h"
#include "commands/core/command.h"
#include "commands/editing/delete_commands.h"
#include "commands/editing/insert_commands.h"
#include "control/server/inner_rich_edit_control.h"
#include "control/window/rich_edit_control.h"
#include "model/core/display_options.h"
#include "model/core/history.h"
#include "model/core/paper_size_calculator.h"
#include "model/core/rich_edit_options.h"
#include "model/core/service_manager.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/document_model_flags.h"
#include "model/document/document_options.h"
#include "model/document/document_selections.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/editing/run_property_modifiers.h"
#include "model/formatting/styles.h"
#include "model/images/office_image.h"
#include "model/marks/document_protection.h"
#include "model/story/inline_picture_run.h"
#include "model/story/selection.h"
#include "model/story/text_runs.h"
#include "model/story_formatting/piece_table_formatting.h"
#include "platform/input/clipboard.h"
#include "platform/qt/printing/print_job.h"
#include "platform/qt/printing/qt_metafile_rasterizer.h"
#include "printing/link/rich_edit_printer.h"
#include "printing/link/rich_edit_report_link.h"
#include "printing/pdf/export/export_flow.h"
#include "printing/qt/rotated_object_image.h"
#include "view/print_layout/print_layout_view.h"

namespace qw {
namespace {

// The control's measurement unit in points.
double PointsPerUnit(RichEditDocumentUnit unit) {
  // SetMargins multiplies its values by this factor, so 2 inches become 144 points and 10
  // millimetres about 28.35. A unit that is not listed is read at the document scale, where 300
  // units make 72 points.
  switch (unit) {
    case RichEditDocumentUnit::Inch:
      return 72.0;
    case RichEditDocumentUnit::Centimeter:
      return 72.0 / 2.54;
    case RichEditDocumentUnit::Millimeter:
      return 72.0 / 25.4;
    case RichEditDocumentUnit::Point:
      return 1.0;
    default:
      return 72.0 / 300.0;  // documents: 1/300 inch
  }
}

// The pages of a report for the Qt printing layer.
class ReportPages final : public qt::IPrintablePages {
 public:
  // Only a reference is kept, so the link must outlive this object. The callers get that by
  // declaring the PrintedDocument first in the same scope.
  explicit ReportPages(RichEditControlReportLink& link) : link_(link) {}
  int32_t PageCount() const override { return link_.PageCount(); }
  PageSetup GetPageSetup(int32_t i) const override {
    const auto& info = link_.Pages()[static_cast<size_t>(i)];
    // The page size comes in pixels at info.dpi and is passed on in millimetres: 816 pixels at 96
    // dpi give 816 * 25.4 / 96 = 215.9. The index is not checked, so it has to be from 0 to
    // PageCount() - 1.
    return {info.width * 25.4 / info.dpi, info.height * 25.4 / info.dpi, info.landscape};
  }
  painting::Size PageSize(int32_t i) const override { return link_.PageSize(i); }
  void RenderPage(painting::RenderCanvas& canvas, int32_t i) override {
    link_.RenderPage(canvas, i, {});
  }

 private:
  RichEditControlReportLink& link_;
};

// The document laid out for paper, as the print dialog, the preview and the PDF export take it.
struct PrintedDocument {
  // The report is built inside the constructor, so callers can read the page count at once. Layout
  // errors therefore come out of the constructor, and Print and PrintPreview catch them only
  // because they create the object inside their try block.
  explicit PrintedDocument(DocumentModel& model)
      : control(model, true,
                [](BoxMeasurer* measurer) { return qt::CreateRotatedObjectRasterizer(measurer); }),
        link(control) {
    link.RebuildReport();
  }
  // Members are built in the order of their declaration and destroyed in reverse. The link's
  // constructor takes the control, so swapping these two lines would hand it an object that is not
  // built yet.
  DocumentModelPrintingControl control;
  RichEditControlReportLink link;
};

// One model update and one undo step around `edit`.
template <typename F>
void AsOneStep(IRichEditControl& control, SimpleDocumentModel& model, F&& edit) {
  // The scopes close in reverse order, even when `edit` throws: first the history transaction,
  // then the model update, then the control update. The undo step is thus complete before the
  // model and the control leave their update state.
  control.BeginUpdate();
  const Finally end_control([&control] { control.EndUpdate(); });
  model.BeginUpdate();
  const Finally end([&model] { model.EndUpdate(); });
  HistoryTransaction transaction(&model.History());
  edit();
}

// QMessageBox::warning is modal, so this returns only after the user has closed the box.
void ShowError(QWidget* parent, const std::u16string& text) {
  QMessageBox::warning(parent, QStringLiteral("Quobrant Writer"), QString::fromStdU16String(text));
}

}  // namespace

RichEditControlHost::RichEditControlHost() : control_(RichEditControl::Create()) {
  // The window's documents are Word documents until they are saved otherwise: Save As offers
  // DOCX first for a new one.
  if (InnerRichEditControl* inner = control_->GetInnerControl();
      inner != nullptr && inner->GetDocumentModelOrNull() != nullptr) {
    DocumentSaveOptions& save = inner->DocumentOptions().DocumentSaveOptions();
    save.SetDefaultFormat(RichEditDocumentFormat::OpenXml);
    save.SetCurrentFormat(RichEditDocumentFormat::OpenXml);
  }
  // Subscribing comes after the two format settings above, so those do not pass through the
  // Changed handler as if a save had taken place.
  SubscribeEvents();
  // Pages saved as HTML carry metafiles as pictures drawn here, which browsers show.
  if (InnerRichEditControl* inner = control_->GetInnerControl();
      inner != nullptr && inner->GetDocumentModelOrNull() != nullptr &&
      inner->GetSimpleDocumentModel().Services() != nullptr)
    inner->GetSimpleDocumentModel().Services()->AddService<IMetafileRasterizer>(
        std::make_shared<qt::QtMetafileRasterizer>());
}

RichEditControlHost::~RichEditControlHost() = default;

// Replaces the clipboard service of the current model. The old service is removed first in either
// case, so passing null leaves the model with none. Model() throws without a document model, so
// one must exist before this is called.
void RichEditControlHost::SetClipboard(std::shared_ptr<IClipboard> clipboard) {
  ServiceManager* services = Model().Services();
  if (services == nullptr) return;
  services->RemoveService<IClipboard>();
  if (clipboard != nullptr) services->AddService<IClipboard>(std::move(clipboard));
}

// The common gate to the document. It throws rather than returning null, which is why callers use
// the reference without a check; methods that must answer without a model test GetInnerControl()
// themselves.
InnerRichEditControl& RichEditControlHost::Inner() const {
  InnerRichEditControl* inner = control_->GetInnerControl();
  if (inner == nullptr || inner->GetDocumentModelOrNull() == nullptr) ThrowInternalException();
  return *inner;
}

SimpleDocumentModel& RichEditControlHost::Model() const { return Inner().GetSimpleDocumentModel(); }

// The handlers look up the callbacks when an event fires, not now, so the window can set or
// replace them after construction. They hold a plain `this`, so the host must stay alive as long
// as the control can raise events. The constructor calls this once; another call would register
// the handlers again.
void RichEditControlHost::SubscribeEvents() {
  InnerRichEditControl* inner = control_->GetInnerControl();
  if (inner == nullptr) return;
  inner->DocumentClosing().Add([this](IRichEditControl*, bool& can_close) {
    // With no callback set, can_close keeps the value it arrived with; otherwise the callback's
    // answer replaces it.
    if (on_document_closing) can_close = on_document_closing();
  });
  // Calling an empty std::function throws std::bad_function_call, so a callback that nobody has
  // set is skipped here.
  const auto forward = [](const std::function<void()>& handler) {
    if (handler) handler();
  };
  inner->DocumentLoaded().Add(
      [this, forward](IRichEditControl*, const EventArgs&) { forward(on_document_loaded); });
  // A new empty document reports through the same callback as a loaded one, so code behind
  // on_document_loaded must handle both.
  inner->EmptyDocumentCreated().Add(
      [this, forward](IRichEditControl*, const EventArgs&) { forward(on_document_loaded); });
  inner->ModifiedChanged().Add(
      [this, forward](IRichEditControl*, const EventArgs&) { forward(on_modified_changed); });
  // Every save goes through the save options, whichever key, button or dialog started it.
  if (inner->GetDocumentModelOrNull() != nullptr) {
    // The handler does not look at which option changed, so on_file_name_changed can also run when
    // the name is the same as before.
    inner->DocumentOptions().DocumentSaveOptions().Changed().Add(
        [this, forward](RichEditNotificationOptions*,
                        const RichEditNotificationOptionsChangedArgs&) {
          forward(on_file_name_changed);
        });
  }
  inner->SelectionChanged().Add(
      [this, forward](IRichEditControl*, const EventArgs&) { forward(on_selection_changed); });
  // The callback only learns that a key went down. The key is passed by reference but left
  // untouched here, so the control goes on with the key it received.
  control_->Handlers().SetOnKeyDown([this](uint16_t&, ShiftState) {
    if (on_key_down) on_key_down();
  });
}

bool RichEditControlHost::Focused() const { return control_->hasFocus(); }
bool RichEditControlHost::Enabled() const { return control_->isEnabled(); }

std::unique_ptr<Command> RichEditControlHost::CreateCommand(std::string_view command_class) {
  return CreateCommandOfClass(command_class, *control_);
}

std::u16string RichEditControlHost::CommandImageName(std::string_view command_class) const {
  // A temporary command is created just to ask for its image name. When the class yields no
  // command, the result is an empty string, not an error.
  const std::unique_ptr<ControlCommand> command = CreateCommandOfClass(command_class, *control_);
  return command ? command->GetImageName() : std::u16string();
}

bool RichEditControlHost::CanPrint() const {
  // Tests only that there is a document to print; whether a printer is installed plays no part.
  return control_->DocumentServer().GetDocumentModelOrNull() != nullptr;
}

DocumentCapability RichEditControlHost::PrintingCapability() const {
  return DocumentCapability::Default;
}

void RichEditControlHost::Print() {
  try {
    // The layout is made before the dialog opens, because the dialog needs the number of pages.
    // Both locals stay alive until the dialog call returns, as the pages refer to the link inside
    // the document.
    PrintedDocument document(Inner().GetDocumentModel());
    ReportPages pages(document.link);
    qt::PrintDialogOptions options;
    // A report without pages would give an upper limit of 0; the limit is kept at 1 or more.
    options.max_page = std::max(1, pages.PageCount());
    qt::ShowPrintDialog(control_.get(), pages, options);
  } catch (const Exception& error) {
    ShowError(control_.get(), error.Message());
  }
}

void RichEditControlHost::PrintPreview() {
  try {
    PrintedDocument document(Inner().GetDocumentModel());
    ReportPages pages(document.link);
    qt::ShowPrintPreview(control_.get(), pages);
  } catch (const Exception& error) {
    ShowError(control_.get(), error.Message());
  }
}

// Unlike Print, this shows no message: layout and printing exceptions reach the caller, and the
// return value is the one PrintPages gives.
bool RichEditControlHost::PrintTo(QPrinter& printer) {
  PrintedDocument document(Inner().GetDocumentModel());
  ReportPages pages(document.link);
  return qt::PrintPages(printer, pages);
}

double RichEditControlHost::ModelUnitsToPoints(int32_t value) const {
  // The value goes through a float, which holds whole numbers exactly only up to 16,777,216;
  // larger positions may be rounded.
  return Model().UnitConverter().ModelUnitsToPointsF(static_cast<float>(value));
}

double RichEditControlHost::PointsToModelUnits(double points) const {
  return Model().UnitConverter().PointsToModelUnitsF(static_cast<float>(points));
}

// ---- New-document defaults

int32_t RichEditControlHost::SectionCount() const { return Model().Sections().Count(); }

// SetMargins reads its numbers in this unit at the time of its call, so the unit has to be set
// before the margins.
void RichEditControlHost::SetMeasurementUnit(RichEditDocumentUnit unit) {
  control_->DocumentServer().SetMeasurementUnit(unit);
}

// Changes the first section only, and does nothing when there are no sections.
void RichEditControlHost::SetPaperKind(RichEditPaperKind kind) {
  SimpleDocumentModel& model = Model();
  SectionCollection& sections = AsSectionCollection(model.Sections());
  if (sections.Count() == 0) return;
  SectionPage& page = sections.GetItem(0)->Page();
  const Size paper = PaperSizeCalculator::CalculatePaperSize(kind);
  const DocumentModelUnitConverter& units = model.UnitConverter();
  // The calculator gives the sides for upright paper in twips, so a landscape page swaps them:
  // 12240 by 15840 becomes a width of 15840 and a height of 12240. The page's orientation must
  // therefore be set before the paper kind.
  page.SetWidth(units.TwipsToModelUnits(page.Landscape() ? paper.cy : paper.cx));
  page.SetHeight(units.TwipsToModelUnits(page.Landscape() ? paper.cx : paper.cy));
  page.SetPaperKind(kind);
}

void RichEditControlHost::SetMargins(double left, double right, double top, double bottom) {
  SectionCollection& sections = AsSectionCollection(Model().Sections());
  if (sections.Count() == 0) return;
  const double points = PointsPerUnit(control_->DocumentServer().MeasurementUnit());
  const auto units = [&](double value) {
    // A negative margin counts as 0, and the cast drops any fraction of a model unit. With
    // centimetres as the unit, 2 becomes about 56.69 points before the conversion to model units.
    return static_cast<int32_t>(PointsToModelUnits(std::max(0.0, value) * points));
  };
  SectionMargins& margins = sections.GetItem(0)->Margins();
  margins.SetLeft(units(left));
  margins.SetRight(units(right));
  margins.SetTop(units(top));
  margins.SetBottom(units(bottom));
}

// Each call needs its matching EndUpdate. The pair covers the model alone: it neither holds back
// the control nor groups the edits into one undo step, as AsOneStep does.
void RichEditControlHost::BeginUpdate() { Model().BeginUpdate(); }
void RichEditControlHost::EndUpdate() { Model().EndUpdate(); }

bool RichEditControlHost::ParagraphStyleExists(std::u16string_view name) const {
  return Model().ParagraphStyles().GetStyleIndexByName(std::u16string(name)) >= 0;
}

// A style that already has this name is kept as it is. SetParagraphStyle skips unknown names, so a
// new style has to be added here before it can be formatted.
void RichEditControlHost::AddParagraphStyle(std::u16string_view name) {
  SimpleDocumentModel& model = Model();
  if (ParagraphStyleExists(name)) return;
  model.ParagraphStyles().Add(
      std::make_unique<ParagraphStyle>(&model, nullptr, std::u16string(name)));
}

std::optional<std::u16string> RichEditControlHost::DefaultFontName() const {
  std::u16string name = Model().DefaultCharacterProperties().FontName();
  // An empty name is turned into no value. In SetParagraphStyle a font without a value means that
  // the style sets no font name of its own.
  if (name.empty()) return std::nullopt;
  return name;
}

void RichEditControlHost::SetParagraphStyle(std::u16string_view name,
                                            const std::optional<std::u16string>& font, float size,
                                            bool bold) {
  SimpleDocumentModel& model = Model();
  const int32_t index = model.ParagraphStyles().GetStyleIndexByName(std::u16string(name));
  if (index < 0) return;
  ParagraphStyle& style = *model.ParagraphStyles().GetItem(index);
  style.SetPrimary(true);
  CharacterProperties& character = style.CharacterProperties();
  if (font) {
    character.SetFontName(*font);
  } else {
    // Clears the mark that says the style sets its own font name. The enumerator is a bit number
    // and not a mask, hence the shift: bit number 3 would give the mask 8. The cast requires the
    // number to be below 16.
    character.ResetUse(static_cast<uint16_t>(
        1U << static_cast<unsigned>(UsedCharacterFormattingOption::UseFontName)));
  }
  // Sizes are stored as whole half points, so 10.5 becomes 21. Finer fractions are cut off: 10.3
  // gives 20.6, stored as 20, which is 10 points.
  character.SetDoubleFontSize(static_cast<int32_t>(size * 2));
  character.SetFontBold(bold);
}

void RichEditControlHost::SetModified(bool value) { control_->DocumentServer().SetModified(value); }

void RichEditControlHost::ClearUndo() { Model().History().Clear(); }

// ---- The document

QWidget* RichEditControlHost::Widget() { return control_.get(); }

// Errors are not caught here, so the caller has to handle a file that cannot be loaded.
void RichEditControlHost::LoadDocument(const std::u16string& file_name,
                                       RichEditDocumentFormat format) {
  control_->DocumentServer().LoadDocument(file_name, format);
}

std::u16string RichEditControlHost::CurrentFileName() const {
  InnerRichEditControl* inner = control_->GetInnerControl();
  // No model means no name, so this can be asked at any time, whereas Inner() would throw. A
  // document that has never been saved can give an empty name too, and ExportToPdf allows for
  // that.
  if (inner == nullptr || inner->GetDocumentModelOrNull() == nullptr) return {};
  return inner->DocumentOptions().DocumentSaveOptions().CurrentFileName();
}

bool RichEditControlHost::DocumentModelModified() const {
  return control_->DocumentServer().Modified();
}

UnkeptContent RichEditControlHost::DocumentUnkeptContent() const {
  InnerRichEditControl* inner = control_->GetInnerControl();
  if (inner == nullptr || inner->GetDocumentModelOrNull() == nullptr) return {};
  return inner->GetDocumentModel().Flags().UnkeptContent();
}

RichEditDocumentUnit RichEditControlHost::MeasurementUnit() const {
  return control_->DocumentServer().MeasurementUnit();
}

bool RichEditControlHost::IsSelectionInTable() const {
  DocumentSelections& selections = Inner().Selections();
  auto* story = static_cast<PieceTable*>(selections.ActivePieceTable());
  // Only the start of the selection counts: one that begins in the text before a table and runs
  // into it gives false. A negative paragraph index means that no paragraph was found, and it must
  // not be used to index the list.
  const int32_t start = selections.Full()->NormalizedStart();
  const int32_t paragraph = story->FindParagraphIndex(start);
  return paragraph >= 0 && story->Paragraphs()[paragraph]->IsInCell();
}

bool RichEditControlHost::IsSelectionInHeaderOrFooter() const {
  // The answer comes from the story being edited, not from positions, because headers and footers
  // are piece tables of their own.
  return Model().ActivePieceTable()->ContentType()->IsHeaderFooter();
}

int32_t RichEditControlHost::SelectionLength() const {
  return Inner().Selections().Full()->Length();
}

void RichEditControlHost::SetFocus() { control_->setFocus(); }
bool RichEditControlHost::ReadOnly() const { return control_->IsReadOnly(); }
bool RichEditControlHost::Overtype() const { return control_->Overtype(); }

void RichEditControlHost::ExportToPdf() {
  std::filesystem::path proposed = Utf16ToUtf8(CurrentFileName());
  // "Report.docx" is proposed as "Report.pdf". For a document without a name the path is empty,
  // and the proposal is just ".pdf".
  proposed.replace_extension(".pdf");
  const QString chosen = QFileDialog::getSaveFileName(control_.get(), QString(),
                                                      QString::fromStdString(proposed.string()),
                                                      QStringLiteral("PDF Document (*.pdf)"));
  // The dialog returns an empty string when the user cancels.
  if (chosen.isEmpty()) return;
  try {
    ExportToPdf(std::filesystem::path(chosen.toStdString()));
  } catch (const Exception& error) {
    ShowError(control_.get(), error.Message());
  }
}

// Does the export without asking or showing anything; errors leave as exceptions, which the
// version with the dialog turns into a message.
void RichEditControlHost::ExportToPdf(const std::filesystem::path& file) {
  PrintedDocument document(Inner().GetDocumentModel());
  // The file's title names the document (the report's default would say "NewReport"): the
  // document's file name without its folder and extension, or the PDF's own for a new one.
  const std::filesystem::path source = Utf16ToUtf8(CurrentFileName());
  // A new document has an empty source and so an empty stem, and the target file takes its place:
  // "Notes.pdf" gives the title "Notes". Only the last extension is dropped, so "plan.v2.docx" is
  // titled "plan.v2".
  const std::filesystem::path named = source.stem().empty() ? file : source;
  // The export gets its options through the link, so the title must be set before ExportToPDF
  // runs.
  document.link.PDFExportOptions().SetTitle(Utf8ToUtf16(named.stem().string()));
  pdf::ExportEnvironment environment;
  pdf::ExportToPDF(document.link, file, false, nullptr, environment);
}

// ---- The window's helpers

void RichEditControlHost::DeleteSelection() {
  // A bare caret has length 0 and stops here, so the delete command runs only when something is
  // selected.
  if (Inner().Selections().Full()->Length() == 0) return;
  DeleteCommand(*control_).Execute();
}

void RichEditControlHost::InsertTextAtCaret(const std::u16string& text) {
  if (text.empty()) return;
  InsertTextCommand(*control_, text).Execute();
}

void RichEditControlHost::InsertImageAtCaret(const QImage& image) {
  // The picture is put into the story directly and not by a command, so the read-only state has to
  // be tested here.
  if (image.isNull() || control_->IsReadOnly()) return;
  QByteArray png;
  // The buffer writes into `png`, which is declared first so that it outlives the buffer.
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return;
  // OfficeImage is created from the bytes of an encoded image file, not from raw pixels, so the
  // QImage is first written as PNG, which loses no pixel data. If no picture comes back, the
  // document is left unchanged.
  std::shared_ptr<OfficeImage> picture = OfficeImage::CreateImage(std::span(
      reinterpret_cast<const uint8_t*>(png.constData()), static_cast<size_t>(png.size())));
  if (!picture) return;
  DocumentSelections& selections = Inner().Selections();
  auto* story = static_cast<PieceTable*>(selections.ActivePieceTable());
  // The picture goes in at the start of the selection; the selected text is not removed here.
  AsOneStep(*control_, Model(),
            [&] { InsertInlinePicture(*story, selections.Full()->NormalizedStart(), picture); });
}

PainterCharacterProperties RichEditControlHost::SelectionCharacterProperties() const {
  // The formatting at the start of the selection, as the format painter takes it.
  DocumentSelections& selections = Inner().Selections();
  auto* story = static_cast<PieceTable*>(selections.ActivePieceTable());
  // The run lookup needs a position inside the story, so the start is held between 0 and the
  // document's end position.
  const int32_t start =
      std::clamp(selections.Full()->NormalizedStart(), 0, story->DocumentEndLogPosition());
  const RunInfo info = story->FindRunInfo(start, 1);
  const TextRunBase* run = story->Run(info.Start().RunIndex());
  PainterCharacterProperties properties;
  // Nothing is set in this result, so applying it later changes nothing.
  if (run == nullptr) return properties;
  properties.all_caps = run->AllCaps();
  properties.back_color = run->BackColor();
  properties.bold = run->FontBold();
  properties.font_name = run->FontName();
  // Runs hold half points: 21 is returned as 10.5. ApplyCharacterProperties passes the size on in
  // points.
  properties.font_size = static_cast<float>(run->DoubleFontSize()) / 2.0F;
  properties.fore_color = run->ForeColor();
  properties.hidden = run->Hidden();
  properties.italic = run->FontItalic();
  properties.strikeout = static_cast<int32_t>(run->FontStrikeoutType());
  // Both flags come from the one script value of the run, so at most one of them is true; for
  // normal text both are set to false, which clears a raised or lowered script when applied.
  properties.subscript = run->Script() == CharacterFormattingScript::Subscript;
  properties.superscript = run->Script() == CharacterFormattingScript::Superscript;
  properties.underline = static_cast<int32_t>(run->FontUnderlineType());
  properties.underline_color = run->UnderlineColor();
  return properties;
}

void RichEditControlHost::ApplyCharacterProperties(const PainterCharacterProperties& properties) {
  DocumentSelections& selections = Inner().Selections();
  auto* story = static_cast<PieceTable*>(selections.ActivePieceTable());
  const int32_t start = selections.Full()->NormalizedStart();
  const int32_t length = selections.Full()->Length();
  // Without selected text there is nothing to format, so a caret alone changes nothing.
  if (length == 0 || control_->IsReadOnly()) return;
  const auto apply = [&](std::unique_ptr<RunPropertyModifierBase> modifier) {
    story->Formatting().ApplyCharacterFormatting(start, length, *modifier);
  };
  // Up to ten modifiers run over the same range; wrapped together, one undo takes all of them
  // back.
  AsOneStep(*control_, Model(), [&] {
    // The condition asks whether a value is present, not whether it is true. A stored false is
    // applied and removes bold, while a missing value leaves the text as it is. The same holds for
    // the properties below.
    if (properties.bold) apply(CreateRunFontBoldModifier(*properties.bold));
    if (properties.italic) apply(CreateRunFontItalicModifier(*properties.italic));
    if (properties.font_name) apply(CreateRunFontNamePropertyModifier(*properties.font_name));
    if (properties.font_size) apply(CreateRunFontSizePropertyModifier(*properties.font_size));
    if (properties.fore_color) apply(CreateRunForeColorModifier(*properties.fore_color));
    if (properties.back_color) apply(CreateRunBackColorModifier(*properties.back_color));
    if (properties.underline)
      apply(CreateRunFontUnderlineTypeModifier(static_cast<UnderlineType>(*properties.underline)));
    if (properties.underline_color)
      apply(CreateRunUnderlineColorModifier(*properties.underline_color));
    if (properties.strikeout)
      apply(CreateRunFontStrikeoutTypeModifier(static_cast<StrikeoutType>(*properties.strikeout)));
    // Two flags are folded into one script value. Both false gives Normal, which removes an
    // existing script; if both were true, superscript would win because it is tested last.
    if (properties.subscript || properties.superscript) {
      CharacterFormattingScript script = CharacterFormattingScript::Normal;
      if (properties.subscript.value_or(false)) script = CharacterFormattingScript::Subscript;
      if (properties.superscript.value_or(false)) script = CharacterFormattingScript::Superscript;
      apply(CreateRunScriptModifier(script));
    }
  });
}

bool RichEditControlHost::IsDocumentProtected() const {
  return Model().IsDocumentProtectionEnabled();
}

bool RichEditControlHost::HasBaseStyles() const {
  return ParagraphStyleExists(u"Normal") &&
         Model().CharacterStyles().GetStyleIndexByName(u"Default Paragraph Font") >= 0;
}

void RichEditControlHost::ClearSelectionFormatting() {
  // The character formatting of the selection back to the document's defaults.
  const CharacterProperties& defaults = Model().DefaultCharacterProperties();
  // The false and None values are written out on purpose of effect: ApplyCharacterProperties skips
  // what is missing, so an unset bold would stay bold. Font name and size come from the document's
  // defaults, the size turned from half points into points.
  PainterCharacterProperties plain;
  plain.bold = false;
  plain.italic = false;
  plain.font_name = defaults.FontName();
  plain.font_size = static_cast<float>(defaults.DoubleFontSize()) / 2.0F;
  plain.fore_color = 0;
  plain.back_color = 0;
  plain.underline = static_cast<int32_t>(UnderlineType::None);
  plain.strikeout = static_cast<int32_t>(StrikeoutType::None);
  plain.subscript = false;
  plain.superscript = false;
  ApplyCharacterProperties(plain);
}

// ---- Zoom presets

std::optional<std::pair<double, double>> RichEditControlHost::FirstPagePixelSize() const {
  const InnerRichEditControl* inner = control_->GetInnerControl();
  if (inner == nullptr || inner->GetDocumentModelOrNull() == nullptr) return std::nullopt;
  const SimpleDocumentModel& model = inner->GetSimpleDocumentModel();
  SectionCollection& sections = AsSectionCollection(model.Sections());
  if (sections.Count() == 0) return std::nullopt;
  const SectionPage& page = sections.GetItem(0)->Page();
  const DocumentModelUnitConverter& units = model.UnitConverter();
  const double width_twips = units.ModelUnitsToTwips(page.Width());
  const double height_twips = units.ModelUnitsToTwips(page.Height());
  // A twip is 1/1440 inch, so 12240 twips at 96 dpi give 816 pixels. The two directions use their
  // own dpi, and the zoom of the view is not included.
  return std::pair{width_twips * control_->DocumentServer().DpiX() / 1440.0,
                   height_twips * control_->DocumentServer().DpiY() / 1440.0};
}

int32_t RichEditControlHost::ControlWidth() const { return control_->width(); }

int32_t RichEditControlHost::ControlClientHeight() const { return control_->height(); }

std::pair<float, float> RichEditControlHost::ZoomLimits() const {
  const InnerRichEditControl* inner = control_->GetInnerControl();
  if (inner == nullptr || inner->GetDocumentModelOrNull() == nullptr) {
    // Without a document the fixed limits of the options class are returned; with one, the limits
    // set in its own options apply.
    return {RichEditBehaviorOptions::kMinZoomFactorLimit,
            RichEditBehaviorOptions::kMaxZoomFactorLimit};
  }
  const RichEditBehaviorOptions& behavior = inner->DocumentOptions().BehaviorOptions();
  return {behavior.MinZoomFactor(), behavior.MaxZoomFactor()};
}

void RichEditControlHost::SetActiveViewZoom(float zoom) {
  // Does nothing when no view is active. The value is passed on as given, so callers can use
  // ZoomLimits to find the allowed range.
  if (RichEditView* view = control_->ViewHost().ActiveView()) view->SetZoomFactor(zoom);
}

void RichEditControlHost::SetPrintLayoutZoom(float zoom, std::optional<int32_t> max_pages_per_row) {
  // The view is taken from the repository and not from the active view, so the print layout gets
  // its zoom even while another view is shown.
  PrintLayoutView& view = control_->ViewRepository()->PrintLayout();
  view.SetZoomFactor(zoom);
  // No value means that the current limit of pages per row stays.
  if (max_pages_per_row) view.SetMaxHorizontalPageCount(*max_pages_per_row);
  control_->update();
}

std::string RichEditControlHost::SaveDocumentToBytes(RichEditDocumentFormat format) {
  MemoryStream stream;
  control_->DocumentServer().SaveDocument(stream, format);
  const std::vector<uint8_t>& data = stream.Data();
  // The string serves as a byte container: a saved file can contain zero bytes, so its length must
  // come from size(). The bytes are copied because the stream ends with this call.
  return {data.begin(), data.end()};
}

}  // namespace qw
