// What the two passes over a paragraph share: a formatter over a story and a measurer, and states
// that form boxes by extending them over the characters they accept.
#pragma once

#include <cstdint>
#include <string>

#include "layout/boxes/box.h"
#include "layout/formatter/formatter_types.h"

namespace qw {

class BoxMeasurer;
class ParagraphIteratorBase;
class PieceTable;

// A box stops taking characters of its run after this many (the next box continues the run).
inline constexpr int32_t kMaxTextBoxLength = 3000;

class ParagraphFormatterBase {
 public:
  ParagraphFormatterBase(PieceTable& piece_table, BoxMeasurer& measurer)
      : piece_table_(piece_table), measurer_(&measurer) {}
  virtual ~ParagraphFormatterBase() = default;
  ParagraphFormatterBase(const ParagraphFormatterBase&) = delete;
  ParagraphFormatterBase& operator=(const ParagraphFormatterBase&) = delete;

  PieceTable& GetPieceTable() const { return piece_table_; }
  BoxMeasurer& Measurer() const { return *measurer_; }
  virtual void OnNewMeasurementAndDrawingStrategyChanged(BoxMeasurer& measurer) {
    measurer_ = &measurer;
  }

  // The space box kind for the characters of a box info: one space or several.
  static Ref<Box> GetSpaceBoxTemplate(const BoxInfo& box_info);

 private:
  PieceTable& piece_table_;
  BoxMeasurer* measurer_;  // not owned
};

class FormatterStateBase {
 public:
  virtual ~FormatterStateBase() = default;

  virtual ParagraphIteratorBase& GetIterator() const = 0;
  virtual BoxMeasurer& Measurer() const = 0;
  virtual bool FormattingComplete() const = 0;
  virtual bool IsTerminatorChar(char16_t ch) const = 0;
  // Whether the box ends before the iterator's character although it is no terminator: the
  // text states end a word where East Asian text may break.
  virtual bool EndsWordBefore(const ParagraphIteratorBase& /*iterator*/) const { return false; }
  // Whether a box of text ends where the embedding level changes (see IsAtBidiLevelChange): the
  // next box goes on the same word, as after a run's end.
  virtual bool EndsBoxAtLevelChange() const { return false; }
  virtual StateContinueFormatResult AppendBox(BoxInfo& box_info) = 0;
  virtual void MeasureBoxContent(BoxInfo& box_info) = 0;
  virtual CompleteFormattingResult FinishParagraph() = 0;
  virtual CompleteFormattingResult FinishSection() = 0;
  virtual void OnRunFinished(ParagraphIteratorBase& iterator) = 0;
  // Extends the box over the characters the state accepts, then appends it.
  virtual StateContinueFormatResult FormatBox(BoxInfo& box_info, Box* box);
  virtual bool MaxTextLengthExceeded(const BoxInfo& /*box_info*/) const { return false; }

 protected:
  FormatterStateBase() = default;
};

// The text of a box info's characters in its run (one run: boxes never cross runs).
std::u16string BoxInfoText(PieceTable& piece_table, const BoxInfo& box_info);
// Measures a box info's characters with its run's font. `cached` false measures without filling
// the measurer's cache: fit searches probe many lengths nobody draws.
void MeasureBoxInfoText(BoxMeasurer& measurer, PieceTable& piece_table, BoxInfo& box_info,
                        bool cached = true);

}  // namespace qw
