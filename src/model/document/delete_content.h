// Deleting a range of a story, with undo.
//
// The range is cut into whole runs, then handled from its last paragraph back to its first, so
// the indexes still to be visited never move: the runs of the range leave each paragraph, and a
// paragraph whose mark went joins the paragraph after it. A deleted section mark takes its
// section with it; the section after it takes over the paragraphs. The story's final paragraph
// mark always stays, so a story never loses its last paragraph.
#pragma once

#include <cstdint>
#include <memory>

#include "model/document/delete_content_operation.h"

namespace qw {

class PieceTable;

class DeleteContentOperation : public DeleteContentOperationBase {
 public:
  explicit DeleteContentOperation(qw::PieceTable* piece_table);

 protected:
  std::unique_ptr<SelectionBasedOperation> CreateDeleteOperation(
      int32_t start, int32_t length, bool document_last_paragraph_selected) override;
  void DeleteContent(const RunInfo& run_info, bool document_last_paragraph_selected) override;

 private:
  qw::PieceTable* const piece_table_;  // not owned; the base keeps the same story
};

// Walks a range paragraph by paragraph, deleting its runs and merging paragraphs whose mark
// went. Answers true when a section mark was deleted.
class DeleteSelectionOperation : public SelectionBasedOperation {
 public:
  explicit DeleteSelectionOperation(qw::PieceTable* piece_table);

 protected:
  bool ExecuteCore(const RunInfo& run_info, bool document_last_paragraph_selected) override;
  bool IsParagraphMarkOnlyRange(const RunInfo& run_info,
                                const SingleParagraphRangeOptions& options) override;
  bool IsSingleParagraphRange(const RunInfo& run_info,
                              bool document_last_paragraph_selected) override;
  void ProcessParagraphMarkOnly(const RunInfo& run_info,
                                bool document_last_paragraph_selected) override;
  void ProcessPartialParagraph(const RunInfo& run_info,
                               const SingleParagraphRangeOptions& options) override;
  bool ProcessFirstParagraph(const RunInfo& run_info,
                             bool document_last_paragraph_selected) override;
  bool ProcessMiddleParagraphs(const RunInfo& run_info,
                               const MiddleParagraphsOptions& options) override;
  void ProcessLastParagraph(const RunInfo& run_info,
                            bool document_last_paragraph_selected) override;

 private:
  qw::PieceTable& Table() const { return *piece_table_; }
  // The last run the range may delete: never the story's final mark.
  int32_t LastDeletableRun(const RunInfo& run_info) const;
  // Deletes runs first..last of paragraph `paragraphIndex` (clamped to it); when its mark goes,
  // joins it with the next paragraph.
  void DeleteInParagraph(int32_t paragraph_index, int32_t first, int32_t last);
  void MergeWithNext(int32_t paragraph_index);

  qw::PieceTable* const piece_table_;  // not owned; the base keeps the same story
  bool section_deleted_ = false;
};

}  // namespace qw
