// The writer entry: the header (font, colour, default property, style, list and user tables,
// document variables) written from what the body collected, then the body.
#include "formats/rtf/export/exporter.h"

#include "base/code_page.h"
#include "base/stream.h"
#include "formats/core/importer_options.h"
#include "model/core/chunked_string_builder.h"
#include "model/document/document_model.h"
#include "model/document/field_document_variables.h"
#include "model/document/model_tiers.h"
#include "model/formatting/document_settings.h"

namespace qw::rtf {
namespace {

// Encodes the text and decodes it back, and accepts the code page only when the result equals the
// input, so a character swapped for a similar one counts as lost. An unsupported page is refused
// before anything is encoded.
bool SurvivesCodePage(int32_t code_page, std::u16string_view text) {
  if (!IsCodePageSupported(code_page)) return false;
  const EncodedBytes encoded = EncodeCodePage(code_page, text);
  if (!encoded.complete || !encoded.supported) return false;
  return DecodeCodePage(code_page, encoded.bytes).text == text;
}

bool IsAscii(std::u16string_view text) {
  for (const char16_t c : text) {
    if (c > 127) return false;
  }
  return true;
}

}  // namespace

// Members initialise in the order the class declares them: options and helper first, since the
// content exporter takes both, then the builder it creates. Reordering those fields would hand
// over members not yet constructed.
Exporter::Exporter(qw::DocumentModel& document_model, std::shared_ptr<IExporterOptions> options)
    : CustomDocumentModelExporter(&document_model, options),
      rtf_options_(FormatOptionsOf<RtfDocumentExporterOptions>(options)),
      content_exporter_(std::make_unique<ContentExporter>(document_model, rtf_options_, helper_)),
      builder_(content_exporter_->CreateRtfBuilder()) {}

Exporter::~Exporter() = default;

std::u16string Exporter::ExportToText() { return ExportSaveMemory()->ToString(); }

// The text and stream forms both come through here, and each call runs the whole export again.
std::unique_ptr<ChunkedStringBuilder> Exporter::ExportSaveMemory() {
  WriteDocument();
  return builder_->ExtractRtfContent();
}

void Exporter::Export(Stream& stream) {
  const std::unique_ptr<ChunkedStringBuilder> content = ExportSaveMemory();
  stream.Write(content->GetBytes(rtf_options_->ActualEncoding()));
}

// The body is walked first, into the content exporter's own builder, because the header tables are
// only known once the walk has filled the shared helper. The header then goes into this writer's
// builder and the body is appended to it.
void Exporter::WriteDocument() {
  // Both flags are handed over before Export() so that they are in place during the walk.
  content_exporter_->SetLastParagraphRunNotSelected(LastParagraphRunNotSelected());
  content_exporter_->SetKeepFieldCodeViewState(KeepFieldCodeViewState());
  content_exporter_->Export();
  Builder& builder = *builder_;
  builder.OpenGroup();
  builder.WriteCommand("\\rtf1");
  builder.WriteCommand("\\deff", helper_.DefaultFontIndex());
  WriteFontTable();
  WriteColorTable();
  const std::pair<std::string_view, const std::optional<std::u16string>*> defaults[] = {
      {"\\*\\defchp", &helper_.DefaultCharacterProperties()},
      {"\\*\\defpap", &helper_.DefaultParagraphProperties()}};
  for (const auto& [keyword, text] : defaults) {
    // Missing and empty defaults alike leave out the whole group.
    if (!*text || (*text)->empty()) continue;
    builder.OpenGroup();
    builder.WriteCommand(keyword);
    builder.WriteTextDirect(**text);
    builder.CloseGroup();
  }
  // The style sheet and the override table are written even when empty; the list table and the
  // user table appear only when they have entries.
  builder.OpenGroup();
  builder.WriteCommand("\\stylesheet");
  for (const std::u16string& style : helper_.StylesCollection()) builder.WriteTextDirect(style);
  builder.CloseGroup();
  if (!helper_.ListCollection().empty()) {
    builder.OpenGroup();
    builder.WriteCommand("\\*\\listtable");
    for (const auto& [id, text] : helper_.ListCollection()) builder.WriteTextDirect(text);
    builder.CloseGroup();
  }
  builder.OpenGroup();
  builder.WriteCommand("\\*\\listoverridetable");
  for (const std::u16string& text : helper_.ListOverrideCollection()) builder.WriteTextDirect(text);
  builder.CloseGroup();
  if (!helper_.UserCollection().empty()) {
    builder.OpenGroup();
    builder.WriteCommand("\\*\\protusertbl");
    // The order must stay as collected: a permission refers to its user by place in this table
    // plus 1.
    for (const std::u16string& user : helper_.UserCollection()) {
      builder.OpenGroup();
      builder.WriteText(user);
      builder.CloseGroup();
    }
    builder.CloseGroup();
  }
  WriteDocumentVariables();
  builder.WriteChunkedContent(content_exporter_->RtfBuilder().RtfContent());
  builder.CloseGroup();
}

void Exporter::WriteFontTable() {
  builder_->OpenGroup();
  builder_->WriteCommand("\\fonttbl");
  const std::vector<std::u16string>& names = helper_.FontNamesCollection();
  // The position in the collection is the font number the body refers to, so no name may be
  // skipped or moved. The default font is registered first and so matches the 0 given to \deff.
  for (size_t i = 0; i < names.size(); ++i) WriteFontEntry(static_cast<int32_t>(i), names[i]);
  builder_->CloseGroup();
}

void Exporter::WriteFontEntry(int32_t index, const std::u16string& name) {
  static constexpr std::string_view kHex = "0123456789abcdef";
  Builder& builder = *builder_;
  builder.OpenGroup();
  builder.WriteCommand("\\f", index);
  // Looked up with find because the table is a modifiable map, where operator[] would add an entry
  // for a font without a recorded set.
  const auto charset = helper_.FontCharsetTable().find(index);
  const int32_t recorded = charset == helper_.FontCharsetTable().end() ? 0 : charset->second;
  if (IsAscii(name)) {
    // ASCII is the name's encoding, whose set is the ANSI one: the recorded set is written.
    if (recorded > 1) builder.WriteCommand("\\fcharset", recorded);
    std::u16string escaped;
    for (const char16_t c : name) {
      // A semicolon ends a font entry, and the backslash and braces are RTF syntax, so they go out
      // as hex: ';' (0x3B) becomes \'3b.
      if (c == u';' || c == u'\\' || c == u'{' || c == u'}') {
        escaped += u"\\'";
        escaped.push_back(static_cast<char16_t>(kHex[c >> 4]));
        escaped.push_back(static_cast<char16_t>(kHex[c & 0xF]));
      } else {
        escaped.push_back(c);
      }
    }
    builder.WriteTextDirect(escaped);
  } else {
    // Stays 0 until a page holds the whole name. The recorded set's page is tried first, then the
    // export's encoding, then the fixed list.
    int32_t code_page = 0;
    const int32_t recorded_code_page = recorded != 0 ? CharsetToCodePage(recorded) : 0;
    if (recorded_code_page != 0 && SurvivesCodePage(recorded_code_page, name)) {
      code_page = recorded_code_page;
    } else if (SurvivesCodePage(rtf_options_->ActualEncoding(), name)) {
      code_page = rtf_options_->ActualEncoding();
    } else {
      // The first match wins, so the order matters: a Cyrillic name fails 1252 and 1250 and stops
      // at 1251.
      for (const int32_t candidate :
           {1252, 1250, 1251, 1253, 1254, 1255, 1256, 1257, 1258, 874, 932, 936, 949, 950}) {
        if (SurvivesCodePage(candidate, name)) {
          code_page = candidate;
          break;
        }
      }
    }
    if (code_page != 0) {
      int32_t set = CodePageToCharset(code_page);
      if (set == 0) set = recorded;
      if (set > 1) builder.WriteCommand("\\fcharset", set);
    }
    // With no page found, the name is still written, in the export's encoding.
    const EncodedBytes bytes =
        EncodeCodePage(code_page != 0 ? code_page : rtf_options_->ActualEncoding(), name);
    std::u16string escaped;
    // Every byte is written as hex, ASCII ones included, because the second byte of a double-byte
    // character can equal a backslash or brace, as 0x5C can in 932.
    for (const uint8_t b : bytes.bytes) {
      escaped += u"\\'";
      escaped.push_back(static_cast<char16_t>(kHex[b >> 4]));
      escaped.push_back(static_cast<char16_t>(kHex[b & 0xF]));
    }
    builder.WriteTextDirect(escaped);
  }
  builder.WriteTextDirect(std::string_view(";"));
  builder.CloseGroup();
}

void Exporter::WriteColorTable() {
  Builder& builder = *builder_;
  builder.OpenGroup();
  builder.WriteCommand("\\colortbl");
  // An entry's position is its colour number, so each colour must produce exactly one entry.
  for (const AlphaColor color : helper_.ColorCollection()) {
    // The automatic colour is an entry with no components, just its semicolon.
    if (color == 0) {
      builder.WriteTextDirect(std::string_view(";"));
      continue;
    }
    // The top byte is not written: 0xFF3366CC gives \red51\green102\blue204.
    builder.WriteCommand("\\red", static_cast<int32_t>((color >> 16) & 0xFF));
    builder.WriteCommand("\\green", static_cast<int32_t>((color >> 8) & 0xFF));
    builder.WriteCommand("\\blue", static_cast<int32_t>(color & 0xFF));
    builder.WriteEntryEnd();
  }
  builder.CloseGroup();
}

// Defined here, not in the header, because converting the model to its base needs the full class
// definitions.
CustomDocumentModel& PropertiesExporter::CustomModel() const { return *document_model_; }

DocumentNumbering& PropertiesExporter::Numbering() const { return document_model_->Numbering(); }

CustomDocumentModel& ContentExporter::CustomModel() const { return DocumentModel(); }

DocumentNumbering& ContentExporter::Numbering() const { return DocumentModel().Numbering(); }

qw::DocumentProtection& ContentExporter::Protection() const { return DocumentModel().Protection(); }

qw::DocumentSettings& ContentExporter::DocumentSettings() const {
  return DocumentModel().DocumentSettings();
}

DocumentStories& ContentExporter::Stories() const { return DocumentModel().Stories(); }

qw::DocumentOptions& ContentExporter::DocumentOptions() const { return DocumentModel().Options(); }

void Exporter::WriteDocumentVariables() {
  auto& model = AsDocumentModel(DocumentModel());
  DocumentVariableCollection& variables = model.Variables();
  const UpdateDocVariablesBeforePrint update =
      model.DocumentSettings().UpdateDocVariablesBeforePrint();
  // Writes one variable as a group holding two inner groups, the name and then the value.
  const auto write = [this](std::u16string_view name, std::u16string_view value) {
    builder_->OpenGroup();
    builder_->WriteCommand("\\*\\docvar");
    builder_->OpenGroup();
    builder_->WriteText(name);
    builder_->CloseGroup();
    builder_->OpenGroup();
    // An empty value is replaced by a marker text, so the value group is never left blank.
    builder_->WritePCData(value.empty() ? std::u16string_view(u"(empty)") : value);
    builder_->CloseGroup();
    builder_->CloseGroup();
  };
  for (const std::u16string& name : variables.GetVariableNames())
    write(name, DocumentVariableText(variables.GetItem(name)));
  // The update setting travels as an extra variable under a reserved name, after the document's
  // own. Any setting other than Always or Never adds nothing.
  if (update == UpdateDocVariablesBeforePrint::Always)
    write(u"__dx_updateDocVarBeforePrint", u"always");
  if (update == UpdateDocVariablesBeforePrint::Never)
    write(u"__dx_updateDocVarBeforePrint", u"never");
}

}  // namespace qw::rtf
