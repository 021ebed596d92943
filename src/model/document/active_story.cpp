// Which story and section are being edited, what the selection holds, and the operations that
// run over every referenced story: fields, z-orders, bookmarks.
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "base/exception.h"
#include "base/finally.h"
#include "model/core/service_manager.h"
#include "model/core/z_order_manager.h"
#include "model/document/document_layout_service.h"
#include "model/document/document_model.h"
#include "model/document/model_tiers.h"
#include "model/document/section_headers_footers.h"
#include "model/story/selection.h"
#include "model/story/text_runs.h"
#include "model/story_fields/field_calculator_service_interface.h"

namespace qw {
namespace {

// The six header and footer stories of a section, those it has.
std::vector<CustomPieceTable*> HeaderFooterStories(const Section& section) {
  std::vector<CustomPieceTable*> result;
  for (const RichEditHeaderFooterType type :
       {RichEditHeaderFooterType::First, RichEditHeaderFooterType::Odd,
        RichEditHeaderFooterType::Even}) {
    if (const SectionHeader* header = section.Headers().GetObject(type))
      result.push_back(header->PieceTable());
    if (const SectionFooter* footer = section.Footers().GetObject(type))
      result.push_back(footer->PieceTable());
  }
  return result;
}

bool BelongsTo(const CustomPieceTable& story, const Section& section) {
  for (const CustomPieceTable* candidate : HeaderFooterStories(section))
    if (candidate == &story) return true;
  return false;
}

// The section whose header or footer the story is, or none.
Section* OwnerSection(const SectionCollection& sections, const CustomPieceTable& story) {
  for (int32_t i = 0; i < sections.Count(); ++i)
    if (BelongsTo(story, *sections.GetItem(i))) return sections.GetItem(i);
  return nullptr;
}

template <typename F>
void ForEachReferencedStory(DocumentModel& model, F&& action) {
  for (CustomPieceTable* story : model.GetPieceTables(false)) action(*AsPieceTable(story));
}

}  // namespace

void DocumentModel::SetActivePieceTable(CustomPieceTable* piece_table) {
  if (!piece_table) piece_table = MainPieceTable();
  // Callers that name only a header or footer mean the section it belongs to.
  Section* section = piece_table->ContentType()->IsHeaderFooter()
                         ? OwnerSection(Sections(), *piece_table)
                         : nullptr;
  SetActivePieceTable(piece_table, section);
}

void DocumentModel::SetActivePieceTable(CustomPieceTable* piece_table, Section* section) {
  using A = DocumentModelChangeAction;
  DocumentModelUpdateScope update(*this);
  SetActivePieceTableCore(piece_table, section);
  MainPieceTable()->ApplyChangesCore(
      {A::Redraw, A::ResetSecondaryLayout, A::ResetCaretInputPositionFormatting,
       A::RaiseSelectionChanged, A::ValidateSelectionInterval, A::ActivePieceTableChanged,
       A::ForceResetHorizontalRuler, A::ForceResetVerticalRuler},
      0, INT_MAX);
}

void DocumentModel::SetActivePieceTableCore(CustomPieceTable* piece_table, Section* section) {
  if (!piece_table) ThrowArgumentExceptionForObjectValue(u"pieceTable", nullptr);
  if (piece_table->IsMain() && section) ThrowArgumentException(u"section", u"Section");
  if (piece_table->ContentType()->IsHeaderFooter() &&
      (!section || !BelongsTo(*piece_table, *section)))
    ThrowArgumentException(u"pieceTable", u"PieceTable");
  int32_t section_index = -1;
  if (section) {
    const SectionCollection& sections = Sections();
    for (int32_t i = 0; i < sections.Count() && section_index < 0; ++i)
      if (sections.GetItem(i) == section) section_index = i;
    if (section_index < 0) ThrowArgumentException(u"section", u"Section");
  }
  active_piece_table_ = piece_table;
  active_section_index_ = section_index;
  SwitchToNormalSelection();
}

Section* DocumentModel::GetActiveSection() const {
  return active_section_index_ < 0 ? nullptr : Sections().GetItem(active_section_index_);
}

Section* DocumentModel::GetActiveSectionBySelectionEnd() const {
  const SimpleSelection& selection = Selection();
  if (selection.PieceTable()->ContentType()->IsHeaderFooter()) return GetActiveSection();
  const int32_t index = FindSectionIndex(selection.End(), true);
  return index < 0 ? nullptr : Sections().GetItem(index);
}

std::unique_ptr<qw::Selection> DocumentModel::CreateNormalSelection() {
  return MakeSelection<qw::Selection>(GetActivePieceTableCore());
}

std::u16string DocumentModel::GetSelectionText() const {
  const auto& selection = static_cast<const qw::Selection&>(Selection());
  if (selection.Length() == 0) return {};
  const auto& story = *AsPieceTable(selection.PieceTable());
  const IVisibleTextFilter& filter = story.GetVisibleTextFilter();
  const RunInfo& interval = selection.Interval();
  return story.GetFilteredPlainText(interval.NormalizedStart(), interval.NormalizedEnd(),
                                    [&filter](int32_t run) { return filter.IsRunVisible(run); });
}

bool DocumentModel::IsTextSelectedOnly() const {
  const auto& selection = static_cast<const qw::Selection&>(Selection());
  const auto& story = *AsPieceTable(selection.PieceTable());
  const IVisibleTextFilter& filter = story.GetVisibleTextFilter();
  const RunInfo& interval = selection.Interval();
  // An end at the start of a run selects nothing of that run.
  const DocumentModelPosition& end = interval.NormalizedEnd();
  const int32_t last = end.GetRunOffset() == 0 && interval.NormalizedStart() < end
                           ? end.RunIndex() - 1
                           : end.RunIndex();
  for (int32_t i = interval.NormalizedStart().RunIndex(); i <= last; ++i) {
    if (filter.IsRunVisible(i) && !RunAs<TextRun>(story.Run(i))) return false;
  }
  return true;
}

bool DocumentModel::IsCursorInParagraph(const Paragraph& paragraph) const {
  const auto& selection = static_cast<const qw::Selection&>(Selection());
  if (selection.PieceTable() != paragraph.PieceTable() || selection.Count() != 1 ||
      selection.Length() != 0)
    return false;
  return paragraph.LogPosition() <= selection.Start() &&
         selection.Start() <= paragraph.EndLogPosition();
}

void DocumentModel::UpdateFields(UpdateFieldOperationType operation_type,
                                 const FieldUpdateOnLoadOptions* options) {
  DocumentModelUpdateScope update(*this);
  std::shared_ptr<IFieldCalculatorService> calculator =
      Services() ? Services()->GetService<IFieldCalculatorService>() : nullptr;
  const bool on_load = calculator && operation_type == UpdateFieldOperationType::Load;
  if (on_load) calculator->BeginUpdateFieldsOnLoad(options);
  Finally end_on_load([on_load, &calculator] {
    if (on_load) calculator->EndUpdateFieldsOnLoad();
  });
  ForEachReferencedStory(*this, [operation_type, &calculator](PieceTable& story) {
    // A story made after the field layer joined the document gets its updater here.
    if (!story.FieldOperations().FieldUpdater() && calculator)
      story.FieldOperations().SetFieldUpdater(calculator->CreateFieldUpdater(story));
    if (IFieldUpdater* updater = story.FieldOperations().FieldUpdater())
      updater->UpdateFields(operation_type);
  });
}

void DocumentModel::ToggleAllFieldCodes(bool show_codes) {
  {
    DocumentModelUpdateScope update(*this);
    ForEachReferencedStory(
        *this, [show_codes](PieceTable& story) { story.ToggleAllFieldCodes(show_codes); });
  }
  ForEachReferencedStory(
      *this, [](PieceTable& story) { static_cast<CustomPieceTable&>(story).ResetParagraphs(); });
}

void DocumentModel::NormalizeZOrder() {
  ZOrderedObjectList objects;
  ForEachReferencedStory(*this, [&objects](PieceTable& story) {
    const ZOrderedObjectList story_objects = story.GetFloatingObjectList();
    objects.insert(objects.end(), story_objects.begin(), story_objects.end());
  });
  ZOrderManager().Normalize(objects);
}

BookmarkList DocumentModel::GetBookmarks(bool include_hidden_bookmarks) {
  BookmarkList result;
  ForEachReferencedStory(*this, [&](PieceTable& story) {
    const std::vector<Bookmark*> bookmarks = story.Marks().GetBookmarks(include_hidden_bookmarks);
    result.insert(result.end(), bookmarks.begin(), bookmarks.end());
  });
  return result;
}

void DocumentModel::ResetTemporaryLayout() {
  std::shared_ptr<IDocumentLayoutService> layout =
      Services() ? Services()->GetService<IDocumentLayoutService>() : nullptr;
  if (layout) layout->ResetLayout();
}

}  // namespace qw
