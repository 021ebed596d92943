// Inserting a picture from a file: the open dialog chooses the file and its importer, the core
// loads the picture and inserts it at the caret, scaled down to fit the caret's column (at full
// size in the simple view, which has no columns to fit). A file that is no picture shows "The
// specified image is not valid." and changes nothing, the selection included.
#pragma once

#include <memory>

#include "commands/core/command_texts.h"
#include "commands/editing/insert_object_command.h"
#include "formats/core/import_export_helpers.h"
#include "model/images/office_image.h"

namespace qw {

using PictureImportSource = ImportSource<OfficeImageFormat, PictureImporterResult>;

// A picture file chosen in the open dialog and loaded once for insertion: what the inline and the
// floating picture cores share.
class ChosenPicture {
 public:
  ChosenPicture();
  ~ChosenPicture();
  ChosenPicture(const ChosenPicture&) = delete;
  ChosenPicture& operator=(const ChosenPicture&) = delete;

  // Owned from here on.
  void SetSource(std::unique_ptr<PictureImportSource> source);
  // True once the picture is loaded; any failure of the importer or the file gives false.
  [[nodiscard]] bool Load(CustomDocumentModel& model);
  // The loaded picture: only after Load answered true.
  OfficeImageReference& Image() const { return *image_; }

 private:
  std::unique_ptr<OfficeImageReference> image_;
  std::unique_ptr<PictureImportSource> source_;
};

class InsertPictureCoreCommand final
    : public CommandWithTexts<InsertObjectCommandBase,
                              CommandStringId::RichEditCommandInsertPictureDescription,
                              CommandStringId::RichEditCommandInsertPictureMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  ~InsertPictureCoreCommand() override;
  std::u16string GetImageName() const override { return u"Content\\Image.png"; }

  ChosenPicture& Picture() { return picture_; }
  void ModifyModelAtCaret() override;
  // The scale a picture gets at a laid-out position (insert_object_command.h).
  static int32_t CalculateImageScale(const OfficeImageReference& image,
                                     const DocumentLayoutPosition& position) {
    return qw::CalculateImageScale(image, position);
  }

 protected:
  DocumentLayoutDetailsLevel RequiredDetailsLevel() const override {
    return DocumentLayoutDetailsLevel::Column;
  }

 private:
  ChosenPicture picture_;
};

// A transacted insertion that first asks a dialog; a cancelled dialog does nothing.
class InsertDialogCommand : public TransactedInsertObjectCommand {
 public:
  using TransactedInsertObjectCommand::TransactedInsertObjectCommand;
  bool ShowsModalDialog() const override { return true; }
  void ForceExecute(ICommandUIState& state) override;

 protected:
  virtual bool ShowDialog() = 0;
};

// Asks the open dialog for a picture file, then hands it to the insert child: a cancelled dialog
// does nothing, a file that is no picture shows "The specified image is not valid." and changes
// nothing.
class InsertPictureFileCommand : public InsertDialogCommand {
 public:
  using InsertDialogCommand::InsertDialogCommand;
  ~InsertPictureFileCommand() override;

 protected:
  // The open dialog over the picture importers; false when cancelled or without dialogs.
  bool ShowDialog() override;
  // The source goes to the insert child; only a picture that loads runs the children.
  void ExecuteAvailableCommands(ICommandUIState& state) override;
  // The insert child's picture.
  virtual ChosenPicture& InsertChildPicture() = 0;

 private:
  std::unique_ptr<PictureImportSource> import_source_;
};

class InsertPictureCommand final : public InsertPictureFileCommand {
 public:
  explicit InsertPictureCommand(IRichEditControl& control);
  ~InsertPictureCommand() override;
  RichEditCommandId Id() const override { return RichEditCommandId::InsertPicture; }
  // The transacted rule, then the inline-pictures capability and the protection.
  void UpdateUIState(ICommandUIState& state) override;

 protected:
  std::unique_ptr<Command> CreateInsertChildCommand() override;
  ChosenPicture& InsertChildPicture() override {
    // The insert child of this command is always the picture core.
    return static_cast<InsertPictureCoreCommand*>(GetInsertCommand())->Picture();
  }
};

}  // namespace qw
