#include <gtest/gtest.h>

#include <cmath>
#include <concepts>
#include <functional>
#include <limits>
#include <vector>

#include "base/exception.h"
#include "model/formatting/border_info.h"
#include "model/formatting/character_formatting_info.h"
#include "model/formatting/document_info.h"
#include "model/formatting/frame_formatting_info.h"
#include "model/formatting/inline_object_info.h"
#include "model/formatting/paragraph_formatting_info.h"
#include "model/formatting/unit_infos.h"
#include "support/message_of.h"

namespace qw {
namespace {

using testing_support::MessageOf;

TEST(CharacterFormattingInfo, DefaultItemIsCalibri11WithConstructorDefaults) {
  auto info = CharacterFormattingInfo::CreateDefaultItem();
  EXPECT_EQ(info.font_name, u"Calibri");
  EXPECT_EQ(info.double_font_size, 22);
  EXPECT_FALSE(info.font_bold);
  EXPECT_EQ(info.font_underline_type, UnderlineType::None);
  EXPECT_EQ(info.script, CharacterFormattingScript::Normal);
  EXPECT_EQ(info.fore_color, 0u);
  EXPECT_EQ(info.back_color, 0x00FFFFFFu);
}

TEST(CharacterFormattingInfo, PackedFieldsDoNotDisturbEachOther) {
  CharacterFormattingInfo info;
  info.SetFontUnderlineType(UnderlineType::DashSmallGap);
  info.SetFontStrikeoutType(StrikeoutType::Double);
  info.SetScript(CharacterFormattingScript::Superscript);
  info.no_proof = true;
  info.SetDoubleFontSize(65535);
  EXPECT_EQ(info.font_underline_type, UnderlineType::DashSmallGap);
  EXPECT_EQ(info.font_strikeout_type, StrikeoutType::Double);
  EXPECT_EQ(info.script, CharacterFormattingScript::Superscript);
  EXPECT_TRUE(info.no_proof);
  EXPECT_FALSE(info.hidden);
  EXPECT_EQ(info.double_font_size, 65535);
  EXPECT_EQ(info.PackedValues(), 17u | (2u << 5) | (2u << 7) | (1u << 15) | (0xFFFFu << 16));
}

TEST(CharacterFormattingInfo, DoubleFontSizeClampsInsteadOfWrapping) {
  CharacterFormattingInfo info;
  info.SetDoubleFontSize(65536);  // the low 16 bits would be 0
  EXPECT_EQ(info.double_font_size, 65535);
  info.SetDoubleFontSize(-5);
  EXPECT_EQ(info.double_font_size, 0);
}

TEST(CharacterFormattingInfo, OutOfRangeKindsAreRefusedInTheSetter) {
  CharacterFormattingInfo info;
  EXPECT_EQ(MessageOf([&] { info.SetFontUnderlineType(static_cast<UnderlineType>(18)); }),
            u"'18' is not a valid value for 'FontUnderlineType'");
  EXPECT_THROW(info.SetFontStrikeoutType(static_cast<StrikeoutType>(3)), RichEditException);
  EXPECT_EQ(info.PackedValues(), 0u);
}

TEST(CharacterFormattingInfo, FontNamesCompareAndHashIgnoringCase) {
  CharacterFormattingInfo a, b;
  a.font_name = u"Times New Roman";
  b.font_name = u"TIMES new roman";
  EXPECT_TRUE(a == b);
  EXPECT_EQ(a.Hash(), b.Hash());
  b.font_name = u"Times New Roma";
  EXPECT_FALSE(a == b);
  const CharacterFormattingInfo clone = a;
  EXPECT_TRUE(clone == a);
  EXPECT_EQ(clone.font_name, u"Times New Roman");
}

// Each case changes one field of a default record. A field missing from equality or from the hash
// would let the caches merge different formats or pile them into one bucket.
template <typename Record>
struct FieldChange {
  const char* name;
  std::function<void(Record&)> change;
};

template <typename Record>
void ExpectEveryFieldTellsRecordsApart(const std::vector<FieldChange<Record>>& cases) {
  const Record base;
  for (const auto& c : cases) {
    Record changed;
    c.change(changed);
    EXPECT_FALSE(changed == base) << c.name;
    EXPECT_NE(changed.Hash(), base.Hash()) << c.name;
  }
}

TEST(RecordHash, EveryCharacterFieldTakesPartInEqualityAndHash) {
  using R = CharacterFormattingInfo;
  ExpectEveryFieldTellsRecordsApart<R>({
      {"FontName", [](R& r) { r.font_name = u"Arial"; }},
      {"DoubleFontSize", [](R& r) { r.SetDoubleFontSize(1); }},
      {"FontBold", [](R& r) { r.font_bold = true; }},
      {"FontItalic", [](R& r) { r.font_italic = true; }},
      {"FontUnderlineType", [](R& r) { r.SetFontUnderlineType(UnderlineType::Wave); }},
      {"FontStrikeoutType", [](R& r) { r.SetFontStrikeoutType(StrikeoutType::Double); }},
      {"Script", [](R& r) { r.SetScript(CharacterFormattingScript::Superscript); }},
      {"AllCaps", [](R& r) { r.all_caps = true; }},
      {"UnderlineWordsOnly", [](R& r) { r.underline_words_only = true; }},
      {"StrikeoutWordsOnly", [](R& r) { r.strikeout_words_only = true; }},
      {"Hidden", [](R& r) { r.hidden = true; }},
      {"NoProof", [](R& r) { r.no_proof = true; }},
      {"ForeColor", [](R& r) { r.fore_color = 1; }},
      {"BackColor", [](R& r) { r.back_color = 1; }},
      {"UnderlineColor", [](R& r) { r.underline_color = 1; }},
      {"StrikeoutColor", [](R& r) { r.strikeout_color = 1; }},
  });
}

TEST(RecordHash, EveryParagraphFieldTakesPartInEqualityAndHash) {
  using R = ParagraphFormattingInfo;
  const BorderInfo thin{BorderLineStyle::Single, 0xFF000000u, 1};
  ExpectEveryFieldTellsRecordsApart<R>({
      {"LineSpacingType", [](R& r) { r.SetLineSpacingType(ParagraphLineSpacing::Double); }},
      {"FirstLineIndentType",
       [](R& r) { r.SetFirstLineIndentType(ParagraphFirstLineIndent::Hanging); }},
      {"Alignment", [](R& r) { r.alignment = ParagraphAlignment::Right; }},
      {"OutlineLevel", [](R& r) { r.outline_level = 1; }},
      {"WidowOrphanControl", [](R& r) { r.widow_orphan_control = true; }},
      {"LeftIndent", [](R& r) { r.left_indent = 1; }},
      {"RightIndent", [](R& r) { r.right_indent = 1; }},
      {"SpacingBefore", [](R& r) { r.SetSpacingBefore(1); }},
      {"SpacingAfter", [](R& r) { r.SetSpacingAfter(1); }},
      {"FirstLineIndent", [](R& r) { r.SetFirstLineIndent(1); }},
      {"LineSpacing", [](R& r) { r.SetLineSpacing(1.5f); }},
      {"BackColor", [](R& r) { r.back_color = 1; }},
      {"LeftBorder", [&](R& r) { r.left_border = thin; }},
      {"RightBorder", [&](R& r) { r.right_border = thin; }},
      {"TopBorder", [&](R& r) { r.top_border = thin; }},
      {"BottomBorder", [&](R& r) { r.bottom_border = thin; }},
  });
}

TEST(RecordHash, EveryBorderFieldTakesPartInEqualityAndHash) {
  using R = BorderInfo;
  ExpectEveryFieldTellsRecordsApart<R>({
      {"Style", [](R& r) { r.style = BorderLineStyle::Double; }},
      {"Color", [](R& r) { r.color = 1; }},
      {"Width", [](R& r) { r.width = 1; }},
      {"Offset", [](R& r) { r.offset = 1; }},
      {"Frame", [](R& r) { r.frame = true; }},
      {"Shadow", [](R& r) { r.shadow = true; }},
  });
}

TEST(CharacterFormattingOptions, FlagsBeyondTheSixteenthAreIgnored) {
  CharacterFormattingOptions options;
  options.SetValue(UsedCharacterFormattingOption::UseNoProof, true);
  EXPECT_EQ(options.Value(), 0x8000);
  options.SetValue(static_cast<UsedCharacterFormattingOption>(16), true);
  EXPECT_EQ(options.Value(), 0x8000);
  EXPECT_FALSE(options.GetValue(static_cast<UsedCharacterFormattingOption>(16)));
}

TEST(ParagraphFormattingInfo, DefaultRecordFollowsThePlainTextSwitch) {
  auto normal = ParagraphFormattingInfo::CreateDefault(200);
  EXPECT_EQ(normal.spacing_after, 200);
  EXPECT_EQ(normal.line_spacing_type, ParagraphLineSpacing::Multiple);
  EXPECT_EQ(std::bit_cast<uint32_t>(normal.line_spacing), 0x3F933333u);
  EXPECT_TRUE(normal.widow_orphan_control);
  ParagraphFormattingInfo::SetPlainTextParagraphSettings();
  auto plain = ParagraphFormattingInfo::CreateDefault(200);
  ParagraphFormattingInfo::RestoreDefaultParagraphSettings();
  EXPECT_EQ(plain.spacing_after, 0);
  EXPECT_EQ(plain.line_spacing_type, ParagraphLineSpacing::Single);
  EXPECT_TRUE(plain.widow_orphan_control);
}

TEST(ParagraphFormattingInfo, RefusedValuesNameTheProperty) {
  ParagraphFormattingInfo info;
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    std::function<void()> set;
    std::u16string message;
  } cases[] = {
      {[&] { info.SetSpacingAfter(-1); }, u"'-1' is not a valid value for 'SpacingAfter'"},
      {[&] { info.SetSpacingBefore(-2); }, u"'-2' is not a valid value for 'SpacingBefore'"},
      {[&] { info.SetFirstLineIndent(-3); }, u"'-3' is not a valid value for 'FirstLineIndent'"},
      {[&] { info.SetLineSpacing(-0.5f); }, u"'-0.5' is not a valid value for 'LineSpacing'"},
      {[&] { info.SetLineSpacing(std::nanf("")); },
       u"'nan' is not a valid value for 'LineSpacing'"},
      {[&] { info.SetLineSpacing(inf); }, u"'inf' is not a valid value for 'LineSpacing'"},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageOf(c.set), c.message);
  EXPECT_TRUE(info == ParagraphFormattingInfo());
}

TEST(ParagraphFormattingInfo, OutlineLevelKeepsLowFourBits) {
  ParagraphFormattingInfo info;
  info.SetOutlineLevel(17);
  EXPECT_EQ(info.outline_level, 1);
  EXPECT_EQ(info.alignment, ParagraphAlignment::Left);
}

TEST(ParagraphFormattingInfo, BordersTakePartInEqualityAndHash) {
  ParagraphFormattingInfo a, b;
  b.top_border = BorderInfo{BorderLineStyle::Single, 0xFF000000u, 10};
  EXPECT_FALSE(a == b);
  a.top_border = b.top_border;
  EXPECT_TRUE(a == b);
  EXPECT_EQ(a.Hash(), b.Hash());
  // Zero of either sign is one line spacing value.
  a.SetLineSpacing(-0.0f);
  EXPECT_TRUE(a == b);
  EXPECT_EQ(a.Hash(), b.Hash());
}

TEST(BorderInfo, EqualityHashAndDefaults) {
  BorderInfo a{BorderLineStyle::Double, 0xFF112233u, 15},
      b{BorderLineStyle::Double, 0xFF112233u, 15};
  EXPECT_TRUE(a.IsEqual(&b));
  EXPECT_EQ(a.Hash(), b.Hash());
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
  EXPECT_FALSE(a.IsEqual(nullptr));
  static_assert(!std::equality_comparable_with<BorderInfo, WidthUnitInfo>);
  EXPECT_EQ(BorderInfo().style, BorderLineStyle::None);
  EXPECT_EQ(BorderInfo::CreateDefaultItem().style, BorderLineStyle::Nil);
  EXPECT_EQ(BorderInfo::CreateDefaultItem().color, 0xFF000000u);
  // ((4 << 20) | (15 << 15)) xor colour
  EXPECT_EQ(a.GetHashCode(), ((4u << 20) | (15u << 15)) ^ 0xFF112233u);
}

TEST(WidthAndHeightUnitInfo, ConstructorOrderEqualityAndHash) {
  HeightUnitInfo h{240, HeightUnitType::Exact};
  EXPECT_EQ(h.value, 240);
  EXPECT_EQ(h.type, HeightUnitType::Exact);
  WidthUnitInfo w{WidthUnitType::ModelUnits, 240};
  EXPECT_EQ(w.value, 240);
  WidthUnitInfo nil, automatic{WidthUnitType::Auto, 0};
  EXPECT_FALSE(nil == automatic);
  EXPECT_EQ(nil.GetHashCode(), 0u);
  EXPECT_EQ(automatic.GetHashCode(), 8u);
}

TEST(FrameFormattingInfo, ConstructedPackedWordAndFieldIsolation) {
  ParagraphFrameFormattingInfo info;
  EXPECT_EQ(info.PackedValues(), 288u);
  info.vertical_position_alignment = ParagraphFrameVerticalPositionAlignment::Outside;
  info.horizontal_position_alignment = ParagraphFrameHorizontalPositionAlignment::Right;
  EXPECT_EQ(info.vertical_position_alignment, ParagraphFrameVerticalPositionAlignment::Outside);
  EXPECT_EQ(info.horizontal_position_alignment, ParagraphFrameHorizontalPositionAlignment::Right);
  EXPECT_EQ(info.PackedValues(), 288u | (3u << 9) | (6u << 12));
}

TEST(FrameFormattingInfo, MergeRulesAndFrameDetection) {
  using O = ParagraphFrameOption;
  ParagraphFrameFormattingInfo a, b;
  ParagraphFrameFormattingOptions none, use_x;
  use_x.SetValue(O::UseX, true);
  b.height = 500;
  EXPECT_TRUE(CanMergeFrames(a, none, b, none));  // Auto rule: heights do not matter
  a.horizontal_rule = ParagraphFrameHorizontalRule::Exact;
  b.horizontal_rule = ParagraphFrameHorizontalRule::Exact;
  EXPECT_FALSE(CanMergeFrames(a, none, b, none));
  b.height = 0;
  b.horizontal_position_alignment = ParagraphFrameHorizontalPositionAlignment::Center;
  EXPECT_FALSE(CanMergeFrames(a, none, b, none));
  EXPECT_TRUE(CanMergeFrames(a, use_x, b, none));

  ParagraphFrameFormattingInfo wrap;
  wrap.text_wrap_type = ParagraphFrameTextWrapType::Around;
  EXPECT_TRUE(IsParagraphFrame(wrap, none));
  ParagraphFrameFormattingInfo page;
  page.vertical_position_type = ParagraphFrameVerticalPositionType::Page;
  EXPECT_FALSE(IsParagraphFrame(page, none));

  // The first level that sets a value wins.
  ParagraphFrameFormattingInfo target, source;
  ParagraphFrameFormattingOptions target_options,
      source_options(ParagraphFrameFormattingOptions::kAll);
  target.width = 100;
  target_options.SetValue(O::UseWidth, true);
  source.width = 999;
  source.x = 50;
  MergeFrameValues(target, target_options, source, source_options);
  EXPECT_EQ(target.width, 100);
  EXPECT_EQ(target.x, 50);
  EXPECT_EQ(target_options.Value(), ParagraphFrameFormattingOptions::kAll);
}

TEST(InlineObjectInfo, ScalesRefuseNaNAndInfinity) {
  InlinePictureInfo info;
  EXPECT_EQ(MessageOf([&] { info.SetScaleX(std::nanf("")); }),
            u"'nan' is not a valid value for 'ScaleX'");
  EXPECT_THROW(info.SetScaleY(-std::numeric_limits<float>::infinity()), RichEditException);
  EXPECT_EQ(info.scale_x, 0.0f);
  auto defaults = InlinePictureInfo::CreateDefaultItem();
  InlinePictureInfo same;
  same.SetScaleX(100);
  same.SetScaleY(100);
  EXPECT_TRUE(same == defaults);
  EXPECT_EQ(same.Hash(), defaults.Hash());
}

TEST(InlineObjectInfo, CustomObjectStatesCompareByBytes) {
  InlineCustomObjectInfo a, b, empty;
  a.state = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3});
  b.state = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3});
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == empty);
  empty.state = std::make_shared<const std::vector<uint8_t>>();
  EXPECT_TRUE(empty == InlineCustomObjectInfo());
}

TEST(DocumentInfo, DocVariableTextRoundTripsExactly) {
  using U = UpdateDocVariablesBeforePrint;
  EXPECT_EQ(DocumentInfo::UpdateDocVariablesBeforePrintText(U::Always), u"always");
  EXPECT_EQ(DocumentInfo::UpdateDocVariablesBeforePrintText(U::Auto), u"");
  EXPECT_EQ(DocumentInfo::ParseUpdateDocVariablesBeforePrint(u"never"), U::Never);
  EXPECT_EQ(DocumentInfo::ParseUpdateDocVariablesBeforePrint(u"Always"), U::Auto);
  EXPECT_EQ(DocumentInfo::CreateDefault(720).default_tab_width, 720);
}

TEST(DocumentEncryptionProperties, PasswordIsWipedWhenCleared) {
  DocumentEncryptionProperties properties;
  EXPECT_FALSE(properties.IsEncrypted());
  EXPECT_EQ(properties.TryCount(), 1);
  properties.SetPassword(u"correct horse battery staple");
  EXPECT_TRUE(properties.IsEncrypted());
  const char16_t* buffer = properties.Password().data();
  const size_t length = properties.Password().size();
  properties.ClearPassword();
  EXPECT_FALSE(properties.IsEncrypted());
  // The buffer is still owned by the (now empty) string: its old characters must be gone.
  for (size_t i = 0; i < length; ++i) ASSERT_EQ(buffer[i], u'\0') << i;
}

}  // namespace
}  // namespace qw
