#include "formats/doc/export/property_actions.h"

#include <algorithm>
#include <cmath>

#include "base/byte_writer.h"
#include "formats/doc/export/modifier_writing.h"
#include "formats/doc/structures/character_commands.h"
#include "formats/doc/structures/frame_commands.h"
#include "formats/doc/structures/paragraph_commands.h"
#include "formats/doc/structures/section_commands.h"
#include "model/core/custom_document_model.h"
#include "model/core/unit_converters.h"
#include "model/document/section.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/frame_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/styles.h"

namespace qw::doc {
namespace {

void WriteUnderline(ByteWriter& writer, const qw::CharacterFormattingInfo& info) {
  WriteCommand<CommandUnderline>(writer, [&](CommandUnderline& command) {
    command.SetFontUnderlineType(info.font_underline_type);
    command.SetUnderlineWordsOnly(info.underline_words_only);
  });
}

}  // namespace

CharacterPropertiesActions::CharacterPropertiesActions(const CustomDocumentModel& model,
                                                       const qw::CharacterFormattingInfo* info,
                                                       CharacterFormattingOptions options,
                                                       int32_t font_index)
    : model_(model), info_(info), options_(options), font_index_(font_index) {}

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

void CharacterPropertiesActions::WriteProperties(ByteWriter& writer, bool default_font_size) {
  if (info_ == nullptr) return;
  const qw::CharacterFormattingInfo& info = *info_;
  auto used = [&](UsedCharacterFormattingOption option) { return options_.GetValue(option); };
  using O = UsedCharacterFormattingOption;
  if (used(O::UseAllCaps)) WriteCommandValue<CommandAllCaps>(writer, info.all_caps);
  if (used(O::UseBackColor) && info.back_color != 0 && info.back_color != 0x00FFFFFF)
    WriteCommand<CommandBackColor>(writer, [&](CommandBackColor& command) {
      command.ShadingDescriptor().SetBackgroundColor(info.back_color);
    });
  if (used(O::UseForeColor))
    WriteCommand<CommandForeColor>(writer,
                                   [&](CommandForeColor& c) { c.SetColor(info.fore_color); });
  if (used(O::UseUnderlineColor))
    WriteCommand<CommandUnderlineColor>(
        writer, [&](CommandUnderlineColor& c) { c.SetColor(info.underline_color); });
  if (used(O::UseFontBold)) WriteCommandValue<CommandBold>(writer, info.font_bold);
  if (used(O::UseFontItalic)) WriteCommandValue<CommandItalic>(writer, info.font_italic);
  if (used(O::UseFontName)) {
    WriteCommandValue<CommandFontName>(writer, font_index_);
    WriteCommandValue<CommandEastAsianFontName>(writer, font_index_);
    WriteCommandValue<CommandNonASCIIFontName>(writer, font_index_);
  }
  if (used(O::UseDoubleFontSize) || default_font_size) {
    const int32_t size =
        used(O::UseDoubleFontSize) ? info.double_font_size : DefaultDoubleFontSize();
    WriteCommand<CommandFontSize>(writer, [&](CommandFontSize& c) { c.SetDoubleFontSize(size); });
  }
  if (used(O::UseFontStrikeoutType)) {
    WriteCommandValue<CommandStrike>(writer, info.font_strikeout_type == StrikeoutType::Single);
    WriteCommandValue<CommandDoubleStrike>(writer,
                                           info.font_strikeout_type == StrikeoutType::Double);
  }
  if (used(O::UseFontUnderlineType)) WriteUnderline(writer, info);
  if (used(O::UseHidden)) WriteCommandValue<CommandHidden>(writer, info.hidden);
  if (used(O::UseScript))
    WriteCommand<CommandScript>(writer, [&](CommandScript& c) { c.SetScript(info.script); });
  // Words-only single underline is written a second time, as the format's own writers do.
  if (used(O::UseUnderlineWordsOnly) && used(O::UseFontUnderlineType) &&
      info.font_underline_type == UnderlineType::Single)
    WriteUnderline(writer, info);
}

std::vector<uint8_t> CharacterPropertiesActions::CreateCharacterPropertiesModifiers(
    int32_t character_style_index, int32_t paragraph_style_index, bool special_symbol) {
  ByteWriter writer;
  bool default_font_size = false;
  if (character_style_index == kDefaultCharacterStyleIndex)
    default_font_size = paragraph_style_index == kNormalStyleIndex;
  else
    WriteCommandValue<CommandChangeCharacterStyle>(writer, character_style_index);
  WriteProperties(writer, default_font_size);
  if (special_symbol) WriteCommandValue<CommandSpecial>(writer, true);
  return writer.TakeData();
}

std::vector<uint8_t> CharacterPropertiesActions::CreateListLevelModifiers(
    bool suppress_bullet_resize) {
  ByteWriter writer;
  WriteProperties(writer, false);
  WriteCommandValue<CommandPictureBulletCharacterPosition>(writer, 0);
  WriteCommand<CommandPictureBulletProperties>(writer, [&](CommandPictureBulletProperties& c) {
    c.suppress_bullet_resize = suppress_bullet_resize;
  });
  return writer.TakeData();
}

std::vector<uint8_t> CharacterPropertiesActions::CreateInlinePicturePropertiesModifiers(
    int32_t character_style_index, int32_t data_stream_offset) {
  std::vector<uint8_t> bytes =
      CreateCharacterPropertiesModifiers(character_style_index, kNormalStyleIndex, true);
  ByteWriter writer;
  WriteCommandValue<CommandPictureOffset>(writer, data_stream_offset);
  bytes.insert(bytes.end(), writer.Data().begin(), writer.Data().end());
  return bytes;
}

namespace {

// The operand of the line spacing modifier: the line value and whether it counts lines.
void WriteLineSpacing(ByteWriter& writer, const ParagraphFormattingInfo& info) {
  CommandLineSpacing command;
  command.line_spacing_type = 1;
  switch (info.line_spacing_type) {
    case ParagraphLineSpacing::Single:
      command.line_spacing = 240;
      break;
    case ParagraphLineSpacing::Sesquialteral:
      command.line_spacing = 360;
      break;
    case ParagraphLineSpacing::Double:
      command.line_spacing = 480;
      break;
    case ParagraphLineSpacing::Multiple:
      command.line_spacing = static_cast<int16_t>(std::trunc(info.line_spacing * 240));
      break;
    case ParagraphLineSpacing::Exactly:
      command.line_spacing = static_cast<int16_t>(-static_cast<int32_t>(info.line_spacing));
      command.line_spacing_type = 0;
      break;
    case ParagraphLineSpacing::AtLeast:
      command.line_spacing = static_cast<int16_t>(static_cast<int32_t>(info.line_spacing));
      command.line_spacing_type = 0;
      break;
  }
  command.Write(writer);
}

template <typename TCommand>
void WriteBorder(ByteWriter& writer, const BorderInfo& border, const CustomDocumentModel& model) {
  TCommand command;
  command.CurrentBorder() = BorderDescriptor::ConvertFromBorderInfo(
      border, const_cast<CustomDocumentModel&>(model).UnitConverter());
  command.Write(writer);
}

}  // namespace

void ParagraphPropertiesActions::WriteProperties(ByteWriter& writer) {
  const int32_t list = source_.numbering_list_index;
  if (list == -2) {
    WriteCommandValue<CommandListInfoIndex>(writer, 0);
  } else if (list >= 0) {
    // The level before the list, as Word writes them: LibreOffice takes the level a paragraph
    // had when it reads the list reference, so a level written after it leaves every paragraph
    // of the list at level 0.
    WriteCommandValue<CommandListLevel>(writer, static_cast<uint8_t>(source_.list_level_index));
    WriteCommandValue<CommandListInfoIndex>(writer, list + 1);
  }
  if (source_.tabs != nullptr && source_.tabs->Count() > 0) {
    CommandChangeParagraphTabs command;
    command.tabs = source_.tabs;
    command.unit_converter = &const_cast<CustomDocumentModel&>(model_).UnitConverter();
    command.Write(writer);
  }
  if (source_.info == nullptr) return;
  const ParagraphFormattingInfo& info = *source_.info;
  auto used = [&](UsedParagraphFormattingOption option) {
    return source_.options.GetValue(option);
  };
  using O = UsedParagraphFormattingOption;
  if (used(O::UseAlignment))
    WriteCommand<CommandAlignmentNew>(
        writer, [&](CommandAlignmentNew& c) { c.SetAlignment(info.alignment); });
  if (used(O::UseFirstLineIndent)) {
    const int32_t indent = info.first_line_indent_type == ParagraphFirstLineIndent::Indented
                               ? info.first_line_indent
                               : -info.first_line_indent;
    WriteCommandValue<CommandFirstLineIndent>(writer, indent);
    WriteCommandValue<CommandFirstLineIndentNew>(writer, indent);
  }
  if (used(O::UseLeftIndent)) {
    WriteCommandValue<CommandLogicalLeftIndent>(writer, info.left_indent);
    WriteCommandValue<CommandPhysicalLeftIndent>(writer, info.left_indent);
  }
  if (used(O::UseLineSpacing)) WriteLineSpacing(writer, info);
  if (used(O::UseRightIndent)) {
    WriteCommandValue<CommandLogicalRightIndent>(writer, info.right_indent);
    WriteCommandValue<CommandPhysicalRightIndent>(writer, info.right_indent);
  }
  if (used(O::UseSpacingAfter)) WriteCommandValue<CommandSpacingAfter>(writer, info.spacing_after);
  if (used(O::UseSpacingBefore))
    WriteCommandValue<CommandSpacingBefore>(writer, info.spacing_before);
  if (used(O::UseSuppressHyphenation))
    WriteCommandValue<CommandSuppressHyphenation>(writer, info.suppress_hyphenation);
  if (used(O::UseSuppressLineNumbers))
    WriteCommandValue<CommandSuppressLineNumbers>(writer, info.suppress_line_numbers);
  if (used(O::UseContextualSpacing))
    WriteCommandValue<CommandContextualSpacing>(writer, info.contextual_spacing);
  if (used(O::UsePageBreakBefore))
    WriteCommandValue<CommandPageBreakBefore>(writer, info.page_break_before);
  if (used(O::UseBeforeAutoSpacing))
    WriteCommandValue<CommandBeforeAutoSpacing>(writer, info.before_auto_spacing);
  if (used(O::UseAfterAutoSpacing))
    WriteCommandValue<CommandAfterAutoSpacing>(writer, info.after_auto_spacing);
  if (used(O::UseKeepWithNext)) WriteCommandValue<CommandKeepWithNext>(writer, info.keep_with_next);
  if (used(O::UseKeepLinesTogether))
    WriteCommandValue<CommandKeepLinesTogether>(writer, info.keep_lines_together);
  if (used(O::UseWidowOrphanControl))
    WriteCommandValue<CommandWidowOrphanControl>(writer, info.widow_orphan_control);
  if (used(O::UseRightToLeft)) WriteCommandValue<CommandRightToLeft>(writer, info.right_to_left);
  if (used(O::UseOutlineLevel))
    WriteCommandValue<CommandOutlineLevel>(writer, static_cast<uint8_t>(info.outline_level));
  if (used(O::UseBackColor) && info.back_color != 0x00FFFFFF)
    WriteCommand<CommandParagraphShading>(writer, [&](CommandParagraphShading& c) {
      c.ShadingDescriptor().SetBackgroundColor(info.back_color);
    });
  if (const FrameProperties* frame = source_.frame) {
    const ParagraphFrameFormattingInfo& f = frame->Info().Info();
    WriteCommand<CommandFrameWrapType>(
        writer, [&](CommandFrameWrapType& c) { c.SetWrapType(f.text_wrap_type); });
    WriteCommand<CommandFrameHeight>(writer, [&](CommandFrameHeight& c) {
      c.value = f.height;
      c.min_height = f.horizontal_rule == ParagraphFrameHorizontalRule::AtLeast;
    });
    WriteCommandValue<CommandFrameWidth>(writer, f.width);
    WriteCommandValue<CommandFrameHorizontalPosition>(writer, f.x);
    WriteCommandValue<CommandFrameVerticalPosition>(writer, f.y);
    WriteCommand<CommandFramePosition>(writer, [&](CommandFramePosition& c) {
      c.SetFramePositionTypes(f.horizontal_position_type, f.vertical_position_type);
    });
    // A drop cap: the kind (1 in the text, 2 in the margin) and the lines it spans, as Word
    // writes it beside the frame; without it the letter is an ordinary frame.
    if (f.drop_cap != DropCapLocation::None) {
      constexpr uint16_t kDropCapOpcode = 0x442C;
      const int32_t lines = std::clamp(f.drop_cap_vertical_height_in_lines, 0, 31);
      writer.WriteUInt16Le(kDropCapOpcode);
      writer.WriteUInt16Le(
          static_cast<uint16_t>((f.drop_cap == DropCapLocation::Margin ? 2 : 1) | lines << 3));
    }
  }
  if (used(O::UseLeftBorder))
    WriteBorder<CommandParagraphLeftBorderNew>(writer, info.left_border, model_);
  if (used(O::UseRightBorder))
    WriteBorder<CommandParagraphRightBorderNew>(writer, info.right_border, model_);
  if (used(O::UseTopBorder))
    WriteBorder<CommandParagraphTopBorderNew>(writer, info.top_border, model_);
  if (used(O::UseBottomBorder))
    WriteBorder<CommandParagraphBottomBorderNew>(writer, info.bottom_border, model_);
}

std::vector<uint8_t> ParagraphPropertiesActions::CreateParagraphPropertyModifiers() {
  ByteWriter writer;
  WriteProperties(writer);
  return writer.TakeData();
}

std::vector<uint8_t> CreateSectionPropertiesModifiers(const Section& section) {
  ByteWriter writer;
  const ColumnsInfo& columns = section.Columns().Info();
  WriteCommandValue<CommandColumnCount>(writer, columns.column_count);
  if (!columns.equal_width_columns) {
    for (size_t i = 0; i < columns.columns.size(); ++i) {
      WriteCommand<CommandColumnWidth>(writer, [&](CommandColumnWidth& c) {
        c.SetColumnIndex(static_cast<uint8_t>(i));
        c.SetColumnWidth(static_cast<int16_t>(columns.columns[i].width));
      });
      WriteCommand<CommandNotEvenlyColumnsSpace>(writer, [&](CommandNotEvenlyColumnsSpace& c) {
        c.SetColumnIndex(static_cast<uint8_t>(i));
        c.SetColumnSpace(static_cast<int16_t>(columns.columns[i].space));
      });
    }
  }
  WriteCommandValue<CommandDrawVerticalSeparator>(writer, columns.draw_vertical_separator);
  WriteCommandValue<CommandEqualWidthColumns>(writer, columns.equal_width_columns);
  WriteCommandValue<CommandColumnSpace>(writer, columns.space);

  const MarginsInfo& margins = section.Margins().Info();
  WriteCommandValue<CommandLeftMargin>(writer, margins.left);
  WriteCommandValue<CommandRightMargin>(writer, margins.right);
  WriteCommandValue<CommandTopMargin>(writer, margins.top);
  WriteCommandValue<CommandBottomMargin>(writer, margins.bottom);
  WriteCommandValue<CommandGutter>(writer, margins.gutter);
  if (margins.gutter_alignment == SectionGutterAlignment::Left ||
      margins.gutter_alignment == SectionGutterAlignment::Right)
    WriteCommand<CommandRTLGutter>(
        writer, [&](CommandRTLGutter& c) { c.SetGutterAlignment(margins.gutter_alignment); });
  WriteCommandValue<CommandHeaderOffset>(writer, margins.header_offset);
  WriteCommandValue<CommandFooterOffset>(writer, margins.footer_offset);

  const PageInfo& page = section.Page().Info();
  WriteCommandValue<CommandPageHeight>(writer, page.height);
  WriteCommandValue<CommandPageOrientation>(writer, static_cast<uint8_t>(page.landscape ? 2 : 1));
  WriteCommandValue<CommandPageWidth>(writer, page.width);

  const GeneralSectionInfo& general = section.GeneralSettings().Info();
  WriteCommandValue<CommandDifferentFirstPage>(writer, general.different_first_page);
  WriteCommandValue<CommandFirstPagePaperSource>(writer, general.first_page_paper_source);
  WriteCommandValue<CommandOnlyAllowEditingOfFormFields>(writer,
                                                         general.only_allow_editing_of_form_fields);
  WriteCommandValue<CommandOtherPagePaperSource>(writer, general.other_page_paper_source);
  WriteCommandValue<CommandStartType>(writer, SectionStartTypeToDoc(general.start_type));
  WriteCommandValue<CommandTextDirection>(
      writer, static_cast<uint8_t>(
                  general.text_direction == TextDirection::LeftToRightTopToBottom ? 0 : 1));
  WriteCommandValue<CommandVerticalTextAlignment>(
      writer, SectionVerticalAlignmentToDoc(general.vertical_text_alignment));

  const PageNumberingInfo& numbering = section.PageNumbering().Info();
  WriteCommandValue<CommandChapterHeaderStyle>(
      writer, static_cast<uint8_t>(numbering.chapter_header_style));
  WriteCommandValue<CommandChapterSeparator>(writer,
                                             ChapterSeparatorToDoc(numbering.chapter_separator));
  WriteCommandValue<CommandNumberingFormat>(writer,
                                            NumberingFormatToDoc(numbering.numbering_format));
  if (!numbering.ContinueNumbering()) {
    WriteCommandValue<CommandUseStartingPageNumber>(writer, true);
    WriteCommandValue<CommandStartingPageNumber>(writer, numbering.first_page_number);
  }

  const LineNumberingInfo& lines = section.LineNumbering().Info();
  WriteCommandValue<CommandLineNumberingDistance>(writer, lines.distance);
  WriteCommandValue<CommandNumberingRestartType>(
      writer, static_cast<uint8_t>(
                  lines.numbering_restart_type == RichEditLineNumberingRestart::NewPage      ? 0
                  : lines.numbering_restart_type == RichEditLineNumberingRestart::NewSection ? 1
                                                                                             : 2));
  WriteCommandValue<CommandStartLineNumber>(writer, lines.starting_line_number);
  WriteCommandValue<CommandStep>(writer, lines.step);

  const FootNoteInfo& foot = section.FootNote().Info();
  WriteCommandValue<CommandFootNoteNumberingFormat>(writer,
                                                    NumberingFormatToDoc(foot.numbering_format));
  WriteCommandValue<CommandFootNoteNumberingRestartType>(
      writer, NumberingRestartTypeToDoc(foot.numbering_restart_type));
  WriteCommandValue<CommandFootNoteStartingNumber>(writer, foot.starting_number);
  const FootNoteInfo& end = section.EndNote().Info();
  WriteCommandValue<CommandEndNoteNumberingFormat>(writer,
                                                   NumberingFormatToDoc(end.numbering_format));
  WriteCommandValue<CommandEndNoteNumberingRestartType>(
      writer, NumberingRestartTypeToDoc(end.numbering_restart_type));
  WriteCommandValue<CommandEndNoteStartingNumber>(writer, end.starting_number);
  return writer.TakeData();
}

}  // namespace qw::doc
