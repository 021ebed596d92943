/*
 * Carries out copy, cut and paste between the document's selection and the clipboard or a dropped
 * data object. A paste is a list of candidate commands in order of preference, all reading the
 * same paste source; PasteSelectionCoreCommand builds the list and runs each candidate behind its
 * own history rollback point, noting success or the last failure. PasteSelectionCommand wraps that
 * core, and when nothing was delivered and a candidate failed, it restores text and selection and
 * raises the failure again. Cut runs its delete only after the copy has reported success.
 */
#include "commands/clipboard/clipboard_commands.h"

#include <filesystem>
#include <fstream>
#include <utility>

#include "base/exception.h"
#include "commands/editing/delete_commands.h"
#include "formats/core/document_content.h"
#include "formats/core/paste_rtf_text_command.h"
#include "formats/html/import/html_paste_commands.h"
#include "model/copy/copy_selection_manager.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/history_rollback.h"
#include "model/core/layout_unit_converters.h"
#include "model/core/rich_edit_options.h"
#include "model/core/selection_ranges.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/images/office_image.h"
#include "model/story/inline_picture_run.h"
#include "model/story/selection.h"
#include "platform/input/clipboard.h"
#include "platform/input/clipboard_formats.h"
#include "platform/input/paste_source.h"
#include "view/core/rich_edit_control.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {
namespace {

// A dropped file is read whole: files beyond this size are not pictures anyone drops.
constexpr std::uintmax_t kMaxDroppedFileSize = kMaxClipboardDataSize;

// Answers an empty vector for whatever cannot be used: no regular file, an empty or oversized one,
// or a failed read. Callers therefore need a single test.
std::vector<uint8_t> ReadDroppedFile(const std::u16string& file_name) {
  std::error_code error;
  const std::filesystem::path path(file_name);
  // Tested before opening, so a directory, pipe or device is never read.
  if (!std::filesystem::is_regular_file(path, error)) return {};
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // The limit is checked before the buffer is allocated, so the size of the file cannot dictate an
  // arbitrary allocation.
  if (error || size == 0 || size > kMaxDroppedFileSize) return {};
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The file may have shrunk since its size was taken, or may not have opened at all, which reads
  // 0 bytes; a partial picture is not passed on.
  if (file.gcount() != static_cast<std::streamsize>(bytes.size())) return {};
  return bytes;
}

// One factory for all controls, held in a function-local static so that it exists whenever it is
// first asked for. It starts out making PasteHtmlTextCommand.
PasteSelectionCoreCommand::CandidateFactory& HtmlCandidateFactory() {
  static PasteSelectionCoreCommand::CandidateFactory factory = [](IRichEditControl& control) {
    return std::make_unique<PasteHtmlTextCommand>(control);
  };
  return factory;
}

}  // namespace

// Copy ------------------------------------------------------------------------------------------

CopySelectionCommand::CopySelectionCommand(IRichEditControl& control) : CommandWithTexts(control) {}

CopySelectionCommand::~CopySelectionCommand() = default;

std::unique_ptr<CopySelectionManager> CopySelectionCommand::CreateCopySelectionManager() {
  return std::make_unique<CopySelectionManager>();
}

// Creates the manager on first use and then keeps it, so a FixLastParagraph value set beforehand
// still holds when ExecuteCore copies.
CopySelectionManager& CopySelectionCommand::Manager() {
  if (!copy_selection_manager_) copy_selection_manager_ = CreateCopySelectionManager();
  return *copy_selection_manager_;
}

bool CopySelectionCommand::FixLastParagraph() { return Manager().FixLastParagraph(); }

void CopySelectionCommand::SetFixLastParagraph(bool value) { Manager().SetFixLastParagraph(value); }

void CopySelectionCommand::UpdateUIStateCore(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  state.SetChecked(false);
  const SelectionRangeCollection ranges = GetSelections().Full()->GetSortedSelectionCollection();
  // The first range in sorted order decides: no range, or a first one of length 0, means there is
  // nothing to copy.
  const bool selected = ranges.Count() > 0 && ranges.First()->length > 0;
  ApplyDocumentCapabilityToUIState(state, Behavior().Copy(), selected);
}

void CopySelectionCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  // Stays false when the copy raises.
  copied_ = false;
  copied_ = Manager().CopyToClipboard(GetActivePieceTable(),
                                      GetSelections().Full()->GetSortedSelectionCollection());
}

CutSelectionCommand::CutSelectionCommand(IRichEditControl& control) : CommandWithTexts(control) {
  CreateCommands();
}

// The order is fixed: ExecuteAvailableCommands takes the first child as the copy, with an
// unchecked cast, and the last as the delete.
void CutSelectionCommand::CreateCommands() {
  AddCommand(std::make_unique<CopySelectionCommand>(RichEditControl()));
  AddCommand(std::make_unique<DeleteNonEmptySelectionCommand>(RichEditControl()));
}

void CutSelectionCommand::UpdateUIState(ICommandUIState& state) {
  MultiCommand::UpdateUIState(state);
  // The outcome of the children's own check goes in as the condition, so the cut capability cannot
  // enable what they ruled out. Without a clipboard service the text would have nowhere to go.
  ApplyEditableCapabilityWithCondition(state, Behavior().Cut(),
                                       state.Enabled() && GetService<IClipboard>() != nullptr);
}

void CutSelectionCommand::ExecuteAvailableCommands(ICommandUIState& state) {
  // Uses a fresh state for each question, so that asking a child does not alter the state the
  // command was called with.
  const auto available = [](Command& child) {
    const std::unique_ptr<ICommandUIState> child_state = child.CreateDefaultCommandUIState();
    child.UpdateUIState(*child_state);
    return child_state->Enabled() && child_state->Visible();
  };
  auto& copy = static_cast<CopySelectionCommand&>(*Commands().front());
  if (!available(copy)) return;
  ExecuteChildCommand(copy, state);
  // Text the clipboard did not take stays where it is.
  if (!copy.Copied()) return;
  Command& remove = *Commands().back();
  // Asked only after the copy has run. If the selection cannot be deleted, the cut ends as a plain
  // copy.
  if (available(remove)) ExecuteChildCommand(remove, state);
}

// Candidates ------------------------------------------------------------------------------------

PasteContentCommandBase::PasteContentCommandBase(IRichEditControl& control)
    : CommandWithTexts(control), paste_source_(std::make_shared<EmptyPasteSource>()) {}

void PasteContentCommandBase::SetPasteSource(std::shared_ptr<const IPasteSource> value) {
  // A null source becomes an empty one, so the candidates can use PasteSource() without a null
  // check.
  paste_source_ = value ? std::move(value) : std::make_shared<EmptyPasteSource>();
}

void PasteContentCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  // The source is not queried at all when the control cannot be edited.
  state.SetEnabled(IsControlEditable() && IsDataAvailable());
  state.SetVisible(true);
  state.SetChecked(false);
  ApplyCharacterProtectionToUIState(state);
}

int32_t PasteContentCommandBase::InsertionPosition() const { return GetSelections().Full()->End(); }

PasteContentConvertedToDocumentModelCommandBase::
    ~PasteContentConvertedToDocumentModelCommandBase() = default;

PieceTablePasteContentConvertedToDocumentModelCommandBase*
PasteContentConvertedToDocumentModelCommandBase::InnerCommand() {
  // Made on first use, when the derived class is complete (its factory may need its fields).
  if (!inner_command_made_) {
    // A flag of its own, because a factory may answer null: testing the pointer would call it
    // again each time. Null then means that there is no data and no format.
    inner_command_made_ = true;
    inner_command_ = CreateInnerCommand();
    if (inner_command_) inner_command_->SetPasteSource(SharedPasteSource());
  }
  return inner_command_.get();
}

// Asking for the format may have to create the inner command first, which is why constness is cast
// away.
RichEditDocumentFormat PasteContentConvertedToDocumentModelCommandBase::Format() const {
  return const_cast<PasteContentConvertedToDocumentModelCommandBase*>(this)->InnerCommand()
             ? inner_command_->Format()
             : RichEditDocumentFormat::Undefined;
}

void PasteContentConvertedToDocumentModelCommandBase::SetPasteSource(
    std::shared_ptr<const IPasteSource> value) {
  PasteContentCommandBase::SetPasteSource(std::move(value));
  // AddCandidate may ask for Format(), and so create the inner command, before it hands over the
  // real source. Without this line the inner command would go on reading the empty one.
  if (inner_command_) inner_command_->SetPasteSource(SharedPasteSource());
}

bool PasteContentConvertedToDocumentModelCommandBase::IsDataAvailable() {
  return InnerCommand() != nullptr && inner_command_->IsDataAvailable();
}

std::unique_ptr<PieceTablePasteContentConvertedToDocumentModelCommandBase>
PasteRtfTextCommand::CreateInnerCommand() {
  // The piece table is the one active when the inner command is first needed, which may be earlier
  // than the paste itself.
  return std::make_unique<PieceTablePasteRtfTextCommand>(GetActivePieceTable());
}

void PasteContentConvertedToDocumentModelCommandBase::ModifyModelAtCaret() {
  PieceTablePasteContentConvertedToDocumentModelCommandBase* inner = InnerCommand();
  if (inner == nullptr) return;
  // Must be set before Execute, which does the insertion.
  inner->SetForceInsertFloatingObjectAtParagraphStart(true);
  inner->Execute();
}

std::unique_ptr<PieceTablePasteContentConvertedToDocumentModelCommandBase>
PasteHtmlTextCommand::CreateInnerCommand() {
  return std::make_unique<html::PieceTablePasteHtmlClipboardDataCommand>(GetActivePieceTable());
}

bool PastePlainTextCommand::IsDataAvailable() {
  return PasteSource().ContainsData(u"UnicodeText", false) ||
         PasteSource().ContainsData(u"Text", false) ||
         PasteSource().ContainsData(u"OEMText", false);
}

void PastePlainTextCommand::ModifyModelAtCaret() {
  std::u16string text = PasteSource().GetDataAsText(u"UnicodeText", false);
  // The fallback depends on empty text, not on a missing format, so a source that offers
  // UnicodeText without content still gets a second try.
  if (text.empty()) text = PasteSource().GetDataAsText(u"Text", false);
  if (text.empty()) return;
  GetActivePieceTable().InsertPlainText(InsertionPosition(), text, ShouldHideHiddenText());
}

bool PasteImageCommand::IsDataAvailable() { return PasteSource().ContainsData(u"Bitmap", true); }

std::shared_ptr<OfficeImage> PasteImageCommand::GetImage() {
  // The picture's own bytes (PNG on this desktop), not a handle to them; the image readers check
  // them against their limits.
  const std::vector<uint8_t> bytes = PasteSource().GetData(u"Bitmap", true);
  if (bytes.empty()) return nullptr;
  // An exception from here is not caught in this class; in a paste it reaches ExecuteChildCommand,
  // which undoes the attempt and records it.
  std::shared_ptr<OfficeImage> image = OfficeImage::CreateImage(bytes);
  // A picture without area has no scale that would fit it to a column.
  if (image == nullptr || image->SizeInPixels().cx <= 0 || image->SizeInPixels().cy <= 0)
    return nullptr;
  return image;
}

void PasteImageCommand::ModifyModelAtCaret() {
  if (std::shared_ptr<OfficeImage> image = GetImage()) InsertImageFitted(image);
}

Rect PasteImageCommand::GetColumnBounds() { return GetColumnBoundsAtCaret(GetCaretPosition()); }

int32_t PasteImageCommand::CalculateImageScale(const OfficeImage& image, const Rect& bounds) {
  // A metafile's pixels count at 96 dots per inch whatever it says.
  const bool emf = image.RawFormat() == OfficeImageFormat::Emf;
  const float dpi_x = emf ? OfficeImage::kDefaultResolution : image.HorizontalResolution();
  const float dpi_y = emf ? OfficeImage::kDefaultResolution : image.VerticalResolution();
  const Size pixels = image.SizeInPixels();
  // The resolution sets the natural size: 960 pixels are 10 inches at 96 dots per inch but 5 at
  // 192. A value of 0 or less falls back to the default, so the conversion never receives it.
  const Size size = GetSimpleDocumentModel().LayoutUnitConverter().PixelsToLayoutUnits(
      pixels, dpi_x > 0 ? dpi_x : OfficeImage::kDefaultResolution,
      dpi_y > 0 ? dpi_y : OfficeImage::kDefaultResolution);
  return CalculateScaleToFit(size.cx, size.cy, bounds.Width(), bounds.Height());
}

// False when nothing was inserted, either for want of a picture or because the document does not
// allow inline pictures.
bool PasteImageCommand::InsertImage(const std::shared_ptr<OfficeImage>& image, const Rect& bounds) {
  if (image == nullptr || !GetSimpleDocumentModel().DocumentCapabilities().InlinePicturesAllowed())
    return false;
  const auto scale = static_cast<float>(CalculateImageScale(*image, bounds));
  // The same scale in both directions keeps the picture's proportions.
  InsertInlinePicture(GetActivePieceTable(), InsertionPosition(), image, scale, scale,
                      ShouldHideHiddenText());
  return true;
}

bool PasteMetafileCommand::IsDataAvailable() {
  return PasteSource().ContainsData(u"EnhancedMetafile", false);
}

std::vector<std::u16string> GetFileDropList(const IPasteSource& source) {
  return ReadFileDropList(source.GetData(u"FileDrop", true));
}

bool PasteImagesFromFilesCommand::IsDataAvailable() {
  return PasteSource().ContainsData(u"FileDrop", true);
}

void PasteImagesFromFilesCommand::UpdateUIStateCore(ICommandUIState& state) {
  PasteContentCommandBase::UpdateUIStateCore(state);
  const bool pictures = GetSimpleDocumentModel().DocumentCapabilities().InlinePicturesAllowed();
  // Passing the present enabled state as the condition keeps a command disabled that the base
  // class has already disabled.
  ApplyEditableCapabilityWithCondition(
      state, pictures ? DocumentCapability::Enabled : DocumentCapability::Disabled,
      state.Enabled());
  // Applied once more, after the base class has done so, because the capability call in between
  // works on the same state.
  ApplyCharacterProtectionToUIState(state);
}

void PasteImagesFromFilesCommand::ModifyModelAtCaret() {
  const std::vector<std::u16string> names = GetFileDropList(PasteSource());
  if (names.empty()) return;
  PasteImageCommand inserter(RichEditControl());
  // Measured once before the first insertion, so all pictures are fitted to the same column even
  // though each one changes the text around the caret.
  const Rect bounds = inserter.GetColumnBounds();
  for (const std::u16string& name : names) InsertImageFromFile(name, bounds);
}

void PasteImagesFromFilesCommand::InsertImageFromFile(const std::u16string& file_name,
                                                      const Rect& bounds) {
  // An unreadable file is skipped without an error, like one that is not a picture, so one bad
  // name does not stop the rest of the drop.
  const std::vector<uint8_t> bytes = ReadDroppedFile(file_name);
  if (bytes.empty()) return;
  std::shared_ptr<OfficeImage> image;
  try {
    image = OfficeImage::CreateImage(bytes);
  } catch (const Exception&) {
    return;  // not a picture: the other files still go in
  }
  if (image == nullptr || image->SizeInPixels().cx <= 0) return;
  // Set before the insertion, so the picture goes into the document with its file name attached.
  image->SetUri(file_name);
  PasteImageCommand(RichEditControl()).InsertImage(image, bounds);
}

bool PasteLoadDocumentFromFileCommand::CanLoadFile(const std::u16string& file_name) {
  return AutodetectDocumentFormat(GetDocumentModel(), std::filesystem::path(file_name), false) !=
         RichEditDocumentFormat::Undefined;
}

bool PasteLoadDocumentFromFileCommand::IsDataAvailable() {
  if (!PasteSource().ContainsData(u"FileDrop", true)) return false;
  const std::vector<std::u16string> names = GetFileDropList(PasteSource());
  // Exactly one file of a known format can be loaded. Several files, or an unknown format, leave
  // the drop to the other candidates, such as the one that inserts pictures.
  return names.size() == 1 && CanLoadFile(names.front());
}

void PasteLoadDocumentFromFileCommand::ModifyModelAtCaret() {
  const std::vector<std::u16string> names = GetFileDropList(PasteSource());
  // The list is read again at execution, so the count from IsDataAvailable is not taken for
  // granted.
  if (names.size() != 1) return;
  IInnerControl& inner = GetInnerControl();
  // The question only matters when there is something to lose.
  if (!inner.CanCloseExistingDocument()) return;
  const RichEditDocumentFormat format =
      AutodetectDocumentFormat(GetDocumentModel(), std::filesystem::path(names.front()), false);
  inner.LoadDocumentFromFile(names.front(), format);
}

// The paste -------------------------------------------------------------------------------------

PasteRollbackPoint::PasteRollbackPoint(const RichEditCommand& command)
    : model_(command.GetSimpleDocumentModel()),
      selections_(command.GetSelections()),
      history_(model_.History()),
      start_(selections_.Full()->Start()),
      end_(selections_.Full()->End()) {}

// The history goes back first: the saved positions refer to the text as it was and fit only once
// that text is restored. The update scope spans both steps, so they form one update of the model.
void PasteRollbackPoint::Rollback() {
  DocumentModelUpdateScope update(model_);
  history_.Rollback();
  Selection& selection = *selections_.Full();
  selection.SetStart(start_);
  selection.SetEnd(end_);
}

PasteSelectionCoreCommand::PasteSelectionCoreCommand(IRichEditControl& control,
                                                     std::shared_ptr<const IPasteSource> source)
    : PasteSelectionCoreCommand(control, std::move(source), DeferCandidates{}) {
  BuildCandidates();
}

// Leaves the candidate list empty for a derived class to fill. During this constructor a virtual
// call would reach this class's CreateCommands and not the derived one, so the derived constructor
// must call BuildCandidates itself.
PasteSelectionCoreCommand::PasteSelectionCoreCommand(IRichEditControl& control,
                                                     std::shared_ptr<const IPasteSource> source,
                                                     DeferCandidates)
    : CommandWithTexts(control),
      paste_source_(source ? std::move(source) : std::make_shared<EmptyPasteSource>()) {}

void PasteSelectionCoreCommand::SetHtmlCandidateFactory(CandidateFactory factory) {
  // Affects only lists built from now on; candidates that already exist stay. An empty factory
  // leaves HTML out, since CreateHtmlCandidate then answers null and AddCandidate skips it.
  HtmlCandidateFactory() = std::move(factory);
}

std::unique_ptr<PasteContentCommandBase> PasteSelectionCoreCommand::CreateHtmlCandidate(
    IRichEditControl& control) {
  const CandidateFactory& factory = HtmlCandidateFactory();
  return factory ? factory(control) : nullptr;
}

void PasteSelectionCoreCommand::SetFormat(RichEditDocumentFormat value) {
  // An unchanged format keeps the existing candidates. A new one needs a rebuild, because the
  // filter is applied while candidates are added.
  if (value == format_) return;
  format_ = value;
  BuildCandidates();
}

// Candidates added earlier keep the source they were given, so BuildCandidates has to follow
// before the new one takes effect.
void PasteSelectionCoreCommand::SetPasteSourceWithoutRebuild(
    std::shared_ptr<const IPasteSource> source) {
  paste_source_ = source ? std::move(source) : std::make_shared<EmptyPasteSource>();
}

void PasteSelectionCoreCommand::BuildCandidates() {
  // Without clearing first, a rebuild would add every candidate a second time.
  ClearCommands();
  CreateCommands();
}

// Takes ownership; a candidate that is filtered out is destroyed here. With a format set, only
// candidates reporting exactly that format stay, while Undefined lets all of them in.
void PasteSelectionCoreCommand::AddCandidate(std::unique_ptr<PasteContentCommandBase> candidate) {
  if (candidate == nullptr) return;
  if (format_ != RichEditDocumentFormat::Undefined && candidate->Format() != format_) return;
  candidate->SetPasteSource(paste_source_);
  AddCommand(std::move(candidate));
}

// The order of the calls is the order of preference, from rich content down to files. The source
// is examined now, not at execution, so what it holds at build time decides between HTML first and
// RTF first.
void PasteSelectionCoreCommand::CreateCommands() {
  IRichEditControl& control = RichEditControl();
  // Content from a spreadsheet or a web browser reads best as HTML.
  if (paste_source_->ContainsData(u"XML Spreadsheet", false) ||
      paste_source_->ContainsData(u"msSourceUrl", false)) {
    AddCandidate(CreateHtmlCandidate(control));
    AddCandidate(std::make_unique<PasteRtfTextCommand>(control));
  } else {
    AddCandidate(std::make_unique<PasteRtfTextCommand>(control));
    AddCandidate(CreateHtmlCandidate(control));
  }
  AddCandidate(std::make_unique<PastePlainTextCommand>(control));
  AddCandidate(std::make_unique<PasteImageCommand>(control));
  AddCandidate(std::make_unique<PasteMetafileCommand>(control));
  AddCandidate(std::make_unique<PasteImagesFromFilesCommand>(control));
}

void PasteSelectionCoreCommand::ExecuteAvailableCommands(ICommandUIState& state) {
  // Clears the outcome of an earlier run, since PasteSelectionCommand reads both values afterwards
  // and the same command object can run again.
  paste_exception_ = nullptr;
  delivered_ = false;
  MultiCommand::ExecuteAvailableCommands(state);
}

bool PasteSelectionCoreCommand::ExecuteChildCommand(Command& child, ICommandUIState& state) {
  // Cleared for each candidate, so only the failure of the last one tried is left at the end.
  paste_exception_ = nullptr;
  // Marks the history before this candidate alone, so whatever a failing one has half inserted is
  // gone before another gets its turn.
  HistoryRollbackPoint point(GetSimpleDocumentModel().History());
  try {
    child.ForceExecute(state);
  } catch (const Exception&) {
    point.Rollback();
    // The cast holds because the children come in through AddCandidate, which accepts nothing
    // else. Some failures must not be covered up by another format; these leave at once, after the
    // rollback and without being recorded.
    if (static_cast<PasteContentCommandBase&>(child).FailureEndsPaste()) throw;
    paste_exception_ = std::current_exception();
    return false;
  }
  delivered_ = true;
  return true;
}

PasteDataObjectCoreCommand::PasteDataObjectCoreCommand(IRichEditControl& control,
                                                       std::shared_ptr<IDataObject> data_object)
    : PasteSelectionCoreCommand(control, nullptr, DeferCandidates{}),
      source_(std::make_shared<DataObjectPasteSource>(std::move(data_object))) {
  // `source_` is initialised only after the base constructor has finished, so the base could not
  // have used it. The source has to be set before the build, because each candidate receives it
  // when it is added.
  SetPasteSourceWithoutRebuild(source_);
  BuildCandidates();
}

const std::shared_ptr<IDataObject>& PasteDataObjectCoreCommand::DataObject() const {
  return source_->DataObject();
}

void PasteDataObjectCoreCommand::SetDataObject(std::shared_ptr<IDataObject> value) {
  // Swaps the object inside the source that the candidates already share, so no rebuild is needed;
  // the list made by CreateCommands does not depend on the data either.
  source_->SetDataObject(std::move(value));
}

void PasteDataObjectCoreCommand::CreateCommands() {
  IRichEditControl& control = RichEditControl();
  // Comes first, so that a single document file is opened before any candidate tries to insert the
  // drop as content.
  AddCandidate(std::make_unique<PasteLoadDocumentFromFileCommand>(control));
  AddCandidate(std::make_unique<PasteRtfTextCommand>(control));
  AddCandidate(std::make_unique<PastePlainTextCommand>(control));
  AddCandidate(std::make_unique<PasteImageCommand>(control));
  AddCandidate(std::make_unique<PasteImagesFromFilesCommand>(control));
}

PasteSelectionCommand::PasteSelectionCommand(IRichEditControl& control)
    : CommandWithTexts(control) {
  CreateCommands();
}

std::unique_ptr<Command> PasteSelectionCommand::CreateInsertChildCommand() {
  const std::shared_ptr<IClipboard> clipboard = GetService<IClipboard>();
  std::shared_ptr<const IPasteSource> source;
  // Without a clipboard service the source stays null, which the core command replaces with an
  // empty one; the paste then finds no data instead of failing.
  if (clipboard != nullptr) source = std::make_shared<ClipboardPasteSource>(*clipboard);
  return std::make_unique<PasteSelectionCoreCommand>(RichEditControl(), std::move(source));
}

PasteSelectionCoreCommand& PasteSelectionCommand::Core() const {
  // The unchecked cast relies on CreateInsertChildCommand always making a
  // PasteSelectionCoreCommand; an override that makes another type would break it.
  auto* core = static_cast<PasteSelectionCoreCommand*>(GetInsertCommand());
  if (core == nullptr) ThrowInternalException();
  return *core;
}

RichEditDocumentFormat PasteSelectionCommand::Format() const { return Core().Format(); }

void PasteSelectionCommand::SetFormat(RichEditDocumentFormat value) { Core().SetFormat(value); }

void PasteSelectionCommand::UpdateUIState(ICommandUIState& state) {
  PasteSelectionCoreCommand& core = Core();
  // The core writes to a state of its own, so its verdict can be combined with the paste
  // capability before the caller's state changes.
  const std::unique_ptr<ICommandUIState> core_state = core.CreateDefaultCommandUIState();
  core.UpdateUIState(*core_state);
  const DocumentCapability paste = Behavior().Paste();
  state.SetChecked(core_state->Checked());
  if (core_state->Enabled() && core_state->Visible()) {
    ApplyEditableCapabilityWithCondition(state, paste, true);
    ApplyCharacterProtectionToUIState(state);
    return;
  }
  state.SetEnabled(false);
  // Disabled but still shown, unless the core command is invisible or the paste capability is
  // Hidden.
  state.SetVisible(core_state->Visible() && paste != DocumentCapability::Hidden);
}

void PasteSelectionCommand::ExecuteAvailableCommands(ICommandUIState& state) {
  // Taken before the base class runs, so it also covers the deletion of the selected text, which
  // lies outside the rollback points of the single candidates.
  PasteRollbackPoint point(*this);
  try {
    TransactedInsertObjectCommand::ExecuteAvailableCommands(state);
  } catch (const Exception&) {
    // Reached when a candidate's failure ends the paste, or when another step of the base command
    // raises.
    point.Rollback();
    throw;
  }
  PasteSelectionCoreCommand& core = Core();
  // One delivered candidate is enough, even if others failed before it.
  if (core.Delivered() || !core.PasteException()) return;
  // Every candidate failed: the selection the delete took must not be lost for nothing.
  point.Rollback();
  // Raises the last recorded failure only after the document is restored, so the caller learns why
  // nothing was pasted and finds the old selection in place.
  std::rethrow_exception(core.PasteException());
}

}  // namespace qw
