#include "formats/docx/import/importer.h"

#include <charconv>
#include <cmath>

#include "base/exception.h"
#include "base/format.h"
#include "base/messages.h"
#include "base/secret_text.h"
#include "base/stream.h"
#include "base/utf.h"
#include "formats/core/internal_api.h"
#include "formats/docx/crypto/ole_crypto_container.h"
#include "formats/docx/import/body_destinations.h"
#include "formats/docx/import/importer_options.h"
#include "formats/docx/import/package.h"
#include "model/document/document_model.h"
#include "model/document/text_manipulator_helper.h"
#include "model/formatting/paragraph_properties.h"
#include "model/story/input_position.h"
#include "model/story/simple_paragraph.h"
#include "platform/cfb/compound_file.h"
#include "platform/xml/xml_reader.h"

namespace qw::docx {

namespace {

constexpr std::string_view kOfficeDocumentRelation =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
constexpr int64_t kMinimumPackageSize = 46;

std::string FolderOf(std::string_view part) {
  const size_t slash = part.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash));
}

std::string RelationshipsPartOf(std::string_view part) {
  const size_t slash = part.rfind('/');
  const std::string folder = FolderOf(part);
  const std::string_view name = slash == std::string_view::npos ? part : part.substr(slash + 1);
  return (folder.empty() ? "" : folder + "/") + "_rels/" + std::string(name) + ".rels";
}

}  // namespace

Importer::Importer(CustomDocumentModel& document_model, std::shared_ptr<IImporterOptions> options)
    : DocumentModelImporter(document_model, std::move(options)),
      model_(dynamic_cast<qw::DocumentModel*>(&document_model)) {
  if (model_ == nullptr) {
    throw RichEditException(Str(StringId::RichEditExceptionThrowInternalException));
  }
}

Importer::~Importer() = default;

void Importer::ThrowInvalidFile() {
  throw RichEditArgumentException(Str(StringId::OpenXmlExceptionInvalidFile));
}

bool Importer::ShouldIgnoreParseErrors() const {
  const auto* options = dynamic_cast<const OpenXmlDocumentImporterOptions*>(Options());
  return options != nullptr && options->IgnoreParseErrors();
}

Destination* Importer::PeekDestination() const {
  Destination* top = stack_.Top();
  return top == nullptr ? nullptr : top->GetActualDestination();
}

void Importer::ImportContent(XmlReader& reader, DestinationPtr initial) {
  const size_t depth = stack_.Count();
  PushDestination(std::move(initial));
  try {
    while (reader.Read()) {
      Destination* top = stack_.Top();
      if (top == nullptr || stack_.Count() <= depth) break;
      if (!top->Process(reader)) break;
    }
  } catch (...) {
    while (stack_.Count() > depth) stack_.Pop();
    throw;
  }
  while (stack_.Count() > depth) stack_.Pop();
}

std::optional<std::string> Importer::ReadAttribute(XmlReader& reader, std::string_view name) const {
  return reader.GetAttribute(name, kWordProcessingNamespace);
}

bool Importer::GetOnOffValue(XmlReader& reader, std::string_view name, bool default_value) {
  const std::optional<std::string> text = ReadAttribute(reader, name);
  if (!text) return default_value;
  if (*text == "1" || *text == "true" || *text == "on") return true;
  if (*text == "0" || *text == "false" || *text == "off") return false;
  throw RichEditArgumentException(Str(StringId::OpenXmlExceptionInvalidFile));
}

std::optional<int32_t> Importer::ParseWpSTInteger(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  // Parsed with a full stop whatever the process's locale.
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  const double truncated = std::trunc(value);
  if (std::fabs(truncated) >= 9.2e18) return std::nullopt;
  // Past 32 bits the low 32 bits stand, as a 32-bit reader would wrap them.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(truncated)));
}

int32_t Importer::GetWpSTIntegerValue(XmlReader& reader, std::string_view name,
                                      int32_t default_value) {
  const std::optional<std::string> text = ReadAttribute(reader, name);
  if (!text) return default_value;
  const std::optional<int32_t> value = ParseWpSTInteger(*text);
  if (value) return *value;
  if (ShouldIgnoreParseErrors()) return default_value;
  throw RichEditArgumentException(Str(StringId::OpenXmlExceptionInvalidFile));
}

std::optional<std::string> Importer::LookupRelationTarget(std::string_view id) const {
  const auto it = relations_.find(std::string(id));
  if (it == relations_.end()) return std::nullopt;
  return it->second;
}

bool Importer::InFieldCode() const {
  for (const bool in_code : field_in_code_) {
    if (in_code) return true;
  }
  return false;
}

CharacterFormattingBase& Importer::RunFormatting() { return position_->CharacterFormatting(); }

void Importer::ResetRunFormatting() {
  position_->CharacterFormatting().CopyFrom(*default_run_formatting_);
}

void Importer::FlushPendingParagraph() {
  if (!pending_paragraph_) return;
  pending_paragraph_ = false;
  Model().MainPieceTable()->InsertParagraphCore(*position_);
}

void Importer::InsertText(std::u16string_view text) {
  if (text.empty()) return;
  FlushPendingParagraph();
  Model().MainPieceTable()->InsertTextCore(*position_, text, false);
}

void Importer::EndParagraph() {
  FlushPendingParagraph();
  PieceTable& story = *Model().MainPieceTable();
  ParagraphProperties& properties =
      story.Paragraphs()[position_->ParagraphIndex()]->ParagraphProperties();
  // A mark inserted after a formatted paragraph carries its formatting: each paragraph starts
  // from none of its own.
  properties.ResetAllUse();
  for (const ParagraphSetter& setter : paragraph_setters_) setter(properties);
  paragraph_setters_.clear();
  pending_paragraph_ = true;
}

void Importer::ReadRelationships(const Package& package, const std::string& part) {
  const std::optional<std::vector<uint8_t>> bytes = package.ReadPart(RelationshipsPartOf(part));
  if (!bytes) return;
  XmlReader reader(*bytes);
  const std::string folder = FolderOf(part);
  while (reader.Read()) {
    if (reader.NodeType() != XmlNodeType::Element || reader.LocalName() != "Relationship") continue;
    const std::optional<std::string> id = reader.GetAttribute("Id");
    const std::optional<std::string> target = reader.GetAttribute("Target");
    if (!id || !target) continue;
    if (reader.GetAttribute("TargetMode").value_or("") == "External") {
      relations_.emplace(*id, *target);
    } else if (const std::optional<std::string> resolved =
                   Package::ResolveTarget(folder, *target)) {
      relations_.emplace(*id, *resolved);
    }
  }
}

void Importer::ImportPackage(std::vector<uint8_t> bytes) {
  const std::unique_ptr<Package> package = Package::Open(std::move(bytes));
  if (!package) ThrowInvalidFile();
  // The main part: the package relationship of the office document, else the default name.
  std::string main_part;
  if (const std::optional<std::vector<uint8_t>> rels = package->ReadPart("_rels/.rels")) {
    XmlReader reader(*rels);
    while (reader.Read()) {
      if (reader.NodeType() == XmlNodeType::Element && reader.LocalName() == "Relationship" &&
          reader.GetAttribute("Type").value_or("") == kOfficeDocumentRelation) {
        if (const std::optional<std::string> target = reader.GetAttribute("Target")) {
          main_part = Package::ResolveTarget("", *target).value_or("");
        }
        break;
      }
    }
  } else {
    main_part = package->HasPart("document.xml") ? "document.xml" : "word/document.xml";
  }
  const std::optional<std::vector<uint8_t>> document =
      main_part.empty() ? std::nullopt : package->ReadPart(main_part);
  if (!document) {
    throw RichEditArgumentException(
        Format(Str(StringId::RichEditExceptionIsNotValid), std::u16string(), u"stream"));
  }
  ReadRelationships(*package, main_part);

  XmlReader reader(*document);
  if (!reader.ReadToFollowing("document", kWordProcessingNamespace)) ThrowInvalidFile();
  BeginSetContent(Model());
  try {
    position_ = std::make_unique<InputPosition>(Model().MainPieceTable());
    default_run_formatting_ =
        std::make_unique<CharacterFormattingBase>(position_->CharacterFormatting());
    ImportContent(reader, std::make_shared<DocumentDestination>(*this));
  } catch (...) {
    EndSetContent(Model(), DocumentModelChangeType::LoadNewDocument);
    throw;
  }
  EndSetContent(Model(), DocumentModelChangeType::LoadNewDocument);
}

void Importer::ImportCore(Stream& stream) {
  if (stream.Size() - stream.Position() < kMinimumPackageSize) ThrowInvalidFile();
  if (OLECryptoContainer::IsOurStream(stream)) {
    DocumentEncryptionProperties& encryption = Model().EncryptionProperties();
    SecretText password(encryption.Password());
    const PasswordQuery query = [this](SecretText& answer) {
      std::u16string text;
      const bool given = Model().QueryEncryptionPassword(text);
      answer = SecretText(text);
      WipeMemory(text.data(), text.size() * sizeof(char16_t));
      return given;
    };
    std::optional<std::vector<uint8_t>> plain =
        OLECryptoContainer::Decrypt(stream, password, query, encryption.TryCount());
    if (!plain) ThrowInvalidFile();
    ImportPackage(std::move(*plain));
    return;
  }
  std::vector<uint8_t> bytes = stream.ReadToEnd();
  if (CompoundFileReader::HasSignature(bytes)) {
    // A compound file that is no encrypted package we can read.
    try {
      const CompoundFileReader reader(bytes);
      if (reader.FindChild(0, u"EncryptionInfo")) {
        throw RichEditArgumentException(Str(StringId::RichEditExceptionEncryptedFile));
      }
    } catch (const CompoundFileException&) {
    }
    ThrowInvalidFile();
  }
  ImportPackage(std::move(bytes));
}

}  // namespace qw::docx
