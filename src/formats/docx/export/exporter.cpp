// The DOCX package: the parts in their order, relationships, content types, headers, footers,
// notes, styles, numbering, settings and bookmarks, and the encrypted container.
#include "formats/docx/export/exporter.h"

#include <chrono>
#include <cstdio>

#include "base/base64.h"
#include "base/clock_random.h"
#include "base/secret_text.h"
#include "base/stream.h"
#include "formats/core/importer_options.h"
#include "formats/docx/crypto/ole_crypto_container.h"
#include "formats/docx/import/value_maps.h"
#include "model/core/web_settings.h"
#include "model/document/document_model.h"
#include "model/document/document_stories.h"
#include "model/document/field_document_variables.h"
#include "model/document/layout_dependent_runs.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/document/section_headers_footers.h"
#include "model/drawing/foot_notes.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/document_protection_properties.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/frame_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/styles.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list_styles.h"
#include "model/tables/table_styles.h"
#include "platform/xml/xml_writer.h"
#include "platform/zip/zip_writer.h"

namespace qw::docx {
namespace {

constexpr std::string_view kPackageRelationshipsNamespace =
    "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr std::string_view kContentTypesNamespace =
    "http://schemas.openxmlformats.org/package/2006/content-types";
constexpr std::string_view kRelationshipTypeBase =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr std::string_view kContentTypeBase =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.";
constexpr size_t kBookmarkNameLimit = 40;
constexpr size_t kStyleNameLimit = 253;
constexpr size_t kFontNameLimit = 31;

std::string ContentType(std::string_view part) {
  return std::string(kContentTypeBase) + std::string(part) + "+xml";
}

// The relationship type of a target by its file name (header3.xml is a header).
std::string RelationshipTypeFor(std::string_view target) {
  for (const std::string_view kind : {"header", "footer", "footnotes", "endnotes", "styles",
                                      "numbering", "settings", "webSettings"}) {
    if (target.substr(0, kind.size()) == kind) return std::string(kRelationshipTypeBase) += kind;
  }
  return std::string(kRelationshipTypeBase) + "image";
}

// The first `count` code points' worth of UTF-16 units, never ending inside a surrogate pair.
std::u16string CutAtCodePoint(std::u16string_view text, size_t count) {
  if (count >= text.size()) return std::u16string(text);
  if (count > 0 && text[count - 1] >= 0xD800 && text[count - 1] <= 0xDBFF) --count;
  return std::u16string(text.substr(0, count));
}

// The name cut to `limit` characters, made unique against `names` by a number at its end.
std::u16string UniqueShortening(std::u16string_view name, size_t limit,
                                std::set<std::u16string>& names) {
  std::u16string candidate = CutAtCodePoint(name, limit);
  // Each step tries a new number; the set is finite, so a free number comes within its size.
  for (size_t n = 2; names.count(candidate) != 0; ++n) {
    const std::string digits = std::to_string(n);
    candidate = CutAtCodePoint(name, limit - std::min(limit, digits.size()));
    candidate.append(digits.begin(), digits.end());
  }
  names.insert(candidate);
  return candidate;
}

bool IsHexDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

}  // namespace

// Document variable values keep characters XML cannot carry as "_xHHHH_"; an underscore that
// would read as such a sequence is escaped itself.
std::u16string EscapeVariableValue(std::u16string_view value) {
  if (value.empty()) return u"(empty)";
  std::u16string result;
  auto append_code = [&](char16_t c) {
    char text[8];
    std::snprintf(text, sizeof text, "_x%.4X_", static_cast<unsigned>(c));
    result.append(text, text + 7);
  };
  for (size_t i = 0; i < value.size(); ++i) {
    const char16_t c = value[i];
    if (c < 0x20 || c == 0xFFFF || c == 0xFFFE ||
        (c >= 0xD800 && c <= 0xDFFF &&
         !(c <= 0xDBFF && i + 1 < value.size() && value[i + 1] >= 0xDC00 &&
           value[i + 1] <= 0xDFFF) &&
         !(c >= 0xDC00 && i > 0 && value[i - 1] >= 0xD800 && value[i - 1] <= 0xDBFF))) {
      append_code(c);
    } else if (c == u'_' && i + 6 < value.size() && value[i + 1] == u'x' &&
               IsHexDigit(value[i + 2]) && IsHexDigit(value[i + 3]) && IsHexDigit(value[i + 4]) &&
               IsHexDigit(value[i + 5]) && value[i + 6] == u'_') {
      append_code(c);
    } else {
      result.push_back(c);
    }
  }
  return result;
}

// The base's accessors live beside the writer that includes the whole model, so that the files
// of the markup include only the parts they use.
DocumentNumbering& WordProcessingMLBaseExporter::Numbering() const {
  return DocumentModel().Numbering();
}
qw::WebSettings& WordProcessingMLBaseExporter::WebSettings() const {
  return DocumentModel().WebSettings();
}

Exporter::Exporter(qw::DocumentModel& document_model, std::shared_ptr<IExporterOptions> options)
    : WordProcessingMLBaseExporter(document_model, options),
      open_xml_options_(FormatOptionsOf<OpenXmlDocumentExporterOptions>(options)) {}

Exporter::~Exporter() = default;

void Exporter::Export(Stream& stream) {
  std::vector<uint8_t> package = ExportPackage();
  auto& model = DocumentModel();
  if (model.EncryptionProperties().IsEncrypted()) {
    const SecretText password(model.EncryptionProperties().Password());
    package = OLECryptoContainer::Encrypt(package, password);
  }
  stream.Write(package);
}

std::vector<uint8_t> Exporter::ExportPackage() {
  package_ = std::make_unique<ZipWriter>();
  InitializeExport();
  AddXmlPart("word/document.xml", [this] { ExportDocumentContent(); });
  AddXmlPart("word/styles.xml", [this] { ExportStylesCore(); });
  AddXmlPart("word/numbering.xml", [this] { ExportNumberingCore(); });
  AddXmlPart("word/settings.xml", [this] { ExportSettingsCore(); });
  ExportFootNotes();
  ExportEndNotes();
  auto& model = DocumentModel();
  const bool web_settings = model.WebSettings().IsBodyMarginsSet();
  if (web_settings) {
    AddXmlPart("word/webSettings.xml", [this] { CreateWebSettingsContent(); });
    overridden_content_types_.emplace_back("/word/webSettings.xml", ContentType("webSettings"));
  }
  AddXmlPart("_rels/.rels", [this] { ExportPackageRelations(); });
  AddXmlPart("[Content_Types].xml", [this] { ExportContentTypes(); });
  PairList relations = picture_scopes_.front().relations;
  relations.insert(relations.end(), document_relations_.begin(), document_relations_.end());
  relations.emplace_back("RelStyle1", "styles.xml");
  if (web_settings) relations.emplace_back("RelWebSettings1", "webSettings.xml");
  relations.emplace_back("RelNum1", "numbering.xml");
  relations.emplace_back("RelSettings1", "settings.xml");
  AddXmlPart("word/_rels/document.xml.rels", [&] { ExportDocumentRelations(relations); });
  std::vector<uint8_t> bytes = package_->Finish();
  package_.reset();
  return bytes;
}

template <typename Content>
void Exporter::AddXmlPart(std::string_view entry_name, Content&& content) {
  std::string xml;
  XmlWriter writer(xml);
  writer.WriteStartDocument();
  XmlWriter* outer = DocumentContentWriter();
  SetDocumentContentWriter(&writer);
  try {
    content();
  } catch (...) {
    SetDocumentContentWriter(outer);
    throw;
  }
  writer.Flush();
  SetDocumentContentWriter(outer);
  package_->AddEntry(entry_name, xml);
}

template <typename Content>
void Exporter::AddPartWithPictures(const std::string& file_name, Content&& content) {
  picture_scopes_.emplace_back();
  try {
    AddXmlPart("word/" + file_name, content);
  } catch (...) {
    picture_scopes_.pop_back();
    throw;
  }
  const PictureScope scope = std::move(picture_scopes_.back());
  picture_scopes_.pop_back();
  if (!scope.relations.empty()) {
    AddXmlPart("word/_rels/" + file_name + ".rels", [&] { ExportRelationships(scope.relations); });
  }
}

void Exporter::InitializeExport() {
  image_counter_ = 0;
  drawing_element_id_ = 1;
  picture_scopes_.assign(1, PictureScope());
  header_counter_ = 0;
  footer_counter_ = 0;
  document_relations_.clear();
  used_content_types_ = {{"rels", "application/vnd.openxmlformats-package.relationships+xml"}};
  overridden_content_types_ = {{"/word/document.xml", ContentType("document.main")}};
  // The id comes from the injectable clock, so that a test can expect equal bytes from two saves.
  const auto ticks =
      std::chrono::duration_cast<std::chrono::milliseconds>(CurrentClock().Now().time_since_epoch())
          .count();
  char id[16];
  std::snprintf(id, sizeof id, "R%.8X", static_cast<uint32_t>(ticks));
  document_relation_id_ = id;
  // Every name already in the document is taken: a shortened name must not equal one of them,
  // or the reader would drop one of the two.
  bookmark_names_.clear();
  written_bookmark_names_.clear();
  bookmark_ids_.clear();
  bookmark_ids_story_ = nullptr;
  for (const Bookmark* bookmark : DocumentModel().Stories().GetBookmarks(true)) {
    bookmark_names_.insert(bookmark->Name());
  }
}

void Exporter::RegisterNamespaces() {
  XmlWriter& writer = Writer();
  writer.WriteNamespaceDeclaration("w", kWordProcessingMLNamespace);
  writer.WriteNamespaceDeclaration(
      "wps", "http://schemas.microsoft.com/office/word/2010/wordprocessingShape");
  writer.WriteNamespaceDeclaration("mc",
                                   "http://schemas.openxmlformats.org/markup-compatibility/2006");
  writer.WriteNamespaceDeclaration("w10", "urn:schemas-microsoft-com:office:word");
  writer.WriteNamespaceDeclaration("v", "urn:schemas-microsoft-com:vml");
  writer.WriteNamespaceDeclaration(
      "wp14", "http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing");
  writer.WriteAttribute("mc", "Ignorable",
                        "http://schemas.openxmlformats.org/markup-compatibility/2006", "wp14");
}

void Exporter::ExportDocumentContent() {
  WriteWpStartElement("document");
  RegisterNamespaces();
  auto& model = DocumentModel();
  const AlphaColor background = model.DocumentSettings().PageBackColor();
  if (background != 0) {
    WriteWpStartElement("background");
    WriteWpStringAttribute("color", ConvertColorToString(background));
    WriteWpEndElement();
  }
  WriteWpStartElement("body");
  DocumentModelExporter::Export();
  if (CurrentSection()) ExportSectionProperties(*CurrentSection());
  WriteWpEndElement();
  WriteWpEndElement();
}

// Headers and footers.

std::string Exporter::ExportHeaderFooter(qw::PieceTable& story, bool header) {
  const int32_t number = header ? ++header_counter_ : ++footer_counter_;
  const std::string file_name = (header ? "header" : "footer") + std::to_string(number) + ".xml";
  AddPartWithPictures(file_name, [&] {
    WriteWpStartElement(header ? "hdr" : "ftr");
    RegisterNamespaces();
    PerformExportPieceTable(story, [this] { ExportPieceTableContent(); });
    WriteWpEndElement();
  });
  overridden_content_types_.emplace_back("/word/" + file_name,
                                         ContentType(header ? "header" : "footer"));
  std::string id = (header ? "RelHdr" : "RelFtr") + std::to_string(number);
  document_relations_.emplace_back(id, file_name);
  return id;
}

void Exporter::ExportHeaderFooterReference(qw::PieceTable& story, bool header,
                                           std::string_view type, bool linked_to_previous) {
  if (linked_to_previous) return;
  const std::string id = header ? ExportHeader(story) : ExportFooter(story);
  WriteWpStartElement(header ? "headerReference" : "footerReference");
  WriteWpStringAttribute("type", type);
  Writer().WriteAttribute("r", "id", kOfficeRelationshipsNamespace, id);
  WriteWpEndElement();
}

std::string Exporter::ExportHeader(qw::PieceTable& story) {
  return ExportHeaderFooter(story, true);
}

std::string Exporter::ExportFooter(qw::PieceTable& story) {
  return ExportHeaderFooter(story, false);
}

void Exporter::ExportFirstPageHeader(SectionHeader& header, bool linked_to_previous) {
  ExportHeaderFooterReference(*AsPieceTable(header.PieceTable()), true, "first",
                              linked_to_previous);
}

void Exporter::ExportOddPageHeader(SectionHeader& header, bool linked_to_previous) {
  ExportHeaderFooterReference(*AsPieceTable(header.PieceTable()), true, "default",
                              linked_to_previous);
}

void Exporter::ExportEvenPageHeader(SectionHeader& header, bool linked_to_previous) {
  ExportHeaderFooterReference(*AsPieceTable(header.PieceTable()), true, "even", linked_to_previous);
}

void Exporter::ExportFirstPageFooter(SectionFooter& footer, bool linked_to_previous) {
  ExportHeaderFooterReference(*AsPieceTable(footer.PieceTable()), false, "first",
                              linked_to_previous);
}

void Exporter::ExportOddPageFooter(SectionFooter& footer, bool linked_to_previous) {
  ExportHeaderFooterReference(*AsPieceTable(footer.PieceTable()), false, "default",
                              linked_to_previous);
}

void Exporter::ExportEvenPageFooter(SectionFooter& footer, bool linked_to_previous) {
  ExportHeaderFooterReference(*AsPieceTable(footer.PieceTable()), false, "even",
                              linked_to_previous);
}

// Notes.

void Exporter::ExportFootNoteReference(const FootNoteRunBase& run) {
  WriteWpStartElement("footnoteReference");
  WriteWpIntAttribute("id", run.NoteIndex());
  WriteWpEndElement();
}

void Exporter::ExportEndNoteReference(const FootNoteRunBase& run) {
  WriteWpStartElement("endnoteReference");
  WriteWpIntAttribute("id", run.NoteIndex());
  WriteWpEndElement();
}

void Exporter::ExportFootNotes() { ExportNotesPart(true); }

void Exporter::ExportEndNotes() { ExportNotesPart(false); }

void Exporter::ExportNotesPart(bool foot_notes) {
  auto& model = DocumentModel();
  const FootNoteBaseCollection& notes =
      foot_notes ? static_cast<const FootNoteBaseCollection&>(model.Stories().FootNotes())
                 : static_cast<const FootNoteBaseCollection&>(model.Stories().EndNotes());
  std::vector<std::pair<const FootNoteBase*, int32_t>> referenced;
  for (int32_t i = 0; i < notes.Count(); ++i) {
    if (notes.GetItem(i)->IsReferenced()) referenced.emplace_back(notes.GetItem(i), i);
  }
  if (referenced.empty()) return;
  const std::string file_name = foot_notes ? "footnotes.xml" : "endnotes.xml";
  // Notes get relationships of their own for their pictures: the reader resolves a note's
  // picture in the notes part's relationships, not the main part's.
  AddPartWithPictures(file_name, [&] {
    WriteWpStartElement(foot_notes ? "footnotes" : "endnotes");
    RegisterNamespaces();
    for (const auto& [note, index] : referenced)
      ExportNoteContent(*note, index, foot_notes ? "footnote" : "endnote");
    WriteWpEndElement();
  });
  overridden_content_types_.emplace_back("/word/" + file_name,
                                         ContentType(foot_notes ? "footnotes" : "endnotes"));
  document_relations_.emplace_back(foot_notes ? "RelFnt1" : "RelEnt1", file_name);
}

// Bookmarks.

std::u16string Exporter::BookmarkNameFor(const Bookmark& bookmark) {
  const auto found = written_bookmark_names_.find(&bookmark);
  if (found != written_bookmark_names_.end()) return found->second;
  std::u16string name = XmlWriter::RemoveInvalidXmlCharacters(bookmark.Name());
  if (open_xml_options_->LimitBookmarkNameTo40Chars() && name.size() > kBookmarkNameLimit)
    name = UniqueShortening(name, kBookmarkNameLimit, bookmark_names_);
  written_bookmark_names_.emplace(&bookmark, name);
  return name;
}

int32_t Exporter::BookmarkId(const Bookmark& bookmark) {
  // Ids are the bookmarks' places in their story's collection; one pass per story keeps a
  // document with many bookmarks linear.
  if (bookmark_ids_story_ != &PieceTable()) {
    bookmark_ids_story_ = &PieceTable();
    bookmark_ids_.clear();
    const BookmarkCollection& bookmarks = PieceTable().Marks().Bookmarks();
    for (int32_t i = 0; i < bookmarks.Count(); ++i) bookmark_ids_[bookmarks.GetItem(i)] = i;
  }
  const auto it = bookmark_ids_.find(&bookmark);
  return it == bookmark_ids_.end() ? -1 : it->second;
}

void Exporter::ExportBookmarkStart(const Bookmark& bookmark) {
  WriteWpStartElement("bookmarkStart");
  WriteWpIntAttribute("id", BookmarkId(bookmark));
  WriteWpStringAttribute("name", BookmarkNameFor(bookmark));
  WriteWpEndElement();
}

void Exporter::ExportBookmarkEnd(const Bookmark& bookmark) {
  WriteWpStartElement("bookmarkEnd");
  WriteWpIntAttribute("id", BookmarkId(bookmark));
  WriteWpEndElement();
}

std::u16string Exporter::PrepareFontName(const std::u16string& name) {
  std::u16string clean = XmlWriter::RemoveInvalidXmlCharacters(name);
  if (open_xml_options_->LimitFontNameTo31Chars() && clean.size() > kFontNameLimit)
    return CutAtCodePoint(clean, kFontNameLimit);
  return clean;
}

// Styles.

void Exporter::ExportStyleStart(const StyleBase& style, std::string_view type,
                                const std::string& id, bool is_default) {
  WriteWpStartElement("style");
  WriteWpStringAttribute("type", type);
  WriteWpStringAttribute("styleId", id);
  if (is_default) WriteWpBoolAttribute("default", true);
  ExportStyleName(style);
}

void Exporter::ExportStyleName(const StyleBase& style) {
  std::u16string name = XmlWriter::RemoveInvalidXmlCharacters(style.StyleName());
  const bool allow_alternate = open_xml_options_->AllowAlternateStyleNames();
  const bool limit = open_xml_options_->LimitStyleNameTo253Chars();
  if (!allow_alternate && !limit) {
    WriteWpStringValue("name", name);
    return;
  }
  if (limit && name.size() > kStyleNameLimit)
    name = UniqueShortening(name, kStyleNameLimit, style_names_);
  if (name.find(u',') == std::u16string::npos) {
    WriteWpStringValue("name", name);
    return;
  }
  const size_t first = name.find_first_not_of(u',');
  const size_t last = name.find_last_not_of(u',');
  const std::u16string trimmed =
      first == std::u16string::npos ? std::u16string() : name.substr(first, last - first + 1);
  const size_t comma = trimmed.find(u',');
  const std::u16string head = trimmed.substr(0, comma);
  if (!head.empty()) WriteWpStringValue("name", head);
  if (comma != std::u16string::npos) WriteWpStringValue("aliases", trimmed.substr(comma + 1));
}

// Each region's formatting of a table style, in the order of the region kinds.
void WordProcessingMLBaseExporter::ExportTableConditionalStyles(TableStyle& style) {
  const TableConditionalStyleProperties& conditions = style.ConditionalStyleProperties();
  for (int32_t kind = 0; kind < TableConditionalStyleProperties::kCount; ++kind) {
    const auto type = static_cast<RichEditConditionalTableStyleFormattingType>(kind);
    TableConditionalStyle* condition = conditions.GetItem(type);
    if (condition == nullptr) continue;
    WriteWpStartElement("tblStylePr");
    WriteWpStringAttribute("type",
                           ConditionalTableStyleFormattingTypeTable().ToOpenXml(
                               type, RichEditConditionalTableStyleFormattingType::WholeTable));
    if (condition->ParagraphProperties().Info().Options().Value() != 0) {
      WriteWpStartElement("pPr");
      ExportParagraphPropertiesCore(condition->ParagraphProperties().Info(), false, nullptr,
                                    nullptr, [&] { ExportTabs(*condition->Tabs().GetTabs()); });
      WriteWpEndElement();
    }
    if (condition->CharacterProperties().Info().Options().Value() != 0)
      ExportStyleRunProperties(condition->CharacterProperties().Info());
    WriteWpStartElement("tblPr");
    ExportTablePropertiesCore(condition->TableProperties(), true);
    WriteWpEndElement();
    WriteWpStartElement("trPr");
    ExportTableRowPropertiesCore(condition->TableRowProperties(), false);
    WriteWpEndElement();
    WriteWpStartElement("tcPr");
    ExportTableCellPropertiesCore(condition->TableCellProperties(), true, 1, MergingState::None);
    WriteWpEndElement();
    WriteWpEndElement();
  }
}

void Exporter::ExportStylesCore() {
  auto& model = DocumentModel();
  WriteWpStartElement("styles");
  WriteWpStartElement("docDefaults");
  WriteWpStartElement("rPrDefault");
  ExportStyleRunProperties(model.DefaultCharacterProperties().Info());
  WriteWpEndElement();
  WriteWpStartElement("pPrDefault");
  WriteWpStartElement("pPr");
  ExportParagraphPropertiesCore(model.DefaultParagraphProperties().Info(), true, nullptr, nullptr,
                                nullptr);
  WriteWpEndElement();
  WriteWpEndElement();
  WriteWpEndElement();

  ParagraphStyleCollection& paragraph_styles = model.ParagraphStyles();
  CharacterStyleCollection& character_styles = model.CharacterStyles();
  for (int32_t i = 0; i < paragraph_styles.Count(); ++i) {
    const ParagraphStyle& style = *paragraph_styles.GetItem(i);
    if (style.Deleted()) continue;
    ExportStyleStart(style, "paragraph", StyleId("P", i), i == 0);
    const int32_t parent = style.Parent() ? paragraph_styles.IndexOf(style.Parent()) : -1;
    if (parent >= 0) WriteWpStringValue("basedOn", StyleId("P", parent));
    const int32_t next =
        style.NextParagraphStyle() ? paragraph_styles.IndexOf(style.NextParagraphStyle()) : -1;
    if (next >= 0) WriteWpStringValue("next", StyleId("P", next));
    const int32_t link = style.LinkedStyle() ? character_styles.IndexOf(style.LinkedStyle()) : -1;
    if (link >= 0) WriteWpStringValue("link", StyleId("C", link));
    ExportStyleFlags(style);
    WriteWpStartElement("pPr");
    // A style's frame is written like a paragraph's, so that it is not lost on saving.
    const qw::FrameProperties* frame = style.FrameProperties();
    ExportParagraphPropertiesCore(
        style.ParagraphProperties().Info(), false,
        frame != nullptr ? std::function<void()>([&] { ExportParagraphFrame(*frame); }) : nullptr,
        [&] {
          ExportStyleParagraphNumbering(style.GetOwnNumberingListIndex(),
                                        style.GetOwnListLevelIndex());
        },
        [&] { ExportTabs(style.Tabs().Info()); });
    WriteWpEndElement();
    ExportStyleRunProperties(style.CharacterProperties().Info());
    WriteWpEndElement();
  }
  for (int32_t i = 0; i < character_styles.Count(); ++i) {
    const CharacterStyle& style = *character_styles.GetItem(i);
    if (style.Deleted()) continue;
    ExportStyleStart(style, "character", StyleId("C", i), i == 0);
    const int32_t parent = style.Parent() ? character_styles.IndexOf(style.Parent()) : -1;
    if (parent >= 0) WriteWpStringValue("basedOn", StyleId("C", parent));
    const int32_t link = style.LinkedStyle() ? paragraph_styles.IndexOf(style.LinkedStyle()) : -1;
    if (link >= 0) WriteWpStringValue("link", StyleId("P", link));
    ExportStyleFlags(style);
    ExportStyleRunProperties(style.CharacterProperties().Info());
    WriteWpEndElement();
  }
  TableStyleCollection& table_styles = TableStylesOf(model);
  for (int32_t i = 0; i < table_styles.Count(); ++i) {
    TableStyle& style = *table_styles.GetItem(i);
    if (style.Deleted()) continue;
    ExportStyleStart(style, "table", StyleId("T", i), i == 0);
    const int32_t parent = style.Parent() ? table_styles.IndexOf(style.Parent()) : -1;
    if (parent >= 0) WriteWpStringValue("basedOn", StyleId("T", parent));
    ExportStyleFlags(style);
    if (style.ParagraphProperties().Info().Options().Value() != 0) {
      WriteWpStartElement("pPr");
      ExportParagraphPropertiesCore(style.ParagraphProperties().Info(), false, nullptr, nullptr,
                                    nullptr);
      WriteWpEndElement();
    }
    if (style.CharacterProperties().Info().Options().Value() != 0)
      ExportStyleRunProperties(style.CharacterProperties().Info());
    // A table style always carries its table, row and cell properties, empty or not.
    WriteWpStartElement("tblPr");
    ExportTablePropertiesCore(style.TableProperties(), false);
    WriteWpEndElement();
    WriteWpStartElement("trPr");
    ExportTableRowPropertiesCore(style.TableRowProperties(), true);
    WriteWpEndElement();
    WriteWpStartElement("tcPr");
    ExportTableCellPropertiesCore(style.TableCellProperties(), false, 1, MergingState::None);
    WriteWpEndElement();
    if (style.HasConditionalStyleProperties()) ExportTableConditionalStyles(style);
    WriteWpEndElement();
  }
  NumberingListStyleCollection& numbering_styles = model.Numbering().NumberingListStyles();
  for (int32_t i = 0; i < numbering_styles.Count(); ++i) {
    const auto& style = static_cast<const NumberingListStyle&>(*numbering_styles.GetItemBase(i));
    if (style.Deleted()) continue;
    ExportStyleStart(style, "numbering", StyleId("N", i), false);
    ExportStyleFlags(style);
    if (style.NumberingListIndex() >= 0) {
      WriteWpStartElement("pPr");
      WriteWpStartElement("numPr");
      WriteWpIntValue("numId", NumberingListId(style.NumberingListIndex()));
      WriteWpEndElement();
      WriteWpEndElement();
    }
    WriteWpEndElement();
  }
  WriteWpEndElement();
}

void Exporter::ExportStyleFlags(const StyleBase& style) {
  if (style.Hidden()) WriteWpEmptyElement("hidden");
  if (style.Semihidden()) WriteWpEmptyElement("semiHidden");
  if (style.Primary()) WriteWpEmptyElement("qFormat");
}

// Settings.

void Exporter::ExportSettingsCore() {
  auto& model = DocumentModel();
  const qw::DocumentSettings& settings = model.DocumentSettings();
  WriteWpStartElement("settings");
  WriteWpBoolValue("displayBackgroundShape", settings.DisplayBackgroundShape());
  if (model.Protection().ProtectionProperties().EnforceProtection())
    ExportDocumentProtectionSettings();
  WriteWpIntValue("defaultTabStop", Twips(settings.DefaultTabWidth()));
  WriteWpBoolValue("autoHyphenation", settings.HyphenateDocument());
  WriteWpBoolValue("evenAndOddHeaders", settings.DifferentOddAndEvenPages());
  if (model.Variables().Count() > 0) ExportDocumentVariablesSettings();
  WriteWpEmptyElement("clrSchemeMapping");
  WriteWpEndElement();
}

void Exporter::ExportDocumentProtectionSettings() {
  auto& model = DocumentModel();
  const DocumentProtectionProperties& protection = model.Protection().ProtectionProperties();
  WriteWpStartElement("documentProtection");
  if (protection.ProtectionType() == DocumentProtectionType::ReadOnly)
    WriteWpStringAttribute("edit", "readOnly");
  WriteWpBoolAttribute("enforcement", true);
  const DocumentProtectionProperties::Bytes& hash = protection.PasswordHash();
  if (!hash.empty()) {
    WriteWpStringAttribute("cryptProviderType", "rsaFull");
    WriteWpStringAttribute("cryptAlgorithmClass", "hash");
    WriteWpStringAttribute("cryptAlgorithmType", "typeAny");
    WriteWpIntAttribute("cryptAlgorithmSid", static_cast<int32_t>(protection.HashAlgorithmType()));
    WriteWpIntAttribute("cryptSpinCount", std::max(1, protection.HashIterationCount()));
    WriteWpStringAttribute("hash", EncodeBase64(hash));
    if (!protection.PasswordPrefix().empty())
      WriteWpStringAttribute("salt", EncodeBase64(protection.PasswordPrefix()));
  }
  WriteWpEndElement();
}

void Exporter::ExportDocumentVariablesSettings() {
  DocumentVariableCollection& variables = DocumentModel().Variables();
  WriteWpStartElement("docVars");
  for (const std::u16string& name : variables.GetVariableNames()) {
    WriteWpStartElement("docVar");
    WriteWpStringAttribute("name", name);
    WriteWpStringAttribute("val",
                           EscapeVariableValue(DocumentVariableText(variables.GetItem(name))));
    WriteWpEndElement();
  }
  WriteWpEndElement();
}

void Exporter::CreateWebSettingsContent() {
  const qw::WebSettings& web = WebSettings();
  WriteWpStartElement("webSettings");
  WriteWpStartElement("divs");
  WriteWpStartElement("div");
  WriteWpIntAttribute("id", kWebSettingsDivId);
  WriteWpIntValue("bodyDiv", 1);
  WriteWpIntValue("marLeft", Twips(web.LeftMargin()));
  WriteWpIntValue("marRight", Twips(web.RightMargin()));
  WriteWpIntValue("marTop", Twips(web.TopMargin()));
  WriteWpIntValue("marBottom", Twips(web.BottomMargin()));
  WriteWpEndElement();
  WriteWpEndElement();
  WriteWpEndElement();
}

// Package parts.

void Exporter::ExportHeaderFooterRelations(const PairList& relations) {
  ExportRelationships(relations);
}

void Exporter::ExportPackageRelations() {
  ExportRelationships({{document_relation_id_, "/word/document.xml"}});
}

void Exporter::ExportDocumentRelations(const PairList& relations) {
  ExportRelationships(relations);
}

void Exporter::ExportRelationships(const PairList& relations) {
  XmlWriter& writer = Writer();
  writer.WriteStartElement({}, "Relationships", kPackageRelationshipsNamespace);
  for (const auto& [id, target] : relations) {
    writer.WriteStartElement({}, "Relationship", kPackageRelationshipsNamespace);
    writer.WriteAttribute("Id", id);
    writer.WriteAttribute("Type", target == "/word/document.xml"
                                      ? std::string(kRelationshipTypeBase) + "officeDocument"
                                      : RelationshipTypeFor(target));
    writer.WriteAttribute("Target", target);
    writer.WriteEndElement();
  }
  writer.WriteEndElement();
}

void Exporter::ExportContentTypes() {
  overridden_content_types_.emplace_back("/word/styles.xml", ContentType("styles"));
  overridden_content_types_.emplace_back("/word/settings.xml", ContentType("settings"));
  overridden_content_types_.emplace_back("/word/numbering.xml", ContentType("numbering"));
  XmlWriter& writer = Writer();
  writer.WriteStartElement({}, "Types", kContentTypesNamespace);
  for (const auto& [extension, type] : used_content_types_) {
    writer.WriteStartElement({}, "Default", kContentTypesNamespace);
    writer.WriteAttribute("Extension", extension);
    writer.WriteAttribute("ContentType", type);
    writer.WriteEndElement();
  }
  for (const auto& [part, type] : overridden_content_types_) {
    writer.WriteStartElement({}, "Override", kContentTypesNamespace);
    writer.WriteAttribute("PartName", part);
    writer.WriteAttribute("ContentType", type);
    writer.WriteEndElement();
  }
  writer.WriteEndElement();
}

}  // namespace qw::docx
