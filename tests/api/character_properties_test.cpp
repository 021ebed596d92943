// Character properties through the formatting bracket of the document object: what a range reads
// as its runs' common direct values, what Apply writes as one undo step, the checked font size,
// the scripts, resets, and the defaults that cannot be reset.
#include "api/character_properties.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "api/styles.h"
#include "api_test_support.h"
#include "base/exception.h"
#include "model/formatting/styles.h"
#include "model/story/text_run_collection.h"
#include "model/story/text_runs.h"
#include "model/story_formatting/piece_table_formatting.h"
#include "support/message_of.h"

namespace qw {
namespace {

using testing::ApiDocument;
using testing_support::MessageOf;

// Clears the history after loading, so the load itself is not an undo step and a later Undo or
// CanUndo concerns only the edits made by the test.
std::unique_ptr<ApiDocument> FromRtf(std::u16string_view rtf) {
  auto doc = std::make_unique<ApiDocument>();
  doc->Api().SetRtfText(rtf);
  doc->Model().History().Clear();
  return doc;
}

// The merged half-point sizes of the runs over the first `length` characters.
std::vector<int32_t> Sizes(ApiDocument& doc, int32_t length) {
  // One entry per run, not per character. Neighbouring runs that end up in one run give one entry,
  // so the length of the result also shows how the text is split.
  std::vector<int32_t> sizes;
  PieceTable& story = doc.Story();
  const RunInfo runs = story.FindRunInfo(0, length);
  // The end run is included: it is the one that holds the last character of the range, hence the
  // <=.
  for (int32_t i = runs.Start().RunIndex(); i <= runs.End().RunIndex(); ++i)
    sizes.push_back(story.Runs()[i]->GetMergedCharacterProperties().Info().double_font_size);
  return sizes;
}

TEST(DocumentApiCharacterProperties, ARangeReadsWhatItsRunsShareDirectly) {
  // The text reads "boldbig styled": the two bold runs cover positions 0 to 6, the space is at 7
  // and "styled" starts at 8 with 6 characters.
  auto doc = FromRtf(u"{\\rtf1\\ansi {\\b\\fs20 bold}{\\b\\fs28 big} styled\\par}");
  IRichEditDocument& api = doc->Api();
  // "styled" bold through a character style only.
  DocumentModel& model = doc->Model();
  auto strong = std::make_unique<CharacterStyle>(&model, nullptr, u"Strong");
  strong->CharacterProperties().SetFontBold(true);
  const int32_t style = model.CharacterStyles().Add(std::move(strong));
  doc->Story().Formatting().ApplyCharacterStyle(8, 6, style);
  auto both = api.BeginUpdateCharacters(0, 7);
  EXPECT_EQ(both->Bold(), true);
  // The runs hold 10 and 14 points, and a value they do not share reads as no value rather than as
  // the first one.
  EXPECT_EQ(both->FontSize(), std::nullopt);
  api.EndUpdateCharacters(both);
  auto styled = api.BeginUpdateCharacters(8, 6);
  EXPECT_EQ(styled->Bold(), std::nullopt);  // the style makes it bold, not the runs
  api.EndUpdateCharacters(styled);
  // An update left open would keep the model locked, so each BeginUpdateCharacters here has its
  // EndUpdateCharacters.
  EXPECT_FALSE(doc->Model().IsUpdateLocked());
}

TEST(DocumentApiCharacterProperties, ApplyWritesEveryRunAsOneUndoStep) {
  auto doc = FromRtf(u"{\\rtf1\\ansi {\\fs24 one}{\\fs28 two}\\par}");
  IRichEditDocument& api = doc->Api();
  auto props = api.BeginUpdateCharacters(0, 6);
  props->SetFontSize(13.0f);
  api.EndUpdateCharacters(props);
  // 13 points are 26 half-points. Both runs now have the same formatting and are read back as a
  // single run, so one size is expected, not two.
  EXPECT_EQ(Sizes(*doc, 6), (std::vector<int32_t>{26}));
  doc->Model().History().Undo();
  // Undo has to bring back the split between the runs as well as their sizes, 12 and 14 points.
  EXPECT_EQ(Sizes(*doc, 6), (std::vector<int32_t>{24, 28}));
  // A single Undo emptied the history, so the two runs were written as one step.
  EXPECT_FALSE(doc->Model().History().CanUndo());

  auto truncated = api.BeginUpdateCharacters(0, 3);
  // Sizes are stored in whole half-points: 10.75 doubled is 21.5, cut to 21, which reads back as
  // 10.5 even before the bracket is ended.
  truncated->SetFontSize(10.75f);
  EXPECT_EQ(truncated->FontSize(), 10.5f);
  api.EndUpdateCharacters(truncated);
  EXPECT_EQ(Sizes(*doc, 3), (std::vector<int32_t>{21}));
}

TEST(DocumentApiCharacterProperties, FontSizesTheModelRefusesAreRefusedBeforeAnyWrite) {
  auto doc = FromRtf(u"{\\rtf1\\ansi {\\fs20 one}\\par}");
  IRichEditDocument& api = doc->Api();
  // The sizes fall below and above the accepted range. NaN needs its own case because every
  // ordered comparison with it is false, so a check that only asks "too small or too large" would
  // let it through.
  for (const float size : {0.0f, -3.0f, 0.9f, 1638.6f, 1e9f, std::nanf("")}) {
    auto props = api.BeginUpdateCharacters(0, 3);
    EXPECT_THROW(props->SetFontSize(size), RichEditException) << size;
    // A refused size leaves the bracket with the value it had read, here \\fs20 as 10 points.
    EXPECT_EQ(props->FontSize(), 10.0f);
    // The bracket stays open after the exception and still has to be ended. With nothing set in
    // it, ending it must not change the run.
    api.EndUpdateCharacters(props);
  }
  EXPECT_EQ(Sizes(*doc, 3), (std::vector<int32_t>{20}));
  EXPECT_FALSE(doc->Model().IsUpdateLocked());
  auto smallest = api.BeginUpdateCharacters(0, 3);
  // The lower edge is accepted: 1 point is 2 half-points, while 0.9 above was refused.
  smallest->SetFontSize(1.0f);
  api.EndUpdateCharacters(smallest);
  EXPECT_EQ(Sizes(*doc, 3), (std::vector<int32_t>{2}));
}

TEST(DocumentApiCharacterProperties, ClearingOneScriptLeavesTheOther) {
  // Subscript and superscript are two properties over one script value. Setting one of them to
  // false may return the script to Normal only if that one was on, otherwise it would wipe out the
  // other.
  struct Case {
    const char16_t* rtf;
    bool clear_subscript;
    CharacterFormattingScript expected;
  };
  for (const Case c :
       {Case{u"{\\rtf1\\ansi {\\super x}\\par}", true, CharacterFormattingScript::Superscript},
        Case{u"{\\rtf1\\ansi {\\sub x}\\par}", true, CharacterFormattingScript::Normal},
        Case{u"{\\rtf1\\ansi {\\sub x}\\par}", false, CharacterFormattingScript::Subscript},
        Case{u"{\\rtf1\\ansi {\\super x}\\par}", false, CharacterFormattingScript::Normal}}) {
    auto doc = FromRtf(c.rtf);
    IRichEditDocument& api = doc->Api();
    auto props = api.BeginUpdateCharacters(0, 1);
    if (c.clear_subscript)
      props->SetSubscript(false);
    else
      props->SetSuperscript(false);
    api.EndUpdateCharacters(props);
    // Read from the run after the apply, not from the bracket, so it checks what was written to
    // the model.
    EXPECT_EQ(doc->Story().Runs()[0]->GetMergedCharacterProperties().Info().script, c.expected);
  }
}

TEST(DocumentApiCharacterProperties, AResetRemovesTheDirectValueOnApply) {
  auto doc = FromRtf(u"{\\rtf1\\ansi {\\b\\i bold}\\par}");
  IRichEditDocument& api = doc->Api();
  auto props = api.BeginUpdateCharacters(api.Range());
  // The mask names bold alone, so the run's direct italic has to survive the reset, as checked
  // below.
  props->Reset(CharacterFormattingOptions::Mask(UsedCharacterFormattingOption::UseFontBold));
  EXPECT_EQ(props->Bold(), std::nullopt);
  // A value set after a reset in the same bracket is applied together with it; the reset must not
  // drop it.
  props->SetStrikeoutColor(0xFF00FF00);
  api.EndUpdateCharacters(props);
  const CharacterFormattingInfo info =
      doc->Story().Runs()[0]->GetMergedCharacterProperties().Info();
  // With its direct value gone, the run falls back to what its styles give, which is not bold.
  EXPECT_FALSE(info.font_bold);
  EXPECT_TRUE(info.font_italic);
  EXPECT_EQ(info.strikeout_color, 0xFF00FF00U);
}

TEST(DocumentApiCharacterProperties, AFailedApplyStillClosesTheUpdate) {
  ApiDocument doc(u"abc");
  IRichEditDocument& api = doc.Api();
  // A bracket over no characters can be opened and written to; it is only ending it that throws.
  auto empty = api.BeginUpdateCharacters(1, 0);
  empty->SetBold(true);
  EXPECT_THROW(api.EndUpdateCharacters(empty), RichEditException);
  // The update must be closed on the way out of the exception, or the model would stay locked and
  // the append below could not be relied on.
  EXPECT_FALSE(doc.Model().IsUpdateLocked());
  api.AppendText(u"d");
  EXPECT_EQ(doc.Text(), u"abcd");
}

TEST(DocumentApiCharacterProperties, DefaultsCannotBeReset) {
  ApiDocument doc(u"abc");
  const auto defaults = doc.Api().DefaultCharacterProperties();
  EXPECT_EQ(defaults, doc.Api().DefaultCharacterProperties());
  // The defaults take effect without a Begin and End pair around the change.
  defaults->SetFontName(u"Liberation Serif");
  EXPECT_EQ(defaults->FontName(), u"Liberation Serif");
  const std::u16string message = u"Can not reset default style settings.";
  EXPECT_EQ(testing_support::MessageOf<InvalidOperation>([&] { defaults->Reset(); }), message);
  // Setting a property to no value counts as resetting that property, so it is refused with the
  // same message as a full Reset.
  EXPECT_EQ(testing_support::MessageOf<InvalidOperation>([&] { defaults->SetBold(std::nullopt); }),
            message);
}

TEST(DocumentApiCharacterProperties, SettingAStyleClearsDirectFormattingUntilApply) {
  auto doc = FromRtf(u"{\\rtf1\\ansi {\\b\\i bold}{\\b\\fs28 big}\\par}");
  IRichEditDocument& api = doc->Api();
  auto styles = api.CharacterStyles();
  auto strong = styles->CreateNew();
  strong->SetName(u"Strong");
  strong->SetUnderline(UnderlineType::Single);
  auto waiting = api.BeginUpdateCharacters(0, 7);
  EXPECT_EQ(MessageOf<Exception>([&] { waiting->SetStyle(strong); }),
            u"'nil' is not a valid value for 'Style'")
      << "a style not added yet";
  // The refused style leaves the bracket open, so it is ended before the style is added and a new
  // one is begun.
  api.EndUpdateCharacters(waiting);
  styles->Add(strong);
  // Taken after the style is added, so that adding it is not counted among the steps of the
  // bracket.
  const int32_t steps = doc->Model().History().CurrentIndex();
  auto props = api.BeginUpdateCharacters(0, 7);
  EXPECT_EQ(&props->Style()->InnerStyle(), &styles->GetItem(0)->InnerStyle()) << "the default";
  props->SetStyle(strong);
  EXPECT_EQ(&props->Style()->InnerStyle(), &strong->InnerStyle()) << "at once";
  // Looked up while the bracket is still open, to show that SetStyle has already changed the runs
  // in the model.
  const auto& first = *doc->Story().Runs()[0];
  // Tests the use flag rather than a merged value: the flag tells whether the run itself sets
  // bold, whatever its style says.
  EXPECT_FALSE(first.CharacterPropertiesInfo().Options().GetValue(
      UsedCharacterFormattingOption::UseFontBold));
  api.EndUpdateCharacters(props);
  EXPECT_EQ(doc->Model().History().CurrentIndex(), steps + 1) << "the bracket is one step";
  // Apply gives back what the runs had in common: bold, not the italic of one of them.
  auto after = api.BeginUpdateCharacters(0, 7);
  // Bold was set directly on both "bold" and "big", so it is written back over the new style.
  EXPECT_EQ(after->Bold(), true);
  // Only "bold" was italic, so there was no common value to give back and the style change has
  // removed it.
  EXPECT_EQ(after->Italic(), std::nullopt);
  EXPECT_EQ(after->Underline(), std::nullopt) << "from the style, not the runs";
  api.EndUpdateCharacters(after);
}

}  // namespace
}  // namespace qw
