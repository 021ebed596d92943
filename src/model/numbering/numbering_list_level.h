// The levels of numbering lists.
//
// A ListLevel owns everything that says how paragraphs at one depth of a list look and count: its
// list level properties (format, display pattern, start, restart rules), the paragraph properties
// numbered paragraphs take from it, the character properties of the number and its tab stops.
// An OverrideListLevel is a full level that one list instance puts in place of its abstract list's
// level. A NumberingListReferenceLevel owns no formatting: it forwards every read and write to the
// level of the same index of its instance's abstract list and keeps only its own start override,
// so formatting it formats every instance of that abstract list.
//
// Every level reaches its formatting through FormattingLevel(): the level itself, or the referenced
// one. Reads come from the merged records (own values over the document defaults), writes go to the
// own undoable property objects, whose changes are recorded on the main story.
#pragma once

#include <cstdint>
#include <memory>

#include "model/formatting/character_properties.h"
#include "model/formatting/list_level_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/tab_properties.h"

namespace qw {

class ListLevel;
class NumberingList;
class ParagraphStyle;
class SimpleDocumentModel;

// What every level offers to read: the formatting that numbered paragraphs at its depth take.
class IListLevel {
 public:
  virtual SimpleDocumentModel* DocumentModel() const = 0;
  virtual qw::ListLevelProperties& ListLevelProperties() const = 0;
  virtual qw::ParagraphProperties& ParagraphProperties() const = 0;
  virtual const ParagraphStyle* GetParagraphStyle() const = 0;
  virtual qw::CharacterProperties& CharacterProperties() const = 0;
  virtual bool BulletLevel() const = 0;
  virtual TabProperties& Tabs() const = 0;

 protected:
  ~IListLevel() = default;
};

// The start override a list instance keeps per level.
class IOverrideListLevel {
 public:
  virtual bool OverrideStart() const = 0;
  virtual int32_t NewStart() const = 0;
  virtual void SetNewStart(int32_t value) = 0;
  virtual void SetOverrideStart(bool value) = 0;

 protected:
  ~IOverrideListLevel() = default;
};

// What the layout asks of a level: the document's font cache index of its number's font.
class IInternalListLevel {
 public:
  virtual int32_t FontCacheIndex() const = 0;

 protected:
  ~IInternalListLevel() = default;
};

// Reads the merged character and paragraph values and writes the formatting level's own character
// and paragraph properties. BackColor is the background of the number's characters: a level does
// not offer the paragraph's.
class AbstractListLevel : public IListLevel,
                          public IOverrideListLevel,
                          public IInternalListLevel,
                          public CharacterValueSetters<AbstractListLevel>,
                          public ParagraphValueSetters<AbstractListLevel> {
 public:
  virtual ~AbstractListLevel() = default;
  AbstractListLevel() = default;
  AbstractListLevel(const AbstractListLevel&) = delete;
  AbstractListLevel& operator=(const AbstractListLevel&) = delete;

  // The level that owns the formatting this level shows.
  virtual ListLevel& FormattingLevel() const = 0;

  qw::ListLevelProperties& ListLevelProperties() const override;
  qw::ParagraphProperties& ParagraphProperties() const override;
  qw::CharacterProperties& CharacterProperties() const override;
  TabProperties& Tabs() const override;
  const ParagraphStyle* GetParagraphStyle() const override;
  SimpleDocumentModel* DocumentModel() const override;
  // A Bullet format, or a display pattern of exactly one character that holds no placeholder.
  bool BulletLevel() const override;

  // The start override of a list instance; a plain level has none.
  bool OverrideStart() const override { return false; }
  int32_t NewStart() const override { return -1; }
  void SetNewStart(int32_t) override {}
  void SetOverrideStart(bool) override {}

  const CharacterFormattingInfo& MergedCharacterFormatting() const;
  const ParagraphFormattingInfo& MergedParagraphFormatting() const;
  // Of the formatting level, so a reference level answers its abstract list's level.
  int32_t FontCacheIndex() const override;

  const CharacterFormattingInfo& CharacterValues() const override {
    return MergedCharacterFormatting();
  }
  template <typename V>
  void SetValue(const CharacterValue<V>& value, const V& new_value) {
    CharacterProperties().Set(value, new_value);
  }

  const ParagraphFormattingInfo& ParagraphValues() const override {
    return MergedParagraphFormatting();
  }
  template <typename V>
  void SetValue(const ParagraphValue<V>& value, const V& new_value) {
    ParagraphProperties().Set(value, new_value);
  }
  using CharacterValueSetters<AbstractListLevel>::Set;
  using ICharacterProperties::BackColor;
  using ICharacterProperties::SetBackColor;
  using ParagraphValueSetters<AbstractListLevel>::Set;
};

// The level of an abstract list: it owns its formatting.
class ListLevel : public AbstractListLevel,
                  public IPropertiesOwner<qw::ParagraphProperties>,
                  public IPropertiesOwner<qw::CharacterProperties>,
                  public IObtainAffectedRangeListener {
 public:
  explicit ListLevel(SimpleDocumentModel& document_model);
  ~ListLevel() override;

  ListLevel& FormattingLevel() const override { return const_cast<ListLevel&>(*this); }
  qw::ListLevelProperties& OwnListLevelProperties() const { return list_level_properties_; }
  qw::ParagraphProperties& OwnParagraphProperties() const { return paragraph_properties_; }
  qw::CharacterProperties& OwnCharacterProperties() const { return character_properties_; }
  TabProperties& OwnTabs() const { return tabs_; }
  SimpleDocumentModel* OwnDocumentModel() const { return document_model_; }

  int32_t ParagraphStyleIndex() const { return paragraph_style_index_; }
  // Forgets the merged paragraph formatting and resets every formatting cache of the document.
  void SetParagraphStyleIndex(int32_t value);
  const ParagraphStyle* OwnParagraphStyle() const;

  // The four records and the paragraph style index of `source`; not the start override.
  void CopyFrom(const AbstractListLevel& source);
  virtual std::unique_ptr<ListLevel> CreateLevel() const;
  std::unique_ptr<ListLevel> Clone() const;

  // Equal records; the same paragraph style index within one document, else styles of one name.
  bool Equals(const ListLevel& other) const;

  const CharacterFormattingInfo& OwnMergedCharacterFormatting() const;
  const ParagraphFormattingInfo& OwnMergedParagraphFormatting() const;
  MergedCharacterProperties GetMergedCharacterProperties() const;
  MergedParagraphProperties GetMergedParagraphProperties() const;

  // The properties' owner: changes are recorded on the main story and relay out all of it.
  CustomPieceTable* GetPieceTable() const override;
  void OnPropertiesChanged(qw::ParagraphProperties& properties) override;
  void OnPropertiesChanged(qw::CharacterProperties& properties) override;
  IObtainAffectedRangeListener* ObtainAffectedRangeListener() override { return this; }
  void NotifyObtainAffectedRange(ObtainAffectedRangeEventArgs& args) override;

 private:
  void OnParagraphStyleChanged();

  SimpleDocumentModel* document_model_;  // not owned
  // Held in the level, as a document makes and clears levels by the thousand; mutable because
  // even a const level hands out its own records for writing, as every level reader expects.
  mutable qw::ParagraphProperties paragraph_properties_;
  mutable qw::CharacterProperties character_properties_;
  mutable qw::ListLevelProperties list_level_properties_;
  mutable TabProperties tabs_;
  int32_t paragraph_style_index_ = -1;
  mutable int32_t merged_character_formatting_cache_index_ = -1;
  mutable int32_t merged_paragraph_formatting_cache_index_ = -1;
};

// A full level that a list instance puts in place of its abstract list's level.
class OverrideListLevel : public ListLevel {
 public:
  using ListLevel::ListLevel;
  std::unique_ptr<ListLevel> CreateLevel() const override;
  bool OverrideStart() const override { return override_start_; }
  void SetOverrideStart(bool value) override;
  // The start of its own list level properties.
  int32_t NewStart() const override { return OwnListLevelProperties().Start(); }
  void SetNewStart(int32_t value) override { OwnListLevelProperties().SetStart(value); }

 private:
  bool override_start_ = false;
};

// The default level of a list instance: the abstract list's level of the same index, with an own
// start override.
class NumberingListReferenceLevel : public AbstractListLevel {
 public:
  NumberingListReferenceLevel(const NumberingList* owner, int32_t level)
      : owner_(owner), level_(level) {}
  const NumberingList* Owner() const { return owner_; }
  int32_t Level() const { return level_; }
  // Raises the list-index error when the abstract list has no such level, and the invalid-cast
  // error when the level there is not a full level.
  ListLevel& OwnerLevel() const;
  ListLevel& FormattingLevel() const override { return OwnerLevel(); }

  // Both change the numbers of the instance's paragraphs.
  bool OverrideStart() const override { return override_start_; }
  void SetOverrideStart(bool value) override;
  int32_t NewStart() const override { return new_start_; }
  void SetNewStart(int32_t value) override;

 private:
  const NumberingList* owner_;  // not owned
  int32_t level_;
  bool override_start_ = false;
  int32_t new_start_ = 0;
};

}  // namespace qw
