/*
 * Gives API objects over a document's numbering lists, its abstract lists and the ready list
 * templates, together with their levels. The list objects keep a weak reference to a sub-document
 * and an identifier, not a model pointer, and each use searches the model's collections again.
 * Level collections carry a finder function that does the same search, and a level adds its index
 * to it. The two document collections cache their list objects by identifier, so asking twice for
 * the same list gives the same object. Adding a list and changing the type of a document's list
 * run inside an undo step, after which a new list is fetched back as the last item of its
 * collection.
 */
#include "api/numbering_lists.h"

#include <utility>

#include "api/api_errors.h"
#include "api/character_properties.h"
#include "api/model_update.h"
#include "api/native_document.h"
#include "api/native_sub_document.h"
#include "base/exception.h"
#include "model/document/list_templates.h"
#include "model/document/piece_table.h"
#include "model/formatting/list_level_properties.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_counters.h"
#include "model/numbering/numbering_document.h"
#include "model/numbering/numbering_list.h"
#include "model/numbering/numbering_list_level.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/simple_document_model.h"

namespace qw {
namespace {

constexpr std::u16string_view kNotInCollection =
    u"Cannot use a numbering List. The numbering list must be added to Document.NumberingLists "
    u"collection";

// The document's lists, asked through the story's numbering.
DocumentNumbering& NumberingOf(const NativeSubDocument& document) {
  return document.PieceTable().Numbering().Document().Numbering();
}

// The index of the list with that identifier; -1 when the document has none.
int32_t FindList(const NativeSubDocument& document, int32_t id) {
  // A linear scan that returns a position, because the model's collection is addressed by index
  // while the API objects remember identifiers. A position holds only until the collection
  // changes, so callers use it at once.
  const NumberingListCollection& lists = NumberingOf(document).NumberingLists();
  for (int32_t i = 0; i < lists.Count(); ++i)
    if (lists.GetItem(i)->GetId() == id) return i;
  return -1;
}

// The abstract list with that identifier, or null.
AbstractNumberingList* FindAbstractList(const NativeSubDocument& document, int32_t id) {
  const AbstractNumberingListCollection& lists = NumberingOf(document).AbstractNumberingLists();
  for (int32_t i = 0; i < lists.Count(); ++i)
    if (lists.GetItem(i)->GetId() == id) return lists.GetItem(i);
  return nullptr;
}

// The lists found again by identifier, for the level objects, which may outlive the list objects.
NumberingList& NumberingListOf(const std::weak_ptr<NativeSubDocument>& weak, int32_t id) {
  // The two checks cover different ends: the lock fails when the sub-document object is gone,
  // CheckValid when the object still exists but its life has ended. Both must pass before the
  // model is searched.
  const std::shared_ptr<NativeSubDocument> document = weak.lock();
  if (!document) ThrowInvalidOperationException(kNotValidMessage);
  document->CheckValid();
  const int32_t index = FindList(*document, id);
  if (index < 0) ThrowInvalidOperationException(kNotInCollection);
  return *NumberingOf(*document).NumberingLists().GetItem(index);
}

AbstractNumberingList& AbstractListOf(const std::weak_ptr<NativeSubDocument>& weak, int32_t id) {
  const std::shared_ptr<NativeSubDocument> document = weak.lock();
  if (!document) ThrowInvalidOperationException(kNotValidMessage);
  document->CheckValid();
  AbstractNumberingList* list = FindAbstractList(*document, id);
  // A missing abstract list is reported as an argument out of range, unlike a missing numbering
  // list, which raises the message about the collection.
  if (list == nullptr) ThrowArgumentOutOfRange();
  return *list;
}

// The first ready list of the type.
AbstractNumberingList& TemplateOfType(NumberingType type) {
  const AbstractNumberingListCollection& templates = ListTemplates();
  // A type without a ready list gives -1 here and raises with the type's integer value, so callers
  // get a real list or an exception.
  const int32_t index = templates.GetIndexOfListOfType(type);
  if (index < 0) ThrowArgumentExceptionForIntegerValue(u"type", static_cast<int32_t>(type));
  return *templates.GetItem(index);
}

// Finds its model level again on every call: the list that holds it is looked for by identifier,
// so that a level object never reaches a list the model has let go. A level made by CreateNew
// owns its model level until a list takes it.
class NativeListLevel final : public IRichEditOverrideListLevel {
 public:
  using Locator = std::function<AbstractListLevel&()>;
  // A level starts in one of two states: found through a locator, or holding a model level of its
  // own. Exactly one of the two members is set by each constructor.
  explicit NativeListLevel(Locator locator) : locator_(std::move(locator)) {}
  explicit NativeListLevel(std::unique_ptr<OverrideListLevel> pending)
      : pending_(std::move(pending)) {}

  // The list takes the level made by CreateNew; afterwards it is found through the list.
  std::unique_ptr<AbstractListLevel> TakePending(Locator locator) {
    // Once the move has left pending_ null, Level() switches to the locator, so the locator must
    // be in place by then. The API object the caller holds stays usable and now reads the level
    // inside the list.
    locator_ = std::move(locator);
    return std::move(pending_);
  }
  bool IsPending() const { return pending_ != nullptr; }

  bool ConvertPreviousLevelNumberingToDecimal() const override {
    return Properties().ConvertPreviousLevelNumberingToDecimal();
  }
  std::u16string DisplayFormatString() const override { return Properties().DisplayFormatString(); }
  NumberingFormat Format() const override { return Properties().Format(); }
  int32_t RelativeRestartLevel() const override { return Properties().RelativeRestartLevel(); }
  char16_t Separator() const override { return Properties().Separator(); }
  int32_t Start() const override { return Properties().Start(); }
  bool SuppressBulletResize() const override { return Properties().SuppressBulletResize(); }
  bool SuppressRestart() const override { return Properties().SuppressRestart(); }
  void SetConvertPreviousLevelNumberingToDecimal(bool value) override {
    Properties().SetConvertPreviousLevelNumberingToDecimal(value);
  }
  void SetDisplayFormatString(const std::u16string& value) override {
    Properties().SetDisplayFormatString(value);
  }
  void SetFormat(NumberingFormat value) override {
    // An equal value is not written, so setting the present format again leaves the model
    // untouched.
    if (Properties().Format() != value) Properties().SetFormat(value);
  }
  void SetRelativeRestartLevel(int32_t value) override {
    Properties().SetRelativeRestartLevel(value);
  }
  void SetSeparator(char16_t value) override { Properties().SetSeparator(value); }
  void SetStart(int32_t value) override { Properties().SetStart(value); }
  void SetSuppressBulletResize(bool value) override { Properties().SetSuppressBulletResize(value); }
  void SetSuppressRestart(bool value) override { Properties().SetSuppressRestart(value); }
  bool BulletLevel() const override { return Level().BulletLevel(); }
  std::shared_ptr<IRichEditCharacterPropertiesBase> CharacterProperties() override {
    // Built on the first request over the character properties of the level found at that moment,
    // then handed out again, so repeated calls share one object.
    if (!character_properties_)
      character_properties_ =
          std::make_shared<NativeSimpleCharacterProperties>(Level().CharacterProperties());
    return character_properties_;
  }
  int32_t NewStart() const override { return Level().NewStart(); }
  bool OverrideStart() const override { return Level().OverrideStart(); }
  void SetNewStart(int32_t value) override { Level().SetNewStart(value); }
  void SetOverrideStart(bool value) override { Level().SetOverrideStart(value); }

 private:
  // The pending level takes precedence, since a level made by CreateNew has no locator yet and
  // calling an empty one would throw. Every getter and setter above comes through here, directly
  // or by Properties(), except where the cached character properties are returned.
  AbstractListLevel& Level() const { return pending_ ? *pending_ : locator_(); }
  ListLevelProperties& Properties() const { return Level().ListLevelProperties(); }

  Locator locator_;
  std::unique_ptr<OverrideListLevel> pending_;
  std::shared_ptr<IRichEditCharacterPropertiesBase> character_properties_;
};

// The locator of a level of a list: the list found by `find`, then its level at the index.
template <typename Find>
NativeListLevel::Locator LevelOf(Find find, int32_t index) {
  // The closure owns its copy of the finder, so a level may outlive the collection that made it.
  // The index is checked on every call, because the list may have fewer levels by then: a level
  // taken at index 3 raises once the list has three levels or fewer.
  return [find = std::move(find), index]() -> AbstractListLevel& {
    const NumberingListBaseImpl& list = find();
    if (index < 0 || index >= list.Levels().Count()) ThrowArgumentOutOfRange();
    return list.Levels().GetItem(index);
  };
}

using ListFinder = std::function<const NumberingListBaseImpl&()>;

// An abstract list's levels (or a ready list's): new objects on every GetItem.
class NativeListLevelCollection final : public IRichEditReadOnlyListLevelCollection {
 public:
  // The finder raises when its list cannot be found, so Count and GetItem raise too instead of
  // reporting an empty collection.
  explicit NativeListLevelCollection(ListFinder find) : find_(std::move(find)) {}
  int32_t Count() const override { return find_().Levels().Count(); }
  ListLevelPtr GetItem(int32_t index) const override {
    // Refuses a bad index when the level is asked for; without this the error would appear only at
    // the level's first use.
    if (index < 0 || index >= Count()) ThrowArgumentOutOfRange();
    return std::make_shared<NativeListLevel>(LevelOf(find_, index));
  }

 private:
  ListFinder find_;
};

// A numbering list's own levels.
class NativeOverrideListLevelCollection final : public IRichEditOverrideListLevelCollection {
 public:
  explicit NativeOverrideListLevelCollection(ListFinder find) : find_(std::move(find)) {}
  int32_t Count() const override { return find_().Levels().Count(); }
  OverrideListLevelPtr GetItem(int32_t index) const override {
    if (index < 0 || index >= Count()) ThrowArgumentOutOfRange();
    return std::make_shared<NativeListLevel>(LevelOf(find_, index));
  }
  OverrideListLevelPtr CreateNew() override {
    // The new level belongs to no list and does not change Count. The list is looked up just for
    // the document model that the level is built with.
    return std::make_shared<NativeListLevel>(
        std::make_unique<OverrideListLevel>(find_().Numbering().DocumentModel()));
  }
  OverrideListLevelPtr Add() override {
    // The object returned is the one that was pending; after the inner Add it reads and writes the
    // level in the list.
    OverrideListLevelPtr level = CreateNew();
    Add(level);
    return level;
  }
  void Add(const OverrideListLevelPtr& level) override {
    auto* native = dynamic_cast<NativeListLevel*>(level.get());
    // A null pointer and a level of another class both fail the cast. A level that a list has
    // already taken is no longer pending, so adding the same object twice raises.
    if (native == nullptr || !native->IsPending()) ThrowArgumentOutOfRange();
    const NumberingListBaseImpl& list = find_();
    // The count before the insertion is the index the new level will get: with two levels present
    // the locator is built for index 2, which exists once Add has run. LevelOf only builds the
    // closure and looks nothing up yet. The limit is tested before TakePending, so a refused level
    // stays pending and can still be given to another list.
    const int32_t count = list.Levels().Count();
    if (count >= kListLevelCount) ThrowArgumentOutOfRange();
    // The list's own levels: the collection the model reads them from.
    const_cast<ListLevelCollection&>(list.OwnLevels())
        .Add(native->TakePending(LevelOf(find_, count)));
  }

 private:
  ListFinder find_;
};

// Holds no model pointer, so the list is searched for again on each use. Id() alone answers from
// the stored value, without looking at the document.
class NativeAbstractNumberingList final : public IRichEditAbstractNumberingList {
 public:
  NativeAbstractNumberingList(const std::shared_ptr<NativeSubDocument>& document, int32_t id)
      : document_(document), id_(id) {}
  int32_t Id() const override { return id_; }
  int32_t Index() const override {
    NativeSubDocument& document = Document();
    // The position is found by the address of the model list, which List() has just looked up by
    // identifier.
    return NumberingOf(document).AbstractNumberingLists().IndexOf(&List());
  }
  std::shared_ptr<IRichEditReadOnlyListLevelCollection> Levels() override {
    if (!levels_)
      levels_ = std::make_shared<NativeListLevelCollection>(
          [document = document_, id = id_]() -> const NumberingListBaseImpl& {
            return AbstractListOf(document, id);
          });
    return levels_;
  }
  NumberingType Type() const override { return NumberingListHelper::GetListType(List()); }
  void SetType(NumberingType value) override {
    // Asking for the type the list already has opens no undo step.
    if (Type() != value)
      InUndoStep(Document(), [&] { NumberingListHelper::SetListType(List(), value); });
  }

 private:
  NativeSubDocument& Document() const {
    const std::shared_ptr<NativeSubDocument> document = document_.lock();
    if (!document) ThrowInvalidOperationException(kNotValidMessage);
    document->CheckValid();
    return *document;
  }
  AbstractNumberingList& List() const { return AbstractListOf(document_, id_); }

  std::weak_ptr<NativeSubDocument> document_;
  int32_t id_;
  std::shared_ptr<IRichEditReadOnlyListLevelCollection> levels_;
};

// Identified by its type rather than by an identifier, since its source is one of the ready lists
// and not a list of the document. The document matters only to CreateNew; the other methods work
// on the ready list without asking for it.
class NativeTemplateAbstractNumberingList final : public IRichEditTemplateAbstractNumberingList {
 public:
  NativeTemplateAbstractNumberingList(const std::shared_ptr<NativeSubDocument>& document,
                                      NumberingType type)
      : document_(document), type_(type) {}
  int32_t Id() const override { return Source().GetId(); }
  std::shared_ptr<IRichEditReadOnlyListLevelCollection> Levels() override {
    if (!levels_)
      levels_ = std::make_shared<NativeListLevelCollection>(
          [type = type_]() -> const NumberingListBaseImpl& { return TemplateOfType(type); });
    return levels_;
  }
  NumberingType Type() const override { return NumberingListHelper::GetListType(Source()); }
  void SetType(NumberingType value) override {
    if (Type() != value) NumberingListHelper::SetListType(Source(), value);
  }
  // A new object over the copy, not the collection's.
  AbstractNumberingListPtr CreateNew() override {
    const std::shared_ptr<NativeSubDocument> document = document_.lock();
    if (!document) ThrowInvalidOperationException(kNotValidMessage);
    document->CheckValid();
    // Looked up before the undo step opens, so a type without a ready list raises while the
    // document is still unchanged.
    AbstractNumberingList& source = Source();
    DocumentNumbering& numbering = NumberingOf(*document);
    // The step passes on the value its function returns, here the index of the copy. The index is
    // turned into an identifier at once, because the list object finds its model list by
    // identifier.
    const int32_t index = InUndoStep(*document, [&] {
      return NumberingListIndexCalculator(numbering, NumberingListHelper::GetListType(source))
          .CreateNewAbstractList(source);
    });
    return std::make_shared<NativeAbstractNumberingList>(
        document, numbering.AbstractNumberingLists().GetItem(index)->Id());
  }

 private:
  AbstractNumberingList& Source() const { return TemplateOfType(type_); }

  std::weak_ptr<NativeSubDocument> document_;
  NumberingType type_;
  std::shared_ptr<IRichEditReadOnlyListLevelCollection> levels_;
};

}  // namespace

// Turns the stored identifier into a present position in the given document, and refuses a list
// that is not there. Inner, Index and the collection's Add rely on it for their checks.
int32_t NativeNumberingList::IndexIn(const NativeSubDocument& document) const {
  document.CheckValid();
  // The models are compared rather than the sub-documents, so a list obtained through one story is
  // accepted in another story of the same document.
  const std::shared_ptr<NativeSubDocument> own = document_.lock();
  // Identifiers are a document's own: another document's list may share one.
  if (!own || &own->DocumentModel() != &document.DocumentModel())
    ThrowInvalidOperationException(kNotInCollection);
  // Searched anew on each call: a list last found at index 2 is found at 1 if one before it has
  // been removed.
  const int32_t index = FindList(document, id_);
  if (index < 0) ThrowInvalidOperationException(kNotInCollection);
  return index;
}

// Checks only that the sub-document object still exists; its validity is checked by IndexIn, which
// the callers reach afterwards.
NativeSubDocument& NativeNumberingList::Document() const {
  const std::shared_ptr<NativeSubDocument> document = document_.lock();
  if (!document) ThrowInvalidOperationException(kNotValidMessage);
  return *document;
}

NumberingList& NativeNumberingList::Inner() const {
  NativeSubDocument& document = Document();
  const int32_t index = IndexIn(document);
  return *NumberingOf(document).NumberingLists().GetItem(index);
}

int32_t NativeNumberingList::Index() const { return IndexIn(Document()); }

int32_t NativeNumberingList::AbstractNumberingListIndex() const {
  return Inner().AbstractNumberingListIndex();
}

std::shared_ptr<IRichEditReadOnlyListLevelCollection> NativeNumberingList::Levels() {
  if (!levels_)
    levels_ = std::make_shared<NativeListLevelCollection>(
        [document = document_, id = id_]() -> const NumberingListBaseImpl& {
          // These levels belong to the abstract list, so a change through them is made there and
          // not in this list. The step from the numbering list to its abstract list is taken on
          // each call.
          return NumberingListOf(document, id).AbstractNumberingList();
        });
  return levels_;
}

std::shared_ptr<IRichEditOverrideListLevelCollection> NativeNumberingList::OverrideLevels() {
  if (!override_levels_)
    override_levels_ = std::make_shared<NativeOverrideListLevelCollection>(
        [document = document_, id = id_]() -> const NumberingListBaseImpl& {
          // Stops at the numbering list itself, where Levels() goes on to the abstract list, so
          // the levels counted, read and added are this list's own.
          return NumberingListOf(document, id);
        });
  return override_levels_;
}

NumberingType NativeNumberingList::Type() const {
  return NumberingListHelper::GetListType(Inner());
}

void NativeNumberingList::SetType(NumberingType value) {
  if (Type() == value) return;
  // Resolved before the undo step, so the step's function has nothing left to look up.
  NumberingList& list = Inner();
  InUndoStep(Document(), [&] { NumberingListHelper::SetListType(list, value); });
}

AbstractNumberingListPtr NativeNumberingList::AbstractNumberingList() {
  NativeSubDocument& document = Document();
  // The list may have been reached through the document object itself or through another story; in
  // the second case the document object is asked for. Going through its collection returns the
  // same cached object that a caller gets there by index.
  auto* main = dynamic_cast<NativeDocument*>(&document);
  if (main == nullptr) main = document.MainDocument();
  if (main == nullptr) ThrowInvalidOperationException(kNotValidMessage);
  return main->AbstractNumberingLists()->GetItem(AbstractNumberingListIndex());
}

NativeSubDocument& NativeNumberingListCollection::Doc() const {
  if (document_ == nullptr) ThrowInvalidOperationException(kNotValidMessage);
  document_->CheckValid();
  return *document_;
}

int32_t NativeNumberingListCollection::Count() const {
  return NumberingOf(Doc()).NumberingLists().Count();
}

NumberingListPtr NativeNumberingListCollection::GetItem(int32_t index) {
  NativeSubDocument& document = Doc();
  NumberingListCollection& lists = NumberingOf(document).NumberingLists();
  // Must come before the cache is touched, since indexing the map below creates a slot for any key
  // it is given.
  if (index < 0 || index >= lists.Count()) ThrowArgumentOutOfRange();
  const int32_t id = lists.GetItem(index)->Id();
  // Keyed by identifier and not by index, so a cached object stays with its list when positions
  // shift.
  NumberingListPtr& slot = cached_[id];
  if (!slot) slot = std::make_shared<NativeNumberingList>(document.shared_from_this(), id);
  return slot;
}

NumberingListPtr NativeNumberingListCollection::CreateNew(int32_t abstract_numbering_list_index) {
  NativeSubDocument& document = Doc();
  DocumentNumbering& numbering = NumberingOf(document);
  // Refused with the index before the model changes.
  auto list =
      std::make_unique<NumberingList>(numbering, abstract_numbering_list_index, kListLevelCount);
  InUndoStep(document, [&] { numbering.AddNumberingListUsingHistory(std::move(list)); });
  // Relies on the list being appended: with three lists before, the count is now four and the new
  // one is at index 3. GetItem also puts its object in the cache.
  return GetItem(numbering.NumberingLists().Count() - 1);
}

NumberingListPtr NativeNumberingListCollection::Add(int32_t abstract_numbering_list_index) {
  return CreateNew(abstract_numbering_list_index);
}

void NativeNumberingListCollection::Add(const NumberingListPtr& list) {
  // Adds nothing to the model: the list must already be in this document, and IndexIn raises
  // otherwise. GetItem then makes sure the collection has an object for it, which need not be the
  // one passed in.
  NativeSubDocument& document = Doc();
  auto* native = dynamic_cast<NativeNumberingList*>(list.get());
  if (native == nullptr) ThrowInvalidOperationException(kNotInCollection);
  GetItem(native->IndexIn(document));
}

// --- abstract lists ---

NativeSubDocument& NativeAbstractNumberingListCollection::Doc() const {
  if (document_ == nullptr) ThrowInvalidOperationException(kNotValidMessage);
  document_->CheckValid();
  return *document_;
}

int32_t NativeAbstractNumberingListCollection::Count() const {
  return NumberingOf(Doc()).AbstractNumberingLists().Count();
}

AbstractNumberingListPtr NativeAbstractNumberingListCollection::GetItem(int32_t index) {
  NativeSubDocument& document = Doc();
  AbstractNumberingListCollection& lists = NumberingOf(document).AbstractNumberingLists();
  if (index < 0 || index >= lists.Count()) ThrowArgumentOutOfRange();
  const int32_t id = lists.GetItem(index)->Id();
  // This cache is separate from that of the numbering lists, so equal identifiers of the two kinds
  // do not collide. An object returned by a template's CreateNew is not entered here; asking for
  // that list by index gives a second object over the same model list.
  AbstractNumberingListPtr& slot = cached_[id];
  if (!slot) slot = std::make_shared<NativeAbstractNumberingList>(document.shared_from_this(), id);
  return slot;
}

std::shared_ptr<IRichEditTemplateAbstractNumberingList>&
NativeAbstractNumberingListCollection::Template(NumberingType type) {
  NativeSubDocument& document = Doc();
  // The enum value is the slot's index, so a type passed here must lie within the array. Doc() has
  // run first, so an ended document raises even when the slot is already filled.
  auto& slot = templates_[static_cast<size_t>(type)];
  if (!slot)
    slot = std::make_shared<NativeTemplateAbstractNumberingList>(document.shared_from_this(), type);
  return slot;
}

std::shared_ptr<IRichEditTemplateAbstractNumberingList>
NativeAbstractNumberingListCollection::BulletedListTemplate() {
  return Template(NumberingType::Bullet);
}
std::shared_ptr<IRichEditTemplateAbstractNumberingList>
NativeAbstractNumberingListCollection::MultiLevelListTemplate() {
  return Template(NumberingType::MultiLevel);
}
std::shared_ptr<IRichEditTemplateAbstractNumberingList>
NativeAbstractNumberingListCollection::NumberedListTemplate() {
  // A numbered list is the type named Simple in the model.
  return Template(NumberingType::Simple);
}

AbstractNumberingListPtr NativeAbstractNumberingListCollection::CreateNew() {
  NativeSubDocument& document = Doc();
  DocumentNumbering& numbering = NumberingOf(document);
  // The identifier is read within the step, so that it is made together with the list and already
  // exists when GetItem below uses it as the cache key.
  InUndoStep(document, [&] {
    // Its identifier is made on first read.
    numbering
        .AddAbstractNumberingListUsingHistory(std::make_unique<AbstractNumberingList>(numbering))
        ->Id();
  });
  return GetItem(numbering.AbstractNumberingLists().Count() - 1);
}

}  // namespace qw
