/*
 * Turns the formatting of text runs, list levels, inline pictures, paragraphs and sections into
 * byte strings of property modifiers, an opcode followed by its operand. Each creating method
 * gathers its modifiers in a local ByteWriter and returns the bytes, so nothing is carried from
 * one call to the next. Character and paragraph values mostly go out when their use option is set,
 * which leaves the rest to the style, while a section has no such options here and writes nearly
 * all of its values. Order matters where one modifier builds on another: a character style comes
 * before the run's own values, and a list level before its list. The model is only read; the
 * const_casts are there to reach accessors that are not const.
 */
#include "formats/doc/export/property_actions.h"

#include <algorithm>
#include <cmath>

#include "base/byte_writer.h"
#include "formats/doc/structures/character_modifiers.h"
#include "formats/doc/structures/frame_modifiers.h"
#include "formats/doc/structures/paragraph_modifiers.h"
#include "formats/doc/structures/property_modifiers.h"
#include "formats/doc/structures/section_modifiers.h"
#include "model/core/custom_document_model.h"
#include "model/core/unit_converters.h"
#include "model/document/section.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/frame_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/styles.h"

namespace qw::doc {
namespace {

namespace ch = character_opcodes;

// The complex-script forms of bold, italic, font and size: Word and LibreOffice draw right-to-left
// and other complex-script text with these, so they repeat the run's own values, which the model
// keeps for all of its text.
constexpr uint16_t kComplexScriptBold = 0x085C;
constexpr uint16_t kComplexScriptItalic = 0x085D;
constexpr uint16_t kComplexScriptFontName = 0x4A5E;
constexpr uint16_t kComplexScriptFontSize = 0x4A61;

// The reader keeps none of them, so they are written by their operand size alone.
void WriteComplexScriptFlag(ByteWriter& writer, uint16_t opcode, bool value) {
  // The top three bits of an opcode give its operand size: 0x085C >> 13 is 0, a flag of one byte,
  // so exactly one byte must follow.
  const uint8_t operand[] = {static_cast<uint8_t>(value ? 1 : 0)};
  writer.WriteBytes(BuildPropertyModifier(opcode, operand));
}

// For opcodes such as 0x4A61, whose top bits (0x4A61 >> 13 is 2) call for a two-byte operand. The
// low byte goes first: a font index of 300 is 0x012C and is written as 2C 01. Just the low 16 bits
// of the value are kept.
void WriteComplexScriptWord(ByteWriter& writer, uint16_t opcode, int32_t value) {
  const auto word = static_cast<uint16_t>(value);
  const uint8_t operand[] = {static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8)};
  writer.WriteBytes(BuildPropertyModifier(opcode, operand));
}

// Type and words-only share one code, so the modifier has to be built from both fields even when
// only one of them has changed.
void WriteUnderline(ByteWriter& writer, const qw::CharacterFormattingInfo& info) {
  WriteModifier(writer, ch::kUnderline,
                int32_t{UnderlineCode(info.font_underline_type, info.underline_words_only)});
}

// A false flag is written as an explicit 0 and not left out, so that direct formatting can switch
// off what a style switches on.
void WriteFlag(ByteWriter& writer, uint16_t opcode, bool value) {
  WriteModifier(writer, opcode, int32_t{value ? 1 : 0});
}

}  // namespace

// A null info is allowed: the run then has no values of its own, though a style reference and the
// special mark can still be written. The font index must be resolved by the caller, since the font
// name in the info is not looked at here.
CharacterPropertiesActions::CharacterPropertiesActions(const CustomDocumentModel& model,
                                                       const qw::CharacterFormattingInfo* info,
                                                       CharacterFormattingOptions options,
                                                       int32_t font_index)
    : model_(model), info_(info), options_(options), font_index_(font_index) {}

// The size a run gets when neither it nor a style of its own names one. The default paragraph
// style wins if it sets a size itself; otherwise, or when there is no such style, the document's
// default character properties supply it.
int32_t CharacterPropertiesActions::DefaultDoubleFontSize() const {
  auto& styles = const_cast<CustomDocumentModel&>(model_).ParagraphStyles();
  if (const auto* normal = static_cast<const ParagraphStyle*>(styles.DefaultItemBase())) {
    const CharacterFormattingBase& own = normal->CharacterProperties().Info();
    if (own.Options().GetValue(UsedCharacterFormattingOption::UseDoubleFontSize))
      return own.Info().double_font_size;
  }
  return const_cast<CustomDocumentModel&>(model_)
      .DefaultCharacterProperties()
      .Info()
      .Info()
      .double_font_size;
}

// Writes the run's own values in a fixed sequence. With default_font_size set, a size is written
// even if the run does not use one. A null info writes nothing at all, not even that default size.
void CharacterPropertiesActions::WriteProperties(ByteWriter& writer, bool default_font_size) {
  if (info_ == nullptr) return;
  const qw::CharacterFormattingInfo& info = *info_;
  auto used = [&](UsedCharacterFormattingOption option) { return options_.GetValue(option); };
  using O = UsedCharacterFormattingOption;
  if (used(O::UseAllCaps)) WriteFlag(writer, ch::kAllCaps, info.all_caps);
  // Both 0 and 0x00FFFFFF count as no background, so a run with either of them gets no shading
  // modifier even though the option is used.
  if (used(O::UseBackColor) && info.back_color != 0 && info.back_color != 0x00FFFFFF) {
    ShadingDescriptor shading;
    shading.SetBackgroundColor(info.back_color);
    WriteModifier(writer, ch::kBackColor, shading);
  }
  if (used(O::UseForeColor)) WriteModifier(writer, ch::kForeColor, ColorReference(info.fore_color));
  if (used(O::UseUnderlineColor))
    WriteModifier(writer, ch::kUnderlineColor, ColorReference(info.underline_color));
  if (used(O::UseFontBold)) {
    WriteFlag(writer, ch::kBold, info.font_bold);
    WriteComplexScriptFlag(writer, kComplexScriptBold, info.font_bold);
  }
  if (used(O::UseFontItalic)) {
    WriteFlag(writer, ch::kItalic, info.font_italic);
    WriteComplexScriptFlag(writer, kComplexScriptItalic, info.font_italic);
  }
  if (used(O::UseFontName)) {
    // The model has one font for the whole run while the format has a slot for each kind of
    // character, so all the slots get the same index. Leaving one out would let characters of that
    // kind fall back to the style's font.
    WriteModifier(writer, ch::kFontName, font_index_);
    WriteModifier(writer, ch::kEastAsianFontName, font_index_);
    WriteModifier(writer, ch::kNonAsciiFontName, font_index_);
    WriteComplexScriptWord(writer, kComplexScriptFontName, font_index_);
  }
  if (used(O::UseDoubleFontSize) || default_font_size) {
    // The run's own size comes first. For a run without one, in a document whose default is 22
    // (half points, so 11 pt), 22 goes into both the plain and the complex-script size, which must
    // agree.
    const int32_t size =
        used(O::UseDoubleFontSize) ? info.double_font_size : DefaultDoubleFontSize();
    WriteModifier(writer, ch::kFontSize, size);
    WriteComplexScriptWord(writer, kComplexScriptFontSize, size);
  }
  if (used(O::UseFontStrikeoutType)) {
    // Both flags are written for every strikeout type, since they are separate in the format:
    // Single gives 1 and 0, Double gives 0 and 1, and a run without strikeout gives 0 and 0, which
    // clears either kind inherited from a style.
    WriteFlag(writer, ch::kStrike, info.font_strikeout_type == StrikeoutType::Single);
    WriteFlag(writer, ch::kDoubleStrike, info.font_strikeout_type == StrikeoutType::Double);
  }
  if (used(O::UseFontUnderlineType)) WriteUnderline(writer, info);
  if (used(O::UseHidden)) WriteFlag(writer, ch::kHidden, info.hidden);
  // Text kept from spelling and grammar checks stays so.
  if (used(O::UseNoProof)) WriteFlag(writer, ch::kNoProof, info.no_proof);
  if (used(O::UseScript)) WriteModifier(writer, ch::kScript, int32_t{ScriptCode(info.script)});
  // Words-only single underline is written a second time, as the format's own writers do.
  if (used(O::UseUnderlineWordsOnly) && used(O::UseFontUnderlineType) &&
      info.font_underline_type == UnderlineType::Single)
    WriteUnderline(writer, info);
}

// Builds the modifiers of one run of text. special_symbol marks the run's character as one that
// stands for something else, such as a picture, and is not to be shown as text.
std::vector<uint8_t> CharacterPropertiesActions::CreateCharacterPropertiesModifiers(
    int32_t character_style_index, int32_t paragraph_style_index, bool special_symbol) {
  ByteWriter writer;
  bool default_font_size = false;
  // The default size is forced only when the run has no character style and its paragraph is in
  // the normal style. In every other case no size is added, so that it cannot override the one a
  // style provides.
  if (character_style_index == kDefaultCharacterStyleIndex)
    default_font_size = paragraph_style_index == kNormalStyleIndex;
  else
    WriteModifier(writer, ch::kCharacterStyle, character_style_index);
  // Modifiers apply in the order they are stored, so the run's own values follow the style
  // reference they are meant to override.
  WriteProperties(writer, default_font_size);
  if (special_symbol) WriteFlag(writer, ch::kSpecial, true);
  return writer.TakeData();
}

// The formatting of a list level's number or bullet. No default size is requested, so a level that
// sets none takes the size from its surroundings.
std::vector<uint8_t> CharacterPropertiesActions::CreateListLevelModifiers(
    bool suppress_bullet_resize) {
  ByteWriter writer;
  WriteProperties(writer, false);
  // Both picture bullet modifiers are written for every level, with or without a picture; without
  // the resize bit the second one holds 0.
  WriteModifier(writer, ch::kPictureBulletPosition, int32_t{0});
  WriteModifier(writer, ch::kPictureBulletProperties,
                int32_t{suppress_bullet_resize ? kSuppressBulletResizeBit : 0});
  return writer.TakeData();
}

// An inline picture is a single special character in the text whose data lies in the data stream.
// The modifiers are those of an ordinary run plus the offset at which that data starts.
std::vector<uint8_t> CharacterPropertiesActions::CreateInlinePicturePropertiesModifiers(
    int32_t character_style_index, int32_t data_stream_offset) {
  // The normal style is passed whatever paragraph the picture stands in, so a picture without a
  // character style or a size of its own is given the default size.
  std::vector<uint8_t> bytes =
      CreateCharacterPropertiesModifiers(character_style_index, kNormalStyleIndex, true);
  ByteWriter writer;
  WriteModifier(writer, ch::kPictureOffset, data_stream_offset);
  bytes.insert(bytes.end(), writer.Data().begin(), writer.Data().end());
  return bytes;
}

namespace {

// The operand of the line spacing modifier: the line value and whether it counts lines.
void WriteLineSpacing(ByteWriter& writer, const ParagraphFormattingInfo& info) {
  LineSpacingOperand spacing;
  // Type 1 means the value counts lines in units of 240, so 240 is one line and 360 one and a
  // half. Type 0, set by the last two cases, means a distance.
  spacing.line_spacing_type = 1;
  switch (info.line_spacing_type) {
    case ParagraphLineSpacing::Single:
      spacing.line_spacing = 240;
      break;
    case ParagraphLineSpacing::Sesquialteral:
      spacing.line_spacing = 360;
      break;
    case ParagraphLineSpacing::Double:
      spacing.line_spacing = 480;
      break;
    case ParagraphLineSpacing::Multiple:
      // A multiple of 1.25 becomes 300. A fraction of a unit is dropped, not rounded: 1.01 gives
      // 242.4 and is stored as 242.
      spacing.line_spacing = static_cast<int16_t>(std::trunc(info.line_spacing * 240));
      break;
    case ParagraphLineSpacing::Exactly:
      // The sign tells the two distances apart: an exact height of 300 is stored as -300, a
      // minimum height of 300 as +300. Both need type 0, or the value would be read as a number of
      // lines.
      spacing.line_spacing = static_cast<int16_t>(-static_cast<int32_t>(info.line_spacing));
      spacing.line_spacing_type = 0;
      break;
    case ParagraphLineSpacing::AtLeast:
      spacing.line_spacing = static_cast<int16_t>(static_cast<int32_t>(info.line_spacing));
      spacing.line_spacing_type = 0;
      break;
  }
  WriteModifier(writer, paragraph_opcodes::kLineSpacing, spacing);
}

// Converts the border from model units to the format's descriptor; the opcode decides which side
// of the paragraph it belongs to.
void WriteBorder(ByteWriter& writer, uint16_t opcode, const BorderInfo& border,
                 const CustomDocumentModel& model) {
  WriteModifier(writer, opcode,
                BorderDescriptor::ConvertFromBorderInfo(
                    border, const_cast<CustomDocumentModel&>(model).UnitConverter()));
}

namespace pa = paragraph_opcodes;

}  // namespace

// Writes the list reference and tabs first, as these come straight from the source and have no use
// option. The values held in the info follow, with the frame placed between the shading and the
// borders.
void ParagraphPropertiesActions::WriteProperties(ByteWriter& writer) {
  // Three cases: -2 writes list 0, which takes the paragraph out of a list its style puts it in; 0
  // and above name a list; any other negative value writes nothing and leaves the style's list in
  // force.
  const int32_t list = source_.numbering_list_index;
  if (list == -2) {
    WriteModifier(writer, pa::kListInfoIndex, int32_t{0});
  } else if (list >= 0) {
    // The level before the list, as Word writes them: LibreOffice takes the level a paragraph
    // had when it reads the list reference, so a level written after it leaves every paragraph
    // of the list at level 0.
    WriteModifier(writer, pa::kListLevel, int32_t{static_cast<uint8_t>(source_.list_level_index)});
    // List references in the file count from 1, as 0 means no list: list 0 of the model is written
    // as 1 and list 4 as 5.
    WriteModifier(writer, pa::kListInfoIndex, list + 1);
  }
  // Without tab stops no modifier is written, since it would have nothing to change.
  if (source_.tabs != nullptr && source_.tabs->Count() > 0) {
    TabsOperand tabs;
    tabs.ConvertFromFormattingTabInfo(*source_.tabs,
                                      const_cast<CustomDocumentModel&>(model_).UnitConverter());
    WriteModifier(writer, pa::kTabs, tabs);
  }
  // A paragraph without an info still keeps the list and tabs written above, but its frame and
  // borders are skipped along with the rest.
  if (source_.info == nullptr) return;
  const ParagraphFormattingInfo& info = *source_.info;
  auto used = [&](UsedParagraphFormattingOption option) {
    return source_.options.GetValue(option);
  };
  using O = UsedParagraphFormattingOption;
  if (used(O::UseAlignment))
    WriteModifier(writer, pa::kAlignmentFromStart,
                  int32_t{ParagraphAlignmentToDoc(info.alignment)});
  if (used(O::UseFirstLineIndent)) {
    // The format has one signed value where the model has a type and an amount. An indent of 360
    // stays 360, and a hanging one of 360 becomes -360; every type other than Indented takes the
    // negated branch.
    const int32_t indent = info.first_line_indent_type == ParagraphFirstLineIndent::Indented
                               ? info.first_line_indent
                               : -info.first_line_indent;
    // The same value goes out under both opcodes, so a reader that handles just one of them still
    // finds the indent. The left and right indents below are doubled in the same way.
    WriteModifier(writer, pa::kFirstLineIndent, indent);
    WriteModifier(writer, pa::kFirstLineIndentNew, indent);
  }
  if (used(O::UseLeftIndent)) {
    WriteModifier(writer, pa::kLeftIndent, info.left_indent);
    WriteModifier(writer, pa::kPhysicalLeftIndent, info.left_indent);
  }
  if (used(O::UseLineSpacing)) WriteLineSpacing(writer, info);
  if (used(O::UseRightIndent)) {
    WriteModifier(writer, pa::kRightIndent, info.right_indent);
    WriteModifier(writer, pa::kPhysicalRightIndent, info.right_indent);
  }
  if (used(O::UseSpacingAfter)) WriteModifier(writer, pa::kSpacingAfter, info.spacing_after);
  if (used(O::UseSpacingBefore)) WriteModifier(writer, pa::kSpacingBefore, info.spacing_before);
  if (used(O::UseSuppressHyphenation))
    WriteFlag(writer, pa::kSuppressHyphenation, info.suppress_hyphenation);
  if (used(O::UseSuppressLineNumbers))
    WriteFlag(writer, pa::kSuppressLineNumbers, info.suppress_line_numbers);
  if (used(O::UseContextualSpacing))
    WriteFlag(writer, pa::kContextualSpacing, info.contextual_spacing);
  if (used(O::UsePageBreakBefore)) WriteFlag(writer, pa::kPageBreakBefore, info.page_break_before);
  if (used(O::UseBeforeAutoSpacing))
    WriteFlag(writer, pa::kBeforeAutoSpacing, info.before_auto_spacing);
  if (used(O::UseAfterAutoSpacing))
    WriteFlag(writer, pa::kAfterAutoSpacing, info.after_auto_spacing);
  if (used(O::UseKeepWithNext)) WriteFlag(writer, pa::kKeepWithNext, info.keep_with_next);
  if (used(O::UseKeepLinesTogether))
    WriteFlag(writer, pa::kKeepLinesTogether, info.keep_lines_together);
  if (used(O::UseWidowOrphanControl))
    WriteFlag(writer, pa::kWidowOrphanControl, info.widow_orphan_control);
  if (used(O::UseRightToLeft)) WriteFlag(writer, pa::kRightToLeft, info.right_to_left);
  if (used(O::UseOutlineLevel))
    WriteModifier(writer, pa::kOutlineLevel, OutlineLevelCode(info.outline_level));
  if (used(O::UseBackColor) && info.back_color != 0x00FFFFFF) {
    ShadingDescriptor shading;
    shading.SetBackgroundColor(info.back_color);
    WriteModifier(writer, pa::kShading, shading);
  }
  // The frame is driven by its pointer and not by use options: when there is one, its wrapping,
  // size and position are all written, while a padding of 0 is left out.
  if (const FrameProperties* frame = source_.frame) {
    const ParagraphFrameFormattingInfo& f = frame->Info().Info();
    namespace fr = frame_opcodes;
    WriteModifier(writer, fr::kWrapType, int32_t{FrameTextWrapTypeToDoc(f.text_wrap_type)});
    // The height and its rule share one word, so they cannot be written separately; whether the
    // rule is AtLeast is passed along as a flag.
    WriteModifier(
        writer, fr::kHeight,
        FrameHeightWord(f.height, f.horizontal_rule == ParagraphFrameHorizontalRule::AtLeast));
    WriteModifier(writer, fr::kWidth, f.width);
    WriteModifier(writer, fr::kHorizontalPosition, f.x);
    WriteModifier(writer, fr::kVerticalPosition, f.y);
    if (f.vertical_padding != 0) WriteModifier(writer, fr::kVerticalDistance, f.vertical_padding);
    if (f.horizontal_padding != 0)
      WriteModifier(writer, fr::kHorizontalDistance, f.horizontal_padding);
    WriteModifier(writer, fr::kFramePosition,
                  FramePositionCode(f.horizontal_position_type, f.vertical_position_type));
    // A drop cap: the kind (1 in the text, 2 in the margin) and the lines it spans, as Word
    // writes it beside the frame; without it the letter is an ordinary frame.
    if (f.drop_cap != DropCapLocation::None) {
      constexpr uint16_t kDropCapOpcode = 0x442C;
      // The line count has five bits above the three bits of the kind, hence the limit of 31; a
      // larger count would spill into the bits beyond them.
      const int32_t lines = std::clamp(f.drop_cap_vertical_height_in_lines, 0, 31);
      writer.WriteUInt16Le(kDropCapOpcode);
      // The shift binds tighter than the or: a drop cap in the margin spanning 3 lines gives 2 |
      // 24, which is 26, and one in the text gives 1 | 24, which is 25.
      writer.WriteUInt16Le(
          static_cast<uint16_t>((f.drop_cap == DropCapLocation::Margin ? 2 : 1) | lines << 3));
    }
  }
  if (used(O::UseLeftBorder)) WriteBorder(writer, pa::kLeftBorder, info.left_border, model_);
  if (used(O::UseRightBorder)) WriteBorder(writer, pa::kRightBorder, info.right_border, model_);
  if (used(O::UseTopBorder)) WriteBorder(writer, pa::kTopBorder, info.top_border, model_);
  if (used(O::UseBottomBorder)) WriteBorder(writer, pa::kBottomBorder, info.bottom_border, model_);
}

// A source with no list, no tabs and no info gives an empty vector.
std::vector<uint8_t> ParagraphPropertiesActions::CreateParagraphPropertyModifiers() {
  ByteWriter writer;
  WriteProperties(writer);
  return writer.TakeData();
}

// Writes a section's columns, margins, page, general settings, numbering and notes. Values equal
// to the format's defaults are written as well; the ones left out are those that have no meaning
// for the section, as the conditions below show.
std::vector<uint8_t> CreateSectionPropertiesModifiers(const Section& section) {
  ByteWriter writer;
  namespace se = section_opcodes;
  const ColumnsInfo& columns = section.Columns().Info();
  WriteModifier(writer, se::kColumnCount, int32_t{columns.column_count});
  // Equal columns are fully described by their count and the common space, so widths and gaps are
  // listed only for unequal ones.
  if (!columns.equal_width_columns) {
    for (size_t i = 0; i < columns.columns.size(); ++i) {
      // Each width and gap carries the zero-based number of its column in one byte, so the reader
      // can match the values to columns without relying on their order.
      const auto index = static_cast<uint8_t>(i);
      WriteModifier(writer, se::kColumnWidth,
                    ColumnValueOperand{index, static_cast<int16_t>(columns.columns[i].width)});
      WriteModifier(writer, se::kColumnGap,
                    ColumnValueOperand{index, static_cast<int16_t>(columns.columns[i].space)});
    }
  }
  WriteFlag(writer, se::kDrawVerticalSeparator, columns.draw_vertical_separator);
  WriteFlag(writer, se::kEqualWidthColumns, columns.equal_width_columns);
  WriteModifier(writer, se::kColumnSpace, int32_t{columns.space});

  const MarginsInfo& margins = section.Margins().Info();
  WriteModifier(writer, se::kLeftMargin, int32_t{margins.left});
  WriteModifier(writer, se::kRightMargin, int32_t{margins.right});
  WriteModifier(writer, se::kTopMargin, int32_t{margins.top});
  WriteModifier(writer, se::kBottomMargin, int32_t{margins.bottom});
  WriteModifier(writer, se::kGutter, int32_t{margins.gutter});
  // The side of the gutter is written for Left and Right alone; with any other alignment the
  // modifier is absent and the reader's default holds.
  if (margins.gutter_alignment == SectionGutterAlignment::Left ||
      margins.gutter_alignment == SectionGutterAlignment::Right)
    WriteModifier(writer, se::kRightToLeftGutter, GutterCode(margins.gutter_alignment));
  WriteModifier(writer, se::kHeaderOffset, int32_t{margins.header_offset});
  WriteModifier(writer, se::kFooterOffset, int32_t{margins.footer_offset});

  const PageInfo& page = section.Page().Info();
  WriteModifier(writer, se::kPageHeight, int32_t{page.height});
  // Orientation is 1 for portrait and 2 for landscape. It does not turn the page by itself: height
  // and width are written as the model holds them, so they must already suit the orientation.
  WriteModifier(writer, se::kPageOrientation,
                int32_t{static_cast<uint8_t>(page.landscape ? 2 : 1)});
  WriteModifier(writer, se::kPageWidth, int32_t{page.width});

  const GeneralSectionInfo& general = section.GeneralSettings().Info();
  WriteFlag(writer, se::kDifferentFirstPage, general.different_first_page);
  WriteModifier(writer, se::kFirstPagePaperSource, int32_t{general.first_page_paper_source});
  WriteFlag(writer, se::kOnlyAllowEditingOfFormFields, general.only_allow_editing_of_form_fields);
  WriteModifier(writer, se::kOtherPagePaperSource, int32_t{general.other_page_paper_source});
  WriteModifier(writer, se::kStartType, int32_t{SectionStartTypeToDoc(general.start_type)});
  // The model's directions are reduced to two codes: 0 for left to right, top to bottom, and 1 for
  // every other direction.
  WriteModifier(writer, se::kTextDirection,
                int32_t{static_cast<uint8_t>(
                    general.text_direction == TextDirection::LeftToRightTopToBottom ? 0 : 1)});
  WriteModifier(writer, se::kVerticalTextAlignment,
                int32_t{SectionVerticalAlignmentToDoc(general.vertical_text_alignment)});

  const PageNumberingInfo& numbering = section.PageNumbering().Info();
  WriteModifier(writer, se::kChapterHeaderStyle,
                int32_t{static_cast<uint8_t>(numbering.chapter_header_style)});
  WriteModifier(writer, se::kChapterSeparator,
                int32_t{ChapterSeparatorToDoc(numbering.chapter_separator)});
  WriteModifier(writer, se::kNumberingFormat,
                int32_t{NumberingFormatToDoc(numbering.numbering_format)});
  // A section that continues the numbering writes neither modifier. One that restarts needs both,
  // as the number takes effect only with the flag: a first page of 5 writes the flag as 1 and then
  // 5.
  if (!numbering.ContinueNumbering()) {
    WriteFlag(writer, se::kUseStartingPageNumber, true);
    WriteModifier(writer, se::kStartingPageNumber, int32_t{numbering.first_page_number});
  }

  const LineNumberingInfo& lines = section.LineNumbering().Info();
  WriteModifier(writer, se::kLineNumberingDistance, int32_t{lines.distance});
  // The codes are 0 for a restart on each page and 1 for each section; any other type becomes 2,
  // which numbers the lines continuously.
  WriteModifier(
      writer, se::kLineNumberingRestart,
      int32_t{static_cast<uint8_t>(
          lines.numbering_restart_type == RichEditLineNumberingRestart::NewPage      ? 0
          : lines.numbering_restart_type == RichEditLineNumberingRestart::NewSection ? 1
                                                                                     : 2)});
  WriteModifier(writer, se::kStartLineNumber, int32_t{lines.starting_line_number});
  WriteModifier(writer, se::kLineNumberingStep, int32_t{lines.step});

  // Footnotes and endnotes use the same kind of info and the same conversions, so only the opcodes
  // tell them apart; a new note setting needs a modifier in both groups.
  const FootNoteInfo& foot = section.FootNote().Info();
  WriteModifier(writer, se::kFootNoteNumberingFormat,
                int32_t{NumberingFormatToDoc(foot.numbering_format)});
  WriteModifier(writer, se::kFootNoteRestart,
                int32_t{NumberingRestartTypeToDoc(foot.numbering_restart_type)});
  WriteModifier(writer, se::kFootNoteStartingNumber, int32_t{foot.starting_number});
  const FootNoteInfo& end = section.EndNote().Info();
  WriteModifier(writer, se::kEndNoteNumberingFormat,
                int32_t{NumberingFormatToDoc(end.numbering_format)});
  WriteModifier(writer, se::kEndNoteRestart,
                int32_t{NumberingRestartTypeToDoc(end.numbering_restart_type)});
  WriteModifier(writer, se::kEndNoteStartingNumber, int32_t{end.starting_number});
  return writer.TakeData();
}

}  // namespace qw::doc
