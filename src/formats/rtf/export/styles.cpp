// The style sheet: every paragraph style after its parent, then the character and table styles,
// each numbered in the order written.
#include <functional>
#include <optional>
#include <set>

#include "formats/core/importer_options.h"
#include "formats/rtf/export/exporter.h"
#include "model/core/chunked_string_builder.h"
#include "model/core/custom_document_model.h"
#include "model/formatting/border_info.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/styles.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/formatting/table_borders.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/table_row_properties.h"
#include "model/formatting/unit_properties.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/tables/table_styles.h"

namespace qw::rtf {
namespace {

// The table, row and cell keywords of a table style: what the style itself sets, with the
// "\\ts" forms where a style has its own.
class TableStylePropertiesWriter : public PropertiesExporter {
 public:
  // The base class and the three word writers get the same builder and helper, so whatever any of
  // them writes lands in the group that the caller has open at that moment.
  TableStylePropertiesWriter(qw::DocumentModel& model, Builder& builder, ExportHelper& helper)
      : PropertiesExporter(model, builder, helper),
        table_words_(model, builder, helper),
        row_words_(model, builder, helper),
        cell_words_(model, builder, helper) {}

  // Each keyword depends on its Use flag, so a value the style merely inherits is not written as
  // its own. The borders and cell margins go out through one call each, and the margins carry
  // their four flags along.
  void WriteTable(const qw::TableProperties& table) {
    Builder& builder = RtfBuilder();
    // A band size of 0 is skipped even when the style sets it. A set size of 2 gives \tscbandsh2.
    if (table.UseTableStyleRowBandSize() && table.TableStyleRowBandSize() != 0)
      builder.WriteCommand("\\tscbandsh", table.TableStyleRowBandSize());
    if (table.UseTableStyleColBandSize() && table.TableStyleColBandSize() != 0)
      builder.WriteCommand("\\tscbandsv", table.TableStyleColBandSize());
    table_words_.WriteTableBorders(table.Borders());
    // Position keywords are written only for a table that text wraps around; with any other
    // wrapping, a position set in the style leaves no trace in the output.
    if (table.UseFloatingPosition() &&
        table.FloatingPosition().TextWrapping() == TextWrapping::Around)
      WriteFloatingPosition(table.FloatingPosition().Info());
    if (table.UsePreferredWidth())
      WriteWidthUnit(table.PreferredWidth().Info(), "\\trftsWidth", "\\trwWidth");
    // The values and the flags are two parallel lists in the order left, bottom, right, top.
    // Changing the order of one without the other would pair a margin with the wrong flag.
    table_words_.WriteTableCellMargins(
        {&table.CellMargins().Left().Info(), &table.CellMargins().Bottom().Info(),
         &table.CellMargins().Right().Info(), &table.CellMargins().Top().Info()},
        {table.UseLeftMargin(), table.UseBottomMargin(), table.UseRightMargin(),
         table.UseTopMargin()});
    if (table.UseTableLook()) table_words_.WriteTableLook(table.TableLook());
    if (table.UseTableIndent())
      WriteWidthUnit(table.TableIndent().Info(), "\\tblindtype", "\\tblind", true);
  }

  // Serves both the whole-table entry and the conditional ones, since both hold the same kind of
  // row properties. Nothing is written for a row that sets nothing.
  void WriteRow(const qw::TableRowProperties& row) {
    if (row.UseTableRowAlignment()) row_words_.WriteRowAlignment(row.TableRowAlignment(), true);
    if (row.UseHeight()) row_words_.WriteRowHeight(row.Height().Info());
    if (row.UseHeader()) row_words_.WriteRowHeader(row.Header());
    if (row.UseCantSplit()) row_words_.WriteRowCantSplit(row.CantSplit());
    if (row.UseWidthBefore()) row_words_.WriteWidthBefore(row.WidthBefore().Info());
    if (row.UseWidthAfter()) row_words_.WriteWidthAfter(row.WidthAfter().Info());
    if (row.UseCellSpacing()) row_words_.WriteCellSpacing(row.CellSpacing().Info());
  }

  // Reading the cell properties of a style can create them, so the caller decides beforehand
  // whether this may be called for a whole-table style.
  void WriteCell(const qw::TableCellProperties& cell) {
    if (cell.UseVerticalAlignment())
      cell_words_.WriteCellVerticalAlignment(cell.VerticalAlignment());
    if (cell.UseBackgroundColor()) cell_words_.WriteCellBackgroundColor(cell.BackgroundColor());
    if (cell.UseForegroundColor()) cell_words_.WriteCellForegroundColor(cell.ForegroundColor());
    if (cell.UseShading()) cell_words_.WriteCellShading(cell.Shading());
    // Only the borders the style sets: a style's cell formatting is made when something first
    // reads it, and then holds the default borders without setting them.
    const TableCellBorders& borders = cell.Borders();
    // A default BorderInfo stands in for each side the style does not set, because the border call
    // below needs all four. It has to outlive that call, as the lambda returns a reference to it
    // or to the style's own info.
    const BorderInfo unset;
    const auto side = [&unset](bool used, const BorderInfo& info) -> const BorderInfo& {
      return used ? info : unset;
    };
    cell_words_.WriteCellBasicBorders(
        side(borders.UseTopBorder(), borders.TopBorder().Info()),
        side(borders.UseLeftBorder(), borders.LeftBorder().Info()),
        side(borders.UseBottomBorder(), borders.BottomBorder().Info()),
        side(borders.UseRightBorder(), borders.RightBorder().Info()));
    // Fit text and the hidden cell mark are written only when set and true; a style that sets them
    // to false writes nothing. No-wrap differs: its value is passed on whenever it is set.
    if (cell.UseFitText() && cell.FitText()) WriteBoolKeyword("\\clFitText", true);
    if (cell.UseNoWrap()) cell_words_.WriteCellNoWrap(cell.NoWrap());
    if (cell.UseHideCellMark() && cell.HideCellMark()) WriteBoolKeyword("\\clhidemark", true);
    if (cell.UsePreferredWidth())
      WriteWidthUnit(cell.PreferredWidth().Info(), "\\clftsWidth", "\\clwWidth");
  }

 private:
  TableStyleTablePropertiesExporter table_words_;
  TableRowPropertiesExporter row_words_;
  TableStyleTableCellPropertiesExporter cell_words_;
};

// By the conditional types' order; the whole table has none.
constexpr std::string_view kConditionKeywords[] = {
    "\\tscswcell",       "\\tscsecell",      "\\tscnwcell",       "\\tscnecell",
    "\\tscbandhorzeven", "\\tscbandhorzodd", "\\tscbandverteven", "\\tscbandvertodd",
    "\\tsclastcol",      "\\tscfirstcol",    "\\tsclastrow",      "\\tscfirstrow"};

}  // namespace

// Both property exporters are bound to *builder_, so builder_ must be declared before them in the
// class, since members are initialised in declaration order. The model and the content exporter
// are kept as plain pointers and must outlive this object.
StyleExporter::StyleExporter(qw::DocumentModel& document_model, ContentExporter& content)
    : document_model_(&document_model),
      content_(&content),
      builder_(content.CreateRtfBuilder()),
      character_properties_exporter_(document_model, *builder_, content.Helper(),
                                     content.RtfOptions()),
      paragraph_properties_exporter_(document_model, *builder_, content.Helper()) {}

// Leaves exactly three strings in the helper's collection: paragraph styles at index 0, character
// styles at 1, table styles at 2. Paragraph styles have to run first, because character styles
// look up their numbers for \slink.
void StyleExporter::ExportStyleSheet() {
  std::vector<std::u16string>& styles = content_->Helper().StylesCollection();
  styles.clear();
  ExportParagraphStyles();
  styles.push_back(builder_->RtfContent().ToString());
  // The three passes share one builder, so without this the next string would begin with the text
  // of the previous one.
  builder_->Clear();
  ExportCharacterStyles();
  styles.push_back(builder_->RtfContent().ToString());
  builder_->Clear();
  ExportTableStyles();
  styles.push_back(builder_->RtfContent().ToString());
  builder_->Clear();
}

// The name goes through WriteChar one UTF-16 unit at a time, while the semicolon is written
// directly because it is RTF syntax, the mark that ends a style's name.
void StyleExporter::WriteStyleName(const std::u16string& name) {
  for (const char16_t c : name) builder_->WriteChar(c);
  builder_->WriteTextDirect(std::string_view(";"));
}

// Writes the keyword only if the named style already has a number, and reports whether it did.
// Callers rely on the result to treat a parent as the base only when \sbasedon really went out.
bool StyleExporter::WriteStyleNumber(std::string_view keyword,
                                     const std::unordered_map<std::u16string, int32_t>& numbers,
                                     const std::u16string& name) {
  const auto found = numbers.find(name);
  if (found == numbers.end()) return false;
  builder_->WriteCommand(keyword, found->second);
  return true;
}

// The properties come by value because Merge changes them, and the caller's object must stay as it
// was. The inherited pointer holds the formatting of the base style, or null when there is none to
// compare with.
void StyleExporter::ExportStyleCharacterProperties(MergedCharacterProperties character,
                                                   const MergedCharacterProperties* inherited) {
  character.Merge(content_->CustomModel().DefaultCharacterProperties());
  character_properties_exporter_.ExportCharacterProperties(
      character.Info(), character.Options(),
      {.color_only_when_not_automatic = true, .styles = inherited});
}

// Paragraph styles pass false for the alignment check and table styles pass true, for the whole
// table and for its conditions alike.
void StyleExporter::ExportStyleParagraphProperties(MergedParagraphProperties paragraph,
                                                   bool check_default_alignment) {
  paragraph.Merge(content_->CustomModel().DefaultParagraphProperties());
  paragraph_properties_exporter_.ExportParagraphPropertiesCore(paragraph.Info(),
                                                               check_default_alignment);
}

void StyleExporter::ExportParagraphStyles() {
  ParagraphStyleCollection& styles = content_->CustomModel().ParagraphStyles();
  auto& numbers = content_->Helper().ParagraphStylesCollectionIndex();
  // Base first: a style waits for its parent. A parent chain is finite in the model, and the
  // visited set stops a damaged one.
  std::set<const ParagraphStyle*> visited;
  // For a collection of C based on B, B based on A, then A, the order becomes A, B, C.
  std::vector<const ParagraphStyle*> order;
  // The lambda is a std::function so that it can call itself by name. A style is marked before its
  // parent is visited: with A and B each based on the other, visiting A reaches B, B finds A
  // marked and stops, and the order is B, A. A deleted parent is left out, but its children are
  // still written.
  std::function<void(const ParagraphStyle*)> visit = [&](const ParagraphStyle* style) {
    if (!style || style->Deleted() || !visited.insert(style).second) return;
    visit(style->Parent());
    order.push_back(style);
  };
  for (int32_t i = 0; i < styles.Count(); ++i) visit(styles.GetItem(i));

  // A reader bases a style without \sbasedon on style 0.
  const ParagraphStyle* style_zero = nullptr;
  for (const ParagraphStyle* style : order) {
    // The maps are keyed by name, so of several styles with one name only the first is written,
    // and the others use up no number.
    if (numbers.contains(style->StyleName())) continue;
    const int32_t number = GetNextFreeStyleNumber();
    // The number is stored before the keywords are written, so a style that names itself as its
    // next style finds its own number for \snext.
    numbers.emplace(style->StyleName(), number);
    if (number == 0) style_zero = style;
    builder_->OpenGroup();
    // Style 0 is written without \s, since RTF takes an entry without a style number as style 0.
    if (number > 0) builder_->WriteCommand("\\s", number);
    // The base chosen here must match what a reader will assume, as the character properties are
    // written relative to it. Style 3 without a parent is measured against style 0; with a parent
    // numbered 2 it gets \sbasedon2 and is measured against that parent; style 0 itself has no
    // base.
    const ParagraphStyle* based_on = number > 0 ? style_zero : nullptr;
    if (const ParagraphStyle* parent = style->Parent();
        parent && WriteStyleNumber("\\sbasedon", numbers, parent->StyleName()))
      based_on = parent;
    if (const ParagraphStyle* next = style->NextParagraphStyle())
      WriteStyleNumber("\\snext", numbers, next->StyleName());
    if (style->Primary()) builder_->WriteCommand("\\sqformat");
    ExportStyleParagraphProperties(style->GetMergedParagraphProperties(), false);
    paragraph_properties_exporter_.ExportTabs(*style->GetTabs());
    // The optional keeps the merged base properties alive for the call below, which receives only
    // a pointer to them.
    const std::optional<MergedCharacterProperties> inherited =
        based_on ? std::optional(based_on->GetMergedWithDefaultCharacterProperties())
                 : std::nullopt;
    ExportStyleCharacterProperties(style->GetMergedCharacterProperties(),
                                   inherited ? &*inherited : nullptr);
    const int32_t list = style->GetNumberingListIndex();
    // An index that is negative or past the end of the lists means no list keywords. \ls carries
    // the list's Id, not its index in the collection.
    if (list >= 0 && list < content_->Numbering().NumberingLists().Count()) {
      builder_->WriteCommand("\\ls", content_->Numbering().NumberingLists()[list]->Id());
      // Level 0 is what a reader assumes without \ilvl, so only deeper levels are written, such as
      // \ilvl2 for level 2.
      if (style->GetListLevelIndex() > 0)
        builder_->WriteCommand("\\ilvl", style->GetListLevelIndex());
    }
    // The name closes the entry, after all the formatting, as the RTF style sheet syntax requires.
    WriteStyleName(style->StyleName());
    builder_->CloseGroup();
  }
}

// Styles are written in collection order. A parent counts as the base only if it already has its
// number; otherwise \sbasedon is left out and no inherited properties are passed, so the two stay
// in step.
void StyleExporter::ExportCharacterStyles() {
  CharacterStyleCollection& styles = content_->CustomModel().CharacterStyles();
  auto& numbers = content_->Helper().CharacterStylesCollectionIndex();
  const auto& paragraph_numbers = content_->Helper().ParagraphStylesCollectionIndex();
  for (int32_t i = 0; i < styles.Count(); ++i) {
    const CharacterStyle& style = *styles.GetItem(i);
    if (style.Deleted() || numbers.contains(style.StyleName())) continue;
    const int32_t number = GetNextFreeStyleNumber();
    numbers.emplace(style.StyleName(), number);
    builder_->OpenGroup();
    // The \* prefix lets a reader that does not know the keyword skip the whole group.
    builder_->WriteCommand("\\*\\cs", number);
    const CharacterStyle* based_on = nullptr;
    if (const CharacterStyle* parent = style.Parent();
        parent && WriteStyleNumber("\\sbasedon", numbers, parent->StyleName()))
      based_on = parent;
    // The linked style is looked up among the paragraph styles, not in this method's own map.
    if (const ParagraphStyle* linked = style.LinkedStyle())
      WriteStyleNumber("\\slink", paragraph_numbers, linked->StyleName());
    if (style.Primary()) builder_->WriteCommand("\\sqformat");
    const std::optional<MergedCharacterProperties> inherited =
        based_on ? std::optional(based_on->GetMergedWithDefaultCharacterProperties())
                 : std::nullopt;
    ExportStyleCharacterProperties(style.GetMergedCharacterProperties(),
                                   inherited ? &*inherited : nullptr);
    WriteStyleName(style.StyleName());
    builder_->CloseGroup();
  }
}

// One table style can produce several groups: one for the whole table, then one for each of its
// conditions, all under the same number and name so that a reader can join them.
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
    if (const TableStyle* parent = style.Parent())
      WriteStyleNumber("\\sbasedon", numbers, parent->StyleName());
    if (style.Primary()) builder_->WriteCommand("\\sqformat");
    ExportStyleCharacterProperties(
        style.GetMergedCharacterProperties(ConditionalTableStyleType::WholeTable));
    ExportStyleParagraphProperties(
        style.GetMergedParagraphProperties(ConditionalTableStyleType::WholeTable), true);
    // Made once for each style and used again for its conditions. The table keywords go only into
    // the whole-table group, while conditions write just row and cell keywords.
    TableStylePropertiesWriter table_writer(*document_model_, *builder_, content_->Helper());
    table_writer.WriteTable(style.TableProperties());
    table_writer.WriteRow(style.TableRowProperties());
    // Asking a style without cell properties for them would give it some.
    if (style.HasTableCellProperties()) table_writer.WriteCell(style.TableCellProperties());
    WriteStyleName(style.StyleName());
    builder_->CloseGroup();
    // The whole-table group is already closed here, so the conditional groups follow it side by
    // side and are not nested inside it.
    if (!style.HasConditionalStyleProperties()) continue;
    style.ConditionalStyleProperties().ForEachStyle([&](TableConditionalStyle* condition) {
      if (condition == nullptr) return;
      const auto type = static_cast<size_t>(condition->ConditionType());
      // The condition type is the index into the keyword table: type 10 gives \tsclastrow. A type
      // outside the 12 entries is skipped before any group is opened; a negative one turns into a
      // huge size_t and fails the same test.
      if (type >= std::size(kConditionKeywords)) return;
      builder_->OpenGroup();
      builder_->WriteCommand("\\*\\ts", number);
      builder_->WriteCommand("\\tsrowd");
      // The merged properties are asked for by condition type, so this group holds the formatting
      // that applies under the condition, not that of the whole table.
      ExportStyleCharacterProperties(
          style.GetMergedCharacterProperties(condition->ConditionType()));
      ExportStyleParagraphProperties(style.GetMergedParagraphProperties(condition->ConditionType()),
                                     true);
      table_writer.WriteRow(condition->TableRowProperties());
      table_writer.WriteCell(condition->TableCellProperties());
      builder_->WriteCommand(kConditionKeywords[type]);
      WriteStyleName(style.StyleName());
      builder_->CloseGroup();
    });
  }
}

}  // namespace qw::rtf
