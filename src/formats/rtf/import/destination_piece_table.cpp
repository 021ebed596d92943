#include "formats/rtf/import/destination_piece_table.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "formats/rtf/import/destination_mail_merge.h"
#include "formats/rtf/import/destination_picture.h"
#include "formats/rtf/import/destination_shape.h"
#include "formats/rtf/import/field_destinations.h"
#include "formats/rtf/import/image_info.h"
#include "formats/rtf/import/importer.h"
#include "formats/rtf/import/mark_destinations.h"
#include "formats/rtf/import/old_numbering_destinations.h"
#include "formats/rtf/import/table_reader.h"
#include "model/core/unit_converters.h"
#include "model/document/piece_table.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/document_cache.h"
#include "model/formatting/list_level_properties.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/story/inline_picture_run.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/piece_table_tables.h"

namespace qw::rtf {
namespace {

CharacterFormattingBase& Character(Importer& importer) {
  return importer.Position().CharacterFormatting();
}

ParagraphFormattingInfo& Paragraph(Importer& importer) {
  return importer.Position().ParagraphFormattingInfo();
}

int32_t Twips(Importer& importer, int32_t value) {
  return importer.UnitConverter().TwipsToModelUnits(value);
}

// The magnitude of a length, without the overflow of negating the smallest value.
int32_t Magnitude(int32_t value) { return value == INT32_MIN ? INT32_MAX : std::abs(value); }

bool ParagraphStyleAllowed(Importer& importer) {
  return importer.SimpleModel().DocumentCapabilities().ParagraphStyleAllowed();
}

// Rule Z: off only with an explicit 0. Rule P: off with 0 or a negative number.
bool SwitchZ(int32_t value, bool has_value) { return !(has_value && value == 0); }
bool SwitchP(int32_t value, bool has_value) { return !(has_value && value <= 0); }

AlphaColor Color(Importer& importer, int32_t value) {
  return importer.DocumentProperties().Colors().GetRtfColorById(value);
}

// ---------------------------------------------------------------------------------------------
// Character words

template <UnderlineType kType>
void UnderlineHandler(Importer& importer, int32_t value, bool has_value) {
  Character(importer).SetFontUnderlineType(has_value && value == 0 ? UnderlineType::None : kType);
}

void BoldHandler(Importer& i, int32_t v, bool h) { Character(i).SetFontBold(SwitchZ(v, h)); }
void ItalicHandler(Importer& i, int32_t v, bool h) { Character(i).SetFontItalic(SwitchZ(v, h)); }
void HiddenHandler(Importer& i, int32_t v, bool h) { Character(i).SetHidden(SwitchZ(v, h)); }
void NoProofHandler(Importer& i, int32_t v, bool h) { Character(i).SetNoProof(SwitchZ(v, h)); }
void CapsHandler(Importer& i, int32_t v, bool h) { Character(i).SetAllCaps(SwitchP(v, h)); }

template <StrikeoutType kType>
void StrikeHandler(Importer& i, int32_t v, bool h) {
  Character(i).SetFontStrikeoutType(SwitchP(v, h) ? kType : StrikeoutType::None);
}
template <CharacterFormattingScript kScript>
void ScriptHandler(Importer& i, int32_t v, bool h) {
  Character(i).SetScript(SwitchZ(v, h) ? kScript : CharacterFormattingScript::Normal);
}
void NoSuperSubHandler(Importer& i, int32_t, bool) {
  Character(i).SetScript(CharacterFormattingScript::Normal);
}
void UnderlineNoneHandler(Importer& i, int32_t, bool) {
  Character(i).SetFontUnderlineType(UnderlineType::None);
}
void UnderlineWordsHandler(Importer& i, int32_t v, bool h) {
  const bool on = SwitchZ(v, h);
  Character(i).SetFontUnderlineType(on ? UnderlineType::Single : UnderlineType::None);
  Character(i).SetUnderlineWordsOnly(on);
}
void UnderlineColorHandler(Importer& i, int32_t v, bool) {
  Character(i).SetUnderlineColor(Color(i, v));
}
void LanguageHandler(Importer& i, int32_t, bool) { Character(i).SetNoProof(false); }
void IgnoredHandler(Importer&, int32_t, bool) {}

void FontSizeHandler(Importer& i, int32_t v, bool h) {
  const int32_t size = !h || v <= 0 ? 24 : std::min(v, CharacterFormattingInfo::kMaxDoubleFontSize);
  Character(i).SetDoubleFontSize(size);
}

void FontHandler(Importer& i, int32_t v, bool h) {
  const int32_t id = h ? v : i.DocumentProperties().DefaultFontNumber();
  i.SetFont(i.DocumentProperties().Fonts().GetRtfFontInfoById(id));
}

void AssociatedFontHandler(Importer& i, int32_t v, bool h) {
  if (i.Position().PendingFontType() == FontType::Undefined) return;
  FontHandler(i, v, h);
}

template <FontType kType>
void FontTypeHandler(Importer& i, int32_t, bool) {
  i.Position().SetFontType(kType);
}

void ForeColorHandler(Importer& i, int32_t v, bool) { Character(i).SetForeColor(Color(i, v)); }
void BackColorHandler(Importer& i, int32_t v, bool) { Character(i).SetBackColor(Color(i, v)); }

void PlainHandler(Importer& i, int32_t, bool) {
  InputPosition& position = i.Position();
  CharacterFormattingBase& formatting = position.CharacterFormatting();
  rtf::DocumentProperties& properties = i.DocumentProperties();
  formatting.SetFontName(
      properties.Fonts().GetRtfFontInfoById(properties.DefaultFontNumber()).name);
  position.ResetUseAssociatedProperties();
  formatting.SetDoubleFontSize(24);
  const CharacterFormattingInfo& defaults =
      i.SimpleModel().Cache().CharacterFormattingCache()[0].Info();
  formatting.SetFontBold(defaults.font_bold);
  formatting.SetFontItalic(defaults.font_italic);
  formatting.SetFontStrikeoutType(defaults.font_strikeout_type);
  formatting.SetFontUnderlineType(defaults.font_underline_type);
  formatting.SetAllCaps(defaults.all_caps);
  formatting.SetHidden(defaults.hidden);
  formatting.SetUnderlineWordsOnly(defaults.underline_words_only);
  formatting.SetStrikeoutWordsOnly(defaults.strikeout_words_only);
  formatting.SetForeColor(defaults.fore_color);
  formatting.SetBackColor(defaults.back_color);
  formatting.SetStrikeoutColor(defaults.strikeout_color);
  formatting.SetUnderlineColor(defaults.underline_color);
  formatting.SetScript(defaults.script);
  // Nothing counts as set yet: each value the paragraph's styles give shows through until a word
  // after \plain sets it.
  formatting.ResetUse(CharacterFormattingOptions::kAll);
  i.SetCodePage(properties.DefaultCodePage());
}

void CharacterStyleHandler(Importer& i, int32_t v, bool) {
  if (!i.SimpleModel().DocumentCapabilities().CharacterStyleAllowed()) return;
  i.Position().SetCharacterStyleIndex(i.GetCharacterStyleIndex(v));
}

// ---------------------------------------------------------------------------------------------
// Paragraph words

void ParHandler(Importer& i, int32_t, bool) {
  i.GetPieceTableInfo().TableReader().OnEndParagraph();
  if (i.SimpleModel().DocumentCapabilities().ParagraphsAllowed())
    i.InsertParagraph();
  else
    i.ParseCharWithoutDecoding(u' ');
}

template <typename F>
void Gated(Importer& i, F&& f) {
  if (ParagraphStyleAllowed(i)) f(Paragraph(i));
}

void StyleHandler(Importer& i, int32_t v, bool) {
  Gated(i, [&](ParagraphFormattingInfo& p) { p.SetStyleIndex(i.GetParagraphStyleIndex(v)); });
}
void TableStyleForRowHandler(Importer& i, int32_t v, bool) {
  Gated(i, [&](ParagraphFormattingInfo& p) { p.SetRtfTableStyleIndexForRowOrCell(v); });
}

template <ParagraphAlignment kAlignment>
void AlignmentHandler(Importer& i, int32_t, bool) {
  Gated(i, [](ParagraphFormattingInfo& p) { p.alignment = kAlignment; });
}

void LeftIndentHandler(Importer& i, int32_t v, bool) {
  Gated(i, [&](ParagraphFormattingInfo& p) { p.left_indent = Twips(i, v); });
}
void RightIndentHandler(Importer& i, int32_t v, bool) {
  Gated(i, [&](ParagraphFormattingInfo& p) { p.right_indent = Twips(i, v); });
}

void FirstIndentHandler(Importer& i, int32_t v, bool) {
  ParagraphFormattingInfo& p = Paragraph(i);
  const int32_t indent = Twips(i, v);
  if (ParagraphStyleAllowed(i) && indent != 0) {
    p.SetFirstLineIndentType(indent > 0 ? ParagraphFirstLineIndent::Indented
                                        : ParagraphFirstLineIndent::Hanging);
    p.SetFirstLineIndent(Magnitude(indent));
    return;
  }
  p.SetFirstLineIndentType(ParagraphFirstLineIndent::None);
  p.SetFirstLineIndent(0);
}

// The model keeps no negative spacing: a file's negative value reads as none.
void SpaceBeforeHandler(Importer& i, int32_t v, bool) {
  Gated(i, [&](ParagraphFormattingInfo& p) { p.SetSpacingBefore(std::max(Twips(i, v), 0)); });
}
void SpaceAfterHandler(Importer& i, int32_t v, bool) {
  Gated(i, [&](ParagraphFormattingInfo& p) { p.SetSpacingAfter(std::max(Twips(i, v), 0)); });
}
void LineSpacingHandler(Importer& i, int32_t v, bool) {
  Gated(i, [&](ParagraphFormattingInfo& p) {
    p.SetRtfLineSpacingType(v);
    p.SetRtfLineSpacingMultiplier(0);
    p.SetUseLineSpacingMultiplier(false);
  });
}
void LineSpacingMultiplierHandler(Importer& i, int32_t v, bool) {
  Gated(i, [&](ParagraphFormattingInfo& p) {
    p.SetRtfLineSpacingMultiplier(std::max(0, v));
    p.SetUseLineSpacingMultiplier(true);
  });
}
void BeforeAutoSpacingHandler(Importer& i, int32_t v, bool) {
  Gated(i, [&](ParagraphFormattingInfo& p) {
    p.before_auto_spacing = v != 0;
    if (v != 0) p.SetSpacingBefore(0);
  });
}
void AfterAutoSpacingHandler(Importer& i, int32_t v, bool) {
  Gated(i, [&](ParagraphFormattingInfo& p) {
    p.after_auto_spacing = v != 0;
    if (v != 0) p.SetSpacingAfter(0);
  });
}
void HyphenationHandler(Importer& i, int32_t v, bool h) {
  Gated(i, [&](ParagraphFormattingInfo& p) { p.suppress_hyphenation = h && v == 0; });
}
// A word that sets a paragraph flag to a fixed value, and a switch word (rule Z).
template <bool qw::ParagraphFormattingInfo::*kFlag, bool kValue>
void ParagraphFlagHandler(Importer& i, int32_t, bool) {
  Gated(i, [](ParagraphFormattingInfo& p) { p.*kFlag = kValue; });
}
template <bool qw::ParagraphFormattingInfo::*kFlag>
void ParagraphSwitchHandler(Importer& i, int32_t v, bool h) {
  Gated(i, [&](ParagraphFormattingInfo& p) { p.*kFlag = SwitchZ(v, h); });
}
void OutlineLevelHandler(Importer& i, int32_t v, bool h) {
  Gated(i,
        [&](ParagraphFormattingInfo& p) { p.SetOutlineLevel(h && v >= 0 && v <= 8 ? v + 1 : 0); });
}
void ParagraphBackColorHandler(Importer& i, int32_t v, bool) {
  Gated(i, [&](ParagraphFormattingInfo& p) { p.back_color = Color(i, v); });
}

template <ProcessedBorderSide kSide>
void ParagraphBorderHandler(Importer& i, int32_t, bool) {
  ParagraphFormattingInfo& p = Paragraph(i);
  *p.SideBorder(kSide) = BorderInfo{BorderLineStyle::None, 0, 0};
  p.SetProcessedBorder(kSide);
}

// Frame words act on a frame of the paragraph, made when the first of them comes; text boxes
// hold no frames.
template <typename F>
void Frame(Importer& i, F&& f) {
  if (!ParagraphStyleAllowed(i)) return;
  if (i.PieceTable().ContentType()->IsTextBox()) return;
  InputPosition& position = i.Position();
  if (!position.ParagraphFrameFormattingInfo())
    position.SetParagraphFrameFormattingInfo(std::make_unique<ParagraphFrameFormattingInfo>(
        ParagraphFrameFormattingInfo::CreateDefaultInfo()));
  f(*position.ParagraphFrameFormattingInfo());
}

void PosXHandler(Importer& i, int32_t v, bool) {
  Frame(i, [&](ParagraphFrameFormattingInfo& f) {
    f.horizontal_position = v;
    f.x = Twips(i, Magnitude(v));
  });
}
void PosYHandler(Importer& i, int32_t v, bool) {
  Frame(i, [&](ParagraphFrameFormattingInfo& f) {
    f.vertical_position = v;
    f.y = Twips(i, Magnitude(v));
  });
}
void AbsWidthHandler(Importer& i, int32_t v, bool) {
  Frame(i, [&](ParagraphFrameFormattingInfo& f) { f.width = Twips(i, Magnitude(v)); });
}
void AbsHeightHandler(Importer& i, int32_t v, bool) {
  Frame(i, [&](ParagraphFrameFormattingInfo& f) {
    f.height = Twips(i, Magnitude(v));
    if (v < 0) f.horizontal_rule = ParagraphFrameHorizontalRule::Exact;
    if (v > 0) f.horizontal_rule = ParagraphFrameHorizontalRule::AtLeast;
  });
}
template <ParagraphFrameHorizontalPositionType kType>
void HorizontalAnchorHandler(Importer& i, int32_t, bool) {
  Frame(i, [](ParagraphFrameFormattingInfo& f) { f.horizontal_position_type = kType; });
}
template <ParagraphFrameVerticalPositionType kType>
void VerticalAnchorHandler(Importer& i, int32_t, bool) {
  Frame(i, [](ParagraphFrameFormattingInfo& f) { f.vertical_position_type = kType; });
}
template <ParagraphFrameTextWrapType kType>
void WrapHandler(Importer& i, int32_t, bool) {
  Frame(i, [](ParagraphFrameFormattingInfo& f) { f.text_wrap_type = kType; });
}

// ---------------------------------------------------------------------------------------------
// Tabs and lists

template <TabAlignmentType kAlignment>
void TabAlignmentHandler(Importer& i, int32_t, bool) {
  Gated(i, [](ParagraphFormattingInfo& p) { p.SetTabAlignment(kAlignment); });
}
template <TabLeaderType kLeader>
void TabLeaderHandler(Importer& i, int32_t, bool) {
  Gated(i, [](ParagraphFormattingInfo& p) { p.SetTabLeader(kLeader); });
}
void TabPositionHandler(Importer& i, int32_t v, bool h) {
  ParagraphFormattingInfo& p = Paragraph(i);
  // A paragraph keeps at most as many stops as a file could describe sensibly.
  constexpr int32_t kMaxTabs = 1024;
  if (h && p.Tabs().Count() < kMaxTabs)
    p.Tabs().Add(TabInfo(Twips(i, v), p.TabAlignment(), p.TabLeader(), TabFlags{}));
  p.SetTabAlignment(TabAlignmentType::Left);
  p.SetTabLeader(TabLeaderType::None);
}
void BarTabHandler(Importer& i, int32_t, bool) {
  ParagraphFormattingInfo& p = Paragraph(i);
  p.SetTabAlignment(TabAlignmentType::Left);
  p.SetTabLeader(TabLeaderType::None);
}

void ListOverrideHandler(Importer& i, int32_t v, bool) {
  const auto& map = i.ListOverrideIndexToNumberingListIndexMap();
  if (auto found = map.find(v); found != map.end())
    Paragraph(i).SetNumberingListIndex(found->second);
}
void ListLevelHandler(Importer& i, int32_t v, bool) { Paragraph(i).SetListLevelIndex(v); }

void SkipGroupHandler(Importer& i, int32_t, bool) {
  i.SetDestination(std::make_unique<SkipDestination>(i));
}

// ---------------------------------------------------------------------------------------------
// Symbols and objects

template <char16_t kCharacter>
void CharacterHandler(Importer& i, int32_t, bool) {
  i.ParseCharWithoutDecoding(kCharacter);
}

void LineHandler(Importer& i, int32_t v, bool h) {
  switch (i.Options().LineBreakSubstitute()) {
    case LineBreakSubstitute::Paragraph:
      ParHandler(i, v, h);
      return;
    case LineBreakSubstitute::Space:
      i.ParseCharWithoutDecoding(u' ');
      return;
    case LineBreakSubstitute::None:
      i.ParseCharWithoutDecoding(u'\u000B');
      return;
  }
}

void UnicodeCountHandler(Importer& i, int32_t v, bool) {
  // The count is part of the group's formatting info: a copy keeps it from the outer group.
  InputPosition& position = i.Position();
  if (position.RtfFormattingInfo().UnicodeCharacterByteCount() == v) return;
  position.RtfFormattingInfo().SetUnicodeCharacterByteCount(v);
}

void UnicodeHandler(Importer& i, int32_t v, bool) { i.ParseUnicodeKeyword(v); }

void TabHandler(Importer& i, int32_t, bool) {
  const bool allowed = i.SimpleModel().DocumentCapabilities().TabSymbolAllowed();
  i.ParseCharWithoutDecoding(allowed ? u'\t' : u' ');
}

void ShapePictureHandler(Importer&, int32_t, bool) {}

void PictureHandler(Importer& i, int32_t, bool) {
  i.SetDestination(std::make_unique<PictureDestination>(i));
}
void ShapeHandler(Importer& i, int32_t, bool) {
  i.SetDestination(std::make_unique<ShapeDestination>(i));
}
void MailMergeHandler(Importer& i, int32_t, bool) {
  i.SetDestination(std::make_unique<MailMergeDestination>(i));
}

template <typename Destination>
void MarkHandler(Importer& i, int32_t, bool) {
  i.SetDestination(std::make_unique<Destination>(i));
}

void DocumentVariableHandler(Importer& i, int32_t, bool) {
  i.SetDestination(std::make_unique<DocumentVariableDestination>(i));
}

// ---------------------------------------------------------------------------------------------
// Table words: the table reader records them; its first form only ends paragraphs at cells.

void InTableHandler(Importer& i, int32_t, bool) { Paragraph(i).SetInTableParagraph(true); }
void RowHandler(Importer& i, int32_t, bool) { i.GetPieceTableInfo().TableReader().OnEndRow(); }
void CellHandler(Importer& i, int32_t, bool) {
  i.GetPieceTableInfo().TableReader().OnEndCell();
  i.InsertParagraph();
}
void NestedCellHandler(Importer& i, int32_t, bool) {
  i.GetPieceTableInfo().TableReader().OnEndNestedCell();
  i.InsertParagraph();
}
void NestedRowHandler(Importer& i, int32_t, bool) {
  i.GetPieceTableInfo().TableReader().OnEndNestedRow();
}
void NestedTablePropertiesHandler(Importer& i, int32_t, bool) {
  i.GetPieceTableInfo().TableReader().OnStartNestedTableProperties();
}
// The group repeats the text of a nested table for readers that do not know nested tables: a
// reader that knows them ignores it.
void NoNestedTablesHandler(Importer& i, int32_t, bool) {
  i.SetDestination(std::make_unique<SkipDestination>(i));
}
// Deeper levels stay at the reader's limit: nesting from a file is bounded.
void NestingLevelHandler(Importer& i, int32_t v, bool h) {
  if (h && v >= 0) Paragraph(i).SetNestingLevel(TableBuilder::ClampNesting(v));
}

// ---------------------------------------------------------------------------------------------
// Control symbols

void ParagraphControlCharHandler(Importer& i, char16_t) {
  i.FlushDecoder();
  i.GetPieceTableInfo().TableReader().OnEndParagraph();
  i.InsertParagraph();
}
void EscapedCharHandler(Importer& i, char16_t ch) { i.ParseEscapedChar(ch); }
void NonBreakingSpaceHandler(Importer& i, char16_t) { i.ParseCharWithoutDecoding(u'\u00A0'); }
void NonBreakingHyphenHandler(Importer& i, char16_t) { i.ParseCharWithoutDecoding(u'-'); }
void OptionalHyphenHandler(Importer&, char16_t) {}

constexpr std::pair<int32_t, ShadingPattern> kShadings[] = {
    {0, ShadingPattern::Clear},     {500, ShadingPattern::Pct5},   {1000, ShadingPattern::Pct10},
    {1250, ShadingPattern::Pct12},  {1500, ShadingPattern::Pct15}, {2000, ShadingPattern::Pct20},
    {2500, ShadingPattern::Pct25},  {3000, ShadingPattern::Pct30}, {3500, ShadingPattern::Pct35},
    {3750, ShadingPattern::Pct37},  {4000, ShadingPattern::Pct40}, {4500, ShadingPattern::Pct45},
    {5000, ShadingPattern::Pct50},  {5500, ShadingPattern::Pct55}, {6000, ShadingPattern::Pct60},
    {6250, ShadingPattern::Pct62},  {6500, ShadingPattern::Pct65}, {7000, ShadingPattern::Pct70},
    {7500, ShadingPattern::Pct75},  {8000, ShadingPattern::Pct80}, {8500, ShadingPattern::Pct85},
    {8750, ShadingPattern::Pct87},  {9000, ShadingPattern::Pct90}, {9500, ShadingPattern::Pct95},
    {10000, ShadingPattern::Solid},
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Keyword groups

void DestinationPieceTable::AddCommonCharacterKeywords(KeywordTranslatorTable& t) {
  t.Add("plain", PlainHandler);
  t.Add("cs", CharacterStyleHandler);
  AddCharacterPropertiesKeywords(t);
}

void DestinationPieceTable::AddCharacterPropertiesKeywords(KeywordTranslatorTable& t) {
  t.Add("b", BoldHandler);
  t.Add("i", ItalicHandler);
  t.Add("ul", UnderlineHandler<UnderlineType::Single>);
  t.Add("uld", UnderlineHandler<UnderlineType::Dotted>);
  t.Add("uldash", UnderlineHandler<UnderlineType::Dashed>);
  t.Add("uldashd", UnderlineHandler<UnderlineType::DashDotted>);
  t.Add("uldashdd", UnderlineHandler<UnderlineType::DashDotDotted>);
  t.Add("uldb", UnderlineHandler<UnderlineType::Double>);
  t.Add("ulhwave", UnderlineHandler<UnderlineType::HeavyWave>);
  t.Add("ulldash", UnderlineHandler<UnderlineType::LongDashed>);
  t.Add("ulth", UnderlineHandler<UnderlineType::ThickSingle>);
  t.Add("ulthd", UnderlineHandler<UnderlineType::ThickDotted>);
  t.Add("ulthdash", UnderlineHandler<UnderlineType::ThickDashed>);
  t.Add("ulthdashd", UnderlineHandler<UnderlineType::ThickDashDotted>);
  t.Add("ulthdashdd", UnderlineHandler<UnderlineType::ThickDashDotDotted>);
  t.Add("ulthldash", UnderlineHandler<UnderlineType::ThickLongDashed>);
  t.Add("ululdbwave", UnderlineHandler<UnderlineType::DoubleWave>);
  t.Add("ulwave", UnderlineHandler<UnderlineType::Wave>);
  t.Add("ulw", UnderlineWordsHandler);
  t.Add("ulnone", UnderlineNoneHandler);
  t.Add("ulc", UnderlineColorHandler);
  t.Add("strike", StrikeHandler<StrikeoutType::Single>);
  t.Add("striked", StrikeHandler<StrikeoutType::Double>);
  t.Add("sub", ScriptHandler<CharacterFormattingScript::Subscript>);
  t.Add("super", ScriptHandler<CharacterFormattingScript::Superscript>);
  t.Add("nosupersub", NoSuperSubHandler);
  t.Add("lang", LanguageHandler);
  t.Add("langfe", LanguageHandler);
  t.Add("langfenp", IgnoredHandler);
  t.Add("langnp", IgnoredHandler);
  t.Add("noproof", NoProofHandler);
  t.Add("caps", CapsHandler);
  t.Add("v", HiddenHandler);
  t.Add("fs", FontSizeHandler);
  t.Add("f", FontHandler);
  t.Add("af", AssociatedFontHandler);
  t.Add("cf", ForeColorHandler);
  t.Add("cb", IgnoredHandler);
  t.Add("highlight", BackColorHandler);
  t.Add("chcbpat", BackColorHandler);
  t.Add("dbch", FontTypeHandler<FontType::DoubleByteCharactersFont>);
  t.Add("loch", FontTypeHandler<FontType::LowAnsiCharactersFont>);
  t.Add("hich", FontTypeHandler<FontType::HighAnsiCharactersFont>);
}

void DestinationPieceTable::AddCommonParagraphKeywords(KeywordTranslatorTable& t) {
  t.Add("par", ParHandler);
  t.Add("pard", ResetParagraphPropertiesKeywordHandler);
  t.Add("s", StyleHandler);
  t.Add("yts", TableStyleForRowHandler);
  AddParagraphPropertiesKeywords(t);
}

void DestinationPieceTable::AddParagraphPropertiesKeywords(KeywordTranslatorTable& t) {
  using P = qw::ParagraphFormattingInfo;
  t.Add("brdrt", ParagraphBorderHandler<ProcessedBorderSide::Top>);
  t.Add("brdrb", ParagraphBorderHandler<ProcessedBorderSide::Bottom>);
  t.Add("brdrl", ParagraphBorderHandler<ProcessedBorderSide::Left>);
  t.Add("brdrr", ParagraphBorderHandler<ProcessedBorderSide::Right>);
  t.Add("posx", PosXHandler);
  t.Add("posy", PosYHandler);
  t.Add("absw", AbsWidthHandler);
  t.Add("absh", AbsHeightHandler);
  t.Add("phmrg", HorizontalAnchorHandler<ParagraphFrameHorizontalPositionType::Margin>);
  t.Add("phpg", HorizontalAnchorHandler<ParagraphFrameHorizontalPositionType::Page>);
  t.Add("phcol", HorizontalAnchorHandler<ParagraphFrameHorizontalPositionType::Column>);
  t.Add("pvmrg", VerticalAnchorHandler<ParagraphFrameVerticalPositionType::Margin>);
  t.Add("pvpg", VerticalAnchorHandler<ParagraphFrameVerticalPositionType::Page>);
  t.Add("pvpara", VerticalAnchorHandler<ParagraphFrameVerticalPositionType::Paragraph>);
  t.Add("nowrap", WrapHandler<ParagraphFrameTextWrapType::NotBeside>);
  t.Add("overlay", WrapHandler<ParagraphFrameTextWrapType::None>);
  t.Add("wrapdefault", IgnoredHandler);
  t.Add("wraparound", WrapHandler<ParagraphFrameTextWrapType::Around>);
  t.Add("wraptight", WrapHandler<ParagraphFrameTextWrapType::Tight>);
  t.Add("wrapthrough", WrapHandler<ParagraphFrameTextWrapType::Through>);
  t.Add("ql", AlignmentHandler<ParagraphAlignment::Left>);
  t.Add("qc", AlignmentHandler<ParagraphAlignment::Center>);
  t.Add("qr", AlignmentHandler<ParagraphAlignment::Right>);
  t.Add("qd", AlignmentHandler<ParagraphAlignment::Justify>);
  t.Add("qj", AlignmentHandler<ParagraphAlignment::Justify>);
  t.Add("li", LeftIndentHandler);
  t.Add("lin", LeftIndentHandler);
  t.Add("ri", RightIndentHandler);
  t.Add("fi", FirstIndentHandler);
  t.Add("rin", RightIndentHandler);
  t.Add("sb", SpaceBeforeHandler);
  t.Add("sa", SpaceAfterHandler);
  t.Add("sl", LineSpacingHandler);
  t.Add("slmult", LineSpacingMultiplierHandler);
  t.Add("hyphpar", HyphenationHandler);
  t.Add("noline", ParagraphFlagHandler<&P::suppress_line_numbers, true>);
  t.Add("rtlpar", ParagraphFlagHandler<&P::right_to_left, true>);
  t.Add("ltrpar", ParagraphFlagHandler<&P::right_to_left, false>);
  t.Add("contextualspace", ParagraphFlagHandler<&P::contextual_spacing, true>);
  t.Add("pagebb", ParagraphSwitchHandler<&P::page_break_before>);
  t.Add("sbauto", BeforeAutoSpacingHandler);
  t.Add("saauto", AfterAutoSpacingHandler);
  t.Add("keepn", ParagraphSwitchHandler<&P::keep_with_next>);
  t.Add("keep", ParagraphSwitchHandler<&P::keep_lines_together>);
  t.Add("widctlpar", ParagraphFlagHandler<&P::widow_orphan_control, true>);
  t.Add("nowidctlpar", ParagraphFlagHandler<&P::widow_orphan_control, false>);
  t.Add("outlinelevel", OutlineLevelHandler);
  t.Add("cbpat", ParagraphBackColorHandler);
}

void DestinationPieceTable::AddCommonTabKeywords(KeywordTranslatorTable& t) {
  t.Add("tqr", TabAlignmentHandler<TabAlignmentType::Right>);
  t.Add("tqc", TabAlignmentHandler<TabAlignmentType::Center>);
  t.Add("tqdec", TabAlignmentHandler<TabAlignmentType::Decimal>);
  t.Add("tldot", TabLeaderHandler<TabLeaderType::Dots>);
  t.Add("tlmdot", TabLeaderHandler<TabLeaderType::MiddleDots>);
  t.Add("tlhyph", TabLeaderHandler<TabLeaderType::Hyphens>);
  t.Add("tlul", TabLeaderHandler<TabLeaderType::Underline>);
  t.Add("tlth", TabLeaderHandler<TabLeaderType::ThickLine>);
  t.Add("tleq", TabLeaderHandler<TabLeaderType::EqualSign>);
  t.Add("tx", TabPositionHandler);
  t.Add("tb", BarTabHandler);
}

void DestinationPieceTable::AddCommonNumberingListsKeywords(KeywordTranslatorTable& t) {
  t.Add("ls", ListOverrideHandler);
  t.Add("ilvl", ListLevelHandler);
  t.Add("listtext", SkipGroupHandler);
  t.Add("pntext", SkipGroupHandler);
  t.Add(
      "pnseclvl", +[](Importer& i, int32_t v, bool) {
        i.SetDestination(std::make_unique<DestinationOldSectionNumberingLevel>(i, v));
      });
  t.Add(
      "pn", +[](Importer& i, int32_t, bool) {
        i.SetDestination(std::make_unique<DestinationOldParagraphNumbering>(i));
      });
  t.Add(
      "pntxta", +[](Importer& i, int32_t, bool) {
        i.SetDestination(std::make_unique<TextAfterDestination>(i));
      });
  t.Add(
      "pntxtb", +[](Importer& i, int32_t, bool) {
        i.SetDestination(std::make_unique<TextBeforeDestination>(i));
      });
}

void DestinationPieceTable::AddCommonSymbolsAndObjectsKeywords(KeywordTranslatorTable& t) {
  t.Add("pict", PictureHandler);
  t.Add("shp", ShapeHandler);
  t.Add("shppict", ShapePictureHandler);
  t.Add("nonshppict", SkipGroupHandler);
  t.Add("line", LineHandler);
  t.Add("uc", UnicodeCountHandler);
  t.Add("u", UnicodeHandler);
  t.Add("tab", TabHandler);
  t.Add("emdash", CharacterHandler<u'\u2014'>);
  t.Add("endash", CharacterHandler<u'\u2013'>);
  t.Add("lquote", CharacterHandler<u'\u2018'>);
  t.Add("rquote", CharacterHandler<u'\u2019'>);
  t.Add("ldblquote", CharacterHandler<u'\u201C'>);
  t.Add("rdblquote", CharacterHandler<u'\u201D'>);
  t.Add("bullet", CharacterHandler<u'\u2022'>);
  t.Add("emspace", CharacterHandler<u'\u2003'>);
  t.Add("enspace", CharacterHandler<u'\u2002'>);
  t.Add("qmspace", CharacterHandler<u'\u2005'>);
  t.Add("field", StartFieldHandler);
  t.Add("mailmerge", MailMergeHandler);
  t.Add("bkmkstart", MarkHandler<BookmarkStartDestination>);
  t.Add("bkmkend", MarkHandler<BookmarkEndDestination>);
  t.Add("protstart", MarkHandler<RangePermissionStartDestination>);
  t.Add("protend", MarkHandler<RangePermissionEndDestination>);
  t.Add("docvar", DocumentVariableHandler);
}

void DestinationPieceTable::AppendTableKeywords(KeywordTranslatorTable& t) {
  t.Add("intbl", InTableHandler);
  t.Add("row", RowHandler);
  t.Add("cell", CellHandler);
  t.Add("nestcell", NestedCellHandler);
  t.Add("nestrow", NestedRowHandler);
  t.Add("nesttableprops", NestedTablePropertiesHandler);
  t.Add("nonesttables", NoNestedTablesHandler);
  t.Add("itap", NestingLevelHandler);
  AppendTablePropertiesKeywords(t);
}

void DestinationPieceTable::ResetParagraphPropertiesKeywordHandler(Importer& importer, int32_t,
                                                                   bool) {
  InputPosition& position = importer.Position();
  ParagraphFormattingInfo& p = position.ParagraphFormattingInfo();
  if (ParagraphStyleAllowed(importer)) {
    const int32_t table_style = p.RtfTableStyleIndexForRowOrCell();
    p.CopyFrom(ParagraphFormattingInfo());
    p.SetRtfTableStyleIndexForRowOrCell(table_style);
  } else {
    p.SetNumberingListIndex(-1);
    p.SetListLevelIndex(0);
    p.SetFirstLineIndent(0);
    p.SetFirstLineIndentType(ParagraphFirstLineIndent::None);
    p.left_indent = 0;
  }
  position.SetParagraphFrameFormattingInfo(nullptr);
}

ShadingPattern DestinationPieceTable::GetShadingPattern(int32_t value) {
  for (const auto& [v, pattern] : kShadings)
    if (v == value) return pattern;
  return ShadingPattern::Clear;
}

int32_t DestinationPieceTable::GetShadingValue(ShadingPattern pattern) {
  for (const auto& [v, p] : kShadings)
    if (p == pattern) return v;
  return 0;
}

const KeywordTranslatorTable& DestinationPieceTable::ClassKeywordTable() {
  static const KeywordTranslatorTable kTable(
      {AddCommonCharacterKeywords, AddCommonParagraphKeywords, AddCommonSymbolsAndObjectsKeywords,
       AddCommonTabKeywords, AddCommonNumberingListsKeywords, AppendTableKeywords});
  return kTable;
}

const ControlCharTranslatorTable& DestinationPieceTable::ClassControlCharTable() {
  static const ControlCharTranslatorTable kTable({
      {u'\n', ParagraphControlCharHandler},
      {u'\r', ParagraphControlCharHandler},
      {u'\\', EscapedCharHandler},
      {u'{', EscapedCharHandler},
      {u'}', EscapedCharHandler},
      {u'~', NonBreakingSpaceHandler},
      {u'_', NonBreakingHyphenHandler},
      {u'-', OptionalHyphenHandler},
  });
  return kTable;
}

// ---------------------------------------------------------------------------------------------
// The destination

DestinationPieceTable::DestinationPieceTable(Importer& importer, PieceTable& piece_table)
    : DestinationBase(importer), target_(&piece_table) {}

std::unique_ptr<DestinationBase> DestinationPieceTable::CreateClone() {
  return std::make_unique<SkipNestedTableDestination>(GetImporter());
}

void DestinationPieceTable::ProcessCharCore(char16_t ch) {
  Importer& importer = GetImporter();
  InputPosition& position = importer.Position();
  if (position.RtfFormattingInfo().Deleted() && importer.Options().IgnoreDeletedText()) return;
  if (position.UsesAssociatedFonts()) {
    AppendWithAssociatedFonts(std::u16string_view(&ch, 1));
    return;
  }
  importer.AppendText(std::u16string_view(&ch, 1));
}

void DestinationPieceTable::ProcessTextCore(std::u16string_view text) {
  Importer& importer = GetImporter();
  InputPosition& position = importer.Position();
  if (position.RtfFormattingInfo().Deleted() && importer.Options().IgnoreDeletedText()) return;
  if (!position.UsesAssociatedFonts()) {
    importer.AppendText(text);
    return;
  }
  AppendWithAssociatedFonts(text);
}

namespace {

bool IsHighAnsi(char16_t ch) {
  return (ch >= 0x0080 && ch <= 0x1EF9) || (ch >= 0x2000 && ch <= 0x206F) ||
         (ch >= 0x20A0 && ch <= 0x20AF) || (ch >= 0x2100 && ch <= 0x213A) ||
         (ch >= 0x2153 && ch <= 0x2183) || (ch >= 0x2200 && ch <= 0x22F1);
}

// The associated font a character is written in, or null for the run's own font.
const std::u16string* AssociatedFontName(const InputPosition& position, char16_t ch) {
  const bool low_ansi = ch <= 0x7F;
  const bool high_ansi = !low_ansi && IsHighAnsi(ch);
  if (position.UseDoubleByteCharactersFontName() && !low_ansi && !high_ansi)
    return &position.DoubleByteCharactersFontName();
  if (position.UseLowAnsiCharactersFontName() && low_ansi)
    return &position.LowAnsiCharactersFontName();
  if (position.UseHighAnsiCharactersFontName() && high_ansi)
    return &position.HighAnsiCharactersFontName();
  return nullptr;
}

}  // namespace

void DestinationPieceTable::AppendWithAssociatedFonts(std::u16string_view text) {
  Importer& importer = GetImporter();
  InputPosition& position = importer.Position();
  CharacterFormattingBase& formatting = position.CharacterFormatting();
  // The associated font is the characters' alone: the run's font and whether the file set it
  // stay as they were. Characters in a row that take the same font go in together.
  const std::u16string saved = formatting.FontName();
  const CharacterFormattingOptions saved_use = formatting.Options();
  size_t start = 0;
  while (start < text.size()) {
    const std::u16string* font = AssociatedFontName(position, text[start]);
    size_t end = start + 1;
    while (end < text.size() && AssociatedFontName(position, text[end]) == font) ++end;
    if (font) formatting.SetFontName(*font);
    importer.AppendText(text.substr(start, end - start));
    formatting.SetFontName(saved);
    formatting.SetOptions(saved_use);
    start = end;
  }
}

void DestinationPieceTable::NestedGroupFinished(DestinationBase& nested) {
  const Role role = nested.GroupRole();
  if (role == Role::Picture) {
    const std::unique_ptr<ImageInfo> image =
        static_cast<PictureDestination&>(nested).GetImageInfo();
    InsertImage(GetImporter(), image.get());
    return;
  }
  if (role != Role::TextBefore && role != Role::TextAfter) return;
  auto* before = role == Role::TextBefore ? static_cast<TextBeforeDestination*>(&nested) : nullptr;
  auto* after = role == Role::TextAfter ? static_cast<TextAfterDestination*>(&nested) : nullptr;
  // Text around the number of the current old-style list, outside its "\\pn" group.
  Importer& importer = GetImporter();
  const InputPosition& position = importer.Position();
  const bool simple = position.CurrentOldSimpleList();
  const int32_t list_index =
      simple ? position.CurrentOldSimpleListIndex() : position.CurrentOldMultiLevelListIndex();
  const int32_t level_index = simple ? 0 : position.CurrentOldListLevelNumber();
  DocumentNumbering& numbering = importer.Numbering();
  if (list_index < 0 || list_index >= numbering.NumberingLists().Count()) return;
  const ListLevelCollection& levels = numbering.NumberingLists()[list_index]->Levels();
  if (level_index < 0 || level_index >= levels.Count()) return;
  ListLevelProperties& properties = levels[level_index].ListLevelProperties();
  std::u16string text;
  for (const char16_t ch : (before != nullptr ? before->Value() : after->Value())) {
    text += ch;
    if (ch == u'%') text += u'%';
  }
  properties.SetDisplayFormatString(before != nullptr ? text + properties.DisplayFormatString()
                                                      : properties.DisplayFormatString() + text);
}

void DestinationPieceTable::InsertImage(Importer& importer, const ImageInfo* image) {
  InputPosition& position = importer.Position();
  if (position.RtfFormattingInfo().Deleted() && importer.Options().IgnoreDeletedText()) return;
  if (!importer.SimpleModel().DocumentCapabilities().InlinePicturesAllowed() || !image ||
      !image->RtfImage()) {
    importer.AppendText(u" ");
    return;
  }
  PieceTable& piece_table = importer.PieceTable();
  const auto scale_x = static_cast<float>(std::max(1, image->ScaleX()));
  const auto scale_y = static_cast<float>(std::max(1, image->ScaleY()));
  const int32_t run_index =
      InsertInlineImageCore(piece_table, position.ParagraphIndex(), position.LogPosition(),
                            *image->RtfImage(), scale_x, scale_y, false);
  auto* run = static_cast<InlinePictureRun*>(piece_table.Runs()[run_index]);
  run->ApplyFormatting(position, false);
  run->SetOriginalSize(image->SizeInModelUnits());
  run->PictureProperties().SetPseudoInline(image->PseudoInline());
  position.SetLogPosition(position.LogPosition() + 1);
}

void DestinationPieceTable::FinalizePieceTableCreation() {
  Importer& importer = GetImporter();
  importer.GetPieceTableInfo().TableReader().InsertTables();
  FinishLastParagraph();
  if (importer.IsContainsParagraphFrame()) FixParagraphFramesInTables(*target_);
  importer.InsertBookmarks(*target_);
  importer.InsertRangePermissions(*target_);
  importer.LinkParagraphStylesWithNumberingLists();
  importer.NormalizeProperties(*target_);
  // The tables were fixed with the last paragraph; their normal form changes no value they
  // read, only where it comes from.
  importer.NormalizeTablesProperties(*target_);
}

bool DestinationPieceTable::ShouldDropLastParagraph(const PieceTable& piece_table) {
  if (!piece_table.ShouldFixLastParagraph()) return false;
  const int32_t count = piece_table.Paragraphs().Count();
  return !piece_table.Paragraphs()[count - 2]->IsInCell();
}

void DestinationPieceTable::FinishLastParagraph() {
  PieceTable& piece_table = *target_;
  if (ShouldDropLastParagraph(piece_table))
    piece_table.FixLastParagraphCore();
  else
    GetImporter().ApplyFormattingToLastParagraph();
  TableBuilder(piece_table).RepairTables();
}

}  // namespace qw::rtf
