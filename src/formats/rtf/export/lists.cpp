// The list table and the list override table: each abstract list the written lists use as one
// "\list" group, each numbering list as one "\listoverride" whose "\ls" number its paragraphs give.

#include <algorithm>
#include <string>
#include <unordered_set>

#include "formats/core/importer_options.h"
#include "formats/rtf/export/exporter.h"
#include "formats/rtf/import/list_destinations.h"
#include "model/core/chunked_string_builder.h"
#include "model/core/custom_document_model.h"
#include "model/core/unit_converters.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/list_level_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/styles.h"
#include "model/numbering/numbering_list.h"
#include "model/numbering/numbering_list_styles.h"

namespace qw::rtf {
namespace {

// RTF keeps the level text's length in one byte.
constexpr int32_t kMaxLevelTextLength = 255;

void AppendHexByte(std::u16string& out, int32_t value) {
  static constexpr char16_t kHex[] = u"0123456789abcdef";
  out += u"\\'";
  out += kHex[(value >> 4) & 0xF];
  out += kHex[value & 0xF];
}

// Reads "%N:s" or "%Ns" at `i`; the level number, or nothing when there is no placeholder.
[[nodiscard]] std::optional<int32_t> ReadPlaceholder(std::u16string_view text, size_t& i) {
  size_t k = i + 1;
  int64_t number = 0;
  const size_t digits_start = k;
  while (k < text.size() && text[k] >= u'0' && text[k] <= u'9' && k - digits_start < 9)
    number = number * 10 + (text[k++] - u'0');
  if (k == digits_start) return std::nullopt;
  if (k < text.size() && text[k] == u':') ++k;
  if (k >= text.size() || text[k] != u's') return std::nullopt;
  i = k;
  return static_cast<int32_t>(number);
}

}  // namespace

NumberingListExporter::NumberingListExporter(ContentExporter& content)
    : content_(&content),
      builder_(content.CreateRtfBuilder()),
      character_properties_exporter_(content.DocumentModel(), *builder_, content.Helper(),
                                     content.RtfOptions()),
      paragraph_properties_exporter_(content.DocumentModel(), *builder_, content.Helper()) {}

void NumberingListExporter::Export(const NumberingListCollection& lists, int32_t start_index,
                                   int32_t count) {
  if (lists.Count() == 0) return;
  std::vector<const AbstractNumberingList*> abstract_lists;
  std::unordered_set<const AbstractNumberingList*> seen;
  for (int32_t i = start_index; i < start_index + count && i < lists.Count(); ++i) {
    const AbstractNumberingList* list = &lists[i]->AbstractNumberingList();
    if (seen.insert(list).second) abstract_lists.push_back(list);
  }
  ExportNumberingListTable(abstract_lists);
  ExportListOverrideTable(lists, start_index, count);
}

void NumberingListExporter::ExportNumberingListTable(
    const std::vector<const AbstractNumberingList*>& abstract_lists) {
  ExportAbstractNumberingLists(abstract_lists);
}

void NumberingListExporter::ExportAbstractNumberingLists(
    const std::vector<const AbstractNumberingList*>& abstract_lists) {
  for (const AbstractNumberingList* list : abstract_lists)
    ExportAbstractNumberingList(const_cast<AbstractNumberingList&>(*list));
}

void NumberingListExporter::ExportAbstractNumberingList(AbstractNumberingList& list) {
  const int32_t id = list.Id();
  if (id == -2) return;
  Builder& builder = *builder_;
  builder.Clear();
  builder.OpenGroup();
  builder.WriteCommand("\\list");
  builder.WriteCommand("\\listtemplateid", -1);
  if (NumberingListHelper::IsHybridList(list)) builder.WriteCommand("\\listhybrid");
  ExportListLevels(list.Levels());
  builder.OpenGroup();
  builder.WriteCommand("\\listname");
  builder.WriteTextDirect(std::u16string_view(u";"));
  builder.CloseGroup();
  builder.WriteCommand("\\listid", id);
  if (const NumberingListStyle* style = list.StyleLink()) {
    builder.OpenGroup();
    builder.WriteCommand("\\*\\liststylename");
    builder.WriteText(style->StyleName());
    builder.WriteEntryEnd();
    builder.CloseGroup();
  } else if (const NumberingListStyle* reference = list.NumberingStyleReference()) {
    if (reference->NumberingListIndex() >= 0)
      builder.WriteCommand("\\liststyleid",
                           reference->NumberingList().AbstractNumberingList().Id());
  }
  builder.CloseGroup();
  auto& collection = content_->Helper().ListCollection();
  if (std::none_of(collection.begin(), collection.end(),
                   [id](const auto& entry) { return entry.first == id; }))
    collection.emplace_back(id, builder.RtfContent().ToString());
}

void NumberingListExporter::ExportListLevels(const ListLevelCollection& levels) {
  for (int32_t i = 0; i < levels.Count(); ++i) ExportListLevel(levels[i]);
}

void NumberingListExporter::ExportListLevel(const AbstractListLevel& level) {
  Builder& builder = *builder_;
  CustomDocumentModel& model = content_->CustomModel();
  const ListLevelProperties& properties = level.ListLevelProperties();
  builder.OpenGroup();
  builder.WriteCommand("\\listlevel");
  const int32_t code =
      std::max(0, ListLevelDestination::NumberingFormatsIndexOf(properties.Format()));
  builder.WriteCommand("\\levelnfc", code);
  builder.WriteCommand("\\levelnfcn", code);
  const int32_t alignment = static_cast<int32_t>(properties.Alignment());
  builder.WriteCommand("\\leveljc", alignment);
  builder.WriteCommand("\\leveljcn", alignment);
  const char16_t separator = properties.Separator();
  builder.WriteCommand("\\levelfollow", separator == u'\t' ? 0 : separator == u' ' ? 1 : 2);
  builder.WriteCommand("\\levelstartat", properties.Start());
  if (properties.Legacy()) {
    const DocumentModelUnitConverter& units = model.UnitConverter();
    builder.WriteCommand("\\levelold");
    builder.WriteCommand("\\levelspace", units.ModelUnitsToTwips(properties.LegacySpace()));
    builder.WriteCommand("\\levelindent", units.ModelUnitsToTwips(properties.LegacyIndent()));
  }
  ExportListLevelText(properties.DisplayFormatString(), properties.TemplateCode());
  builder.WriteCommand(properties.ConvertPreviousLevelNumberingToDecimal() ? "\\levellegal1"
                                                                           : "\\levellegal0");
  builder.WriteCommand(properties.SuppressRestart() ? "\\levelnorestart1" : "\\levelnorestart0");
  const qw::ListLevel& own = level.FormattingLevel();
  MergedCharacterProperties character = own.GetMergedCharacterProperties();
  character.Merge(model.DefaultCharacterProperties());
  character_properties_exporter_.ExportCharacterProperties(
      character.Info(), own.OwnCharacterProperties().Info().Options(),
      {.color_only_when_not_automatic = true,
       .size_only_when_set = true,
       .font_only_when_set = true});
  if (const ParagraphStyle* style = own.OwnParagraphStyle()) {
    const auto& map = content_->Helper().ParagraphStylesCollectionIndex();
    if (const auto found = map.find(style->StyleName()); found != map.end())
      builder.WriteCommand("\\s", found->second);
  }
  MergedParagraphProperties paragraph = own.GetMergedParagraphProperties();
  paragraph.Merge(model.DefaultParagraphProperties());
  paragraph_properties_exporter_.ExportParagraphPropertiesCore(paragraph.Info(), true);
  builder.CloseGroup();
}

void NumberingListExporter::ExportListLevelText(std::u16string_view display_format,
                                                int32_t template_code) {
  std::u16string text;
  std::u16string numbers;
  int32_t count = 0;
  for (size_t i = 0; i < display_format.size() && count < kMaxLevelTextLength; ++i) {
    const char16_t ch = display_format[i];
    if (ch == u'%' && i + 1 < display_format.size() && display_format[i + 1] == u'%') {
      AppendHexByte(text, '%');
      ++i;
    } else if (ch == u'%') {
      // A lone "%" is written as the character it shows.
      if (const std::optional<int32_t> level = ReadPlaceholder(display_format, i)) {
        AppendHexByte(text, std::clamp(*level, 0, 255));
        ++count;
        AppendHexByte(numbers, count);
        continue;
      }
      AppendHexByte(text, '%');
    } else if (ch == u'{' || ch == u'}' || ch == u'\\' || ch < u' ') {
      AppendHexByte(text, ch);
    } else {
      text += ch;
    }
    ++count;
  }
  Builder& builder = *builder_;
  builder.OpenGroup();
  builder.WriteCommand("\\leveltext");
  if (template_code != 0) builder.WriteCommand("\\leveltemplateid", template_code);
  std::u16string length;
  AppendHexByte(length, count);
  builder.WriteTextDirect(length + text, true);
  builder.WriteEntryEnd();
  builder.CloseGroup();
  builder.OpenGroup();
  builder.WriteCommand("\\levelnumbers", numbers);
  builder.WriteEntryEnd();
  builder.CloseGroup();
}

void NumberingListExporter::ExportListOverrideTable(const NumberingListCollection& lists,
                                                    int32_t start_index, int32_t count) {
  for (int32_t i = start_index; i < start_index + count && i < lists.Count(); ++i)
    ExportListOverride(*lists[i]);
}

void NumberingListExporter::ExportListOverride(qw::NumberingList& list) {
  Builder& builder = *builder_;
  builder.Clear();
  builder.OpenGroup();
  builder.WriteCommand("\\listoverride");
  builder.WriteCommand("\\listid", list.AbstractNumberingList().Id());
  const ListLevelCollection& levels = list.OwnLevels();
  // A reader applies the override groups to the levels in order: every level up to the last
  // overridden one gets a group, an empty one where nothing is overridden.
  const auto is_overridden = [&](int32_t i) {
    const AbstractListLevel& level = levels[i];
    return dynamic_cast<const OverrideListLevel*>(&level) != nullptr || level.OverrideStart();
  };
  int32_t group_count = 0;
  for (int32_t i = 0; i < levels.Count(); ++i)
    if (is_overridden(i)) group_count = i + 1;
  builder.WriteCommand("\\listoverridecount", group_count);
  ExportListOverrideId(list);
  for (int32_t i = 0; i < group_count; ++i) {
    const AbstractListLevel& level = levels[i];
    const bool is_override_level = dynamic_cast<const OverrideListLevel*>(&level) != nullptr;
    builder.OpenGroup();
    builder.WriteCommand("\\lfolevel");
    if (level.OverrideStart()) builder.WriteCommand("\\listoverridestartat");
    if (is_override_level) {
      builder.WriteCommand("\\listoverrideformat");
      ExportListLevel(level);
    } else if (level.OverrideStart()) {
      builder.WriteCommand("\\levelstartat", level.NewStart());
    }
    builder.CloseGroup();
  }
  builder.CloseGroup();
  std::vector<std::u16string>& collection = content_->Helper().ListOverrideCollection();
  collection.push_back(builder.RtfContent().ToString());
  content_->Helper().ListOverrideCollectionIndex().try_emplace(
      list.Id(), static_cast<int32_t>(collection.size()) - 1);
}

void NumberingListExporter::ExportListOverrideId(qw::NumberingList& list) {
  builder_->WriteCommand("\\ls", list.Id());
}

}  // namespace qw::rtf
