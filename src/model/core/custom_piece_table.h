// The lowest tier of a story and of the story kinds (content types).
//
// A piece table holds one story: the list of runs that cut it into pieces of uniform formatting
// and the list of paragraphs that group the runs (paragraph_index_tree.h). Log positions count
// characters from the story's start; every paragraph ends with a paragraph mark that occupies one
// position. The tiers above add the text buffer, fields and formatting (model/document).
//
// Stories are made only by Create, which builds the run and paragraph lists through the
// factories of the story's own kind once the object is complete.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "model/core/document_model_change_actions.h"
#include "model/core/document_model_position.h"

namespace qw {

class ContentTypeBase;
class CustomDocumentModel;
class IStyleReferenceOwner;
class ParagraphBase;
class ParagraphBaseCollection;
class RunBase;
class RunCollection;
class SectionPropertyModifierBase;

class CustomPieceTable {
 protected:
  // Only Create can make one, so that no story is used before its lists exist.
  class CreationKey {
    friend class CustomPieceTable;
    CreationKey() = default;
  };

 public:
  CustomPieceTable(CreationKey key, CustomDocumentModel* document_model,
                   ContentTypeBase* content_type);
  virtual ~CustomPieceTable();
  CustomPieceTable(const CustomPieceTable&) = delete;
  CustomPieceTable& operator=(const CustomPieceTable&) = delete;

  // A story of kind T (constructed from the key and `args`) with its run list and then its
  // paragraph list made by T's factories.
  template <typename T, typename... Args>
  static std::unique_ptr<T> Create(Args&&... args) {
    auto piece_table = std::make_unique<T>(CreationKey(), std::forward<Args>(args)...);
    piece_table->CreateCollections();
    return piece_table;
  }

  ContentTypeBase* ContentType() const { return content_type_; }
  CustomDocumentModel* DocumentModel() const { return document_model_; }
  ParagraphBaseCollection& Paragraphs() const { return *paragraphs_; }
  RunCollection& Runs() const { return *runs_; }
  bool IsMain() const;
  // The story's style indexes of paragraphs and runs, when its kind carries styles.
  virtual IStyleReferenceOwner* StyleReferenceOwner() { return nullptr; }

  int32_t DocumentStartLogPosition() const { return GetDocumentStartLogPosition(); }
  int32_t DocumentEndLogPosition() const { return GetDocumentEndLogPosition(); }
  bool IsEmpty() const { return GetIsEmpty(); }
  // Adds this story and the stories anchored in it.
  virtual void AddPieceTables(std::vector<CustomPieceTable*>& result,
                              bool include_unreferenced) = 0;
  virtual bool CanEditRange(int32_t start, int32_t end) = 0;
  // The paragraphs' layout is made again, their boxes all measured again.
  virtual void ResetParagraphs(int32_t from, int32_t to) = 0;
  void ResetParagraphs();
  // The same after an edit of these paragraphs: boxes of text the edit left may be kept.
  virtual void ResetEditedParagraphs(int32_t from, int32_t to) { ResetParagraphs(from, to); }
  // Leaves no paragraph and no run.
  virtual void Clear();
  // The story's text is all to be spell-checked again; nothing to do for a story without a
  // spelling state.
  virtual void ResetUncheckedSpellIntervals() {}

  // The paragraph holding the position; after the last paragraph, the last one. Any other
  // position raises the argument error naming "logPosition".
  int32_t FindParagraphIndex(int32_t log_position, bool strict_search = false) const;
  // Core answers the search as it is (~count past the end); the member above clamps or raises.
  int32_t FindParagraphIndexCore(int32_t log_position) const;
  // The start of the run of `paragraph` that holds the position, and that run's index; the
  // paragraph mark position gives itself and the mark's run; -1 (both) when no run holds it.
  int32_t FindRunStartLogPosition(const ParagraphBase& paragraph, int32_t log_position,
                                  int32_t& run_index) const;
  int32_t GetRunLogPosition(int32_t run_index) const;
  int32_t GetRunLogPosition(const RunBase* run) const;
  // Searched by identity among the run's paragraph's runs.
  int32_t CalculateRunIndex(const RunBase* run, int32_t default_result_when_not_found) const;
  // Fill one end of a run info; the lookups use the position clamped to the story's end.
  void CalculateRunInfoStart(int32_t log_position, RunInfo& result) const;
  void CalculateRunInfoEnd(int32_t log_position, RunInfo& result) const;
  // The end addresses the range's last character.
  RunInfo FindRunInfo(int32_t log_position_start, int32_t length) const;

  // Forwarded through the content type to the model (which translates run indexes of stories
  // other than the main one).
  void ApplyChanges(DocumentModelChangeType change_type, int32_t start_run_index,
                    int32_t end_run_index);
  // ApplyChanges takes a change type, ApplyChangesCore the actions that type stands for.
  void ApplyChangesCore(DocumentModelChangeActions actions, int32_t start_run_index,
                        int32_t end_run_index);
  void ApplySectionFormatting(int32_t log_position_start, int32_t length,
                              SectionPropertyModifierBase& modifier);
  int32_t LookupSectionIndexByParagraphIndex(int32_t paragraph_index);

 protected:
  virtual int32_t GetDocumentStartLogPosition() const = 0;
  virtual int32_t GetDocumentEndLogPosition() const = 0;
  virtual bool GetIsEmpty() const = 0;
  virtual std::unique_ptr<ParagraphBaseCollection> CreateParagraphCollection() = 0;
  virtual std::unique_ptr<RunCollection> CreateRunCollection() = 0;
  // The lists a fuller tier keeps beside runs and paragraphs, made after them by Create.
  virtual void CreateTierCollections() {}

 private:
  void CreateCollections();
  void FillRunInfoPosition(int32_t log_position, DocumentModelPosition& pos) const;

  ContentTypeBase* content_type_;        // not owned
  CustomDocumentModel* document_model_;  // not owned
  std::unique_ptr<ParagraphBaseCollection> paragraphs_;
  std::unique_ptr<RunCollection> runs_;
};

// The kind of a story. The model owns every content type it registers; a registered content type
// owns its piece table. A content type made around an existing piece table owns nothing.
class ContentTypeBase {
 public:
  explicit ContentTypeBase(CustomDocumentModel& document_model);
  explicit ContentTypeBase(CustomPieceTable* piece_table);
  virtual ~ContentTypeBase();
  ContentTypeBase(const ContentTypeBase&) = delete;
  ContentTypeBase& operator=(const ContentTypeBase&) = delete;

  CustomPieceTable* PieceTable() const { return piece_table_; }
  CustomDocumentModel* DocumentModel() const { return document_model_; }

  // The story's kind, answered by the kind's own hooks below.
  bool IsMain() const { return GetIsMain(); }
  bool IsHeaderFooter() const { return GetIsHeaderFooter(); }
  bool IsFooter() const { return GetIsFooter(); }
  bool IsHeader() const { return GetIsHeader(); }
  bool IsNote() const { return GetIsNote(); }
  bool IsFootNote() const { return GetIsFootNote(); }
  bool IsEndNote() const { return GetIsEndNote(); }
  bool IsTextBox() const { return GetIsTextBox(); }
  bool IsComment() const { return GetIsComment(); }
  bool IsReferenced() const { return GetIsReferenced(); }

  virtual void ApplyChanges(DocumentModelChangeType change_type, int32_t start_run_index,
                            int32_t end_run_index);
  // As the story's: ApplyChanges takes a change type, ApplyChangesCore its actions.
  virtual void ApplyChangesCore(DocumentModelChangeActions actions, int32_t start_run_index,
                                int32_t end_run_index);
  virtual void ApplySectionFormatting(int32_t log_position_start, int32_t length,
                                      SectionPropertyModifierBase& modifier);
  // Given the paragraph count before the change.
  virtual void FixLastParagraphOfLastSection(int32_t original_paragraph_count) = 0;
  virtual int32_t LookupSectionIndexByParagraphIndex(int32_t paragraph_index);
  virtual void SetPageCount(int32_t) {}

 protected:
  virtual bool GetIsMain() const { return true; }
  virtual bool GetIsHeaderFooter() const { return false; }
  virtual bool GetIsFooter() const { return false; }
  virtual bool GetIsHeader() const { return false; }
  virtual bool GetIsNote() const { return false; }
  virtual bool GetIsFootNote() const { return false; }
  virtual bool GetIsEndNote() const { return false; }
  virtual bool GetIsTextBox() const { return false; }
  virtual bool GetIsComment() const { return false; }
  virtual bool GetIsReferenced() const { return true; }

 private:
  friend class CustomDocumentModel;
  // Called once the model holds the content type.
  void CreateOwnPieceTable();

  CustomDocumentModel* document_model_;
  std::unique_ptr<CustomPieceTable> owned_piece_table_;
  CustomPieceTable* piece_table_ = nullptr;
};

}  // namespace qw
