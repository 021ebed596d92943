// The numbering part: abstract lists with their levels, and the lists paragraphs refer to with
// their level overrides.
#include <cstdio>

#include "formats/docx/export/exporter.h"
#include "formats/docx/export/value_forms.h"
#include "model/core/custom_document_model.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/list_level_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/styles.h"
#include "model/formatting/tab_properties.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/numbering/numbering_list_level.h"

namespace qw::docx {
namespace {

std::string Hex8(int32_t value) {
  char text[12];
  std::snprintf(text, sizeof text, "%.8X", static_cast<uint32_t>(value));
  return text;
}

}  // namespace

std::u16string LevelTextFromDisplayFormat(std::u16string_view pattern) {
  std::u16string text;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != u'%') {
      text.push_back(pattern[i]);
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == u'%') {
      text.push_back(u'%');
      ++i;
      continue;
    }
    // "%<n>:s" is the number of level n, written "%<n + 1>"; anything else stays as it is.
    size_t j = i + 1;
    int32_t level = 0;
    while (j < pattern.size() && j - i <= 2 && pattern[j] >= u'0' && pattern[j] <= u'9')
      level = level * 10 + (pattern[j++] - u'0');
    if (j > i + 1 && j + 1 < pattern.size() && pattern[j] == u':' && pattern[j + 1] == u's') {
      const std::string number = std::to_string(level + 1);
      text.push_back(u'%');
      text.append(number.begin(), number.end());
      i = j + 1;
    } else {
      text.push_back(u'%');
    }
  }
  return text;
}

void Exporter::ExportListLevelProperties(const AbstractListLevel& level, int32_t position) {
  const ListLevelProperties& properties = level.ListLevelProperties();
  const ListLevelInfo& info = properties.Info();
  WriteWpStartElement("lvl");
  WriteWpIntAttribute("ilvl", position);
  if (info.template_code != 0) WriteWpStringAttribute("tplc", Hex8(info.template_code));
  WriteWpIntValue("start", info.start);
  WriteWpStringValue("numFmt",
                     NumberingFormatTable().ToOpenXml(info.format, NumberingFormat::Decimal));
  if (info.suppress_restart) {
    WriteWpIntValue("lvlRestart", 0);
  } else if (info.relative_restart_level != 0) {
    WriteWpIntValue("lvlRestart", position - info.relative_restart_level);
  }
  CustomDocumentModel& model = CustomDocumentModelExporter::DocumentModel();
  if (const auto* plain = dynamic_cast<const ListLevel*>(&level)) {
    const int32_t style = plain->ParagraphStyleIndex();
    if (style >= 0 && style < model.ParagraphStyles().Count())
      WriteWpStringValue("pStyle", StyleId("P", style));
  }
  if (info.convert_previous_level_numbering_to_decimal) WriteWpBoolValue("isLgl", true);
  WriteWpStringValue("suff", LevelSeparatorForm(info.separator));
  WriteWpStringValue("lvlText", LevelTextFromDisplayFormat(info.display_format_string));
  if (info.legacy) {
    WriteWpStartElement("legacy");
    WriteWpIntAttribute("legacy", 1);
    WriteWpIntAttribute("legacySpace", Twips(info.legacy_space));
    WriteWpIntAttribute("legacyIndent", Twips(info.legacy_indent));
    WriteWpEndElement();
  }
  WriteWpStringValue(
      "lvlJc", ListNumberAlignmentTable().ToOpenXml(info.alignment, ListNumberAlignment::Left));
  WriteWpStartElement("pPr");
  ExportParagraphPropertiesCore(level.ParagraphProperties().Info(), false, nullptr, nullptr,
                                [&] { ExportTabs(level.Tabs().Info()); });
  WriteWpEndElement();
  ExportStyleRunProperties(level.CharacterProperties().Info());
  WriteWpEndElement();
}

void Exporter::ExportNumberingCore() {
  DocumentNumbering& numbering = Numbering();
  WriteWpStartElement("numbering");
  AbstractNumberingListCollection& abstract_lists = numbering.AbstractNumberingLists();
  for (int32_t i = 0; i < abstract_lists.Count(); ++i) {
    AbstractNumberingList& list = *abstract_lists.GetItem(i);
    WriteWpStartElement("abstractNum");
    WriteWpIntAttribute("abstractNumId", i);
    WriteWpStringValue("nsid", Hex8(list.Id()));
    WriteWpStringValue("multiLevelType",
                       NumberingListHelper::GetListType(list) == NumberingType::MultiLevel
                           ? "multilevel"
                           : "hybridMultilevel");
    if (list.StyleLinkIndex() >= 0) {
      WriteWpStringValue("tmpl", Hex8(list.TemplateCode()));
      WriteWpStringValue("styleLink", StyleId("N", list.StyleLinkIndex()));
    } else if (list.NumberingStyleReferenceIndex() >= 0) {
      WriteWpStringValue("tmpl", Hex8(list.TemplateCode()));
      WriteWpStringValue("numStyleLink", StyleId("N", list.NumberingStyleReferenceIndex()));
    }
    // A list that only refers to a numbering style has no levels of its own.
    if (list.StyleLinkIndex() >= 0 || list.NumberingStyleReferenceIndex() < 0) {
      const ListLevelCollection& levels = list.OwnLevels();
      for (int32_t l = 0; l < levels.Count(); ++l) ExportListLevelProperties(levels.GetItem(l), l);
    }
    WriteWpEndElement();
  }
  NumberingListCollection& lists = numbering.NumberingLists();
  for (int32_t i = 0; i < lists.Count(); ++i) {
    const NumberingList& list = *lists.GetItem(i);
    WriteWpStartElement("num");
    WriteWpIntAttribute("numId", i + 1);
    WriteWpIntValue("abstractNumId", list.AbstractNumberingListIndex());
    const ListLevelCollection& levels = list.OwnLevels();
    for (int32_t l = 0; l < levels.Count(); ++l) {
      const AbstractListLevel& level = levels.GetItem(l);
      const bool full = dynamic_cast<const OverrideListLevel*>(&level) != nullptr;
      if (!full && !level.OverrideStart()) continue;
      WriteWpStartElement("lvlOverride");
      WriteWpIntAttribute("ilvl", l);
      if (level.OverrideStart()) WriteWpIntValue("startOverride", level.NewStart());
      if (full) ExportListLevelProperties(level, l);
      WriteWpEndElement();
    }
    WriteWpEndElement();
  }
  WriteWpEndElement();
}

void Exporter::ExportStyleParagraphNumbering(int32_t list_index, int32_t level) {
  const bool valid_list = list_index >= 0 || list_index == -2;
  if (!valid_list && level <= 0) return;
  WriteWpStartElement("numPr");
  if (level > 0) WriteWpIntValue("ilvl", level);
  if (valid_list) WriteWpIntValue("numId", NumberingListId(list_index));
  WriteWpEndElement();
}

}  // namespace qw::docx
