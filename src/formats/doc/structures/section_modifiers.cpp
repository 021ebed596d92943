#include "formats/doc/structures/section_modifiers.h"

#include <algorithm>
#include <array>

#include "formats/core/code_table.h"
#include "model/core/unit_converters.h"

namespace qw::doc {
namespace {

// The factory gives every section modifier its section info before it applies.
SectionInfo& Info(PropertyContainer& container) {
  return RecordOf<&PropertyContainer::section_info, ChangeActionType::Section>(container);
}

int32_t Convert(const PropertyContainer& container, int32_t twips) {
  return container.UnitConverter().TwipsToModelUnits(twips);
}

constexpr auto kSectionStartTypes =
    MakeCodeTable<RichEditSectionStartType>({{0, RichEditSectionStartType::Continuous},
                                             {1, RichEditSectionStartType::Column},
                                             {2, RichEditSectionStartType::NextPage},
                                             {3, RichEditSectionStartType::EvenPage},
                                             {4, RichEditSectionStartType::OddPage}},
                                            RichEditSectionStartType::OddPage, 2);

// Unlike a cell's, a section's code 2 is Both.
constexpr auto kSectionVerticalAlignments =
    MakeCodeTable<VerticalAlignment>({{0, VerticalAlignment::Top},
                                      {1, VerticalAlignment::Center},
                                      {2, VerticalAlignment::Both},
                                      {3, VerticalAlignment::Bottom}},
                                     VerticalAlignment::Bottom, 0);

constexpr std::array<char16_t, 5> kChapterSeparators = {0x001F, u'.', u':', 0x2014, 0x2013};

}  // namespace

RichEditSectionStartType DocToSectionStartType(uint8_t value) {
  return kSectionStartTypes.ValueOf(value);
}

uint8_t SectionStartTypeToDoc(RichEditSectionStartType value) {
  return kSectionStartTypes.CodeOf(value);
}

VerticalAlignment DocToSectionVerticalAlignment(uint8_t value) {
  return kSectionVerticalAlignments.ValueOf(value);
}

uint8_t SectionVerticalAlignmentToDoc(VerticalAlignment value) {
  return kSectionVerticalAlignments.CodeOf(value);
}

char16_t DocToChapterSeparator(uint8_t value) {
  return value < kChapterSeparators.size() ? kChapterSeparators[value] : 0;
}

uint8_t ChapterSeparatorToDoc(char16_t value) {
  for (uint8_t i = 1; i < kChapterSeparators.size(); ++i)
    if (kChapterSeparators[i] == value) return i;
  return 0;
}

namespace {

using S = SectionInfo;

// A length in twips into a field of one of the section's records, in model units.
template <typename Record, Record S::*Part, int32_t Record::*Field>
void ApplyLength(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  Info(container).*Part.*Field = Convert(container, IntValue(value));
}

// A page margin: the page is no longer of a named paper kind.
template <int32_t MarginsInfo::*Field>
void ApplyMargin(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  SectionInfo& info = Info(container);
  info.section_margins.*Field = Convert(container, IntValue(value));
  info.section_page.paper_kind = RichEditPaperKind::Custom;
}

// A number or switch kept as the file gives it.
template <typename Record, Record S::*Part, typename T, T Record::*Field>
void ApplyValue(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  Info(container).*Part.*Field = static_cast<T>(IntValue(value));
}

void ApplyEqualWidthColumns(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  ColumnsInfo& columns = Info(container).section_columns;
  if (columns.column_count != 1) columns.equal_width_columns = IntValue(value) != 0;
}

void ApplyNumberingFormat(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  Info(container).section_page_numbering.numbering_format =
      DocToNumberingFormat(static_cast<uint8_t>(IntValue(value)));
}

void ApplyUseStartingPageNumber(PropertyContainer& container, const ModifierValue& value,
                                ByteReader*) {
  Info(container).section_page_numbering.SetContinueNumbering(IntValue(value) == 0);
}

template <FootNoteInfo S::*Note>
void ApplyNotePosition(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  (Info(container).*Note).position = DocToFootNotePosition(static_cast<uint8_t>(IntValue(value)));
}

template <FootNoteInfo S::*Note>
void ApplyNoteRestart(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  (Info(container).*Note).numbering_restart_type =
      DocToNumberingRestartType(static_cast<uint8_t>(IntValue(value)));
}

template <FootNoteInfo S::*Note>
void ApplyNoteStart(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  (Info(container).*Note).starting_number = IntValue(value);
}

template <FootNoteInfo S::*Note>
void ApplyNoteFormat(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  (Info(container).*Note).numbering_format =
      DocToNumberingFormat(static_cast<uint8_t>(IntValue(value)));
}

void ApplyPageOrientation(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  Info(container).section_page.landscape = IntValue(value) == 2;
}

void ApplyStartType(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  Info(container).section_general_settings.start_type =
      DocToSectionStartType(static_cast<uint8_t>(IntValue(value)));
}

void ApplyTextDirection(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  Info(container).section_general_settings.text_direction =
      IntValue(value) != 0 ? TextDirection::TopToBottomRightToLeft
                           : TextDirection::LeftToRightTopToBottom;
}

void ApplyVerticalTextAlignment(PropertyContainer& container, const ModifierValue& value,
                                ByteReader*) {
  Info(container).section_general_settings.vertical_text_alignment =
      DocToSectionVerticalAlignment(static_cast<uint8_t>(IntValue(value)));
}

void ApplyChapterSeparator(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  if (const char16_t separator = DocToChapterSeparator(static_cast<uint8_t>(IntValue(value))))
    Info(container).section_page_numbering.chapter_separator = separator;
}

void ApplyLineNumberingRestart(PropertyContainer& container, const ModifierValue& value,
                               ByteReader*) {
  const int32_t code = IntValue(value);
  Info(container).section_line_numbering.numbering_restart_type =
      code == 0   ? RichEditLineNumberingRestart::NewPage
      : code == 1 ? RichEditLineNumberingRestart::NewSection
                  : RichEditLineNumberingRestart::Continuous;
}

void ApplyGutter(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  Info(container).section_margins.gutter_alignment =
      IntValue(value) == 1 ? SectionGutterAlignment::Right : SectionGutterAlignment::Left;
}

// A negative or huge operand from a file still gives a usable number of columns.
void ApplyColumnCount(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  ColumnsInfo& columns = Info(container).section_columns;
  const int32_t count = std::clamp(IntValue(value), 1, kMaxSectionColumnCount);
  columns.column_count = count;
  columns.columns.resize(static_cast<size_t>(count));
}

// A column past the section's count changes nothing.
template <int32_t ColumnInfo::*Field>
void ApplyColumnValue(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  const ColumnValueOperand& column = std::get<ColumnValueOperand>(value);
  ColumnInfoCollection& columns = Info(container).section_columns.columns;
  if (column.column_index < columns.size()) columns[column.column_index].*Field = column.value;
}

void ApplyStartLineNumber(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  Info(container).section_line_numbering.starting_line_number = IntValue(value);
}

using K = OperandKind;
using G = GeneralSectionInfo;
using N = PageNumberingInfo;
using L = LineNumberingInfo;
namespace op = section_opcodes;
constexpr ChangeActionType kSection = ChangeActionType::Section;

constexpr ModifierEntry kSectionModifiers[] = {
    {op::kLeftMargin, K::Short, kSection, ApplyMargin<&MarginsInfo::left>},
    {op::kRightMargin, K::Short, kSection, ApplyMargin<&MarginsInfo::right>},
    {op::kTopMargin, K::Short, kSection, ApplyMargin<&MarginsInfo::top>},
    {op::kBottomMargin, K::Short, kSection, ApplyMargin<&MarginsInfo::bottom>},
    {op::kGutter, K::Short, kSection,
     ApplyLength<MarginsInfo, &S::section_margins, &MarginsInfo::gutter>},
    {op::kHeaderOffset, K::Short, kSection,
     ApplyLength<MarginsInfo, &S::section_margins, &MarginsInfo::header_offset>},
    {op::kFooterOffset, K::Short, kSection,
     ApplyLength<MarginsInfo, &S::section_margins, &MarginsInfo::footer_offset>},
    {op::kPageWidth, K::Short, kSection, ApplyLength<PageInfo, &S::section_page, &PageInfo::width>},
    {op::kPageHeight, K::Short, kSection,
     ApplyLength<PageInfo, &S::section_page, &PageInfo::height>},
    {op::kDrawVerticalSeparator, K::Bool, kSection,
     ApplyValue<ColumnsInfo, &S::section_columns, bool, &ColumnsInfo::draw_vertical_separator>},
    {op::kEqualWidthColumns, K::Bool, kSection, ApplyEqualWidthColumns},
    {op::kColumnSpace, K::Short, kSection,
     ApplyValue<ColumnsInfo, &S::section_columns, int32_t, &ColumnsInfo::space>},
    {op::kDifferentFirstPage, K::Bool, kSection,
     ApplyValue<G, &S::section_general_settings, bool, &G::different_first_page>},
    {op::kFirstPagePaperSource, K::Short, kSection,
     ApplyValue<G, &S::section_general_settings, int32_t, &G::first_page_paper_source>},
    {op::kOtherPagePaperSource, K::Short, kSection,
     ApplyValue<G, &S::section_general_settings, int32_t, &G::other_page_paper_source>},
    {op::kOnlyAllowEditingOfFormFields, K::Bool, kSection,
     ApplyValue<G, &S::section_general_settings, bool, &G::only_allow_editing_of_form_fields>},
    {op::kChapterHeaderStyle, K::Byte, kSection,
     ApplyValue<N, &S::section_page_numbering, int32_t, &N::chapter_header_style>},
    {op::kNumberingFormat, K::Byte, kSection, ApplyNumberingFormat},
    {op::kUseStartingPageNumber, K::Bool, kSection, ApplyUseStartingPageNumber},
    {op::kStartingPageNumber, K::Short, kSection,
     ApplyValue<N, &S::section_page_numbering, int32_t, &N::first_page_number>},
    {op::kStartingPageNumberNew, K::Int, kSection,
     ApplyValue<N, &S::section_page_numbering, int32_t, &N::first_page_number>},
    {op::kLineNumberingDistance, K::Short, kSection,
     ApplyValue<L, &S::section_line_numbering, int32_t, &L::distance>},
    {op::kLineNumberingStep, K::Short, kSection,
     ApplyValue<L, &S::section_line_numbering, int32_t, &L::step>},
    {op::kFootNotePosition, K::Byte, kSection, ApplyNotePosition<&S::foot_note>},
    {op::kEndNotePosition, K::Byte, kSection, ApplyNotePosition<&S::end_note>},
    {op::kFootNoteRestart, K::Byte, kSection, ApplyNoteRestart<&S::foot_note>},
    {op::kEndNoteRestart, K::Byte, kSection, ApplyNoteRestart<&S::end_note>},
    {op::kFootNoteStartingNumber, K::Short, kSection, ApplyNoteStart<&S::foot_note>},
    {op::kEndNoteStartingNumber, K::Short, kSection, ApplyNoteStart<&S::end_note>},
    {op::kFootNoteNumberingFormat, K::Short, kSection, ApplyNoteFormat<&S::foot_note>},
    {op::kEndNoteNumberingFormat, K::Short, kSection, ApplyNoteFormat<&S::end_note>},
    {op::kPageOrientation, K::Byte, kSection, ApplyPageOrientation},
    {op::kStartType, K::Byte, kSection, ApplyStartType},
    {op::kTextDirection, K::Byte, kSection, ApplyTextDirection},
    {op::kVerticalTextAlignment, K::Byte, kSection, ApplyVerticalTextAlignment},
    {op::kChapterSeparator, K::Byte, kSection, ApplyChapterSeparator},
    {op::kLineNumberingRestart, K::Byte, kSection, ApplyLineNumberingRestart},
    {op::kRightToLeftGutter, K::Byte, kSection, ApplyGutter},
    // The file stores the column count and the starting line number less one.
    {op::kColumnCount, K::LessOne, kSection, ApplyColumnCount},
    {op::kStartLineNumber, K::LessOne, kSection, ApplyStartLineNumber},
    {op::kColumnWidth, K::ColumnWidth, kSection, ApplyColumnValue<&ColumnInfo::width>},
    {op::kColumnGap, K::ColumnGap, kSection, ApplyColumnValue<&ColumnInfo::space>},
};

}  // namespace

std::span<const ModifierEntry> SectionModifierEntries() { return kSectionModifiers; }

}  // namespace qw::doc
