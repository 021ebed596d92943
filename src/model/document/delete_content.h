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
  explicit DeleteContentOperation(qw::PieceTable* pieceTable);

 protected:
  std::unique_ptr<SelectionBasedOperation> CreateDeleteOperation(
      int32_t start, int32_t length, bool documentLastParagraphSelected) override;
  void DeleteContent(const RunInfo& runInfo, bool documentLastParagraphSelected) override;
};

// Walks a range paragraph by paragraph, deleting its runs and merging paragraphs whose mark
// went. Answers true when a section mark was deleted.
class DeleteSelectionOperation : public SelectionBasedOperation {
 public:
  explicit DeleteSelectionOperation(qw::PieceTable* pieceTable);

 protected:
  bool ExecuteCore(const RunInfo& runInfo, bool documentLastParagraphSelected) override;
  bool IsParagraphMarkOnlyRange(const RunInfo& runInfo, bool allowMerge,
                                bool documentLastParagraphSelected) override;
  bool IsSingleParagraphRange(const RunInfo& runInfo, bool documentLastParagraphSelected) override;
  void ProcessParagraphMarkOnly(const RunInfo& runInfo, bool documentLastParagraphSelected) override;
  void ProcessPartialParagraph(const RunInfo& runInfo, bool allowMerge,
                               bool documentLastParagraphSelected) override;
  bool ProcessFirstParagraph(const RunInfo& runInfo, bool documentLastParagraphSelected) override;
  bool ProcessMiddleParagraphs(const RunInfo& runInfo, bool firstResult,
                               bool documentLastParagraphSelected) override;
  void ProcessLastParagraph(const RunInfo& runInfo, bool documentLastParagraphSelected) override;

 private:
  qw::PieceTable& Table() const;
  // The last run the range may delete: never the story's final mark.
  int32_t LastDeletableRun(const RunInfo& runInfo) const;
  // Deletes runs first..last of paragraph `paragraphIndex` (clamped to it); when its mark goes,
  // joins it with the next paragraph.
  void DeleteInParagraph(int32_t paragraphIndex, int32_t first, int32_t last);
  void MergeWithNext(int32_t paragraphIndex);

  bool section_deleted_ = false;
};

}  // namespace qw
