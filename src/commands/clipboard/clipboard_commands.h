// Copy, cut and paste.
//
// Copy hands the selection to the copy selection manager, which writes it to the control's
// clipboard; cut is copy and then deleting the selection. Paste is one undo step: the selection is
// deleted and then the first candidate format that the paste source offers is inserted. Each
// candidate reads one format through an IPasteSource (rich text, HTML, plain text, a bitmap, a
// metafile, dropped picture files, one dropped document). A candidate that raises counts as not
// run, what it did is taken back, and the next is tried; when every candidate raises, the whole
// paste is taken back (the deleted selection included) and the last error reaches the caller.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/core/command_texts.h"
#include "commands/editing/insert_object_command.h"
#include "model/copy/insert_converted_content.h"
#include "model/core/document_format.h"
#include "model/core/geometry.h"
#include "model/core/history_rollback.h"

namespace qw {

class CopySelectionManager;
class DocumentSelections;
class IDataObject;
class OfficeImage;
class DataObjectPasteSource;
class SimpleDocumentModel;

class CopySelectionCommand
    : public CommandWithTexts<RichEditCaretBasedCommand,
                              CommandStringId::RichEditCommandCopySelectionDescription,
                              CommandStringId::RichEditCommandCopySelectionMenuCaption> {
 public:
  explicit CopySelectionCommand(IRichEditControl& control);
  ~CopySelectionCommand() override;

  RichEditCommandId Id() const override { return RichEditCommandId::CopySelection; }
  std::u16string GetImageName() const override { return u"Edit\\Copy.png"; }
  bool FixLastParagraph();
  void SetFixLastParagraph(bool value);
  // Whether the last run put the selection on the clipboard: false without a clipboard, or when
  // the clipboard refused the content.
  bool Copied() const { return copied_; }

 protected:
  // A manager with the standard options.
  virtual std::unique_ptr<CopySelectionManager> CreateCopySelectionManager();
  CopySelectionManager& Manager();
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ExecuteCore() override;

 private:
  std::unique_ptr<CopySelectionManager> copy_selection_manager_;
  bool copied_ = false;
};

// Not one undo step: the copy changes nothing, the delete is its own. The selection is deleted only
// once the clipboard holds it, so a cut never loses text.
class CutSelectionCommand final
    : public CommandWithTexts<MultiCommand, CommandStringId::RichEditCommandCutSelectionDescription,
                              CommandStringId::RichEditCommandCutSelectionMenuCaption> {
 public:
  explicit CutSelectionCommand(IRichEditControl& control);
  RichEditCommandId Id() const override { return RichEditCommandId::CutSelection; }
  std::u16string GetImageName() const override { return u"Edit\\Cut.png"; }
  // The children's state, then the Cut capability on an editable control; disabled while the
  // control has no clipboard.
  void UpdateUIState(ICommandUIState& state) override;

 protected:
  void CreateCommands() override;
  // The copy, then the delete when the copy reached the clipboard.
  void ExecuteAvailableCommands(ICommandUIState& state) override;
  MultiCommandExecutionMode ExecutionMode() const override {
    return MultiCommandExecutionMode::ExecuteAllAvailable;
  }
  MultiCommandUpdateUIStateMode UpdateUIStateMode() const override {
    return MultiCommandUpdateUIStateMode::EnableIfAllAvailable;
  }
};

// One candidate: reads one format of the paste source and inserts it at the selection's end.
class PasteContentCommandBase
    : public CommandWithTexts<InsertObjectCommandBase,
                              CommandStringId::RichEditCommandPasteDescription,
                              CommandStringId::RichEditCommandPasteMenuCaption> {
 public:
  explicit PasteContentCommandBase(IRichEditControl& control);

  // Undefined: the candidate is not bound to one document format.
  virtual RichEditDocumentFormat Format() const { return RichEditDocumentFormat::Undefined; }
  virtual const IPasteSource& PasteSource() const { return *paste_source_; }
  // Null stands for the empty source.
  virtual void SetPasteSource(std::shared_ptr<const IPasteSource> value);
  virtual bool IsDataAvailable() = 0;
  // True when its failure ends the paste instead of letting the next candidate try.
  virtual bool FailureEndsPaste() const { return false; }

 protected:
  // Editable, the data there, and the selection editable under protection.
  void UpdateUIStateCore(ICommandUIState& state) override;
  const std::shared_ptr<const IPasteSource>& SharedPasteSource() const { return paste_source_; }
  // Where the content goes: the selection's end.
  int32_t InsertionPosition() const;

 private:
  std::shared_ptr<const IPasteSource> paste_source_;
};

// A candidate whose content goes through an intermediate model: the model's paste command does
// the work, made on first use for the active story.
class PasteContentConvertedToDocumentModelCommandBase : public PasteContentCommandBase {
 public:
  using PasteContentCommandBase::PasteContentCommandBase;
  ~PasteContentConvertedToDocumentModelCommandBase() override;

  RichEditDocumentFormat Format() const override;
  void SetPasteSource(std::shared_ptr<const IPasteSource> value) override;
  bool IsDataAvailable() override;
  // The inner command's paste; a lone floating object goes to the paragraph's start.
  void ModifyModelAtCaret() override;

 protected:
  // Null when there is nothing to paste from.
  virtual std::unique_ptr<PieceTablePasteContentConvertedToDocumentModelCommandBase>
  CreateInnerCommand() = 0;
  PieceTablePasteContentConvertedToDocumentModelCommandBase* InnerCommand();

 private:
  std::unique_ptr<PieceTablePasteContentConvertedToDocumentModelCommandBase> inner_command_;
  bool inner_command_made_ = false;
};

class PasteRtfTextCommand
    : public CommandWithTexts<PasteContentConvertedToDocumentModelCommandBase,
                              CommandStringId::RichEditCommandPasteRtfTextDescription,
                              CommandStringId::RichEditCommandPasteRtfTextMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;

 protected:
  std::unique_ptr<PieceTablePasteContentConvertedToDocumentModelCommandBase> CreateInnerCommand()
      override;
};

// "HTML Format": the page is read whole and the copied fragment of it goes in.
class PasteHtmlTextCommand
    : public CommandWithTexts<PasteContentConvertedToDocumentModelCommandBase,
                              CommandStringId::RichEditCommandPasteHtmlTextDescription,
                              CommandStringId::RichEditCommandPasteHtmlTextMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;

 protected:
  std::unique_ptr<PieceTablePasteContentConvertedToDocumentModelCommandBase> CreateInnerCommand()
      override;
};

// "UnicodeText", else "Text", as plain text.
class PastePlainTextCommand final
    : public CommandWithTexts<PasteContentCommandBase,
                              CommandStringId::RichEditCommandPastePlainTextDescription,
                              CommandStringId::RichEditCommandPastePlainTextMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::PlainText; }
  bool IsDataAvailable() override;
  void ModifyModelAtCaret() override;
};

// "Bitmap" as an inline picture, scaled down (the same percentage for both axes) to fit the
// caret's column.
class PasteImageCommand
    : public CommandWithTexts<PasteContentCommandBase,
                              CommandStringId::RichEditCommandPasteImageDescription,
                              CommandStringId::RichEditCommandPasteImageMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  bool IsDataAvailable() override;
  void ModifyModelAtCaret() override;

  // False without an image or where the document allows no inline pictures.
  bool InsertImage(const std::shared_ptr<OfficeImage>& image, const Rect& bounds);
  // The column that holds the caret, in layout units; an unbounded rectangle when the caret
  // cannot be laid out down to its column.
  Rect GetColumnBounds();
  // The percentage for both axes that fits the picture into the bounds; 100 when it fits.
  int32_t CalculateImageScale(const OfficeImage& image, const Rect& bounds);

 protected:
  // The picture of the "Bitmap" data; null without one. Data that is no picture raises.
  virtual std::shared_ptr<OfficeImage> GetImage();
  Rect GetMaxImageBounds() { return GetColumnBounds(); }
  bool InsertImageFitted(const std::shared_ptr<OfficeImage>& image) {
    return InsertImage(image, GetMaxImageBounds());
  }
};

// Available for "EnhancedMetafile"; inserts the clipboard's bitmap form of it.
class PasteMetafileCommand final
    : public CommandWithTexts<PasteImageCommand,
                              CommandStringId::RichEditCommandPasteMetafileImageDescription,
                              CommandStringId::RichEditCommandPasteMetafileImageMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  bool IsDataAvailable() override;
};

// The dropped files that are pictures, one after another; other files are skipped.
class PasteImagesFromFilesCommand final
    : public CommandWithTexts<PasteContentCommandBase,
                              CommandStringId::RichEditCommandPasteFilesDescription,
                              CommandStringId::RichEditCommandPasteFilesMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  bool IsDataAvailable() override;
  void ModifyModelAtCaret() override;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;

 private:
  void InsertImageFromFile(const std::u16string& file_name, const Rect& bounds);
};

// One dropped document of a format the program reads replaces the open document, after the
// closing question when the document is modified.
class PasteLoadDocumentFromFileCommand final
    : public CommandWithTexts<PasteContentCommandBase,
                              CommandStringId::RichEditCommandPasteFilesDescription,
                              CommandStringId::RichEditCommandPasteFilesMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  bool IsDataAvailable() override;
  // A load that fails raises, and the error reaches the caller: the file was meant as a document,
  // not as a file to embed.
  void ModifyModelAtCaret() override;
  bool FailureEndsPaste() const override { return true; }

 protected:
  virtual bool CanLoadFile(const std::u16string& file_name);
};

// Where a paste or drop started: what the open transaction held and where the selection was.
// Rollback takes back what was recorded since and puts the selection back.
class PasteRollbackPoint {
 public:
  explicit PasteRollbackPoint(const RichEditCommand& command);
  void Rollback();

 private:
  SimpleDocumentModel& model_;
  DocumentSelections& selections_;
  HistoryRollbackPoint history_;
  int32_t start_;
  int32_t end_;
};

// The names of the paste source's "FileDrop" block, checked against the block.
std::vector<std::u16string> GetFileDropList(const IPasteSource& source);

// The candidates in order; the first one that is available and does not raise does the paste.
class PasteSelectionCoreCommand
    : public CommandWithTexts<MultiCommand, CommandStringId::RichEditCommandPasteDescription,
                              CommandStringId::RichEditCommandPasteMenuCaption> {
 public:
  using CandidateFactory =
      std::function<std::unique_ptr<PasteContentCommandBase>(IRichEditControl&)>;

  PasteSelectionCoreCommand(IRichEditControl& control, std::shared_ptr<const IPasteSource> source);

  RichEditDocumentFormat Format() const { return format_; }
  // A different format builds the candidate list again.
  void SetFormat(RichEditDocumentFormat value);
  const std::shared_ptr<const IPasteSource>& PasteSource() const { return paste_source_; }
  // Whether the last paste had a candidate that did its work, and the error of the last candidate
  // that raised (null when none did).
  bool Delivered() const { return delivered_; }
  const std::exception_ptr& PasteException() const { return paste_exception_; }

  // The HTML candidate: PasteHtmlTextCommand unless replaced; while none is set (null), the
  // entry is skipped.
  static void SetHtmlCandidateFactory(CandidateFactory factory);

 protected:
  struct DeferCandidates {};
  // For a derived class, which builds the list itself once it is complete.
  PasteSelectionCoreCommand(IRichEditControl& control, std::shared_ptr<const IPasteSource> source,
                            DeferCandidates);
  void CreateCommands() override;
  void BuildCandidates();
  // Keeps the candidate when the format allows it, and gives it the paste source.
  void AddCandidate(std::unique_ptr<PasteContentCommandBase> candidate);
  static std::unique_ptr<PasteContentCommandBase> CreateHtmlCandidate(IRichEditControl& control);
  void ExecuteAvailableCommands(ICommandUIState& state) override;
  // A candidate that raises counts as not run; what it did is taken back.
  bool ExecuteChildCommand(Command& child, ICommandUIState& state) override;
  MultiCommandExecutionMode ExecutionMode() const override {
    return MultiCommandExecutionMode::ExecuteFirstAvailable;
  }
  MultiCommandUpdateUIStateMode UpdateUIStateMode() const override {
    return MultiCommandUpdateUIStateMode::EnableIfAnyAvailable;
  }
  void SetPasteSourceWithoutRebuild(std::shared_ptr<const IPasteSource> source);

 private:
  RichEditDocumentFormat format_ = RichEditDocumentFormat::Undefined;
  std::shared_ptr<const IPasteSource> paste_source_;
  std::exception_ptr paste_exception_;
  bool delivered_ = false;
};

// A drop from another program: no HTML and no metafile candidate, and the document file first.
class PasteDataObjectCoreCommand final : public PasteSelectionCoreCommand {
 public:
  PasteDataObjectCoreCommand(IRichEditControl& control, std::shared_ptr<IDataObject> data_object);
  const std::shared_ptr<IDataObject>& DataObject() const;
  void SetDataObject(std::shared_ptr<IDataObject> value);

 protected:
  void CreateCommands() override;

 private:
  std::shared_ptr<DataObjectPasteSource> source_;
};

// Deletes the selection and pastes the clipboard, as one undo step.
class PasteSelectionCommand final
    : public CommandWithTexts<TransactedInsertObjectCommand,
                              CommandStringId::RichEditCommandPasteDescription,
                              CommandStringId::RichEditCommandPasteMenuCaption> {
 public:
  explicit PasteSelectionCommand(IRichEditControl& control);
  RichEditCommandId Id() const override { return RichEditCommandId::PasteSelection; }
  std::u16string GetImageName() const override { return u"Edit\\Paste.png"; }
  RichEditDocumentFormat Format() const;
  void SetFormat(RichEditDocumentFormat value);
  void UpdateUIState(ICommandUIState& state) override;

 protected:
  // The whole selection goes, the last paragraph mark too when it is selected.
  bool ShouldKeepLastParagraph() const override { return false; }
  std::unique_ptr<Command> CreateInsertChildCommand() override;
  // When no candidate delivered although one was tried, the delete is taken back too and the
  // candidate's error raised.
  void ExecuteAvailableCommands(ICommandUIState& state) override;
  PasteSelectionCoreCommand& Core() const;
};

}  // namespace qw
