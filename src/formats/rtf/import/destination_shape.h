// Drawing objects ("\shp"): the placement words of the instance group, the shape properties
// ("\sp" with a name "\sn" and a value "\sv"), a picture ("pib") and a text box story ("\shptxt"),
// which become one floating object (or an inline picture) when the instance group ends.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "formats/import/floating_object_import_info.h"
#include "formats/rtf/import/destination_base.h"
#include "formats/rtf/import/destination_piece_table.h"

namespace qw {
class TextBoxContentType;
}

namespace qw::rtf {

class ImageInfo;

// One property value: an integer, a text or a picture.
class ShapePropertyValue {
 public:
  explicit ShapePropertyValue(int32_t value) : value_(value) {}
  explicit ShapePropertyValue(std::u16string value) : value_(std::move(value)) {}
  explicit ShapePropertyValue(std::shared_ptr<ImageInfo> value) : value_(std::move(value)) {}

  bool HasIntegerValue() const { return std::holds_alternative<int32_t>(value_); }
  bool HasStringValue() const { return std::holds_alternative<std::u16string>(value_); }
  bool HasObjectValue() const { return std::holds_alternative<std::shared_ptr<ImageInfo>>(value_); }
  int32_t IntegerValue() const { return HasIntegerValue() ? std::get<int32_t>(value_) : 0; }
  std::u16string StringValue() const {
    return HasStringValue() ? std::get<std::u16string>(value_) : std::u16string();
  }
  std::shared_ptr<ImageInfo> ObjectValue() const {
    return HasObjectValue() ? std::get<std::shared_ptr<ImageInfo>>(value_) : nullptr;
  }

 private:
  std::variant<int32_t, std::u16string, std::shared_ptr<ImageInfo>> value_;
};

// The properties of one shape by name; a name stored again replaces its value.
class ShapeProperties {
 public:
  void Set(const std::u16string& name, ShapePropertyValue value);
  const ShapePropertyValue* Find(std::u16string_view name) const;
  void Assign(const ShapeProperties& source) { values_ = source.values_; }
  bool Empty() const { return values_.empty(); }

  bool HasIntegerProperty(std::u16string_view name) const;
  bool HasBoolProperty(std::u16string_view name) const { return HasIntegerProperty(name); }
  bool HasColorProperty(std::u16string_view name) const { return HasIntegerProperty(name); }
  bool HasStringProperty(std::u16string_view name) const;
  int32_t GetIntegerPropertyValue(std::u16string_view name) const;
  std::u16string GetStringPropertyValue(std::u16string_view name) const;
  bool GetBoolPropertyValue(std::u16string_view name) const {
    return GetIntegerPropertyValue(name) != 0;
  }
  // 0x00BBGGRR as an opaque ARGB colour.
  uint32_t GetColorPropertyValue(std::u16string_view name) const;

 private:
  // Looked up by view: the placement code asks for some fifty names by literal for every shape.
  std::map<std::u16string, ShapePropertyValue, std::less<>> values_;
};

// The floating object with the shape's rectangle in twips.
class RtfFloatingObjectImportInfo : public FloatingObjectImportInfo {
 public:
  using FloatingObjectImportInfo::FloatingObjectImportInfo;
  int32_t Left() const { return left_; }
  void SetLeft(int32_t value) { left_ = value; }
  int32_t Right() const { return right_; }
  void SetRight(int32_t value) { right_ = value; }
  int32_t Top() const { return top_; }
  void SetTop(int32_t value) { top_ = value; }
  int32_t Bottom() const { return bottom_; }
  void SetBottom(int32_t value) { bottom_ = value; }
  int32_t RtfRotation() const { return rtf_rotation_; }
  void SetRtfRotation(int32_t value) { rtf_rotation_ = value; }

 private:
  int32_t left_ = 0;
  int32_t right_ = 0;
  int32_t top_ = 0;
  int32_t bottom_ = 0;
  int32_t rtf_rotation_ = 0;
};

// What the shape destinations of one "\shp" share.
struct ShapeState {
  explicit ShapeState(Importer& importer);
  RtfFloatingObjectImportInfo import_info;
  ShapeProperties properties;
  TextBoxContentType* text_box_content;  // owned by the model
};

class ShapeInstanceDestination : public DestinationBase {
 public:
  // The owning form, which starts a new shape.
  explicit ShapeInstanceDestination(Importer& importer);
  ShapeInstanceDestination(Importer& importer, std::shared_ptr<ShapeState> state);

  std::unique_ptr<DestinationBase> CreateClone() override;
  void BeforePopRtfState() override;
  void NestedGroupFinished(DestinationBase& nested) override;

  RtfFloatingObjectImportInfo& FloatingObjectImportInfo() const { return state_->import_info; }
  rtf::ShapeProperties& ShapeProperties() const { return state_->properties; }
  qw::FloatingObjectProperties& FloatingObject() const {
    return state_->import_info.FloatingObjectProperties();
  }
  qw::Shape& Shape() const { return state_->import_info.Shape(); }
  qw::TextBoxProperties& TextBoxProperties() const {
    return state_->import_info.TextBoxProperties();
  }
  TextBoxContentType* TextBoxContent() const { return state_->text_box_content; }
  const std::shared_ptr<ShapeState>& State() const { return state_; }

  // Whether a shape turned by the angle (1/65536 degree) lies on its side: 45° up to 135° and
  // 225° up to 315°.
  static bool ShouldSwapSize(int32_t angle);

  static const KeywordTranslatorTable& InstanceKeywordTable();

 protected:
  void ProcessControlCharCore(char16_t) override {}
  bool ProcessKeywordCore(std::string_view keyword, int32_t parameter_value,
                          bool has_parameter) override;
  const KeywordTranslatorTable* KeywordHT() const override { return &InstanceKeywordTable(); }

 private:
  void ApplyProperties();
  void PlaceObject();

  std::shared_ptr<ShapeState> state_;
};

class ShapeDestination : public ShapeInstanceDestination {
 public:
  using ShapeInstanceDestination::ShapeInstanceDestination;
  std::unique_ptr<DestinationBase> CreateClone() override;
  static const KeywordTranslatorTable& ShapeKeywordTable();

 protected:
  const KeywordTranslatorTable* KeywordHT() const override { return &ShapeKeywordTable(); }
};

class ShapePropertyDestination : public DestinationBase {
 public:
  ShapePropertyDestination(Importer& importer, std::shared_ptr<ShapeProperties> properties);
  std::unique_ptr<DestinationBase> CreateClone() override;
  void NestedGroupFinished(DestinationBase& nested) override;
  const std::u16string& PropertyName() const { return property_name_; }
  const std::shared_ptr<ShapeProperties>& Properties() const { return properties_; }

  static const KeywordTranslatorTable& PropertyKeywordTable();

 protected:
  void ProcessControlCharCore(char16_t) override {}
  bool ProcessKeywordCore(std::string_view keyword, int32_t parameter_value,
                          bool has_parameter) override;
  const KeywordTranslatorTable* KeywordHT() const override { return &PropertyKeywordTable(); }

 private:
  std::shared_ptr<ShapeProperties> properties_;
  std::u16string property_name_;
};

class ShapePropertyNameDestination
    : public ClonedStringValueDestination<ShapePropertyNameDestination> {
 public:
  using ClonedStringValueDestination::ClonedStringValueDestination;
};

class ShapePropertyIntegerValueDestination : public DestinationBase {
 public:
  using DestinationBase::DestinationBase;
  std::unique_ptr<DestinationBase> CreateClone() override;
  void BeforePopRtfState() override;
  int32_t Value() const { return value_; }

 protected:
  void ProcessCharCore(char16_t ch) override;

 private:
  int32_t value_ = 0;
  std::u16string str_value_;
};

class ShapePropertyStringValueDestination : public DestinationBase {
 public:
  using DestinationBase::DestinationBase;
  std::unique_ptr<DestinationBase> CreateClone() override;
  const std::u16string& Value() const { return value_; }

 protected:
  void ProcessCharCore(char16_t ch) override { value_.push_back(ch); }

 private:
  std::u16string value_;
};

class ShapePropertyPIBDestination : public DestinationBase {
 public:
  using DestinationBase::DestinationBase;
  std::unique_ptr<DestinationBase> CreateClone() override;
  void NestedGroupFinished(DestinationBase& nested) override;
  const std::shared_ptr<rtf::ImageInfo>& ImageInfo() const { return image_info_; }

 protected:
  void ProcessControlCharCore(char16_t) override {}
  bool ProcessKeywordCore(std::string_view keyword, int32_t parameter_value,
                          bool has_parameter) override;

 private:
  std::shared_ptr<rtf::ImageInfo> image_info_;
};

// The text box story: formatted paragraphs, pictures, fields and tables, no section words.
class ShapeTextDestination : public DestinationPieceTable {
 public:
  ShapeTextDestination(Importer& importer, TextBoxContentType& content);
  std::unique_ptr<DestinationBase> CreateClone() override;

 private:
  TextBoxContentType* content_;  // owned by the model
};

}  // namespace qw::rtf
