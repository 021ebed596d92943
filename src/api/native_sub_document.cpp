/*
 * Carries out reads and edits of one story of a document for callers who hold positions and ranges
 * that can go stale. Insertions, deletions and text output check a range or position by kind,
 * generation and story before the model sees it, and a generation number raised whenever the
 * content goes makes old positions fail. The sub-document keeps the set of anchors it has
 * registered with the model, so that it can let go of them when it ends. Insertions share one path
 * that measures the result by the story's growth. Formatting runs between a begin call, which
 * leaves a model update open, and an end call, which writes and closes it.
 */
#include "api/native_sub_document.h"

#include <algorithm>
#include <cstdlib>

#include "api/api_errors.h"
#include "api/character_properties.h"
#include "api/content_inserters.h"
#include "api/native_document.h"
#include "api/paragraph_properties.h"
#include "api/paragraphs.h"
#include "api/range_permissions.h"
#include "api/search_results.h"
#include "base/exception.h"
#include "base/finally.h"
#include "base/rounding.h"
#include "base/utf.h"
#include "formats/core/importer_options.h"
#include "formats/core/internal_api.h"
#include "model/copy/copy_selection_manager.h"
#include "model/core/selection_ranges.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/document/piece_table.h"
#include "model/intervals/document_intervals.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"

namespace qw {
namespace {

constexpr std::u16string_view kNotValid = kNotValidMessage;
constexpr std::u16string_view kOtherDocument = kOtherDocumentMessage;
constexpr std::u16string_view kBracketEnded = kBracketEndedMessage;

}  // namespace

// --- positions and ranges ---

NativeDocumentPosition::NativeDocumentPosition(std::shared_ptr<NativeSubDocument> document,
                                               const DocumentModelPosition& position)
    : document_(std::move(document)),
      generation_(document_->Generation()),
      position_(position),
      anchor_(std::make_unique<DocumentModelPositionAnchor>(position_)) {
  // The anchor is built over position_ and registered by address, so it has to be unregistered
  // before this object goes. On an invalid sub-document the registration does nothing, and the
  // position then has no live anchor.
  document_->RegisterAnchor(*anchor_);
}

// document_ shares ownership, so the sub-document still exists here even when it was finalized
// long ago. In that case the anchor is no longer in its set and the call ends without touching the
// model.
NativeDocumentPosition::~NativeDocumentPosition() { document_->UnregisterAnchor(*anchor_); }

// Both tests are needed. A rebuilt sub-document is valid again but has a higher generation: a
// position made in generation 3 fails once Reinitialize has moved it to 4.
bool NativeDocumentPosition::IsCurrent() const {
  return document_->IsValid() && document_->Generation() == generation_;
}

// Compares log positions only, not stories or generations: position 5 of a header equals position
// 5 of the main story.
bool NativeDocumentPosition::Equals(const IRichEditDocumentPosition* other) const {
  if (other == nullptr) return false;
  return other == this || other->ToInt() == ToInt();
}

int32_t NativeDocumentPosition::CompareTo(const IRichEditDocumentPosition& other) const {
  // Log positions are never negative enough to overflow, but compare in 64 bits all the same.
  const int64_t difference = int64_t{ToInt()} - other.ToInt();
  return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

std::u16string NativeDocumentPosition::ToString() const {
  return Utf8ToUtf16(std::to_string(ToInt()));
}

NativeDocumentRange::NativeDocumentRange(const std::shared_ptr<NativeSubDocument>& document,
                                         const DocumentModelPosition& start,
                                         const DocumentModelPosition& end)
    : start_(std::make_shared<NativeDocumentPosition>(document, start)),
      end_(std::make_shared<NativeDocumentPosition>(document, end)) {}

int32_t NativeDocumentRange::Length() const {
  // The ends may stand in either order: start 9 and end 4 give 5. The subtraction is done in 64
  // bits because the two ends can be far enough apart to overflow 32.
  return static_cast<int32_t>(std::abs(int64_t{end_->ToInt()} - start_->ToInt()));
}

// When both ends are equal this returns start_ and NormalizedEnd returns end_, so an empty range
// still gives its two separate positions.
const DocumentPositionPtr& NativeDocumentRange::NormalizedStart() const {
  return end_->ToInt() < start_->ToInt() ? end_ : start_;
}

const DocumentPositionPtr& NativeDocumentRange::NormalizedEnd() const {
  return end_->ToInt() < start_->ToInt() ? start_ : end_;
}

// The lower end is inside and the upper end is not: a range from 4 to 9 contains 4 and 8 but not
// 9. An empty range therefore contains nothing.
bool NativeDocumentRange::Contains(const IRichEditDocumentPosition& position) const {
  return position.ToInt() >= NormalizedStart()->ToInt() &&
         position.ToInt() < NormalizedEnd()->ToInt();
}

// Orders by the lower end alone, so ranges 2 to 5 and 2 to 9 count as equal. A range of another
// implementation raises the other-document error.
int32_t RangeComparer::Compare(const IRichEditDocumentRange& left,
                               const IRichEditDocumentRange& right) const {
  const auto& l = NativeSubDocument::AsNativeRange(left);
  const auto& r = NativeSubDocument::AsNativeRange(right);
  return l.NormalizedStart()->CompareTo(*r.NormalizedStart());
}

// --- life cycle ---

NativeSubDocument::NativeSubDocument(qw::PieceTable& piece_table, NativeDocument* main_document,
                                     StoryObjectsMaker make_objects)
    : piece_table_(&piece_table),
      document_model_(piece_table.DocumentModel()),
      main_document_(main_document),
      make_objects_(make_objects),
      objects_(make_objects(*this)) {}

std::shared_ptr<NativeSubDocument> NativeSubDocument::Create(qw::PieceTable& piece_table,
                                                             NativeDocument* main_document,
                                                             StoryObjectsMaker make_objects) {
  std::shared_ptr<NativeSubDocument> document(
      new NativeSubDocument(piece_table, main_document, make_objects));
  // These steps run outside the constructor because shared_from_this works only once a shared
  // pointer owns the object. Initialize comes last, so the story's objects are created before the
  // sub-document counts as valid and subscribes to events.
  document->UpdateUnitConverters();
  document->CreateObjects();
  document->Initialize();
  return document;
}

NativeSubDocument::~NativeSubDocument() {
  // Positions hold their sub-document, so none of them is left to unregister here.
  // A valid one still has its model: its objects let go of the model's events.
  if (is_valid_) {
    if (paragraphs_) paragraphs_->Detach();
    objects_->Detach(false);
  }
  is_valid_ = false;
}

void NativeSubDocument::DestroyObjects() {
  // A caller may still hold this collection, so dropping the pointer alone would not end it; it is
  // detached first. The next call of Paragraphs after a rebuild makes a new one.
  if (paragraphs_) paragraphs_->Detach();
  paragraphs_.reset();
  objects_->Detach(true);
}

// This getter and the next five hand the request to the objects that make_objects_ supplied. The
// validity check stands in front, so an ended sub-document raises its error before those objects
// are asked.
std::shared_ptr<IRichEditFieldCollection> NativeSubDocument::Fields() {
  CheckValid();
  return objects_->Fields();
}

std::shared_ptr<IRichEditDocumentImageCollection> NativeSubDocument::Images() {
  CheckValid();
  return objects_->Images();
}

std::shared_ptr<IRichEditShapeCollection> NativeSubDocument::Shapes() {
  CheckValid();
  return objects_->Shapes();
}

std::shared_ptr<IRichEditTableCollection> NativeSubDocument::Tables() {
  CheckValid();
  return objects_->Tables();
}

std::shared_ptr<IRichEditHyperlinkCollection> NativeSubDocument::Hyperlinks() {
  CheckValid();
  return objects_->Hyperlinks();
}

std::shared_ptr<IRichEditBookmarkCollection> NativeSubDocument::Bookmarks() {
  CheckValid();
  return objects_->Bookmarks();
}

std::shared_ptr<IRichEditParagraphCollection> NativeSubDocument::Paragraphs() {
  CheckValid();
  // Made on first request and then kept, so repeated calls return the same collection until
  // DestroyObjects drops it.
  if (!paragraphs_) paragraphs_ = std::make_shared<NativeParagraphCollection>(*this);
  return paragraphs_;
}

// This and the next accessors do not check validity. A finalized sub-document can outlive its
// model, so code that may run late has to call CheckValid before using them.
qw::DocumentModel& NativeSubDocument::DocumentModel() const { return *document_model_; }

SimpleDocumentModel& NativeSubDocument::SimpleModel() const { return *document_model_; }

qw::DocumentSettings& NativeSubDocument::DocumentSettings() const {
  return document_model_->DocumentSettings();
}

InternalAPI& NativeSubDocument::GetInternalAPI() const { return InternalAPIOf(DocumentModel()); }

void NativeSubDocument::Initialize() {
  // The flag must be set before the last step, because SubscribeInternalAPIEvents does nothing on
  // an invalid object.
  is_valid_ = true;
  story_freed_ = false;
  InitializeCore();
  SubscribeInternalAPIEvents();
}

void NativeSubDocument::SubscribeInternalAPIEvents() {
  if (is_valid_) SubscribeInternalAPIEventsCore();
}

// It also does nothing on an invalid object, so code that ends the sub-document has to unsubscribe
// before it clears is_valid_. Otherwise the subscriptions would stay behind.
void NativeSubDocument::UnsubscribeInternalAPIEvents() {
  if (is_valid_) UnsubscribeInternalAPIEventsCore();
}

// Needs a living model, since it unsubscribes and unregisters the anchors there. A second call
// returns at once, so the generation rises only once for each ending.
void NativeSubDocument::Finalize() {
  if (!is_valid_) return;
  UnsubscribeInternalAPIEvents();
  FinalizeCore();
  InternalAPI& api = GetInternalAPI();
  // The set only points to anchors that their positions own. Once it is empty, a position
  // destroyed later finds its anchor missing and makes no call into the model.
  for (DocumentModelPositionAnchor* anchor : anchors_) api.UnregisterAnchor(anchor);
  anchors_.clear();
  is_valid_ = false;
  // Positions, ranges and brackets made so far keep the old number, so they stay stale even if
  // Initialize makes this object valid again.
  ++generation_;
}

// The way out when the content is already gone. Unlike Finalize, it skips FinalizeCore, destroys
// the story's objects itself and makes no unregister call for the anchors. It leaves the object
// invalid until Reinitialize runs.
void NativeSubDocument::ContentCleared(bool story_freed) {
  if (!is_valid_) return;
  UnsubscribeInternalAPIEvents();
  // Invalid first: the objects let go without reading what the story held.
  is_valid_ = false;
  story_freed_ = story_freed;
  ++generation_;
  DestroyObjects();
  // Only the bookkeeping is emptied. Positions that callers still hold will not find their anchors
  // here and so leave the model alone when they are destroyed.
  anchors_.clear();
}

// Works on a valid object and also after ContentCleared. In the second case Finalize returns at
// once and the generation, already raised, is not raised again. The old objects go and the new
// ones are made while the object is invalid.
void NativeSubDocument::Reinitialize() {
  Finalize();
  DestroyObjects();
  CreateObjects();
  Initialize();
}

// An anchor turned away here never enters the set, so unregistering it later does nothing either.
// The two sides always match.
void NativeSubDocument::RegisterAnchor(DocumentModelPositionAnchor& anchor) {
  if (!is_valid_) return;
  GetInternalAPI().RegisterAnchor(&anchor);
  anchors_.insert(&anchor);
}

void NativeSubDocument::UnregisterAnchor(DocumentModelPositionAnchor& anchor) {
  // Only anchors still registered reach the model: a finalized sub-document may outlive it.
  if (anchors_.erase(&anchor) == 0) return;
  GetInternalAPI().UnregisterAnchor(&anchor);
}

// --- formatting brackets' updates ---

FormattingBracket::FormattingBracket(NativeSubDocument& document)
    : document_(document.shared_from_this()), generation_(document.Generation()) {
  // The update that the bracket stands for is open on the model, not on the story. If a header's
  // sub-document ends first, the main document is the remaining way to that model. The link is
  // weak, so a bracket does not keep the main document alive.
  if (NativeDocument* main = document.MainDocument())
    main_ = main->shared_from_this();
  else
    main_ = document_;
}

// Ends the bracket in two stages. A failure in the first checks leaves it open, so the right
// sub-document can still end it. Once open_ is cleared the bracket is spent, and if a model can
// still be reached its update is closed whatever happens next.
void FormattingBracket::End(NativeSubDocument& ending, const std::function<void()>& write) {
  if (!open_) ThrowInvalidOperationException(kBracketEnded);
  // True while the sub-document still has the content it had when the bracket was opened.
  const bool standing = document_->IsValid() && document_->Generation() == generation_;
  if (&ending != document_.get()) {
    // Another object over the same story may end it (each ActiveSubDocument call makes one).
    ending.CheckValid();
    // A different object can end only a bracket whose own content still stands, and only over the
    // same story. For a stale bracket this throws before open_ is cleared, which leaves the
    // closing to the object that opened it.
    if (!standing || &ending.PieceTable() != &document_->PieceTable())
      ThrowInvalidOperationException(kOtherDocument);
  }
  // Cleared before the write, so that a failed write, or a second call made during it, cannot
  // close the model's update twice.
  open_ = false;
  qw::DocumentModel* model = nullptr;
  // The bracket's own sub-document leads to the model only while it stands. If the content was
  // replaced in the meantime, the main document has the model once it is valid again, and the
  // update can still be closed through it.
  if (standing) {
    model = &document_->DocumentModel();
  } else if (const std::shared_ptr<NativeSubDocument> main = main_.lock();
             main && main->IsValid()) {
    model = &main->DocumentModel();
  }
  // A model that is gone took the update with it.
  if (model == nullptr) ThrowInvalidOperationException(kNotValid);
  // The guard must come before the next test. For a stale bracket the error then still closes the
  // update that the begin call opened, and nothing is written. For a standing one the write runs
  // inside that update.
  const Finally end_update([model] { model->EndUpdate(); });
  if (!standing) ThrowInvalidOperationException(kNotValid);
  write();
}

// --- checks ---

void NativeSubDocument::CheckValid() const {
  if (!is_valid_) ThrowInvalidOperationException(kNotValid);
}

// For objects that remember the generation they were made in. An ended sub-document and a rebuilt
// one raise the same error.
void NativeSubDocument::CheckGeneration(uint32_t generation) const {
  if (!is_valid_ || generation != generation_) ThrowInvalidOperationException(kNotValid);
}

// Checks only the kind of object. Whether the position is current and belongs to this story is
// decided by CheckDocumentPosition.
const NativeDocumentPosition& NativeSubDocument::AsNativePosition(
    const IRichEditDocumentPosition& position) {
  const auto* native = dynamic_cast<const NativeDocumentPosition*>(&position);
  if (native == nullptr) ThrowInvalidOperationException(kOtherDocument);
  return *native;
}

const NativeDocumentRange& NativeSubDocument::AsNativeRange(const IRichEditDocumentRange& range) {
  const auto* native = dynamic_cast<const NativeDocumentRange*>(&range);
  if (native == nullptr) ThrowInvalidOperationException(kOtherDocument);
  return *native;
}

// Returns run indexes in story order. Without a range every accepted run is returned. With one, a
// run counts by its first position only: for a range from 10 to 20, a run starting at 10 is found,
// while one starting at 8 and reaching 12 is not. Validity and the range's story are not checked
// here.
std::vector<int32_t> NativeSubDocument::RunsInRange(
    const IRichEditDocumentRange* range,
    const std::function<bool(const TextRunBase&)>& accept) const {
  int32_t from = 0;
  int32_t to = 0;
  if (range != nullptr) {
    const NativeDocumentRange& native = AsNativeRange(*range);
    from = native.NormalizedStart()->ToInt();
    to = native.NormalizedEnd()->ToInt();
  }
  const TextRunCollection& runs = piece_table_->Runs();
  std::vector<int32_t> found;
  for (int32_t i = 0; i < runs.Count(); ++i) {
    if (!accept(*runs[i])) continue;
    if (range != nullptr) {
      const int32_t at = piece_table_->GetRunLogPosition(i);
      if (at < from || at >= to) continue;
    }
    found.push_back(i);
  }
  return found;
}

// Tests kind, then age, then story. A wrong kind or story raises the other-document error, and a
// stale position raises the not-valid one.
void NativeSubDocument::CheckDocumentPosition(const IRichEditDocumentPosition& position) const {
  const NativeDocumentPosition& native = AsNativePosition(position);
  // Made over content that is gone: its story may even stand at the same address again.
  if (!native.IsCurrent()) ThrowInvalidOperationException(kNotValid);
  if (native.Position().PieceTable() != piece_table_)
    ThrowInvalidOperationException(kOtherDocument);
}

void NativeSubDocument::CheckDocumentRange(const IRichEditDocumentRange& range) const {
  const NativeDocumentRange& native = AsNativeRange(range);
  CheckDocumentPosition(*native.Start());
  CheckDocumentPosition(*native.End());
}

// The sub-document's own validity is tested first, so an ended one reports that even for a null
// position. The result refers to the caller's object and lasts only as long as that pointer is
// held.
const NativeDocumentPosition& NativeSubDocument::CheckedPosition(
    const DocumentPositionPtr& position) const {
  CheckValid();
  if (!position) ThrowInvalidOperationException(kOtherDocument);
  CheckDocumentPosition(*position);
  return AsNativePosition(*position);
}

const NativeDocumentRange& NativeSubDocument::CheckedRange(const DocumentRangePtr& range) const {
  CheckValid();
  if (!range) ThrowInvalidOperationException(kOtherDocument);
  CheckDocumentRange(*range);
  return AsNativeRange(*range);
}

// --- positions and ranges of the story ---

DocumentPositionPtr NativeSubDocument::CreatePosition(int32_t log_position) {
  CheckValid();
  return CreatePositionCore(log_position);
}

std::shared_ptr<NativeDocumentPosition> NativeSubDocument::CreatePositionCore(
    int32_t log_position) {
  RunInfo run_info(piece_table_);
  piece_table_->CalculateRunInfoStart(NormalizeLogPosition(log_position), run_info);
  DocumentModelPosition position = run_info.Start();
  // The run is looked up at the clamped position, then the requested number is put back. Positions
  // outside the story are thus allowed: in a story ending at 20, a request for 50 gets the run at
  // 20 but keeps log position 50. Code that edits has to clamp again.
  position.SetLogPosition(log_position);
  return std::make_shared<NativeDocumentPosition>(shared_from_this(), position);
}

DocumentRangePtr NativeSubDocument::CreateRange(int32_t start, int32_t length) {
  CheckValid();
  // A negative length is accepted and puts the end before the start: 10 and -4 give 10 to 6, which
  // the normalized getters put in order. The sum is made in 64 bits, so a length that would
  // overflow is reported as a bad argument and does not wrap round.
  const int64_t end = int64_t{start} + length;
  if (end < INT32_MIN || end > INT32_MAX) ThrowArgumentExceptionForIntegerValue(u"length", length);
  return std::make_shared<NativeDocumentRange>(CreatePositionCore(start),
                                               CreatePositionCore(static_cast<int32_t>(end)));
}

DocumentRangePtr NativeSubDocument::CreateRange(const DocumentPositionPtr& start, int32_t length) {
  if (!start) ThrowInvalidOperationException(kOtherDocument);
  return CreateRange(start->ToInt(), length);
}

// Makes two positions rather than sharing one, so each end has an anchor of its own.
std::shared_ptr<NativeDocumentRange> NativeSubDocument::CreateEmptyRange(int32_t log_position) {
  return std::make_shared<NativeDocumentRange>(CreatePositionCore(log_position),
                                               CreatePositionCore(log_position));
}

DocumentRangePtr NativeSubDocument::Range() const {
  CheckValid();
  // Positions hold a sub-document that is not const, so constness is cast away to hand out a range
  // from a const method.
  auto self = std::const_pointer_cast<NativeSubDocument>(shared_from_this());
  const int32_t last = piece_table_->Paragraphs().Count() - 1;
  return std::make_shared<NativeDocumentRange>(
      self, DocumentModelPosition::FromParagraphStart(piece_table_, 0),
      DocumentModelPosition::FromParagraphEnd(piece_table_, last));
}

int32_t NativeSubDocument::Length() const {
  CheckValid();
  // The end position is that of the final paragraph mark, and the added one counts the mark
  // itself: an end of 20 means positions 0 to 20, a length of 21.
  return piece_table_->DocumentEndLogPosition() + 1;
}

// Reads the story without checking validity, so the append methods call CheckValid before they ask
// for it.
DocumentPositionPtr NativeSubDocument::EndPosition() const {
  auto self = std::const_pointer_cast<NativeSubDocument>(shared_from_this());
  const int32_t last = piece_table_->Paragraphs().Count() - 1;
  return std::make_shared<NativeDocumentPosition>(
      self, DocumentModelPosition::FromParagraphEnd(piece_table_, last));
}

// The upper limit is the final paragraph mark's own position, not the one after it. With a story
// end of 20, -3 becomes 0 and both 21 and 50 become 20. Code that wants to take in the mark needs
// its own limit, one higher.
int32_t NativeSubDocument::NormalizeLogPosition(const qw::PieceTable& piece_table,
                                                int32_t log_position) {
  return std::clamp(log_position, 0, piece_table.DocumentEndLogPosition());
}

int32_t NativeSubDocument::NormalizeLogPosition(int32_t log_position) const {
  return NormalizeLogPosition(*piece_table_, log_position);
}

RichEditSubDocumentType NativeSubDocument::GetSubDocumentType() const {
  const ContentTypeBase& kind = *piece_table_->ContentType();
  if (kind.IsMain()) return RichEditSubDocumentType::Main;
  if (kind.IsHeader()) return RichEditSubDocumentType::Header;
  if (kind.IsFooter()) return RichEditSubDocumentType::Footer;
  if (kind.IsTextBox()) return RichEditSubDocumentType::TextBox;
  throw NotImplementedException();
}

// --- units ---

RichEditDocumentUnit NativeSubDocument::Unit() const {
  CheckValid();
  return main_document_ != nullptr ? main_document_->MeasurementUnit()
                                   : RichEditDocumentUnit::Document;
}

// The unit is kept by the main document, so setting it on one story changes what Unit returns for
// the others under it. Without a main document the value is dropped and the unit stays Document.
void NativeSubDocument::SetUnit(RichEditDocumentUnit value) {
  CheckValid();
  if (main_document_ != nullptr) main_document_->SetMeasurementUnit(value);
}

// The converters are held as plain pointers for the unit in force now. After the main document's
// unit changes this has to run again, or conversions would go on in the old unit. It does not
// check validity, because Create calls it before the object is valid.
void NativeSubDocument::UpdateUnitConverters() {
  const RichEditDocumentUnit unit = main_document_ != nullptr ? main_document_->MeasurementUnit()
                                                              : RichEditDocumentUnit::Document;
  unit_converter_ = &GetInternalAPI().GetConverter(unit);
  points_converter_ = &GetInternalAPI().GetConverter(RichEditDocumentUnit::Point);
}

// Rounds halves to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
int32_t NativeSubDocument::UnitsToModelUnits(float value) const {
  return RoundHalfEvenToInt32(unit_converter_->ToUnits(value));
}
float NativeSubDocument::UnitsToModelUnitsF(float value) const {
  return unit_converter_->ToUnits(value);
}
float NativeSubDocument::ModelUnitsToUnits(int32_t value) const {
  return unit_converter_->FromUnits(static_cast<float>(value));
}
float NativeSubDocument::ModelUnitsToUnitsF(float value) const {
  return unit_converter_->FromUnits(value);
}
// A missing value stays missing and does not turn into zero, so callers can still tell the two
// apart.
std::optional<float> NativeSubDocument::ModelUnitsToUnits(std::optional<int32_t> value) const {
  if (!value) return std::nullopt;
  return ModelUnitsToUnits(*value);
}
std::optional<float> NativeSubDocument::ModelUnitsToUnitsF(std::optional<float> value) const {
  if (!value) return std::nullopt;
  return ModelUnitsToUnitsF(*value);
}
float NativeSubDocument::PointsToModelUnitsF(float value) const {
  return points_converter_->ToUnits(value);
}
float NativeSubDocument::ModelUnitsToPointsF(float value) const {
  return points_converter_->FromUnits(value);
}

// --- content ---

DocumentRangePtr NativeSubDocument::InsertContentCore(const IRichEditDocumentPosition& position,
                                                      DocumentContentInserter& inserter) {
  CheckValid();
  CheckDocumentPosition(position);
  const int32_t insertion_point = NormalizeLogPosition(position.ToInt());
  // Measured by the story's growth: a position outside the story, clamped to it, is not moved by
  // the content inserted at the clamped point. The append mode's extra mark comes and goes.
  const int32_t end_before = piece_table_->DocumentEndLogPosition();
  // When the inserter reports that it put nothing in, the caller still gets a range: an empty one
  // at the clamped point.
  if (!inserter.InsertContent(*piece_table_, insertion_point)) {
    return CreateEmptyRange(insertion_point);
  }
  // In a story ending at 20, five characters inserted at 8 move the end to 25, and the result is 8
  // to 13. In append mode at 20 the result starts one further, 21 to 26. If the story did not
  // grow, the range is empty.
  const int32_t inserted = piece_table_->DocumentEndLogPosition() - end_before;
  const int32_t start = insertion_point + (inserter.Append() ? 1 : 0);
  if (inserted > 0) return CreateRange(start, inserted);
  return CreateEmptyRange(start);
}

DocumentRangePtr NativeSubDocument::InsertText(const DocumentPositionPtr& position,
                                               std::u16string_view text) {
  DocumentTextContentInserter inserter{std::u16string(text)};
  return InsertContentCore(CheckedPosition(position), inserter);
}

DocumentRangePtr NativeSubDocument::AppendText(std::u16string_view text) {
  CheckValid();
  // EndPosition is used directly below, without CheckedPosition, because this object has just made
  // it and it cannot be null or stale.
  DocumentTextContentInserter inserter(std::u16string(text), /*reset_merging=*/true);
  return InsertContentCore(*EndPosition(), inserter);
}

DocumentRangePtr NativeSubDocument::InsertSingleLineText(const DocumentPositionPtr& position,
                                                         std::u16string_view text) {
  DocumentSingleLineTextContentInserter inserter{std::u16string(text)};
  return InsertContentCore(CheckedPosition(position), inserter);
}

DocumentRangePtr NativeSubDocument::AppendSingleLineText(std::u16string_view text) {
  CheckValid();
  DocumentSingleLineTextContentInserter inserter{std::u16string(text)};
  return InsertContentCore(*EndPosition(), inserter);
}

DocumentRangePtr NativeSubDocument::InsertRtfText(const DocumentPositionPtr& position,
                                                  std::u16string_view text,
                                                  RichEditInsertOptions options) {
  DocumentRtfTextContentInserter inserter(std::u16string(text), options);
  return InsertContentCore(CheckedPosition(position), inserter);
}

DocumentRangePtr NativeSubDocument::AppendRtfText(std::u16string_view text,
                                                  RichEditInsertOptions options) {
  CheckValid();
  DocumentRtfTextContentInserter inserter(std::u16string(text), options);
  return InsertContentCore(*EndPosition(), inserter);
}

DocumentRangePtr NativeSubDocument::InsertDocumentContent(const DocumentPositionPtr& position,
                                                          Stream& stream,
                                                          RichEditDocumentFormat format,
                                                          const std::u16string& source_uri,
                                                          RichEditInsertOptions options) {
  DocumentStreamContentInserter inserter(stream, format, source_uri, options);
  return InsertContentCore(CheckedPosition(position), inserter);
}

DocumentRangePtr NativeSubDocument::InsertDocumentContent(const DocumentPositionPtr& position,
                                                          const DocumentRangePtr& range,
                                                          RichEditInsertOptions options) {
  const NativeDocumentPosition& at = CheckedPosition(position);
  if (!range) ThrowInvalidOperationException(kOtherDocument);
  // Called only for its check. The source range must be a native one but is not compared with this
  // story here, whereas the target position must belong to it.
  AsNativeRange(*range);
  DocumentRangeContentInserter inserter(range, options);
  return InsertContentCore(at, inserter);
}

DocumentRangePtr NativeSubDocument::AppendDocumentContent(Stream& stream,
                                                          RichEditDocumentFormat format,
                                                          const std::u16string& source_uri,
                                                          RichEditInsertOptions options) {
  CheckValid();
  DocumentStreamContentInserter inserter(stream, format, source_uri, options);
  // Append mode also changes the result: InsertContentCore starts the returned range one position
  // further on.
  inserter.SetAppend(true);
  return InsertContentCore(*EndPosition(), inserter);
}

DocumentRangePtr NativeSubDocument::AppendDocumentContent(const DocumentRangePtr& range,
                                                          RichEditInsertOptions options) {
  CheckValid();
  if (!range) ThrowInvalidOperationException(kOtherDocument);
  AsNativeRange(*range);
  DocumentRangeContentInserter inserter(range, options);
  inserter.SetAppend(true);
  return InsertContentCore(*EndPosition(), inserter);
}

int32_t NativeSubDocument::InsertParagraph(const DocumentPositionPtr& position,
                                           RichEditInsertOptions options) {
  const NativeDocumentPosition& at = CheckedPosition(position);
  const int32_t log_position = NormalizeLogPosition(at.ToInt());
  // Looked up before the insertion, because the new mark splits this paragraph and moves the later
  // indexes up by one.
  const int32_t paragraph_index = piece_table_->FindParagraphIndex(log_position);
  DocumentModel().BeginUpdate();
  const Finally end_update([&] { DocumentModel().EndUpdate(); });
  piece_table_->InsertParagraph(log_position);
  // The second half of the split paragraph. Splitting paragraph 3 leaves the first half at 3 and
  // returns 4.
  const int32_t following = paragraph_index + 1;
  auto& paragraphs = piece_table_->Paragraphs();
  if (following < paragraphs.Count()) {
    SimpleParagraph& next = *paragraphs[following];
    // The new mark ends the first half, which takes the style and formatting but not a list of
    // the paragraph's own: it stays on the list and level it was on.
    if (const int32_t list = next.GetOwnNumberingListIndex(); list >= 0)
      piece_table_->Numbering().AddNumberingListToParagraph(*paragraphs[paragraph_index], list,
                                                            next.GetOwnListLevelIndex());
    // This must follow the step above, which reads the list and level from this paragraph.
    // Removing the numbering first would leave nothing to pass to the first half.
    if (options == RichEditInsertOptions::KeepSourceFormatting && next.IsInList())
      piece_table_->Numbering().RemoveNumberingFromParagraph(next);
  }
  return following;
}

int32_t NativeSubDocument::AppendParagraph() {
  CheckValid();
  // The split takes place at the story's end, so the returned index is that of the last paragraph.
  return InsertParagraph(EndPosition(), RichEditInsertOptions::MatchDestinationFormatting);
}

void NativeSubDocument::Delete(const DocumentRangePtr& range) {
  const NativeDocumentRange& native = CheckedRange(range);
  const int32_t start = native.NormalizedStart()->ToInt();
  const int32_t end = native.NormalizedEnd()->ToInt();
  // A negative start is refused and not clamped, unlike in the insert methods.
  if (start < 0) ThrowArgumentExceptionForIntegerValue(u"start", start);
  int32_t length = end - start;
  DeleteContentOptions options;
  const int32_t story_end = piece_table_->DocumentEndLogPosition();
  // In a story ending at 20, a range from 15 to 21 reaches over the final mark. The length becomes
  // 5, so 15 to 19 are deleted and the mark at 20 stays. The option tells the model that the last
  // paragraph was selected up to its end.
  if (end > story_end) {
    // The final paragraph mark is never deleted.
    length = story_end - start;
    options.document_last_paragraph_selected = true;
  }
  // A range that starts at or after the final mark ends up with a length of zero or less, such as
  // 20 - 25 = -5, and deletes nothing.
  if (length > 0) piece_table_->DeleteContent(start, length, options);
}

void NativeSubDocument::SelectAll() {
  CheckValid();
  qw::DocumentModel& model = DocumentModel();
  model.BeginUpdate();
  const Finally end_update([&] { model.EndUpdate(); });
  auto& selection = static_cast<Selection&>(model.Selection());
  // Extra ranges go first, so that the start and end set next describe the whole selection.
  selection.ClearMultiSelection();
  selection.SetStart(0);
  // One past the final paragraph mark, so that the mark is selected too: a story end of 20 gives 0
  // to 21.
  selection.SetEnd(piece_table_->DocumentEndLogPosition() + 1);
}

int32_t NativeSubDocument::Replace(const DocumentRangePtr& range, std::u16string_view text) {
  const NativeDocumentRange& native = CheckedRange(range);
  // Normalized, and never past the final paragraph mark, which stays.
  const int32_t story_end = piece_table_->DocumentEndLogPosition();
  const int32_t start = native.NormalizedStart()->ToInt();
  if (start < 0) ThrowArgumentExceptionForIntegerValue(u"start", start);
  // A range wholly after the story's end becomes an insertion at the end: with a story end of 20,
  // 25 to 30 turns into start 20 and length 0. A range from 18 to 25 replaces only 18 and 19.
  const int32_t clamped_start = std::min(start, story_end);
  const int32_t end = std::min(native.NormalizedEnd()->ToInt(), story_end);
  piece_table_->ReplaceText(clamped_start, std::max(0, end - clamped_start), text);
  // Returns the change in the story's length, not a position or a count: replacing five characters
  // with three gives -2.
  return piece_table_->DocumentEndLogPosition() - story_end;
}

// --- text out ---

std::unique_ptr<SelectionRangeCollection> NativeSubDocument::CreateSelectionRanges(
    const IRichEditDocumentRange& range) const {
  // Null means that there is nothing to copy. The export methods test for it and return an empty
  // result without running an exporter.
  if (range.Length() == 0) return nullptr;
  const NativeDocumentRange& native = AsNativeRange(range);
  const int32_t start = NormalizeLogPosition(native.NormalizedStart()->ToInt());
  // The end may lie one past the final mark, while the start is clamped to the mark. In a story
  // ending at 20, 15 to 50 becomes 15 to 21, and 30 to 50 becomes 20 to 21, the mark alone. A
  // range wholly below zero comes out with no length and gives null.
  const int32_t end =
      std::min(native.NormalizedEnd()->ToInt(), piece_table_->DocumentEndLogPosition() + 1);
  if (end <= start) return nullptr;
  return std::make_unique<SelectionRangeCollection>(start, end - start);
}

namespace {

// One set of copy settings for the plain text, RTF and OpenXML exports below; a change here
// affects all three.
std::unique_ptr<CopySelectionManager> CreateCopySelectionManager() {
  auto manager = std::make_unique<CopySelectionManager>();
  manager->SetFixLastParagraph(true);
  manager->SetAllowCopyWholeFieldResult(true);
  manager->SetDefaultPropertiesCopyOptions(DefaultPropertiesCopyOptions::Always);
  return manager;
}

}  // namespace

std::u16string NativeSubDocument::GetText(const DocumentRangePtr& range,
                                          const RichEditTextFragmentOptions& options) {
  CheckedRange(range);
  const std::unique_ptr<SelectionRangeCollection> ranges = CreateSelectionRanges(*range);
  if (!ranges) return {};
  const auto manager = CreateCopySelectionManager();
  PlainTextDocumentExporterOptions export_options;
  return manager->GetPlainText(*piece_table_, *ranges, &export_options, &options);
}

std::u16string NativeSubDocument::GetRtfText(const DocumentRangePtr& range) {
  CheckedRange(range);
  const std::unique_ptr<SelectionRangeCollection> ranges = CreateSelectionRanges(*range);
  if (!ranges) return {};
  const auto manager = CreateCopySelectionManager();
  RtfDocumentExporterOptions export_options;
  export_options.SetExportFinalParagraphMark(ExportFinalParagraphMark::Always);
  return manager->GetRtfText(*piece_table_, *ranges, &export_options,
                             /*force_raise_before_export=*/true,
                             /*force_raise_after_export=*/true);
}

std::vector<uint8_t> NativeSubDocument::GetOpenXmlBytes(const DocumentRangePtr& range) {
  CheckedRange(range);
  const std::unique_ptr<SelectionRangeCollection> ranges = CreateSelectionRanges(*range);
  if (!ranges) return {};
  const auto manager = CreateCopySelectionManager();
  // Only the Exception type is turned into an empty result. Anything else thrown, such as a failed
  // allocation, still reaches the caller.
  try {
    return manager->GetOpenXmlBytes(*piece_table_, *ranges, nullptr);
  } catch (const Exception&) {
    return {};  // a failed export reads as nothing, as the other two do
  }
}

// --- formatting brackets ---

std::shared_ptr<IRichEditCharacterProperties> NativeSubDocument::BeginUpdateCharacters(
    int32_t start, int32_t length) {
  CheckValid();
  // The end is summed in 64 bits and clamped in the core method, so a very large length means up
  // to the story's end and does not overflow.
  return BeginUpdateCharactersCore(start, int64_t{start} + length);
}

std::shared_ptr<IRichEditCharacterProperties> NativeSubDocument::BeginUpdateCharacters(
    const DocumentPositionPtr& start, int32_t length) {
  CheckValid();
  if (!start) ThrowInvalidOperationException(kOtherDocument);
  return BeginUpdateCharactersCore(start->ToInt(), int64_t{start->ToInt()} + length);
}

std::shared_ptr<IRichEditCharacterProperties> NativeSubDocument::BeginUpdateCharacters(
    const DocumentRangePtr& range) {
  const NativeDocumentRange& native = CheckedRange(range);
  return BeginUpdateCharactersCore(native.NormalizedStart()->ToInt(),
                                   native.NormalizedEnd()->ToInt());
}

std::shared_ptr<IRichEditCharacterProperties> NativeSubDocument::BeginUpdateCharactersCore(
    int32_t start, int64_t end) {
  // The span may include the final paragraph mark. In a story ending at 20, start 18 with length
  // 100 gives 18 to 21, three positions. A negative length gives an empty span at the start,
  // because the end is never put below it.
  const int32_t from = NormalizeLogPosition(start);
  const auto to = static_cast<int32_t>(
      std::clamp<int64_t>(end, from, piece_table_->DocumentEndLogPosition() + 1));
  // Read before the update opens, so that a failing read leaves no update behind.
  auto properties = std::make_shared<NativeCharacterProperties>(*this, from, to - from);
  // This update is still open when the method returns. It closes only when the same properties are
  // passed to EndUpdateCharacters, so each begin call needs its end call.
  DocumentModel().BeginUpdate();
  return properties;
}

void NativeSubDocument::EndUpdateCharacters(
    const std::shared_ptr<IRichEditCharacterProperties>& properties) {
  // Properties of another kind opened no update here. The update that the begin call opened ends
  // on every path past the bracket's checks, so that later changes are still delivered after a
  // failed write.
  auto* native = dynamic_cast<NativeCharacterProperties*>(properties.get());
  if (native == nullptr) ThrowInvalidOperationException(kOtherDocument);
  // The bracket calls Apply after its checks and before it closes the update, so the collected
  // changes are written inside that update.
  native->Bracket().End(*this, [native] { native->Apply(); });
}

std::pair<int32_t, int32_t> NativeSubDocument::CalculateParagraphsRange(
    const IRichEditDocumentRange& range) const {
  CheckDocumentRange(range);
  const NativeDocumentRange& native = AsNativeRange(range);
  const int32_t start = NormalizeLogPosition(native.NormalizedStart()->ToInt());
  const int32_t end = NormalizeLogPosition(native.NormalizedEnd()->ToInt());
  const int32_t first = piece_table_->FindParagraphIndex(start);
  int32_t last = piece_table_->FindParagraphIndex(end);
  // A range that ends exactly where a paragraph starts leaves that paragraph out: with starts at
  // 0, 10 and 20, a range from 5 to 20 covers paragraphs 0 and 1. The maximum keeps an empty range
  // at 20 on paragraph 2. The test uses the unclamped end, so a range to 21 still takes in an
  // empty last paragraph at 20.
  if (piece_table_->Paragraphs()[last]->LogPosition() == native.NormalizedEnd()->ToInt())
    last = std::max(first, last - 1);
  return {first, last};
}

std::shared_ptr<IRichEditParagraphProperties> NativeSubDocument::BeginUpdateParagraphs(
    const DocumentRangePtr& range) {
  CheckedRange(range);
  const auto [first, last] = CalculateParagraphsRange(*range);
  const auto& paragraphs = piece_table_->Paragraphs();
  // The span is widened to whole paragraphs: with starts at 0, 10 and 20, a range from 5 to 12
  // becomes 0 to 20. The properties are built before the update opens, for the same reason as with
  // characters.
  const int32_t from = paragraphs[first]->LogPosition();
  const int32_t to = paragraphs[last]->LogPosition() + paragraphs[last]->Length();
  auto properties = std::make_shared<NativeParagraphProperties>(*this, from, to - from);
  DocumentModel().BeginUpdate();
  return properties;
}

void NativeSubDocument::EndUpdateParagraphs(
    const std::shared_ptr<IRichEditParagraphProperties>& properties) {
  auto* native = dynamic_cast<NativeParagraphProperties*>(properties.get());
  if (native == nullptr) ThrowInvalidOperationException(kOtherDocument);
  native->Bracket().End(*this, [native] { native->Apply(); });
}

// Each call needs its own EndUpdate on the same model; until then the model's update stays open.
void NativeSubDocument::BeginUpdate() {
  CheckValid();
  DocumentModel().BeginUpdate();
}

void NativeSubDocument::EndUpdate() {
  CheckValid();
  DocumentModel().EndUpdate();
}

// --- range permissions ---

std::shared_ptr<IRichEditRangePermissionCollection>
NativeSubDocument::BeginUpdateRangePermissions() {
  CheckValid();
  // The collection is a copy of the story's permissions. Changing it has no effect on the document
  // until it is passed to EndUpdateRangePermissions. Unlike the formatting brackets, this begin
  // call leaves no model update open, so a collection may simply be dropped.
  auto collection = std::make_shared<NativeRangePermissionCollection>();
  const RangePermissionCollection& permissions = piece_table_->Marks().RangePermissions();
  for (int32_t i = 0; i < permissions.Count(); ++i) {
    const RangePermission& permission = *permissions.GetItem(i);
    const int32_t start = permission.Start();
    const int32_t end = permission.End();
    DocumentRangePtr range =
        end > start ? CreateRange(start, end - start) : DocumentRangePtr(CreateEmptyRange(start));
    RangePermissionPtr item = collection->CreateRangePermission(std::move(range));
    item->SetUserName(permission.UserName());
    item->SetGroup(permission.Group());
    collection->Add(std::move(item));
  }
  return collection;
}

void NativeSubDocument::EndUpdateRangePermissions(
    const std::shared_ptr<IRichEditRangePermissionCollection>& permissions) {
  // The collection passed in replaces the story's whole set. A permission that is missing from it
  // is deleted, and a null collection deletes them all.
  CheckValid();
  // Every range must be this story's before anything is deleted.
  if (permissions) {
    for (int32_t i = 0; i < permissions->Count(); ++i) {
      const RangePermissionPtr item = permissions->GetItem(i);
      if (!item || !item->Range()) ThrowInvalidOperationException(kOtherDocument);
      CheckDocumentRange(*item->Range());
    }
  }
  qw::DocumentModel& model = DocumentModel();
  model.BeginUpdate();
  const Finally end_update([&] { model.EndUpdate(); });
  PieceTableMarks& marks = piece_table_->Marks();
  RangePermissionCollection& existing = marks.RangePermissions();
  // Goes from the last to the first, so that a deletion does not shift the indexes still to be
  // visited.
  for (int32_t i = existing.Count() - 1; i >= 0; --i)
    marks.DeleteRangePermission(*existing.GetItem(i), i);
  if (!permissions) return;
  for (int32_t i = 0; i < permissions->Count(); ++i) {
    const RangePermissionPtr item = permissions->GetItem(i);
    // An item that names neither a user nor a group is not written. Since the old permissions are
    // already deleted, clearing both names is a way to remove one.
    if (item->UserName().empty() && item->Group().empty()) continue;
    RangePermissionInfo info;
    info.SetUserName(item->UserName());
    info.SetGroup(item->Group());
    const DocumentRangePtr range = item->Range();
    // The ends are clamped because a range may lie partly outside the story; CheckDocumentRange
    // tests its story and age, not its limits.
    marks.ApplyDocumentPermission(NormalizeLogPosition(range->Start()->ToInt()),
                                  NormalizeLogPosition(range->End()->ToInt()), info);
  }
}

// --- search ---

std::shared_ptr<IRichEditSearchResult> NativeSubDocument::StartSearch(
    std::u16string_view text, RichEditSearchOptions options, RichEditSearchDirection direction,
    DocumentRangePtr range) {
  // Without a range the search covers the whole story. The method calls itself once with that
  // range, which is never null.
  if (!range) return StartSearch(text, options, direction, Range());
  CheckedRange(range);
  if (direction == RichEditSearchDirection::Backward)
    return NativeSearchResultBase::CreateNativeSearchResultBackward(*this, std::u16string(text),
                                                                    options, *range);
  return NativeSearchResultBase::CreateNativeSearchResultForward(*this, std::u16string(text),
                                                                 options, *range);
}

std::shared_ptr<IRichEditRegexSearchResult> NativeSubDocument::StartSearch(
    std::shared_ptr<const Regex> regex, DocumentRangePtr range) {
  if (!range) return StartSearch(std::move(regex), Range());
  CheckedRange(range);
  // The limit is read when the search starts and handed over as a number, so a later change of the
  // option does not affect a search already begun.
  const int32_t max_length =
      DocumentModel().Options().SearchOptions().RegExResultMaxGuaranteedLength();
  return std::make_shared<NativeRegexSearchResult>(*this, std::move(regex), *range, max_length);
}

namespace {

std::vector<DocumentRangePtr> CollectAll(IRichEditSearchResult& result) {
  // Stays empty when nothing matches; no error is raised.
  std::vector<DocumentRangePtr> found;
  while (result.FindNext()) found.push_back(result.CurrentResult());
  return found;
}

int32_t ReplaceEach(qw::DocumentModel& model, IRichEditSearchResult& result,
                    std::u16string_view replacement) {
  // All replacements share one model update, which the guard closes even if one of them throws.
  // Replacements made before the failure are not undone here.
  model.BeginUpdate();
  const Finally end_update([&] { model.EndUpdate(); });
  int32_t count = 0;
  while (result.FindNext()) {
    // Each match is replaced before the next one is looked for, so the search goes on over a story
    // that has already changed.
    result.Replace(replacement);
    ++count;
  }
  return count;
}

}  // namespace

std::vector<DocumentRangePtr> NativeSubDocument::FindAll(std::u16string_view text,
                                                         RichEditSearchOptions options,
                                                         DocumentRangePtr range) {
  // Always searches forward. Validity and range checks happen in StartSearch, so a bad range
  // raises its error before any match is collected.
  return CollectAll(
      *StartSearch(text, options, RichEditSearchDirection::Forward, std::move(range)));
}

std::vector<DocumentRangePtr> NativeSubDocument::FindAll(std::shared_ptr<const Regex> regex,
                                                         DocumentRangePtr range) {
  return CollectAll(*StartSearch(std::move(regex), std::move(range)));
}

int32_t NativeSubDocument::ReplaceAll(std::u16string_view text, std::u16string_view replacement,
                                      RichEditSearchOptions options, DocumentRangePtr range) {
  // The search is started before ReplaceEach opens the model's update, so an invalid sub-document
  // or range raises its error with no update open.
  const auto result =
      StartSearch(text, options, RichEditSearchDirection::Forward, std::move(range));
  return ReplaceEach(DocumentModel(), *result, replacement);
}

int32_t NativeSubDocument::ReplaceAll(std::shared_ptr<const Regex> regex,
                                      std::u16string_view replacement, DocumentRangePtr range) {
  const auto result = StartSearch(std::move(regex), std::move(range));
  return ReplaceEach(DocumentModel(), *result, replacement);
}

}  // namespace qw
