/*
 * Reads section properties in two stages: handlers collect the raw attribute values in a
 * SectionSettings, and ApplySectionSettings later converts them and writes them to a Section. The
 * handlers find the settings through the destination on top of the importer's stack, so they
 * depend on that destination still being there. When the section element closes, the settings go
 * to the paragraph that ends the section or straight to the last section. Values stay optional in
 * between, so that an omitted one can be told from zero. Note properties can also belong to the
 * document, and then they go to the first section.
 */
#include "formats/docx/import/section_destinations.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>

#include "formats/docx/import/body_destinations.h"
#include "formats/docx/import/importer.h"
#include "formats/docx/import/value_maps.h"
#include "formats/import/import_records.h"
#include "model/core/custom_document_model.h"
#include "model/core/unit_converters.h"
#include "model/core/utils_types.h"
#include "model/document/model_tiers.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/formatting/document_cache.h"
#include "model/formatting/list_level_info.h"
#include "model/formatting/section_info_caches.h"
#include "model/formatting/section_infos.h"
#include "model/formatting/section_properties.h"
#include "platform/xml/xml_reader.h"

namespace qw::docx {

namespace {

// Passed as the default when an integer is read. Zero and ordinary negative numbers stay real
// values, so a margin of 0 differs from a margin left out.
constexpr int32_t kNone = INT32_MIN;

// Null when something other than a section is on top, or nothing at all; the handlers then ignore
// their element.
SectionSettings* SettingsOf(Importer& importer) {
  Destination* top = importer.PeekDestination();
  if (auto* section = dynamic_cast<SectionDestination*>(top)) return &section->Settings();
  return nullptr;
}

[[nodiscard]] std::optional<int32_t> Integer(Importer& importer, XmlReader& reader,
                                             std::string_view name) {
  const int32_t value = importer.GetWpSTIntegerValue(reader, name, kNone);
  if (value == kNone) return std::nullopt;
  return value;
}

// Assigns every field, so a second pgSz replaces the first one whole, including with absent
// values. Any orientation other than "landscape" counts as portrait.
DestinationPtr OnPageSize(Importer& importer, XmlReader& reader) {
  SectionSettings* settings = SettingsOf(importer);
  if (settings == nullptr) return nullptr;
  settings->page_width = Integer(importer, reader, "w");
  settings->page_height = Integer(importer, reader, "h");
  settings->landscape = importer.ReadAttribute(reader, "orient").value_or("") == "landscape";
  settings->paper_code = Integer(importer, reader, "code");
  return nullptr;
}

// Keeps the numbers as written, negative ones included. Which signs are acceptable differs by side
// and is decided in ApplySectionSettings.
DestinationPtr OnPageMargins(Importer& importer, XmlReader& reader) {
  SectionSettings* settings = SettingsOf(importer);
  if (settings == nullptr) return nullptr;
  settings->margin_left = Integer(importer, reader, "left");
  settings->margin_right = Integer(importer, reader, "right");
  settings->margin_top = Integer(importer, reader, "top");
  settings->margin_bottom = Integer(importer, reader, "bottom");
  settings->header_offset = Integer(importer, reader, "header");
  settings->footer_offset = Integer(importer, reader, "footer");
  settings->gutter = Integer(importer, reader, "gutter");
  return nullptr;
}

// The bare element means on, hence the default of true. Without the element the option stays empty
// and the section keeps its own flag.
DestinationPtr OnTitlePage(Importer& importer, XmlReader& reader) {
  if (SectionSettings* settings = SettingsOf(importer)) {
    settings->title_page = importer.GetOnOffValue(reader, "val", true);
  }
  return nullptr;
}

// Paper trays, at least 1; an attribute left out keeps the section's tray, so that what the
// writer leaves out as the default comes back as it was.
DestinationPtr OnPaperSource(Importer& importer, XmlReader& reader) {
  if (SectionSettings* settings = SettingsOf(importer)) {
    if (const std::optional<int32_t> first = Integer(importer, reader, "first"))
      settings->first_page_paper_source = std::max(1, *first);
    if (const std::optional<int32_t> other = Integer(importer, reader, "other"))
      settings->other_page_paper_source = std::max(1, *other);
  }
  return nullptr;
}

// An element without a value means "nextPage", which differs from no element at all: that leaves
// the section's start type alone.
DestinationPtr OnStartType(Importer& importer, XmlReader& reader) {
  if (SectionSettings* settings = SettingsOf(importer)) {
    settings->start_type = importer.ReadAttribute(reader, "val").value_or("nextPage");
  }
  return nullptr;
}

// Once the element is present, the format and separator hold a value even if their attributes are
// missing, so ApplySectionSettings writes both. Only the start number can stay empty, and then
// numbering is not restarted.
DestinationPtr OnPageNumbering(Importer& importer, XmlReader& reader) {
  if (SectionSettings* settings = SettingsOf(importer)) {
    settings->first_page_number = Integer(importer, reader, "start");
    settings->page_number_format = importer.ReadAttribute(reader, "fmt").value_or("decimal");
    settings->chapter_separator = importer.ReadAttribute(reader, "chapSep").value_or("");
  }
  return nullptr;
}

// The step decides whether the rest counts: without a positive countBy, ApplySectionSettings
// ignores the other three.
DestinationPtr OnLineNumbering(Importer& importer, XmlReader& reader) {
  if (SectionSettings* settings = SettingsOf(importer)) {
    settings->line_numbering_step = Integer(importer, reader, "countBy");
    settings->line_numbering_start = Integer(importer, reader, "start");
    settings->line_numbering_distance = Integer(importer, reader, "distance");
    settings->line_numbering_restart = importer.ReadAttribute(reader, "restart");
  }
  return nullptr;
}

// The text is kept unmapped. An unknown word becomes Top when applied, while a missing attribute
// leaves the section's alignment as it is.
DestinationPtr OnVerticalAlignment(Importer& importer, XmlReader& reader) {
  if (SectionSettings* settings = SettingsOf(importer)) {
    settings->vertical_alignment = importer.ReadAttribute(reader, "val");
  }
  return nullptr;
}

DestinationPtr OnTextDirection(Importer& importer, XmlReader& reader) {
  if (SectionSettings* settings = SettingsOf(importer)) {
    settings->text_direction = importer.ReadAttribute(reader, "val");
  }
  return nullptr;
}

// The id lives in the relationships namespace, so it is read from the reader with that namespace.
// A reference without one names no part and is dropped. The order of the list matters, because a
// later reference to the same slot can replace an earlier one.
DestinationPtr OnReference(Importer& importer, XmlReader& reader, bool header) {
  if (SectionSettings* settings = SettingsOf(importer)) {
    const std::optional<std::string> id = reader.GetAttribute("id", kRelationshipsNamespace);
    // "odd" is no value the format defines, but files that write it mean the default slot
    // (poi-60293), and refusing the whole document for it would lose it.
    std::string type = importer.ReadAttribute(reader, "type").value_or("");
    if (id) settings->references.push_back({header, std::move(type), *id});
  }
  return nullptr;
}

DestinationPtr OnHeaderReference(Importer& importer, XmlReader& reader) {
  return OnReference(importer, reader, true);
}

DestinationPtr OnFooterReference(Importer& importer, XmlReader& reader) {
  return OnReference(importer, reader, false);
}

// One body serves both kinds of note with the signature the handler table needs. The new
// destination gets a pointer into the section's own settings, so its values land there directly
// and its close has nothing to apply.
template <bool kEndNotes>
DestinationPtr OnSectionNoteProperties(Importer& importer, XmlReader&) {
  SectionSettings* settings = SettingsOf(importer);
  if (settings == nullptr) return nullptr;
  return std::make_shared<NotePropertiesDestination>(
      importer, kEndNotes, kEndNotes ? &settings->end_notes : &settings->foot_notes);
}

// A col is nested in cols, so the top of the stack is the columns destination here, not the
// section's.
DestinationPtr OnColumn(Importer& importer, XmlReader& reader) {
  auto* columns = dynamic_cast<ColumnsDestination*>(importer.PeekDestination());
  if (columns == nullptr) return nullptr;
  SectionSettings& settings = columns->Settings();
  // A missing width becomes 0, which later fails the test for own widths and turns the whole
  // section to equal columns.
  const int32_t width = importer.GetWpSTIntegerValue(reader, "w", 0);
  const int32_t space = importer.GetWpSTIntegerValue(reader, "space", 0);
  // Bounded: no more columns than a page could ever show.
  if (settings.columns.size() < 64) settings.columns.emplace_back(width, space);
  return nullptr;
}

// Lengths in SectionSettings stay in twips, 1440 to the inch, until they pass through here on
// their way into the model.
int32_t Twips(Importer& importer, int32_t value) {
  return importer.UnitConverter().TwipsToModelUnits(value);
}

// "default", an empty type and any unknown word all fall to Odd, the slot for ordinary pages.
RichEditHeaderFooterType HeaderFooterType(const std::string& type) {
  if (type == "first") return RichEditHeaderFooterType::First;
  if (type == "even") return RichEditHeaderFooterType::Even;
  return RichEditHeaderFooterType::Odd;
}

// The page as the file gives it. A side it leaves out (or gives as no length) comes from the
// paper code, Letter without one; then the paper kind is the one the size belongs to, as the
// other readers name it, so that a Letter or A4 page read here is that paper and not Custom.
PageInfo PageOf(Importer& importer, const SectionSettings& settings) {
  PageInfo page;
  page.paper_kind = RichEditPaperKind::Custom;
  // The range is checked before the cast, since a code outside it would make an enum value that
  // names no paper. Such a code leaves the kind at Custom.
  if (settings.paper_code && *settings.paper_code >= 0 &&
      *settings.paper_code < kRichEditPaperKindCount)
    page.paper_kind = static_cast<RichEditPaperKind>(*settings.paper_code);
  if (settings.page_width && *settings.page_width > 0)
    page.width = Twips(importer, AtLeastMinPageLength(*settings.page_width));
  if (settings.page_height && *settings.page_height > 0)
    page.height = Twips(importer, AtLeastMinPageLength(*settings.page_height));
  page.landscape = settings.landscape;
  // Runs last because it works from the kind and the lengths set above; called earlier, it would
  // not see the size from the file.
  page.ValidatePaperKind(importer.UnitConverter());
  return page;
}

}  // namespace

// The table is static and shared by every section read, so its handlers hold no state and reach
// the current section through the importer.
const ElementHandlerTable& SectionDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable kTable({
      {"pgSz", OnPageSize},
      {"pgMar", OnPageMargins},
      {"cols",
       [](Importer& importer, XmlReader&) -> DestinationPtr {
         // Unlike its neighbours, cols needs a destination of its own, because its col children
         // must be collected too.
         SectionSettings* settings = SettingsOf(importer);
         if (settings == nullptr) return nullptr;
         return std::make_shared<ColumnsDestination>(importer, *settings);
       }},
      {"titlePg", OnTitlePage},
      {"paperSrc", OnPaperSource},
      {"type", OnStartType},
      {"pgNumType", OnPageNumbering},
      {"lnNumType", OnLineNumbering},
      {"vAlign", OnVerticalAlignment},
      {"textDirection", OnTextDirection},
      {"headerReference", OnHeaderReference},
      {"footerReference", OnFooterReference},
      {"footnotePr", OnSectionNoteProperties<false>},
      {"endnotePr", OnSectionNoteProperties<true>},
  });
  return kTable;
}

// Handles the children by name and writes each value at once, to the section's settings or,
// without a target, to the document's. Fallbacks depend on the kind of note: an unknown numFmt
// gives LowerRoman for endnotes and Decimal for footnotes. An element that is absent leaves its
// option empty.
DestinationPtr NotePropertiesDestination::CreateElementDestination(XmlReader& reader) {
  Importer& importer = GetImporter();
  NoteSettings& settings = target_ != nullptr ? *target_ : document_settings_;
  const std::string_view name = reader.LocalName();
  const std::optional<std::string> value = importer.ReadAttribute(reader, "val");
  // A present element without a known value takes the kind of note's default.
  if (name == "pos") {
    const FootNotePosition fallback =
        end_notes_ ? FootNotePosition::EndOfDocument : FootNotePosition::BottomOfPage;
    settings.position =
        FootNotePositionTable().GetKeyByOpenXmlStringDef(value.value_or(""), fallback);
  } else if (name == "numFmt") {
    const NumberingFormat fallback =
        end_notes_ ? NumberingFormat::LowerRoman : NumberingFormat::Decimal;
    settings.numbering_format =
        NumberingFormatTable().GetKeyByOpenXmlStringDef(value.value_or(""), fallback);
  } else if (name == "numStart") {
    // A negative start is no number a note can show: it is ignored.
    const int32_t start = importer.GetWpSTIntegerValue(reader, "val", 1);
    // Zero is accepted, and a missing value has already become 1.
    if (start >= 0) settings.starting_number = start;
  } else if (name == "numRestart") {
    // Notes restart "eachPage" or "eachSect"; the line numbering forms are taken as well.
    const std::string text = value.value_or("");
    // The two note words are tested first; "continuous", an empty text or an unknown word goes to
    // the table, whose fallback is Continuous.
    settings.restart = text == "eachPage"   ? RichEditLineNumberingRestart::NewPage
                       : text == "eachSect" ? RichEditLineNumberingRestart::NewSection
                                            : LineNumberingRestartTable().GetKeyByOpenXmlStringDef(
                                                  text, RichEditLineNumberingRestart::Continuous);
  }
  return nullptr;
}

void NotePropertiesDestination::ProcessElementClose(XmlReader&) {
  // With a target the values already sit in the section's settings and reach the model when those
  // are applied.
  if (target_ != nullptr) return;
  Section* first = GetImporter().Sections().First();
  if (first == nullptr) return;
  ApplyNoteSettings(end_notes_ ? first->EndNote() : first->FootNote(), document_settings_);
}

// Writes only what was given, so calls can be layered. If the document sets a start of 5 and the
// section then gives only a format, the start remains 5.
void ApplyNoteSettings(SectionFootNote& notes, const NoteSettings& settings) {
  if (settings.position) notes.SetPosition(*settings.position);
  if (settings.starting_number) notes.SetStartingNumber(*settings.starting_number);
  if (settings.numbering_format) notes.SetNumberingFormat(*settings.numbering_format);
  if (settings.restart) notes.SetNumberingRestartType(*settings.restart);
}

// A section counts only in the main story and outside tables. Elsewhere its properties are read
// and dropped, so that a header or a cell cannot change the page layout.
void SectionDestination::ProcessElementClose(XmlReader&) {
  Importer& importer = GetImporter();
  if (!importer.IsMainStory() || importer.TableDepth() > 0) return;
  if (in_paragraph_) {
    // The section ends with this paragraph, so the settings travel with it and are not applied
    // yet. They are moved out, and settings_ must not be read after this.
    importer.SetParagraphSectionSettings(std::move(settings_));
  } else {
    // The body's own sectPr describes the section that is last when the element closes.
    ApplySectionSettings(importer, *importer.Sections().Last(), settings_);
  }
}

const ElementHandlerTable& ColumnsDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable kTable({{"col", OnColumn}});
  return kTable;
}

// Reads the attributes of cols before its col children arrive. Equal widths are the default, so a
// file must switch equalWidth off before the widths of its columns count.
void ColumnsDestination::ProcessElementOpen(XmlReader& reader) {
  Importer& importer = GetImporter();
  settings_->column_count = Integer(importer, reader, "num");
  settings_->column_space = Integer(importer, reader, "space");
  settings_->equal_width_columns = importer.GetOnOffValue(reader, "equalWidth", true);
  settings_->column_separator = importer.GetOnOffValue(reader, "sep", false);
}

// Needs to run before ApplySectionSettings, which skips most absent values and so would let
// whatever the section held before show through.
void ResetSectionToDefaults(CustomDocumentModel& model, Section& section) {
  SectionInfoCaches& caches = model.Cache().SectionCaches();
  section.Margins().CopyFrom(caches.MarginsInfoCache().DefaultItem());
  section.Page().CopyFrom(caches.PageInfoCache().DefaultItem());
  section.GeneralSettings().CopyFrom(caches.GeneralSectionInfoCache().DefaultItem());
  section.PageNumbering().CopyFrom(caches.PageNumberingInfoCache().DefaultItem());
  section.Columns().CopyFrom(caches.ColumnsInfoCache().DefaultItem());
  section.LineNumbering().CopyFrom(caches.LineNumberingInfoCache().DefaultItem());
}

// Most absent values leave the section as it is. The exceptions are the page, the column spacing,
// the separator and the column layout, which are written on every call. Headers and footers come
// last, since they load whole parts and can be skipped by an early return.
void ApplySectionSettings(Importer& importer, Section& section, const SectionSettings& settings) {
  ApplyNoteSettings(section.FootNote(), settings.foot_notes);
  ApplyNoteSettings(section.EndNote(), settings.end_notes);
  // Replaces the page whole, even when the file gives no size; PageOf then works out the missing
  // sides.
  section.Page().CopyFrom(PageOf(importer, settings));
  SectionMargins& margins = section.Margins();
  // A negative left or right margin is ignored and the section keeps the one it has; 0 is a valid
  // margin.
  if (settings.margin_left && *settings.margin_left >= 0) {
    margins.SetLeft(Twips(importer, *settings.margin_left));
  }
  if (settings.margin_right && *settings.margin_right >= 0) {
    margins.SetRight(Twips(importer, *settings.margin_right));
  }
  // Top and bottom may be negative, unlike the other sides. In this format the sign means that the
  // margin stays fixed even if the header or footer is taller, so it has to be passed on.
  if (settings.margin_top) margins.SetTop(Twips(importer, *settings.margin_top));
  if (settings.margin_bottom) margins.SetBottom(Twips(importer, *settings.margin_bottom));
  if (settings.header_offset && *settings.header_offset >= 0) {
    margins.SetHeaderOffset(Twips(importer, *settings.header_offset));
  }
  if (settings.footer_offset && *settings.footer_offset >= 0) {
    margins.SetFooterOffset(Twips(importer, *settings.footer_offset));
  }
  if (settings.gutter && *settings.gutter >= 0) {
    margins.SetGutter(Twips(importer, *settings.gutter));
  }

  SectionColumns& columns = section.Columns();
  // Without a space of its own the section keeps the document's default spacing.
  if (settings.column_space) {
    // A negative space is raised to 0, not treated as missing.
    columns.SetSpace(Twips(importer, std::max(0, *settings.column_space)));
  } else {
    columns.SetSpace(
        importer.DocumentModel().Cache().SectionCaches().ColumnsInfoCache().DefaultItem().space);
  }
  // A plain flag with no absent state: without a cols element it is false and turns the line off.
  columns.SetDrawVerticalSeparator(settings.column_separator);
  // Columns of their own widths only when every one has a width; else equal columns.
  const bool own_widths =
      !settings.equal_width_columns && !settings.columns.empty() &&
      std::all_of(settings.columns.begin(), settings.columns.end(),
                  [](const auto& column) { return column.first > 0 && column.second >= 0; });
  // Two columns of 3000 and 6000 twips with equalWidth off take this branch. If the second lacked
  // a width, or there were only one column, the section would get equal columns by the num
  // attribute.
  if (own_widths && settings.columns.size() > 1) {
    std::vector<std::unique_ptr<ColumnInfo>> list;
    for (const auto& [column_width, column_space] : settings.columns) {
      list.push_back(std::make_unique<ColumnInfo>(
          ColumnInfo{Twips(importer, column_width), Twips(importer, column_space)}));
    }
    columns.SetEqualWidthColumns(false);
    // The count comes from the list, not from num, so the two cannot disagree. It is read before
    // the list is moved away on the next line.
    columns.SetColumnCount(static_cast<int32_t>(list.size()));
    columns.SetColumns(std::move(list));
  } else {
    columns.SetEqualWidthColumns(true);
    // A missing num gives 1 column, 0 gives 1 and 100 gives 63.
    columns.SetColumnCount(std::clamp(settings.column_count.value_or(1), 1, 63));
  }

  SectionGeneralSettings& general = section.GeneralSettings();
  if (settings.title_page) general.SetDifferentFirstPage(*settings.title_page);
  if (settings.first_page_paper_source)
    general.SetFirstPagePaperSource(*settings.first_page_paper_source);
  if (settings.other_page_paper_source)
    general.SetOtherPagePaperSource(*settings.other_page_paper_source);
  if (settings.start_type) {
    // An unknown word falls back to NextPage.
    general.SetStartType(SectionStartTypeTable().GetKeyByOpenXmlStringDef(
        *settings.start_type, RichEditSectionStartType::NextPage));
  }
  if (settings.vertical_alignment) {
    general.SetVerticalTextAlignment(VerticalAlignmentTable().GetKeyByOpenXmlStringDef(
        *settings.vertical_alignment, VerticalAlignment::Top));
  }

  SectionPageNumbering& numbering = section.PageNumbering();
  // A start number means the section restarts its page numbers, so continuing from the section
  // before is switched off with it. A start of -3 becomes 0. Without a start number both settings
  // keep their values.
  if (settings.first_page_number) {
    numbering.SetFirstPageNumber(std::max(0, *settings.first_page_number));
    numbering.SetContinueNumbering(false);
  }
  if (settings.page_number_format) {
    numbering.SetNumberingFormat(NumberingFormatTable().GetKeyByOpenXmlStringDef(
        *settings.page_number_format, NumberingFormat::Decimal));
  }
  if (settings.chapter_separator) {
    // The period stands unless a row matches. Each row is compared by both of its spellings, and
    // the loop runs to the end, so if several rows matched the last would win.
    char16_t separator = u'.';
    for (const auto& [character, value] : ChapterSeparatorTable()) {
      if (value.open_xml_value == *settings.chapter_separator ||
          value.word_ml_value == *settings.chapter_separator)
        separator = character;
    }
    numbering.SetChapterSeparator(separator);
  }

  // Without a positive step the section's line numbering is left entirely alone, whatever the
  // other attributes say.
  if (settings.line_numbering_step && *settings.line_numbering_step > 0) {
    SectionLineNumbering& lines = section.LineNumbering();
    lines.SetStep(*settings.line_numbering_step);
    // The file's start is one less than the first number shown: a missing start gives 1 and a
    // start of 4 gives 5. Negative starts are raised to 0 before the addition.
    lines.SetStartingLineNumber(std::max(0, settings.line_numbering_start.value_or(0)) + 1);
    lines.SetDistance(Twips(importer, std::max(0, settings.line_numbering_distance.value_or(0))));
    const std::string restart = settings.line_numbering_restart.value_or("newPage");
    // NewPage covers a missing attribute and any word other than the two tested below.
    RichEditLineNumberingRestart type = RichEditLineNumberingRestart::NewPage;
    if (restart == "newSection") type = RichEditLineNumberingRestart::NewSection;
    if (restart == "continuous") type = RichEditLineNumberingRestart::Continuous;
    lines.SetNumberingRestartType(type);
  }

  // Everything below concerns headers and footers only. A setting of another kind added after this
  // line would be lost for models that do not allow them.
  if (!importer.DocumentModel().DocumentCapabilities().HeadersFootersAllowed()) return;
  // Goes by index because each reference has to be compared with the ones that follow it.
  for (size_t i = 0; i < settings.references.size(); ++i) {
    const SectionSettings::Reference& reference = settings.references[i];
    // Of two references to one slot the later is read; one whose part is missing counts not.
    const auto later =
        std::find_if(settings.references.begin() + static_cast<ptrdiff_t>(i) + 1,
                     settings.references.end(), [&](const SectionSettings::Reference& other) {
                       // Types are compared as slots, not as text, so "default" and an empty type
                       // compete for the same one. Given two default headers, rId1 and then rId2,
                       // only rId2 is read; if rId2 leads to no part, rId1 is read instead.
                       return other.header == reference.header &&
                              HeaderFooterType(other.type) == HeaderFooterType(reference.type) &&
                              importer.LookupRelationTarget(other.relation_id).has_value();
                     });
    if (later != settings.references.end()) continue;
    const std::optional<std::string> part = importer.LookupRelationTarget(reference.relation_id);
    // Checked before anything is added, so a dangling reference does not leave an empty header or
    // footer in the section.
    if (!part) continue;
    const RichEditHeaderFooterType type = HeaderFooterType(reference.type);
    SectionHeaderFooterBase* story = nullptr;
    if (reference.header) {
      // Add comes first so that the slot has a story for GetObject to return.
      section.Headers().Add(type);
      story = section.Headers().GetObject(type);
    } else {
      section.Footers().Add(type);
      story = section.Footers().GetObject(type);
    }
    if (story == nullptr) continue;
    // Each part is read into its own story's piece table with a fresh body destination, so no
    // reading state carries over from one header or footer to the next.
    importer.ImportStoryPart(*part, AsPieceTable(*story->PieceTable()),
                             std::make_shared<BodyDestination>(importer));
  }
}

}  // namespace qw::docx
