/*
 * Reads a word processing package into a document model. ImportCore decrypts the stream if need
 * be; ImportPackage finds the main part and reads styles, lists, settings and notes before the
 * body that refers to them. ImportContent feeds XML nodes to a stack of destinations, which call
 * back here to insert text, fields and paragraphs at one input position. A paragraph's mark is
 * held back until more content comes, so that the last paragraph can use the mark its story
 * already has. Notes and other inner stories swap the state of the outer story out and back in.
 */
#include "formats/docx/import/importer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "base/exception.h"
#include "base/finally.h"
#include "base/format.h"
#include "base/messages.h"
#include "base/secret_text.h"
#include "base/stream.h"
#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/core/internal_api.h"
#include "formats/docx/crypto/ole_crypto_container.h"
#include "formats/docx/import/body_destinations.h"
#include "formats/docx/import/importer_options.h"
#include "formats/docx/import/note_destinations.h"
#include "formats/docx/import/numbering_destinations.h"
#include "formats/docx/import/package.h"
#include "formats/docx/import/section_destinations.h"
#include "formats/docx/import/settings_destinations.h"
#include "formats/docx/import/styles_destinations.h"
#include "formats/docx/import/table_destinations.h"
#include "formats/docx/import/value_maps.h"
#include "formats/import/field_import_helper.h"
#include "formats/import/import_records.h"
#include "formats/import/table_builder.h"
#include "model/copy/insert_converted_content.h"
#include "model/core/number_parser.h"
#include "model/core/service_manager.h"
#include "model/document/document_encryption_password.h"
#include "model/document/document_model.h"
#include "model/document/layout_dependent_runs.h"
#include "model/document/piece_table.h"
#include "model/document/run_inserters.h"
#include "model/document/section_collection.h"
#include "model/document/text_manipulator_helper.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/frame_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/styles.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/formatting/tab_properties.h"
#include "model/images/office_image.h"
#include "model/marks/piece_table_marks.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/numbering/numbering_list_level.h"
#include "model/numbering/numbering_list_styles.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/field.h"
#include "model/story/field_hyperlink_info.h"
#include "model/story/input_position.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/tables/table_styles.h"
#include "platform/cfb/compound_file.h"
#include "platform/xml/xml_reader.h"

namespace qw::docx {

namespace {

constexpr std::string_view kOfficeDocumentRelation =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
// Strict Open XML names its parts and elements in namespaces of its own, which this reader does
// not read: such a package is refused with a message that says so.
constexpr std::string_view kStrictOfficeDocumentRelation =
    "http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument";
constexpr int64_t kMinimumPackageSize = 46;

// "word/document.xml" gives "word"; a name without a slash lies at the root of the package and
// gives an empty folder.
std::string FolderOf(std::string_view part) {
  const size_t slash = part.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash));
}

// "word/document.xml" gives "word/_rels/document.xml.rels", and "document.xml" at the root gives
// "_rels/document.xml.rels" without a leading slash.
std::string RelationshipsPartOf(std::string_view part) {
  const size_t slash = part.rfind('/');
  const std::string folder = FolderOf(part);
  const std::string_view name = slash == std::string_view::npos ? part : part.substr(slash + 1);
  return (folder.empty() ? "" : folder + "/") + "_rels/" + std::string(name) + ".rels";
}

// Hands each Relationship element of the part's relationships to `each`; a damaged relationships
// part keeps what was read before the damage.
template <typename Each>
void ForEachRelationship(const Package& package, const std::string& part, Each each) {
  // A part without relationships is no error: `each` is simply not called.
  const std::optional<std::vector<uint8_t>> bytes = package.ReadPart(RelationshipsPartOf(part));
  if (!bytes) return;
  XmlReader reader(*bytes);
  // The catch covers the callback too: an Exception thrown by `each` ends the listing quietly, so
  // a callback cannot fail the load from here.
  try {
    while (reader.Read()) {
      if (reader.NodeType() == XmlNodeType::Element && reader.LocalName() == "Relationship")
        each(reader);
    }
  } catch (const Exception&) {
  }
}

}  // namespace

// The model comes in as its base type and must be a full DocumentModel: the accessors below
// dereference model_ without a check, so a failed cast is refused here.
Importer::Importer(CustomDocumentModel& document_model, std::shared_ptr<IImporterOptions> options)
    : DocumentModelImporter(document_model, std::move(options)),
      model_(dynamic_cast<qw::DocumentModel*>(&document_model)) {
  if (model_ == nullptr) {
    throw RichEditException(Str(StringId::RichEditExceptionThrowInternalException));
  }
  ServiceManager* services = model_->Services();
  // InsertAltChunks puts this service into the model it makes for a chunk. That is how the
  // importer of the chunk learns that it is nested, and AddAltChunkInfo then takes no further
  // chunks.
  if (const auto level = services ? services->GetService<AltChunkLevel>() : nullptr) {
    alt_chunk_depth_ = level->depth;
  }
}

// What a paragraph's properties give that has to wait for its mark: own tab stops, the frame, and
// the formatting of the mark itself. It is gathered for the paragraph being read, moved to
// pending_extras_ when the paragraph ends, and applied by FlushPendingParagraph or, for the last
// paragraph, by FinishStory.
struct Importer::ParagraphExtras {
  TabFormattingInfo tabs;
  std::unique_ptr<ParagraphFrameFormattingBase> frame;  // null: no frame
  std::unique_ptr<CharacterFormattingBase> mark;
  int32_t mark_style_index = 0;
};

// Defined here because ParagraphExtras is: a unique_ptr can delete its object only where the type
// is complete.
Importer::~Importer() = default;

SimpleDocumentModel& Importer::SimpleModel() const { return *model_; }
qw::DocumentSettings& Importer::DocumentSettings() const { return model_->DocumentSettings(); }
DocumentNumbering& Importer::Numbering() const { return model_->Numbering(); }
SectionCollection& Importer::Sections() const { return model_->Sections(); }
DocumentStories& Importer::Stories() const { return model_->Stories(); }
qw::DocumentProtection& Importer::Protection() const { return model_->Protection(); }
DocumentVariableCollection& Importer::Variables() const { return model_->Variables(); }
qw::WebSettings& Importer::WebSettings() const { return model_->WebSettings(); }

void Importer::ThrowInvalidFile() {
  throw RichEditArgumentException(Str(StringId::OpenXmlExceptionInvalidFile));
}

bool Importer::ShouldIgnoreParseErrors() const {
  // Options of another type, or none, mean strict reading. The defaults of these three differ:
  // errors are not ignored, deleted text is, and line breaks get no substitute.
  const auto* options = dynamic_cast<const OpenXmlDocumentImporterOptions*>(Options());
  return options != nullptr && options->IgnoreParseErrors();
}

bool Importer::IgnoreDeletedText() const {
  const auto* options = dynamic_cast<const OpenXmlDocumentImporterOptions*>(Options());
  return options == nullptr || options->IgnoreDeletedText();
}

qw::LineBreakSubstitute Importer::LineBreakSubstitute() const {
  const auto* options = dynamic_cast<const OpenXmlDocumentImporterOptions*>(Options());
  return options != nullptr ? options->LineBreakSubstitute() : qw::LineBreakSubstitute::None;
}

Destination* Importer::PeekDestination() const {
  Destination* top = stack_.Top();
  return top == nullptr ? nullptr : top->GetActualDestination();
}

void Importer::ThrowIfReadFailed(const XmlReader& reader, std::string_view part) const {
  // A part cut short is never taken for its end: the document would open shortened, and a save
  // would write what is left. The options may ask to keep what was read before the damage.
  if (reader.ReadState() != XmlReadState::Error || ShouldIgnoreParseErrors() || part.empty())
    return;
  const std::u16string name = Utf8ToUtf16(part);
  switch (reader.Error()) {
    case XmlReadError::TooDeep:
      throw RichEditArgumentException(
          Format(Str(StringId::OpenXmlExceptionPartTooDeep), name, reader.MaxDepth()));
    case XmlReadError::DocumentType:
      throw RichEditArgumentException(Format(Str(StringId::OpenXmlExceptionPartHasDtd), name));
    case XmlReadError::None:
    // Both fall through to the general message below the switch.
    case XmlReadError::NotWellFormed:
      break;
  }
  throw RichEditArgumentException(Format(Str(StringId::OpenXmlExceptionPartNotWellFormed), name));
}

// Runs the nodes of `reader` through the destination stack, starting with `initial`. Calls may
// nest, so the stack and the inner stories are measured against their sizes on entry and what lies
// below is left alone. An exception drops the inner stories unfinished; input that merely ends
// finishes them.
void Importer::ImportContent(XmlReader& reader, DestinationPtr initial, std::string_view part) {
  const size_t depth = stack_.Count();
  const size_t stories = note_stories_.size();
  PushDestination(std::move(initial));
  try {
    while (reader.Read()) {
      Destination* top = stack_.Top();
      // At the entry depth again, `initial` has been popped: its element is closed, and what
      // follows in the reader is not this call's to read.
      if (top == nullptr || stack_.Count() <= depth) break;
      if (!top->Process(reader)) break;
    }
  } catch (...) {
    while (stack_.Count() > depth) stack_.Pop();
    while (note_stories_.size() > stories) LeaveInnerStory();
    throw;
  }
  while (stack_.Count() > depth) stack_.Pop();
  // A part cut off inside a note or a text box: what was read of it stays.
  while (note_stories_.size() > stories) EndNoteStory();
  // Checked after the unwinding, so that a throw from here leaves the stack and the story state as
  // the caller had them.
  ThrowIfReadFailed(reader, part);
}

// Gives the outer story its state back without FinishStory, so the open fields, marks and tables
// of the abandoned one are not completed. The two stacks shrink together, as BeginNoteStory grows
// them together.
void Importer::LeaveInnerStory() {
  std::unique_ptr<StoryState> saved = std::move(note_stories_.back());
  note_stories_.pop_back();
  notes_.pop_back();
  LeaveStory(std::move(saved));
}

std::optional<std::string> Importer::ReadAttribute(XmlReader& reader, std::string_view name) const {
  return reader.GetAttribute(name, kWordProcessingNamespace);
}

// The words are matched exactly, so "True" is not accepted. A value outside the six throws even
// when the options ask to ignore parse errors; the default serves an absent attribute.
bool Importer::GetOnOffValue(XmlReader& reader, std::string_view name, bool default_value) {
  const std::optional<std::string> text = ReadAttribute(reader, name);
  if (!text) return default_value;
  if (*text == "1" || *text == "true" || *text == "on") return true;
  if (*text == "0" || *text == "false" || *text == "off") return false;
  throw RichEditArgumentException(Str(StringId::OpenXmlExceptionInvalidFile));
}

// Takes a decimal number and cuts its fraction off toward zero: "12.7" gives 12 and "-3.9" gives
// -3. Blanks around it are allowed, but the whole rest must be the number, so "12pt" gives none.
std::optional<int32_t> Importer::ParseWpSTInteger(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  // Parsed with a full stop whatever the process's locale.
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also reads "inf" and "nan", hence the test for a finite value.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  const double truncated = std::trunc(value);
  // A double beyond the range of int64_t has no defined conversion to it, so such values stop
  // here. Smaller ones wrap: 4294967301, which is 2^32 + 5, comes out as 5.
  if (std::fabs(truncated) >= 9.2e18) return std::nullopt;
  // Past 32 bits the low 32 bits stand, as a 32-bit reader would wrap them.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(truncated)));
}

// An absent attribute gives the default without complaint. One that is there but unreadable
// throws, unless the options ask to ignore parse errors; then it too gives the default.
int32_t Importer::GetWpSTIntegerValue(XmlReader& reader, std::string_view name,
                                      int32_t default_value) {
  const std::optional<std::string> text = ReadAttribute(reader, name);
  if (!text) return default_value;
  const std::optional<int32_t> value = ParseWpSTInteger(*text);
  if (value) return *value;
  if (ShouldIgnoreParseErrors()) return default_value;
  throw RichEditArgumentException(Str(StringId::OpenXmlExceptionInvalidFile));
}

// Zero stands for no colour, so "auto" and a text that parses to zero both give the default, and
// the caller cannot tell them apart.
uint32_t Importer::ParseColor(std::string_view text, uint32_t default_value) {
  if (text == "auto") return default_value;
  const AlphaColor color = ParseColorValue(Utf8ToUtf16(text));
  return color == 0 ? default_value : color;
}

uint32_t Importer::GetWpSTColorValue(XmlReader& reader, std::string_view name,
                                     uint32_t default_value) {
  const std::optional<std::string> text = ReadAttribute(reader, name);
  return text ? ParseColor(*text, default_value) : default_value;
}

// Brings the colour notations of VML to six hexadecimal digits for ParseColor; zero means no
// colour. For example "#4f81bd [3204]" loses the sign, the bracketed part and the blank before it,
// and leaves "4f81bd".
uint32_t Importer::ParseMSWordColor(std::string_view value) {
  std::string text;
  for (const char c : value) {
    if (c != '#') text.push_back(c);
  }
  const size_t open = text.find('[');
  const size_t close = text.rfind(']');
  // Cut from the first opening to the last closing bracket. A lone bracket, or a pair in the wrong
  // order, is left standing.
  if (open != std::string::npos && close != std::string::npos && close > open)
    text.erase(open, close - open + 1);
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  while (!text.empty() && blank(text.front())) text.erase(text.begin());
  // An empty text names no colour (padding it would make it black).
  if (text.empty()) return 0;
  // Names are tried before the digit rules, which would cut a long name such as "darkBlue" to
  // "darkBl".
  for (const auto& [color, name] : HighlightColorTable()) {
    if (name.open_xml_value == text) return color;
  }
  // The length decides: "ff0000ff" is cut to "ff0000", "f80" has each digit doubled to "ff8800",
  // and any other short text is filled with zeros on the left, so "ff" becomes "0000ff".
  if (text.size() >= 6) {
    text.resize(6);
  } else if (text.size() == 3) {
    text = {text[0], text[0], text[1], text[1], text[2], text[2]};
  } else {
    text.insert(0, 6 - text.size(), '0');
  }
  return ParseColor(text, 0);
}

std::optional<std::string> Importer::LookupRelationTarget(std::string_view id) const {
  const auto it = relations_.find(std::string(id));
  if (it == relations_.end()) return std::nullopt;
  return it->second;
}

// The pending mark goes in first, or the field would start inside the paragraph that has already
// ended. field_infos_ and field_hyperlinks_ are parallel stacks with one entry per open field; a
// null hyperlink marks an ordinary field.
void Importer::BeginField(bool disable_update) {
  FlushPendingParagraph();
  auto info = std::make_unique<ImportFieldInfo>(piece_table_);
  info->SetDisableUpdate(disable_update);
  ImportFieldHelper(piece_table_).ProcessFieldBegin(*info, *position_);
  FormatMark(info->CodeStartIndex());
  field_infos_.push_back(std::move(info));
  field_hyperlinks_.push_back(nullptr);
}

// Closes the code of the innermost open field; what is inserted next belongs to its result. A
// separator with no field open is ignored.
void Importer::SeparateField() {
  if (field_infos_.empty()) return;
  ImportFieldInfo& info = *field_infos_.back();
  // A second separator of one field is ignored.
  if (info.CodeEndIndex() > info.CodeStartIndex()) return;
  FlushPendingParagraph();
  ImportFieldHelper(piece_table_).ProcessFieldSeparator(info, *position_);
  FormatMark(info.CodeEndIndex());
}

// Ends the innermost open field and returns it, or null when none is open, as with a stray end
// character in the file.
Field* Importer::EndField() {
  if (field_infos_.empty()) return nullptr;
  // A field still open when the story ends closes in its last paragraph.
  if (!finishing_story_) FlushPendingParagraph();
  const std::unique_ptr<ImportFieldInfo> info = std::move(field_infos_.back());
  std::unique_ptr<HyperlinkInfo> hyperlink = std::move(field_hyperlinks_.back());
  field_infos_.pop_back();
  field_hyperlinks_.pop_back();
  // Asked before ProcessFieldEnd. A field that met no separator did not pass through
  // SeparateField, so its code end mark has yet to be formatted, which is done below.
  const bool separated = info->CodeEndIndex() > info->CodeStartIndex();
  Field* field = ImportFieldHelper(piece_table_).ProcessFieldEnd(*info, *position_);
  if (!separated) FormatMark(info->CodeEndIndex());
  FormatMark(info->ResultEndIndex());
  // Inner fields end first: the one ending now is the parent of those it holds.
  if (!field_infos_.empty()) field->SetParent(field_infos_.back()->Field());
  // The link is filed under the index of the field, which exists only once the field has ended;
  // until then it waited on the parallel stack.
  if (hyperlink) piece_table_->HyperlinkInfos().Add(field->Index(), std::move(hyperlink));
  return field;
}

namespace {

// The extension alone decides, in any case: "chunk.RTF" is read as RTF, while an unknown extension
// or none at all means plain text.
RichEditDocumentFormat ChunkFormat(std::string_view part) {
  const size_t dot = part.rfind('.');
  std::string extension(dot == std::string_view::npos ? "" : part.substr(dot + 1));
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == "docx" || extension == "docm" || extension == "dotx" || extension == "dotm") {
    return RichEditDocumentFormat::OpenXml;
  }
  if (extension == "rtf") return RichEditDocumentFormat::Rtf;
  if (extension == "htm" || extension == "html" || extension == "xhtml" || extension == "mht" ||
      extension == "mhtml") {
    return RichEditDocumentFormat::Html;
  }
  return RichEditDocumentFormat::PlainText;
}

}  // namespace

// Notes the place and the part; the content waits for InsertAltChunks, since inserting it now
// would shift the story under the input position.
void Importer::AddAltChunkInfo(const std::string& relation_id) {
  // Chunks inside a chunk are not read: one level at most.
  if (!IsMainStory() || alt_chunk_depth_ > 0) return;
  const std::optional<std::string> target = LookupRelationTarget(relation_id);
  if (!target) return;
  alt_chunks_.push_back({*target, MarkPosition()});
}

void Importer::InsertAltChunks() {
  PieceTable& story = *Model().MainPieceTable();
  // From the last to the first, so that a chunk never moves the place of an earlier one.
  for (auto it = alt_chunks_.rbegin(); it != alt_chunks_.rend(); ++it) {
    const std::optional<std::vector<uint8_t>> bytes = package_->ReadPart(it->part);
    if (!bytes || bytes->empty()) continue;
    // A chunk met after the last paragraph counts that paragraph's pending mark, which is never
    // inserted, so its position can lie one past the end. The clamp makes it usable, and the test
    // below still looks at the unclamped value.
    const int32_t position = std::clamp(it->position, 0, story.DocumentEndLogPosition());
    const RichEditDocumentFormat format = ChunkFormat(it->part);
    if (format == RichEditDocumentFormat::PlainText) {
      // A chunk of a kind without a reader is its text, a paragraph of its own.
      const std::u16string text = Utf8ToUtf16(std::string(bytes->begin(), bytes->end()));
      if (it->position > story.DocumentEndLogPosition()) {
        // After the last paragraph: the chunk follows that paragraph's mark and takes the
        // story's final one, instead of joining the last paragraph's text.
        story.InsertParagraph(position, false);
        story.InsertText(position + 1, text, false);
        continue;
      }
      // The text first and its mark behind it: five characters at position 10 put the mark at 15.
      story.InsertText(position, text, false);
      story.InsertParagraph(position + static_cast<int32_t>(text.size()), false);
      continue;
    }
    const std::unique_ptr<qw::DocumentModel> chunk = qw::DocumentModel::Create();
    AddDocumentFormatServices(*chunk);
    // Must be in place before LoadDocument, because the importer made for the chunk looks for it
    // in its constructor.
    chunk->Services()->AddService(std::make_shared<AltChunkLevel>(alt_chunk_depth_ + 1));
    try {
      MemoryStream stream(*bytes);
      LoadDocument(*chunk, stream, format, u"");
    } catch (const Exception&) {
      // A chunk that does not load leaves nothing.
      continue;
    }
    // The chunk has been loaded into a model of its own, so a failed load has not touched the
    // story; only a complete chunk gets this far.
    PieceTableInsertContentConvertedToDocumentModelCommand command(story, *chunk, position, false);
    command.SetCopyLastParagraph(true);
    command.Execute();
  }
  alt_chunks_.clear();
}

void Importer::FormatMark(int32_t run_index) {
  // A field's marks take the formatting of the run they stand in.
  if (auto* run = RunAs<TextRunBase>(piece_table_->Runs()[run_index])) {
    run->ApplyFormatting(*position_, false);
  }
}

// Writes the whole code of a HYPERLINK field and goes on to its result, so the runs read next are
// the visible text. BeginField has just pushed a null link, which the clone replaces; EndField
// hands it to the story.
void Importer::BeginHyperlink(const HyperlinkInfo& info) {
  BeginField(false);
  ImportFieldHelper(piece_table_).InsertHyperlinkInstruction(info, *position_);
  field_hyperlinks_.back() = info.Clone();
  SeparateField();
}

// With "abc" inserted from 0 and its paragraph ended, the input position is 3 while the mark is
// still held back. A bookmark met now belongs to the next paragraph, so it gets 4.
int32_t Importer::MarkPosition() const {
  const int32_t position = position_->LogPosition();
  // The pending mark stands before anything met after its paragraph closed.
  return pending_paragraph_ ? position + 1 : position;
}

// Run by FinishStory once the text is in, so that the recorded positions can be checked against
// the complete story. Validate has to come before the ends are used, as it puts reversed ones in
// order.
void Importer::InsertStoryMarks() {
  if (Model().DocumentCapabilities().BookmarksAllowed()) {
    NamedObjectDictionary<ImportBookmarkInfo>& bookmarks = story_marks_->Bookmarks();
    for (const std::u16string& id : bookmarks.Keys()) {
      ImportBookmarkInfo& info = *bookmarks.GetItem(id);
      // Unfinished ones and a name the story holds already make nothing; reversed ends swap.
      if (!info.Validate(*piece_table_)) continue;
      // This call takes a start and a length, the one for permissions below a start and an end.
      piece_table_->Marks().CreateBookmarkCore(info.Start(), info.End() - info.Start(), info.Name(),
                                               false);
    }
  }
  NamedObjectDictionary<ImportRangePermissionInfo>& permissions = story_marks_->RangePermissions();
  for (const std::u16string& id : permissions.Keys()) {
    ImportRangePermissionInfo& info = *permissions.GetItem(id);
    if (!info.Validate(*piece_table_)) continue;
    piece_table_->Marks().ApplyDocumentPermission(info.Start(), info.End(), info.PermissionInfo());
  }
}

// The innermost target, if one is pushed, else the formatting at the input position. This lets the
// same property handlers serve runs of text and whatever has pushed a target.
ICharacterProperties& Importer::RunFormatting() {
  if (!run_formatting_targets_.empty()) return *run_formatting_targets_.back();
  return position_->CharacterFormatting();
}

CharacterFormattingBase& Importer::PositionRunFormatting() {
  return position_->CharacterFormatting();
}

// Puts back everything a run may have set: the formatting, the style, and the complex script
// record with its style index. Any of them left over would carry into the next thing inserted.
void Importer::ResetRunFormatting() {
  position_->CharacterFormatting().CopyFrom(*default_run_formatting_);
  position_->SetCharacterStyleIndex(0);
  run_complex_script_ = {};
  run_character_style_index_ = -1;
}

// A pushed target is not text at the input position, so the style is not recorded for it. The
// index is kept twice: the position's own, 0 by default, formats the text, while the copy, -1 by
// default, tells ApplyRunComplexScriptFormatting whether the run named a style.
void Importer::SetRunCharacterStyleIndex(int32_t index) {
  if (!run_formatting_targets_.empty()) return;
  position_->SetCharacterStyleIndex(index);
  run_character_style_index_ = index;
}

// Fills gaps and overwrites nothing, so callers go from the nearest source to the farthest. A bold
// of false set on the run stays false over a style that says true.
void Importer::ComplexScriptFormatting::Inherit(const ComplexScriptFormatting& base) {
  if (!font_name) font_name = base.font_name;
  if (!double_size) double_size = base.double_size;
  if (!bold) bold = base.bold;
  if (!italic) italic = base.italic;
  if (!complex_script) complex_script = base.complex_script;
}

// Follows RunFormatting: while a target is pushed its record is kept under the target's address,
// so the complex script values of a target do not mix with those of the run.
Importer::ComplexScriptFormatting& Importer::RunComplexScriptFormatting() {
  if (run_formatting_targets_.empty()) return run_complex_script_;
  return target_complex_scripts_[run_formatting_targets_.back()];
}

// Moves a target's record out of the map. The keys are addresses, so a record left behind could be
// found later by another object that happens to lie at the same place.
Importer::ComplexScriptFormatting Importer::TakeComplexScriptFormatting(
    const ICharacterProperties& target) {
  const auto it = target_complex_scripts_.find(&target);
  if (it == target_complex_scripts_.end()) return {};
  ComplexScriptFormatting taken = it->second;
  target_complex_scripts_.erase(it);
  return taken;
}

namespace {

// A style's own record over those of its parents, a cycle or a chain too long cut short.
Importer::ComplexScriptFormatting StyleChainComplexScript(const Importer::StyleInfos& styles,
                                                          int32_t index) {
  // Two styles based on each other would go round until the depth runs out. That costs time but
  // changes nothing, since Inherit fills only what is still empty. A parent id that names no style
  // gives -1 and ends the walk.
  constexpr int kMaxDepth = 32;
  Importer::ComplexScriptFormatting result;
  for (int depth = 0; depth < kMaxDepth && index >= 0; ++depth) {
    const Importer::StyleInfo* info = styles.Find(index);
    if (info == nullptr) break;
    result.Inherit(info->complex_script);
    index = info->parent_id.empty() ? -1 : styles.Lookup(info->parent_id);
  }
  return result;
}

}  // namespace

// Merges the complex script values from near to far: the run, its character style chain, the
// paragraph style chain, the document defaults. The result overwrites the ordinary font, size,
// bold and italic at the input position.
void Importer::ApplyRunComplexScriptFormatting() {
  if (!run_formatting_targets_.empty()) return;
  // Worked out on a copy, so the run's own record does not take on values from its styles.
  ComplexScriptFormatting run = run_complex_script_;
  run.Inherit(StyleChainComplexScript(character_styles_, run_character_style_index_));
  // A paragraph without a style of its own has the default one.
  run.Inherit(StyleChainComplexScript(paragraph_styles_, std::max(paragraph_style_index_, 0)));
  const ICharacterProperties& defaults = model_->DefaultCharacterProperties();
  if (const auto it = target_complex_scripts_.find(&defaults); it != target_complex_scripts_.end())
    run.Inherit(it->second);
  // The switch itself may come from any of the sources, so it can be asked only after the last one
  // has been merged.
  if (!run.complex_script.value_or(false)) return;
  CharacterFormattingBase& formatting = position_->CharacterFormatting();
  if (run.font_name) formatting.SetFontName(*run.font_name);
  // Half-points, held to what the model can show, as sz is.
  if (run.double_size && *run.double_size > 0)
    formatting.SetDoubleFontSize(std::min(*run.double_size, 3276));
  if (run.bold) formatting.SetFontBold(*run.bold);
  if (run.italic) formatting.SetFontItalic(*run.italic);
}

// Clears the list as well as the properties and makes a new extras record; EndParagraph relies on
// this after it has moved the old record away.
void Importer::BeginParagraph() {
  paragraph_numbering_id_ = kNoNumbering;
  paragraph_list_level_ = 0;
  paragraph_extras_ = NewParagraphExtras();
  BeginParagraphProperties();
}

// Drops the properties gathered so far but leaves the list number, the level and a frame already
// made. A style index of -1 means that none was named, and EndParagraph then uses style 0.
void Importer::BeginParagraphProperties() {
  paragraph_setters_.clear();
  paragraph_style_index_ = -1;
  if (!paragraph_extras_) paragraph_extras_ = NewParagraphExtras();
  paragraph_extras_->tabs.Clear();
  paragraph_extras_->mark->CopyFrom(*default_run_formatting_);
  paragraph_extras_->mark_style_index = 0;
}

std::unique_ptr<Importer::ParagraphExtras> Importer::NewParagraphExtras() const {
  auto extras = std::make_unique<ParagraphExtras>();
  // The defaults are set by ImportPackage; before that the formatting at the input position stands
  // in for them.
  extras->mark = default_run_formatting_
                     ? std::make_unique<CharacterFormattingBase>(*default_run_formatting_)
                     : std::make_unique<CharacterFormattingBase>(position_->CharacterFormatting());
  return extras;
}

TabFormattingInfo& Importer::ParagraphTabs() {
  if (!paragraph_extras_) paragraph_extras_ = NewParagraphExtras();
  return paragraph_extras_->tabs;
}

ParagraphFrameFormattingBase& Importer::ParagraphFrame() {
  if (!paragraph_extras_) paragraph_extras_ = NewParagraphExtras();
  // The frame is made on first use, so a null frame keeps meaning that the paragraph has none.
  if (!paragraph_extras_->frame) ResetParagraphFrame();
  return *paragraph_extras_->frame;
}

// Starts a frame with default values and no option marked as used. ApplyParagraphExtras looks at
// those options, so a frame on which nothing was set has no effect.
void Importer::ResetParagraphFrame() {
  if (!paragraph_extras_) paragraph_extras_ = NewParagraphExtras();
  const ParagraphFrameFormattingInfo defaults = ParagraphFrameFormattingInfo::CreateDefaultInfo();
  paragraph_extras_->frame = std::make_unique<ParagraphFrameFormattingBase>(
      piece_table_, model_, &defaults, ParagraphFrameFormattingOptions::CreateEmpty());
}

CharacterFormattingBase& Importer::ResetParagraphMarkFormatting() {
  if (!paragraph_extras_) paragraph_extras_ = NewParagraphExtras();
  paragraph_extras_->mark->CopyFrom(*default_run_formatting_);
  return *paragraph_extras_->mark;
}

void Importer::SetParagraphMarkStyleIndex(int32_t index) {
  if (!paragraph_extras_) paragraph_extras_ = NewParagraphExtras();
  paragraph_extras_->mark_style_index = index;
}

// A frame is applied if it sets something and the paragraph has none yet. An empty tab list leaves
// the paragraph's tabs as they are.
void Importer::ApplyParagraphExtras(Paragraph& paragraph, const ParagraphExtras& extras) {
  if (extras.frame && extras.frame->Options().Value() != 0 && !paragraph.FrameProperties())
    paragraph.CreateFrameProperties().CopyFrom(*extras.frame);
  if (extras.tabs.Count() > 0) paragraph.SetOwnTabs(extras.tabs);
}

// Properties are gathered as functions because the paragraph they belong to is settled only in
// EndParagraph. The list is emptied afterwards, or they would run again on the next target.
void Importer::ApplyParagraphSetters(IParagraphProperties& target) {
  for (const ParagraphSetter& setter : paragraph_setters_) setter(target);
  paragraph_setters_.clear();
}

// emplace keeps an existing key, so of two styles with one id the first answers lookups, though
// both stay in infos. The size before push_back is the slot the new record will take.
void Importer::StyleInfos::Add(StyleInfo info) {
  indexes.emplace(info.id, info.index);
  by_index.emplace(info.index, infos.size());
  infos.push_back(std::move(info));
}

// by_index holds slots and not pointers, since the vector moves its records as it grows. For the
// same reason the pointer returned here holds only until the next Add.
const Importer::StyleInfo* Importer::StyleInfos::Find(int32_t index) const {
  const auto it = by_index.find(index);
  return it == by_index.end() ? nullptr : &infos[it->second];
}

int32_t Importer::StyleInfos::Lookup(std::string_view id) const {
  const auto it = indexes.find(std::string(id));
  return it == indexes.end() ? -1 : it->second;
}

int32_t Importer::LookupParagraphStyleIndex(std::string_view id) const {
  return paragraph_styles_.Lookup(id);
}

int32_t Importer::LookupCharacterStyleIndex(std::string_view id) const {
  return character_styles_.Lookup(id);
}

int32_t Importer::LookupTableStyleIndex(std::string_view id) const {
  return table_styles_.Lookup(id);
}

int32_t Importer::LookupTableCellStyleIndex(std::string_view id) const {
  return table_cell_styles_.Lookup(id);
}

int32_t Importer::LookupNumberingStyleIndex(std::string_view id) const {
  return numbering_styles_.Lookup(id);
}

// exchange returns the old flag and sets it, so the first call gives true and later ones false.
// The three methods below do the same, each with a flag of its own.
bool Importer::TakeDefaultTableStyle() {
  return !std::exchange(default_table_style_processed_, true);
}

bool Importer::TakeDefaultTableCellStyle() {
  return !std::exchange(default_table_cell_style_processed_, true);
}

bool Importer::TakeDefaultParagraphStyle() {
  return !std::exchange(default_paragraph_style_processed_, true);
}

bool Importer::TakeDefaultCharacterStyle() {
  return !std::exchange(default_character_style_processed_, true);
}

// Zero and up is an index into the model's lists, -1 an id without a list, and -2 the id 0, which
// asks for no list. Callers must keep the two negative results apart.
int32_t Importer::LookupNumberingListIndex(int32_t numbering_id) const {
  if (numbering_id == 0) return -2;
  const auto it = list_indexes_.find(numbering_id);
  return it == list_indexes_.end() ? -1 : it->second;
}

bool Importer::IsMainStory() const { return piece_table_ == Model().MainPieceTable(); }

// Inserts the mark that EndParagraph held back. The inserting methods call this first, so the mark
// lands before the new content. Where nothing follows, it is not inserted at all, and FinishStory
// gives its formatting to the mark the story already has.
void Importer::FlushPendingParagraph() {
  if (!pending_paragraph_) return;
  pending_paragraph_ = false;
  // The mark carries the formatting of the pPr's rPr (the defaults without one), whatever the
  // run that follows it.
  const std::unique_ptr<ParagraphExtras> extras = std::move(pending_extras_);
  CharacterFormattingBase& formatting = position_->CharacterFormatting();
  // A copy, not a reference: the next lines overwrite the formatting at the position, and the run
  // about to be inserted needs its own values back after the mark is in.
  const CharacterFormattingBase saved(formatting);
  const int32_t saved_style = position_->CharacterStyleIndex();
  if (extras) {
    formatting.CopyFrom(*extras->mark);
    position_->SetCharacterStyleIndex(extras->mark_style_index);
  }
  // A section mark ends the paragraph too. The new last section is put back to defaults, so that
  // it does not start with the settings of the one before it.
  if (std::exchange(pending_section_, false)) {
    piece_table_->InsertSectionParagraphCore(*position_);
    ResetSectionToDefaults(Model(), *Model().Sections().Last());
  } else {
    piece_table_->InsertParagraphCore(*position_);
  }
  formatting.CopyFrom(saved);
  position_->SetCharacterStyleIndex(saved_style);
  // The mark splits off a new paragraph object for the text before it, which takes the style
  // and properties but not the list, the frame or the tab stops: those go to it now.
  Paragraph& paragraph = *piece_table_->Paragraphs()[position_->ParagraphIndex() - 1];
  ApplyParagraphNumbering(paragraph);
  if (extras) ApplyParagraphExtras(paragraph, *extras);
}

int32_t Importer::TableDepth() const { return static_cast<int32_t>(tables_.size()); }

void Importer::EnterTable(TableState state) { tables_.push_back(std::move(state)); }

// The flag stays up until EndParagraph lowers it; if the story finishes first, FinishStory adds
// the paragraph that must follow a table.
void Importer::LeaveTable() {
  if (tables_.empty()) return;
  tables_.pop_back();
  needs_paragraph_after_table_ = true;
}

// The pointer leads into the vector, so it holds only until a table is entered or left.
TableState* Importer::CurrentTableState() { return tables_.empty() ? nullptr : &tables_.back(); }

int32_t Importer::CurrentParagraphIndex() const { return position_->ParagraphIndex(); }

// BeginParagraph drops whatever was gathered, so the paragraph ended here has no style, list or
// properties of its own.
void Importer::EndEmptyParagraph() {
  FlushPendingParagraph();
  BeginParagraph();
  EndParagraph();
}

// Completes the story at the input position: the paragraph after a closing table, open fields,
// marks, what the last paragraph still waits for, and table repairs. It does not bring back an
// outer story; LeaveStory does that afterwards.
void Importer::FinishStory() {
  // A story does not end inside a table: one paragraph follows it.
  if (needs_paragraph_after_table_) EndEmptyParagraph();
  // Keeps EndField from inserting the pending mark. Otherwise closing a field here would add an
  // empty paragraph just to hold the field's end.
  finishing_story_ = true;
  while (!field_infos_.empty()) EndField();
  finishing_story_ = false;
  InsertStoryMarks();
  Paragraph& last = *piece_table_->Paragraphs()[position_->ParagraphIndex()];
  // The story's own last mark is the last paragraph's.
  if (pending_paragraph_ && pending_extras_) {
    // This mark was there before any text was read, so it takes over the formatting and style that
    // the pending mark would have had.
    const std::unique_ptr<ParagraphExtras> extras = std::move(pending_extras_);
    if (auto* mark = RunAs<TextRunBase>(piece_table_->Runs()[last.LastRunIndex()])) {
      mark->CharacterProperties().CopyFrom(*extras->mark);
      mark->SetCharacterStyleIndex(extras->mark_style_index);
    }
    ApplyParagraphExtras(last, *extras);
  }
  if (pending_numbering_id_ != kNoNumbering) ApplyParagraphNumbering(last);
  // The story's tables get the repairs every reader's get: merges that continue from nothing,
  // rows of unequal length, spans beyond the grid.
  TableBuilder(*piece_table_).RepairTables();
}

void Importer::SetParagraphSectionSettings(SectionSettings settings) {
  paragraph_section_settings_ = std::make_unique<SectionSettings>(std::move(settings));
}

void Importer::InsertText(std::u16string_view text) {
  // Returns before the flush, so an empty run does not bring in the pending mark.
  if (text.empty()) return;
  FlushPendingParagraph();
  piece_table_->InsertTextCore(*position_, text, false);
}

// Splits the paragraph being read at once. Unlike EndParagraph it holds no mark back and leaves
// the gathered properties alone, so they still go to the part after the break.
void Importer::InsertParagraphBreak() {
  FlushPendingParagraph();
  piece_table_->InsertParagraphCore(*position_);
}

void Importer::InsertSeparator() {
  FlushPendingParagraph();
  piece_table_->InsertSeparatorTextRunCore(position_->ParagraphIndex(), position_->LogPosition());
  // The insertion is given plain numbers and not the input position, so the position is moved past
  // the new run by hand.
  position_->SetLogPosition(position_->LogPosition() + 1);
}

void Importer::ApplyParagraphNumbering(Paragraph& paragraph) {
  // The request is cleared as it is read, so it cannot reach a second paragraph, whichever way
  // this method returns.
  const int32_t numbering_id = std::exchange(pending_numbering_id_, kNoNumbering);
  if (numbering_id == kNoNumbering) return;
  const int32_t list_index = LookupNumberingListIndex(numbering_id);
  if (list_index == -1) return;
  // Lists have nine levels, 0 to 8; a level of 12 becomes 8.
  const int32_t level = std::clamp(pending_list_level_, 0, 8);
  if (list_index < 0) {
    // numId 0 takes away the list of the paragraph's style, and with it the list's indents
    // where the paragraph has none of its own; without a style list there is nothing to take.
    const ParagraphStyle* style =
        Model().ParagraphStyles().GetItem(paragraph.ParagraphStyleIndex());
    if (style == nullptr || style->GetNumberingListIndex() < 0) return;
    piece_table_->Numbering().AddParagraphToList(paragraph.Index(), list_index, level);
    ParagraphProperties& properties = paragraph.ParagraphProperties();
    // What the paragraph sets itself is kept; the other indents are set to zero explicitly, or
    // those of the style would show through.
    if (!properties.UseFirstLineIndentType())
      properties.SetFirstLineIndentType(ParagraphFirstLineIndent::None);
    if (!properties.Uses(paragraph_value::kFirstLineIndent)) properties.SetFirstLineIndent(0);
    if (!properties.Uses(paragraph_value::kLeftIndent)) properties.SetLeftIndent(0);
    return;
  }
  try {
    piece_table_->Numbering().AddParagraphToList(paragraph.Index(), list_index, level);
  } catch (const Exception&) {
    // A level the list does not have leaves the paragraph unnumbered.
  }
}

// Closes the paragraph being read. Its properties and style are applied now; the list, tabs, frame
// and mark formatting wait with the mark. For two paragraphs "a" and "b", the mark after "a" goes
// in when "b" is inserted, and the one after "b" not at all if the story ends there.
void Importer::EndParagraph() {
  // The previous paragraph's mark first, or two empty paragraphs in a row would share one
  // paragraph object and the second would overwrite the first.
  FlushPendingParagraph();
  CountParagraph();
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
  pending_extras_ = std::move(paragraph_extras_);
  // Comes after the list number, the level and the extras have been handed to their pending
  // counterparts, since it resets all three.
  BeginParagraph();
  pending_paragraph_ = true;
  // A section ending here takes its settings now; the next section starts with the next mark.
  if (paragraph_section_settings_ != nullptr) {
    // The settings are taken in any story, so they do not linger, but only the main story has
    // sections to give them to. The last section is the one ending here, because an earlier
    // section mark went in with the flush above.
    const std::unique_ptr<SectionSettings> settings = std::move(paragraph_section_settings_);
    if (IsMainStory()) {
      ApplySectionSettings(*this, *Model().Sections().Last(), *settings);
      pending_section_ = true;
    }
  }
}

// Maps ids to targets. An external target is kept as written; any other is resolved against the
// folder of the part, and one that does not resolve is left out, so a lookup finds nothing. Of two
// entries with one id the first stays.
std::unordered_map<std::string, std::string> Importer::ReadRelationships(
    const std::string& part) const {
  std::unordered_map<std::string, std::string> relations;
  const std::string folder = FolderOf(part);
  ForEachRelationship(*package_, part, [&](XmlReader& reader) {
    const std::optional<std::string> id = reader.GetAttribute("Id");
    const std::optional<std::string> target = reader.GetAttribute("Target");
    if (!id || !target) return;
    if (reader.GetAttribute("TargetMode").value_or("") == "External") {
      relations.emplace(*id, *target);
    } else if (const std::optional<std::string> resolved =
                   Package::ResolveTarget(folder, *target)) {
      relations.emplace(*id, *resolved);
    }
  });
  return relations;
}

// Takes the first relationship, in file order, whose type ends in the suffix and whose id has a
// target. The slash in the suffix matters: "/settings" does not match a type ending in
// "/webSettings". The lookup uses relations_, which must be the main part's at that moment.
std::optional<std::string> Importer::FindRelatedPart(std::string_view type_suffix) const {
  for (const auto& [id, type] : main_relation_types_) {
    if (type.size() >= type_suffix.size() &&
        type.compare(type.size() - type_suffix.size(), type_suffix.size(), type_suffix) == 0) {
      if (std::optional<std::string> target = LookupRelationTarget(id)) return target;
    }
  }
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> Importer::ReadXmlPart(const std::string& part) const {
  // A part that is there but does not unpack fails the load like one whose XML breaks off.
  std::u16string damage;
  // A part that is not there leaves `damage` empty and gives none, which callers take as nothing
  // to read.
  std::optional<std::vector<uint8_t>> bytes = package_->ReadPart(part, &damage);
  if (!damage.empty() && !ShouldIgnoreParseErrors()) throw RichEditArgumentException(damage);
  return bytes;
}

void Importer::ImportPart(const std::string& part, std::string_view root, DestinationPtr initial) {
  // Comments are read only to be left out: damage there loses nothing of the document.
  const std::string checked = root == "comments" ? std::string() : part;
  const std::optional<std::vector<uint8_t>> bytes =
      checked.empty() ? package_->ReadPart(part) : ReadXmlPart(part);
  if (!bytes) return;
  XmlReader reader(*bytes);
  // A readable part without the expected root is passed over quietly. With the name emptied for
  // comments, a read error is passed over as well.
  if (!reader.ReadToFollowing(root, kWordProcessingNamespace)) {
    ThrowIfReadFailed(reader, checked);
    return;
  }
  ImportContent(reader, std::move(initial), checked);
}

// What the importer holds of the story being read; a story read inside another (a header, a
// note) keeps the outer one's here until it is done.
struct Importer::StoryState {
  // These fields mirror members of the importer. A new member that belongs to one story has to be
  // added here, in EnterStory and in LeaveStory, or an inner story would change it for the outer
  // one.
  PieceTable* piece_table = nullptr;
  std::unique_ptr<InputPosition> position;
  bool pending_paragraph = false;
  bool pending_section = false;
  int32_t pending_numbering_id = kNoNumbering;
  int32_t pending_list_level = 0;
  std::vector<TableState> tables;
  bool needs_paragraph_after_table = false;
  std::vector<std::unique_ptr<ImportFieldInfo>> field_infos;
  std::vector<std::unique_ptr<HyperlinkInfo>> field_hyperlinks;
  std::unique_ptr<ImportPieceTableInfoBase> story_marks;
  std::vector<ParagraphSetter> paragraph_setters;
  std::unique_ptr<ParagraphExtras> paragraph_extras;
  std::unique_ptr<ParagraphExtras> pending_extras;
  int32_t paragraph_style_index = -1;
  int32_t paragraph_numbering_id = kNoNumbering;
  int32_t paragraph_list_level = 0;
  std::unique_ptr<SectionSettings> paragraph_section_settings;
};

// Moves the state of the current story into the result and starts `story` with an empty one. The
// caller has to hand the result to LeaveStory on every path, exceptions included, or the outer
// story is lost.
std::unique_ptr<Importer::StoryState> Importer::EnterStory(PieceTable& story) {
  auto saved = std::make_unique<StoryState>();
  saved->piece_table = std::exchange(piece_table_, &story);
  saved->position = std::exchange(position_, std::make_unique<InputPosition>(&story));
  // A new story starts from the document's default run formatting, not from that of the run in
  // which it was met.
  position_->CharacterFormatting().CopyFrom(*default_run_formatting_);
  saved->pending_paragraph = std::exchange(pending_paragraph_, false);
  saved->pending_section = std::exchange(pending_section_, false);
  saved->pending_numbering_id = std::exchange(pending_numbering_id_, kNoNumbering);
  saved->pending_list_level = std::exchange(pending_list_level_, 0);
  saved->tables = std::exchange(tables_, {});
  saved->needs_paragraph_after_table = std::exchange(needs_paragraph_after_table_, false);
  saved->field_infos = std::exchange(field_infos_, {});
  saved->field_hyperlinks = std::exchange(field_hyperlinks_, {});
  saved->story_marks =
      std::exchange(story_marks_, std::make_unique<ImportPieceTableInfoBase>(&story));
  saved->paragraph_setters = std::exchange(paragraph_setters_, {});
  saved->paragraph_extras = std::exchange(paragraph_extras_, NewParagraphExtras());
  // A unique_ptr that has been moved from is null, so this also clears the member.
  saved->pending_extras = std::move(pending_extras_);
  saved->paragraph_style_index = std::exchange(paragraph_style_index_, -1);
  saved->paragraph_numbering_id = std::exchange(paragraph_numbering_id_, kNoNumbering);
  saved->paragraph_list_level = std::exchange(paragraph_list_level_, 0);
  saved->paragraph_section_settings = std::move(paragraph_section_settings_);
  return saved;
}

// Replaces the current state outright: a mark still pending or a field still open in the inner
// story is dropped. FinishStory therefore runs first, unless the story is being abandoned.
void Importer::LeaveStory(std::unique_ptr<StoryState> saved) {
  piece_table_ = saved->piece_table;
  position_ = std::move(saved->position);
  pending_paragraph_ = saved->pending_paragraph;
  pending_section_ = saved->pending_section;
  pending_numbering_id_ = saved->pending_numbering_id;
  pending_list_level_ = saved->pending_list_level;
  tables_ = std::move(saved->tables);
  needs_paragraph_after_table_ = saved->needs_paragraph_after_table;
  field_infos_ = std::move(saved->field_infos);
  field_hyperlinks_ = std::move(saved->field_hyperlinks);
  story_marks_ = std::move(saved->story_marks);
  paragraph_setters_ = std::move(saved->paragraph_setters);
  paragraph_extras_ = std::move(saved->paragraph_extras);
  pending_extras_ = std::move(saved->pending_extras);
  paragraph_style_index_ = saved->paragraph_style_index;
  paragraph_numbering_id_ = saved->paragraph_numbering_id;
  paragraph_list_level_ = saved->paragraph_list_level;
  paragraph_section_settings_ = std::move(saved->paragraph_section_settings);
}

// Returns false, with nothing changed, when the part does not exist. Damage throws, after the
// outer story and its relationships are back in place.
bool Importer::ImportStoryPart(const std::string& part, PieceTable& story, DestinationPtr initial) {
  const std::optional<std::vector<uint8_t>> bytes = ReadXmlPart(part);
  if (!bytes) return false;
  XmlReader reader(*bytes);
  // The story's own state while its part is read, with the part's own relationships; the
  // body's come back after it.
  std::unique_ptr<StoryState> saved = EnterStory(story);
  // Ids count per part: "rId1" in a header and "rId1" in the body are different relationships.
  std::unordered_map<std::string, std::string> saved_relations =
      std::exchange(relations_, ReadRelationships(part));
  try {
    // The first element is taken as the root whatever its name, since `initial` already knows what
    // it is reading.
    bool found = false;
    while (!found && reader.Read()) found = reader.NodeType() == XmlNodeType::Element;
    if (found)
      ImportContent(reader, std::move(initial), part);
    else
      ThrowIfReadFailed(reader, part);
    // Works on the story's own state, so it must run before LeaveStory puts the outer one back.
    FinishStory();
  } catch (...) {
    LeaveStory(std::move(saved));
    relations_ = std::move(saved_relations);
    throw;
  }
  LeaveStory(std::move(saved));
  relations_ = std::move(saved_relations);
  return true;
}

// Pictures are kept by part name, so one used many times is read and decoded once. A part that is
// missing or cannot be decoded is kept as a null entry, which saves trying again. Calls for the
// same part share the image, and each gets a reference of its own.
std::unique_ptr<OfficeImageReference> Importer::LookupImageByRelationId(std::string_view id) {
  if (id.empty()) return nullptr;
  const std::optional<std::string> target = LookupRelationTarget(id);
  if (!target) return nullptr;
  auto it = pictures_.find(*target);
  if (it == pictures_.end()) {
    std::shared_ptr<OfficeImage> image;
    const std::optional<std::vector<uint8_t>> bytes = ReadPackagePart(*target);
    if (bytes && !bytes->empty()) {
      try {
        image = OfficeImage::CreateImage(*bytes);
      } catch (const Exception&) {
        // No picture: every run that names it shows nothing.
      }
    }
    it = pictures_.emplace(*target, std::move(image)).first;
  }
  if (!it->second) return nullptr;
  return Model().CreateImage(it->second);
}

std::optional<std::vector<uint8_t>> Importer::ReadPackagePart(const std::string& name) const {
  if (package_ == nullptr) return std::nullopt;
  return package_->ReadPart(name);
}

// Starts an inner story that EndNoteStory has to close. Both stacks are pushed together;
// CurrentNote answers from the second.
void Importer::BeginNoteStory(PieceTable& story, bool endnote, int32_t index) {
  note_stories_.push_back(EnterStory(story));
  notes_.emplace_back(endnote, index);
}

std::optional<std::pair<bool, int32_t>> Importer::CurrentNote() const {
  if (notes_.empty()) return std::nullopt;
  return notes_.back();
}

// In a note story the run is the note's own mark and not a reference to another note: it is
// inserted with -1 and gets its index afterwards. If no run comes back, the input position stays
// where it is.
void Importer::InsertNoteReference(bool endnote, int32_t index) {
  FlushPendingParagraph();
  const bool in_note = piece_table_->ContentType()->IsNote();
  FootNoteRunBase* run = endnote
                             ? InsertEndNoteRun(*piece_table_, position_->ParagraphIndex(),
                                                position_->LogPosition(), in_note ? -1 : index)
                             : InsertFootNoteRun(*piece_table_, position_->ParagraphIndex(),
                                                 position_->LogPosition(), in_note ? -1 : index);
  if (run == nullptr) return;
  run->ApplyFormatting(*position_, false);
  // A note's own mark shows its note's number.
  if (in_note) run->SetNoteIndex(index);
  position_->SetLogPosition(position_->LogPosition() + 1);
}

void Importer::EndNoteStory() {
  if (note_stories_.empty()) return;
  // Taken off the stacks before FinishStory, so that if it throws, a caller looping until the
  // stack is empty does not finish the same story again.
  std::unique_ptr<StoryState> saved = std::move(note_stories_.back());
  note_stories_.pop_back();
  notes_.pop_back();
  try {
    FinishStory();
  } catch (...) {
    LeaveStory(std::move(saved));
    throw;
  }
  LeaveStory(std::move(saved));
}

void Importer::ImportNotesPart(const std::string& part, std::string_view root,
                               DestinationPtr initial) {
  // Unlike ImportStoryPart this swaps only the relationships: the notes in the part enter their
  // own stories one by one.
  std::unordered_map<std::string, std::string> saved_relations =
      std::exchange(relations_, ReadRelationships(part));
  try {
    ImportPart(part, root, std::move(initial));
  } catch (...) {
    // A damaged note part keeps the notes read before the damage.
    relations_ = std::move(saved_relations);
    while (!note_stories_.empty()) EndNoteStory();
    throw;
  }
  while (!note_stories_.empty()) EndNoteStory();
  relations_ = std::move(saved_relations);
}

// A result of -1 means that no note was registered under the id.
int32_t Importer::LookupNote(bool endnote, const std::string& id) const {
  const std::unordered_map<std::string, int32_t>& notes = endnote ? endnote_ids_ : footnote_ids_;
  const auto it = notes.find(id);
  return it == notes.end() ? -1 : it->second;
}

void Importer::RegisterNote(bool endnote, const std::string& id, int32_t index) {
  // Of two notes with one id the references go to the later.
  (endnote ? endnote_ids_ : footnote_ids_)[id] = index;
}

void Importer::ImportPackage(std::vector<uint8_t> bytes) {
  // The archive's own sentence (too many entries, a ratio bomb, a damaged archive, two entries
  // of one name) tells the user more than "invalid file".
  std::u16string refused;
  const std::unique_ptr<Package> package = Package::Open(std::move(bytes), {}, &refused);
  if (!package) {
    if (refused.empty()) ThrowInvalidFile();
    throw RichEditArgumentException(refused);
  }
  // Borrowed from the local owner. It is set back to null when the content callback ends, before
  // the package itself goes away.
  package_ = package.get();
  // The main part: the package relationship of the office document, else the default name.
  std::string main_part;
  // The default names are tried only when the package has no relationships of its own. If it has
  // some but none leads to an office document, main_part stays empty and the load is refused
  // below.
  if (const std::optional<std::vector<uint8_t>> rels = package->ReadPart("_rels/.rels")) {
    XmlReader reader(*rels);
    while (reader.Read()) {
      if (reader.NodeType() != XmlNodeType::Element || reader.LocalName() != "Relationship")
        continue;
      const std::string type = reader.GetAttribute("Type").value_or("");
      if (type == kStrictOfficeDocumentRelation)
        throw RichEditArgumentException(Str(StringId::OpenXmlExceptionStrictFile));
      if (type == kOfficeDocumentRelation) {
        if (const std::optional<std::string> target = reader.GetAttribute("Target")) {
          main_part = Package::ResolveTarget("", *target).value_or("");
        }
        break;
      }
    }
    ThrowIfReadFailed(reader, "_rels/.rels");
  } else {
    main_part = package->HasPart("document.xml") ? "document.xml" : "word/document.xml";
  }
  std::u16string damage;
  const std::optional<std::vector<uint8_t>> document =
      main_part.empty() ? std::nullopt : package->ReadPart(main_part, &damage);
  // A damaged main part fails the load even when parse errors are to be ignored, unlike the parts
  // read through ReadXmlPart.
  if (!damage.empty()) throw RichEditArgumentException(damage);
  if (!document) {
    throw RichEditArgumentException(
        Format(Str(StringId::RichEditExceptionIsNotValid), std::u16string(), u"stream"));
  }
  main_part_ = main_part;
  // Targets and types of the main part are both needed before the first FindRelatedPart, which
  // joins them by id.
  relations_ = ReadRelationships(main_part);
  ReadRelationTypes(main_part);

  XmlReader reader(*document);
  // The root is looked for before SetContent, so a part without a document element is refused
  // before the model's content is touched.
  if (!reader.ReadToFollowing("document", kWordProcessingNamespace)) {
    ThrowIfReadFailed(reader, main_part);
    ThrowInvalidFile();
  }
  const auto* options = dynamic_cast<const OpenXmlDocumentImporterOptions*>(Options());
  const FieldUpdateOnLoadOptions update_options =
      options != nullptr ? options->GetNativeOptions() : FieldUpdateOnLoadOptions{};
  SetContent(Model(), DocumentModelChangeType::LoadNewDocument, &update_options, [&] {
    Finally forget_package([this] { package_ = nullptr; });
    piece_table_ = Model().MainPieceTable();
    position_ = std::make_unique<InputPosition>(piece_table_);
    story_marks_ = std::make_unique<ImportPieceTableInfoBase>(piece_table_);
    // Taken before any part is read, since paragraph extras and new stories copy from it.
    default_run_formatting_ =
        std::make_unique<CharacterFormattingBase>(position_->CharacterFormatting());
    // Styles first, then the lists that name them, then the body that uses both.
    if (const std::optional<std::string> styles = FindRelatedPart("/styles")) {
      ImportPart(*styles, "styles", std::make_shared<StylesDestination>(*this));
      ResolveStyleReferences();
    }
    if (const std::optional<std::string> numbering = FindRelatedPart("/numbering")) {
      ImportPart(*numbering, "numbering", std::make_shared<NumberingsDestination>(*this));
    }
    CreateNumberingLists();
    if (const std::optional<std::string> settings = FindRelatedPart("/settings")) {
      ImportPart(*settings, "settings", std::make_shared<DocumentSettingsDestination>(*this));
    }
    if (const std::optional<std::string> web = FindRelatedPart("/webSettings")) {
      ImportPart(*web, "webSettings", std::make_shared<DocumentWebSettingsDestination>(*this));
    }
    // The notes before the body, whose references name them.
    if (const std::optional<std::string> notes = FindRelatedPart("/footnotes")) {
      ImportNotesPart(*notes, "footnotes", std::make_shared<FootNotesDestination>(*this));
    }
    if (const std::optional<std::string> notes = FindRelatedPart("/endnotes")) {
      ImportNotesPart(*notes, "endnotes", std::make_shared<EndNotesDestination>(*this));
    }
    if (const std::optional<std::string> comments = FindRelatedPart("/comments")) {
      ImportNotesPart(*comments, "comments", std::make_shared<CommentsDestination>(*this));
    }
    // Needs the lists to exist, and has to precede the body: a paragraph with numId 0 looks at
    // whether its style has a list.
    ApplyStyleNumbering();
    // Taken anew, so that during the body ResetRunFormatting returns to what the input position
    // holds now.
    default_run_formatting_ =
        std::make_unique<CharacterFormattingBase>(position_->CharacterFormatting());
    ImportContent(reader, std::make_shared<DocumentDestination>(*this), main_part);
    FinishStory();
    // Comes last, when the text, marks and tables of the body are complete and the recorded
    // positions refer to a finished story.
    InsertAltChunks();
  });
}

void Importer::ReadRelationTypes(const std::string& part) {
  ForEachRelationship(*package_, part, [&](XmlReader& reader) {
    const std::optional<std::string> id = reader.GetAttribute("Id");
    const std::optional<std::string> type = reader.GetAttribute("Type");
    // Kept as a sequence, because FindRelatedPart takes the first match in file order.
    if (id && type) main_relation_types_.emplace_back(*id, *type);
  });
}

namespace {

// Parents once every style is known, so a basedOn may name a later style; the model refuses an
// assignment that would close a cycle.
template <typename Collection>
void ResolveParents(const Importer::StyleInfos& styles, Collection& collection) {
  for (const Importer::StyleInfo& info : styles.infos) {
    const int32_t parent = styles.Lookup(info.parent_id);
    if (info.parent_id.empty() || parent < 0 || parent == info.index) continue;
    auto* style = collection.GetItem(info.index);
    auto* parent_style = collection.GetItem(parent);
    if (style->IsParentValid(parent_style)) style->SetParentStyleCore(parent_style);
  }
}

}  // namespace

// Turns the style ids noted while reading into references between model styles. It runs after the
// whole part is read, since a style may name one that stands later in the file.
void Importer::ResolveStyleReferences() {
  qw::DocumentModel& model = Model();
  ParagraphStyleCollection& paragraph_styles = model.ParagraphStyles();
  CharacterStyleCollection& character_styles = model.CharacterStyles();
  ResolveParents(paragraph_styles_, paragraph_styles);
  ResolveParents(character_styles_, character_styles);
  ResolveParents(table_styles_, TableStylesOf(model));
  ResolveParents(table_cell_styles_, TableCellStylesOf(model));
  // Links from the character side only: each pair is made once.
  for (const StyleInfo& info : character_styles_.infos) {
    const int32_t linked = LookupParagraphStyleIndex(info.linked_id);
    if (info.linked_id.empty() || linked < 0) continue;
    ParagraphStyle* paragraph_style = paragraph_styles.GetItem(linked);
    CharacterStyle* character_style = character_styles.GetItem(info.index);
    StyleLinkManager& links = model.StyleLinks();
    // A style has at most one partner: if two character styles name the same paragraph style, the
    // first in the file gets it.
    if (links.HasLinkedCharacterStyle(paragraph_style) ||
        links.HasLinkedParagraphStyle(character_style)) {
      continue;
    }
    links.CreateLinkCore(paragraph_style, character_style);
  }
  for (const StyleInfo& info : paragraph_styles_.infos) {
    const int32_t next = LookupParagraphStyleIndex(info.next_id);
    if (info.next_id.empty() || next < 0) continue;
    paragraph_styles.GetItem(info.index)->SetNextParagraphStyleCore(paragraph_styles.GetItem(next));
  }
}

// Makes a model list of each numbering record and remembers its index by id. A record whose
// abstract list is unknown makes none, so paragraphs that name it stay unnumbered.
void Importer::CreateNumberingLists() {
  qw::DocumentModel& model = Model();
  for (ListInfo& info : list_infos_) {
    const auto abstract = abstract_list_indexes_.find(info.abstract_id);
    if (abstract == abstract_list_indexes_.end()) continue;
    auto list = std::make_unique<NumberingList>(model.Numbering(), abstract->second);
    for (ListLevelOverride& item : info.overrides) {
      if (item.level_index >= list->OwnLevels().Count()) continue;
      if (item.level != nullptr) {
        // The override's own level replaces the abstract list's, with its start if asked.
        std::unique_ptr<ListLevel> level = item.level->CreateLevel();
        level->CopyFrom(*item.level);
        level->SetOverrideStart(item.override_start);
        list->SetLevel(item.level_index, std::move(level));
        continue;
      }
      // An override with neither a level nor a start has nothing to say. One with only a start
      // changes the list's own level in place, with a negative start raised to 0.
      if (!item.override_start) continue;
      AbstractListLevel& level = list->OwnLevels().GetItem(item.level_index);
      level.SetOverrideStart(true);
      level.SetNewStart(std::max(0, item.new_start));
    }
    // The count before adding is the index of the new list. File ids need not be consecutive: if
    // the first record has id 7, then 7 leads to index 0.
    const int32_t index = model.Numbering().NumberingLists().Count();
    model.Numbering().NumberingLists().Add(std::move(list));
    list_indexes_.emplace(info.id, index);
  }
}

void Importer::ApplyStyleNumbering() {
  ParagraphStyleCollection& styles = Model().ParagraphStyles();
  for (const StyleInfo& info : paragraph_styles_.infos) {
    if (info.index < 0 || info.numbering_id == kNoNumbering) continue;
    ParagraphStyle& style = *styles.GetItem(info.index);
    const int32_t list = LookupNumberingListIndex(info.numbering_id);
    if (list == -1) continue;
    // An id of 0 gives -2, which passes the test above: the style then gets its level but no list
    // index.
    if (list >= 0) style.SetNumberingListIndex(list);
    style.SetNumberingListLevelIndex(std::clamp(info.list_level, 0, 8));
  }
  // A numbering style takes the list its pPr names, and that list's abstract list links back.
  NumberingListStyleCollection& numbering_styles = Model().Numbering().NumberingListStyles();
  for (const StyleInfo& info : numbering_styles_.infos) {
    if (info.index < 0 || info.numbering_id == kNoNumbering) continue;
    const int32_t list = LookupNumberingListIndex(info.numbering_id);
    // Here both negative results are skipped, because the list is about to be used as an index.
    if (list < 0) continue;
    numbering_styles.GetItem(info.index)->SetNumberingListIndex(list);
    Model().Numbering().NumberingLists()[list]->AbstractNumberingList().SetStyleLinkIndex(
        info.index);
  }
}

// Tells three kinds of input apart, in this order: an encrypted package, another compound file,
// which is refused, and a plain package.
void Importer::ImportCore(Stream& stream) {
  if (stream.Size() - stream.Position() < kMinimumPackageSize) ThrowInvalidFile();
  if (OLECryptoContainer::IsOurStream(stream)) {
    DocumentEncryptionProperties& encryption = Model().EncryptionProperties();
    SecretText password(encryption.Password());
    // Asks the model for a password when the decryption wants one; the result says whether one was
    // given.
    const PasswordQuery query = [this](SecretText& answer) {
      std::u16string text;
      const bool given = Model().EncryptionPassword().QueryEncryptionPassword(text);
      answer = SecretText(text);
      // A string's destructor frees its buffer without clearing it, so the password is overwritten
      // while the string still owns the memory.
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
      // Entry 0 is the root storage. Encryption information there earns the message about
      // encrypted files; a compound file too damaged to list its entries ends in the general one.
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
