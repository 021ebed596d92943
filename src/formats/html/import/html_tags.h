// The tag objects of the HTML reader: the base every tag class derives from, with its attribute
// handlers and its fixed opening sequence, and the factory that makes the tag for an identifier.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/html/css/css_application.h"
#include "formats/html/import/html_element.h"

namespace qw {
class IUriStreamService;
class CharacterFormattingBase;
class CssProperties;
}  // namespace qw

namespace qw::html {

class HtmlImporter;

class TagBase : public ICssStyledTag {
 public:
  explicit TagBase(HtmlImporter& importer);
  virtual ~TagBase();
  TagBase(const TagBase&) = delete;
  TagBase& operator=(const TagBase&) = delete;

  HtmlImporter& Importer() const { return *importer_; }
  HtmlTagNameId Name() const { return name_; }
  int32_t NameId() const override { return static_cast<int32_t>(name_); }
  // The id attribute in upper case, as selectors compare it.
  const std::u16string& Id() const override { return upper_id_; }
  // The id attribute as written: a bookmark made from it keeps its case, so "#id" links reach it.
  const std::u16string& WrittenId() const { return id_; }
  const std::vector<std::u16string>& Classes() const override { return classes_; }
  // The declarations of the style attribute; null when it sets nothing.
  const CssProperties* StyleAttributeProperties() const {
    return style_attribute_properties_.get();
  }
  // The attributes attribute selectors test; kept only when the document has style rules.
  const std::vector<CssElementAttribute>& CssAttributes() const { return css_attributes_; }
  CharacterFormattingBase& SavedCharacterFormatting() const { return *character_formatting_; }

  virtual bool CanAppendToTagStack() const { return true; }
  virtual bool ShouldBeIgnored() const { return false; }
  virtual bool ApplyStylesToInnerHtml() const { return true; }
  // Whether the tag pushes an entry for another with the same identifier to close first.
  virtual bool IsParagraphTag() const { return false; }
  virtual bool IsAnchorTag() const { return false; }
  virtual bool IsPreformattedTag() const { return false; }

  // The opening sequence: attributes, the tag's own and CSS formatting, its effect, then
  // AfterOpenTagProcess.
  void OpenTagProcess();
  virtual void ApplyProperties();
  virtual void ApplyTagProperties() = 0;
  virtual uint32_t ApplyCssProperties();
  virtual void FunctionalTagProcess() {}
  virtual void AfterOpenTagProcess() {}
  virtual void EmptyTagProcess();
  // Runs before anything else for every element of the tag: list and table tags close the open
  // tags their element ends implicitly.
  virtual void DeleteOldOpenTag() {}
  virtual void BeforeDeleteTagFromStack(int32_t index_of_deleted_tag);
  virtual bool DecodeStringContent(std::u16string_view, std::u16string&) { return false; }
  virtual void AppendContent(std::u16string_view text, bool use_raw_text);
  virtual int32_t GetStartIndexAllowedSearchScope() const { return 0; }
  virtual bool CanInsertParagraph() const;
  // Ends the current paragraph and formats it with the position's paragraph formatting.
  void ParagraphFunctionalProcess();
  // The value resolved against the base when the base is an absolute address, else read alone;
  // a file address as the file address of its local path; the value unchanged when it is no
  // address.
  virtual std::u16string GetAbsoluteUri(std::u16string_view base_uri,
                                        std::u16string_view value) const;

 protected:
  // An attribute by its upper-case name; false for one the tag does not read.
  virtual bool ProcessAttribute(std::u16string_view name, const std::u16string& value);
  virtual void ProcessAttributes();
  // Paragraph spacing and indents back to the enclosing tag's.
  void RestoreParentSpacing();
  // A block's dir attribute ("rtl" or "ltr", any case): true when the name is DIR. What it read
  // goes to the paragraph through ApplyDirection.
  bool ReadDirection(std::u16string_view name, std::u16string_view value);
  void ApplyDirection();

 private:
  HtmlImporter* importer_;
  HtmlTagNameId name_;
  std::vector<std::u16string> classes_;
  std::unique_ptr<CharacterFormattingBase> character_formatting_;
  std::u16string id_;
  std::u16string upper_id_;
  std::unique_ptr<CssProperties> style_attribute_properties_;
  std::vector<CssElementAttribute> css_attributes_;
  bool has_style_attribute_ = false;
  enum class Direction : uint8_t { Unset, LeftToRight, RightToLeft } direction_ = Direction::Unset;
};

// The tag for the importer's current element; null when the identifier has none (Unknown,
// Style, Col, ColGroup, an unregistered namespace).
std::unique_ptr<TagBase> CreateTag(HtmlImporter& importer, HtmlTagNameId id);
// The tags that build tables (table, tr, td, th, caption); null for any other identifier.
std::unique_ptr<TagBase> CreateTableTag(HtmlImporter& importer, HtmlTagNameId id);
// The img tag.
std::unique_ptr<TagBase> CreateImageTag(HtmlImporter& importer);
// Whether the address carries its picture ("data:", in any case).
bool IsDataAddress(std::u16string_view uri);
// The bytes of a resolved address; web addresses go through the service, which asks the user's
// consent.
std::optional<std::vector<uint8_t>> ReadPictureAddress(std::u16string_view address,
                                                       IUriStreamService* service);
// Whether a namespaced tag's raw text names a tag of a registered namespace declared in the
// document ("o:p" with xmlns:o of the Office namespace).
bool NamespaceContains(HtmlImporter& importer, std::u16string_view raw_text);

}  // namespace qw::html
