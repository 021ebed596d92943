// Character formatting as the document API shows it: fourteen properties read and written as
// optional values (empty on a read: no common direct value; empty on a write: reset it). Three
// objects stand behind one interface: a range's properties, a snapshot of what the range's runs
// have in common whose writes reach the runs in one undo step on Apply; the live properties of a
// style or list level; and the document's defaults, which cannot be reset.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "api/native_sub_document.h"
#include "api/search_results.h"
#include "model/editing/run_property_modifiers.h"
#include "model/formatting/character_properties.h"

namespace qw {

class NativeSubDocument;

class IRichEditCharacterPropertiesBase {
 public:
  virtual ~IRichEditCharacterPropertiesBase() = default;
  virtual std::optional<bool> AllCaps() const = 0;
  virtual std::optional<AlphaColor> BackColor() const = 0;
  // Points.
  virtual std::optional<float> FontSize() const = 0;
  virtual std::optional<bool> Bold() const = 0;
  virtual std::optional<AlphaColor> ForeColor() const = 0;
  virtual std::optional<bool> Italic() const = 0;
  virtual std::optional<std::u16string> FontName() const = 0;
  virtual std::optional<UnderlineType> Underline() const = 0;
  virtual std::optional<StrikeoutType> Strikeout() const = 0;
  virtual std::optional<bool> Hidden() const = 0;
  virtual std::optional<bool> Subscript() const = 0;
  virtual std::optional<bool> Superscript() const = 0;
  virtual std::optional<AlphaColor> StrikeoutColor() const = 0;
  virtual std::optional<AlphaColor> UnderlineColor() const = 0;
  virtual void SetAllCaps(std::optional<bool> value) = 0;
  virtual void SetBackColor(std::optional<AlphaColor> value) = 0;
  // Stored as half points, truncated; a size outside 1 to 1638 points is refused.
  virtual void SetFontSize(std::optional<float> value) = 0;
  virtual void SetBold(std::optional<bool> value) = 0;
  virtual void SetForeColor(std::optional<AlphaColor> value) = 0;
  virtual void SetItalic(std::optional<bool> value) = 0;
  virtual void SetFontName(std::optional<std::u16string> value) = 0;
  virtual void SetUnderline(std::optional<UnderlineType> value) = 0;
  virtual void SetStrikeout(std::optional<StrikeoutType> value) = 0;
  virtual void SetHidden(std::optional<bool> value) = 0;
  // False writes Normal unless the property reads False already.
  virtual void SetSubscript(std::optional<bool> value) = 0;
  virtual void SetSuperscript(std::optional<bool> value) = 0;
  virtual void SetStrikeoutColor(std::optional<AlphaColor> value) = 0;
  virtual void SetUnderlineColor(std::optional<AlphaColor> value) = 0;
  virtual void Reset() = 0;
  // The mask has the bits of UsedCharacterFormattingOption.
  virtual void Reset(uint16_t mask) = 0;
};

class IRichEditCharacterStyle;

// A range's properties, with the character style of its runs.
class IRichEditCharacterProperties : public virtual IRichEditCharacterPropertiesBase {
 public:
  // The style every run of the range has, or none when they differ.
  virtual std::shared_ptr<IRichEditCharacterStyle> Style() const = 0;
  // At once, one undo step: clears the runs' direct formatting and gives them the style, which
  // must be one of the document's. A later Apply writes back what the object holds.
  virtual void SetStyle(const std::shared_ptr<IRichEditCharacterStyle>& value) = 0;
};

class NativeCharacterPropertiesBase : public virtual IRichEditCharacterPropertiesBase {
 public:
  std::optional<bool> AllCaps() const override { return Read(character_value::kAllCaps); }
  std::optional<AlphaColor> BackColor() const override { return Read(character_value::kBackColor); }
  std::optional<float> FontSize() const override;
  std::optional<bool> Bold() const override { return Read(character_value::kFontBold); }
  std::optional<AlphaColor> ForeColor() const override { return Read(character_value::kForeColor); }
  std::optional<bool> Italic() const override { return Read(character_value::kFontItalic); }
  std::optional<std::u16string> FontName() const override {
    return Read(character_value::kFontName);
  }
  std::optional<UnderlineType> Underline() const override {
    return Read(character_value::kFontUnderlineType);
  }
  std::optional<StrikeoutType> Strikeout() const override {
    return Read(character_value::kFontStrikeoutType);
  }
  std::optional<bool> Hidden() const override { return Read(character_value::kHidden); }
  std::optional<bool> Subscript() const override;
  std::optional<bool> Superscript() const override;
  std::optional<AlphaColor> StrikeoutColor() const override {
    return Read(character_value::kStrikeoutColor);
  }
  std::optional<AlphaColor> UnderlineColor() const override {
    return Read(character_value::kUnderlineColor);
  }
  void SetAllCaps(std::optional<bool> value) override { Write(character_value::kAllCaps, value); }
  void SetBackColor(std::optional<AlphaColor> value) override {
    Write(character_value::kBackColor, value);
  }
  void SetFontSize(std::optional<float> value) override;
  void SetBold(std::optional<bool> value) override { Write(character_value::kFontBold, value); }
  void SetForeColor(std::optional<AlphaColor> value) override {
    Write(character_value::kForeColor, value);
  }
  void SetItalic(std::optional<bool> value) override { Write(character_value::kFontItalic, value); }
  void SetFontName(std::optional<std::u16string> value) override {
    Write(character_value::kFontName, value);
  }
  void SetUnderline(std::optional<UnderlineType> value) override {
    Write(character_value::kFontUnderlineType, value);
  }
  void SetStrikeout(std::optional<StrikeoutType> value) override {
    Write(character_value::kFontStrikeoutType, value);
  }
  void SetHidden(std::optional<bool> value) override { Write(character_value::kHidden, value); }
  void SetSubscript(std::optional<bool> value) override;
  void SetSuperscript(std::optional<bool> value) override;
  void SetStrikeoutColor(std::optional<AlphaColor> value) override {
    Write(character_value::kStrikeoutColor, value);
  }
  void SetUnderlineColor(std::optional<AlphaColor> value) override {
    Write(character_value::kUnderlineColor, value);
  }
  void Reset() override { Reset(CharacterFormattingOptions::kAll); }
  void Reset(uint16_t mask) override = 0;

 protected:
  virtual const CharacterFormattingInfo& GetInfoRecord() const = 0;
  virtual CharacterFormattingOptions GetUsedOptions() const = 0;
  // One writer per value type; each writes the value and sets its use flag.
  virtual void WriteCore(const CharacterValue<bool>& value, const bool& v) = 0;
  virtual void WriteCore(const CharacterValue<int32_t>& value, const int32_t& v) = 0;
  virtual void WriteCore(const CharacterValue<AlphaColor>& value, const AlphaColor& v) = 0;
  virtual void WriteCore(const CharacterValue<std::u16string>& value, const std::u16string& v) = 0;
  virtual void WriteCore(const CharacterValue<UnderlineType>& value, const UnderlineType& v) = 0;
  virtual void WriteCore(const CharacterValue<StrikeoutType>& value, const StrikeoutType& v) = 0;
  virtual void WriteCore(const CharacterValue<CharacterFormattingScript>& value,
                         const CharacterFormattingScript& v) = 0;

 private:
  template <typename V>
  std::optional<V> Read(const CharacterValue<V>& value) const {
    if (!GetUsedOptions().GetValue(value.option)) return std::nullopt;
    return GetInfoRecord().*value.field;
  }
  template <typename V>
  void Write(const CharacterValue<V>& value, const std::optional<V>& v) {
    if (!v) {
      Reset(CharacterFormattingOptions::Mask(value.option));
      return;
    }
    WriteCore(value, *v);
  }
  std::optional<bool> ReadScript(CharacterFormattingScript script) const;
  void WriteScript(CharacterFormattingScript script, std::optional<bool> value,
                   std::optional<bool> current);
};

// A range's properties: a snapshot of what its runs have in common, written back by Apply.
class NativeCharacterProperties final : public NativeCharacterPropertiesBase,
                                        public IRichEditCharacterProperties {
 public:
  NativeCharacterProperties(NativeSubDocument& document, int32_t from, int32_t length);
  using NativeCharacterPropertiesBase::Reset;
  void Reset(uint16_t mask) override;
  // One undo step over the range; an empty range raises the piece table's argument error.
  void Apply();
  // The update the begin call opened.
  FormattingBracket& Bracket() { return bracket_; }
  std::shared_ptr<IRichEditCharacterStyle> Style() const override;
  void SetStyle(const std::shared_ptr<IRichEditCharacterStyle>& value) override;

 protected:
  const CharacterFormattingInfo& GetInfoRecord() const override { return info_; }
  CharacterFormattingOptions GetUsedOptions() const override { return used_; }
  void WriteCore(const CharacterValue<bool>& value, const bool& v) override { Store(value, v); }
  void WriteCore(const CharacterValue<int32_t>& value, const int32_t& v) override {
    Store(value, v);
  }
  void WriteCore(const CharacterValue<AlphaColor>& value, const AlphaColor& v) override {
    Store(value, v);
  }
  void WriteCore(const CharacterValue<std::u16string>& value, const std::u16string& v) override {
    Store(value, v);
  }
  void WriteCore(const CharacterValue<UnderlineType>& value, const UnderlineType& v) override {
    Store(value, v);
  }
  void WriteCore(const CharacterValue<StrikeoutType>& value, const StrikeoutType& v) override {
    Store(value, v);
  }
  void WriteCore(const CharacterValue<CharacterFormattingScript>& value,
                 const CharacterFormattingScript& v) override {
    Store(value, v);
  }

 private:
  template <typename V>
  void Store(const CharacterValue<V>& value, const V& v) {
    StoreCharacterValue(info_, value, v);
    used_.SetValue(value.option, true);
  }

  // Where a write goes now: the span as the story's edits since the begin call took it, or none
  // when they took out all of it (a span empty from the start still goes to the model, which
  // refuses it).
  std::optional<LogSpan> Target() const;

  FormattingBracket bracket_;    // keeps the sub-document alive
  NativeSubDocument& document_;  // the bracket's
  bool empty_from_start_;
  FollowedSpan span_;  // follows the edits made inside the bracket
  CharacterFormattingOptions reset_options_{CharacterFormattingOptions::kAll};
  CharacterFormattingInfo info_;
  CharacterFormattingOptions used_;
};

// The live properties of a style or a list level: every write is one undoable model change.
class NativeSimpleCharacterProperties : public NativeCharacterPropertiesBase {
 public:
  explicit NativeSimpleCharacterProperties(CharacterProperties& properties)
      : properties_(&properties) {}
  void Reset() override { Properties().ResetAllUse(); }
  void Reset(uint16_t mask) override { Properties().ResetUse(mask); }

 protected:
  // For an owner that checks on every call that its model object still stands.
  NativeSimpleCharacterProperties() = default;
  virtual CharacterProperties& Properties() const { return *properties_; }

  const CharacterFormattingInfo& GetInfoRecord() const override {
    return Properties().Info().Info();
  }
  CharacterFormattingOptions GetUsedOptions() const override {
    return Properties().Info().Options();
  }
  void WriteCore(const CharacterValue<bool>& value, const bool& v) override {
    Properties().SetValue(value, v);
  }
  void WriteCore(const CharacterValue<int32_t>& value, const int32_t& v) override {
    Properties().SetValue(value, v);
  }
  void WriteCore(const CharacterValue<AlphaColor>& value, const AlphaColor& v) override {
    Properties().SetValue(value, v);
  }
  void WriteCore(const CharacterValue<std::u16string>& value, const std::u16string& v) override {
    Properties().SetValue(value, v);
  }
  void WriteCore(const CharacterValue<UnderlineType>& value, const UnderlineType& v) override {
    Properties().SetValue(value, v);
  }
  void WriteCore(const CharacterValue<StrikeoutType>& value, const StrikeoutType& v) override {
    Properties().SetValue(value, v);
  }
  void WriteCore(const CharacterValue<CharacterFormattingScript>& value,
                 const CharacterFormattingScript& v) override {
    Properties().SetValue(value, v);
  }

 private:
  CharacterProperties* properties_ = nullptr;  // not owned; null when Properties() is overridden
};

// The document's defaults: a reset raises "Can not reset default style settings.".
// The document's default character properties, asked of the document at every call: the model
// makes new defaults with new content, and the getter raises once this object's document is gone.
class NativeDefaultCharacterProperties final : public NativeSimpleCharacterProperties {
 public:
  explicit NativeDefaultCharacterProperties(std::function<CharacterProperties&()> properties)
      : properties_(std::move(properties)) {}
  void Reset() override;
  using NativeSimpleCharacterProperties::Reset;
  void Reset(uint16_t mask) override;

 protected:
  CharacterProperties& Properties() const override { return properties_(); }

 private:
  std::function<CharacterProperties&()> properties_;
};

// Clears the direct values the reset flags drop, writes the new value's used values (the back and
// strikeout colours too), and reads a range as the values its runs share.
class NativeApiFontPropertiesModifier final : public FontPropertiesModifier {
 public:
  NativeApiFontPropertiesModifier(MergedCharacterProperties new_value,
                                  CharacterFormattingOptions reset_options)
      : FontPropertiesModifier(std::move(new_value)), reset_options_(reset_options) {}
  void ModifyTextRun(RunBase& run, int32_t run_index) override;
  MergedCharacterProperties GetRunPropertyValue(const TextRunBase& run) const override;

 protected:
  void Merge(MergedCharacterProperties& left,
             const MergedCharacterProperties& right) const override;
  void MergeRun(MergedCharacterProperties& left, const TextRunBase& run) const override {
    Merge(left, GetRunPropertyValue(run));
  }

 private:
  CharacterFormattingOptions reset_options_;
};

}  // namespace qw
