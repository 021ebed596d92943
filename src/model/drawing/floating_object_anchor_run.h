// Floating objects in the text: a picture, shape or text box that text flows around stands in its
// story as one anchor character (U+0008), a run of its own that owns the object's placement, shape
// and content. A text box's text is a story of its own whose changes are laid out again with the
// paragraph that holds the anchor.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/multicast_event.h"
#include "model/core/custom_piece_table.h"
#include "model/core/object_measurer.h"
#include "model/core/rich_edit_options.h"
#include "model/core/size.h"
#include "model/core/utils_types.h"
#include "model/formatting/floating_object_properties.h"
#include "model/formatting/shape_properties.h"
#include "model/formatting/text_box_properties.h"
#include "model/story/picture_arrival.h"
#include "model/story/run_history_items.h"
#include "model/story/text_runs.h"

namespace qw {

class DocumentModel;
class FloatingObject;
class FloatingObjectAnchorRun;
class OfficeImageReference;
class PieceTable;
class TextBoxContentType;

// What a floating object shows. Contents are made for one anchor run; the shared empty content
// stands for "nothing" and is never freed by an object.
class FloatingObjectContent {
 public:
  enum class Kind : uint8_t { Empty, Picture, TextBox };

  explicit FloatingObjectContent(FloatingObjectAnchorRun* run) : run_(run) {}
  virtual ~FloatingObjectContent() = default;
  FloatingObjectContent(const FloatingObjectContent&) = delete;
  FloatingObjectContent& operator=(const FloatingObjectContent&) = delete;

  FloatingObjectAnchorRun* Run() const { return run_; }
  virtual Kind ContentKind() const = 0;
  virtual Size OriginalSize() const = 0;
  virtual void SetOriginalSize(Size value) = 0;
  // The same content for `run`, which may belong to another model.
  virtual std::unique_ptr<FloatingObjectContent> Clone(
      FloatingObjectAnchorRun& run, SimpleDocumentModelCopyManager& copy_manager) const = 0;
  // The text box this content holds, or nullptr.
  virtual TextBoxContentType* TextBox() const { return nullptr; }
  virtual void SetTextBoxAnchorRun(FloatingObjectAnchorRun*) {}

  // The one shared empty content.
  static FloatingObjectContent& Empty();
  // Frees a content unless it is the shared empty one.
  static void Dispose(FloatingObjectContent* content);

 private:
  FloatingObjectAnchorRun* run_;  // not owned
};

class EmptyFloatingObjectContent final : public FloatingObjectContent {
 public:
  EmptyFloatingObjectContent() : FloatingObjectContent(nullptr) {}
  Kind ContentKind() const override { return Kind::Empty; }
  Size OriginalSize() const override { return {0, 0}; }
  void SetOriginalSize(Size) override {}
  std::unique_ptr<FloatingObjectContent> Clone(FloatingObjectAnchorRun&,
                                               SimpleDocumentModelCopyManager&) const override {
    return std::make_unique<EmptyFloatingObjectContent>();
  }
};

// A picture with its original size; its actual size lives in the object's properties.
//
// A picture that arrives after it went in (fetched on a worker thread) takes its original size
// from what arrived; when its actual size is marked invalid, the object is sized then too: to
// the size the picture asked for, a missing side following the picture's shape, or else to the
// picture's own size. That resizing is one model update and no undo step.
class FloatingObjectPictureContent final : public FloatingObjectContent {
 public:
  FloatingObjectPictureContent(FloatingObjectAnchorRun& run, const OfficeImageReference& image);
  ~FloatingObjectPictureContent() override;
  Kind ContentKind() const override { return Kind::Picture; }
  OfficeImageReference& Image() const { return *image_; }
  Size OriginalSize() const override { return original_size_; }
  // A side below 1 is refused.
  void SetOriginalSize(Size value) override;
  bool InvalidActualSize() const { return invalid_actual_size_; }
  void SetInvalidActualSize(bool value) { invalid_actual_size_ = value; }
  std::unique_ptr<FloatingObjectContent> Clone(FloatingObjectAnchorRun& run,
                                               SimpleDocumentModelCopyManager&) const override;

 private:
  void OnImageChanging();
  void OnNativeImageChanged(Size desired_size_in_twips);
  void ApplyImageChange(Size desired_size_in_twips);

  std::unique_ptr<OfficeImageReference> image_;
  Size original_size_{1, 1};
  bool invalid_actual_size_ = false;
  PictureArrival arrival_;
  EventToken changing_token_ = kNoEventToken;
  EventToken changed_token_ = kNoEventToken;
};

// The text box story of a floating object. The model's content type list owns it; while its
// anchor run is in a story it is referenced, and a change inside it is laid out again with the
// paragraph that holds the anchor. A full story of the document: the root defines it
// (model/document/floating_object_stories.cpp).
class TextBoxContentType : public ContentTypeBase {
 public:
  // A new story of the model with its first paragraph and its own spell-check state.
  static TextBoxContentType* Create(qw::DocumentModel& document_model);
  explicit TextBoxContentType(qw::DocumentModel& document_model);
  // Wraps an existing story without owning it.
  explicit TextBoxContentType(CustomPieceTable* piece_table) : ContentTypeBase(piece_table) {}

  FloatingObjectAnchorRun* AnchorRun() const { return anchor_run_; }
  void SetAnchorRun(FloatingObjectAnchorRun* value) { anchor_run_ = value; }
  qw::PieceTable& PieceTable() const;

  int32_t LookupSectionIndexByParagraphIndex(int32_t) override { return -1; }
  void FixLastParagraphOfLastSection(int32_t) override {}
  void ApplyChanges(DocumentModelChangeType change_type, int32_t start_run_index,
                    int32_t end_run_index) override;
  void ApplyChangesCore(DocumentModelChangeActions actions, int32_t start_run_index,
                        int32_t end_run_index) override;

 protected:
  bool GetIsMain() const override { return false; }
  bool GetIsTextBox() const override { return true; }
  bool GetIsReferenced() const override { return anchor_run_ != nullptr; }

 private:
  FloatingObjectAnchorRun* anchor_run_ = nullptr;  // not owned
};

// Non-owning: the model's content type list owns the text boxes.
using TextBoxContentTypeList = std::vector<TextBoxContentType*>;

// Copying it copies the box's story, so the root defines it with the story.
class TextBoxFloatingObjectContent final : public FloatingObjectContent,
                                           public IPropertiesOwner<qw::TextBoxProperties> {
 public:
  TextBoxFloatingObjectContent(FloatingObjectAnchorRun& run, TextBoxContentType* text_box);
  ~TextBoxFloatingObjectContent() override;
  Kind ContentKind() const override { return Kind::TextBox; }
  TextBoxContentType* TextBox() const override { return text_box_; }
  qw::TextBoxProperties& TextBoxProperties() const { return *text_box_properties_; }
  // A text box is laid out at its frame's size.
  Size OriginalSize() const override { return {1000, 1000}; }
  void SetOriginalSize(Size) override {}
  void SetTextBoxAnchorRun(FloatingObjectAnchorRun* run) override;
  // A new story in the run's model with a copy of this one's text and formatting.
  std::unique_ptr<FloatingObjectContent> Clone(
      FloatingObjectAnchorRun& run, SimpleDocumentModelCopyManager& copy_manager) const override;

  CustomPieceTable* GetPieceTable() const override;

 private:
  TextBoxContentType* text_box_;  // not owned
  std::unique_ptr<qw::TextBoxProperties> text_box_properties_;
};

// The object an anchor run owns: placement, shape and content.
class FloatingObject : public IPropertiesOwner<FloatingObjectProperties>,
                       public IPropertiesOwner<qw::Shape> {
 public:
  explicit FloatingObject(FloatingObjectAnchorRun& anchor_run);
  virtual ~FloatingObject();
  FloatingObject(const FloatingObject&) = delete;
  FloatingObject& operator=(const FloatingObject&) = delete;

  FloatingObjectAnchorRun& AnchorRun() const { return *anchor_run_; }
  FloatingObjectProperties& Properties() const { return *properties_; }
  qw::Shape& Shape() const { return *shape_; }
  FloatingObjectContent& Content() const { return *content_; }
  // Takes the content; the previous one is disposed of, and a text box follows its anchor.
  void SetContent(std::unique_ptr<FloatingObjectContent> content);
  SimplePieceTable* PieceTable() const;
  SimpleDocumentModel* DocumentModel() const;

  // The text box of a content learns its anchor once the run is in a story, and forgets it
  // before the run leaves; leaving while the user edits inside the box moves the caret out.
  virtual void AttachToAnchor();
  virtual void DetachFromAnchor();
  // Formatting and a copy of the content of `source`, which may belong to another model.
  virtual void CopyFrom(const FloatingObject& source, SimpleDocumentModelCopyManager& copy_manager);

  CustomPieceTable* GetPieceTable() const override;

 private:
  void DetachTextBox();
  void AttachTextBox();

  FloatingObjectAnchorRun* anchor_run_;  // the owner
  std::unique_ptr<FloatingObjectProperties> properties_;
  std::unique_ptr<qw::Shape> shape_;
  FloatingObjectContent* content_;  // owned unless it is the shared empty content
  EventToken properties_token_ = kNoEventToken;
  EventToken shape_token_ = kNoEventToken;
};

class FloatingObjectAnchorRun : public TextRunBase, public IRectangularScalableObject {
 public:
  static constexpr char16_t kAnchorCharacter = u'\u0008';
  static constexpr bool IsKind(RunKind kind) { return kind == RunKind::FloatingObjectAnchor; }
  RunKind Kind() const override { return RunKind::FloatingObjectAnchor; }

  // Callers pass 0 and 1 for a run that an undo item places later.
  FloatingObjectAnchorRun(SimpleParagraph* paragraph, int32_t start_index, int32_t length = 1);
  ~FloatingObjectAnchorRun() override;

  qw::FloatingObject& FloatingObject() const { return *floating_object_; }
  const std::u16string& Name() const { return name_; }
  void SetName(std::u16string value) { name_ = std::move(value); }
  // Renames the object as an undo step of its document.
  void ChangeName(std::u16string value);
  bool ExcludeFromLayout() const { return exclude_from_layout_; }
  void SetExcludeFromLayout(bool value) { exclude_from_layout_ = value; }

  FloatingObjectContent& Content() const { return floating_object_->Content(); }
  qw::FloatingObjectProperties& FloatingObjectProperties() const {
    return floating_object_->Properties();
  }
  qw::Shape& Shape() const { return floating_object_->Shape(); }
  // The content as a picture, or nullptr.
  FloatingObjectPictureContent* PictureContent() const;
  void SetContent(std::unique_ptr<FloatingObjectContent> content) {
    floating_object_->SetContent(std::move(content));
  }

  Size ActualSize() const override { return FloatingObjectProperties().ActualSize(); }
  // Through the properties, undoably.
  void SetActualSize(Size value) override { FloatingObjectProperties().SetActualSize(value); }
  void SetActualSizeInternal(Size value) { SetActualSize(value); }
  SizeF ActualSizeF() const;
  bool LockAspectRatio() const { return FloatingObjectProperties().LockAspectRatio(); }
  void SetLockAspectRatio(bool value) { FloatingObjectProperties().SetLockAspectRatio(value); }
  Size OriginalSize() const override { return Content().OriginalSize(); }
  // In percent: 100 unless the content is a picture with a valid actual size.
  float ScaleX() const override;
  float ScaleY() const override;
  void SetScaleX(float value) override;
  void SetScaleY(float value) override;
  DocumentModelChangeActions GetBatchUpdateChangeActions() const;
  IRectangularObject* GetRectangularObject() override { return this; }

  // The selection covers exactly the anchor character.
  void Select();
  // The anchor takes no room in its line.
  Size Measure(IObjectMeasurer&) const { return {0, 0}; }
  [[nodiscard]] bool TryAdjustEndPositionToFit() const { return false; }

  void AfterRunInserted() override { floating_object_->AttachToAnchor(); }
  void BeforeRunRemoved() override { floating_object_->DetachFromAnchor(); }
  bool CanJoinWith(const TextRunBase*) const override { return false; }
  bool CanPlaceCaretBefore() const override { return true; }
  std::u16string GetPlainText(const ChunkedStringBuilder&) const override { return {}; }
  std::u16string GetPlainText(const ChunkedStringBuilder&, int32_t, int32_t) const override {
    return {};
  }
  // A new anchor with a copy of this object at the copy manager's target position; a single space
  // where the target model takes no floating objects.
  TextRunBase* Copy(SimpleDocumentModelCopyManager& copy_manager) const override;

 private:
  std::unique_ptr<qw::FloatingObject> floating_object_;
  std::u16string name_;
  bool exclude_from_layout_ = false;
};

// A placement given by explicit values (the size being dragged, before it is applied): the
// fields are the values, and the interface answers them.
class ExplicitFloatingDrawingObjectPlacement final : public IFloatingDrawingObjectPlacement {
 public:
  // Rounded to the nearest integer, halves to even.
  int32_t ActualHeight() const override;
  int32_t ActualWidth() const override;
  int32_t HorizontalOffset() const override { return horizontal_offset; }
  RichEditShapeHorizontalAlignment HorizontalPositionAlignment() const override {
    return horizontal_position_alignment;
  }
  RichEditShapeRelativeHorizontalPosition HorizontalPositionType() const override {
    return horizontal_position_type;
  }
  bool LayoutInTableCell() const override { return layout_in_table_cell; }
  int32_t PercentHorizontalOffset() const override { return percent_horizontal_offset; }
  int32_t PercentVerticalOffset() const override { return percent_vertical_offset; }
  DrawingObjectRelativeHorizontalSize RelativeHorizontalSize() const override {
    return relative_horizontal_size;
  }
  DrawingObjectRelativeVerticalSize RelativeVerticalSize() const override {
    return relative_vertical_size;
  }
  DrawingObjectTextWrapType TextWrapType() const override { return text_wrap_type; }
  bool UseRelativeHorizontalSize() const override { return use_relative_horizontal_size; }
  bool UseRelativeVerticalSize() const override { return use_relative_vertical_size; }
  int32_t VerticalOffset() const override { return vertical_offset; }
  RichEditShapeVerticalAlignment VerticalPositionAlignment() const override {
    return vertical_position_alignment;
  }
  RichEditShapeRelativeVerticalPosition VerticalPositionType() const override {
    return vertical_position_type;
  }

  float actual_height_f = 0;
  float actual_width_f = 0;
  int32_t horizontal_offset = 0;
  RichEditShapeHorizontalAlignment horizontal_position_alignment{};
  RichEditShapeRelativeHorizontalPosition horizontal_position_type{};
  bool layout_in_table_cell = false;
  int32_t percent_horizontal_offset = 0;
  int32_t percent_vertical_offset = 0;
  DrawingObjectRelativeHorizontalSize relative_horizontal_size;
  DrawingObjectRelativeVerticalSize relative_vertical_size;
  DrawingObjectTextWrapType text_wrap_type{};
  bool use_relative_horizontal_size = false;
  bool use_relative_vertical_size = false;
  int32_t vertical_offset = 0;
  RichEditShapeVerticalAlignment vertical_position_alignment{};
  RichEditShapeRelativeVerticalPosition vertical_position_type{};
};

// The undo item that inserts an anchor run; while undone the run is owned here.
class FloatingObjectAnchorRunInsertedHistoryItem : public TextRunInsertedBaseHistoryItem {
 public:
  using TextRunInsertedBaseHistoryItem::TextRunInsertedBaseHistoryItem;
  ~FloatingObjectAnchorRunInsertedHistoryItem() override;
  void Execute() override;
  FloatingObjectAnchorRun* NewRun() const { return new_run_; }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  FloatingObjectAnchorRun* new_run_ = nullptr;
  std::unique_ptr<FloatingObjectAnchorRun> owned_run_;
};

// Gives the anchor run at an index a name, keeping the other for the way back.
class FloatingObjectAnchorRunNameChangedHistoryItem final : public HistoryItem {
 public:
  FloatingObjectAnchorRunNameChangedHistoryItem(SimplePieceTable* piece_table, int32_t run_index,
                                                std::u16string name);

 protected:
  void RedoCore() override { SwapName(); }
  void UndoCore() override { SwapName(); }

 private:
  void SwapName();

  const int32_t run_index_;
  std::u16string name_;
};

// Moves an anchor run to another place in the same story.
class FloatingObjectAnchorRunMovedHistoryItem : public TextRunInsertedBaseHistoryItem {
 public:
  struct Move {
    int32_t paragraph_index = -1;
    int32_t run_index = -1;
    int32_t new_paragraph_index = -1;
    int32_t new_run_index = -1;
  };
  FloatingObjectAnchorRunMovedHistoryItem(SimplePieceTable* piece_table, const Move& move);
  int32_t NewRunIndex() const { return new_run_index_; }
  int32_t NewParagraphIndex() const { return new_paragraph_index_; }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  // Where the run goes in the list without it: one less when it moves on.
  int32_t InsertionIndex() const;
  void MoveRun(int32_t from_index, int32_t from_paragraph, int32_t to_index, int32_t to_paragraph,
               int32_t removed_id, int32_t inserted_id);

  const int32_t new_run_index_;
  const int32_t new_paragraph_index_;
  int32_t notification_id1_ = 0;
  int32_t notification_id2_ = 0;
};

// How a copied text box's story is inserted for the formatting the copy keeps.
RichEditInsertOptions GetInsertOptions(FormattingCopyOptions formatting_copy_options);

// Story operations on anchors, through the root's inserter (floating_object_stories.cpp).
// Without the update bracket: appends the anchor character and inserts an anchor run at the
// position; answers the new run.
FloatingObjectAnchorRun* InsertFloatingObjectAnchorCore(PieceTable& piece_table,
                                                        int32_t paragraph_index,
                                                        int32_t log_position,
                                                        bool force_visible = false);
// One undo step. A position on a field result end mark places the anchor after it; a text box
// cannot hold floating objects (the internal error).
FloatingObjectAnchorRun* InsertFloatingObjectAnchor(PieceTable& piece_table, int32_t log_position,
                                                    bool force_visible = false);

}  // namespace qw
