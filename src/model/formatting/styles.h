// Paragraph and character styles, their collections with the built-in styles, and the links
// between a paragraph style and a character style.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "model/formatting/character_properties.h"
#include "model/formatting/frame_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/style_base.h"
#include "model/formatting/style_reference_owner.h"
#include "model/formatting/tab_properties.h"

namespace qw {

class CharacterStyle;
class ParagraphStyle;
class StyleLinkManager;

// The undoable style change of one paragraph (run) of a story, addressed by its index so that the
// item stays valid when paragraph and run objects are rebuilt.
void ChangeParagraphStyleIndex(CustomPieceTable& piece_table, int32_t paragraph_index,
                               int32_t style_index);
void ChangeCharacterStyleIndex(CustomPieceTable& piece_table, int32_t run_index,
                               int32_t style_index);

// A change to a style's own properties re-lays-out the whole document.
DocumentModelChangeActions StyleChangeActions();

// The base of every style that carries paragraph properties: paragraph styles here, table and
// table-cell styles elsewhere.
class ParagraphPropertiesBasedStyle : public StyleBase,
                                      public IPropertiesOwner<qw::ParagraphProperties>,
                                      public IPropertiesOwner<qw::FrameProperties>,
                                      public IObtainAffectedRangeListener {
 public:
  ParagraphPropertiesBasedStyle(CustomDocumentModel* document_model,
                                ParagraphPropertiesBasedStyle* parent, std::u16string style_name);
  ~ParagraphPropertiesBasedStyle() override;
  IObtainAffectedRangeListener* ObtainAffectedRangeListener() override { return this; }

  DocumentModelChangeActions GetBatchUpdateChangeActions() const override {
    return StyleChangeActions();
  }
  ParagraphPropertiesBasedStyle* Parent() const {
    return static_cast<ParagraphPropertiesBasedStyle*>(StyleBase::Parent());
  }

  qw::ParagraphProperties& ParagraphProperties() { return *paragraph_properties_; }
  const qw::ParagraphProperties& ParagraphProperties() const { return *paragraph_properties_; }
  TabProperties& Tabs() { return *tabs_; }
  const TabProperties& Tabs() const { return *tabs_; }
  // Null until CreateFrameProperties.
  qw::FrameProperties* FrameProperties() const { return frame_properties_.get(); }
  qw::FrameProperties& CreateFrameProperties();

  // Raise "Error: using deleted style" for a deleted style. Not a copy; null when no level of the
  // chain uses the option.
  const qw::ParagraphProperties* GetParagraphProperties(UsedParagraphFormattingOption option) const;
  MergedParagraphProperties GetMergedParagraphProperties() const;
  MergedParagraphProperties GetMergedWithDefaultParagraphProperties() const;
  // Null when the style has no frame properties of its own.
  std::unique_ptr<MergedFrameProperties> GetMergedFrameProperties() const;
  // Own stops merged over the parent's when there are any, else the parent's.
  virtual std::unique_ptr<TabFormattingInfo> GetTabs() const;

  void MergePropertiesWithParent() override;
  void CopyProperties(const StyleBase& source) override;

  // The properties' owner: changes are undone through the properties' handle.
  CustomPieceTable* GetPieceTable() const override { return PieceTable(); }
  void OnPropertiesChanged(qw::ParagraphProperties& properties) override;
  void OnPropertiesChanged(qw::FrameProperties& properties) override;
  // A style change affects the whole document.
  void NotifyObtainAffectedRange(ObtainAffectedRangeEventArgs& args) override;

 private:
  std::unique_ptr<qw::ParagraphProperties> paragraph_properties_;
  std::unique_ptr<TabProperties> tabs_;
  std::unique_ptr<qw::FrameProperties> frame_properties_;
};

class ParagraphStyle : public ParagraphPropertiesBasedStyle,
                       public IPropertiesOwner<qw::CharacterProperties> {
 public:
  ParagraphStyle(CustomDocumentModel* document_model, ParagraphStyle* parent,
                 std::u16string style_name);
  ~ParagraphStyle() override;
  IObtainAffectedRangeListener* ObtainAffectedRangeListener() override { return this; }

  StyleType GetStyleType() const override { return StyleType::ParagraphStyle; }
  ParagraphStyle* Parent() const { return static_cast<ParagraphStyle*>(StyleBase::Parent()); }

  qw::CharacterProperties& CharacterProperties() { return *character_properties_; }
  const qw::CharacterProperties& CharacterProperties() const { return *character_properties_; }

  bool AutoUpdate() const { return auto_update_; }
  void SetAutoUpdate(bool value);  // undoable
  void FlipAutoUpdate() { auto_update_ = !auto_update_; }
  ParagraphStyle* NextParagraphStyle() const { return next_paragraph_style_; }
  void SetNextParagraphStyle(ParagraphStyle* style);  // undoable
  // Core stores it; the setter above records the undo item that sets it through this.
  void SetNextParagraphStyleCore(ParagraphStyle* style) { next_paragraph_style_ = style; }

  // -1: the parent's applies; -2: numbering switched off here.
  int32_t GetOwnNumberingListIndex() const { return numbering_list_index_; }
  int32_t GetOwnListLevelIndex() const { return list_level_index_; }
  // Both change the numbers of the style's paragraphs.
  void SetNumberingListIndex(int32_t index);
  void SetNumberingListLevelIndex(int32_t index);
  int32_t GetNumberingListIndex() const;
  int32_t GetListLevelIndex() const;

  CharacterStyle* LinkedStyle() const;
  bool HasLinkedStyle() const { return LinkedStyle() != nullptr; }

  MergedCharacterProperties GetMergedCharacterProperties() const;
  MergedCharacterProperties GetMergedWithDefaultCharacterProperties() const;
  // Own stops over the parent chain's.
  std::unique_ptr<TabFormattingInfo> GetTabs() const override;

  // Only the paragraph properties: character properties, tabs and frame stay as they are.
  void MergePropertiesWithParent() override;
  int32_t Copy(CustomDocumentModel& target) override;
  void CopyProperties(const StyleBase& source) override;
  std::unique_ptr<ParagraphStyle> CreateCopy(CustomDocumentModel& target) const;
  void CopyTo(ParagraphStyle& target) const;

  CustomPieceTable* GetPieceTable() const override { return PieceTable(); }
  using ParagraphPropertiesBasedStyle::OnPropertiesChanged;
  void OnPropertiesChanged(qw::CharacterProperties& properties) override;

 private:
  std::unique_ptr<qw::CharacterProperties> character_properties_;
  bool auto_update_ = false;
  ParagraphStyle* next_paragraph_style_ = nullptr;  // not owned
  int32_t numbering_list_index_ = -1;
  int32_t list_level_index_ = 0;
  bool copying_ = false;  // while Copy makes this style's copy
};

class CharacterStyle : public StyleBase,
                       public IPropertiesOwner<qw::CharacterProperties>,
                       public IObtainAffectedRangeListener {
 public:
  CharacterStyle(CustomDocumentModel* document_model, CharacterStyle* parent,
                 std::u16string style_name);
  ~CharacterStyle() override;
  IObtainAffectedRangeListener* ObtainAffectedRangeListener() override { return this; }

  StyleType GetStyleType() const override { return StyleType::CharacterStyle; }
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override {
    return StyleChangeActions();
  }
  CharacterStyle* Parent() const { return static_cast<CharacterStyle*>(StyleBase::Parent()); }
  qw::CharacterProperties& CharacterProperties() { return *character_properties_; }
  const qw::CharacterProperties& CharacterProperties() const { return *character_properties_; }
  ParagraphStyle* LinkedStyle() const;
  bool HasLinkedStyle() const { return LinkedStyle() != nullptr; }

  MergedCharacterProperties GetMergedCharacterProperties() const;
  MergedCharacterProperties GetMergedWithDefaultCharacterProperties() const;

  void MergePropertiesWithParent() override;
  int32_t Copy(CustomDocumentModel& target) override;
  void CopyProperties(const StyleBase& source) override;
  std::unique_ptr<CharacterStyle> CreateCopy(CustomDocumentModel& target) const;
  void CopyTo(CharacterStyle& target) const;

  CustomPieceTable* GetPieceTable() const override { return PieceTable(); }
  void OnPropertiesChanged(qw::CharacterProperties& properties) override;
  void NotifyObtainAffectedRange(ObtainAffectedRangeEventArgs& args) override;

 private:
  std::unique_ptr<qw::CharacterProperties> character_properties_;
  bool copying_ = false;  // while Copy makes this style's copy
};

class ParagraphStyleCollection : public StyleCollectionBase {
 public:
  static constexpr const char16_t* kDefaultStyleName = u"Normal";
  explicit ParagraphStyleCollection(CustomDocumentModel* document_model);

  ParagraphStyle* GetItem(int32_t index) const {
    return static_cast<ParagraphStyle*>(GetItemBase(index));
  }
  ParagraphStyle* DefaultItem() const { return static_cast<ParagraphStyle*>(DefaultItemBase()); }
  ParagraphStyle* GetStyleByName(std::u16string_view name) const {
    return static_cast<ParagraphStyle*>(GetStyleByNameBase(name));
  }
  // "Heading n" with its linked "Heading n Char", made once on first request.
  int32_t GetHeadingParagraphStyle(int32_t level);
  int32_t CreateTocStyle(int32_t level);
  // -1 until CreateTocStyle made it.
  int32_t GetTocStyle(int32_t level) const;

 protected:
  std::unique_ptr<StyleBase> CreateDefaultItem() override;
  void RemoveStyleReferences(StyleBase* deleted) override;
  void RemoveStyleReferencesInPieceTable(CustomPieceTable& piece_table,
                                         StyleBase* deleted) override;
};

class CharacterStyleCollection : public StyleCollectionBase {
 public:
  static constexpr const char16_t* kDefaultStyleName = u"Default Paragraph Font";
  static constexpr const char16_t* kLineNumberStyleName = u"Line Number";
  static constexpr const char16_t* kHyperlinkStyleName = u"Hyperlink";
  explicit CharacterStyleCollection(CustomDocumentModel* document_model);

  CharacterStyle* GetItem(int32_t index) const {
    return static_cast<CharacterStyle*>(GetItemBase(index));
  }
  CharacterStyle* DefaultItem() const { return static_cast<CharacterStyle*>(DefaultItemBase()); }
  CharacterStyle* GetStyleByName(std::u16string_view name) const {
    return static_cast<CharacterStyle*>(GetStyleByNameBase(name));
  }

 protected:
  std::unique_ptr<StyleBase> CreateDefaultItem() override;
  void RemoveStyleReferencesInPieceTable(CustomPieceTable& piece_table,
                                         StyleBase* deleted) override;
};

// At most one link per style, in both directions.
class StyleLinkManager {
 public:
  explicit StyleLinkManager(CustomDocumentModel* document_model)
      : document_model_(document_model) {}

  // Nothing when either style is linked already; raises for a deleted style. Copies the paragraph
  // style's character properties into the character style, then links, as one undoable change.
  void CreateLink(ParagraphStyle* paragraph_style, CharacterStyle* character_style);
  // …Core change only the link tables; the public members check the styles first.
  void CreateLinkCore(ParagraphStyle* paragraph_style, CharacterStyle* character_style);
  void DeleteLinkCore(ParagraphStyle* paragraph_style, CharacterStyle* character_style);
  // Raise the argument error when the style has no link.
  void DeleteLink(CharacterStyle* character_style);
  void DeleteLink(ParagraphStyle* paragraph_style);
  ParagraphStyle* GetLinkedParagraphStyle(const CharacterStyle* style) const;
  CharacterStyle* GetLinkedCharacterStyle(const ParagraphStyle* style) const;
  bool HasLinkedParagraphStyle(const CharacterStyle* style) const {
    return GetLinkedParagraphStyle(style) != nullptr;
  }
  bool HasLinkedCharacterStyle(const ParagraphStyle* style) const {
    return GetLinkedCharacterStyle(style) != nullptr;
  }

 private:
  CustomDocumentModel* document_model_;  // not owned
  std::unordered_map<const ParagraphStyle*, CharacterStyle*> paragraph_to_character_;
  std::unordered_map<const CharacterStyle*, ParagraphStyle*> character_to_paragraph_;
};

}  // namespace qw
