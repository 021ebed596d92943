// Creating, deleting and selecting named bookmarks, and the commands that open the bookmark
// dialog. The dialog runs the create, delete and select commands with what the user chose; its
// add-with-replace flow is `AddBookmarkReplacing` below, so a dialog of any toolkit behaves alike.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "commands/core/command_texts.h"
#include "commands/core/simple_command.h"
#include "commands/navigation/selection_command.h"
#include "view/options/dialog_requests.h"

namespace qw {

class Bookmark;

struct BookmarkRequest {};

// Enabled while the control is editable, bookmarks are neither disabled nor hidden and the
// selection may be edited; hidden with the capability.
class BookmarkCommandBase : public RichEditMenuItemSimpleCommand {
 public:
  using RichEditMenuItemSimpleCommand::RichEditMenuItemSimpleCommand;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
};

// The bookmark over `length` characters from `position` of the active story, one undo step. The
// name is taken as it is: the story resolves a taken name when the document asks it to.
class CreateBookmarkCoreCommand final : public BookmarkCommandBase {
 public:
  CreateBookmarkCoreCommand(IRichEditControl& control, int32_t position, int32_t length,
                            std::u16string name)
      : BookmarkCommandBase(control),
        position_(position),
        length_(length),
        name_(std::move(name)) {}
  std::u16string GetDescription() const override { return u"InternalError"; }
  std::u16string GetMenuCaption() const override { return u"InternalError"; }

 protected:
  void ExecuteCore() override;

 private:
  int32_t position_;
  int32_t length_;
  std::u16string name_;
};

// One bookmark from the start of the selection's first range to the end of its last.
class CreateBookmarkCommand final
    : public CommandWithTexts<BookmarkCommandBase,
                              CommandStringId::RichEditCommandCreateBookmarkDescription,
                              CommandStringId::RichEditCommandCreateBookmarkMenuCaption> {
 public:
  CreateBookmarkCommand(IRichEditControl& control, std::u16string name)
      : CommandWithTexts(control), name_(std::move(name)) {}

 protected:
  void ExecuteCore() override;

 private:
  std::u16string name_;
};

// Raises when the bookmark is no longer in its story's collection (another edit removed it
// while the dialog was open); nothing changes then.
class DeleteBookmarkCommand final
    : public CommandWithTexts<BookmarkCommandBase,
                              CommandStringId::RichEditCommandDeleteBookmarkDescription,
                              CommandStringId::RichEditCommandDeleteBookmarkMenuCaption> {
 public:
  DeleteBookmarkCommand(IRichEditControl& control, Bookmark& bookmark)
      : CommandWithTexts(control), bookmark_(&bookmark) {}

 protected:
  void ExecuteCore() override;

 private:
  Bookmark* bookmark_;
};

// Selects exactly the bookmark's range (other ranges go) and scrolls the caret about 30 % down
// the view. Enabled in a read-only document too: selecting changes nothing.
class SelectBookmarkCommand final
    : public CommandWithTexts<RichEditSelectionCommand,
                              CommandStringId::RichEditCommandSelectBookmarkDescription,
                              CommandStringId::RichEditCommandSelectBookmarkMenuCaption> {
 public:
  SelectBookmarkCommand(IRichEditControl& control, const Bookmark& bookmark)
      : CommandWithTexts(control), bookmark_(&bookmark) {}

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  bool ShouldKeepCaretX() const override { return false; }
  bool UseSelectionStartAsCurrent() const override { return false; }
  bool ExtendsSelection() const override { return true; }
  DocumentLayoutDetailsLevel RequiredDetailsLevel() const override;
  bool CanChangePosition(const DocumentModelPosition& /*current*/) const override { return true; }
  int32_t CalculateNewPosition(const DocumentModelPosition& current) override {
    return current.LogPosition();
  }
  void ChangeSelection(Selection& selection) override;
  std::unique_ptr<Command> CreateEnsureCaretVisibleVerticallyCommand() override;

 private:
  const Bookmark* bookmark_;
};

// Asks the control for its bookmark dialog; its description is its caption, "Bookmark...".
class ShowBookmarkFormCommand
    : public CommandWithTexts<BookmarkCommandBase,
                              CommandStringId::RichEditCommandBookmarkMenuCaption,
                              CommandStringId::RichEditCommandBookmarkMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ShowBookmarkForm; }
  std::u16string GetImageName() const override { return u"Actions\\Bookmark.png"; }
  bool ShowsModalDialog() const override { return true; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ExecuteCore() override;
};

// The context menu's entry for the same dialog.
class CreateBookmarkContextMenuItemCommand final : public ShowBookmarkFormCommand {
 public:
  using ShowBookmarkFormCommand::ShowBookmarkFormCommand;
  RichEditCommandId Id() const override { return RichEditCommandId::CreateBookmark; }
};

// The dialog's add button: enabled for a name the model accepts (trimmed, a letter first, then
// letters, digits or "_").
bool CanAddBookmark(std::u16string_view typed_name);

enum class AddBookmarkResult : uint8_t { Added, Declined, Invalid };

// The dialog's add: a bookmark of exactly this name (case included) in the active story is
// replaced only after the control's question is answered yes; the old bookmark's deletion and
// the new one go into one undo step, so one undo brings the old one back.
AddBookmarkResult AddBookmarkReplacing(IRichEditControl& control, std::u16string_view typed_name);

// The dialog's "Go To": only a bookmark of the active story is selected; false otherwise.
bool GoToBookmark(IRichEditControl& control, const Bookmark& bookmark);

}  // namespace qw
