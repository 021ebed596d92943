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
#include "model/core/unit_converters.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "platform/xml/xml_reader.h"

namespace qw::docx {

namespace {

template <typename T>
DestinationPtr Make(Importer& importer, XmlReader&) {
  return std::make_shared<T>(importer);
}

DestinationPtr MakeStructuredDocument(Importer& importer, XmlReader&) {
  return std::make_shared<StructuredDocumentDestination>(importer);
}

DestinationPtr MakeCustomXml(Importer& importer, XmlReader&) {
  return std::make_shared<CustomXmlDestination>(importer);
}

// The run-level wrappers whose content is read as if they were absent.
DestinationPtr MakeParagraphContent(Importer& importer, XmlReader&) {
  return std::make_shared<ParagraphContentDestination>(importer);
}

DestinationPtr InsertCharacter(Importer& importer, char16_t character) {
  importer.InsertText(std::u16string_view(&character, 1));
  return nullptr;
}

DestinationPtr OnTab(Importer& importer, XmlReader&) { return InsertCharacter(importer, u'\t'); }

DestinationPtr OnBreak(Importer& importer, XmlReader& reader) {
  const std::string type = importer.ReadAttribute(reader, "type").value_or("");
  // A page break is U+000C, a column break U+000E; any other break (text wrapping) a line break.
  if (type == "page") return InsertCharacter(importer, u'\x000C');
  if (type == "column") return InsertCharacter(importer, u'\x000E');
  return InsertCharacter(importer, u'\x000B');
}

DestinationPtr OnCarriageReturn(Importer& importer, XmlReader&) {
  return InsertCharacter(importer, u'\x000B');
}

DestinationPtr OnNoBreakHyphen(Importer& importer, XmlReader&) {
  return InsertCharacter(importer, u'-');
}

DestinationPtr OnSoftHyphen(Importer& importer, XmlReader&) {
  return InsertCharacter(importer, u'\x001F');
}

DestinationPtr OnSymbol(Importer& importer, XmlReader& reader) {
  const std::optional<std::string> font = importer.ReadAttribute(reader, "font");
  std::string code = importer.ReadAttribute(reader, "char").value_or("");
  while (!code.empty() && code.back() == ' ') code.pop_back();
  while (!code.empty() && code.front() == ' ') code.erase(code.begin());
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
  const CharacterFormattingBase saved(formatting);
  formatting.SetFontName(Utf8ToUtf16(*font));
  InsertCharacter(importer, static_cast<char16_t>(value));
  importer.PositionRunFormatting().CopyFrom(saved);
  return nullptr;
}

// Run properties.
DestinationPtr OnBold(Importer& importer, XmlReader& reader) {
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
  importer.RunFormatting().SetFontStrikeoutType(
      importer.GetOnOffValue(reader, "val", true) ? StrikeoutType::Single : StrikeoutType::None);
  return nullptr;
}

DestinationPtr OnDoubleStrike(Importer& importer, XmlReader& reader) {
  importer.RunFormatting().SetFontStrikeoutType(
      importer.GetOnOffValue(reader, "val", true) ? StrikeoutType::Double : StrikeoutType::None);
  return nullptr;
}

DestinationPtr OnUnderline(Importer& importer, XmlReader& reader) {
  const std::string value = importer.ReadAttribute(reader, "val").value_or("single");
  if (value == "none") {
    importer.RunFormatting().SetFontUnderlineType(UnderlineType::None);
  } else if (value == "words") {
    importer.RunFormatting().SetFontUnderlineType(UnderlineType::Single);
    importer.RunFormatting().SetUnderlineWordsOnly(true);
  } else {
    importer.RunFormatting().SetFontUnderlineType(UnderlineType::Single);
  }
  return nullptr;
}

DestinationPtr OnSize(Importer& importer, XmlReader& reader) {
  const int32_t size = importer.GetWpSTIntegerValue(reader, "val", 0);
  // Half-points, held to what the model can show.
  if (size > 0) importer.RunFormatting().SetDoubleFontSize(std::min(size, 3276));
  return nullptr;
}

DestinationPtr OnColor(Importer& importer, XmlReader& reader) {
  const std::optional<std::string> value = importer.ReadAttribute(reader, "val");
  if (!value) return nullptr;
  if (*value == "auto") {
    importer.RunFormatting().SetForeColor(0);
    return nullptr;
  }
  if (value->size() != 6) return nullptr;
  uint32_t rgb = 0;
  for (const char c : *value) {
    const int digit = HexDigit(static_cast<char16_t>(c));
    if (digit < 0) return nullptr;
    rgb = rgb * 16 + static_cast<uint32_t>(digit);
  }
  importer.RunFormatting().SetForeColor(0xFF000000U | rgb);
  return nullptr;
}

DestinationPtr OnFonts(Importer& importer, XmlReader& reader) {
  std::optional<std::string> name = importer.ReadAttribute(reader, "ascii");
  if (!name) name = importer.ReadAttribute(reader, "hAnsi");
  if (!name) name = importer.ReadAttribute(reader, "cs");
  if (!name) name = importer.ReadAttribute(reader, "eastAsia");
  if (name && !name->empty()) importer.RunFormatting().SetFontName(Utf8ToUtf16(*name));
  return nullptr;
}

DestinationPtr OnVerticalAlign(Importer& importer, XmlReader& reader) {
  const std::string value = importer.ReadAttribute(reader, "val").value_or("");
  CharacterFormattingScript script = CharacterFormattingScript::Normal;
  if (value == "superscript") script = CharacterFormattingScript::Superscript;
  if (value == "subscript") script = CharacterFormattingScript::Subscript;
  importer.RunFormatting().SetScript(script);
  return nullptr;
}

// Paragraph properties, kept until the paragraph ends.
int32_t Twips(Importer& importer, int32_t twips) {
  return importer.UnitConverter().TwipsToModelUnits(twips);
}

DestinationPtr OnAlignment(Importer& importer, XmlReader& reader) {
  const std::string value = importer.ReadAttribute(reader, "val").value_or("");
  ParagraphAlignment alignment;
  if (value == "left" || value == "start") {
    alignment = ParagraphAlignment::Left;
  } else if (value == "right" || value == "end") {
    alignment = ParagraphAlignment::Right;
  } else if (value == "center") {
    alignment = ParagraphAlignment::Center;
  } else if (value == "both" || value == "distribute") {
    alignment = ParagraphAlignment::Justify;
  } else {
    return nullptr;
  }
  importer.AddParagraphSetter([alignment](IParagraphProperties& p) { p.SetAlignment(alignment); });
  return nullptr;
}

// A paragraph length in twips from the attribute, set only where the element carries it.
void SetTwipsFromAttribute(Importer& importer, XmlReader& reader, std::string_view name,
                           void (IParagraphProperties::*set)(int32_t),
                           int32_t minimum = INT32_MIN + 1) {
  constexpr int32_t kNone = INT32_MIN;
  const int32_t raw = importer.GetWpSTIntegerValue(reader, name, kNone);
  if (raw == kNone || raw < minimum) return;
  const int32_t value = Twips(importer, raw);
  importer.AddParagraphSetter([value, set](IParagraphProperties& p) { (p.*set)(value); });
}

DestinationPtr OnIndentation(Importer& importer, XmlReader& reader) {
  constexpr int32_t kNone = INT32_MIN;
  SetTwipsFromAttribute(importer, reader, "left", &IParagraphProperties::SetLeftIndent);
  SetTwipsFromAttribute(importer, reader, "right", &IParagraphProperties::SetRightIndent);
  const int32_t first_line = importer.GetWpSTIntegerValue(reader, "firstLine", kNone);
  const int32_t hanging = importer.GetWpSTIntegerValue(reader, "hanging", kNone);
  // A hanging indent wins over a first-line one; a negative first line hangs.
  if (hanging != kNone || first_line != kNone) {
    ParagraphFirstLineIndent type = ParagraphFirstLineIndent::Hanging;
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
  float value = static_cast<float>(static_cast<double>(line) / 240.0);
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
    if (type != ParagraphLineSpacing::Single && type != ParagraphLineSpacing::Sesquialteral &&
        type != ParagraphLineSpacing::Double) {
      p.SetLineSpacing(value);
    }
  });
  return nullptr;
}

template <void (IParagraphProperties::*Set)(bool)>
DestinationPtr OnParagraphFlag(Importer& importer, XmlReader& reader) {
  const bool value = importer.GetOnOffValue(reader, "val", true);
  importer.AddParagraphSetter([value](IParagraphProperties& p) { (p.*Set)(value); });
  return nullptr;
}

DestinationPtr OnOutlineLevel(Importer& importer, XmlReader& reader) {
  const int32_t level = importer.GetWpSTIntegerValue(reader, "val", 9);
  // Levels 0 to 8 are headings' levels 1 to 9; anything else is body text (0).
  const int32_t value = level >= 0 && level < 9 ? level + 1 : 0;
  importer.AddParagraphSetter([value](IParagraphProperties& p) { p.SetOutlineLevel(value); });
  return nullptr;
}

DestinationPtr OnParagraphStyle(Importer& importer, XmlReader& reader) {
  const std::optional<std::string> id = importer.ReadAttribute(reader, "val");
  if (!id) return nullptr;
  const int32_t index = importer.LookupParagraphStyleIndex(*id);
  if (index >= 0) importer.SetParagraphStyleIndex(index);
  return nullptr;
}

DestinationPtr OnRunStyle(Importer& importer, XmlReader& reader) {
  const std::optional<std::string> id = importer.ReadAttribute(reader, "val");
  if (!id) return nullptr;
  const int32_t index = importer.LookupCharacterStyleIndex(*id);
  if (index >= 0) importer.SetRunCharacterStyleIndex(index);
  return nullptr;
}

DestinationPtr OnListLevel(Importer& importer, XmlReader& reader) {
  importer.SetParagraphListLevel(importer.GetWpSTIntegerValue(reader, "val", 0));
  return nullptr;
}

DestinationPtr OnNumberingId(Importer& importer, XmlReader& reader) {
  const int32_t id = importer.GetWpSTIntegerValue(reader, "val", Importer::kNoNumbering);
  if (id != Importer::kNoNumbering) importer.SetParagraphNumberingId(id);
  return nullptr;
}

class NumberingPropertiesDestination final : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override {
    static const ElementHandlerTable table({{"ilvl", OnListLevel}, {"numId", OnNumberingId}});
    return table;
  }
};

DestinationPtr OnAltChunk(Importer& importer, XmlReader& reader) {
  if (const std::optional<std::string> id = reader.GetAttribute("id", kRelationshipsNamespace)) {
    importer.AddAltChunk(*id);
  }
  return nullptr;
}

DestinationPtr OnBodySection(Importer& importer, XmlReader&) {
  return std::make_shared<SectionDestination>(importer, false);
}

DestinationPtr OnParagraphSection(Importer& importer, XmlReader&) {
  return std::make_shared<SectionDestination>(importer, true);
}

DestinationPtr OnShading(Importer& importer, XmlReader& reader) {
  const std::optional<std::string> fill = importer.ReadAttribute(reader, "fill");
  if (!fill || fill->size() != 6) return nullptr;
  uint32_t rgb = 0;
  for (const char c : *fill) {
    const int digit = HexDigit(static_cast<char16_t>(c));
    if (digit < 0) return nullptr;
    rgb = rgb * 16 + static_cast<uint32_t>(digit);
  }
  const uint32_t color = 0xFF000000U | rgb;
  importer.AddParagraphSetter([color](IParagraphProperties& p) { p.SetBackColor(color); });
  return nullptr;
}

}  // namespace

const ElementHandlerTable& DocumentDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable table({{"body", Make<BodyDestination>}});
  return table;
}

const ElementHandlerTable& BodyDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable table({
      {"p", Make<ParagraphDestination>},
      {"tbl", Make<TableDestination>},
      {"sdt", MakeStructuredDocument},
      {"customXml", MakeCustomXml},
      {"sectPr", OnBodySection},
      {"altChunk", OnAltChunk},
      {"bookmarkStart", OnBookmarkStart},
      {"bookmarkEnd", OnBookmarkEnd},
      {"permStart", OnRangePermissionStart},
      {"permEnd", OnRangePermissionEnd},
  });
  return table;
}

const ElementHandlerTable& ParagraphContentDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable table({
      {"r", Make<RunDestination>},
      {"hyperlink", OnHyperlink},
      {"fldSimple", OnFieldSimple},
      {"bookmarkStart", OnBookmarkStart},
      {"bookmarkEnd", OnBookmarkEnd},
      {"permStart", OnRangePermissionStart},
      {"permEnd", OnRangePermissionEnd},
      {"smartTag", MakeParagraphContent},
      // Revision marks are not kept: inserted and deleted text both stay as plain text.
      {"ins", MakeParagraphContent},
      {"del", MakeParagraphContent},
      {"moveTo", MakeParagraphContent},
      {"moveFrom", MakeParagraphContent},
      {"dir", MakeParagraphContent},
      {"bdo", MakeParagraphContent},
      {"sdt", MakeStructuredDocument},
      {"customXml", MakeCustomXml},
  });
  return table;
}

void ParagraphDestination::ProcessElementOpen(XmlReader&) { GetImporter().BeginParagraph(); }

void ParagraphDestination::ProcessElementClose(XmlReader&) { GetImporter().EndParagraph(); }

const ElementHandlerTable& ParagraphDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable table({
      {"pPr", Make<ParagraphPropertiesDestination>},
      {"r", Make<RunDestination>},
      {"hyperlink", OnHyperlink},
      {"fldSimple", OnFieldSimple},
      {"bookmarkStart", OnBookmarkStart},
      {"bookmarkEnd", OnBookmarkEnd},
      {"permStart", OnRangePermissionStart},
      {"permEnd", OnRangePermissionEnd},
      {"smartTag", MakeParagraphContent},
      {"ins", MakeParagraphContent},
      {"del", MakeParagraphContent},
      {"moveTo", MakeParagraphContent},
      {"moveFrom", MakeParagraphContent},
      {"dir", MakeParagraphContent},
      {"bdo", MakeParagraphContent},
      {"sdt", MakeStructuredDocument},
      {"customXml", MakeCustomXml},
  });
  return table;
}

const ElementHandlerTable& ParagraphPropertiesDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable table({
      {"jc", OnAlignment},
      {"ind", OnIndentation},
      {"spacing", OnSpacing},
      {"keepNext", OnParagraphFlag<&IParagraphProperties::SetKeepWithNext>},
      {"keepLines", OnParagraphFlag<&IParagraphProperties::SetKeepLinesTogether>},
      {"pageBreakBefore", OnParagraphFlag<&IParagraphProperties::SetPageBreakBefore>},
      {"widowControl", OnParagraphFlag<&IParagraphProperties::SetWidowOrphanControl>},
      {"contextualSpacing", OnParagraphFlag<&IParagraphProperties::SetContextualSpacing>},
      {"suppressAutoHyphens", OnParagraphFlag<&IParagraphProperties::SetSuppressHyphenation>},
      {"suppressLineNumbers", OnParagraphFlag<&IParagraphProperties::SetSuppressLineNumbers>},
      {"outlineLvl", OnOutlineLevel},
      {"pStyle", OnParagraphStyle},
      {"numPr", Make<NumberingPropertiesDestination>},
      {"shd", OnShading},
      {"sectPr", OnParagraphSection},
  });
  return table;
}

const ElementHandlerTable& RunDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable table({
      {"rPr", Make<RunPropertiesDestination>},
      {"t", Make<TextDestination>},
      {"delText", Make<TextDestination>},
      {"instrText", Make<TextDestination>},
      {"tab", OnTab},
      {"ptab", OnTab},
      {"br", OnBreak},
      {"cr", OnCarriageReturn},
      {"noBreakHyphen", OnNoBreakHyphen},
      {"softHyphen", OnSoftHyphen},
      {"sym", OnSymbol},
      {"fldChar", OnFieldCharacter},
      {"drawing", OnDrawing},
      {"pict", OnVmlPicture},
      {"object", OnVmlPicture},
      {"footnoteReference", OnFootNoteReference},
      {"endnoteReference", OnEndNoteReference},
      {"footnoteRef", OnFootNoteSelfReference},
      {"endnoteRef", OnEndNoteSelfReference},
  });
  return table;
}

void RunDestination::ProcessElementOpen(XmlReader&) { GetImporter().ResetRunFormatting(); }

bool RunDestination::IsChoiceNamespaceSupported(std::string_view namespace_uri) {
  auto ends_with = [&](std::string_view suffix) {
    if (namespace_uri.size() < suffix.size()) return false;
    const std::string_view tail = namespace_uri.substr(namespace_uri.size() - suffix.size());
    return EqualsIgnoringAsciiCase(Utf8ToUtf16(tail), Utf8ToUtf16(suffix));
  };
  return ends_with("/office/word/2010/wordprocessingShape") || ends_with("pic");
}

const ElementHandlerTable& RunPropertiesDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable table({
      {"b", OnBold},
      {"i", OnItalic},
      {"vanish", OnHidden},
      {"caps", OnCaps},
      {"strike", OnStrike},
      {"dstrike", OnDoubleStrike},
      {"u", OnUnderline},
      {"sz", OnSize},
      {"color", OnColor},
      {"rFonts", OnFonts},
      {"vertAlign", OnVerticalAlign},
      {"rStyle", OnRunStyle},
  });
  return table;
}

void TargetParagraphPropertiesDestination::ProcessElementOpen(XmlReader&) {
  GetImporter().BeginParagraph();
}

void TargetParagraphPropertiesDestination::ProcessElementClose(XmlReader&) {
  GetImporter().ApplyParagraphSetters(*target_);
}

void TargetRunPropertiesDestination::ProcessElementOpen(XmlReader&) {
  GetImporter().PushRunFormattingTarget(*target_);
}

void TargetRunPropertiesDestination::ProcessElementClose(XmlReader&) {
  GetImporter().PopRunFormattingTarget();
}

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
      text.push_back(u'-');
    } else if (c >= 0x20 || c == u'\t') {
      text.push_back(c);
    }
  }
  importer.InsertText(text);
  return true;
}

}  // namespace qw::docx
