// Copy, cut and paste over a clipboard held in memory: the formats a copy leaves, the order of the
// paste candidates, the picture and file candidates, and what a failed paste leaves behind.
#include "commands/clipboard/clipboard_commands.h"
#include "commands/clipboard/drag_drop_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/exception.h"
#include "clipboard_test_support.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/layout_unit_converters.h"
#include "model/core/rich_edit_options.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/editing/run_property_modifiers.h"
#include "model/formatting/range_permission_properties.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/field.h"
#include "model/story/inline_picture_run.h"
#include "model/story/text_runs.h"
#include "model/story_formatting/piece_table_formatting.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/story_tables.h"
#include "platform/images/picture.h"
#include "platform/input/drag_data_objects.h"
#include "view/core/caret_position.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {
namespace {

using testing::ClipboardTest;
using testing::MapPasteSource;
using testing::RunsWithBold;
using testing::StoryText;

// Fills a new state on each call, so a test can change an option, the selection or the clipboard
// and ask the same command again.
DefaultCommandUIState StateOf(Command& command) {
  DefaultCommandUIState state;
  command.UpdateUIState(state);
  return state;
}

// The pixels do not matter here; the tests need a picture that decodes and has the given size.
std::vector<uint8_t> PngOf(int32_t width, int32_t height) {
  Bitmap bitmap = Bitmap::Create(width, height, PixelFormat::Rgb24);
  return EncodePng(bitmap);
}

class ClipboardCommandsTest : public ClipboardTest {};

TEST_F(ClipboardCommandsTest, ACopyLeavesRichAndPlainTextButNotThePictureScales) {
  Open(u"abc def");
  Select(0, 3);
  CopySelectionCommand copy(*control_);
  ASSERT_TRUE(StateOf(copy).Enabled());
  copy.Execute();
  const ClipboardPasteSource source(clipboard_);
  EXPECT_TRUE(source.ContainsData(u"Rich Text Format", false));
  EXPECT_TRUE(source.ContainsData(u"Rich Text Format Without Objects", false));
  EXPECT_TRUE(source.ContainsData(u"UnicodeText", false));
  EXPECT_FALSE(source.ContainsData(u"SuppressStoreImageSize", false));
  EXPECT_EQ(source.GetDataAsText(u"UnicodeText", false), u"abc");
  EXPECT_EQ(source.GetData(u"UnicodeText", false), Bytes("abc"));
  // Searching backwards from position 0 can match only at the start, so this asks whether the text
  // begins with the rich text header.
  EXPECT_EQ(source.GetDataAsText(u"Rich Text Format", false).rfind(u"{\\rtf1", 0), 0u);
  EXPECT_EQ(StoryText(Story()), u"abc def\u00B6");  // a copy changes nothing
}

TEST_F(ClipboardCommandsTest, CopyAndCutFollowTheSelectionAndTheirCapabilities) {
  Open(u"abc def");
  Select(2, 2);
  // Start and end are equal, so there is nothing to copy.
  EXPECT_FALSE(StateOf(*std::make_unique<CopySelectionCommand>(*control_)).Enabled());
  Select(0, 4);
  // Disabled leaves the command in view but not usable; Hidden takes it out of view as well.
  BehaviorOptions().SetCopy(DocumentCapability::Disabled);
  CopySelectionCommand copy(*control_);
  EXPECT_FALSE(StateOf(copy).Enabled());
  EXPECT_TRUE(StateOf(copy).Visible());
  BehaviorOptions().SetCopy(DocumentCapability::Hidden);
  EXPECT_FALSE(StateOf(copy).Visible());
  // Has to be put back before Cut is tested, because Cut is disabled whenever Copy is, as the next
  // test shows.
  BehaviorOptions().SetCopy(DocumentCapability::Default);

  CutSelectionCommand cut(*control_);
  control_->SetReadOnly(true);
  EXPECT_FALSE(StateOf(cut).Enabled());
  control_->SetReadOnly(false);
  BehaviorOptions().SetCut(DocumentCapability::Hidden);
  EXPECT_FALSE(StateOf(cut).Visible());
  BehaviorOptions().SetCut(DocumentCapability::Default);
  ASSERT_TRUE(StateOf(cut).Enabled());
  cut.Execute();
  EXPECT_EQ(StoryText(Story()), u"def\u00B6");
  // Positions 0 to 4 include the space, so the clipboard gets "abc " and "def" remains without a
  // leading blank.
  EXPECT_EQ(ClipboardPasteSource(clipboard_).GetDataAsText(u"UnicodeText", false), u"abc ");
}

// The text goes only once the clipboard holds it: without a clipboard Cut is disabled and, forced,
// deletes nothing; a clipboard that another program keeps leaves the text and that program's
// content.
TEST_F(ClipboardCommandsTest, ACutKeepsTheTextWhenTheClipboardDoesNotTakeIt) {
  Open(u"abc def");
  PutOnClipboard({{u"UnicodeText", ZeroTerminatedUtf16(u"theirs")}});
  // Refusal starts after "theirs" is in place, so the check below can tell an untouched clipboard
  // from an emptied one.
  clipboard_.SetRefusesWrites(true);
  Select(0, 4);
  CutSelectionCommand cut(*control_);
  // The state does not foresee a refused write. Cut is enabled and must notice the failure while
  // it runs, before it deletes.
  ASSERT_TRUE(StateOf(cut).Enabled());
  cut.Execute();
  EXPECT_EQ(StoryText(Story()), u"abc def\u00B6");
  EXPECT_EQ(ClipboardPasteSource(clipboard_).GetDataAsText(u"UnicodeText", false), u"theirs");

  control_->SetClipboard(nullptr);
  EXPECT_FALSE(StateOf(cut).Enabled());
  EXPECT_TRUE(StateOf(cut).Visible());
  // A forced run goes ahead in spite of the disabled state, so it reaches the check inside the cut
  // itself.
  cut.ForceExecute(*cut.CreateDefaultCommandUIState());
  EXPECT_EQ(StoryText(Story()), u"abc def\u00B6");

  // Copy disabled by the document: a forced cut copies nothing, so it deletes nothing.
  control_->SetClipboard(&clipboard_);
  // With the clipboard back and taking writes again, the Copy capability is the one thing left
  // that can stop this cut.
  clipboard_.SetRefusesWrites(false);
  BehaviorOptions().SetCopy(DocumentCapability::Disabled);
  EXPECT_FALSE(StateOf(cut).Enabled());
  cut.ForceExecute(*cut.CreateDefaultCommandUIState());
  EXPECT_EQ(StoryText(Story()), u"abc def\u00B6");
  BehaviorOptions().SetCopy(DocumentCapability::Default);
  // The selection was set once, at the top. This cut still removes "abc ", so the failed attempts
  // left the selection alone too.
  cut.Execute();
  EXPECT_EQ(StoryText(Story()), u"def\u00B6");
}

TEST_F(ClipboardCommandsTest, APasteKeepsTheFormattingAndIsOneUndoStep) {
  Open(u"abc def");
  testing::MakeBold(Story(), 0, 3);
  // Drops the step that made the text bold, so the single Undo below can take back nothing but the
  // paste.
  Model().History().Clear();
  Select(0, 3);
  CopySelectionCommand(*control_).Execute();
  Select(4, 7);  // "def" is replaced
  PasteSelectionCommand paste(*control_);
  ASSERT_TRUE(StateOf(paste).Enabled());
  paste.Execute();
  // A star marks a bold run and bars separate runs: the pasted "abc" is bold like its source, and
  // the space between is not. The caret ends behind the pasted text, at 4 + 3 = 7.
  EXPECT_EQ(RunsWithBold(Story()), u"*abc| |*abc|\u00B6");
  EXPECT_EQ(SelectionText(), "7");
  Model().History().Undo();
  EXPECT_EQ(StoryText(Story()), u"abc def\u00B6");
}

// The HTML candidate comes with the HTML reader; a stand-in records that it ran.
class RecordingHtmlCandidate final : public PasteContentCommandBase {
 public:
  // Keeps a reference to the counter, which must therefore outlive the candidate.
  RecordingHtmlCandidate(IRichEditControl& control, int& runs)
      : PasteContentCommandBase(control), runs_(runs) {}
  std::u16string GetMenuCaption() const override { return u"HTML"; }
  RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::Html; }
  bool IsDataAvailable() override { return PasteSource().ContainsData(u"HTML Format", false); }
  // Counts instead of inserting, so a test can tell that this candidate was chosen without needing
  // a reader for the content.
  void ModifyModelAtCaret() override { ++runs_; }

 private:
  int& runs_;
};

TEST_F(ClipboardCommandsTest, SpreadsheetsAndBrowsersPasteHtmlFirstOthersRichText) {
  Open(u"x");
  int html_runs = 0;
  PasteSelectionCoreCommand::SetHtmlCandidateFactory([&html_runs](IRichEditControl& control) {
    return std::make_unique<RecordingHtmlCandidate>(control, html_runs);
  });
  struct Case {
    // A format put beside the rich text and HTML to reorder the candidates; null adds none.
    const char16_t* marker;
    std::vector<std::u16string> captions;
  };
  const Case cases[] = {
      {u"XML Spreadsheet", {u"HTML", u"Formatted text (RTF)"}},
      {u"msSourceUrl", {u"HTML", u"Formatted text (RTF)"}},
      {nullptr, {u"Formatted text (RTF)", u"HTML"}},
  };
  for (const Case& c : cases) {
    std::map<std::u16string, std::u16string> formats = {{u"Rich Text Format", u"{\\rtf1 r}"},
                                                        {u"HTML Format", u"<b>h</b>"}};
    // The order depends on this extra format, since rich text and HTML are on offer in each case.
    if (c.marker != nullptr) formats[c.marker] = u"1";
    PasteSelectionCoreCommand core(*control_, std::make_shared<MapPasteSource>(formats));
    std::vector<std::u16string> captions;
    for (const auto& candidate : core.Commands()) captions.push_back(candidate->GetMenuCaption());
    ASSERT_GE(captions.size(), 2u);
    EXPECT_EQ(std::vector<std::u16string>(captions.begin(), captions.begin() + 2), c.captions);
    EXPECT_EQ(captions.size(), 6u);  // plain text, picture, metafile and files follow
  }
  PasteSelectionCoreCommand core(
      *control_, std::make_shared<MapPasteSource>(std::map<std::u16string, std::u16string>{
                     {u"HTML Format", u"<b>h</b>"}, {u"msSourceUrl", u"1"}}));
  // The source has no rich text to fall back on, so a count of one shows that the HTML candidate
  // ran, and ran once.
  core.Execute();
  EXPECT_EQ(html_runs, 1);
  // The factory belongs to the class, not to one command, and refers to the local counter. Left in
  // place, it would reach later tests with a dangling reference.
  PasteSelectionCoreCommand::SetHtmlCandidateFactory(nullptr);
  PasteSelectionCoreCommand without_html(*control_, std::make_shared<EmptyPasteSource>());
  // One fewer than the six above, as there is no factory to supply the HTML candidate. The source
  // is empty, so the list names candidates whether or not they have data.
  EXPECT_EQ(without_html.Commands().size(), 5u);
}

TEST_F(ClipboardCommandsTest, AFormatChoosesItsCandidateAndOneNobodyHasDisablesPaste) {
  Open(u"abc def");
  testing::MakeBold(Story(), 0, 3);
  Select(0, 3);
  CopySelectionCommand(*control_).Execute();
  // An empty selection at the end makes the paste append instead of replacing the bold word.
  Select(7, 7);
  PasteSelectionCommand paste(*control_);
  paste.SetFormat(RichEditDocumentFormat::PlainText);
  EXPECT_EQ(paste.Format(), RichEditDocumentFormat::PlainText);
  paste.Execute();
  EXPECT_EQ(RunsWithBold(Story()), u"*abc| def|abc|\u00B6");  // the pasted run is not bold
  PasteSelectionCommand docx(*control_);
  // No candidate reads this format, so Paste is disabled although the clipboard still holds text
  // that others could insert.
  docx.SetFormat(RichEditDocumentFormat::OpenXml);
  EXPECT_FALSE(StateOf(docx).Enabled());
}

// Spaces are text: a copy hands every one of them on, and a plain-text paste into another
// document puts every one of them in.
TEST_F(ClipboardCommandsTest, PlainTextKeepsEverySpaceOfTheSource) {
  // The samples have blanks at the end, in a row, at the start and after a tab, where trimming or
  // collapsing would show.
  for (const std::u16string text : {u"Rich_text ", u"42   after", u"  lead\ttab  "}) {
    Open(text);
    Select(0, static_cast<int32_t>(text.size()));
    CopySelectionCommand(*control_).Execute();
    EXPECT_EQ(ClipboardPasteSource(clipboard_).GetDataAsText(u"UnicodeText", false), text);
    Open(u"x");
    // Position 1 is behind the "x", so the expected text is "x" followed by the whole sample.
    Select(1, 1);
    PasteSelectionCommand paste(*control_);
    paste.SetFormat(RichEditDocumentFormat::PlainText);
    paste.Execute();
    EXPECT_EQ(StoryText(Story()), u"x" + text + u"\u00B6");
  }
}

TEST_F(ClipboardCommandsTest, PasteNeedsAnEditableControlAndThePasteCapability) {
  Open(u"abc");
  PutOnClipboard({{u"UnicodeText", ZeroTerminatedUtf16(u"x")}});
  PasteSelectionCommand paste(*control_);
  EXPECT_TRUE(StateOf(paste).Enabled());
  control_->SetReadOnly(true);
  EXPECT_FALSE(StateOf(paste).Enabled());
  control_->SetReadOnly(false);
  BehaviorOptions().SetPaste(DocumentCapability::Disabled);
  EXPECT_FALSE(StateOf(paste).Enabled());
  EXPECT_TRUE(StateOf(paste).Visible());
  BehaviorOptions().SetPaste(DocumentCapability::Hidden);
  EXPECT_FALSE(StateOf(paste).Visible());
  BehaviorOptions().SetPaste(DocumentCapability::Default);
  // The capability is back at Default and the control is editable, so the empty clipboard alone
  // must disable the command.
  clipboard_.Clear();
  EXPECT_FALSE(StateOf(paste).Enabled());  // nothing any candidate reads
}

TEST_F(ClipboardCommandsTest, PastedTextIsVisibleWhenTheUserPastesIntoHiddenText) {
  Open(u"abc");
  RunCharacterValueModifier<character_value::kHidden> hidden(true);
  Story().Formatting().ApplyCharacterFormatting(0, 3, hidden);
  // With hidden text not shown, pasted text that took over the formatting around it would vanish
  // from the user's sight.
  control_->Options().SetShowHiddenText(false);
  PutOnClipboard({{u"UnicodeText", ZeroTerminatedUtf16(u"XY")}});
  // Keyboard, menu and mouse mark a paste made by the user, whose text must be visible. Unknown
  // stands for any other origin and keeps the hidden formatting.
  for (CommandSourceType source : {CommandSourceType::Keyboard, CommandSourceType::Menu,
                                   CommandSourceType::Mouse, CommandSourceType::Unknown}) {
    Select(1, 1);
    PasteSelectionCommand paste(*control_);
    paste.SetCommandSourceType(source);
    paste.Execute();
    // Position 1 is where the paste went in, so the run found there holds the pasted "XY".
    const DocumentModelPosition at = DocumentModelPosition::FromLogPosition(&Story(), 1);
    const bool visible = !Story().Run(at.RunIndex())->MergedCharacterFormatting().hidden;
    EXPECT_EQ(visible, source != CommandSourceType::Unknown) << static_cast<int>(source);
    // Takes the paste back so that each source starts from the same hidden "abc".
    Model().History().Undo();
  }
}

TEST_F(ClipboardCommandsTest, WhenEveryCandidateFailsThePasteIsTakenBackAndReported) {
  Open(u"abc def");
  // Both formats are present but neither content can be read. Availability goes by the format, so
  // Paste is enabled and the failure appears only when the candidates run.
  PutOnClipboard(
      {{u"Rich Text Format", Bytes("not rich text at all")}, {u"Bitmap", Bytes("not a picture")}});
  Select(0, 4);
  // Counted first, so that a failed paste leaving even an empty step in the history would be
  // noticed.
  const int32_t undo_steps = Model().History().Count();
  PasteSelectionCommand paste(*control_);
  ASSERT_TRUE(StateOf(paste).Enabled());
  bool raised = false;
  try {
    paste.Execute();
  } catch (const Exception&) {
    raised = true;
  }
  EXPECT_TRUE(raised);
  EXPECT_EQ(StoryText(Story()), u"abc def\u00B6");
  // The paste was to replace "abc ", so the selection must come back along with the text.
  EXPECT_EQ(SelectionText(), "0-4");
  EXPECT_EQ(Model().History().Count(), undo_steps);
}

TEST_F(ClipboardCommandsTest, ProtectionRefusesThePasteAndAPermittedRangeTakesIt) {
  Open(u"abc def");
  PutOnClipboard({{u"UnicodeText", ZeroTerminatedUtf16(u"X")}});
  Model().Protection().EnforceDocumentProtection(u"pw");
  Select(1, 1);
  PasteSelectionCommand refused(*control_);
  EXPECT_FALSE(StateOf(refused).Enabled());
  // Run in spite of the disabled state: Execute must then change nothing.
  refused.Execute();
  EXPECT_EQ(StoryText(Story()), u"abc def\u00B6");

  Open(u"abc def");
  PutOnClipboard({{u"UnicodeText", ZeroTerminatedUtf16(u"X")}});
  RangePermissionInfo everyone;
  everyone.SetGroup(u"Everyone");
  // Positions 4 to 7 cover "def". The permission is applied before protection is enforced, while
  // the document can still be edited freely.
  Story().Marks().ApplyDocumentPermission(4, 7, everyone);
  Model().Protection().EnforceDocumentProtection(u"pw");
  // Position 5 lies between "d" and "e", inside the permitted range, hence "dXef".
  Select(5, 5);
  PasteSelectionCommand allowed(*control_);
  EXPECT_TRUE(StateOf(allowed).Enabled());
  allowed.Execute();
  EXPECT_EQ(StoryText(Story()), u"abc dXef\u00B6");
  // A drop into the protected part is refused too.
  Select(0, 0);
  auto data = std::make_shared<DragAndDropDataObject>();
  data->SetData(u"UnicodeText", std::u16string(u"Y"));
  // The drop goes to this position and not to the selection; both lie in "abc", ahead of the
  // permitted range.
  DocumentModelPosition target = DocumentModelPosition::FromLogPosition(&Story(), 1);
  DragCopyExternalContentCommand(*control_, target, data).Execute();
  EXPECT_EQ(StoryText(Story()), u"abc dXef\u00B6");
}

// Uses a fixture with a view, because fitting a picture needs the width of a laid-out column.
class PastePictureViewTest : public testing::EditingViewTest {
 protected:
  // Pastes a bitmap of the size inside "text" and answers the picture's scale.
  std::pair<float, float> PasteBitmap(int32_t width, int32_t height) {
    Open(u"text");
    MemoryClipboard clipboard;
    clipboard.SetData(kClipboardFormatBitmap, PngOf(width, height));
    Control().SetClipboard(&clipboard);
    Select(2, 2);
    CaretPosition& caret = fixture_->View().CaretPosition();
    // Measured at the caret before the paste. If the layout does not get as far as columns the
    // width is -1, which the test rejects before using it as a bound.
    column_width_ = caret.Update(DocumentLayoutDetailsLevel::Column)
                        ? GetColumnBoundsAtCaret(&caret).Width()
                        : -1;
    PasteSelectionCommand paste(Control());
    paste.Execute();
    fixture_->Render();
    // The control holds a pointer to a clipboard that is local to this function, so the pointer
    // must go before the function returns.
    Control().SetClipboard(nullptr);
    // The document was opened afresh with plain text, so the first picture found is the pasted
    // one.
    for (int32_t i = 0; i < Story().Runs().Count(); ++i)
      if (const auto* picture = RunAs<InlinePictureRun>(Story().Run(i)))
        return {picture->ScaleX(), picture->ScaleY()};
    // No picture went in; a negative scale cannot pass for a real one.
    return {-1, -1};
  }
  int32_t column_width_ = -1;
};

TEST_F(PastePictureViewTest, ABitmapWiderThanTheColumnIsScaledDownByOnePercentageSmallOnesNot) {
  const auto [wide_x, wide_y] = PasteBitmap(4000, 100);
  EXPECT_GT(wide_x, 0);
  EXPECT_LT(wide_x, 100);
  // A height of 100 pixels alone might need no scaling. Equal scales show that the picture keeps
  // its proportions.
  EXPECT_EQ(wide_x, wide_y);
  ASSERT_GT(column_width_, 0);
  // 4000 pixels at 96 dpi, scaled, fit the column; one percent more would not.
  const int32_t width = Model().LayoutUnitConverter().PixelsToLayoutUnits(4000, 96.0F);
  // The product is formed in 64 bits, as a wide picture times a percentage could overflow 32. Say
  // the width were 60000 units and the column 9000: 15 percent gives 9000 and fits, 16 gives 9600
  // and does not, so 15 is the answer wanted.
  EXPECT_LE(int64_t{width} * static_cast<int32_t>(wide_x) / 100, column_width_);
  EXPECT_GT(int64_t{width} * (static_cast<int32_t>(wide_x) + 1) / 100, column_width_);
  EXPECT_EQ(PasteBitmap(20, 20), (std::pair<float, float>{100, 100}));
}

TEST_F(ClipboardCommandsTest, DroppedPicturesGoInAndOtherFilesAreSkipped) {
  Open(u"ab");
  // The process number in the name keeps test runs at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qw_clipboard_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  auto write = [&folder](const char* name, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its name is used.
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return (folder / name).u16string();
  };
  const std::u16string one = write("one.png", PngOf(4, 3));
  const std::u16string text = write("notes.txt", Bytes("plain words"));
  const std::u16string two = write("two.png", PngOf(2, 2));
  // Two pictures, a text file and a name that does not exist: the bad entries sit between and
  // after the good ones, so stopping at the first failure would lose a picture.
  PutOnClipboard({{u"FileDrop", MakeFileDropBlock({one, text, two, u"/nonexistent/x.png"})}});
  Select(1, 1);
  PasteSelectionCommand paste(*control_);
  ASSERT_TRUE(StateOf(paste).Enabled());
  paste.Execute();
  int pictures = 0;
  for (int32_t i = 0; i < Story().Runs().Count(); ++i)
    if (auto* picture = RunAs<InlinePictureRun>(Story().Run(i))) {
      ++pictures;
      EXPECT_EQ(picture->ScaleX(), 100);  // no view: nothing to fit into
    }
  EXPECT_EQ(pictures, 2);
  // Each picture takes one position: "a" is at 0, the pictures at 1 and 2, and "b" at 3.
  EXPECT_EQ(Story().GetPlainText(0, 1) + Story().GetPlainText(3, 1), u"ab");
  // Without inline pictures allowed the files cannot go in.
  static_cast<DocumentCapabilitiesOptions&>(Model().DocumentCapabilities())
      .Set(DocumentCapabilityOption::InlinePictures, DocumentCapability::Disabled);
  PasteImagesFromFilesCommand files(*control_);
  // Asked by itself, outside the paste command, the file candidate has to be given its source by
  // hand.
  files.SetPasteSource(std::make_shared<ClipboardPasteSource>(clipboard_));
  EXPECT_FALSE(StateOf(files).Enabled());
  std::filesystem::remove_all(folder);
}

TEST_F(ClipboardCommandsTest, OneDroppedDocumentReplacesTheOpenOneAfterTheClosingQuestion) {
  Open(u"abc");
  struct Case {
    const char16_t* file;
    bool modified;
    // What the control was asked to do, in order, each entry followed by a space; empty if it was
    // asked nothing.
    std::string log;
  };
  const Case cases[] = {
      {u"/tmp/report.rtf", false, "load /tmp/report.rtf "},
      {u"/tmp/report.rtf", true, "close? load /tmp/report.rtf "},
      {u"/tmp/picture.xyz", false, ""},
  };
  for (const Case& c : cases) {
    Open(u"abc");
    // Set after opening, as it decides whether the closing question is asked: an unmodified
    // document is replaced without one.
    Model().SetModified(c.modified);
    auto drop = std::make_shared<DragAndDropDataObject>();
    drop->SetData(u"FileDrop", MakeFileDropBlock({c.file}));
    PasteDataObjectCoreCommand paste(*control_, drop);
    paste.Execute();
    EXPECT_EQ(control_->Log(), c.log) << std::string(c.log);
  }
  // A refused question loads nothing; a failed load reaches the caller.
  Open(u"abc");
  Model().SetModified(true);
  control_->SetMayClose(false);
  auto drop = std::make_shared<DragAndDropDataObject>();
  drop->SetData(u"FileDrop", MakeFileDropBlock({u"/tmp/report.rtf"}));
  PasteDataObjectCoreCommand(*control_, drop).Execute();
  // The question is logged and no load follows it, because the answer was no.
  EXPECT_EQ(control_->Log(), "close? ");
}

TEST_F(ClipboardCommandsTest, FileListsFromTheClipboardAreCheckedBeforeUse) {
  Open(u"abc");
  std::vector<uint8_t> lying = MakeFileDropBlock({u"/tmp/a.png"});
  // 0xF0 is 240, well beyond a block that holds one name of ten characters. Following it unchecked
  // would read outside the block.
  lying[0] = 0xF0;  // the offset points past the block
  PutOnClipboard({{u"FileDrop", lying}});
  // A malformed block counts as an empty list and does not raise an exception.
  EXPECT_TRUE(GetFileDropList(ClipboardPasteSource(clipboard_)).empty());
  PasteSelectionCommand paste(*control_);
  paste.Execute();  // the file candidate finds no name and inserts nothing
  EXPECT_EQ(StoryText(Story()), u"abc\u00B6");
}

// A text box copied through the clipboard keeps the table and the field it holds: whole stories
// copy through the section copy once the engine is initialised.
TEST_F(ClipboardCommandsTest, ATextBoxWithAFieldAndATableSurvivesTheClipboard) {
  Open(u"ab");
  // The box is anchored between "a" and "b", so selecting the whole story takes it along.
  FloatingObjectAnchorRun* anchor = InsertFloatingObjectAnchor(Story(), 1);
  TextBoxContentType* box = TextBoxContentType::Create(Model());
  PieceTable& inside = box->PieceTable();
  inside.InsertText(0, u"xCODERESy");
  // CODE runs from 1 to 5 and its result, RES, is the three characters after it; "x" and "y" stay
  // outside the field.
  inside.CreateFieldWithResult(1, 5, 3)->SetIsCodeView(false);
  // Inserted at the end and after the field is made, so the positions used for the field are not
  // shifted.
  InsertTable(inside, inside.DocumentEndLogPosition(), 2, 2);
  anchor->SetContent(std::make_unique<TextBoxFloatingObjectContent>(*anchor, box));
  Select(0, Story().DocumentEndLogPosition());
  CopySelectionCommand(*control_).Execute();

  Open(u"[]");
  Select(1, 1);
  PasteSelectionCommand(*control_).Execute();
  TextBoxContentType* pasted = nullptr;
  for (int32_t i = 0; i < Story().Runs().Count(); ++i)
    if (auto* run = RunAs<FloatingObjectAnchorRun>(Story().Run(i)))
      pasted = run->Content().TextBox();
  // Stops here if no box came through, as the checks below read through the pointer.
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(pasted->PieceTable().Fields().Count(), 1);
  EXPECT_EQ(TablesOf(pasted->PieceTable()).Count(), 1);
  // The counts can be right while the copied structure is inconsistent, so the story checks itself
  // as well.
  pasted->PieceTable().CheckInvariants();
}

// Seeded walk: copy, cut and paste at random places with undo and redo, against a string and a
// string clipboard.
TEST_F(ClipboardCommandsTest, RandomCopyCutPasteAgreeWithAStringAndUndo) {
  Open(u"Pack my box with five dozen liquor jugs");
  std::u16string expected = u"Pack my box with five dozen liquor jugs";
  std::u16string copied;
  // The text as it was before each change, newest last. A copy changes nothing and adds no entry.
  std::vector<std::u16string> undo;
  // The fixed seed repeats the same steps in each run, so a failing step number can be reached
  // again.
  std::mt19937 random(5612);
  for (int step = 0; step < 80; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const auto length = static_cast<int32_t>(expected.size());
    // The test for zero is needed because cuts can empty the text, and a remainder by zero is
    // undefined.
    const int32_t start = length == 0 ? 0 : static_cast<int32_t>(random() % length);
    // Selects at most six characters and stays within the text. With length 39 and start 37,
    // min(6, 2) + 1 is 3, so end is 37, 38 or 39.
    const int32_t end = start + static_cast<int32_t>(random() % (std::min(6, length - start) + 1));
    Select(start, end);
    switch (random() % 4) {
      case 0:
        if (end > start) {
          CopySelectionCommand(*control_).Execute();
          copied = expected.substr(start, end - start);
        }
        break;
      case 1:
        // An empty selection disables Cut, so the string must not change either.
        if (end > start) {
          CutSelectionCommand(*control_).Execute();
          copied = expected.substr(start, end - start);
          // Saved before the erase, since Undo has to bring back the earlier text.
          undo.push_back(expected);
          expected.erase(start, end - start);
        }
        break;
      case 2:
        // Skipped until something has been copied or cut, as the string clipboard has nothing to
        // insert before then.
        if (!copied.empty()) {
          PasteSelectionCommand(*control_).Execute();
          undo.push_back(expected);
          // Covers both kinds of paste: with start equal to end it replaces nothing and simply
          // inserts.
          expected.replace(start, end - start, copied);
        }
        break;
      default:
        if (!undo.empty()) {
          Model().History().Undo();
          const std::u16string redone = expected;
          ASSERT_EQ(StoryText(Story()), undo.back() + u"\u00B6");
          // Redo restores the document at once, so the expected text stays and the entry is not
          // popped; it still matches the next Undo.
          Model().History().Redo();
          ASSERT_EQ(StoryText(Story()), redone + u"\u00B6");
        }
    }
    // The story ends in a paragraph mark, which the plain string does not hold. Checked after each
    // step, so a mismatch is caught at the step that caused it.
    ASSERT_EQ(StoryText(Story()), expected + u"\u00B6");
  }
}

}  // namespace
}  // namespace qw
