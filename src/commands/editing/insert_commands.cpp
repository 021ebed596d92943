#include "commands/editing/insert_commands.h"

#include <algorithm>
#include <utility>

#include "base/finally.h"
#include "base/messages.h"
#include "commands/editing/editing_helpers.h"
#include "model/core/rich_edit_options.h"
#include "model/core/run_base.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/editing/run_property_modifiers.h"
#include "model/formatting/section_properties.h"
#include "model/formatting/styles.h"
#include "model/formatting/tab_properties.h"
#include "model/marks/piece_table_marks.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/inline_picture_run.h"
#include "model/story/input_position.h"
#include "model/story/piece_table_commands.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/story/visible_text_filter.h"
#include "model/story_formatting/piece_table_formatting.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/table.h"
#include "view/core/caret_position.h"
#include "view/core/page_view_info_generator.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {

namespace {

// The input position typing uses: the caret's own for keys (made when missing), only one the
// caret already has otherwise.
InputPosition* CaretInputPosition(const RichEditSelectionCommand& command, int32_t log_position) {
  CaretPosition* caret = command.GetCaretPosition();
  if (caret == nullptr) return nullptr;
  if (command.CommandSourceType() == CommandSourceType::Keyboard)
    return &CaretInputPositionAt(*caret, log_position);
  InputPosition* input = caret->TryGetInputPosition();
  // One left behind where the caret was before is not typed into.
  return input != nullptr && input->LogPosition() == log_position ? input : nullptr;
}

}  // namespace

// Text cores -----------------------------------------------------------------------------------

bool InsertTextCoreBaseCommand::ShouldApplyAutoCorrect() const {
  return CommandSourceType() != qw::CommandSourceType::Unknown;
}

void InsertTextCoreBaseCommand::ModifyModelAtCaret() {
  PieceTable& story = GetActivePieceTable();
  const auto* run = RunAs<TextRunBase>(story.Runs()[GetSelection().Interval().End().RunIndex()]);
  if (run == nullptr || !run->CanPlaceCaretBefore()) return;
  if (ShouldApplyAutoCorrect())
    story.ApplyChangesCore({DocumentModelChangeAction::ApplyAutoCorrect}, -1, -1);
  InsertTextAtCaret();
}

void InsertTextCoreBaseCommand::InsertTextAtCaret() {
  const std::u16string text = GetInsertedText();
  if (text.empty()) return;
  const bool force_visible = ShouldHideHiddenText();
  DocumentModel& model = GetDocumentModel();
  PieceTable& story = GetActivePieceTable();
  const Selection& selection = GetSelection();
  const auto length = static_cast<int32_t>(text.size());
  if (selection.Length() != 0) {
    const int32_t position = selection.End();
    story.InsertText(position, text, force_visible);
    AfterInsertText(position, length);
    return;
  }
  if (ShouldResetMerging()) model.ResetMerging();
  InputPosition* input = CaretInputPosition(*this, selection.End());
  if (input != nullptr) {
    const int32_t position = input->LogPosition();
    PieceTableInsertTextAtInputPositionCommand(story, *input, text, force_visible).Execute();
    AfterInsertText(position, length);
  } else {
    const int32_t position = selection.End();
    story.InsertText(position, text, force_visible);
    AfterInsertText(position, length);
  }
  if (ShouldResetMerging()) model.ResetMerging();
}

void InsertTextCoreCommand::UpdateUIStateCore(ICommandUIState& state) {
  InsertTextCoreBaseCommand::UpdateUIStateCore(state);
  if (state.Enabled()) state.SetEnabled(IsControlEditable() && !text_.empty());
  ApplyCharacterProtectionToUIState(state);
}

int32_t OvertypeTextCoreCommand::GetOvertypeLength(int32_t log_position, int32_t length) const {
  const PieceTable& story = GetActivePieceTable();
  if (log_position > story.DocumentEndLogPosition()) return 0;
  const DocumentModelPosition position =
      DocumentModelPosition::FromLogPosition(&GetActivePieceTable(), log_position);
  int64_t sum = -(int64_t{log_position} - position.RunStartLogPosition());
  const TextRunCollection& runs = story.Runs();
  for (int32_t i = position.RunIndex(); i < runs.Count() && sum < length; ++i) {
    const RunBase* run = runs[i];
    if (!RunIs<TextRun>(run) && !RunIs<InlineObjectRun>(run)) break;
    sum += run->Length();
  }
  return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, length));
}

void OvertypeTextCoreCommand::AfterInsertText(int32_t log_position, int32_t length) {
  if (!types_over_) return;
  int32_t from = log_position + length;
  int32_t count = GetOvertypeLength(from, length);
  if (count <= 0) return;
  // What is typed over goes whole: never half of a surrogate pair.
  WidenToWholeCodePoints(GetActivePieceTable(), from, count);
  GetActivePieceTable().DeleteContent(from, count, {.leave_field_if_result_is_removed = true});
}

bool OvertypeTextCoreCommand::CanEditSelection() const {
  if (!InsertTextCoreCommand::CanEditSelection()) return false;
  const int32_t end = GetSelection().End();
  return GetActivePieceTable().Marks().CanEditRangeLength(
      end, GetOvertypeLength(end, static_cast<int32_t>(Text().size())));
}

// The texts of the character and section break cores.
#define QW_INSERT_CORE_TEXTS(Name, Texts, Image)                      \
  std::u16string Name::GetDescription() const {                       \
    return Str(CommandStringId::RichEditCommand##Texts##Description); \
  }                                                                   \
  std::u16string Name::GetMenuCaption() const {                       \
    return Str(CommandStringId::RichEditCommand##Texts##MenuCaption); \
  }                                                                   \
  std::u16string Name::GetImageName() const { return Image; }
QW_INSERT_CORE_TEXTS(InsertLineBreakCoreCommand, InsertLineBreak, u"")
QW_INSERT_CORE_TEXTS(InsertPageBreakCoreCommand, InsertPageBreak, u"Pages\\InsertPageBreak.png")
QW_INSERT_CORE_TEXTS(InsertColumnBreakCoreCommand, InsertColumnBreak,
                     u"RichEdit\\InsertColumnBreak.png")
QW_INSERT_CORE_TEXTS(InsertNonBreakingSpaceCoreCommand, InsertNonBreakingSpace, u"")
QW_INSERT_CORE_TEXTS(InsertEnDashCoreCommand, InsertEnDash, u"")
QW_INSERT_CORE_TEXTS(InsertEmDashCoreCommand, InsertEmDash, u"")
QW_INSERT_CORE_TEXTS(InsertCopyrightSymbolCoreCommand, InsertCopyrightSymbol, u"")
QW_INSERT_CORE_TEXTS(InsertRegisteredTrademarkSymbolCoreCommand, InsertRegisteredTrademarkSymbol,
                     u"")
QW_INSERT_CORE_TEXTS(InsertTrademarkSymbolCoreCommand, InsertTrademarkSymbol, u"")
QW_INSERT_CORE_TEXTS(InsertEllipsisCoreCommand, InsertEllipsis, u"")
QW_INSERT_CORE_TEXTS(InsertTabCoreCommand, InsertTab, u"")

// The selection command's rule alone.
#define QW_SPECIAL_CHARACTER_STATE(Name)                         \
  void Name::UpdateUIStateCore(ICommandUIState& state) {         \
    InsertSpecialCharacterCommandBase::UpdateUIStateCore(state); \
  }
QW_SPECIAL_CHARACTER_STATE(InsertLineBreakCoreCommand)
QW_SPECIAL_CHARACTER_STATE(InsertNonBreakingSpaceCoreCommand)
QW_SPECIAL_CHARACTER_STATE(InsertEnDashCoreCommand)
QW_SPECIAL_CHARACTER_STATE(InsertEmDashCoreCommand)
QW_SPECIAL_CHARACTER_STATE(InsertCopyrightSymbolCoreCommand)
QW_SPECIAL_CHARACTER_STATE(InsertRegisteredTrademarkSymbolCoreCommand)
QW_SPECIAL_CHARACTER_STATE(InsertTrademarkSymbolCoreCommand)
QW_SPECIAL_CHARACTER_STATE(InsertEllipsisCoreCommand)
#undef QW_SPECIAL_CHARACTER_STATE

namespace {

// Page and column breaks belong to the main story, outside tables.
bool IsMainStoryOutsideCells(const RichEditSelectionCommand& command, bool in_cell) {
  return command.GetActivePieceTable().IsMain() && !in_cell;
}

}  // namespace

void InsertPageBreakCoreCommand::UpdateUIStateCore(ICommandUIState& state) {
  InsertSpecialCharacterCommandBase::UpdateUIStateCore(state);
  if (state.Enabled())
    state.SetEnabled(IsMainStoryOutsideCells(*this, IsSelectionEndInTableCell()));
}

void InsertColumnBreakCoreCommand::UpdateUIStateCore(ICommandUIState& state) {
  InsertSpecialCharacterCommandBase::UpdateUIStateCore(state);
  if (state.Enabled())
    state.SetEnabled(IsMainStoryOutsideCells(*this, IsSelectionEndInTableCell()));
}

void InsertTabCoreCommand::UpdateUIStateCore(ICommandUIState& state) {
  InsertSpecialCharacterCommandBase::UpdateUIStateCore(state);
  ApplyEditableCapabilityWithCondition(state, Capability(DocumentCapabilityOption::TabSymbol),
                                       state.Enabled());
  ApplyCharacterProtectionToUIState(state);
}

std::u16string InsertTabCoreCommand::GetInsertedText() const {
  const RichEditBehaviorOptions* behavior = Options().Behavior();
  return behavior != nullptr ? behavior->TabMarker() : std::u16string(1, u'\t');
}

// Symbols --------------------------------------------------------------------------------------

std::unique_ptr<ICommandUIState> InsertSymbolCoreCommand::CreateDefaultCommandUIState() {
  return std::make_unique<InsertSymbolCommandUIState>();
}

void InsertSymbolCoreCommand::ForceExecute(ICommandUIState& state) {
  auto* symbol_state = dynamic_cast<InsertSymbolCommandUIState*>(&state);
  if (symbol_state == nullptr) return;
  symbol_info_ = symbol_state->Value();
  InsertTextCoreBaseCommand::ForceExecute(state);
}

std::u16string InsertSymbolCoreCommand::GetInsertedText() const {
  return symbol_info_.unicode_char == 0 ? std::u16string()
                                        : std::u16string(1, symbol_info_.unicode_char);
}

void InsertSymbolCoreCommand::ModifyModelAtCaret() {
  Selection& selection = GetSelection();
  const int32_t end_before = selection.End();
  InsertTextCoreBaseCommand::ModifyModelAtCaret();
  const int32_t end = selection.End();
  if (end == end_before || symbol_info_.font_name.empty()) return;
  const bool use_previous_box_bounds = selection.UsePreviousBoxBounds();
  RunFontNamePropertyModifier modifier(symbol_info_.font_name);
  GetActivePieceTable().Formatting().ApplyCharacterFormatting(end - 1, 1, modifier);
  selection.BeginUpdate();
  Finally end_update([&selection] { selection.EndUpdate(); });
  selection.SetStart(end);
  selection.SetEnd(end);
  selection.SetUsePreviousBoxBounds(use_previous_box_bounds);
}

void InsertSymbolCoreCommand::UpdateUIStateCore(ICommandUIState& state) {
  if (dynamic_cast<InsertSymbolCommandUIState*>(&state) == nullptr) {
    state.SetEnabled(false);
    return;
  }
  InsertTextCoreBaseCommand::UpdateUIStateCore(state);
}

std::unique_ptr<ICommandUIState> InsertSymbolCommand::CreateDefaultCommandUIState() {
  return std::make_unique<InsertSymbolCommandUIState>();
}

// Paragraphs -----------------------------------------------------------------------------------

InsertParagraphCoreCommand::~InsertParagraphCoreCommand() = default;

bool InsertParagraphCoreCommand::ShouldApplyAutoCorrect() const {
  return CommandSourceType() != qw::CommandSourceType::Unknown;
}

void InsertParagraphCoreCommand::BeforeUpdate() {
  InsertObjectCommandBase::BeforeUpdate();
  if (CaretPosition* caret = GetCaretPosition()) {
    old_input_position_ = std::make_unique<InputPosition>(&GetActivePieceTable());
    old_input_position_->CopyFrom(CaretInputPositionAt(*caret, GetSelection().End()));
  }
}

void InsertParagraphCoreCommand::AfterUpdate() {
  InsertObjectCommandBase::AfterUpdate();
  UpdateCaretPosition(DocumentLayoutDetailsLevel::Character);
  CaretPosition* caret = GetCaretPosition();
  if (caret != nullptr && old_input_position_ != nullptr)
    CaretInputPositionAt(*caret, GetSelection().End()).CopyFormattingFrom(*old_input_position_);
}

void InsertParagraphCoreCommand::ModifyModelAtCaret() {
  PieceTable& story = GetActivePieceTable();
  if (ShouldApplyAutoCorrect())
    story.ApplyChangesCore({DocumentModelChangeAction::ApplyAutoCorrect}, -1, -1);
  const Selection& selection = GetSelection();
  int32_t position = selection.End();
  const VisibleTextFilterBase& filter = story.NavigationVisibleTextFilter();
  if (position != 1 && !filter.IsRunVisible(0) &&
      filter.GetPrevVisibleLogPosition(position, false) == 0)
    position = 0;
  const bool force_visible = ShouldHideHiddenText();
  InputPosition* input = CaretInputPosition(*this, position);
  if (input != nullptr && selection.Length() == 0) {
    PieceTableInsertParagraphAtInputPositionCommand(story, position, force_visible, *input)
        .Execute();
  } else {
    PieceTableInsertParagraphAtLogPositionCommand(story, position, force_visible).Execute();
  }
  Paragraph& paragraph = *story.FindParagraph(position);
  const int32_t index = paragraph.Index();
  const ParagraphCollection& paragraphs = story.Paragraphs();
  if (index + 1 < paragraphs.Count() && paragraphs[index + 1]->Length() == 1) {
    const ParagraphStyle* style =
        GetDocumentModel().ParagraphStyles().GetItem(paragraph.ParagraphStyleIndex());
    const ParagraphStyle* next = style != nullptr ? style->NextParagraphStyle() : nullptr;
    if (next != nullptr && next != style) {
      Paragraph& following = *paragraphs[index + 1];
      following.ParagraphProperties().ResetAllUse();
      following.SetParagraphStyleIndex(GetDocumentModel().ParagraphStyles().IndexOf(next));
    }
  }
  MoveParagraphOutOfTable(position, paragraph);
}

void InsertParagraphCoreCommand::MoveParagraphOutOfTable(int32_t position, Paragraph& paragraph) {
  if (position != paragraph.LogPosition()) return;
  auto* cell = AsTableCell(const_cast<CustomTableCell*>(paragraph.GetCellCore()));
  if (cell == nullptr) return;
  PieceTable& story = GetActivePieceTable();
  const int32_t index = paragraph.Index();
  const Table& table = *cell->Table();
  bool at_table_start = index == 0;
  if (!at_table_start && table.ParentCell() != nullptr)
    at_table_start = table.StartParagraphIndex() == table.ParentCell()->StartParagraphIndex() &&
                     table.StartParagraphIndex() == index;
  if (!at_table_start && index > 0 && table.StartParagraphIndex() == index) {
    const auto* before = AsTableCell(story.Paragraphs()[index - 1]->GetCellCore());
    at_table_start = before != nullptr && before->Table() != &table &&
                     before->Table()->NestedLevel() == table.NestedLevel();
  }
  if (!at_table_start) return;
  SelectionItem& item = *GetSelection().ActiveSelection();
  item.SetStart(item.Start() - 1);
  item.SetEnd(item.End() - 1);
  ChangeCellStartParagraphIndex(story, *cell, index + 1);
  if (paragraph.IsInList()) story.Numbering().RemoveNumberingFromParagraph(paragraph);
}

void InsertParagraphCoreCommand::UpdateUIStateCore(ICommandUIState& state) {
  InsertObjectCommandBase::UpdateUIStateCore(state);
  ApplyEditableCapabilityWithCondition(state, Capability(DocumentCapabilityOption::Paragraphs),
                                       state.Enabled());
  ApplyCharacterProtectionToUIState(state);
}

void InsertParagraphIntoNonEmptyParagraphCoreCommand::UpdateUIStateCore(ICommandUIState& state) {
  InsertParagraphCoreCommand::UpdateUIStateCore(state);
  if (!state.Enabled()) return;
  const Selection& selection = GetSelection();
  const Paragraph& paragraph =
      *GetActivePieceTable().Paragraphs()[selection.Interval().End().ParagraphIndex()];
  state.SetEnabled(IsParagraphNotEmpty(paragraph));
}

#undef QW_INSERT_CORE_TEXTS

// The user-level commands ----------------------------------------------------------------------

InsertTextCommand::InsertTextCommand(IRichEditControl& control, std::u16string text)
    : TransactedInsertObjectCommand(control) {
  CreateCommands();
  SetText(std::move(text));
}

std::unique_ptr<Command> InsertTextCommand::CreateInsertChildCommand() {
  return std::make_unique<InsertTextCoreCommand>(RichEditControl());
}

std::u16string InsertTextCommand::Text() const {
  const auto* core = static_cast<const InsertTextCoreCommand*>(GetInsertCommand());
  return core != nullptr ? core->Text() : std::u16string();
}

void InsertTextCommand::SetText(std::u16string value) {
  // The insert child of typing is always a text core (CreateInsertChildCommand).
  if (auto* core = static_cast<InsertTextCoreCommand*>(GetInsertCommand()))
    core->SetText(std::move(value));
}

OvertypeTextCommand::OvertypeTextCommand(IRichEditControl& control, std::u16string text)
    : InsertTextCommand(control, DeferCommands{}) {
  CreateCommands();
  SetText(std::move(text));
}

void OvertypeTextCommand::ForceExecute(ICommandUIState& state) {
  // The insert child of overtyping is always the overtype core.
  if (auto* core = static_cast<OvertypeTextCoreCommand*>(GetInsertCommand()))
    core->SetTypesOver(GetDocumentModel().Selections().Full()->Length() == 0);
  InsertTextCommand::ForceExecute(state);
}

std::unique_ptr<Command> OvertypeTextCommand::CreateInsertChildCommand() {
  return std::make_unique<OvertypeTextCoreCommand>(RichEditControl());
}

void InsertBreakCommand::UpdateUIStateCore(ICommandUIState& state) {
  ApplyEditableCapabilityToUIState(state, Capability(DocumentCapabilityOption::Sections));
  ApplySectionProtectionToUIState(state);
}

// Tab stops ------------------------------------------------------------------------------------

DocumentModelPosition InsertTabToParagraphCommand::CalculateStartPosition(
    const SelectionItem& item, bool /*allow_expanding*/) const {
  PieceTable& story = GetActivePieceTable();
  return DocumentModelPosition::FromParagraphStart(
      &story, story.FindParagraphIndex(item.NormalizedStart()));
}

DocumentModelPosition InsertTabToParagraphCommand::CalculateEndPosition(
    const SelectionItem& item, bool /*allow_expanding*/) const {
  PieceTable& story = GetActivePieceTable();
  const int32_t end = std::min(item.NormalizedEnd(), story.DocumentEndLogPosition());
  return DocumentModelPosition::FromParagraphEnd(&story, story.FindParagraphIndex(end));
}

DocumentModelChangeActions InsertTabToParagraphCommand::ModifyDocumentModel(
    const DocumentModelPosition& start, const DocumentModelPosition& end,
    ICommandUIState& /*state*/) {
  const ParagraphCollection& paragraphs = GetActivePieceTable().Paragraphs();
  for (int32_t i = start.ParagraphIndex(); i <= end.ParagraphIndex(); ++i) {
    Paragraph& paragraph = *paragraphs[i];
    std::unique_ptr<TabFormattingInfo> tabs = paragraph.GetOwnTabs();
    tabs->Add(tab_);
    paragraph.SetOwnTabs(*tabs);
  }
  return {};
}

void InsertTabToParagraphCommand::UpdateUIStateCore(ICommandUIState& state) {
  ApplyEditableCapabilityToUIState(state,
                                   Capability(DocumentCapabilityOption::ParagraphFormatting));
  ApplyDocumentProtectionToUIState(state);
}

}  // namespace qw
