/*
 * Builds a table of contents in a result document of its own. Initialize turns the field's
 * switches into options, and BeforeCalculateFields runs a TocGenerator, which walks the source's
 * main story as an exporter and appends one paragraph per listed heading, entry field or sequence
 * paragraph. Each page number is written as a PAGEREF field to a bookmark that the generator finds
 * or creates in the source, so building the table can change the source document.
 * GetCalculatedValueCore then calculates those fields and hands the result document over as the
 * value. Between the two calls the field owns the result document, its open update and the list of
 * fields to calculate; ReleasePrepared drops them all.
 */
#include "model/fields/toc_field.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>

#include "base/clock_random.h"
#include "base/exception.h"
#include "base/format.h"
#include "base/messages.h"
#include "base/utf.h"
#include "model/core/document_model_position.h"
#include "model/document/document_layout_service.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/editing/field_hyperlink_operations.h"
#include "model/fields/field_calculator_service.h"
#include "model/fields/field_updater.h"
#include "model/fields/page_ref_field.h"
#include "model/fields/piece_table_field_tokens.h"
#include "model/fields/sequence_field.h"
#include "model/fields/simple_calculated_fields.h"
#include "model/formatting/styles.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/field_hyperlink_info.h"
#include "model/story/inline_picture_run.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"

namespace qw {

namespace {

constexpr char16_t kLineBreak = 11;
constexpr char16_t kPageBreak = 12;
constexpr char16_t kColumnBreak = 14;
constexpr char16_t kNonBreakingSpace = 160;

// Breaks and the non-breaking space count as blank too, so an entry neither begins nor ends with
// one.
bool IsBlank(char16_t ch) {
  return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n' || ch == kLineBreak ||
         ch == kPageBreak || ch == kColumnBreak || ch == kNonBreakingSpace;
}

// The result is a view into the caller's text, so it must be used before that text changes.
std::u16string_view TrimStart(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::u16string Trim(std::u16string_view text) {
  text = TrimStart(text);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return std::u16string(text);
}

bool Contains(const std::vector<int32_t>& levels, int32_t level) {
  return std::find(levels.begin(), levels.end(), level) != levels.end();
}

bool IsSet(const std::optional<std::u16string>& value) { return value && !value->empty(); }

// An integer made of digits only (an optional sign first), within the 32-bit range.
[[nodiscard]] std::optional<int32_t> ParseInteger(std::u16string_view text) {
  if (text.empty()) return std::nullopt;
  bool negative = false;
  if (text.front() == u'-' || text.front() == u'+') {
    negative = text.front() == u'-';
    text.remove_prefix(1);
  }
  // At most ten digits keep the sum far inside 64 bits, so the range check below sees the true
  // value: "2147483648" is read in full and then refused. Leading zeros count as digits, and a
  // lone sign is no number.
  if (text.empty() || text.size() > 10) return std::nullopt;
  int64_t value = 0;
  for (char16_t ch : text) {
    if (ch < u'0' || ch > u'9') return std::nullopt;
    value = value * 10 + (ch - u'0');
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(value);
}

// Reads "first-last" with exactly one dash: "1-3" gives 1, 2, 3 and "2-20" gives 2 to 9. A single
// number such as "3", a reversed range such as "3-1" and a signed bound such as "-1-3", which has
// two dashes, all give an empty list, which ParseLevels takes as a reason to use its default.
std::vector<int32_t> ParseLevelRange(const std::optional<std::u16string>& value) {
  if (!value) return {};
  const size_t dash = value->find(u'-');
  if (dash == std::u16string::npos || value->find(u'-', dash + 1) != std::u16string::npos)
    return {};
  const std::optional<int32_t> first = ParseInteger(std::u16string_view(*value).substr(0, dash));
  const std::optional<int32_t> last = ParseInteger(std::u16string_view(*value).substr(dash + 1));
  if (!first || !last || *last < *first) return {};
  // Outline levels and the levels of entries run from 0 to 9: a wider range lists nothing more,
  // so it is not spelt out.
  std::vector<int32_t> levels;
  for (int32_t level = std::max(*first, 0); level <= std::min(*last, 9); ++level)
    levels.push_back(level);
  return levels;
}

// Pairs of style name and level; a pair with an empty name or a level that is not 0 to 9 goes.
std::vector<StyleOutlineLevelInfo> ParseStyles(const std::optional<std::u16string>& value) {
  std::vector<StyleOutlineLevelInfo> styles;
  if (!value) return styles;
  std::vector<std::u16string> parts;
  size_t from = 0;
  for (;;) {
    // An empty part is kept, so that names and levels stay paired by position.
    const size_t comma = value->find(u',', from);
    parts.push_back(value->substr(from, comma == std::u16string::npos ? comma : comma - from));
    if (comma == std::u16string::npos) break;
    from = comma + 1;
  }
  // "Note,3,Title,x,Last" gives only Note at level 3: the level of Title is no number, and Last
  // has no partner.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    std::u16string name = Trim(parts[i]);
    const std::optional<int32_t> level = ParseInteger(Trim(parts[i + 1]));
    if (!name.empty() && level && *level >= 0 && *level <= 9)
      styles.push_back({.style_name = std::move(name), .outline_level = *level});
  }
  return styles;
}

PieceTable& MainStory(DocumentModel& model) { return *model.MainPieceTable(); }

// The width between the margins of the section that holds the field.
int32_t TextWidthAt(PieceTable& piece_table, const Field& field) {
  DocumentModel& model = *piece_table.DocumentModel();
  // A field outside the main story, such as one in a header, is measured against the first
  // section.
  int32_t section_index = 0;
  if (&piece_table == model.MainPieceTable()) {
    const int32_t paragraph =
        piece_table.FindParagraphIndex(piece_table.GetRunLogPosition(field.FirstRunIndex()));
    section_index = std::max(model.LookupSectionIndexByParagraphIndex(paragraph), 0);
  }
  if (section_index >= model.Sections().Count()) return 0;
  const Section& section = *model.Sections().GetItem(section_index);
  return section.Page().Width() - section.Margins().Left() - section.Margins().Right();
}

}  // namespace

// ---------------------------------------------------------------------------------------------

TocField::TocField() = default;

// A field that was prepared but never calculated still holds an open update on its result
// document, which has to be closed before the document goes.
TocField::~TocField() { ReleasePrepared(); }

const std::vector<std::u16string>& TocField::GetSwitchesWithArgument() const {
  static const std::vector<std::u16string> kSwitches = CreateSwitchesWithArgument(u"ontlfabcdps");
  return kSwitches;
}

// "\n" is also among the switches with an argument: "\n 2-3" leaves the page numbers out for those
// levels, a bare "\n" for levels 1 to 9. Initialize tells the two forms apart.
bool TocField::CanUseSwitchWithoutArgument(std::u16string_view field_switch) const {
  return field_switch == u"\\n";
}

// The table is rebuilt by a normal update only, whatever the load options say.
UpdateFieldOperationTypes TocField::GetAllowedUpdateFieldTypes(
    const FieldUpdateOnLoadOptions*) const {
  return {UpdateFieldOperationType::Normal};
}

// The default serves both a missing switch and one that cannot be read. Without a default the list
// stays empty, which switches the feature off.
std::vector<int32_t> TocField::ParseLevels(const std::optional<std::u16string>& value,
                                           const std::optional<std::u16string>& default_value) {
  std::vector<int32_t> levels = ParseLevelRange(value);
  if (levels.empty()) levels = ParseLevelRange(default_value);
  return levels;
}

void TocField::Initialize(PieceTable& piece_table, InstructionCollection switches) {
  CalculatedFieldBase::Initialize(piece_table, std::move(switches));
  const InstructionCollection& s = Switches();
  options_.SetPageNumberSeparator(s.GetString(u"p"));
  options_.SetUseParagraphOutlineLevel(s.GetBool(u"u"));
  options_.SetCreateHyperlinks(s.GetBool(u"h"));
  // Without "\o", or with a range that cannot be read, headings of levels 1 to 9 are listed.
  options_.SetHeaderLevels(ParseLevels(s.GetString(u"o"), u"1-9"));
  options_.SetBookmarkName(s.GetString(u"b"));
  if (std::optional<std::u16string> levels = s.GetString(u"n"))
    options_.SetNoPageNumberLevels(ParseLevels(levels, u"1-9"));
  else if (s.GetBool(u"n"))
    options_.SetNoPageNumberLevels(ParseLevels(u"1-9", std::nullopt));
  options_.SetAdditionalStyles(ParseStyles(s.GetString(u"t")));
  options_.SetEntriesLevels(ParseLevels(s.GetString(u"l"), std::nullopt));
  // Asking for entry fields or a sequence turns the headings off. This has to run after the header
  // levels and styles are set, or they would be filled again.
  auto clear_headings = [this] {
    options_.SetHeaderLevels({});
    options_.SetAdditionalStyles({});
  };
  if (!options_.EntriesLevels().empty()) clear_headings();
  options_.SetEntriesGroupId(s.GetString(u"f"));
  if (IsSet(options_.EntriesGroupId())) clear_headings();
  options_.SetSequenceId(s.GetString(u"c"));
  // A sequence also overrides the entries group of "\f", but the levels of "\l" stay in force
  // beside it.
  if (IsSet(options_.SequenceId())) {
    clear_headings();
    options_.SetEntriesGroupId(std::nullopt);
  }
  options_.SetPrefixedSequenceId(s.GetString(u"s"));
  std::optional<std::u16string> delimiter = s.GetString(u"d");
  options_.SetDelimiter(IsSet(delimiter) ? delimiter : std::u16string(u"-"));
}

// May be called at any time and more than once: the flag makes sure that EndUpdate answers a
// BeginUpdate that is still open, and it has to run while the model is still held.
void TocField::ReleasePrepared() {
  if (target_model_ && target_update_begun_) target_model_->EndUpdate();
  target_update_begun_ = false;
  target_model_.reset();
  document_layout_service_.reset();
  fields_to_update_.clear();
}

void TocField::BeforeCalculateFields(PieceTable& source_piece_table, Field& document_field) {
  // A second preparation without a calculation in between starts afresh and drops the first
  // result.
  ReleasePrepared();
  DocumentModel& source = *source_piece_table.DocumentModel();
  target_model_ = source.GetFieldResultModel();
  {
    TocGenerator generator(&source, target_model_.get(), options_,
                           TextWidthAt(source_piece_table, document_field));
    generator.Export();
  }
  document_layout_service_ = DocumentService<IDocumentLayoutService>(source_piece_table);
  // Without a layout nobody can tell page numbers, so the PAGEREF fields are left uncalculated. No
  // update is opened then, and GetCalculatedValueCore passes the model on as it is.
  if (!document_layout_service_) return;
  // The result model's own services give way to these: the first registration would win.
  ServiceManager& services = *target_model_->Services();
  // The PAGEREF fields stand in the result document, but their bookmarks and pages belong to the
  // source. These services make the calculation look there.
  services.RemoveService<IBookmarkResolutionService>();
  services.AddService<IBookmarkResolutionService>(
      std::make_shared<BookmarkResolutionService>(source_piece_table));
  services.RemoveService<IDocumentLayoutService>();
  services.AddService<IDocumentLayoutService>(document_layout_service_);
  services.RemoveService<IFieldCalculatorService>();
  services.AddService<IFieldCalculatorService>(std::make_shared<FieldCalculatorService>());
  // This update stays open beyond the method; GetCalculatedValueCore or ReleasePrepared closes it,
  // guided by the flag.
  target_model_->BeginUpdate();
  target_update_begun_ = true;
  FieldUpdater updater(MainStory(*target_model_));
  fields_to_update_ = updater.GetFieldsToUpdate(MainStory(*target_model_).Fields(), nullptr);
  updater.PrepareFieldsCore(fields_to_update_, UpdateFieldOperationType::Normal);
}

CoreValue TocField::GetCalculatedValueCore(PieceTable& source_piece_table, MailMergeDataMode,
                                           Field& document_field) {
  // A field calculated on its own, without the update's preparation, collects its entries now.
  if (!target_model_) BeforeCalculateFields(source_piece_table, document_field);
  if (document_layout_service_) {
    ServiceManager& services = *target_model_->Services();
    // The bookmark service is built on the source's piece table and the layout service is the
    // source's own, so neither may stay behind in a document that is handed out as a value.
    auto remove_services = [&services] {
      services.RemoveService<IBookmarkResolutionService>();
      services.RemoveService<IDocumentLayoutService>();
    };
    try {
      FieldUpdater(MainStory(*target_model_))
          .UpdateFieldsCore(fields_to_update_, UpdateFieldOperationType::Normal);
    } catch (...) {
      // The services go first, because ReleasePrepared destroys the model that the reference to
      // them points into.
      remove_services();
      ReleasePrepared();
      throw;
    }
    remove_services();
  }
  // The update is closed before the model is moved out. ReleasePrepared then finds neither a flag
  // nor a model and clears only the layout service and the field list.
  if (target_update_begun_) target_model_->EndUpdate();
  target_update_begun_ = false;
  std::unique_ptr<CustomDocumentModel> result = std::move(target_model_);
  ReleasePrepared();
  return CalculatedFieldValue(std::move(result));
}

// ---------------------------------------------------------------------------------------------

TocGenerator::TocGenerator(qw::DocumentModel* document_model,
                           qw::DocumentModel* target_document_model,
                           const TocGeneratorOptions& options, int32_t right_tab_position)
    : DocumentModelExporter(document_model, nullptr),
      target_document_model_(target_document_model),
      options_(options),
      right_tab_position_(right_tab_position) {}

TocGenerator::~TocGenerator() = default;

void TocGenerator::ExportDocument() {
  // The export may create bookmarks in the source, so the whole walk runs inside one update of it.
  DocumentModelUpdateScope update(DocumentModel());
  qw::PieceTable& story = *DocumentModel().MainPieceTable();
  DocumentModelPosition start = DocumentModelPosition::FromParagraphStart(&story, 0);
  DocumentModelPosition end = DocumentModelPosition::FromDocumentEnd(&story);
  // A bookmark name that is not found leaves the range at the whole story.
  if (options_.BookmarkName()) {
    if (const Bookmark* range = story.Marks().Bookmarks().FindByName(*options_.BookmarkName())) {
      start = range->Interval().NormalizedStart();
      end = range->Interval().NormalizedEnd();
    }
  }
  start_paragraph_ = start.ParagraphIndex();
  // The end position may lie behind the last paragraph, so the index is held to the last one that
  // exists.
  end_paragraph_ = std::min(end.ParagraphIndex(), story.Paragraphs().Count() - 1);
  start_run_ = start.RunIndex();
  end_run_ = end.RunIndex();
  toc_fields_ = GetTocFields(story);
  analyze_fields_ = true;
  DocumentModelExporter::ExportDocument();
  toc_fields_.clear();
  qw::PieceTable& target = MainStory(*target_document_model_);
  // Each entry closes with a new paragraph, so a single empty paragraph means that nothing was
  // listed, and the message takes the place of the table.
  if (target.Paragraphs().Count() == 1 && target.DocumentEndLogPosition() == 0)
    target.InsertText(0, Str(StringId::RichEditExceptionNoTocEntriesFound));
}

// Clips the walk to the bookmark's paragraphs: with a bookmark over paragraphs 3 to 5, a request
// for 0 to 9 exports 3 to 5, and one for 6 to 9 exports nothing.
void TocGenerator::ExportParagraphs(int32_t from, int32_t to) {
  from = std::max(from, start_paragraph_);
  to = std::min(to, end_paragraph_);
  if (from <= to) DocumentModelExporter::ExportParagraphs(from, to);
}

void TocGenerator::ExportRun(int32_t run_index) {
  // The handlers for the single kinds of run get no index, so ExportTextRun and
  // ExportFieldCodeStartRun read it from here.
  current_run_index_ = run_index;
  DocumentModelExporter::ExportRun(run_index);
}

int32_t TocGenerator::GetOutlineLevel(const Paragraph& paragraph) const {
  const ParagraphStyle* style =
      DocumentModel().ParagraphStyles().GetItem(paragraph.ParagraphStyleIndex());
  if (style) {
    for (const StyleOutlineLevelInfo& info : options_.AdditionalStyles()) {
      if (info.style_name == style->StyleName()) return info.outline_level;
    }
  }
  const int32_t style_level =
      style ? style->GetMergedParagraphProperties().Info().outline_level : 0;
  if (!options_.UseParagraphOutlineLevel()) return style_level;
  return style_level > 0 ? style_level : paragraph.OutlineLevel();
}

// Keeps the paragraphs of an existing table from being listed as headings. Only a paragraph that
// lies wholly between the start of a field's code and the end of its result counts as inside.
bool TocGenerator::IsInsideTocField(const Paragraph& paragraph) const {
  return std::any_of(toc_fields_.begin(), toc_fields_.end(), [&](const Field* field) {
    return paragraph.FirstRunIndex() >= field->Code().Start() &&
           paragraph.LastRunIndex() <= field->Result().End();
  });
}

int32_t TocGenerator::ExportParagraph(const Paragraph& paragraph) {
  page_number_prefix_.clear();
  paragraph_text_.clear();
  numbering_list_indent_ = -1;
  current_paragraph_ = &paragraph;
  const int32_t level = GetOutlineLevel(paragraph);
  // -1 means that the paragraph is not listed. The heading test here or a matching sequence field
  // further on replaces it, and ExportParagraphRun reads it at the paragraph's end.
  current_paragraph_outline_level_ = -1;
  if (Contains(options_.HeaderLevels(), level) && !IsInsideTocField(paragraph)) {
    current_paragraph_outline_level_ = level;
    if (paragraph.IsInList()) {
      const std::u16string separator = paragraph.GetListLevelSeparator();
      // A number followed by a tab, as in "1.1", tab, "Scope", needs a tab stop of its own in the
      // entry. The indent is kept for AddEntry, and -1 stands for no such stop.
      if (separator == u"\t") {
        if (const qw::ParagraphProperties* properties = paragraph.GetListLevelParagraphProperties())
          numbering_list_indent_ = properties->FirstLineIndent();
      }
      paragraph_text_ += paragraph.GetNumberingListText() + separator;
    }
  }
  return DocumentModelExporter::ExportParagraph(paragraph);
}

void TocGenerator::ExportTextRun(const TextRun&) {
  // Text is gathered for unlisted paragraphs too, because a sequence field may list the paragraph
  // after some of its text has passed. A line break becomes a space so that the words on both
  // sides stay apart.
  for (char16_t ch : PieceTable().GetRunText(current_run_index_)) {
    if (ch == kPageBreak) continue;
    paragraph_text_ += ch == kLineBreak ? u' ' : ch;
  }
}

// Where the next piece of an entry goes. Every insertion moves it, so callers ask again instead of
// keeping the value.
int32_t TocGenerator::TargetEndPosition() const {
  const qw::PieceTable& target = MainStory(*target_document_model_);
  return target.Paragraphs().GetItem(target.Paragraphs().Count() - 1)->EndLogPosition();
}

void TocGenerator::ExportInlinePictureRun(const InlinePictureRun& run) {
  if (current_paragraph_outline_level_ < 0) return;
  qw::PieceTable& target = MainStory(*target_document_model_);
  // A picture splits the text: what came before it is written now, and the rest follows from
  // AddEntry. Only the start is trimmed, so a space before the picture survives. The view points
  // into paragraph_text_, which may be cleared only after the insertion.
  const std::u16string_view text = TrimStart(paragraph_text_);
  if (!text.empty()) {
    target.InsertText(TargetEndPosition(), text);
    paragraph_text_.clear();
  }
  InsertInlinePicture(target, TargetEndPosition(), run.Image().SharedImage());
}

void TocGenerator::ExportParagraphRun(const ParagraphRun&) {
  if (current_paragraph_outline_level_ < 0 || !current_paragraph_) return;
  const std::u16string text = Trim(paragraph_text_);
  const qw::PieceTable& target = MainStory(*target_document_model_);
  const Paragraph& last = *target.Paragraphs().GetItem(target.Paragraphs().Count() - 1);
  // A paragraph without text is skipped unless pictures have already been written into the open
  // target paragraph; those still need their page number, style and closing paragraph.
  if (text.empty() && last.Length() <= 1) return;
  AddEntry(text, GetHeadingBookmark(*current_paragraph_), current_paragraph_outline_level_);
}

void TocGenerator::ExportFieldCodeStartRun(const FieldCodeStartRun& run) {
  DocumentModelExporter::ExportFieldCodeStartRun(run);
  // Paragraphs are clipped as a whole but fields by run: in a paragraph that the bookmark covers
  // only in part, a field before or behind the bookmark is passed over.
  if (!analyze_fields_ || current_run_index_ < start_run_ || current_run_index_ > end_run_) return;
  Field* field = PieceTable().FindFieldByRunIndex(current_run_index_);
  if (field && field->Code().Start() == current_run_index_) AnalyzeField(*field);
}

void TocGenerator::AnalyzeField(Field& field) {
  // Formulas and EQ fields parse to nothing.
  std::unique_ptr<CalculatedFieldBase> parsed =
      FieldCalculatorService::ParseField(PieceTable(), field);
  if (!parsed) return;
  if (parsed->GetFieldTypeName() == u"TC") {
    const auto& entry = static_cast<const TocEntryField&>(*parsed);
    // Either test is enough. With "\f m" the field TC "Intro" \f m \l 2 is listed at level 2, even
    // when "\l" names no levels. An entry without a group never matches by group, as the wanted
    // one must be set and not empty.
    const bool listed =
        Contains(options_.EntriesLevels(), entry.Level()) ||
        (IsSet(options_.EntriesGroupId()) && entry.Id() == options_.EntriesGroupId());
    const std::u16string text = Trim(entry.Text());
    if (!listed || text.empty()) return;
    // The entry shows the trimmed text, but the bookmark gets the untrimmed length because it
    // covers the text as it stands in the field's code.
    AddEntry(text, GetEntryBookmark(field, static_cast<int32_t>(entry.Text().size())),
             entry.Level());
    return;
  }
  if (!parsed->IsSequenceField()) return;
  const auto& sequence = static_cast<const SequenceField&>(*parsed);
  // Adds nothing itself: it marks the current paragraph as listed at level 1, and
  // ExportParagraphRun writes the entry once the rest of the text is gathered.
  if (IsSet(options_.SequenceId()) && sequence.Id() == *options_.SequenceId() &&
      !sequence.HideResult())
    current_paragraph_outline_level_ = 1;
  // The chapter prefix of "\s" is left empty: no prefix is written.
}

Bookmark& TocGenerator::GetHeadingBookmark(const Paragraph& paragraph) {
  const int32_t start = paragraph.LogPosition();
  const int32_t end = paragraph.EndLogPosition();
  const std::u16string text = PieceTable().GetPlainText(start, end - start);
  int32_t leading = 0;
  while (leading < static_cast<int32_t>(text.size()) && IsBlank(text[leading])) ++leading;
  // Leading blanks stay outside the bookmark: "  Intro" from 40 to 47 gives 42 to 47.
  return FindOrCreateBookmark(start + leading, end);
}

Bookmark& TocGenerator::GetEntryBookmark(const Field& field, int32_t text_length) {
  // The text follows "TC" , a space and the opening quote.
  const int32_t start = PieceTable().GetRunLogPosition(field.Code().Start() + 1) + 4;
  return FindOrCreateBookmark(start, start + text_length);
}

Bookmark& TocGenerator::FindOrCreateBookmark(int32_t start, int32_t end) {
  qw::PieceTable& story = PieceTable();
  // Packs both ends into one number, the start in the upper half. The cast to 32 unsigned bits
  // keeps a negative end from spilling into the start.
  const auto key = [](int32_t from, int32_t to) {
    return (uint64_t{static_cast<uint32_t>(from)} << 32) | static_cast<uint32_t>(to);
  };
  // The map is filled once, on first use, so that a long table does not search all bookmarks for
  // each entry. Of several bookmarks over one range the first is kept.
  if (!bookmarks_by_range_) {
    bookmarks_by_range_.emplace();
    const BookmarkCollection& bookmarks = story.Marks().Bookmarks();
    for (int32_t i = 0; i < bookmarks.Count(); ++i) {
      Bookmark& bookmark = *bookmarks.GetItem(i);
      bookmarks_by_range_->try_emplace(key(bookmark.NormalizedStart(), bookmark.NormalizedEnd()),
                                       &bookmark);
    }
  }
  // Any bookmark with exactly this range is reused, whatever its name, so updating the table again
  // does not pile up new ones.
  if (auto found = bookmarks_by_range_->find(key(start, end)); found != bookmarks_by_range_->end())
    return *found->second;
  const std::u16string name = GenerateBookmarkName(story);
  Bookmark* created = story.Marks().CreateBookmark(start, end - start, name);
  if (!created) ThrowInternalException();
  bookmarks_by_range_->try_emplace(key(created->NormalizedStart(), created->NormalizedEnd()),
                                   created);
  return *created;
}

std::u16string TocGenerator::GenerateBookmarkName(qw::PieceTable& piece_table) {
  // A random source registered with the document goes first, which lets a program decide the
  // names. Otherwise the generator seeds one from the clock and keeps it for all its names.
  std::shared_ptr<RandomSource> injected = DocumentService<RandomSource>(piece_table);
  RandomSource* random = injected.get();
  if (!random) {
    if (!own_random_) {
      const auto ticks = std::chrono::steady_clock::now().time_since_epoch();
      own_random_ = std::make_unique<SeededRandom>(static_cast<uint64_t>(
          std::chrono::duration_cast<std::chrono::milliseconds>(ticks).count()));
    }
    random = own_random_.get();
  }
  const BookmarkCollection& bookmarks = piece_table.Marks().Bookmarks();
  for (int32_t i = 0; i < kMaxRandomNameTries; ++i) {
    const uint64_t number = random->NextBelow(std::numeric_limits<int32_t>::max());
    std::u16string name = u"_Toc" + AsciiToUtf16(std::to_string(number));
    if (!bookmarks.FindByName(name)) return name;
  }
  // Every name is taken after as many tries as there are bookmarks plus one.
  for (;;) {
    std::u16string name = u"_Toc" + AsciiToUtf16(std::to_string(++name_counter_));
    if (!bookmarks.FindByName(name)) return name;
  }
}

// The result document's own style is used first, then a copy of the source's style, so that the
// table keeps the look defined there, and a newly created one only when both lack it.
void TocGenerator::ApplyTocStyle(Paragraph& paragraph, int32_t level) {
  ParagraphStyleCollection& styles = target_document_model_->ParagraphStyles();
  int32_t index = styles.GetTocStyle(level);
  if (index < 0) {
    ParagraphStyleCollection& source_styles = DocumentModel().ParagraphStyles();
    const int32_t source_index = source_styles.GetTocStyle(level);
    index = source_index >= 0 ? source_styles.GetItem(source_index)->Copy(*target_document_model_)
                              : styles.CreateTocStyle(level);
  }
  paragraph.SetParagraphStyleIndex(index);
}

void TocGenerator::AddEntry(const std::u16string& text, const Bookmark& bookmark, int32_t level) {
  qw::PieceTable& target = MainStory(*target_document_model_);
  auto last_paragraph = [&target]() -> Paragraph& {
    return *target.Paragraphs().GetItem(target.Paragraphs().Count() - 1);
  };
  const bool page_number = !Contains(options_.NoPageNumberLevels(), level);
  std::u16string entry = text;
  if (page_number) {
    const std::optional<std::u16string>& chosen = options_.PageNumberSeparator();
    const std::u16string separator = IsSet(chosen) ? *chosen : std::u16string(u"\t");
    // The default tab needs a right-aligned stop with dots at the text width, which sets the page
    // numbers in a column at the margin. Any other separator follows the text directly and adds no
    // stop.
    if (separator == u"\t") {
      std::unique_ptr<TabFormattingInfo> tabs = last_paragraph().GetOwnTabs();
      tabs->Add(TabInfo(right_tab_position_, TabAlignmentType::Right, TabLeaderType::Dots, {}));
      last_paragraph().SetOwnTabs(*tabs);
    }
    entry += separator + page_number_prefix_;
  }
  const int32_t entry_start = TargetEndPosition();
  target.InsertText(entry_start, entry);
  // Level 1 "Intro" becomes "Intro", a tab and the code "PAGEREF" with the bookmark's name, which
  // CreateField then turns into a field. A level without a page number gets neither separator nor
  // field.
  if (page_number) {
    const std::u16string code = Format(u"PAGEREF %s", bookmark.Name());
    const int32_t code_start = TargetEndPosition();
    target.InsertText(code_start, code);
    target.CreateField(code_start, static_cast<int32_t>(code.size()));
  }
  if (options_.CreateHyperlinks()) {
    HyperlinkInfo info;
    info.anchor = bookmark.Name();
    // The link covers the text and the separator but not the page number. entry_start still holds
    // here, because the PAGEREF field was inserted behind the entry.
    FieldHyperlinkOperations(target).CreateHyperlink(entry_start,
                                                     static_cast<int32_t>(entry.size()), info);
  }
  Paragraph& paragraph = last_paragraph();
  ApplyTocStyle(paragraph, level);
  std::unique_ptr<TabFormattingInfo> own = paragraph.GetOwnTabs();
  if (numbering_list_indent_ >= 0)
    own->Add(TabInfo(numbering_list_indent_ + paragraph.LeftIndent()));
  const ParagraphStyle* style =
      target_document_model_->ParagraphStyles().GetItem(paragraph.ParagraphStyleIndex());
  const int32_t style_tabs = style ? style->GetTabs()->Count() : 0;
  // As many stops as the style brings are cut from the end of the paragraph's own list: with two
  // own stops and one in the style, the first own stop stays. The style must therefore be applied
  // before this count.
  const int32_t keep = std::max(own->Count() - style_tabs, 0);
  paragraph.SetOwnTabs(
      TabFormattingInfo(std::vector<TabInfo>(own->List().begin(), own->List().begin() + keep)));
  // Closes the entry and leaves an empty last paragraph for the next one, so a table with entries
  // ends with an empty paragraph.
  target.InsertParagraph(TargetEndPosition());
}

}  // namespace qw
