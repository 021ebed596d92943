// The nesting counter behind every BeginUpdate/EndUpdate/CancelUpdate pair of the engine.
//
// Nested calls reach the handler as six notifications, so that work that must happen once per
// batch (cloning the edited value, recording one undo item, raising one change event) runs only
// at the first begin and at the last end or cancel. Which of OnLastEndUpdate and
// OnLastCancelUpdate fires is decided by the call that brings the depth back to 0.
//
// While a first-begin or last-end/cancel notification runs, nested calls on the same helper are
// ignored, so the handler may call methods that themselves begin and end updates. Unmatched ends
// and cancels are ignored too: the helper never raises.
#pragma once

#include <cstdint>
#include <exception>

namespace qw {

class IBatchUpdateHandler {
 public:
  virtual void OnFirstBeginUpdate() = 0;
  virtual void OnBeginUpdate() = 0;
  virtual void OnEndUpdate() = 0;
  virtual void OnLastEndUpdate() = 0;
  virtual void OnCancelUpdate() = 0;
  virtual void OnLastCancelUpdate() = 0;

 protected:
  ~IBatchUpdateHandler() = default;
};

// Receives the notifications of a batch that initialises an object (see the generic helpers of
// the formatting objects).
class IBatchInitHandler {
 public:
  virtual void OnBeginInit() = 0;
  virtual void OnEndInit() = 0;
  virtual void OnFirstBeginInit() = 0;
  virtual void OnLastEndInit() = 0;
  virtual void OnCancelInit() = 0;
  virtual void OnLastCancelInit() = 0;

 protected:
  ~IBatchInitHandler() = default;
};

class BatchUpdateHelper {
 public:
  enum class LifetimeStrategy : uint8_t {
    Persistent,
    // The handler frees the helper in its last end or cancel notification; the helper touches
    // nothing of itself after that notification returns, and serves one batch only.
    FreeAfterTransaction,
  };

  // `handler` is not owned and must outlive the helper (it usually owns the helper).
  explicit BatchUpdateHelper(IBatchUpdateHandler* handler,
                             LifetimeStrategy strategy = LifetimeStrategy::Persistent)
      : handler_(handler), lifetime_strategy_(strategy) {}
  virtual ~BatchUpdateHelper() = default;

  BatchUpdateHelper(const BatchUpdateHelper&) = delete;
  BatchUpdateHelper& operator=(const BatchUpdateHelper&) = delete;

  void BeginUpdate();
  void EndUpdate();
  void CancelUpdate();

  // The most called query of the engine: every setter of a formatting object asks it.
  bool IsUpdateLocked() const { return suspend_update_count_ > 0; }
  int32_t SuspendUpdateCount() const { return suspend_update_count_; }
  bool OverlappedTransaction() const { return overlapped_transaction_; }

  IBatchUpdateHandler* BatchUpdateHandler() const { return handler_; }
  void SetBatchUpdateHandler(IBatchUpdateHandler* handler) { handler_ = handler; }

 private:
  using Notification = void (IBatchUpdateHandler::*)();
  void Finish(Notification each, Notification last);

  IBatchUpdateHandler* handler_;
  LifetimeStrategy lifetime_strategy_;
  int32_t suspend_update_count_ = 0;
  bool overlapped_transaction_ = false;  // a first-begin or last-end/cancel notification runs
};

// What an object that owns a helper offers to others; owners forward these to their helper.
class IBatchUpdatable {
 public:
  virtual bool IsUpdateLocked() const = 0;
  virtual BatchUpdateHelper& GetBatchUpdateHelper() = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual void CancelUpdate() = 0;

 protected:
  ~IBatchUpdatable() = default;
};

// Holds an object's update bracket (BeginUpdate ... EndUpdate) open for a scope and closes it on
// every path out of it. An exception from the closing EndUpdate propagates, unless the scope is
// left by another exception, which then wins.
template <typename T>
class UpdateScope {
 public:
  // Takes over an update that was begun elsewhere, so that this scope closes it.
  struct AdoptOpenUpdate {};

  // Cancels the update, rather than ending it, when the scope is left by an exception.
  struct CancelOnFailure {};

  explicit UpdateScope(T& target) : target_((target.BeginUpdate(), &target)) {}
  UpdateScope(T& target, AdoptOpenUpdate) : target_(&target) {}
  UpdateScope(T& target, CancelOnFailure) : UpdateScope(target) { cancel_on_failure_ = true; }
  ~UpdateScope() noexcept(false) {
    if (target_ == nullptr) return;
    if (std::uncaught_exceptions() <= uncaught_exceptions_) {
      target_->EndUpdate();
      return;
    }
    try {
      if constexpr (requires(T & t) { t.CancelUpdate(); }) {
        if (cancel_on_failure_) {
          target_->CancelUpdate();
          return;
        }
      }
      target_->EndUpdate();
    } catch (...) {
      // The exception that is leaving the scope is the one worth reporting.
    }
  }
  UpdateScope(const UpdateScope&) = delete;
  UpdateScope& operator=(const UpdateScope&) = delete;

  // Leaves the update open: an EndUpdate elsewhere closes it.
  void Release() { target_ = nullptr; }

 private:
  T* target_;
  int uncaught_exceptions_ = std::uncaught_exceptions();
  bool cancel_on_failure_ = false;
};

}  // namespace qw
