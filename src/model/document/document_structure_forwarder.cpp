/*
 * Passes changes in the structure of a story on to the objects that follow it: the deferred
 * changes, the content interface, the selection and the search context. For the main story it also
 * keeps the paragraph ranges of the sections in step when a paragraph comes or goes. Section
 * insertions and removals take another path and only raise the model's events.
 */
#include "model/document/document_structure_forwarder.h"

#include <algorithm>
#include <type_traits>
#include <variant>

#include "model/core/custom_internal_api.h"
#include "model/core/custom_section.h"
#include "model/document/document_events.h"
#include "model/document/document_model.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/document/search_context.h"
#include "model/document/section_collection.h"
#include "model/story/selection.h"

namespace qw {

template <typename N>
void DocumentStructureForwarder::NotifyStructureListeners(const N& notification) {
  // Runs may also be split and joined outside an update: then there are no deferred changes to
  // widen, but the content interface and the selection must still follow the edit.
  DocumentModelDeferredChanges* deferred = document_model_->DeferredChanges();
  // While content is being set, none of the listeners hears of the edit. ForwardTextNotification
  // still corrects the section ranges afterwards, since that step does not depend on this return.
  if (deferred && deferred->IsSetContentMode()) return;
  if (deferred) Notify(*deferred, notification);
  if (CustomInternalAPI* internal_api = document_model_->InternalAPI())
    Notify(*internal_api, notification);
  if (qw::Selection* selection = document_model_->Selections().Full())
    Notify(*selection, notification);
  if (qw::SearchContext* search_context = document_model_->search_context_.get())
    Notify(*search_context, notification);
}

void DocumentStructureForwarder::ForwardTextNotification(const TextNotification& notification) {
  std::visit(
      [this](const auto& n) {
        // The listeners run before the section ranges move, so one that looks at the sections
        // during the call still sees the old ranges.
        NotifyStructureListeners(n);
        using N = std::decay_t<decltype(n)>;
        if constexpr (std::is_same_v<N, ParagraphInserted> || std::is_same_v<N, ParagraphRemoved> ||
                      std::is_same_v<N, ParagraphMerged>) {
          // Section ranges count paragraphs of the main story, so edits in notes, headers and
          // footers must not shift them. A merge takes one paragraph away, just as a removal does.
          if (n.piece_table == document_model_->MainPieceTable())
            RecalcSectionIndices(n.section_index, std::is_same_v<N, ParagraphInserted> ? 1 : -1);
        }
      },
      notification);
}

// Fields do not change the number of paragraphs, so the section ranges need no correction here or
// in OnFieldInserted.
void DocumentStructureForwarder::OnFieldRemoved(const FieldRemoved& n) {
  NotifyStructureListeners(n);
}

void DocumentStructureForwarder::OnFieldInserted(const FieldInserted& n) {
  NotifyStructureListeners(n);
}

void DocumentStructureForwarder::OnSectionInserted(int32_t section_index) {
  document_model_->Events().RaiseSectionInserted(section_index);
}

void DocumentStructureForwarder::OnSectionRemoved(int32_t section_index) {
  document_model_->Events().RaiseSectionRemoved(section_index);
}

void DocumentStructureForwarder::RecalcSectionIndices(int32_t from, int32_t delta) {
  SectionCollection& sections = document_model_->Sections();
  if (from < 0 || from >= sections.Count()) return;
  CustomSection* s = sections.GetItem(from);
  // The section that holds the edit keeps its first paragraph and only its end moves. With
  // sections 0-4 and 5-9, an insertion in the first gives 0-5 and 6-10; a removal gives 0-3 and
  // 4-8.
  s->SetLastParagraphIndex(s->LastParagraphIndex() + delta);
  RecalcSectionIndicesCore(from + 1, delta);
}

void DocumentStructureForwarder::RecalcSectionIndicesCore(int32_t from, int32_t delta) {
  SectionCollection& sections = document_model_->Sections();
  // Both ends move by the same amount, so these later sections keep their length. After an edit in
  // the last section, `from` equals the count and the loop does nothing.
  for (int32_t i = std::max(from, 0); i < sections.Count(); ++i) {
    CustomSection* next = sections.GetItem(i);
    next->SetFirstParagraphIndex(next->FirstParagraphIndex() + delta);
    next->SetLastParagraphIndex(next->LastParagraphIndex() + delta);
  }
}

}  // namespace qw
