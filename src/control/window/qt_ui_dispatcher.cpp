/*
 * Carries work to the interface thread through one locked queue, which a wake-up from Qt's event
 * loop or a direct RunPending call empties.
 */
#include "control/window/qt_ui_dispatcher.h"

#include <QMetaObject>

#include "control/server/control_ui_dispatcher.h"
#include "control/window/event_failures.h"

namespace qw {

QtUiDispatcher::QtUiDispatcher() : receiver_(std::make_unique<QObject>()) {}

QtUiDispatcher::~QtUiDispatcher() = default;

void QtUiDispatcher::Post(std::function<void()> work) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(std::move(work));
  }
  // One wake-up per post: the first to run empties the queue, and later ones may find nothing.
  QMetaObject::invokeMethod(
      receiver_.get(), [this] { RunPending(); }, Qt::QueuedConnection);
}

void QtUiDispatcher::Send(const std::function<void()>& work) {
  // Waiting here for its own queue would block the interface thread for good.
  if (std::this_thread::get_id() == interface_thread_) {
    work();
    return;
  }
  PostAndWait(work, [this](std::function<void()> job) {
    Post(std::move(job));
    return true;
  });
}

void QtUiDispatcher::RunPending() {
  for (;;) {
    std::function<void()> work;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (pending_.empty()) return;
      // Taken under the lock but run outside it, so that the work may itself post.
      work = std::move(pending_.front());
      pending_.pop_front();
    }
    // A hand-over that raises is reported; the ones behind it still run.
    RunGuarded(work);
  }
}

}  // namespace qw
