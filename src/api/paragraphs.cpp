/*
 * Reads and changes paragraph formatting through small objects that hold a weak reference to their
 * sub-document and an index, and looks up the model paragraph again on each call. Getters pass
 * through InnerParagraph, which checks validity first, and lengths are converted from model units
 * on the way out. Simple setters go through Write or WriteLength, which return early on an equal
 * value and otherwise make the change inside Update. The story's collection subscribes to the
 * model's paragraph events when it is built, and its slots move with them. It has to be detached
 * while its sub-document can still be reached, because the event handlers hold a plain pointer to
 * the collection.
 */
#include "api/paragraphs.h"

#include <cmath>
#include <utility>

#include "api/api_errors.h"
#include "api/native_document.h"
#include "api/native_sub_document.h"
#include "api/numbering_lists.h"
#include "api/styles.h"
#include "base/exception.h"
#include "base/finally.h"
#include "formats/core/internal_api.h"
#include "model/document/piece_table.h"
#include "model/formatting/styles.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_document.h"
#include "model/numbering/numbering_list.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"

namespace qw {
namespace {

constexpr std::u16string_view kDeletedParagraph = u"Error: using deleted paragraph";
// One line of a Multiple rule counts 12 points.
constexpr float kPointsPerLine = 12.0f;

// Compared in the API's unit as doubles, so that a value read back is never written again; NaN
// differs from everything.
bool SameValue(float current, float value) {
  // Widening a float to double is exact, so this is plain float equality with no tolerance.
  // Negative zero equals zero and is not written over it.
  return static_cast<double>(current) == static_cast<double>(value);
}

}  // namespace

// --- the paragraph ---

NativeParagraph::NativeParagraph(const std::shared_ptr<NativeSubDocument>& document, int32_t index)
    : document_(document), index_(index), generation_(document->Generation()) {}

// The lock lasts only for this call, so the returned reference does not keep the sub-document
// alive. Callers use it at once and do not store it.
NativeSubDocument& NativeParagraph::Document() const {
  const std::shared_ptr<NativeSubDocument> document = document_.lock();
  if (!document) ThrowInvalidOperationException(kDeletedParagraph);
  return *document;
}

// Looks only at the paragraph's own flag and never touches the sub-document, so it can be called
// when the sub-document has already gone.
void NativeParagraph::CheckValid() const {
  if (!is_valid_) ThrowInvalidOperationException(kDeletedParagraph);
}

// The flag is tested before the index is used, because the index follows the model only while the
// paragraph is valid. Afterwards it may be out of range or name a different paragraph. The
// reference is looked up anew by each caller and is not cached here.
SimpleParagraph& NativeParagraph::InnerParagraph() const {
  CheckValid();
  NativeSubDocument& document = Document();
  document.CheckValid();
  return *document.PieceTable().Paragraphs()[index_];
}

void NativeParagraph::Invalidate() {
  // A second call must not get further: the old index may by then belong to another paragraph,
  // whose position would overwrite the values kept the first time.
  if (!is_valid_) return;
  const std::shared_ptr<NativeSubDocument> document = document_.lock();
  // A sub-document that is no longer valid may stand on cleared or freed content.
  if (document && document->IsValid()) {
    const auto& paragraphs = document->PieceTable().Paragraphs();
    // With an index outside the story nothing is read and both kept values stay at zero, so Range
    // later answers an empty range at position 0.
    if (index_ >= 0 && index_ < paragraphs.Count()) {
      last_start_ = paragraphs[index_]->LogPosition();
      last_length_ = paragraphs[index_]->Length();
    }
  }
  is_valid_ = false;
}

// Document() may raise, but it does so before BeginUpdate, so no update is left open. The guard is
// created after BeginUpdate has succeeded, which pairs each EndUpdate with one begin even when the
// change raises.
template <typename F>
void NativeParagraph::Update(F&& change) const {
  SimpleDocumentModel& model = Document().SimpleModel();
  model.BeginUpdate();
  const Finally end_update([&] { model.EndUpdate(); });
  change();
}

template <typename V>
void NativeParagraph::Write(const ParagraphValue<V>& value, const V& new_value) {
  SimpleParagraph& paragraph = InnerParagraph();
  // Returning here, before Update, means that assigning the value already shown opens no model
  // update at all.
  if (paragraph.ParagraphValues().*value.field == new_value) return;
  Update([&] { paragraph.ParagraphProperties().Set(value, new_value); });
}

float NativeParagraph::Length(int32_t model_units) const {
  return Document().ModelUnitsToUnits(model_units);
}

void NativeParagraph::WriteLength(const ParagraphValue<int32_t>& value, float new_value) {
  SimpleParagraph& paragraph = InnerParagraph();
  // The comparison is made before the conversion to whole model units. A length obtained from the
  // getter and passed straight back is equal here and returns, so it cannot drift by being rounded
  // again.
  if (SameValue(Length(paragraph.ParagraphValues().*value.field), new_value)) return;
  const int32_t model_units = Document().UnitsToModelUnits(new_value);
  Update([&] { paragraph.ParagraphProperties().Set(value, model_units); });
}

ParagraphAlignment NativeParagraph::Alignment() const { return InnerParagraph().Alignment(); }
AlphaColor NativeParagraph::BackColor() const { return InnerParagraph().BackColor(); }
bool NativeParagraph::ContextualSpacing() const { return InnerParagraph().ContextualSpacing(); }
float NativeParagraph::FirstLineIndent() const {
  return Length(InnerParagraph().FirstLineIndent());
}
ParagraphFirstLineIndent NativeParagraph::FirstLineIndentType() const {
  return InnerParagraph().FirstLineIndentType();
}
bool NativeParagraph::IsInList() const { return InnerParagraph().IsInList(); }
bool NativeParagraph::KeepLinesTogether() const { return InnerParagraph().KeepLinesTogether(); }
float NativeParagraph::LeftIndent() const { return Length(InnerParagraph().LeftIndent()); }
// Returns the stored number untouched whatever the rule. It is a line count only under Multiple;
// under the other rules LineSpacing treats the same number as a length in model units.
float NativeParagraph::LineSpacingMultiplier() const { return InnerParagraph().LineSpacing(); }
ParagraphLineSpacing NativeParagraph::LineSpacingRule() const {
  return InnerParagraph().LineSpacingType();
}
int32_t NativeParagraph::ListIndex() const { return InnerParagraph().GetNumberingListIndex(); }
int32_t NativeParagraph::ListLevel() const { return InnerParagraph().GetListLevelIndex(); }
int32_t NativeParagraph::OutlineLevel() const { return InnerParagraph().OutlineLevel(); }
bool NativeParagraph::PageBreakBefore() const { return InnerParagraph().PageBreakBefore(); }
float NativeParagraph::RightIndent() const { return Length(InnerParagraph().RightIndent()); }
float NativeParagraph::SpacingAfter() const { return Length(InnerParagraph().SpacingAfter()); }
float NativeParagraph::SpacingBefore() const { return Length(InnerParagraph().SpacingBefore()); }
std::shared_ptr<IRichEditParagraphStyle> NativeParagraph::Style() const {
  const SimpleParagraph& paragraph = InnerParagraph();
  NativeSubDocument& document = Document();
  NativeDocument* main = document.MainDocument();
  if (main == nullptr) ThrowInvalidOperationException(kNotValidMessage);
  ParagraphStyleCollection& styles = document.SimpleModel().ParagraphStyles();
  const int32_t index = paragraph.ParagraphStyleIndex();
  // A style index the collection does not hold gives a null style instead of an exception, so
  // callers need to test the result.
  if (index < 0 || index >= styles.Count()) return nullptr;
  return GetNativeParagraphStyle(*main, styles.GetItem(index));
}

void NativeParagraph::SetStyle(const std::shared_ptr<IRichEditParagraphStyle>& value) {
  SimpleParagraph& paragraph = InnerParagraph();
  NativeSubDocument& document = Document();
  NativeDocument* main = document.MainDocument();
  if (main == nullptr) ThrowInvalidOperationException(kNotValidMessage);
  // Every paragraph has a style: no value is refused rather than given an index the model
  // cannot resolve.
  if (!value) ThrowArgumentExceptionForObjectValue(u"Style", nullptr);
  // The style object is resolved to the model's own style before the update opens, so a refusal
  // leaves the paragraph as it was. The model stores the style as an index, hence the lookup that
  // follows.
  ParagraphStyle& style = GetInnerParagraphStyle(*main, value);
  const int32_t index = document.SimpleModel().ParagraphStyles().IndexOf(&style);
  Update([&] { paragraph.SetParagraphStyleIndex(index); });
}

bool NativeParagraph::SuppressHyphenation() const { return InnerParagraph().SuppressHyphenation(); }
bool NativeParagraph::SuppressLineNumbers() const { return InnerParagraph().SuppressLineNumbers(); }

float NativeParagraph::LineSpacing() const {
  const SimpleParagraph& paragraph = InnerParagraph();
  NativeSubDocument& document = Document();
  float model_units = paragraph.LineSpacing();
  // Under Multiple the stored number is a factor and not a length. A factor of 1.5 becomes 18
  // points, then model units, then the API's unit. Under the other rules the stored number is
  // already in model units and skips this step.
  if (paragraph.LineSpacingType() == ParagraphLineSpacing::Multiple)
    model_units = document.PointsToModelUnitsF(model_units * kPointsPerLine);
  return document.ModelUnitsToUnitsF(model_units);
}

// Deliberately does without CheckValid, since an invalidated paragraph still has to answer. What
// it does need is a live sub-document of the same generation, because both branches create
// positions in it.
DocumentRangePtr NativeParagraph::Range() const {
  const std::shared_ptr<NativeSubDocument> document = document_.lock();
  // A finalized sub-document's model may be gone; one rebuilt over new content no longer holds
  // the paragraph's story.
  if (!document || !document->IsValid() || document->Generation() != generation_)
    ThrowInvalidOperationException(kDeletedParagraph);
  // With a kept start of 40 and a length of 6, the range runs from 40 to 46, whatever text is
  // there now.
  if (!is_valid_) {
    // Positions of a story that lost the paragraph: made at the values it had, never anchored
    // to what now lies there.
    return std::make_shared<NativeDocumentRange>(
        document->CreatePositionCore(last_start_),
        document->CreatePositionCore(last_start_ + last_length_));
  }
  qw::PieceTable& story = document->PieceTable();
  return std::make_shared<NativeDocumentRange>(
      document, DocumentModelPosition::FromParagraphStart(&story, index_),
      DocumentModelPosition::FromParagraphEnd(&story, index_));
}

void NativeParagraph::SetAlignment(ParagraphAlignment value) {
  Write(paragraph_value::kAlignment, value);
}
void NativeParagraph::SetBackColor(AlphaColor value) { Write(paragraph_value::kBackColor, value); }
void NativeParagraph::SetContextualSpacing(bool value) {
  Write(paragraph_value::kContextualSpacing, value);
}
void NativeParagraph::SetFirstLineIndent(float value) {
  WriteLength(paragraph_value::kFirstLineIndent, value);
}
void NativeParagraph::SetFirstLineIndentType(ParagraphFirstLineIndent value) {
  Write(paragraph_value::kFirstLineIndentType, value);
}
void NativeParagraph::SetKeepLinesTogether(bool value) {
  Write(paragraph_value::kKeepLinesTogether, value);
}
void NativeParagraph::SetLeftIndent(float value) {
  WriteLength(paragraph_value::kLeftIndent, value);
}
// Writes the rule alone. The stored spacing number is not converted here, so LineSpacing reads
// that number by the meaning it has under the new rule.
void NativeParagraph::SetLineSpacingRule(ParagraphLineSpacing value) {
  Write(paragraph_value::kLineSpacingType, value);
}
void NativeParagraph::SetOutlineLevel(int32_t value) {
  Write(paragraph_value::kOutlineLevel, value);
}
void NativeParagraph::SetPageBreakBefore(bool value) {
  Write(paragraph_value::kPageBreakBefore, value);
}
void NativeParagraph::SetRightIndent(float value) {
  WriteLength(paragraph_value::kRightIndent, value);
}
void NativeParagraph::SetSpacingAfter(float value) {
  WriteLength(paragraph_value::kSpacingAfter, value);
}
void NativeParagraph::SetSpacingBefore(float value) {
  WriteLength(paragraph_value::kSpacingBefore, value);
}
void NativeParagraph::SetSuppressHyphenation(bool value) {
  Write(paragraph_value::kSuppressHyphenation, value);
}
void NativeParagraph::SetSuppressLineNumbers(bool value) {
  Write(paragraph_value::kSuppressLineNumbers, value);
}

// The inverse of LineSpacing, which also supplies the current value for the comparison and makes
// the validity checks. Under Multiple a length equal to 18 points is stored as 18 / 12 = 1.5;
// under the other rules it is stored in model units.
void NativeParagraph::SetLineSpacing(float value) {
  if (SameValue(LineSpacing(), value)) return;
  SimpleParagraph& paragraph = InnerParagraph();
  NativeSubDocument& document = Document();
  float stored = document.UnitsToModelUnitsF(value);
  if (paragraph.LineSpacingType() == ParagraphLineSpacing::Multiple)
    stored = document.ModelUnitsToPointsF(stored) / kPointsPerLine;
  Update([&] { paragraph.ParagraphProperties().Set(paragraph_value::kLineSpacing, stored); });
}

void NativeParagraph::SetLineSpacingMultiplier(float value) {
  SimpleParagraph& paragraph = InnerParagraph();
  if (SameValue(paragraph.LineSpacing(), value)) return;
  // The rule and the number change within one update, so that observers of the finished update do
  // not meet the new factor under the old rule, where it would be taken for a length.
  Update([&] {
    qw::ParagraphProperties& properties = paragraph.ParagraphProperties();
    if (paragraph.LineSpacingType() != ParagraphLineSpacing::Multiple)
      properties.SetLineSpacingType(ParagraphLineSpacing::Multiple);
    properties.SetLineSpacing(value);
  });
}

// Moves the paragraph to another list and keeps its level. A paragraph at level 2 of list 0 that
// is given index 3 has its level read, leaves list 0 and enters list 3 at level 2.
void NativeParagraph::SetListIndex(int32_t value) {
  SimpleParagraph& paragraph = InnerParagraph();
  // Checked before anything changes: no list is taken away for one that does not exist.
  CheckNumberingListIndex(Document().PieceTable().Numbering().Document().Numbering(), value);
  // Taken before the paragraph leaves its list, which forgets the level.
  const int32_t level = ListLevelOf(paragraph);
  Update([&] {
    PieceTableNumbering& numbering = Document().PieceTable().Numbering();
    if (paragraph.IsInList()) numbering.RemoveNumberingFromParagraph(paragraph);
    // An accepted negative index means no list: the paragraph has already been taken out above and
    // nothing is added.
    if (value >= 0) numbering.AddNumberingListToParagraph(paragraph, value, level);
  });
}

void NativeParagraph::SetListLevel(int32_t value) {
  SimpleParagraph& paragraph = InnerParagraph();
  // The model refuses this before it changes anything.
  Document().PieceTable().Numbering().ApplyListLevelIndexToParagraph(paragraph, value);
}

void NativeParagraph::Reset() {
  SimpleParagraph& paragraph = InnerParagraph();
  // An option value of zero means no direct formatting is in use, so there is nothing to reset and
  // no update is opened.
  if (paragraph.ParagraphPropertiesInfo().Options().Value() == 0) return;
  Update([&] { paragraph.ParagraphProperties().ResetAllUse(); });
}

// Equality and the hash code both rest on the index, which shifts when paragraphs are inserted or
// removed earlier in the story. An object used as a key in a hashed container can therefore stop
// being found after an edit.
bool NativeParagraph::Equals(const IRichEditParagraph* other) const {
  if (other == nullptr) return false;
  return other->ParagraphIndex() == ParagraphIndex();
}

// --- snapshots ---

ParagraphPtr NativeReadOnlyParagraphCollection::GetItem(int32_t index) const {
  if (index < 0 || index >= Count()) ThrowArgumentOutOfRange();
  return items_[static_cast<size_t>(index)];
}

// Searches the held objects in order and compares their present indices, not their places in the
// snapshot. A snapshot of paragraphs 5 to 7 finds paragraph 6 as its second item. A null position
// gives null here, while the story's own collection raises.
ParagraphPtr NativeReadOnlyParagraphCollection::Get(const DocumentPositionPtr& position) {
  if (!position) return nullptr;
  const int32_t index = NativeSubDocument::AsNativePosition(*position).Position().ParagraphIndex();
  for (const ParagraphPtr& paragraph : items_)
    if (paragraph->Index() == index) return paragraph;
  return nullptr;
}

// Tests only where each paragraph starts, so one that begins before the range and reaches into it
// is left out. A null range gives an empty collection. The result is a new snapshot that shares
// the same paragraph objects.
std::shared_ptr<IRichEditReadOnlyParagraphCollection> NativeReadOnlyParagraphCollection::Get(
    const DocumentRangePtr& range) {
  std::vector<ParagraphPtr> found;
  if (range) {
    for (const ParagraphPtr& paragraph : items_)
      if (range->Contains(*paragraph->Range()->Start())) found.push_back(paragraph);
  }
  return std::make_shared<NativeReadOnlyParagraphCollection>(std::move(found));
}

// --- the story's collection ---

NativeParagraphCollection::NativeParagraphCollection(NativeSubDocument& document)
    : document_(&document) {
  // Sets up one empty slot for each paragraph already in the story; the paragraph objects
  // themselves are made later by GetItem. The count has to match the model from the start, because
  // the handlers below only shift slots by index.
  items_.Reset(document.PieceTable().Paragraphs().Count());
  InternalAPI& api = document.GetInternalAPI();
  // The events can concern other stories too. Without this test, an insertion elsewhere would
  // shift the slots of this story and its objects would point to the wrong paragraphs.
  const auto ours = [this](const ParagraphEventArgs& args) {
    return args.PieceTable() == &document_->PieceTable();
  };
  inserted_ = api.ParagraphInserted().Add([this, ours](InternalAPI*, const ParagraphEventArgs& a) {
    if (ours(a)) items_.OnInserted(a.ParagraphIndex());
  });
  removed_ = api.ParagraphRemoved().Add([this, ours](InternalAPI*, const ParagraphEventArgs& a) {
    if (ours(a)) items_.OnRemoved(a.ParagraphIndex());
  });
  // A merge leaves the story with one paragraph fewer, so it is handled just like a removal of the
  // slot at the reported index.
  merged_ = api.ParagraphMerged().Add([this, ours](InternalAPI*, const ParagraphEventArgs& a) {
    if (ours(a)) items_.OnRemoved(a.ParagraphIndex());
  });
}

// The handlers captured this collection by pointer, so they must be unsubscribed before its memory
// goes. After an earlier Detach this does nothing.
NativeParagraphCollection::~NativeParagraphCollection() { Detach(); }

NativeSubDocument& NativeParagraphCollection::Doc() const {
  if (document_ == nullptr) ThrowInvalidOperationException(kNotValidMessage);
  document_->CheckValid();
  return *document_;
}

// The order matters: the handlers are removed while the document pointer is still set, then the
// objects are invalidated, and the pointer is cleared last. The null pointer also makes a repeated
// call harmless.
void NativeParagraphCollection::Detach() {
  if (document_ == nullptr) return;
  // One token stands for all three, since the constructor sets them together and they are cleared
  // together below.
  if (inserted_ != kNoEventToken) {
    InternalAPI& api = document_->GetInternalAPI();
    api.ParagraphInserted().Remove(inserted_);
    api.ParagraphRemoved().Remove(removed_);
    api.ParagraphMerged().Remove(merged_);
    inserted_ = removed_ = merged_ = kNoEventToken;
  }
  items_.InvalidateAll();
  document_ = nullptr;
}

int32_t NativeParagraphCollection::Count() const {
  Doc();
  return items_.Count();
}

// Makes the object on first request and keeps it in its slot, so later requests for the same
// paragraph return the same object and SetIndex or Invalidate reaches all its holders.
// shared_from_this needs a sub-document already owned by a shared_ptr, so this cannot be used
// while the sub-document is being constructed.
ParagraphPtr NativeParagraphCollection::GetItem(int32_t index) const {
  Doc();
  if (!items_.Contains(index)) ThrowArgumentOutOfRange();
  auto& slot = items_[index];
  if (!slot) slot = std::make_shared<NativeParagraph>(document_->shared_from_this(), index);
  return slot;
}

// Both ends are included: 2 and 4 give three objects, while a last index below the first gives an
// empty vector.
std::vector<ParagraphPtr> NativeParagraphCollection::Items(int32_t first, int32_t last) const {
  std::vector<ParagraphPtr> items;
  for (int32_t i = first; i <= last; ++i) items.push_back(GetItem(i));
  return items;
}

ParagraphPtr NativeParagraphCollection::Get(const DocumentPositionPtr& position) {
  Doc();
  if (!position) ThrowInvalidOperationException(kOtherDocumentMessage);
  document_->CheckDocumentPosition(*position);
  // The position is normalized before the search, and a negative result, meaning no paragraph was
  // found, becomes a null pointer.
  const int32_t index = document_->PieceTable().FindParagraphIndex(
      document_->NormalizeLogPosition(position->ToInt()));
  if (index < 0) return nullptr;
  return GetItem(index);
}

std::shared_ptr<IRichEditReadOnlyParagraphCollection> NativeParagraphCollection::Get(
    const DocumentRangePtr& range) {
  Doc();
  if (!range) ThrowInvalidOperationException(kOtherDocumentMessage);
  const auto [first, last] = document_->CalculateParagraphsRange(*range);
  return std::make_shared<NativeReadOnlyParagraphCollection>(Items(first, last));
}

ParagraphPtr NativeParagraphCollection::Insert(const DocumentPositionPtr& position,
                                               RichEditInsertOptions options) {
  Doc();
  // The sub-document's own insertion: the model's notification has made the slot by the time it
  // returns the index of the paragraph after the new mark.
  return GetItem(document_->InsertParagraph(position, options));
}

ParagraphPtr NativeParagraphCollection::Append() {
  Doc();
  return Insert(document_->EndPosition(), RichEditInsertOptions::MatchDestinationFormatting);
}

// A null pointer and an object of another class both fail the cast and raise the same error. The
// explicit CheckValid is needed because Range would answer for a deleted paragraph with its old
// positions. Whether the range belongs to this document is checked by the range methods that
// receive it.
DocumentRangePtr NativeParagraphCollection::RangeOf(const ParagraphPtr& paragraph) const {
  const auto* native = dynamic_cast<const NativeParagraph*>(paragraph.get());
  if (native == nullptr) ThrowInvalidOperationException(kOtherDocumentMessage);
  native->CheckValid();
  return native->Range();
}

void NativeParagraphCollection::AddParagraphsToList(const DocumentRangePtr& range,
                                                    int32_t numbering_list_index,
                                                    int32_t level_index) {
  Doc();
  if (!range) ThrowInvalidOperationException(kOtherDocumentMessage);
  document_->CheckDocumentRange(*range);
  // Every argument is checked before the first paragraph changes: a refused call changes nothing.
  CheckNumberingListIndex(document_->PieceTable().Numbering().Document().Numbering(),
                          numbering_list_index,
                          /*allow_none=*/false);
  CheckListLevelIndex(level_index);
  const auto [first, last] = document_->CalculateParagraphsRange(*range);
  SimpleDocumentModel& model = document_->SimpleModel();
  // One update encloses the whole loop, so the paragraphs change together, and the guard closes it
  // even if one of them raises.
  model.BeginUpdate();
  const Finally end_update([&] { model.EndUpdate(); });
  qw::PieceTable& story = document_->PieceTable();
  PieceTableNumbering& numbering = story.Numbering();
  for (int32_t i = first; i <= last; ++i) {
    SimpleParagraph& paragraph = *story.Paragraphs()[i];
    if (paragraph.IsInList()) numbering.RemoveNumberingFromParagraph(paragraph);
    numbering.AddNumberingListToParagraph(paragraph, numbering_list_index, level_index);
  }
}

void NativeParagraphCollection::AddParagraphToList(const ParagraphPtr& paragraph,
                                                   int32_t numbering_list_index,
                                                   int32_t level_index) {
  Doc();
  // The single paragraph is passed on as a range. A paragraph covering 40 to 46 does not bring in
  // the next one, which starts at 46, because a range does not touch a paragraph it merely ends
  // at.
  AddParagraphsToList(RangeOf(paragraph), numbering_list_index, level_index);
}

int32_t NativeParagraphCollection::ListIndexOf(
    const std::shared_ptr<IRichEditNumberingList>& list) const {
  const auto* native = dynamic_cast<const NativeNumberingList*>(list.get());
  if (native == nullptr) ThrowArgumentExceptionForObjectValue(u"list", nullptr);
  const NativeDocument* main = Doc().MainDocument();
  if (main == nullptr) ThrowInvalidOperationException(kNotValidMessage);
  // The cast proves only the class of the object; this call ties it to the main document and
  // yields the index that the other overload expects.
  return native->IndexIn(*main);
}

void NativeParagraphCollection::AddParagraphsToList(
    const DocumentRangePtr& range, const std::shared_ptr<IRichEditNumberingList>& list,
    int32_t level_index) {
  Doc();
  if (!range) ThrowInvalidOperationException(kOtherDocumentMessage);
  // The range is checked before the list is resolved, so when both are bad the range error is
  // raised, as in the overload that takes an index.
  document_->CheckDocumentRange(*range);
  AddParagraphsToList(range, ListIndexOf(list), level_index);
}

void NativeParagraphCollection::AddParagraphToList(
    const ParagraphPtr& paragraph, const std::shared_ptr<IRichEditNumberingList>& list,
    int32_t level_index) {
  Doc();
  // Taken in a statement of its own because C++ does not fix the order in which function arguments
  // are evaluated. With both calls in one argument list, the error raised for two bad arguments
  // could vary.
  const DocumentRangePtr range = RangeOf(paragraph);
  AddParagraphsToList(range, ListIndexOf(list), level_index);
}

void NativeParagraphCollection::RemoveNumberingFromParagraphs(const DocumentRangePtr& range) {
  Doc();
  if (!range) ThrowInvalidOperationException(kOtherDocumentMessage);
  document_->CheckDocumentRange(*range);
  const auto [first, last] = document_->CalculateParagraphsRange(*range);
  qw::PieceTable& story = document_->PieceTable();
  bool any = false;
  // A first pass that stops at the first list member. If there is none, the method returns without
  // opening an update on the model.
  for (int32_t i = first; i <= last && !any; ++i) any = story.Paragraphs()[i]->IsInList();
  if (!any) return;
  SimpleDocumentModel& model = document_->SimpleModel();
  model.BeginUpdate();
  const Finally end_update([&] { model.EndUpdate(); });
  for (int32_t i = first; i <= last; ++i) {
    SimpleParagraph& paragraph = *story.Paragraphs()[i];
    // Tested again for each paragraph, since the first pass showed only that at least one is in a
    // list and the range may mix both kinds.
    if (paragraph.IsInList()) story.Numbering().RemoveNumberingFromParagraph(paragraph);
  }
}

void NativeParagraphCollection::RemoveNumberingFromParagraph(const ParagraphPtr& paragraph) {
  Doc();
  RemoveNumberingFromParagraphs(RangeOf(paragraph));
}

}  // namespace qw
