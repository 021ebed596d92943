#include "formats/docx/import/importer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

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
#include "formats/docx/import/numbering_destinations.h"
#include "formats/docx/import/package.h"
#include "formats/docx/import/section_destinations.h"
#include "formats/docx/import/settings_destinations.h"
#include "formats/docx/import/styles_destinations.h"
#include "formats/docx/import/table_destinations.h"
#include "model/document/document_model.h"
#include "model/document/text_manipulator_helper.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/styles.h"
#include "model/numbering/numbering_list.h"
#include "model/numbering/numbering_list_level.h"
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

ICharacterProperties& Importer::RunFormatting() {
  if (!run_formatting_targets_.empty()) return *run_formatting_targets_.back();
  return position_->CharacterFormatting();
}

CharacterFormattingBase& Importer::PositionRunFormatting() {
  return position_->CharacterFormatting();
}

void Importer::ResetRunFormatting() {
  position_->CharacterFormatting().CopyFrom(*default_run_formatting_);
  position_->SetCharacterStyleIndex(0);
}

void Importer::SetRunCharacterStyleIndex(int32_t index) {
  if (run_formatting_targets_.empty()) position_->SetCharacterStyleIndex(index);
}

void Importer::BeginParagraph() {
  paragraph_setters_.clear();
  paragraph_style_index_ = -1;
  paragraph_numbering_id_ = kNoNumbering;
  paragraph_list_level_ = 0;
}

void Importer::ApplyParagraphSetters(IParagraphProperties& target) {
  for (const ParagraphSetter& setter : paragraph_setters_) setter(target);
  paragraph_setters_.clear();
}

void Importer::AddParagraphStyleInfo(StyleInfo info) {
  paragraph_style_indexes_.emplace(info.id, info.index);
  paragraph_style_infos_.push_back(std::move(info));
}

void Importer::AddCharacterStyleInfo(StyleInfo info) {
  character_style_indexes_.emplace(info.id, info.index);
  character_style_infos_.push_back(std::move(info));
}

int32_t Importer::LookupParagraphStyleIndex(std::string_view id) const {
  const auto it = paragraph_style_indexes_.find(std::string(id));
  return it == paragraph_style_indexes_.end() ? -1 : it->second;
}

int32_t Importer::LookupCharacterStyleIndex(std::string_view id) const {
  const auto it = character_style_indexes_.find(std::string(id));
  return it == character_style_indexes_.end() ? -1 : it->second;
}

bool Importer::TakeDefaultParagraphStyle() {
  return !std::exchange(default_paragraph_style_processed_, true);
}

bool Importer::TakeDefaultCharacterStyle() {
  return !std::exchange(default_character_style_processed_, true);
}

int32_t Importer::LookupNumberingListIndex(int32_t numbering_id) const {
  if (numbering_id == 0) return -2;
  const auto it = list_indexes_.find(numbering_id);
  return it == list_indexes_.end() ? -1 : it->second;
}

bool Importer::IsMainStory() const { return piece_table_ == Model().MainPieceTable(); }

void Importer::FlushPendingParagraph() {
  if (!pending_paragraph_) return;
  pending_paragraph_ = false;
  if (std::exchange(pending_section_, false)) {
    piece_table_->InsertSectionParagraphCore(*position_);
  } else {
    piece_table_->InsertParagraphCore(*position_);
  }
  // The mark splits off a new paragraph object for the text before it, which takes the style
  // and properties but not the list: the list goes to it now.
  ApplyParagraphNumbering(*piece_table_->Paragraphs()[position_->ParagraphIndex() - 1]);
}

int32_t Importer::TableDepth() const { return static_cast<int32_t>(tables_.size()); }

void Importer::EnterTable(TableState state) { tables_.push_back(std::move(state)); }

void Importer::LeaveTable() {
  if (tables_.empty()) return;
  tables_.pop_back();
  needs_paragraph_after_table_ = true;
}

TableState* Importer::CurrentTableState() { return tables_.empty() ? nullptr : &tables_.back(); }

int32_t Importer::CurrentParagraphIndex() const { return position_->ParagraphIndex(); }

void Importer::EndEmptyParagraph() {
  FlushPendingParagraph();
  BeginParagraph();
  EndParagraph();
}

void Importer::FinishStory() {
  // A story does not end inside a table: one paragraph follows it.
  if (needs_paragraph_after_table_) EndEmptyParagraph();
  if (pending_numbering_id_ == kNoNumbering) return;
  ApplyParagraphNumbering(*piece_table_->Paragraphs()[position_->ParagraphIndex()]);
}

void Importer::SetParagraphSectionSettings(SectionSettings settings) {
  paragraph_section_settings_ = std::make_unique<SectionSettings>(std::move(settings));
}

void Importer::InsertText(std::u16string_view text) {
  if (text.empty()) return;
  FlushPendingParagraph();
  piece_table_->InsertTextCore(*position_, text, false);
}

void Importer::ApplyParagraphNumbering(Paragraph& paragraph) {
  const int32_t numbering_id = std::exchange(pending_numbering_id_, kNoNumbering);
  if (numbering_id == kNoNumbering) return;
  const int32_t list_index = LookupNumberingListIndex(numbering_id);
  if (list_index == -1) return;
  const int32_t level = std::clamp(pending_list_level_, 0, 8);
  try {
    piece_table_->AddParagraphToList(paragraph.Index(), list_index, list_index < 0 ? 0 : level);
  } catch (const Exception&) {
    // A level the list does not have leaves the paragraph unnumbered.
  }
}

void Importer::EndParagraph() {
  FlushPendingParagraph();
  ++ended_paragraphs_;
  needs_paragraph_after_table_ = false;
  Paragraph& paragraph = *piece_table_->Paragraphs()[position_->ParagraphIndex()];
  ParagraphProperties& properties = paragraph.ParagraphProperties();
  // A mark inserted after a formatted paragraph carries its formatting: each paragraph starts
  // from none of its own.
  properties.ResetAllUse();
  ApplyParagraphSetters(properties);
  const int32_t style_index = paragraph_style_index_ < 0 ? 0 : paragraph_style_index_;
  if (paragraph.ParagraphStyleIndex() != style_index)
    paragraph.SetParagraphStyleIndexCore(style_index);
  pending_numbering_id_ = paragraph_numbering_id_;
  pending_list_level_ = paragraph_list_level_;
  BeginParagraph();
  pending_paragraph_ = true;
  // A section ending here takes its settings now; the next section starts with the next mark.
  if (paragraph_section_settings_ != nullptr) {
    const std::unique_ptr<SectionSettings> settings = std::move(paragraph_section_settings_);
    if (IsMainStory()) {
      ApplySectionSettings(*this, *Model().Sections().Last(), *settings);
      pending_section_ = true;
    }
  }
}

std::unordered_map<std::string, std::string> Importer::ReadRelationships(
    const std::string& part) const {
  std::unordered_map<std::string, std::string> relations;
  const std::optional<std::vector<uint8_t>> bytes = package_->ReadPart(RelationshipsPartOf(part));
  if (!bytes) return relations;
  XmlReader reader(*bytes);
  const std::string folder = FolderOf(part);
  try {
    while (reader.Read()) {
      if (reader.NodeType() != XmlNodeType::Element || reader.LocalName() != "Relationship") {
        continue;
      }
      const std::optional<std::string> id = reader.GetAttribute("Id");
      const std::optional<std::string> target = reader.GetAttribute("Target");
      if (!id || !target) continue;
      if (reader.GetAttribute("TargetMode").value_or("") == "External") {
        relations.emplace(*id, *target);
      } else if (const std::optional<std::string> resolved =
                     Package::ResolveTarget(folder, *target)) {
        relations.emplace(*id, *resolved);
      }
    }
  } catch (const Exception&) {
    // A damaged relationships part keeps what was read before the damage.
  }
  return relations;
}

std::optional<std::string> Importer::FindRelatedPart(std::string_view type_suffix) const {
  for (const auto& [id, type] : main_relation_types_) {
    if (type.size() >= type_suffix.size() &&
        type.compare(type.size() - type_suffix.size(), type_suffix.size(), type_suffix) == 0) {
      if (std::optional<std::string> target = LookupRelationTarget(id)) return target;
    }
  }
  return std::nullopt;
}

void Importer::ImportPart(const std::string& part, std::string_view root, DestinationPtr initial) {
  const std::optional<std::vector<uint8_t>> bytes = package_->ReadPart(part);
  if (!bytes) return;
  XmlReader reader(*bytes);
  if (!reader.ReadToFollowing(root, kWordProcessingNamespace)) return;
  ImportContent(reader, std::move(initial));
}

bool Importer::ImportStoryPart(const std::string& part, PieceTable& story, DestinationPtr initial) {
  const std::optional<std::vector<uint8_t>> bytes = package_->ReadPart(part);
  if (!bytes) return false;
  XmlReader reader(*bytes);
  // The story's own state while its part is read; the body's comes back after it.
  PieceTable* saved_piece_table = std::exchange(piece_table_, &story);
  std::unique_ptr<InputPosition> saved_position =
      std::exchange(position_, std::make_unique<InputPosition>(&story));
  position_->CharacterFormatting().CopyFrom(*default_run_formatting_);
  const bool saved_pending = std::exchange(pending_paragraph_, false);
  const bool saved_pending_section = std::exchange(pending_section_, false);
  const int32_t saved_pending_numbering = std::exchange(pending_numbering_id_, kNoNumbering);
  std::vector<TableState> saved_tables = std::exchange(tables_, {});
  const bool saved_needs_paragraph = std::exchange(needs_paragraph_after_table_, false);
  std::vector<bool> saved_fields = std::exchange(field_in_code_, {});
  std::unordered_map<std::string, std::string> saved_relations =
      std::exchange(relations_, ReadRelationships(part));
  std::vector<ParagraphSetter> saved_setters = std::exchange(paragraph_setters_, {});
  const int32_t saved_style = paragraph_style_index_;
  const int32_t saved_numbering = paragraph_numbering_id_;
  const int32_t saved_level = paragraph_list_level_;
  auto restore = [&] {
    piece_table_ = saved_piece_table;
    position_ = std::move(saved_position);
    pending_paragraph_ = saved_pending;
    pending_section_ = saved_pending_section;
    pending_numbering_id_ = saved_pending_numbering;
    tables_ = std::move(saved_tables);
    needs_paragraph_after_table_ = saved_needs_paragraph;
    field_in_code_ = std::move(saved_fields);
    relations_ = std::move(saved_relations);
    paragraph_setters_ = std::move(saved_setters);
    paragraph_style_index_ = saved_style;
    paragraph_numbering_id_ = saved_numbering;
    paragraph_list_level_ = saved_level;
  };
  try {
    bool found = false;
    while (!found && reader.Read()) found = reader.NodeType() == XmlNodeType::Element;
    if (found) ImportContent(reader, std::move(initial));
    FinishStory();
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return true;
}
void Importer::ImportPackage(std::vector<uint8_t> bytes) {
  const std::unique_ptr<Package> package = Package::Open(std::move(bytes));
  if (!package) ThrowInvalidFile();
  package_ = package.get();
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
  main_part_ = main_part;
  relations_ = ReadRelationships(main_part);
  ReadRelationTypes(main_part);

  XmlReader reader(*document);
  if (!reader.ReadToFollowing("document", kWordProcessingNamespace)) ThrowInvalidFile();
  BeginSetContent(Model());
  try {
    piece_table_ = Model().MainPieceTable();
    position_ = std::make_unique<InputPosition>(piece_table_);
    default_run_formatting_ =
        std::make_unique<CharacterFormattingBase>(position_->CharacterFormatting());
    // Styles first, then the lists that name them, then the body that uses both.
    if (const std::optional<std::string> styles = FindRelatedPart("/styles")) {
      ImportPart(*styles, "styles", std::make_shared<StylesDestination>(*this));
      ResolveStyleReferences();
    }
    if (const std::optional<std::string> numbering = FindRelatedPart("/numbering")) {
      ImportPart(*numbering, "numbering", std::make_shared<NumberingDestination>(*this));
    }
    CreateNumberingLists();
    if (const std::optional<std::string> settings = FindRelatedPart("/settings")) {
      ImportPart(*settings, "settings", std::make_shared<SettingsDestination>(*this));
    }
    ApplyStyleNumbering();
    default_run_formatting_ =
        std::make_unique<CharacterFormattingBase>(position_->CharacterFormatting());
    ImportContent(reader, std::make_shared<DocumentDestination>(*this));
    FinishStory();
  } catch (...) {
    package_ = nullptr;
    EndSetContent(Model(), DocumentModelChangeType::LoadNewDocument);
    throw;
  }
  package_ = nullptr;
  EndSetContent(Model(), DocumentModelChangeType::LoadNewDocument);
}

void Importer::ReadRelationTypes(const std::string& part) {
  const std::optional<std::vector<uint8_t>> bytes = package_->ReadPart(RelationshipsPartOf(part));
  if (!bytes) return;
  XmlReader reader(*bytes);
  try {
    while (reader.Read()) {
      if (reader.NodeType() != XmlNodeType::Element || reader.LocalName() != "Relationship") {
        continue;
      }
      const std::optional<std::string> id = reader.GetAttribute("Id");
      const std::optional<std::string> type = reader.GetAttribute("Type");
      if (id && type) main_relation_types_.emplace_back(*id, *type);
    }
  } catch (const Exception&) {
  }
}

void Importer::ResolveStyleReferences() {
  qw::DocumentModel& model = Model();
  ParagraphStyleCollection& paragraph_styles = model.ParagraphStyles();
  CharacterStyleCollection& character_styles = model.CharacterStyles();
  // Parents once every style is known, so a basedOn may name a later style; the model refuses
  // an assignment that would close a cycle.
  for (const StyleInfo& info : paragraph_style_infos_) {
    const int32_t parent = LookupParagraphStyleIndex(info.parent_id);
    if (info.parent_id.empty() || parent < 0 || parent == info.index) continue;
    ParagraphStyle* style = paragraph_styles.GetItem(info.index);
    ParagraphStyle* parent_style = paragraph_styles.GetItem(parent);
    if (style->IsParentValid(parent_style)) style->SetParentStyleCore(parent_style);
  }
  for (const StyleInfo& info : character_style_infos_) {
    const int32_t parent = LookupCharacterStyleIndex(info.parent_id);
    if (info.parent_id.empty() || parent < 0 || parent == info.index) continue;
    CharacterStyle* style = character_styles.GetItem(info.index);
    CharacterStyle* parent_style = character_styles.GetItem(parent);
    if (style->IsParentValid(parent_style)) style->SetParentStyleCore(parent_style);
  }
  // Links from the character side only: each pair is made once.
  for (const StyleInfo& info : character_style_infos_) {
    const int32_t linked = LookupParagraphStyleIndex(info.linked_id);
    if (info.linked_id.empty() || linked < 0) continue;
    ParagraphStyle* paragraph_style = paragraph_styles.GetItem(linked);
    CharacterStyle* character_style = character_styles.GetItem(info.index);
    StyleLinkManager& links = model.StyleLinks();
    if (links.HasLinkedCharacterStyle(paragraph_style) ||
        links.HasLinkedParagraphStyle(character_style)) {
      continue;
    }
    links.CreateLinkCore(paragraph_style, character_style);
  }
  for (const StyleInfo& info : paragraph_style_infos_) {
    const int32_t next = LookupParagraphStyleIndex(info.next_id);
    if (info.next_id.empty() || next < 0) continue;
    paragraph_styles.GetItem(info.index)->SetNextParagraphStyleCore(paragraph_styles.GetItem(next));
  }
}

void Importer::CreateNumberingLists() {
  qw::DocumentModel& model = Model();
  for (const ListInfo& info : list_infos_) {
    const auto abstract = abstract_list_indexes_.find(info.abstract_id);
    if (abstract == abstract_list_indexes_.end()) continue;
    auto list = std::make_unique<NumberingList>(model, abstract->second);
    for (const ListLevelOverride& item : info.overrides) {
      if (!item.override_start || item.level_index >= list->OwnLevels().Count()) continue;
      AbstractListLevel& level = list->OwnLevels().GetItem(item.level_index);
      level.SetOverrideStart(true);
      level.SetNewStart(std::max(0, item.new_start));
    }
    const int32_t index = model.NumberingLists().Count();
    model.NumberingLists().Add(std::move(list));
    list_indexes_.emplace(info.id, index);
  }
}

void Importer::ApplyStyleNumbering() {
  ParagraphStyleCollection& styles = Model().ParagraphStyles();
  for (const StyleInfo& info : paragraph_style_infos_) {
    if (info.index < 0 || info.numbering_id == kNoNumbering) continue;
    ParagraphStyle& style = *styles.GetItem(info.index);
    const int32_t list = LookupNumberingListIndex(info.numbering_id);
    if (list == -1) continue;
    if (list >= 0) style.SetNumberingListIndex(list);
    style.SetNumberingListLevelIndex(std::clamp(info.list_level, 0, 8));
  }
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
