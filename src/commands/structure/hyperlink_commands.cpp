/*
 * Finds the hyperlink fields a selection reaches, enables the hyperlink commands from the result,
 * and removes or follows the link found. The lookup leaves its field in field_, which the
 * ExecuteCore methods dereference, so TryFindField has to succeed before they run. Following a
 * link splits on its stored info: an address is opened through the user prompts, while an anchor
 * alone is resolved to a bookmark whose story is activated before the bookmark is selected. The
 * click command puts the control's event in front of that same path.
 */
#include "commands/structure/hyperlink_commands.h"

#include <algorithm>
#include <filesystem>

#include "base/format.h"
#include "base/messages.h"
#include "base/utf.h"
#include "commands/core/command_captions.h"
#include "commands/editing/hyperlink_navigation.h"
#include "commands/navigation/caret_navigation_commands.h"
#include "commands/navigation/select_commands.h"
#include "commands/structure/bookmark_commands.h"
#include "commands/structure/header_footer_commands.h"
#include "commands/structure/header_footer_navigation.h"
#include "model/core/display_options.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/document_model_position.h"
#include "model/document/document_options.h"
#include "model/document/document_selections.h"
#include "model/document/document_stories.h"
#include "model/document/piece_table.h"
#include "model/editing/field_hyperlink_operations.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/field.h"
#include "model/story/field_hyperlink.h"
#include "model/story/field_hyperlink_info.h"
#include "model/story/selection.h"
#include "view/core/rich_edit_control.h"
#include "view/options/user_prompts.h"

namespace qw {

namespace {

// The lookup goes by field index, which has meaning only inside one story, so `story` must be the
// one that owns `field`.
bool IsHyperlink(const PieceTable& story, const Field& field) {
  return story.HyperlinkInfos().IsHyperlink(field.Index());
}

}  // namespace

FieldList HyperlinkFieldCommandBase::SelectedHyperlinks() const {
  return HyperlinkFieldsInSelection(GetActivePieceTable(), *GetSelections().Full());
}

// Compares run indexes rather than character positions, and returns pointers to the story's own
// fields in collection order.
FieldList HyperlinkFieldsInSelection(const PieceTable& story, const Selection& selection) {
  FieldList result;
  const int32_t start = selection.NormalizedStart();
  const int32_t end = selection.NormalizedEnd();
  // An empty selection still asks for one character, which gives the run at the caret.
  const RunInfo runs = story.FindRunInfo(start, std::max<int32_t>(1, end - start));
  const int32_t first_run = runs.Start().RunIndex();
  // The end is exclusive, so the last character selected is at end - 1. For a selection from 4 to
  // 10 the run at 9 counts, and a field whose first run begins at 10 is left out.
  const int32_t last_run =
      end > start ? story.FindRunInfo(end - 1, 1).Start().RunIndex() : first_run;
  const FieldCollectionBase& fields = story.Fields();
  for (int32_t i = 0; i < fields.Count(); ++i) {
    Field& field = *fields[i];
    if (!IsHyperlink(story, field)) continue;
    // Both run ranges include their ends, so sharing one run is enough. With first_run 3 and
    // last_run 5, a field over runs 5 to 9 is kept and one over 6 to 9 is skipped.
    if (field.LastRunIndex() < first_run || field.FirstRunIndex() > last_run) continue;
    result.push_back(&field);
  }
  return result;
}

// A field_ already set is reused. When the field at the caret is not a hyperlink the answer is
// false at once, without trying the selection; the selection counts only if no field was found at
// all, and then it must hold exactly one link.
bool HyperlinkFieldCommandBase::TryFindField() {
  if (field_ == nullptr) FieldBasedRichEditMenuItemSimpleCommand::TryFindField();
  if (field_ != nullptr) return IsHyperlink(GetActivePieceTable(), *field_);
  const FieldList selected = SelectedHyperlinks();
  if (selected.size() != 1) return false;
  field_ = selected.front();
  return true;
}

// Does not depend on field_: it counts the selected links afresh, so it can serve the UI state
// before any TryFindField call.
bool HyperlinkFieldCommandBase::CanModifySelectedHyperlink() const {
  if (GetSelections().Full()->IsMultiSelection()) return false;
  const FieldList selected = SelectedHyperlinks();
  if (selected.size() != 1) return false;
  const Field& field = *selected.front();
  return !(field.HideByParent() && field.Parent() != nullptr);
}

void HyperlinkFieldCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  const DocumentCapability capability = Capability(DocumentCapabilityOption::Hyperlinks);
  state.SetEnabled(capability != DocumentCapability::Disabled &&
                   capability != DocumentCapability::Hidden);
  state.SetVisible(capability != DocumentCapability::Hidden);
  // The selection test scans the story's fields, so it runs only if the capability left the
  // command enabled, and it can then only switch it off.
  if (state.Enabled()) state.SetEnabled(CanModifySelectedHyperlink());
}

// Replaces the base version instead of extending it, hence the repeated test of the selected link
// at the end.
void ModifyHyperlinkCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  ApplyEditableCapabilityToUIState(state, Capability(DocumentCapabilityOption::Hyperlinks));
  ApplyCharacterProtectionToUIState(state);
  if (state.Enabled()) state.SetEnabled(CanModifySelectedHyperlink());
}

std::u16string RemoveHyperlinkFieldCommand::GetDescription() const {
  return Str(CommandStringId::RichEditCommandRemoveHyperlinkDescription);
}
std::u16string RemoveHyperlinkFieldCommand::GetMenuCaption() const {
  return Str(CommandStringId::RichEditCommandRemoveHyperlinkMenuCaption);
}

void RemoveHyperlinkFieldCommand::ExecuteCore() {
  FieldHyperlinkOperations(GetActivePieceTable()).DeleteHyperlink(*field_);
}

std::u16string FollowHyperlinkCommand::GetDescription() const {
  return Str(CommandStringId::RichEditCommandOpenHyperlinkDescription);
}
std::u16string FollowHyperlinkCommand::GetMenuCaption() const {
  return Str(CommandStringId::RichEditCommandOpenHyperlinkMenuCaption);
}

void FollowHyperlinkCommand::ExecuteCore() {
  PieceTable& story = GetActivePieceTable();
  // A pointer into the story's link info, so that setting `visited` below changes the stored link
  // and not a copy.
  HyperlinkInfo* info = story.HyperlinkInfos().TryGetHyperlinkInfo(field_->Index());
  if (info == nullptr || (info->navigate_uri.empty() && info->anchor.empty())) return;
  // With no address the anchor is the whole target. The link counts as visited even if no bookmark
  // has that name, because the flag is set before the search.
  if (info->navigate_uri.empty()) {
    info->visited = true;
    NavigateToBookmark(info->anchor);
    return;
  }
  const std::u16string& document = GetDocumentOptions().DocumentSaveOptions().CurrentFileName();
  // A relative address needs a document file name to be resolved against. Without one, as in a
  // document not yet saved, it takes the same route as an absolute address.
  const bool opened = IsRelativePath(info->navigate_uri) && !document.empty()
                          ? OpenRelativeToDocument(info->navigate_uri, document)
                          : FollowHyperlink(RichEditControl().UserPrompts(), story, *field_);
  // A link is visited once its target opened, not when the user declined or it would not open.
  if (opened) info->visited = true;
}

bool FollowHyperlinkCommand::OpenRelativeToDocument(std::u16string_view address,
                                                    std::u16string_view document) {
  // A path of the document's own folder, normalised, so that the question shows the file that
  // would open; a local file is opened only after the question, and the anchor does not apply.
  std::u16string relative(address);
  // Outside Windows std::filesystem treats a backslash as an ordinary character, so "..\" would
  // not be recognised as a step up to the parent folder.
  std::replace(relative.begin(), relative.end(), u'\\', u'/');
  // For the document /docs/a.docx and the address ..\img\b.png the joined path /docs/../img/b.png
  // becomes /img/b.png. The normalising is purely textual: it neither touches the disk nor needs
  // the file to exist.
  const std::filesystem::path folder = std::filesystem::path(Utf16ToUtf8(document)).parent_path();
  const std::u16string target =
      Utf8ToUtf16((folder / Utf16ToUtf8(relative)).lexically_normal().string());
  IUserPrompts* prompts = RichEditControl().UserPrompts();
  // Without prompts nobody can be asked, so nothing is opened and the caller leaves the link
  // unvisited.
  if (prompts == nullptr ||
      !prompts->ShowQuestion(Format(Str(StringId::RichEditConfirmOpenHyperlinkTarget), target)))
    return false;
  return prompts->OpenExternalTarget(target);
}

// Folds both names before comparing. If several bookmarks match, the first in the order of
// GetBookmarks wins; null means none did.
Bookmark* FollowHyperlinkCommand::FindBookmarkByName(std::u16string_view name) const {
  const std::u16string folded = CaseFolded(name);
  for (Bookmark* bookmark : GetStories().GetBookmarks(true)) {
    if (CaseFolded(bookmark->Name()) == folded) return bookmark;
  }
  return nullptr;
}

void FollowHyperlinkCommand::NavigateToBookmark(std::u16string_view anchor) {
  const Bookmark* bookmark = FindBookmarkByName(anchor);
  if (bookmark == nullptr) {
    StartOfDocumentCommand(RichEditControl()).Execute();
    return;
  }
  auto* story = static_cast<PieceTable*>(bookmark->PieceTable());
  // The active story is read again after this call rather than kept in a variable, since
  // activation is expected to change it and the comparison below tells whether it did.
  if (story != &GetActivePieceTable()) ActivateBookmarkPieceTable(*story);
  // A story that could not be activated (a text box, a note) keeps the caret where it is.
  if (story == &GetActivePieceTable())
    SelectBookmarkCommand(RichEditControl(), *bookmark).Execute();
}

// Handles the main story, headers and footers. For any other story it does nothing, which the
// caller notices because the active story is still the old one.
void FollowHyperlinkCommand::ActivateBookmarkPieceTable(PieceTable& story) {
  if (story.IsMain()) {
    ChangeActivePieceTableCommand(RichEditControl(), &story, nullptr, -1).Execute();
    return;
  }
  if (SectionHeader* header = TryGetSectionHeader(story)) {
    MakeNearestHeaderActiveCommand(RichEditControl(), *header).Execute();
  } else if (SectionFooter* footer = TryGetSectionFooter(story)) {
    MakeNearestFooterActiveCommand(RichEditControl(), *footer).Execute();
  }
}

void OpenHyperlinkCommand::ExecuteCore() {
  // When a handler takes the click, nothing here marks the link visited.
  if (RichEditControl().RaiseHyperlinkClick(*field_)) return;
  FollowHyperlinkCommand::ExecuteCore();
}

}  // namespace qw
