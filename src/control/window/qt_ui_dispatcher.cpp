#include "control/window/qt_ui_dispatcher.h"

#include <QMetaObject>
#include <future>

#include "control/window/event_failures.h"

namespace qw {

QtUiDispatcher::QtUiDispatcher() : receiver_(std::make_unique<QObject>()) {}

QtUiDispatcher::~QtUiDispatcher() = default;

void QtUiDispatcher::Post(std::function<void()> work) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(std::move(work));
  }
  QMetaObject::invokeMethod(
      receiver_.get(), [this] { RunPending(); }, Qt::QueuedConnection);
}

void QtUiDispatcher::Send(const std::function<void()>& work) {
  if (std::this_thread::get_id() == interface_thread_) {
    work();
    return;
  }
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> result = done->get_future();
  Post([&work, done] {
    try {
      work();
      done->set_value();
    } catch (...) {
      done->set_exception(std::current_exception());
    }
  });
  result.get();
}

void QtUiDispatcher::RunPending() {
  for (;;) {
    std::function<void()> work;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (pending_.empty()) return;
      work = std::move(pending_.front());
      pending_.pop_front();
    }
    // A hand-over that raises is reported; the ones behind it still run.
    RunGuarded(work);
  }
}

}  // namespace qw
