// The row pass: walks a paragraph's cached boxes and lets the rows controller fill rows with
// them, driven by a machine of 52 row states. One call of FormatNextRow completes one row.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/multicast_event.h"
#include "layout/formatter/formatter_state_base.h"
#include "layout/formatter/paragraph_iterators.h"
#include "model/core/hyphenation_service.h"

namespace qw {

class BoxFormatterStateBase;
class FontInfo;
class MergedFrameProperties;
class Page;
class Paragraph;
class Row;
class RowsController;
class RunBase;
class ShapedStretch;
class SyllableBoxIterator;

class ParagraphBoxFormatter;

class ParagraphBoxFormatterTableStateBase {
 public:
  explicit ParagraphBoxFormatterTableStateBase(ParagraphBoxFormatter& formatter)
      : formatter_(formatter) {}
  virtual ~ParagraphBoxFormatterTableStateBase() = default;
  ParagraphBoxFormatter& Formatter() const { return formatter_; }
  virtual void OnNewTableStarted() = 0;

 private:
  ParagraphBoxFormatter& formatter_;
};

class ParagraphBoxFormatterTextState : public ParagraphBoxFormatterTableStateBase {
 public:
  using ParagraphBoxFormatterTableStateBase::ParagraphBoxFormatterTableStateBase;
  void OnNewTableStarted() override;
};

class ParagraphBoxFormatterTableState : public ParagraphBoxFormatterTableStateBase {
 public:
  using ParagraphBoxFormatterTableStateBase::ParagraphBoxFormatterTableStateBase;
  void OnNewTableStarted() override {}
};

class ParagraphBoxFormatter : public ParagraphFormatterBase {
 public:
  // Raises "'nil' is not a valid value for 'rowsController'" without a rows controller. The
  // hyphenation service is used when the document asks for hyphenation.
  ParagraphBoxFormatter(PieceTable& piece_table, BoxMeasurer& measurer,
                        RowsController* rows_controller,
                        std::shared_ptr<IHyphenationService> hyphenation_service = nullptr);
  ~ParagraphBoxFormatter() override;

  RowsController& GetRowsController() const { return *rows_controller_; }
  ParagraphBoxIterator& Iterator() const { return *iterator_; }
  bool HasIterator() const { return iterator_ != nullptr; }
  // Takes the iterator without beginning a paragraph (a hidden paragraph only moves it on).
  void SetIterator(std::unique_ptr<ParagraphBoxIterator> iterator) {
    iterator_ = std::move(iterator);
  }
  ParagraphBoxIterator& GetActiveIterator() const;
  SyllableBoxIterator* SyllableIterator() const { return syllable_iterator_.get(); }
  IHyphenationService* HyphenationService() const { return hyphenation_service_.get(); }
  BoxFormatterStateBase& State() const { return *state_; }
  BoxFormatterStateBase& StateObject(ParagraphBoxFormatterState state_type) const;
  Row* CurrentRow() const;
  const FormatterPosition& ParagraphStartPos() const { return paragraph_start_pos_; }
  const FormatterPosition& WordStartPos() const { return word_start_pos_; }
  const FormatterPosition& RowStartPos() const { return row_start_pos_; }
  bool SuppressHyphenation() const { return suppress_hyphenation_; }
  int32_t MaxHeight() const { return max_height_; }
  void SetMaxHeight(int32_t value) { max_height_ = value; }
  bool ForceFormattingComplete() const { return force_formatting_complete_; }
  void SetForceFormattingComplete(bool value) { force_formatting_complete_ = value; }
  Page* PageNumberSource() const { return page_number_source_; }
  void SetPageNumberSource(Page* value) { page_number_source_ = value; }
  // The length of the last piece a row cut from a long word took; 0 before the first. The
  // states' fit searches size their first window from it.
  int32_t LastFitLength() const { return last_fit_length_; }
  void SetLastFitLength(int32_t value) { last_fit_length_ = value; }
  // The characters of a long word shaped once, from a row's start on, which the rows cut from
  // them read their measures from (ShapedStretch); no `shaped` when they are not read so. It is
  // forgotten with the paragraph.
  struct WordStretch {
    const RunBase* run = nullptr;  // not owned
    int32_t run_start = 0;         // where the run's text was when it was shaped
    int32_t run_length = 0;
    const FontInfo* font = nullptr;  // not owned
    int32_t first = 0;               // in the run
    int32_t length = 0;
    std::unique_ptr<ShapedStretch> shaped;
  };
  WordStretch& GetWordStretch() { return word_stretch_; }
  bool HasDeferredNumberingListBox() const { return has_deferred_numbering_list_box_; }
  void SetHasDeferredNumberingListBox(bool value) { has_deferred_numbering_list_box_ = value; }
  Paragraph& GetParagraph() const { return iterator_->GetParagraph(); }

  void BeginParagraphFormatting(std::unique_ptr<ParagraphBoxIterator> iterator,
                                bool begin_from_paragraph_start, bool paragraph_frame_started);
  FormattingProcessResult FormatNextRow();
  void EndParagraphFormatting();
  void ChangeState(ParagraphBoxFormatterState state_type);
  void ChangeStateContinueFromParagraph(int32_t paragraph_index);

  void StartNewRow() { StartNewRow(GetActiveIterator()); }
  void StartNewRow(ParagraphBoxIterator& iterator);
  void StartNewWord() { StartNewWord(GetActiveIterator()); }
  void StartNewWord(ParagraphBoxIterator& iterator);
  void StartNewTab();
  void ResetLastTabPosition();
  void RollbackToStartOfWord() { RollbackToStartOfWord(GetActiveIterator()); }
  void RollbackToStartOfWord(ParagraphBoxIterator& iterator);
  void RollbackToLastTab() { RollbackToLastTab(GetActiveIterator()); }
  void RollbackToLastTab(ParagraphBoxIterator& iterator);
  void RollbackToPositionAndClearLastRow(const FormatterPosition& pos);
  CompleteFormattingResult RollbackToStartOfRow(CanFitCurrentRowToColumnResult can_fit);
  CompleteFormattingResult RollbackToStartOfRowCore(CanFitCurrentRowToColumnResult can_fit,
                                                    ParagraphBoxFormatterState next_state);
  CompleteFormattingResult RollbackToParagraphStart(const FormatterPosition& pos,
                                                    int32_t initial_row_count);
  int32_t RollbackToStartOfRowTable();
  void UpdateSyllableIterator();
  void ClearSyllableIterator();
  void ApproveFloatingObjects() { has_unapproved_floating_objects_ = false; }
  void StoreUnapprovedFloatingObjectsStartPos();
  void RollbackUnapprovedFloatingObjects();
  static std::unique_ptr<MergedFrameProperties> GetActualParagraphFrameProperties(
      const Paragraph& paragraph);
  bool HasActualParagraphFrameProperties(const Paragraph& paragraph) const;
  bool HasActualParagraphFrameProperties() const {
    return HasActualParagraphFrameProperties(GetParagraph());
  }
  bool CanBreakPageBefore(const Paragraph& paragraph) const;
  static bool ShouldPageBreakBeforeParagraph(const Paragraph& paragraph);
  ParagraphBoxFormatterState GetInitialStateType(bool begin_from_paragraph_start) const;
  void OnTableStart();
  void SetTableState(std::unique_ptr<ParagraphBoxFormatterTableStateBase> state) {
    table_state_ = std::move(state);
  }

 private:
  void BeginParagraph(bool begin_from_paragraph_start, bool paragraph_frame_started);
  void CreateStates();

  std::unique_ptr<SyllableBoxIterator> previous_syllable_iterator_;
  std::unique_ptr<SyllableBoxIterator> syllable_iterator_;
  FormatterPosition paragraph_start_pos_;
  FormatterPosition last_restart_due_to_floating_object_paragraph_start_pos_;
  RowsController* rows_controller_;  // not owned
  FormatterPosition word_start_pos_;
  FormatterPosition row_start_pos_;
  bool suppress_hyphenation_ = true;
  int32_t max_height_ = INT32_MAX;
  bool force_formatting_complete_ = false;
  Page* page_number_source_ = nullptr;  // not owned
  int32_t last_fit_length_ = 0;
  WordStretch word_stretch_;
  std::array<std::unique_ptr<BoxFormatterStateBase>, kParagraphBoxFormatterStateCount> states_;
  BoxFormatterStateBase* state_ = nullptr;
  bool has_deferred_numbering_list_box_ = false;
  std::shared_ptr<IHyphenationService> hyphenation_service_;
  int32_t paragraph_start_row_count_ = 0;
  FormatterPosition last_tab_start_pos_{-1, -1, -1};
  FormatterPosition unapproved_floating_objects_start_pos_;
  bool has_unapproved_floating_objects_ = false;
  std::unique_ptr<ParagraphBoxFormatterTableStateBase> table_state_;
  std::unique_ptr<ParagraphBoxIterator> iterator_;
  EventToken table_started_token_ = kNoEventToken;
};

}  // namespace qw
