/*
 * Fills a DocumentModel from the bytes of a binary document. The content builder first parses the
 * bytes into lists of objects, then lists, styles, main text, headers and footers, and settings
 * are carried over in that order. ImportDocObjects walks one story and sends its objects through a
 * table of callbacks, which insert at that story's InputPosition. Notes and text boxes start
 * another walk from inside a callback, so the state of unfinished stories is kept on a stack. What
 * spans stories lives in a LoadState reached through load_, which is valid only while ImportCore
 * runs.
 */
#include "formats/doc/import/importer.h"

#include <algorithm>

#include <optional>

#include "base/exception.h"
#include "base/messages.h"
#include "base/stream.h"
#include "formats/doc/import/content_builder.h"
#include "formats/doc/import/importer_options.h"
#include "formats/doc/import/lists_import_helper.h"
#include "formats/doc/import/styles_import_helper.h"
#include "formats/doc/structures/doc_errors.h"
#include "formats/import/floating_object_import_info.h"
#include "formats/import/table_builder.h"
#include "model/core/document_capabilities_options.h"
#include "model/document/document_model.h"
#include "model/document/document_model_flags.h"
#include "model/document/document_stories.h"
#include "model/document/field_document_variables.h"
#include "model/document/piece_table.h"
#include "model/document/run_inserters.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/text_manipulator_helper.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/drawing/foot_notes.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/document_protection_properties.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/frame_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/shape_properties.h"
#include "model/formatting/text_box_properties.h"
#include "model/images/office_image.h"
#include "model/marks/document_protection.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/inline_picture_run.h"
#include "model/story/input_position.h"
#include "model/story/last_inserted_run_info.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_cells_manager.h"

namespace qw::doc {
namespace {

constexpr char16_t kLineBreak = 0x0B;
constexpr char16_t kNonBreakingHyphen = 30;
constexpr char16_t kOptionalHyphen = 31;
// The list level that says the paragraph keeps the list of its style.
constexpr uint8_t kNoListLevel = 12;
// Valid levels run from 0 to 8. ApplyParagraphNumbering turns a larger level into 0, apart from
// 12, which it has already handled by then.
constexpr int32_t kListLevelCount = 9;
// The model's list index of a number removed although the style is numbered.
constexpr int32_t kRemovedNumbering = -2;

// CR, LF and the pairs CR LF and LF CR become one line break; the non-breaking hyphen a hyphen;
// optional hyphens go.
std::u16string NormalizeText(std::u16string_view text) {
  // One pass with a one-character look-ahead. For "a CR LF LF b" the CR takes the LF after it and
  // gives one break, the second LF finds "b" and gives another, so the result is "a", break,
  // break, "b". Two equal characters in a row, such as CR CR, are not a pair and give two breaks.
  std::u16string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      const char16_t pair = c == u'\r' ? u'\n' : u'\r';
      // Stepping over the partner here keeps the loop from seeing it as a second break. The bound
      // is tested first, so a CR or LF at the very end of the text reads nothing past it.
      if (i + 1 < text.size() && text[i + 1] == pair) ++i;
      result.push_back(kLineBreak);
    } else if (c == kNonBreakingHyphen) {
      result.push_back(u'-');
    } else if (c != kOptionalHyphen) {
      result.push_back(c);
    }
  }
  return result;
}

// Null means that the object has no properties or that they hold no character part. The formatting
// methods take that null as "no formatting of its own". The pointer is borrowed from the object's
// container and must not outlive it.
const CharacterInfo* CharacterInfoOf(const DocObject& object) {
  const PropertyContainer* container = object.GetPropertyContainer();
  return container ? container->character_info.get() : nullptr;
}

// Options of another type, or none, count as true. The two functions below follow the same rule.
bool IgnoreDeletedText(const std::shared_ptr<IImporterOptions>& options) {
  const auto* doc = dynamic_cast<const DocDocumentImporterOptions*>(options.get());
  return doc ? doc->IgnoreDeletedText() : true;
}

bool KeepBookmarksForRemovedRanges(const std::shared_ptr<IImporterOptions>& options) {
  const auto* doc = dynamic_cast<const DocDocumentImporterOptions*>(options.get());
  return doc ? doc->KeepBookmarksForRemovedRanges() : true;
}

bool KeepPermissionsForRemovedRanges(const std::shared_ptr<IImporterOptions>& options) {
  const auto* doc = dynamic_cast<const DocDocumentImporterOptions*>(options.get());
  return doc ? doc->KeepPermissionsForRemovedRanges() : true;
}

}  // namespace

DocImportPieceTableInfo::DocImportPieceTableInfo(IDocTablesImporterOwner& owner,
                                                 qw::PieceTable& piece_table)
    : piece_table(piece_table),
      position(std::make_unique<InputPosition>(&piece_table)),
      tables_importer(owner, piece_table),
      fields_importer(piece_table) {}

DocImportPieceTableInfo::~DocImportPieceTableInfo() = default;

// The options go to the base as a copy and are not moved, because the initialisers that follow
// still read them. The three switches are taken once here, so later changes to the options do not
// reach this importer.
Importer::Importer(qw::DocumentModel& document_model, std::shared_ptr<IImporterOptions> options)
    : DocumentModelImporter(document_model, options),
      model_(document_model),
      ignore_deleted_text_(IgnoreDeletedText(options)),
      keep_bookmarks_for_removed_ranges_(KeepBookmarksForRemovedRanges(options)),
      keep_permissions_for_removed_ranges_(KeepPermissionsForRemovedRanges(options)) {
  CreateDocObjectDispatcher();
}

Importer::~Importer() = default;

// Publishes itself in the slot it is given, so that the methods can reach the state through load_
// without passing it around. The destructor empties the slot again, also when an exception unwinds
// the load, so load_ never points at a dead stack object.
Importer::LoadState::LoadState(LoadState*& slot) : slot_(slot) { slot_ = this; }

Importer::LoadState::~LoadState() { slot_ = nullptr; }

void Importer::ThrowInvalidFile() { ThrowInvalidDocFile(); }

// Merges are only noted here, under the address of their row and in the order they arrive.
// EndPieceTableImport carries them out once the tables importer has finished, so the rows must
// still exist at that point.
void Importer::AddCellsHorizontalMerging(TableRow& row, int32_t first_cell_index, int32_t count) {
  load_->cells_horizontal_merging[&row].push_back({first_cell_index, count});
}

// Fills an array of member function pointers indexed by the object kind. Kinds that share a
// callback are told apart inside it or need no telling: pictures and text boxes both go to
// InsertFloatingObject, which asks the object which it is. A new kind needs an entry here, or
// ProcessDocObject passes over it.
void Importer::CreateDocObjectDispatcher() {
  using T = DocObjectType;
  auto set = [&](T type, InsertDocObjectDelegate callback) {
    doc_object_dispatcher_[static_cast<size_t>(type)] = callback;
  };
  set(T::InlineImage, &Importer::InsertInlineImage);
  set(T::PictureFloatingObject, &Importer::InsertFloatingObject);
  set(T::TextBoxFloatingObject, &Importer::InsertFloatingObject);
  set(T::AutoNumberedFootnoteReference, &Importer::InsertFootNote);
  set(T::NoteNumber, &Importer::InsertNoteNumber);
  set(T::AnnotationReference, &Importer::InsertAnnotationReference);
  set(T::EndnoteReference, &Importer::InsertEndNote);
  set(T::FieldBegin, &Importer::InsertFieldBegin);
  set(T::FieldSeparator, &Importer::InsertFieldSeparator);
  set(T::FieldEnd, &Importer::InsertFieldEnd);
  set(T::TextRun, &Importer::InsertTextRun);
  set(T::TableCell, &Importer::InsertTableCellEnd);
  set(T::TableRow, &Importer::ProcessTableRowEnd);
  set(T::Paragraph, &Importer::InsertParagraph);
  set(T::Section, &Importer::InsertSection);
  set(T::ExpectedFieldBegin, &Importer::InsertExpectedObjectText);
  set(T::ExpectedFieldSeparator, &Importer::InsertExpectedObjectText);
  set(T::ExpectedFieldEnd, &Importer::InsertExpectedObjectText);
}

void Importer::ImportCore(Stream& stream) {
  // The whole stream is read before the model is touched, so an exception while reading leaves the
  // model's present content alone.
  const std::vector<uint8_t> bytes = stream.ReadToEnd();
  // Fields are brought up to date as the other readers do: a PAGE field shows each page's own
  // number rather than the one the file stored.
  const auto* options = dynamic_cast<const DocumentImporterOptions*>(Options());
  const FieldUpdateOnLoadOptions update_options =
      options != nullptr ? options->GetNativeOptions() : FieldUpdateOnLoadOptions{};
  SetContent(model_, DocumentModelChangeType::LoadNewDocument, &update_options, [&] {
    // Comes before the parse and the styles, so that what the file leaves unsaid falls back to
    // these values and not to those of the model.
    SetModelDefaults();
    try {
      // What the load builds dies with it, whether it ends or fails.
      LoadState state(load_);
      state.content_builder = std::make_unique<DocContentBuilder>(
          model_, model_.TableDefaults(), ignore_deleted_text_, keep_bookmarks_for_removed_ranges_,
          keep_permissions_for_removed_ranges_);
      // The parse is complete before the first object is inserted. ImportDocument relies on this,
      // since it looks up notes, text boxes and headers through the iterator while it is still
      // walking the main text.
      state.content_builder->BuildDocumentContent(bytes);
      ImportDocument();
    } catch (...) {
      // By now unwinding has destroyed the LoadState and load_ is null, so nothing here may use
      // it. The half-filled model is emptied before the exception goes on to the caller.
      model_.ClearDocument();
      throw;
    }
  });
}

void Importer::SetModelDefaults() {
  CharacterProperties& character = model_.DefaultCharacterProperties();
  // The size is counted in half points, so 20 stands for 10 points.
  character.SetDoubleFontSize(20);
  character.SetFontName(std::u16string(kDefaultDocFontName));
  ParagraphProperties& paragraph = model_.DefaultParagraphProperties();
  paragraph.SetLineSpacing(0.0F);
  paragraph.SetLineSpacingType(ParagraphLineSpacing::Single);
  paragraph.SetSpacingBefore(0);
  paragraph.SetSpacingAfter(0);
}

// The order of the steps matters. Main text must come before headers and footers, because its
// section marks create the sections that ImportHeadersFooters counts and loops over.
void Importer::ImportDocument() {
  // Lists first: paragraph styles name their lists.
  load_->lists_import_helper =
      std::make_unique<DocListsImportHelper>(*load_->content_builder, model_, model_.Numbering());
  load_->lists_import_helper->InitializeAbstractLists();
  load_->lists_import_helper->InitializeLists();
  load_->styles_import_helper =
      std::make_unique<DocStylesImportHelper>(*load_->content_builder, model_, model_.Numbering());
  // The styles helper needs the way from the file's lists to the model's before InitializeStyles
  // runs, so it is given the finished lists helper first.
  load_->styles_import_helper->SetListIndexes(load_->lists_import_helper.get());
  load_->styles_import_helper->SetDocumentDefaults();
  load_->styles_import_helper->InitializeStyles();
  // The link in the other direction, from lists to styles, can only be made now that the styles
  // exist.
  load_->lists_import_helper->LinkNumberingListStyles(*load_->styles_import_helper);
  ImportMainDocument();
  ImportHeadersFooters();
  ImportDocumentSettings();
  // Waits until the stories have been read, because floating objects get their z-order one by one
  // as their anchors are met, in headers as well as in the main text.
  model_.Stories().NormalizeZOrder();
  // The keys are bare run pointers. Entries for runs that no paragraph mark followed are dropped
  // here, so none is left over after the import.
  load_->delayed_formatting.clear();
}

void Importer::ImportMainDocument() {
  // Names the section now being filled. InsertSection moves it on after each section mark of the
  // main text, so after the walk it stands at the section behind the last mark. With two marks,
  // sections 0 and 1 get their properties from the marks, and section 2 gets them from the last
  // object.
  load_->current_section_index = 0;
  DocObjectCollection& main = load_->content_builder->Iterator().MainTextDocObjects();
  // The comments are not kept: the window tells how many the file held.
  UnkeptContent& unkept = model_.Flags().UnkeptContent();
  // The count is added to what the flags already hold, and the two damage flags below are joined
  // with "or", so a notice set earlier is not wiped out.
  unkept.comments += load_->content_builder->Iterator().CommentCount();
  // What a damaged file held that could not be read: the window says so.
  unkept.damaged_drawings = unkept.damaged_drawings || load_->content_builder->DamagedDrawings();
  unkept.damaged_paragraph_formatting =
      unkept.damaged_paragraph_formatting || load_->content_builder->DamagedParagraphFormatting();
  ImportDocObjects(*model_.MainPieceTable(), main);
  // The last section's properties travel on the last object of the main text; an empty main
  // text leaves the last section its defaults.
  if (!main.empty()) ApplySectionProperties(main.back()->GetPropertyContainer());
}

// Expects the sections to exist already, since the loop goes by their number in the model and uses
// the same index to find the file's stories.
void Importer::ImportHeadersFooters() {
  model_.DocumentSettings().SetDifferentOddAndEvenPages(
      load_->content_builder->GetDocumentProperties().DifferentOddAndEvenPages());
  const int32_t count = model_.Sections().Count();
  for (int32_t i = 0; i < count; ++i) ImportSectionHeadersFooters(i);
}

// Runs the six possible stories of a section through one table: even, odd and first page, each as
// header and footer. A null pointer and an empty list both mean that the file has no such story
// for this section.
void Importer::ImportSectionHeadersFooters(int32_t section_index) {
  Section& section = *model_.Sections().GetItem(section_index);
  const DocHeadersFooters& stories = load_->content_builder->Iterator().HeadersFooters();
  using H = RichEditHeaderFooterType;
  struct Slot {
    const DocObjectCollection* objects;
    bool header;
    H type;
  };
  const Slot slots[] = {
      {stories.GetEvenPageHeaderObjects(section_index), true, H::Even},
      {stories.GetOddPageHeaderObjects(section_index), true, H::Odd},
      {stories.GetEvenPageFooterObjects(section_index), false, H::Even},
      {stories.GetOddPageFooterObjects(section_index), false, H::Odd},
      {stories.GetFirstPageHeaderObjects(section_index), true, H::First},
      {stories.GetFirstPageFooterObjects(section_index), false, H::First},
  };
  for (const Slot& slot : slots) {
    SectionHeadersFootersBase& holder =
        slot.header ? static_cast<SectionHeadersFootersBase&>(section.Headers())
                    : static_cast<SectionHeadersFootersBase&>(section.Footers());
    if (!slot.objects || slot.objects->empty()) {
      // A section without a story of its own shows the one of the section before it, if the holder
      // allows the link. No empty story is created, as that would hide the inherited one.
      if (holder.CanLinkToPrevious(slot.type)) holder.LinkToPrevious(slot.type);
      continue;
    }
    // The story has to be added before it can be fetched and filled. If the holder still returns
    // none, the content for this slot is left out and the loop goes on.
    holder.Add(slot.type);
    SectionHeaderFooterBase* story = holder.GetObjectCore(slot.type);
    if (story) ImportDocObjects(qw::DocumentModel::PieceTableOf(*story), *slot.objects);
  }
}

void Importer::ImportDocumentSettings() {
  const DocumentProperties& dop = load_->content_builder->GetDocumentProperties();
  model_.DocumentSettings().SetDisplayBackgroundShape(dop.display_background_shape);
  // The page colour is the fill of the main text's background shape; none leaves the default.
  if (const OfficeArtContent* art = load_->content_builder->ArtContent();
      art && art->PageBackColor() != 0)
    model_.DocumentSettings().SetPageBackColor(art->PageBackColor());
  DocumentProtectionProperties& protection = model_.Protection().ProtectionProperties();
  protection.SetEnforceProtection(dop.enforce_protection);
  protection.SetProtectionType(dop.protection_type);
  // The hash is handed over as it was read. No password is computed or checked here.
  protection.SetWord2003PasswordHash(dop.password_hash);
  load_->content_builder->Variables().SetVariables(model_.Variables(), model_.DocumentSettings());
}

// Imports one story from start to end and may be entered again while it runs: a note reference or
// a text box calls it for its own story. Each call pushes an entry of its own, and
// EndPieceTableImport pops it, so the top of the stack is the story now being filled.
void Importer::ImportDocObjects(qw::PieceTable& piece_table, const DocObjectCollection& objects) {
  // Leaves before anything is begun, which keeps the begin and end calls and the stack in pairs.
  // An empty story therefore also skips the repairs and bookmarks of EndPieceTableImport and stays
  // as the model created it.
  if (objects.empty()) return;
  load_->content_builder->BeginEmbeddedContent(objects);
  load_->import_info_stack.push_back(std::make_unique<DocImportPieceTableInfo>(*this, piece_table));
  // The reference stays good while nested stories push onto the stack. The vector may move its
  // elements, but they are pointers, and the position itself stays where it is on the heap.
  InputPosition& position = *load_->import_info_stack.back()->position;
  for (const std::unique_ptr<DocObject>& object : objects)
    ProcessDocObject(*object, piece_table, position);
  EndPieceTableImport(piece_table);
  load_->content_builder->EndEmbeddedContent();
}

void Importer::ProcessDocObject(DocObject& object, qw::PieceTable& piece_table,
                                InputPosition& position) {
  const InsertDocObjectDelegate callback =
      doc_object_dispatcher_[static_cast<size_t>(object.GetDocObjectType())];
  // Kinds without a callback touch neither the position mapping nor the font state.
  if (!callback) return;
  // Ties the object's place in the file to the place in the model where its text is about to go.
  // This has to happen before the callback, which moves the position. The iterator places
  // bookmarks and edit permissions later, when the story ends.
  load_->content_builder->Iterator().AdvancePosition(position.LogPosition(), object.Position(),
                                                     object.GetLength());
  // Done before the callback, because the callback turns the same character info into model
  // formatting.
  load_->content_builder->FontManager().SetFontName(object.GetPropertyContainer());
  (this->*callback)(object, piece_table, position);
}

void Importer::CloseOpenFields(DocImportPieceTableInfo& info, qw::PieceTable& piece_table) {
  if (!info.fields_importer.HasOpenFields()) return;
  // A field still open when the story ends (a damaged file) closes at the end of the story's
  // last paragraph: its code keeps its text, and no mark of the field lies after the mark.
  InputPosition& position = *info.position;
  // The position stands in the paragraph after the last one that a mark ended, so the story's last
  // finished paragraph is one before it. At index 0 no paragraph has been finished, and the fields
  // close at the position itself.
  const int32_t paragraph = position.ParagraphIndex() - 1;
  if (paragraph < 0) {
    while (info.fields_importer.HasOpenFields()) info.fields_importer.ProcessFieldEnd(position, 0);
    return;
  }
  // A second position is used so that the closing marks go in before the paragraph mark while the
  // story's own position stays at the end of the text.
  InputPosition end(&piece_table);
  end.SetParagraphIndex(paragraph);
  end.SetLogPosition(piece_table.Paragraphs()[paragraph]->EndLogPosition());
  const int32_t start = end.LogPosition();
  while (info.fields_importer.HasOpenFields()) info.fields_importer.ProcessFieldEnd(end, 0);
  // The closing marks were inserted before the story's position, so it has to move by as many
  // characters. If they took the second position from 40 to 42, the story's position goes from 43
  // to 45.
  position.SetLogPosition(position.LogPosition() + end.LogPosition() - start);
}

// Closes the story on top of the stack. Tables are finished first, then fields, since both still
// add to or change what the walk left behind. Merges, bookmarks and permissions follow once the
// content is in place, and the repairs of the last paragraph and the tables come after them.
void Importer::EndPieceTableImport(qw::PieceTable& piece_table) {
  DocImportPieceTableInfo& info = CurrentPieceTableInfo();
  // The result is kept because it decides at the end whether the closing paragraph gets hidden.
  const bool finished = info.tables_importer.Finish();
  CloseOpenFields(info, piece_table);
  ApplyHorizontalMerging(piece_table, load_->cells_horizontal_merging);
  load_->content_builder->Iterator().InsertBookmarks(piece_table);
  load_->content_builder->Iterator().InsertRangeEditPermissions(piece_table);
  piece_table.FixLastParagraph();
  TableBuilder(piece_table).RepairTables();
  // The flag belongs to the whole load and not to one story, so after a frame has been met,
  // stories that end later go through this step as well.
  if (load_->is_contains_paragraph_frame) FixParagraphFramesInTables(piece_table);
  // A story other than the main text that ends in a table ends with a paragraph after it; that
  // paragraph is hidden.
  if (finished && &piece_table != model_.MainPieceTable()) {
    // The last run of a story is the mark of its last paragraph.
    const int32_t last = piece_table.Runs().Count() - 1;
    if (auto* run = dynamic_cast<TextRunBase*>(piece_table.Runs()[last])) {
      CharacterProperties& properties = run->CharacterProperties();
      properties.BeginUpdate();
      // Two half points, so the hidden paragraph is also only 1 point high.
      properties.SetDoubleFontSize(2);
      properties.SetHidden(true);
      properties.EndUpdate();
    }
  }
  // This must stay the last step, because the pop destroys the entry that info refers to.
  load_->import_info_stack.pop_back();
}

// ---------------------------------------------------------------------------------------------
// Formatting

void Importer::ApplyCharacterFormatting(const CharacterInfo* info, InputPosition& position) {
  // Sets up the position so that the next run inserted there takes this formatting. Nothing in the
  // text changes yet. A run inserted without text, such as a picture or a field mark, has to fetch
  // it with ApplyFormatting.
  CharacterFormattingBase& formatting = position.CharacterFormatting();
  if (!info) {
    // Clearing the use flags makes the run take its values from its styles. Without this it would
    // keep the formatting of the text before it.
    formatting.ResetUse(CharacterFormattingOptions::kAll);
    position.SetCharacterStyleIndex(0);
    return;
  }
  position.SetCharacterStyleIndex(CharacterStyleIndex(*info));
  if (info->formatting_info.ContainsInvertedProperties()) {
    // The run's toggles are resolved once its paragraph is known; nothing merges into it.
    model_.ResetMerging();
    return;
  }
  formatting.ReplaceInfo(
      load_->styles_import_helper->GetCharacterFormattingInfo(info->formatting_info),
      info->formatting_options);
}

void Importer::ApplyParagraphMarkFormatting(const CharacterInfo* info, InputPosition& position) {
  CharacterFormattingBase& formatting = position.CharacterFormatting();
  if (!info) {
    // A mark without formatting of its own takes no character style of the text before it.
    formatting.ResetUse(CharacterFormattingOptions::kAll);
    position.SetCharacterStyleIndex(0);
    return;
  }
  // Unlike text, a paragraph mark gets its formatting at once even when it holds inverted
  // properties, since InsertParagraph does not register the mark for later.
  formatting.ReplaceInfo(
      load_->styles_import_helper->GetCharacterFormattingInfo(info->formatting_info),
      info->formatting_options);
  position.SetCharacterStyleIndex(CharacterStyleIndex(*info));
}

// Translates the file's style number into the model's index. The two are numbered apart and must
// not be mixed.
int32_t Importer::CharacterStyleIndex(const CharacterInfo& info) const {
  return load_->styles_import_helper->GetStyleIndex(info.formatting_info.style_index,
                                                    StyleType::CharacterStyle);
}

// The model remembers one last insertion for all its stories. If that went into another story,
// such as a note read in between, null is returned, so that no foreign run gets formatted.
TextRunBase* Importer::LastInsertedRun(qw::PieceTable& piece_table) const {
  const LastInsertedRunInfo& last = model_.LastInsertedRunInfoStore();
  return last.piece_table == &piece_table ? last.run : nullptr;
}

// Accepts a null run or info and then does nothing, so callers need not check. Runs without
// inverted properties already have their final formatting and are passed over.
void Importer::RegisterDelayedFormatting(const CharacterInfo* info, TextRunBase* run) {
  if (!run || !info || !info->formatting_info.ContainsInvertedProperties()) return;
  // Neither pointer is owned. The info belongs to the parsed object, which lives as long as the
  // content builder. A run registered twice keeps the later info.
  load_->delayed_formatting[run] = info;
  // Later text must not be joined to this run. It would otherwise be given the formatting that is
  // worked out for this run when the paragraph ends.
  model_.ResetMerging();
}

// Works out the waiting formatting by merging each run's own info with what the run inherits, so
// that a property stored as the inverse of its parent's becomes a plain value. The result is
// written to the run itself.
void Importer::ApplyDelayedFormatting() {
  for (const auto& [run, info] : load_->delayed_formatting) {
    const MergedCharacterProperties parent = run->GetParentMergedCharacterProperties();
    const MergedCharacterProperties merged(
        info->formatting_info.MergeWithCharacterFormattingInfo(parent.Info()),
        info->formatting_options);
    run->CharacterProperties().CopyFrom(merged);
  }
  load_->delayed_formatting.clear();
}

// Gives a paragraph that has just been inserted its properties, style, numbering and frame. With
// section set, the tables importer is not told of the paragraph. A container without paragraph
// info still reaches the tables importer when section is false.
void Importer::ApplyParagraphProperties(qw::PieceTable& piece_table, int32_t paragraph_index,
                                        const PropertyContainer* container, bool section) {
  if (container && container->paragraph_info) {
    const ParagraphInfo& info = *container->paragraph_info;
    Paragraph& paragraph = *piece_table.Paragraphs()[paragraph_index];
    paragraph.ParagraphProperties().CopyFrom(
        MergedParagraphProperties(info.formatting_info, info.formatting_options));
    if (info.tabs.Count() > 0) paragraph.SetOwnTabs(info.tabs);
    // The style is set before the numbering, because ApplyParagraphNumbering asks which list the
    // paragraph has, and that can come from the style.
    paragraph.SetParagraphStyleIndexCore(load_->styles_import_helper->GetStyleIndex(
        info.paragraph_style_index, StyleType::ParagraphStyle));
    ApplyParagraphNumbering(piece_table, paragraph_index, info);
    if (container->frame_info) {
      load_->is_contains_paragraph_frame = true;
      paragraph.CreateFrameProperties().CopyFrom(MergedFrameProperties(
          container->frame_info->formatting_info, container->frame_info->formatting_options));
    }
  }
  if (!section && container)
    CurrentPieceTableInfo().tables_importer.ParagraphAdded(paragraph_index, *container);
  // Comes last, since the runs inherit through the paragraph's style, which is only in place now.
  if (!load_->delayed_formatting.empty()) ApplyDelayedFormatting();
}

// Tells three cases apart. Level 12 leaves the paragraph with the list of its style, list 0 takes
// a number away, and any other list is looked up in the model. Nothing is changed if the document
// allows no numbering.
void Importer::ApplyParagraphNumbering(qw::PieceTable& piece_table, int32_t paragraph_index,
                                       const ParagraphInfo& info) {
  int32_t level = info.list_level;
  const int32_t list = info.list_info_index;
  if (level == kNoListLevel || !model_.DocumentCapabilities().AnyNumberingAllowed()) return;
  Paragraph& paragraph = *piece_table.Paragraphs()[paragraph_index];
  if (list == 0) {
    // Explicitly unnumbered in a numbered style.
    if (paragraph.GetNumberingListIndex() < 0) return;
    // A level such as 10 lies outside 0 to 8 and becomes 0, while 8 stays as it is.
    if (level >= kListLevelCount) level = 0;
    piece_table.Numbering().AddNumberingListToParagraph(paragraph, kRemovedNumbering, level);
    return;
  }
  const int32_t model_list = load_->lists_import_helper->ModelListIndex(list);
  // A list number in the file that leads to no list in the model leaves the paragraph as it is and
  // does not stop the import.
  if (model_list < 0 || model_list >= model_.Numbering().NumberingLists().Count()) return;
  if (level >= kListLevelCount) level = 0;
  piece_table.Numbering().AddNumberingListToParagraph(paragraph, model_list, level);
}

void Importer::ApplySectionProperties(const PropertyContainer* container) {
  // A missing container or section part leaves the section its defaults. The last test covers a
  // file with more section properties than the model has sections.
  if (!container || !container->section_info ||
      load_->current_section_index >= model_.Sections().Count())
    return;
  Section& section = *model_.Sections().GetItem(load_->current_section_index);
  const SectionInfo& info = *container->section_info;
  section.Columns().CopyFrom(info.section_columns);
  // Margins, and the page below, are changed in a copy, so the parsed section info stays as it was
  // read.
  MarginsInfo margins = info.section_margins;
  if (load_->content_builder->GetDocumentProperties().gutter_position ==
      DocumentProperties::kGutterAtTop)
    margins.gutter_alignment = SectionGutterAlignment::Top;
  section.Margins().CopyFrom(margins);
  PageInfo page = info.section_page;
  page.ValidatePaperKind(model_.UnitConverter());
  section.Page().CopyFrom(page);
  section.GeneralSettings().CopyFrom(info.section_general_settings);
  section.PageNumbering().CopyFrom(info.section_page_numbering);
  section.LineNumbering().CopyFrom(info.section_line_numbering);
  section.FootNote().CopyFrom(info.foot_note);
  section.EndNote().CopyFrom(info.end_note);
}

// ---------------------------------------------------------------------------------------------
// Objects

void Importer::InsertText(std::u16string_view text, const CharacterInfo* info,
                          qw::PieceTable& piece_table, InputPosition& position) {
  // Runs even if no text is left after normalizing, so a run made up of optional hyphens alone
  // still sets the position's formatting.
  ApplyCharacterFormatting(info, position);
  const std::u16string normalized = NormalizeText(text);
  // With nothing inserted, the model's last run would be an older one, and the formatting below
  // would be registered for the wrong text.
  if (normalized.empty()) return;
  piece_table.InsertTextCore(position, normalized, false);
  RegisterDelayedFormatting(info, LastInsertedRun(piece_table));
}

void Importer::InsertTextRun(DocObject& object, qw::PieceTable& piece_table,
                             InputPosition& position) {
  InsertText(static_cast<DocTextRun&>(object).Text(), CharacterInfoOf(object), piece_table,
             position);
}

void Importer::InsertExpectedObjectText(DocObject& object, qw::PieceTable& piece_table,
                                        InputPosition& position) {
  // An expected mark that the field table took reports the real kind and never gets here.
  InsertText(static_cast<ExpectedDocObject&>(object).Text(), CharacterInfoOf(object), piece_table,
             position);
}

void Importer::InsertParagraph(DocObject& object, qw::PieceTable& piece_table,
                               InputPosition& position) {
  // Taken before the insertion, which moves the position into the next paragraph. If the mark ends
  // paragraph 4, the properties must go to 4, although the position then says 5.
  const int32_t paragraph_index = position.ParagraphIndex();
  // Has to come before the insertion, since the mark's run takes its formatting from the position.
  ApplyParagraphMarkFormatting(CharacterInfoOf(object), position);
  piece_table.InsertParagraphCore(position);
  ApplyParagraphProperties(piece_table, paragraph_index, object.GetPropertyContainer(), false);
}

void Importer::InsertTableCellEnd(DocObject& object, qw::PieceTable& piece_table,
                                  InputPosition& position) {
  // The cell's last paragraph is inserted first, and with that the tables importer learns of it
  // through ParagraphAdded. Only then is the cell closed, so the paragraph falls inside it.
  InsertParagraph(object, piece_table, position);
  if (const PropertyContainer* container = object.GetPropertyContainer())
    CurrentPieceTableInfo().tables_importer.CellEndReached(*container);
}

// Inserts no text and leaves the position alone. It only completes the row's table info and passes
// it on.
void Importer::ProcessTableRowEnd(DocObject& object, qw::PieceTable&, InputPosition&) {
  PropertyContainer* container = object.GetPropertyContainer();
  if (!container) return;
  // A row end without table modifiers still ends its row; the table's style is the model's.
  if (!container->table_info) container->table_info = TableInfo::CreateDefault(model_);
  TableInfo& info = *container->table_info;
  // The index is translated in place, so the flag keeps it from being translated twice. If file
  // style 5 became model index 2, a second pass would look up 2 as a file style. A negative index
  // means no style and becomes -1.
  if (!info.is_model_style_index) {
    info.table_style_index = info.table_style_index < 0
                                 ? -1
                                 : load_->styles_import_helper->GetStyleIndex(
                                       info.table_style_index, StyleType::TableStyle);
    info.is_model_style_index = true;
  }
  CurrentPieceTableInfo().tables_importer.RowEndReached(*container);
}

void Importer::InsertSection(DocObject& object, qw::PieceTable& piece_table,
                             InputPosition& position) {
  // A section mark outside the main text ends a paragraph of its own story.
  if (&piece_table != model_.MainPieceTable()) {
    InsertParagraph(object, piece_table, position);
    return;
  }
  const int32_t paragraph_index = position.ParagraphIndex();
  // Without character info the section mark takes whatever formatting the position still holds.
  if (const CharacterInfo* info = CharacterInfoOf(object)) {
    position.CharacterFormatting().ReplaceInfo(
        load_->styles_import_helper->GetCharacterFormattingInfo(info->formatting_info),
        info->formatting_options);
  }
  // The tables importer has to hear of the section before its paragraph exists in the text.
  CurrentPieceTableInfo().tables_importer.BeforeSectionAdded();
  piece_table.InsertSectionParagraphCore(position);
  const PropertyContainer* container = object.GetPropertyContainer();
  if (container && container->paragraph_info)
    ApplyParagraphProperties(piece_table, paragraph_index, container, true);
  // The properties on the mark belong to the section it ends, so the index moves on only after
  // they are applied.
  ApplySectionProperties(container);
  ++load_->current_section_index;
}

// Creates the note, puts its reference into the text and then imports the note's own story. If no
// reference run could be inserted, the story is still read, but the note has no reference run.
void Importer::InsertNote(DocObject& object, qw::PieceTable& piece_table, InputPosition& position,
                          bool endnote) {
  FootNoteBase* note = nullptr;
  int32_t index = 0;
  if (endnote) {
    note = model_.Stories().CreateEndNote();
    // The new note is the last of its kind, so the first gets index 0, the second 1, and so on.
    index = model_.Stories().EndNotes().Count() - 1;
  } else {
    note = model_.Stories().CreateFootNote();
    index = model_.Stories().FootNotes().Count() - 1;
  }
  const CharacterInfo* info = CharacterInfoOf(object);
  ApplyCharacterFormatting(info, position);
  FootNoteRunBase* run = endnote ? InsertEndNoteRun(piece_table, position.ParagraphIndex(),
                                                    position.LogPosition(), index)
                                 : InsertFootNoteRun(piece_table, position.ParagraphIndex(),
                                                     position.LogPosition(), index);
  if (run) {
    run->ApplyFormatting(position, false);
    // The reference takes up one character. The insertion is given only plain numbers and cannot
    // move the position, so it is moved here. Without this the next text would land before the
    // reference.
    position.SetLogPosition(position.LogPosition() + 1);
    RegisterDelayedFormatting(info, run);
    note->SetReferenceRun(run);
  }
  // The story is found by the place of the reference in the file, not by the note's index. The
  // nested import works with its own position, so the one used here does not move.
  const DocNotesIterator& notes = load_->content_builder->Iterator().NotesIterator();
  ImportDocObjects(qw::DocumentModel::PieceTableOf(*note),
                   endnote ? notes.GetEndNoteObjects(object.Position())
                           : notes.GetFootNoteObjects(object.Position()));
}

void Importer::InsertFootNote(DocObject& object, qw::PieceTable& piece_table,
                              InputPosition& position) {
  InsertNote(object, piece_table, position, false);
}

void Importer::InsertEndNote(DocObject& object, qw::PieceTable& piece_table,
                             InputPosition& position) {
  InsertNote(object, piece_table, position, true);
}

void Importer::InsertNoteNumber(DocObject& object, qw::PieceTable& piece_table,
                                InputPosition& position) {
  const CharacterInfo* info = CharacterInfoOf(object);
  ApplyCharacterFormatting(info, position);
  FootNoteRunBase* run = nullptr;
  // A note's own number shows in the note; anywhere else the character stands for nothing.
  if (piece_table.ContentType()->IsFootNote() && model_.Stories().FootNotes().Count() > 0) {
    // The run is inserted with -1 and numbered afterwards. The note's story is imported right
    // after the note is created, so the note meant is the last in the collection. With three
    // footnotes so far, the index is 2.
    run = InsertFootNoteRun(piece_table, position.ParagraphIndex(), position.LogPosition(), -1);
    if (run) run->SetNoteIndex(model_.Stories().FootNotes().Count() - 1);
  } else if (piece_table.ContentType()->IsEndNote() && model_.Stories().EndNotes().Count() > 0) {
    run = InsertEndNoteRun(piece_table, position.ParagraphIndex(), position.LogPosition(), -1);
    if (run) run->SetNoteIndex(model_.Stories().EndNotes().Count() - 1);
  }
  // Outside a note nothing was inserted, so the position must not move either.
  if (!run) return;
  run->ApplyFormatting(position, false);
  position.SetLogPosition(position.LogPosition() + 1);
  RegisterDelayedFormatting(info, run);
}

void Importer::InsertAnnotationReference(DocObject&, qw::PieceTable&, InputPosition&) {
  // Comments are read with their own tables; the reference leaves no trace in the text.
}

// The three field callbacks work alike. They set the position's formatting, let the fields
// importer place the mark and move the position, and then format the run whose index comes back.
void Importer::InsertFieldBegin(DocObject& object, qw::PieceTable& piece_table,
                                InputPosition& position) {
  const CharacterInfo* info = CharacterInfoOf(object);
  ApplyCharacterFormatting(info, position);
  FormatFieldMark(info, piece_table,
                  CurrentPieceTableInfo().fields_importer.ProcessFieldBegin(position), position);
}

void Importer::InsertFieldSeparator(DocObject& object, qw::PieceTable& piece_table,
                                    InputPosition& position) {
  const CharacterInfo* info = CharacterInfoOf(object);
  ApplyCharacterFormatting(info, position);
  FormatFieldMark(info, piece_table,
                  CurrentPieceTableInfo().fields_importer.ProcessFieldSeparator(position),
                  position);
}

void Importer::InsertFieldEnd(DocObject& object, qw::PieceTable& piece_table,
                              InputPosition& position) {
  const CharacterInfo* info = CharacterInfoOf(object);
  ApplyCharacterFormatting(info, position);
  // An end the field table never saw (a plain character taken as a mark afterwards) has no flags.
  const auto* end = dynamic_cast<const DocFieldEnd*>(&object);
  FormatFieldMark(info, piece_table,
                  CurrentPieceTableInfo().fields_importer.ProcessFieldEnd(
                      position, end ? end->FieldProperties() : 0),
                  position);
}

void Importer::FormatFieldMark(const CharacterInfo* info, qw::PieceTable& piece_table,
                               int32_t run_index, InputPosition& position) {
  // A field's mark carries the formatting of its own character, as a text character does, not
  // its neighbour's.
  if (run_index < 0 || run_index >= piece_table.Runs().Count()) return;
  auto* run = static_cast<TextRunBase*>(piece_table.Runs()[run_index]);
  run->ApplyFormatting(position, false);
  RegisterDelayedFormatting(info, run);
}

void Importer::InsertInlineImage(DocObject& object, qw::PieceTable& piece_table,
                                 InputPosition& position) {
  // Where the document takes no inline pictures the picture is dropped, formatting and all.
  if (!model_.DocumentCapabilities().InlinePicturesAllowed()) return;
  const auto& image = static_cast<DocImage&>(object);
  const CharacterInfo* info = CharacterInfoOf(object);
  ApplyCharacterFormatting(info, position);
  // The reference only has to live until the picture has been inserted, and it is released when
  // the method ends.
  const std::unique_ptr<OfficeImageReference> reference = model_.CreateImage(image.Image());
  const int32_t run_index =
      InsertInlineImageCore(piece_table, position.ParagraphIndex(), position.LogPosition(),
                            *reference, image.ScaleX(), image.ScaleY(), false);
  // The picture's character carries the formatting of its run, as a text character does.
  auto* run = static_cast<TextRunBase*>(piece_table.Runs()[run_index]);
  // The picture's run is formatted before the position moves past its one character.
  run->ApplyFormatting(position, false);
  RegisterDelayedFormatting(info, run);
  position.SetLogPosition(position.LogPosition() + 1);
}

// Handles pictures and text boxes. The text box's story is imported first, then the properties are
// gathered in an import info, and last the anchor is inserted. If the anchor is refused, a picture
// can still go in as an inline one, while a text box cannot.
void Importer::InsertFloatingObject(DocObject& object, qw::PieceTable& piece_table,
                                    InputPosition& position) {
  const auto& floating = static_cast<DocFloatingObject&>(object);
  const DocFloatingObjectFormatting& formatting = floating.Formatting();
  // Text boxes are anchored in the main text and the headers only; their story is read once.
  TextBoxContentType* text_box = nullptr;
  if (floating.IsTextBox()) {
    const bool main = &piece_table == model_.MainPieceTable();
    const bool header = !main && piece_table.ContentType()->IsHeaderFooter();
    // A text box met in any other story, such as a note, is left out together with its text.
    if (!main && !header) return;
    const DocObjectCollection& objects =
        main ? load_->content_builder->Iterator().GetMainTextBoxObjects(floating.ShapeId())
             : load_->content_builder->Iterator().GetHeaderTextBoxObjects(floating.ShapeId());
    // Tested before the content is created, so no text box story is imported that could not be
    // anchored.
    if (!model_.DocumentCapabilities().FloatingObjectsAllowed()) return;
    text_box = TextBoxContentType::Create(model_);
    // This nested import has its own entry on the stack and its own position. The anchor's
    // position is the same afterwards, and its formatting is set only below.
    ImportDocObjects(qw::DocumentModel::PieceTableOf(*text_box), objects);
  }
  ApplyCharacterFormatting(CharacterInfoOf(object), position);
  FloatingObjectImportInfo info(&piece_table);
  FloatingObjectProperties& properties = info.FloatingObjectProperties();
  properties.SetLocked(formatting.locked);
  properties.SetOffset(formatting.offset);
  properties.SetActualSize(formatting.actual_size);
  properties.SetHorizontalPositionType(formatting.horizontal_position_type);
  properties.SetVerticalPositionType(formatting.vertical_position_type);
  properties.SetTextWrapType(formatting.text_wrap_type);
  properties.SetTextWrapSide(formatting.text_wrap_side);
  // Optional values are set only if the file gave them. Otherwise the model's default stays in
  // force and is not replaced by a made-up value.
  if (formatting.is_behind_doc) properties.SetIsBehindDoc(*formatting.is_behind_doc);
  if (formatting.z_order) properties.SetZOrder(*formatting.z_order);
  properties.SetLeftDistance(formatting.left_distance);
  properties.SetRightDistance(formatting.right_distance);
  properties.SetTopDistance(formatting.top_distance);
  properties.SetBottomDistance(formatting.bottom_distance);
  if (formatting.relative_width) properties.SetRelativeHorizontalSize(*formatting.relative_width);
  if (formatting.relative_height) properties.SetRelativeVerticalSize(*formatting.relative_height);
  if (formatting.horizontal_alignment)
    properties.SetHorizontalPositionAlignment(*formatting.horizontal_alignment);
  if (formatting.vertical_alignment)
    properties.SetVerticalPositionAlignment(*formatting.vertical_alignment);
  if (formatting.use_percent_offset) properties.SetPercentOffset(formatting.percent_offset);
  properties.SetLayoutInTableCell(formatting.layout_in_table_cell);
  Shape& shape = info.Shape();
  // For rotation, line and fill, zero counts as not given and leaves the shape its default.
  if (floating.Rotation() != 0) shape.SetRotation(floating.Rotation());
  if (floating.LineWidth() != 0) shape.SetOutlineWidth(floating.LineWidth());
  if (floating.LineColor() != 0) shape.SetOutlineColor(floating.LineColor());
  if (floating.FillColor() != 0) shape.SetFillColor(floating.FillColor());
  info.SetName(floating.Name());
  info.SetIsFloatingObject(true);
  if (text_box) {
    TextBoxProperties& box = info.TextBoxProperties();
    // Each margin stands alone: a box that names only its left margin keeps the default for the
    // other three.
    if (floating.TextLeft()) box.SetLeftMargin(*floating.TextLeft());
    if (floating.TextTop()) box.SetTopMargin(*floating.TextTop());
    if (floating.TextRight()) box.SetRightMargin(*floating.TextRight());
    if (floating.TextBottom()) box.SetBottomMargin(*floating.TextBottom());
    if (floating.FitShapeToText()) box.SetResizeShapeToFitText(*floating.FitShapeToText());
    info.SetShapeType(FloatingObjectImportInfo::kTextBoxShapeType);
    info.SetTextBoxContent(text_box);
  } else {
    info.SetImage(model_.CreateImage(floating.Image()));
  }
  if (info.InsertFloatingObject(position)) return;
  // Where floating objects are not allowed a picture stands in the line.
  if (!text_box && model_.DocumentCapabilities().InlinePicturesAllowed()) {
    const std::unique_ptr<OfficeImageReference> reference = model_.CreateImage(floating.Image());
    const int32_t run_index =
        InsertInlineImageCore(piece_table, position.ParagraphIndex(), position.LogPosition(),
                              *reference, 100, 100, false);
    // The picture's character carries the formatting of its run, as a text character does.
    static_cast<TextRunBase*>(piece_table.Runs()[run_index])->ApplyFormatting(position, false);
    position.SetLogPosition(position.LogPosition() + 1);
  }
}

}  // namespace qw::doc
