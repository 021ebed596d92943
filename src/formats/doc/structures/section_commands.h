// The section property modifiers (SEPX): each stores one value of the section info of a property
// container. The factory creates the section info, with the document's note defaults, before the
// first of them runs.
#pragma once

#include <cstdint>

#include "formats/doc/structures/command_factory.h"

namespace qw::doc {

// The break code of a section start (bkc) both ways: 0 continuous, 1 column, 2 next page, 3 even
// page, anything else odd page.
[[nodiscard]] RichEditSectionStartType DocToSectionStartType(uint8_t value);
// Undoes the function above for 0 to 4. An unknown code such as 9 loads as odd page and is saved
// as 4, so it does not survive a round trip.
[[nodiscard]] uint8_t SectionStartTypeToDoc(RichEditSectionStartType value);
// 0 top, 1 center, 2 both, anything else bottom.
[[nodiscard]] VerticalAlignment DocToSectionVerticalAlignment(uint8_t value);
// Undoes the function above for 0 to 3; a higher code comes back as 3.
[[nodiscard]] uint8_t SectionVerticalAlignmentToDoc(VerticalAlignment value);
// The chapter separator of page numbers; 0 for a code above 4 (the separator stays).
[[nodiscard]] char16_t DocToChapterSeparator(uint8_t value);
// Gives 0 for a character that is not among the separators, the same code as for 0x001F.
[[nodiscard]] uint8_t ChapterSeparatorToDoc(char16_t value);

// The most columns a section has.
inline constexpr int32_t kMaxSectionColumnCount = 63;

// Adds the section commands to the opcode table.
void RegisterSectionCommands();

// Holds the margin in twips as the file does. The conversion to model units happens in Execute, so
// Value() must not be taken for a model length.
class CommandLeftMargin final : public CommandShortPropertyValueBase {
 public:
  // Names the part of the container the command changes. It is the same kind that Execute uses to
  // create missing section info, and the commands in this header agree on it.
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// Works as the left margin does, on the right edge, and also sets the paper kind to Custom.
class CommandRightMargin final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// Twips again; running it touches the top margin and the paper kind, and no other margin.
class CommandTopMargin final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// Completes the four edge margins, which can run in any order because none reads what another
// stored.
class CommandBottomMargin final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// The extra binding space in twips. Its side is a separate command, CommandRTLGutter.
class CommandGutter final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// A distance in twips, stored beside the margins and independent of the top margin.
class CommandHeaderOffset final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// The footer's counterpart of the header offset, converted in the same way.
class CommandFooterOffset final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// The page width in twips; the value is not checked against the margins or the columns.
class CommandPageWidth final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// The page height in twips. Like the width, it is stored without a look at the orientation.
class CommandPageHeight final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// A flag copied into the column settings as it is, whatever the number of columns.
class CommandDrawVerticalSeparator final : public CommandBoolPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// Has an effect when the section has more than one column at the time it runs, so the column count
// should come first.
class CommandEqualWidthColumns final : public CommandBoolPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// The common space between columns. It does not touch the spaces stored for single columns.
class CommandColumnSpace final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// Says whether the first page differs; the headers and footers themselves are not part of this
// command.
class CommandDifferentFirstPage final : public CommandBoolPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// The paper source of the first page, kept as the bare number from the file without a check or
// translation.
class CommandFirstPagePaperSource final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// The paper source for the pages after the first, a bare number too. The two sources are stored
// apart, so setting one leaves the other.
class CommandOtherPagePaperSource final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// A flag of the section's general settings. It is stored here and enforces nothing by itself.
class CommandOnlyAllowEditingOfFormFields final : public CommandBoolPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// The heading style whose number goes into page numbers, stored untranslated; the character placed
// after it comes from CommandChapterSeparator.
class CommandChapterHeaderStyle final : public CommandBytePropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// The format of page numbers as a one-byte code, translated when the command runs and not when it
// is read.
class CommandNumberingFormat final : public CommandBytePropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// True means that numbering starts at the stored first page number. The model keeps the opposite
// flag, so the value is inverted when applied.
class CommandUseStartingPageNumber final : public CommandBoolPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// The 16-bit form of the first page number. It does not switch restarting on;
// CommandUseStartingPageNumber does that.
class CommandStartingPageNumber final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// The same setting with a wider operand, for numbers that the 16-bit form cannot hold.
class CommandStartingPageNumberNew final : public CommandIntPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// The distance between line numbers and text, stored as the operand gives it.
class CommandLineNumberingDistance final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// The step of line numbering, stored unchecked, so a reader of the section info has to be ready
// for 0.
class CommandStep final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// A one-byte position code for foot notes; the command keeps the code and the section info gets
// the translated value.
class CommandFootNotePosition final : public CommandBytePropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// The same code for end notes. It changes the end note settings alone, so both kinds of note can
// stand in different places.
class CommandEndNotePosition final : public CommandBytePropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// Says when foot note numbers begin again, as a one-byte code translated on Execute.
class CommandFootNoteNumberingRestartType final : public CommandBytePropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// Says the same for end notes, independently of the foot notes.
class CommandEndNoteNumberingRestartType final : public CommandBytePropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// The first foot note number. Unlike the starting line number, it is stored without adding one.
class CommandFootNoteStartingNumber final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// The first end note number, also taken as it stands.
class CommandEndNoteStartingNumber final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// A 16-bit operand here, while page numbers use one byte for the same kind of code; Execute
// narrows it before translating.
class CommandFootNoteNumberingFormat final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// The end note form of the command above, with the same narrowing.
class CommandEndNoteNumberingFormat final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// Stored as a code and not as a flag: 2 is landscape. Testing Value() for non-zero would take 1
// for landscape as well.
class CommandPageOrientation final : public CommandBytePropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// The one-byte break code of the section, translated by DocToSectionStartType when the command
// runs.
class CommandStartType final : public CommandBytePropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// Distinguishes two directions: 0 is horizontal text from left to right, another code is vertical
// text with lines from right to left.
class CommandTextDirection final : public CommandBytePropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// Where text stands between the top and bottom of the page, translated by
// DocToSectionVerticalAlignment.
class CommandVerticalTextAlignment final : public CommandBytePropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// An unknown code leaves the section's separator alone, so running this command does not promise a
// change.
class CommandChapterSeparator final : public CommandBytePropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// Concerns line numbers, unlike the two restart commands for notes.
class CommandNumberingRestartType final : public CommandBytePropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// Derives from PropertyModifier directly and therefore handles its byte itself in Read and Write,
// where the commands above leave that to a value base class.
class CommandRTLGutter final : public PropertyModifier {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Read(std::span<const uint8_t> operand) override;
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  void Write(ByteWriter& writer) override;
  // Left stores 0, Right 1; other alignments keep the byte.
  void SetGutterAlignment(SectionGutterAlignment value);
  uint8_t Value() const { return value_; }

 private:
  // Starts at 0, so a new command that is written without being set stands for a left gutter.
  uint8_t value_ = 0;
};

// The operand is the column count minus one; the count is kept within 1 to 63 columns.
class CommandColumnCount final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  // The writer sets the number of columns: one less is written.
  void Write(ByteWriter& writer) override;
};

// A column's index and a 16-bit value, without a size byte.
class CommandColumnValueBase : public PropertyModifier {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  // Keeps the old index and value when the operand has fewer than three bytes.
  void Read(std::span<const uint8_t> operand) override;
  void Write(ByteWriter& writer) override;
  uint8_t ColumnIndex() const { return column_index_; }
  // The index is zero-based and is not checked here; one past the section's columns has no effect
  // when the command runs.
  void SetColumnIndex(uint8_t value) { column_index_ = value; }

 protected:
  // The value as written, clamped as the format allows.
  virtual int32_t ClampedValue(int32_t value) const = 0;
  // Wider than the 16 bits in the file, so a setter can hold a larger model value until Write
  // clamps it.
  int32_t value_ = 0;

 private:
  uint8_t column_index_ = 0;
};

// Shares reading and writing with the base class and adds the target field and the lower bound of
// 720.
class CommandColumnWidth final : public CommandColumnValueBase {
 public:
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  int32_t ColumnWidth() const { return value_; }
  // Takes the value as given; a width below the minimum is raised on writing, not here.
  void SetColumnWidth(int32_t value) { value_ = value; }

 private:
  int32_t ClampedValue(int32_t value) const override;
};

// The space that belongs to one column, for sections whose columns are not spaced evenly. Its
// written range is 0 to 31680.
class CommandNotEvenlyColumnsSpace final : public CommandColumnValueBase {
 public:
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  int32_t ColumnSpace() const { return value_; }
  // Out-of-range values are accepted here too and are brought into range by Write.
  void SetColumnSpace(int32_t value) { value_ = value; }

 private:
  int32_t ClampedValue(int32_t value) const override;
};

// The file stores the starting line number minus one.
class CommandStartLineNumber final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Section; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  // Expects the real starting number in the command and leaves it there afterwards, so the call
  // may be repeated.
  void Write(ByteWriter& writer) override;
};

}  // namespace qw::doc
