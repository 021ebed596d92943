// The full tier of a story: the piece table of the document model, with the concerns its
// operations reach (deletion and insertion); its marks, its numbering, its fields and the
// formatting of its ranges are objects of their own (Marks(), Numbering(), FieldOperations(),
// Formatting()).
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/core/debug_visualizer.h"
#include "model/formatting/style_reference_owner.h"
#include "model/story/simple_piece_table.h"

namespace qw {

class CustomDeleteContentOperation;
class DocumentModel;
class ISpellCheckerAutoCorrectCustomRule;
class IZOrderedObject;
class LastInsertedFloatingObjectAnchorRunInfo;
class OfficeImageReference;
class Paragraph;
class ParagraphCollection;
class PieceTableFields;
class PieceTableFormatting;
class PieceTableMarks;
class PieceTableNumbering;
class SimpleDocumentModel;
class SimpleParagraph;
class SimpleTextRunsDeletedHistoryItem;
class StoryTablesBase;
struct FieldUpdateOnLoadOptions;
class Selection;
class NumberingListCountersCalculator;
class CalculateDocumentVariableEventArgs;
class MailMergeFinishedEventArgs;
class MailMergeGetTargetDocumentEventArgs;
class MailMergeRecordFinishedEventArgs;
class MailMergeRecordStartedEventArgs;
class MailMergeStartedEventArgs;
class RangeEditableChecker;
class RichEditSpellCheckerManager;
class SelectionItem;
class SimpleTextInserter;
class TextBoxContentType;
class RichEditDataControllerAdapterBase;
class VisibleTextFilterBase;

// How a deletion treats the story's last paragraph and the fields the range cuts.
struct DeleteContentOptions {
  bool document_last_paragraph_selected = false;
  bool allow_partially_deleting_field = false;
  bool force_remove_inner_fields = false;
  bool leave_field_if_result_is_removed = false;
  bool backspace_pressed = false;
  // Fields are not looked at: the range goes plainly (a field's old result being replaced).
  bool suppress_field_delete = false;
};

class PieceTable : public SimplePieceTable, public IStyleReferenceOwner, public IDebugVisualizer {
 public:
  PieceTable(CreationKey key, qw::DocumentModel* document_model, ContentTypeBase* content_type);
  ~PieceTable() override;
  qw::DocumentModel* DocumentModel() const { return document_model_; }
  // The same model at the simple tier (its history, update bracket, selection and options), for
  // code that does not include the whole document root.
  SimpleDocumentModel& SimpleModel() const { return *SimplePieceTable::DocumentModel(); }
  ParagraphCollection& Paragraphs() const;
  std::unique_ptr<SimpleParagraph> CreateParagraph() override;
  std::unique_ptr<SimpleTextRunsDeletedHistoryItem> CreateTextRunsDeletedHistoryItem(
      int32_t paragraph_index, int32_t run_index, int32_t count) override;
  // Also drops the custom marks: the places they pinned are gone.
  void Clear() override;
  // Typed text never lengthens a page number or note reference (run_inserters.cpp).
  std::unique_ptr<SimpleTextInserter> CreateTextInserter() override;
  // One undo step: the symbol becomes a run of its own (model_commands.cpp).
  void InsertFieldSymbolResult(int32_t log_position, char16_t symbol) override;
  // Replaces `length` characters at the position with an autocorrection's text as one undo step
  // that also undoes the rule; an empty text is refused before anything changes.
  void ApplyAutoCorrect(int32_t log_position, int32_t length, std::u16string_view text,
                        std::shared_ptr<ISpellCheckerAutoCorrectCustomRule> rule);
  // The text boxes anchored in this story (not owned: the model's content types own them).
  std::vector<TextBoxContentType*>& TextBoxes() { return text_boxes_; }
  // This story (when referenced, or when unreferenced stories are asked for too), then the
  // stories of the text boxes anchored in it, each once: fields, spelling and styles reach text
  // boxes through this list.
  void AddPieceTables(std::vector<CustomPieceTable*>& result, bool include_unreferenced) override;

  // Numbering of paragraphs, the counter cache and the number texts worked out beforehand
  // (model/numbering/piece_table_numbering.h).
  PieceTableNumbering& Numbering() const { return *numbering_; }

  // The story's fields as the field code needs them (piece_table_fields.h). Scanning a field's
  // code sits in the field layer (model/fields/piece_table_field_tokens.h).
  PieceTableFields& FieldOperations() const { return *fields_; }
  // Every run's debug record, one after another.
  std::string WriteDebugVisualizerFile() const override;
  // The document's record of the anchor run inserted last, bound to this story.
  LastInsertedFloatingObjectAnchorRunInfo& GetLastInsertedFloatingObjectAnchorRunInfo();
  // The objects anchored in the story, in run order, then sorted back to front (a stable sort:
  // equal z-orders stay in run order). A ZOrderedObjectList (model/core/z_order_manager.h).
  virtual std::vector<IZOrderedObject*> GetFloatingObjectList() const;

  // The caret's filter: as the visible-text filter, and never stopping on a floating object's
  // anchor. Made again whenever hidden text is shown or hidden.
  const VisibleTextFilterBase& NavigationVisibleTextFilter() const {
    return *navigation_visible_text_filter_;
  }
  std::unique_ptr<VisibleTextFilterBase> CreateNavigationVisibleTextFilter(bool show_hidden_text);
  void SetShowHiddenText(bool value) override;

  // Maintenance and questions about the story (piece_table_maintenance.cpp).
  std::u16string GetPlainText2(int32_t log_position, int32_t length) const;
  std::u16string GetPlainText2(const DocumentModelPosition& start,
                               const DocumentModelPosition& end) const;
  void MultipleSplitTextRun(const SortedRunIndexCollection& run_indices);
  // Only a comment cannot hold tables, pictures and other composite content.
  bool CanContainCompositeContent() const;
  // The paragraph holding the position (the "logPosition" error outside the story).
  Paragraph* FindParagraph(int32_t log_position) const;
  // Moves the position `count` characters on, stopping at the story's last paragraph mark.
  void MovePositionToNext(DocumentModelPosition& position, int32_t count) const;
  // Every run forgets its cached font, so that the next measuring picks it again.
  void ClearFontCacheIndices();
  void ClearRunFontCacheIndex(int32_t run_index);
  // Content set in bulk moves no bookmark or permission and asks for no run to be split by
  // character set: once the whole content is there every run is checked, the intervals find
  // their runs and the whole story is to be spell-checked.
  void OnBeginSetContent();
  virtual void OnEndSetContent();

  // The story's listeners (custom marks, bookmarks, range permissions, spell-check state) as
  // interval collections: they hear the text notifications unless content is set in bulk, until
  // their subscription is destroyed.
  [[nodiscard]] StructureChangedSubscription AddStructureListener(
      IDocumentModelStructureChangedListener& listener) {
    return listeners_.Subscribe(listener);
  }

  // Bookmarks, range permissions and custom marks (model/marks/piece_table_marks.h).
  PieceTableMarks& Marks() const { return *marks_; }
  // The marks' answer: unprotected, every range; protected, one a granted permission holds.
  bool CanEditRange(int32_t start, int32_t end) override;
  RichEditSpellCheckerManager& SpellCheckerManager() const { return *spell_checker_manager_; }
  // The spelling state's unchecked text is the whole story again.
  void ResetUncheckedSpellingInterval();
  void ResetUncheckedSpellIntervals() override { ResetUncheckedSpellingInterval(); }
  // Takes the manager; the same one again changes nothing.
  void SetSpellCheckerManager(std::unique_ptr<RichEditSpellCheckerManager> manager);

  // The story's tables (model/tables installs them on first use). Null until then.
  StoryTablesBase* StoryTables() const { return story_tables_.get(); }
  void SetStoryTables(std::unique_ptr<StoryTablesBase> tables);
  // The table at an index of the story's tables; null for a negative index or none.
  CustomTable* GetTableCore(int32_t index) const;
  // The innermost table cell holding the paragraph, or null.
  CustomTableCell* GetTableCell(int32_t paragraph_index) const;
  // Tables are repaired where they are built and edited; nothing is left to check here.
  void ForceCheckTablesIntegrity() {}
  // Set while content is copied in that builds its tables in several steps.
  bool SuppressTableIntegrityCheck() const { return suppress_table_integrity_check_; }
  void SetSuppressTableIntegrityCheck(bool value) { suppress_table_integrity_check_ = value; }

  // Style indexes of paragraphs and runs, for style deletion and its undo items.
  IStyleReferenceOwner* StyleReferenceOwner() override { return this; }
  int32_t StyleParagraphCount() const override;
  int32_t GetParagraphStyleIndex(int32_t paragraph_index) const override;
  void SetParagraphStyleIndexCore(int32_t paragraph_index, int32_t style_index) override;
  int32_t StyleRunCount() const override { return Runs().Count(); }
  int32_t GetCharacterStyleIndex(int32_t run_index) const override;
  void SetCharacterStyleIndexCore(int32_t run_index, int32_t style_index) override;

  // Formatting and styles applied to ranges (piece_table_formatting.h).
  PieceTableFormatting& Formatting() const { return *formatting_; }

  // Deleting content and the last-paragraph fix (delete_content.cpp). Each runs inside the
  // model's update as one undo step; a position outside the story raises the "logPosition" error,
  // a negative length the "length" error, both before anything changes. A length reaching past
  // the story's final mark stops there; a length of 0 deletes nothing. True when a section break
  // was deleted.
  bool DeleteContent(int32_t log_position, int32_t length,
                     const DeleteContentOptions& options = {});
  void DeleteBackContent(int32_t log_position, int32_t length,
                         bool document_last_paragraph_selected);
  // Replaces `length` characters at `position` with `text` (line breaks become paragraphs) as one
  // undo step (replace_text.cpp). A range outside the story (a negative length, or one reaching
  // past the final mark) raises the "length" error before anything changes.
  void ReplaceText(int32_t position, int32_t length, std::u16string_view text);
  // As ReplaceText, deleting with the fields switches of `options` (the last-paragraph and
  // backspace switches are the replacement's own).
  void ReplaceText(int32_t position, int32_t length, std::u16string_view text,
                   const DeleteContentOptions& options);
  virtual std::unique_ptr<CustomDeleteContentOperation> CreateDeleteContentOperation();
  // Insertion beyond text and pictures, and the filtered plain text (piece_table_insertion.cpp).
  using SimplePieceTable::InsertParagraphCore;
  int32_t InsertParagraphCore(InputPosition& position) override;
  void ApplyNumberingToInsertedParagraph(int32_t paragraph_index) override;
  // The mark takes the position's character formatting; the position moves into the paragraph.
  void InheritParagraphRunStyle(InputPosition& position, TextRunBase& paragraph_run);
  // A section mark ends the paragraph and, in the main story, the section; returns its run index.
  int32_t InsertSectionParagraphCore(int32_t paragraph_index, int32_t log_position,
                                     bool force_visible);
  int32_t InsertSectionParagraphCore(InputPosition& position);
  // Plain text is inserted through these: the paragraph mark keeps the formatting the insertion
  // gave it, and the text neither ends typing merge nor takes the position's formatting.
  int32_t InsertParagraphCoreNoInheritParagraphRunStyle(InputPosition& position) {
    return SimplePieceTable::InsertParagraphCore(position);
  }
  int32_t InsertTextCoreNoResetMergeNoApplyFormatting(InputPosition& position,
                                                      std::u16string_view text, bool force_visible);
  // Each of these is one undo step; a position outside the story raises "logPosition".
  void InsertSectionParagraph(int32_t log_position, bool force_visible = false);
  void InsertParagraphs(int32_t log_position, int32_t count, bool force_visible = false);
  void InsertSeparator(int32_t log_position, bool force_visible = false);
  // The range may not take the final mark: a negative length or one reaching it raises "length".
  void ReplaceTextWithMultilineText(int32_t log_position, int32_t length, std::u16string_view text);
  void ReplaceTextWithPicture(int32_t log_position, int32_t length,
                              const OfficeImageReference& image);
  // The text of the runs the predicate accepts, marks as their plain text.
  std::u16string GetFilteredPlainText(const DocumentModelPosition& start,
                                      const DocumentModelPosition& end,
                                      const std::function<bool(int32_t)>& accepts_run) const;
  bool HasInlinePicture(const RunInfo& run_info) const;
  // The language of a range is not tracked: always none.
  [[nodiscard]] std::optional<std::u16string> GetLanguageInfo(
      const DocumentModelPosition& start, const DocumentModelPosition& end) const;
  // False only when every run from the start's to the one before the end's is marked no-proof.
  bool ShouldCheckWord(const DocumentModelPosition& start, const DocumentModelPosition& end) const;
  void FixLastParagraph();
  bool ShouldFixLastParagraph() const;
  // Core adds the last paragraph in its own update; FixLastParagraph runs it only when needed.
  void FixLastParagraphCore();
  void RemoveLastParagraph(int32_t original_paragraph_count);
  void FixLastParagraphOfLastSection(int32_t original_paragraph_count);
  void UnsafeRemoveLastSpaceSymbolRun();

 protected:
  // Core copies the formatting; InheritParagraphRunStyle also moves the position past the mark.
  virtual void InheritParagraphRunStyleCore(const InputPosition& position,
                                            TextRunBase& paragraph_run);
  std::unique_ptr<ParagraphBaseCollection> CreateParagraphCollection() override;
  void NotifyIntervalsParagraphInserted(const ParagraphInserted& n) override;
  void NotifyIntervalsParagraphRemoved(const ParagraphRemoved& n) override;
  void NotifyIntervalsParagraphMerged(const ParagraphMerged& n) override;
  void NotifyIntervalsRunInserted(const RunInserted& n) override;
  void NotifyIntervalsRunRemoved(const RunRemoved& n) override;
  void NotifyIntervalsRunMerged(const RunMerged& n) override;
  void NotifyIntervalsRunUnmerged(const RunUnmerged& n) override;
  void NotifyIntervalsRunSplit(const RunSplit& n) override;
  void NotifyIntervalsRunJoined(const RunJoined& n) override;
  // The lower tier's tables hooks, each passed on to the story's tables as it came.
  void OnParagraphInsertedCore(const ParagraphInserted& n) override {
    NotifyTablesParagraphInserted(n);
  }
  void OnParagraphRemovedCore(const ParagraphRemoved& n) override {
    NotifyTablesParagraphRemoved(n);
  }
  void OnParagraphMergedCore(const ParagraphMerged& n) override { NotifyTablesParagraphMerged(n); }
  void OnRunInsertedCore(const RunInserted& n) override { NotifyTablesRunInserted(n); }
  void OnRunRemovedCore(const RunRemoved& n) override { NotifyTablesRunRemoved(n); }
  void OnRunMergedCore(const RunMerged& n) override { NotifyTablesRunMerged(n); }
  void OnRunUnmergedCore(const RunUnmerged& n) override { NotifyTablesRunUnmerged(n); }
  void OnRunSplitCore(const RunSplit& n) override { NotifyTablesRunSplit(n); }
  void OnRunJoinedCore(const RunJoined& n) override { NotifyTablesRunJoined(n); }
  void OnFieldInsertedCore(const FieldInserted& n) override { NotifyTablesFieldInserted(n); }
  void OnFieldRemovedCore(const FieldRemoved& n) override { NotifyTablesFieldRemoved(n); }
  void NotifyTablesParagraphInserted(const ParagraphInserted& n);
  void NotifyTablesParagraphRemoved(const ParagraphRemoved& n);
  void NotifyTablesParagraphMerged(const ParagraphMerged& n);
  // The story's tables hold paragraph indexes only: runs and fields change nothing there.
  void NotifyTablesRunInserted(const RunInserted&) {}
  void NotifyTablesRunRemoved(const RunRemoved&) {}
  void NotifyTablesRunMerged(const RunMerged&) {}
  void NotifyTablesRunUnmerged(const RunUnmerged&) {}
  void NotifyTablesRunSplit(const RunSplit&) {}
  void NotifyTablesRunJoined(const RunJoined&) {}
  void NotifyTablesFieldInserted(const FieldInserted&) {}
  void NotifyTablesFieldRemoved(const FieldRemoved&) {}

 private:
  void ReplaceRange(int32_t log_position, int32_t length,
                    const std::function<void(int32_t)>& insert);
  qw::DocumentModel* document_model_;  // not owned; the lower tiers keep the same model
  std::vector<TextBoxContentType*> text_boxes_;
  StructureChangedListenerList listeners_;
  std::unique_ptr<PieceTableMarks> marks_;
  // As the story's visible text filters: both kept once made, the current one pointed at.
  std::unique_ptr<VisibleTextFilterBase> hidden_text_shown_navigation_filter_;
  std::unique_ptr<VisibleTextFilterBase> hidden_text_hidden_navigation_filter_;
  const VisibleTextFilterBase* navigation_visible_text_filter_ = nullptr;
  std::unique_ptr<PieceTableFormatting> formatting_;  // before the numbering, which uses it
  std::unique_ptr<PieceTableNumbering> numbering_;
  std::unique_ptr<PieceTableFields> fields_;
  std::unique_ptr<RichEditSpellCheckerManager> spell_checker_manager_;
  StructureChangedSubscription spell_checker_subscription_;  // ends before the manager goes
  std::unique_ptr<StoryTablesBase> story_tables_;
  bool suppress_table_integrity_check_ = false;
};

}  // namespace qw
