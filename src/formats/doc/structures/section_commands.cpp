/*
 * Carries out section property modifiers on a property container and lists them for the command
 * factory under their opcodes. For most commands a base class holds the operand; Execute fetches
 * the section info through Info, translates the operand and stores it. Margins, offsets and page
 * sizes pass through Convert, while break, alignment and separator codes use the paired functions
 * here, one for loading and one for saving. Order matters for columns: CommandColumnCount sizes
 * the column list, and the equal-width, column width and column space commands depend on the count
 * or list they find.
 */
#include "formats/doc/structures/section_commands.h"

#include <algorithm>
#include <array>

#include "base/byte_writer.h"
#include "model/core/unit_converters.h"

namespace qw::doc {
namespace {

// The factory gives every section command its section info before it runs.
SectionInfo& Info(PropertyContainer& container) {
  // Covers a container that has no section info yet; the dereference below relies on Update having
  // created it.
  if (!container.section_info) container.Update(ChangeActionTypes{ChangeActionType::Section});
  return *container.section_info;
}

// A twip is 1/1440 inch. The container's own converter is used, so the stored number depends on
// the units of the document model being filled.
int32_t Convert(const PropertyContainer& container, int32_t twips) {
  return container.UnitConverter().TwipsToModelUnits(twips);
}

// Bounds that the two per-column commands apply when they are written; values read from a file are
// not held to them.
constexpr int32_t kMinColumnWidth = 720;
constexpr int32_t kMaxColumnSpace = 31680;
// The index is the code in the file, so the order must not change: code 2 is the colon. Both
// separator functions below work from this one table.
constexpr std::array<char16_t, 5> kChapterSeparators = {0x001F, u'.', u':', 0x2014, 0x2013};

}  // namespace

RichEditSectionStartType DocToSectionStartType(uint8_t value) {
  switch (value) {
    case 0:
      return RichEditSectionStartType::Continuous;
    case 1:
      return RichEditSectionStartType::Column;
    case 2:
      return RichEditSectionStartType::NextPage;
    case 3:
      return RichEditSectionStartType::EvenPage;
    // Code 4 arrives here together with the unknown codes, so a damaged value still gives a usable
    // start type.
    default:
      return RichEditSectionStartType::OddPage;
  }
}

uint8_t SectionStartTypeToDoc(RichEditSectionStartType value) {
  switch (value) {
    case RichEditSectionStartType::Continuous:
      return 0;
    case RichEditSectionStartType::Column:
      return 1;
    case RichEditSectionStartType::NextPage:
      return 2;
    case RichEditSectionStartType::EvenPage:
      return 3;
    case RichEditSectionStartType::OddPage:
      return 4;
  }
  // Reached when the enum holds a value outside its named ones; such a section is saved as a next
  // page break. The switch has no default, which lets a compiler warn when a new enumerator is
  // left out.
  return 2;
}

VerticalAlignment DocToSectionVerticalAlignment(uint8_t value) {
  switch (value) {
    case 0:
      return VerticalAlignment::Top;
    case 1:
      return VerticalAlignment::Center;
    case 2:
      return VerticalAlignment::Both;
    // Code 3 and the unknown codes share this branch.
    default:
      return VerticalAlignment::Bottom;
  }
}

uint8_t SectionVerticalAlignmentToDoc(VerticalAlignment value) {
  switch (value) {
    case VerticalAlignment::Top:
      return 0;
    case VerticalAlignment::Center:
      return 1;
    case VerticalAlignment::Both:
      return 2;
    case VerticalAlignment::Bottom:
      return 3;
  }
  // As in SectionStartTypeToDoc, this serves values outside the named ones, here with the code for
  // top.
  return 0;
}

char16_t DocToChapterSeparator(uint8_t value) {
  // The bound check keeps a code from the file from indexing past the table. The 0 given instead
  // is not a table entry, so callers can tell it from a real separator.
  return value < kChapterSeparators.size() ? kChapterSeparators[value] : 0;
}

uint8_t ChapterSeparatorToDoc(char16_t value) {
  // Starts at 1 because code 0 is also the answer when nothing matches: 0x001F runs through the
  // loop and still gets its own code 0, and a colon gives 2.
  for (uint8_t i = 1; i < kChapterSeparators.size(); ++i)
    if (kChapterSeparators[i] == value) return i;
  return 0;
}

// The plain commands below follow this pattern: Info comes first so that there is a place to store
// to, then the operand kept by the command is translated and stored. The stream parameter stays
// unnamed because the operand is already in the command.
void CommandLeftMargin::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  s.section_margins.left = Convert(c, v);
  // The four edge margins also set the paper kind to Custom, so a kind stored before them does not
  // survive.
  s.section_page.paper_kind = RichEditPaperKind::Custom;
}

void CommandRightMargin::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  s.section_margins.right = Convert(c, v);
  s.section_page.paper_kind = RichEditPaperKind::Custom;
}

void CommandTopMargin::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  s.section_margins.top = Convert(c, v);
  s.section_page.paper_kind = RichEditPaperKind::Custom;
}

void CommandBottomMargin::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  s.section_margins.bottom = Convert(c, v);
  s.section_page.paper_kind = RichEditPaperKind::Custom;
}

void CommandGutter::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  // The gutter is converted like the edge margins but leaves the paper kind as it is.
  s.section_margins.gutter = Convert(c, v);
}

void CommandHeaderOffset::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  s.section_margins.header_offset = Convert(c, v);
}

void CommandFooterOffset::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  s.section_margins.footer_offset = Convert(c, v);
}

void CommandPageWidth::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  s.section_page.width = Convert(c, v);
}

void CommandPageHeight::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  // Width and height are stored as they come. Landscape is a flag of its own, set by
  // CommandPageOrientation, and neither command swaps the two sizes.
  s.section_page.height = Convert(c, v);
}

void CommandDrawVerticalSeparator::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  s.section_columns.draw_vertical_separator = v;
}

void CommandEqualWidthColumns::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  // With a single column the flag keeps its earlier value. The test sees the count at this moment,
  // so a CommandColumnCount that runs later is not taken into account.
  if (s.section_columns.column_count != 1) s.section_columns.equal_width_columns = v;
}

void CommandColumnSpace::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  // One space for the columns as a whole; CommandNotEvenlyColumnsSpace stores one for a single
  // column.
  s.section_columns.space = v;
}

void CommandDifferentFirstPage::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  s.section_general_settings.different_first_page = v;
}

void CommandFirstPagePaperSource::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  s.section_general_settings.first_page_paper_source = v;
}

void CommandOtherPagePaperSource::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  s.section_general_settings.other_page_paper_source = v;
}

void CommandOnlyAllowEditingOfFormFields::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  s.section_general_settings.only_allow_editing_of_form_fields = v;
}

void CommandChapterHeaderStyle::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  s.section_page_numbering.chapter_header_style = v;
}

void CommandNumberingFormat::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  // Page numbers and notes share this conversion, so a change to its codes reaches all three.
  s.section_page_numbering.numbering_format = DocToNumberingFormat(v);
}

void CommandUseStartingPageNumber::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  // The sense is turned round: the file says whether to start at a given number, the model whether
  // to go on from the section before. True therefore stores false.
  s.section_page_numbering.SetContinueNumbering(!v);
}

void CommandStartingPageNumber::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  // The number is stored whether or not numbering restarts; CommandUseStartingPageNumber sets that
  // flag separately, so the two may come in either order.
  s.section_page_numbering.first_page_number = v;
}

void CommandStartingPageNumberNew::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  // Writes the same field as CommandStartingPageNumber. When a section carries both, the one that
  // runs last wins.
  s.section_page_numbering.first_page_number = v;
}

void CommandLineNumberingDistance::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  s.section_line_numbering.distance = v;
}

void CommandStep::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  s.section_line_numbering.step = v;
}

void CommandFootNotePosition::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  // Foot notes and end notes use the same position codes and differ in the target alone.
  s.foot_note.position = DocToFootNotePosition(v);
}

void CommandEndNotePosition::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  s.end_note.position = DocToFootNotePosition(v);
}

void CommandFootNoteNumberingRestartType::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  // This restart type belongs to the notes; line numbers have their own codes in
  // CommandNumberingRestartType.
  s.foot_note.numbering_restart_type = DocToNumberingRestartType(v);
}

void CommandEndNoteNumberingRestartType::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  s.end_note.numbering_restart_type = DocToNumberingRestartType(v);
}

void CommandFootNoteStartingNumber::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  s.foot_note.starting_number = v;
}

void CommandEndNoteStartingNumber::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  s.end_note.starting_number = v;
}

void CommandFootNoteNumberingFormat::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  // The operand is wider than the byte the conversion takes, so the low byte alone counts: 0x0102
  // is treated as 2.
  s.foot_note.numbering_format = DocToNumberingFormat(static_cast<uint8_t>(v));
}

void CommandEndNoteNumberingFormat::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  s.end_note.numbering_format = DocToNumberingFormat(static_cast<uint8_t>(v));
}

void CommandPageOrientation::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  // Landscape needs exactly 2; 0, 1 and anything else give portrait.
  s.section_page.landscape = v == 2;
}

void CommandStartType::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  s.section_general_settings.start_type = DocToSectionStartType(v);
}

void CommandTextDirection::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  // Any value but 0 selects vertical text, so the different non-zero codes are not kept apart.
  s.section_general_settings.text_direction =
      v != 0 ? TextDirection::TopToBottomRightToLeft : TextDirection::LeftToRightTopToBottom;
}

void CommandVerticalTextAlignment::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  s.section_general_settings.vertical_text_alignment = DocToSectionVerticalAlignment(v);
}

void CommandChapterSeparator::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  // Code 0 gives 0x001F, which is not zero and is stored. Code 5 or more gives 0, and the
  // separator already in the section stays.
  if (const char16_t sep = DocToChapterSeparator(v))
    s.section_page_numbering.chapter_separator = sep;
}

void CommandNumberingRestartType::Execute(PropertyContainer& c, ByteReader*) {
  SectionInfo& s = Info(c);
  [[maybe_unused]] const auto v = Value();
  // Code 0 restarts on a new page and 1 in a new section; 2 and unknown codes count on without a
  // restart.
  s.section_line_numbering.numbering_restart_type = v == 0 ? RichEditLineNumberingRestart::NewPage
                                                    : v == 1
                                                        ? RichEditLineNumberingRestart::NewSection
                                                        : RichEditLineNumberingRestart::Continuous;
}

void CommandRTLGutter::Read(std::span<const uint8_t> operand) {
  // An empty operand counts as 0, which Execute turns into a left gutter.
  value_ = operand.empty() ? 0 : operand[0];
}

void CommandRTLGutter::Execute(PropertyContainer& c, ByteReader*) {
  // Exactly 1 means right; another byte gives left, though Value() still reports the byte as read.
  Info(c).section_margins.gutter_alignment =
      value_ == 1 ? SectionGutterAlignment::Right : SectionGutterAlignment::Left;
}

void CommandRTLGutter::Write(ByteWriter& writer) {
  // The byte goes out unchanged, so an operand read from a file is written back as it was, even
  // when it is neither 0 nor 1.
  const uint8_t operand[] = {value_};
  WriteModifier(writer, operand);
}

void CommandRTLGutter::SetGutterAlignment(SectionGutterAlignment value) {
  // There is no else branch on purpose of effect: an alignment that is neither Left nor Right
  // passes both tests and changes nothing.
  if (value == SectionGutterAlignment::Left) value_ = 0;
  if (value == SectionGutterAlignment::Right) value_ = 1;
}

// Operand 0 gives 1 column and 2 gives 3, while -5 is raised to 1 and 200 is cut to 63. The
// commands for single columns ignore an index past the list, so this one has to run before them.
void CommandColumnCount::Execute(PropertyContainer& c, ByteReader*) {
  ColumnsInfo& columns = Info(c).section_columns;
  // A negative or huge operand from a file still gives a usable number of columns.
  const int32_t count = std::clamp(Value() + 1, 1, kMaxSectionColumnCount);
  columns.column_count = count;
  // The list always matches the count. Columns that remain keep their width and space, those past
  // the new count are lost, and added ones start with default values.
  columns.columns.resize(static_cast<size_t>(count));
}

void CommandColumnCount::Write(ByteWriter& writer) {
  SetValue(Value() - 1);
  CommandShortPropertyValueBase::Write(writer);
}

void CommandColumnValueBase::Read(std::span<const uint8_t> operand) {
  // A short operand leaves index and value as they were, instead of reading past its end.
  if (operand.size() < 3) return;
  column_index_ = operand[0];
  // The value is stored low byte first: 01 D0 02 means column 1 and 0x02D0, which is 720. The cast
  // to int16_t makes values from 0x8000 up negative.
  value_ = static_cast<int16_t>(operand[1] | operand[2] << 8);
}

void CommandColumnValueBase::Write(ByteWriter& writer) {
  // The clamped value is kept in the command, so after writing, the getters return what went into
  // the file.
  value_ = ClampedValue(value_);
  const auto bits = static_cast<uint16_t>(value_);
  // Writes the opcode itself, then index and value, five bytes in all. No size byte comes between,
  // in line with the three bytes Read expects.
  writer.WriteUInt16Le(OwnOpcode());
  writer.WriteUInt8(column_index_);
  writer.WriteUInt16Le(bits);
}

void CommandColumnWidth::Execute(PropertyContainer& c, ByteReader*) {
  ColumnInfoCollection& columns = Info(c).section_columns.columns;
  // An index past the current list is ignored and adds no column. With two columns, index 2 has no
  // effect.
  if (ColumnIndex() < columns.size()) columns[ColumnIndex()].width = value_;
}

int32_t CommandColumnWidth::ClampedValue(int32_t value) const {
  // There is a lower bound alone: 500 becomes 720 and 3000 stays.
  return std::max(value, kMinColumnWidth);
}

void CommandNotEvenlyColumnsSpace::Execute(PropertyContainer& c, ByteReader*) {
  ColumnInfoCollection& columns = Info(c).section_columns.columns;
  // Relies on the list size in the same way as CommandColumnWidth.
  if (ColumnIndex() < columns.size()) columns[ColumnIndex()].space = value_;
}

int32_t CommandNotEvenlyColumnsSpace::ClampedValue(int32_t value) const {
  // A space may be 0 but not negative: -10 becomes 0 and 40000 becomes 31680.
  return std::clamp(value, 0, kMaxColumnSpace);
}

void CommandStartLineNumber::Execute(PropertyContainer& c, ByteReader*) {
  Info(c).section_line_numbering.starting_line_number = Value() + 1;
}

void CommandStartLineNumber::Write(ByteWriter& writer) {
  // The file's value is one less; the command keeps its own, so that writing it again writes the
  // same bytes.
  const int32_t value = Value();
  // With 5 in the command, the base class sees and writes 4; the last statement puts 5 back.
  SetValue(value - 1);
  CommandShortPropertyValueBase::Write(writer);
  SetValue(value);
}

void RegisterSectionCommands() {
  // Pairs each opcode with the class built for it. The leading digit goes with the operand's size:
  // 0x3 belongs to the one-byte commands, 0x5, 0x9 and 0xB to the 16-bit ones, 0x7 to the wider
  // starting page number and 0xF to the three bytes of the column commands. A new entry needs a
  // base class that reads the size its opcode implies.
  static const CommandClass kClasses[] = {
      CommandClassOf<CommandLeftMargin>(0xB021),
      CommandClassOf<CommandRightMargin>(0xB022),
      CommandClassOf<CommandTopMargin>(0x9023),
      CommandClassOf<CommandBottomMargin>(0x9024),
      CommandClassOf<CommandGutter>(0xB025),
      CommandClassOf<CommandHeaderOffset>(0xB017),
      CommandClassOf<CommandFooterOffset>(0xB018),
      CommandClassOf<CommandPageWidth>(0xB01F),
      CommandClassOf<CommandPageHeight>(0xB020),
      CommandClassOf<CommandDrawVerticalSeparator>(0x3019),
      CommandClassOf<CommandEqualWidthColumns>(0x3005),
      CommandClassOf<CommandColumnSpace>(0x900C),
      CommandClassOf<CommandDifferentFirstPage>(0x300A),
      CommandClassOf<CommandFirstPagePaperSource>(0x5007),
      CommandClassOf<CommandOtherPagePaperSource>(0x5008),
      CommandClassOf<CommandOnlyAllowEditingOfFormFields>(0x3006),
      CommandClassOf<CommandChapterHeaderStyle>(0x3001),
      CommandClassOf<CommandNumberingFormat>(0x300E),
      CommandClassOf<CommandUseStartingPageNumber>(0x3011),
      CommandClassOf<CommandStartingPageNumber>(0x501C),
      CommandClassOf<CommandStartingPageNumberNew>(0x7044),
      CommandClassOf<CommandLineNumberingDistance>(0x9016),
      CommandClassOf<CommandStep>(0x5015),
      CommandClassOf<CommandFootNotePosition>(0x303B),
      CommandClassOf<CommandEndNotePosition>(0x303D),
      CommandClassOf<CommandFootNoteNumberingRestartType>(0x303C),
      CommandClassOf<CommandEndNoteNumberingRestartType>(0x303E),
      CommandClassOf<CommandFootNoteStartingNumber>(0x503F),
      CommandClassOf<CommandEndNoteStartingNumber>(0x5041),
      CommandClassOf<CommandFootNoteNumberingFormat>(0x5040),
      CommandClassOf<CommandEndNoteNumberingFormat>(0x5042),
      CommandClassOf<CommandPageOrientation>(0x301D),
      CommandClassOf<CommandStartType>(0x3009),
      CommandClassOf<CommandTextDirection>(0x3228),
      CommandClassOf<CommandVerticalTextAlignment>(0x301A),
      CommandClassOf<CommandChapterSeparator>(0x3000),
      CommandClassOf<CommandNumberingRestartType>(0x3013),
      CommandClassOf<CommandRTLGutter>(0x322A),
      CommandClassOf<CommandColumnCount>(0x500B),
      CommandClassOf<CommandColumnWidth>(0xF203),
      CommandClassOf<CommandNotEvenlyColumnsSpace>(0xF204),
      CommandClassOf<CommandStartLineNumber>(0x501B),
  };
  // A class left out of the list is not registered here, however complete its methods are.
  CommandFactory::RegisterCommandClasses(kClasses);
}

}  // namespace qw::doc
