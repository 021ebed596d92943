/*
 * Reads RTF groups whose content does not simply join the running text: notes, the page background
 * and the document's default properties, and clones the header and footer destinations. A note is
 * read as a story of its own, with a NoteReadState shared by its destination and that
 * destination's clones. Its index is looked up when the story is finalized; only then are its own
 * number runs completed and the reference run put into the story that opened it. The
 * default-property destinations let ordinary keywords change the input position, then copy the
 * result to the model before the group's state is popped.
 */
#include "formats/rtf/import/story_destinations.h"

#include "formats/rtf/import/destination_shape.h"
#include "formats/rtf/import/importer.h"
#include "model/document/document_stories.h"
#include "model/document/layout_dependent_runs.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/document/run_inserters.h"
#include "model/drawing/foot_notes.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/paragraph_properties.h"
#include "model/story/simple_document_model.h"

namespace qw::rtf {

std::unique_ptr<DestinationBase> SectionPageHeaderDestination::CreateClone() {
  return std::make_unique<SectionPageHeaderDestination>(GetImporter(), *GetPieceTable());
}

std::unique_ptr<DestinationBase> SectionPageFooterDestination::CreateClone() {
  return std::make_unique<SectionPageFooterDestination>(GetImporter(), *GetPieceTable());
}

namespace {

// A note's story goes on with the character formatting of the group that opened it: a writer puts
// the note's own \chftn before the note's \plain, inside the superscript of the reference.
template <typename TDestination>
void OpenNoteStory(Importer& importer, std::unique_ptr<TDestination> destination) {
  // Copied by value before the destination changes, because Position() afterwards gives the note
  // story's position, not the one the note was opened from.
  const CharacterFormattingBase enclosing(importer.Position().CharacterFormatting());
  const int32_t style = importer.Position().CharacterStyleIndex();
  importer.SetDestination(std::move(destination));
  importer.Position().CharacterFormatting().CopyFrom(enclosing);
  importer.Position().SetCharacterStyleIndex(style);
}

// Turns the footnote just opened into an endnote; outside a note, or in an endnote already, the
// keyword does nothing. The referencing story is taken from the footnote's state, since the
// importer's current story is by now the footnote's own.
void EndNoteHandler(Importer& importer, int32_t, bool) {
  auto* footnote = dynamic_cast<FootNoteDestinationBase*>(&importer.Destination());
  if (!footnote || dynamic_cast<EndNoteDestination*>(footnote)) return;
  EndNote* note = importer.Stories().CreateEndNote();
  auto state = std::make_shared<NoteReadState>();
  state->note = note;
  state->referencing_story = footnote->State()->referencing_story;
  OpenNoteStory(importer, std::make_unique<EndNoteDestination>(importer, *note, std::move(state)));
}

void SelfReferenceHandler(Importer& importer, int32_t, bool) {
  if (auto* note = dynamic_cast<FootNoteDestinationBase*>(&importer.Destination()))
    note->InsertSelfReferenceRun();
}

// The reference run takes the formatting the text had at "\chftn" when nothing was inserted
// since (writers put the mark in a superscript group of its own before the note's group).
void InsertReference(FootNoteDestinationBase& destination, PieceTableInfo& story,
                     int32_t note_index) {
  // The mark counts only while the position has not moved. A mark left at 120 is used if the note
  // closes with the story still at 120; after one more character the position is 121 and the run
  // takes the current formatting instead.
  InputPosition& position = story.Position();
  PieceTable& piece_table = story.GetPieceTable();
  CharacterFormattingBase& formatting = position.CharacterFormatting();
  const int32_t style = position.CharacterStyleIndex();
  const std::optional<PendingNoteReference>& mark = story.NoteReferenceMark();
  const bool use_mark = mark && mark->log_position == position.LogPosition();
  std::optional<CharacterFormattingBase> saved;
  if (use_mark) {
    // `formatting` refers to the live position, so its values are set aside while the mark's are
    // in force and put back below; otherwise the text after the note would go on in the
    // reference's formatting.
    saved.emplace(formatting);
    formatting.CopyFrom(mark->formatting);
    position.SetCharacterStyleIndex(mark->character_style_index);
  }
  destination.InsertReferenceRun(piece_table, position, note_index);
  if (saved) {
    formatting.CopyFrom(*saved);
    position.SetCharacterStyleIndex(style);
  }
  // Cleared whether it was used or not, so that a later note cannot pick it up. This has to come
  // last, because `mark` refers into the story.
  story.SetNoteReferenceMark(std::nullopt);
}

}  // namespace

// Keeps a copy of the formatting, since the group holding the mark may close and restore other
// values before the note is opened. A second mark replaces the first.
void NoteReferenceMarkHandler(Importer& importer, int32_t, bool) {
  InputPosition& position = importer.Position();
  importer.GetPieceTableInfo().SetNoteReferenceMark(PendingNoteReference{
      position.LogPosition(), position.CharacterFormatting(), position.CharacterStyleIndex()});
}

FootNoteDestinationBase::FootNoteDestinationBase(Importer& importer, FootNoteBase& note,
                                                 std::shared_ptr<NoteReadState> state)
    : DestinationPieceTable(importer, *AsPieceTable(note.PieceTable())), state_(std::move(state)) {}

// The index is not settled while the note is being read, so the run is made with -1 and remembered
// in the shared state for FinalizePieceTableCreation to fill in.
void FootNoteDestinationBase::InsertSelfReferenceRun() {
  Importer& importer = GetImporter();
  InputPosition& position = importer.Position();
  if (FootNoteRunBase* run = InsertNoteRun(importer.PieceTable(), position, -1))
    state_->self_reference_runs.push_back(run);
}

FootNoteRunBase* FootNoteDestinationBase::InsertReferenceRun(PieceTable& piece_table,
                                                             InputPosition& position,
                                                             int32_t note_index) {
  return InsertNoteRun(piece_table, position, note_index);
}

// Completes the note once its story has been read. With two self references in the story and an
// index of 4, both runs go from -1 to 4, and the reference run is then inserted with 4. A note its
// collection does not hold gets neither.
void FootNoteDestinationBase::FinalizePieceTableCreation() {
  DestinationPieceTable::FinalizePieceTableCreation();
  const int32_t index = GetNoteCollection().IndexOf(state_->note);
  if (index < 0) return;
  for (FootNoteRunBase* run : state_->self_reference_runs) run->SetNoteIndex(index);
  // A note read in a story that cannot hold references (another note) stays without one.
  PieceTableInfo* story = state_->referencing_story;
  if (story && !story->GetPieceTable().ContentType()->IsFootNote() &&
      !story->GetPieceTable().ContentType()->IsEndNote())
    InsertReference(*this, *story, index);
}

template <NoteKind kKind>
const FootNoteBaseCollection& NoteDestination<kKind>::GetNoteCollection() const {
  if constexpr (kKind == NoteKind::End) return GetImporter().Stories().EndNotes();
  return GetImporter().Stories().FootNotes();
}

// Serves both the self reference in the note's story and the reference in the text; the caller
// chooses the story through the piece table and position.
template <NoteKind kKind>
FootNoteRunBase* NoteDestination<kKind>::InsertNoteRun(PieceTable& piece_table,
                                                       InputPosition& position,
                                                       int32_t note_index) {
  const int32_t paragraph = position.ParagraphIndex();
  FootNoteRunBase* run =
      kKind == NoteKind::End
          ? InsertEndNoteRun(piece_table, paragraph, position.LogPosition(), note_index)
          : InsertFootNoteRun(piece_table, paragraph, position.LogPosition(), note_index);
  // The run takes whatever formatting the position holds now, which is why InsertReference swaps
  // it beforehand. The run fills one log position, so a run placed at 120 leaves the position at
  // 121 and the next text follows it.
  run->ApplyFormatting(position, false);
  position.SetLogPosition(position.LogPosition() + 1);
  return run;
}

// The clone shares the state instead of copying it, so self references inserted through a clone
// are also completed when the note is finalized.
template <NoteKind kKind>
std::unique_ptr<DestinationBase> NoteDestination<kKind>::CreateClone() {
  return std::make_unique<NoteDestination>(GetImporter(), *State()->note, State());
}

// The template members are defined in this source file, so both kinds are instantiated here for
// code elsewhere to link against.
template class NoteDestination<NoteKind::Foot>;
template class NoteDestination<NoteKind::End>;

const KeywordTranslatorTable* FootNoteDestinationBase::KeywordHT() const {
  static const KeywordTranslatorTable kTable = [] {
    KeywordTranslatorTable t = ClassKeywordTable();
    t.Add("chftn", SelfReferenceHandler);
    t.Add("ftnalt", EndNoteHandler);
    return t;
  }();
  return &kTable;
}

void OpenFootNoteHandler(Importer& importer, int32_t, bool) {
  FootNote* note = importer.Stories().CreateFootNote();
  auto state = std::make_shared<NoteReadState>();
  state->note = note;
  // Must be read before OpenNoteStory switches stories, or the note would be its own referencing
  // story. The state does not own the pointer.
  state->referencing_story = &importer.GetPieceTableInfo();
  OpenNoteStory(importer, std::make_unique<FootNoteDestination>(importer, *note, std::move(state)));
}

// Works on the current story's piece table, so no new story is opened for the group.
DefaultPropertiesDestination::DefaultPropertiesDestination(Importer& importer)
    : DestinationPieceTable(importer, importer.PieceTable()) {}

DefaultCharacterPropertiesDestination::DefaultCharacterPropertiesDestination(Importer& importer)
    : DefaultPropertiesDestination(importer) {
  // Set before the group's keywords are read, so a font size given there replaces it; a group
  // without one hands 20 to the model.
  importer.Position().CharacterFormatting().SetDoubleFontSize(20);
}

const KeywordTranslatorTable* PageBackgroundDestination::KeywordHT() const {
  static const KeywordTranslatorTable kTable = [] {
    KeywordTranslatorTable t;
    t.Add(
        "shp", +[](Importer& i, int32_t, bool) {
          // Its properties are read; the shape itself is placed nowhere.
          auto shape = std::make_unique<ShapeDestination>(i);
          // Has to be set before the move below, which leaves `shape` null.
          shape->FloatingObjectImportInfo().SetShouldIgnore(true);
          i.SetDestination(std::move(shape));
        });
    return t;
  }();
  return &kTable;
}

// Picks the page colour out of a nested shape instance as its group ends. Other nested groups, and
// shapes without a fillColor, leave the page colour as it was.
void PageBackgroundDestination::BeforeNestedGroupFinishedCore(DestinationBase& nested) {
  const auto* shape = dynamic_cast<const ShapeInstanceDestination*>(&nested);
  if (shape == nullptr || !shape->ShapeProperties().HasColorProperty(u"fillColor")) return;
  GetImporter().DocumentSettings().SetPageBackColor(
      shape->ShapeProperties().GetColorPropertyValue(u"fillColor"));
}

const KeywordTranslatorTable* DefaultCharacterPropertiesDestination::KeywordHT() const {
  static const KeywordTranslatorTable kTable({AddCharacterPropertiesKeywords});
  return &kTable;
}

// Runs while the position still holds what the group set; popping the state would bring back the
// outer formatting. Only values that differ are written: a size of 24 read against a default of 24
// causes no Set.
void DefaultCharacterPropertiesDestination::BeforePopRtfState() {
  Importer& importer = GetImporter();
  const CharacterFormattingBase& read = importer.Position().CharacterFormatting();
  CharacterProperties& defaults = importer.SimpleModel().DefaultCharacterProperties();
  defaults.BeginUpdate();
  ForEachCharacterValue([&](const auto& value) {
    const auto& read_value = read.Info().*value.field;
    if (!(read_value == defaults.Info().Info().*value.field)) defaults.Set(value, read_value);
  });
  defaults.EndUpdate();
}

const KeywordTranslatorTable* DefaultParagraphPropertiesDestination::KeywordHT() const {
  static const KeywordTranslatorTable kTable({AddParagraphPropertiesKeywords});
  return &kTable;
}

void DefaultParagraphPropertiesDestination::BeforePopRtfState() {
  Importer& importer = GetImporter();
  // Works on a copy, so replacing the line spacing fields with their calculated values leaves the
  // input position untouched. The comparison below then sees the calculated spacing rather than
  // the raw keyword values.
  ParagraphFormattingInfo read = importer.Position().ParagraphFormattingInfo();
  read.SetLineSpacingType(read.CalcLineSpacingType());
  read.SetLineSpacing(read.CalcLineSpacing(importer.UnitConverter()));
  ParagraphProperties& defaults = importer.SimpleModel().DefaultParagraphProperties();
  defaults.BeginUpdate();
  ForEachParagraphValue([&](const auto& value) {
    if (!(read.*value.field == defaults.ParagraphValues().*value.field))
      defaults.Set(value, read.*value.field);
  });
  defaults.EndUpdate();
}

}  // namespace qw::rtf
