// The export helper's collections and the character, paragraph and border keywords.
#include <unicode/uscript.h>

#include <cmath>

#include "base/code_page.h"
#include "base/exception.h"
#include "base/utf.h"
#include "formats/core/importer_options.h"
#include "formats/rtf/export/exporter.h"
#include "formats/rtf/import/art_borders.h"
#include "model/core/custom_document_model.h"
#include "model/core/unit_converters.h"
#include "model/formatting/border_info.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/frame_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/styles.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/formatting/table_borders.h"
#include "model/formatting/table_infos.h"
#include "model/formatting/unit_infos.h"
#include "model/marks/bookmark.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/story/simple_paragraph.h"
#include "platform/fonts/symbol_font_characters.h"

namespace qw::rtf {
namespace {

// The Windows character set of symbol fonts.
constexpr int32_t kSymbolCharset = 2;

// Alpha 0 with white channels. Together with plain 0 it counts as no colour throughout the code
// below.
constexpr AlphaColor kTransparentWhite = 0x00FFFFFF;
// Borders leave this colour unsaid, just as they do with 0.
constexpr AlphaColor kOpaqueBlack = 0xFF000000;

// Callers use this before blending or looking up a colour, because blending would turn either
// value into opaque white.
bool IsEmptyOrTransparent(AlphaColor color) { return color == 0 || color == kTransparentWhite; }

// Folds the ASCII letters alone and independently of the locale: "Arial" and "ARIAL" give one key,
// while accented letters that differ in case stay apart. The result serves as a key and is not
// written to the file.
std::u16string FoldName(std::u16string_view name) {
  std::u16string folded(name);
  for (char16_t& c : folded) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return folded;
}

constexpr std::string_view kUnderlineKeywords[] = {"",
                                                   "\\ul",
                                                   "\\uld",
                                                   "\\uldash",
                                                   "\\uldashd",
                                                   "\\uldashdd",
                                                   "\\uldb",
                                                   "\\ulhwave",
                                                   "\\ulldash",
                                                   "\\ulth",
                                                   "\\ulthd",
                                                   "\\ulthdash",
                                                   "\\ulthdashd",
                                                   "\\ulthdashdd",
                                                   "\\ulthldash",
                                                   "\\ululdbwave",
                                                   "\\ulwave",
                                                   "\\ul"};

// Every style up to Inset in the model's order; the art styles go through their numbers.
constexpr std::string_view kBorderKeywords[] = {
    "\\brdrnil",      "\\brdrnone",   "\\brdrs",          "",
    "\\brdrdb",       "\\brdrdot",    "\\brdrdash",       "\\brdrdashd",
    "\\brdrdashdd",   "\\brdrtriple", "\\brdrthtnsg",     "\\brdrtnthsg",
    "\\brdrtnthtnsg", "\\brdrthtnmg", "\\brdrtnthmg",     "\\brdrtnthtnmg",
    "\\brdrthtnlg",   "\\brdrtnthlg", "\\brdrtnthtnlg",   "\\brdrwavy",
    "\\brdrwavydb",   "\\brdrdashsm", "\\brdrdashdotstr", "\\brdremboss",
    "\\brdrengrave",  "\\brdroutset", "\\brdrinset"};

}  // namespace

// Guesses one character set for a whole text in two stages. Scripts with a set of their own decide
// at the first such character, while East Asian, Vietnamese and Latin letters are only noted and
// weighed after the loop. Text that is empty or pure ASCII gives 0.
int32_t WindowsCharsetOfText(std::u16string_view text) {
  bool any_beyond_ascii = false;
  bool han = false;
  bool kana = false;
  bool hangul = false;
  bool vietnamese = false;
  for (size_t i = 0; i < text.size();) {
    int length = 1;
    // Reads whole code points, so a surrogate pair moves the index by two and is classified once.
    const char32_t cp = CodePointAt(text, i, &length);
    i += static_cast<size_t>(length);
    // ASCII occurs in text of every script and says nothing about the set.
    if (cp < 0x80) continue;
    any_beyond_ascii = true;
    UErrorCode status = U_ZERO_ERROR;
    switch (uscript_getScript(static_cast<UChar32>(cp), &status)) {
      case USCRIPT_CYRILLIC:
        return 204;
      case USCRIPT_GREEK:
        return 161;
      case USCRIPT_HEBREW:
        return 177;
      case USCRIPT_ARABIC:
        return 178;
      case USCRIPT_THAI:
        return 222;
      // No return here or in the next two cases: Korean and Japanese text can also contain
      // ideographs, so the whole text has to be seen before choosing.
      case USCRIPT_HANGUL:
        hangul = true;
        break;
      case USCRIPT_HIRAGANA:
      case USCRIPT_KATAKANA:
        kana = true;
        break;
      case USCRIPT_HAN:
        han = true;
        break;
      default:
        // The letters with horn and the ones with a dot below and a tone are Vietnamese only.
        if (cp == 0x01A0 || cp == 0x01A1 || cp == 0x01AF || cp == 0x01B0 ||
            (cp >= 0x1EA0 && cp <= 0x1EF9))
          vietnamese = true;
        break;
    }
  }
  if (!any_beyond_ascii) return 0;
  // The order matters. Ideographs mixed with kana give 128 and ideographs mixed with Hangul give
  // 129; the code page tests below are left to ideographs without either.
  if (hangul) return 129;
  if (kana) return 128;
  if (han) {
    // Ideographs alone do not tell the language: the code page that holds them does. Text that
    // the simplified set (GB2312) holds is simplified Chinese; what only Big5 holds is
    // traditional.
    if (CanEncodeInCodePage(20936, text)) return 134;
    // Each test asks whether the code page holds the entire text, so one character outside it
    // moves the choice on to the next page.
    if (CanEncodeInCodePage(950, text)) return 136;
    if (CanEncodeInCodePage(936, text)) return 134;
    if (CanEncodeInCodePage(932, text)) return 128;
    if (CanEncodeInCodePage(949, text)) return 129;
    // No single code page holds the text, for instance when rare ideographs are mixed in;
    // simplified Chinese is the last resort.
    return 134;
  }
  // Comes after the East Asian sets, so these letters decide only for text without Hangul, kana or
  // ideographs.
  if (vietnamese) return 163;
  // Latin text: the first of the Latin sets that holds it.
  static constexpr std::pair<int32_t, int32_t> kLatinSets[] = {
      {1252, 0}, {1250, 238}, {1254, 162}, {1257, 186}};
  // For example, "é" is in 1252 and gives 0, "ł" is first found in 1250 and gives 238, and "ğ" is
  // first found in 1254 and gives 162. Western comes first because many accented letters are in
  // several of the pages.
  for (const auto& [code_page, charset] : kLatinSets) {
    if (CanEncodeInCodePage(code_page, text)) return charset;
  }
  // Text that fits none of the sets is treated as Western.
  return 0;
}

// --- ExportHelper ------------------------------------------------------------------------------

ExportHelper::ExportHelper() {
  // Registers the default font before any other, so it takes the first place in the font table.
  GetFontNameIndex(kDefaultFontName);
  // Place 0 of the colour table is reserved for the automatic colour. GetColorIndex returns 0 for
  // empty and transparent colours, and real colours start at 1.
  colors_.push_back(0);
  color_index_.emplace(0, 0);
}

// Returns the font's place in the table and adds the font when it is new. The lookup ignores ASCII
// case but the table keeps the first spelling: after "Arial", a request for "arial" returns the
// same index and adds nothing. An empty name means the default font.
int32_t ExportHelper::GetFontNameIndex(std::u16string_view name) {
  if (name.empty()) return DefaultFontIndex();
  // One call both looks up and inserts. The index offered is the size of the list before the name
  // is appended, so the map and the list must grow together.
  const auto [found, added] =
      font_index_.emplace(FoldName(name), static_cast<int32_t>(font_names_.size()));
  if (added) {
    font_names_.emplace_back(name);
    // The one character set our fonts can tell: a symbol font's. Other fonts keep none, which
    // writes as the ANSI set.
    if (SymbolFontEncodingOf(name) != SymbolFontEncoding::None)
      font_charsets_.emplace(found->second, kSymbolCharset);
  }
  return found->second;
}

// Gives a font the character set of the first text that needs one, after which the set stays
// fixed. A symbol font received its set when it was registered, so its text is not examined.
void ExportHelper::RecordFontCharset(int32_t font_index, std::u16string_view text) {
  if (font_charsets_.contains(font_index)) return;
  // The Western set is what a font without one is taken for: it is not recorded, so that the
  // font's first text that needs another set still decides.
  const int32_t charset = WindowsCharsetOfText(text);
  // WindowsCharsetOfText returns either 0 or a value from 128 up, so this test filters out exactly
  // the Western result.
  if (charset > 1) font_charsets_.emplace(font_index, charset);
}

// False as well for an index without a recorded set, which includes fonts whose text has been
// Western so far.
bool ExportHelper::IsSymbolFont(int32_t font_index) const {
  const auto found = font_charsets_.find(font_index);
  return found != font_charsets_.end() && found->second == kSymbolCharset;
}

// Works like the font lookup: the index is the size of the list before the colour is added. The
// whole value is the key, alpha included, so two colours that differ in alpha take two places
// unless the caller blends them first.
int32_t ExportHelper::GetColorIndex(AlphaColor color) {
  if (IsEmptyOrTransparent(color)) return 0;
  const auto [found, added] = color_index_.emplace(color, static_cast<int32_t>(colors_.size()));
  if (added) colors_.push_back(color);
  return found->second;
}

// The colour table has no transparency, so the colour is computed as it would look on white paper.
// For 0x80FF0000 the alpha is 128: red stays 255 while green and blue rise from 0 to 127, giving
// 0xFFFF7F7F. Alpha 0 gives opaque white, so callers sort out absent colours beforehand.
AlphaColor ExportHelper::BlendWithWhite(AlphaColor color) {
  const uint32_t alpha = color >> 24;
  if (alpha == 255) return color;
  const double a = alpha / 255.0;
  const auto blend = [a](uint32_t channel) {
    return static_cast<uint32_t>(std::lround(channel * a + 255 * (1 - a)));
  };
  return 0xFF000000u | (blend((color >> 16) & 0xFF) << 16) | (blend((color >> 8) & 0xFF) << 8) |
         blend(color & 0xFF);
}

// Named users are numbered from 1 by their place in the list, which leaves 0 for a permission that
// matches neither a user nor a group. The user name is tried first, so a permission carrying both
// goes by the user.
int32_t ExportHelper::GetUserIndex(const RangePermission& permission) const {
  for (size_t i = 0; i < users_.size(); ++i) {
    if (!permission.UserName().empty() && users_[i] == permission.UserName())
      return static_cast<int32_t>(i) + 1;
  }
  // These groups have fixed numbers at the top of the 16-bit range, away from the low numbers of
  // the user list. The group name has to match exactly, including case.
  static constexpr std::pair<std::u16string_view, int32_t> kGroups[] = {
      {u"Current User", 65530}, {u"Editors", 65531},        {u"Owners", 65532},
      {u"Contributors", 65533}, {u"Administrators", 65534}, {u"Everyone", 65535}};
  for (const auto& [group, number] : kGroups) {
    if (permission.Group() == group) return number;
  }
  return 0;
}

// --- PropertiesExporter ------------------------------------------------------------------------

int32_t PropertiesExporter::Twips(int32_t model_units) const {
  return CustomModel().UnitConverter().ModelUnitsToTwips(model_units);
}

// Writes the style and its details without naming a side. The caller must write the side's keyword
// first, since a reader applies these keywords to the border named last.
void PropertiesExporter::WriteBorder(const BorderInfo& border) {
  const auto style = static_cast<size_t>(border.style);
  // Styles covered by the table are looked up by number; an empty entry writes no style keyword,
  // though the width and colour still follow. Numbers beyond the table are tried as art borders.
  if (style < std::size(kBorderKeywords)) {
    if (!kBorderKeywords[style].empty()) builder_->WriteCommand(kBorderKeywords[style]);
  } else if (const int32_t art = ArtBorderNumberFromStyle(border.style); art > 0) {
    builder_->WriteCommand("\\brdrart", art);
  }
  // A Nil border has written its keyword above and carries no width, spacing or colour.
  if (border.style == BorderLineStyle::Nil) return;
  if (border.width != 0) {
    const int32_t width = Twips(border.width);
    // \brdrw goes up to 255 here. A wider line is written at half width with \brdrth, which
    // doubles it: 300 twips become \brdrw150\brdrth. From 512 twips on, the half is held at 255.
    if (width < 256) {
      builder_->WriteCommand("\\brdrw", width);
    } else {
      builder_->WriteCommand("\\brdrw", std::min(width / 2, 255));
      builder_->WriteCommand("\\brdrth");
    }
  }
  if (border.offset != 0) builder_->WriteCommand("\\brsp", Twips(border.offset));
  // Opaque black and 0 are left to the reader's automatic border colour. Other colours enter the
  // table as they are, without blending.
  if (border.color != kOpaqueBlack && border.color != 0)
    builder_->WriteCommand("\\brdrcf", helper_->GetColorIndex(border.color));
  if (border.frame) builder_->WriteCommand("\\brdrframe");
  if (border.shadow) builder_->WriteCommand("\\brdrsh");
}

// Writes a width as two keywords, its type and its value. The keywords are parameters because
// different table properties share this form. Nil writes neither of them.
void PropertiesExporter::WriteWidthUnit(const WidthUnitInfo& width, std::string_view type_keyword,
                                        std::string_view value_keyword, bool always_write_value) {
  if (width.type == WidthUnitType::Nil) return;
  int32_t type = 0;
  int32_t value = width.value;
  switch (width.type) {
    case WidthUnitType::Auto:
      type = 1;
      break;
    case WidthUnitType::FiftiethsOfPercent:
      type = 2;
      break;
    case WidthUnitType::ModelUnits:
      // Type 3 means twips, so this is the one case in which the value is converted; the other
      // types keep the model's number.
      type = 3;
      value = Twips(value);
      break;
    default:
      // A type without an RTF number stops the export instead of writing a width that would be
      // misread.
      ThrowInternalException();
  }
  builder_->WriteCommand(type_keyword, type);
  // Tests the model's value and not the converted one, so a tiny width that converts to 0 twips is
  // still written.
  if (width.value != 0 || always_write_value) builder_->WriteCommand(value_keyword, value);
}

void PropertiesExporter::WriteWidthUnitInTwips(const WidthUnitInfo& width,
                                               std::string_view type_keyword,
                                               std::string_view value_keyword) {
  // Margins and spacing in another unit than twips have no RTF form: they are left out rather
  // than failing the save of a document another format brought in.
  if (width.type != WidthUnitType::ModelUnits) return;
  // The same type number for twips that WriteWidthUnit uses. It is written even when the value is
  // 0 and left out, so the reader still learns the unit.
  builder_->WriteCommand(type_keyword, 3);
  if (width.value != 0) builder_->WriteCommand(value_keyword, Twips(width.value));
}

// Either part is enough: an automatic width with value 0 counts as set because of its type.
bool PropertiesExporter::IsWidthUnitSet(const WidthUnitInfo& width) {
  return width.type != WidthUnitType::Nil || width.value != 0;
}

// In RTF a bare toggle keyword switches a property on and a 0 after it switches it off, so true
// gives \ab and false gives \ab0.
void PropertiesExporter::WriteBoolKeyword(std::string_view keyword, bool value) {
  if (value) {
    builder_->WriteCommand(keyword);
  } else {
    builder_->WriteCommand(keyword, 0);
  }
}

// --- CharacterPropertiesExporter ---------------------------------------------------------------

void CharacterPropertiesExporter::ExportCharacterProperties(const CharacterFormattingInfo& info,
                                                            const CharacterFormattingOptions& used,
                                                            Checks checks) {
  // From here on 0 means the automatic colour. Transparent white is folded into it first, because
  // blending would otherwise turn it into a visible white.
  AlphaColor fore = info.fore_color == kTransparentWhite ? 0 : info.fore_color;
  if (fore != 0) fore = ExportHelper::BlendWithWhite(fore);
  // Without the check, automatic text still gets \cf0. With it, the colour is left out, and
  // WriteValuesLeftToTheStyles is told so that it can write \cf0 where a style has a colour.
  const bool write_color = !checks.color_only_when_not_automatic || fore != 0;
  // Collects the bold, italic, font and size values while they are written, so that they can be
  // repeated afterwards for right-to-left text.
  ComplexScriptValues complex;
  // The order of the three calls matters: first the values that cancel a style, then the text's
  // own values, which can switch an underline on again, and last the complex script copy of what
  // both have written.
  WriteValuesLeftToTheStyles(info, &used, checks, write_color, complex);
  ExportCommonProperties(info, &used, checks, complex);
  WriteComplexScriptValues(complex);
  Builder& builder = RtfBuilder();
  if (write_color) builder.WriteCommand("\\cf", Helper().GetColorIndex(fore));
  // The background goes out as a highlight, as shading or as both, depending on the compatibility
  // option; one table index serves both keywords.
  if (!IsEmptyOrTransparent(info.back_color)) {
    const int32_t index = Helper().GetColorIndex(ExportHelper::BlendWithWhite(info.back_color));
    using Mode = RtfRunBackColorExportMode;
    const Mode mode = options_->Compatibility().BackColorExportMode();
    if (mode == Mode::Highlight || mode == Mode::Both) builder.WriteCommand("\\highlight", index);
    if (mode == Mode::Chcbpat || mode == Mode::Both) builder.WriteCommand("\\chcbpat", index);
  }
  if (!IsEmptyOrTransparent(info.underline_color))
    builder.WriteCommand(
        "\\ulc", Helper().GetColorIndex(ExportHelper::BlendWithWhite(info.underline_color)));
}

// A shorter form for the paragraph mark. With no set of used options, font and size are judged by
// value alone. The mark's own background and underline colour are not written, though a style's
// can still be cancelled.
void CharacterPropertiesExporter::ExportParagraphMarkProperties(
    const CharacterFormattingInfo& info, const MergedCharacterProperties* styles) {
  // Unlike the default for text, an automatic colour writes no \cf0 here unless a style gives a
  // colour that has to be cancelled.
  const bool write_color = !IsEmptyOrTransparent(info.fore_color);
  ComplexScriptValues complex;
  // Apart from the styles, the checks given here must equal those of the next call. WritesFont and
  // WritesSize are asked in both, and different answers could write a font or size twice or not at
  // all.
  WriteValuesLeftToTheStyles(info, nullptr, {.styles = styles}, write_color, complex);
  ExportCommonProperties(info, nullptr, {}, complex);
  WriteComplexScriptValues(complex);
  if (write_color)
    RtfBuilder().WriteCommand(
        "\\cf", Helper().GetColorIndex(ExportHelper::BlendWithWhite(info.fore_color)));
}

// True when the text's font needs an \f. The check for options comes first, so a font that is
// skipped by it is not added to the font table by the lookup. Comparing indexes makes spellings of
// the default font that differ in ASCII case count as equal.
bool CharacterPropertiesExporter::WritesFont(const CharacterFormattingInfo& info,
                                             const CharacterFormattingOptions* used,
                                             Checks checks) {
  const bool write_font = !checks.font_only_when_set || !used ||
                          used->GetValue(UsedCharacterFormattingOption::UseFontName);
  return write_font && Helper().GetFontNameIndex(info.font_name) != Helper().DefaultFontIndex();
}

// Sizes are in half-points, so 24 is 12 points. Such text in a document whose default is 22 still
// gets \fs24; where the default is 24 as well, it is left out unless the check asks for it.
bool CharacterPropertiesExporter::WritesSize(const CharacterFormattingInfo& info,
                                             const CharacterFormattingOptions* used,
                                             Checks checks) const {
  const bool write_size = !checks.size_only_when_set || !used ||
                          used->GetValue(UsedCharacterFormattingOption::UseDoubleFontSize);
  // 12 points goes without saying only where the document's default size is 12 points too:
  // other readers give text after \plain the default group's size.
  const bool size_is_implied =
      !checks.size_even_when_implied && info.double_font_size == 24 &&
      CustomModel().DefaultCharacterProperties().Info().Info().double_font_size == 24;
  return write_size && !size_is_implied;
}

// The keywords below leave out a value equal to \plain's, but a reader gives text after \plain
// the value its styles give where they give one: such a value of the text's own is said, before
// the other keywords (\ulw0 turns the underline off as well).
void CharacterPropertiesExporter::WriteValuesLeftToTheStyles(const CharacterFormattingInfo& info,
                                                             const CharacterFormattingOptions* used,
                                                             Checks checks, bool color_written,
                                                             ComplexScriptValues& complex) {
  // Without style values there is nothing to cancel, and the common keywords alone are enough.
  if (!checks.styles) return;
  const CharacterFormattingInfo& given = checks.styles->Info();
  const CharacterFormattingOptions options = checks.styles->Options();
  using O = UsedCharacterFormattingOption;
  // True when the styles set this property themselves and to another value than the text has. A
  // property that no style sets is never cancelled, even if the two values happen to differ.
  const auto differs = [&](O option, auto field) {
    return options.GetValue(option) && !(given.*field == info.*field);
  };
  Builder& builder = RtfBuilder();
  // Writes the keyword with 0 when the text has the property off while its styles have it on. The
  // result tells the caller whether that happened.
  const auto write_off = [&](O option, bool CharacterFormattingInfo::*field,
                             std::string_view keyword) {
    const bool off = !(info.*field) && differs(option, field);
    if (off) builder.WriteCommand(keyword, 0);
    return off;
  };
  write_off(O::UseNoProof, &CharacterFormattingInfo::no_proof, "\\noproof");
  write_off(O::UseAllCaps, &CharacterFormattingInfo::all_caps, "\\caps");
  write_off(O::UseHidden, &CharacterFormattingInfo::hidden, "\\v");
  // Stores false and does not leave the value empty, so that the complex script part says \ab0
  // too. Italic works the same way.
  if (write_off(O::UseFontBold, &CharacterFormattingInfo::font_bold, "\\b")) complex.bold = false;
  if (write_off(O::UseFontItalic, &CharacterFormattingInfo::font_italic, "\\i"))
    complex.italic = false;
  if (info.font_strikeout_type == StrikeoutType::None &&
      differs(O::UseFontStrikeoutType, &CharacterFormattingInfo::font_strikeout_type))
    builder.WriteCommand("\\strike", 0);
  // One keyword cancels both subscript and superscript.
  if (info.script == CharacterFormattingScript::Normal &&
      differs(O::UseScript, &CharacterFormattingInfo::script))
    builder.WriteCommand("\\nosupersub");
  if (!info.underline_words_only &&
      differs(O::UseUnderlineWordsOnly, &CharacterFormattingInfo::underline_words_only)) {
    builder.WriteCommand("\\ulw", 0);
  } else if (info.font_underline_type == UnderlineType::None &&
             differs(O::UseFontUnderlineType, &CharacterFormattingInfo::font_underline_type)) {
    builder.WriteCommand("\\ulnone");
  }
  // Written here only if ExportCommonProperties is going to leave the font out, which keeps a
  // second \f from appearing. The typical case is text in the default font under a style with
  // another font.
  if (options.GetValue(O::UseFontName) && !FontNamesEqual(given.font_name, info.font_name) &&
      !WritesFont(info, used, checks))
    WriteFont(info.font_name, complex);
  // Text of 24 half-points under a style of 28, in a document whose default is 24, counts as
  // implied and would take the style's 28. Here it gets its \fs24.
  if (differs(O::UseDoubleFontSize, &CharacterFormattingInfo::double_font_size) &&
      !WritesSize(info, used, checks))
    WriteSize(info.double_font_size, complex);
  // \cf0 brings back the automatic colour. It is skipped when the caller writes a \cf of its own
  // after this.
  if (!color_written && options.GetValue(O::UseForeColor) &&
      !IsEmptyOrTransparent(given.fore_color))
    builder.WriteCommand("\\cf", 0);
  // A style's background is cancelled with the same keyword or keywords that the option would use
  // to write one.
  if (IsEmptyOrTransparent(info.back_color) && options.GetValue(O::UseBackColor) &&
      !IsEmptyOrTransparent(given.back_color)) {
    using Mode = RtfRunBackColorExportMode;
    const Mode mode = options_->Compatibility().BackColorExportMode();
    if (mode == Mode::Highlight || mode == Mode::Both) builder.WriteCommand("\\highlight", 0);
    if (mode == Mode::Chcbpat || mode == Mode::Both) builder.WriteCommand("\\chcbpat", 0);
  }
  // Index 0 returns the underline to the automatic colour in place of the style's.
  if (IsEmptyOrTransparent(info.underline_color) && options.GetValue(O::UseUnderlineColor) &&
      !IsEmptyOrTransparent(given.underline_color))
    builder.WriteCommand("\\ulc", 0);
}

// Writes the values that are switched on and says nothing about the others. It relies on the
// \plain before it, or on WriteValuesLeftToTheStyles, for everything that is off.
void CharacterPropertiesExporter::ExportCommonProperties(const CharacterFormattingInfo& info,
                                                         const CharacterFormattingOptions* used,
                                                         Checks checks,
                                                         ComplexScriptValues& complex) {
  Builder& builder = RtfBuilder();
  if (info.no_proof) builder.WriteCommand("\\noproof");
  if (info.all_caps) builder.WriteCommand("\\caps");
  if (info.hidden) builder.WriteCommand("\\v");
  if (info.font_bold) {
    builder.WriteCommand("\\b");
    // Recorded as well as written; the complex script part repeats exactly the values noted here
    // and in the helpers for font and size.
    complex.bold = true;
  }
  if (info.font_italic) {
    builder.WriteCommand("\\i");
    complex.italic = true;
  }
  if (info.font_strikeout_type == StrikeoutType::Single) builder.WriteCommand("\\strike");
  if (info.font_strikeout_type == StrikeoutType::Double) builder.WriteCommand("\\striked1");
  if (info.script == CharacterFormattingScript::Subscript) builder.WriteCommand("\\sub");
  if (info.script == CharacterFormattingScript::Superscript) builder.WriteCommand("\\super");
  // RTF has the words-only form for a single underline. Any other underline type goes out with its
  // own keyword, which covers the spaces too.
  if (info.underline_words_only && info.font_underline_type == UnderlineType::Single) {
    builder.WriteCommand("\\ulw");
  } else if (info.font_underline_type != UnderlineType::None) {
    const auto type = static_cast<size_t>(info.font_underline_type);
    // A number beyond the table writes no underline keyword instead of reading past its end.
    if (type < std::size(kUnderlineKeywords)) builder.WriteCommand(kUnderlineKeywords[type]);
  }
  // Asks the same questions as WriteValuesLeftToTheStyles did, so the font and the size are each
  // written in one of the two places or in neither.
  if (WritesFont(info, used, checks)) WriteFont(info.font_name, complex);
  if (WritesSize(info, used, checks)) WriteSize(info.double_font_size, complex);
}

// The lookup also registers the font, so a name used here is sure to have an entry in the font
// table.
void CharacterPropertiesExporter::WriteFont(const std::u16string& name,
                                            ComplexScriptValues& complex) {
  complex.font_index = Helper().GetFontNameIndex(name);
  RtfBuilder().WriteCommand("\\f", *complex.font_index);
}

// \fs counts half-points just as the model's doubled size does: 11 points arrive as 22 and go out
// as \fs22.
void CharacterPropertiesExporter::WriteSize(int32_t double_size, ComplexScriptValues& complex) {
  complex.double_size = double_size;
  RtfBuilder().WriteCommand("\\fs", double_size);
}

// Repeats the collected values with the keywords for right-to-left text, so that Arabic or Hebrew
// in the run looks like the rest.
void CharacterPropertiesExporter::WriteComplexScriptValues(const ComplexScriptValues& values) {
  // Tests whether the values are present, not what they are: a bold of false still counts and is
  // written as \ab0.
  if (!values.bold && !values.italic && !values.font_index && !values.double_size) return;
  Builder& builder = RtfBuilder();
  // \ltrch after them: the text that follows is said left to right as before.
  builder.WriteCommand("\\rtlch");
  if (values.bold) WriteBoolKeyword("\\ab", *values.bold);
  if (values.italic) WriteBoolKeyword("\\ai", *values.italic);
  if (values.font_index) builder.WriteCommand("\\af", *values.font_index);
  if (values.double_size) builder.WriteCommand("\\afs", *values.double_size);
  builder.WriteCommand("\\ltrch");
}

// --- Tables -------------------------------------------------------------------------------------

// Floating position of a table text flows around, in twips; 0 is written as 1, which a
// reader takes as floating too. Every anchor is named: the reader's defaults are not the
// model's.
void PropertiesExporter::WriteFloatingPosition(const TableFloatingPositionInfo& position) {
  Builder& builder = RtfBuilder();
  // A default-constructed position shows which alignments can be left out.
  const TableFloatingPositionInfo defaults;
  static constexpr std::string_view kHorizontalAnchors[] = {"\\tphmrg", "\\tphpg", "\\tphcol"};
  static constexpr std::string_view kVerticalAnchors[] = {"\\tpvmrg", "\\tpvpg", "\\tpvpara"};
  static constexpr std::string_view kHorizontalAligns[] = {"",         "\\tposxc", "\\tposxi",
                                                           "\\tposxl", "\\tposxo", "\\tposxr"};
  static constexpr std::string_view kVerticalAligns[] = {
      "", "\\tposyb", "\\tposyc", "\\tposyil", "\\tposyin", "\\tposyout", "\\tposyt"};
  // Turns an enumeration value into its keyword and throws for a value beyond the table, so the
  // tables must follow the order of their enumerations.
  const auto at = [](const auto& table, auto value) -> std::string_view {
    const auto index = static_cast<size_t>(value);
    if (index >= std::size(table)) ThrowInternalException();
    return table[index];
  };
  const auto write_position = [&](std::string_view keyword, std::string_view negative,
                                  int32_t value) {
    // Converts before testing for 0, so a tiny offset that rounds to 0 twips also goes out as 1. A
    // position of -200 twips uses the negative keyword and keeps its sign.
    const int32_t twips = Twips(value);
    builder.WriteCommand(twips < 0 ? negative : keyword, twips == 0 ? 1 : twips);
  };
  builder.WriteCommand(at(kHorizontalAnchors, position.horizontal_anchor));
  write_position("\\tposx", "\\tposnegx", position.table_horizontal_position);
  // The alignment follows the offset and is added only when it differs from the default.
  if (position.horizontal_align != defaults.horizontal_align)
    builder.WriteCommand(at(kHorizontalAligns, position.horizontal_align));
  builder.WriteCommand(at(kVerticalAnchors, position.vertical_anchor));
  write_position("\\tposy", "\\tposnegy", position.table_vertical_position);
  if (position.vertical_align != defaults.vertical_align)
    builder.WriteCommand(at(kVerticalAligns, position.vertical_align));
  // Distances to the surrounding text; those of 0 are left out.
  const std::pair<std::string_view, int32_t> distances[] = {
      {"\\tdfrmtxtLeft", position.left_from_text},
      {"\\tdfrmtxtBottom", position.bottom_from_text},
      {"\\tdfrmtxtRight", position.right_from_text},
      {"\\tdfrmtxtTop", position.top_from_text}};
  for (const auto& [keyword, value] : distances) {
    if (value != 0) builder.WriteCommand(keyword, Twips(value));
  }
}

// --- ParagraphPropertiesExporter ---------------------------------------------------------------

void ParagraphPropertiesExporter::WriteBorders(const ParagraphFormattingInfo& info) {
  const BorderInfo default_border;
  const std::pair<std::string_view, const BorderInfo*> sides[] = {{"\\brdrt", &info.top_border},
                                                                  {"\\brdrl", &info.left_border},
                                                                  {"\\brdrb", &info.bottom_border},
                                                                  {"\\brdrr", &info.right_border}};
  for (const auto& [keyword, border] : sides) {
    // Skipped when the side has no line or equals a default-constructed border. Otherwise the
    // side's keyword has to come first, because WriteBorder's keywords refer to it.
    if (border->style == BorderLineStyle::None || *border == default_border) continue;
    RtfBuilder().WriteCommand(keyword);
    WriteBorder(*border);
  }
}

void ParagraphPropertiesExporter::WriteAlignment(ParagraphAlignment alignment) {
  using E = ParagraphAlignment;
  static constexpr std::pair<E, std::string_view> kKeywords[] = {
      {E::Left, "\\ql"}, {E::Right, "\\qr"}, {E::Center, "\\qc"}, {E::Justify, "\\qj"}};
  RtfBuilder().WriteKeywordOf(kKeywords, alignment);
}

// \sl gives the amount and \slmult says how to read it: 1 means a multiple of single spacing,
// where 240 is one line, and 0 means a height in twips.
void ParagraphPropertiesExporter::WriteLineSpacing(ParagraphLineSpacing type, float value) {
  Builder& builder = RtfBuilder();
  switch (type) {
    case ParagraphLineSpacing::Single:
      // Nothing is single spacing, unless \defpap says otherwise: readers that take the
      // defaults from it would give the paragraph the document's spacing.
      if (DocumentDefaults().line_spacing_type != ParagraphLineSpacing::Single) {
        // The one case that writes something for single spacing: 240 with \slmult1 is one line and
        // overrides the document's default.
        builder.WriteCommand("\\sl", 240);
        builder.WriteCommand("\\slmult", 1);
      }
      return;
    case ParagraphLineSpacing::Sesquialteral:
      builder.WriteCommand("\\sl", 360);
      builder.WriteCommand("\\slmult", 1);
      return;
    case ParagraphLineSpacing::Double:
      builder.WriteCommand("\\sl", 480);
      builder.WriteCommand("\\slmult", 1);
      return;
    case ParagraphLineSpacing::Multiple:
      // A factor of 1.25 gives 300. The conversion to a whole number drops any fraction.
      builder.WriteCommand("\\sl", static_cast<int32_t>(value * 240));
      builder.WriteCommand("\\slmult", 1);
      return;
    case ParagraphLineSpacing::Exactly:
      // The minus sign is what marks an exact height; the same number without it, as in the next
      // case, is a minimum. The model's value loses its fraction before it is converted to twips.
      builder.WriteCommand("\\sl", -Twips(static_cast<int32_t>(value)));
      builder.WriteCommand("\\slmult", 0);
      return;
    case ParagraphLineSpacing::AtLeast:
      builder.WriteCommand("\\sl", Twips(static_cast<int32_t>(value)));
      builder.WriteCommand("\\slmult", 0);
      return;
  }
}

void ParagraphPropertiesExporter::WriteIndentsAndSpacing(const ParagraphFormattingInfo& info) {
  Builder& builder = RtfBuilder();
  // A hanging indent is stored as a positive amount and written as a negative \fi. With any other
  // type the amount is ignored.
  if (info.first_line_indent != 0) {
    if (info.first_line_indent_type == ParagraphFirstLineIndent::Indented)
      builder.WriteCommand("\\fi", Twips(info.first_line_indent));
    if (info.first_line_indent_type == ParagraphFirstLineIndent::Hanging)
      builder.WriteCommand("\\fi", -Twips(info.first_line_indent));
  }
  // The same value goes out under both keywords, so a reader that knows just one of them still
  // indents the paragraph. The right indent is treated alike.
  if (info.left_indent != 0) {
    builder.WriteCommand("\\li", Twips(info.left_indent));
    builder.WriteCommand("\\lin", Twips(info.left_indent));
  }
  if (info.right_indent != 0) {
    builder.WriteCommand("\\ri", Twips(info.right_indent));
    builder.WriteCommand("\\rin", Twips(info.right_indent));
  }
  // Only the suppressed state is mentioned; a paragraph that may be hyphenated says nothing.
  if (info.suppress_hyphenation) builder.WriteCommand("\\hyphpar", 0);
  if (info.right_to_left) builder.WriteCommand("\\rtlpar");
  if (info.suppress_line_numbers) builder.WriteCommand("\\noline");
  if (info.contextual_spacing) builder.WriteCommand("\\contextualspace");
  if (info.page_break_before) builder.WriteCommand("\\pagebb", 1);
  if (info.before_auto_spacing) builder.WriteCommand("\\sbauto", 1);
  if (info.after_auto_spacing) builder.WriteCommand("\\saauto", 1);
  if (info.keep_with_next) builder.WriteCommand("\\keepn", 1);
  if (info.keep_lines_together) builder.WriteCommand("\\keep", 1);
  // Said either way: other readers give a paragraph without \widctlpar no widow control.
  builder.WriteCommand(info.widow_orphan_control ? "\\widctlpar" : "\\nowidctlpar");
  // The model counts levels from 1 and RTF from 0, so level 1 goes out as 0 and level 9 as 8.
  // Values outside this range, such as 0, write no level.
  if (info.outline_level >= 1 && info.outline_level <= 9)
    builder.WriteCommand("\\outlinelevel", info.outline_level - 1);
  if (!IsEmptyOrTransparent(info.back_color))
    builder.WriteCommand("\\cbpat", Helper().GetColorIndex(info.back_color));
  WriteLineSpacing(info.line_spacing_type, info.line_spacing);
  // No spacing is written as 0 where \defpap gives some, for the same readers.
  const ParagraphFormattingInfo& defaults = DocumentDefaults();
  // With a default of 200 twips, a paragraph without spacing gets \sb0; where the default is 0
  // too, the keyword is left out.
  if (info.spacing_before != 0 || defaults.spacing_before != 0)
    builder.WriteCommand("\\sb", Twips(info.spacing_before));
  if (info.spacing_after != 0 || defaults.spacing_after != 0)
    builder.WriteCommand("\\sa", Twips(info.spacing_after));
}

const ParagraphFormattingInfo& ParagraphPropertiesExporter::DocumentDefaults() const {
  // Returns a reference into the model, so changes to the document's defaults show at the next
  // call.
  return CustomModel().DefaultParagraphProperties().Info().Info();
}

// The part that needs no paragraph: borders, alignment, indents and spacing from a bare set of
// values. List, style, frame, table and tab keywords are added only by ExportParagraphProperties.
void ParagraphPropertiesExporter::ExportParagraphPropertiesCore(const ParagraphFormattingInfo& info,
                                                                bool check_default_alignment) {
  WriteBorders(info);
  // With the check on, left alignment is left unsaid; the other alignments are written in either
  // case.
  if (!check_default_alignment || info.alignment != ParagraphAlignment::Left)
    WriteAlignment(info.alignment);
  WriteIndentsAndSpacing(info);
}

void ParagraphPropertiesExporter::ExportParagraphProperties(const Paragraph& paragraph,
                                                            int32_t nesting_level) {
  // The merged values are written in full next to the style number, so the paragraph keeps its
  // look in a reader that ignores styles.
  const ParagraphFormattingInfo& info = paragraph.MergedParagraphFormatting();
  // The last condition also protects the subscript below from a negative index. The \ls keyword
  // carries the list's id and not its place in the collection.
  if (paragraph.IsInList() && paragraph.ShouldExportNumbering() &&
      paragraph.GetNumberingListIndex() >= 0) {
    RtfBuilder().WriteCommand("\\ilvl", paragraph.GetListLevelIndex());
    RtfBuilder().WriteCommand(
        "\\ls", Numbering().NumberingLists()[paragraph.GetNumberingListIndex()]->Id());
  }
  // Style 0 gets no \s. For the others the number comes from the map of exported styles, found by
  // name; a style missing from the map, or an index past the collection, leaves the keyword out
  // and the formatting below still applies.
  if (Helper().SupportStyle() && paragraph.ParagraphStyleIndex() > 0) {
    const ParagraphStyleCollection& styles = CustomModel().ParagraphStyles();
    if (paragraph.ParagraphStyleIndex() < styles.Count()) {
      const auto& map = Helper().ParagraphStylesCollectionIndex();
      const auto found = map.find(styles.GetItem(paragraph.ParagraphStyleIndex())->StyleName());
      if (found != map.end()) RtfBuilder().WriteCommand("\\s", found->second);
    }
  }
  WriteBorders(info);
  if (const qw::FrameProperties* frame = paragraph.FrameProperties()) WriteFrameProperties(*frame);
  // Written even for left alignment, unlike in the core method with its check on, so a style's
  // alignment cannot show through.
  WriteAlignment(info.alignment);
  if (CustomModel().DocumentCapabilities().TablesAllowed()) {
    // A paragraph at level 1 gets \intbl alone, since that level is implied; deeper ones add \itap
    // with their level.
    if (nesting_level >= 1) RtfBuilder().WriteCommand("\\intbl");
    if (nesting_level >= 2) RtfBuilder().WriteCommand("\\itap", nesting_level);
  }
  WriteIndentsAndSpacing(info);
  ExportTabs(*paragraph.GetTabs());
}

// Writes just those frame values that are marked as set, so a frame with none of them adds no
// keywords.
void ParagraphPropertiesExporter::WriteFrameProperties(const qw::FrameProperties& frame) {
  Builder& builder = RtfBuilder();
  if (frame.UseVerticalPositionType()) {
    using E = ParagraphFrameVerticalPositionType;
    static constexpr std::pair<E, std::string_view> kVertical[] = {
        {E::Page, "\\pvpg"}, {E::Paragraph, "\\pvpara"}, {E::Margin, "\\pvmrg"}};
    builder.WriteKeywordOf(kVertical, frame.VerticalPositionType());
  }
  if (frame.UseHorizontalPositionType()) {
    using E = ParagraphFrameHorizontalPositionType;
    static constexpr std::pair<E, std::string_view> kHorizontal[] = {
        {E::Page, "\\phpg"}, {E::Column, "\\phcol"}, {E::Margin, "\\phmrg"}};
    builder.WriteKeywordOf(kHorizontal, frame.HorizontalPositionType());
  }
  if (frame.UseX()) builder.WriteCommand("\\posx", frame.X());
  if (frame.UseY()) builder.WriteCommand("\\posy", frame.Y());
  if (frame.UseHeight()) {
    // The sign tells the kind of height: negative for an exact one, positive for a minimum.
    builder.WriteCommand("\\absh", frame.HorizontalRule() == ParagraphFrameHorizontalRule::Exact
                                       ? -frame.Height()
                                       : frame.Height());
  }
  if (frame.UseWidth()) builder.WriteCommand("\\absw", frame.Width());
  if (frame.UseTextWrapType()) WriteFrameWrapType(frame.TextWrapType());
}

void ParagraphPropertiesExporter::WriteFrameWrapType(ParagraphFrameTextWrapType type) {
  using E = ParagraphFrameTextWrapType;
  // Pairs each wrap type with its keyword by name, so the table does not depend on the order of
  // the enumeration.
  static constexpr std::pair<E, std::string_view> kKeywords[] = {{E::Around, "\\wraparound"},
                                                                 {E::None, "\\overlay"},
                                                                 {E::NotBeside, "\\nowrap"},
                                                                 {E::Through, "\\wrapthrough"},
                                                                 {E::Tight, "\\wraptight"}};
  RtfBuilder().WriteKeywordOf(kKeywords, type);
}

// Alignment and leader have to come before \tx, because \tx completes the tab that they describe.
void ParagraphPropertiesExporter::ExportTabs(const TabFormattingInfo& tabs) {
  Builder& builder = RtfBuilder();
  for (const TabInfo& tab : tabs.List()) {
    // Default tabs and tabs marked as deleted are not stops of this paragraph's own, so neither is
    // written.
    if (tab.is_default || tab.deleted) continue;
    using E = TabAlignmentType;
    // Left tabs are missing on purpose: RTF has no keyword for them, and a \tx without an
    // alignment is a left tab.
    static constexpr std::pair<E, std::string_view> kAlignments[] = {
        {E::Center, "\\tqc"}, {E::Right, "\\tqr"}, {E::Decimal, "\\tqdec"}};
    builder.WriteKeywordOf(kAlignments, tab.alignment);
    static constexpr std::string_view kLeaders[] = {"",       "\\tldot", "\\tlmdot", "\\tlhyph",
                                                    "\\tlul", "\\tlth",  "\\tleq"};
    // The leader's number is the index, so the table follows the enumeration. The empty first
    // entry and numbers past the end write no leader.
    const auto leader = static_cast<size_t>(tab.leader);
    if (leader < std::size(kLeaders) && !kLeaders[leader].empty())
      builder.WriteCommand(kLeaders[leader]);
    builder.WriteCommand("\\tx", Twips(tab.position));
  }
}

}  // namespace qw::rtf
