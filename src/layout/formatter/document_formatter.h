// The outer loop of the primary pass for one story: each FormatNextRow call lays out one row (or
// skips one hidden paragraph) and says how to go on. It walks the paragraphs in order, measures a
// paragraph's characters when its cached boxes are stale, hands paragraph frames to the frame
// state and restarts a paragraph from the start of a row when the row formatter asks for it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "layout/formatter/formatter_types.h"
#include "model/core/document_model_position.h"
#include "model/core/hyphenation_service.h"

namespace qw {

class BoxMeasurer;
class DocumentFormatter;
class DocumentFormattingController;
class DocumentModel;
class ParagraphBoxFormatter;
class ParagraphBoxIterator;
class PieceTable;

enum class DocumentFormatterStateType : uint8_t {
  BeginParagraphFormatting,
  BeginParagraphFormattingFromTheMiddleOfParagraphAndStartOfRow,
  ContinueParagraphFormatting,
  EndParagraphFormatting,
  EndHiddenParagraphFormatting,
  ContinueFromParagraph,
  Final,
};
inline constexpr int kDocumentFormatterStateCount = 7;

class DocumentFormatterState {
 public:
  explicit DocumentFormatterState(DocumentFormatter& formatter) : formatter_(formatter) {}
  virtual ~DocumentFormatterState() = default;
  DocumentFormatterState(const DocumentFormatterState&) = delete;
  DocumentFormatterState& operator=(const DocumentFormatterState&) = delete;

  DocumentFormatter& Formatter() const { return formatter_; }
  virtual void Activate() {}
  // Continue: run the loop again within the same call; Finish: the call is done.
  virtual FormattingProcess FormatNextRow() = 0;
  virtual DocumentFormatterStateType GetType() const = 0;

 private:
  DocumentFormatter& formatter_;
};

class BeginParagraphFormatting : public DocumentFormatterState {
 public:
  using DocumentFormatterState::DocumentFormatterState;
  void Activate() override;
  FormattingProcess FormatNextRow() override;
  DocumentFormatterStateType GetType() const override {
    return DocumentFormatterStateType::BeginParagraphFormatting;
  }
  virtual std::unique_ptr<ParagraphBoxIterator> CreateIterator();
  // False when nothing of the paragraph is visible.
  virtual bool PrepareParagraphBoxes();
  virtual bool BeginFromParagraphStart() const { return true; }
  virtual void SetBeginFromParagraphStart(bool /*value*/) {}
  bool IsHeaderFooter() const { return is_header_footer_; }

 private:
  bool is_header_footer_ = false;
};

class BeginParagraphFormattingFromTheMiddleOfParagraphAndStartOfRow
    : public BeginParagraphFormatting {
 public:
  using BeginParagraphFormatting::BeginParagraphFormatting;
  DocumentFormatterStateType GetType() const override {
    return DocumentFormatterStateType::
        BeginParagraphFormattingFromTheMiddleOfParagraphAndStartOfRow;
  }
  std::unique_ptr<ParagraphBoxIterator> CreateIterator() override;
  // The boxes the rows before were laid out from, measured again only where an edit dropped
  // them: the text before the restart is what it was, so are its boxes.
  bool PrepareParagraphBoxes() override;
  bool BeginFromParagraphStart() const override { return begin_from_paragraph_start_; }
  void SetBeginFromParagraphStart(bool value) override { begin_from_paragraph_start_ = value; }
  const DocumentModelPosition& StartModelPosition() const { return start_model_position_; }
  void SetStartModelPosition(const DocumentModelPosition& value) { start_model_position_ = value; }

 private:
  DocumentModelPosition start_model_position_;
  bool begin_from_paragraph_start_ = false;
};

class ContinueParagraphFormatting : public DocumentFormatterState {
 public:
  using DocumentFormatterState::DocumentFormatterState;
  FormattingProcess FormatNextRow() override;
  DocumentFormatterStateType GetType() const override {
    return DocumentFormatterStateType::ContinueParagraphFormatting;
  }
};

class EndParagraphFormatting : public DocumentFormatterState {
 public:
  using DocumentFormatterState::DocumentFormatterState;
  FormattingProcess FormatNextRow() override;
  DocumentFormatterStateType GetType() const override {
    return DocumentFormatterStateType::EndParagraphFormatting;
  }
};

class EndHiddenParagraphFormatting : public DocumentFormatterState {
 public:
  using DocumentFormatterState::DocumentFormatterState;
  FormattingProcess FormatNextRow() override;
  DocumentFormatterStateType GetType() const override {
    return DocumentFormatterStateType::EndHiddenParagraphFormatting;
  }
};

class ContinueFromParagraph : public DocumentFormatterState {
 public:
  using DocumentFormatterState::DocumentFormatterState;
  FormattingProcess FormatNextRow() override;
  DocumentFormatterStateType GetType() const override {
    return DocumentFormatterStateType::ContinueFromParagraph;
  }
  int32_t NextParagraphIndex() const { return next_paragraph_index_; }
  void SetNextParagraphIndex(int32_t value) { next_paragraph_index_ = value; }

 private:
  int32_t next_paragraph_index_ = 0;
};

class DocumentFormattingFinished : public DocumentFormatterState {
 public:
  using DocumentFormatterState::DocumentFormatterState;
  FormattingProcess FormatNextRow() override { return FormattingProcess::Finish; }
  DocumentFormatterStateType GetType() const override { return DocumentFormatterStateType::Final; }
};

class DocumentFormatter {
 public:
  // With the hyphenation service the document registered with its services (none when it
  // registered none), as every formatter of the program is made.
  explicit DocumentFormatter(DocumentFormattingController& controller);
  // With the given service; null: no word is hyphenated.
  DocumentFormatter(DocumentFormattingController& controller,
                    std::shared_ptr<IHyphenationService> hyphenation_service);
  virtual ~DocumentFormatter();
  DocumentFormatter(const DocumentFormatter&) = delete;
  DocumentFormatter& operator=(const DocumentFormatter&) = delete;

  int32_t ParagraphIndex() const { return paragraph_index_; }
  void SetParagraphIndex(int32_t value) { paragraph_index_ = value; }
  DocumentFormattingController& Controller() const { return controller_; }
  ParagraphBoxFormatter& ParagraphFormatter() const { return *paragraph_formatter_; }
  DocumentFormatterState& State() const { return *state_; }
  DocumentFormatterState& StateObject(DocumentFormatterStateType type) const {
    return *states_[static_cast<size_t>(type)];
  }
  DocumentModel& GetDocumentModel() const;
  PieceTable& GetPieceTable() const;
  BoxMeasurer& GetMeasurer() const;

  FormattingProcessResult FormatNextRow();
  // Entering a begin state moves to the next paragraph: set the index one below the wanted one.
  void ChangeState(DocumentFormatterStateType state_type);
  void SetState(DocumentFormatterState& state);
  void ChangeStateContinueFromParagraph(int32_t paragraph_index);
  void Restart(const DocumentModelPosition& from);
  void RestartFromTheStartOfRow(const DocumentModelPosition& position, bool keep_floating_objects,
                                bool force_restart);
  // Goes on at the start of a row inside its paragraph, the layout already cleared from there
  // (DocumentFormattingController::ResetFromTheRowBeforeChange).
  void BeginAtTheStartOfRow(const DocumentModelPosition& position);
  void OnNewMeasurementAndDrawingStrategyChanged();

 protected:
  virtual void CreateStates();
  virtual std::unique_ptr<ParagraphBoxFormatter> CreateParagraphBoxFormatter(
      DocumentFormattingController& controller);

 private:
  int32_t paragraph_index_ = -1;
  DocumentFormattingController& controller_;
  std::shared_ptr<IHyphenationService> hyphenation_service_;
  std::unique_ptr<ParagraphBoxFormatter> paragraph_formatter_;
  DocumentFormatterState* state_ = nullptr;
  std::array<std::unique_ptr<DocumentFormatterState>, kDocumentFormatterStateCount> states_;
};

}  // namespace qw
