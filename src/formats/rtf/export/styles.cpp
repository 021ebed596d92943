// The style sheet: every paragraph style after its parent, then the character and table styles,
// each numbered in the order written.
#include <functional>
#include <set>

#include "formats/core/importer_options.h"
#include "formats/rtf/export/exporter.h"
#include "model/core/chunked_string_builder.h"
#include "model/document/document_model.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/styles.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/numbering/numbering_list.h"
#include "model/tables/table_styles.h"

namespace qw::rtf {

StyleExporter::StyleExporter(qw::DocumentModel& document_model, ContentExporter& content)
    : document_model_(&document_model),
      content_(&content),
      builder_(content.CreateRtfBuilder()),
      character_properties_exporter_(document_model, *builder_, content.Helper(),
                                     content.RtfOptions()),
      paragraph_properties_exporter_(document_model, *builder_, content.Helper()) {}

void StyleExporter::ExportStyleSheet() {
  std::vector<std::u16string>& styles = content_->Helper().StylesCollection();
  styles.clear();
  ExportParagraphStyles();
  styles.push_back(builder_->RtfContent().ToString());
  builder_->Clear();
  ExportCharacterStyles();
  styles.push_back(builder_->RtfContent().ToString());
  builder_->Clear();
  ExportTableStyles();
  styles.push_back(builder_->RtfContent().ToString());
  builder_->Clear();
}

void StyleExporter::WriteStyleName(const std::u16string& name) {
  for (const char16_t c : name) builder_->WriteChar(c);
  builder_->WriteTextDirect(std::string_view(";"));
}

void StyleExporter::ExportParagraphStyles() {
  ParagraphStyleCollection& styles = document_model_->ParagraphStyles();
  auto& numbers = content_->Helper().ParagraphStylesCollectionIndex();
  // Base first: a style waits for its parent. A parent chain is finite in the model, and the
  // visited set stops a damaged one.
  std::set<const ParagraphStyle*> visited;
  std::vector<const ParagraphStyle*> order;
  std::function<void(const ParagraphStyle*)> visit = [&](const ParagraphStyle* style) {
    if (!style || style->Deleted() || !visited.insert(style).second) return;
    visit(style->Parent());
    order.push_back(style);
  };
  for (int32_t i = 0; i < styles.Count(); ++i) visit(styles.GetItem(i));

  for (const ParagraphStyle* style : order) {
    if (numbers.contains(style->StyleName())) continue;
    const int32_t number = GetNextFreeStyleNumber();
    numbers.emplace(style->StyleName(), number);
    builder_->OpenGroup();
    if (number > 0) builder_->WriteCommand("\\s", number);
    if (const ParagraphStyle* parent = style->Parent()) {
      const auto found = numbers.find(parent->StyleName());
      if (found != numbers.end()) builder_->WriteCommand("\\sbasedon", found->second);
    }
    if (const ParagraphStyle* next = style->NextParagraphStyle()) {
      const auto found = numbers.find(next->StyleName());
      if (found != numbers.end()) builder_->WriteCommand("\\snext", found->second);
    }
    if (style->Primary()) builder_->WriteCommand("\\sqformat");
    MergedParagraphProperties paragraph = style->GetMergedParagraphProperties();
    paragraph.Merge(document_model_->DefaultParagraphProperties());
    paragraph_properties_exporter_.ExportParagraphPropertiesCore(paragraph.Info(), false);
    paragraph_properties_exporter_.ExportTabs(*style->GetTabs());
    MergedCharacterProperties character = style->GetMergedCharacterProperties();
    character.Merge(document_model_->DefaultCharacterProperties());
    character_properties_exporter_.ExportCharacterProperties(
        character.Info(), character.Options(), {.color_only_when_not_automatic = true});
    const int32_t list = style->GetNumberingListIndex();
    if (list >= 0 && list < document_model_->NumberingLists().Count()) {
      builder_->WriteCommand("\\ls", document_model_->NumberingLists()[list]->Id());
      if (style->GetListLevelIndex() > 0)
        builder_->WriteCommand("\\ilvl", style->GetListLevelIndex());
    }
    WriteStyleName(style->StyleName());
    builder_->CloseGroup();
  }
}

void StyleExporter::ExportCharacterStyles() {
  CharacterStyleCollection& styles = document_model_->CharacterStyles();
  auto& numbers = content_->Helper().CharacterStylesCollectionIndex();
  const auto& paragraph_numbers = content_->Helper().ParagraphStylesCollectionIndex();
  for (int32_t i = 0; i < styles.Count(); ++i) {
    const CharacterStyle& style = *styles.GetItem(i);
    if (style.Deleted() || numbers.contains(style.StyleName())) continue;
    const int32_t number = GetNextFreeStyleNumber();
    numbers.emplace(style.StyleName(), number);
    builder_->OpenGroup();
    builder_->WriteCommand("\\*\\cs", number);
    if (const CharacterStyle* parent = style.Parent()) {
      const auto found = numbers.find(parent->StyleName());
      if (found != numbers.end()) builder_->WriteCommand("\\sbasedon", found->second);
    }
    if (const ParagraphStyle* linked = style.LinkedStyle()) {
      const auto found = paragraph_numbers.find(linked->StyleName());
      if (found != paragraph_numbers.end()) builder_->WriteCommand("\\slink", found->second);
    }
    if (style.Primary()) builder_->WriteCommand("\\sqformat");
    MergedCharacterProperties character = style.GetMergedCharacterProperties();
    character.Merge(document_model_->DefaultCharacterProperties());
    character_properties_exporter_.ExportCharacterProperties(
        character.Info(), character.Options(), {.color_only_when_not_automatic = true});
    WriteStyleName(style.StyleName());
    builder_->CloseGroup();
  }
}

void StyleExporter::ExportTableStyles() {
  TableStyleCollection& styles = TableStylesOf(*document_model_);
  auto& numbers = content_->Helper().TableStylesCollectionIndex();
  for (int32_t i = 0; i < styles.Count(); ++i) {
    TableStyle& style = *styles.GetItem(i);
    if (style.Deleted() || numbers.contains(style.StyleName())) continue;
    const int32_t number = GetNextFreeStyleNumber();
    numbers.emplace(style.StyleName(), number);
    builder_->OpenGroup();
    builder_->WriteCommand("\\*\\ts", number);
    builder_->WriteCommand("\\tsrowd");
    if (const TableStyle* parent = style.Parent()) {
      const auto found = numbers.find(parent->StyleName());
      if (found != numbers.end()) builder_->WriteCommand("\\sbasedon", found->second);
    }
    if (style.Primary()) builder_->WriteCommand("\\sqformat");
    MergedCharacterProperties character =
        style.GetMergedCharacterProperties(ConditionalTableStyleType::WholeTable);
    character.Merge(document_model_->DefaultCharacterProperties());
    character_properties_exporter_.ExportCharacterProperties(
        character.Info(), character.Options(), {.color_only_when_not_automatic = true});
    MergedParagraphProperties paragraph =
        style.GetMergedParagraphProperties(ConditionalTableStyleType::WholeTable);
    paragraph.Merge(document_model_->DefaultParagraphProperties());
    paragraph_properties_exporter_.ExportParagraphPropertiesCore(paragraph.Info(), true);
    WriteStyleName(style.StyleName());
    builder_->CloseGroup();
  }
}

}  // namespace qw::rtf
