// A floating object as a reader describes it: its placement, shape and text-box properties, its
// size, name and picture or text-box story, collected until its anchor is inserted.
#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "model/formatting/floating_object_properties.h"
#include "model/formatting/shape_properties.h"
#include "model/formatting/text_box_properties.h"

namespace qw {

class InputPosition;
class OfficeImageReference;
class PieceTable;
class TextBoxContentType;

class FloatingObjectImportInfo : public IPropertiesOwner<qw::FloatingObjectProperties>,
                                 public IPropertiesOwner<qw::Shape>,
                                 public IPropertiesOwner<qw::TextBoxProperties> {
 public:
  static constexpr int32_t kNotGiven = std::numeric_limits<int32_t>::min();
  static constexpr int16_t kTextBoxShapeType = 202;

  // The property objects start in batch update, so that what the reader sets is not recorded in
  // the undo history.
  explicit FloatingObjectImportInfo(qw::PieceTable* piece_table);
  ~FloatingObjectImportInfo();
  FloatingObjectImportInfo(const FloatingObjectImportInfo&) = delete;
  FloatingObjectImportInfo& operator=(const FloatingObjectImportInfo&) = delete;

  qw::FloatingObjectProperties& FloatingObjectProperties() const { return *properties_; }
  qw::Shape& Shape() const { return *shape_; }
  qw::TextBoxProperties& TextBoxProperties() const { return *text_box_properties_; }
  qw::PieceTable* PieceTable() const { return piece_table_; }
  // The text box's story (the model owns it), or null.
  TextBoxContentType* TextBoxContent() const { return text_box_content_; }
  void SetTextBoxContent(TextBoxContentType* value) { text_box_content_ = value; }
  int32_t Width() const { return width_; }
  void SetWidth(int32_t value) { width_ = value; }
  int32_t Height() const { return height_; }
  void SetHeight(int32_t value) { height_ = value; }
  OfficeImageReference* Image() const { return image_.get(); }
  void SetImage(std::unique_ptr<OfficeImageReference> value);
  const std::u16string& Name() const { return name_; }
  void SetName(std::u16string value) { name_ = std::move(value); }
  // Set by the reader, and the document allows floating objects.
  bool IsFloatingObject() const;
  void SetIsFloatingObject(bool value) { is_floating_object_ = value; }
  int16_t ShapeType() const { return shape_type_; }
  void SetShapeType(int16_t value) { shape_type_ = value; }
  bool ShouldIgnore() const { return should_ignore_; }
  void SetShouldIgnore(bool value) { should_ignore_ = value; }

  // Inserts the anchor at the position (which moves past it) with a text-box or picture content
  // and the collected properties, then ends the batch updates. False, with nothing inserted,
  // when floating objects are not allowed, or a text box has no story or a picture no image.
  bool InsertFloatingObject(InputPosition& position);

  CustomPieceTable* GetPieceTable() const override;

 private:
  bool InsertAnchorAndContent(InputPosition& position);

  // First: the property objects ask their container for it while they are made.
  qw::PieceTable* piece_table_;  // not owned
  std::unique_ptr<qw::FloatingObjectProperties> properties_;
  std::unique_ptr<qw::Shape> shape_;
  std::unique_ptr<qw::TextBoxProperties> text_box_properties_;
  TextBoxContentType* text_box_content_ = nullptr;  // not owned
  int32_t width_ = kNotGiven;
  int32_t height_ = kNotGiven;
  std::unique_ptr<OfficeImageReference> image_;
  std::u16string name_;
  bool is_floating_object_ = false;
  int16_t shape_type_ = 0;
  bool should_ignore_ = false;
  bool in_batch_update_ = true;
};

}  // namespace qw
