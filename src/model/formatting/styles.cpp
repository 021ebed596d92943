/*
 * Resolves, copies, links and replaces paragraph and character styles. Lookups start at the style
 * itself and go up its parent chain, so the nearest setting wins and the document defaults come
 * last. Undoable setters build a history item and execute it, and the item's redo makes the
 * change. A change in a style's property object comes back to the style, which announces it once
 * and passes character formatting on to its linked partner. Copying into another model goes by
 * name and brings parents, and a paragraph style's next style, along. The collections create the
 * built-in styles and move paragraphs and runs off a deleted one.
 */
#include "model/formatting/styles.h"

#include <array>
#include <climits>

#include "base/exception.h"
#include "base/format.h"
#include "base/messages.h"
#include "base/rounding.h"
#include "model/core/custom_document_model.h"
#include "model/core/custom_piece_table.h"
#include "model/core/unit_converters.h"

namespace qw {

namespace {
// Marks a style as being copied while its copy is made, so that a loop in its parent chain
// stops at the second visit.
class CopyingScope {
 public:
  explicit CopyingScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~CopyingScope() { flag_ = false; }
  CopyingScope(const CopyingScope&) = delete;
  CopyingScope& operator=(const CopyingScope&) = delete;

 private:
  bool& flag_;
};

// The index of the live style named `name` among `styles`, or -1. A deleted style of that name is
// not an answer: paragraphs would point at a dead style.
int32_t FindLiveStyle(const StyleCollectionBase& styles, std::u16string_view name) {
  // A linear search from index 0, so of several live styles with the same name the one with the
  // lowest index wins. The comparison is exact, including case.
  for (int32_t i = 0; i < styles.Count(); ++i) {
    const StyleBase* style = styles.GetItemBase(i);
    if (!style->Deleted() && style->StyleName() == name) return i;
  }
  return -1;
}

// `source`'s copy for `target`, made while `copying` is set, so that a loop in the source's parent
// chain ends at its second visit.
template <typename Style>
std::unique_ptr<Style> CreateCopyOnce(const Style& source, bool& copying,
                                      CustomDocumentModel& target) {
  // The scope has to live across the whole call: CreateCopy goes through CopyTo to the parent's
  // Copy, and a style further up that leads back here is recognised by this flag. The destructor
  // clears the flag also when copying throws, so a later copy is not cut short.
  const CopyingScope scope(copying);
  return source.CreateCopy(target);
}

// A new style of `target`'s model with `source`'s properties and name.
template <typename Style>
std::unique_ptr<Style> NewCopy(const Style& source, CustomDocumentModel& target) {
  // The copy starts with no parent and an empty name because CopyTo supplies both. It belongs to
  // the target's model from the start, so the setters called by CopyTo record their undo items
  // there and not in the source's history.
  auto copy = std::make_unique<Style>(&target, nullptr, u"");
  source.CopyTo(*copy);
  return copy;
}

// Hangs the copy of `parent` in `copy`'s model under `copy`.
template <typename Style, typename Collection>
void SetCopiedParent(Style& copy, Style& parent, const Collection& styles) {
  // Copy answers an index in the target's collection, either of a live style that already has the
  // parent's name or of a fresh copy. The parent pointer therefore refers to a style of the target
  // model and not to one of the source.
  copy.SetParent(styles.GetItem(parent.Copy(*copy.DocumentModel())));
}

// Callers leave the field itself alone: executing the item performs the change through its redo,
// so the first run and a later redo take the same path.
void AddAndExecute(CustomDocumentModel* model, std::unique_ptr<HistoryItem> item) {
  model->AddHistoryItem(std::move(item))->Execute();
}

[[noreturn]] void ThrowUsingDeletedStyle() {
  ThrowInvalidOperationException(Str(StringId::RichEditExceptionUseDeletedStyleError));
}

// Keeps no old or new value, because with two states a flip is its own inverse. That holds as long
// as an item is recorded for a real change, which SetAutoUpdate ensures by returning early on an
// equal value.
class ParagraphStyleChangeAutoUpdateHistoryItem : public HistoryItem {
 public:
  explicit ParagraphStyleChangeAutoUpdateHistoryItem(ParagraphStyle* style)
      : HistoryItem(style->PieceTable()), style_(style) {}

 protected:
  void UndoCore() override { style_->FlipAutoUpdate(); }
  void RedoCore() override { style_->FlipAutoUpdate(); }

 private:
  ParagraphStyle* const style_;
};

// Either value may be null, meaning no next style; deleting a style records such items with a null
// new value. The pointers are not owned.
class ParagraphStyleChangeNextParagraphStyleHistoryItem : public HistoryItem {
 public:
  ParagraphStyleChangeNextParagraphStyleHistoryItem(ParagraphStyle* style,
                                                    ParagraphStyle* old_value,
                                                    ParagraphStyle* new_value)
      : HistoryItem(style->PieceTable()), style_(style), old_(old_value), new_(new_value) {}

 protected:
  void UndoCore() override { style_->SetNextParagraphStyleCore(old_); }
  void RedoCore() override { style_->SetNextParagraphStyleCore(new_); }

 private:
  ParagraphStyle* const style_;
  ParagraphStyle* const old_;
  ParagraphStyle* const new_;
};

// Creating a link is recorded on the paragraph style's story. Undo takes the pair out of both maps
// of the manager, while the character properties copied by CreateLink are undone separately in the
// same transaction.
class CreateStyleLinkHistoryItem : public HistoryItem {
 public:
  CreateStyleLinkHistoryItem(StyleLinkManager* links, ParagraphStyle* paragraph_style,
                             CharacterStyle* character_style)
      : HistoryItem(paragraph_style->PieceTable()),
        links_(links),
        paragraph_style_(paragraph_style),
        character_style_(character_style) {}

 protected:
  void UndoCore() override { links_->DeleteLinkCore(paragraph_style_, character_style_); }
  void RedoCore() override { links_->CreateLinkCore(paragraph_style_, character_style_); }

 private:
  StyleLinkManager* const links_;
  ParagraphStyle* const paragraph_style_;
  CharacterStyle* const character_style_;
};

// Paragraph (kind true) or run style index of one element of a story.
class ChangeStyleIndexHistoryItem : public HistoryItem {
 public:
  ChangeStyleIndexHistoryItem(CustomPieceTable& piece_table, bool paragraph, int32_t element,
                              int32_t old_index, int32_t new_index)
      : HistoryItem(&piece_table),
        paragraph_(paragraph),
        element_(element),
        old_index_(old_index),
        new_index_(new_index) {}

 protected:
  void UndoCore() override { Set(old_index_); }
  void RedoCore() override { Set(new_index_); }

 private:
  // The element is remembered by position, so an item is valid when the story has the same
  // paragraphs or runs as when it was recorded, which undoing in reverse order provides. A story
  // without a reference owner has nothing to set.
  void Set(int32_t style_index) {
    auto* owner = PieceTable()->StyleReferenceOwner();
    if (!owner) return;
    if (paragraph_)
      owner->SetParagraphStyleIndexCore(element_, style_index);
    else
      owner->SetCharacterStyleIndexCore(element_, style_index);
  }

  const bool paragraph_;
  const int32_t element_;
  const int32_t old_index_;
  const int32_t new_index_;
};

// One announcement for a change of a style's own property objects.
void AnnounceStyleChange(StyleBase& style, const std::function<void()>& inside = {}) {
  // While this scope is open NotifyStyleChanged sends nothing; the announcement goes out when the
  // scope closes. The inside step has run by then, so a linked style already holds the new values
  // when listeners of this style are told.
  UpdateScope<StyleBase> update(style);
  style.NotifyStyleChanged();
  if (inside) inside();
}

// A style's character properties merged with its ancestors' (nearest first), optionally over the
// document defaults; paragraph and character styles both resolve their character formatting so.
template <typename Style>
MergedCharacterProperties MergeCharacterPropertiesOverAncestors(const Style& style,
                                                                bool with_defaults) {
  // Merging fills in what is still unset, so the order decides the result. If the style leaves
  // bold unset, its parent sets it on and its grandparent sets it off, the merged value is on. The
  // defaults must stay last, or they would hide the ancestors' settings.
  MergedCharacterProperties merged(style.CharacterProperties());
  for (StyleBase* ancestor : style.Ancestors())
    merged.Merge(static_cast<const Style*>(ancestor)->CharacterProperties());
  if (with_defaults) merged.Merge(style.DocumentModel()->DefaultCharacterProperties());
  return merged;
}

}  // namespace

// Assigns a paragraph style undoably. Nothing is recorded when the index is already the wanted one
// or when the story has no paragraphs and runs to offer, so callers can loop over a story without
// filling the history with empty steps.
void ChangeParagraphStyleIndex(CustomPieceTable& piece_table, int32_t paragraph_index,
                               int32_t style_index) {
  auto* owner = piece_table.StyleReferenceOwner();
  if (!owner) return;
  const int32_t old_index = owner->GetParagraphStyleIndex(paragraph_index);
  if (old_index == style_index) return;
  AddAndExecute(piece_table.DocumentModel(),
                std::make_unique<ChangeStyleIndexHistoryItem>(piece_table, true, paragraph_index,
                                                              old_index, style_index));
}

void ChangeCharacterStyleIndex(CustomPieceTable& piece_table, int32_t run_index,
                               int32_t style_index) {
  auto* owner = piece_table.StyleReferenceOwner();
  if (!owner) return;
  const int32_t old_index = owner->GetCharacterStyleIndex(run_index);
  // A run that carries no character style answers -1 and is left as it is: this function replaces
  // one style index by another and does not give a style to a run without one.
  if (old_index < 0 || old_index == style_index) return;
  AddAndExecute(piece_table.DocumentModel(),
                std::make_unique<ChangeStyleIndexHistoryItem>(piece_table, false, run_index,
                                                              old_index, style_index));
}

DocumentModelChangeActions StyleChangeActions() {
  using A = DocumentModelChangeAction;
  return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::ResetSelectionLayout,
          A::ResetRuler};
}

// ---- ParagraphPropertiesBasedStyle ----

ParagraphPropertiesBasedStyle::ParagraphPropertiesBasedStyle(CustomDocumentModel* document_model,
                                                             ParagraphPropertiesBasedStyle* parent,
                                                             std::u16string style_name)
    : StyleBase(document_model, parent, std::move(style_name)),
      paragraph_properties_(std::make_unique<qw::ParagraphProperties>(this)),
      tabs_(std::make_unique<TabProperties>(this)) {}

ParagraphPropertiesBasedStyle::~ParagraphPropertiesBasedStyle() = default;

// Creates the frame properties on first request and answers the same object afterwards. Their mere
// existence means that the style has a frame, and GetMergedFrameProperties depends on it, so use
// the plain FrameProperties getter when just looking.
qw::FrameProperties& ParagraphPropertiesBasedStyle::CreateFrameProperties() {
  if (!frame_properties_) frame_properties_ = std::make_unique<qw::FrameProperties>(this);
  return *frame_properties_;
}

namespace {

// The cast checks nothing at run time. It relies on the parent chain of a paragraph-based style
// holding nothing but paragraph-based styles.
const ParagraphPropertiesBasedStyle& AsParagraphBased(const StyleBase* style) {
  return *static_cast<const ParagraphPropertiesBasedStyle*>(style);
}

}  // namespace

// Finds the property object that supplies one option: the style's own if it uses the option,
// otherwise that of the nearest ancestor that does. Null means that the chain leaves the option
// open; the document defaults are not consulted here. The result still belongs to its style, so
// callers must not free it.
const qw::ParagraphProperties* ParagraphPropertiesBasedStyle::GetParagraphProperties(
    UsedParagraphFormattingOption option) const {
  if (Deleted()) ThrowUsingDeletedStyle();
  if (paragraph_properties_->GetUse(option)) return paragraph_properties_.get();
  for (StyleBase* ancestor : Ancestors()) {
    const qw::ParagraphProperties& own = AsParagraphBased(ancestor).ParagraphProperties();
    if (own.GetUse(option)) return &own;
  }
  return nullptr;
}

// Starts from the style's own values and merges the ancestors nearest first, so a value set lower
// in the chain is not replaced by one from higher up. Options that nobody sets stay unset.
MergedParagraphProperties ParagraphPropertiesBasedStyle::GetMergedParagraphProperties() const {
  MergedParagraphProperties merged(*paragraph_properties_);
  for (StyleBase* ancestor : Ancestors())
    merged.Merge(AsParagraphBased(ancestor).ParagraphProperties());
  return merged;
}

MergedParagraphProperties ParagraphPropertiesBasedStyle::GetMergedWithDefaultParagraphProperties()
    const {
  // The defaults are merged after the whole chain, so they fill only what no style in it has set.
  MergedParagraphProperties merged = GetMergedParagraphProperties();
  merged.Merge(DocumentModel()->DefaultParagraphProperties());
  return merged;
}

std::unique_ptr<MergedFrameProperties> ParagraphPropertiesBasedStyle::GetMergedFrameProperties()
    const {
  if (Deleted()) ThrowUsingDeletedStyle();
  // A style without its own frame answers null even if its parent has one: a frame is not
  // inherited as a whole. Ancestors only fill in values that an existing frame leaves unset.
  if (!frame_properties_) return nullptr;
  auto merged = std::make_unique<MergedFrameProperties>(*frame_properties_);
  for (StyleBase* ancestor : Ancestors()) {
    const qw::FrameProperties* frame = AsParagraphBased(ancestor).FrameProperties();
    if (!frame) break;  // a parent without its own frame yields none, whatever is above it
    merged->Merge(frame);
  }
  return merged;
}

std::unique_ptr<TabFormattingInfo> ParagraphPropertiesBasedStyle::GetTabs() const {
  // Nearest first: each level merges over what the levels above it give.
  const std::vector<StyleBase*> ancestors = Ancestors();
  std::unique_ptr<TabFormattingInfo> tabs;
  // Runs from the farthest ancestor down to the direct parent, so that each level is laid over the
  // finished result of those above it. With a parent and a grandparent the result is
  // own.Merge(parent.Merge(grandparent)); a level without tabs passes the inherited ones on
  // unchanged.
  for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
    const TabFormattingInfo& own = AsParagraphBased(*it).Tabs().Info();
    if (!tabs)
      tabs = std::make_unique<TabFormattingInfo>(own);
    else if (own.Count() > 0)
      tabs = own.Merge(*tabs);
  }
  // Null here means that there are no ancestors, so the style's own tabs are the whole answer.
  if (!tabs) return tabs_->GetTabs();
  if (tabs_->Info().Count() == 0) return tabs;
  return tabs_->Info().Merge(*tabs);
}

// Takes values from the direct parent alone. Frames are merged when both styles have one; a child
// without a frame does not gain one, which matches GetMergedFrameProperties, where such a child
// has no frame either.
void ParagraphPropertiesBasedStyle::MergePropertiesWithParent() {
  ParagraphPropertiesBasedStyle* parent = Parent();
  if (!parent) return;
  paragraph_properties_->Merge(parent->ParagraphProperties());
  if (frame_properties_ && parent->FrameProperties())
    frame_properties_->Merge(*parent->FrameProperties());
}

// The source must be a paragraph-based style, as the cast is unchecked. Frame values are copied
// between two existing frames; this neither creates a frame nor removes one.
void ParagraphPropertiesBasedStyle::CopyProperties(const StyleBase& source) {
  auto& style = static_cast<const ParagraphPropertiesBasedStyle&>(source);
  paragraph_properties_->CopyFrom(style.paragraph_properties_->Info());
  if (frame_properties_ && style.frame_properties_)
    frame_properties_->CopyFrom(style.frame_properties_->Info());
}

void ParagraphPropertiesBasedStyle::OnPropertiesChanged(qw::ParagraphProperties& /*properties*/) {
  AnnounceStyleChange(*this);
}

void ParagraphPropertiesBasedStyle::OnPropertiesChanged(qw::FrameProperties& /*properties*/) {
  AnnounceStyleChange(*this);
}

// Any paragraph of the document may use the style, so the affected range is given as everything:
// from 0 to the largest index, without searching for the users.
void ParagraphPropertiesBasedStyle::NotifyObtainAffectedRange(ObtainAffectedRangeEventArgs& args) {
  args.start = 0;
  args.end = INT32_MAX;
}

// ---- ParagraphStyle ----

ParagraphStyle::ParagraphStyle(CustomDocumentModel* document_model, ParagraphStyle* parent,
                               std::u16string style_name)
    : ParagraphPropertiesBasedStyle(document_model, parent, std::move(style_name)),
      character_properties_(std::make_unique<qw::CharacterProperties>(this)) {}

ParagraphStyle::~ParagraphStyle() = default;

void ParagraphStyle::SetAutoUpdate(bool value) {
  // This test is more than a shortcut: the history item flips the flag, so recording one for an
  // equal value would turn the flag into the opposite of what was asked.
  if (value == auto_update_) return;
  AddAndExecute(DocumentModel(), std::make_unique<ParagraphStyleChangeAutoUpdateHistoryItem>(this));
}

void ParagraphStyle::SetNextParagraphStyle(ParagraphStyle* style) {
  if (style == next_paragraph_style_) return;
  AddAndExecute(DocumentModel(),
                std::make_unique<ParagraphStyleChangeNextParagraphStyleHistoryItem>(
                    this, next_paragraph_style_, style));
}

// Writes the field directly and then tells the model that numbering has changed. A style built
// without a model is accepted and notifies nobody.
void ParagraphStyle::SetNumberingListIndex(int32_t index) {
  numbering_list_index_ = index;
  if (DocumentModel()) DocumentModel()->OnNumberingChanged();
}

void ParagraphStyle::SetNumberingListLevelIndex(int32_t index) {
  list_level_index_ = index;
  if (DocumentModel()) DocumentModel()->OnNumberingChanged();
}

// The checked style lags one step behind the loop's ancestor. An index of 0 or more, or -2, ends
// the search; other negative values pass the question to the parent. With -1 here, -2 in the
// parent and 4 in the grandparent the answer is -2, and the 4 is not reached. The last style of
// the chain answers with whatever it holds.
int32_t ParagraphStyle::GetNumberingListIndex() const {
  const ParagraphStyle* style = this;
  for (StyleBase* ancestor : Ancestors()) {
    const int32_t own = style->numbering_list_index_;
    if (own >= 0 || own == -2) return own;
    style = static_cast<const ParagraphStyle*>(ancestor);
  }
  return style->numbering_list_index_;
}

// A style that names a list itself gives its own level. One that names none may still override the
// level: with list -1 and level 2 here and list 3 with level 0 in the parent, the answer is 2.
// With level 0 here the walk moves on and the parent's own level is returned.
int32_t ParagraphStyle::GetListLevelIndex() const {
  const ParagraphStyle* style = this;
  const std::vector<StyleBase*> ancestors = Ancestors();
  for (size_t i = 0;; ++i) {
    if (style->numbering_list_index_ >= 0) return style->list_level_index_;
    // The size test must come before ancestors[i] is read below. It also ends the loop, since
    // Ancestors lists a style once even when the chain is cyclic.
    if (style->numbering_list_index_ == -2 || i >= ancestors.size()) return 0;
    auto* parent = static_cast<const ParagraphStyle*>(ancestors[i]);
    // The parent's list is resolved through its own chain, so a level set here counts also when
    // the list comes from a grandparent.
    if (style->list_level_index_ > 0 && parent->GetNumberingListIndex() >= 0)
      return style->list_level_index_;
    style = parent;
  }
}

CharacterStyle* ParagraphStyle::LinkedStyle() const {
  return DocumentModel()->StyleLinks().GetLinkedCharacterStyle(this);
}

MergedCharacterProperties ParagraphStyle::GetMergedCharacterProperties() const {
  return MergeCharacterPropertiesOverAncestors(*this, false);
}

MergedCharacterProperties ParagraphStyle::GetMergedWithDefaultCharacterProperties() const {
  return MergeCharacterPropertiesOverAncestors(*this, true);
}

std::unique_ptr<TabFormattingInfo> ParagraphStyle::GetTabs() const {
  const std::vector<StyleBase*> ancestors = Ancestors();
  std::unique_ptr<TabFormattingInfo> tabs;
  // The same farthest-first order as in the base class, but here a level without tabs is merged as
  // well instead of being skipped.
  for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
    const TabFormattingInfo& own = AsParagraphBased(*it).Tabs().Info();
    if (!tabs)
      tabs = std::make_unique<TabFormattingInfo>(own);
    else
      tabs = own.Merge(*tabs);
  }
  if (!tabs) return Tabs().GetTabs();
  return Tabs().Info().Merge(*tabs);
}

void ParagraphStyle::MergePropertiesWithParent() {
  if (ParagraphStyle* parent = Parent()) ParagraphProperties().Merge(parent->ParagraphProperties());
}

// Copies formatting values only. The target keeps its name, parent, next style and tabs; CopyTo is
// the one that carries over the name, tabs and parent.
void ParagraphStyle::CopyProperties(const StyleBase& source) {
  ParagraphPropertiesBasedStyle::CopyProperties(source);
  character_properties_->CopyFrom(
      static_cast<const ParagraphStyle&>(source).character_properties_->Info());
}

std::unique_ptr<ParagraphStyle> ParagraphStyle::CreateCopy(CustomDocumentModel& target) const {
  return NewCopy(*this, target);
}

void ParagraphStyle::CopyTo(ParagraphStyle& target) const {
  target.ParagraphProperties().CopyFrom(ParagraphProperties().Info());
  // The frame is created in the target only when the source has one, because an empty frame object
  // would already make the copy a framed style.
  if (FrameProperties()) target.CreateFrameProperties().CopyFrom(FrameProperties()->Info());
  target.character_properties_->CopyFrom(character_properties_->Info());
  target.SetAutoUpdate(auto_update_);
  target.Tabs().CopyFrom(Tabs().Info());
  target.SetStyleName(StyleName());
  // Written straight to the field, so the target model gets no numbering notification for it. A
  // negative level leaves the target's value alone.
  if (list_level_index_ >= 0) target.list_level_index_ = list_level_index_;
  // A parent already being copied closes a loop in the source's chain: the copy ends it there.
  if (ParagraphStyle* parent = Parent(); parent && !parent->copying_)
    SetCopiedParent(target, *parent, target.DocumentModel()->ParagraphStyles());
  // The copy must look the same under the target's defaults.
  qw::ParagraphProperties::ApplyPropertiesDiff(
      target.ParagraphProperties(), target.GetMergedWithDefaultParagraphProperties().Info(),
      GetMergedWithDefaultParagraphProperties().Info());
  // These comparisons read the target's merged values, which include its parent. They must
  // therefore stay after the parent has been set, or values that the parent supplies would be
  // taken as missing.
  qw::CharacterProperties::ApplyPropertiesDiff(
      *target.character_properties_, target.GetMergedWithDefaultCharacterProperties().Info(),
      GetMergedWithDefaultCharacterProperties().Info());
}

int32_t ParagraphStyle::Copy(CustomDocumentModel& target) {
  ParagraphStyleCollection& styles = target.ParagraphStyles();
  // A live style of the same name counts as the copy and is answered as it stands; its formatting
  // is not compared or changed. This also ends the recursion for parents and next styles that were
  // copied earlier.
  if (const int32_t existing = FindLiveStyle(styles, StyleName()); existing >= 0) return existing;
  std::unique_ptr<ParagraphStyle> copy = CreateCopyOnce(*this, copying_, target);
  copy->CopyProperties(*this);
  // The collection takes ownership in the next step, so the plain pointer is kept to reach the
  // style afterwards.
  ParagraphStyle* added = copy.get();
  const int32_t index = styles.AddNewStyle(std::move(copy));
  // The next style is resolved after this one has joined the collection, because it is often the
  // style itself or one that points back. For a style that is its own next style, the nested Copy
  // finds the new entry by name and answers its index; done earlier, it would start copying the
  // same style again.
  if (next_paragraph_style_)
    added->SetNextParagraphStyle(styles.GetItem(next_paragraph_style_->Copy(target)));
  return index;
}

void ParagraphStyle::OnPropertiesChanged(qw::CharacterProperties& /*properties*/) {
  AnnounceStyleChange(*this, [this] {
    // A linked character style follows; its echo back finds an equal index and stops.
    if (CharacterStyle* linked = LinkedStyle())
      linked->CharacterProperties().CopyFrom(*character_properties_);
  });
}

// ---- CharacterStyle ----

CharacterStyle::CharacterStyle(CustomDocumentModel* document_model, CharacterStyle* parent,
                               std::u16string style_name)
    : StyleBase(document_model, parent, std::move(style_name)),
      character_properties_(std::make_unique<qw::CharacterProperties>(this)) {}

CharacterStyle::~CharacterStyle() = default;

ParagraphStyle* CharacterStyle::LinkedStyle() const {
  return DocumentModel()->StyleLinks().GetLinkedParagraphStyle(this);
}

MergedCharacterProperties CharacterStyle::GetMergedCharacterProperties() const {
  return MergeCharacterPropertiesOverAncestors(*this, false);
}

MergedCharacterProperties CharacterStyle::GetMergedWithDefaultCharacterProperties() const {
  return MergeCharacterPropertiesOverAncestors(*this, true);
}

// Takes values from the direct parent alone; a style without a parent is left unchanged.
void CharacterStyle::MergePropertiesWithParent() {
  if (CharacterStyle* parent = Parent())
    character_properties_->Merge(parent->CharacterProperties());
}

void CharacterStyle::CopyProperties(const StyleBase& source) {
  character_properties_->CopyFrom(
      static_cast<const CharacterStyle&>(source).character_properties_->Info());
}

std::unique_ptr<CharacterStyle> CharacterStyle::CreateCopy(CustomDocumentModel& target) const {
  return NewCopy(*this, target);
}

void CharacterStyle::CopyTo(CharacterStyle& target) const {
  target.character_properties_->CopyFrom(character_properties_->Info());
  target.SetStyleName(StyleName());
  // A parent already being copied closes a loop in the source's chain: the copy ends it there.
  if (CharacterStyle* parent = Parent(); parent && !parent->copying_)
    SetCopiedParent(target, *parent, target.DocumentModel()->CharacterStyles());
  // Runs after the parent has been set, since the target's merged values include that parent and
  // the target model's defaults.
  qw::CharacterProperties::ApplyPropertiesDiff(
      *target.character_properties_, target.GetMergedWithDefaultCharacterProperties().Info(),
      GetMergedWithDefaultCharacterProperties().Info());
}

int32_t CharacterStyle::Copy(CustomDocumentModel& target) {
  CharacterStyleCollection& styles = target.CharacterStyles();
  if (const int32_t existing = FindLiveStyle(styles, StyleName()); existing >= 0) return existing;
  // The copy is finished, parents included, before it is added, so ancestors get lower indexes. If
  // C has parent B, B has parent A and none exists in a target of n styles, A becomes n, B n + 1
  // and C n + 2.
  return styles.AddNewStyle(CreateCopyOnce(*this, copying_, target));
}

void CharacterStyle::OnPropertiesChanged(qw::CharacterProperties& /*properties*/) {
  AnnounceStyleChange(*this, [this] {
    // The mirror of the paragraph style's handler, so a change on either side of a link reaches
    // the other. Without a link there is no partner and the announcement is all that happens.
    if (ParagraphStyle* linked = LinkedStyle())
      linked->CharacterProperties().CopyFrom(*character_properties_);
  });
}

void CharacterStyle::NotifyObtainAffectedRange(ObtainAffectedRangeEventArgs& args) {
  args.start = 0;
  args.end = INT32_MAX;
}

// ---- collections ----

ParagraphStyleCollection::ParagraphStyleCollection(CustomDocumentModel* document_model)
    : StyleCollectionBase(document_model) {
  // Called here and not in the base constructor because CreateDefaultItem is virtual: while the
  // base is being constructed, a call would not reach this class's version.
  InitializeDefaultItem();
}

std::unique_ptr<StyleBase> ParagraphStyleCollection::CreateDefaultItem() {
  return std::make_unique<ParagraphStyle>(DocumentModel(), nullptr, kDefaultStyleName);
}

namespace {

// The size is held doubled, so 28 means a font size of 14. A field that is not set leaves the
// heading to inherit the value from the default style.
struct HeadingLook {
  int32_t double_font_size;  // 0: not set
  bool bold, italic;
  AlphaColor fore_color;  // 0: not set
};

// Packs an opaque colour with alpha in the top byte: Rgb(54, 95, 145) gives 0xFF365F91. As alpha
// is always set, even black differs from the 0 that stands for no colour. The parts must lie in 0
// to 255, or they would spill into their neighbours.
constexpr AlphaColor Rgb(uint32_t r, uint32_t g, uint32_t b) {
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// The looks of "Heading 1" to "Heading 9".
constexpr std::array<HeadingLook, 9> kHeadingLooks = {{
    {28, true, false, Rgb(54, 95, 145)},
    {26, true, false, Rgb(79, 129, 189)},
    {0, true, false, Rgb(79, 129, 189)},
    {0, true, true, Rgb(79, 129, 189)},
    {0, false, false, Rgb(36, 63, 96)},
    {0, false, true, Rgb(36, 63, 96)},
    {0, false, true, Rgb(64, 64, 64)},
    {20, false, false, Rgb(64, 64, 64)},
    {20, false, true, Rgb(64, 64, 64)},
}};

// Level 1 maps to entry 0. A level outside 1 to 9 gets a look with nothing set, so its heading is
// still created but adds no character formatting of its own.
HeadingLook HeadingLookOf(int32_t level) {
  if (level < 1 || level > static_cast<int32_t>(kHeadingLooks.size())) return {0, false, false, 0};
  return kHeadingLooks[static_cast<size_t>(level - 1)];
}

}  // namespace

// Answers the index of the heading style for a level and creates what is absent: the paragraph
// style, its hidden character style and the link between them. Existing styles are reused with
// their present formatting, so a user's changes to a heading survive.
int32_t ParagraphStyleCollection::GetHeadingParagraphStyle(int32_t level) {
  CustomDocumentModel* model = DocumentModel();
  ParagraphStyle* heading = GetStyleByName(Format(u"Heading %d", level));
  // The lookup by name can answer a deleted style. It is brought back instead of creating a second
  // style with the same name.
  if (heading && heading->Deleted()) Add(*heading);
  if (!heading) {
    auto style =
        std::make_unique<ParagraphStyle>(model, DefaultItem(), Format(u"Heading %d", level));
    qw::ParagraphProperties& paragraph = style->ParagraphProperties();
    paragraph.SetOutlineLevel(level);
    paragraph.SetSpacingAfter(0);
    // The space before is 24 points for level 1 and 10 points for other levels, converted to the
    // model's units.
    paragraph.SetSpacingBefore(model->UnitConverter().PointsToModelUnits(level == 1 ? 24 : 10));
    const HeadingLook look = HeadingLookOf(level);
    qw::CharacterProperties& character = style->CharacterProperties();
    if (look.double_font_size) character.SetDoubleFontSize(look.double_font_size);
    if (look.bold) character.SetFontBold(true);
    if (look.italic) character.SetFontItalic(true);
    if (look.fore_color) character.SetForeColor(look.fore_color);
    style->SetNextParagraphStyle(DefaultItem());
    heading = style.get();
    Add(std::move(style));
  }
  CharacterStyleCollection& characters = model->CharacterStyles();
  CharacterStyle* heading_char = characters.GetStyleByName(Format(u"Heading %d Char", level));
  if (heading_char && heading_char->Deleted()) characters.Add(*heading_char);
  if (!heading_char) {
    auto style = std::make_unique<CharacterStyle>(model, characters.DefaultItem(),
                                                  Format(u"Heading %d Char", level));
    style->SetHidden(true);
    heading_char = style.get();
    characters.Add(std::move(style));
  }
  StyleLinkManager& links = model->StyleLinks();
  // Linking needs both sides free, so an existing link of either style is left alone. CreateLink
  // copies the heading's character properties to the character style, which is why no look was set
  // on that one above.
  if (!links.HasLinkedCharacterStyle(heading) && !links.HasLinkedParagraphStyle(heading_char))
    links.CreateLink(heading, heading_char);
  return IndexOf(heading);
}

// Adds a style on each call without looking for an existing one; GetTocStyle does that lookup. The
// indent grows by 221 per level: level 1 gives 0 and level 3 gives 442. A result beyond 32 bits is
// clamped instead of wrapping around.
int32_t ParagraphStyleCollection::CreateTocStyle(int32_t level) {
  CustomDocumentModel* model = DocumentModel();
  auto style = std::make_unique<ParagraphStyle>(model, DefaultItem(), Format(u"TOC %d", level));
  ParagraphStyle* toc = style.get();
  const int32_t index = Add(std::move(style));
  toc->ParagraphProperties().SetOutlineLevel(0);
  toc->ParagraphProperties().SetSpacingAfter(model->UnitConverter().PointsToModelUnits(5));
  // A raw number of model units, as documents made by other programs expect it.
  // Computed in 64 bits: the level can come from a field switch in a document.
  toc->ParagraphProperties().SetLeftIndent(SaturateToInt32((int64_t{level} - 1) * 221));
  return index;
}

int32_t ParagraphStyleCollection::GetTocStyle(int32_t level) const {
  // Case is ignored for ASCII letters, so a style that a document calls "toc 2" is found as "TOC
  // 2".
  return GetStyleIndexByName(Format(u"TOC %d", level), true);
}

void ParagraphStyleCollection::RemoveStyleReferences(StyleBase* deleted) {
  StyleCollectionBase::RemoveStyleReferences(deleted);
  // Next-style references sit in the styles and not in a story's paragraphs, so they need this
  // pass of their own. They are cleared through the undoable setter, so undoing the deletion
  // restores them.
  for (int32_t i = 0; i < Count(); ++i)
    if (GetItem(i)->NextParagraphStyle() == deleted) GetItem(i)->SetNextParagraphStyle(nullptr);
}

void ParagraphStyleCollection::RemoveStyleReferencesInPieceTable(CustomPieceTable& piece_table,
                                                                 StyleBase* deleted) {
  auto* owner = piece_table.StyleReferenceOwner();
  // The index can still be looked up because a deleted style keeps its place in the collection.
  // Affected paragraphs move to the default style, each through its own undo item.
  const int32_t deleted_index = IndexOf(deleted);
  if (!owner || deleted_index < 0) return;
  for (int32_t i = 0; i < owner->StyleParagraphCount(); ++i)
    if (owner->GetParagraphStyleIndex(i) == deleted_index)
      ChangeParagraphStyleIndex(piece_table, i, kDefaultItemIndex);
}

CharacterStyleCollection::CharacterStyleCollection(CustomDocumentModel* document_model)
    : StyleCollectionBase(document_model) {
  // Must come first: the default style has to be item 0, and DefaultItem is used as a parent right
  // below. The two styles appended after it take indexes 1 and 2.
  InitializeDefaultItem();
  auto line_number =
      std::make_unique<CharacterStyle>(document_model, DefaultItem(), kLineNumberStyleName);
  line_number->SetSemihidden(true);
  AppendStyle(std::move(line_number));
  // Has no parent, unlike the line number style, so whatever it leaves unset comes from the
  // document defaults and not from the default character style.
  auto hyperlink = std::make_unique<CharacterStyle>(document_model, nullptr, kHyperlinkStyleName);
  qw::CharacterProperties& properties = hyperlink->CharacterProperties();
  properties.BeginInit();
  // Opaque blue: alpha FF, red 00, green 00, blue FF.
  properties.SetForeColor(0xFF0000FFu);
  properties.SetFontUnderlineType(UnderlineType::Single);
  properties.EndInit();
  AppendStyle(std::move(hyperlink));
}

std::unique_ptr<StyleBase> CharacterStyleCollection::CreateDefaultItem() {
  auto style = std::make_unique<CharacterStyle>(DocumentModel(), nullptr, kDefaultStyleName);
  style->SetSemihidden(true);
  return style;
}

void CharacterStyleCollection::RemoveStyleReferencesInPieceTable(CustomPieceTable& piece_table,
                                                                 StyleBase* deleted) {
  auto* owner = piece_table.StyleReferenceOwner();
  const int32_t deleted_index = IndexOf(deleted);
  // A style outside this collection gives -1, which must not reach the loop: it would compare
  // equal to the -1 of runs that carry no character style.
  if (!owner || deleted_index < 0) return;
  for (int32_t i = 0; i < owner->StyleRunCount(); ++i)
    if (owner->GetCharacterStyleIndex(i) == deleted_index)
      ChangeCharacterStyleIndex(piece_table, i, kDefaultItemIndex);
}

// ---- links ----

void StyleLinkManager::CreateLink(ParagraphStyle* paragraph_style,
                                  CharacterStyle* character_style) {
  // A style takes part in one link at most. If either side already has a partner the call does
  // nothing, and this is tested before the check for deleted styles, which raises an error.
  if (HasLinkedCharacterStyle(paragraph_style) || HasLinkedParagraphStyle(character_style)) return;
  if (paragraph_style->Deleted() || character_style->Deleted())
    ThrowInvalidOperationException(Str(StringId::RichEditExceptionErrorLinkDeletedStyle));
  CustomDocumentModel* model = document_model_;
  DocumentModelUpdateScope update(*model);
  // The property copy and the link form one transaction, so a single undo step reverts both.
  model->History().BeginTransaction();
  try {
    // Copied while the two are still unlinked, so the character style's change handler finds no
    // partner to copy the values back to.
    character_style->CharacterProperties().CopyFrom(paragraph_style->CharacterProperties());
    AddAndExecute(model, std::make_unique<CreateStyleLinkHistoryItem>(this, paragraph_style,
                                                                      character_style));
  } catch (...) {
    // The transaction has to be closed on failure too, or later changes would be recorded into it.
    // The error then goes on to the caller.
    model->History().EndTransaction();
    throw;
  }
  model->History().EndTransaction();
}

void StyleLinkManager::CreateLinkCore(ParagraphStyle* paragraph_style,
                                      CharacterStyle* character_style) {
  // The two maps are inverses of each other and must change together; otherwise one side would
  // report a partner that does not know it.
  paragraph_to_character_[paragraph_style] = character_style;
  character_to_paragraph_[character_style] = paragraph_style;
}

void StyleLinkManager::DeleteLinkCore(ParagraphStyle* paragraph_style,
                                      CharacterStyle* character_style) {
  paragraph_to_character_.erase(paragraph_style);
  character_to_paragraph_.erase(character_style);
}

// The style must have a link, otherwise an argument error is raised. The partner is looked up
// first because removal needs both keys. Both styles keep the formatting they have.
void StyleLinkManager::DeleteLink(CharacterStyle* character_style) {
  ParagraphStyle* linked = GetLinkedParagraphStyle(character_style);
  if (!linked) ThrowArgumentException(u"CharacterStyle", u"CharacterStyle");
  DeleteLinkCore(linked, character_style);
}

void StyleLinkManager::DeleteLink(ParagraphStyle* paragraph_style) {
  CharacterStyle* linked = GetLinkedCharacterStyle(paragraph_style);
  if (!linked) ThrowArgumentException(u"ParagraphStyle", u"ParagraphStyle");
  DeleteLinkCore(paragraph_style, linked);
}

ParagraphStyle* StyleLinkManager::GetLinkedParagraphStyle(const CharacterStyle* style) const {
  // Uses find because indexing the map would insert an empty entry for an unlinked style. Null
  // means that there is no link.
  auto it = character_to_paragraph_.find(style);
  return it == character_to_paragraph_.end() ? nullptr : it->second;
}

CharacterStyle* StyleLinkManager::GetLinkedCharacterStyle(const ParagraphStyle* style) const {
  auto it = paragraph_to_character_.find(style);
  return it == paragraph_to_character_.end() ? nullptr : it->second;
}

}  // namespace qw
