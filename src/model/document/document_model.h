// The document: the full tier of the model and of its stories.
//
// A new or cleared document has one main story holding one empty paragraph and one section, the
// main story active, and an unmodified history. Every change runs between BeginUpdate and
// EndUpdate: while locked, edits only record change actions and the changed run range in the
// deferred changes; the last EndUpdate then, once and in this order, splits the runs collected
// for splitting, decides whether content changed, raises BeforeEndDocumentUpdate, commits the
// undo transaction, resets paragraph layout over the changed range and raises EndDocumentUpdate
// and AfterEndDocumentUpdate.
//
// Structure notifications of a story reach, in this order, its listeners (intervals), its own
// bookkeeping hooks and this model, which passes them to the deferred changes (run indexes to
// split, change anchors) and the selection; for merged and unmerged runs the model comes first.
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

#include "base/exception.h"
#include "model/core/custom_section.h"
#include "model/core/debug_visualizer.h"
#include "model/core/display_options.h"
#include "model/core/document_format.h"
#include "model/core/document_intervals.h"
#include "model/core/export_events.h"
#include "model/core/rich_edit_options.h"
#include "model/core/web_settings.h"
#include "model/document/bookmark.h"
#include "model/document/custom_mark.h"
#include "model/document/delete_content_operation.h"
#include "model/document/document_service_factories.h"
#include "model/document/field_calculator_service.h"
#include "model/document/field_document_variables.h"
#include "model/document/numbering_list.h"
#include "model/document/numbering_list_styles.h"
#include "model/document/property_modifiers.h"
#include "model/document/safe_document_model_editor.h"
#include "model/document/search_context.h"
#include "model/document/section.h"
#include "model/document/simple_document_model.h"
#include "model/document/simple_paragraph.h"
#include "model/document/simple_piece_table.h"
#include "model/document/story_tables.h"
#include "model/document/text_runs.h"
#include "model/formatting/border_info.h"
#include "model/formatting/border_properties.h"
#include "model/formatting/document_info.h"
#include "model/formatting/document_protection_properties.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/styles.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_properties_base.h"
#include "model/formatting/z_order_manager.h"

namespace qw {

class DocumentModel;
class ISpellCheckerAutoCorrectCustomRule;
struct FieldUpdateOnLoadOptions;
class NumberingListCalculatorCache;
class RichEditCommandsCreationStrategy;
class Selection;
class NumberingListCountersCalculator;
class CalculateDocumentVariableEventArgs;
class MailMergeFinishedEventArgs;
class MailMergeGetTargetDocumentEventArgs;
class MailMergeRecordFinishedEventArgs;
class MailMergeRecordStartedEventArgs;
class MailMergeStartedEventArgs;
class Field;
class HyperlinkInfo;
class MergedCharacterProperties;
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

// Tells the model when a section is inserted or removed.
class SectionCollection : public SimpleSectionCollection {
 public:
  explicit SectionCollection(DocumentModel& document_model) : document_model_(&document_model) {}
  // The full model's CreateSection fills this collection, and it makes Sections.
  Section* GetItem(int32_t index) const {
    return static_cast<Section*>(CustomSectionCollection::GetItem(index));
  }
  Section* First() const { return static_cast<Section*>(CustomSectionCollection::First()); }
  Section* Last() const { return static_cast<Section*>(CustomSectionCollection::Last()); }
  CustomSection* Insert(int32_t index, std::unique_ptr<CustomSection> section) override;
  std::unique_ptr<CustomSection> Extract(int32_t index) override;

 private:
  DocumentModel* document_model_;
};

// Number texts by paragraph, kept by a story.
using PreCalculatedNumberingListTextMap = std::unordered_map<const Paragraph*, std::u16string>;

class PieceTable : public SimplePieceTable, public IStyleReferenceOwner, public IDebugVisualizer {
 public:
  PieceTable(CreationKey key, qw::DocumentModel* document_model, ContentTypeBase* content_type);
  ~PieceTable() override;
  qw::DocumentModel* DocumentModel() const { return document_model_; }
  ParagraphCollection& Paragraphs() const {
    return static_cast<ParagraphCollection&>(SimplePieceTable::Paragraphs());
  }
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

  // The counters of the story's list paragraphs (numbering_counters.h), made on first use;
  // paragraph insertion, removal and merging and numbering changes reset them.
  qw::NumberingListCalculatorCache& NumberingListCalculatorCache();
  void ResetNumberingListCounters();
  // Number texts worked out beforehand (by copying and export), read before any counting; absent
  // unless set. Setting another map frees the one before.
  PreCalculatedNumberingListTextMap* PreCalculatedNumberingListTexts() const {
    return pre_calculated_numbering_list_texts_.get();
  }
  void SetPreCalculatedNumberingListTexts(std::unique_ptr<PreCalculatedNumberingListTextMap> texts);
  // Numbering of paragraphs (numbering_piece_table.cpp). Each change is one undo step; removing the
  // number of a paragraph that is not in a list raises the "paragraph" error. AddParagraphToList
  // refuses before recording anything: a paragraph or list that does not exist with the list-index
  // error, a list index below -2 ("numberingListIndex") and a level outside an own list
  // ("listLevelIndex"); its undo gives back the list and level the paragraph had.
  void AddParagraphToList(int32_t paragraph_index, int32_t numbering_list_index,
                          int32_t list_level_index);
  void RemoveParagraphFromList(int32_t paragraph_index);
  void AddNumberingListToParagraph(Paragraph& paragraph, int32_t numbering_list_index,
                                   int32_t list_level_index);
  // A number that came from the style is switched off (-2) and its indent kept as the paragraph's.
  void RemoveNumberingFromParagraph(Paragraph& paragraph);
  void DeleteNumerationFromParagraph(Paragraph& paragraph);
  // The indent the text had beside its number, without the number's hanging part.
  void WriteParagraphLeftIndent(Paragraph& paragraph);
  void DeleteNumerationFromParagraphAndChangeParagraphStyle(Paragraph& paragraph,
                                                            int32_t style_index);
  // After a paragraph break split a list item into `paragraph_index` and the one after it: the new
  // paragraph continues the list, and a break on an empty item ends the list for both.
  void ApplyNumberingToInsertedParagraph(int32_t paragraph_index);
  static bool IsValidNumberingListIndex(int32_t index);
  bool IsNumberingListLevelIndexValid(const Paragraph& paragraph, int32_t numbering_list_index,
                                      int32_t list_level_index) const;
  // Not supported: raises the not-implemented error.
  void ApplyListLevelIndexToParagraph(Paragraph& paragraph, int32_t list_level_index);
  // A field is a table of contents when the first token of its code is exactly "TOC".
  static bool IsTocFieldName(std::u16string_view first_token);

  // Fields as the field code needs them (field_piece_table.cpp). Scanning a field's code sits in
  // the field layer (model/fields/piece_table_field_tokens.h).
  using ValidateFieldFunction = std::function<bool(const Field&)>;
  // Puts a field made elsewhere into the collection at `index` as one undo step; its parent is
  // set by the caller.
  void AddFieldToTable(std::unique_ptr<Field> field, int32_t index);
  // The fields lying wholly within the runs, in collection order.
  FieldList GetEntireFieldsFromInterval(int32_t first_run_index, int32_t last_run_index) const;
  // Not supported: raises the not-implemented error.
  FieldList GetFieldsInsideInterval(int32_t first_run_index, int32_t last_run_index) const;
  // Asked of the document's field calculator, null when it leaves the field as it is this time;
  // without a calculator, the shared null value, written only by a normal update.
  std::unique_ptr<qw::CalculateFieldResult> CalculateFieldResult(
      Field& field, MailMergeDataMode mail_merge_data_mode, UpdateFieldOperationType update_type);
  // Walks the fields whose parent is `parent` (the top level when null): one the function rejects
  // becomes plain text, keeping its result; an accepted one has its own children walked; one whose
  // update is disabled is left alone with its children. Passes repeat until one unwraps nothing.
  void ProcessFieldsRecursive(Field* parent, const ValidateFieldFunction& validate);
  FieldList GetChildFields(const Field* parent) const;
  // Inside the model's update: the marks and the code go, the result stays as ordinary text. A
  // code holding a paragraph mark is refused as by DeleteFieldWithoutResult.
  void UnwrapField(Field& field);
  virtual void PrepareProcessFields() {}
  void ToggleFieldCodesFromCommandOrApi(Field& field) { ToggleFieldCodes(field); }
  // Every run's debug record, one after another.
  std::string WriteDebugVisualizerFile() const override;
  // The document's record of the anchor run inserted last, bound to this story.
  LastInsertedFloatingObjectAnchorRunInfo& GetLastInsertedFloatingObjectAnchorRunInfo();
  // The objects anchored in the story, in run order, then sorted back to front (a stable sort:
  // equal z-orders stay in run order).
  virtual ZOrderedObjectList GetFloatingObjectList() const;
  // Updates the story's fields; the field layer supplies it, and a story without one updates
  // nothing.
  IFieldUpdater* FieldUpdater() const { return field_updater_.get(); }
  void SetFieldUpdater(std::unique_ptr<IFieldUpdater> updater);

  // The caret's filter: as the visible-text filter, and never stopping on a floating object's
  // anchor. Made again whenever hidden text is shown or hidden.
  const VisibleTextFilterBase& NavigationVisibleTextFilter() const {
    return *navigation_visible_text_filter_;
  }
  std::unique_ptr<VisibleTextFilterBase> CreateNavigationVisibleTextFilter(bool show_hidden_text);
  void SetShowHiddenText(bool value) override;

  // Maintenance and questions about the story (piece_table_maintenance.cpp).
  CustomMarkCollection& CustomMarks() const { return *custom_marks_; }
  // Nothing here makes comments, so a story never has the collection: always null.
  CommentCollection* Comments() const { return comments_.get(); }
  // Custom marks are placed by the application through CustomMarks(); these editing forms are
  // not supported: each raises the not-implemented error and changes nothing.
  CustomMark* CreateCustomMark(int32_t log_position, std::any user_data);
  CustomMark* CreateCustomMarkCore(int32_t log_position, std::any user_data);
  void DeleteCustomMark(int32_t index);
  void DeleteCustomMarkCore(int32_t index);
  void InsertCustomMark(int32_t index, std::unique_ptr<CustomMark> mark);
  // Comments are never made in a story here, nor are fields asked for by interval: these raise
  // the not-implemented error and change nothing.
  [[noreturn]] void CreateComment(int32_t log_position, int32_t length);
  [[noreturn]] void CreateCommentCore(int32_t log_position, int32_t length);
  [[noreturn]] void DeleteComment(int32_t index);
  [[noreturn]] void DeleteCommentCore(int32_t index);
  [[noreturn]] void GetEntireComments(int32_t log_position, int32_t length) const;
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
  void OnBeginSetContent() { SetShouldForceUpdateIntervals(); }
  virtual void OnEndSetContent();

  // The story's listeners (bookmarks, range permissions, spell-check state) as interval
  // collections: they hear the text notifications unless content is set in bulk, until their
  // subscription is destroyed.
  [[nodiscard]] StructureChangedSubscription AddStructureListener(
      IDocumentModelStructureChangedListener& listener) {
    return listeners_.Subscribe(listener);
  }

  // Bookmarks and range permissions (bookmark_piece_table.cpp). Positions are log positions;
  // the undo items clamp them to the story.
  BookmarkCollection& Bookmarks() const { return *bookmarks_; }
  RangePermissionCollection& RangePermissions() const { return *range_permissions_; }
  qw::RangeEditableChecker& RangeEditableChecker() const { return *range_editable_checker_; }
  // Each inside the model's update as one undo step.
  Bookmark* CreateBookmark(int32_t log_position, int32_t length, std::u16string_view name);
  Bookmark* CreateBookmarkCore(int32_t log_position, int32_t length, std::u16string_view name,
                               bool force_update_interval);
  // With name resolution on, a taken name (compared without case) gets the first free "_N".
  std::u16string ValidateBookmarkName(std::u16string_view name) const;
  void DeleteBookmark(int32_t index);
  void DeleteBookmarkCore(int32_t index);
  std::vector<Bookmark*> GetBookmarks(bool include_hidden_bookmarks) const;
  std::vector<BookmarkBase*> GetEntireBookmarks(int32_t log_position, int32_t length) const;
  // Nothing when `end` is before `start`.
  void ApplyDocumentPermission(int32_t start, int32_t end, const RangePermissionInfo& info);
  void RemoveDocumentPermission(int32_t start, int32_t end, const RangePermissionInfo& info);
  // The permissions of one info are united on apply and cut on remove; each answers the runs of
  // the first permission of that info (after applying, before removing), if there is one.
  std::optional<PermissionRunRange> ApplyDocumentPermissionCore(int32_t start, int32_t end,
                                                                int32_t info_index);
  std::optional<PermissionRunRange> RemoveDocumentPermissionCore(int32_t start, int32_t end,
                                                                 int32_t info_index);
  // Applies (or removes) one info's permission over [start, end], touching only the info's
  // permissions it reaches: applying over a range one of them holds changes nothing; otherwise
  // the range and every one it meets (touching counts) become one. Removing cuts the range out of
  // every one it overlaps. The undo items keep what was taken to put it back.
  RangePermissionEdit ApplyDocumentPermissionEdit(int32_t start, int32_t end, int32_t info_index);
  RangePermissionEdit RemoveDocumentPermissionEdit(int32_t start, int32_t end, int32_t info_index);
  // The index of the info's permission from start to end, or -1.
  int32_t FindRangePermission(int32_t start, int32_t end, int32_t info_index) const;
  void DeleteRangePermission(const RangePermission& permission);
  std::unique_ptr<RangePermission> CreateRangePermission(int32_t start, int32_t end,
                                                         int32_t info_index);
  // Takes the story's permissions of one info out, last to first.
  RangePermissionMergedCollection ExtractMergedRanges(int32_t info_index);
  void AppendMergedRanges(RangePermissionMergedCollection& ranges);
  std::vector<BookmarkBase*> GetEntireRangePermissions(int32_t log_position, int32_t length) const;
  // Copies of the permissions that match a selection item exactly, merged per info.
  RangePermissionMergedCollection ObtainRangePermissionsMatchSelection() const;
  void ObtainRangePermissionsMatchSelectionItem(RangePermissionMergedCollection& result,
                                                const SelectionItem& item) const;
  // Copies of the permissions that hold a selection item.
  std::vector<std::unique_ptr<RangePermission>> ObtainRangePermissionsWithSelectionInside() const;
  void ObtainRangePermissionsWithSelectionItemInside(
      std::vector<std::unique_ptr<RangePermission>>& result, const SelectionItem& item) const;
  // By the current user's name, e-mail address or group, or the group "Everyone".
  bool IsPermissionGranted(const RangePermission& permission) const;
  // Unprotected, every range; protected, one a granted permission holds.
  bool CanEditRange(int32_t start, int32_t end) override;
  bool CanEditRangeLength(int32_t start, int32_t length);
  bool CanEditSelection();
  bool CanEditSelectionItems(const std::vector<SelectionItem*>& items);
  // True until the intervals have found their runs after content was set in bulk.
  bool ShouldForceUpdateIntervals() const { return should_force_update_intervals_; }
  void SetShouldForceUpdateIntervals() { should_force_update_intervals_ = true; }
  void UpdateIntervals();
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
  int32_t StyleParagraphCount() const override { return Paragraphs().Count(); }
  int32_t GetParagraphStyleIndex(int32_t paragraph_index) const override;
  void SetParagraphStyleIndexCore(int32_t paragraph_index, int32_t style_index) override;
  int32_t StyleRunCount() const override { return Runs().Count(); }
  int32_t GetCharacterStyleIndex(int32_t run_index) const override;
  void SetCharacterStyleIndexCore(int32_t run_index, int32_t style_index) override;

  // Formatting and styles applied to ranges (piece_table_formatting.cpp). Each application is one
  // undo step inside the model's update; a negative start, a start past the story's end or a
  // length below 1 raises before anything changes, and a modifier that raises takes back what the
  // application recorded before the error goes on.
  void ApplyCharacterFormatting(int32_t log_position_start, int32_t length,
                                RunPropertyModifierBase& modifier);
  void ApplyCharacterStyle(int32_t log_position_start, int32_t length, int32_t style_index,
                           bool reset_properties = true);
  // Splits the runs at the range's edges, modifies the runs, then joins those that can join.
  void ApplyCharacterStyleCore(int32_t log_position_start, int32_t length,
                               RunPropertyModifierBase& modifier);
  void ResetCharacterStyle(TextRunBase& run, int32_t run_index);
  void ApplyParagraphFormatting(int32_t log_position_start, int32_t length,
                                ParagraphPropertyModifierBase& modifier);
  void ApplyParagraphFormattingCore(int32_t log_position_start, int32_t length,
                                    ParagraphPropertyModifierBase& modifier);
  // To every run of the touched paragraphs when the range covers whole paragraphs, else to the
  // runs of the range alone.
  void ApplyParagraphStyle(int32_t log_position_start, int32_t length, int32_t style_index);
  void ApplyParagraphStyleCore(int32_t log_position_start, int32_t length,
                               RunPropertyModifierBase& modifier);
  void ChangeParagraphStyle(Paragraph& paragraph, RunPropertyModifierBase& modifier);
  bool ShouldApplyStyleToParagraphs(int32_t log_position_start, int32_t length) const;
  // The target's mark takes the style and the own character formatting of the source's mark.
  void CopyCharacterPropertiesToParagraphMark(const Paragraph& source, Paragraph& target);
  // What the paragraphs of the range share, as the modifier merges it.
  MergedParagraphProperties ObtainMergedParagraphsProperties(
      int32_t log_position_start, int32_t length,
      const MergedParagraphPropertyModifier<MergedParagraphProperties>& modifier) const;
  TabFormattingInfo ObtainMergedParagraphsTabFormattingInfo(
      int32_t log_position_start, int32_t length,
      const MergedParagraphPropertyModifier<TabFormattingInfo>& modifier) const;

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

  // Field texts and hyperlinks (field_hyperlink_operations.cpp), each one undo step. The code
  // (or the result) between the field's marks is replaced; the marks stay.
  void ModifyFieldCode(Field& field, std::u16string_view text);
  void ModifyFieldResult(Field& field, std::u16string_view text);
  // The instruction built from `info` goes in at `start`; the `length` characters after it
  // become the result of the new HYPERLINK field.
  Field* CreateHyperlinkField(int32_t start, int32_t length, const HyperlinkInfo& info,
                              bool force_visible = false);
  // As CreateHyperlinkField, then the result takes the "Hyperlink" style and shows.
  void CreateHyperlink(int32_t position, int32_t length, const HyperlinkInfo& info,
                       bool force_visible = false);
  // The field goes, its result text stays with the look of the field's start.
  void DeleteHyperlink(Field& field);
  void UpdateHyperlinkFieldCode(Field& field);
  void ModifyHyperlinkCode(Field& field, const HyperlinkInfo& info);
  void ModifyHyperlinkResult(Field& field, std::u16string_view result);
  void ApplyHyperlinkStyle(const RunInfo& run_info, bool apply_default_hyperlink_style);
  void ApplyHyperlinkStyle(const Field& hyperlink, bool apply_default_hyperlink_style);
  void ApplyEmptyStyle(const MergedCharacterProperties& source, const RunInfo& run_info);
  virtual std::unique_ptr<CustomDeleteContentOperation> CreateDeleteContentOperation();
  // Insertion beyond text and pictures, and the filtered plain text (piece_table_insertion.cpp).
  using SimplePieceTable::InsertParagraphCore;
  int32_t InsertParagraphCore(InputPosition& position) override;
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
  std::optional<std::u16string> GetLanguageInfo(const DocumentModelPosition& start,
                                                const DocumentModelPosition& end) const;
  // False only when every run from the start's to the one before the end's is marked no-proof.
  bool ShouldCheckWord(const DocumentModelPosition& start, const DocumentModelPosition& end) const;
  void FixLastParagraph();
  bool ShouldFixLastParagraph() const;
  void FixLastParagraphCore();
  void RemoveLastParagraph(int32_t original_paragraph_count);
  void FixLastParagraphOfLastSection(int32_t original_paragraph_count);
  void UnsafeRemoveLastSpaceSymbolRun();

 protected:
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
  void CreateIntervalCollections();
  // The info's permissions that a range reaches, lowest index first: a user's permissions are
  // ordered by both ends, so the search stops at the first one ending before the range.
  std::vector<int32_t> FindReachedPermissions(
      int32_t start, int32_t end, int32_t info_index,
      const std::function<bool(const RangePermission&)>& reaches) const;
  // Just past the last permission starting at or before the position.
  int32_t PermissionUpperBound(int32_t log_position) const;
  // Takes the permissions at the indexes out into the edit and puts the new ones in.
  void ReplacePermissions(RangePermissionEdit& edit, const std::vector<int32_t>& indexes,
                          std::vector<std::unique_ptr<RangePermission>> added);
  void ReplaceRange(int32_t log_position, int32_t length,
                    const std::function<void(int32_t)>& insert);
  qw::DocumentModel* document_model_;  // not owned; the lower tiers keep the same model
  std::vector<TextBoxContentType*> text_boxes_;
  StructureChangedListenerList listeners_;
  std::unique_ptr<CustomMarkCollection> custom_marks_;
  std::unique_ptr<CommentCollection> comments_;
  std::unique_ptr<VisibleTextFilterBase> navigation_visible_text_filter_;
  std::unique_ptr<qw::NumberingListCalculatorCache> numbering_list_calculator_cache_;
  std::unique_ptr<IFieldUpdater> field_updater_;
  std::unique_ptr<PreCalculatedNumberingListTextMap> pre_calculated_numbering_list_texts_;
  StructureChangedSubscription custom_marks_subscription_;  // ends before the marks go
  bool should_force_update_intervals_ = true;
  std::unique_ptr<BookmarkCollection> bookmarks_;
  std::unique_ptr<RangePermissionCollection> range_permissions_;
  std::unique_ptr<qw::RangeEditableChecker> range_editable_checker_;
  std::unique_ptr<RichEditSpellCheckerManager> spell_checker_manager_;
  // End before the collections and the manager go.
  StructureChangedSubscription bookmarks_subscription_;
  StructureChangedSubscription range_permissions_subscription_;
  StructureChangedSubscription spell_checker_subscription_;
  std::unique_ptr<StoryTablesBase> story_tables_;
  bool suppress_table_integrity_check_ = false;
};

// The main story of the full model.
class MainContentType : public SimpleMainContentType {
 public:
  explicit MainContentType(qw::DocumentModel& document_model);
  void FixLastParagraphOfLastSection(int32_t original_paragraph_count) override;

 private:
  qw::DocumentModel* document_model_;  // not owned; the base keeps the same model
};

// Footnote and endnote stories; referenced while a note run points at them.
class FootNoteBase : public ContentTypeBase {
 public:
  using ContentTypeBase::ContentTypeBase;
  bool GetIsMain() const override { return false; }
  bool GetIsNote() const override { return true; }
  bool GetIsReferenced() const override { return reference_run_ != nullptr; }
  int32_t LookupSectionIndexByParagraphIndex(int32_t) override { return -1; }
  void FixLastParagraphOfLastSection(int32_t) override {}
  RunBase* ReferenceRun() const { return reference_run_; }
  void SetReferenceRun(RunBase* run) { reference_run_ = run; }

 private:
  RunBase* reference_run_ = nullptr;  // not owned
};

class FootNote : public FootNoteBase {
 public:
  using FootNoteBase::FootNoteBase;
  bool GetIsFootNote() const override { return true; }
};

class EndNote : public FootNoteBase {
 public:
  using FootNoteBase::FootNoteBase;
  bool GetIsEndNote() const override { return true; }
};

// Non-owning: the model's content type list owns the notes.
class FootNoteBaseCollection {
 public:
  int32_t Count() const { return static_cast<int32_t>(notes_.size()); }
  FootNoteBase* GetItem(int32_t index) const { return CheckedItem(notes_, index); }
  void Add(FootNoteBase* note) { notes_.push_back(note); }
  void Clear() { notes_.clear(); }
  void GetPieceTables(std::vector<CustomPieceTable*>& result, bool include_unreferenced) const;
  // -1 when the collection does not hold the note.
  int32_t IndexOf(const FootNoteBase* note) const;

 private:
  std::vector<FootNoteBase*> notes_;
};

// The model's footnotes and endnotes: one kind of note each, in document order.
template <typename NoteType>
class TypedNoteCollection : public FootNoteBaseCollection {
 public:
  NoteType* GetItem(int32_t index) const {
    // Add below lets in only notes of this kind.
    return static_cast<NoteType*>(FootNoteBaseCollection::GetItem(index));
  }
  void Add(NoteType* note) { FootNoteBaseCollection::Add(note); }
};
using FootNoteCollection = TypedNoteCollection<FootNote>;
using EndNoteCollection = TypedNoteCollection<EndNote>;

// Bookmarks gathered from stories; the stories keep owning them.
using BookmarkList = std::vector<Bookmark*>;

// The stories other than the main one that an update changed.
using PieceTableList = std::vector<CustomPieceTable*>;

class DocumentUpdateCompleteEventArgs : public EventArgs {
 public:
  explicit DocumentUpdateCompleteEventArgs(CustomDocumentModelDeferredChanges* deferred_changes)
      : deferred_changes_(deferred_changes) {}
  CustomDocumentModelDeferredChanges* DeferredChanges() const { return deferred_changes_; }

 private:
  CustomDocumentModelDeferredChanges* deferred_changes_;
};

// Raised before, at and after the end of every update, with what the update changed.
using DocumentUpdateCompleteEvent = MulticastEvent<void*, const DocumentUpdateCompleteEventArgs&>;

class DocumentModelDeferredChanges : public SimpleDocumentModelDeferredChanges,
                                     public TextNotificationForwarder {
 public:
  explicit DocumentModelDeferredChanges(qw::DocumentModel& document_model);
  qw::DocumentModel& DocumentModel() const { return *document_model_; }

  DocumentModelChangeActions ChangeActions() const { return change_actions_; }
  void SetChangeActions(DocumentModelChangeActions value) { change_actions_ = value; }
  const DocumentModelPosition& ChangeStart() const { return change_start_; }
  const DocumentModelPosition& ChangeEnd() const { return change_end_; }
  // Keep ChangeStart and ChangeEnd valid while the main story changes under them.
  const DocumentModelPositionAnchor& StartAnchor() const { return *start_anchor_; }
  const DocumentModelPositionAnchor& EndAnchor() const { return *end_anchor_; }
  const PieceTableList& AdditionalChangedPieceTables() const {
    return additional_changed_piece_tables_;
  }
  bool SuppressClearOutdatedSelectionItems() const {
    return suppress_clear_outdated_selection_items_;
  }
  void SetSuppressClearOutdatedSelectionItems(bool value) {
    suppress_clear_outdated_selection_items_ = value;
  }
  bool EnsureCaretVisible() const { return ensure_caret_visible_; }
  void SetEnsureCaretVisible(bool value) { ensure_caret_visible_ = value; }
  bool SelectionChanged() const { return selection_changed_; }
  void RegisterSelectionChanged() { selection_changed_ = true; }

  void ApplyChanges(CustomPieceTable& piece_table, DocumentModelChangeActions actions,
                    int32_t start_run_index, int32_t end_run_index);
  void AddAdditionalChangedPieceTable(CustomPieceTable* piece_table);
  void SetChangeParagraphStart(int32_t paragraph_index);
  void SetChangeParagraphEnd(int32_t paragraph_index);
  void StoreOriginalSelectionLength() override;
  static bool ShouldUpdatePositions(DocumentModelChangeActions actions);

 private:
  // The nine text notifications go to the run-index collection of the story and, for the main
  // story, to both change anchors.
  void ForwardTextNotification(const TextNotification& notification) override;
  template <typename N>
  void Forward(const N& notification);

  qw::DocumentModel* document_model_;  // not owned; the lower tiers keep the same model
  DocumentModelChangeActions change_actions_;
  DocumentModelPosition change_start_;
  DocumentModelPosition change_end_;
  std::unique_ptr<DocumentModelPositionAnchor> start_anchor_;
  std::unique_ptr<DocumentModelPositionAnchor> end_anchor_;
  PieceTableList additional_changed_piece_tables_;
  bool selection_changed_ = false;
  bool suppress_clear_outdated_selection_items_ = false;
  bool ensure_caret_visible_ = false;
};

// The page count that the last layout reported; 0 after every clear.
struct ExtendedDocumentProperties {
  int32_t pages = 0;
};

class DocumentModel;
// Asked for the password of an encrypted document; may change it; false gives up the load.
using EncryptionPasswordQueryHandler =
    std::function<bool(DocumentModel& document_model, std::u16string& password)>;

class DocumentModel : public SimpleDocumentModel,
                      public IDocumentEncryptionPropertiesContainer,
                      public IDefaultTablePropertiesContainer,
                      public ICellPropertiesOwner {
 public:
  // A new document (`auto model = DocumentModel::Create();`), or a model of a derived kind T.
  template <typename T = DocumentModel, typename... Args>
  static std::unique_ptr<T> Create(Args&&... args) {
    return CustomDocumentModel::Create<T>(std::forward<Args>(args)...);
  }

  explicit DocumentModel(CreationKey key);
  DocumentModel(CreationKey key, float dpi_x, float dpi_y);
  ~DocumentModel() override;

  // The story of one of this model's content types.
  static PieceTable& PieceTableOf(const ContentTypeBase& content_type) {
    // CreatePieceTable makes every story of the full model, and it makes PieceTables.
    return static_cast<PieceTable&>(*content_type.PieceTable());
  }
  // The full tier's factories made these, so each is of the full kind.
  PieceTable* MainPieceTable() const override {
    return static_cast<PieceTable*>(SimpleDocumentModel::MainPieceTable());
  }
  SectionCollection& Sections() const {
    return static_cast<SectionCollection&>(SimpleDocumentModel::Sections());
  }
  DocumentModelDeferredChanges* DeferredChanges() const {
    return static_cast<DocumentModelDeferredChanges*>(SimpleDocumentModel::DeferredChanges());
  }
  void SetActivePieceTable(CustomPieceTable* piece_table) override;
  // The story being edited and, for a header or footer, its section (active_story.cpp). The main
  // story comes without a section ("section" error) and a header or footer with the section it
  // belongs to ("pieceTable" error); nothing changes on an error. The form with a section runs
  // in one update and relays out the main story; the core form only switches and makes a new
  // selection over the story.
  void SetActivePieceTable(CustomPieceTable* piece_table, Section* section);
  void SetActivePieceTableCore(CustomPieceTable* piece_table, Section* section);
  // Absent, and -1, unless a header or footer is being edited.
  Section* GetActiveSection() const;
  int32_t GetActiveSectionIndex() const { return active_section_index_; }
  // In a header or footer its section; else the section holding the selection's end, if any.
  Section* GetActiveSectionBySelectionEnd() const;
  // A selection over the active story, or the fixed empty one over the main story.
  std::unique_ptr<qw::Selection> CreateNormalSelection();
  // The selection as this tier makes it, which follows the stories' structure; null while the
  // lower tier's own selection is in place.
  qw::Selection* FullSelection() const;
  void SwitchToNormalSelection();
  void SwitchToEmptySelection();
  int32_t ActiveSectionIndex() const { return active_section_index_; }
  // The selected text the visible-text filter shows; empty for a caret.
  std::u16string GetSelectionText() const;
  // False when the selection shows anything but text runs.
  bool IsTextSelectedOnly() const;
  // A caret (one item, nothing selected) in the paragraph, its mark included.
  bool IsCursorInParagraph(const Paragraph& paragraph) const;
  // Every referenced story's field updater, in one update; a load is bracketed by the field
  // calculator, also when a story fails.
  void UpdateFields(UpdateFieldOperationType operation_type,
                    const FieldUpdateOnLoadOptions* options = nullptr);
  // Every referenced story shows the codes, or the results, of all its fields.
  void ToggleAllFieldCodes(bool show_codes);
  // A section break at the position of the main story, as one undo step.
  void InsertSection(int32_t log_position, bool force_visible = false);
  // The floating objects of all referenced stories get gap-free z-orders (after loading).
  void NormalizeZOrder();
  // The bookmarks of every referenced story, story after story.
  BookmarkList GetBookmarks(bool include_hidden_bookmarks);
  // Forgets the layout the document's layout service keeps, when there is one.
  void ResetTemporaryLayout();
  // The layout compares positions by run and offset only.
  static bool IsSameRunPosition(const FormatterPosition& first, const FormatterPosition& second) {
    return first.run_index == second.run_index && first.offset == second.offset;
  }
  void BeforeFloatingObjectDrop(const DocumentModelPosition&, const DocumentModelPosition&,
                                PieceTable&) {}
  bool Modified() const { return History().Modified(); }
  void SetModified(bool value) { History().SetModified(value); }
  // The main story is empty and its one section shows no header or footer with text.
  bool IsEmpty() const;
  // An empty selection resting in the empty paragraph that closes a table cell right after a
  // nested table: that paragraph is laid out apart while the caret is in it.
  bool ShouldFormatSpecialEmptyParagraph() const;
  static bool IsSpecialEmptyParagraphAfterInnerTable(const ParagraphBase& paragraph,
                                                     const CustomTableCell* cell);
  // What the document's capabilities allow; readers and commands ask before adding such content.
  bool IsBulletedNumberingAllowed() const { return DocumentCapabilities().BulletedAllowed(); }
  bool IsSimpleNumberingAllowed() const { return DocumentCapabilities().SimpleAllowed(); }
  bool IsMultiLevelNumberingAllowed() const { return DocumentCapabilities().MultiLevelAllowed(); }
  bool IsAnyNumberingAllowed() const {
    return IsBulletedNumberingAllowed() || IsSimpleNumberingAllowed() ||
           IsMultiLevelNumberingAllowed();
  }
  bool IsOnlyBulletedNumberingAllowed() const {
    return IsBulletedNumberingAllowed() && !IsSimpleNumberingAllowed();
  }
  bool IsOnlySimpleNumberingAllowed() const {
    return IsSimpleNumberingAllowed() && !IsBulletedNumberingAllowed();
  }
  bool IsHyperlinksAllowed() const { return DocumentCapabilities().HyperlinksAllowed(); }
  bool IsInlinePicturesAllowed() const { return DocumentCapabilities().InlinePicturesAllowed(); }
  qw::FormattingMarkVisibilityOptions& FormattingMarkVisibilityOptions() const override {
    return static_cast<qw::FormattingMarkVisibilityOptions&>(
        SimpleDocumentModel::FormattingMarkVisibilityOptions());
  }
  qw::WebSettings& WebSettings() const { return *web_settings_; }
  // Frees the document's objects and builds them again, as for a new document; the services
  // stay registered.
  virtual void Reinitialize();
  // The behaviour option that lets typed text take a font that covers it.
  bool GetUseFontSubstitution() const override { return behavior_options_->UseFontSubstitution(); }

  // Told before a dragged floating object's anchor moves; nothing to do here.
  virtual void BeforeFloatingObjectDrop(int32_t /*old_position*/, int32_t /*new_position*/,
                                        PieceTable& /*piece_table*/) {}
  // A new note story, registered with the model.
  FootNote* CreateFootNote();
  EndNote* CreateEndNote();
  const FootNoteCollection& FootNotes() const { return foot_notes_; }
  const EndNoteCollection& EndNotes() const { return end_notes_; }
  HeaderCollection& Headers() { return headers_; }
  FooterCollection& Footers() { return footers_; }
  qw::DocumentSettings& DocumentSettings() const { return *document_settings_; }

  // Numbering lists (numbering_document_operations.cpp). The lists and their identifier providers
  // are made with the document objects and made again at every clear; the list styles with the
  // styles.
  AbstractNumberingListCollection& AbstractNumberingLists() const;
  NumberingListCollection& NumberingLists() const;
  qw::AbstractNumberingListIdProvider& AbstractNumberingListIdProvider() const;
  qw::NumberingListIdProvider& NumberingListIdProvider() const;
  TemplateCodeIndex& TemplateCodes() const;
  NumberingListStyleCollection& NumberingListStyles() const { return *numbering_list_styles_; }
  // Each adds the list as one undo step on the active story and answers it.
  AbstractNumberingList* AddAbstractNumberingListUsingHistory(
      std::unique_ptr<AbstractNumberingList> list);
  NumberingList* AddNumberingListUsingHistory(std::unique_ptr<NumberingList> list);
  // Nothing for an index below 0. The undo items of list membership call the Core ones.
  void NotifyNumberingListParagraphAdded(int32_t index);
  void NotifyNumberingListParagraphRemoved(int32_t index);
  void NotifyNumberingListParagraphAddedCore(int32_t index);
  void NotifyNumberingListParagraphRemovedCore(int32_t index);
  std::unique_ptr<NumberingListCountersCalculator> CreateNumberingListCountersCalculator(
      const AbstractNumberingList& list) const;
  // Carrying this document's list `source_list_index` into `target`, with undo there: a target
  // list up to `max_reused_index` over the same abstract identifier with the same start
  // overrides is reused; otherwise the list (and its abstract list, when the target lacks it) is
  // copied.
  virtual int32_t GetNumberingListIndex(DocumentModel& target, int32_t source_list_index,
                                        int32_t max_reused_index);
  int32_t GetAbstractNumberingListIndex(DocumentModel& target, int32_t source_list_index);
  void CreateAbstractNumberingList(DocumentModel& target, AbstractNumberingList* target_list,
                                   int32_t id, int32_t source_list_index);
  static bool CheckIsOverrideEquals(const NumberingList& target, const NumberingList& source);
  // Takes the first list of `collection` out of this document's lists, without undo.
  void DeleteDefaultNumberingList(const NumberingListCollection& collection);
  // Made by CreateCommandCreationStrategy on first use, for the model's life.
  RichEditCommandsCreationStrategy& CommandsCreationStrategy();
  virtual std::unique_ptr<RichEditCommandsCreationStrategy> CreateCommandCreationStrategy() const;
  // The spelling state a new story starts with: one that checks nothing, until the editing
  // control sets its own.
  virtual std::unique_ptr<RichEditSpellCheckerManager> CreateEmptySpellCheckerManager(
      PieceTable& piece_table) const;
  // The document's one record of the anchor run inserted last, first rebound (and so reset)
  // when it belongs to another story.
  LastInsertedFloatingObjectAnchorRunInfo& GetLastInsertedFloatingObjectAnchorRunInfo(
      PieceTable& piece_table);

  // Protection: while enforced as read-only, only ranges a permission grants can be edited. The
  // password is kept only as hashes (document_protection.cpp).
  qw::DocumentProtectionProperties& ProtectionProperties() const { return *protection_properties_; }
  bool IsDocumentProtectionEnabled() const override;
  // An empty password protects without a password.
  void EnforceDocumentProtection(std::u16string_view password);
  // False, with nothing changed, when the password is refused.
  [[nodiscard]] bool RemoveDocumentProtection(std::u16string_view password);
  // Lifts enforcement and keeps the hashes, so protection can be enforced again with them.
  void ForceRemoveDocumentProtection();
  [[nodiscard]] virtual bool CheckDocumentProtectionPassword(std::u16string_view password) const;
  // True when nothing is expected (no password was set) or both hashes are the same bytes.
  [[nodiscard]] virtual bool CheckPasswordHash(std::span<const uint8_t> hash,
                                               std::span<const uint8_t> expected) const;
  // Whether the main story's text of the section may be edited under the current protection.
  bool CanEditSection(const Section& section) const;

  std::unique_ptr<CustomPieceTable> CreatePieceTable(ContentTypeBase& content_type) override;
  std::unique_ptr<CustomSection> CreateSection() override;
  HistoryItem* AddHistoryItem(std::unique_ptr<HistoryItem> item) override;
  void ApplyChanges(CustomPieceTable& piece_table, DocumentModelChangeType change_type,
                    int32_t start_run_index, int32_t end_run_index) override;
  void ApplyChangesCore(CustomPieceTable& piece_table, DocumentModelChangeActions actions,
                        int32_t start_run_index, int32_t end_run_index) override;
  void ApplySectionFormatting(int32_t log_position_start, int32_t length,
                              SectionPropertyModifierBase& modifier) override;
  int32_t LookupSectionIndexByParagraphIndex(int32_t paragraph_index) override;
  std::vector<CustomPieceTable*> GetPieceTables(bool include_unreferenced) override;
  void InvalidateDocumentLayout();
  void InvalidateDocumentLayoutFrom(int32_t run_index);

  // Styles arrive with the style collections of the formatting library.
  CharacterStyleCollection& CharacterStyles() override;
  ParagraphStyleCollection& ParagraphStyles() override;
  StyleLinkManager& StyleLinks() override;

  // What a table, row or cell falls back on when neither it nor a style sets a value. Created
  // with the document and at every clear, on the main story.
  TableProperties& DefaultTableProperties() override { return *default_table_properties_; }
  TableCellProperties& DefaultTableCellProperties() override {
    return *default_table_cell_properties_;
  }
  TableRowProperties& DefaultTableRowProperties() override {
    return *default_table_row_properties_;
  }
  // The default cell properties' use-mask changes are undone through their own handle.
  std::unique_ptr<IndexChangedHistoryItemCore> CreateCellPropertiesChangedHistoryItem(
      TableCellProperties& properties, const IndexChange& change) override;

  // Events: raising one without handlers creates no arguments.
  Event& BeginDocumentUpdate() { return begin_document_update_; }
  DocumentUpdateCompleteEvent& BeforeEndDocumentUpdate() { return before_end_document_update_; }
  DocumentUpdateCompleteEvent& EndDocumentUpdate() { return end_document_update_; }
  DocumentUpdateCompleteEvent& AfterEndDocumentUpdate() { return after_end_document_update_; }
  Event& InnerContentChanged() { return inner_content_changed_; }
  Event& ContentChanged() { return content_changed_; }
  Event& InnerDocumentCleared() { return inner_document_cleared_; }
  Event& DocumentCleared() { return document_cleared_; }
  Event& ModifiedChanged() { return modified_changed_; }
  MulticastEvent<void*, const SectionEventArgs&>& SectionInserted() { return section_inserted_; }
  MulticastEvent<void*, const SectionEventArgs&>& SectionRemoved() { return section_removed_; }
  // The document's variables, emptied with the document; a DOCVARIABLE field asks the event
  // first (field_document_variables.h).
  DocumentVariableCollection& Variables() const { return *variables_; }
  using CalculateDocumentVariableEvent = MulticastEvent<void*, CalculateDocumentVariableEventArgs&>;
  CalculateDocumentVariableEvent& CalculateDocumentVariable() {
    return calculate_document_variable_;
  }
  void RaiseCalculateDocumentVariable(CalculateDocumentVariableEventArgs& args) {
    calculate_document_variable_.Invoke(this, args);
  }
  // The events of a mail merge run with this document as its template
  // (document_model_mail_merge.cpp). The started and record raisers answer true without a
  // handler, else whether no handler cancelled.
  using MailMergeStartedEvent = MulticastEvent<void*, MailMergeStartedEventArgs&>;
  using MailMergeRecordStartedEvent = MulticastEvent<void*, MailMergeRecordStartedEventArgs&>;
  using MailMergeRecordFinishedEvent = MulticastEvent<void*, MailMergeRecordFinishedEventArgs&>;
  using MailMergeFinishedEvent = MulticastEvent<void*, MailMergeFinishedEventArgs&>;
  using MailMergeGetTargetDocumentEvent =
      MulticastEvent<void*, MailMergeGetTargetDocumentEventArgs&>;
  MailMergeStartedEvent& MailMergeStarted() { return mail_merge_started_; }
  MailMergeRecordStartedEvent& MailMergeRecordStarted() { return mail_merge_record_started_; }
  MailMergeRecordFinishedEvent& MailMergeRecordFinished() { return mail_merge_record_finished_; }
  MailMergeFinishedEvent& MailMergeFinished() { return mail_merge_finished_; }
  MailMergeGetTargetDocumentEvent& MailMergeGetTargetDocument() {
    return mail_merge_get_target_document_;
  }
  bool RaiseMailMergeStarted(MailMergeStartedEventArgs& args);
  bool RaiseMailMergeRecordStarted(MailMergeRecordStartedEventArgs& args);
  bool RaiseMailMergeRecordFinished(MailMergeRecordFinishedEventArgs& args);
  void RaiseMailMergeFinished(MailMergeFinishedEventArgs& args);
  void RaiseMailMergeGetTargetDocument(MailMergeGetTargetDocumentEventArgs& args);
  // Hooks through which a copy of the document takes over its services; this document takes
  // none.
  virtual void InheritDataServices(DocumentModel&) {}
  virtual void InheritUriProviderService(DocumentModel&) {}
  void InheritServicesForExport(DocumentModel& source) {
    InheritDataServices(source);
    InheritUriProviderService(source);
  }
  // Content about to be inserted into `destination` reads merge data as the destination does.
  void PreprocessContentBeforeInsert(PieceTable& destination, int32_t log_position);
  // Raised around every save by one of the document's exporters; the copy made for export passes
  // its own on to the document it was made from.
  BeforeExportEvent& BeforeExport() { return before_export_; }
  Event& AfterExport() { return after_export_; }
  void RaiseBeforeExport(RichEditDocumentFormat format, IExporterOptions& options) {
    if (!before_export_.IsEmpty())
      before_export_.Invoke(this, BeforeExportEventArgs(format, options));
  }
  void RaiseAfterExport() { after_export_.Invoke(this, EventArgs::Empty()); }

  // The text notifications of a story go to the deferred changes and then the selection
  // (not while content is set in bulk); paragraphs of the main story also move the sections.
  void OnParagraphInserted(const ParagraphInserted& n) override;
  void OnParagraphRemoved(const ParagraphRemoved& n) override;
  void OnParagraphMerged(const ParagraphMerged& n) override;
  void OnRunInserted(const RunInserted& n) override;
  void OnRunRemoved(const RunRemoved& n) override;
  void OnRunSplit(const RunSplit& n) override;
  void OnRunJoined(const RunJoined& n) override;
  void OnRunMerged(const RunMerged& n) override;
  void OnRunUnmerged(const RunUnmerged& n) override;
  void OnFieldRemoved(const FieldRemoved& n) override;
  void OnFieldInserted(const FieldInserted& n) override;

  // Called by the section collection.
  void OnSectionInserted(int32_t section_index) override;
  void OnSectionRemoved(int32_t section_index) override;

  // Each raise does nothing, and makes no arguments, while its event has no handler; the
  // update-complete ones carry the deferred changes of the update that is ending.
  void RaiseBeginDocumentUpdate();
  void RaiseBeforeEndDocumentUpdate();
  void RaiseEndDocumentUpdate();
  void RaiseAfterEndDocumentUpdate();
  void RaiseInnerContentChanged();
  void RaiseContentChanged();
  void RaiseModifiedChanged();
  void RaiseInnerDocumentCleared();
  void RaiseDocumentCleared();
  void RaiseSectionInserted(int32_t section_index);
  void RaiseSectionRemoved(int32_t section_index);

  // ---- The document's settings and the objects it keeps beside its content
  // (document_model_options.cpp). The settings objects live as long as the model.
  qw::RichEditEditingOptions& EditingOptions() const { return *editing_options_; }
  qw::CopyPasteOptions& CopyPasteOptions() const { return *copy_paste_options_; }
  DataFormatOptions& ClipboardFormatOptions() const { return *clipboard_format_options_; }
  qw::FieldOptions& FieldOptions() const { return *field_options_; }
  RichEditMailMergeOptions& MailMergeOptions() const { return *mail_merge_options_; }
  qw::DocumentSaveOptions& DocumentSaveOptions() const { return *document_save_options_; }
  RichEditLayoutOptions& LayoutOptions() const { return *layout_options_; }
  qw::BookmarkOptions& BookmarkOptions() const { return *bookmark_options_; }
  qw::RangePermissionOptions& RangePermissionOptions() const { return *range_permission_options_; }
  DocumentSearchOptions& SearchOptions() const { return *search_options_; }
  qw::AuthenticationOptions& AuthenticationOptions() const { return *authentication_options_; }
  qw::TableOptions& TableOptions() const { return *table_options_; }
  qw::AutoCorrectOptions& AutoCorrectOptions() const { return *auto_correct_options_; }
  RichEditBehaviorOptions& BehaviorOptions() const { return *behavior_options_; }
  qw::PrintingOptions& PrintingOptions() const { return *printing_options_; }
  qw::SpellCheckerOptions& SpellCheckerOptions() const { return *spell_checker_options_; }
  // Tables may reach into the margins, or their indents may follow the text edge: both change
  // where every table lies, so the whole main story is laid out again.
  void OnLayoutTablesToExtendIntoMarginsOptionsChanged() { ResetLayoutForOptions(); }
  void OnMatchHorizontalTableIndentsToTextEdgeOptionsChanged() { ResetLayoutForOptions(); }
  void OnGridLinesOptionsChanged() { ResetLayoutForOptions(); }
  // Syntax highlighting runs at the end of the update; this document has no highlighter, so
  // PerformSyntaxHighlight raises the not-implemented error.
  void ForceSyntaxHighlight();
  virtual void PerformSyntaxHighlight();
  // Hooks for models with mail-merge data or a table of contents; nothing to do here.
  virtual void ClearDataSources() {}
  virtual void UpdateTableOfContents() {}
  // A new empty model of this model's kind; the caller owns it.
  virtual std::unique_ptr<DocumentModel> CreateNew() const;
  // A new model to hold a calculated field result, with this model's field display settings.
  std::unique_ptr<DocumentModel> GetFieldResultModel() const;
  // Never made: asking for them raises the not-implemented error.
  [[noreturn]] TopBorder& EmptyTopBorder() const;
  [[noreturn]] BottomBorder& EmptyBottomBorder() const;
  // The preset borders of tables and of floating objects, in this model's units.
  BorderInfoRepository& TableBorderInfoRepository() const { return *table_border_info_repository_; }
  BorderInfoRepository& FloatingObjectBorderInfoRepository() const {
    return *floating_object_border_info_repository_;
  }
  // The run whose formatting line numbers are drawn with, in the main story's first paragraph;
  // it takes the "Line Number" character style as it was at the last clear.
  LineNumberCommonRun& LineNumberRun() const { return *line_number_run_; }
  void RecreateLineNumberRun();
  void ResetDocumentFormattingCaches(ResetFormattingCacheType type) override;
  // Inserts sections as whole undo steps.
  SafeDocumentModelEditor& SafeEditor() const { return *safe_editor_; }
  // The find and replace parameters, and the running series of search commands over the main
  // story; both are made anew with the document objects.
  qw::SearchParameters& SearchParameters() const { return *search_parameters_; }
  qw::SearchContext& SearchContext() const { return *search_context_; }
  // An independent copy of the main text, its sections and settings for printing and export,
  // owned by the caller; `initializer` sees the new empty model first. When the copy fails, the
  // half-made copy is ended and freed, and the failure passes on (document_model_export.cpp).
  using ExportModelInitializer = std::function<void(DocumentModel&)>;
  std::unique_ptr<DocumentModel> CreateDocumentModelForExport(
      const ExportModelInitializer& initializer = {});
  // Tables recompute their conditional styles at the end of setting content.
  virtual void ResetAllTablesConditionalStyles() {
    if (table_styles_) table_styles_->ResetAllTablesConditionalStyles();
  }
  // The table and table cell styles (model/tables installs them on first use). Null until then.
  DocumentTableStylesBase* TableStylesCore() const { return table_styles_.get(); }
  void SetTableStylesCore(std::unique_ptr<DocumentTableStylesBase> value) {
    table_styles_ = std::move(value);
  }
  // Raised when the document settings change the page background.
  Event& PageBackgroundChanged() { return page_background_changed_; }
  void RaisePageBackgroundChanged();

  // The file the document was loaded from or saved to, and its format.
  const std::u16string& DocumentFileName() const { return document_file_name_; }
  void SetDocumentFileName(std::u16string value) { document_file_name_ = std::move(value); }
  RichEditDocumentFormat DocumentFormat() const { return document_format_; }
  void SetDocumentFormat(RichEditDocumentFormat value) { document_format_ = value; }
  // The user's number separators, read again at every clear.
  const std::u16string& NumberDecimalSeparator() const { return number_decimal_separator_; }
  void SetNumberDecimalSeparator(std::u16string value) {
    number_decimal_separator_ = std::move(value);
  }
  const std::u16string& NumberGroupSeparator() const { return number_group_separator_; }
  void SetNumberGroupSeparator(std::u16string value) { number_group_separator_ = std::move(value); }
  // Flags of the short-lived models: one holding a field result, one built by a command.
  bool FieldResultModel() const { return field_result_model_; }
  void SetFieldResultModel(bool value) { field_result_model_ = value; }
  bool IntermediateModel() const { return intermediate_model_; }
  void SetIntermediateModel(bool value) { intermediate_model_ = value; }
  bool ShouldApplyAppearanceProperties() const { return should_apply_appearance_properties_; }
  void SetShouldApplyAppearanceProperties(bool value) {
    should_apply_appearance_properties_ = value;
  }
  bool DisableCheckDocumentModelIntegrity() const { return disable_check_integrity_; }
  void SetDisableCheckDocumentModelIntegrity(bool value) { disable_check_integrity_ = value; }
  // Content is exported from the model itself, never from a copy made for the document API.
  bool SeparateModelForApiExport() const { return false; }
  qw::ExtendedDocumentProperties& ExtendedDocumentProperties() {
    return extended_document_properties_;
  }
  // True while fields are updated at the end of setting content (BeginFieldsUpdate).
  bool SuppressFieldsChangeNotification() const { return suppress_fields_change_notification_; }
  void SetSuppressFieldsChangeNotification(bool value) {
    suppress_fields_change_notification_ = value;
  }
  // Waits for the pictures of every referenced story; true when all of them are loaded.
  bool EnsureImagesLoadComplete();
  bool EnsurePieceTableImagesLoadComplete(PieceTable& piece_table);
  void SuspendSyntaxHighlight() { ++syntax_highlight_suspend_count_; }
  void ResumeSyntaxHighlight() {
    if (syntax_highlight_suspend_count_ > 0) --syntax_highlight_suspend_count_;
  }
  bool SyntaxHighlightSuspended() const { return syntax_highlight_suspend_count_ > 0; }

  // The content interface that the format layer made for this model (CreateInternalAPI);
  // it hears the stories' structure notifications after the deferred changes.
  CustomInternalAPI* InternalAPI() const override { return internal_api_.get(); }
  void SetInternalAPI(std::unique_ptr<CustomInternalAPI> internal_api);

  // ---- Services (document_model_services.cpp)
  // Registers the services of the factories this model has not had yet, each under its
  // interface, in this order: the import and export managers, the format detection, the content
  // interface, the mail-merge data services and the fields' services. A new model runs it once
  // with the factories registered at start-up; AddServiceFactories runs it for more.
  virtual void AddServices();
  // Gives the model more factories and registers what they make.
  void AddServiceFactories(const DocumentServiceFactories& factories);
  const DocumentServiceFactories& ServiceFactories() const { return service_factories_; }
  // One data service over the document's data controller, registered as the mail merge's and
  // the fields' data service.
  virtual void AddDataServices();
  // Null when no library offers the manager.
  virtual std::shared_ptr<IDocumentImportManagerService> CreateDocumentImportManagerService();
  virtual std::shared_ptr<IDocumentExportManagerService> CreateDocumentExportManagerService();
  virtual std::unique_ptr<CustomInternalAPI> CreateInternalAPI();
  // The registered managers, or null.
  std::shared_ptr<IDocumentImportManagerService> GetImportManagerService() const;
  std::shared_ptr<IDocumentExportManagerService> GetExportManagerService() const;
  // The controller over the document's merge data source, made once with the model.
  virtual std::shared_ptr<RichEditDataControllerAdapterBase> CreateMailMergeDataController();
  const std::shared_ptr<RichEditDataControllerAdapterBase>& MailMergeDataController() const {
    return mail_merge_data_controller_;
  }

  DocumentEncryptionProperties& EncryptionProperties() override { return encryption_properties_; }
  const EncryptionPasswordQueryHandler& OnEncryptionPasswordQuery() const {
    return encryption_password_query_;
  }
  void SetOnEncryptionPasswordQuery(EncryptionPasswordQueryHandler handler) {
    encryption_password_query_ = std::move(handler);
  }
  // The password to open an encrypted package with: the stored one, unless a handler supplies
  // another; false when the handler gives up.
  virtual bool QueryEncryptionPassword(std::u16string& password);

 protected:
  // The lower tiers' objects, then an empty document with its history and selection.
  void Initialize() override;
  std::unique_ptr<ContentTypeBase> CreateMainContentType() override;
  std::unique_ptr<CustomSectionCollection> CreateSectionCollection() override;
  std::unique_ptr<SimpleFormattingMarkVisibilityOptions> CreateFormattingMarkVisibilityOptions()
      override;
  std::unique_ptr<CustomDocumentModelDeferredChanges> CreateDeferredChanges() override;
  std::unique_ptr<DocumentHistory> CreateDocumentHistory() override;
  void CreateDocumentObjects() override;
  void DestroyDocumentObjects() override;
  void ClearDocumentContent() override;
  void CreateDocumentProperties() override;
  void CreateProtectionProperties();
  void CreateDefaultProperties() override;
  void InitializeDefaultProperties() override;
  void SubscribeDefaultPropertiesEvents() override;
  void CreateStyles() override;
  void DisposeCore() override;
  void OnHistoryOperationCompleted() override;
  void OnHistoryModifiedChanged() override;
  void OnFirstBeginUpdate() override;
  void OnBeginUpdate() override;
  void OnEndUpdate() override;
  void OnCancelUpdate() override;
  void OnLastEndUpdateCore() override;
  CustomPieceTable* GetActivePieceTableCore() override { return active_piece_table_; }
  // Runs once the update's content events are due, before EndDocumentUpdate; for models that
  // pass content changes on.
  virtual void NotifyContentChanged() {}
  // Asks the autocorrect service, when the model has one, what to correct and applies it.
  virtual void PerformAutoCorrect();

 private:
  void DisposeOwnObjects();
  void DestroyOwnDocumentObjects();
  template <typename N>
  void NotifyStructureListeners(const N& notification);
  void RecalcSectionIndices(int32_t from, int32_t delta);
  // Every section after `from` moves by `delta` paragraphs.
  void RecalcSectionIndicesCore(int32_t from, int32_t delta);
  void ResetParagraphsOnLastEndUpdate();
  // Lays the special empty paragraph out apart when the selection enters it, and back when it
  // leaves.
  void FormatSpecialEmptyParagraph();
  void ApplySpecialParagraphReformat(int32_t run_index);
  void CreateOwnOptions();
  void OnLayoutOptionsChanged(const RichEditNotificationOptionsChangedArgs& args);
  void OnTableOptionsChanged(const RichEditNotificationOptionsChangedArgs& args);
  void ResetLayoutForOptions();

  CustomPieceTable* active_piece_table_ = nullptr;  // not owned
  std::unique_ptr<CharacterStyleCollection> character_styles_;
  std::unique_ptr<ParagraphStyleCollection> paragraph_styles_;
  std::unique_ptr<StyleLinkManager> style_links_;
  std::unique_ptr<TableProperties> default_table_properties_;
  std::unique_ptr<TableRowProperties> default_table_row_properties_;
  std::unique_ptr<TableCellProperties> default_table_cell_properties_;
  std::unique_ptr<NumberingListStyleCollection> numbering_list_styles_;
  std::unique_ptr<DocumentNumbering> numbering_;
  std::unique_ptr<RichEditCommandsCreationStrategy> commands_creation_strategy_;
  int32_t active_section_index_ = -1;
  FootNoteCollection foot_notes_;
  EndNoteCollection end_notes_;
  HeaderCollection headers_;
  FooterCollection footers_;
  std::unique_ptr<qw::DocumentSettings> document_settings_;
  std::unique_ptr<qw::DocumentProtectionProperties> protection_properties_;
  std::unique_ptr<qw::WebSettings> web_settings_ = std::make_unique<qw::WebSettings>();
  Event begin_document_update_;
  LastInsertedFloatingObjectAnchorRunInfo last_inserted_floating_object_anchor_run_info_;
  DocumentUpdateCompleteEvent before_end_document_update_;
  DocumentUpdateCompleteEvent end_document_update_;
  DocumentUpdateCompleteEvent after_end_document_update_;
  Event inner_content_changed_;
  Event content_changed_;
  Event modified_changed_;
  Event inner_document_cleared_;
  Event document_cleared_;
  MulticastEvent<void*, const SectionEventArgs&> section_inserted_;
  MulticastEvent<void*, const SectionEventArgs&> section_removed_;
  std::unique_ptr<DocumentVariableCollection> variables_ =
      std::make_unique<DocumentVariableCollection>(*this);
  CalculateDocumentVariableEvent calculate_document_variable_;
  MailMergeStartedEvent mail_merge_started_;
  MailMergeRecordStartedEvent mail_merge_record_started_;
  MailMergeRecordFinishedEvent mail_merge_record_finished_;
  MailMergeFinishedEvent mail_merge_finished_;
  MailMergeGetTargetDocumentEvent mail_merge_get_target_document_;
  BeforeExportEvent before_export_;
  Event after_export_;
  DocumentEncryptionProperties encryption_properties_;
  EncryptionPasswordQueryHandler encryption_password_query_;
  std::u16string document_file_name_;
  RichEditDocumentFormat document_format_ = RichEditDocumentFormat::Undefined;
  std::u16string number_decimal_separator_;
  std::u16string number_group_separator_;
  bool field_result_model_ = false;
  bool intermediate_model_ = false;
  bool should_apply_appearance_properties_ = false;
  bool disable_check_integrity_ = false;
  qw::ExtendedDocumentProperties extended_document_properties_;
  int32_t syntax_highlight_suspend_count_ = 0;
  bool suppress_fields_change_notification_ = false;
  bool is_last_selection_in_empty_special_paragraph_ = false;
  int32_t special_empty_paragraph_run_index_ = -1;
  // The settings, made once for the model's life.
  std::unique_ptr<qw::RichEditEditingOptions> editing_options_;
  std::unique_ptr<qw::CopyPasteOptions> copy_paste_options_;
  std::unique_ptr<DataFormatOptions> clipboard_format_options_;
  std::unique_ptr<qw::FieldOptions> field_options_;
  std::unique_ptr<RichEditMailMergeOptions> mail_merge_options_;
  std::unique_ptr<qw::DocumentSaveOptions> document_save_options_;
  std::unique_ptr<RichEditLayoutOptions> layout_options_;
  std::unique_ptr<qw::BookmarkOptions> bookmark_options_;
  std::unique_ptr<qw::RangePermissionOptions> range_permission_options_;
  std::unique_ptr<DocumentSearchOptions> search_options_;
  std::unique_ptr<qw::AuthenticationOptions> authentication_options_;
  std::unique_ptr<qw::TableOptions> table_options_;
  std::unique_ptr<qw::AutoCorrectOptions> auto_correct_options_;
  std::unique_ptr<RichEditBehaviorOptions> behavior_options_;
  std::unique_ptr<qw::PrintingOptions> printing_options_;
  std::unique_ptr<qw::SpellCheckerOptions> spell_checker_options_;
  std::unique_ptr<BorderInfoRepository> table_border_info_repository_;
  std::unique_ptr<BorderInfoRepository> floating_object_border_info_repository_;
  std::unique_ptr<LineNumberCommonRun> line_number_run_;
  Event page_background_changed_;
  std::unique_ptr<SafeDocumentModelEditor> safe_editor_ =
      std::make_unique<SafeDocumentModelEditor>(*this);
  std::unique_ptr<qw::SearchParameters> search_parameters_;
  std::unique_ptr<qw::SearchContext> search_context_;
  // Before the stories go: the styles' properties live on the main story.
  std::unique_ptr<DocumentTableStylesBase> table_styles_;
  // The factories whose services are registered, and those still to register.
  DocumentServiceFactories service_factories_;
  DocumentServiceFactories pending_service_factories_;
  std::shared_ptr<RichEditDataControllerAdapterBase> mail_merge_data_controller_;
  // Last, so that it goes first: it listens to the events above.
  std::unique_ptr<CustomInternalAPI> internal_api_;
};

}  // namespace qw
