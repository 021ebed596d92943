// Pictures in the text: the inline object run, the inline picture run and the picture content that
// holds the run's image reference and follows its image when a loading picture arrives.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "model/core/object_measurer.h"
#include "model/core/size.h"
#include "model/core/utils_types.h"
#include "model/formatting/inline_object_properties.h"
#include "model/images/office_image.h"
#include "model/story/picture_arrival.h"
#include "model/story/picture_container_run.h"
#include "model/story/run_history_items.h"
#include "model/story/text_runs.h"

namespace qw {

class SimpleDocumentModel;

// The box the layout makes for a run standing in the text as an object (the layout's
// CreateBoxOfClass makes it).
enum class BoxClassType : uint8_t { InlinePictureBox };

// One U+FFFC character standing for an object of the given original size, drawn at its scales.
class InlineObjectRun : public TextRunBase, public IRectangularScalableObject {
 public:
  static constexpr char16_t kObjectCharacter = u'\uFFFC';
  static constexpr bool IsKind(RunKind kind) {
    return RunKindIn(kind, RunKind::InlinePicture, RunKind::InlineCustomObject);
  }

  explicit InlineObjectRun(SimpleParagraph* paragraph) : TextRunBase(paragraph, 0, 1) {}
  InlineObjectRun(SimpleParagraph* paragraph, int32_t start_index)
      : TextRunBase(paragraph, start_index, 1) {}

  std::u16string GetPlainText(const ChunkedStringBuilder&) const override { return {}; }
  std::u16string GetPlainText(const ChunkedStringBuilder&, int32_t, int32_t) const override {
    return {};
  }
  bool CanJoinWith(const TextRunBase*) const override { return false; }
  bool CanPlaceCaretBefore() const override { return true; }
  IRectangularObject* GetRectangularObject() override { return this; }

  virtual void SetOriginalSize(Size value) = 0;
  // The size the object reported when the run was made; a run whose object is not set up yet
  // has nowhere to keep it and ignores it.
  virtual void InitOriginalSize(Size value) = 0;
  // The original size at the scales, halves rounded to even.
  Size ActualSize() const override;
  // The same before rounding.
  SizeF ActualSizeF() const;
  void SetActualSize(Size value) override { SetActualSizeInternal(value); }
  // The scales that give `value`, in one update of the model.
  void SetActualSizeInternal(Size value);
};

// An inline object run with its index-based properties (scales and the rest), which it owns.
template <typename PropertiesType>
class InlineObjectRunBase : public InlineObjectRun {
 public:
  PropertiesType& Properties() const { return *properties_; }
  float ScaleX() const override { return properties_->ScaleX(); }
  float ScaleY() const override { return properties_->ScaleY(); }
  // Only a different value is stored: an unchanged scale records no undo step.
  void SetScaleX(float value) override {
    if (ScaleX() != value) SetScaleXCore(value);
  }
  void SetScaleY(float value) override {
    if (ScaleY() != value) SetScaleYCore(value);
  }

 protected:
  using InlineObjectRun::InlineObjectRun;
  ~InlineObjectRunBase() override = default;
  // Called once from the derived constructor: the properties ask their container (the finished
  // run) for its story as they are made.
  void InitProperties(std::unique_ptr<PropertiesType> properties) {
    properties_ = std::move(properties);
  }
  // …Core sets the scale as given; the public setters skip an unchanged one.
  void SetScaleXCore(float value) { properties_->SetScaleX(value); }
  void SetScaleYCore(float value) { properties_->SetScaleY(value); }

 private:
  std::unique_ptr<PropertiesType> properties_;
};

// What an inline object run shows, owned by the run.
class CustomObjectContent {
 public:
  explicit CustomObjectContent(InlineObjectRun& run) : run_(&run) {}
  virtual ~CustomObjectContent() = default;
  CustomObjectContent(const CustomObjectContent&) = delete;
  CustomObjectContent& operator=(const CustomObjectContent&) = delete;

  virtual InlineObjectRun& Run() const { return *run_; }
  SimpleParagraph* Paragraph() const { return run_->Paragraph(); }
  SimplePieceTable* RunPieceTable() const { return run_->PieceTable(); }
  SimpleDocumentModel& DocumentModel() const;
  virtual Size OriginalSize() const = 0;
  virtual void SetOriginalSize(Size value) = 0;

 private:
  InlineObjectRun* run_;  // the owner
};

class PictureFloatingObjectContent;

class InlinePictureRun : public InlineObjectRunBase<InlinePictureProperties>,
                         public IPropertiesOwner<InlinePictureProperties>,
                         public IPictureContainerRun {
 public:
  static constexpr bool IsKind(RunKind kind) { return kind == RunKind::InlinePicture; }
  RunKind Kind() const override { return RunKind::InlinePicture; }
  InlinePictureRun(SimpleParagraph* paragraph, int32_t start_index,
                   const OfficeImageReference& image);
  ~InlinePictureRun() override;

  OfficeImageReference& Image() const override;
  BoxClassType GetBoxClassType() const { return BoxClassType::InlinePictureBox; }
  PictureFloatingObjectContent& GetPictureContent() const { return *content_; }
  InlinePictureProperties& PictureProperties() const { return Properties(); }
  bool LockAspectRatio() const { return Properties().LockAspectRatio(); }
  void SetLockAspectRatio(bool value) { Properties().SetLockAspectRatio(value); }
  ImageSizeMode Sizing() const { return Properties().Sizing(); }
  void SetSizing(ImageSizeMode value) { Properties().SetSizing(value); }
  qw::ResizingShadowDisplayMode ResizingShadowDisplayMode() const {
    return Properties().ResizingShadowDisplayMode();
  }
  void SetResizingShadowDisplayMode(qw::ResizingShadowDisplayMode value) {
    Properties().SetResizingShadowDisplayMode(value);
  }
  // Writers keep a picture's character formatting only when it shows on the picture: hidden,
  // an underline, a strikeout, or a background colour that is neither empty nor transparent.
  static bool ShouldExportInlinePictureRunCharacterProperties(const CharacterFormattingInfo& info,
                                                              CharacterFormattingOptions options);

  Size OriginalSize() const override;
  void SetOriginalSize(Size value) override;
  void InitOriginalSize(Size value) override;
  void SetScaleX(float value) override;
  void SetScaleY(float value) override;
  // While the image is loading, the size is also kept as the one to take when it arrives.
  void SetActualSize(Size value) override;
  DocumentModelChangeActions GetBatchUpdateChangeActions() const {
    return Properties().BatchUpdateChangeActions();
  }
  // The size the layout gives the picture.
  Size MeasureRun(IObjectMeasurer& measurer) const {
    return measurer.MeasureRectangularObject(*this);
  }

  void AfterRunInserted() override;
  void BeforeRunRemoved() override;
  // A writer gets the picture once it has arrived (each wait is bounded).
  void Export(ISimpleDocumentModelExporter& exporter) const override;
  // A one-space text run when the target document takes no pictures, else InsertCopy.
  TextRunBase* Copy(SimpleDocumentModelCopyManager& copy_manager) const override;
  // The same picture at the copy manager's target position, with this run's picture properties,
  // formatting, style and original size.
  InlinePictureRun* InsertCopy(SimpleDocumentModelCopyManager& copy_manager) const;

  // The owner of the picture properties: undo finds them again through the run's index.
  CustomPieceTable* GetPieceTable() const override;
  std::unique_ptr<IndexChangedHistoryItemCore> CreatePropertiesChangedHistoryItem(
      InlinePictureProperties& properties, const IndexChange& change) override;
  void ExecuteUnrecordedPropertiesChange(InlinePictureProperties& properties,
                                         const IndexChange& change) override;

 private:
  std::unique_ptr<PictureFloatingObjectContent> CreatePictureContent(
      const OfficeImageReference& image);

  std::unique_ptr<PictureFloatingObjectContent> content_;
  EventToken affected_range_token_ = kNoEventToken;
};

// The picture of an inline picture run: its image reference and original size.
class PictureFloatingObjectContent : public CustomObjectContent {
 public:
  PictureFloatingObjectContent(InlinePictureRun& run, const OfficeImageReference& image);
  ~PictureFloatingObjectContent() override;

  // The base keeps the run; this content is only ever made for a picture run.
  InlinePictureRun& Run() const override {
    return static_cast<InlinePictureRun&>(CustomObjectContent::Run());
  }
  OfficeImageReference& Image() const { return *image_; }
  Size OriginalSize() const override { return original_size_; }
  // A side below 1 is refused.
  void SetOriginalSize(Size value) override;
  bool InvalidActualSize() const { return invalid_actual_size_; }
  void SetInvalidActualSize(bool value) { invalid_actual_size_ = value; }
  void EnsureActualSize(bool use_screen_dpi) { use_screen_dpi_ = use_screen_dpi; }

  // The image notifications; the run turns them on while it is in a story.
  void SubscribeImageEvents();
  void UnsubscribeImageEvents();

  std::unique_ptr<PictureFloatingObjectContent> Clone(InlinePictureRun& run) const;

 private:
  void OnImageChanging();
  void OnNativeImageChanged(Size desired_size_in_twips);
  void ApplyImageChange(Size desired_size_in_twips);
  Size ImageSizeInModelUnits() const;
  Size CalculateNewActualSize(Size desired_size_in_twips) const;

  std::unique_ptr<OfficeImageReference> image_;
  Size original_size_{1, 1};
  bool invalid_actual_size_ = false;
  bool use_screen_dpi_ = false;
  PictureArrival arrival_;
  EventToken changing_token_ = kNoEventToken;
  EventToken changed_token_ = kNoEventToken;
};

// The undo item of a change to a picture's properties; it finds the run by index.
class RunInlinePicturePropertiesChangedHistoryItem : public RunPropertiesChangedHistoryItemBase {
 public:
  using RunPropertiesChangedHistoryItemBase::RunPropertiesChangedHistoryItemBase;
  IndexBasedObject* GetObject() override;
};

// Inserts a picture run; while it is undone the run (and so its image) is owned here.
class InlinePictureRunInsertedHistoryItem : public MarkRunInsertedHistoryItemBase {
 public:
  InlinePictureRunInsertedHistoryItem(SimplePieceTable* piece_table, const InsertedRunPlace& place,
                                      std::unique_ptr<OfficeImageReference> image, float scale_x,
                                      float scale_y);
  ~InlinePictureRunInsertedHistoryItem() override;

 protected:
  std::unique_ptr<TextRunBase> CreateRun(SimpleParagraph* paragraph) const override;
  void AfterInsert(TextRunBase& run) override;

 private:
  std::unique_ptr<OfficeImageReference> image_;
  float scale_x_;
  float scale_y_;
};

// Story operations on pictures.
// Inserts a picture at the position, as one undo step; returns the new run.
InlinePictureRun* InsertInlinePicture(SimplePieceTable& piece_table, int32_t log_position,
                                      const OfficeImageReference& image, float scale_x = 100,
                                      float scale_y = 100, bool force_visible = false);
// The same for an image not yet in the document: it is shared with an equal cached one.
InlinePictureRun* InsertInlinePicture(SimplePieceTable& piece_table, int32_t log_position,
                                      std::shared_ptr<OfficeImage> image, float scale_x = 100,
                                      float scale_y = 100, bool force_visible = false);
// Without the update bracket; returns the run index.
int32_t InsertInlineImageCore(SimplePieceTable& piece_table, int32_t paragraph_index,
                              int32_t log_position, const OfficeImageReference& image,
                              float scale_x, float scale_y, bool force_visible);
// Waits for the picture of one run (other runs are ignored) or of every picture run; each wait is
// bounded (OfficeImage::MaxLoadWaitMilliseconds). True when every picture waited for is loaded.
bool EnsureImageLoadComplete(SimplePieceTable& piece_table, int32_t run_index);
bool EnsureImagesLoadComplete(SimplePieceTable& piece_table);

}  // namespace qw
