/*
 * Builds the view and document a structure test runs on, and turns command states and
 * header/footer assignments into strings that can be compared. Both ways of opening replace the
 * fixture and then subscribe to the new model's update events, so the view follows a change of
 * active story. RunHeadersChecked ties the parts together: it takes a snapshot, executes, then
 * undoes and redoes the steps, comparing the snapshot each time.
 */
#include "structure_fixture.h"

#include <filesystem>

#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/docx/import/open_xml_format.h"
#include "model/document/document_events.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/fields/field_calculator_service.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/section_properties.h"
#include "model/story/selection.h"

namespace qw::testing {

std::string StateText(const ICommandUIState& state) {
  std::string text = state.Enabled() ? "enabled" : "-";
  text += state.Visible() ? " visible" : " -";
  text += state.Checked() ? " checked" : " -";
  return text;
}

void StructureTest::OpenWithHeaders(std::u16string_view text, RichEditViewType type) {
  // The old fixture goes first. Assigning over it directly would build the new one while the old
  // one is still alive.
  fixture_.reset();
  fixture_ = std::make_unique<ViewFixture>(text, type, true, true);
  FollowActiveStoryChanges();
}

void StructureTest::OpenCorpusDocx(const std::string& name, RichEditViewType type) {
  fixture_.reset();
  fixture_ = std::make_unique<ViewFixture>(u"", type, false, true);
  RegisterOpenXmlImportFormat();
  // A local destructor unregisters the format on every way out of the function, also when
  // LoadDocument throws.
  struct Unregister {
    ~Unregister() { UnregisterOpenXmlImportFormat(); }
  } unregister;
  AddDocumentFormatServices(Model());
  AddFieldServices(Model());
  LoadDocument(Model(), std::filesystem::path(QW_CORPUS_DIR) / "docx" / name,
               RichEditDocumentFormat::OpenXml);
  Model().History().Clear();
  // A new view over the document as read, laid out from its start.
  fixture_->SetViewType(type);
  // Subscribing after the load keeps the handler out of the updates that reading the file ends.
  FollowActiveStoryChanges();
  Relayout();
}

void StructureTest::FollowActiveStoryChanges() {
  // As the editing control does: a changed active story gets the view's caret of its kind.
  Model().Events().EndDocumentUpdate().Add([this](DocumentModel*,
                                                  const DocumentUpdateCompleteEventArgs& args) {
    const auto* changes = static_cast<const DocumentModelDeferredChanges*>(args.DeferredChanges());
    // Looked up at each event rather than captured, because SetViewType may have changed the
    // active view since the subscription.
    RichEditView* view = Control().ActiveView();
    if (changes != nullptr && view != nullptr &&
        changes->ChangeActions().Contains(DocumentModelChangeAction::ActivePieceTableChanged))
      view->OnActivePieceTableChanged();
  });
}

std::string StructureTest::UiState(Command& command) {
  const std::unique_ptr<ICommandUIState> state = command.CreateDefaultCommandUIState();
  command.UpdateUIState(*state);
  return StateText(*state);
}

// One section whose sole assignment is an Odd header with index 0, over the text "ab", gives "ab |
// - 0 - / - - - /". Headers come before the first slash and footers before the second. Indexes are
// recorded, not the text of the headers.
std::string StructureTest::HeadersSnapshot() const {
  std::string out = Utf16ToUtf8(StoryText(Story()));
  const SectionCollection& sections = Model().Sections();
  for (int32_t s = 0; s < sections.Count(); ++s) {
    const Section& section = *sections.GetItem(s);
    out += " |";
    // The casts give both list elements one type, without which the braced list could not be
    // deduced.
    for (const SectionHeadersFootersBase* side :
         {static_cast<const SectionHeadersFootersBase*>(&section.Headers()),
          static_cast<const SectionHeadersFootersBase*>(&section.Footers())}) {
      for (RichEditHeaderFooterType type :
           {RichEditHeaderFooterType::First, RichEditHeaderFooterType::Odd,
            RichEditHeaderFooterType::Even}) {
        const int32_t index = side->GetObjectIndex(type);
        out += " " + (index < 0 ? std::string("-") : std::to_string(index));
      }
      out += " /";
    }
    if (section.GeneralSettings().DifferentFirstPage()) out += " f";
  }
  if (Model().DocumentSettings().DifferentOddAndEvenPages()) out += " oe";
  return out;
}

void StructureTest::RunHeadersChecked(Command& command, int32_t steps) {
  const std::string before = HeadersSnapshot();
  const int32_t index = Model().History().CurrentIndex();
  command.Execute();
  Story().CheckInvariants();
  // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
  // statement.
  ASSERT_EQ(Model().History().CurrentIndex() - index, steps);
  const std::string after = HeadersSnapshot();
  EXPECT_NE(after, before) << "the command changed nothing";
  // The focus is read before the undo loop, since undoing moves it.
  CustomPieceTable* active = Model().ActivePieceTable();
  Section* section = Model().Selections().ActiveSection();
  const int32_t start = GetSelection().Start();
  for (int32_t i = 0; i < steps; ++i) Model().History().Undo();
  EXPECT_EQ(HeadersSnapshot(), before) << "undo";
  for (int32_t i = 0; i < steps; ++i) Model().History().Redo();
  EXPECT_EQ(HeadersSnapshot(), after) << "redo";
  // Undo leaves the main text active; the test goes on where the command left the focus.
  Model().Selections().SetActivePieceTable(active, section);
  GetSelection().SetStart(start);
  GetSelection().SetEnd(start);
  Relayout();
}

}  // namespace qw::testing
