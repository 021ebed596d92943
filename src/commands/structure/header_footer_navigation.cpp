/*
 * Searches the pages of the active view's layout for a header or footer, one page at a time in a
 * fixed direction, and makes the story it finds the active one. Show Previous and Show Next run a
 * calculator that leaves its result in an info object; the command then activates the object found
 * or has the calculator create it first. Activation of a given object uses the same calculator
 * without running it as a command, calling only its page search. All searches depend on the
 * caret's layout position, so the caret's page area has to be brought up to date before that
 * position is read.
 */
#include "commands/structure/header_footer_navigation.h"

#include <algorithm>

#include "base/messages.h"
#include "commands/core/command_captions.h"
#include "layout/boxes/document_layout.h"
#include "layout/position/document_layout_position.h"
#include "model/core/custom_document_model.h"
#include "model/core/document_capabilities_options.h"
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

using Type = RichEditHeaderFooterType;

std::u16string InternalErrorText() {
  return Str(StringId::RichEditExceptionThrowInternalException);
}

// Gives null both for a missing area and for an area whose content is no header or footer, so
// callers can compare the result with a wanted object without checking the area first.
SectionHeaderFooterBase* ObjectOf(const PageArea* area) {
  return area != nullptr ? dynamic_cast<SectionHeaderFooterBase*>(area->ContentType()) : nullptr;
}

// The cast is unchecked: the layout area must belong to a real Section. Null stays null.
Section* AsSectionPointer(CustomSection* section) { return static_cast<Section*>(section); }

}  // namespace

// With a null object the type keeps its default, Odd, and CanGo answers false even when page and
// section are set.
NextHeaderFooterInfo NextHeaderFooterInfo::CreateJumpToExisting(
    SectionHeaderFooterBase* header_footer, qw::Page* page, qw::Section* section) {
  NextHeaderFooterInfo info;
  info.header_footer_ = header_footer;
  info.page_ = page;
  info.section_ = section;
  if (header_footer != nullptr) info.type_ = header_footer->Type();
  return info;
}

// The object stays null, so CanGo is false while CanGoOrCreate is true once page and section are
// set. That pair of answers tells the caller to create the object first.
NextHeaderFooterInfo NextHeaderFooterInfo::CreateJumpToNonExisting(qw::Page* page,
                                                                   qw::Section* section,
                                                                   RichEditHeaderFooterType type) {
  NextHeaderFooterInfo info;
  info.page_ = page;
  info.section_ = section;
  info.type_ = type;
  return info;
}

// ---- The calculator ----

std::u16string PrevNextHeaderFooterInfoCalculator::GetDescription() const {
  return InternalErrorText();
}
std::u16string PrevNextHeaderFooterInfoCalculator::GetMenuCaption() const {
  return InternalErrorText();
}

void PrevNextHeaderFooterInfoCalculator::UpdateUIStateCore(ICommandUIState& state) {
  ApplyDocumentCapabilityToUIState(state, Capability(DocumentCapabilityOption::HeadersFooters),
                                   state.Enabled());
  // SetEnabled overwrites the state, so it is called only while the capability still allows the
  // command; otherwise a forbidden command would be enabled again.
  if (state.Enabled()) {
    state.SetEnabled(GetActivePieceTable().ContentType()->IsHeaderFooter() &&
                     GetActiveViewType() == RichEditViewType::PrintLayout);
  }
}

void PrevNextHeaderFooterInfoCalculator::ExecuteCore() {
  // The layout position below may be read only after this succeeds. On an early return info_ is
  // left as it was, which after construction means empty, and the caller treats that as nowhere to
  // go.
  if (!UpdateCaretPageArea(GetActiveView())) return;
  const SectionHeaderFooterBase* current = TryGetSectionHeaderFooter(GetActivePieceTable());
  Page* page = GetCaretPosition()->LayoutPosition().GetPageValue();
  if (current == nullptr || page == nullptr) return;
  info_ = CalculateNextHeaderFooterInfo(*current, *page);
}

// The order of the list is the order in which the search steps through the types. In a section
// that starts on page 1 with both settings on, pages 1, 2 and 3 show First, Even and Odd; with
// only odd and even pages different, page 1 shows Odd and page 2 Even.
std::vector<Type> PrevNextHeaderFooterInfoCalculator::GetSectionHeaderFooterTypes(
    const Section& section) const {
  const bool first = section.GeneralSettings().DifferentFirstPage();
  const bool odd_even = GetDocumentSettings().DifferentOddAndEvenPages();
  if (first && odd_even) return {Type::First, Type::Even, Type::Odd};
  if (first) return {Type::First, Type::Odd};
  if (odd_even) return {Type::Odd, Type::Even};
  return {Type::Odd};
}

// Picks the type next to the edited one and looks for it in the same section, or leaves the
// section at the end of the list. With First, Even, Odd and Even being edited (index 1), forward
// looks for Odd (2) and backward for First (0). From Odd, forward gives 2 + 1 >= 3 and moves on to
// the next section.
NextHeaderFooterInfo PrevNextHeaderFooterInfoCalculator::CalculateNextHeaderFooterInfo(
    const SectionHeaderFooterBase& current, Page& page) {
  Section* section = GetPageSection(page);
  if (section == nullptr) return NextHeaderFooterInfo::CreateNoJump();
  const std::vector<Type> types = GetSectionHeaderFooterTypes(*section);
  const auto found = std::find(types.begin(), types.end(), current.Type());
  const int32_t index =
      found == types.end() ? -1 : static_cast<int32_t>(std::distance(types.begin(), found));
  const auto count = static_cast<int32_t>(types.size());
  if (IsLastTypeIndex(index, count)) return CalculateInNeighbourSection(current, page);
  // A type missing from the list (-1) steps to the list's first type going forward.
  const int32_t neighbour = forward_ ? index + 1 : index - 1;
  return CalculateInSameSection(current, page, types[std::clamp(neighbour, 0, count - 1)]);
}

// Last means last in the search direction. Going backward, a type missing from the list (-1) also
// counts as last, so the search goes straight to the previous section.
bool PrevNextHeaderFooterInfoCalculator::IsLastTypeIndex(int32_t index, int32_t count) const {
  return forward_ ? index + 1 >= count : index <= 0;
}

Page* PrevNextHeaderFooterInfoCalculator::GetNeighbourPage(const Page& page) const {
  RichEditView* view = GetActiveView();
  if (view == nullptr) return nullptr;
  const int32_t index = page.PageIndex();
  // Page indexes start at 0, so the first page has no page before it.
  if (!forward_) return index <= 0 ? nullptr : view->DocumentLayout().Pages().GetItem(index - 1);
  // Later pages may not be formatted yet: the walk has them laid out before reading them.
  view->EnsureFormattingCompleteForPreferredPage(index + 1);
  // Read after the formatting call, so that the count includes pages laid out by it. A null result
  // means the document has no further page.
  const PageCollection& pages = view->DocumentLayout().Pages();
  return index + 1 < pages.Count() ? pages.GetItem(index + 1) : nullptr;
}

// One page can hold areas of several sections. Its header belongs to the first area's section and
// its footer to the last's: on a page where section 1 ends and section 2 begins, the header kind
// gives section 1 and the footer kind section 2. Null for a page without areas.
Section* PrevNextHeaderFooterInfoCalculator::GetPageSection(const Page& page) const {
  const PageAreaCollection& areas = page.Areas();
  if (areas.Count() == 0) return nullptr;
  const PageArea* area =
      kind_ == HeaderFooterKind::Header ? areas.GetItem(0) : areas.GetItem(areas.Count() - 1);
  return AsSectionPointer(area->Section());
}

PageArea* PrevNextHeaderFooterInfoCalculator::GetPageHeaderFooterArea(const Page& page) const {
  if (kind_ == HeaderFooterKind::Header) return page.Header();
  return page.Footer();
}

// Starts at the neighbouring page, not at the given one, and walks on while the pages stay in the
// same section. The first page showing an object of the wanted type wins.
NextHeaderFooterInfo PrevNextHeaderFooterInfoCalculator::CalculateInSameSection(
    const SectionHeaderFooterBase& current, Page& page, Type type) {
  Page* next = GetNeighbourPage(page);
  if (next == nullptr) return NextHeaderFooterInfo::CreateNoJump();
  Section* section = GetPageSection(page);
  // The given page was the section's last in this direction, so the wanted type cannot follow here
  // and the neighbouring section decides.
  if (GetPageSection(*next) != section) return CalculateInNeighbourSection(current, page);
  PageArea* area = GetPageHeaderFooterArea(*next);
  if (area == nullptr) return NextHeaderFooterInfo::CreateJumpToNonExisting(next, section, type);
  for (;;) {
    SectionHeaderFooterBase* shown = ObjectOf(area);
    if (shown != nullptr && shown->Type() == type)
      return NextHeaderFooterInfo::CreateJumpToExisting(shown, next, GetPageSection(*next));
    Page* further = GetNeighbourPage(*next);
    // The section ends without a match: the result names the last page reached inside it and the
    // type still to be created.
    if (further == nullptr || GetPageSection(*further) != section)
      return NextHeaderFooterInfo::CreateJumpToNonExisting(next, GetPageSection(*next), type);
    next = further;
    area = GetPageHeaderFooterArea(*next);
    if (area == nullptr) return NextHeaderFooterInfo::CreateNoJump();
  }
}

// Skips the remaining pages of the section and takes the first page that belongs to another one.
// Going backward, that is the last page of the previous section, not its first.
NextHeaderFooterInfo PrevNextHeaderFooterInfoCalculator::CalculateInNeighbourSection(
    const SectionHeaderFooterBase& /*current*/, Page& page) {
  Section* section = GetPageSection(page);
  const SectionCollection& sections = GetSections();
  if (section == nullptr) return NextHeaderFooterInfo::CreateNoJump();
  // Checking the ends first avoids a useless walk; going forward, such a walk would lay out the
  // rest of the document page by page.
  if (!forward_ && section == sections.First()) return NextHeaderFooterInfo::CreateNoJump();
  if (forward_ && section == sections.Last()) return NextHeaderFooterInfo::CreateNoJump();
  for (Page* walk = GetNeighbourPage(page); walk != nullptr; walk = GetNeighbourPage(*walk)) {
    if (GetPageSection(*walk) != section) return CalculateForPage(*walk);
  }
  return NextHeaderFooterInfo::CreateNoJump();
}

// An object the page already shows is taken whatever its type. Only a page without one needs a
// type worked out.
NextHeaderFooterInfo PrevNextHeaderFooterInfoCalculator::CalculateForPage(Page& page) {
  Section* section = GetPageSection(page);
  if (SectionHeaderFooterBase* shown = ObjectOf(GetPageHeaderFooterArea(page)))
    return NextHeaderFooterInfo::CreateJumpToExisting(shown, &page, section);
  // GetTypeForPage dereferences the section, so a page without areas has to stop here.
  if (section == nullptr) return NextHeaderFooterInfo::CreateNoJump();
  return NextHeaderFooterInfo::CreateJumpToNonExisting(&page, section, GetTypeForPage(page));
}

// Compares the first areas of both pages, whatever the kind. If section 2 begins halfway down page
// 3, that page still counts for section 1 and page 4 is the first page of section 2. A page
// without areas, or one that follows such a page, counts as first.
bool PrevNextHeaderFooterInfoCalculator::IsFirstPageOfSection(const Page& page) const {
  const int32_t index = page.PageIndex();
  if (index < 1) return true;
  const PageCollection& pages = GetActiveView()->DocumentLayout().Pages();
  const Page& previous = *pages.GetItem(index - 1);
  if (previous.Areas().Count() == 0 || page.Areas().Count() == 0) return true;
  return previous.Areas().GetItem(0)->Section() != page.Areas().GetItem(0)->Section();
}

Type PrevNextHeaderFooterInfoCalculator::GetTypeForPage(const Page& page) const {
  // Counting pages back from the section's start gave every page after the second the list's
  // last type (Odd on page 4 with First, Even, Odd): the type a page shows comes from whether it
  // is its section's first page and from its parity, as the layout decides.
  const Section* section = GetPageSection(page);
  const SectionHeadersFootersBase& collection = GetHeadersFooters(*section, kind_);
  return collection.CalculateActualObjectType(
      {.first_page_of_section = IsFirstPageOfSection(page), .is_even_page = page.IsEven()});
}

// Calls the insert command's model step directly instead of executing the command, because the
// section comes from the found page and not from the selection.
SectionHeaderFooterBase* PrevNextHeaderFooterInfoCalculator::CreateNewHeaderFooter(
    const qw::NextHeaderFooterInfo& info) {
  if (info.Page() == nullptr) return nullptr;
  SectionHeaderFooterBase* created = nullptr;
  {
    auto insert = CreateInsertHeaderFooterCommand(RichEditControl(), kind_, info.Type());
    // The inner block ends this scope before the view is asked to format, so formatting starts
    // only after the model change is closed.
    DocumentModelUpdateScope update(GetSimpleDocumentModel());
    created = insert->InsertHeaderFooter(GetPageSection(*info.Page()));
  }
  if (RichEditView* view = GetActiveView()) view->EnforceFormattingCompleteForVisibleArea();
  return created;
}

// Compares object identity, not type, and never tests the given page itself; ActivateNearest has
// already done that. Going forward, an object shown nowhere costs a walk to the end of the
// document.
NextHeaderFooterInfo
PrevNextHeaderFooterInfoCalculator::CalculateNextPageHeaderFooterInfoForHeaderFooter(
    SectionHeaderFooterBase& expected, Page& page) {
  for (Page* walk = GetNeighbourPage(page); walk != nullptr; walk = GetNeighbourPage(*walk)) {
    if (ObjectOf(GetPageHeaderFooterArea(*walk)) == &expected) {
      return NextHeaderFooterInfo::CreateJumpToExisting(&expected, walk, GetPageSection(*walk));
    }
  }
  return NextHeaderFooterInfo::CreateNoJump();
}

// ---- Show previous / next ----

RichEditCommandId GoToPrevNextPageHeaderFooterCommand::Id() const {
  return forward_ ? RichEditCommandId::GoToNextHeaderFooter
                  : RichEditCommandId::GoToPreviousHeaderFooter;
}

std::u16string GoToPrevNextPageHeaderFooterCommand::GetDescription() const {
  return Str(forward_ ? CommandStringId::RichEditCommandGoToNextHeaderFooterDescription
                      : CommandStringId::RichEditCommandGoToPreviousHeaderFooterDescription);
}

std::u16string GoToPrevNextPageHeaderFooterCommand::GetMenuCaption() const {
  return Str(forward_ ? CommandStringId::RichEditCommandGoToNextHeaderFooterMenuCaption
                      : CommandStringId::RichEditCommandGoToPreviousHeaderFooterMenuCaption);
}

std::u16string GoToPrevNextPageHeaderFooterCommand::GetImageName() const {
  return forward_ ? u"RichEdit\\GoToNextHeaderFooter.png"
                  : u"RichEdit\\GoToPreviousHeaderFooter.png";
}

// Any active story that is not a header gives the footer kind. If it is no footer either, the
// calculator finds no current object and leaves its info empty, so nothing happens.
std::unique_ptr<PrevNextHeaderFooterInfoCalculator>
GoToPrevNextPageHeaderFooterCommand::CreateCalculator() const {
  const HeaderFooterKind kind = TryGetSectionHeader(GetActivePieceTable()) != nullptr
                                    ? HeaderFooterKind::Header
                                    : HeaderFooterKind::Footer;
  return std::make_unique<PrevNextHeaderFooterInfoCalculator>(RichEditControl(), kind, forward_);
}

void GoToPrevNextPageHeaderFooterCommand::ExecuteAvailableCommands(ICommandUIState& /*state*/) {
  std::unique_ptr<PrevNextHeaderFooterInfoCalculator> calculator = CreateCalculator();
  calculator->Execute();
  const std::optional<NextHeaderFooterInfo>& info = calculator->NextHeaderFooterInfo();
  // Leaves the focus where it is when the calculator stopped early or found no page to go to.
  if (!info.has_value() || !info->CanGoOrCreate()) return;
  // CanGo means the object exists; otherwise page and section are known and the object is created
  // now. Creation can still give null, hence the check before activating.
  SectionHeaderFooterBase* target =
      info->CanGo() ? info->HeaderFooter() : calculator->CreateNewHeaderFooter(*info);
  if (target != nullptr) ActivateHeaderFooter(target, info->Page()->PageIndex(), info->Section());
}

void GoToPrevNextPageHeaderFooterCommand::UpdateUIStateCore(ICommandUIState& state) {
  HeaderFooterRelatedMultiCommandBase::UpdateUIStateCore(state);
  // Applied after the base rules and only ever disables, so it cannot undo a refusal made there.
  if (!GetActivePieceTable().CanContainCompositeContent()) state.SetEnabled(false);
}

// ---- Make nearest active ----

MakeNearestHeaderActiveCommand::MakeNearestHeaderActiveCommand(IRichEditControl& control,
                                                               SectionHeader& target)
    : MakeNearestHeaderFooterActiveCommand(control, HeaderFooterKind::Header, target) {}

// Taking a SectionFooter ties the kind to the target. A footer paired with the header kind would
// be searched for in header areas and not be found.
MakeNearestFooterActiveCommand::MakeNearestFooterActiveCommand(IRichEditControl& control,
                                                               SectionFooter& target)
    : MakeNearestHeaderFooterActiveCommand(control, HeaderFooterKind::Footer, target) {}

std::u16string MakeNearestHeaderFooterActiveCommand::GetDescription() const {
  return InternalErrorText();
}
std::u16string MakeNearestHeaderFooterActiveCommand::GetMenuCaption() const {
  return InternalErrorText();
}

// Unlike the calculator, this does not ask for a header or footer to be active, so it can also
// start from the main text.
void MakeNearestHeaderFooterActiveCommand::UpdateUIStateCore(ICommandUIState& state) {
  ApplyDocumentCapabilityToUIState(state, Capability(DocumentCapabilityOption::HeadersFooters),
                                   state.Enabled());
  if (state.Enabled()) state.SetEnabled(GetActiveViewType() == RichEditViewType::PrintLayout);
}

void MakeNearestHeaderFooterActiveCommand::ExecuteCore() {
  if (!UpdateCaretPageArea(GetActiveView())) return;
  ActivateNearest(GetCaretPosition()->LayoutPosition());
}

// The caret's page comes first, then all earlier pages, then the later ones, so an earlier page
// wins even when a later one is closer. With the caret on page index 5 and the target shown on 2
// and 6, it goes to 2.
void MakeNearestHeaderFooterActiveCommand::ActivateNearest(const DocumentLayoutPosition& position) {
  Page* page = position.GetPageValue();
  if (page == nullptr) return;
  PageArea* area = kind_ == HeaderFooterKind::Header ? static_cast<PageArea*>(page->Header())
                                                     : static_cast<PageArea*>(page->Footer());
  // The target's address is never null, so a match also proves that the area exists and may be
  // dereferenced below.
  if (ObjectOf(area) == &target_table_) {
    // The section is that of the caret's own area, which on a page shared by several sections may
    // differ from the one the page's first or last area gives.
    PageArea* own = position.GetPageAreaValue();
    ActivateTargetPieceTable(AsPieceTable(area->PieceTable()),
                             own != nullptr ? AsSectionPointer(own->Section()) : nullptr,
                             page->PageIndex());
    return;
  }
  if (!TryActivateOnPreviousPages(*page)) ActivateOnNextPages(*page);
}

// Uses a new calculator for the direction without executing it, so neither its enabled state nor
// the caret matters: the search starts from the given page. The result tells the caller whether to
// try the other direction.
bool MakeNearestHeaderFooterActiveCommand::ActivateFound(bool forward, Page& page) {
  PrevNextHeaderFooterInfoCalculator calculator(RichEditControl(), kind_, forward);
  const NextHeaderFooterInfo info =
      calculator.CalculateNextPageHeaderFooterInfoForHeaderFooter(target_table_, page);
  if (!info.CanGo()) return false;
  ActivateTargetPieceTable(AsPieceTable(info.HeaderFooter()->PieceTable()), info.Section(),
                           info.Page()->PageIndex());
  return true;
}

bool MakeNearestHeaderFooterActiveCommand::TryActivateOnPreviousPages(Page& page) {
  return ActivateFound(false, page);
}

// The result is dropped because this is the last place to look; without a match the active story
// stays as it is.
void MakeNearestHeaderFooterActiveCommand::ActivateOnNextPages(Page& page) {
  ActivateFound(true, page);
}

// The story is already known here, so fixed values are enough and the command runs at once. The
// provider holds plain pointers, and story and section must outlive the call.
void MakeNearestHeaderFooterActiveCommand::ActivateTargetPieceTable(PieceTable* piece_table,
                                                                    Section* section,
                                                                    int32_t page_index) {
  MakeHeaderFooterActiveCommand(RichEditControl(), std::make_shared<ExplicitPieceTableProvider>(
                                                       piece_table, section, page_index))
      .Execute();
}

}  // namespace qw
