/*
 * Builds a context menu from command objects. Each rebuild clears the old items and commands, then
 * PopulateMenu adds field, spelling, editing, table, floating object and AI items according to the
 * selection and what the owner offers. The adding helpers all end in AddCommandItem, which stores
 * the command, asks it for its state and gives the adapter an item whose click finds the command
 * again by its index. The items therefore depend on the command list, and the two must be cleared
 * together, items first. A hidden submenu answers kNoItem, and passing that on as a parent drops
 * its children too.
 */
#include "control/input/rich_edit_popup_menu.h"

#include <algorithm>
#include <string>

#include "commands/core/ai_menu_commands.h"
#include "commands/core/command.h"
#include "commands/core/command_captions.h"
#include "commands/spelling/spelling_commands.h"
#include "commands/tables/table_insert_commands.h"
#include "model/core/document_model_position.h"
#include "model/document/document_selections.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/document/spell_check_state.h"
#include "model/story/field.h"
#include "model/story/selection.h"
#include "model/story/visible_text_filter.h"
#include "spelling/core/spell_checker_core.h"
#include "spelling/core/spell_checker_options.h"
#include "view/core/rich_edit_control.h"

namespace qw {

namespace {

using Id = RichEditCommandId;
using MenuItem = SpellCheckerPopupMenuItem;

// Returns the text between two log positions without the runs the story's visibility filter hides.
// An empty or reversed range gives an empty string. The const_cast is there because
// FromLogPosition takes a non-const table, while callers hold a const story.
std::u16string VisibleText(const PieceTable& story, int32_t start, int32_t end) {
  if (end <= start) return {};
  const IVisibleTextFilter& filter = story.GetVisibleTextFilter();
  auto& table = const_cast<PieceTable&>(story);
  return story.GetFilteredPlainText(DocumentModelPosition::FromLogPosition(&table, start),
                                    DocumentModelPosition::FromLogPosition(&table, end),
                                    [&filter](int32_t run) { return filter.IsRunVisible(run); });
}

// A field between fields: its insertion position.
int32_t FieldPosition(int32_t index) { return index < 0 ? ~index : index; }

// The field whose first run is the first of the hidden runs right before the position; null when
// the position is inside a run, at the first run, or after a visible one.
Field* FieldOfHiddenRunsBefore(const PieceTable& piece_table, const DocumentModelPosition& start) {
  // Hidden runs can only lie right before the position if it is at the start of its run and
  // another run precedes it.
  if (start.LogPosition() != start.RunStartLogPosition() || start.RunIndex() <= 0) return nullptr;
  const IVisibleTextFilter& filter = piece_table.GetVisibleTextFilter();
  int32_t first_hidden = -1;
  // Walks back to the earliest run of the unbroken hidden stretch. With the position at run 5 and
  // runs 3 and 4 hidden, first_hidden becomes 4, then 3, and the field sought is the one whose
  // first run is 3. It stays -1 when the run just before is visible.
  for (int32_t run = start.RunIndex() - 1; run >= 0 && !filter.IsRunVisible(run); --run)
    first_hidden = run;
  if (first_hidden < 0) return nullptr;
  const FieldCollection& fields = piece_table.Fields();
  for (int32_t i = 0; i < fields.Count(); ++i) {
    if (fields[i]->FirstRunIndex() == first_hidden) return fields[i];
  }
  return nullptr;
}

// Works on the half-open index range [start_index, end_index) and answers only if all its fields
// share one top-level parent. Two unrelated fields in the range give null, as does an empty range
// or one reaching past the collection.
Field* FieldCoveringRange(const PieceTable& piece_table, int32_t start_index, int32_t end_index) {
  const FieldCollection& fields = piece_table.Fields();
  if (start_index >= end_index || end_index > fields.Count()) return nullptr;
  const Field* top = &fields[start_index]->GetTopLevelParent();
  for (int32_t i = start_index + 1; i < end_index; ++i) {
    if (&fields[i]->GetTopLevelParent() != top) return nullptr;
  }
  return const_cast<Field*>(top);
}

}  // namespace

// ---- RichEditPopupMenuImagesManager

const std::array<RichEditCommandId, RichEditPopupMenuImagesManager::kImageCount>&
RichEditPopupMenuImagesManager::ImageTable() {
  // The order is the data here: an entry's position is the image index handed to the adapter, so
  // UpdateField is 0, CutSelection is 2 and AI is 47. Inserting or removing an entry shifts the
  // image of each one after it, and kImageCount has to change with the list.
  static const std::array<RichEditCommandId, kImageCount> kRows = {
      Id::UpdateField,
      Id::ToggleFieldCodes,
      Id::CutSelection,
      Id::CopySelection,
      Id::PasteSelection,
      Id::ToggleTableAutoFitContents,
      Id::ToggleTableAutoFitWindow,
      Id::ToggleTableFixedColumnWidth,
      Id::MergeTableElement,
      Id::ShowSplitTableCellsFormMenuItem,
      Id::ShowTablePropertiesFormMenuItem,
      Id::InsertTableColumnToTheLeft,
      Id::InsertTableColumnToTheRight,
      Id::InsertTableRowAbove,
      Id::InsertTableRowBelow,
      Id::ShowInsertTableCellsForm,
      Id::ToggleTableCellsTopLeftAlignment,
      Id::ToggleTableCellsTopCenterAlignment,
      Id::ToggleTableCellsTopRightAlignment,
      Id::ToggleTableCellsMiddleLeftAlignment,
      Id::ToggleTableCellsMiddleCenterAlignment,
      Id::ToggleTableCellsMiddleRightAlignment,
      Id::ToggleTableCellsBottomLeftAlignment,
      Id::ToggleTableCellsBottomCenterAlignment,
      Id::ToggleTableCellsBottomRightAlignment,
      Id::IncreaseIndent,
      Id::DecreaseIndent,
      Id::ShowFontForm,
      Id::ShowParagraphForm,
      Id::ShowNumberingListForm,
      Id::ShowFloatingObjectLayoutOptionsForm,
      Id::CreateBookmark,
      Id::CreateHyperlink,
      Id::EditHyperlink,
      Id::RemoveHyperlink,
      Id::SetFloatingObjectSquareTextWrapType,
      Id::SetFloatingObjectTightTextWrapType,
      Id::SetFloatingObjectThroughTextWrapType,
      Id::SetFloatingObjectTopAndBottomTextWrapType,
      Id::SetFloatingObjectBehindTextWrapType,
      Id::SetFloatingObjectInFrontOfTextWrapType,
      Id::FloatingObjectBringToFront,
      Id::FloatingObjectBringForward,
      Id::FloatingObjectBringInFrontOfText,
      Id::FloatingObjectSendToBack,
      Id::FloatingObjectSendBackward,
      Id::FloatingObjectSendBehindText,
      Id::AI,
  };
  return kRows;
}

int32_t RichEditPopupMenuImagesManager::GetImageIndex(RichEditCommandId id) {
  const auto& table = ImageTable();
  const auto* found = std::find(table.begin(), table.end(), id);
  return found == table.end() ? -1 : static_cast<int32_t>(found - table.begin());
}

// ---- RichEditCustomPopupMenu

RichEditCustomPopupMenu::RichEditCustomPopupMenu(IRichEditPopupMenuOwner& owner,
                                                 std::unique_ptr<PopupMenuAdapter> adapter)
    : owner_(owner), adapter_(std::move(adapter)) {
  // Only saves reallocations while the menu fills; more than 32 commands are fine.
  commands_.reserve(32);
}

// Members are destroyed in reverse order of declaration, which would free commands_ before
// adapter_. The explicit body turns that order round.
RichEditCustomPopupMenu::~RichEditCustomPopupMenu() {
  // The items' clicks point at the commands: the menu's items go first.
  adapter_.reset();
  commands_.clear();
}

// Clears the items before the commands, for the same reason as the destructor. PopulateMenu is
// pure virtual here, so this must not be called from the constructor.
void RichEditCustomPopupMenu::Initialize() {
  adapter_->Clear();
  commands_.clear();
  PopulateMenu();
}

void RichEditCustomPopupMenu::Popup(Point client) {
  Initialize();
  adapter_->Popup(owner_.ClientToScreen(client));
}

void RichEditCustomPopupMenu::ExecuteCommand(ControlCommand& command) { command.Execute(); }

// An identifier without a command gives a null pointer here, which AddCommandItem turns into
// kNoItem, so callers need not test for it.
int32_t RichEditCustomPopupMenu::AddMenuItem(RichEditCommandId id, int32_t parent) {
  return AddCommandItem(owner_.CreateCommand(id), false, parent, false);
}

int32_t RichEditCustomPopupMenu::AddMenuCheckItem(RichEditCommandId id, int32_t parent) {
  return AddCommandItem(owner_.CreateCommand(id), false, parent, true);
}

int32_t RichEditCustomPopupMenu::AddSubMenu(RichEditCommandId id, int32_t parent) {
  return AddCommandItem(owner_.CreateCommand(id), true, parent, false);
}

// The single place where items are made. A null command or a kNoItem parent ends the call before
// anything is stored, and the command is freed on return. An invisible command, by contrast, is
// stored and keeps its slot, so a command's index can differ from its item's position in the menu.
int32_t RichEditCustomPopupMenu::AddCommandItem(std::unique_ptr<ControlCommand> command,
                                                bool sub_menu, int32_t parent, bool check_item,
                                                bool may_enable) {
  if (command == nullptr || parent == kNoItem) return kNoItem;
  // The reference stays valid after the move and when the vector grows, because the vector holds
  // pointers and the command itself does not move.
  ControlCommand& added = *command;
  const size_t index = commands_.size();
  commands_.push_back(std::move(command));
  const std::unique_ptr<ICommandUIState> state = added.CreateDefaultCommandUIState();
  // The command fills in the state, so visibility, enabling and the check mark are those of the
  // moment the menu is built.
  added.UpdateUIState(*state);
  if (!state->Visible()) return kNoItem;
  const bool enabled = may_enable && state->Enabled();
  // The click captures the index, not the command, and goes through Click so that a subclass's
  // ExecuteCommand is respected.
  PopupMenuItemInfo info{added.GetObjectMenuCaption(), static_cast<int32_t>(index),
                         RichEditPopupMenuImagesManager::GetImageIndex(added.Id()), enabled,
                         [this, index] { Click(index); }};
  if (sub_menu) return adapter_->AddSubMenu(std::move(info), parent);
  if (check_item) return adapter_->AddCheckItem(std::move(info), state->Checked(), parent);
  return adapter_->Add(std::move(info), parent);
}

// An index beyond the current commands does nothing.
void RichEditCustomPopupMenu::Click(size_t index) {
  if (index < commands_.size()) ExecuteCommand(*commands_[index]);
}

// ---- RichEditContentPopupMenu

Field* RichEditContentPopupMenu::FindFieldAtSelection(const PieceTable& piece_table,
                                                      const Selection& selection) {
  // Works on the normalized ends, so the direction in which the selection was made does not
  // matter.
  const RunInfo& interval = selection.Interval();
  const DocumentModelPosition& start = interval.NormalizedStart();
  const DocumentModelPosition& end = interval.NormalizedEnd();
  // A result of zero or more is the index of the field holding the run. A negative one is the
  // complement of the position where a field would be inserted: -1 means 0, and -3 means 2.
  const int32_t start_field = piece_table.FindFieldIndexByRunIndex(start.RunIndex());
  const int32_t end_field = piece_table.FindFieldIndexByRunIndex(end.RunIndex());
  const FieldCollection& fields = piece_table.Fields();
  Field* field = nullptr;
  if (start_field >= 0 && start_field == end_field) {
    // Both ends lie in the same field.
    field = fields[start_field];
  } else if (start_field < 0 && start_field == end_field) {
    // Both ends lie in the same gap between fields, so only a field whose hidden runs end right at
    // the start can be meant.
    field = FieldOfHiddenRunsBefore(piece_table, start);
  } else {
    const int32_t from = FieldPosition(start_field);
    const int32_t to = FieldPosition(end_field);
    // Exactly one field lies between the two positions. From -3 to -4, from is 2 and to is 3,
    // which gives field 2. The bounds test covers a start after the last field.
    if (to == from + 1) {
      field = from < fields.Count() ? fields[from] : nullptr;
    } else if (to > from) {
      // Several fields are spanned: from 1 and to 4 ask for the common top-level parent of fields
      // 1, 2 and 3.
      field = FieldCoveringRange(piece_table, from, to);
    }
  }
  // Climbs until it reaches a field its parent does not hide, or one without a parent.
  while (field != nullptr && field->HideByParent() && field->Parent() != nullptr)
    field = field->Parent();
  return field;
}

void RichEditContentPopupMenu::PopulateMenu() {
  const bool own_popup_menu = Owner().HasOwnPopupMenu();
  // The field items are left out when the application has its own menu, but the spelling items are
  // added in both cases, ahead of the copied items.
  const bool field_items = !own_popup_menu && PopulateFieldItems();
  PopulateSpellingItems();
  if (own_popup_menu) {
    Owner().CopyOwnPopupMenu(Adapter());
    return;
  }
  AddMenuItem(Id::CutSelection);
  AddMenuItem(Id::CopySelection);
  AddMenuItem(Id::PasteSelection);
  Adapter().AddSeparator();
  PopulateTableItems();
  Adapter().AddSeparator();
  AddMenuItem(Id::IncreaseIndent);
  AddMenuItem(Id::DecreaseIndent);
  Adapter().AddSeparator();
  AddMenuItem(Id::ShowFontForm);
  AddMenuItem(Id::ShowParagraphForm);
  AddMenuItem(Id::ShowNumberingListForm);
  Adapter().AddSeparator();
  AddMenuItem(Id::CreateBookmark);
  // The entry here depends on whether field items were added above, which is why that result is
  // kept.
  AddMenuItem(field_items ? Id::ShowTOCForm : Id::CreateHyperlink);
  PopulateFloatingObjectItems();
  PopulateAIItems();
}

bool RichEditContentPopupMenu::PopulateFieldItems() {
  DocumentSelections& selections = Owner().Selections();
  const PieceTable& piece_table = AsPieceTable(*selections.ActivePieceTable());
  const Field* field = FindFieldAtSelection(piece_table, *selections.Full());
  if (field == nullptr) return false;
  if (piece_table.IsHyperlinkField(*field)) {
    AddMenuItem(Id::EditHyperlink);
    AddMenuItem(Id::OpenHyperlink);
    AddMenuItem(Id::RemoveHyperlink);
  } else {
    AddMenuItem(Id::UpdateField);
    AddMenuItem(Id::ToggleFieldCodes);
  }
  Adapter().AddSeparator();
  return true;
}

// Serves both the direct replacements and the auto-correct submenu; the flag picks the command
// class. Each command gets its own copy of its suggestion, so the list need not outlive the call.
void RichEditContentPopupMenu::AddSuggestionItems(const std::vector<std::u16string>& suggestions,
                                                  bool auto_correct, int32_t parent) {
  IRichEditControl& control = Owner().Control();
  const auto make = [&](std::u16string suggestion) -> std::unique_ptr<ControlCommand> {
    if (auto_correct)
      return std::make_unique<AutoCorrectMisspellingCommand>(control, std::move(suggestion));
    return std::make_unique<ReplaceMisspellingCommand>(control, std::move(suggestion));
  };
  Adapter().AddSeparator();
  if (suggestions.empty()) {
    // The class caption of a replacement without a suggestion is "(no spelling suggestions)".
    // The line only informs: run, the command would take the checker's first suggestion even
    // when the suggestion count hid them all.
    AddCommandItem(make({}), false, parent, false, false);
    return;
  }
  for (const std::u16string& suggestion : suggestions)
    AddCommandItem(make(suggestion), false, parent, false);
}

void RichEditContentPopupMenu::PopulateSpellingItems() {
  ISpellChecker3* checker = Owner().SpellChecker();
  if (checker == nullptr) return;
  DocumentSelections& selections = Owner().Selections();
  PieceTable& piece_table = AsPieceTable(*selections.ActivePieceTable());
  // The error is looked up at the start of the selection; without one there, no spelling items
  // appear.
  const MisspelledInterval* interval =
      piece_table.SpellCheckerManager().MisspelledIntervals().FindInterval(
          selections.Full()->NormalizedStart());
  if (interval == nullptr) return;
  const SpellCheckerCheckAsYouTypeOptions* options = checker->GetCheckAsYouTypeOptions();
  // A checker without as-you-type options falls back to the default items and the default
  // suggestion count.
  const SpellCheckerPopupMenuItems offered =
      options != nullptr ? options->PopupMenuItems()
                         : PopupMenuItemsFromByte(kDefaultSpellCheckerPopupMenuItems);
  const int32_t count = options != nullptr ? options->SuggestionCount() : kDefaultSuggestionCount;
  const bool misspelling = interval->ErrorType() == SpellingError::Misspelling;
  std::vector<std::u16string> suggestions;
  if (misspelling) {
    // With a count of zero or less the checker is not asked, and the empty list leads to the line
    // without suggestions. Otherwise the list is cut to the count: 8 suggestions with a count of 5
    // leave the first 5.
    if (count > 0) {
      suggestions =
          checker->GetSuggestions(VisibleText(piece_table, interval->Start(), interval->End()));
      if (static_cast<int32_t>(suggestions.size()) > count)
        suggestions.resize(static_cast<size_t>(count));
    }
    if (offered.Contains(MenuItem::Suggestions))
      AddSuggestionItems(suggestions, false, PopupMenuAdapter::kTopLevel);
    Adapter().AddSeparator();
    if (offered.Contains(MenuItem::Ignore)) AddMenuItem(Id::IgnoreMisspelling);
    if (offered.Contains(MenuItem::IgnoreAll)) AddMenuItem(Id::IgnoreAllMisspellings);
    if (offered.Contains(MenuItem::AddToDictionary)) AddMenuItem(Id::AddWordToDictionary);
  } else {
    if (offered.Contains(MenuItem::Delete)) AddMenuItem(Id::DeleteRepeatedWord);
    if (offered.Contains(MenuItem::Ignore)) AddMenuItem(Id::IgnoreMisspelling);
  }
  Adapter().AddSeparator();
  if (misspelling && offered.Contains(MenuItem::AutoCorrect)) {
    const int32_t auto_correct =
        AddCommandItem(std::make_unique<AutoCorrectPlaceholderMenuCommand>(Owner().Control()), true,
                       PopupMenuAdapter::kTopLevel, false);
    // AddSuggestionItems adds a separator before its items, which a kNoItem parent would not stop,
    // so a missing submenu is tested for here.
    if (auto_correct != kNoItem) AddSuggestionItems(suggestions, true, auto_correct);
  }
  if (offered.Contains(MenuItem::Spelling)) {
    AddMenuItem(Id::CheckSpelling);
    Adapter().AddSeparator();
  }
}

// There is no test for a table here: each command's own state decides whether its item shows.
void RichEditContentPopupMenu::PopulateTableItems() {
  const int32_t insert =
      AddCommandItem(std::make_unique<InsertTableElementMenuCommand>(Owner().Control()), true,
                     PopupMenuAdapter::kTopLevel, false);
  for (Id id : {Id::InsertTableColumnToTheLeft, Id::InsertTableColumnToTheRight,
                Id::InsertTableRowAbove, Id::InsertTableRowBelow, Id::ShowInsertTableCellsForm})
    AddMenuItem(id, insert);
  for (Id id : {Id::DeleteTableRowsMenuItem, Id::DeleteTableColumnsMenuItem,
                Id::ShowDeleteTableCellsFormMenuItem, Id::MergeTableElement,
                Id::ShowSplitTableCellsFormMenuItem})
    AddMenuItem(id);
  const int32_t alignment = AddSubMenu(Id::ChangeTableCellsContentAlignmentPlaceholder);
  // Unlike the other submenus this one needs a test, since the loop adds separators that do not
  // depend on the parent.
  if (alignment != kNoItem) {
    static const Id kRows[3][3] = {
        {Id::ToggleTableCellsTopLeftAlignment, Id::ToggleTableCellsTopCenterAlignment,
         Id::ToggleTableCellsTopRightAlignment},
        {Id::ToggleTableCellsMiddleLeftAlignment, Id::ToggleTableCellsMiddleCenterAlignment,
         Id::ToggleTableCellsMiddleRightAlignment},
        {Id::ToggleTableCellsBottomLeftAlignment, Id::ToggleTableCellsBottomCenterAlignment,
         Id::ToggleTableCellsBottomRightAlignment}};
    for (const auto& row : kRows) {
      Adapter().AddSeparator();
      for (Id id : row) AddMenuCheckItem(id, alignment);
    }
  }
  const int32_t auto_fit = AddSubMenu(Id::ToggleTableAutoFitMenuPlaceholder);
  for (Id id : {Id::ToggleTableAutoFitContents, Id::ToggleTableAutoFitWindow,
                Id::ToggleTableFixedColumnWidth})
    AddMenuItem(id, auto_fit);
  AddMenuItem(Id::ShowTablePropertiesFormMenuItem);
}

// The three submenu handles are passed on untested; for a hidden submenu the handle is kNoItem and
// its children are dropped.
void RichEditContentPopupMenu::PopulateFloatingObjectItems() {
  const int32_t wrap = AddSubMenu(Id::ChangeFloatingObjectTextWrapType);
  for (Id id :
       {Id::SetFloatingObjectSquareTextWrapType, Id::SetFloatingObjectTightTextWrapType,
        Id::SetFloatingObjectThroughTextWrapType, Id::SetFloatingObjectTopAndBottomTextWrapType,
        Id::SetFloatingObjectBehindTextWrapType, Id::SetFloatingObjectInFrontOfTextWrapType})
    AddMenuItem(id, wrap);
  const int32_t bring = AddSubMenu(Id::FloatingObjectBringForwardPlaceholder);
  for (Id id : {Id::FloatingObjectBringToFront, Id::FloatingObjectBringForward,
                Id::FloatingObjectBringInFrontOfText})
    AddMenuItem(id, bring);
  const int32_t send = AddSubMenu(Id::FloatingObjectSendBackwardPlaceholder);
  for (Id id : {Id::FloatingObjectSendToBack, Id::FloatingObjectSendBackward,
                Id::FloatingObjectSendBehindText})
    AddMenuItem(id, send);
  AddMenuItem(Id::ShowFloatingObjectLayoutOptionsForm);
}

void RichEditContentPopupMenu::PopulateAIItems() {
  IAIAssistant* assistant = Owner().AIAssistant();
  IAITextControl* text_control = Owner().AITextControl();
  // The AI items need an assistant with a chat client and at least one registered command, and
  // also a text control to supply the command list.
  if (assistant == nullptr || text_control == nullptr || !assistant->HasChatClient() ||
      assistant->RegisteredCommandCount() <= 0)
    return;
  const AICommandList& list = text_control->GetAICommands();
  if (list.empty()) return;
  IRichEditControl& control = Owner().Control();
  Adapter().AddSeparator();
  // The submenu's command owns a small AICommand made here with an empty identifier, which carries
  // just the title.
  const int32_t root =
      AddCommandItem(std::make_unique<RichEditMenuAICommand>(
                         control,
                         std::make_unique<AICommand>(
                             std::u16string(), Str(CommandStringId::RichEditAIAssistantMenuTitle)),
                         true),
                     true, PopupMenuAdapter::kTopLevel, false);
  if (root == kNoItem) return;
  // Maps each category met so far to its submenu handle. For entries in categories A, none and A,
  // the first creates submenu A, the second goes directly under the root and the third reuses A.
  std::vector<std::pair<std::u16string, int32_t>> categories;
  for (const AICommandListEntry& entry : list) {
    AICommand* command = assistant->FindCommand(entry.id);
    // An entry the assistant does not know is skipped.
    if (command == nullptr) continue;
    int32_t parent = root;
    if (!command->Category().empty()) {
      const auto found =
          std::find_if(categories.begin(), categories.end(),
                       [&command](const auto& c) { return c.first == command->Category(); });
      if (found != categories.end()) {
        parent = found->second;
      } else {
        parent = AddCommandItem(
            std::make_unique<RichEditMenuAICommand>(
                control, std::make_unique<AICommand>(std::u16string(), command->Category()), true),
            true, root, false);
        // The handle is stored even when it is kNoItem, so a hidden category is not created again
        // and its later commands are dropped as well.
        categories.emplace_back(command->Category(), parent);
      }
    }
    // The AICommand found in the assistant is passed as a plain pointer, while the submenu
    // commands above own theirs.
    AddCommandItem(std::make_unique<RichEditMenuAITextCommand>(control, command, entry.available),
                   false, parent, false);
  }
}

}  // namespace qw
