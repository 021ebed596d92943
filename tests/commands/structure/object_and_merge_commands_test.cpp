// Inserting a floating picture, the layout dialog over a selected object, and the two commands
// that need a ready merge data source.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/editing/insert_picture_command.h"
#include "commands/structure/field_commands.h"
#include "commands/structure/floating_object_commands.h"
#include "commands/structure/object_layout_commands.h"
#include "commands/structure/structure_command_factory.h"
#include "formats/core/file_dialogs.h"
#include "model/core/display_options.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/fields/field_calculator_service.h"
#include "model/fields/mail_merge_data_service.h"
#include "model/formatting/floating_object_properties.h"
#include "model/story/inline_picture_run.h"
#include "model/story/selection.h"
#include "platform/images/picture.h"
#include "recording_dialog_requests.h"
#include "structure_fixture.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {
namespace {

using Id = RichEditCommandId;
using testing::Describe;
using testing::RecordingDialogRequests;

// Answers the open dialog with one file; an empty name cancels.
class OneFileDialogs final : public IFileDialogs {
 public:
  // The name is kept for the object's lifetime, so each call to the open dialog gives the same
  // answer. Saving is always cancelled and warnings are always declined.
  explicit OneFileDialogs(std::u16string file) : file_(std::move(file)) {}
  std::optional<FileDialogChoice> ShowOpenFileDialog(const OpenFileDialogSettings&) override {
    if (file_.empty()) return std::nullopt;
    return FileDialogChoice{.file_name = file_, .filter_index = 1};
  }
  std::optional<FileDialogChoice> ShowSaveFileDialog(const SaveFileDialogSettings&) override {
    return std::nullopt;
  }
  bool ConfirmWarning(const std::u16string&) override { return false; }

 private:
  std::u16string file_;
};

// Writes the bytes to a file in the build directory, replacing one left by an earlier run, and
// returns its path. Each byte of the path becomes one UTF-16 unit, so the path has to be ASCII.
std::u16string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string path = std::string(QW_BINARY_DIR) + "/commands_structure_" + name;
  FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  return std::u16string(path.begin(), path.end());
}

// Runs object commands on "abcd efgh" with both kinds of dialog replaced: the recorder keeps what
// a command asked to show, and RunWithFile supplies the picture file.
class ObjectCommandsTest : public testing::StructureTest {
 protected:
  void SetUp() override {
    OpenWithHeaders(u"abcd efgh");
    Control().SetDialogRequests(&dialogs_);
  }
  // The control holds plain pointers to objects of the test, so they are taken back before those
  // objects are destroyed.
  void TearDown() override {
    Control().SetDialogRequests(nullptr);
    Control().SetFileDialogs(nullptr);
  }
  // Runs the command with the open dialog answering `file`.
  void RunWithFile(Command& command, const std::u16string& file) {
    // The dialogs object lives only in this call, so the control must let go of it before
    // returning; a command run later would otherwise reach a destroyed object.
    OneFileDialogs files(file);
    Control().SetFileDialogs(&files);
    command.Execute();
    Control().SetFileDialogs(nullptr);
  }
  // Gathers the anchors in the order of their runs, which need not be the order in which they were
  // inserted.
  std::vector<FloatingObjectAnchorRun*> Anchors() const {
    std::vector<FloatingObjectAnchorRun*> anchors;
    for (int32_t r = 0; r < Story().Runs().Count(); ++r)
      if (auto* anchor = RunAs<FloatingObjectAnchorRun>(Story().Runs()[r]))
        anchors.push_back(anchor);
    return anchors;
  }
  // The bitmap is twice as wide as it is tall, so a test can tell width from height in the
  // inserted object's size.
  std::u16string SmallPicture() {
    return WriteFile("small.png", EncodePng(Bitmap::Create(40, 20, PixelFormat::Rgb24)));
  }

  RecordingDialogRequests dialogs_;
};

TEST_F(ObjectCommandsTest, AFloatingPictureAnchorsAtItsParagraphStartInFrontAsOneUndoStep) {
  const std::u16string file = SmallPicture();
  // One character before the caret: the test's layout does not follow the edit, and a longer
  // first run would be read past its end while the command makes the caret visible.
  OpenWithHeaders(u"x");
  Select(1, 1);
  std::unique_ptr<RichEditCommand> insert =
      CreateStructureCommand(Control(), Id::InsertFloatingPicture);
  ASSERT_NE(insert, nullptr);
  EXPECT_EQ(UiState(*insert), "enabled visible -");
  const int32_t index = Model().History().CurrentIndex();
  RunWithFile(*insert, file);
  // Inserting the anchor and setting its position, order and size must all fall into one history
  // entry.
  EXPECT_EQ(Model().History().CurrentIndex(), index + 1);
  std::vector<FloatingObjectAnchorRun*> anchors = Anchors();
  ASSERT_EQ(anchors.size(), 1U);
  // The caret was at 1, after "x", so the run at position 0 is the anchor only if the command went
  // back to the paragraph's start.
  EXPECT_NE(
      RunAs<FloatingObjectAnchorRun>(Story().Runs()[Story().FindRunInfo(0, 1).Start().RunIndex()]),
      nullptr)
      << "anchored at the paragraph's start, not at the caret";
  const FloatingObjectProperties& properties = anchors[0]->FloatingObjectProperties();
  EXPECT_EQ(properties.ZOrder(), 0xF000000);
  EXPECT_TRUE(properties.LockAspectRatio());
  EXPECT_EQ(properties.HorizontalPositionType(), RichEditShapeRelativeHorizontalPosition::Column);
  EXPECT_EQ(properties.HorizontalPositionAlignment(), RichEditShapeHorizontalAlignment::Center);
  EXPECT_EQ(properties.VerticalPositionType(), RichEditShapeRelativeVerticalPosition::Paragraph);
  EXPECT_EQ(anchors[0]->ScaleX(), 100) << "a small picture keeps its size";
  EXPECT_GT(properties.ActualSize().cx, properties.ActualSize().cy);
  const int32_t first_order = properties.ZOrder();

  // The layout is brought up to date by hand, because the second command reads it and the first
  // insertion changed the text.
  Relayout();
  std::unique_ptr<RichEditCommand> second =
      CreateStructureCommand(Control(), Id::InsertFloatingPicture);
  RunWithFile(*second, file);
  anchors = Anchors();
  ASSERT_EQ(anchors.size(), 2U);
  // Takes the maximum instead of the last anchor, so the check does not depend on where the second
  // anchor lands among the runs.
  int32_t highest = 0;
  for (FloatingObjectAnchorRun* anchor : anchors)
    highest = std::max(highest, anchor->FloatingObjectProperties().ZOrder());
  // A new picture goes in front of the existing ones: its order is the highest so far plus 1024,
  // here 0xF000000 + 1024.
  EXPECT_EQ(highest, first_order + 1024);

  // Two insertions made two history entries, so two undos lead back to "x" and the single redo
  // below brings back just one anchor.
  Model().History().Undo();
  Model().History().Undo();
  EXPECT_EQ(Describe(Story()), u"x\u00B6");
  EXPECT_TRUE(Anchors().empty());
  Model().History().Redo();
  EXPECT_EQ(Anchors().size(), 1U);
}

TEST_F(ObjectCommandsTest, AnUnreadableOrCancelledPictureChangesNothing) {
  const std::u16string bad = WriteFile("bad.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
  struct Case {
    const char* name;
    std::u16string file;
    const char16_t* log;
  };
  const Case cases[] = {{"not a picture", bad, u"error: The specified image is not valid.\n"},
                        {"cancelled", u"", u""}};
  for (const Case& c : cases) {
    // A selection of two characters, so that a command which collapsed or moved it before failing
    // would show in the length check.
    Select(2, 4);
    const int32_t index = Model().History().CurrentIndex();
    // The log is cumulative; remembering its length lets each row check only what it added, which
    // for a cancelled dialog is nothing.
    const size_t logged = Control().EditLog().size();
    std::unique_ptr<RichEditCommand> insert =
        CreateStructureCommand(Control(), Id::InsertFloatingPicture);
    RunWithFile(*insert, c.file);
    EXPECT_EQ(Control().EditLog().substr(logged), c.log) << c.name;
    EXPECT_EQ(Describe(Story()), u"abcd efgh\u00B6") << c.name;
    EXPECT_EQ(GetSelection().Length(), 2) << c.name << ": the caret stays where it was";
    EXPECT_EQ(Model().History().CurrentIndex(), index) << c.name;
  }
}

TEST_F(ObjectCommandsTest, NoFloatingPictureGoesIntoATextBox) {
  InsertTextBoxCommand(Control()).Execute();
  Relayout();
  // The state below means something only if inserting the text box also made its story the active
  // one.
  ASSERT_TRUE(Model().ActivePieceTable()->ContentType()->IsTextBox());
  EXPECT_EQ(UiState(*CreateStructureCommand(Control(), Id::InsertFloatingPicture)), "- visible -");
}

TEST_F(ObjectCommandsTest, TheLayoutDialogOpensInTheFormOfTheSelectedObject) {
  // "x", an inline picture at 1, a floating object anchored at 2, then "cd" (the picture goes
  // in after a one-character run: the test's layout does not follow the edit).
  OpenWithHeaders(u"x");
  // The recorder is attached again, since OpenWithHeaders ran once more after SetUp.
  Control().SetDialogRequests(&dialogs_);
  InsertPictureCommand inline_insert(Control());
  Select(1, 1);
  RunWithFile(inline_insert, SmallPicture());
  // The picture takes one position, so the text is "x" at 0, the picture at 1 and the anchor at 2;
  // "cd" then follows at 3 and 4.
  FloatingObjectAnchorRun* anchor = InsertFloatingObjectAnchor(Story(), 2);
  anchor->FloatingObjectProperties().SetActualSize({300, 200});
  Story().InsertText(3, u"cd");
  // Emptying the history puts its index at -1, which the last check relies on.
  Model().History().Clear();
  Relayout();
  struct Case {
    int32_t start;
    int32_t end;
    const char* state;
    ShowFloatingObjectLayoutOptionsFormCommand::ObjectType type;
  };
  using Type = ShowFloatingObjectLayoutOptionsFormCommand::ObjectType;
  // Only a selection of exactly one object counts. The range 3 to 4 holds just the letter "c", 1
  // to 3 covers both objects, and 4 to 4 is a bare caret; for these the command is neither enabled
  // nor visible.
  const Case cases[] = {{1, 2, "enabled visible -", Type::InlineObject},
                        {2, 3, "enabled visible -", Type::FloatingObject},
                        {3, 4, "- - -", Type::None},
                        {1, 3, "- - -", Type::None},
                        {4, 4, "- - -", Type::None}};
  for (const Case& c : cases) {
    Select(c.start, c.end);
    ShowFloatingObjectLayoutOptionsFormCommand command(Control());
    EXPECT_EQ(UiState(command), c.state) << c.start << "-" << c.end;
    EXPECT_EQ(command.SelectedObjectType(), c.type) << c.start << "-" << c.end;
    // The recorder is shared by the rows, so it is emptied to make the count below that of this
    // row alone.
    dialogs_.Clear();
    // Executed even in the disabled rows, to show that the command itself refuses and does not
    // rely on its caller checking the state.
    command.Execute();
    const bool shown = c.type != Type::None;
    EXPECT_EQ(dialogs_.Requests().size(), shown ? 1U : 0U) << c.start << "-" << c.end;
    if (!shown) continue;
    // The dialog receives the selected object through one of two pointers; the other stays null.
    EXPECT_EQ(dialogs_.layout_object.inline_picture_run != nullptr, c.type == Type::InlineObject);
    EXPECT_EQ(dialogs_.layout_object.floating_object_anchor_run != nullptr,
              c.type == Type::FloatingObject);
    // The wrap type is the dialog's only sign of an inline object among the values, so a floating
    // one must not report Inline.
    EXPECT_EQ(dialogs_.layout_values.text_wrap_type == DrawingObjectTextWrapType::Inline,
              c.type == Type::InlineObject);
  }
  EXPECT_EQ(Model().History().CurrentIndex(), -1) << "opening the dialog changes nothing";
}

TEST_F(ObjectCommandsTest, TheLayoutDialogsAnswerIsOneUndoStepAndOnlyWhatChangedIsSet) {
  FloatingObjectAnchorRun* anchor = InsertFloatingObjectAnchor(Story(), 2);
  FloatingObjectProperties& properties = anchor->FloatingObjectProperties();
  properties.SetActualSize({300, 200});
  properties.SetTextWrapType(DrawingObjectTextWrapType::Square);
  Model().History().Clear();
  Relayout();
  Select(2, 3);
  ShowFloatingObjectLayoutOptionsFormCommand command(Control());
  command.Execute();
  // The recorder shows no form but keeps the callback and the starting values. The test then calls
  // the callback itself, as the form would on being accepted, and may do so several times.
  ASSERT_TRUE(dialogs_.layout_callback);
  EXPECT_EQ(dialogs_.layout_values.width, 300);
  EXPECT_EQ(dialogs_.layout_values.text_wrap_type, DrawingObjectTextWrapType::Square);

  // Unchanged: nothing is recorded.
  FloatingInlineObjectLayoutOptionsFormControllerParameters same(Control(), dialogs_.layout_object,
                                                                 dialogs_.layout_values);
  dialogs_.layout_callback(same);
  // Still -1, the index of an emptied history: equal values must not leave an empty undo step
  // behind.
  EXPECT_EQ(Model().History().CurrentIndex(), -1);

  // Starts from a copy of the values the dialog was given, so that just the four fields set below
  // differ from the object.
  FloatingObjectLayoutValues changed = dialogs_.layout_values;
  changed.width = 600;
  changed.height = 400;
  changed.offset_x = 120;
  changed.text_wrap_type = DrawingObjectTextWrapType::Tight;
  FloatingInlineObjectLayoutOptionsFormControllerParameters answer(Control(),
                                                                   dialogs_.layout_object, changed);
  dialogs_.layout_callback(answer);
  // The index goes from -1 to 0, so size, offset and wrap type were recorded together and the one
  // undo below must restore them all.
  EXPECT_EQ(Model().History().CurrentIndex(), 0) << "one undo step";
  EXPECT_EQ(properties.ActualSize(), (Size{600, 400}));
  EXPECT_EQ(properties.HorizontalOffset(), 120);
  EXPECT_EQ(properties.TextWrapType(), DrawingObjectTextWrapType::Tight);
  Model().History().Undo();
  EXPECT_EQ(properties.ActualSize(), (Size{300, 200}));
  EXPECT_EQ(properties.HorizontalOffset(), 0);
  EXPECT_EQ(properties.TextWrapType(), DrawingObjectTextWrapType::Square);

  // A floating object stays floating when "In Line with Text" is chosen.
  changed = dialogs_.layout_values;
  // The copy was reset to the starting values first, which match the object again after the undo,
  // so the wrap type is the only difference.
  changed.text_wrap_type = DrawingObjectTextWrapType::Inline;
  FloatingInlineObjectLayoutOptionsFormControllerParameters inline_answer(
      Control(), dialogs_.layout_object, changed);
  dialogs_.layout_callback(inline_answer);
  EXPECT_EQ(properties.TextWrapType(), DrawingObjectTextWrapType::Square);
  // Nine characters of "abcd efgh", one for the anchor and one for the paragraph mark make 11.
  EXPECT_EQ(Describe(Story()).size(), 11U) << "nothing lost";
}

// Checks merge commands through the factory. The fixture starts without a data source, so a test
// can see the states before and after it sets one.
class MergeDataCommandsTest : public testing::StructureTest {
 protected:
  void SetUp() override {
    OpenWithHeaders(u"Dear reader");
    AddFieldServices(Model());
    Control().SetDialogRequests(&dialogs_);
  }
  void TearDown() override {
    // The model is given a plain pointer to a source that the test body owns, so the pointer is
    // dropped here.
    Model().Options().MailMergeOptions().SetDataSource(nullptr);
    Control().SetDialogRequests(nullptr);
  }
  // Makes a new command for each call, so the answer reflects the options and the read-only
  // setting of that moment.
  std::string State(Id id) { return UiState(*CreateStructureCommand(Control(), id)); }

  RecordingDialogRequests dialogs_;
};

TEST_F(MergeDataCommandsTest, TheMergeFieldFormAndMergedDataNeedAReadySource) {
  EXPECT_EQ(State(Id::ShowInsertMergeFieldForm), "- visible -");
  EXPECT_EQ(State(Id::ToggleViewMergedData), "- visible -");
  // The first line gives the column names and the second is the one record.
  const auto source = InMemoryMailMergeDataSource::FromCsv(u"Name,City\nAnn,Oslo\n");
  Model().Options().MailMergeOptions().SetDataSource(source.get());
  EXPECT_EQ(State(Id::ShowInsertMergeFieldForm), "enabled visible -");
  EXPECT_EQ(State(Id::ToggleViewMergedData), "enabled visible -");

  CreateStructureCommand(Control(), Id::ShowInsertMergeFieldForm)->Execute();
  EXPECT_EQ(dialogs_.Requests(), std::vector<std::string>{"ShowInsertMergeFieldForm"});

  // Taken before toggling, so that the check after switching merged data on and off shows neither
  // was recorded.
  const int32_t index = Model().History().CurrentIndex();
  CreateStructureCommand(Control(), Id::ToggleViewMergedData)->Execute();
  EXPECT_TRUE(Control().Options().MailMerge()->ViewMergedData());
  // The third word of the state is the check mark, so the command also reports that merged data is
  // on.
  EXPECT_EQ(State(Id::ToggleViewMergedData), "enabled visible checked");
  CreateStructureCommand(Control(), Id::ToggleViewMergedData)->Execute();
  EXPECT_FALSE(Control().Options().MailMerge()->ViewMergedData());
  EXPECT_EQ(Model().History().CurrentIndex(), index) << "a view setting, not an edit";

  // Read-only tells the two commands apart: the form is disabled even with a source set, while the
  // toggle stays enabled because it leaves the text's history alone.
  Control().SetReadOnly(true);
  EXPECT_EQ(State(Id::ShowInsertMergeFieldForm), "- visible -") << "it inserts into the text";
  EXPECT_EQ(State(Id::ToggleViewMergedData), "enabled visible -");
  Control().SetReadOnly(false);
}

}  // namespace
}  // namespace qw
