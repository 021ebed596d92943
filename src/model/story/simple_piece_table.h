// The simple tier of a story: the text buffer, the low-level insertion, split and join of runs,
// and the dispatch of the structure notifications that keep paragraphs, anchors and the model in
// step.
//
// The text buffer is append-only while the story lives: insertion never moves text, deletion
// leaves characters behind, and a run refers to its characters by StartIndex and Length. It is
// created on the first append, so a story that never holds text costs no buffer at all.
//
// Structural edits run inside the model's update bracket: they read its deferred changes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/core/custom_piece_table.h"
#include "model/core/plain_text_lines.h"
#include "model/core/structure_changed_listener.h"
#include "model/story/text_run_collection.h"
#include "model/story/visible_text_filter.h"

namespace qw {

class ChunkedStringBuilder;
class Field;
class FieldCollection;
class HyperlinkInfo;
class HyperlinkInfoCollection;
class InputPosition;
class LastInsertedInlinePictureRunInfo;
class LastInsertedRunInfo;
class LastInsertedSeparatorRunInfo;
class ObjectInserter;
class RunPropertyModifierBase;
class SimpleDocumentModel;
class SimpleParagraph;
class SimpleParagraphCollection;
class SimpleTextInserter;
class SimpleTextRunsDeletedHistoryItem;
class SortedRunIndexCollection;
class TextRunBase;

class SimplePieceTable : public CustomPieceTable, public IDocumentModelStructureChangedListener {
 public:
  SimplePieceTable(CreationKey key, SimpleDocumentModel* document_model,
                   ContentTypeBase* content_type);
  ~SimplePieceTable() override;

  SimpleDocumentModel* DocumentModel() const { return document_model_; }
  SimpleParagraphCollection& Paragraphs() const;
  TextRunCollection& Runs() const;
  TextRunBase* Run(int32_t index) const;
  ChunkedStringBuilder& TextBuffer();
  const ChunkedStringBuilder& TextBuffer() const;

  void AddPieceTables(std::vector<CustomPieceTable*>& result, bool include_unreferenced) override;
  bool CanEditRange(int32_t, int32_t) override { return true; }
  void ResetParagraphs(int32_t from, int32_t to) override;
  void ResetEditedParagraphs(int32_t from, int32_t to) override;
  void Clear() override;

  virtual std::unique_ptr<SimpleParagraph> CreateParagraph();
  // Inserts plain text before the last paragraph mark of a story that holds nothing else while
  // content is set in bulk, a paragraph for every line break, as typing it would: each run takes
  // the mark's formatting and each paragraph the last paragraph's. It records no undo items and
  // skips what typing does to find its place, but tells the structure listeners of every run and
  // paragraph as typing does (meanwhile the last paragraph is out of the paragraph tree: the
  // listeners told while content is set in bulk go by indexes). False, with nothing changed, when
  // the story holds more or interval listeners must be told: the text then takes the typing path.
  bool InsertPlainTextLinesInBulk(std::u16string_view text, NoBreakSpaces no_break_spaces);
  // The undo item that takes runs out of one paragraph; a fuller story also saves what the
  // deletion does to its intervals.
  virtual std::unique_ptr<SimpleTextRunsDeletedHistoryItem> CreateTextRunsDeletedHistoryItem(
      int32_t paragraph_index, int32_t start_run_index, int32_t count);

  // Raises the internal error unless the story is sound: the paragraph tree keeps its own rules,
  // paragraphs follow each other without gap or overlap, each paragraph's runs point back at it
  // and add up to its length, and each ends with its paragraph mark. Tests and fuzz targets call
  // it after every edit, undo and redo.
  void CheckInvariants() const;
  // Fields: ordered by last run, indexed by place, on their three marks, properly nested with
  // the innermost holder as parent; hyperlink keys name fields that exist.
  void CheckFieldInvariants() const;

  // Which runs count as visible: every run when hidden text is shown, else the unhidden ones.
  virtual void SetShowHiddenText(bool value);
  const IVisibleTextFilter& GetVisibleTextFilter() const { return *visible_text_filter_; }

  // Texts of runs.
  std::u16string GetRunText(int32_t run_index) const;
  std::u16string GetRunPlainText(int32_t run_index) const;
  std::u16string GetRunNonEmptyText(int32_t run_index) const;
  // The story's plain text from `start`, `length` characters (run texts, marks as their text).
  std::u16string GetPlainText(int32_t start, int32_t length) const;

  // Low-level insertion: the characters are appended to the buffer, then an inserter either
  // lengthens the last inserted run (typing) or inserts a run. Returns the run index.
  int32_t InsertObjectCore(ObjectInserter& inserter, int32_t paragraph_index, int32_t log_position,
                           bool force_visible);
  // The inserter of typed text; a fuller story never lengthens its special runs.
  virtual std::unique_ptr<SimpleTextInserter> CreateTextInserter();
  // …Core: the insertion steps inside an open update; the public inserters check and open it.
  int32_t InsertTextCoreWithoutSplit(int32_t paragraph_index, int32_t log_position,
                                     std::u16string_view text, bool force_visible);
  int32_t InsertTextCore(int32_t paragraph_index, int32_t log_position, std::u16string_view text,
                         bool force_visible);
  // Typing at an input position: merges into the last inserted run only when that run carries
  // the position's formatting; the run gets the position's formatting; the position advances.
  int32_t InsertTextCore(InputPosition& position, std::u16string_view text, bool force_visible);
  int32_t InsertParagraphCore(int32_t paragraph_index, int32_t log_position, bool force_visible);
  // At the input position, not forced visible; the position moves into the new paragraph.
  virtual int32_t InsertParagraphCore(InputPosition& position);
  // After a paragraph break split paragraph `paragraph_index` (now ending at the new mark) from
  // the one after it: a story that numbers its paragraphs puts the new paragraph into the list of
  // the one it was split from, or ends the list on an empty item. A plain story has no lists.
  virtual void ApplyNumberingToInsertedParagraph(int32_t /*paragraph_index*/) {}
  int32_t InsertFieldCodeStartRunCore(int32_t paragraph_index, int32_t log_position,
                                      bool force_visible);
  int32_t InsertFieldCodeEndRunCore(int32_t paragraph_index, int32_t log_position,
                                    bool force_visible);
  int32_t InsertFieldResultEndRunCore(int32_t paragraph_index, int32_t log_position,
                                      bool force_visible);
  int32_t InsertSeparatorTextRunCore(int32_t paragraph_index, int32_t log_position);

  // Each inside the model's update: one undo step, with the change reported for its runs.
  void InsertText(int32_t log_position, std::u16string_view text, bool force_visible = false);
  SimpleParagraph* InsertParagraph(int32_t log_position, bool force_visible = false);
  // Line breaks (CR, LF, CR LF) become paragraphs; an empty text inserts nothing.
  void InsertPlainText(int32_t log_position, std::u16string_view text, bool force_visible = false);

  void SplitTextRun(int32_t paragraph_index, int32_t run_index, int32_t offset);
  void JoinTextRuns(int32_t paragraph_index, int32_t first_run_index);
  // Splits the runs at both ends of the range so that whole runs cover it exactly.
  RunInfo ObtainAffectedRunInfo(int32_t log_position_start, int32_t length);
  // Joins every pair of neighbouring runs in the range that can join.
  void JoinRunsInParagraphs(const RunInfo& run_info);
  // Hands every run of the range to the modifier, paragraph by paragraph, in story order.
  void ModifyRunsInParagraphs(const RunInfo& run_info, RunPropertyModifierBase& modifier);
  // The characters of one run between two offsets in it, both included; what a layout box of
  // that run shows.
  std::u16string GetTextFromSingleRun(const FormatterPosition& start_pos,
                                      const FormatterPosition& end_pos) const;

  void ResetFormattingCaches(ResetFormattingCacheType type);

  // Fields and hyperlinks (field_operations.cpp). The collection follows every run inserted,
  // removed, split or joined through the structure notifications below.
  FieldCollection& Fields() const { return *fields_; }
  HyperlinkInfoCollection& HyperlinkInfos() const { return *hyperlink_infos_; }
  // The field ending at the run, else the first one ending after it (a candidate holder), else
  // the complement of the field count. A binary search.
  int32_t FindFieldIndexByRunIndexCore(int32_t run_index) const;
  // The innermost field holding the run that the predicate accepts, else a negative value.
  int32_t FindFieldIndexByRunIndex(int32_t run_index,
                                   const std::function<bool(const Field&)>& predicate) const;
  int32_t FindFieldIndexByRunIndex(int32_t run_index) const;
  Field* FindFieldByRunIndex(int32_t run_index) const;
  // Every field strictly inside `field`, at any depth, in collection order.
  std::vector<int32_t> GetChildFieldIndexes(const Field& field) const;
  // Where a field not yet in the collection goes: the index of the field enclosing it when that
  // comes first, else the complement of the insertion index.
  int32_t GetInsertIndex(const Field& field) const;
  // The log position where the run starts.
  int32_t GetRunLogPosition(int32_t run_index) const;
  using CustomPieceTable::GetRunLogPosition;
  RunInfo GetFieldRunInfo(const Field& field) const;
  RunInfo GetFieldResultRunInfo(const Field& field) const;
  // The three commands of one undo step each; a range that would cut another field partly
  // raises the argument error and changes nothing.
  Field* CreateField(int32_t log_position, int32_t length, bool force_visible = false);
  Field* CreateFieldWithResult(int32_t start_code, int32_t end_code, int32_t result_length,
                               bool force_visible = false);
  // Takes the field's marks and its code out; its result stays as plain content.
  void DeleteFieldWithoutResult(Field& field);
  // Takes the field out of the collection (its runs stay).
  void RemoveField(Field& field);
  void ToggleFieldCodes(Field& field);
  void ToggleAllFieldCodes(bool show_codes);
  void ToggleFieldLocked(Field& field);
  bool IsHyperlinkField(const Field& field) const;
  // The shared empty info for a field that is no hyperlink.
  const HyperlinkInfo& GetHyperlinkInfo(const Field& field) const;
  // The innermost field of the run, when it is a hyperlink.
  Field* GetHyperlinkField(int32_t run_index) const;
  std::vector<Field*> GetHyperlinkFields(int32_t start_run_index, int32_t end_run_index) const;
  const HyperlinkInfo& InsertHyperlinkInfo(int32_t field_index, const HyperlinkInfo& info);
  void RemoveHyperlinkInfo(int32_t field_index);
  void ReplaceHyperlinkInfo(int32_t field_index, const HyperlinkInfo& new_info);
  virtual void InsertFieldSymbolResult(int32_t, char16_t) {}
  virtual bool SupportFieldCommonStringFormat() const { return false; }

  // Cuts a run where its characters need a font other than its own, giving each part a font
  // that covers it; only when the document substitutes fonts. Cuts fall between code points,
  // never inside a surrogate pair.
  void SplitTextRunByCharset(int32_t run_index);
  // Core cuts; the public member above runs it only when the document substitutes fonts.
  void SplitTextRunByCharsetCore(int32_t run_index);
  // Cuts every text run of the story by font coverage, the last first; after content was set
  // in bulk, when no run was cut as it came.
  void SplitTextRunsByCharset();
  // Splits every run of the collection, the last first so that earlier indexes stay valid.
  void PerformTextRunSplit(const SortedRunIndexCollection& run_indices);

  // Where a run starts and where it ends, as DocumentModelPosition::FromRunStart and FromRunEnd
  // answer; the start of the run asked for last is kept until an edit reaches it, because typing
  // asks for the run it grows at every keystroke and summing the paragraph's runs each time
  // would make a keystroke cost as much as the paragraph has runs.
  DocumentModelPosition RunStartPosition(int32_t run_index) const;
  DocumentModelPosition RunEndPosition(int32_t run_index) const;

  // The model's infos, first rebound to this story when another one inserted last.
  LastInsertedRunInfo& GetLastInsertedRunInfo();
  LastInsertedInlinePictureRunInfo& GetLastInsertedInlinePictureRunInfo();
  LastInsertedSeparatorRunInfo& GetLastInsertedSeparatorRunInfo();

  // Structure notifications, sent by the history items and editors that changed the lists:
  // bookkeeping here, then the intervals hook (when told), the tables hook and the model; merges
  // and unmerges tell the model first. Fields and multiple splits reach only the tables hook and
  // the model.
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
  void OnBeginMultipleRunSplit(const BeginMultipleRunSplit& n) override;
  void OnEndMultipleRunSplit(const EndMultipleRunSplit& n) override;

  // The own list and level of the story's paragraphs, numbered for the paragraphs to keep: few
  // paragraphs have a list of their own, and those that do share a few pairs. 0 is no list of
  // its own (-1) at level 0; the others are numbered as first asked for, and a number keeps
  // naming its pair for the story's life.
  int32_t ListReferenceId(int32_t numbering_list_index, int32_t list_level_index);
  const std::pair<int32_t, int32_t>& ListReferenceOf(int32_t id) const {
    return list_references_[static_cast<size_t>(id)];
  }

 protected:
  int32_t GetDocumentStartLogPosition() const override { return 0; }
  // The position of the last paragraph mark.
  int32_t GetDocumentEndLogPosition() const override;
  // One paragraph holding only its mark.
  bool GetIsEmpty() const override;
  std::unique_ptr<ParagraphBaseCollection> CreateParagraphCollection() override;
  std::unique_ptr<RunCollection> CreateRunCollection() override;
  void CreateTierCollections() override;
  // The story's field list; a story whose fields number sequences keeps their counters in it.
  virtual std::unique_ptr<FieldCollection> CreateFieldCollection();

  // Hook pairs, run in this order: the intervals hook tells the story's interval collections
  // (not while content is set in bulk, unless the model forces it), then the tables hook always
  // runs. Fields reach only the tables hook.
  // The public `On…` members run the intervals hook, then the `…Core` one, then tell the model.
  virtual void OnParagraphInsertedCore(const ParagraphInserted&) {}
  virtual void NotifyIntervalsParagraphInserted(const ParagraphInserted&) {}
  virtual void OnParagraphRemovedCore(const ParagraphRemoved&) {}
  virtual void NotifyIntervalsParagraphRemoved(const ParagraphRemoved&) {}
  virtual void OnParagraphMergedCore(const ParagraphMerged&) {}
  virtual void NotifyIntervalsParagraphMerged(const ParagraphMerged&) {}
  virtual void OnRunInsertedCore(const RunInserted&) {}
  virtual void NotifyIntervalsRunInserted(const RunInserted&) {}
  virtual void OnRunRemovedCore(const RunRemoved&) {}
  virtual void NotifyIntervalsRunRemoved(const RunRemoved&) {}
  virtual void OnRunMergedCore(const RunMerged&) {}
  virtual void NotifyIntervalsRunMerged(const RunMerged&) {}
  virtual void OnRunUnmergedCore(const RunUnmerged&) {}
  virtual void NotifyIntervalsRunUnmerged(const RunUnmerged&) {}
  virtual void OnRunSplitCore(const RunSplit&) {}
  virtual void NotifyIntervalsRunSplit(const RunSplit&) {}
  virtual void OnRunJoinedCore(const RunJoined&) {}
  virtual void NotifyIntervalsRunJoined(const RunJoined&) {}
  virtual void OnFieldInsertedCore(const FieldInserted&) {}
  virtual void OnFieldRemovedCore(const FieldRemoved&) {}

 private:
  // `edited`: the paragraphs' caches are told of an edit (InvalidateBoxesAfterEdit).
  void ResetParagraphsCore(int32_t from, int32_t to, bool edited);
  bool ShouldNotifyListeners() const;
  // The intervals hooks, run only when listeners are to be told (not while content is set in
  // bulk, unless the model forces it).
  void NotifyListenersParagraphInserted(const ParagraphInserted& n) {
    if (ShouldNotifyListeners()) NotifyIntervalsParagraphInserted(n);
  }
  void NotifyListenersParagraphRemoved(const ParagraphRemoved& n) {
    if (ShouldNotifyListeners()) NotifyIntervalsParagraphRemoved(n);
  }
  void NotifyListenersParagraphMerged(const ParagraphMerged& n) {
    if (ShouldNotifyListeners()) NotifyIntervalsParagraphMerged(n);
  }
  void NotifyListenersRunInserted(const RunInserted& n) {
    if (ShouldNotifyListeners()) NotifyIntervalsRunInserted(n);
  }
  void NotifyListenersRunRemoved(const RunRemoved& n) {
    if (ShouldNotifyListeners()) NotifyIntervalsRunRemoved(n);
  }
  void NotifyListenersRunSplit(const RunSplit& n) {
    if (ShouldNotifyListeners()) NotifyIntervalsRunSplit(n);
  }
  void NotifyListenersRunJoined(const RunJoined& n) {
    if (ShouldNotifyListeners()) NotifyIntervalsRunJoined(n);
  }
  void NotifyListenersRunMerged(const RunMerged& n) {
    if (ShouldNotifyListeners()) NotifyIntervalsRunMerged(n);
  }
  void NotifyListenersRunUnmerged(const RunUnmerged& n) {
    if (ShouldNotifyListeners()) NotifyIntervalsRunUnmerged(n);
  }

  IDocumentModelStructureChangedListener& ModelListener() const;
  // Paragraph P grows by `deltaLength` characters and `deltaRuns` runs; the later paragraphs
  // move (at once, or at the end of a multiple run split).
  void ParagraphDelta(int32_t paragraph_index, int32_t delta_length, int32_t delta_runs);
  int32_t InsertMarkRun(ObjectInserter& inserter, char16_t mark, int32_t paragraph_index,
                        int32_t log_position, bool force_visible);
  // Fields ending at or after the run move with a run inserted (+1) or removed (-1) there.
  void ShiftFields(int32_t run_index, int32_t delta);
  void SetPositionToRunStart(DocumentModelPosition& position, int32_t run_index) const;

  // Every structure notification but text appended at or after the kept run forgets it.
  void ForgetRunStart() const { kept_run_start_.reset(); }

  SimpleDocumentModel* document_model_;  // not owned; the lower tier keeps the same model
  mutable std::optional<DocumentModelPosition> kept_run_start_;
  std::unique_ptr<ChunkedStringBuilder> text_buffer_;
  int32_t last_delta_length_ = 0;
  int32_t last_delta_run_index_ = 0;
  int32_t last_shifted_paragraph_index_ = -1;
  int32_t multiple_run_split_count_ = 0;
  // Both filters live as long as the story once made: a layout that began under the other
  // setting may hold its filter until the reset that follows the switch reaches it.
  std::unique_ptr<IVisibleTextFilter> hidden_text_shown_filter_;
  std::unique_ptr<IVisibleTextFilter> hidden_text_hidden_filter_;
  const IVisibleTextFilter* visible_text_filter_ = nullptr;
  std::unique_ptr<FieldCollection> fields_;
  std::unique_ptr<HyperlinkInfoCollection> hyperlink_infos_;
  std::vector<std::pair<int32_t, int32_t>> list_references_{{-1, 0}};
  std::unordered_map<uint64_t, int32_t> list_reference_ids_;  // by the pair's two words
};

}  // namespace qw
