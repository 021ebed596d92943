/*
 * Creates, deletes and selects bookmarks and opens their dialog, with free functions on top that
 * add a bookmark by a typed name and jump to one. AddBookmarkReplacing ties the commands together:
 * it trims and validates the name, asks before replacing a bookmark of that name, then runs the
 * delete and create commands in one history transaction. Creation works on the active story,
 * whereas deletion goes to the story the bookmark belongs to.
 */
#include "commands/structure/bookmark_commands.h"

#include <string>

#include "base/exception.h"
#include "base/format.h"
#include "base/messages.h"
#include "commands/navigation/caret_visibility_commands.h"
#include "commands/structure/dialog_support.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/history.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/selection.h"
#include "model/story/simple_document_model.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/rich_edit_control.h"
#include "view/options/user_prompts.h"

namespace qw {

namespace {

// The caret line of a selected bookmark stands this far down the view.
constexpr float kSelectedBookmarkCaretPosition = 0.3F;

// The no-break space and the ideographic space count too, so a name made only of them trims to
// nothing and is refused.
bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' ||
         c == u'\u00A0' || c == u'\u3000';
}

// Only the ends are trimmed: "  a b " becomes "a b".
std::u16string Trimmed(std::u16string_view name) {
  while (!name.empty() && IsBlank(name.front())) name.remove_prefix(1);
  while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
  return std::u16string(name);
}

PieceTable& StoryOf(const Bookmark& bookmark) {
  auto* story = dynamic_cast<PieceTable*>(bookmark.PieceTable());
  // The cast gives null for a story that is no PieceTable, which ends in an exception instead of a
  // null dereference.
  if (story == nullptr)
    throw RichEditException(Str(StringId::RichEditExceptionThrowInternalException));
  return *story;
}

}  // namespace

void BookmarkCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  ApplyEditableCapabilityToUIState(state, Capability(DocumentCapabilityOption::Bookmarks));
  ApplyCharacterProtectionToUIState(state);
}

void CreateBookmarkCoreCommand::ExecuteCore() {
  GetActivePieceTable().Marks().CreateBookmark(position_, length_, name_);
}

void CreateBookmarkCommand::ExecuteCore() {
  const Selection& selection = *GetSelections().Full();
  // The bookmark spans from the first selected item to the last, gaps included: items [3, 5) and
  // [9, 12) give position 3 and length 9.
  const int32_t position = selection.First()->NormalizedStart();
  const int32_t end = selection.GetItem(selection.Count() - 1)->NormalizedEnd();
  CreateBookmarkCoreCommand(RichEditControl(), position, end - position, name_).Execute();
}

void DeleteBookmarkCommand::ExecuteCore() {
  PieceTable& story = StoryOf(*bookmark_);
  // Marks are deleted by index, so the index has to come from the same story; a bookmark no longer
  // in its list is reported as not valid.
  const int32_t index = story.Marks().Bookmarks().IndexOf(bookmark_);
  if (index < 0) {
    throw RichEditException(
        Format(Str(StringId::RichEditExceptionIsNotValid), u"Bookmark", u"Bookmark"));
  }
  story.Marks().DeleteBookmark(index);
}

void SelectBookmarkCommand::UpdateUIStateCore(ICommandUIState& state) {
  ApplyDocumentCapabilityToUIState(state, Capability(DocumentCapabilityOption::Bookmarks), true);
  // Set last, so the command stays visible whatever the capability did to the state. Character
  // protection is not applied, as selecting edits nothing.
  state.SetVisible(true);
}

DocumentLayoutDetailsLevel SelectBookmarkCommand::RequiredDetailsLevel() const {
  return DocumentLayoutDetailsLevel::Box;
}

void SelectBookmarkCommand::ChangeSelection(Selection& selection) {
  // Reduces a multiple selection first, so that the two ends set below describe the whole
  // selection.
  selection.ClearMultiSelection();
  selection.SetStart(bookmark_->Start());
  selection.SetEnd(bookmark_->End());
}

std::unique_ptr<Command> SelectBookmarkCommand::CreateEnsureCaretVisibleVerticallyCommand() {
  auto command = std::make_unique<EnsureCaretVisibleVerticallyCommand>(RichEditControl());
  command->SetRelativeCaretPosition(kSelectedBookmarkCaretPosition);
  return command;
}

void ShowBookmarkFormCommand::UpdateUIStateCore(ICommandUIState& state) {
  BookmarkCommandBase::UpdateUIStateCore(state);
  ApplyDialogSupportToUIState(RichEditControl(), state);
}

void ShowBookmarkFormCommand::ExecuteCore() {
  if (DialogRequestHandlers* requests = AvailableDialogs(RichEditControl()))
    requests->Send(BookmarkRequest{});
}

bool CanAddBookmark(std::u16string_view typed_name) {
  // Tests the trimmed name, the same form AddBookmarkReplacing stores.
  const std::u16string name = Trimmed(typed_name);
  return !name.empty() && Bookmark::IsNameValid(name);
}

AddBookmarkResult AddBookmarkReplacing(IRichEditControl& control, std::u16string_view typed_name) {
  if (!CanAddBookmark(typed_name)) return AddBookmarkResult::Invalid;
  const std::u16string name = Trimmed(typed_name);
  CreateBookmarkCommand create(control, name);
  SimpleDocumentModel& model = create.GetSimpleDocumentModel();
  Bookmark* same = nullptr;
  for (Bookmark* bookmark : create.GetActivePieceTable().Marks().GetBookmarks(true)) {
    // Names are compared exactly, so "Intro" and "intro" are different bookmarks.
    if (bookmark->Name() == name) same = bookmark;
  }
  if (same != nullptr) {
    IUserPrompts* prompts = control.UserPrompts();
    // Without prompts nobody can agree to the replacement, so it counts as declined. Nothing has
    // been changed at this point.
    if (prompts == nullptr ||
        !prompts->ShowQuestion(Str(StringId::RichEditExceptionBookmarkCreationFailing))) {
      return AddBookmarkResult::Declined;
    }
  }
  // Groups the deletion and the creation into one history step. The old bookmark goes first, so
  // the name is free when the new one is created.
  HistoryTransaction transaction(&model.History());
  if (same != nullptr) DeleteBookmarkCommand(control, *same).Execute();
  create.Execute();
  return AddBookmarkResult::Added;
}

bool GoToBookmark(IRichEditControl& control, const Bookmark& bookmark) {
  SelectBookmarkCommand select(control, bookmark);
  // A bookmark of another story is refused before the selection is touched.
  if (bookmark.PieceTable() != select.GetSimpleDocumentModel().ActivePieceTable()) return false;
  select.Execute();
  return true;
}

}  // namespace qw
