/*
 * Turns the elements of a WordprocessingML body into text and formatting calls on the Importer. A
 * destination class supplies a table that pairs element names with handlers; a handler either
 * returns a destination for the element's content or does its work from the attributes and returns
 * null. The two kinds share state through the Importer: run properties are written at once to the
 * current run formatting, while paragraph properties such as indents, spacing and borders are
 * stored as setters that run later against a target. Opening an element resets or redirects that
 * state, its children fill it and closing applies or restores it, so these steps must keep their
 * order.
 */
#include "formats/docx/import/body_destinations.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "base/utf.h"
#include "formats/docx/import/drawing_destinations.h"
#include "formats/docx/import/field_destinations.h"
#include "formats/docx/import/importer.h"
#include "formats/docx/import/note_destinations.h"
#include "formats/docx/import/section_destinations.h"
#include "formats/docx/import/table_destinations.h"
#include "formats/docx/import/value_maps.h"
#include "formats/import/import_records.h"
#include "model/core/custom_document_model.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/document_model_flags.h"
#include "model/formatting/border_info.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/frame_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/formatting/tab_properties.h"
#include "platform/xml/xml_reader.h"

namespace qw::docx {

namespace {

// The view points at the by-value parameter, so it is valid only during the InsertText call. The
// null result means there is no content to read, which lets handlers end with a plain return of
// this call.
DestinationPtr InsertCharacter(Importer& importer, char16_t character) {
  importer.InsertText(std::u16string_view(&character, 1));
  return nullptr;
}

// Tests the same option as OnDeletedContent, so delText is dropped even when it stands in a run
// with no del element around it.
DestinationPtr OnDeletedText(Importer& importer, XmlReader&) {
  if (importer.IgnoreDeletedText()) return nullptr;
  return std::make_shared<TextDestination>(importer);
}

// Where the document may not hold tab symbols the tab becomes one space, so the words on either
// side stay apart.
DestinationPtr OnTab(Importer& importer, XmlReader&) {
  const bool allowed = importer.DocumentModel().DocumentCapabilities().TabSymbolAllowed();
  return InsertCharacter(importer, allowed ? u'\t' : u' ');
}

DestinationPtr OnBreak(Importer& importer, XmlReader& reader) {
  // A missing type reads as an empty string, matches neither name below and ends as a line break.
  const std::string type = importer.ReadAttribute(reader, "type").value_or("");
  // A page break is U+000C, a column break U+000E; any other break (text wrapping) a line break.
  if (type == "page") return InsertCharacter(importer, u'\x000C');
  if (type == "column") return InsertCharacter(importer, u'\x000E');
  return InsertCharacter(importer, u'\x000B');
}

// A carriage return is a line break, or what the load options make of it.
DestinationPtr OnCarriageReturn(Importer& importer, XmlReader&) {
  switch (importer.LineBreakSubstitute()) {
    case LineBreakSubstitute::Paragraph:
      importer.InsertParagraphBreak();
      return nullptr;
    case LineBreakSubstitute::Space:
      return InsertCharacter(importer, u' ');
    // None leaves the switch and takes the ordinary line break after it, the same U+000B that
    // OnBreak inserts.
    case LineBreakSubstitute::None:
      break;
  }
  return InsertCharacter(importer, u'\x000B');
}

// A separator mark of the text, the model's separator run.
DestinationPtr OnSeparator(Importer& importer, XmlReader&) {
  importer.InsertSeparator();
  return nullptr;
}

// The page colour: "auto" or a colour that cannot be read changes nothing.
DestinationPtr OnDocumentBackground(Importer& importer, XmlReader& reader) {
  // Zero is the fallback passed in, so a zero result means that no usable colour was read, and the
  // page colour stays untouched.
  const uint32_t color = importer.GetWpSTColorValue(reader, "color", 0);
  if (color != 0) importer.DocumentSettings().SetPageBackColor(color);
  return nullptr;
}

// The mark is stored as an ordinary hyphen, so its no-break quality is not kept. TextDestination
// maps U+001E to the same character.
DestinationPtr OnNoBreakHyphen(Importer& importer, XmlReader&) {
  return InsertCharacter(importer, u'-');
}

DestinationPtr OnSoftHyphen(Importer& importer, XmlReader&) {
  return InsertCharacter(importer, u'\x001F');
}

// Inserts one character given as a hexadecimal code in a named font. With char "F0B7" the loop
// builds 0xF0B7 and inserts it; with "1F600" the value exceeds 0xFFFF and nothing is inserted. A
// missing font, an empty code or a character that is no hex digit also inserts nothing.
DestinationPtr OnSymbol(Importer& importer, XmlReader& reader) {
  const std::optional<std::string> font = importer.ReadAttribute(reader, "font");
  std::string code = importer.ReadAttribute(reader, "char").value_or("");
  while (!code.empty() && code.back() == ' ') code.pop_back();
  while (!code.empty() && code.front() == ' ') code.erase(code.begin());
  // Eight hex digits are the most a uint32_t can hold, so this limit keeps the multiplication
  // below from overflowing.
  if (!font || code.empty() || code.size() > 8) return nullptr;
  uint32_t value = 0;
  for (const char c : code) {
    const int digit = HexDigit(static_cast<char16_t>(c));
    if (digit < 0) return nullptr;
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  // Above the BMP nothing is inserted.
  if (value > 0xFFFF) return nullptr;
  // The symbol in its own font, then the run's font again.
  CharacterFormattingBase& formatting = importer.PositionRunFormatting();
  // The copy must be taken before the font changes; without it, text later in the same run would
  // keep the symbol's font.
  const CharacterFormattingBase saved(formatting);
  formatting.SetFontName(Utf8ToUtf16(*font));
  InsertCharacter(importer, static_cast<char16_t>(value));
  importer.PositionRunFormatting().CopyFrom(saved);
  return nullptr;
}

// Run properties.
DestinationPtr OnBold(Importer& importer, XmlReader& reader) {
  // The true passed in is the value for a missing val: a bare element switches the property on.
  // The other on/off handlers here follow the same rule.
  importer.RunFormatting().SetFontBold(importer.GetOnOffValue(reader, "val", true));
  return nullptr;
}

DestinationPtr OnItalic(Importer& importer, XmlReader& reader) {
  importer.RunFormatting().SetFontItalic(importer.GetOnOffValue(reader, "val", true));
  return nullptr;
}

DestinationPtr OnHidden(Importer& importer, XmlReader& reader) {
  importer.RunFormatting().SetHidden(importer.GetOnOffValue(reader, "val", true));
  return nullptr;
}

DestinationPtr OnCaps(Importer& importer, XmlReader& reader) {
  importer.RunFormatting().SetAllCaps(importer.GetOnOffValue(reader, "val", true));
  return nullptr;
}

DestinationPtr OnStrike(Importer& importer, XmlReader& reader) {
  // This handler and OnDoubleStrike write the same strikeout property, so when a run has both
  // elements the one read last decides.
  importer.RunFormatting().SetFontStrikeoutType(
      importer.GetOnOffValue(reader, "val", true) ? StrikeoutType::Single : StrikeoutType::None);
  return nullptr;
}

DestinationPtr OnDoubleStrike(Importer& importer, XmlReader& reader) {
  importer.RunFormatting().SetFontStrikeoutType(
      importer.GetOnOffValue(reader, "val", true) ? StrikeoutType::Double : StrikeoutType::None);
  return nullptr;
}

DestinationPtr OnNoProof(Importer& importer, XmlReader& reader) {
  importer.RunFormatting().SetNoProof(importer.GetOnOffValue(reader, "val", true));
  return nullptr;
}

// Three cases: no val removes the underline, "words" gives a single line that skips the blanks,
// and any other value is looked up, with a single line for names the table does not know. The
// colour is handled separately, so it can be set whatever the style.
DestinationPtr OnUnderline(Importer& importer, XmlReader& reader) {
  ICharacterProperties& formatting = importer.RunFormatting();
  const std::optional<std::string> value = importer.ReadAttribute(reader, "val");
  if (!value) {
    formatting.SetFontUnderlineType(UnderlineType::None);
  } else if (*value == "words") {
    formatting.SetFontUnderlineType(UnderlineType::Single);
    formatting.SetUnderlineWordsOnly(true);
  } else {
    formatting.SetFontUnderlineType(
        UnderlineTable().GetKeyByStringDef(*value, UnderlineType::Single));
  }
  // "auto" and no colour keep the underline colour as it was.
  if (const uint32_t color = importer.GetWpSTColorValue(reader, "color", 0); color != 0)
    formatting.SetUnderlineColor(color);
  return nullptr;
}

// The stored size counts half-points: val 24 is 12 points, and the cap of 3276 is 1638 points. The
// -1 for a missing value fails the test for positive sizes, so missing, zero and negative sizes
// leave the formatting unchanged.
DestinationPtr OnSize(Importer& importer, XmlReader& reader) {
  const int32_t size = importer.GetWpSTIntegerValue(reader, "val", -1);
  // Half-points, held to what the model can show.
  if (size > 0) importer.RunFormatting().SetDoubleFontSize(std::min(size, 3276));
  return nullptr;
}

// Complex-script sizes go to a separate record instead of the run formatting. Whether they count
// for the run is settled when rPr closes.
DestinationPtr OnComplexScriptSize(Importer& importer, XmlReader& reader) {
  const int32_t size = importer.GetWpSTIntegerValue(reader, "val", -1);
  if (size > 0) importer.RunComplexScriptFormatting().double_size = size;
  return nullptr;
}

// The template argument selects the field to write, so one function serves bCs, iCs, rtl and cs.
// The fields are optional, which keeps "not given" apart from "given as off".
template <std::optional<bool> Importer::ComplexScriptFormatting::*kFlag>
DestinationPtr OnComplexScriptFlag(Importer& importer, XmlReader& reader) {
  importer.RunComplexScriptFormatting().*kFlag = importer.GetOnOffValue(reader, "val", true);
  return nullptr;
}

DestinationPtr OnColor(Importer& importer, XmlReader& reader) {
  const std::optional<std::string> value = importer.ReadAttribute(reader, "val");
  if (!value) return nullptr;
  // "auto" is an explicit value: it writes 0 over a colour already set on the run, unlike an
  // unreadable colour, which writes nothing.
  if (*value == "auto") {
    importer.RunFormatting().SetForeColor(0);
    return nullptr;
  }
  // A colour that cannot be read leaves the run's colour as it was.
  if (const uint32_t color = Importer::ParseColor(*value, 0); color != 0)
    importer.RunFormatting().SetForeColor(color);
  return nullptr;
}

DestinationPtr OnHighlight(Importer& importer, XmlReader& reader) {
  const std::optional<std::string> value = importer.ReadAttribute(reader, "val");
  if (!value) return nullptr;
  // "none" (colour 0) and unknown names leave the background as it was.
  uint32_t color = 0;
  // A name matches in either of its two spellings, the Open XML one or the WordML one, and the
  // first matching row gives the colour.
  for (const auto& [key, name] : HighlightColorTable()) {
    if (name.open_xml_value == *value || name.word_ml_value == *value) {
      color = key;
      break;
    }
  }
  if (color != 0) importer.RunFormatting().SetBackColor(color);
  return nullptr;
}

// Both zero and white count as no background, so shading may replace either of them.
bool IsEmptyColor(uint32_t color) { return color == 0 || color == 0x00FFFFFF; }

// Shading and highlight share the run's background colour, and highlight takes precedence in
// either order: read first, it is kept by the test at the end; read second, OnHighlight overwrites
// the fill.
DestinationPtr OnRunShading(Importer& importer, XmlReader& reader) {
  const uint32_t fill = importer.GetWpSTColorValue(reader, "fill", 0);
  if (fill == 0) return nullptr;
  const std::optional<std::string> pattern = importer.ReadAttribute(reader, "val");
  // Only a plain fill shades a run, and a highlight read before it stays.
  if (pattern && *pattern != "nil" && *pattern != "clear") return nullptr;
  ICharacterProperties& formatting = importer.RunFormatting();
  if (IsEmptyColor(formatting.BackColor())) formatting.SetBackColor(fill);
  return nullptr;
}

// Takes the font from ascii, or from hAnsi when ascii is missing or empty. If neither names a
// font, the run keeps the one it had, except with kDefaults, which writes a fixed name. The cs
// font goes to the complex-script record and never replaces the main font.
template <bool kDefaults>
DestinationPtr OnFonts(Importer& importer, XmlReader& reader) {
  std::optional<std::string> name = importer.ReadAttribute(reader, "ascii");
  if (!name || name->empty()) name = importer.ReadAttribute(reader, "hAnsi");
  if (name && !name->empty()) {
    importer.RunFormatting().SetFontName(Utf8ToUtf16(*name));
  } else if (kDefaults) {
    // The document defaults always name a font once they have rFonts.
    importer.RunFormatting().SetFontName(u"Calibri");
  }
  const std::optional<std::string> complex_script_name = importer.ReadAttribute(reader, "cs");
  if (complex_script_name && !complex_script_name->empty())
    importer.RunComplexScriptFormatting().font_name = Utf8ToUtf16(*complex_script_name);
  return nullptr;
}

DestinationPtr OnVerticalAlign(Importer& importer, XmlReader& reader) {
  const std::string value = importer.ReadAttribute(reader, "val").value_or("");
  // Stays empty for a missing or unknown value, so such an element leaves the script as it was,
  // while "baseline" actively resets it to normal.
  std::optional<CharacterFormattingScript> script;
  if (value == "baseline") script = CharacterFormattingScript::Normal;
  if (value == "superscript") script = CharacterFormattingScript::Superscript;
  if (value == "subscript") script = CharacterFormattingScript::Subscript;
  if (script) importer.RunFormatting().SetScript(*script);
  return nullptr;
}

// Paragraph properties, kept until the paragraph ends.
int32_t Twips(Importer& importer, int32_t twips) {
  return importer.UnitConverter().TwipsToModelUnits(twips);
}

// Aliases are first reduced to names for the table lookup: "start" becomes "left" and "lowKashida"
// becomes "both". A name the table does not know gives left alignment, while a missing val adds no
// setter at all.
DestinationPtr OnAlignment(Importer& importer, XmlReader& reader) {
  std::optional<std::string> value = importer.ReadAttribute(reader, "val");
  if (!value) return nullptr;
  // The newer schema's names for the same alignments.
  if (*value == "start") value = "left";
  if (*value == "end") value = "right";
  // The distributed and kashida forms of justification are justified here.
  if (*value == "distribute" || *value == "thaiDistribute" || *value == "lowKashida" ||
      *value == "mediumKashida" || *value == "highKashida")
    value = "both";
  const ParagraphAlignment alignment =
      ParagraphAlignmentTable().GetKeyByStringDef(*value, ParagraphAlignment::Left);
  // The setter runs after this handler has returned, so it captures the value by copy. A reference
  // to a local, to the importer's reader or to its attributes would be stale by then; the same
  // holds for the other setters here.
  importer.AddParagraphSetter([alignment](IParagraphProperties& p) { p.SetAlignment(alignment); });
  return nullptr;
}

// A paragraph length in twips from the attribute, set only where the element carries it.
void SetTwipsFromAttribute(Importer& importer, XmlReader& reader, std::string_view name,
                           void (IParagraphProperties::*set)(int32_t),
                           int32_t minimum = INT32_MIN + 1) {
  // INT32_MIN stands for "attribute missing". The default minimum is one above it, so by default
  // every number that was really given passes; a minimum of 0 drops, say, -20 without adding a
  // setter.
  constexpr int32_t kNone = INT32_MIN;
  const int32_t raw = importer.GetWpSTIntegerValue(reader, name, kNone);
  if (raw == kNone || raw < minimum) return;
  const int32_t value = Twips(importer, raw);
  importer.AddParagraphSetter([value, set](IParagraphProperties& p) { (p.*set)(value); });
}

// Merges firstLine and hanging into one type and one non-negative amount. With hanging 360 and
// firstLine 720 the result is a hanging indent of 360 twips; firstLine -360 alone gives the same.
// A firstLine of 0 still adds a setter, with type None and amount 0, so it can override an indent
// the target already has.
DestinationPtr OnIndentation(Importer& importer, XmlReader& reader) {
  constexpr int32_t kNone = INT32_MIN;
  SetTwipsFromAttribute(importer, reader, "left", &IParagraphProperties::SetLeftIndent);
  SetTwipsFromAttribute(importer, reader, "right", &IParagraphProperties::SetRightIndent);
  const int32_t first_line = importer.GetWpSTIntegerValue(reader, "firstLine", kNone);
  const int32_t hanging = importer.GetWpSTIntegerValue(reader, "hanging", kNone);
  // A hanging indent wins over a first-line one; a negative first line hangs.
  if (hanging != kNone || first_line != kNone) {
    ParagraphFirstLineIndent type = ParagraphFirstLineIndent::Hanging;
    // The amount is widened to 64 bits before its absolute value is taken, and the result is
    // clamped to the int32_t range before it is converted.
    int64_t amount = hanging;
    if (hanging == kNone) {
      amount = first_line;
      type = first_line > 0   ? ParagraphFirstLineIndent::Indented
             : first_line < 0 ? ParagraphFirstLineIndent::Hanging
                              : ParagraphFirstLineIndent::None;
    }
    const int32_t value =
        Twips(importer, static_cast<int32_t>(std::min<int64_t>(std::abs(amount), INT32_MAX)));
    importer.AddParagraphSetter([value, type](IParagraphProperties& p) {
      p.SetFirstLineIndentType(type);
      p.SetFirstLineIndent(value);
    });
  }
  return nullptr;
}

// Handles space before, space after and line spacing independently, so an element with only some
// of the attributes leaves the other properties alone. Without a line attribute the function ends
// early, and lineRule on its own has no effect.
DestinationPtr OnSpacing(Importer& importer, XmlReader& reader) {
  constexpr int32_t kNone = INT32_MIN;
  // Negative spacing is no spacing the model can hold: it is left out.
  SetTwipsFromAttribute(importer, reader, "before", &IParagraphProperties::SetSpacingBefore, 0);
  SetTwipsFromAttribute(importer, reader, "after", &IParagraphProperties::SetSpacingAfter, 0);
  const int32_t line = importer.GetWpSTIntegerValue(reader, "line", kNone);
  // The automatic-spacing flags only where the element carries them, so a paragraph's own
  // spacing in a style with automatic spacing keeps the style's flags.
  if (importer.ReadAttribute(reader, "beforeAutospacing")) {
    const bool value = importer.GetOnOffValue(reader, "beforeAutospacing", false);
    importer.AddParagraphSetter(
        [value](IParagraphProperties& p) { p.SetBeforeAutoSpacing(value); });
  }
  if (importer.ReadAttribute(reader, "afterAutospacing")) {
    const bool value = importer.GetOnOffValue(reader, "afterAutospacing", false);
    importer.AddParagraphSetter([value](IParagraphProperties& p) { p.SetAfterAutoSpacing(value); });
  }
  if (line == kNone) return nullptr;
  const std::string rule = importer.ReadAttribute(reader, "lineRule").value_or("auto");
  ParagraphLineSpacing type = ParagraphLineSpacing::Multiple;
  // Under the automatic rule the number counts 240ths of a line: 276 gives 1.15 lines. The exact
  // and at-least rules replace this value below, because there the number is a length in twips.
  float value = static_cast<float>(static_cast<double>(line) / 240.0);
  // The tests run from special to general. Zero or negative spacing becomes single whatever the
  // rule says, and the rule is checked before 240, 360 and 480, so an exact 240 stays a fixed
  // height of 240 twips and does not turn into single spacing.
  if (line <= 0) {
    type = ParagraphLineSpacing::Single;
  } else if (rule == "exact" || rule == "atLeast" || rule == "at-least") {
    type = rule == "exact" ? ParagraphLineSpacing::Exactly : ParagraphLineSpacing::AtLeast;
    value = static_cast<float>(Twips(importer, line));
  } else if (line == 240) {
    type = ParagraphLineSpacing::Single;
  } else if (line == 360) {
    type = ParagraphLineSpacing::Sesquialteral;
  } else if (line == 480) {
    type = ParagraphLineSpacing::Double;
  }
  importer.AddParagraphSetter([type, value](IParagraphProperties& p) {
    p.SetLineSpacingType(type);
    // Single, one-and-a-half and double spacing are fully described by their type, so a number is
    // stored only for the multiple, exact and at-least types.
    if (type != ParagraphLineSpacing::Single && type != ParagraphLineSpacing::Sesquialteral &&
        type != ParagraphLineSpacing::Double) {
      p.SetLineSpacing(value);
    }
  });
  return nullptr;
}

// The template argument is the property's member function, so one handler serves all the paragraph
// flags. The setter is added for false as well as true, which lets a paragraph switch off what was
// already on in the target.
template <void (IParagraphProperties::*Set)(bool)>
DestinationPtr OnParagraphFlag(Importer& importer, XmlReader& reader) {
  const bool value = importer.GetOnOffValue(reader, "val", true);
  importer.AddParagraphSetter([value](IParagraphProperties& p) { (p.*Set)(value); });
  return nullptr;
}

DestinationPtr OnOutlineLevel(Importer& importer, XmlReader& reader) {
  // A missing val reads as 9, which lies outside the range tested below and therefore means body
  // text.
  const int32_t level = importer.GetWpSTIntegerValue(reader, "val", 9);
  // Levels 0 to 8 are headings' levels 1 to 9; anything else is body text (0).
  const int32_t value = level >= 0 && level < 9 ? level + 1 : 0;
  importer.AddParagraphSetter([value](IParagraphProperties& p) { p.SetOutlineLevel(value); });
  return nullptr;
}

DestinationPtr OnParagraphStyle(Importer& importer, XmlReader& reader) {
  const std::optional<std::string> id = importer.ReadAttribute(reader, "val");
  if (!id) return nullptr;
  // An id that matches no style gives a negative index, and the paragraph then keeps the style
  // index it had. The index goes straight to the importer, not into a setter.
  const int32_t index = importer.LookupParagraphStyleIndex(*id);
  if (index >= 0) importer.SetParagraphStyleIndex(index);
  return nullptr;
}

DestinationPtr OnRunStyle(Importer& importer, XmlReader& reader) {
  const std::optional<std::string> id = importer.ReadAttribute(reader, "val");
  // Where the document does not allow character styles the reference is dropped before any lookup.
  // Direct run formatting is unaffected, since it comes through other handlers.
  if (!id || !importer.DocumentModel().DocumentCapabilities().CharacterStyleAllowed())
    return nullptr;
  const int32_t index = importer.LookupCharacterStyleIndex(*id);
  if (index >= 0) importer.SetRunCharacterStyleIndex(index);
  return nullptr;
}

DestinationPtr OnListLevel(Importer& importer, XmlReader& reader) {
  // The level and the numbering id arrive as separate elements and are stored separately, so they
  // may come in either order. A level without a val is level 0.
  importer.SetParagraphListLevel(importer.GetWpSTIntegerValue(reader, "val", 0));
  return nullptr;
}

DestinationPtr OnNumberingId(Importer& importer, XmlReader& reader) {
  // kNoNumbering doubles as the fallback for a missing val, so such an element leaves an id
  // already set in place.
  const int32_t id = importer.GetWpSTIntegerValue(reader, "val", Importer::kNoNumbering);
  if (id != Importer::kNoNumbering) importer.SetParagraphNumberingId(id);
  return nullptr;
}

class NumberingPropertiesDestination final : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override {
    // The table is a function-local static: it is built at the first call and shared by all
    // instances. Handlers therefore get the importer and reader as arguments and must not depend
    // on one particular destination object.
    static const ElementHandlerTable kTable({{"ilvl", OnListLevel}, {"numId", OnNumberingId}});
    return kTable;
  }
};

DestinationPtr OnAltChunk(Importer& importer, XmlReader& reader) {
  // The id is looked up in the relationships namespace, so it is read from the reader directly and
  // not through ReadAttribute. Only the id is recorded here; the element's content is not read by
  // this handler.
  if (const std::optional<std::string> id = reader.GetAttribute("id", kRelationshipsNamespace)) {
    importer.AddAltChunkInfo(*id);
  }
  return nullptr;
}

// The flag is what separates the two uses of SectionDestination: false for a sectPr directly in
// the body, true for one inside a paragraph's properties.
DestinationPtr OnBodySection(Importer& importer, XmlReader&) {
  return std::make_shared<SectionDestination>(importer, false);
}

DestinationPtr OnParagraphSection(Importer& importer, XmlReader&) {
  return std::make_shared<SectionDestination>(importer, true);
}

DestinationPtr OnShading(Importer& importer, XmlReader& reader) {
  const std::optional<std::string> value = importer.ReadAttribute(reader, "val");
  const ShadingPattern pattern =
      value ? ShadingPatternTable().GetKeyByStringDef(*value, ShadingPattern::Clear)
            : ShadingPattern::Clear;
  // A missing fill or pattern colour counts as white, so both colours have a value when the
  // pattern mixes them into the one background colour kept for the paragraph. A result of zero
  // sets nothing.
  const uint32_t fill = importer.GetWpSTColorValue(reader, "fill", 0x00FFFFFF);
  const uint32_t pattern_color = importer.GetWpSTColorValue(reader, "color", 0x00FFFFFF);
  const uint32_t color = CalculateShadingBackColor(fill, pattern_color, pattern);
  if (color != 0)
    importer.AddParagraphSetter([color](IParagraphProperties& p) { p.SetBackColor(color); });
  return nullptr;
}

// pBdr: all four sides become empty borders, then each side given is read.
template <const ParagraphValue<BorderInfo>& Side>
DestinationPtr OnParagraphBorder(Importer& importer, XmlReader& reader) {
  // The attributes are read now and the border is built later: the setter starts from the side the
  // paragraph holds at that moment and changes only what was given. Side is a template argument
  // that names the property, so the same code serves all four sides.
  const std::optional<std::string> value = importer.ReadAttribute(reader, "val");
  const BorderLineStyle style =
      value ? BorderLineStyleTable().GetKeyByStringDef(*value, BorderLineStyle::None)
            : BorderLineStyle::None;
  const uint32_t color = importer.GetWpSTColorValue(reader, "color", 0);
  const bool frame = importer.GetOnOffValue(reader, "frame", false);
  const bool shadow = importer.GetOnOffValue(reader, "shadow", false);
  constexpr int32_t kNone = INT32_MIN;
  const int32_t space = importer.GetWpSTIntegerValue(reader, "space", kNone);
  const int32_t size = importer.GetWpSTIntegerValue(reader, "sz", kNone);
  const auto& units = importer.UnitConverter();
  const std::optional<int32_t> offset =
      space == kNone ? std::nullopt : std::optional<int32_t>(units.PointsToModelUnits(space));
  // The size counts eighths of a point, hence the factor 0.125: 12 becomes 1.5 points in model
  // units. The factor is applied to the converted floating-point value, and the fraction is cut
  // off only at the end.
  const std::optional<int32_t> width =
      size == kNone ? std::nullopt
                    : std::optional<int32_t>(static_cast<int32_t>(
                          units.PointsToModelUnitsF(static_cast<float>(size)) * 0.125F));
  importer.AddParagraphSetter([=](IParagraphProperties& p) {
    // This relies on setters running in the order they were added. The one added when pBdr opened
    // has emptied the four sides by then, so the border read here carries nothing over from before
    // it.
    BorderInfo border = p.ParagraphValues().*Side.field;
    // A border with only a width keeps the empty style.
    if (style != BorderLineStyle::None || color != 0 || frame || shadow) {
      border.style = style;
      border.color = color;
      border.frame = frame;
      border.shadow = shadow;
    }
    if (offset) border.offset = *offset;
    if (width) border.width = *width;
    p.Set(Side, border);
  });
  return nullptr;
}

// Clears all four sides as the element opens, before any child is read. A side without an element
// of its own therefore ends empty instead of keeping the target's earlier border, and a pBdr
// without children removes all four borders.
class ParagraphBordersDestination final : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;
  void ProcessElementOpen(XmlReader&) override {
    GetImporter().AddParagraphSetter([](IParagraphProperties& p) {
      const BorderInfo empty{BorderLineStyle::None, 0, 0};
      p.SetTopBorder(empty);
      p.SetLeftBorder(empty);
      p.SetBottomBorder(empty);
      p.SetRightBorder(empty);
    });
  }

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override {
    namespace v = paragraph_value;
    static const ElementHandlerTable kTable({
        {"top", OnParagraphBorder<v::kTopBorder>},
        {"left", OnParagraphBorder<v::kLeftBorder>},
        {"bottom", OnParagraphBorder<v::kBottomBorder>},
        {"right", OnParagraphBorder<v::kRightBorder>},
    });
    return kTable;
  }
};

constexpr int32_t kMaxTabStops = 64;

// Writes into the importer's tab collection and not into a setter, so whoever applies the
// paragraph's setters must copy the tabs separately, as TargetParagraphPropertiesDestination does.
// A stop without a position is ignored. Once 64 stops are held, a new position is refused, but a
// stop at a position already present still goes through and replaces it.
DestinationPtr OnTabStop(Importer& importer, XmlReader& reader) {
  constexpr int32_t kNone = INT32_MIN;
  const int32_t position = importer.GetWpSTIntegerValue(reader, "pos", kNone);
  if (position == kNone) return nullptr;
  const std::optional<std::string> leader = importer.ReadAttribute(reader, "leader");
  const std::optional<std::string> value = importer.ReadAttribute(reader, "val");
  TabInfo tab(Twips(importer, position));
  tab.leader = leader ? TabLeaderTable().GetKeyByStringDef(*leader, TabLeaderType::None)
                      : TabLeaderType::None;
  tab.alignment = value ? TabAlignmentTable().GetKeyByStringDef(*value, TabAlignmentType::Left)
                        : TabAlignmentType::Left;
  // A "clear" stop is not skipped: it is added with the deleted mark, so the collection records
  // that the position is to be removed.
  tab.deleted = value == "clear";
  // A stop at the same position replaces the earlier one. A paragraph holds at most 64 stops,
  // as Word allows: a file with thousands adds no more.
  TabFormattingInfo& tabs = importer.ParagraphTabs();
  if (tabs.Count() >= kMaxTabStops && tabs.FindTabItemIndexByPosition(tab.position) < 0)
    return nullptr;
  tabs.Add(tab);
  return nullptr;
}

// A named array is needed because a string literal cannot be used as a template argument.
constexpr char kTabElement[] = "tab";
using TabsDestination = ListElementDestination<kTabElement, OnTabStop>;

// Looks a word up in a small fixed array. A missing attribute and an unknown word both give an
// empty result, so the callers leave the frame's value as it was in either case.
template <typename T, size_t N>
[[nodiscard]] std::optional<T> FrameValue(const std::optional<std::string>& text,
                                          const std::pair<std::string_view, T> (&names)[N]) {
  if (!text) return std::nullopt;
  for (const auto& [name, value] : names) {
    if (name == *text) return value;
  }
  return std::nullopt;
}

// Starts from a reset frame, so nothing from an earlier framePr remains, and then writes only the
// attributes that are present and understood. The values go directly into the importer's frame,
// without setters.
DestinationPtr OnFrame(Importer& importer, XmlReader& reader) {
  importer.ResetParagraphFrame();
  ParagraphFrameFormattingBase& frame = importer.ParagraphFrame();
  constexpr int32_t kNone = INT32_MIN;
  // Reports whether the attribute was present, which the height below needs in order to pick its
  // rule.
  auto length = [&](std::string_view name, void (ParagraphFrameFormattingBase::*set)(int32_t)) {
    const int32_t value = importer.GetWpSTIntegerValue(reader, name, kNone);
    if (value != kNone) (frame.*set)(Twips(importer, value));
    return value != kNone;
  };
  using F = ParagraphFrameFormattingBase;
  length("w", &F::SetWidth);
  // A height alone means "at least this high". The explicit hRule must be read after it so that it
  // can win: h with hRule "exact" ends as Exact.
  if (length("h", &F::SetHeight)) frame.SetHorizontalRule(ParagraphFrameHorizontalRule::AtLeast);
  static constexpr std::pair<std::string_view, ParagraphFrameHorizontalRule> kRules[] = {
      {"auto", ParagraphFrameHorizontalRule::Auto},
      {"atLeast", ParagraphFrameHorizontalRule::AtLeast},
      {"exact", ParagraphFrameHorizontalRule::Exact}};
  if (const auto rule = FrameValue(importer.ReadAttribute(reader, "hRule"), kRules))
    frame.SetHorizontalRule(*rule);
  length("vSpace", &F::SetVerticalPadding);
  length("hSpace", &F::SetHorizontalPadding);
  using W = ParagraphFrameTextWrapType;
  static constexpr std::pair<std::string_view, W> kWraps[] = {
      {"auto", W::Auto},           {"around", W::Around},   {"none", W::None},
      {"notBeside", W::NotBeside}, {"through", W::Through}, {"tight", W::Tight}};
  if (const auto wrap = FrameValue(importer.ReadAttribute(reader, "wrap"), kWraps))
    frame.SetTextWrapType(*wrap);
  using V = ParagraphFrameVerticalPositionType;
  // The word "text" means different things per axis: the paragraph for the vertical anchor here,
  // the column for the horizontal anchor below.
  static constexpr std::pair<std::string_view, V> kVerticalAnchors[] = {
      {"margin", V::Margin}, {"page", V::Page}, {"text", V::Paragraph}};
  if (const auto anchor = FrameValue(importer.ReadAttribute(reader, "vAnchor"), kVerticalAnchors))
    frame.SetVerticalPositionType(*anchor);
  using H = ParagraphFrameHorizontalPositionType;
  static constexpr std::pair<std::string_view, H> kHorizontalAnchors[] = {
      {"margin", H::Margin}, {"page", H::Page}, {"text", H::Column}};
  if (const auto anchor = FrameValue(importer.ReadAttribute(reader, "hAnchor"), kHorizontalAnchors))
    frame.SetHorizontalPositionType(*anchor);
  length("x", &F::SetX);
  using XA = ParagraphFrameHorizontalPositionAlignment;
  static constexpr std::pair<std::string_view, XA> kXAligns[] = {{"center", XA::Center},
                                                                 {"inside", XA::Inside},
                                                                 {"left", XA::Left},
                                                                 {"outside", XA::Outside},
                                                                 {"right", XA::Right}};
  if (const auto align = FrameValue(importer.ReadAttribute(reader, "xAlign"), kXAligns))
    frame.SetHorizontalPositionAlignment(*align);
  length("y", &F::SetY);
  using YA = ParagraphFrameVerticalPositionAlignment;
  static constexpr std::pair<std::string_view, YA> kYAligns[] = {
      {"bottom", YA::Bottom}, {"center", YA::Center},   {"inline", YA::Inline},
      {"inside", YA::Inside}, {"outside", YA::Outside}, {"top", YA::Top}};
  if (const auto align = FrameValue(importer.ReadAttribute(reader, "yAlign"), kYAligns))
    frame.SetVerticalPositionAlignment(*align);
  return nullptr;
}

// The paragraph mark's own rPr, with its character style.
DestinationPtr OnMarkRunStyle(Importer& importer, XmlReader& reader) {
  const std::optional<std::string> id = importer.ReadAttribute(reader, "val");
  if (!id) return nullptr;
  const int32_t index = importer.LookupCharacterStyleIndex(*id);
  if (index >= 0) importer.SetParagraphMarkStyleIndex(index);
  return nullptr;
}

// Reads the formatting of the paragraph mark with the handlers used for runs, by making the mark's
// formatting the current target while the element is open. Only rStyle needs a handler of its own,
// since the mark's style index is stored apart from a run's.
class MarkRunPropertiesDestination final : public RunPropertiesDestination {
 public:
  using RunPropertiesDestination::RunPropertiesDestination;
  void ProcessElementOpen(XmlReader&) override {
    Importer& importer = GetImporter();
    importer.PushRunFormattingTarget(importer.ResetParagraphMarkFormatting());
  }
  // Replaces the base class's close, so the complex-script values are not applied to the mark.
  // They must be taken before the pop, while RunFormatting still refers to the mark; the pop then
  // gives the handlers their previous target back and has to match the push made on opening.
  void ProcessElementClose(XmlReader&) override {
    Importer& importer = GetImporter();
    // A mark's complex-script words change nothing the model keeps.
    importer.TakeComplexScriptFormatting(importer.RunFormatting());
    importer.PopRunFormattingTarget();
  }

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override {
    static const ElementHandlerTable kTable =
        SharedRunPropertiesTable().With({{"rStyle", OnMarkRunStyle}});
    return kTable;
  }
};

}  // namespace

const ElementHandlerTable& DocumentDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable kTable(
      {{"body", Make<BodyDestination>}, {"background", OnDocumentBackground}});
  return kTable;
}

// Block-level content: paragraphs, tables and the wrappers around them, plus marks such as
// bookmarks and permissions that may stand between blocks. A sectPr here describes the body's
// section, while one in pPr goes through OnParagraphSection.
const ElementHandlerTable& BodyDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable kTable({
      {"p", Make<ParagraphDestination>},
      {"tbl", Make<TableDestination>},
      {"sdt", Make<StructuredDocumentDestination>},
      {"customXml", Make<CustomXmlDestination>},
      {"sectPr", OnBodySection},
      {"altChunk", OnAltChunk},
      {"bookmarkStart", OnBookmarkStart},
      {"bookmarkEnd", OnBookmarkEnd},
      {"permStart", OnRangePermissionStart},
      {"permEnd", OnRangePermissionEnd},
  });
  return kTable;
}

namespace {

// What a paragraph holds besides its properties; also the content of the run-level wrappers.
const ElementHandlerTable& ParagraphContentTable() {
  // Because the table is built on first use inside a function, ParagraphDestination can extend it
  // in its own static initialiser without depending on the order in which globals are initialised.
  static const ElementHandlerTable kTable({
      {"r", Make<RunDestination>},
      {"hyperlink", OnHyperlink},
      {"fldSimple", OnFieldSimple},
      {"bookmarkStart", OnBookmarkStart},
      {"bookmarkEnd", OnBookmarkEnd},
      {"permStart", OnRangePermissionStart},
      {"permEnd", OnRangePermissionEnd},
      // The run-level wrappers: their content is read as if they were absent.
      {"smartTag", Make<ParagraphContentDestination>},
      // Revision marks are not kept: inserted and moved text stays as plain text, deleted and
      // moved-away text goes unless the options keep it.
      {"ins", OnInsertedContent},
      {"del", OnDeletedContent},
      {"moveTo", OnInsertedContent},
      {"moveFrom", OnDeletedContent},
      {"dir", Make<ParagraphContentDestination>},
      {"bdo", Make<ParagraphContentDestination>},
      {"sdt", Make<StructuredDocumentDestination>},
      {"customXml", Make<CustomXmlDestination>},
  });
  return kTable;
}

}  // namespace

const ElementHandlerTable& ParagraphContentDestination::GetElementHandlerTable() const {
  return ParagraphContentTable();
}

// Has an entry for the base text only, which is read like ordinary paragraph content. The
// annotation above it has no handler here.
const ElementHandlerTable& RubyDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable kTable({{"rubyBase", Make<ParagraphContentDestination>}});
  return kTable;
}

// Counts the revision element once, however many runs it holds, and then reads its content as if
// the wrapper were absent.
DestinationPtr OnInsertedContent(Importer& importer, XmlReader&) {
  ++importer.Model().Flags().UnkeptContent().tracked_changes;
  return std::make_shared<ParagraphContentDestination>(importer);
}

DestinationPtr OnDeletedContent(Importer& importer, XmlReader&) {
  // The count comes before the option is tested, so a deletion whose text is dropped is still
  // reported as a tracked change that was not kept.
  ++importer.Model().Flags().UnkeptContent().tracked_changes;
  if (importer.IgnoreDeletedText()) return nullptr;
  return std::make_shared<ParagraphContentDestination>(importer);
}

// Opening and closing form a pair: BeginParagraph must run before any child is handled, because
// pPr and the runs write into the paragraph state held by the importer.
void ParagraphDestination::ProcessElementOpen(XmlReader&) { GetImporter().BeginParagraph(); }

void ParagraphDestination::ProcessElementClose(XmlReader&) { GetImporter().EndParagraph(); }

// Adds pPr to the shared content table. The wrappers such as ins or smartTag use the shared table
// without it, so paragraph properties are read only directly under the paragraph.
const ElementHandlerTable& ParagraphDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable kTable =
      ParagraphContentTable().With({{"pPr", Make<ParagraphPropertiesDestination>}});
  return kTable;
}

void ParagraphPropertiesDestination::ProcessElementOpen(XmlReader&) {
  GetImporter().BeginParagraphProperties();
}

// The children may be handled in any order as far as their setters touch different properties. The
// style, list, tab and frame handlers store their values in the importer itself.
const ElementHandlerTable& ParagraphPropertiesDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable kTable({
      {"rPr", Make<MarkRunPropertiesDestination>},
      {"tabs", Make<TabsDestination>},
      {"framePr", OnFrame},
      {"pBdr", Make<ParagraphBordersDestination>},
      {"supressLineNumbers", OnParagraphFlag<&IParagraphProperties::SetSuppressLineNumbers>},
      {"jc", OnAlignment},
      {"ind", OnIndentation},
      {"spacing", OnSpacing},
      {"keepNext", OnParagraphFlag<&IParagraphProperties::SetKeepWithNext>},
      {"keepLines", OnParagraphFlag<&IParagraphProperties::SetKeepLinesTogether>},
      {"pageBreakBefore", OnParagraphFlag<&IParagraphProperties::SetPageBreakBefore>},
      {"widowControl", OnParagraphFlag<&IParagraphProperties::SetWidowOrphanControl>},
      {"contextualSpacing", OnParagraphFlag<&IParagraphProperties::SetContextualSpacing>},
      {"suppressAutoHyphens", OnParagraphFlag<&IParagraphProperties::SetSuppressHyphenation>},
      {"bidi", OnParagraphFlag<&IParagraphProperties::SetRightToLeft>},
      {"suppressLineNumbers", OnParagraphFlag<&IParagraphProperties::SetSuppressLineNumbers>},
      {"outlineLvl", OnOutlineLevel},
      {"pStyle", OnParagraphStyle},
      {"numPr", Make<NumberingPropertiesDestination>},
      {"shd", OnShading},
      {"sectPr", OnParagraphSection},
  });
  return kTable;
}

// Different elements share handlers where the model has one form for them: ptab is read as a plain
// tab, pict and object both go to the VML handler, and instrText is inserted as text in the same
// way as t.
const ElementHandlerTable& RunDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable kTable({
      {"rPr", Make<RunPropertiesDestination>},
      {"ruby", Make<RubyDestination>},
      {"t", Make<TextDestination>},
      {"delText", OnDeletedText},
      {"instrText", Make<TextDestination>},
      {"tab", OnTab},
      {"ptab", OnTab},
      {"br", OnBreak},
      {"cr", OnCarriageReturn},
      {"noBreakHyphen", OnNoBreakHyphen},
      {"softHyphen", OnSoftHyphen},
      {"sym", OnSymbol},
      {"spr", OnSeparator},
      {"fldChar", OnFieldCharacter},
      {"drawing", OnDrawing},
      {"pict", OnVmlPicture},
      {"object", OnVmlPicture},
      {"footnoteReference", OnFootNoteReference},
      {"endnoteReference", OnEndNoteReference},
      {"footnoteRef", OnFootNoteSelfReference},
      {"endnoteRef", OnEndNoteSelfReference},
  });
  return kTable;
}

// Resets the formatting before rPr is read, so a run without properties does not inherit those of
// the run before it.
void RunDestination::ProcessElementOpen(XmlReader&) { GetImporter().ResetRunFormatting(); }

// Decides whether a choice branch can be read, by comparing only the end of the namespace URI and
// ignoring ASCII case. Whatever precedes the suffix does not matter. The strings are converted
// first because the comparison works on UTF-16.
bool RunDestination::IsChoiceNamespaceSupported(std::string_view namespace_uri) {
  auto ends_with = [&](std::string_view suffix) {
    // Must come before the substr: the sizes are unsigned, so for a URI shorter than the suffix
    // the subtraction would wrap to a huge offset and substr would throw.
    if (namespace_uri.size() < suffix.size()) return false;
    const std::string_view tail = namespace_uri.substr(namespace_uri.size() - suffix.size());
    return EqualsIgnoringAsciiCase(Utf8ToUtf16(tail), Utf8ToUtf16(suffix));
  };
  return ends_with("/office/word/2010/wordprocessingShape") || ends_with("pic");
}

// The handlers common to runs, paragraph marks and the targeted run properties; each of those adds
// what differs, such as its rStyle. The entries rtl and cs write the same complex-script flag, so
// the later of the two counts.
const ElementHandlerTable& SharedRunPropertiesTable() {
  static const ElementHandlerTable kTable({
      {"b", OnBold},
      {"i", OnItalic},
      {"caps", OnCaps},
      {"vanish", OnHidden},
      {"color", OnColor},
      {"highlight", OnHighlight},
      {"shd", OnRunShading},
      {"strike", OnStrike},
      {"dstrike", OnDoubleStrike},
      {"u", OnUnderline},
      {"sz", OnSize},
      {"szCs", OnComplexScriptSize},
      {"bCs", OnComplexScriptFlag<&Importer::ComplexScriptFormatting::bold>},
      {"iCs", OnComplexScriptFlag<&Importer::ComplexScriptFormatting::italic>},
      {"rtl", OnComplexScriptFlag<&Importer::ComplexScriptFormatting::complex_script>},
      {"cs", OnComplexScriptFlag<&Importer::ComplexScriptFormatting::complex_script>},
      {"vertAlign", OnVerticalAlign},
      {"rFonts", OnFonts<false>},
      {"noProof", OnNoProof},
  });
  return kTable;
}

// The complex-script values can be applied only here, because rtl or cs may follow bCs or szCs and
// the full set is known only once all children are read.
void RunPropertiesDestination::ProcessElementClose(XmlReader&) {
  GetImporter().ApplyRunComplexScriptFormatting();
}

const ElementHandlerTable& RunPropertiesDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable kTable =
      SharedRunPropertiesTable().With({{"rStyle", OnRunStyle}});
  return kTable;
}

// For the document defaults rFonts is bound to the variant that supplies a font name when none is
// given. Elsewhere the shared table is used as it is, and an element without a name leaves the
// target's font alone.
const ElementHandlerTable& TargetRunPropertiesDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable kDefaults =
      SharedRunPropertiesTable().With({{"rFonts", OnFonts<true>}});
  return defaults_ ? kDefaults : SharedRunPropertiesTable();
}

// Borrows the importer's paragraph state to collect properties for an object that is not a
// paragraph; starting a paragraph here prepares that state before the children add setters to it.
void TargetParagraphPropertiesDestination::ProcessElementOpen(XmlReader&) {
  GetImporter().BeginParagraph();
}

// Runs the collected setters on the target instead of ending a paragraph. Tabs are copied
// separately since they are not setters, and only if the caller gave a place for them and at least
// one stop was read; otherwise the target's tabs stay unchanged.
void TargetParagraphPropertiesDestination::ProcessElementClose(XmlReader&) {
  Importer& importer = GetImporter();
  importer.ApplyParagraphSetters(*target_);
  if (tabs_ != nullptr && importer.ParagraphTabs().Count() > 0)
    tabs_->SetTabs(importer.ParagraphTabs());
}

void TargetRunPropertiesDestination::ProcessElementOpen(XmlReader&) {
  Importer& importer = GetImporter();
  // The complex-script words start afresh: a record left by an object gone before (a table
  // style's condition) may sit at this target's address.
  importer.TakeComplexScriptFormatting(*target_);
  // From here the shared run handlers write to the target instead of the current run, until the
  // matching pop on closing.
  importer.PushRunFormattingTarget(*target_);
}

// Only restores the previous target. Unlike the paragraph mark's close, it does not take the
// complex-script record, which therefore outlives this element.
void TargetRunPropertiesDestination::ProcessElementClose(XmlReader&) {
  GetImporter().PopRunFormattingTarget();
}

// Works in two passes: first the blanks are tidied unless the element preserves them, then control
// characters are translated. Without preservation, a value of two spaces, "a", a tab, "b" and a
// line feed becomes "a b"; with it, the spaces and the tab stay and the line feed becomes a line
// break.
bool TextDestination::ProcessText(XmlReader& reader) {
  Importer& importer = GetImporter();
  std::u16string value = reader.Value();
  if (!reader.IsSpacePreserved()) {
    // Outside xml:space="preserve" the ends are trimmed and inner tabs and line feeds are blanks.
    auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    size_t first = 0;
    size_t last = value.size();
    while (first < last && blank(value[first])) ++first;
    while (last > first && blank(value[last - 1])) --last;
    value = value.substr(first, last - first);
    for (char16_t& c : value) {
      if (c == u'\t' || c == u'\n') c = u' ';
    }
  }
  std::u16string text;
  text.reserve(value.size());
  // The output is built separately because two input characters can become one and others
  // disappear. CR LF LF gives two breaks: the first pair differs and is merged, while the last LF
  // stands alone. Two equal characters in a row are never merged.
  for (size_t i = 0; i < value.size(); ++i) {
    const char16_t c = value[i];
    if (c == u'\r' || c == u'\n') {
      // CR LF (or LF CR) is one line break.
      if (i + 1 < value.size() && value[i + 1] != c &&
          (value[i + 1] == u'\r' || value[i + 1] == u'\n')) {
        ++i;
      }
      text.push_back(u'\x000B');
    } else if (c == u'\x001E') {
      // U+001E becomes a plain hyphen, the same result as a noBreakHyphen element.
      text.push_back(u'-');
    } else if (c >= 0x20 || c == u'\t') {
      // Other characters below U+0020 are dropped. OnBreak and OnSoftHyphen insert some of these
      // codes as marks, for example U+000C for a page break, so letting them through from raw text
      // would create marks the document has no element for.
      text.push_back(c);
    }
  }
  importer.InsertText(text);
  return true;
}

}  // namespace qw::docx
