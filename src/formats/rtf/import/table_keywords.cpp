// The table, row, cell and border words: they write the table reader's pending properties (and,
// for the border attributes, the paragraph's border being described too).
#include <algorithm>
#include <cstdlib>

#include "formats/rtf/import/art_borders.h"
#include "formats/rtf/import/destination_piece_table.h"
#include "formats/rtf/import/importer.h"
#include "formats/rtf/import/table_reader.h"
#include "model/core/unit_converters.h"
#include "model/formatting/border_properties.h"
#include "model/formatting/table_borders.h"

namespace qw::rtf {
namespace {

using Handler = TranslateKeywordEvent;

// Translates table words into changes of the table reader's pending table, row and cell
// properties, which these accessors look up afresh for each word. One word often selects a target
// and later ones describe it: a border word stores a border in the reader, and the style, width
// and colour words then change that border, along with any paragraph border being described.
// Handlers are small templates whose arguments name the property, so that one body serves many
// words. The list at the end ties words to handlers, and the converter later reads the collected
// values.
TableReader& Reader(Importer& i) { return i.GetPieceTableInfo().TableReader(); }
rtf::TableProperties& Table(Importer& i) { return Reader(i).GetTableProperties(); }
rtf::TableRowProperties& Row(Importer& i) { return Reader(i).RowProperties(); }
rtf::TableCellProperties& Cell(Importer& i) { return Reader(i).CellProperties(); }
// The floating position belongs to the pending row; the converter lifts it to the table when all
// rows agree.
TableFloatingPositionInfo& Floating(Importer& i) { return Row(i).FloatingPosition(); }

int32_t Twips(Importer& i, int32_t value) { return i.UnitConverter().TwipsToModelUnits(value); }
// The smallest int32 has no positive counterpart, and std::abs on it would overflow, so it becomes
// the largest value.
int32_t Magnitude(int32_t value) { return value == INT32_MIN ? INT32_MAX : std::abs(value); }
// For values that must be present and not negative; a word that fails this leaves the pending
// property untouched.
bool Guarded(int32_t value, bool has_value) { return has_value && value >= 0; }
// A switch is on when it has no number or any number but 0.
bool SwitchZ(int32_t value, bool has_value) { return !(has_value && value == 0); }

// A width comes as two words, a value and a type. Type 2 counts fiftieths of a percent, so a value
// of 2500 means 50%. Unlisted numbers give Nil, which the converter treats as no width stated.
WidthUnitType WidthType(int32_t value) {
  switch (value) {
    case 1:
      return WidthUnitType::Auto;
    case 2:
      return WidthUnitType::FiftiethsOfPercent;
    case 3:
      return WidthUnitType::ModelUnits;
    default:
      return WidthUnitType::Nil;
  }
}

// 3 and 0 name a type; any other value leaves it as it is.
void SetMarginType(WidthUnit& unit, int32_t value) {
  if (value == 3) unit.SetType(WidthUnitType::ModelUnits);
  if (value == 0) unit.SetType(WidthUnitType::Nil);
}

// The value and the type words of a width of the pending table, row or cell.
auto& TableWidth(Importer& i) { return Table(i).PreferredWidth(); }
auto& WidthBefore(Importer& i) { return Row(i).WidthBefore(); }
auto& WidthAfter(Importer& i) { return Row(i).WidthAfter(); }
auto& CellWidth(Importer& i) { return Cell(i).PreferredWidth(); }
template <auto kWidth>
void WidthHandler(Importer& i, int32_t v, bool h) {
  if (Guarded(v, h)) kWidth(i).SetValue(v);
}
template <auto kWidth>
void WidthTypeHandler(Importer& i, int32_t v, bool h) {
  // A missing number counts as 0 and so resets the type to Nil; CellWidthTypeHandler ignores the
  // word in that case.
  kWidth(i).SetType(WidthType(h ? v : 0));
}

// A switch that sets a flag of the pending row or cell.
template <auto kOf, auto kSet>
void FlagHandler(Importer& i, int32_t v, bool h) {
  // An explicit 0 does not clear the flag, it only fails to set it: "\trhdr0" after "\trhdr"
  // leaves the row a header.
  if (SwitchZ(v, h)) (kOf(i).*kSet)(true);
}

// A cell colour: only with a number inside the colour table; a negative one is the empty colour.
template <void (qw::TableCellProperties::*kSet)(AlphaColor)>
void CellColorHandler(Importer& i, int32_t v, bool h) {
  // With three colours in the table, 0 to 2 are looked up, 3 is ignored and -1 sets the empty
  // colour.
  if (!h || v > i.DocumentProperties().Colors().Count() - 1) return;
  (Cell(i).*kSet)(v < 0 ? 0 : i.DocumentProperties().Colors().GetRtfColorById(v));
}

// ---------------------------------------------------------------------------------------------
// Table

void HalfSpaceHandler(Importer& i, int32_t v, bool h) {
  // The converter uses this as left and right cell margin, but only if the table states neither of
  // them.
  if (Guarded(v, h)) Table(i).SetHalfSpace(v);
}

template <MarginUnitBase& (*kSide)(qw::CellMargins&)>
void TableMarginHandler(Importer& i, int32_t v, bool h) {
  // The value and its type are written by separate words; the type handler below never touches the
  // value.
  if (Guarded(v, h)) kSide(Table(i).CellMargins()).SetValue(v);
}
template <MarginUnitBase& (*kSide)(qw::CellMargins&)>
void TableMarginTypeHandler(Importer& i, int32_t v, bool h) {
  if (h) SetMarginType(kSide(Table(i).CellMargins()), v);
}

// Plain functions, so that a side can be given as a template argument to the margin handlers for
// tables and cells alike.
MarginUnitBase& TopSide(qw::CellMargins& m) { return m.Top(); }
MarginUnitBase& LeftSide(qw::CellMargins& m) { return m.Left(); }
MarginUnitBase& RightSide(qw::CellMargins& m) { return m.Right(); }
MarginUnitBase& BottomSide(qw::CellMargins& m) { return m.Bottom(); }

// The four spacing words write the one spacing RTF has.
void SpacingHandler(Importer& i, int32_t v, bool h) {
  // The last word wins: "\trspdl15\trspdr20" leaves 20 for the whole table.
  if (Guarded(v, h)) Table(i).CellSpacing().SetValue(v);
}
void SpacingTypeHandler(Importer& i, int32_t v, bool h) {
  if (h) SetMarginType(Table(i).CellSpacing(), v);
}
void TableIndentHandler(Importer& i, int32_t v, bool h) {
  // Not guarded against negative values, since a table may start left of the text margin.
  if (h) Table(i).TableIndent().SetValue(v);
}
void TableIndentTypeHandler(Importer& i, int32_t v, bool h) {
  // Type 3 makes the converter keep the stated indent; with any other type it works the indent out
  // from the rows, border and margin.
  if (h) Table(i).TableIndent().SetType(WidthType(v));
}
void NoOverlapHandler(Importer& i, int32_t v, bool h) {
  // The word can only forbid overlap; with 0 the setting stays as it was.
  if (SwitchZ(v, h)) Table(i).SetIsTableOverlap(false);
}
void AutofitHandler(Importer& i, int32_t v, bool h) {
  // No number means 0, a fixed layout, and -1 counts as 1. Other numbers leave the layout alone.
  const int32_t mode = h ? Magnitude(v) : 0;
  if (mode == 1) Table(i).SetTableLayout(RichEditTableLayoutType::Autofit);
  if (mode == 0) Table(i).SetTableLayout(RichEditTableLayoutType::Fixed);
}
void RowBandHandler(Importer& i, int32_t v, bool h) {
  if (Guarded(v, h)) Table(i).SetTableStyleRowBandSize(v);
}
void ColumnBandHandler(Importer& i, int32_t v, bool h) {
  if (Guarded(v, h)) Table(i).SetTableStyleColBandSize(v);
}
// The number is not looked at: "\tbllkhdrrows0" sets the bit as well.
template <RichEditTableLookType kLook>
void TableLookHandler(Importer& i, int32_t, bool) {
  // The look is read, extended by one bit and written back, so the words add up whatever their
  // order.
  RichEditTableLookTypes look = Table(i).TableLook();
  look.Include(kLook);
  Table(i).SetTableLook(look);
}
// Both numbers are needed: the model index goes to the model table, while the RTF number is what
// the converter records for the table's paragraphs.
void TableStyleHandler(Importer& i, int32_t v, bool) {
  Table(i).SetTableStyleIndex(i.GetTableStyleIndex(v, 0));
  Table(i).SetRtfTableStyleIndex(v);
}

// ---------------------------------------------------------------------------------------------
// Row

void RowLeftHandler(Importer& i, int32_t v, bool h) { Row(i).SetLeft(h ? v : 0); }
// The sign carries the rule and the magnitude the height: "\trrh-300" is exactly 300 twips,
// "\trrh300" at least 300, and 0 lets the content decide. Without a number the height stays as it
// was.
void RowHeightHandler(Importer& i, int32_t v, bool h) {
  if (!h) return;
  RowHeight& height = Row(i).Height();
  height.SetValue(Twips(i, Magnitude(v)));
  height.SetType(v < 0    ? HeightUnitType::Exact
                 : v == 0 ? HeightUnitType::Auto
                          : HeightUnitType::Minimum);
}
template <RichEditTableRowAlignment kAlignment>
void RowAlignmentHandler(Importer& i, int32_t, bool) {
  Row(i).SetTableRowAlignment(kAlignment);
}

// ---------------------------------------------------------------------------------------------
// Floating position

template <int32_t TableFloatingPositionInfo::*kField>
void FromTextHandler(Importer& i, int32_t v, bool h) {
  // Given in twips and converted at once, as the position words below are.
  if (h) Floating(i).*kField = Twips(i, v);
}
template <HorizontalAnchorTypes kAnchor, bool kWrap>
void HorizontalAnchorHandler(Importer& i, int32_t, bool) {
  // For some anchors, naming them is enough to make text flow around the table. Those registered
  // with false, the column and the vertical margin, set the anchor and leave the wrapping as it
  // is.
  if (kWrap) Floating(i).text_wrapping = TextWrapping::Around;
  Floating(i).horizontal_anchor = kAnchor;
}
template <VerticalAnchorTypes kAnchor, bool kWrap>
void VerticalAnchorHandler(Importer& i, int32_t, bool) {
  if (kWrap) Floating(i).text_wrapping = TextWrapping::Around;
  Floating(i).vertical_anchor = kAnchor;
}
void PositionXHandler(Importer& i, int32_t v, bool h) {
  if (!h) return;
  Floating(i).table_horizontal_position = Twips(i, v);
  // A position of 0 is stored but does not make the table float by itself.
  if (v != 0) Floating(i).text_wrapping = TextWrapping::Around;
}
void PositionYHandler(Importer& i, int32_t v, bool h) {
  if (!h) return;
  if (v != 0) Floating(i).text_wrapping = TextWrapping::Around;
  Floating(i).table_vertical_position = Twips(i, v);
}
template <HorizontalAlignMode kAlign>
void HorizontalAlignHandler(Importer& i, int32_t, bool) {
  // Unlike a non-zero position, an alignment word does not switch on text wrapping.
  Floating(i).horizontal_align = kAlign;
}
template <VerticalAlignMode kAlign>
void VerticalAlignHandler(Importer& i, int32_t, bool) {
  Floating(i).vertical_align = kAlign;
}

// ---------------------------------------------------------------------------------------------
// Cell

void CellWidthTypeHandler(Importer& i, int32_t v, bool h) {
  // Without a number the type already set is kept, unlike the table and row width types.
  if (h) Cell(i).PreferredWidth().SetType(WidthType(v));
}
// Starts a merged run only on a cell with no merge state, so "\clmrg\clmgf" stays a continuation.
// In the converter, a Restart cell swallows the Continue cells right after it.
void FirstMergedHandler(Importer& i, int32_t, bool) {
  if (Cell(i).HorizontalMerging() == MergingState::None)
    Cell(i).SetHorizontalMerging(MergingState::Restart);
}
void MergedHandler(Importer& i, int32_t, bool) {
  // Overrides whatever came before, so "\clmgf\clmrg" also ends as a continuation.
  Cell(i).SetHorizontalMerging(MergingState::Continue);
}
template <MergingState kState>
void VerticalMergeHandler(Importer& i, int32_t, bool) {
  // Vertical merging has no such precedence: the later word simply wins.
  Cell(i).SetVerticalMerging(kState);
}
template <VerticalAlignment kAlignment>
void CellAlignmentHandler(Importer& i, int32_t, bool) {
  Cell(i).SetVerticalAlignment(kAlignment);
}
// RTF writers exchange left and top in the cell padding words; readers follow them.
template <MarginUnitBase& (*kSide)(qw::CellMargins&)>
void CellMarginHandler(Importer& i, int32_t v, bool h) {
  if (Guarded(v, h)) kSide(Cell(i).CellMargins()).SetValue(v);
}
template <MarginUnitBase& (*kSide)(qw::CellMargins&)>
void CellMarginTypeHandler(Importer& i, int32_t v, bool h) {
  if (h) SetMarginType(kSide(Cell(i).CellMargins()), v);
}
template <TextDirection kDirection>
void CellDirectionHandler(Importer& i, int32_t, bool) {
  Cell(i).SetTextDirection(kDirection);
}
void CellShadingHandler(Importer& i, int32_t v, bool h) {
  // The number is turned into a pattern by the routine of the piece table destination; without one
  // the shading is left alone.
  if (h) Cell(i).SetShading(DestinationPieceTable::GetShadingPattern(v));
}

// ---------------------------------------------------------------------------------------------
// Borders

template <BorderBase& (*kBorder)(Importer&)>
void SelectBorderHandler(Importer& i, int32_t, bool) {
  // Keeps the address of a border inside the pending properties. The attribute words that follow
  // write through it until another border is selected or the selection is dropped.
  Reader(i).SetProcessedBorder(&kBorder(i));
}
// The border is looked up when the word is read, so it is the one of the cell pending at that
// moment. The cell accessors serve both the "cl" and the "ts" border words.
BorderBase& CellTop(Importer& i) { return Cell(i).Borders().TopBorder(); }
BorderBase& CellLeft(Importer& i) { return Cell(i).Borders().LeftBorder(); }
BorderBase& CellBottom(Importer& i) { return Cell(i).Borders().BottomBorder(); }
BorderBase& CellRight(Importer& i) { return Cell(i).Borders().RightBorder(); }
BorderBase& CellDiagonalDown(Importer& i) { return Cell(i).Borders().TopLeftDiagonalBorder(); }
BorderBase& CellDiagonalUp(Importer& i) { return Cell(i).Borders().TopRightDiagonalBorder(); }
BorderBase& TableTop(Importer& i) { return Table(i).Borders().TopBorder(); }
BorderBase& TableLeft(Importer& i) { return Table(i).Borders().LeftBorder(); }
BorderBase& TableBottom(Importer& i) { return Table(i).Borders().BottomBorder(); }
BorderBase& TableRight(Importer& i) { return Table(i).Borders().RightBorder(); }
BorderBase& TableInsideH(Importer& i) { return Table(i).Borders().InsideHorizontalBorder(); }
BorderBase& TableInsideV(Importer& i) { return Table(i).Borders().InsideVerticalBorder(); }

// Removes the selected table border and ends its description, so later attribute words no longer
// reach it. A paragraph border being described is not affected, and with nothing selected the word
// does nothing.
void NoTableBorderHandler(Importer& i, int32_t, bool) {
  TableReader& reader = Reader(i);
  if (!reader.ProcessedBorder()) return;
  reader.ProcessedBorder()->SetStyle(BorderLineStyle::None);
  reader.SetProcessedBorder(nullptr);
}

// Applies a change to the table border and the paragraph border being described, whichever are.
template <typename F>
void ChangeBorders(Importer& i, F&& change) {
  if (BorderBase* border = Reader(i).ProcessedBorder()) {
    // The change is made on a copy of the whole record, so the attributes set by earlier words are
    // written back unchanged.
    BorderInfo info = border->Info();
    change(info);
    border->CopyFrom(info);
  }
  ParagraphFormattingInfo& paragraph = i.Position().ParagraphFormattingInfo();
  // Not an alternative to the branch above: if a table border and a paragraph side are both
  // selected, one word changes both, and if neither is, it has no effect.
  if (BorderInfo* side = paragraph.SideBorder(paragraph.ProcessedBorder())) change(*side);
}

template <BorderLineStyle kStyle>
void BorderStyleHandler(Importer& i, int32_t, bool) {
  ChangeBorders(i, [](BorderInfo& b) { b.style = kStyle; });
}
void NilBorderHandler(Importer& i, int32_t, bool) {
  // Must come before the two resets, since ChangeBorders finds its targets through those
  // selections. Afterwards a "\brdrw" has nothing to change until a border is selected again.
  ChangeBorders(i, [](BorderInfo& b) { b.style = BorderLineStyle::Nil; });
  Reader(i).SetProcessedBorder(nullptr);
  i.Position().ParagraphFormattingInfo().SetProcessedBorder(ProcessedBorderSide::None);
}
void ThickBorderHandler(Importer& i, int32_t, bool) {
  ChangeBorders(i, [](BorderInfo& b) {
    // Doubles the width the border has at this point, so order counts: "\brdrw" before this word
    // is doubled, after it replaces the result. The product is formed in 64 bits and capped.
    b.width = static_cast<int32_t>(std::min<int64_t>(int64_t{b.width} * 2, INT32_MAX));
    b.style = BorderLineStyle::Single;
  });
}
void HairlineBorderHandler(Importer& i, int32_t, bool) {
  ChangeBorders(i, [](BorderInfo& b) {
    b.style = BorderLineStyle::Single;
    // Replaces any earlier width with the smallest one, a single model unit.
    b.width = 1;
  });
}
void ArtBorderHandler(Importer& i, int32_t v, bool) {
  // Looked up once, before the change, so a table border and a paragraph border get the same
  // style.
  const BorderLineStyle style = ArtBorderStyleFromNumber(v);
  ChangeBorders(i, [style](BorderInfo& b) { b.style = style; });
}
void BorderWidthHandler(Importer& i, int32_t v, bool) {
  // The number is limited to 0 to 255 twips before conversion and the result to at least 1 model
  // unit: "\brdrw400" counts as 255 twips, and "\brdrw0" still gives a width of 1.
  const int32_t width = std::max(1, Twips(i, std::clamp(v, 0, 255)));
  ChangeBorders(i, [width](BorderInfo& b) { b.width = width; });
}
void BorderColorHandler(Importer& i, int32_t v, bool h) {
  // A negative number is ignored here, where for a cell colour it would set the empty colour; the
  // border keeps the colour it had.
  if (!h || v < 0 || v > i.DocumentProperties().Colors().Count() - 1) return;
  const AlphaColor color = i.DocumentProperties().Colors().GetRtfColorById(v);
  ChangeBorders(i, [color](BorderInfo& b) { b.color = color; });
}
void BorderFrameHandler(Importer& i, int32_t v, bool h) {
  // An explicit 0 leaves the frame as it is; the shadow word behaves the same way.
  if (SwitchZ(v, h)) ChangeBorders(i, [](BorderInfo& b) { b.frame = true; });
}
void BorderShadowHandler(Importer& i, int32_t v, bool h) {
  if (SwitchZ(v, h)) ChangeBorders(i, [](BorderInfo& b) { b.shadow = true; });
}
void BorderSpaceHandler(Importer& i, int32_t v, bool h) {
  // A negative or missing distance leaves the offset unchanged.
  if (!Guarded(v, h)) return;
  const int32_t offset = Twips(i, v);
  ChangeBorders(i, [offset](BorderInfo& b) { b.offset = offset; });
}

void RowDefaultsHandler(Importer& i, int32_t, bool) { Reader(i).OnTableRowDefaults(); }
void CellxHandler(Importer& i, int32_t v, bool) { Reader(i).OnCellxProperty(v); }

}  // namespace

// Adds to the table it is given instead of building one, so a caller can combine these words with
// its own. Words with the same meaning share a handler; a new word needs only a line here if an
// existing handler fits.
void DestinationPieceTable::AppendTablePropertiesKeywords(KeywordTranslatorTable& t) {
  using S = BorderLineStyle;
  t.Add("trowd", RowDefaultsHandler);
  // Picks a style for the pending table; in the style sheet the same word introduces a table style
  // instead.
  t.Add("ts", TableStyleHandler);
  t.Add("cellx", CellxHandler);
  t.Add("clwWidth", WidthHandler<CellWidth>);
  t.Add("clftsWidth", CellWidthTypeHandler);
  t.Add("clmgf", FirstMergedHandler);
  t.Add("clmrg", MergedHandler);
  t.Add("clvmgf", VerticalMergeHandler<MergingState::Restart>);
  t.Add("clvmrg", VerticalMergeHandler<MergingState::Continue>);
  t.Add("clFitText", FlagHandler<Cell, &qw::TableCellProperties::SetFitText>);
  t.Add("clNoWrap", FlagHandler<Cell, &qw::TableCellProperties::SetNoWrap>);
  t.Add("tsvertalt", CellAlignmentHandler<VerticalAlignment::Top>);
  t.Add("tsvertalc", CellAlignmentHandler<VerticalAlignment::Center>);
  t.Add("tsvertalb", CellAlignmentHandler<VerticalAlignment::Bottom>);
  t.Add("clhidemark", FlagHandler<Cell, &qw::TableCellProperties::SetHideCellMark>);
  t.Add("clpadb", CellMarginHandler<BottomSide>);
  // The exchange of left and top is made here, not in the handler: "\clpadl100" sets the top
  // margin to 100 and "\clpadt" sets the left one. The type words below must be crossed in the
  // same way, or a value and its type would land on different sides.
  t.Add("clpadl", CellMarginHandler<TopSide>);
  t.Add("clpadr", CellMarginHandler<RightSide>);
  t.Add("clpadt", CellMarginHandler<LeftSide>);
  t.Add("clpadfb", CellMarginTypeHandler<BottomSide>);
  t.Add("clpadfl", CellMarginTypeHandler<TopSide>);
  t.Add("clpadfr", CellMarginTypeHandler<RightSide>);
  t.Add("clpadft", CellMarginTypeHandler<LeftSide>);
  t.Add("clvertalt", CellAlignmentHandler<VerticalAlignment::Top>);
  t.Add("clvertalc", CellAlignmentHandler<VerticalAlignment::Center>);
  t.Add("clvertalb", CellAlignmentHandler<VerticalAlignment::Bottom>);
  t.Add("cltxlrtb", CellDirectionHandler<TextDirection::LeftToRightTopToBottom>);
  t.Add("cltxtbrl", CellDirectionHandler<TextDirection::TopToBottomRightToLeft>);
  t.Add("cltxbtlr", CellDirectionHandler<TextDirection::BottomToTopLeftToRight>);
  t.Add("cltxlrtbv", CellDirectionHandler<TextDirection::LeftToRightTopToBottomRotated>);
  t.Add("cltxtbrlv", CellDirectionHandler<TextDirection::TopToBottomRightToLeftRotated>);
  t.Add("clcbpat", CellColorHandler<&qw::TableCellProperties::SetBackgroundColor>);
  // The raw form writes the same property as the plain one, so when both occur the later one
  // counts.
  t.Add("clcbpatraw", CellColorHandler<&qw::TableCellProperties::SetBackgroundColor>);
  t.Add("tscellcbpat", CellColorHandler<&qw::TableCellProperties::SetBackgroundColor>);
  t.Add("clcfpat", CellColorHandler<&qw::TableCellProperties::SetForegroundColor>);
  t.Add("clcfpatraw", CellColorHandler<&qw::TableCellProperties::SetForegroundColor>);
  t.Add("clshdng", CellShadingHandler);
  t.Add("clshdngraw", CellShadingHandler);
  t.Add("brdrtbl", NoTableBorderHandler);
  t.Add("clbrdrb", SelectBorderHandler<CellBottom>);
  t.Add("clbrdrt", SelectBorderHandler<CellTop>);
  t.Add("clbrdrl", SelectBorderHandler<CellLeft>);
  t.Add("clbrdrr", SelectBorderHandler<CellRight>);
  t.Add("cldglu", SelectBorderHandler<CellDiagonalDown>);
  t.Add("cldgll", SelectBorderHandler<CellDiagonalUp>);
  t.Add("trleft", RowLeftHandler);
  t.Add("trhdr", FlagHandler<Row, &qw::TableRowProperties::SetHeader>);
  t.Add("trrh", RowHeightHandler);
  t.Add("trkeep", FlagHandler<Row, &qw::TableRowProperties::SetCantSplit>);
  t.Add("trqr", RowAlignmentHandler<RichEditTableRowAlignment::Right>);
  t.Add("trql", RowAlignmentHandler<RichEditTableRowAlignment::Left>);
  t.Add("trqc", RowAlignmentHandler<RichEditTableRowAlignment::Center>);
  t.Add("trwWidthB", WidthHandler<WidthBefore>);
  t.Add("trftsWidthB", WidthTypeHandler<WidthBefore>);
  t.Add("trwWidthA", WidthHandler<WidthAfter>);
  t.Add("trftsWidthA", WidthTypeHandler<WidthAfter>);
  t.Add("trgaph", HalfSpaceHandler);
  t.Add("trpaddb", TableMarginHandler<BottomSide>);
  // The row padding words are not crossed: left is left here.
  t.Add("trpaddl", TableMarginHandler<LeftSide>);
  t.Add("trpaddr", TableMarginHandler<RightSide>);
  t.Add("trpaddt", TableMarginHandler<TopSide>);
  t.Add("trpaddfb", TableMarginTypeHandler<BottomSide>);
  t.Add("trpaddfl", TableMarginTypeHandler<LeftSide>);
  t.Add("trpaddfr", TableMarginTypeHandler<RightSide>);
  t.Add("trpaddft", TableMarginTypeHandler<TopSide>);
  for (const char* word : {"trspdb", "trspdl", "trspdr", "trspdt"}) t.Add(word, SpacingHandler);
  for (const char* word : {"trspdfb", "trspdfl", "trspdfr", "trspdft"})
    t.Add(word, SpacingTypeHandler);
  t.Add("trwWidth", WidthHandler<TableWidth>);
  t.Add("trftsWidth", WidthTypeHandler<TableWidth>);
  t.Add("tblind", TableIndentHandler);
  t.Add("tblindtype", TableIndentTypeHandler);
  t.Add("tabsnoovrlp", NoOverlapHandler);
  t.Add("tdfrmtxtLeft", FromTextHandler<&TableFloatingPositionInfo::left_from_text>);
  t.Add("tdfrmtxtRight", FromTextHandler<&TableFloatingPositionInfo::right_from_text>);
  t.Add("tdfrmtxtTop", FromTextHandler<&TableFloatingPositionInfo::top_from_text>);
  t.Add("tdfrmtxtBottom", FromTextHandler<&TableFloatingPositionInfo::bottom_from_text>);
  t.Add("tphcol", HorizontalAnchorHandler<HorizontalAnchorTypes::Column, false>);
  t.Add("tphmrg", HorizontalAnchorHandler<HorizontalAnchorTypes::Margin, true>);
  t.Add("tphpg", HorizontalAnchorHandler<HorizontalAnchorTypes::Page, true>);
  t.Add("tpvmrg", VerticalAnchorHandler<VerticalAnchorTypes::Margin, false>);
  t.Add("tpvpara", VerticalAnchorHandler<VerticalAnchorTypes::Paragraph, true>);
  t.Add("tpvpg", VerticalAnchorHandler<VerticalAnchorTypes::Page, true>);
  t.Add("tposx", PositionXHandler);
  // The "neg" words share the handlers of the plain ones, so the sign comes from the number
  // itself, not from the word.
  t.Add("tposnegx", PositionXHandler);
  t.Add("tposy", PositionYHandler);
  t.Add("tposnegy", PositionYHandler);
  t.Add("tposxc", HorizontalAlignHandler<HorizontalAlignMode::Center>);
  t.Add("tposxi", HorizontalAlignHandler<HorizontalAlignMode::Inside>);
  t.Add("tposxl", HorizontalAlignHandler<HorizontalAlignMode::Left>);
  t.Add("tposxo", HorizontalAlignHandler<HorizontalAlignMode::Outside>);
  t.Add("tposxr", HorizontalAlignHandler<HorizontalAlignMode::Right>);
  t.Add("tposyb", VerticalAlignHandler<VerticalAlignMode::Bottom>);
  t.Add("tposyc", VerticalAlignHandler<VerticalAlignMode::Center>);
  t.Add("tposyil", VerticalAlignHandler<VerticalAlignMode::Inline>);
  t.Add("tposyin", VerticalAlignHandler<VerticalAlignMode::Inside>);
  t.Add("tposyout", VerticalAlignHandler<VerticalAlignMode::Outside>);
  t.Add("tposyt", VerticalAlignHandler<VerticalAlignMode::Top>);
  t.Add("trautofit", AutofitHandler);
  t.Add("tscbandsh", RowBandHandler);
  t.Add("tscbandsv", ColumnBandHandler);
  // The style border words select borders of the pending cell, as the "clbrdr" words do.
  t.Add("tsbrdrt", SelectBorderHandler<CellTop>);
  t.Add("tsbrdrl", SelectBorderHandler<CellLeft>);
  t.Add("tsbrdrb", SelectBorderHandler<CellBottom>);
  t.Add("tsbrdrr", SelectBorderHandler<CellRight>);
  t.Add("tsnowrap", FlagHandler<Cell, &qw::TableCellProperties::SetNoWrap>);
  // In contrast to the "clpad" words, these write the table's cell margins and keep left and top
  // in place.
  t.Add("tscellpaddb", TableMarginHandler<BottomSide>);
  t.Add("tscellpaddl", TableMarginHandler<LeftSide>);
  t.Add("tscellpaddr", TableMarginHandler<RightSide>);
  t.Add("tscellpaddt", TableMarginHandler<TopSide>);
  t.Add("tscellpaddfb", TableMarginTypeHandler<BottomSide>);
  t.Add("tscellpaddfl", TableMarginTypeHandler<LeftSide>);
  t.Add("tscellpaddfr", TableMarginTypeHandler<RightSide>);
  t.Add("tscellpaddft", TableMarginTypeHandler<TopSide>);
  t.Add("tsbrdrdgl", SelectBorderHandler<CellDiagonalDown>);
  t.Add("tsbrdrdgr", SelectBorderHandler<CellDiagonalUp>);
  // A row definition in a style resets the reader in the same way as "\trowd".
  t.Add("tsrowd", RowDefaultsHandler);
  t.Add("trbrdrt", SelectBorderHandler<TableTop>);
  t.Add("trbrdrl", SelectBorderHandler<TableLeft>);
  t.Add("trbrdrb", SelectBorderHandler<TableBottom>);
  t.Add("trbrdrr", SelectBorderHandler<TableRight>);
  t.Add("trbrdrh", SelectBorderHandler<TableInsideH>);
  t.Add("trbrdrv", SelectBorderHandler<TableInsideV>);
  t.Add("tbllkhdrrows", TableLookHandler<RichEditTableLookType::ApplyFirstRow>);
  t.Add("tbllklastrow", TableLookHandler<RichEditTableLookType::ApplyLastRow>);
  t.Add("tbllkhdrcols", TableLookHandler<RichEditTableLookType::ApplyFirstColumn>);
  t.Add("tbllklastcol", TableLookHandler<RichEditTableLookType::ApplyLastColumn>);
  // The two banding bits are negative: setting them switches banding off, while the four above
  // switch a part of the style on.
  t.Add("tbllknorowband", TableLookHandler<RichEditTableLookType::DoNotApplyRowBanding>);
  t.Add("tbllknocolband", TableLookHandler<RichEditTableLookType::DoNotApplyColumnBanding>);
  t.Add("brdrnil", NilBorderHandler);
  t.Add("brdrw", BorderWidthHandler);
  t.Add("brdrcf", BorderColorHandler);
  t.Add("brdrframe", BorderFrameHandler);
  t.Add("brsp", BorderSpaceHandler);
  t.Add("brdrs", BorderStyleHandler<S::Single>);
  t.Add("brdrth", ThickBorderHandler);
  t.Add("brdrsh", BorderShadowHandler);
  t.Add("brdrdb", BorderStyleHandler<S::Double>);
  t.Add("brdrdot", BorderStyleHandler<S::Dotted>);
  t.Add("brdrdash", BorderStyleHandler<S::Dashed>);
  t.Add("brdrhair", HairlineBorderHandler);
  t.Add("brdrdashsm", BorderStyleHandler<S::DashSmallGap>);
  // The short and the long spelling of the dash-dot words lead to the same styles.
  t.Add("brdrdashd", BorderStyleHandler<S::DotDash>);
  t.Add("brdrdashdd", BorderStyleHandler<S::DotDotDash>);
  t.Add("brdrdashdot", BorderStyleHandler<S::DotDash>);
  t.Add("brdrdashdotdot", BorderStyleHandler<S::DotDotDash>);
  t.Add("brdrinset", BorderStyleHandler<S::Inset>);
  // Only the style changes and the border stays selected, so later words still describe it;
  // "\brdrnil" and "\brdrtbl" drop the selection.
  t.Add("brdrnone", BorderStyleHandler<S::None>);
  t.Add("brdroutset", BorderStyleHandler<S::Outset>);
  t.Add("brdrtriple", BorderStyleHandler<S::Triple>);
  // The thin-thick words cross: "tnth" is thick-thin.
  t.Add("brdrtnthsg", BorderStyleHandler<S::ThickThinSmallGap>);
  t.Add("brdrthtnsg", BorderStyleHandler<S::ThinThickSmallGap>);
  t.Add("brdrtnthtnsg", BorderStyleHandler<S::ThinThickThinSmallGap>);
  t.Add("brdrtnthmg", BorderStyleHandler<S::ThickThinMediumGap>);
  t.Add("brdrthtnmg", BorderStyleHandler<S::ThinThickMediumGap>);
  t.Add("brdrtnthtnmg", BorderStyleHandler<S::ThinThickThinMediumGap>);
  t.Add("brdrtnthlg", BorderStyleHandler<S::ThickThinLargeGap>);
  t.Add("brdrthtnlg", BorderStyleHandler<S::ThinThickLargeGap>);
  t.Add("brdrtnthtnlg", BorderStyleHandler<S::ThinThickThinLargeGap>);
  t.Add("brdrwavy", BorderStyleHandler<S::Wave>);
  t.Add("brdrwavydb", BorderStyleHandler<S::DoubleWave>);
  t.Add("brdrdashdotstr", BorderStyleHandler<S::DashDotStroked>);
  t.Add("brdremboss", BorderStyleHandler<S::ThreeDEmboss>);
  t.Add("brdrengrave", BorderStyleHandler<S::ThreeDEngrave>);
  t.Add("brdrart", ArtBorderHandler);
}

}  // namespace qw::rtf
