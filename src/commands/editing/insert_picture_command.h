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

class InsertPictureCoreCommand final
    : public CommandWithTexts<InsertObjectCommandBase,
                              CommandStringId::RichEditCommandInsertPictureDescription,
                              CommandStringId::RichEditCommandInsertPictureMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  ~InsertPictureCoreCommand() override;
  std::u16string GetImageName() const override { return u"Content\\Image.png"; }

  // The core owns the source from here on.
  void SetImportSource(std::unique_ptr<PictureImportSource> source) {
    import_source_ = std::move(source);
  }
  // True once the picture is loaded; any failure of the importer or the file gives false.
  [[nodiscard]] bool LoadImageFromSource();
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
  std::unique_ptr<OfficeImageReference> image_;
  std::unique_ptr<PictureImportSource> import_source_;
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

class InsertPictureCommand final : public InsertDialogCommand {
 public:
  explicit InsertPictureCommand(IRichEditControl& control);
  ~InsertPictureCommand() override;
  RichEditCommandId Id() const override { return RichEditCommandId::InsertPicture; }
  // The transacted rule, then the inline-pictures capability and the protection.
  void UpdateUIState(ICommandUIState& state) override;

 protected:
  // The open dialog over the picture importers; false when cancelled or without dialogs.
  bool ShowDialog() override;
  std::unique_ptr<Command> CreateInsertChildCommand() override;
  // The source goes to the core; only a picture that loads runs the children.
  void ExecuteAvailableCommands(ICommandUIState& state) override;

 private:
  std::unique_ptr<PictureImportSource> import_source_;
};

}  // namespace qw
