/*
 * Builds the HTML controls for runs of text, paragraphs, lists and tables, and the CSS that goes
 * with them. Lengths pass from model units through twips to points or pixels. The style helpers
 * fill a style collection: with inline CSS it is the control's own, otherwise a scratch one whose
 * text is registered as a class with the script container. Text is escaped by a table-driven
 * replacement before it is put into literal controls. The default character formatting is read
 * once, when the export helper is built, and run properties equal to it can be dropped from the
 * output.
 */
#include "formats/html/export/html_export_helper.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "base/utf.h"
#include "formats/html/export/html_encoding.h"
#include "formats/html/import/character_references.h"
#include "model/core/custom_document_model.h"
#include "model/core/unit_converters.h"
#include "model/formatting/border_properties.h"
#include "model/formatting/list_level_info.h"
#include "model/formatting/styles.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/table_row_properties.h"
#include "model/formatting/table_units.h"
#include "model/formatting/unit_properties.h"
#include "model/numbering/numbering_list.h"
#include "model/numbering/numbering_list_level.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"
#include "model/tables/table.h"

namespace qw::html {
namespace {

// Built once: the reader's named references, "&amp;" for "&", and the characters of the model
// that have no character of their own in HTML.
const std::unordered_map<char16_t, std::u16string>& CharacterTable() {
  // Built on the first call and constant from then on. CreateReplacementInfo hands out pointers to
  // the strings in it, so they must stay where they are.
  static const std::unordered_map<char16_t, std::u16string> kTable = [] {
    std::unordered_map<char16_t, std::u16string> table;
    ForEachSpecialSymbol([&table](std::u16string_view name, char32_t code_point) {
      // The ampersand gets its entry below, and a code point beyond U+FFFF does not fit the
      // one-unit key. Where two names share a character, the one visited later wins.
      if (name == u"amp" || code_point > 0xFFFF) return;
      table[static_cast<char16_t>(code_point)] = u"&" + std::u16string(name) + u";";
    });
    // The fixed entries follow the loop so that they overwrite whatever the reader's names put
    // there for the same character.
    table[u'&'] = u"&amp;";
    table[u'\u001F'] = u"&shy;";
    // "&apos;" is no HTML 4 reference; U+03D1 is known to readers by number only.
    table[u'\''] = u"&#39;";
    table[u'\u03D1'] = u"&#977;";
    // This replacement is markup, so text that went through the table must not be escaped again:
    // the tag would show up as text.
    table[u'\u000B'] = u"<br/>";
    table[u'\u000C'] = u" ";
    table[u'\u000E'] = u" ";
    return table;
  }();
  return kTable;
}

// Characters XML cannot hold: the C0 controls the table does not replace (tab, line feed and
// carriage return stay) and the two non-characters at the end of the plane.
bool IsXmlIllegal(char16_t ch) {
  return (ch < 0x20 && ch != u'\t' && ch != u'\n' && ch != u'\r') || ch == 0xFFFE || ch == 0xFFFF;
}

// Cuts everything up to U+0020 at both ends, control characters included, but leaves a no-break
// space. The result is a view into the caller's text and lives no longer than that.
std::u16string_view Trim(std::u16string_view text) {
  while (!text.empty() && text.front() <= u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() <= u' ') text.remove_suffix(1);
  return text;
}

}  // namespace

bool ExporterTextProperties::Equals(const ExporterTextProperties& other) const {
  // The script field takes no part, so two runs that differ only in it compare equal.
  return font_name == other.font_name && font_bold == other.font_bold &&
         font_italic == other.font_italic && fore_color == other.fore_color &&
         back_color == other.back_color && underline == other.underline &&
         strikeout == other.strikeout && all_caps == other.all_caps &&
         double_font_size == other.double_font_size;
}

ExporterTextProperties ExporterTextProperties::FromFormatting(const CharacterFormattingInfo& info) {
  ExporterTextProperties properties;
  properties.font_name = info.font_name;
  properties.font_bold = info.font_bold;
  properties.font_italic = info.font_italic;
  // A colour of 0 means none was set. Text then becomes opaque black, and the background becomes
  // the one value ColorToCss writes as "transparent".
  properties.fore_color = info.fore_color == 0 ? 0xFF000000 : info.fore_color;
  properties.back_color = info.back_color == 0 ? 0x00FFFFFF : info.back_color;
  properties.underline = info.font_underline_type != UnderlineType::None;
  properties.strikeout = info.font_strikeout_type != StrikeoutType::None;
  properties.all_caps = info.all_caps;
  properties.script = info.script;
  properties.double_font_size = info.double_font_size;
  return properties;
}

std::u16string FormatTwoDecimals(float value) {
  if (!std::isfinite(value)) return u"0";
  // Works on whole hundredths, so the text owes nothing to the locale: 12.5 gives 1250 and "12.5",
  // 12.05 gives 1205 and "12.05".
  const double hundredths = std::round(static_cast<double>(value) * 100.0);
  // Also catches small negative values: -0.001 rounds to negative zero, which compares equal to 0
  // and so never prints as "-0".
  if (hundredths == 0) return u"0";
  const bool negative = hundredths < 0;
  // The sign is set aside before the split and put back at the end. For -0.5 the whole part is 0
  // and could not carry it.
  const auto whole = static_cast<int64_t>(std::fabs(hundredths));
  std::string text = std::to_string(whole / 100);
  const int64_t fraction = whole % 100;
  if (fraction != 0) {
    text += '.';
    text += static_cast<char>('0' + fraction / 10);
    // A trailing zero is left out, while a leading one is kept: fraction 50 prints ".5" and
    // fraction 5 prints ".05".
    if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
  }
  if (negative) text.insert(text.begin(), '-');
  return AsciiToUtf16(text);
}

std::u16string GetHtmlSizeInPoints(float size) { return FormatTwoDecimals(size) + u"pt"; }

std::u16string GetHtmlSizeInPercents(int32_t size) {
  return AsciiToUtf16(std::to_string(size)) + u"%";
}

// Lists the characters to replace, from the end of the text to its start. The list is a member
// that the next call overwrites, and its entries point into the table or to static strings, so the
// table must outlive their use. A null text stands for the tab marker.
const std::vector<FastCharacterMultiReplacement::Replacement>&
FastCharacterMultiReplacement::CreateReplacementInfo(std::u16string_view text,
                                                     const ReplaceTable& table,
                                                     std::u16string_view tab_marker) {
  // Static because the entries keep pointers to these strings after the call returns.
  static const std::u16string kReplacementCharacter(1, u'\uFFFD');
  static const std::u16string kNothing;
  // With a tab as the marker, replacing a tab by itself would be wasted work, so tabs get no
  // entry.
  const bool tab_stays = tab_marker == u"\t";
  replacements_.clear();
  for (size_t i = text.size(); i-- > 0;) {
    const char16_t ch = text[i];
    // Going backwards, the low half of a pair comes first; stepping over its high half keeps both
    // from being taken for unpaired surrogates.
    if (ch >= 0xDC00 && ch <= 0xDFFF && i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF) {
      --i;  // a surrogate pair stays
    } else if (ch >= 0xD800 && ch <= 0xDFFF) {
      replacements_.push_back({i, &kReplacementCharacter});
    } else if (auto found = table.find(ch); found != table.end()) {
      replacements_.push_back({i, &found->second});
    } else if (ch == u'\t') {
      if (!tab_stays) replacements_.push_back({i, nullptr});
    } else if (IsXmlIllegal(ch)) {
      // Replacing with an empty text removes the character.
      replacements_.push_back({i, &kNothing});
    }
  }
  return replacements_;
}

std::u16string FastCharacterMultiReplacement::PerformReplacements(std::u16string_view text,
                                                                  const ReplaceTable& table,
                                                                  std::u16string_view tab_marker) {
  const std::vector<Replacement>& replacements = CreateReplacementInfo(text, table, tab_marker);
  std::u16string result;
  result.reserve(text.size());
  size_t start = 0;
  // The list runs from the last position to the first, so it is read in reverse to copy the text
  // from front to back.
  for (auto it = replacements.rbegin(); it != replacements.rend(); ++it) {
    result.append(text.substr(start, it->position - start));
    if (it->text != nullptr)
      result += *it->text;
    else
      result += tab_marker;
    // An entry stands for exactly one UTF-16 unit, since surrogate pairs are not listed.
    start = it->position + 1;
  }
  result.append(text.substr(start));
  return result;
}

std::u16string StyleHelper::PreprocessHtmlContentText(std::u16string_view text,
                                                      std::u16string_view tab_marker) {
  // The replacement object is a member, so its list keeps its memory from one text to the next;
  // for the same reason one helper cannot serve two threads at once.
  return replacement_.PerformReplacements(text, CharacterTable(), tab_marker);
}

std::u16string PreprocessHtmlContentText(std::u16string_view text, std::u16string_view tab_marker) {
  return StyleHelper().PreprocessHtmlContentText(text, tab_marker);
}

std::u16string PreprocessHtmlContentTextWithTabSpans(std::u16string_view text,
                                                     int32_t spaces_per_tab) {
  std::u16string result;
  size_t start = 0;
  while (start < text.size()) {
    // Without a further tab, find returns npos and the minimum turns it into the end of the text,
    // so the last piece needs no case of its own.
    const size_t tab = std::min(text.find(u'\t', start), text.size());
    result += PreprocessHtmlContentText(text.substr(start, tab - start), u"\t");
    size_t end = tab;
    while (end < text.size() && text[end] == u'\t') ++end;
    // A run of tabs becomes one span that states the count and holds no-break spaces for the
    // width, as a browser would collapse ordinary ones. Two tabs at four spaces each give a count
    // of 2 and eight spaces.
    if (end > tab) {
      const size_t count = end - tab;
      result += u"<span style='mso-tab-count:" + AsciiToUtf16(std::to_string(count)) + u"'>";
      result.append(count * static_cast<size_t>(std::max(1, spaces_per_tab)), u'\u00A0');
      result += u"</span>";
    }
    start = end;
  }
  return result;
}

int32_t SpacesPerTab(int32_t tab_twips, int32_t double_font_size) {
  // Guards the division below; without a usable tab width or font size one space stands for a tab.
  if (tab_twips <= 0 || double_font_size <= 0) return 1;
  // A space of a quarter of the size in points: tab / (size / 4) = twips * 8 / (20 * double).
  const int64_t spaces = (int64_t{tab_twips} * 8 + 10 * double_font_size) / (20 * double_font_size);
  // 720 twips at 12 points, a double size of 24, give (5760 + 240) / 480 = 12 spaces. The added
  // half of the divisor rounds to the nearest, and the limits keep a tab between 1 and 64 spaces.
  return static_cast<int32_t>(std::clamp<int64_t>(spaces, 1, 64));
}

// Expects text that is already escaped. Tags written by the tab and line break replacements
// survive, since they hold at most single spaces and do not begin with one.
std::u16string ReplaceSpaceRuns(std::u16string_view text) {
  if (text.find(u' ') == std::u16string_view::npos) return std::u16string(text);
  std::u16string result;
  result.reserve(text.size() + std::max<size_t>(64, text.size() / 20));
  for (size_t i = 0; i < text.size();) {
    if (text[i] != u' ') {
      result.push_back(text[i++]);
      continue;
    }
    size_t end = i;
    while (end < text.size() && text[end] == u' ') ++end;
    const size_t count = end - i;
    // A browser collapses a run of spaces and drops one at the start of a line, so these become
    // no-break spaces. A single space between words stays ordinary, or lines could not wrap there.
    if (i == 0 || count > 1) {
      result += u"<span style='mso-spacerun:yes'>";
      result.append(count, u'\u00A0');
      result += u"</span>";
    } else {
      result.push_back(u' ');
    }
    i = end;
  }
  return result;
}

std::u16string CreateCssStyle(const std::vector<std::u16string>& entries, char16_t separator) {
  std::u16string result;
  for (const std::u16string& entry : entries) {
    const std::u16string_view trimmed = Trim(entry);
    // Blank entries are skipped before the separator is written, so callers may pass empty parts
    // without getting doubled separators.
    if (trimmed.empty()) continue;
    if (!result.empty()) result.push_back(separator);
    result += trimmed;
  }
  return result;
}

std::u16string CreateCssStyle(CssStyleCollection& style, char16_t separator) {
  std::u16string result;
  // Declarations come out in the order of Keys, and none follows the last with a separator: two
  // entries give "key:value;key:value" when the separator is a semicolon.
  for (const std::u16string& key : style.Keys()) {
    const std::u16string value = style.GetItem(key);
    const std::u16string_view trimmed = Trim(value);
    if (trimmed.empty()) continue;
    if (!result.empty()) result.push_back(separator);
    result += key;
    result.push_back(u':');
    result += trimmed;
  }
  return result;
}

std::u16string_view GetHtmlAlignment(ParagraphAlignment alignment) {
  switch (alignment) {
    case ParagraphAlignment::Right:
      return u"right";
    case ParagraphAlignment::Center:
      return u"center";
    case ParagraphAlignment::Justify:
      return u"justify";
    case ParagraphAlignment::Left:
      break;
  }
  return u"left";
}

std::u16string GetTextIndentValue(ParagraphFirstLineIndent type, int32_t indent_twips) {
  // Twenty twips make a point, and the result is a whole point. In the default rounding mode
  // halves go to the even number: 730 twips are 36.5 points and become 36.
  const float points = std::nearbyint(static_cast<float>(indent_twips) / 20.0f);
  switch (type) {
    case ParagraphFirstLineIndent::Indented:
      return GetHtmlSizeInPoints(points);
    case ParagraphFirstLineIndent::Hanging:
      // A hanging indent pulls the first line to the left, hence the minus: 360 twips give
      // "-18pt". An indent of zero still prints "0pt".
      return GetHtmlSizeInPoints(-points);
    case ParagraphFirstLineIndent::None:
      break;
  }
  return u"0pt";
}

// The meaning of spacing depends on the type: a factor for Multiple, twips for Exactly and
// AtLeast, and unused for the others.
std::u16string GetHtmlLineHeight(ParagraphLineSpacing type, float spacing, float font_size) {
  switch (type) {
    case ParagraphLineSpacing::Sesquialteral:
      return u"1.5";
    case ParagraphLineSpacing::Double:
      return u"2";
    case ParagraphLineSpacing::Multiple:
      return FormatTwoDecimals(spacing);
    case ParagraphLineSpacing::Exactly:
      return GetHtmlSizeInPoints(spacing / 20.0f);
    case ParagraphLineSpacing::AtLeast:
      // The minimum is written only where it exceeds the font size. 240 twips are 12 points: with
      // a 10 point font that gives "12pt", with a 14 point font "1".
      return spacing / 20.0f > font_size ? GetHtmlSizeInPoints(spacing / 20.0f) : u"1";
    case ParagraphLineSpacing::Single:
      break;
  }
  return u"1";
}

std::u16string GetLineSpacingValue(ParagraphLineSpacing type, float spacing, float font_size) {
  std::u16string value = GetHtmlLineHeight(type, spacing, font_size);
  // The value carries a second declaration behind its semicolon, which works because it is later
  // written as "line-height:" plus this text.
  if (type == ParagraphLineSpacing::Exactly) value += u";mso-line-height-rule:exactly";
  return value;
}

std::u16string_view GetHtmlTabInfoAlign(TabAlignmentType alignment) {
  switch (alignment) {
    case TabAlignmentType::Center:
      return u"center";
    case TabAlignmentType::Right:
      return u"right";
    case TabAlignmentType::Decimal:
      return u"decimal";
    case TabAlignmentType::Left:
      break;
  }
  return u"left";
}

std::u16string_view GetHtmlTabInfoLeader(TabLeaderType leader) {
  switch (leader) {
    case TabLeaderType::Dots:
      return u"dotted";
    case TabLeaderType::MiddleDots:
      return u"middot";
    case TabLeaderType::Hyphens:
      return u"dashed";
    case TabLeaderType::Underline:
      return u"lined";
    case TabLeaderType::ThickLine:
      return u"heavy";
    default:
      // No leader gives an empty text, which CreateCssStyle leaves out along with its space.
      break;
  }
  return u"";
}

std::u16string CreateTabStopAttribute(const TabInfo& tab) {
  // A deleted tab gives an empty entry, which the join in CreateTabStops then skips.
  if (tab.deleted) return {};
  // A right tab with dots at position 720 gives "right dotted 36pt".
  return CreateCssStyle({std::u16string(GetHtmlTabInfoAlign(tab.alignment)),
                         std::u16string(GetHtmlTabInfoLeader(tab.leader)),
                         GetHtmlSizeInPoints(static_cast<float>(tab.position) / 20.0f)},
                        u' ');
}

std::u16string ParagraphTabsHelper::CreateTabStops(const Paragraph& paragraph) {
  const std::unique_ptr<TabFormattingInfo> tabs = paragraph.GetTabs();
  // The qualified name is needed: inside this member the unqualified one would find only the
  // class's own function. A paragraph without tabs gives empty text, and CreateParagraphControl
  // then writes no property.
  return tabs != nullptr ? qw::html::CreateTabStops(*tabs) : std::u16string();
}

std::u16string CreateTabStops(const TabFormattingInfo& tabs) {
  std::vector<std::u16string> entries;
  for (const TabInfo& tab : tabs.List()) entries.push_back(CreateTabStopAttribute(tab));
  // Stops are separated by spaces like their parts, as in "left 36pt center 72pt".
  return CreateCssStyle(entries, u' ');
}

HtmlTextWriterTag GetParagraphTag(int32_t outline_level, bool ignore_outline_level) {
  // Levels 1 to 6 become H1 to H6; the range test also keeps the array index below within bounds.
  if (ignore_outline_level || outline_level < 1 || outline_level > 6) return HtmlTextWriterTag::P;
  static constexpr HtmlTextWriterTag kHeadings[] = {HtmlTextWriterTag::H1, HtmlTextWriterTag::H2,
                                                    HtmlTextWriterTag::H3, HtmlTextWriterTag::H4,
                                                    HtmlTextWriterTag::H5, HtmlTextWriterTag::H6};
  return kHeadings[outline_level - 1];
}

// Keeps pointers to the document model, the script container and the options, so all three must
// outlive the helper. The defaults are a copy, so later changes to the styles are not seen.
HtmlExportHelper::HtmlExportHelper(CustomDocumentModel& document_model,
                                   StyleWebControl& script_container,
                                   const HtmlDocumentExporterOptions& options)
    : document_model_(&document_model),
      script_container_(&script_container),
      options_(&options),
      paragraph_style_helper_(document_model.UnitConverter()),
      table_style_helper_(document_model.UnitConverter()),
      defaults_(CreateDefaultCharacterProperties(document_model)) {}

CharacterFormattingInfo HtmlExportHelper::CreateDefaultCharacterProperties(
    CustomDocumentModel& document_model) {
  // The defaults a run is compared with: the first character style over the document's
  // default character formatting.
  CharacterStyleCollection& styles = document_model.CharacterStyles();
  // The count is tested first because an empty collection has no style 0 to ask.
  return styles.Count() > 0 ? styles.GetItem(0)->GetMergedWithDefaultCharacterProperties().Info()
                            : document_model.DefaultCharacterProperties().Info().Info();
}

void HtmlExportHelper::TryRemoveKey(CssStyleCollection& style, std::u16string_view key) {
  if (!style.GetItem(key).empty()) style.Remove(key);
}

int32_t HtmlExportHelper::Twips(int32_t model_units) const {
  return document_model_->UnitConverter().ModelUnitsToTwips(model_units);
}

std::unique_ptr<HtmlGenericControl> HtmlExportHelper::CreateTextControl(std::u16string_view text) {
  auto span = std::make_unique<HtmlGenericControl>(HtmlTextWriterTag::Span);
  AppendText(*span, text);
  return span;
}

void HtmlExportHelper::AppendText(WebControlBase& parent, std::u16string_view text) {
  // ReplaceSpaceRuns puts span tags into the text, so escaping has to be done by the caller
  // beforehand.
  parent.Controls().Add(std::make_unique<HtmlLiteralControl>(ReplaceSpaceRuns(text)));
}

void HtmlExportHelper::SetCssClass(HtmlControl& control, std::u16string_view declarations) {
  // Without declarations no class is registered and the control gets no class attribute.
  if (declarations.empty()) return;
  control.SetAttribute(u"class", script_container_->RegisterCssClass(declarations));
}

// Takes declarations out again where the run agrees with the defaults, so it has to follow the
// call that wrote them. Decoration and capitals are not compared and stay.
void HtmlExportHelper::RemoveDefaultProperties(const ExporterTextProperties& properties,
                                               CssStyleCollection& style) {
  const ExporterTextProperties defaults = ExporterTextProperties::FromFormatting(defaults_);
  auto try_remove = [&style](std::u16string_view key, bool equal) {
    if (equal) TryRemoveKey(style, key);
  };
  // The defaults' own colours, unreplaced: an empty default colour never equals a run's.
  try_remove(u"background-color", properties.back_color == defaults_.back_color);
  try_remove(u"font-size", properties.double_font_size == defaults.double_font_size);
  try_remove(u"font-family", properties.font_name == defaults.font_name);
  try_remove(u"font-weight", properties.font_bold == defaults.font_bold);
  try_remove(u"font-style", properties.font_italic == defaults.font_italic);
  try_remove(u"color", properties.fore_color == defaults_.fore_color);
}

bool HtmlExportHelper::HasDefaultCharacterFormatting(const CharacterFormattingInfo& info) const {
  // Both sides are unreplaced here, so an unset colour equals an unset default, unlike in
  // RemoveDefaultProperties. Underline, strikeout and capitals are not looked at.
  return info.double_font_size == defaults_.double_font_size &&
         info.font_name == defaults_.font_name && info.font_bold == defaults_.font_bold &&
         info.font_italic == defaults_.font_italic && info.back_color == defaults_.back_color &&
         info.fore_color == defaults_.fore_color;
}

void HtmlExportHelper::SetTextProperties(HtmlControl& control,
                                         const ExporterTextProperties& properties,
                                         bool force_export_character_properties) {
  const bool inline_css = options_->CssPropertiesExportType() == CssPropertiesExportType::Inline;
  CssStyleCollection scratch;
  // With inline CSS the declarations go straight into the control's style; otherwise they are
  // gathered in the scratch collection and reach the control only as a class.
  CssStyleCollection& style = inline_css ? control.Style() : scratch;
  // The size is stored doubled so that half points stay whole numbers: 21 means 10.5 points.
  SetCssColorsAndFont(properties.font_name, static_cast<float>(properties.double_font_size) / 2.0f,
                      GraphicUnit::Point, properties.font_bold, properties.font_italic,
                      properties.strikeout, properties.underline, properties.fore_color,
                      properties.back_color, options_->FontUnit() == HtmlFontUnit::Pixel, style);
  if (!options_->DefaultCharacterPropertiesExportToCss() && !force_export_character_properties)
    RemoveDefaultProperties(properties, style);
  // Browsers underline links by default, so an anchor whose text has neither line must say so
  // explicitly.
  const bool plain_anchor = dynamic_cast<HtmlAnchor*>(&control) != nullptr &&
                            !properties.underline && !properties.strikeout;
  if (inline_css) {
    // Written after the defaults were removed, so capitals and the anchor's decoration are
    // exported whatever the defaults are.
    if (properties.all_caps) style.Add(u"text-transform", u"uppercase");
    if (plain_anchor) style.Add(u"text-decoration", u"none");
    return;
  }
  std::u16string text = style.Value();
  if (properties.all_caps) text += u"text-transform:uppercase;";
  if (plain_anchor) text += u"text-decoration: none;";
  SetCssClass(control, text);
}

ParagraphStyleHelper::ParagraphStyleHelper(const DocumentModelUnitConverter& unit_converter)
    : unit_converter_(&unit_converter) {}

int32_t ParagraphStyleHelper::Twips(int32_t model_units) const {
  return unit_converter_->ModelUnitsToTwips(model_units);
}

std::u16string ParagraphStyleHelper::PointsValue(int32_t model_units) const {
  // Margins are rounded to whole points, unlike TableStyleHelper::Points, which keeps the
  // fraction.
  return GetHtmlSizeInPoints(std::nearbyint(static_cast<float>(Twips(model_units)) / 20.0f));
}

void ParagraphStyleHelper::GetHtmlParagraphStyle(const Paragraph& paragraph,
                                                 int32_t list_nesting_level,
                                                 int32_t parent_level_offset,
                                                 CssStyleCollection& style) const {
  GetHtmlParagraphStyleCore(paragraph, list_nesting_level, parent_level_offset, style);
}

std::u16string ParagraphStyleHelper::GetHtmlParagraphStyle(const Paragraph& paragraph,
                                                           int32_t list_nesting_level,
                                                           int32_t parent_level_offset) const {
  CssStyleCollection style;
  // Same path as the overload above, but into a local collection that is joined to text for use as
  // a class.
  GetHtmlParagraphStyleCore(paragraph, list_nesting_level, parent_level_offset, style);
  return CreateCssStyle(style, u';');
}

void ParagraphStyleHelper::GetHtmlParagraphStyleCore(const Paragraph& paragraph,
                                                     int32_t list_nesting_level,
                                                     int32_t parent_level_offset,
                                                     CssStyleCollection& style) const {
  const ParagraphFormattingInfo& pf = paragraph.MergedParagraphFormatting();
  const bool in_list = paragraph.IsInList();
  style.Add(u"text-align", GetHtmlAlignment(pf.alignment));
  // A list item gets a text indent only for a positive first-line indent. A hanging one is left
  // out, as the browser places the marker beside the text by itself.
  if (!in_list ||
      (pf.first_line_indent_type == ParagraphFirstLineIndent::Indented && pf.first_line_indent > 0))
    style.Add(u"text-indent",
              GetTextIndentValue(pf.first_line_indent_type, Twips(pf.first_line_indent)));
  const auto points = [this](int32_t model_units) { return PointsValue(model_units); };
  // Contextual spacing drops the space on both sides, whatever the neighbouring paragraphs are.
  const int32_t before = pf.contextual_spacing ? 0 : pf.spacing_before;
  const int32_t after = pf.contextual_spacing ? 0 : pf.spacing_after;
  int32_t left =
      GetLeftPaddingValue(pf.left_indent, pf.first_line_indent_type, pf.first_line_indent);
  if (in_list) {
    // In a list the value computed above is replaced. Margins of nested lists add up in a browser,
    // so a deeper level writes only what it adds: an indent of 1440 under a parent offset of 720
    // gives 720. The first level takes off 720 and stops at 0, so an indent of 360 gives no
    // margin.
    left = list_nesting_level == 1 ? std::max(0, pf.left_indent - 720)
                                   : pf.left_indent - parent_level_offset;
  }
  // The shorthand fixes the order: top, right, bottom, left.
  style.Add(u"margin", points(before) + u" " + points(pf.right_indent) + u" " + points(after) +
                           u" " + points(left));
  if (pf.line_spacing_type != ParagraphLineSpacing::Single) {
    const float font_size =
        static_cast<float>(paragraph.GetMergedCharacterProperties().Info().double_font_size) / 2.0f;
    // Relies on the order of the enumeration: from Exactly on, the spacing is a length in model
    // units, before it a factor. A factor sent through the cast to an integer would lose its
    // fraction, 1.15 becoming 1.
    const float spacing = pf.line_spacing_type >= ParagraphLineSpacing::Exactly
                              ? static_cast<float>(Twips(static_cast<int32_t>(pf.line_spacing)))
                              : pf.line_spacing;
    style.Add(u"line-height", GetLineSpacingValue(pf.line_spacing_type, spacing, font_size));
  }
  if (pf.page_break_before) style.Add(u"page-break-before", u"always");
  // The flags for automatic spacing are written beside the margin and do not replace it; a reader
  // that does not know the mso names uses the margin.
  if (pf.before_auto_spacing) style.Add(u"mso-margin-top-alt", u"auto");
  if (pf.after_auto_spacing) style.Add(u"mso-margin-bottom-alt", u"auto");
  if (pf.keep_with_next) style.Add(u"page-break-after", u"avoid");
  if (pf.keep_lines_together) style.Add(u"page-break-inside", u"avoid");
  // Both values mean no background: 0 is unset, the other is the transparent one.
  if (pf.back_color != 0 && pf.back_color != 0x00FFFFFF)
    style.Add(u"background-color", ColorToCss(pf.back_color));
}

std::unique_ptr<HtmlGenericControl> HtmlExportHelper::CreateParagraphControl(
    const Paragraph& paragraph, bool ignore_outline_level, int32_t list_nesting_level,
    int32_t parent_level_offset) {
  auto control = std::make_unique<HtmlGenericControl>(
      GetParagraphTag(paragraph.MergedParagraphFormatting().outline_level, ignore_outline_level));
  // Tab stops stay in the control's own style even when the rest goes into a class.
  if (const std::u16string stops = ParagraphTabsHelper::CreateTabStops(paragraph); !stops.empty())
    control->Style().Add(u"tab-stops", stops);
  if (options_->CssPropertiesExportType() == CssPropertiesExportType::Inline) {
    paragraph_style_helper_.GetHtmlParagraphStyle(paragraph, list_nesting_level,
                                                  parent_level_offset, control->Style());
  } else {
    SetCssClass(*control, paragraph_style_helper_.GetHtmlParagraphStyle(
                              paragraph, list_nesting_level, parent_level_offset));
  }
  // The direction is an attribute in both export modes, so it does not depend on the class.
  if (paragraph.MergedParagraphFormatting().right_to_left) control->SetAttribute(u"dir", u"rtl");
  return control;
}

}  // namespace qw::html

namespace qw::html {

bool IsNotChangedDisplayFormat(std::u16string_view display_format) {
  // Renders the format with the number 1 for each of nine levels. Text that comes back the same
  // has no place for a number, as with a fixed word.
  const std::vector<std::u16string> ones(9, u"1");
  return ListLevelDisplayText(display_format, ones) == display_format;
}

std::u16string_view GetBulletType(std::u16string_view font_name,
                                  std::u16string_view display_format) {
  // The font decides first; only for other fonts does a leading "o" make a circle, and everything
  // else is a disc.
  if (font_name == u"Courier New") return u"circle";
  if (font_name == u"Wingdings") return u"square";
  return !display_format.empty() && display_format[0] == u'o' ? u"circle" : u"disc";
}

// Tells whether a browser can show the marker by itself. It writes a number followed by a dot, so
// only the level's own number in that form qualifies: at level 0 "%0:s." does, while "%0:s)" or a
// format that names an outer level does not.
bool ListStyleShowsNumber(const AbstractListLevel& level, int32_t level_index) {
  const ListLevelProperties& properties = level.ListLevelProperties();
  const NumberingFormat format = properties.Format();
  if (format == NumberingFormat::Bullet) return true;
  const std::u16string own = u"%" + AsciiToUtf16(std::to_string(level_index)) + u":s.";
  const std::u16string_view type = GetHtmlListLevelType(level);
  return properties.DisplayFormatString() == own && !type.empty() && type != u"disc";
}

std::u16string_view GetHtmlListLevelType(const AbstractListLevel& level) {
  const ListLevelProperties& properties = level.ListLevelProperties();
  const NumberingFormat format = properties.Format();
  const std::u16string display = properties.DisplayFormatString();
  // A numbered level whose text shows no number is marked with a disc. This has to come before the
  // switch, which would give it a counting type.
  if (IsNotChangedDisplayFormat(display) && format != NumberingFormat::Bullet) return u"disc";
  switch (format) {
    case NumberingFormat::Decimal:
      return u"decimal";
    case NumberingFormat::AIUEOHiragana:
      return u"hiragana";
    case NumberingFormat::AIUEOFullWidthHiragana:
      return u"katakana";
    case NumberingFormat::Bullet:
      return GetBulletType(level.CharacterProperties().FontName(), display);
    case NumberingFormat::DecimalZero:
      return u"decimal-leading-zero";
    case NumberingFormat::Hebrew1:
    case NumberingFormat::Hebrew2:
      return u"hebrew";
    case NumberingFormat::Iroha:
      return u"hiragana-iroha";
    case NumberingFormat::IrohaFullWidth:
      return u"katakana-iroha";
    case NumberingFormat::LowerLetter:
      return u"lower-latin";
    case NumberingFormat::LowerRoman:
      return u"lower-roman";
    case NumberingFormat::UpperLetter:
      return u"upper-latin";
    case NumberingFormat::UpperRoman:
      return u"upper-roman";
    default:
      // An empty type means CSS has no name chosen here for the format: the caller writes no
      // list-style-type, and ListStyleShowsNumber answers false.
      return {};
  }
}

std::unique_ptr<NumberingListWebControl> HtmlExportHelper::CreateNumberingListControl(
    const Paragraph& paragraph, const NumberingList& list, int32_t counter) {
  // A bulleted level of a numbered list is a ul: read back as an ol, its bullets would take
  // the place of the outer level's numbers, which would count anew after it.
  const int32_t level_index = std::max(0, paragraph.GetListLevelIndex());
  const bool bulleted = NumberingListHelper::GetListType(list) == NumberingType::Bullet ||
                        list.GetLevelType(level_index) == NumberingType::Bullet;
  const HtmlTextWriterTag tag = bulleted ? HtmlTextWriterTag::Ul : HtmlTextWriterTag::Ol;
  auto control = std::make_unique<NumberingListWebControl>(tag, list.AbstractNumberingListIndex(),
                                                           paragraph.GetListLevelIndex());
  // Browsers give lists margins of their own; with these at 0 the spacing comes from the items
  // alone.
  control->Style().Add(HtmlTextWriterStyle::MarginTop, u"0");
  control->Style().Add(HtmlTextWriterStyle::MarginBottom, u"0");
  // An ol opened again for a list that goes on (a paragraph outside the list closed the one
  // before) starts at the item's number: a fresh ol would count from the level's start.
  const bool goes_on = tag == HtmlTextWriterTag::Ol &&
                       counter != list.Levels()[level_index].ListLevelProperties().Start();
  // A ul has no numbers to start.
  if (tag == HtmlTextWriterTag::Ol &&
      (goes_on || ShouldAddNumberingListStartAttribute(paragraph, list))) {
    control->SetAttribute(u"start", AsciiToUtf16(std::to_string(counter)));
    control->SetNextNumber(counter);
  }
  return control;
}

bool HtmlExportHelper::ShouldAddNumberingListStartAttribute(const Paragraph& paragraph,
                                                            const NumberingList& list) const {
  const int32_t index = paragraph.Index();
  // The first paragraph has no predecessor to compare with, and returning here also keeps the
  // index below from becoming -1. A start of 1 is the default in HTML and needs no attribute.
  if (index == 0) {
    if (!paragraph.IsInList()) return false;
    return list.AbstractNumberingList()
               .Level(paragraph.GetListLevelIndex())
               .ListLevelProperties()
               .Start() != 1;
  }
  const auto& previous = *paragraph.PieceTable()->Paragraphs()[index - 1];
  const bool different = previous.GetNumberingListIndex() != paragraph.GetNumberingListIndex();
  // A deeper item of another list came just before, so this item does not continue its numbering.
  if (previous.IsInList() && previous.GetListLevelIndex() > paragraph.GetListLevelIndex() &&
      different)
    return true;
  // Otherwise only a change of list on the same level counts.
  return previous.GetListLevelIndex() == paragraph.GetListLevelIndex() && different;
}

std::unique_ptr<ListItemWebControl> HtmlExportHelper::CreateListLevelControl(
    const Paragraph& paragraph, const NumberingList& list, int32_t list_nesting_level,
    int32_t parent_level_offset, int32_t counter) {
  auto item = std::make_unique<ListItemWebControl>();
  const AbstractListLevel& level = list.Levels()[paragraph.GetListLevelIndex()];
  if (options_->CssPropertiesExportType() == CssPropertiesExportType::Inline) {
    // With inline CSS the options decide whether declarations equal to the defaults are kept; in a
    // class they are always kept.
    GetHtmlParagraphInListStyle(paragraph, level, list_nesting_level, parent_level_offset,
                                options_->DefaultCharacterPropertiesExportToCss(), item->Style());
  } else {
    CssStyleCollection style;
    GetHtmlParagraphInListStyle(paragraph, level, list_nesting_level, parent_level_offset, true,
                                style);
    SetCssClass(*item, CreateCssStyle(style, u';'));
  }
  const int32_t start = level.ListLevelProperties().Start();
  const bool bulleted = NumberingListHelper::GetListType(list) == NumberingType::Bullet ||
                        list.GetLevelType(paragraph.GetListLevelIndex()) == NumberingType::Bullet;
  // Only the item that carries the level's first number gets the value, and only when that is not
  // 1; the items after it count on from there. Bullets have no number to set.
  if (!bulleted && start != 1 && counter == start)
    item->SetAttribute(u"value", AsciiToUtf16(std::to_string(start)));
  if (paragraph.MergedParagraphFormatting().right_to_left) item->SetAttribute(u"dir", u"rtl");
  // A number list-style-type cannot show is the item's own text: the item shows no marker,
  // and says how the number is made for the reader.
  if (!ListStyleShowsNumber(level, paragraph.GetListLevelIndex())) {
    const ListLevelProperties& properties = level.ListLevelProperties();
    // Set on the item itself, where it also prevails over the type that a class gives in the other
    // export mode.
    item->Style().Add(u"list-style-type", u"none");
    // The format may hold spaces and punctuation, so it is quoted like a font name to form a
    // single CSS value.
    item->Style().Add(kListLevelTextProperty, QuoteFontFamily(properties.DisplayFormatString()));
    // The enumeration's numeric value goes into the document, so renumbering NumberingFormat would
    // change what documents already written say.
    item->Style().Add(kListLevelFormatProperty,
                      AsciiToUtf16(std::to_string(static_cast<int>(properties.Format()))));
  }
  return item;
}

void HtmlExportHelper::GetHtmlParagraphInListStyle(
    const Paragraph& paragraph, const AbstractListLevel& level, int32_t list_nesting_level,
    int32_t parent_level_offset, bool keep_default_properties, CssStyleCollection& style) {
  // The paragraph's own declarations come first, then the marker's type and font.
  paragraph_style_helper_.GetHtmlParagraphStyleCore(paragraph, list_nesting_level,
                                                    parent_level_offset, style);
  const std::u16string_view type = GetHtmlListLevelType(level);
  if (!type.empty()) style.Add(u"list-style-type", type);
  // The font comes from the formatting of the number, not of the paragraph's text, because these
  // declarations also shape the marker.
  const MergedCharacterProperties merged = paragraph.GetNumerationCharacterProperties();
  const CharacterFormattingInfo& number = merged.Info();
  ExporterTextProperties properties;
  properties.font_name = number.font_name;
  properties.font_bold = number.font_bold;
  properties.font_italic = number.font_italic;
  properties.double_font_size = number.double_font_size;
  properties.fore_color = number.fore_color == 0 ? 0xFF000000 : number.fore_color;
  // The background is the paragraph's and not the number's, with an unset one read as transparent.
  const AlphaColor back = paragraph.MergedParagraphFormatting().back_color;
  properties.back_color = back == 0 ? 0x00FFFFFF : back;
  // Symbol shows its bullets in a browser only where the font exists: Arial has them as text.
  const std::u16string family = number.font_name == u"Symbol" ? u"Arial" : number.font_name;
  // Lines through or under the number are not exported, and the size is in points here whatever
  // font unit the options name.
  SetCssColorsAndFont(family, static_cast<float>(number.double_font_size) / 2.0f,
                      GraphicUnit::Point, number.font_bold, number.font_italic, false, false,
                      properties.fore_color, properties.back_color, false, style);
  // The comparison uses the font name kept in properties, before Arial took the place of Symbol.
  if (!keep_default_properties) RemoveDefaultProperties(properties, style);
}

}  // namespace qw::html

namespace qw::html {

std::u16string_view TableStyleHelper::GetHtmlBorderStyle(BorderLineStyle style) {
  switch (style) {
    case BorderLineStyle::Double:
      return u"double";
    case BorderLineStyle::Dotted:
      return u"dotted";
    case BorderLineStyle::Dashed:
      return u"dashed";
    case BorderLineStyle::Outset:
      return u"outset";
    case BorderLineStyle::Inset:
      return u"inset";
    // Line styles without a CSS counterpart among these are drawn solid, so a border that is not
    // nil stays visible.
    default:
      return u"solid";
  }
}

bool TableStyleHelper::IsBorderNil(const BorderBase& border) {
  const BorderLineStyle style = border.Style();
  return style == BorderLineStyle::Nil || style == BorderLineStyle::None ||
         style == BorderLineStyle::Disabled;
}

std::u16string TableStyleHelper::GetHtmlBorder(const BorderBase& border) {
  // Tested first because these styles would otherwise fall under "solid" and draw a line.
  if (IsBorderNil(border)) return u"none";
  const BorderLineStyle style = border.Style();
  // Tenths of a point, halves away from zero, at least one point.
  const double points =
      std::max(1.0, std::round(static_cast<double>(border.Width()) / 20.0 * 10.0) / 10.0);
  const AlphaColor color = border.Color();
  // A width of 30 twips gives "1.5pt", and 15 twips, 0.75 points, are raised to "1pt". An unset
  // colour becomes the system's text colour by name.
  return FormatCssNumber(points) + u"pt " + (color == 0 ? u"windowtext" : ColorToCss(color)) +
         u" " + std::u16string(GetHtmlBorderStyle(style));
}

std::u16string HtmlExportHelper::ConvertWidthUnitToPixels(WidthUnitType type, int32_t value) const {
  switch (type) {
    case WidthUnitType::ModelUnits: {
      const DocumentModelUnitConverter& units = document_model_->UnitConverter();
      const double twips = units.ModelUnitsToTwips(value);
      // Adding 0.99 before the cut rounds up: at 96 dpi 720 twips are exactly 48 pixels and stay
      // 48, while 725 twips, 48.33 pixels, become 49.
      const auto pixels = static_cast<int64_t>(units.ScreenDpi() * twips / 1440.0 + 0.99);
      return AsciiToUtf16(std::to_string(pixels));
    }
    case WidthUnitType::FiftiethsOfPercent:
      // 2500 fiftieths are 50 percent; a remainder below a whole percent is dropped.
      return GetHtmlSizeInPercents(value / 50);
    // Types that carry no measure give "0", which leaves the attribute valid.
    default:
      return u"0";
  }
}

std::unique_ptr<HtmlGenericControl> HtmlExportHelper::CreateTableControl(const Table& table) {
  auto control = std::make_unique<HtmlGenericControl>(HtmlTextWriterTag::Table);
  const WidthUnit& spacing = table.CellSpacing();
  // Borders and padding are written on the cells, so the table's own are set to 0 to add nothing
  // to them.
  control->SetAttribute(u"border", u"0");
  control->SetAttribute(u"cellspacing", ConvertWidthUnitToPixels(spacing.Type(), spacing.Value()));
  control->SetAttribute(u"cellpadding", u"0");
  const WidthUnitInfo width = table.GetActualPreferredWidth();
  // Without a width the attribute is left out, and the browser fits the table to its content.
  if (width.value != 0)
    control->SetAttribute(u"width", ConvertWidthUnitToPixels(width.type, width.value));
  // Borders may collapse only without cell spacing, since a browser ignores the spacing of a
  // collapsed table. The property is set on the control itself in both export modes.
  if (spacing.Value() == 0) control->Style().Add(u"border-collapse", u"collapse");
  const TableProperties& properties = table.TableProperties();
  switch (properties.TableAlignment()) {
    // Left alignment writes no attribute, as a table stands at the left by default.
    case RichEditTableRowAlignment::Left:
      break;
    case RichEditTableRowAlignment::Center:
      control->SetAttribute(u"align", u"center");
      break;
    case RichEditTableRowAlignment::Right:
      control->SetAttribute(u"align", u"right");
      break;
    default:
      control->SetAttribute(u"align", u"left");
      break;
  }
  if (options_->CssPropertiesExportType() == CssPropertiesExportType::Inline) {
    table_style_helper_.GetHtmlTableStyle(table, control->Style());
  } else {
    SetCssClass(*control, table_style_helper_.GetHtmlTableStyle(table));
  }
  return control;
}

TableStyleHelper::TableStyleHelper(const DocumentModelUnitConverter& unit_converter)
    : unit_converter_(&unit_converter) {}

float TableStyleHelper::Points(int32_t model_units) const {
  return static_cast<float>(unit_converter_->ModelUnitsToTwips(model_units)) / 20.0f;
}

void TableStyleHelper::GetHtmlTableStyle(const Table& table, CssStyleCollection& style) const {
  const TableProperties& properties = table.TableProperties();
  const TableIndent& indent = properties.TableIndent();
  float indent_value = 0;
  if (indent.Type() == WidthUnitType::ModelUnits)
    indent_value = Points(indent.Value());
  else if (indent.Type() == WidthUnitType::FiftiethsOfPercent)
    indent_value = static_cast<float>(indent.Value() / 50);
  // A zero indent, or an indent of another type, writes no margin.
  if (indent_value != 0) style.Add(u"margin-left", GetHtmlSizeInPoints(indent_value));
  // The colour counts only when the table's properties say it is in use and it is set.
  if (properties.UseBackgroundColor() && table.BackgroundColor() != 0)
    style.Add(u"background-color", ColorToCss(table.BackgroundColor()));
}

std::u16string TableStyleHelper::GetHtmlTableStyle(const Table& table) const {
  CssStyleCollection style;
  GetHtmlTableStyle(table, style);
  return CreateCssStyle(style, u';');
}

void TableStyleHelper::GetHtmlTableCellStyle(const TableCell& cell, const BorderBase* bottom_border,
                                             CssStyleCollection& style) const {
  const PreferredWidth& width = cell.PreferredWidth();
  // The width is written only when the cell's own properties set one, and only for the two types
  // handled here.
  if (cell.Properties().UsePreferredWidth()) {
    if (width.Type() == WidthUnitType::ModelUnits)
      style.Add(u"width", GetHtmlSizeInPoints(Points(width.Value())));
    else if (width.Type() == WidthUnitType::FiftiethsOfPercent)
      style.Add(u"width", GetHtmlSizeInPercents(width.Value() / 50));
  }
  const auto margin = [this](const MarginUnitBase& m) {
    return GetHtmlSizeInPoints(Points(m.Value()));
  };
  // The order is that of the CSS shorthand: top, right, bottom, left.
  style.Add(u"padding",
            margin(cell.GetActualTopMargin()) + u" " + margin(cell.GetActualRightMargin()) + u" " +
                margin(cell.GetActualBottomMargin()) + u" " + margin(cell.GetActualLeftMargin()));
  if (cell.GetActualBackgroundColor() != 0)
    style.Add(u"background-color", ColorToCss(cell.GetActualBackgroundColor()));
  style.Add(u"border-top", GetHtmlBorder(cell.GetActualTopCellBorder()));
  style.Add(u"border-right", GetHtmlBorder(cell.GetActualRightCellBorder()));
  // A cell that spans rows ends at a lower row, so the caller can pass the border to draw there;
  // null takes the cell's own.
  style.Add(
      u"border-bottom",
      GetHtmlBorder(bottom_border != nullptr ? *bottom_border : cell.GetActualBottomCellBorder()));
  style.Add(u"border-left", GetHtmlBorder(cell.GetActualLeftCellBorder()));
}

std::u16string TableStyleHelper::GetHtmlTableCellStyle(const TableCell& cell,
                                                       const BorderBase* bottom_border) const {
  CssStyleCollection style;
  GetHtmlTableCellStyle(cell, bottom_border, style);
  return CreateCssStyle(style, u';');
}

std::unique_ptr<HtmlGenericControl> HtmlExportHelper::CreateTableRowControl(const TableRow& row) {
  auto control = std::make_unique<HtmlGenericControl>(HtmlTextWriterTag::Tr);
  // Without a height of its own the row gets no style and is as high as its content.
  if (row.Properties().UseHeight())
    control->Style().Add(
        u"height",
        GetHtmlSizeInPoints(static_cast<float>(Twips(row.Properties().Height().Value())) / 20.0f));
  return control;
}

std::unique_ptr<HtmlGenericControl> HtmlExportHelper::CreateTableCellControl(
    const TableCell& cell, int32_t row_span, const BorderBase& bottom_border) {
  auto control = std::make_unique<HtmlGenericControl>(HtmlTextWriterTag::Td);
  // Spans of 1 are the default in HTML and are left out.
  if (cell.ColumnSpan() > 1)
    control->SetAttribute(u"colspan", AsciiToUtf16(std::to_string(cell.ColumnSpan())));
  if (row_span > 1) control->SetAttribute(u"rowspan", AsciiToUtf16(std::to_string(row_span)));
  switch (cell.Properties().VerticalAlignment()) {
    case VerticalAlignment::Top:
      control->SetAttribute(u"valign", u"top");
      break;
    case VerticalAlignment::Bottom:
      control->SetAttribute(u"valign", u"bottom");
      break;
    // "Both" has no counterpart in the attribute and is written as "middle".
    case VerticalAlignment::Both:
      control->SetAttribute(u"valign", u"middle");
      break;
    // Other values write nothing, which leaves the browser's default for cells, the middle.
    default:
      break;
  }
  const PreferredWidth& width = cell.PreferredWidth();
  // The attribute depends on the value alone, apart from the CSS width, which the style helper
  // writes in points or percent; here a length is in pixels.
  if (width.Value() != 0)
    control->SetAttribute(u"width", ConvertWidthUnitToPixels(width.Type(), width.Value()));
  if (cell.NoWrap()) control->SetAttribute(u"nowrap", u"");
  if (options_->CssPropertiesExportType() == CssPropertiesExportType::Inline) {
    // The border comes in by reference, so the style helper gets a non-null pointer and uses it in
    // place of the cell's own bottom border.
    table_style_helper_.GetHtmlTableCellStyle(cell, &bottom_border, control->Style());
  } else {
    SetCssClass(*control, table_style_helper_.GetHtmlTableCellStyle(cell, &bottom_border));
  }
  return control;
}

}  // namespace qw::html
