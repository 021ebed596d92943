/*
 * Works out the text of runs whose value is known only during layout, chiefly footnote and endnote
 * numbers, and copies, inserts and undoes the runs that show them. A formatting takes its number
 * from a named counter of the layout's formatter, then applies either the field switches or the
 * section's note settings. A reference run and its note point at each other: the run holds the
 * note's index in its collection, the note holds the run. The undo items keep the note's side of
 * that link in step.
 */
#include "model/document/layout_dependent_runs.h"

#include <string>

#include "base/exception.h"
#include "model/document/document_model.h"
#include "model/document/document_stories.h"
#include "model/document/model_tiers.h"
#include "model/document/run_inserters.h"
#include "model/document/section.h"
#include "model/drawing/foot_notes.h"
#include "model/story/copy_manager.h"

namespace qw {

namespace {

// These switches say nothing about how a number is written, so they must not count as formatting.
// The comparison ignores the case of ASCII letters: "MergeFormat" matches, "roman" does not.
bool IsMergeFormatSwitch(std::u16string_view entry) {
  std::u16string upper(entry);
  for (char16_t& c : upper)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return upper == u"MERGEFORMAT" || upper == u"MERGEFORMATINET" || upper == u"CHARFORMAT";
}

std::u16string DecimalText(int32_t value) {
  const std::string digits = std::to_string(value);
  return {digits.begin(), digits.end()};
}

}  // namespace

// --- Formattings -------------------------------------------------------------------------------

std::u16string FieldResultFormatting::GetValue(ILayoutDependentTextFormatter* formatter,
                                               qw::DocumentModel& document_model) const {
  // The number is fetched once and passed on, because fetching it may advance a layout counter.
  const int32_t number = GetNumberValue(formatter, document_model);
  if (HasFormattingSwitches()) return FormatWithSwitches(number, document_model);
  return ApplyImplicitFormatting(formatter, DecimalText(number), number);
}

// Decides the path in GetValue. A numeric format is enough by itself; a list that is empty or
// holds nothing but merge format entries leaves the number to the implicit formatting.
bool FieldResultFormatting::HasFormattingSwitches() const {
  if (numeric_formatting_) return true;
  for (const std::u16string& entry : GeneralFormatting())
    if (!IsMergeFormatSwitch(entry)) return true;
  return false;
}

std::u16string FieldResultFormatting::FormatWithSwitches(int32_t number, qw::DocumentModel&) const {
  return DecimalText(number);
}

// The story must belong to a note, since the cast is unchecked; GetValueCore tests that first. The
// result is a position in the story that holds the reference, or -1 when the note has no reference
// run.
int32_t FootNoteNumberResultFormattingBase::GetReferenceLogPosition(
    const qw::PieceTable& note_story) {
  const auto* note = static_cast<const FootNoteBase*>(note_story.ContentType());
  const RunBase* reference = note->ReferenceRun();
  if (!reference) return -1;
  return reference->PieceTable()->GetRunLogPosition(reference);
}

int32_t FootNoteNumberResultFormattingBase::GetNumberValue(
    ILayoutDependentTextFormatter* formatter, qw::DocumentModel& document_model) const {
  // Note numbers exist only in the formatter's counters, so there is no fallback value without
  // one.
  if (!formatter) ThrowInternalException();
  return GetValueCore(*formatter, document_model);
}

int32_t FootNoteNumberResultFormattingBase::GetValueCore(ILayoutDependentTextFormatter& formatter,
                                                         qw::DocumentModel&) const {
  const qw::PieceTable& story = formatter.PieceTable();
  int32_t key = formatter.CurrentLogPosition();
  // A reference inside a note shows its note's number: the one its reference got.
  if (story.ContentType()->IsNote()) {
    // If the note is referenced at position 120 of the main text, the mark at position 0 inside
    // the note asks the counter with key 120, not 0. Without a reference the mark's own position
    // remains the key.
    const int32_t reference = GetReferenceLogPosition(story);
    if (reference >= 0) key = reference;
  }
  return formatter.IncrementCounter(GetCounterName(), key);
}

// Returns null without a formatter or a current section; ApplyImplicitFormatting then keeps the
// plain decimal text.
const SectionFootNote* FootNoteNumberResultFormattingBase::GetNoteSettings(
    ILayoutDependentTextFormatter* formatter) const {
  const Section* section = formatter ? formatter->CurrentSection() : nullptr;
  return section ? &GetSectionNoteSettings(*section) : nullptr;
}

std::u16string FootNoteNumberResultFormattingBase::ApplyImplicitFormatting(
    ILayoutDependentTextFormatter* formatter, std::u16string value, int32_t int_value) const {
  const SectionFootNote* settings = GetNoteSettings(formatter);
  if (!settings) return value;
  return settings->FormatCounterValue(int_value);
}

// One instance serves all callers. It is built on the first call and lives until the program ends,
// so the reference can be kept without owning it.
const FootNoteNumberResultFormatting& FootNoteNumberResultFormatting::Shared() {
  static const FootNoteNumberResultFormatting kShared;
  return kShared;
}

std::u16string_view FootNoteNumberResultFormatting::GetCounterName() const {
  // FootNoteRun::GetCounterName returns the same text. The two have to stay equal, or the run and
  // its formatting would name different counters; the endnote pair follows the same rule.
  return u"_counter_footnotes";
}

const SectionFootNote& FootNoteNumberResultFormatting::GetSectionNoteSettings(
    const Section& section) const {
  return section.FootNote();
}

const EndNoteNumberResultFormatting& EndNoteNumberResultFormatting::Shared() {
  static const EndNoteNumberResultFormatting kShared;
  return kShared;
}

std::u16string_view EndNoteNumberResultFormatting::GetCounterName() const {
  return u"_counter_endnotes";
}

const SectionFootNote& EndNoteNumberResultFormatting::GetSectionNoteSettings(
    const Section& section) const {
  return section.EndNote();
}

// --- Runs --------------------------------------------------------------------------------------

LayoutDependentTextRun::LayoutDependentTextRun(
    SimpleParagraph* paragraph, int32_t start_index,
    std::unique_ptr<qw::FieldResultFormatting> formatting)
    : TextRun(paragraph, start_index, 1), field_result_formatting_(std::move(formatting)) {}

LayoutDependentTextRun::~LayoutDependentTextRun() = default;

// A run built from these arguments alone would have no result formatting, so this way of making
// one is refused.
std::unique_ptr<TextRunBase> LayoutDependentTextRun::CreateRun(SimpleParagraph*, int32_t,
                                                               int32_t) const {
  ThrowInternalException();
}

// Derived runs replace just CopyContent; the character formatting is then copied onto whatever run
// it returned.
TextRunBase* LayoutDependentTextRun::Copy(SimpleDocumentModelCopyManager& copy_manager) const {
  TextRunBase* run = CopyContent(copy_manager);
  CopyFormattingCore(*run);
  return run;
}

TextRunBase* LayoutDependentTextRun::CopyContent(
    SimpleDocumentModelCopyManager& copy_manager) const {
  auto& target = *AsPieceTable(copy_manager.TargetPieceTable());
  const DocumentModelPosition& pos = copy_manager.TargetPosition();
  return InModelUpdate(*target.DocumentModel(), [&]() -> TextRunBase* {
    target.DocumentModel()->ResetMerging();
    if (!field_result_formatting_) ThrowInternalException();
    return InsertLayoutDependentTextRun(target, pos.ParagraphIndex(), pos.LogPosition(),
                                        *field_result_formatting_);
  });
}

const FootNoteBaseCollection& FootNoteRunBase::NoteCollection() const {
  return GetNoteCollectionOf(*AsDocumentModel(PieceTable()->DocumentModel()));
}

// The index must be valid in the collection of the document this run lives in. It can be -1 for a
// mark inside a note, so check the range first, as CopyContent does.
FootNoteBase* FootNoteRunBase::Note() const { return NoteCollection().GetItem(note_index_); }

TextRunBase* FootNoteRunBase::CopyContent(SimpleDocumentModelCopyManager& copy_manager) const {
  auto& target = *AsPieceTable(copy_manager.TargetPieceTable());
  qw::DocumentModel& target_model = *target.DocumentModel();
  const DocumentModelPosition& pos = copy_manager.TargetPosition();
  return InModelUpdate(target_model, [&]() -> TextRunBase* {
    target_model.ResetMerging();
    // Inside a note the reference is only a mark, so it gets index -1 and no further note is
    // created.
    if (target.ContentType()->IsNote())
      return InsertReferenceRun(target, pos.ParagraphIndex(), pos.LogPosition(), -1);
    // The note comes along: a new note of this kind in the target with a copy of its text.
    const int32_t note_index = GetNoteCollectionOf(target_model).Count();
    // The count was taken before this call because the new note is expected at the end: with 3
    // notes in the target, its index is 3.
    FootNoteBase* note = CreateNote(target_model);
    // A source run with no valid note, such as a mark copied out of a note, still gets a new note,
    // but no text is copied into it.
    if (note_index_ >= 0 && note_index_ < NoteCollection().Count()) {
      const qw::PieceTable& source_story = qw::DocumentModel::PieceTableOf(*Note());
      // Note text takes the target's styles whatever the copy manager's option says, unlike the
      // text of a cloned text box.
      CopyStory(const_cast<qw::PieceTable&>(source_story), qw::DocumentModel::PieceTableOf(*note),
                FormattingCopyOptions::UseDestinationStyles);
    }
    return InsertReferenceRun(target, pos.ParagraphIndex(), pos.LogPosition(), note_index);
  });
}

std::u16string_view FootNoteRun::GetCounterName() const { return u"_counter_footnotes"; }

FootNoteBase* FootNoteRun::CreateNote(qw::DocumentModel& document_model) const {
  return document_model.Stories().CreateFootNote();
}

const FootNoteBaseCollection& FootNoteRun::GetNoteCollectionOf(
    const qw::DocumentModel& document_model) const {
  return document_model.Stories().FootNotes();
}

FootNoteRunBase* FootNoteRun::InsertReferenceRun(qw::PieceTable& target, int32_t paragraph_index,
                                                 int32_t log_position, int32_t note_index) const {
  return InsertFootNoteRun(target, paragraph_index, log_position, note_index);
}

std::u16string_view EndNoteRun::GetCounterName() const { return u"_counter_endnotes"; }

FootNoteBase* EndNoteRun::CreateNote(qw::DocumentModel& document_model) const {
  return document_model.Stories().CreateEndNote();
}

const FootNoteBaseCollection& EndNoteRun::GetNoteCollectionOf(
    const qw::DocumentModel& document_model) const {
  return document_model.Stories().EndNotes();
}

FootNoteRunBase* EndNoteRun::InsertReferenceRun(qw::PieceTable& target, int32_t paragraph_index,
                                                int32_t log_position, int32_t note_index) const {
  return InsertEndNoteRun(target, paragraph_index, log_position, note_index);
}

// --- Undo items --------------------------------------------------------------------------------

std::unique_ptr<TextRunBase> FootNoteRunInsertedHistoryItemBase::CreateRun(
    SimpleParagraph* paragraph) const {
  std::unique_ptr<FootNoteRunBase> run = CreateNoteRun(paragraph);
  // The index is kept in the item, so a run made again by redo refers to the same note.
  run->SetNoteIndex(note_index_);
  return run;
}

// Gives null for a mark inside a note, which must not replace the note's link to its real
// reference, and for an index outside the collection.
FootNoteBase* FootNoteRunInsertedHistoryItemBase::ReferencedNote(const FootNoteRunBase& run) const {
  if (PieceTable()->ContentType()->IsNote()) return nullptr;
  const FootNoteBaseCollection& notes = run.NoteCollection();
  if (note_index_ < 0 || note_index_ >= notes.Count()) return nullptr;
  return notes.GetItem(note_index_);
}

void FootNoteRunInsertedHistoryItemBase::RedoCore() {
  // The base call has to come first: it inserts the run that is read back at RunIndex() below.
  LayoutDependentTextRunInsertedHistoryItem::RedoCore();
  // The item made this run, of its note kind.
  const auto& run = static_cast<const FootNoteRunBase&>(*PieceTable()->Run(RunIndex()));
  if (FootNoteBase* note = ReferencedNote(run))
    note->SetReferenceRun(PieceTable()->Run(RunIndex()));
}

// The link is cleared while the run still exists, so the note is not left pointing at a removed
// run. From then on GetReferenceLogPosition answers -1 for it.
void FootNoteRunInsertedHistoryItemBase::BeforeUndo(TextRunBase& run) {
  if (FootNoteBase* note = ReferencedNote(static_cast<const FootNoteRunBase&>(run)))
    note->SetReferenceRun(nullptr);
}

}  // namespace qw
