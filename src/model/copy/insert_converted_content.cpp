/*
 * Inserts a separate document model, such as one imported from clipboard text, into a story at a
 * log position. A paste command fetches the stored image sizes, builds the source model with them
 * and hands it to the insert command, which places a copy manager at the target position and lets
 * a section operation copy the content. The source model lives only as long as the paste, so
 * nothing may hold on to it afterwards. Image sizes travel as text beside the content and are
 * matched to pictures by order alone, so writer and reader must walk the same pictures in the same
 * sequence.
 */
#include "model/copy/insert_converted_content.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "model/copy/copy_section_operation.h"
#include "model/copy/document_model_copy_manager.h"
#include "model/core/display_options.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/selection_ranges.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/document_model_flags.h"
#include "model/document/document_options.h"
#include "model/document/model_tiers.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/story/inline_picture_run.h"

namespace qw {

namespace {

// Every inline picture of the main story that is not stored with the content, in story order.
std::vector<InlinePictureRun*> PicturesNotStored(const qw::DocumentModel& model) {
  // The pointers are borrowed from the model and hold only while its runs stay in place.
  std::vector<InlinePictureRun*> result;
  const qw::PieceTable& main = *model.MainPieceTable();
  for (int32_t i = 0; i < main.Runs().Count(); ++i) {
    auto* picture = RunAs<InlinePictureRun>(main.Run(i));
    if (picture && picture->Image().Image().SuppressStore()) result.push_back(picture);
  }
  return result;
}

std::u16string FormatScale(float value) {
  char buffer[32];
  // Without a format argument to_chars writes the shortest text that reads back as the same float,
  // 87.5 as "87.5", and ignores the locale. A decimal comma would be taken for a separator by
  // SplitSizeItems.
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::u16string(buffer, error == std::errc() ? end : buffer);
}

// The items between "," and ";" with blanks dropped.
std::vector<std::string> SplitSizeItems(std::u16string_view text) {
  // Starting with one empty item means a separator only ever opens the next one. "100,50;" gives
  // "100", "50" and an empty item, which ParseScale rejects.
  std::vector<std::string> items(1);
  for (char16_t c : text) {
    if (c == u',' || c == u';') {
      items.emplace_back();
    } else if (c != u' ' && c != u'\t') {
      // Anything beyond ASCII cannot belong to a number: it makes the item invalid.
      items.back().push_back(c < 0x80 ? static_cast<char>(c) : '\x7f');
    }
  }
  return items;
}

[[nodiscard]] std::optional<float> ParseScale(const std::string& item) {
  float value = 0;
  const char* end = item.data() + item.size();
  const auto [stop, error] = std::from_chars(item.data(), end, value);
  // The whole item has to be a number: "50%" fails because parsing stops before the end. The
  // finite test is needed as well, since from_chars accepts "inf" and "nan".
  if (item.empty() || error != std::errc() || stop != end || !std::isfinite(value))
    return std::nullopt;
  return value;
}

}  // namespace

// Two pictures scaled 100 by 50 and 75 by 75 give "100,50;75,75". A model without such pictures
// gives an empty text, which ApplyStoredImageSizes takes as nothing to do.
std::u16string WriteStoredImageSizes(const qw::DocumentModel& model) {
  std::u16string text;
  for (const InlinePictureRun* picture : PicturesNotStored(model)) {
    if (!text.empty()) text += u';';
    text += FormatScale(picture->ScaleX()) + u"," + FormatScale(picture->ScaleY());
  }
  return text;
}

void ApplyStoredImageSizes(qw::DocumentModel& model, std::u16string_view sizes) {
  if (sizes.empty()) return;
  const std::vector<std::string> items = SplitSizeItems(sizes);
  size_t next = 0;
  for (InlinePictureRun* picture : PicturesNotStored(model)) {
    // A picture needs a full pair. With "100,50;80" the first picture is scaled; at the second, 2
    // + 2 is more than the 3 items, and it and all later ones keep their scale.
    if (next + 2 > items.size()) return;
    const std::optional<float> x = ParseScale(items[next]);
    const std::optional<float> y = ParseScale(items[next + 1]);
    // Stepping on before the values are looked at keeps the pairs aligned. In "abc,50;80,80" the
    // first picture keeps its horizontal scale and gets 50 vertically, and the second still gets
    // its own 80 by 80.
    next += 2;
    if (x) picture->SetScaleX(*x);
    if (y) picture->SetScaleY(*y);
  }
}

// The target comes first here but second in the manager's constructor. Both are of the same type,
// so a swap would compile and copy the wrong way round.
std::unique_ptr<DocumentModelCopyManager> GetCopyManager(qw::PieceTable& target,
                                                         qw::PieceTable& source,
                                                         RichEditInsertOptions insert_options) {
  const bool keep_source = insert_options == RichEditInsertOptions::KeepSourceFormatting;
  return std::make_unique<DocumentModelCopyManager>(
      source, target,
      keep_source ? ParagraphNumerationCopyOptions::CopyAlways
                  : ParagraphNumerationCopyOptions::CopyIfWholeSelected,
      keep_source ? FormattingCopyOptions::KeepSourceFormatting
                  : FormattingCopyOptions::UseDestinationStyles);
}

// --- Insert step -----------------------------------------------------------------------------

PieceTableInsertContentConvertedToDocumentModelCommand::
    PieceTableInsertContentConvertedToDocumentModelCommand(qw::PieceTable& piece_table,
                                                           qw::DocumentModel& source_model,
                                                           int32_t log_position,
                                                           RichEditInsertOptions insert_options,
                                                           bool force_visible)
    : PieceTableInsertObjectAtLogPositionCommand(piece_table, log_position, force_visible),
      insert_options_(insert_options),
      source_model_(&source_model) {}

PieceTableInsertContentConvertedToDocumentModelCommand::
    PieceTableInsertContentConvertedToDocumentModelCommand(qw::PieceTable& piece_table,
                                                           qw::DocumentModel& source_model,
                                                           int32_t log_position, bool force_visible)
    : PieceTableInsertContentConvertedToDocumentModelCommand(
          piece_table, source_model, log_position,
          RichEditInsertOptions::MatchDestinationFormatting, force_visible) {}

int32_t PieceTableInsertContentConvertedToDocumentModelCommand::GetDocumentLength(
    const qw::DocumentModel& model) {
  // The story must have at least one paragraph. The length is where the last one ends: starting at
  // 120 with a length of 8, it gives 128.
  const ParagraphCollection& paragraphs = model.MainPieceTable()->Paragraphs();
  const Paragraph& last = *paragraphs.GetItem(paragraphs.Count() - 1);
  return last.LogPosition() + last.Length();
}

void PieceTableInsertContentConvertedToDocumentModelCommand::PerformChange() {
  qw::DocumentModel& source = *source_model_;
  const int32_t length = GetDocumentLength(source);
  // The option can only switch the flag on; a value set earlier on the command is not cleared.
  if (source.Options().MailMergeOptions().KeepLastParagraph()) copy_last_paragraph_ = true;
  auto& target = AsPieceTable(*PieceTable());
  source.Selection().SetStart(0);
  // The selection covers the same span that is copied below, so the two have to change together.
  // Without the last paragraph the final position, its mark, is left out: "abc" has length 4 and 3
  // positions are copied.
  source.Selection().SetEnd(copy_last_paragraph_ ? length : length - 1);
  std::unique_ptr<DocumentModelCopyManager> copy_manager =
      GetCopyManager(target, *source.MainPieceTable(), insert_options_);
  DocumentModelCopyManager& manager = *copy_manager;
  manager.SetIsInserted(true);
  // A reference into the manager: the changes below move the manager's own position.
  DocumentModelPosition& pos = manager.TargetPosition();
  pos = DocumentModelPosition::FromLogPosition(&target, LogPosition());
  // Content goes in between runs, so a run that spans the position is cut first. For a run
  // starting at 10 and an insertion at 13 the offset is 3; after the split the position names the
  // second half, which starts at 13, and the offset is 0.
  if (pos.GetRunOffset() != 0) {
    target.SplitTextRun(pos.ParagraphIndex(), pos.RunIndex(), pos.GetRunOffset());
    pos.SetRunIndex(pos.RunIndex() + 1);
    pos.SetRunStartLogPosition(LogPosition());
  }
  manager.CopyAdditionalInfo(copy_between_internal_models_);
  CopyDocumentModelContent(manager, copy_last_paragraph_ ? length : length - 1);
}

void PieceTableInsertContentConvertedToDocumentModelCommand::CopyDocumentModelContent(
    DocumentModelCopyManager& copy_manager, int32_t length) {
  TableCopyHelper& helper = copy_manager.TableCopyHelper();
  // The helper read its start paragraph when the manager was built, before the target position was
  // set, so it has to be told again here.
  helper.SetTargetStartParagraphIndex(copy_manager.TargetPosition().ParagraphIndex());
  helper.SetSuppressCopyTables(true);
  std::unique_ptr<CopySectionOperation> operation =
      CreateCopySectionOperation(*source_model_, copy_manager);
  operation->SetSuppressParentFieldsUpdate(suppress_parent_fields_update_);
  operation->SetSuppressFieldsUpdate(suppress_fields_update_);
  operation->SetIsMergingTableCell(is_merging_table_cell_);
  operation->SetSuppressCopySectionProperties(suppress_copy_section_properties_);
  operation->SetRemoveLeadingPageBreak(remove_leading_page_break_);
  // In the other case the operation keeps the update type it was created with.
  if (paste_from_ie_) operation->SetUpdateFieldOperationType(UpdateFieldOperationType::PasteFromIE);
  operation->Execute(0, length, true);
}

// --- Paste commands --------------------------------------------------------------------------

PieceTablePasteContentCommand::PieceTablePasteContentCommand(qw::PieceTable& piece_table)
    : CustomPieceTableCommand(piece_table), paste_source_(std::make_shared<EmptyPasteSource>()) {}

qw::PieceTable* PieceTablePasteContentCommand::TargetPieceTable() const {
  return AsPieceTable(CustomPieceTableCommand::PieceTable());
}

// The insert option is read from the target document's settings at construction; a later change to
// them does not reach this command.
PieceTablePasteContentConvertedToDocumentModelCommandBase::
    PieceTablePasteContentConvertedToDocumentModelCommandBase(qw::PieceTable& piece_table)
    : PieceTablePasteContentConvertedToDocumentModelCommandBase(
          piece_table, piece_table.DocumentModel()->Options().CopyPasteOptions().InsertOptions()) {}

PieceTablePasteContentConvertedToDocumentModelCommandBase::
    PieceTablePasteContentConvertedToDocumentModelCommandBase(qw::PieceTable& piece_table,
                                                              RichEditInsertOptions insert_options)
    : PieceTablePasteContentCommand(piece_table), insert_options_(insert_options) {}

void PieceTablePasteContentConvertedToDocumentModelCommandBase::PerformChange() {
  const std::u16string sizes = GetStoredImageSizes();
  std::unique_ptr<qw::DocumentModel> source = CreateSourceModel(sizes);
  // The content goes in at the end of the selection, and the selected text is not removed here. A
  // null source, from a clipboard with nothing usable, is passed on and ends in InsertSourceModel.
  InsertSourceModel(source.get(), TargetPieceTable()->DocumentModel()->Selection().End());
}

std::unique_ptr<PieceTableInsertContentConvertedToDocumentModelCommand>
PieceTablePasteContentConvertedToDocumentModelCommandBase::CreateInsertCommand(
    int32_t log_position, qw::DocumentModel& source_model, bool suppress_fields_update,
    bool paste_from_ie) {
  // The command keeps a pointer to the source model, so it has to be executed while that model is
  // alive.
  auto command = std::make_unique<PieceTableInsertContentConvertedToDocumentModelCommand>(
      *TargetPieceTable(), source_model, log_position, insert_options_, false);
  command->SetSuppressFieldsUpdate(suppress_fields_update);
  command->SetCopyBetweenInternalModels(copy_between_internal_models_);
  command->SetPasteFromIE(paste_from_ie);
  command->SetSuppressCopySectionProperties(ShouldSuppressCopySectionProperties(source_model));
  return command;
}

void PieceTablePasteContentConvertedToDocumentModelCommandBase::InsertSourceModel(
    qw::DocumentModel* source_model, int32_t log_position) {
  if (!source_model) return;
  // The position is passed by reference: when the source is a lone floating object, it moves to
  // the start of the paragraph and the insertion below uses the new value. Otherwise it stays as
  // given.
  if (force_insert_floating_object_at_paragraph_start_)
    InsertFloatingObjectAtParagraphStart(*source_model, log_position);
  CreateInsertCommand(log_position, *source_model, false, paste_from_ie_)->Execute();
}

bool PieceTablePasteContentConvertedToDocumentModelCommandBase::
    InsertFloatingObjectAtParagraphStart(qw::DocumentModel& source_model, int32_t& log_position) {
  const qw::PieceTable& source = *source_model.MainPieceTable();
  // Two runs are the anchor and the mark of the only paragraph. Anything more is ordinary content
  // and keeps its position.
  if (source.Runs().Count() != 2) return false;
  auto* pasted = RunAs<FloatingObjectAnchorRun>(source.Run(0));
  if (!pasted) return false;
  qw::PieceTable& target = *TargetPieceTable();
  qw::DocumentModel& target_model = *target.DocumentModel();
  const Paragraph& paragraph = *target.FindParagraph(target_model.Selection().End());
  log_position = paragraph.LogPosition();
  // These are the properties of the run in the source model. They are adjusted before the
  // insertion, so the copy arrives with the final offset and order.
  FloatingObjectProperties& properties = pasted->FloatingObjectProperties();
  const int32_t step = target_model.UnitConverter().DocumentsToModelUnits(50);
  int32_t i = paragraph.FirstRunIndex();
  // Only the unbroken row of anchors at the paragraph's start is looked at; the first run of
  // another kind ends the search.
  while (i < paragraph.LastRunIndex()) {
    auto* anchored = RunAs<FloatingObjectAnchorRun>(target.Run(i));
    if (!anchored) break;
    const FloatingObjectProperties& other = anchored->FloatingObjectProperties();
    if (other.Offset() == properties.Offset() &&
        other.HorizontalPositionType() == properties.HorizontalPositionType() &&
        other.VerticalPositionType() == properties.VerticalPositionType()) {
      // The pasted object steps aside so that it does not cover one at the same place exactly.
      properties.SetOffset({properties.Offset().x + step, properties.Offset().y + step});
      // The order is only ever raised: 3 against another's 5 becomes 6, while 9 stays 9.
      properties.SetZOrder(std::max(properties.ZOrder(), other.ZOrder() + 1));
      // The new offset may match an anchor already passed, so the search starts over. With anchors
      // at x + step and then x, an object pasted at x first moves to x + step, then meets the
      // first anchor and ends at x + 2 * step.
      i = paragraph.FirstRunIndex();
      continue;
    }
    ++i;
  }
  return true;
}

bool PieceTablePasteContentConvertedToDocumentModelCommandBase::ShouldSuppressCopySectionProperties(
    const qw::DocumentModel& source_model) const {
  const qw::PieceTable& main = *source_model.MainPieceTable();
  const ParagraphCollection& paragraphs = main.Paragraphs();
  const int32_t count = paragraphs.Count();
  // The paragraph before the last lies in a cell when the content ends with a table, as a
  // paragraph always follows it.
  if (count > 1 && main.GetTableCell(count - 2)) return true;
  // A length above 1 means text before the final mark, so the content ends within a paragraph.
  // "abc" alone is such a case; with a break after it the last paragraph holds just its mark, and
  // the document's option decides.
  if (paragraphs.GetItem(count - 1)->Length() > 1) return true;
  return TargetPieceTable()
      ->DocumentModel()
      ->Options()
      .CopyPasteOptions()
      .MaintainDocumentSectionSettings();
}

void PieceTablePasteContentConvertedToDocumentModelCommandBase::ApplyStoredImageSizes(
    qw::DocumentModel& source_model, std::u16string_view sizes) {
  // The qualifier is needed: an unqualified name would find this member first and call it without
  // end.
  qw::ApplyStoredImageSizes(source_model, sizes);
}

std::unique_ptr<qw::DocumentModel>
PieceTablePasteTextContentConvertedToDocumentModelCommandBase::CreateSourceModel(
    std::u16string_view sizes) {
  std::unique_ptr<ClipboardStringContent> content = GetClipboardContent();
  return CreateModelFromContent(content.get(), sizes);
}

std::unique_ptr<qw::DocumentModel>
PieceTablePasteTextContentConvertedToDocumentModelCommandBase::CreateModelFromContent(
    const ClipboardStringContent* content, std::u16string_view sizes) {
  // Null stands for nothing to paste; InsertSourceModel then leaves the target unchanged.
  if (!content || content->StringContent().empty()) return nullptr;
  qw::PieceTable& target = *TargetPieceTable();
  qw::DocumentModel& target_model = *target.DocumentModel();
  std::unique_ptr<qw::DocumentModel> model = target_model.CreateNew();
  model->Flags().SetIntermediateModel(true);
  // Outside the main story, headers, footers and sections are switched off in the new model. This
  // has to precede ImportContent, so that the import already runs under these limits.
  if (&target != target_model.MainPieceTable()) {
    auto& capabilities = static_cast<DocumentCapabilitiesOptions&>(model->DocumentCapabilities());
    capabilities.Set(DocumentCapabilityOption::HeadersFooters, DocumentCapability::Disabled);
    capabilities.Set(DocumentCapabilityOption::Sections, DocumentCapability::Disabled);
  }
  ImportContent(*model, *content, sizes);
  return model;
}

// Takes the same path as a paste, but with content, position and sizes from the caller instead of
// the clipboard and the selection.
void PieceTablePasteTextContentConvertedToDocumentModelCommandBase::InsertContent(
    const ClipboardStringContent& content, int32_t log_position, std::u16string_view sizes) {
  std::unique_ptr<qw::DocumentModel> model = CreateModelFromContent(&content, sizes);
  InsertSourceModel(model.get(), log_position);
}

}  // namespace qw
