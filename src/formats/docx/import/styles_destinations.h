// The styles part: the document defaults and the paragraph and character styles, matched to the
// model's styles by name; ids only resolve references inside the package.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "formats/docx/import/body_destinations.h"

namespace qw {
class CharacterFormattingBase;
class ParagraphFormattingBase;
class TabFormattingInfo;
class ParagraphFrameFormattingBase;
class TableStyle;
enum class RichEditConditionalTableStyleFormattingType : uint8_t;
}  // namespace qw

namespace qw::docx {

class StylesDestination final : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;
};

class DocumentDefaultsDestination final : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;
};

class DefaultRunPropertiesDestination final : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;
};

class DefaultParagraphPropertiesDestination final : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;
};

class StyleDestination final : public ElementDestination {
 public:
  explicit StyleDestination(Importer& importer);
  ~StyleDestination() override;
  void ProcessElementOpen(XmlReader& reader) override;
  void ProcessElementClose(XmlReader& reader) override;

  CharacterFormattingBase& CharacterFormatting() const { return *character_formatting_; }
  ParagraphFormattingBase& ParagraphFormatting() const { return *paragraph_formatting_; }
  // The tab stops of the style's pPr, given to the style when it is made.
  void SetTabs(const TabFormattingInfo& tabs);
  // The frame of the style's pPr, given to a paragraph style when it is made.
  void SetFrame(const ParagraphFrameFormattingBase& frame);
  void SetName(std::string value) { name_ = std::move(value); }
  void SetParentId(std::string value) { parent_id_ = std::move(value); }
  void SetLinkedId(std::string value) { linked_id_ = std::move(value); }
  void SetNextId(std::string value) { next_id_ = std::move(value); }
  void SetHidden(bool value) { hidden_ = value; }
  void SetSemiHidden(bool value) { semi_hidden_ = value; }
  void SetPrimary(bool value) { primary_ = value; }
  // The list the style's pPr names, read when that pPr closes.
  void TakeNumbering();
  // The table, row and cell properties of a table or table-cell style, gathered until the
  // style is made.
  TableStyle& TableFormatting();
  // A tblStylePr read: a later one of the same type replaces an earlier one.
  void AddCondition(RichEditConditionalTableStyleFormattingType type,
                    std::unique_ptr<TableStyle> formatting);

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;

 private:
  int32_t ImportParagraphStyle();
  int32_t ImportCharacterStyle();
  int32_t ImportNumberingStyle();
  int32_t ImportTableStyle();
  int32_t ImportTableCellStyle();
  // The index of the style read: the model's default style of the kind when this is the file's
  // default and the model's is not taken yet, else the style of the name (added when missing);
  // the style gets the name and the flags read. A new style is made for `model`, the tier its
  // kind is made at.
  template <typename Style, typename Collection, typename Model>
  int32_t ImportStyle(Collection& styles, Model& model, bool (Importer::*take_default)());

  std::unique_ptr<CharacterFormattingBase> character_formatting_;
  std::unique_ptr<ParagraphFormattingBase> paragraph_formatting_;
  std::unique_ptr<TabFormattingInfo> tabs_;
  std::unique_ptr<ParagraphFrameFormattingBase> frame_;
  std::unique_ptr<TableStyle> table_formatting_;
  std::vector<std::pair<RichEditConditionalTableStyleFormattingType, std::unique_ptr<TableStyle>>>
      conditions_;
  std::string id_;
  std::string type_;
  std::string name_;
  std::string parent_id_;
  std::string linked_id_;
  std::string next_id_;
  bool is_default_ = false;
  bool hidden_ = false;
  bool semi_hidden_ = false;
  bool primary_ = false;
  int32_t numbering_id_;
  int32_t list_level_ = 0;
};

// A style's pPr: its setters go to the style's record and its numPr to the style.
class StyleParagraphPropertiesDestination final : public ParagraphPropertiesDestination {
 public:
  using ParagraphPropertiesDestination::ParagraphPropertiesDestination;
  void ProcessElementOpen(XmlReader& reader) override;
  void ProcessElementClose(XmlReader& reader) override;
};

}  // namespace qw::docx
