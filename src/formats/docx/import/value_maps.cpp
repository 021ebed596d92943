// The value tables, built once on first use.
#include "formats/docx/import/value_maps.h"

#include <array>
#include <cctype>

#include "model/core/api_enums.h"
#include "model/core/border_line_style.h"
#include "model/core/utils_types.h"
#include "model/formatting/character_formatting_info.h"
#include "model/formatting/floating_object_properties.h"
#include "model/formatting/list_level_info.h"
#include "model/formatting/paragraph_formatting_info.h"
#include "model/formatting/section_infos.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/formatting/table_infos.h"
#include "model/formatting/unit_infos.h"
#include "model/numbering/numbering_list.h"

namespace qw::docx {

std::string HyphenatedWordMLForm(std::string_view open_xml_value) {
  std::string form;
  form.reserve(open_xml_value.size() + 4);
  for (const char c : open_xml_value) {
    if (c >= 'A' && c <= 'Z') {
      form += '-';
      form += static_cast<char>(c - 'A' + 'a');
    } else {
      form += c;
    }
  }
  return form;
}

namespace {

// A table whose entries are the forms in member order.
template <typename Key, size_t N>
MLDictionary<Key> InMemberOrder(const std::array<std::string_view, N>& forms) {
  MLDictionary<Key> table;
  for (size_t i = 0; i < N; ++i) table.AddValue(static_cast<Key>(i), forms[i]);
  return table;
}

// A table built from pairs of one key and its OpenXML form (WordML form hyphenated), or with
// both forms given.
template <typename Key>
struct Entry {
  Key key;
  std::string_view open_xml;
  std::string_view word_ml = {};
};

template <typename Key>
MLDictionary<Key> Build(std::initializer_list<Entry<Key>> entries) {
  MLDictionary<Key> table;
  for (const Entry<Key>& entry : entries) {
    if (entry.word_ml.empty())
      table.AddValue(entry.key, entry.open_xml);
    else
      table.AddValue(entry.key, entry.open_xml, entry.word_ml);
  }
  return table;
}

std::unordered_map<char16_t, WordProcessingMLValue> CharacterTable(
    std::initializer_list<std::pair<char16_t, std::string_view>> entries) {
  std::unordered_map<char16_t, WordProcessingMLValue> table;
  for (const auto& [c, form] : entries) table.emplace(c, WordProcessingMLValue::Create(form));
  return table;
}

}  // namespace

const MLDictionary<UnderlineType>& UnderlineTable() {
  // DashSmallGap has no entry: the writer writes it as "single".
  static const auto kTable = InMemberOrder<UnderlineType, 17>(
      {"none", "single", "dotted", "dash", "dotDash", "dotDotDash", "double", "wavyHeavy",
       "dashLong", "thick", "dottedHeavy", "dashedHeavy", "dashDotHeavy", "dashDotDotHeavy",
       "dashLongHeavy", "wavyDouble", "wave"});
  return kTable;
}

const MLDictionary<ParagraphAlignment>& ParagraphAlignmentTable() {
  static const auto kTable =
      InMemberOrder<ParagraphAlignment, 4>({"left", "right", "center", "both"});
  return kTable;
}

const MLDictionary<ParagraphLineSpacing>& LineSpacingTable() {
  static const auto kTable =
      InMemberOrder<ParagraphLineSpacing, 6>({"auto", "auto", "auto", "auto", "exact", "atLeast"});
  return kTable;
}

const MLDictionary<TabAlignmentType>& TabAlignmentTable() {
  static const auto kTable =
      InMemberOrder<TabAlignmentType, 4>({"left", "center", "right", "decimal"});
  return kTable;
}

const MLDictionary<TabLeaderType>& TabLeaderTable() {
  static const auto kTable = InMemberOrder<TabLeaderType, 7>(
      {"none", "dot", "middleDot", "hyphen", "underscore", "heavy", "hyphen"});
  return kTable;
}

const MLDictionary<TextDirection>& TextDirectionTable() {
  static const auto kTable =
      InMemberOrder<TextDirection, 6>({"lrTb", "tbRl", "tbLrV", "btLr", "lrTbV", "tbRlV"});
  return kTable;
}

const MLDictionary<VerticalAlignment>& VerticalAlignmentTable() {
  static const auto kTable =
      InMemberOrder<VerticalAlignment, 4>({"top", "both", "center", "bottom"});
  return kTable;
}

const MLDictionary<ShadingPattern>& ShadingPatternTable() {
  static const auto kTable = InMemberOrder<ShadingPattern, 38>(
      {"clear",          "diagCross",      "diagStripe",
       "horzCross",      "horzStripe",     "nil",
       "pct5",           "pct10",          "pct12",
       "pct15",          "pct20",          "pct25",
       "pct30",          "pct35",          "pct37",
       "pct40",          "pct45",          "pct50",
       "pct55",          "pct60",          "pct62",
       "pct65",          "pct70",          "pct75",
       "pct80",          "pct85",          "pct87",
       "pct90",          "pct95",          "reverseDiagStripe",
       "solid",          "thinDiagCross",  "thinDiagStripe",
       "thinHorzCross",  "thinHorzStripe", "thinReverseDiagStripe",
       "thinVertStripe", "vertStripe"});
  return kTable;
}

const MLDictionary<RichEditSectionStartType>& SectionStartTypeTable() {
  static const auto kTable = InMemberOrder<RichEditSectionStartType, 5>(
      {"nextPage", "oddPage", "evenPage", "continuous", "nextColumn"});
  return kTable;
}

const MLDictionary<RichEditLineNumberingRestart>& LineNumberingRestartTable() {
  static const auto kTable =
      InMemberOrder<RichEditLineNumberingRestart, 3>({"newPage", "newSection", "continuous"});
  return kTable;
}

const MLDictionary<FootNotePosition>& FootNotePositionTable() {
  static const auto kTable =
      InMemberOrder<FootNotePosition, 4>({"pageBottom", "beneathText", "docEnd", "sectEnd"});
  return kTable;
}

const MLDictionary<NumberingFormat>& NumberingFormatTable() {
  static const auto kTable = InMemberOrder<NumberingFormat, 60>({
      "decimal",
      "aiueo",
      "aiueoFullWidth",
      "arabicAbjad",
      "arabicAlpha",
      "bullet",
      "cardinalText",
      "chicago",
      "chineseCounting",
      "chineseCountingThousand",
      "chineseLegalSimplified",
      "chosung",
      "decimalEnclosedCircle",
      "decimalEnclosedCircleChinese",
      "decimalEnclosedFullstop",
      "decimalEnclosedParen",
      "decimalFullWidth",
      "decimalFullWidth2",
      "decimalHalfWidth",
      "decimalZero",
      "ganada",
      "hebrew1",
      "hebrew2",
      "hex",
      "hindiConsonants",
      "hindiCounting",
      "hindiNumbers",
      "hindiVowels",
      "ideographDigital",
      "ideographEnclosedCircle",
      "ideographLegalTraditional",
      "ideographTraditional",
      "ideographZodiac",
      "ideographZodiacTraditional",
      "iroha",
      "irohaFullWidth",
      "japaneseCounting",
      "japaneseDigitalTenThousand",
      "japaneseLegal",
      "koreanCounting",
      "koreanDigital",
      "koreanDigital2",
      "koreanLegal",
      "lowerLetter",
      "lowerRoman",
      "none",
      "numberInDash",
      "ordinal",
      "ordinalText",
      "russianLower",
      "russianUpper",
      "taiwaneseCounting",
      "taiwaneseCountingThousand",
      "taiwaneseDigital",
      "thaiCounting",
      "thaiLetters",
      "thaiNumbers",
      "upperLetter",
      "upperRoman",
      "vietnameseCounting",
  });
  return kTable;
}

const std::unordered_map<char16_t, WordProcessingMLValue>& ChapterSeparatorTable() {
  static const auto kTable = CharacterTable({{u':', "colon"},
                                             {u'\x2014', "emDash"},
                                             {u'\x2013', "enDash"},
                                             {u'\x1F', "hyphen"},
                                             {u'.', "period"}});
  return kTable;
}

const MLDictionary<NumberingType>& NumberingListTypeTable() {
  static const auto kTable = Build<NumberingType>({
      {NumberingType::MultiLevel, "multilevel", "Multilevel"},
      {NumberingType::Simple, "hybridMultilevel", "HybridMultilevel"},
      {NumberingType::Bullet, "hybridMultilevel", "HybridMultilevel"},
  });
  return kTable;
}

const MLDictionary<ListNumberAlignment>& ListNumberAlignmentTable() {
  static const auto kTable = InMemberOrder<ListNumberAlignment, 3>({"left", "center", "right"});
  return kTable;
}

const std::unordered_map<char16_t, WordProcessingMLValue>& LevelSeparatorTable() {
  static const auto kTable = CharacterTable({{u'\0', "nothing"}, {u' ', "space"}, {u'\t', "tab"}});
  return kTable;
}

const MLDictionary<WidthUnitType>& WidthUnitTypeTable() {
  static const auto kTable = InMemberOrder<WidthUnitType, 4>({"nil", "auto", "pct", "dxa"});
  return kTable;
}

const MLDictionary<RichEditTableLayoutType>& TableLayoutTypeTable() {
  static const auto kTable = InMemberOrder<RichEditTableLayoutType, 2>({"fixed", "autofit"});
  return kTable;
}

const MLDictionary<HeightUnitType>& HeightUnitTypeTable() {
  static const auto kTable = InMemberOrder<HeightUnitType, 3>({"atLeast", "auto", "exact"});
  return kTable;
}

const MLDictionary<MergingState>& MergingStateTable() {
  static const auto kTable = Build<MergingState>(
      {{MergingState::Continue, "continue"}, {MergingState::Restart, "restart"}});
  return kTable;
}

const MLDictionary<RichEditTableRowAlignment>& TableRowAlignmentTable() {
  static const auto kTable = InMemberOrder<RichEditTableRowAlignment, 6>(
      {"both", "center", "distribute", "left", "numTab", "right"});
  return kTable;
}

const MLDictionary<HorizontalAlignMode>& HorizontalAlignModeTable() {
  using M = HorizontalAlignMode;
  static const auto kTable = Build<M>({{M::Center, "center"},
                                       {M::Inside, "inside"},
                                       {M::Left, "left"},
                                       {M::Outside, "outside"},
                                       {M::Right, "right"}});
  return kTable;
}

const MLDictionary<VerticalAlignMode>& VerticalAlignModeTable() {
  using M = VerticalAlignMode;
  static const auto kTable = Build<M>({{M::Bottom, "bottom"},
                                       {M::Center, "center"},
                                       {M::Inline, "inline"},
                                       {M::Inside, "inside"},
                                       {M::Outside, "outside"},
                                       {M::Top, "top"}});
  return kTable;
}

const MLDictionary<HorizontalAnchorTypes>& HorizontalAnchorTypeTable() {
  static const auto kTable = InMemberOrder<HorizontalAnchorTypes, 3>({"margin", "page", "text"});
  return kTable;
}

const MLDictionary<VerticalAnchorTypes>& VerticalAnchorTypeTable() {
  static const auto kTable = InMemberOrder<VerticalAnchorTypes, 3>({"margin", "page", "text"});
  return kTable;
}

const MLDictionary<RichEditConditionalTableStyleFormattingType>&
ConditionalTableStyleFormattingTypeTable() {
  using T = RichEditConditionalTableStyleFormattingType;
  static const auto kTable = [] {
    constexpr std::array<std::string_view, 13> forms = {
        "swCell",    "seCell",  "nwCell",   "neCell",  "band2Horz", "band1Horz", "band2Vert",
        "band1Vert", "lastCol", "firstCol", "lastRow", "firstRow",  "wholeTable"};
    MLDictionary<T> built;
    // All forms equal: the WordML dialect spelled these as DOCX does.
    for (size_t i = 0; i < forms.size(); ++i) built.AddValue(static_cast<T>(i), forms[i], forms[i]);
    return built;
  }();
  return kTable;
}

const MLDictionary<BorderLineStyle>& BorderLineStyleTable() {
  static const auto kTable = InMemberOrder<BorderLineStyle, 192>({
      "nil",
      "none",
      "single",
      "thick",
      "double",
      "dotted",
      "dashed",
      "dotDash",
      "dotDotDash",
      "triple",
      "thinThickSmallGap",
      "thickThinSmallGap",
      "thinThickThinSmallGap",
      "thinThickMediumGap",
      "thickThinMediumGap",
      "thinThickThinMediumGap",
      "thinThickLargeGap",
      "thickThinLargeGap",
      "thinThickThinLargeGap",
      "wave",
      "doubleWave",
      "dashSmallGap",
      "dashDotStroked",
      "threeDEmboss",
      "threeDEngrave",
      "outset",
      "inset",
      "apples",
      "archedScallops",
      "babyPacifier",
      "babyRattle",
      "balloons3Colors",
      "balloonsHotAir",
      "basicBlackDashes",
      "basicBlackDots",
      "basicBlackSquares",
      "basicThinLines",
      "basicWhiteDashes",
      "basicWhiteDots",
      "basicWhiteSquares",
      "basicWideInline",
      "basicWideMidline",
      "basicWideOutline",
      "bats",
      "birds",
      "birdsFlight",
      "cabins",
      "cakeSlice",
      "candyCorn",
      "celticKnotwork",
      "certificateBanner",
      "chainLink",
      "champagneBottle",
      "checkedBarBlack",
      "checkedBarColor",
      "checkered",
      "christmasTree",
      "circlesLines",
      "circlesRectangles",
      "classicalWave",
      "clocks",
      "compass",
      "confetti",
      "confettiGrays",
      "confettiOutline",
      "confettiStreamers",
      "confettiWhite",
      "cornerTriangles",
      "couponCutoutDashes",
      "couponCutoutDots",
      "crazyMaze",
      "creaturesButterfly",
      "creaturesFish",
      "creaturesInsects",
      "creaturesLadyBug",
      "crossStitch",
      "cup",
      "decoArch",
      "decoArchColor",
      "decoBlocks",
      "diamondsGray",
      "doubleD",
      "doubleDiamonds",
      "earth1",
      "earth2",
      "eclipsingSquares1",
      "eclipsingSquares2",
      "eggsBlack",
      "fans",
      "film",
      "firecrackers",
      "flowersBlockPrint",
      "flowersDaisies",
      "flowersModern1",
      "flowersModern2",
      "flowersPansy",
      "flowersRedRose",
      "flowersRoses",
      "flowersTeacup",
      "flowersTiny",
      "gems",
      "gingerbreadMan",
      "gradient",
      "handmade1",
      "handmade2",
      "heartBalloon",
      "heartGray",
      "hearts",
      "heebieJeebies",
      "holly",
      "houseFunky",
      "hypnotic",
      "iceCreamCones",
      "lightBulb",
      "lightning1",
      "lightning2",
      "mapleLeaf",
      "mapleMuffins",
      "mapPins",
      "marquee",
      "marqueeToothed",
      "moons",
      "mosaic",
      "musicNotes",
      "northwest",
      "ovals",
      "packages",
      "palmsBlack",
      "palmsColor",
      "paperClips",
      "papyrus",
      "partyFavor",
      "partyGlass",
      "pencils",
      "people",
      "peopleHats",
      "peopleWaving",
      "poinsettias",
      "postageStamp",
      "pumpkin1",
      "pushPinNote1",
      "pushPinNote2",
      "pyramids",
      "pyramidsAbove",
      "quadrants",
      "rings",
      "safari",
      "sawtooth",
      "sawtoothGray",
      "scaredCat",
      "seattle",
      "shadowedSquares",
      "sharksTeeth",
      "shorebirdTracks",
      "skyrocket",
      "snowflakeFancy",
      "snowflakes",
      "sombrero",
      "southwest",
      "stars",
      "stars3d",
      "starsBlack",
      "starsShadowed",
      "starsTop",
      "sun",
      "swirligig",
      "tornPaper",
      "tornPaperBlack",
      "trees",
      "triangleParty",
      "triangles",
      "tribal1",
      "tribal2",
      "tribal3",
      "tribal4",
      "tribal5",
      "tribal6",
      "twistedLines1",
      "twistedLines2",
      "vine",
      "waveline",
      "weavingAngles",
      "weavingBraid",
      "weavingRibbon",
      "weavingStrips",
      "whiteFlowers",
      "woodwork",
      "xIllusions",
      "zanyTriangles",
      "zigZag",
      "zigZagStitch",
      "disabled",
  });
  return kTable;
}

const MLDictionary<RichEditShapeHorizontalAlignment>& ShapeHorizontalAlignmentTable() {
  using A = RichEditShapeHorizontalAlignment;
  static const auto kTable = Build<A>({{A::Left, "left"},
                                       {A::Center, "center"},
                                       {A::Right, "right"},
                                       {A::Inside, "inside"},
                                       {A::Outside, "outside"}});
  return kTable;
}

const MLDictionary<RichEditShapeVerticalAlignment>& ShapeVerticalAlignmentTable() {
  using A = RichEditShapeVerticalAlignment;
  static const auto kTable = Build<A>({{A::Top, "top"},
                                       {A::Center, "center"},
                                       {A::Bottom, "bottom"},
                                       {A::Inside, "inside"},
                                       {A::Outside, "outside"}});
  return kTable;
}

const MLDictionary<RichEditShapeRelativeHorizontalPosition>&
ShapeRelativeHorizontalPositionTable() {
  using P = RichEditShapeRelativeHorizontalPosition;
  static const auto kTable = Build<P>({{P::Page, "page"},
                                       {P::Character, "character", "char"},
                                       {P::Column, "column", "text"},
                                       {P::Margin, "margin"},
                                       {P::LeftMargin, "leftMargin", "page"},
                                       {P::RightMargin, "rightMargin", "page"},
                                       {P::InsideMargin, "insideMargin", "page"},
                                       {P::OutsideMargin, "outsideMargin", "page"}});
  return kTable;
}

const MLDictionary<RichEditShapeRelativeVerticalPosition>& ShapeRelativeVerticalPositionTable() {
  using P = RichEditShapeRelativeVerticalPosition;
  static const auto kTable = Build<P>({{P::Page, "page", "margin"},
                                       {P::Line, "line"},
                                       {P::Paragraph, "paragraph", "text"},
                                       {P::Margin, "margin"},
                                       {P::TopMargin, "topMargin", "page"},
                                       {P::BottomMargin, "bottomMargin", "page"},
                                       {P::InsideMargin, "insideMargin", "page"},
                                       {P::OutsideMargin, "outsideMargin", "page"}});
  return kTable;
}

const MLDictionary<DrawingObjectRelativeFromHorizontal>&
DrawingObjectRelativeFromHorizontalTable() {
  static const auto kTable = InMemberOrder<DrawingObjectRelativeFromHorizontal, 6>(
      {"margin", "page", "leftMargin", "rightMargin", "insideMargin", "outsideMargin"});
  return kTable;
}

const MLDictionary<DrawingObjectRelativeFromVertical>& DrawingObjectRelativeFromVerticalTable() {
  static const auto kTable = InMemberOrder<DrawingObjectRelativeFromVertical, 6>(
      {"margin", "page", "topMargin", "bottomMargin", "insideMargin", "outsideMargin"});
  return kTable;
}

const MLDictionary<DrawingObjectRelativeFromHorizontal>& VmlRelativeFromHorizontalTable() {
  static const auto kTable = InMemberOrder<DrawingObjectRelativeFromHorizontal, 6>(
      {"margin", "page", "left-margin-area", "right-margin-area", "inner-margin-area",
       "outer-margin-area"});
  return kTable;
}

const MLDictionary<DrawingObjectRelativeFromVertical>& VmlRelativeFromVerticalTable() {
  static const auto kTable = InMemberOrder<DrawingObjectRelativeFromVertical, 6>(
      {"margin", "page", "top-margin-area", "bottom-margin-area", "inner-margin-area",
       "outer-margin-area"});
  return kTable;
}

const MLDictionary<RichEditShapeRelativeHorizontalPosition>& VmlShapeHorizontalPositionTable() {
  static const auto kTable = InMemberOrder<RichEditShapeRelativeHorizontalPosition, 8>(
      {"page", "char", "text", "margin", "left-margin-area", "right-margin-area",
       "inner-margin-area", "outer-margin-area"});
  return kTable;
}

const MLDictionary<RichEditShapeRelativeVerticalPosition>& VmlShapeVerticalPositionTable() {
  static const auto kTable = InMemberOrder<RichEditShapeRelativeVerticalPosition, 8>(
      {"page", "line", "text", "margin", "top-margin-area", "bottom-margin-area",
       "inner-margin-area", "outer-margin-area"});
  return kTable;
}

const MLDictionary<DrawingObjectTextWrapSide>& TextWrapSideTable() {
  using S = DrawingObjectTextWrapSide;
  static const auto kTable = Build<S>({{S::Both, "bothSides", "both-sides"},
                                       {S::Left, "left"},
                                       {S::Right, "right"},
                                       {S::Largest, "largest"}});
  return kTable;
}

const MLDictionary<DrawingObjectTextWrapType>& TextWrapTypeTable() {
  using W = DrawingObjectTextWrapType;
  static const auto kTable = Build<W>({{W::None, "wrapNone", "none"},
                                       {W::TopAndBottom, "wrapTopAndBottom", "topAndBottom"},
                                       {W::Tight, "wrapTight", "tight"},
                                       {W::Through, "wrapThrough", "through"},
                                       {W::Square, "wrapSquare", "square"}});
  return kTable;
}

const MLDictionary<VerticalAlignment>& TextBoxVerticalAlignmentTable() {
  using A = VerticalAlignment;
  static const auto kTable = Build<A>({{A::Top, "t", "top"},
                                       {A::Both, "just"},
                                       {A::Center, "ctr", "middle"},
                                       {A::Bottom, "b", "bottom"}});
  return kTable;
}

const std::unordered_map<uint32_t, WordProcessingMLValue>& HighlightColorTable() {
  static const auto kTable = [] {
    std::unordered_map<uint32_t, WordProcessingMLValue> built;
    const std::pair<uint32_t, std::string_view> entries[] = {
        {0, "none"},
        {0xFF000000, "black"},
        {0xFF0000FF, "blue"},
        {0xFF00FFFF, "cyan"},
        {0xFF000080, "darkBlue"},
        {0xFF008080, "darkCyan"},
        {0xFF808080, "darkGray"},
        {0xFF008000, "darkGreen"},
        {0xFF800080, "darkMagenta"},
        {0xFF800000, "darkRed"},
        {0xFF808000, "darkYellow"},
        {0xFF00FF00, "green"},
        {0xFFC0C0C0, "lightGray"},
        {0xFFFF00FF, "magenta"},
        {0xFFFF0000, "red"},
        {0xFFFFFFFF, "white"},
        {0xFFFFFF00, "yellow"},
    };
    for (const auto& [color, form] : entries)
      built.emplace(color, WordProcessingMLValue::Create(form));
    return built;
  }();
  return kTable;
}

const std::unordered_map<char16_t, WordProcessingMLValue>& RunBreakTable() {
  static const auto kTable =
      CharacterTable({{u'\v', "textWrapping"}, {u'\f', "page"}, {u'\x0E', "column"}});
  return kTable;
}

const std::unordered_map<std::u16string, std::u16string>& RangePermissionGroupTable() {
  static const std::unordered_map<std::u16string, std::u16string> kTable = {
      {u"Everyone", u"everyone"},         {u"Current User", u"current"},
      {u"Editors", u"editors"},           {u"Owners", u"owners"},
      {u"Contributors", u"contributors"}, {u"Administrators", u"administrators"},
  };
  return kTable;
}

const std::unordered_map<std::string, uint32_t>& PresetColorTable() {
  static const std::unordered_map<std::string, uint32_t> kTable = {
      {"aliceBlue", 0xFFF0F8FF},      {"antiqueWhite", 0xFFFAEBD7},
      {"aqua", 0xFF00FFFF},           {"aquamarine", 0xFF7FFFD4},
      {"azure", 0xFFF0FFFF},          {"beige", 0xFFF5F5DC},
      {"bisque", 0xFFFFE4C4},         {"black", 0xFF000000},
      {"blanchedAlmond", 0xFFFFEBCD}, {"blue", 0xFF0000FF},
      {"blueViolet", 0xFF8A2BE2},     {"brown", 0xFFA52A2A},
      {"burlyWood", 0xFFDEB887},      {"cadetBlue", 0xFF5F9EA0},
      {"chartreuse", 0xFF7FFF00},     {"chocolate", 0xFFD2691E},
      {"coral", 0xFFFF7F50},          {"cornflowerBlue", 0xFF6495ED},
      {"cornsilk", 0xFFFFF8DC},       {"crimson", 0xFFDC143C},
      {"cyan", 0xFF00FFFF},           {"deepPink", 0xFFFF1493},
      {"deepSkyBlue", 0xFF00BFFF},    {"dimGray", 0xFF696969},
      {"dkBlue", 0xFF00008B},         {"dkCyan", 0xFF008B8B},
      {"dkGoldenrod", 0xFFB8860B},    {"dkGray", 0xFFA9A9A9},
      {"dkGreen", 0xFF006400},        {"dkKhaki", 0xFFBDB76B},
      {"dkMagenta", 0xFF8B008B},      {"dkOliveGreen", 0xFF556B2F},
      {"dkOrange", 0xFFFF8C00},       {"dkOrchid", 0xFF9932CC},
      {"dkRed", 0xFF8B0000},          {"dkSalmon", 0xFFE9967A},
      {"dkSeaGreen", 0xFF8FBC8F},     {"dkSlateBlue", 0xFF483D8B},
      {"dkSlateGray", 0xFF2F4F4F},    {"dkTurquoise", 0xFF00CED1},
      {"dkViolet", 0xFF9400D3},       {"dodgerBlue", 0xFF1E90FF},
      {"firebrick", 0xFFB22222},      {"floralWhite", 0xFFFFFAF0},
      {"forestGreen", 0xFF228B22},    {"fuchsia", 0xFFFF00FF},
      {"gainsboro", 0xFFDCDCDC},      {"ghostWhite", 0xFFF8F8FF},
      {"gold", 0xFFFFD700},           {"goldenrod", 0xFFDAA520},
      {"gray", 0xFF808080},           {"green", 0xFF008000},
      {"greenYellow", 0xFFADFF2F},    {"honeydew", 0xFFF0FFF0},
      {"hotPink", 0xFFFF69B4},        {"indianRed", 0xFFCD5C5C},
      {"indigo", 0xFF4B0082},         {"ivory", 0xFFFFFFF0},
      {"khaki", 0xFFF0E68C},          {"lavender", 0xFFE6E6FA},
      {"lavenderBlush", 0xFFFFF0F5},  {"lawnGreen", 0xFF7CFC00},
      {"lemonChiffon", 0xFFFFFACD},   {"lime", 0xFF00FF00},
      {"limeGreen", 0xFF32CD32},      {"linen", 0xFFFAF0E6},
      {"ltBlue", 0xFFADD8E6},         {"ltCoral", 0xFFF08080},
      {"ltCyan", 0xFFE0FFFF},         {"ltGoldenrodYellow", 0xFFFAFAD2},
      {"ltGray", 0xFFD3D3D3},         {"ltGreen", 0xFF90EE90},
      {"ltPink", 0xFFFFB6C1},         {"ltSalmon", 0xFFFFA07A},
      {"ltSeaGreen", 0xFF20B2AA},     {"ltSkyBlue", 0xFF87CEFA},
      {"ltSlateGray", 0xFF778899},    {"ltSteelBlue", 0xFFB0C4DE},
      {"ltYellow", 0xFFFFFFE0},       {"magenta", 0xFFFF00FF},
      {"maroon", 0xFF800000},         {"medAquamarine", 0xFF66CDAA},
      {"medBlue", 0xFF0000CD},        {"medOrchid", 0xFFBA55D3},
      {"medPurple", 0xFF9370DB},      {"medSeaGreen", 0xFF3CB371},
      {"medSlateBlue", 0xFF7B68EE},   {"medSpringGreen", 0xFF00FA9A},
      {"medTurquoise", 0xFF48D1CC},   {"medVioletRed", 0xFFC71585},
      {"midnightBlue", 0xFF191970},   {"mintCream", 0xFFF5FFFA},
      {"mistyRose", 0xFFFFE4E1},      {"moccasin", 0xFFFFE4B5},
      {"navajoWhite", 0xFFFFDEAD},    {"navy", 0xFF000080},
      {"oldLace", 0xFFFDF5E6},        {"olive", 0xFF808000},
      {"oliveDrab", 0xFF6B8E23},      {"orange", 0xFFFFA500},
      {"orangeRed", 0xFFFF4500},      {"orchid", 0xFFDA70D6},
      {"paleGoldenrod", 0xFFEEE8AA},  {"paleGreen", 0xFF98FB98},
      {"paleTurquoise", 0xFFAFEEEE},  {"paleVioletRed", 0xFFDB7093},
      {"papayaWhip", 0xFFFFEFD5},     {"peachPuff", 0xFFFFDAB9},
      {"peru", 0xFFCD853F},           {"pink", 0xFFFFC0CB},
      {"plum", 0xFFDDA0DD},           {"powderBlue", 0xFFB0E0E6},
      {"purple", 0xFF800080},         {"red", 0xFFFF0000},
      {"rosyBrown", 0xFFBC8F8F},      {"royalBlue", 0xFF4169E1},
      {"saddleBrown", 0xFF8B4513},    {"salmon", 0xFFFA8072},
      {"sandyBrown", 0xFFF4A460},     {"seaGreen", 0xFF2E8B57},
      {"seaShell", 0xFFFFF5EE},       {"sienna", 0xFFA0522D},
      {"silver", 0xFFC0C0C0},         {"skyBlue", 0xFF87CEEB},
      {"slateBlue", 0xFF6A5ACD},      {"slateGray", 0xFF708090},
      {"snow", 0xFFFFFAFA},           {"springGreen", 0xFF00FF7F},
      {"steelBlue", 0xFF4682B4},      {"tan", 0xFFD2B48C},
      {"teal", 0xFF008080},           {"thistle", 0xFFD8BFD8},
      {"tomato", 0xFFFF6347},         {"turquoise", 0xFF40E0D0},
      {"violet", 0xFFEE82EE},         {"wheat", 0xFFF5DEB3},
      {"white", 0xFFFFFFFF},          {"whiteSmoke", 0xFFF5F5F5},
      {"yellow", 0xFFFFFF00},         {"yellowGreen", 0xFF9ACD32},
  };
  return kTable;
}

std::optional<uint32_t> PresetColor(std::string_view name) {
  const auto found = PresetColorTable().find(std::string(name));
  if (found == PresetColorTable().end()) return std::nullopt;
  return found->second;
}

}  // namespace qw::docx
