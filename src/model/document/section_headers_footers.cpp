/*
 * Keeps the headers and footers of sections as stories that sections share by index. A section's
 * holder stores one index per page type into a document-wide collection, and neighbouring sections
 * with equal indexes are linked. Linking, adding and removing change an index through a history
 * item, which writes it back into the holder and asks for a new layout of the section. A story
 * does not know its section: holders subscribe to its request and answer with their section's
 * number. The templates at the end supply what differs between headers and footers.
 */
#include "model/document/section_headers_footers.h"

#include <algorithm>
#include <climits>

#include "base/exception.h"
#include "base/messages.h"
#include "model/core/paragraph_base.h"
#include "model/document/document_model.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/document_stories.h"
#include "model/document/piece_table.h"
#include "model/document/run_inserters.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/story/simple_paragraph.h"

namespace qw {
namespace {

using Type = RichEditHeaderFooterType;
using A = DocumentModelChangeAction;

constexpr Type kTypes[] = {Type::First, Type::Odd, Type::Even};

// The enum value itself is the position in a holder's index array, so the values of the types must
// stay within that array.
size_t Slot(Type type) { return static_cast<size_t>(type); }

// What a new layout of a section's pages needs: the set a whole change of its margins reports.
constexpr DocumentModelChangeActions kSectionChangedActions{A::Redraw,
                                                            A::ResetPrimaryLayout,
                                                            A::ResetSecondaryLayout,
                                                            A::ResetSelectionLayout,
                                                            A::ForceResize,
                                                            A::ForceResetHorizontalRuler,
                                                            A::ForceResetVerticalRuler};

// The caption of an odd or even story: one text for both unless the document tells them apart.
std::u16string Caption(Type type, bool different_odd_and_even, StringId first, StringId plain,
                       StringId odd, StringId even) {
  // The first-page caption does not depend on the odd and even setting, so it is settled before
  // that is looked at.
  if (type == Type::First) return Str(first);
  if (!different_odd_and_even) return Str(plain);
  return Str(type == Type::Odd ? odd : even);
}

}  // namespace

// ---- the stories ----

SectionHeaderFooterBase::SectionHeaderFooterBase(qw::DocumentModel& document_model,
                                                 RichEditHeaderFooterType type)
    : ContentTypeBase(document_model), document_model_(&document_model), type_(type) {}

// Asks the holders that subscribed to this story. Each one lowers the number in args to its own
// section's, so a story shared by sections 2, 3 and 4 reports 2. Section 0 stands in when nobody
// is subscribed or nobody lowered the number.
int32_t SectionHeaderFooterBase::GetSectionIndex() const {
  const qw::DocumentModel& model = GetDocumentModel();
  const CustomDocumentModelDeferredChanges* changes = model.DeferredChanges();
  // While a document loads, sections and headers are not yet tied together.
  if (model.IsUpdateLocked() && changes && changes->IsSetContentMode()) return 0;
  if (request_section_index_.IsEmpty()) return 0;
  RequestSectionIndexEventArgs args;
  request_section_index_.Invoke(args);
  return args.section_index == INT32_MAX ? 0 : args.section_index;
}

Section* SectionHeaderFooterBase::GetSection() const {
  return GetDocumentModel().Sections().GetItem(GetSectionIndex());
}

// Swaps a run range of the story for the run range of the sections that show it, because a change
// in a header affects the layout of their pages. If sections 1 to 3 are linked, a change in the
// story gives the range from the start of section 1 to the end of section 3. A range of -1 and -1
// is passed on as it is.
void SectionHeaderFooterBase::MapRunRange(int32_t& start_run_index, int32_t& end_run_index) const {
  if (start_run_index == -1 && end_run_index == -1) return;
  Section* first = GetSection();
  Section* last = first;
  while (GetContainer(*first).IsLinkedToPrevious(type_)) first = first->Previous();
  // Both walks stop at the first section with another index. A section without a neighbour on that
  // side counts as not linked, which ends the backward walk before it could reach null.
  for (Section* next = last->Next(); next && GetContainer(*next).IsLinkedToPrevious(type_);
       next = next->Next()) {
    last = next;
  }
  int32_t ignored = -1;
  // Both ends start again from -1, so an end that neither call below fills in is caught by the
  // last test, and a half-known range becomes no range.
  start_run_index = end_run_index = -1;
  first->GetAffectedRange(start_run_index, ignored);
  last->GetAffectedRange(ignored, end_run_index);
  if (start_run_index < 0 || end_run_index < 0) start_run_index = end_run_index = -1;
}

void SectionHeaderFooterBase::ApplyChanges(DocumentModelChangeType change_type,
                                           int32_t start_run_index, int32_t end_run_index) {
  MapRunRange(start_run_index, end_run_index);
  ContentTypeBase::ApplyChanges(change_type, start_run_index, end_run_index);
}

void SectionHeaderFooterBase::ApplyChangesCore(DocumentModelChangeActions actions,
                                               int32_t start_run_index, int32_t end_run_index) {
  // Splitting runs by character set works on the story's own runs.
  if (actions.Contains(A::SplitRunByCharset)) {
    ContentTypeBase::ApplyChangesCore({A::SplitRunByCharset}, start_run_index, end_run_index);
    // Taken out so that the second call does not split again, this time over the mapped range.
    actions.Exclude(A::SplitRunByCharset);
  }
  // This overwrites both run indexes, so it has to come after the split, which still needs the
  // story's own.
  MapRunRange(start_run_index, end_run_index);
  ContentTypeBase::ApplyChangesCore(actions, start_run_index, end_run_index);
}

// The position and length passed in are ignored. The formatting goes to the section that
// GetSection finds, through a range of length 1 at the start of its first paragraph in the main
// text. For a shared story that is the first of the sections using it.
void SectionHeaderFooterBase::ApplySectionFormatting(int32_t, int32_t,
                                                     SectionPropertyModifierBase& modifier) {
  qw::DocumentModel& model = GetDocumentModel();
  const int32_t paragraph_index = GetSection()->FirstParagraphIndex();
  if (paragraph_index < 0) return;  // a section not yet placed in the text has nothing to format
  const int32_t position =
      model.MainPieceTable()->Paragraphs().GetItemBase(paragraph_index)->LogPosition();
  model.ApplySectionFormatting(position, 1, modifier);
}

// The paragraph index passed in is ignored: the answer is the same for every paragraph of the
// story, and comes from the first paragraph of its section.
int32_t SectionHeaderFooterBase::LookupSectionIndexByParagraphIndex(int32_t) {
  return GetDocumentModel().LookupSectionIndexByParagraphIndex(GetSection()->FirstParagraphIndex());
}

std::u16string SectionHeader::Caption() const {
  return qw::Caption(Type(), GetSection()->DifferentOddAndEvenPages(),
                     StringId::RichEditCaption_FirstPageHeader,
                     StringId::RichEditCaption_PageHeader, StringId::RichEditCaption_OddPageHeader,
                     StringId::RichEditCaption_EvenPageHeader);
}

SectionHeadersFootersBase& SectionHeader::GetContainer(Section& section) const {
  return section.Headers();
}

std::u16string SectionFooter::Caption() const {
  return qw::Caption(Type(), GetSection()->DifferentOddAndEvenPages(),
                     StringId::RichEditCaption_FirstPageFooter,
                     StringId::RichEditCaption_PageFooter, StringId::RichEditCaption_OddPageFooter,
                     StringId::RichEditCaption_EvenPageFooter);
}

SectionHeadersFootersBase& SectionFooter::GetContainer(Section& section) const {
  return section.Footers();
}

// ---- the collections ----

int32_t HeaderFooterCollectionBase::Add(SectionHeaderFooterBase* item) {
  // Appending leaves the indexes already given out unchanged. The collection keeps plain pointers;
  // the stories were handed to the model when they were registered.
  items_.push_back(item);
  return Count() - 1;
}

void HeaderFooterCollectionBase::Clear() {
  // The stories' contents are cleared while the pointers are still at hand. Once the list is empty
  // no stored index is valid, which holders check before they unsubscribe.
  for (SectionHeaderFooterBase* item : items_) item->PieceTable()->Clear();
  items_.clear();
}

// ---- the undo items ----

SectionHeaderFooterIndexChangedHistoryItem::SectionHeaderFooterIndexChangedHistoryItem(
    DocumentModel& document_model, int32_t section_index, const HeaderFooterIndexChange& change)
    : HistoryItem(document_model.MainPieceTable()),
      document_model_(&document_model),
      section_index_(section_index),
      type_(change.type),
      previous_index_(change.previous_index),
      next_index_(change.next_index) {}

// The section is found by its number and not by a kept pointer, so it must have the same number
// when the item runs as when the item was made.
void SectionHeaderFooterIndexChangedHistoryItem::ApplyIndex(int32_t index) {
  Section& section = *document_model_->Sections().GetItem(section_index_);
  SetSectionObjectIndex(section, index);
  NotifySectionChanged(section);
}

void SectionHeaderFooterIndexChangedHistoryItem::NotifySectionChanged(Section& section) {
  int32_t start = -1;
  int32_t end = -1;
  section.GetAffectedRange(start, end);
  // A negative start means the section has no runs to lay out again, so only the index is changed.
  if (start >= 0)
    document_model_->MainPieceTable()->ApplyChangesCore(kSectionChangedActions, start, end);
}

void SectionPageHeaderIndexChangedHistoryItem::SetSectionObjectIndex(Section& section,
                                                                     int32_t index) {
  // Writes the index directly. Going through ChangeObjectIndex would add another history item
  // while this one is being applied.
  section.Headers().SetObjectIndexCore(Type(), index);
}

void SectionPageFooterIndexChangedHistoryItem::SetSectionObjectIndex(Section& section,
                                                                     int32_t index) {
  section.Footers().SetObjectIndexCore(Type(), index);
}

// ---- the holders ----

SectionHeadersFootersBase::SectionHeadersFootersBase(qw::Section& section) : section_(&section) {}

// The subscribed handlers capture this holder, so they must be gone before it is.
SectionHeadersFootersBase::~SectionHeadersFootersBase() { UnsubscribeEvents(); }

int32_t SectionHeadersFootersBase::GetObjectIndex(RichEditHeaderFooterType type) const {
  return indices_[Slot(type)];
}

// Gives null when the section has no story of this type. A linked section holds its neighbour's
// index itself, so there is no need to search back through earlier sections.
SectionHeaderFooterBase* SectionHeadersFootersBase::GetObjectCore(
    RichEditHeaderFooterType type) const {
  const int32_t index = GetObjectIndex(type);
  return index == InvalidIndex() ? nullptr : GetCollection().GetItemBase(index);
}

void SectionHeadersFootersBase::SetObjectIndexCore(RichEditHeaderFooterType type, int32_t index) {
  // Indexes come from files too: one that names no object would be dereferenced by every page.
  if (index != InvalidIndex() && !GetCollection().IsIndexValid(index)) {
    ThrowArgumentExceptionForIntegerValue(u"index", index);
  }
  // The subscriptions follow the indexes, so they are dropped before the change and built again
  // after it. SubscribeEvents does nothing while old subscriptions remain, and the new story would
  // then not find its section. The check above comes first, so a refused index leaves the holder
  // as it was.
  UnsubscribeEvents();
  indices_[Slot(type)] = index;
  SubscribeEvents();
}

// The index held now goes into the item before it is executed, so that the item knows both values.
void SectionHeadersFootersBase::ChangeObjectIndex(RichEditHeaderFooterType type, int32_t index) {
  qw::DocumentModel& model = section_->GetDocumentModel();
  DocumentModelUpdateScope update(model);
  model
      .AddHistoryItem(CreateHistoryItem(
          {.type = type, .previous_index = GetObjectIndex(type), .next_index = index}))
      ->Execute();
}

// Makes a story with its first paragraph and returns its index. The model takes the object over,
// and the collection gets the plain pointer. No section shows the story until its index is put
// into a holder.
int32_t SectionHeadersFootersBase::AddNewObject(RichEditHeaderFooterType type) {
  qw::DocumentModel& model = section_->GetDocumentModel();
  auto* object =
      static_cast<SectionHeaderFooterBase*>(model.RegisterContentType(CreateObject(type)));
  model.UnsafeEditor().InsertFirstParagraph(qw::DocumentModel::PieceTableOf(*object));
  return GetCollection().Add(object);
}

// Gives the section a new story even if it has one already. The old one stays in the collection,
// so its index in the history item still names it and sections that share it keep it.
void SectionHeadersFootersBase::Add(RichEditHeaderFooterType type) {
  ChangeObjectIndex(type, AddNewObject(type));
}

// Empties just this section's slot; the story itself is not deleted.
void SectionHeadersFootersBase::Remove(RichEditHeaderFooterType type) {
  ChangeObjectIndex(type, InvalidIndex());
}

int32_t SectionHeadersFootersBase::CreateObjectCopy(const SectionHeaderFooterBase& source) {
  const int32_t index = AddNewObject(source.Type());
  CopyObjectContent(source, *GetCollection().GetItemBase(index));
  return index;
}

void SectionHeadersFootersBase::CopyObjectContent(const SectionHeaderFooterBase& source,
                                                  SectionHeaderFooterBase& target) {
  // Runs with their formatting, fields, pictures and notes go over through the story copier: the
  // plain text alone showed a field's code and its marks where its result belongs (the footer's
  // page number of a printed copy).
  PieceTable& from = qw::DocumentModel::PieceTableOf(source);
  PieceTable& to = qw::DocumentModel::PieceTableOf(target);
  // The update is opened on the model that owns the target, since that is the side whose
  // paragraphs change.
  InModelUpdate(*to.DocumentModel(), [&] {
    CopyStory(from, to, FormattingCopyOptions::UseDestinationStyles);
    // The last paragraph's mark is the target's own: it takes the source's own formatting and
    // tab stops (a right-aligned footer stayed at the left).
    const int32_t from_count = from.Paragraphs().Count();
    const int32_t to_count = to.Paragraphs().Count();
    if (from_count == 0 || to_count == 0) return;
    const SimpleParagraph& last = *from.Paragraphs()[from_count - 1];
    SimpleParagraph& into = *to.Paragraphs()[to_count - 1];
    into.ParagraphProperties().CopyFrom(last.ParagraphProperties().Info());
    into.SetOwnTabs(*last.GetOwnTabs());
  });
}

// Copies stories but keeps links as links, so a run of linked sections does not end up with a
// story each. The section before this one should already have its own stories, since a link takes
// over the index found there. A type that is neither linked nor present in the source leaves this
// section's slot alone.
void SectionHeadersFootersBase::CopyFrom(const qw::Section& source_section) {
  const SectionHeadersFootersBase& source = GetContainer(source_section);
  for (Type type : kTypes) {
    if (source.IsLinkedToPrevious(type)) {
      LinkToPrevious(type);
    } else if (const SectionHeaderFooterBase* object = source.GetObjectCore(type)) {
      // Add has to come first: the lookup on the next line then finds the new story and not one
      // shared with another section.
      Add(type);
      CopyObjectContent(*object, *GetObjectCore(type));
    }
  }
}

qw::Section* SectionHeadersFootersBase::Neighbour(LinkDirection direction) const {
  return direction == LinkDirection::ToPrevious ? section_->Previous() : section_->Next();
}

bool SectionHeadersFootersBase::CanLinkToPrevious(RichEditHeaderFooterType) const {
  return section_->Previous() != nullptr;
}

// A link is not stored anywhere; it is the equality of two indexes. With indexes 4, 4 and 7 the
// second section is linked and the third is not. Two neighbours that both have no story count as
// linked too.
bool SectionHeadersFootersBase::IsLinkedToPrevious(RichEditHeaderFooterType type) const {
  qw::Section* previous = section_->Previous();
  return previous && GetContainer(*previous).GetObjectIndex(type) == GetObjectIndex(type);
}

bool SectionHeadersFootersBase::IsLinkedToNext(RichEditHeaderFooterType type) const {
  qw::Section* next = section_->Next();
  return next && GetContainer(*next).GetObjectIndex(type) == GetObjectIndex(type);
}

void SectionHeadersFootersBase::LinkToPrevious(RichEditHeaderFooterType type) {
  PerformLink(type, true, LinkDirection::ToPrevious);
}
void SectionHeadersFootersBase::UnlinkFromPrevious(RichEditHeaderFooterType type) {
  PerformLink(type, false, LinkDirection::ToPrevious);
}
void SectionHeadersFootersBase::LinkToNext(RichEditHeaderFooterType type) {
  PerformLink(type, true, LinkDirection::ToNext);
}
void SectionHeadersFootersBase::UnlinkFromNext(RichEditHeaderFooterType type) {
  PerformLink(type, false, LinkDirection::ToNext);
}

// At either end of the document there is no neighbour, and the call does nothing.
void SectionHeadersFootersBase::PerformLink(RichEditHeaderFooterType type, bool link,
                                            LinkDirection direction) {
  qw::Section* neighbour = Neighbour(direction);
  if (!neighbour) return;
  // The copy of a story, the index change and the relinking down the chain are one undo step.
  qw::DocumentModel& model = section_->GetDocumentModel();
  DocumentModelUpdateScope update(model);
  LinkWithNeighbour(type, link, direction, *neighbour);
}

void SectionHeadersFootersBase::LinkWithNeighbour(RichEditHeaderFooterType type, bool link,
                                                  LinkDirection direction,
                                                  qw::Section& neighbour_section) {
  qw::Section* neighbour = &neighbour_section;
  const int32_t neighbour_index = GetContainer(*neighbour).GetObjectIndex(type);
  // Nothing to do when the sections are already linked or unlinked as asked. This also ends the
  // recursion once a section further on has the right index.
  if ((neighbour_index == GetObjectIndex(type)) == link) return;
  // Asked before any index changes, because the changes below alter the very equality that marks a
  // link.
  const bool relink_far = direction == LinkDirection::ToPrevious
                              ? ShouldRelinkNextSection(type)
                              : ShouldRelinkPreviousSection(type);
  if (link) {
    ChangeObjectIndex(type, neighbour_index);
  } else if (neighbour_index == InvalidIndex()) {
    // The neighbour has no story to copy, but the indexes must differ to break the link, so this
    // section gets an empty story.
    Add(type);
  } else {
    // A copy keeps the text as it was while giving this section an index of its own.
    ChangeObjectIndex(type, CreateObjectCopy(*GetCollection().GetItemBase(neighbour_index)));
  }
  // A section that shared this one's object follows it, and so on down the chain.
  if (relink_far) {
    qw::Section* far =
        direction == LinkDirection::ToPrevious ? section_->Next() : section_->Previous();
    // The far section links to this one in the same direction and so takes its new index. Take
    // three sections with index 4: if unlinking the middle one from the previous gives it a copy
    // at 9, the indexes are 4, 9, 4, and relinking the third makes them 4, 9, 9.
    GetContainer(*far).PerformLink(type, true, direction);
  }
}

// Shares the source's stories by taking over its indexes, with no copies and no history item. The
// indexes mean the same only if both holders use the same collection.
void SectionHeadersFootersBase::CopyFrom(const SectionHeadersFootersBase& source) {
  UnsubscribeEvents();
  indices_ = source.indices_;
  SubscribeEvents();
}

RichEditHeaderFooterType SectionHeadersFootersBase::CalculateActualObjectType(
    HeaderFooterPage page) const {
  // The first page is tested before the even one, so a section that starts on an even page with
  // both settings on still uses First there. Odd also serves the even pages when the two are not
  // told apart.
  if (page.first_page_of_section && section_->GeneralSettings().DifferentFirstPage())
    return Type::First;
  if (page.is_even_page && section_->DifferentOddAndEvenPages()) return Type::Even;
  return Type::Odd;
}

SectionHeaderFooterBase* SectionHeadersFootersBase::CalculateActualObjectCore(
    HeaderFooterPage page) const {
  // An empty slot gives null; there is no fallback from First or Even to the Odd story.
  return GetObjectCore(CalculateActualObjectType(page));
}

void SectionHeadersFootersBase::SubscribeEvents() {
  if (!subscriptions_.empty()) return;
  HeaderFooterCollectionBase& collection = GetCollection();
  for (Type type : kTypes) {
    const int32_t index = GetObjectIndex(type);
    // Indexes copied from another holder did not pass the check in SetObjectIndexCore, so they are
    // tested here.
    if (index == InvalidIndex() || !collection.IsIndexValid(index)) continue;
    const bool seen = std::any_of(subscriptions_.begin(), subscriptions_.end(),
                                  [index](const auto& s) { return s.first == index; });
    // If two types hold index 3, one subscription is enough, as the handler gives the same section
    // number for both.
    if (seen) continue;
    const EventToken token = collection.GetItemBase(index)->RequestSectionIndex().Add(
        [this](RequestSectionIndexEventArgs& args) { OnRequestSectionIndex(args); });
    subscriptions_.emplace_back(index, token);
  }
  // Remembered for UnsubscribeEvents, which the base destructor runs. By then the derived part is
  // gone, and its GetCollection could no longer be reached.
  collection_ = &collection;
}

void SectionHeadersFootersBase::UnsubscribeEvents() {
  // The collection may have been cleared with the document: its objects are gone then.
  for (const auto& [index, token] : subscriptions_) {
    if (collection_->IsIndexValid(index)) {
      collection_->GetItemBase(index)->RequestSectionIndex().Remove(token);
    }
  }
  // An empty list is also what lets SubscribeEvents start afresh.
  subscriptions_.clear();
}

void SectionHeadersFootersBase::OnRequestSectionIndex(RequestSectionIndexEventArgs& args) const {
  const int32_t index = IndexOfSection(section_->GetDocumentModel().Sections(), section_);
  // A holder can answer only while its section is in the model's collection.
  if (index < 0) ThrowInternalException();
  // Taking the smaller number makes the result independent of the order in which the holders are
  // called.
  args.section_index = std::min(args.section_index, index);
}

// ---- typed holders ----

namespace {

// What sets the two sides apart: where the document keeps their stories, where a section keeps
// its holder, and the item that changes an index of the holder.
template <typename Object>
struct Side;
// The general template has no body, so using a holder with a type other than the two given here
// does not compile.
template <>
struct Side<SectionHeader> {
  using IndexChangedItem = SectionPageHeaderIndexChangedHistoryItem;
  static HeaderFooterCollectionBase& Collection(DocumentModel& m) { return m.Stories().Headers(); }
  static SectionHeaders& Holder(const qw::Section& section) { return section.Headers(); }
};
template <>
struct Side<SectionFooter> {
  using IndexChangedItem = SectionPageFooterIndexChangedHistoryItem;
  static HeaderFooterCollectionBase& Collection(DocumentModel& m) { return m.Stories().Footers(); }
  static SectionFooters& Holder(const qw::Section& section) { return section.Footers(); }
};

}  // namespace

template <typename Object>
HeaderFooterCollectionBase& SectionHeadersFootersOf<Object>::GetCollection() const {
  return Side<Object>::Collection(GetSection().GetDocumentModel());
}

template <typename Object>
SectionHeadersFootersBase& SectionHeadersFootersOf<Object>::GetContainer(
    const qw::Section& section) const {
  // Takes the same side of another section, so headers are compared and linked with headers, and
  // footers with footers.
  return Side<Object>::Holder(section);
}

template <typename Object>
std::unique_ptr<SectionHeaderFooterBase> SectionHeadersFootersOf<Object>::CreateObject(
    RichEditHeaderFooterType type) const {
  return std::make_unique<Object>(GetSection().GetDocumentModel(), type);
}

template <typename Object>
std::unique_ptr<SectionHeaderFooterIndexChangedHistoryItem>
SectionHeadersFootersOf<Object>::CreateHistoryItem(const HeaderFooterIndexChange& change) const {
  qw::DocumentModel& model = GetSection().GetDocumentModel();
  // The section goes in by its current position, which is what the item later uses to find it
  // again.
  return std::make_unique<typename Side<Object>::IndexChangedItem>(
      model, IndexOfSection(model.Sections(), &GetSection()), change);
}

// The template bodies are in this source file, so both versions are instantiated here for the code
// that links to them.
template class SectionHeadersFootersOf<SectionHeader>;
template class SectionHeadersFootersOf<SectionFooter>;

}  // namespace qw
