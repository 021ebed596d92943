/*
 * Places pictures in the text, sizes them and keeps them up to date while their images load. An
 * insertion goes from InsertInlinePicture through the inserter to a history item, whose CreateRun
 * builds the run, and the run builds a content holding its own image reference. The displayed size
 * is not stored: it is worked out from the content's original size and the percent scales in the
 * run's properties, so a change to either one changes it. When an image arrives, its event leads
 * the content to renew the original size and then adjust the scales.
 */
#include "model/story/inline_picture_run.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/rounding.h"
#include "model/core/chunked_string_builder.h"
#include "model/core/exceptions.h"
#include "model/core/unit_converters.h"
#include "model/formatting/document_cache.h"
#include "model/story/copy_manager.h"
#include "model/story/last_inserted_run_info.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"

namespace qw {

namespace {

// Gives the percentage that turns `original` into `actual`: 50 from 200 gives 25. A missing size
// (0 or less) means full scale, an original of 0 is counted as 1 to avoid dividing by zero, and
// the result is never below 1 percent, so 1 from 1000 gives 1 and not 0.1.
float ScaleFor(int32_t actual, int32_t original) {
  if (actual <= 0) return 100.0f;
  return static_cast<float>(std::max(1.0, actual * 100.0 / std::max(1, original)));
}

// Halves go to the even neighbour: 5 at 50 percent is 2.5 and becomes 2, while 7 at 50 percent is
// 3.5 and becomes 4.
int32_t Scaled(int32_t value, float scale) {
  return RoundHalfEvenToInt32(static_cast<double>(value) * scale / 100.0);
}

// An image's size can be (0, 0): an empty picture, or one that is still loading. A run's
// original size has no side below 1.
Size AtLeastOne(Size size) { return {std::max(1, size.cx), std::max(1, size.cy)}; }

}  // namespace

// --- InlineObjectRun -------------------------------------------------------------------------

Size InlineObjectRun::ActualSize() const {
  Size original = OriginalSize();
  return {Scaled(original.cx, ScaleX()), Scaled(original.cy, ScaleY())};
}

SizeF InlineObjectRun::ActualSizeF() const {
  Size original = OriginalSize();
  return {static_cast<float>(original.cx * static_cast<double>(ScaleX()) / 100.0),
          static_cast<float>(original.cy * static_cast<double>(ScaleY()) / 100.0)};
}

// --- CustomObjectContent ---------------------------------------------------------------------

SimpleDocumentModel& CustomObjectContent::DocumentModel() const {
  // Looked up through the run on each call, so it works as soon as the base is built; the derived
  // constructor relies on that when it clones the image.
  return *run_->PieceTable()->DocumentModel();
}

// The setters are virtual, so on a picture run they also drop a size remembered for a loading
// image. For an original of 200 by 100 and a value of 100 by 100 the scales become 50 and 100.
// Because scales have a floor of 1 percent and sizes are rounded, ActualSize can differ from the
// value given.
void InlineObjectRun::SetActualSizeInternal(Size value) {
  SimpleDocumentModel& model = *PieceTable()->DocumentModel();
  Size original = OriginalSize();
  DocumentModelUpdateScope update(model);
  SetScaleX(ScaleFor(value.cx, original.cx));
  SetScaleY(ScaleFor(value.cy, original.cy));
}

// --- PictureFloatingObjectContent ------------------------------------------------------------

PictureFloatingObjectContent::PictureFloatingObjectContent(InlinePictureRun& run,
                                                           const OfficeImageReference& image)
    : CustomObjectContent(run), image_(image.Clone(DocumentModel().ImageCache())) {
  // The subscription starts here, before the run is in a story. An image that arrives that early
  // changes nothing, because ApplyImageChange stops when it cannot find the run.
  original_size_ = AtLeastOne(ImageSizeInModelUnits());
  SubscribeImageEvents();
}

// The handlers capture `this`, so they must be gone before the content is.
PictureFloatingObjectContent::~PictureFloatingObjectContent() { UnsubscribeImageEvents(); }

// Both sides are checked before anything is stored, so a refused value leaves the old size in
// place. Sizes read from the image are raised to 1 instead of refused.
void PictureFloatingObjectContent::SetOriginalSize(Size value) {
  if (value.cx < 1 || value.cy < 1) ThrowArgumentExceptionForSizeValue(u"OriginalSize", value);
  original_size_ = value;
}

// Removing first makes repeated calls harmless: the constructor subscribes and AfterRunInserted
// does so again. Without it the first pair of handlers would stay registered with their tokens
// lost, and each event would be handled twice.
void PictureFloatingObjectContent::SubscribeImageEvents() {
  UnsubscribeImageEvents();
  changing_token_ = image_->Changing().Add([this] { OnImageChanging(); });
  changed_token_ =
      image_->NativeImageChanged().Add([this](Size desired) { OnNativeImageChanged(desired); });
}

// Relies on Remove accepting kNoEventToken, since the constructor's first subscription passes
// through here with both tokens unset. Resetting them lets the call be repeated.
void PictureFloatingObjectContent::UnsubscribeImageEvents() {
  image_->Changing().Remove(changing_token_);
  image_->NativeImageChanged().Remove(changed_token_);
  changing_token_ = changed_token_ = kNoEventToken;
}

// The new content reads its original size from the image again; a size given through
// SetOriginalSize and the screen resolution flag stay behind.
std::unique_ptr<PictureFloatingObjectContent> PictureFloatingObjectContent::Clone(
    InlinePictureRun& run) const {
  return std::make_unique<PictureFloatingObjectContent>(run, *image_);
}

Size PictureFloatingObjectContent::ImageSizeInModelUnits() const {
  return image_->CalculateImageSizeInModelUnits(DocumentModel().UnitConverter());
}

void PictureFloatingObjectContent::OnImageChanging() { arrival_.Begin(DocumentModel()); }

void PictureFloatingObjectContent::OnNativeImageChanged(Size desired_size_in_twips) {
  arrival_.Place(DocumentModel(), [&] {
    // A notification without a native image leaves the run's sizes as they were.
    if (image_->NativeImage()) ApplyImageChange(desired_size_in_twips);
  });
}

// Without a desired size, the image's own size is taken at the run's present scales. With one, the
// desired size wins and a missing side is filled in from the image's proportions.
Size PictureFloatingObjectContent::CalculateNewActualSize(Size desired) const {
  const DocumentModelUnitConverter& converter = DocumentModel().UnitConverter();
  if (desired.cx <= 0 && desired.cy <= 0) {
    Size base;
    if (use_screen_dpi_) {
      Size pixels = image_->SizeInPixels();
      float dpi_x = converter.ScreenDpiX();
      float dpi_y = converter.ScreenDpiY();
      // At 96 dots per inch, 96 pixels give 96 * 1440 / 96 = 1440, and a run scale of 50 percent
      // then makes that 720. A resolution of 0 gives 0 rather than a division by zero.
      base.cx = dpi_x == 0 ? 0 : static_cast<int32_t>(pixels.cx * 1440.0 / dpi_x);
      base.cy = dpi_y == 0 ? 0 : static_cast<int32_t>(pixels.cy * 1440.0 / dpi_y);
    } else {
      base = ImageSizeInModelUnits();
    }
    // A side is kept at 1 or more because ScaleFor reads 0 as a missing size and would answer 100
    // percent: 3 at 10 percent rounds to 0 and is raised to 1.
    if (Run().ScaleX() > 0) base.cx = std::max(1, Scaled(base.cx, Run().ScaleX()));
    if (Run().ScaleY() > 0) base.cy = std::max(1, Scaled(base.cy, Run().ScaleY()));
    return base;
  }
  Size size = converter.TwipsToModelUnits(desired);
  Size original = image_->SizeInOriginalUnits();
  // An empty picture has no aspect ratio to fill a missing side from.
  if (original.cx <= 0 || original.cy <= 0) return size;
  // For an image of 300 by 200 the ratio is 1.5, so a desired (0, 100) becomes (150, 100) and
  // (150, 0) becomes (150, 100). Only the proportion of the original matters here, not its unit.
  double ratio = static_cast<double>(original.cx) / original.cy;
  if (size.cx < 1) size.cx = RoundHalfEvenToInt32(ratio * size.cy);
  if (size.cy < 1) size.cy = RoundHalfEvenToInt32(size.cx / ratio);
  return size;
}

// Runs once the native image is there, and does nothing for a run that is not in its piece table,
// such as one whose insertion is undone.
void PictureFloatingObjectContent::ApplyImageChange(Size desired_size_in_twips) {
  SimplePieceTable& piece_table = *Run().PieceTable();
  int32_t run_index = piece_table.CalculateRunIndex(&Run(), -1);
  if (run_index < 0) return;
  // Must come before the comparison below, since ActualSize and the new scales are both worked out
  // from it. If the original goes from 100 by 100 to 400 by 200 at 50 percent with no desired
  // size, the target is 200 by 100, which ActualSize already gives, so the scales stay untouched.
  original_size_ = AtLeastOne(ImageSizeInModelUnits());
  Size actual = CalculateNewActualSize(desired_size_in_twips);
  if (actual != Run().ActualSize()) Run().SetActualSizeInternal(actual);
  // A size set while the image was loading is applied last and so wins over the computed one. Its
  // flag survives the scale changes above because the run's setters clear it only while the image
  // is not loaded.
  if (image_->IsLoaded() && image_->ShouldSetDesiredSizeAfterLoad())
    Run().SetActualSize(image_->DesiredSizeAfterLoad());
  // Needed even when the scales did not change: the original size is a plain field, and storing it
  // tells nobody.
  piece_table.ApplyChangesCore(Run().GetBatchUpdateChangeActions(), run_index, run_index);
}

// --- InlinePictureRun ------------------------------------------------------------------------

InlinePictureRun::InlinePictureRun(SimpleParagraph* paragraph, int32_t start_index,
                                   const OfficeImageReference& image)
    : InlineObjectRunBase(paragraph, start_index) {
  // The order counts. Scales are read through the properties, and Image and OriginalSize go
  // through the content, so none of them may be used before its part is made. The scale setters
  // end in Image, so they too need the content.
  InitProperties(std::make_unique<InlinePictureProperties>(this));
  content_ = CreatePictureContent(image);
  affected_range_token_ = Properties().OnObtainAffectedRange().Add(
      [this](UndoableIndexBasedObject&, ObtainAffectedRangeEventArgs& args) {
        ObtainCharacterPropertiesAffectedRange(args);
      });
}

InlinePictureRun::~InlinePictureRun() {
  // The handler captures this run, so it is removed while the properties still exist; the base
  // frees them only after this body ends.
  Properties().OnObtainAffectedRange().Remove(affected_range_token_);
  content_.reset();  // before the properties, which the base frees
}

std::unique_ptr<PictureFloatingObjectContent> InlinePictureRun::CreatePictureContent(
    const OfficeImageReference& image) {
  return std::make_unique<PictureFloatingObjectContent>(*this, image);
}

OfficeImageReference& InlinePictureRun::Image() const { return content_->Image(); }

Size InlinePictureRun::OriginalSize() const { return content_->OriginalSize(); }

void InlinePictureRun::SetOriginalSize(Size value) { content_->SetOriginalSize(value); }

void InlinePictureRun::InitOriginalSize(Size value) {
  if (content_) content_->SetOriginalSize(value);
}

// While the image is loading, an explicit scale replaces a size set earlier, so that size is no
// longer applied on arrival. This happens even when the scale given equals the present one.
void InlinePictureRun::SetScaleX(float value) {
  InlineObjectRunBase::SetScaleX(value);
  if (!Image().IsLoaded()) Image().SetShouldSetDesiredSizeAfterLoad(false);
}

void InlinePictureRun::SetScaleY(float value) {
  InlineObjectRunBase::SetScaleY(value);
  if (!Image().IsLoaded()) Image().SetShouldSetDesiredSizeAfterLoad(false);
}

// The flag has to be set after the base call, because that call goes through SetScaleX and
// SetScaleY, which clear it while the image is loading. Once the image is loaded the scales alone
// are enough.
void InlinePictureRun::SetActualSize(Size value) {
  InlineObjectRun::SetActualSize(value);
  if (Image().IsLoaded()) return;
  Image().SetDesiredSizeAfterLoad(value);
  Image().SetShouldSetDesiredSizeAfterLoad(true);
}

// A property counts only if its use option is set as well; a hidden value without UseHidden is
// passed over.
bool InlinePictureRun::ShouldExportInlinePictureRunCharacterProperties(
    const CharacterFormattingInfo& info, CharacterFormattingOptions options) {
  using Option = UsedCharacterFormattingOption;
  constexpr AlphaColor kTransparent = 0x00FFFFFF;
  if (options.GetValue(Option::UseHidden) && info.hidden) return true;
  if (options.GetValue(Option::UseFontUnderlineType) &&
      info.font_underline_type != UnderlineType::None)
    return true;
  if (options.GetValue(Option::UseFontStrikeoutType) &&
      info.font_strikeout_type != StrikeoutType::None)
    return true;
  // Both 0 and 0x00FFFFFF count as no background, while a colour such as 0xFFFFFF00 makes the
  // formatting worth writing.
  return options.GetValue(Option::UseBackColor) && info.back_color != 0 &&
         info.back_color != kTransparent;
}

// Also turns the events back on when a run that BeforeRunRemoved had cut off returns to the story.
void InlinePictureRun::AfterRunInserted() {
  InlineObjectRun::AfterRunInserted();
  content_->SubscribeImageEvents();
}

void InlinePictureRun::Export(ISimpleDocumentModelExporter& exporter) const {
  // The result is not looked at, so a picture that has not arrived when the wait ends is exported
  // as it stands.
  Image().EnsureLoadComplete(-1);
  InlineObjectRunBase::Export(exporter);
}

void InlinePictureRun::BeforeRunRemoved() {
  InlineObjectRun::BeforeRunRemoved();
  content_->UnsubscribeImageEvents();
}

CustomPieceTable* InlinePictureRun::GetPieceTable() const { return PieceTable(); }

std::unique_ptr<IndexChangedHistoryItemCore> InlinePictureRun::CreatePropertiesChangedHistoryItem(
    InlinePictureProperties& /*properties*/, const IndexChange& change) {
  return std::make_unique<RunInlinePicturePropertiesChangedHistoryItem>(PieceTable(), GetRunIndex(),
                                                                        change);
}

// Uses the same item as a recorded change but drops it after Execute, so the change takes effect
// and leaves no undo step.
void InlinePictureRun::ExecuteUnrecordedPropertiesChange(InlinePictureProperties& properties,
                                                         const IndexChange& change) {
  CreatePropertiesChangedHistoryItem(properties, change)->Execute();
}

TextRunBase* InlinePictureRun::Copy(SimpleDocumentModelCopyManager& manager) const {
  SimplePieceTable* target = manager.TargetPieceTable();
  SimpleDocumentModel& model = *target->DocumentModel();
  if (model.DocumentCapabilities().InlinePicturesAllowed()) return InsertCopy(manager);
  const DocumentModelPosition& pos = manager.TargetPosition();
  int32_t run_index = -1;
  {
    DocumentModelUpdateScope update(model);
    model.ResetMerging();
    run_index = target->InsertTextCore(pos.ParagraphIndex(), pos.LogPosition(), u" ", false);
  }
  return target->Run(run_index);
}

InlinePictureRun* InlinePictureRun::InsertCopy(SimpleDocumentModelCopyManager& manager) const {
  SimplePieceTable* target = manager.TargetPieceTable();
  SimpleDocumentModel& model = *target->DocumentModel();
  const DocumentModelPosition& pos = manager.TargetPosition();
  DocumentModelUpdateScope update(model);
  model.ResetMerging();
  // The 100 percent scales are provisional: CopyFrom below brings this run's own. The new run took
  // its original size from the image, so that is set too; a source of 200 at 50 percent then shows
  // at 100 in the copy as well.
  int32_t run_index = InsertInlineImageCore(*target, pos.ParagraphIndex(), pos.LogPosition(),
                                            Image(), 100, 100, false);
  auto* run = static_cast<InlinePictureRun*>(target->Run(run_index));
  run->PictureProperties().CopyFrom(PictureProperties().Info());
  CopyFormattingCore(*run);
  run->SetOriginalSize(OriginalSize());
  return run;
}

// --- History items ---------------------------------------------------------------------------

IndexBasedObject* RunInlinePicturePropertiesChangedHistoryItem::GetObject() {
  // Null when the run at the stored index is not a picture run.
  auto* run = RunAs<InlinePictureRun>(Run());
  return run ? &run->PictureProperties() : nullptr;
}

InlinePictureRunInsertedHistoryItem::InlinePictureRunInsertedHistoryItem(
    SimplePieceTable* piece_table, const InsertedRunPlace& place,
    std::unique_ptr<OfficeImageReference> image, float scale_x, float scale_y)
    : MarkRunInsertedHistoryItemBase(piece_table, place),
      image_(std::move(image)),
      scale_x_(scale_x),
      scale_y_(scale_y) {}

InlinePictureRunInsertedHistoryItem::~InlinePictureRunInsertedHistoryItem() = default;

// The item keeps its own image reference and the run's content clones it, so the two can be freed
// independently.
std::unique_ptr<TextRunBase> InlinePictureRunInsertedHistoryItem::CreateRun(
    SimpleParagraph* paragraph) const {
  auto run = std::make_unique<InlinePictureRun>(paragraph, StartIndex(), *image_);
  // The scales are part of the insertion, not an edit of their own: set without history.
  InlinePictureProperties& properties = run->PictureProperties();
  InlinePictureInfo info;
  // Starting from the run's current values means only the two scales differ from what a new run
  // has. The cache turns the finished set into an index, which is stored directly without going
  // through the scale setters.
  info.CopyFrom(properties.Info());
  info.SetScaleX(scale_x_);
  info.SetScaleY(scale_y_);
  auto& cache = PieceTable()->DocumentModel()->Cache().InlinePictureInfoCache();
  properties.SetIndexInitial(cache.GetItemIndex(info));
  return run;
}

// The three fields describe one insertion and must be replaced together.
void InlinePictureRunInsertedHistoryItem::AfterInsert(TextRunBase& run) {
  LastInsertedInlinePictureRunInfo& info = PieceTable()->GetLastInsertedInlinePictureRunInfo();
  info.run = &run;
  info.history_item = this;
  info.run_index = RunIndex();
}

// --- Story operations ------------------------------------------------------------------------

namespace {

// Borrows the image for the length of one InsertInlineImageCore call. PerformInsert clones it, so
// the history item does not depend on the caller's reference.
class InlinePictureInserter : public SimplePieceTableObjectInserter {
 public:
  InlinePictureInserter(SimplePieceTable& piece_table, const OfficeImageReference& image,
                        float scale_x, float scale_y)
      : SimplePieceTableObjectInserter(piece_table),
        image_(&image),
        scale_x_(scale_x),
        scale_y_(scale_y) {}

  void PerformInsert(SimpleParagraph& paragraph, int32_t run_index, int32_t,
                     bool force_visible) override {
    SimplePieceTable& pt = PieceTable();
    ExecuteRunInsertion<InlinePictureRunInsertedHistoryItem>(
        pt, PlaceAtBufferEnd(pt, paragraph, run_index, 1, force_visible),
        image_->Clone(pt.DocumentModel()->ImageCache()), scale_x_, scale_y_);
  }

 private:
  const OfficeImageReference* image_;
  float scale_x_;
  float scale_y_;
};

}  // namespace

// The character must be in the buffer before InsertObjectCore, as PerformInsert takes the run's
// place from the buffer's end. The callers here, InsertCopy and InsertInlinePicture, open the
// update scope themselves.
int32_t InsertInlineImageCore(SimplePieceTable& piece_table, int32_t paragraph_index,
                              int32_t log_position, const OfficeImageReference& image,
                              float scale_x, float scale_y, bool force_visible) {
  InlinePictureInserter inserter(piece_table, image, scale_x, scale_y);
  piece_table.TextBuffer().Append(InlineObjectRun::kObjectCharacter);
  inserter.SetTextLength(1);
  return piece_table.InsertObjectCore(inserter, paragraph_index, log_position, force_visible);
}

InlinePictureRun* InsertInlinePicture(SimplePieceTable& piece_table, int32_t log_position,
                                      const OfficeImageReference& image, float scale_x,
                                      float scale_y, bool force_visible) {
  // The end position itself is allowed. The check precedes the update scope, so a bad position is
  // refused before the story is touched.
  if (log_position < 0 || log_position > piece_table.DocumentEndLogPosition())
    ThrowArgumentExceptionForIntegerValue(u"logPosition", log_position);
  SimpleDocumentModel& model = *piece_table.DocumentModel();
  DocumentModelUpdateScope update(model);
  int32_t paragraph_index = piece_table.FindParagraphIndex(log_position);
  int32_t run_index = InsertInlineImageCore(piece_table, paragraph_index, log_position, image,
                                            scale_x, scale_y, force_visible);
  piece_table.ApplyChanges(DocumentModelChangeType::InsertInlinePicture, run_index, run_index);
  return static_cast<InlinePictureRun*>(piece_table.Run(run_index));
}

// The reference made here lasts only for this call; the inserted run holds a clone.
InlinePictureRun* InsertInlinePicture(SimplePieceTable& piece_table, int32_t log_position,
                                      std::shared_ptr<OfficeImage> image, float scale_x,
                                      float scale_y, bool force_visible) {
  std::unique_ptr<OfficeImageReference> reference =
      piece_table.DocumentModel()->CreateImage(std::move(image));
  return InsertInlinePicture(piece_table, log_position, *reference, scale_x, scale_y,
                             force_visible);
}

bool EnsureImageLoadComplete(SimplePieceTable& piece_table, int32_t run_index) {
  auto* run = RunAs<InlinePictureRun>(piece_table.Run(run_index));
  // A run that is not a picture counts as loaded, so callers may pass any valid run index.
  return !run || run->Image().EnsureLoadComplete(-1);
}

bool EnsureImagesLoadComplete(SimplePieceTable& piece_table) {
  bool all_loaded = true;
  // The wait stands on the left of && on purpose: the other way round, the first picture that
  // failed to load would stop the waiting for all later ones. A story without pictures gives true.
  for (int32_t i = 0; i < piece_table.Runs().Count(); ++i)
    all_loaded = EnsureImageLoadComplete(piece_table, i) && all_loaded;
  return all_loaded;
}

}  // namespace qw
