// Walking a paragraph's visible characters: the character pass walks characters, the row pass
// walks characters and the boxes the character pass made of them. Positions are (run, offset in
// the run, box); a run the visible-text filter hides is stepped over whole.
#pragma once

#include <cstdint>
#include <vector>

#include "layout/boxes/box.h"
#include "model/core/document_model_position.h"

namespace qw {

class Paragraph;
class PieceTable;
class RunBase;
class VisibleTextFilterBase;
class SimpleParagraphBoxCollection;

class ParagraphIteratorBase {
 public:
  ParagraphIteratorBase(Paragraph& paragraph, PieceTable& piece_table,
                        const VisibleTextFilterBase& visible_text_filter);
  virtual ~ParagraphIteratorBase() = default;
  ParagraphIteratorBase(const ParagraphIteratorBase&) = delete;
  ParagraphIteratorBase& operator=(const ParagraphIteratorBase&) = delete;

  Paragraph& GetParagraph() const { return paragraph_; }
  PieceTable& GetPieceTable() const { return piece_table_; }
  const VisibleTextFilterBase& VisibleTextFilter() const { return visible_text_filter_; }
  int32_t Offset() const { return position_.offset; }
  int32_t RunIndex() const { return position_.run_index; }
  int32_t EndRunIndex() const { return end_run_index_; }

  virtual bool IsEnd() const { return position_.run_index >= end_run_index_; }
  virtual char16_t CurrentChar() const;
  RunBase* CurrentRun() const;
  bool IsParagraphMarkRun() const;
  bool IsParagraphFrame() const;
  bool IsInlinePictureRun() const;
  bool IsFloatingObjectAnchorRun() const;
  // Whether a line may break before the current character inside East Asian text: between it
  // and the visible character before it, both of plain text runs of the paragraph.
  bool IsAtIdeographicBreak() const;
  // Whether the bidirectional algorithm gives the current character another embedding level than
  // the character before it in the same plain text run: a box of text is shaped in one direction,
  // so it ends there (a number and its full stop in a right-to-left paragraph read apart). The
  // levels are resolved over the whole paragraph, and only for one that is right to left or holds
  // right-to-left text; a line may not break there.
  bool IsAtBidiLevelChange() const;
  // Whether the paragraph's text boxes end where the embedding level changes.
  bool CutsAtBidiLevels() const;
  // For a caller that knows the paragraph is left to right and its text holds no right-to-left
  // character: there are no levels to resolve, and the paragraph's text is not read for them.
  void SetLeftToRightThroughout() const {
    levels_resolved_ = true;
    levels_.clear();
    level_run_starts_.clear();
  }

  virtual void SetPosition(const FormatterPosition& pos) { SetPositionCore(pos); }
  // Core moves to the run and offset alone; the box iterator's SetPosition also takes the box.
  void SetPositionCore(const FormatterPosition& pos);
  virtual void SetPosition(int32_t run_index, int32_t offset);
  virtual ParagraphIteratorResult Next();
  void NextOffset() { ++position_.offset; }
  void NextRun();
  virtual FormatterPosition GetCurrentPosition() const;
  virtual FormatterPosition GetPreviousPosition() const;
  virtual FormatterPosition GetPreviousVisibleRunPosition() const;
  virtual FormatterPosition GetPreviousOffsetPosition() const;

 protected:
  // Core moves to the run and takes its length and start; the offset is the caller's to set.
  void SetRunIndexCore(int32_t run_index);
  FormatterPosition& Position() { return position_; }
  const FormatterPosition& Position() const { return position_; }

 private:
  Paragraph& paragraph_;
  PieceTable& piece_table_;
  const VisibleTextFilterBase& visible_text_filter_;
  int32_t max_offset_ = -1;      // the current run's last offset
  int32_t run_start_index_ = 0;  // the current run's first character in the text buffer
  int32_t end_run_index_ = 0;    // the visible paragraph mark run: the iterator's end
  FormatterPosition position_;
  // The paragraph's embedding levels, one a character from its first run's start, and where each
  // run's characters begin among them; resolved when first asked, empty for a paragraph whose
  // text reads left to right throughout.
  mutable bool levels_resolved_ = false;
  mutable std::vector<uint8_t> levels_;
  mutable std::vector<int32_t> level_run_starts_;
  void ResolveLevels() const;
};

class ParagraphCharacterIterator : public ParagraphIteratorBase {
 public:
  using ParagraphIteratorBase::ParagraphIteratorBase;
};

// Walks the characters and keeps the index of the cached box that holds the current one.
class ParagraphBoxIterator : public ParagraphIteratorBase {
 public:
  ParagraphBoxIterator(Paragraph& paragraph, PieceTable& piece_table,
                       const VisibleTextFilterBase& visible_text_filter);

  int32_t BoxIndex() const { return Position().box_index; }
  void SetBoxIndex(int32_t value) { Position().box_index = value; }
  // The paragraph's cached box at the box index; null past the cached boxes.
  Box* CurrentBox() const;
  SimpleParagraphBoxCollection& Boxes() const { return *boxes_; }

  using ParagraphIteratorBase::SetPosition;
  void SetPosition(const FormatterPosition& pos) override;
  ParagraphIteratorResult Next() override;
  FormatterPosition GetCurrentPosition() const override { return Position(); }
  FormatterPosition GetPreviousVisibleRunPosition() const override;
  FormatterPosition GetPreviousOffsetPosition() const override;
  // Core steps the box index; NextBox also moves the position to the box's start.
  void NextBoxCore();
  void NextBox();
  // One character after `prev_position`, in its box.
  void SetNextPosition(const FormatterPosition& prev_position);

 private:
  SimpleParagraphBoxCollection* boxes_;  // the paragraph's cache, not owned
};

}  // namespace qw
