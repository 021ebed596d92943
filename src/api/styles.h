// The document's character, paragraph and table styles as the document API shows them: live views
// of the model's style collections that wrap each style they hand out in a new object, so two reads
// of one style give two objects over one model style (compare their InnerStyle).
//
// A style made by CreateNew belongs to no collection until Add; until then the document object
// keeps it, so that what its undoable changes recorded stays valid. Style objects check on every
// call that their model style is still the document's (in its collection or still waiting to be
// added); after the content is replaced they raise "Error: this document is no longer valid".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "api/character_properties.h"
#include "api/paragraph_properties.h"
#include "api/table_properties.h"

namespace qw {

class CharacterStyle;
class NativeDocument;
class ParagraphStyle;
class StyleBase;
class StyleCollectionBase;
class TableStyle;
class IRichEditParagraphStyle;
class IRichEditTableStyle;

class IRichEditCharacterStyle : public virtual IRichEditCharacterPropertiesBase {
 public:
  virtual bool IsDeleted() const = 0;
  virtual std::shared_ptr<IRichEditParagraphStyle> LinkedStyle() const = 0;
  virtual std::u16string Name() const = 0;
  virtual std::shared_ptr<IRichEditCharacterStyle> Parent() const = 0;
  virtual bool Primary() const = 0;
  // Replaces the style's link; linking copies the paragraph style's character formatting into
  // this one (one undo step). A deleted style on either side raises.
  virtual void SetLinkedStyle(const std::shared_ptr<IRichEditParagraphStyle>& value) = 0;
  virtual void SetName(const std::u16string& value) = 0;
  // A descendant as parent raises "Error: invalid parent style assignment caused circular
  // reference".
  virtual void SetParent(const std::shared_ptr<IRichEditCharacterStyle>& value) = 0;
  // Not an undo step.
  virtual void SetPrimary(bool value) = 0;
  virtual const CharacterStyle& InnerStyle() const = 0;
};

class IRichEditParagraphPropertiesWithTabs {
 public:
  virtual ~IRichEditParagraphPropertiesWithTabs() = default;
  virtual TabInfoCollectionPtr BeginUpdateTabs(bool only_own_tabs) = 0;
  virtual void EndUpdateTabs(const TabInfoCollectionPtr& tabs) = 0;
  virtual std::shared_ptr<IRichEditParagraphProperties> ParagraphProperties() const = 0;
};

class IRichEditParagraphStyle : public virtual IRichEditParagraphPropertiesWithTabs {
 public:
  virtual std::shared_ptr<IRichEditCharacterPropertiesBase> CharacterProperties() const = 0;
  virtual bool IsDeleted() const = 0;
  virtual std::shared_ptr<IRichEditCharacterStyle> LinkedStyle() const = 0;
  virtual int32_t ListLevelIndex() const = 0;
  virtual std::u16string Name() const = 0;
  virtual std::shared_ptr<IRichEditParagraphStyle> NextStyle() const = 0;
  virtual int32_t NumberingListIndex() const = 0;
  virtual std::shared_ptr<IRichEditParagraphStyle> Parent() const = 0;
  virtual bool Primary() const = 0;
  virtual void SetLinkedStyle(const std::shared_ptr<IRichEditCharacterStyle>& value) = 0;
  // A level outside 0 .. 8 raises the argument error.
  virtual void SetListLevelIndex(int32_t value) = 0;
  virtual void SetName(const std::u16string& value) = 0;
  virtual void SetNextStyle(const std::shared_ptr<IRichEditParagraphStyle>& value) = 0;
  // On a style of the document, an index at or past the number of lists raises
  // "NumberingListIndex refers to a list that does not exist."; below -1 the argument error.
  virtual void SetNumberingListIndex(int32_t value) = 0;
  virtual void SetParent(const std::shared_ptr<IRichEditParagraphStyle>& value) = 0;
  virtual void SetPrimary(bool value) = 0;
  virtual const ParagraphStyle& InnerStyle() const = 0;
};

class IRichEditTableConditionalStyle {
 public:
  virtual ~IRichEditTableConditionalStyle() = default;
  // Each made on first read and kept.
  virtual std::shared_ptr<IRichEditCharacterPropertiesBase> CharacterProperties() = 0;
  virtual std::shared_ptr<IRichEditParagraphProperties> ParagraphProperties() = 0;
  virtual std::shared_ptr<IRichEditTableCellPropertiesBase> TableCellProperties() = 0;
  virtual std::shared_ptr<IRichEditTablePropertiesBase> TableProperties() = 0;
};

class IRichEditTableConditionalStyleProperties {
 public:
  virtual ~IRichEditTableConditionalStyleProperties() = default;
  // Nothing until CreateConditionalStyle made the condition's object here, even when the model
  // style has formatting for it.
  virtual std::shared_ptr<IRichEditTableConditionalStyle> Items(
      RichEditConditionalTableStyleFormattingType condition) const = 0;
  virtual std::shared_ptr<IRichEditTableStyle> Owner() const = 0;
  // Gives the model style the condition's formatting when it has none (one undo step) and hands
  // out the condition's object, the same one each time.
  virtual std::shared_ptr<IRichEditTableConditionalStyle> CreateConditionalStyle(
      RichEditConditionalTableStyleFormattingType condition) = 0;
};

class IRichEditTableStyle {
 public:
  virtual ~IRichEditTableStyle() = default;
  virtual std::shared_ptr<IRichEditCharacterPropertiesBase> CharacterProperties() const = 0;
  virtual std::shared_ptr<IRichEditTableConditionalStyleProperties> ConditionalStyleProperties()
      const = 0;
  virtual bool IsDeleted() const = 0;
  virtual std::u16string Name() const = 0;
  virtual std::shared_ptr<IRichEditTableStyle> Parent() const = 0;
  virtual std::shared_ptr<IRichEditParagraphProperties> ParagraphProperties() const = 0;
  virtual std::shared_ptr<IRichEditTableCellPropertiesBase> TableCellProperties() const = 0;
  virtual std::shared_ptr<IRichEditTablePropertiesBase> TableProperties() const = 0;
  virtual void SetName(const std::u16string& value) = 0;
  virtual void SetParent(const std::shared_ptr<IRichEditTableStyle>& value) = 0;
  virtual const TableStyle& InnerStyle() const = 0;
};

template <typename Style>
class IRichEditStyleCollection {
 public:
  virtual ~IRichEditStyleCollection() = default;
  virtual int32_t Count() const = 0;
  // An index outside 0 .. Count - 1 raises "Argument out of range".
  virtual std::shared_ptr<Style> GetItem(int32_t index) const = 0;
  // The first style of that exact name (case counts, deleted styles too), or none.
  virtual std::shared_ptr<Style> GetItem(std::u16string_view name) const = 0;
  // A style of CreateNew joins the collection (after its parents that wait too), one undo step;
  // a style already in it, deleted or not, is left as it is. Names are not compared.
  virtual void Add(const std::shared_ptr<Style>& style) = 0;
  // A new style with no name and no parent, in no collection until Add.
  virtual std::shared_ptr<Style> CreateNew() = 0;
  // Marks the style deleted and re-points what used it, one undo step; it stays in the list. A
  // style not in the collection is ignored.
  virtual void Delete(const std::shared_ptr<Style>& style) = 0;
};

class IRichEditCharacterStyleCollection : public IRichEditStyleCollection<IRichEditCharacterStyle> {
};
class IRichEditParagraphStyleCollection : public IRichEditStyleCollection<IRichEditParagraphStyle> {
};
class IRichEditTableStyleCollection : public IRichEditStyleCollection<IRichEditTableStyle> {};

// Between the model's styles and the API's, for the objects that show a style (runs, paragraphs,
// tables): an object over the document's style (none for none or a style the document lacks), and
// the document's style behind an API object. A style of another document, one not added yet or
// none raises the argument error.
std::shared_ptr<IRichEditCharacterStyle> GetNativeCharacterStyle(NativeDocument& document,
                                                                 CharacterStyle* style);
std::shared_ptr<IRichEditParagraphStyle> GetNativeParagraphStyle(NativeDocument& document,
                                                                 ParagraphStyle* style);
std::shared_ptr<IRichEditTableStyle> GetNativeTableStyle(NativeDocument& document,
                                                         TableStyle* style);
CharacterStyle& GetInnerCharacterStyle(NativeDocument& document,
                                       const std::shared_ptr<IRichEditCharacterStyle>& style);
ParagraphStyle& GetInnerParagraphStyle(NativeDocument& document,
                                       const std::shared_ptr<IRichEditParagraphStyle>& style);
TableStyle& GetInnerTableStyle(NativeDocument& document,
                               const std::shared_ptr<IRichEditTableStyle>& style);

// The document object's part: what its style objects stand on, let go with the content.
class NativeStyles {
 public:
  explicit NativeStyles(NativeDocument& document);
  ~NativeStyles();
  NativeStyles(const NativeStyles&) = delete;
  NativeStyles& operator=(const NativeStyles&) = delete;

  std::shared_ptr<IRichEditCharacterStyleCollection> CharacterStyles() const {
    return character_styles_;
  }
  std::shared_ptr<IRichEditParagraphStyleCollection> ParagraphStyles() const {
    return paragraph_styles_;
  }
  std::shared_ptr<IRichEditTableStyleCollection> TableStyles() const { return table_styles_; }
  // The content goes: links of styles never added are taken off the model, which lives still.
  void Release();

  struct Scope;

 private:
  std::shared_ptr<Scope> scope_;
  std::shared_ptr<IRichEditCharacterStyleCollection> character_styles_;
  std::shared_ptr<IRichEditParagraphStyleCollection> paragraph_styles_;
  std::shared_ptr<IRichEditTableStyleCollection> table_styles_;
};

}  // namespace qw
