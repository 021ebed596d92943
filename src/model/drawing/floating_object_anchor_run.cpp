/*
 * Keeps a floating object tied to the one-character anchor run that owns it, and makes inserting,
 * renaming and moving that run undoable. The run owns a FloatingObject, which owns formatting,
 * shape and one content; its lookups of the story and the model go through the run. Picture
 * contents listen to their image and resize the object when the pixels arrive, while text box
 * contents are told their anchor when it enters a story and lose it before it leaves. The undo
 * items at the end change the run list and then tell the story, so listeners find the list already
 * in its new state.
 */
#include "model/drawing/floating_object_anchor_run.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/exception.h"
#include "base/rounding.h"
#include "model/core/chunked_string_builder.h"
#include "model/core/exceptions.h"
#include "model/core/history.h"
#include "model/core/selection_ranges.h"
#include "model/core/unit_converters.h"
#include "model/drawing/drawing_document.h"
#include "model/formatting/inline_object_properties.h"
#include "model/images/office_image.h"
#include "model/story/copy_manager.h"
#include "model/story/simple_document_model.h"
#include "model/story/story_tiers.h"

namespace qw {

IDrawingDocument& DrawingDocumentOf(const CustomPieceTable& story) {
  // A cross-cast: only a model that keeps floating objects (and so implements the interface)
  // makes them.
  return dynamic_cast<IDrawingDocument&>(*AsSimplePieceTable(story).DocumentModel());
}

// --- Contents ----------------------------------------------------------------------------------

FloatingObjectContent& FloatingObjectContent::Empty() {
  // One object for the whole process, recognised by its address. Cloning it makes an ordinary heap
  // object of the same kind, which Dispose does free.
  static EmptyFloatingObjectContent empty;
  return empty;
}

void FloatingObjectContent::Dispose(FloatingObjectContent* content) {
  if (content != &Empty()) delete content;  // NOLINT: contents other than the shared one are owned
}

// The image is cloned into the image cache of the run's own model, so the source image may belong
// to another model.
FloatingObjectPictureContent::FloatingObjectPictureContent(FloatingObjectAnchorRun& run,
                                                           const OfficeImageReference& image)
    : FloatingObjectContent(&run),
      image_(image.Clone(run.PieceTable()->DocumentModel()->ImageCache())) {
  const Size size =
      image_->CalculateImageSizeInModelUnits(run.PieceTable()->DocumentModel()->UnitConverter());
  // Each side is kept at 1 or more here, in ApplyImageChange and in SetOriginalSize, so later code
  // can divide by it. An image measured as 0 by 40 is stored as 1 by 40.
  original_size_ = {std::max(1, size.cx), std::max(1, size.cy)};
  changing_token_ = image_->Changing().Add([this] { OnImageChanging(); });
  changed_token_ =
      image_->NativeImageChanged().Add([this](Size desired) { OnNativeImageChanged(desired); });
}

// The handlers capture this, so they must be gone before the content is.
FloatingObjectPictureContent::~FloatingObjectPictureContent() {
  image_->Changing().Remove(changing_token_);
  image_->NativeImageChanged().Remove(changed_token_);
}

void FloatingObjectPictureContent::OnImageChanging() {
  arrival_.Begin(*Run()->PieceTable()->DocumentModel());
}

void FloatingObjectPictureContent::OnNativeImageChanged(Size desired_size_in_twips) {
  arrival_.Place(*Run()->PieceTable()->DocumentModel(), [&] {
    // A change that brings no native image leaves all sizes alone.
    if (image_->NativeImage()) ApplyImageChange(desired_size_in_twips);
  });
}

// Takes the original size from the arrived image and, if the actual size is still marked invalid,
// settles that too.
void FloatingObjectPictureContent::ApplyImageChange(Size desired_size_in_twips) {
  FloatingObjectAnchorRun& run = *Run();
  SimplePieceTable& piece_table = AsSimplePieceTable(*run.PieceTable());
  // A run taken out of its story (an undone insertion) keeps its size until it comes back.
  if (piece_table.CalculateRunIndex(&run, -1) < 0) return;
  const DocumentModelUnitConverter& units = piece_table.DocumentModel()->UnitConverter();
  const Size natural = image_->CalculateImageSizeInModelUnits(units);
  original_size_ = {std::max(1, natural.cx), std::max(1, natural.cy)};
  // An actual size that is already valid is kept; only the original size follows the image.
  if (!invalid_actual_size_) return;
  invalid_actual_size_ = false;
  Size actual = natural;
  const Size pixels = image_->SizeInOriginalUnits();
  // With no size asked for on either side, the natural size is used.
  if (desired_size_in_twips.cx > 0 || desired_size_in_twips.cy > 0) {
    actual = units.TwipsToModelUnits(desired_size_in_twips);
    // A missing side follows the picture's shape, so the object never has a side of 0.
    if (pixels.cx > 0 && pixels.cy > 0) {
      // The ratio comes from the pixels, so a 400 by 200 picture has 2. An asked size of 0 by 100
      // model units becomes 200 by 100, and 300 by 0 becomes 300 by 150.
      const double ratio = static_cast<double>(pixels.cx) / pixels.cy;
      if (actual.cx < 1) actual.cx = RoundHalfEvenToInt32(ratio * actual.cy);
      if (actual.cy < 1) actual.cy = RoundHalfEvenToInt32(actual.cx / ratio);
    }
  }
  // Covers what the ratio could not fill: no pixel size, or both asked sides rounded down to 0 by
  // the conversion.
  actual = {std::max(1, actual.cx), std::max(1, actual.cy)};
  if (actual != run.ActualSize()) run.SetActualSize(actual);
}

void FloatingObjectPictureContent::SetOriginalSize(Size value) {
  if (value.cx < 1 || value.cy < 1) ThrowArgumentExceptionForSizeValue(u"OriginalSize", value);
  original_size_ = value;
}

std::unique_ptr<FloatingObjectContent> FloatingObjectPictureContent::Clone(
    FloatingObjectAnchorRun& run, SimpleDocumentModelCopyManager&) const {
  // The constructor measures the image afresh, so the source's values are put back afterwards. A
  // size set by hand survives that way, and a copy made before the picture arrives still gets its
  // actual size on arrival.
  auto copy = std::make_unique<FloatingObjectPictureContent>(run, *image_);
  copy->original_size_ = original_size_;
  copy->invalid_actual_size_ = invalid_actual_size_;
  return copy;
}

// --- Floating object ---------------------------------------------------------------------------

FloatingObject::FloatingObject(FloatingObjectAnchorRun& anchor_run)
    : anchor_run_(&anchor_run),
      properties_(std::make_unique<FloatingObjectProperties>(this)),
      shape_(std::make_unique<qw::Shape>(this)),
      content_(&FloatingObjectContent::Empty()) {
  // A change of the object's formatting is a change of its anchor run.
  auto affected = [this](UndoableIndexBasedObject&, ObtainAffectedRangeEventArgs& args) {
    anchor_run_->ObtainCharacterPropertiesAffectedRange(args);
  };
  properties_token_ = properties_->OnObtainAffectedRange().Add(affected);
  shape_token_ = shape_->OnObtainAffectedRange().Add(affected);
}

// content_ is a raw pointer because it may be the shared empty content, so it is freed by hand
// through Dispose.
FloatingObject::~FloatingObject() {
  properties_->OnObtainAffectedRange().Remove(properties_token_);
  shape_->OnObtainAffectedRange().Remove(shape_token_);
  FloatingObjectContent::Dispose(content_);
}

SimplePieceTable* FloatingObject::PieceTable() const { return anchor_run_->PieceTable(); }

SimpleDocumentModel* FloatingObject::DocumentModel() const {
  return anchor_run_->PieceTable()->DocumentModel();
}

CustomPieceTable* FloatingObject::GetPieceTable() const { return PieceTable(); }

// The order matters: the old text box forgets its anchor while it is still reachable, then the old
// content is freed and the new one attached. A null argument means the shared empty content. The
// previous content is gone afterwards, so references to it must not be kept.
void FloatingObject::SetContent(std::unique_ptr<FloatingObjectContent> content) {
  DetachTextBox();
  FloatingObjectContent::Dispose(content_);
  content_ = content ? content.release() : &FloatingObjectContent::Empty();
  AttachTextBox();
  if (TextBoxContentType* text_box = content_->TextBox()) {
    // The document is asked only for a text box, so pictures work in a model that does not
    // implement IDrawingDocument. The search keeps a box from being listed twice.
    TextBoxContentTypeList& boxes = DrawingDocumentOf(*PieceTable()).StoryTextBoxes(*PieceTable());
    if (std::find(boxes.begin(), boxes.end(), text_box) == boxes.end()) boxes.push_back(text_box);
  }
}

void FloatingObject::AttachTextBox() { content_->SetTextBoxAnchorRun(anchor_run_); }

void FloatingObject::DetachTextBox() { content_->SetTextBoxAnchorRun(nullptr); }

void FloatingObject::AttachToAnchor() { AttachTextBox(); }

// Has to run while the anchor is still in its story, because the caret position is looked up from
// the run.
void FloatingObject::DetachFromAnchor() {
  TextBoxContentType* text_box = content_->TextBox();
  SimpleDocumentModel& model = *DocumentModel();
  if (text_box && model.ActivePieceTable() == text_box->ContentTypeBase::PieceTable()) {
    // The user edits inside the box whose anchor goes: the caret moves out to the anchor.
    CustomPieceTable* anchor_story = PieceTable();
    // An anchor in a header or footer makes that story active again; for any other anchor the main
    // story becomes active.
    model.SetActivePieceTable(
        anchor_story->ContentType()->IsHeaderFooter() ? anchor_story : model.MainPieceTable());
    // The caret is placed only if the anchor's story is the one now active, since the position
    // means nothing in another story.
    if (model.ActivePieceTable() == anchor_story) {
      const int32_t position = anchor_story->GetRunLogPosition(anchor_run_);
      SimpleSelection& selection = model.Selection();
      selection.BeginUpdate();
      selection.SetStart(position);
      // Start and end are equal, which leaves a bare caret where the anchor stands. The update
      // bracket joins both settings into one change.
      selection.SetEnd(position);
      selection.EndUpdate();
    }
  }
  DetachTextBox();
}

void FloatingObject::CopyFrom(const FloatingObject& source,
                              SimpleDocumentModelCopyManager& copy_manager) {
  properties_->CopyFrom(source.Properties().Info());
  shape_->CopyFrom(source.Shape().Info());
  // The content is cloned for this object's own anchor run, so source and copy share no content
  // object.
  SetContent(source.Content().Clone(*anchor_run_, copy_manager));
}

// --- Anchor run --------------------------------------------------------------------------------

FloatingObjectAnchorRun::FloatingObjectAnchorRun(SimpleParagraph* paragraph, int32_t start_index,
                                                 int32_t length)
    : TextRunBase(paragraph, start_index, length),
      floating_object_(std::make_unique<qw::FloatingObject>(*this)) {}

FloatingObjectAnchorRun::~FloatingObjectAnchorRun() = default;

FloatingObjectPictureContent* FloatingObjectAnchorRun::PictureContent() const {
  FloatingObjectContent& content = Content();
  if (content.ContentKind() != FloatingObjectContent::Kind::Picture) return nullptr;
  // The cast relies on the kind: among the contents, only the final picture class answers Picture.
  return static_cast<FloatingObjectPictureContent*>(&content);
}

SizeF FloatingObjectAnchorRun::ActualSizeF() const {
  const Size size = ActualSize();
  return {static_cast<float>(size.cx), static_cast<float>(size.cy)};
}

namespace {

// Percent of the original length: 150 of 200 gives 75. The product is taken in 64 bits because,
// for example, 30,000,000 times 100 no longer fits in 32.
float ScaleOf(const FloatingObjectPictureContent* picture, int32_t actual, int32_t original) {
  if (!picture || picture->InvalidActualSize()) return 100.0f;
  return static_cast<float>(static_cast<int64_t>(actual) * 100 /
                            static_cast<double>(std::max(1, original)));
}

// The inverse of ScaleOf. The sign of the scale is dropped, so -50 acts like 50, and halves go to
// the even number: 25 percent of 10 is 2.5 and gives 2.
int32_t ScaledLength(float scale, int32_t original) {
  return RoundHalfEvenToInt32(std::fabs(static_cast<double>(scale)) * std::max(1, original) /
                              100.0);
}

}  // namespace

float FloatingObjectAnchorRun::ScaleX() const {
  return ScaleOf(PictureContent(), ActualSize().cx, OriginalSize().cx);
}

float FloatingObjectAnchorRun::ScaleY() const {
  return ScaleOf(PictureContent(), ActualSize().cy, OriginalSize().cy);
}

// The height is passed on as it is and LockAspectRatio is not consulted. The content kind is not
// checked either: a text box set to 50 gets width 500 from its original 1000, while ScaleX goes on
// answering 100.
void FloatingObjectAnchorRun::SetScaleX(float value) {
  const int32_t width = ScaledLength(value, OriginalSize().cx);
  const Size actual = ActualSize();
  if (width != actual.cx) SetActualSize({width, actual.cy});
}

void FloatingObjectAnchorRun::SetScaleY(float value) {
  const int32_t height = ScaledLength(value, OriginalSize().cy);
  const Size actual = ActualSize();
  if (height != actual.cy) SetActualSize({actual.cx, height});
}

DocumentModelChangeActions FloatingObjectAnchorRun::GetBatchUpdateChangeActions() const {
  return InlineObjectLayoutChangeActions();
}

void FloatingObjectAnchorRun::Select() {
  SimpleSelection& selection = PieceTable()->DocumentModel()->Selection();
  const int32_t position = PieceTable()->GetRunLogPosition(this);
  selection.BeginUpdate();
  selection.SetStart(position);
  // The anchor run has length 1, so an anchor at 7 is selected as 7 to 8.
  selection.SetEnd(position + 1);
  selection.EndUpdate();
}

// The target document makes the copy and may answer a space, so a caller cannot assume that the
// result is an anchor run.
TextRunBase* FloatingObjectAnchorRun::Copy(SimpleDocumentModelCopyManager& copy_manager) const {
  return DrawingDocumentOf(*copy_manager.TargetPieceTable())
      .CopyFloatingObjectAnchorRun(*this, copy_manager);
}

// --- Placement ---------------------------------------------------------------------------------

int32_t ExplicitFloatingDrawingObjectPlacement::ActualHeight() const {
  return RoundHalfEvenToInt32(actual_height_f);
}

int32_t ExplicitFloatingDrawingObjectPlacement::ActualWidth() const {
  return RoundHalfEvenToInt32(actual_width_f);
}

// --- Undo items --------------------------------------------------------------------------------

FloatingObjectAnchorRunInsertedHistoryItem::~FloatingObjectAnchorRunInsertedHistoryItem() = default;

// The run is made here and not in RedoCore, so every redo puts back the same object and NewRun
// stays valid across undo and redo.
void FloatingObjectAnchorRunInsertedHistoryItem::Execute() {
  SimplePieceTable& pt = *PieceTable();
  // An index equal to the run count has no run to ask, as with index 5 among 5 runs; the paragraph
  // then comes from its own index.
  SimpleParagraph* paragraph = RunIndex() < pt.Runs().Count()
                                   ? pt.Run(RunIndex())->Paragraph()
                                   : pt.Paragraphs().GetItem(ParagraphIndex());
  owned_run_ = std::make_unique<FloatingObjectAnchorRun>(paragraph, StartIndex(), 1);
  new_run_ = owned_run_.get();
  TextRunInsertedBaseHistoryItem::Execute();
}

void FloatingObjectAnchorRunInsertedHistoryItem::RedoCore() {
  SimplePieceTable& pt = *PieceTable();
  CheckedParagraph(RunIndex(), RunIndex());
  // The list owns the run from here on and owned_run_ is null, so the lines below use new_run_.
  pt.Runs().Insert(RunIndex(), std::move(owned_run_));
  ApplyNeighbourFormatting(*new_run_);
  DocumentModel()->ResetMerging();
  AnnounceRunInserted(1);
  // Comes last: the text box learns its anchor only when the run is in the list and its insertion
  // has been announced.
  new_run_->AfterRunInserted();
}

void FloatingObjectAnchorRunInsertedHistoryItem::UndoCore() {
  SimplePieceTable& pt = *PieceTable();
  // Must precede Extract, since detaching may still need the run's position in the story.
  new_run_->BeforeRunRemoved();
  std::unique_ptr<RunBase> run = pt.Runs().Extract(RunIndex());
  // Ownership returns to the item, so dropping the item while it is undone frees the run too. The
  // cast holds as long as the run at this index is the one RedoCore inserted, that is, when later
  // changes have been undone first.
  owned_run_.reset(static_cast<FloatingObjectAnchorRun*>(run.release()));
  AnnounceRunRemoved(1);
}

void FloatingObjectAnchorRun::ChangeName(std::u16string value) {
  // An unchanged name adds no undo step.
  if (value == name_) return;
  SimplePieceTable* piece_table = Paragraph()->PieceTable();
  piece_table->DocumentModel()
      ->AddHistoryItem(std::make_unique<FloatingObjectAnchorRunNameChangedHistoryItem>(
          piece_table, GetRunIndex(), std::move(value)))
      ->Execute();
}

FloatingObjectAnchorRunNameChangedHistoryItem::FloatingObjectAnchorRunNameChangedHistoryItem(
    SimplePieceTable* piece_table, int32_t run_index, std::u16string name)
    : HistoryItem(piece_table), run_index_(run_index), name_(std::move(name)) {}

// Serves both redo and undo: with run name A and item name B, the first call leaves B on the run
// and A in the item, and the next call swaps them back. The run is found by index each time, and
// an index out of range or another kind of run raises the internal error.
void FloatingObjectAnchorRunNameChangedHistoryItem::SwapName() {
  SimplePieceTable& piece_table = AsSimplePieceTable(*PieceTable());
  if (run_index_ < 0 || run_index_ >= piece_table.Runs().Count()) ThrowInternalException();
  auto* run = dynamic_cast<FloatingObjectAnchorRun*>(piece_table.Runs()[run_index_]);
  if (run == nullptr) ThrowInternalException();
  std::u16string name = run->Name();
  run->SetName(std::move(name_));
  name_ = std::move(name);
}

// The base item holds the old place. No start index is passed, because a move leaves the run's
// text where it is in the buffer.
FloatingObjectAnchorRunMovedHistoryItem::FloatingObjectAnchorRunMovedHistoryItem(
    SimplePieceTable* piece_table, const Move& move)
    : TextRunInsertedBaseHistoryItem(
          piece_table,
          InsertedRunPlace{.paragraph_index = move.paragraph_index, .run_index = move.run_index}),
      new_run_index_(move.new_run_index),
      new_paragraph_index_(move.new_paragraph_index) {}

// new_run_index_ counts with the run still in its old place. Moving run 2 to index 5 inserts at 4,
// since extraction shifts the later runs down; moving it to index 1 inserts at 1.
int32_t FloatingObjectAnchorRunMovedHistoryItem::InsertionIndex() const {
  return new_run_index_ >= RunIndex() ? new_run_index_ - 1 : new_run_index_;
}

// Used in both directions; to_index counts in the list without the run. BeforeRunRemoved and
// AfterRunInserted are not called here, so a text box keeps its anchor during the move.
void FloatingObjectAnchorRunMovedHistoryItem::MoveRun(int32_t from_index, int32_t from_paragraph,
                                                      int32_t to_index, int32_t to_paragraph,
                                                      int32_t removed_id, int32_t inserted_id) {
  SimplePieceTable& pt = *PieceTable();
  // Checked before the run is extracted, so an error leaves the story as it was.
  if (from_index < 0 || from_index >= pt.Runs().Count() || to_paragraph < 0 ||
      to_paragraph >= pt.Paragraphs().Count())
    ThrowInternalException();
  std::unique_ptr<RunBase> run = pt.Runs().Extract(from_index);
  DocumentModel()->ResetMerging();
  pt.OnRunRemoved({.piece_table = &pt,
                   .paragraph_index = from_paragraph,
                   .run_index = from_index,
                   .length = 1,
                   .history_notification_id = removed_id});
  RunBase* inserted = pt.Runs().Insert(to_index, std::move(run));
  // Set before the insertion is announced, so listeners find the run in its new paragraph.
  inserted->SetParagraph(pt.Paragraphs().GetItem(to_paragraph));
  DocumentModel()->ResetMerging();
  pt.OnRunInserted({.piece_table = &pt,
                    .paragraph_index = to_paragraph,
                    .new_run_index = to_index,
                    .length = 1,
                    .history_notification_id = inserted_id});
}

void FloatingObjectAnchorRunMovedHistoryItem::RedoCore() {
  // The ids are drawn once, on the first redo, and 0 means not drawn yet. Later redos repeat the
  // same ids.
  if (notification_id1_ == 0) {
    notification_id1_ = NextNotificationId();
    notification_id2_ = NextNotificationId();
  }
  MoveRun(RunIndex(), ParagraphIndex(), InsertionIndex(), new_paragraph_index_, notification_id1_,
          notification_id2_);
}

void FloatingObjectAnchorRunMovedHistoryItem::UndoCore() {
  // Places and ids are both swapped. For the move from 2 to 5, undo takes the run out at 4 under
  // the id it was inserted with and puts it back at 2 under the id of its removal.
  MoveRun(InsertionIndex(), new_paragraph_index_, RunIndex(), ParagraphIndex(), notification_id2_,
          notification_id1_);
}

// Every option other than KeepSourceFormatting takes on the destination's formatting.
RichEditInsertOptions GetInsertOptions(FormattingCopyOptions formatting_copy_options) {
  return formatting_copy_options == FormattingCopyOptions::KeepSourceFormatting
             ? RichEditInsertOptions::KeepSourceFormatting
             : RichEditInsertOptions::MatchDestinationFormatting;
}

}  // namespace qw
