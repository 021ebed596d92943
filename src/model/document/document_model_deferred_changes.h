// What an update of the full model changed, collected until its last EndUpdate.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/core/document_model_change_actions.h"
#include "model/core/events.h"
#include "model/core/structure_changed_listener.h"
#include "model/document/document_events.h"
#include "model/intervals/document_intervals.h"
#include "model/story/simple_document_model.h"

namespace qw {

class CustomPieceTable;
class DocumentModel;

// The stories other than the main one that an update changed.
using PieceTableList = std::vector<CustomPieceTable*>;

class DocumentModelDeferredChanges : public SimpleDocumentModelDeferredChanges,
                                     public TextNotificationForwarder {
 public:
  explicit DocumentModelDeferredChanges(qw::DocumentModel& document_model);
  qw::DocumentModel& DocumentModel() const { return *document_model_; }

  DocumentModelChangeActions ChangeActions() const { return change_actions_; }
  void SetChangeActions(DocumentModelChangeActions value) { change_actions_ = value; }
  const DocumentModelPosition& ChangeStart() const { return change_start_; }
  const DocumentModelPosition& ChangeEnd() const { return change_end_; }
  // The runs of the main story the update's edits changed, first and last, as far as the edits
  // themselves tell; -1 where none did. Text and marks put in or taken out are told run by run
  // by the structure notifications, so the range their commands record for layout to reset (the
  // whole paragraph of a typed key) does not widen them, and neither does a split of a run, which
  // changes no text (the text typed into the middle of a run names the typed run alone); every
  // other recorded change does, with its own range. Moved with the runs by later edits of the
  // update.
  int32_t EditedFirstRunIndex() const {
    return edited_first_run_ == INT32_MAX ? -1 : edited_first_run_;
  }
  int32_t EditedLastRunIndex() const { return edited_last_run_; }
  // Keep ChangeStart and ChangeEnd valid while the main story changes under them.
  const DocumentModelPositionAnchor& StartAnchor() const { return *start_anchor_; }
  const DocumentModelPositionAnchor& EndAnchor() const { return *end_anchor_; }
  const PieceTableList& AdditionalChangedPieceTables() const {
    return additional_changed_piece_tables_;
  }
  bool SuppressClearOutdatedSelectionItems() const {
    return suppress_clear_outdated_selection_items_;
  }
  void SetSuppressClearOutdatedSelectionItems(bool value) {
    suppress_clear_outdated_selection_items_ = value;
  }
  bool EnsureCaretVisible() const { return ensure_caret_visible_; }
  void SetEnsureCaretVisible(bool value) { ensure_caret_visible_ = value; }
  bool SelectionChanged() const { return selection_changed_; }
  void RegisterSelectionChanged() { selection_changed_ = true; }

  // While set, the changes recorded edit runs the structure notifications tell (typed or deleted
  // text): their ranges are what layout resets and do not widen the edited runs.
  void SetNextChangeToldByNotifications(bool value) { next_change_told_ = value; }
  void ApplyChanges(CustomPieceTable& piece_table, DocumentModelChangeActions actions,
                    int32_t start_run_index, int32_t end_run_index);
  void AddAdditionalChangedPieceTable(CustomPieceTable* piece_table);
  void SetChangeParagraphStart(int32_t paragraph_index);
  void SetChangeParagraphEnd(int32_t paragraph_index);
  void StoreOriginalSelectionLength() override;
  static bool ShouldUpdatePositions(DocumentModelChangeActions actions);

 private:
  // The nine text notifications go to the run-index collection of the story and, for the main
  // story, to both change anchors.
  void ForwardTextNotification(const TextNotification& notification) override;
  template <typename N>
  void Forward(const N& notification);
  // Moves the edited runs with a notification of the main story and widens them by the runs it
  // changed.
  void FollowEditedRuns(const TextNotification& notification);
  void WidenEditedRuns(int32_t first, int32_t last);

  qw::DocumentModel* document_model_;  // not owned; the lower tiers keep the same model
  DocumentModelChangeActions change_actions_;
  DocumentModelPosition change_start_;
  DocumentModelPosition change_end_;
  std::unique_ptr<DocumentModelPositionAnchor> start_anchor_;
  std::unique_ptr<DocumentModelPositionAnchor> end_anchor_;
  int32_t edited_first_run_ = INT32_MAX;
  int32_t edited_last_run_ = -1;
  bool next_change_told_ = false;
  PieceTableList additional_changed_piece_tables_;
  bool selection_changed_ = false;
  bool suppress_clear_outdated_selection_items_ = false;
  bool ensure_caret_visible_ = false;
};

}  // namespace qw
