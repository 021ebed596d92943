// The paragraph-formatting modifiers: alignment, indents (set, stepped within a limit, first
// line), line spacing kind, a set of paragraph properties at once, and the paragraph's own tab
// stops with the document's default tab width. Commands apply them with
// PieceTableFormatting::ApplyParagraphFormatting; ranges read back with
// ObtainMergedParagraphsProperties.
#pragma once

#include <cstdint>
#include <memory>

#include "model/document/property_modifiers.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/story/simple_paragraph.h"

namespace qw {

// Reads the paragraph's resolved value and writes its own (one undoable change).
template <typename T, auto Get, auto Set>
class ParagraphValueModifier final : public ParagraphPropertyModifier<T> {
 public:
  using ParagraphPropertyModifier<T>::ParagraphPropertyModifier;
  void ModifyParagraph(Paragraph& paragraph, int32_t) override {
    (paragraph.ParagraphProperties().*Set)(this->NewValue());
  }
  T GetParagraphPropertyValue(const Paragraph& paragraph) const override {
    return (paragraph.*Get)();
  }
};

#define QW_PARAGRAPH_VALUE_MODIFIER(Type, Name) \
  ParagraphValueModifier<Type, &SimpleParagraph::Name, &ParagraphProperties::Set##Name>
using ParagraphAlignmentModifier = QW_PARAGRAPH_VALUE_MODIFIER(ParagraphAlignment, Alignment);
using ParagraphLeftIndentModifier = QW_PARAGRAPH_VALUE_MODIFIER(int32_t, LeftIndent);
using ParagraphRightIndentModifier = QW_PARAGRAPH_VALUE_MODIFIER(int32_t, RightIndent);
// The kind of line spacing only; the amount stays.
using ParagraphSpacingModifier = QW_PARAGRAPH_VALUE_MODIFIER(ParagraphLineSpacing, LineSpacingType);
#undef QW_PARAGRAPH_VALUE_MODIFIER

std::unique_ptr<ParagraphAlignmentModifier> CreateParagraphAlignmentModifier(
    ParagraphAlignment value);
std::unique_ptr<ParagraphLeftIndentModifier> CreateParagraphLeftIndentModifier(int32_t value);
std::unique_ptr<ParagraphRightIndentModifier> CreateParagraphRightIndentModifier(int32_t value);
std::unique_ptr<ParagraphSpacingModifier> CreateParagraphSpacingModifier(
    ParagraphLineSpacing value);

// Moves the left indent by a change, never below zero nor beyond the maximum; a hanging first
// line never starts left of zero, an indented one never passes the maximum.
class AssignParagraphLeftIndentModifier final : public ParagraphPropertyModifier<int32_t> {
 public:
  AssignParagraphLeftIndentModifier(int32_t change, int32_t max_value)
      : ParagraphPropertyModifier(change), max_value_(max_value) {}
  void ModifyParagraph(Paragraph& paragraph, int32_t paragraph_index) override;
  int32_t GetParagraphPropertyValue(const Paragraph& paragraph) const override {
    return paragraph.LeftIndent();
  }

 private:
  const int32_t max_value_;
};
std::unique_ptr<AssignParagraphLeftIndentModifier> CreateAssignParagraphLeftIndentModifier(
    int32_t change, int32_t max_value);

// A signed first-line indent: above zero it indents (within the maximum), otherwise it hangs by
// its magnitude, so zero gives a hanging indent of 0.
class ParagraphFirstLineIndentModifier final : public ParagraphPropertyModifier<int32_t> {
 public:
  static constexpr int32_t kNoLimit = 536870911;
  explicit ParagraphFirstLineIndentModifier(int32_t value, int32_t max_indent = kNoLimit)
      : ParagraphPropertyModifier(value), max_indent_(max_indent) {}
  void ModifyParagraph(Paragraph& paragraph, int32_t paragraph_index) override;
  int32_t GetParagraphPropertyValue(const Paragraph& paragraph) const override {
    return paragraph.FirstLineIndent();
  }

 private:
  const int32_t max_indent_;
};
std::unique_ptr<ParagraphFirstLineIndentModifier> CreateParagraphFirstLineIndentModifier(
    int32_t value);
std::unique_ptr<ParagraphFirstLineIndentModifier> CreateParagraphFirstLineIndentModifierWithLimit(
    int32_t value, int32_t max_indent);

// A set of paragraph properties: the paragraph dialog and the document API. Borders are neither
// written nor merged here.
class ParagraphPropertiesModifier
    : public MergedParagraphPropertyModifier<MergedParagraphProperties> {
 public:
  using MergedParagraphPropertyModifier::MergedParagraphPropertyModifier;
  void ModifyParagraph(Paragraph& paragraph, int32_t paragraph_index) override;
  MergedParagraphProperties GetParagraphPropertyValue(const Paragraph& paragraph) const override;
  // A use flag of the left value stays set only where both values agree.
  void Merge(MergedParagraphProperties& left,
             const MergedParagraphProperties& right) const override;
};

// The tab stops in effect and the document's default tab width. A stop the paragraph takes from
// its style and the new list leaves out is stored as a deleted own stop, which hides the style's.
class TabFormattingInfoModifier : public MergedParagraphPropertyModifier<TabFormattingInfo> {
 public:
  TabFormattingInfoModifier(TabFormattingInfo tabs, int32_t new_default_tab_width)
      : MergedParagraphPropertyModifier(std::move(tabs)),
        new_default_tab_width_(new_default_tab_width) {}
  void ModifyParagraph(Paragraph& paragraph, int32_t paragraph_index) override;
  TabFormattingInfo GetParagraphPropertyValue(const Paragraph& paragraph) const override;
  // Equal lists merge to themselves, different ones to an empty list.
  void Merge(TabFormattingInfo& left, const TabFormattingInfo& right) const override;

 protected:
  // The deleted stops it adds stay in the new value, so later paragraphs of the same application
  // see them.
  TabFormattingInfo BuildOwnTabs(const TabFormattingInfo& own_tabs,
                                 const TabFormattingInfo& style_tabs);

 private:
  const int32_t new_default_tab_width_;
};

// As its base, over the paragraph's own stops only.
class OwnTabFormattingInfoModifier final : public TabFormattingInfoModifier {
 public:
  using TabFormattingInfoModifier::TabFormattingInfoModifier;
  TabFormattingInfo GetParagraphPropertyValue(const Paragraph& paragraph) const override;
};

std::unique_ptr<TabFormattingInfoModifier> CreateTabFormattingInfoModifier(
    TabFormattingInfo tabs, int32_t default_tab_width);
std::unique_ptr<OwnTabFormattingInfoModifier> CreateOwnTabFormattingInfoModifier(
    TabFormattingInfo tabs, int32_t default_tab_width);

}  // namespace qw
