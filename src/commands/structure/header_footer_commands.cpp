/*
 * Moves editing between the main text and the headers and footers of a page, creating, linking or
 * re-choosing the header and footer objects on the way. The caret's layout position gives the page
 * and section, the page's place in the section and its evenness select a header or footer type,
 * and the section's collection yields the object of that type or none. The resulting story travels
 * inside a piece table provider to MakeHeaderFooterActiveCommand, which switches the active story.
 * Providers of insert commands read their results late, so an insertion has to run before its
 * provider is asked for the story.
 */
#include "commands/structure/header_footer_commands.h"

#include "base/messages.h"
#include "commands/core/command_captions.h"
#include "commands/navigation/select_commands.h"
#include "layout/boxes/document_layout.h"
#include "layout/position/document_layout_position.h"
#include "model/core/custom_document_model.h"
#include "model/core/document_capabilities_options.h"
#include "model/document/document_selections.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/section_properties.h"
#include "model/story/simple_document_model.h"
#include "view/core/caret_position.h"
#include "view/core/rich_edit_view.h"

namespace qw {

namespace {

// Serves as both caption and description of MakeHeaderFooterActiveCommand and
// ToggleHeaderFooterLinkToPreviousCoreCommand, which other commands create and run as steps.
std::u16string InternalErrorText() {
  return Str(StringId::RichEditExceptionThrowInternalException);
}

// Reaches the story switch of the focus command without running the whole command: the model's
// active story and section change, the selection moves into it.
class PieceTableActivator final : public ChangeActivePieceTableCommand {
 public:
  // The base gets no target (null story, null section, page -1) because the target arrives as
  // arguments of Activate.
  explicit PieceTableActivator(IRichEditControl& control)
      : ChangeActivePieceTableCommand(control, nullptr, nullptr, -1) {}
  void Activate(PieceTable* piece_table, Section* section) {
    ActivatePieceTable(piece_table, section);
  }
};

// Null passes through: a missing header or footer gives a null story, which
// MakeHeaderFooterActiveCommand takes as nothing to do.
PieceTable* StoryOf(const SectionHeaderFooterBase* header_footer) {
  return header_footer != nullptr ? AsPieceTable(header_footer->PieceTable()) : nullptr;
}

// In a text box anchored in a header or footer, the section of the page's header or footer that
// shows the box, not the first section that the box's own laid-out text carries.
Section* SectionOf(const DocumentLayoutPosition& position) {
  // Either the area or its section may be absent, so callers have to expect null. The cast relies
  // on the layout's section being the model's Section.
  PageArea* area = SectionPageArea(position);
  return area != nullptr && area->Section() != nullptr ? &static_cast<Section&>(*area->Section())
                                                       : nullptr;
}

// Part of the enabling rules: in other view types the commands that ask this are switched off.
bool IsPrintLayout(const RichEditCommand& command) {
  return command.GetActiveViewType() == RichEditViewType::PrintLayout;
}

}  // namespace

// Brings the caret's layout up to date down to the page area, no finer, and tells whether both
// page and area were found. Code that dereferences GetPageValue() without a test of its own
// depends on a true result from here first.
bool UpdateCaretPageArea(RichEditView* view) {
  if (view == nullptr) return false;
  CaretPosition& caret = view->CaretPosition();
  caret.Update(DocumentLayoutDetailsLevel::PageArea);
  const DocumentLayoutPosition& position = caret.LayoutPosition();
  return position.IsValid(DocumentLayoutDetailsLevel::PageArea) &&
         position.GetPageValue() != nullptr && position.GetPageAreaValue() != nullptr;
}

// Decides by the runtime type of the story's content, so the main text gives null.
SectionHeaderFooterBase* TryGetSectionHeaderFooter(const PieceTable& piece_table) {
  return dynamic_cast<SectionHeaderFooterBase*>(piece_table.ContentType());
}

SectionHeader* TryGetSectionHeader(const PieceTable& piece_table) {
  return dynamic_cast<SectionHeader*>(piece_table.ContentType());
}

SectionFooter* TryGetSectionFooter(const PieceTable& piece_table) {
  return dynamic_cast<SectionFooter*>(piece_table.ContentType());
}

// A const section still hands out a mutable collection, through which callers add objects and
// change links.
SectionHeadersFootersBase& GetHeadersFooters(const Section& section, HeaderFooterKind kind) {
  if (kind == HeaderFooterKind::Header) return section.Headers();
  return section.Footers();
}

// ---- MakeHeaderFooterActiveCommand ----

std::u16string MakeHeaderFooterActiveCommand::GetDescription() const { return InternalErrorText(); }
std::u16string MakeHeaderFooterActiveCommand::GetMenuCaption() const { return InternalErrorText(); }

// Without a provider or a story the active story stays as it is, so callers can pass on a failed
// lookup untested. The story is requested here, at execution, and not when the command is built;
// this lets a provider describe an object that an earlier command has yet to create.
void MakeHeaderFooterActiveCommand::ExecuteCore() {
  if (provider_ == nullptr) return;
  PieceTable* piece_table = provider_->PieceTable();
  if (piece_table == nullptr) return;
  // A value of -1 means that no page is preferred, as with the provider of an insert command; the
  // caret is then not invalidated below.
  const int32_t page_index = provider_->PreferredPageIndex();
  ChangeActivePieceTableCommand(RichEditControl(), piece_table, provider_->Section(), page_index)
      .Execute();
  ApplyPreferredPageIndex(page_index);
  // The place found before the page was known is found again on that page.
  if (CaretPosition* caret = GetCaretPosition(); caret != nullptr && page_index >= 0)
    caret->Invalidate();
}

// ---- HeaderFooterRelatedMultiCommandBase ----

void HeaderFooterRelatedMultiCommandBase::UpdateUIState(ICommandUIState& state) {
  // The root's rule: the own state, the outside rules, then the hiding of a disabled command.
  RichEditCommand::UpdateUIState(state);
}

// The checks run from general to specific: editable control, document capability, section
// protection, then active story and view. The last step is entered only while the state is still
// enabled, so it can turn the command off but cannot revive one that was refused earlier.
void HeaderFooterRelatedMultiCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  state.SetEnabled(IsControlEditable());
  state.SetVisible(true);
  ApplyDocumentCapabilityToUIState(state, Capability(DocumentCapabilityOption::HeadersFooters),
                                   state.Enabled());
  ApplySectionProtectionToUIState(state);
  if (state.Enabled()) {
    // The comparison works in both directions. A command that requires the main text is enabled
    // there (true == true) and off in a header (true == false); one that does not require it is
    // off in the main text (false == true) and enabled in other stories (false == false).
    state.SetEnabled(RequiresMainPieceTable() == GetActivePieceTable().IsMain() &&
                     IsPrintLayout(*this));
  }
}

// Has a side effect although it is const: it refreshes the caret's layout. Call it before reading
// CaretLayoutPosition, and read the position only when it returns true.
bool HeaderFooterRelatedMultiCommandBase::IsCaretPositionValid() const {
  return UpdateCaretPageArea(GetActiveView()) && SectionOf(CaretLayoutPosition()) != nullptr;
}

// Needs an active view, which IsCaretPositionValid checks. The result refers to the caret's own
// position and is no snapshot, so copy what you need from it before changing the model or the
// active story.
DocumentLayoutPosition& HeaderFooterRelatedMultiCommandBase::CaretLayoutPosition() const {
  return GetActiveView()->CaretPosition().LayoutPosition();
}

void HeaderFooterRelatedMultiCommandBase::ActivatePieceTableProvider(
    std::shared_ptr<IPieceTableProvider> provider) {
  MakeHeaderFooterActiveCommand(RichEditControl(), std::move(provider)).Execute();
}

// Wraps an already known object in a provider, so that existing and newly inserted headers and
// footers are activated along the same path. A null object results in no switch.
void HeaderFooterRelatedMultiCommandBase::ActivateHeaderFooter(
    SectionHeaderFooterBase* header_footer, int32_t page_index, Section* section) {
  ActivatePieceTableProvider(
      std::make_shared<ExplicitPieceTableProvider>(StoryOf(header_footer), section, page_index));
}

// Compares the section of the caret's page area with that of the first area on the page before.
// Take the caret on page index 4 in section B: if page 3 opens with section A, the answer is true,
// even when B already starts lower down on page 3; if page 3 opens with B, it is false.
bool HeaderFooterRelatedMultiCommandBase::IsFirstPageOfSection(
    const DocumentLayoutPosition& position) const {
  const Page* page = position.GetPageValue();
  // A position without a page counts as page 0, which the next test treats as a first page.
  const int32_t page_index = page != nullptr ? page->PageIndex() : 0;
  if (page_index < 1) return true;
  const PageCollection& pages = GetActiveView()->DocumentLayout().Pages();
  // The previous page may not be in the layout's collection, or may have no areas; with nothing to
  // compare, the page counts as the first of its section.
  if (page_index - 1 >= pages.Count()) return true;
  const Page& previous = *pages.GetItem(page_index - 1);
  if (previous.Areas().Count() == 0) return true;
  const PageArea* area = SectionPageArea(position);
  return area == nullptr || previous.Areas().GetItem(0)->Section() != area->Section();
}

// ---- InsertPageHeaderFooterCoreCommand ----

std::unique_ptr<InsertPageHeaderFooterCoreCommand> CreateInsertHeaderFooterCommand(
    IRichEditControl& control, HeaderFooterKind kind, RichEditHeaderFooterType type) {
  if (kind == HeaderFooterKind::Header)
    return std::make_unique<InsertPageHeaderCoreCommand>(control, type);
  return std::make_unique<InsertPageFooterCoreCommand>(control, type);
}

std::u16string InsertPageHeaderFooterCoreCommand::GetDescription() const {
  return Str(kind_ == HeaderFooterKind::Header
                 ? CommandStringId::RichEditCommandEditPageHeaderDescription
                 : CommandStringId::RichEditCommandEditPageFooterDescription);
}

std::u16string InsertPageHeaderFooterCoreCommand::GetMenuCaption() const {
  return Str(kind_ == HeaderFooterKind::Header
                 ? CommandStringId::RichEditCommandEditPageHeaderMenuCaption
                 : CommandStringId::RichEditCommandEditPageFooterMenuCaption);
}

void InsertPageHeaderFooterCoreCommand::UpdateUIStateCore(ICommandUIState& state) {
  InsertPageHeaderFooterCoreCommandBase::UpdateUIStateCore(state);
  ApplyDocumentCapabilityToUIState(state, Capability(DocumentCapabilityOption::HeadersFooters),
                                   state.Enabled());
}

// The section comes from the end of the selection in the model, whereas
// EditPageHeaderFooterCommand finds its section through the page layout.
void InsertPageHeaderFooterCoreCommand::ModifyModelAtCaret() {
  InsertHeaderFooter(GetSelections().ActiveSectionBySelectionEnd());
}

SectionHeaderFooterBase* InsertPageHeaderFooterCoreCommand::InsertHeaderFooter(Section* section) {
  // Section and result are kept as fields because the lambdas of GetPieceTableProvider read them
  // after this command has run. A null section creates nothing.
  section_ = section;
  if (section != nullptr) inserted_header_footer_ = CreateHeaderFooter(*section);
  return inserted_header_footer_;
}

SectionHeadersFootersBase& InsertPageHeaderFooterCoreCommand::GetHeadersFooters(
    Section& section) const {
  return qw::GetHeadersFooters(section, kind_);
}

SectionHeaderFooterBase* InsertPageHeaderFooterCoreCommand::CreateHeaderFooter(Section& section) {
  SectionHeadersFootersBase& collection = GetHeadersFooters(section);
  // Asked before anything changes: adding the object breaks both links.
  const bool relink_next = collection.ShouldRelinkNextSection(type_);
  // Both answers have to be held in locals, since after Add the collection can no longer tell that
  // the neighbours were linked.
  const bool relink_previous = collection.ShouldRelinkPreviousSection(type_);
  collection.Add(type_);
  const SectionCollection& sections = GetSections();
  const int32_t index = IndexOfSection(sections, &section);
  // Restores the link from the neighbour's side. For a section at index 2 of 5 with both flags
  // set, section 1 is linked to its next and section 3 to its previous one. The index tests leave
  // out the missing neighbour of the first and last sections and a section that was not found.
  if (relink_previous && index > 0)
    GetHeadersFooters(*sections.GetItem(index - 1)).LinkToNext(type_);
  if (relink_next && index >= 0 && index + 1 < sections.Count())
    GetHeadersFooters(*sections.GetItem(index + 1)).LinkToPrevious(type_);
  return collection.GetObjectCore(type_);
}

// The lambdas capture this command and look at its fields when called. The provider can therefore
// be made before the insertion, giving a null story until then, but must not be used after the
// command is destroyed.
std::shared_ptr<IPieceTableProvider> InsertPageHeaderFooterCoreCommand::GetPieceTableProvider() {
  return std::make_shared<FakePieceTableProvider>(
      [this] { return StoryOf(inserted_header_footer_); }, [this] { return section_; },
      [] { return -1; });
}

// ---- EditPageHeaderFooterCommand ----

RichEditCommandId EditPageHeaderFooterCommand::Id() const {
  return kind_ == HeaderFooterKind::Header ? RichEditCommandId::EditPageHeader
                                           : RichEditCommandId::EditPageFooter;
}

std::u16string EditPageHeaderFooterCommand::GetDescription() const {
  return Str(kind_ == HeaderFooterKind::Header
                 ? CommandStringId::RichEditCommandEditPageHeaderDescription
                 : CommandStringId::RichEditCommandEditPageFooterDescription);
}

std::u16string EditPageHeaderFooterCommand::GetMenuCaption() const {
  return Str(kind_ == HeaderFooterKind::Header
                 ? CommandStringId::RichEditCommandEditPageHeaderMenuCaption
                 : CommandStringId::RichEditCommandEditPageFooterMenuCaption);
}

std::u16string EditPageHeaderFooterCommand::GetImageName() const {
  return kind_ == HeaderFooterKind::Header ? u"RichEdit\\Header.png" : u"RichEdit\\Footer.png";
}

std::unique_ptr<InsertPageHeaderFooterCoreCommand> EditPageHeaderFooterCommand::CreateInsertCommand(
    RichEditHeaderFooterType type) const {
  return CreateInsertHeaderFooterCommand(RichEditControl(), kind_, type);
}

// Works on the page that shows the caret: an existing header or footer for that page is activated,
// otherwise one is inserted first. Without a valid caret place or an editable section nothing
// changes.
void EditPageHeaderFooterCommand::ExecuteAvailableCommands(ICommandUIState& /*state*/) {
  if (!IsCaretPositionValid()) return;

  const DocumentLayoutPosition& position = CaretLayoutPosition();
  Section* section = SectionOf(position);
  if (section == nullptr || !CanEditSection(*section)) return;
  // The page is not null here, because IsCaretPositionValid has checked it.
  const Page& page = *position.GetPageValue();
  const int32_t page_index = page.PageIndex();
  const HeaderFooterPage kind_of_page{.first_page_of_section = IsFirstPageOfSection(position),
                                      .is_even_page = page.IsEven()};
  SectionHeadersFootersBase& collection = GetHeadersFooters(*section, kind_);
  // The page index goes along with the story, since one header can be shown on many pages and the
  // caret should land on the page where the user was.
  if (SectionHeaderFooterBase* existing = collection.CalculateActualObjectCore(kind_of_page)) {
    ActivateHeaderFooter(existing, page_index, section);
    return;
  }
  std::unique_ptr<InsertPageHeaderFooterCoreCommand> insert =
      CreateInsertCommand(collection.CalculateActualObjectType(kind_of_page));
  // Has to run before the activation below: until the insertion has stored its object, the
  // provider yields a null story and MakeHeaderFooterActiveCommand would do nothing.
  insert->Execute();
  // The provider reads the insert command, which must live until the activation has run.
  ActivatePieceTableProvider(insert->GetPieceTableProvider());
}

// ---- GoToPageHeaderFooterCommand ----

GoToPageHeaderFooterCommand::GoToPageHeaderFooterCommand(IRichEditControl& control,
                                                         HeaderFooterKind kind)
    : TransactedInsertObjectCommand(control), kind_(kind) {
  // Called once kind_ is set, as the choice of child commands depends on it. The children are
  // picked from the story active at construction, so after a change of story a new command object
  // is needed.
  CreateCommands();
}

RichEditCommandId GoToPageHeaderFooterCommand::Id() const {
  return kind_ == HeaderFooterKind::Header ? RichEditCommandId::GoToPageHeader
                                           : RichEditCommandId::GoToPageFooter;
}

std::u16string GoToPageHeaderFooterCommand::GetDescription() const {
  return Str(kind_ == HeaderFooterKind::Header
                 ? CommandStringId::RichEditCommandGoToPageHeaderDescription
                 : CommandStringId::RichEditCommandGoToPageFooterDescription);
}

std::u16string GoToPageHeaderFooterCommand::GetMenuCaption() const {
  return Str(kind_ == HeaderFooterKind::Header
                 ? CommandStringId::RichEditCommandGoToPageHeaderMenuCaption
                 : CommandStringId::RichEditCommandGoToPageFooterMenuCaption);
}

std::u16string GoToPageHeaderFooterCommand::GetImageName() const {
  return kind_ == HeaderFooterKind::Header ? u"RichEdit\\GoToHeader.png"
                                           : u"RichEdit\\GoToFooter.png";
}

// Crosses over from the active footer to its header, or from the active header to its footer. Null
// has several meanings: no section, an active story of the wrong kind, or a counterpart that does
// not exist yet. CanGoFromActiveContent tells the wrong kind apart.
SectionHeaderFooterBase* GoToPageHeaderFooterCommand::GetCorrespondingHeaderFooter() const {
  const PieceTable& active = GetActivePieceTable();
  Section* section = GetSelections().ActiveSectionBySelectionEnd();
  if (section == nullptr) return nullptr;
  if (kind_ == HeaderFooterKind::Header) {
    const SectionFooter* footer = TryGetSectionFooter(active);
    return footer != nullptr ? section->GetCorrespondingHeader(*footer) : nullptr;
  }
  const SectionHeader* header = TryGetSectionHeader(active);
  return header != nullptr ? section->GetCorrespondingFooter(*header) : nullptr;
}

// Going to the header needs an active footer and the other way round, so from the main text, or
// from a story already of the wanted kind, the answer is false.
bool GoToPageHeaderFooterCommand::CanGoFromActiveContent() const {
  const PieceTable& active = GetActivePieceTable();
  return kind_ == HeaderFooterKind::Header ? TryGetSectionFooter(active) != nullptr
                                           : TryGetSectionHeader(active) != nullptr;
}

// Leaves one of three lists: a single activation when the counterpart exists, an insertion
// followed by an activation when it does not, or an empty list when the active story is no valid
// starting point. UpdateUIState reads the empty list as disabled.
void GoToPageHeaderFooterCommand::CreateCommands() {
  if (SectionHeaderFooterBase* target = GetCorrespondingHeaderFooter()) {
    AddCommand(std::make_unique<MakeHeaderFooterActiveCommand>(
        RichEditControl(), std::make_shared<ExplicitPieceTableProvider>(
                               StoryOf(target), GetSelections().ActiveSection(), -1)));
    return;
  }
  if (!CanGoFromActiveContent()) return;
  // Not null at this point, since CanGoFromActiveContent has just found a header or a footer. Its
  // type is passed on, so the new counterpart serves the same sort of page as the story being
  // left.
  const SectionHeaderFooterBase* source = TryGetSectionHeaderFooter(GetActivePieceTable());
  auto insert = CreateInsertHeaderFooterCommand(RichEditControl(), kind_, source->Type());
  // Taken before the insert command is moved into the list. Moving the unique_ptr leaves the
  // object at its address, so the pointer inside the provider stays valid while the list owns the
  // command. The insertion has to precede the activation in the list, because the provider has no
  // story before it.
  std::shared_ptr<IPieceTableProvider> provider = insert->GetPieceTableProvider();
  AddCommand(std::move(insert));
  AddCommand(std::make_unique<MakeHeaderFooterActiveCommand>(RichEditControl(), provider));
}

// Takes over the state of the first child, be it the insertion or the activation, and then narrows
// it. An empty list gives a visible but disabled command.
void GoToPageHeaderFooterCommand::UpdateUIState(ICommandUIState& state) {
  if (Commands().empty()) {
    state.SetEnabled(false);
    state.SetVisible(true);
  } else {
    Command& first = *Commands().front();
    const std::unique_ptr<ICommandUIState> child = first.CreateDefaultCommandUIState();
    first.UpdateUIState(*child);
    state.SetEnabled(child->Enabled());
    state.SetVisible(child->Visible());
  }
  ApplyDocumentCapabilityToUIState(state, Capability(DocumentCapabilityOption::HeadersFooters),
                                   state.Enabled());
  if (state.Enabled()) {
    // Tests the story that is active now, which may differ from the one for which the constructor
    // picked the children.
    state.SetEnabled(GetActivePieceTable().ContentType()->IsHeaderFooter() &&
                     IsPrintLayout(*this) && CanGoFromActiveContent());
  }
}

// ---- ClosePageHeaderFooterCommand ----

std::u16string ClosePageHeaderFooterCommand::GetDescription() const {
  return Str(CommandStringId::RichEditCommandClosePageHeaderFooterDescription);
}

std::u16string ClosePageHeaderFooterCommand::GetMenuCaption() const {
  return Str(CommandStringId::RichEditCommandClosePageHeaderFooterMenuCaption);
}

// Returns to the main text with no particular section and no preferred page.
void ClosePageHeaderFooterCommand::ExecuteCore() {
  ChangeActivePieceTableCommand(RichEditControl(), &GetMainPieceTable(), nullptr, -1).Execute();
}

// Asks here neither for an editable control nor for section protection: closing changes which
// story is active, not its content.
void ClosePageHeaderFooterCommand::UpdateUIStateCore(ICommandUIState& state) {
  state.SetEnabled(GetActivePieceTable().ContentType()->IsHeaderFooter() && IsPrintLayout(*this));
  state.SetVisible(true);
  ApplyDocumentCapabilityToUIState(state, Capability(DocumentCapabilityOption::HeadersFooters),
                                   state.Enabled());
}

// ---- Link to previous ----

std::u16string ToggleHeaderFooterLinkToPreviousCoreCommand::GetDescription() const {
  return InternalErrorText();
}
std::u16string ToggleHeaderFooterLinkToPreviousCoreCommand::GetMenuCaption() const {
  return InternalErrorText();
}

// The null test for the view sits in UpdateCaretPageArea, so the view is dereferenced only after
// that call has succeeded.
Section* ToggleHeaderFooterLinkToPreviousCoreCommand::CaretSection() const {
  RichEditView* view = GetActiveView();
  return UpdateCaretPageArea(view) ? SectionOf(view->CaretPosition().LayoutPosition()) : nullptr;
}

// Flips the link in the collection of the caret's section, not in that of whichever section the
// active story came from; a linked header can be shown by several sections. The type of the active
// header or footer selects the slot to flip.
void ToggleHeaderFooterLinkToPreviousCoreCommand::ModifyModelAtCaret() {
  SectionHeaderFooterBase* content = TryGetSectionHeaderFooter(GetActivePieceTable());
  if (content == nullptr) return;
  section_ = CaretSection();
  if (section_ == nullptr) return;
  SectionHeadersFootersBase& collection = content->GetContainer(*section_);
  const RichEditHeaderFooterType type = content->Type();
  if (collection.IsLinkedToPrevious(type)) {
    collection.UnlinkFromPrevious(type);
  } else {
    collection.LinkToPrevious(type);
  }
  // Read again after the flip, because linking or unlinking can change which object the section
  // shows for this type. Keeping the old story active could leave the user editing text that
  // belongs to another section.
  new_active_header_footer_ = collection.GetObjectCore(type);
  // A slot left empty gives null; the main text is then activated instead.
  PieceTable* target = StoryOf(new_active_header_footer_);
  PieceTableActivator(RichEditControl())
      .Activate(target != nullptr ? target : &GetMainPieceTable(), section_);
}

void ToggleHeaderFooterLinkToPreviousCoreCommand::UpdateUIStateCore(ICommandUIState& state) {
  InsertObjectCommandBase::UpdateUIStateCore(state);
  SectionHeaderFooterBase* content = TryGetSectionHeaderFooter(GetActivePieceTable());
  if (content == nullptr) {
    state.SetEnabled(false);
    return;
  }
  Section* section = CaretSection();
  // When the caret's section is not found, the state keeps what the base class decided.
  if (section == nullptr || !state.Enabled()) return;
  const SectionHeadersFootersBase& collection = content->GetContainer(*section);
  // The check mark is set only for a link that can be toggled; for a disabled command the checked
  // flag is left untouched here.
  state.SetEnabled(collection.CanLinkToPrevious(content->Type()));
  if (state.Enabled()) state.SetChecked(collection.IsLinkedToPrevious(content->Type()));
}

std::u16string ToggleHeaderFooterLinkToPreviousCommand::GetDescription() const {
  return Str(CommandStringId::RichEditCommandToggleHeaderFooterLinkToPreviousDescription);
}

std::u16string ToggleHeaderFooterLinkToPreviousCommand::GetMenuCaption() const {
  return Str(CommandStringId::RichEditCommandToggleHeaderFooterLinkToPreviousMenuCaption);
}

void ToggleHeaderFooterLinkToPreviousCommand::ExecuteAvailableCommands(ICommandUIState& state) {
  ToggleHeaderFooterLinkToPreviousCoreCommand core(RichEditControl());
  core.ForceExecute(state);
}

// The outer rules come first and can end the update. After that the core command's own state
// replaces both flags, so the check mark shows the link of the caret's section.
void ToggleHeaderFooterLinkToPreviousCommand::UpdateUIStateCore(ICommandUIState& state) {
  HeaderFooterRelatedMultiCommandBase::UpdateUIStateCore(state);
  if (!state.Enabled()) return;
  ToggleHeaderFooterLinkToPreviousCoreCommand core(RichEditControl());
  const std::unique_ptr<ICommandUIState> core_state = core.CreateDefaultCommandUIState();
  core.UpdateUIState(*core_state);
  state.SetEnabled(core_state->Enabled());
  state.SetChecked(core_state->Checked());
}

// ---- The setting toggles ----

void ToggleHeaderFooterCommandBase::ToggleSetting(Section& section, int32_t /*page_index*/) {
  // Holds the setting change and the story switch together in one model update, which ends when
  // the method returns.
  DocumentModelUpdateScope update(GetSimpleDocumentModel());
  SetSettingValue(section, !GetSettingValue(section));
  // Moves to the main text because the flipped setting may mean that the story being edited no
  // longer belongs to this page. ExecuteAvailableCommands then activates the right one; if it gets
  // none, the main text stays active.
  PieceTableActivator(RichEditControl()).Activate(&GetMainPieceTable(), nullptr);
}

// Flips the setting, then brings the user back to the header or footer that the same page uses
// under the new setting, creating it if needed. All facts about the old place are collected first,
// because ToggleSetting changes both the active story and the layout.
void ToggleHeaderFooterCommandBase::ExecuteAvailableCommands(ICommandUIState& /*state*/) {
  if (!IsCaretPositionValid()) return;
  const DocumentLayoutPosition& position = CaretLayoutPosition();
  Section* section = SectionOf(position);
  const SectionHeaderFooterBase* content = TryGetSectionHeaderFooter(GetActivePieceTable());
  if (section == nullptr || content == nullptr) return;
  // Remembered before the toggle: afterwards the main text is active and no longer tells header
  // from footer.
  const HeaderFooterKind kind = dynamic_cast<const SectionHeader*>(content) != nullptr
                                    ? HeaderFooterKind::Header
                                    : HeaderFooterKind::Footer;
  // Page index, evenness and first-page flag are copied out now; the position is not read again
  // after the toggle.
  const Page& page = *position.GetPageValue();
  const HeaderFooterPage kind_of_page{.first_page_of_section = IsFirstPageOfSection(position),
                                      .is_even_page = page.IsEven()};
  const int32_t page_index = page.PageIndex();
  SectionHeadersFootersBase& collection = GetHeadersFooters(*section, kind);
  ToggleSetting(*section, page_index);
  // Calculated after the toggle on purpose, with the flags from before. On the first page of a
  // section, turning on the different first page changes the type from the common one to the one
  // for first pages, whose object may not exist yet.
  const RichEditHeaderFooterType type = collection.CalculateActualObjectType(kind_of_page);
  SectionHeaderFooterBase* target = collection.GetObjectCore(type);
  if (target == nullptr) {
    auto insert = CreateInsertHeaderFooterCommand(RichEditControl(), kind, type);
    insert->Execute();
    PieceTable* story = insert->GetPieceTableProvider()->PieceTable();
    // If the insertion produced nothing, the target stays null, the activation below does nothing
    // and the main text remains active.
    target = story != nullptr ? TryGetSectionHeaderFooter(*story) : nullptr;
  }
  ActivateHeaderFooter(target, page_index, section);
}

// The check mark follows the setting even when the command is disabled, provided the caret's
// section is found. The test for composite content comes last and can only disable.
void ToggleHeaderFooterCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  HeaderFooterRelatedMultiCommandBase::UpdateUIStateCore(state);
  if (IsCaretPositionValid()) {
    if (Section* section = SectionOf(CaretLayoutPosition()))
      state.SetChecked(GetSettingValue(*section));
  }
  if (!GetActivePieceTable().CanContainCompositeContent()) state.SetEnabled(false);
}

std::u16string ToggleDifferentFirstPageCommand::GetDescription() const {
  return Str(CommandStringId::RichEditCommandToggleDifferentFirstPageDescription);
}

std::u16string ToggleDifferentFirstPageCommand::GetMenuCaption() const {
  return Str(CommandStringId::RichEditCommandToggleDifferentFirstPageMenuCaption);
}

// Stored per section, so a toggle affects the caret's section and leaves the setting of the others
// alone.
bool ToggleDifferentFirstPageCommand::GetSettingValue(const Section& section) const {
  return section.GeneralSettings().DifferentFirstPage();
}

void ToggleDifferentFirstPageCommand::SetSettingValue(Section& section, bool value) {
  section.GeneralSettings().SetDifferentFirstPage(value);
}

std::u16string ToggleDifferentOddAndEvenPagesCommand::GetDescription() const {
  return Str(CommandStringId::RichEditCommandToggleDifferentOddAndEvenPagesDescription);
}

std::u16string ToggleDifferentOddAndEvenPagesCommand::GetMenuCaption() const {
  return Str(CommandStringId::RichEditCommandToggleDifferentOddAndEvenPagesMenuCaption);
}

// Stored in the document's settings, which is why the section is ignored: one toggle holds for the
// whole document, whichever section the caret is in.
bool ToggleDifferentOddAndEvenPagesCommand::GetSettingValue(const Section& /*section*/) const {
  return GetDocumentSettings().DifferentOddAndEvenPages();
}

void ToggleDifferentOddAndEvenPagesCommand::SetSettingValue(Section& /*section*/, bool value) {
  GetDocumentSettings().SetDifferentOddAndEvenPages(value);
}

}  // namespace qw
