// What the reader makes of a Word 97-2003 document's text before it touches the document model:
// runs of text, paragraph, section, cell and row marks, note references, field marks and the
// objects of special characters, each with the character position of its first character and the
// property container in force there. The importer replays them into the model story by story.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/import/field_import_helper.h"
#include "model/formatting/floating_object_properties.h"

namespace qw {
class DocumentModelUnitConverter;
class Field;
class ImportFieldInfo;
class OfficeImage;
class InputPosition;
class PieceTable;
}  // namespace qw

namespace qw::doc {

class FileShapeAddress;
class PropertyContainer;
struct OfficeArtProperties;
struct OfficeArtTertiaryProperties;

enum class DocObjectType : uint8_t {
  PictureFloatingObject,
  TextBoxFloatingObject,
  InlineImage,
  ImageCollection,
  AutoNumberedFootnoteReference,
  NoteNumber,
  AnnotationReference,
  EndnoteReference,
  FieldBegin,
  FieldSeparator,
  FieldEnd,
  HyperlinkFieldData,
  TextRun,
  TableCell,
  TableRow,
  Paragraph,
  Section,
  ExpectedFieldBegin,
  ExpectedFieldSeparator,
  ExpectedFieldEnd,
  UnsupportedObject,
};
inline constexpr size_t kDocObjectTypeCount = 21;

struct DocObjectInfo {
  int32_t position = 0;
  std::u16string text;
};

// One object of a story. Property containers are shared by the objects of a run and owned by the
// content builder's page helper.
class DocObject {
 public:
  virtual ~DocObject() = default;
  virtual DocObjectType GetDocObjectType() const = 0;
  // The number of characters the object covers.
  virtual int32_t GetLength() const { return 1; }
  int32_t Position() const { return position_; }
  PropertyContainer* GetPropertyContainer() const { return property_container_; }

 protected:
  DocObject(const DocObjectInfo& info, PropertyContainer* container)
      : position_(info.position), property_container_(container) {}

 private:
  int32_t position_;
  PropertyContainer* property_container_;  // not owned
};

// The objects whose only data is their kind.
template <DocObjectType kType>
class DocMarkObject final : public DocObject {
 public:
  DocMarkObject(const DocObjectInfo& info, PropertyContainer* container)
      : DocObject(info, container) {}
  DocObjectType GetDocObjectType() const override { return kType; }
};

using DocNoteNumber = DocMarkObject<DocObjectType::NoteNumber>;
using DocAutoNumberedFootnoteReference =
    DocMarkObject<DocObjectType::AutoNumberedFootnoteReference>;
using DocEndnoteReference = DocMarkObject<DocObjectType::EndnoteReference>;
using DocAnnotationReference = DocMarkObject<DocObjectType::AnnotationReference>;
using DocParagraph = DocMarkObject<DocObjectType::Paragraph>;
using DocSection = DocMarkObject<DocObjectType::Section>;
using DocFieldBegin = DocMarkObject<DocObjectType::FieldBegin>;
using DocTableCell = DocMarkObject<DocObjectType::TableCell>;
using DocTableRow = DocMarkObject<DocObjectType::TableRow>;

class DocTextRun final : public DocObject {
 public:
  DocTextRun(const DocObjectInfo& info, PropertyContainer* container)
      : DocObject(info, container), text_(info.text) {}
  DocObjectType GetDocObjectType() const override { return DocObjectType::TextRun; }
  int32_t GetLength() const override { return static_cast<int32_t>(text_.size()); }
  const std::u16string& Text() const { return text_; }

 private:
  std::u16string text_;
};

class DocFieldSeparator final : public DocObject {
 public:
  // An OLE object when the container's character info marks an embedded or OLE 2 object.
  DocFieldSeparator(const DocObjectInfo& info, PropertyContainer* container);
  DocObjectType GetDocObjectType() const override { return DocObjectType::FieldSeparator; }
  bool OleObject() const { return ole_object_; }

 private:
  bool ole_object_ = false;
};

// The end mark keeps the flags its field table gives it (0x10: the field is locked); several
// ends of one run share a property container, so the flags live here.
class DocFieldEnd final : public DocObject {
 public:
  DocFieldEnd(const DocObjectInfo& info, PropertyContainer* container)
      : DocObject(info, container) {}
  DocObjectType GetDocObjectType() const override { return DocObjectType::FieldEnd; }
  uint8_t FieldProperties() const { return field_properties_; }
  void SetFieldProperties(uint8_t value) { field_properties_ = value; }

 private:
  uint8_t field_properties_ = 0;
};

// A field character met in a plain run: text unless the story's field table takes it as a mark.
class ExpectedDocObject : public DocObject {
 public:
  DocObjectType GetDocObjectType() const override { return type_; }
  const std::u16string& Text() const { return text_; }
  // From now on the object reports the field mark it stands for.
  void SetActualType() { type_ = GetActualType(); }
  virtual DocObjectType GetActualType() const = 0;
  virtual DocObjectType GetExpectedType() const = 0;

 protected:
  ExpectedDocObject(const DocObjectInfo& info, PropertyContainer* container, DocObjectType type)
      : DocObject(info, container), type_(type), text_(info.text) {}

 private:
  DocObjectType type_;
  std::u16string text_;
};

template <DocObjectType kExpected, DocObjectType kActual>
class ExpectedFieldMark final : public ExpectedDocObject {
 public:
  ExpectedFieldMark(const DocObjectInfo& info, PropertyContainer* container)
      : ExpectedDocObject(info, container, kExpected) {}
  DocObjectType GetActualType() const override { return kActual; }
  DocObjectType GetExpectedType() const override { return kExpected; }
};

using ExpectedFieldBegin =
    ExpectedFieldMark<DocObjectType::ExpectedFieldBegin, DocObjectType::FieldBegin>;
using ExpectedFieldSeparator =
    ExpectedFieldMark<DocObjectType::ExpectedFieldSeparator, DocObjectType::FieldSeparator>;
using ExpectedFieldEnd =
    ExpectedFieldMark<DocObjectType::ExpectedFieldEnd, DocObjectType::FieldEnd>;

// A special character this reader has no object for, or a drawn object without a usable shape.
class UnsupportedObject final : public DocObject {
 public:
  UnsupportedObject(int32_t position, PropertyContainer* container, int32_t length = 1)
      : DocObject({position, {}}, container), length_(length) {}
  DocObjectType GetDocObjectType() const override { return DocObjectType::UnsupportedObject; }
  int32_t GetLength() const override { return length_; }

 private:
  int32_t length_;
};

// One picture of an inline picture character, with its scale in per cent.
class DocImage final : public DocObject {
 public:
  DocImage(const DocObjectInfo& info, PropertyContainer* container,
           std::shared_ptr<OfficeImage> image, float scale_x, float scale_y)
      : DocObject(info, container),
        image_(std::move(image)),
        scale_x_(scale_x),
        scale_y_(scale_y) {}
  DocObjectType GetDocObjectType() const override { return DocObjectType::InlineImage; }
  const std::shared_ptr<OfficeImage>& Image() const { return image_; }
  float ScaleX() const { return scale_x_; }
  float ScaleY() const { return scale_y_; }

 private:
  std::shared_ptr<OfficeImage> image_;
  float scale_x_;
  float scale_y_;
};

// The placement and look of a floating picture or text box, in model units, gathered from its
// shape address and property tables. Empty optionals are not set on the model object.
struct DocFloatingObjectFormatting {
  bool locked = false;
  Point offset;
  Size actual_size;
  RichEditShapeRelativeHorizontalPosition horizontal_position_type =
      RichEditShapeRelativeHorizontalPosition::Margin;
  RichEditShapeRelativeVerticalPosition vertical_position_type =
      RichEditShapeRelativeVerticalPosition::Margin;
  DrawingObjectTextWrapType text_wrap_type = DrawingObjectTextWrapType::None;
  DrawingObjectTextWrapSide text_wrap_side = DrawingObjectTextWrapSide::Both;
  std::optional<bool> is_behind_doc;
  std::optional<int32_t> z_order;
  int32_t left_distance = 0;
  int32_t right_distance = 0;
  int32_t top_distance = 0;
  int32_t bottom_distance = 0;
  std::optional<DrawingObjectRelativeHorizontalSize> relative_width;
  std::optional<DrawingObjectRelativeVerticalSize> relative_height;
  std::optional<RichEditShapeHorizontalAlignment> horizontal_alignment;
  std::optional<RichEditShapeVerticalAlignment> vertical_alignment;
  Point percent_offset;
  bool use_percent_offset = false;
  bool layout_in_table_cell = true;
};

// A drawn-object anchor: a floating picture or a text box.
class DocFloatingObject final : public DocObject {
 public:
  // A picture with its image; a text box (null image) with its shape id.
  DocFloatingObject(const DocObjectInfo& info, PropertyContainer* container,
                    std::shared_ptr<OfficeImage> image, int32_t shape_id);
  DocObjectType GetDocObjectType() const override {
    return image_ ? DocObjectType::PictureFloatingObject : DocObjectType::TextBoxFloatingObject;
  }

  void ApplyFileShapeAddress(const FileShapeAddress& address,
                             const DocumentModelUnitConverter& converter);
  void SetOfficeArtProperties(const OfficeArtProperties& properties,
                              const DocumentModelUnitConverter& converter);
  void SetOfficeArtTertiaryProperties(const OfficeArtTertiaryProperties& properties);

  const std::shared_ptr<OfficeImage>& Image() const { return image_; }
  int32_t ShapeId() const { return shape_id_; }
  bool IsTextBox() const { return image_ == nullptr; }
  const DocFloatingObjectFormatting& Formatting() const { return formatting_; }
  // Model angle units; 0 for none.
  int32_t Rotation() const { return rotation_; }
  int32_t LineWidth() const { return line_width_; }
  uint32_t FillColor() const { return fill_color_; }
  uint32_t LineColor() const { return line_color_; }
  const std::u16string& Name() const { return name_; }
  // Text box margins (model units) and fit, each when the shape gives it.
  const std::optional<int32_t>& TextLeft() const { return text_left_; }
  const std::optional<int32_t>& TextTop() const { return text_top_; }
  const std::optional<int32_t>& TextRight() const { return text_right_; }
  const std::optional<int32_t>& TextBottom() const { return text_bottom_; }
  const std::optional<bool>& FitShapeToText() const { return fit_shape_to_text_; }

 private:
  std::shared_ptr<OfficeImage> image_;
  int32_t shape_id_;
  DocFloatingObjectFormatting formatting_;
  int32_t rotation_ = 0;
  int32_t line_width_ = 0;
  uint32_t fill_color_ = 0;
  uint32_t line_color_ = 0;
  std::u16string name_;
  std::optional<int32_t> text_left_, text_top_, text_right_, text_bottom_;
  std::optional<bool> fit_shape_to_text_;
};

using DocObjectCollection = std::vector<std::unique_ptr<DocObject>>;
// Keyed by a reference position or a shape id.
using DocObjectCollectionDictionary = std::map<int32_t, DocObjectCollection>;

class DocObjectFactory {
 public:
  // The object of a kind that needs nothing beyond the info and container; none for the kinds
  // made with more (floating objects, pictures, hyperlink data, unsupported objects).
  static std::unique_ptr<DocObject> CreateDocObject(DocObjectType type, const DocObjectInfo& info,
                                                    PropertyContainer* container);
};

// Turns a story's field marks into model fields.
class DocFieldsImporter {
 public:
  explicit DocFieldsImporter(qw::PieceTable& piece_table);
  ~DocFieldsImporter();
  DocFieldsImporter(const DocFieldsImporter&) = delete;
  DocFieldsImporter& operator=(const DocFieldsImporter&) = delete;

  // Each answers the run of the mark it inserted, or -1 for none.
  int32_t ProcessFieldBegin(InputPosition& position);
  // A separator or end without an open field is ignored.
  int32_t ProcessFieldSeparator(InputPosition& position);
  // Locked when the end mark's field flags have 0x10; a field ended inside another becomes its
  // child; a HYPERLINK field gets its link from its code.
  int32_t ProcessFieldEnd(InputPosition& position, uint8_t field_properties);
  bool HasOpenFields() const { return !field_infos_.empty(); }

 private:
  void LinkHyperlink(Field& field);

  qw::PieceTable& piece_table_;
  ImportFieldHelper helper_;
  std::vector<std::unique_ptr<ImportFieldInfo>> field_infos_;
};

}  // namespace qw::doc
