/*
 * Routes RTF control words, symbols and characters to the object that is reading the current
 * group, and implements the readers for skipped groups, string values, the font and colour tables
 * and document variables. Public Process* calls go to an overridable *Core method and then mark
 * the destination as non-empty. Keywords are looked up in a destination's own table before the
 * shared default one, and the handlers act on the Importer by switching its parsing state, code
 * page or current destination. The tables gather one entry at a time in member fields and store it
 * in the document properties when a semicolon arrives.
 */
#include "formats/rtf/import/destination_base.h"

#include <algorithm>

#include "base/code_page.h"
#include "formats/rtf/import/destination_piece_table.h"
#include "formats/rtf/import/importer.h"
#include "formats/rtf/import/mark_destinations.h"
#include "model/document/field_document_variables.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/document_settings.h"
#include "model/story/simple_document_model.h"

namespace qw::rtf {
namespace {

// A result of 0 is taken to mean that the charset has no code page of its own. The system ANSI
// page then stands in, so for such charsets the outcome depends on the machine.
int32_t CodePageOfCharset(int32_t charset) {
  const int32_t code_page = CharsetToCodePage(charset);
  return code_page != 0 ? code_page : SystemAnsiCodePage();
}

// ---------------------------------------------------------------------------------------------
// The reader's own control words and symbols

// A negative count carries no data, as 0 does: the file still reads.
void BinKeywordHandler(Importer& importer, int32_t value, bool has_value) {
  if (has_value && value > 0) {
    importer.SetBinCharCount(value);
    importer.StateManager().SetParsingState(ParsingState::BinData);
  } else {
    importer.CountSkippedCharacter();
  }
}

// The new destination takes over from the current one, so the words and characters after \colortbl
// reach it and not the destination that looked the keyword up.
void ColorTableKeywordHandler(Importer& importer, int32_t, bool) {
  importer.SetDestination(std::make_unique<ColorTableDestination>(importer));
}

// The false marks the outer table. Groups inside it are read by clones made with true, which
// changes when an entry is stored; see AddFontInfo.
void FontTableKeywordHandler(Importer& importer, int32_t, bool) {
  importer.SetDestination(std::make_unique<FontTableDestination>(importer, false));
}

void UserTableKeywordHandler(Importer& importer, int32_t, bool) {
  importer.SetDestination(std::make_unique<UserTableDestination>(importer));
}

// Changes just the current code page. The document's default stays as it was, unlike with \mac,
// \pc, \pca and \ansicpg.
void AnsiKeywordHandler(Importer& importer, int32_t, bool) {
  importer.SetCodePage(DefaultRtfCodePage());
}

// The default has to change along with the current page: the font table goes back to the default
// after each entry and again at its end, which would undo a change made to the current page alone.
void SetBothCodePages(Importer& importer, int32_t code_page) {
  importer.DocumentProperties().SetDefaultCodePage(code_page);
  importer.SetCodePage(code_page);
}

void MacKeywordHandler(Importer& importer, int32_t, bool) { SetBothCodePages(importer, 10000); }
void PcKeywordHandler(Importer& importer, int32_t, bool) { SetBothCodePages(importer, 437); }
void PcaKeywordHandler(Importer& importer, int32_t, bool) { SetBothCodePages(importer, 850); }

// Without a number there is no page to select, so the keyword is accepted and changes nothing.
void AnsiCodePageKeywordHandler(Importer& importer, int32_t value, bool has_value) {
  if (has_value) SetBothCodePages(importer, value);
}

// The bare word turns hyphenation on, as does any non-zero number; just an explicit \hyphauto0
// turns it off.
void HyphAutoKeywordHandler(Importer& importer, int32_t value, bool has_value) {
  importer.DocumentSettings().SetHyphenateDocument(!(has_value && value == 0));
}

// Consumes no digits itself. It only changes the parsing state, and the hex digits are read under
// that state afterwards.
void HexCharHandler(Importer& importer, char16_t) {
  importer.StateManager().SetParsingState(ParsingState::HexData);
}

void OptionalGroupHandler(Importer& importer, char16_t) { importer.MarkOptionalGroup(); }

void EscapedBackslashHandler(Importer& importer, char16_t ch) { importer.ParseEscapedChar(ch); }

void UnicodeKeywordHandler(Importer& importer, int32_t value, bool) {
  importer.ParseUnicodeKeyword(value);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Destination base

DestinationBase::DestinationBase(Importer& importer)
    : importer_(&importer), piece_table_(&importer.PieceTable()) {
  // A new destination never shares the decoder of the group it interrupts.
  importer.Position().RenewRtfFormattingInfo();
}

DestinationBase::~DestinationBase() = default;

// Puts a used destination back to where the constructor leaves the base part. The piece table is
// fetched again because the importer's current one may differ from the one this object was built
// with.
void DestinationBase::Restart() {
  piece_table_ = &importer_->PieceTable();
  non_empty_ = false;
  importer_->Position().RenewRtfFormattingInfo();
}

// Keywords that work in any destination unless it overrides ProcessKeywordCore or lists the same
// word in its own table. The table is built on first use and shared by all destinations.
const KeywordTranslatorTable& DestinationBase::DefaultKeywordHT() {
  static const KeywordTranslatorTable kTable({
      {"bin", BinKeywordHandler},
      {"colortbl", ColorTableKeywordHandler},
      {"fonttbl", FontTableKeywordHandler},
      {"protusertbl", UserTableKeywordHandler},
      {"ansi", AnsiKeywordHandler},
      {"mac", MacKeywordHandler},
      {"pc", PcKeywordHandler},
      {"pca", PcaKeywordHandler},
      {"ansicpg", AnsiCodePageKeywordHandler},
      {"hyphauto", HyphAutoKeywordHandler},
  });
  return kTable;
}

const ControlCharTranslatorTable& DestinationBase::DefaultControlCharHT() {
  static const ControlCharTranslatorTable kTable({
      {u'\'', HexCharHandler},
      {u'*', OptionalGroupHandler},
  });
  return kTable;
}

void DestinationBase::ProcessBinChar(uint8_t byte) {
  ProcessBinCharCore(byte);
  non_empty_ = true;
}

void DestinationBase::ProcessChar(char16_t ch) {
  ProcessCharCore(ch);
  non_empty_ = true;
}

void DestinationBase::ProcessControlChar(char16_t ch) {
  ProcessControlCharCore(ch);
  non_empty_ = true;
}

// The result tells the caller whether the keyword was recognised. Even an unrecognised one marks
// the destination as non-empty.
bool DestinationBase::ProcessKeyword(std::string_view keyword, int32_t parameter_value,
                                     bool has_parameter) {
  const bool result = ProcessKeywordCore(keyword, parameter_value, has_parameter);
  non_empty_ = true;
  return result;
}

void DestinationBase::ProcessText(std::u16string_view text) {
  ProcessTextCore(text);
  non_empty_ = true;
}

void DestinationBase::BeforeNestedGroupFinished(DestinationBase& nested) {
  BeforeNestedGroupFinishedCore(nested);
  non_empty_ = true;
}

// A symbol found in neither table is dropped silently; there is no result to report it, unlike
// with keywords.
void DestinationBase::ProcessControlCharCore(char16_t ch) {
  TranslateControlCharEvent handler = nullptr;
  if (const ControlCharTranslatorTable* own = ControlCharHT()) handler = own->TryGetValue(ch);
  if (!handler) handler = DefaultControlCharHT().TryGetValue(ch);
  if (handler) handler(*importer_, ch);
}

// The destination's own table wins over the default one. In a string value, for example, "u" comes
// from its own table, "bin" is found in the defaults, and a word in neither gives false.
bool DestinationBase::ProcessKeywordCore(std::string_view keyword, int32_t parameter_value,
                                         bool has_parameter) {
  TranslateKeywordEvent handler = nullptr;
  if (const KeywordTranslatorTable* own = KeywordHT()) handler = own->TryGetValue(keyword);
  if (!handler) handler = DefaultKeywordHT().TryGetValue(keyword);
  if (!handler) return false;
  handler(*importer_, parameter_value, has_parameter);
  return true;
}

// ---------------------------------------------------------------------------------------------
// String values

std::unique_ptr<DestinationBase> StringValueDestination::CreateClone() {
  // A nested group starts with the text collected so far: in "ab{c}" the clone begins with "ab"
  // and adds to it. CreateEmptyClone lets each subclass supply an object of its own type.
  std::unique_ptr<StringValueDestination> clone = CreateEmptyClone();
  clone->value_ = value_;
  return clone;
}

// The text ends at the first semicolon, which is itself left out: "abc;def" gives "abc", and ";"
// gives an empty string. Without a semicolon the whole text is returned.
std::u16string StringValueDestination::Value() const {
  const size_t end = value_.find(u';');
  return end == std::u16string::npos ? value_ : value_.substr(0, end);
}

// The escaped backslash is listed here because the default table has no entry for it, so it would
// otherwise vanish from the value.
const ControlCharTranslatorTable* StringValueDestination::ControlCharHT() const {
  static const ControlCharTranslatorTable kTable({
      {u'\'', HexCharHandler},
      {u'\\', EscapedBackslashHandler},
  });
  return &kTable;
}

const KeywordTranslatorTable* StringValueDestination::KeywordHT() const {
  static const KeywordTranslatorTable kTable({{"u", UnicodeKeywordHandler}});
  return &kTable;
}

// ---------------------------------------------------------------------------------------------
// Skipped groups

SkipDestination::SkipDestination(Importer& importer) : DestinationBase(importer) {
  // The base constructor has already renewed the formatting info, so the flag is set on the info
  // that belongs to this group.
  importer.Position().RtfFormattingInfo().SetSkipsText(true);
}

SkipDestination::~SkipDestination() = default;

// Groups inside a skipped group are skipped as well.
std::unique_ptr<DestinationBase> SkipDestination::CreateClone() {
  return GetImporter().NewSkipDestination();
}

void SkipDestination::Reuse() {
  // Must come before the flag is set, because Restart renews the formatting info that carries it.
  Restart();
  GetImporter().Position().RtfFormattingInfo().SetSkipsText(true);
  skipping_ = true;
}

// Lifts the text skipping before the state is popped. Clearing skipping_ makes a second call do
// nothing, until Reuse sets it again.
void SkipDestination::BeforePopRtfState() {
  if (!skipping_) return;
  skipping_ = false;
  GetImporter().Position().RtfFormattingInfo().SetSkipsText(false);
}

bool SkipDestination::ProcessKeywordCore(std::string_view keyword, int32_t parameter_value,
                                         bool has_parameter) {
  // Only its own words: the common ones would open tables or change code pages.
  TranslateKeywordEvent handler = KeywordHT()->TryGetValue(keyword);
  if (!handler) return false;
  handler(GetImporter(), parameter_value, has_parameter);
  return true;
}

// \bin has to be understood even in skipped content: its bytes are raw data, and a brace among
// them would otherwise be read as the start or end of a group.
const KeywordTranslatorTable* SkipDestination::KeywordHT() const {
  static const KeywordTranslatorTable kTable({{"bin", BinKeywordHandler}});
  return &kTable;
}

namespace {

// A \par ends the skipping: what follows goes to a default destination that writes to the
// importer's current piece table.
void SkipNestedTableParHandler(Importer& importer, int32_t, bool) {
  importer.SetDestination(std::make_unique<DefaultDestination>(importer, importer.PieceTable()));
}

}  // namespace

const KeywordTranslatorTable* SkipNestedTableDestination::KeywordHT() const {
  static const KeywordTranslatorTable kTable({{"par", SkipNestedTableParHandler}});
  return &kTable;
}

// ---------------------------------------------------------------------------------------------
// Font table

FontTableDestination::FontTableDestination(Importer& importer, bool nested_state)
    : DestinationBase(importer), nested_state_(nested_state) {}

// Each group inside the table gets its own reader with an empty entry, so a half-read font in the
// outer table is not mixed with the nested one.
std::unique_ptr<DestinationBase> FontTableDestination::CreateClone() {
  return std::make_unique<FontTableDestination>(GetImporter(), true);
}

bool FontTableDestination::ProcessKeywordCore(std::string_view keyword, int32_t parameter_value,
                                              bool has_parameter) {
  // A missing number counts as 0, so a bare \f means font 0. This is also why \bin can be passed
  // on with has_parameter true: BinKeywordHandler treats 0 the same as no number.
  if (!has_parameter) parameter_value = 0;
  // Set before the keyword is examined, so even an unknown word counts as the start of an entry.
  empty_font_info_ = false;
  if (keyword == "f") {
    font_info_.id = parameter_value;
    return true;
  }
  if (keyword == "fcharset") {
    font_info_.charset = parameter_value;
    // The name that follows is written in the character set's code page. A symbol font's name
    // is plain ANSI text: only what is written in the font uses the symbol encoding.
    if (parameter_value >= 0 && CodePageOfCharset(parameter_value) != kSymbolCodePage)
      GetImporter().SetCodePage(CodePageOfCharset(parameter_value));
    return true;
  }
  if (keyword == "bin") return DestinationBase::ProcessKeywordCore(keyword, parameter_value, true);
  // A name outside its character set: \uN and the fallback bytes that follow it.
  if (keyword == "u") {
    GetImporter().ParseUnicodeKeyword(parameter_value);
    return true;
  }
  if (keyword == "uc") {
    GetImporter().Position().RtfFormattingInfo().SetUnicodeCharacterByteCount(parameter_value);
    return true;
  }
  return false;
}

void FontTableDestination::ProcessCharCore(char16_t ch) {
  // The semicolon ends the entry. The code page that \fcharset chose for this name is dropped, so
  // that the next entry starts from the document's default.
  if (ch == u';') {
    AddFontInfo();
    GetImporter().SetCodePage(GetImporter().DocumentProperties().DefaultCodePage());
    return;
  }
  AppendNameChar(ch);
}

void FontTableDestination::AppendNameChar(char16_t ch) {
  // A name longer than any font's is cut: the table keeps what the file holds, no more.
  if (font_info_.name.size() < 4096) font_info_.name.push_back(ch);
  empty_font_info_ = false;
}

void FontTableDestination::AddFontInfo() {
  // Keeps a nested group from storing a font twice. In {\f0 Arial;} the semicolon stores the entry
  // and marks it empty, so nothing is added when the group closes. The outer table has no such
  // check: there each semicolon adds an entry.
  if (nested_state_ && empty_font_info_) return;
  std::u16string& name = font_info_.name;
  std::erase_if(name, [](char16_t c) {
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFF;
  });
  // Checked after the control characters are removed, so a name made up of nothing else also falls
  // back to the default font name.
  if (name.empty()) name = GetImporter().SimpleModel().DefaultCharacterProperties().FontName();
  GetImporter().DocumentProperties().Fonts().Add(std::move(font_info_));
  // The entry was moved from, so it is replaced with a fresh one before the next font is read.
  font_info_ = FontInfo();
  empty_font_info_ = true;
}

// Stores a nested entry whose closing semicolon is missing, as in {\f1 Arial}.
void FontTableDestination::BeforePopRtfState() {
  if (nested_state_ && !empty_font_info_) AddFontInfo();
}

void FontTableDestination::AfterPopRtfState() {
  Importer& importer = GetImporter();
  rtf::DocumentProperties& properties = importer.DocumentProperties();
  const FontInfo& font = properties.Fonts().GetRtfFontInfoById(properties.DefaultFontNumber());
  // Done after the pop so that the default font applies to the state that continues after the
  // table, not to the one being discarded.
  importer.Position().CharacterFormatting().SetFontName(font.name);
  // The comparison is by address: if the lookup returned the collection's fallback entry, its
  // charset says nothing about this document and the default code page stays. A negative charset
  // leaves it alone too.
  if (&font != &properties.Fonts().DefaultRtfFontInfo() && font.charset >= 0)
    properties.SetDefaultCodePage(CodePageOfCharset(font.charset));
  importer.SetCodePage(properties.DefaultCodePage());
}

// ---------------------------------------------------------------------------------------------
// Colour table

bool ColorTableDestination::ProcessKeywordCore(std::string_view keyword, int32_t parameter_value,
                                               bool has_parameter) {
  if (!has_parameter) parameter_value = 0;
  if (keyword == "bin") return DestinationBase::ProcessKeywordCore(keyword, parameter_value, true);
  int32_t* component = keyword == "red"     ? &r_
                       : keyword == "green" ? &g_
                       : keyword == "blue"  ? &b_
                                            : nullptr;
  if (!component) return false;
  *component = parameter_value;
  // One component is enough to make the entry a colour of its own rather than a default one.
  was_color_ = true;
  return true;
}

void ColorTableDestination::ProcessCharCore(char16_t ch) {
  // Only semicolons matter here; spaces and line breaks between entries are ignored.
  if (ch != u';') return;
  ColorCollection& colors = GetImporter().DocumentProperties().Colors();
  // A table with more entries than a colour index can name reads no further.
  constexpr int32_t kMaxColors = 65536;
  // With 65535 colours held one more is accepted; with 65536 the next semicolon rejects the file.
  if (colors.Count() >= kMaxColors) Importer::ThrowInvalidRtfFile();
  if (was_color_) {
    const auto valid = [](int32_t c) { return c >= 0 && c <= 255; };
    if (!valid(r_) || !valid(g_) || !valid(b_)) Importer::ThrowInvalidRtfFile();
    // Packed as alpha, red, green, blue with full opacity: 255, 128, 0 becomes 0xFFFF8000. The
    // range check above keeps a component from spilling into its neighbour's bits.
    colors.Add(0xFF000000u | (static_cast<uint32_t>(r_) << 16) | (static_cast<uint32_t>(g_) << 8) |
               static_cast<uint32_t>(b_));
  } else {
    // Entries without components stand for the default colours; past those, for the automatic
    // colour, so that the colours after them keep the indexes the document gave them.
    static constexpr AlphaColor kDefaultColors[18] = {
        0,          0xFF000000, 0xFF0000FF, 0xFF00FFFF, 0xFF00FF00, 0xFFFF00FF,
        0xFFFF0000, 0xFFFFFF00, 0xFFFFFFFF, 0xFF000080, 0xFF008080, 0xFF008000,
        0xFF800080, 0xFF800000, 0xFF808000, 0xFF808080, 0xFFC0C0C0, 0};
    const int32_t index = colors.Count();
    colors.Add(index < 18 ? kDefaultColors[index] : 0);
  }
  was_color_ = false;
}

// ---------------------------------------------------------------------------------------------
// Document variables

void DocumentVariableDestination::NestedGroupFinished(DestinationBase& nested) {
  // Other kinds of nested destination carry no part of the variable and are ignored.
  auto* variable = dynamic_cast<DocumentVariableDestination*>(&nested);
  if (!variable) return;
  const std::u16string value = Trimmed(variable->Value());
  // The nested groups are told apart by order alone. With is_name_read_ set, {Title}{Draft} gives
  // the name "Title" and then the value "Draft"; a further group would replace the value.
  if (is_name_read_) {
    name_ = value;
    is_name_read_ = false;
  } else {
    variable_value_ = value;
  }
}

void DocumentVariableDestination::AfterPopRtfState() {
  // A variable needs both parts: if the name or the value is empty after trimming, nothing is
  // stored.
  if (name_.empty() || variable_value_.empty()) return;
  Importer& importer = GetImporter();
  // This reserved name carries a document setting, so it goes to the settings and does not appear
  // among the variables.
  if (name_ == u"__dx_updateDocVarBeforePrint") {
    importer.DocumentSettings().SetUpdateFieldsBeforePrintFromDocVar(variable_value_);
    return;
  }
  importer.Variables().Add(name_, qw::Value(variable_value_));
}

}  // namespace qw::rtf
