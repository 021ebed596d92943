// The floating objects' work that needs the whole document: text box stories, copying anchors
// between documents and inserting them through the root's inserter.
#include <algorithm>

#include "base/exception.h"
#include "model/core/chunked_string_builder.h"
#include "model/document/document_model.h"
#include "model/document/model_tiers.h"
#include "model/document/run_inserters.h"
#include "model/document/section_headers_footers.h"
#include "model/document/spell_check_state.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/story/copy_manager.h"

namespace qw {

// --- Text box story ----------------------------------------------------------------------------

TextBoxContentType::TextBoxContentType(qw::DocumentModel& document_model)
    : ContentTypeBase(document_model) {}

// Registration hands ownership to the document model, so the pointer returned is borrowed. The new
// story has one paragraph and a spell checker of its own, but no anchor run yet.
TextBoxContentType* TextBoxContentType::Create(qw::DocumentModel& document_model) {
  auto* text_box = static_cast<TextBoxContentType*>(
      document_model.RegisterContentType(std::make_unique<TextBoxContentType>(document_model)));
  qw::PieceTable& piece_table = text_box->PieceTable();
  document_model.UnsafeEditor().InsertFirstParagraph(piece_table);
  // The manager is created from the main story's one, so the document's main story must already
  // exist when a text box is made.
  piece_table.SetSpellCheckerManager(
      document_model.MainPieceTable()->SpellCheckerManager().CreateInstance(piece_table));
  piece_table.SpellCheckerManager().Initialize();
  return text_box;
}

qw::PieceTable& TextBoxContentType::PieceTable() const {
  return qw::DocumentModel::PieceTableOf(*this);
}

// Walks depth first: a story is listed before the stories of the boxes anchored in it. The result
// list doubles as the record of stories already met, so callers can pass the same list through
// several calls without duplicates.
void PieceTable::AddPieceTables(std::vector<CustomPieceTable*>& result, bool include_unreferenced) {
  const bool listed = std::find(result.begin(), result.end(), this) != result.end();
  // A story met again (a box anchored in its own story's box) adds nothing more.
  if (listed) return;
  const ContentTypeBase* content_type = ContentType();
  // A story without a content type counts as referenced. One left out here as unreferenced still
  // has its own text boxes visited below.
  if (include_unreferenced || !content_type || content_type->IsReferenced()) result.push_back(this);
  for (TextBoxContentType* text_box : text_boxes_) {
    qw::PieceTable& story = text_box->PieceTable();
    if (&story != this) story.AddPieceTables(result, include_unreferenced);
  }
}

// The run indexes passed in belong to the box's own story and mean nothing in the story of the
// anchor. With an anchor they are replaced by the run range of its paragraph: a change to runs 2
// to 5 of a box whose anchor paragraph holds runs 10 to 14 is reported as 10 to 14. Without an
// anchor the box handles the change by itself.
void TextBoxContentType::ApplyChanges(DocumentModelChangeType change_type, int32_t start_run_index,
                                      int32_t end_run_index) {
  if (!anchor_run_) {
    ContentTypeBase::ApplyChanges(change_type, start_run_index, end_run_index);
    return;
  }
  const SimpleParagraph& paragraph = *anchor_run_->Paragraph();
  anchor_run_->PieceTable()->ApplyChanges(change_type, paragraph.FirstRunIndex(),
                                          paragraph.LastRunIndex());
}

void TextBoxContentType::ApplyChangesCore(DocumentModelChangeActions actions,
                                          int32_t start_run_index, int32_t end_run_index) {
  if (!anchor_run_) {
    ContentTypeBase::ApplyChangesCore(actions, start_run_index, end_run_index);
    return;
  }
  // Runs are cut by font coverage in the box's own story; its layout is redone with the anchor's
  // paragraph.
  if (actions.Contains(DocumentModelChangeAction::SplitRunByCharset)) {
    ContentTypeBase::ApplyChangesCore({DocumentModelChangeAction::SplitRunByCharset},
                                      start_run_index, end_run_index);
    // The set is a by-value parameter, so the caller's actions stay as they were. Left in, the
    // split would also be carried out on the runs of the anchor's paragraph.
    actions.Exclude(DocumentModelChangeAction::SplitRunByCharset);
  }
  const SimpleParagraph& paragraph = *anchor_run_->Paragraph();
  anchor_run_->PieceTable()->ApplyChangesCore(actions, paragraph.FirstRunIndex(),
                                              paragraph.LastRunIndex());
}

TextBoxFloatingObjectContent::TextBoxFloatingObjectContent(FloatingObjectAnchorRun& run,
                                                           TextBoxContentType* text_box)
    : FloatingObjectContent(&run),
      text_box_(text_box),
      text_box_properties_(std::make_unique<qw::TextBoxProperties>(this)) {}

TextBoxFloatingObjectContent::~TextBoxFloatingObjectContent() = default;

void TextBoxFloatingObjectContent::SetTextBoxAnchorRun(FloatingObjectAnchorRun* run) {
  if (text_box_) text_box_->SetAnchorRun(run);
}

// Gives the story the anchor stands in, not the story inside the box, which is reached through the
// text box itself.
CustomPieceTable* TextBoxFloatingObjectContent::GetPieceTable() const {
  return Run()->PieceTable();
}

// The target document is taken from the new run, so the cloned story is registered there even when
// the source lies in another document. A story is created even if the source has none, and the
// clone then holds just the first empty paragraph.
std::unique_ptr<FloatingObjectContent> TextBoxFloatingObjectContent::Clone(
    FloatingObjectAnchorRun& run, SimpleDocumentModelCopyManager& copy_manager) const {
  auto& target_model = *AsDocumentModel(run.PieceTable()->DocumentModel());
  TextBoxContentType* story = TextBoxContentType::Create(target_model);
  if (text_box_) {
    InModelUpdate(target_model, [&] {
      CopyStory(text_box_->PieceTable(), story->PieceTable(),
                copy_manager.FormattingCopyOptionsValue());
    });
  }
  auto copy = std::make_unique<TextBoxFloatingObjectContent>(run, story);
  // The constructor gives the copy fresh properties bound to itself, so the values are copied over
  // and the object is not shared.
  copy->TextBoxProperties().CopyFrom(text_box_properties_->Info());
  return copy;
}

// --- Anchors in the document's stories ---------------------------------------------------------

TextBoxContentTypeList& DocumentModel::StoryTextBoxes(CustomPieceTable& story) {
  return AsPieceTable(story).TextBoxes();
}

TextRunBase* DocumentModel::CopyFloatingObjectAnchorRun(
    const FloatingObjectAnchorRun& source, SimpleDocumentModelCopyManager& copy_manager) {
  auto& target = *AsPieceTable(copy_manager.TargetPieceTable());
  qw::DocumentModel& model = *target.DocumentModel();
  const DocumentModelPosition& pos = copy_manager.TargetPosition();
  return InModelUpdate(model, [&]() -> TextRunBase* {
    model.ResetMerging();
    // An anchor also takes one character of text, so the space keeps everything after it at the
    // same distance. Callers then get an ordinary text run and must not assume an anchor.
    if (!model.DocumentCapabilities().FloatingObjectsAllowed()) {
      // The object is dropped; a space keeps its place.
      return target.Run(
          target.InsertTextCore(pos.ParagraphIndex(), pos.LogPosition(), u" ", false));
    }
    FloatingObjectAnchorRun* run =
        InsertFloatingObjectAnchorCore(target, pos.ParagraphIndex(), pos.LogPosition());
    run->FloatingObject().CopyFrom(source.FloatingObject(), copy_manager);
    run->SetName(source.Name());
    return run;
  });
}

// --- Story operations --------------------------------------------------------------------------

FloatingObjectAnchorRun* InsertFloatingObjectAnchorCore(PieceTable& piece_table,
                                                        int32_t paragraph_index,
                                                        int32_t log_position, bool force_visible) {
  // Runs stand for characters of the text buffer, so the anchor character has to be there before
  // the inserter makes its run.
  piece_table.TextBuffer().Append(FloatingObjectAnchorRun::kAnchorCharacter);
  FloatingObjectAnchorInserter inserter(piece_table);
  piece_table.InsertObjectCore(inserter, paragraph_index, log_position, force_visible);
  // The run is read back from what the insertion has just recorded. Another anchor inserted in
  // between would be returned instead.
  return static_cast<FloatingObjectAnchorRun*>(
      piece_table.GetLastInsertedFloatingObjectAnchorRunInfo().run);
}

FloatingObjectAnchorRun* InsertFloatingObjectAnchor(PieceTable& piece_table, int32_t log_position,
                                                    bool force_visible) {
  // The end position itself is allowed, so an anchor can go in at the very end of the story.
  if (log_position < 0 || log_position > piece_table.DocumentEndLogPosition())
    ThrowArgumentExceptionForIntegerValue(u"logPosition", log_position);
  const RunInfo at = piece_table.FindRunInfo(log_position, 1);
  // A position on the run that ends a field result moves one further, so 7 becomes 8 and the
  // anchor lands behind the field. The paragraph is looked up later, from the moved position.
  if (RunAs<FieldResultEndRun>(piece_table.Run(at.Start().RunIndex()))) ++log_position;
  // Refused before anything has changed. InsertFloatingObjectAnchorCore makes no such check, so
  // code calling it directly has to consider this itself.
  if (piece_table.ContentType()->IsTextBox()) ThrowInternalException();
  return InModelUpdate(*piece_table.DocumentModel(), [&] {
    const int32_t paragraph_index = piece_table.FindParagraphIndex(log_position);
    FloatingObjectAnchorRun* run =
        InsertFloatingObjectAnchorCore(piece_table, paragraph_index, log_position, force_visible);
    // The insertion recorded the index: no search through a long story.
    const int32_t run_index = piece_table.GetLastInsertedFloatingObjectAnchorRunInfo().run_index;
    piece_table.ApplyChanges(DocumentModelChangeType::InsertFloatingObjectAnchor, run_index,
                             run_index);
    return run;
  });
}

}  // namespace qw
