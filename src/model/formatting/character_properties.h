// Undoable character formatting of a run or a style, its cached records and the merge that
// resolves a run's look over its styles and the document defaults.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "model/formatting/character_formatting_info.h"
#include "model/formatting/formatting_record.h"
#include "model/formatting/index_based_object.h"
#include "model/formatting/unique_items_cache.h"

namespace qw {

class DocumentModelUnitConverter;

// The sixteen values: name, value type, parameter type, use flag, change kind, record field.
#define QW_CHARACTER_VALUES(X)                                                                  \
  X(AllCaps, bool, bool, UseAllCaps, AllCaps, all_caps)                                         \
  X(BackColor, AlphaColor, AlphaColor, UseBackColor, BackColor, back_color)                     \
  X(DoubleFontSize, int32_t, int32_t, UseDoubleFontSize, DoubleFontSize, double_font_size)      \
  X(FontBold, bool, bool, UseFontBold, FontBold, font_bold)                                     \
  X(ForeColor, AlphaColor, AlphaColor, UseForeColor, ForeColor, fore_color)                     \
  X(FontItalic, bool, bool, UseFontItalic, FontItalic, font_italic)                             \
  X(FontName, std::u16string, const std::u16string&, UseFontName, FontName, font_name)          \
  X(FontUnderlineType, UnderlineType, UnderlineType, UseFontUnderlineType, FontUnderlineType,   \
    font_underline_type)                                                                        \
  X(FontStrikeoutType, StrikeoutType, StrikeoutType, UseFontStrikeoutType, FontStrikeoutType,   \
    font_strikeout_type)                                                                        \
  X(Hidden, bool, bool, UseHidden, Hidden, hidden)                                              \
  X(NoProof, bool, bool, UseNoProof, NoProof, no_proof)                                         \
  X(Script, CharacterFormattingScript, CharacterFormattingScript, UseScript, Script, script)    \
  X(StrikeoutColor, AlphaColor, AlphaColor, UseStrikeoutColor, StrikeoutColor, strikeout_color) \
  X(StrikeoutWordsOnly, bool, bool, UseStrikeoutWordsOnly, StrikeoutWordsOnly,                  \
    strikeout_words_only)                                                                       \
  X(UnderlineColor, AlphaColor, AlphaColor, UseUnderlineColor, UnderlineColor, underline_color) \
  X(UnderlineWordsOnly, bool, bool, UseUnderlineWordsOnly, UnderlineWordsOnly, underline_words_only)

enum class CharacterChangeKind : uint8_t {
  None,
  FontName,
  DoubleFontSize,
  FontBold,
  FontItalic,
  FontUnderlineType,
  FontStrikeoutType,
  AllCaps,
  ForeColor,
  BackColor,
  UnderlineColor,
  StrikeoutColor,
  UnderlineWordsOnly,
  StrikeoutWordsOnly,
  Script,
  CharacterStyle,
  Hidden,
  NoProof,
  BatchUpdate
};
DocumentModelChangeActions CharacterChangeActions(CharacterChangeKind kind);

// Importers and commands write a record or an undoable properties object through one face.
class ICharacterProperties {
 public:
#define QW_DECLARE(Name, Type, Param, Flag, Kind, field) \
  virtual Type Name() const = 0;                         \
  virtual void Set##Name(Param value) = 0;
  QW_CHARACTER_VALUES(QW_DECLARE)
#undef QW_DECLARE

 protected:
  ~ICharacterProperties() = default;
};

// The character record of the cache: a value with its use flags.
class CharacterFormattingBase
    : public FormattingRecord<CharacterFormattingInfo, CharacterFormattingOptions>,
      public ICharacterProperties {
 public:
  using FormattingRecord::CopyFrom;
  using FormattingRecord::FormattingRecord;

#define QW_DECLARE(Name, Type, Param, Flag, Kind, field) \
  Type Name() const override { return Info().field; }    \
  void Set##Name(Param value) override;
  QW_CHARACTER_VALUES(QW_DECLARE)
#undef QW_DECLARE

  // Clears the given flags and keeps the values.
  void ResetUse(uint16_t mask) { MutableOptions().ResetUse(mask); }
  bool IsChangeAllowed() const override;
};

// Runs and the character and paragraph styles own character properties.
class ICharacterPropertiesContainer {
 public:
  virtual CustomPieceTable* GetPieceTable() = 0;
  virtual std::unique_ptr<IndexChangedHistoryItemCore> CreateCharacterPropertiesChangedHistoryItem(
      const IndexChange& change) = 0;
  virtual void OnCharacterPropertiesChanged() = 0;
  // The listener that tells which runs a change affects, when the owner has one.
  virtual IObtainAffectedRangeListener* ObtainAffectedRangeListener() { return nullptr; }

 protected:
  ~ICharacterPropertiesContainer() = default;
};

class MergedCharacterProperties;

class CharacterProperties : public RichEditIndexBasedObject<CharacterFormattingBase>,
                            public ICharacterProperties {
 public:
  explicit CharacterProperties(ICharacterPropertiesContainer* owner);

#define QW_DECLARE(Name, Type, Param, Flag, Kind, field)     \
  Type Name() const override { return Info().Info().field; } \
  void Set##Name(Param value) override;                      \
  bool Use##Name() const { return Info().Options().GetValue(UsedCharacterFormattingOption::Flag); }
  QW_CHARACTER_VALUES(QW_DECLARE)
#undef QW_DECLARE

  bool UseVal(UsedCharacterFormattingOption option) const {
    return Info().Options().GetValue(option);
  }
  // Each is one undoable index change (inside a batch it writes the deferred record).
  void Reset();
  void ResetAllUse();
  void ResetUse(uint16_t mask);
  void CopyFrom(const MergedCharacterProperties& merged);
  using RichEditIndexBasedObject::CopyFrom;
  // Keeps every value this object sets and takes the others from `properties`.
  void Merge(const CharacterProperties& properties);
  // Sets on `target` each value in which the two merged results differ, to the source's value.
  static void ApplyPropertiesDiff(CharacterProperties& target,
                                  const CharacterFormattingInfo& target_merged,
                                  const CharacterFormattingInfo& source_merged);

 protected:
  Cache& GetCache() const override;
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override;
  std::unique_ptr<IndexChangedHistoryItemCore> CreateIndexChangedHistoryItem(
      const IndexChange& change) override;
  void OnIndexChanged() override;
  IObtainAffectedRangeListener* GetObtainAffectedRangeListener() const override;

 private:
  ICharacterPropertiesContainer* owner_;  // not owned
};

// The accumulator of a merge: merge from the most specific level to the most general.
class MergedCharacterProperties {
 public:
  MergedCharacterProperties() = default;
  explicit MergedCharacterProperties(const CharacterProperties& properties);
  MergedCharacterProperties(const CharacterFormattingInfo& info,
                            CharacterFormattingOptions options);
  MergedCharacterProperties(const MergedCharacterProperties& other);

  const CharacterFormattingInfo& Info() const { return info_; }
  CharacterFormattingOptions Options() const { return options_; }
  void SetOptions(CharacterFormattingOptions options) { options_ = options; }

  // Fills each value whose flag is clear here and set in the source; a value set earlier wins.
  void Merge(const CharacterFormattingInfo& info, CharacterFormattingOptions options);
  void Merge(const CharacterProperties& properties) {
    Merge(properties.Info().Info(), properties.Info().Options());
  }
  void Merge(const MergedCharacterProperties& other) { Merge(other.info_, other.options_); }

 private:
  CharacterFormattingInfo info_;
  CharacterFormattingOptions options_;
};

// A font as the editing control and the run-font modifier hand it over.
struct FontDescription {
  std::u16string name;
  int32_t size_in_points = 0;  // whole points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
};
// Name, size (twice the whole points), bold, italic, and single or no underline and strikeout.
void ApplyFontToCharacterProperties(ICharacterProperties& properties, const FontDescription& font);

class CharacterFormattingInfoCache : public UniqueItemsCache<CharacterFormattingInfo> {
 public:
  CharacterFormattingInfoCache();
};

// Index 0: the default value without flags (new properties start here); index 1: the same with
// every flag set.
class CharacterFormattingCache : public UniqueItemsCache<CharacterFormattingBase> {
 public:
  CharacterFormattingCache(CustomDocumentModel* document_model, CustomPieceTable* main_piece_table,
                           const CharacterFormattingInfo& default_info);
};

}  // namespace qw
