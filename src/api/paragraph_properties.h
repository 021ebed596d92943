// Paragraph formatting as the document API shows it, after the pattern of the character
// properties: a range of whole paragraphs read as what their own (direct) formatting shares and
// written back by Apply in one undo step, and the document's defaults, which cannot be reset.
// Lengths are in the sub-document's unit.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "api/native_sub_document.h"
#include "api/search_results.h"
#include "api/tab_stops.h"
#include "model/editing/paragraph_property_modifiers.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/tab_properties.h"

namespace qw {

class NativeSubDocument;

class IRichEditParagraphPropertiesBase {
 public:
  virtual ~IRichEditParagraphPropertiesBase() = default;
  virtual std::optional<ParagraphAlignment> Alignment() const = 0;
  virtual std::optional<AlphaColor> BackColor() const = 0;
  virtual std::optional<bool> ContextualSpacing() const = 0;
  virtual std::optional<float> FirstLineIndent() const = 0;
  virtual std::optional<ParagraphFirstLineIndent> FirstLineIndentType() const = 0;
  virtual std::optional<bool> KeepLinesTogether() const = 0;
  virtual std::optional<float> LeftIndent() const = 0;
  // A length; under the Multiple rule the multiplier as lines of 12 points.
  virtual std::optional<float> LineSpacing() const = 0;
  virtual std::optional<float> LineSpacingMultiplier() const = 0;
  virtual std::optional<ParagraphLineSpacing> LineSpacingRule() const = 0;
  virtual std::optional<int32_t> OutlineLevel() const = 0;
  virtual std::optional<bool> PageBreakBefore() const = 0;
  virtual std::optional<float> RightIndent() const = 0;
  virtual std::optional<float> SpacingAfter() const = 0;
  virtual std::optional<float> SpacingBefore() const = 0;
  virtual std::optional<bool> SuppressHyphenation() const = 0;
  virtual std::optional<bool> SuppressLineNumbers() const = 0;
  virtual void SetAlignment(std::optional<ParagraphAlignment> value) = 0;
  virtual void SetBackColor(std::optional<AlphaColor> value) = 0;
  virtual void SetContextualSpacing(std::optional<bool> value) = 0;
  // The indent and its type share one use flag: an empty write to either resets both.
  virtual void SetFirstLineIndent(std::optional<float> value) = 0;
  virtual void SetFirstLineIndentType(std::optional<ParagraphFirstLineIndent> value) = 0;
  virtual void SetKeepLinesTogether(std::optional<bool> value) = 0;
  virtual void SetLeftIndent(std::optional<float> value) = 0;
  virtual void SetLineSpacing(std::optional<float> value) = 0;
  // Switches the rule to Multiple first.
  virtual void SetLineSpacingMultiplier(std::optional<float> value) = 0;
  virtual void SetLineSpacingRule(std::optional<ParagraphLineSpacing> value) = 0;
  virtual void SetOutlineLevel(std::optional<int32_t> value) = 0;
  virtual void SetPageBreakBefore(std::optional<bool> value) = 0;
  virtual void SetRightIndent(std::optional<float> value) = 0;
  virtual void SetSpacingAfter(std::optional<float> value) = 0;
  virtual void SetSpacingBefore(std::optional<float> value) = 0;
  virtual void SetSuppressHyphenation(std::optional<bool> value) = 0;
  virtual void SetSuppressLineNumbers(std::optional<bool> value) = 0;
  virtual void Reset() = 0;
  // The mask has the bits of UsedParagraphFormattingOption.
  virtual void Reset(uint32_t mask) = 0;
};

// With the paragraphs' tab stops.
class IRichEditParagraphProperties : public virtual IRichEditParagraphPropertiesBase {
 public:
  // The stops the paragraphs share (their own ones only, or with their styles' stops), as a new
  // list; paragraphs with different stops give an empty list.
  virtual TabInfoCollectionPtr BeginUpdateTabs(bool only_own_tabs) = 0;
  // Writes the stops back at once, one undo step; an empty argument, or a list given back as it
  // was read, writes nothing.
  virtual void EndUpdateTabs(const TabInfoCollectionPtr& tabs) = 0;
};

class NativeParagraphPropertiesBase : public virtual IRichEditParagraphPropertiesBase {
 public:
  explicit NativeParagraphPropertiesBase(NativeSubDocument& document) : document_(document) {}

  std::optional<ParagraphAlignment> Alignment() const override {
    return Read(paragraph_value::kAlignment);
  }
  std::optional<AlphaColor> BackColor() const override { return Read(paragraph_value::kBackColor); }
  std::optional<bool> ContextualSpacing() const override {
    return Read(paragraph_value::kContextualSpacing);
  }
  std::optional<float> FirstLineIndent() const override {
    return Length(paragraph_value::kFirstLineIndent);
  }
  std::optional<ParagraphFirstLineIndent> FirstLineIndentType() const override {
    return Read(paragraph_value::kFirstLineIndentType);
  }
  std::optional<bool> KeepLinesTogether() const override {
    return Read(paragraph_value::kKeepLinesTogether);
  }
  std::optional<float> LeftIndent() const override { return Length(paragraph_value::kLeftIndent); }
  std::optional<float> LineSpacing() const override;
  std::optional<float> LineSpacingMultiplier() const override {
    return Read(paragraph_value::kLineSpacing);
  }
  std::optional<ParagraphLineSpacing> LineSpacingRule() const override {
    return Read(paragraph_value::kLineSpacingType);
  }
  std::optional<int32_t> OutlineLevel() const override {
    return Read(paragraph_value::kOutlineLevel);
  }
  std::optional<bool> PageBreakBefore() const override {
    return Read(paragraph_value::kPageBreakBefore);
  }
  std::optional<float> RightIndent() const override {
    return Length(paragraph_value::kRightIndent);
  }
  std::optional<float> SpacingAfter() const override {
    return Length(paragraph_value::kSpacingAfter);
  }
  std::optional<float> SpacingBefore() const override {
    return Length(paragraph_value::kSpacingBefore);
  }
  std::optional<bool> SuppressHyphenation() const override {
    return Read(paragraph_value::kSuppressHyphenation);
  }
  std::optional<bool> SuppressLineNumbers() const override {
    return Read(paragraph_value::kSuppressLineNumbers);
  }

  void SetAlignment(std::optional<ParagraphAlignment> value) override {
    Write(paragraph_value::kAlignment, value);
  }
  void SetBackColor(std::optional<AlphaColor> value) override {
    Write(paragraph_value::kBackColor, value);
  }
  void SetContextualSpacing(std::optional<bool> value) override {
    Write(paragraph_value::kContextualSpacing, value);
  }
  void SetFirstLineIndent(std::optional<float> value) override {
    WriteLength(paragraph_value::kFirstLineIndent, value);
  }
  void SetFirstLineIndentType(std::optional<ParagraphFirstLineIndent> value) override {
    Write(paragraph_value::kFirstLineIndentType, value);
  }
  void SetKeepLinesTogether(std::optional<bool> value) override {
    Write(paragraph_value::kKeepLinesTogether, value);
  }
  void SetLeftIndent(std::optional<float> value) override {
    WriteLength(paragraph_value::kLeftIndent, value);
  }
  void SetLineSpacing(std::optional<float> value) override;
  void SetLineSpacingMultiplier(std::optional<float> value) override;
  void SetLineSpacingRule(std::optional<ParagraphLineSpacing> value) override {
    Write(paragraph_value::kLineSpacingType, value);
  }
  void SetOutlineLevel(std::optional<int32_t> value) override {
    Write(paragraph_value::kOutlineLevel, value);
  }
  void SetPageBreakBefore(std::optional<bool> value) override {
    Write(paragraph_value::kPageBreakBefore, value);
  }
  void SetRightIndent(std::optional<float> value) override {
    WriteLength(paragraph_value::kRightIndent, value);
  }
  void SetSpacingAfter(std::optional<float> value) override {
    WriteLength(paragraph_value::kSpacingAfter, value);
  }
  void SetSpacingBefore(std::optional<float> value) override {
    WriteLength(paragraph_value::kSpacingBefore, value);
  }
  void SetSuppressHyphenation(std::optional<bool> value) override {
    Write(paragraph_value::kSuppressHyphenation, value);
  }
  void SetSuppressLineNumbers(std::optional<bool> value) override {
    Write(paragraph_value::kSuppressLineNumbers, value);
  }
  void Reset() override { Reset(ParagraphFormattingOptions::kAll); }
  void Reset(uint32_t mask) override = 0;

 protected:
  virtual const ParagraphFormattingInfo& GetInfoRecord() const = 0;
  virtual ParagraphFormattingOptions GetUsedOptions() const = 0;
  virtual void WriteCore(const ParagraphValue<bool>& value, const bool& v) = 0;
  virtual void WriteCore(const ParagraphValue<int32_t>& value, const int32_t& v) = 0;
  virtual void WriteCore(const ParagraphValue<float>& value, const float& v) = 0;
  virtual void WriteCore(const ParagraphValue<AlphaColor>& value, const AlphaColor& v) = 0;
  virtual void WriteCore(const ParagraphValue<ParagraphAlignment>& value,
                         const ParagraphAlignment& v) = 0;
  virtual void WriteCore(const ParagraphValue<ParagraphFirstLineIndent>& value,
                         const ParagraphFirstLineIndent& v) = 0;
  virtual void WriteCore(const ParagraphValue<ParagraphLineSpacing>& value,
                         const ParagraphLineSpacing& v) = 0;
  NativeSubDocument& Document() const { return document_; }

 private:
  template <typename V>
  std::optional<V> Read(const ParagraphValue<V>& value) const {
    if (!GetUsedOptions().GetValue(value.option)) return std::nullopt;
    return GetInfoRecord().*value.field;
  }
  template <typename V>
  void Write(const ParagraphValue<V>& value, const std::optional<V>& v) {
    if (!v) {
      Reset(ParagraphFormattingOptions::Mask(value.option));
      return;
    }
    WriteCore(value, *v);
  }
  std::optional<float> Length(const ParagraphValue<int32_t>& value) const;
  void WriteLength(const ParagraphValue<int32_t>& value, std::optional<float> v);

  NativeSubDocument& document_;  // not owned
};

// A range of whole paragraphs: a snapshot of their shared direct formatting, applied by Apply.
class NativeParagraphProperties final : public NativeParagraphPropertiesBase,
                                        public IRichEditParagraphProperties {
 public:
  NativeParagraphProperties(NativeSubDocument& document, int32_t from, int32_t length);
  using NativeParagraphPropertiesBase::Reset;
  void Reset(uint32_t mask) override;
  void Apply();
  // The update the begin call opened.
  FormattingBracket& Bracket() { return bracket_; }
  TabInfoCollectionPtr BeginUpdateTabs(bool only_own_tabs) override;
  void EndUpdateTabs(const TabInfoCollectionPtr& tabs) override;

 protected:
  const ParagraphFormattingInfo& GetInfoRecord() const override { return info_; }
  ParagraphFormattingOptions GetUsedOptions() const override { return used_; }
  void WriteCore(const ParagraphValue<bool>& value, const bool& v) override { Store(value, v); }
  void WriteCore(const ParagraphValue<int32_t>& value, const int32_t& v) override {
    Store(value, v);
  }
  void WriteCore(const ParagraphValue<float>& value, const float& v) override { Store(value, v); }
  void WriteCore(const ParagraphValue<AlphaColor>& value, const AlphaColor& v) override {
    Store(value, v);
  }
  void WriteCore(const ParagraphValue<ParagraphAlignment>& value,
                 const ParagraphAlignment& v) override {
    Store(value, v);
  }
  void WriteCore(const ParagraphValue<ParagraphFirstLineIndent>& value,
                 const ParagraphFirstLineIndent& v) override {
    Store(value, v);
  }
  void WriteCore(const ParagraphValue<ParagraphLineSpacing>& value,
                 const ParagraphLineSpacing& v) override {
    Store(value, v);
  }

 private:
  template <typename V>
  void Store(const ParagraphValue<V>& value, const V& v) {
    if constexpr (std::is_enum_v<V> || std::is_same_v<V, bool> || std::is_same_v<V, AlphaColor>) {
      // The kinds keep the amount that goes with them.
      info_.*value.field = v;
    } else {
      StoreParagraphValue(info_, value, v);
    }
    used_.SetValue(value.option, true);
  }

  // The paragraphs' span as the story's edits since the begin call took it, up to their last mark
  // (text inserted after it is another paragraph's); none once the edits took out all of it.
  std::optional<LogSpan> Target() const;

  FormattingBracket bracket_;  // keeps the sub-document alive
  FollowedSpan span_;          // follows the edits made inside the bracket
  FollowedPosition last_mark_;
  ParagraphFormattingOptions reset_options_{ParagraphFormattingOptions::kAll};
  ParagraphFormattingInfo info_;
  ParagraphFormattingOptions used_;
};

// The live properties of one model object (a list level's, a style's): every write is one
// undoable model change.
class NativeSimpleParagraphProperties : public NativeParagraphPropertiesBase {
 public:
  NativeSimpleParagraphProperties(NativeSubDocument& document, ParagraphProperties& properties)
      : NativeParagraphPropertiesBase(document), properties_(&properties) {}
  void Reset() override { Properties().ResetAllUse(); }
  void Reset(uint32_t mask) override { Properties().ResetUse(mask); }

 protected:
  // For an owner that checks on every call that its model object still stands.
  explicit NativeSimpleParagraphProperties(NativeSubDocument& document)
      : NativeParagraphPropertiesBase(document) {}
  virtual ParagraphProperties& Properties() const { return *properties_; }

  const ParagraphFormattingInfo& GetInfoRecord() const override {
    return Properties().Info().Info();
  }
  ParagraphFormattingOptions GetUsedOptions() const override {
    return Properties().Info().Options();
  }
  void WriteCore(const ParagraphValue<bool>& value, const bool& v) override {
    Properties().SetValue(value, v);
  }
  void WriteCore(const ParagraphValue<int32_t>& value, const int32_t& v) override {
    Properties().SetValue(value, v);
  }
  void WriteCore(const ParagraphValue<float>& value, const float& v) override {
    Properties().SetValue(value, v);
  }
  void WriteCore(const ParagraphValue<AlphaColor>& value, const AlphaColor& v) override {
    Properties().SetValue(value, v);
  }
  void WriteCore(const ParagraphValue<ParagraphAlignment>& value,
                 const ParagraphAlignment& v) override {
    Properties().SetValue(value, v);
  }
  void WriteCore(const ParagraphValue<ParagraphFirstLineIndent>& value,
                 const ParagraphFirstLineIndent& v) override {
    Properties().SetValue(value, v);
  }
  void WriteCore(const ParagraphValue<ParagraphLineSpacing>& value,
                 const ParagraphLineSpacing& v) override {
    Properties().SetValue(value, v);
  }

 private:
  ParagraphProperties* properties_ = nullptr;  // not owned; null when Properties() is overridden
};

// The live properties of the document's defaults; a reset raises.
// The document's default paragraph properties, asked of the document at every call, as the
// character ones are.
class NativeDefaultParagraphProperties final : public NativeSimpleParagraphProperties {
 public:
  NativeDefaultParagraphProperties(NativeSubDocument& document,
                                   std::function<ParagraphProperties&()> properties)
      : NativeSimpleParagraphProperties(document), properties_(std::move(properties)) {}
  void Reset() override;
  void Reset(uint32_t mask) override;

 protected:
  ParagraphProperties& Properties() const override { return properties_(); }

 private:
  std::function<ParagraphProperties&()> properties_;
};

// A style's paragraph properties with its own tab stops: the style's list whatever the argument
// of BeginUpdateTabs, replaced as a whole by EndUpdateTabs.
class NativeStyleParagraphProperties : public NativeSimpleParagraphProperties,
                                       public IRichEditParagraphProperties {
 public:
  using NativeSimpleParagraphProperties::NativeSimpleParagraphProperties;
  using NativeSimpleParagraphProperties::Reset;
  TabInfoCollectionPtr BeginUpdateTabs(bool only_own_tabs) override;
  void EndUpdateTabs(const TabInfoCollectionPtr& tabs) override;

 protected:
  virtual TabProperties& Tabs() const = 0;
};

class NativeApiParagraphPropertiesModifier final : public ParagraphPropertiesModifier {
 public:
  NativeApiParagraphPropertiesModifier(MergedParagraphProperties new_value,
                                       ParagraphFormattingOptions reset_options)
      : ParagraphPropertiesModifier(std::move(new_value)), reset_options_(reset_options) {}
  void ModifyParagraph(Paragraph& paragraph, int32_t paragraph_index) override;
  // The paragraph's own formatting: its style does not count.
  MergedParagraphProperties GetParagraphPropertyValue(const Paragraph& paragraph) const override;
  // A flag stays only where both values set it and agree.
  void Merge(MergedParagraphProperties& left,
             const MergedParagraphProperties& right) const override;

 private:
  ParagraphFormattingOptions reset_options_;
};

}  // namespace qw
