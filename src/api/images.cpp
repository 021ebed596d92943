/*
 * Gives API callers picture objects over a story's runs and turns each call on them into a read or
 * write of the model's picture run. A picture object wraps a run object that remembers the run's
 * address, the sub-document's generation and a one-character range, and every access to the
 * picture passes those checks before the run is touched. Small helpers then choose between the
 * inline and the floating kind of run. The collection holds no list: counting and indexing share
 * one walk over the runs, and an insertion wraps the run it has just put in.
 */
#include "api/images.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "api/api_errors.h"
#include "api/model_update.h"
#include "api/native_sub_document.h"
#include "base/exception.h"
#include "model/core/run_base.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/images/office_image.h"
#include "model/story/inline_picture_run.h"
#include "model/story/simple_document_model.h"
#include "model/story/text_run_collection.h"

namespace qw {
namespace {

constexpr std::u16string_view kDeletedImage = u"Error: using deleted image";

}  // namespace

// --- a run an object stands on ---

NativeRunObject::NativeRunObject(const std::shared_ptr<NativeSubDocument>& document,
                                 int32_t run_index)
    : document_(document),
      generation_(document->Generation()),
      run_(document->PieceTable().Runs()[run_index]) {
  qw::PieceTable& story = document->PieceTable();
  DocumentModelPosition start = DocumentModelPosition::FromRunStart(&story, run_index);
  // A picture's run takes one log position, so a run that starts at 12 gets the range 12 to 13.
  DocumentModelPosition end =
      DocumentModelPosition::FromLogPosition(&story, start.LogPosition() + 1);
  range_ = std::make_shared<NativeDocumentRange>(document, start, end);
}

// The lock taken here ends with the call, so the reference is good only while somebody else keeps
// the sub-document alive; callers use it at once and do not store it.
NativeSubDocument& NativeRunObject::Document() const {
  const std::shared_ptr<NativeSubDocument> document = document_.lock();
  if (!document) ThrowInvalidOperationException(kNotValidMessage);
  document->CheckGeneration(generation_);
  return *document;
}

TextRunBase& NativeRunObject::Run(std::u16string_view deleted_message) const {
  qw::PieceTable& story = Document().PieceTable();
  const int32_t at = range_->Start()->ToInt();
  // Tested before the look-up, so that only positions from 0 to just before the story's end are
  // turned into a run index.
  if (at < 0 || at >= story.DocumentEndLogPosition())
    ThrowInvalidOperationException(deleted_message);
  const DocumentModelPosition position = DocumentModelPosition::FromLogPosition(&story, at);
  const int32_t index = position.RunIndex();
  // An offset other than 0 means that the position now falls inside a longer run. The index is
  // checked before it is used to read the runs, and the address is compared last.
  if (position.GetRunOffset() != 0 || index < 0 || index >= story.Runs().Count() ||
      story.Runs()[index] != run_)
    ThrowInvalidOperationException(deleted_message);
  return *story.Runs()[index];
}

// --- the picture ---

bool NativeDocumentImage::CanCreateImage(const TextRunBase& run) {
  if (RunIs<InlinePictureRun>(&run)) return true;
  const auto* anchor = RunAs<FloatingObjectAnchorRun>(&run);
  // RunAs gives null for a run of another kind, so that test must come before the content is read.
  // A floating object that holds something else than a picture is turned down.
  return anchor != nullptr && anchor->PictureContent() != nullptr;
}

TextRunBase& NativeDocumentImage::PictureRun() const {
  TextRunBase& run = run_.Run(kDeletedImage);
  // Asked again on each call and not only when the object is made: a floating object can still be
  // the same run after its content has changed, and the callers below use the picture content
  // without a test.
  if (!CanCreateImage(run)) ThrowInvalidOperationException(kDeletedImage);
  return run;
}

IRectangularScalableObject& NativeDocumentImage::Scalable() const {
  TextRunBase& run = PictureRun();
  if (auto* inline_run = RunAs<InlinePictureRun>(&run)) return *inline_run;
  // PictureRun lets just two kinds through, so a run that is not inline must be a floating anchor
  // and the cast needs no null check.
  return *RunAs<FloatingObjectAnchorRun>(&run);
}

OfficeImageReference& NativeDocumentImage::Reference() const {
  TextRunBase& run = PictureRun();
  if (auto* inline_run = RunAs<InlinePictureRun>(&run)) return inline_run->Image();
  return RunAs<FloatingObjectAnchorRun>(&run)->PictureContent()->Image();
}

std::shared_ptr<OfficeImage> NativeDocumentImage::Image() const {
  // Only the reference is borrowed from the run; the return copies the shared pointer, so the
  // caller's picture lives on when the run is deleted later.
  const std::shared_ptr<OfficeImage>& image = Reference().SharedImage();
  // A negative time-out waits at most as long as the program lets any picture load take.
  image->EnsureLoadComplete(-1);
  return image;
}

bool NativeDocumentImage::LockAspectRatio() const {
  TextRunBase& run = PictureRun();
  if (auto* inline_run = RunAs<InlinePictureRun>(&run)) return inline_run->LockAspectRatio();
  return RunAs<FloatingObjectAnchorRun>(&run)->LockAspectRatio();
}

void NativeDocumentImage::SetLockAspectRatio(bool value) {
  // Looked up before the undo step opens, so a deleted picture raises before any update or
  // transaction has begun.
  TextRunBase& run = PictureRun();
  InUndoStep(run_.Document(), [&] {
    if (auto* inline_run = RunAs<InlinePictureRun>(&run))
      inline_run->SetLockAspectRatio(value);
    else
      RunAs<FloatingObjectAnchorRun>(&run)->SetLockAspectRatio(value);
  });
}

SizeF NativeDocumentImage::OriginalSize() const {
  const qw::Size size = Scalable().OriginalSize();
  const NativeSubDocument& document = run_.Document();
  return {document.ModelUnitsToUnits(size.cx), document.ModelUnitsToUnits(size.cy)};
}

float NativeDocumentImage::ScaleX() const {
  // The model counts the scale in percent: 50 there is 0.5 here. The product is taken in double
  // and narrowed once.
  return static_cast<float>(static_cast<double>(Scalable().ScaleX()) * 0.01);
}
float NativeDocumentImage::ScaleY() const {
  return static_cast<float>(static_cast<double>(Scalable().ScaleY()) * 0.01);
}

void NativeDocumentImage::SetScaleX(float value) {
  IRectangularScalableObject& scalable = Scalable();
  // The way back from the getter: 1.5 reaches the model as 150.
  InUndoStep(run_.Document(),
             [&] { scalable.SetScaleX(static_cast<float>(static_cast<double>(value) * 100)); });
}
void NativeDocumentImage::SetScaleY(float value) {
  IRectangularScalableObject& scalable = Scalable();
  InUndoStep(run_.Document(),
             [&] { scalable.SetScaleY(static_cast<float>(static_cast<double>(value) * 100)); });
}

SizeF NativeDocumentImage::Size() const {
  TextRunBase& run = PictureRun();
  const SizeF size = RunIs<InlinePictureRun>(&run)
                         ? RunAs<InlinePictureRun>(&run)->ActualSizeF()
                         : RunAs<FloatingObjectAnchorRun>(&run)->ActualSizeF();
  const NativeSubDocument& document = run_.Document();
  return {document.ModelUnitsToUnitsF(size.cx), document.ModelUnitsToUnitsF(size.cy)};
}

void NativeDocumentImage::SetSize(SizeF value) {
  IRectangularScalableObject& scalable = Scalable();
  NativeSubDocument& document = run_.Document();
  // The qualifier is needed because the method Size hides the type inside this class. A side that
  // converts to 0 or less becomes 1, so 0 by 200 model units is stored as 1 by 200.
  const qw::Size size{std::max(1, document.UnitsToModelUnits(value.cx)),
                      std::max(1, document.UnitsToModelUnits(value.cy))};
  InUndoStep(document, [&] { scalable.SetActualSize(size); });
}

std::u16string NativeDocumentImage::Uri() const { return Reference().Image().Uri(); }

void NativeDocumentImage::SetUri(std::u16string_view value) {
  Reference().Image().SetUri(std::u16string(value));
}

// --- the collection ---

int32_t NativeDocumentImageCollection::Walk(int32_t wanted, DocumentImagePtr* found) const {
  document_->CheckValid();
  // The runs are gathered anew for each call, so a loop over n pictures by index walks the range n
  // times, and once more for each count it asks for.
  const std::vector<int32_t> runs = document_->RunsInRange(
      range_.get(),
      [](const TextRunBase& run) { return NativeDocumentImage::CanCreateImage(run); });
  const auto count = static_cast<int32_t>(runs.size());
  // Only the wanted picture gets an object. With three pictures, 1 makes an object over the second
  // run and gives 1, while 3 or -1 leaves the pointer untouched and gives 3.
  if (wanted >= 0 && wanted < count) {
    *found = std::make_shared<NativeDocumentImage>(document_, runs[static_cast<size_t>(wanted)]);
    return wanted;
  }
  return count;
}

// An index of -1 takes the branch that never writes through the pointer, which is why null may be
// passed.
int32_t NativeDocumentImageCollection::Count() const { return Walk(-1, nullptr); }

DocumentImagePtr NativeDocumentImageCollection::GetItem(int32_t index) const {
  DocumentImagePtr found;
  if (index >= 0) Walk(index, &found);
  return found;
}

std::shared_ptr<IRichEditReadOnlyDocumentImageCollection> NativeDocumentImageCollection::Get(
    const DocumentRangePtr& range) const {
  document_->CheckValid();
  if (!range) ThrowInvalidOperationException(kOtherDocumentMessage);
  document_->CheckDocumentRange(*range);
  // The result keeps the range and not a list, so its pictures are looked up at each call. This
  // collection's own range plays no part: the result is not cut down to it.
  return std::make_shared<NativeDocumentImageCollection>(document_, range);
}

DocumentImagePtr NativeDocumentImageCollection::Append(const std::shared_ptr<OfficeImage>& image) {
  document_->CheckValid();
  return Insert(document_->EndPosition(), image);
}

DocumentImagePtr NativeDocumentImageCollection::Insert(const DocumentPositionPtr& position,
                                                       const std::shared_ptr<OfficeImage>& image) {
  document_->CheckValid();
  if (!position) ThrowInvalidOperationException(kOtherDocumentMessage);
  document_->CheckDocumentPosition(*position);
  // Comes after the position checks, so a missing position raises even when there is no image
  // either.
  if (!image) return nullptr;
  qw::PieceTable& story = document_->PieceTable();
  const int32_t at = document_->NormalizeLogPosition(position->ToInt());
  if (InsertInlinePicture(story, at, image) == nullptr) return nullptr;
  // The run index is worked out after the insertion, from the same normalized position, because
  // the insertion changes the story's runs.
  return std::make_shared<NativeDocumentImage>(
      document_, DocumentModelPosition::FromLogPosition(&story, at).RunIndex());
}

}  // namespace qw
