// Run, paragraph and section properties as "rPr", "pPr" and "sectPr". Only what is set on the
// formatting object itself is written; styles and defaults supply the rest when it is read.
#include <cmath>

#include "formats/docx/export/exporter.h"
#include "formats/docx/export/value_forms.h"
#include "model/core/custom_document_model.h"
#include "model/core/unit_converters.h"
#include "model/core/web_settings.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_headers_footers.h"
#include "model/formatting/border_info.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/document_cache.h"
#include "model/formatting/frame_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/section_info_caches.h"
#include "model/formatting/section_properties.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"

namespace qw::docx {
namespace {

using CharOption = UsedCharacterFormattingOption;
using ParaOption = UsedParagraphFormattingOption;

// A second value that means no colour, beside 0. IsVisibleColor turns both down, while the run
// background check in ExportRunPropertiesCore compares with this one alone, so the two values are
// not interchangeable there.
constexpr AlphaColor kTransparent = 0x00FFFFFF;

// Compares with the two reserved values only and does not look at the alpha part: 0x00FF0000
// counts as visible although its top byte is zero.
bool IsVisibleColor(AlphaColor color) { return color != 0 && color != kTransparent; }

// Asks whether the property is set on this object, not what its value is. A run with bold set to
// false therefore passes, and the false is written so that it can override a style.
bool Uses(const CharacterFormattingBase& properties, CharOption option) {
  return properties.Options().GetValue(option);
}

bool Uses(const ParagraphFormattingBase& properties, ParaOption option) {
  return properties.Options().GetValue(option);
}

}  // namespace

// Run properties.

bool WordProcessingMLBaseExporter::ShouldExportRunProperties(const TextRunBase& run) const {
  // Index 0 gets no style reference. Any higher index needs an "rStyle", so the element is
  // required even when the run sets no property itself.
  if (run.CharacterStyleIndex() > 0) return true;
  const CharacterFormattingBase& properties = run.CharacterPropertiesInfo();
  // These options, with the underline colour tested below, are the ones ExportRunPropertiesCore
  // writes. Keep the two in step: an option written there but absent here would be lost on a run
  // where it is the only one set.
  for (const CharOption option :
       {CharOption::UseFontName, CharOption::UseDoubleFontSize, CharOption::UseFontBold,
        CharOption::UseFontItalic, CharOption::UseFontUnderlineType,
        CharOption::UseUnderlineWordsOnly, CharOption::UseFontStrikeoutType, CharOption::UseAllCaps,
        CharOption::UseForeColor, CharOption::UseScript, CharOption::UseBackColor,
        CharOption::UseHidden, CharOption::UseNoProof}) {
    if (Uses(properties, option)) return true;
  }
  // The underline colour stands apart because being set is not enough. The core writes it only
  // when it is visible, so a run with nothing but a transparent underline colour would otherwise
  // produce an empty "rPr".
  return Uses(properties, CharOption::UseUnderlineColor) &&
         IsVisibleColor(properties.UnderlineColor());
}

// Serves text runs and also the paragraph mark, whose "rPr" goes inside "pPr". The style reference
// has to come first, since the schema fixes the order of the children and puts "rStyle" ahead of
// direct formatting.
void WordProcessingMLBaseExporter::ExportRunProperties(const TextRunBase& run) {
  if (!ShouldExportRunProperties(run)) return;
  WriteWpStartElement("rPr");
  if (run.CharacterStyleIndex() > 0)
    WriteWpStringValue("rStyle", StyleId("C", run.CharacterStyleIndex()));
  ExportRunPropertiesCore(run.CharacterPropertiesInfo());
  WriteWpEndElement();
}

// Unlike ExportRunProperties this has no guard and no style reference: the element is written even
// when no option is set, and it is then empty.
void WordProcessingMLBaseExporter::ExportStyleRunProperties(
    const CharacterFormattingBase& properties) {
  WriteWpStartElement("rPr");
  ExportRunPropertiesCore(properties);
  WriteWpEndElement();
}

// Writes the children without the surrounding "rPr", which the two callers open and close. The
// order of the statements is the schema's order, from "rFonts" to "vertAlign", so a new property
// has to go in at its place there and not at the end.
void WordProcessingMLBaseExporter::ExportRunPropertiesCore(
    const CharacterFormattingBase& properties) {
  if (Uses(properties, CharOption::UseFontName)) {
    const std::u16string name = PrepareFontName(properties.FontName());
    WriteWpStartElement("rFonts");
    WriteWpStringAttribute("ascii", name);
    WriteWpStringAttribute("hAnsi", name);
    WriteWpStringAttribute("cs", name);
    WriteWpEndElement();
  }
  // A run has one font, size, weight and slant for every script; a reader takes the complex-script
  // ones (cs, bCs, iCs, szCs) for Arabic or Hebrew text, which would otherwise show in the
  // defaults of the reader's own.
  if (Uses(properties, CharOption::UseFontBold)) {
    // The value is written when it is false too. Leaving the element out would let the style's
    // bold show through on a run that turns it off.
    WriteWpBoolValue("b", properties.FontBold());
    WriteWpBoolValue("bCs", properties.FontBold());
  }
  if (Uses(properties, CharOption::UseFontItalic)) {
    WriteWpBoolValue("i", properties.FontItalic());
    WriteWpBoolValue("iCs", properties.FontItalic());
  }
  if (Uses(properties, CharOption::UseAllCaps)) WriteWpBoolValue("caps", properties.AllCaps());
  if (Uses(properties, CharOption::UseFontStrikeoutType)) {
    const StrikeoutType strike = properties.FontStrikeoutType();
    // One of two elements carries the setting. Double gives "dstrike" switched on, None gives
    // "strike" switched off, and other types give "strike" switched on.
    WriteWpBoolValue(strike == StrikeoutType::Double ? "dstrike" : "strike",
                     strike != StrikeoutType::None);
  }
  if (Uses(properties, CharOption::UseNoProof)) WriteWpBoolValue("noProof", properties.NoProof());
  if (Uses(properties, CharOption::UseHidden)) WriteWpBoolValue("vanish", properties.Hidden());
  if (Uses(properties, CharOption::UseForeColor))
    WriteWpStringValue("color", ConvertColorToString(properties.ForeColor()));
  if (Uses(properties, CharOption::UseDoubleFontSize)) {
    // The element counts half-points and the model already holds the doubled size, so no
    // conversion is needed: 11 points is held and written as 22, and 10.5 points as 21.
    WriteWpIntValue("sz", properties.DoubleFontSize());
    WriteWpIntValue("szCs", properties.DoubleFontSize());
  }

  // Type, colour and words-only share the single element "u", so all three are looked up before it
  // is opened. Writing each on its own would repeat the element.
  const bool use_type = Uses(properties, CharOption::UseFontUnderlineType);
  const bool use_color = Uses(properties, CharOption::UseUnderlineColor) &&
                         IsVisibleColor(properties.UnderlineColor());
  const bool use_words = Uses(properties, CharOption::UseUnderlineWordsOnly);
  if (use_type || use_color || use_words) {
    WriteWpStartElement("u");
    // The format has no separate words-only switch: "words" is itself an underline type and means
    // a single line under words. It can therefore replace Single only. A double underline with
    // words-only set keeps its own type through the next branch.
    if (use_words && properties.UnderlineWordsOnly() && use_type &&
        properties.FontUnderlineType() == UnderlineType::Single) {
      WriteWpStringAttribute("val", "words");
    } else if (use_type) {
      WriteWpStringAttribute(
          "val", UnderlineTable().ToOpenXml(properties.FontUnderlineType(), UnderlineType::Single));
    }
    if (use_color)
      WriteWpStringAttribute("color", ConvertColorToString(properties.UnderlineColor()));
    WriteWpEndElement();
  }
  // Only the transparent value is dropped here. A set background of 0 goes on to ExportShading,
  // which writes it as "nil" and so states that there is no shading instead of leaving that to the
  // style.
  if (Uses(properties, CharOption::UseBackColor) && properties.BackColor() != kTransparent)
    ExportShading(properties.BackColor());
  if (Uses(properties, CharOption::UseScript)) {
    // Any script other than the two raised or lowered ones is written as "baseline", which lets a
    // run return to normal text over a style that sets superscript or subscript.
    const CharacterFormattingScript script = properties.Script();
    WriteWpStringValue("vertAlign", script == CharacterFormattingScript::Subscript ? "subscript"
                                    : script == CharacterFormattingScript::Superscript
                                        ? "superscript"
                                        : "baseline");
  }
}

// Used for run backgrounds and for table backgrounds. A visible colour becomes a "clear" pattern,
// which shows only the fill; 0 and the transparent value become "nil" with an automatic fill.
void WordProcessingMLBaseExporter::ExportShading(AlphaColor color) {
  WriteWpStartElement("shd");
  if (IsVisibleColor(color)) {
    WriteWpStringAttribute("val", "clear");
    WriteWpStringAttribute("fill", ConvertColorToString(color));
  } else {
    WriteWpStringAttribute("val", "nil");
    WriteWpStringAttribute("fill", "auto");
  }
  WriteWpEndElement();
}

// Paragraph properties.

bool WordProcessingMLBaseExporter::ShouldExportParagraphProperties(
    const Paragraph& paragraph) const {
  // The whole option mask is tested at once, so any single property set on the paragraph is
  // enough. The tests run from plain lookups to the tabs, which need an object of their own and
  // come last.
  if (paragraph.ParagraphPropertiesInfo().Options().Value() != 0) return true;
  if (paragraph.ParagraphStyleIndex() > 0) return true;
  // The paragraph's last run is its mark. Its formatting is written inside "pPr", so a formatted
  // mark calls for the element even if the paragraph itself sets nothing.
  if (ShouldExportRunProperties(*PieceTable().Run(paragraph.LastRunIndex()))) return true;
  // A paragraph of its own list counts, also on a level that shows no number: the level's
  // counter still goes on.
  if (paragraph.IsInList() || IsNumberingListIndexValid(paragraph.GetOwnNumberingListIndex()))
    return true;
  // A section's settings are carried by the "pPr" of its last paragraph. Without this test a plain
  // paragraph at the end of a section would lose the section break.
  if (ShouldExportSectionProperties(paragraph)) return true;
  if (paragraph.FrameProperties()) return true;
  // The returned object is owned here and has to be kept in a variable while its list is walked.
  // Default tabs do not count, because ExportTabs skips them and would write nothing.
  const std::unique_ptr<TabFormattingInfo> tabs = paragraph.GetOwnTabs();
  for (const TabInfo& tab : tabs->List()) {
    if (!tab.is_default) return true;
  }
  return false;
}

// Collects the parts that only a real paragraph has, such as numbering, frame and tabs, as
// callbacks. ExportParagraphPropertiesCore runs them at their places among the common properties.
// What the schema puts after those, "divId", the mark's "rPr" and "sectPr", follows directly.
void WordProcessingMLBaseExporter::ExportParagraphProperties(const Paragraph& paragraph) {
  if (!ShouldExportParagraphProperties(paragraph)) return;
  WriteWpStartElement("pPr");
  if (paragraph.ParagraphStyleIndex() > 0)
    WriteWpStringValue("pStyle", StyleId("P", paragraph.ParagraphStyleIndex()));
  const int32_t list_index = paragraph.GetOwnNumberingListIndex();
  // Stays empty when there is nothing to number; the core tests the function before calling it, so
  // an empty one means no "numPr".
  std::function<void()> numbering;
  if (IsNumberingListIndexValid(list_index) && paragraph.ShouldExportNumbering()) {
    // Capturing by reference works because the core runs the callback before this method returns.
    // It must not be stored for later use.
    numbering = [&] { ExportParagraphNumbering(list_index, paragraph.GetListLevelIndex()); };
  }
  std::function<void()> frame;
  // The pointer is captured by value on purpose: the variable lives only as long as this if
  // statement, and the callback runs after it. A null pointer leaves the callback empty.
  if (const qw::FrameProperties* properties = paragraph.FrameProperties())
    frame = [this, properties] { ExportParagraphFrame(*properties); };
  // The false says that these are not document defaults, so a border set to None is written and
  // can switch off a style's border. In the last callback the tab object is a temporary that lives
  // until ExportTabs returns.
  ExportParagraphPropertiesCore(paragraph.ParagraphPropertiesInfo(), false, frame, numbering,
                                [&] { ExportTabs(*paragraph.GetOwnTabs()); });
  // All paragraphs refer to the same fixed div, and only when the web settings have body margins.
  // The schema places it after the outline level, the last thing the core writes, and before the
  // mark's "rPr".
  if (WebSettings().IsBodyMarginsSet()) WriteWpIntValue("divId", kWebSettingsDivId);
  const TextRunBase& mark = *PieceTable().Run(paragraph.LastRunIndex());
  // Needs no test here, since the method returns without output for a mark that has neither a
  // character style nor a property to write.
  ExportRunProperties(mark);
  // Has to be the last of these children. The check also establishes that CurrentSection() is not
  // null, which the dereference depends on.
  if (ShouldExportSectionProperties(paragraph)) ExportSectionProperties(*CurrentSection());
  WriteWpEndElement();
}

// The level goes out as it is held, while the list index is first turned into the id under which
// the list is known in the numbering part.
void WordProcessingMLBaseExporter::ExportParagraphNumbering(int32_t list_index, int32_t level) {
  WriteWpStartElement("numPr");
  WriteWpIntValue("ilvl", level);
  WriteWpIntValue("numId", NumberingListId(list_index));
  WriteWpEndElement();
}

// Shared by callers with and without a real paragraph: any of the three callbacks may be empty.
// The statements follow the schema's order, which is why the callbacks are called from the middle
// of the list and not by the caller afterwards. The defaults flag affects the borders only.
void WordProcessingMLBaseExporter::ExportParagraphPropertiesCore(
    const ParagraphFormattingBase& properties, bool defaults, const std::function<void()>& frame,
    const std::function<void()>& numbering, const std::function<void()>& tabs) {
  if (Uses(properties, ParaOption::UseKeepWithNext))
    WriteWpBoolValue("keepNext", properties.KeepWithNext());
  if (Uses(properties, ParaOption::UseKeepLinesTogether))
    WriteWpBoolValue("keepLines", properties.KeepLinesTogether());
  // Written also when off: a paragraph or style that turns its base style's break off keeps it off.
  if (Uses(properties, ParaOption::UsePageBreakBefore))
    WriteWpBoolValue("pageBreakBefore", properties.PageBreakBefore());
  if (frame) frame();
  if (Uses(properties, ParaOption::UseWidowOrphanControl))
    WriteWpBoolValue("widowControl", properties.WidowOrphanControl());
  if (numbering) numbering();
  if (Uses(properties, ParaOption::UseSuppressLineNumbers))
    WriteWpBoolValue("suppressLineNumbers", properties.SuppressLineNumbers());

  // No option is tested at this call, since the method looks at the four sides itself and writes
  // nothing when none qualifies.
  ExportParagraphBorders(properties, defaults);
  if (Uses(properties, ParaOption::UseBackColor)) ExportParagraphBackground(properties.BackColor());
  if (tabs) tabs();
  if (Uses(properties, ParaOption::UseSuppressHyphenation))
    WriteWpBoolValue("suppressAutoHyphens", properties.SuppressHyphenation());
  if (Uses(properties, ParaOption::UseRightToLeft))
    WriteWpBoolValue("bidi", properties.RightToLeft());

  // Spacing and indentation each gather several options into one element, so both calls are made
  // without a condition and the methods decide whether there is anything to write.
  ExportParagraphSpacing(properties);
  ExportParagraphIndentation(properties);
  if (Uses(properties, ParaOption::UseContextualSpacing))
    WriteWpBoolValue("contextualSpacing", properties.ContextualSpacing());
  if (Uses(properties, ParaOption::UseAlignment)) {
    WriteWpStringValue("jc", ParagraphAlignmentTable().ToOpenXml(properties.Alignment(),
                                                                 ParagraphAlignment::Left));
  }
  if (Uses(properties, ParaOption::UseOutlineLevel))
    ExportParagraphOutlineLevel(properties.OutlineLevel());
}

// Writes the sides in the order the schema asks for: top, left, bottom, right. The table keeps
// each side's name, option and border together, so that the test and the output cannot mix them
// up.
void WordProcessingMLBaseExporter::ExportParagraphBorders(const ParagraphFormattingBase& properties,
                                                          bool defaults) {
  struct Side {
    std::string_view name;
    ParaOption option;
    const BorderInfo& border;
  };
  const Side sides[] = {{"top", ParaOption::UseTopBorder, properties.TopBorder()},
                        {"left", ParaOption::UseLeftBorder, properties.LeftBorder()},
                        {"bottom", ParaOption::UseBottomBorder, properties.BottomBorder()},
                        {"right", ParaOption::UseRightBorder, properties.RightBorder()}};
  // Used for the look ahead and for the output, so "pBdr" is opened only when at least one side
  // follows. For defaults, a set border with style None and width 0 says nothing and is skipped.
  // For a paragraph or style the same border is written, since it can cancel an inherited one.
  auto qualifies = [&](const Side& side) {
    if (!Uses(properties, side.option)) return false;
    return !defaults || side.border.style != BorderLineStyle::None || side.border.width != 0;
  };
  bool any_border = false;
  for (const Side& side : sides) any_border = any_border || qualifies(side);
  if (any_border) {
    WriteWpStartElement("pBdr");
    for (const Side& side : sides) {
      if (qualifies(side)) ExportParagraphBorder(side.name, side.border);
    }
    WriteWpEndElement();
  }
}

// Differs from ExportShading in having no "nil" form: whatever colour is set, 0 and the
// transparent value included, is converted and written as the fill.
void WordProcessingMLBaseExporter::ExportParagraphBackground(AlphaColor color) {
  WriteWpStartElement("shd");
  WriteWpStringAttribute("val", "clear");
  WriteWpStringAttribute("fill", ConvertColorToString(color));
  WriteWpEndElement();
}

void WordProcessingMLBaseExporter::ExportParagraphSpacing(
    const ParagraphFormattingBase& properties) {
  // Five options end up as attributes of one "spacing" element. They are read first so that the
  // element appears once if any is set, and then carries only the attributes whose option is set.
  const bool use_type = Uses(properties, ParaOption::UseLineSpacing);
  const bool use_before = Uses(properties, ParaOption::UseSpacingBefore);
  const bool use_after = Uses(properties, ParaOption::UseSpacingAfter);
  const bool use_before_auto = Uses(properties, ParaOption::UseBeforeAutoSpacing);
  const bool use_after_auto = Uses(properties, ParaOption::UseAfterAutoSpacing);
  if (use_type || use_before || use_after || use_before_auto || use_after_auto) {
    WriteWpStartElement("spacing");
    if (use_type) {
      const ParagraphLineSpacing type = properties.LineSpacingType();
      // Rule and value are written as a pair because the rule gives the value its unit: 240 means
      // one line under a proportional rule but 240 twips, or 12 points, under an exact one.
      WriteWpStringAttribute("lineRule",
                             LineSpacingTable().ToOpenXml(type, ParagraphLineSpacing::Single));
      WriteWpIntAttribute("line", CalcLineSpacingValue(type, properties.LineSpacing()));
    }
    if (use_before) WriteWpIntAttribute("before", Twips(properties.SpacingBefore()));
    if (use_after) WriteWpIntAttribute("after", Twips(properties.SpacingAfter()));
    // The automatic flags are written beside the fixed distances and do not replace them. A false
    // is written as well, which turns off automatic spacing inherited from a style.
    if (use_before_auto) WriteWpBoolAttribute("beforeAutospacing", properties.BeforeAutoSpacing());
    if (use_after_auto) WriteWpBoolAttribute("afterAutospacing", properties.AfterAutoSpacing());
    WriteWpEndElement();
  }
}

void WordProcessingMLBaseExporter::ExportParagraphIndentation(
    const ParagraphFormattingBase& properties) {
  const bool use_first = Uses(properties, ParaOption::UseFirstLineIndent);
  const bool use_left = Uses(properties, ParaOption::UseLeftIndent);
  const bool use_right = Uses(properties, ParaOption::UseRightIndent);
  if (use_first || use_left || use_right) {
    WriteWpStartElement("ind");
    if (use_first) {
      // The format has two attributes for the first line, and only one is written. None becomes an
      // explicit 0, so that an indent from the style is cancelled. A hanging indent keeps its held
      // value, because its direction is given by the attribute's name and not by a sign.
      switch (properties.FirstLineIndentType()) {
        case ParagraphFirstLineIndent::None:
          WriteWpIntAttribute("firstLine", 0);
          break;
        case ParagraphFirstLineIndent::Indented:
          WriteWpIntAttribute("firstLine", Twips(properties.FirstLineIndent()));
          break;
        case ParagraphFirstLineIndent::Hanging:
          WriteWpIntAttribute("hanging", Twips(properties.FirstLineIndent()));
          break;
      }
    }
    if (use_left) WriteWpIntAttribute("left", Twips(properties.LeftIndent()));
    if (use_right) WriteWpIntAttribute("right", Twips(properties.RightIndent()));
    WriteWpEndElement();
  }
}

// The tables below are indexed by the numeric value of the model's enumerations, so the order of
// their entries has to match the enumerators. Adding or moving an enumerator means changing the
// table too.
void WordProcessingMLBaseExporter::ExportParagraphFrame(const qw::FrameProperties& frame) {
  static constexpr std::array<std::string_view, 3> kRules = {"auto", "atLeast", "exact"};
  static constexpr std::array<std::string_view, 6> kWraps = {"auto",      "around",  "none",
                                                             "notBeside", "through", "tight"};
  static constexpr std::array<std::string_view, 3> kVerticalAnchors = {"page", "text", "margin"};
  static constexpr std::array<std::string_view, 3> kHorizontalAnchors = {"page", "text", "margin"};
  // Entry 0 is empty and stands for no alignment. An empty result is tested for below, and the
  // attribute is then left out.
  static constexpr std::array<std::string_view, 6> kXAligns = {"",      "left",   "center",
                                                               "right", "inside", "outside"};
  static constexpr std::array<std::string_view, 7> kYAligns = {
      "", "top", "center", "bottom", "inline", "inside", "outside"};
  WriteWpStartElement("framePr");
  // Each measure has its own use flag, so an attribute appears only if the frame sets it. A width
  // that is set to 0 is still written.
  if (frame.UseWidth()) WriteWpIntAttribute("w", Twips(frame.Width()));
  if (frame.UseHeight()) WriteWpIntAttribute("h", Twips(frame.Height()));
  if (frame.UseHorizontalRule())
    WriteWpStringAttribute("hRule", FormAt(kRules, static_cast<size_t>(frame.HorizontalRule()), 0));
  if (frame.UseTextWrapType())
    WriteWpStringAttribute("wrap", FormAt(kWraps, static_cast<size_t>(frame.TextWrapType()), 0));
  if (frame.UseVerticalPositionType())
    WriteWpStringAttribute(
        "vAnchor", FormAt(kVerticalAnchors, static_cast<size_t>(frame.VerticalPositionType()), 1));
  if (frame.UseHorizontalPositionType())
    WriteWpStringAttribute(
        "hAnchor",
        FormAt(kHorizontalAnchors, static_cast<size_t>(frame.HorizontalPositionType()), 1));
  // An alignment overrides the offset in other readers: one the frame does not set is none, and
  // none is not written.
  if (frame.UseX()) WriteWpIntAttribute("x", Twips(frame.X()));
  const std::string_view x_align =
      frame.UseHorizontalPositionAlignment()
          ? FormAt(kXAligns, static_cast<size_t>(frame.HorizontalPositionAlignment()), 0)
          : std::string_view();
  if (!x_align.empty()) WriteWpStringAttribute("xAlign", x_align);
  if (frame.UseY()) WriteWpIntAttribute("y", Twips(frame.Y()));
  // Works as on the horizontal axis but with its own table: "inline" sits at 4 here, which moves
  // "inside" and "outside" to 5 and 6, against 4 and 5 for the horizontal alignments.
  const std::string_view y_align =
      frame.UseVerticalPositionAlignment()
          ? FormAt(kYAligns, static_cast<size_t>(frame.VerticalPositionAlignment()), 0)
          : std::string_view();
  if (!y_align.empty()) WriteWpStringAttribute("yAlign", y_align);
  WriteWpEndElement();
}

void WordProcessingMLBaseExporter::ExportParagraphOutlineLevel(int32_t level) {
  // Levels 1 to 9 are written 0 to 8; body text (0) and anything else is 9, so that a paragraph or
  // style set to body text over a heading style stays body text.
  WriteWpIntValue("outlineLvl", level >= 1 && level <= 9 ? level - 1 : 9);
}

int64_t WordProcessingMLBaseExporter::CalcLineSpacingValue(ParagraphLineSpacing type,
                                                           float value) const {
  switch (type) {
    case ParagraphLineSpacing::Sesquialteral:
      return 360;
    case ParagraphLineSpacing::Double:
      return 480;
    // A factor of 1.15 is held as a float slightly below that, and times 240 it gives about
    // 275.99999. Rounding makes this 276, where cutting off the fraction would give 275.
    case ParagraphLineSpacing::Multiple:
      // nearbyint rounds halves to even under the default rounding mode.
      return static_cast<int64_t>(std::nearbyint(double{value} * 240.0));
    case ParagraphLineSpacing::Exactly:
    case ParagraphLineSpacing::AtLeast:
      // For these types the value is a length in model units and not a factor, so it is converted
      // and the 240 plays no part.
      return static_cast<int64_t>(std::nearbyint(UnitConverter().ModelUnitsToTwipsF(value)));
    case ParagraphLineSpacing::Single:
      break;
  }
  // Reached for Single, and also for a value that matches no enumerator: both give exactly one
  // line.
  return 240;
}

// Writes one side under the name it is given. Table and cell borders come through here as well, by
// way of ExportBorder, so a change shows up in both.
void WordProcessingMLBaseExporter::ExportParagraphBorder(std::string_view name,
                                                         const BorderInfo& border) {
  WriteWpStartElement(name);
  WriteWpStringAttribute("val",
                         BorderLineStyleTable().ToOpenXml(border.style, BorderLineStyle::None));
  // The size is in eighths of a point. Multiplying before the conversion keeps the fraction that
  // the cast then cuts off: half a point gives 4, whereas converting and cutting first would give
  // 0.
  WriteWpIntAttribute("sz", static_cast<int64_t>(UnitConverter().ModelUnitsToPointsF(
                                static_cast<float>(border.width) * 8.0f)));
  // The distance is in whole points, with any fraction cut off: an offset of 1.9 points is written
  // as 1.
  WriteWpIntAttribute(
      "space",
      static_cast<int64_t>(UnitConverter().ModelUnitsToPointsF(static_cast<float>(border.offset))));
  WriteWpBoolAttribute("shadow", border.shadow);
  WriteWpBoolAttribute("frame", border.frame);
  WriteWpStringAttribute("color", ConvertColorToString(border.color));
  WriteWpEndElement();
}

// Looks through the list before writing, because "tabs" must hold at least one "tab" in the
// schema. A list of nothing but default tabs gives no output at all.
void WordProcessingMLBaseExporter::ExportTabs(const TabFormattingInfo& tabs) {
  bool any = false;
  for (const TabInfo& tab : tabs.List()) any = any || !tab.is_default;
  if (!any) return;
  WriteWpStartElement("tabs");
  for (const TabInfo& tab : tabs.List()) {
    if (tab.is_default) continue;
    WriteWpStartElement("tab");
    // A deleted tab has to be written and not skipped: "clear" at its position removes the tab
    // that a style would otherwise put there. Its alignment no longer matters.
    WriteWpStringAttribute(
        "val", tab.deleted ? std::string_view("clear")
                           : TabAlignmentTable().ToOpenXml(tab.alignment, TabAlignmentType::Left));
    // Keeps the position within 22 inches either way, at 1440 twips to the inch. A tab at 40000
    // twips is written at 31680.
    WriteWpIntAttribute("pos", std::clamp(Twips(tab.position), -31680, 31680));
    WriteWpStringAttribute("leader", TabLeaderTable().ToOpenXml(tab.leader, TabLeaderType::None));
    WriteWpEndElement();
  }
  WriteWpEndElement();
}

// Section properties.

bool WordProcessingMLBaseExporter::ShouldExportSectionProperties(const Paragraph& paragraph) const {
  // Only the main text has sections, so paragraphs in headers, notes or text boxes stop here. The
  // null test has to come before CurrentSection() is used below.
  if (!PieceTable().IsMain() || !CurrentSection()) return false;
  if (!CustomDocumentModelExporter::DocumentModel().DocumentCapabilities().SectionsAllowed())
    return false;
  // The document's last paragraph is left out, since the final section's properties belong at the
  // end of the body and not in a paragraph. With ten paragraphs, index 9 fails the second test
  // even though it ends a section.
  return paragraph.Index() == CurrentSection()->LastParagraphIndex() &&
         paragraph.Index() < PieceTable().Paragraphs().Count() - 1;
}

// References to headers and footers come before all other children of "sectPr" in the schema, so
// they are written ahead of the core. They are skipped where the document does not allow headers
// and footers.
void WordProcessingMLBaseExporter::ExportSectionProperties(Section& section) {
  WriteWpStartElement("sectPr");
  if (CustomDocumentModelExporter::DocumentModel().DocumentCapabilities().HeadersFootersAllowed())
    ExportSectionHeadersFootersCore(section);
  ExportSectionPropertiesCore(section);
  WriteWpEndElement();
}

// Follows the schema's order from the note settings to the text direction. Most settings are
// compared with the default item of their cache and left out when equal; the start type, page size
// and margins are written regardless.
void WordProcessingMLBaseExporter::ExportSectionPropertiesCore(Section& section) {
  SectionInfoCaches& caches = CustomDocumentModelExporter::DocumentModel().Cache().SectionCaches();

  // Footnote and endnote defaults sit in the same cache under different indexes. Each kind has to
  // be compared with its own, or unchanged settings would look changed.
  const FootNoteInfoCache& notes = caches.FootNoteInfoCache();
  ExportSectionNote("footnotePr", section.FootNote().Info(),
                    notes.GetItem(FootNoteInfoCache::DefaultFootNoteItemIndex()));
  ExportSectionNote("endnotePr", section.EndNote().Info(),
                    notes.GetItem(FootNoteInfoCache::DefaultEndNoteItemIndex()));

  const GeneralSectionInfo& general = section.GeneralSettings().Info();
  const GeneralSectionInfo& general_default = caches.GeneralSectionInfoCache().DefaultItem();
  // Written without comparing, so even a section that starts on a new page says so.
  WriteWpStringValue("type", SectionStartTypeTable().ToOpenXml(general.start_type,
                                                               RichEditSectionStartType::NextPage));

  ExportSectionPage(section);

  ExportSectionMargins(section);

  // The schema puts the paper source right after the margins.
  if (general.first_page_paper_source != general_default.first_page_paper_source ||
      general.other_page_paper_source != general_default.other_page_paper_source) {
    // Opened when either source differs, but each attribute is tested again: if only the first
    // page has its own tray, "other" is left to the reader's default.
    WriteWpStartElement("paperSrc");
    if (general.first_page_paper_source != general_default.first_page_paper_source)
      WriteWpIntAttribute("first", general.first_page_paper_source);
    if (general.other_page_paper_source != general_default.other_page_paper_source)
      WriteWpIntAttribute("other", general.other_page_paper_source);
    WriteWpEndElement();
  }

  // These three compare with their own defaults and may write nothing. Their order matters to the
  // schema: line numbers, page numbers, columns.
  ExportSectionLineNumbering(section);
  ExportSectionPageNumbering(section);
  ExportSectionColumns(section);

  if (general.vertical_text_alignment != general_default.vertical_text_alignment)
    WriteWpStringValue("vAlign", VerticalAlignmentTable().ToOpenXml(general.vertical_text_alignment,
                                                                    VerticalAlignment::Top));
  if (general.different_first_page != general_default.different_first_page)
    WriteWpBoolValue("titlePg", general.different_first_page);
  if (general.text_direction != general_default.text_direction)
    WriteWpStringValue("textDirection",
                       TextDirectionTable().ToOpenXml(general.text_direction,
                                                      TextDirection::LeftToRightTopToBottom));
}

// Note settings are written as far as they differ from the default item of their kind.
void WordProcessingMLBaseExporter::ExportSectionNote(std::string_view name,
                                                     const FootNoteInfo& info,
                                                     const FootNoteInfo& defaults) {
  // Equal settings end here, so a section with ordinary notes gets no element. Past this point
  // each value is compared by itself.
  if (info == defaults) return;
  WriteWpStartElement(name);
  if (info.position != defaults.position)
    WriteWpStringValue(
        "pos", FootNotePositionTable().ToOpenXml(info.position, FootNotePosition::BottomOfPage));
  if (info.starting_number != defaults.starting_number)
    WriteWpIntValue("numStart", info.starting_number);
  if (info.numbering_format != defaults.numbering_format)
    WriteWpStringValue("numFmt", NumberingFormatTable().ToOpenXml(info.numbering_format,
                                                                  NumberingFormat::Decimal));
  if (info.numbering_restart_type != defaults.numbering_restart_type)
    WriteWpStringValue("numRestart", NoteNumberingRestartForm(info.numbering_restart_type));
  WriteWpEndElement();
}

void WordProcessingMLBaseExporter::ExportSectionPage(Section& section) {
  SectionInfoCaches& caches = CustomDocumentModelExporter::DocumentModel().Cache().SectionCaches();
  const PageInfo& page = section.Page().Info();
  const PageInfo& page_default = caches.PageInfoCache().DefaultItem();
  // The size is written even where it is the default: readers differ in the page they take
  // for a section without one (many take A4), so leaving Letter out would change the page.
  WriteWpStartElement("pgSz");
  // Width and height are written just as the model holds them. Landscape below adds only the
  // "orient" attribute and swaps nothing.
  WriteWpIntAttribute("w", Twips(page.width));
  WriteWpIntAttribute("h", Twips(page.height));
  if (page.paper_kind != page_default.paper_kind)
    WriteWpIntAttribute("code", static_cast<int32_t>(page.paper_kind));
  if (page.landscape) WriteWpStringAttribute("orient", "landscape");
  WriteWpEndElement();
}

// All seven distances are written without comparing with defaults, because the schema makes every
// attribute of "pgMar" required.
void WordProcessingMLBaseExporter::ExportSectionMargins(Section& section) {
  const MarginsInfo& margins = section.Margins().Info();
  WriteWpStartElement("pgMar");
  WriteWpIntAttribute("left", Twips(margins.left));
  WriteWpIntAttribute("right", Twips(margins.right));
  WriteWpIntAttribute("top", Twips(margins.top));
  WriteWpIntAttribute("bottom", Twips(margins.bottom));
  WriteWpIntAttribute("header", Twips(margins.header_offset));
  WriteWpIntAttribute("footer", Twips(margins.footer_offset));
  WriteWpIntAttribute("gutter", Twips(margins.gutter));
  WriteWpEndElement();
}

void WordProcessingMLBaseExporter::ExportSectionLineNumbering(Section& section) {
  SectionInfoCaches& caches = CustomDocumentModelExporter::DocumentModel().Cache().SectionCaches();
  const LineNumberingInfo& lines = section.LineNumbering().Info();
  const LineNumberingInfo& lines_default = caches.LineNumberingInfoCache().DefaultItem();
  // The step decides alone whether there is an element. With the default step, a start number,
  // distance or restart rule that differs is not written either.
  if (lines.step != lines_default.step) {
    WriteWpStartElement("lnNumType");
    WriteWpIntAttribute("countBy", lines.step);
    if (lines.starting_line_number != lines_default.starting_line_number)
      WriteWpIntAttribute("start", lines.starting_line_number);
    if (lines.distance != lines_default.distance)
      WriteWpIntAttribute("distance", Twips(lines.distance));
    if (lines.numbering_restart_type != lines_default.numbering_restart_type)
      WriteWpStringAttribute(
          "restart", LineNumberingRestartTable().ToOpenXml(lines.numbering_restart_type,
                                                           RichEditLineNumberingRestart::NewPage));
    WriteWpEndElement();
  }
}

void WordProcessingMLBaseExporter::ExportSectionPageNumbering(Section& section) {
  SectionInfoCaches& caches = CustomDocumentModelExporter::DocumentModel().Cache().SectionCaches();
  const PageNumberingInfo& numbering = section.PageNumbering().Info();
  const PageNumberingInfo& numbering_default = caches.PageNumberingInfoCache().DefaultItem();
  const bool format_differs = numbering.numbering_format != numbering_default.numbering_format;
  const bool separator_differs = numbering.chapter_separator != numbering_default.chapter_separator;
  // A section that continues the count needs no "start", as its absence means carrying on from the
  // section before. The element is still written for such a section if its number format or
  // chapter separator differs.
  if (!numbering.ContinueNumbering() || format_differs || separator_differs) {
    WriteWpStartElement("pgNumType");
    if (format_differs)
      WriteWpStringAttribute("fmt", NumberingFormatTable().ToOpenXml(numbering.numbering_format,
                                                                     NumberingFormat::Decimal));
    if (!numbering.ContinueNumbering()) WriteWpIntAttribute("start", numbering.first_page_number);
    if (separator_differs)
      WriteWpStringAttribute("chapSep", ChapterSeparatorForm(numbering.chapter_separator));
    WriteWpEndElement();
  }
}

void WordProcessingMLBaseExporter::ExportSectionColumns(Section& section) {
  SectionInfoCaches& caches = CustomDocumentModelExporter::DocumentModel().Cache().SectionCaches();
  const ColumnsInfo& columns = section.Columns().Info();
  const ColumnsInfo& columns_default = caches.ColumnsInfoCache().DefaultItem();
  // Compares the whole column set, so one differing member opens the element. "equalWidth" is then
  // written each time, since it tells the reader which of the two forms below follows.
  if (!(columns == columns_default)) {
    WriteWpStartElement("cols");
    WriteWpBoolAttribute("equalWidth", columns.equal_width_columns);
    if (columns.equal_width_columns) {
      if (columns.column_count != columns_default.column_count)
        WriteWpIntAttribute("num", columns.column_count);
      if (columns.space != columns_default.space)
        WriteWpIntAttribute("space", Twips(columns.space));
      if (columns.draw_vertical_separator != columns_default.draw_vertical_separator)
        WriteWpBoolAttribute("sep", columns.draw_vertical_separator);
    } else {
      // For columns of unequal width the number comes from the list itself and not from
      // column_count, so it agrees with the "col" elements that follow. Each of those carries its
      // own width and the space after it.
      const auto count = static_cast<int32_t>(columns.columns.size());
      if (count != columns_default.column_count) WriteWpIntAttribute("num", count);
      for (const ColumnInfo& column : columns.columns) {
        WriteWpStartElement("col");
        WriteWpIntAttribute("w", Twips(column.width));
        WriteWpIntAttribute("space", Twips(column.space));
        WriteWpEndElement();
      }
    }
    WriteWpEndElement();
  }
}

}  // namespace qw::docx
