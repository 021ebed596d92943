// The markup of the story walk: paragraphs, runs and their text, fields, range permissions, note
// references and tables.
#include <charconv>
#include <cstdio>

#include "base/utf.h"
#include "formats/docx/export/exporter.h"
#include "formats/docx/export/value_forms.h"
#include "model/core/unit_converters.h"
#include "model/document/layout_dependent_runs.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/drawing/foot_notes.h"
#include "model/marks/bookmark.h"
#include "model/story/field.h"
#include "model/story/text_runs.h"
#include "platform/xml/xml_writer.h"

namespace qw::docx {
namespace {

// Turns the parts of a story into WordprocessingML as the base exporter's walk reaches them. The
// overrides write the markup and, for paragraphs, sections, field codes and notes, hand on to
// DocumentModelExporter; the small WriteWp helpers put elements and attributes into the "w"
// namespace. Run text is split at breaks, tabs and soft hyphens, then cleaned and written by
// ExportTextCore. Two pieces of state link separate calls: field_code_depth_ decides whether text
// is field code or visible text, and range_permission_id_map_ pairs the end of a permission with
// its start.
constexpr char16_t kSoftHyphen = u'\x1F';

// The break characters of a run and the break type each one writes.
std::string_view RunBreakType(char16_t c) {
  if (c == u'\x0B') return "textWrapping";
  if (c == u'\x0C') return "page";
  if (c == u'\x0E') return "column";
  return {};
}

}  // namespace

WordProcessingMLBaseExporter::WordProcessingMLBaseExporter(
    qw::DocumentModel& document_model, std::shared_ptr<IExporterOptions> options)
    : DocumentModelExporter(&document_model, std::move(options)) {}

WordProcessingMLBaseExporter::~WordProcessingMLBaseExporter() = default;

// The alpha byte is dropped: 0xFF336699 becomes "336699". The "auto" test looks at the whole
// value, so opaque black, 0xFF000000, is still written as "000000".
std::string WordProcessingMLBaseExporter::ConvertColorToString(AlphaColor color) {
  if (color == 0 || color == 0x00FFFFFF) return "auto";
  // Six digits and the terminating null take seven bytes; the masks keep each part to two digits.
  char text[8];
  std::snprintf(text, sizeof text, "%.2X%.2X%.2X", (color >> 16) & 0xFF, (color >> 8) & 0xFF,
                color & 0xFF);
  return text;
}

// XML readers may trim or collapse such spaces unless told otherwise. The empty check must come
// first, because front and back need at least one character.
bool WordProcessingMLBaseExporter::ShouldPreserveSpace(std::u16string_view text) {
  if (text.empty()) return false;
  return text.front() == u' ' || text.back() == u' ' || text.find(u"  ") != std::u16string::npos;
}

std::string WordProcessingMLBaseExporter::StyleId(std::string_view kind, int32_t index) {
  return std::string(kind) + std::to_string(index);
}

int32_t WordProcessingMLBaseExporter::Twips(int32_t model_units) const {
  return UnitConverter().ModelUnitsToTwips(model_units);
}

void WordProcessingMLBaseExporter::WriteWpStartElement(std::string_view name) {
  Writer().WriteStartElement("w", name, kWordProcessingMLNamespace);
}

// Closes the innermost open element, whatever its name, so every start needs exactly one end, in
// reverse order.
void WordProcessingMLBaseExporter::WriteWpEndElement() { Writer().WriteEndElement(); }

void WordProcessingMLBaseExporter::WriteWpEmptyElement(std::string_view name) {
  WriteWpStartElement(name);
  WriteWpEndElement();
}

// This overload passes the UTF-8 value on as it is. Text taken from the document belongs in the
// UTF-16 overload, which drops invalid characters first.
void WordProcessingMLBaseExporter::WriteWpStringAttribute(std::string_view name,
                                                          std::string_view value) {
  Writer().WriteAttribute("w", name, kWordProcessingMLNamespace, value);
}

void WordProcessingMLBaseExporter::WriteWpStringAttribute(std::string_view name,
                                                          std::u16string_view value) {
  // Names and values from other documents may hold what XML cannot carry: drop it rather than
  // fail the save.
  WriteWpStringAttribute(name, Utf16ToUtf8(XmlWriter::RemoveInvalidXmlCharacters(value)));
}

void WordProcessingMLBaseExporter::WriteWpIntAttribute(std::string_view name, int64_t value) {
  // The longest 64-bit value, sign included, has 20 characters, so the conversion always fits. No
  // null is added, hence the explicit length.
  char text[24];
  const auto result = std::to_chars(text, text + sizeof text, value);
  WriteWpStringAttribute(name, std::string_view(text, result.ptr - text));
}

void WordProcessingMLBaseExporter::WriteWpBoolAttribute(std::string_view name, bool value) {
  WriteWpStringAttribute(name, value ? "1" : "0");
}

void WordProcessingMLBaseExporter::WriteWpStringValue(std::string_view name,
                                                      std::string_view value) {
  WriteWpStartElement(name);
  WriteWpStringAttribute("val", value);
  WriteWpEndElement();
}

void WordProcessingMLBaseExporter::WriteWpStringValue(std::string_view name,
                                                      std::u16string_view value) {
  WriteWpStartElement(name);
  WriteWpStringAttribute("val", value);
  WriteWpEndElement();
}

void WordProcessingMLBaseExporter::WriteWpIntValue(std::string_view name, int64_t value) {
  WriteWpStartElement(name);
  WriteWpIntAttribute("val", value);
  WriteWpEndElement();
}

void WordProcessingMLBaseExporter::WriteWpBoolValue(std::string_view name, bool value) {
  WriteWpStartElement(name);
  WriteWpBoolAttribute("val", value);
  WriteWpEndElement();
}

void WordProcessingMLBaseExporter::ExportSection(Section& section) {
  DocumentModelExporter::ExportSection(section);
}

// The properties go out first because the schema wants them as the paragraph's first child. The
// base call then walks the paragraph's content inside the open element, and its result is returned
// unchanged to the caller.
int32_t WordProcessingMLBaseExporter::ExportParagraph(const Paragraph& paragraph) {
  WriteWpStartElement("p");
  ExportParagraphProperties(paragraph);
  const int32_t result = DocumentModelExporter::ExportParagraph(paragraph);
  WriteWpEndElement();
  return result;
}

void WordProcessingMLBaseExporter::ExportTextRun(const TextRun& run) {
  const std::u16string text = run.GetPlainText(PieceTable().TextBuffer());
  WriteWpStartElement("r");
  ExportRunProperties(run);
  ExportTextRunContent(text);
  WriteWpEndElement();
}

// Cuts the text at each special character: the piece before it goes to ExportTextCore, then the
// character's own element follows. For "a", tab, "b" this gives text "a", a tab element and text
// "b", all within the run the caller opened.
void WordProcessingMLBaseExporter::ExportTextRunContent(std::u16string_view text) {
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const std::string_view break_type = RunBreakType(text[i]);
    if (break_type.empty() && text[i] != u'\t' && text[i] != kSoftHyphen) continue;
    // The piece is empty when two special characters meet or one starts the text; ExportTextCore
    // then writes nothing.
    ExportTextCore(text.substr(start, i - start));
    start = i + 1;
    if (text[i] == u'\t') {
      WriteWpEmptyElement("tab");
    } else if (text[i] == kSoftHyphen) {
      // The optional hyphen has an element of its own; dropped with the other controls it
      // would be lost on the way through the file.
      WriteWpEmptyElement("softHyphen");
    } else {
      WriteWpStartElement("br");
      WriteWpStringAttribute("type", break_type);
      WriteWpEndElement();
    }
  }
  // Writes what follows the last special character, or the whole text if there was none.
  ExportTextCore(text.substr(start));
}

// Other control characters are dropped here, so tabs and breaks must already have been turned into
// elements by ExportTextRunContent.
void WordProcessingMLBaseExporter::ExportTextCore(std::u16string_view text) {
  std::u16string clean;
  clean.reserve(text.size());
  for (const char16_t c : text) {
    if (c >= u' ') clean.push_back(c);
  }
  // Controls are gone; what else XML cannot carry (unpaired surrogates, U+FFFE, U+FFFF) goes too,
  // so text from another document never stops a save.
  clean = XmlWriter::RemoveInvalidXmlCharacters(clean);
  // Tested after cleaning, so text made up of dropped characters leaves no empty element behind.
  if (clean.empty()) return;
  // Between a field's begin and separate marks the text is an instruction and needs instrText;
  // elsewhere it is ordinary text.
  WriteWpStartElement(field_code_depth_ > 0 ? "instrText" : "t");
  // Looks at the cleaned text, since dropping a leading control character can bring a space to the
  // front.
  if (ShouldPreserveSpace(clean)) Writer().WriteAttribute("xml", "space", {}, "preserve");
  Writer().WriteString(clean);
  WriteWpEndElement();
}

// Each field mark gets a run of its own, carrying the properties of the model run it stands for.
// The disableUpdate attribute appears only when true.
void WordProcessingMLBaseExporter::ExportFieldChar(const TextRunBase& run, std::string_view type,
                                                   bool disable_update) {
  WriteWpStartElement("r");
  ExportRunProperties(run);
  WriteWpStartElement("fldChar");
  WriteWpStringAttribute("fldCharType", type);
  if (disable_update) WriteWpBoolAttribute("disableUpdate", true);
  WriteWpEndElement();
  WriteWpEndElement();
}

void WordProcessingMLBaseExporter::ExportFieldCodeStartRun(const FieldCodeStartRun& run) {
  // The field may not be found; the begin mark is then written without disableUpdate.
  const Field* field = PieceTable().FindFieldByRunIndex(run.GetRunIndex());
  ExportFieldChar(run, "begin", field && field->DisableUpdate());
  // A depth rather than a flag, because fields nest. With a field inside another's code the depth
  // reaches 2 and falls to 1 at the inner separate, so the inner result is still written as
  // instruction text of the outer field.
  ++field_code_depth_;
  DocumentModelExporter::ExportFieldCodeStartRun(run);
}

void WordProcessingMLBaseExporter::ExportFieldCodeEndRun(const FieldCodeEndRun& run) {
  ExportFieldChar(run, "separate", false);
  // A separate without its begin (a damaged story) must not turn the rest into field code.
  if (field_code_depth_ > 0) --field_code_depth_;
  DocumentModelExporter::ExportFieldCodeEndRun(run);
}

// The depth stays as it is, since the separate mark already lowered it; lowering it again would
// end an enclosing field's code too early.
void WordProcessingMLBaseExporter::ExportFieldResultEndRun(const FieldResultEndRun& run) {
  ExportFieldChar(run, "end", false);
}

// Shared by footnotes and endnotes. Inside the note's own story the run is the note's mark;
// anywhere else it is a reference, written by the member function passed in. Both go inside a run
// that already has its properties.
void WordProcessingMLBaseExporter::ExportNoteRun(
    const FootNoteRunBase& run, bool in_own_note, std::string_view own_mark,
    void (WordProcessingMLBaseExporter::*export_reference)(const FootNoteRunBase&)) {
  WriteWpStartElement("r");
  ExportRunProperties(run);
  if (in_own_note) {
    WriteWpEmptyElement(own_mark);
  } else {
    (this->*export_reference)(run);
  }
  WriteWpEndElement();
}

void WordProcessingMLBaseExporter::ExportFootNoteRun(const FootNoteRun& run) {
  const auto* story = PieceTable().ContentType();
  // A story without a content type counts as outside the note, so a reference is written.
  ExportNoteRun(run, story && story->IsFootNote(), "footnoteRef",
                &WordProcessingMLBaseExporter::ExportFootNoteReference);
  DocumentModelExporter::ExportFootNoteRun(run);
}

void WordProcessingMLBaseExporter::ExportEndNoteRun(const EndNoteRun& run) {
  const auto* story = PieceTable().ContentType();
  ExportNoteRun(run, story && story->IsEndNote(), "endnoteRef",
                &WordProcessingMLBaseExporter::ExportEndNoteReference);
  DocumentModelExporter::ExportEndNoteRun(run);
}

void WordProcessingMLBaseExporter::ExportNoteContent(const FootNoteBase& note, int32_t id,
                                                     std::string_view element_name) {
  WriteWpStartElement(element_name);
  // A negative id means the element is written without an id attribute.
  if (id >= 0) WriteWpIntAttribute("id", id);
  auto* story = AsPieceTable(note.PieceTable());
  // Exports the note's own piece table through PerformExportPieceTable while the note element is
  // open, so its paragraphs become the element's children. The note must have a piece table, as
  // the result is dereferenced directly.
  PerformExportPieceTable(*story, [this] { ExportPieceTableContent(); });
  WriteWpEndElement();
}

// Takes the next id and stores it under the permission's address, so the matching end call must
// pass the same object, not a copy. The user and the group are independent: either, both or
// neither may be written.
void WordProcessingMLBaseExporter::ExportRangePermissionStart(const RangePermission& permission) {
  const int32_t id = range_permission_counter_++;
  range_permission_id_map_[&permission] = id;
  WriteWpStartElement("permStart");
  WriteWpIntAttribute("id", id);
  if (!permission.UserName().empty()) WriteWpStringAttribute("ed", permission.UserName());
  if (!permission.Group().empty()) {
    const std::u16string_view form = RangePermissionGroupForm(permission.Group());
    // An empty form means the group is not in the table of known ones, so its own name is written
    // instead.
    if (form.empty()) {
      WriteWpStringAttribute("edGrp", permission.Group());
    } else {
      WriteWpStringAttribute("edGrp", form);
    }
  }
  WriteWpEndElement();
}

void WordProcessingMLBaseExporter::ExportRangePermissionEnd(const RangePermission& permission) {
  const auto it = range_permission_id_map_.find(&permission);
  // An end whose start was not written, or a second end for the same start, writes nothing, so no
  // permEnd appears without its permStart.
  if (it == range_permission_id_map_.end()) return;
  // The id is copied out first because erasing the entry invalidates the iterator.
  const int32_t id = it->second;
  range_permission_id_map_.erase(it);
  WriteWpStartElement("permEnd");
  WriteWpIntAttribute("id", id);
  WriteWpEndElement();
}

}  // namespace qw::docx
