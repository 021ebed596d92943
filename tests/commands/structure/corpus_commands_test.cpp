// The structure commands over documents of the corpus, laid out with their headers and footers:
// a table of (document, caret or selection, command) → (where the focus goes, undo steps made)
// per file, then the saved DOCX as python-docx reads it, and undo back to the file as it was
// read.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/utf.h"
#include "commands/structure/bookmark_commands.h"
#include "commands/structure/floating_object_commands.h"
#include "commands/structure/header_footer_commands.h"
#include "commands/structure/structure_command_factory.h"
#include "docx_structure_readback.h"
#include "editing_fixture.h"
#include "layout/boxes/document_layout.h"
#include "model/core/document_model_position.h"
#include "model/core/service_manager.h"
#include "model/document/document_layout_service.h"
#include "model/document/model_tiers.h"
#include "model/document/section_headers_footers.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/floating_object_properties.h"
#include "model/marks/bookmark.h"
#include "model/marks/document_protection.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/field.h"
#include "model/story/text_runs.h"
#include "recording_dialog_requests.h"
#include "structure_fixture.h"
#include "view/core/caret_position.h"
#include "view/core/rich_edit_view.h"

namespace qw {
namespace {

using Id = RichEditCommandId;

const char* TypeName(RichEditHeaderFooterType type) {
  switch (type) {
    case RichEditHeaderFooterType::First:
      return "First";
    case RichEditHeaderFooterType::Odd:
      return "Odd";
    case RichEditHeaderFooterType::Even:
      return "Even";
  }
  return "?";
}

// The page numbers of the view's own layout, as the document server gives them to the fields of
// a document shown in the editor (PAGEREF asks them).
class ViewPageOrdinals final : public IDocumentLayoutService {
 public:
  explicit ViewPageOrdinals(RichEditView& view) : view_(view) {}
  void CreateService(DocumentModel&) override {}
  void RemoveService(DocumentModel&) override {}
  void ResetLayout() override {}
  int32_t GetPageOrdinal(const PieceTable& piece_table, int32_t log_position) override {
    auto& story = const_cast<PieceTable&>(piece_table);
    if (&story != view_.DocumentModel().MainPieceTable()) return -1;
    PageCollection& pages = view_.DocumentLayout().Pages();
    for (int32_t i = 0; i < pages.Count(); ++i) {
      Page& page = *pages.GetItem(i);
      if (log_position >= page.GetFirstPosition(story).LogPosition() &&
          log_position <= page.GetLastPosition(story).LogPosition())
        return page.PageOrdinal();
    }
    return -1;
  }

 private:
  RichEditView& view_;
};

class CorpusCommandsTest : public testing::StructureTest {
 protected:
  // "main", or "<header|footer> <type> p<page the caret stands on>".
  std::string Focus() {
    const SectionHeaderFooterBase* active =
        TryGetSectionHeaderFooter(*AsPieceTable(Model().ActivePieceTable()));
    if (Model().ActivePieceTable()->ContentType()->IsTextBox()) return "text box";
    if (active == nullptr) return "main";
    std::string text =
        dynamic_cast<const SectionHeader*>(active) != nullptr ? "header " : "footer ";
    text += TypeName(active->Type());
    if (!UpdateCaretPageArea(&fixture_->View())) return text + " p?";
    return text + " p" +
           std::to_string(
               fixture_->View().CaretPosition().LayoutPosition().GetPageValue()->PageIndex());
  }
  // Runs the command of `id` when it is enabled and lays out again: the focus after it and the
  // undo steps it made ("+1"), or "off" for a disabled command.
  std::string Run(Id id) {
    std::unique_ptr<RichEditCommand> command = CreateStructureCommand(Control(), id);
    if (UiState(*command).rfind("enabled", 0) != 0) return "off";
    const int32_t index = Model().History().CurrentIndex();
    command->Execute();
    Relayout();
    return Focus() + " +" + std::to_string(Model().History().CurrentIndex() - index);
  }
  // The saved package's lines that start with one of `prefixes`, as python-docx reads them.
  std::vector<std::string> Saved(const std::vector<std::string>& prefixes) {
    std::string error;
    const auto lines = testing::ReadStructureWithPythonDocx(Model(), &error);
    EXPECT_TRUE(lines.has_value()) << error;
    std::vector<std::string> kept;
    if (!lines) return kept;
    for (const std::string& line : *lines) {
      for (const std::string& prefix : prefixes) {
        if (line.rfind(prefix, 0) == 0) {
          kept.push_back(line);
          break;
        }
      }
    }
    return kept;
  }
  void CaretAtEnd() {
    const int32_t end = static_cast<CustomPieceTable&>(Story()).DocumentEndLogPosition();
    Select(end, end);
  }
  // Undoes everything: the saved package reads as `original` again.
  void UndoAllGives(const std::vector<std::string>& prefixes,
                    const std::vector<std::string>& original) {
    while (Model().History().CanUndo()) Model().History().Undo();
    Relayout();
    EXPECT_EQ(Saved(prefixes), original) << "after undoing every step";
  }
};

struct Step {
  Id id;
  const char* result;
};

// The first log position where the story's text reads `text` (no paragraph mark in it).
int32_t At(const PieceTable& story, std::u16string_view text) {
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t at = 0; at + length <= story.DocumentEndLogPosition(); ++at)
    if (story.GetPlainText(at, length) == text) return at;
  ADD_FAILURE() << "no " << Utf16ToUtf8(text);
  return 0;
}

std::string SelectionOf(const Selection& selection) {
  return std::to_string(selection.NormalizedStart()) + "-" +
         std::to_string(selection.NormalizedEnd());
}

std::string BookmarksOf(const PieceTable& story) {
  std::string text;
  for (Bookmark* bookmark : story.Marks().GetBookmarks(true)) {
    text += Utf16ToUtf8(bookmark->Name()) + " " + std::to_string(bookmark->Start()) + "-" +
            std::to_string(bookmark->End()) + ";";
  }
  return text;
}

// Headers and footers of files with first, odd and even headers: the focus each command moves
// to and the references and settings the saved file then has.
TEST_F(CorpusCommandsTest, HeaderCommandsOnCorpusFilesMoveTheFocusAndSaveTheirReferences) {
  if (!testing::PythonDocxInstalled()) GTEST_SKIP() << "python3-docx is not installed";
  struct Case {
    const char* file;
    int32_t caret;
    std::vector<Step> steps;
    std::vector<std::string> saved;
  };
  const std::vector<Case> kCases = {
      // A different first page and odd and even pages, all three headers given, three pages.
      {"poi-60293.docx",
       0,
       {{Id::GoToNextHeaderFooter, "off"},
        {Id::EditPageHeader, "header First p0 +0"},
        {Id::GoToNextHeaderFooter, "header Even p1 +0"},
        {Id::GoToNextHeaderFooter, "header Odd p2 +0"},
        {Id::GoToNextHeaderFooter, "header Odd p2 +0"},  // the last page: nothing happens
        {Id::GoToPreviousHeaderFooter, "header Even p1 +0"},
        {Id::GoToPageFooter, "footer Even p1 +0"},
        {Id::GoToPreviousHeaderFooter, "footer First p0 +0"},
        {Id::ClosePageHeaderFooter, "main +0"},
        {Id::ClosePageHeaderFooter, "off"},
        {Id::EditPageHeader, "header First p0 +0"},
        // Off, the first page shows the odd header: the focus goes there.
        {Id::ToggleDifferentFirstPage, "header Odd p0 +1"},
        {Id::ToggleDifferentOddAndEvenPages, "header Odd p0 +1"}},
       {"section 0 titlePg=0 header=default,even,first footer=default,even,first", "evenAndOdd=0"}},
      // Odd and even pages over two pages.
      {"python-docx-doc-odd-even-hdrs.docx",
       0,
       {{Id::EditPageHeader, "header Odd p0 +0"},
        {Id::GoToNextHeaderFooter, "header Even p1 +0"},
        {Id::GoToNextHeaderFooter, "header Even p1 +0"},
        // Page 2 is not a section's first page: it keeps showing the even header.
        {Id::ToggleDifferentFirstPage, "header Even p1 +1"},
        {Id::ToggleDifferentOddAndEvenPages, "header Odd p1 +1"}},
       {"section 0 titlePg=1 header=default,even,first footer=default,even,first", "evenAndOdd=0"}},
      // A first page and an odd header and footer; the caret on page 2.
      {"poi-DiffFirstPageHeadFoot.docx",
       -1,
       {{Id::EditPageFooter, "footer Odd p1 +0"},
        // Page 2 is even: its footer is created.
        {Id::ToggleDifferentOddAndEvenPages, "footer Even p1 +1"},
        {Id::GoToPageHeader, "header Even p1 +1"},
        {Id::InsertPageNumberField, "header Even p1 +1"},
        {Id::GoToPreviousHeaderFooter, "header First p0 +0"},
        {Id::ToggleHeaderFooterLinkToPrevious, "off"}},  // the first section links nowhere
       {"section 0 titlePg=1 header=default,even,first footer=default,even,first", "evenAndOdd=1",
        "instr header:even:  PAGE "}},
  };
  const std::vector<std::string> kPrefixes = {"section", "evenAndOdd", "instr"};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    OpenCorpusDocx(c.file);
    const std::vector<std::string> original = Saved(kPrefixes);
    if (c.caret >= 0) {
      Select(c.caret, c.caret);
    } else {
      CaretAtEnd();
    }
    for (const Step& step : c.steps) {
      SCOPED_TRACE(static_cast<int>(step.id));
      EXPECT_EQ(Run(step.id), step.result);
    }
    EXPECT_EQ(Saved(kPrefixes), c.saved);
    UndoAllGives(kPrefixes, original);
  }
}

// Fields of a file: a new field on an empty paragraph, and updating every field of the text,
// which calculates the author and creation date from the file's properties as Word did.
TEST_F(CorpusCommandsTest, FieldCommandsOnAFileOfFieldsKeepItsResultsAndSaveTheNewCode) {
  if (!testing::PythonDocxInstalled()) GTEST_SKIP() << "python3-docx is not installed";
  OpenCorpusDocx("poi-FieldCodes.docx");
  const std::vector<std::string> kPrefixes = {"instr"};
  const std::vector<std::string> original = Saved(kPrefixes);
  CaretAtEnd();
  EXPECT_EQ(Run(Id::InsertPageNumberField), "off") << "not in the main text";
  EXPECT_EQ(Run(Id::CreateField), "main +1");
  // The caret between the two blanks of the new code, after the field's start mark.
  const Field& created = *Story().Fields()[Story().Fields().Count() - 1];
  const int32_t code =
      DocumentModelPosition::FromRunStart(&Story(), created.Code().Start()).LogPosition();
  EXPECT_EQ(SelectionOf(GetSelection()), std::to_string(code + 2) + "-" + std::to_string(code + 2));
  // Every field at once: the author and date come out as the file has them, so nothing changes.
  Select(0, static_cast<CustomPieceTable&>(Story()).DocumentEndLogPosition());
  EXPECT_EQ(Run(Id::UpdateFields), "main +0");
  EXPECT_EQ(Utf16ToUtf8(testing::Describe(Story())),
            "{ AUTHOR  \\* Upper  \\* MERGEFORMAT |ANTONI}¶"
            "{ CREATEDATE  \\@ \"d MMMM yyyy\"  \\* MERGEFORMAT |16 June 2010}¶¶{  |}¶");
  EXPECT_EQ(Saved(kPrefixes), (std::vector<std::string>{
                                  "instr body:  AUTHOR  \\* Upper  \\* MERGEFORMAT ",
                                  "instr body:  CREATEDATE  \\@ \"d MMMM yyyy\"  \\* MERGEFORMAT ",
                                  "instr body:   "}));
  UndoAllGives(kPrefixes, original);
}

// The table of contents of a file with PAGEREF entries: "Update Table" gives the page numbers our
// layout gives (both headings follow a page break), and a heading moved to level 2 gets its
// entry at that level.
TEST_F(CorpusCommandsTest, UpdateTableListsTheHeadingsOfTheFileWithOurPageNumbers) {
  if (!testing::PythonDocxInstalled()) GTEST_SKIP() << "python3-docx is not installed";
  OpenCorpusDocx("pandoc-pageref.docx");
  Model().Services()->AddService<IDocumentLayoutService>(
      std::make_shared<ViewPageOrdinals>(fixture_->View()));
  const std::vector<std::string> kPrefixes = {"instr", "bookmark"};
  const std::vector<std::string> original = Saved(kPrefixes);
  CaretAtEnd();  // in the heading "Title2"
  EXPECT_EQ(Run(Id::UpdateTableOfContents), "main +1");
  EXPECT_EQ(Utf16ToUtf8(testing::Describe(Story())),
            "{ TOC \\o \"1-3\" \\u |Title\t{PAGEREF _Toc74303302|2}¶"
            "Title2\t{PAGEREF _Toc74303303|2}¶}\f¶Title¶Title2¶");
  EXPECT_EQ(Run(Id::SetParagraphBodyTextLevel), "main +1");
  EXPECT_EQ(Run(Id::UpdateTableOfContents), "main +1");
  EXPECT_EQ(Utf16ToUtf8(testing::Describe(Story())),
            "{ TOC \\o \"1-3\" \\u |Title\t{PAGEREF _Toc74303302|2}¶}\f¶Title¶Title2¶");
  EXPECT_EQ(Run(Id::SetParagraphHeading2Level), "main +1");
  EXPECT_EQ(Run(Id::UpdateTableOfContents), "main +1");
  // The second level's entry is indented.
  EXPECT_EQ(Utf16ToUtf8(testing::Describe(Story())),
            "{ TOC \\o \"1-3\" \\u |Title\t{PAGEREF _Toc74303302|2}¶"
            ">Title2\t{PAGEREF _Toc74303303|2}¶}\f¶Title¶Title2¶");
  EXPECT_EQ(Saved(kPrefixes),
            (std::vector<std::string>{"instr body:  TOC \\o \"1-3\" \\u ",
                                      "instr body: PAGEREF _Toc74303302",
                                      "instr body: PAGEREF _Toc74303303", "bookmark _Toc74302640",
                                      "bookmark _Toc74303302", "bookmark _Toc74303303"}));
  UndoAllGives(kPrefixes, original);
}

// The links of a file: web addresses open as they are (an anchor after "#"), links to bookmarks
// select them, a selection over two links disables the link commands, and removing one keeps its
// text.
TEST_F(CorpusCommandsTest, LinksOfAFileOpenSelectTheirBookmarksAndAreRemovedInOneStep) {
  if (!testing::PythonDocxInstalled()) GTEST_SKIP() << "python3-docx is not installed";
  OpenCorpusDocx("pandoc-links.docx");
  const std::vector<std::string> kPrefixes = {"instr", "hyperlink", "bookmark"};
  const std::vector<std::string> original = Saved(kPrefixes);
  ASSERT_EQ(BookmarksOf(Story()), "_GoBack 347-347;_A_section_for 349-349;my_bookmark 402-406;");
  struct Case {
    const char16_t* after;  // the text after the link: the caret goes before its last letter
    const char* log;
    const char* selection;
  };
  const Case kCases[] = {
      {u" to a popular website", "click\nopen: http://google.com\n", ""},
      {u" to a website with", "click\nopen: http://pandoc.org/README.html#synopsis\n", ""},
      {u" to a section header", "click\n", "349-349"},
      {u" to a bookmark", "click\n", "402-406"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Utf16ToUtf8(c.after));
    const int32_t at = At(Story(), c.after) - 2;
    Select(at, at);
    const std::u16string before = Control().EditLog();
    EXPECT_EQ(Run(Id::OpenHyperlink), "main +0");
    EXPECT_EQ(Utf16ToUtf8(Control().EditLog().substr(before.size())), c.log);
    // A web link leaves the caret; a link to a bookmark selects it.
    const std::string caret = std::to_string(at) + "-" + std::to_string(at);
    EXPECT_EQ(SelectionOf(GetSelection()), *c.selection != 0 ? c.selection : caret);
  }
  const int32_t link = At(Story(), u" to a popular website") - 2;
  Select(link, At(Story(), u" to a website with"));
  for (Id id : {Id::OpenHyperlink, Id::RemoveHyperlink, Id::EditHyperlink})
    EXPECT_EQ(Run(id), "off") << static_cast<int>(id);
  Select(link, link);
  EXPECT_EQ(Run(Id::RemoveHyperlink), "main +1");
  const std::string plain =
      "An internal link and an external link¶¶An external link to a popular website.¶¶An {";
  EXPECT_EQ(Utf16ToUtf8(testing::Describe(Story())).substr(0, plain.size()), plain);
  // The links are written as HYPERLINK fields, not as w:hyperlink elements.
  EXPECT_EQ(Saved(kPrefixes),
            (std::vector<std::string>{
                "instr body: HYPERLINK \"http://pandoc.org/README.html\" \\l \"synopsis\"",
                "instr body: HYPERLINK \\l \"_A_section_for\"",
                "instr body: HYPERLINK \\l \"my_bookmark\"", "bookmark _GoBack",
                "bookmark _A_section_for", "bookmark my_bookmark"}));
  UndoAllGives(kPrefixes, original);
}

// The bookmarks of a file with the bookmark commands: a new one over a selection and one of
// length 0 at the caret, selecting one takes its range, deleting one takes it out.
TEST_F(CorpusCommandsTest, BookmarkCommandsOnAFileOfBookmarksSaveWhatTheyMade) {
  if (!testing::PythonDocxInstalled()) GTEST_SKIP() << "python3-docx is not installed";
  OpenCorpusDocx("poi-bookmarks.docx");
  const std::vector<std::string> kPrefixes = {"bookmark"};
  const std::vector<std::string> original = Saved(kPrefixes);
  ASSERT_EQ(BookmarksOf(Story()), "poi 0-21;xwpf 23-82;");
  const int32_t sample = At(Story(), u"sample Microsoft");
  Select(sample, sample + 6);
  int32_t index = Model().History().CurrentIndex();
  CreateBookmarkCommand(Control(), u"sample").Execute();
  Select(0, 0);
  CreateBookmarkCommand(Control(), u"start").Execute();
  EXPECT_EQ(Model().History().CurrentIndex(), index + 2);
  EXPECT_EQ(BookmarksOf(Story()), "start 0-0;poi 0-21;xwpf 23-82;sample 33-39;");
  Control().SetReadOnly(true);
  SelectBookmarkCommand select(Control(), *Story().Marks().Bookmarks().FindByName(u"poi"));
  EXPECT_EQ(UiState(select), "enabled visible -");
  select.Execute();
  Control().SetReadOnly(false);
  EXPECT_EQ(SelectionOf(GetSelection()), "0-21");
  index = Model().History().CurrentIndex();
  DeleteBookmarkCommand(Control(), *Story().Marks().Bookmarks().FindByName(u"xwpf")).Execute();
  EXPECT_EQ(Model().History().CurrentIndex(), index + 1);
  EXPECT_EQ(Saved(kPrefixes),
            (std::vector<std::string>{"bookmark start", "bookmark poi", "bookmark sample"}));
  UndoAllGives(kPrefixes, original);
}

// The two floating pictures with text box captions of a file: stacking and wrapping the first,
// and a new text box above both, as their relativeHeight, behindDoc and wrap in the saved file.
TEST_F(CorpusCommandsTest, FloatingObjectCommandsOnAFileSaveTheirOrderAndWrap) {
  if (!testing::PythonDocxInstalled()) GTEST_SKIP() << "python3-docx is not installed";
  OpenCorpusDocx("pandoc-image_with_textbox_caption.docx");
  const std::vector<std::string> kPrefixes = {"anchor"};
  const std::vector<std::string> original = Saved(kPrefixes);
  std::vector<int32_t> anchors;
  for (int32_t run = 0; run < Story().Runs().Count(); ++run)
    if (dynamic_cast<FloatingObjectAnchorRun*>(Story().Runs()[run]) != nullptr)
      anchors.push_back(Story().GetRunLogPosition(run));
  ASSERT_EQ(anchors.size(), 2u);
  Select(anchors[0], anchors[0] + 2);
  EXPECT_EQ(Run(Id::FloatingObjectBringToFront), "off") << "the anchor and one more character";
  Select(anchors[0], anchors[0] + 1);
  EXPECT_EQ(Run(Id::FloatingObjectBringToFront), "main +1");
  EXPECT_EQ(Run(Id::SetFloatingObjectBehindTextWrapType), "main +1");
  Select(anchors[1] + 1, anchors[1] + 1);
  EXPECT_EQ(Run(Id::InsertTextBox), "text box +1");
  // The new box anchors at the paragraph's start, 1024 above the highest; the first picture is
  // 1 above the second, behind the text without wrapping.
  EXPECT_EQ(Saved(kPrefixes),
            (std::vector<std::string>{
                "anchor relativeHeight=251661313 behindDoc=0 wrap=wrapNone",
                "anchor relativeHeight=251660289 behindDoc=1 wrap=wrapNone",
                "anchor relativeHeight=251660288 behindDoc=0 wrap=wrapTopAndBottom"}));
  Model().Selections().SetActivePieceTable(Model().MainPieceTable(), nullptr);
  UndoAllGives(kPrefixes, original);
}

// A file whose protection is enforced without a password: the permissions are off, unprotecting
// asks nothing, and protecting again with an empty password enforces it again.
TEST_F(CorpusCommandsTest, ProtectionOfAnEnforcedFileIsLiftedAndSetAgain) {
  if (!testing::PythonDocxInstalled()) GTEST_SKIP() << "python3-docx is not installed";
  OpenCorpusDocx("poi-EnforcedWith.docx");
  testing::RecordingDialogRequests dialogs;
  Control().SetDialogRequests(&dialogs);
  const std::vector<std::string> kPrefixes = {"protection"};
  EXPECT_EQ(Saved(kPrefixes), std::vector<std::string>{"protection edit=None enforced=1"});
  EXPECT_EQ(Run(Id::ShowRangeEditingPermissionsForm), "off");
  EXPECT_EQ(Run(Id::ProtectDocument), "off");
  // The file holds no password: nothing is asked.
  EXPECT_EQ(Run(Id::UnprotectDocument), "main +1");
  EXPECT_EQ(dialogs.Requests(), std::vector<std::string>{});
  EXPECT_EQ(Saved(kPrefixes), std::vector<std::string>{});
  EXPECT_EQ(Run(Id::ShowRangeEditingPermissionsForm), "main +0");
  dialogs.Clear();
  EXPECT_EQ(Run(Id::ProtectDocument), "main +0");
  ASSERT_EQ(dialogs.Requests(),
            std::vector<std::string>{"ShowDocumentProtectionQueryNewPasswordForm"});
  dialogs.password_callback(u"");
  EXPECT_EQ(Saved(kPrefixes), std::vector<std::string>{"protection edit=readOnly enforced=1"});
  Control().SetDialogRequests(nullptr);
}

}  // namespace
}  // namespace qw
