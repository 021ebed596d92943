// The character pass: cuts a paragraph's visible characters into measured boxes, kept in the
// paragraph's box collection for the row pass. A box never crosses a run; inside a run it ends at
// the first character the current state does not take (and a text box after 3000 characters).
// Text boxes are measured together at the end, every other box as it is made.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "layout/formatter/formatter_state_base.h"
#include "layout/formatter/paragraph_iterators.h"

namespace qw {

class CharacterFormatterStateBase;
class NumberingListBox;
class Paragraph;
class ParagraphBoxCollection;
class PieceMeasures;
struct ParagraphBoxSource;

// How many characters the two share from their start, compared a block at a time.
size_t CommonPrefix(std::u16string_view a, std::u16string_view b);

class ParagraphCharacterFormatter : public ParagraphFormatterBase {
 public:
  ParagraphCharacterFormatter(PieceTable& piece_table, BoxMeasurer& measurer);
  ~ParagraphCharacterFormatter() override;

  // Formats the iterator's paragraph; its box collection holds the boxes afterwards and is valid.
  // A long paragraph of plain text keeps its boxes' source: after an edit, the boxes before and
  // after the changed text are kept and only those between are made again.
  void Format(std::unique_ptr<ParagraphCharacterIterator> iterator);

  ParagraphCharacterIterator& Iterator() const { return *iterator_; }
  Paragraph& GetParagraph() const { return iterator_->GetParagraph(); }
  ParagraphBoxCollection& Boxes() const;
  CharacterFormatterStateBase& State() const { return *state_; }
  void ChangeState(CharacterFormatterState state_type);

  void BeginParagraph(bool begin_from_paragraph_start, bool paragraph_frame_started);
  void AddTextBoxToQueue(Box& box, const BoxInfo& box_info);
  Ref<NumberingListBox> CreateNumberingListBox(char16_t separator_char,
                                               const FormatterPosition& position);
  Ref<Box> CreateSeparatorBox(char16_t separator, const FormatterPosition& position);

 private:
  // Core cuts the paragraph into boxes; Format sets the iterator up and measures text boxes after.
  void FormatCore();
  // The paragraph's runs (its text is read after), or null where its boxes are not kept
  // through edits. Where the caller reads the direction of the text itself (a kept source was
  // read from text without right-to-left characters), `check_direction` is false.
  std::unique_ptr<ParagraphBoxSource> ReadSource(bool check_direction) const;
  // Makes the boxes of the text that changed since `kept`, keeping the others, and takes over
  // kept's text for the source's; false where the boxes are to be made whole.
  bool FormatChangedText(ParagraphBoxSource& kept, ParagraphBoxSource& source);
  // Appends to `starts` where boxes first .. last - 1 start, in the source's characters; they
  // must cover the characters from `from` to `to` - 1 one after another, else false.
  bool AddBoxStarts(const ParagraphBoxSource& source, const std::vector<int32_t>& run_starts,
                    int32_t first, int32_t last, int32_t from, int32_t to,
                    std::vector<int32_t>& starts) const;
  void FormatNumberingListBoxes();
  void MeasureTextBoxes();
  // Keeps what the row pass measured of the text before and after the change FormatChangedText
  // found, where that text now is.
  void MoveKeptPieces(PieceMeasures& pieces, const std::vector<int32_t>& old_run_starts,
                      const std::vector<int32_t>& run_starts) const;

  // What FormatChangedText found: the characters before `head` are as before, and so are those of
  // the old text from `tail` on, `delta` characters later now.
  struct UnchangedText {
    int32_t head = 0;
    int32_t tail = 0;
    int32_t delta = 0;
  };
  UnchangedText unchanged_;

  std::array<std::unique_ptr<CharacterFormatterStateBase>, kCharacterFormatterStateCount> states_;
  CharacterFormatterStateBase* state_ = nullptr;
  std::unique_ptr<ParagraphCharacterIterator> iterator_;
  std::vector<BoxInfo> text_box_infos_;  // text boxes waiting for their size, in order
  std::vector<Box*> text_boxes_;         // the same boxes (the collection owns them)
};

// A state of the character pass: which characters its box takes and what box it makes.
class CharacterFormatterStateBase : public FormatterStateBase {
 public:
  explicit CharacterFormatterStateBase(ParagraphCharacterFormatter& formatter)
      : formatter_(formatter) {}

  ParagraphCharacterFormatter& Formatter() const { return formatter_; }
  Paragraph& GetParagraph() const { return formatter_.GetParagraph(); }
  virtual CharacterFormatterState Type() const = 0;
  virtual CharacterFormatterState DashState() const { return CharacterFormatterState::FirstDash; }

  ParagraphIteratorBase& GetIterator() const override { return formatter_.Iterator(); }
  BoxMeasurer& Measurer() const override { return formatter_.Measurer(); }
  bool FormattingComplete() const override { return false; }
  StateContinueFormatResult AppendBox(BoxInfo& box_info) override;
  void MeasureBoxContent(BoxInfo& /*box_info*/) override {}
  CompleteFormattingResult FinishParagraph() override;
  CompleteFormattingResult FinishSection() override;
  void OnRunFinished(ParagraphIteratorBase& /*iterator*/) override {}

  virtual bool FormatNextBox();
  void ChangeFormatterState(CharacterFormatterState state_type) {
    formatter_.ChangeState(state_type);
  }
  CharacterFormatterState GetNextState();
  void SwitchToNextState() { ChangeFormatterState(GetNextState()); }

 protected:
  // The box this state makes for the box info; null for states that make none.
  virtual Ref<Box> CreateBox(const BoxInfo& box_info) = 0;
  // Whether the box is measured now (text boxes wait for the end of the paragraph).
  virtual bool MeasuredAtOnce(const Box& box, const BoxInfo& box_info) const;
  void AppendBoxCore(BoxInfo& box_info);
  void AddBox(Box& box, BoxInfo& box_info, bool measured);
  void AddMarkBox(Ref<Box> box, bool section);

 private:
  ParagraphCharacterFormatter& formatter_;
};

}  // namespace qw
