// What the HTML content walk asks about text and paragraphs: how run text is escaped (entity
// references, line and page breaks, runs of blanks), which CSS declarations describe a run's and a
// paragraph's formatting and its tab stops, and whether they go into the element's style
// attribute or into a class of the style sheet.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/html/export/css_style_collection.h"
#include "formats/html/export/element_controls.h"
#include "formats/html/export/html_exporter_options.h"
#include "model/core/border_line_style.h"
#include "model/formatting/character_formatting_info.h"
#include "model/formatting/paragraph_formatting_info.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/formatting/unit_infos.h"

namespace qw {
class AbstractListLevel;
class BorderBase;
class Table;
class TableCell;
class TableRow;
class CustomDocumentModel;
class DocumentModelUnitConverter;
class NumberingList;
class Paragraph;
}  // namespace qw

namespace qw::html {

// The formatting of one piece of text as the walk writes it. The font is kept by its name, bold
// and italic (what the font cache would give for the run's font).
struct ExporterTextProperties {
  std::u16string font_name;
  bool font_bold = false;
  bool font_italic = false;
  // An empty colour is opaque black here.
  AlphaColor fore_color = 0xFF000000;
  // An empty colour is transparent white here.
  AlphaColor back_color = 0x00FFFFFF;
  bool underline = false;
  bool strikeout = false;
  bool all_caps = false;
  CharacterFormattingScript script = CharacterFormattingScript::Normal;
  int32_t double_font_size = 0;

  // The script does not count: sub- and superscripts get an element of their own.
  bool Equals(const ExporterTextProperties& other) const;
  static ExporterTextProperties FromFormatting(const CharacterFormattingInfo& info);
};

// The number with at most two decimals, halves away from zero, no trailing zeros: 12, 10.5, 0.33.
std::u16string FormatTwoDecimals(float value);
// FormatTwoDecimals and "pt".
std::u16string GetHtmlSizeInPoints(float size);
std::u16string GetHtmlSizeInPercents(int32_t size);
// Run text escaped with the writer's character table: "&", "<", ">", the double quote and the
// characters the reader knows by name as named references, the apostrophe as "&#39;", U+001F as
// "&shy;", a line break as "<br/>", page and column breaks as a blank; a tab as `tab_marker`.
// Characters XML cannot hold are dropped, an unpaired surrogate becomes U+FFFD.
std::u16string PreprocessHtmlContentText(std::u16string_view text, std::u16string_view tab_marker);

// The escaping of run text: each character with an entry in the table, each tab when the tab
// marker is another text, and each character XML cannot hold, replaced.
class FastCharacterMultiReplacement {
 public:
  using ReplaceTable = std::unordered_map<char16_t, std::u16string>;
  // One character to replace; a null text stands for the tab marker.
  struct Replacement {
    size_t position;
    const std::u16string* text;
  };
  // The characters to replace, from the last to the first; valid until the next call.
  const std::vector<Replacement>& CreateReplacementInfo(std::u16string_view text,
                                                        const ReplaceTable& table,
                                                        std::u16string_view tab_marker);
  std::u16string PerformReplacements(std::u16string_view text, const ReplaceTable& table,
                                     std::u16string_view tab_marker);

 private:
  std::vector<Replacement> replacements_;  // reused from text to text
};

// The text escaping of the writer, with its buffers kept from text to text: one helper serves
// one export on one thread.
class StyleHelper {
 public:
  std::u16string PreprocessHtmlContentText(std::u16string_view text,
                                           std::u16string_view tab_marker);

 private:
  FastCharacterMultiReplacement replacement_;
};
// As PreprocessHtmlContentText, each row of tabs written as Word's pages write it: browsers and
// readers fold a tab character into a blank, so a row of N tabs is a span marked
// "mso-tab-count:N" holding `spaces_per_tab` non-breaking spaces a tab, which the reader takes
// back as N tabs.
std::u16string PreprocessHtmlContentTextWithTabSpans(std::u16string_view text,
                                                     int32_t spaces_per_tab);
// The non-breaking spaces that fill a default tab stop of `tab_twips` in text of the size:
// a space is taken as a quarter of the size wide; at least one, at most 64.
int32_t SpacesPerTab(int32_t tab_twips, int32_t double_font_size);
// Runs of two or more blanks, and a blank at the start, as an mso-spacerun span of as many
// non-breaking spaces; a single blank inside the text stays.
std::u16string ReplaceSpaceRuns(std::u16string_view text);
// The entries trimmed, the empty ones left out, joined with the separator.
std::u16string CreateCssStyle(const std::vector<std::u16string>& entries, char16_t separator);
// "key:value" for every key whose trimmed value is not empty, joined with the separator.
std::u16string CreateCssStyle(CssStyleCollection& style, char16_t separator);

std::u16string_view GetHtmlAlignment(ParagraphAlignment alignment);
std::u16string GetTextIndentValue(ParagraphFirstLineIndent type, int32_t indent_twips);
std::u16string GetHtmlLineHeight(ParagraphLineSpacing type, float spacing, float font_size);
// The line height, with ";mso-line-height-rule:exactly" after it for an exact spacing.
std::u16string GetLineSpacingValue(ParagraphLineSpacing type, float spacing, float font_size);
std::u16string_view GetHtmlTabInfoAlign(TabAlignmentType alignment);
std::u16string_view GetHtmlTabInfoLeader(TabLeaderType leader);
// Alignment, leader and position of one stop; empty for a deleted stop.
std::u16string CreateTabStopAttribute(const TabInfo& tab);
std::u16string CreateTabStops(const TabFormattingInfo& tabs);
// h1..h6 for the outline levels 1 to 6 unless outline levels are ignored; p otherwise.
HtmlTextWriterTag GetParagraphTag(int32_t outline_level, bool ignore_outline_level);

// Whether the display pattern shows no number: expanded with "1" for every level it is unchanged.
bool IsNotChangedDisplayFormat(std::u16string_view display_format);
// "circle" for Courier New, "square" for Wingdings; else "circle" for a pattern starting with
// "o", "disc" otherwise.
std::u16string_view GetBulletType(std::u16string_view font_name,
                                  std::u16string_view display_format);
// The CSS list-style-type of the level; empty for a format CSS has no name for.
std::u16string_view GetHtmlListLevelType(const AbstractListLevel& level);
// Whether a browser shows the number of the level at `level_index` as the document does: a
// bullet, or the level's own number and a full stop in a format list-style-type names. Other
// numbers ("1.1", "a)", "1st") are written as text of the item, the level's pattern and format
// beside it in custom properties that the reader takes back (kListLevelTextProperty,
// kListLevelFormatProperty, and kListLabelProperty on the label's span).
bool ListStyleShowsNumber(const AbstractListLevel& level, int32_t level_index);
inline constexpr std::u16string_view kListLevelTextProperty = u"--list-level-text";
inline constexpr std::u16string_view kListLevelFormatProperty = u"--list-level-format";
inline constexpr std::u16string_view kListLabelProperty = u"--list-label";

// The declarations of a paragraph: alignment, first-line indent, margins, line height, breaks
// and background.
class ParagraphStyleHelper {
 public:
  explicit ParagraphStyleHelper(const DocumentModelUnitConverter& unit_converter);

  // The declarations into the collection, or as text.
  void GetHtmlParagraphStyle(const Paragraph& paragraph, int32_t list_nesting_level,
                             int32_t parent_level_offset, CssStyleCollection& style) const;
  std::u16string GetHtmlParagraphStyle(const Paragraph& paragraph, int32_t list_nesting_level,
                                       int32_t parent_level_offset) const;
  // The declarations in their fixed order. The left margin of a list paragraph is measured from
  // the list around it: 720 twips in for the outermost list, `parent_level_offset` in a nested
  // one.
  void GetHtmlParagraphStyleCore(const Paragraph& paragraph, int32_t list_nesting_level,
                                 int32_t parent_level_offset, CssStyleCollection& style) const;
  // The left margin the text stands at: the left indent, whatever the first line does.
  static int32_t GetLeftPaddingValue(int32_t left_indent, ParagraphFirstLineIndent, int32_t) {
    return left_indent;
  }
  // A length of the model in whole points, as the paragraph's margins are written ("12pt").
  std::u16string PointsValue(int32_t model_units) const;

 private:
  int32_t Twips(int32_t model_units) const;

  const DocumentModelUnitConverter* unit_converter_;
};

// The tab stops of a paragraph as the text of a "tab-stops" declaration.
class ParagraphTabsHelper {
 public:
  static std::u16string CreateTabStops(const Paragraph& paragraph);
};

// The CSS of tables and cells: indent, background, cell width, padding and borders.
class TableStyleHelper {
 public:
  explicit TableStyleHelper(const DocumentModelUnitConverter& unit_converter);

  // The declarations into the collection, or as text.
  void GetHtmlTableStyle(const Table& table, CssStyleCollection& style) const;
  std::u16string GetHtmlTableStyle(const Table& table) const;
  // `bottom_border` closes a vertically merged cell (the border of its last cell); null for the
  // cell's own.
  void GetHtmlTableCellStyle(const TableCell& cell, const BorderBase* bottom_border,
                             CssStyleCollection& style) const;
  std::u16string GetHtmlTableCellStyle(const TableCell& cell,
                                       const BorderBase* bottom_border) const;
  // A border as CSS: "none" for no line, else its width in points (one decimal, at least 1), its
  // colour ("windowtext" when empty) and its line style.
  static std::u16string GetHtmlBorder(const BorderBase& border);
  // No line: the styles Nil, None and Disabled.
  static bool IsBorderNil(const BorderBase& border);
  static std::u16string_view GetHtmlBorderStyle(BorderLineStyle style);

 private:
  // A length of the model in points, not rounded.
  float Points(int32_t model_units) const;

  const DocumentModelUnitConverter* unit_converter_;
};

class HtmlExportHelper {
 public:
  HtmlExportHelper(CustomDocumentModel& document_model, StyleWebControl& script_container,
                   const HtmlDocumentExporterOptions& options);

  const HtmlDocumentExporterOptions& Options() const { return *options_; }
  StyleWebControl& ScriptContainer() const { return *script_container_; }

  // A span holding the text; its formatting is the caller's (SetTextProperties).
  std::unique_ptr<HtmlGenericControl> CreateTextControl(std::u16string_view text);
  // The text, its blanks processed, as a literal child of the parent.
  void AppendText(WebControlBase& parent, std::u16string_view text);
  // The character CSS of the properties: in the element's style, or as a class.
  void SetTextProperties(HtmlControl& control, const ExporterTextProperties& properties,
                         bool force_export_character_properties);
  // Declarations equal to the document's default character formatting removed.
  void RemoveDefaultProperties(const ExporterTextProperties& properties, CssStyleCollection& style);
  // True when size, font name, bold, italic and both colours (as stored, empty included) are the
  // document's defaults.
  bool HasDefaultCharacterFormatting(const CharacterFormattingInfo& info) const;
  std::unique_ptr<HtmlGenericControl> CreateParagraphControl(const Paragraph& paragraph,
                                                             bool ignore_outline_level,
                                                             int32_t list_nesting_level,
                                                             int32_t parent_level_offset);
  // An ol, or a ul for a bulleted list, without margins above and below; "start" where the
  // browser would not count the number itself.
  std::unique_ptr<NumberingListWebControl> CreateNumberingListControl(const Paragraph& paragraph,
                                                                      const NumberingList& list,
                                                                      int32_t counter);
  // The counter of the paragraph's own level, the last one; 1 when there is none.
  static int32_t GetMostNestedCounter(const std::vector<int32_t>& counters) {
    return counters.empty() ? 1 : counters.back();
  }
  bool ShouldAddNumberingListStartAttribute(const Paragraph& paragraph,
                                            const NumberingList& list) const;
  // The li of the paragraph with its paragraph and number CSS; "value" on the item that shows
  // its level's start when that is not 1.
  std::unique_ptr<ListItemWebControl> CreateListLevelControl(const Paragraph& paragraph,
                                                             const NumberingList& list,
                                                             int32_t list_nesting_level,
                                                             int32_t parent_level_offset,
                                                             int32_t counter);
  void GetHtmlParagraphInListStyle(const Paragraph& paragraph, const AbstractListLevel& level,
                                   int32_t list_nesting_level, int32_t parent_level_offset,
                                   bool keep_default_properties, CssStyleCollection& style);
  // The table, row and cell elements with their attributes and CSS. `row_span` is the number of
  // rows a vertically merged cell covers; `bottom_border` the border of its last cell.
  std::unique_ptr<HtmlGenericControl> CreateTableControl(const Table& table);
  std::unique_ptr<HtmlGenericControl> CreateTableRowControl(const TableRow& row);
  std::unique_ptr<HtmlGenericControl> CreateTableCellControl(const TableCell& cell,
                                                             int32_t row_span,
                                                             const BorderBase& bottom_border);
  // A width in pixels at the screen resolution, a percentage, or "0".
  std::u16string ConvertWidthUnitToPixels(WidthUnitType type, int32_t value) const;
  // What a run's formatting is compared with: the first character style over the document's
  // default character formatting, or those defaults alone when there is no style.
  static CharacterFormattingInfo CreateDefaultCharacterProperties(
      CustomDocumentModel& document_model);
  // Removes the key when it holds a value.
  static void TryRemoveKey(CssStyleCollection& style, std::u16string_view key);
  const ParagraphStyleHelper& GetParagraphStyleHelper() const { return paragraph_style_helper_; }
  StyleHelper& GetStyleHelper() { return style_helper_; }

 private:
  int32_t Twips(int32_t model_units) const;
  // The class of the declaration text, set on the control; nothing for an empty text.
  void SetCssClass(HtmlControl& control, std::u16string_view declarations);

  CustomDocumentModel* document_model_;
  StyleWebControl* script_container_;
  const HtmlDocumentExporterOptions* options_;
  StyleHelper style_helper_;
  ParagraphStyleHelper paragraph_style_helper_;
  TableStyleHelper table_style_helper_;
  CharacterFormattingInfo defaults_;
};

}  // namespace qw::html
