// The thirteen structure notifications of a story, in their fixed order, and the list of
// listeners that a story tells.
//
// A story sends them after it changed its run and paragraph lists; `piece_table` is always the
// story that changed, and receivers ignore stories other than their own.
// `history_notification_id` is the id of the history item that made the change (0: none); the
// same item passes the same id when it is undone and redone, so that positions at an insertion
// point return to the same side. A run merge is text appended to an existing run (typing); its
// undo, the unmerge, passes the same run with the negative delta.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "model/core/custom_table.h"

namespace qw {

class CustomPieceTable;
class CustomTableCell;

struct ParagraphInserted;
struct ParagraphRemoved;
struct ParagraphMerged;
struct RunInserted;
struct RunRemoved;
struct RunSplit;
struct RunJoined;
struct RunMerged;
struct RunUnmerged;
struct FieldRemoved;
struct FieldInserted;
struct BeginMultipleRunSplit;
struct EndMultipleRunSplit;

// A receiver overrides the notifications it cares about; the others do nothing. Each record
// below names its handler (`kHandler`), so that one Notify delivers a record of any kind.
class IDocumentModelStructureChangedListener {
 public:
  virtual void OnParagraphInserted(const ParagraphInserted&) {}
  virtual void OnParagraphRemoved(const ParagraphRemoved&) {}
  virtual void OnParagraphMerged(const ParagraphMerged&) {}
  virtual void OnRunInserted(const RunInserted&) {}
  virtual void OnRunRemoved(const RunRemoved&) {}
  virtual void OnRunSplit(const RunSplit&) {}
  virtual void OnRunJoined(const RunJoined&) {}
  virtual void OnRunMerged(const RunMerged&) {}
  virtual void OnRunUnmerged(const RunUnmerged&) {}
  virtual void OnFieldRemoved(const FieldRemoved&) {}
  virtual void OnFieldInserted(const FieldInserted&) {}
  virtual void OnBeginMultipleRunSplit(const BeginMultipleRunSplit&) {}
  virtual void OnEndMultipleRunSplit(const EndMultipleRunSplit&) {}

 protected:
  IDocumentModelStructureChangedListener() = default;
  IDocumentModelStructureChangedListener(const IDocumentModelStructureChangedListener&) = default;
  IDocumentModelStructureChangedListener& operator=(const IDocumentModelStructureChangedListener&) =
      default;
  ~IDocumentModelStructureChangedListener() = default;
};

struct ParagraphInserted {
  static constexpr auto kHandler = &IDocumentModelStructureChangedListener::OnParagraphInserted;
  CustomPieceTable* piece_table = nullptr;
  int32_t section_index = 0;
  int32_t paragraph_index = 0;
  int32_t run_index = 0;
  CustomTableCell* cell = nullptr;
  bool is_paragraph_merged = false;
  int32_t actual_paragraph_index = 0;
  int32_t history_notification_id = 0;
  // The paragraph lies in no table cell, whatever its neighbours do: an undone deletion puts a
  // paragraph back where it was, which a table may now start or end beside. For a merge undone,
  // the first of the two paragraphs.
  bool outside_cells = false;
  // Set by an undone deletion (a table index of 0 or more): the cell the paragraph lay in, named
  // by its place, since a neighbouring cell of a nested table may now start or end beside it.
  TableCellAddress cell_address;
};

struct ParagraphRemoved {
  static constexpr auto kHandler = &IDocumentModelStructureChangedListener::OnParagraphRemoved;
  CustomPieceTable* piece_table = nullptr;
  int32_t section_index = 0;
  int32_t paragraph_index = 0;
  int32_t run_index = 0;
  int32_t history_notification_id = 0;
};

// The paragraph at `paragraph_index` joined the one before it.
struct ParagraphMerged {
  static constexpr auto kHandler = &IDocumentModelStructureChangedListener::OnParagraphMerged;
  CustomPieceTable* piece_table = nullptr;
  int32_t section_index = 0;
  int32_t paragraph_index = 0;
  int32_t run_index = 0;
  int32_t history_notification_id = 0;
};

struct RunInserted {
  static constexpr auto kHandler = &IDocumentModelStructureChangedListener::OnRunInserted;
  CustomPieceTable* piece_table = nullptr;
  int32_t paragraph_index = 0;
  int32_t new_run_index = 0;
  int32_t length = 0;
  int32_t history_notification_id = 0;
};

struct RunRemoved {
  static constexpr auto kHandler = &IDocumentModelStructureChangedListener::OnRunRemoved;
  CustomPieceTable* piece_table = nullptr;
  int32_t paragraph_index = 0;
  int32_t run_index = 0;
  int32_t length = 0;
  int32_t history_notification_id = 0;
};

struct RunSplit {
  static constexpr auto kHandler = &IDocumentModelStructureChangedListener::OnRunSplit;
  CustomPieceTable* piece_table = nullptr;
  int32_t paragraph_index = 0;
  int32_t run_index = 0;
  int32_t split_offset = 0;
};

// The run after `joined_run_index` was joined onto it; it had `tail_run_length` characters.
struct RunJoined {
  static constexpr auto kHandler = &IDocumentModelStructureChangedListener::OnRunJoined;
  CustomPieceTable* piece_table = nullptr;
  int32_t paragraph_index = 0;
  int32_t joined_run_index = 0;
  int32_t split_offset = 0;
  int32_t tail_run_length = 0;
};

struct RunMerged {
  static constexpr auto kHandler = &IDocumentModelStructureChangedListener::OnRunMerged;
  CustomPieceTable* piece_table = nullptr;
  int32_t paragraph_index = 0;
  int32_t run_index = 0;
  int32_t delta_run_length = 0;
  // Where the text was appended: the run's end before it grew. The sender knows it, and a
  // listener that had to sum the paragraph's runs for it would make each keystroke cost as much
  // as the paragraph has runs.
  int32_t append_log_position = 0;
};

struct RunUnmerged {
  static constexpr auto kHandler = &IDocumentModelStructureChangedListener::OnRunUnmerged;
  CustomPieceTable* piece_table = nullptr;
  int32_t paragraph_index = 0;
  int32_t run_index = 0;
  int32_t delta_run_length = 0;
};

struct FieldRemoved {
  static constexpr auto kHandler = &IDocumentModelStructureChangedListener::OnFieldRemoved;
  CustomPieceTable* piece_table = nullptr;
  int32_t field_index = 0;
};

struct FieldInserted {
  static constexpr auto kHandler = &IDocumentModelStructureChangedListener::OnFieldInserted;
  CustomPieceTable* piece_table = nullptr;
  int32_t field_index = 0;
};

struct BeginMultipleRunSplit {
  static constexpr auto kHandler = &IDocumentModelStructureChangedListener::OnBeginMultipleRunSplit;
  CustomPieceTable* piece_table = nullptr;
};

struct EndMultipleRunSplit {
  static constexpr auto kHandler = &IDocumentModelStructureChangedListener::OnEndMultipleRunSplit;
  CustomPieceTable* piece_table = nullptr;
};

// Calls the listener's handler for the record's type: the generic deliveries (listener lists, the
// anchors of marks) pass notifications of any kind through this.
template <typename N>
void Notify(IDocumentModelStructureChangedListener& listener, const N& notification) {
  (listener.*N::kHandler)(notification);
}

// The nine notifications that move text: what anchors, intervals and their collections follow.
using TextNotification =
    std::variant<ParagraphInserted, ParagraphRemoved, ParagraphMerged, RunInserted, RunRemoved,
                 RunSplit, RunJoined, RunMerged, RunUnmerged>;

// A receiver that handles the nine text notifications in one place: each handler hands its
// notification to ForwardTextNotification, which a receiver usually answers with std::visit.
class TextNotificationForwarder : public IDocumentModelStructureChangedListener {
 public:
  void OnParagraphInserted(const ParagraphInserted& n) override { ForwardTextNotification(n); }
  void OnParagraphRemoved(const ParagraphRemoved& n) override { ForwardTextNotification(n); }
  void OnParagraphMerged(const ParagraphMerged& n) override { ForwardTextNotification(n); }
  void OnRunInserted(const RunInserted& n) override { ForwardTextNotification(n); }
  void OnRunRemoved(const RunRemoved& n) override { ForwardTextNotification(n); }
  void OnRunSplit(const RunSplit& n) override { ForwardTextNotification(n); }
  void OnRunJoined(const RunJoined& n) override { ForwardTextNotification(n); }
  void OnRunMerged(const RunMerged& n) override { ForwardTextNotification(n); }
  void OnRunUnmerged(const RunUnmerged& n) override { ForwardTextNotification(n); }

 protected:
  TextNotificationForwarder() = default;
  TextNotificationForwarder(const TextNotificationForwarder&) = default;
  TextNotificationForwarder& operator=(const TextNotificationForwarder&) = default;
  ~TextNotificationForwarder() = default;
  virtual void ForwardTextNotification(const TextNotification& notification) = 0;
};

namespace detail {
// Shared between a listener list and its subscriptions, so that either may go first.
struct StructureListenerRegistry {
  struct Entry {
    uint64_t id;
    IDocumentModelStructureChangedListener* listener;  // null once removed during delivery
  };
  std::vector<Entry> entries;
  uint64_t next_id = 1;
  int32_t delivery_depth = 0;

  void Remove(uint64_t id);
  // Drops the entries removed while a delivery was running.
  void Compact();
};
}  // namespace detail

// Keeps a listener on a list until destroyed (or Reset). Outliving the list is safe: it then
// does nothing.
class [[nodiscard]] StructureChangedSubscription {
 public:
  StructureChangedSubscription() = default;
  StructureChangedSubscription(std::weak_ptr<detail::StructureListenerRegistry> registry,
                               uint64_t id)
      : registry_(std::move(registry)), id_(id) {}
  ~StructureChangedSubscription() { Reset(); }
  StructureChangedSubscription(StructureChangedSubscription&& other) noexcept;
  StructureChangedSubscription& operator=(StructureChangedSubscription&& other) noexcept;
  StructureChangedSubscription(const StructureChangedSubscription&) = delete;
  StructureChangedSubscription& operator=(const StructureChangedSubscription&) = delete;

  // Takes the listener off the list now. A listener removed while a notification is being
  // delivered is not called for it any more.
  void Reset();
  bool IsActive() const { return id_ != 0 && !registry_.expired(); }

 private:
  std::weak_ptr<detail::StructureListenerRegistry> registry_;
  uint64_t id_ = 0;
};

// Listeners told in the order they subscribed. A listener added during a delivery hears the
// next notification, not the current one; one removed during a delivery is not called again.
class StructureChangedListenerList {
 public:
  StructureChangedListenerList()
      : registry_(std::make_shared<detail::StructureListenerRegistry>()) {}

  [[nodiscard]] StructureChangedSubscription Subscribe(
      IDocumentModelStructureChangedListener& listener);
  int32_t Count() const;

  template <typename N>
  void Notify(const N& notification) {
    // The registry stays alive even if a listener destroys this list's owner.
    std::shared_ptr<detail::StructureListenerRegistry> registry = registry_;
    DeliveryScope scope(*registry);
    const size_t count = registry->entries.size();
    for (size_t i = 0; i < count; ++i) {
      if (IDocumentModelStructureChangedListener* listener = registry->entries[i].listener)
        qw::Notify(*listener, notification);
    }
  }

 private:
  class DeliveryScope {
   public:
    explicit DeliveryScope(detail::StructureListenerRegistry& registry) : registry_(registry) {
      ++registry_.delivery_depth;
    }
    ~DeliveryScope() {
      if (--registry_.delivery_depth == 0) registry_.Compact();
    }
    DeliveryScope(const DeliveryScope&) = delete;
    DeliveryScope& operator=(const DeliveryScope&) = delete;

   private:
    detail::StructureListenerRegistry& registry_;
  };

  std::shared_ptr<detail::StructureListenerRegistry> registry_;
};

}  // namespace qw
