// The driver's formatting steps: run, paragraph and section formatting directly and over ranges,
// every character and paragraph property, styles given to runs and paragraphs, and styles made,
// changed and deleted.
#include <algorithm>
#include <array>
#include <string>
#include <type_traits>

#include "base/utf.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/text_manipulator_helper.h"
#include "model/formatting/styles.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/story_formatting/piece_table_formatting.h"
#include "model/story_formatting/run_character_style_modifiers.h"
#include "random_editing_impl.h"

namespace qw::random_editing {

using StepKind = RandomEditingDriver::Impl::StepKind;

namespace {

// Sets the top margin of every section it is given.
class TopMarginModifier final : public SectionPropertyModifierBase {
 public:
  explicit TopMarginModifier(int32_t value) : value_(value) {}
  // The cast is unchecked, so this modifier may be handed only to walks whose sections really are
  // `Section` objects. The index that comes with the section is ignored.
  void ModifySection(CustomSection& section, int32_t) override {
    static_cast<Section&>(section).Margins().SetTop(value_);
  }

 private:
  int32_t value_;
};

// Bolds or unbolds the runs it is given.
class BoldModifier final : public RunPropertyModifierBase {
 public:
  explicit BoldModifier(bool value) : value_(value) {}
  void ModifyTextRun(RunBase& run, int32_t) override {
    AsTextRun(run).CharacterProperties().SetFontBold(value_);
  }

 private:
  bool value_;
};

// Sets the left indent of the paragraphs it is given.
class LeftIndentModifier final : public ParagraphPropertyModifierBase {
 public:
  explicit LeftIndentModifier(int32_t value) : value_(value) {}
  void ModifyParagraph(Paragraph& paragraph, int32_t) override {
    paragraph.ParagraphProperties().SetLeftIndent(value_);
  }

 private:
  int32_t value_;
};

// A value of a property's type chosen by `choice`, valid for the property named.
template <typename T>
T AnyValue(uint32_t choice, std::string_view name) {
  // The branches test the exact type, so a signed whole number does not match the `uint32_t`
  // colour branch and falls through to the last one, where the name matters. A new property type
  // needs its own branch if a multiple of 120 would not suit it.
  if constexpr (std::is_same_v<T, bool>) {
    return (choice & 1) != 0;
  } else if constexpr (std::is_enum_v<T>) {
    // Gives 0, 1 or 2, so an enum used here must have a meaning for those three numbers; its
    // higher values are not reached through this function.
    return static_cast<T>(choice % 3);
  } else if constexpr (std::is_same_v<T, std::u16string>) {
    return choice % 2 ? u"Courier New" : u"Arial";
  } else if constexpr (std::is_same_v<T, float>) {
    // The cast comes before the division, so the halves survive: choices 0, 1 and 2 give 1.0, 1.5
    // and 2.0.
    return 1.0f + static_cast<float>(choice % 3) / 2;
  } else if constexpr (std::is_same_v<T, BorderInfo>) {
    // Or-ing the choice into the low bits varies the colour while its top byte stays 0xFF, as long
    // as the choice is below 0x1000000. Choice 500 gives line style 2, colour 0xFF0001F4 and a
    // last member of 20.
    return BorderInfo{static_cast<BorderLineStyle>(choice % 3), 0xFF000000u | choice,
                      10 + 5 * static_cast<int32_t>(choice % 3)};
  } else if constexpr (std::is_same_v<T, uint32_t>) {  // a colour; 0 is none
    static constexpr std::array<uint32_t, 3> kColours = {0, 0xFFFF0000u, 0xFF0000FFu};
    return kColours[choice % kColours.size()];
  } else {
    // Sizes are 16, 20, 24 or 28. Without this line a choice divisible by four would reach the
    // fallback below and give a size of 0.
    if (name == "DoubleFontSize") return static_cast<T>(16 + 4 * (choice % 4));
    // Levels run from 0 to 9; the fallback's 120, 240 and 360 would lie far outside that.
    if (name == "OutlineLevel") return static_cast<T>(choice % 10);
    // For the remaining whole numbers: 0, 120, 240 or 360, with 0 among them so that a value can
    // also be put back to nothing.
    return static_cast<T>(120 * (choice % 4));
  }
}

// The style at `index`, or the default one where that style is deleted.
int32_t LiveStyle(const StyleCollectionBase& styles, int32_t index) {
  // Deleted styles keep their place in the collection, so an index drawn from its count can land
  // on one. Falling back to 0 relies on the default style standing first and not being deletable.
  // The index itself must be within the collection.
  return styles.GetItemBase(index)->Deleted() ? 0 : index;
}

using CharacterSetter = void (*)(CharacterProperties&, uint32_t);
using ParagraphSetter = void (*)(ParagraphProperties&, uint32_t);

// The size is the one whole-number character value; AnyValue picks sizes for it by its name.
template <const auto& Value>
void SetAnyCharacterValue(CharacterProperties& p, uint32_t c) {
  using T = typename std::remove_cvref_t<decltype(Value)>::Type;
  // The name reaches a decision only in the last branch of `AnyValue`; for bools, enums, strings,
  // floats, borders and colours it is ignored, so an empty one will do.
  const bool size = Value.kind == CharacterChangeKind::DoubleFontSize;
  p.Set(Value, AnyValue<T>(c, size ? "DoubleFontSize" : ""));
}
using CharacterSetterEntry = std::pair<const char*, CharacterSetter>;
// Gives properties of different types one call signature, so that a step can pick one by number.
// `SetCharacterProperty` and `ChangeStyle` both index this table, so adding, removing or moving an
// entry changes which property a given seed or fuzz input leads to, and an old failure may no
// longer replay.
constexpr std::array kCharacterSetters = {
    CharacterSetterEntry{"AllCaps", &SetAnyCharacterValue<character_value::kAllCaps>},
    CharacterSetterEntry{"BackColor", &SetAnyCharacterValue<character_value::kBackColor>},
    CharacterSetterEntry{"DoubleFontSize", &SetAnyCharacterValue<character_value::kDoubleFontSize>},
    CharacterSetterEntry{"FontBold", &SetAnyCharacterValue<character_value::kFontBold>},
    CharacterSetterEntry{"ForeColor", &SetAnyCharacterValue<character_value::kForeColor>},
    CharacterSetterEntry{"FontItalic", &SetAnyCharacterValue<character_value::kFontItalic>},
    CharacterSetterEntry{"FontName", &SetAnyCharacterValue<character_value::kFontName>},
    CharacterSetterEntry{"FontUnderlineType",
                         &SetAnyCharacterValue<character_value::kFontUnderlineType>},
    CharacterSetterEntry{"FontStrikeoutType",
                         &SetAnyCharacterValue<character_value::kFontStrikeoutType>},
    CharacterSetterEntry{"Hidden", &SetAnyCharacterValue<character_value::kHidden>},
    CharacterSetterEntry{"NoProof", &SetAnyCharacterValue<character_value::kNoProof>},
    CharacterSetterEntry{"Script", &SetAnyCharacterValue<character_value::kScript>},
    CharacterSetterEntry{"StrikeoutColor", &SetAnyCharacterValue<character_value::kStrikeoutColor>},
    CharacterSetterEntry{"StrikeoutWordsOnly",
                         &SetAnyCharacterValue<character_value::kStrikeoutWordsOnly>},
    CharacterSetterEntry{"UnderlineColor", &SetAnyCharacterValue<character_value::kUnderlineColor>},
    CharacterSetterEntry{"UnderlineWordsOnly",
                         &SetAnyCharacterValue<character_value::kUnderlineWordsOnly>},
};

// The outline level is the one whole-number paragraph value AnyValue picks by its name.
template <const auto& Value>
void SetAnyParagraphValue(ParagraphProperties& p, uint32_t c) {
  using T = typename std::remove_cvref_t<decltype(Value)>::Type;
  // Same arrangement as for characters: the kind is turned into the one name `AnyValue` knows for
  // paragraphs, and the rest pass an empty name.
  const bool outline = Value.kind == ParagraphChangeKind::OutlineLevel;
  p.Set(Value, AnyValue<T>(c, outline ? "OutlineLevel" : ""));
}

using ParagraphSetterEntry = std::pair<const char*, ParagraphSetter>;
// Indexed by `SetParagraphProperty` and, for paragraph styles, by `ChangeStyle`; the order matters
// for replaying a failure just as in the character table.
constexpr std::array kParagraphSetters = {
    ParagraphSetterEntry{"AfterAutoSpacing",
                         &SetAnyParagraphValue<paragraph_value::kAfterAutoSpacing>},
    ParagraphSetterEntry{"Alignment", &SetAnyParagraphValue<paragraph_value::kAlignment>},
    ParagraphSetterEntry{"BackColor", &SetAnyParagraphValue<paragraph_value::kBackColor>},
    ParagraphSetterEntry{"BeforeAutoSpacing",
                         &SetAnyParagraphValue<paragraph_value::kBeforeAutoSpacing>},
    ParagraphSetterEntry{"ContextualSpacing",
                         &SetAnyParagraphValue<paragraph_value::kContextualSpacing>},
    ParagraphSetterEntry{"FirstLineIndent",
                         &SetAnyParagraphValue<paragraph_value::kFirstLineIndent>},
    ParagraphSetterEntry{"FirstLineIndentType",
                         &SetAnyParagraphValue<paragraph_value::kFirstLineIndentType>},
    ParagraphSetterEntry{"KeepLinesTogether",
                         &SetAnyParagraphValue<paragraph_value::kKeepLinesTogether>},
    ParagraphSetterEntry{"KeepWithNext", &SetAnyParagraphValue<paragraph_value::kKeepWithNext>},
    ParagraphSetterEntry{"LeftIndent", &SetAnyParagraphValue<paragraph_value::kLeftIndent>},
    ParagraphSetterEntry{"LineSpacing", &SetAnyParagraphValue<paragraph_value::kLineSpacing>},
    ParagraphSetterEntry{"LineSpacingType",
                         &SetAnyParagraphValue<paragraph_value::kLineSpacingType>},
    ParagraphSetterEntry{"OutlineLevel", &SetAnyParagraphValue<paragraph_value::kOutlineLevel>},
    ParagraphSetterEntry{"PageBreakBefore",
                         &SetAnyParagraphValue<paragraph_value::kPageBreakBefore>},
    ParagraphSetterEntry{"RightIndent", &SetAnyParagraphValue<paragraph_value::kRightIndent>},
    ParagraphSetterEntry{"SpacingAfter", &SetAnyParagraphValue<paragraph_value::kSpacingAfter>},
    ParagraphSetterEntry{"SpacingBefore", &SetAnyParagraphValue<paragraph_value::kSpacingBefore>},
    ParagraphSetterEntry{"SuppressHyphenation",
                         &SetAnyParagraphValue<paragraph_value::kSuppressHyphenation>},
    ParagraphSetterEntry{"SuppressLineNumbers",
                         &SetAnyParagraphValue<paragraph_value::kSuppressLineNumbers>},
    ParagraphSetterEntry{"WidowOrphanControl",
                         &SetAnyParagraphValue<paragraph_value::kWidowOrphanControl>},
    ParagraphSetterEntry{"LeftBorder", &SetAnyParagraphValue<paragraph_value::kLeftBorder>},
    ParagraphSetterEntry{"RightBorder", &SetAnyParagraphValue<paragraph_value::kRightBorder>},
    ParagraphSetterEntry{"TopBorder", &SetAnyParagraphValue<paragraph_value::kTopBorder>},
    ParagraphSetterEntry{"BottomBorder", &SetAnyParagraphValue<paragraph_value::kBottomBorder>},
};

}  // namespace

// Toggles one property on up to three neighbouring runs, going by run index rather than by text
// position, so no run has to be cut.
StepKind RandomEditingDriver::Impl::FormatRuns() {
  const int32_t first = Pick(Story().Runs().Count());
  // The clamp keeps the last index inside the collection: with 6 runs, a first of 4 and a pick of
  // 2 give 6, which becomes 5.
  const int32_t last = std::min(first + Pick(3), Story().Runs().Count() - 1);
  const uint32_t what = Below(4);
  // Formatting must leave the text alone, so the text from before the edit is recorded as what
  // should be found after it. This has to happen before the edit runs.
  expected_text_ = Text();
  last_step_ = "format runs " + Number(first) + "-" + Number(last) + " way " + Number(what);
  // The loop changes several runs, and the wrapper makes them one step, so that a single undo is
  // expected to take them all back.
  return EditInOneStep([this, first, last, what] {
    for (int32_t i = first; i <= last; ++i) {
      CharacterProperties& properties = Story().Run(i)->CharacterProperties();
      switch (what) {
        case 0:
          // Each run is flipped from its own present value, so runs that differed before still
          // differ afterwards, and the assignment is a real change rather than a repeat.
          properties.SetFontBold(!properties.FontBold());
          break;
        case 1:
          properties.SetFontItalic(!properties.FontItalic());
          break;
        case 2:
          // Anything other than 24 becomes 24, and 24 becomes 30, so the new size differs from the
          // old one whatever it was.
          properties.SetDoubleFontSize(properties.DoubleFontSize() == 24 ? 30 : 24);
          break;
        default:
          properties.SetAllCaps(!properties.AllCaps());
          break;
      }
    }
  });
}

StepKind RandomEditingDriver::Impl::FormatParagraph() {
  const int32_t index = Pick(Story().Paragraphs().Count());
  // One number from 0 to 3 drives both properties below: 2 gives an indent of 720 and the
  // alignment numbered 2. It also reaches alignment 3, which `AnyValue` does not.
  const int32_t value = Pick(4);
  expected_text_ = Text();
  last_step_ = "format paragraph " + Number(index) + " with " + Number(value);
  return EditInOneStep([this, index, value] {
    ParagraphProperties& properties = Story().Paragraphs()[index]->ParagraphProperties();
    properties.SetLeftIndent(value * 360);
    properties.SetAlignment(static_cast<ParagraphAlignment>(value));
  });
}

StepKind RandomEditingDriver::Impl::FormatSection() {
  const int32_t index = Pick(model_.Sections().Count());
  // Starting at 1 keeps the column count below from being 0. The value 3 gives a left margin of
  // 2160 and three columns.
  const int32_t value = 1 + Pick(3);
  expected_text_ = Text();
  last_step_ = "format section " + Number(index) + " with " + Number(value);
  return EditInOneStep([this, index, value] {
    Section& section = *model_.Sections().GetItem(index);
    section.Margins().SetLeft(value * 720);
    section.Columns().SetColumnCount(value);
    // Landscape goes with the value 2; 1 and 3 set the section back, so repeated steps switch it
    // both ways.
    section.Page().SetLandscape(value == 2);
  });
}

// Formatting through the range walks: runs cut at the range's edges and joined again, a
// character style given to runs or to whole paragraphs, a paragraph value to every paragraph.
StepKind RandomEditingDriver::Impl::FormatRange() {
  // The added 1 lets the range start at the end position itself.
  const int32_t position = Pick(Story().DocumentEndLogPosition() + 1);
  // The length is at least 1 and at most 12, and the range may include the end position but not
  // pass it. With the end at 20 and a start of 18, the lengths are 1 to 3, and 3 covers 18, 19 and
  // 20.
  const int32_t length = 1 + Pick(std::min(Story().DocumentEndLogPosition() - position + 1, 12));
  const uint32_t way = Below(4);
  // Style and switch are drawn whichever way was chosen, so the four ways use up the same number
  // of choices and the message can name them in full.
  const int32_t style = LiveStyle(model_.CharacterStyles(), Pick(model_.CharacterStyles().Count()));
  const bool on = Below(2) == 0;
  expected_text_ = Text();
  last_step_ = "range formatting way " + Number(way) + " over " + Number(length) + " at " +
               Number(position) + " style " + Number(style) + (on ? " on" : " off");
  return EditInOneStep([this, position, length, way, style, on] {
    switch (way) {
      case 0: {
        BoldModifier bold(on);
        Story().Formatting().ApplyCharacterFormatting(position, length, bold);
        break;
      }
      case 1:
        Story().Formatting().ApplyCharacterStyle(position, length, style, on);
        break;
      case 2:
        // The index was drawn from the character styles, so this is the way that gives a character
        // style to whole paragraphs; it must not be read as an index into the paragraph styles.
        Story().Formatting().ApplyParagraphStyle(position, length, style);
        break;
      default: {
        // Switching off writes an indent of 0 rather than removing the paragraph's own value.
        LeftIndentModifier indent(on ? 720 : 0);
        Story().Formatting().ApplyParagraphFormatting(position, length, indent);
        break;
      }
    }
  });
}

// A section command over a range of the main text, or given inside the header (which formats
// the header's own section).
StepKind RandomEditingDriver::Impl::FormatSectionsInRange() {
  const int32_t position = AnyPosition();
  const int32_t length = AnyLength(position);
  // Gives 360, 720 or 1080, so the margin set is not 0.
  const int32_t value = 360 * (1 + Pick(3));
  std::vector<PieceTable*> headers = OtherStories();
  // The filter keeps headers and footers alike, and the first story left stands for them below.
  std::erase_if(headers,
                [](const PieceTable* story) { return !story->ContentType()->IsHeaderFooter(); });
  // The emptiness test comes first for two reasons: it guards the `front()` below, and no choice
  // is drawn when there is nothing to choose between.
  const bool from_header = !headers.empty() && Below(2) == 0;
  expected_text_ = Text();
  last_step_ = "top margin " + Number(value) + " over " + Number(length) + " at " +
               Number(position) + (from_header ? " from the header" : "");
  return EditInOneStep([this, position, length, value, from_header, &headers] {
    TopMarginModifier modifier(value);
    // The position and length were drawn for `Story()` and are passed on unchanged when a header
    // takes the command.
    PieceTable& story = from_header ? *headers.front() : Story();
    story.ApplySectionFormatting(position, length, modifier);
  });
}

// Gives runs another character style: directly, through the modifier that keeps the old
// style's look, or through the one that drops the run's own formatting.
StepKind RandomEditingDriver::Impl::StyleRuns() {
  const int32_t position = Pick(Story().DocumentEndLogPosition() + 1);
  // Same bounds as in `FormatRange`, with at most 6 positions.
  const int32_t length = 1 + Pick(std::min(Story().DocumentEndLogPosition() - position + 1, 6));
  const int32_t style = LiveStyle(model_.CharacterStyles(), Pick(model_.CharacterStyles().Count()));
  const uint32_t way = Below(3);
  expected_text_ = Text();
  last_step_ = "character style " + Number(style) + " over " + Number(length) + " at " +
               Number(position) + " way " + Number(way);
  return EditInOneStep([this, position, length, style, way] {
    // Looked up inside the edit, right before use, so the run indices match the runs as they
    // stand.
    const RunInfo runs = Story().FindRunInfo(position, length);
    if (way == 0) {
      // Both ends are inclusive, hence `<=`; a range within one run still styles that run.
      for (int32_t i = runs.Start().RunIndex(); i <= runs.End().RunIndex(); ++i)
        Story().Run(i)->SetCharacterStyleIndex(style);
      // Leaves the lambda only; `EditInOneStep` still closes the step and gives the answer.
      return;
    }
    // Way 1 builds the modifier that preserves the old look, way 2 the one that resets the run's
    // own formatting. The local pointer owns it until the walk below has finished.
    std::unique_ptr<RunCharacterStyleModifier> modifier =
        way == 1 ? RunCharacterStyleModifier::CreateRunCharacterStyleKeepOldStyleProperties(
                       style, false, CharacterFormattingOptions())
                 : std::make_unique<RunCharacterStyleModifier>(style, true);
    Story().ModifyRunsInParagraphs(runs, *modifier);
  });
}

StepKind RandomEditingDriver::Impl::StyleParagraph() {
  const int32_t index = Pick(Story().Paragraphs().Count());
  // The index is for the paragraph styles, so the fallback 0 means the default paragraph style
  // here.
  const int32_t style = LiveStyle(model_.ParagraphStyles(), Pick(model_.ParagraphStyles().Count()));
  expected_text_ = Text();
  last_step_ = "paragraph style " + Number(style) + " on paragraph " + Number(index);
  return EditInOneStep(
      [this, index, style] { Story().Paragraphs()[index]->SetParagraphStyleIndex(style); });
}

StepKind RandomEditingDriver::Impl::ColourText() {
  static constexpr std::array<uint32_t, 3> kColours = {0xFFFF0000u, 0xFF00FF00u, 0xFF000000u};
  const uint32_t colour = kColours[Below(static_cast<uint32_t>(kColours.size()))];
  expected_text_ = Text();
  last_step_ = "colour every run " + Number(colour);
  // Unlike the neighbouring steps this is not wrapped in `EditInOneStep`, so the undo grouping
  // seen by the checks is whatever the helper makes by itself.
  TextManipulatorHelper::SetTextForeColor(Story(), colour);
  return StepKind::Edit;
}

StepKind RandomEditingDriver::Impl::SetCharacterProperty() {
  // May be a story other than `Story()`, so the run counts and lookups below must go through
  // `story`, and the message names it.
  PieceTable& story = AnyStory();
  const int32_t first = Pick(story.Runs().Count());
  const int32_t last = std::min(first + Pick(3), story.Runs().Count() - 1);
  const auto& [name, setter] = kCharacterSetters[Below(kCharacterSetters.size())];
  const auto set = setter;  // a lambda cannot capture a structured binding before C++20 in clang
  // The raw choice, not the value set, is what the message shows; `AnyValue` reduces it. With 437,
  // `FontBold` becomes true because the number is odd, and `DoubleFontSize` becomes 16 + 4 * 1 =
  // 20.
  const uint32_t value = Below(1000);
  expected_text_ = Text();
  last_step_ = std::string("character ") + name + " " + Number(value) + " for runs " +
               Number(first) + "-" + Number(last) + " of " + StoryName(story);
  return EditInOneStep([&story, first, last, set, value] {
    for (int32_t i = first; i <= last; ++i) set(story.Run(i)->CharacterProperties(), value);
  });
}

StepKind RandomEditingDriver::Impl::SetParagraphProperty() {
  PieceTable& story = AnyStory();
  const int32_t index = Pick(story.Paragraphs().Count());
  const auto& [name, setter] = kParagraphSetters[Below(kParagraphSetters.size())];
  const auto set = setter;  // a lambda cannot capture a structured binding before C++20 in clang
  // Reduced by `AnyValue` as for characters: 437 gives an outline level of 7.
  const uint32_t value = Below(1000);
  expected_text_ = Text();
  last_step_ = std::string("paragraph ") + name + " " + Number(value) + " for paragraph " +
               Number(index) + " of " + StoryName(story);
  return EditInOneStep([&story, index, set, value] {
    set(story.Paragraphs()[index]->ParagraphProperties(), value);
  });
}

// A character or paragraph style, at times based on another of its kind.
StepKind RandomEditingDriver::Impl::CreateStyle() {
  const bool paragraph = Below(2) == 0;
  // The cast on one arm gives both arms the common base type; the two collection types would not
  // otherwise agree in a conditional expression.
  StyleCollectionBase& styles = paragraph
                                    ? static_cast<StyleCollectionBase&>(model_.ParagraphStyles())
                                    : model_.CharacterStyles();
  StyleBase* parent = styles.GetItemBase(Pick(styles.Count()));
  // A deleted style must not become a parent. Of the live ones about half are dropped as well, so
  // that styles without a parent are made too. The second draw is skipped when the parent is
  // deleted.
  if (parent->Deleted() || Below(2) == 0) parent = nullptr;
  // Numbered by the count before adding: with three styles present the new one is "Style 3".
  const std::u16string name = u"Style " + Utf8ToUtf16(Number(styles.Count()));
  expected_text_ = Text();
  last_step_ = std::string(paragraph ? "paragraph" : "character") + " style " + Utf16ToUtf8(name) +
               (parent ? " based on " + Utf16ToUtf8(parent->StyleName()) : "");
  // The downcasts of the parent hold because it came from the collection chosen by the same
  // `paragraph` flag; a null parent stays null through them. The collection takes over ownership
  // of the new style.
  return EditInOneStep([&] {
    if (paragraph)
      styles.Add(
          std::make_unique<ParagraphStyle>(&model_, static_cast<ParagraphStyle*>(parent), name));
    else
      styles.Add(
          std::make_unique<CharacterStyle>(&model_, static_cast<CharacterStyle*>(parent), name));
  });
}

// A property of a style, its parent or its name.
StepKind RandomEditingDriver::Impl::ChangeStyle() {
  const bool paragraph = Below(2) == 0;
  StyleCollectionBase& styles = paragraph
                                    ? static_cast<StyleCollectionBase&>(model_.ParagraphStyles())
                                    : model_.CharacterStyles();
  const int32_t index = Pick(styles.Count());
  StyleBase& style = *styles.GetItemBase(index);
  const uint32_t way = Below(4);
  const uint32_t value = Below(1000);
  // Drawn for all four ways though only way 2 uses it. It can turn out to be the style itself or
  // one that may not be its parent, which is why it is tested below.
  StyleBase* parent = styles.GetItemBase(Pick(styles.Count()));
  expected_text_ = Text();
  last_step_ = std::string(paragraph ? "paragraph" : "character") + " style " + Number(index) +
               " changed way " + Number(way) + " with " + Number(value);
  // Decided before an edit is opened, so the step can truthfully answer `Unchanged`: nothing in
  // the model has been touched.
  if (way == 2 && (!style.IsParentValid(parent) || parent->Deleted())) {
    last_step_ += ", no parent to give";
    return StepKind::Unchanged;
  }
  return EditInOneStep([&] {
    switch (way) {
      case 0:
        // One number picks both the property and its value: 437 % 16 is 5, which is `FontItalic`,
        // and the same 437 is odd, so it is set to true.
        kCharacterSetters[value % kCharacterSetters.size()].second(
            paragraph ? static_cast<ParagraphStyle&>(style).CharacterProperties()
                      : static_cast<CharacterStyle&>(style).CharacterProperties(),
            value);
        break;
      case 1:
        // A character style has no paragraph properties to set, so for it this way falls back to
        // bold, on for odd values.
        if (paragraph)
          kParagraphSetters[value % kParagraphSetters.size()].second(
              static_cast<ParagraphStyle&>(style).ParagraphProperties(), value);
        else
          static_cast<CharacterStyle&>(style).CharacterProperties().SetFontBold(value % 2 != 0);
        break;
      case 2:
        style.SetParent(parent);
        break;
      default:
        // Appending makes the name differ from the present one each time; a second renaming of
        // "Style 3" gives "Style 3++".
        style.SetStyleName(style.StyleName() + u"+");
        break;
    }
  });
}

// The default style is never deleted; the others hand their look to their children and their
// users fall back to the default.
StepKind RandomEditingDriver::Impl::DeleteStyle() {
  const bool paragraph = Below(2) == 0;
  StyleCollectionBase& styles = paragraph
                                    ? static_cast<StyleCollectionBase&>(model_.ParagraphStyles())
                                    : model_.CharacterStyles();
  const int32_t index = Pick(styles.Count());
  StyleBase* style = styles.GetItemBase(index);
  expected_text_ = Text();
  last_step_ =
      std::string("delete ") + (paragraph ? "paragraph" : "character") + " style " + Number(index);
  // The index may point at a style deleted earlier, so that is tested first, and `CanDeleteStyle`
  // is asked only about live ones. Either refusal leaves the model untouched.
  if (style->Deleted() || !styles.CanDeleteStyle(style)) {
    last_step_ += ", which cannot go";
    return StepKind::Unchanged;
  }
  // The style is captured as a pointer into the collection, which was looked up before the edit
  // and must still be valid when the deletion runs.
  return EditInOneStep([&styles, style] { styles.Delete(style); });
}

}  // namespace qw::random_editing
